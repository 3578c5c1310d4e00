// The CAT062 items that close a system track: the flight plan the system correlated
// with it (I062/390), how accurate it believes its estimates are (I062/500) and which
// local tracks of which system units it was composed from (I062/510).
#include "cat062_internal.h"
#include "module_common.h"

#include <array>
#include <iterator>

using namespace catalex::items;
using catalex::cat062::announced;
using catalex::cat062::table;
using catalex::module::Line;

namespace {

// Multiplied by 1000 plus a subfield number, an item id gives a subfield id: 62390 * 1000 + 1 =
// 62390001 is the tag subfield, and asked_subfield gets the 1 back with modulo 1000.
constexpr uint32_t kId390 = 62390, kId500 = 62500, kId510 = 62510;
constexpr unsigned kMaxTimes = 14;
// At 3 octets per group this lets through at most 48 octets, so the count that the I062/510 decode
// derives from the length stays at 16 or less.
constexpr int kMaxTrackPairs = 16;

using Plan = ast_dataitem_062_390_t;
using Accuracy = ast_dataitem_062_500_t;

// Big-endian: the octets 0x12 0x34 give 0x1234. It reads two octets unchecked, so the caller must
// know that they are there; here the fixed sizes in the layouts and pairs_qualify settle that.
uint32_t u16(const uint8_t* octets)
{
    return static_cast<uint32_t>(octets[0]) << 8 | octets[1];
}

// ---- I062/390: the text subfields, as data ----

// A text subfield: its number, how its group is filled and read, how the detail names it.
struct TextField
{
    // Counted from 1 like the layout entries; kTextPosition is indexed by it.
    unsigned n;
    void (*fill)(Plan&, const ast_subfield_t&);
    const char* (*text)(const Plan&);
    const char* label;
};
// The octets as sent, always terminated; they are escaped only where printed as HTML.
template <auto Group>
void fill_text(Plan& v, const ast_subfield_t& sf)
{
    // Group is a pointer to member, so sizeof group.text below is the size of this group's own
    // array and each text is bounded by its own room.
    auto& group = v.*Group;
    // One octet is held back for the terminator; a text longer than the remaining room is cut, not
    // refused.
    const size_t n = std::min<size_t>(sf.length, sizeof group.text - 1);
    std::memcpy(group.text, sf.data, n);
    group.text[n] = '\0';
    group.present = 1;
}
// The pointer leads into v, so it must not be used after v is gone or filled again.
template <auto Group>
const char* text_of(const Plan& v)
{
    return (v.*Group).text;
}
// Taking both functions from one Group keeps a row of kTexts from filling one group and reading
// another.
template <auto Group>
constexpr TextField text_field(unsigned n, const char* label)
{
    return {n, fill_text<Group>, text_of<Group>, label};
}
// A number listed here never reaches the switches of decode_plan_subfield, plan_summary and
// plan_detail, since each asks text_field_of first. The order of the rows is free, because the
// lookup goes through kTextPosition.
constexpr TextField kTexts[] = {
    text_field<&Plan::csn>(2, "Callsign"),
    text_field<&Plan::tac>(5, "Type of Aircraft"),
    text_field<&Plan::dep>(7, "Departure Airport"),
    text_field<&Plan::dst>(8, "Destination Airport"),
    text_field<&Plan::rds>(9, "Runway Designation"),
    text_field<&Plan::ast>(13, "Aircraft Stand"),
    text_field<&Plan::sid>(15, "Standard Instrument Departure (SID)"),
    text_field<&Plan::star>(16, "Standard Instrument Arrival (STAR)"),
    text_field<&Plan::pec>(18, "Pre-Emergency Callsign"),
};

// subfield number -> its position in kTexts from 1, 0 for a subfield that is no text
constexpr auto kTextPosition = [] {
    // 18 subfields give 19 elements, so a subfield number is used as the index directly and
    // element 0 stays unused. A row numbered beyond the layout stops the build, as the table is
    // computed at compile time.
    std::array<uint8_t, std::size(catalex::cat062::layouts::kI062_390) + 1> position{};
    // Positions start from 1 so that 0 can mean "no text": the callsign row, i = 0, sets
    // position[2] = 1, and the last row, i = 8, sets position[18] = 9.
    for (size_t i = 0; i < std::size(kTexts); ++i)
        position[kTexts[i].n] = static_cast<uint8_t>(i + 1);
    return position;
}();

const TextField* text_field_of(unsigned n)
{
    // The bound is tested before the table is read, so any n may be asked for. Number 5 finds
    // position 2 and so kTexts[1]; number 12 finds 0 and gives nullptr.
    return n < kTextPosition.size() && kTextPosition[n] != 0 ? &kTexts[kTextPosition[n] - 1]
                                                             : nullptr;
}

// The subfield is a count octet followed by that many groups of 4 octets. The group is marked
// present even when the count is 0, and then no time is written.
void decode_times(Plan& v, const ast_subfield_t& sf)
{
    const uint8_t* d = sf.data;
    v.tod.present = 1;
    v.tod.count = d[0];
    if (v.tod.count > kMaxTimes) {
        ast_log(AST_LOG_WARNING, "I062/390 SF#12 time count %u exceeds max %u, clamped.",
                static_cast<unsigned>(d[0]), kMaxTimes);
        // The clamp must come before the length test and the loop, which both work from this
        // count. With 20 announced, the first 14 are decoded and the other 6 are left out of the
        // value.
        v.tod.count = kMaxTimes;
    }
    // Two groups need 1 + 2 * 4 = 9 octets, so a length of 8 or less returns before any group is
    // read.
    if (v.tod.count == 0 || sf.length <= 4 * v.tod.count)
        return;
    for (uint64_t i = 0; i < v.tod.count; ++i) {
        // The 1 steps over the count octet: group 0 starts at octet 1, group 2 at octet 9.
        const uint8_t* g = d + 1 + 4 * i;
        ast_dataitem_062_390_time_t& t = v.tod.times[i];
        // The type is the upper five bits and the day the two below them: 0x1A gives type 3 (AOBT)
        // and day 1 (YESTERDAY). A type can reach 31 and a day 3, more than the name tables hold,
        // so times_detail checks both.
        t.typ = g[0] >> 3;
        t.day = (g[0] >> 1) & 3;
        t.hour = g[1] & 0x1F;
        t.minute = g[2] & 0x3F;
        // AVS set means the seconds were not sent.
        t.seconds_available = (g[3] >> 7) == 0;
        // A second of 0 is ambiguous on its own; readers must look at seconds_available first, as
        // times_detail does.
        t.second = t.seconds_available ? g[3] & 0x3F : 0;
    }
}

// Runs before any subfield is decoded and again when an item does not split, so the LSB is set in
// the absent state too.
void plan_constants(Plan& v)
{
    v.cfl.lsb = 25.0;
}

// fill_compound calls this once per announced subfield, in ascending order. The octets are indexed
// without a length check because the layout fixes the size of each subfield handled in the switch,
// apart from the repetitive number 12, which checks its own.
void decode_plan_subfield(Plan& v, unsigned n, const ast_subfield_t& sf)
{
    const uint8_t* d = sf.data;
    if (const TextField* f = text_field_of(n)) {
        f->fill(v, sf);
        return;
    }
    switch (n) {
    case 1:
        v.tag = {1, d[0], d[1]};
        break;
    case 3:
        // Two bits of type, three spare bits, then a 27-bit number whose top three bits share the
        // first octet. The octets 41 00 00 05 (hex) give type 1 and number 0x1000005 = 16777221.
        v.ifi = {1, uint32_t(d[0] >> 6),
                 static_cast<uint32_t>(d[0] & 7) << 24 | static_cast<uint32_t>(d[1]) << 16 |
                     u16(d + 2)};
        break;
    case 4:
        // Three two-bit codes and a flag, from the top: 0x58 is 01 01 10 0 0, so GAT, VFR, RVSM
        // exempt and no high priority. plan_summary prints that as "GAT VFR".
        v.fct = {1, uint32_t(d[0] >> 6), uint32_t((d[0] >> 4) & 3), uint32_t((d[0] >> 2) & 3),
                 uint8_t((d[0] >> 1) & 1)};
        break;
    case 6:
        v.wtc = {1, static_cast<char>(d[0])};
        break;
    case 10:
        // The assignment replaces the whole group, so the LSB set by plan_constants is handed back
        // in; left out, it would be lost. The count is in quarter flight levels of 25 ft: 1400
        // gives 35000 ft.
        v.cfl = {1, u16(d), v.cfl.lsb, static_cast<int32_t>(u16(d) * 25)};
        break;
    case 11:
        v.ctl = {1, d[0], d[1]};
        break;
    case 12:
        decode_times(v, sf);
        break;
    case 14:
        v.sts = {1, uint32_t(d[0] >> 6), uint32_t((d[0] >> 4) & 3)};
        break;
    case 17:
        // The validity flag is bit 4 of the first octet and the code the low 12 bits of both,
        // three bits per octal digit: 0x1FC0 gives valid and 0xFC0, which is 7700 in octal.
        v.pem = {1, uint8_t((d[0] >> 4) & 1), u16(d) & 0x0FFF};
        break;
    // The cases above and the rows of kTexts together take all 18 numbers of the layout, so
    // fill_compound brings none here.
    default:
        break;
    }
}

// In this and the following name tables the position is the code as sent, so entries must not be
// reordered. Tables of four cover a two-bit code completely; those of three leave code 3 to the
// fallback of name_or.
constexpr const char* kNumberType[] = {"PLN", "U1", "U2", "U3"};
constexpr const char* kNumberTypeLong[] = {"PLAN_NUMBER", "UNIT1", "UNIT2", "UNIT3"};
constexpr const char* kGatOat[] = {"UNKNOWN", "GAT", "OAT", "N/A"};
constexpr const char* kFlightRules[] = {"IFR", "VFR", "N/A", "VFR_CTRL"};
constexpr const char* kRvsm[] = {"UNKNOWN", "APPROVED", "EXEMPT", "NOT_APPROVED"};
constexpr const char* kOccupation[] = {"EMPTY", "OCCUPIED", "UNKNOWN"};
constexpr const char* kAvailability[] = {"AVAILABLE", "UNAVAILABLE", "UNKNOWN"};
constexpr const char* kDay[] = {"TODAY", "YESTERDAY", "TOMORROW"};

struct TimeType
{
    const char* code;
    const char* description;
};
// Indexed by the five-bit time type, so a new type belongs at the end or at its own code. Codes 14
// to 31 have no entry.
constexpr TimeType kTimeTypes[] = {
    {"SOBT", "Scheduled off-block time"},
    {"EOBT", "Estimated off-block time"},
    {"ETD", "Estimated take-off time"},
    {"AOBT", "Actual off-block time"},
    {"PRWT", "Predicted time at runway hold"},
    {"ARWT", "Actual time at runway hold"},
    {"ALUT", "Actual line-up time"},
    {"ATD", "Actual take-off time"},
    {"ETA", "Estimated time of arrival"},
    {"PLDT", "Predicted landing time"},
    {"ATA", "Actual landing time"},
    {"AORT", "Actual time off runway"},
    {"PGTT", "Predicted time to gate"},
    {"ABT", "Actual on-block time"},
};

// N is taken from the array itself, so the bound follows a table that grows or shrinks.
template <size_t N>
const char* name_or(const char* const (&names)[N], uint32_t index, const char* fallback)
{
    return index < N ? names[index] : fallback;
}

// Reached through subfield_text, which has already emptied the text and checked that the value
// holds subfield n. That is why the default case can stand for subfield 17 alone.
void plan_summary(char* text, size_t size, const Plan& v, unsigned n)
{
    if (const TextField* f = text_field_of(n)) {
        // The received text is passed as an argument, not as the format, so a percent sign in it
        // is printed as it is. No escaping here, as this is plain text.
        text_format(text, size, "%s", f->text(v));
        return;
    }
    switch (n) {
    case 1:
        text_format(text, size, "SAC:%03d SIC:%03d", int(v.tag.sac), int(v.tag.sic));
        break;
    case 3:
        text_format(text, size, "TYP:%s NUM:%u", name_or(kNumberType, v.ifi.typ, ""), v.ifi.nbr);
        break;
    case 4: {
        Line line(text, size);
        // Codes without a word add nothing: 0 and 3 here, 2 for the flight rules, and everything
        // but 1 for RVSM.
        line.add(v.fct.gat_oat == 1 ? "GAT " : v.fct.gat_oat == 2 ? "OAT " : "");
        line.add(v.fct.fr1_fr2 == 0   ? "IFR "
                 : v.fct.fr1_fr2 == 1 ? "VFR "
                 : v.fct.fr1_fr2 == 3 ? "CVFR "
                                      : "");
        line.add(v.fct.rvsm == 1 ? "RVSM " : "");
        line.add(v.fct.hpr ? "HPR " : "");
        // Each word brings its own blank, which leaves one after the last word.
        line.trim();
        break;
    }
    case 6:
        text_format(text, size, "%c", v.wtc.wtc);
        break;
    case 10:
        text_format(text, size, "%05d FT", v.cfl.level);
        break;
    case 11:
        text_format(text, size, "CEN:%03u POS:%03u", v.ctl.centre, v.ctl.position);
        break;
    case 12:
        text_format(text, size, "%zu TIMES", static_cast<size_t>(v.tod.count));
        break;
    case 14:
        text_format(text, size, "EMP:%s AVL:%s", name_or(kOccupation, v.sts.emp, "INVALID"),
                    name_or(kAvailability, v.sts.avl, "INVALID"));
        break;
    default:
        // The code is shown only when flagged valid, as four octal digits with leading zeros:
        // 0x1C0 prints as 0700.
        if (v.pem.va)
            text_format(text, size, "%04o", v.pem.code);
        else
            text_format(text, size, "INVALID");
        break;
    }
}

// A text subfield's detail: the text, then each octet as hex, decimal and character. The
// octets come from outside: every character is escaped before it reaches the HTML.
void text_detail(char* text, size_t size, const Plan& v, const TextField& f,
                 const ast_subfield_t& sf)
{
    Html html(text, size);
    // Eight characters at up to six octets each once escaped, plus the terminator. The longest
    // text subfield of the layout has 7 octets; a longer one would need this buffer and the Cell
    // below enlarged.
    char escaped[8 * 6 + 1];
    html.paragraph(
        Cell<96>("%s: %s", f.label, ast_html_escaped(escaped, sizeof escaped, f.text(v))));
    html.table_begin();
    html.header("Octet", "Hex", "Dec", "ASCII");
    // Walks the octets of the item, not the decoded text, so octets behind a zero octet, where the
    // text above ends, still get their row.
    for (uint64_t i = 0; i < sf.length; ++i) {
        // The escaper takes a string, so each octet is made one; a zero octet becomes an empty
        // string.
        const char c[2] = {static_cast<char>(sf.data[i]), '\0'};
        char cell[8];
        html.row(Cell<12>("Octet[%u]", static_cast<unsigned>(i + 1)), Cell<8>("0x%.2X", sf.data[i]),
                 Cell<8>("%03u", sf.data[i]), ast_html_escaped(cell, sizeof cell, c));
    }
    html.table_end();
}

void times_detail(char* text, size_t size, const Plan& v)
{
    Html html(text, size);
    html.table_begin();
    html.header("Type", "Description", "Date", "Time");
    // The count was clamped by decode_times, which keeps this loop inside the decoded times. A
    // count of 0 leaves just the header row.
    for (uint64_t i = 0; i < v.tod.count; ++i) {
        const ast_dataitem_062_390_time_t& t = v.tod.times[i];
        // A type without an entry still gets its row, with dashes and "Unknown time", so its day
        // and time are not lost.
        const bool known = t.typ >= 0 && t.typ < static_cast<int32_t>(std::size(kTimeTypes));
        const Cell<16> time = t.seconds_available
                                  ? Cell<16>("%02d:%02d:%02d", t.hour, t.minute, t.second)
                                  : Cell<16>("%02d:%02d", t.hour, t.minute);
        html.row(known ? kTimeTypes[t.typ].code : "----",
                 known ? kTimeTypes[t.typ].description : "Unknown time",
                 name_or(kDay, static_cast<uint32_t>(t.day), "UNKNOWN"), time);
    }
    html.table_end();
}

void plan_detail(char* text, size_t size, const Plan& v, unsigned n)
{
    // The result is dereferenced unchecked: subfield_text calls a writer only with an n for which
    // announced has found the subfield. Any other caller must make sure of the same.
    const ast_subfield_t& sf = *announced(v, n);
    if (const TextField* f = text_field_of(n)) {
        text_detail(text, size, v, *f, sf);
        return;
    }
    switch (n) {
    case 1:
        // The flight plan system's SAC/SIC, with the host's names for them.
        ast_dataitem_data_source_identifier_get_detail_html(
            text, size, ast_dataitem_t{sf.data, 2, kId390 * 1000 + 1, 1});
        break;
    case 3:
        table(text, size, "Bit", [&](Html& html) {
            // The mask holds the index to the four names of the table.
            html.row("Bit[0-1]", "TYPE", kNumberTypeLong[v.ifi.typ & 3]);
            html.row("Bit[2-4]", "SPARE", "0");
            html.row("Bit[5-31]", "NUMBER", Cell<12>("%u", v.ifi.nbr));
        });
        break;
    case 4:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-1]", "GAT_OAT", kGatOat[v.fct.gat_oat & 3]);
            html.row("Bit[2-3]", "FR", kFlightRules[v.fct.fr1_fr2 & 3]);
            html.row("Bit[4-5]", "RVSM", kRvsm[v.fct.rvsm & 3]);
            html.row("Bit[6]", "HIGH_PRIORITY_FLIGHT", v.fct.hpr ? "YES" : "NO");
            html.row("Bit[7]", "SPARE", "0");
        });
        break;
    case 6: {
        Html html(text, size);
        char c[2] = {v.wtc.wtc, '\0'};
        char escaped[8];
        html.paragraph(
            Cell<48>("Wake Turbulence Category: %s", ast_html_escaped(escaped, sizeof escaped, c)));
        html.table_begin();
        html.header("Octet", "Hex", "Dec", "ASCII");
        // Reuses the buffer that the paragraph above has filled, so this row must stay after it.
        html.row("Octet[1]", Cell<8>("0x%.2X", sf.data[0]), Cell<8>("%03u", sf.data[0]), escaped);
        html.table_end();
        break;
    }
    case 10:
        table(text, size, "Bit", [&](Html& html) {
            // Both rows show the same 16 bits: 1400 as sent in quarter flight levels, then 35000
            // in feet.
            html.row("Bit[0-15]", "CFL LSB=1/4 FL", Cell<12>("%u", v.cfl.raw));
            html.row("Bit[0-15]", "CFL LSB=FT", Cell<12>("%u", static_cast<unsigned>(v.cfl.level)));
        });
        break;
    case 11:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-7]", "CENTRE", Cell<12>("%u", v.ctl.centre));
            html.row("Bit[8-15]", "POSITION", Cell<12>("%u", v.ctl.position));
        });
        break;
    case 12:
        times_detail(text, size, v);
        break;
    case 14:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-1]", "OCCUPATION", name_or(kOccupation, v.sts.emp, "INVALID"));
            html.row("Bit[2-3]", "AVAILABILITY", name_or(kAvailability, v.sts.avl, "INVALID"));
            html.row("Bit[4-7]", "SPARE", "0");
        });
        break;
    default:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-2]", "SPARE", "0");
            html.row("Bit[3]", "VALID", catalex::module::flag_text(v.pem.va));
            // Each octal digit is cut out by powers of 8: for 7700 octal, which is 4032, 4032 /
            // 512 = 7, then 448 / 64 = 7, and the last two digits are 0.
            html.row("Bit[4-6]", "CODE-A", Cell<4>("%o", v.pem.code / 512));
            html.row("Bit[7-9]", "CODE-B", Cell<4>("%o", (v.pem.code % 512) / 64));
            html.row("Bit[10-12]", "CODE-C", Cell<4>("%o", (v.pem.code % 64) / 8));
            html.row("Bit[13-15]", "CODE-D", Cell<4>("%o", v.pem.code % 8));
        });
        break;
    }
}

