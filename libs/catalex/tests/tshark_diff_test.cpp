// A second opinion on block splitting: Wireshark's ASTERIX dissector (tshark) reads
// the same blocks, and both must agree on the records of every block and on the
// items of every record with their lengths. Item sizes come from two independent
// readings of the category layouts, so a disagreement points at a wrong size rule.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/made_blocks.h"
#include "kit/tshark.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using kit::Octets;

namespace {

using Decoder = std::function<void(ast_datablock_t*, const Octets&)>;

Decoder with(ast_uap_t uap)
{
    return [uap](ast_datablock_t* b, const Octets& o) {
        ast_datablock_decode_into(b, o.data(), o.size(), uap);
    };
}

Decoder smart()
{
    return [](ast_datablock_t* b, const Octets& o) {
        ast_datablock_smart_decode_into(b, o.data(), o.size());
    };
}

// Up to `limit` blocks spread evenly over a recording.
std::vector<Octets> sample(const std::vector<Octets>& blocks, size_t limit)
{
    if (blocks.size() <= limit)
        return blocks;
    std::vector<Octets> out;
    const double step = double(blocks.size()) / double(limit);
    for (size_t i = 0; i < limit; ++i)
        out.push_back(blocks[size_t(double(i) * step)]);
    return out;
}

struct Comparison
{
    size_t blocks = 0, records = 0, items = 0;
    std::vector<std::string> differences;
};

// Decodes every block and compares it with tshark's view of it.
Comparison compare(const std::string& label, const std::vector<Octets>& blocks,
                   const std::vector<kit::BlockView>& theirs, const Decoder& decode)
{
    Comparison c;
    auto block = std::make_unique<ast_datablock_t>();
    for (size_t i = 0; i < blocks.size(); ++i) {
        decode(block.get(), blocks[i]);
        const kit::BlockView ours = kit::view_of(*block);
        const kit::BlockView& other = theirs[i];
        ++c.blocks;
        const std::string where =
            label + " block " + std::to_string(i) + " (CAT" + std::to_string(blocks[i][0]) + ")";
        if (!block->valid) {
            std::string text = where + ": not valid here (" + std::to_string(ours.records.size()) +
                               " records before the failure), tshark reads " +
                               std::to_string(other.records.size()) + " records; octets " +
                               kit::to_hex(blocks[i]);
            for (const auto& r : ours.records)
                text += "\n  here:   " + kit::describe(r);
            for (const auto& r : other.records)
                text += "\n  tshark: " + kit::describe(r);
            c.differences.push_back(text);
            continue;
        }
        if (ours.records.size() != other.records.size()) {
            std::string text = where + ": " + std::to_string(ours.records.size()) +
                               " records here, " + std::to_string(other.records.size()) +
                               " in tshark; octets " + kit::to_hex(blocks[i]);
            for (const auto& r : ours.records)
                text += "\n  here:   " + kit::describe(r);
            for (const auto& r : other.records)
                text += "\n  tshark: " + kit::describe(r);
            c.differences.push_back(text);
            continue;
        }
        for (size_t r = 0; r < ours.records.size(); ++r) {
            ++c.records;
            c.items += ours.records[r].items.size();
            if (ours.records[r] != other.records[r])
                c.differences.push_back(where + " record " + std::to_string(r) + " of " +
                                        kit::to_hex(blocks[i]) +
                                        ":\n  here:   " + kit::describe(ours.records[r]) +
                                        "\n  tshark: " + kit::describe(other.records[r]));
        }
    }
    return c;
}

std::string report(const Comparison& c, size_t show = 12)
{
    std::string out = std::to_string(c.blocks) + " blocks, " + std::to_string(c.records) +
                      " records, " + std::to_string(c.items) + " items; " +
                      std::to_string(c.differences.size()) + " differences\n";
    for (size_t i = 0; i < c.differences.size() && i < show; ++i)
        out += c.differences[i] + "\n";
    return out;
}

// Editions tshark 4.0 should read like our profiles: the oldest it offers for each
// category. CAT021 edition 2.1 is read as 2.4, whose layout of the items used here is
// the same.
const std::vector<std::string> kEditions = {
    "asterix.i001_version:Version 1.2",  "asterix.i002_version:Version 1.0",
    "asterix.i008_version:Version 1.2",  "asterix.i015_version:Version 1.0",
    "asterix.i020_version:Version 1.9",  "asterix.i021_version:Version 2.4",
    "asterix.i023_version:Version 1.2",  "asterix.i034_version:Version 1.27",
    "asterix.i048_version:Version 1.27", "asterix.i062_version:Version 1.17",
    "asterix.i065_version:Version 1.4",
};

// Differences that are understood: (part of the case label, part of the difference
// text, why). Anything else fails.
struct Known
{
    const char* label;
    const char* difference;
    const char* why;
};

struct Case
{
    std::string label;
    std::vector<Octets> blocks;
    Decoder decode;
    bool empty_fspec = false; // decode with AST_OPTION_ACCEPT_EMPTY_FSPEC
};

// Dissects all cases in one tshark run and compares each.
void check(const std::vector<Case>& cases, const std::vector<Known>& known,
           const std::vector<std::string>& editions = kEditions)
{
    std::vector<Octets> all;
    for (const Case& c : cases)
        all.insert(all.end(), c.blocks.begin(), c.blocks.end());
    std::vector<kit::BlockView> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_dissect(all, editions, &theirs, &error)) << error;

