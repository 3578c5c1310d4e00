// CAT001 monoradar plots and tracks: item values, texts and encoders by table, the
// legacy site items, the record getters, disassembly and assembly.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/item_text.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// 1120 and 1150 get the unknown title although the capability table below binds both, so a title
// does not tell whether an item can be decoded.
TEST(Cat001Names, TitlesWithoutLog)
{
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_001_get_name(1161), "Track Plot Number");
    EXPECT_STREQ(ast_dataitem_001_get_name(1903), "Radar Plot Characteristics");
    EXPECT_STREQ(ast_dataitem_001_get_name(1951), "Custom Field");
    EXPECT_STREQ(ast_dataitem_001_get_name(1120), "Unknown CAT001 Dataitem");
    EXPECT_STREQ(ast_dataitem_001_get_name(1150), "Unknown CAT001 Dataitem");
    EXPECT_STREQ(ast_dataitem_001_get_name(1555), "Unknown CAT001 Dataitem");
    // Asking for an unknown id is an ordinary query and must leave the log empty.
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

// The comparison is for equality, so a capability gained fails just as one lost does. Items 1901
// to 1904 decode but have no encoder, 1130 and 1161 have no detail text, and 1951 has nothing at
// all.
TEST(Cat001Binding, CapabilitiesOfEveryItem)
{
    // S is the summary text and H the detail text; D is taken by decode.
    constexpr int D = AST_CAPABILITY_DECODE, S = AST_CAPABILITY_SUMMARY, H = AST_CAPABILITY_DETAIL,
                  E = AST_CAPABILITY_ENCODE;
    const struct
    {
        uint32_t id;
        int capabilities;
    } cases[] = {
        {1010, D | E | S | H},
        {1020, D | E | S | H},
        {1030, D | E | S | H},
        {1040, D | E | S | H},
        {1042, D | E | S | H},
        {1050, D | E | S | H},
        {1060, D | E | S | H},
        {1070, D | E | S | H},
        {1080, D | E | S | H},
        {1090, D | E | S | H},
        {1100, D | E | S | H},
        {1120, D | E | S | H},
        {1130, D | E | S},
        {1131, D | E | S | H},
        {1141, D | E | S | H},
        {1150, D | E | S | H},
        {1161, D | E | S},
        {1170, D | E | S | H},
        {1200, D | E | S | H},
        {1210, D | E | S | H},
        {1901, D | S | H},
        {1902, D | S | H},
        {1903, D | S | H},
        {1904, D | S | H},
        {1951, 0},
        {1997, D | S},
        {1999, D | S},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ast_dataitem_get_capabilities(c.id), c.capabilities) << c.id;
}

// One item given as hex octets, with the texts and values expected from it.
struct ItemCase
{
    const char* what;
    uint32_t id;
    const char* octets;
    const char* summary;
    // Each entry needs to appear somewhere in the detail text. An empty list leaves the detail
    // text unchecked; it does not mean that the text is empty.
    std::vector<std::string> detail_rows;
    // Optional look at decoded fields that the texts do not show or show only rounded.
    std::function<void(const ast_dataitem_t&)> check;
};

void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.what;
}

class Cat001Items : public testing::TestWithParam<ItemCase>
{
};

TEST_P(Cat001Items, SummaryDetailAndValue)
{
    const ItemCase& c = GetParam();
    const Octets octets = hex(c.octets);
    const ast_dataitem_t item = item_of(c.id, octets);
    // The size rule has to consume exactly the octets given. For an item extended by FX, the
    // lowest bit of each octet, the last octet of a row must therefore have that bit clear.
    EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), octets.size());
    EXPECT_EQ(summary_of(item), c.summary);
    const std::string detail = detail_of(item);
    for (const auto& r : c.detail_rows)
        EXPECT_NE(detail.find(r), std::string::npos) << r << "\nin " << detail;
    // Rows with nullptr hold an empty std::function, and calling one would throw
    // std::bad_function_call.
    if (c.check)
        c.check(item);
}

