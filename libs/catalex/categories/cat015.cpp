// CAT015 non-cooperative surveillance target reports: a system that finds aircraft
// without their help (passive or multistatic radar listening for echoes of other
// transmitters) reports plots and tracks with their positions, heights, velocities and
// the raw measurements behind them (range, Doppler, azimuth), each with its precision.
// First the adapters and tables, then the own items, the compound items and their
// subfields, then the getters and the record level.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <iterator>

using namespace catalex::items;
using catalex::module::fixed_item_is;
using catalex::module::item_is;
using catalex::module::Line;

// Turns the raw octets of category 15 records into typed values, short texts, HTML tables and
// record-wide getters. The item table binds item numbers to a size rule, which lets a record be
// split, and for decoded items to a summary, a detail and a decoder. Summaries, details and
// getters hold no state: they run the decoder again and act on its presence flags. Compound items
// are first split into subfields, then read subfield by subfield with length checks. The last part
// maps the same decoders onto the members of one struct for a whole record.
AST_DECODE_ADAPTER(015, 000, ast_dataitem_015_000_t, ast_dataitem_015_000_decode)
AST_COMMON_ADAPTERS(015, 010, data_source_identifier)
AST_DECODE_ADAPTER(015, 020, ast_dataitem_015_020_t, ast_dataitem_015_020_decode)
AST_COMMON_ADAPTERS(015, 145, time_of_day)
AST_COMMON_ADAPTERS(015, 161, track_number)
AST_DECODE_ADAPTER(015, 170, ast_dataitem_015_170_t, ast_dataitem_015_170_decode)
AST_DECODE_ADAPTER(015, 300, ast_dataitem_015_300_t, ast_dataitem_015_300_decode)
AST_DECODE_ADAPTER(015, 400, ast_dataitem_015_400_t, ast_dataitem_015_400_decode)
AST_DECODE_ADAPTER(015, 480, ast_dataitem_015_480_t, ast_dataitem_015_480_decode)
AST_DECODE_ADAPTER(015, 600, ast_dataitem_015_600_t, ast_dataitem_015_600_decode)
AST_DECODE_ADAPTER(015, 601, ast_dataitem_015_601_t, ast_dataitem_015_601_decode)
AST_DECODE_ADAPTER(015, 602, ast_dataitem_015_602_t, ast_dataitem_015_602_decode)
AST_DECODE_ADAPTER(015, 604, ast_dataitem_015_604_t, ast_dataitem_015_604_decode)
AST_DECODE_ADAPTER(015, 625, ast_dataitem_015_625_t, ast_dataitem_015_625_decode)
AST_DECODE_ADAPTER(015, 626, ast_dataitem_015_626_t, ast_dataitem_015_626_decode)
AST_DECODE_ADAPTER(015, 627, ast_dataitem_015_627_t, ast_dataitem_015_627_decode)

