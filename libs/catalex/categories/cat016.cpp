// CAT016 non-cooperative surveillance system configuration: the registry rows of the category, one
// per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},   {10, ast_dataitem_get_size_fixed_2_byte},
    {15, ast_dataitem_get_size_fixed_1_byte},  {140, ast_dataitem_get_size_fixed_3_byte},
    {200, ast_dataitem_get_size_fixed_1_byte}, {300, ast_dataitem_get_size_rep_6_byte},
    {400, ast_dataitem_get_size_fixed_8_byte}, {405, ast_dataitem_get_size_fixed_2_byte},
    {410, ast_dataitem_get_size_rep_21_byte},  {420, ast_dataitem_get_size_rep_12_byte},
};

} // namespace

AST_CATEGORY_OPS(016, 16, nullptr, kRows)
