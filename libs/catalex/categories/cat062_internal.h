// What the CAT062 sources share: the split of a compound item into its value, the
// subfield lookup of the text writers, and the decode adapter of the values that are
// decoded in place.
#ifndef CATALEX_CATEGORIES_CAT062_INTERNAL_H
#define CATALEX_CATEGORIES_CAT062_INTERNAL_H

#include "../core/items_common.h"

#include <cstring>

namespace catalex::cat062 {

// The category's record getters, for its registry row.
extern const ast_datarecord_getters_t kGetters;

// Splits the item by the layout of the compound item `id`, whatever id the view carries,
// and copies the entries into the value; false when the primary subfield is invalid or an
// announced subfield does not fit.
template <typename Value>
bool split_into(Value& value, ast_dataitem_t item, uint32_t id)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    item.id = id;
    const ast_subfields_t split = ast_dataitem_subfields_decode(item);
    if (split.valid != 1)
        return false;
    std::memcpy(value.subfields, split.subfields, sizeof value.subfields);
    value.subfield_count = split.count;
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
