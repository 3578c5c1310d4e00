/*
 * Checks the helpers that read and write big-endian bit fields, map characters to 6-bit codes,
 * format coordinates as degrees, minutes and seconds, and fill or copy bounded buffers. The
 * parameterised suites take their rows from tables, with a PrintTo overload so that gtest can
 * describe a failing row, while the plain tests loop over small local cases. Refusal tests start
 * from known contents, so they see both the returned status and whether anything was written. The
 * tests share no state and can run in any order.
 */
#include "core/internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One field of n = octets.size() octets whose first k bits belong to something else, leaving 8 * n
// - k bits of value. The same bits are expected twice, once as two's complement and once as an
// unsigned number.
struct ReadCase
{
    std::vector<uint8_t> octets;
    int k;
    int32_t as_signed;
    uint32_t as_unsigned;
};

// gtest finds this overload through the argument's namespace, so it has to stay beside ReadCase.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << "bit " << c.k << " of";
    // Without the int cast a uint8_t would print as a character. Going back to std::dec matters
    // because the stream belongs to gtest and keeps its number base after this call.
    for (const uint8_t octet : c.octets)
        *os << " " << std::hex << std::uppercase << int(octet) << std::dec;
}

class BitsRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(BitsRead, SignedAndUnsignedFields)
{
    const ReadCase& c = GetParam();
    const int n = static_cast<int>(c.octets.size());
    // No row expects 12345, so a bit reader that returns true without storing a value fails the
    // comparison.
    int32_t s = 12345;
    uint32_t u = 12345;
    ASSERT_TRUE(ast_read_int_be_bits(&s, c.octets.data(), n, c.k));
    ASSERT_TRUE(ast_read_uint_be_bits(&u, c.octets.data(), n, c.k));
    EXPECT_EQ(s, c.as_signed);
    EXPECT_EQ(u, c.as_unsigned);
    // The plain readers take no k and treat the whole octets as the field, so they can agree with
    // the bit readers only in rows where k is 0.
    if (c.k == 0) {
        ASSERT_TRUE(ast_read_int_be(&s, c.octets.data(), n));
        ASSERT_TRUE(ast_read_uint_be(&u, c.octets.data(), n));
        EXPECT_EQ(s, c.as_signed);
        EXPECT_EQ(u, c.as_unsigned);
    }
}

// Taking {0xAB, 0xCD} with k = 4, the field is 0xBCD = 3021; its top bit is set, so the signed
// value is 3021 - 4096 = -1075. In {0xDF, 0xFF} with k = 2 the octets start with a 1, but the
// 14-bit field starts with a 0, so both readings give 8191.
INSTANTIATE_TEST_SUITE_P(
    Fields, BitsRead,
    ::testing::Values(
        ReadCase{{0xFF, 0x38}, 0, -200, 0xFF38}, ReadCase{{0x7F, 0xFF}, 0, 32767, 0x7FFF},
        ReadCase{{0x80, 0, 0, 0}, 0, INT32_MIN, 0x80000000u},
        ReadCase{{0xFF, 0xFF, 0xFF, 0xFF}, 0, -1, 0xFFFFFFFFu}, ReadCase{{0x80}, 0, -128, 0x80},
        ReadCase{{0x12, 0x34, 0x56}, 0, 0x123456, 0x123456},
        ReadCase{{0x80, 0x00, 0x00}, 0, -8388608, 0x800000},
        // k leading flag bits are not part of the field; the sign is the field's own top bit
        ReadCase{{0xFF, 0xFF}, 2, -1, 0x3FFF}, ReadCase{{0xDF, 0xFF}, 2, 8191, 0x1FFF},
        ReadCase{{0xAB, 0xCD}, 4, -1075, 0x0BCD}, ReadCase{{0xA0, 0x00}, 3, 0, 0},
        ReadCase{{0xFE}, 6, -2, 2}, ReadCase{{0x7F, 0xFF, 0xFF, 0xFF}, 1, -1, 0x7FFFFFFF},
        ReadCase{{0xC0, 0, 0, 0}, 1, -1073741824, 0x40000000}));

