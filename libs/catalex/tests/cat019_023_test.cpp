// CAT019 multilateration system status and CAT023 ground station service messages: item
// values and texts, the own encoders of CAT023, the getters, and the real CAT019
// records against tshark.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/items.h"
#include "kit/log_capture.h"
#include "kit/tshark_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::ItemCase;
using kit::ItemTable;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// ---- CAT019 ----

// Every item case of every category: registry size, texts, value, and no log line.
TEST_P(ItemTable, DecodeAndTexts)
{
    // The capture has to exist before the item is decoded, or the lines logged by the decoder
    // would be missed. Since a case passes with an empty log alone, an item that is refused with a
    // warning needs a test of its own, as TooManyAssociationsAreLoggedAndRefused has.
    kit::LogCapture log;
    kit::expect_item(GetParam());
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

// The status items are packed in small bit groups. In I019/550, 60 is 01 1 0 0 000: state 1
// (degraded) and overload. In I019/551 each processor has two bits, executive then good: 90 is 10
// 01 00 00, so TP1 is EF, TP2 is SG, and processors with 00 are left out of the summary. In
// I019/553 an octet holds two transponders, in bits 0-1 and 4-5, and bit 7 announces another
// octet: 49 80 gives 01, 10, 10 and 00.
INSTANTIATE_TEST_SUITE_P(
    Cat019, ItemTable,
    ::testing::Values(
        ItemCase{"message type", 19000, "02", "MSG_TYPE:PERIODIC_STATUS", {}, {}},
        ItemCase{"message type outside", 19000, "07", "MSG_TYPE:UNDEFINED", {}, {}},
        ItemCase{"system degraded, overload",
                 19550,
                 "60",
                 "SYS_STAT:DEGRADED",
                 {row({"Bit[0-1]", "SYS_STATUS", "DEGRADED"}), row({"Bit[2]", "OVERLOAD", "1"}),
                  row({"Bit[3]", "TIME_SOURCE_INVALID", "0"}), row({"Bit[5-7]", "SPARE", "0"})},
                 [](const ast_dataitem_t& i) {
                     const auto v = ast_dataitem_019_550_decode(i);
                     // The top two bits of 60 are 01, so the state is 1, and the next bit is the
                     // overload flag.
                     EXPECT_EQ(v.nogo, 1u);
                     EXPECT_EQ(v.ovl, 1);
                     // The two remaining flags are 0 or 1 each, so a zero sum says that neither is
                     // set.
                     EXPECT_EQ(v.tsv + v.ttf, 0);
                 }},
        ItemCase{"system undefined, test target failed",
                 19550,
                 "c8",
                 "SYS_STAT:UNDIFINED",
                 {row({"Bit[4]", "TEST_TARGET_FAILURE", "1"})},
                 {}},
        ItemCase{"processor 1 executive and good",
                 19551,
                 "c0",
                 "TP1:EG",
                 {row({"Bit[0-1]", "TP1", "EXECUTIVE", "GOOD"}),
                  row({"Bit[2-3]", "TP2", "STANDBY", "FAULTED"}),
                  row({"Bit[6-7]", "TP4", "STANDBY", "FAULTED"})},
                 {}},
        ItemCase{"processors 1 and 2", 19551, "90", "TP1:EF TP2:SG", {}, {}},
        ItemCase{"processors all zero", 19551, "00", "", {"TP4"}, {}},
        ItemCase{"processor 4 only", 19551, "03", "TP4:EG", {}, {}},
        ItemCase{"two remote sensors",
                 19552,
                 "02 07 5c 0c 00",
                 "RS:2",
                 {row({"007", "Y", "N", "Y", "GOOD", "ONLINE"}),
                  row({"012", "N", "N", "N", "FAULTED", "OFFLINE"})},
                 [](const ast_dataitem_t& i) {
                     const auto v = ast_dataitem_019_552_decode(i);
                     // Stops the check here if the count is wrong, so that the entries read below
                     // are known to be filled.
                     ASSERT_EQ(v.count, 2u);
                     EXPECT_EQ(v.sensors[0].id, 7u);
                     // A sensor is an id octet and a flag octet. 5c is 0101 1100: with bits
                     // counted from 0, bits 1, 3, 4 and 5 are set, which are the four flags summed
                     // here, and bit 2, tx1030, is clear. The sum reaches 4 when each of them is
                     // 1.
                     EXPECT_EQ(v.sensors[0].rs1090 + v.sensors[0].tx1090 + v.sensors[0].rss +
                                   v.sensors[0].rso,
                               4);
                     EXPECT_EQ(v.sensors[0].tx1030, 0);
                 }},
        ItemCase{"no remote sensor",
                 19552,
                 "00",
                 "RS:0",
                 {"<th>Rx 1090MHz</th>"},
                 [](const ast_dataitem_t& i) {
                     EXPECT_EQ(ast_dataitem_019_552_decode(i).present, 1);
                     // With no sensor the detail keeps its heading row but has no data cell. The
                     // summary and present still show that the item was there.
                     EXPECT_EQ(detail_of(i).find("<td>"), std::string::npos);
                 }},
        ItemCase{"transponders good, good",
                 19553,
                 "cc",
                 "RT:2",
                 {row({"Bit[0-1]", "RT1", "GOOD"}), row({"Bit[4-5]", "RT2", "GOOD"})},
                 [](const ast_dataitem_t& i) {
                     // cc is 11 00 11 00: both two-bit groups hold 3, which reads GOOD, and the
                     // clear last bit ends the item after two transponders.
                     const auto v = ast_dataitem_019_553_decode(i);
                     EXPECT_EQ(v.count, 2u);
                     EXPECT_EQ(v.status[0], 3u);
                     EXPECT_EQ(v.status[1], 3u);
                 }},
        ItemCase{"transponders over two octets",
                 19553,
                 "49 80",
                 "RT:4",
                 {row({"Bit[0-1]", "RT1", "WARNING"}), row({"Bit[4-5]", "RT2", "FAULTED"}),
                  row({"Bit[8-9]", "RT3", "FAULTED"}), row({"Bit[12-13]", "RT4", "UNDEFINED"})},
                 {}},
        // Nine octets hold more transponders than the value keeps: none is filled, the
        // count stays, and the detail shows every one undefined without reading past
        // the table.
        ItemCase{"transponders beyond the table",
                 19553,
                 "cd cd cd cd cd cd cd cd cc",
                 "RT:18",
                 {row({"Bit[68-69]", "RT18", "UNDEFINED"})},
                 [](const ast_dataitem_t& i) {
                     // Eight octets of cd, 11 00 11 01, have the last bit set and so chain to the
                     // next, and cc ends the item: nine octets of two transponders make 18. The
                     // item still counts as present, so code that walks the status table must
                     // bound its index by the table and not by count.
                     const auto v = ast_dataitem_019_553_decode(i);
                     EXPECT_EQ(v.present, 1);
                     EXPECT_EQ(v.count, 18u);
                     for (uint32_t s : v.status)
                         EXPECT_EQ(s, 0u);
                     const std::string d = detail_of(i);
                     // Each group in the octets is 11, which would read GOOD. Finding no GOOD
                     // shows that the texts come from the unfilled table and not from the octets.
                     EXPECT_EQ(d.find("GOOD"), std::string::npos);
                     size_t rows = 0;
                     // Counts the occurrences of the word, restarting one character after each
                     // hit. One per row gives 18, so the detail follows the announced count and
                     // not the size of the table.
                     for (size_t at = d.find("UNDEFINED"); at != std::string::npos;
                          at = d.find("UNDEFINED", at + 1))
                         ++rows;
                     EXPECT_EQ(rows, 18u);
                 }},
        ItemCase{"height below the ellipsoid",
                 19610,
                 "ff fc",
                 "H:-1.00",
                 {row({"Bit[0-15]", "HEIGHT (LSB=0.25M)", "-4"}),
                  row({"Bit[0-15]", "HEIGHT (LSB=FT)", "-3.28"})},
                 [](const ast_dataitem_t& i) {
                     const auto v = ast_dataitem_019_610_decode(i);
                     EXPECT_EQ(v.raw, -4);
                     // An exact comparison works here because -4 x 0.25 has an exact binary
                     // representation.
                     EXPECT_EQ(v.height, -1.0);
                 }},
        ItemCase{"undulation negative",
                 19620,
                 "f6",
                 "UND:-10",
                 {row({"Bit[0-7]", "UNDULATION (LSB=M)", "-10"}),
                  row({"Bit[0-7]", "UNDULATION (LSB=FT)", "-32.81"})},
                 {}}));

TEST(Cat019, AbsentStatesAndWrongItems)
{
    ast_dataitem_019_550_t s;
    ast_dataitem_019_550_init(&s);
    EXPECT_EQ(s.present, 0);
    // An absent state starts at 3, the code the summary prints as undefined, and not at 0, which
    // is a state of its own. Clearing the struct with zeros would not give the same result.
    EXPECT_EQ(s.nogo, 3u);
    ast_dataitem_019_610_t h;
    ast_dataitem_019_610_init(&h);
    // The step size is a property of the item, not of a particular message, so the init sets it
    // even when no value is present.
    EXPECT_EQ(h.lsb, 0.25);

    // Both strings begin with the same octet, so length and id are what separates the cases below.
    // 48551 has the right length and the same last three digits as 19551, but belongs to another
    // category.
    const Octets one = hex("c0"), two = hex("c0 00");
    // the wrong id, the wrong length or a REP the octets do not hold: absent, no texts
    const ast_dataitem_t wrong[] = {item_of(19551, two), item_of(19550, two), item_of(19610, one),
                                    item_of(19620, two), item_of(48551, one)};
    for (const ast_dataitem_t& i : wrong) {
        // The right side spells out the rule, id 19551 and exactly one octet. None of the entries
        // meets it, so present has to be 0 for each of them.
        EXPECT_EQ(ast_dataitem_019_551_decode(i).present, i.id == 19551 && i.length == 1);
        char text[64] = "x";
        ast_dataitem_019_551_get_summary(text, sizeof text, i);
        // The I019/610 text refuses these items too: four of them by their id, and the 19610 entry
        // because it brings one octet where the height takes two.
        ast_dataitem_019_610_get_detail_html(text, sizeof text, i);
        EXPECT_STREQ(text, "");
    }
    // A count of 3 needs 1 + 2 x 3 = 7 octets and there are five. The two sensors that would fit
    // are not handed out either.
    const Octets short_rep = hex("03 01 02 03 04");
    EXPECT_EQ(ast_dataitem_019_552_decode(item_of(19552, short_rep)).present, 0);
    EXPECT_EQ(summary_of(item_of(19552, short_rep)), "");

    EXPECT_STREQ(ast_dataitem_019_get_name(19553), "Reference Transponder Detailed Status");
    EXPECT_STREQ(ast_dataitem_019_get_name(19630), "Unknown CAT019 Dataitem");
}

TEST(Cat019, GettersFromARecord)
{
    // e0 selects the first three positions: data source 01 02, message type 03 and time 00 0a 00,
    // which is 2560 / 128 = 20 s. kit::block puts the category in front so that the whole block
    // path is used.
    const Octets block = kit::block(19, {"e0 01 02 03 00 0a 00"});
    const auto decoded = std::make_unique<ast_datablock_t>();
    // The octets stay in a named variable for the whole test, because the items of a decoded
    // record refer to octets by pointer.
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    ASSERT_EQ(decoded->valid, 1);
    const ast_datarecord_t& r = decoded->records[0];
    const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.sac, 1);
    EXPECT_EQ(s.sic, 2);
    const ast_timeofday_t t = ast_datarecord_get_timeofday(r);
    EXPECT_EQ(t.valid, 1);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 20);
    // no other getter answers for CAT019
    EXPECT_EQ(ast_datarecord_get_msgtype(r).valid, 0);
    // A copy with the same items but marked invalid. The getter has to look at the flag first: the
    // items are still there and would give SAC 1 again.
    ast_datarecord_t invalid = r;
    invalid.valid = 0;
    EXPECT_EQ(ast_datarecord_019_get_sacsic(invalid).sac, -1);
}

