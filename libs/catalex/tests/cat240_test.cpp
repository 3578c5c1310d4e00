// CAT240 radar video: item values and texts, the per-thread hand-over from header and
// resolution to the video block writers, disassembly, and the unpacking of radials
// made with the video kit (no public recording of radar video exists).
#include "catalex.h"
#include "kit/hex.h"
#include "kit/items.h"
#include "kit/log_capture.h"
#include "kit/tshark.h"
#include "kit/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// Sets the thread's resolution as a record's I240/048 would.
void set_resolution(uint8_t res)
{
    // The first octet leaves the compression bit clear, the second is the resolution code. The
    // decoded value is dropped, since the wanted effect is the state that the decoder leaves in
    // the thread.
    const Octets octets{0, res};
    ast_dataitem_240_048_decode(item_of(240048, octets));
}

// The structure points into the record's octets: they must outlive it.
ast_cat240_t disassembled(const Octets& record)
{
    // The octets are a bare record, without the category and length octets of a data block.
    const ast_datarecord_t r =
        ast_datarecord_decode(record.data(), record.size(), 240, AST_UAP_STANDARD);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // yields a value.
    EXPECT_EQ(r.valid, 1) << kit::to_hex(record);
    // Disassembly decodes the header and resolution items too, so it also changes the thread's
    // state for later block texts.
    return ast_datarecord_240_disassemble(r);
}
// A temporary prefers this overload, so disassembled(radial.record()) does not compile instead of
// leaving pointers into freed octets. This is why the tests keep each record in a named local.
ast_cat240_t disassembled(Octets&&) = delete;

// ---------------------------------------------------------------- titles and binding

TEST(Cat240Names, TitlesCapabilitiesAndResolutionBits)
{
    EXPECT_STREQ(ast_dataitem_240_get_name(240048),
                 "Video Cells Resolution & Data Compression Indicator");
    EXPECT_STREQ(ast_dataitem_240_get_name(240052), "Video Block High Data Volume");
    EXPECT_STREQ(ast_dataitem_240_get_name(240999), "Special Purpose Field");
    EXPECT_STREQ(ast_dataitem_240_get_name(240060), "Unknown CAT240 Dataitem");
    // The lookup without a category in its name must reach the CAT240 titles from the id alone.
    EXPECT_STREQ(ast_dataitem_get_name(240041), "Video Header Femto");

    constexpr int D = AST_CAPABILITY_DECODE, S = AST_CAPABILITY_SUMMARY, H = AST_CAPABILITY_DETAIL,
                  E = AST_CAPABILITY_ENCODE;
    // The masks are compared whole, so a capability too many fails like one too few. Items 000,
    // 010 and 140 can be encoded; 000, 020, 998 and 999 have no detail.
    const std::pair<uint32_t, int> capabilities[] = {
        {240000, D | S | E}, {240010, D | S | H | E}, {240020, D | S},     {240030, D | S | H},
        {240040, D | S | H}, {240041, D | S | H},     {240048, D | S | H}, {240049, D | S | H},
        {240050, D | S | H}, {240051, D | S | H},     {240052, D | S | H}, {240140, D | S | H | E},
        {240998, D | S},     {240999, D | S},
    };
    for (const auto& [id, c] : capabilities)
        EXPECT_EQ(ast_dataitem_get_capabilities(id), c) << id;

    // Codes 1 to 6 double the width from 1 to 32 bits. Codes outside that range fall back to 1
    // bit, not 0, so a division by the width stays defined.
    const std::pair<uint32_t, uint32_t> bits[] = {{0, 1},  {1, 1},  {2, 2}, {3, 4},  {4, 8},
                                                  {5, 16}, {6, 32}, {7, 1}, {255, 1}};
    for (const auto& [code, b] : bits)
        EXPECT_EQ(ast_video_resolution_bits(code), b) << code;

    // Typed access copies the whole value, and refuses a buffer too small for it.
    const Octets header = hex("40 00 80 00 00 00 00 64 00 00 01 90");
    ast_dataitem_video_header_t h{};
    EXPECT_EQ(ast_dataitem_decode(&h, sizeof h, item_of(240040, header)).present, 1);
    // 0x8000 is 32768 steps of 360/65536 degrees.
    EXPECT_EQ(h.end_azimuth, 180.0);
    // One octet short is enough for a refusal, which guards a caller built with a smaller
    // structure.
    EXPECT_EQ(ast_dataitem_decode(&h, sizeof h - 1, item_of(240040, header)).present, 0);
}

// ---------------------------------------------------------------- items

struct ItemCase
{
    // Names the case in failure messages, through PrintTo.
    const char* what;
    uint8_t resolution_before; // the thread's resolution when the item is printed
    uint32_t id;
    const char* octets;
    // Compared as a whole, unlike the detail, which is searched for parts.
    const char* summary;
    // Rows or fragments that the detail must contain. An empty list checks nothing about the
    // detail.
    std::vector<std::string> detail_parts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemCase. Without it a failure would print the raw bytes of the structure.
void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.what;
}

class Cat240Items : public testing::TestWithParam<ItemCase>
{
};

TEST_P(Cat240Items, SummaryAndDetail)
{
    const ItemCase& c = GetParam();
    // The state outlives a test on the same thread. Setting it first makes a case independent of
    // what ran before it.
    set_resolution(c.resolution_before);
    const Octets octets = hex(c.octets);
    // The size is worked out from the octets themselves: a 240050 item with REP 2 takes 1 + 2 * 4
    // = 9 octets.
    EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), octets.size());
    EXPECT_EQ(summary_of(item_of(c.id, octets)), c.summary);
    const std::string detail = detail_of(item_of(c.id, octets));
    for (const auto& part : c.detail_parts)
        EXPECT_NE(detail.find(part), std::string::npos) << part << "\nin " << detail;
}

