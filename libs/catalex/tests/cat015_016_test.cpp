// CAT015 non-cooperative target reports and CAT016 system configuration: item values and
// texts, compound subfields, the getters and the CAT015 disassembly.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/items.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::ItemCase;
using kit::ItemTable;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// Turns the metric values of the item into the feet the getters answer in. A vertical rate needs a
// further factor 60 for feet per minute: -5 m/s becomes -5 x 3.2808399 x 60 = -984.25197.
constexpr double kFeetPerMetre = 3.2808399;

// A record of 010, 000, 145, 161 and the compound items 600 (P84), 601 (GH), 602 (HV)
// and 604 (VV): SAC 25 SIC 10, a measurement track, track 300 at 45 N 90 W, 1000 m
// above the ellipsoid, moving -0.01/0.01 m/s and sinking 5 m/s.
const char* const kTrackRecord = "c7 07 a0 19 0a 04 00 0a 00 01 2c"
                                 " 80 20 00 00 00 c0 00 00 00"
                                 " 80 01 86 a0"
                                 " 80 ff ff f0 00 01"
                                 " 80 ff fe 0c";

// Builds an item from hex text and returns the summary of a single subfield. The subfield id is
// passed separately from the item id, so a caller can also ask for a subfield that belongs to a
// different item and check that the answer is empty.
std::string subfield_summary(uint32_t item_id, const char* octets, uint32_t subfield_id)
{
    // An ast_dataitem_t refers to its octets by pointer, so they are kept in a local that lives
    // until the summary has been written.
    const Octets o = hex(octets);
    // Starts as "x" so that an expected empty summary shows the call wrote a terminator. A callee
    // that returned without touching the buffer would hand back "x" and fail the comparison.
    char text[256] = "x";
    ast_subfield_get_summary(text, sizeof text, item_of(item_id, o), subfield_id);
    return text;
}

// Each case gives a name, the item id (category x 1000 + item), the octets, the exact summary,
// fragments expected in the detail and an optional check of the decoded value. Bits in the rows
// count from 0 at the most significant end: 5c is 01 01 11 00, so bits 0-1 are 01 (multi static),
// bits 4-5 are 11 (static) and bit 7, FX, is 0. Repetitive items start with their count: 02 03 4b
// 04 19 is two classes, 3 at 0x4b = 75% and 4 at 0x19 = 25%.
INSTANTIATE_TEST_SUITE_P(
    Cat015, ItemTable,
    ::testing::Values(
        ItemCase{"track end", 15000, "0a", "MSG_TYPE:TRACK_END", {}, {}},
        ItemCase{"type 0", 15000, "00", "MSG_TYPE:UNDEFINED", {}, {}},
        ItemCase{"multi-static reference static scan",
                 15020,
                 "5c",
                 "SENSOR:MULTI REFERENCE SCAN_STATIC",
                 {row({"Bit[0-1]", "SENSOR_TYPE", "MULTI STATIC"}),
                  row({"Bit[4-5]", "SCANNING_DIRECTION", "STATIC"}), row({"Bit[7]", "FX", "0"})},
                 {}},
        ItemCase{"actual, no scan", 15020, "80", "SENSOR:OTHER", {}, {}},
        ItemCase{
            "terminated in a blind zone, tentative",
            15170,
            "a2",
            "TERM BLIND TENTITIVE",
            {row({"Bit[6]", "CNF", "TENTATIVE", "1"}), row({"Bit[1]", "BAZ", "BLANKED_ZONE", "0"})},
            {}},
        ItemCase{"alive and coasted", 15170, "4c", "ALIVE BLANK P_COAST H_COAST", {}, {}},
        ItemCase{"one class", 15300, "01 03 4b", "CLS:3 PRB:75%", {row({"#1", "3", "75%"})}, {}},
        ItemCase{
            "two classes", 15300, "02 03 4b 04 19", "NUM_CLS:2", {row({"#2", "4", "25%"})}, {}},
        ItemCase{"measurement identifier",
                 15400,
                 "00 07 00 01 00",
                 "PID:7 OBS:256",
                 {row({"Octet[0-1]", "PID", "PAIR_IDENTIFIER", "7"}),
                  row({"Octet[2-4]", "OBS", "OBSERVATION_NUMBER", "256"})},
                 {}},
        ItemCase{"two associations",
                 15480,
                 "02 00 01 00 00 02 00 03 00 00 04",
                 "IDENTIFIERS:2",
                 {row({"1", "Octet[1-5]", "1", "2"}), row({"2", "Octet[6-10]", "3", "4"})},
                 {}},
        ItemCase{"no association",
                 15480,
                 "00",
                 "IDENTIFIERS:0",
                 {},
                 [](const ast_dataitem_t& i) { EXPECT_EQ(detail_of(i), ""); }},
        ItemCase{"horizontal velocity",
                 15602,
                 "80 ff ff f0 00 01",
                 "SUBFIELDS:01/04",
                 {},
                 [](const ast_dataitem_t& i) {
                     // The leading 80 announces the first subfield. Its five octets pack two
                     // signed 20-bit numbers, so the split falls inside the third octet: ff ff f0
                     // 00 01 gives fffff = -1 and 00001 = 1, each in steps of 0.01 m/s.
                     const auto v = ast_dataitem_015_602_decode(i);
                     ASSERT_EQ(v.hv_present, 1);
                     EXPECT_EQ(v.vx.raw, -1);
                     EXPECT_DOUBLE_EQ(v.vx.value, -0.01);
                     EXPECT_EQ(v.vy.raw, 1);
                     // Neither of the other two subfields is announced, and since the flags are 0
                     // or 1 a sum of zero covers both at once.
                     EXPECT_EQ(v.sd_hv_present + v.co_hvhp_present, 0);
                 }},
        ItemCase{"confidence interval",
                 15601,
                 "10 01 23 45",
                 "SUBFIELDS:01/07",
                 {},
                 [](const ast_dataitem_t& i) {
                     // 10 is 0001 0000, which announces the fourth subfield, CI6. Its three octets
                     // hold two unsigned 12-bit halves in steps of 16: 0x012 = 18 gives 288 and
                     // 0x345 = 837 gives 13392.
                     const auto v = ast_dataitem_015_601_decode(i);
                     ASSERT_EQ(v.ci6_present, 1);
                     EXPECT_EQ(v.ci6.upper_raw, 0x012u);
                     EXPECT_EQ(v.ci6.upper, 288);
                     EXPECT_EQ(v.ci6.lower_raw, 0x345u);
                     EXPECT_EQ(v.ci6.lower, 837 * 16);
                     EXPECT_EQ(v.gh_present, 0);
                 }}));

