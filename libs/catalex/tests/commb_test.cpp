// Comm-B registers: worked examples of public Mode S decoding guides, real ADS-B
// messages, hand-built registers from the public register layouts, and the Mode-C
// altitude code.
#include "catalex.h"
#include "core/commb.h"
#include "kit/hex.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

// The ME field of a 112-bit extended squitter (octets 5 to 11) as a register record.
struct Register
{
    // The record below points into this buffer, so bds can be read only while this Register lives.
    // A copy would carry the old pointer along with its own octets, which is why the tables and
    // helpers build each Register in place.
    Octets octets;
    ast_bds_t bds;
    Register(const Octets& mb, uint32_t code) : octets(mb), bds{}
    {
        // Decoding happens in the body, after octets holds its own copy, so that the stored
        // pointer refers to the member and not to the caller's argument.
        bds = ast_bds_decode(octets.data(), octets.size(), code);
    }
};

// Turns the hex text of a whole squitter into the register it carries. The frame itself does not
// select the register; the caller names it through code, and the decoders then check the type code
// in the first octet.
Register squitter(const char* frame, uint32_t code)
{
    const Octets all = hex(frame);
    // Octets 5 to 11 are indexes 4 to 10, and the end iterator is one past the last. From 8D40621D
    // 58C382D690C8AC 2863A7 the middle group is kept, so the frame must have at least 11 octets.
    return Register(Octets(all.begin() + 4, all.begin() + 11), code);
}

