// CAT021 record level: the record getters that answer for every edition, and the mapping
// between a decoded record and the flat structures (one for any edition, one per
// edition) in both directions. The member table below is the category's layout: which
// item fills which member, and which structures write it back.
#include "../core/items_common.h"
#include "cat021_internal.h"
#include "module_common.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace catalex::cat021;

// ======================= record getters =======================

namespace {

// The first item of one of the ids in record order, null when the record has none.
template <typename... Ids>
const ast_dataitem_t* first_item(const ast_datarecord_t& record, Ids... ids)
{
    // Only the exact value 1 counts as a valid record. With anything else the search finds
    // nothing, so every getter built on it answers as if its item were missing.
    if (record.valid != 1)
        return nullptr;
    // The count comes from the record and is clamped to the array's capacity, so an oversized
    // count cannot lead the loop past the end of items.
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t id = record.items[i].id;
        // The ids are alternatives without rank: the record's order decides, not the order of the
        // arguments. With 21077 and 21030 as arguments, a record holding 21030 before 21077 yields
        // 21030.
        if (((id == ids) || ...))
            return &record.items[i];
    }
    return nullptr;
}

// The typed value of the record's first item of the id; present 0 without one.
template <typename Value, Value (*Decode)(ast_dataitem_t)>
Value first_value(const ast_datarecord_t& record, uint32_t id)
{
    // Only the first match is decoded. When its content is refused by the decoder, a later item of
    // the same id is not tried and the caller sees the decoder's own answer.
    const ast_dataitem_t* item = first_item(record, id);
    if (item != nullptr)
        return Decode(*item);
    Value none{};
    none.present = 0;
    return none;
}

// The ground vector of I021/160 or of the older I021/911, whichever comes first.
ast_dataitem_021_160_t ground_vector(const ast_datarecord_t& record)
{
    // Heading and speed both go through here, so for one record they describe the same item and
    // cannot mix an angle from one vector with a speed from another.
    const ast_dataitem_t* item = first_item(record, kId160, kId911);
    if (item == nullptr)
        return ast_dataitem_021_160_t{};
    // The two items have decoders of their own but share one result type, so the callers need not
    // know which item answered. The id has to be read from the item found, since the search
    // accepts either.
    return item->id == kId160 ? ast_dataitem_021_160_decode(*item)
                              : ast_dataitem_021_A11_decode(*item);
}

} // namespace

