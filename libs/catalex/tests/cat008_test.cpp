// CAT008 monoradar weather: item values and texts by table, sequences whose length
// disagrees with their count, the processing status chain, disassembly, and the weather
// records of the mixed recording against tshark's reading of them.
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

// Pins the registry's public titles and capability flags for CAT008, so a renamed or rewired item
// shows up here before any value test is read.
TEST(Cat008Names, TitlesAndCapabilities)
{
    EXPECT_STREQ(ast_dataitem_008_get_name(8034), "Sequence of Polar Vectors in SPF Notation");
    EXPECT_STREQ(ast_dataitem_008_get_name(8120),
                 "Total Number of Items Constituting One Weather Picture");
    EXPECT_STREQ(ast_dataitem_008_get_name(8997), "Random Field Sequencing");
    // The capture starts just before the unknown id, so the empty log below speaks for that one
    // lookup: CAT008 answers with a placeholder name and logs nothing, where the CAT010 lookup
    // logs a warning.
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_008_get_name(8060), "Unknown CAT008 Dataitem");
    EXPECT_TRUE(log.all().empty());

    constexpr int D = AST_CAPABILITY_DECODE, S = AST_CAPABILITY_SUMMARY, H = AST_CAPABILITY_DETAIL,
                  E = AST_CAPABILITY_ENCODE;
    // Each entry is the complete flag set of an item, compared for equality, so a capability
    // gained fails the test just as one lost does. 8120, for example, has no detail text, and
    // encoding is expected for 8000, 8010 and 8090 alone.
    const std::pair<uint32_t, int> capabilities[] = {
        {8000, D | S | E},     {8010, D | S | H | E}, {8020, D | S | H}, {8034, D | S | H},
        {8036, D | S | H},     {8038, D | S | H},     {8040, D | S | H}, {8050, D | S | H},
        {8090, D | S | H | E}, {8100, D | S | H},     {8110, D | S | H}, {8120, D | S},
        {8997, D | S},         {8999, D | S},
    };
    // The id is streamed into the message because the failing expression by itself would not say
    // which entry broke.
    for (const auto& [id, c] : capabilities)
        EXPECT_EQ(ast_dataitem_get_capabilities(id), c) << id;
}

// An empty fixture: it only binds the ItemCase parameter type, so that one test body can run over
// the whole table.
class Cat008Items : public testing::TestWithParam<kit::ItemCase>
{
};

TEST_P(Cat008Items, SummaryDetailAndValue)
{
    kit::expect_item(GetParam());
}