namespace {

using enum ast_subfield_size_kind;

// Ids are the category times 1000 plus the item number, so item 020 of category 15 is 15020. The
// decoders compare against these before they read any octet.
constexpr uint32_t kId000 = 15000, kId020 = 15020, kId170 = 15170, kId300 = 15300, kId400 = 15400,
                   kId480 = 15480;

// Holds titles for the items that are merely sized as well, so a record carrying them can still be
// listed by name. An id without a row falls back to a fixed text in ast_dataitem_015_get_name.
constexpr catalex::module::Title kTitles[] = {
    {15000, "Message Type"},
    {15010, "Data Source Identifier"},
    {15015, "Service Identification"},
    {15020, "Target Report Descriptor"},
    {15030, "Warning/Error Conditions"},
    {15050, "Update Period"},
    {15145, "Time of Applicability"},
    {15161, "Track/Plot Number"},
    {15170, "Track/Plot Status"},
    {15270, "Target Size & Orientation"},
    {15300, "Object Classification"},
    {15400, "Measurement Identifier"},
    {15480, "Associations"},
    {15600, "Horizontal Position Information"},
    {15601, "Geometric Height Information"},
    {15602, "Horizontal Velocity Information"},
    {15603, "Horizontal Acceleration Information"},
    {15604, "Vertical Velocity Information"},
    {15605, "Vertical Acceleration Information"},
    {15625, "Range Information"},
    {15626, "Doppler Information"},
    {15627, "Azimuth Information"},
    {15628, "Elevation Information"},
    {15630, "Path Quality"},
    {15631, "Contour (Azimuth, Elevation Angle, Range Extent)"},
};

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size, and their titles.
constexpr ast_subfield_size_t kI015_270[] = {
    {"LEN", fixed, 2},
    {"WDT", fixed, 2},
    {"HGT", fixed, 2},
    {"ORT", fixed, 2},
};
// The sizes must agree with what the decoder reads: P84 is two 4-octet angles, HPP two 2-octet
// deviations plus one correlation octet.
constexpr ast_subfield_size_t kI015_600[] = {
    {"P84", fixed, 8},
    {"HPR", fixed, 5},
    {"HPP", fixed, 5},
};
// The position in the table, counted from 1, is the subfield number used everywhere else: CI6 is 4
// and CO_GHHV is 7. Reordering rows would silently shift the decoder, the summaries and the
// titles.
constexpr ast_subfield_size_t kI015_601[] = {
    {"GH", fixed, 3},  {"RS_GH", fixed, 3},   {"SD_GH", fixed, 3},   {"CI6", fixed, 3},
    {"CI9", fixed, 3}, {"CO_GHHP", fixed, 2}, {"CO_GHHV", fixed, 2}, {"CO_GHHA", fixed, 2},
};
// HV takes five octets because two 20-bit components share them; SD_HV is 2 + 2 + 1 octets.
constexpr ast_subfield_size_t kI015_602[] = {
    {"HV", fixed, 5},
    {"RS_HV", fixed, 5},
    {"SD_HV", fixed, 5},
    {"CO_HVHP", fixed, 4},
};
// Nothing decodes these subfields, so here the lengths alone matter: a wrong one would misplace
// the items that follow in the record. With all four announced, 3 + 4 + 4 + 4 = 15 octets follow
// the primary subfield.
constexpr ast_subfield_size_t kI015_603[] = {
    {"HA", fixed, 3},
    {"SDHA", fixed, 4},
    {"COHAHP", fixed, 4},
    {"COHAHV", fixed, 4},
};
// SD_VV packs two values, a 2-octet precision and a 1-octet correlation, which is why it is longer
// than RS_VV.
constexpr ast_subfield_size_t kI015_604[] = {
    {"VV", fixed, 3},      {"RS_VV", fixed, 2},   {"SD_VV", fixed, 3},
    {"CO_VVHP", fixed, 2}, {"CO_VVHV", fixed, 2}, {"CO_VVHA", fixed, 2},
};
// Used for sizing alone; the codes are labels and the sizes decide where the next item starts.
constexpr ast_subfield_size_t kI015_605[] = {
    {"VA", fixed, 2},     {"RSVA", fixed, 4},   {"COVAHP", fixed, 2},
    {"COVAHV", fixed, 2}, {"COVAHA", fixed, 2},
};
// The decoder reads the first three subfields. The other five still need their exact sizes,
// because the length of the whole item is the sum of what is announced.
constexpr ast_subfield_size_t kI015_625[] = {
    {"R", fixed, 3},     {"RS_R", fixed, 3},  {"SD_R", fixed, 3}, {"RR", fixed, 3},
    {"RS_RR", fixed, 3}, {"SD_RR", fixed, 4}, {"RA", fixed, 2},   {"SD_RA", fixed, 4},
};
// An ASTERIX primary subfield carries seven presence bits per octet, the eighth being the
// extension bit, so the last three of these ten entries are announced in a second octet.
constexpr ast_subfield_size_t kI015_626[] = {
    {"DV", fixed, 3},      {"SD_DV", fixed, 2},   {"DA", fixed, 2},      {"SD_DA", fixed, 3},
    {"CO_DVR", fixed, 1},  {"CO_DVRR", fixed, 1}, {"CO_DVRA", fixed, 1}, {"CO_DAR", fixed, 1},
    {"CO_DARR", fixed, 1}, {"CO_DARA", fixed, 1},
};
// The first three subfields are decoded into values; AZR, SD_AZR and AZEX take part in the size
// and the split.
constexpr ast_subfield_size_t kI015_627[] = {
    {"AZ", fixed, 2},  {"RS_AZ", fixed, 2},  {"SD_AZ", fixed, 2},
    {"AZR", fixed, 2}, {"SD_AZR", fixed, 3}, {"AZEX", fixed, 4},
};
// Same sizes, position by position, as the azimuth table above, but used for sizing alone.
constexpr ast_subfield_size_t kI015_628[] = {
    {"EL", fixed, 2}, {"RSEL", fixed, 2}, {"SDEL", fixed, 2},
    {"ER", fixed, 2}, {"SDER", fixed, 3}, {"ELEX", fixed, 4},
};
// With all four announced, 1 + 1 + 2 + 1 = 5 octets follow the primary subfield.
constexpr ast_subfield_size_t kI015_630[] = {
    {"DPP", fixed, 1},
    {"DPS", fixed, 1},
    {"RPP", fixed, 2},
    {"RPS", fixed, 1},
};

// Titles run parallel to the size table of the same item: entry n - 1 belongs to subfield n. The
// compiler does not check that both have the same length, so a new subfield needs a row in each.
constexpr const char* kI015_600Titles[] = {"Horizontal Position in WGS-84 Coordinates",
                                           "Horizontal Position Resolution",
                                           "Horizontal Position Precision"};
// Eight titles for the eight rows of kI015_601, including the resolution and the acceleration
// correlation, which have a name but no decoded value.
constexpr const char* kI015_601Titles[] = {
    "Geometric Height (WGS-84)",
    "Geometric Height Resolution",
    "Geometric Height Precision",
    "Confidence Interval for Geometric Height (67%)",
    "Confidence Interval for Geometric Height (95%)",
    "Correlation of Geometric Height and Horizontal Position",
    "Correlation of Geometric Height and Horizontal Velocity",
    "Correlation of Geometric Height and Horizontal Acceleration"};
// Parallel to kI015_602, four entries.
constexpr const char* kI015_602Titles[] = {
    "Horizontal Velocity Vector", "Horizontal Velocity Resolution", "Horizontal Velocity Precision",
    "Correlation of Horizontal Velocity and Horizontal Position"};
// Parallel to kI015_604, six entries.
constexpr const char* kI015_604Titles[] = {
    "Vertical Velocity",
    "Vertical Velocity Resolution",
    "Vertical Velocity Precision",
    "Correlation of Vertical Velocity and Horizontal Position",
    "Correlation of Vertical Velocity and Horizontal Velocity",
    "Correlation of Vertical Velocity and Horizontal Acceleration"};
// Parallel to kI015_625; range rate and acceleration are named here although the decoder leaves
// them as raw subfields.
constexpr const char* kI015_625Titles[] = {"Range",
                                           "Range Resolution",
                                           "Range Precision",
                                           "Range Rate",
                                           "Range Rate Resolution",
                                           "Range Rate Precision",
                                           "Range Acceleration",
                                           "Range Acceleration Precision"};
// Parallel to kI015_626: velocity correlations are subfields 5 to 7, acceleration correlations 8
// to 10.
constexpr const char* kI015_626Titles[] = {
    "Doppler Velocity",
    "Doppler Velocity Precision",
    "Doppler Acceleration",
    "Doppler Acceleration Precision",
    "Correlation Doppler Velocity and Range",
    "Correlation Doppler Velocity and Range Rate",
    "Correlation Doppler Velocity and Range Acceleration",
    "Correlation Doppler Acceleration and Range",
    "Correlation Doppler Acceleration and Range Rate",
    "Correlation Doppler Acceleration and Range Acceleration"};
// Parallel to kI015_627, six entries.
constexpr const char* kI015_627Titles[] = {
    "Azimuth",      "Azimuth Resolution",     "Azimuth Precision",
    "Azimuth Rate", "Azimuth Rate Precision", "Azimuth Extent"};

// Joins a size table with the name, summary and detail functions that AST_015_SUBFIELD_FUNCTIONS
// generates further down. The names are pasted from the item number, so AST_015_LAYOUT(600)
// expects kI015_600 and the ast_subfield_015_600_ functions to exist.
#define AST_015_LAYOUT(iii)                                                                        \
    constexpr ast_compound_layout_t kI015_##iii##Layout = ast_compound_layout(                     \
        kI015_##iii, {ast_subfield_015_##iii##_get_name, ast_subfield_015_##iii##_get_summary,     \
                      ast_subfield_015_##iii##_get_detail_html});
// One layout per decoded compound item. They have to stand before kRows, which takes their
// addresses, and the list must match the expansions of AST_015_SUBFIELD_FUNCTIONS near the end of
// the decoders.
AST_015_LAYOUT(600)
AST_015_LAYOUT(601)
AST_015_LAYOUT(602)
AST_015_LAYOUT(604)
AST_015_LAYOUT(625)
AST_015_LAYOUT(626)
AST_015_LAYOUT(627)
#undef AST_015_LAYOUT
constexpr ast_compound_layout_t kI015_270Layout = ast_compound_layout(kI015_270);
// No name, summary or detail functions are passed for the items that are merely sized; the size
// table is all their layout holds.
constexpr ast_compound_layout_t kI015_603Layout = ast_compound_layout(kI015_603);
constexpr ast_compound_layout_t kI015_605Layout = ast_compound_layout(kI015_605);
constexpr ast_compound_layout_t kI015_628Layout = ast_compound_layout(kI015_628);
constexpr ast_compound_layout_t kI015_630Layout = ast_compound_layout(kI015_630);

// Items the module does not decode: sized by their public layout so that records
// carrying them still split.
uint64_t i015_270_get_size(const uint8_t* octets, uint64_t remaining)
{
    // The size column of kRows takes a function of the octets and the remaining length, so each of
    // these wrappers binds its item id and layout to the shared compound sizing.
    return ast_compound_get_size(octets, remaining, 15270, kI015_270Layout);
}

// For example, a primary subfield announcing HA and SDHA is followed by 3 + 4 = 7 octets.
uint64_t i015_603_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15603, kI015_603Layout);
}

uint64_t i015_605_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15605, kI015_605Layout);
}

uint64_t i015_628_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15628, kI015_628Layout);
}

uint64_t i015_630_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15630, kI015_630Layout);
}

// ---- enumeration texts ----

constexpr const char* kMessageTypes[] = {
    "MSG_TYPE:UNDEFINED",           "MSG_TYPE:MEASUREMENT_PLOT",     "MSG_TYPE:MEASUREMENT_TRACK",
    "MSG_TYPE:SENSOR_CENTRIC_PLOT", "MSG_TYPE:SENSOR_CENTRIC_TRACK", "MSG_TYPE:TRACK_END"};
// The index is a two-bit field, so four entries cover every value. This text opens the summary and
// therefore has no leading space, unlike the two tables below.
constexpr const char* kSensorShort[] = {"SENSOR:MONO", "SENSOR:MULTI", "SENSOR:OTHER",
                                        "SENSOR:UNKNOWN"};
// Appended directly after the sensor text, hence the leading spaces. The ordinary case, 0, is
// empty and adds nothing to the line.
constexpr const char* kTaxonomyShort[] = {"", " REFERENCE", " SYNTHETIC", " SIMULATED"};
// Value 0, direction unknown, is empty for the same reason; the detail table spells it out as
// UNKNOWN.
constexpr const char* kScanShort[] = {"", " SCAN_FORWARD", " SCAN_BACKWARD", " SCAN_STATIC"};
// The long forms serve the detail table, where each value stands in a cell of its own and needs no
// prefix or spacing. The order must match the short forms.
constexpr const char* kSensorLong[] = {"MONO STATIC", "MULTI STATIC", "OTHER", "UNKNOWN"};
constexpr const char* kTaxonomyLong[] = {"ACTUAL", "REFERENCE", "SYNTHETIC",
                                         "SIMULATED / REPLAYED"};
// Indexed by the same two bits as kScanShort.
constexpr const char* kScanLong[] = {"UNKNOWN", "FORWARD", "BACKWARD", "STATIC"};

// ---- scales ----

