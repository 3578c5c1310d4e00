// CAT019 multilateration system status: the MLAT system reports, once per period or on
// a change, whether it is fit for use, which of its tracking processors run and are
// healthy, the state of each remote ground station and of each reference transponder
// it uses to check itself, and where its reference point lies. First the adapters and
// tables, then one small function per item operation, then the two getters.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <iterator>

using namespace catalex::items;
using catalex::module::fixed_item_is;
using catalex::module::item_is;
using catalex::module::Line;

// Turns the octets of each CAT019 item into a typed value, and that value into a one-line summary
// or an HTML detail table. kRows ties an item number to its size rule, text functions and codec,
// and the category macro hands that table, the name lookup and the getters to the library. The
// item functions keep no state between calls: a summary or detail function reads the item afresh
// each time. A decoder whose check fails returns its default value, so a reader has to look at
// present before trusting any other field.
AST_DECODE_ADAPTER(019, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(019, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(019, 010, data_source_identifier)
AST_COMMON_ADAPTERS(019, 140, time_of_day)
AST_DECODE_ADAPTER(019, 550, ast_dataitem_019_550_t, ast_dataitem_019_550_decode)
AST_DECODE_ADAPTER(019, 551, ast_dataitem_019_551_t, ast_dataitem_019_551_decode)
AST_DECODE_ADAPTER(019, 552, ast_dataitem_019_552_t, ast_dataitem_019_552_decode)
AST_DECODE_ADAPTER(019, 553, ast_dataitem_019_553_t, ast_dataitem_019_553_decode)
AST_DECODE_ADAPTER(019, 600, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_DECODE_ADAPTER(019, 610, ast_dataitem_019_610_t, ast_dataitem_019_610_decode)
AST_DECODE_ADAPTER(019, 620, ast_dataitem_019_620_t, ast_dataitem_019_620_decode)
AST_DECODE_ADAPTER(019, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(019, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// An id is the category times 1000 plus the item number, so 19550 is item 550 of category 19. The
// constants cover the items whose decoders stand below; kRows carries the bare item number
// instead.
constexpr uint32_t kId550 = 19550, kId551 = 19551, kId552 = 19552, kId553 = 19553, kId610 = 19610,
                   kId620 = 19620;

// Keyed by the full id, not by the bare number that kRows uses. A new item needs a line here as
// well as a row there, otherwise its name comes out as the fallback text of
// ast_dataitem_019_get_name.
constexpr catalex::module::Title kTitles[] = {
    {19000, "Message Type"},
    {19010, "Data Source Identifier"},
    {19140, "Time of Day"},
    {19550, "System Status"},
    {19551, "Tracking Processor Detailed Status"},
    {19552, "Remote Sensor Detailed Status"},
    {19553, "Reference Transponder Detailed Status"},
    {19600, "Position of MLT System Reference Point"},
    {19610, "Height of MLT System Reference Point"},
    {19620, "WGS-84 Undulation"},
    {19998, "Reserved Expansion Field"},
    {19999, "Special Purpose Field"},
};

// Indexed by the message type, 0 to 3. Entry 0 also serves every type above 3, so it has to stay
// first.
constexpr const char* kMessageTypes[] = {"MSG_TYPE:UNDEFINED", "MSG_TYPE:CYCLE_START",
                                         "MSG_TYPE:PERIODIC_STATUS", "MSG_TYPE:EVENT_STATUS"};
// Indexed by the two-bit nogo value, so four entries cover all it can hold. kSystemLong must keep
// the same order, or summary and detail would disagree about one item.
constexpr const char* kSystemShort[] = {"SYS_STAT:OPERATIVE", "SYS_STAT:DEGRADED", "SYS_STAT:NOGO",
                                        "SYS_STAT:UNDIFINED"};
constexpr const char* kSystemLong[] = {"OPERATIONAL", "DEGRADED", "NOGO", "UNDIFINED"};
// Indexed by a two-bit status. Entry 0 is also what the detail table shows for a transponder whose
// status was not stored.
constexpr const char* kTransponder[] = {"UNDEFINED", "WARNING", "FAULTED", "GOOD"};

// Metres per raw unit. The init function of item 610 copies it into the value too, so the scale is
// there even when nothing was decoded.
constexpr double kHeightLsb = 0.25; // m
// One divided by 0.3048. Feet are worked out only while a detail table is written; the decoded
// values stay in metres.
constexpr double kFeetPerMetre = 3.2808398950131;

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_019_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_019_000_encode_ex, ast_dataitem_019_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_019_010_encode_ex,
     ast_dataitem_019_010_decode_ex},
    {140, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_019_140_encode_ex,
     ast_dataitem_019_140_decode_ex},
    {550, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_019_550_get_summary,
     ast_dataitem_019_550_get_detail_html, nullptr, ast_dataitem_019_550_decode_ex},
    {551, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_019_551_get_summary,
     ast_dataitem_019_551_get_detail_html, nullptr, ast_dataitem_019_551_decode_ex},
    {552, ast_dataitem_get_size_rep_2_byte, ast_dataitem_019_552_get_summary,
     ast_dataitem_019_552_get_detail_html, nullptr, ast_dataitem_019_552_decode_ex},
    {553, ast_dataitem_get_size_var_unlimited, ast_dataitem_019_553_get_summary,
     ast_dataitem_019_553_get_detail_html, nullptr, ast_dataitem_019_553_decode_ex},
    {600, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_position_wgs84_get_summary,
     ast_dataitem_position_wgs84_get_detail_html, nullptr, ast_dataitem_019_600_decode_ex},
    {610, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_019_610_get_summary,
     ast_dataitem_019_610_get_detail_html, nullptr, ast_dataitem_019_610_decode_ex},
    {620, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_019_620_get_summary,
     ast_dataitem_019_620_get_detail_html, nullptr, ast_dataitem_019_620_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_019_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_019_SPF_decode_ex},
};

// CAT019 supplies a getter for the source identifier and one for the time of day. The third slot
// stays null, as no function here fills it.
constexpr ast_datarecord_getters_t kGetters = catalex::flat::service_getters(
    ast_datarecord_019_get_sacsic, ast_datarecord_019_get_timeofday, nullptr);

} // namespace

// Stands after both tables because it names them. The functions in kRows are defined further down,
// so their declarations have to come from the headers.
AST_CATEGORY_OPS_WITH_GETTERS(019, 19, ast_dataitem_019_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_019_get_name(uint32_t id)
{
    // The lookup gives null for an id without a title, and the fallback below keeps that null away
    // from callers, who can print the result directly.
    const char* title = catalex::module::title_of(kTitles, id);
    return title != nullptr ? title : "Unknown CAT019 Dataitem";
}

void ast_dataitem_019_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // The buffer is reset before the item is looked at, so an item that does not decode leaves the
    // reset text behind and not the words of an earlier call.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    // The index is bounded before the table is read: type 2 gives MSG_TYPE:PERIODIC_STATUS, while
    // type 9 falls back to entry 0, MSG_TYPE:UNDEFINED.
    if (v.present)
        text_format(text, size, "%s", kMessageTypes[v.message_type <= 3 ? v.message_type : 0]);
}

// ======================= I019/550 System Status =======================
// Bits 8-7 say whether the whole system may be used; bits 6-4 flag overload, a lost
// time source and a failed test target.

void ast_dataitem_019_550_init(ast_dataitem_019_550_t* value)
{
    // The initialiser goes by position, so it depends on the order of the struct's members: the
    // second starts at 3 and the others at 0. Reordering the struct means changing this line.
    if (value != nullptr)
        *value = ast_dataitem_019_550_t{0, 3, 0, 0, 0};
}

// Example: octet 0x50 is 0101 0000, so nogo is 1 (degraded), ovl 0, tsv 1 and ttf 0. The three
// lowest bits are not read.
ast_dataitem_019_550_t ast_dataitem_019_550_decode(ast_dataitem_t item)
{
    ast_dataitem_019_550_t value;
    ast_dataitem_019_550_init(&value);
    // The octet is touched only once the item has passed the check for this id and a length of
    // one.
    if (!fixed_item_is(item, kId550, 1))
        return value;
    const uint8_t o = item.data[0];
    // The octet is unsigned and eight bits wide, so the shift alone leaves 0 to 3 and no mask is
    // needed.
    value.nogo = o >> 6;
    value.ovl = (o >> 5) & 1;
    value.tsv = (o >> 4) & 1;
    value.ttf = (o >> 3) & 1;
    // Set last, after every field has its value; the early return above leaves it as init set it.
    value.present = 1;
    return value;
}

void ast_dataitem_019_550_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_019_550_t v = ast_dataitem_019_550_decode(item);
    // The mask keeps the index inside the four entries whatever the field holds.
    if (v.present)
        text_format(text, size, "%s", kSystemShort[v.nogo & 3]);
}

void ast_dataitem_019_550_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_019_550_t v = ast_dataitem_019_550_decode(item);
    // Returning before table_begin means that an undecoded item yields no half-open table.
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // Detail tables count bits from 0 at the top of the item, so Bit[0-1] is what the section
    // heading calls bits 8-7.
    html.row("Bit[0-1]", "SYS_STATUS", kSystemLong[v.nogo & 3]);
    html.row("Bit[2]", "OVERLOAD", Cell<2>("%d", v.ovl));
    html.row("Bit[3]", "TIME_SOURCE_INVALID", Cell<2>("%d", v.tsv));
    html.row("Bit[4]", "TEST_TARGET_FAILURE", Cell<2>("%d", v.ttf));
    // The spare bits are shown as a fixed 0, not as received.
    html.row("Bit[5-7]", "SPARE", "0");
    html.table_end();
}

