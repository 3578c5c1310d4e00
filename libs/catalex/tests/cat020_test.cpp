// CAT020 multilateration: item values and texts by table, the record getters (speed in
// knots), disassembly, and the multilateration records of the mixed recording and the
// single-block file against tshark's reading of them.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/items.h"
#include "kit/log_capture.h"
#include "kit/tshark_fields.h"
#include "kit/tshark_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

TEST(Cat020Names, TitlesAndCapabilities)
{
    // The capture is opened before the lookups so that a message from any of them would be seen.
    // An id without a title yields a placeholder text and logs nothing, unlike the CAT021 lookup,
    // which warns.
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_020_get_name(20400), "Contributing Receivers");
    EXPECT_STREQ(ast_dataitem_020_get_name(20210), "Calculated Acceleration");
    EXPECT_STREQ(ast_dataitem_020_get_name(20055), "Unknown CAT020 Dataitem");
    EXPECT_TRUE(log.all().empty());
    constexpr int D = AST_CAPABILITY_DECODE, S = AST_CAPABILITY_SUMMARY, H = AST_CAPABILITY_DETAIL,
                  E = AST_CAPABILITY_ENCODE;
    // An id is the category times 1000 plus the item number, so 20400 is I020/400. A row holds the
    // exact set of flags, not a minimum, so a new text or encoder for an item must be entered here
    // too. 20030 has no capability at all, which is why the disassembly test below expects it to
    // fail.
    const std::pair<uint32_t, int> capabilities[] = {
        {20010, D | S | H | E}, {20020, D | S | H}, {20030, 0},         {20042, D | S},
        {20070, D | S | H | E}, {20170, D | S | H}, {20210, D | S | H}, {20230, D | S | H},
        {20250, D | S | H},     {20400, D | S | H}, {20500, D | S | H}, {20998, D | S},
    };
    for (const auto& [id, c] : capabilities)
        EXPECT_EQ(ast_dataitem_get_capabilities(id), c) << id;
}

class Cat020Items : public testing::TestWithParam<kit::ItemCase>
{
};

TEST_P(Cat020Items, SummaryDetailAndValue)
{
    kit::expect_item(GetParam());
}

