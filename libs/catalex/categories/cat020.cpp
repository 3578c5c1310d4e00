// CAT020 multilateration target reports: a multilateration system locates a
// transponder from the differences in arrival time of its replies at several ground
// receivers. Each report says which technologies it used (I020/020), where the target
// is (WGS-84 or Cartesian), how well (I020/500), which receivers heard it (I020/400),
// and what the transponder said (codes, address, identification, MB data).
//
// First the adapters and tables, then one small function per item operation, then the
// record level: getters and disassembly.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

using namespace catalex::items;
using namespace catalex::module;

// Carries CAT020 items from octets to typed values, to text, and to a whole ast_cat020_t record.
// kRows gives each item its size rule and, where there is one, its text functions and codec; the
// public decoders check the id, start from defaults and fill the value. Items 020, 170 and 230
// share one store function between decoder and disassembly, while item 500 has a shorter store for
// its usual form beside a fuller decoder. The getters each take one value from a record, and the
// two disassembly functions at the end fill all members through kFillers.
AST_COMMON_ADAPTERS(020, 010, data_source_identifier)
AST_DECODE_ADAPTER(020, 020, ast_dataitem_020_020_t, ast_dataitem_020_020_decode)
AST_DECODE_ADAPTER(020, 041, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_COMMON_DECODE_ADAPTER(020, 042, position_cartesian)
AST_COMMON_ADAPTERS(020, 070, mode_3a_code)
AST_COMMON_ADAPTERS(020, 090, mode_c_code)
AST_COMMON_DECODE_ADAPTER(020, 105, height)
AST_COMMON_DECODE_ADAPTER(020, 110, height)
AST_COMMON_ADAPTERS(020, 140, time_of_day)
AST_COMMON_DECODE_ADAPTER(020, 161, track_number)
AST_ENCODE_ADAPTER_FOR_ITEM(020, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_DECODE_ADAPTER(020, 170, ast_dataitem_020_170_t, ast_dataitem_020_170_decode)
AST_COMMON_DECODE_ADAPTER(020, 202, velocity_cartesian)
AST_DECODE_ADAPTER(020, 210, ast_dataitem_020_210_t, ast_dataitem_020_210_decode)
AST_COMMON_DECODE_ADAPTER(020, 220, target_address)
AST_DECODE_ADAPTER(020, 230, ast_dataitem_020_230_t, ast_dataitem_020_230_decode)
AST_COMMON_DECODE_ADAPTER(020, 245, target_id)
AST_COMMON_DECODE_ADAPTER(020, 250, modes_mb)
AST_DECODE_ADAPTER(020, 400, ast_dataitem_020_400_t, ast_dataitem_020_400_decode)
AST_DECODE_ADAPTER(020, 500, ast_dataitem_020_500_t, ast_dataitem_020_500_decode)
AST_DECODE_ADAPTER(020, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(020, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// Category 20 times 1000 plus the item number, so 20161 is item 161. The titles, the decoders'
// checks and the getters all use these full ids; kRows and the record rows use the bare number.
constexpr uint32_t kId010 = 20010, kId020 = 20020, kId041 = 20041, kId070 = 20070, kId090 = 20090,
                   kId140 = 20140, kId161 = 20161, kId170 = 20170, kId202 = 20202, kId210 = 20210,
                   kId220 = 20220, kId230 = 20230, kId245 = 20245, kId250 = 20250, kId400 = 20400,
                   kId500 = 20500;

// An item missing here, such as 50 or 260, still has its size rule in kRows but is named by the
// fallback text.
constexpr Title kTitles[] = {
    {kId010, "Data Source Identifier"},
    {kId020, "Target Report Descriptor"},
    {20030, "Warning/Error Conditions"},
    {kId041, "Position in WGS84 Coordinates"},
    {20042, "Position in Cartesian Coordinates"},
    {kId070, "Mode-3/A Code in Octal Representation"},
    {kId090, "Flight Level in Binary Representation"},
    {20105, "Geometric Height (WGS-84)"},
    {20110, "Measured Height in Local Cartesian Coordinates"},
    {kId140, "Time of Day"},
    {kId161, "Track Number"},
    {kId170, "Track Status"},
    {kId202, "Calculated Track Velocity in Cartesian Coordinates"},
    {kId210, "Calculated Acceleration"},
    {kId220, "Target Address"},
    {kId230, "Communications/ACAS Capability and Flight Status"},
    {kId245, "Target Identification"},
    {kId250, "Mode S MB Data"},
    {kId400, "Contributing Receivers"},
    {kId500, "Position Accuracy"},
    {20998, "Reserved Expansion Field"},
    {20999, "Special Purpose Field"},
};

// The technology flags of octet 1, bits 8 to 2, with their words.
constexpr const char* kTechnologies[] = {"SSR", "MODE-S", "HF", "VDL4", "UAT", "DME", "OTHER"};
// Indexed by cdm as store_170 renumbers it, not by the two bits received. Each word brings its own
// trailing space, and the empty last entry makes an unknown trend add nothing to the summary.
constexpr const char* kClimbShort[] = {"CLIMBING ", "DESCENDING ", "CRUISING ", ""};
// Same order as kClimbShort, but without spaces, since each text fills a table cell by itself.
constexpr const char* kClimbLong[] = {"CLIMBING", "DESCENDING", "CRUISING", "UNKNOWN"};
// Six entries are enough because store_230 lowers the three-bit code to at most 5; the detail
// function indexes the table without a mask of its own.
constexpr const char* kCommunications[] = {"NO_COMM_CAPBILITY",
                                           "COMM_A & COMM_B",
                                           "COMM_A & COMM_B & UPLINK_ELM",
                                           "COMM_A & COMM_B & UPLINK_ELM & DOWNLINK_ELM",
                                           "COMM_LEVEL_5",
                                           "UNDIFINED"};
// Eight entries, one for each value of the three-bit flight status.
constexpr const char* kStatusShort[] = {
    "STAT:AIRBORNE",  "STAT:GROUND", "STAT:AIRBORNE_ALERT", "STAT:GROUND_ALERT",
    "STAT:ALERT_SPI", "STAT:SPI",    "STAT:UNKNOWN",        "STAT:UNKNOWN"};
// Follows the numbering of kStatusShort, so a change of meaning has to be made in both.
constexpr const char* kStatusLong[] = {"AIRBORNE",  "GROUND", "AIRBORNE_ALERT", "GROUND_ALERT",
                                       "ALERT_SPI", "SPI",    "UNDIFINED",      "UNKNOWN"};

// An acceleration octet spans -128 to 127 units, which makes -32 to 31.75 m/s^2.
constexpr double kAccelerationLsb = 0.25;  // m/s^2
constexpr double kAccuracyLsb = 0.25;      // DOP (no unit), m, m^2
// Twice the step of the other accuracy fields, so sigma_gh must not be scaled with kAccuracyLsb.
constexpr double kHeightAccuracyLsb = 0.5; // m
// A nautical mile is 1852 m and an hour 3600 s, so 1 m/s is about 1.944 knots.
constexpr double kKnotsPerMetreSecond = 3600.0 / 1852.0;
// 180 divided by pi, for the angle that atan2 returns.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Lets the summary and the detail table walk the flags by number, in the order of kTechnologies. k
// has to be 0 to 6; it is not checked, and both callers loop over exactly that range.
bool technology(const ast_dataitem_020_020_t& v, int k)
{
    const uint8_t flags[] = {v.ssr, v.ms, v.hf, v.vdl4, v.uat, v.dme, v.ot};
    return flags[k] != 0;
}

// I020/500's primary may carry empty extension octets (the size rule counts them): the
// subfields start after the whole chain.
uint64_t accuracy_primary_octets(const ast_dataitem_t& item)
{
    // Starts at one for the primary itself and goes on while the octet just counted has its lowest
    // bit set. Octets 0x81 0x00 give 2, so the subfields begin at index 2. The length test comes
    // first in the loop, so the chain cannot run past the item.
    uint64_t n = 1;
    while (n < item.length && (item.data[n - 1] & 1))
        ++n;
    return n;
}

// The fields of a well-formed item written straight into a value, every one of them:
// the decoders below and the disassembly's stores (see catalex::items::store).

// Octet 1's seven technology flags (bits 8 to 2) as the octets after `present`, which
// is 1: one store for the eight.
constexpr std::array<uint64_t, 128> kTechnologyOctets = [] {
    // Octet 0 of each entry is 1 for present and octet k + 1 holds flag k. Example: only MODE-S
    // set makes flags 32, so k = 1 yields 1 shifted by 16 and the entry is 0x10001.
    std::array<uint64_t, 128> out{};
    for (unsigned flags = 0; flags < 128; ++flags) {
        uint64_t octets = 1;
        for (unsigned k = 0; k < 7; ++k)
            octets |= uint64_t{(flags >> (6 - k)) & 1u} << (8 * (k + 1));
        out[flags] = octets;
    }
    return out;
}();

// Does not look at the item id, which is left to the caller. A refused item returns false before
// anything is written, so m keeps what it held; an accepted one has each field below overwritten,
// also when the second octet is absent.
bool store_020(ast_dataitem_020_020_t& m, const ast_dataitem_t& item)
{
    // The eight-octet copy below needs present first, then the seven technology flags in bit
    // order, one octet each, and a little-endian machine. The build stops if ot moves away from
    // offset 7 or the byte order differs.
    static_assert(offsetof(ast_dataitem_020_020_t, ot) == 7 &&
                  __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    // The shift drops the extension bit and leaves 0 to 127, exactly the range of the table. For
    // octet 0x41 the index is 32, which sets present and ms and clears the other six.
    std::memcpy(&m.present, &kTechnologyOctets[item.data[0] >> 1], 8);
    // Reading a missing octet as 0 clears its flags and gives chain 1, so no value from an earlier
    // record survives in a reused struct.
    const uint8_t o2 = item.length >= 2 ? item.data[1] : 0;
    m.rab = o2 >> 7;
    m.spi = (o2 >> 6) & 1;
    // The chain is kept as its number, 1 or 2, and not as the bit.
    m.chain = (o2 & 0x20) ? 2 : 1;
    m.gbs = (o2 >> 4) & 1;
    m.crt = (o2 >> 3) & 1;
    m.sim = (o2 >> 2) & 1;
    m.tst = (o2 >> 1) & 1;
    return true;
}

// Leaves the id check to the caller, as store_020 does. Example: octet 0x88 sets cnf and has 01 in
// the trend bits, which makes cdm 0, climbing.
bool store_170(ast_dataitem_020_170_t& m, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    const uint8_t o1 = item.data[0];
    // Renumbers the trend: received 00 becomes 2 (cruising), 01 becomes 0 (climbing), 10 becomes 1
    // (descending) and 11 stays 3 (unknown). The climb tables follow the new numbers.
    static constexpr int32_t kMode[] = {2, 0, 1, 3};
    m.present = 1;
    m.cnf = o1 >> 7;
    m.tre = (o1 >> 6) & 1;
    m.cst = (o1 >> 5) & 1;
    m.cdm = kMode[(o1 >> 3) & 3];
    m.mah = (o1 >> 2) & 1;
    m.sth = (o1 >> 1) & 1;
    // The ghost flag lives in the second octet, so a one-octet item clears it explicitly.
    m.gho = item.length >= 2 ? item.data[1] >> 7 : 0;
    return true;
}

// Example: octets 0x28 0xE0 give com 1, stat 2 (airborne with alert) and set mssc, arc and aic,
// with b1a and b1b at 0.
bool store_230(ast_dataitem_020_230_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    const uint8_t o1 = item.data[0], o2 = item.data[1];
    m.present = 1;
    // The three bits can hold 0 to 7; 6 and 7 are folded into 5, the last entry of
    // kCommunications. That table would be read past its end without this.
    m.com = std::min(o1 >> 5, 5);
    m.stat = (o1 >> 2) & 7;
    m.mssc = o2 >> 7;
    m.arc = (o2 >> 6) & 1;
    m.aic = (o2 >> 5) & 1;
    m.b1a = (o2 >> 4) & 1;
    m.b1b = o2 & 0x0F;
    return true;
}

// A row with just a number and a size rule lets a reader step over the item to the next one,
// though nothing decodes it. Five items have an encoder: 10, 70, 90, 140 and 161; the other
// decoded rows hold null in that place.
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_020_010_encode_ex,
     ast_dataitem_020_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte, ast_dataitem_020_020_get_summary,
     ast_dataitem_020_020_get_detail_html, nullptr, ast_dataitem_020_020_decode_ex},
    {30, ast_dataitem_get_size_var_2_byte}, // size only: warning/error conditions
    {41, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_position_wgs84_get_summary,
     ast_dataitem_position_wgs84_get_detail_html, nullptr, ast_dataitem_020_041_decode_ex},
    {42, ast_dataitem_get_size_fixed_6_byte, ast_dataitem_position_cartesian_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_020_042_decode_ex},
    {50, ast_dataitem_get_size_fixed_2_byte}, // size only
    {55, ast_dataitem_020_055_get_size},      // size only
    {70, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_code_get_summary,
     ast_dataitem_mode_3a_code_get_detail_html, ast_dataitem_020_070_encode_ex,
     ast_dataitem_020_070_decode_ex},
    {90, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_c_code_get_summary,
     ast_dataitem_mode_c_code_get_detail_html, ast_dataitem_020_090_encode_ex,
     ast_dataitem_020_090_decode_ex},
    {100, ast_dataitem_020_100_get_size}, // size only
    {105, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_height_get_summary,
     ast_dataitem_height_get_detail_html, nullptr, ast_dataitem_020_105_decode_ex},
    {110, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_height_get_summary,
     ast_dataitem_height_get_detail_html, nullptr, ast_dataitem_020_110_decode_ex},
    {140, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_020_140_encode_ex,
     ast_dataitem_020_140_decode_ex},
    {161, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_020_161_encode_ex, ast_dataitem_020_161_decode_ex},
    {170, ast_dataitem_get_size_var_2_byte, ast_dataitem_020_170_get_summary,
     ast_dataitem_020_170_get_detail_html, nullptr, ast_dataitem_020_170_decode_ex},
    {202, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_velocity_cartesian_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_020_202_decode_ex},
    {210, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_020_210_get_summary,
     ast_dataitem_020_210_get_detail_html, nullptr, ast_dataitem_020_210_decode_ex},
    {220, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_target_address_get_summary,
     ast_dataitem_target_address_get_detail_html, nullptr, ast_dataitem_020_220_decode_ex},
    {230, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_020_230_get_summary,
     ast_dataitem_020_230_get_detail_html, nullptr, ast_dataitem_020_230_decode_ex},
    {245, ast_dataitem_get_size_fixed_7_byte, ast_dataitem_target_id_get_summary,
     ast_dataitem_target_id_get_detail_html, nullptr, ast_dataitem_020_245_decode_ex},
    {250, ast_dataitem_get_size_rep_8_byte, ast_dataitem_modes_mb_get_summary,
     ast_dataitem_modes_mb_get_detail_html, nullptr, ast_dataitem_020_250_decode_ex},
    {260, ast_dataitem_get_size_fixed_7_byte}, // size only: ACAS resolution advisory
    {300, ast_dataitem_get_size_fixed_1_byte}, // size only: vehicle fleet identification
    {310, ast_dataitem_get_size_fixed_1_byte}, // size only: pre-programmed message
    {400, ast_dataitem_get_size_rep_1_byte, ast_dataitem_020_400_get_summary,
     ast_dataitem_020_400_get_detail_html, nullptr, ast_dataitem_020_400_decode_ex},
    {500, ast_dataitem_020_500_get_size, ast_dataitem_020_500_get_summary,
     ast_dataitem_020_500_get_detail_html, nullptr, ast_dataitem_020_500_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_020_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_020_SPF_decode_ex},
};

// Designated initialisers must follow the order in which the struct declares its members, so a new
// getter goes in at its declared place. Polar coordinates and vertical rate stay null because no
// function here supplies them.
constexpr ast_datarecord_getters_t kGetters = {
    .sacsic = ast_datarecord_020_get_sacsic,
    .timeofday = ast_datarecord_020_get_timeofday,
    .msgtype = ast_datarecord_020_get_msgtype,
    .tracknum = ast_datarecord_020_get_tracknum,
    .squawk = ast_datarecord_020_get_squawk,
    .callsign = ast_datarecord_020_get_callsign,
    .icaoaddr = ast_datarecord_020_get_icaoaddr,
    .coordinate = ast_datarecord_020_get_coordinate,
    .flightlevel = ast_datarecord_020_get_flightlevel,
    .selaltitude = ast_datarecord_020_get_selaltitude,
    .polarcoord = nullptr,
    .heading = ast_datarecord_020_get_heading,
    .speed = ast_datarecord_020_get_speed,
    .cartesianvel = ast_datarecord_020_get_cartesianvel,
    .vrate = nullptr,
};

} // namespace

// Binds the name lookup, the rows and the getters to category 20; both tables have to be defined
// above it.
AST_CATEGORY_OPS_WITH_GETTERS(020, 20, ast_dataitem_020_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_020_get_name(uint32_t id)
{
    // title_of gives null for an id that kTitles lacks, and the fallback means the caller gets
    // text for any id.
    const char* title = title_of(kTitles, id);
    return title != nullptr ? title : "Unknown CAT020 Dataitem";
}

// ======================= I020/020 Target Report Descriptor =======================
// Octet 1: the technologies whose replies located the target; octet 2: field monitor,
// SPI, processing chain, ground bit, corrupted replies, simulated and test targets.

void ast_dataitem_020_020_init(ast_dataitem_020_020_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_020_020_t{};
        // Chains are numbered from 1, so zeroing alone would leave a number that store_020 never
        // produces.
        value->chain = 1;
    }
}

ast_dataitem_020_020_t ast_dataitem_020_020_decode(ast_dataitem_t item)
{
    ast_dataitem_020_020_t value;
    ast_dataitem_020_020_init(&value);
    // The result of store_020 is not needed: when it refuses, value still holds the defaults with
    // present 0, just as for a wrong id.
    if (item_is(item, kId020))
        store_020(value, item);
    return value;
}

// Example: octets 0x41 0x40 give "MLAT_TYPE:MODE-S SPI CHN1". Each word is added with a space
// after it, and the trim at the end takes off the last one.
void ast_dataitem_020_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    // Decoding is repeated here from the raw item; nothing is kept from an earlier decode call.
    const ast_dataitem_020_020_t v = ast_dataitem_020_020_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    line.add("MLAT_TYPE:");
    for (int k = 0; k < 7; ++k)
        if (technology(v, k))
            line.add(Cell<8>("%s ", kTechnologies[k]));
    if (v.rab)
        line.add("RAB ");
    if (v.spi)
        line.add("SPI ");
    // The chain is written in either case, so a one-octet item also says CHN1, from the default
    // and not from a received bit.
    line.add(v.chain == 2 ? "CHN2 " : "CHN1 ");
    if (v.gbs)
        line.add("GBS ");
    if (v.crt)
        line.add("CRT ");
    if (v.sim)
        line.add("SIM ");
    if (v.tst)
        line.add("TST ");
    line.trim();
}

void ast_dataitem_020_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_020_020_t v = ast_dataitem_020_020_decode(item);
    if (!v.present)
        return;
    // All seven words with their spaces take 33 characters, so the array has room to spare; a
    // longer or additional technology name has to be counted against it.
    char words[60] = "";
    Line line(words, sizeof words);
    for (int k = 0; k < 7; ++k)
        if (technology(v, k))
            line.add(Cell<8>("%s ", kTechnologies[k]));
    line.trim();
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-6]", "MLAT_TYPE", words);
    // The extension bit is told from the item length, not read from the octet.
    html.row("Bit[7]", "FX", flag_text(item.length > 1));
    // Without a second octet the fields behind these rows hold defaults, so the rows are left out
    // and no unreceived value is shown.
    if (item.length > 1) {
        html.row("Bit[8]", "FIXED_TRANSPONDER", flag_text(v.rab));
        html.row("Bit[9]", "SPI", flag_text(v.spi));
        // Stored as 1 or 2 already, so it is compared with 2 and not treated as a flag.
        html.row("Bit[10]", "PROCESSING_CHAIN", v.chain == 2 ? "2" : "1");
        html.row("Bit[11]", "GROUND", flag_text(v.gbs));
        html.row("Bit[12]", "CORRUPTED_REPLIES", flag_text(v.crt));
        html.row("Bit[13]", "SIMULATED_TARGET", flag_text(v.sim));
        html.row("Bit[14]", "TEST_TARGET", flag_text(v.tst));
        html.row("Bit[15]", "FX", "0");
    }
    html.table_end();
}

