// User application profiles: FRN -> item id, spot-checked against the public category
// layouts, and every id a profile can give must be one the registry can size.
#include "catalex.h"
#include "core/registry_internal.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NamedUap
{
    const char* name;
    const ast_uap_t* uap;
};

const NamedUap kProfiles[] = {
    {"STANDARD", &AST_UAP_STANDARD},           {"ASR10SS", &AST_UAP_ASR10SS},
    {"ASR10SS_MK2", &AST_UAP_ASR10SS_MK2},     {"CAT001_PLOT", &AST_UAP_CAT001_PLOT},
    {"CAT021_VER023", &AST_UAP_CAT021_VER023}, {"CAT021_VER026", &AST_UAP_CAT021_VER026},
    {"CAT021_VER21", &AST_UAP_CAT021_VER21},   {"CAT021_VER27", &AST_UAP_CAT021_VER27},
    {"MANAGAIR", &AST_UAP_MANAGAIR},           {"THALES", &AST_UAP_THALES},
};

const int kCategories[] = {1, 2, 4, 8, 10, 15, 16, 19, 20, 21, 23, 34, 48, 62, 63, 65, 240};

struct FrnCase
{
    const ast_uap_t* uap;
    int category;
    unsigned frn;
    uint32_t id;
    const char* log; // level-3 line expected, or "" for none
};

std::ostream& operator<<(std::ostream& out, const FrnCase& c)
{
    // Several profiles share a category and an FRN: the name keeps the tests apart.
    const std::pair<const ast_uap_t*, const char*> profiles[] = {
        {&AST_UAP_STANDARD, "standard"},         {&AST_UAP_ASR10SS, "ASR10SS"},
        {&AST_UAP_ASR10SS_MK2, "ASR10SS MK2"},   {&AST_UAP_CAT001_PLOT, "CAT001 plot"},
        {&AST_UAP_CAT021_VER023, "CAT021 0.23"}, {&AST_UAP_CAT021_VER026, "CAT021 0.26"},
        {&AST_UAP_CAT021_VER21, "CAT021 2.1"},   {&AST_UAP_CAT021_VER27, "CAT021 2.7"},
        {&AST_UAP_MANAGAIR, "ManagAir"},         {&AST_UAP_THALES, "Thales"}};
    for (const auto& [uap, name] : profiles)
        if (uap == c.uap)
            out << name << " ";
    return out << "CAT" << c.category << " FRN " << c.frn;
}

class UapFrn : public ::testing::TestWithParam<FrnCase>
{
protected:
    kit::LogCapture log;
};