// A row holds the case name, item id, octets, whole summary, detail rows and an optional check of
// the decoded value. Where a detail row names no octet, its bits count from the item's first bit
// as 0: in C3 7E, Bit[10] is the third bit of 7E (0111 1110), a 1 that is shown as processing
// chain 2.
const kit::ItemCase kItems[] = {
    {"Mode S only",
     20020,
     "40",
     "MLAT_TYPE:MODE-S CHN1",
     {row({"Bit[0-6]", "MLAT_TYPE", "MODE-S"})},
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_020_020_decode(i).chain, 1); }},
    {"two octets",
     20020,
     "C3 7E",
     "MLAT_TYPE:SSR MODE-S OTHER SPI CHN2 GBS CRT SIM TST",
     {row({"Bit[10]", "PROCESSING_CHAIN", "2"}), row({"Bit[8]", "FIXED_TRANSPONDER", "0"})},
     nullptr},
    {"mode bits 11",
     20170,
     "18",
     "TRACK_STATUS:",
     {row({"Bit[3-4]", "CDM/V_MANEUVER", "UNKNOWN"})},
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_020_170_decode(i).cdm, 3); }},
    {"cruising",
     20170,
     "C3 80",
     "TRACK_STATUS:INITATION LAST_REPORT CRUISING SMOOTHED GHOST",
     {row({"Bit[8]", "GHOST", "1"})},
     nullptr},
    {"acceleration",
     20210,
     "FF 04",
     "AX:-0.25 AY:1.00",
     {row({"Octet[1]", "AX LSB=0.25 M/S2", "-1"})},
     nullptr},
    {"undefined capability",
     20230,
     "B8 10",
     "STAT:UNKNOWN",
     {row({"Bit[0-2]", "COMM_CAPBILITY", "UNDIFINED"}), row({"Bit[11]", "B1A", "1"}),
      row({"Bit[12-15]", "B1B", "0000"})},
     [](const ast_dataitem_t& i) {
         // B8 10 is 101 110 00 0001 0000 in bits: the first three give com 5, the next three stat
         // 6, and Bit[11] is B1A. Neither 5 nor 6 has a meaning of its own here, hence UNDIFINED
         // and UNKNOWN in the texts.
         const auto v = ast_dataitem_020_230_decode(i);
         EXPECT_EQ(v.com, 5);
         EXPECT_EQ(v.stat, 6);
         EXPECT_EQ(v.b1a, 1);
     }},
    {"capabilities",
     20230,
     "24 E5",
     "STAT:GROUND CAP:MODE-S CAP:ALT_25FT CAP:IDENT",
     {row({"Bit[12-15]", "B1B", "0101"})},
     nullptr},
    {"receivers 1 and 16",
     20400,
     "02 80 01",
     "RECEIVERS:2",
     {row({"Octet[3]", "Bit[7]", "Receiver 1", "Yes"}),
      row({"Octet[2]", "Bit[0]", "Receiver 16", "Yes"}),
      row({"Octet[2]", "Bit[1]", "Receiver 15", "No"})},
     [](const ast_dataitem_t& i) {
         // The leading 02 announces two octets of receiver bits, so receiver_count is 16, the bits
         // covered and not the bits set. The order runs backwards: receivers[0] is the lowest bit
         // of the last octet (01), receivers[15] the highest bit of the first (80).
         const auto v = ast_dataitem_020_400_decode(i);
         EXPECT_EQ(v.receiver_count, 16);
         EXPECT_EQ(v.receivers[0], 1);
         EXPECT_EQ(v.receivers[15], 1);
     }},
    {"all accuracies",
     20500,
     "E0 00 04 00 08 00 0C 00 04 00 08 FF FC 00 03",
     "PA:DOP SDP SDH",
     {row({"Octet[5-6]", "SDP_XY", "-1.000000"}), row({"Octet[1-2]", "SDH_GH", "1.500000"})},
     [](const ast_dataitem_t& i) {
         // E0 announces three subfields of 6, 6 and 2 octets, 15 with the primary. The second DOP
         // word is 0008, and 8 times 0.25 is 2.0. The last word of the second subfield is FFFC, so
         // -4, shown as -1.000000.
         const auto v = ast_dataitem_020_500_decode(i);
         EXPECT_EQ(v.dop_y, 2.0);
         EXPECT_EQ(v.sigma_xy_raw, -4);
     }},
    {"no accuracy", 20500, "00", "PA:", {row({"Bit[0]", "DOP", "0"})}, nullptr},
    // The widest value is cut by its cell.
    {"large deviation",
     20500,
     "40 FF FF 00 00 00 00",
     "PA:SDP",
     {row({"Octet[1-2]", "SDP_X", "16383.750"})},
     nullptr},
};
// Test names must be plain identifiers, which the case texts with their blanks are not, so the
// index is used. A row inserted in the middle renames the cases after it.
INSTANTIATE_TEST_SUITE_P(Table, Cat020Items, testing::ValuesIn(kItems),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Cat020Items, UnusableItems)
{
    for (const char* receivers : {"00", "21 " /* REP 33 */, "02 80"}) {
        Octets o = hex(receivers);
        // The 33 announced octets are really supplied, 34 with the count, so the length agrees and
        // it is the count itself that gets refused. The other two inputs announce no octets, and
        // two octets where one follows.
        if (o[0] == 0x21)
            o.resize(34, 0);
        EXPECT_EQ(ast_dataitem_020_400_decode(item_of(20400, o)).present, 0) << receivers;
        EXPECT_EQ(summary_of(item_of(20400, o)), "");
    }
    // C0 announces two subfields of 6 octets, which need 13 octets with the primary; 7 are given.
    // The item is then absent as a whole, yet its LSB is still filled in.
    const Octets short_accuracy = hex("C0 00 00 00 00 00 00");
    EXPECT_EQ(ast_dataitem_020_500_decode(item_of(20500, short_accuracy)).present, 0);
    EXPECT_EQ(ast_dataitem_020_500_decode(item_of(20500, short_accuracy)).sigma_gh_lsb, 0.5);
    const Octets two = hex("00 00");
    // The octets are all zero and the id belongs to another item, so com 5 cannot come from the
    // data: it is the value a refused item carries, the one shown as UNDIFINED in the table above.
    EXPECT_EQ(ast_dataitem_020_230_decode(item_of(20210, two)).com, 5);
    // A primary with an empty extension: the subfields start after it.
    const Octets extended = hex("21 00 00 03");
    // 21 is the bit of the third subfield (20) plus FX (01). The size is primary, extension and
    // one two-octet subfield, 4 in all, and 0003 times 0.5 is 1.5.
    EXPECT_EQ(ast_dataitem_020_500_get_size(extended.data(), extended.size()), 4u);
    EXPECT_EQ(ast_dataitem_020_500_decode(item_of(20500, extended)).sigma_gh, 1.5);
}

