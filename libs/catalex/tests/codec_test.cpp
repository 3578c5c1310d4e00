// FSPEC, record and block codec and smart decoding.
#include "catalex.h"
#include "core/codec_internal.h"
#include "kit/hex.h"
#include "kit/log_capture.h"
#include "kit/made_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

// make_unique value-initialises the block, so it starts zeroed. Tests that decode repeatedly keep
// one such block on the heap, because a block can hold 64 records of up to 48 items each.
std::unique_ptr<ast_datablock_t> new_block()
{
    return std::make_unique<ast_datablock_t>();
}

// Profiles are told apart by their lookup function alone and the max-FRN function is not compared.
// Two profiles sharing one get_dataitem would count as the same here.
bool same_uap(ast_uap_t a, ast_uap_t b)
{
    return a.get_dataitem == b.get_dataitem;
}

// Runs f on a new thread, so it starts without a smart-decoding profile.
template <typename F>
void on_fresh_thread(F f)
{
    // Joining before returning keeps locals that f captured by reference alive for the whole run.
    // An ASSERT that fails inside f only leaves f, not the test that called it.
    std::thread t(f);
    t.join();
}

// ---- FSPEC ----

struct FspecCase
{
    // Hex text for kit::hex. Spaces only group the digits, here by octet and in later tables by
    // item.
    const char* octets;
    // Expected results. A chain that runs off the data gives 0 for all three, while a complete
    // FSPEC without any FRN set keeps its octet and FRN counts although it is not valid.
    uint64_t octet_count, frn_count, set_count;
    bool valid;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// failure output instead of dumping its bytes.
void PrintTo(const FspecCase& c, std::ostream* os)
{
    *os << "octets " << (*c.octets ? c.octets : "none");
}

class FspecDecode : public ::testing::TestWithParam<FspecCase>
{
};

TEST_P(FspecDecode, WalksTheFxChainWithinTheData)
{
    const FspecCase& c = GetParam();
    const Octets in = hex(c.octets);
    const ast_fspec_t f = ast_fspec_decode(in.data(), in.size());
    // The input pointer is handed back in the refused cases too, so callers can't take a non-null
    // data as a sign of success.
    EXPECT_EQ(f.data, in.data());
    EXPECT_EQ(f.octets, c.octet_count);
    EXPECT_EQ(f.frn_count, c.frn_count);
    EXPECT_EQ(f.set_count, c.set_count);
    EXPECT_EQ(f.valid, c.valid ? 1 : 0);
}

// Each octet carries seven FRNs and one FX bit, 0x01. For 81 81 02 the first two octets continue
// the chain, giving 3 * 7 = 21 FRNs, and the bits left after removing FX are 0x80, 0x80 and 0x02,
// so three are set.
INSTANTIATE_TEST_SUITE_P(
    Table, FspecDecode,
    ::testing::Values(FspecCase{"80", 1, 7, 1, true}, FspecCase{"FF FE", 2, 14, 14, true},
                      // The FX bits themselves are not FRNs.
                      FspecCase{"81 81 02", 3, 21, 3, true},
                      // Octets after the chain belong to the items.
                      FspecCase{"C0 FF FF", 1, 7, 2, true},
                      // FX set on the last octet present: the chain runs off the data.
                      FspecCase{"01", 0, 0, 0, false}, FspecCase{"FF FF FF", 0, 0, 0, false},
                      FspecCase{"", 0, 0, 0, false},
                      // Complete but empty.
                      FspecCase{"00", 1, 7, 0, false}, FspecCase{"01 00", 2, 14, 0, false}));

TEST(Fspec, EmptyFspecIsValidOnlyWithTheOption)
{
    const Octets in = hex("00");
    ast_library_set_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
    const ast_fspec_t f = ast_fspec_decode(in.data(), in.size());
    // The option is library state, not an argument of the decoder. It is cleared before the checks
    // so that the last one sees the default behaviour again and later tests are not affected.
    ast_library_unset_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
    EXPECT_EQ(f.valid, 1);
    EXPECT_EQ(f.octets, 1u);
    EXPECT_EQ(ast_fspec_decode(in.data(), in.size()).valid, 0);
}

// The size of 5 claims data that a null pointer can't supply, so the pointer has to be tested on
// its own and not just the size.
TEST(Fspec, NullInputIsNotValid)
{
    EXPECT_EQ(ast_fspec_decode(nullptr, 5).valid, 0);
}

TEST(Fspec, IsSetLooksOnlyInsideTheFrnCount)
{
    const Octets one = hex("80");
    // FRN 8 is the top bit of the second octet. The first octet holds nothing but FX, so FRNs 1 to
    // 7 are all clear.
    const Octets two = hex("01 80");
    const ast_fspec_t f1 = ast_fspec_decode(one.data(), one.size());
    const ast_fspec_t f2 = ast_fspec_decode(two.data(), two.size());
    // f1 covers FRNs 1 to 7 and f2 covers 1 to 14. FRN 8 of f1 and FRN 15 of f2 are the first ones
    // past the end and must answer false without touching the next octet. FRN 0 does not exist.
    struct
    {
        const ast_fspec_t* f;
        unsigned frn;
        bool set;
    } cases[] = {{&f1, 0, false}, {&f1, 1, true},  {&f1, 2, false}, {&f1, 8, false},
                 {&f2, 1, false}, {&f2, 7, false}, {&f2, 8, true},  {&f2, 15, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ast_fspec_is_set(*c.f, c.frn), c.set) << "FRN " << c.frn;

    // Only the flag changes. The octets still have FRN 1 set, so a false answer shows that
    // validity is checked before the bits.
    ast_fspec_t invalid = f1;
    invalid.valid = 0;
    EXPECT_FALSE(ast_fspec_is_set(invalid, 1));
}

// FRN n sits in octet (n - 1) / 7 under mask 0x80 >> ((n - 1) % 7). FRN 14 is thus octet 1, mask
// 0x02, and the FX bit 0x01 belongs to no FRN. The caller has to maintain FX itself.
TEST(Fspec, SetTouchesOnlyTheFrnBitInsideTheBuffer)
{
    uint8_t octets[3] = {0x01, 0x01, 0xAA};
    EXPECT_TRUE(ast_fspec_set(octets, 2, 1, true));
    EXPECT_TRUE(ast_fspec_set(octets, 2, 14, true));
    EXPECT_EQ(octets[0], 0x81);
    EXPECT_EQ(octets[1], 0x03); // FRN 14 under 0x02, FX kept
    // Clearing must remove 0x80 and nothing else. The remaining 0x01 still links to the second
    // octet.
    EXPECT_TRUE(ast_fspec_set(octets, 2, 1, false));
    EXPECT_EQ(octets[0], 0x01);
    // FRN 15 lives in the third octet, beyond the size given.
    EXPECT_FALSE(ast_fspec_set(octets, 2, 15, true));
    // FRNs count from 1. With 0 the subtraction in the octet and mask arithmetic would leave the
    // valid range, so it is refused like an FRN beyond the buffer.
    EXPECT_FALSE(ast_fspec_set(octets, 2, 0, true));
    EXPECT_EQ(octets[2], 0xAA);
}

TEST(Fspec, CopyNeedsRoomForEveryOctet)
{
    const Octets in = hex("81 80");
    const ast_fspec_t f = ast_fspec_decode(in.data(), in.size());
    uint8_t out[2] = {0, 0};

    // One octet short, and nothing is copied, not even the octet that would fit. The result has
    // octets 0 but keeps the frn_count of the source, so frn_count alone does not tell whether a
    // copy succeeded.
    const ast_fspec_t short_copy = ast_fspec_copy(out, 1, f);
    EXPECT_EQ(short_copy.valid, 0);
    EXPECT_EQ(short_copy.octets, 0u);
    EXPECT_EQ(short_copy.frn_count, 14u);
    EXPECT_EQ(out[0], 0);

    const ast_fspec_t copy = ast_fspec_copy(out, 2, f);
    EXPECT_EQ(copy.valid, 1);
    // The copy refers to the destination, so it no longer depends on the source octets staying
    // alive.
    EXPECT_EQ(copy.data, out);
    EXPECT_EQ(copy.octets, 2u);
    EXPECT_EQ(copy.set_count, 2u);
    EXPECT_EQ(kit::to_hex(out, 2), "81 80");
}

struct FspecWriteCase
{
    // FRNs to set, without duplicates: the test compares their number with the set_count read
    // back, and a repeated FRN would be counted once there.
    std::vector<unsigned> frns;
    // Size told to the writer, which may be less than the real 16-octet buffer of the test but
    // must not exceed it.
    uint64_t size;
    const char* written; // empty: refused
};

void PrintTo(const FspecWriteCase& c, std::ostream* os)
{
    *os << "FRN";
    for (const unsigned frn : c.frns)
        *os << " " << frn;
    *os << " in " << c.size << " octets";
}

class FspecWrite : public ::testing::TestWithParam<FspecWriteCase>
{
};

TEST_P(FspecWrite, SetsTheFrnsAndChainsTheOctetsWithFx)
{
    const FspecWriteCase& c = GetParam();
    // Must stay larger than the longest FSPEC in the table, 8 octets for FRN 50, because the test
    // also reads out[n], the octet just after the result.
    uint8_t out[16];
    // The fill value makes stray writes visible. A zero fill would hide an extra zero octet
    // written after the FSPEC.
    std::memset(out, 0xEE, sizeof out);
    const uint64_t n = ast_fspec_write(out, c.size, c.frns.data(), c.frns.size());
    const Octets expected = hex(c.written);
    ASSERT_EQ(n, expected.size());
    EXPECT_EQ(kit::to_hex(out, n), kit::to_hex(expected));
    EXPECT_EQ(out[n], 0xEE); // nothing beyond the FSPEC
    if (n > 0) {
        // And it reads back with exactly those FRNs set.
        const ast_fspec_t f = ast_fspec_decode(out, n);
        EXPECT_EQ(f.octets, n);
        // Counting the set bits catches FRNs that were set without being asked for, which the loop
        // below would not notice.
        EXPECT_EQ(f.set_count, c.frns.size());
        for (unsigned frn : c.frns)
            EXPECT_TRUE(ast_fspec_is_set(f, frn)) << frn;
    }
}

// The highest FRN fixes the length and every octet but the last gets FX. For FRNs 7 and 22, 22
// falls in the fourth octet as 0x80, FRN 7 is 0x02 in the first, and FX on the first three gives
// 03 01 01 80. FRNs 49 and 50 mark the step from seven to eight octets. One FRN 0 refuses the
// whole list, even with a good FRN 3 beside it.
INSTANTIATE_TEST_SUITE_P(Table, FspecWrite,
                         ::testing::Values(FspecWriteCase{{1, 4}, 16, "90"},
                                           FspecWriteCase{{8}, 16, "01 80"},
                                           FspecWriteCase{{1, 14}, 16, "81 02"},
                                           FspecWriteCase{{7, 22}, 16, "03 01 01 80"},
                                           FspecWriteCase{{28}, 16, "01 01 01 02"},
                                           FspecWriteCase{{49}, 16, "01 01 01 01 01 01 02"},
                                           FspecWriteCase{{50}, 16, "01 01 01 01 01 01 01 80"},
                                           // No room, no FRN, FRN 0: nothing written.
                                           FspecWriteCase{{8}, 1, ""}, FspecWriteCase{{}, 16, ""},
                                           FspecWriteCase{{0, 3}, 16, ""}));

// ---- record decoding ----

struct RecordCase
{
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // use only letters, digits and underscores.
    const char* name;
    int category;
    const char* octets;
    bool valid;
    uint64_t length;
    // The id is category * 1000 + item number, so 48010 is I048/010. For a refused record this
    // lists the items split before the failure, which the decoder keeps.
    std::vector<std::pair<uint32_t, uint64_t>> items; // id, length
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordDecode : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordDecode, SplitsIntoItemsOrRefuses)
{
    const RecordCase& c = GetParam();
    const Octets in = hex(c.octets);
    const ast_datarecord_t r =
        ast_datarecord_decode(in.data(), in.size(), c.category, AST_UAP_STANDARD);
    EXPECT_EQ(r.valid, c.valid ? 1 : 0);
    EXPECT_EQ(r.data, in.data());
    EXPECT_EQ(r.category, c.category);
    EXPECT_EQ(r.length, c.length);
    // Must be an ASSERT, since the loop indexes both lists with the same counter.
    ASSERT_EQ(r.item_count, c.items.size());
    // p follows the expected offset of the next item. It starts after the FSPEC, grows by each
    // item length, and in a valid record ends exactly at the record length.
    uint64_t p = r.fspec.octets;
    for (size_t i = 0; i < c.items.size(); ++i) {
        EXPECT_EQ(r.items[i].id, c.items[i].first) << i;
        EXPECT_EQ(r.items[i].length, c.items[i].second) << i;
        // Items lie back to back after the FSPEC.
        EXPECT_EQ(r.items[i].data, in.data() + p) << i;
        p += r.items[i].length;
    }
    // A refused record reports length 0 even when some items were split, so the sum holds only for
    // valid ones.
    if (c.valid) {
        EXPECT_EQ(p, r.length);
    }
}

// In the first case C0 sets FRNs 1 and 2, so the length is 1 + 2 + 3 = 6 and the trailing FF FF is
// left for the next record. In fx_item the octet A1 has FX set and A0 has not, which makes the
// item two octets and the record 1 + 2 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordDecode,
    ::testing::Values(
        RecordCase{"two_items_then_next_record",
                   48,
                   "C0 0001 123456 FF FF",
                   true,
                   6,
                   {{48010, 2}, {48140, 3}}},
        // I048/020 is FX-extended: its length comes from the data.
        RecordCase{"fx_item", 48, "A0 0001 A1 A0", true, 5, {{48010, 2}, {48020, 2}}},
        // FRN 8 in the second FSPEC octet: I048/220, 3 octets.
        RecordCase{
            "second_fspec_octet", 48, "81 80 0001 ABCDEF", true, 7, {{48010, 2}, {48220, 3}}},
        // CAT062 FRN 2 is spare in the standard profile.
        RecordCase{"spare_frn", 62, "C0 0001 00", false, 0, {{62010, 2}}},
        // I048/140 needs 3 octets, 2 remain.
        RecordCase{"truncated_item", 48, "C0 0001 1234", false, 0, {{48010, 2}}},
        // I048/020 whose FX chain runs off the data.
        RecordCase{"fx_chain_off_the_end", 48, "A0 0001 01 01", false, 0, {{48010, 2}}},
        RecordCase{"fspec_off_the_end", 48, "FF FF", false, 0, {}},
        RecordCase{"empty_fspec", 48, "00 0001", false, 0, {}},
        // CAT003 is known to no profile.
        RecordCase{"unknown_category", 3, "80 0001", false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordDecode, EmptyFspecUnderTheOptionIsAnEmptyValidRecord)
{
    const Octets in = hex("00 0001");
    ast_library_set_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 48, AST_UAP_STANDARD);
    ast_library_unset_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
    EXPECT_EQ(r.valid, 1);
    // The record consists of its one FSPEC octet. The two octets behind it are not consumed, as no
    // FRN claims them.
    EXPECT_EQ(r.length, 1u);
    EXPECT_EQ(r.item_count, 0u);
}

TEST(RecordDecode, ManagairCarriesTheSameIdAtTwoFrns)
{
    // CAT001 FRNs 5 and 23 both hold item 1951 (2 octets) in that profile.
    const Octets in = hex("09 01 01 40 1122 3344");
    // In 09 01 01 40 the 0x08 of the first octet is FRN 5 and the 0x40 of the fourth is FRN 23,
    // since that octet starts at FRN 22. The length is 4 + 2 + 2 = 8. An item id is therefore not
    // a unique key within a record.
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 1, AST_UAP_MANAGAIR);
    ASSERT_EQ(r.valid, 1);
    ASSERT_EQ(r.item_count, 2u);
    EXPECT_EQ(r.items[0].id, 1951u);
    EXPECT_EQ(r.items[1].id, 1951u);
    EXPECT_EQ(r.length, 8u);
}

// A caller's profile that puts the 2-octet I048/010 at every FRN up to 60.
int many_max_frn(int)
{
    // Must exceed the limit of 48 items per record. Otherwise the 49th item would fail as an
    // undefined FRN and the limit itself would never be reached.
    return 60;
}
uint32_t many_get_dataitem(int, unsigned frn)
{
    // 0 tells the decoder that no item is defined at this FRN.
    return frn >= 1 && frn <= 60 ? 48010 : 0;
}
// A profile is just this pair of functions, highest FRN and item lookup, so callers can supply
// their own beside the built-in ones.
const ast_uap_t kManyItems{many_max_frn, many_get_dataitem};

// An FSPEC with the first n FRN bits set, followed by n two-octet items.
Octets record_with_items(unsigned n)
{
    // Rounds up to whole octets of seven FRNs. Both 48 and 49 need seven octets, so the two limit
    // tests differ in the item count and not in the FSPEC length.
    const unsigned fspec_octets = (n + 6) / 7;
    Octets out(fspec_octets, 0);
    for (unsigned frn = 1; frn <= n; ++frn)
        ast_fspec_set(out.data(), out.size(), frn, true);
    // ast_fspec_set leaves FX alone, so the chain is linked here, on every octet but the last.
    // Writing the bound as o + 1 avoids unsigned wrap-around when n is 0 and there are no octets.
    for (unsigned o = 0; o + 1 < fspec_octets; ++o)
        out[o] |= 0x01;
    // The second octet numbers the item. Each adds two octets, so 48 items give 7 + 96 = 103
    // octets in total.
    for (unsigned i = 0; i < n; ++i) {
        out.push_back(0x00);
        out.push_back(static_cast<uint8_t>(i));
    }
    return out;
}

// A caller's profile that answers from state of its own.
uint32_t g_item_at_frn1 = 48010;
int switching_max_frn(int)
{
    return 1;
}
uint32_t switching_get_dataitem(int, unsigned frn)
{
    // Reads the global on each call, so a test can change the profile's answer while its function
    // pointers stay the same.
    return frn == 1 ? g_item_at_frn1 : 0;
}

// The same octets and the same function pointers must give 1 + 2 = 3 octets first and 1 + 3 = 4
// after the switch. A decoder that cached lookups by function pointer would return 3 twice.
TEST(RecordDecode, ACallersProfileIsAskedAgainForEveryRecord)
{
    const ast_uap_t uap{switching_max_frn, switching_get_dataitem};
    const Octets in = hex("80 0001 02");
    g_item_at_frn1 = 48010; // 2 octets
    EXPECT_EQ(ast_datarecord_decode(in.data(), in.size(), 48, uap).length, 3u);
    g_item_at_frn1 = 48140; // 3 octets
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 48, uap);
    EXPECT_EQ(r.length, 4u);
    EXPECT_EQ(r.items[0].id, 48140u);
    // Puts the shared global back for whatever runs next in this process.
    g_item_at_frn1 = 48010;
}