// Each row holds a label, the item id, its octets, the summary, pieces of the detail text and an
// optional check of the decoded value; {} and nullptr leave the last two out. The octets are
// chosen to set neighbouring fields apart. C4 is 1 100 010 0: origin SYS, intensity 4, shading 2
// steps of 22.5 = 45 degrees, no extension. F9 00 02 is 11111 001, then 1 above the FX bit: f is a
// signed five-bit -1, R is 1, Q is 1.
const kit::ItemCase kItems[] = {
    {"start of picture", 8000, "FE", "MSG_TYPE:START_OF_PICTURE", {}, nullptr},
    {"message type 5", 8000, "05", "MSG_TYPE:UNDEFINED", {}, nullptr},
    {"qualifier",
     8020,
     "C4",
     "ORG:SYS INT:4 SHD:45.0",
     {row({"Shading Orientation", "45.0 deg"}), row({"Test Vector (TST)", "Default"})},
     nullptr},
    {"qualifier with test and error",
     8020,
     "C5 06",
     "ORG:SYS INT:4 SHD:45.0 TST ERR",
     {row({"Error Condition (ER)", "Error condition encountered"})},
     nullptr},
    {"qualifier, no shading", 8020, "80", "ORG:SYS INT:0 SHD:00.0", {}, nullptr},
    {"one polar vector",
     8034,
     "01 10 20 40 00",
     "POLAR_VECTORS:1",
     {row({"1", "16", "32", "90.0000"}), "LSB = 2^(-7+f) NM"},
     [](const ast_dataitem_t& i) {
         // 01 is the count, 10 and 20 are ranges 16 and 32, and 40 00 is 16384 steps of 360/65536
         // degrees, which is exactly 90, so the doubles can be compared with EXPECT_EQ.
         const auto v = ast_dataitem_008_034_decode(i);
         EXPECT_EQ(v.count, 1u);
         EXPECT_EQ(v.vectors[0].start_range, 16u);
         EXPECT_EQ(v.vectors[0].end_range, 32u);
         EXPECT_EQ(v.vectors[0].azimuth, 90.0);
         // The count is a single octet, so 254 is the highest index a sequence can reach. Its step
         // size must be set even though only one vector was decoded.
         EXPECT_EQ(v.vectors[254].azimuth_lsb, 360.0 / 65536);
     }},
    {"no polar vectors", 8034, "00", "POLAR_VECTORS:0", {}, nullptr},
    {"cartesian vector",
     8036,
     "01 FF 02 05",
     "CARTESIAN_VECTORS:1",
     {row({"1", "-1", "2", "5"})},
     [](const ast_dataitem_t& i) {
         // X and Y are signed octets, so FF reads as -1, while the length after them is unsigned.
         const auto v = ast_dataitem_008_036_decode(i);
         EXPECT_EQ(v.vectors[0].x, -1);
         EXPECT_EQ(v.vectors[0].y, 2);
         EXPECT_EQ(v.vectors[0].length, 5u);
     }},
    {"weather vectors",
     8038,
     "02 01 02 03 04 FF FE FD FC",
     "WEATHER_VECTORS:2",
     {row({"2", "-1", "-2", "-3", "-4"})},
     nullptr},
    {"contour",
     8040,
     "B1 07",
     "CSN:7 INT:3 POS:LAST ORG:SYS",
     {row({"Position in Contour (FST/LST)", "Last record of a contour"})},
     nullptr},
    {"contour points",
     8050,
     "02 01 FF 80 7F",
     "CONTOUR_POINTS:2",
     {row({"2", "-128", "127"})},
     nullptr},
    {"processing status",
     8100,
     "F9 00 02",
     "F:-1 R:1 Q:1",
     {row({"Scaling Factor (f)", "-1"})},
     nullptr},
    {"normal operation",
     8100,
     "10 00 00",
     "F:2 R:0 Q:0",
     {row({"Reduction Stage (R)", "0 (Normal operation)"})},
     nullptr},
    {"with extents",
     8100,
     "10 00 01 AB 12",
     "F:2 R:0 Q:0",
     {row({"Extents (application dependent)", "AB 12"})},
     [](const ast_dataitem_t& i) {
         // AB has its lowest bit set and 12 does not, so the chain ends after two extents. Each
         // extent is kept as the whole octet, FX bit included: AB stays AB.
         const auto v = ast_dataitem_008_100_decode(i);
         EXPECT_EQ(v.extent_count, 2);
         EXPECT_EQ(v.extents[0], 0xAB);
     }},
    {"station status",
     8110,
     "81 02",
     "BIN:10000001 00000010",
     {"<p>Application dependent data (2 octets)</p>"},
     nullptr},
    {"picture size", 8120, "01 00", "NUM:256", {}, nullptr},
};
// Names are built from the index because the labels contain spaces and commas, which GoogleTest
// does not accept in test names. Inserting a row therefore renumbers the cases after it.
INSTANTIATE_TEST_SUITE_P(Table, Cat008Items, testing::ValuesIn(kItems),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Cat008Items, SequencesMustMatchTheirCount)
{
    // Given directly, bypassing the size rule: the count says one vector, six octets follow.
    const Octets six = hex("01 10 20 40 00 00");
    // One vector needs 1 + 1 * 4 = 5 octets. With six the item is refused as a whole: no vector is
    // kept, the count reads 0 and both texts come out empty.
    const auto v = ast_dataitem_008_034_decode(item_of(8034, six));
    EXPECT_EQ(v.present, 0);
    EXPECT_EQ(v.count, 0u);
    EXPECT_EQ(summary_of(item_of(8034, six)), "");
    EXPECT_EQ(detail_of(item_of(8034, six)), "");
    // The opposite mismatch: three points need 1 + 3 * 2 = 7 octets and only three are there.
    const Octets short_points = hex("03 01 02");
    EXPECT_EQ(ast_dataitem_008_050_decode(item_of(8050, short_points)).present, 0);
    // Another id is not this item.
    const Octets polar = hex("01 10 20 40 00");
    // These five octets would also fit 8038, whose vectors are four octets each, so it is the id
    // alone that makes the 034 decoder refuse.
    EXPECT_EQ(ast_dataitem_008_034_decode(item_of(8038, polar)).present, 0);
    const Octets three = hex("00 00 00");
    EXPECT_EQ(ast_dataitem_008_110_decode(item_of(8110, three)).present, 0);
    EXPECT_EQ(ast_dataitem_008_040_decode(item_of(8040, three)).present, 0);
}

