// Size rules of items and compound items, and the generic item operations.
#include "catalex.h"
#include "core/registry_internal.h"
#include "kit/hex.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kit::hex;
using kit::Octets;

// ---- size rules of plain items ----

struct SizeCase
{
    const char* name;
    ast_dataitem_get_size_t rule;
    const char* octets; // the octets remaining from the item's start
    uint64_t size;
    const char* log; // a level-3 line expected, "" for none
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c)
{
    return out << c.name;
}

class SizeRule : public ::testing::TestWithParam<SizeCase>
{
protected:
    kit::LogCapture log;
};

TEST_P(SizeRule, SizesTheItemWithinTheOctetsGiven)
{
    const SizeCase& c = GetParam();
    const Octets octets = hex(c.octets);
    EXPECT_EQ(c.rule(octets.data(), octets.size()), c.size);
    if (std::string(c.log).empty())
        EXPECT_TRUE(log.all().empty()) << log.dump();
    else
        EXPECT_EQ(log.count(AST_LOG_CRITICAL, c.log), 1u) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Items, SizeRule,
    ::testing::Values(
        SizeCase{"fixed fits", ast_dataitem_get_size_fixed_4_byte, "01 02 03 04 05", 4, ""},
        SizeCase{"fixed short", ast_dataitem_get_size_fixed_4_byte, "01 02 03", 0, ""},
        SizeCase{"fixed nothing", ast_dataitem_get_size_fixed_1_byte, "", 0, ""},
        SizeCase{"fixed 12", ast_dataitem_get_size_fixed_12_byte,
                 "00 00 00 00 00 00 00 00 00 00 00 00", 12, ""},
        SizeCase{"var one octet", ast_dataitem_get_size_var_2_byte, "00 ff", 1, ""},
        SizeCase{"var two octets", ast_dataitem_get_size_var_2_byte, "01 02", 2, ""},
        SizeCase{"var ends at data end", ast_dataitem_get_size_var_2_byte, "03 03", 0, ""},
        SizeCase{"var single FX octet", ast_dataitem_get_size_var_2_byte, "01", 0, ""},
        SizeCase{"var nothing", ast_dataitem_get_size_var_2_byte, "", 0, ""},
        // a newer edition's extension is followed to its end, not cut at the known max
        SizeCase{"var longer than known", ast_dataitem_get_size_var_2_byte, "03 03 00 aa", 3,
                 "Dataitem length exceed max: 2"},
        SizeCase{"var longer than known, data end", ast_dataitem_get_size_var_2_byte, "03 03 01", 0,
                 "Dataitem length exceed max: 2"},
        SizeCase{"var 1 extended", ast_dataitem_get_size_var_1_byte, "01 00", 2,
                 "Dataitem length exceed max: 1"},
        SizeCase{"var 23 full", ast_dataitem_get_size_var_23_byte,
                 "01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 00", 23, ""},
        SizeCase{"rep 8 fits", ast_dataitem_get_size_rep_8_byte,
                 "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 17, ""},
        SizeCase{"rep 8 short", ast_dataitem_get_size_rep_8_byte,
                 "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, ""},
        SizeCase{"rep zero", ast_dataitem_get_size_rep_8_byte, "00", 1, ""},
        SizeCase{"rep nothing", ast_dataitem_get_size_rep_2_byte, "", 0, ""},
        SizeCase{"rep 1", ast_dataitem_get_size_rep_1_byte, "03 aa bb cc dd", 4, ""},
        SizeCase{"REF", ast_dataitem_reserved_expansion_field_get_size, "03 aa bb cc", 3, ""},
        SizeCase{"REF only its length", ast_dataitem_reserved_expansion_field_get_size, "01", 1,
                 ""},
        SizeCase{"REF zero length", ast_dataitem_reserved_expansion_field_get_size, "00 01", 0, ""},
        SizeCase{"REF past the data", ast_dataitem_reserved_expansion_field_get_size, "04 aa bb", 0,
                 ""},
        SizeCase{"SPF", ast_dataitem_special_purpose_field_get_size, "02 aa 05", 2, ""},
        SizeCase{"SPF nothing", ast_dataitem_special_purpose_field_get_size, "", 0, ""},
        // RFS is a count of FRN/item pairs, not a length: only the empty one is sizable
        SizeCase{"RFS empty", ast_dataitem_random_field_sequencing_get_size, "00 aa", 1, ""},
        SizeCase{"RFS with pairs", ast_dataitem_random_field_sequencing_get_size, "02 02 00 03 0a",
                 0, "Random field sequencing of 2 fields cannot be sized"},
        SizeCase{"I008/100 three octets", ast_dataitem_008_100_get_size, "01 01 00 ff", 3, ""},
        SizeCase{"I008/100 FX only from octet 3", ast_dataitem_008_100_get_size, "00 00 01 00", 4,
                 ""},
        SizeCase{"I008/100 short", ast_dataitem_008_100_get_size, "00 00", 0, ""},
        SizeCase{"I008/100 longer than known", ast_dataitem_008_100_get_size,
                 "00 00 01 01 01 01 01 01 01 01 01 00", 12,
                 "Dataitem I008/100 length exceed max: 11"},
        SizeCase{"I020/500 all", ast_dataitem_020_500_get_size,
                 "e0 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 15, ""},
        SizeCase{"I020/500 none", ast_dataitem_020_500_get_size, "00", 1, ""},
        SizeCase{"I020/500 short", ast_dataitem_020_500_get_size, "20 00", 0, ""},
        // an FX-extended primary is followed, not read as the next item's first octet
        SizeCase{"I020/500 empty extension", ast_dataitem_020_500_get_size,
                 "e1 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 16, ""},
        SizeCase{"I020/500 extension announces", ast_dataitem_020_500_get_size, "01 80 00", 0, ""},
        SizeCase{"I020/500 FX at the data end", ast_dataitem_020_500_get_size, "01", 0, ""},
        SizeCase{"I021/907 one", ast_dataitem_021_A07_get_size, "02 ff", 1, ""},
        SizeCase{"I021/907 two", ast_dataitem_021_A07_get_size, "03 ff", 2, ""},
        SizeCase{"I021/907 short", ast_dataitem_021_A07_get_size, "03", 0, ""},
        SizeCase{"I023/101 two", ast_dataitem_023_101_get_size, "0a 20 ff", 2, ""},
        SizeCase{"I023/101 three", ast_dataitem_023_101_get_size, "0a 21 10", 3, ""},
        SizeCase{"I023/101 short", ast_dataitem_023_101_get_size, "0a 21", 0, ""},
        SizeCase{"I023/101 second extension", ast_dataitem_023_101_get_size, "0a 21 11 00", 0,
                 "Dataitem I023/101 length exceed max: 3"},
        SizeCase{"I062/510 one", ast_dataitem_062_510_get_size, "01 02 02 ff", 3, ""},
        SizeCase{"I062/510 two", ast_dataitem_062_510_get_size, "01 02 03 04 05 06 07", 6, ""},
        SizeCase{"I062/510 chain past the data", ast_dataitem_062_510_get_size, "01 02 03 04 05", 0,
                 ""},
        SizeCase{"I062/510 short", ast_dataitem_062_510_get_size, "01 02", 0, ""}));

TEST(SizeRuleLimits, FxChainIsBoundedAt999Octets)
{
    kit::LogCapture log;
    Octets octets(1000, 0x01);
    // no layout has a chain this long: refused rather than cut, so no misread octets
    EXPECT_EQ(ast_dataitem_get_size_var_unlimited(octets.data(), octets.size()), 0u);
    EXPECT_EQ(log.count(AST_LOG_CRITICAL, "Dataitem length exceed max: 999"), 1u) << log.dump();
    log.clear();
    octets.resize(998);
    EXPECT_EQ(ast_dataitem_get_size_var_unlimited(octets.data(), octets.size()), 0u);
    EXPECT_TRUE(log.all().empty()) << log.dump();
    octets.back() = 0x00;
    EXPECT_EQ(ast_dataitem_get_size_var_unlimited(octets.data(), octets.size()), 998u);
}

TEST(SizeRuleLimits, GenericFormsRefuseZeroArguments)
{
    const Octets octets = hex("00 00 00");
    EXPECT_EQ(ast_dataitem_get_size_fixed(octets.data(), 3, 0), 0u);
    EXPECT_EQ(ast_dataitem_get_size_variable(octets.data(), 3, 0), 0u);
    EXPECT_EQ(ast_dataitem_get_size_repeat(octets.data(), 3, 0), 0u);
    EXPECT_EQ(ast_dataitem_get_size_fixed(nullptr, 3, 2), 0u);
    EXPECT_EQ(ast_dataitem_get_size_variable(nullptr, 3, 2), 0u);
    EXPECT_EQ(ast_dataitem_get_size_repeat(nullptr, 3, 2), 0u);
}

// The largest REP with the largest element must not overflow or read past the data.
TEST(SizeRuleLimits, RepetitionNeverReadsPastTheData)
{
    const Octets octets = hex("ff 00 00");
    EXPECT_EQ(ast_dataitem_get_size_rep_256_byte(octets.data(), octets.size()), 0u);
    EXPECT_EQ(ast_dataitem_get_size_repeat(octets.data(), octets.size(), UINT64_MAX / 2), 0u);
    // 255 * (2^64 / 255 + 1) wraps to a small number that would fit
    EXPECT_EQ(ast_dataitem_get_size_repeat(octets.data(), UINT64_MAX, UINT64_MAX / 255 + 1), 0u);
}

// ---- compound items ----

struct CompoundCase
{
    const char* name;
    uint32_t id;
    const char* octets;
    uint64_t size;
    const char* log; // any level-3 line part expected, "" for none
};

std::ostream& operator<<(std::ostream& out, const CompoundCase& c)
{
    return out << c.name;
}

class CompoundSize : public ::testing::TestWithParam<CompoundCase>
{
protected:
    kit::LogCapture log;
};

TEST_P(CompoundSize, SizesPrimaryAndAnnouncedSubfields)
{
    const CompoundCase& c = GetParam();
    const Octets octets = hex(c.octets);
    EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), c.id), c.size);
    // the registry's size rule of the item agrees with the generic one
    EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), c.size);
    if (std::string(c.log).empty())
        EXPECT_TRUE(log.all().empty()) << log.dump();
    else
        EXPECT_TRUE(log.has(AST_LOG_CRITICAL, c.log)) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Compound, CompoundSize,
    ::testing::Values(
        CompoundCase{"I048/130 two subfields", 48130, "c0 11 22 33", 3, ""},
        CompoundCase{"I048/130 all seven", 48130, "fe 01 02 03 04 05 06 07", 8, ""},
        CompoundCase{"I048/130 subfield past the data", 48130, "c0 11", 0, ""},
        CompoundCase{"I034/050 PSR only", 34050, "10 aa", 2, ""},
        CompoundCase{"I034/050 spare subfields carry nothing", 34050, "60 aa", 1, ""},
        CompoundCase{"I034/050 MDS two octets", 34050, "04 aa bb cc", 3, ""},
        CompoundCase{"I062/380 MB of two registers", 62380,
                     "01 01 01 10 02 11 11 11 11 11 11 11 40 22 22 22 22 22 22 22 50", 21, ""},
        CompoundCase{"I062/380 MB past the data", 62380, "01 01 01 10 02 11 11 11 11", 0, ""},
        CompoundCase{"I062/380 address and identity", 62380, "c0 aa bb cc 01 02 03 04 05 06", 10,
                     ""},
        CompoundCase{"I062/390 time of departure, two", 62390, "01 08 02 01 02 03 04 05 06 07 08",
                     11, ""},
        CompoundCase{"I062/500 all eight", 62500,
                     "ff 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 19, ""},
        CompoundCase{"I048/120 raw Doppler of two", 48120,
                     "40 02 01 02 03 04 05 06 07 08 09 0a 0b 0c", 14, ""},
        CompoundCase{"I048/120 two primary octets", 48120, "81 00 01 02", 4, ""},
        // a bit announcing a subfield the layout does not have: size unknown, refused
        CompoundCase{"I048/120 unknown subfield", 48120, "a0 01 02 03", 0, ""},
        CompoundCase{"I021/110 unknown subfield", 21110, "20 00", 0,
                     "Unsupported Subfield type 21110003"},
        CompoundCase{"I021/110 intent status extended", 21110, "80 01 00", 3,
                     "Dataitem length exceed max: 1"},
        CompoundCase{"I021/110 trajectory of one point", 21110,
                     "40 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 17, ""},
        CompoundCase{"I004/120 CN longer than known", 4120, "80 01 01 01 00 aa", 5,
                     "Subfield length exceed max: 3"},
        // the announced CN cannot be sized: 0 for the whole item, not 1 octet
        CompoundCase{"I004/120 CN ends with the data", 4120, "80 01 01 01", 0, ""},
        CompoundCase{"I004/170 AC1 of two", 4170, "02 01 00", 3, ""},
        CompoundCase{"I021/220 wind and temperature", 21220, "e0 00 01 00 02 00 03", 7, ""},
        CompoundCase{"I062/295 second primary octet", 62295, "01 80 05", 3, ""},
        CompoundCase{"primary FX at the data end", 48130, "81", 0, ""},
        CompoundCase{"nothing", 48130, "", 0, ""},
        CompoundCase{"I004/070 size-only compound", 4070,
                     "fc 01 01 01 02 02 02 03 03 03 04 04 05 05 06 06", 16, ""},
        CompoundCase{"I015/628 size-only compound", 15628, "0c 01 02 03 04 05 06 07", 8, ""}));

TEST(CompoundSizeLimits, EmptyPrimaryFollowsTheOption)
{
    const Octets octets = hex("00 aa");
    EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), 48130), 0u);
    ast_library_set_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
    EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), 48130), 1u);
    ast_library_reset_option();
}

