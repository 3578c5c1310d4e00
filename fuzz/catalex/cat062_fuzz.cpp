// The SDPS categories over any octets, as the display's SDPS tracker and message views
// walk them: the block (CAT062, CAT063 or CAT065) is split, every record disassembled and
// asked every getter, every item and every subfield printed. The compound decoders and
// the composed track number also get the whole input as one item, bypassing the size
// rules. First octet: the category (by index) and the text size; the rest: the records.
#include "catalex.h"
#include "one_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The top three bits of the first octet pick the entry, modulo 3: 0xA0 gives 5 % 3 = 2, so CAT065.
// The switch in record_path leans on this list, since its default branch stands for 65; another
// number here needs a case there.
constexpr int kCategories[] = {62, 63, 65};

// A trap ends the process at the broken rule, also in builds where NDEBUG would remove an assert,
// and the fuzzer keeps the input.
[[noreturn]] void fail()
{
    __builtin_trap();
}

// The zero must lie within the given size, as readers of the text stop at it. A buffer nobody
// wrote to passes too, because the caller's vector starts zeroed.
void check_terminated(const char* text, size_t size)
{
    if (std::memchr(text, '\0', size) == nullptr)
        fail();
}

void cat062_record(const ast_datarecord_t& r)
{
    // One heap structure serves all records and inputs, which keeps it off the stack and lets each
    // disassembly meet the values of the record before.
    static auto flat = std::make_unique<ast_cat062_t>();
    ast_datarecord_062_disassemble(flat.get(), &r);
    // These limits hold whatever counts the octets announce.
    if (flat->valid != 1 || flat->i062_380.mb.count > 8 || flat->i062_390.tod.count > 14 ||
        flat->i062_510.count > 16 || flat->i062_380.subfield_count > AST_MAX_SUBFIELDS)
        fail();
    check_terminated(flat->i062_390.csn.text, sizeof flat->i062_390.csn.text);
    check_terminated(flat->i062_380.id.text, sizeof flat->i062_380.id.text);
    ast_sacsic_t sacsic;
    ast_timeofday_t time;
    ast_squawk_t squawk;
    ast_callsign_t callsign;
    ast_coordinate_t position;
    ast_double_value_t value;
    ast_heading_t heading;
    ast_cartesianvel_t velocity;
    // Volatile forces the sum to be computed and stored, so the getter results count as used. The
    // sum itself means nothing: four getters share `value`, and C++ leaves the order of the
    // operands open.
    volatile int sink = 0;
    sink = sink + ast_datarecord_062_get_sacsic(&sacsic, &r)->sac +
           ast_datarecord_062_get_timeofday(&time, &r)->hour +
           ast_datarecord_062_get_msgtype(&r).type + ast_datarecord_062_get_tracknum(&r).tracknum +
           ast_datarecord_062_get_squawk(&squawk, &r)->code +
           ast_datarecord_062_get_callsign(&callsign, &r)->valid +
           ast_datarecord_062_get_icaoaddr(&r).address +
           ast_datarecord_062_get_coordinate(&position, &r)->valid +
           ast_datarecord_062_get_flightlevel(&value, &r)->valid +
           ast_datarecord_062_get_selaltitude(&value, &r)->valid +
           ast_datarecord_062_get_heading(&heading, &r)->valid +
           ast_datarecord_062_get_speed(&value, &r)->valid +
           ast_datarecord_062_get_cartesianvel(&velocity, &r)->valid +
           ast_datarecord_062_get_vrate(&value, &r)->valid;
}