// ======================= I019/551 Tracking Processor Detailed Status =======================
// Up to four redundant tracking processors, two bits each from the top: executive (the
// one whose output is sent) or standby, and good or faulted.

void ast_dataitem_019_551_init(ast_dataitem_019_551_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_019_551_t{};
}

// Example: octet 0xC2 is 1100 0010, which sets tp1_exec, tp1_good and tp4_exec and leaves the
// other five flags 0.
ast_dataitem_019_551_t ast_dataitem_019_551_decode(ast_dataitem_t item)
{
    ast_dataitem_019_551_t value{};
    if (!fixed_item_is(item, kId551, 1))
        return value;
    const uint8_t o = item.data[0];
    // The order of these pointers is the order of the bits from the top down, since entry 0
    // receives bit 8 and entry 7 receives bit 1. Swapping two entries swaps the meaning of two
    // flags without any compiler message.
    uint8_t* const flags[] = {&value.tp1_exec, &value.tp1_good, &value.tp2_exec, &value.tp2_good,
                              &value.tp3_exec, &value.tp3_good, &value.tp4_exec, &value.tp4_good};
    for (int bit = 0; bit < 8; ++bit)
        *flags[bit] = (o >> (7 - bit)) & 1;
    value.present = 1;
    return value;
}

// Works on the octet in pairs and not on the eight decoded flags, which lets one loop serve all
// four processors. Octet 0xC1 gives "TP1:EG TP4:SG".
void ast_dataitem_019_551_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    if (!fixed_item_is(item, kId551, 1))
        return;
    const uint8_t o = item.data[0];
    Line line(text, size);
    for (int n = 1; n <= 4; ++n) {
        // Shifts by 6, 4, 2 and 0 for n from 1 to 4, so bit value 2 is the executive flag and 1
        // the good flag of processor n.
        const int bits = (o >> (8 - 2 * n)) & 3;
        // A pair of zeros, standby and faulted, is left out of the summary; the detail table still
        // lists it.
        if (bits == 0)
            continue;
        // The separator depends on what already stands in text, not on n, so the first processor
        // shown has no leading space even when TP1 was skipped. This needs text to have been
        // emptied first, which text_reset did.
        line.add(Cell<12>(text[0] == '\0' ? "TP%d:%c%c" : " TP%d:%c%c", n, (bits & 2) ? 'E' : 'S',
                          (bits & 1) ? 'G' : 'F'));
    }
}

