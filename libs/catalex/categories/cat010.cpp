// CAT010 surface movement target reports: what a surface movement radar, a
// multilateration system or magnetic loops see on the aerodrome surface, plus their
// start-of-update-cycle and status messages. Positions come polar from the sensor
// (I010/040), Cartesian (I010/042) or WGS-84 (I010/041); I010/270 gives the target's
// size and orientation, which on the surface stands in for a heading.
//
// First the adapters and tables (titles, enumeration texts, registry rows), then one
// small function per item operation, then the record level: getters and disassembly.
#include "../core/access_internal.h"
#include "../core/convert.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

using namespace catalex::items;
using namespace catalex::module;

// Turns raw CAT010 items into typed values, one-line summaries and HTML tables, and answers
// record-level questions such as position, heading or track number. The adapters give the typed
// decoders and encoders the form that the rows of kRows refer to, and the category registration
// ties those rows to the name lookup and the getters. The summary and HTML functions here decode
// the item first and stop when its present flag is zero, so the decoders carry the validity
// checks. Whole-record disassembly fills one ast_cat010_t through kFillers, reusing the store
// functions that several single-item decoders also call. The tables are constexpr, so the code
// here holds no mutable state between calls.
AST_DECODE_ADAPTER(010, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_COMMON_ADAPTERS(010, 010, data_source_identifier)
AST_DECODE_ADAPTER(010, 020, ast_dataitem_010_020_t, ast_dataitem_010_020_decode)
AST_DECODE_ADAPTER(010, 040, ast_dataitem_010_040_t, ast_dataitem_010_040_decode)
AST_ENCODE_ADAPTER(010, 040, ast_dataitem_010_040_t, ast_dataitem_010_040_encode)
AST_DECODE_ADAPTER(010, 041, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(010, 041, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(010, 042, ast_dataitem_010_042_t, ast_dataitem_010_042_decode)
AST_COMMON_ADAPTERS(010, 060, mode_3a_code)
AST_COMMON_ADAPTERS(010, 090, mode_c_code)
AST_COMMON_DECODE_ADAPTER(010, 091, height)
AST_DECODE_ADAPTER(010, 131, ast_dataitem_010_131_t, ast_dataitem_010_131_decode)
AST_COMMON_ADAPTERS(010, 140, time_of_day)
AST_COMMON_DECODE_ADAPTER(010, 161, track_number)
AST_ENCODE_ADAPTER_FOR_ITEM(010, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_DECODE_ADAPTER(010, 170, ast_dataitem_010_170_t, ast_dataitem_010_170_decode)
AST_COMMON_ADAPTERS(010, 200, velocity_polar)
AST_COMMON_DECODE_ADAPTER(010, 202, velocity_cartesian)
AST_COMMON_ADAPTERS(010, 220, target_address)
AST_COMMON_DECODE_ADAPTER(010, 245, target_id)
AST_COMMON_DECODE_ADAPTER(010, 250, modes_mb)
AST_DECODE_ADAPTER(010, 270, ast_dataitem_010_270_t, ast_dataitem_010_270_decode)
AST_DECODE_ADAPTER(010, 500, ast_dataitem_010_500_t, ast_dataitem_010_500_decode)
AST_DECODE_ADAPTER(010, 550, ast_dataitem_010_550_t, ast_dataitem_010_550_decode)
AST_DECODE_ADAPTER(010, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(010, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// An id is 10000 plus the item number, so I010/040 is 10040. The named ids are those that a
// decoder, encoder or getter refers to; items that appear by id in the title table alone are
// written there as plain numbers.
constexpr uint32_t kId000 = 10000, kId010 = 10010, kId020 = 10020, kId040 = 10040, kId041 = 10041,
                   kId060 = 10060, kId090 = 10090, kId131 = 10131, kId140 = 10140, kId161 = 10161,
                   kId170 = 10170, kId200 = 10200, kId202 = 10202, kId220 = 10220, kId245 = 10245,
                   kId250 = 10250, kId270 = 10270, kId500 = 10500, kId550 = 10550;

// Looked up by full id, not by position. Items that kRows knows by size alone, such as 10210 or
// 10280, still have a title here, so their name can be shown even though their content is not
// decoded.
constexpr Title kTitles[] = {
    {kId000, "Message Type"},
    {kId010, "Data Source Identifier"},
    {kId020, "Target Report Descriptor"},
    {kId040, "Measured Position in Polar Co-ordinates"},
    {kId041, "Position in WGS-84"},
    {10042, "Position in Cartesian Co-ordinates"},
    {kId060, "Mode-3/A Code in Octal Representation"},
    {kId090, "Flight Level in Binary Representation"},
    {10091, "Measured Height"},
    {kId131, "Amplitude of Primary Plot"},
    {kId140, "Time of Day"},
    {kId161, "Track Number"},
    {kId170, "Track Status"},
    {kId200, "Calculated Track Velocity in Polar Co-ordinates"},
    {kId202, "Calculated Track Velocity in Cartesian Coord."},
    {10210, "Calculated Acceleration"},
    {kId220, "Target Address"},
    {kId245, "Target Identification"},
    {kId250, "Mode S MB Data"},
    {kId270, "Target Size & Orientation"},
    {10280, "Presence"},
    {10300, "Vehicle Fleet Identification"},
    {10310, "Pre-programmed Message"},
    {kId500, "Standard Deviation of Position"},
    {kId550, "System Status"},
    {10998, "Reserved Expansion Field"},
    {10999, "Reserved For Special Purpose Indicator"},
};

// Indexed by the three-bit typ field, hence eight entries in the same order as kTypeLong. Entry 6
// is also the one an item that failed to decode points to, because the init function sets typ to
// 6.
constexpr const char* kTypeShort[] = {"TYPE:SSR_MLAT",  "TYPE:MODES_MLAT", "TYPE:ADSB",
                                      "TYPE:PSR",       "TYPE:MAGLOOP",    "TYPE:HF_MLAT",
                                      "TYPE:UNDEFINED", "TYPE:OTHER"};
constexpr const char* kTypeLong[] = {"SSR MLAT",      "MODE-S MLAT", "ADS-B",     "PSR",
                                     "MAGNETIC LOOP", "HF MLAT",     "UNDEFINED", "OTHER"};
// Indexed by the two-bit tot field, in step with kTargetLong. The leading blank is part of the
// text because the summary appends it straight after the channel.
constexpr const char* kTargetShort[] = {" TOT:UN", " TOT:AC", " TOT:GV", " TOT:HL"};
constexpr const char* kTargetLong[] = {"UNDETERMINED", "AIRCRAFT", "GROUND_VEHICLE", "HELICOPTER"};
// Three texts for a two-bit field: the fourth code, 3, is folded to 0 when the octet is decoded,
// so it reads as UNDETERMINED.
constexpr const char* kLoop[] = {"UNDETERMINED", "LOOP_START", "LOOP_FINISH"};
// Coast types: why a track is extrapolated rather than updated by a plot.
constexpr const char* kCoast[] = {
    "NO_EXTRAPOLATION",
    "PREDICTABLE_EXTRAPOLATION_SENSOR_REFRESH_PERIOD",
    "PREDICTABLE_EXTRAPOLATION_MASKED_AREA",
    "UNPREDICTABLE_EXTRAPOLATION_ABSENCE_OF_DETECTION",
};
// Indexed by tom. The track status summary shows codes 1 and 2 as TKF and LND; codes 0 and 3
// appear in the HTML table alone.
constexpr const char* kMovement[] = {"UNKNOWN", "TAKING_OFF", "LANDING", "OTHER"};
// Seven texts for a three-bit field. Code 7 has no entry and is turned into 0 while decoding, so a
// new text here also needs a change in k170Second and in the modulo used by the HTML table.
constexpr const char* kDoubt[] = {
    "NO_DOUBT",           "DOUBTFUL_CORRELATION",         "DOUBTFUL_CORRELATION_IN_CLUTTER",
    "DOUBTFUL_ACCURACY",  "DOUBTFUL_ACCURACY_IN_CLUTTER", "UNSTABLE_TRACK",
    "PREVIOUSLY_COASTED",
};
constexpr const char* kMergeSplit[] = {"UNDETERMINED", "MERGED_BY_ASSOCIATION_TO_PLOT",
                                       "MERGED_NON_ASSOCIATION_TO_PLOT", "SPLIT_TRACK"};
// Indexed by the top two bits of the I010/550 octet and used by both its summary and its HTML
// table, so a change of wording shows in both.
constexpr const char* kNogo[] = {"OPERATIONAL", "DGRD", "NOGO", "UNKN"};

// Both angular steps are exact in binary: 360/65536 is 45/8192 and 360/128 is 2.8125. Multiplying
// a raw field by its step therefore adds no rounding error, and a looked-up product equals one
// computed on the spot.
constexpr double kThetaLsb = 360.0 / 65536.0;     // degrees
constexpr double kOrientationLsb = 360.0 / 128.0; // degrees
constexpr double kSigmaLsb = 0.25;                // m, m^2
constexpr double kMetresPerNm = 1852.0;

// The two-character buffer holds one digit and the terminator, so n must lie between 0 and 9; a
// larger number would be cut to its first character. The one use passes the channel, which is 1 or
// 2. The returned pointer is the caller's buffer and lives no longer than it does.
const char* number_text(int32_t n, char (&buffer)[2])
{
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return buffer;
}

// I010/270 may be sized with no octets at all when handed in directly.
bool size_item_is(const ast_dataitem_t& item)
{
    // A null data pointer is accepted only together with a length of zero. A caller must therefore
    // test the length before it reads an octet, as the I010/270 decoder does.
    return item.valid == 1 && item.id == kId270 && (item.length == 0 || item.data != nullptr);
}

// The fields of a well-formed item written straight into a value, every one of them:
// the decoders below and the disassembly's stores (see catalex::items::store).

// The fields of one octet of an item, made once for each of its 256 values: a store
// copies the octets they span from the table. Static, its padding is zero.
template <typename Value, typename Set>
constexpr std::array<Value, 256> by_octet(Set set)
{
    // Starting from a value-initialised array leaves each field that the setter does not touch at
    // zero. That matters because a copied span takes in whatever lies between its two ends,
    // including fields the setter did not name.
    std::array<Value, 256> out{};
    // The counter is wider than an octet on purpose: a uint8_t would wrap from 255 to 0 and the
    // loop would not end.
    for (unsigned octet = 0; octet < 256; ++octet)
        set(out[octet], static_cast<uint8_t>(octet));
    return out;
}

// Copies the octets [begin, end) of the table's value.
template <typename Value>
[[gnu::always_inline]] inline void copy_span(Value& m, const Value& from, size_t begin, size_t end)
{
    // Copies raw bytes, so Value has to be trivially copyable and the span has to follow the
    // declaration order of its members. A member moved or inserted between two offsets joins the
    // copied range, and the table must then set it too, or the copy writes a zero over it.
    std::memcpy(reinterpret_cast<unsigned char*>(&m) + begin,
                reinterpret_cast<const unsigned char*>(&from) + begin, end - begin);
}

using I020 = ast_dataitem_010_020_t;
// Covers the members from present up to, but not including, sim. For 0x6C the top three bits give
// typ 3 (PSR), dcr is 0, bit 0x08 makes chain 2, gbs is 1 and crt is 0. The channel is stored as 1
// or 2 rather than as the raw bit. The lowest bit, FX, is not stored.
constexpr auto k020First = by_octet<I020>([](I020& v, uint8_t o1) {
    v.present = 1;
    v.typ = o1 >> 5;
    v.dcr = (o1 >> 4) & 1;
    v.chain = (o1 & 0x08) ? 2 : 1;
    v.gbs = (o1 >> 2) & 1;
    v.crt = (o1 >> 1) & 1;
});
// Covers the members from sim up to, but not including, spi. For 0x1A the loop bits read 3, which
// has no text and becomes 0, and tot is 1, an aircraft.
constexpr auto k020Second = by_octet<I020>([](I020& v, uint8_t o2) {
    const int lop = (o2 >> 3) & 3;
    v.sim = o2 >> 7;
    v.tst = (o2 >> 6) & 1;
    v.rab = (o2 >> 5) & 1;
    v.lop = lop == 3 ? 0 : lop;
    v.tot = (o2 >> 1) & 3;
});

// Returns false with m untouched when the item is invalid or empty. The id is not checked here;
// the decoder does that before calling. How many octets count is taken from item.length, not from
// the FX bits.
bool store_020(I020& m, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    copy_span(m, k020First[item.data[0]], offsetof(I020, present), offsetof(I020, sim));
    // A missing second octet is read as zero, so its members are cleared instead of keeping what m
    // held before. Table entry 0 gives sim, tst, rab, lop and tot as 0.
    copy_span(m, k020Second[item.length >= 2 ? item.data[1] : 0], offsetof(I020, sim),
              offsetof(I020, spi));
    // This member lies outside both copied spans and needs its own zero when the third octet is
    // absent.
    m.spi = item.length >= 3 ? item.data[2] >> 7 : 0;
    return true;
}

bool store_040(ast_dataitem_010_040_t& m, const ast_dataitem_t& item)
{
    using T = ast_dataitem_010_040_t;
    // The length check comes before the first write, so a refused item leaves m as it was.
    if (!well_formed(item, 4))
        return false;
    m.present = 1;
    // One raw unit of rho is one metre and one of theta is 1/65536 of a turn. Raw values 1852 and
    // 16384 thus become 1852 m and 90 degrees. The raw value, the step and the product are each
    // kept in m.
    store_scaled_pair<2, false, &T::rho_raw, &T::rho_lsb, &T::rho, &T::theta_raw, &T::theta_lsb,
                      &T::theta>(m, item.data, 1.0, kThetaLsb);
    return true;
}

bool store_042(ast_dataitem_010_042_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 4))
        return false;
    // Each coordinate is a 16-bit two's complement number and must be sign-extended before use:
    // 0xFF9C is -100, not 65436. The unit is one metre, so the raw and the scaled members hold the
    // same number.
    const int32_t x = catalex::bits::sign_extend(catalex::bits::gather(item.data, 2), 16);
    const int32_t y = catalex::bits::sign_extend(catalex::bits::gather(item.data + 2, 2), 16);
    m.present = 1;
    m.x_raw = x;
    m.x_lsb = 1.0;
    m.x = x;
    m.y_raw = y;
    m.y_lsb = 1.0;
    m.y = y;
    return true;
}

using I170 = ast_dataitem_010_170_t;
// Covers the members from present up to, but not including, tom. For 0x90 the result is cnf 1, tre
// 0 and cst 1, which the summary prints as INI CST. A set cnf bit means the track is still
// initialising, not that it is confirmed.
constexpr auto k170First = by_octet<I170>([](I170& v, uint8_t o1) {
    v.present = 1;
    v.cnf = o1 >> 7;
    v.tre = (o1 >> 6) & 1;
    v.cst = (o1 >> 4) & 3;
    v.mah = (o1 >> 3) & 1;
    v.tcc = (o1 >> 2) & 1;
    v.sth = (o1 >> 1) & 1;
});
// Covers the members from tom up to, but not including, gho. For 0x7A tom is 1, the doubt bits
// read 7 and become 0, and mrs is 1. After that change the summary prints no DOU for code 7, and
// the text is NO_DOUBT.
constexpr auto k170Second = by_octet<I170>([](I170& v, uint8_t o2) {
    const int dou = (o2 >> 3) & 7;
    v.tom = o2 >> 6;
    v.dou = dou == 7 ? 0 : dou;
    v.mrs = (o2 >> 1) & 3;
});

// Follows the same pattern as store_020: false and no write for an invalid or empty item, one
// table copy per octet, zeros for the octets the item does not have. The caller is responsible for
// the id.
bool store_170(I170& m, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    copy_span(m, k170First[item.data[0]], offsetof(I170, present), offsetof(I170, tom));
    copy_span(m, k170Second[item.length >= 2 ? item.data[1] : 0], offsetof(I170, tom),
              offsetof(I170, gho));
    m.gho = item.length >= 3 ? item.data[2] >> 7 : 0;
    return true;
}

// Accepts one octet or more, whereas the single-item decoder also reports a valid item of zero
// octets as present. In both, the length_present, orientation_present and width_present flags tell
// which parts were really sent.
bool store_270(ast_dataitem_010_270_t& m, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    const uint64_t n = item.length;
    if (n >= 3) [[likely]] {
        // All three octets, as a target's size usually comes.
        static constexpr auto kDegrees = [] {
            // Seven bits give 128 possible orientations, so the products are worked out at compile
            // time and the index, an octet shifted right by one, cannot leave the table. Entry 32
            // is 90 degrees.
            std::array<double, 128> out{};
            for (int raw = 0; raw < 128; ++raw)
                out[static_cast<size_t>(raw)] = raw * kOrientationLsb;
            return out;
        }();
        const unsigned orientation = item.data[1] >> 1;
        m.present = 1;
        m.length = item.data[0] >> 1;
        m.length_present = 1;
        m.orientation_raw = static_cast<int32_t>(orientation);
        m.orientation_lsb = kOrientationLsb;
        m.orientation = kDegrees[orientation];
        m.orientation_present = 1;
        m.width = item.data[2] >> 1;
        m.width_present = 1;
        return true;
    }
    // One or two octets arrive here. The parts that are missing get a zero value and a zero flag,
    // because m may still hold the size of an earlier target. The orientation step is written even
    // when no orientation came.
    const int32_t orientation = n >= 2 ? item.data[1] >> 1 : 0;
    m.present = 1;
    m.length = item.data[0] >> 1;
    m.length_present = 1;
    m.orientation_raw = orientation;
    m.orientation_lsb = kOrientationLsb;
    m.orientation = n >= 2 ? orientation * kOrientationLsb : 0.0;
    m.orientation_present = n >= 2;
    m.width = n >= 3 ? item.data[2] >> 1 : 0;
    m.width_present = n >= 3;
    return true;
}

// Takes exactly one octet. For 0x60 the top two bits give nogo 1 and the next one ovl 1, which the
// summary shows as DGRD OVL. The two lowest bits are not kept.
bool store_550(ast_dataitem_010_550_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 1))
        return false;
    const uint8_t o = item.data[0];
    m.present = 1;
    m.nogo = o >> 6;
    m.ovl = (o >> 5) & 1;
    m.tsv = (o >> 4) & 1;
    m.div = (o >> 3) & 1;
    m.ttf = (o >> 2) & 1;
    return true;
}

// A row holds the item number, the size function, the summary and HTML functions, the encoder and
// the decoder. A null encoder means the item can be read but not written. Rows marked as size only
// leave the remaining pointers null by aggregate initialisation, so their length is known but
// nothing can be shown or decoded. Row numbers are plain item numbers, without the 10000 that ids
// carry.
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_010_000_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_010_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_010_010_encode_ex,
     ast_dataitem_010_010_decode_ex},
    {20, ast_dataitem_get_size_var_3_byte, ast_dataitem_010_020_get_summary,
     ast_dataitem_010_020_get_detail_html, nullptr, ast_dataitem_010_020_decode_ex},
    {40, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_010_040_get_summary,
     ast_dataitem_010_040_get_detail_html, ast_dataitem_010_040_encode_ex,
     ast_dataitem_010_040_decode_ex},
    {41, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_position_wgs84_get_summary,
     ast_dataitem_position_wgs84_get_detail_html, ast_dataitem_010_041_encode_ex,
     ast_dataitem_010_041_decode_ex},
    {42, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_010_042_get_summary,
     ast_dataitem_010_042_get_detail_html, nullptr, ast_dataitem_010_042_decode_ex},
    {60, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_code_get_summary,
     ast_dataitem_mode_3a_code_get_detail_html, ast_dataitem_010_060_encode_ex,
     ast_dataitem_010_060_decode_ex},
    {90, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_c_code_get_summary,
     ast_dataitem_mode_c_code_get_detail_html, ast_dataitem_010_090_encode_ex,
     ast_dataitem_010_090_decode_ex},
    {91, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_height_get_summary,
     ast_dataitem_height_get_detail_html, nullptr, ast_dataitem_010_091_decode_ex},
    {131, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_010_131_get_summary,
     ast_dataitem_010_131_get_detail_html, nullptr, ast_dataitem_010_131_decode_ex},
    {140, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_010_140_encode_ex,
     ast_dataitem_010_140_decode_ex},
    {161, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_010_161_encode_ex, ast_dataitem_010_161_decode_ex},
    {170, ast_dataitem_get_size_var_3_byte, ast_dataitem_010_170_get_summary,
     ast_dataitem_010_170_get_detail_html, nullptr, ast_dataitem_010_170_decode_ex},
    {200, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_velocity_polar_get_summary,
     ast_dataitem_velocity_polar_get_detail_html, ast_dataitem_010_200_encode_ex,
     ast_dataitem_010_200_decode_ex},
    {202, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_velocity_cartesian_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_010_202_decode_ex},
    {210, ast_dataitem_get_size_fixed_2_byte}, // size only: calculated acceleration
    {220, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_target_address_get_summary,
     ast_dataitem_target_address_get_detail_html, ast_dataitem_010_220_encode_ex,
     ast_dataitem_010_220_decode_ex},
    {245, ast_dataitem_get_size_fixed_7_byte, ast_dataitem_target_id_get_summary,
     ast_dataitem_target_id_get_detail_html, nullptr, ast_dataitem_010_245_decode_ex},
    // MB data as I020/250 has it, so that the selected altitude getter finds it.
    {250, ast_dataitem_get_size_rep_8_byte, ast_dataitem_modes_mb_get_summary,
     ast_dataitem_modes_mb_get_detail_html, nullptr, ast_dataitem_010_250_decode_ex},
    {270, ast_dataitem_get_size_var_3_byte, ast_dataitem_010_270_get_summary,
     ast_dataitem_010_270_get_detail_html, nullptr, ast_dataitem_010_270_decode_ex},
    {280, ast_dataitem_get_size_rep_2_byte},   // size only: presence
    {300, ast_dataitem_get_size_fixed_1_byte}, // size only: vehicle fleet identification
    {310, ast_dataitem_get_size_fixed_1_byte}, // size only: pre-programmed message
    {500, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_010_500_get_summary,
     ast_dataitem_010_500_get_detail_html, nullptr, ast_dataitem_010_500_decode_ex},
    {550, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_010_550_get_summary,
     ast_dataitem_010_550_get_detail_html, nullptr, ast_dataitem_010_550_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_010_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_010_SPF_decode_ex},
};

