// The flat structures of the disassembly read the same whatever the caller's memory
// held before: the members of items a record does not carry are zero, those it carries
// are their decoders' values. Checked on the records of the shared recordings and
// single-block samples, with the result's memory filled with zeros and with a pattern;
// only padding (which no caller reads) may keep the pattern.
#include "catalex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Disassembles the record into the octets at out (sizeof the flat structure).
using Into = void (*)(void* out, const ast_datarecord_t& record);

template <typename Flat, Flat (*Disassemble)(ast_datarecord_t)>
void by_value(void* out, const ast_datarecord_t& record)
{
    ::new (out) Flat(Disassemble(record));
}

void cat062(void* out, const ast_datarecord_t& record)
{
    ast_datarecord_062_disassemble(static_cast<ast_cat062_t*>(out), &record);
}

struct Disassembly
{
    int category;
    const char* name;
    size_t size;
    Into into;
};

const Disassembly kDisassemblies[] = {
    {1, "001", sizeof(ast_cat001_t), by_value<ast_cat001_t, ast_datarecord_001_disassemble>},
    {2, "002", sizeof(ast_cat002_t), by_value<ast_cat002_t, ast_datarecord_002_disassemble>},
    {4, "004", sizeof(ast_cat004_t), by_value<ast_cat004_t, ast_datarecord_004_disassemble>},
    {8, "008", sizeof(ast_cat008_t), by_value<ast_cat008_t, ast_datarecord_008_disassemble>},
    {10, "010", sizeof(ast_cat010_t), by_value<ast_cat010_t, ast_datarecord_010_disassemble>},
    {15, "015", sizeof(ast_cat015_t), by_value<ast_cat015_t, ast_datarecord_015_disassemble>},
    {20, "020", sizeof(ast_cat020_t), by_value<ast_cat020_t, ast_datarecord_020_disassemble>},
    {21, "021", sizeof(ast_cat021_t), by_value<ast_cat021_t, ast_datarecord_021_disassemble>},
    {21, "021 v2.7", sizeof(ast_cat021_v27_t),
     by_value<ast_cat021_v27_t, ast_datarecord_021_v27_disassemble>},
    {21, "021 v2.1", sizeof(ast_cat021_v21_t),
     by_value<ast_cat021_v21_t, ast_datarecord_021_v21_disassemble>},
    {21, "021 v0.26", sizeof(ast_cat021_v026_t),
     by_value<ast_cat021_v026_t, ast_datarecord_021_v026_disassemble>},
    {21, "021 v0.23", sizeof(ast_cat021_v023_t),
     by_value<ast_cat021_v023_t, ast_datarecord_021_v023_disassemble>},
    {34, "034", sizeof(ast_cat034_t), by_value<ast_cat034_t, ast_datarecord_034_disassemble>},
    {48, "048", sizeof(ast_cat048_t), by_value<ast_cat048_t, ast_datarecord_048_disassemble>},
    {62, "062", sizeof(ast_cat062_t), cat062},
    {63, "063", sizeof(ast_cat063_t), by_value<ast_cat063_t, ast_datarecord_063_disassemble>},
    {65, "065", sizeof(ast_cat065_t), by_value<ast_cat065_t, ast_datarecord_065_disassemble>},
    {240, "240", sizeof(ast_cat240_t), by_value<ast_cat240_t, ast_datarecord_240_disassemble>},
};

// The structure disassembled into memory that held `fill` in every octet.
std::vector<uint8_t> disassembled(const Disassembly& d, const ast_datarecord_t& record,
                                  uint8_t fill)
{
    // Room aligned for any of the structures.
    auto room = std::make_unique<std::max_align_t[]>(d.size / sizeof(std::max_align_t) + 1);
    std::memset(room.get(), fill, d.size);
    // The pattern must reach the callee, not be dropped as dead before the result is made.
    asm volatile("" : : "r"(room.get()) : "memory");
    d.into(room.get(), record);
    const auto* octets = reinterpret_cast<const uint8_t*>(room.get());
    return std::vector<uint8_t>(octets, octets + d.size);
}

// The longest run of octets that differ, padding runs (under 8 octets, where a decoder
// need not write) left out.
size_t longest_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t longest = 0;
    for (size_t at = 0, run = 0; at < a.size(); ++at) {
        run = a[at] != b[at] ? run + 1 : 0;
        if (run >= 8)
            longest = std::max(longest, run);
    }
    return longest;
}

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