// The log member used by these tests comes from the kit::LogTest base.
class RecordLimits : public kit::LogTest
{
};

TEST_F(RecordLimits, FortyEightItemsFitTheFortyNinthDoesNot)
{
    const Octets full = record_with_items(48);
    const ast_datarecord_t ok = ast_datarecord_decode(full.data(), full.size(), 48, kManyItems);
    EXPECT_EQ(ok.valid, 1);
    EXPECT_EQ(ok.item_count, 48u);
    EXPECT_EQ(ok.length, full.size());
    EXPECT_FALSE(log.has(AST_LOG_PANIC, "Too many"));

    const Octets over = record_with_items(49);
    const ast_datarecord_t r = ast_datarecord_decode(over.data(), over.size(), 48, kManyItems);
    EXPECT_EQ(r.valid, 0);
    // The 48 items already split stay in the refused record; the one over the limit is not stored.
    EXPECT_EQ(r.item_count, 48u);
    EXPECT_EQ(log.count(AST_LOG_PANIC, "Too many dataitems in record: 48"), 1u) << log.dump();
}

TEST_F(RecordLimits, ATruncatedFortyNinthItemIsNotReportedAsTooMany)
{
    Octets over = record_with_items(49);
    // Leaves the 49th item with one of its two octets. The decoder must size an item before it
    // applies the limit, so this record fails as truncated and no panic is logged.
    over.pop_back();
    const ast_datarecord_t r = ast_datarecord_decode(over.data(), over.size(), 48, kManyItems);
    EXPECT_EQ(r.valid, 0);
    EXPECT_FALSE(log.has(AST_LOG_PANIC, "Too many")) << log.dump();
}