// One lookup of a subfield inside an item. Item and subfield are stored apart so that a row can
// pair an item with a subfield it does not announce or does not own.
struct SubfieldCase
{
    uint32_t item;
    const char* octets;
    // The item id x 1000 plus the position of the subfield, counted from 1: 15601004 is the fourth
    // subfield of I015/601.
    uint32_t subfield;
    const char* summary;
};

TEST(Cat015, SubfieldSummaries)
{
    // A later subfield is found by stepping over the announced ones before it. In a0 ff fe 0c 00
    // 64 c0 the first octet announces subfields 1 and 3; the three octets of the first are
    // skipped, then 00 64 = 100 gives 1.0 and c0 = -64 gives -64/128 = -0.5. A subfield that is
    // announced but has no text of its own reads NOT_IMPLEMENTED, whereas one that is not
    // announced, or belongs to another item, gives an empty string.
    const SubfieldCase cases[] = {
        {15601, "10 01 23 45", 15601004, "U:288 L:13392"},
        {15601, "10 01 23 45", 15601001, ""}, // not announced
        {15601, "84 ff ff 9c 40 c0", 15601001, "-1.000000"},
        {15601, "84 ff ff 9c 40 c0", 15601006, "X:0.500000 Y:-0.500000"},
        {15602, "80 ff ff f0 00 01", 15602001, "X:-0.010000 Y:0.010000"},
        {15602, "10 40 40 c0 c0", 15602004, "XX:0.500000 XY:0.500000 YX:-0.500000 YY:-0.500000"},
        {15600, "80 20 00 00 00 c0 00 00 00", 15600001, "450000.00N0900000.00W"},
        {15600, "20 00 04 00 08 40", 15600003, "X:1.000000 Y:2.000000 C:0.500000"},
        {15604, "a0 ff fe 0c 00 64 c0", 15604003, "P:1.000000 C:-0.500000"},
        {15625, "e0 00 03 e8 00 00 0a 00 00 05", 15625001, "100.000000 M"},
        {15625, "e0 00 03 e8 00 00 0a 00 00 05", 15625003, "0.500000 M"},
        {15626, "c0 00 00 64 00 40", 15626002, "1.000000 M/S"},
        {15626, "20 00 01", 15626003, "NOT_IMPLEMENTED"},
        {15627, "80 40 00", 15627001, "90.000000 DEG"},
        {15627, "80 40 00", 15601001, ""}, // another item's subfield
        {15600, "40 00 00 00 00 01", 15600002, "NOT_IMPLEMENTED"},
    };
    // The rows are checked with EXPECT, so a failing row does not hide the ones after it, and the
    // octets and subfield id in the message tell which row it was.
    for (const SubfieldCase& c : cases)
        EXPECT_EQ(subfield_summary(c.item, c.octets, c.subfield), c.summary)
            << c.octets << " #" << c.subfield;
}