TEST(CompoundSizeLimits, EmptyCat004PrimaryIsOneOctetByEitherRule)
{
    // The item's own rule once said 1 and the generic rule 0 (found by fuzzing).
    const Octets octets = hex("00 aa");
    for (const uint32_t id : {4070u, 4100u, 4120u, 4170u, 4171u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), id), 1u);
        EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), id), 1u);
    }
}

TEST(CompoundSizeLimits, NotACompoundItem)
{
    const Octets octets = hex("80 01 02");
    EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), 48010), 0u);
    EXPECT_EQ(ast_dataitem_subfields_get_size(octets.data(), octets.size(), 3010), 0u);
}

struct SubfieldVarCase
{
    const char* octets;
    uint64_t max;
    uint64_t size;
    bool logs;
};

TEST(SubfieldSize, FxExtendedSubfield)
{
    const SubfieldVarCase cases[] = {
        {"00", 3, 1, false},         {"01 00", 3, 2, false},    {"01 01 00", 3, 3, false},
        {"01 01 01 00", 3, 4, true}, {"01 01 01", 3, 0, false}, {"01 01 01 01", 3, 0, true},
        {"", 3, 0, false},           {"00", 0, 0, false},
    };
    for (const SubfieldVarCase& c : cases) {
        kit::LogCapture log;
        const Octets octets = hex(c.octets);
        EXPECT_EQ(ast_subfield_get_size_variable(octets.data(), octets.size(), c.max), c.size)
            << c.octets;
        EXPECT_EQ(log.has(AST_LOG_CRITICAL, "Subfield length exceed max: 3"), c.logs) << c.octets;
    }
}