extern "C" {

ast_sacsic_t ast_datarecord_021_get_sacsic(ast_datarecord_t record)
{
    const auto v = first_value<ast_dataitem_data_source_identifier_t,
                               ast_dataitem_data_source_identifier_decode>(record, 21010);
    // Absence is told by the leading 0. The -1 values lie outside the octet range of the two
    // codes, where 0 would be a possible code.
    if (!v.present)
        return {0, -1, -1};
    return {1, static_cast<int>(v.sac), static_cast<int>(v.sic)};
}

// Both ids carry the time in a form the one decoder accepts, so only the search tells them apart.
// The other time items of edition 2, such as 21071 or 21073, are not consulted when neither is
// there.
ast_timeofday_t ast_datarecord_021_get_timeofday(ast_datarecord_t record)
{
    // The report's own transmission time in edition 2, the time of day before.
    const ast_dataitem_t* item = first_item(record, 21077u, 21030u);
    if (item == nullptr)
        return {0, 0, 0, 0, 0};
    const ast_dataitem_time_of_day_t v = ast_dataitem_time_of_day_decode(*item);
    if (!v.present)
        return {0, 0, 0, 0, 0};
    return {1, static_cast<int>(v.hour), static_cast<int>(v.minute), static_cast<int>(v.second),
            static_cast<int>(v.millisecond)};
}

// No item is looked at: a valid record is enough for the answer. The category is not checked here,
// so the caller must have chosen this getter by category already.
ast_msgtype_value_t ast_datarecord_021_get_msgtype(ast_datarecord_t record)
{
    if (record.valid != 1)
        return {0, AST_MSGTYPE_UNKNOWN};
    return {1, AST_MSGTYPE_ADSB};
}

ast_tracknum_value_t ast_datarecord_021_get_tracknum(ast_datarecord_t record)
{
    const auto v =
        first_value<ast_dataitem_track_number_t, ast_dataitem_track_number_decode>(record, 21161);
    // The number reported for a missing track is -1, because 0 can be a real track number.
    if (!v.present)
        return {0, -1};
    return {1, static_cast<int>(v.track_number)};
}

ast_squawk_t ast_datarecord_021_get_squawk(ast_datarecord_t record)
{
    const auto v =
        first_value<ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode>(record, 21070);
    // A missing item gives code -1 rather than 0, since code 0000 is one that an aircraft can
    // send. The garbled and smoothed flags are passed on as decoded.
    if (!v.present)
        return {0, -1, 0, 0};
    return {1, static_cast<int>(v.code), v.garbled, v.smoothed};
}

ast_callsign_t ast_datarecord_021_get_callsign(ast_datarecord_t record)
{
    // The result starts zero-filled, so the early return below hands back valid 0 together with a
    // terminated text.
    ast_callsign_t result{};
    const auto v =
        first_value<ast_dataitem_aircraft_id_t, ast_dataitem_aircraft_id_decode>(record, 21170);
    if (!v.present)
        return result;
    // The bound is the size of the destination array, so a change of the array's length in the
    // result type is followed here without an edit. valid is set only after the text is in place.
    ast_str_copy(result.callsign, v.aircraft_id, sizeof result.callsign);
    result.valid = 1;
    return result;
}

ast_icaoaddr_value_t ast_datarecord_021_get_icaoaddr(ast_datarecord_t record)
{
    const auto v = first_value<ast_dataitem_target_address_t, ast_dataitem_target_address_decode>(
        record, 21080);
    if (!v.present)
        return {0, -1};
    // An address has 24 bits, so it fits a positive int and cannot be confused with the -1 of the
    // missing case.
    return {1, static_cast<int>(v.address)};
}

ast_coordinate_t ast_datarecord_021_get_coordinate(ast_datarecord_t record)
{
    // The low-resolution position of every edition, the high-resolution one of edition 2
    // and the 8-octet one of edition 0.26, each decoded at its own LSB.
    const ast_dataitem_t* item = first_item(record, 21130u, 21131u, 21902u);
    if (item == nullptr)
        return {0, 0.0, 0.0};
    // Item 21130 needs the low-resolution decoder, while 21131 and 21902 share the other one. A
    // record that holds both 21130 and 21131 is answered by the one that stands first, whatever
    // its resolution.
    const ast_dataitem_position_wgs84_t p = item->id == 21130
                                                ? ast_dataitem_position_wgs84_low_decode(*item)
                                                : ast_dataitem_position_wgs84_decode(*item);
    if (!p.present)
        return {0, 0.0, 0.0};
    // Longitude comes before latitude in the result. The initialiser is positional, so swapping
    // the two would compile and exchange the axes.
    return {1, p.longitude, p.latitude};
}

ast_double_value_t ast_datarecord_021_get_flightlevel(ast_datarecord_t record)
{
    const ast_dataitem_t* item = first_item(record, kId145);
    // The value is read straight from the octets here, with no decoder in between, so validity,
    // the exact length of 2 and the pointer all have to be checked before the read.
    if (item == nullptr || item->valid != 1 || item->length != 2 || item->data == nullptr)
        return {0, 0.0};
    // The two octets are a signed number, so levels below zero keep their sign: 0xFFFC is -4 and
    // gives -4 * kLevelLsb.
    return {1, int16_of(item->data) * kLevelLsb};
}

ast_double_value_t ast_datarecord_021_get_selaltitude(ast_datarecord_t record)
{
    const ast_dataitem_t* item = first_item(record, kId146);
    if (item == nullptr || item->valid != 1 || item->length != 2 || item->data == nullptr)
        return {0, 0.0};
    // The altitude is the low 13 bits in two's complement, so bit 13 is the sign: 0x1FFF is one
    // step below zero, not 8191. The upper three bits of the item are flags and not part of the
    // number.
    return {1, sign_extend(uint16_of(item->data), 13) * kLevelLsb};
}

ast_heading_t ast_datarecord_021_get_heading(ast_datarecord_t record)
{
    const ast_dataitem_021_160_t v = ground_vector(record);
    if (!v.present)
        return {0, 0, -1.0, 0, -1.0};
    // The ground vector holds the track angle over ground, not where the nose points.
    return {1, 0, -1.0, 1, v.track_angle};
}

ast_double_value_t ast_datarecord_021_get_speed(ast_datarecord_t record)
{
    // The speed is returned in the unit the decoder of the found item delivers; no conversion
    // happens here.
    const ast_dataitem_021_160_t v = ground_vector(record);
    if (!v.present)
        return {0, 0.0};
    return {1, v.ground_speed};
}

ast_double_value_t ast_datarecord_021_get_vrate(ast_datarecord_t record)
{
    // The first of the two in record order answers. I021/157 is not in the list, so a record that
    // holds only that rate gives no value.
    const ast_dataitem_t* item = first_item(record, 21909u, 21155u);
    if (item == nullptr)
        return {0, 0.0};
    // The test names 21155, so 21909 takes the other branch. An id added to the search above needs
    // its own decision here, or it would be read with the decoder of 21909.
    const ast_dataitem_vertical_rate_t v = item->id == 21155
                                               ? ast_dataitem_vertical_rate_decode(*item)
                                               : ast_dataitem_vertical_rate_no_re_decode(*item);
    if (!v.present)
        return {0, 0.0};
    return {1, v.rate};
}

} // extern "C"