// ======================= I020/170 Track Status =======================

void ast_dataitem_020_170_init(ast_dataitem_020_170_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_020_170_t{};
}

ast_dataitem_020_170_t ast_dataitem_020_170_decode(ast_dataitem_t item)
{
    ast_dataitem_020_170_t value{};
    // When the id or the item does not fit, every field stays 0. As cdm 0 stands for climbing, a
    // caller has to test present before using it.
    if (item_is(item, kId170))
        store_170(value, item);
    return value;
}

// Example: the single octet 0x88 gives "TRACK_STATUS:INITATION CLIMBING". With no flag set and an
// unknown trend, only the prefix remains.
void ast_dataitem_020_170_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_020_170_t v = ast_dataitem_020_170_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    line.add("TRACK_STATUS:");
    if (v.cnf)
        line.add("INITATION ");
    if (v.tre)
        line.add("LAST_REPORT ");
    if (v.cst)
        line.add("COAST ");
    // Added without a condition, because the table itself holds an empty text for the unknown
    // trend.
    line.add(kClimbShort[v.cdm & 3]);
    if (v.mah)
        line.add("MANEUVRE ");
    if (v.sth)
        line.add("SMOOTHED ");
    if (v.gho)
        line.add("GHOST ");
    // The space to remove may come from the trend word or from any flag, whichever was added last.
    line.trim();
}

