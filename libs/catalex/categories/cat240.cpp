// CAT240 radar video: one record is one radial of the radar picture. The header
// (I240/040 or I240/041) gives the azimuth sector the antenna swept and where along the
// beam the first cell lies (a cell index times the cell's duration: the echo's round
// trip time); I240/048 says how many bits each cell's amplitude takes; I240/049 says how
// many octets and cells of the block are valid; the block (I240/050, 051 or 052, by
// volume) carries the packed cells, most significant bits first.
//
// First the tables (titles, resolutions, registry rows), then one small function per item
// operation, then the record level: getters, disassembly and the unpacking of a radial.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <cstdarg>

using namespace catalex::items;
using namespace catalex::module;

// Decodes the items of a CAT240 record, writes them as text or HTML, and unpacks the cells of one
// radial into an array of the caller. The header and resolution decoders also leave their results
// in a per-thread state, since a block item alone does not tell its cell size or range. The
// block's summary and detail read that state, so the header and I240/048 of the same radial must
// be decoded before them on the same thread. Unpacking works differently: it takes its values from
// a filled ast_cat240_t and uses the thread state just to limit log lines.
AST_DECODE_ADAPTER(240, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(240, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(240, 010, data_source_identifier)
AST_DECODE_ADAPTER(240, 020, ast_dataitem_240_020_t, ast_dataitem_240_020_decode)
AST_DECODE_ADAPTER(240, 030, ast_dataitem_240_030_t, ast_dataitem_240_030_decode)
AST_DECODE_ADAPTER(240, 040, ast_dataitem_video_header_t, ast_dataitem_240_040_decode)
AST_DECODE_ADAPTER(240, 041, ast_dataitem_video_header_t, ast_dataitem_240_041_decode)
AST_DECODE_ADAPTER(240, 048, ast_dataitem_240_048_t, ast_dataitem_240_048_decode)
AST_DECODE_ADAPTER(240, 049, ast_dataitem_240_049_t, ast_dataitem_240_049_decode)
AST_DECODE_ADAPTER(240, 050, ast_dataitem_video_block_t, ast_dataitem_240_050_decode)
AST_DECODE_ADAPTER(240, 051, ast_dataitem_video_block_t, ast_dataitem_240_051_decode)
AST_DECODE_ADAPTER(240, 052, ast_dataitem_video_block_t, ast_dataitem_240_052_decode)
AST_COMMON_ADAPTERS(240, 140, time_of_day)
AST_DECODE_ADAPTER(240, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(240, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// Category times 1000 plus item number, so I240/048 is 240048. Each item's decoder compares
// against its id before it reads the data.
constexpr uint32_t kId000 = 240000, kId010 = 240010, kId020 = 240020, kId030 = 240030,
                   kId040 = 240040, kId041 = 240041, kId048 = 240048, kId049 = 240049,
                   kId050 = 240050, kId051 = 240051, kId052 = 240052, kId140 = 240140;

constexpr Title kTitles[] = {
    {kId010, "Data Source Identifier"},
    {kId000, "Message Type"},
    {kId020, "Video Record Header"},
    {kId030, "Video Summary"},
    {kId040, "Video Header Nano"},
    {kId041, "Video Header Femto"},
    {kId048, "Video Cells Resolution & Data Compression Indicator"},
    {kId049, "Video Octets & Video Cells Counters"},
    {kId050, "Video Block Low Data Volume"},
    {kId051, "Video Block Medium Data Volume"},
    {kId052, "Video Block High Data Volume"},
    {kId140, "Time of Day"},
    {240998, "Reserved Expansion Field"},
    {240999, "Special Purpose Field"},
};

// RES code -> the resolution's name in the I240/048 detail (index 0: any other code).
constexpr const char* kResolutionTexts[] = {
    "UNDEFINED",     "MONOBIT (1-BIT)",     "LOW (2-BITS)",         "MEDIUM (4-BITS)",
    "HIGH (8-BITS)", "VERY_HIGH (16-BITS)", "ULTRA_HIGH (32-BITS)",
};

// A raw azimuth has 16 bits for the full circle: 16384 is 90 degrees, and the largest value,
// 65535, stays just below 360.
constexpr double kAzimuthLsb = 360.0 / 65536.0;       // degrees
// A cell of 100 ns is 1e-7 * 149896229, about 14.99 m deep.
constexpr double kHalfLightSpeed = 299792458.0 * 0.5; // m/s: a cell's duration is a round trip
// The largest block that is accepted in I240/052 is therefore 254 * 256 = 65024 octets; pick_block
// compares with this product.
constexpr uint32_t kMaxRep052 = 254;
// Sets the size of the array in VideoCells, which lives on the stack of block_detail: raising it
// raises the stack use of that call.
constexpr uint32_t kMaxTableCells = 1024;

// ---- the per-thread state: what the header and resolution items hand on ----

// Causes of the log lines that would otherwise come once per radial.
enum LogCause : uint8_t
{
    // Each cause is a bit of its own, because ThreadState collects them in one mask. A new cause
    // needs the next free power of two, and the mask has eight bits.
    kLogResolution = 1,
    kLogRep255 = 2,
    kLogNoCounters = 4,
    kLogBadCounters = 8,
    kLogUnmapped = 16,
};

// Joins what the decoders pass on with the record of what was logged. The two parts are
// independent: rearming the log leaves the video values alone.
struct ThreadState
{
    ast_cat240_thread_state_t video;
    uint8_t logged; // LogCause bits already written
};
// One copy per thread, so threads that decode different streams do not mix their headers and no
// lock is needed. It starts zeroed, and a resolution of 0 tells block_summary that the cell size
// is unknown.
thread_local ThreadState t_state{};

// Writes a line just for the first occurrence of its cause on this thread, until
// ast_cat240_log_rearm. The attribute makes the compiler check the arguments against the format,
// which is the third parameter.
__attribute__((format(printf, 3, 4))) void log_once(LogCause cause, int level, const char* format,
                                                    ...)
{
    // The cause is marked only after this test. While logging is off nothing is marked, so the
    // first occurrence after it is switched on still gets its line.
    if ((t_state.logged & cause) != 0 || !ast_log_enabled())
        return;
    t_state.logged |= cause;
    char text[512];
    va_list args;
    va_start(args, format);
    // Bounded by the buffer: a longer message is cut to 511 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Passed as an argument of "%s", so a percent sign in the finished text is not read as a
    // format again.
    ast_log(level, "%s", text);
}

// Called by decode_header after a successful decode. The later header replaces the earlier one,
// whether it came from I240/040 or I240/041.
void store_header(const ast_dataitem_video_header_t& header)
{
    t_state.video.start_range = header.start_range;
    t_state.video.cell_duration = header.cell_duration;
}

// ---- the cell table of the video block details (on the stack) ----

struct VideoCell
{
    // Because empty cells are skipped, the numbers can have gaps and differ from the place in the
    // table.
    uint32_t number; // 1-based position in the block
    double range;    // metres
    uint32_t amplitude;
};
// Only the first count entries of cells are filled. The rest stay uninitialised, so readers must
// check valid and stop at count.
struct VideoCells
{
    bool valid;
    uint32_t resolution;
    VideoCell cells[kMaxTableCells];
    uint64_t count;
};

// One octet per cell (8-bit cells only); empty cells are left out.
void video_cells_build(VideoCells& table, const uint8_t* block, uint64_t octets,
                       uint32_t resolution, uint32_t start_range, double cell_duration)
{
    // The table arrives uninitialised from block_detail, so these fields are set before the first
    // return.
    table.valid = false;
    table.resolution = resolution;
    table.count = 0;
    // Code 4 stands for 8 bits, where one octet is one cell. Other codes, including the 0 of a
    // thread that has not decoded I240/048, leave the table invalid, and the detail then shows
    // nothing.
    if (resolution != 4) {
        ast_log(AST_LOG_CRITICAL, "Unsupported video resolution %d-bits.",
                static_cast<int>(ast_video_resolution_bits(resolution)));
        return;
    }
    // Counts from 1 so that i is the cell number shown to the reader; the octet is at i - 1.
    for (uint64_t i = 1; i <= octets; ++i) {
        const uint8_t amplitude = block[i - 1];
        if (amplitude == 0)
            continue;
        // Tested before the write, so the array is never overrun. The 1025th cell that is not
        // empty ends the build with valid still false, and the whole table is withheld rather than
        // shown in part.
        if (table.count == kMaxTableCells) {
            ast_log(AST_LOG_PANIC, "Number of videocells %zu exceeds the limit %u.",
                    static_cast<size_t>(kMaxTableCells + 1), kMaxTableCells);
            return;
        }
        // Cells are counted along the beam from the header's start. With start_range 100, the
        // fifth octet has index 104; at 100 ns per cell its range is about 1558.92 m.
        const uint32_t index = start_range + static_cast<uint32_t>(i - 1);
        table.cells[table.count++] = {static_cast<uint32_t>(i),
                                      index * cell_duration * kHalfLightSpeed, amplitude};
    }
    // Set last, so that the two early returns above leave the table marked as unusable.
    table.valid = true;
}

void video_cells_detail(Html& html, const VideoCells& table)
{
    // An invalid table prints nothing, while a valid table without cells still gets the two
    // paragraphs below.
    if (!table.valid || !html.usable())
        return;
    const uint32_t bits = ast_video_resolution_bits(table.resolution);
    ast_html_paragraph(html.end(), html.room(), "%d valid (non empty) video cells.",
                       static_cast<int>(table.count));
    ast_html_paragraph(html.end(), html.room(), "Video resolution is %d-bits.",
                       static_cast<int>(bits));
    if (table.count == 0)
        return;
    // The largest amplitude that the cell size allows, 255 for 8 bits, so an amplitude of 51 is
    // shown as 20.00%. The 64-bit constant keeps the shift defined for a width of 32 too.
    const double full_scale = static_cast<double>((1ull << bits) - 1);
    html.table_begin();
    html.header("Number", "Range", "Amptitude Value", "Amptitude Relative");
    // Also ends when the output has no room left for more than a terminator, rather than
    // formatting rows that cannot be stored.
    for (uint64_t i = 0; i < table.count && html.room() > 1; ++i) {
        const VideoCell& c = table.cells[i];
        html.row(Cell<32>("%u", c.number), Cell<32>("%.2f", c.range), Cell<32>("%u", c.amplitude),
                 Cell<32>("%.2f%%", c.amplitude / full_scale * 100.0));
    }
    html.table_end();
}

// ---- video blocks: K octets per REP unit ----

struct BlockKind
{
    // The id keeps a block decoder from accepting another volume's item; the unit is the number of
    // octets that one step of REP stands for.
    uint32_t id;
    uint64_t unit;
};
// REP 3 announces 12 octets in I240/050, 192 in I240/051 and 768 in I240/052.
constexpr BlockKind k050{kId050, 4}, k051{kId051, 64}, k052{kId052, 256};

// I240/052 can announce REP 255, which no block may hold.
bool rep_refused(const BlockKind& kind, const ast_dataitem_t& item)
{
    // Reads the first octet of the item without a check, so the callers test item_is first. The
    // limit concerns I240/052 alone; the other two kinds may use REP 255.
    if (kind.id != kId052 || item.data[0] <= kMaxRep052)
        return false;
    log_once(kLogRep255, AST_LOG_CRITICAL, "I240/052 REP %u exceeds the maximum %u.",
             static_cast<unsigned>(item.data[0]), kMaxRep052);
    return true;
}

ast_dataitem_video_block_t decode_block(const BlockKind& kind, const ast_dataitem_t& item)
{
    ast_dataitem_video_block_t value{};
    if (!item_is(item, kind.id))
        return value;
    // Stored before the checks that can fail. A block that is refused or cut short thus has octets
    // set but present 0, which lets pick_block tell it from a block that was not sent.
    value.octets = item.data[0] * kind.unit;
    if (rep_refused(kind, item))
        return value;
    // The item must be longer than its video by at least the REP octet: REP 2 in I240/050 means 8
    // octets and needs a length of 9 or more.
    if (value.octets < item.length) {
        value.present = 1;
        // Points into the item's own octets, just after REP. Nothing is copied, so the buffer
        // behind the item must outlive the use of this structure.
        value.data = item.data + 1;
    }
    return value;
}

// The block the text writers may show: its octet count, 0 and false when none.
bool block_for_text(const BlockKind& kind, const ast_dataitem_t& item, uint64_t* octets)
{
    if (!item_is(item, kind.id) || rep_refused(kind, item))
        return false;
    *octets = item.data[0] * kind.unit;
    // The same length rule as in decode_block. The count may already be set when this is false, so
    // callers go by the result.
    return item.length > *octets;
}

void block_summary(const BlockKind& kind, char* text, size_t size, const ast_dataitem_t& item)
{
    uint64_t octets = 0;
    if (!text_reset(text, size) || !block_for_text(kind, item, &octets))
        return;
    // Comes from the I240/048 last decoded on this thread, as the block does not carry its cell
    // size.
    const uint32_t resolution = t_state.video.resolution;
    // Without a known cell size just the octets can be given.
    if (resolution == 0) {
        text_format(text, size, "OCTET:%zu", static_cast<size_t>(octets));
        return;
    }
    // Code n means cells of 2^(n-1) bits, so dividing the bits by the cell size is a shift by n -
    // 1. For 64 octets, 512 bits, code 4 gives 512 >> 3 = 64 cells and code 1 gives 512. Codes
    // above 6 count as one bit, as in ast_video_resolution_bits. The padding is included, since
    // the counters of I240/049 are not consulted.
    const uint32_t shift = resolution <= 6 ? resolution - 1 : 0;
    text_format(text, size, "OCTET:%zu, CELL:%zu", static_cast<size_t>(octets),
                static_cast<size_t>((octets * 8) >> shift));
}

void block_detail(const BlockKind& kind, char* text, size_t size, const ast_dataitem_t& item)
{
    Html html(text, size);
    uint64_t octets = 0;
    if (!block_for_text(kind, item, &octets))
        return;
    VideoCells table;
    // Skips the REP octet. The range of the cells rests on the thread's last header, so a block
    // shown without its own header decoded first would get the distances of another radial.
    video_cells_build(table, item.data + 1, octets, t_state.video.resolution,
                      t_state.video.start_range, t_state.video.cell_duration);
    video_cells_detail(html, table);
}

// ---- video headers ----

ast_dataitem_video_header_t decode_header(const ast_dataitem_t& item, uint32_t id, double lsb)
{
    ast_dataitem_video_header_t value;
    // Fills in the azimuth LSBs, so that a header that fails the check below still carries them
    // along with present 0.
    ast_dataitem_video_header_init(&value);
    // The 12 octets are two azimuths of 2 octets, then start range and cell duration of 4 octets
    // each, all most significant octet first.
    if (!fixed_item_is(item, id, 12))
        return value;
    const uint8_t* o = item.data;
    // The octets 0x40 0x00 give 16384, which the next step turns into 90 degrees.
    value.start_azimuth_raw = static_cast<uint32_t>(o[0] << 8 | o[1]);
    value.start_azimuth = value.start_azimuth_raw * kAzimuthLsb;
    value.end_azimuth_raw = static_cast<uint32_t>(o[2] << 8 | o[3]);
    value.end_azimuth = value.end_azimuth_raw * kAzimuthLsb;
    catalex::bits::read_uint_be(&value.start_range, o + 4, 4);
    catalex::bits::read_uint_be(&value.cell_duration_raw, o + 8, 4);
    value.cell_duration_lsb = lsb;
    // The two header items differ in this factor: a raw value of 100 in nanoseconds and one of
    // 100000000 in femtoseconds both mean 1e-7 s.
    value.cell_duration = value.cell_duration_raw * lsb;
    value.present = 1;
    // Decoding a header has this side effect on the thread, whoever asks for it; a failed decode
    // returns earlier and keeps the previous values.
    store_header(value);
    return value;
}

constexpr double kNanoLsb = 1e-9, kFemtoLsb = 1e-15;

// A start cell of 200 with cells of 100 ns lies at 200 * 1e-7 * 149896229, about 2997.92 m.
double start_range_metres(const ast_dataitem_video_header_t& h)
{
    return h.start_range * h.cell_duration * kHalfLightSpeed;
}

void header_summary(char* text, size_t size, const ast_dataitem_t& item, uint32_t id, double lsb)
{
    if (!text_reset(text, size))
        return;
    // Decoding here also stores the header for the thread, so writing the summaries in record
    // order is enough to prepare those of the block. Raw azimuths 16384 and 16475 with the start
    // above give "AZ:90.00-90.50 RG:2997.92".
    const ast_dataitem_video_header_t h = decode_header(item, id, lsb);
    if (h.present)
        text_format(text, size, "AZ:%.2f-%.2f RG:%.2f", h.start_azimuth, h.end_azimuth,
                    start_range_metres(h));
}

// Shows the raw number and the converted value of each field side by side. The label is passed in
// because the raw duration has a different unit in the two header items.
void header_detail(char* text, size_t size, const ast_dataitem_t& item, uint32_t id, double lsb,
                   const char* duration_label)
{
    Html html(text, size);
    const ast_dataitem_video_header_t h = decode_header(item, id, lsb);
    if (!h.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    html.row("Octet[1-2]", "START_AZIMUTH LSB=360/2^16 DEG", Cell<32>("%u", h.start_azimuth_raw));
    html.row("Octet[1-2]", "START_AZIMUTH LSB=DEG", Cell<32>("%6.2f", h.start_azimuth));
    html.row("Octet[3-4]", "END_AZIMUTH LSB=360/2^16 DEG", Cell<32>("%u", h.end_azimuth_raw));
    html.row("Octet[3-4]", "END_AZIMUTH LSB=DEG", Cell<32>("%6.2f", h.end_azimuth));
    html.row("Octet[5-8]", "START_RANGE", Cell<32>("%u", h.start_range));
    html.row("Octet[5-8]", "START_RANGE LSB=M", Cell<32>("%.2f", start_range_metres(h)));
    html.row("Octet[9-12]", duration_label, Cell<32>("%u", h.cell_duration_raw));
    // Fifteen decimals, so that a single femtosecond, the smaller of the two units, is still
    // visible.
    html.row("Octet[9-12]", "CELL_DURATION LSB=SEC", Cell<32>("%.15f", h.cell_duration));
    html.table_end();
}

// ---- registry rows ----

constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_240_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_240_000_encode_ex, ast_dataitem_240_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_240_010_encode_ex,
     ast_dataitem_240_010_decode_ex},
    {20, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_240_020_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_240_020_decode_ex},
    {30, ast_dataitem_get_size_rep_1_byte, ast_dataitem_240_030_get_summary,
     ast_dataitem_240_030_get_detail_html, nullptr, ast_dataitem_240_030_decode_ex},
    {40, ast_dataitem_get_size_fixed_12_byte, ast_dataitem_240_040_get_summary,
     ast_dataitem_240_040_get_detail_html, nullptr, ast_dataitem_240_040_decode_ex},
    {41, ast_dataitem_get_size_fixed_12_byte, ast_dataitem_240_041_get_summary,
     ast_dataitem_240_041_get_detail_html, nullptr, ast_dataitem_240_041_decode_ex},
    {48, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_240_048_get_summary,
     ast_dataitem_240_048_get_detail_html, nullptr, ast_dataitem_240_048_decode_ex},
    {49, ast_dataitem_get_size_fixed_5_byte, ast_dataitem_240_049_get_summary,
     ast_dataitem_240_049_get_detail_html, nullptr, ast_dataitem_240_049_decode_ex},
    {50, ast_dataitem_get_size_rep_4_byte, ast_dataitem_240_050_get_summary,
     ast_dataitem_240_050_get_detail_html, nullptr, ast_dataitem_240_050_decode_ex},
    {51, ast_dataitem_get_size_rep_64_byte, ast_dataitem_240_051_get_summary,
     ast_dataitem_240_051_get_detail_html, nullptr, ast_dataitem_240_051_decode_ex},
    {52, ast_dataitem_get_size_rep_256_byte, ast_dataitem_240_052_get_summary,
     ast_dataitem_240_052_get_detail_html, nullptr, ast_dataitem_240_052_decode_ex},
    {140, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_240_140_encode_ex,
     ast_dataitem_240_140_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_240_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_240_SPF_decode_ex},
};

// Built by a constant expression that names the members it sets; the remaining getters stay zero.
constexpr ast_datarecord_getters_t kGetters = [] {
    ast_datarecord_getters_t g{};
    g.sacsic = ast_datarecord_240_get_sacsic;
    g.timeofday = ast_datarecord_240_get_timeofday;
    g.msgtype = ast_datarecord_240_get_msgtype;
    return g;
}();

} // namespace

AST_CATEGORY_OPS_WITH_GETTERS(240, 240, ast_dataitem_240_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_240_get_name(uint32_t id)
{
    const char* title = title_of(kTitles, id);
    // title_of signals an unknown id with null; the fallback keeps null from reaching the caller.
    return title != nullptr ? title : "Unknown CAT240 Dataitem";
}

// Codes 1 to 6 give 1, 2, 4, 8, 16 and 32 bits. Other codes give 1, so the result is never 0 and
// can be used as a divisor.
uint32_t ast_video_resolution_bits(uint32_t code)
{
    return code >= 2 && code <= 6 ? 1u << (code - 1) : 1u;
}

ast_cat240_thread_state_t ast_cat240_thread_state(void)
{
    // A copy, so the caller cannot change the state. It holds what this thread decoded last, and
    // the values stay until another header or resolution item replaces them.
    return t_state.video;
}

void ast_cat240_log_rearm(void)
{
    // Clears the marks of the calling thread only; other threads must call it themselves.
    t_state.logged = 0;
}

// ======================= I240/000 Message Type =======================
// 1: a video summary message (text only), 2: a video message (one radial).

void ast_dataitem_240_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    if (!v.present)
        return;
    text_format(text, size, "%s",
                v.message_type == 1   ? "MSG_TYPE:VIDEO_SUMMARY"
                : v.message_type == 2 ? "MSG_TYPE:VIDEO_MESSAGE"
                                      : "MSG_TYPE:UNDEFINED");
}

// ======================= I240/020 Video Record Header =======================
// A message counter the radar steps for each video record.

void ast_dataitem_240_020_init(ast_dataitem_240_020_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_240_020_t{};
}

ast_dataitem_240_020_t ast_dataitem_240_020_decode(ast_dataitem_t item)
{
    ast_dataitem_240_020_t value{};
    if (!fixed_item_is(item, kId020, 4))
        return value;
    catalex::bits::read_uint_be(&value.msg_index, item.data, 4);
    // Present tells a counter that stands at 0 from an item that was not decoded.
    value.present = 1;
    return value;
}

void ast_dataitem_240_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_240_020_t v = ast_dataitem_240_020_decode(item);
    if (v.present)
        text_format(text, size, "MSG_INDEX:%u", v.msg_index);
}

// ======================= I240/030 Video Summary =======================
// Free text from the radar, REP characters long.

void ast_dataitem_240_030_init(ast_dataitem_240_030_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_240_030_t{};
}

ast_dataitem_240_030_t ast_dataitem_240_030_decode(ast_dataitem_t item)
{
    ast_dataitem_240_030_t value{};
    // At least one character must follow the REP octet, so an item that consists of REP alone is
    // not reported as present.
    if (!item_is(item, kId030) || item.length < 2)
        return value;
    // REP announces the characters, but an item handed in directly may hold fewer:
    // copy only what is there.
    const uint64_t count = std::min<uint64_t>(item.data[0], item.length - 1);
    // The count cannot exceed 255, as REP is a single octet. The structure was zeroed above, so
    // the part of the text that is not copied holds zeros.
    std::memcpy(value.text, item.data + 1, count);
    value.length = static_cast<uint32_t>(count);
    value.present = 1;
    return value;
}

void ast_dataitem_240_030_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_240_030_t v = ast_dataitem_240_030_decode(item);
    if (!v.present)
        return;
    // A text of up to 16 characters is shown whole. One of 40 is cut to its first 15, followed by
    // "...[40]" with the full length.
    if (v.length <= 16)
        text_format(text, size, "SUM:%s", v.text);
    else
        text_format(text, size, "SUM:%.15s...[%u]", v.text, v.length);
}