// The processing status follows its FX chain: a chain past the eleven known octets is
// logged once and sized to its real end, so the next item is read where it starts.
TEST(Cat008Items, ProcessingStatusChain)
{
    // One capture serves every case, hence the clear at the top of the loop; without it the
    // message of one case would be counted again in the next.
    kit::LogCapture log;
    const struct
    {
        // The octets handed to the size function; a trailing 77 stands for the start of the next
        // item and must not be counted.
        const char* octets;
        // Expected size in octets, or 0 when the data ends before the chain does. "00 00 01 01"
        // still has FX set in its last octet, and "00 00" lacks the third octet where the chain
        // begins.
        uint64_t size;
        // How often the over-length message is expected. Eleven octets are still within the limit
        // and stay silent; twelve give one message, not one per surplus octet.
        size_t logs;
    } cases[] = {
        {"00 00 00", 3, 0},
        {"00 00 01 01 00 77", 5, 0},
        {"00 00 01 01 01 01 01 01 01 01 00", 11, 0},
        {"00 00 01 01 01 01 01 01 01 01 01 00 77", 12, 1},
        {"00 00 01 01", 0, 0},
        {"00 00", 0, 0},
    };
    for (const auto& c : cases) {
        log.clear();
        const Octets o = hex(c.octets);
        EXPECT_EQ(ast_dataitem_008_100_get_size(o.data(), o.size()), c.size) << c.octets;
        EXPECT_EQ(log.count(AST_LOG_CRITICAL, "Dataitem I008/100 length exceed max: 11"), c.logs);
    }
    // Twelve octets leave nine after the three fixed ones, but only 11 - 3 = 8 extents are kept.
    // The item still counts as present and its leading fields stay readable: 08 is 00001 000, so f
    // is 1.
    const Octets twelve = hex("08 00 01 01 01 01 01 01 01 01 01 00");
    const auto v = ast_dataitem_008_100_decode(item_of(8100, twelve));
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(v.extent_count, 8);
    EXPECT_EQ(v.f, 1);
}

TEST(Cat008Records, DisassemblyAndGetters)
{
    // SAC/SIC, message type, qualifier, polar vectors, time, status, total, SPF.
    const Octets block = kit::block(8, {"E9 D4 01 02 01 C4 01 10 20 40 00 00 00 80 10 00 00 01 00 "
                                        "02 AA"});
    const auto decoded = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    ASSERT_EQ(decoded->valid, 1);
    // A reference into the heap block, so decoded has to outlive every use of r below.
    const ast_datarecord_t& r = decoded->records[0];
    // Opened after decoding, so that it hears the disassembly alone. The record ends in an SPF
    // item, which CAT008 must take without a message.
    kit::LogCapture log;
    const auto c = std::make_unique<ast_cat008_t>(ast_datarecord_008_disassemble(r));
    EXPECT_TRUE(log.all().empty()) << log.dump();
    EXPECT_EQ(c->valid, 1);
    EXPECT_EQ(c->i008_010.sic, 2u);
    EXPECT_EQ(c->i008_000.message_type, 1u);
    EXPECT_EQ(c->i008_020.intensity, 4);
    EXPECT_EQ(c->i008_034.count, 1u);
    EXPECT_EQ(c->i008_034.vectors[0].azimuth, 90.0);
    EXPECT_EQ(c->i008_090.present, 1);
    EXPECT_EQ(c->i008_100.f, 2);
    EXPECT_EQ(c->i008_120.total, 256u);
    // The FRN of I008/036 is not set in the FSPEC, so its part of the flat record must read as
    // absent.
    EXPECT_EQ(c->i008_036.present, 0);
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sac, 1);
    // The time octets 00 00 80 are 128 units of 1/128 second.
    EXPECT_EQ(ast_datarecord_get_timeofday(r).second, 1);
    // The category-neutral message type stays invalid for CAT008 although the record carries
    // I008/000, which was read as 1 above.
    EXPECT_EQ(ast_datarecord_get_msgtype(r).valid, 0);

    // Changes are made on a copy, restored from r between the two cases, so each refusal has a
    // single cause: first the wrong category, then the cleared valid flag.
    ast_datarecord_t other = r;
    other.category = 48;
    EXPECT_EQ(ast_datarecord_008_disassemble(other).valid, 0);
    other = r;
    other.valid = 0;
    EXPECT_EQ(ast_datarecord_008_disassemble(other).valid, 0);
    // An unusable record gives -1 for the SIC, a value no octet can hold, so it cannot be mistaken
    // for a real 0.
    EXPECT_EQ(ast_datarecord_008_get_sacsic(other).sic, -1);
}