void ast_dataitem_020_170_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_020_170_t v = ast_dataitem_020_170_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "INITIATION", flag_text(v.cnf));
    html.row("Bit[1]", "LAST_REPORT", flag_text(v.tre));
    html.row("Bit[2]", "EXTRAPOLATED", flag_text(v.cst));
    html.row("Bit[3-4]", "CDM/V_MANEUVER", kClimbLong[v.cdm & 3]);
    html.row("Bit[5]", "MAH/H_MANEUVER", flag_text(v.mah));
    html.row("Bit[6]", "SMOOTHED", flag_text(v.sth));
    html.row("Bit[7]", "FX", flag_text(item.length > 1));
    // The ghost flag was received only if this octet exists; otherwise its 0 is a filler and the
    // rows are skipped.
    if (item.length > 1) {
        html.row("Bit[8]", "GHOST", flag_text(v.gho));
        html.row("Bit[9-14]", "SPARE", "0");
        html.row("Bit[15]", "FX", "0");
    }
    html.table_end();
}

// ======================= I020/210 Calculated Acceleration =======================

void ast_dataitem_020_210_init(ast_dataitem_020_210_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_020_210_t{};
        // The scales are set here and not in the decoder, so they are there even in a value that
        // decoded nothing.
        value->ax_lsb = kAccelerationLsb;
        value->ay_lsb = kAccelerationLsb;
    }
}