void ast_dataitem_240_030_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_240_030_t v = ast_dataitem_240_030_decode(item);
    if (!v.present || !html.usable())
        return;
    // The radar's text goes into HTML: escaped, so that it shows and never acts.
    char escaped[sizeof v.text * 5];
    ast_html_escape(escaped, sizeof escaped, v.text);
    ast_html_paragraph(html.end(), html.room(), "Video summary: <b>\"%s\"</b>", escaped);
}

// ======================= I240/040, I240/041 Video Header =======================

void ast_dataitem_video_header_init(ast_dataitem_video_header_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_video_header_t{};
        // Constants of the format rather than received data, so they are set even in an empty
        // header.
        value->start_azimuth_lsb = kAzimuthLsb;
        value->end_azimuth_lsb = kAzimuthLsb;
    }
}

ast_dataitem_video_header_t ast_dataitem_240_040_decode(ast_dataitem_t item)
{
    // Both header items share one layout, so the id and the unit of the duration are all that the
    // two decoders choose.
    return decode_header(item, kId040, kNanoLsb);
}

ast_dataitem_video_header_t ast_dataitem_240_041_decode(ast_dataitem_t item)
{
    return decode_header(item, kId041, kFemtoLsb);
}

void ast_dataitem_240_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    header_summary(text, size, item, kId040, kNanoLsb);
}

