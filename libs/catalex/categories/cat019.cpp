// CAT019 multilateration system status: the registry rows of the category, one per item id.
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
     .encode_ex = ast_dataitem_019_010_encode_ex,
     .decode_ex = ast_dataitem_019_010_decode_ex},
    {.item = 140,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_019_140_encode_ex,
     .decode_ex = ast_dataitem_019_140_decode_ex},
    {550, ast_dataitem_get_size_fixed_1_byte},
    {551, ast_dataitem_get_size_fixed_1_byte},
    {552, ast_dataitem_get_size_rep_2_byte},
    {553, ast_dataitem_get_size_var_unlimited},
    {.item = 600,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .decode_ex = ast_dataitem_019_600_decode_ex},
    {610, ast_dataitem_get_size_fixed_2_byte},
    {620, ast_dataitem_get_size_fixed_1_byte},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_019_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_019_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(019, 19, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(019, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(019, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_DECODE_ADAPTER(019, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(019, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(019, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(019, 140, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(019, 600, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_DECODE_ADAPTER(019, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(019, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)