// The readers accept 1 to 4 octets and refuse k outside 0 to 6. They report failure through the
// return value and leave the destination as it was, so a caller's default survives a refused read.
TEST(Bits, ReadersRefuseBadArgumentsWithoutWriting)
{
    const uint8_t octets[5] = {1, 2, 3, 4, 5};
    struct Bad
    {
        const uint8_t* p;
        int n;
        int k;
    };
    // The limit on k does not depend on n: k = 7 is refused with two octets, although nine bits of
    // field would remain.
    for (const Bad& b :
         {Bad{octets, 0, 0}, Bad{octets, 5, 0}, Bad{octets, -1, 0}, Bad{octets, 2, 7},
          Bad{octets, 2, 8}, Bad{octets, 2, -1}, Bad{nullptr, 2, 0}}) {
        int32_t s = 77;
        uint32_t u = 77;
        EXPECT_FALSE(ast_read_int_be_bits(&s, b.p, b.n, b.k)) << b.n << " " << b.k;
        EXPECT_FALSE(ast_read_uint_be_bits(&u, b.p, b.n, b.k)) << b.n << " " << b.k;
        EXPECT_EQ(s, 77);
        EXPECT_EQ(u, 77u);
        if (b.k == 0) {
            EXPECT_FALSE(ast_read_int_be(&s, b.p, b.n));
            EXPECT_FALSE(ast_read_uint_be(&u, b.p, b.n));
        }
    }
    // A null destination is refused too, even when the source and the widths are good.
    EXPECT_FALSE(ast_read_int_be(nullptr, octets, 2));
    EXPECT_FALSE(ast_read_uint_be_bits(nullptr, octets, 2, 1));
}

// Writers: the octets before and after the field, and the k leading bits, keep what
// the buffer held. Each case writes into a pre-filled buffer of n + 2 octets with the
// field starting at offset 1.
struct WriteCase
{
    const char* name;
    int n;
    int k;
    // Signed writers get this value cast to int32_t. Both kinds keep only the low 8 * n - k bits,
    // so one expected result serves all the writers.
    uint32_t value;
    // Fills the whole buffer first, so it supplies the two guard octets and also the k leading
    // bits that must survive.
    uint8_t fill;
    std::vector<uint8_t> expected; // the n field octets
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class BitsWrite : public ::testing::TestWithParam<WriteCase>
{
};

// Runs one row through up to four writers: 0 is signed, 1 signed with k, 2 unsigned and 3 unsigned
// with k. Each gets a fresh buffer, so octets left by one writer cannot hide a missing write by
// the next.
TEST_P(BitsWrite, KeepsNeighbouringBits)
{
    const WriteCase& c = GetParam();
    for (int writer = 0; writer < 4; ++writer) {
        if (c.k != 0 && (writer == 0 || writer == 2))
            continue; // the plain writers have no k
        std::vector<uint8_t> buf(c.n + 2, c.fill);
        // Stays true for writers 1 and 2, whose calls give no status here; for them the buffer
        // contents are the whole check.
        bool ok = true;
        switch (writer) {
        case 0:
            ok = ast_write_int_be(buf.data() + 1, c.n, static_cast<int32_t>(c.value));
            break;
        case 1:
            ast_write_int_be_bits(buf.data() + 1, c.n, static_cast<int32_t>(c.value), c.k);
            break;
        case 2:
            ast_write_uint_be(buf.data() + 1, c.n, c.value);
            break;
        case 3:
            ok = ast_write_uint_be_bits(buf.data() + 1, c.n, c.value, c.k);
            break;
        }
        EXPECT_TRUE(ok) << c.name << " writer " << writer;
        // The front and back octets catch a write that starts one octet early or runs one too far.
        EXPECT_EQ(buf.front(), c.fill) << c.name << " writer " << writer;
        EXPECT_EQ(buf.back(), c.fill) << c.name << " writer " << writer;
        EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 1, buf.end() - 1), c.expected)
            << c.name << " writer " << writer;
    }
}

