// CAT062 compound items about where the track's data came from: military Mode 5 and
// extended Mode 1 (I062/110), how old each kind of update is (I062/290 by sensor type,
// I062/295 by aircraft-derived parameter) and the last plot of the sensor that updated
// the track (I062/340).
#include "../core/access_internal.h"
#include "cat062_internal.h"
#include "module_common.h"

#include <iterator>

using namespace catalex::items;
using catalex::cat062::announced;
using catalex::cat062::asked_subfield;
using catalex::cat062::prepare;
using catalex::cat062::table;
using catalex::module::flag_text;
using catalex::module::Line;

namespace {

// Decodes four CAT062 compound items into plain structures and renders one subfield at a time as a
// short summary or an HTML table. The fill functions at the end give fill_compound a subfield
// count, a constants hook, a subfield decoder and a layout; the decoders then write one group or
// array slot per subfield together with its present flag. The public decode functions run such a
// fill on a local value, and the text functions decode the item again before picking the subfield
// asked for. A subfield id is the item id times 1000 plus the subfield number, so 62340001 is
// subfield 1 of I062/340.
constexpr uint32_t kId110 = 62110, kId290 = 62290, kId295 = 62295, kId340 = 62340;
constexpr double kPositionLsb = 180.0 / 8388608.0; // 180/2^23 degrees
constexpr double kAgeLsb = 0.25;                   // s
constexpr double kRhoLsb = 1.0 / 256.0;            // NM
constexpr double kThetaLsb = 360.0 / 65536.0;      // degrees

// Reads a big-endian two's complement number from n octets, leaving out the first skipped_bits
// bits, which hold flags or spares. With n = 2 and skipped_bits = 2 the number has 14 bits, so its
// range is -8192 to 8191.
int32_t signed_field(const uint8_t* octets, int n, int skipped_bits)
{
    int32_t value = 0;
    catalex::bits::read_int_be_bits(&value, octets, n, skipped_bits);
    return value;
}

// Unsigned twin of signed_field, for codes, ranges and angles that have no sign. With n = 2 and
// skipped_bits = 4 it yields the low 12 bits, 0 to 4095.
uint32_t unsigned_field(const uint8_t* octets, int n, int skipped_bits)
{
    uint32_t value = 0;
    catalex::bits::read_uint_be_bits(&value, octets, n, skipped_bits);
    return value;
}

// Flag words of a one-line summary: the set ones, blank-separated.
void flag_words(char* text, size_t size, std::initializer_list<std::pair<int, const char*>> words)
{
    // The words bring their own trailing blank, so they can be joined without knowing which one
    // comes last; trim then takes off the final blank. M5 and MC set give "M5 MC", and no flag set
    // gives an empty text.
    Line line(text, size);
    for (const auto& [flag, word] : words)
        if (flag)
            line.add(word);
    line.trim();
}

// ---- I062/110 ----

void constants_110(ast_dataitem_062_110_t& v)
{
    // The scale factors are stored in the value too, so a reader of the raw numbers can convert
    // them. They have to be in place before the subfields are decoded, because the time offset is
    // computed from v.tos.lsb.
    v.pos.latitude_lsb = kPositionLsb;
    v.pos.longitude_lsb = kPositionLsb;
    v.ga.lsb = 25.0;
    v.tos.lsb = 1.0 / 128.0;
}

// One subfield's octets into its group; the sizes were checked by the split.
void decode_110_subfield(ast_dataitem_062_110_t& v, unsigned n, const ast_subfield_t& sf)
{
    const uint8_t* d = sf.data;
    // n counts subfields from 1, in the order of the item's layout. The last one, 7, is taken by
    // the default branch, so a new subfield number would need its own case before the count in
    // fill_110 could grow.
    switch (n) {
    case 1: {
        const uint8_t o = d[0];
        // The braces fill the group by position: first the present flag, then the eight bits from
        // the highest to the lowest. Reordering the members of the structure would silently swap
        // flags here.
        v.sum = {1,
                 uint8_t(o >> 7),
                 uint8_t((o >> 6) & 1),
                 uint8_t((o >> 5) & 1),
                 uint8_t((o >> 4) & 1),
                 uint8_t((o >> 3) & 1),
                 uint8_t((o >> 2) & 1),
                 uint8_t((o >> 1) & 1),
                 uint8_t(o & 1)};
        break;
    }
    case 2:
        v.pmn.present = 1;
        // The PIN is the low 14 bits of the first two octets. The national origin (5 bits) and the
        // mission code (6 bits) sit in the low end of an octet each, and the masks drop the spare
        // bits above them.
        v.pmn.pin = unsigned_field(d, 2, 2);
        v.pmn.nat = d[2] & 0x1F;
        v.pmn.mis = d[3] & 0x3F;
        break;
    case 3:
        v.pos.present = 1;
        // Latitude and longitude are 24-bit signed numbers, three octets each. A raw latitude of
        // 4194304 (0x400000) is half of 2^23 and comes out as 90 degrees; negative values are
        // south or west.
        v.pos.latitude_raw = signed_field(d, 3, 0);
        v.pos.longitude_raw = signed_field(d + 3, 3, 0);
        v.pos.latitude = v.pos.latitude_raw * kPositionLsb;
        v.pos.longitude = v.pos.longitude_raw * kPositionLsb;
        break;
    case 4:
        v.ga.present = 1;
        v.ga.res = (d[0] >> 6) & 1;
        // Below the spare bit and the RES bit lie 14 signed bits in steps of 25 ft. Raw 400 is
        // 10000 ft, and the lowest value, -8192, is -204800 ft, so the integer product cannot
        // overflow.
        v.ga.raw = signed_field(d, 2, 2);
        v.ga.altitude = v.ga.raw * 25;
        break;
    case 5:
        v.em1.present = 1;
        // Four spare bits come first; the remaining 12 bits are four octal digits, which is why
        // the summary prints them with %o.
        v.em1.code = unsigned_field(d, 2, 4);
        break;
    case 6:
        v.tos.present = 1;
        // The cast to int8_t gives the octet its sign. 0xC0 becomes -64 and, at 1/128 s, an offset
        // of -0.5 s; read as unsigned it would be +1.5 s.
        v.tos.raw = static_cast<int8_t>(d[0]);
        v.tos.offset = v.tos.raw * v.tos.lsb;
        break;
    default: {
        const uint8_t o = d[0];
        // Five flags in the low bits, X5 in bit 4 down to X1 in bit 0; the three bits above them
        // are not looked at.
        v.xp = {1,
                uint8_t((o >> 4) & 1),
                uint8_t((o >> 3) & 1),
                uint8_t((o >> 2) & 1),
                uint8_t((o >> 1) & 1),
                uint8_t(o & 1)};
        break;
    }
    }
}

// ---- I062/290 and I062/295: one age per subfield ----

template <typename Value>
void age_constants(Value& v)
{
    // Both age items use the same quarter-second step, which lets one set of templates serve the
    // two structures as long as they name their members alike.
    v.age_lsb = kAgeLsb;
}

// One age: one octet, but for the ADS-C age of I062/290, which has two.
template <typename Value>
void decode_age(Value& v, unsigned n, const ast_subfield_t& sf)
{
    // The length found by the split decides the width. One octet reaches 255 * 0.25 = 63.75 s, two
    // octets reach 16383.75 s; reading only the first of two would return the high octet as the
    // age.
    v.age_raw[n - 1] = unsigned_field(sf.data, sf.length >= 2 ? 2 : 1, 0);
    v.age[n - 1] = v.age_raw[n - 1] * kAgeLsb;
    // The age is kept in two forms, as parallel arrays and as present/value pairs in ages. Both
    // must be written together, or readers of one form would disagree with readers of the other.
    // Subfield n lives at index n - 1.
    v.age_present[n - 1] = 1;
    v.ages[n - 1] = {1, v.age[n - 1]};
}

// Expects a text the caller has already reset, because nothing is written when asked_subfield
// answers 0. A raw age of 10 prints as "2.50 SEC".
template <typename Value>
void age_summary(char* text, size_t size, const Value& v, uint32_t subfield_id)
{
    if (const unsigned n = asked_subfield(v, subfield_id))
        text_format(text, size, "%.2f SEC", v.age[n - 1]);
}

// Shows the same age twice, first as the raw count of quarter seconds and then in seconds. Like
// age_summary it leaves the reset text alone when asked_subfield answers 0, which also keeps n - 1
// from wrapping round to a huge index.
template <typename Value>
void age_detail(char* text, size_t size, const Value& v, uint32_t subfield_id)
{
    const unsigned n = asked_subfield(v, subfield_id);
    if (n == 0)
        return;
    table(text, size, "Octet", [&](Html& html) {
        html.row("Octet[0]", "AGE LSB:1/4 SEC", Cell<12>("%d", static_cast<int>(v.age_raw[n - 1])));
        html.row("Octet[0]", "AGE LSB:SEC", Cell<16>("%.2f", v.age[n - 1]));
    });
}

// ---- I062/340 ----

void constants_340(ast_dataitem_062_340_t& v)
{
    // Range and bearing have separate steps: 1/256 NM, and a full circle split into 65536 parts.
    // The height step is 25 ft.
    v.pos.rho_lsb = kRhoLsb;
    v.pos.theta_lsb = kThetaLsb;
    v.hei.lsb = 25.0;
}

// Writes one subfield into its group, with n counted from 1. The default branch takes subfield 6,
// the report type, the last one that fill_340 announces to fill_compound.
void decode_340_subfield(ast_dataitem_062_340_t& v, unsigned n, const ast_subfield_t& sf)
{
    const uint8_t* d = sf.data;
    switch (n) {
    case 1:
        v.sid = {1, d[0], d[1]};
        break;
    case 2:
        v.pos.present = 1;
        // Range and bearing are unsigned 16-bit numbers. A raw range of 2560 is 10 NM, and a raw
        // bearing of 16384 is a quarter circle, 90 degrees.
        v.pos.rho_raw = unsigned_field(d, 2, 0);
        v.pos.theta_raw = unsigned_field(d + 2, 2, 0);
        v.pos.rho = v.pos.rho_raw * kRhoLsb;
        v.pos.theta = v.pos.theta_raw * kThetaLsb;
        break;
    case 3:
        v.hei.present = 1;
        // The height is signed, so a target below the reference level gives a negative number of
        // feet. Raw 400 is 10000 ft.
        v.hei.raw = signed_field(d, 2, 0);
        v.hei.height = v.hei.raw * 25;
        break;
    case 4:
        // The two top bits are the not-validated and garbled flags, and the 14 bits below them are
        // a signed flight level in quarters. Octets 0x85 0x78 give v = 1, g = 0 and code 1400,
        // which is FL 350.
        v.mdc = {1, uint8_t(d[0] >> 7), uint8_t((d[0] >> 6) & 1), signed_field(d, 2, 2)};
        break;
    case 5:
        // Three flags and one spare bit stand before the 12-bit code. Skipping all four keeps a
        // set flag from turning up as part of the first octal digit.
        v.mda = {1, uint8_t(d[0] >> 7), uint8_t((d[0] >> 6) & 1), uint8_t((d[0] >> 5) & 1),
                 unsigned_field(d, 2, 4)};
        break;
    default: {
        const uint8_t o = d[0];
        // The type is the top three bits, followed by the simulated, fixed transponder and test
        // flags. 0x50 is type 2 (SSR) with the simulated flag set.
        v.typ = {1, uint32_t(o >> 5), uint8_t((o >> 4) & 1), uint8_t((o >> 3) & 1),
                 uint8_t((o >> 2) & 1)};
        break;
    }
    }
}

// Indexed by the three-bit report type, so it must keep eight entries in code order. The type is a
// bit sum at its low end: 1 is PSR, 2 is SSR and 3 is both.
constexpr const char* kReportTypeShort[] = {
    "TYPE:NO_DETECTION", "TYPE:PSR",       "TYPE:SSR",          "TYPE:PSR+SSR",
    "TYPE:ALL_CALL",     "TYPE:ROLL_CALL", "TYPE:PSR+ALL_CALL", "TYPE:PSR+ROLL_CALL",
};
// The same eight types in the same order, worded for the detail table. A change of meaning in one
// list has to be made in the other as well.
constexpr const char* kReportTypeLong[] = {
    "NO_DETECTION",
    "PSR",
    "SSR",
    "PSR + SSR",
    "MODE-S ALL CALL",
    "MODE-S ROLL CALL",
    "PSR + MODE-S ALL CALL",
    "PSR + MODE-S ROLL CALL",
};

} // namespace

