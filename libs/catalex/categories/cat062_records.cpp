// CAT062 records as a whole: the disassembly into ast_cat062_t and the record getters.
// The SDPS tracker disassembles every record it receives, so the large compound members
// are decoded straight into the caller's structure.
#include "cat062_internal.h"
#include "module_common.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

using Flat = ast_cat062_t;
using Fill = catalex::flat::Fill<Flat>;

// Turns a CAT062 record into one flat structure and answers single questions about a record
// without building that structure. A compile-time table maps item numbers to fills, and the two
// disassembly functions walk a record with it: one uses the fresh variant, the other refills a
// structure that is being reused. The getters go to the record directly, take the first item of
// the id they need and report a missing value through a valid flag of 0. The ones based on
// I062/380 share aircraft_data, and kGetters publishes the getters through small adapters that
// take the record by value.
template <auto Member, auto Decode>
constexpr Fill by_value = catalex::flat::by_value<Flat, Member, Decode>;

// The member of a value decoded in place.
template <auto Member, auto Decode>
constexpr Fill in_place = {
    [](Flat& flat, const ast_dataitem_t& item) { Decode(&(flat.*Member), item); },
    catalex::flat::clear_member<Flat, Member>};

// A compound member, filled in place over whatever an earlier record left in it: the
// fill clears only what that record wrote, so the walk does not clear it first. Over a
// structure cleared whole (fresh), a member not yet filled holds nothing to clear.
template <auto Member, auto Compound, bool fresh>
constexpr Fill filled = {[](Flat& flat, const ast_dataitem_t& item) {
                             auto& value = flat.*Member;
                             using catalex::cat062::Held;
                             // Held::absent is claimed only while the member is not yet present in
                             // a fresh structure. If a record carries the same item twice, the
                             // second finds present at 1 and is filled as Held::earlier, so the
                             // first one's subfields do not linger. Without fresh the answer is
                             // Held::earlier in each case.
                             Compound(value, item,
                                      fresh && value.present != 1 ? Held::absent : Held::earlier);
                         },
                         catalex::flat::clear_compound<Flat, Member>, true};

// One line of the table below: which item number fills which member, and how.
struct Row
{
    // The number within the category, 110 for I062/110, unlike the getters' lookups, which use the
    // full id 62110.
    uint16_t item;
    Fill fill;
};

// item number -> the member it fills
template <bool fresh>
constexpr Row kRows[] = {
    {10, by_value<&Flat::i062_010, ast_dataitem_data_source_identifier_decode>},
    {15, by_value<&Flat::i062_015, ast_dataitem_service_id_decode>},
    {40, by_value<&Flat::i062_040, ast_dataitem_track_number_decode>},
    {60, by_value<&Flat::i062_060, ast_dataitem_mode_3a_code_decode>},
    {70, by_value<&Flat::i062_070, ast_dataitem_time_of_day_decode>},
    {80, by_value<&Flat::i062_080, ast_dataitem_062_080_decode>},
    {100, by_value<&Flat::i062_100, ast_dataitem_position_cartesian_decode>},
    {105, by_value<&Flat::i062_105, ast_dataitem_position_wgs84_decode>},
    {110, filled<&Flat::i062_110, catalex::cat062::fill_110, fresh>},
    {120, by_value<&Flat::i062_120, ast_dataitem_mode_3a_code_decode>},
    {130, by_value<&Flat::i062_130, ast_dataitem_062_130_decode>},
    {135, by_value<&Flat::i062_135, ast_dataitem_062_135_decode>},
    {136, by_value<&Flat::i062_136, ast_dataitem_062_136_decode>},
    {185, by_value<&Flat::i062_185, ast_dataitem_velocity_cartesian_decode>},
    {200, by_value<&Flat::i062_200, ast_dataitem_062_200_decode>},
    {210, by_value<&Flat::i062_210, ast_dataitem_062_210_decode>},
    {220, by_value<&Flat::i062_220, ast_dataitem_062_220_decode>},
    {245, by_value<&Flat::i062_245, ast_dataitem_target_id_decode>},
    {270, by_value<&Flat::i062_270, ast_dataitem_062_270_decode>},
    {290, filled<&Flat::i062_290, catalex::cat062::fill_290, fresh>},
    {295, filled<&Flat::i062_295, catalex::cat062::fill_295, fresh>},
    {300, by_value<&Flat::i062_300, ast_dataitem_062_300_decode>},
    {340, filled<&Flat::i062_340, catalex::cat062::fill_340, fresh>},
    {380, filled<&Flat::i062_380, catalex::cat062::fill_380, fresh>},
    {390, filled<&Flat::i062_390, catalex::cat062::fill_390, fresh>},
    {500, filled<&Flat::i062_500, catalex::cat062::fill_500, fresh>},
    {510, in_place<&Flat::i062_510, ast_dataitem_062_510_decode>},
    // The special purpose field is skipped without a word; REF is logged as unmapped.
    {AST_ITEM_SPF, {[](Flat&, const ast_dataitem_t&) {}, nullptr}},
};