// Every CAT019 record of the recordings, its status items against tshark's reading.
TEST(Cat019RealData, StatusAgreesWithTshark)
{
    std::vector<Octets> blocks =
        kit::blocks_of_category("asterix/mixed_001_002_008_019_020_034_048.ast", 19);
    // A second source of CAT019, added to the blocks of the mixed recording once both are known to
    // be there.
    const Octets single = kit::read_file(kit::data_file("asterix/single/cat019ed1.3.bin"));
    if (blocks.empty() || single.empty())
        GTEST_SKIP() << "recordings with CAT019 are not available (ORVEX_DATA_DIR)";
    blocks.push_back(single);
    std::vector<Octets> records;
    std::vector<std::vector<ast_dataitem_t>> items;
    // One block is reused for each decode and overwritten by the next, so whatever is needed later
    // is copied out inside the loop.
    const auto block = std::make_unique<ast_datablock_t>();
    // The items gathered below still point into octets, so these vectors have to stay alive and
    // unchanged until the comparison at the end of the test.
    std::vector<Octets> keep = blocks;
    for (const Octets& b : keep) {
        ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
        ASSERT_EQ(block->valid, 1) << kit::to_hex(b);
        for (uint64_t i = 0; i < block->record_count; ++i) {
            // Records and their items are appended together. The index r below relies on that:
            // records[r], items[r] and theirs[r] have to describe the same record.
            records.push_back(kit::wrap_record(block->records[i]));
            items.emplace_back(block->records[i].items,
                               block->records[i].items + block->records[i].item_count);
        }
    }
    // Pins the number of records in the recordings, so that a change in the data or a lost record
    // is noticed before the comparison.
    ASSERT_EQ(records.size(), 3u);
    // The reason tshark cannot be used, or an empty string if it can. Asking after the decode loop
    // means the blocks are still decoded and counted on a machine without tshark.
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    // These names are used as keys again in the switch below. A field added to a case there has to
    // be listed here as well, or its lookup fails.
    const std::vector<std::string> fields = {
        "asterix.019_550_NOGO", "asterix.019_552_RSI",   "asterix.019_552_RSS",
        "asterix.019_552_RSO",  "asterix.019_610_VALUE", "asterix.019_620_VALUE",
        "asterix.019_600_LAT",  "asterix.019_551_TP1A",  "asterix.019_000_VALUE"};
    std::vector<kit::FieldLists> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_field_lists(records, fields, &theirs, &error)) << error;
    for (size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE("record " + kit::to_hex(records[r]));
        // For each field name a list of values as text, one per occurrence in the record. Items
        // that occur once are read at index 0, the remote sensors at the index of the sensor.
        const kit::FieldLists& f = theirs[r];
        // Counts the compared items. The switch passes over ids it does not know, so without this
        // count a record in which nothing matched would pass.
        size_t seen = 0;
        for (const ast_dataitem_t& i : items[r]) {
            switch (i.id) {
            case 19000:
                // The message type goes through the decoder shared between categories; the items
                // below use those of CAT019, except for the position.
                EXPECT_EQ(ast_dataitem_message_type_decode(i).message_type,
                          std::stoul(f.at("asterix.019_000_VALUE")[0]));
                ++seen;
                break;
            case 19550:
                EXPECT_EQ(ast_dataitem_019_550_decode(i).nogo,
                          std::stoul(f.at("asterix.019_550_NOGO")[0]));
                ++seen;
                break;
            case 19551:
                // Compares the executive bit of the first processor; the good bit and the other
                // processors are covered by the item table.
                EXPECT_EQ(ast_dataitem_019_551_decode(i).tp1_exec,
                          std::stoi(f.at("asterix.019_551_TP1A")[0]));
                ++seen;
                break;
            case 19552: {
                const auto v = ast_dataitem_019_552_decode(i);
                ASSERT_EQ(v.present, 1);
                const auto& ids = f.at("asterix.019_552_RSI");
                // The lists are indexed by k below, so a different number of sensors has to stop
                // the test here.
                ASSERT_EQ(v.count, ids.size());
                for (size_t k = 0; k < v.count; ++k) {
                    // tshark gives the sensor id in hexadecimal, hence base 16. The flags beside
                    // it are plain 0 or 1 and are read as decimal.
                    EXPECT_EQ(v.sensors[k].id, std::stoul(ids[k], nullptr, 16));
                    EXPECT_EQ(v.sensors[k].rss, std::stoi(f.at("asterix.019_552_RSS")[k]));
                    EXPECT_EQ(v.sensors[k].rso, std::stoi(f.at("asterix.019_552_RSO")[k]));
                }
                ++seen;
                break;
            }
            case 19600:
                // Compares latitude in degrees with a tolerance, because tshark's value arrives as
                // printed decimal text.
                EXPECT_NEAR(ast_dataitem_position_wgs84_decode(i).latitude,
                            std::stod(f.at("asterix.019_600_LAT")[0]), 1e-6);
                ++seen;
                break;
            case 19610:
                EXPECT_NEAR(ast_dataitem_019_610_decode(i).height,
                            std::stod(f.at("asterix.019_610_VALUE")[0]), 1e-9);
                ++seen;
                break;
            case 19620:
                EXPECT_EQ(ast_dataitem_019_620_decode(i).undulation,
                          std::stoi(f.at("asterix.019_620_VALUE")[0]));
                ++seen;
                break;
            default:
                break;
            }
        }
        EXPECT_GT(seen, 0u);
    }
}

