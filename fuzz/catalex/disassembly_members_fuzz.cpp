// The members the disassembly writes straight from the octets, against the decoders of
// their items: the records of one block go one after another into one structure per
// category (so that a member meets the earlier record's value, as a tracker's does),
// and each member of an item the record holds must read as that item's decoder's
// value, octet for octet. First octet: the category (by index) and the profile; the
// rest: the records.
#include "catalex.h"
#include "one_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// A value of more than 16 octets is made in memory, its padding zero on both sides;
// a smaller one comes back in registers whose padding octets are left as they were, so
// its fields are compared one by one.
template <typename Value>
bool same(const Value& a, const Value& b)
{
    // Stops the build when a small type with padding, or with a floating-point field, arrives here
    // without an overload of its own. The answer to this error is another `same` below, before
    // expect_member.
    static_assert(sizeof(Value) > 16 || std::has_unique_object_representations_v<Value>,
                  "a small value with padding is compared field by field below");
    // This compares padding as well, so it relies on expect_member clearing its memory first and
    // on the kept structure starting from zero.
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

// A plain function wins over the template for the same argument types, so expect_member ends up
// here without naming it. A field added to the type has to be added to the comparison too, or a
// difference in it goes unnoticed; the same goes for the overloads that follow.
bool same(const ast_dataitem_data_source_identifier_t& a,
          const ast_dataitem_data_source_identifier_t& b)
{
    return a.present == b.present && a.sac == b.sac && a.sic == b.sic;
}

bool same(const ast_dataitem_track_number_t& a, const ast_dataitem_track_number_t& b)
{
    return a.present == b.present && a.track_number == b.track_number && a.is_12_bit == b.is_12_bit;
}

bool same(const ast_dataitem_mode_3a_code_t& a, const ast_dataitem_mode_3a_code_t& b)
{
    return a.present == b.present && a.not_validated == b.not_validated && a.garbled == b.garbled &&
           a.smoothed == b.smoothed && a.changed == b.changed && a.code == b.code;
}

bool same(const ast_dataitem_mode_c_code_t& a, const ast_dataitem_mode_c_code_t& b)
{
    return a.present == b.present && a.validated == b.validated && a.garbled == b.garbled &&
           a.value == b.value;
}

bool same(const ast_dataitem_message_type_t& a, const ast_dataitem_message_type_t& b)
{
    return a.present == b.present && a.message_type == b.message_type;
}

bool same(const ast_dataitem_048_170_t& a, const ast_dataitem_048_170_t& b)
{
    return a.present == b.present && a.cnf == b.cnf && a.rad == b.rad && a.dou == b.dou &&
           a.mah == b.mah && a.cdm == b.cdm;
}

bool same(const ast_dataitem_020_170_t& a, const ast_dataitem_020_170_t& b)
{
    return a.present == b.present && a.cnf == b.cnf && a.tre == b.tre && a.cst == b.cst &&
           a.cdm == b.cdm && a.mah == b.mah && a.sth == b.sth && a.gho == b.gho;
}

bool same(const ast_dataitem_010_550_t& a, const ast_dataitem_010_550_t& b)
{
    return a.present == b.present && a.nogo == b.nogo && a.ovl == b.ovl && a.tsv == b.tsv &&
           a.div == b.div && a.ttf == b.ttf;
}

// The member Field must hold Decode's value of the record's last item of the id.
template <auto Field, auto Decode, typename Flat>
void expect_member(const Flat& flat, const ast_datarecord_t& record, uint32_t id)
{
    // When an id occurs twice, the later item counts: with 48010, 48020, 48010 the item at index 2
    // is decoded, as the disassembly lets a later item overwrite the member.
    const ast_dataitem_t* last = nullptr;
    // The count is capped at the array's length, so the search stays inside `items` even if the
    // record states more.
    const uint64_t count =
        record.item_count < AST_MAX_ITEMS_PER_RECORD ? record.item_count : AST_MAX_ITEMS_PER_RECORD;
    for (uint64_t i = 0; i < count; ++i)
        if (record.items[i].id == id)
            last = &record.items[i];
    // Without the item there is no decoder value to set against the member, so it is not looked
    // at.
    if (last == nullptr)
        return;
    using Value = std::remove_cvref_t<decltype(flat.*Field)>;
    // Made in place: the largest values are kilobytes.
    static auto* expected = static_cast<Value*>(::operator new(sizeof(Value)));
    // The storage is shared by all calls of one instantiation, so it is cleared each time;
    // otherwise padding from the previous value could show up as a difference. The decoder's
    // result is then built directly in this memory, with no copy in between that could bring in
    // other padding.
    std::memset(static_cast<void*>(expected), 0, sizeof(Value));
    ::new (expected) Value(Decode(*last));
    // Field is a pointer to member, so one template serves all members. The type of the member
    // chooses between the octet comparison and a field-by-field overload.
    if (!same(*expected, flat.*Field))
        __builtin_trap();
}

// Ties a category's disassembly to its list of members and gives all categories the same
// signature, which lets kCategories hold them in one table.
template <typename Flat, Flat* (*Into)(const ast_datarecord_t*, Flat*),
          void (*Members)(const Flat&, const ast_datarecord_t&)>
void check(const ast_datarecord_t& record)
{
    // Each instantiation has its own structure, zero at first and then kept across records and
    // across inputs. A result can therefore depend on the inputs run before, which matters when a
    // failure does not repeat from a single input.
    static Flat* kept = new Flat();
    // Into hands back the structure it filled. If that is not marked valid, the members are left
    // unchecked.
    if (Into(&record, kept)->valid == 1)
        Members(*kept, record);
}

// Each line joins a member, the decoder that gives its expected value and the item id. Items
// without a line, such as 48030, are not compared here.
void members_048(const ast_cat048_t& f, const ast_datarecord_t& r)
{
    using C = ast_cat048_t;
    constexpr uint32_t base = 48000;
    // The decoder's result has to convert to the member's type, so most mix-ups of member and
    // decoder fail to compile. A wrong id does compile: the check then decodes another item, or
    // finds none and passes silently.
    expect_member<&C::i048_010, ast_dataitem_data_source_identifier_decode>(f, r, base + 10);
    expect_member<&C::i048_020, ast_dataitem_048_020_decode>(f, r, base + 20);
    expect_member<&C::i048_040, ast_dataitem_048_040_decode>(f, r, base + 40);
    expect_member<&C::i048_042, ast_dataitem_048_042_decode>(f, r, base + 42);
    // A decoder without a category in its name is shared: this one also serves items 10060 and
    // 20070.
    expect_member<&C::i048_070, ast_dataitem_mode_3a_code_decode>(f, r, base + 70);
    expect_member<&C::i048_090, ast_dataitem_mode_c_code_decode>(f, r, base + 90);
    expect_member<&C::i048_130, ast_dataitem_048_130_decode>(f, r, base + 130);
    expect_member<&C::i048_140, ast_dataitem_time_of_day_decode>(f, r, base + 140);
    expect_member<&C::i048_161, ast_dataitem_track_number_decode>(f, r, base + 161);
    // Track status has a different layout in each category, so 48170, 10170 and 20170 each take
    // their own decoder.
    expect_member<&C::i048_170, ast_dataitem_048_170_decode>(f, r, base + 170);
    expect_member<&C::i048_200, ast_dataitem_velocity_polar_decode>(f, r, base + 200);
    expect_member<&C::i048_220, ast_dataitem_target_address_decode>(f, r, base + 220);
    expect_member<&C::i048_230, ast_dataitem_048_230_decode>(f, r, base + 230);
    expect_member<&C::i048_240, ast_dataitem_aircraft_id_decode>(f, r, base + 240);
    expect_member<&C::i048_250, ast_dataitem_modes_mb_decode>(f, r, base + 250);
}

void members_010(const ast_cat010_t& f, const ast_datarecord_t& r)
{
    using C = ast_cat010_t;
    constexpr uint32_t base = 10000;
    // Item number 0 is a real item here, so the id equals the base, 10000.
    expect_member<&C::i010_000, ast_dataitem_message_type_decode>(f, r, base + 0);
    expect_member<&C::i010_010, ast_dataitem_data_source_identifier_decode>(f, r, base + 10);
    expect_member<&C::i010_020, ast_dataitem_010_020_decode>(f, r, base + 20);
    expect_member<&C::i010_040, ast_dataitem_010_040_decode>(f, r, base + 40);
    // The three positions of this category differ in type: WGS84 goes through the shared decoder,
    // 10040 and 10042 through their own.
    expect_member<&C::i010_041, ast_dataitem_position_wgs84_decode>(f, r, base + 41);
    expect_member<&C::i010_042, ast_dataitem_010_042_decode>(f, r, base + 42);
    expect_member<&C::i010_060, ast_dataitem_mode_3a_code_decode>(f, r, base + 60);
    expect_member<&C::i010_090, ast_dataitem_mode_c_code_decode>(f, r, base + 90);
    expect_member<&C::i010_091, ast_dataitem_height_decode>(f, r, base + 91);
    expect_member<&C::i010_140, ast_dataitem_time_of_day_decode>(f, r, base + 140);
    expect_member<&C::i010_161, ast_dataitem_track_number_decode>(f, r, base + 161);
    expect_member<&C::i010_170, ast_dataitem_010_170_decode>(f, r, base + 170);
    expect_member<&C::i010_200, ast_dataitem_velocity_polar_decode>(f, r, base + 200);
    expect_member<&C::i010_202, ast_dataitem_velocity_cartesian_decode>(f, r, base + 202);
    expect_member<&C::i010_220, ast_dataitem_target_address_decode>(f, r, base + 220);
    expect_member<&C::i010_245, ast_dataitem_target_id_decode>(f, r, base + 245);
    expect_member<&C::i010_270, ast_dataitem_010_270_decode>(f, r, base + 270);
    expect_member<&C::i010_550, ast_dataitem_010_550_decode>(f, r, base + 550);
}

void members_020(const ast_cat020_t& f, const ast_datarecord_t& r)
{
    using C = ast_cat020_t;
    constexpr uint32_t base = 20000;
    expect_member<&C::i020_010, ast_dataitem_data_source_identifier_decode>(f, r, base + 10);
    expect_member<&C::i020_020, ast_dataitem_020_020_decode>(f, r, base + 20);
    expect_member<&C::i020_041, ast_dataitem_position_wgs84_decode>(f, r, base + 41);
    expect_member<&C::i020_042, ast_dataitem_position_cartesian_decode>(f, r, base + 42);
    expect_member<&C::i020_070, ast_dataitem_mode_3a_code_decode>(f, r, base + 70);
    expect_member<&C::i020_090, ast_dataitem_mode_c_code_decode>(f, r, base + 90);
    // Two items use the same height decoder. The member is part of the template arguments, so each
    // of them still has its own static memory for the expected value.
    expect_member<&C::i020_105, ast_dataitem_height_decode>(f, r, base + 105);
    expect_member<&C::i020_110, ast_dataitem_height_decode>(f, r, base + 110);
    expect_member<&C::i020_140, ast_dataitem_time_of_day_decode>(f, r, base + 140);
    expect_member<&C::i020_161, ast_dataitem_track_number_decode>(f, r, base + 161);
    expect_member<&C::i020_170, ast_dataitem_020_170_decode>(f, r, base + 170);
    expect_member<&C::i020_202, ast_dataitem_velocity_cartesian_decode>(f, r, base + 202);
    expect_member<&C::i020_220, ast_dataitem_target_address_decode>(f, r, base + 220);
    expect_member<&C::i020_230, ast_dataitem_020_230_decode>(f, r, base + 230);
    expect_member<&C::i020_245, ast_dataitem_target_id_decode>(f, r, base + 245);
    expect_member<&C::i020_250, ast_dataitem_modes_mb_decode>(f, r, base + 250);
    expect_member<&C::i020_500, ast_dataitem_020_500_decode>(f, r, base + 500);
}

using Check = void (*)(const ast_datarecord_t&);
// One selectable category: the number goes into the block built from the input, and the function
// checks the records split from it. The two must belong together, or the disassembly meets records
// of a foreign category.
struct Category
{
    int number;
    Check check;
};
// The index is taken modulo the number of rows, so a new row changes what stored inputs mean: a
// low half of 5 picks row 2 (CAT048) out of three, but would pick row 1 out of four.
const Category kCategories[] = {
    {10, check<ast_cat010_t, ast_datarecord_010_disassemble_into, members_010>},
    {20, check<ast_cat020_t, ast_datarecord_020_disassemble_into, members_020>},
    {48, check<ast_cat048_t, ast_datarecord_048_disassemble_into, members_048>},
};

// The profile decides how the block is split into items; the high half of the first octet picks
// it, even values the standard one and odd values the other.
const ast_uap_t* const kProfiles[] = {&AST_UAP_STANDARD, &AST_UAP_ASR10SS};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // An octet of 0x15 gives 5 % 3 = 2, so CAT048, and 1 % 2 = 1, so the second profile.
    const Category& category = kCategories[(data[0] & 0x0F) % std::size(kCategories)];
    const ast_uap_t& uap = *kProfiles[(data[0] >> 4) % std::size(kProfiles)];
    ++data;
    --size;
    const std::vector<uint8_t> block = one_block(category.number, data, size);
    // Allocated once and not freed; the static pointer keeps it reachable, so a leak checker does
    // not report it.
    static auto* decoded = new ast_datablock_t();
    ast_datablock_decode_into(decoded, block.data(), block.size(), uap);
    // The records go in block order into the same kept structure, so each one is written over its
    // predecessor. The second bound keeps the index inside the array of records.
    for (uint64_t r = 0; r < decoded->record_count && r < AST_MAX_RECORDS_PER_BLOCK; ++r)
        category.check(decoded->records[r]);
    return 0;
}