// Copies the rows into the lookup form that the record walk uses. It is constexpr, so the two
// tables below are built by the compiler and cost nothing at run time.
template <bool fresh>
constexpr catalex::flat::Fills<Flat> fills()
{
    catalex::flat::Fills<Flat> out;
    for (const Row& r : kRows<fresh>)
        out.add(r.item, r.fill);
    return out;
}
// The two tables differ only in the compound fills. kFills suits a structure that still holds an
// earlier record, while kFreshFills depends on one that was cleared whole before the walk;
// swapping them would break the claim made about the old content.
constexpr catalex::flat::Fills<Flat> kFills = fills<false>();
constexpr catalex::flat::Fills<Flat> kFreshFills = fills<true>();

using catalex::flat::first_item;

// The first item of the id when it is a valid item of 2 octets, as the level and rate
// getters need; null otherwise.
const ast_dataitem_t* first_two_octets(const ast_datarecord_t& record, uint32_t id)
{
    const ast_dataitem_t* item = first_item(record, id);
    // The length must be exactly 2, because signed_bits reads two octets without a check of its
    // own. An item that fails the test counts as missing, which lets the flight level getter move
    // on to its next source.
    return item != nullptr && item->valid == 1 && item->data != nullptr && item->length == 2
               ? item
               : nullptr;
}

// Reads a signed number from two octets, so the caller must have checked the length. skipped_bits
// = 1 leaves out the top bit: 0x8578 then reads as 1400.
int32_t signed_bits(const uint8_t* octets, int skipped_bits)
{
    int32_t value = 0;
    catalex::bits::read_int_be_bits(&value, octets, 2, skipped_bits);
    return value;
}

// The record's first I062/380, decoded; present 0 without one.
void aircraft_data(ast_dataitem_062_380_t& value, const ast_datarecord_t& record)
{
    // Both branches write the value, so callers may pass an uninitialised local and test present
    // afterwards. If a record holds several I062/380 items, only the first counts.
    if (const ast_dataitem_t* item = first_item(record, 62380))
        ast_dataitem_062_380_decode(&value, *item);
    else
        ast_dataitem_062_380_init(&value);
}

// The generic getters take the record by value; these hand it on.
template <typename Result, Result* (*Get)(Result*, const ast_datarecord_t*)>
Result through_pointer(ast_datarecord_t record)
{
    // The result starts uninitialised; this works because the getters write *result on each of
    // their paths. The record is a parameter, so its address is valid for the whole call and never
    // null.
    Result result;
    Get(&result, &record);
    return result;
}
// The same adapter for getters whose result is small enough to be returned directly.
template <typename Result, Result (*Get)(const ast_datarecord_t*)>
Result through_value(ast_datarecord_t record)
{
    return Get(&record);
}

} // namespace