// ======================= disassembly and assembly =======================

namespace {

// Which structures write an item back (a structure without the member never does).
enum Writes : uint8_t
{
    // One bit for each flat structure, so that a table row can name a set of them by or-ing. An
    // item that is not written back by a structure can still be decoded into it.
    kAny = 1,   // ast_cat021_t
    kV27 = 2,   // ast_cat021_v27_t
    kV21 = 4,   // ast_cat021_v21_t
    kV026 = 8,  // ast_cat021_v026_t
    kV023 = 16, // ast_cat021_v023_t
    kNone = 0,
    // All five bits, 31 in number. Rows that leave out one structure subtract its bit, as in kAll
    // & ~kAny, which is 30.
    kAll = kAny | kV27 | kV21 | kV026 | kV023,
    // The edition 2 structures and the one for any edition, which takes part in both groups.
    kV2 = kAny | kV27 | kV21,
    kV02 = kAny | kV026 | kV023,
};

// The last branch catches every type not named before it. A further structure needs its own bit
// and its own branch, or it would silently be given the rows of ast_cat021_v023_t.
template <typename Flat>
constexpr uint8_t kWriteBit = std::is_same_v<Flat, ast_cat021_t>        ? kAny
                              : std::is_same_v<Flat, ast_cat021_v27_t>  ? kV27
                              : std::is_same_v<Flat, ast_cat021_v21_t>  ? kV21
                              : std::is_same_v<Flat, ast_cat021_v026_t> ? kV026
                                                                        : kV023;

// item number, member, its decoder, the structures that write it back
#define AST_021_MEMBERS(X)                                                                         \
    X(8, i021_008, ast_dataitem_021_008_decode, kNone)                                             \
    X(10, i021_010, ast_dataitem_data_source_identifier_decode, kAll)                              \
    X(15, i021_015, ast_dataitem_service_id_decode, kV2)                                           \
    X(16, i021_016, ast_dataitem_021_016_decode, kNone)                                            \
    X(20, i021_020, ast_dataitem_021_020_decode, kAll)                                             \
    X(30, i021_030, catalex::cat021::time_of_day, kV02)                                            \
    X(32, i021_032, ast_dataitem_021_032_decode, kV02)                                             \
    X(40, i021_040, ast_dataitem_021_040_decode, kV2)                                              \
    X(903, i021_903, ast_dataitem_021_A03_decode, kV02)                                            \
    X(70, i021_070, ast_dataitem_mode_3a_code_decode, kV2 | kV026)                                 \
    X(71, i021_071, catalex::cat021::time_of_day, kV2)                                             \
    X(72, i021_072, catalex::cat021::time_of_day, kV2)                                             \
    X(73, i021_073, catalex::cat021::time_of_day, kV2)                                             \
    X(74, i021_074, ast_dataitem_time_of_day_high_decode, kNone)                                   \
    X(75, i021_075, catalex::cat021::time_of_day, kV2)                                             \
    X(76, i021_076, ast_dataitem_time_of_day_high_decode, kNone)                                   \
    X(77, i021_077, catalex::cat021::time_of_day, kV2)                                             \
    X(80, i021_080, aircraft_address, kAll)                                                        \
    X(90, i021_090, ast_dataitem_021_090_decode, kV2)                                              \
    X(905, i021_905, ast_dataitem_021_A05_decode, kV02)                                            \
    X(95, i021_095, ast_dataitem_021_095_decode, kV02)                                             \
    X(130, i021_130, position_wgs84_low, kV2 | kV023)                                              \
    X(902, i021_902, ast_dataitem_position_wgs84_decode, kAny | kV026)                             \
    X(131, i021_131, ast_dataitem_position_wgs84_decode, kV2)                                      \
    X(904, i021_904, ast_dataitem_021_A04_decode, kAny | kV026)                                    \
    X(132, i021_132, ast_dataitem_021_132_decode, kV2)                                             \
    X(140, i021_140, ast_dataitem_021_140_decode, kV2 | kV023)                                     \
    X(145, i021_145, ast_dataitem_021_145_decode, kAll)                                            \
    X(146, i021_146, ast_dataitem_021_146_decode, kAll & ~kAny)                                    \
    X(150, i021_150, ast_dataitem_021_150_decode, kAll)                                            \
    X(151, i021_151, ast_dataitem_021_151_decode, kAll & ~kAny)                                    \
    X(152, i021_152, ast_dataitem_021_152_decode, kAll & ~kAny)                                    \
    X(155, i021_155, vertical_rate, kV2)                                                           \
    X(909, i021_909, ast_dataitem_vertical_rate_no_re_decode, kV02)                                \
    X(157, i021_157, vertical_rate, kV2)                                                           \
    X(910, i021_910, ast_dataitem_vertical_rate_no_re_decode, kV02)                                \
    X(160, i021_160, ast_dataitem_021_160_decode, kV2)                                             \
    X(911, i021_911, ast_dataitem_021_A11_decode, kV02)                                            \
    X(161, i021_161, ast_dataitem_track_number_decode, kV2)                                        \
    X(170, i021_170, ast_dataitem_aircraft_id_decode, kAll)                                        \
    X(200, i021_200, ast_dataitem_021_200_decode, kV2)                                             \
    X(908, i021_908, ast_dataitem_021_A08_decode, kV02)                                            \
    X(210, i021_210, ast_dataitem_021_210_decode, kV2)                                             \
    X(906, i021_906, ast_dataitem_021_A06_decode, kV02)                                            \
    X(230, i021_230, ast_dataitem_021_230_decode, kV023)                                           \
    X(250, i021_250, ast_dataitem_modes_mb_decode, kNone)                                          \
    X(271, i021_271, ast_dataitem_021_271_decode, kAny | kV27)                                     \
    X(907, i021_907, ast_dataitem_021_A07_decode, kAny | kV21)                                     \
    X(295, i021_295, ast_dataitem_021_295_decode, kNone)                                           \
    X(400, i021_400, ast_dataitem_021_400_decode, kNone)

// One member to write back, reached through two plain functions instead of offsets. Both return
// addresses inside the structure passed in, so what they return is valid only as long as that
// structure is.
template <typename Flat>
struct AssemblyRow
{
    // The full id with the category in front, such as 21145, where the member table and the fill
    // table use the bare number 145.
    uint32_t id;
    const uint8_t* (*present)(const Flat&);
    const void* (*value)(const Flat&);
};

// The member table of one structure: the filler of each item number it has a member for
// and, in table order, the members it writes back.
template <typename Flat>
struct Layout
{
    catalex::flat::Fills<Flat> fill;
    // Only the first write_count rows are filled; the rest stay zero. The table is built in a
    // constant expression, so more rows than the array holds would fail to compile rather than
    // overrun.
    std::array<AssemblyRow<Flat>, AST_MAX_ITEMS_PER_RECORD> writes{};
    size_t write_count = 0;
};

template <typename Flat>
constexpr Layout<Flat> layout_of()
{
    Layout<Flat> out;
// The requires test drops a row when the structure has no such member, which lets one list serve
// all five. Filling and writing back are then decided separately: for I021/146 the writers are 30,
// and 30 & 1 is 0 for ast_cat021_t, so that structure does not write it back, while 30 & 2 is 2
// and ast_cat021_v27_t does.
#define AST_021_MEMBER_ROW(number, member, decode, writers)                                        \
    if constexpr (requires(Flat f) { f.member; }) {                                                \
        out.fill.add(number, catalex::flat::by_value<Flat, &Flat::member, decode>);                \
        if ((writers)&kWriteBit<Flat>)                                                             \
            out.writes[out.write_count++] = {                                                      \
                21000u + (number), [](const Flat& f) { return &f.member.present; },                \
                [](const Flat& f) -> const void* { return &f.member; }};                           \
    }
    // The list is expanded in its written order, and that becomes the order of the rows in writes
    // and so of the entries handed to the encoder.
    AST_021_MEMBERS(AST_021_MEMBER_ROW)
#undef AST_021_MEMBER_ROW
    return out;
}

// Evaluated at compile time, once for each structure, so neither direction builds a table at run
// time.
template <typename Flat>
constexpr Layout<Flat> kLayout = layout_of<Flat>();
// Its parts as objects of their own: the inline walk names the fill table as a template
// argument, which a member of another object cannot be.
template <typename Flat>
constexpr catalex::flat::Fills<Flat> kFills = kLayout<Flat>.fill;
template <typename Flat>
constexpr auto kWrites = kLayout<Flat>.writes;
// The assembly loop is bounded by this and not by the size of kWrites, whose unused rows hold null
// function pointers.
template <typename Flat>
constexpr size_t kWriteCount = kLayout<Flat>.write_count;

// Item number -> the place of its row in the member list, from 1; 0 for an item without
// a member in the structure.
template <typename Flat>
constexpr auto kPlaces = [] {
    // Indexed by the bare item number, so the caller must have checked that it is below 1000. A
    // place is stored in one octet, which limits the member list to 255 rows.
    std::array<uint8_t, 1000> places{};
    uint8_t row = 1;
// The counter moves on for every row, also for one without a member in this structure. That keeps
// the places equal for all structures and in step with the label table of the walk: I021/008 has
// place 1 and I021/010 has place 2.
#define AST_021_MEMBER_PLACE(number, member, decode, writers)                                      \
    if constexpr (requires(Flat f) { f.member; })                                                  \
        places[number] = row;                                                                      \
    ++row;
    AST_021_MEMBERS(AST_021_MEMBER_PLACE)
#undef AST_021_MEMBER_PLACE
    return places;
}();

// The case labels of the clears: a member's bit, or for an item without a member in the
// structure a number no bit takes.
template <typename Flat>
constexpr unsigned bit_label(unsigned number)
{
    // A mask of zero has to be sorted out first, because counting its trailing zeros is undefined.
    // The replacement label must differ for each row, as two equal case labels do not compile:
    // I021/008 without a member becomes 1008, far above the bits 0 to 63.
    const uint64_t mask = kFills<Flat>.slot[number].mask;
    return mask != 0 ? static_cast<unsigned>(__builtin_ctzll(mask)) : 1000 + number;
}

// A member of the earlier result that this record lacks, zero again: stores of the
// member's size inline, where the fill table's clear is a call.
template <typename Flat>
[[gnu::always_inline]] inline void clear_bit(Flat& flat, unsigned bit)
{
    // The bit must belong to a member of this structure. The walk guarantees that by dropping
    // every earlier mask that has a bit outside the fill table's members.
    switch (bit) {
#define AST_021_MEMBER_CLEAR(number, member, decode, writers)                                      \
    case bit_label<Flat>(number):                                                                  \
        if constexpr (requires(Flat f) { f.member; })                                              \
            std::memset(static_cast<void*>(&flat.member), 0, sizeof flat.member);                  \
        return;
        AST_021_MEMBERS(AST_021_MEMBER_CLEAR)
#undef AST_021_MEMBER_CLEAR
    default:
        // Tells the compiler that no other bit arrives, so it may leave out the range check.
        // Reaching it with a foreign bit is undefined behaviour, which is why the mask is checked
        // before the walk.
        __builtin_unreachable();
    }
}

// The walk of the fill table (catalex::flat::refill) for CAT021, with every member's
// decoder inline and the clears inline. Each fill overwrites its member whole, so none is
// cleared before its fill.
template <typename Flat>
[[gnu::flatten]] Flat* disassemble_into(const ast_datarecord_t* record, Flat* out)
{
    // The walk starts with nothing pending, which holds only while no member asks to be cleared
    // before its fill. A table that breaks this stops the build here instead of leaving old data
    // in a member.
    static_assert(kFills<Flat>.clear_first == 0);
    if (out == nullptr)
        return nullptr;
    Flat& flat = *out;
    // Without a record the result is entirely zero, so valid and written are 0 and the structure
    // can be reused in a later call.
    if (record == nullptr) {
        std::memset(static_cast<void*>(&flat), 0, sizeof flat);
        return out;
    }
    // The members filled by the previous call on this structure. Only these are taken to be
    // nonzero, so the caller has to pass either a zeroed structure or an earlier result; in
    // return, reuse avoids clearing the whole structure for each record.
    uint64_t dirty = flat.written;
    // Bits no disassembly sets: memory that never held a result.
    if ((dirty & ~kFills<Flat>.members) != 0) [[unlikely]] {
        std::memset(static_cast<void*>(&flat), 0, sizeof flat);
        // The structure has just been zeroed as a whole, so no single member is left to clear at
        // the end.
        dirty = 0;
    }
    // Collects the bits of the members filled in this call; each inline fill receives it by
    // reference.
    uint64_t written = 0;
    uint64_t pending = 0; // nothing to clear before a fill
    // A record that is invalid or of another category is walked as if it were empty. The earlier
    // members are then cleared and valid becomes 0, so no data of the previous record shows
    // through.
    const bool ours = record->valid == 1 && record->category == 21;
    const uint64_t count =
        ours ? std::min<uint64_t>(record->item_count, AST_MAX_ITEMS_PER_RECORD) : 0;
    // One indirect jump per item through a table of the fills' addresses by place (a
    // switch's table of offsets takes two instructions more).
#define AST_021_FILL_ADDRESS(number, member, decode, writers) &&fill_##number,
    // Place 0 leads to the unmapped branch, and the others follow in list order, so the table has
    // to be expanded from the same list as kPlaces. Item 21010 has number 10 and place 2, and
    // entry 2 is fill_10. Taking the address of a label is a GNU extension.
    static const void* const kFill[] = {&&unmapped, AST_021_MEMBERS(AST_021_FILL_ADDRESS)};
#undef AST_021_FILL_ADDRESS
    const ast_dataitem_t* item = record->items;
    const ast_dataitem_t* const end = item + count;
    // The walk reads an item before it tests for the end, so an empty record must leave before the
    // first jump.
    if (item == end)
        goto done;
next:
    // The subtraction is unsigned, so one comparison covers both ends: id 20999 wraps to
    // 4294967295 and fails just as 22000 does with 1000. Numbers that fail run on into the
    // unmapped branch below.
    if (const uint32_t number = item->id - 21000; number < 1000)
        goto* kFill[kPlaces<Flat>[number]];
unmapped:
    // An item without a member is logged and skipped; the items after it are still decoded.
    catalex::module::log_unmapped_debug(item->id);
    if (++item != end)
        goto next;
    goto done;
// Every row gets a label, because the address table names them all. For a row without a member the
// body is empty, and kPlaces holds 0 for its number, so it is not jumped to. The advance is
// repeated in each row, which gives each one its own jump to the next item.
#define AST_021_FILL(number, member, decode, writers)                                              \
    fill_##number                                                                                  \
        : if constexpr (requires(Flat f) { f.member; })                                            \
              catalex::flat::inline_fill<Flat, kFills<Flat>, number, &Flat::member, decode>(       \
                  flat, *item, written, pending);                                                  \
    if (++item != end)                                                                             \
        goto next;                                                                                 \
    goto done;
    AST_021_MEMBERS(AST_021_FILL)
#undef AST_021_FILL
done:
    // What was filled before and not this time is stale. With an earlier mask of 1011 and a new
    // one of 0010 the bits 0 and 3 remain, and each round clears the lowest one and removes it
    // from the mask.
    for (dirty &= ~written; dirty != 0; dirty &= dirty - 1)
        clear_bit(flat, static_cast<unsigned>(__builtin_ctzll(dirty)));
    // Stored after the clears, as the next call on this structure takes it for its list of members
    // to clear.
    flat.written = written;
    // Says that the record was a valid CAT021 record, not that any item was found: an empty one
    // also gives 1.
    flat.valid = ours ? 1 : 0;
    return out;
}

template <typename Flat>
Flat disassemble(const ast_datarecord_t& record)
{
    Flat flat;
    // The zeroing is required, not a precaution: the walk reads the written mask of the structure
    // before it sets it, and a fresh local variable holds no defined value.
    std::memset(static_cast<void*>(&flat), 0, sizeof flat);
    disassemble_into(&record, &flat);
    return flat;
}

template <typename Flat>
ast_datarecord_t assemble(uint8_t* buffer, size_t size, const Flat& flat, ast_uap_t uap)
{
    // The request is not initialised as a whole. The entry count must therefore start at 0, and
    // only the entries below it hold meaning.
    ast_datarecord_request_t request;
    request.category = 21;
    request.uap = uap;
    request.entry_count = 0;
    for (size_t k = 0; k < kWriteCount<Flat>; ++k) {
        const AssemblyRow<Flat>& row = kWrites<Flat>[k];
        // Members whose present flag is anything but 1 are left out, so a caller drops an item by
        // clearing its flag without touching the value.
        if (*row.present(flat) != 1)
            continue;
        // The entry holds a pointer to the member, not a copy, so the structure has to stay alive
        // and unchanged until the encoder returns. The cast is there because the entry's pointer
        // is not const.
        request.entries[request.entry_count++] = ast_dataitem_entry_t{
            1, static_cast<int32_t>(row.id), const_cast<void*>(row.value(flat))};
    }
    return ast_datarecord_encode(buffer, size, &request);
}

} // namespace