// Maps each question about a record to the function that answers it for this category. No item
// here supplies a vertical rate, so that pointer is null.
constexpr ast_datarecord_getters_t kGetters = {
    .sacsic = ast_datarecord_010_get_sacsic,
    .timeofday = ast_datarecord_010_get_timeofday,
    .msgtype = ast_datarecord_010_get_msgtype,
    .tracknum = ast_datarecord_010_get_tracknum,
    .squawk = ast_datarecord_010_get_squawk,
    .callsign = ast_datarecord_010_get_callsign,
    .icaoaddr = ast_datarecord_010_get_icaoaddr,
    .coordinate = ast_datarecord_010_get_coordinate,
    .flightlevel = ast_datarecord_010_get_flightlevel,
    .selaltitude = ast_datarecord_010_get_selaltitude,
    .polarcoord = ast_datarecord_010_get_polarcoord,
    .heading = ast_datarecord_010_get_heading,
    .speed = ast_datarecord_010_get_speed,
    .cartesianvel = ast_datarecord_010_get_cartesianvel,
    .vrate = nullptr,
};

} // namespace

// Stands after kRows and kGetters because both have internal linkage and must already be declared
// when the macro names them.
AST_CATEGORY_OPS_WITH_GETTERS(010, 10, ast_dataitem_010_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_010_get_name(uint32_t id)
{
    // The result is a usable string for an unknown id too: that id is logged and a fixed text
    // takes the place of the title.
    const char* title = title_of(kTitles, id);
    if (title != nullptr)
        return title;
    log_unknown_name(id);
    return "Unknown CAT010 Dataitem";
}

// ======================= I010/000 Message Type =======================

void ast_dataitem_010_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    if (!v.present)
        return;
    constexpr const char* kNames[] = {"MSG_TYPE:TARGET_REPORT", "MSG_TYPE:START_UPDATE_CYCLE",
                                      "MSG_TYPE:PERIODIC_STATUS", "MSG_TYPE:EVENT_STATUS"};
    // Message types start at 1, so the index is the type minus one: type 2 selects
    // START_UPDATE_CYCLE. The range test guards the array, and type 0 or anything above 4 prints
    // as UNDEFINED.
    text_format(text, size, "%s",
                v.message_type >= 1 && v.message_type <= 4 ? kNames[v.message_type - 1]
                                                           : "MSG_TYPE:UNDEFINED");
}

