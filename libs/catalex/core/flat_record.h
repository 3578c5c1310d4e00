// The record level of a category module as data: one row per member of the flat
// structure (item number, the decoder that fills it, whether assembly carries it). The
// getters' first-item search, the disassembly walk and the assembly request are the same
// for every category and live here once.
#ifndef CATALEX_CORE_FLAT_RECORD_H
#define CATALEX_CORE_FLAT_RECORD_H

#include "internal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace catalex::flat {

// The first item of the id in record order, null when the record has none (or is not
// valid).
inline const ast_dataitem_t* first_item(const ast_datarecord_t& record, uint32_t id)
{
    if (record.valid != 1)
        return nullptr;
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i)
        if (record.items[i].id == id)
            return &record.items[i];
    return nullptr;
}

// The typed value of the record's first item of the id; present 0 without one.
template <auto Decode>
auto first_value(const ast_datarecord_t& record, uint32_t id)
{
    const ast_dataitem_t* item = first_item(record, id);
    decltype(Decode(ast_dataitem_t{})) value{};
    if (item != nullptr)
        value = Decode(*item);
    return value;
}

inline ast_sacsic_t sacsic_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_data_source_identifier_decode>(record, id);
    if (!v.present)
        return {0, -1, -1};
    return {1, static_cast<int>(v.sac), static_cast<int>(v.sic)};
}

inline ast_timeofday_t timeofday_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_time_of_day_decode>(record, id);
    if (!v.present)
        return {0, 0, 0, 0, 0};
    return {1, static_cast<int>(v.hour), static_cast<int>(v.minute), static_cast<int>(v.second),
            static_cast<int>(v.millisecond)};
}

// Service messages: only the north marker (1) and sector crossing (2) mean the same in
// every category that carries them.
inline ast_msgtype_value_t service_msgtype_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_message_type_decode>(record, id);
    if (v.present && v.message_type == 1)
        return {1, AST_MSGTYPE_NORTH};
    if (v.present && v.message_type == 2)
        return {1, AST_MSGTYPE_SECTOR};
    return {0, AST_MSGTYPE_UNKNOWN};
}

// The getter table of a service message category: SAC/SIC, time of day and message type.
constexpr ast_datarecord_getters_t
service_getters(decltype(ast_datarecord_getters_t::sacsic) sacsic,
                decltype(ast_datarecord_getters_t::timeofday) timeofday,
                decltype(ast_datarecord_getters_t::msgtype) msgtype)
{
    ast_datarecord_getters_t getters{};
    getters.sacsic = sacsic;
    getters.timeofday = timeofday;
    getters.msgtype = msgtype;
    return getters;
}

// How an item fills its member of the flat structure. The structure was cleared whole
// before the items, so a member whose present flag is still 0 holds zeros or its absent
// state: a large member may then set just its constants instead of clearing itself again.
template <typename Flat>
using Fill = void (*)(Flat&, const ast_dataitem_t&);

// The member Field, given the value Decode returns. The value is made in the member
// itself, not in a temporary copied over it.
template <typename Flat, auto Field, auto Decode>
constexpr Fill<Flat> by_value = [](Flat& flat, const ast_dataitem_t& item) {
    using Value = decltype(Decode(item));
    ::new (static_cast<void*>(&(flat.*Field))) Value(Decode(item));
};

// The disassembly of every category: the structure is cleared, then each item of a
// valid record of the category fills its member in record order (the later of two
// items of one id wins) and valid becomes 1; another category or an invalid record
// leaves it zero. fill_of(id) is the item's fill, null for an item without a member,
// which goes to unmapped(id). One clear of the whole costs less than clearing around the
// members a record carries: fast string stores outrun many small clears.
template <typename Flat, typename FillOf, typename Unmapped>
void disassemble_into(Flat& flat, const ast_datarecord_t& record, int category, FillOf fill_of,
                      Unmapped unmapped)
{
    std::memset(&flat, 0, sizeof flat);
    if (record.valid != 1 || record.category != category)
        return;
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i) {
        if (const Fill<Flat> fill = fill_of(record.items[i].id))
            fill(flat, record.items[i]);
        else
            unmapped(record.items[i].id);
    }
    flat.valid = 1;
}

// The fill of item id of the category from a table by item number; null for another
// category or an item number without a fill.
template <typename Flat>
Fill<Flat> fill_in(const std::array<Fill<Flat>, 1000>& table, int category, uint32_t id)
{
    const uint32_t base = static_cast<uint32_t>(category) * 1000;
    return id >= base && id < base + 1000 ? table[id - base] : nullptr;
}

// One member of a flat structure.
template <typename Flat>
struct Member
{
    uint16_t item; // item number
    Fill<Flat> fill;
    bool assembled; // carried by the assembly
    const uint8_t* (*present)(const Flat&);
    const void* (*value)(const Flat&);
};

// The member Field, filled by Decode.
template <typename Flat, auto Field, auto Decode>
constexpr Member<Flat> member(uint16_t item, bool assembled)
{
    return {item, by_value<Flat, Field, Decode>, assembled,
            [](const Flat& flat) { return &(flat.*Field).present; },
            [](const Flat& flat) -> const void* { return &(flat.*Field); }};
}

// Fills the members of a valid record of the category in record order. An item without a
// member is logged, by default at DEBUG: on a live feed of target reports every record
// of a site profile carries one, and a warning per record would drown the log.
template <typename Flat, size_t N>
Flat disassemble(const ast_datarecord_t& record, int category, const Member<Flat> (&members)[N],
                 int log_level = AST_LOG_DEBUG)
{
    Flat flat;
    disassemble_into(
        flat, record, category,
        [&](uint32_t id) -> Fill<Flat> {
            if (id / 1000 != static_cast<uint32_t>(category))
                return nullptr;
            Fill<Flat> found = nullptr;
            for (const Member<Flat>& candidate : members)
                if (candidate.item == id % 1000)
                    found = candidate.fill;
            return found;
        },
        [&](uint32_t id) {
            if (!ast_log_enabled())
                return;
            char text[10];
            ast_log(log_level, "Failed to disassemble dataitem : %s.",
                    ast_dataitem_type_to_str(text, sizeof text, id));
        });
    return flat;
}

// Encodes the present members that assembly carries, in member order; the record
// encoder writes them in the profile's FRN order.
template <typename Flat, size_t N>
ast_datarecord_t assemble(uint8_t* buffer, size_t size, const Flat& flat, ast_uap_t uap,
                          int category, const Member<Flat> (&members)[N])
{
    static_assert(N <= AST_MAX_ITEMS_PER_RECORD);
    ast_datarecord_request_t request;
    request.category = category;
    request.uap = uap;
    request.entry_count = 0;
    for (const Member<Flat>& m : members) {
        if (!m.assembled || *m.present(flat) != 1)
            continue;
        request.entries[request.entry_count++] = ast_dataitem_entry_t{
            1, static_cast<int32_t>(category * 1000 + m.item), const_cast<void*>(m.value(flat))};
    }
    return ast_datarecord_encode(buffer, size, &request);
}

} // namespace catalex::flat

#endif
