// The disassembly of the service message categories (CAT002, CAT063, CAT065), whose flat
// structures are a few dozen octets: each record clears the whole structure, a handful of
// stores that cost less than keeping count of what the previous record wrote, then makes
// each member in place with its decoder inline, through a switch over the members'
// places (a jump table, where the sparse item numbers would make a chain of compares).
// `written` reads as the other categories keep it.
#ifndef CATALEX_CATEGORIES_SERVICE_FLAT_H
#define CATALEX_CATEGORIES_SERVICE_FLAT_H

#include "../core/flat_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <type_traits>

namespace catalex::service {

// Common items of service messages as the exported decoders make them, for the walks.

// The service identification.
inline ast_dataitem_service_id_t service_id(const ast_dataitem_t& item)
{
    ast_dataitem_service_id_t value{};
    if (catalex::items::item_has_length(item, 1)) {
        value.service_id = item.data[0];
        value.present = 1;
    }
    return value;
}

// The sector number as ast_dataitem_sector_number_decode makes it: the azimuth of the
// sector boundary the antenna crossed, 360/256 degrees a step.
inline ast_dataitem_sector_number_t sector_number(const ast_dataitem_t& item)
{
    constexpr double kLsb = 360.0 / 256.0;
    ast_dataitem_sector_number_t value{};
    value.lsb = kLsb;
    if (catalex::items::item_has_length(item, 1)) {
        value.raw = item.data[0];
        value.azimuth = value.raw * kLsb;
        value.present = 1;
    }
    return value;
}

// The antenna rotation period, 1/128 s a step.
inline ast_dataitem_antenna_rotation_period_t antenna_rotation_period(const ast_dataitem_t& item)
{
    constexpr double kLsb = 1.0 / 128.0;
    ast_dataitem_antenna_rotation_period_t value{};
    value.lsb = kLsb;
    if (catalex::items::item_has_length(item, 2)) {
        value.raw = static_cast<uint32_t>(item.data[0]) << 8 | item.data[1];
        value.period = value.raw * kLsb;
        value.present = 1;
    }
    return value;
}

// Item number -> the place of its member in the category's list, from 1; 0 for an item
// without a member.
using Places = std::array<uint8_t, 1000>;

template <size_t N>
constexpr Places places_of(const unsigned (&numbers)[N])
{
    static_assert(N < 255);
    Places places{};
    for (size_t i = 0; i < N; ++i)
        places[numbers[i]] = static_cast<uint8_t>(i + 1);
    return places;
}

// Member Field of item Number made in place by Decode, its bit (F's) set in written.
// Decode(item) hands the value back; Decode(value, item) writes every octet of it itself,
// where a value handed back would be copied field by field.
template <typename Flat, const catalex::flat::Fills<Flat>& F, unsigned Number, auto Field,
          auto Decode>
[[gnu::always_inline]] inline void put(Flat& flat, const ast_dataitem_t& item, uint64_t& written)
{
    constexpr uint64_t mask = F.slot[Number].mask;
    static_assert(mask != 0);
    written |= mask;
    auto& member = flat.*Field;
    using Value = std::remove_reference_t<decltype(member)>;
    if constexpr (std::is_invocable_v<decltype(Decode), Value&, const ast_dataitem_t&>)
        Decode(member, item);
    else
        catalex::flat::clear_padding(::new (static_cast<void*>(&member)) Value(Decode(item)));
}

// Logs the record's items without a member. Out of the walk, which then calls nothing
// and keeps its state in registers that calls would clobber.
template <const Places& P>
[[gnu::noinline]] void log_skipped(const ast_datarecord_t& record, int log_level)
{
    const uint32_t base = static_cast<uint32_t>(record.category) * 1000;
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t number = record.items[i].id - base;
        if (number >= P.size() || P[number] == 0)
            catalex::flat::unmapped_at(log_level)(record.items[i].id);
    }
}