// ---- I062/500: one standard deviation per field, as data ----

void accuracy_constants(Accuracy& v)
{
    // About 0.00000536 degrees per count.
    constexpr double kDegreesLsb = 180.0 / 33554432.0; // 180/2^25
    v.apc.x.lsb = v.apc.y.lsb = 0.5;
    v.cov.lsb = 0.5;
    v.apw.latitude.lsb = v.apw.longitude.lsb = kDegreesLsb;
    v.aga.sigma.lsb = 6.25;
    v.aba.sigma.lsb = 25.0;
    v.atv.x.lsb = v.atv.y.lsb = 0.25;
    v.aa.x.lsb = v.aa.y.lsb = 0.25;
    v.arc.sigma.lsb = 6.25;
}

// Reads the LSB from the group it fills: a raw 7 with an LSB of 0.5 gives 3.5. With the LSB still
// 0 every value would come out as 0.
void sigma(ast_dataitem_062_sigma_t& s, uint32_t raw)
{
    s.raw = raw;
    s.value = raw * s.lsb;
}

void decode_accuracy_subfield(Accuracy& v, unsigned n, const ast_subfield_t& sf)
{
    const uint8_t* d = sf.data;
    switch (n) {
    case 1:
        v.apc.present = 1;
        sigma(v.apc.x, u16(d));
        sigma(v.apc.y, u16(d + 2));
        break;
    case 2:
        v.cov.present = 1;
        // The covariance is the one signed field here. The cast turns 0xFFFE into -2, hence -1.00;
        // without it the value would be 32767.
        v.cov.raw = static_cast<int16_t>(u16(d));
        v.cov.value = v.cov.raw * v.cov.lsb;
        break;
    case 3:
        v.apw.present = 1;
        sigma(v.apw.latitude, u16(d));
        sigma(v.apw.longitude, u16(d + 2));
        break;
    case 4:
        v.aga.present = 1;
        sigma(v.aga.sigma, d[0]);
        break;
    case 5:
        v.aba.present = 1;
        sigma(v.aba.sigma, d[0]);
        break;
    case 6:
        v.atv.present = 1;
        sigma(v.atv.x, d[0]);
        sigma(v.atv.y, d[1]);
        break;
    case 7:
        v.aa.present = 1;
        sigma(v.aa.x, d[0]);
        sigma(v.aa.y, d[1]);
        break;
    // Number 8, the only one left, as fill_500 has just the first 8 subfields decoded.
    default:
        v.arc.present = 1;
        sigma(v.arc.sigma, d[0]);
        break;
    }
}

