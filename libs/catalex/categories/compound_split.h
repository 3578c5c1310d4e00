// The split of a compound item straight into the entries of its typed value, for the
// disassembly of the categories whose flat structures keep compound members (CAT004,
// CAT062): the value may still hold an earlier record's split, of which only what that
// split listed is cleared, and each announced subfield is sized once, in one pass over
// the primary subfield.
#ifndef CATALEX_CATEGORIES_COMPOUND_SPLIT_H
#define CATALEX_CATEGORIES_COMPOUND_SPLIT_H

#include "../core/internal.h"
#include "../core/registry_internal.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace catalex::compound {

// Copies and clears of up to a few kilobytes whose size the compiler can bound: inlined, it
// makes them string instructions, whose start-up costs more than the whole job does in the
// C library's vector loops. The empty asm hides the size so that the library is called.
inline void copy_octets(void* to, const void* from, size_t octets)
{
    asm("" : "+r"(octets));
    std::memcpy(to, from, octets);
}

inline void zero_octets(void* to, size_t octets)
{
    asm("" : "+r"(octets));
    std::memset(to, 0, octets);
}

// The primary subfield of a compound item: its octets, and the subfields it announces,
// subfield k under bit 64 - k (those past subfield 63 left out). Valid as an FSPEC is.
struct Primary
{
    uint64_t octets = 0;
    uint64_t announced = 0;
    bool valid = false;
};

inline Primary read_primary(const uint8_t* data, uint64_t length)
{
    Primary primary;
    unsigned any = 0;
    for (uint64_t n = 0;; ++n) {
        if (n >= length)
            return {};
        const uint8_t octet = data[n];
        any |= octet & 0xFEu;
        if (n < 9)
            primary.announced |= static_cast<uint64_t>(octet >> 1) << (57 - 7 * n);
        if ((octet & 1) == 0) {
            primary.octets = n + 1;
            break;
        }
    }
    primary.valid = any != 0 || (ast_library_options() & AST_OPTION_ACCEPT_EMPTY_FSPEC) != 0;
    return primary;
}

// The size of a compound item by tables made from its layout at compile time: per octet
// of the primary subfield and per value of its seven FRN bits, the octets of the fixed
// subfields it announces, whether one is sized from its own octets (those octets are then
// sized subfield by subfield) and whether one lies past the layout. The answer is
// ast_compound_get_size's for a layout that neither logs unknown subfields nor has the
// empty-primary rule, in a few table reads instead of a call per subfield.
struct OctetSizes
{
    uint16_t fixed = 0;       // octets of the fixed subfields announced
    bool sized_here = false;  // announces a subfield whose size its octets give
    bool past_layout = false; // announces a subfield the layout does not have
};

template <size_t N>
constexpr auto size_tables(const ast_subfield_size_t (&layout)[N])
{
    std::array<std::array<OctetSizes, 128>, (N + 6) / 7> tables{};
    for (size_t o = 0; o < tables.size(); ++o)
        for (unsigned bits = 1; bits < 128; ++bits) {
            OctetSizes& s = tables[o][bits];
            for (unsigned from_top = 0; from_top < 7; ++from_top) {
                if ((bits & (0x40u >> from_top)) == 0)
                    continue;
                const size_t k = 7 * o + from_top; // subfield k + 1
                if (k >= N)
                    s.past_layout = true;
                else if (layout[k].kind == ast_subfield_size_kind::fixed && layout[k].octets > 0)
                    s.fixed = static_cast<uint16_t>(s.fixed + layout[k].octets);
                else if (layout[k].kind != ast_subfield_size_kind::spare)
                    s.sized_here = true;
            }
        }
    return tables;
}