TEST(Cat015, SubfieldNamesAndSizes)
{
    EXPECT_STREQ(ast_subfield_015_601_get_id(15601004), "CI6");
    EXPECT_STREQ(ast_subfield_015_601_get_name(15601004),
                 "Confidence Interval for Geometric Height (67%)");
    EXPECT_STREQ(ast_subfield_015_626_get_name(15626010),
                 "Correlation Doppler Acceleration and Range Acceleration");
    // Position 9 lies beyond the seven subfields of I015/601. The lookups answer such ids with
    // fixed placeholder texts, so the result can be printed as it stands.
    EXPECT_STREQ(ast_subfield_015_601_get_id(15601009), "---");
    EXPECT_STREQ(ast_subfield_015_601_get_name(15601009), "UNKNOWN_SUBFIELD_NAME");
    EXPECT_STREQ(ast_subfield_015_627_get_id(15600001), "---");
    // The sizes depend on the subfield id: the same eight octets give 8 for the position and 1 for
    // the sixth subfield of I015/626. An unknown id gives 0.
    const Octets o = hex("01 02 03 04 05 06 07 08");
    EXPECT_EQ(ast_subfield_015_600_get_size(o.data(), o.size(), 15600001), 8u);
    EXPECT_EQ(ast_subfield_015_626_get_size(o.data(), o.size(), 15626006), 1u);
    EXPECT_EQ(ast_subfield_015_601_get_size(o.data(), o.size(), 15601009), 0u);
    // The first octet, 01, has its top bit clear, so the position is not announced. The call still
    // has to replace the "x" with an empty string.
    char text[16] = "x";
    ast_subfield_015_600_get_detail_html(text, sizeof text, item_of(15600, o), 15600001);
    EXPECT_STREQ(text, "");
    // through the generic switch
    EXPECT_STREQ(ast_subfield_get_name(15604005),
                 "Correlation of Vertical Velocity and Horizontal Velocity");
}

TEST(Cat015, TooManyAssociationsAreLoggedAndRefused)
{
    // The length is 1 + 5 x 33 = 166 octets and agrees with the count of 33, so it is the limit of
    // 32 that refuses the item and not a length mismatch.
    Octets octets(1 + 5 * 33, 0);
    octets[0] = 33;
    const ast_dataitem_t i = item_of(15480, octets);
    kit::LogCapture log;
    const ast_dataitem_015_480_t v = ast_dataitem_015_480_decode(i);
    EXPECT_EQ(v.present, 0);
    // The refused value keeps the announced count, which lets a caller tell "too many" from an
    // item that was never there. Code that loops over the entries must therefore test present
    // first.
    EXPECT_EQ(v.count, 33u);
    EXPECT_EQ(log.count(AST_LOG_WARNING, "I015/480 identifier count 33 exceeds max 32."), 1u);
    EXPECT_EQ(summary_of(i), "");
    EXPECT_EQ(detail_of(i), "");
    // The summary and the detail each decode the item again, and each decode logs its own warning:
    // one from the direct call plus two makes three.
    EXPECT_EQ(log.all().size(), 3u);
    // and too many classes: refused without a log
    Octets classes(1 + 2 * 17, 1);
    // Again the length agrees with the count: 1 + 2 x 17 = 35 octets for 17 classes.
    classes[0] = 17;
    EXPECT_EQ(ast_dataitem_015_300_decode(item_of(15300, classes)).present, 0);
    EXPECT_EQ(ast_dataitem_015_300_decode(item_of(15300, classes)).count, 17u);
    EXPECT_EQ(detail_of(item_of(15300, classes)), "");
    EXPECT_EQ(log.all().size(), 3u);
}

