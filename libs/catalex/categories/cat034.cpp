// CAT034 monoradar service messages: the registry rows of the category, one per item id.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI034_050[] = {
    {"COM", fixed, 1}, {"---", spare, 0}, {"---", spare, 0}, {"PSR", fixed, 1},
    {"SSR", fixed, 1}, {"MDS", fixed, 2}, {"---", spare, 0},
};
constexpr ast_subfield_size_t kI034_060[] = {
    {"COM", fixed, 1}, {"---", spare, 0}, {"---", spare, 0}, {"PSR", fixed, 1},
    {"SSR", fixed, 1}, {"MDS", fixed, 1}, {"---", spare, 0},
};

constexpr ast_compound_layout_t kI034_050Layout = ast_compound_layout(kI034_050);
constexpr ast_compound_layout_t kI034_060Layout = ast_compound_layout(kI034_060);

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    // message type: adapters ready, bound once the module brings its own texts
    {0, ast_dataitem_get_size_fixed_1_byte},
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_034_010_encode_ex,
     .decode_ex = ast_dataitem_034_010_decode_ex},
    {.item = 20,
     .get_size = ast_dataitem_get_size_fixed_1_byte,
     .get_summary = ast_dataitem_sector_number_get_summary,
     .get_detail_html = ast_dataitem_sector_number_get_detail_html,
     .encode_ex = ast_dataitem_034_020_encode_ex,
     .decode_ex = ast_dataitem_034_020_decode_ex},
    {.item = 30,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_034_030_encode_ex,
     .decode_ex = ast_dataitem_034_030_decode_ex},
    {.item = 41,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_antenna_rotation_period_get_summary,
     .get_detail_html = ast_dataitem_antenna_rotation_period_get_detail_html,
     .encode_ex = ast_dataitem_034_041_encode_ex,
     .decode_ex = ast_dataitem_034_041_decode_ex},
    {.item = 50,
     .get_size = ast_dataitem_034_050_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI034_050Layout},
    {.item = 60,
     .get_size = ast_dataitem_034_060_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI034_060Layout},
    {70, ast_dataitem_get_size_rep_2_byte},
    {90, ast_dataitem_get_size_fixed_2_byte},
    {100, ast_dataitem_get_size_fixed_8_byte}, // size only: generic polar window
    {110, ast_dataitem_get_size_fixed_1_byte},
    {120, ast_dataitem_get_size_fixed_8_byte},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_034_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_034_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(034, 34, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(034, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(034, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_DECODE_ADAPTER(034, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(034, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(034, 020, ast_dataitem_sector_number_t, ast_dataitem_sector_number_decode)
AST_ENCODE_ADAPTER(034, 020, ast_dataitem_sector_number_t, ast_dataitem_sector_number_encode)
AST_DECODE_ADAPTER(034, 030, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(034, 030, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(034, 041, ast_dataitem_antenna_rotation_period_t,
                   ast_dataitem_antenna_rotation_period_decode)
AST_ENCODE_ADAPTER(034, 041, ast_dataitem_antenna_rotation_period_t,
                   ast_dataitem_antenna_rotation_period_encode)
AST_DECODE_ADAPTER(034, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(034, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

extern "C" {

uint64_t ast_dataitem_034_050_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 34050, kI034_050Layout);
}

uint64_t ast_dataitem_034_060_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 34060, kI034_060Layout);
}

} // extern "C"