// ---- CAT023 ----

INSTANTIATE_TEST_SUITE_P(
    Cat023, ItemTable,
    ::testing::Values(ItemCase{"report type", 23000, "03", "RPT_TYPE:SERVICE_STATISTICS", {}, {}},
                      ItemCase{"report type outside", 23000, "00", "RPT_TYPE:UNDEFINED", {}, {}},
                      ItemCase{"service MLT",
                               23015,
                               "39",
                               "SID:3 STYP:MLT",
                               {row({"Bit[1-4]", "SID", "SERVICE_IDENTIFICATION", "3"}),
                                row({"Bit[5-8]", "STYP", "TYPE_OF_SERVICE", "MLT"})},
                               {}},
                      ItemCase{"service type outside",
                               23015,
                               "2a",
                               "SID:2",
                               {row({"Bit[5-8]", "STYP", "TYPE_OF_SERVICE", "UNKNOWN"})},
                               [](const ast_dataitem_t& i) {
                                   // The upper four bits are the service and the lower four its
                                   // type: 2a is service 2 and type 10. A type outside the known
                                   // ones is stored as 0, and the summary then leaves out STYP
                                   // altogether.
                                   EXPECT_EQ(ast_dataitem_023_015_decode(i).sid, 2u);
                                   EXPECT_EQ(ast_dataitem_023_015_decode(i).styp, 0u);
                               }},
                      ItemCase{"status time source not valid",
                               23100,
                               "08",
                               "STS:GO",
                               {row({"Bit[5]", "TSV", "TIME_SOURCE_VALID", "0"})},
                               [](const ast_dataitem_t& i) {
                                   // The transmitted bit has the opposite sense to the field: 08
                                   // sets bit 5, counted from 1, and time_source_valid becomes 0.
                                   // With 00 the source is valid and the summary shows TSV.
                                   EXPECT_EQ(ast_dataitem_023_100_decode(i).time_source_valid, 0);
                               }},
                      ItemCase{"status all good", 23100, "00", "STS:GO TSV", {}, {}},
                      ItemCase{"status nogo with period",
                               23100,
                               "e7 14",
                               "STS:NOGO ODP OXT TSV SPO RN GSSP:10S",
                               {row({"Bit[8]", "FX", "", "1"}),
                                row({"Bit[9-15]", "GSSP", "STATUS_REPORT_PERIOD", "10"}),
                                row({"Bit[16]", "FX", "", "0"})},
                               {}},
                      ItemCase{
                          "configuration two octets",
                          23101,
                          "02 20",
                          "RP:1S",
                          {row({"Octet[1]", "Bit[1-8]", "RP", "TARGET_REPORT_PERIOD", "2 (1 S)"}),
                           row({"Octet[2]", "Bit[1-3]", "SC", "SERVICE_CLASS", "NRA"}),
                           row({"Octet[2]", "Bit[8]", "FX", "FIELD_EXTENSION_INDICATOR", "0"})},
                          [](const ast_dataitem_t& i) {
                              // The period counts half seconds, so 02 is 1 s. 20 is 001 in the top
                              // three bits, service class 1, and its clear last bit says there is
                              // no third octet. The status period is therefore absent, and the
                              // detail has no line for Octet[3].
                              const auto v = ast_dataitem_023_101_decode(i);
                              EXPECT_EQ(v.rp, 1.0);
                              EXPECT_EQ(v.sc, 1u);
                              EXPECT_EQ(v.ssrp_present, 0);
                              EXPECT_EQ(detail_of(i).find("Octet[3]"), std::string::npos);
                          }},
                      ItemCase{"configuration data driven with status period",
                               23101,
                               "00 21 0a",
                               "RP:DATA_DRIVEN SSRP:5S",
                               {row({"Octet[1]", "Bit[1-8]", "RP", "TARGET_REPORT_PERIOD",
                                     "DATA_DRIVEN"}),
                                row({"Octet[3]", "Bit[1-7]", "SSRP",
                                     "SERVICE_STATUS_REPORTING_PERIOD", "5 S"})},
                               {}},
                      ItemCase{"configuration half second",
                               23101,
                               "03 40",
                               "RP:1.5S",
                               {row({"Octet[2]", "Bit[1-3]", "SC", "SERVICE_CLASS", "RESERVED"})},
                               {}},
                      ItemCase{"service status normal", 23110, "08", "NORMAL", {}, {}},
                      ItemCase{"service status reserved", 23110, "0c", "RESERVED", {}, {}},
                      ItemCase{"statistics",
                               23120,
                               "02 03 80 00 01 00 00 1a 00 ff ff ff ff",
                               "COUNTERS:2",
                               {row({"Octet[2-7]", "3", "TOTAL_RECEIVED", "LAST_REPORT", "65536"}),
                                row({"Octet[8-13]", "26", "UTC_TIME", "MIDNIGHT", "4294967295"})},
                               {}},
                      ItemCase{"statistics reserved types",
                               23120,
                               "02 05 00 00 00 00 01 21 00 00 00 00 02",
                               "COUNTERS:2",
                               {row({"Octet[2-7]", "5", "RESERVED", "MIDNIGHT", "1"}),
                                row({"Octet[8-13]", "33", "RESERVED", "MIDNIGHT", "2"})},
                               {}},
                      ItemCase{
                          "statistics none",
                          23120,
                          "00",
                          "COUNTERS:0",
                          {},
                          [](const ast_dataitem_t& i) {
                              // Zero counters is a valid report: present is 1 although the detail
                              // has nothing to list.
                              EXPECT_EQ(ast_dataitem_023_120_decode(i).present, 1);
                              EXPECT_EQ(detail_of(i), "");
                          }},
                      ItemCase{"range",
                               23200,
                               "fa",
                               "RNG:250NM",
                               {row({"Bit[1-8]", "RNG", "OPERATIONAL_RANGE", "250 NM"})},
                               {}}));

