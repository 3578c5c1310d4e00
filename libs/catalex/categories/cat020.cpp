// CAT020 multilateration target reports: the registry rows of the category, one per item id.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_020_010_encode_ex,
     .decode_ex = ast_dataitem_020_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte},
    {30, ast_dataitem_get_size_var_2_byte},
    {.item = 41,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .decode_ex = ast_dataitem_020_041_decode_ex},
    {.item = 42,
     .get_size = ast_dataitem_get_size_fixed_6_byte,
     .get_summary = ast_dataitem_position_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_020_042_decode_ex},
    {50, ast_dataitem_get_size_fixed_2_byte},
    {55, ast_dataitem_020_055_get_size},
    {.item = 70,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_020_070_encode_ex,
     .decode_ex = ast_dataitem_020_070_decode_ex},
    {.item = 90,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_c_code_get_summary,
     .get_detail_html = ast_dataitem_mode_c_code_get_detail_html,
     .encode_ex = ast_dataitem_020_090_encode_ex,
     .decode_ex = ast_dataitem_020_090_decode_ex},
    {100, ast_dataitem_020_100_get_size},
    {.item = 105,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_height_get_summary,
     .get_detail_html = ast_dataitem_height_get_detail_html,
     .decode_ex = ast_dataitem_020_105_decode_ex},
    {.item = 110,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_height_get_summary,
     .get_detail_html = ast_dataitem_height_get_detail_html,
     .decode_ex = ast_dataitem_020_110_decode_ex},
    {.item = 140,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_020_140_encode_ex,
     .decode_ex = ast_dataitem_020_140_decode_ex},
    {.item = 161,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_020_161_encode_ex,
     .decode_ex = ast_dataitem_020_161_decode_ex},
    {170, ast_dataitem_get_size_var_2_byte},
    {.item = 202,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_velocity_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_020_202_decode_ex},
    {210, ast_dataitem_get_size_fixed_2_byte},
    {.item = 220,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_target_address_get_summary,
     .get_detail_html = ast_dataitem_target_address_get_detail_html,
     .decode_ex = ast_dataitem_020_220_decode_ex},
    {230, ast_dataitem_get_size_fixed_2_byte},
    {.item = 245,
     .get_size = ast_dataitem_get_size_fixed_7_byte,
     .get_summary = ast_dataitem_target_id_get_summary,
     .get_detail_html = ast_dataitem_target_id_get_detail_html,
     .decode_ex = ast_dataitem_020_245_decode_ex},
    {.item = 250,
     .get_size = ast_dataitem_get_size_rep_8_byte,
     .get_summary = ast_dataitem_modes_mb_get_summary,
     .get_detail_html = ast_dataitem_modes_mb_get_detail_html,
     .decode_ex = ast_dataitem_020_250_decode_ex},
    {260, ast_dataitem_get_size_fixed_7_byte},
    {300, ast_dataitem_get_size_fixed_1_byte},
    {310, ast_dataitem_get_size_fixed_1_byte},
    {400, ast_dataitem_get_size_rep_1_byte},
    {500, ast_dataitem_020_500_get_size},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_020_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_020_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(020, 20, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(020, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(020, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(020, 041, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_DECODE_ADAPTER(020, 042, ast_dataitem_position_cartesian_t,
                   ast_dataitem_position_cartesian_decode)
AST_DECODE_ADAPTER(020, 070, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(020, 070, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(020, 090, ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_decode)
AST_ENCODE_ADAPTER(020, 090, ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_encode)
AST_DECODE_ADAPTER(020, 105, ast_dataitem_height_t, ast_dataitem_height_decode)
AST_DECODE_ADAPTER(020, 110, ast_dataitem_height_t, ast_dataitem_height_decode)
AST_DECODE_ADAPTER(020, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(020, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(020, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(020, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_DECODE_ADAPTER(020, 202, ast_dataitem_velocity_cartesian_t,
                   ast_dataitem_velocity_cartesian_decode)
AST_DECODE_ADAPTER(020, 220, ast_dataitem_target_address_t, ast_dataitem_target_address_decode)
AST_DECODE_ADAPTER(020, 245, ast_dataitem_target_id_t, ast_dataitem_target_id_decode)
AST_DECODE_ADAPTER(020, 250, ast_dataitem_modes_mb_t, ast_dataitem_modes_mb_decode)
AST_DECODE_ADAPTER(020, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(020, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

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
    // The primary's FX bit may announce further primary octets. Their subfields are
    // unknown here, so an extension that announces one cannot be sized; an empty one
    // is counted so that the next item starts where it really does.
    uint64_t primary_octets = 1;
    while (octets[primary_octets - 1] & 0x01) {
        if (primary_octets == remaining || (octets[primary_octets] & 0xFE) != 0)
            return 0;
        ++primary_octets;
    }
    const uint8_t primary = octets[0];
    const uint64_t size = primary_octets + ((primary & 0x80) ? 6 : 0) + ((primary & 0x40) ? 6 : 0) +
                          ((primary & 0x20) ? 2 : 0);
    return size <= remaining ? size : 0;
}

} // extern "C"
