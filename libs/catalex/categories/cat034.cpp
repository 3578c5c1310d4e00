// CAT034 monoradar service messages: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI034_050[] = {
    {"COM", fixed, 1}, {"---", spare, 0}, {"---", spare, 0}, {"PSR", fixed, 1},
    {"SSR", fixed, 1}, {"MDS", fixed, 2}, {"---", spare, 0},
};
constexpr ast_subfield_size_t kI034_060[] = {
    {"COM", fixed, 1}, {"---", spare, 0}, {"---", spare, 0}, {"PSR", fixed, 1},
    {"SSR", fixed, 1}, {"MDS", fixed, 1}, {"---", spare, 0},
};

constexpr ast_compound_layout_t kI034_050Layout = ast_compound_layout(kI034_050);
constexpr ast_compound_layout_t kI034_060Layout = ast_compound_layout(kI034_060);

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_fixed_1_byte},
    {30, ast_dataitem_get_size_fixed_3_byte},
    {41, ast_dataitem_get_size_fixed_2_byte},
    {.item = 50, .get_size = ast_dataitem_034_050_get_size, .subfields = &kI034_050Layout},
    {.item = 60, .get_size = ast_dataitem_034_060_get_size, .subfields = &kI034_060Layout},
    {70, ast_dataitem_get_size_rep_2_byte},
    {90, ast_dataitem_get_size_fixed_2_byte},
    {100, ast_dataitem_get_size_fixed_8_byte}, // size only: generic polar window
    {110, ast_dataitem_get_size_fixed_1_byte},
    {120, ast_dataitem_get_size_fixed_8_byte},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(034, 34, nullptr, kRows)

extern "C" {

uint64_t ast_dataitem_034_050_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 34050, kI034_050Layout);
}

uint64_t ast_dataitem_034_060_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 34060, kI034_060Layout);
}

} // extern "C"
