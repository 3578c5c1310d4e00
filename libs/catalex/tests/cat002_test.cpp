// CAT002 monoradar service messages: message types, the station status in its standard
// and site forms, the record getters, disassembly and assembly.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/item_text.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// Counts matches by resuming the search one character after the last hit, so overlapping matches
// count too. It returns 0 when the part does not occur.
size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Ids 2901 and 2902 carry the same title as the standard 2050. Unknown ids fall back to a fixed
// text and, as the capture set up before the lookups shows, log nothing.
TEST(Cat002Names, SharedTitleAndIdTexts)
{
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_002_get_name(2050), "Station Configuration Status");
    EXPECT_STREQ(ast_dataitem_002_get_name(2901), "Station Configuration Status");
    EXPECT_STREQ(ast_dataitem_002_get_name(2902), "Station Configuration Status");
    EXPECT_STREQ(ast_dataitem_002_get_name(2951), "Unknown CAT002 Dataitem");
    EXPECT_STREQ(ast_dataitem_002_get_name(2060), "Unknown CAT002 Dataitem");
    EXPECT_TRUE(log.all().empty()) << log.dump();
    char text[16];
    // The id text gives the item number of the standard form, 050, and not the 902 of the internal
    // id, so ids cannot be told apart by this text.
    EXPECT_STREQ(ast_dataitem_type_to_str(text, sizeof text, 2902), "I002/050");
}

TEST(Cat002Items, MessageTypeSummaries)
{
    // The whole octet is the message type, so 0x80 is a value of its own and not a flag. 04 stands
    // for a value outside the named ones, which still yields a summary.
    const struct
    {
        const char* octet;
        const char* summary;
    } cases[] = {{"01", "MSG_TYPE:NORTH_MARKER"},     {"03", "MSG_TYPE:SOUTH_MARKER"},
                 {"08", "MSG_TYPE:BLIND_ZONE_START"}, {"09", "MSG_TYPE:BLIND_ZONE_STOP"},
                 {"80", "MSG_TYPE:STATUS"},           {"04", "MSG_TYPE:UNDEFINED"}};
    for (const auto& c : cases)
        EXPECT_EQ(summary_of(item_of(2000, hex(c.octet))), c.summary) << c.octet;
}

// The standard form is kept as raw octets with a count, without named fields. Its summary prints
// the octets in binary and its detail text is empty.
TEST(Cat002Items, StandardStatusKeepsItsOctets)
{
    const Octets o = hex("03 05 80");
    const ast_dataitem_002_050_t v = ast_dataitem_002_050_decode(item_of(2050, o));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.count, 3u);
    // Reads past the count of 3 on purpose: the unused places of the array must be zero.
    EXPECT_EQ(kit::to_hex(v.octets, 8), "03 05 80 00 00 00 00 00");
    EXPECT_EQ(summary_of(item_of(2050, o)), "BIN:00000011 00000101 10000000");
    EXPECT_EQ(detail_of(item_of(2050, o)), "");
    // The same octets under id 2050 give no value here, because the site decoder goes by the id of
    // the item and not by its content.
    EXPECT_EQ(ast_dataitem_002_050_decode(item_of(2901, o)).present, 0);
}