// For negative_14_bits, -2 cut to 14 bits is 0x3FFE, and the fill 0xC0 supplies the two leading
// ones, giving 0xFFFE. For mask_to_width, 0xFF has only two bits of room after k = 6, so 0x03 is
// stored and the excess is dropped without an error.
INSTANTIATE_TEST_SUITE_P(
    Fields, BitsWrite,
    ::testing::Values(
        WriteCase{"minus_one_3", 3, 0, 0xFFFFFFFFu, 0x00, {0xFF, 0xFF, 0xFF}},
        WriteCase{"low_bits_only", 2, 0, 0x12345678u, 0xAA, {0x56, 0x78}},
        WriteCase{"four_octets", 4, 0, 0x01020304u, 0xAA, {0x01, 0x02, 0x03, 0x04}},
        WriteCase{"keep_101", 2, 3, 0xFFFF, 0x00, {0x1F, 0xFF}},
        WriteCase{"keep_ones", 2, 3, 0, 0xFF, {0xE0, 0x00}},
        WriteCase{"negative_14_bits", 2, 2, static_cast<uint32_t>(-2), 0xC0, {0xFF, 0xFE}},
        WriteCase{"mask_to_width", 1, 6, 0xFF, 0x00, {0x03}},
        WriteCase{"thirty_one_bits", 4, 1, 0xFFFFFFFFu, 0x00, {0x7F, 0xFF, 0xFF, 0xFF}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// 0xA0 is 101 followed by five zeros. Writing thirteen ones after k = 3 gives 0xBF 0xFF, with the
// 101 still in front.
TEST(Bits, WriteUintBitsKeepsLeadingFlags)
{
    uint8_t buf[2] = {0xA0, 0x00};
    ASSERT_TRUE(ast_write_uint_be_bits(buf, 2, 0xFFFF, 3));
    EXPECT_EQ(buf[0], 0xBF);
    EXPECT_EQ(buf[1], 0xFF);
    // Writing the flags after the field must not clear the field either.
    buf[0] = static_cast<uint8_t>((buf[0] & 0x1F) | 0x40);
    // The first octet is now (0xBF & 0x1F) | 0x40 = 0x5F, so the flags changed from 101 to 010
    // while the field still reads as thirteen ones.
    uint32_t field = 0;
    ASSERT_TRUE(ast_read_uint_be_bits(&field, buf, 2, 3));
    EXPECT_EQ(field, 0x1FFFu);
}

// Covers every accepted pair of n and k, which means fields from 2 bits (n = 1, k = 6) to 32 bits
// (n = 4, k = 0), at both ends of the signed range and around zero.
TEST(Bits, SignedRoundTripOverEveryWidth)
{
    for (int n = 1; n <= 4; ++n)
        for (int k = 0; k < 7; ++k) {
            const int width = 8 * n - k;
            // The limits are computed in 64 bits because a 32-bit int could not hold 1 << 31 for
            // the widest field. At width 2 they are -2 and 1, so some of the seven values repeat,
            // which does no harm.
            const int64_t lo = -(int64_t{1} << (width - 1));
            const int64_t hi = (int64_t{1} << (width - 1)) - 1;
            for (int64_t v : {lo, lo + 1, int64_t{-1}, int64_t{0}, int64_t{1}, hi - 1, hi}) {
                uint8_t buf[4] = {0x55, 0x55, 0x55, 0x55};
                ast_write_int_be_bits(buf, n, static_cast<int32_t>(v), k);
                int32_t back = 0;
                ASSERT_TRUE(ast_read_int_be_bits(&back, buf, n, k));
                EXPECT_EQ(back, v) << "n=" << n << " k=" << k;
                // Compares just the k leading bits with the 0x55 fill. With k = 3 both sides are
                // 0x55 >> 5 = 2; with k = 0 the octet is shifted out completely and 0 remains.
                EXPECT_EQ(buf[0] >> (8 - k), k == 0 ? 0 : 0x55 >> (8 - k))
                    << "n=" << n << " k=" << k;
            }
        }
}

// Bad lengths, bad k and null buffers must leave memory alone. The calls without a checked status
// rely on the final memcmp, and those given a null pointer only have to return.
TEST(Bits, WritersRefuseBadArgumentsWithoutWriting)
{
    uint8_t buf[6] = {9, 9, 9, 9, 9, 9};
    const uint8_t before[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(ast_write_int_be(buf, 0, 1));
    EXPECT_FALSE(ast_write_int_be(buf, 5, 1));
    EXPECT_FALSE(ast_write_int_be(nullptr, 2, 1));
    ast_write_int_be_bits(buf, 5, 1, 0);
    ast_write_int_be_bits(buf, 2, 1, 7);
    ast_write_int_be_bits(nullptr, 2, 1, 0);
    ast_write_uint_be(buf, 0, 1);
    ast_write_uint_be(nullptr, 1, 1);
    EXPECT_FALSE(ast_write_uint_be_bits(buf, 2, 1, 7));
    EXPECT_FALSE(ast_write_uint_be_bits(buf, 2, 1, -1));
    EXPECT_FALSE(ast_write_uint_be_bits(nullptr, 2, 1, 0));
    EXPECT_EQ(std::memcmp(buf, before, sizeof buf), 0);
}

// Codes are looked up by their low six bits: 65 is 0x41, which leaves 1 and gives 'A', and 0xC0 |
// 13 gives 'M'. A zero character marks a code that has no letter, digit or space.
TEST(Bits, IcaoCharacters)
{
    struct Case
    {
        uint8_t code;
        char ascii;
    };
    for (const Case& c : {Case{1, 'A'}, Case{26, 'Z'}, Case{65, 'A'}, Case{32, ' '}, Case{48, '0'},
                          Case{57, '9'}, Case{0, 0}, Case{27, 0}, Case{31, 0}, Case{33, 0},
                          Case{47, 0}, Case{58, 0}, Case{63, 0}, Case{0xC0 | 13, 'M'}})
        EXPECT_EQ(ast_icao_char_to_ascii(c.code), c.ascii) << int(c.code);

    struct Back
    {
        char ascii;
        uint8_t code;
    };
    // Lower case folds to the upper case code, so 'z' gives 26. Code 0 is the answer for anything
    // that cannot be encoded, including 0xC4, which is negative where char is signed.
    for (const Back& b : {Back{'A', 1}, Back{'z', 26}, Back{'m', 13}, Back{'0', 48}, Back{'9', 57},
                          Back{' ', 32}, Back{'@', 0}, Back{'[', 0}, Back{'-', 0}, Back{'\0', 0},
                          Back{static_cast<char>(0xC4), 0}})
        EXPECT_EQ(ast_ascii_to_icao_char(b.ascii), b.code) << b.ascii;

    // Every printable code survives the round trip.
    for (int code = 0; code < 64; ++code) {
        const char c = ast_icao_char_to_ascii(static_cast<uint8_t>(code));
        // Codes without a character give 0 and are skipped, since encoding that 0 could not
        // restore them.
        if (c != 0) {
            EXPECT_EQ(ast_ascii_to_icao_char(c), code);
        }
    }
}

// One coordinate in degrees with its three texts: whole seconds, two decimals and six decimals.
// Each form rounds on its own, so the shorter texts are not simply the long one cut off.
struct DmsCase
{
    double lat;
    double lon;
    const char* plain;
    const char* two;
    const char* six;
};

void PrintTo(const DmsCase& c, std::ostream* os)
{
    *os << c.lat << " " << c.lon;
}

class BitsDms : public ::testing::TestWithParam<DmsCase>
{
};

TEST_P(BitsDms, Texts)
{
    const DmsCase& c = GetParam();
    char buf[64];
    EXPECT_STREQ(ast_latlon_to_dms_str(buf, sizeof buf, c.lat, c.lon), c.plain);
    EXPECT_STREQ(ast_latlon_to_dms_str_2dec(buf, sizeof buf, c.lat, c.lon), c.two);
    EXPECT_STREQ(ast_latlon_to_dms_str_6dec(buf, sizeof buf, c.lat, c.lon), c.six);
}

// Latitude 51.99999 is 51 degrees 59 minutes 59.964 seconds: whole seconds round to 60 and carry
// to 520000, while two decimals still show 59.96. Zero counts as S and W, and an exact half second
// rounds up, so 0.5 seconds prints as 1.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, BitsDms,
    ::testing::Values(DmsCase{51.5, -0.25, "513000N0001500W", "513000.00N0001500.00W",
                              "513000.000000N0001500.000000W"},
                      DmsCase{0, 0, "000000S0000000W", "000000.00S0000000.00W",
                              "000000.000000S0000000.000000W"},
                      DmsCase{-33.8688, 151.2093, "335208S1511233E", "335207.68S1511233.48E",
                              "335207.680000S1511233.480000E"},
                      // Rounding carries into minutes and degrees instead of printing 60 seconds
                      DmsCase{51.99999, 179.999999, "520000N1800000E", "515959.96N1800000.00E",
                              "515959.964000N1795959.996400E"},
                      DmsCase{51.999999, 10.0 - 1e-9, "520000N0100000E", "520000.00N0100000.00E",
                              "515959.996400N0095959.999996E"},
                      DmsCase{12.0 + 59.0 / 60 + 59.5 / 3600, 0.5 / 3600, "130000N0000001E",
                              "125959.50N0000000.50E", "125959.500000N0000000.500000E"},
                      DmsCase{-90, -180, "900000S1800000W", "900000.00S1800000.00W",
                              "900000.000000S1800000.000000W"}));

// For any coordinate the text reads back to within half of its last unit, and never
// shows 60 minutes or seconds.
TEST(Bits, DmsReadsBackWithinHalfUnit)
{
    // A fixed seed repeats the same draws on every run with the same library, so a failure can be
    // reproduced.
    std::mt19937_64 rng(20261217);
    std::uniform_real_distribution<double> lat_dist(-90.0, 90.0);
    std::uniform_real_distribution<double> lon_dist(-180.0, 180.0);
    struct Form
    {
        char* (*fn)(char*, size_t, double, double);
        int decimals;
    };
    for (const Form& f : {Form{ast_latlon_to_dms_str, 0}, Form{ast_latlon_to_dms_str_2dec, 2},
                          Form{ast_latlon_to_dms_str_6dec, 6}}) {
        // One unit of the last printed digit, in degrees. With two decimals that is 0.01 / 3600,
        // about 2.8e-6.
        const double unit = std::pow(10.0, -f.decimals) / 3600.0;
        for (int i = 0; i < 20000; ++i) {
            // Half the draws sit just below a whole minute, where carrying matters.
            double lat = lat_dist(rng);
            double lon = lon_dist(rng);
            if (i % 2) {
                // Three tenths of a unit is less than half, so the text must round to the whole
                // minute. For positive values that forces a carry; for negative ones the
                // subtraction enlarges the magnitude, so they round down to the minute instead.
                lat = std::round(lat * 60) / 60 - unit * 0.3;
                lon = std::round(lon * 60) / 60 - unit * 0.3;
            }
            char buf[64];
            ASSERT_NE(f.fn(buf, sizeof buf, lat, lon), nullptr);
            int lat_d = 0, lat_m = 0, lon_d = 0, lon_m = 0;
            double lat_s = 0, lon_s = 0;
            char ns = 0, ew = 0;
            // Seconds take two digits, or two digits, a point and the decimals: 2, 5 or 9
            // characters.
            const int width = f.decimals == 0 ? 2 : 3 + f.decimals;
            char pattern[64];
            // The numbers in the text touch each other, so sscanf needs fixed widths to split
            // them. For two decimals the pattern becomes %2d%2d%5lf%c%3d%2d%5lf%c.
            std::snprintf(pattern, sizeof pattern, "%%2d%%2d%%%dlf%%c%%3d%%2d%%%dlf%%c", width,
                          width);
            ASSERT_EQ(
                std::sscanf(buf, pattern, &lat_d, &lat_m, &lat_s, &ns, &lon_d, &lon_m, &lon_s, &ew),
                8)
                << buf;
            EXPECT_LT(lat_m, 60) << buf;
            EXPECT_LT(lon_m, 60) << buf;
            EXPECT_LT(lat_s, 60.0) << buf;
            EXPECT_LT(lon_s, 60.0) << buf;
            EXPECT_EQ(ns, lat > 0 ? 'N' : 'S');
            EXPECT_EQ(ew, lon > 0 ? 'E' : 'W');
            // The extra 1e-9 degree absorbs floating-point error. It is larger than half a unit of
            // the six-decimal form, about 1.4e-10, so the exact strings in the table above are
            // what fix those last digits.
            EXPECT_NEAR(lat_d + lat_m / 60.0 + lat_s / 3600.0, std::fabs(lat), unit * 0.5 + 1e-9)
                << buf;
            EXPECT_NEAR(lon_d + lon_m / 60.0 + lon_s / 3600.0, std::fabs(lon), unit * 0.5 + 1e-9)
                << buf;
        }
    }
}

// A null buffer or a size of 0 gives null and writes nothing, whereas an unusable coordinate gives
// the buffer back holding an empty text.
TEST(Bits, DmsBadArguments)
{
    char buf[32] = "keep";
    EXPECT_EQ(ast_latlon_to_dms_str(nullptr, 32, 1, 1), nullptr);
    EXPECT_EQ(ast_latlon_to_dms_str_2dec(buf, 0, 1, 1), nullptr);
    EXPECT_EQ(ast_latlon_to_dms_str_6dec(buf, 0, 1, 1), nullptr);
    EXPECT_STREQ(buf, "keep");
    // Coordinates without a meaningful text give the empty text, never a garbled one.
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY), 1e300}) {
        EXPECT_STREQ(ast_latlon_to_dms_str(buf, sizeof buf, bad, 1), "");
        EXPECT_STREQ(ast_latlon_to_dms_str_6dec(buf, sizeof buf, 1, bad), "");
    }
}