// ---- record encoding, copying, modifying ----

class RecordEncode : public kit::LogTest
{
};

// The entries choose the FRNs by matching item ids against the profile. With no match the FRN list
// is empty, which ast_fspec_write refuses, so the record fails at the FSPEC and not at an item.
TEST_F(RecordEncode, NoEntryAtAnyFrnFailsTheFspec)
{
    ast_datarecord_request_t request{};
    request.category = 48;
    request.uap = AST_UAP_STANDARD;
    uint8_t value[8] = {};
    request.entries[0] = {0, 21010, value}; // not a CAT048 item
    request.entry_count = 1;
    uint8_t out[16];
    std::memset(out, 0xEE, sizeof out);
    const ast_datarecord_t r = ast_datarecord_encode(out, sizeof out, &request);
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(r.item_count, 0u);
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to encode FSPEC.")) << log.dump();
}

TEST_F(RecordEncode, UnknownCategoryAndEmptyProfileWriteNothing)
{
    ast_datarecord_request_t request{};
    uint8_t value[8] = {};
    request.entries[0] = {0, 48010, value};
    request.entry_count = 1;
    request.category = 3;
    request.uap = AST_UAP_STANDARD;
    uint8_t out[16];
    EXPECT_EQ(ast_datarecord_encode(out, sizeof out, &request).valid, 0);
    request.category = 48;
    // A profile without functions has to be detected before either pointer is called.
    request.uap = ast_uap_t{nullptr, nullptr};
    EXPECT_EQ(ast_datarecord_encode(out, sizeof out, &request).valid, 0);
}

