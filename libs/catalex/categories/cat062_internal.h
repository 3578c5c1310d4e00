// What the CAT062 sources share: the split of a compound item into its value, the
// subfield lookup of the text writers, and the decode adapter of the values that are
// decoded in place.
#ifndef CATALEX_CATEGORIES_CAT062_INTERNAL_H
#define CATALEX_CATEGORIES_CAT062_INTERNAL_H

#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "compound_split.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace catalex::cat062 {

// The category's record getters, for its registry row.
extern const ast_datarecord_getters_t kGetters;

namespace layouts {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
inline constexpr ast_subfield_size_t kI062_110[] = {
    {"SUM", fixed, 1}, {"PMN", fixed, 4}, {"POS", fixed, 6}, {"GA", fixed, 2},
    {"EM1", fixed, 2}, {"TOS", fixed, 1}, {"XP", fixed, 1},
};
inline constexpr ast_subfield_size_t kI062_290[] = {
    {"TRK", fixed, 1}, {"PSR", fixed, 1}, {"SSR", fixed, 1}, {"MDS", fixed, 1}, {"ADS", fixed, 2},
    {"ES", fixed, 1},  {"VDL", fixed, 1}, {"UAT", fixed, 1}, {"LOP", fixed, 1}, {"MLT", fixed, 1},
};
inline constexpr ast_subfield_size_t kI062_295[] = {
    {"MFL", fixed, 1}, {"MD1", fixed, 1}, {"MD2", fixed, 1}, {"MDA", fixed, 1}, {"MD4", fixed, 1},
    {"MD5", fixed, 1}, {"MHG", fixed, 1}, {"IAS", fixed, 1}, {"TAS", fixed, 1}, {"SAL", fixed, 1},
    {"FSS", fixed, 1}, {"TID", fixed, 1}, {"COM", fixed, 1}, {"SAB", fixed, 1}, {"ACS", fixed, 1},
    {"BVR", fixed, 1}, {"GVR", fixed, 1}, {"RAN", fixed, 1}, {"TAR", fixed, 1}, {"TAN", fixed, 1},
    {"GSP", fixed, 1}, {"VUN", fixed, 1}, {"MET", fixed, 1}, {"EMC", fixed, 1}, {"POS", fixed, 1},
    {"GAL", fixed, 1}, {"PUN", fixed, 1}, {"MB", fixed, 1},  {"IAR", fixed, 1}, {"MAC", fixed, 1},
    {"BPS", fixed, 1},
};
inline constexpr ast_subfield_size_t kI062_340[] = {
    {"SID", fixed, 2}, {"POS", fixed, 4}, {"HEI", fixed, 2},
    {"MDC", fixed, 2}, {"MDA", fixed, 2}, {"TYP", fixed, 1},
};
inline constexpr ast_subfield_size_t kI062_380[] = {
    {"ADR", fixed, 3}, {"ID", fixed, 6},  {"MHG", fixed, 2}, {"IAS", fixed, 2}, {"TAS", fixed, 2},
    {"SAL", fixed, 2}, {"FSS", fixed, 2}, {"TIS", fx, 1},    {"TID", rep, 15},  {"COM", fixed, 2},
    {"SAB", fixed, 2}, {"ACS", fixed, 7}, {"BVR", fixed, 2}, {"GVR", fixed, 2}, {"RAN", fixed, 2},
    {"TAR", fixed, 2}, {"TAN", fixed, 2}, {"GSP", fixed, 2}, {"VUN", fixed, 1}, {"MET", fixed, 8},
    {"EMC", fixed, 1}, {"POS", fixed, 6}, {"GAL", fixed, 2}, {"PUN", fixed, 1}, {"MB", rep, 8},
    {"IAR", fixed, 2}, {"MAC", fixed, 2}, {"BPS", fixed, 2},
};
inline constexpr ast_subfield_size_t kI062_390[] = {
    {"TAG", fixed, 2}, {"CSN", fixed, 7}, {"IFI", fixed, 4}, {"FCT", fixed, 1}, {"TAC", fixed, 4},
    {"WTC", fixed, 1}, {"DEP", fixed, 4}, {"DST", fixed, 4}, {"RDS", fixed, 3}, {"CFL", fixed, 2},
    {"CTL", fixed, 2}, {"TOD", rep, 4},   {"AST", fixed, 6}, {"STS", fixed, 1}, {"STD", fixed, 7},
    {"STA", fixed, 7}, {"PEM", fixed, 2}, {"PEC", fixed, 7},
};
inline constexpr ast_subfield_size_t kI062_500[] = {
    {"APC", fixed, 4}, {"COV", fixed, 2}, {"APW", fixed, 4}, {"AGA", fixed, 1},
    {"ABA", fixed, 1}, {"ATV", fixed, 2}, {"AA", fixed, 2},  {"ARC", fixed, 1},
};

} // namespace layouts