TEST_P(UapFrn, GivesTheItemOfThePublicLayout)
{
    const FrnCase& c = GetParam();
    EXPECT_EQ(ast_uap_get_dataitem(*c.uap, c.category, c.frn), c.id);
    if (std::string(c.log).empty())
        EXPECT_TRUE(log.all().empty()) << log.dump();
    else
        EXPECT_EQ(log.count(AST_LOG_CRITICAL, c.log), 1u) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, UapFrn,
    ::testing::Values(
        // standard layouts, first, middle and last FRNs
        FrnCase{&AST_UAP_STANDARD, 48, 1, 48010, ""}, FrnCase{&AST_UAP_STANDARD, 48, 11, 48161, ""},
        FrnCase{&AST_UAP_STANDARD, 48, 23, 48055, ""},
        FrnCase{&AST_UAP_STANDARD, 48, 27, 48999, ""},
        FrnCase{&AST_UAP_STANDARD, 48, 28, 48998, ""},
        FrnCase{&AST_UAP_STANDARD, 48, 29, 0, "UAP CAT048: Undefined FRN 29"},
        FrnCase{&AST_UAP_STANDARD, 48, 0, 0, ""}, FrnCase{&AST_UAP_STANDARD, 1, 21, 1997, ""},
        FrnCase{&AST_UAP_STANDARD, 1, 22, 1150, ""}, FrnCase{&AST_UAP_STANDARD, 2, 2, 2000, ""},
        FrnCase{&AST_UAP_STANDARD, 2, 12, 0, ""}, FrnCase{&AST_UAP_STANDARD, 4, 11, 4070, ""},
        FrnCase{&AST_UAP_STANDARD, 4, 18, 4110, ""}, FrnCase{&AST_UAP_STANDARD, 8, 4, 8036, ""},
        FrnCase{&AST_UAP_STANDARD, 10, 25, 10210, ""},
        FrnCase{&AST_UAP_STANDARD, 10, 28, 10998, ""},
        FrnCase{&AST_UAP_STANDARD, 15, 16, 15603, ""},
        FrnCase{&AST_UAP_STANDARD, 15, 25, 15631, ""},
        FrnCase{&AST_UAP_STANDARD, 15, 26, 0, "UAP CAT015: Undefined FRN 26"},
        FrnCase{&AST_UAP_STANDARD, 16, 3, 16000, ""}, FrnCase{&AST_UAP_STANDARD, 19, 7, 19553, ""},
        FrnCase{&AST_UAP_STANDARD, 20, 24, 20030, ""}, FrnCase{&AST_UAP_STANDARD, 23, 6, 23101, ""},
        FrnCase{&AST_UAP_STANDARD, 34, 9, 34100, ""}, FrnCase{&AST_UAP_STANDARD, 62, 2, 0, ""},
        FrnCase{&AST_UAP_STANDARD, 62, 11, 62380, ""},
        FrnCase{&AST_UAP_STANDARD, 62, 26, 62510, ""},
        FrnCase{&AST_UAP_STANDARD, 62, 35, 62999, ""},
        FrnCase{&AST_UAP_STANDARD, 63, 11, 63092, ""}, FrnCase{&AST_UAP_STANDARD, 65, 7, 65050, ""},
        FrnCase{&AST_UAP_STANDARD, 240, 12, 240140, ""},
        FrnCase{&AST_UAP_STANDARD, 3, 1, 0, "UAP STD: Unknown category 3"},
        // CAT021 by edition: legacy ids where the older layouts differ
        FrnCase{&AST_UAP_STANDARD, 21, 2, 21903, ""},
        FrnCase{&AST_UAP_STANDARD, 21, 0, 0, "UAP ADS-B v0.26: Undefined FRN 0"},
        FrnCase{&AST_UAP_CAT021_VER026, 21, 29, 0, "UAP ADS-B v0.26: Undefined FRN 29"},
        FrnCase{&AST_UAP_CAT021_VER023, 21, 4, 21130, ""},
        FrnCase{&AST_UAP_CAT021_VER023, 21, 27, 0, ""},
        FrnCase{&AST_UAP_CAT021_VER023, 21, 34, 21998, ""},
        FrnCase{&AST_UAP_CAT021_VER023, 21, 36, 0, "UAP ADS-B v0.23: Undefined FRN 36"},
        FrnCase{&AST_UAP_CAT021_VER21, 21, 37, 21907, ""},
        // I021/165 is two fixed octets in editions 2.x, FX-extended before
        FrnCase{&AST_UAP_CAT021_VER21, 21, 27, 21912, ""},
        FrnCase{&AST_UAP_CAT021_VER27, 21, 27, 21912, ""},
        FrnCase{&AST_UAP_STANDARD, 21, 17, 21165, ""},
        FrnCase{&AST_UAP_CAT021_VER023, 21, 17, 21165, ""},
        FrnCase{&AST_UAP_CAT021_VER21, 21, 49, 21999, ""},
        FrnCase{&AST_UAP_CAT021_VER21, 21, 50, 0, "UAP ADS-B v2.1: Undefined FRN 50"},
        FrnCase{&AST_UAP_CAT021_VER27, 21, 37, 21271, ""},
        FrnCase{&AST_UAP_CAT021_VER27, 21, 0, 0, "UAP ADS-B v2.7: Undefined FRN 0"},
        FrnCase{&AST_UAP_CAT021_VER27, 48, 1, 48010, ""},
        // site profiles: silent outside their own tables
        FrnCase{&AST_UAP_ASR10SS, 1, 5, 0, ""}, FrnCase{&AST_UAP_ASR10SS, 1, 10, 1901, ""},
        FrnCase{&AST_UAP_ASR10SS, 1, 14, 1902, ""}, FrnCase{&AST_UAP_ASR10SS, 1, 40, 0, ""},
        FrnCase{&AST_UAP_ASR10SS, 2, 6, 2901, ""},
        FrnCase{&AST_UAP_ASR10SS, 48, 29, 0, "UAP CAT048: Undefined FRN 29"},
        FrnCase{&AST_UAP_ASR10SS_MK2, 1, 10, 1903, ""},
        FrnCase{&AST_UAP_ASR10SS_MK2, 1, 14, 1904, ""},
        FrnCase{&AST_UAP_ASR10SS_MK2, 2, 6, 2902, ""},
        FrnCase{&AST_UAP_CAT001_PLOT, 1, 3, 1040, ""}, FrnCase{&AST_UAP_CAT001_PLOT, 1, 16, 0, ""},
        FrnCase{&AST_UAP_CAT001_PLOT, 1, 21, 1997, ""}, FrnCase{&AST_UAP_CAT001_PLOT, 1, 22, 0, ""},
        FrnCase{&AST_UAP_THALES, 21, 14, 21155, ""}, FrnCase{&AST_UAP_THALES, 21, 28, 21070, ""},
        FrnCase{&AST_UAP_THALES, 21, 29, 0, ""}, FrnCase{&AST_UAP_MANAGAIR, 1, 5, 1951, ""},
        FrnCase{&AST_UAP_MANAGAIR, 1, 22, 1150, ""}, FrnCase{&AST_UAP_MANAGAIR, 1, 23, 1951, ""},
        FrnCase{&AST_UAP_MANAGAIR, 1, 24, 0, "UAP CAT001: Undefined FRN 24"},
        FrnCase{&AST_UAP_MANAGAIR, 2, 16, 0, "UAP CAT002: Undefined FRN 16"},
        FrnCase{&AST_UAP_MANAGAIR, 2, 23, 2951, ""}));