AST_DECODE_ADAPTER(062, 110, ast_dataitem_062_110_t, ast_dataitem_062_110_decode)
AST_DECODE_ADAPTER(062, 290, ast_dataitem_062_290_t, ast_dataitem_062_290_decode)
AST_DECODE_ADAPTER(062, 295, ast_dataitem_062_295_t, ast_dataitem_062_295_decode)
AST_DECODE_ADAPTER(062, 340, ast_dataitem_062_340_t, ast_dataitem_062_340_decode)

extern "C" {

// ======================= I062/110 Mode 5 and extended Mode 1 =======================
// Mode 5 is the encrypted military IFF mode: which of its interrogation levels were
// answered (SUM), the PIN and national origin, the position and GNSS altitude the
// transponder reports, the 12-bit extended Mode 1 code and the X pulse flags.

void ast_dataitem_062_110_init(ast_dataitem_062_110_t* value)
{
    if (value != nullptr)
        prepare<ast_dataitem_062_110_t, constants_110>(*value);
}

ast_dataitem_062_110_t ast_dataitem_062_110_decode(ast_dataitem_t item)
{
    ast_dataitem_062_110_t value;
    // The local value is not initialised, so the fill is told Held::anything. The other Held
    // values make a claim about what the structure contains, which would not hold for raw stack
    // memory.
    catalex::cat062::fill_110(value, item, catalex::cat062::Held::anything);
    return value;
}

void ast_subfield_062_110_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    // The text is reset before anything else, so the early returns below leave a reset buffer
    // rather than the result of an earlier call.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_062_110_t v = ast_dataitem_062_110_decode(item);
    const unsigned n = asked_subfield(v, subfield_id);
    if (n == 0)
        return;
    // Checked after the subfield lookup, so an id for which nothing is found leaves the text as
    // reset, and only a found subfield under another item's id prints NOT_IMPLEMENTED.
    if (subfield_id / 1000 != kId110) {
        text_format(text, size, "NOT_IMPLEMENTED");
        return;
    }
    switch (n) {
    case 1:
        flag_words(text, size,
                   {{v.sum.m5, "M5 "},
                    {v.sum.id, "ID "},
                    {v.sum.da, "DA "},
                    {v.sum.m1, "M1 "},
                    {v.sum.m2, "M2 "},
                    {v.sum.m3, "M3 "},
                    {v.sum.mc, "MC "},
                    {v.sum.x, "X "}});
        break;
    case 2:
        text_format(text, size, "PIN:%u NAT:%u MIS:%u", v.pmn.pin, v.pmn.nat, v.pmn.mis);
        break;
    case 3:
        ast_latlon_to_dms_str(text, size, v.pos.latitude, v.pos.longitude);
        break;
    case 4:
        text_format(text, size, "%d FT", v.ga.altitude);
        break;
    case 5:
        // Octal shows the code in its usual four-digit notation: raw 668 prints as 1234.
        text_format(text, size, "%o", v.em1.code);
        break;
    case 6:
        // Six decimals leave room for the small step of 1/128 s: raw -64 prints as "-0.500000
        // SEC", raw 1 as "0.007813 SEC".
        text_format(text, size, "%f SEC", v.tos.offset);
        break;
    default:
        flag_words(text, size,
                   {{v.xp.x5, "X5 "},
                    {v.xp.xc, "XC "},
                    {v.xp.x3, "X3 "},
                    {v.xp.x2, "X2 "},
                    {v.xp.x1, "X1 "}});
        break;
    }
}