TEST(Cat020Records, GettersAndDisassembly)
{
    // FRN 1 010, 2 020, 9 202 (vx 3 m/s, vy 4 m/s), 24 030.
    const Octets block = kit::block(20, {"C1 41 01 20 01 02 40 00 0C 00 10 02"});
    const auto decoded = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    ASSERT_EQ(decoded->valid, 1) << kit::to_hex(block);
    // This refers into the decoded block, which is refilled further down, so the checks that use
    // it must stay ahead of the second decode.
    const ast_datarecord_t& r = decoded->records[0];
    const ast_double_value_t speed = ast_datarecord_get_speed(r);
    EXPECT_EQ(speed.valid, 1);
    EXPECT_NEAR(speed.value, 5.0 * 3600 / 1852, 1e-12) << "5 m/s in knots";
    const ast_heading_t h = ast_datarecord_get_heading(r);
    // The track runs clockwise from north, so vx is the first argument of atan2 and vy the second:
    // 3 east and 4 north give about 36.87 degrees.
    EXPECT_NEAR(h.track, std::atan2(3.0, 4.0) * 57.29577951308232, 1e-9);
    EXPECT_EQ(h.track_valid, 1);
    EXPECT_EQ(ast_datarecord_get_cartesianvel(r).vy, 4.0);

    kit::LogCapture log;
    const auto flat = std::make_unique<ast_cat020_t>(ast_datarecord_020_disassemble(r));
    EXPECT_EQ(flat->valid, 1);
    EXPECT_EQ(flat->i020_020.ms, 1);
    EXPECT_EQ(flat->i020_202.vx, 3.0);
    // I020/030 has no decoder, so it costs one debug line while the record stays valid and the
    // other items are filled. The size check after it shows that nothing else was logged.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I020/030."), 1u);
    EXPECT_EQ(log.all().size(), 1u);

    // Heading south: vx 0, vy -1.
    const Octets south = kit::block(20, {"81 40 01 02 00 00 FF FC"});
    ast_datablock_decode_into(decoded.get(), south.data(), south.size(), AST_UAP_STANDARD);
    ASSERT_EQ(decoded->valid, 1);
    // With the velocity pointing straight south, atan2(0, -1) is exactly half a turn. Swapped
    // arguments would give -90 here.
    EXPECT_EQ(ast_datarecord_get_heading(decoded->records[0]).track, 180.0);

    // The message type is Mlat for any record, even a zeroed one.
    ast_datarecord_t zero{};
    const ast_msgtype_value_t m = ast_datarecord_020_get_msgtype(zero);
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.type, AST_MSGTYPE_MLAT);
    // The category is set so that the valid flag, still 0, is what remains to refuse the record.
    zero.category = 20;
    EXPECT_EQ(ast_datarecord_020_disassemble(zero).valid, 0);
}

