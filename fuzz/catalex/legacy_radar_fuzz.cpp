// The CAT001, CAT002, CAT034, CAT063 and CAT065 record paths over any octets, as the radar tracker
// and the displays walk them: the block is split (CAT001 by smart decoding or a site profile),
// every record asked every getter, every item printed (summary, detail, subfields) into a small
// text, the flat structure assembled back and split again, and the conversions from CAT034 and
// CAT048 assembled as CAT002 and CAT001. The own decoders also get the whole input as one item of
// every id, bypassing the size rules. Octet 1: the text size; octet 2: category and profile; the
// rest: the records.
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
    {1020, ast_dataitem_001_020_get_summary, ast_dataitem_001_020_get_detail_html},
    {1030, ast_dataitem_001_030_get_summary, ast_dataitem_001_030_get_detail_html},
    {1040, ast_dataitem_001_040_get_summary, ast_dataitem_001_040_get_detail_html},
    {1042, ast_dataitem_001_042_get_summary, ast_dataitem_001_042_get_detail_html},
    {1120, ast_dataitem_001_120_get_summary, ast_dataitem_001_120_get_detail_html},
    {1131, ast_dataitem_001_131_get_summary, ast_dataitem_001_131_get_detail_html},
    {1141, ast_dataitem_001_141_get_summary, ast_dataitem_001_141_get_detail_html},
    {1150, ast_dataitem_001_150_get_summary, ast_dataitem_001_150_get_detail_html},
    {1170, ast_dataitem_001_170_get_summary, ast_dataitem_001_170_get_detail_html},
    {1210, ast_dataitem_001_210_get_summary, ast_dataitem_001_210_get_detail_html},
    {1901, ast_dataitem_001_901_get_summary, ast_dataitem_001_901_get_detail_html},
    {1902, ast_dataitem_001_902_get_summary, ast_dataitem_001_902_get_detail_html},
    {1903, ast_dataitem_001_903_get_summary, ast_dataitem_001_903_get_detail_html},
    {1904, ast_dataitem_001_904_get_summary, ast_dataitem_001_904_get_detail_html},
    {2000, ast_dataitem_002_000_get_summary, ast_dataitem_002_000_get_summary},
    {2901, ast_dataitem_002_901_get_summary, ast_dataitem_002_901_get_detail_html},
    {2902, ast_dataitem_002_902_get_summary, ast_dataitem_002_902_get_detail_html},
    {34000, ast_dataitem_034_000_get_summary, ast_dataitem_034_000_get_summary},
    {34070, ast_dataitem_034_070_get_summary, ast_dataitem_034_070_get_detail_html},
    {34120, ast_dataitem_034_120_get_summary, ast_dataitem_034_120_get_detail_html},
    {62080, ast_dataitem_062_080_get_summary, ast_dataitem_062_080_get_detail_html},
    {62130, ast_dataitem_062_130_get_summary, ast_dataitem_062_130_get_detail_html},
    {62135, ast_dataitem_062_135_get_summary, ast_dataitem_062_135_get_detail_html},
    {62136, ast_dataitem_062_136_get_summary, ast_dataitem_062_136_get_detail_html},
    {62200, ast_dataitem_062_200_get_summary, ast_dataitem_062_200_get_detail_html},
    {62210, ast_dataitem_062_210_get_summary, ast_dataitem_062_210_get_detail_html},
    {62220, ast_dataitem_062_220_get_summary, ast_dataitem_062_220_get_detail_html},
    {62270, ast_dataitem_062_270_get_summary, ast_dataitem_062_270_get_detail_html},
    {62300, ast_dataitem_062_300_get_summary, ast_dataitem_062_300_get_detail_html},
    {63060, ast_dataitem_063_060_get_summary, ast_dataitem_063_060_get_detail_html},
    {65040, ast_dataitem_065_040_get_summary, ast_dataitem_065_040_get_detail_html},
    {65020, ast_dataitem_065_020_get_summary, ast_dataitem_065_000_get_summary},
};

// Every decoder and text writer of the own items over the octets as one item.
void own_items(const uint8_t* data, size_t size, char* text, size_t text_size)
{
    for (const Own& own : kOwn) {
        const ast_dataitem_t item{data, size, own.id, 1};
        own.summary(text, text_size, item);
        own.detail(text, text_size, item);
    }
    const ast_dataitem_t quality{data, size, 1210, 1};
    const ast_dataitem_001_210_t q = ast_dataitem_001_210_decode(quality);
    if (q.count < 0 || q.count > AST_001_210_MAX_VALUES)
        __builtin_trap();
    const ast_dataitem_t counters{data, size, 34070, 1};
    if (ast_dataitem_034_070_decode(counters).present &&
        ast_dataitem_034_070_decode(counters).count > AST_034_070_MAX_COUNTERS)
        __builtin_trap();
    const ast_dataitem_t station{data, size, 34050, 1};
    const ast_dataitem_t mode{data, size, 34060, 1};
    for (uint32_t n = 0; n <= 8; ++n) {
        ast_subfield_034_050_get_summary(text, text_size, station, 34050000 + n);
        ast_subfield_034_050_get_detail_html(text, text_size, station, 34050000 + n);
        ast_subfield_034_060_get_summary(text, text_size, mode, 34060000 + n);
        ast_subfield_034_060_get_detail_html(text, text_size, mode, 34060000 + n);
    }
    const ast_dataitem_002_050_t status = ast_dataitem_002_050_decode({data, size, 2050, 1});
    if (status.count > sizeof status.octets)
        __builtin_trap();
}

