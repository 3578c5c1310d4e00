// CAT065 SDPS service status messages: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {15, ast_dataitem_get_size_fixed_1_byte},
    {20, ast_dataitem_get_size_fixed_1_byte},
    {30, ast_dataitem_get_size_fixed_3_byte},
    {40, ast_dataitem_get_size_fixed_1_byte},
    {50, ast_dataitem_get_size_fixed_1_byte}, // size only: service status report
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(065, 65, nullptr, kRows)