TEST(Cat015, GettersFromATrackRecord)
{
    // The record opens with three octets of field specification, c7 07 a0. The low bit of c7 and
    // of 07 continues the field; the other set bits select positions 1, 2, 6, 7, then 13, 14, then
    // 15 and 17. That makes the eight items counted below.
    const Octets octets = hex(kTrackRecord);
    const ast_datarecord_t r =
        ast_datarecord_decode(octets.data(), octets.size(), 15, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    ASSERT_EQ(r.item_count, 8u);
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sac, 25);
    // In CAT015 the type sits in the upper seven bits of the octet, so 04 means type 2.
    EXPECT_EQ(ast_datarecord_get_msgtype(r).type, AST_MSGTYPE_MEASUREMENT_TRACK);
    EXPECT_EQ(ast_datarecord_get_tracknum(r).tracknum, 300);
    // The time counts 1/128 s: 00 0a 00 is 2560, and 2560 / 128 = 20 s.
    EXPECT_EQ(ast_datarecord_get_timeofday(r).second, 20);
    const ast_coordinate_t c = ast_datarecord_get_wgs84coord(r);
    EXPECT_EQ(c.valid, 1);
    // Latitude and longitude are signed 32-bit numbers in steps of 180/2^31 degrees: 0x20000000 is
    // 45 and 0xc0000000 is -90, so the sign carries south and west.
    EXPECT_DOUBLE_EQ(c.latitude, 45.0);
    EXPECT_DOUBLE_EQ(c.longitude, -90.0);
    const ast_cartesianvel_t v = ast_datarecord_get_cartesianvel(r);
    EXPECT_EQ(v.valid, 1);
    EXPECT_DOUBLE_EQ(v.vx, -0.01);
    EXPECT_DOUBLE_EQ(v.vy, 0.01);
    const ast_double_value_t rate = ast_datarecord_get_vrate(r);
    EXPECT_EQ(rate.valid, 1);
    EXPECT_NEAR(rate.value, -5.0 * kFeetPerMetre * 60.0, 1e-9);
    // A height above the ellipsoid is not a flight level: the generic getter does not
    // offer it, the category's own getter gives it in feet.
    EXPECT_EQ(ast_datarecord_get_flightlevel(r).valid, 0);
    const ast_double_value_t gh = ast_datarecord_015_get_geometric_height(r);
    EXPECT_EQ(gh.valid, 1);
    // 01 86 a0 is 100000 in steps of 0.01 m, so 1000 m or 3280.8399 ft. The tolerance allows for
    // rounding in the conversion.
    EXPECT_NEAR(gh.value, 1000.0 * kFeetPerMetre, 1e-9);
    EXPECT_EQ(ast_datarecord_get_squawk(r).valid, 0);
}

TEST(Cat015, GettersWithoutTheirSubfield)
{
    // I015/600 with HPP only, I015/601 with CI6 only, I015/000 of type 0
    const Octets octets = hex("41 06 00 20 00 04 00 08 40 10 01 23 45");
    const ast_datarecord_t r =
        ast_datarecord_decode(octets.data(), octets.size(), 15, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    // Items 600 and 601 are both in this record, but without the subfield these two getters read.
    // Finding the item is not enough for them to answer.
    EXPECT_EQ(ast_datarecord_get_wgs84coord(r).valid, 0);
    EXPECT_EQ(ast_datarecord_015_get_geometric_height(r).valid, 0);
    const ast_msgtype_value_t m = ast_datarecord_get_msgtype(r);
    // A type octet of 0 still counts as an answer: valid is 1 and the type is unknown. That
    // differs from a record without the item, where valid is 0.
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.type, AST_MSGTYPE_UNKNOWN);
    // The record has no I015/010, and the getter marks that with -1, because 0 is a possible SAC.
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sac, -1);
}

