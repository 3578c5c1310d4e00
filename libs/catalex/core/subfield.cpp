// Compound items split into their subfields. The primary subfield is read like a
// record's FSPEC: FRN k announces subfield k, whose id is the item id * 1000 + k. The
// announced subfields follow in FRN order, each sized by the item's layout (kept with
// its category's rows), so a split only points into the item's own octets.
#include "access_internal.h"
#include "items_common.h"
#include "registry_internal.h"

#include <algorithm>
#include <cstring>

using catalex::items::Cell;
using catalex::items::Html;
using catalex::items::text_reset;

namespace {

constexpr const char* kNoId = "---";
constexpr const char* kNoName = "UNKNOWN_SUBFIELD_NAME";
constexpr const char* kNoSummary = "NOT_IMPLEMENTED";

const char* layout_code(uint32_t subfield_id)
{
    const ast_compound_layout_t* layout = ast_compound_layout_of(subfield_id / 1000);
    const uint32_t number = subfield_id % 1000;
    if (layout == nullptr || number == 0 || number > layout->count)
        return kNoId;
    return layout->subfields[number - 1].code;
}

void copy_cut(char* buffer, size_t size, const char* text)
{
    if (buffer == nullptr || size == 0)
        return;
    ast_str_copy(buffer, text, size);
    buffer[size - 1] = '\0';
}

} // namespace

const ast_compound_layout_t* ast_compound_layout_of(uint32_t id)
{
    const ast_item_row_t* row = ast_item_row(id);
    return row != nullptr ? row->subfields : nullptr;
}

ast_subfield_ops_t* ast_subfield_get_ops(ast_subfield_ops_t* ops, uint32_t subfield_id)
{
    if (ops == nullptr)
        return nullptr;
    *ops = ast_subfield_ops_t{};
    const ast_compound_layout_t* layout = ast_compound_layout_of(subfield_id / 1000);
    if (layout == nullptr)
        return ops;
    ops->get_size = ast_subfield_layout_get_size;
    ops->get_id = layout_code;
    ops->get_name = layout->texts.get_name;
    ops->get_summary = layout->texts.get_summary;
    ops->get_detail_html = layout->texts.get_detail_html;
    return ops;
}

bool ast_subfields_split_into(ast_subfield_t* entries, uint64_t* count, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr)
        return false;
    const ast_fspec_t primary = ast_fspec_decode(item.data, item.length);
    if (primary.valid != 1)
        return false;
    // The layout is looked up once for the item, not again for each subfield it sizes.
    const ast_compound_layout_t* layout = ast_compound_layout_of(item.id);
    // Never more entries than the array holds, whatever the item announces.
    const uint64_t listed = std::min<uint64_t>(
        {layout != nullptr ? layout->count : ast_dataitem_subfields_get_number(item.id),
         primary.frn_count, static_cast<uint64_t>(AST_MAX_SUBFIELDS)});
    uint64_t position = primary.octets;
    for (uint64_t k = 1; k <= listed; ++k) {
        ast_subfield_t entry{0, nullptr, 0, static_cast<uint32_t>(item.id * 1000 + k), 1};
        const unsigned bit = static_cast<unsigned>(k - 1);
        if ((item.data[bit / 7] & (0x80u >> (bit % 7))) != 0) {
            const uint64_t remaining = item.length - position;
            const uint64_t length =
                ast_subfield_size_of(layout->subfields[k - 1], item.data + position, remaining);
            // An item built too short for what it announces is refused rather than read
            // past; the entries already written go back to zero.
            if (length > remaining) {
                std::memset(static_cast<void*>(entries), 0, (k - 1) * sizeof *entries);
                return false;
            }
            entry.present = 1;
            entry.data = item.data + position;
            entry.length = length;
            position += length;
        }
        entries[k - 1] = entry;
    }
    *count = listed;
    return true;
}