TEST(Cat002Items, SiteStatusFields)
{
    // One octet: PSR A selected, online, serviceable.
    const Octets one = hex("54");
    const ast_dataitem_002_901_t a = ast_dataitem_002_901_decode(item_of(2901, one));
    ASSERT_EQ(a.present, 1);
    EXPECT_EQ(a.psr_a_mode, 1);
    EXPECT_EQ(a.psr_a_role, 1);
    EXPECT_EQ(a.psr_a_cond, 1);
    EXPECT_EQ(summary_of(item_of(2901, one)), "PSR_A");
    const std::string d = detail_of(item_of(2901, one));
    EXPECT_NE(d.find(row({"Octet[1]", "Bit[0-1]", "PSR_A_MODE", "SELECTED"})), std::string::npos)
        << d;
    EXPECT_NE(d.find(row({"Octet[1]", "Bit[2-3]", "PSR_A_ROLE", "ONLINE"})), std::string::npos);
    EXPECT_NE(d.find(row({"Octet[1]", "Bit[4-5]", "PSR_A_COND", "SERVICEABLE"})),
              std::string::npos);
    EXPECT_NE(d.find(row({"Octet[1]", "Bit[7]", "FX", "0"})), std::string::npos);
    // Only octets that were received get rows, so a one-octet item must not mention a second.
    EXPECT_EQ(d.find("Octet[2]"), std::string::npos);

    // Sixteen octets, every field at a distinct pattern.
    const Octets all = hex("a9 a9 b9 ed ab 55 57 a9 a9 a9 ab 9f f7 d5 ed ec");
    ASSERT_EQ(ast_dataitem_get_size(all.data(), all.size(), 2901), 16u);
    const ast_dataitem_002_901_t v = ast_dataitem_002_901_decode(item_of(2901, all));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.psr_b_mode, 2);
    EXPECT_EQ(v.psr_b_role, 2);
    EXPECT_EQ(v.psr_b_cond, 2);
    // Octet 3 is 0xB9, or 10111 001, and its top five bits give 0x17. Octet 4 is 0xED, or 11 10 11
    // 0 1, which gives the three conditions 3, 2 and 3 below.
    EXPECT_EQ(v.tx_number, 0x17);
    EXPECT_EQ(v.tx_cond, 3);
    EXPECT_EQ(v.tx_a_cond, 2);
    EXPECT_EQ(v.tx_b_cond, 3);
    // Octet 5 0xAB: flags 1 0 1 0 1 0 1 from bit 8 down.
    EXPECT_EQ(v.psr_target_delay + v.wx_delay + v.mssr_target_delay + v.scdi_target_overload, 4);
    EXPECT_EQ(v.psr_target_overload + v.wx_compaction + v.mssr_target_overload, 0);
    EXPECT_EQ(v.mssr_a_mode, 1);
    EXPECT_EQ(v.mssr_b_mode, 1);
    EXPECT_EQ(v.mssr_b_cond, 1);
    // Octet 11 is 0xAB, or 10 1 0 10 1 1: Ethernet 2, SCDI A active, SCDI B not active, group
    // condition 2.
    EXPECT_EQ(v.selected_ethernet, 2);
    EXPECT_EQ(v.scdi_a_active, 1);
    EXPECT_EQ(v.scdi_b_active, 0);
    EXPECT_EQ(v.radar_group_cond, 2);
    // Octet 12 0x9F: summary 2, fire 0, intrusion 1, smoke 1, temperature 1, wind 1.
    EXPECT_EQ(v.summary_alarm, 2);
    EXPECT_EQ(v.fire_alarm, 0);
    EXPECT_EQ(v.intrusion_alarm + v.smoke_alarm + v.temperature_alarm + v.wind_velocity_alarm, 4);
    // Octet 13 0xF7: antenna 3, motor A on, motor A condition 2.
    EXPECT_EQ(v.antenna_cond, 3);
    EXPECT_EQ(v.drive_motor_a, 1);
    EXPECT_EQ(v.drive_motor_a_cond, 2);
    // Octet 14 0xD5: motor B on, conditions 2, 2, 2.
    EXPECT_EQ(v.drive_motor_b, 1);
    EXPECT_EQ(v.drive_motor_b_cond, 2);
    EXPECT_EQ(v.az_gen_a_cond, 2);
    EXPECT_EQ(v.az_gen_b_cond, 2);
    // Octet 15 is 0xED, or 11 10 11 0 1, giving 3, 2, 3 for the UPS fields. Octet 16 is 0xEC, with
    // the same pairs for the generator and site power but FX 0.
    EXPECT_EQ(v.ups_role, 3);
    EXPECT_EQ(v.ups_cond, 2);
    EXPECT_EQ(v.ups_battery, 3);
    EXPECT_EQ(v.eng_gen_role, 3);
    EXPECT_EQ(v.eng_gen_cond, 2);
    EXPECT_EQ(v.site_power, 3);
    // The summary lists the channels whose mode is 1, selected. Both PSR modes are 2 here, so only
    // the MSSR channels appear.
    EXPECT_EQ(summary_of(item_of(2901, all)), "MSSR_A MSSR_B");

    const std::string d901 = detail_of(item_of(2901, all));
    // One FX row per octet makes 16. The rows checked next show that only the value changes at the
    // end, from 1 in octet 15 to 0 in octet 16.
    EXPECT_EQ(count_of(d901, "<td>FX</td>"), 16u);
    EXPECT_NE(d901.find(row({"Octet[16]", "Bit[7]", "FX", "0"})), std::string::npos);
    EXPECT_NE(d901.find(row({"Octet[15]", "Bit[7]", "FX", "1"})), std::string::npos);
    EXPECT_NE(d901.find(row({"Octet[13]", "Bit[2]", "DRIVE_MOTOR_A", "ON"})), std::string::npos);
    EXPECT_NE(d901.find(row({"Octet[16]", "Bit[4-5]", "SITE_POWER", "3"})), std::string::npos);

    // The second site: the same values under its own labels and texts.
    const ast_dataitem_002_901_t w = ast_dataitem_002_902_decode(item_of(2902, all));
    // memcmp also compares padding bytes, so both decoders must leave the whole structure alike
    // and not just the named fields.
    EXPECT_EQ(std::memcmp(&v, &w, sizeof v), 0);
    const std::string d902 = detail_of(item_of(2902, all));
    EXPECT_NE(d902.find(row({"Octet[4]", "Bit[0-1]", "TX_COND", "3"})), std::string::npos);
    EXPECT_NE(d902.find(row({"Octet[11]", "Bit[0-1]", "SELECTED_ETHERNET", "2"})),
              std::string::npos);
    EXPECT_NE(d902.find(row({"Octet[12]", "Bit[0-1]", "SUMMARY_COND", "FAILED"})),
              std::string::npos);
    // The same bit reads DRIVE_MOTOR_A ON under 2901 and an overcurrent alarm under 2902. The
    // decoded value cannot show this, so the texts must be chosen by item id.
    EXPECT_NE(d902.find(row({"Octet[13]", "Bit[2]", "DRIVE_MOTOR_A_OVERCURRENT", "YES"})),
              std::string::npos);
    EXPECT_NE(d902.find(row({"Octet[14]", "Bit[1-2]", "DRIVE_MOTOR_B_ROTATION", "STOPPED"})),
              std::string::npos);
    EXPECT_NE(d902.find(row({"Octet[15]", "Bit[2-3]", "UPS_MODE", "BYPASS"})), std::string::npos);
    EXPECT_NE(d902.find(row({"Octet[16]", "Bit[0-1]", "ENG_GEN_1_ROLE", "INVALID"})),
              std::string::npos);
    EXPECT_NE(d902.find(row({"Octet[16]", "Bit[4-5]", "SITE_POWER", "BATTERY"})),
              std::string::npos);

    // Cond 3 is invalid at one site and degraded at the other.
    const Octets cond3 = hex("0c");
    EXPECT_NE(detail_of(item_of(2901, cond3)).find("INVALID"), std::string::npos);
    EXPECT_NE(detail_of(item_of(2902, cond3)).find("DEGRADED"), std::string::npos);
    // Both PSR standing by and no MSSR octets: nothing selected.
    EXPECT_EQ(summary_of(item_of(2901, hex("a9 a8"))), "UNKNOWN");
    // Each decoder takes only its own id and at most sixteen octets.
    EXPECT_EQ(ast_dataitem_002_901_decode(item_of(2902, one)).present, 0);
    EXPECT_EQ(ast_dataitem_002_902_decode(item_of(2902, Octets(17, 0x55))).present, 0);
}