void accuracy_summary(char* text, size_t size, const Accuracy& v, unsigned n)
{
    switch (n) {
    case 1:
        text_format(text, size, "X:%.2f Y:%.2f M", v.apc.x.value, v.apc.y.value);
        break;
    case 2:
        text_format(text, size, "%.2f M", v.cov.value);
        break;
    case 3:
        text_format(text, size, "LAT:%.2f LON:%.2f DEG", v.apw.latitude.value,
                    v.apw.longitude.value);
        break;
    case 4:
    case 5:
        // Both altitude groups hold a single sigma in feet, so they share the line and differ only
        // in which group is read.
        text_format(text, size, "%.2f FT", (n == 4 ? v.aga : v.aba).sigma.value);
        break;
    case 6:
        text_format(text, size, "X:%.2f Y:%.2f M/S", v.atv.x.value, v.atv.y.value);
        break;
    case 7:
        text_format(text, size, "X:%.2f Y:%.2f M/S2", v.aa.x.value, v.aa.y.value);
        break;
    default:
        text_format(text, size, "%.2f FT/MIN", v.arc.sigma.value);
        break;
    }
}

// Two rows per standard deviation: the raw count and the value in its unit.
void sigma_rows(Html& html, const char* octets, const char* raw_label, const char* label,
                const ast_dataitem_062_sigma_t& s)
{
    html.row(octets, raw_label, Cell<12>("%u", s.raw));
    html.row(octets, label, Cell<20>("%.2f", s.value));
}