constexpr double kAngleLsb = 180.0 / 2147483648.0;   // degrees, 2^31
// Shared by heights, vertical and horizontal velocities and the Doppler velocity: a raw 1250 is
// 12.5.
constexpr double kCentiLsb = 0.01;                   // m, m/s
// Range values; three unsigned octets reach 16777215 * 0.1 = 1677721.5 m.
constexpr double kDeciLsb = 0.1;                     // m
// Horizontal standard deviations; two unsigned octets reach 65535 * 0.25 = 16383.75 m.
constexpr double kQuarterLsb = 0.25;                 // m
// Applied to one signed octet, so a coefficient runs from -128 / 128 = -1 to 127 / 128, and
// exactly +1 cannot be expressed.
constexpr double kCorrelationLsb = 1.0 / 128.0;      // correlation coefficient
// A raw 32 is 0.5 m/s. The velocity itself uses the finer kCentiLsb, so the two must not be
// swapped.
constexpr double kDopplerPrecisionLsb = 1.0 / 64.0;  // m/s
// The 16 bits cover one full turn: 16384 is 90 degrees and the largest raw value stays just under
// 360.
constexpr double kAzimuthLsb = 360.0 / 65536.0;      // degrees, 2^16
// Eight times finer than kAzimuthLsb. Resolution and precision also have 16 bits, so they end just
// under 45 degrees.
constexpr double kAzimuthFineLsb = 360.0 / 524288.0; // degrees, 2^19
// Confidence bounds are 12-bit numbers, so the largest is 4095 * 16 = 65520 m.
constexpr double kIntervalLsb = 16.0;                // m
// Decoded values stay metric; this factor is applied in the record getters for height and vertical
// rate alone.
constexpr double kFeetPerMetre = 3.2808399;

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_015_000_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_015_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_015_010_encode_ex,
     ast_dataitem_015_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte}, // size only: service identification
    {20, ast_dataitem_get_size_var_1_byte, ast_dataitem_015_020_get_summary,
     ast_dataitem_015_020_get_detail_html, nullptr, ast_dataitem_015_020_decode_ex},
    {30, ast_dataitem_get_size_var_unlimited}, // size only: warning/error conditions
    {50, ast_dataitem_get_size_fixed_2_byte},  // size only: update period
    {145, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_015_145_encode_ex,
     ast_dataitem_015_145_decode_ex},
    {161, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_015_161_encode_ex, ast_dataitem_015_161_decode_ex},
    // FX-extended: its bit 1 announces more octets
    {170, ast_dataitem_get_size_var_2_byte, ast_dataitem_015_170_get_summary,
     ast_dataitem_015_170_get_detail_html, nullptr, ast_dataitem_015_170_decode_ex},
    // size only: target size and orientation
    {.item = 270, .get_size = i015_270_get_size, .subfields = &kI015_270Layout},
    {300, ast_dataitem_get_size_rep_2_byte, ast_dataitem_015_300_get_summary,
     ast_dataitem_015_300_get_detail_html, nullptr, ast_dataitem_015_300_decode_ex},
    {400, ast_dataitem_get_size_fixed_5_byte, ast_dataitem_015_400_get_summary,
     ast_dataitem_015_400_get_detail_html, nullptr, ast_dataitem_015_400_decode_ex},
    {480, ast_dataitem_get_size_rep_5_byte, ast_dataitem_015_480_get_summary,
     ast_dataitem_015_480_get_detail_html, nullptr, ast_dataitem_015_480_decode_ex},
    {600, ast_dataitem_015_600_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_600_decode_ex,
     &kI015_600Layout},
    {601, ast_dataitem_015_601_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_601_decode_ex,
     &kI015_601Layout},
    {602, ast_dataitem_015_602_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_602_decode_ex,
     &kI015_602Layout},
    // size only: horizontal acceleration
    {.item = 603, .get_size = i015_603_get_size, .subfields = &kI015_603Layout},
    {604, ast_dataitem_015_604_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_604_decode_ex,
     &kI015_604Layout},
    // size only: vertical acceleration
    {.item = 605, .get_size = i015_605_get_size, .subfields = &kI015_605Layout},
    {625, ast_dataitem_015_625_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_625_decode_ex,
     &kI015_625Layout},
    {626, ast_dataitem_015_626_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_626_decode_ex,
     &kI015_626Layout},
    {627, ast_dataitem_015_627_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_015_627_decode_ex,
     &kI015_627Layout},
    // size only: elevation information
    {.item = 628, .get_size = i015_628_get_size, .subfields = &kI015_628Layout},
    // size only: path quality
    {.item = 630, .get_size = i015_630_get_size, .subfields = &kI015_630Layout},
    {631, ast_dataitem_get_size_rep_8_byte}, // size only: contour
};

// The geometric height stays out of the flight level slot: it is not a pressure level.
constexpr ast_datarecord_getters_t kGetters = [] {
    // Value initialisation leaves the slots not assigned below at zero, so a quantity this
    // category does not offer has no function behind it.
    ast_datarecord_getters_t g{};
    g.sacsic = ast_datarecord_015_get_sacsic;
    g.timeofday = ast_datarecord_015_get_timeofday;
    g.msgtype = ast_datarecord_015_get_msgtype;
    g.tracknum = ast_datarecord_015_get_tracknum;
    g.coordinate = ast_datarecord_015_get_coordinate;
    // The velocity slot hands out m/s as decoded.
    g.cartesianvel = ast_datarecord_015_get_cartesianvel;
    // The vertical rate, by contrast, is converted to feet per minute inside its getter.
    g.vrate = ast_datarecord_015_get_vrate;
    return g;
}();

// ---- reading the wire ----

// An n-octet big-endian field (n at most 5) as an unsigned number.
uint64_t unsigned_at(const uint8_t* o, int n)
{
    // A 64-bit accumulator is needed because HV is read as one 40-bit number.
    uint64_t v = 0;
    // Earlier octets move up by eight bits for each new one: 0x01 0x02 gives 0x0102 = 258. The
    // caller must have checked that n octets are there; subfield_octets or an item length test
    // does that.
    for (int i = 0; i < n; ++i)
        v = (v << 8) | o[i];
    return v;
}

// The low `bits` bits of v as a two's complement number.
int32_t signed_bits(uint64_t v, int bits)
{
    // The weight of the sign bit: for 20 bits this is 0x80000. The result is an int32_t, so bits
    // must be between 1 and 32.
    const uint64_t sign = uint64_t{1} << (bits - 1);
    // Clears everything above the field, which lets a caller pass a wider number without masking
    // it first; the vy half of HV relies on this.
    v &= (sign << 1) - 1;
    // Flipping the sign bit and subtracting its weight extends the sign without shifting negative
    // numbers. With 20 bits, 0xFFFFF becomes 0x7FFFF - 0x80000 = -1, and 5 becomes 0x80005 -
    // 0x80000 = 5. The 64-bit arithmetic keeps the 32-bit case from overflowing.
    return static_cast<int32_t>(static_cast<int64_t>(v ^ sign) - static_cast<int64_t>(sign));
}

// Keeps the raw number and its unit next to the product, so a consumer can get back to the exact
// wire value without undoing a floating-point multiplication.
ast_scaled_t scaled(int32_t raw, double lsb)
{
    return {raw, lsb, raw * lsb};
}
// n can be at most 4, since 8 * n bits have to fit signed_bits. Four octets 0x40000000 with
// kAngleLsb give 2^30 * 180 / 2^31 = 90 degrees.
ast_scaled_t signed_field(const uint8_t* o, int n, double lsb)
{
    return scaled(signed_bits(unsigned_at(o, n), 8 * n), lsb);
}
// Meant for n up to 3: the raw value is kept in an int32_t, where four octets with the top bit set
// would turn negative.
ast_scaled_t unsigned_field(const uint8_t* o, int n, double lsb)
{
    return scaled(static_cast<int32_t>(unsigned_at(o, n)), lsb);
}

// Two 12-bit bounds share three octets, upper bound first. Octets 0x01 0x20 0x0A give upper 0x012
// = 18, or 288 m, and lower 0x00A = 10, or 160 m. The caller guarantees the three octets.
ast_015_interval_t interval_at(const uint8_t* o)
{
    ast_015_interval_t i{};
    // The upper bound is the whole first octet plus the high half of the second.
    i.upper_raw = (uint32_t{o[0]} << 4) | (o[1] >> 4);
    // The lower bound takes the low half of the second octet as its top four bits.
    i.lower_raw = (uint32_t{o[1] & 0x0fu} << 8) | o[2];
    i.upper_lsb = i.lower_lsb = kIntervalLsb;
    // The scale is a whole number of metres, so the conversion to an integer drops nothing.
    i.upper = static_cast<int32_t>(i.upper_raw * kIntervalLsb);
    i.lower = static_cast<int32_t>(i.lower_raw * kIntervalLsb);
    return i;
}