// Example: octets 0xF8 0x04 give raw values -8 and 4, so ax is -2.00 and ay 1.00 m/s^2, and the
// summary reads "AX:-2.00 AY:1.00".
ast_dataitem_020_210_t ast_dataitem_020_210_decode(ast_dataitem_t item)
{
    ast_dataitem_020_210_t value;
    ast_dataitem_020_210_init(&value);
    if (!fixed_item_is(item, kId210, 2))
        return value;
    // Each octet is two's complement; the cast has to come before scaling, or 0xF8 would count as
    // 248 units.
    value.ax_raw = static_cast<int8_t>(item.data[0]);
    value.ay_raw = static_cast<int8_t>(item.data[1]);
    value.ax = value.ax_raw * kAccelerationLsb;
    value.ay = value.ay_raw * kAccelerationLsb;
    // Reached only when both octets were there, so present covers both axes together.
    value.present = 1;
    return value;
}

void ast_dataitem_020_210_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_020_210_t v = ast_dataitem_020_210_decode(item);
    if (v.present)
        text_format(text, size, "AX:%.2f AY:%.2f", v.ax, v.ay);
}

void ast_dataitem_020_210_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_020_210_t v = ast_dataitem_020_210_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    html.row("Octet[1]", "AX LSB=0.25 M/S2", Cell<10>("%d", v.ax_raw));
    html.row("Octet[1]", "AX LSB=M/S2", Cell<10>("%.2f", v.ax));
    html.row("Octet[2]", "AY LSB=0.25 M/S2", Cell<10>("%d", v.ay_raw));
    html.row("Octet[2]", "AY LSB=M/S2", Cell<10>("%.2f", v.ay));
    html.table_end();
}