// In the nano header 0x4000 is 16384 steps, or 90 degrees. A cell of 400 ns spans 400e-9 *
// 299792458 / 2 = 59.96 m, so cell 100 starts at 5995.85 m. In the femto header 0xB6 is 182 steps,
// 0.9998 degrees, printed as 1.00. The block cases share 8 octets, 64 bits: 8, 16 or 64 cells by
// width. Code 7 counts as 1 bit, but code 0 means no resolution yet and prints no cell count. A
// text over 16 characters is cut to 15 and gets its length.
const ItemCase kItems[] = {
    {"summary message", 4, 240000, "01", "MSG_TYPE:VIDEO_SUMMARY", {}},
    {"video message", 4, 240000, "02", "MSG_TYPE:VIDEO_MESSAGE", {}},
    {"other message", 4, 240000, "03", "MSG_TYPE:UNDEFINED", {}},
    {"record header", 4, 240020, "00 01 00 02", "MSG_INDEX:65538", {}},
    {"nano header: 90-180 degrees, cell 100 of 400 ns",
     4,
     240040,
     "40 00 80 00 00 00 00 64 00 00 01 90",
     "AZ:90.00-180.00 RG:5995.85",
     {row({"Octet[1-2]", "START_AZIMUTH LSB=360/2^16 DEG", "16384"}),
      row({"Octet[3-4]", "END_AZIMUTH LSB=DEG", "180.00"}),
      row({"Octet[5-8]", "START_RANGE LSB=M", "5995.85"}),
      row({"Octet[9-12]", "CELL_DURATION LSB=10^-9SEC", "400"}),
      row({"Octet[9-12]", "CELL_DURATION LSB=SEC", "0.000000400000000"})}},
    {"femto header",
     4,
     240041,
     "00 00 00 B6 00 00 00 00 00 06 1A 80",
     "AZ:0.00-1.00 RG:0.00",
     {row({"Octet[9-12]", "CELL_DURATION LSB=10^-15SEC", "400000"})}},
    {"8-bit cells",
     0,
     240048,
     "00 04",
     "RES:8-BITS",
     {row({"Bit[8-15]", "VIDEO_CELLS_RESOLUTION", "HIGH (8-BITS)"})}},
    {"compressed monobit",
     0,
     240048,
     "80 01",
     "RES:1-BITS DCI",
     {row({"Bit[0]", "DATA_COMPRESSION_INDICATOR", "COMPRESSION"}),
      row({"Bit[8-15]", "VIDEO_CELLS_RESOLUTION", "MONOBIT (1-BIT)"})}},
    {"resolution 0",
     4,
     240048,
     "00 00",
     "RES:1-BITS",
     {row({"Bit[8-15]", "VIDEO_CELLS_RESOLUTION", "UNDEFINED"})}},
    {"counters",
     4,
     240049,
     "00 10 00 00 20",
     "OCTET:16 CELL:32",
     {row({"Octet[1-2]", "NUMBER_VALID_OCTETS", "16"}),
      row({"Octet[3-5]", "NUMBER_VALID_CELLS", "32"})}},
    {"block after 8-bit cells", 4, 240050, "02 00 00 00 00 00 00 00 00", "OCTET:8, CELL:8", {}},
    {"block after monobit cells", 1, 240050, "02 00 00 00 00 00 00 00 00", "OCTET:8, CELL:64", {}},
    {"block after 4-bit cells", 3, 240050, "02 00 00 00 00 00 00 00 00", "OCTET:8, CELL:16", {}},
    {"block after a non-standard resolution",
     7,
     240050,
     "02 00 00 00 00 00 00 00 00",
     "OCTET:8, CELL:64",
     {}},
    {"block without a resolution", 0, 240050, "02 00 00 00 00 00 00 00 00", "OCTET:8", {}},
    {"summary text of 16",
     4,
     240030,
     "10 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50",
     "SUM:ABCDEFGHIJKLMNOP",
     {}},
    {"summary text of 17",
     4,
     240030,
     "11 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51",
     "SUM:ABCDEFGHIJKLMNO...[17]",
     {}},
    // The radar's text is data: it must show in the detail, never act in it.
    {"summary text with markup",
     4,
     240030,
     "08 3C 62 3E 26 78 3C 2F 62",
     "SUM:<b>&x</b",
     {"Video summary: <b>\"&lt;b&gt;&amp;x&lt;/b\"</b>"}},
};
// Test names may hold just letters, digits and underscores, so the cases are numbered and their
// wording is left to PrintTo.
INSTANTIATE_TEST_SUITE_P(Table, Cat240Items, testing::ValuesIn(kItems),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Cat240Items, UnusableItemsLeaveValuesAbsentAndTheStateAlone)
{
    // A good header comes first and leaves cell 100 and 400 ns in the thread's state, for the bad
    // ones to spoil if they could.
    const Octets good = hex("40 00 80 00 00 00 00 64 00 00 01 90");
    ast_dataitem_240_040_decode(item_of(240040, good));
    // One octet too few, then one too many. The long one carries start cell 7, so a decoder that
    // stored before checking the length would show below.
    for (const char* bad :
         {"40 00 80 00 00 00 00 64 00 00 01", "40 00 80 00 00 00 00 07 00 00 01 90 00"}) {
        const Octets octets = hex(bad);
        const ast_dataitem_video_header_t h = ast_dataitem_240_040_decode(item_of(240040, octets));
        EXPECT_EQ(h.present, 0);
        // The azimuth LSB is a constant of the item and is filled in even on a refusal. The cell
        // duration LSB stays 0.
        EXPECT_EQ(h.start_azimuth_lsb, 360.0 / 65536);
        EXPECT_EQ(h.cell_duration_lsb, 0.0);
        EXPECT_EQ(summary_of(item_of(240040, octets)), "");
        EXPECT_EQ(detail_of(item_of(240040, octets)), "");
    }
    // Still the values of the good header.
    EXPECT_EQ(ast_cat240_thread_state().start_range, 100u);
    EXPECT_DOUBLE_EQ(ast_cat240_thread_state().cell_duration, 400e-9);
    // An item of another id is not a header.
    EXPECT_EQ(ast_dataitem_240_041_decode(item_of(240040, good)).present, 0);

    // A REP of 0 announces no text, and the item counts as absent rather than as an empty string.
    const Octets rep0 = hex("00");
    EXPECT_EQ(ast_dataitem_240_030_decode(item_of(240030, rep0)).present, 0);
    // A summary item that holds fewer characters than REP announces copies what is there.
    const Octets short_text = hex("20 41 42");
    // REP 0x20 announces 32 characters and two follow; the length is the number copied, not the
    // number announced.
    const ast_dataitem_240_030_t t = ast_dataitem_240_030_decode(item_of(240030, short_text));
    EXPECT_EQ(t.present, 1);
    EXPECT_EQ(t.length, 2u);
    EXPECT_STREQ(t.text, "AB");

    // Unlike the text above, a short block is refused whole.
    const Octets block = hex("01 00 00 00");
    const ast_dataitem_video_block_t b = ast_dataitem_240_050_decode(item_of(240050, block));
    EXPECT_EQ(b.present, 0) << "REP 1 needs 4 octets after it";
    // The octet count is the announced size, 1 * 4, even on a refusal. A caller must look at
    // present before using it with data, which is null.
    EXPECT_EQ(b.octets, 4u);
    EXPECT_EQ(b.data, nullptr);
}