// ---- compound items ----

uint32_t subfield_number(uint32_t subfield_id, uint32_t item_id)
{
    // A subfield id is the item id times 1000 plus the subfield number: 15600003 is subfield 3 of
    // item 15600. Numbers start at 1, so 0 can stand for an id that belongs to another item.
    return subfield_id / 1000 == item_id ? subfield_id % 1000 : 0;
}

// Splits an item of the own id into the value's head; false for anything else.
template <typename Value>
bool split_into(Value& value, const ast_dataitem_t& item, uint32_t id)
{
    // The id test keeps a decoder from reading the octets of a different compound item, whose
    // subfields may have other sizes.
    if (item.valid != 1 || item.id != id)
        return false;
    // Works for every decoded compound value because each begins its use with the same two
    // members, subfields and subfield_count.
    return ast_subfields_split_into(value.subfields, &value.subfield_count, item);
}

// The octets of subfield n (from 1) when the split holds it present, defined and at
// least `octets` long.
template <typename Value>
const uint8_t* subfield_octets(const Value& value, uint32_t n, uint64_t octets)
{
    // Numbers beyond the split count are treated like absent subfields, so decoders can ask for
    // any n without looking at the count themselves.
    if (n < 1 || n > value.subfield_count)
        return nullptr;
    // Subfield n sits at index n - 1.
    const ast_subfield_t& sf = value.subfields[n - 1];
    // The length test is what entitles the decoders to read at fixed offsets from the returned
    // pointer. A null result makes their if skip the subfield and leaves its own presence flag at
    // 0.
    return sf.present == 1 && sf.defined == 1 && sf.data != nullptr && sf.length >= octets
               ? sf.data
               : nullptr;
}

// Weaker than subfield_octets on purpose of use: it asks whether the subfield was announced, not
// whether it can be read. That way a subfield without a decoded value still reaches the summary
// and gets a placeholder text instead of an empty one.
template <typename Value>
bool holds_subfield(const Value& value, uint32_t n)
{
    return value.present && n >= 1 && n <= value.subfield_count &&
           value.subfields[n - 1].present == 1;
}

// The bound N is deduced from the array, so it follows the table when titles are added. The number
// counts from 1, and 0, which subfield_number gives for a foreign id, ends in the fallback.
template <size_t N>
const char* nth(const char* const (&texts)[N], uint32_t n, const char* fallback)
{
    return n >= 1 && n <= N ? texts[n - 1] : fallback;
}

// ---- subfield summaries: true when the subfield has a text of its own ----

bool say(char* text, size_t size, const ast_dataitem_015_600_t& v, uint32_t n)
{
    // P84: latitude goes first here, while the coordinate getter returns longitude first.
    if (n == 1) {
        ast_latlon_to_dms_str_2dec(text, size, v.latitude.value, v.longitude.value);
        return true;
    }
    // HPP, both deviations and their correlation. Subfield 2, the resolution, has no decoded value
    // and falls through to false.
    if (n == 3) {
        text_format(text, size, "X:%f Y:%f C:%f", v.sigma_x.value, v.sigma_y.value,
                    v.correlation.value);
        return true;
    }
    return false;
}

// The case numbers are the positions in kI015_601. Subfields 2 and 8 have no decoded value and
// take the default.
bool say(char* text, size_t size, const ast_dataitem_015_601_t& v, uint32_t n)
{
    switch (n) {
    case 1:
        text_format(text, size, "%f", v.height.value);
        return true;
    case 3:
        text_format(text, size, "%f", v.precision.value);
        return true;
    case 4:
    // Both intervals share one format and differ just in the member they come from, 67% for n = 4
    // and 95% for n = 5.
    case 5: {
        const ast_015_interval_t& i = n == 4 ? v.ci6 : v.ci9;
        text_format(text, size, "U:%d L:%d", i.upper, i.lower);
        return true;
    }
    case 6:
        text_format(text, size, "X:%f Y:%f", v.co_ghhp_x.value, v.co_ghhp_y.value);
        return true;
    case 7:
        text_format(text, size, "X:%f Y:%f", v.co_ghhv_x.value, v.co_ghhv_y.value);
        return true;
    default:
        return false;
    }
}

// Subfield 2, the velocity resolution, takes the default; the other three positions of kI015_602
// have a text.
bool say(char* text, size_t size, const ast_dataitem_015_602_t& v, uint32_t n)
{
    switch (n) {
    case 1:
        text_format(text, size, "X:%f Y:%f", v.vx.value, v.vy.value);
        return true;
    case 3:
        text_format(text, size, "X:%f Y:%f C:%f", v.sigma_vx.value, v.sigma_vy.value,
                    v.correlation.value);
        return true;
    case 4:
        // The four coefficients are printed in wire order, the same order in which the decoder
        // reads the octets.
        text_format(text, size, "XX:%f XY:%f YX:%f YY:%f", v.xx.value, v.xy.value, v.yx.value,
                    v.yy.value);
        return true;
    default:
        return false;
    }
}

// Subfields 2 and 6 take the default. Subfield 3 yields two numbers because SD_VV carries the
// correlation in its third octet.
bool say(char* text, size_t size, const ast_dataitem_015_604_t& v, uint32_t n)
{
    switch (n) {
    case 1:
        text_format(text, size, "%f", v.velocity.value);
        return true;
    case 3:
        text_format(text, size, "P:%f C:%f", v.precision.value, v.correlation.value);
        return true;
    case 4:
        text_format(text, size, "X:%f Y:%f", v.co_vvhp_x.value, v.co_vvhp_y.value);
        return true;
    case 5:
        text_format(text, size, "X:%f Y:%f", v.co_vvhv_x.value, v.co_vvhv_y.value);
        return true;
    default:
        return false;
    }
}

// Subfields 1 to 3 of range and azimuth, 1 and 2 of Doppler: one number and its unit.
bool say_number(char* text, size_t size, uint32_t n, const ast_scaled_t* (&&fields)[3],
                const char* unit)
{
    // A null entry marks a position without a decoded value, and the range test must come first
    // because fields has three entries. Both cases return false and leave the text to the caller.
    if (n < 1 || n > 3 || fields[n - 1] == nullptr)
        return false;
    // The array of pointers is a temporary built at the call, which lives until the call ends; the
    // pointers must not be kept beyond it.
    text_format(text, size, "%f %s", fields[n - 1]->value, unit);
    return true;
}

// The pointers are in subfield order R, RS_R, SD_R, so n selects the matching value.
bool say(char* text, size_t size, const ast_dataitem_015_625_t& v, uint32_t n)
{
    return say_number(text, size, n, {&v.range, &v.resolution, &v.precision}, "M");
}

// Position 3 is DA, which the decoder does not read, so its entry is null and the placeholder text
// appears for it.
bool say(char* text, size_t size, const ast_dataitem_015_626_t& v, uint32_t n)
{
    return say_number(text, size, n, {&v.velocity, &v.precision, nullptr}, "M/S");
}

// Same order as the first three rows of kI015_627; the rate and extent subfields lie beyond the
// three entries.
bool say(char* text, size_t size, const ast_dataitem_015_627_t& v, uint32_t n)
{
    return say_number(text, size, n, {&v.azimuth, &v.resolution, &v.precision}, "DEG");
}

// The subfield summary of any compound item of the category.
template <typename Value, Value (*Decode)(ast_dataitem_t)>
void subfield_summary(char* text, size_t size, const ast_dataitem_t& item, uint32_t subfield_id,
                      uint32_t item_id)
{
    // Comes before any decoding, since the early exit below writes nothing more to the buffer.
    if (!text_reset(text, size))
        return;
    // An id of another item gives 0, which holds_subfield rejects.
    const uint32_t n = subfield_number(subfield_id, item_id);
    // The whole item is decoded again for every subfield asked for; nothing is cached between
    // calls.
    const Value v = Decode(item);
    // An absent subfield gets no text at all, as opposed to a present one without a decoded value.
    if (!holds_subfield(v, n))
        return;
    // The overload of say is picked by the value type, so a new compound item needs its own
    // overload before it can use this template.
    if (!say(text, size, v, n))
        text_format(text, size, "NOT_IMPLEMENTED");
}

} // namespace

