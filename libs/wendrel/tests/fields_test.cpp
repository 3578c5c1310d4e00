// Field extraction: positions, lengths, altitude and identity codes, texts.

#include "test_support.h"

#include <map>
#include <set>

using namespace wendrel_test;

namespace {

// A 7-byte reply whose bits 19 to 31 hold `code`.
std::string withCode13(unsigned code)
{
    std::string data(7, '\0');
    data[2] = static_cast<char>((code >> 8) & 0x1F);
    data[3] = static_cast<char>(code & 0xFF);
    return data;
}

// Builds the 13-bit field from named pulses: C1 A1 C2 A2 C4 A4 M/X B1 Q/D1 B2 D2 B4 D4.
unsigned pulses(std::initializer_list<const char*> names)
{
    static const std::map<std::string, unsigned> position{
        {"C1", 12}, {"A1", 11}, {"C2", 10}, {"A2", 9}, {"C4", 8}, {"A4", 7}, {"M", 6}, {"X", 6},
        {"B1", 5},  {"Q", 4},   {"D1", 4},  {"B2", 3}, {"D2", 2}, {"B4", 1}, {"D4", 0}};
    unsigned code = 0;
    for (const char* name : names)
        code |= 1u << position.at(name);
    return code;
}

} // namespace

TEST(Fields, AltitudeCode)
{
    struct Case
    {
        const char* name;
        unsigned code;
        bool has;
        int feet;
        int resolution;
        int unit;
    };
    const std::vector<Case> cases{
        // 25-foot steps: the eleven bits without M and Q count from -1000 ft.
        {"Q only is -1000 ft", pulses({"Q"}), true, -1000, 25, 0},
        {"N = 1040", pulses({"C1", "B1", "Q"}), true, 1040 * 25 - 1000, 25, 0},
        {"38000 ft of a real reply", 0x1838, true, 38000, 25, 0},
        {"metric flag read, same rule", pulses({"Q", "M", "D4"}), true, 1 * 25 - 1000, 25, 1},
        // 100-foot Mode C (Gillham) steps.
        {"all zero: no altitude", 0, false, 0, 100, 0},
        {"C4 is -1200 ft", pulses({"C4"}), true, -1200, 100, 0},
        {"C2 C4 is -1100 ft", pulses({"C2", "C4"}), true, -1100, 100, 0},
        {"C2 is -1000 ft", pulses({"C2"}), true, -1000, 100, 0},
        {"C1 is -800 ft", pulses({"C1"}), true, -800, 100, 0},
        {"B4 C1 is -700 ft (reflected band)", pulses({"B4", "C1"}), true, -700, 100, 0},
        {"B4 C4 is -300 ft", pulses({"B4", "C4"}), true, -300, 100, 0},
        {"B2 B4 C2 is 0 ft", pulses({"B2", "B4", "C2"}), true, 0, 100, 0},
        {"no C pulse: impossible", pulses({"A1", "B2"}), false, 0, 100, 0},
        {"C1 C4 only: impossible", pulses({"C1", "C4"}), false, 0, 100, 0},
        {"C1 C2 C4: impossible", pulses({"C1", "C2", "C4"}), false, 0, 100, 0},
    };
    for (const Case& c : cases) {
        ModeSMessageFieldAC ac;
        ASSERT_TRUE(ac.decode(withCode13(c.code), 19)) << c.name;
        EXPECT_EQ(ac.hasAltitude(), c.has) << c.name;
        if (c.has) {
            EXPECT_EQ(ac.altitude(), c.feet) << c.name;
            EXPECT_EQ(ac.description(), std::to_string(c.feet)) << c.name;
        } else {
            EXPECT_EQ(ac.description(), "n/a") << c.name;
        }
        EXPECT_EQ(ac.altitudeResolution(), c.resolution) << c.name;
        EXPECT_EQ(ac.altitudeUnit(), c.unit) << c.name;
    }
}

// The Gillham code is a reflected code: every valid pattern is a distinct
// altitude, together they cover -1200 ft upwards in 100-foot steps without a
// gap, and neighbouring altitudes differ in exactly one pulse.
TEST(Fields, ModeCAltitudesFormAOneStepCode)
{
    std::map<int, unsigned> codeOf;
    for (unsigned code = 1; code < (1u << 13); ++code) {
        if (code & pulses({"Q", "M"}))
            continue;
        ModeSMessageFieldAC ac;
        ASSERT_TRUE(ac.decode(withCode13(code), 19));
        if (!ac.hasAltitude())
            continue;
        ASSERT_EQ(codeOf.count(ac.altitude()), 0u) << "two codes for " << ac.altitude();
        codeOf[ac.altitude()] = code;
    }
    ASSERT_FALSE(codeOf.empty());
    EXPECT_EQ(codeOf.begin()->first, -1200);
    EXPECT_EQ(codeOf.rbegin()->first, 126700);
    // 2^8 bands of 500 ft with five 100-ft steps each.
    EXPECT_EQ(codeOf.size(), 256u * 5u);
    int previous = codeOf.begin()->first - 100;
    unsigned previousCode = 0;
    for (const auto& [feet, code] : codeOf) {
        ASSERT_EQ(feet, previous + 100);
        if (previousCode) {
            ASSERT_EQ(__builtin_popcount(code ^ previousCode), 1) << "at " << feet << " ft";
        }
        previous = feet;
        previousCode = code;
    }
}