extern "C" {

int ast_subfield_get_capabilities(uint32_t subfield_id)
{
    ast_subfield_ops_t ops;
    ast_subfield_get_ops(&ops, subfield_id);
    return (ops.get_summary != nullptr ? AST_CAPABILITY_SUMMARY : 0) |
           (ops.get_detail_html != nullptr ? AST_CAPABILITY_DETAIL : 0);
}

uint64_t ast_subfield_get_size(const uint8_t* octets, uint64_t remaining, uint32_t subfield_id)
{
    ast_subfield_ops_t ops;
    ast_subfield_get_ops(&ops, subfield_id);
    if (ops.get_size == nullptr || octets == nullptr)
        return 0;
    return ops.get_size(octets, remaining, subfield_id);
}

const char* ast_subfield_get_id(uint32_t subfield_id)
{
    ast_subfield_ops_t ops;
    ast_subfield_get_ops(&ops, subfield_id);
    return ops.get_id != nullptr ? ops.get_id(subfield_id) : kNoId;
}

const char* ast_subfield_get_name(uint32_t subfield_id)
{
    ast_subfield_ops_t ops;
    ast_subfield_get_ops(&ops, subfield_id);
    return ops.get_name != nullptr ? ops.get_name(subfield_id) : kNoName;
}

void ast_subfield_get_summary(char* buffer, size_t size, ast_dataitem_t item, uint32_t subfield_id)
{
    ast_subfield_ops_t ops;
    ast_subfield_get_ops(&ops, subfield_id);
    if (!text_reset(buffer, size))
        return;
    if (ops.get_summary != nullptr)
        ops.get_summary(buffer, size, item, subfield_id);
    else
        copy_cut(buffer, size, kNoSummary);
    buffer[size - 1] = '\0';
}

void ast_subfield_get_detail_html(char* buffer, size_t size, ast_dataitem_t item,
                                  uint32_t subfield_id)
{
    ast_subfield_ops_t ops;
    ast_subfield_get_ops(&ops, subfield_id);
    if (!text_reset(buffer, size))
        return;
    if (ops.get_detail_html != nullptr)
        ops.get_detail_html(buffer, size, item, subfield_id);
    buffer[size - 1] = '\0';
}

void ast_subfield_get_bin_html(char* buffer, size_t size, ast_subfield_t subfield)
{
    if (!text_reset(buffer, size))
        return;
    if (subfield.defined == 1)
        ast_html_bin_table(buffer, size, subfield.data,
                           subfield.data != nullptr ? subfield.length : 0);
}

uint64_t ast_dataitem_subfields_get_number(uint32_t id)
{
    const ast_compound_layout_t* layout = ast_compound_layout_of(id);
    if (layout == nullptr) {
        if (ast_log_enabled()) {
            char text[10];
            ast_log(AST_LOG_CRITICAL, "Undefined Subfield %s",
                    ast_dataitem_type_to_str(text, sizeof text, id));
        }
        return 0;
    }
    return layout->count;
}

ast_subfields_t ast_dataitem_subfields_decode(ast_dataitem_t item)
{
    ast_subfields_t split{};
    if (item.valid != 1 || item.data == nullptr)
        return split;
    split.primary = ast_fspec_decode(item.data, item.length);
    if (split.primary.valid != 1)
        return split;
    if (!ast_subfields_split_into(split.subfields, &split.count, item))
        return ast_subfields_t{};
    split.valid = 1;
    return split;
}

void ast_dataitem_subfields_get_summary(char* buffer, size_t size, ast_dataitem_t item)
{
    if (!text_reset(buffer, size) || item.valid != 1)
        return;
    const ast_subfields_t split = ast_dataitem_subfields_decode(item);
    if (split.valid != 1)
        return;
    unsigned present = 0;
    for (uint64_t i = 0; i < split.count; ++i)
        present += split.subfields[i].present;
    std::snprintf(buffer, size, "SUBFIELDS:%02u/%02u", present, static_cast<unsigned>(split.count));
}

void ast_dataitem_subfields_get_detail_html(char* buffer, size_t size, ast_dataitem_t item)
{
    Html html(buffer, size);
    if (!html.usable() || item.valid != 1)
        return;
    const ast_subfields_t split = ast_dataitem_subfields_decode(item);
    if (split.valid != 1)
        return;
    html.heading("Primary Subfield");
    html.table_begin();
    html.header("Subfield", "ID", "Name", "Size", "Existing", "Summary");
    char summary[64];
    char escaped[64 * 5];
    for (uint64_t i = 0; i < split.count; ++i) {
        const ast_subfield_t& entry = split.subfields[i];
        if (entry.defined != 1)
            continue;
        ast_subfield_get_summary(summary, sizeof summary, item, entry.id);
        html.row(Cell<3>("%zu", static_cast<size_t>(i + 1)), ast_subfield_get_id(entry.id),
                 ast_subfield_get_name(entry.id), Cell<5>("%zu", static_cast<size_t>(entry.length)),
                 Cell<2>("%d", entry.present), ast_html_escaped(escaped, sizeof escaped, summary));
    }
    html.table_end();
    for (uint64_t i = 0; i < split.count; ++i) {
        const ast_subfield_t& entry = split.subfields[i];
        if (entry.defined != 1 || entry.present != 1)
            continue;
        ast_subfield_ops_t ops;
        ast_subfield_get_ops(&ops, entry.id);
        ast_html_heading(html.end(), html.room(), "Subfield #%u - %s", static_cast<unsigned>(i + 1),
                         ast_subfield_get_name(entry.id));
        html.bin_table(entry.data, entry.data != nullptr ? entry.length : 0);
        html.paragraph("");
        if (ops.get_detail_html != nullptr)
            ops.get_detail_html(html.end(), html.room(), item, entry.id);
    }
}

ast_dataitem_value_t ast_dataitem_subfields_decode_ex(void* value, uint64_t size,
                                                      ast_dataitem_t item)
{
    return catalex::access::decode<ast_subfields_t, ast_dataitem_subfields_decode>(value, size,
                                                                                   item);
}

} // extern "C"