void ast_dataitem_240_041_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    header_summary(text, size, item, kId041, kFemtoLsb);
}

void ast_dataitem_240_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    header_detail(text, size, item, kId040, kNanoLsb, "CELL_DURATION LSB=10^-9SEC");
}

void ast_dataitem_240_041_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    header_detail(text, size, item, kId041, kFemtoLsb, "CELL_DURATION LSB=10^-15SEC");
}

// ======================= I240/048 Video Cells Resolution =======================
// Bit 8 of octet 1 flags compressed video; octet 2 is the resolution code RES.

void ast_dataitem_240_048_init(ast_dataitem_240_048_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_240_048_t{};
}

ast_dataitem_240_048_t ast_dataitem_240_048_decode(ast_dataitem_t item)
{
    ast_dataitem_240_048_t value{};
    if (!fixed_item_is(item, kId048, 2))
        return value;
    const uint32_t resolution = item.data[1];
    // A code outside the range is logged but still decoded. The item stays readable as text, and
    // refusal() rejects it when the radial is to be unpacked.
    if (resolution < 1 || resolution > 6)
        log_once(kLogResolution, AST_LOG_WARNING,
                 "I240/048 video cells resolution %d is not a standard value [1-6].",
                 static_cast<int>(resolution));
    // Stored whatever the code is, so the code that reads it must cope with 0 and with values
    // above 6.
    t_state.video.resolution = resolution;
    value.present = 1;
    // The shift leaves just the top bit of the first octet; the seven spare bits are dropped.
    value.compression = item.data[0] >> 7;
    value.resolution = resolution;
    return value;
}