TEST(Cat240Items, HighVolumeBlockRefusesRep255)
{
    kit::LogCapture log;
    // Some log lines come once until they are rearmed, so an earlier test on this thread could
    // have used this one up.
    ast_cat240_log_rearm();
    // The item is complete, REP and 255 sub-blocks of 256 octets, so the refusal can come from REP
    // alone.
    Octets octets(1 + 255 * 256, 0);
    octets[0] = 255;
    const ast_dataitem_video_block_t b = ast_dataitem_240_052_decode(item_of(240052, octets));
    EXPECT_EQ(b.present, 0);
    // 255 * 256.
    EXPECT_EQ(b.octets, 65280u);
    EXPECT_EQ(summary_of(item_of(240052, octets)), "");
    // Counted after both the decode and the summary, which together must leave one line.
    EXPECT_EQ(log.count(AST_LOG_CRITICAL, "I240/052 REP 255 exceeds the maximum 254."), 1u);
}

// The detail of an 8-bit block lists the non-empty cells with their range.
TEST(Cat240Items, VideoCellTable)
{
    const Octets header = hex("40 00 40 20 00 00 00 0A 00 00 01 90"); // cell 10, 60 m cells
    // Order matters: the block's detail takes the start cell and cell duration from the last
    // header decoded on this thread, and the cell width from the last resolution.
    ast_dataitem_240_040_decode(item_of(240040, header));
    set_resolution(4);
    // REP 1 and the cells 00 00 FF 80: two of the four are not empty.
    const Octets some = hex("01 00 00 FF 80");
    const std::string detail = detail_of(item_of(240050, some));
    EXPECT_NE(detail.find("<p>2 valid (non empty) video cells.</p>"), std::string::npos) << detail;
    EXPECT_NE(detail.find("<p>Video resolution is 8-bits.</p>"), std::string::npos);
    // Cells are numbered from 1, while ranges count from the start cell: cell 3 is at (10 + 2) *
    // 59.96 = 719.50 m. Its strength is relative to the largest 8-bit value, 255.
    EXPECT_NE(detail.find(row({"3", "719.50", "255", "100.00%"})), std::string::npos) << detail;
    // One cell further, 13 * 59.96 = 779.46 m, and 128 / 255 = 50.20%.
    EXPECT_NE(detail.find(row({"4", "779.46", "128", "50.20%"})), std::string::npos) << detail;

    // A block of zeros is still valid; it gives the count 0 and no table.
    const Octets empty = hex("01 00 00 00 00");
    const std::string none = detail_of(item_of(240050, empty));
    EXPECT_NE(none.find("<p>0 valid (non empty) video cells.</p>"), std::string::npos);
    EXPECT_EQ(none.find("<table"), std::string::npos);

    kit::LogCapture log;
    // 1024 cells fill the table; one more refuses it whole.
    Octets exact(1 + 64 * 16, 7);
    // REP counts sub-blocks of 64 octets here: 16 * 64 = 1024 cells, none of them empty.
    exact[0] = 16;
    EXPECT_NE(detail_of(item_of(240051, exact), 200000).find("1024 valid"), std::string::npos);
    EXPECT_EQ(log.count(AST_LOG_PANIC, "Number of videocells"), 0u);
    // 17 * 64 = 1088 cells. The message names 1025, the first count past the limit, not the number
    // of cells in the block.
    Octets more(1 + 64 * 17, 7);
    more[0] = 17;
    EXPECT_EQ(detail_of(item_of(240051, more), 200000), "");
    EXPECT_EQ(log.count(AST_LOG_PANIC, "Number of videocells 1025 exceeds the limit 1024."), 1u);

    // Only 8-bit cells have a table.
    set_resolution(3);
    // The octets that gave a table before now give nothing, because code 3 means 4-bit cells.
    EXPECT_EQ(detail_of(item_of(240050, some)), "");
    EXPECT_TRUE(log.has(AST_LOG_CRITICAL, "Unsupported video resolution 4-bits."));
}

