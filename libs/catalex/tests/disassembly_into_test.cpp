// The `_into` forms of the disassembly clear only the members the structure's previous
// record wrote. Over every record of every shared recording, one structure per category
// kept across all the files must read octet for octet as the by-value form's fresh
// result of the same record; so must records of other categories and invalid records,
// which leave it zero.
#include "catalex.h"
#include "kit/hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

using kit::Octets;

namespace {

// Both forms of one disassembly over raw memory of the structure's size.
struct Forms
{
    int category;
    const char* name;
    size_t size;
    void (*by_value)(void* out, const ast_datarecord_t& record);
    void (*into)(const ast_datarecord_t* record, void* out);
};

template <typename Flat, Flat (*Disassemble)(ast_datarecord_t),
          Flat* (*Into)(const ast_datarecord_t*, Flat*)>
constexpr Forms forms(int category, const char* name)
{
    return {
        category, name, sizeof(Flat),
        // Made in place, not copied through a temporary whose padding is left over.
        [](void* out, const ast_datarecord_t& record) { ::new (out) Flat(Disassemble(record)); },
        [](const ast_datarecord_t* record, void* out) { Into(record, static_cast<Flat*>(out)); }};
}

const Forms kForms[] = {
    forms<ast_cat001_t, ast_datarecord_001_disassemble, ast_datarecord_001_disassemble_into>(1,
                                                                                             "001"),
    forms<ast_cat002_t, ast_datarecord_002_disassemble, ast_datarecord_002_disassemble_into>(2,
                                                                                             "002"),
    forms<ast_cat004_t, ast_datarecord_004_disassemble, ast_datarecord_004_disassemble_into>(4,
                                                                                             "004"),
    forms<ast_cat008_t, ast_datarecord_008_disassemble, ast_datarecord_008_disassemble_into>(8,
                                                                                             "008"),
    forms<ast_cat010_t, ast_datarecord_010_disassemble, ast_datarecord_010_disassemble_into>(10,
                                                                                             "010"),
    forms<ast_cat015_t, ast_datarecord_015_disassemble, ast_datarecord_015_disassemble_into>(15,
                                                                                             "015"),
    forms<ast_cat020_t, ast_datarecord_020_disassemble, ast_datarecord_020_disassemble_into>(20,
                                                                                             "020"),
    forms<ast_cat021_t, ast_datarecord_021_disassemble, ast_datarecord_021_disassemble_into>(21,
                                                                                             "021"),
    forms<ast_cat021_v27_t, ast_datarecord_021_v27_disassemble,
          ast_datarecord_021_v27_disassemble_into>(21, "021 v2.7"),
    forms<ast_cat021_v21_t, ast_datarecord_021_v21_disassemble,
          ast_datarecord_021_v21_disassemble_into>(21, "021 v2.1"),
    forms<ast_cat021_v026_t, ast_datarecord_021_v026_disassemble,
          ast_datarecord_021_v026_disassemble_into>(21, "021 v0.26"),
    forms<ast_cat021_v023_t, ast_datarecord_021_v023_disassemble,
          ast_datarecord_021_v023_disassemble_into>(21, "021 v0.23"),
    forms<ast_cat034_t, ast_datarecord_034_disassemble, ast_datarecord_034_disassemble_into>(34,
                                                                                             "034"),
    forms<ast_cat048_t, ast_datarecord_048_disassemble, ast_datarecord_048_disassemble_into>(48,
                                                                                             "048"),
    {62, "062", sizeof(ast_cat062_t),
     [](void* out, const ast_datarecord_t& record) {
         ast_datarecord_062_disassemble(static_cast<ast_cat062_t*>(out), &record);
     },
     [](const ast_datarecord_t* record, void* out) {
         ast_datarecord_062_disassemble_into(record, static_cast<ast_cat062_t*>(out));
     }},
    forms<ast_cat063_t, ast_datarecord_063_disassemble, ast_datarecord_063_disassemble_into>(63,
                                                                                             "063"),
    forms<ast_cat065_t, ast_datarecord_065_disassemble, ast_datarecord_065_disassemble_into>(65,
                                                                                             "065"),
    forms<ast_cat240_t, ast_datarecord_240_disassemble, ast_datarecord_240_disassemble_into>(240,
                                                                                             "240"),
};

// Structure memory aligned for any of them (none needs more than 8), all zero.
using Room = std::unique_ptr<uint64_t[]>;
Room room_for(size_t size)
{
    return std::make_unique<uint64_t[]>(size / sizeof(uint64_t) + 1);
}

// The first octet where the two differ, or -1.
long first_difference(const void* a, const void* b, size_t size)
{
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < size; ++i)
        if (x[i] != y[i])
            return static_cast<long>(i);
    return -1;
}

// Every block of every recording under the shared data's asterix folder.
std::vector<std::pair<std::string, std::vector<Octets>>> recordings()
{
    std::vector<std::pair<std::string, std::vector<Octets>>> out;
    const std::string root = kit::data_file("asterix");
    if (root.empty())
        return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        const Octets file = kit::read_file(path);
        out.emplace_back(path, entry.path().extension() == ".pcap" ? kit::blocks_of_pcap(file)
                                                                   : kit::split_blocks(file));
    }
    return out;
}

