#include "support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <tuple>

using namespace velmara::stellbase;
using namespace stellbase_test;

namespace {

// Payload with only an ICAO address block; the other five blocks are empty.
QByteArray blocksPayload(const std::function<void(Payload&)>& blocks, quint32 count)
{
    Payload p;
    p.emptyBlocks(2).u32(count);
    blocks(p);
    p.emptyBlocks(3);
    return p.bytes;
}

struct AddrCase
{
    const char* what;
    unsigned int addr;
    const char* iso3; // nullptr: no block matches
};

void PrintTo(const AddrCase& c, std::ostream* os)
{
    *os << c.what;
}

class OverlappingBlocks : public ::testing::TestWithParam<AddrCase>
{
protected:
    static void SetUpTestSuite()
    {
        db = new Stellbase;
        // A wide block listed before a narrower block inside it, a block whose addr
        // has bits outside its mask, a block that also compares the upper bits,
        // and a block with an unknown country.
        ASSERT_TRUE(loadPayload(*db, blocksPayload(
                                         [](Payload& p) {
                                             p.u32(0x400000).u32(0xF00000);
                                             p.country(qs("GB"), qs("GBR"), qs("Wide"));
                                             p.u32(0x4CC000).u32(0xFFFC00);
                                             p.country(qs("IS"), qs("ISL"), qs("Narrow"));
                                             p.u32(0x4CC000).u32(0xFFF000);
                                             p.country(qs("XX"), qs("BAD"), qs("Never"));
                                             p.u32(0x500000).u32(0xFFF00000);
                                             p.country(qs("YY"), qs("TOP"), qs("Upper"));
                                             p.u32(0x600000).u32(0xFF0000);
                                             p.noCountry();
                                         },
                                         5)));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    static Stellbase* db;
};

Stellbase* OverlappingBlocks::db = nullptr;

TEST_P(OverlappingBlocks, FirstMatchingBlockInListOrderWins)
{
    const AddrCase& c = GetParam();
    const ICAOAddrInfo info = db->getICAOAddrDict().getICAOAddrInfo(ICAOAddr(c.addr));
    if (!c.iso3) {
        EXPECT_FALSE(info.isValid()) << c.what;
        EXPECT_EQ(info.icaoAddr().toUInt(), 0u) << c.what;
        EXPECT_FALSE(info.country().isValid()) << c.what;
        return;
    }
    EXPECT_TRUE(info.isValid()) << c.what;
    EXPECT_EQ(info.icaoAddr().toUInt(), c.addr) << c.what;
    EXPECT_EQ(info.country().isoCode3(), qs(c.iso3)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlappingBlocks,
    ::testing::Values(AddrCase{"inside the narrow block, wide listed first", 0x4CC100, "GBR"},
                      AddrCase{"wide block, low edge", 0x400000, "GBR"},
                      AddrCase{"wide block, high edge", 0x4FFFFF, "GBR"},
                      AddrCase{"upper bits ignored by a 24-bit mask", 0x7F400001, "GBR"},
                      AddrCase{"upper bits compared by a 32-bit mask", 0x500ABC, "TOP"},
                      AddrCase{"upper bits set under a 32-bit mask", 0x01500ABC, nullptr},
                      AddrCase{"no block covers it", 0x3FFFFF, nullptr},
                      AddrCase{"no block covers it (high)", 0xFFFFFF, nullptr}));

TEST(ICAOAddrLookup, UnknownCountryGivesValidAnswerWithInvalidCountry)
{
    Stellbase db;
    ASSERT_TRUE(loadPayload(
        db, blocksPayload([](Payload& p) { p.u32(0x600000).u32(0xFF0000).noCountry(); }, 1)));
    const ICAOAddrInfo info = db.getICAOAddrDict().getICAOAddrInfo(0x601234);
    EXPECT_TRUE(info.isValid());
    EXPECT_EQ(info.icaoAddr().toUInt(), 0x601234u);
    EXPECT_FALSE(info.country().isValid());
}

TEST(ICAOAddrLookup, ZeroMaskZeroAddrMatchesEverything)
{
    Stellbase db;
    ASSERT_TRUE(loadPayload(
        db, blocksPayload(
                [](Payload& p) { p.u32(0).u32(0).country(qs("ZZ"), qs("ANY"), qs("Any")); }, 1)));
    for (unsigned int a : {0u, 0x123456u, 0xFFFFFFu, 0xFFFFFFFFu})
        EXPECT_EQ(db.getICAOAddrDict().getICAOAddrInfo(a).country().isoCode3(), qs("ANY")) << a;
}

TEST(ICAOAddrLookup, EmptyDictionaryMissesEverything)
{
    Stellbase db;
    EXPECT_FALSE(db.getICAOAddrDict().isInited());
    const ICAOAddrInfo info = db.getICAOAddrDict().getICAOAddrInfo(0x780000);
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.icaoAddr().toUInt(), 0u);
}

// SAC areas, sensors and aircraft from a hand-made payload.
class Sources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Payload p;
        p.u32(2);
        p.str(qs("ASI")).region(true, qs("ASI"), qs("Asia"));
        p.str(qs("EUR")).region(true, qs("EUR"), qs("Europe"));
        p.u32(0);
        p.u32(0);
        // SAC 5 written as the file holds it: the entry read last is found first.
        p.u32(4);
        p.u32(5).region(true, qs("EUR"), qs("Europe")).u32(5).country(qs("FR"), qs("FRA"), qs("F"));
        p.u32(5).region(true, qs("ASI"), qs("Asia")).u32(5).country(qs("CN"), qs("CHN"), qs("C"));
        p.u32(5).region(false, {}, {}).u32(5).country(qs("DE"), qs("DEU"), qs("D"));
        p.u32(7).region(true, qs("EUR"), qs("Europe")).u32(7).country(qs("GB"), qs("GBR"), qs("G"));
        // Two sensors whose SAC x 1000 + SIC collide on 1002, and a second one of SAC 1/SIC 2.
        p.u32(3);
        for (auto [name, sac, sic] :
             {std::tuple{"first 1/2", 1u, 2u}, std::tuple{"0/1002", 0u, 1002u},
              std::tuple{"second 1/2", 1u, 2u}}) {
            p.u32(1002).str(qs(name)).str(qs("radar")).u32(sac).u32(sic);
            p.country(qs("DE"), qs("DEU"), qs("D"));
            p.str(qs("maker")).str(qs("model")).str(QString());
        }
        p.u32(2);
        p.u32(0x3C0001).octet(1).u32(0x3C0001).str(qs("D-AIXA")).str(qs("A359"));
        p.str(qs("Airbus A350-900")).str(qs("Lufthansa"));
        p.u32(0x780002).octet(0).u32(0x780002).str(qs("B-1")).str(QString());
        p.str(QString()).str(QString());
        ASSERT_TRUE(loadPayload(db, p.bytes));
    }
    Stellbase db;
};

