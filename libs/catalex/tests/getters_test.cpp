// Record getters that answer for any category.
#include "catalex.h"
#include "kit/hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using kit::hex;
using kit::Octets;

// Every generic getter gives its fixed not-valid value for the record.
void expect_nothing(const ast_datarecord_t& r)
{
    // The numbers that identify something use -1 as their empty value, because 0 could be a real
    // one; the same holds for track number, squawk and address below.
    const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
    EXPECT_EQ(s.valid, 0);
    EXPECT_EQ(s.sac, -1);
    EXPECT_EQ(s.sic, -1);
    const ast_timeofday_t t = ast_datarecord_get_timeofday(r);
    // One sum covers the flag and all four parts of the time, which are expected to be zero
    // together.
    EXPECT_EQ(t.valid + t.hour + t.minute + t.second + t.millisecond, 0);
    const ast_msgtype_value_t m = ast_datarecord_get_msgtype(r);
    EXPECT_EQ(m.valid, 0);
    EXPECT_EQ(m.type, AST_MSGTYPE_UNKNOWN);
    const ast_tracknum_value_t n = ast_datarecord_get_tracknum(r);
    EXPECT_EQ(n.valid, 0);
    EXPECT_EQ(n.tracknum, -1);
    const ast_squawk_t q = ast_datarecord_get_squawk(r);
    EXPECT_EQ(q.valid, 0);
    EXPECT_EQ(q.code, -1);
    EXPECT_EQ(q.garbled + q.not_last_scan, 0);
    const ast_callsign_t c = ast_datarecord_get_callsign(r);
    EXPECT_EQ(c.valid, 0);
    // Compares all nine octets, terminator included. A plain string comparison would stop at the
    // first zero and miss leftovers behind it.
    EXPECT_EQ(std::string(c.callsign, sizeof c.callsign), std::string(9, '\0'));
    const ast_icaoaddr_value_t a = ast_datarecord_get_icaoaddr(r);
    EXPECT_EQ(a.valid, 0);
    EXPECT_EQ(a.address, -1);
    // Zero is also a real latitude and longitude, so only the valid flag tells an absent position
    // from one at the origin.
    const ast_coordinate_t p = ast_datarecord_get_wgs84coord(r);
    EXPECT_EQ(p.valid, 0);
    EXPECT_EQ(p.latitude, 0.0);
    EXPECT_EQ(p.longitude, 0.0);
    for (const ast_double_value_t v :
         {ast_datarecord_get_flightlevel(r), ast_datarecord_get_selaltitude(r),
          ast_datarecord_get_speed(r), ast_datarecord_get_vrate(r)}) {
        EXPECT_EQ(v.valid, 0);
        EXPECT_EQ(v.value, 0.0);
    }
    const ast_polarcoord_t o = ast_datarecord_get_polarcoord(r);
    EXPECT_EQ(o.valid, 0);
    EXPECT_EQ(o.rho + o.theta, 0.0);
    // Heading and track have a flag each besides the common one. Their empty value is -1, since 0
    // degrees is a real direction.
    const ast_heading_t h = ast_datarecord_get_heading(r);
    EXPECT_EQ(h.valid, 0);
    EXPECT_EQ(h.heading_valid, 0);
    EXPECT_EQ(h.heading, -1.0);
    EXPECT_EQ(h.track_valid, 0);
    EXPECT_EQ(h.track, -1.0);
    const ast_cartesianvel_t v = ast_datarecord_get_cartesianvel(r);
    EXPECT_EQ(v.valid, 0);
    EXPECT_EQ(v.vx + v.vy, 0.0);
}

// Reaches the empty values in three ways: a record that fails to decode, a valid one holding no
// item the getters look for, and a category without getters.
TEST(RecordGetters, FixedValuesWhereNoGetterAnswers)
{
    struct Case
    {
        const char* label;
        int category;
        const char* record;
        bool valid;
    };
    for (const Case& c : {
             // The FSPEC 80 announces the first item, which takes two octets in this category, but
             // only one follows.
             Case{"record whose item is cut short", 48, "80 01", false},
             Case{"category whose getters find no item", 19, "40 01", true},
             Case{"category with no table", 99, "", true},
         }) {
        // The checks sit in a shared helper, so without this trace a failure would not tell which
        // row it came from.
        SCOPED_TRACE(c.label);
        const Octets octets = hex(c.record);
        ast_datarecord_t r{};
        // The row without octets has nothing to decode, so a zeroed record is marked valid by
        // hand.
        if (!octets.empty())
            r = ast_datarecord_decode(octets.data(), octets.size(), c.category, AST_UAP_STANDARD);
        else
            r.valid = 1;
        ASSERT_EQ(r.valid, c.valid ? 1 : 0);
        // The getters choose by category, and the record made by hand still has 0 there.
        r.category = c.category;
        expect_nothing(r);
    }
}

// FSPEC 80 selects the first item, whose octets 0a and 0b are SAC 10 and SIC 11.
TEST(RecordGetters, OnlyTheCategoryPicksTheGetter)
{
    const Octets octets = hex("80 0a0b");
    ast_datarecord_t r = ast_datarecord_decode(octets.data(), octets.size(), 48, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.sac, 10);
    EXPECT_EQ(s.sic, 11);
    // The same record under another profile answers the same.
    r.uap = AST_UAP_THALES;
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sac, 10);
    // A record that is not valid gives nothing, whatever it holds.
    r.valid = 0;
    // The items are still in the record; clearing the flag alone must be enough to hide them.
    EXPECT_EQ(ast_datarecord_get_sacsic(r).valid, 0);
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sac, -1);
}

// Aircraft identification is sent as eight characters padded with blanks.
TEST(RecordGetters, CallsignIsCutAtTheFirstBlank)
{
    struct Case
    {
        const char* sent;
        const char* expected;
    };
    // The last row starts with a blank, so the callsign is empty while the result still counts as
    // valid.
    for (const Case& c : {
             Case{"AB1", "AB1"},
             Case{"ABCDEFGH", "ABCDEFGH"},
             Case{"AB CD", "AB"},
             Case{" AB", ""},
         }) {
        SCOPED_TRACE(c.sent);
        ast_dataitem_aircraft_id_t id{};
        id.present = 1;
        std::snprintf(id.aircraft_id, sizeof id.aircraft_id, "%s", c.sent);
        // FSPEC with FRN 9 only (I048/240), then the six octets of the identification.
        uint8_t octets[8] = {0x01, 0x40};
        // Eight characters of six bits fill exactly these six octets. They follow a two-octet
        // FSPEC: 01 carries only the extension bit, and 40 is the second bit of the next octet, so
        // 7 + 2 = FRN 9.
        ASSERT_EQ(ast_dataitem_aircraft_id_encode(octets + 2, 6, &id).valid, 1);
        const ast_datarecord_t r =
            ast_datarecord_decode(octets, sizeof octets, 48, AST_UAP_STANDARD);
        ASSERT_EQ(r.valid, 1);
        const ast_callsign_t callsign = ast_datarecord_get_callsign(r);
        EXPECT_EQ(callsign.valid, 1);
        EXPECT_STREQ(callsign.callsign, c.expected);
        // Even a callsign of full length, such as ABCDEFGH, leaves the ninth octet as terminator.
        EXPECT_EQ(callsign.callsign[8], '\0');
    }
}

} // namespace
