// The record paths of the safety-net, weather, surface, multilateration and radar video
// categories over any octets, as the display's processors walk them: the block is split,
// every record disassembled, asked the generic getters, printed item by item (summary,
// detail, subfields), and video records unpacked into a small and a large array. The
// own decoders and writers also get the whole input as one item, bypassing the size
// rules. First octet: the category (by index) and the text size; the rest: the records.
#include "catalex.h"
#include "one_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Three bits modulo 5 choose the entry, so indexes 5, 6 and 7 wrap round and categories 4, 8 and
// 10 come up twice as often as 20 and 240.
constexpr int kCategories[] = {4, 8, 10, 20, 240};

using Text = void (*)(char*, size_t, ast_dataitem_t);
// One item's id with its two text writers. They share a signature, so a single loop can run the
// whole table.
struct Own
{
    // Category times 1000 plus item number: 240030 is item 030 of CAT240.
    uint32_t id;
    Text summary;
    Text detail;
};
// A row added here is run by own_items without further change. The id has to fit the two functions
// beside it, because they are called directly and not looked up by id.
constexpr Own kOwn[] = {
    {4000, ast_dataitem_004_000_get_summary, ast_dataitem_004_000_get_detail_html},
    {4060, ast_dataitem_004_060_get_summary, ast_dataitem_004_060_get_detail_html},
    {8020, ast_dataitem_008_020_get_summary, ast_dataitem_008_020_get_detail_html},
    {8034, ast_dataitem_008_034_get_summary, ast_dataitem_008_034_get_detail_html},
    {8036, ast_dataitem_008_036_get_summary, ast_dataitem_008_036_get_detail_html},
    {8038, ast_dataitem_008_038_get_summary, ast_dataitem_008_038_get_detail_html},
    {8050, ast_dataitem_008_050_get_summary, ast_dataitem_008_050_get_detail_html},
    {8100, ast_dataitem_008_100_get_summary, ast_dataitem_008_100_get_detail_html},
    {10020, ast_dataitem_010_020_get_summary, ast_dataitem_010_020_get_detail_html},
    {10170, ast_dataitem_010_170_get_summary, ast_dataitem_010_170_get_detail_html},
    {10270, ast_dataitem_010_270_get_summary, ast_dataitem_010_270_get_detail_html},
    {20020, ast_dataitem_020_020_get_summary, ast_dataitem_020_020_get_detail_html},
    {20170, ast_dataitem_020_170_get_summary, ast_dataitem_020_170_get_detail_html},
    {20400, ast_dataitem_020_400_get_summary, ast_dataitem_020_400_get_detail_html},
    {20500, ast_dataitem_020_500_get_summary, ast_dataitem_020_500_get_detail_html},
    {240030, ast_dataitem_240_030_get_summary, ast_dataitem_240_030_get_detail_html},
    {240048, ast_dataitem_240_048_get_summary, ast_dataitem_240_048_get_detail_html},
    {240050, ast_dataitem_240_050_get_summary, ast_dataitem_240_050_get_detail_html},
    {240051, ast_dataitem_240_051_get_summary, ast_dataitem_240_051_get_detail_html},
    {240052, ast_dataitem_240_052_get_summary, ast_dataitem_240_052_get_detail_html},
};

void own_items(const uint8_t* data, size_t size, char* text, size_t text_size)
{
    // The final 1 marks the item as valid, so the writers go on to the octets even where the
    // length does not suit the item.
    for (const Own& own : kOwn) {
        const ast_dataitem_t item{data, size, own.id, 1};
        own.summary(text, text_size, item);
        own.detail(text, text_size, item);
    }
    // The decoded count has to stay within the limit constant for any octets, as does the extent
    // count below.
    const ast_dataitem_t functions{data, size, 4060, 1};
    if (ast_dataitem_004_060_decode(functions).function_count > AST_004_MAX_FUNCTIONS)
        __builtin_trap();
    const ast_dataitem_t status{data, size, 8100, 1};
    if (ast_dataitem_008_100_decode(status).extent_count > AST_008_MAX_EXTENTS)
        __builtin_trap();
    const ast_dataitem_t summary{data, size, 240030, 1};
    const ast_dataitem_240_030_t s = ast_dataitem_240_030_decode(summary);
    // One octet stands before the text, so a length of 5 needs at least 6 octets, and an empty
    // input may not be present at all. The last element of the array must be zero, so that the
    // text ends inside it.
    if (s.present && (s.length + 1 > size || s.text[sizeof s.text - 1] != 0))
        __builtin_trap();
    // The compound items are asked through the generic subfield writer, with ids such as 4120 *
    // 1000 + 3 = 4120003; 0 is tried too.
    for (uint32_t compound : {4100u, 4120u, 4170u, 4171u})
        for (uint32_t n = 0; n <= 11; ++n)
            ast_subfield_get_summary(text, text_size, ast_dataitem_t{data, size, compound, 1},
                                     compound * 1000 + n);
}