struct MaxCase
{
    const ast_uap_t* uap;
    int category;
    int max;
};

TEST(Uap, HighestFrnPerProfileAndCategory)
{
    const MaxCase cases[] = {
        {&AST_UAP_STANDARD, 1, 21},      {&AST_UAP_STANDARD, 2, 14},
        {&AST_UAP_STANDARD, 4, 21},      {&AST_UAP_STANDARD, 10, 28},
        {&AST_UAP_STANDARD, 15, 25},     {&AST_UAP_STANDARD, 16, 10},
        {&AST_UAP_STANDARD, 21, 28},     {&AST_UAP_STANDARD, 48, 28},
        {&AST_UAP_STANDARD, 62, 35},     {&AST_UAP_STANDARD, 240, 14},
        {&AST_UAP_STANDARD, 3, 0},       {&AST_UAP_STANDARD, -1, 0},
        {&AST_UAP_STANDARD, 1000, 0},    {&AST_UAP_CAT021_VER023, 21, 26},
        {&AST_UAP_CAT021_VER21, 21, 49}, {&AST_UAP_CAT021_VER27, 21, 49},
        {&AST_UAP_ASR10SS, 1, 15},       {&AST_UAP_ASR10SS, 2, 6},
        {&AST_UAP_ASR10SS, 48, 28},      {&AST_UAP_ASR10SS_MK2, 2, 6},
        {&AST_UAP_CAT001_PLOT, 1, 21},   {&AST_UAP_MANAGAIR, 1, 23},
        {&AST_UAP_MANAGAIR, 2, 23},      {&AST_UAP_MANAGAIR, 62, 35},
        {&AST_UAP_THALES, 21, 28},       {&AST_UAP_THALES, 3, 0},
    };
    for (const MaxCase& c : cases)
        EXPECT_EQ(ast_uap_max_frn(*c.uap, c.category), c.max) << "CAT" << c.category;
}