// The low bit of an extendable octet is FX, so the value is the octet shifted right by one: in
// 030, 80 gives 64 and A0 gives 80. In 040, 0x0100 / 128 is 2 NM and 0x4000 * 360 / 65536 is 90
// degrees. In 141, 0x1240 / 128 is 36.5 seconds. Bit labels are part of each item's own text: 020
// counts from 0, while 120 and 131 count from 1.
const ItemCase kItemCases[] = {
    {"020 track by SSR",
     1020,
     "A0",
     "TYPE:TRACK DCT:SSR ANT1",
     {row({"Bit[0]", "TARGET_TYPE", "TRACK"}), row({"Bit[7]", "FX", "0"})},
     [](const ast_dataitem_t& i) {
         // A0 is 1010 0000: the first bit is the type, bits 2 and 3 give 2 for SSR, and a clear
         // bit 4 means antenna 1, as the stored bit is one less than the number.
         const auto v = ast_dataitem_001_020_decode(i);
         EXPECT_EQ(v.typ, 1);
         EXPECT_EQ(v.ssr_psr, 2);
         EXPECT_EQ(v.ant, 1);
         // With FX clear there is no second octet, so the detail text must not print rows for it.
         EXPECT_EQ(detail_of(i).find("Bit[8]"), std::string::npos);
     }},
    {"020 two octets",
     1020,
     "7F F8",
     "TYPE:PLOT SIM DCT:CMB ANT2 SPI RAB TST EMG ME MI",
     {row({"Bit[9-10]", "EMERGENCY", "EMERGENCY/7700"}), row({"Bit[15]", "FX", "0"})},
     nullptr},
    {"030 garbled", 1030, "02", "W/E:1", {row({"Octet[1]", "W/E", "1", "Garbled reply"})}, nullptr},
    {"030 wrong code",
     1030,
     "80",
     "W/E:64",
     {row({"Octet[1]", "W/E", "64", "Possible wrong code in Mode-3/A"})},
     nullptr},
    {"030 undefined", 1030, "10", "W/E:8", {"Undefined value"}, nullptr},
    {"030 reserved", 1030, "A0", "W/E:80", {"Fixed PSR plot"}, nullptr},
    {"030 none", 1030, "00", "W/E:NO_ERROR", {}, nullptr},
    {"040",
     1040,
     "01 00 40 00",
     "RHO:2.0 THETA:90.0",
     {row({"Octet[1-2]", "RHO LSB:NM", "2.00"}), row({"Octet[2-3]", "THETA LSB:DEG", "90.00"})},
     nullptr},
    {"042",
     1042,
     "FF C0 00 40",
     "X:-1852.0 Y:1852.0 LSB:M",
     {row({"Octet[1-2]", "X LSB:1/64NM", "-64"}), row({"Octet[2-3]", "Y LSB:M", "1852.00"})},
     [](const ast_dataitem_t& i) {
         // The decoded position is in nautical miles, -64 / 64 = -1, while the summary shows the
         // same value in metres, -1852.
         const auto v = ast_dataitem_001_042_decode(i);
         EXPECT_EQ(v.x, -1.0);
         EXPECT_EQ(v.y, 1.0);
     }},
    {"120",
     1120,
     "FE",
     "DOP:-28.1KT",
     {row({"Bit[1-8]", "DOPPLER LSB=KT", "-28.1"})},
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_001_120_decode(i).speed, -28.125); }},
    {"130",
     1130,
     "03 0A",
     "BIN:00000011 00001010",
     {},
     [](const ast_dataitem_t& i) {
         // 03 carries 1 with FX set and 0A carries 5 with FX clear, so the list ends after two
         // values.
         const auto v = ast_dataitem_001_130_decode(i);
         EXPECT_EQ(v.count, 2);
         EXPECT_EQ(v.values[0], 1);
         EXPECT_EQ(v.values[1], 5);
     }},
    {"131", 1131, "B5", "PWR:-75 dBm", {row({"Bit[1-8]", "POWER LSB=DBM", "-75"})}, nullptr},
    {"141",
     1141,
     "12 40",
     "TTOD:036.500",
     {row({"TIME LSB=1/128S", "4672"}), row({"MILLISECOND", "500"})},
     nullptr},
    {"150 AC2", 1150, "A4", "X:AC2", {row({"Bit[6]", "XC", "1"})}, nullptr},
    {"150 none", 1150, "00", "X:NONE", {}, nullptr},
    {"170 two octets",
     1170,
     "C9 80",
     "TYPE:SSR_CMB",
     {row({"Bit[4]", "RDPC", "RDP_CHAIN", "2"}), row({"Bit[8]", "TRE", "LAST_REPORT", "1"})},
     [](const ast_dataitem_t& i) {
         // C9 is 1100 1001: con and rad are the first two bits, and the set FX bit brings in the
         // second octet, whose top bit is tre.
         const auto v = ast_dataitem_001_170_decode(i);
         EXPECT_EQ(v.con, 1);
         EXPECT_EQ(v.rad, 1);
         EXPECT_EQ(v.tre, 1);
     }},
    {"210 two values", 1210, "0B 14", "Q1:5 Q2:10", {row({"Octet[2]", "QUALITY2", "10"})}, nullptr},
    {"210 one value", 1210, "0A", "Q1:5", {}, nullptr},
    {"901",
     1901,
     "C0",
     "TSM PE",
     {row({"Octet[1]", "Bit[0]", "TEST_MAINTENANCE", "TEST/MAINTENANCE"})},
     nullptr},
    {"902",
     1902,
     "14",
     "AMP:10dB",
     {row({"Octet[1]", "Bit[0-6]", "AVERAGE_AMPLITUDE", "10 dB"})},
     nullptr},
    {"903 four octets",
     1903,
     "81 15 81 0A",
     "MNT AMP:10dB SPL CONF:5",
     {row({"Octet[4]", "Bit[2-3]", "TRACKING_ELIGIBILITY", "VEHICLE"}),
      row({"Octet[4]", "Bit[7]", "FX", "0"})},
     nullptr},
    {"904 eleven octets",
     1904,
     "0B 15 29 09 0B 0D 0F 11 A5 15 16",
     "TQ:5 PEAK:10dB AZEXT:4",
     {row({"Octet[9]", "Bit[1-3]", "PREDICTION_TYPE", "SSR"}),
      row({"Octet[3]", "Bit[0-6]", "DOMINANT_FILTER_DETECTIONS", "20 %"}),
      row({"Octet[11]", "Bit[0-6]", "MEDIAN_RATIO", "11"}),
      row({"Octet[11]", "Bit[7]", "FX", "0"})},
     [](const ast_dataitem_t& i) {
         // Octet 9 is A5, or 1 010 010 1: beam 1, prediction type 2, filter 2, then FX. Octet 10
         // is 15, which gives the count 0x15 >> 1 = 10.
         const auto v = ast_dataitem_001_904_decode(i);
         EXPECT_EQ(v.predominant_beam, 1);
         EXPECT_EQ(v.prediction_type, 2);
         EXPECT_EQ(v.secondary_filter, 2);
         EXPECT_EQ(v.secondary_detection_count, 10);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, Cat001Items, testing::ValuesIn(kItemCases),
                         [](const testing::TestParamInfo<ItemCase>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "020 track by SSR" becomes 020_track_by_SSR. Two rows whose
                             // names become equal this way would clash, so keep each text
                             // distinct. The unsigned char cast is needed because isalnum is
                             // undefined for negative values.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Decoders answer an unusable item with present = 0 and the initial field values, so a caller must
// look at present before trusting the rest. These plain tests run under Cat001Items, the table
// rows under Table/Cat001Items.
TEST(Cat001Items, UnusableItemsGiveDefaultsAndNoText)
{
    // The positions are checked by length only, whatever id they carry.
    const Octets polar = hex("01 00 40 00");
    char text[64];
    ast_dataitem_001_040_get_summary(text, sizeof text, item_of(1999, polar));
    EXPECT_STREQ(text, "RHO:2.0 THETA:90.0");
    EXPECT_EQ(ast_dataitem_001_042_decode(item_of(48042, polar)).present, 1);
    const Octets three = hex("01 02 03");
    EXPECT_EQ(ast_dataitem_001_040_decode(item_of(1040, three)).present, 0);
    // The scale is filled in even when the item is absent, so it says nothing about whether a
    // position was read.
    EXPECT_EQ(ast_dataitem_001_040_decode(item_of(1040, three)).rho_lsb, 1.0 / 128);
    EXPECT_EQ(summary_of(item_of(1040, three)), "");
    EXPECT_EQ(ast_dataitem_001_030_decode(item_of(1030, three)).present, 0);
    // Unlike the positions, 020 and 170 also check the id. With a foreign one they give their
    // defaults, typ 1 and rdpc 1, neither of which comes from the octets.
    EXPECT_EQ(ast_dataitem_001_020_decode(item_of(1021, three)).typ, 1);
    EXPECT_EQ(ast_dataitem_001_170_decode(item_of(1020, three)).rdpc, 1);
    const Octets five = hex("01 01 01 01 01");
    // Every octet here has FX set and there is one more than in the four-octet row of the table.
    EXPECT_EQ(ast_dataitem_001_903_decode(item_of(1903, five)).present, 0);
    ast_dataitem_t absent = item_of(1141, hex("12 40"));
    // The octets are good, so only the cleared valid flag can be the reason for present being 0.
    absent.valid = 0;
    EXPECT_EQ(ast_dataitem_001_141_decode(absent).present, 0);
}

TEST(Cat001Items, LongTrackQualityIsClampedToTheValue)
{
    // Given directly, past what the size rule would ever give.
    Octets long_item(40, 0x03);
    // Clearing FX in the last octet ends the chain properly at 40 octets, so it is the length
    // alone that goes past the limit.
    long_item.back() = 0x02;
    const auto v = ast_dataitem_001_210_decode(item_of(1210, long_item));
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(v.count, AST_001_210_MAX_VALUES);
    // Value and text stop at the same limit, so no thirteenth row may appear.
    EXPECT_EQ(detail_of(item_of(1210, long_item)).find("Octet[13]"), std::string::npos);
}

// ---------------------------------------------------------------- encoders

TEST(Cat001Encode, OwnEncodersByTable)
{
    // All the encoders below write into this one buffer, and each result is turned into text
    // before the next call overwrites it.
    uint8_t b[16];
    auto hex_of = [&](const ast_dataitem_t& r) {
        // A refusal shows as valid not being 1, and data and length are read only after that
        // check.
        return r.valid == 1 ? kit::to_hex(r.data, r.length) : std::string("refused");
    };

    ast_dataitem_001_020_t d;
    // Run the init function before setting fields: the type and the scale factors have defaults
    // that are not all zero.
    ast_dataitem_001_020_init(&d);
    d.present = 1;
    d.typ = 0;
    // mi sits in the second octet, so setting it forces FX on in the first: 01 08. Once it is
    // cleared again, the item shrinks to one octet.
    d.mi = 1;
    EXPECT_EQ(hex_of(ast_dataitem_001_020_encode(b, sizeof b, &d)), "01 08");
    d.mi = 0;
    d.typ = 1;
    d.ssr_psr = 3;
    d.ant = 2;
    EXPECT_EQ(hex_of(ast_dataitem_001_020_encode(b, sizeof b, &d)), "b8");
    // The value takes just one octet, yet a one-octet buffer is refused, so callers must offer
    // more room than the shortest form needs.
    EXPECT_EQ(hex_of(ast_dataitem_001_020_encode(b, 1, &d)), "refused");

    // 200 does not fit in seven bits and is limited to 127, which shifted past the FX bit gives
    // fe.
    ast_dataitem_001_030_t w{1, 200};
    EXPECT_EQ(hex_of(ast_dataitem_001_030_encode(b, sizeof b, &w)), "fe");

    ast_dataitem_001_040_t p;
    ast_dataitem_001_040_init(&p);
    p.present = 1;
    p.rho = 2.0;
    p.theta = 90.0;
    EXPECT_EQ(hex_of(ast_dataitem_001_040_encode(b, sizeof b, &p)), "01 00 40 00");
    // A position is never limited to its range: NaN and a range too large for the 16-bit field
    // both refuse the item.
    p.rho = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(hex_of(ast_dataitem_001_040_encode(b, sizeof b, &p)), "refused");
    p.rho = 600.0; // beyond 512 NM
    EXPECT_EQ(hex_of(ast_dataitem_001_040_encode(b, sizeof b, &p)), "refused");

    ast_dataitem_001_120_t s;
    ast_dataitem_001_120_init(&s);
    s.present = 1;
    // The step is 14.0625 knots, as fe (-2) decodes to -28.125. Here -28.1 / 14.0625 is about
    // -1.998 and is cut toward zero to -1, so the rounded figure from the summary text does not
    // encode back to fe.
    s.speed = -28.1;
    EXPECT_EQ(hex_of(ast_dataitem_001_120_encode(b, sizeof b, &s)), "ff");
    // A speed beyond the range saturates at 127 steps, but NaN has no nearest value and is
    // refused.
    s.speed = 1e9;
    EXPECT_EQ(hex_of(ast_dataitem_001_120_encode(b, sizeof b, &s)), "7f");
    s.speed = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(hex_of(ast_dataitem_001_120_encode(b, sizeof b, &s)), "refused");

    // Each value is shifted left by one, and FX is set on all but the last: 1, 2, 3 become 03 05
    // 06. A count of 7 is refused, not shortened.
    ast_dataitem_001_130_t c{1, 3, {1, 2, 3}};
    EXPECT_EQ(hex_of(ast_dataitem_001_130_encode(b, sizeof b, &c)), "03 05 06");
    c.count = 7;
    EXPECT_EQ(hex_of(ast_dataitem_001_130_encode(b, sizeof b, &c)), "refused");

    // -300 is limited to -128, the lowest signed octet.
    ast_dataitem_001_131_t pw{1, -300};
    EXPECT_EQ(hex_of(ast_dataitem_001_131_encode(b, sizeof b, &pw)), "80");

    // The three flags are not next to each other: they land on 80, 20 and 04, which add up to a4.
    ast_dataitem_001_150_t x{1, 1, 1, 1};
    EXPECT_EQ(hex_of(ast_dataitem_001_150_encode(b, sizeof b, &x)), "a4");

    // The 2 is the chain number and is stored as one bit, 08. The last 1 goes into the second
    // octet, which makes the encoder set FX in the first.
    ast_dataitem_001_170_t t{1, 1, 1, 0, 0, 2, 1, 1};
    EXPECT_EQ(hex_of(ast_dataitem_001_170_encode(b, sizeof b, &t)), "cb 80");

    ast_dataitem_001_210_t q{};
    q.present = 1;
    q.count = 2;
    q.values[0] = 5;
    q.values[1] = 10;
    EXPECT_EQ(hex_of(ast_dataitem_001_210_encode(b, sizeof b, &q)), "0b 14");
    EXPECT_EQ(hex_of(ast_dataitem_001_210_encode(b, 1, &q)), "refused");
    // One past the twelve rows the detail text may show. The encoder refuses the list, whereas the
    // decoder cuts a long one.
    q.count = 13;
    EXPECT_EQ(hex_of(ast_dataitem_001_210_encode(b, sizeof b, &q)), "refused");
}

// The encoder takes the scaled x and y if either is not zero, and the raw pair only when both are
// zero. The choice is made for both axes together: here y must become 0000 and not the leftover
// 99.
TEST(Cat001Encode, CartesianPositionOnAnAxisUsesItsValues)
{
    uint8_t b[4];
    ast_dataitem_001_042_t c;
    ast_dataitem_001_042_init(&c);
    c.present = 1;
    c.x_raw = 99; // left over from an earlier decode
    c.y_raw = 99;
    c.x = 1.0;
    c.y = 0.0;
    const ast_dataitem_t r = ast_dataitem_001_042_encode(b, sizeof b, &c);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(kit::to_hex(r.data, r.length), "00 40 00 00");
    // Both at 0: the raw fields are what a conversion filled in.
    c.x = 0.0;
    c.x_raw = -1;
    c.y_raw = 1;
    EXPECT_EQ(kit::to_hex(ast_dataitem_001_042_encode(b, sizeof b, &c).data, 4), "ff ff 00 01");
    // 1000 * 64 = 64000 exceeds 32767, so the item is refused even though usable raw values are
    // still present.
    c.x = 1000.0; // beyond the 16-bit field
    EXPECT_EQ(ast_dataitem_001_042_encode(b, sizeof b, &c).valid, 0);
}

// Both parts feed one field in steps of 1/128 second: 36 * 128 + 500 * 128 / 1000 = 4672, or
// 0x1240. Dropping the milliseconds would give 12 00.
TEST(Cat001Encode, TruncatedTimeKeepsItsMilliseconds)
{
    uint8_t b[2];
    ast_dataitem_001_141_t t;
    ast_dataitem_001_141_init(&t);
    t.present = 1;
    t.second = 36;
    t.millisecond = 500;
    const ast_dataitem_t r = ast_dataitem_001_141_encode(b, sizeof b, &t);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(kit::to_hex(r.data, r.length), "12 40");
    const Octets back(r.data, r.data + r.length);
    const auto v = ast_dataitem_001_141_decode(item_of(1141, back));
    EXPECT_EQ(v.second, 36u);
    EXPECT_EQ(v.millisecond, 500u);
}

// Goes through the generic decode and encode calls, so it also checks that each id leads to
// matching functions. 12 41 is 4673 / 128 = 36.5078125 seconds, not a whole number of
// milliseconds, and must still come back unchanged.
TEST(Cat001Encode, DecodedValuesEncodeToTheSameOctets)
{
    const struct
    {
        uint32_t id;
        const char* octets;
    } cases[] = {{1020, "a0"},          {1020, "7f f8"}, {1030, "80"},       {1040, "12 34 56 78"},
                 {1042, "ff c0 80 01"}, {1120, "fe"},    {1130, "03 05 0a"}, {1131, "b5"},
                 {1141, "12 41"},       {1150, "a4"},    {1170, "c9 80"},    {1210, "0b 15 14"}};
    for (const auto& c : cases) {
        const Octets octets = hex(c.octets);
        uint8_t value[512];
        ASSERT_EQ(ast_dataitem_decode(value, sizeof value, item_of(c.id, octets)).present, 1)
            << c.id;
        // The entry only points at value, so the buffer has to live until the encode call is done.
        // The id must be the one used for decoding, as it selects how those bytes are read.
        const ast_dataitem_entry_t entry{1, static_cast<int32_t>(c.id), value};
        uint8_t out[32];
        const ast_dataitem_t r = ast_dataitem_encode(out, sizeof out, entry);
        ASSERT_EQ(r.valid, 1) << c.id;
        EXPECT_EQ(kit::to_hex(r.data, r.length), kit::to_hex(octets)) << c.id;
    }
}

// ---------------------------------------------------------------- records

// A track: 010, 020, 161, 040, 042, 200, 070, 090 (FRN 1-8), 141, 170 (FRN 9, 13).
const char* const kTrack = "ff c4 1402 a0 0123 1000 4000 ffc0 0040 0100 2000 0a3c 0190 1240 40";
// A plot: 010, 020, 040, 070, 090, 130, 141 (FRN 1-7).
const char* const kPlot = "fe 1402 20 1000 4000 0a3c 4190 0a 1240";

// The caller names the table because plots and tracks put different items at the same FRN: the
// third item is 161 in kTrack but 040 in kPlot. The 1 is the category.
ast_datarecord_t decode(const Octets& o, ast_uap_t uap)
{
    return ast_datarecord_decode(o.data(), o.size(), 1, uap);
}

TEST(Cat001Records, GettersOfATrackAndAPlot)
{
    const Octets track = hex(kTrack);
    const ast_datarecord_t t = decode(track, AST_UAP_STANDARD);
    ASSERT_EQ(t.valid, 1);
    EXPECT_EQ(ast_datarecord_get_sacsic(t).sac, 0x14);
    EXPECT_EQ(ast_datarecord_get_msgtype(t).type, AST_MSGTYPE_TRACK);
    EXPECT_EQ(ast_datarecord_get_tracknum(t).tracknum, 0x123);
    const ast_squawk_t sq = ast_datarecord_get_squawk(t);
    EXPECT_EQ(sq.valid, 1);
    EXPECT_EQ(sq.code, 0xa3c);
    const ast_double_value_t fl = ast_datarecord_get_flightlevel(t);
    EXPECT_EQ(fl.valid, 1);
    // 0x0190 is 400 steps of 25 feet, so the level comes back in feet.
    EXPECT_EQ(fl.value, 10000.0);
    const ast_polarcoord_t p = ast_datarecord_get_polarcoord(t);
    EXPECT_EQ(p.rho, 32.0);
    EXPECT_EQ(p.theta, 90.0);
    // The track carries only the truncated time of 141, which must not be passed off as a full
    // time of day.
    EXPECT_EQ(ast_datarecord_get_timeofday(t).valid, 0);

    const Octets plot = hex(kPlot);
    const ast_datarecord_t r = decode(plot, AST_UAP_CAT001_PLOT);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(ast_datarecord_get_msgtype(r).type, AST_MSGTYPE_PLOT);
    // Without 161 the track number is -1, not 0.
    EXPECT_EQ(ast_datarecord_get_tracknum(r).tracknum, -1);
    // A garbled Mode C (two replies overlapping) is no level.
    EXPECT_EQ(ast_datarecord_get_flightlevel(r).valid, 0);
    // The structure keeps the garbled item, so assembly gives the record back whole.
    const ast_cat001_t c = ast_datarecord_001_disassemble(r);
    // 4190 has the garbled bit 0x4000 set over the same 0190 as in the track. The getter hides
    // such a level, but the structure must keep it.
    EXPECT_EQ(c.i001_090.present, 1);
    EXPECT_EQ(c.i001_090.garbled, 1);
    EXPECT_EQ(c.i001_070.present, 1);
    uint8_t out[64] = {};
    const ast_datarecord_t back =
        ast_datarecord_001_assemble(out, sizeof out, &c, &AST_UAP_CAT001_PLOT);
    ASSERT_EQ(back.valid, 1);
    EXPECT_EQ(kit::to_hex(back.data, back.length), kit::to_hex(plot));

    // A plot whose TYP bit says track, without I001/161: still a plot.
    const Octets odd = hex("c0 1402 a0");
    EXPECT_EQ(ast_datarecord_get_msgtype(decode(odd, AST_UAP_CAT001_PLOT)).type, AST_MSGTYPE_PLOT);
}

// The record has to survive the trip through the structure octet for octet, including items such
// as 200 of which only the presence is checked here.
TEST(Cat001Records, DisassemblyAndAssemblyRoundTrip)
{
    const Octets track = hex(kTrack);
    const ast_datarecord_t t = decode(track, AST_UAP_STANDARD);
    ASSERT_EQ(t.valid, 1);
    const ast_cat001_t c = ast_datarecord_001_disassemble(t);
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.i001_020.typ, 1);
    EXPECT_EQ(c.i001_042.x, -1.0);
    EXPECT_EQ(c.i001_141.second, 36u);
    EXPECT_EQ(c.i001_170.rad, 1);
    EXPECT_EQ(c.i001_200.present, 1);
    uint8_t buffer[128];
    const ast_datarecord_t out =
        ast_datarecord_001_assemble(buffer, sizeof buffer, &c, &AST_UAP_STANDARD);
    ASSERT_EQ(out.valid, 1);
    EXPECT_EQ(kit::to_hex(out.data, out.length), kit::to_hex(track));

    // Plot layout: FSPEC E0 and the three items.
    ast_cat001_t p{};
    p.i001_010 = {1, 1, 2};
    ast_dataitem_001_020_init(&p.i001_020);
    p.i001_020.present = 1;
    p.i001_020.typ = 0;
    ast_dataitem_001_040_init(&p.i001_040);
    p.i001_040.present = 1;
    // Only the raw fields are set, with rho and theta left as init gave them, so the encoder falls
    // back to the raw pair and writes 01 00 40 00.
    p.i001_040.rho_raw = 0x100;
    p.i001_040.theta_raw = 0x4000;
    const ast_datarecord_t plot =
        ast_datarecord_001_assemble(buffer, sizeof buffer, &p, &AST_UAP_CAT001_PLOT);
    ASSERT_EQ(plot.valid, 1);
    // FSPEC e0 is 1110 0000: the first three FRNs are present and no second FSPEC octet follows.
    EXPECT_EQ(kit::to_hex(plot.data, plot.length), "e0 01 02 00 01 00 40 00");
    EXPECT_EQ(ast_datarecord_001_assemble(buffer, sizeof buffer, nullptr, &AST_UAP_STANDARD).valid,
              0);
    // I001/150 lies beyond the standard table's last FRN: not written there.
    ast_cat001_t x{};
    x.i001_010 = {1, 1, 2};
    x.i001_150 = {1, 1, 0, 0};
    const ast_datarecord_t standard =
        ast_datarecord_001_assemble(buffer, sizeof buffer, &x, &AST_UAP_STANDARD);
    // Only 010 is written, so the FSPEC is 80. An item the table has no place for is left out and
    // the others are still assembled.
    EXPECT_EQ(kit::to_hex(standard.data, standard.length), "80 01 02");
}

class Cat001Log : public kit::LogTest
{
};

TEST_F(Cat001Log, SiteProfileRecordsDisassembleQuietly)
{
    // ASR10SS: 010, 020, 040, then 901 at FRN 10.
    const Octets o = hex("d1 20 1402 20 1000 4000 c0");
    const ast_datarecord_t r = decode(o, AST_UAP_ASR10SS);
    ASSERT_EQ(r.valid, 1);
    // FSPEC d1 20 marks FRN 1, 2 and 4, sets FX and then marks FRN 10. Items are stored without
    // gaps, so FRN 10 is found at index 3.
    ASSERT_EQ(r.items[3].id, 1901u);
    EXPECT_EQ(summary_of(r.items[3]), "TSM PE");
    // The structure is still valid with its other items filled in when one item cannot be stored.
    // The log message calls that item I001/130, although its id is 1901.
    const ast_cat001_t c = ast_datarecord_001_disassemble(r);
    EXPECT_EQ(c.valid, 1);
    EXPECT_EQ(c.i001_040.rho, 32.0);
    // Every record of such a feed carries one: DEBUG, never a warning per record.
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to disassemble dataitem : I001/130.")) << log.dump();
    EXPECT_FALSE(log.has(AST_LOG_WARNING, "Failed to disassemble"));

    ast_datarecord_t other = r;
    // Only the category differs from the good record, so it alone must cause the refusal.
    other.category = 48;
    EXPECT_EQ(ast_datarecord_001_disassemble(other).valid, 0);
}

// The table has to be chosen anew for each record, from its own type bit: 20 is a plot and a0 a
// track. Keeping the previous record's table would misread the item lengths and lose the start of
// the next record.
TEST(Cat001Records, MixedBlockFollowsEachRecordsType)
{
    const Octets block = kit::block(1, {kPlot, kTrack, kPlot});
    const ast_datablock_t b = ast_datablock_smart_decode(block.data(), block.size());
    ASSERT_EQ(b.valid, 1);
    ASSERT_EQ(b.record_count, 3u);
    EXPECT_EQ(ast_datarecord_get_msgtype(b.records[0]).type, AST_MSGTYPE_PLOT);
    EXPECT_EQ(ast_datarecord_get_msgtype(b.records[1]).type, AST_MSGTYPE_TRACK);
    // This plot comes after a track, so reading 0a as 5 from item 130 shows that the choice went
    // back to the plot table.
    EXPECT_EQ(ast_datarecord_001_disassemble(b.records[2]).i001_130.values[0], 5);
}

} // namespace
