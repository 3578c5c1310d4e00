// CAT016 non-cooperative surveillance system configuration: a passive or multistatic
// surveillance system (one that listens for echoes of other transmitters, such as
// broadcast stations) reports which transmitter/receiver pairs it uses and where each
// transmitter and receiver stands. First the adapters and tables, then one small
// function per item operation, then the two getters.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

using namespace catalex::items;
using catalex::module::fixed_item_is;
using catalex::module::item_is;

// Turns the octets of CAT016 items into structs holding raw and scaled values, and those structs
// into one-line summaries and HTML tables. The rows in kRows tie an item number to its size rule,
// text functions and codec, with a null encoder where the item can be decoded but not encoded. The
// decoders written out below start from an initialised struct, check id and length, fill the
// fields and set present last, so callers test present before trusting anything else. Summary and
// detail functions decode the item again on each call, so no state is kept between them.
AST_DECODE_ADAPTER(016, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(016, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(016, 010, data_source_identifier)
AST_COMMON_ADAPTERS(016, 015, service_id)
AST_COMMON_ADAPTERS(016, 140, time_of_day)
AST_DECODE_ADAPTER(016, 200, ast_dataitem_016_200_t, ast_dataitem_016_200_decode)
AST_DECODE_ADAPTER(016, 300, ast_dataitem_016_300_t, ast_dataitem_016_300_decode)
AST_DECODE_ADAPTER(016, 400, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(016, 400, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(016, 405, ast_dataitem_016_405_t, ast_dataitem_016_405_decode)
AST_DECODE_ADAPTER(016, 410, ast_dataitem_016_410_t, ast_dataitem_016_410_decode)
AST_DECODE_ADAPTER(016, 420, ast_dataitem_016_420_t, ast_dataitem_016_420_decode)

namespace {

// Full ids are category times 1000 plus item number, so 16405 is item 405 of category 16;
// elements_of relies on this when it takes id % 1000 for its log line.
constexpr uint32_t kId200 = 16200, kId300 = 16300, kId405 = 16405, kId410 = 16410, kId420 = 16420;

// Keyed by full id, unlike kRows, which uses the bare item number; a new item needs an entry in
// both tables.
constexpr catalex::module::Title kTitles[] = {
    {16000, "Message Type"},
    {16010, "Data Source Identifier"},
    {16015, "Service Identification"},
    {16140, "Time of Day"},
    {16200, "System Configuration Reporting Period"},
    {16300, "Pair Identification"},
    {16400, "Position of System Reference Point"},
    {16405, "Height of System Reference Point"},
    {16410, "Transmitter Properties"},
    {16420, "Receiver Properties"},
};

// A raw height of 100 is 25 m.
constexpr double kHeightLsb = 0.25;                // m
// A signed 32-bit raw value thus spans -180 up to just under +180 degrees; raw 1073741824 (2^30)
// gives 90.
constexpr double kAngleLsb = 180.0 / 2147483648.0; // degrees, 2^31
// Reported to callers through time_offset_lsb, while the I016/410 decoder multiplies by its own
// integer 2; change both together.
constexpr double kTimeOffsetLsb = 2.0;
// For display only: decoded heights stay in metres.
constexpr double kFeetPerMetre = 3.2808399;

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_016_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_016_000_encode_ex, ast_dataitem_016_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_016_010_encode_ex,
     ast_dataitem_016_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_service_id_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_016_015_encode_ex, ast_dataitem_016_015_decode_ex},
    {140, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_016_140_encode_ex,
     ast_dataitem_016_140_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_016_200_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_016_200_decode_ex},
    {300, ast_dataitem_get_size_rep_6_byte, ast_dataitem_016_300_get_summary,
     ast_dataitem_016_300_get_detail_html, nullptr, ast_dataitem_016_300_decode_ex},
    {400, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_position_wgs84_get_summary,
     ast_dataitem_position_wgs84_get_detail_html, ast_dataitem_016_400_encode_ex,
     ast_dataitem_016_400_decode_ex},
    {405, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_016_405_get_summary,
     ast_dataitem_016_405_get_detail_html, nullptr, ast_dataitem_016_405_decode_ex},
    {410, ast_dataitem_get_size_rep_21_byte, ast_dataitem_016_410_get_summary,
     ast_dataitem_016_410_get_detail_html, nullptr, ast_dataitem_016_410_decode_ex},
    {420, ast_dataitem_get_size_rep_12_byte, ast_dataitem_016_420_get_summary,
     ast_dataitem_016_420_get_detail_html, nullptr, ast_dataitem_016_420_decode_ex},
};

constexpr ast_datarecord_getters_t kGetters = catalex::flat::service_getters(
    ast_datarecord_016_get_sacsic, ast_datarecord_016_get_timeofday, nullptr);

// Keeps the raw integer and its step beside the product, so callers can show either form. Raw -3
// with step 0.25 gives -0.75. With the steps used here the product is exact in a double.
ast_scaled_t scaled(int32_t raw, double lsb)
{
    return {raw, lsb, raw * lsb};
}

int32_t int16_at(const uint8_t* o)
{
    // The cast to 16 bits restores the sign: octets FF FE combine to 65534 and come out as -2.
    // Without it, heights below zero would turn into large positive ones.
    return static_cast<int16_t>((o[0] << 8) | o[1]);
}

uint32_t uint16_at(const uint8_t* o)
{
    // Big-endian and unsigned: 01 02 gives 258. The caller must have checked that both octets
    // exist.
    return (uint32_t{o[0]} << 8) | o[1];
}

int32_t int32_at(const uint8_t* o)
{
    // Octets are widened to unsigned before shifting, because a first octet of 0x80 or more
    // shifted by 24 would overflow a plain int. FF FF FF FF gives -1.
    return static_cast<int32_t>((uint32_t{o[0]} << 24) | (uint32_t{o[1]} << 16) |
                                (uint32_t{o[2]} << 8) | o[3]);
}

// The checks of a repetitive item: its own id, REP at most 32 (a larger REP is logged
// with the item's noun) and exactly 1 + REP x element octets. Gives the elements or
// null; count receives REP whenever the item has it.
const uint8_t* elements_of(const ast_dataitem_t& item, uint32_t id, size_t element,
                           const char* noun, uint32_t* count)
{
    // The id check comes before the first octet is read as REP, so an item of another kind leaves
    // count untouched.
    if (!item_is(item, id))
        return nullptr;
    // Stored before the remaining checks, so a rejected item can still carry a nonzero count.
    // Callers must go by the null result or by present, not by count.
    const uint32_t rep = item.data[0];
    *count = rep;
    // This limit is what keeps the decoders' loops inside their fixed arrays, since they run to
    // count without a further bound.
    if (rep > AST_016_MAX_ENTRIES) {
        ast_log(AST_LOG_WARNING, "I016/%03u %s count %u exceeds max %u.", id % 1000, noun, rep,
                AST_016_MAX_ENTRIES);
        return nullptr;
    }
    // Equality rejects both truncated items and trailing octets. For pairs of 6 octets, REP 2
    // needs a length of exactly 13.
    if (item.length != 1 + element * rep)
        return nullptr;
    // With REP 0 and length 1 this points just past the data: not null, so the item counts as
    // valid, but it must not be read. The decoders' loops then run zero times.
    return item.data + 1;
}

// Formats a position into a buffer it owns, so it can be passed straight into a table row as a
// temporary.
struct Dms
{
    char s[40];
    Dms(const ast_scaled_t& latitude, const ast_scaled_t& longitude)
    {
        // Terminated first, so the text is an empty string should the conversion write nothing.
        s[0] = '\0';
        ast_latlon_to_dms_str_2dec(s, sizeof s, latitude.value, longitude.value);
    }
    // The pointer leads into this object and dies with it. As a temporary argument it lasts until
    // the end of the full html.row statement; don't store it.
    operator const char*() const { return s; }
};

} // namespace

// The category is given twice: 016 as the spelling used in the names, and 16 as the number, since
// 016 read as a C++ literal would be octal 14.
AST_CATEGORY_OPS_WITH_GETTERS(016, 16, ast_dataitem_016_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_016_get_name(uint32_t id)
{
    // Ids not in the table get the fallback text, so the result is never null.
    const char* title = catalex::module::title_of(kTitles, id);
    return title != nullptr ? title : "Unknown CAT016 Dataitem";
}

void ast_dataitem_016_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    // The length is tested here on top of the decoder's present flag, so a message type item that
    // isn't one octet gets no summary.
    if (!v.present || item.length != 1)
        return;
    const char* types[] = {"MSG_TYPE:UNDEFINED", "MSG_TYPE:SYSTEM", "MSG_TYPE:TXRX"};
    // Types above 2 share index 0 with type 0, which keeps the lookup inside the three entries: 2
    // prints TXRX, 7 prints UNDEFINED.
    text_format(text, size, "%s", types[v.message_type <= 2 ? v.message_type : 0]);
}

// ======================= I016/200 System Configuration Reporting Period =======================

void ast_dataitem_016_200_init(ast_dataitem_016_200_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_016_200_t{};
}

ast_dataitem_016_200_t ast_dataitem_016_200_decode(ast_dataitem_t item)
{
    // Zeroed at the start, so a failed check returns present 0 and period 0.
    ast_dataitem_016_200_t value{};
    if (!fixed_item_is(item, kId200, 1))
        return value;
    // The octet is taken unscaled, giving a range of 0 to 255.
    value.period = item.data[0];
    value.present = 1;
    return value;
}

void ast_dataitem_016_200_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_016_200_t v = ast_dataitem_016_200_decode(item);
    if (v.present)
        text_format(text, size, "SCRP:%u", v.period);
}

// ======================= I016/300 Pair Identification =======================
// Each pair names one transmitter and one receiver that together see targets.

void ast_dataitem_016_300_init(ast_dataitem_016_300_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_016_300_t{};
}

ast_dataitem_016_300_t ast_dataitem_016_300_decode(ast_dataitem_t item)
{
    ast_dataitem_016_300_t value{};
    // count is filled in through the pointer even when the item is refused for too large a REP or
    // a wrong length; present stays 0 in those cases.
    const uint8_t* e = elements_of(item, kId300, 6, "pair", &value.count);
    if (e == nullptr)
        return value;
    // Three big-endian 16-bit numbers per element: 00 01 00 02 00 03 is pair 1, transmitter 2,
    // receiver 3.
    for (uint32_t k = 0; k < value.count; ++k, e += 6)
        value.pairs[k] = {uint16_at(e), uint16_at(e + 2), uint16_at(e + 4)};
    // Also reached with REP 0: an empty list is a valid item, distinct from a rejected one.
    value.present = 1;
    return value;
}

void ast_dataitem_016_300_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_016_300_t v = ast_dataitem_016_300_decode(item);
    // An empty list still prints PAIRS:0, whereas the detail function gives no table for it.
    if (v.present)
        text_format(text, size, "PAIRS:%d", static_cast<int>(v.count));
}