TEST_F(RecordEncode, AnItemThatCannotBeWrittenFailsTheRecordAndCountsNothing)
{
    // A null value pointer is refused by every item encoder.
    ast_datarecord_request_t request{};
    request.category = 48;
    request.uap = AST_UAP_STANDARD;
    // The FSPEC is planned from the ids alone, so this entry still claims FRN 1. The failure comes
    // later, when the item encoder meets the null value, and the logged message names that item.
    request.entries[0] = {0, 48010, nullptr};
    request.entries[1] = {0, 62010, nullptr}; // at no CAT048 FRN: skipped
    request.entry_count = 2;
    uint8_t out[16] = {};
    const ast_datarecord_t r = ast_datarecord_encode(out, sizeof out, &request);
    EXPECT_EQ(r.valid, 0);
    // The result of a failed encode points at the destination but counts no items and has no valid
    // FSPEC, so nothing in it can be taken for a partial record.
    EXPECT_EQ(r.item_count, 0u);
    EXPECT_EQ(r.data, out);
    EXPECT_EQ(r.fspec.valid, 0);
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to encode dataitem I048/010.")) << log.dump();
}

TEST_F(RecordEncode, FspecThatDoesNotFitWritesNothingBeyondTheDestination)
{
    // FRN 8 needs a two-octet FSPEC; the destination has one octet.
    ast_datarecord_request_t request{};
    request.category = 48;
    request.uap = AST_UAP_STANDARD;
    uint8_t value[64] = {};
    request.entries[0] = {0, 48220, value};
    request.entry_count = 1;
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // The encoder is told of one octet while the array has four, which lets the test inspect the
    // octets just behind the allowed range.
    const ast_datarecord_t r = ast_datarecord_encode(out, 1, &request);
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(out[1], 0xEE);
    EXPECT_EQ(out[2], 0xEE);
}

// Items whose typed value is simply their octets, usable once an encoder exists.
bool can_encode(uint32_t id)
{
    return (ast_dataitem_get_capabilities(id) & AST_CAPABILITY_ENCODE) != 0;
}

// Typed value of a decoded item, through the registry.
struct TypedValue
{
    // Raw room for whatever typed value an item decoder produces, with alignment for any ordinary
    // member type. Keep it alive until the encode or modify call that uses the decoded value is
    // done.
    alignas(16) uint8_t storage[4096];
};

TEST_F(RecordEncode, WritesItemsInFrnOrderWhateverTheEntryOrder)
{
    // 90 sets FRNs 1 and 4, which are I048/010 with 2 octets and I048/040 with 4, so the record is
    // 7 octets long.
    const Octets source = hex("90 0A0B 11223344");
    const ast_datarecord_t decoded =
        ast_datarecord_decode(source.data(), source.size(), 48, AST_UAP_STANDARD);
    ASSERT_EQ(decoded.valid, 1);
    TypedValue v010, v040;
    const ast_dataitem_value_t a =
        ast_dataitem_decode(v010.storage, sizeof v010.storage, decoded.items[0]);
    const ast_dataitem_value_t b =
        ast_dataitem_decode(v040.storage, sizeof v040.storage, decoded.items[1]);
    ASSERT_TRUE(a.present && b.present);

    ast_datarecord_request_t request{};
    request.category = 48;
    request.uap = AST_UAP_STANDARD;
    // Wire order is fixed by the FRNs. If the encoder followed the entry order, the octets of
    // I048/040 would come first and the comparison with the source would fail.
    request.entries[0] = b; // I048/040 first
    request.entries[1] = a;
    request.entries[2] = {0, 62010, v010.storage}; // at no CAT048 FRN
    request.entry_count = 3;
    uint8_t out[32] = {};
    const ast_datarecord_t r = ast_datarecord_encode(out, sizeof out, &request);
    ASSERT_EQ(r.valid, 1) << log.dump();
    EXPECT_EQ(kit::to_hex(out, r.length), kit::to_hex(source));
    // Only the two items written are counted.
    EXPECT_EQ(r.item_count, 2u);
    EXPECT_EQ(r.items[0].id, 48010u);
    EXPECT_EQ(r.items[1].id, 48040u);
}

// The trailing FF FF lies outside the record, so the copy takes 1 + 2 + 2 = 5 octets.
TEST(RecordCopy, CopiesOctetsAndRefusesShortOrEncodedRecords)
{
    const Octets in = hex("A0 0001 A1 A0 FFFF");
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 48, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);

    uint8_t out[8] = {};
    const ast_datarecord_t c = ast_datarecord_copy(out, sizeof out, &r);
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.length, 5u);
    EXPECT_EQ(c.item_count, 2u);
    // Item pointers are moved to the destination: one FSPEC octet and the two of I048/010 come
    // before the second item.
    EXPECT_EQ(c.items[1].data, out + 3);
    EXPECT_EQ(kit::to_hex(out, 5), "a0 00 01 a1 a0");

    EXPECT_EQ(ast_datarecord_copy(out, 4, &r).valid, 0);

    ast_datarecord_t encoded = r;
    // The record still says valid, but without a decoded FSPEC there is no FSPEC to copy, so the
    // copy is refused.
    encoded.fspec = ast_fspec_t{};
    EXPECT_EQ(ast_datarecord_copy(out, sizeof out, &encoded).valid, 0);
}

TEST(RecordModify, AnEntryForAnAbsentItemGivesAnIdenticalCopy)
{
    const Octets in = hex("C0 0001 123456");
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 48, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    ast_modify_request_t request{};
    uint8_t value[64] = {};
    // C0 carries only I048/010 and I048/140. Modifying replaces items that are present and never
    // adds one, so this entry has no effect.
    request.entries[0] = {0, 48070, value};
    request.entry_count = 1;
    uint8_t out[16] = {};
    const ast_datarecord_t m = ast_datarecord_modify(out, sizeof out, &r, &request);
    ASSERT_EQ(m.valid, 1);
    EXPECT_EQ(m.item_count, 2u);
    EXPECT_EQ(kit::to_hex(out, m.length), kit::to_hex(in));
    // One octet short of the record: refused.
    EXPECT_EQ(ast_datarecord_modify(out, in.size() - 1, &r, &request).valid, 0);
}

TEST(RecordModify, ReplacesTheItemWithTheEntryId)
{
    // C8 sets FRNs 1, 2 and 5, and the record is 1 + 2 + 3 + 2 = 8 octets.
    const Octets in = hex("C8 0001 123456 0123"); // 010, 140, 070
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 48, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    // The typed value of another Mode 3/A code, taken from a decoded item.
    const Octets other = hex("08 0777");
    const ast_datarecord_t o =
        ast_datarecord_decode(other.data(), other.size(), 48, AST_UAP_STANDARD);
    ASSERT_EQ(o.valid, 1);
    TypedValue v;
    ast_modify_request_t request{};
    request.entries[0] = ast_dataitem_decode(v.storage, sizeof v.storage, o.items[0]);
    ASSERT_TRUE(request.entries[0].present);
    request.entry_count = 1;
    uint8_t out[16] = {};
    const ast_datarecord_t m = ast_datarecord_modify(out, sizeof out, &r, &request);
    ASSERT_EQ(m.valid, 1);
    // Only the last two octets differ from the input. The FSPEC and the items without an entry are
    // carried over as they were.
    EXPECT_EQ(kit::to_hex(out, m.length), "c8 00 01 12 34 56 07 77");
}

