#include "support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

using namespace velmara::stellbase;
using namespace stellbase_test;

namespace {

struct HexCase
{
    unsigned int value;
    const char* hex;
};

void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << c.hex;
}

class ICAOAddrHex : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(ICAOAddrHex, FormatsUpperCaseZeroPaddedToSixDigits)
{
    EXPECT_EQ(ICAOAddr(GetParam().value).toHexStr(), qs(GetParam().hex));
}

INSTANTIATE_TEST_SUITE_P(Values, ICAOAddrHex,
                         ::testing::Values(HexCase{0, "000000"}, HexCase{0xABC, "000ABC"},
                                           HexCase{0xABCD, "00ABCD"}, HexCase{0x780A1B, "780A1B"},
                                           HexCase{0xFFFFFF, "FFFFFF"},
                                           // Upper bits are kept, not masked away.
                                           HexCase{0x1000000, "1000000"},
                                           HexCase{0xDEADBEEF, "DEADBEEF"}));

TEST(ICAOAddr, FromThreeOctetsMostSignificantFirst)
{
    const unsigned char octets[] = {0x78, 0x0A, 0x1B, 0xFF};
    EXPECT_EQ(ICAOAddr(octets).toUInt(), 0x780A1Bu);
    ICAOAddr a(0x12345678u);
    EXPECT_EQ(a.toUInt(), 0x12345678u);
    a.set(7);
    EXPECT_EQ(a.toUInt(), 7u);
}

TEST(Records, DefaultConstructedAreInvalidWithNullTexts)
{
    EXPECT_FALSE(Country().isValid());
    EXPECT_TRUE(Country().isoCode2().isNull());
    EXPECT_TRUE(Country().chineseName().isNull());
    EXPECT_TRUE(Region().code().isNull());
    EXPECT_FALSE(ICAOAddrInfo().isValid());
    EXPECT_EQ(ICAOAddrInfo().icaoAddr().toUInt(), 0u);
    EXPECT_FALSE(SACInfo().isValid());
    EXPECT_EQ(SACInfo().sac(), 0u);
    EXPECT_TRUE(SACInfo().region() == Region());
    EXPECT_FALSE(SensorInfo().isValid());
    EXPECT_TRUE(SensorInfo().name().isNull());
    EXPECT_FALSE(Aircraft().isValid());
    EXPECT_EQ(Aircraft().icaoAddr(), 0u);
    EXPECT_TRUE(Aircraft().registration().isNull());
}

struct RegionCase
{
    Region a;
    Region b;
    bool equal;
};

void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << c.a.code().toStdString() << "/" << c.a.name().toStdString() << " vs "
        << c.b.code().toStdString() << "/" << c.b.name().toStdString()
        << (c.equal ? " equal" : " different");
}

class RegionComparison : public ::testing::TestWithParam<RegionCase>
{
};

TEST_P(RegionComparison, ComparesCodesOfValidRegionsOnly)
{
    const RegionCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionComparison,
    ::testing::Values(RegionCase{Region(true, qs("EUR"), qs("Europe")),
                                 Region(true, qs("EUR"), qs("Other")), true},
                      RegionCase{Region(true, qs("EUR"), qs("Europe")),
                                 Region(true, qs("eur"), qs("Europe")), false},
                      RegionCase{Region(true, qs("EUR"), qs("Europe")),
                                 Region(true, qs("ASI"), qs("Europe")), false},
                      RegionCase{Region(), Region(), true},
                      // Invalid regions are equal whatever their texts.
                      RegionCase{Region(false, qs("EUR"), qs("x")), Region(), true},
                      RegionCase{Region(true, QString(), QString()), Region(), false},
                      RegionCase{Region(true, qs("EUR"), qs("Europe")),
                                 Region(false, qs("EUR"), qs("Europe")), false}));

TEST(Stellbase, BuildTextsHaveTheirForms)
{
    EXPECT_TRUE(
        QRegularExpression(qs("^\\d+\\.\\d+\\.\\d+$")).match(Stellbase::version()).hasMatch());
    EXPECT_TRUE(QRegularExpression(qs("^[0-9a-f]{7}$")).match(Stellbase::build()).hasMatch());
    EXPECT_FALSE(Stellbase::copyright().isEmpty());
    EXPECT_TRUE(Stellbase::contact().startsWith(qs("https://")));
}

} // namespace
