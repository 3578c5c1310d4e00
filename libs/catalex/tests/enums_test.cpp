/*
 * Checks the text and mapping functions for enumerated codes, and the map links built from a
 * latitude and longitude, by comparing each result with a literal from a table. Codes go through
 * two separate steps: a from_int function folds a received number into a known code, and a to_str
 * function turns a code into text, with its own fallback for codes it does not know. The plain
 * enumerations share one parameterised test fed by rows of PlainCase, while those with a second
 * argument that selects name or description have tests of their own. The tests share no state and
 * can run in any order.
 */
#include "catalex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The number is padded to at least three digits but never cut to three, so 1 gives I001 and 1234
// gives I1234. The text goes into the caller's buffer, which is also the return value on success.
TEST(EnumTexts, CategoryText)
{
    char buf[16];
    EXPECT_STREQ(ast_category_to_str(buf, sizeof buf, 48), "I048");
    EXPECT_STREQ(ast_category_to_str(buf, sizeof buf, 1), "I001");
    EXPECT_STREQ(ast_category_to_str(buf, sizeof buf, 240), "I240");
    EXPECT_STREQ(ast_category_to_str(buf, sizeof buf, 1234), "I1234");
    // Three octets hold two characters and the terminator, so I048 is cut to I0 and the result is
    // still a proper string.
    EXPECT_STREQ(ast_category_to_str(buf, 3, 48), "I0");
    // With size zero there is no room even for a terminator: the call must return null and leave
    // the buffer alone, which the earlier content proves.
    std::strcpy(buf, "keep");
    EXPECT_EQ(ast_category_to_str(buf, 0, 48), nullptr);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(ast_category_to_str(nullptr, 16, 48), nullptr);
}

// The position in the list is the code, so a new type belongs at the end, together with the codes
// checked as unknown below.
TEST(EnumTexts, MessageTypes)
{
    const std::vector<std::string> expected = {"Unknown",
                                               "North",
                                               "Sector",
                                               "Plot",
                                               "Track",
                                               "ADS-B",
                                               "Mlat",
                                               "Video",
                                               "Surface",
                                               "Measurement Plot",
                                               "Measurement Track",
                                               "Sensor Centric Plot",
                                               "Sensor Centric Track",
                                               "Track End"};
    for (unsigned t = 0; t < expected.size(); ++t)
        EXPECT_EQ(ast_msgtype_to_str(t), expected[t]);
    // Past the last type, 13, the result is null and not a fallback text as for the other
    // enumerations here, so a caller has to check before printing it.
    EXPECT_EQ(ast_msgtype_to_str(14), nullptr);
    EXPECT_EQ(ast_msgtype_to_str(0xFFFFFFFFu), nullptr);
}

// The codes have gaps, and numbers in a gap or past the end all map to 25. The rows take both
// edges of each gap (7 and 9, 17 and 19), the last known code 24, and numbers beyond it.
TEST(EnumTexts, EmitterCategory)
{
    struct Case
    {
        unsigned wire;
        unsigned code;
        const char* name;
        const char* description;
    };
    const char* unknown_name = "UNKNOWN_EMITTER";
    const char* unknown_desc = "Reserved / Unknown emitter category";
    for (const Case& c : {
             Case{0, 0, "NO_INFO", "No ADS-B Emitter Category Information"},
             Case{3, 3, "MEDIUM_AIRCRAFT", "Medium aircraft (75000 - 300000 lbs)"},
             Case{4, 4, "HIGH_VORTEX_LARGE", "High vortex large"},
             Case{5, 5, "HEAVY_AIRCRAFT", "Heavy aircraft (300000+ lbs)"},
             Case{6, 6, "HIGH_MANOEUVRABLE_AIRCRAFT", "Highly manoeuvrable and high speed"},
             Case{7, 25, unknown_name, unknown_desc},
             Case{9, 25, unknown_name, unknown_desc},
             Case{10, 10, "ROTOCRAFT", "Rotocraft"},
             Case{16, 16, "PARACHUTIST", "Parachutist / Skydriver"},
             Case{17, 25, unknown_name, unknown_desc},
             Case{19, 25, unknown_name, unknown_desc},
             Case{20, 20, "SURF_EMG_VEHICLE", "Surface emergency vehicle"},
             Case{24, 24, "LINE_OBSTACLE", "Line obstacle"},
             Case{25, 25, unknown_name, unknown_desc},
             Case{1000, 25, unknown_name, unknown_desc},
         }) {
        // Wire 7, for example, maps to 25, and the texts asked for 7 directly are those of 25, so
        // a caller may skip the mapping without getting a different text.
        EXPECT_EQ(ast_emitter_category_from_int(c.wire), c.code) << c.wire;
        // The text of the wire number itself, before mapping, is the same.
        EXPECT_STREQ(ast_emitter_category_to_str(c.wire, 0), c.name) << c.wire;
        EXPECT_STREQ(ast_emitter_category_to_str(c.wire, 1), c.description) << c.wire;
    }
    // The second argument picks the text: 0 the name, 1 the description. With another value even a
    // known code such as 3 gives the unknown name, never null.
    for (unsigned code = 0; code < 30; ++code) {
        EXPECT_STREQ(ast_emitter_category_to_str(code, 2), unknown_name);
        EXPECT_STREQ(ast_emitter_category_to_str(code, -1), unknown_name);
    }
}