// ======================= I020/230 Communications/ACAS Capability and Flight Status =======

void ast_dataitem_020_230_init(ast_dataitem_020_230_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_020_230_t{};
        // The values 5 and 6 select the UNDIFINED entries of the long tables. Zeros would read as
        // a definite answer: no communications capability, and airborne.
        value->com = 5;
        value->stat = 6;
    }
}

ast_dataitem_020_230_t ast_dataitem_020_230_decode(ast_dataitem_t item)
{
    ast_dataitem_020_230_t value;
    ast_dataitem_020_230_init(&value);
    // A wrong id or length leaves the defaults of the init function in place, with present 0.
    if (item_is(item, kId230))
        store_230(value, item);
    return value;
}

// Shows the flight status and three capability flags; com, b1a and b1b appear only in the detail
// table. Octets 0x28 0xE0 give "STAT:AIRBORNE_ALERT CAP:MODE-S CAP:ALT_25FT CAP:IDENT".
void ast_dataitem_020_230_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_020_230_t v = ast_dataitem_020_230_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    line.add(kStatusShort[v.stat & 7]);
    // The status is written first in every case, so these words carry their space in front and no
    // trim is needed.
    if (v.mssc)
        line.add(" CAP:MODE-S");
    if (v.arc)
        line.add(" CAP:ALT_25FT");
    if (v.aic)
        line.add(" CAP:IDENT");
}

void ast_dataitem_020_230_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_020_230_t v = ast_dataitem_020_230_decode(item);
    if (!v.present)
        return;
    // Holds the binary digits while the B1B row is written; it is declared outside that call
    // because the converter writes into the caller's buffer.
    char b1b[16];
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // Indexed without a mask: com is at most 5, from the limit in store_230 or from the init
    // value.
    html.row("Bit[0-2]", "COMM_CAPBILITY", kCommunications[v.com]);
    html.row("Bit[3-5]", "FLIGHT_STAT", kStatusLong[v.stat & 7]);
    html.row("Bit[6-7]", "SPARE", "0");
    html.row("Bit[8]", "MODE-S_CAPBILITY", flag_text(v.mssc));
    html.row("Bit[9]", "ALTITUDE_25FT_CAPBILITY", flag_text(v.arc));
    html.row("Bit[10]", "IDENTIFICATION_CAPBILITY", flag_text(v.aic));
    html.row("Bit[11]", "B1A", flag_text(v.b1a));
    // The field has four bits, so the upper four digits of the binary text are zeros, and + 4
    // steps over them: a value of 5 shows as 0101.
    html.row("Bit[12-15]", "B1B", ast_byte_to_bin_str(b1b, sizeof b1b, v.b1b) + 4);
    html.table_end();
}

// ======================= I020/400 Contributing Receivers =======================
// One bit per ground receiver, receiver 1 in the lowest bit of the last octet.

void ast_dataitem_020_400_init(ast_dataitem_020_400_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_020_400_t{};
}

// Example: octets 0x02 0x01 0x05 declare two octets of bits. The last one sets receivers 1 and 3,
// the one before it receiver 9, so contributing_count is 3.
ast_dataitem_020_400_t ast_dataitem_020_400_decode(ast_dataitem_t item)
{
    ast_dataitem_020_400_t value{};
    if (!item_is(item, kId400) || item.length < 2)
        return value;
    const uint32_t rep = item.data[0];
    // Refuses an empty list, more than 32 octets and an item shorter than its count says. The
    // upper limit means at most 256 receivers, which the receivers array must be able to hold.
    if (rep < 1 || rep > 32 || item.length < 1 + rep)
        return value;
    // The number of bits carried, not of receivers that took part; that is contributing_count.
    value.receiver_count = static_cast<int32_t>(8 * rep);
    for (uint32_t k = 0; k < 8 * rep; ++k) {
        // Walks the octets backwards: k = 0 to 7 reads the octet at index rep, k = 8 to 15 the one
        // before it, down to index 1. Index 0 holds the count and is not reached. receivers[k] is
        // receiver k + 1.
        value.receivers[k] = (item.data[rep - k / 8] >> (k % 8)) & 1;
        // Each entry is 0 or 1, so the sum is the number of receivers that contributed.
        value.contributing_count += value.receivers[k];
    }
    value.present = 1;
    return value;
}

void ast_dataitem_020_400_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_020_400_t v = ast_dataitem_020_400_decode(item);
    if (v.present)
        text_format(text, size, "RECEIVERS:%d", v.contributing_count);
}

void ast_dataitem_020_400_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_020_400_t v = ast_dataitem_020_400_decode(item);
    if (!v.present)
        return;
    // Recovers the octet count from the bit count, so that the labels can be worked out without
    // going back to the item.
    const int rep = v.receiver_count / 8;
    html.table_begin();
    html.header("Octet", "Bit", "Receiver", "Contribute");
    // Up to 256 rows may be asked for, so the loop also ends when the output has no room left.
    // With rep = 2, receiver 1 is labelled Octet[3] Bit[7], because the count octet is Octet[1].
    for (int k = 0; k < v.receiver_count && html.room() > 1; ++k)
        html.row(Cell<10>("Octet[%d]", rep + 1 - k / 8), Cell<10>("Bit[%d]", 7 - k % 8),
                 Cell<15>("Receiver %d", k + 1), v.receivers[k] ? "Yes" : "No");
    html.table_end();
}

// ======================= I020/500 Position Accuracy =======================
// Dilution of precision (DOP), standard deviations of the position (SDP) and of the
// geometric height (SDH), each announced by a bit of the primary octet.

