// Record keywords: names, the word comparison, which categories offer which keyword,
// value texts and the reading of filter texts, including numbers that do not fit.
#include "catalex.h"
#include "kit/hex.h"

#include <gtest/gtest.h>

#include <string>

using kit::hex;
using kit::Octets;

namespace {

// Checks the keyword calls from two sides: name lookups, word comparison and category support need
// no record, while values and filters are tried on small records decoded from hex. One keyword
// index runs through the name, support, value and match calls, so a renumbering shows up in
// several tests at once. Helpers put known text in a local buffer before the call and return it as
// a string, which shows whether the call wrote, cleared or left it. The size given to this helper
// must not exceed its 64-byte buffer.
std::string name_of(unsigned index, size_t size = 64)
{
    char text[64] = "x";
    ast_keyword_name(text, size, index);
    return text;
}

TEST(Keywords, NamesAndDescriptions)
{
    EXPECT_EQ(name_of(1), "Timestamp Tx");
    EXPECT_EQ(name_of(14), "Vertical Rate");
    // 14 is the last index with a name. Past it the buffer is emptied, so the initial "x" must not
    // survive.
    EXPECT_EQ(name_of(15), "");
    EXPECT_EQ(name_of(0xFFFFFFFFu), "");
    // Six bytes hold the five characters and the terminator.
    EXPECT_EQ(name_of(9, 6), "WGS84");
    char text[80] = "x";
    ast_keyword_description(text, sizeof text, 10);
    EXPECT_STREQ(text, "Rho in NM, theta in degree");
    // The buffer still holds the description from the call before; a size of 1 has room for the
    // terminator alone, so the old text must go.
    ast_keyword_description(text, 1, 10);
    EXPECT_STREQ(text, "");
    ast_keyword_name(nullptr, 10, 1); // nowhere to write: nothing happens
}

struct WordCase
{
    const char* text;
    const char* pattern;
    bool case_sensitive;
    bool match;
};

// Only the first word of either side counts, so "track" matches "Track End", but it must match
// whole: "Tr" and "Track" fail in both directions. Blanks around the word are ignored even when
// case counts.
TEST(Keywords, FirstWordsCompare)
{
    const WordCase cases[] = {
        {"track", "Track", false, true},
        {"track", "Track End", false, true},
        {"Track End", "Track", false, true},
        {"track", "Track", true, false},
        {"  Track", "Track  ", true, true},
        {"Tr", "Track", false, false},
        {"Track", "Tr", false, false},
        {"Plot", "Track", false, false},
        {"", "", false, true},
        {"KLM123", "klm123", false, true},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(ast_keyword_match(c.text, c.pattern, c.case_sensitive), c.match)
            << "'" << c.text << "' '" << c.pattern << "'";
    EXPECT_FALSE(ast_keyword_match(nullptr, "Track", false));
    EXPECT_FALSE(ast_keyword_match("Track", nullptr, false));
}

TEST(Keywords, SupportFollowsTheGetterTables)
{
    EXPECT_TRUE(ast_datarecord_supports_keyword(34, 1));
    EXPECT_FALSE(ast_datarecord_supports_keyword(34, 3));
    EXPECT_TRUE(ast_datarecord_supports_keyword(48, 4));
    EXPECT_TRUE(ast_datarecord_supports_keyword(15, 14));
    // a geometric height is not offered as a flight level
    EXPECT_FALSE(ast_datarecord_supports_keyword(15, 5));
    // The category is known here and the index is one too high; the next two lines turn this
    // round, with a usable index and unknown categories.
    EXPECT_FALSE(ast_datarecord_supports_keyword(48, 15));
    EXPECT_FALSE(ast_datarecord_supports_keyword(99, 0));
    EXPECT_FALSE(ast_datarecord_supports_keyword(-1, 0));
}

// CAT048: SAC 25 SIC 10, Mode 3/A 7700 (garbled when asked), FL 350, track 300.
ast_datarecord_t record_048(const Octets& octets)
{
    // The octets start at the record itself with no block header in front, so the category has to
    // be passed in.
    return ast_datarecord_decode(octets.data(), octets.size(), 48, AST_UAP_STANDARD);
}

// A refused call comes back as "false:" plus the buffer, so "false:untouched" proves both the
// refusal and that nothing was written.
std::string keyword_of(const ast_datarecord_t& r, unsigned index, int flags = 0)
{
    char text[64] = "untouched";
    if (!ast_datarecord_get_keyword(text, sizeof text, r, index, flags))
        return std::string("false:") + text;
    return text;
}

struct MatchCase
{
    unsigned index;
    const char* text;
    bool match;
};

TEST(Keywords, RadarRecordValuesAndFilters)
{
    // After the two presence octets 8d 10 come 19 0a for 25/10, 0fc0 for octal 7700, 0578 = 1400
    // quarter flight levels = 350, and 012c = 300.
    const Octets octets = hex("8d 10 19 0a 0f c0 05 78 01 2c");
    const ast_datarecord_t r = record_048(octets);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(keyword_of(r, 0), "025/010");
    EXPECT_EQ(keyword_of(r, 2), "Track");
    EXPECT_EQ(keyword_of(r, 3), "300");
    EXPECT_EQ(keyword_of(r, 4), "7700");
    // The value text is in feet, while the filter below takes flight levels: "350" matches and
    // "35000" does not.
    EXPECT_EQ(keyword_of(r, 5), "35000");
    EXPECT_EQ(keyword_of(r, 1), "false:untouched");  // no time of day in the record
    EXPECT_EQ(keyword_of(r, 13), "false:untouched"); // no such getter for CAT048
    EXPECT_TRUE(ast_datarecord_contain_keyword(r, 4));
    EXPECT_FALSE(ast_datarecord_contain_keyword(r, 1));
    EXPECT_FALSE(ast_datarecord_contain_keyword(r, 15));

    const MatchCase cases[] = {
        {0, "25/10", true},
        {0, "25010", true},
        {0, " 25 / 10", false},
        {0, "25/11", false},
        {0, "99999999999999999999/10", false}, // does not fit: no value
        {2, "TRACK", true},
        {2, "track end", true},
        {2, "Plot", false},
        {3, "300", true},
        {3, "+300", true},
        {3, "301", false},
        {3, "4294967596", false}, // 300 + 2^32 must not wrap onto 300
        {4, "7700", true},
        {4, "07700", true},
        {4, "7707", false},
        {4, "7780", false}, // 8 is no octal digit
        {4, "7709", false},
        {4, "-7700", false},
        {4, "777777777777777777777777", false},
        {4, "", false},
        {5, "350", true},
        {5, "35000", false},
        {5, "92233720368547758", false}, // x 100 would overflow
        {5, "abc", false},
        {15, "350", false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(ast_datarecord_match_keyword(r, c.index, c.text, false), c.match)
            << c.index << " '" << c.text << "'";
    EXPECT_FALSE(ast_datarecord_match_keyword(r, 2, "track", true));
    EXPECT_FALSE(ast_datarecord_match_keyword(r, 0, nullptr, false));

    // Only 0f becomes 4f, which sets the garbled bit and leaves the code digits alone. The value
    // text gains a G, yet a plain "7700" filter still matches.
    const Octets garbled_octets = hex("8d 10 19 0a 4f c0 05 78 01 2c");
    const ast_datarecord_t garbled = record_048(garbled_octets);
    EXPECT_EQ(keyword_of(garbled, 4), "7700G");
    EXPECT_TRUE(ast_datarecord_match_keyword(garbled, 4, "7700", false));

    // A copy that differs in the valid flag alone, so the refusals below can have no other cause.
    ast_datarecord_t invalid = r;
    invalid.valid = 0;
    EXPECT_EQ(keyword_of(invalid, 0), "false:untouched");
    EXPECT_FALSE(ast_datarecord_match_keyword(invalid, 0, "25/10", false));
    EXPECT_FALSE(ast_datarecord_contain_keyword(invalid, 0));
    EXPECT_FALSE(ast_datarecord_get_keyword(nullptr, 10, r, 0, 0));
}

TEST(Keywords, MotionValuesAndFilters)
{
    // CAT020: SAC/SIC 1/2, Cartesian velocity vx 1 m/s, vy 0: track angle 90 only
    const Octets octets = hex("81 40 01 02 00 04 00 00");
    // The velocity counts quarters of a metre per second, so 0004 gives vx 1. With vy 0 the motion
    // is due east, hence 90 degrees.
    const ast_datarecord_t r =
        ast_datarecord_decode(octets.data(), octets.size(), 20, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(keyword_of(r, 12), "T:090.00");
    EXPECT_EQ(keyword_of(r, 13), "VX:+001.00 VY:+000.00");
    // Filters match within half of the last printed decimal: 90.004 passes and 90.006 fails. Each
    // part named must exist in the record, so "M:90 T:90" fails, and a velocity needs both
    // components.
    const MatchCase cases[] = {
        {12, "T:90.004", true},           {12, " T: 90", true},
        {12, "T:90.006", false},          {12, "M:90", false},
        {12, "M:90 T:90", false},         {13, "VX:1 VY:0", true},
        {13, "VX:1.004 VY:-0.004", true}, {13, "VX:1", false},
        {13, "VX:1 VY:0.01", false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(ast_datarecord_match_keyword(r, c.index, c.text, false), c.match)
            << c.index << " '" << c.text << "'";
}

TEST(Keywords, CoordinatesByFlags)
{
    // CAT015 with P84 at 45 N 90 W
    const Octets fixed = hex("81 04 19 0a 80 20 00 00 00 c0 00 00 00");
    // One unit is 180/2^31 degrees: 20000000 hex is 2^29, giving 45, and c0000000 is -2^30 as a
    // signed value, giving -90.
    const ast_datarecord_t r =
        ast_datarecord_decode(fixed.data(), fixed.size(), 15, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(keyword_of(r, 9), "450000N0900000W");
    EXPECT_EQ(keyword_of(r, 9, AST_KEYWORD_DMS_2DEC), "450000.00N0900000.00W");
    EXPECT_EQ(keyword_of(r, 9, AST_KEYWORD_DMS_6DEC), "450000.000000N0900000.000000W");
    EXPECT_EQ(keyword_of(r, 9, AST_KEYWORD_DEGREES), "45.000000, -90.000000");
    // The filter is in decimal degrees although the default value text is in degrees, minutes and
    // seconds. A difference of 0.0000005 is tolerated and 0.000002 is not.
    EXPECT_TRUE(ast_datarecord_match_keyword(r, 9, "45.0000005, -90", false));
    EXPECT_TRUE(ast_datarecord_match_keyword(r, 9, " 45 , -90.0", false));
    EXPECT_FALSE(ast_datarecord_match_keyword(r, 9, "45.000002, -90", false));
    EXPECT_FALSE(ast_datarecord_match_keyword(r, 9, "45", false));
    // Any comparison with NaN is false, so a check written as "reject if the difference is too
    // large" would wrongly let this through.
    EXPECT_FALSE(ast_datarecord_match_keyword(r, 9, "nan, nan", false));
}

} // namespace