// ======================= I010/020 Target Report Descriptor =======================
// Which technology saw the target and how; octet 2 flags simulated and test targets,
// loops and the target's kind; octet 3 carries SPI.

void ast_dataitem_010_020_init(ast_dataitem_010_020_t* value)
{
    // The defaults are not all zero: typ 0 would claim an SSR multilateration target and channel 0
    // does not exist. Type 6 is UNDEFINED and the channel starts at 1, so a value that failed to
    // decode does not look like a real report.
    if (value != nullptr) {
        *value = ast_dataitem_010_020_t{};
        value->typ = 6;
        value->chain = 1;
    }
}

ast_dataitem_010_020_t ast_dataitem_010_020_decode(ast_dataitem_t item)
{
    ast_dataitem_010_020_t value;
    ast_dataitem_010_020_init(&value);
    // The id is checked here because store_020 does not look at it. If either check fails, the
    // caller gets the defaults with present at 0.
    if (item_is(item, kId020))
        store_020(value, item);
    return value;
}

void ast_dataitem_010_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_020_t v = ast_dataitem_010_020_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    // The mask repeats the width of the field and keeps the index inside the eight texts whatever
    // typ holds. The same is done for tot below.
    line.add(kTypeShort[v.typ & 7]);
    if (v.gbs)
        line.add(" GND");
    line.add(v.chain == 2 ? " CHN2" : " CHN1");
    if (v.sim)
        line.add(" SIM");
    if (v.tst)
        line.add(" TST");
    if (v.rab)
        line.add(" RAB");
    line.add(kTargetShort[v.tot & 3]);
    if (v.spi)
        line.add(" SPI");
}