TEST(Fields, Identity)
{
    struct Case
    {
        const char* name;
        unsigned code;
        unsigned identity;
        const char* text;
    };
    const std::vector<Case> cases{
        {"all zero", 0, 0, "0000"},
        {"X alone", pulses({"X"}), 0, "0000"},
        {"7700", pulses({"A4", "A2", "A1", "B4", "B2", "B1"}), 07700, "7700"},
        {"each digit's low pulse", pulses({"A1", "B1", "C1", "D1"}), 01111, "1111"},
        {"each digit's high pulse", pulses({"A4", "B4", "C4", "D4"}), 04444, "4444"},
        {"0356 of a real reply", 0x116D, 00356, "0356"},
    };
    for (const Case& c : cases) {
        ModeSMessageFieldID id;
        ASSERT_TRUE(id.decode(withCode13(c.code), 19)) << c.name;
        EXPECT_EQ(id.identity(), c.identity) << c.name;
        EXPECT_EQ(id.description(), c.text) << c.name;
    }
}

TEST(Fields, PositionsAndLengthsAreChecked)
{
    const std::string reply = bytes("20001838CA3E51");
    ModeSMessageFieldAC ac;
    EXPECT_FALSE(ac.decode(reply, 20));
    EXPECT_EQ(ac.pos(), 20);
    EXPECT_FALSE(ac.valid());

    ModeSMessageFieldAC unchanged;
    EXPECT_FALSE(unchanged.decode(reply.substr(0, 3), 19));
    EXPECT_EQ(unchanged.pos(), 0);
    EXPECT_FALSE(unchanged.valid());
    EXPECT_TRUE(unchanged.decode(reply.data(), 4, 19));
    EXPECT_EQ(unchanged.pos(), 19);

    const std::string longReply = bytes("8D4840D6202CC371C32CE0576098");
    ModeSMessageFieldAP ap;
    ASSERT_TRUE(ap.decode(longReply, 88));
    EXPECT_EQ(ap.addressParity(), 0x576098u);
    EXPECT_FALSE(ap.decode(reply, 88));
    EXPECT_TRUE(ap.decode(reply, 32));
    EXPECT_EQ(ap.addressParity(), 0xCA3E51u);
    EXPECT_FALSE(ap.decode(reply, 8));

    ModeSMessageFieldME me;
    ASSERT_TRUE(me.decode(longReply, 32));
    EXPECT_EQ(me.dataHexString(), "202CC371C32CE0");
    EXPECT_EQ(me.description(), "202CC371C32CE0");
    ModeSMessageFieldMB mb;
    EXPECT_FALSE(mb.decode(reply, 32));
    EXPECT_FALSE(mb.decode(longReply, 40));
}

TEST(Fields, ParityOverlays)
{
    ModeSMessageFieldPI pi;
    ASSERT_TRUE(pi.decode(bytes("5D484FDEA248F5"), 32));
    EXPECT_EQ(pi.setParity(0xA248E3), 0x16u);
    EXPECT_TRUE(pi.interrogatorIdValid());
    EXPECT_EQ(pi.setInterrogatorId(0), 0xA248F5u);
    EXPECT_EQ(pi.parity(), 0xA248F5u);
    pi.setInterrogatorId(79);
    EXPECT_TRUE(pi.interrogatorIdValid());
    pi.setInterrogatorId(80);
    EXPECT_FALSE(pi.interrogatorIdValid());

    ModeSMessageFieldAP ap;
    ASSERT_TRUE(ap.decode(bytes("20001838CA3E51"), 32));
    EXPECT_EQ(ap.setParity(0x11835B), 0xDBBD0Au);
    EXPECT_EQ(ap.icaoAddress(), 0xDBBD0Au);
    EXPECT_EQ(ap.description(), "CA3E51");

    // "%.2X": at least two digits, never widened to six.
    ModeSMessageFieldAA aa;
    ASSERT_TRUE(aa.decode(bytes("58000005000000"), 8));
    EXPECT_EQ(aa.icaoAddressHexString(), "05");
}

TEST(Fields, StatusTextsAndNames)
{
    const std::vector<const char*> flightStatus{"AIR",        "GND", "AIR, ALERT", "GND, ALERT",
                                                "ALERT, SPI", "SPI", "UNKNOWN",    "UNKNOWN"};
    for (unsigned fs = 0; fs < 8; ++fs) {
        ModeSMessageFieldFS field;
        ASSERT_TRUE(field.decode(std::string(1, static_cast<char>(0x20 | fs)), 5));
        EXPECT_EQ(field.flightStatus(), fs);
        EXPECT_EQ(field.description(), flightStatus[fs]) << fs;
    }
    EXPECT_EQ(ModeSMessageFieldFS().flightStatus(), 7u);

    ModeSMessageFieldVS vs;
    ASSERT_TRUE(vs.decode(std::string(1, '\x04'), 5));
    EXPECT_EQ(vs.description(), "GND");

    using D = ModeSMessageField::Designator;
    EXPECT_EQ(ModeSMessageField::designatorName(D::ME), "ME");
    EXPECT_EQ(ModeSMessageField::designatorFullName(D::PI), "Parity/interrogator identifier");
    EXPECT_EQ(ModeSMessageField::designatorName(static_cast<D>(15)), "--");
    EXPECT_EQ(ModeSMessageField::designatorFullName(static_cast<D>(99)), "Unknown field");
    EXPECT_EQ(ModeSMessageFieldCA().name(), "CA");
    EXPECT_EQ(ModeSMessageFieldCA().ModeSMessageField::description(), "CA:Capability");
}
