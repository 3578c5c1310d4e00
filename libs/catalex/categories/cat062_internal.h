// What the CAT062 sources share: the split of a compound item into its value, the
// subfield lookup of the text writers, and the decode adapter of the values that are
// decoded in place.
#ifndef CATALEX_CATEGORIES_CAT062_INTERNAL_H
#define CATALEX_CATEGORIES_CAT062_INTERNAL_H

#include "../core/items_common.h"
#include "../core/registry_internal.h"

#include <algorithm>
#include <cstring>

namespace catalex::cat062 {

// The category's record getters, for its registry row.
extern const ast_datarecord_getters_t kGetters;

// Splits the item by the layout of the compound item `id`, whatever id the view carries,
// straight into the value's entries (the tracker splits several such items per record);
// false when the primary subfield is invalid or an announced subfield does not fit.
template <uint32_t id, typename Value>
bool split_into(Value& value, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    // The layouts are constants of the category tables.
    static const ast_compound_layout_t* const layout = ast_compound_layout_of(id);
    const ast_fspec_t primary = ast_fspec_decode(item.data, item.length);
    if (layout == nullptr || primary.valid != 1)
        return false;
    const uint64_t listed = std::min<uint64_t>(
        {layout->count, primary.frn_count, static_cast<uint64_t>(AST_MAX_SUBFIELDS)});
    for (uint64_t k = 1; k <= listed; ++k)
        value.subfields[k - 1] =
            ast_subfield_t{0, nullptr, 0, static_cast<uint32_t>(id * 1000 + k), 1};
    // Only the announced subfields are sized, in bit order: bits 8 to 2 of each primary
    // octet, from the top; bits beyond the layout are passed over.
    uint64_t position = primary.octets;
    for (uint64_t octet = 0; octet < primary.octets; ++octet)
        for (unsigned bits = item.data[octet] & 0xFEu; bits != 0;) {
            const unsigned from_top = static_cast<unsigned>(__builtin_clz(bits)) - 24;
            bits &= ~(0x80u >> from_top);
            const uint64_t k = 7 * octet + from_top + 1;
            if (k > listed)
                break;
            const ast_subfield_size_t& layout_entry = layout->subfields[k - 1];
            const uint64_t remaining = item.length - position;
            const uint64_t length =
                ast_subfield_size_of(layout_entry, item.data + position, remaining);
            // An item built too short for what it announces is refused rather than read past.
            if (length > remaining ||
                (length == 0 && layout_entry.kind != ast_subfield_size_kind::spare))
                return false;
            ast_subfield_t& entry = value.subfields[k - 1];
            entry.present = 1;
            entry.data = item.data + position;
            entry.length = length;
            position += length;
        }
    value.subfield_count = listed;
    return true;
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

// The absent state of a compound value is zero apart from its constants (the LSBs). A
// value already zero, as a member of a flat structure just cleared, needs only the
// constants: that spares the disassembly rewriting kilobytes per record.
template <typename Value, void (*Constants)(Value&)>
void prepare(Value& value, bool zeroed)
{
    if (!zeroed)
        std::memset(&value, 0, sizeof value);
    Constants(value);
}

// Fills a compound value of `count` subfields: the absent state, the split of item `id`,
// then every announced subfield through decode(value, n, subfield); the absent state
// again when the item does not split.
template <uint32_t id, unsigned count, typename Value, void (*Constants)(Value&), typename Decode>
void fill_compound(Value& value, const ast_dataitem_t& item, bool zeroed, Decode decode)
{
    prepare<Value, Constants>(value, zeroed);
    if (!split_into<id>(value, item)) {
        prepare<Value, Constants>(value, false);
        return;
    }
    for (unsigned n = 1; n <= count; ++n)
        if (const ast_subfield_t* sf = announced(value, n))
            decode(value, n, *sf);
    value.present = 1;
}

// The compound values filled in place: the absent state, then what the item holds (the
// absent state again when it does not split). zeroed: the value holds zeros or its
// absent state.
void fill_110(ast_dataitem_062_110_t& value, const ast_dataitem_t& item, bool zeroed);
void fill_290(ast_dataitem_062_290_t& value, const ast_dataitem_t& item, bool zeroed);
void fill_295(ast_dataitem_062_295_t& value, const ast_dataitem_t& item, bool zeroed);
void fill_340(ast_dataitem_062_340_t& value, const ast_dataitem_t& item, bool zeroed);
void fill_380(ast_dataitem_062_380_t& value, const ast_dataitem_t& item, bool zeroed);
void fill_390(ast_dataitem_062_390_t& value, const ast_dataitem_t& item, bool zeroed);
void fill_500(ast_dataitem_062_500_t& value, const ast_dataitem_t& item, bool zeroed);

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
            catalex::cat062::prepare<Value, Constants>(*value, false);                             \
    }                                                                                              \
    extern "C" Value* ast_dataitem_062_##iii##_decode(Value* value, ast_dataitem_t item)           \
    {                                                                                              \
        if (value != nullptr)                                                                      \
            catalex::cat062::fill_##iii(*value, item, false);                                      \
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