extern "C" {

// Disassembles into a structure whose old content does not matter. A null result is returned as
// null, and a null record yields a structure of zeros, in which no member is marked present.
ast_cat062_t* ast_datarecord_062_disassemble(ast_cat062_t* result, const ast_datarecord_t* record)
{
    if (result == nullptr)
        return nullptr;
    if (record == nullptr) {
        std::memset(result, 0, sizeof *result);
        return result;
    }
    // The fresh table fits here because this path starts from a cleared structure, so the large
    // compound members need no clearing of their own.
    catalex::flat::disassemble_into(*result, *record, 62, kFreshFills,
                                    catalex::module::log_unmapped_debug);
    return result;
}

// For a caller that keeps one structure and fills it record after record. The compound fills
// assume that out holds what an earlier record left there, so it must not be raw memory.
ast_cat062_t* ast_datarecord_062_disassemble_into(const ast_datarecord_t* record, ast_cat062_t* out)
{
    return catalex::flat::refill_at(record, out, 62, kFills, catalex::module::log_unmapped_debug);
}

// Without a record the result is marked invalid, with -1 for both codes. The result pointer is
// written without a test here and in the getters below, so it must not be null.
ast_sacsic_t* ast_datarecord_062_get_sacsic(ast_sacsic_t* result, const ast_datarecord_t* record)
{
    *result =
        record != nullptr ? catalex::flat::sacsic_of(*record, 62010) : ast_sacsic_t{0, -1, -1};
    return result;
}

ast_timeofday_t* ast_datarecord_062_get_timeofday(ast_timeofday_t* result,
                                                  const ast_datarecord_t* record)
{
    *result = record != nullptr ? catalex::flat::timeofday_of(*record, 62070) : ast_timeofday_t{};
    return result;
}

// Looks only at the record's valid flag and at none of its items, so a record with hardly any
// content still counts as a track.
ast_msgtype_value_t ast_datarecord_062_get_msgtype(const ast_datarecord_t* record)
{
    // Every CAT062 record is a system track.
    if (record != nullptr && record->valid != 0)
        return {1, AST_MSGTYPE_TRACK};
    return {0, AST_MSGTYPE_UNKNOWN};
}

// The track number comes from I062/040; without a record it is -1 and invalid.
ast_tracknum_value_t ast_datarecord_062_get_tracknum(const ast_datarecord_t* record)
{
    return record != nullptr ? catalex::module::tracknum_of(*record, 62040)
                             : ast_tracknum_value_t{0, -1};
}

ast_squawk_t* ast_datarecord_062_get_squawk(ast_squawk_t* result, const ast_datarecord_t* record)
{
    *result =
        record != nullptr ? catalex::module::squawk_of(*record, 62060) : ast_squawk_t{0, -1, 0, 0};
    return result;
}

ast_callsign_t* ast_datarecord_062_get_callsign(ast_callsign_t* result,
                                                const ast_datarecord_t* record)
{
    *result = ast_callsign_t{};
    if (record == nullptr)
        return result;
    ast_dataitem_062_380_t adr;
    aircraft_data(adr, *record);
    if (adr.present && adr.id.present) {
        // Copies the whole source array, so callsign must be at least as large as adr.id.text. The
        // result was cleared above, so bytes beyond the copied ones are zero.
        std::memcpy(result->callsign, adr.id.text, sizeof adr.id.text);
        result->valid = 1;
    }
    return result;
}

ast_icaoaddr_value_t ast_datarecord_062_get_icaoaddr(const ast_datarecord_t* record)
{
    if (record == nullptr)
        return {0, -1};
    ast_dataitem_062_380_t adr;
    aircraft_data(adr, *record);
    // Both flags are needed: the item may be there without its address subfield. An ICAO address
    // has 24 bits, so the cast to int keeps its value and it cannot be confused with the -1 for
    // unknown.
    if (adr.present && adr.adr.present)
        return {1, static_cast<int>(adr.adr.address)};
    return {0, -1};
}

// Uses the WGS-84 position of I062/105; the Cartesian position of I062/100 is not consulted when
// it is missing.
ast_coordinate_t* ast_datarecord_062_get_coordinate(ast_coordinate_t* result,
                                                    const ast_datarecord_t* record)
{
    *result = record != nullptr ? catalex::module::coordinate_of(*record, 62105)
                                : ast_coordinate_t{0, 0.0, 0.0};
    return result;
}

// Tries three items in turn, and one that is present but unusable is passed over like a missing
// one. The steps differ: 1400 in I062/136 is 35000 ft at 25 ft, and 5600 in I062/130 is the same
// height at 6.25 ft. In I062/135 octets 0x85 0x78 also give 35000 ft, since the top bit is
// skipped.
ast_double_value_t* ast_datarecord_062_get_flightlevel(ast_double_value_t* result,
                                                       const ast_datarecord_t* record)
{
    *result = {0, 0.0};
    if (record == nullptr)
        return result;
    // Measured flight level first, then the calculated barometric altitude (its QNH bit
    // left out), then the calculated geometric altitude; all in feet.
    if (const ast_dataitem_t* item = first_two_octets(*record, 62136))
        *result = {1, signed_bits(item->data, 0) * 25.0};
    else if (const ast_dataitem_t* item = first_two_octets(*record, 62135))
        *result = {1, signed_bits(item->data, 1) * 25.0};
    else if (const ast_dataitem_t* item = first_two_octets(*record, 62130))
        *result = {1, signed_bits(item->data, 0) * 6.25};
    return result;
}

ast_double_value_t* ast_datarecord_062_get_selaltitude(ast_double_value_t* result,
                                                       const ast_datarecord_t* record)
{
    *result = {0, 0.0};
    if (record == nullptr)
        return result;
    ast_dataitem_062_380_t adr;
    aircraft_data(adr, *record);
    // The altitude is passed on as decoded, only widened to double. A missing SAL subfield leaves
    // the result invalid rather than reporting a real altitude of 0.
    if (adr.present && adr.sal.present)
        *result = {1, static_cast<double>(adr.sal.altitude)};
    return result;
}

ast_heading_t* ast_datarecord_062_get_heading(ast_heading_t* result, const ast_datarecord_t* record)
{
    *result = {0, 0, -1.0, 0, -1.0};
    if (record == nullptr)
        return result;
    // TAN is the track angle over ground, not where the nose points: it goes into the
    // track pair, and the magnetic heading pair stays unknown.
    ast_dataitem_062_380_t adr;
    aircraft_data(adr, *record);
    if (adr.present && adr.tan.present) {
        // The general flag is raised together with the track flag. The heading keeps its -1.0 and
        // its flag of 0, so a reader must test the flag of the pair it wants and not valid alone.
        result->valid = 1;
        result->track_valid = 1;
        result->track = adr.tan.angle;
    }
    return result;
}

ast_double_value_t* ast_datarecord_062_get_speed(ast_double_value_t* result,
                                                 const ast_datarecord_t* record)
{
    *result = {0, 0.0};
    if (record == nullptr)
        return result;
    ast_dataitem_062_380_t adr;
    aircraft_data(adr, *record);
    // The speed keeps the unit in which the I062/380 decoder delivers it; nothing is converted
    // here.
    if (adr.present && adr.gsp.present)
        *result = {1, adr.gsp.speed};
    return result;
}

ast_cartesianvel_t* ast_datarecord_062_get_cartesianvel(ast_cartesianvel_t* result,
                                                        const ast_datarecord_t* record)
{
    *result = record != nullptr ? catalex::module::cartesianvel_of(*record, 62185)
                                : ast_cartesianvel_t{0, 0.0, 0.0};
    return result;
}

ast_double_value_t* ast_datarecord_062_get_vrate(ast_double_value_t* result,
                                                 const ast_datarecord_t* record)
{
    *result = {0, 0.0};
    if (record == nullptr)
        return result;
    // I062/220 counts in steps of 6.25 ft/min and is signed, negative in descent: raw -320 gives
    // -2000 ft/min.
    if (const ast_dataitem_t* item = first_two_octets(*record, 62220))
        *result = {1, signed_bits(item->data, 0) * 6.25};
    return result;
}

} // extern "C"