void ast_dataitem_020_500_init(ast_dataitem_020_500_t* value)
{
    if (value == nullptr)
        return;
    *value = ast_dataitem_020_500_t{};
    // All seven scales are set whether or not their subfield turns up, so the value is complete
    // even when decoding fails.
    value->dop_x_lsb = value->dop_y_lsb = value->dop_xy_lsb = kAccuracyLsb;
    value->sigma_x_lsb = value->sigma_y_lsb = value->sigma_xy_lsb = kAccuracyLsb;
    value->sigma_gh_lsb = kHeightAccuracyLsb;
}

// Handles any length of primary, including the extended form that store_500 refuses. A primary
// that announces nothing still gives present 1, with all three subfield flags 0.
ast_dataitem_020_500_t ast_dataitem_020_500_decode(ast_dataitem_t item)
{
    ast_dataitem_020_500_t value;
    ast_dataitem_020_500_init(&value);
    if (!item_is(item, kId500))
        return value;
    const uint8_t primary = item.data[0];
    // The position of the next subfield octet; the lambda below moves it on by two with each read.
    uint64_t at = accuracy_primary_octets(item);
    // Adds up what the primary announces, before any subfield is read. Example: primary 0xA0
    // announces DOP and SDH, so 1 + 6 + 2 = 9 octets are needed.
    const uint64_t need =
        at + ((primary & 0x80) ? 6 : 0) + ((primary & 0x40) ? 6 : 0) + ((primary & 0x20) ? 2 : 0);
    // One test covers every read below, which is why the lambda has no bounds check.
    if (item.length < need)
        return value;
    // Reads a two-octet field, scales it and moves on, so the calls have to follow the order of
    // the fields in the item. With is_signed, octets 0xFF 0xFC mean -4 units, or -1.0 at a scale
    // of 0.25; unsigned they would be 65532 units.
    auto field = [&](int32_t* raw, double lsb, double* scaled, bool is_signed) {
        if (is_signed)
            catalex::bits::read_int_be(raw, item.data + at, 2);
        else
            *raw = item.data[at] << 8 | item.data[at + 1];
        *scaled = *raw * lsb;
        at += 2;
    };
    if (primary & 0x80) {
        value.dop_present = 1;
        field(&value.dop_x_raw, kAccuracyLsb, &value.dop_x, false);
        field(&value.dop_y_raw, kAccuracyLsb, &value.dop_y, false);
        field(&value.dop_xy_raw, kAccuracyLsb, &value.dop_xy, false);
    }
    if (primary & 0x40) {
        value.sdp_present = 1;
        field(&value.sigma_x_raw, kAccuracyLsb, &value.sigma_x, false);
        field(&value.sigma_y_raw, kAccuracyLsb, &value.sigma_y, false);
        // The one signed field here: it belongs to both axes together and may be negative, unlike
        // a standard deviation.
        field(&value.sigma_xy_raw, kAccuracyLsb, &value.sigma_xy, true);
    }
    // Comes last in the item, so its place depends on which of the two subfields before it were
    // announced.
    if (primary & 0x20) {
        value.sdh_present = 1;
        field(&value.sigma_gh_raw, kHeightAccuracyLsb, &value.sigma_gh, false);
    }
    value.present = 1;
    return value;
}

// Names the subfields received without their numbers: primary 0xA0 gives "PA:DOP SDH".
void ast_dataitem_020_500_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_020_500_t v = ast_dataitem_020_500_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    line.add("PA:");
    if (v.dop_present)
        line.add("DOP ");
    if (v.sdp_present)
        line.add("SDP ");
    if (v.sdh_present)
        line.add("SDH ");
    line.trim();
}

void ast_dataitem_020_500_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_020_500_t v = ast_dataitem_020_500_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The first table describes the primary octet; each announced subfield then gets a heading and
    // a table of its own.
    html.row("Bit[0]", "DOP", flag_text(v.dop_present));
    html.row("Bit[1]", "SDP", flag_text(v.sdp_present));
    html.row("Bit[2]", "SDH", flag_text(v.sdh_present));
    html.row("Bit[3-7]", "SPARE", "0");
    html.table_end();
    struct Row
    {
        // Counted from the start of the subfield and not of the item, so the labels begin again at
        // 1 in each table.
        const char* octets;
        const char* name;
        double value;
    };
    // Takes the rows as a list because SDH has one value where DOP and SDP have three. An absent
    // subfield is not passed in at all, so its zeros are not shown as measurements.
    auto subfield = [&](const char* title, std::initializer_list<Row> rows) {
        html.heading(title);
        html.table_begin();
        html.header("Octet", "Item", "Value");
        for (const Row& r : rows)
            html.row(r.octets, r.name, Cell<10>("%f", r.value));
        html.table_end();
    };
    if (v.dop_present)
        subfield("DOP", {{"Octet[1-2]", "DOP_X", v.dop_x},
                         {"Octet[3-4]", "DOP_Y", v.dop_y},
                         {"Octet[5-6]", "DOP_XY", v.dop_xy}});
    if (v.sdp_present)
        subfield("SDP", {{"Octet[1-2]", "SDP_X", v.sigma_x},
                         {"Octet[3-4]", "SDP_Y", v.sigma_y},
                         {"Octet[5-6]", "SDP_XY", v.sigma_xy}});
    if (v.sdh_present)
        subfield("SDH", {{"Octet[1-2]", "SDH_GH", v.sigma_gh}});
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_020_get_sacsic(ast_datarecord_t record)
{
    // This getter and the ones after it are reached through kGetters; apart from the message type,
    // each names the item its value comes from.
    return sacsic_of(record, kId010);
}

ast_timeofday_t ast_datarecord_020_get_timeofday(ast_datarecord_t record)
{
    return timeofday_of(record, kId140);
}

ast_msgtype_value_t ast_datarecord_020_get_msgtype(ast_datarecord_t)
{
    // CAT020 carries target reports alone, so the type is fixed and valid without a look at the
    // record, which is why the parameter has no name.
    return {1, AST_MSGTYPE_MLAT};
}

ast_tracknum_value_t ast_datarecord_020_get_tracknum(ast_datarecord_t record)
{
    return tracknum_of(record, kId161);
}

ast_squawk_t ast_datarecord_020_get_squawk(ast_datarecord_t record)
{
    return squawk_of(record, kId070);
}

ast_callsign_t ast_datarecord_020_get_callsign(ast_datarecord_t record)
{
    return callsign_of(record, kId245);
}

