// CAT004 safety net messages: the registry rows of the category, one per item id.
#include "../core/access_internal.h"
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
    // message type: adapters ready, bound once the module brings its own texts
    {0, ast_dataitem_get_size_fixed_1_byte},
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_004_010_encode_ex,
     .decode_ex = ast_dataitem_004_010_decode_ex},
    {15, ast_dataitem_get_size_rep_2_byte}, // size only: SDPS identifiers
    {.item = 20,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_004_020_encode_ex,
     .decode_ex = ast_dataitem_004_020_decode_ex},
    {.item = 30,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_004_030_encode_ex,
     .decode_ex = ast_dataitem_004_030_decode_ex},
    {.item = 35,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_004_035_encode_ex,
     .decode_ex = ast_dataitem_004_035_decode_ex},
    {40, ast_dataitem_get_size_fixed_2_byte},
    {45, ast_dataitem_get_size_fixed_1_byte}, // size only: alert status
    {60, ast_dataitem_get_size_var_6_byte},
    // size only: conflict timing and separation
    {.item = 70, .get_size = i004_070_get_size, .subfields = &kI004_070Layout},
    {74, ast_dataitem_get_size_fixed_2_byte}, // size only: longitudinal deviation
    {75, ast_dataitem_get_size_fixed_3_byte}, // size only: transversal distance deviation
    {76, ast_dataitem_get_size_fixed_2_byte}, // size only: vertical deviation
    {.item = 100,
     .get_size = ast_dataitem_004_100_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI004_100Layout},
    {110, ast_dataitem_get_size_rep_2_byte}, // size only: FDPS sector control identifiers
    {.item = 120,
     .get_size = ast_dataitem_004_120_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI004_120Layout},
    {.item = 170,
     .get_size = ast_dataitem_004_170_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI004_170Layout},
    {.item = 171,
     .get_size = ast_dataitem_004_171_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI004_171Layout},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_004_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_004_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(004, 4, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(004, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(004, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_DECODE_ADAPTER(004, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(004, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(004, 020, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(004, 020, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(004, 030, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER(004, 030, ast_dataitem_track_number_t, ast_dataitem_track_number_encode)
AST_DECODE_ADAPTER(004, 035, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER(004, 035, ast_dataitem_track_number_t, ast_dataitem_track_number_encode)
AST_DECODE_ADAPTER(004, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(004, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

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
