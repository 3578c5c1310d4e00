// CAT021 ADS-B target reports: the registry rows of the category, one per item id.
#include "../core/access_internal.h"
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
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_021_010_encode_ex,
     .decode_ex = ast_dataitem_021_010_decode_ex},
    {.item = 15,
     .get_size = ast_dataitem_get_size_fixed_1_byte,
     .get_summary = ast_dataitem_service_id_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_021_015_encode_ex,
     .decode_ex = ast_dataitem_021_015_decode_ex},
    {16, ast_dataitem_get_size_fixed_1_byte},
    {20, ast_dataitem_get_size_fixed_1_byte},
    {.item = 30,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_021_030_encode_ex,
     .decode_ex = ast_dataitem_021_030_decode_ex},
    {32, ast_dataitem_get_size_fixed_1_byte},
    {40, ast_dataitem_get_size_var_3_byte},
    {.item = 70,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_021_070_encode_ex,
     .decode_ex = ast_dataitem_021_070_decode_ex},
    {.item = 71,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_021_071_encode_ex,
     .decode_ex = ast_dataitem_021_071_decode_ex},
    {.item = 72,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_021_072_encode_ex,
     .decode_ex = ast_dataitem_021_072_decode_ex},
    {.item = 73,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_021_073_encode_ex,
     .decode_ex = ast_dataitem_021_073_decode_ex},
    {.item = 74,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_time_of_day_high_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_high_get_detail_html,
     .decode_ex = ast_dataitem_021_074_decode_ex},
    {.item = 75,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_021_075_encode_ex,
     .decode_ex = ast_dataitem_021_075_decode_ex},
    {.item = 76,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_time_of_day_high_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_high_get_detail_html,
     .decode_ex = ast_dataitem_021_076_decode_ex},
    {.item = 77,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_021_077_encode_ex,
     .decode_ex = ast_dataitem_021_077_decode_ex},
    {.item = 80,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_target_address_get_summary,
     .get_detail_html = ast_dataitem_target_address_get_detail_html,
     .encode_ex = ast_dataitem_021_080_encode_ex,
     .decode_ex = ast_dataitem_021_080_decode_ex},
    {90, ast_dataitem_get_size_var_4_byte},
    {95, ast_dataitem_get_size_fixed_1_byte},
    {.item = 110,
     .get_size = ast_dataitem_021_110_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_021_110_decode_ex,
     .subfields = &kI021_110Layout},
    {.item = 130,
     .get_size = ast_dataitem_get_size_fixed_6_byte,
     .get_summary = ast_dataitem_position_wgs84_low_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_low_get_detail_html,
     .encode_ex = ast_dataitem_021_130_encode_ex,
     .decode_ex = ast_dataitem_021_130_decode_ex},
    {.item = 131,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .encode_ex = ast_dataitem_021_131_encode_ex,
     .decode_ex = ast_dataitem_021_131_decode_ex},
    {132, ast_dataitem_get_size_fixed_1_byte},
    {140, ast_dataitem_get_size_fixed_2_byte},
    {145, ast_dataitem_get_size_fixed_2_byte},
    {146, ast_dataitem_get_size_fixed_2_byte},
    {148, ast_dataitem_get_size_fixed_2_byte},
    {150, ast_dataitem_get_size_fixed_2_byte},
    {151, ast_dataitem_get_size_fixed_2_byte},
    {152, ast_dataitem_get_size_fixed_2_byte},
    {.item = 155,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_vertical_rate_get_summary,
     .get_detail_html = ast_dataitem_vertical_rate_get_detail_html,
     .encode_ex = ast_dataitem_021_155_encode_ex,
     .decode_ex = ast_dataitem_021_155_decode_ex},
    {.item = 157,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_vertical_rate_get_summary,
     .get_detail_html = ast_dataitem_vertical_rate_get_detail_html,
     .encode_ex = ast_dataitem_021_157_encode_ex,
     .decode_ex = ast_dataitem_021_157_decode_ex},
    {160, ast_dataitem_get_size_fixed_4_byte},
    {.item = 161,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_021_161_encode_ex,
     .decode_ex = ast_dataitem_021_161_decode_ex},
    {165, ast_dataitem_get_size_var_2_byte},
    {.item = 170,
     .get_size = ast_dataitem_get_size_fixed_6_byte,
     .get_summary = ast_dataitem_aircraft_id_get_summary,
     .get_detail_html = ast_dataitem_aircraft_id_get_detail_html,
     .encode_ex = ast_dataitem_021_170_encode_ex,
     .decode_ex = ast_dataitem_021_170_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte},
    {210, ast_dataitem_get_size_fixed_1_byte},
    {.item = 220,
     .get_size = ast_dataitem_021_220_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_021_220_decode_ex,
     .subfields = &kI021_220Layout},
    {230, ast_dataitem_get_size_fixed_2_byte},
    {.item = 250,
     .get_size = ast_dataitem_get_size_rep_8_byte,
     .get_summary = ast_dataitem_modes_mb_get_summary,
     .get_detail_html = ast_dataitem_modes_mb_get_detail_html,
     .decode_ex = ast_dataitem_021_250_decode_ex},
    {260, ast_dataitem_get_size_fixed_7_byte},
    {271, ast_dataitem_get_size_var_2_byte},
    {.item = 295,
     .get_size = ast_dataitem_021_295_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI021_295Layout},
    {400, ast_dataitem_get_size_fixed_1_byte},
    {.item = 902,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .encode_ex = ast_dataitem_021_A02_encode_ex,
     .decode_ex = ast_dataitem_021_A02_decode_ex},
    {903, ast_dataitem_get_size_fixed_2_byte},
    {904, ast_dataitem_get_size_fixed_1_byte},
    {905, ast_dataitem_get_size_fixed_2_byte},
    {906, ast_dataitem_get_size_fixed_1_byte},
    {907, ast_dataitem_021_A07_get_size},
    {908, ast_dataitem_get_size_fixed_1_byte},
    {.item = 909,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_vertical_rate_no_re_get_summary,
     .get_detail_html = ast_dataitem_vertical_rate_no_re_get_detail_html,
     .encode_ex = ast_dataitem_021_A09_encode_ex,
     .decode_ex = ast_dataitem_021_A09_decode_ex},
    {.item = 910,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_vertical_rate_no_re_get_summary,
     .get_detail_html = ast_dataitem_vertical_rate_no_re_get_detail_html,
     .encode_ex = ast_dataitem_021_A10_encode_ex,
     .decode_ex = ast_dataitem_021_A10_decode_ex},
    {911, ast_dataitem_get_size_fixed_4_byte},
    {912, ast_dataitem_get_size_fixed_2_byte}, // size only: I021/165 of editions 2.x
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_021_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_021_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(021, 21, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(021, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(021, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(021, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_decode)
AST_ENCODE_ADAPTER(021, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_encode)
AST_DECODE_ADAPTER(021, 030, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(021, 030, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(021, 070, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(021, 070, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(021, 071, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(021, 071, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(021, 072, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(021, 072, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(021, 073, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(021, 073, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(021, 074, ast_dataitem_time_of_day_high_t, ast_dataitem_time_of_day_high_decode)
AST_DECODE_ADAPTER(021, 075, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(021, 075, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(021, 076, ast_dataitem_time_of_day_high_t, ast_dataitem_time_of_day_high_decode)
AST_DECODE_ADAPTER(021, 077, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(021, 077, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(021, 080, ast_dataitem_target_address_t, ast_dataitem_target_address_decode)
AST_ENCODE_ADAPTER(021, 080, ast_dataitem_target_address_t, ast_dataitem_target_address_encode)
AST_SUBFIELDS_DECODE_ADAPTER(021, 110)
AST_DECODE_ADAPTER(021, 130, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_low_decode)
AST_ENCODE_ADAPTER(021, 130, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_low_encode)
AST_DECODE_ADAPTER(021, 131, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(021, 131, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(021, 155, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_decode)
AST_ENCODE_ADAPTER(021, 155, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_encode)
AST_DECODE_ADAPTER(021, 157, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_decode)
AST_ENCODE_ADAPTER(021, 157, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_encode)
AST_DECODE_ADAPTER(021, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(021, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_DECODE_ADAPTER(021, 170, ast_dataitem_aircraft_id_t, ast_dataitem_aircraft_id_decode)
AST_ENCODE_ADAPTER(021, 170, ast_dataitem_aircraft_id_t, ast_dataitem_aircraft_id_encode)
AST_SUBFIELDS_DECODE_ADAPTER(021, 220)
AST_DECODE_ADAPTER(021, 250, ast_dataitem_modes_mb_t, ast_dataitem_modes_mb_decode)
AST_DECODE_ADAPTER(021, A02, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(021, A02, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(021, A09, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_decode)
AST_ENCODE_ADAPTER(021, A09, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_encode)
AST_DECODE_ADAPTER(021, A10, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_decode)
AST_ENCODE_ADAPTER(021, A10, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_encode)
AST_DECODE_ADAPTER(021, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(021, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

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
