// CAT034 monoradar service messages: item values and texts, the compound subfields, the
// record getters, disassembly and assembly.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/item_text.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// Returns the summary text as a string for direct comparison. The buffer starts uninitialised, so
// a writer has to terminate its text for a subfield that has nothing to show as well.
std::string subfield_summary(const ast_dataitem_t& item, uint32_t subfield)
{
    char text[128];
    ast_subfield_get_summary(text, sizeof text, item, subfield);
    return text;
}

// The vector is zero filled, so the result is a terminated string from the start. Tests search it
// for single rows rather than comparing the whole text.
std::string subfield_detail(const ast_dataitem_t& item, uint32_t subfield)
{
    std::vector<char> text(4096);
    ast_subfield_get_detail_html(text.data(), text.size(), item, subfield);
    return text.data();
}

TEST(Cat034Names, TitlesWithoutLog)
{
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_034_get_name(34050), "Station Configuration & Status");
    EXPECT_STREQ(ast_dataitem_034_get_name(34090), "Collimation Error");
    EXPECT_STREQ(ast_dataitem_034_get_name(34120), "3D-Position Of Data Source");
    EXPECT_STREQ(ast_dataitem_034_get_name(34100), "Unknown CAT034 Dataitem");
    EXPECT_STREQ(ast_dataitem_034_get_name(34555), "Unknown CAT034 Dataitem");
    // This stands after the two unknown ids on purpose: for CAT034 the fallback title comes
    // without a log line, while the CAT048 lookup warns about unknown ids.
    EXPECT_TRUE(log.all().empty()) << log.dump();
    EXPECT_STREQ(ast_dataitem_get_name(34070), "Message Count Values");
}

TEST(Cat034Items, MessageTypeSummaries)
{
    // The codes 1 to 4 have names. 00 and ff lie on either side of that range and both fall back
    // to UNDEFINED instead of giving an empty text.
    const struct
    {
        const char* octet;
        const char* summary;
    } cases[] = {{"01", "MSG_TYPE:NORTH_MARKER"},  {"02", "MSG_TYPE:SECTOR_CROSSING"},
                 {"03", "MSG_TYPE:GEO_FILTERING"}, {"04", "MSG_TYPE:JAMMING_STROBE"},
                 {"00", "MSG_TYPE:UNDEFINED"},     {"ff", "MSG_TYPE:UNDEFINED"}};
    for (const auto& c : cases) {
        const Octets o = hex(c.octet);
        EXPECT_EQ(summary_of(item_of(34000, o)), c.summary);
        EXPECT_EQ(detail_of(item_of(34000, o)), "");
    }
}