// Hands the category number, the title lookup, the item table and the getters to the shared
// category machinery. It stands after kRows and kGetters because it names both.
AST_CATEGORY_OPS_WITH_GETTERS(015, 15, ast_dataitem_015_get_name, kRows, kGetters)

// The subfield functions of compound item iii, from its layout, titles and decoder.
#define AST_015_SUBFIELD_FUNCTIONS(iii)                                                            \
    void ast_dataitem_015_##iii##_init(ast_dataitem_015_##iii##_t* value)                          \
    {                                                                                              \
        if (value != nullptr)                                                                      \
            std::memset(value, 0, sizeof *value);                                                  \
    }                                                                                              \
    uint64_t ast_dataitem_015_##iii##_get_size(const uint8_t* octets, uint64_t remaining)          \
    {                                                                                              \
        return ast_compound_get_size(octets, remaining, 15##iii, kI015_##iii##Layout);             \
    }                                                                                              \
    uint64_t ast_subfield_015_##iii##_get_size(const uint8_t* octets, uint64_t length,             \
                                               uint32_t subfield_id)                               \
    {                                                                                              \
        if (octets == nullptr || subfield_number(subfield_id, 15##iii) == 0)                       \
            return 0;                                                                              \
        return ast_subfield_layout_get_size(octets, length, subfield_id);                          \
    }                                                                                              \
    const char* ast_subfield_015_##iii##_get_id(uint32_t subfield_id)                              \
    {                                                                                              \
        const uint32_t n = subfield_number(subfield_id, 15##iii);                                  \
        return n >= 1 && n <= std::size(kI015_##iii) ? kI015_##iii[n - 1].code : "---";            \
    }                                                                                              \
    const char* ast_subfield_015_##iii##_get_name(uint32_t subfield_id)                            \
    {                                                                                              \
        return nth(kI015_##iii##Titles, subfield_number(subfield_id, 15##iii),                     \
                   "UNKNOWN_SUBFIELD_NAME");                                                       \
    }                                                                                              \
    void ast_subfield_015_##iii##_get_summary(char* text, size_t size, ast_dataitem_t item,        \
                                              uint32_t subfield_id)                                \
    {                                                                                              \
        subfield_summary<ast_dataitem_015_##iii##_t, ast_dataitem_015_##iii##_decode>(             \
            text, size, item, subfield_id, 15##iii);                                               \
    }                                                                                              \
    void ast_subfield_015_##iii##_get_detail_html(char* text, size_t size, ast_dataitem_t,         \
                                                  uint32_t)                                        \
    {                                                                                              \
        text_reset(text, size);                                                                    \
    }

extern "C" {

// Expects the full id, such as 15020, not the bare item number. The result is never null, so
// callers can print it directly.
const char* ast_dataitem_015_get_name(uint32_t id)
{
    const char* title = catalex::module::title_of(kTitles, id);
    return title != nullptr ? title : "Unknown CAT015 Dataitem";
}

// ======================= I015/000 Message Type =======================
// Bits 8-2: plot or track, measured by the sensor pairs or fused around the sensor, or
// the end of a track.

void ast_dataitem_015_000_init(ast_dataitem_015_000_t* value)
{
    // Null is accepted and ignored.
    if (value != nullptr)
        *value = ast_dataitem_015_000_t{};
}

// A wrong id, an invalid item or a length other than one octet returns the zeroed value with
// present 0. Octet 0x04 gives message type 2, a measurement track, and bit1 0.
ast_dataitem_015_000_t ast_dataitem_015_000_decode(ast_dataitem_t item)
{
    ast_dataitem_015_000_t value{};
    if (!fixed_item_is(item, kId000, 1))
        return value;
    // The type fills the upper seven bits, so values up to 127 can arrive although six have a
    // name.
    value.message_type = item.data[0] >> 1;
    // The lowest bit is kept apart so that it does not disturb the type number.
    value.bit1 = item.data[0] & 1;
    value.present = 1;
    return value;
}

// An item that does not decode leaves the text as text_reset left it.
void ast_dataitem_015_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_015_000_t v = ast_dataitem_015_000_decode(item);
    // Types above 5 share the text of type 0; without that clamp the index would run past the six
    // entries of kMessageTypes.
    if (v.present)
        text_format(text, size, "%s", kMessageTypes[v.message_type <= 5 ? v.message_type : 0]);
}

// ======================= I015/020 Target Report Descriptor =======================
// What kind of sensor saw the target, whether the target is real, and which way the
// sensor was scanning.

void ast_dataitem_015_020_init(ast_dataitem_015_020_t* value)
{
    // Not an all-zero default: the second member starts at 3, so clearing the struct by hand does
    // not give the same state.
    if (value != nullptr)
        *value = ast_dataitem_015_020_t{0, 3, 0, 0};
}

// Octet 0x54 is binary 01 01 01 00: sensor type 1, taxonomy 1, scanning 1, which the summary
// prints as SENSOR:MULTI REFERENCE SCAN_FORWARD.
ast_dataitem_015_020_t ast_dataitem_015_020_decode(ast_dataitem_t item)
{
    ast_dataitem_015_020_t value;
    // Uses the init function rather than empty braces, so that an item that cannot be decoded
    // comes back with the same defaults a caller gets from init.
    ast_dataitem_015_020_init(&value);
    if (!item_is(item, kId020))
        return value;
    // The item may be extended by further octets, but the three fields all lie in the first; later
    // octets do not change the value.
    const uint8_t o = item.data[0];
    value.sensor_type = o >> 6;
    value.taxonomy = (o >> 4) & 3;
    value.scanning = (o >> 2) & 3;
    value.present = 1;
    return value;
}

void ast_dataitem_015_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_015_020_t v = ast_dataitem_015_020_decode(item);
    if (!v.present)
        return;
    // Line collects the pieces one after another in the caller's buffer, which is why the second
    // and third texts bring their own leading space.
    Line line(text, size);
    // The decoder already limits the fields to two bits; the masks keep the index within the four
    // entries even if that changes.
    line.add(kSensorShort[v.sensor_type & 3]);
    line.add(kTaxonomyShort[v.taxonomy & 3]);
    line.add(kScanShort[v.scanning & 3]);
}

void ast_dataitem_015_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    // The writer is set up before decoding, and the early return leaves without opening a table,
    // so no unclosed tags arise.
    Html html(text, size);
    const ast_dataitem_015_020_t v = ast_dataitem_015_020_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // Bits are labelled from the most significant one, so Bit[0-1] is what the decoder obtains
    // with a shift by 6.
    html.row("Bit[0-1]", "SENSOR_TYPE", kSensorLong[v.sensor_type & 3]);
    html.row("Bit[2-3]", "TARGET_TAXONOMY", kTaxonomyLong[v.taxonomy & 3]);
    html.row("Bit[4-5]", "SCANNING_DIRECTION", kScanLong[v.scanning & 3]);
    html.row("Bit[6]", "SPARE", "-");
    // The decoded value does not keep the extension bit; it is inferred from the length, since an
    // item of more than one octet must have been extended.
    html.row("Bit[7]", "FX", Cell<4>("%d", item.length > 1 ? 1 : 0));
    html.table_end();
}

// ======================= I015/170 Track/Plot Status =======================

ast_dataitem_015_170_t ast_dataitem_015_170_decode(ast_dataitem_t item)
{
    // The flags stand in the first octet, and the bit of weight 0x10 is passed over as spare.
    // Octet 0x28 sets tur and cstp and gives the summary TERM P_COAST.
    ast_dataitem_015_170_t value{};
    if (!item_is(item, kId170))
        return value;
    const uint8_t o = item.data[0];
    value.biz = o >> 7;
    value.baz = (o >> 6) & 1;
    value.tur = (o >> 5) & 1;
    value.cstp = (o >> 3) & 1;
    value.csth = (o >> 2) & 1;
    value.cnf = (o >> 1) & 1;
    value.present = 1;
    return value;
}

