// The item operations registry: its invariants, unknown ids, the items that are only
// sized, and real recordings split item by item through the profiles and size rules.
#include "catalex.h"
#include "core/registry_internal.h"
#include "kit/hex.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

using kit::hex;
using kit::Octets;

const int kCategories[] = {1, 2, 4, 8, 10, 15, 16, 19, 20, 21, 23, 34, 48, 62, 63, 65, 240};

TEST(Registry, RowsAreWellFormed)
{
    size_t total = 0;
    for (int category : kCategories) {
        const ast_category_ops_t* table = ast_category_ops(category);
        ASSERT_NE(table, nullptr) << category;
        EXPECT_EQ(table->category, category);
        std::set<uint16_t> seen;
        for (size_t i = 0; i < table->row_count; ++i) {
            const ast_item_row_t& row = table->rows[i];
            const uint32_t id = static_cast<uint32_t>(category) * 1000 + row.item;
            EXPECT_LT(row.item, 1000) << id;
            EXPECT_TRUE(seen.insert(row.item).second) << "second row for " << id;
            EXPECT_NE(row.get_size, nullptr) << id;
            EXPECT_EQ(ast_item_row(id), &row) << id;
            // the typed operations come as a set: a decoder brings its texts, and an
            // encoder exists only beside a decoder
            if (row.decode_ex != nullptr) {
                EXPECT_NE(row.get_summary, nullptr) << id;
                EXPECT_NE(row.get_detail_html, nullptr) << id;
            }
            if (row.encode_ex != nullptr) {
                EXPECT_NE(row.decode_ex, nullptr) << id;
            }
            // a compound row's own rule and the generic compound rule are the same; the
            // safety nets' compound items alone take a primary that announces nothing
            if (row.subfields != nullptr) {
                const Octets octets = hex("00");
                EXPECT_GT(row.subfields->count, 0) << id;
                EXPECT_EQ(row.get_size(octets.data(), 1), category == 4 ? 1u : 0u) << id;
            }
        }
        total += table->row_count;
    }
    // 317 ids with operations, 37 standard items that are only sized, and the track angle
    // rate of CAT021 editions 2.x
    EXPECT_EQ(total, 355u);
}

TEST(Registry, NoCategoryTablesBeyondTheKnownOnes)
{
    for (int category = -1; category <= 256; ++category) {
        const bool known = std::find(std::begin(kCategories), std::end(kCategories), category) !=
                           std::end(kCategories);
        EXPECT_EQ(ast_category_ops(category) != nullptr, known) << category;
    }
}

struct UnknownCase
{
    uint32_t id;
    const char* log; // "" for no line
};

TEST(Registry, UnknownIdsGiveEmptyOperations)
{
    const UnknownCase cases[] = {
        {0, ""},
        {48000, "Unsupported dataitem I048/000"},
        {1998, "Unsupported dataitem I001/REF"},
        {3010, "Unsupported dataitem I003/010"},
        {21901, "Unsupported dataitem I021/901"},
        {255999, "Unsupported dataitem I255/SPF"},
        {4294967295u, "Unsupported dataitem"},
    };
    for (const UnknownCase& c : cases) {
        kit::LogCapture log;
        ast_dataitem_ops_t ops;
        std::memset(&ops, 0xab, sizeof ops);
        EXPECT_EQ(ast_dataitem_get_ops(&ops, c.id), &ops);
        EXPECT_EQ(ops.get_size, nullptr) << c.id;
        EXPECT_EQ(ops.get_name, nullptr) << c.id;
        EXPECT_EQ(ops.get_summary, nullptr) << c.id;
        EXPECT_EQ(ops.get_detail_html, nullptr) << c.id;
        EXPECT_EQ(ops.encode_ex, nullptr) << c.id;
        EXPECT_EQ(ops.decode_ex, nullptr) << c.id;
        if (std::string(c.log).empty())
            EXPECT_TRUE(log.all().empty()) << log.dump();
        else
            EXPECT_EQ(log.count(AST_LOG_CRITICAL, c.log), 1u) << log.dump();
    }
}