TEST(Cat023, RefusedItemsGiveNothing)
{
    // An item id with octets that its decoder has to refuse.
    struct Case
    {
        uint32_t id;
        const char* octets;
    };
    // REP above 32, a length that is not 1 + 6 x REP, an announced third octet missing
    const Case cases[] = {{23120, "21"},
                          {23120, "01 00 00 00 00 00"},
                          {23101, "02 21"},
                          {23015, "11 22"},
                          {23200, "01 02"}};
    // The rows in numbers: 21 is a count of 33; a count of 1 needs seven octets and has six; the
    // last bit of 21 in 02 21 announces an octet that is not there; the last two rows bring two
    // octets for items of one. The empty texts show that a partly readable item is not printed in
    // part.
    for (const Case& c : cases) {
        const Octets o = hex(c.octets);
        const ast_dataitem_t i = item_of(c.id, o);
        EXPECT_EQ(summary_of(i), "") << c.octets;
        EXPECT_EQ(detail_of(i), "") << c.octets;
    }
    // The temporary octets live until the end of this full expression, long enough for the decode
    // to read them through the item.
    EXPECT_EQ(ast_dataitem_023_120_decode(item_of(23120, hex("21"))).present, 0);
    ast_dataitem_023_101_t absent;
    ast_dataitem_023_101_init(&absent);
    // The init fills in the half-second step of the report period even for an absent value.
    EXPECT_EQ(absent.rp_lsb, 0.5);
    EXPECT_STREQ(ast_dataitem_023_get_name(23101), "Ground Station Configuration");
    EXPECT_STREQ(ast_dataitem_023_get_name(23300), "Unknown CAT023 Dataitem");
}