TEST(SubfieldSize, LayoutEntryBySubfieldId)
{
    const Octets octets = hex("03 01 02 03 04 05 06 07 08 09 0a 0b 0c");
    EXPECT_EQ(ast_subfield_layout_get_size(octets.data(), octets.size(), 62380001), 3u);
    EXPECT_EQ(ast_subfield_layout_get_size(octets.data(), octets.size(), 62390012), 13u);
    EXPECT_EQ(ast_subfield_layout_get_size(octets.data(), 12, 62390012), 0u);
    EXPECT_EQ(ast_subfield_layout_get_size(octets.data(), octets.size(), 62380029), 0u);
    EXPECT_EQ(ast_subfield_layout_get_size(octets.data(), octets.size(), 62380000), 0u);
    EXPECT_EQ(ast_subfield_layout_get_size(octets.data(), octets.size(), 48010001), 0u);
}

// ---- generic item operations ----

TEST(ItemScan, ValidWithTheRuleSizeOtherwiseNot)
{
    kit::LogCapture log;
    const Octets octets = hex("12 34 56");
    const ast_dataitem_t item = ast_dataitem_scan(octets.data(), octets.size(), 48010);
    EXPECT_EQ(item.data, octets.data());
    EXPECT_EQ(item.length, 2u);
    EXPECT_EQ(item.id, 48010u);
    EXPECT_EQ(item.valid, 1);

    const ast_dataitem_t shortItem = ast_dataitem_scan(octets.data(), 1, 48010);
    EXPECT_EQ(shortItem.length, 0u);
    EXPECT_EQ(shortItem.valid, 0);

    const ast_dataitem_t unknown = ast_dataitem_scan(octets.data(), octets.size(), 48000);
    EXPECT_EQ(unknown.valid, 0);
    EXPECT_EQ(unknown.id, 48000u);
    EXPECT_TRUE(log.has(AST_LOG_CRITICAL, "Unsupported dataitem I048/000")) << log.dump();
    EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), 48000), 0u);
}