// ---------------------------------------------------------------- per-thread state

// Each thread hands its own header and resolution to its own block writers.
TEST(Cat240Threads, EachThreadSeesOnlyItsOwnState)
{
    // Eight octets of cells. Both threads read this block and neither writes it.
    const Octets block = hex("02 00 00 00 00 00 00 00 00");
    // Writes the state, gives way, then reads it back through the block summary and directly.
    // Results go out through pointers and are checked on the main thread after the join.
    auto work = [&](uint8_t res, uint32_t start_cell, std::string* summary,
                    ast_cat240_thread_state_t* state) {
        for (int i = 0; i < 2000; ++i) {
            set_resolution(res);
            // The start cell goes into the last octet of its field, so it must stay below 256.
            const Octets header = kit::VideoOctets{
                0, 0, 0, 1, 0, 0, 0, static_cast<uint8_t>(start_cell), 0, 0, 0, 100};
            ast_dataitem_240_040_decode(item_of(240040, header));
            // Placed between writing and reading, to give the other thread a chance to disturb
            // state that was shared by mistake.
            std::this_thread::yield();
            *summary = summary_of(item_of(240050, block));
            *state = ast_cat240_thread_state();
            // Stops at the first wrong value and leaves it in the outputs; otherwise a later round
            // would overwrite it and hide the failure.
            if (*summary != (res == 4 ? "OCTET:8, CELL:8" : "OCTET:8, CELL:64") ||
                state->start_range != start_cell)
                return;
        }
    };
    std::string a, b;
    ast_cat240_thread_state_t sa{}, sb{};
    // The resolutions and the start cells both differ, so a leak of either value shows. Each
    // thread has its own output variables, which are read after the joins.
    std::thread ta(work, 4, 11, &a, &sa), tb(work, 1, 22, &b, &sb);
    ta.join();
    tb.join();
    EXPECT_EQ(a, "OCTET:8, CELL:8");
    EXPECT_EQ(b, "OCTET:8, CELL:64");
    EXPECT_EQ(sa.start_range, 11u);
    EXPECT_EQ(sb.start_range, 22u);
    EXPECT_EQ(sa.resolution, 4u);
    EXPECT_EQ(sb.resolution, 1u);

    // A fresh thread starts from zero: its block summary has no cell count.
    std::string fresh;
    // Starts with values other than zero, so the zeros expected below must come from the new
    // thread.
    ast_cat240_thread_state_t sf{1, 1.0, 1};
    // Joined in the same statement, so the captured locals outlive the thread.
    std::thread([&] {
        fresh = summary_of(item_of(240050, block));
        sf = ast_cat240_thread_state();
    }).join();
    EXPECT_EQ(fresh, "OCTET:8");
    EXPECT_EQ(sf.resolution, 0u);
    EXPECT_EQ(sf.start_range, 0u);
}

// ---------------------------------------------------------------- radials

struct VectorCase
{
    const char* what;
    // Turns a good radial into the case; it runs before the record is built.
    std::function<void(kit::Radial&)> change;
    // The expected status of the unpacking, 0 for success.
    uint32_t status;
};

// Same role as the PrintTo of ItemCase: a function object has no readable form of its own.
void PrintTo(const VectorCase& c, std::ostream* os)
{
    *os << c.what;
}

class Cat240Vector : public testing::TestWithParam<VectorCase>
{
};

// Each case starts from the same good radial of four cells, so the status can be put down to the
// one change.
TEST_P(Cat240Vector, StatusOfEachRefusal)
{
    const VectorCase& c = GetParam();
    kit::Radial radial;
    radial.cells = {1, 2, 3, 4};
    c.change(radial);
    const Octets record = radial.record();
    const ast_cat240_t flat = disassembled(record);
    // Far more entries than the cases need, so that a small array cannot be the cause of a
    // refusal.
    std::vector<int32_t> values(1 << 17, -1);
    const ast_video_vector_t v = ast_datarecord_240_get_vector(&flat, values.data(), values.size());
    EXPECT_EQ(v.status, c.status) << kit::to_hex(record);
    EXPECT_EQ(v.valid, c.status == 0 ? 1 : 0);
    // A refusal returns no cells and no array. Status 14 is excepted because it reports the count
    // that the caller needs.
    if (c.status != 0 && c.status != 14) {
        EXPECT_EQ(v.cell_count, 0u);
        EXPECT_EQ(v.values, nullptr);
    }
}