TEST(Cat020RealData, RecordsAgreeWithTshark)
{
    std::vector<Octets> blocks =
        kit::blocks_of_category("asterix/mixed_001_002_008_019_020_034_048.ast", 20);
    const Octets single = kit::read_file(kit::data_file("asterix/single/cat020ed1.5.bin"));
    if (blocks.empty() || single.empty())
        GTEST_SKIP() << "recordings with CAT020 are not available (ORVEX_DATA_DIR)";
    blocks.push_back(single);
    const auto all = kit::disassemble_all<ast_cat020_t, ast_datarecord_020_disassemble>(blocks);
    const std::vector<Octets>& records = all.records;
    const auto& flats = all.flats;
    // The count is checked before tshark is looked for, so decoding and disassembly are still
    // exercised on a machine without it.
    EXPECT_EQ(records.size(), 11u);
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::vector<std::string> fields = {
        "asterix.020_010_SAC",    "asterix.020_041_LAT",   "asterix.020_041_LON",
        "asterix.020_161_TRN",    "asterix.020_220_VALUE", "asterix.020_245_CHR",
        "asterix.020_070_MODE3A", "asterix.020_090_FL",    "asterix.020_202_VX",
        "asterix.020_202_VY",     "asterix.020_140_VALUE", "asterix.020_400_BIT1"};
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(records, fields, &theirs, &error)) << error;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + ": " + kit::to_hex(records[i]));
        const kit::Fields& f = theirs[i];
        // Each record comes wrapped in a block of its own, as tshark needs it. The first three
        // octets are the category and the block length, and the record decoder must start behind
        // them.
        const Octets body(records[i].begin() + 3, records[i].end());
        const ast_datarecord_t r =
            ast_datarecord_decode(body.data(), body.size(), 20, AST_UAP_STANDARD);
        const ast_cat020_t& c = *flats[i];
        auto has = [&](const char* key) { return f.count(key) != 0; };
        // at() throws on a field tshark did not report, so an optional field is read only after
        // has() confirmed it. The SAC and I020/140 are read without that check and must be in each
        // record.
        auto number = [&](const char* key) { return std::strtod(f.at(key).c_str(), nullptr); };
        EXPECT_EQ(int(c.i020_010.sac), std::stoi(f.at("asterix.020_010_SAC"), nullptr, 16));
        const ast_coordinate_t w = ast_datarecord_get_wgs84coord(r);
        ASSERT_EQ(w.valid, has("asterix.020_041_LAT"));
        if (w.valid) {
            EXPECT_NEAR(w.latitude, number("asterix.020_041_LAT"), 1e-9);
            EXPECT_NEAR(w.longitude, number("asterix.020_041_LON"), 1e-9);
        }
        const ast_tracknum_value_t tn = ast_datarecord_get_tracknum(r);
        ASSERT_EQ(tn.valid, has("asterix.020_161_TRN"));
        if (tn.valid) {
            EXPECT_EQ(tn.tracknum, std::stoi(f.at("asterix.020_161_TRN")));
        }
        const ast_icaoaddr_value_t a = ast_datarecord_get_icaoaddr(r);
        ASSERT_EQ(a.valid, has("asterix.020_220_VALUE"));
        if (a.valid) {
            EXPECT_EQ(a.address, std::stoi(f.at("asterix.020_220_VALUE"), nullptr, 16));
        }
        // The category's own getter: the generic one cuts a vehicle's "ERA DUBA" at its blank.
        const ast_callsign_t cs = ast_datarecord_020_get_callsign(r);
        ASSERT_EQ(cs.valid, has("asterix.020_245_CHR"));
        if (cs.valid) {
            std::string theirs_cs = f.at("asterix.020_245_CHR");
            while (!theirs_cs.empty() && theirs_cs.back() == ' ')
                theirs_cs.pop_back();
            std::string mine = cs.callsign;
            while (!mine.empty() && mine.back() == ' ')
                mine.pop_back();
            EXPECT_EQ(mine, theirs_cs);
        }
        const ast_squawk_t sq = ast_datarecord_get_squawk(r);
        ASSERT_EQ(sq.valid, has("asterix.020_070_MODE3A"));
        if (sq.valid) {
            EXPECT_EQ(sq.code, std::stoi(f.at("asterix.020_070_MODE3A")));
        }
        const ast_double_value_t fl = ast_datarecord_get_flightlevel(r);
        ASSERT_EQ(fl.valid, has("asterix.020_090_FL"));
        if (fl.valid) {
            double level = number("asterix.020_090_FL");
            // A quarter flight level per step puts the sign bit of 14 bits at 8192 / 4 = 2048 and
            // the full range at 16384 / 4 = 4096. An unsigned 4095.75 is thus -0.25, or -25 feet
            // after the factor of 100.
            if (level >= 2048)
                level -= 4096; // tshark shows the 14-bit field unsigned
            EXPECT_NEAR(fl.value, level * 100.0, 1e-9);
        }
        const ast_double_value_t speed = ast_datarecord_get_speed(r);
        ASSERT_EQ(speed.valid, has("asterix.020_202_VX"));
        if (speed.valid) {
            EXPECT_NEAR(speed.value,
                        std::hypot(number("asterix.020_202_VX"), number("asterix.020_202_VY")) *
                            3600.0 / 1852.0,
                        1e-9);
        }
        EXPECT_NEAR(c.i020_140.raw / 128.0, number("asterix.020_140_VALUE"), 1e-6);
        EXPECT_EQ(c.i020_400.present, has("asterix.020_400_BIT1"));
    }
}

} // namespace
