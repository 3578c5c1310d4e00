// Compound items: their size, their split into subfields and the texts built on it.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::hex;
using kit::Octets;

ast_dataitem_t item_of(const Octets& octets, uint32_t id)
{
    return ast_dataitem_t{octets.data(), octets.size(), id, 1};
}

// Present subfields as "number:length" in order, e.g. "1:1 2:1".
std::string present_of(const ast_subfields_t& split)
{
    std::string out;
    for (uint64_t i = 0; i < split.count; ++i) {
        const ast_subfield_t& s = split.subfields[i];
        if (s.present != 1)
            continue;
        if (!out.empty())
            out += ' ';
        out += std::to_string(s.id % 1000) + ":" + std::to_string(s.length);
    }
    return out;
}

struct SplitCase
{
    const char* label;
    uint32_t id;
    std::string octets;
    uint64_t size;       // ast_dataitem_subfields_get_size; 0 for refused
    uint64_t listed;     // entries of the split
    const char* present; // present entries as number:length
    const char* summary;
};

const SplitCase kSplits[] = {
    {"SRL and SRR of I048/130", 48130, "c0 11 22", 3, 7, "1:1 2:1", "SUBFIELDS:02/07"},
    {"PSR of I034/050", 34050, "10 aa", 2, 7, "4:1", "SUBFIELDS:01/07"},
    {"spare subfields announced", 34050, "60", 1, 7, "2:0 3:0", "SUBFIELDS:02/07"},
    {"two-octet primary of a two-subfield item", 48120, "81 00 aa bb", 4, 2, "1:2",
     "SUBFIELDS:01/02"},
    {"MB of I062/380 after four primary octets", 62380,
     "01 01 01 10 02 11 11 11 11 11 11 11 11 22 22 22 22 22 22 22 22", 21, 28, "25:17",
     "SUBFIELDS:01/28"},
    {"FX subfield of I021/110", 21110, "80 81 01 00", 4, 2, "1:3", "SUBFIELDS:01/02"},
    {"all of I021/220", 21220, "f0 0001 0002 0003 04", 8, 4, "1:2 2:2 3:2 4:1", "SUBFIELDS:04/04"},
};

TEST(CompoundItems, SizeSplitAndSummaryAgree)
{
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.label);
        const Octets octets = hex(c.octets);
        EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), c.id), c.size);
        EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), c.size);
        const ast_subfields_t split = ast_dataitem_subfields_decode(item_of(octets, c.id));
        ASSERT_EQ(split.valid, 1);
        EXPECT_EQ(split.count, c.listed);
        EXPECT_EQ(present_of(split), c.present);
        for (uint64_t i = 0; i < split.count; ++i) {
            EXPECT_EQ(split.subfields[i].id, c.id * 1000 + i + 1);
            EXPECT_EQ(split.subfields[i].defined, 1);
            if (split.subfields[i].present == 0) {
                EXPECT_EQ(split.subfields[i].data, nullptr);
                EXPECT_EQ(split.subfields[i].length, 0u);
            }
        }
        char summary[32];
        ast_dataitem_subfields_get_summary(summary, sizeof summary, item_of(octets, c.id));
        EXPECT_STREQ(summary, c.summary);
        // The registry binds the same writer to the compound items that have a summary.
        if ((ast_dataitem_get_capabilities(c.id) & AST_CAPABILITY_SUMMARY) != 0) {
            ast_dataitem_get_summary(summary, sizeof summary, item_of(octets, c.id));
            EXPECT_STREQ(summary, c.summary);
        }
    }
}