// step(flat, place, item, written) fills the member at P's place of the item and says
// whether there is one (place 0: none). Items without a member are logged at log_level
// after the walk, when the log wants them.
template <typename Flat, const Places& P, typename Step>
[[gnu::always_inline]] inline Flat* disassemble_into(const ast_datarecord_t* record, Flat* flat,
                                                     int category, int log_level, Step step)
{
    static_assert(sizeof(Flat) <= 128, "a larger structure keeps count of what it wrote");
    if (flat == nullptr)
        return nullptr;
    // Copied from zeros: wide stores, where a memset of this size becomes a string store.
    static constexpr Flat kZero{};
    std::memcpy(static_cast<void*>(flat), &kZero, sizeof *flat);
    if (record == nullptr || record->valid != 1 || record->category != category)
        return flat;
    const uint32_t base = static_cast<uint32_t>(category) * 1000;
    const ast_dataitem_t* const end =
        record->items + std::min<uint64_t>(record->item_count, AST_MAX_ITEMS_PER_RECORD);
    uint64_t written = 0;
    bool skipped = false;
    for (const ast_dataitem_t* item = record->items; item != end; ++item) {
        const uint32_t number = item->id - base;
        if (!step(*flat, number < P.size() ? P[number] : 0u, *item, written))
            skipped = true;
    }
    flat->written = written;
    flat->valid = 1;
    if (skipped && ast_log_enabled()) [[unlikely]]
        log_skipped<P>(*record, log_level);
    return flat;
}

} // namespace catalex::service

// The record level of service category ccc (number n) from its member list MEMBERS(X),
// each X(item number, member, exported decoder, the decoder's body inline): its fill
// table (whose bits make `written`) kFills and places kPlaces, and the two disassembly
// forms, which log the items without a member at log_level. Inside an unnamed namespace.
#define AST_SERVICE_FILL(number, field, decode, body)                                              \
    out.add(number, catalex::flat::by_value<ServiceFlat, &ServiceFlat::field, decode>);
#define AST_SERVICE_NUMBER(number, field, decode, body) number,
#define AST_SERVICE_CASE(number, field, decode, body)                                              \
    case kPlaces[number]:                                                                          \
        catalex::service::put<ServiceFlat, kFills, number, &ServiceFlat::field, body>(flat, item,  \
                                                                                      written);    \
        return true;
#define AST_SERVICE_RECORD_LEVEL(ccc, n, log_level, MEMBERS)                                       \
    using ServiceFlat = ast_cat##ccc##_t;                                                          \
    constexpr catalex::flat::Fills<ServiceFlat> kFills = [] {                                      \
        catalex::flat::Fills<ServiceFlat> out;                                                     \
        MEMBERS(AST_SERVICE_FILL)                                                                  \
        return out;                                                                                \
    }();                                                                                           \
    constexpr unsigned kNumbers[] = {MEMBERS(AST_SERVICE_NUMBER)};                                 \
    constexpr catalex::service::Places kPlaces = catalex::service::places_of(kNumbers);            \
    ServiceFlat* disassemble_into(const ast_datarecord_t* record, ServiceFlat* out)                \
    {                                                                                              \
        return catalex::service::disassemble_into<ServiceFlat, kPlaces>(                           \
            record, out, n, log_level,                                                             \
            [](ServiceFlat& flat, unsigned place, const ast_dataitem_t& item,                      \
               uint64_t& written) -> bool {                                                        \
                switch (place) {                                                                   \
                    MEMBERS(AST_SERVICE_CASE)                                                      \
                case 0:                                                                            \
                    return false;                                                                  \
                default:                                                                           \
                    __builtin_unreachable();                                                       \
                }                                                                                  \
            });                                                                                    \
    }                                                                                              \
    }                                                                                              \
    extern "C" ServiceFlat ast_datarecord_##ccc##_disassemble(ast_datarecord_t record)             \
    {                                                                                              \
        ServiceFlat flat;                                                                          \
        disassemble_into(&record, &flat);                                                          \
        return flat;                                                                               \
    }                                                                                              \
    extern "C" ServiceFlat* ast_datarecord_##ccc##_disassemble_into(                               \
        const ast_datarecord_t* record, ServiceFlat* out)                                          \
    {                                                                                              \
        return disassemble_into(record, out);                                                      \
    }                                                                                              \
    namespace {

#endif