void record_path(const ast_datarecord_t& r, char* text, size_t text_size)
{
    for (uint64_t i = 0; i < r.item_count; ++i) {
        const ast_dataitem_t& item = r.items[i];
        ast_dataitem_get_summary(text, text_size, item);
        ast_dataitem_get_detail_html(text, text_size, item);
        check_terminated(text, text_size);
        // The subfield id is the item id times 1000 plus n, so item 62380 with n = 5 asks for
        // 62380005. Plain items and numbers without a subfield are asked as well, zero included.
        for (uint32_t n = 0; n <= 36; ++n) {
            ast_subfield_get_summary(text, text_size, item, item.id * 1000 + n);
            ast_subfield_get_detail_html(text, text_size, item, item.id * 1000 + n);
        }
    }
    volatile int sink = 0;
    switch (r.category) {
    case 62:
        cat062_record(r);
        break;
    case 63:
        sink = sink + ast_datarecord_063_disassemble(r).valid + ast_datarecord_get_sacsic(r).sac;
        break;
    default:
        sink =
            sink + ast_datarecord_065_disassemble(r).valid + ast_datarecord_get_timeofday(r).hour;
        break;
    }
}

// The compound decoders look at the valid flag only: the whole input as each of them.
void whole_input(const uint8_t* data, size_t size, char* text, size_t text_size)
{
    static auto aircraft = std::make_unique<ast_dataitem_062_380_t>();
    static auto plan = std::make_unique<ast_dataitem_062_390_t>();
    static auto accuracy = std::make_unique<ast_dataitem_062_500_t>();
    // The id steers the subfield writers, while each decoder below is run under all eight ids.
    for (uint32_t id : {62110u, 62290u, 62295u, 62340u, 62380u, 62390u, 62500u, 62510u}) {
        const ast_dataitem_t item{data, size, id, 1};
        for (uint32_t n = 1; n <= 31; ++n) {
            ast_subfield_get_summary(text, text_size, item, id * 1000 + n);
            ast_subfield_get_detail_html(text, text_size, item, id * 1000 + n);
        }
        ast_dataitem_062_380_decode(aircraft.get(), item);
        ast_dataitem_062_390_decode(plan.get(), item);
        ast_dataitem_062_500_decode(accuracy.get(), item);
        if (aircraft->mb.count > 8 || plan->tod.count > 14)
            fail();
        volatile int sink = 0;
        sink = sink + ast_dataitem_062_110_decode(item).present +
               ast_dataitem_062_290_decode(item).present +
               ast_dataitem_062_295_decode(item).present +
               ast_dataitem_062_340_decode(item).present;
        // Left uninitialised, so the decoder itself has to set `present` before it is read below.
        ast_dataitem_062_510_t pairs;
        ast_dataitem_062_510_decode(&pairs, item);
        // A present item is used up completely by 1 to 16 entries of three octets: 12 octets must
        // give a count of 4, and 13 octets cannot be present.
        if (pairs.present &&
            (pairs.count < 1 || pairs.count > 16 || static_cast<size_t>(pairs.count) * 3 != size))
            fail();
        ast_dataitem_062_510_get_summary(text, text_size, item);
        ast_dataitem_062_510_get_detail_html(text, text_size, item);
    }
    // The measured length stays within the input and on an entry border: for 7 octets 0, 3 and 6
    // pass, 9 does not.
    const uint64_t chain = ast_dataitem_062_510_get_size(data, size);
    if (chain > size || chain % 3 != 0)
        fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int category = kCategories[(data[0] >> 5) % 3];
    // The low five bits give sizes 1, 4, 7 up to 94, so there is room for the terminator even in
    // the smallest text.
    const size_t text_size = 1 + (data[0] & 0x1F) * 3;
    std::vector<char> text(text_size);
    ++data;
    --size;
    // Items hold pointers to their octets, so the block has to outlive the loop over the records.
    const std::vector<uint8_t> block = one_block(category, data, size);
    static auto decoded = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    for (uint64_t r = 0; r < decoded->record_count; ++r)
        record_path(decoded->records[r], text.data(), text.size());
    // A copy of exactly `size` octets so that a read past the item shows.
    const std::vector<uint8_t> alone(data, data + size);
    // After a one-octet input the copy is empty, and its data() may be null with a size of 0.
    whole_input(alone.data(), alone.size(), text.data(), text.size());
    return 0;
}
