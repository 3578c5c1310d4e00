// CAT010 surface movement target reports: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_var_3_byte},
    {40, ast_dataitem_get_size_fixed_4_byte},
    {41, ast_dataitem_get_size_fixed_8_byte},
    {42, ast_dataitem_get_size_fixed_4_byte},
    {60, ast_dataitem_get_size_fixed_2_byte},
    {90, ast_dataitem_get_size_fixed_2_byte},
    {91, ast_dataitem_get_size_fixed_2_byte},
    {131, ast_dataitem_get_size_fixed_1_byte},
    {140, ast_dataitem_get_size_fixed_3_byte},
    {161, ast_dataitem_get_size_fixed_2_byte},
    {170, ast_dataitem_get_size_var_3_byte},
    {200, ast_dataitem_get_size_fixed_4_byte},
    {202, ast_dataitem_get_size_fixed_4_byte},
    {210, ast_dataitem_get_size_fixed_2_byte}, // size only: calculated acceleration
    {220, ast_dataitem_get_size_fixed_3_byte},
    {245, ast_dataitem_get_size_fixed_7_byte},
    {250, ast_dataitem_get_size_rep_8_byte}, // size only: Mode S MB data
    {270, ast_dataitem_get_size_var_3_byte},
    {280, ast_dataitem_get_size_rep_2_byte},   // size only: presence
    {300, ast_dataitem_get_size_fixed_1_byte}, // size only: vehicle fleet identification
    {310, ast_dataitem_get_size_fixed_1_byte}, // size only: pre-programmed message
    {500, ast_dataitem_get_size_fixed_4_byte},
    {550, ast_dataitem_get_size_fixed_1_byte},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(010, 10, nullptr, kRows)
