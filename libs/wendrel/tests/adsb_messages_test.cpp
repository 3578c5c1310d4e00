// ADS-B messages and their decoder: worked examples of the public ADS-B
// literature, the version-dependent classes and the refusals.

#include "adsbdecoder.h"
#include "adsbmessages.h"
#include "test_support.h"

#include <cmath>

using namespace wendrel_test;

namespace {

// The ME field (bytes 4 to 10) of a 14-byte squitter given in hexadecimal.
std::string me(std::string_view frameHex)
{
    // Skips the first byte and the three address bytes, and drops the three parity bytes at the
    // end. Parity is not checked here, so a wrong digit in it would go unnoticed.
    return bytes(frameHex).substr(4, 7);
}

// An ME field built from (first ME bit, width, value) triples.
std::string meOf(std::initializer_list<std::array<unsigned, 3>> fields)
{
    // Starts from seven zero bytes, so a field that a test does not list reads as 0. A zero type
    // code therefore results when the {1, 5, code} triple is left out.
    std::string data(7, '\0');
    for (const auto& [first, width, value] : fields)
        for (unsigned k = 0; k < width; ++k)
            if ((value >> (width - 1 - k)) & 1u) {
                // The first bit counts from 1, most significant bit first, as in the Mode S
                // documents. For {41, 3, 2} the value is 010, so k = 1 gives bit 41, which is byte
                // 5 and mask 0x40: ME bit 42. Bits are ORed in, so overlapping triples merge, and
                // value bits above the width are dropped.
                const unsigned bit = first - 1 + k;
                data[bit / 8] = static_cast<char>(data[bit / 8] | (0x80 >> (bit % 8)));
            }
    return data;
}

// Null both when the decoder refuses the data and when it builds a class that is not a T. One
// ASSERT_TRUE on the result therefore checks the decoding and the choice of class together.
template <typename T>
std::shared_ptr<T> decodeAs(MOPSVersion version, const std::string& data)
{
    const ADSBDecoder decoder;
    return std::dynamic_pointer_cast<T>(decoder.decode(version, data));
}

// Text of the first field with this designator. The fallback is a text no test expects, so an
// absent field shows up as a readable mismatch.
std::string fieldText(const ADSBMessage& m, ADSBMessageField::Designator d)
{
    for (const auto& f : m.fields())
        if (f.designator() == d)
            return f.description();
    return "(none)";
}

} // namespace

// Checks the static tables without a decoder first, then the common decode rules on one identity
// message that is reused after failures.
TEST(ADSBMessages, TypesFieldsAndNames)
{
    struct Case
    {
        unsigned code;
        ADSBMessage::ADSBMessageType type;
    };
    // The codes sit mostly at the edges of their ranges. 32 no longer fits the five-bit type code
    // and must still come back as RESERVED instead of running past a table.
    for (const Case c :
         {Case{0, ADSBMessage::RESERVED}, Case{1, ADSBMessage::ACID}, Case{8, ADSBMessage::POS_GND},
          Case{18, ADSBMessage::POS_AIR}, Case{19, ADSBMessage::AIR_VEL},
          Case{22, ADSBMessage::POS_AIR}, Case{23, ADSBMessage::TEST},
          Case{24, ADSBMessage::RESERVED}, Case{28, ADSBMessage::AC_STATUS},
          Case{29, ADSBMessage::TG_STATUS}, Case{30, ADSBMessage::RESERVED},
          Case{31, ADSBMessage::OP_STATUS}, Case{32, ADSBMessage::RESERVED}})
        EXPECT_EQ(ADSBMessage::typeByCode(static_cast<unsigned char>(c.code)), c.type) << c.code;
    EXPECT_EQ(ADSBMessage::typeName(ADSBMessage::RESERVED), "RESERVED");
    // A number outside the named types must fall back to a text too, as the cast lets a caller
    // pass one.
    EXPECT_EQ(ADSBMessage::typeFullName(static_cast<ADSBMessage::ADSBMessageType>(200)),
              "Reserved");
    EXPECT_EQ(ADSBMessageField::designatorFullName(ADSBMessageField::TYPE), "Type");
    EXPECT_EQ(ADSBMessageField::designatorFullName(ADSBMessageField::ALT), "ALT");
    EXPECT_EQ(ADSBMessageField::designatorName(ADSBMessageField::UNKNOWN), "--");
    EXPECT_EQ(ADSBMessageField::designatorFullName(static_cast<ADSBMessageField::Designator>(99)),
              "--");
    // A field is valid with a known designator and a width above zero; either one alone is not
    // enough. Positions count from 0, so 43 is ME bit 44, the bit the operational status test
    // below sets for the same supplement.
    EXPECT_FALSE(ADSBMessageField(ADSBMessageField::UNKNOWN, 0, 1, "x").valid());
    EXPECT_FALSE(ADSBMessageField(ADSBMessageField::ALT, 0, 0, "x").valid());
    EXPECT_TRUE(ADSBMessageField(ADSBMessageField::NIC_SUPP_A, 43, 1, "").valid());
    EXPECT_EQ(ADSBMessageField(ADSBMessageField::NIC_SUPP_A, 43, 1, "").description(),
              "NO_DESCRIPTION");

    LogCapture log;
    ADSBIdentityMessage identity;
    // One byte short of an ME field: refused, and the bytes are not kept.
    EXPECT_FALSE(identity.decode(std::string(6, '\0')));
    EXPECT_TRUE(identity.data().empty());
    // 0x58 is 01011 000, type code 11, an airborne position. The identity class must refuse it by
    // itself, since here no decoder has picked the class, and must leave no half-filled field
    // list.
    EXPECT_FALSE(identity.decode(me("8D40621D58C382D690C8AC2863A7")));
    EXPECT_TRUE(log.contains("[ADSBMessage] Type code mismatch."));
    EXPECT_TRUE(identity.fields().empty());
    // The same object decodes after two refusals, so a failure leaves nothing behind that blocks
    // it. Surplus bytes are cut: the hex string below shows seven bytes.
    EXPECT_TRUE(identity.decode(me("8D4840D6202CC371C32CE0576098") + "extra"));
    EXPECT_EQ(identity.dataHexString(), "202CC371C32CE0");
}

