// Every item that any profile places at any FRN of any category has its operations: a
// size rule and a title function always, and a decoder with its summary and detail unless the
// category leaves the item sized only.
#include "catalex.h"
#include "core/registry_internal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Profile
{
    const char* name;
    const ast_uap_t* uap;
};
const Profile kProfiles[] = {
    {"STANDARD", &AST_UAP_STANDARD},           {"ASR10SS", &AST_UAP_ASR10SS},
    {"ASR10SS_MK2", &AST_UAP_ASR10SS_MK2},     {"CAT001_PLOT", &AST_UAP_CAT001_PLOT},
    {"CAT021_VER023", &AST_UAP_CAT021_VER023}, {"CAT021_VER026", &AST_UAP_CAT021_VER026},
    {"CAT021_VER21", &AST_UAP_CAT021_VER21},   {"CAT021_VER27", &AST_UAP_CAT021_VER27},
    {"MANAGAIR", &AST_UAP_MANAGAIR},           {"THALES", &AST_UAP_THALES},
};
const int kCategories[] = {1, 2, 4, 8, 10, 15, 16, 19, 20, 21, 23, 34, 48, 62, 63, 65, 240};

// Items that their category sizes (so records carrying them split) but does not decode.
const std::set<uint32_t> kSizedOnly = {
    1951,  2060,  2070,  2080,  2090,  2100,  2951,  4015,  4045,  4070,  4074,  4075,  4076,
    4110,  10210, 10280, 10300, 10310, 15015, 15030, 15050, 15270, 15603, 15605, 15628, 15630,
    15631, 20030, 20050, 20055, 20100, 20260, 20300, 20310, 21148, 21165, 21912, 34090, 34100,
    34110, 48055, 48060, 48065, 63070, 63080, 63081, 63090, 63091, 63092, 65050};
// The CAT062 compound items come with the module's second half; until then they are
// sized by their layouts.
const std::set<uint32_t> kCat062Compounds = {62110, 62290, 62295, 62340,
                                             62380, 62390, 62500, 62510};

TEST(RegistryWalk, EveryProfiledItemHasItsOperations)
{
    size_t walked = 0;
    std::set<uint32_t> sized_only_seen;
    for (const Profile& p : kProfiles) {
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
                if (kCat062Compounds.count(id) != 0 && row->decode_ex == nullptr)
                    continue;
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