void ast_dataitem_010_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_020_t v = ast_dataitem_010_020_decode(item);
    if (!v.present)
        return;
    char n[2];
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-2]", "TARGET_TYPE", kTypeLong[v.typ & 7]);
    html.row("Bit[3]", "ADS-B_DIFFERENTIAL_CORRECTION", flag_text(v.dcr));
    html.row("Bit[4]", "CHAIN", number_text(v.chain, n));
    html.row("Bit[5]", "GROUND", flag_text(v.gbs));
    html.row("Bit[6]", "MLAT_CORRUPTED_REPLIES", flag_text(v.crt));
    // FX is shown from the item's length, not from the bit in the octet. It says whether a further
    // octet was delivered, which is also the condition for the rows that follow.
    html.row("Bit[7]", "FX", flag_text(item.length > 1));
    // The members of octet 2 are zero when it is missing, so without this test the table would
    // present undelivered flags as real values.
    if (item.length > 1) {
        html.row("Bit[8]", "SIMULATED", flag_text(v.sim));
        html.row("Bit[9]", "TEST_TARGET", flag_text(v.tst));
        html.row("Bit[10]", "FIXED_TRANSPONDER", flag_text(v.rab));
        html.row("Bit[11-12]", "LOOP", kLoop[v.lop % 3]);
        html.row("Bit[13-14]", "TARGET", kTargetLong[v.tot & 3]);
        html.row("Bit[15]", "FX", flag_text(item.length > 2));
    }
    if (item.length > 2) {
        html.row("Bit[16]", "SPI", flag_text(v.spi));
        html.row("Bit[23]", "FX", "0");
    }
    html.table_end();
}