TEST(Uap, Edition026AnswersExactlyAsStandard)
{
    for (int category : kCategories) {
        EXPECT_EQ(ast_uap_max_frn(AST_UAP_CAT021_VER026, category),
                  ast_uap_max_frn(AST_UAP_STANDARD, category));
        for (unsigned frn = 0; frn <= 50; ++frn)
            EXPECT_EQ(ast_uap_get_dataitem(AST_UAP_CAT021_VER026, category, frn),
                      ast_uap_get_dataitem(AST_UAP_STANDARD, category, frn))
                << "CAT" << category << " FRN " << frn;
    }
}

// A profile that names an id the registry cannot size makes every record carrying
// that FRN undecodable: each id any profile can give must have a size rule.
TEST(Uap, EveryIdAProfileGivesHasASizeRule)
{
    for (const NamedUap& profile : kProfiles) {
        for (int category : kCategories) {
            for (unsigned frn = 1; frn <= 50; ++frn) {
                const uint32_t id = ast_uap_get_dataitem(*profile.uap, category, frn);
                if (id == 0)
                    continue;
                EXPECT_EQ(id / 1000, static_cast<uint32_t>(category));
                const ast_item_row_t* row = ast_item_row(id);
                ASSERT_NE(row, nullptr) << profile.name << " CAT" << category << " FRN " << frn;
                EXPECT_NE(row->get_size, nullptr) << id;
            }
        }
    }
}

TEST(Uap, ProfileWithoutFunctionsGivesNothing)
{
    const ast_uap_t empty{nullptr, nullptr};
    EXPECT_EQ(ast_uap_max_frn(empty, 48), 0);
    EXPECT_EQ(ast_uap_get_dataitem(empty, 48, 1), 0u);
}

// Items that their category sizes (so records carrying them split) but does not decode.
const std::set<uint32_t> kSizedOnly = {
    1951,  2060,  2070,  2080,  2090,  2100,  2951,  4015,  4045,  4070,  4074,  4075,  4076,
    4110,  10210, 10280, 10300, 10310, 15015, 15030, 15050, 15270, 15603, 15605, 15628, 15630,
    15631, 20030, 20050, 20055, 20100, 20260, 20300, 20310, 21148, 21165, 21912, 34090, 34100,
    34110, 48055, 48060, 48065, 63070, 63080, 63081, 63090, 63091, 63092, 65050};

// Beside its size rule, each such id has its decoder, summary and detail, unless its
// category sizes it only.
TEST(Uap, EveryIdAProfileGivesHasItsOperations)
{
    size_t walked = 0;
    std::set<uint32_t> sized_only_seen;
    for (const NamedUap& p : kProfiles) {
        for (int category : kCategories) {
            const int max_frn = ast_uap_max_frn(*p.uap, category);
            EXPECT_GT(max_frn, 0) << p.name << " CAT" << category;
            for (int frn = 1; frn <= max_frn; ++frn) {
                const uint32_t id = ast_uap_get_dataitem(*p.uap, category, frn);
                if (id == 0)
                    continue; // a spare FRN
                SCOPED_TRACE(std::string(p.name) + " CAT" + std::to_string(category) + " FRN " +
                             std::to_string(frn) + " id " + std::to_string(id));
                ++walked;
                const ast_item_row_t* row = ast_item_row(id);
                ASSERT_NE(row, nullptr);
                EXPECT_NE(row->get_size, nullptr);
                EXPECT_NE(ast_category_ops(category)->get_name, nullptr);
                if (kSizedOnly.count(id) != 0) {
                    sized_only_seen.insert(id);
                    EXPECT_EQ(row->decode_ex, nullptr) << "decoded now: take it off the list";
                    continue;
                }
                EXPECT_NE(row->decode_ex, nullptr);
                EXPECT_NE(row->get_summary, nullptr);
                EXPECT_NE(row->get_detail_html, nullptr);
            }
        }
    }
    EXPECT_GT(walked, 1000u);
    // every listed item is one that some profile actually places
    EXPECT_EQ(sized_only_seen, kSizedOnly);
}

} // namespace