void ast_dataitem_240_048_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_240_048_t v = ast_dataitem_240_048_decode(item);
    // The octets 0x80 0x04 give "RES:8-BITS DCI".
    if (v.present)
        text_format(text, size, "RES:%u-BITS%s", ast_video_resolution_bits(v.resolution),
                    v.compression ? " DCI" : "");
}

void ast_dataitem_240_048_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_240_048_t v = ast_dataitem_240_048_decode(item);
    if (!v.present)
        return;
    // Code 0 reaches the undefined entry by itself; codes above 6 are sent there to stay inside
    // the table.
    const uint32_t index = v.resolution <= 6 ? v.resolution : 0;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "DATA_COMPRESSION_INDICATOR",
             v.compression ? "COMPRESSION" : "NO_COMPRESSION");
    html.row("Bit[1-7]", "SPARE", "--");
    html.row("Bit[8-15]", "VIDEO_CELLS_RESOLUTION", Cell<32>("%s", kResolutionTexts[index]));
    html.table_end();
}

// ======================= I240/049 Video Octets & Video Cells Counters =======================
// How much of the block is video: the block is padded to whole REP units.

void ast_dataitem_240_049_init(ast_dataitem_240_049_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_240_049_t{};
}

ast_dataitem_240_049_t ast_dataitem_240_049_decode(ast_dataitem_t item)
{
    ast_dataitem_240_049_t value{};
    if (!fixed_item_is(item, kId049, 5))
        return value;
    // Two octets of octet count, then three of cell count. The octets 00 40 00 02 00 mean 64 valid
    // octets and 512 valid cells, which fits cells of one bit.
    value.nb_vb = static_cast<uint32_t>(item.data[0] << 8 | item.data[1]);
    catalex::bits::read_uint_be(&value.nb_cells, item.data + 2, 3);
    value.present = 1;
    return value;
}