TEST(Cat023, ConfigurationSizeRefusesASecondExtension)
{
    kit::LogCapture log;
    // The last bit of the third octet, 0b, is set and announces a fourth. With 0a, as in the item
    // table, the item would end there and be accepted.
    const Octets chained = hex("00 21 0b 00");
    // A size of 0 stands for "cannot be measured". A decoder walking the record needs the size to
    // find the next item, so it cannot go on from here.
    EXPECT_EQ(ast_dataitem_023_101_get_size(chained.data(), chained.size()), 0u);
    EXPECT_EQ(log.count(AST_LOG_CRITICAL, "Dataitem I023/101 length exceed max: 3"), 1u);
    // The same announced extension, but the buffer ends before it. The size is 0 again, this time
    // without a log line, so the total stays at one.
    const Octets at_end = hex("00 21 0b");
    EXPECT_EQ(ast_dataitem_023_101_get_size(at_end.data(), at_end.size()), 0u);
    EXPECT_EQ(log.all().size(), 1u);
    // the record carrying it does not decode
    const Octets block = kit::block(23, {"04 00 21 0b 00"});
    const auto decoded = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    // The field specification 04 selects position 6, the configuration item. Its size of 0 makes
    // the whole block invalid, not just this item.
    EXPECT_EQ(decoded->valid, 0);
}