// Every weather record of the mixed recording: our values against tshark's.
TEST(Cat008RealData, WeatherRecordsAgreeWithTshark)
{
    const std::vector<Octets> blocks =
        kit::blocks_of_category("asterix/mixed_001_002_008_019_020_034_048.ast", 8);
    if (blocks.empty())
        GTEST_SKIP() << "recording mixed_001_002_008_019_020_034_048.ast is not available";
    // The two lists run in parallel: flats[i] is the disassembly of records[i]. They are borrowed
    // by reference, so all must stay alive to the end of the test.
    const auto all = kit::disassemble_all<ast_cat008_t, ast_datarecord_008_disassemble>(blocks);
    const std::vector<Octets>& records = all.records;
    const auto& flats = all.flats;
    // Checked before tshark is looked for, so the record count is verified even on machines
    // without it.
    EXPECT_EQ(records.size(), 10u);
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::vector<std::string> fields = {
        "asterix.008_010_SAC", "asterix.008_000_VALUE", "asterix.008_034_AZ",
        "asterix.008_034_STR", "asterix.008_034_ENDR",  "asterix.008_036_X",
        "asterix.008_038_X1",  "asterix.008_050_X1",    "asterix.008_100_F",
        "asterix.008_020_I",   "asterix.008_090_VALUE"};
    std::vector<kit::FieldLists> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_field_lists(records, fields, &theirs, &error)) << error;
    size_t vectors = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const ast_cat008_t& c = *flats[i];
        kit::FieldLists& f = theirs[i];
        // Counts how many values tshark gave for a field. A repeated item gives one per vector, so
        // this number can be set against our own count.
        auto count = [&](const std::string& field) { return f[field].size(); };
        // Adds the record's index and octets to every failure in this pass, which is enough to
        // rerun a single record by hand.
        SCOPED_TRACE("record " + std::to_string(i) + ": " + kit::to_hex(records[i]));
        // tshark's SAC is parsed as hexadecimal, the message type below as decimal.
        EXPECT_EQ(c.i008_010.sac, std::stoul(f["asterix.008_010_SAC"].at(0), nullptr, 16));
        EXPECT_EQ(c.i008_000.message_type, std::stoul(f["asterix.008_000_VALUE"].at(0)));
        EXPECT_EQ(c.i008_034.count, count("asterix.008_034_AZ"));
        EXPECT_EQ(c.i008_036.count, count("asterix.008_036_X"));
        EXPECT_EQ(c.i008_038.count, count("asterix.008_038_X1"));
        EXPECT_EQ(c.i008_050.count, count("asterix.008_050_X1"));
        for (uint32_t n = 0; n < c.i008_034.count; ++n) {
            EXPECT_NEAR(c.i008_034.vectors[n].azimuth, std::stod(f["asterix.008_034_AZ"][n]), 1e-9);
            // Base 0 lets std::stoul take the base from the prefix, so both 0x10 and 16 are read
            // as 16.
            EXPECT_EQ(c.i008_034.vectors[n].start_range,
                      std::stoul(f["asterix.008_034_STR"][n], nullptr, 0));
            EXPECT_EQ(c.i008_034.vectors[n].end_range,
                      std::stoul(f["asterix.008_034_ENDR"][n], nullptr, 0));
        }
        vectors += c.i008_034.count;
        // An item that occurs at most once gives a list of length 0 or 1, which compares directly
        // with the present flag.
        EXPECT_EQ(c.i008_100.present, count("asterix.008_100_F"));
        if (c.i008_100.present) {
            EXPECT_EQ(c.i008_100.f, std::stoi(f["asterix.008_100_F"][0]));
        }
        EXPECT_EQ(c.i008_020.present, count("asterix.008_020_I"));
        if (c.i008_020.present) {
            EXPECT_EQ(c.i008_020.intensity, std::stoi(f["asterix.008_020_I"][0]));
        }
        EXPECT_EQ(c.i008_090.present, count("asterix.008_090_VALUE"));
        if (c.i008_090.present) {
            // The raw time counts 1/128 seconds, and tshark's value is in seconds.
            EXPECT_NEAR(c.i008_090.raw / 128.0, std::stod(f["asterix.008_090_VALUE"][0]), 1e-6);
        }
    }
    // Without this the comparison could pass on records that hold no polar vectors at all, with
    // the inner loop never run.
    EXPECT_GT(vectors, 40u);
}

} // namespace
