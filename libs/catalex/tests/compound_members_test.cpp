// Compound members of the flat structures (CAT004, CAT062) that the `_into` forms fill
// over an earlier record's split: whatever the earlier record's compound announced, and
// whatever the caller changed in the member since (its subfield count aside), each
// result reads octet for octet as the by-value form's fresh one.
#include "catalex.h"
#include "kit/hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

using Items = std::initializer_list<std::pair<uint32_t, const char*>>;

// A decoded record made by hand from (item id, octets); the octets live with it, so it
// is made in place and never copied.
struct Record
{
    std::vector<Octets> octets;
    ast_datarecord_t record{};

    Record(int category, Items items)
    {
        octets.reserve(items.size());
        record.category = category;
        record.valid = 1;
        for (const auto& [id, text] : items) {
            octets.push_back(hex(text));
            record.items[record.item_count++] =
                ast_dataitem_t{octets.back().data(), octets.back().size(), id, 1};
        }
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
};

// The records of a test, each made in place.
struct Records
{
    std::vector<std::unique_ptr<Record>> list;
    Records(std::initializer_list<std::pair<int, Items>> records)
    {
        for (const auto& [category, items] : records)
            list.push_back(std::make_unique<Record>(category, items));
    }
};

long first_difference(const void* a, const void* b, size_t size)
{
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < size; ++i)
        if (x[i] != y[i])
            return static_cast<long>(i);
    return -1;
}

// Each record into one kept structure, against a fresh by-value result of the same
// record; after each, the caller changes values of members the record wrote.
template <typename Flat, typename Fresh, typename Into, typename Change>
void expect_fresh_results(const Records& records, Fresh fresh, Into into, Change caller_changes)
{
    auto kept = std::make_unique<Flat>();
    auto expected = std::make_unique<Flat>();
    for (size_t i = 0; i < records.list.size(); ++i) {
        const ast_datarecord_t& record = records.list[i]->record;
        std::memset(static_cast<void*>(expected.get()), 0, sizeof(Flat));
        fresh(record, expected.get());
        ASSERT_EQ(into(&record, kept.get()), kept.get());
        EXPECT_EQ(first_difference(expected.get(), kept.get(), sizeof(Flat)), -1) << "record " << i;
        caller_changes(*kept);
    }
}

// Twenty-one one-octet ages, subfields 1 to 21.
constexpr const char* kManyAges =
    "FF FF FE 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15";

TEST(CompoundMembers, Cat062IntoReadsAsFreshWhateverTheEarlierSplit)
{
    const Records records = {
        // Many ages, an address and a callsign, a flight plan callsign.
        {62,
         {{62010, "0004"},
          {62295, kManyAges},
          {62380, "C0 663CA6 1234567890AB"},
          {62390, "40 41424344454647"}}},
        // Fewer: one age (of seven listed), the address alone.
        {62, {{62295, "40 07"}, {62380, "80 663CA6"}}},
        // None.
        {62, {{62010, "0004"}}},
        // Ages announced past the item's end, then a split made twice in one record.
        {62, {{62295, "80"}, {62380, "80 663CA6"}, {62380, "40 1234567890AB"}}},
        {62, {{62295, kManyAges}, {62290, "C0 01 02"}}},
        {62, {{62295, "02 80 09"}, {62290, "40 02"}}},
    };
    expect_fresh_results<ast_cat062_t>(
        records,
        [](const ast_datarecord_t& r, ast_cat062_t* out) {
            ast_datarecord_062_disassemble(out, &r);
        },
        ast_datarecord_062_disassemble_into,
        [](ast_cat062_t& kept) {
            if (kept.i062_295.present) {
                kept.i062_295.present = 0;
                kept.i062_295.age[2] = 99.0;
                kept.i062_295.ages[20].present = 1;
            }
            if (kept.i062_380.present)
                kept.i062_380.adr.address = 1;
        });
}

TEST(CompoundMembers, Cat004IntoReadsAsFreshWhateverTheEarlierSplit)
{
    const Records records = {
        // Nature, classification, probability and duration; an area; the second aircraft.
        {4,
         {{4010, "0001"},
          {4120, "F0 02 35 07 000100"},
          {4100, "80 49 76 70 E4 C8 20"},
          {4171, "40 0F FF"}}},
        // Classification and duration only, the second aircraft again.
        {4, {{4120, "50 35 000100"}, {4171, "40 0F FF"}}},
        // A primary that announces nothing splits to no value.
        {4, {{4120, "00"}}},
        {4, {{4010, "0001"}}},
        {4, {{4120, "F0 02 35 07 000100"}, {4170, "C0 11223344556677 0123"}}},
    };
    expect_fresh_results<ast_cat004_t>(
        records,
        [](const ast_datarecord_t& r, ast_cat004_t* out) {
            ::new (out) ast_cat004_t(ast_datarecord_004_disassemble(r));
        },
        ast_datarecord_004_disassemble_into,
        [](ast_cat004_t& kept) {
            if (kept.i004_120.present) {
                kept.i004_120.present = 0;
                kept.i004_120.tab = 9;
            }
            if (kept.i004_100.present)
                kept.i004_100.area_name[0] = 'X';
        });
}

} // namespace