// One row for the encoder test: what to encode and which octets must come out. The value itself is
// hidden in the callable, so rows for differently typed encoders fit in one table.
struct EncodeCase
{
    const char* what;
    // Encoding does not need it; it is used to build the two items whose summaries are compared
    // afterwards.
    uint32_t id;
    // Receives the buffer and its size. A row that tests a short buffer ignores the size it is
    // given and passes a smaller one to the encoder.
    std::function<ast_dataitem_t(uint8_t*, size_t)> encode;
    const char* octets; // nullptr: refused
};

TEST(Cat023, Encoders)
{
    // The encoder works from the period in seconds and the step, not from the raw number, which is
    // 0 here: 2.3 / 0.5 = 4.6 rounds to 5. Service class 1 sits in the top three bits of the
    // second octet, giving 05 20.
    ast_dataitem_023_101_t config{1, 0, 0.5, 2.3, 1, 0, 0};
    // A status period adds a third octet: the last bit of the second is set and the 5 s are
    // shifted left by one, giving 00 01 0a.
    ast_dataitem_023_101_t with_status{1, 0, 0.5, 0.0, 0, 1, 5};
    // 128.0 / 0.5 = 256 no longer fits one octet; 127.5 s, or 255, is the largest period.
    ast_dataitem_023_101_t too_long{1, 0, 0.5, 128.0, 0, 0, 0};
    // The status period has seven bits next to the extension bit, so 128 is one too many. The
    // class in the next value has three bits, so 8 is out of range there.
    ast_dataitem_023_101_t bad_ssrp{1, 0, 0.5, 1.0, 0, 1, 128};
    ast_dataitem_023_101_t bad_class{1, 0, 0.5, 1.0, 8, 0, 0};
    // The status sits above the last bit, so 4 is sent as 08. It has three bits, which makes 8 the
    // first refused number.
    ast_dataitem_023_110_t stat{1, 4}, bad_stat{1, 8};
    // Starts with zeros throughout, so that just the fields set below matter.
    ast_dataitem_023_120_t stats{};
    stats.present = 1;
    stats.count = 1;
    // Counter type 3 with the reference flag set, which goes out as the top bit of the second
    // octet: 03 80 01 02 03 04. The value has four different octets, so a wrong byte order would
    // show.
    stats.counters[0] = {3, 1, 0x01020304};
    // Copied after the counter has been filled, so the two values differ in count alone. The
    // decoder accepts a report with no counters, but the encoder refuses to write one.
    ast_dataitem_023_120_t no_stats = stats;
    no_stats.count = 0;
    // 250 fits the single octet as fa and 256 does not. The last value is in range but marked
    // absent, which is enough for a refusal.
    ast_dataitem_023_200_t range{1, 250}, bad_range{1, 256}, absent_range{0, 10};
    // The callables capture the values above by reference, so those must not change or go out of
    // scope before the loop has run. The short-buffer rows offer one octet too few: 2 of the 3 the
    // configuration needs and 6 of the 7 for one counter.
    const EncodeCase cases[] = {
        {"period 2.3 s rounds to 5", 23101,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_101_encode(b, n, &config); }, "05 20"},
        {"status period", 23101,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_101_encode(b, n, &with_status); },
         "00 01 0a"},
        {"status period, buffer too small", 23101,
         [&](uint8_t* b, size_t) { return ast_dataitem_023_101_encode(b, 2, &with_status); },
         nullptr},
        {"period above 127.5 s", 23101,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_101_encode(b, n, &too_long); },
         nullptr},
        {"status period above 127", 23101,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_101_encode(b, n, &bad_ssrp); },
         nullptr},
        {"service class above 7", 23101,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_101_encode(b, n, &bad_class); },
         nullptr},
        {"service status", 23110,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_110_encode(b, n, &stat); }, "08"},
        {"service status 8", 23110,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_110_encode(b, n, &bad_stat); },
         nullptr},
        {"one counter", 23120,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_120_encode(b, n, &stats); },
         "01 03 80 01 02 03 04"},
        {"one counter, buffer too small", 23120,
         [&](uint8_t* b, size_t) { return ast_dataitem_023_120_encode(b, 6, &stats); }, nullptr},
        {"no counter", 23120,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_120_encode(b, n, &no_stats); },
         nullptr},
        {"range", 23200,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_200_encode(b, n, &range); }, "fa"},
        {"range above 255", 23200,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_200_encode(b, n, &bad_range); },
         nullptr},
        {"absent range", 23200,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_200_encode(b, n, &absent_range); },
         nullptr},
        {"no value", 23200,
         [&](uint8_t* b, size_t n) { return ast_dataitem_023_200_encode(b, n, nullptr); }, nullptr},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t buffer[64];
        // Fills the buffer with a pattern, so that an octet counted in the length but not written
        // shows up as ee in the comparison.
        std::memset(buffer, 0xee, sizeof buffer);
        const ast_dataitem_t out = c.encode(buffer, sizeof buffer);
        // A refusal has to clear the length as well as the valid flag, so a caller that adds up
        // lengths does not move forward. The continue skips the checks that need octets.
        if (c.octets == nullptr) {
            EXPECT_EQ(out.valid, 0);
            EXPECT_EQ(out.length, 0u);
            continue;
        }
        ASSERT_EQ(out.valid, 1);
        // Both sides go through the same formatter, so spacing in the table does not matter and a
        // failure prints readable hex. The length is checked with it, since just out.length octets
        // are formatted.
        EXPECT_EQ(kit::to_hex(buffer, out.length), kit::to_hex(hex(c.octets)));
        // what was written decodes through the registry to the same summary as the octets
        EXPECT_EQ(summary_of(ast_dataitem_t{buffer, out.length, c.id, 1}),
                  summary_of(item_of(c.id, hex(c.octets))));
    }
}

