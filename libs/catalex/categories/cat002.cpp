// CAT002 monoradar service messages: the registry rows of the category, one per item id.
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
     .encode_ex = ast_dataitem_002_010_encode_ex,
     .decode_ex = ast_dataitem_002_010_decode_ex},
    {.item = 20,
     .get_size = ast_dataitem_get_size_fixed_1_byte,
     .get_summary = ast_dataitem_sector_number_get_summary,
     .get_detail_html = ast_dataitem_sector_number_get_detail_html,
     .encode_ex = ast_dataitem_002_020_encode_ex,
     .decode_ex = ast_dataitem_002_020_decode_ex},
    {.item = 30,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_002_030_encode_ex,
     .decode_ex = ast_dataitem_002_030_decode_ex},
    {.item = 41,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_antenna_rotation_period_get_summary,
     .get_detail_html = ast_dataitem_antenna_rotation_period_get_detail_html,
     .encode_ex = ast_dataitem_002_041_encode_ex,
     .decode_ex = ast_dataitem_002_041_decode_ex},
    {50, ast_dataitem_get_size_var_8_byte},
    {60, ast_dataitem_get_size_var_unlimited}, // size only: station processing mode
    {70, ast_dataitem_get_size_rep_2_byte},    // size only: plot count values
    {80, ast_dataitem_get_size_var_unlimited}, // size only: warning/error conditions
    {90, ast_dataitem_get_size_fixed_2_byte},  // size only: collimation error
    {100, ast_dataitem_get_size_fixed_8_byte}, // size only: dynamic window type 1
    {901, ast_dataitem_get_size_var_16_byte},
    {902, ast_dataitem_get_size_var_16_byte},
    {951, ast_dataitem_get_size_fixed_2_byte},
    {.item = AST_ITEM_RFS,
     .get_size = ast_dataitem_random_field_sequencing_get_size,
     .get_summary = catalex::access::ast_random_field_sequencing_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_002_RFS_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_002_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(002, 2, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(002, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(002, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_DECODE_ADAPTER(002, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(002, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(002, 020, ast_dataitem_sector_number_t, ast_dataitem_sector_number_decode)
AST_ENCODE_ADAPTER(002, 020, ast_dataitem_sector_number_t, ast_dataitem_sector_number_encode)
AST_DECODE_ADAPTER(002, 030, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(002, 030, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(002, 041, ast_dataitem_antenna_rotation_period_t,
                   ast_dataitem_antenna_rotation_period_decode)
AST_ENCODE_ADAPTER(002, 041, ast_dataitem_antenna_rotation_period_t,
                   ast_dataitem_antenna_rotation_period_encode)
AST_DECODE_ADAPTER(002, RFS, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_random_field_sequencing_decode)
AST_DECODE_ADAPTER(002, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)