void ast_dataitem_015_170_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_015_170_t v = ast_dataitem_015_170_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    // One of these two words opens every summary; the flag words that follow are added just when
    // set, so an ordinary track reads ALIVE.
    line.add(v.tur ? "TERM" : "ALIVE");
    // A local table keeps each flag next to its word; the order here is the order in the text, and
    // the words carry the separating space.
    const struct
    {
        uint8_t on;
        const char* word;
    } flags[] = {{v.biz, " BLIND"},
                 {v.baz, " BLANK"},
                 {v.cstp, " P_COAST"},
                 {v.csth, " H_COAST"},
                 {v.cnf, " TENTITIVE"}};
    for (const auto& f : flags)
        if (f.on)
            line.add(f.word);
}

void ast_dataitem_015_170_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_015_170_t v = ast_dataitem_015_170_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Item", "Value");
    html.row("Bit[0]", "BIZ", "BLIND_ZONE", Cell<4>("%d", v.biz));
    html.row("Bit[1]", "BAZ", "BLANKED_ZONE", Cell<4>("%d", v.baz));
    html.row("Bit[2]", "TUR", "TRACK_TERMINATED", Cell<4>("%d", v.tur));
    // The spare bit gets a row so that the table still accounts for all eight bits of the octet.
    html.row("Bit[3]", "SPR", "-", "");
    html.row("Bit[4]", "CSTP", "POSITION_COASTED", Cell<4>("%d", v.cstp));
    html.row("Bit[5]", "CSTH", "HEIGHT_COASTED", Cell<4>("%d", v.csth));
    html.row("Bit[6]", "CNF", "TENTATIVE", Cell<4>("%d", v.cnf));
    // Inferred from the length, as in the descriptor above, because the decoder does not store the
    // bit.
    html.row("Bit[7]", "FX", "FIELD_EXTENSION", Cell<4>("%d", item.length > 1 ? 1 : 0));
    html.table_end();
}

// ======================= I015/300 Object Classification =======================
// Per class the system considers (aircraft, drone, bird, ...), its probability.

ast_dataitem_015_300_t ast_dataitem_015_300_decode(ast_dataitem_t item)
{
    // The first octet counts the entries, each being a class octet and a probability octet. Three
    // classes therefore need 1 + 2 * 3 = 7 octets.
    ast_dataitem_015_300_t value{};
    if (!item_is(item, kId300))
        return value;
    value.count = item.data[0];
    // Guards both sides of the copy: the count against the capacity of classes, the length against
    // reading past the item. On failure count keeps the number from the wire while present stays
    // 0, so loops over classes have to test present first. Octets beyond the entries are
    // tolerated.
    if (value.count > AST_015_300_MAX_CLASSES || item.length < 1 + 2ull * value.count)
        return value;
    // Entry k starts at octet 1 + 2 * k, so the second entry (k = 1) takes octets 3 and 4.
    for (uint32_t k = 0; k < value.count; ++k)
        value.classes[k] = {item.data[1 + 2 * k], item.data[2 + 2 * k]};
    value.present = 1;
    return value;
}

void ast_dataitem_015_300_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_015_300_t v = ast_dataitem_015_300_decode(item);
    if (!v.present)
        return;
    // One class is short enough to show in full; with none or several the summary gives just the
    // number, so an empty list reads NUM_CLS:0.
    if (v.count == 1)
        text_format(text, size, "CLS:%u PRB:%u%%", v.classes[0].classification,
                    v.classes[0].probability);
    else
        text_format(text, size, "NUM_CLS:%d", static_cast<int>(v.count));
}

void ast_dataitem_015_300_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_015_300_t v = ast_dataitem_015_300_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Number", "Classification", "Probability");
    // The loop is bounded by count, which a present value guarantees to be within classes. Rows
    // are numbered from 1.
    for (uint32_t k = 0; k < v.count; ++k)
        html.row(Cell<8>("#%u", k + 1), Cell<8>("%u", v.classes[k].classification),
                 Cell<8>("%u%%", v.classes[k].probability));
    html.table_end();
}

// ======================= I015/400 Measurement Identifier =======================
// Which transmitter/receiver pair measured the report, and its observation number.

ast_dataitem_015_400_t ast_dataitem_015_400_decode(ast_dataitem_t item)
{
    // Both numbers are unsigned and big-endian: octets 00 05 00 01 00 give pair 5 and observation
    // 256.
    ast_dataitem_015_400_t value{};
    // The length is tested here in addition to the id, because the two reads below reach up to
    // octet 4.
    if (!item_is(item, kId400) || item.length < 5)
        return value;
    value.pid = static_cast<uint32_t>(unsigned_at(item.data, 2));
    value.obs = static_cast<uint32_t>(unsigned_at(item.data + 2, 3));
    value.present = 1;
    return value;
}

void ast_dataitem_015_400_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_015_400_t v = ast_dataitem_015_400_decode(item);
    // The casts lose nothing, as the pair has 16 bits and the observation 24.
    if (v.present)
        text_format(text, size, "PID:%d OBS:%d", static_cast<int>(v.pid), static_cast<int>(v.obs));
}

void ast_dataitem_015_400_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_015_400_t v = ast_dataitem_015_400_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "ID", "Item", "Value");
    // Octet labels count from 0 within the item, matching the offsets used in the decoder.
    html.row("Octet[0-1]", "PID", "PAIR_IDENTIFIER", Cell<12>("%d", static_cast<int>(v.pid)));
    html.row("Octet[2-4]", "OBS", "OBSERVATION_NUMBER", Cell<12>("%d", static_cast<int>(v.obs)));
    html.table_end();
}

// ======================= I015/480 Associations =======================
// The measurements (pair and observation) that went into this report.

void ast_dataitem_015_480_init(ast_dataitem_015_480_t* value)
{
    // Clears the complete association array too, so entries beyond count read as zero.
    if (value != nullptr)
        std::memset(value, 0, sizeof *value);
}

ast_dataitem_015_480_t ast_dataitem_015_480_decode(ast_dataitem_t item)
{
    // Left without an initialiser because the init call on the next line fills it completely.
    ast_dataitem_015_480_t value;
    ast_dataitem_015_480_init(&value);
    if (!item_is(item, kId480))
        return value;
    value.count = item.data[0];
    // The count is one octet on the wire and must not exceed the array. The warning makes the
    // rejected item visible, since the caller otherwise sees just present 0. As with the classes,
    // count keeps the wire number, so present has to be tested before looping.
    if (value.count > AST_015_480_MAX_ASSOCIATIONS) {
        ast_log(AST_LOG_WARNING, "I015/480 identifier count %u exceeds max %u.", value.count,
                AST_015_480_MAX_ASSOCIATIONS);
        return value;
    }
    // The length must match exactly, stricter than for the classes: two associations need 1 + 5 *
    // 2 = 11 octets, and 12 are rejected as well as 10.
    if (item.length != 1 + 5ull * value.count)
        return value;
    for (uint32_t k = 0; k < value.count; ++k) {
        // Entry k begins after the count octet and k earlier entries of five octets: for k = 1
        // that is octet 6, with the pair in 6 and 7 and the observation in 8 to 10.
        const uint8_t* e = item.data + 1 + 5 * k;
        value.associations[k] = {static_cast<uint32_t>(unsigned_at(e, 2)),
                                 static_cast<uint32_t>(unsigned_at(e + 2, 3))};
    }
    value.present = 1;
    return value;
}

void ast_dataitem_015_480_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_015_480_t v = ast_dataitem_015_480_decode(item);
    // A valid item with no entries still has a summary, IDENTIFIERS:0.
    if (v.present)
        text_format(text, size, "IDENTIFIERS:%d", static_cast<int>(v.count));
}

void ast_dataitem_015_480_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_015_480_t v = ast_dataitem_015_480_decode(item);
    // An empty list gives no table here, while the summary does report it.
    if (!v.present || v.count == 0)
        return;
    html.table_begin();
    html.header("Repfield", "Octet", "Pair Identifier", "Observation Number");
    // Counting from 1 gives the octet labels directly: entry 1 is Octet[1-5], entry 2 is
    // Octet[6-10], octet 0 being the count. The array index is therefore k - 1.
    for (uint32_t k = 1; k <= v.count; ++k)
        html.row(Cell<12>("%d", static_cast<int>(k)), Cell<20>("Octet[%u-%u]", 5 * k - 4, 5 * k),
                 Cell<12>("%d", static_cast<int>(v.associations[k - 1].pid)),
                 Cell<12>("%d", static_cast<int>(v.associations[k - 1].obs)));
    html.table_end();
}