TEST(Registry, KnownIdGetsItsSizeRule)
{
    kit::LogCapture log;
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, 48040);
    EXPECT_EQ(ops.get_size, &ast_dataitem_get_size_fixed_4_byte);
    ast_dataitem_get_ops(&ops, 62380);
    EXPECT_EQ(ops.get_size, &ast_dataitem_062_380_get_size);
    ast_dataitem_get_ops(&ops, 240998);
    EXPECT_EQ(ops.get_size, &ast_dataitem_reserved_expansion_field_get_size);
    ast_dataitem_get_ops(&ops, 1997);
    EXPECT_EQ(ops.get_size, &ast_dataitem_random_field_sequencing_get_size);
    ast_dataitem_get_ops(&ops, 21907);
    EXPECT_EQ(ops.get_size, &ast_dataitem_021_A07_get_size);
    EXPECT_TRUE(log.all().empty()) << log.dump();
    EXPECT_EQ(ast_dataitem_get_ops(nullptr, 48040), nullptr);
}

// Standard items that a profile places at an FRN but that no module decodes yet. Without
// a size they would make every record carrying them undecodable and cost the rest of the
// datagram; the sizes are those of the public layouts, as Debian's tshark 4.0.17
// dissector splits the same octets.
struct SizeOnlyCase
{
    uint32_t id;
    const char* octets;
    uint64_t size;
};

TEST(Registry, SizeOnlyItemsSplit)
{
    const SizeOnlyCase cases[] = {
        {2060, "c1 02 ff", 2},
        {2070, "02 01 02 03 04 ff", 5},
        {2080, "81 02 ff", 2},
        {2090, "01 02 ff", 2},
        {2100, "01 02 03 04 05 06 07 08 ff", 8},
        {4015, "01 0a 0b ff", 3},
        {4045, "07 ff", 1},
        {4070, "80 11 22 33 ff", 4},
        {4070, "fc 01 01 01 02 02 02 03 03 03 04 04 05 05 06 06", 16},
        {4074, "01 02 ff", 2},
        {4075, "05 06 07 ff", 3},
        {4076, "03 04 ff", 2},
        {4110, "01 0a 0b ff", 3},
        {10210, "07 08 ff", 2},
        {10250, "01 11 11 11 11 11 11 11 11 ff", 9},
        {10280, "01 05 06 ff", 3},
        {10300, "03 ff", 1},
        {10310, "04 ff", 1},
        {15015, "80 ff", 1},
        {15030, "81 00 ff", 2},
        {15050, "80 00 ff", 2},
        {15270, "80 00 01 ff", 3},
        {15270, "f0 00 01 00 02 00 03 00 04", 9},
        {15603, "80 00 00 00 ff", 4},
        {15603, "f0 01 01 01 02 02 02 02 03 03 03 03 04 04 04 04", 16},
        {15605, "40 00 00 00 00 ff", 5},
        {15605, "f8 01 01 02 02 02 02 03 03 04 04 05 05", 13},
        {15628, "fc 01 01 02 02 03 03 04 04 05 05 05 06 06 06 06", 16},
        {15630, "f0 01 02 03 03 04", 6},
        {15631, "02 01 01 01 01 01 01 01 01 02 02 02 02 02 02 02 02 ff", 17},
        {21165, "00 01 ff", 1},
        {21165, "01 00 ff", 2},
        {21912, "00 01 ff", 2},
        {34100, "01 02 03 04 05 06 07 08 ff", 8},
        {48055, "aa ff", 1},
        {48060, "11 22 ff", 2},
        {48065, "33 ff", 1},
        {63070, "01 02 ff", 2},
        {63080, "03 04 05 06 ff", 4},
        {63081, "07 08 ff", 2},
        {63090, "09 0a 0b 0c ff", 4},
        {63091, "0d 0e ff", 2},
        {63092, "0f 10 ff", 2},
        {65050, "01 ff", 1},
    };
    kit::LogCapture log;
    for (const SizeOnlyCase& c : cases) {
        const Octets octets = hex(c.octets);
        EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), c.size) << c.id;
    }
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

// ---- real recordings ----

struct SplitResult
{
    size_t blocks = 0;
    size_t records = 0;
    size_t compounds = 0;
    std::string failure; // first place that did not split
};

