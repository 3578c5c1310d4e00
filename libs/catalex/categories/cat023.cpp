// CAT023 ground station service messages: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {15, ast_dataitem_get_size_fixed_1_byte},
    {70, ast_dataitem_get_size_fixed_3_byte},
    {100, ast_dataitem_get_size_var_2_byte},
    {101, ast_dataitem_023_101_get_size},
    {110, ast_dataitem_get_size_var_1_byte},
    {120, ast_dataitem_get_size_rep_6_byte},
    {200, ast_dataitem_get_size_fixed_1_byte},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(023, 23, nullptr, kRows)

extern "C" {

// I023/101 ground station configuration: the report period octet, the service class
// octet and, when the latter's FX bit is set, the status reporting period octet. No
// layout has a further extension, so one is refused.
uint64_t ast_dataitem_023_101_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining < 2)
        return 0;
    if ((octets[1] & 0x01) == 0)
        return 2;
    if (remaining < 3)
        return 0;
    if ((octets[2] & 0x01) == 0)
        return 3;
    if (remaining > 3)
        ast_log(AST_LOG_CRITICAL, "Dataitem I023/101 length exceed max: %d", 3);
    return 0;
}

} // extern "C"