    size_t at = 0;
    for (const Case& c : cases) {
        const std::vector<kit::BlockView> slice(
            theirs.begin() + static_cast<std::ptrdiff_t>(at),
            theirs.begin() + static_cast<std::ptrdiff_t>(at + c.blocks.size()));
        at += c.blocks.size();
        if (c.empty_fspec)
            ast_library_set_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
        const Comparison result = compare(c.label, c.blocks, slice, c.decode);
        if (c.empty_fspec)
            ast_library_unset_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
        std::string unexplained;
        for (const std::string& d : result.differences) {
            bool explained = false;
            for (const Known& k : known)
                explained = explained || (c.label.find(k.label) != std::string::npos &&
                                          d.find(k.difference) != std::string::npos);
            if (!explained)
                unexplained += d + "\n";
        }
        EXPECT_TRUE(unexplained.empty()) << c.label << ": " << report(result, 0) << unexplained;
        ::testing::Test::RecordProperty(c.label, report(result, 0));
    }
}

class TsharkDiff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string missing = kit::tshark_missing();
        if (!missing.empty())
            GTEST_SKIP() << "no second opinion: " << missing;
    }
};

// Blocks of a recording, spread over the file; empty when the file is absent.
std::vector<Octets> recording(const std::string& name, size_t limit)
{
    const std::string path = kit::data_file("asterix/" + name);
    if (path.empty())
        return {};
    return sample(kit::split_blocks(kit::read_file(path)), limit);
}

// tshark knows one CAT001 profile, the plot one, and does not switch to the track
// profile on the TYP bit; compare CAT001 blocks whose records are all plots.
std::vector<Octets> without_cat001_tracks(const std::vector<Octets>& blocks, size_t* dropped)
{
    std::vector<Octets> out;
    auto block = std::make_unique<ast_datablock_t>();
    for (const Octets& b : blocks) {
        if (b[0] == 1) {
            ast_datablock_001_mixuap_decode_into(block.get(), b.data(), b.size());
            bool tracks = !block->valid;
            for (uint64_t r = 0; r < block->record_count; ++r)
                tracks = tracks ||
                         block->records[r].uap.get_dataitem != AST_UAP_CAT001_PLOT.get_dataitem;
            if (tracks) {
                ++*dropped;
                continue;
            }
        }
        out.push_back(b);
    }
    return out;
}

TEST_F(TsharkDiff, RealRecordings)
{
    size_t dropped = 0;
    std::vector<Case> cases = {
        {"cat048_bcn.ast", recording("cat048_bcn.ast", 300), with(AST_UAP_STANDARD)},
        {"cat010_smr.ast", recording("cat010_smr.ast", 300), with(AST_UAP_STANDARD)},
        {"cat021_from_modes_capture.ast", recording("cat021_from_modes_capture.ast", 300),
         with(AST_UAP_CAT021_VER21)},
        {"mixed_001_002_008_019_020_034_048.ast",
         without_cat001_tracks(recording("mixed_001_002_008_019_020_034_048.ast", 2000), &dropped),
         smart()},
    };
    std::erase_if(cases, [](const Case& c) { return c.blocks.empty(); });
    if (cases.empty())
        GTEST_SKIP() << "shared recordings not found under " << ORVEX_DATA_DIR;
    check(cases, {});
    RecordProperty("cat001_blocks_with_tracks_not_compared", std::to_string(dropped));
}

