// CAT008 monoradar derived weather: the registry rows of the category, one per item id.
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
     .encode_ex = ast_dataitem_008_010_encode_ex,
     .decode_ex = ast_dataitem_008_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte},
    {34, ast_dataitem_get_size_rep_4_byte},
    {36, ast_dataitem_get_size_rep_3_byte},
    {38, ast_dataitem_get_size_rep_4_byte},
    {40, ast_dataitem_get_size_fixed_2_byte},
    {50, ast_dataitem_get_size_rep_2_byte},
    {.item = 90,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_008_090_encode_ex,
     .decode_ex = ast_dataitem_008_090_decode_ex},
    {100, ast_dataitem_008_100_get_size},
    {110, ast_dataitem_get_size_var_2_byte},
    {120, ast_dataitem_get_size_fixed_2_byte},
    {.item = AST_ITEM_RFS,
     .get_size = ast_dataitem_random_field_sequencing_get_size,
     .get_summary = catalex::access::ast_random_field_sequencing_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_008_RFS_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_008_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(008, 8, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(008, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(008, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_DECODE_ADAPTER(008, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(008, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(008, 090, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(008, 090, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(008, RFS, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_random_field_sequencing_decode)
AST_DECODE_ADAPTER(008, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

extern "C" {

// I008/100 processing status: three fixed octets whose last carries the FX bit, then
// one-octet extensions; the layout knows eleven octets in all. A longer chain is
// logged and followed to its end so the record stays aligned.
uint64_t ast_dataitem_008_100_get_size(const uint8_t* octets, uint64_t remaining)
{
    constexpr uint64_t kKnown = 11;
    if (octets == nullptr || remaining < 3)
        return 0;
    for (uint64_t k = 3; k <= remaining && k <= 999; ++k) {
        if ((octets[k - 1] & 0x01) == 0)
            return k;
        if (k == kKnown && k < remaining)
            ast_log(AST_LOG_CRITICAL, "Dataitem I008/100 length exceed max: %d",
                    static_cast<int>(kKnown));
    }
    return 0;
}

} // extern "C"