// Gives the tests below the log member inherited from kit::LogTest, which they use without
// declaring a capture of their own.
class Cat002Log : public kit::LogTest
{
};

TEST_F(Cat002Log, RecordsUnderTheSiteProfiles)
{
    // 010, 000, 020, 030 and the site status at FRN 6.
    const Octets o = hex("f4 0102 02 40 123456 55 00");
    const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 2, AST_UAP_ASR10SS);
    ASSERT_EQ(r.valid, 1);
    ASSERT_EQ(r.item_count, 5u);
    EXPECT_EQ(r.items[4].id, 2901u);
    EXPECT_EQ(ast_datarecord_get_msgtype(r).type, AST_MSGTYPE_SECTOR);
    EXPECT_EQ(ast_datarecord_get_timeofday(r).valid, 1);
    const ast_cat002_t c = ast_datarecord_002_disassemble(r);
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.i002_010.sic, 2u);
    EXPECT_EQ(c.i002_020.raw, 0x40u);
    EXPECT_EQ(c.i002_030.raw, 0x123456u);
    // The flat record has no place for the site form, so disassembly leaves it out with a debug
    // message and the record stays valid. The message names I002/050, the id text shared with the
    // standard form.
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to disassemble dataitem : I002/050.")) << log.dump();
    EXPECT_FALSE(log.has(AST_LOG_WARNING, "Failed to disassemble"));

    // The octets are the same as before. Only the profile passed in decides whether FRN 6 becomes
    // 2901 or 2902.
    const ast_datarecord_t mk2 = ast_datarecord_decode(o.data(), o.size(), 2, AST_UAP_ASR10SS_MK2);
    ASSERT_EQ(mk2.valid, 1);
    EXPECT_EQ(mk2.items[4].id, 2902u);

    // The site field of the ManagAir profile is sized and carried, nothing more.
    const Octets m = hex("81 01 01 40 0102 abcd");
    const ast_datarecord_t managair =
        ast_datarecord_decode(m.data(), m.size(), 2, AST_UAP_MANAGAIR);
    ASSERT_EQ(managair.valid, 1);
    EXPECT_EQ(managair.items[1].id, 2951u);
    EXPECT_EQ(managair.items[1].length, 2u);
}