// The kit's radial defaults to a nano header and block 050. Compression is checked before the
// resolution: the case with both faults gives 9, not 7. Code 7 or 0 has no defined width and gives
// 7, while codes 5 and 6 are known widths that are not unpacked and give 8. A missing message type
// and an unknown one share status 3.
const VectorCase kVectorCases[] = {
    {"good", [](kit::Radial&) {}, 0},
    {"summary message", [](kit::Radial& r) { r.message_type = 1; }, 2},
    {"no message type", [](kit::Radial& r) { r.message_type.reset(); }, 3},
    {"message type 3", [](kit::Radial& r) { r.message_type = 3; }, 3},
    {"both headers", [](kit::Radial& r) { r.femto = true; }, 5},
    {"no header", [](kit::Radial& r) { r.nano = false; }, 4},
    {"femto header alone", [](kit::Radial& r) { r.nano = false, r.femto = true; }, 0},
    {"no resolution", [](kit::Radial& r) { r.resolution.reset(); }, 6},
    {"compressed", [](kit::Radial& r) { r.compression = true; }, 9},
    {"compressed and resolution 7", [](kit::Radial& r) { r.compression = true, r.resolution = 7; },
     9},
    {"resolution 7", [](kit::Radial& r) { r.resolution = 7; }, 7},
    {"resolution 0", [](kit::Radial& r) { r.resolution = 0; }, 7},
    {"16-bit cells", [](kit::Radial& r) { r.resolution = 5; }, 8},
    {"32-bit cells", [](kit::Radial& r) { r.resolution = 6; }, 8},
    {"no block", [](kit::Radial& r) { r.block_item = 0; }, 10},
    {"medium volume block", [](kit::Radial& r) { r.block_item = 51; }, 0},
    {"high volume block", [](kit::Radial& r) { r.block_item = 52; }, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, Cat240Vector, testing::ValuesIn(kVectorCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Records the kit cannot make by its fields: hand-made blocks of two or broken blocks.
TEST(Cat240Vector, BlockRefusals)
{
    // A good radial is the base. Each variant below copies its structure and replaces blocks in
    // the copy.
    kit::Radial one;
    one.cells = {1};
    const Octets oneOctets1 = one.record();
    ast_cat240_t c = disassembled(oneOctets1);
    // Fatal, because without a good 050 in the base the variants would not test what they say.
    ASSERT_EQ(c.i240_050.present, 1);
    std::vector<int32_t> values(16);

    // The copies hold pointers, so these octets are locals that live to the end of the test.
    const Octets medium(65, 0), big = [] {
        Octets o(1 + 255 * 256, 0);
        o[0] = 255;
        return o;
    }();
    const Octets announces_more = hex("02 00 00 00 00");
    ast_cat240_t two = c;
    // A second block next to the good 050 gives 11, since the two leave open which one holds the
    // cells.
    two.i240_051 = ast_dataitem_240_051_decode(item_of(240051, medium));
    EXPECT_EQ(ast_datarecord_240_get_vector(&two, values.data(), values.size()).status, 11u);

    ast_cat240_t rep255 = c;
    // Clears the good block, so the refused 052 stands alone. Its present flag is 0, yet the
    // status is 13 and not the 10 of a radial without a block.
    rep255.i240_050 = ast_dataitem_video_block_t{};
    rep255.i240_052 = ast_dataitem_240_052_decode(item_of(240052, big));
    EXPECT_EQ(ast_datarecord_240_get_vector(&rep255, values.data(), values.size()).status, 13u);
    // With the good 050 back, the status is 11: two blocks are noticed before the REP of 255.
    rep255.i240_050 = c.i240_050;
    EXPECT_EQ(ast_datarecord_240_get_vector(&rep255, values.data(), values.size()).status, 11u);

    ast_cat240_t short_block = c;
    // REP 2 announces 8 octets and 4 follow.
    short_block.i240_050 = ast_dataitem_240_050_decode(item_of(240050, announces_more));
    EXPECT_EQ(ast_datarecord_240_get_vector(&short_block, values.data(), values.size()).status,
              12u);

    ast_cat240_t invalid{};
    // A structure of zeros has valid 0 and is treated like a null pointer.
    EXPECT_EQ(ast_datarecord_240_get_vector(&invalid, values.data(), values.size()).status, 1u);
    EXPECT_EQ(ast_datarecord_240_get_vector(nullptr, values.data(), values.size()).status, 1u);
}

// Status 14 tells the caller how many entries it needs, with the radial's header.
TEST(Cat240Vector, ArrayTooSmallGivesTheCountNeeded)
{
    kit::Radial radial;
    radial.cells.assign(1000, 3);
    const Octets radialOctets2 = radial.record();
    const ast_cat240_t c = disassembled(radialOctets2);
    // One entry short of the 1000 cells.
    std::vector<int32_t> values(999);
    ast_video_vector_t v = ast_datarecord_240_get_vector(&c, values.data(), values.size());
    EXPECT_EQ(v.status, 14u);
    EXPECT_EQ(v.valid, 0);
    // The count is given despite the refusal, so the caller can resize the array and call again.
    EXPECT_EQ(v.cell_count, 1000u);
    EXPECT_EQ(v.start_cell, 100u);
    EXPECT_EQ(v.values, nullptr);
    // A null array of size 0 is an accepted way to ask for the size.
    v = ast_datarecord_240_get_vector(&c, nullptr, 0);
    EXPECT_EQ(v.status, 14u);
    values.resize(1000);
    EXPECT_EQ(ast_datarecord_240_get_vector(&c, values.data(), values.size()).status, 0u);

    // An empty block still needs an array.
    kit::Radial empty;
    // Leaves out the I240/049 counters, so that the REP of 0 decides the extent.
    empty.counters_derived = false;
    empty.rep = 0;
    const Octets emptyOctets3 = empty.record();
    const ast_cat240_t e = disassembled(emptyOctets3);
    // The count needed is 0, but the status is still 14. A caller who resizes to the count and
    // retries would get no further without at least one entry.
    v = ast_datarecord_240_get_vector(&e, nullptr, 0);
    EXPECT_EQ(v.status, 14u);
    EXPECT_EQ(v.cell_count, 0u);
}

TEST(Cat240Vector, HeaderTimeAndCells)
{
    kit::LogCapture log;
    ast_cat240_log_rearm();
    // RES 4, a 4-octet block 00 10 80 FF and no counters.
    kit::Radial radial;
    radial.counters_derived = false;
    radial.cells = {0, 16, 128, 255};
    // The unit is 1/128 s, so 64 units add half a second to 13:14:15.
    radial.time_of_day = 128 * (3600 * 13 + 60 * 14 + 15) + 64;
    const Octets radialOctets4 = radial.record();
    const ast_cat240_t c = disassembled(radialOctets4);
    // Twice the entries needed, marked with -1, to show that the unpacking stops after the last
    // cell.
    std::vector<int32_t> values(8, -1);
    const ast_video_vector_t v = ast_datarecord_240_get_vector(&c, values.data(), values.size());
    ASSERT_EQ(v.status, 0u);
    EXPECT_EQ(v.cell_count, 4u);
    // The largest value of a cell, 2^8 - 1.
    EXPECT_EQ(v.value_mask, 255u);
    // The result points at the caller's array and owns nothing, so it is good for as long as that
    // array is.
    EXPECT_EQ(v.values, values.data());
    EXPECT_EQ(values, (std::vector<int32_t>{0, 16, 128, 255, -1, -1, -1, -1}));
    EXPECT_EQ(v.start_azimuth, 90.0);
    // The kit's radial is 32 azimuth steps wide, about 0.18 degrees.
    EXPECT_DOUBLE_EQ(v.end_azimuth, 90.0 + 32 * 360.0 / 65536);
    EXPECT_DOUBLE_EQ(v.cell_duration, 400e-9);
    // Half the way light travels in one cell, since the pulse goes out and back.
    EXPECT_DOUBLE_EQ(v.cell_range, 400e-9 * 299792458.0 / 2);
    EXPECT_DOUBLE_EQ(v.start_range_m, 100 * v.cell_range);
    EXPECT_EQ(v.msg_index, 42u);
    EXPECT_EQ(v.resolution, 4u);
    EXPECT_EQ(v.tod_valid, 1);
    // Packs the three values into one number, hhmmss, for a single comparison.
    EXPECT_EQ(v.hour * 10000 + v.minute * 100 + v.second, 131415);
    EXPECT_EQ(v.millisecond, 500);
    // No counters were sent, so the four cells follow from the block size, and the log says so.
    EXPECT_EQ(log.count(AST_LOG_CRITICAL,
                        "I240/049 is missing, the extent of the video block is derived from its "
                        "size."),
              1u);

    // Without a time of day and a record header the radial is still good.
    radial.time_of_day.reset();
    radial.msg_index.reset();
    const Octets radialOctets5 = radial.record();
    const ast_cat240_t n = disassembled(radialOctets5);
    const ast_video_vector_t w = ast_datarecord_240_get_vector(&n, values.data(), values.size());
    EXPECT_EQ(w.status, 0u);
    // The time reads 0 when it is missing, just like midnight, so the flag has to be tested first.
    EXPECT_EQ(w.tod_valid, 0);
    EXPECT_EQ(w.hour + w.minute + w.second + w.millisecond, 0);
    // A missing record header likewise gives 0, with no flag to tell it from a sent 0.
    EXPECT_EQ(w.msg_index, 0u);
}

TEST(Cat240Vector, CountersBoundTheCells)
{
    std::vector<int32_t> values(64, -1);
    // Monobit: 0xA5 gives 1 0 1 0 0 1 0 1.
    kit::Radial mono;
    // Cells are unpacked from the most significant bit down.
    mono.resolution = 1;
    mono.counters_derived = false;
    mono.cells = {1, 0, 1, 0, 0, 1, 0, 1};
    const Octets monoOctets6 = mono.record();
    ast_cat240_t c = disassembled(monoOctets6);
    ast_video_vector_t v = ast_datarecord_240_get_vector(&c, values.data(), values.size());
    ASSERT_EQ(v.status, 0u);
    // The eight cells fill one octet, but the block is padded to 4 octets. Without counters the
    // padding counts as cells: 4 * 8 = 32.
    EXPECT_EQ(v.cell_count, 32u);
    EXPECT_EQ(v.value_mask, 1u);
    EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + 9),
              (std::vector<int32_t>{1, 0, 1, 0, 0, 1, 0, 1, 0}));

    // 2-bit cells, NB_VB 1 and NB_CELLS 3 on a 4-octet block: the three leading cells.
    kit::Radial two;
    two.resolution = 2;
    two.cells = {3, 2, 1, 3, 3, 3};
    // One valid octet holds four 2-bit cells, so a count of 3 fits the counters and the block.
    two.counters = std::pair<uint16_t, uint32_t>(1, 3);
    // Clears what the monobit radial left, otherwise old cells could pass for new ones.
    std::fill(values.begin(), values.end(), -1);
    const Octets twoOctets7 = two.record();
    c = disassembled(twoOctets7);
    v = ast_datarecord_240_get_vector(&c, values.data(), values.size());
    ASSERT_EQ(v.status, 0u);
    EXPECT_EQ(v.cell_count, 3u);
    EXPECT_EQ(v.value_mask, 3u);
    // The fourth cell in the block is 3, but it lies past NB_CELLS, so its entry keeps the -1.
    EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + 4),
              (std::vector<int32_t>{3, 2, 1, -1}));

    // Counters that claim more than the block holds: the whole block, with a warning.
    kit::LogCapture log;
    ast_cat240_log_rearm();
    // 9 valid octets cannot fit in a block of 4.
    two.counters = std::pair<uint16_t, uint32_t>(9, 3);
    const Octets twoOctets8 = two.record();
    c = disassembled(twoOctets8);
    v = ast_datarecord_240_get_vector(&c, values.data(), values.size());
    EXPECT_EQ(v.status, 0u);
    // The whole block: 4 octets of four 2-bit cells.
    EXPECT_EQ(v.cell_count, 16u);
    EXPECT_EQ(log.count(AST_LOG_WARNING,
                        "I240/049 counters VB 9 CELLS 3 are inconsistent with the video block "
                        "size 4."),
              1u);
    // These counters contradict each other, not the block: five cells need 10 bits and one octet
    // has 8.
    two.counters = std::pair<uint16_t, uint32_t>(1, 5); // 5 cells in one 2-bit octet
    const Octets twoOctets9 = two.record();
    c = disassembled(twoOctets9);
    EXPECT_EQ(ast_datarecord_240_get_vector(&c, values.data(), values.size()).cell_count, 16u);
}

