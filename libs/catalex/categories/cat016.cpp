// CAT016 non-cooperative surveillance system configuration: the registry rows of the category, one
// per item id.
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
     .encode_ex = ast_dataitem_016_010_encode_ex,
     .decode_ex = ast_dataitem_016_010_decode_ex},
    {.item = 15,
     .get_size = ast_dataitem_get_size_fixed_1_byte,
     .get_summary = ast_dataitem_service_id_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_016_015_encode_ex,
     .decode_ex = ast_dataitem_016_015_decode_ex},
    {.item = 140,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_016_140_encode_ex,
     .decode_ex = ast_dataitem_016_140_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte},
    {300, ast_dataitem_get_size_rep_6_byte},
    {.item = 400,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .encode_ex = ast_dataitem_016_400_encode_ex,
     .decode_ex = ast_dataitem_016_400_decode_ex},
    {405, ast_dataitem_get_size_fixed_2_byte},
    {410, ast_dataitem_get_size_rep_21_byte},
    {420, ast_dataitem_get_size_rep_12_byte},
};

} // namespace

AST_CATEGORY_OPS(016, 16, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(016, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(016, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_DECODE_ADAPTER(016, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(016, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(016, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_decode)
AST_ENCODE_ADAPTER(016, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_encode)
AST_DECODE_ADAPTER(016, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(016, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(016, 400, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(016, 400, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
