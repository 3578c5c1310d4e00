// The CAT048 record path over any octets, as the radar tracker and the displays walk
// it: the block is split, every record disassembled and asked every getter, every item
// printed (summary, detail, subfields) into a small text, and the flat structure
// assembled back. The own decoders also get the whole input as one item of every
// length, bypassing the size rules. First octet: the text size; the rest: the records.
#include "catalex.h"
#include "one_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Text = void (*)(char*, size_t, ast_dataitem_t);

struct Own
{
    uint32_t id;
    Text summary;
    Text detail;
};
constexpr Own kOwn[] = {
    {48020, ast_dataitem_048_020_get_summary, ast_dataitem_048_020_get_detail_html},
    {48030, ast_dataitem_048_030_get_summary, ast_dataitem_048_030_get_detail_html},
    {48040, ast_dataitem_048_040_get_summary, ast_dataitem_048_040_get_detail_html},
    {48042, ast_dataitem_048_042_get_summary, ast_dataitem_048_042_get_detail_html},
    {48050, ast_dataitem_048_050_get_summary, ast_dataitem_048_050_get_detail_html},
    {48110, ast_dataitem_048_110_get_summary, ast_dataitem_048_110_get_detail_html},
    {48170, ast_dataitem_048_170_get_summary, ast_dataitem_048_170_get_detail_html},
    {48210, ast_dataitem_048_210_get_summary, ast_dataitem_048_210_get_detail_html},
    {48230, ast_dataitem_048_230_get_summary, ast_dataitem_048_230_get_detail_html},
    {48260, ast_dataitem_048_260_get_summary, ast_dataitem_048_260_get_detail_html},
};

// Every decoder and text writer of the own items over the octets as one item.
void own_items(const uint8_t* data, size_t size, char* text, size_t text_size)
{
    for (const Own& own : kOwn) {
        const ast_dataitem_t item{data, size, own.id, 1};
        own.summary(text, text_size, item);
        own.detail(text, text_size, item);
    }
    const ast_dataitem_t item{data, size, 48030, 1};
    const ast_dataitem_048_030_t codes = ast_dataitem_048_030_decode(item);
    if (codes.count < 0 || codes.count > AST_048_030_MAX_CODES)
        __builtin_trap();
    const ast_dataitem_t compound{data, size, 48130, 1};
    const ast_dataitem_048_130_t plot = ast_dataitem_048_130_decode(compound);
    if (plot.subfield_count > AST_MAX_SUBFIELDS)
        __builtin_trap();
    for (uint32_t n = 0; n <= 8; ++n) {
        ast_subfield_048_130_get_summary(text, text_size, compound, 48130000 + n);
        ast_subfield_048_120_get_summary(text, text_size, compound, 48120000 + n);
    }
}

void getters(const ast_datarecord_t& r)
{
    volatile int sink = 0;
    sink = sink + ast_datarecord_048_get_sacsic(r).sac + ast_datarecord_048_get_timeofday(r).hour +
           ast_datarecord_048_get_msgtype(r).type + ast_datarecord_048_get_tracknum(r).tracknum +
           ast_datarecord_048_get_squawk(r).code + ast_datarecord_048_get_callsign(r).valid +
           ast_datarecord_048_get_icaoaddr(r).address +
           static_cast<int>(ast_datarecord_048_get_flightlevel(r).valid) +
           static_cast<int>(ast_datarecord_048_get_selaltitude(r).valid) +
           ast_datarecord_048_get_polarcoord(r).valid + ast_datarecord_048_get_heading(r).valid;
}

void record_path(const ast_datarecord_t& r, char* text, size_t text_size)
{
    getters(r);
    for (uint64_t i = 0; i < r.item_count; ++i) {
        const ast_dataitem_t& item = r.items[i];
        ast_dataitem_get_summary(text, text_size, item);
        ast_dataitem_get_detail_html(text, text_size, item);
        for (uint32_t n = 1; n <= 8 && (item.id == 48120 || item.id == 48130); ++n) {
            ast_subfield_get_summary(text, text_size, item, item.id * 1000 + n);
            ast_subfield_get_detail_html(text, text_size, item, item.id * 1000 + n);
        }
    }
    const ast_cat048_t flat = ast_datarecord_048_disassemble(r);
    if (flat.valid != 1 || flat.i048_030.count > AST_048_030_MAX_CODES)
        __builtin_trap();
    // What the assembly writes must split again as one whole record.
    uint8_t out[1024];
    const ast_datarecord_t back = ast_datarecord_048_assemble(out, sizeof out, flat, r.uap);
    if (back.valid == 1) {
        const ast_datarecord_t again = ast_datarecord_decode(out, back.length, 48, r.uap);
        if (again.valid != 1 || again.length != back.length)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t text_size = 1 + data[0] % 96;
    std::vector<char> text(text_size);
    ++data;
    --size;
    // The block: CAT 48, LEN over the rest.
    const std::vector<uint8_t> block = one_block(48, data, size);
    static ast_datablock_t decoded;
    ast_datablock_decode_into(&decoded, block.data(), block.size(), AST_UAP_STANDARD);
    for (uint64_t r = 0; r < decoded.record_count; ++r)
        record_path(decoded.records[r], text.data(), text.size());
    // A copy of exactly `size` octets so that a read past the item shows.
    const std::vector<uint8_t> alone(data, data + size);
    own_items(alone.data(), alone.size(), text.data(), text.size());
    return 0;
}