// Every width and block size: the cells packed by the kit come back unpacked.
TEST(Cat240Vector, RandomRadialsRoundTrip)
{
    // A fixed seed, and plain remainders instead of the library's distributions, give the same
    // radials on every platform.
    std::mt19937 random(240);
    // Room for 255 sub-blocks of 256 octets with 8 monobit cells each, more than the cases fill.
    std::vector<int32_t> values(255 * 256 * 8);
    for (uint8_t res : {1, 2, 3, 4}) {
        for (int block : {50, 51, 52}) {
            kit::Radial radial;
            radial.resolution = res;
            radial.block_item = block;
            const unsigned bits = radial.bits();
            // Block 050 holds at most 255 * 4 octets, which is 4080 cells of 2 bits but just 1020
            // of 8 bits. The larger blocks have room for 2000 cells at these widths.
            const size_t most = block == 50 ? 255 * 4 * 8 / bits : 2000;
            radial.cells.resize(1 + random() % most);
            // The remainder keeps a value within the cell width; a larger one could not come back
            // unchanged.
            for (auto& cell : radial.cells)
                cell = static_cast<int32_t>(random() % (1u << bits));
            const Octets record = radial.record();
            const ast_cat240_t c = disassembled(record);
            const ast_video_vector_t v =
                ast_datarecord_240_get_vector(&c, values.data(), values.size());
            ASSERT_EQ(v.status, 0u) << int(res) << " " << block;
            // The block is padded to whole sub-blocks, so the exact count can come back only
            // through the counters.
            ASSERT_EQ(v.cell_count, radial.cells.size());
            ASSERT_TRUE(std::equal(radial.cells.begin(), radial.cells.end(), values.begin()))
                << "RES " << int(res) << " block " << block;
        }
    }
}