void ast_dataitem_016_300_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_016_300_t v = ast_dataitem_016_300_decode(item);
    if (!v.present || v.count == 0)
        return;
    html.table_begin();
    html.header("Repfield", "Octet", "Pair Identifier", "Transmitter", "Receiver");
    // k starts at 1 so that the octet labels work out: pair 2 shows Octet[7-12]. These match
    // indexes into the item's data, where octet 0 is REP.
    for (uint32_t k = 1; k <= v.count; ++k) {
        const auto& p = v.pairs[k - 1];
        html.row(Cell<12>("%d", static_cast<int>(k)), Cell<20>("Octet[%u-%u]", 6 * k - 5, 6 * k),
                 Cell<12>("%d", static_cast<int>(p.pair_id)),
                 Cell<12>("%d", static_cast<int>(p.transmitter_id)),
                 Cell<12>("%d", static_cast<int>(p.receiver_id)));
    }
    html.table_end();
}

// ======================= I016/405 Height of System Reference Point =======================

void ast_dataitem_016_405_init(ast_dataitem_016_405_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_016_405_t{0, {0, kHeightLsb, 0.0}};
}

ast_dataitem_016_405_t ast_dataitem_016_405_decode(ast_dataitem_t item)
{
    ast_dataitem_016_405_t value;
    ast_dataitem_016_405_init(&value);
    if (!fixed_item_is(item, kId405, 2))
        return value;
    // Signed, as the reference point may lie below zero height: octets FF 38 are raw -200, hence
    // -50 m.
    value.height = scaled(int16_at(item.data), kHeightLsb);
    value.present = 1;
    return value;
}