TEST(DisassemblyInto, ReadsAsTheFreshByValueResultOnEveryRealRecord)
{
    const auto files = recordings();
    if (files.empty())
        GTEST_SKIP() << "the shared recordings (ORVEX_DATA_DIR/asterix) are not available";
    auto block = std::make_unique<ast_datablock_t>();
    size_t compared = 0;
    // One structure per form for all the files, as a tracker keeps one.
    std::vector<Room> kept;
    for (const Forms& f : kForms)
        kept.push_back(room_for(f.size));
    size_t record_number = 0;
    for (const auto& [path, blocks] : files) {
        for (const Octets& b : blocks) {
            ast_datablock_smart_decode_into(block.get(), b.data(), b.size());
            for (uint64_t r = 0; r < block->record_count; ++r, ++record_number) {
                ast_datarecord_t record = block->records[r];
                // Now and then a record of another category, or one that is not valid.
                const bool other = record_number % 101 == 7;
                if (record_number % 101 == 50)
                    record.valid = 0;
                for (size_t k = 0; k < std::size(kForms); ++k) {
                    const Forms& f = kForms[k];
                    if (f.category != record.category && !other)
                        continue;
                    const auto fresh = room_for(f.size);
                    f.by_value(fresh.get(), record);
                    f.into(&record, kept[k].get());
                    ASSERT_EQ(first_difference(fresh.get(), kept[k].get(), f.size), -1)
                        << "CAT" << f.name << " record " << record_number << " of " << path << ": "
                        << kit::to_hex(record.data, record.length);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 100000u);
}

// One structure kept over records whose items change form from one record to the next
// (one, two or three octets; a compound's subfields announced differently or its primary
// extended; an item missing), and over the same records with two items swapped, out of
// their profile's order: after each it reads as the fresh by-value result.
TEST(DisassemblyInto, ItemsChangingFormBetweenRecordsReadAsFresh)
{
    struct Sequence
    {
        int category;
        std::vector<const char*> records; // each one record of the standard profile
    };
    const Sequence sequences[] = {
        // I048/010, 140, 020, 040, 070, 090, 130
        {48,
         {"FE 0102 123456 A0 11223344 0123 0456 E0101214",
          "FE 0102 123457 A140 11223345 0123 0456 4A050607",
          "FE 0102 123458 A0 11223346 0123 0456 E100101214", "C0 0102 123459",
          "FE 0102 123456 A0 11223344 0123 0456 FE01020304050607",
          "FE 0102 123456 A0 11223344 0123 0456 E0101214"}},
        // I010/010, 000, 020, 140; 170; 270
        {10,
         {"F1 11 08 0102 01 20 123456 80 0A", "F1 11 08 0102 01 2140 123457 8148 0B20",
          "F1 11 08 0102 01 214180 123458 814980 0B2130", "F0 0102 01 20 123459",
          "F1 11 08 0102 01 20 123456 80 0A"}},
        // I020/010, 020, 140; 500
        {20,
         {"E1 01 08 0102 80 123456 E0 000100020003 00040005FFF6 0007",
          "E1 01 08 0102 8140 123457 40 000400050006",
          "E1 01 08 0102 80 123458 E100 000100020003 000400050006 0007", "E0 0102 80 123459",
          "E1 01 08 0102 80 123456 E0 000100020003 00040005FFF6 0007"}},
    };
    auto block = std::make_unique<ast_datablock_t>();
    for (const Sequence& sequence : sequences) {
        const Forms* form = nullptr;
        for (const Forms& f : kForms)
            if (f.category == sequence.category && form == nullptr)
                form = &f;
        ASSERT_NE(form, nullptr);
        for (bool swapped : {false, true}) {
            const auto kept = room_for(form->size);
            for (const char* text : sequence.records) {
                Octets octets = kit::hex(text);
                const size_t length = octets.size() + 3;
                octets.insert(octets.begin(),
                              {static_cast<uint8_t>(sequence.category),
                               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
                ast_datablock_decode_into(block.get(), octets.data(), octets.size(),
                                          AST_UAP_STANDARD);
                ASSERT_EQ(block->record_count, 1u) << text;
                ast_datarecord_t record = block->records[0];
                ASSERT_EQ(record.valid, 1) << text;
                if (swapped)
                    std::swap(record.items[1], record.items[record.item_count - 1]);
                const auto fresh = room_for(form->size);
                form->by_value(fresh.get(), record);
                form->into(&record, kept.get());
                EXPECT_EQ(first_difference(fresh.get(), kept.get(), form->size), -1)
                    << "CAT" << form->name << (swapped ? " swapped " : " ") << text;
            }
        }
    }
}

// A null record clears the structure; a null structure is refused.
TEST(DisassemblyInto, NullRecordClearsAndNullStructureIsRefused)
{
    const Octets block = kit::hex("30000A"
                                  "E0"
                                  "0102"
                                  "123456"
                                  "20");
    auto decoded = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    ASSERT_EQ(decoded->record_count, 1u);
    auto flat = std::make_unique<ast_cat048_t>();
    ASSERT_EQ(ast_datarecord_048_disassemble_into(&decoded->records[0], flat.get())->valid, 1);
    EXPECT_EQ(flat->i048_010.present, 1);
    ast_datarecord_048_disassemble_into(nullptr, flat.get());
    const ast_cat048_t zero{};
    EXPECT_EQ(first_difference(flat.get(), &zero, sizeof zero), -1);
    EXPECT_EQ(ast_datarecord_048_disassemble_into(&decoded->records[0], nullptr), nullptr);
}

} // namespace