TEST(Cat034Items, StationStatusSubfields)
{
    // Subfields 1 and 5: COM 0x40 (chain 2, all well), SSR 0xA0 (antenna 2, channel A).
    const Octets o = hex("88 40 a0");
    // 0x88 sets the first and fifth of the seven presence bits and leaves the extension bit clear,
    // so the size is one octet for the presence bits plus one for each subfield: 1 + 1 + 1 = 3.
    ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), 34050), 3u);
    const ast_dataitem_t item = item_of(34050, o);
    const ast_dataitem_034_050_t v = ast_dataitem_034_050_decode(item);
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.subfield_count, 7u);
    EXPECT_EQ(v.com_present, 1);
    EXPECT_EQ(v.nogo, 0);
    // The channel is a number counted from one, not the raw bit: the second bit of 0x40 is set and
    // gives 2. The antenna below follows the same pattern.
    EXPECT_EQ(v.rdpc, 2);
    // These two have the opposite sense to their wire bits: bits 5 and 6 of 0x40 are clear, and
    // the fields read 1 for connected and valid.
    EXPECT_EQ(v.msc, 1);
    EXPECT_EQ(v.tsv, 1);
    EXPECT_EQ(v.ssr_present, 1);
    EXPECT_EQ(v.ant, 2);
    EXPECT_EQ(v.ch_ab, 1);
    EXPECT_EQ(v.ovl, 0);
    EXPECT_EQ(v.ssr_msc, 1);
    EXPECT_EQ(subfield_summary(item, 34050001), "CHN2");
    EXPECT_EQ(subfield_summary(item, 34050005), "ANT2 CHN1");
    const std::string com = subfield_detail(item, 34050001);
    EXPECT_NE(com.find(row({"Bit[0]", "OPERATIONAL_RELEASE_STATUS", "OPERATIONAL"})),
              std::string::npos)
        << com;
    EXPECT_NE(com.find(row({"Bit[1]", "CHANNEL_SELECTION", "CHANNEL_2"})), std::string::npos);
    EXPECT_NE(com.find(row({"Bit[5]", "MONITORING_SYSTEM_STATUS", "CONNECTED"})),
              std::string::npos);
    EXPECT_NE(com.find(row({"Bit[6]", "TIME_SOURCE_STATUS", "VALID"})), std::string::npos);
    EXPECT_NE(subfield_detail(item, 34050005)
                  .find(row({"Bit[1-2]", "CHANNEL_SELECTION", "CHANNLE_A_ONLY"})),
              std::string::npos);
    // Subfield 4 is not among the presence bits of this item, so both writers must give an empty
    // text and not fail.
    EXPECT_EQ(subfield_summary(item, 34050004), "");
    EXPECT_EQ(subfield_detail(item, 34050004), "");
    EXPECT_STREQ(ast_subfield_034_050_get_name(34050007), "Spare");
    EXPECT_STREQ(ast_subfield_034_050_get_name(34050008), "UNKNOWN_SUBFIELD_NAME");
    EXPECT_STREQ(ast_subfield_034_050_get_id(34050006), "MDS");
    EXPECT_STREQ(ast_subfield_034_050_get_id(34050002), "---");
    // The generic item texts run through the subfield writers.
    EXPECT_EQ(summary_of(item), "SUBFIELDS:02/07");
    EXPECT_NE(detail_of(item).find("ANT2 CHN1"), std::string::npos);

    // The Mode S subfield has two octets; a cut item is refused, not read past.
    const Octets mds = hex("04 12 34");
    // 0x04 is the sixth presence bit, so the size is 1 + 2 = 3 octets, although only one subfield
    // is there.
    EXPECT_EQ(ast_dataitem_get_size(mds.data(), mds.size(), 34050), 3u);
    const Octets cut = hex("04 12");
    EXPECT_EQ(ast_dataitem_034_050_decode(item_of(34050, cut)).present, 0);
    // The decoder looks at the valid flag only, not at the item id.
    EXPECT_EQ(ast_dataitem_034_050_decode(item_of(34999, o)).rdpc, 2);
}

TEST(Cat034Items, ProcessingModeSubfields)
{
    // 0x9C announces subfields 1, 4, 5 and 6 with one octet each. 0x24 is 0 010 010 0, which gives
    // the two reduction steps of 2. 0xA4 is 1 010 01 00: pol 1, step 2, stc 1.
    const Octets o = hex("9c 24 a4 60 50");
    const ast_dataitem_t item = item_of(34060, o);
    ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), 34060), o.size());
    const ast_dataitem_034_060_t v = ast_dataitem_034_060_decode(item);
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.red_rdp, 2);
    EXPECT_EQ(v.red_xmt, 2);
    EXPECT_EQ(v.pol, 1);
    EXPECT_EQ(v.psr_red_rad, 2);
    EXPECT_EQ(v.stc, 1);
    EXPECT_EQ(v.ssr_red_rad, 3);
    EXPECT_EQ(v.mds_red_rad, 2);
    // The sense is inverted here too: 0x50 is 010 1 0000, so the step is 2 and the set bit after
    // it reads as 0.
    EXPECT_EQ(v.clu, 0);
    EXPECT_EQ(subfield_summary(item, 34060001), "RED-RAD:2 RED-XMP:2");
    // Subfield 4 is present but has no summary of its own. The placeholder keeps it apart from an
    // absent subfield, whose text is empty.
    EXPECT_EQ(subfield_summary(item, 34060004), "NOT_IMPLEMENTED");
    const std::string d = subfield_detail(item, 34060001);
    EXPECT_NE(d.find(row({"Bit[1-3]", "RED-REP", "REDUCTION_STEP2_ACTIVE"})), std::string::npos);
    EXPECT_NE(d.find(row({"Bit[4-6]", "RED-XMT", "REDUCTION_STEP2_ACTIVE"})), std::string::npos);
    const Octets none = hex("80 00");
    EXPECT_NE(subfield_detail(item_of(34060, none), 34060001).find("NO_REDUCTION_ACTIVE"),
              std::string::npos);
}