void ast_dataitem_016_405_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_016_405_t v = ast_dataitem_016_405_decode(item);
    if (v.present)
        text_format(text, size, "H:%.2f LSB:M", v.height.value);
}

void ast_dataitem_016_405_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_016_405_t v = ast_dataitem_016_405_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The three rows show the same 16 bits as raw steps, metres and feet: raw -200 appears as
    // -200, -50.00 and -164.04.
    html.row("Bit[0-15]", "HEIGHT LSB=0.25M", Cell<16>("%d", v.height.raw));
    html.row("Bit[0-15]", "HEIGHT LSB=M", Cell<16>("%.2f", v.height.value));
    html.row("Bit[0-15]", "HEIGHT LSB=FT", Cell<16>("%.2f", v.height.value * kFeetPerMetre));
    html.table_end();
}

// ======================= I016/410 Transmitter Properties =======================
// Per transmitter: where it stands, its clock offset against system time, the accuracy
// of that offset, and which transmitter it runs beside (the same signal from two masts).

void ast_dataitem_016_410_init(ast_dataitem_016_410_t* value)
{
    if (value == nullptr)
        return;
    // Clears the count, present and all slots first; the steps must be written after this or they
    // would be lost.
    std::memset(value, 0, sizeof *value);
    // Covers all slots, not just those later filled, so unused entries carry their scale too.
    for (auto& t : value->transmitters) {
        t.latitude.lsb = t.longitude.lsb = kAngleLsb;
        t.altitude.lsb = kHeightLsb;
        t.time_offset_lsb = kTimeOffsetLsb;
    }
}