TEST(RecordHtml, DetailHasAHeaderAndOneRowPerItem)
{
    const Octets in = hex("C0 0001 123456");
    const ast_datarecord_t r = ast_datarecord_decode(in.data(), in.size(), 48, AST_UAP_STANDARD);
    char html[8192];
    ast_datarecord_get_detail_html(html, sizeof html, &r);
    const std::string text(html);
    EXPECT_NE(text.find("<th>Dataitem</th><th>Name</th><th>Size</th><th>Summary</th>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<td>I048/010</td>"), std::string::npos) << text;
    EXPECT_NE(text.find("<td>I048/140</td>"), std::string::npos) << text;
    // The size column for the three octets of I048/140, with two digits.
    EXPECT_NE(text.find("<td>03</td>"), std::string::npos) << text;

    char small[16];
    ast_datarecord_get_detail_html(small, sizeof small, &r);
    // A length below the buffer size proves that the cut-off text was terminated inside its 16
    // characters.
    EXPECT_LT(std::strlen(small), sizeof small);

    char hex_html[4096];
    ast_datarecord_get_hex_html(hex_html, sizeof hex_html, &r);
    EXPECT_NE(std::string(hex_html).find("<td>C0</td><td>00</td><td>01</td>"), std::string::npos)
        << hex_html;
    ast_datarecord_t invalid = r;
    invalid.valid = 0;
    // The buffer still holds the table from the call before, so this also shows that an invalid
    // record overwrites old text instead of leaving it in place.
    ast_datarecord_get_hex_html(hex_html, sizeof hex_html, &invalid);
    EXPECT_STREQ(hex_html, "");
}

// ---- block decoding ----

struct BlockCase
{
    const char* name;
    Octets octets;
    bool valid;
    int category;
    // The LEN field as read, or 0 when the block was refused before LEN was stored.
    uint64_t len;
    // Records kept, which may be more than 0 for a refused block: decoding stops at the first
    // failure and keeps what came before.
    uint64_t records;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlockDecode : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(BlockDecode, RecordsMustEndExactlyAtLen)
{
    const BlockCase& c = GetParam();
    auto b = new_block();
    ast_datablock_decode_into(b.get(), c.octets.data(), c.octets.size(), AST_UAP_STANDARD);
    EXPECT_EQ(b->valid, c.valid ? 1 : 0);
    EXPECT_EQ(b->category, c.category);
    EXPECT_EQ(b->len, c.len);
    EXPECT_EQ(b->record_count, c.records);
    EXPECT_EQ(b->data, c.octets.data());
    // The by-value form answers the same.
    const ast_datablock_t v =
        ast_datablock_decode(c.octets.data(), c.octets.size(), AST_UAP_STANDARD);
    EXPECT_EQ(v.valid, b->valid);
    EXPECT_EQ(v.record_count, b->record_count);
}

// Takes the block by value, so the octets are appended to a copy and LEN in the header stays
// unchanged.
Octets with_tail(Octets block, size_t extra)
{
    block.insert(block.end(), extra, 0xFF);
    return block;
}

// two_records is 3 + 6 + 3 = 12. In last_record_runs_past_len LEN is 13 but the second record
// spans offsets 9 to 14, so it can be split from the input yet the block does not end at LEN.
// bad_record_in_the_middle stops at the 00 and never reaches the sound record behind it.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockDecode,
    ::testing::Values(
        BlockCase{"empty_block", hex("30 0003"), true, 48, 3, 0},
        BlockCase{"len_below_3", hex("30 0002 FF"), false, 48, 2, 0},
        BlockCase{"len_zero", hex("30 0000"), false, 48, 0, 0},
        BlockCase{"two_octets", hex("30 00"), false, 0, 0, 0},
        // The input is shorter than LEN: category kept, LEN not stored.
        BlockCase{"input_shorter_than_len", hex("30 0010 C0 0001 123456"), false, 48, 0, 0},
        BlockCase{"two_records", kit::block(48, {"C0 0001 123456", "80 0002"}), true, 48, 12, 2},
        BlockCase{"octets_after_len_ignored", with_tail(kit::block(48, {"C0 0001 123456"}), 10),
                  true, 48, 9, 1},
        // The last record's I048/140 reaches 2 octets past LEN; the input goes on.
        // That record itself is sound, so it is kept.
        BlockCase{"last_record_runs_past_len", hex("30 000D C0 0001 123456 C0 0002 1234 56"), false,
                  48, 13, 2},
        // One octet after the last record inside LEN: no FSPEC can end there.
        BlockCase{"octet_left_before_len", hex("30 000A C0 0001 123456 80"), false, 48, 10, 1},
        BlockCase{"bad_record_in_the_middle", kit::block(48, {"C0 0001 123456", "00", "80 0002"}),
                  false, 48, 13, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockDecode, NullInput)
{
    auto b = new_block();
    ast_datablock_decode_into(b.get(), nullptr, 100, AST_UAP_STANDARD);
    EXPECT_EQ(b->valid, 0);
    EXPECT_EQ(b->record_count, 0u);
}

// The block stores pointers into the input and owns no octets. Copying the block is therefore
// enough to keep the split, but the input must outlive every copy.
TEST(BlockDecode, ItemsPointIntoTheInputAndSurviveCopiesOfTheBlock)
{
    const Octets in = kit::block(48, {"C0 0001 123456", "80 0002"});
    auto b = new_block();
    ast_datablock_decode_into(b.get(), in.data(), in.size(), AST_UAP_STANDARD);
    ASSERT_EQ(b->valid, 1);
    EXPECT_EQ(b->body, in.data() + 3);
    EXPECT_EQ(b->body_length, in.size() - 3);
    auto copy = std::make_unique<ast_datablock_t>(*b);
    // Three header octets and six of the first record come before the second.
    EXPECT_EQ(copy->records[1].data, in.data() + 9);
    EXPECT_EQ(kit::to_hex(copy->records[0].items[1].data, copy->records[0].items[1].length),
              "12 34 56");
}

TEST(BlockDecode, AReusedBlockForgetsTheEarlierRecords)
{
    const Octets many = kit::repeated_block(48, "80 0001", 10);
    const Octets few = kit::block(48, {"80 0009"});
    auto b = new_block();
    ast_datablock_decode_into(b.get(), many.data(), many.size(), AST_UAP_STANDARD);
    ASSERT_EQ(b->record_count, 10u);
    ast_datablock_decode_into(b.get(), few.data(), few.size(), AST_UAP_STANDARD);
    EXPECT_EQ(b->valid, 1);
    EXPECT_EQ(b->record_count, 1u);
    // Three header octets plus one FSPEC octet. The pointer must lead into the new input, not into
    // the one decoded before.
    EXPECT_EQ(b->records[0].items[0].data, few.data() + 4);
}

class BlockLimits : public kit::LogTest
{
};

// Each record is 3 octets, so the block is 3 + 65 * 3 = 198 octets, which is the 0xC6 in its
// header. The 64 records before the limit stay in the refused block.
TEST_F(BlockLimits, SixtyFiveRecordsAreRefusedAfterSixtyFour)
{
    const Octets in = kit::repeated_block(48, "80 0001", 65);
    auto b = new_block();
    ast_datablock_decode_into(b.get(), in.data(), in.size(), AST_UAP_STANDARD);
    EXPECT_EQ(b->valid, 0);
    EXPECT_EQ(b->record_count, 64u);
    EXPECT_EQ(log.count(AST_LOG_PANIC, "Number of datarecords 65 exceeds the limit 64."), 1u)
        << log.dump();
    // The hex dump of the whole input follows at level 0.
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Binary data size: 198")) << log.dump();
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "0x30, 0x00, 0xC6, 0x80, 0x00, 0x01")) << log.dump();

    // Without this the panic line of the first half would still be found by the check that none is
    // logged at exactly 64.
    log.clear();
    const Octets ok = kit::repeated_block(48, "80 0001", 64);
    ast_datablock_decode_into(b.get(), ok.data(), ok.size(), AST_UAP_STANDARD);
    EXPECT_EQ(b->valid, 1);
    EXPECT_EQ(b->record_count, 64u);
    EXPECT_FALSE(log.has(AST_LOG_PANIC, "Number of datarecords"));
}

// ---- block encoding and modifying ----

