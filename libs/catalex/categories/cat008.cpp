// CAT008 monoradar derived weather: the registry rows of the category, one per item id.
#include "../core/registry_internal.h"

namespace {

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {10, ast_dataitem_get_size_fixed_2_byte},
    {20, ast_dataitem_get_size_var_2_byte},
    {34, ast_dataitem_get_size_rep_4_byte},
    {36, ast_dataitem_get_size_rep_3_byte},
    {38, ast_dataitem_get_size_rep_4_byte},
    {40, ast_dataitem_get_size_fixed_2_byte},
    {50, ast_dataitem_get_size_rep_2_byte},
    {90, ast_dataitem_get_size_fixed_3_byte},
    {100, ast_dataitem_008_100_get_size},
    {110, ast_dataitem_get_size_var_2_byte},
    {120, ast_dataitem_get_size_fixed_2_byte},
    {AST_ITEM_RFS, ast_dataitem_random_field_sequencing_get_size},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size},
};

} // namespace

AST_CATEGORY_OPS(008, 8, nullptr, kRows)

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