// ======================= I010/040 Measured Position in Polar Co-ordinates =======================
// Range in metres and azimuth from the sensor.

void ast_dataitem_010_040_init(ast_dataitem_010_040_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_010_040_t{};
        // The steps are set even when no position follows, so a caller may scale raw values of its
        // own or fill in the struct for encoding.
        value->rho_lsb = 1.0;
        value->theta_lsb = kThetaLsb;
    }
}

ast_dataitem_010_040_t ast_dataitem_010_040_decode(ast_dataitem_t item)
{
    ast_dataitem_010_040_t value;
    ast_dataitem_010_040_init(&value);
    // Checked by length only, whatever id it carries.
    store_040(value, item);
    return value;
}

// Starts from an item marked invalid with length 0 and marks it valid only after the four octets
// are written, so each early return reports failure. Scaled values win over raw ones: when rho or
// theta is positive, both fields are computed from the scaled members and both raw members are
// ignored. The raw members count only when neither scaled member is positive. A rho of 1852 m and
// a theta of 90 degrees give the octets 07 3C 40 00.
ast_dataitem_t ast_dataitem_010_040_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_010_040_t* value)
{
    ast_dataitem_t result{buffer, 0, kId040, 0};
    if (value == nullptr)
        return result;
    int32_t rho = value->rho_raw, theta = value->theta_raw;
    if (value->rho > 0 || value->theta > 0) {
        // A position the fields cannot carry is refused rather than wrapped.
        if (!catalex::to_field(value->rho, 0, 65535, &rho) ||
            !catalex::to_field(value->theta / kThetaLsb, 0, 65536, &theta))
            return result;
    }
    // The buffer needs room for four octets and the value must be marked present. This is tested
    // after the conversion but before the first write, so a refused call leaves the buffer
    // unchanged.
    if (buffer == nullptr || size < 4 || value->present != 1)
        return result;
    ast_write_uint_be(buffer, 2, static_cast<uint32_t>(rho) & 0xFFFF);
    // The mask keeps sixteen bits. An angle count of 65536, a full turn, thereby becomes 0, which
    // is the same direction.
    ast_write_uint_be(buffer + 2, 2, static_cast<uint32_t>(theta) & 0xFFFF);
    result.length = 4;
    result.valid = 1;
    return result;
}

void ast_dataitem_010_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_040_t v = ast_dataitem_010_040_decode(item);
    if (v.present)
        text_format(text, size, "RHO:%.0f THETA:%.1f", v.rho, v.theta);
}

void ast_dataitem_010_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_040_t v = ast_dataitem_010_040_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1-2]", "RHO LSB:M", Cell<20>("%.2f", v.rho));
    html.row("Octet[2-3]", "THETA LSB:DEG", Cell<20>("%.2f", v.theta));
    html.table_end();
}

// ======================= I010/042 Position in Cartesian Co-ordinates =======================
// X east and Y north of the sensor in metres, two's complement.

void ast_dataitem_010_042_init(ast_dataitem_010_042_t* value)
{
    // Sets the one-metre steps up front, so they are valid in a value whose present flag stays 0.
    if (value != nullptr) {
        *value = ast_dataitem_010_042_t{};
        value->x_lsb = 1.0;
        value->y_lsb = 1.0;
    }
}

ast_dataitem_010_042_t ast_dataitem_010_042_decode(ast_dataitem_t item)
{
    ast_dataitem_010_042_t value;
    ast_dataitem_010_042_init(&value);
    // The item's id is not compared here either; the four-octet check inside store_042 decides.
    // When it fails, the initialised value goes back with present at 0.
    store_042(value, item);
    return value;
}

void ast_dataitem_010_042_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_042_t v = ast_dataitem_010_042_decode(item);
    if (v.present)
        text_format(text, size, "X:%d Y:%d LSB:M", v.x, v.y);
}

void ast_dataitem_010_042_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_042_t v = ast_dataitem_010_042_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1-2]", "X LSB:M", Cell<20>("%d", v.x));
    // The same coordinate again in nautical miles: 926 m prints as 0.50. Dividing by a double
    // constant keeps the fraction although the coordinate is printed as an integer elsewhere.
    html.row("Octet[1-2]", "X LSB:NM", Cell<20>("%.2f", v.x / kMetresPerNm));
    html.row("Octet[2-3]", "Y LSB:M", Cell<20>("%d", v.y));
    html.row("Octet[2-3]", "Y LSB:NM", Cell<20>("%.2f", v.y / kMetresPerNm));
    html.table_end();
}

// ======================= I010/131 Amplitude of Primary Plot =======================

void ast_dataitem_010_131_init(ast_dataitem_010_131_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_010_131_t{};
}

ast_dataitem_010_131_t ast_dataitem_010_131_decode(ast_dataitem_t item)
{
    ast_dataitem_010_131_t value{};
    // Both the id and the length of exactly one octet must match before data is read. Otherwise
    // the zeroed value goes back, with present at 0.
    if (!fixed_item_is(item, kId131, 1))
        return value;
    value.pam = item.data[0];
    value.present = 1;
    return value;
}