ast_icaoaddr_value_t ast_datarecord_020_get_icaoaddr(ast_datarecord_t record)
{
    return icaoaddr_of(record, kId220);
}

ast_coordinate_t ast_datarecord_020_get_coordinate(ast_datarecord_t record)
{
    // Uses the WGS-84 item only; a record that gives just the Cartesian position of item 042 is
    // not converted here.
    return coordinate_of(record, kId041);
}

ast_double_value_t ast_datarecord_020_get_flightlevel(ast_datarecord_t record)
{
    // Comes from the Mode C item. The geometric and measured heights of items 105 and 110 do not
    // stand in for it.
    return flightlevel_of(record, kId090);
}

ast_double_value_t ast_datarecord_020_get_selaltitude(ast_datarecord_t record)
{
    // There is no item of its own for this value; it is looked for in the Mode S MB data.
    return selaltitude_of(record, kId250);
}

ast_heading_t ast_datarecord_020_get_heading(ast_datarecord_t record)
{
    // Derived from the velocity, as no item that this category decodes carries an angle. An
    // invalid velocity gives invalid marks with -1.0 for both angles.
    const ast_cartesianvel_t v = cartesianvel_of(record, kId202);
    if (!v.valid)
        return {0, 0, -1.0, 0, -1.0};
    // East and north components: the track angle runs clockwise from north.
    double track = std::atan2(v.vx, v.vy) * kDegreesPerRadian;
    // atan2 answers between -180 and 180 degrees, and adding 360 to the negative half brings the
    // result into one full circle. Flying due west, with vx = -100 and vy = 0, gives -90 and then
    // 270.
    if (track < 0)
        track += 360.0;
    // Only the second pair, the track, is marked as filled; a velocity says where the target
    // moves, not where its nose points.
    return {1, 0, 0.0, 1, track};
}

ast_double_value_t ast_datarecord_020_get_speed(ast_datarecord_t record)
{
    // The length of the velocity vector: components 30 and 40 m/s make 50 m/s, returned as about
    // 97.19 knots.
    const ast_cartesianvel_t v = cartesianvel_of(record, kId202);
    if (!v.valid)
        return {0, 0.0};
    // Knots, as every other category's speed and as the tracks keep it.
    return {1, std::hypot(v.vx, v.vy) * kKnotsPerMetreSecond};
}

ast_cartesianvel_t ast_datarecord_020_get_cartesianvel(ast_datarecord_t record)
{
    return cartesianvel_of(record, kId202);
}

// ======================= size rules =======================

uint64_t ast_dataitem_020_055_get_size(const uint8_t* octets, uint64_t remaining)
{
    // A function with the item's own name, so its row in kRows stays as it is should the rule ever
    // need more than the fixed length.
    return ast_dataitem_get_size_fixed_1_byte(octets, remaining);
}

uint64_t ast_dataitem_020_100_get_size(const uint8_t* octets, uint64_t remaining)
{
    // Four octets, by the shared rule, which also gets the remaining length.
    return ast_dataitem_get_size_fixed_4_byte(octets, remaining);
}

// I020/500 position accuracy: one primary octet whose bits 8, 7 and 6 announce the
// DOP (6 octets), SDP (6 octets) and SDH (2 octets) subfields.
uint64_t ast_dataitem_020_500_get_size(const uint8_t* octets, uint64_t remaining)
{
    // 0 is the answer for an item that cannot be sized, here and at the two returns below.
    if (octets == nullptr || remaining == 0)
        return 0;
    // The primary's FX bit may announce further primary octets. Their subfields are
    // unknown here, so an extension that announces one cannot be sized; an empty one
    // is counted so that the next item starts where it really does.
    uint64_t primary_octets = 1;
    // Each pass looks at the last octet counted. Octets 0x81 0x00 count as two primary octets, and
    // with the DOP subfield the item is 8 long; 0x81 0x02 gives 0.
    while (octets[primary_octets - 1] & 0x01) {
        // The end test has to come first, because the second half reads the octet after the ones
        // already counted.
        if (primary_octets == remaining || (octets[primary_octets] & 0xFE) != 0)
            return 0;
        ++primary_octets;
    }
    // Only the first octet announces subfields, since the loop let through nothing but empty
    // extensions. With all three announced and no extension the size is 15.
    const uint8_t primary = octets[0];
    const uint64_t size = primary_octets + ((primary & 0x80) ? 6 : 0) + ((primary & 0x40) ? 6 : 0) +
                          ((primary & 0x20) ? 2 : 0);
    // A size beyond the octets left is refused, so a truncated item is not handed on as complete.
    return size <= remaining ? size : 0;
}

} // extern "C"

// ======================= record level =======================

