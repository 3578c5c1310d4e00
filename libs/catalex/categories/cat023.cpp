// CAT023 ground station service messages: the registry rows of the category, one per item id.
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
     .encode_ex = ast_dataitem_023_010_encode_ex,
     .decode_ex = ast_dataitem_023_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte},
    {.item = 70,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_023_070_encode_ex,
     .decode_ex = ast_dataitem_023_070_decode_ex},
    {100, ast_dataitem_get_size_var_2_byte},
    {101, ast_dataitem_023_101_get_size},
    {110, ast_dataitem_get_size_var_1_byte},
    {120, ast_dataitem_get_size_rep_6_byte},
    {200, ast_dataitem_get_size_fixed_1_byte},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_023_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_023_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(023, 23, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(023, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_DECODE_ADAPTER(023, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(023, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(023, 070, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(023, 070, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(023, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(023, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

extern "C" {

// I023/101 ground station configuration: the report period octet, the service class
// octet and, when the latter's FX bit is set, the status reporting period octet. No
// layout has a further extension, so one is refused.
uint64_t ast_dataitem_023_101_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining < 2)
        return 0;
    if ((octets[1] & 0x01) == 0)
        return 2;
    if (remaining < 3)
        return 0;
    if ((octets[2] & 0x01) == 0)
        return 3;
    if (remaining > 3)
        ast_log(AST_LOG_CRITICAL, "Dataitem I023/101 length exceed max: %d", 3);
    return 0;
}

} // extern "C"