TEST_F(TsharkDiff, BlocksOfEveryCategory)
{
    struct Single
    {
        const char* file;
        Decoder decode;
        bool empty_fspec;
    };
    const Single singles[] = {
        {"cat001ed1.1.bin", with(AST_UAP_CAT001_PLOT), false},
        {"cat002ed1.0.bin", with(AST_UAP_STANDARD), false},
        // Its third block carries an I004/120 whose primary subfield announces
        // nothing, which is read only with the empty-FSPEC option.
        {"cat004ed1.4.bin", with(AST_UAP_STANDARD), true},
        {"cat010ed0.31.bin", with(AST_UAP_STANDARD), false},
        {"cat019ed1.3.bin", with(AST_UAP_STANDARD), false},
        {"cat020ed1.5.bin", with(AST_UAP_STANDARD), false},
        {"cat021ed2.1.bin", with(AST_UAP_CAT021_VER21), false},
        {"cat034ed1.26.bin", with(AST_UAP_STANDARD), false},
        {"cat048ed1.15.bin", with(AST_UAP_STANDARD), false},
        {"cat048ed1.23.bin", with(AST_UAP_STANDARD), false},
        {"cat062ed1.12.bin", with(AST_UAP_STANDARD), false},
        {"cat062ed1.16.bin", with(AST_UAP_STANDARD), false},
        {"cat063ed1.0.bin", with(AST_UAP_STANDARD), false},
        {"cat065ed1.3.bin", with(AST_UAP_STANDARD), false},
    };
    std::vector<Case> cases;
    for (const Single& s : singles) {
        const std::string path = kit::data_file(std::string("asterix/single/") + s.file);
        if (!path.empty())
            cases.push_back(
                {s.file, kit::split_blocks(kit::read_file(path)), s.decode, s.empty_fspec});
    }
    for (int category : {1, 2, 4, 8, 10, 15, 16, 19, 20, 23, 34, 48, 62, 63, 65, 240}) {
        const ast_uap_t uap = category == 1 ? AST_UAP_CAT001_PLOT : AST_UAP_STANDARD;
        cases.push_back({"made CAT" + std::to_string(category),
                         kit::items_of_every_frn(category, uap), with(uap)});
    }
    cases.push_back({"made CAT21", kit::items_of_every_frn(21, AST_UAP_CAT021_VER21),
                     with(AST_UAP_CAT021_VER21)});

    // Each of these is a size on which the two readings part; they are listed so that
    // a new disagreement stands out.
    const std::vector<Known> known = {
        {"cat062ed1.16.bin", "I062/510(5)",
         "tshark reads I062/510 (chained 3-octet track numbers) as 5 octets and then "
         "runs past LEN; 3 octets end the record exactly at LEN"},
        {"made CAT62", "I062/510(3)", "the same: tshark wants 5 octets for one element"},
        {"made CAT21", "I021/165(3)",
         "an FX chain longer than I021/165's 2 known octets is followed to its end "
         "here; tshark cuts it at 2"},
        {"made CAT21", "I021/271(2)",
         "edition 2.1's I021/271 has at most 2 octets; tshark's edition 2.4 layout "
         "extends further"},
    };
    check(cases, known);
}

// Whole recordings against the record counts tshark gives for them (the data
// folder's README): every block must decode and the counts per category must match.
TEST(RecordingCounts, EveryBlockDecodesAndTheCountsMatchTshark)
{
    struct Expected
    {
        const char* file;
        Decoder decode;
        std::vector<std::pair<int, uint64_t>> records; // category, records
    };
    const Expected files[] = {
        {"cat048_bcn.ast", with(AST_UAP_STANDARD), {{48, 44085}}},
        {"cat010_smr.ast", with(AST_UAP_STANDARD), {{10, 52659}}},
        {"cat021_from_modes_capture.ast", with(AST_UAP_CAT021_VER21), {{21, 8928}}},
        // CAT001 counts depend on the profile a reader assumes; 1534 is the low end
        // of the README's range, the count when every record follows its TYP bit.
        {"mixed_001_002_008_019_020_034_048.ast",
         smart(),
         {{1, 1534}, {2, 66}, {8, 10}, {19, 2}, {20, 10}, {34, 5}, {48, 770}}},
    };
    size_t found = 0;
    auto block = std::make_unique<ast_datablock_t>();
    for (const Expected& e : files) {
        const std::string path = kit::data_file(std::string("asterix/") + e.file);
        if (path.empty())
            continue;
        ++found;
        const Octets file = kit::read_file(path);
        const std::vector<Octets> blocks = kit::split_blocks(file);
        size_t octets = 0, invalid = 0;
        std::map<int, uint64_t> counts;
        for (const Octets& b : blocks) {
            octets += b.size();
            e.decode(block.get(), b);
            if (!block->valid)
                ++invalid;
            counts[block->category] += block->record_count;
        }
        EXPECT_EQ(octets, file.size()) << e.file << ": the blocks do not cover the file";
        EXPECT_EQ(invalid, 0u) << e.file;
        for (const auto& [category, records] : e.records)
            EXPECT_EQ(counts[category], records) << e.file << " CAT" << category;
    }
    if (found == 0)
        GTEST_SKIP() << "shared recordings not found under " << ORVEX_DATA_DIR;
}

// The oldest CAT021 edition, whose items 040, 090, 155, 157, 160, 200 and 210 have
// layouts of their own (the library's ids 21903 to 21911).
TEST_F(TsharkDiff, Cat021Edition023)
{
    const std::vector<Case> cases = {
        {"made CAT21 0.23", kit::items_of_every_frn(21, AST_UAP_CAT021_VER023),
         with(AST_UAP_CAT021_VER023)},
    };
    check(cases, {}, {"asterix.i021_version:Version 0.23"});
}

} // namespace