extern "C" {

// Returns the whole structure by value and zeroes it on each call. For a stream of records the
// variant with an output pointer avoids both.
ast_cat021_t ast_datarecord_021_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat021_t>(record);
}

// The structure type is deduced from out, and that choice selects the tables. The return value is
// out itself, null only when out is null.
ast_cat021_t* ast_datarecord_021_disassemble_into(const ast_datarecord_t* record, ast_cat021_t* out)
{
    return disassemble_into(record, out);
}

ast_cat021_v27_t ast_datarecord_021_v27_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat021_v27_t>(record);
}

// The written mask belongs to this structure type's own fill table, so memory that held a result
// of another type must be zeroed before it is passed here.
ast_cat021_v27_t* ast_datarecord_021_v27_disassemble_into(const ast_datarecord_t* record,
                                                          ast_cat021_v27_t* out)
{
    return disassemble_into(record, out);
}

ast_cat021_v21_t ast_datarecord_021_v21_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat021_v21_t>(record);
}

ast_cat021_v21_t* ast_datarecord_021_v21_disassemble_into(const ast_datarecord_t* record,
                                                          ast_cat021_v21_t* out)
{
    return disassemble_into(record, out);
}

ast_cat021_v026_t ast_datarecord_021_v026_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat021_v026_t>(record);
}

