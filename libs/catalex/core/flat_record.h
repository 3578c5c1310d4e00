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
#include <iterator>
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

// The octets of one member of a flat structure.
struct Span
{
    uint32_t offset;
    uint32_t size;
};

// Never written: its members' addresses give their offsets.
template <typename Flat>
inline Flat probe;

template <typename Flat, auto Field>
Span span_of()
{
    const auto* base = reinterpret_cast<const uint8_t*>(&probe<Flat>);
    const auto* field = reinterpret_cast<const uint8_t*>(&(probe<Flat>.*Field));
    return {static_cast<uint32_t>(field - base), static_cast<uint32_t>(sizeof(probe<Flat>.*Field))};
}

// How an item fills the flat structure. A fill with a span writes the whole member there
// (the decoder's value, its defaults included), so the zeroing leaves those octets to it;
// a fill without one (it writes part of a member or nothing) finds its member zeroed.
// cleared: the structure was cleared whole before the items, so a member whose present
// flag is still 0 holds zeros or its absent state, which a fill may take to skip
// clearing it again.
template <typename Flat>
struct Fill
{
    void (*fill)(Flat&, const ast_dataitem_t&, bool cleared);
    Span (*span)();
};

// The member Field, given whole the value Decode returns. The value is made in the
// member itself, not in a temporary copied over it.
template <typename Flat, auto Field, auto Decode>
constexpr Fill<Flat> by_value = {[](Flat& flat, const ast_dataitem_t& item, bool) {
                                     using Value = decltype(Decode(item));
                                     ::new (static_cast<void*>(&(flat.*Field))) Value(Decode(item));
                                 },
                                 span_of<Flat, Field>};

// A structure up to this size is cleared whole at less cost than around its members.
constexpr size_t kClearWhole = 8192;

// The members that fills write whole, in member order, and the place in that order of
// each item number's member (kNone without one).
struct Order
{
    static constexpr uint8_t kNone = 0xFF;
    Span spans[64];
    uint8_t count = 0;
    uint8_t position[1000];
};

template <typename Flat, typename FillOf>
Order order_of(int category, FillOf fill_of)
{
    Order order;
    std::fill(std::begin(order.position), std::end(order.position), Order::kNone);
    Span found[1000];
    size_t n = 0;
    for (uint32_t k = 0; k < 1000; ++k)
        if (const Fill<Flat>* f = fill_of(static_cast<uint32_t>(category) * 1000 + k);
            f != nullptr && f->span != nullptr)
            found[n++] = f->span();
    std::sort(found, found + n, [](Span a, Span b) { return a.offset < b.offset; });
    for (size_t i = 0; i < n && order.count < std::size(order.spans); ++i)
        if (order.count == 0 || order.spans[order.count - 1].offset != found[i].offset)
            order.spans[order.count++] = found[i];
    for (uint32_t k = 0; k < 1000; ++k)
        if (const Fill<Flat>* f = fill_of(static_cast<uint32_t>(category) * 1000 + k);
            f != nullptr && f->span != nullptr) {
            const Span span = f->span();
            for (uint8_t i = 0; i < order.count; ++i)
                if (order.spans[i].offset == span.offset)
                    order.position[k] = i;
        }
    return order;
}

// Zeroes the octets of the structure outside the members of the order marked in `whole`.
inline void zero_outside(void* flat, size_t size, const Order& order, uint64_t whole)
{
    auto* octets = static_cast<uint8_t*>(flat);
    size_t at = 0;
    for (; whole != 0; whole &= whole - 1) {
        const Span& span = order.spans[__builtin_ctzll(whole)];
        if (span.offset > at)
            std::memset(octets + at, 0, span.offset - at);
        at = span.offset + span.size;
    }
    if (at < size)
        std::memset(octets + at, 0, size - at);
}

// Each item in record order to its fill (fill_at(i), null without one) or to unmapped.
template <typename Flat, typename FillAt, typename Unmapped>
void fill_in_order(Flat& flat, const ast_datarecord_t& record, uint64_t count, bool cleared,
                   FillAt fill_at, Unmapped unmapped)
{
    for (uint64_t i = 0; i < count; ++i) {
        const Fill<Flat>* f = fill_at(i);
        if (f != nullptr && f->fill != nullptr)
            f->fill(flat, record.items[i], cleared);
        else
            unmapped(record.items[i].id);
    }
}

// The disassembly of every category: the structure reads as if zeroed first and then
// filled by each item of a valid record of the category in record order (the later of
// two items of one id wins), valid 1 at the end; another category or an invalid record
// leaves it zero. A large structure whose record carries large members is cleared
// around them, so that their octets are written once. fill_of(id) is the item's fill,
// null for an item without a member, which goes to unmapped(id).
template <typename Flat, typename FillOf, typename Unmapped>
void disassemble_into(Flat& flat, const ast_datarecord_t& record, int category, FillOf fill_of,
                      Unmapped unmapped)
{
    if (record.valid != 1 || record.category != category) {
        std::memset(&flat, 0, sizeof flat);
        return;
    }
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    if constexpr (sizeof flat <= kClearWhole) {
        std::memset(&flat, 0, sizeof flat);
        fill_in_order(
            flat, record, count, true, [&](uint64_t i) { return fill_of(record.items[i].id); },
            unmapped);
    } else {
        static const Order order = order_of<Flat>(category, fill_of);
        const uint32_t base = static_cast<uint32_t>(category) * 1000;
        const Fill<Flat>* fills[AST_MAX_ITEMS_PER_RECORD];
        uint64_t whole = 0;
        for (uint64_t i = 0; i < count; ++i) {
            fills[i] = fill_of(record.items[i].id);
            if (fills[i] != nullptr && order.position[record.items[i].id - base] != Order::kNone)
                whole |= uint64_t{1} << order.position[record.items[i].id - base];
        }
        // Clearing around the members pays when they are a good part of the structure (a
        // quarter, as a weather record's one vector sequence or a system track's compound
        // items); otherwise one clear of the whole costs less than many small ones.
        size_t carried = 0;
        for (uint64_t bits = whole; bits != 0; bits &= bits - 1)
            carried += order.spans[__builtin_ctzll(bits)].size;
        const bool cleared = 4 * carried < sizeof flat;
        if (cleared)
            std::memset(&flat, 0, sizeof flat);
        else
            zero_outside(&flat, sizeof flat, order, whole);
        fill_in_order(
            flat, record, count, cleared, [&](uint64_t i) { return fills[i]; }, unmapped);
    }
    flat.valid = 1;
}

// The fill of item id of the category from a table by item number; null for another
// category or an item number without a fill.
template <typename Flat>
const Fill<Flat>* fill_in(const std::array<Fill<Flat>, 1000>& table, int category, uint32_t id)
{
    const uint32_t base = static_cast<uint32_t>(category) * 1000;
    if (id < base || id >= base + 1000 || table[id - base].fill == nullptr)
        return nullptr;
    return &table[id - base];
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
        [&](uint32_t id) -> const Fill<Flat>* {
            if (id / 1000 != static_cast<uint32_t>(category))
                return nullptr;
            const Fill<Flat>* found = nullptr;
            for (const Member<Flat>& candidate : members)
                if (candidate.item == id % 1000)
                    found = &candidate.fill;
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
