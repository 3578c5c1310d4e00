// CAT062 system tracks: titles and the simple own items (track status, altitudes, mode of
// movement, acceleration, rate of climb, target size, vehicle fleet).
#include "catalex.h"
#include "kit/hex.h"
#include "kit/item_text.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <string>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// Ids are the category times 1000 plus the item number, so 62555 is logged as I062/555. An id
// without a title still gets a printable placeholder rather than a null pointer, plus a warning.
TEST(Cat062Names, TitlesAndUnknownIds)
{
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_062_get_name(62105), "Calculated Position in WGS84 Coordinates");
    EXPECT_STREQ(ast_dataitem_062_get_name(62999), "Reserved For Special Purpose Indicator");
    // This has to come before the lookup of 62555, which adds a warning to the same capture.
    EXPECT_TRUE(log.all().empty());
    EXPECT_STREQ(ast_dataitem_062_get_name(62555), "Unknown CAT062 Dataitem");
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "Unknown dataitem name: I062/555.")) << log.dump();
    // 16 still has a fleet name; 17 is the first value past it and gets the fallback text.
    EXPECT_STREQ(ast_vehicle_fleet_id_get_name(16), "FOLLOW_ME");
    EXPECT_STREQ(ast_vehicle_fleet_id_get_name(17), "UNDEFINED");
}

TEST(Cat062Items, TrackStatusOctetByOctet)
{
    // One octet: mono-sensor, SPI, geometric height, tentative.
    const Octets one = hex("e2");
    const ast_dataitem_062_080_t a = ast_dataitem_062_080_decode(item_of(62080, one));
    ASSERT_EQ(a.present, 1);
    // 0xe2 is 1110 0010: the top three bits set mon, spi and mrh, bit 1 sets cnf, and the clear
    // lowest bit ends the item after one octet.
    EXPECT_EQ(a.mon + a.spi + a.cnf, 3);
    EXPECT_EQ(a.mrh, 1u);
    EXPECT_EQ(a.sim + a.cst + a.duplicate_mode_a, 0);
    EXPECT_EQ(summary_of(item_of(62080, one)), "TRACK_STS:MONO");
    const std::string d = detail_of(item_of(62080, one));
    EXPECT_NE(d.find(row({"Bit[0]", "TRACK_TYPE", "MONO_SENSOR_TRACK"})), std::string::npos) << d;
    EXPECT_NE(d.find(row({"Bit[7]", "FX", "0"})), std::string::npos);
    // Detail rows number bits from 0 across the whole item, so Bit[8] would belong to a second
    // octet, which is not there.
    EXPECT_EQ(d.find("Bit[8]"), std::string::npos);

    // Seven octets: the size rule follows the whole FX chain instead of cutting it, so
    // the items behind it stay aligned; the value holds the six known octets.
    const Octets seven = hex("01 81 a9 03 c9 03 00");
    EXPECT_EQ(ast_dataitem_get_size(seven.data(), seven.size(), 62080), 7u);
    const ast_dataitem_062_080_t v = ast_dataitem_062_080_decode(item_of(62080, seven));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.mon, 0);
    EXPECT_EQ(v.sim, 1);
    // The third octet, 0xa9, is 1 01 0 1 00 1: ama 1, md4 1, a zero, mi 1, two zeros, then FX.
    EXPECT_EQ(v.ama, 1);
    EXPECT_EQ(v.md4, ast_iff_status_from_int(1));
    EXPECT_EQ(v.mi, 1);
    EXPECT_EQ(v.aac, 1);
    // The fifth octet, 0xc9, is 11 001 00 1: sds 3, ems 1, two zeros, then FX.
    EXPECT_EQ(v.sds, 3u);
    EXPECT_EQ(v.ems, ast_emergency_status_from_int(1));
    EXPECT_EQ(v.mlat_coasting, 1);
    const std::string d6 = detail_of(item_of(62080, seven));
    EXPECT_NE(d6.find(row({"Bit[17-18]", "MODE-4", "FRIENDLY_TARGET"})), std::string::npos) << d6;
    EXPECT_NE(d6.find(row({"Bit[32-33]", "SUR_STATUS", "UNDEFINED"})), std::string::npos);
    EXPECT_NE(d6.find(row({"Bit[39]", "FX", "1"})), std::string::npos);
    // Bit 47 is the FX of the sixth octet. It shows as 1 because a seventh follows, although the
    // decoded value has no fields for that one.
    EXPECT_NE(d6.find(row({"Bit[47]", "FX", "1"})), std::string::npos);
}