TEST(Bits, ByteToBinaryText)
{
    // Eight digits and the terminator need exactly nine characters. One fewer is refused outright
    // below, with no shortened text left behind.
    char buf[9];
    EXPECT_STREQ(ast_byte_to_bin_str(buf, sizeof buf, 0xA5), "10100101");
    EXPECT_STREQ(ast_byte_to_bin_str(buf, sizeof buf, 0x00), "00000000");
    EXPECT_STREQ(ast_byte_to_bin_str(buf, sizeof buf, 0x01), "00000001");
    char small[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(ast_byte_to_bin_str(small, sizeof small, 0xFF), nullptr);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(ast_byte_to_bin_str(nullptr, 9, 0xFF), nullptr);
}

// The arguments are destination, its size, the value and the count. Zero means the whole count was
// written; other results report a null destination or a count that was cut.
TEST(Bits, MemsetStaysInsideDestination)
{
    uint8_t buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(ast_memset_s(buf, 4, 0, 4), 0);
    EXPECT_EQ(buf[3], 0);
    EXPECT_EQ(buf[4], 1);
    // A count larger than the destination is cut to it and reported.
    EXPECT_NE(ast_memset_s(buf, 6, 0xEE, 100), 0);
    EXPECT_EQ(buf[5], 0xEE);
    EXPECT_EQ(buf[6], 1);
    EXPECT_EQ(buf[7], 1);
    // With a count below the size only the first two octets change, so buf[2] keeps the 0xEE from
    // the call before.
    EXPECT_EQ(ast_memset_s(buf, 8, 0x22, 2), 0);
    EXPECT_EQ(buf[1], 0x22);
    EXPECT_EQ(buf[2], 0xEE);
    EXPECT_NE(ast_memset_s(nullptr, 8, 0, 8), 0);
}

// The size includes the terminator: "ABCDEFGH" with size 5 keeps four characters. A null source
// copies as an empty text.
TEST(Bits, StrCopy)
{
    struct Case
    {
        const char* source;
        size_t size;
        const char* expected;
    };
    for (const Case& c :
         {Case{"ABCDEFGH", 5, "ABCD"}, Case{"ABC", 4, "ABC"}, Case{"ABC", 10, "ABC"},
          Case{"ABC", 1, ""}, Case{"", 4, ""}, Case{nullptr, 4, ""}}) {
        char buf[16];
        std::memset(buf, 'z', sizeof buf);
        EXPECT_EQ(ast_str_copy(buf, c.source, c.size), buf);
        EXPECT_STREQ(buf, c.expected);
        // The first octet past the given size must still hold the fill. The largest size is 10, so
        // this index stays inside the 16 octets.
        EXPECT_EQ(buf[c.size], 'z');
    }
    char untouched[4] = {'q', 'q', 'q', 'q'};
    // Size 0 leaves no room even for a terminator, so nothing may be written.
    ast_str_copy(untouched, "abc", 0);
    EXPECT_EQ(untouched[0], 'q');
    EXPECT_EQ(ast_str_copy(nullptr, "abc", 4), nullptr);
}

TEST(Bits, NullTextsPrintEmpty)
{
    EXPECT_STREQ(ast_str_or_empty(nullptr), "");
    const char* text = "Velmara";
    // EXPECT_EQ on two char pointers compares addresses, so this demands the caller's own pointer
    // back and not an equal copy.
    EXPECT_EQ(ast_str_or_empty(text), text);
}

} // namespace
