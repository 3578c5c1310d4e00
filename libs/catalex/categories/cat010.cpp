// CAT010 surface movement target reports: the registry rows of the category, one per item id.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    // message type: adapters ready, bound once the module brings its own texts
    {0, ast_dataitem_get_size_fixed_1_byte},
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_010_010_encode_ex,
     .decode_ex = ast_dataitem_010_010_decode_ex},
    {20, ast_dataitem_get_size_var_3_byte},
    {40, ast_dataitem_get_size_fixed_4_byte},
    {.item = 41,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .encode_ex = ast_dataitem_010_041_encode_ex,
     .decode_ex = ast_dataitem_010_041_decode_ex},
    {42, ast_dataitem_get_size_fixed_4_byte},
    {.item = 60,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_010_060_encode_ex,
     .decode_ex = ast_dataitem_010_060_decode_ex},
    {.item = 90,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_c_code_get_summary,
     .get_detail_html = ast_dataitem_mode_c_code_get_detail_html,
     .encode_ex = ast_dataitem_010_090_encode_ex,
     .decode_ex = ast_dataitem_010_090_decode_ex},
    {.item = 91,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_height_get_summary,
     .get_detail_html = ast_dataitem_height_get_detail_html,
     .decode_ex = ast_dataitem_010_091_decode_ex},
    {131, ast_dataitem_get_size_fixed_1_byte},
    {.item = 140,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_010_140_encode_ex,
     .decode_ex = ast_dataitem_010_140_decode_ex},
    {.item = 161,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_010_161_encode_ex,
     .decode_ex = ast_dataitem_010_161_decode_ex},
    {170, ast_dataitem_get_size_var_3_byte},
    {.item = 200,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_velocity_polar_get_summary,
     .get_detail_html = ast_dataitem_velocity_polar_get_detail_html,
     .encode_ex = ast_dataitem_010_200_encode_ex,
     .decode_ex = ast_dataitem_010_200_decode_ex},
    {.item = 202,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_velocity_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_010_202_decode_ex},
    {210, ast_dataitem_get_size_fixed_2_byte}, // size only: calculated acceleration
    {.item = 220,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_target_address_get_summary,
     .get_detail_html = ast_dataitem_target_address_get_detail_html,
     .encode_ex = ast_dataitem_010_220_encode_ex,
     .decode_ex = ast_dataitem_010_220_decode_ex},
    {.item = 245,
     .get_size = ast_dataitem_get_size_fixed_7_byte,
     .get_summary = ast_dataitem_target_id_get_summary,
     .get_detail_html = ast_dataitem_target_id_get_detail_html,
     .decode_ex = ast_dataitem_010_245_decode_ex},
    {250, ast_dataitem_get_size_rep_8_byte}, // size only: Mode S MB data
    {270, ast_dataitem_get_size_var_3_byte},
    {280, ast_dataitem_get_size_rep_2_byte},   // size only: presence
    {300, ast_dataitem_get_size_fixed_1_byte}, // size only: vehicle fleet identification
    {310, ast_dataitem_get_size_fixed_1_byte}, // size only: pre-programmed message
    {500, ast_dataitem_get_size_fixed_4_byte},
    {550, ast_dataitem_get_size_fixed_1_byte},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_010_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_010_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(010, 10, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(010, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_DECODE_ADAPTER(010, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(010, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(010, 041, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(010, 041, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(010, 060, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(010, 060, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(010, 090, ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_decode)
AST_ENCODE_ADAPTER(010, 090, ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_encode)
AST_DECODE_ADAPTER(010, 091, ast_dataitem_height_t, ast_dataitem_height_decode)
AST_DECODE_ADAPTER(010, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(010, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(010, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(010, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_DECODE_ADAPTER(010, 200, ast_dataitem_velocity_polar_t, ast_dataitem_velocity_polar_decode)
AST_ENCODE_ADAPTER(010, 200, ast_dataitem_velocity_polar_t, ast_dataitem_velocity_polar_encode)
AST_DECODE_ADAPTER(010, 202, ast_dataitem_velocity_cartesian_t,
                   ast_dataitem_velocity_cartesian_decode)
AST_DECODE_ADAPTER(010, 220, ast_dataitem_target_address_t, ast_dataitem_target_address_decode)
AST_ENCODE_ADAPTER(010, 220, ast_dataitem_target_address_t, ast_dataitem_target_address_encode)
AST_DECODE_ADAPTER(010, 245, ast_dataitem_target_id_t, ast_dataitem_target_id_decode)
AST_DECODE_ADAPTER(010, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(010, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)