ast_dataitem_016_410_t ast_dataitem_016_410_decode(ast_dataitem_t item)
{
    ast_dataitem_016_410_t value;
    // The struct is declared without an initialiser, so this call must come before anything reads
    // it or returns it.
    ast_dataitem_016_410_init(&value);
    const uint8_t* e = elements_of(item, kId410, 21, "transmitter", &value.count);
    if (e == nullptr)
        return value;
    // Offsets within the 21 octets: id 0-1, latitude 2-5, longitude 6-9, altitude 10-11, time
    // offset 12-15, accuracy 16-18, parallel index 19-20.
    for (uint32_t k = 0; k < value.count; ++k, e += 21) {
        auto& t = value.transmitters[k];
        t.id = uint16_at(e);
        t.latitude = scaled(int32_at(e + 2), kAngleLsb);
        t.longitude = scaled(int32_at(e + 6), kAngleLsb);
        t.altitude = scaled(int16_at(e + 10), kHeightLsb);
        t.time_offset_raw = int32_at(e + 12);
        // Widened to 64 bits before doubling, since raw 2147483647 becomes 4294967294, which no
        // longer fits in 32 signed bits.
        t.time_offset = int64_t{t.time_offset_raw} * 2;
        // A 20-bit unsigned number: the upper four bits of octet 16 are masked off and don't reach
        // the result. F1 00 02 gives 0x10002, or 65538.
        t.accuracy = (uint32_t{e[16] & 0x0fu} << 16) | (uint32_t{e[17]} << 8) | e[18];
        t.parallel_index = uint16_at(e + 19);
    }
    value.present = 1;
    return value;
}

void ast_dataitem_016_410_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_016_410_t v = ast_dataitem_016_410_decode(item);
    if (v.present)
        text_format(text, size, "TX:%d", static_cast<int>(v.count));
}