TEST(ItemText, TypeToStr)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {48040, "I048/040"}, {62998, "I062/REF"},  {48999, "I048/SPF"}, {1997, "I001/RFS"},
        {62380, "I062/380"}, {1901, "I001/130"},   {1904, "I001/210"},  {2902, "I002/050"},
        {21902, "I021/130"}, {21907, "I021/271"},  {21911, "I021/160"}, {21912, "I021/165"},
        {1951, "I001/951"},  {240052, "I240/052"}, {0, "I000/000"},
    };
    for (const auto& [id, text] : cases) {
        char buffer[16];
        EXPECT_STREQ(ast_dataitem_type_to_str(buffer, sizeof buffer, id), text);
    }
    char small[5];
    EXPECT_STREQ(ast_dataitem_type_to_str(small, sizeof small, 48040), "I048");
    EXPECT_EQ(ast_dataitem_type_to_str(nullptr, 10, 48040), nullptr);
    EXPECT_EQ(ast_dataitem_type_to_str(small, 0, 48040), nullptr);
}

TEST(ItemCopy, CopiesOnlyAValidItemThatFits)
{
    const Octets octets = hex("aa bb cc");
    const ast_dataitem_t item{octets.data(), 3, 48020, 1};
    uint8_t destination[3] = {};
    const ast_dataitem_t copy = ast_dataitem_copy(destination, 3, item);
    EXPECT_EQ(copy.valid, 1);
    EXPECT_EQ(copy.length, 3u);
    EXPECT_EQ(copy.id, 48020u);
    EXPECT_EQ(copy.data, destination);
    EXPECT_EQ(std::memcmp(destination, octets.data(), 3), 0);

    const ast_dataitem_t tooSmall = ast_dataitem_copy(destination, 2, item);
    EXPECT_EQ(tooSmall.valid, 0);
    EXPECT_EQ(tooSmall.id, 0u);
    EXPECT_EQ(tooSmall.length, 0u);
    EXPECT_EQ(ast_dataitem_copy(nullptr, 3, item).valid, 0);
    EXPECT_EQ(ast_dataitem_copy(destination, 3, ast_dataitem_t{octets.data(), 3, 48020, 0}).valid,
              0);
}