void ast_subfield_062_110_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    // This item has no bit table. The buffer is still reset, so a caller that shows it does not
    // display older text.
    text_reset(text, size);
}

// ======================= I062/290 and I062/295 ages =======================
// How long ago the system last updated the track from each kind of sensor (290), and
// how old each aircraft-derived value in the track is (295), in quarter seconds.

#define AST_062_AGES(iii)                                                                          \
    void ast_dataitem_062_##iii##_init(ast_dataitem_062_##iii##_t* value)                          \
    {                                                                                              \
        if (value != nullptr)                                                                      \
            prepare<ast_dataitem_062_##iii##_t, age_constants>(*value);                            \
    }                                                                                              \
    ast_dataitem_062_##iii##_t ast_dataitem_062_##iii##_decode(ast_dataitem_t item)                \
    {                                                                                              \
        ast_dataitem_062_##iii##_t value;                                                          \
        catalex::cat062::fill_##iii(value, item, catalex::cat062::Held::anything);                 \
        return value;                                                                              \
    }                                                                                              \
    void ast_subfield_062_##iii##_get_summary(char* text, size_t size, ast_dataitem_t item,        \
                                              uint32_t subfield_id)                                \
    {                                                                                              \
        if (text_reset(text, size) && subfield_id / 1000 == 62##iii)                               \
            age_summary(text, size, ast_dataitem_062_##iii##_decode(item), subfield_id);           \
    }                                                                                              \
    void ast_subfield_062_##iii##_get_detail_html(char* text, size_t size, ast_dataitem_t item,    \
                                                  uint32_t subfield_id)                            \
    {                                                                                              \
        if (text_reset(text, size) && subfield_id / 1000 == 62##iii)                               \
            age_detail(text, size, ast_dataitem_062_##iii##_decode(item), subfield_id);            \
    }
// Each use defines four C functions: init, decode, summary and detail. The number is pasted into
// the names and also after 62, giving 62290 to compare with subfield_id / 1000; thus 62290004
// passes and asks for subfield 4, while an id of another item leaves the text just reset.
AST_062_AGES(290)
AST_062_AGES(295)
#undef AST_062_AGES

// ======================= I062/340 Measured Information =======================
// The last plot that updated the track: which sensor, where it saw the target (polar,
// from that sensor), its 3-D height, the Mode C and Mode 3/A it read and what kind of
// detection it was.

void ast_dataitem_062_340_init(ast_dataitem_062_340_t* value)
{
    if (value != nullptr)
        prepare<ast_dataitem_062_340_t, constants_340>(*value);
}

ast_dataitem_062_340_t ast_dataitem_062_340_decode(ast_dataitem_t item)
{
    ast_dataitem_062_340_t value;
    // As for I062/110, the value is raw memory at this point, hence Held::anything.
    catalex::cat062::fill_340(value, item, catalex::cat062::Held::anything);
    return value;
}

void ast_subfield_062_340_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_062_340_t v = ast_dataitem_062_340_decode(item);
    // The lookup answers a number from 1, or 0 when there is nothing to show; that 0 must be
    // caught here, since the default branch below prints the report type.
    const unsigned n = asked_subfield(v, subfield_id);
    if (n == 0)
        return;
    if (subfield_id / 1000 != kId340) {
        text_format(text, size, "NOT_IMPLEMENTED");
        return;
    }
    switch (n) {
    case 1:
        text_format(text, size, "SAC:%03d SIC:%03d", static_cast<int>(v.sid.sac),
                    static_cast<int>(v.sid.sic));
        break;
    case 2:
        text_format(text, size, "RHO:%.1f THETA:%.1f", v.pos.rho, v.pos.theta);
        break;
    case 3:
        text_format(text, size, "HEIGHT:%d", v.hei.height);
        break;
    case 4:
        // The integer division drops the quarter levels and rounds toward zero: 1400 and 1403 both
        // print as 0350. The detail table keeps the fraction.
        text_format(text, size, "MODE_C:%04d%s%s", v.mdc.code / 4, v.mdc.v ? " NOT_VALIDATED" : "",
                    v.mdc.g ? " GARBLED" : "");
        break;
    case 5:
        // %04o keeps the leading zeros, so code 7 reads 0007 and not 7.
        text_format(text, size, "MODE_3/A:%04o%s%s%s", v.mda.code, v.mda.v ? " NOT_VALIDATED" : "",
                    v.mda.g ? " GARBLED" : "", v.mda.l ? " SMOOTHED" : "");
        break;
    default:
        text_format(text, size, "%s%s%s%s", kReportTypeShort[v.typ.type & 7],
                    v.typ.sim ? " SIM" : "", v.typ.rab ? " RAB" : "", v.typ.tst ? " TST" : "");
        break;
    }
}

void ast_subfield_062_340_get_detail_html(char* text, size_t size, ast_dataitem_t item,
                                          uint32_t subfield_id)
{
    // Here the item id is checked before decoding, so a foreign id yields a reset text and no
    // NOT_IMPLEMENTED. A lookup result of 0 needs no test of its own, as it ends in the empty
    // default branch.
    if (!text_reset(text, size) || subfield_id / 1000 != kId340)
        return;
    const ast_dataitem_062_340_t v = ast_dataitem_062_340_decode(item);
    const unsigned n = asked_subfield(v, subfield_id);
    switch (n) {
    case 1: {
        // The sensor's SAC/SIC with the host's names for them, as for I062/010.
        const ast_subfield_t* sf = announced(v, 1);
        // Wraps the two octets of the subfield as an item of their own, so that the shared SAC/SIC
        // renderer can be used. The id passed is 62340001, the subfield's id. The wrapper only
        // points at the original data, and the code relies on subfield 1 being announced once the
        // lookup has answered 1.
        ast_dataitem_data_source_identifier_get_detail_html(
            text, size, ast_dataitem_t{sf->data, 2, kId340 * 1000 + 1, 1});
        break;
    }
    case 2:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Octet[1-2]", "RHO LSB:NM", Cell<20>("%.2f", v.pos.rho));
            html.row("Octet[2-3]", "THETA LSB:DEG", Cell<20>("%.2f", v.pos.theta));
        });
        break;
    case 3:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Octet[1-2]", "HEIGHT (LSB=25FT)", Cell<12>("%d", v.hei.raw));
            html.row("Octet[1-2]", "HEIGHT (LSB=FT)", Cell<12>("%d", v.hei.height));
            html.row("Octet[1-2]", "HEIGHT (LSB=M)",
                     Cell<12>("%d", static_cast<int>(v.hei.height * 0.3048)));
        });
        break;
    case 4:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0]", "NOT_VALIDATED", flag_text(v.mdc.v));
            html.row("Bit[1]", "GARBLED", flag_text(v.mdc.g));
            html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=1/4FL)", Cell<12>("%d", v.mdc.code));
            // One code in four units: 1400 gives FL 350.00, 35000.00 ft (25 ft per step) and
            // 10668.00 m, where 7.62 is 25 * 0.3048.
            html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=FL)", Cell<16>("%.2f", v.mdc.code * 0.25));
            html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=FT)", Cell<16>("%.2f", v.mdc.code * 25.0));
            html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=M)", Cell<16>("%.2f", v.mdc.code * 7.62));
        });
        break;
    case 5:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0]", "NOT_VALIDATED", flag_text(v.mda.v));
            html.row("Bit[1]", "GARBLED", flag_text(v.mda.g));
            html.row("Bit[2]", "SMOOTHED", flag_text(v.mda.l));
            html.row("Bit[3]", "SPARE", "0");
            // Each octal digit of the code is three bits, A highest. Code 668 splits into 1, 2, 3
            // and 4.
            html.row("Bit[4-6]", "CODE-A", Cell<4>("%o", (v.mda.code >> 9) & 7));
            html.row("Bit[7-9]", "CODE-B", Cell<4>("%o", (v.mda.code >> 6) & 7));
            html.row("Bit[10-12]", "CODE-C", Cell<4>("%o", (v.mda.code >> 3) & 7));
            html.row("Bit[13-15]", "CODE-D", Cell<4>("%o", v.mda.code & 7));
        });
        break;
    // Named explicitly, unlike in the summary, because the default branch here has to catch the 0
    // of an unsuccessful lookup.
    case 6:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-2]", "TARGET_TYPE", kReportTypeLong[v.typ.type & 7]);
            html.row("Bit[3]", "SIMULATED_TARGET", flag_text(v.typ.sim));
            html.row("Bit[4]", "FIXED_TRANSPONDER", flag_text(v.typ.rab));
            html.row("Bit[5]", "TEST_TARGET", flag_text(v.typ.tst));
            html.row("Bit[6-7]", "SPARE", "0");
        });
        break;
    default:
        break;
    }
}

} // extern "C"

