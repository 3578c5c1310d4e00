// Conversion of CAT034 and CAT048 flat structures into CAT002 and CAT001, and that the
// results assemble into the older categories' records.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>

using kit::hex;
using kit::Octets;

namespace {

// Takes whole structures, padding octets included, so it asks more than a member by member
// comparison with zero would.
bool all_zero(const void* p, size_t size)
{
    const auto* o = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
        if (o[i] != 0)
            return false;
    return true;
}

// The base fixture supplies the captured log the tests below query; ConvertTable checks no log and
// does without it.
class Convert : public kit::LogTest
{
};

TEST_F(Convert, InvalidInputGivesZeroWithoutLog)
{
    // Value initialisation leaves valid at 0, so the items set next must not reach the result
    // although they are present.
    ast_cat034_t c034{};
    c034.i034_000 = {1, 3};
    const ast_cat002_t c002 = ast_datarecord_convert_034_002(c034);
    EXPECT_TRUE(all_zero(&c002, sizeof c002));
    ast_cat048_t c048{};
    c048.i048_010 = {1, 1, 2};
    const ast_cat001_t c001 = ast_datarecord_convert_048_001(c048);
    EXPECT_TRUE(all_zero(&c001, sizeof c001));
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

TEST_F(Convert, ServiceMessageToCat002)
{
    // The first octet f8 announces five items, in CAT034 order: 010, 000, 030, 020, 041. The time
    // 123456 thus comes before the sector octet 40.
    const Octets o = hex("f8 0102 02 123456 40 0100");
    const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 34, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_cat002_t c = ast_datarecord_convert_034_002(ast_datarecord_034_disassemble(r));
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.i002_000.message_type, 2u);
    EXPECT_EQ(c.i002_020.raw, 64u);
    // Only the raw sector is carried. The azimuth stays at -1.0 instead of the 90 degrees that 64
    // of 256 steps would give, so callers must not read it as an angle.
    EXPECT_EQ(c.i002_020.lsb, 0.0);
    EXPECT_EQ(c.i002_020.azimuth, -1.0);
    EXPECT_EQ(c.i002_030.raw, 0x123456u);
    EXPECT_EQ(c.i002_041.present, 0); // not carried over
    uint8_t buffer[32];
    const ast_datarecord_t out =
        ast_datarecord_002_assemble(buffer, sizeof buffer, c, AST_UAP_STANDARD);
    ASSERT_EQ(out.valid, 1);
    // CAT002 order: 010, 000, 020, 030.
    EXPECT_EQ(kit::to_hex(out.data, out.length), "f0 01 02 02 40 12 34 56");

    ast_cat034_t geo{};
    geo.valid = 1;
    // A message type without a CAT002 counterpart costs only its own item: the result stays valid,
    // keeps the source identifier and logs a warning.
    geo.i034_000 = {1, 3};
    geo.i034_010 = {1, 9, 8};
    const ast_cat002_t g = ast_datarecord_convert_034_002(geo);
    EXPECT_EQ(g.valid, 1);
    EXPECT_EQ(g.i002_000.present, 0);
    EXPECT_EQ(g.i002_010.sac, 9u);
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "Unsupported I034/000 message type 3 detected."))
        << log.dump();
}