// The fixture adds nothing to its base, but GoogleTest does not let TEST and TEST_F share one
// suite name, so the tests that read the log need a suite of their own.
class Cat034Log : public kit::LogTest
{
};

TEST_F(Cat034Log, MessageCountsAndTheirLimit)
{
    // After the repetition octet each counter takes two octets, 5 bits of type and 11 bits of
    // count: 0x0A05 is 00001 01000000101, type 1 and count 517.
    const Octets one = hex("01 0a 05");
    const ast_dataitem_034_070_t v = ast_dataitem_034_070_decode(item_of(34070, one));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.count, 1);
    EXPECT_EQ(v.counters[0].typ, 1);
    EXPECT_EQ(v.counters[0].counter, 517);
    EXPECT_EQ(summary_of(item_of(34070, one)), "COUNTERS:1");
    EXPECT_NE(detail_of(item_of(34070, one)).find(row({"SINGLE_PSR", "517"})), std::string::npos);
    EXPECT_TRUE(log.all().empty());

    // 1 + 17 * 2 = 35 octets, so the length fits the announced count and only the limit of 16 can
    // refuse the item.
    Octets many(35, 0);
    many[0] = 17;
    const auto rejected = ast_dataitem_034_070_decode(item_of(34070, many));
    EXPECT_EQ(rejected.present, 0);
    EXPECT_EQ(rejected.count, 17);
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "I034/070 counter count 17 exceeds max 16."));
    EXPECT_EQ(summary_of(item_of(34070, many)), "");

    const Octets short_item = hex("02 0a 05 00");
    const auto cut = ast_dataitem_034_070_decode(item_of(34070, short_item));
    EXPECT_EQ(cut.present, 0);
    // A refused item still reports the count it announced, here 2 with octets for only one whole
    // counter. Look at present before using count as a loop bound.
    EXPECT_EQ(cut.count, 2);
    const Octets none = hex("00");
    // Zero repetitions is a valid, empty item and not a refusal.
    EXPECT_EQ(ast_dataitem_034_070_decode(item_of(34070, none)).present, 1);
    EXPECT_EQ(detail_of(item_of(34070, none)), "");
}

TEST(Cat034Items, StationPosition)
{
    // Latitude and longitude are 24-bit two's complement in steps of 180 / 2^23 degrees: 0x200000
    // is a quarter of 2^23 and gives 45, 0x100000 gives 22.5. Such values are exact in a double,
    // so plain equality works.
    const Octets o = hex("00 64 20 00 00 10 00 00");
    const ast_dataitem_034_120_t v = ast_dataitem_034_120_decode(item_of(34120, o));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.height, 100.0);
    EXPECT_EQ(v.latitude, 45.0);
    EXPECT_EQ(v.longitude, 22.5);
    EXPECT_EQ(summary_of(item_of(34120, o)).rfind("H:100 WGS84:", 0), 0u);
    const std::string d = detail_of(item_of(34120, o));
    EXPECT_NE(d.find("45.000000, 22.500000"), std::string::npos) << d;
    const Octets south = hex("ff 9c e0 00 00 f0 00 00");
    const auto s = ast_dataitem_034_120_decode(item_of(34120, south));
    EXPECT_EQ(s.height, -100.0);
    EXPECT_EQ(s.latitude, -45.0);
    EXPECT_EQ(s.longitude, -22.5);
    EXPECT_EQ(ast_dataitem_034_120_decode(item_of(34120, hex("00 64 20"))).present, 0);
}