// The two functions fall back differently. An unknown number 4 maps to code 0, whose text is
// UNKNOWN, but asking for the text of 4 itself gives UNDEFINED, so the order of mapping and lookup
// changes what is shown.
TEST(EnumTexts, SelectedAltitudeSource)
{
    const char* names[] = {"UNKNOWN", "AC_ALTITUDE", "FCU_MCP_SELECTED", "FMS_SELECTED"};
    const char* descriptions[] = {"Unknown", "Aircraft Altitude", "FCU/MCP Selected Altitude",
                                  "FMS Selected Altitude"};
    for (unsigned code = 0; code < 4; ++code) {
        EXPECT_EQ(ast_selected_altitude_source_from_int(code), code);
        EXPECT_STREQ(ast_selected_altitude_source_to_str(code, 0), names[code]);
        EXPECT_STREQ(ast_selected_altitude_source_to_str(code, 1), descriptions[code]);
        // A selector other than 0 or 1 gives the upper-case fallback even for the known codes.
        EXPECT_STREQ(ast_selected_altitude_source_to_str(code, 5), "UNDEFINED");
    }
    EXPECT_EQ(ast_selected_altitude_source_from_int(4), 0u);
    EXPECT_STREQ(ast_selected_altitude_source_to_str(4, 0), "UNDEFINED");
    EXPECT_STREQ(ast_selected_altitude_source_to_str(4, 1), "Undefined");
}