void accuracy_detail(char* text, size_t size, const Accuracy& v, unsigned n)
{
    // The rows are written while table runs, between its header and its end, so capturing v and n
    // by reference is sound.
    table(text, size, "Octet", [&](Html& html) {
        switch (n) {
        case 1:
            sigma_rows(html, "Octet[0-1]", "X-COMPONENT LSB=0.5M", "X-COMPONENT LSB=M", v.apc.x);
            sigma_rows(html, "Octet[2-3]", "Y-COMPONENT LSB=0.5M", "Y-COMPONENT LSB=M", v.apc.y);
            break;
        case 2:
            html.row("Octet[0-1]", "XY_COVARIANCE LSB=0.5M", Cell<12>("%d", v.cov.raw));
            html.row("Octet[0-1]", "XY_COVARIANCE LSB=M", Cell<20>("%.2f", v.cov.value));
            break;
        case 3:
            sigma_rows(html, "Octet[0-1]", "LATITUDE LSB=180/2^25 DEG", "LATITUDE LSB=DEG",
                       v.apw.latitude);
            sigma_rows(html, "Octet[2-3]", "LONGITUDE LSB=180/2^25 DEG", "LONGITUDE LSB=DEG",
                       v.apw.longitude);
            break;
        case 4:
            sigma_rows(html, "Octet[0]", "GEOMETRIC_ALTITUDE LSB=6.25 FT",
                       "GEOMETRIC_ALTITUDE LSB=FT", v.aga.sigma);
            break;
        case 5:
            sigma_rows(html, "Octet[0]", "BAROMETRIC_ALTITUDE LSB=1/4 FL",
                       "BAROMETRIC_ALTITUDE LSB=FT", v.aba.sigma);
            break;
        case 6:
            sigma_rows(html, "Octet[0]", "X-COMPONENT LSB=0.25M/S", "X-COMPONENT LSB=M/S", v.atv.x);
            sigma_rows(html, "Octet[1]", "Y-COMPONENT LSB=0.25M/S", "Y-COMPONENT LSB=M/S", v.atv.y);
            break;
        case 7:
            sigma_rows(html, "Octet[0]", "X-COMPONENT LSB=0.25M/S2", "X-COMPONENT LSB=M/S2",
                       v.aa.x);
            sigma_rows(html, "Octet[1]", "Y-COMPONENT LSB=0.25M/S2", "Y-COMPONENT LSB=M/S2",
                       v.aa.y);
            break;
        default:
            sigma_rows(html, "Octet[0]", "ROCD LSB=6.25 FT/MIN", "ROCD LSB=FT/MIN", v.arc.sigma);
            break;
        }
    });
}