void getters(const ast_datarecord_t& r)
{
    volatile int sink = 0;
    sink = sink + ast_datarecord_get_sacsic(r).sac + ast_datarecord_get_timeofday(r).hour +
           ast_datarecord_get_msgtype(r).type + ast_datarecord_get_tracknum(r).tracknum +
           ast_datarecord_get_squawk(r).code +
           static_cast<int>(ast_datarecord_get_flightlevel(r).valid) +
           ast_datarecord_get_polarcoord(r).valid;
}

// What an assembly wrote must split again as one whole record.
void splits_again(const ast_datarecord_t& out, int category, ast_uap_t uap)
{
    if (out.valid != 1)
        return;
    const ast_datarecord_t again = ast_datarecord_decode(out.data, out.length, category, uap);
    if (again.valid != 1 || again.length != out.length)
        __builtin_trap();
}

void record_path(const ast_datarecord_t& r, char* text, size_t text_size)
{
    getters(r);
    for (uint64_t i = 0; i < r.item_count; ++i) {
        const ast_dataitem_t& item = r.items[i];
        ast_dataitem_get_summary(text, text_size, item);
        ast_dataitem_get_detail_html(text, text_size, item);
        for (uint32_t n = 1; n <= 8 && (item.id == 34050 || item.id == 34060); ++n) {
            ast_subfield_get_summary(text, text_size, item, item.id * 1000 + n);
            ast_subfield_get_detail_html(text, text_size, item, item.id * 1000 + n);
        }
    }
    uint8_t out[1024];
    if (r.category == 1) {
        const ast_cat001_t flat = ast_datarecord_001_disassemble(r);
        if (flat.valid != 1 || flat.i001_210.count > AST_001_210_MAX_VALUES)
            __builtin_trap();
        splits_again(ast_datarecord_001_assemble(out, sizeof out, &flat, &r.uap), 1, r.uap);
    } else if (r.category == 2) {
        const ast_cat002_t flat = ast_datarecord_002_disassemble(r);
        splits_again(ast_datarecord_002_assemble(out, sizeof out, flat, r.uap), 2, r.uap);
    } else if (r.category == 34) {
        const ast_cat034_t flat = ast_datarecord_034_disassemble(r);
        splits_again(ast_datarecord_034_assemble(out, sizeof out, flat, r.uap), 34, r.uap);
        const ast_cat002_t as002 = ast_datarecord_convert_034_002(flat);
        splits_again(ast_datarecord_002_assemble(out, sizeof out, as002, AST_UAP_STANDARD), 2,
                     AST_UAP_STANDARD);
    } else if (r.category == 63) {
        if (ast_datarecord_063_disassemble(r).valid != 1)
            __builtin_trap();
    } else if (r.category == 65) {
        if (ast_datarecord_065_disassemble(r).valid != 1)
            __builtin_trap();
    } else if (r.category == 48) {
        const ast_cat001_t as001 =
            ast_datarecord_convert_048_001(ast_datarecord_048_disassemble(r));
        splits_again(ast_datarecord_001_assemble(out, sizeof out, &as001, &AST_UAP_STANDARD), 1,
                     AST_UAP_STANDARD);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t text_size = 1 + data[0] % 96;
    std::vector<char> text(text_size);
    const uint8_t selector = data[1];
    data += 2;
    size -= 2;
    constexpr int kCategories[] = {1, 1, 1, 2, 2, 34, 48, 1, 63, 65};
    const int category = kCategories[selector % 10];
    const ast_uap_t profiles[] = {AST_UAP_STANDARD, AST_UAP_ASR10SS, AST_UAP_ASR10SS_MK2,
                                  AST_UAP_MANAGAIR};
    const ast_uap_t uap = profiles[(selector / 10) % 4];
    const std::vector<uint8_t> block = one_block(category, data, size);
    static ast_datablock_t decoded;
    // Selector 0 takes the display's road for CAT001: smart decoding.
    if (selector % 10 == 0)
        ast_datablock_smart_decode_into(&decoded, block.data(), block.size());
    else
        ast_datablock_decode_into(&decoded, block.data(), block.size(), uap);
    for (uint64_t r = 0; r < decoded.record_count; ++r)
        record_path(decoded.records[r], text.data(), text.size());
    // A copy of exactly `size` octets so that a read past the item shows.
    const std::vector<uint8_t> alone(data, data + size);
    own_items(alone.data(), alone.size(), text.data(), text.size());
    return 0;
}