void ast_dataitem_240_049_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_240_049_t v = ast_dataitem_240_049_decode(item);
    if (v.present)
        text_format(text, size, "OCTET:%u CELL:%u", v.nb_vb, v.nb_cells);
}

void ast_dataitem_240_049_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_240_049_t v = ast_dataitem_240_049_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    html.row("Octet[1-2]", "NUMBER_VALID_OCTETS", Cell<16>("%u", v.nb_vb));
    html.row("Octet[3-5]", "NUMBER_VALID_CELLS", Cell<16>("%u", v.nb_cells));
    html.table_end();
}

// ======================= I240/050, 051, 052 Video Blocks =======================

#define AST_240_BLOCK(iii, kind)                                                                   \
    void ast_dataitem_240_##iii##_init(ast_dataitem_video_block_t* value)                          \
    {                                                                                              \
        if (value != nullptr)                                                                      \
            *value = ast_dataitem_video_block_t{};                                                 \
    }                                                                                              \
    ast_dataitem_video_block_t ast_dataitem_240_##iii##_decode(ast_dataitem_t item)                \
    {                                                                                              \
        return decode_block(kind, item);                                                           \
    }                                                                                              \
    void ast_dataitem_240_##iii##_get_summary(char* text, size_t size, ast_dataitem_t item)        \
    {                                                                                              \
        block_summary(kind, text, size, item);                                                     \
    }                                                                                              \
    void ast_dataitem_240_##iii##_get_detail_html(char* text, size_t size, ast_dataitem_t item)    \
    {                                                                                              \
        block_detail(kind, text, size, item);                                                      \
    }