void ast_dataitem_010_131_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_131_t v = ast_dataitem_010_131_decode(item);
    if (v.present)
        text_format(text, size, "PAM:%d", v.pam);
}

void ast_dataitem_010_131_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_131_t v = ast_dataitem_010_131_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1]", "PAM", Cell<20>("%d", v.pam));
    html.table_end();
}

// ======================= I010/170 Track Status =======================
// Confirmed or initialising, last report, coasting and why, manoeuvre, smoothing;
// octet 2: take-off or landing, doubt, merge or split; octet 3: ghost track.

void ast_dataitem_010_170_init(ast_dataitem_010_170_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_010_170_t{};
}

ast_dataitem_010_170_t ast_dataitem_010_170_decode(ast_dataitem_t item)
{
    // An all-zero value serves as the default here, since code 0 is a defined text in each of the
    // status tables and present tells whether it was really received.
    ast_dataitem_010_170_t value{};
    if (item_is(item, kId170))
        store_170(value, item);
    return value;
}

void ast_dataitem_010_170_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_170_t v = ast_dataitem_010_170_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    // The bit is set for a track being initialised, so the test reads the opposite way from the
    // field's name: 1 prints INI and 0 prints CNF.
    line.add(v.cnf ? "INI" : "CNF");
    if (v.tre)
        line.add(" TRE");
    // The summary says only that the track is being extrapolated; which of the three coast types
    // applies is shown in the HTML table. Projection (tcc) and merge or split (mrs) also appear
    // only there.
    if (v.cst)
        line.add(" CST");
    if (v.mah)
        line.add(" MAH");
    if (v.sth)
        line.add(" STH");
    if (v.tom == 1)
        line.add(" TKF");
    else if (v.tom == 2)
        line.add(" LND");
    if (v.dou)
        line.add(" DOU");
    if (v.gho)
        line.add(" GHO");
}

void ast_dataitem_010_170_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_170_t v = ast_dataitem_010_170_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Item", "Value");
    html.row("Bit[0]", "CNF", "INITIALISATION", flag_text(v.cnf));
    html.row("Bit[1]", "TRE", "LAST_REPORT", flag_text(v.tre));
    html.row("Bit[2-3]", "CST", "COAST_TYPE", kCoast[v.cst & 3]);
    html.row("Bit[4]", "MAH", "HORIZONTIAL_MANOEUVRE", flag_text(v.mah));
    html.row("Bit[5]", "TCC", "PROJECTION_APPLIED", flag_text(v.tcc));
    html.row("Bit[6]", "STH", "SMOOTHED", flag_text(v.sth));
    html.row("Bit[7]", "FX", "FIELD_EXTENSION", flag_text(item.length > 1));
    if (item.length > 1) {
        html.row("Bit[8-9]", "TOM", "MOVEMENT_TYPE", kMovement[v.tom & 3]);
        // The modulo matches the seven texts. Decoded values already lie within 0 to 6, so it
        // changes nothing for them and only bounds the index.
        html.row("Bit[10-12]", "DOU", "DOUBT_TYPE", kDoubt[v.dou % 7]);
        html.row("Bit[13-14]", "MRS", "MERGE_SPLIT", kMergeSplit[v.mrs & 3]);
        html.row("Bit[15]", "FX", "FIELD_EXTENSION", flag_text(item.length > 2));
    }
    if (item.length > 2)
        html.row("Bit[16]", "GHO", "GHOST", flag_text(v.gho));
    html.table_end();
}

// ======================= I010/270 Target Size & Orientation =======================
// Length, then (when FX says so) orientation and width, 7 bits per octet.

void ast_dataitem_010_270_init(ast_dataitem_010_270_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_010_270_t{};
        value->orientation_lsb = kOrientationLsb;
    }
}

ast_dataitem_010_270_t ast_dataitem_010_270_decode(ast_dataitem_t item)
{
    ast_dataitem_010_270_t value;
    ast_dataitem_010_270_init(&value);
    // Past this check present will be 1, even for an item with no octets. A caller therefore has
    // to look at the flag of each part before using its number.
    if (!size_item_is(item))
        return value;
    if (item.length >= 1) {
        value.length = item.data[0] >> 1;
        value.length_present = 1;
    }
    // The parts come in a fixed order, so a longer item contains the shorter ones: orientation
    // implies length, and width implies both. The tests on the length also keep the null pointer
    // of an empty item from being read.
    if (item.length >= 2) {
        value.orientation_raw = item.data[1] >> 1;
        value.orientation = value.orientation_raw * kOrientationLsb;
        value.orientation_present = 1;
    }
    if (item.length >= 3) {
        value.width = item.data[2] >> 1;
        value.width_present = 1;
    }
    value.present = 1;
    return value;
}

void ast_dataitem_010_270_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_270_t v = ast_dataitem_010_270_decode(item);
    if (!v.present)
        return;
    // Tested from the longest form down, because the presence of width implies the other two
    // parts. The octets 50 40 14 hold 40, 32 and 10 after the shift and print as L:40 W:10
    // O:90.00. The last branch is reached by an item of zero octets.
    if (v.width_present)
        text_format(text, size, "L:%d W:%d O:%.2f", v.length, v.width, v.orientation);
    else if (v.orientation_present)
        text_format(text, size, "L:%d O:%.2f", v.length, v.orientation);
    else if (v.length_present)
        text_format(text, size, "L:%d", v.length);
    else
        text_format(text, size, "INVALID");
}

void ast_dataitem_010_270_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_270_t v = ast_dataitem_010_270_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    if (v.length_present)
        html.row("Octet[1]", "LENGTH LSB:M", Cell<20>("%d", v.length));
    if (v.orientation_present) {
        // Orientation gets two rows, first the raw count of 360/128 degree steps and then the
        // angle, so a raw 32 is followed by 90.00.
        html.row("Octet[2]", "ORIENTATION LSB:360/128 DEG", Cell<20>("%d", v.orientation_raw));
        html.row("Octet[2]", "ORIENTATION LSB:DEG", Cell<20>("%.2f", v.orientation));
    }
    if (v.width_present)
        html.row("Octet[3]", "WIDTH LSB:M", Cell<20>("%d", v.width));
    html.table_end();
}

// ======================= I010/500 Standard Deviation of Position =======================

void ast_dataitem_010_500_init(ast_dataitem_010_500_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_010_500_t{};
        // One step value serves all three fields, but its unit differs: metres for the two
        // deviations and square metres for the covariance.
        value->sigma_x_lsb = kSigmaLsb;
        value->sigma_y_lsb = kSigmaLsb;
        value->covariance_lsb = kSigmaLsb;
    }
}