// ---------------------------------------------------------------- records

TEST(Cat240Records, DisassemblyGettersAndLogs)
{
    kit::LogCapture log;
    ast_cat240_log_rearm();
    kit::Radial radial;
    radial.cells = {5, 6};
    Octets record = radial.record();
    const ast_cat240_t c = disassembled(record);
    EXPECT_EQ(c.valid, 1);
    EXPECT_EQ(c.i240_010.sac, 7u);
    EXPECT_EQ(c.i240_020.msg_index, 42u);
    EXPECT_EQ(c.i240_048.resolution, 4u);
    // Two cells were sent, while the block below holds 4 octets: the counters tell cells from
    // padding.
    EXPECT_EQ(c.i240_049.nb_cells, 2u);
    EXPECT_EQ(c.i240_050.octets, 4u);
    EXPECT_EQ(c.i240_050.data[1], 6);
    EXPECT_EQ(c.i240_041.present, 0);
    EXPECT_EQ(c.i240_041.start_azimuth_lsb, 0.0) << "an absent item's member stays zero";
    // Disassembly leaves the record's resolution and start cell in the thread's state, as decoding
    // the single items does.
    EXPECT_EQ(ast_cat240_thread_state().resolution, 4u);
    EXPECT_EQ(ast_cat240_thread_state().start_range, 100u);

    const ast_datarecord_t r =
        ast_datarecord_decode(record.data(), record.size(), 240, AST_UAP_STANDARD);
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sic, 9);
    EXPECT_EQ(ast_datarecord_get_timeofday(r).hour, 1);
    const ast_msgtype_value_t m = ast_datarecord_get_msgtype(r);
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.type, AST_MSGTYPE_VIDEO);
    radial.message_type = 3;
    const Octets other = radial.record();
    const ast_datarecord_t r3 =
        ast_datarecord_decode(other.data(), other.size(), 240, AST_UAP_STANDARD);
    // An unknown message type makes the getter's result invalid, though the record itself decodes.
    EXPECT_EQ(ast_datarecord_240_get_msgtype(r3).valid, 0);
    EXPECT_EQ(ast_datarecord_240_get_msgtype(r3).type, 0);

    // A record of another category, an invalid one, one without items.
    ast_datarecord_t wrong = r;
    wrong.category = 48;
    EXPECT_EQ(ast_datarecord_240_disassemble(wrong).valid, 0);
    wrong = r;
    wrong.valid = 0;
    EXPECT_EQ(ast_datarecord_240_disassemble(wrong).valid, 0);
    EXPECT_EQ(ast_datarecord_240_get_sacsic(wrong).sac, -1);
    ast_datarecord_t none = r;
    none.item_count = 0;
    const ast_cat240_t empty = ast_datarecord_240_disassemble(none);
    // A record without items is still a valid structure with nothing present.
    EXPECT_EQ(empty.valid, 1);
    EXPECT_EQ(empty.i240_000.present, 0);
    std::vector<int32_t> values(8);
    // So the unpacking fails at the missing message type, status 3, and not at the structure,
    // status 1.
    EXPECT_EQ(ast_datarecord_240_get_vector(&empty, values.data(), values.size()).status, 3u);

    // The special purpose field has no member: logged once for the thread, not per radial.
    const Octets with_spf = kit::cat240_record({{1, {1, 2}}, {2, {2}}, {14, {2, 0xAB}}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(disassembled(with_spf).valid, 1);
    EXPECT_EQ(log.count(AST_LOG_WARNING, "Failed to disassemble dataitem : I240/SPF."), 1u);
}

// A radial's log lines come once per cause until an input opens again, not per radial.
TEST(Cat240Records, PerRadialLogLinesComeOnce)
{
    kit::LogCapture log;
    ast_cat240_log_rearm();
    kit::Radial radial;
    radial.counters_derived = false;
    // Code 9 lies outside 1 to 6. The second record has a good code and lacks the counters, so the
    // two records bring up different log lines.
    radial.resolution = 9;
    radial.cells = {1, 2};
    const Octets odd = radial.record();
    radial.resolution = 4;
    const Octets no_counters = radial.record();
    std::vector<int32_t> values(16);
    // Both records alternate, so a line must be remembered per cause; comparing with the last line
    // would not be enough.
    for (int i = 0; i < 100; ++i) {
        const ast_cat240_t a = disassembled(odd);
        const ast_cat240_t b = disassembled(no_counters);
        ast_datarecord_240_get_vector(&a, values.data(), values.size());
        ast_datarecord_240_get_vector(&b, values.data(), values.size());
    }
    EXPECT_EQ(log.count(AST_LOG_WARNING,
                        "I240/048 video cells resolution 9 is not a standard value [1-6]."),
              1u);
    EXPECT_EQ(log.count(AST_LOG_CRITICAL, "I240/049 is missing"), 1u);
    // No other cause may log either.
    EXPECT_EQ(log.all().size(), 2u) << log.dump();
    // Allows each line once more; the capture itself keeps what it has.
    ast_cat240_log_rearm();
    // The resolution is reported by disassembly, without an unpacking call.
    disassembled(odd);
    // One line from before the rearming and one after.
    EXPECT_EQ(log.count(AST_LOG_WARNING, "I240/048 video cells resolution 9"), 2u);
}

// Blocks of several radials split as tshark splits them.
TEST(Cat240Records, SyntheticBlocksSplitAsTsharkSplitsThem)
{
    std::vector<Octets> blocks;
    kit::Radial radial;
    // One block per resolution, each with a radial for every volume of block item and a summary
    // message at the end.
    for (int res = 1; res <= 4; ++res) {
        std::vector<kit::VideoOctets> records;
        for (int block : {50, 51, 52}) {
            radial.resolution = static_cast<uint8_t>(res);
            radial.block_item = block;
            // The code doubles as the cell value, which fits the width in each case: 1 in 1 bit, 2
            // in 2, 3 in 4, 4 in 8.
            radial.cells.assign(300 + 100 * res, res);
            records.push_back(radial.record());
        }
        // A record of another layout, FRN 1, 2 and 4 with the text "ABC", so that the split cannot
        // rely on equal records.
        records.push_back(kit::cat240_record({{1, {1, 2}}, {2, {1}}, {4, hex("03 41 42 43")}}));
        blocks.push_back(kit::cat240_block(records));
    }
    size_t radials = 0;
    std::vector<int32_t> values(4096);
    for (const Octets& b : blocks) {
        // Heap storage filled in place, so the block structure is not passed back by value.
        const auto block = std::make_unique<ast_datablock_t>();
        ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
        ASSERT_EQ(block->valid, 1);
        ASSERT_EQ(block->record_count, 4u);
        for (uint64_t i = 0; i < block->record_count; ++i) {
            const ast_cat240_t c = ast_datarecord_240_disassemble(block->records[i]);
            // valid is 0 or 1: the summary message is refused and adds nothing.
            radials += ast_datarecord_240_get_vector(&c, values.data(), values.size()).valid;
        }
    }
    // Four blocks of three radials.
    EXPECT_EQ(radials, 12u);

    // Checked after the library's own results, so these are tested even where tshark is missing.
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::vector<kit::BlockView> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_dissect(blocks, {}, &theirs, &error)) << error;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto mine = std::make_unique<ast_datablock_t>();
        ast_datablock_decode_into(mine.get(), blocks[i].data(), blocks[i].size(), AST_UAP_STANDARD);
        const kit::BlockView view = kit::view_of(*mine);
        // Fatal, because the loop below indexes both lists with one counter.
        ASSERT_EQ(view.records.size(), theirs[i].records.size());
        for (size_t r = 0; r < view.records.size(); ++r)
            EXPECT_EQ(kit::describe(view.records[r]), kit::describe(theirs[i].records[r]));
    }
}

} // namespace
