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

// The service identification as ast_dataitem_service_id_decode makes it, for the walks.
inline ast_dataitem_service_id_t service_id(const ast_dataitem_t& item)
{
    ast_dataitem_service_id_t value{};
    if (catalex::items::item_has_length(item, 1)) {
        value.service_id = item.data[0];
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
    const auto place_of = [base](const ast_dataitem_t& item) -> unsigned {
        const uint32_t number = item.id - base;
        return number < P.size() ? P[number] : 0;
    };
    const ast_dataitem_t* const items = record->items;
    const ast_dataitem_t* const end =
        items + std::min<uint64_t>(record->item_count, AST_MAX_ITEMS_PER_RECORD);
    uint64_t written = 0;
    bool skipped = false;
    for (const ast_dataitem_t* item = items; item != end; ++item)
        if (!step(*flat, place_of(*item), *item, written))
            skipped = true;
    if (skipped && ast_log_enabled())
        for (const ast_dataitem_t* item = items; item != end; ++item)
            if (place_of(*item) == 0)
                catalex::flat::unmapped_at(log_level)(item->id);
    flat->written = written;
    flat->valid = 1;
    return flat;
}

} // namespace catalex::service

#endif