// Public worked examples: identification KLM1023, an even/odd airborne pair at
// 38,000 ft, a velocity of 159 kt on 183 degrees descending at 832 ft/min.
TEST(ADSBMessages, WorkedExamples)
{
    // 0x20 is 00100 000, hence type code 4 and category 0. The last six bits are 100000, code 32,
    // a space, and the callsign keeps it: callers get eight characters, not a trimmed name.
    auto id = decodeAs<ADSBIdentityMessage>(MOPSVersion2, me("8D4840D6202CC371C32CE0576098"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->callsign(), "KLM1023 ");
    EXPECT_EQ(id->emitterCategory(), 0);
    EXPECT_EQ(id->description(), "TC=ACID, EC=0, CS=KLM1023 ");
    EXPECT_EQ(fieldText(*id, ADSBMessageField::CHAR_8), " ");

    auto even =
        decodeAs<ADSBAirbornePositionMessageV0>(MOPSVersion0, me("8D40621D58C382D690C8AC2863A7"));
    ASSERT_TRUE(even);
    // The twelve altitude bits are 0xC38. Taking out the Q bit (0x10) leaves N = 1560, and 1560 *
    // 25 - 1000 = 38000.
    EXPECT_EQ(even->altitude(), 38000);
    EXPECT_TRUE(even->hasAltitude());
    EXPECT_EQ(even->altResolution(), 25);
    // The value is the reverse of the transmitted format bit: an even frame sends 0 and reads 1
    // here, an odd one sends 1 and reads 0.
    EXPECT_EQ(even->cprFormat(), 1);
    EXPECT_EQ(even->cprLatitude(), 93000u);
    EXPECT_EQ(even->cprLongitude(), 51372u);
    EXPECT_EQ(even->description(),
              "TC=POS_AIR, AT=BARO, ALT=38000, CPR=EVEN, LAT=93000, LON=51372");
    std::vector<unsigned> positions;
    for (const auto& f : even->fields())
        positions.push_back(f.pos());
    // Positions count from 0 and follow the order of the fields. The resolution bit at 15 lies
    // inside the altitude that starts at 8, so entries may overlap and must not be taken as a
    // partition of the message.
    EXPECT_EQ(positions, (std::vector<unsigned>{0, 0, 0, 7, 8, 15, 20, 21, 22, 39}));

    auto odd =
        decodeAs<ADSBAirbornePositionMessageV2>(MOPSVersion2, me("8D40621D58C386435CC412692AD6"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->cprFormat(), 0);
    EXPECT_EQ(odd->cprLatitude(), 74158u);
    EXPECT_EQ(odd->cprLongitude(), 50194u);
    EXPECT_EQ(fieldText(*odd, ADSBMessageField::NIC_SUPP_B), "0");

    // West raw 9 and south raw 160 mean 8 kt and 159 kt, as raw values are one too high. The root
    // of 64 + 25281 is 159.20, and the track is 180 plus 2.88 degrees.
    auto velocity =
        decodeAs<ADSBAirborneVelocityMessageV0>(MOPSVersion0, me("8D485020994409940838175B284F"));
    ASSERT_TRUE(velocity);
    EXPECT_EQ(velocity->velocityType(), 1);
    EXPECT_NEAR(velocity->groundSpeed(), 159.20, 0.01);
    EXPECT_NEAR(velocity->heading(), 182.88, 0.01);
    // The sign bit is set and the raw rate is 14, so the result is -(14 - 1) * 64 = -832.
    EXPECT_EQ(velocity->verticalRate(), -832);
    EXPECT_EQ(velocity->verticalRateSource(), 1); // GNSS in this example
    EXPECT_EQ(fieldText(*velocity, ADSBMessageField::VR_SIGN), "DOWN");

    // Airspeed subtypes are refused.
    LogCapture log;
    // 0x9B is 10011 011: type code 19 with subtype 3, which carries airspeed and heading instead
    // of ground velocity.
    EXPECT_FALSE(ADSBDecoder().decode(MOPSVersion1, me("8DA05F219B06B6AF189400CBC33F")));
    EXPECT_TRUE(log.contains("Unsupported AIR_SPD message detected."));
}

// Altitude codes: 25-foot steps with Q = 1, the Gillham code with Q = 0, and
// no altitude for an all-zero field.
TEST(ADSBMessages, AirborneAltitudes)
{
    struct Case
    {
        unsigned typeCode;
        unsigned altitudeBits; // ME bits 9 to 20
        bool has;
        int feet;
        const char* resolution;
    };
    const std::vector<Case> cases{
        {11, (99u << 5) | 0x10u, true, 38600, "25FT"}, // N = 1584
        {11, 0x10u, true, -1000, "25FT"},              // Q only
        {11, 0, false, 0, "100FT"},                    // nothing available
        // Gillham, Q = 0: C2 alone is the third 100-ft step of the lowest band.
        {11, 0x200u, true, -1000, "100FT"},
        {11, 0x800u | 0x80u, false, 0, "100FT"}, // C1 C4 = 101: never sent
    };
    for (const Case& c : cases) {
        auto m = decodeAs<ADSBAirbornePositionMessageV1>(
            MOPSVersion1, meOf({{1, 5, c.typeCode}, {9, 12, c.altitudeBits}}));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->hasAltitude(), c.has) << std::hex << c.altitudeBits;
        // Without an altitude the number itself is not checked, so callers have to ask
        // hasAltitude() first. The resolution is checked in both cases because it follows the Q
        // bit alone: an all-zero field still says 100FT.
        if (c.has) {
            EXPECT_EQ(m->altitude(), c.feet) << std::hex << c.altitudeBits;
        }
        EXPECT_EQ(fieldText(*m, ADSBMessageField::ALT_RES), c.resolution);
    }
    auto gnss = decodeAs<ADSBAirbornePositionMessageV1>(MOPSVersion1, meOf({{1, 5, 20}}));
    ASSERT_TRUE(gnss);
    EXPECT_EQ(gnss->altitudeSource(), 1u);
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test.
    EXPECT_EQ(gnss->description().rfind("TC=POS_AIR, AT=GNSS", 0), 0u);
}

// The Gillham code of a Mode S altitude field and of an ADS-B position give the
// same altitudes: both are read by one decoder.
TEST(ADSBMessages, GillhamAltitudesAgreeWithTheReplyField)
{
    // Goes through all twelve-bit codes with Q = 0, including the combinations that stand for no
    // altitude.
    for (unsigned alt12 = 0; alt12 < 4096; ++alt12) {
        if (alt12 & 0x10u)
            continue; // Q = 1
        // The reply's field has 13 bits: the same twelve with the M bit inserted at 0x40. The
        // upper six bits move up by one and M stays 0. For example 0x200 becomes 0x400, while the
        // lower six bits keep their places.
        const unsigned code13 = ((alt12 >> 6) << 7) | (alt12 & 0x3Fu);
        // The first byte 0x20 is 00100 000, downlink format 4. The altitude code fills the low
        // five bits of the third byte and the whole fourth byte.
        std::string reply = bytes("20000000000000");
        reply[2] = static_cast<char>((code13 >> 8) & 0x1F);
        reply[3] = static_cast<char>(code13 & 0xFF);
        DF4Message df4;
        df4.decode(reply);
        auto m = decodeAs<ADSBAirbornePositionMessageV2>(MOPSVersion2,
                                                         meOf({{1, 5, 12}, {9, 12, alt12}}));
        ASSERT_TRUE(m);
        // Both sides must also agree that a code has no altitude; comparing feet alone would miss
        // an illegal code accepted by one of them.
        ASSERT_EQ(m->hasAltitude(), df4.constFieldAC().hasAltitude()) << alt12;
        if (m->hasAltitude()) {
            ASSERT_EQ(m->altitude(), df4.constFieldAC().altitude()) << alt12;
        }
    }
}

// Ground speed and track from the signed components, then the vertical rate, then an unknown
// subtype.
TEST(ADSBMessages, VelocityTable)
{
    struct Case
    {
        unsigned subtype, dEW, vEW, dNS, vNS;
        double speed, heading;
    };
    // The first row is 9 kt west and 9 kt north: 9 times the root of 2 is 12.7279, on 315 degrees.
    // Rows two and three differ in the subtype alone, and subtype 2 counts in steps of 4 kt. In
    // row four the raw 0 means no east-west value, so the speed stays 0 although north-south has
    // one. Row five has two real zeros.
    const std::vector<Case> cases{
        {1, 1, 10, 0, 10, 12.7279, 315}, {1, 0, 2, 1, 1, 1, 90}, {2, 0, 2, 1, 1, 4, 90},
        {1, 0, 0, 0, 5, 0, 0},           {1, 0, 1, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto m = decodeAs<ADSBAirborneVelocityMessageV1>(MOPSVersion1, meOf({{1, 5, 19},
                                                                             {6, 3, c.subtype},
                                                                             {14, 1, c.dEW},
                                                                             {15, 10, c.vEW},
                                                                             {25, 1, c.dNS},
                                                                             {26, 10, c.vNS},
                                                                             {36, 1, 1}}));
        ASSERT_TRUE(m);
        EXPECT_NEAR(m->groundSpeed(), c.speed, 1e-4);
        EXPECT_NEAR(m->heading(), c.heading, 1e-9);
        EXPECT_EQ(m->verticalRateSource(), 0);
    }
    struct Rate
    {
        unsigned sign, raw;
        int rate;
    };
    // The rate is (raw - 1) * 64, so 511 gives 510 * 64 = 32640. Raw 0 means not available and raw
    // 1 means level flight; both read 0.
    for (const Rate r :
         {Rate{0, 0, 0}, Rate{0, 1, 0}, Rate{0, 2, 64}, Rate{1, 2, -64}, Rate{1, 511, -32640}}) {
        auto m = decodeAs<ADSBAirborneVelocityMessageV0>(
            MOPSVersion0,
            meOf({{1, 5, 19}, {6, 3, 1}, {11, 3, 4}, {37, 1, r.sign}, {38, 9, r.raw}}));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->verticalRate(), r.rate);
        EXPECT_EQ(m->nucr(), 4);
    }
    LogCapture log;
    EXPECT_FALSE(ADSBDecoder().decode(MOPSVersion1, meOf({{1, 5, 19}, {6, 3, 5}})));
    EXPECT_TRUE(log.contains("Unknown Subtype=5."));
}

// Which class the decoder picks for a type code and a MOPS version, and when
// it gives nothing.
TEST(ADSBMessages, DecoderChoosesByTypeAndVersion)
{
    LogCapture log;
    const ADSBDecoder decoder;
    // Cleared after the decoder is built, so the check for silence covers the decode call alone.
    log.lines.clear();
    EXPECT_FALSE(decoder.decode(MOPSVersion0, std::string(6, '\0')));
    EXPECT_TRUE(log.lines.empty());
    for (unsigned code : {0u, 24u, 25u, 26u, 27u, 30u}) {
        // Cleared for each code, so that a line logged for an earlier one cannot satisfy the
        // check.
        log.lines.clear();
        EXPECT_FALSE(decoder.decode(MOPSVersion2, meOf({{1, 5, code}})));
        EXPECT_TRUE(
            log.contains("Unsupported type code = " + std::to_string(code) + " (Reserved)."));
    }
    const std::string position = meOf({{1, 5, 11}});
    EXPECT_TRUE(std::dynamic_pointer_cast<ADSBAirbornePositionMessageV1>(
        decoder.decode(MOPSVersion1, position)));
    log.lines.clear();
    // With an unknown version a position is dropped without a log line, unlike a reserved type
    // code.
    EXPECT_FALSE(decoder.decode(MOPSVersionUnknown, position));
    EXPECT_TRUE(log.lines.empty());
    // Version 1 shares the version 0 class for aircraft status; the class changes with version 2.
    EXPECT_TRUE(std::dynamic_pointer_cast<ADSBAircraftStatusMessageV0>(
        decoder.decode(MOPSVersion1, meOf({{1, 5, 28}, {6, 3, 1}}))));
    EXPECT_TRUE(std::dynamic_pointer_cast<ADSBAircraftStatusMessageV2>(
        decoder.decode(MOPSVersion2, meOf({{1, 5, 28}, {6, 3, 1}}))));
    EXPECT_FALSE(decoder.decode(MOPSVersion0, meOf({{1, 5, 29}})));
    EXPECT_FALSE(decoder.decode(MOPSVersion0, meOf({{1, 5, 31}}))); // version number 0
    // The message announces version 2, yet it is refused because the version passed in is unknown.
    // With version 0 passed in, the same kind of message decodes, as the status test below shows.
    EXPECT_FALSE(decoder.decode(MOPSVersionUnknown, meOf({{1, 5, 31}, {41, 3, 2}})));
    // Identification, surface position and test messages do not depend on the version, so they
    // decode even when it is unknown.
    for (unsigned code : {1u, 5u, 23u})
        EXPECT_TRUE(decoder.decode(MOPSVersionUnknown, meOf({{1, 5, code}}))) << code;
}

// Field values of the remaining message classes, and the subtypes that are refused for a given
// version.
TEST(ADSBMessages, IdentificationStatusAndTest)
{
    // The six-bit codes 1 to 26 are letters, 32 is a space and 48 to 57 are digits. 27 has no
    // character and shows as a question mark, so the callsign keeps its eight places.
    auto id = decodeAs<ADSBIdentityMessage>(MOPSVersion0, meOf({{1, 5, 4},
                                                                {6, 3, 3},
                                                                {9, 6, 1},
                                                                {15, 6, 2},
                                                                {21, 6, 3},
                                                                {27, 6, 32},
                                                                {33, 6, 49},
                                                                {39, 6, 50},
                                                                {45, 6, 51},
                                                                {51, 6, 27}}));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->callsign(), "ABC 123?");
    EXPECT_EQ(id->emitterCategory(), 3);

    LogCapture log;
    // Emergency state 7 is not assigned. The message still decodes and keeps the number, while the
    // field text says UNDEFINED.
    auto emergency = decodeAs<ADSBAircraftStatusMessageV0>(
        MOPSVersion0, meOf({{1, 5, 28}, {6, 3, 1}, {9, 3, 7}}));
    ASSERT_TRUE(emergency);
    EXPECT_EQ(fieldText(*emergency, ADSBMessageField::EMG_STATE), "UNDEFINED");
    EXPECT_EQ(emergency->description(), "TC=AC_STATUS, ST=EMG, EMG=7");
    // 7700: A=7 (A4 A2 A1 at ME 17, 15, 13), B=7 (B4 B2 B1 at 23, 21, 19).
    auto squawk = decodeAs<ADSBAircraftStatusMessageV2>(MOPSVersion2, meOf({{1, 5, 28},
                                                                            {6, 3, 1},
                                                                            {13, 1, 1},
                                                                            {15, 1, 1},
                                                                            {17, 1, 1},
                                                                            {19, 1, 1},
                                                                            {21, 1, 1},
                                                                            {23, 1, 1}}));
    ASSERT_TRUE(squawk);
    EXPECT_EQ(squawk->modeACode(), 07700u);
    EXPECT_EQ(squawk->modeAOctString(), "7700");
    EXPECT_EQ(squawk->description(), "TC=AC_STATUS, ST=EMG, EMG=0, MA=7700");
    EXPECT_FALSE(ADSBDecoder().decode(MOPSVersion2, meOf({{1, 5, 28}, {6, 3, 2}})));
    EXPECT_TRUE(log.contains("Unsupported TCAS RA message detected."));
    EXPECT_FALSE(ADSBDecoder().decode(MOPSVersion0, meOf({{1, 5, 28}, {6, 3, 5}})));

    // The same bits are accepted for version 1 and refused for version 2, which takes subtype 1 in
    // the message that follows.
    EXPECT_TRUE(ADSBDecoder().decode(MOPSVersion1, meOf({{1, 5, 29}, {6, 2, 0}})));
    EXPECT_FALSE(ADSBDecoder().decode(MOPSVersion2, meOf({{1, 5, 29}, {6, 2, 0}})));
    auto target =
        ADSBDecoder().decode(MOPSVersion2, meOf({{1, 5, 29}, {6, 2, 1}, {8, 1, 1}, {40, 4, 9}}));
    ASSERT_TRUE(target);
    EXPECT_EQ(fieldText(*target, ADSBMessageField::NAC_P), "9");
    EXPECT_EQ(target->description(), "TC=TG_STATUS, ST=1, NACp=9, NICbaro=0, SIL=0, SILsupp=1");

    // The version passed in is 0, but version() reports the one the message itself carries in ME
    // bits 41 to 43.
    auto status = decodeAs<ADSBAircraftOperationalStatusMessage>(
        MOPSVersion0, meOf({{1, 5, 31}, {41, 3, 2}, {44, 1, 1}}));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->version(), MOPSVersion2);
    EXPECT_TRUE(status->nicSupplementA());
    EXPECT_EQ(status->description(), "TC=OP_STAT, VN=2, NICsa=1");
    // A version number above the known ones does not make the message fail; it reads as unknown.
    auto later = decodeAs<ADSBAircraftOperationalStatusMessage>(MOPSVersion1,
                                                                meOf({{1, 5, 31}, {41, 3, 5}}));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->version(), MOPSVersionUnknown);

    // 0xB8 is 10111 000, type code 23. The six bytes after it are handed over as they are.
    auto test = decodeAs<ADSBTestMessage>(MOPSVersion0, bytes("B80123456789AB"));
    ASSERT_TRUE(test);
    EXPECT_EQ(fieldText(*test, ADSBMessageField::DATA), "0123456789AB");
    EXPECT_EQ(test->testData(), bytes("0123456789AB"));
}