TEST(Cat015, Disassembly)
{
    const Octets octets = hex(kTrackRecord);
    const ast_datarecord_t r =
        ast_datarecord_decode(octets.data(), octets.size(), 15, AST_UAP_STANDARD);
    const auto flat = std::make_unique<ast_cat015_t>(ast_datarecord_015_disassemble(r));
    EXPECT_EQ(flat->valid, 1);
    // The flat struct keeps the numbers as they were sent next to the scaled values. Raw 100000
    // stands for 1000 m and raw -500 for -5 m/s, which is why these lines differ from the getter
    // test on the same record.
    EXPECT_EQ(flat->i015_000.message_type, 2u);
    EXPECT_EQ(flat->i015_010.sic, 10u);
    EXPECT_EQ(flat->i015_161.track_number, 300u);
    EXPECT_EQ(flat->i015_600.p84_present, 1);
    EXPECT_EQ(flat->i015_601.height.raw, 100000);
    EXPECT_EQ(flat->i015_604.velocity.raw, -500);
    // absent items: zero, so a missing I015/020 holds sensor type 0
    EXPECT_EQ(flat->i015_020.present, 0);
    EXPECT_EQ(flat->i015_020.sensor_type, 0u);

    // a size-only item is logged and skipped; the rest still fills
    kit::LogCapture log;
    // a0 selects positions 1 and 3, so 01 02 is the data source and 07 is I015/015. The record
    // decodes because the size of that item is known, even though the disassembly has no value to
    // fill for it.
    const Octets with_service = hex("a0 01 02 07");
    const ast_datarecord_t s =
        ast_datarecord_decode(with_service.data(), with_service.size(), 15, AST_UAP_STANDARD);
    ASSERT_EQ(s.valid, 1);
    const auto f2 = std::make_unique<ast_cat015_t>(ast_datarecord_015_disassemble(s));
    EXPECT_EQ(f2->valid, 1);
    EXPECT_EQ(f2->i015_010.sac, 1u);
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I015/015."), 1u);

    // A copy with a different category and the same items. The disassembly goes by the category of
    // the record and refuses before the items can be taken for CAT015 ones.
    ast_datarecord_t other = r;
    other.category = 16;
    EXPECT_EQ(ast_datarecord_015_disassemble(other).valid, 0);
    EXPECT_STREQ(ast_dataitem_015_get_name(15631),
                 "Contour (Azimuth, Elevation Angle, Range Extent)");
    EXPECT_STREQ(ast_dataitem_015_get_name(15632), "Unknown CAT015 Dataitem");
}

// ---- CAT016 ----

INSTANTIATE_TEST_SUITE_P(
    Cat016, ItemTable,
    ::testing::Values(
        ItemCase{"transmitter/receiver report", 16000, "02", "MSG_TYPE:TXRX", {}, {}},
        ItemCase{"type outside", 16000, "03", "MSG_TYPE:UNDEFINED", {}, {}},
        ItemCase{"period", 16200, "05", "SCRP:5", {}, {}},
        ItemCase{"no pair",
                 16300,
                 "00",
                 "PAIRS:0",
                 {},
                 [](const ast_dataitem_t& i) {
                     // A count of zero is a complete item, so present is 1 with an empty detail. A
                     // refused item has the same empty detail but present 0.
                     EXPECT_EQ(ast_dataitem_016_300_decode(i).present, 1);
                     EXPECT_EQ(detail_of(i), "");
                 }},
        ItemCase{"two pairs",
                 16300,
                 "02 00 01 00 02 00 03 01 00 00 05 ff ff",
                 "PAIRS:2",
                 {row({"1", "Octet[1-6]", "1", "2", "3"}),
                  row({"2", "Octet[7-12]", "256", "5", "65535"})},
                 {}},
        ItemCase{"height below",
                 16405,
                 "ff fc",
                 "H:-1.00 LSB:M",
                 {row({"Bit[0-15]", "HEIGHT LSB=0.25M", "-4"}),
                  row({"Bit[0-15]", "HEIGHT LSB=FT", "-3.28"})},
                 [](const ast_dataitem_t& i) {
                     // The height is signed 16-bit in steps of 0.25 m: ff fc is -4, so -1.00 m or
                     // -3.28 ft.
                     EXPECT_EQ(ast_dataitem_016_405_decode(i).height.raw, -4);
                 }},
        ItemCase{"one transmitter",
                 16410,
                 "01 00 05 20 00 00 00 c0 00 00 00 00 04 ff ff ff fb f1 23 45 00 02",
                 "TX:1",
                 {row({"1", "Octet[1-21]", "5", "450000.00N0900000.00W", "1.000000", "-10", "74565",
                       "2"})},
                 [](const ast_dataitem_t& i) {
                     // One transmitter takes 21 octets after the count: id, latitude, longitude,
                     // height, time offset, accuracy and a last two-octet number. The offset ff ff
                     // ff fb is -5 in steps of 2, so -10. The accuracy uses the low 20 bits of f1
                     // 23 45, so 0x12345 = 74565.
                     const auto v = ast_dataitem_016_410_decode(i);
                     ASSERT_EQ(v.count, 1u);
                     EXPECT_EQ(v.transmitters[0].time_offset_raw, -5);
                     EXPECT_EQ(v.transmitters[0].time_offset, -10);
                     EXPECT_EQ(v.transmitters[0].accuracy, 0x12345u);
                     EXPECT_DOUBLE_EQ(v.transmitters[0].latitude.value, 45.0);
                 }},
        ItemCase{"accuracy ignores the high nibble",
                 16410,
                 "01 00 05 20 00 00 00 c0 00 00 00 00 04 ff ff ff fb 01 23 45 00 02",
                 "TX:1",
                 {},
                 [](const ast_dataitem_t& i) {
                     EXPECT_EQ(ast_dataitem_016_410_decode(i).transmitters[0].accuracy, 0x12345u);
                 }},
        ItemCase{"one receiver",
                 16420,
                 "01 00 09 e0 00 00 00 40 00 00 00 ff f8",
                 "RX:1",
                 {row({"1", "Octet[1-12]", "9", "450000.00S0900000.00E", "-2.000000"})},
                 {}}));

