// CAT019 multilateration system status: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {140, ast_dataitem_get_size_fixed_3_byte},
    {550, ast_dataitem_get_size_fixed_1_byte},
    {551, ast_dataitem_get_size_fixed_1_byte},
    {552, ast_dataitem_get_size_rep_2_byte},
    {553, ast_dataitem_get_size_var_unlimited},
    {600, ast_dataitem_get_size_fixed_8_byte},
    {610, ast_dataitem_get_size_fixed_2_byte},
    {620, ast_dataitem_get_size_fixed_1_byte},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(019, 19, nullptr, kRows)