// MB bits by their register-table numbers (1 = top bit of the first octet).
class Mb
{
public:
    // Writes value into count bits starting at first, highest bit first, and returns the builder
    // so that calls can be chained. Bits are only ORed in: setting a field twice merges both
    // values. The field must lie within bits 1 to 56, and value bits above count are dropped.
    Mb& set(int first, int count, uint32_t value)
    {
        for (int i = 0; i < count; ++i) {
            const int bit = first + i - 1;
            if ((value >> (count - 1 - i)) & 1) {
                // For example set(14, 10, 512) has only its top bit set, so it reaches i = 0 and
                // bit = 13: octet 1, mask 0x80 >> 5 = 0x04.
                octets_[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
            }
        }
        return *this;
    }
    // The Register copies the octets, so it stays usable after the temporary builder is gone at
    // the end of the statement.
    Register as(uint32_t code) const { return Register(octets_, code); }

private:
    // Starts as seven zero octets, so a field that a test does not set reads as 0 and its status
    // bit as not valid.
    Octets octets_ = Octets(7, 0);
};

// Runs one of the HTML writers and returns its text up to the terminator.
std::string detail(void (*writer)(char*, size_t, ast_bds_t), const ast_bds_t& bds)
{
    char text[4096];
    // The filler makes an empty result meaningful: it can come about only if the writer stored a
    // terminator at the very start, not because the buffer happened to be zero.
    std::memset(text, 'x', sizeof text);
    writer(text, sizeof text, bds);
    return text;
}

// ---- the register record ----

TEST(CommB, RecordNeedsSevenOctets)
{
    const Octets six = hex("80 00 00 00 00 00");
    // A short buffer is reported through valid = 0, while length still reads 7 and data still
    // points at the input. Code using a record must therefore look at valid before it reads seven
    // octets; length does not tell.
    const ast_bds_t bds = ast_bds_decode(six.data(), six.size(), 0x40);
    EXPECT_EQ(bds.length, 7u);
    EXPECT_EQ(bds.valid, 0);
    EXPECT_EQ(bds.data, six.data());
    EXPECT_EQ(ast_bds_40_decode(bds).present, 0);
    EXPECT_EQ(ast_bds_05_decode(bds).present, 0);
    EXPECT_EQ(detail(ast_bds_40_get_detail_html, bds), "");
    // The code must be the register's own.
    const Register bds40 = Mb().set(1, 1, 1).as(0x40);
    // Bit 1 is a status bit in both BDS 4,0 and BDS 6,0, so the octets alone would suit either
    // decoder. The different result on the next line comes from the code kept in the record.
    EXPECT_EQ(ast_bds_40_decode(bds40.bds).present, 1);
    EXPECT_EQ(ast_bds_60_decode(bds40.bds).present, 0);
}

TEST(CommB, NamesAndCodes)
{
    EXPECT_STREQ(ast_bds_get_name(0x40), "Selected Vertical Intention");
    EXPECT_STREQ(ast_bds_get_name(0xE1), "Reserved for Mode S BITE");
    EXPECT_STREQ(ast_bds_get_name(0x11), "UNKNOWN NAME");
    char text[16];
    // Each half of the code octet is printed as one hex digit, so 0x6A gives 6 and A rather than a
    // decimal number.
    EXPECT_STREQ(ast_bds_type_to_str_simple(text, sizeof text, 0x6A), "6,A");
    EXPECT_STREQ(ast_bds_type_to_str(text, sizeof text, 0x05), "BDS 0,5");
    // A size of 6 leaves room for five characters and the terminator, so "BDS 0,5" is cut to "BDS
    // 0". A size of zero or a null buffer leaves no room even for the terminator, and the result
    // is then a null pointer.
    EXPECT_STREQ(ast_bds_type_to_str(text, 6, 0x05), "BDS 0");
    EXPECT_EQ(ast_bds_type_to_str(text, 0, 0x05), nullptr);
    EXPECT_EQ(ast_bds_type_to_str_simple(nullptr, 8, 0x05), nullptr);
}

// Fixture for the tests that look at what the library logs; its log member holds the messages for
// counting and clearing.
class CommBLog : public kit::LogTest
{
};

TEST_F(CommBLog, DispatcherLogsRegistersWithoutDetail)
{
    const Register gicb = Mb().as(0x17);
    // A register without a writer gives an empty string and one warning. A caller can avoid the
    // warning by asking for the writer first, which is null for such a code.
    EXPECT_EQ(detail(ast_bds_get_detail_html, gicb.bds), "");
    EXPECT_EQ(log.count(AST_LOG_WARNING, "Unsupported BDS 1,7"), 1u);
    EXPECT_EQ(ast_bds_get_detail_html_function(0x17), nullptr);

    // The warning from the first half has to go, or the check below that a supported register logs
    // nothing would fail.
    log.clear();
    const Register bds60 = Mb().set(1, 1, 1).as(0x60);
    EXPECT_NE(detail(ast_bds_get_detail_html, bds60.bds).find("Magnetic Heading"),
              std::string::npos);
    EXPECT_TRUE(log.all().empty());

    // The array is full of non-zero characters before the call, so the empty string afterwards
    // shows that the dummy writer put a terminator in front.
    char text[4] = "abc";
    ast_bds_get_detail_html_dummy(text, sizeof text);
    EXPECT_STREQ(text, "");
}

// ---- the Mode-C (Gillham) altitude code ----

// Pulses written D1 D2 D4 A1 A2 A4 B1 B2 B4 C1 C2 C4, as encoder reference tables list them.
uint32_t pulses_from_table(const char* table)
{
    // Maps a position in the table text to a bit of the pulse word: A takes bits 9 to 11, B 6 to
    // 8, C 3 to 5 and D 0 to 2, with pulse 1 lowest in each group. Read in octal, the word is the
    // four digits ABCD; C4 alone becomes bit 5, octal 0040.
    static constexpr int kBit[12] = {0, 1, 2, 9, 10, 11, 6, 7, 8, 3, 4, 5};
    uint32_t pulses = 0;
    // The text must have twelve characters. Any character other than '1' counts as an absent
    // pulse.
    for (int i = 0; i < 12; ++i) {
        if (table[i] == '1') {
            pulses |= 1u << kBit[i];
        }
    }
    return pulses;
}

// The pulses D2 D4 A1 A2 A4 B1 B2 B4 form a Gray code of 500 ft steps, and C1 C2 C4 one of 100 ft
// steps, counted from -1300 ft. For A4 B1 C2 the first gives 8 and the second 3: 4000 + 300 - 1300
// = 3000 ft.
TEST(CommB, GillhamAltitudeFromReferenceTable)
{
    struct Row
    {
        const char* pulses;
        int feet;
    };
    // Rows of a public altitude-encoder reference table.
    const Row rows[] = {
        {"000000000001", -1200}, {"000000000010", -1000}, {"000000011011", -100},
        {"000000011010", 0},     {"000000010001", 700},   {"000000110010", 1000},
        {"000000101001", 1800},  {"000001100010", 3000},  {"000001001010", 6000},
    };
    // The rows cover both directions of the C count, which runs backwards in odd 500 ft steps. In
    // the 700 ft row B2 alone gives step 3 and C4 gives 1, reversed to 6 - 1 = 5: 1500 + 500 -
    // 1300 = 700.
    for (const Row& row : rows) {
        int32_t feet = 0;
        EXPECT_TRUE(catalex::gillham_altitude(pulses_from_table(row.pulses), &feet)) << row.pulses;
        EXPECT_EQ(feet, row.feet) << row.pulses;
    }
    // No encoder sends these: no pulses at all, and the three unused C patterns.
    for (const char* never : {"000000000000", "000000011000", "000000011101", "000000011111"}) {
        // This start value is no multiple of 100 ft, so no altitude code can produce it. Finding
        // it unchanged proves that a rejected code leaves the caller's variable alone.
        int32_t feet = 12345;
        // The last three patterns share the pulses B2 B4, valid in the 0 ft row above, and differ
        // in C only: 000, 101 and 111. The refusal therefore comes from the C group.
        EXPECT_FALSE(catalex::gillham_altitude(pulses_from_table(never), &feet)) << never;
        EXPECT_EQ(feet, 12345);
    }
}

// ---- BDS 0,5 airborne position ----

struct PositionCase
{
    const char* name;
    // Initialised directly from the returned value, so no copy is made and the record inside keeps
    // pointing at this element's octets.
    Register reg;
    uint8_t present;
    uint32_t type_code;
    // Kept apart from the altitude because 0 ft is a real height; a position can be present while
    // its altitude is not available.
    uint8_t altitude_valid;
    int32_t altitude;
    uint8_t gnss;
    uint8_t odd;
    uint32_t latitude;
    uint32_t longitude;
};

TEST(CommB, AirbornePosition)
{
    // In the guide row the twelve altitude bits are C38 hex. The eighth of them is the Q bit;
    // taking it out leaves 1560, and 1560 x 25 - 1000 = 38000 ft. In the lowest_25ft row only Q is
    // set, so the count is 0 and the altitude -1000 ft.
    const PositionCase cases[] = {
        // Worked example of the public guide "The 1090MHz Riddle": 38000 ft, even frame.
        {"guide", squitter("8D40621D58C382D690C8AC2863A7", 0x05), 1, 11, 1, 38000, 0, 0, 93000,
         51372},
        // Real message of 406B90 (Q = 1: 1479 x 25 - 1000 ft), odd frame.
        {"real", squitter("8D406B9058B975870B738754F480", 0x05), 1, 11, 1, 35975, 0, 1, 50053,
         95111},
        // Q = 0: the Mode-C pulses A4 B1 C2 mean 3000 ft.
        {"gillham", Register(hex("58 26 00 00 00 00 00"), 0x05), 1, 11, 1, 3000, 0, 0, 0, 0},
        {"gillham_never_sent", Register(hex("58 04 00 00 00 00 00"), 0x05), 1, 11, 0, 0, 0, 0, 0,
         0},
        {"no_altitude", Register(hex("58 00 00 00 00 00 00"), 0x05), 1, 11, 0, 0, 0, 0, 0, 0},
        {"lowest_25ft", Register(hex("58 01 00 00 00 00 00"), 0x05), 1, 11, 1, -1000, 0, 0, 0, 0},
        // GNSS height: 1000 m in plain binary, not the 25 ft rule.
        {"gnss_height", Register(hex("A0 3E 80 00 00 00 00"), 0x05), 1, 20, 1, 3281, 1, 0, 0, 0},
        {"velocity_type_code", Register(hex("98 C3 82 D6 90 C8 AC"), 0x05), 0, 0, 0, 0, 0, 0, 0, 0},
        {"no_position", Register(hex("00 C3 82 D6 90 C8 AC"), 0x05), 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Rows with present = 0 expect zero in the other fields too: a type code that carries no
    // airborne position must not leave half-decoded values behind, even though the same octets
    // would yield a plausible altitude.
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ast_bds_05_t value = ast_bds_05_decode(c.reg.bds);
        EXPECT_EQ(value.present, c.present);
        EXPECT_EQ(value.type_code, c.type_code);
        EXPECT_EQ(value.altitude_valid, c.altitude_valid);
        EXPECT_EQ(value.altitude, c.altitude);
        EXPECT_EQ(value.gnss_height, c.gnss);
        EXPECT_EQ(value.cpr_format, c.odd);
        EXPECT_EQ(value.cpr_latitude, c.latitude);
        EXPECT_EQ(value.cpr_longitude, c.longitude);
    }
    const std::string html =
        detail(ast_bds_05_get_detail_html, squitter("8D40621D58C382D690C8AC2863A7", 0x05).bds);
    EXPECT_NE(html.find("<td>Altitude Source</td><td>BARO</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Altitude</td><td>38000</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>CPR Format</td><td>EVEN</td>"), std::string::npos);
    // A missing altitude has to be shown as dashes, since a printed 0 could not be told from an
    // aircraft at 0 ft.
    const std::string none =
        detail(ast_bds_05_get_detail_html, Register(hex("58 00 00 00 00 00 00"), 0x05).bds);
    EXPECT_NE(none.find("<td>Altitude</td><td>--</td>"), std::string::npos);
}

// ---- BDS 0,8 identification ----

TEST(CommB, Identification)
{
    struct Case
    {
        const char* frame;
        uint32_t type_code;
        const char* callsign;
    };
    // Characters are six bits each, with A as 1 and digits at their ASCII codes. The octets 2C C3
    // 71 split into 11, 12, 13 and 49, which are K, L, M and 1. The trailing blank belongs to the
    // eight characters and is not trimmed.
    const Case cases[] = {
        {"8D4840D6202CC371C32CE0576098", 4, "KLM1023 "}, // worked example of the guide
        {"8D406B902015A678D4D220AA4BDA", 4, "EZY85MH "}, // real message
    };
    for (const Case& c : cases) {
        const ast_bds_08_t value = ast_bds_08_decode(squitter(c.frame, 0x08).bds);
        // An assertion rather than an expectation, because the fields below mean nothing when the
        // register was refused.
        ASSERT_EQ(value.present, 1);
        EXPECT_EQ(value.type_code, c.type_code);
        EXPECT_EQ(value.emitter_category, 0u);
        EXPECT_STREQ(value.callsign, c.callsign);
    }
    // The set letter is derived from the type code, here 4 for set A, and not from the category
    // field, which is 0 in this message.
    const std::string html =
        detail(ast_bds_08_get_detail_html, squitter("8D4840D6202CC371C32CE0576098", 0x08).bds);
    EXPECT_NE(html.find("<td>Emitter Category Set</td><td>A</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>CHAR_1</td><td>K</td>"), std::string::npos);
}

// ---- BDS 0,9 airborne velocity ----

struct VelocityCase
{
    const char* name;
    Register reg;
    uint8_t present;
    uint32_t subtype;
    uint8_t speed_valid;
    uint8_t west;
    // Velocities are magnitudes; the direction is in the west and south flags. A flight to the
    // west at 8 kt is therefore 8 with west = 1, not -8.
    int32_t east_west;
    uint8_t south;
    int32_t north_south;
    uint8_t rate_valid;
    uint8_t down;
    // Also a magnitude: 832 ft/min with down = 1 is a descent.
    int32_t rate;
    uint8_t difference_valid;
    int32_t difference;
};

TEST(CommB, AirborneVelocity)
{
    // The raw fields are one higher than the value, as 0 is kept for "no information". In the
    // guide row they are 9, 160, 14 and 23, which gives 8 kt, 159 kt, 13 x 64 = 832 ft/min and 22
    // x 25 = 550 ft.
    const VelocityCase cases[] = {
        // Worked example of the guide: 8 kt west, 159 kt south, 832 ft/min down.
        {"guide", squitter("8D485020994409940838175B284F", 0x09), 1, 1, 1, 1, 8, 1, 159, 1, 1, 832,
         1, 550},
        // Real message: 477 kt west, 127 kt north, level (rate field 1 = 0 ft/min).
        {"real", squitter("8D406B909945DE10000405999BE4", 0x09), 1, 1, 1, 1, 477, 0, 127, 1, 0, 0,
         1, 100},
        // Supersonic subtype: the same fields count 4 kt.
        {"supersonic", Register(hex("9A 44 09 94 08 38 17"), 0x09), 1, 2, 1, 1, 32, 1, 636, 1, 1,
         832, 1, 550},
        // No east-west information: no ground velocity at all.
        {"no_east_west", Register(hex("99 44 00 14 08 38 17"), 0x09), 1, 1, 0, 1, 0, 0, 0, 1, 1,
         832, 1, 550},
        {"no_rate_no_difference", Register(hex("99 44 09 94 08 00 00"), 0x09), 1, 1, 1, 1, 8, 1,
         159, 0, 1, 0, 0, 0},
        {"subtype_5", Register(hex("9D 44 09 94 08 38 17"), 0x09), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0},
        {"not_type_19", Register(hex("A1 44 09 94 08 38 17"), 0x09), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0, 0},
    };
    for (const VelocityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ast_bds_09_t value = ast_bds_09_decode(c.reg.bds);
        EXPECT_EQ(value.present, c.present);
        EXPECT_EQ(value.subtype, c.subtype);
        // One flag covers both components. In the no_east_west row the north-south field still
        // holds 160, yet both velocities are expected as 0, because one component alone gives no
        // ground velocity.
        EXPECT_EQ(value.ground_speed_valid, c.speed_valid);
        EXPECT_EQ(value.east_west_velocity, c.east_west);
        EXPECT_EQ(value.north_south_velocity, c.north_south);
        EXPECT_EQ(value.vertical_rate_valid, c.rate_valid);
        EXPECT_EQ(value.vertical_rate, c.rate);
        EXPECT_EQ(value.height_difference_valid, c.difference_valid);
        EXPECT_EQ(value.height_difference, c.difference);
        // The direction flags are compared only with a valid ground speed; for the other rows the
        // table's values for them are not checked.
        if (c.present && c.speed_valid) {
            EXPECT_EQ(value.east_west_direction, c.west);
            EXPECT_EQ(value.north_south_direction, c.south);
        }
        // The sign bit is expected even when the rate is not available: the no_rate_no_difference
        // row has down = 1 with rate_valid = 0. Code that uses the sign has to test the valid flag
        // itself.
        if (c.present) {
            EXPECT_EQ(value.vertical_rate_sign, c.down);
        }
    }
    const std::string html =
        detail(ast_bds_09_get_detail_html, squitter("8D485020994409940838175B284F", 0x09).bds);
    EXPECT_NE(html.find("<td>Ground Speed Direction E-W</td><td>W</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Vertical Rate Source</td><td>GEOMETRIC</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Vertical Rate</td><td>832</td>"), std::string::npos);
}

// ---- real messages: every register of the right type decodes to plausible values ----

TEST(CommB, RealAdsbMessages)
{
    // An empty path means that the recording is not installed, and the test is then skipped
    // instead of failing.
    const std::string path = kit::data_file("modes/adsb_messages.csv");
    if (path.empty()) {
        GTEST_SKIP() << "shared recordings not found (modes/adsb_messages.csv); skipping";
    }
    std::ifstream in(path);
    std::string line;
    int identifications = 0, positions = 0, velocities = 0;
    while (std::getline(in, line)) {
        // time stamp, "28 hex digits", "address", type code
        const size_t quote = line.find('"');
        ASSERT_NE(quote, std::string::npos) << line;
        // Takes the 28 digits after the first quote, a full frame of 14 octets, which is what
        // squitter needs.
        const std::string frame = line.substr(quote + 1, 28);
        // The type code is whatever follows the last comma. It comes from the recording and not
        // from our decoder, so a wrong type code check in the library shows up as present = 0
        // below.
        const int type_code = std::stoi(line.substr(line.rfind(',') + 1));
        // Type codes outside the three ranges, such as surface positions, match no branch and are
        // not counted.
        if (type_code >= 1 && type_code <= 4) {
            const ast_bds_08_t value = ast_bds_08_decode(squitter(frame.c_str(), 0x08).bds);
            ASSERT_EQ(value.present, 1) << frame;
            // A count of 8 needs eight permitted characters in a row; a shorter string or any
            // other character stops it earlier.
            EXPECT_EQ(std::strspn(value.callsign, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "), 8u)
                << frame;
            ++identifications;
        } else if (type_code >= 9 && type_code <= 18) {
            const ast_bds_05_t value = ast_bds_05_decode(squitter(frame.c_str(), 0x05).bds);
            ASSERT_EQ(value.present, 1) << frame;
            EXPECT_EQ(value.altitude_valid, 1) << frame;
            EXPECT_GE(value.altitude, -1000) << frame;
            EXPECT_LE(value.altitude, 50000) << frame;
            ++positions;
        } else if (type_code == 19) {
            const ast_bds_09_t value = ast_bds_09_decode(squitter(frame.c_str(), 0x09).bds);
            ASSERT_EQ(value.present, 1) << frame;
            if (value.ground_speed_valid) {
                // Combines the two components into the ground speed, so the limit holds for the
                // real speed in any direction. A shifted bit in either field would soon exceed it.
                EXPECT_LT(std::hypot(value.east_west_velocity, value.north_south_velocity), 700.0)
                    << frame;
            }
            ++velocities;
        }
    }
    // Exact totals make sure that the loop really saw the messages; an empty or cut file would
    // otherwise pass without checking anything.
    EXPECT_EQ(identifications, 98);
    EXPECT_EQ(positions, 937);
    EXPECT_EQ(velocities, 965);
}

// ---- Comm-B registers read by ground interrogation, built from the register layouts ----

TEST(CommB, DataLinkCapabilityAndIdentification)
{
    // The set fields lie close to fields left at 0. Bit 24 stays clear between the version field
    // and bit 25, and bit 34 follows the set bit 33, so a decoder that is off by one bit reports a
    // wrong flag.
    const Register bds10 = Mb().set(1, 8, 0x10)
                               .set(16, 1, 1)
                               .set(17, 7, 3)
                               .set(25, 1, 1)
                               .set(26, 3, 2)
                               .set(29, 4, 9)
                               .set(33, 1, 1)
                               .set(36, 1, 1)
                               .as(0x10);
    const ast_bds_10_t caps = ast_bds_10_decode(bds10.bds);
    ASSERT_EQ(caps.present, 1);
    EXPECT_EQ(caps.continuation, 0);
    EXPECT_EQ(caps.acas_interface, 1);
    EXPECT_EQ(caps.subnetwork_version, 3u);
    EXPECT_EQ(caps.enhanced_protocol, 0);
    EXPECT_EQ(caps.specific_services, 1);
    EXPECT_EQ(caps.uplink_elm_throughput, 2u);
    EXPECT_EQ(caps.downlink_elm_throughput, 9u);
    EXPECT_EQ(caps.aircraft_identification, 1);
    EXPECT_EQ(caps.squitter_capability, 0);
    EXPECT_EQ(caps.common_usage_gicb, 1);
    // The table shows words for the coded fields: version 3 becomes an edition of the standard,
    // and throughput code 9, which has no meaning assigned, is still listed instead of being left
    // out.
    const std::string html = detail(ast_bds_10_get_detail_html, bds10.bds);
    EXPECT_NE(html.find("<td>ICAO(ANNEX10 2002)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Downlink ELM Throughput Capability</td><td>UNASSIGNED</td>"),
              std::string::npos);

    // BDS 2,0 repeats its code in the first octet; the characters follow.
    const Register bds20(hex("20 2C C3 71 C3 2C E0"), 0x20);
    const ast_bds_20_t id = ast_bds_20_decode(bds20.bds);
    ASSERT_EQ(id.present, 1);
    EXPECT_STREQ(id.aircraft_id, "KLM1023 ");
    // The record's code says 0x20 here, but the first octet says 0x21. Both have to agree before
    // the characters are taken.
    EXPECT_EQ(ast_bds_20_decode(Register(hex("21 2C C3 71 C3 2C E0"), 0x20).bds).present, 0);
}

TEST(CommB, ResolutionAdvisory)
{
    // Bit 10 is not the first bit of its group, yet ara_active must be 1: the flag tells whether
    // any advisory bit is set. The register below does the same for the other group with bit 24.
    const Register mode_s = Mb().set(1, 8, 0x30)
                                .set(10, 1, 1)
                                .set(27, 1, 1)
                                .set(29, 2, 1)
                                .set(31, 24, 0x4840D6)
                                .as(0x30);
    const ast_bds_30_t ra = ast_bds_30_decode(mode_s.bds);
    ASSERT_EQ(ra.present, 1);
    EXPECT_EQ(ra.ara_active, 1);
    EXPECT_EQ(ra.rac_active, 0);
    EXPECT_EQ(ra.ra_terminated, 1);
    EXPECT_EQ(ra.multiple_threat, 0);
    EXPECT_EQ(ra.threat_type, 1u);
    // The address is stored highest octet first: 48, 40, D6.
    EXPECT_EQ(ra.threat_address[0], 0x48);
    EXPECT_EQ(ra.threat_address[2], 0xD6);
    EXPECT_NE(detail(ast_bds_30_get_detail_html, mode_s.bds)
                  .find("<td>Threat Mode-S Address</td><td>4840D6</td>"),
              std::string::npos);

    // The first octet is left at 0 here, and the fields are still expected to decode, so this
    // decoder relies on the record's code alone.
    const Register other =
        Mb().set(24, 1, 1).set(28, 1, 1).set(29, 2, 2).set(31, 24, 0xFFFFFF).as(0x30);
    const ast_bds_30_t ra2 = ast_bds_30_decode(other.bds);
    EXPECT_EQ(ra2.ara_active, 0);
    EXPECT_EQ(ra2.rac_active, 1);
    EXPECT_EQ(ra2.multiple_threat, 1);
    EXPECT_EQ(ra2.threat_type, 2u);
    // The 24 bits after the threat type are an address only for type 1. With type 2 they hold
    // something else, so the address stays zero although all of them are set, and the table has no
    // address row.
    EXPECT_EQ(ra2.threat_address[0], 0);
    const std::string html = detail(ast_bds_30_get_detail_html, other.bds);
    EXPECT_NE(html.find("<td>NON MODE-S</td>"), std::string::npos);
    EXPECT_EQ(html.find("Threat Mode-S Address"), std::string::npos);
}

TEST(CommB, SelectedVerticalIntention)
{
    struct Case
    {
        const char* name;
        Register reg;
        uint8_t mcp_status;
        int32_t mcp;
        uint8_t fms_status;
        int32_t fms;
        uint8_t pressure_status;
        double pressure;
        uint8_t mode_status, vnav, hold, approach;
        uint8_t source_status;
        uint32_t source;
    };
    // Altitudes count 16 ft: 4095 gives 65520, 2188 gives 35008 and 750 gives 12000. Pressure
    // counts 0.1 mb from 800, so 2132 is 800 + 213.2 = 1013.2. The status_only row shows that a
    // set status bit with a zero field is a valid 0 ft.
    const Case cases[] = {
        {"status_only", Register(hex("80 00 00 00 00 00 00"), 0x40), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0, 0},
        {"highest_mcp", Register(hex("FF F8 00 00 00 00 00"), 0x40), 1, 65520, 0, 0, 0, 0, 0, 0, 0,
         0, 0, 0},
        // 35008 ft on the MCP, 12000 ft in the FMS, 1013.2 mb, VNAV and approach, FMS source.
        {"cruise",
         Mb().set(1, 1, 1)
             .set(2, 12, 2188)
             .set(14, 1, 1)
             .set(15, 12, 750)
             .set(27, 1, 1)
             .set(28, 12, 2132)
             .set(48, 1, 1)
             .set(49, 1, 1)
             .set(51, 1, 1)
             .set(54, 1, 1)
             .set(55, 2, 3)
             .as(0x40),
         1, 35008, 1, 12000, 1, 1013.2, 1, 1, 0, 1, 1, 3},
        // Data without their status bits is not taken.
        {"no_status",
         Mb().set(2, 12, 2188)
             .set(15, 12, 750)
             .set(28, 12, 2132)
             .set(49, 3, 7)
             .set(55, 2, 3)
             .as(0x40),
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ast_bds_40_t v = ast_bds_40_decode(c.reg.bds);
        // The register is present even in the no_status row: present speaks for the whole
        // register, the status fields for each value.
        ASSERT_EQ(v.present, 1);
        EXPECT_EQ(v.mcp_altitude_status, c.mcp_status);
        EXPECT_EQ(v.mcp_altitude, c.mcp);
        EXPECT_EQ(v.fms_altitude_status, c.fms_status);
        EXPECT_EQ(v.fms_altitude, c.fms);
        EXPECT_EQ(v.pressure_status, c.pressure_status);
        // Without its status bit the pressure is expected as 0 and not as the 800 mb offset. The
        // tolerance is needed because steps of 0.1 have no exact binary form.
        EXPECT_NEAR(v.pressure, c.pressure, 1e-9);
        EXPECT_EQ(v.mode_status, c.mode_status);
        EXPECT_EQ(v.vnav_mode, c.vnav);
        EXPECT_EQ(v.altitude_hold_mode, c.hold);
        EXPECT_EQ(v.approach_mode, c.approach);
        EXPECT_EQ(v.target_altitude_source_status, c.source_status);
        EXPECT_EQ(v.target_altitude_source, c.source);
    }
    // These lookups go by position: 2 is the cruise row and 3 the no_status row. A new row must go
    // to the end of the table or the indexes must follow.
    const std::string cruise = detail(ast_bds_40_get_detail_html, cases[2].reg.bds);
    EXPECT_NE(cruise.find("<th>Item</th><th>Status</th><th>Value</th>"), std::string::npos);
    EXPECT_NE(cruise.find("<td>MCP/FCU Selected Altitude</td><td>valid</td><td>35008 FT</td>"),
              std::string::npos);
    EXPECT_NE(cruise.find("<td>1013.2 MB</td>"), std::string::npos);
    EXPECT_NE(cruise.find("<td>Target Altitude Source</td><td>valid</td>"
                          "<td>FMS Selected Altitude</td>"),
              std::string::npos);
    const std::string blank = detail(ast_bds_40_get_detail_html, cases[3].reg.bds);
    EXPECT_NE(blank.find("<td>Vnav Mode</td><td>invalid</td><td>--</td>"), std::string::npos);
}

TEST(CommB, TrackAndTurn)
{
    // Worked example of the guide (Comm-B reply A000139381951536E024D4CCF6B5).
    const ast_bds_50_t guide = ast_bds_50_decode(Register(hex("81 95 15 36 E0 24 D4"), 0x50).bds);
    ASSERT_EQ(guide.present, 1);
    EXPECT_DOUBLE_EQ(guide.roll_angle, 2.109375);
    EXPECT_DOUBLE_EQ(guide.track_angle, 114.2578125);
    EXPECT_DOUBLE_EQ(guide.ground_speed, 438.0);
    EXPECT_DOUBLE_EQ(guide.track_rate, 0.125);
    EXPECT_EQ(guide.true_airspeed, 424);

    // Negative fields: roll -57 x 45/256, track -90 degrees (270), turning left.
    const Register negative = Mb().set(1, 2, 3)
                                  .set(3, 9, 455)
                                  .set(12, 2, 3)
                                  .set(14, 10, 512)
                                  .set(35, 2, 3)
                                  .set(37, 9, 508)
                                  .as(0x50);
    const ast_bds_50_t left = ast_bds_50_decode(negative.bds);
    EXPECT_NEAR(left.roll_angle, -10.02, 0.005);
    EXPECT_EQ(left.roll_sign, 1);
    // Track is brought into the range from 0 to 360 degrees, while roll and turn rate keep their
    // sign.
    EXPECT_DOUBLE_EQ(left.track_angle, 270.0);
    EXPECT_DOUBLE_EQ(left.track_rate, -0.125);
    EXPECT_EQ(left.ground_speed_status, 0);
    const std::string html = detail(ast_bds_50_get_detail_html, negative.bds);
    EXPECT_NE(html.find("<td>Roll Angle</td><td>valid</td><td>-10.02 DEG</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Ground Speed</td><td>invalid</td><td>--</td>"), std::string::npos);
}

TEST(CommB, HeadingAndSpeed)
{
    // Worked example of the guide (Comm-B reply A00004128F39F91A7E27C46ADC21).
    const ast_bds_60_t guide = ast_bds_60_decode(Register(hex("8F 39 F9 1A 7E 27 C4"), 0x60).bds);
    ASSERT_EQ(guide.present, 1);
    EXPECT_NEAR(guide.magnetic_heading, 42.71484375, 1e-9);
    EXPECT_EQ(guide.indicated_airspeed, 252);
    EXPECT_NEAR(guide.mach, 0.42, 1e-9);
    EXPECT_DOUBLE_EQ(guide.baro_rate, -1920.0);
    EXPECT_DOUBLE_EQ(guide.inertial_rate, -1920.0);

    // The smallest negative rate, 511 - 512 = -1, gives -32 ft/min. Bit 46 alone marks the
    // inertial rate as valid with a value of 0, which must stay distinct from a rate that is not
    // available.
    const Register edges =
        Mb().set(1, 2, 3).set(3, 10, 512).set(35, 2, 3).set(37, 9, 511).set(46, 1, 1).as(0x60);
    const ast_bds_60_t v = ast_bds_60_decode(edges.bds);
    EXPECT_DOUBLE_EQ(v.magnetic_heading, 270.0);
    EXPECT_DOUBLE_EQ(v.baro_rate, -32.0);
    EXPECT_EQ(v.inertial_rate_status, 1);
    EXPECT_DOUBLE_EQ(v.inertial_rate, 0.0);
    EXPECT_EQ(v.ias_status, 0);
    const std::string html = detail(ast_bds_60_get_detail_html, edges.bds);
    EXPECT_NE(html.find("<td>Magnetic Heading</td><td>valid</td><td>270.00 DEG</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>Barometric Altitude Rate</td><td>valid</td><td>-32.00 FEET/MIN</td>"),
              std::string::npos);
}

// ---- registers of a real Mode S radar agree with its own tracker ----

// BDS 5,0 reports the aircraft's true track and ground speed as its own navigation
// system measures them; I048/200 holds the same quantities as the radar tracker
// estimates them. Wrong LSBs, signs or bit positions would make them disagree.
TEST(CommB, RealRadarTrackAndTurnAgreesWithTracker)
{
    const std::string path = kit::data_file("asterix/cat048_bcn.ast");
    if (path.empty()) {
        GTEST_SKIP() << "shared recordings not found (asterix/cat048_bcn.ast); skipping";
    }
    const Octets file = kit::read_file(path);
    // One block is kept on the heap and decoded into again for each data block, so its records are
    // good only until the next decode.
    auto block = std::make_unique<ast_datablock_t>();
    int compared = 0, track_agrees = 0, speed_agrees = 0, selected = 0, headings = 0;
    for (const Octets& octets : kit::split_blocks(file)) {
        ast_datablock_decode_into(block.get(), octets.data(), octets.size(), AST_UAP_STANDARD);
        for (uint64_t r = 0; r < block->record_count; ++r) {
            const ast_datarecord_t& record = block->records[r];
            // Fresh zeroed values for each record keep present at 0 when an item is missing.
            // Otherwise a record without a velocity would be compared with that of the aircraft
            // before it.
            ast_dataitem_velocity_polar_t tracker{};
            ast_dataitem_modes_mb_t mb{};
            // Both items are collected before any comparison, so the result does not depend on
            // their order in the record. The id is the category times 1000 plus the item number:
            // 48200 is I048/200.
            for (uint64_t i = 0; i < record.item_count; ++i) {
                if (record.items[i].id == 48200) {
                    tracker = ast_dataitem_velocity_polar_decode(record.items[i]);
                } else if (record.items[i].id == 48250) {
                    mb = ast_dataitem_modes_mb_decode(record.items[i]);
                }
            }
            for (uint64_t b = 0; mb.present && b < mb.count; ++b) {
                const ast_bds_t& bds = mb.bds[b];
                if (bds.code == 0x40) {
                    const ast_bds_40_t v = ast_bds_40_decode(bds);
                    ASSERT_EQ(v.present, 1);
                    if (v.mcp_altitude_status) {
                        EXPECT_EQ(v.mcp_altitude % 16, 0);
                        ++selected;
                    }
                } else if (bds.code == 0x60) {
                    const ast_bds_60_t v = ast_bds_60_decode(bds);
                    ASSERT_EQ(v.present, 1);
                    if (v.heading_status) {
                        EXPECT_GE(v.magnetic_heading, 0.0);
                        EXPECT_LT(v.magnetic_heading, 360.0);
                        ++headings;
                    }
                } else if (bds.code == 0x50 && tracker.present) {
                    const ast_bds_50_t v = ast_bds_50_decode(bds);
                    ASSERT_EQ(v.present, 1);
                    // Both register values must be valid. Slow targets are left out as well, since
                    // an estimated heading becomes unreliable when there is little movement.
                    if (!v.track_status || !v.ground_speed_status || tracker.ground_speed < 100) {
                        continue;
                    }
                    ++compared;
                    // The remainder brings the difference into -180 to 180 degrees, so directions
                    // on both sides of north compare well: 359 and 1 differ by 358, which becomes
                    // -2 and then 2.
                    const double turn =
                        std::fabs(std::remainder(v.track_angle - tracker.heading, 360.0));
                    // The comparison yields 0 or 1 and is added as such, so the counter holds the
                    // number of agreeing reports.
                    track_agrees += turn < 10.0;
                    speed_agrees += std::fabs(v.ground_speed - tracker.ground_speed) < 30.0;
                }
            }
        }
    }
    // A misread status bit would reject nearly all reports; the minimum count keeps the
    // percentages below from resting on a handful of samples.
    ASSERT_GT(compared, 1000);
    EXPECT_GT(selected, 1000);
    EXPECT_GT(headings, 1000);
    // A tracker lags in turns; nearly all straight-flight reports must agree.
    EXPECT_GT(track_agrees, compared * 98 / 100) << track_agrees << " of " << compared;
    EXPECT_GT(speed_agrees, compared * 98 / 100) << speed_agrees << " of " << compared;
}

// ---- every output field, on registers no worked example reaches ----

// Every output field of a decoder folded in order; doubles by their bits. Each step is
// a bijection of the running value, so a single differing field always changes it.
class Digest
{
public:
    template <class... Fields>
    void add(Fields... fields)
    {
        (word(bits_of(fields)), ...);
    }
    // Takes size characters without stopping at the terminator, so what a decoder leaves behind it
    // counts too.
    void add_text(const char* text, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            // The cast to an unsigned octet keeps the digest the same whether plain char is signed
            // or not.
            word(static_cast<uint8_t>(text[i]));
        }
    }
    uint64_t value() const { return value_; }

private:
    template <class T>
    static uint64_t bits_of(T field)
    {
        if constexpr (std::is_floating_point_v<T>) {
            // Comparing bits is stricter than comparing values: 0.0 and -0.0 give different
            // digests, and so does a change in the last digit of a result.
            return std::bit_cast<uint64_t>(static_cast<double>(field));
        } else {
            // Negative values are sign-extended to 64 bits, so widening a signed field in the
            // public struct does not change the digest.
            return static_cast<uint64_t>(field);
        }
    }
    // The multiplier is odd, so multiplying modulo 2 to the 64th can be undone, as can the
    // exclusive or; this is what the claim above the class rests on.
    void word(uint64_t v) { value_ = (value_ ^ v) * 0x100000001B3ull; }

    // The start must not be zero, or leading fields with value 0 would leave it at zero and not
    // count.
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// The fold overloads name the fields one by one, which keeps padding out of the digest. Adding,
// dropping or reordering a field changes the expected values in the table below, so both have to
// be updated together.
void fold(Digest& d, const ast_bds_05_t& v)
{
    d.add(v.present, v.type_code, v.surveillance_status, v.nic_supplement_b, v.gnss_height,
          v.altitude, v.time_flag, v.cpr_format, v.cpr_latitude, v.cpr_longitude, v.altitude_valid);
}
void fold(Digest& d, const ast_bds_08_t& v)
{
    d.add(v.present, v.type_code, v.emitter_category);
    d.add_text(v.callsign, sizeof v.callsign);
}
void fold(Digest& d, const ast_bds_09_t& v)
{
    d.add(v.present, v.type_code, v.subtype, v.intent_change, v.nac_v, v.ground_speed_valid,
          v.east_west_direction, v.north_south_direction, v.east_west_velocity,
          v.north_south_velocity, v.vertical_rate_source, v.vertical_rate_sign,
          v.vertical_rate_valid, v.vertical_rate, v.height_difference_sign,
          v.height_difference_valid, v.height_difference);
}
void fold(Digest& d, const ast_bds_10_t& v)
{
    d.add(v.present, v.continuation, v.acas_interface, v.subnetwork_version, v.enhanced_protocol,
          v.specific_services, v.uplink_elm_throughput, v.downlink_elm_throughput,
          v.aircraft_identification, v.squitter_capability, v.surveillance_identifier,
          v.common_usage_gicb);
}
void fold(Digest& d, const ast_bds_20_t& v)
{
    d.add(v.present);
    d.add_text(v.aircraft_id, sizeof v.aircraft_id);
}
void fold(Digest& d, const ast_bds_30_t& v)
{
    d.add(v.present, v.ara_active, v.rac_active, v.ra_terminated, v.multiple_threat, v.threat_type,
          v.threat_address[0], v.threat_address[1], v.threat_address[2]);
}
void fold(Digest& d, const ast_bds_40_t& v)
{
    d.add(v.present, v.mcp_altitude_status, v.mcp_altitude, v.fms_altitude_status, v.fms_altitude,
          v.pressure_status, v.pressure, v.mode_status, v.vnav_mode, v.altitude_hold_mode,
          v.approach_mode, v.target_altitude_source_status, v.target_altitude_source);
}
void fold(Digest& d, const ast_bds_50_t& v)
{
    d.add(v.present, v.roll_status, v.roll_sign, v.roll_angle, v.track_status, v.track_sign,
          v.track_angle, v.ground_speed_status, v.ground_speed, v.track_rate_status, v.track_rate,
          v.airspeed_status, v.true_airspeed);
}
void fold(Digest& d, const ast_bds_60_t& v)
{
    d.add(v.present, v.heading_status, v.heading_sign, v.magnetic_heading, v.ias_status,
          v.indicated_airspeed, v.mach_status, v.mach, v.baro_rate_status, v.baro_rate,
          v.inertial_rate_status, v.inertial_rate);
}

// Gives each decoder the same function type, so that they fit in one table although their result
// structs differ. The result type selects the fold overload.
template <auto decode>
void fold_decoded(Digest& d, const ast_bds_t& bds)
{
    fold(d, decode(bds));
}

using Mb7 = std::array<uint8_t, 7>;

// The digests come from the earlier decoders, which read the octets again for every
// field; they pin bit positions, signs, scales and plausibility checks on all values.
struct DecoderDigest
{
    // Passed to ast_bds_decode for each register, whatever register the octets were recorded as;
    // with another code the decoder would refuse them all.
    uint32_t code;
    void (*fold)(Digest&, const ast_bds_t&);
    // Half of the registers get this first octet under the mask, so that decoders
    // that check a type code or their own code in it decode more than a few.
    uint8_t header_mask;
    // Must have bits only where the mask has them, because it is ORed into the octet after the
    // masked bits are cleared.
    uint8_t header;
    // Expected digests over the pseudo-random registers and, in the next field, over those of the
    // radar recordings.
    uint64_t random;
    uint64_t real;
};

// A mask of 0 with a header of 0 leaves the first octet as it is. For 0x09 the mask F8 forces type
// code 19 and keeps the three subtype bits: 0x45 becomes 0x05 | 0x98 = 0x9D, subtype 5. For 0x20
// the whole octet is replaced.
const DecoderDigest kDecoderDigests[] = {
    {0x05, fold_decoded<ast_bds_05_decode>, 0x00, 0x00, 0xFF68964F0F14DEB0, 0xBB76963E1F586979},
    {0x08, fold_decoded<ast_bds_08_decode>, 0x00, 0x00, 0xBD85965355BE217C, 0x26086BDACCE2F330},
    {0x09, fold_decoded<ast_bds_09_decode>, 0xF8, 19 << 3, 0x7A6D82A156DBE06E, 0xD64E2C50F8EDFAFF},
    {0x10, fold_decoded<ast_bds_10_decode>, 0x00, 0x00, 0xA98EF831C96B4C86, 0xDBAB5F4936FF8EF8},
    {0x20, fold_decoded<ast_bds_20_decode>, 0xFF, 0x20, 0x60D7529D782BF372, 0x94C60060987697EC},
    {0x30, fold_decoded<ast_bds_30_decode>, 0x00, 0x00, 0x96646EDB931439AC, 0x902078193F59700A},
    {0x40, fold_decoded<ast_bds_40_decode>, 0x00, 0x00, 0xDB6240A61E387EF8, 0x8D3A2EB39FC1FF8C},
    {0x50, fold_decoded<ast_bds_50_decode>, 0x00, 0x00, 0x2482DED222A53B8A, 0x5950CA1112252E51},
    {0x60, fold_decoded<ast_bds_60_decode>, 0x00, 0x00, 0xAF7ACE7FE51CBAE4, 0xD41AC4C292657FD8},
};

uint64_t digest_of(const DecoderDigest& decoder, const std::vector<Mb7>& registers)
{
    Digest d;
    for (size_t i = 0; i < registers.size(); ++i) {
        // Works on a copy, since the same registers are given to the next decoder, which needs
        // them without this one's header.
        Mb7 mb = registers[i];
        // Only odd positions get the header, so the even ones still exercise the refusal of
        // foreign first octets. The position of a register in the list therefore affects the
        // digest.
        if (i % 2 == 1) {
            mb[0] = static_cast<uint8_t>((mb[0] & ~decoder.header_mask) | decoder.header);
        }
        // The record points into the local copy, which is enough because it is decoded and folded
        // within this call.
        decoder.fold(d, ast_bds_decode(mb.data(), mb.size(), decoder.code));
    }
    return d.value();
}

TEST(CommB, EveryFieldOfPseudoRandomRegisters)
{
    std::mt19937_64 random(20261217); // the standard fixes its sequence
    std::vector<Mb7> registers(300000);
    for (Mb7& mb : registers) {
        // Octets are cut straight from the generator's output, lowest first, with the top eight
        // bits unused. A standard distribution would not do here, as its algorithm may differ
        // between libraries and change the digests.
        const uint64_t bits = random();
        for (size_t i = 0; i < mb.size(); ++i) {
            mb[i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
    for (const DecoderDigest& decoder : kDecoderDigests) {
        EXPECT_EQ(digest_of(decoder, registers), decoder.random)
            << "BDS " << std::hex << decoder.code;
    }
}

// Every Comm-B register of the real radar recordings, given to every decoder.
TEST(CommB, EveryFieldOfRealRadarRegisters)
{
    std::vector<Mb7> registers;
    auto block = std::make_unique<ast_datablock_t>();
    for (const char* name :
         {"asterix/cat048_bcn.ast", "asterix/mixed_001_002_008_019_020_034_048.ast"}) {
        const std::string path = kit::data_file(name);
        if (path.empty()) {
            // One missing file skips the whole test, because the expected digests cover the
            // registers of both files in this order.
            GTEST_SKIP() << "shared recordings not found (" << name << "); skipping";
        }
        for (const Octets& octets : kit::split_blocks(kit::read_file(path))) {
            ast_datablock_decode_into(block.get(), octets.data(), octets.size(), AST_UAP_STANDARD);
            for (uint64_t r = 0; r < block->record_count; ++r) {
                const ast_datarecord_t& record = block->records[r];
                for (uint64_t i = 0; i < record.item_count; ++i) {
                    if (record.items[i].id != 48250) {
                        continue;
                    }
                    const ast_dataitem_modes_mb_t mb =
                        ast_dataitem_modes_mb_decode(record.items[i]);
                    for (uint64_t b = 0; mb.present && b < mb.count; ++b) {
                        Mb7 octets7;
                        // The seven octets are copied out, since the source buffer and the block
                        // do not outlast this round of the loop. The BDS code is dropped, as each
                        // decoder brings its own.
                        std::memcpy(octets7.data(), mb.bds[b].data, octets7.size());
                        registers.push_back(octets7);
                    }
                }
            }
        }
    }
    // Checked before the digests: a lost or additional register would change every one of them,
    // and the count names the cause more clearly.
    ASSERT_EQ(registers.size(), 95023u);
    for (const DecoderDigest& decoder : kDecoderDigests) {
        EXPECT_EQ(digest_of(decoder, registers), decoder.real)
            << "BDS " << std::hex << decoder.code;
    }
}

} // namespace
