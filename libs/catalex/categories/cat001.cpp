// CAT001 monoradar plots and tracks: the registry rows of the category, one per item id.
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
     .encode_ex = ast_dataitem_001_010_encode_ex,
     .decode_ex = ast_dataitem_001_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte},
    {30, ast_dataitem_get_size_var_2_byte},
    {40, ast_dataitem_get_size_fixed_4_byte},
    {42, ast_dataitem_get_size_fixed_4_byte},
    {.item = 50,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_001_050_encode_ex,
     .decode_ex = ast_dataitem_001_050_decode_ex},
    {.item = 60,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_confidence_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_confidence_get_detail_html,
     .encode_ex = ast_dataitem_001_060_encode_ex,
     .decode_ex = ast_dataitem_001_060_decode_ex},
    {.item = 70,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_001_070_encode_ex,
     .decode_ex = ast_dataitem_001_070_decode_ex},
    {.item = 80,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_confidence_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_confidence_get_detail_html,
     .encode_ex = ast_dataitem_001_080_encode_ex,
     .decode_ex = ast_dataitem_001_080_decode_ex},
    {.item = 90,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_c_code_get_summary,
     .get_detail_html = ast_dataitem_mode_c_code_get_detail_html,
     .encode_ex = ast_dataitem_001_090_encode_ex,
     .decode_ex = ast_dataitem_001_090_decode_ex},
    {.item = 100,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_mode_c_confidence_get_summary,
     .get_detail_html = ast_dataitem_mode_c_confidence_get_detail_html,
     .encode_ex = ast_dataitem_001_100_encode_ex,
     .decode_ex = ast_dataitem_001_100_decode_ex},
    {120, ast_dataitem_get_size_fixed_1_byte},
    {130, ast_dataitem_get_size_var_6_byte},
    {131, ast_dataitem_get_size_fixed_1_byte},
    {141, ast_dataitem_get_size_fixed_2_byte},
    {150, ast_dataitem_get_size_fixed_1_byte},
    {.item = 161,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_001_161_encode_ex,
     .decode_ex = ast_dataitem_001_161_decode_ex},
    {170, ast_dataitem_get_size_var_2_byte},
    {.item = 200,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_velocity_polar_get_summary,
     .get_detail_html = ast_dataitem_velocity_polar_get_detail_html,
     .encode_ex = ast_dataitem_001_200_encode_ex,
     .decode_ex = ast_dataitem_001_200_decode_ex},
    {210, ast_dataitem_get_size_var_12_byte},
    {901, ast_dataitem_get_size_var_1_byte},
    {902, ast_dataitem_get_size_var_1_byte},
    {903, ast_dataitem_get_size_var_4_byte},
    {904, ast_dataitem_get_size_var_11_byte},
    {951, ast_dataitem_get_size_fixed_2_byte},
    {.item = AST_ITEM_RFS,
     .get_size = ast_dataitem_random_field_sequencing_get_size,
     .get_summary = catalex::access::ast_random_field_sequencing_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_001_RFS_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_001_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(001, 1, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(001, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(001, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(001, 050, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(001, 050, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(001, 060, ast_dataitem_mode_3a_confidence_t,
                   ast_dataitem_mode_3a_confidence_decode)
AST_ENCODE_ADAPTER(001, 060, ast_dataitem_mode_3a_confidence_t,
                   ast_dataitem_mode_3a_confidence_encode)
AST_DECODE_ADAPTER(001, 070, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(001, 070, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(001, 080, ast_dataitem_mode_3a_confidence_t,
                   ast_dataitem_mode_3a_confidence_decode)
AST_ENCODE_ADAPTER(001, 080, ast_dataitem_mode_3a_confidence_t,
                   ast_dataitem_mode_3a_confidence_encode)
AST_DECODE_ADAPTER(001, 090, ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_decode)
AST_ENCODE_ADAPTER(001, 090, ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_encode)
AST_DECODE_ADAPTER(001, 100, ast_dataitem_mode_c_confidence_t,
                   ast_dataitem_mode_c_confidence_decode)
AST_ENCODE_ADAPTER(001, 100, ast_dataitem_mode_c_confidence_t,
                   ast_dataitem_mode_c_confidence_encode)
AST_DECODE_ADAPTER(001, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER(001, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_encode)
AST_DECODE_ADAPTER(001, 200, ast_dataitem_velocity_polar_t, ast_dataitem_velocity_polar_decode)
AST_ENCODE_ADAPTER(001, 200, ast_dataitem_velocity_polar_t, ast_dataitem_velocity_polar_encode)
AST_DECODE_ADAPTER(001, RFS, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_random_field_sequencing_decode)
AST_DECODE_ADAPTER(001, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)