namespace catalex::cat062 {

// The extern is needed because a const at namespace scope would otherwise be local to this file.
// Designated initialisers must follow the order in which the members are declared. Code that calls
// through the table has to test for null, as polarcoord has no getter.
extern const ast_datarecord_getters_t kGetters = {
    .sacsic = through_pointer<ast_sacsic_t, ast_datarecord_062_get_sacsic>,
    .timeofday = through_pointer<ast_timeofday_t, ast_datarecord_062_get_timeofday>,
    .msgtype = through_value<ast_msgtype_value_t, ast_datarecord_062_get_msgtype>,
    .tracknum = through_value<ast_tracknum_value_t, ast_datarecord_062_get_tracknum>,
    .squawk = through_pointer<ast_squawk_t, ast_datarecord_062_get_squawk>,
    .callsign = through_pointer<ast_callsign_t, ast_datarecord_062_get_callsign>,
    .icaoaddr = through_value<ast_icaoaddr_value_t, ast_datarecord_062_get_icaoaddr>,
    .coordinate = through_pointer<ast_coordinate_t, ast_datarecord_062_get_coordinate>,
    .flightlevel = through_pointer<ast_double_value_t, ast_datarecord_062_get_flightlevel>,
    .selaltitude = through_pointer<ast_double_value_t, ast_datarecord_062_get_selaltitude>,
    .polarcoord = nullptr, // a system track carries no polar position
    .heading = through_pointer<ast_heading_t, ast_datarecord_062_get_heading>,
    .speed = through_pointer<ast_double_value_t, ast_datarecord_062_get_speed>,
    .cartesianvel = through_pointer<ast_cartesianvel_t, ast_datarecord_062_get_cartesianvel>,
    .vrate = through_pointer<ast_double_value_t, ast_datarecord_062_get_vrate>,
};

} // namespace catalex::cat062