TEST(Cat023, RecordRoundTripAndGetters)
{
    // The request below stores the addresses of these two values, so they have to outlive the
    // encode call.
    ast_dataitem_data_source_identifier_t source{1, 7, 9};
    ast_dataitem_023_101_t config{1, 0, 0.5, 4.0, 1, 1, 30};
    ast_datarecord_request_t request{};
    request.category = 23;
    request.uap = AST_UAP_STANDARD;
    // An entry is a present flag, the item id and a pointer to the value. The pointer carries no
    // type, so the struct behind it has to be the one that belongs to the id.
    request.entries[0] = {1, 23010, &source};
    request.entries[1] = {1, 23101, &config};
    // Has to match the number of entries filled in above.
    request.entry_count = 2;
    uint8_t buffer[64];
    const ast_datarecord_t encoded = ast_datarecord_encode(buffer, sizeof buffer, &request);
    ASSERT_EQ(encoded.valid, 1);
    // Decodes straight from what the encoder returned. The buffer has to stay untouched from here
    // on, as the decoded items are still read at the end of the test.
    const ast_datarecord_t r =
        ast_datarecord_decode(encoded.data, encoded.length, 23, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
    EXPECT_EQ(s.sac, 7);
    EXPECT_EQ(s.sic, 9);
    // No time was put into the request, so the getter must say so and not return a zero time as if
    // it had been sent.
    EXPECT_EQ(ast_datarecord_get_timeofday(r).valid, 0);
    // The items come back in the order of the record, data source first, so the configuration is
    // at index 1.
    ASSERT_EQ(r.item_count, 2u);
    // The period of 4 s is sent as 4 / 0.5 = 8 and the status period as 30 in a third octet.
    // Reading the same seconds back shows that writing and reading use the same steps.
    EXPECT_EQ(summary_of(r.items[1]), "RP:4S SSRP:30S");
}

} // namespace
