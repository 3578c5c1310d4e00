// The `_into` forms of the disassembly over any octets: the records of one block go one
// after another into one structure per category, as a tracker keeps one, and each result
// must read as the by-value form's fresh result of the same record. First octet: the
// category (by index) and the profile; the rest: the records. A record of another
// category and an invalid one follow, which must leave the structure zero.
#include "catalex.h"
#include "one_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Padding holds whatever the decoders' registers held; with the builtin it is cleared and
// every field compared, without it differences shorter than the widest padding (7
// octets) are let pass.
template <typename Flat>
bool same(Flat& a, Flat& b)
{
#if __has_builtin(__builtin_clear_padding)
    __builtin_clear_padding(&a);
    __builtin_clear_padding(&b);
    return std::memcmp(&a, &b, sizeof a) == 0;
#else
    const auto* x = reinterpret_cast<const uint8_t*>(&a);
    const auto* y = reinterpret_cast<const uint8_t*>(&b);
    for (size_t at = 0, run = 0; at < sizeof a; ++at) {
        run = x[at] != y[at] ? run + 1 : 0;
        if (run >= 8)
            return false;
    }
    return true;
#endif
}

template <typename Flat, Flat (*Disassemble)(ast_datarecord_t),
          Flat* (*Into)(const ast_datarecord_t*, Flat*)>
void check(const ast_datarecord_t& record)
{
    static Flat* kept = new Flat();
    static Flat* fresh = new Flat();
    std::memset(static_cast<void*>(fresh), 0, sizeof *fresh);
    ::new (fresh) Flat(Disassemble(record));
    if (Into(&record, kept) != kept || !same(*fresh, *kept))
        __builtin_trap();
}

void check_062(const ast_datarecord_t& record)
{
    static ast_cat062_t* kept = new ast_cat062_t();
    static ast_cat062_t* fresh = new ast_cat062_t();
    ast_datarecord_062_disassemble(fresh, &record);
    if (ast_datarecord_062_disassemble_into(&record, kept) != kept || !same(*fresh, *kept))
        __builtin_trap();
}

using Check = void (*)(const ast_datarecord_t&);
struct Category
{
    int number;
    Check checks[5];
};
const Category kCategories[] = {
    {1, {check<ast_cat001_t, ast_datarecord_001_disassemble, ast_datarecord_001_disassemble_into>}},
    {2, {check<ast_cat002_t, ast_datarecord_002_disassemble, ast_datarecord_002_disassemble_into>}},
    {4, {check<ast_cat004_t, ast_datarecord_004_disassemble, ast_datarecord_004_disassemble_into>}},
    {8, {check<ast_cat008_t, ast_datarecord_008_disassemble, ast_datarecord_008_disassemble_into>}},
    {10,
     {check<ast_cat010_t, ast_datarecord_010_disassemble, ast_datarecord_010_disassemble_into>}},
    {15,
     {check<ast_cat015_t, ast_datarecord_015_disassemble, ast_datarecord_015_disassemble_into>}},
    {20,
     {check<ast_cat020_t, ast_datarecord_020_disassemble, ast_datarecord_020_disassemble_into>}},
    {21,
     {check<ast_cat021_t, ast_datarecord_021_disassemble, ast_datarecord_021_disassemble_into>,
      check<ast_cat021_v27_t, ast_datarecord_021_v27_disassemble,
            ast_datarecord_021_v27_disassemble_into>,
      check<ast_cat021_v21_t, ast_datarecord_021_v21_disassemble,
            ast_datarecord_021_v21_disassemble_into>,
      check<ast_cat021_v026_t, ast_datarecord_021_v026_disassemble,
            ast_datarecord_021_v026_disassemble_into>,
      check<ast_cat021_v023_t, ast_datarecord_021_v023_disassemble,
            ast_datarecord_021_v023_disassemble_into>}},
    {34,
     {check<ast_cat034_t, ast_datarecord_034_disassemble, ast_datarecord_034_disassemble_into>}},
    {48,
     {check<ast_cat048_t, ast_datarecord_048_disassemble, ast_datarecord_048_disassemble_into>}},
    {62, {check_062}},
    {63,
     {check<ast_cat063_t, ast_datarecord_063_disassemble, ast_datarecord_063_disassemble_into>}},
    {65,
     {check<ast_cat065_t, ast_datarecord_065_disassemble, ast_datarecord_065_disassemble_into>}},
    {240,
     {check<ast_cat240_t, ast_datarecord_240_disassemble, ast_datarecord_240_disassemble_into>}},
};

const ast_uap_t* const kProfiles[] = {&AST_UAP_STANDARD, &AST_UAP_ASR10SS, &AST_UAP_CAT021_VER023,
                                      &AST_UAP_CAT021_VER026};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Category& category = kCategories[(data[0] & 0x0F) % std::size(kCategories)];
    const ast_uap_t& uap = *kProfiles[(data[0] >> 4) % std::size(kProfiles)];
    ++data;
    --size;
    const std::vector<uint8_t> block = one_block(category.number, data, size);
    static ast_datablock_t decoded;
    ast_datablock_decode_into(&decoded, block.data(), block.size(), uap);
    for (uint64_t r = 0; r <= decoded.record_count && r < AST_MAX_RECORDS_PER_BLOCK; ++r) {
        ast_datarecord_t record = decoded.records[r < decoded.record_count ? r : 0];
        if (r == decoded.record_count) {
            // After the last record: one of another category, then one not valid.
            record.category = category.number == 48 ? 62 : 48;
            for (const Check check : category.checks)
                if (check != nullptr)
                    check(record);
            record.category = category.number;
            record.valid = 0;
        }
        for (const Check check : category.checks)
            if (check != nullptr)
                check(record);
    }
    return 0;
}
