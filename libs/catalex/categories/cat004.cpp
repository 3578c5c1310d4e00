// CAT004 safety net messages: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI004_070[] = {
    {"TC", fixed, 3},  {"TCA", fixed, 3}, {"CHS", fixed, 3},
    {"MHS", fixed, 2}, {"CVS", fixed, 2}, {"MVS", fixed, 2},
};
constexpr ast_subfield_size_t kI004_100[] = {
    {"AN", fixed, 6},  {"CAN", fixed, 7}, {"RT1", fixed, 7},
    {"RT2", fixed, 7}, {"SB", fixed, 7},  {"G", fixed, 7},
};
constexpr ast_subfield_size_t kI004_120[] = {
    {"CN", fx, 3},
    {"CC", fixed, 1},
    {"CP", fixed, 1},
    {"CD", fixed, 3},
};
constexpr ast_subfield_size_t kI004_170[] = {
    {"AI1", fixed, 7}, {"M31", fixed, 2}, {"CPW1", fixed, 10}, {"CPC1", fixed, 8},
    {"TT1", fixed, 3}, {"DT1", fixed, 2}, {"AC1", fx, 2},      {"MS1", fixed, 6},
    {"FP1", fixed, 4}, {"CF1", fixed, 2},
};
constexpr ast_subfield_size_t kI004_171[] = {
    {"AI2", fixed, 7}, {"M32", fixed, 2}, {"CPW2", fixed, 10}, {"CPC2", fixed, 8},
    {"TT2", fixed, 3}, {"DT2", fixed, 2}, {"AC2", fx, 2},      {"MS2", fixed, 6},
    {"FP2", fixed, 4}, {"CF2", fixed, 2},
};

constexpr ast_compound_layout_t kI004_070Layout = ast_compound_layout(kI004_070);
constexpr ast_compound_layout_t kI004_100Layout = ast_compound_layout(kI004_100);
constexpr ast_compound_layout_t kI004_120Layout = ast_compound_layout(kI004_120);
constexpr ast_compound_layout_t kI004_170Layout = ast_compound_layout(kI004_170);
constexpr ast_compound_layout_t kI004_171Layout = ast_compound_layout(kI004_171);

// Items the module does not decode: sized by their public layout so that records
// carrying them still split.
uint64_t i004_070_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 4070, kI004_070Layout);
}

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {15, ast_dataitem_get_size_rep_2_byte}, // size only: SDPS identifiers
    {20, ast_dataitem_get_size_fixed_3_byte},
    {30, ast_dataitem_get_size_fixed_2_byte},
    {35, ast_dataitem_get_size_fixed_2_byte},
    {40, ast_dataitem_get_size_fixed_2_byte},
    {45, ast_dataitem_get_size_fixed_1_byte}, // size only: alert status
    {60, ast_dataitem_get_size_var_6_byte},
    // size only: conflict timing and separation
    {.item = 70, .get_size = i004_070_get_size, .subfields = &kI004_070Layout},
    {74, ast_dataitem_get_size_fixed_2_byte}, // size only: longitudinal deviation
    {75, ast_dataitem_get_size_fixed_3_byte}, // size only: transversal distance deviation
    {76, ast_dataitem_get_size_fixed_2_byte}, // size only: vertical deviation
    {.item = 100, .get_size = ast_dataitem_004_100_get_size, .subfields = &kI004_100Layout},
    {110, ast_dataitem_get_size_rep_2_byte}, // size only: FDPS sector control identifiers
    {.item = 120, .get_size = ast_dataitem_004_120_get_size, .subfields = &kI004_120Layout},
    {.item = 170, .get_size = ast_dataitem_004_170_get_size, .subfields = &kI004_170Layout},
    {.item = 171, .get_size = ast_dataitem_004_171_get_size, .subfields = &kI004_171Layout},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(004, 4, nullptr, kRows)

extern "C" {

uint64_t ast_dataitem_004_100_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 4100, kI004_100Layout);
}

uint64_t ast_dataitem_004_120_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 4120, kI004_120Layout);
}

uint64_t ast_dataitem_004_170_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 4170, kI004_170Layout);
}

uint64_t ast_dataitem_004_171_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 4171, kI004_171Layout);
}

} // extern "C"