// ======================= compound items =======================
// Each carries a measured value and, optionally, its resolution, its precision (one
// standard deviation) and its correlation with other measured values.

// I015/600: P84 latitude and longitude; HPP standard deviations of x and y (m) and
// their correlation.
ast_dataitem_015_600_t ast_dataitem_015_600_decode(ast_dataitem_t item)
{
    // The value starts zeroed, so fields of absent subfields read as 0 and can be told from a
    // measured 0 just by their presence flag.
    ast_dataitem_015_600_t v{};
    if (!split_into(v, item, 15600)) {
        // The split writes into the value itself, so it is cleared again on failure; otherwise
        // subfields from a broken item could remain in a value that says it is not present.
        v = ast_dataitem_015_600_t{};
        return v;
    }
    // The 8 matches the two 4-octet reads below. The same rule holds in all compound decoders: the
    // length asked for must cover every offset used inside the block.
    if (const uint8_t* o = subfield_octets(v, 1, 8)) {
        v.p84_present = 1;
        v.latitude = signed_field(o, 4, kAngleLsb);
        v.longitude = signed_field(o + 4, 4, kAngleLsb);
    }
    // Subfield 2 lies between the two and is left to the split list, from where its octets can
    // still be reached.
    if (const uint8_t* o = subfield_octets(v, 3, 5)) {
        v.hpp_present = 1;
        // Standard deviations are read as unsigned, the correlation as signed.
        v.sigma_x = unsigned_field(o, 2, kQuarterLsb);
        v.sigma_y = unsigned_field(o + 2, 2, kQuarterLsb);
        v.correlation = signed_field(o + 4, 1, kCorrelationLsb);
    }
    // Says that the split succeeded, not that a position was found: an item carrying nothing but
    // HPP has present 1 and p84_present 0. Users of a particular value must test its own flag.
    v.present = 1;
    return v;
}

// I015/601: geometric height above the WGS-84 ellipsoid (m), its precision, two
// confidence intervals and its correlations with the horizontal position and velocity.
ast_dataitem_015_601_t ast_dataitem_015_601_decode(ast_dataitem_t item)
{
    // Reads subfields 1 and 3 to 7; 2 and 8 stay available in the split list. Each block sets its
    // own flag, so any combination of subfields can occur.
    ast_dataitem_015_601_t v{};
    if (!split_into(v, item, 15601)) {
        v = ast_dataitem_015_601_t{};
        return v;
    }
    if (const uint8_t* o = subfield_octets(v, 1, 3)) {
        v.gh_present = 1;
        // Signed, because a height can lie below the ellipsoid: 0xFFFF9C is -100, or -1 m.
        v.height = signed_field(o, 3, kCentiLsb);
    }
    // The resolution before it is skipped, hence the jump from subfield 1 to 3.
    if (const uint8_t* o = subfield_octets(v, 3, 3)) {
        v.sd_gh_present = 1;
        v.precision = unsigned_field(o, 3, kCentiLsb);
    }
    // The two intervals have the same layout, so both go through interval_at.
    if (const uint8_t* o = subfield_octets(v, 4, 3)) {
        v.ci6_present = 1;
        v.ci6 = interval_at(o);
    }
    if (const uint8_t* o = subfield_octets(v, 5, 3)) {
        v.ci9_present = 1;
        v.ci9 = interval_at(o);
    }
    if (const uint8_t* o = subfield_octets(v, 6, 2)) {
        v.co_ghhp_present = 1;
        // One octet per coefficient, x first.
        v.co_ghhp_x = signed_field(o, 1, kCorrelationLsb);
        v.co_ghhp_y = signed_field(o + 1, 1, kCorrelationLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 7, 2)) {
        v.co_ghhv_present = 1;
        v.co_ghhv_x = signed_field(o, 1, kCorrelationLsb);
        v.co_ghhv_y = signed_field(o + 1, 1, kCorrelationLsb);
    }
    v.present = 1;
    return v;
}

// I015/602: HV packs vx and vy as two 20-bit fields in five octets (m/s).
ast_dataitem_015_602_t ast_dataitem_015_602_decode(ast_dataitem_t item)
{
    // Octets 00 3E 80 01 F4 give vx 0x003E8 = 1000, or 10 m/s, and vy 0x001F4 = 500, or 5 m/s.
    ast_dataitem_015_602_t v{};
    if (!split_into(v, item, 15602)) {
        v = ast_dataitem_015_602_t{};
        return v;
    }
    if (const uint8_t* o = subfield_octets(v, 1, 5)) {
        // The border between the components falls in the middle of the third octet, so all five
        // are joined into one 40-bit number before splitting.
        const uint64_t both = unsigned_at(o, 5);
        v.hv_present = 1;
        // Shifting out the lower 20 bits leaves vx, whose own top bit is the sign.
        v.vx = scaled(signed_bits(both >> 20, 20), kCentiLsb);
        // vx is still present above bit 19 here; signed_bits removes it.
        v.vy = scaled(signed_bits(both, 20), kCentiLsb);
    }
    // Five octets again, but on octet borders this time: 2 for each deviation and 1 for the
    // correlation.
    if (const uint8_t* o = subfield_octets(v, 3, 5)) {
        v.sd_hv_present = 1;
        v.sigma_vx = unsigned_field(o, 2, kCentiLsb);
        v.sigma_vy = unsigned_field(o + 2, 2, kCentiLsb);
        v.correlation = signed_field(o + 4, 1, kCorrelationLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 4, 4)) {
        v.co_hvhp_present = 1;
        // Octets 0 to 3 go to xx, xy, yx and yy; the summary prints them in that order.
        v.xx = signed_field(o, 1, kCorrelationLsb);
        v.xy = signed_field(o + 1, 1, kCorrelationLsb);
        v.yx = signed_field(o + 2, 1, kCorrelationLsb);
        v.yy = signed_field(o + 3, 1, kCorrelationLsb);
    }
    v.present = 1;
    return v;
}

// I015/604: vertical velocity (m/s), its precision and correlations.
ast_dataitem_015_604_t ast_dataitem_015_604_decode(ast_dataitem_t item)
{
    // Reads subfields 1, 3, 4 and 5; 2 and 6 stay in the split list.
    ast_dataitem_015_604_t v{};
    if (!split_into(v, item, 15604)) {
        v = ast_dataitem_015_604_t{};
        return v;
    }
    if (const uint8_t* o = subfield_octets(v, 1, 3)) {
        v.vv_present = 1;
        // In m/s with 0.01 steps; the conversion to feet per minute belongs to the record getter.
        v.velocity = signed_field(o, 3, kCentiLsb);
    }
    // Three octets hold two values here, so this is not a 24-bit number like the velocity above.
    if (const uint8_t* o = subfield_octets(v, 3, 3)) {
        v.sd_vv_present = 1;
        v.precision = unsigned_field(o, 2, kCentiLsb);
        v.correlation = signed_field(o + 2, 1, kCorrelationLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 4, 2)) {
        v.co_vvhp_present = 1;
        v.co_vvhp_x = signed_field(o, 1, kCorrelationLsb);
        v.co_vvhp_y = signed_field(o + 1, 1, kCorrelationLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 5, 2)) {
        v.co_vvhv_present = 1;
        v.co_vvhv_x = signed_field(o, 1, kCorrelationLsb);
        v.co_vvhv_y = signed_field(o + 1, 1, kCorrelationLsb);
    }
    v.present = 1;
    return v;
}

// I015/625: bistatic range (m) with its resolution and precision.
ast_dataitem_015_625_t ast_dataitem_015_625_decode(ast_dataitem_t item)
{
    // Reads the first three of eight subfields; an item that carries just range rate or
    // acceleration comes back with present 1 and all three flags 0.
    ast_dataitem_015_625_t v{};
    if (!split_into(v, item, 15625)) {
        v = ast_dataitem_015_625_t{};
        return v;
    }
    if (const uint8_t* o = subfield_octets(v, 1, 3)) {
        v.r_present = 1;
        // The range itself is read as signed, unlike its resolution and precision: a raw 123456 is
        // 12345.6 m.
        v.range = signed_field(o, 3, kDeciLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 2, 3)) {
        v.rs_r_present = 1;
        v.resolution = unsigned_field(o, 3, kDeciLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 3, 3)) {
        v.sd_r_present = 1;
        v.precision = unsigned_field(o, 3, kDeciLsb);
    }
    v.present = 1;
    return v;
}