// The absent state of a compound value is zero apart from its constants (the LSBs).
template <typename Value, void (*Constants)(Value&)>
void prepare(Value& value)
{
    std::memset(static_cast<void*>(&value), 0, sizeof value);
    Constants(value);
}

// What a compound value holds before its fill: anything (it is cleared whole first), zeros
// or an earlier fill's value (its decoded groups are cleared), or zeros or its absent state
// (its groups hold nothing but the constants, which the fill sets again).
enum class Held
{
    anything,
    earlier,
    absent,
};

// Fills a compound value of item `id` by its layout: the entries of the split and their
// count, then each announced subfield of the first `count` through Decode(value, n,
// subfield) into its zeroed group. Of an earlier value the entries up to its count are
// cleared as well. An item that does not split leaves the absent state (invalid primary
// subfield, or an announced subfield that does not fit).
template <uint32_t id, unsigned count, typename Value, void (*Constants)(Value&), auto Decode,
          size_t N>
void fill_compound(Value& value, const ast_dataitem_t& item, Held held,
                   const ast_subfield_size_t (&layout)[N])
{
    static_assert(N <= AST_MAX_SUBFIELDS && count <= N);
    if (held == Held::anything)
        std::memset(static_cast<void*>(&value), 0, sizeof value);
    // The decoded groups go whatever present says: the caller may have changed it.
    else if (held == Held::earlier)
        compound::zero_octets(&value.subfield_count + 1, sizeof(Value) -
                                                             offsetof(Value, subfield_count) -
                                                             sizeof value.subfield_count);
    uint64_t sized = 0;
    if (!compound::split_over<id, compound::Empty::refused>(value, item, layout, &sized)) {
        prepare<Value, Constants>(value);
        return;
    }
    Constants(value);
    for (uint64_t bits = sized & ((uint64_t{1} << count) - 1); bits != 0; bits &= bits - 1) {
        const unsigned n = static_cast<unsigned>(__builtin_ctzll(bits)) + 1;
        Decode(value, n, value.subfields[n - 1]);
    }
    value.present = 1;
}

// Subfield n (from 1) of a split value when the primary subfield announced it.
template <typename Value>
const ast_subfield_t* announced(const Value& value, unsigned n)
{
    if (n == 0 || n > value.subfield_count)
        return nullptr;
    const ast_subfield_t& sf = value.subfields[n - 1];
    return sf.present == 1 && sf.defined == 1 && sf.data != nullptr ? &sf : nullptr;
}

// The subfield number a text writer is asked for: id modulo 1000 when the decoded value
// holds that subfield, else 0 (the text stays empty).
template <typename Value>
unsigned asked_subfield(const Value& value, uint32_t subfield_id)
{
    const unsigned n = subfield_id % 1000;
    return value.present == 1 && announced(value, n) != nullptr ? n : 0;
}