void ast_dataitem_016_410_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_016_410_t v = ast_dataitem_016_410_decode(item);
    if (!v.present || v.count == 0)
        return;
    html.table_begin();
    html.header("Repfield", "Octet", "Transmitter Id", "WGS-84 Coordinate", "Altitude",
                "Time Offset", "Accuracy", "Parallel Transmitter Index");
    for (uint32_t k = 1; k <= v.count; ++k) {
        const auto& t = v.transmitters[k - 1];
        // With 21 octets per element, transmitter 2 is labelled Octet[22-42].
        html.row(Cell<12>("%d", static_cast<int>(k)), Cell<20>("Octet[%u-%u]", 21 * k - 20, 21 * k),
                 Cell<12>("%d", static_cast<int>(t.id)), Dms(t.latitude, t.longitude),
                 Cell<32>("%f", t.altitude.value),
                 Cell<24>("%lld", static_cast<long long>(t.time_offset)),
                 Cell<12>("%d", static_cast<int>(t.accuracy)),
                 Cell<12>("%d", static_cast<int>(t.parallel_index)));
    }
    html.table_end();
}

// ======================= I016/420 Receiver Properties =======================

void ast_dataitem_016_420_init(ast_dataitem_016_420_t* value)
{
    if (value == nullptr)
        return;
    // Same order as for transmitters: clear everything, then write the steps into all slots.
    std::memset(value, 0, sizeof *value);
    for (auto& r : value->receivers) {
        r.latitude.lsb = r.longitude.lsb = kAngleLsb;
        r.altitude.lsb = kHeightLsb;
    }
}

ast_dataitem_016_420_t ast_dataitem_016_420_decode(ast_dataitem_t item)
{
    ast_dataitem_016_420_t value;
    ast_dataitem_016_420_init(&value);
    const uint8_t* e = elements_of(item, kId420, 12, "receiver", &value.count);
    if (e == nullptr)
        return value;
    // The 12 octets have the layout of a transmitter's first 12: id, latitude, longitude,
    // altitude. There is no time offset or accuracy here.
    for (uint32_t k = 0; k < value.count; ++k, e += 12) {
        auto& r = value.receivers[k];
        r.id = uint16_at(e);
        r.latitude = scaled(int32_at(e + 2), kAngleLsb);
        r.longitude = scaled(int32_at(e + 6), kAngleLsb);
        r.altitude = scaled(int16_at(e + 10), kHeightLsb);
    }
    value.present = 1;
    return value;
}

void ast_dataitem_016_420_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_016_420_t v = ast_dataitem_016_420_decode(item);
    if (v.present)
        text_format(text, size, "RX:%d", static_cast<int>(v.count));
}

void ast_dataitem_016_420_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_016_420_t v = ast_dataitem_016_420_decode(item);
    // Tested before the table is opened, so a refused or empty item leaves no bare header row.
    if (!v.present || v.count == 0)
        return;
    html.table_begin();
    html.header("Repfield", "Octet", "Receiver Id", "WGS-84 Coordinate", "Altitude");
    for (uint32_t k = 1; k <= v.count; ++k) {
        const auto& r = v.receivers[k - 1];
        // Receiver 3 is labelled Octet[25-36].
        html.row(Cell<12>("%d", static_cast<int>(k)), Cell<20>("Octet[%u-%u]", 12 * k - 11, 12 * k),
                 Cell<12>("%d", static_cast<int>(r.id)), Dms(r.latitude, r.longitude),
                 Cell<32>("%f", r.altitude.value));
    }
    html.table_end();
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_016_get_sacsic(ast_datarecord_t record)
{
    // The lookup takes the full id, here the Data Source Identifier, not the bare item number 10.
    return catalex::flat::sacsic_of(record, 16010);
}

ast_timeofday_t ast_datarecord_016_get_timeofday(ast_datarecord_t record)
{
    // Reads the record's Time of Day item, again by full id.
    return catalex::flat::timeofday_of(record, 16140);
}

} // extern "C"