// ---- I062/510 ----

// A whole number of 3-octet groups, at most 16, whose FX bits chain exactly to the end:
// a last group announcing another, or an early group ending the chain, is refused.
bool pairs_qualify(const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.id != kId510 || item.length == 0 ||
        item.length % 3 != 0 || item.length > 3 * kMaxTrackPairs)
        return false;
    // For 6 octets, the lowest bit of octet 2 must be set, as 3 < 6, and that of octet 5 must be
    // clear. The length test above guarantees that the last step lands exactly on the end.
    for (uint64_t end = 3; end <= item.length; end += 3)
        if (((item.data[end - 1] & 1) != 0) != (end < item.length))
            return false;
    return true;
}

} // namespace

// Generates init, decode, the decode adapter and the two subfield texts. The generated decode goes
// through fill_390 at the end of the file and clears the whole value first, so callers may pass
// uninitialised memory.
AST_062_IN_PLACE_ITEM(390, ast_dataitem_062_390_t, plan_constants, plan_summary, plan_detail)
AST_062_IN_PLACE_ITEM(500, ast_dataitem_062_500_t, accuracy_constants, accuracy_summary,
                      accuracy_detail)

extern "C" {

// ======================= I062/510 Composed Track Number =======================
// The system track's master local track (first group) and its slaves: per group the
// system unit and that unit's 15-bit track number.

void ast_dataitem_062_510_init(ast_dataitem_062_510_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_062_510_t{};
}

ast_dataitem_062_510_t* ast_dataitem_062_510_decode(ast_dataitem_062_510_t* value,
                                                    ast_dataitem_t item)
{
    if (value == nullptr)
        return nullptr;
    *value = ast_dataitem_062_510_t{};
    // A refused item still returns the pointer, to a zeroed value. Callers must look at present; a
    // null result means only that value was null.
    if (!pairs_qualify(item))
        return value;
    value->count = static_cast<int32_t>(item.length / 3);
    for (int32_t i = 0; i < value->count; ++i) {
        const uint8_t* g = item.data + 3 * i;
        value->unit[i] = g[0];
        // The shift drops the FX bit: the octets 0x02 0x47 form 583, which gives track number 291.
        // The largest possible number is 32767.
        value->track_number[i] = u16(g + 1) >> 1;
    }
    value->present = 1;
    return value;
}

ast_dataitem_value_t ast_dataitem_062_510_decode_ex(void* value, uint64_t size, ast_dataitem_t item)
{
    return catalex::cat062::decode_in_place<ast_dataitem_062_510_t, ast_dataitem_062_510_decode>(
        value, size, item);
}

void ast_dataitem_062_510_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // The text is emptied before the item is judged, so a refused item leaves no old text behind.
    // The count comes straight from the length, without decoding.
    if (text_reset(text, size) && pairs_qualify(item))
        text_format(text, size, "NUM_TRACKS:%d", static_cast<int>(item.length / 3));
}

