// CAT021 ADS-B target reports: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI021_110[] = {
    {"TIS", item_fx, 1},
    {"TID", rep, 15},
};
constexpr ast_subfield_size_t kI021_220[] = {
    {"WS", fixed, 2},
    {"WD", fixed, 2},
    {"TMP", fixed, 2},
    {"TRB", fixed, 1},
};
constexpr ast_subfield_size_t kI021_295[] = {
    {"AOS", fixed, 1}, {"TRD", fixed, 1}, {"M3A", fixed, 1}, {"QI", fixed, 1},  {"TI", fixed, 1},
    {"MAM", fixed, 1}, {"GH", fixed, 1},  {"FL", fixed, 1},  {"SAL", fixed, 1}, {"FSA", fixed, 1},
    {"AS", fixed, 1},  {"TAS", fixed, 1}, {"MH", fixed, 1},  {"BVR", fixed, 1}, {"GVR", fixed, 1},
    {"GV", fixed, 1},  {"TAR", fixed, 1}, {"TI", fixed, 1},  {"TS", fixed, 1},  {"MET", fixed, 1},
    {"ROA", fixed, 1}, {"ARA", fixed, 1}, {"SCC", fixed, 1},
};

constexpr ast_compound_layout_t kI021_110Layout = ast_compound_layout(kI021_110, true);
constexpr ast_compound_layout_t kI021_220Layout = ast_compound_layout(kI021_220);
constexpr ast_compound_layout_t kI021_295Layout = ast_compound_layout(kI021_295);

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {8, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {15, ast_dataitem_get_size_fixed_1_byte},
    {16, ast_dataitem_get_size_fixed_1_byte},
    {20, ast_dataitem_get_size_fixed_1_byte},
    {30, ast_dataitem_get_size_fixed_3_byte},
    {32, ast_dataitem_get_size_fixed_1_byte},
    {40, ast_dataitem_get_size_var_3_byte},
    {70, ast_dataitem_get_size_fixed_2_byte},
    {71, ast_dataitem_get_size_fixed_3_byte},
    {72, ast_dataitem_get_size_fixed_3_byte},
    {73, ast_dataitem_get_size_fixed_3_byte},
    {74, ast_dataitem_get_size_fixed_4_byte},
    {75, ast_dataitem_get_size_fixed_3_byte},
    {76, ast_dataitem_get_size_fixed_4_byte},
    {77, ast_dataitem_get_size_fixed_3_byte},
    {80, ast_dataitem_get_size_fixed_3_byte},
    {90, ast_dataitem_get_size_var_4_byte},
    {95, ast_dataitem_get_size_fixed_1_byte},
    {.item = 110, .get_size = ast_dataitem_021_110_get_size, .subfields = &kI021_110Layout},
    {130, ast_dataitem_get_size_fixed_6_byte},
    {131, ast_dataitem_get_size_fixed_8_byte},
    {132, ast_dataitem_get_size_fixed_1_byte},
    {140, ast_dataitem_get_size_fixed_2_byte},
    {145, ast_dataitem_get_size_fixed_2_byte},
    {146, ast_dataitem_get_size_fixed_2_byte},
    {148, ast_dataitem_get_size_fixed_2_byte},
    {150, ast_dataitem_get_size_fixed_2_byte},
    {151, ast_dataitem_get_size_fixed_2_byte},
    {152, ast_dataitem_get_size_fixed_2_byte},
    {155, ast_dataitem_get_size_fixed_2_byte},
    {157, ast_dataitem_get_size_fixed_2_byte},
    {160, ast_dataitem_get_size_fixed_4_byte},
    {161, ast_dataitem_get_size_fixed_2_byte},
    {165, ast_dataitem_get_size_var_2_byte},
    {170, ast_dataitem_get_size_fixed_6_byte},
    {200, ast_dataitem_get_size_fixed_1_byte},
    {210, ast_dataitem_get_size_fixed_1_byte},
    {.item = 220, .get_size = ast_dataitem_021_220_get_size, .subfields = &kI021_220Layout},
    {230, ast_dataitem_get_size_fixed_2_byte},
    {250, ast_dataitem_get_size_rep_8_byte},
    {260, ast_dataitem_get_size_fixed_7_byte},
    {271, ast_dataitem_get_size_var_2_byte},
    {.item = 295, .get_size = ast_dataitem_021_295_get_size, .subfields = &kI021_295Layout},
    {400, ast_dataitem_get_size_fixed_1_byte},
    {902, ast_dataitem_get_size_fixed_8_byte},
    {903, ast_dataitem_get_size_fixed_2_byte},
    {904, ast_dataitem_get_size_fixed_1_byte},
    {905, ast_dataitem_get_size_fixed_2_byte},
    {906, ast_dataitem_get_size_fixed_1_byte},
    {907, ast_dataitem_021_A07_get_size},
    {908, ast_dataitem_get_size_fixed_1_byte},
    {909, ast_dataitem_get_size_fixed_2_byte},
    {910, ast_dataitem_get_size_fixed_2_byte},
    {911, ast_dataitem_get_size_fixed_4_byte},
    {912, ast_dataitem_get_size_fixed_2_byte}, // size only: I021/165 of editions 2.x
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(021, 21, nullptr, kRows)

extern "C" {

uint64_t ast_dataitem_021_110_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 21110, kI021_110Layout);
}

uint64_t ast_dataitem_021_220_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 21220, kI021_220Layout);
}

uint64_t ast_dataitem_021_295_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 21295, kI021_295Layout);
}

} // extern "C"

extern "C" {

// I021/907, surface capabilities of editions 1.0 to 2.1: one octet, and a second one
// when the first's FX bit is set.
uint64_t ast_dataitem_021_A07_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining == 0)
        return 0;
    if ((octets[0] & 0x01) == 0)
        return 1;
    return remaining >= 2 ? 2 : 0;
}

} // extern "C"