// Movement codes are not linear, so the cases sit at both sides of the changes in step width.
TEST(ADSBMessages, SurfaceMovement)
{
    struct Case
    {
        unsigned code;
        double knots;
        bool movement;
    };
    LogCapture log;
    // Codes 13 to 38 step by 0.5 kt, so 38 is 2 + 25 * 0.5 = 14.5. Codes 94 to 108 step by 2 kt,
    // so 108 is 70 + 14 * 2 = 98, and from 109 the step is 5 kt. Code 1 is a known standstill
    // while 0 and 125 carry no movement, so a speed of 0 alone does not tell them apart.
    for (const Case c :
         {Case{0, 0, false}, Case{1, 0, true}, Case{2, 0.125, true}, Case{9, 1, true},
          Case{38, 14.5, true}, Case{39, 15, true}, Case{93, 69, true}, Case{94, 70, true},
          Case{108, 98, true}, Case{109, 100, true}, Case{123, 170, true}, Case{124, 175, true},
          Case{125, 0, false}}) {
        auto m = decodeAs<ADSBSurfacePositionMessage>(
            MOPSVersion2, meOf({{1, 5, 6}, {6, 7, c.code}, {13, 1, 1}, {14, 7, 64}}));
        ASSERT_TRUE(m) << c.code;
        EXPECT_DOUBLE_EQ(m->groundSpeed(), c.knots) << c.code;
        EXPECT_EQ(m->movement(), c.movement) << c.code;
        // The seven-bit track counts in 360/128 degrees, so 64 is 180. It stays usable when the
        // movement code is not.
        EXPECT_DOUBLE_EQ(m->heading(), 180);
    }
    EXPECT_TRUE(log.contains("Reserved Movement Code: 125."));
}