void ast_dataitem_062_510_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    ast_dataitem_062_510_t v;
    // The decode cannot return null here, because &v is not null; only present needs testing.
    if (!ast_dataitem_062_510_decode(&v, item)->present)
        return;
    html.table_begin();
    html.header("Octets", "Unit ID", "Track Number");
    // Octets are counted from 0 here, so the second group is labelled Octet[3-5].
    for (int i = 0; i < v.count; ++i)
        html.row(Cell<16>("Octet[%d-%d]", 3 * i, 3 * i + 2),
                 Cell<16>("0x%.2X - %d", v.unit[i], static_cast<int>(v.unit[i])),
                 Cell<8>("%d", static_cast<int>(v.track_number[i])));
    html.table_end();
}

} // extern "C"

// held must describe what value really contains. Claiming the absent state for a value with
// decoded groups skips the clearing, and groups the new item does not announce would keep their
// old content.
void catalex::cat062::fill_390(ast_dataitem_062_390_t& value, const ast_dataitem_t& item, Held held)
{
    fill_compound<kId390, 18, Plan, plan_constants, decode_plan_subfield>(value, item, held,
                                                                          layouts::kI062_390);
}

void catalex::cat062::fill_500(ast_dataitem_062_500_t& value, const ast_dataitem_t& item, Held held)
{
    // The 8 is the number of leading layout entries passed to the decoder, here all of them. A
    // subfield added to the layout is split but not decoded until this count and the switch
    // follow.
    fill_compound<kId500, 8, Accuracy, accuracy_constants, decode_accuracy_subfield>(
        value, item, held, layouts::kI062_500);
}
