// The CAT021 record path over any octets, as the ADS-B tracker and the displays walk it:
// the block is split under one of the four edition profiles, every record asked every
// getter, every item printed (summary, detail, subfields), the record disassembled into
// all five flat structures and each assembled back. The own decoders, text writers and
// encoders also get the whole input as one item of every id, bypassing the size rules,
// and as the raw contents of every typed value.
// First octet: the text size (low 7 bits) and, with the next, the profile; the rest: the
// records.
#include "catalex.h"
#include "one_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const ast_uap_t* const kProfiles[] = {&AST_UAP_CAT021_VER023, &AST_UAP_CAT021_VER026,
                                      &AST_UAP_CAT021_VER21, &AST_UAP_CAT021_VER27};

// Every id with an own decoder or text writer.
constexpr uint32_t kOwn[] = {21008, 21016, 21020, 21032, 21040, 21090, 21095, 21110,
                             21132, 21140, 21145, 21146, 21150, 21151, 21152, 21160,
                             21200, 21210, 21220, 21230, 21260, 21271, 21295, 21400,
                             21903, 21904, 21905, 21906, 21907, 21908, 21911};

void getters(const ast_datarecord_t& r)
{
    volatile double sink = 0;
    sink = sink + ast_datarecord_021_get_sacsic(r).sac + ast_datarecord_021_get_timeofday(r).hour +
           ast_datarecord_021_get_msgtype(r).type + ast_datarecord_021_get_tracknum(r).tracknum +
           ast_datarecord_021_get_squawk(r).code + ast_datarecord_021_get_callsign(r).valid +
           ast_datarecord_021_get_icaoaddr(r).address +
           ast_datarecord_021_get_coordinate(r).latitude +
           ast_datarecord_021_get_flightlevel(r).value +
           ast_datarecord_021_get_selaltitude(r).value + ast_datarecord_021_get_heading(r).track +
           ast_datarecord_021_get_speed(r).value + ast_datarecord_021_get_vrate(r).value;
}

// What an assembly writes must split again as one whole record.
void check_assembled(const ast_datarecord_t& back, const uint8_t* out, ast_uap_t uap)
{
    if (back.valid != 1)
        return;
    const ast_datarecord_t again = ast_datarecord_decode(out, back.length, 21, uap);
    if (again.valid != 1 || again.length != back.length)
        __builtin_trap();
}

void record_path(const ast_datarecord_t& r, char* text, size_t text_size)
{
    getters(r);
    for (uint64_t i = 0; i < r.item_count; ++i) {
        const ast_dataitem_t& item = r.items[i];
        ast_dataitem_get_summary(text, text_size, item);
        ast_dataitem_get_detail_html(text, text_size, item);
        const bool compound = item.id == 21110 || item.id == 21220 || item.id == 21295;
        for (uint32_t n = 1; compound && n <= 24; ++n) {
            ast_subfield_get_summary(text, text_size, item, item.id * 1000 + n);
            ast_subfield_get_detail_html(text, text_size, item, item.id * 1000 + n);
        }
    }
    uint8_t out[2048];
    const ast_cat021_t any = ast_datarecord_021_disassemble(r);
    if (any.valid != 1 || any.i021_295.subfield_count > AST_MAX_SUBFIELDS)
        __builtin_trap();
    check_assembled(ast_datarecord_021_assemble(out, sizeof out, any, r.uap), out, r.uap);
    check_assembled(ast_datarecord_021_v27_assemble(out, sizeof out,
                                                    ast_datarecord_021_v27_disassemble(r), r.uap),
                    out, r.uap);
    check_assembled(ast_datarecord_021_v21_assemble(out, sizeof out,
                                                    ast_datarecord_021_v21_disassemble(r), r.uap),
                    out, r.uap);
    check_assembled(ast_datarecord_021_v026_assemble(out, sizeof out,
                                                     ast_datarecord_021_v026_disassemble(r), r.uap),
                    out, r.uap);
    check_assembled(ast_datarecord_021_v023_assemble(out, sizeof out,
                                                     ast_datarecord_021_v023_disassemble(r), r.uap),
                    out, r.uap);
}

// Every own item over the octets as one item: texts, the typed value and its encoding.
void own_items(const uint8_t* data, size_t size, char* text, size_t text_size)
{
    for (uint32_t id : kOwn) {
        const ast_dataitem_t item{data, size, id, 1};
        ast_dataitem_get_summary(text, text_size, item);
        ast_dataitem_get_detail_html(text, text_size, item);
        alignas(16) static uint8_t value[8192];
        const ast_dataitem_value_t v = ast_dataitem_decode(value, sizeof value, item);
        uint8_t out[16];
        if (v.present == 1) {
            const ast_dataitem_t e = ast_dataitem_encode(out, sizeof out, v);
            if (e.valid == 1 && (e.length == 0 || e.length > sizeof out))
                __builtin_trap();
        }
    }
    // Any octets as a typed value (NaN and huge fields included) through every encoder:
    // refused or written inside the output, never more.
    for (uint32_t id : kOwn) {
        alignas(16) static uint8_t value[512];
        std::memset(value, 0, sizeof value);
        if (size != 0)
            std::memcpy(value, data, size < sizeof value ? size : sizeof value);
        value[0] = 1;
        uint8_t out[8];
        const ast_dataitem_t e = ast_dataitem_encode(out, 1 + size % sizeof out,
                                                     ast_dataitem_value_t{1, int32_t(id), value});
        if (e.valid == 1 && e.length > 1 + size % sizeof out)
            __builtin_trap();
    }
    const ast_dataitem_021_295_t ages = ast_dataitem_021_295_decode({data, size, 21295, 1});
    if (ages.subfield_count > AST_MAX_SUBFIELDS)
        __builtin_trap();
    ast_subfield_021_110_get_size(data, size, 21110001);
    ast_subfield_021_110_get_size(data, size, 21110002);
    ast_dataitem_021_A07_get_size(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t text_size = 1 + (data[0] & 0x7F) % 96;
    const ast_uap_t uap = *kProfiles[(data[0] >> 7 | (data[1] & 1) << 1) & 3];
    std::vector<char> text(text_size);
    data += 2;
    size -= 2;
    // The block: CAT 21, LEN over the rest.
    const std::vector<uint8_t> block = one_block(21, data, size);
    static ast_datablock_t decoded;
    ast_datablock_decode_into(&decoded, block.data(), block.size(), uap);
    for (uint64_t r = 0; r < decoded.record_count; ++r)
        record_path(decoded.records[r], text.data(), text.size());
    // A copy of exactly `size` octets so that a read past the item shows.
    const std::vector<uint8_t> alone(data, data + size);
    own_items(alone.data(), alone.size(), text.data(), text.size());
    return 0;
}