// Unpacks the same video record twice, into 16 cells and into 522240, so that both a tight and a
// roomy capacity are met.
void unpack(const ast_cat240_t& c)
{
    // About 2 MB, hence static: allocated at the first call and used again for later records.
    static std::vector<int32_t> large(255 * 256 * 8);
    int32_t small[16];
    const ast_video_vector_t a = ast_datarecord_240_get_vector(&c, small, 16);
    const ast_video_vector_t b = ast_datarecord_240_get_vector(&c, large.data(), large.size());
    // A valid result may not claim more cells than the array it was given can hold.
    if ((a.valid && a.cell_count > 16) || (b.valid && b.cell_count > large.size()))
        __builtin_trap();
    // Status 14 is accepted only together with a cell count beyond the large array; with 522240
    // cells or fewer it traps.
    if (b.status == 14 && b.cell_count <= large.size())
        __builtin_trap();
}

void record_path(const ast_datarecord_t& r, char* text, size_t text_size)
{
    volatile int sink = 0;
    // The generic getters are asked of all five categories, including those whose records lack the
    // value. The volatile sink keeps the results in use.
    sink = sink + ast_datarecord_get_sacsic(r).sac + ast_datarecord_get_timeofday(r).hour +
           ast_datarecord_get_msgtype(r).type + ast_datarecord_get_tracknum(r).tracknum +
           ast_datarecord_get_squawk(r).code + ast_datarecord_get_callsign(r).valid +
           ast_datarecord_get_icaoaddr(r).address + ast_datarecord_get_wgs84coord(r).valid +
           ast_datarecord_get_flightlevel(r).valid + ast_datarecord_get_selaltitude(r).valid +
           ast_datarecord_get_polarcoord(r).valid + ast_datarecord_get_heading(r).valid +
           ast_datarecord_get_speed(r).valid + ast_datarecord_get_cartesianvel(r).valid;
    for (uint64_t i = 0; i < r.item_count; ++i) {
        const ast_dataitem_t& item = r.items[i];
        ast_dataitem_get_summary(text, text_size, item);
        ast_dataitem_get_detail_html(text, text_size, item);
        // The category test sits in the loop condition, so records of other categories skip the
        // subfields.
        for (uint32_t n = 1; n <= 11 && r.category == 4; ++n)
            ast_subfield_get_summary(text, text_size, item, item.id * 1000 + n);
    }
    // CAT004 and CAT010 must report a valid structure, while CAT008 and CAT020 are held to the
    // limit of a list count.
    switch (r.category) {
    case 4:
        if (ast_datarecord_004_disassemble(r).valid != 1)
            __builtin_trap();
        break;
    case 8:
        if (ast_datarecord_008_disassemble(r).i008_034.count > AST_008_MAX_VECTORS)
            __builtin_trap();
        break;
    case 10:
        if (ast_datarecord_010_disassemble(r).valid != 1)
            __builtin_trap();
        break;
    case 20:
        if (ast_datarecord_020_disassemble(r).i020_400.receiver_count > AST_020_MAX_RECEIVERS)
            __builtin_trap();
        break;
    // Stands for 240, the one category of kCategories without a case of its own.
    default:
        // The temporary structure lives until unpack returns, so both calls there may take its
        // address.
        unpack(ast_datarecord_240_disassemble(r));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // An octet of 0xE3 gives 7 % 5 = 2, so CAT010, and a text of 1 + 3 * 3 = 10 characters.
    const int category = kCategories[(data[0] >> 5) % 5];
    const size_t text_size = 1 + (data[0] & 0x1F) * 3;
    std::vector<char> text(text_size);
    ++data;
    --size;
    const std::vector<uint8_t> block = one_block(category, data, size);
    // Static because of its size; the decoding refills it for each input, and the loop goes by the
    // new record count.
    static ast_datablock_t decoded;
    ast_datablock_decode_into(&decoded, block.data(), block.size(), AST_UAP_STANDARD);
    for (uint64_t r = 0; r < decoded.record_count; ++r)
        record_path(decoded.records[r], text.data(), text.size());
    // A copy of exactly `size` octets so that a read past the item shows.
    const std::vector<uint8_t> alone(data, data + size);
    // Runs even when the block yielded no record, so octets that fail the split still reach the
    // decoders.
    own_items(alone.data(), alone.size(), text.data(), text.size());
    return 0;
}