TEST(CompoundItems, SubfieldsPointIntoTheItemInOrder)
{
    const Octets octets = hex("f0 0001 0002 0003 04");
    const ast_subfields_t split = ast_dataitem_subfields_decode(item_of(octets, 21220));
    ASSERT_EQ(split.valid, 1);
    EXPECT_EQ(split.primary.octets, 1u);
    EXPECT_EQ(split.primary.frn_count, 7u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(split.subfields[i].data, octets.data() + 1 + 2 * i);
}

TEST(CompoundItems, UnusableItemsGiveNoSplitAndEmptyTexts)
{
    struct Case
    {
        const char* label;
        uint32_t id;
        std::string octets;
        uint8_t valid;
    };
    for (const Case& c : {
             Case{"primary subfield ends inside its FX chain", 48130, "81", 1},
             // Built by hand too short for what it announces: never read past its end.
             Case{"announced subfield beyond the item", 48130, "c0 11", 1},
             Case{"fixed subfield cut short", 62380, "80 11 22", 1},
             Case{"item not valid", 48130, "c0 11 22", 0},
         }) {
        SCOPED_TRACE(c.label);
        const Octets source = hex(c.octets);
        // An exact-size heap copy, so that a read past the end is caught under ASan.
        auto exact = std::make_unique<uint8_t[]>(source.size());
        std::memcpy(exact.get(), source.data(), source.size());
        const ast_dataitem_t item{exact.get(), source.size(), c.id, c.valid};
        if (c.valid == 1) {
            EXPECT_EQ(ast_dataitem_subfields_get_size(exact.get(), source.size(), c.id), 0u);
        }
        EXPECT_EQ(ast_dataitem_subfields_decode(item).valid, 0);
        char text[256];
        std::memset(text, 'x', sizeof text);
        ast_dataitem_subfields_get_summary(text, sizeof text, item);
        EXPECT_STREQ(text, "");
        std::memset(text, 'x', sizeof text);
        ast_dataitem_subfields_get_detail_html(text, sizeof text, item);
        EXPECT_STREQ(text, "");
    }
}

TEST(CompoundItems, EntriesNeverExceedTheArray)
{
    // I062/295 has 31 subfields; a primary subfield of six octets carries 42 FRNs, all
    // clear except the first.
    const Octets octets = hex("81 01 01 01 01 00 aa");
    const ast_subfields_t split = ast_dataitem_subfields_decode(item_of(octets, 62295));
    ASSERT_EQ(split.valid, 1);
    EXPECT_EQ(split.count, 31u);
    EXPECT_EQ(present_of(split), "1:1");
    EXPECT_LE(split.count, static_cast<uint64_t>(AST_MAX_SUBFIELDS));
}

TEST(CompoundItems, NonCompoundItemIsLoggedAndListsNothing)
{
    kit::LogCapture log;
    EXPECT_EQ(ast_dataitem_subfields_get_number(48010), 0u);
    EXPECT_EQ(log.count(AST_LOG_CRITICAL, "Undefined Subfield I048/010"), 1u) << log.dump();
    log.clear();
    const Octets octets = hex("80 aa");
    const ast_subfields_t split = ast_dataitem_subfields_decode(item_of(octets, 48010));
    EXPECT_EQ(split.valid, 1);
    EXPECT_EQ(split.count, 0u);
    EXPECT_EQ(log.all().size(), 1u) << log.dump();
    EXPECT_EQ(ast_dataitem_subfields_get_number(62295), 31u);
    EXPECT_EQ(ast_dataitem_subfields_get_number(4171), 10u);
}

TEST(Subfields, LookupByIdWithFallbacks)
{
    struct Case
    {
        uint32_t id;
        const char* code;
        uint64_t size; // of the subfield at "81 01 00 ..."
    };
    const Octets octets = hex("81 81 01 00 00 00 00 00 00 00 00");
    for (const Case& c : {
             Case{48130001, "SRL", 1}, Case{48120001, "CAL", 2}, Case{34050002, "---", 0}, // spare
             Case{4120001, "CN", 3},    // FX subfield of at most 3 octets
             Case{62380009, "TID", 0},  // 129 elements do not fit
             Case{48130099, "---", 0},  // no such subfield
             Case{48010001, "---", 0},  // parent is not compound
             Case{999999001, "---", 0}, // no such category
         }) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(ast_subfield_get_id(c.id), c.code);
        EXPECT_EQ(ast_subfield_get_size(octets.data() + 1, octets.size() - 1, c.id), c.size);
    }
    EXPECT_STREQ(ast_subfield_get_name(48010001), "UNKNOWN_SUBFIELD_NAME");
    EXPECT_EQ(ast_subfield_get_capabilities(48010001), 0);
    // The lookup goes by the parent item: every subfield number of an item answers alike.
    EXPECT_EQ(ast_subfield_get_capabilities(62380099), ast_subfield_get_capabilities(62380001));
}

TEST(Subfields, SummaryFallbackIsCutToTheBuffer)
{
    const Octets octets = hex("c0 11 22");
    const ast_dataitem_t item = item_of(octets, 48010);
    char text[32];
    ast_subfield_get_summary(text, sizeof text, item, 48010001);
    EXPECT_STREQ(text, "NOT_IMPLEMENTED");
    std::memset(text, 'x', sizeof text);
    ast_subfield_get_summary(text, 4, item, 48010001);
    EXPECT_STREQ(text, "NOT");
    EXPECT_EQ(text[4], 'x');
    text[0] = 'x';
    ast_subfield_get_summary(text, 0, item, 48010001);
    EXPECT_EQ(text[0], 'x');
    std::memset(text, 'x', sizeof text);
    ast_subfield_get_detail_html(text, sizeof text, item, 48010001);
    EXPECT_STREQ(text, "");
}

TEST(Subfields, BinHtmlOnlyForListedEntries)
{
    const Octets octets = hex("c0 11 22");
    const ast_subfields_t split = ast_dataitem_subfields_decode(item_of(octets, 48130));
    char text[4096];
    ast_subfield_get_bin_html(text, sizeof text, split.subfields[0]);
    EXPECT_NE(std::string(text).find("Octet 1 - 11"), std::string::npos) << text;
    ast_subfield_get_bin_html(text, sizeof text, ast_subfield_t{});
    EXPECT_STREQ(text, "");
}

TEST(CompoundItems, DetailHtmlListsEveryEntryThenEachPresentOne)
{
    const Octets octets = hex("c0 11 22");
    const ast_dataitem_t item = item_of(octets, 48130);
    std::vector<char> text(16384);
    ast_dataitem_subfields_get_detail_html(text.data(), text.size(), item);
    const std::string html(text.data());
    for (const char* part : {"Primary Subfield", "Subfield", "Existing", "SRL", "APD",
                             "Subfield #1 - ", "Subfield #2 - ", "Octet 1 - 11", "Octet 1 - 22"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    EXPECT_EQ(html.find("Subfield #3 - "), std::string::npos);

    // Any buffer size: terminated inside it, nothing written past it.
    for (size_t size : {1u, 2u, 17u, 100u, 333u, 1000u}) {
        std::vector<char> small(size + 8, 'x');
        ast_dataitem_subfields_get_detail_html(small.data(), size, item);
        EXPECT_LT(std::strlen(small.data()), size) << size;
        for (size_t i = size; i < small.size(); ++i)
            ASSERT_EQ(small[i], 'x') << size;
        EXPECT_EQ(html.compare(0, std::strlen(small.data()), small.data()), 0) << size;
    }
}

} // namespace
