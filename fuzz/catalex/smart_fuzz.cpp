// Smart decoding of any octets into everything that reads a decoded record: every
// generic getter and keyword (value text and filter), every item's summary and detail,
// every subfield's, the record's HTML, and the disassembly of its category. Then the
// whole input, as one item of every registry id, through that id's own writers, so
// that decoders meet lengths the size rules never give them.
// First octet: text size (low 6 bits) and the keyword flags (high 2 bits); the rest is
// the datagram, block after block, as the display receives it.
#include "catalex.h"
#include "core/registry_internal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void keywords(const ast_datarecord_t& r, char* text, size_t size, int flags, const char* filter)
{
    for (unsigned k = 0; k <= AST_KEYWORD_COUNT; ++k) {
        if (ast_datarecord_get_keyword(text, size, r, k, flags) && std::strlen(text) >= size)
            __builtin_trap();
        ast_datarecord_contain_keyword(r, k);
        ast_datarecord_match_keyword(r, k, filter, (flags & 1) != 0);
        ast_datarecord_match_keyword(r, k, text, false);
    }
}

void disassemble(const ast_datarecord_t& r)
{
    volatile uint8_t sink = 0;
    switch (r.category) {
    case 1:
        sink = sink + ast_datarecord_001_disassemble(r).valid;
        break;
    case 2:
        sink = sink + ast_datarecord_002_disassemble(r).valid;
        break;
    case 4:
        sink = sink + ast_datarecord_004_disassemble(r).valid;
        break;
    case 8:
        sink = sink + ast_datarecord_008_disassemble(r).valid;
        break;
    case 10:
        sink = sink + ast_datarecord_010_disassemble(r).valid;
        break;
    case 15: {
        const auto flat = std::make_unique<ast_cat015_t>(ast_datarecord_015_disassemble(r));
        if (flat->i015_480.present && flat->i015_480.count > AST_015_480_MAX_ASSOCIATIONS)
            __builtin_trap();
        if (flat->i015_300.present && flat->i015_300.count > AST_015_300_MAX_CLASSES)
            __builtin_trap();
        break;
    }
    case 20:
        sink = sink + ast_datarecord_020_disassemble(r).valid;
        break;
    case 21:
        sink = sink + ast_datarecord_021_disassemble(r).valid +
               ast_datarecord_021_v023_disassemble(r).valid +
               ast_datarecord_021_v026_disassemble(r).valid +
               ast_datarecord_021_v21_disassemble(r).valid +
               ast_datarecord_021_v27_disassemble(r).valid;
        break;
    case 34:
        sink = sink + ast_datarecord_034_disassemble(r).valid;
        break;
    case 48:
        sink = sink + ast_datarecord_048_disassemble(r).valid;
        break;
    case 63:
        sink = sink + ast_datarecord_063_disassemble(r).valid;
        break;
    case 65:
        sink = sink + ast_datarecord_065_disassemble(r).valid;
        break;
    case 240:
        sink = sink + ast_datarecord_240_disassemble(r).valid;
        break;
    default:
        break;
    }
}

void record_path(const ast_datarecord_t& r, char* text, size_t size, int flags, const char* filter)
{
    keywords(r, text, size, flags, filter);
    for (uint64_t i = 0; i < r.item_count && i < AST_MAX_ITEMS_PER_RECORD; ++i) {
        const ast_dataitem_t& item = r.items[i];
        ast_dataitem_get_summary(text, size, item);
        ast_dataitem_get_detail_html(text, size, item);
        if (ast_compound_layout_of(item.id) == nullptr)
            continue;
        for (uint32_t n = 0; n <= AST_MAX_SUBFIELDS; ++n) {
            ast_subfield_get_summary(text, size, item, item.id * 1000 + n);
            ast_subfield_get_detail_html(text, size, item, item.id * 1000 + n);
        }
    }
    ast_datarecord_get_detail_html(text, size, &r);
    ast_datarecord_get_hex_html(text, size, &r);
    disassemble(r);
}

// The whole input as an item of every id the registry knows.
void every_writer(const uint8_t* data, size_t length, char* text, size_t size)
{
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> out;
        for (int category = 0; category < 256; ++category) {
            const ast_category_ops_t* table = ast_category_ops(category);
            for (size_t i = 0; table != nullptr && i < table->row_count; ++i)
                out.push_back(static_cast<uint32_t>(category) * 1000 + table->rows[i].item);
        }
        return out;
    }();
    for (uint32_t id : ids) {
        const ast_dataitem_t item{data, length, id, 1};
        ast_dataitem_get_summary(text, size, item);
        ast_dataitem_get_detail_html(text, size, item);
        if (ast_compound_layout_of(id) != nullptr)
            for (uint32_t n = 1; n <= 12; ++n)
                ast_subfield_get_summary(text, size, item, id * 1000 + n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t text_size = 1 + (data[0] & 0x3F) * 8;
    const int flags = 1 << (data[0] >> 6) >> 1; // 0, 1, 2 or 4
    std::vector<char> text(text_size);
    ++data;
    --size;
    // A copy of exactly `size` octets so that a read past the end shows.
    const std::vector<uint8_t> octets(data, data + size);
    const std::string filter(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
    static ast_datablock_t block;
    size_t offset = 0;
    while (offset + 3 <= octets.size()) {
        ast_datablock_smart_decode_into(&block, octets.data() + offset, octets.size() - offset);
        if (block.valid != 1 || block.len < 3)
            break;
        for (uint64_t r = 0; r < block.record_count; ++r)
            record_path(block.records[r], text.data(), text.size(), flags, filter.c_str());
        offset += block.len;
    }
    every_writer(octets.data(), octets.size(), text.data(), text.size());
    return 0;
}