// Each line defines the four exported functions of one block item. They differ only in the
// BlockKind, so a change of behaviour belongs in the shared block functions above.
AST_240_BLOCK(050, k050)
AST_240_BLOCK(051, k051)
AST_240_BLOCK(052, k052)
#undef AST_240_BLOCK

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_240_get_sacsic(ast_datarecord_t record)
{
    return sacsic_of(record, kId010);
}

ast_timeofday_t ast_datarecord_240_get_timeofday(ast_datarecord_t record)
{
    return timeofday_of(record, kId140);
}

ast_msgtype_value_t ast_datarecord_240_get_msgtype(ast_datarecord_t record)
{
    const auto v =
        first_value<ast_dataitem_message_type_t, ast_dataitem_message_type_decode>(record, kId000);
    // Summary and video messages both count as video; a missing item or another type gives an
    // invalid, unknown value.
    if (v.present && (v.message_type == 1 || v.message_type == 2))
        return {1, AST_MSGTYPE_VIDEO};
    return {0, AST_MSGTYPE_UNKNOWN};
}

} // extern "C"

// ======================= record level =======================

namespace {

using Row = MemberRow<ast_cat240_t>;
// Ties a member of the structure to its decoder at compile time, so a row in the table below needs
// just the number and these two names.
template <auto Member, auto Decode>
constexpr Filler<ast_cat240_t> member = fill<ast_cat240_t, Member, Decode>;

// The two header items and the three block items have members of their own, so refusal() and
// pick_block() can notice a record that carries more than one.
constexpr Row kMembers[] = {
    {0, member<&ast_cat240_t::i240_000, ast_dataitem_message_type_decode>},
    {10, member<&ast_cat240_t::i240_010, ast_dataitem_data_source_identifier_decode>},
    {20, member<&ast_cat240_t::i240_020, ast_dataitem_240_020_decode>},
    {30, member<&ast_cat240_t::i240_030, ast_dataitem_240_030_decode>},
    {40, member<&ast_cat240_t::i240_040, ast_dataitem_240_040_decode>},
    {41, member<&ast_cat240_t::i240_041, ast_dataitem_240_041_decode>},
    {48, member<&ast_cat240_t::i240_048, ast_dataitem_240_048_decode>},
    {49, member<&ast_cat240_t::i240_049, ast_dataitem_240_049_decode>},
    {50, member<&ast_cat240_t::i240_050, ast_dataitem_240_050_decode>},
    {51, member<&ast_cat240_t::i240_051, ast_dataitem_240_051_decode>},
    {52, member<&ast_cat240_t::i240_052, ast_dataitem_240_052_decode>},
    {140, member<&ast_cat240_t::i240_140, ast_dataitem_time_of_day_decode>},
};
constexpr auto kFillers = fillers(kMembers);

// The first unmapped item of a thread is logged, not one per radial.
void log_unmapped_240(uint32_t id)
{
    // Same order of tests as in log_once, which is not used because log_unmapped_warning words the
    // line itself.
    if ((t_state.logged & kLogUnmapped) != 0 || !ast_log_enabled())
        return;
    t_state.logged |= kLogUnmapped;
    log_unmapped_warning(id);
}

// The one video block a radial may carry, or why there is none.
uint32_t pick_block(const ast_cat240_t& c, const ast_dataitem_video_block_t** block)
{
    const ast_dataitem_video_block_t* blocks[] = {&c.i240_050, &c.i240_051, &c.i240_052};
    int found = 0;
    for (const ast_dataitem_video_block_t* b : blocks) {
        // A block with octets but without present was sent and failed its checks. It counts as
        // found, so that the caller learns the reason instead of being told that there was no
        // block.
        if (b->present || b->octets != 0) {
            // On the first hit the result is stored; later hits just raise the count.
            if (found++ == 0)
                *block = b;
        }
    }
    if (found == 0)
        return AST_VIDEO_NO_BLOCK;
    if (found > 1)
        return AST_VIDEO_SEVERAL_BLOCKS;
    // For I240/052, REP 255 gives 65280 octets, above 65024, and is reported as such. Other blocks
    // without present announced more octets than the item holds.
    if (!(*block)->present)
        return *block == &c.i240_052 && (*block)->octets > kMaxRep052 * 256ull
                   ? AST_VIDEO_BLOCK_REP_255
                   : AST_VIDEO_BLOCK_SHORT;
    return AST_VIDEO_OK;
}

// Why the structure holds no radial that can be unpacked; 0 when it does.
uint32_t refusal(const ast_cat240_t& c)
{
    // The order of the tests decides which reason is reported when several apply. A summary
    // message, for example, is named as one before its absent header is looked at.
    if (!c.valid)
        return AST_VIDEO_NOT_VALID;
    if (c.i240_000.present && c.i240_000.message_type == 1)
        return AST_VIDEO_SUMMARY;
    if (!c.i240_000.present || c.i240_000.message_type != 2)
        return AST_VIDEO_NO_MESSAGE_TYPE;
    if (c.i240_040.present && c.i240_041.present)
        return AST_VIDEO_BOTH_HEADERS;
    if (!c.i240_040.present && !c.i240_041.present)
        return AST_VIDEO_NO_HEADER;
    if (!c.i240_048.present)
        return AST_VIDEO_NO_RESOLUTION;
    if (c.i240_048.compression)
        return AST_VIDEO_COMPRESSED;
    if (c.i240_048.resolution < 1 || c.i240_048.resolution > 6)
        return AST_VIDEO_BAD_RESOLUTION;
    // Codes 5 and 6 are defined but their 16 and 32-bit cells are not unpacked. What passes is 1
    // to 4, cells of 1, 2, 4 or 8 bits, which is what the vector getter relies on.
    if (c.i240_048.resolution >= 5)
        return AST_VIDEO_UNSUPPORTED_RESOLUTION;
    return AST_VIDEO_OK;
}

// Writes `count` cells of B bits from the octets, most significant bits first.
template <unsigned B>
void unpack(const uint8_t* octets, uint64_t count, int32_t* out)
{
    // B must divide 8, so that no cell crosses from one octet into the next. The out array must
    // have room for count values.
    constexpr unsigned kPerOctet = 8 / B;
    constexpr unsigned kMask = (1u << B) - 1;
    const uint64_t whole = count / kPerOctet;
    for (uint64_t i = 0; i < whole; ++i) {
        const unsigned octet = octets[i];
        // k = 1 takes the highest bits. With B = 2 the octet 0xB4 (10 11 01 00) gives 2, 3, 1, 0.
        for (unsigned k = 1; k <= kPerOctet; ++k)
            out[i * kPerOctet + k - 1] = static_cast<int32_t>((octet >> (8 - k * B)) & kMask);
    }
    // The cells of a last octet that is only partly used. With B = 1 and count 10, one whole octet
    // is done and j = 8 and 9 take the two top bits of the next. When count fills whole octets the
    // loop does not run, so nothing behind the data is read.
    for (uint64_t j = whole * kPerOctet, k = 1; j < count; ++j, ++k)
        out[j] = static_cast<int32_t>((octets[whole] >> (8 - k * B)) & kMask);
}

} // namespace

