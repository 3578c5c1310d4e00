// Common typed items of Mode S MB data and opaque fields: the repetitive MB data item
// that carries Comm-B registers, the binary summary of raw items, and the fields whose
// first octet is their whole length (Reserved Expansion Field, Special Purpose Field and
// the random field sequencing field), which the library passes on unread.
#include "items_common.h"
#include "items_inline.h"

#include <cstring>

using namespace catalex;
using namespace catalex::items;

namespace {

// The length-prefixed fields differ only in the item number their decoder accepts.
ast_dataitem_reserved_expansion_field_t length_prefixed_decode(ast_dataitem_t item,
                                                               uint32_t item_number)
{
    // The zeroed value is also the answer for a rejected item: present 0, data null and length 0.
    ast_dataitem_reserved_expansion_field_t value{};
    // The remainder strips whatever the id carries above its last three decimal digits, so 48250
    // is compared as 250. The length test also keeps the subtraction below from wrapping.
    if (item.valid != 1 || item.data == nullptr || item.length < 1 ||
        item.id % 1000 != item_number) {
        return value;
    }
    // The result borrows the item's octets instead of copying them, so it is valid only as long as
    // they are. An item of 5 octets yields 4 from the second one on; an item of just the length
    // octet yields null and 0 but still counts as present.
    value.data = item.length > 1 ? item.data + 1 : nullptr;
    value.length = item.length - 1;
    value.present = 1;
    return value;
}

void fixed_summary(char* text, size_t size, const char* summary)
{
    if (text_reset(text, size)) {
        text_format(text, size, "%s", summary);
    }
}

} // namespace

extern "C" {

// ======================= Mode S MB data =======================

void ast_dataitem_modes_mb_init(ast_dataitem_modes_mb_t* value)
{
    if (value != nullptr) {
        std::memset(value, 0, sizeof *value);
    }
}

ast_dataitem_modes_mb_t ast_dataitem_modes_mb_decode(ast_dataitem_t item)
{
    return modes_mb(item);
}

void ast_dataitem_modes_mb_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    uint64_t count = 0;
    if (!text_reset(text, size) || !mb_item_usable(item, &count)) {
        return;
    }
    size_t used = 0;
    // The check leaves room for the terminator, and strlen counts what really landed, where the
    // result of snprintf would count the cut-off part too. With size 8, "BDS:" and a code of three
    // characters bring used to 7, and later parts are dropped.
    auto append = [&](const char* part) {
        if (used + 1 < size) {
            std::snprintf(text + used, size - used, "%s", part);
            used += std::strlen(text + used);
        }
    };
    append("BDS:");
    for (uint64_t i = 0; i < count; ++i) {
        char code[8];
        ast_bds_type_to_str_simple(code, sizeof code, mb_element(item, i).code);
        if (i > 0) {
            append(" ");
        }
        append(code);
    }
}

void ast_dataitem_modes_mb_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    uint64_t count = 0;
    if (!html.usable() || !mb_item_usable(item, &count)) {
        return;
    }
    html.heading("BDS List");
    html.table_begin();
    html.header("BDS", "Name");
    // The registers are walked twice: here for the list of names at the top, then again for one
    // section each.
    for (uint64_t i = 0; i < count; ++i) {
        const ast_bds_t bds = mb_element(item, i);
        char code[16];
        html.row(ast_bds_type_to_str(code, sizeof code, bds.code), ast_bds_get_name(bds.code));
    }
    html.table_end();
    for (uint64_t i = 0; i < count; ++i) {
        const ast_bds_t bds = mb_element(item, i);
        char code[16];
        ast_bds_type_to_str(code, sizeof code, bds.code);
        html.heading(Cell<128>("%s - %s", code, ast_bds_get_name(bds.code)));
        html.bin_table(bds.data, bds.length);
        html.paragraph("");
        // The register's detail goes straight into the unused tail of the same buffer, so end()
        // and room() must be asked anew after the output before it.
        ast_bds_get_detail_html(html.end(), html.room(), bds);
    }
}

// ======================= binary data =======================

void ast_dataitem_binary_data_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // Null data is accepted when the length is 0; the summary is then a bare "BIN:".
    if (!text_reset(text, size) || item.valid != 1 || (item.data == nullptr && item.length > 0)) {
        return;
    }
    text_format(text, size, "%s", "BIN:");
    size_t used = std::strlen(text);
    // Output stops once only the terminator fits. With size 16, the prefix and first octet take 12
    // characters, a space and two digits follow, and the loop ends at 15.
    for (uint64_t i = 0; i < item.length && used + 1 < size; ++i) {
        char bits[9];
        ast_byte_to_bin_str(bits, sizeof bits, item.data[i]);
        std::snprintf(text + used, size - used, i > 0 ? " %s" : "%s", bits);
        used += std::strlen(text + used);
    }
}

// ======================= REF, SPF and RFS =======================

void ast_dataitem_reserved_expansion_field_init(ast_dataitem_reserved_expansion_field_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_reserved_expansion_field_t{};
    }
}

ast_dataitem_reserved_expansion_field_t
ast_dataitem_reserved_expansion_field_decode(ast_dataitem_t item)
{
    return length_prefixed_decode(item, AST_ITEM_REF);
}

void ast_dataitem_reserved_expansion_field_get_summary(char* text, size_t size)
{
    // The text does not depend on any item, which is why none is passed in.
    fixed_summary(text, size, "RESERVED_EXPANSION");
}

void ast_dataitem_special_purpose_field_init(ast_dataitem_reserved_expansion_field_t* value)
{
    // The three length-prefixed fields share one struct, so one initialiser serves them all.
    ast_dataitem_reserved_expansion_field_init(value);
}

ast_dataitem_reserved_expansion_field_t
ast_dataitem_special_purpose_field_decode(ast_dataitem_t item)
{
    return length_prefixed_decode(item, AST_ITEM_SPF);
}

void ast_dataitem_special_purpose_field_get_summary(char* text, size_t size)
{
    fixed_summary(text, size, "SPECIAL_PURPOSE");
}

void ast_dataitem_random_field_sequencing_init(ast_dataitem_reserved_expansion_field_t* value)
{
    ast_dataitem_reserved_expansion_field_init(value);
}

ast_dataitem_reserved_expansion_field_t
ast_dataitem_random_field_sequencing_decode(ast_dataitem_t item)
{
    return length_prefixed_decode(item, AST_ITEM_RFS);
}

void ast_dataitem_random_field_sequencing_get_summary(char* text, size_t size)
{
    fixed_summary(text, size, "RANDOM_FIELD_SEQUENCING");
}

} // extern "C"