ast_cat021_v026_t* ast_datarecord_021_v026_disassemble_into(const ast_datarecord_t* record,
                                                            ast_cat021_v026_t* out)
{
    return disassemble_into(record, out);
}

ast_cat021_v023_t ast_datarecord_021_v023_disassemble(ast_datarecord_t record)
{
    return disassemble<ast_cat021_v023_t>(record);
}

ast_cat021_v023_t* ast_datarecord_021_v023_disassemble_into(const ast_datarecord_t* record,
                                                            ast_cat021_v023_t* out)
{
    return disassemble_into(record, out);
}

// Of the members it can decode, I021/146, 151, 152 and 230 are not written back from this
// structure, nor are the rows marked kNone. The structure is taken by value, and that copy lives
// until the encoder is done with the pointers into it.
ast_datarecord_t ast_datarecord_021_assemble(uint8_t* buffer, size_t size, ast_cat021_t cat021,
                                             ast_uap_t uap)
{
    return assemble(buffer, size, cat021, uap);
}

// The table lets this structure write I021/271 but not I021/907; for ast_cat021_v21_t it is the
// other way round.
ast_datarecord_t ast_datarecord_021_v27_assemble(uint8_t* buffer, size_t size,
                                                 ast_cat021_v27_t cat021, ast_uap_t uap)
{
    return assemble(buffer, size, cat021, uap);
}

ast_datarecord_t ast_datarecord_021_v21_assemble(uint8_t* buffer, size_t size,
                                                 ast_cat021_v21_t cat021, ast_uap_t uap)
{
    return assemble(buffer, size, cat021, uap);
}

// Position and Mode 3/A code are written as I021/902 and I021/070 here, while ast_cat021_v023_t
// writes its position as I021/130 and has no row for the code.
ast_datarecord_t ast_datarecord_021_v026_assemble(uint8_t* buffer, size_t size,
                                                  ast_cat021_v026_t cat021, ast_uap_t uap)
{
    return assemble(buffer, size, cat021, uap);
}

ast_datarecord_t ast_datarecord_021_v023_assemble(uint8_t* buffer, size_t size,
                                                  ast_cat021_v023_t cat021, ast_uap_t uap)
{
    return assemble(buffer, size, cat021, uap);
}

} // extern "C"