template <const auto& layout>
uint64_t size_by_tables(const uint8_t* octets, uint64_t remaining)
{
    constexpr size_t N = std::size(layout);
    static constexpr auto kTables = size_tables(layout);
    if (octets == nullptr)
        return 0;
    uint64_t primary = 0;
    unsigned any = 0;
    for (;;) {
        if (primary >= remaining)
            return 0;
        const uint8_t octet = octets[primary++];
        any |= octet & 0xFEu;
        if ((octet & 1) == 0)
            break;
    }
    if (any == 0 && (ast_library_options() & AST_OPTION_ACCEPT_EMPTY_FSPEC) == 0)
        return 0;
    uint64_t total = primary;
    for (uint64_t o = 0; o < primary; ++o) {
        const unsigned bits = octets[o] >> 1;
        if (bits == 0)
            continue;
        const OctetSizes past{0, false, true};
        const OctetSizes& s = o < kTables.size() ? kTables[o][bits] : past;
        if (!s.sized_here) {
            total += s.fixed;
            if (total > remaining)
                return 0;
        } else {
            // In bit order, as the position of each subfield depends on those before it.
            for (unsigned from_top = 0; from_top < 7; ++from_top) {
                const size_t k = 7 * o + from_top;
                if ((bits & (0x40u >> from_top)) == 0 || k >= N)
                    continue;
                const ast_subfield_size_t& subfield = layout[k];
                if (subfield.kind == ast_subfield_size_kind::spare)
                    continue;
                const uint64_t size =
                    ast_subfield_size_of(subfield, octets + total, remaining - total);
                if (size == 0 || size > remaining - total)
                    return 0;
                total += size;
            }
        }
        // A subfield the layout does not know has no known size: the item is refused.
        if (s.past_layout)
            return 0;
    }
    return total;
}

// The entries of a split of item `id` before any subfield is sized: each listed, none
// announced.
template <uint32_t id>
inline constexpr auto kListed = [] {
    std::array<ast_subfield_t, AST_MAX_SUBFIELDS> entries{};
    for (uint32_t k = 1; k <= AST_MAX_SUBFIELDS; ++k)
        entries[k - 1] = ast_subfield_t{0, nullptr, 0, id * 1000 + k, 1};
    return entries;
}();

// What a category's split does with an announced subfield its layout sizes to no octets
// (an FX subfield that does not end in the item): refuse the item, or keep the entry.
enum class Empty
{
    refused,
    kept,
};

// Splits item `id` by its layout into value.subfields and value.subfield_count, which
// hold zeros or an earlier split whose count the caller left alone. *sized gets subfield
// k's bit k - 1 for each one announced and sized. False where the item does not split (an
// invalid primary subfield, an announced subfield past the item's end): the entries are
// then left half written, for the caller to clear.
template <uint32_t id, Empty empty, typename Value, size_t N>
bool split_over(Value& value, const ast_dataitem_t& item, const ast_subfield_size_t (&layout)[N],
                uint64_t* sized)
{
    static_assert(N <= AST_MAX_SUBFIELDS);
    const Primary primary =
        item.valid == 1 && item.data != nullptr ? read_primary(item.data, item.length) : Primary{};
    if (!primary.valid)
        return false;
    const uint64_t listed = std::min<uint64_t>(N, 7 * primary.octets);
    const uint64_t held = std::min<uint64_t>(value.subfield_count, AST_MAX_SUBFIELDS);
    if (held > listed)
        zero_octets(value.subfields + listed, (held - listed) * sizeof(ast_subfield_t));
    copy_octets(value.subfields, kListed<id>.data(), listed * sizeof(ast_subfield_t));
    // Only the announced subfields are sized, in bit order; bits beyond the layout are
    // passed over.
    uint64_t position = primary.octets;
    *sized = 0;
    for (uint64_t bits = primary.announced; bits != 0;) {
        const unsigned from_top = static_cast<unsigned>(__builtin_clzll(bits));
        bits &= ~(uint64_t{1} << (63 - from_top));
        if (from_top >= listed)
            break;
        const ast_subfield_size_t& entry = layout[from_top];
        const uint64_t remaining = item.length - position;
        const uint64_t length = entry.kind == ast_subfield_size_kind::fixed
                                    ? entry.octets
                                    : ast_subfield_size_of(entry, item.data + position, remaining);
        // An item built too short for what it announces is refused rather than read past.
        if (length > remaining)
            return false;
        if (empty == Empty::refused && length == 0 && entry.kind != ast_subfield_size_kind::spare)
            return false;
        ast_subfield_t& sf = value.subfields[from_top];
        sf.present = 1;
        sf.data = item.data + position;
        sf.length = length;
        position += length;
        *sized |= uint64_t{1} << from_top;
    }
    value.subfield_count = listed;
    return true;
}

} // namespace catalex::compound

#endif