// I015/626: Doppler velocity (m/s) and its precision.
ast_dataitem_015_626_t ast_dataitem_015_626_decode(ast_dataitem_t item)
{
    // Reads the first two of ten subfields; the others can be reached through the split list.
    ast_dataitem_015_626_t v{};
    if (!split_into(v, item, 15626)) {
        v = ast_dataitem_015_626_t{};
        return v;
    }
    if (const uint8_t* o = subfield_octets(v, 1, 3)) {
        v.dv_present = 1;
        // The sign is kept, as a Doppler velocity can go either way: 0xFFFF38 is -200, or -2 m/s.
        v.velocity = signed_field(o, 3, kCentiLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 2, 2)) {
        v.sd_dv_present = 1;
        // Its own step of 1/64 m/s applies, not the 0.01 of the velocity.
        v.precision = unsigned_field(o, 2, kDopplerPrecisionLsb);
    }
    v.present = 1;
    return v;
}

// I015/627: azimuth seen from the receiver (degrees), its resolution and precision.
ast_dataitem_015_627_t ast_dataitem_015_627_decode(ast_dataitem_t item)
{
    // Reads the first three of six subfields. All three are two unsigned octets but do not share a
    // scale.
    ast_dataitem_015_627_t v{};
    if (!split_into(v, item, 15627)) {
        v = ast_dataitem_015_627_t{};
        return v;
    }
    if (const uint8_t* o = subfield_octets(v, 1, 2)) {
        v.az_present = 1;
        // Unsigned, so the angle runs from 0 to just under 360 rather than from -180 to 180:
        // 0xC000 = 49152 is 270 degrees.
        v.azimuth = unsigned_field(o, 2, kAzimuthLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 2, 2)) {
        v.rs_az_present = 1;
        // The finer step applies to this and the precision: a raw 1024 is about 0.7 degrees here,
        // but 5.625 degrees on the azimuth scale.
        v.resolution = unsigned_field(o, 2, kAzimuthFineLsb);
    }
    if (const uint8_t* o = subfield_octets(v, 3, 2)) {
        v.sd_az_present = 1;
        v.precision = unsigned_field(o, 2, kAzimuthFineLsb);
    }
    v.present = 1;
    return v;
}

// Expanded inside the extern block so that the generated functions get C linkage. Pasting 15 and
// 600 gives the item id 15600, and every item listed needs a size table, titles, a layout, a
// decoder and a say overload.
AST_015_SUBFIELD_FUNCTIONS(600)
AST_015_SUBFIELD_FUNCTIONS(601)
AST_015_SUBFIELD_FUNCTIONS(602)
AST_015_SUBFIELD_FUNCTIONS(604)
AST_015_SUBFIELD_FUNCTIONS(625)
AST_015_SUBFIELD_FUNCTIONS(626)
AST_015_SUBFIELD_FUNCTIONS(627)

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_015_get_sacsic(ast_datarecord_t record)
{
    return catalex::flat::sacsic_of(record, 15010);
}

ast_timeofday_t ast_datarecord_015_get_timeofday(ast_datarecord_t record)
{
    return catalex::flat::timeofday_of(record, 15145);
}

// Tells three cases apart: no message type item gives a first member of 0, a named type gives 1
// and its code, and any other type gives 1 with the unknown code.
ast_msgtype_value_t ast_datarecord_015_get_msgtype(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_015_000_decode>(record, kId000);
    if (!v.present)
        return {0, AST_MSGTYPE_UNKNOWN};
    // Maps by offset, so type 3 becomes AST_MSGTYPE_MEASUREMENT_PLOT + 2. This depends on the five
    // enumerators being consecutive and in wire order.
    if (v.message_type >= 1 && v.message_type <= 5)
        return {1, static_cast<int>(AST_MSGTYPE_MEASUREMENT_PLOT + v.message_type - 1)};
    return {1, AST_MSGTYPE_UNKNOWN};
}

ast_tracknum_value_t ast_datarecord_015_get_tracknum(ast_datarecord_t record)
{
    return catalex::module::tracknum_of(record, 15161);
}

ast_coordinate_t ast_datarecord_015_get_coordinate(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_015_600_decode>(record, 15600);
    // Tests the flag of the subfield, not present: a position item without P84 would otherwise be
    // reported as latitude and longitude 0.
    if (!v.p84_present)
        return {0, 0.0, 0.0};
    // Longitude comes first, the reverse of the order on the wire.
    return {1, v.longitude.value, v.latitude.value};
}

// Not part of kGetters, so it has to be called by name. Converts to feet: 1000 m gives about
// 3280.84.
ast_double_value_t ast_datarecord_015_get_geometric_height(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_015_601_decode>(record, 15601);
    if (!v.gh_present)
        return {0, 0.0};
    return {1, v.height.value * kFeetPerMetre};
}

ast_cartesianvel_t ast_datarecord_015_get_cartesianvel(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_015_602_decode>(record, 15602);
    // An item carrying nothing but precision or correlations counts as no velocity.
    if (!v.hv_present)
        return {0, 0.0, 0.0};
    return {1, v.vx.value, v.vy.value};
}

ast_double_value_t ast_datarecord_015_get_vrate(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_015_604_decode>(record, 15604);
    if (!v.vv_present)
        return {0, 0.0};
    // Metres per second to feet per minute: 1 m/s is 3.2808399 * 60, about 196.85. The sign is
    // kept.
    return {1, v.velocity.value * kFeetPerMetre * 60.0};
}

} // extern "C"

#undef AST_015_SUBFIELD_FUNCTIONS

// ======================= record level =======================

namespace {

using namespace catalex::module;
using Cat = ast_cat015_t;

// Shortens the rows below by fixing the category struct; a member is named together with the
// decoder that produces its type.
template <auto Member, auto Decode>
constexpr Filler<Cat> member = fill<Cat, Member, Decode>;

// Rows exist for the decoded items; those that are merely sized have no member here. An item that
// gains a decoder needs a row in this table as well as the decoder column in kRows, or it will
// stay empty in the disassembled struct.
constexpr MemberRow<Cat> kMembers[] = {
    {0, member<&Cat::i015_000, ast_dataitem_015_000_decode>},
    {10, member<&Cat::i015_010, ast_dataitem_data_source_identifier_decode>},
    {20, member<&Cat::i015_020, ast_dataitem_015_020_decode>},
    {145, member<&Cat::i015_145, ast_dataitem_time_of_day_decode>},
    {161, member<&Cat::i015_161, ast_dataitem_track_number_decode>},
    {170, member<&Cat::i015_170, ast_dataitem_015_170_decode>},
    {300, member<&Cat::i015_300, ast_dataitem_015_300_decode>},
    {400, member<&Cat::i015_400, ast_dataitem_015_400_decode>},
    {480, member<&Cat::i015_480, ast_dataitem_015_480_decode>},
    {600, member<&Cat::i015_600, ast_dataitem_015_600_decode>},
    {601, member<&Cat::i015_601, ast_dataitem_015_601_decode>},
    {602, member<&Cat::i015_602, ast_dataitem_015_602_decode>},
    {604, member<&Cat::i015_604, ast_dataitem_015_604_decode>},
    {625, member<&Cat::i015_625, ast_dataitem_015_625_decode>},
    {626, member<&Cat::i015_626, ast_dataitem_015_626_decode>},
    {627, member<&Cat::i015_627, ast_dataitem_015_627_decode>},
};
// Built once at compile time and shared by both entry points below, so they fill the same members.
constexpr auto kFillers = fillers(kMembers);

} // namespace

// Takes the record and returns the struct by value, which copies the large fixed arrays of the
// compound and list items; the variant below works on storage the caller provides.
extern "C" ast_cat015_t ast_datarecord_015_disassemble(ast_datarecord_t record)
{
    return disassemble<Cat>(record, 15, kFillers, log_unmapped_debug);
}

// Does the same mapping through pointers into the caller's struct, which suits loops that reuse
// one struct for many records.
extern "C" ast_cat015_t* ast_datarecord_015_disassemble_into(const ast_datarecord_t* record,
                                                             ast_cat015_t* out)
{
    return catalex::flat::refill_at(record, out, 15, kFillers, log_unmapped_debug);
}