const char* const kRecord = // FSPEC 0xFC 0x10: 010, 000, 030, 020, 041, 050, 120
    "fd 10 0102 01 123456 40 0100 88 40 a0 0064 200000 100000";

TEST(Cat034Records, GettersDisassemblyAndAssembly)
{
    const Octets o = hex(kRecord);
    const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 34, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sic, 2);
    const ast_timeofday_t t = ast_datarecord_get_timeofday(r);
    EXPECT_EQ(t.valid, 1);
    // 0x123456 is 1193046 units of 1/128 second, about 9320.7 seconds or 02:35:20.
    EXPECT_EQ(t.hour, 2);
    const ast_msgtype_value_t m = ast_datarecord_get_msgtype(r);
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.type, AST_MSGTYPE_NORTH);

    const ast_cat034_t c = ast_datarecord_034_disassemble(r);
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.i034_000.message_type, 1u);
    EXPECT_EQ(c.i034_020.raw, 0x40u);
    EXPECT_EQ(c.i034_041.raw, 0x100u);
    EXPECT_EQ(c.i034_050.rdpc, 2);
    EXPECT_EQ(c.i034_120.latitude, 45.0);
    EXPECT_EQ(c.i034_060.present + c.i034_070.present, 0);

    uint8_t buffer[64];
    const ast_datarecord_t out =
        ast_datarecord_034_assemble(buffer, sizeof buffer, c, AST_UAP_STANDARD);
    ASSERT_EQ(out.valid, 1);
    // I034/050 and I034/120 are present in the structure but are not written. What remains fits
    // the first five presence bits, so 0xF8 needs no extension octet.
    EXPECT_EQ(kit::to_hex(out.data, out.length), kit::to_hex(hex("f8 0102 01 123456 40 0100")));

    ast_cat034_t empty{};
    // With no item present, assembly refuses instead of writing a record of presence bits alone.
    EXPECT_EQ(ast_datarecord_034_assemble(buffer, sizeof buffer, empty, AST_UAP_STANDARD).valid, 0);
}

TEST(Cat034Records, MessageTypeGetterTakesOnlyNorthAndSector)
{
    for (const auto& [type, valid] : {std::pair{"01", true}, {"02", true}, {"03", false}}) {
        const Octets o = hex(std::string("c0 0102 ") + type);
        const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 34, AST_UAP_STANDARD);
        // The record with type 03 decodes like the others, so the refusal below comes from the
        // getter and not from the record.
        ASSERT_EQ(r.valid, 1);
        EXPECT_EQ(ast_datarecord_034_get_msgtype(r).valid, valid ? 1 : 0) << type;
    }
}

TEST_F(Cat034Log, DisassemblySkipsItemsWithoutMemberQuietly)
{
    // 010, then I034/090 (FRN 12) which has no member.
    const Octets o = hex("81 08 0102 1234");
    const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 34, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_cat034_t c = ast_datarecord_034_disassemble(r);
    EXPECT_EQ(c.valid, 1);
    EXPECT_EQ(c.i034_010.sac, 1u);
    // Once per message on a live feed: DEBUG, never a warning.
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to disassemble dataitem : I034/090.")) << log.dump();
    EXPECT_FALSE(log.has(AST_LOG_WARNING, "Failed to disassemble"));

    // The copy differs in its category alone, which shows that disassembly checks the category
    // before it looks at the items.
    ast_datarecord_t other = r;
    other.category = 48;
    EXPECT_EQ(ast_datarecord_034_disassemble(other).valid, 0);
}

} // namespace