TEST(ItemText, MissingOperationsGiveFixedTexts)
{
    kit::LogCapture log;
    const Octets octets = hex("12 34");
    const ast_dataitem_t item{octets.data(), 2, 48060, 1}; // sized, no summary
    char buffer[32];

    std::strcpy(buffer, "old");
    ast_dataitem_get_summary(buffer, sizeof buffer, ast_dataitem_t{octets.data(), 2, 48010, 0});
    EXPECT_STREQ(buffer, "NOT_IMPLEMENTED");
    ast_dataitem_get_summary(buffer, 4, item);
    EXPECT_STREQ(buffer, "NOT");

    std::strcpy(buffer, "old");
    ast_dataitem_get_detail_html(buffer, sizeof buffer, ast_dataitem_t{octets.data(), 2, 48010, 0});
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "old");
    ast_dataitem_get_detail_html_dummy(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");

    EXPECT_STREQ(ast_dataitem_get_name(3010), "UNKNOWN NAME");
    EXPECT_EQ(ast_dataitem_get_capabilities(3010), 0);
    EXPECT_EQ(ast_dataitem_get_capabilities(0), 0);
}

TEST(ItemText, DecodeAndEncodeWithoutAdaptersSayWhy)
{
    kit::LogCapture log;
    const Octets octets = hex("12");
    const ast_dataitem_t item{octets.data(), 1, 48055, 1};
    char value[64];
    const ast_dataitem_value_t decoded = ast_dataitem_decode(value, sizeof value, item);
    EXPECT_EQ(decoded.present, 0);
    EXPECT_EQ(decoded.id, 48055);
    EXPECT_EQ(decoded.value, nullptr);
    EXPECT_TRUE(
        log.has(AST_LOG_WARNING, "Decoding function not implemented for dataitem I048/055."))
        << log.dump();

    uint8_t destination[8];
    int typed = 0;
    const ast_dataitem_t encoded = ast_dataitem_encode(destination, sizeof destination,
                                                       ast_dataitem_entry_t{1, 48055, &typed});
    EXPECT_EQ(encoded.valid, 0);
    EXPECT_EQ(encoded.data, destination);
    EXPECT_EQ(encoded.id, 48055u);
    EXPECT_TRUE(
        log.has(AST_LOG_WARNING, "Enconding function not implemented for dataitem I048/055."))
        << log.dump();

    log.clear();
    EXPECT_EQ(ast_dataitem_encode(nullptr, 8, ast_dataitem_entry_t{1, 48055, &typed}).valid, 0);
    EXPECT_EQ(ast_dataitem_encode(destination, 8, ast_dataitem_entry_t{1, 48055, nullptr}).valid,
              0);
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

TEST(ItemText, HexAndBitTextsCutWhole)
{
    const Octets octets = hex("0a 1b ff");
    const ast_dataitem_t item{octets.data(), 3, 48020, 1};
    char buffer[64];
    ast_dataitem_get_hex_str(buffer, sizeof buffer, item);
    EXPECT_STREQ(buffer, "0a 1b ff");
    ast_dataitem_get_hex_str(buffer, 8, item); // "0a 1b f" would be a broken octet
    EXPECT_STREQ(buffer, "0a 1b");
    ast_dataitem_get_hex_str(buffer, sizeof buffer, ast_dataitem_t{octets.data(), 3, 48020, 0});
    EXPECT_STREQ(buffer, "");

    ast_dataitem_get_bin_str(buffer, sizeof buffer, ast_dataitem_t{octets.data(), 2, 48020, 0});
    EXPECT_STREQ(buffer, "00001010 00011011");
    ast_dataitem_get_bin_str(buffer, 17, item);
    EXPECT_STREQ(buffer, "00001010");
    ast_dataitem_get_bin_str(buffer, sizeof buffer, ast_dataitem_t{octets.data(), 0, 48020, 1});
    EXPECT_STREQ(buffer, "");
}

} // namespace