extern "C" {

ast_cat240_t ast_datarecord_240_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat240_t>(record, 240, kFillers, log_unmapped_240);
}

ast_cat240_t* ast_datarecord_240_disassemble_into(const ast_datarecord_t* record, ast_cat240_t* out)
{
    return catalex::flat::refill_at(record, out, 240, kFillers, log_unmapped_240);
}

// Checks a filled structure, works out the geometry and the number of cells, then unpacks them
// into values. On failure valid stays 0 and status gives the reason. The block data is a pointer
// into the record's octets, so those must still exist when this is called.
ast_video_vector_t ast_datarecord_240_get_vector(const ast_cat240_t* cat240, int32_t* values,
                                                 uint64_t count)
{
    ast_video_vector_t v{};
    v.status = AST_VIDEO_NOT_VALID;
    if (cat240 == nullptr)
        return v;
    const ast_cat240_t& c = *cat240;
    v.status = refusal(c);
    const ast_dataitem_video_block_t* block = nullptr;
    // The block is looked for only when the rest is in order; after AST_VIDEO_OK the pointer is
    // set and the block is present.
    if (v.status == AST_VIDEO_OK)
        v.status = pick_block(c, &block);
    if (v.status != AST_VIDEO_OK)
        return v;

    // refusal() has made sure that exactly one of the two headers is present.
    const ast_dataitem_video_header_t& h = c.i240_040.present ? c.i240_040 : c.i240_041;
    v.start_azimuth = h.start_azimuth;
    v.end_azimuth = h.end_azimuth;
    v.cell_duration = h.cell_duration;
    v.start_cell = h.start_range;
    v.cell_range = h.cell_duration * kHalfLightSpeed;
    v.start_range_m = v.start_cell * v.cell_range;
    // A missing counter is given as 0 and cannot be told here from a counter that stands at 0.
    v.msg_index = c.i240_020.present ? c.i240_020.msg_index : 0;
    if (c.i240_140.present) {
        v.tod_valid = 1;
        v.hour = static_cast<int32_t>(c.i240_140.hour);
        v.minute = static_cast<int32_t>(c.i240_140.minute);
        v.second = static_cast<int32_t>(c.i240_140.second);
        v.millisecond = static_cast<int32_t>(c.i240_140.millisecond);
    }
    v.resolution = c.i240_048.resolution;

    const uint32_t bits = ast_video_resolution_bits(v.resolution);
    // The width is 1, 2, 4 or 8 at this point, so the division is exact: 4-bit cells come two to
    // an octet.
    const uint64_t per_octet = 8 / bits;
    v.value_mask = (1u << bits) - 1;
    const uint64_t octets = block->octets;
    // Starts with the whole block, padding included; the counters below can lower it.
    v.cell_count = octets * per_octet;
    // The counters say how much of the padded block is video; counters that claim more
    // than the block holds are not believed.
    if (!c.i240_049.present) {
        log_once(kLogNoCounters, AST_LOG_CRITICAL,
                 "I240/049 is missing, the extent of the video block is derived from its size.");
    } else if (octets < c.i240_049.nb_vb ||
               uint64_t{c.i240_049.nb_vb} * per_octet < c.i240_049.nb_cells) {
        // Both counters must hold: the octets may not exceed the block, and the cells must fit in
        // those octets. With 4-bit cells, 100 octets allow 200 cells, so a count of 201 is
        // ignored. The product is formed in 64 bits and cannot overflow.
        log_once(kLogBadCounters, AST_LOG_WARNING,
                 "I240/049 counters VB %u CELLS %u are inconsistent with the video block size "
                 "%zu.",
                 c.i240_049.nb_vb, c.i240_049.nb_cells, static_cast<size_t>(octets));
    } else {
        // The two tests above bound this count by what the block holds, so unpack never reads past
        // its data.
        v.cell_count = c.i240_049.nb_cells;
    }
    // The count and the geometry are already set here. A caller can pass null to learn the needed
    // size from cell_count, then call again with an array that is large enough.
    if (values == nullptr || count < v.cell_count) {
        v.status = AST_VIDEO_ARRAY_TOO_SMALL;
        return v;
    }
    // Turns the width known at run time into the template argument, so that the shifts and masks
    // are constants inside the loops. The default is the 8-bit case, the last one that refusal()
    // lets through.
    switch (bits) {
    case 1:
        unpack<1>(block->data, v.cell_count, values);
        break;
    case 2:
        unpack<2>(block->data, v.cell_count, values);
        break;
    case 4:
        unpack<4>(block->data, v.cell_count, values);
        break;
    default:
        unpack<8>(block->data, v.cell_count, values);
        break;
    }
    // The caller's own array, which the result refers to without owning it. Entries past
    // cell_count are left as they were.
    v.values = values;
    v.status = AST_VIDEO_OK;
    v.valid = 1;
    return v;
}

} // extern "C"