TEST(Cat016, RefusedRepetitiveItems)
{
    kit::LogCapture log;
    Octets many(1 + 21 * 33, 0);
    many[0] = 33;
    // 1 + 21 x 33 = 694 octets, exactly what 33 transmitters need, which leaves the limit of 32 as
    // the reason for refusal.
    ASSERT_EQ(many.size(), 694u);
    const ast_dataitem_016_410_t v = ast_dataitem_016_410_decode(item_of(16410, many));
    EXPECT_EQ(v.present, 0);
    EXPECT_EQ(v.count, 33u);
    EXPECT_EQ(log.count(AST_LOG_WARNING, "I016/410 transmitter count 33 exceeds max 32."), 1u);
    EXPECT_EQ(summary_of(item_of(16410, many)), "");
    // The log keeps growing over the test. The summary decoded the item once more, so the same
    // warning now appears twice.
    EXPECT_EQ(log.count(AST_LOG_WARNING, "I016/410 transmitter count 33 exceeds max 32."), 2u);

    Octets pairs(1 + 6 * 40, 0);
    pairs[0] = 40;
    EXPECT_EQ(detail_of(item_of(16300, pairs)), "");
    EXPECT_EQ(log.count(AST_LOG_WARNING, "I016/300 pair count 40 exceeds max 32."), 1u);
    // 255 is the largest count one octet can hold, here with its full 1 + 12 x 255 octets behind
    // it.
    Octets receivers(1 + 12 * 255, 0);
    receivers[0] = 255;
    EXPECT_EQ(ast_dataitem_016_420_decode(item_of(16420, receivers)).present, 0);
    EXPECT_EQ(log.count(AST_LOG_WARNING, "I016/420 receiver count 255 exceeds max 32."), 1u);

    // a length that does not match REP: refused without a log
    const size_t lines = log.all().size();
    // A count of 2 needs 1 + 6 x 2 = 13 octets, but seven are given, enough for one pair. The item
    // is refused as a whole; the first pair is not handed out.
    const Octets short_pair = hex("02 00 01 00 02 00 03");
    const ast_dataitem_016_300_t p = ast_dataitem_016_300_decode(item_of(16300, short_pair));
    EXPECT_EQ(p.present, 0);
    EXPECT_EQ(p.count, 2u);
    EXPECT_EQ(summary_of(item_of(16300, short_pair)), "");
    EXPECT_EQ(log.all().size(), lines);

    ast_dataitem_016_410_t absent;
    ast_dataitem_016_410_init(&absent);
    // The init sets the step size even in the entry at index 31, the last one a count of 32
    // reaches, although the item itself is absent.
    EXPECT_EQ(absent.transmitters[31].time_offset_lsb, 2.0);
    EXPECT_STREQ(ast_dataitem_016_get_name(16420), "Receiver Properties");
    EXPECT_STREQ(ast_dataitem_016_get_name(16999), "Unknown CAT016 Dataitem");
}

TEST(Cat016, Getters)
{
    // 90 selects positions 1 and 4: the data source 05 06 and the time 00 0a 00, which is 2560 /
    // 128 = 20 s. The message type is left out, so its getter has nothing to answer with.
    const Octets octets = hex("90 05 06 00 0a 00");
    const ast_datarecord_t r =
        ast_datarecord_decode(octets.data(), octets.size(), 16, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
    EXPECT_EQ(s.sac, 5);
    EXPECT_EQ(s.sic, 6);
    EXPECT_EQ(ast_datarecord_get_timeofday(r).second, 20);
    EXPECT_EQ(ast_datarecord_get_msgtype(r).valid, 0);
}

} // namespace