TEST(Cat002Records, AssemblyAndGetters)
{
    ast_cat002_t c{};
    c.i002_000 = {1, 1};
    c.i002_010 = {1, 7, 9};
    // Initialise before setting present and azimuth, so that the initialiser cannot overwrite
    // them.
    ast_dataitem_sector_number_init(&c.i002_020);
    c.i002_020.present = 1;
    c.i002_020.azimuth = 90.0;
    uint8_t buffer[32];
    const ast_datarecord_t out =
        ast_datarecord_002_assemble(buffer, sizeof buffer, c, AST_UAP_STANDARD);
    ASSERT_EQ(out.valid, 1);
    // FSPEC 0xE0 marks FRN 1 to 3. The items follow in profile order, 010, 000, 020, whatever
    // order the fields were filled in. The azimuth becomes 90 * 256 / 360 = 64, or 0x40.
    EXPECT_EQ(kit::to_hex(out.data, out.length), "e0 07 09 01 40");
    const ast_datarecord_t r = ast_datarecord_decode(out.data, out.length, 2, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(ast_datarecord_002_get_sacsic(r).sac, 7);
    EXPECT_EQ(ast_datarecord_002_get_msgtype(r).type, AST_MSGTYPE_NORTH);
    // The record has no time item, so the getter reports an invalid result.
    EXPECT_EQ(ast_datarecord_002_get_timeofday(r).valid, 0);
    const ast_cat002_t back = ast_datarecord_002_disassemble(r);
    // An exact comparison works because 90 degrees is a whole number of sector steps, 64, and
    // loses nothing in the round trip.
    EXPECT_EQ(back.i002_020.azimuth, 90.0);

    // FSPEC 0x40 marks FRN 2 alone, with message type 3. That type has a summary text,
    // SOUTH_MARKER, but the getter gives no valid type for it.
    const Octets south = hex("40 03");
    const ast_datarecord_t s =
        ast_datarecord_decode(south.data(), south.size(), 2, AST_UAP_STANDARD);
    ASSERT_EQ(s.valid, 1);
    EXPECT_EQ(ast_datarecord_002_get_msgtype(s).valid, 0);
}

} // namespace