TEST(Cat062Items, SimpleItemsByTable)
{
    const struct
    {
        uint32_t id;
        const char* octets;
        const char* summary;
        // Searched for as a substring of the detail text, while the summary must match in full.
        const char* detail_part;
    } cases[] = {
        {62130, "00 10", "LEVEL:100.00 LSB:FT", "30.48"},
        {62130, "ff f0", "LEVEL:-100.00 LSB:FT", "-30.48"},
        {62135, "80 04", "ALTITUDE:100 LSB:FT QNH", "30.48"},
        {62135, "7f ff", "ALTITUDE:-25 LSB:FT", "-7.62"},
        {62136, "01 90", "LEVEL:10000 LSB:FT", "3048.00"},
        {62136, "ff fc", "LEVEL:-100 LSB:FT", "-30.48"},
        {62200, "00", "T:CONSTANT L:CONSTANT V:LEVEL", "CONSTANT_COURSE"},
        {62200, "66", "T:RIGHT L:DEACCE V:CLIMB", "DECREASING_GROUNDSPEED"},
        {62210, "04 fc", "AX:1.00 AY:-1.00", "ACCERATION_Y LSB:M/S^2"},
        {62220, "ff 00", "VH:-1600.00", "-487.680"},
        {62270, "15", "L:10", "LENGTH LSB:M"},
        {62270, "15 ff 00", "L:10 O:357.19 W:0", "WIDTH LSB:M"},
        {62300, "03", "FIRE", "VEHICLE_FLEET_ID"},
        {62300, "11", "UNKNOWN", "UNKNOWN"},
    };
    for (const auto& c : cases) {
        const Octets o = hex(c.octets);
        // Worked rows: in I062/135 the top bit is the QNH flag and the other 15 are signed steps
        // of 25 ft, so 80 04 gives 100 with QNH and 7f ff gives -25 without. In I062/200, 0x66 is
        // 01 10 01 1 0: right turn, decreasing speed, climb.
        EXPECT_EQ(summary_of(item_of(c.id, o)), c.summary) << c.id << " " << c.octets;
        EXPECT_NE(detail_of(item_of(c.id, o)).find(c.detail_part), std::string::npos)
            << c.id << " " << c.octets;
    }
    const Octets orientation = hex("15 fe");
    const ast_dataitem_062_270_t t = ast_dataitem_062_270_decode(item_of(62270, orientation));
    // 0xfe without its FX bit is 127, times 360/128 degrees is 357.1875, which a double holds
    // exactly, so plain equality works. The clear FX bit means no width octet follows.
    EXPECT_EQ(t.orientation, 357.1875);
    EXPECT_EQ(t.width_present, 0);
    EXPECT_EQ(detail_of(item_of(62270, orientation)).find("WIDTH"), std::string::npos);
    // 0x11 is 17, outside the named fleets, and is stored as 0 rather than kept raw.
    EXPECT_EQ(ast_dataitem_062_300_decode(item_of(62300, hex("11"))).fleet, 0u);
    // Wrong length or id: absent, no text.
    EXPECT_EQ(ast_dataitem_062_136_decode(item_of(62136, hex("01"))).present, 0);
    // The step size is filled in even when the item is refused, so lsb cannot be used to tell
    // whether a level is present.
    EXPECT_EQ(ast_dataitem_062_136_decode(item_of(62136, hex("01"))).lsb, 25.0);
    EXPECT_EQ(summary_of(item_of(62200, hex("00 00"))), "");
    // Two octets would suit I062/130 as well, so only the id mismatch can cause this refusal.
    EXPECT_EQ(ast_dataitem_062_130_decode(item_of(62135, hex("00 10"))).present, 0);
}

TEST(Cat062Items, TypedAccessThroughTheRegistry)
{
    const Octets o = hex("80 04");
    ast_dataitem_062_135_t value{};
    // The caller supplies the storage and its size; the typed result lands in value, while the
    // returned struct reports whether decoding succeeded.
    const ast_dataitem_value_t v = ast_dataitem_decode(&value, sizeof value, item_of(62135, o));
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(value.altitude, 100);
    // A buffer even one byte smaller than the item's struct is refused.
    EXPECT_EQ(ast_dataitem_decode(&value, sizeof value - 1, item_of(62135, o)).present, 0);
}

} // namespace