// Splits one record item by item: FSPEC, then every announced FRN's item by its size
// rule. Returns the record's length, 0 when it does not split.
uint64_t split_record(const uint8_t* octets, uint64_t remaining, int category, ast_uap_t uap,
                      SplitResult& result)
{
    const ast_fspec_t fspec = ast_fspec_decode(octets, remaining);
    if (fspec.valid != 1)
        return 0;
    uint64_t position = fspec.octets;
    for (unsigned frn = 1; frn <= fspec.frn_count; ++frn) {
        if (!ast_fspec_is_set(fspec, frn))
            continue;
        const uint32_t id = ast_uap_get_dataitem(uap, category, frn);
        const uint64_t size = ast_dataitem_get_size(octets + position, remaining - position, id);
        if (size == 0) {
            result.failure = "FRN " + std::to_string(frn) + " id " + std::to_string(id);
            return 0;
        }
        const ast_item_row_t* row = ast_item_row(id);
        if (row != nullptr && row->subfields != nullptr)
            ++result.compounds;
        position += size;
    }
    return position;
}

SplitResult split_file(const std::string& path, int category, ast_uap_t uap)
{
    SplitResult result;
    const Octets file = kit::read_file(path);
    for (const Octets& block : kit::split_blocks(file)) {
        if (block[0] != category)
            continue;
        ++result.blocks;
        uint64_t position = 3;
        while (position < block.size()) {
            const uint64_t length = split_record(block.data() + position, block.size() - position,
                                                 category, uap, result);
            if (length == 0) {
                result.failure = "block " + std::to_string(result.blocks) + " record at " +
                                 std::to_string(position) + ": " + result.failure;
                return result;
            }
            ++result.records;
            position += length;
        }
    }
    return result;
}

struct RecordingCase
{
    const char* file;
    int category;
    const ast_uap_t* uap;
    size_t records;         // records the recording holds
    bool expects_compounds; // the recording carries compound items
    int options = 0;        // library options the recording needs
};

std::ostream& operator<<(std::ostream& out, const RecordingCase& c)
{
    return out << c.file;
}

class Recording : public ::testing::TestWithParam<RecordingCase>
{
};

TEST_P(Recording, EveryRecordSplitsIntoSizedItems)
{
    const RecordingCase& c = GetParam();
    const std::string path = kit::data_file(std::string("asterix/") + c.file);
    if (path.empty())
        GTEST_SKIP() << "recording asterix/" << c.file << " not found under " ORVEX_DATA_DIR;
    ast_library_set_option(c.options);
    const SplitResult result = split_file(path, c.category, *c.uap);
    ast_library_reset_option();
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_EQ(result.records, c.records);
    if (c.expects_compounds) {
        EXPECT_GT(result.compounds, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Recording,
    ::testing::Values(
        RecordingCase{"cat048_bcn.ast", 48, &AST_UAP_STANDARD, 44085, true},
        RecordingCase{"cat010_smr.ast", 10, &AST_UAP_STANDARD, 52659, false},
        RecordingCase{"cat021_from_modes_capture.ast", 21, &AST_UAP_CAT021_VER21, 8928, true},
        RecordingCase{"mixed_001_002_008_019_020_034_048.ast", 48, &AST_UAP_STANDARD, 770, true},
        RecordingCase{"single/cat048ed1.15.bin", 48, &AST_UAP_STANDARD, 1, true},
        RecordingCase{"single/cat048ed1.23.bin", 48, &AST_UAP_STANDARD, 1, true},
        RecordingCase{"single/cat062ed1.12.bin", 62, &AST_UAP_STANDARD, 1, true},
        RecordingCase{"single/cat062ed1.16.bin", 62, &AST_UAP_STANDARD, 1, true},
        RecordingCase{"single/cat021ed2.1.bin", 21, &AST_UAP_CAT021_VER21, 1, false},
        RecordingCase{"single/cat021ed0.26.bin", 21, &AST_UAP_STANDARD, 1, false},
        RecordingCase{"single/cat063ed1.0.bin", 63, &AST_UAP_STANDARD, 1, false},
        RecordingCase{"single/cat065ed1.3.bin", 65, &AST_UAP_STANDARD, 1, false},
        // its last record carries an I004/120 whose primary subfield is empty
        RecordingCase{"single/cat004ed1.4.bin", 4, &AST_UAP_STANDARD, 3, true,
                      AST_OPTION_ACCEPT_EMPTY_FSPEC},
        RecordingCase{"single/cat034ed1.26.bin", 34, &AST_UAP_STANDARD, 1, false}));

} // namespace