TEST(BlockEncode, RefusesEmptyOversizedAndMixedRequests)
{
    auto request = std::make_unique<ast_datablock_request_t>();
    request->category = 48;
    request->uap = AST_UAP_STANDARD;
    uint8_t out[64];
    std::memset(out, 0xEE, sizeof out);

    request->record_count = 0;
    ast_datablock_t b = ast_datablock_encode(out, sizeof out, request.get());
    EXPECT_EQ(b.valid, 0);
    // A refused request still reports the three header octets in len, although none of them was
    // written. Check valid before using len.
    EXPECT_EQ(b.len, 3u);
    EXPECT_EQ(out[0], 0xEE);

    // One above the limit of 64. The count alone must refuse it, before any record is looked at.
    request->record_count = 65;
    EXPECT_EQ(ast_datablock_encode(out, sizeof out, request.get()).valid, 0);
    EXPECT_EQ(out[0], 0xEE);

    // A record of another category stops the block before anything is encoded.
    request->record_count = 1;
    request->records[0].category = 34;
    request->records[0].uap = AST_UAP_STANDARD;
    b = ast_datablock_encode(out, sizeof out, request.get());
    EXPECT_EQ(b.valid, 0);
    EXPECT_EQ(b.record_count, 0u);
    EXPECT_EQ(b.len, 3u);
    EXPECT_EQ(out[0], 0xEE);

    // No room for the header.
    request->records[0].category = 48;
    EXPECT_EQ(ast_datablock_encode(out, 2, request.get()).valid, 0);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(BlockEncode, SecondRecordOfAnotherCategoryLeavesNoHeader)
{
    const Octets src = hex("80 0A0B");
    const ast_datarecord_t d = ast_datarecord_decode(src.data(), src.size(), 48, AST_UAP_STANDARD);
    TypedValue v;
    const ast_dataitem_value_t value = ast_dataitem_decode(v.storage, sizeof v.storage, d.items[0]);
    ASSERT_TRUE(value.present);

    auto request = std::make_unique<ast_datablock_request_t>();
    request->category = 48;
    request->uap = AST_UAP_STANDARD;
    // Both records use the same decoded value, and only their category differs at first.
    for (int i = 0; i < 2; ++i) {
        request->records[i].category = i == 0 ? 48 : 34;
        request->records[i].uap = AST_UAP_STANDARD;
        request->records[i].entries[0] = value;
        request->records[i].entry_count = 1;
    }
    request->record_count = 2;
    uint8_t out[64];
    std::memset(out, 0xEE, sizeof out);
    ast_datablock_t b = ast_datablock_encode(out, sizeof out, request.get());
    EXPECT_EQ(b.valid, 0);
    // The records are encoded from offset 3 on and the header is written last, once all have
    // succeeded. After the failure len covers the header room plus one 3-octet record, and the
    // untouched first octet keeps the output from looking like a block.
    EXPECT_EQ(b.len, 3u + 3u);
    EXPECT_EQ(b.record_count, 1u);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(kit::to_hex(out + 3, 3), "80 0a 0b");

    // Both CAT048: a whole block that decodes back to the same items.
    request->records[1].category = 48;
    b = ast_datablock_encode(out, sizeof out, request.get());
    ASSERT_EQ(b.valid, 1);
    // With both records accepted LEN is 3 + 3 + 3 = 9 and the header appears in front.
    EXPECT_EQ(kit::to_hex(out, b.len), "30 00 09 80 0a 0b 80 0a 0b");
}

TEST(BlockModify, NothingToReplaceGivesTheSameOctets)
{
    const Octets in = kit::block(48, {"C0 0001 123456", "A0 0002 A1 A0", "80 0003"});
    auto b = new_block();
    ast_datablock_decode_into(b.get(), in.data(), in.size(), AST_UAP_STANDARD);
    ASSERT_EQ(b->valid, 1);
    // Zeroed, so it has no entries and every item is copied from the source.
    ast_modify_request_t none{};
    std::vector<uint8_t> out(in.size(), 0);
    const ast_datablock_t m = ast_datablock_modify(out.data(), out.size(), b.get(), &none);
    ASSERT_EQ(m.valid, 1);
    EXPECT_EQ(m.record_count, 3u);
    EXPECT_EQ(kit::to_hex(out), kit::to_hex(in));

    // Too small, or a source that is not valid: no header.
    std::fill(out.begin(), out.end(), 0xEE);
    // One octet too few for the last record. Earlier octets may have been written by then, so only
    // the header position is checked.
    EXPECT_EQ(ast_datablock_modify(out.data(), out.size() - 1, b.get(), &none).valid, 0);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(ast_datablock_modify(out.data(), 2, b.get(), &none).valid, 0);
    // The octets and records are unchanged; the cleared flag alone must stop the modification.
    b->valid = 0;
    EXPECT_EQ(ast_datablock_modify(out.data(), out.size(), b.get(), &none).valid, 0);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(BlockModify, ReplacesTheItemInEveryRecordThatCarriesIt)
{
    // 88 sets FRNs 1 and 5. The records take 5, 3 and 5 octets, so LEN is 3 + 13 = 16, or 0x10.
    // The middle one has no I048/070 and must pass through unchanged.
    const Octets in = kit::block(48, {"88 0001 0123", "80 0002", "88 0003 0456"});
    auto b = new_block();
    ast_datablock_decode_into(b.get(), in.data(), in.size(), AST_UAP_STANDARD);
    ASSERT_EQ(b->valid, 1);
    const Octets other = hex("08 0777");
    const ast_datarecord_t o =
        ast_datarecord_decode(other.data(), other.size(), 48, AST_UAP_STANDARD);
    TypedValue v;
    ast_modify_request_t request{};
    request.entries[0] = ast_dataitem_decode(v.storage, sizeof v.storage, o.items[0]);
    request.entry_count = 1;
    std::vector<uint8_t> out(in.size(), 0);
    const ast_datablock_t m = ast_datablock_modify(out.data(), out.size(), b.get(), &request);
    ASSERT_EQ(m.valid, 1);
    EXPECT_EQ(kit::to_hex(out), "30 00 10 88 00 01 07 77 80 00 02 88 00 03 07 77");
}

TEST(BlockModify, RealBlocksCopyThroughModifyOctetForOctet)
{
    const std::string path = kit::data_file("asterix/mixed_001_002_008_019_020_034_048.ast");
    if (path.empty())
        GTEST_SKIP() << "shared recordings not found under " << ORVEX_DATA_DIR;
    const std::vector<Octets> blocks = kit::split_blocks(kit::read_file(path));
    ASSERT_FALSE(blocks.empty());
    auto b = new_block();
    // A second block, so the re-decoded output can be compared with b without overwriting it.
    auto again = new_block();
    const ast_modify_request_t none{};
    size_t records = 0;
    for (const Octets& in : blocks) {
        ast_datablock_smart_decode_into(b.get(), in.data(), in.size());
        ASSERT_EQ(b->valid, 1) << kit::to_hex(in);
        std::vector<uint8_t> out(in.size(), 0);
        const ast_datablock_t m = ast_datablock_modify(out.data(), out.size(), b.get(), &none);
        ASSERT_EQ(m.valid, 1) << kit::to_hex(in);
        ASSERT_EQ(out, in);
        // Each record copies on its own as well, and the copy splits the same way.
        for (uint64_t r = 0; r < b->record_count; ++r, ++records) {
            const ast_datarecord_t& source = b->records[r];
            std::vector<uint8_t> one(source.length);
            const ast_datarecord_t c = ast_datarecord_copy(one.data(), one.size(), &source);
            ASSERT_EQ(c.valid, 1);
            // Uses the profile stored in the record, not the one of the block, since records of a
            // mixed CAT001 block can have different profiles.
            const ast_datarecord_t d =
                ast_datarecord_decode(one.data(), one.size(), source.category, source.uap);
            ASSERT_EQ(d.valid, 1);
            ASSERT_EQ(d.item_count, source.item_count);
            for (uint64_t i = 0; i < d.item_count; ++i) {
                EXPECT_EQ(d.items[i].id, source.items[i].id);
                EXPECT_EQ(d.items[i].length, source.items[i].length);
            }
        }
        ast_datablock_smart_decode_into(again.get(), out.data(), out.size());
        EXPECT_EQ(again->record_count, b->record_count);
    }
    // Guards against a run that passes because it found hardly any records to compare.
    EXPECT_GT(records, 2000u);
}

// ---- every profile ----

struct NamedProfile
{
    const char* name;
    ast_uap_t uap;
};

void PrintTo(const NamedProfile& c, std::ostream* os)
{
    *os << c.name;
}

// Shared by the per-profile tests, where the name becomes the test suffix, and by the round-trip
// test. A new profile added here is covered by both.
const NamedProfile kProfiles[] = {
    {"STANDARD", AST_UAP_STANDARD},           {"ASR10SS", AST_UAP_ASR10SS},
    {"ASR10SS_MK2", AST_UAP_ASR10SS_MK2},     {"CAT001_PLOT", AST_UAP_CAT001_PLOT},
    {"CAT021_VER023", AST_UAP_CAT021_VER023}, {"CAT021_VER026", AST_UAP_CAT021_VER026},
    {"CAT021_VER21", AST_UAP_CAT021_VER21},   {"CAT021_VER27", AST_UAP_CAT021_VER27},
    {"MANAGAIR", AST_UAP_MANAGAIR},           {"THALES", AST_UAP_THALES},
};

class EveryProfile : public ::testing::TestWithParam<NamedProfile>
{
};

// Every item a profile can put at an FRN has a size rule, and a record holding it
// splits under that profile into exactly the two items it was made of.
TEST_P(EveryProfile, EveryItemAtEveryFrnSplits)
{
    const ast_uap_t uap = GetParam().uap;
    auto b = new_block();
    // Counts the made blocks so that the final check fails if the generator yields too few for the
    // loops to mean anything.
    size_t made = 0;
    for (int category : {1, 2, 4, 8, 10, 15, 16, 19, 20, 21, 23, 34, 48, 62, 63, 65, 240}) {
        std::vector<uint32_t> unfilled;
        const std::vector<Octets> blocks = kit::items_of_every_frn(category, uap, &unfilled);
        // The streamed message is evaluated only when the check fails, so unfilled.front() is
        // never called on an empty list.
        EXPECT_TRUE(unfilled.empty())
            << "CAT" << category << ": no size rule sizes item " << unfilled.front();
        for (const Octets& in : blocks) {
            ++made;
            ast_datablock_decode_into(b.get(), in.data(), in.size(), uap);
            ASSERT_EQ(b->valid, 1) << kit::to_hex(in);
            ASSERT_EQ(b->record_count, 1u);
            EXPECT_EQ(b->records[0].item_count, 2u) << kit::to_hex(in);
            // The made records carry item 010 of their category first, followed by the item under
            // test.
            EXPECT_EQ(b->records[0].items[0].id, static_cast<uint32_t>(category * 1000 + 10));
        }
    }
    EXPECT_GT(made, 500u);
}

INSTANTIATE_TEST_SUITE_P(AllProfiles, EveryProfile, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Every item that has an encoder, taken from a made record of its profile: its
// decoded value re-encoded into a record next to I<cat>/010 decodes back to the same
// items.
TEST(RecordRoundTrip, DecodedValuesEncodeBackToTheSameItems)
{
    // Items whose encoder refuses a value its own decoder gave. The WGS-84 positions
    // read a pattern such as 80 02 02 02 as a latitude near -180 degrees, which their
    // encoders rightly refuse, as does the flight level of I021/145 for 80 02 (far below
    // its -15 FL); any other item here would be a new refusal to explain.
    const std::set<std::string> known_refusals = {"I010/041", "I016/400", "I021/130", "I021/131",
                                                  "I021/145"};
    auto b = new_block();
    size_t round_trips = 0;
    std::set<std::string> refused;
    for (const NamedProfile& profile : kProfiles) {
        for (int category : {1, 2, 4, 8, 10, 15, 16, 19, 20, 21, 23, 34, 48, 62, 63, 65, 240}) {
            for (const Octets& in : kit::items_of_every_frn(category, profile.uap)) {
                ast_datablock_decode_into(b.get(), in.data(), in.size(), profile.uap);
                ASSERT_EQ(b->valid, 1);
                const ast_datarecord_t& r = b->records[0];
                // Both items need an encoder, because the record can only be rebuilt as a whole.
                if (!can_encode(r.items[0].id) || !can_encode(r.items[1].id))
                    continue;
                TypedValue first, second;
                const ast_dataitem_value_t v0 =
                    ast_dataitem_decode(first.storage, sizeof first.storage, r.items[0]);
                const ast_dataitem_value_t v1 =
                    ast_dataitem_decode(second.storage, sizeof second.storage, r.items[1]);
                if (!v0.present || !v1.present)
                    continue;

                uint8_t out[4096];
                bool items_encode = true;
                // Tries each item alone first, with out as scratch space that the record encode
                // overwrites later. This identifies the item that refuses its own decoded value,
                // which a failed record would not.
                for (const ast_dataitem_value_t& v : {v0, v1}) {
                    if (!ast_dataitem_encode(out, sizeof out, v).valid) {
                        char text[16];
                        ast_dataitem_type_to_str(text, sizeof text, static_cast<uint32_t>(v.id));
                        refused.insert(text);
                        items_encode = false;
                    }
                }
                ast_datarecord_request_t request{};
                request.category = category;
                request.uap = profile.uap;
                // Entered in reverse, so the check of the item order below also covers sorting by
                // FRN.
                request.entries[0] = v1;
                request.entries[1] = v0;
                request.entry_count = 2;
                const ast_datarecord_t e = ast_datarecord_encode(out, sizeof out, &request);
                // The record must succeed exactly when both items do on their own. A refusal that
                // is on the known list is accepted, but it must still make the record invalid.
                ASSERT_EQ(e.valid, items_encode ? 1 : 0) << profile.name << " " << kit::to_hex(in);
                if (!items_encode)
                    continue;
                ASSERT_EQ(e.item_count, 2u);
                const ast_datarecord_t d =
                    ast_datarecord_decode(out, e.length, category, profile.uap);
                ASSERT_EQ(d.valid, 1) << profile.name << " " << kit::to_hex(out, e.length);
                EXPECT_EQ(d.length, e.length);
                ASSERT_EQ(d.item_count, 2u);
                EXPECT_EQ(d.items[0].id, r.items[0].id);
                EXPECT_EQ(d.items[1].id, r.items[1].id);
                ++round_trips;
            }
        }
    }
    std::string unexpected;
    // Collects all unlisted refusals first, so one failure message names every item concerned.
    for (const std::string& id : refused)
        if (known_refusals.count(id) == 0)
            unexpected += id + " ";
    EXPECT_TRUE(unexpected.empty()) << "encoders refuse their own decoded values: " << unexpected;
    if (round_trips == 0)
        GTEST_SKIP() << "no item has an encoder in this build";
}

// ---- smart decoding ----

// CAT001 track (TYP 1: 010, 020, 161, 040) and plot (TYP 0: 010, 020, 040, 070).
const char* kTrack = "F0 0102 A0 0005 11223344";
// The descriptor octet is 20 here and A0 in the track, so its top bit tells them apart. Both
// records are 10 octets, and the track layout would also split this plot into 10, so a wrong
// profile would not show up as a length error.
const char* kPlot = "F0 0102 20 11223344 0123";

TEST(SmartDecode, MixedCat001TakesEachRecordsProfileFromItsTypBit)
{
    const Octets in = kit::block(1, {kTrack, kPlot, kTrack});
    auto b = new_block();
    ast_datablock_smart_decode_into(b.get(), in.data(), in.size());
    ASSERT_EQ(b->valid, 1);
    ASSERT_EQ(b->record_count, 3u);
    // The block reports STANDARD even though one of its records was read as a plot. Code that
    // needs the right profile must take it from the record.
    EXPECT_TRUE(same_uap(b->uap, AST_UAP_STANDARD));
    EXPECT_TRUE(same_uap(b->records[0].uap, AST_UAP_STANDARD));
    EXPECT_TRUE(same_uap(b->records[1].uap, AST_UAP_CAT001_PLOT));
    EXPECT_TRUE(same_uap(b->records[2].uap, AST_UAP_STANDARD));
    EXPECT_EQ(b->records[1].items[3].id, 1070u);
}

TEST(SmartDecode, Cat001WithoutTheDescriptorFallsBackToTheTrialOrder)
{
    // FRN 1 and 3 only: no I001/020, so the mixed decode refuses; STANDARD reads
    // FRN 3 as I001/161.
    const Octets in = kit::block(1, {"A0 0102 0005"});
    // Calls the mixed decoder directly to show that it refuses, so the success below must come
    // from the trial of the profiles.
    EXPECT_EQ(ast_datablock_001_mixuap_decode(in.data(), in.size()).valid, 0);
    auto b = new_block();
    ast_datablock_smart_decode_into(b.get(), in.data(), in.size());
    EXPECT_EQ(b->valid, 1);
    EXPECT_EQ(b->records[0].items[1].id, 1161u);
}

TEST(SmartDecode, MixedDecodeNeedsTheTypOctet)
{
    // FSPEC sets FRN 2 but the data end before I001/020.
    const Octets in = hex("01 0006 C0 0102");
    const ast_datablock_t b = ast_datablock_001_mixuap_decode(in.data(), in.size());
    EXPECT_EQ(b.valid, 0);
    EXPECT_EQ(b.record_count, 0u);
    const Octets not_cat001 = kit::block(48, {"80 0001"});
    EXPECT_EQ(ast_datablock_001_mixuap_decode(not_cat001.data(), not_cat001.size()).valid, 0);
}

TEST(SmartDecode, TwoOctetsGiveAnEmptyBlock)
{
    const Octets in = hex("30 00");
    const ast_datablock_t b = ast_datablock_smart_decode(in.data(), in.size());
    EXPECT_EQ(b.valid, 0);
    EXPECT_EQ(b.category, 0);
    // Unlike ast_datablock_decode_into, which keeps the input pointer for such short input, smart
    // decoding returns a block with no data and no profile.
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.uap.get_dataitem, nullptr);
}

TEST(SmartDecode, RemembersTheLastProfilePerThread)
{
    // CAT021 edition 2.1: FRN 1 I021/010, FRN 2 I021/040 (FX-extended, two octets
    // here), FRN 3 I021/161 (2 octets). Edition 0.23/0.26 read FRN 3 as I021/030
    // (3 octets), so only the 2.x tables end the record at LEN.
    const Octets cat021 = kit::block(21, {"E0 0102 8180 0123"});
    const Octets cat048 = kit::block(48, {"80 0001"});
    // A new thread is needed because the remembered profile of the test thread depends on which
    // tests ran there before.
    on_fresh_thread([&] {
        auto b = new_block();
        // The record takes 1 + 2 + 2 + 2 = 7 octets with a 2-octet item at FRN 3. Reading 3 octets
        // there would go one past LEN, and that makes the trial move on.
        ast_datablock_smart_decode_into(b.get(), cat021.data(), cat021.size());
        ASSERT_EQ(b->valid, 1);
        EXPECT_TRUE(same_uap(b->uap, AST_UAP_CAT021_VER21));
        // A CAT048 block now decodes at once with the edition 2.1 profile, whose
        // CAT048 table is the standard one.
        ast_datablock_smart_decode_into(b.get(), cat048.data(), cat048.size());
        EXPECT_EQ(b->valid, 1);
        // The check is on the profile, since the decoded items would look the same under STANDARD.
        EXPECT_TRUE(same_uap(b->uap, AST_UAP_CAT021_VER21));
    });
    on_fresh_thread([&] {
        // Another thread starts from STANDARD again.
        auto b = new_block();
        ast_datablock_smart_decode_into(b.get(), cat048.data(), cat048.size());
        EXPECT_EQ(b->valid, 1);
        EXPECT_TRUE(same_uap(b->uap, AST_UAP_STANDARD));
    });
}

TEST(SmartDecode, ABlockNoProfileReadsLeavesTheThreadOnManagair)
{
    const Octets bad = kit::block(48, {"40 0001"}); // I048/140 cut short
    const Octets good = kit::block(48, {"80 0001"});
    on_fresh_thread([&] {
        kit::LogCapture log;
        auto b = new_block();
        ast_datablock_smart_decode_into(b.get(), bad.data(), bad.size());
        EXPECT_EQ(b->valid, 0);
        // The trials end with this profile, and the thread remembers it although it failed too.
        EXPECT_TRUE(same_uap(b->uap, AST_UAP_MANAGAIR));
        ast_datablock_smart_decode_into(b.get(), good.data(), good.size());
        EXPECT_EQ(b->valid, 1);
        // The good block decodes at the first attempt with the remembered profile, so the search
        // does not start over from STANDARD.
        EXPECT_TRUE(same_uap(b->uap, AST_UAP_MANAGAIR));
    });
}

// Editions 0.23 and 0.26 end at FRN 28: a valid edition 2.1 record with I021/400
// (FRN 41) makes them complain while smart decoding tries them first. Those
// complaints are notes about the search, not about the data.
TEST(SmartDecode, TrialsOfOtherProfilesAreDebugNotes)
{
    // The sixth FSPEC octet covers FRNs 36 to 42, so its 04 is FRN 41. The two octets 01 02 are
    // I021/010 at FRN 1, and 05 is the single octet of I021/400.
    const Octets cat021 = kit::block(21, {"81 01 01 01 01 04 0102 05"});
    on_fresh_thread([&] {
        kit::LogCapture log;
        auto b = new_block();
        ast_datablock_smart_decode_into(b.get(), cat021.data(), cat021.size());
        ASSERT_EQ(b->valid, 1);
        EXPECT_TRUE(same_uap(b->uap, AST_UAP_CAT021_VER21));
        EXPECT_TRUE(log.has(AST_LOG_DEBUG, "UAP ADS-B v0.26: Undefined FRN 41"));
        // Covers every captured line, so a louder message from any of the profiles tried would
        // fail the test, not just one from edition 0.26.
        for (const auto& line : log.all())
            EXPECT_EQ(line.level, AST_LOG_DEBUG) << line.text;
        // The same block under the fixed profile is plainly outside its table.
        log.clear();
        ast_datablock_decode_into(b.get(), cat021.data(), cat021.size(), AST_UAP_CAT021_VER026);
        EXPECT_EQ(b->valid, 0);
        // The same text now comes at the critical level, because the caller chose the profile and
        // no other one will be tried.
        EXPECT_TRUE(log.has(AST_LOG_CRITICAL, "UAP ADS-B v0.26: Undefined FRN 41"));
    });
}

} // namespace