void ast_dataitem_019_551_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    if (!fixed_item_is(item, kId551, 1))
        return;
    const uint8_t o = item.data[0];
    html.table_begin();
    html.header("Bit", "Tracking Processor", "Mode", "Status");
    for (int n = 1; n <= 4; ++n) {
        const int bits = (o >> (8 - 2 * n)) & 3;
        // For n = 3 the label is Bit[4-5], the same pair that the shift by 2 extracts.
        html.row(Cell<16>("Bit[%d-%d]", 2 * (n - 1), 2 * (n - 1) + 1), Cell<5>("TP%d", n),
                 (bits & 2) ? "EXECUTIVE" : "STANDBY", (bits & 1) ? "GOOD" : "FAULTED");
    }
    html.table_end();
}

// ======================= I019/552 Remote Sensor Detailed Status =======================
// One element per ground station: its identification, which receivers and transmitters
// it has, whether it is healthy and whether it is online.

void ast_dataitem_019_552_init(ast_dataitem_019_552_t* value)
{
    if (value != nullptr)
        std::memset(value, 0, sizeof *value);
}

// The first octet holds the number of elements and each element takes two octets. A count of 0 is
// accepted and gives a present value with no sensors, which the summary shows as RS:0.
ast_dataitem_019_552_t ast_dataitem_019_552_decode(ast_dataitem_t item)
{
    ast_dataitem_019_552_t value;
    ast_dataitem_019_552_init(&value);
    if (!item_is(item, kId552))
        return value;
    // One octet holds the count, so up to 255 elements can follow and the sensors array must have
    // room for that many.
    const size_t rep = item.data[0];
    // Checked before the loop so that no element is read past the item: three elements need 7
    // octets, and with 6 the whole item is refused, not cut to two.
    if (item.length < 1 + 2 * rep)
        return value;
    for (size_t i = 0; i < rep; ++i) {
        // Skips the count octet and the elements before this one. Example: octets 0x07 0x4C give
        // station 7 with rs1090, rss and rso set; the top bit of the second octet is not read.
        const uint8_t* e = item.data + 1 + 2 * i;
        value.sensors[i].id = e[0];
        value.sensors[i].rs1090 = (e[1] >> 6) & 1;
        value.sensors[i].tx1030 = (e[1] >> 5) & 1;
        value.sensors[i].tx1090 = (e[1] >> 4) & 1;
        value.sensors[i].rss = (e[1] >> 3) & 1;
        value.sensors[i].rso = (e[1] >> 2) & 1;
    }
    value.count = rep;
    value.present = 1;
    return value;
}

