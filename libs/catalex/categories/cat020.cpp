// CAT020 multilateration target reports: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_var_2_byte},
    {30, ast_dataitem_get_size_var_2_byte},
    {41, ast_dataitem_get_size_fixed_8_byte},
    {42, ast_dataitem_get_size_fixed_6_byte},
    {50, ast_dataitem_get_size_fixed_2_byte},
    {55, ast_dataitem_020_055_get_size},
    {70, ast_dataitem_get_size_fixed_2_byte},
    {90, ast_dataitem_get_size_fixed_2_byte},
    {100, ast_dataitem_020_100_get_size},
    {105, ast_dataitem_get_size_fixed_2_byte},
    {110, ast_dataitem_get_size_fixed_2_byte},
    {140, ast_dataitem_get_size_fixed_3_byte},
    {161, ast_dataitem_get_size_fixed_2_byte},
    {170, ast_dataitem_get_size_var_2_byte},
    {202, ast_dataitem_get_size_fixed_4_byte},
    {210, ast_dataitem_get_size_fixed_2_byte},
    {220, ast_dataitem_get_size_fixed_3_byte},
    {230, ast_dataitem_get_size_fixed_2_byte},
    {245, ast_dataitem_get_size_fixed_7_byte},
    {250, ast_dataitem_get_size_rep_8_byte},
    {260, ast_dataitem_get_size_fixed_7_byte},
    {300, ast_dataitem_get_size_fixed_1_byte},
    {310, ast_dataitem_get_size_fixed_1_byte},
    {400, ast_dataitem_get_size_rep_1_byte},
    {500, ast_dataitem_020_500_get_size},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(020, 20, nullptr, kRows)

extern "C" {

uint64_t ast_dataitem_020_055_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_dataitem_get_size_fixed_1_byte(octets, remaining);
}

uint64_t ast_dataitem_020_100_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_dataitem_get_size_fixed_4_byte(octets, remaining);
}

// I020/500 position accuracy: one primary octet whose bits 8, 7 and 6 announce the
// DOP (6 octets), SDP (6 octets) and SDH (2 octets) subfields.
uint64_t ast_dataitem_020_500_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining == 0)
        return 0;
    const uint8_t primary = octets[0];
    const uint64_t size =
        1 + ((primary & 0x80) ? 6 : 0) + ((primary & 0x40) ? 6 : 0) + ((primary & 0x20) ? 2 : 0);
    return size <= remaining ? size : 0;
}

} // extern "C"
