// CAT001 monoradar plots and tracks: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_var_2_byte},
    {30, ast_dataitem_get_size_var_2_byte},
    {40, ast_dataitem_get_size_fixed_4_byte},
    {42, ast_dataitem_get_size_fixed_4_byte},
    {50, ast_dataitem_get_size_fixed_2_byte},
    {60, ast_dataitem_get_size_fixed_2_byte},
    {70, ast_dataitem_get_size_fixed_2_byte},
    {80, ast_dataitem_get_size_fixed_2_byte},
    {90, ast_dataitem_get_size_fixed_2_byte},
    {100, ast_dataitem_get_size_fixed_4_byte},
    {120, ast_dataitem_get_size_fixed_1_byte},
    {130, ast_dataitem_get_size_var_6_byte},
    {131, ast_dataitem_get_size_fixed_1_byte},
    {141, ast_dataitem_get_size_fixed_2_byte},
    {150, ast_dataitem_get_size_fixed_1_byte},
    {161, ast_dataitem_get_size_fixed_2_byte},
    {170, ast_dataitem_get_size_var_2_byte},
    {200, ast_dataitem_get_size_fixed_4_byte},
    {210, ast_dataitem_get_size_var_12_byte},
    {901, ast_dataitem_get_size_var_1_byte},
    {902, ast_dataitem_get_size_var_1_byte},
    {903, ast_dataitem_get_size_var_4_byte},
    {904, ast_dataitem_get_size_var_11_byte},
    {951, ast_dataitem_get_size_fixed_2_byte},
    {AST_ITEM_RFS, ast_dataitem_random_field_sequencing_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(001, 1, nullptr, kRows)
