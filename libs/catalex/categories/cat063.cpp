// CAT063 sensor status messages: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte},
    {15, ast_dataitem_get_size_fixed_1_byte},
    {30, ast_dataitem_get_size_fixed_3_byte},
    {50, ast_dataitem_get_size_fixed_2_byte},
    {60, ast_dataitem_get_size_var_2_byte},
    {70, ast_dataitem_get_size_fixed_2_byte}, // size only: time stamping bias
    {80, ast_dataitem_get_size_fixed_4_byte}, // size only: SSR/Mode S range gain and bias
    {81, ast_dataitem_get_size_fixed_2_byte}, // size only: SSR/Mode S azimuth bias
    {90, ast_dataitem_get_size_fixed_4_byte}, // size only: PSR range gain and bias
    {91, ast_dataitem_get_size_fixed_2_byte}, // size only: PSR azimuth bias
    {92, ast_dataitem_get_size_fixed_2_byte}, // size only: PSR elevation bias
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(063, 63, nullptr, kRows)