// One row per plain enumeration: its functions, what from_int keeps and maps, and
// every text by code followed by the fallback.
struct PlainCase
{
    // Also used as the suffix of the generated test name, so it must be unique among the rows and
    // hold only letters, digits and underscores.
    const char* name;
    // Null for an enumeration without a mapping function. The test then skips the mapping checks,
    // and last_kept and fallback_code are not read.
    unsigned (*from_int)(unsigned);
    const char* (*to_str)(unsigned);
    // Numbers from 0 up to and including this one come back unchanged; those above it that the
    // test tries become fallback_code.
    unsigned last_kept;
    unsigned fallback_code;
    // Indexed by code without gaps. Its size is also the first code expected to give
    // fallback_text, so it is independent of last_kept.
    std::vector<std::string> texts;
    std::string fallback_text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlainCase. It makes a failure show the row's name instead of a dump of the structure.
void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnumPlain : public ::testing::TestWithParam<PlainCase>
{
};

// Mapping and texts are checked apart, because a fallback code need not have a text in the list.
// For comm_cap, 0 to 4 map to themselves and 5, 6, 255 and the largest unsigned value map to 7;
// the texts of 0 to 4 are compared one by one, and 5, 100 and the largest value must read
// UNDEFINED.
TEST_P(EnumPlain, MappingAndTexts)
{
    const PlainCase& c = GetParam();
    if (c.from_int != nullptr) {
        for (unsigned n = 0; n <= c.last_kept; ++n)
            EXPECT_EQ(c.from_int(n), n) << n;
        for (unsigned n : {c.last_kept + 1, c.last_kept + 2, 255u, 0xFFFFFFFFu})
            EXPECT_EQ(c.from_int(n), c.fallback_code) << n;
    }
    for (unsigned code = 0; code < c.texts.size(); ++code)
        EXPECT_EQ(c.to_str(code), c.texts[code]) << code;
    for (unsigned code : {unsigned(c.texts.size()), 100u, 0xFFFFFFFFu})
        EXPECT_EQ(c.to_str(code), c.fallback_text) << code;
}

// Shared by the acas, navids and diff_correction rows. Its four indexes are the codes 0 to 3 which
// those rows keep.
const std::vector<std::string> kOperational = {"UNKNOWN", "NOT_OPERATIONAL", "OPERATIONAL",
                                               "INVALID"};

// In the geometric_source and iff rows the fallback code is 0, itself a regular code, so after
// mapping an unknown number cannot be told from a received 0. The other rows with a mapping fall
// back to a code above the last kept one. The closing lambda names each test after its row, so one
// enumeration can be run by filter.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, EnumPlain,
    ::testing::Values(PlainCase{"comm_cap",
                                ast_transponder_comm_cap_from_int,
                                ast_transponder_comm_cap_to_str,
                                4,
                                7,
                                {"NO_COMM", "COMM-A COMM-B", "COMM-A COMM-B UPLINK_ELM",
                                 "COMM-A COMM-B UPLINK_ELM DOWNLINK_ELM", "LEVEL_5"},
                                "UNDEFINED"},
                      PlainCase{"acas", ast_acas_status_from_int, ast_acas_status_to_str, 3, 8,
                                kOperational, "UNDEFINED"},
                      PlainCase{"navids", ast_multi_navids_status_from_int,
                                ast_multi_navids_status_to_str, 3, 8, kOperational, "UNDEFINED"},
                      PlainCase{"diff_correction", ast_diff_correction_status_from_int,
                                ast_diff_correction_status_to_str, 3, 8, kOperational, "UNDEFINED"},
                      PlainCase{"threat",
                                ast_threat_type_from_int,
                                ast_threat_type_to_str,
                                2,
                                8,
                                {"UNKNOWN", "MODE_S", "MODE_AC"},
                                "UNDEFINED"},
                      PlainCase{"altitude_type",
                                nullptr,
                                ast_altitude_type_to_str,
                                0,
                                0,
                                {"BAROMETRIC_ALTITUDE", "GEOMETRIC_ALTITUDE"},
                                "UNDEFINED"},
                      PlainCase{"geometric_source",
                                ast_geometric_altitude_source_from_int,
                                ast_geometric_altitude_source_to_str,
                                7,
                                0,
                                {"NO_SOURCE", "GNSS", "3D_RADAR", "TRIANGULATION", "COVERAGE",
                                 "SPEED_LOOKUP_TABLE", "DEFAULT", "MULTILATERATION"},
                                "UNDEFINED"},
                      // 7 is kept on the wire and reads as the fallback text.
                      PlainCase{"emergency",
                                ast_emergency_status_from_int,
                                ast_emergency_status_to_str,
                                7,
                                8,
                                {"NO_EMG", "GENERAL", "MEDICAL", "MINI_FUEL", "NO_COMM", "UNLAWFUL",
                                 "DOWNED", "UNDEFINED"},
                                "UNDEFINED"},
                      // 0 has no text of its own: it is the fallback "NO_INTERROGATION".
                      PlainCase{"iff",
                                ast_iff_status_from_int,
                                ast_iff_status_to_str,
                                3,
                                0,
                                {"NO_INTERROGATION", "FRIEND", "UNKNOWN", "NO_REPLY"},
                                "NO_INTERROGATION"},
                      PlainCase{"flight_status",
                                ast_radar_flight_status_from_int,
                                ast_radar_flight_status_to_str,
                                5,
                                8,
                                {"AIR", "GND", "AIR_ALR", "GND_ALR", "ALR_SPI", "SPI"},
                                "UNDEFINED"}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// Both 0 and the first number past the last service read as No Map, so the name is never null for
// the numbers tried here.
TEST(MapLinks, ServiceNames)
{
    EXPECT_STREQ(ast_map_get_service_name(0), "No Map");
    EXPECT_STREQ(ast_map_get_service_name(1), "Google Maps");
    EXPECT_STREQ(ast_map_get_service_name(2), "OpenStreetMap");
    EXPECT_STREQ(ast_map_get_service_name(3), "AMap");
    EXPECT_STREQ(ast_map_get_service_name(4), "Baidu Map");
    EXPECT_STREQ(ast_map_get_service_name(5), "No Map");
}

// Coordinates are written with six decimals. The fourth service also gets them as degrees, minutes
// and seconds in its title and content: 39.9 is 39 degrees and 0.9 * 60 = 54 minutes, hence
// 395400N, and 116.4 gives 1162400E.
TEST(MapLinks, Urls)
{
    struct Case
    {
        unsigned service;
        double lat;
        double lon;
        const char* url;
    };
    for (const Case& c : {
             Case{1, 51.5, -0.25, "https://www.google.com/maps/place/51.500000,-0.250000"},
             Case{2, 51.5, -0.25, "https://www.openstreetmap.org/?mlat=51.500000&mlon=-0.250000"},
             // AMap wants the longitude first.
             Case{3, 39.9, 116.4, "https://uri.amap.com/marker?position=116.400000,39.900000"},
             Case{4, 39.9, 116.4,
                  "https://api.map.baidu.com/marker?location=39.900000,116.400000"
                  "&title=395400N1162400E&content=395400N1162400E&output=html"
                  "&coord_type=wgs84&src=webapp.velmara.catalex"},
         }) {
        char url[512];
        // A failed call must end the test here, since url is not initialised and would be read by
        // the comparison below.
        ASSERT_TRUE(ast_map_get_link_url(url, sizeof url, c.service, c.lat, c.lon)) << c.service;
        EXPECT_STREQ(url, c.url);
    }
}

// The numbers that have no service must return false before anything is written, so a caller's
// earlier text survives.
TEST(MapLinks, UnknownServiceLeavesUrlUntouched)
{
    for (unsigned service : {0u, 5u, 0xFFFFFFFFu}) {
        char url[32] = "keep";
        EXPECT_FALSE(ast_map_get_link_url(url, sizeof url, service, 1, 2));
        EXPECT_STREQ(url, "keep");
    }
    // Service 1 is a known one, so the false result here comes from the null buffer alone.
    EXPECT_FALSE(ast_map_get_link_url(nullptr, 64, 1, 1, 2));
}

// Whatever the coordinates, the query text stays inside the URL's unreserved
// characters, so nothing can end the title early or add a parameter.
TEST(MapLinks, BaiduQueryTextsAreUrlSafe)
{
    // Besides ordinary latitudes this takes a huge value and a NaN, which have no sensible
    // degrees, minutes and seconds. The call must still succeed and fit the buffer.
    for (double lat : {-90.0, 0.0, 45.123456, 1e300, double(NAN)}) {
        char url[512];
        ASSERT_TRUE(ast_map_get_link_url(url, sizeof url, 4, lat, 10.0));
        const std::string s(url);
        const size_t title = s.find("&title=");
        const size_t content = s.find("&content=");
        ASSERT_NE(title, std::string::npos);
        ASSERT_NE(content, std::string::npos);
        // The title's value starts 7 characters after the match, the length of "&title=", and runs
        // up to "&content=", so this relies on title coming directly before content.
        const std::string value = s.substr(title + 7, content - title - 7);
        EXPECT_EQ(value.find_first_not_of("0123456789NSEW.-_~%ABCDEFabcdef"), std::string::npos)
            << value;
        // The separators belong to title, content, output, coord_type and src; location follows
        // the question mark. A sixth would mean that a coordinate text had added a parameter.
        EXPECT_EQ(std::count(s.begin(), s.end(), '&'), 5) << s;
    }
}

} // namespace