ast_dataitem_010_500_t ast_dataitem_010_500_decode(ast_dataitem_t item)
{
    ast_dataitem_010_500_t value;
    ast_dataitem_010_500_init(&value);
    if (!fixed_item_is(item, kId500, 4))
        return value;
    value.sigma_x_raw = item.data[0];
    value.sigma_y_raw = item.data[1];
    // The deviations are unsigned octets and reach at most 63.75 m, while the covariance can be
    // negative and is read as a signed 16-bit number. The octets 08 0C FF FC give 2.00 m, 3.00 m
    // and -1.00 square metres.
    catalex::bits::read_int_be(&value.covariance_raw, item.data + 2, 2);
    value.sigma_x = value.sigma_x_raw * kSigmaLsb;
    value.sigma_y = value.sigma_y_raw * kSigmaLsb;
    value.covariance = value.covariance_raw * kSigmaLsb;
    value.present = 1;
    return value;
}

void ast_dataitem_010_500_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_500_t v = ast_dataitem_010_500_decode(item);
    if (v.present)
        text_format(text, size, "X=%.2f Y= %.2f XY=%.2f", v.sigma_x, v.sigma_y, v.covariance);
}

void ast_dataitem_010_500_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_500_t v = ast_dataitem_010_500_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    html.row("Octet[1]", "STANDARD_DEVIATION_X LSB=0.25M", Cell<20>("%u", unsigned(v.sigma_x_raw)));
    html.row("Octet[1]", "STANDARD_DEVIATION_X LSB=1M", Cell<20>("%.2f", v.sigma_x));
    html.row("Octet[2]", "STANDARD_DEVIATION_Y LSB=0.25M", Cell<20>("%u", unsigned(v.sigma_y_raw)));
    html.row("Octet[2]", "STANDARD_DEVIATION_Y LSB=1M", Cell<20>("%.2f", v.sigma_y));
    html.row("Octet[3]", "COVARIANCE_XY LSB=0.25M2", Cell<20>("%d", v.covariance_raw));
    html.row("Octet[3]", "COVARIANCE_XY LSB=1M2", Cell<20>("%.2f", v.covariance));
    html.table_end();
}

// ======================= I010/550 System Status =======================
// The sensor's own health: operational or not, overload, time source, diversity.

ast_dataitem_010_550_t ast_dataitem_010_550_decode(ast_dataitem_t item)
{
    ast_dataitem_010_550_t value{};
    // The id is compared here and the length of one octet in store_550. A failure of either leaves
    // the value at zero, so present has to be read before nogo, whose code 0 means OPERATIONAL.
    if (item_is(item, kId550))
        store_550(value, item);
    return value;
}

void ast_dataitem_010_550_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_010_550_t v = ast_dataitem_010_550_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    // The operational state is printed for each decoded item, including the normal case, so the
    // line is not empty when no warning flag is set.
    line.add(kNogo[v.nogo & 3]);
    if (v.ovl)
        line.add(" OVL");
    if (v.tsv)
        line.add(" TSV");
    if (v.div)
        line.add(" DIV");
    if (v.ttf)
        line.add(" TTF");
}

void ast_dataitem_010_550_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_010_550_t v = ast_dataitem_010_550_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-1]", "NOGO", kNogo[v.nogo & 3]);
    html.row("Bit[2]", "OVL", flag_text(v.ovl));
    html.row("Bit[3]", "TSV", flag_text(v.tsv));
    html.row("Bit[4]", "DIV", flag_text(v.div));
    html.row("Bit[5]", "TTF", flag_text(v.ttf));
    html.row("Bit[6-7]", "SPARE", "0");
    html.table_end();
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_010_get_sacsic(ast_datarecord_t record)
{
    // This getter and the others that just forward choose which item answers the question; the
    // shared helper takes it from the record.
    return sacsic_of(record, kId010);
}

ast_timeofday_t ast_datarecord_010_get_timeofday(ast_datarecord_t record)
{
    return timeofday_of(record, kId140);
}

ast_msgtype_value_t ast_datarecord_010_get_msgtype(ast_datarecord_t record)
{
    // An absent or undecodable item gives a leading 0. A message type that was read but has no
    // counterpart, such as the status types 3 and 4, gives a leading 1 with AST_MSGTYPE_UNKNOWN,
    // so callers can tell the two cases apart.
    const auto v =
        first_value<ast_dataitem_message_type_t, ast_dataitem_message_type_decode>(record, kId000);
    if (!v.present)
        return {0, AST_MSGTYPE_UNKNOWN};
    // A target report is a surface target; a start of update cycle marks the sweep.
    return {1, v.message_type == 1   ? AST_MSGTYPE_SURFACE
               : v.message_type == 2 ? AST_MSGTYPE_NORTH
                                     : AST_MSGTYPE_UNKNOWN};
}

ast_tracknum_value_t ast_datarecord_010_get_tracknum(ast_datarecord_t record)
{
    return tracknum_of(record, kId161);
}

ast_squawk_t ast_datarecord_010_get_squawk(ast_datarecord_t record)
{
    return squawk_of(record, kId060);
}

ast_callsign_t ast_datarecord_010_get_callsign(ast_datarecord_t record)
{
    return callsign_of(record, kId245);
}

ast_icaoaddr_value_t ast_datarecord_010_get_icaoaddr(ast_datarecord_t record)
{
    return icaoaddr_of(record, kId220);
}

ast_coordinate_t ast_datarecord_010_get_coordinate(ast_datarecord_t record)
{
    // Geographic position is taken from I010/041 alone. Polar and Cartesian positions are relative
    // to the sensor, and nothing here converts them to latitude and longitude.
    return coordinate_of(record, kId041);
}

ast_double_value_t ast_datarecord_010_get_flightlevel(ast_datarecord_t record)
{
    return flightlevel_of(record, kId090);
}

ast_double_value_t ast_datarecord_010_get_selaltitude(ast_datarecord_t record)
{
    // Works on the record itself: MB data is not among the members that disassembly fills, so it
    // cannot be had from an ast_cat010_t.
    return selaltitude_of(record, kId250);
}

ast_polarcoord_t ast_datarecord_010_get_polarcoord(ast_datarecord_t record)
{
    // Reads the octets directly instead of going through the decoder, which would give metres. The
    // octets 07 3C 40 00 give 1 NM and 90 degrees. Only the first I010/040 is considered; if its
    // length is not four octets, the result is empty.
    const ast_dataitem_t* item = first_item(record, kId040);
    if (item == nullptr || !item_has_length(*item, 4))
        return {0, 0.0, 0.0};
    // The wire carries metres; the result, like every category's, is in NM.
    return {1, (item->data[0] << 8 | item->data[1]) / kMetresPerNm,
            (item->data[2] << 8 | item->data[3]) * kThetaLsb};
}