// The compound values filled in place with what the item holds (the absent state when it
// does not split), from what `held` says the value holds.
void fill_110(ast_dataitem_062_110_t& value, const ast_dataitem_t& item, Held held);
void fill_290(ast_dataitem_062_290_t& value, const ast_dataitem_t& item, Held held);
void fill_295(ast_dataitem_062_295_t& value, const ast_dataitem_t& item, Held held);
void fill_340(ast_dataitem_062_340_t& value, const ast_dataitem_t& item, Held held);
void fill_380(ast_dataitem_062_380_t& value, const ast_dataitem_t& item, Held held);
void fill_390(ast_dataitem_062_390_t& value, const ast_dataitem_t& item, Held held);
void fill_500(ast_dataitem_062_500_t& value, const ast_dataitem_t& item, Held held);

// The decode adapter of a value decoded in the caller's buffer.
template <typename Value, Value* (*Decode)(Value*, ast_dataitem_t)>
ast_dataitem_value_t decode_in_place(void* value, uint64_t size, ast_dataitem_t item)
{
    ast_dataitem_value_t result{0, static_cast<int32_t>(item.id), nullptr};
    if (value == nullptr || size < sizeof(Value) || item.valid != 1)
        return result;
    Value* decoded = Decode(static_cast<Value*>(value), item);
    result.value = value;
    result.present = decoded->present;
    return result;
}

// A subfield text of a compound item decoded in place: empty unless the item decodes
// and holds the subfield asked for; else writer(text, size, value, n).
template <typename Value, Value* (*Decode)(Value*, ast_dataitem_t), typename Writer>
void subfield_text(char* text, size_t size, const ast_dataitem_t& item, uint32_t subfield_id,
                   Writer writer)
{
    if (!items::text_reset(text, size))
        return;
    Value value;
    Decode(&value, item);
    if (const unsigned n = asked_subfield(value, subfield_id))
        writer(text, size, value, n);
}

// The C entry points of compound item iii decoded in place: init, decode, decode adapter
// and the two subfield texts.
#define AST_062_IN_PLACE_ITEM(iii, Value, Constants, Summary, Detail)                              \
    extern "C" void ast_dataitem_062_##iii##_init(Value* value)                                    \
    {                                                                                              \
        if (value != nullptr)                                                                      \
            catalex::cat062::prepare<Value, Constants>(*value);                                    \
    }                                                                                              \
    extern "C" Value* ast_dataitem_062_##iii##_decode(Value* value, ast_dataitem_t item)           \
    {                                                                                              \
        if (value != nullptr)                                                                      \
            catalex::cat062::fill_##iii(*value, item, catalex::cat062::Held::anything);            \
        return value;                                                                              \
    }                                                                                              \
    extern "C" ast_dataitem_value_t ast_dataitem_062_##iii##_decode_ex(void* value, uint64_t size, \
                                                                       ast_dataitem_t item)        \
    {                                                                                              \
        return catalex::cat062::decode_in_place<Value, ast_dataitem_062_##iii##_decode>(           \
            value, size, item);                                                                    \
    }                                                                                              \
    extern "C" void ast_subfield_062_##iii##_get_summary(char* text, size_t size,                  \
                                                         ast_dataitem_t item, uint32_t id)         \
    {                                                                                              \
        catalex::cat062::subfield_text<Value, ast_dataitem_062_##iii##_decode>(text, size, item,   \
                                                                               id, Summary);       \
    }                                                                                              \
    extern "C" void ast_subfield_062_##iii##_get_detail_html(char* text, size_t size,              \
                                                             ast_dataitem_t item, uint32_t id)     \
    {                                                                                              \
        catalex::cat062::subfield_text<Value, ast_dataitem_062_##iii##_decode>(text, size, item,   \
                                                                               id, Detail);        \
    }

// A header row (first, "Item", "Value"), the rows, the end: the shape of most details.
template <typename Rows>
void table(char* text, size_t size, const char* first, Rows rows)
{
    items::Html html(text, size);
    html.table_begin();
    html.header(first, "Item", "Value");
    rows(html);
    html.table_end();
}

} // namespace catalex::cat062

#endif