TEST_F(Convert, TargetReportToCat001)
{
    ast_cat048_t in{};
    in.valid = 1;
    in.i048_010 = {1, 20, 2};
    ast_dataitem_048_020_init(&in.i048_020);
    in.i048_020.present = 1;
    in.i048_020.typ = 5; // Mode S roll-call
    in.i048_020.rdp = 2;
    in.i048_020.spi = 1;
    ast_dataitem_048_040_init(&in.i048_040);
    in.i048_040.present = 1;
    in.i048_040.rho = 32.5;
    in.i048_040.theta = 90.0;
    ast_dataitem_048_042_init(&in.i048_042);
    in.i048_042.present = 1;
    // CAT048 counts position in steps half the size of CAT001's, so raw values are halved. Odd
    // values of both signs show the rounding towards zero: -3 gives -1, where an arithmetic shift
    // would give -2.
    in.i048_042.x_raw = -3;
    in.i048_042.y_raw = 3;
    in.i048_070 = {1, 0, 1, 0, 0, 0x0a3c};
    in.i048_090 = {1, 1, 0, 400};
    in.i048_140.present = 1;
    // The older item has two octets, so only the low 16 bits of the time survive: 0x123456 becomes
    // 0x3456.
    in.i048_140.raw = 0x123456;
    in.i048_161.present = 1;
    in.i048_161.track_number = 0x123;
    in.i048_170 = {1, 1, 2, 0, 0, 1};
    in.i048_200.present = 1;
    in.i048_200.raw_ground_speed = 0x100;
    in.i048_200.raw_heading = 0x2000;
    // Set only to show that scaled speed is not carried over: the result holds 0.0, and assembly
    // writes the raw 0x100 and 0x2000.
    in.i048_200.ground_speed = 123.0;

    const ast_cat001_t c = ast_datarecord_convert_048_001(in);
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.i001_020.typ, 1);
    EXPECT_EQ(c.i001_020.ssr_psr, 2);
    EXPECT_EQ(c.i001_020.ant, 2);
    EXPECT_EQ(c.i001_020.spi, 1);
    EXPECT_EQ(c.i001_042.x_raw, -1);
    EXPECT_EQ(c.i001_042.y_raw, 1);
    EXPECT_EQ(c.i001_070.garbled, 1);
    EXPECT_EQ(c.i001_141.raw, 0x3456u);
    EXPECT_EQ(c.i001_170.con, 1);
    EXPECT_EQ(c.i001_170.rad, 1);
    EXPECT_EQ(c.i001_170.man, 1);
    EXPECT_EQ(c.i001_170.rdpc, 2);
    EXPECT_EQ(c.i001_200.ground_speed, 0.0);

    uint8_t buffer[128];
    const ast_datarecord_t out =
        ast_datarecord_001_assemble(buffer, sizeof buffer, &c, &AST_UAP_STANDARD);
    // Range and azimuth are given here as scaled values alone: 32.5 in steps of 1/128 is 0x1040,
    // and 90 degrees is 0x4000. Chain 2 is written as a set bit in both ac (020) and e8 (170).
    ASSERT_EQ(out.valid, 1);
    // 010, 020, 161, 040, 042, 200, 070 | 090, 141, 170.
    EXPECT_EQ(kit::to_hex(out.data, out.length),
              "ff c4 14 02 ac 01 23 10 40 40 00 ff ff 00 01 01 00 20 00 4a 3c 01 90 34 56 e8");

    // Without I048/020 the chain is 1; without I048/161 the report is a plot.
    in.i048_020.present = 0;
    in.i048_161.present = 0;
    in.i048_170 = {1, 0, 1, 0, 0, 0};
    const ast_cat001_t plot = ast_datarecord_convert_048_001(in);
    EXPECT_EQ(plot.i001_170.rdpc, 1);
    EXPECT_EQ(plot.i001_170.rad, 0);
    EXPECT_EQ(plot.i001_170.man, 0);
    EXPECT_EQ(plot.i001_020.present, 0);
}

TEST(ConvertTable, DetectionTypes)
{
    // Indexed by the CAT048 detection type. Mode S types fold into the older values: 4 and 5 count
    // as secondary only (2), 6 and 7 as secondary with primary (3).
    const int expected[] = {0, 1, 2, 3, 2, 2, 3, 3};
    for (int typ = 0; typ < 8; ++typ) {
        ast_cat048_t in{};
        in.valid = 1;
        in.i048_020.present = 1;
        in.i048_020.typ = typ;
        in.i048_020.rdp = 1;
        EXPECT_EQ(ast_datarecord_convert_048_001(in).i001_020.ssr_psr, expected[typ]) << typ;
    }
}

} // namespace