namespace catalex::cat062 {

void fill_110(ast_dataitem_062_110_t& value, const ast_dataitem_t& item, Held held)
{
    // The 7 is the number of subfields and bounds the n that decode_110_subfield has to handle.
    // The constants hook and the decoder are template arguments, so they are bound at compile
    // time.
    fill_compound<kId110, 7, ast_dataitem_062_110_t, constants_110, decode_110_subfield>(
        value, item, held, layouts::kI062_110);
}

void fill_290(ast_dataitem_062_290_t& value, const ast_dataitem_t& item, Held held)
{
    // Up to 10 ages: the arrays in the structure need at least that many slots, because decode_age
    // indexes them with n - 1.
    fill_compound<kId290, 10, ast_dataitem_062_290_t, age_constants,
                  decode_age<ast_dataitem_062_290_t>>(value, item, held, layouts::kI062_290);
}

void fill_295(ast_dataitem_062_295_t& value, const ast_dataitem_t& item, Held held)
{
    // The same scheme with 31 parameters, so the arrays of this structure must hold at least 31
    // slots.
    fill_compound<kId295, 31, ast_dataitem_062_295_t, age_constants,
                  decode_age<ast_dataitem_062_295_t>>(value, item, held, layouts::kI062_295);
}

void fill_340(ast_dataitem_062_340_t& value, const ast_dataitem_t& item, Held held)
{
    fill_compound<kId340, 6, ast_dataitem_062_340_t, constants_340, decode_340_subfield>(
        value, item, held, layouts::kI062_340);
}

} // namespace catalex::cat062