namespace {

// I020/500 for the disassembly (see catalex::items::store). One subfield of I020/500: its raw
// values read from the octets (or zeros when the primary does not announce it), each beside its LSB
// and scaled value.
struct Accuracy
{
    // The three pointers lead into the struct being filled and own nothing; an Accuracy lives only
    // for the call of store_accuracy that it is built for.
    int32_t* raw;
    // Written on every store as well, because the disassembly does not depend on the init function
    // having set it.
    double* lsb;
    double* value;
};

// Writes all three places together, also with raw 0 for a subfield not announced, so a reused
// struct keeps no value from the record before.
inline void store_accuracy(const Accuracy& field, double lsb, int32_t raw)
{
    *field.raw = raw;
    *field.lsb = lsb;
    *field.value = raw * lsb;
}

// Only the one-octet primary (the usual form); an extended one is the decoder's.
bool store_500(ast_dataitem_020_500_t& m, const ast_dataitem_t& item)
{
    // Both refusals come before the first write, so m is unchanged when the function returns
    // false. An item with its extension bit set ends here.
    if (item.valid != 1 || item.data == nullptr || item.length == 0 || (item.data[0] & 1))
        return false;
    const uint8_t primary = item.data[0];
    const bool dop = primary & 0x80, sdp = primary & 0x40, sdh = primary & 0x20;
    // Measures the announced subfields once, ahead of all reads, as the decoder does; primary 0x60
    // needs 1 + 6 + 2 octets.
    if (item.length < 1u + (dop ? 6 : 0) + (sdp ? 6 : 0) + (sdh ? 2 : 0))
        return false;
    // With a one-octet primary the subfields start right after it, so no chain has to be walked.
    const uint8_t* at = item.data + 1;
    // Returns the next two-octet field, or 0 without moving on when its subfield is absent. That
    // keeps later fields in step: with primary 0x20 the six DOP and SDP calls leave at alone and
    // sigma_gh is read from indexes 1 and 2.
    auto next = [&at](bool announced, bool is_signed) -> int32_t {
        if (!announced)
            return 0;
        const uint32_t raw = catalex::bits::gather(at, 2);
        at += 2;
        // Extends from bit 16, so 0xFFFC becomes -4; otherwise the raw value stays within 0 to
        // 65535.
        return is_signed ? catalex::bits::sign_extend(raw, 16) : static_cast<int32_t>(raw);
    };
    m.present = 1;
    m.dop_present = dop;
    m.sdp_present = sdp;
    m.sdh_present = sdh;
    // Every call to next may advance the read position, so these seven statements must stay in the
    // order of the fields in the item.
    store_accuracy({&m.dop_x_raw, &m.dop_x_lsb, &m.dop_x}, kAccuracyLsb, next(dop, false));
    store_accuracy({&m.dop_y_raw, &m.dop_y_lsb, &m.dop_y}, kAccuracyLsb, next(dop, false));
    store_accuracy({&m.dop_xy_raw, &m.dop_xy_lsb, &m.dop_xy}, kAccuracyLsb, next(dop, false));
    store_accuracy({&m.sigma_x_raw, &m.sigma_x_lsb, &m.sigma_x}, kAccuracyLsb, next(sdp, false));
    store_accuracy({&m.sigma_y_raw, &m.sigma_y_lsb, &m.sigma_y}, kAccuracyLsb, next(sdp, false));
    // The signed field, as in the decoder; the two have to agree or one item would give different
    // values by the two paths.
    store_accuracy({&m.sigma_xy_raw, &m.sigma_xy_lsb, &m.sigma_xy}, kAccuracyLsb, next(sdp, true));
    store_accuracy({&m.sigma_gh_raw, &m.sigma_gh_lsb, &m.sigma_gh}, kHeightAccuracyLsb,
                   next(sdh, false));
    return true;
}

} // namespace

namespace catalex::items {
// Pairs each decoder with the store that writes the same fields in place. The rows of Members name
// the same decoders, so the pairs are set up before that list is used.
CATALEX_STORE(ast_dataitem_020_020_decode, store_020)
CATALEX_STORE(ast_dataitem_020_170_decode, store_170)
CATALEX_STORE(ast_dataitem_020_230_decode, store_230)
CATALEX_STORE(ast_dataitem_020_500_decode, store_500)
} // namespace catalex::items

namespace {

using catalex::flat::Row;
using C = ast_cat020_t;

// item number, the member its decoder fills
using Members =
    catalex::flat::RowList<C, Row<10, &C::i020_010, ast_dataitem_data_source_identifier_decode>,
                           Row<20, &C::i020_020, ast_dataitem_020_020_decode>,
                           Row<41, &C::i020_041, ast_dataitem_position_wgs84_decode>,
                           Row<42, &C::i020_042, ast_dataitem_position_cartesian_decode>,
                           Row<70, &C::i020_070, ast_dataitem_mode_3a_code_decode>,
                           Row<90, &C::i020_090, ast_dataitem_mode_c_code_decode>,
                           Row<105, &C::i020_105, ast_dataitem_height_decode>,
                           Row<110, &C::i020_110, ast_dataitem_height_decode>,
                           Row<140, &C::i020_140, ast_dataitem_time_of_day_decode>,
                           Row<161, &C::i020_161, ast_dataitem_track_number_decode>,
                           Row<170, &C::i020_170, ast_dataitem_020_170_decode>,
                           Row<202, &C::i020_202, ast_dataitem_velocity_cartesian_decode>,
                           Row<210, &C::i020_210, ast_dataitem_020_210_decode>,
                           Row<220, &C::i020_220, ast_dataitem_target_address_decode>,
                           Row<230, &C::i020_230, ast_dataitem_020_230_decode>,
                           Row<245, &C::i020_245, ast_dataitem_target_id_decode>,
                           Row<250, &C::i020_250, ast_dataitem_modes_mb_decode>,
                           Row<400, &C::i020_400, ast_dataitem_020_400_decode>,
                           Row<500, &C::i020_500, ast_dataitem_020_500_decode>>;
// Built at compile time from the rows above and used by both disassembly functions. An item
// decoded here but missing from the rows would not reach the record.
constexpr auto kFillers = Members::fills();

// The standard profile's FRN order.
using InOrder = catalex::flat::InOrder<C, kFillers, Members, 10, 20, 140, 41, 42, 161, 170, 70, 202,
                                       90, 100, 220, 245, 110, 105, 210, 300, 310, 500, 400, 250,
                                       230, 260, 30, 55, 50, AST_ITEM_REF, AST_ITEM_SPF>;

// REF and SPF have no member and are passed over without a word.
void log_unmapped_020(uint32_t id)
{
    // The remainder strips the category: 20260 gives 260. An item without a member, such as 260,
    // is logged, while the two special fields are not.
    if (id % 1000 != AST_ITEM_REF && id % 1000 != AST_ITEM_SPF)
        log_unmapped_debug(id);
}

} // namespace

// Builds a new record and returns it by value; disassemble_into works on a struct that the caller
// supplies. Both use the same fillers and the same log function.
extern "C" ast_cat020_t ast_datarecord_020_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat020_t>(record, 20, kFillers, log_unmapped_020);
}

// flatten asks the compiler to inline the calls made in here, so that the fillers run as one body
// of code. As out may still hold an earlier record, this path relies on the stores writing every
// field of an item.
extern "C" [[gnu::flatten]] ast_cat020_t*
ast_datarecord_020_disassemble_into(const ast_datarecord_t* record, ast_cat020_t* out)
{
    // InOrder passes the expected item sequence as a type, so it is known at compile time. It also
    // lists items without a member, such as 100 and 300, because they take up places in that
    // sequence.
    return catalex::flat::refill_at(record, out, 20, kFillers, log_unmapped_020, InOrder{});
}