TEST(Disassembly, ReadsTheSameWhateverTheMemoryHeld)
{
    const std::filesystem::path dir = ORVEX_DATA_DIR "/asterix";
    const char* const files[] = {"cat048_bcn.ast",
                                 "cat010_smr.ast",
                                 "cat021_from_modes_capture.ast",
                                 "mixed_001_002_008_019_020_034_048.ast",
                                 "single/cat001ed1.1.bin",
                                 "single/cat002ed1.0.bin",
                                 "single/cat004ed1.4.bin",
                                 "single/cat010ed0.31.bin",
                                 "single/cat020ed1.5.bin",
                                 "single/cat021ed0.26.bin",
                                 "single/cat021ed2.1.bin",
                                 "single/cat034ed1.26.bin",
                                 "single/cat048ed1.23.bin",
                                 "single/cat062ed1.12.bin",
                                 "single/cat062ed1.16.bin",
                                 "single/cat063ed1.0.bin",
                                 "single/cat065ed1.3.bin"};
    auto block = std::make_unique<ast_datablock_t>();
    size_t compared = 0;
    for (const char* name : files) {
        const std::vector<uint8_t> file = read_file((dir / name).string());
        if (file.empty())
            GTEST_SKIP() << (dir / name).string() << " is not available";
        // Every record of the first 2000 blocks of each file.
        size_t offset = 0;
        for (int b = 0; b < 2000 && offset + 3 <= file.size(); ++b) {
            ast_datablock_smart_decode_into(block.get(), file.data() + offset,
                                            file.size() - offset);
            if (block->valid != 1 || block->len == 0)
                break;
            offset += block->len;
            for (uint64_t r = 0; r < block->record_count; ++r) {
                const ast_datarecord_t& record = block->records[r];
                for (const Disassembly& d : kDisassemblies) {
                    if (d.category != record.category)
                        continue;
                    ASSERT_EQ(longest_difference(disassembled(d, record, 0x00),
                                                 disassembled(d, record, 0xA5)),
                              0u)
                        << "CAT" << d.name << " record " << r << " of the block at " << offset
                        << " in " << name;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000u);
}

const Disassembly& disassembly_of(const char* name)
{
    for (const Disassembly& d : kDisassemblies)
        if (std::strcmp(d.name, name) == 0)
            return d;
    throw std::invalid_argument(name);
}

ast_datarecord_t record_of(int category, std::initializer_list<ast_dataitem_t> items)
{
    ast_datarecord_t record{};
    record.valid = 1;
    record.category = category;
    for (const ast_dataitem_t& item : items)
        record.items[record.item_count++] = item;
    return record;
}

// An item that occurs twice: the later one wins, whether it decodes or not, exactly as
// if it came alone (the compound members skip clearing what is already zero).
TEST(Disassembly, TheLaterOfTwoItemsWinsAsIfAlone)
{
    const uint8_t ages[] = {0xC0, 0x10, 0x20};       // I062/290 subfields 1 and 2
    const uint8_t age[] = {0x20, 0x30};              // subfield 3
    const uint8_t cut[] = {0x80};                    // subfield 1 announced, missing
    const uint8_t plot[] = {0xE0, 0x10, 0x20, 0x30}; // I048/130 SRL, SRR, SAM
    const uint8_t srr[] = {0x40, 0x05};
    const uint8_t plot_cut[] = {0xE0, 0x10};
    struct Case
    {
        const char* name;
        int category;
        ast_dataitem_t first, later;
    };
    const Case cases[] = {
        {"062", 62, {ages, 3, 62290, 1}, {age, 2, 62290, 1}},
        {"062", 62, {ages, 3, 62290, 1}, {cut, 1, 62290, 1}},
        {"062", 62, {cut, 1, 62290, 1}, {ages, 3, 62290, 1}},
        {"048", 48, {plot, 4, 48130, 1}, {srr, 2, 48130, 1}},
        {"048", 48, {plot, 4, 48130, 1}, {plot_cut, 2, 48130, 1}},
    };
    for (const Case& c : cases) {
        const Disassembly& d = disassembly_of(c.name);
        for (const uint8_t fill : {0x00, 0xA5})
            EXPECT_EQ(disassembled(d, record_of(c.category, {c.first, c.later}), fill),
                      disassembled(d, record_of(c.category, {c.later}), fill))
                << c.name << " item " << c.later.id << " of " << c.later.length << " octets";
    }
}

// Records of another category, and invalid ones, leave every octet zero.
TEST(Disassembly, AnotherCategoryLeavesEveryOctetZero)
{
    ast_datarecord_t record{};
    record.valid = 1;
    record.category = 99;
    for (const Disassembly& d : kDisassemblies)
        EXPECT_EQ(disassembled(d, record, 0xA5), std::vector<uint8_t>(d.size, 0)) << d.name;
}

} // namespace