void ast_dataitem_019_552_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_019_552_t v = ast_dataitem_019_552_decode(item);
    if (v.present)
        text_format(text, size, "RS:%zu", v.count);
}

void ast_dataitem_019_552_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_019_552_t v = ast_dataitem_019_552_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("ID", "Rx 1090MHz", "Tx 1030MHz", "Tx 1090MHz", "Status", "Operational");
    for (size_t i = 0; i < v.count; ++i) {
        const auto& s = v.sensors[i];
        // The precision pads with zeros, so station 7 appears as 007.
        html.row(Cell<8>("%.3d", static_cast<int>(s.id)), s.rs1090 ? "Y" : "N",
                 s.tx1030 ? "Y" : "N", s.tx1090 ? "Y" : "N", s.rss ? "GOOD" : "FAULTED",
                 s.rso ? "ONLINE" : "OFFLINE");
    }
    html.table_end();
}

// ======================= I019/553 Reference Transponder Detailed Status =======================
// Two transponders per octet, in bits 8-7 and 4-3; bit 1 announces the next octet.

void ast_dataitem_019_553_init(ast_dataitem_019_553_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_019_553_t{};
}

// Takes the number of transponders from the item length alone and does not follow the extension
// bits, so the size rule must already have found where the chain ends. Example: octet 0xC5 gives
// status 3 (good) and then 1 (warning).
ast_dataitem_019_553_t ast_dataitem_019_553_decode(ast_dataitem_t item)
{
    ast_dataitem_019_553_t value{};
    if (!item_is(item, kId553))
        return value;
    // Counts both halves of every octet, so the number is even even if the last half carries no
    // transponder.
    value.count = 2 * static_cast<size_t>(item.length);
    // Only what fits the status table is read; a longer item keeps its count.
    if (value.count <= AST_019_553_MAX_TRANSPONDERS) {
        for (uint64_t k = 0; k < item.length; ++k) {
            value.status[2 * k] = item.data[k] >> 6;
            value.status[2 * k + 1] = (item.data[k] >> 2) & 3;
        }
    }
    // Also set when the item was too long for the table; then count is right but every status
    // remains 0.
    value.present = 1;
    return value;
}

void ast_dataitem_019_553_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_019_553_t v = ast_dataitem_019_553_decode(item);
    if (v.present)
        text_format(text, size, "RT:%zu", v.count);
}

