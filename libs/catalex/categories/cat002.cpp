// CAT002 monoradar service messages: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_fixed_1_byte},
    {30, ast_dataitem_get_size_fixed_3_byte},
    {41, ast_dataitem_get_size_fixed_2_byte},
    {50, ast_dataitem_get_size_var_8_byte},
    {60, ast_dataitem_get_size_var_unlimited}, // size only: station processing mode
    {70, ast_dataitem_get_size_rep_2_byte},    // size only: plot count values
    {80, ast_dataitem_get_size_var_unlimited}, // size only: warning/error conditions
    {90, ast_dataitem_get_size_fixed_2_byte},  // size only: collimation error
    {100, ast_dataitem_get_size_fixed_8_byte}, // size only: dynamic window type 1
    {901, ast_dataitem_get_size_var_16_byte},
    {902, ast_dataitem_get_size_var_16_byte},
    {951, ast_dataitem_get_size_fixed_2_byte},
    {AST_ITEM_RFS, ast_dataitem_random_field_sequencing_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(002, 2, nullptr, kRows)