TEST_F(Sources, SacListIsNewestFirst)
{
    const QList<SACInfo> list = db.getSACDict().getSACInfoList(5);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].country().isoCode2(), qs("DE"));
    EXPECT_EQ(list[1].country().isoCode2(), qs("CN"));
    EXPECT_EQ(list[2].country().isoCode2(), qs("FR"));
    for (const SACInfo& info : list) {
        EXPECT_TRUE(info.isValid());
        EXPECT_EQ(info.sac(), 5u);
    }
    EXPECT_TRUE(db.getSACDict().getSACInfoList(6).isEmpty());
}

TEST_F(Sources, SacByRegion)
{
    const SACDictionary& sacs = db.getSACDict();
    const RegionDictionary& regions = db.getRegionDict();
    EXPECT_EQ(sacs.getSACInfo(regions.fromCode(qs("ASI")), 5).country().isoCode2(), qs("CN"));
    EXPECT_EQ(sacs.getSACInfo(regions.fromCode(qs("EUR")), 5).country().isoCode2(), qs("FR"));
    // An invalid region finds the area whose region was unknown.
    EXPECT_EQ(sacs.getSACInfo(Region(), 5).country().isoCode2(), qs("DE"));
    // Codes are exact: a lower-case code names no region.
    EXPECT_EQ(sacs.getSACInfo(regions.fromCode(qs("eur")), 5).country().isoCode2(), qs("DE"));
    EXPECT_EQ(sacs.getSACInfo(regions.fromCode(qs("eur")), 7).isValid(), false);
    EXPECT_FALSE(sacs.getSACInfo(regions.fromCode(qs("ASI")), 7).isValid());
    const SACInfo miss = sacs.getSACInfo(regions.fromCode(qs("EUR")), 99);
    EXPECT_FALSE(miss.isValid());
    EXPECT_EQ(miss.sac(), 0u);
    EXPECT_FALSE(miss.country().isValid());
}

TEST_F(Sources, SensorLookupKeepsCollidingKeysApart)
{
    const QList<SensorInfo> one = db.getSensorDict().getSensorInfoList(1, 2);
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[0].name(), qs("second 1/2"));
    EXPECT_EQ(one[1].name(), qs("first 1/2"));
    EXPECT_TRUE(one[0].isValid());
    EXPECT_EQ(one[0].country().isoCode3(), qs("DEU"));
    EXPECT_TRUE(one[0].description().isNull());

    const QList<SensorInfo> other = db.getSensorDict().getSensorInfoList(0, 1002);
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0].name(), qs("0/1002"));
    EXPECT_EQ(other[0].sac(), 0u);
    EXPECT_EQ(other[0].sic(), 1002u);

    EXPECT_TRUE(db.getSensorDict().getSensorInfoList(1, 3).isEmpty());
}

TEST_F(Sources, AircraftAsStored)
{
    const Aircraft a = db.getAircraftDict().getAircraft(ICAOAddr(0x3C0001));
    EXPECT_TRUE(a.isValid());
    EXPECT_EQ(a.icaoAddr(), 0x3C0001u);
    EXPECT_EQ(a.registration(), qs("D-AIXA"));
    EXPECT_EQ(a.acType(), qs("A359"));
    EXPECT_EQ(a.acTypeDescription(), qs("Airbus A350-900"));
    EXPECT_EQ(a.operatorName(), qs("Lufthansa"));

    // The stored valid flag is returned as stored.
    const Aircraft stored = db.getAircraftDict().getAircraft(0x780002u);
    EXPECT_FALSE(stored.isValid());
    EXPECT_EQ(stored.registration(), qs("B-1"));

    const Aircraft miss = db.getAircraftDict().getAircraft(0x123456u);
    EXPECT_FALSE(miss.isValid());
    EXPECT_EQ(miss.icaoAddr(), 0u);
    EXPECT_TRUE(miss.registration().isNull());
}

} // namespace
