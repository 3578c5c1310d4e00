// CAT048 monoradar target reports: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI048_120[] = {
    {"CAL", fixed, 2},
    {"RDS", rep, 6},
};
constexpr ast_subfield_size_t kI048_130[] = {
    {"SRL", fixed, 1}, {"SRR", fixed, 1}, {"SAM", fixed, 1}, {"PRL", fixed, 1},
    {"PAM", fixed, 1}, {"RPD", fixed, 1}, {"APD", fixed, 1},
};

constexpr ast_compound_layout_t kI048_120Layout = ast_compound_layout(kI048_120);
constexpr ast_compound_layout_t kI048_130Layout = ast_compound_layout(kI048_130);

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_var_2_byte},
    {30, ast_dataitem_get_size_var_23_byte},
    {40, ast_dataitem_get_size_fixed_4_byte},
    {42, ast_dataitem_get_size_fixed_4_byte},
    {50, ast_dataitem_get_size_fixed_2_byte},
    {55, ast_dataitem_get_size_fixed_1_byte}, // size only: Mode-1 code
    {60, ast_dataitem_get_size_fixed_2_byte}, // size only: Mode-2 code confidence
    {65, ast_dataitem_get_size_fixed_1_byte}, // size only: Mode-1 code confidence
    {70, ast_dataitem_get_size_fixed_2_byte},
    {80, ast_dataitem_get_size_fixed_2_byte},
    {90, ast_dataitem_get_size_fixed_2_byte},
    {100, ast_dataitem_get_size_fixed_4_byte},
    {110, ast_dataitem_get_size_fixed_2_byte},
    {.item = 120, .get_size = ast_dataitem_048_120_get_size, .subfields = &kI048_120Layout},
    {.item = 130, .get_size = ast_dataitem_048_130_get_size, .subfields = &kI048_130Layout},
    {140, ast_dataitem_get_size_fixed_3_byte},
    {161, ast_dataitem_get_size_fixed_2_byte},
    {170, ast_dataitem_get_size_var_2_byte},
    {200, ast_dataitem_get_size_fixed_4_byte},
    {210, ast_dataitem_get_size_fixed_4_byte},
    {220, ast_dataitem_get_size_fixed_3_byte},
    {230, ast_dataitem_get_size_fixed_2_byte},
    {240, ast_dataitem_get_size_fixed_6_byte},
    {250, ast_dataitem_get_size_rep_8_byte},
    {260, ast_dataitem_get_size_fixed_7_byte},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(048, 48, nullptr, kRows)

extern "C" {

uint64_t ast_dataitem_048_120_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 48120, kI048_120Layout);
}

uint64_t ast_dataitem_048_130_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 48130, kI048_130Layout);
}

} // extern "C"