// Walks the items in record order and takes the track from whichever comes first: a polar velocity
// that decodes, or a valid I010/270. A velocity that does not decode is passed over. A valid
// I010/270 ends the search even when it is too short to hold an orientation. Where nothing is
// found both angles are -1.0, so they cannot be mistaken for north.
ast_heading_t ast_datarecord_010_get_heading(ast_datarecord_t record)
{
    ast_heading_t result{0, 0, 0.0, 0, 0.0};
    if (record.valid != 1)
        return {0, 0, -1.0, 0, -1.0};
    // The count is capped at the size limit for a record's items before it is used as an index, so
    // a larger item_count cannot lead past that limit. The speed getter does the same.
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i) {
        const ast_dataitem_t& item = record.items[i];
        if (item.id == kId200) {
            const ast_dataitem_velocity_polar_t v = ast_dataitem_velocity_polar_decode(item);
            if (!v.present)
                continue;
            result.track_valid = 1;
            result.track = v.heading;
            break;
        }
        if (item.id == kId270 && item.valid == 1) {
            // On the surface the target's orientation stands in for its track.
            if (item.length >= 2 && item.data != nullptr) {
                result.track_valid = 1;
                // The shift drops the FX bit. An octet of 0x40 gives 32, and 32 times 2.8125 is 90
                // degrees.
                result.track = (item.data[1] >> 1) * kOrientationLsb;
            }
            break;
        }
    }
    // Only the track half of the result can be filled by this category, so overall validity is
    // simply that of the track.
    result.valid = result.track_valid;
    if (!result.valid)
        return {0, 0, -1.0, 0, -1.0};
    return result;
}

ast_double_value_t ast_datarecord_010_get_speed(ast_datarecord_t record)
{
    if (record.valid != 1)
        return {0, 0.0};
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i) {
        if (record.items[i].id != kId200)
            continue;
        const ast_dataitem_velocity_polar_t v = ast_dataitem_velocity_polar_decode(record.items[i]);
        // Returns at the first velocity that decodes; one that does not is skipped and the search
        // goes on. Unlike the heading, a missing speed is reported as 0.0, so the leading flag is
        // what tells it from a target standing still.
        if (v.present)
            return {1, v.ground_speed};
    }
    return {0, 0.0};
}

ast_cartesianvel_t ast_datarecord_010_get_cartesianvel(ast_datarecord_t record)
{
    return cartesianvel_of(record, kId202);
}

} // extern "C"

// ======================= record level =======================

namespace catalex::items {
// Pairs a decoder with the function that writes its fields straight into the target member. The
// stores check validity and length but not the id, so the pairing itself has to be right: a wrong
// one would interpret the octets in another item's layout. Items 131 and 500 have no pair in this
// list and are known by their decoder alone.
CATALEX_STORE(ast_dataitem_010_020_decode, store_020)
CATALEX_STORE(ast_dataitem_010_040_decode, store_040)
CATALEX_STORE(ast_dataitem_010_042_decode, store_042)
CATALEX_STORE(ast_dataitem_010_170_decode, store_170)
CATALEX_STORE(ast_dataitem_010_270_decode, store_270)
CATALEX_STORE(ast_dataitem_010_550_decode, store_550)
} // namespace catalex::items

namespace {

using catalex::flat::Row;
using C = ast_cat010_t;

// item number, the member its decoder fills
using Members =
    catalex::flat::RowList<C, Row<0, &C::i010_000, ast_dataitem_message_type_decode>,
                           Row<10, &C::i010_010, ast_dataitem_data_source_identifier_decode>,
                           Row<20, &C::i010_020, ast_dataitem_010_020_decode>,
                           Row<40, &C::i010_040, ast_dataitem_010_040_decode>,
                           Row<41, &C::i010_041, ast_dataitem_position_wgs84_decode>,
                           Row<42, &C::i010_042, ast_dataitem_010_042_decode>,
                           Row<60, &C::i010_060, ast_dataitem_mode_3a_code_decode>,
                           Row<90, &C::i010_090, ast_dataitem_mode_c_code_decode>,
                           Row<91, &C::i010_091, ast_dataitem_height_decode>,
                           Row<131, &C::i010_131, ast_dataitem_010_131_decode>,
                           Row<140, &C::i010_140, ast_dataitem_time_of_day_decode>,
                           Row<161, &C::i010_161, ast_dataitem_track_number_decode>,
                           Row<170, &C::i010_170, ast_dataitem_010_170_decode>,
                           Row<200, &C::i010_200, ast_dataitem_velocity_polar_decode>,
                           Row<202, &C::i010_202, ast_dataitem_velocity_cartesian_decode>,
                           Row<220, &C::i010_220, ast_dataitem_target_address_decode>,
                           Row<245, &C::i010_245, ast_dataitem_target_id_decode>,
                           Row<270, &C::i010_270, ast_dataitem_010_270_decode>,
                           Row<500, &C::i010_500, ast_dataitem_010_500_decode>,
                           Row<550, &C::i010_550, ast_dataitem_010_550_decode>>;
// Built once at compile time from the rows above and used by both entry points below. To make
// another item available in the struct, it needs a member and a row in that list; the size-only
// items, the MB data and the two extension fields have none, although the order below names them.
constexpr auto kFillers = Members::fills();

// The standard profile's FRN order.
using InOrder = catalex::flat::InOrder<C, kFillers, Members, 10, 0, 20, 140, 41, 40, 42, 200, 202,
                                       161, 170, 60, 220, 245, 250, 300, 90, 91, 270, 550, 310, 500,
                                       280, 131, 210, AST_ITEM_SPF, AST_ITEM_REF>;

} // namespace

extern "C" ast_cat010_t ast_datarecord_010_disassemble(ast_datarecord_t record)
{
    // Returns a new struct by value. The category number is passed along with the record, and the
    // fillers are the same as for the in-place form, so both cover the same items.
    return disassemble<ast_cat010_t>(record, 10, kFillers, log_unmapped_debug);
}

// Works on storage the caller supplies, which may still hold an earlier record. This is why the
// stores write zeros for octets an item lacks instead of relying on a cleared struct. The flatten
// attribute asks the compiler to inline the calls made in this body, stores included, where it
// can.
extern "C" [[gnu::flatten]] ast_cat010_t*
ast_datarecord_010_disassemble_into(const ast_datarecord_t* record, ast_cat010_t* out)
{
    // Besides the fillers, this form passes the item order of the standard profile as a type, so
    // the expected sequence is known at compile time.
    return catalex::flat::refill_at(record, out, 10, kFillers, log_unmapped_debug, InOrder{});
}