void ast_dataitem_019_553_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_019_553_t v = ast_dataitem_019_553_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Ref Transponder", "Status");
    for (size_t i = 1; i <= v.count; ++i) {
        // Positions past the table read as 0 instead of indexing beyond the array, so those rows
        // show UNDEFINED.
        const uint32_t status = i <= AST_019_553_MAX_TRANSPONDERS ? v.status[i - 1] : 0;
        // Transponders lie four bits apart with two bits each: RT2 is Bit[4-5] and RT3, in the
        // next octet, is Bit[8-9].
        html.row(Cell<16>("Bit[%zu-%zu]", 4 * (i - 1), 4 * (i - 1) + 1), Cell<8>("RT%zu", i),
                 kTransponder[status & 3]);
    }
    html.table_end();
}

// ======================= I019/610 Height of MLT System Reference Point =======================
// Height above the WGS-84 ellipsoid, two's complement, a quarter metre per unit.

void ast_dataitem_019_610_init(ast_dataitem_019_610_t* value)
{
    // Filled by position, so the scale has to stay the third member of the struct.
    if (value != nullptr)
        *value = ast_dataitem_019_610_t{0, 0, kHeightLsb, 0.0};
}

ast_dataitem_019_610_t ast_dataitem_019_610_decode(ast_dataitem_t item)
{
    ast_dataitem_019_610_t value;
    ast_dataitem_019_610_init(&value);
    if (!fixed_item_is(item, kId610, 2))
        return value;
    // The cast to 16 bits brings in the sign: octets 0xFF 0x9C form 65436, which becomes -100, or
    // -25.00 m. Without it, points below the ellipsoid would come out far above it.
    value.raw = static_cast<int16_t>((item.data[0] << 8) | item.data[1]);
    value.height = value.raw * kHeightLsb;
    value.present = 1;
    return value;
}

void ast_dataitem_019_610_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_019_610_t v = ast_dataitem_019_610_decode(item);
    if (v.present)
        text_format(text, size, "H:%.2f", v.height);
}

void ast_dataitem_019_610_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_019_610_t v = ast_dataitem_019_610_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "HEIGHT (LSB=0.25M)", Cell<16>("%d", v.raw));
    html.row("Bit[0-15]", "HEIGHT (LSB=M)", Cell<16>("%.2f", v.height));
    // Converted from the scaled metres, not from raw: -25.00 m gives -82.02 ft.
    html.row("Bit[0-15]", "HEIGHT (LSB=FT)", Cell<16>("%.2f", v.height * kFeetPerMetre));
    html.table_end();
}

// ======================= I019/620 WGS-84 Undulation =======================
// How far the geoid lies above the ellipsoid at the reference point, whole metres.

void ast_dataitem_019_620_init(ast_dataitem_019_620_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_019_620_t{};
}

ast_dataitem_019_620_t ast_dataitem_019_620_decode(ast_dataitem_t item)
{
    ast_dataitem_019_620_t value{};
    if (!fixed_item_is(item, kId620, 1))
        return value;
    // The cast makes the octet signed: 0xD6 is 214 unsigned and becomes -42, shown as UND:-42. A
    // unit is a whole metre, so there is no scaled field beside it.
    value.undulation = static_cast<int8_t>(item.data[0]);
    value.present = 1;
    return value;
}

void ast_dataitem_019_620_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_019_620_t v = ast_dataitem_019_620_decode(item);
    if (v.present)
        text_format(text, size, "UND:%d", v.undulation);
}

void ast_dataitem_019_620_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_019_620_t v = ast_dataitem_019_620_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-7]", "UNDULATION (LSB=M)", Cell<16>("%d", v.undulation));
    // Example: -42 m is written as -137.80 ft.
    html.row("Bit[0-7]", "UNDULATION (LSB=FT)", Cell<16>("%.2f", v.undulation * kFeetPerMetre));
    html.table_end();
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_019_get_sacsic(ast_datarecord_t record)
{
    // Reached through kGetters; the id must be the one of the data source item, 010.
    return catalex::flat::sacsic_of(record, 19010);
}

ast_timeofday_t ast_datarecord_019_get_timeofday(ast_datarecord_t record)
{
    return catalex::flat::timeofday_of(record, 19140);
}

} // extern "C"
