// CAT062 system tracks: what a surveillance data processing system knows of each track
// it keeps from all its sensors. The registry rows of the category, then the titles and
// the simple own items (track status, altitudes, movement, target size, fleet).
#include "../core/access_internal.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "cat062_internal.h"

#include <iterator>
#include <utility>

namespace {

using namespace catalex::cat062::layouts;

// Subfield titles, in the same order.
constexpr const char* kI062_110Titles[] = {
    "Mode 5 Summary",
    "Mode 5 PIN/ National",
    "Mode 5 Reported Position",
    "Mode 5 GNSS-derived Altitude",
    "Extended Mode 1 Code in Octal Representation",
    "Time Offset for POS and GA",
    "X Pulse Presence",
};
// The position in the array is the subfield number less one: id 62290001 picks "Track age" and id
// 62290010 the tenth title. Inserting a title in the middle renames the subfields after it.
constexpr const char* kI062_290Titles[] = {
    "Track age",
    "PSR age",
    "SSR age",
    "Mode S age",
    "ADS-C age",
    "ADS-B Extended Squitter age",
    "ADS-B VDL Mode 4 age",
    "ADS-B UAT age",
    "Loop age",
    "Multilateration age",
};
// A few of these titles resemble those of I062/380, but the numbering differs: magnetic heading is
// subfield 7 here and subfield 3 there. The two lists can't be shared or copied from one another
// by position.
constexpr const char* kI062_295Titles[] = {
    "Measured Flight Level age",
    "Mode 1 age",
    "Mode 2 age",
    "Mode 3/A age",
    "Mode 4 age",
    "Mode 5 age",
    "Magnetic Heading age",
    "Indicated Airspeed/Mach Nb age",
    "True Airspeed age",
    "Selected Altitude age",
    "Final State Selected Altitude age",
    "Trajectory Intent Data age",
    "Communications / ACAS Capability and Flight Status age",
    "Status Reported by ADS-B age",
    "ACAS Resolution Advisory Report age",
    "Barometric Vertical Rate age",
    "Geometric Vertical Rate age",
    "Roll Angle age",
    "Track Angle Rate age",
    "Track Angle age",
    "Ground Speed age",
    "Velocity Uncertanty age",
    "Meteorological Data age",
    "Emitter Category age",
    "Position Data age",
    "Geometric Altitude Data age",
    "Position Uncertainty Data age",
    "Mode S MB Data age",
    "Indicated Airspeed Data age",
    "Mach Number Data age",
    "Barometric Pressure Setting Data age",
};
constexpr const char* kI062_340Titles[] = {
    "Sensor Identification",     "Measured Position",           "Measured 3-D Height",
    "Last Measured Mode C Code", "Last Measured Mode 3/A Code", "Report Type",
};
constexpr const char* kI062_380Titles[] = {
    "Target Address",
    "Target Identification",
    "Magnetic Heading",
    "Indicated Airspeed / Mach No",
    "True Airspeed",
    "Selected Altitude",
    "Final State Selected Altitude",
    "Trajectory Intent Status",
    "Trajectory Intent Data",
    "Communications / ACAS Capability and Flight Status reported by Mode-S",
    "Status reported by ADS-B",
    "ACAS Resolution Avisory Report",
    "Brometric Vertical Rate",
    "Geometric Vertical Rate",
    "Roll Angle",
    "Track Angle Rate",
    "Track Angle",
    "Ground Speed",
    "Velocity Uncertainty Category",
    "Met Data",
    "Emitter Category",
    "Position",
    "Geometric Altitude",
    "Position Uncertainty",
    "Mode-S MB Data",
    "Indicated Airspeed",
    "Mach Number",
    "Barometric Pressure Setting",
};
// The titles are plain string literals with static lifetime, so the name getters hand out these
// pointers directly and a caller has nothing to free.
constexpr const char* kI062_390Titles[] = {
    "FPPS Identification Tag",
    "Callsign",
    "IFPS Flight ID",
    "Flight Category",
    "Type of Aircraft",
    "Wake Turbulence Category",
    "Departure Airport",
    "Destination Airport",
    "Runway Designation",
    "Current Cleared Flight Level",
    "Current Control Position",
    "Time of Departure / Arrival",
    "Aircraft Stand",
    "Stand Status",
    "Standard Instrument Departure",
    "Standard Instrument Arrival",
    "Pre-emergency Mode 3/A Code",
    "Pre-emergency Callsign",
};
constexpr const char* kI062_500Titles[] = {
    "Estimated Accuracy Of Track Position (Cartesian)",
    "XY Covariance",
    "Estimated Accuracy Of Track Position (WGS-84)",
    "Estimated Accuracy Of Calculated Track Geometric Altitude",
    "Estimated Accuracy Of Calculated Track Barometric Altitude",
    "Estimated Accuracy Of Track Velocity (Cartesian)",
    "Estimated Accuracy Of Acceleration",
    "Estimated Accuracy Of Rate Of Climb/Descent",
};

// For one compound item this ties the layout table, the titles and the three subfield callbacks
// together by token pasting. The static_assert stops the build when table and titles differ in
// length, for example after a subfield is added to only one of them. It compares counts only, so
// two titles in swapped places still compile; the order has to be kept by hand.
#define AST_062_LAYOUT(iii)                                                                        \
    static_assert(std::size(kI062_##iii) == std::size(kI062_##iii##Titles));                       \
    constexpr ast_compound_layout_t kI062_##iii##Layout = ast_compound_layout(                     \
        kI062_##iii, {ast_subfield_062_##iii##_get_name, ast_subfield_062_##iii##_get_summary,     \
                      ast_subfield_062_##iii##_get_detail_html});
// The seven layouts have to be defined ahead of kRows, whose compound rows take their addresses.
// An item's number is pasted into the names, so it must match the spelling used in kI062_110,
// kI062_110Titles and the callbacks.
AST_062_LAYOUT(110)
AST_062_LAYOUT(290)
AST_062_LAYOUT(295)
AST_062_LAYOUT(340)
AST_062_LAYOUT(380)
AST_062_LAYOUT(390)
AST_062_LAYOUT(500)
#undef AST_062_LAYOUT

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_062_010_encode_ex,
     .decode_ex = ast_dataitem_062_010_decode_ex},
    {.item = 15,
     .get_size = ast_dataitem_get_size_fixed_1_byte,
     .get_summary = ast_dataitem_service_id_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_062_015_encode_ex,
     .decode_ex = ast_dataitem_062_015_decode_ex},
    {.item = 40,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_062_040_encode_ex,
     .decode_ex = ast_dataitem_062_040_decode_ex},
    {.item = 60,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_062_060_encode_ex,
     .decode_ex = ast_dataitem_062_060_decode_ex},
    {.item = 70,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_062_070_encode_ex,
     .decode_ex = ast_dataitem_062_070_decode_ex},
    // The whole FX chain: an item cut short would shift every later item.
    {80, ast_dataitem_get_size_var_unlimited, ast_dataitem_062_080_get_summary,
     ast_dataitem_062_080_get_detail_html, nullptr, ast_dataitem_062_080_decode_ex},
    {.item = 100,
     .get_size = ast_dataitem_get_size_fixed_6_byte,
     .get_summary = ast_dataitem_position_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_100_decode_ex},
    {.item = 105,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .decode_ex = ast_dataitem_062_105_decode_ex},
    {.item = 110,
     .get_size = ast_dataitem_062_110_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_110_decode_ex,
     .subfields = &kI062_110Layout},
    {.item = 120,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_062_120_encode_ex,
     .decode_ex = ast_dataitem_062_120_decode_ex},
    {130, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_062_130_get_summary,
     ast_dataitem_062_130_get_detail_html, nullptr, ast_dataitem_062_130_decode_ex},
    {135, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_062_135_get_summary,
     ast_dataitem_062_135_get_detail_html, nullptr, ast_dataitem_062_135_decode_ex},
    {136, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_062_136_get_summary,
     ast_dataitem_062_136_get_detail_html, nullptr, ast_dataitem_062_136_decode_ex},
    {.item = 185,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_velocity_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_185_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_062_200_get_summary,
     ast_dataitem_062_200_get_detail_html, nullptr, ast_dataitem_062_200_decode_ex},
    {210, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_062_210_get_summary,
     ast_dataitem_062_210_get_detail_html, nullptr, ast_dataitem_062_210_decode_ex},
    {220, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_062_220_get_summary,
     ast_dataitem_062_220_get_detail_html, nullptr, ast_dataitem_062_220_decode_ex},
    {.item = 245,
     .get_size = ast_dataitem_get_size_fixed_7_byte,
     .get_summary = ast_dataitem_target_id_get_summary,
     .get_detail_html = ast_dataitem_target_id_get_detail_html,
     .decode_ex = ast_dataitem_062_245_decode_ex},
    {270, ast_dataitem_get_size_var_3_byte, ast_dataitem_062_270_get_summary,
     ast_dataitem_062_270_get_detail_html, nullptr, ast_dataitem_062_270_decode_ex},
    {.item = 290,
     .get_size = ast_dataitem_062_290_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_290_decode_ex,
     .subfields = &kI062_290Layout},
    {.item = 295,
     .get_size = ast_dataitem_062_295_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_295_decode_ex,
     .subfields = &kI062_295Layout},
    {300, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_062_300_get_summary,
     ast_dataitem_062_300_get_detail_html, nullptr, ast_dataitem_062_300_decode_ex},
    {.item = 340,
     .get_size = ast_dataitem_062_340_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_340_decode_ex,
     .subfields = &kI062_340Layout},
    {.item = 380,
     .get_size = ast_dataitem_062_380_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_380_decode_ex,
     .subfields = &kI062_380Layout},
    {.item = 390,
     .get_size = ast_dataitem_062_390_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_390_decode_ex,
     .subfields = &kI062_390Layout},
    {.item = 500,
     .get_size = ast_dataitem_062_500_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_062_500_decode_ex,
     .subfields = &kI062_500Layout},
    {510, ast_dataitem_062_510_get_size, ast_dataitem_062_510_get_summary,
     ast_dataitem_062_510_get_detail_html, nullptr, ast_dataitem_062_510_decode_ex},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_SPF_decode_ex},
};

} // namespace

// The category goes in twice: 062 as the spelling that names are built from, and 62 as the number.
// Read as a C++ literal, 062 would be octal and mean 50, so the two arguments are not
// interchangeable. This line needs kRows complete above it, and the name lookup it refers to is
// defined further down.
AST_CATEGORY_OPS_WITH_GETTERS(062, 62, ast_dataitem_062_get_name, kRows, catalex::cat062::kGetters)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(062, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(062, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(062, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_decode)
AST_ENCODE_ADAPTER(062, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_encode)
AST_DECODE_ADAPTER(062, 040, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER(062, 040, ast_dataitem_track_number_t, ast_dataitem_track_number_encode)
AST_DECODE_ADAPTER(062, 060, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(062, 060, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(062, 070, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(062, 070, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(062, 100, ast_dataitem_position_cartesian_t,
                   ast_dataitem_position_cartesian_decode)
AST_DECODE_ADAPTER(062, 105, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_DECODE_ADAPTER(062, 120, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(062, 120, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(062, 185, ast_dataitem_velocity_cartesian_t,
                   ast_dataitem_velocity_cartesian_decode)
AST_DECODE_ADAPTER(062, 245, ast_dataitem_target_id_t, ast_dataitem_target_id_decode)
AST_DECODE_ADAPTER(062, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(062, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

extern "C" {

// The sizes of the seven compound items come from the same layout tables that give their subfields
// codes and titles, so a change to a table reaches the size, the code lookup and the count check
// together.
uint64_t ast_dataitem_062_110_get_size(const uint8_t* octets, uint64_t remaining)
{
    // The table is a template argument, which ties each instantiation to one item at compile time.
    // The caller's remaining count goes along unchanged, as the bound on what may be read from
    // octets.
    return catalex::compound::size_by_tables<kI062_110>(octets, remaining);
}

uint64_t ast_dataitem_062_290_get_size(const uint8_t* octets, uint64_t remaining)
{
    return catalex::compound::size_by_tables<kI062_290>(octets, remaining);
}

uint64_t ast_dataitem_062_295_get_size(const uint8_t* octets, uint64_t remaining)
{
    return catalex::compound::size_by_tables<kI062_295>(octets, remaining);
}

uint64_t ast_dataitem_062_340_get_size(const uint8_t* octets, uint64_t remaining)
{
    return catalex::compound::size_by_tables<kI062_340>(octets, remaining);
}

uint64_t ast_dataitem_062_380_get_size(const uint8_t* octets, uint64_t remaining)
{
    return catalex::compound::size_by_tables<kI062_380>(octets, remaining);
}

uint64_t ast_dataitem_062_390_get_size(const uint8_t* octets, uint64_t remaining)
{
    return catalex::compound::size_by_tables<kI062_390>(octets, remaining);
}

uint64_t ast_dataitem_062_500_get_size(const uint8_t* octets, uint64_t remaining)
{
    return catalex::compound::size_by_tables<kI062_500>(octets, remaining);
}

} // extern "C"

namespace {

// A subfield id of the item: its number 1..count, else 0.
unsigned subfield_number(uint32_t subfield_id, uint32_t item_id, size_t count)
{
    // A subfield id is the item id times 1000 plus the subfield number: 62110003 less 62110000
    // gives 3. An id below the item's range wraps round to a huge unsigned value, which does no
    // harm because the next line tests the range before n is used.
    const uint32_t n = subfield_id - item_id * 1000;
    // The division rejects ids of other items and the range test rejects the rest: 62110000 gives
    // n = 0, and 62110008 gives 8 where I062/110 has seven subfields, so both return 0. Callers
    // can use 0 as "not a subfield" because real numbers start at 1, and they subtract 1 to index
    // the tables.
    return subfield_id / 1000 == item_id && n >= 1 && n <= count ? n : 0;
}

} // namespace

// The table answers of every compound item's subfields: size by the layout, code, title.
#define AST_062_SUBFIELD_TABLE(iii)                                                                \
    extern "C" uint64_t ast_subfield_062_##iii##_get_size(const uint8_t* octets,                   \
                                                          uint64_t remaining, uint32_t id)         \
    {                                                                                              \
        return subfield_number(id, 62##iii, std::size(kI062_##iii)) != 0                           \
                   ? ast_subfield_layout_get_size(octets, remaining, id)                           \
                   : 0;                                                                            \
    }                                                                                              \
    extern "C" const char* ast_subfield_062_##iii##_get_id(uint32_t id)                            \
    {                                                                                              \
        const unsigned n = subfield_number(id, 62##iii, std::size(kI062_##iii));                   \
        return n != 0 ? kI062_##iii[n - 1].code : "---";                                           \
    }                                                                                              \
    extern "C" const char* ast_subfield_062_##iii##_get_name(uint32_t id)                          \
    {                                                                                              \
        const unsigned n = subfield_number(id, 62##iii, std::size(kI062_##iii));                   \
        return n != 0 ? kI062_##iii##Titles[n - 1] : "UNKNOWN_SUBFIELD_NAME";                      \
    }
// Each expansion defines the size, code and title functions of one item. The item id is pasted as
// 62##iii, giving decimal 62110; with a leading zero the literal would be octal. For id 62380028
// the number is 28 and the title is entry 27, "Barometric Pressure Setting". An id outside the
// item gets size 0, the code "---" and the title "UNKNOWN_SUBFIELD_NAME", so the text getters
// don't return null.
AST_062_SUBFIELD_TABLE(110)
AST_062_SUBFIELD_TABLE(290)
AST_062_SUBFIELD_TABLE(295)
AST_062_SUBFIELD_TABLE(340)
AST_062_SUBFIELD_TABLE(380)
AST_062_SUBFIELD_TABLE(390)
AST_062_SUBFIELD_TABLE(500)
#undef AST_062_SUBFIELD_TABLE

extern "C" {

// I062/510 composed track number: 3-octet elements (system unit, track number); bit 1
// of an element's third octet says another element follows. A chain that the data end
// inside is refused rather than cut, since the octets after a cut would be misread.
uint64_t ast_dataitem_062_510_get_size(const uint8_t* octets, uint64_t remaining)
{
    // One element is the least the item can hold. Returning here also makes the read of the third
    // octet below valid, since the loop looks at octets[2] before it compares anything with
    // remaining.
    if (octets == nullptr || remaining < 3)
        return 0;
    // From here on size counts whole elements already known to lie within remaining, so
    // octets[size - 1] is the last octet of the latest element.
    uint64_t size = 3;
    // With third octets of 0x01 and then 0x00 and at least 6 octets remaining, the first pass
    // raises size from 3 to 6, the test on octets[5] ends the loop, and the result is 6.
    while ((octets[size - 1] & 0x01) != 0) {
        // The check comes before size grows, so the next loop test can't read past the data. With
        // 5 octets remaining and the first element announcing another, 3 + 3 exceeds 5 and the
        // result is 0.
        if (size + 3 > remaining)
            return 0;
        size += 3;
    }
    return size;
}

} // extern "C"

// These nine bind the items whose structures and decoders are defined below in this source. Only
// decode adapters appear, in step with the null encoder in their registry rows; adding an encoder
// means adding both the adapter and the row entry.
AST_DECODE_ADAPTER(062, 080, ast_dataitem_062_080_t, ast_dataitem_062_080_decode)
AST_DECODE_ADAPTER(062, 130, ast_dataitem_062_130_t, ast_dataitem_062_130_decode)
AST_DECODE_ADAPTER(062, 135, ast_dataitem_062_135_t, ast_dataitem_062_135_decode)
AST_DECODE_ADAPTER(062, 136, ast_dataitem_062_136_t, ast_dataitem_062_136_decode)
AST_DECODE_ADAPTER(062, 200, ast_dataitem_062_200_t, ast_dataitem_062_200_decode)
AST_DECODE_ADAPTER(062, 210, ast_dataitem_062_210_t, ast_dataitem_062_210_decode)
AST_DECODE_ADAPTER(062, 220, ast_dataitem_062_220_t, ast_dataitem_062_220_decode)
AST_DECODE_ADAPTER(062, 270, ast_dataitem_062_270_t, ast_dataitem_062_270_decode)
AST_DECODE_ADAPTER(062, 300, ast_dataitem_062_300_t, ast_dataitem_062_300_decode)

using namespace catalex::items;

namespace {

// Pairs a full item id with the title shown for it. The id includes the category, unlike the item
// field of the registry rows, which holds the bare number.
struct Title
{
    uint32_t id;
    const char* text;
};
// An id is 62 times 1000 plus the item number, so item 80 is 62080. The reserved expansion and
// special purpose fields take 62998 and 62999. A new registry row needs its title here as well, or
// the lookup falls back to the unknown text and logs a warning.
constexpr Title kTitles[] = {
    {62010, "Data Source Identifier"},
    {62015, "Service Identification"},
    {62040, "Track Number"},
    {62060, "Track Mode 3/A Code"},
    {62070, "Time of Track Information"},
    {62080, "Track Status"},
    {62100, "Calculated Track Position (Cartesian)"},
    {62105, "Calculated Position in WGS84 Coordinates"},
    {62110, "Mode 5 Data reports & Extended Mode 1 Code"},
    {62120, "Track Mode 2 Code"},
    {62130, "Calculated Track Geometric Altitude"},
    {62135, "Calculated Track Barometric Altitude"},
    {62136, "Measured Flight Level"},
    {62185, "Calculated Track Velocity (Cartesian)"},
    {62200, "Mode of Movement"},
    {62210, "Calculated Acceleration (Cartesian)"},
    {62220, "Calculated Rate of Climb/Descent"},
    {62245, "Target Identification"},
    {62270, "Target Size & Orientation"},
    {62290, "System Track Update Ages"},
    {62295, "Track Data Age"},
    {62300, "Vehicle Fleet Identification"},
    {62340, "Measured Information"},
    {62380, "Aircraft Derived Data"},
    {62390, "Flight Plan Related Data"},
    {62500, "Estimated Accuracies"},
    {62510, "Composed Track Number"},
    {62998, "Reserved Expansion Field"},
    {62999, "Reserved For Special Purpose Indicator"},
};

// The index is the fleet code carried in the item's octet, so the order is part of the wire
// format. The 17 entries cover codes 0 to 16. Both the decoder of I062/300 and the name lookup
// take their limit from this array's size, and appending a fleet extends both.
constexpr const char* kFleets[] = {
    "UNKNOWN",
    "ATC_MAINTENANCE",
    "AIRPORT_MAINTENANCE",
    "FIRE",
    "BIRD_SCARER",
    "SNOW_PLOUGH",
    "RUNWAY_SWEEPER",
    "EMERGENCY",
    "POLICE",
    "BUS",
    "TUG",
    "GRASS_CUTTER",
    "FUEL",
    "BAGGAGE",
    "CATERING",
    "AIRCRAFT_MAINTENANCE",
    "FOLLOW_ME",
};
// Shared by the MODE-4 and MODE-5 rows. The index is the value that ast_iff_status_from_int
// returned at decoding, not the bits of the octet, so the order here follows that enumeration.
constexpr const char* kIff[] = {"NO_INTERROGATION", "FRIENDLY_TARGET", "UNKNOWN_TARGET",
                                "NO_REPLY"};
// Indexed by the two bits of the SDS field as they arrive, since mapped leaves them unchanged. The
// four entries cover the whole range of two bits.
constexpr const char* kSurveillance[] = {"COMBINED", "COOPERATIVE_ONLY", "NONCOOPERATIVE_ONLY",
                                         "UNDEFINED"};
// The three short tables are printed back to back by the I062/200 summary. This one comes first
// and has no leading space; the next two begin with a space, which is the only separator between
// the parts.
constexpr const char* kTransShort[] = {"T:CONSTANT", "T:RIGHT", "T:LEFT", "T:UND"};
// Shares its index with kLongLong: both are read with the longi bits, so a code must stand at the
// same position in the short and the long table.
constexpr const char* kLongShort[] = {" L:CONSTANT", " L:ACCE", " L:DEACCE", " L:UND"};
constexpr const char* kVertShort[] = {" V:LEVEL", " V:CLIMB", " V:DESCENT", " V:UND"};
// The long wording goes to the detail table, one row per field, so no entry carries a leading
// space or a prefix as the short ones do.
constexpr const char* kTransLong[] = {"CONSTANT_COURSE", "RIGHT_TURN", "LEFT_TURN", "UNDETERMINED"};
constexpr const char* kLongLong[] = {"CONSTANT_GROUNDSPEED", "INCREASING_GROUNDSPEED",
                                     "DECREASING_GROUNDSPEED", "UNDETERMINED"};
constexpr const char* kVertLong[] = {"LEVEL", "CLIMB", "DESCENT", "UNDETERMINED"};

// The gate that the item decoders below pass before they touch item.data. It ties the item to the
// expected id and to a length range, and the null check precedes any read. A caller for an item of
// open length passes UINT64_MAX as the upper bound. When it returns false, the decoder hands back
// its initial value with present not set.
bool item_is(const ast_dataitem_t& item, uint32_t id, uint64_t min_length, uint64_t max_length)
{
    return item.valid == 1 && item.data != nullptr && item.id == id && item.length >= min_length &&
           item.length <= max_length;
}

// ---- I062/080 as data: one row per field ----

using Status = ast_dataitem_062_080_t;

// Tells how a field of the track status is treated after its bits are extracted. The same kind
// steers mapped, which may convert the bits to an enumeration value, and status_text, which picks
// the wording; a new kind has to be considered in both.
enum class Shown : uint8_t
{
    // A plain yes/no bit, printed as 0 or 1.
    flag,
    // Also a single bit, but printed as a word for mono- or multi-sensor instead of a digit.
    track_type,
    height_type,
    altitude_source,
    iff,
    surveillance,
    emergency,
};

// One row describes where a field sits in the item, which member of Status receives it and how it
// is shown. Exactly one of flag and number is non-null, and that choice, not the width, selects
// the path: MORE_RELIABLE_HEIGHT is one bit wide yet is a number field, because its text comes
// from an enumeration.
struct StatusField
{
    uint8_t octet; // from 1
    uint8_t shift; // position of the field's lowest bit, 0 = bit 1
    // Number of bits, turned into a mask by (1 << width) - 1: a width of 3 gives 7.
    uint8_t width;
    uint8_t Status::*flag;
    uint32_t Status::*number;
    // The label counts bits from the start of the item with the highest bit first, whereas shift
    // counts from the low end of the octet. Octet 5 with shift 3 and width 3 starts at 4 * 8 + 7 -
    // 5 = 34 and ends at 36, hence "Bit[34-36]". The text isn't derived, so moving a field means
    // changing both.
    const char* bits;
    const char* label;
    Shown shown;
};

// Fixes the width at 1 and leaves number null, so a row built here always takes the flag path. The
// kind defaults to flag, and track_type is the one row that overrides it.
constexpr StatusField flag_field(uint8_t octet, uint8_t shift, uint8_t Status::*m, const char* bits,
                                 const char* label, Shown shown = Shown::flag)
{
    return {octet, shift, 1, m, nullptr, bits, label, shown};
}
// Leaves flag null, which sends the field through mapped at decoding and through the switch in
// status_text. The kind has no default, as each number field needs its own wording.
constexpr StatusField number_field(uint8_t octet, uint8_t shift, uint8_t width, uint32_t Status::*m,
                                   const char* bits, const char* label, Shown shown)
{
    return {octet, shift, width, nullptr, m, bits, label, shown};
}

using enum Shown;
// Rows must stay in octet order: decoding stops at the first row beyond the item's length, and the
// detail table walks the rows once alongside the octets. A row out of order would be skipped by
// one or the other. Shift 0 is not used by any row because that bit is the FX bit of its octet.
// For ALTITUDE_SOURCE, an octet of 0x14 shifted right by 2 gives 5, and the mask 7 keeps 5.
constexpr StatusField kStatus[] = {
    flag_field(1, 7, &Status::mon, "Bit[0]", "TRACK_TYPE", track_type),
    flag_field(1, 6, &Status::spi, "Bit[1]", "SPI"),
    number_field(1, 5, 1, &Status::mrh, "Bit[2]", "MORE_RELIABLE_HEIGHT", height_type),
    number_field(1, 2, 3, &Status::src, "Bit[3-5]", "ALTITUDE_SOURCE", altitude_source),
    flag_field(1, 1, &Status::cnf, "Bit[6]", "TENTATIVE"),
    flag_field(2, 7, &Status::sim, "Bit[8]", "SIMULATED"),
    flag_field(2, 6, &Status::tse, "Bit[9]", "TRACK_END"),
    flag_field(2, 5, &Status::tsb, "Bit[10]", "TRACK_BEGIN"),
    flag_field(2, 4, &Status::fpc, "Bit[11]", "FP_CORRELATED"),
    flag_field(2, 3, &Status::aff, "Bit[12]", "ADSB_INCONSISTENT"),
    flag_field(2, 2, &Status::stp, "Bit[13]", "SLAVE_TRACK_PROMOTION"),
    flag_field(2, 1, &Status::kos, "Bit[14]", "BACKGROUND_SERVICE"),
    flag_field(3, 7, &Status::ama, "Bit[16]", "AMALGAMATION"),
    number_field(3, 5, 2, &Status::md4, "Bit[17-18]", "MODE-4", iff),
    flag_field(3, 4, &Status::me, "Bit[19]", "MIL_EMERGENCY"),
    flag_field(3, 3, &Status::mi, "Bit[20]", "MIL_IDENTIFICATION"),
    number_field(3, 1, 2, &Status::md5, "Bit[21-22]", "MODE-5", iff),
    flag_field(4, 7, &Status::cst, "Bit[24]", "COASTING"),
    flag_field(4, 6, &Status::psr, "Bit[25]", "PSR_COASTING"),
    flag_field(4, 5, &Status::ssr, "Bit[26]", "SSR_COASTING"),
    flag_field(4, 4, &Status::mds, "Bit[27]", "MODES_COASTING"),
    flag_field(4, 3, &Status::ads, "Bit[28]", "ADSB_COASTING"),
    flag_field(4, 2, &Status::suc, "Bit[29]", "SPECIAL_MODEA_CODE"),
    flag_field(4, 1, &Status::aac, "Bit[30]", "CONFLICT_MODEA_CODE"),
    number_field(5, 6, 2, &Status::sds, "Bit[32-33]", "SUR_STATUS", surveillance),
    number_field(5, 3, 3, &Status::ems, "Bit[34-36]", "EMG_STATUS", emergency),
    flag_field(5, 2, &Status::pft, "Bit[37]", "POTENTIAL_FALSE_TRACK"),
    flag_field(5, 1, &Status::fplt, "Bit[38]", "FPL_TRACK"),
    flag_field(6, 7, &Status::duplicate_mode_a, "Bit[40]", "DUP_MODEA"),
    flag_field(6, 6, &Status::duplicate_fp, "Bit[41]", "DUP_FP"),
    flag_field(6, 5, &Status::duplicate_fp_manual, "Bit[42]", "DUP_FP_DUE_TO_MANUAL_CORRELATION"),
    flag_field(6, 4, &Status::surface, "Bit[43]", "SURFACE_TARGET"),
    flag_field(6, 3, &Status::duplicate_flight_id, "Bit[44]", "DUP_FLIGHT_ID"),
    flag_field(6, 2, &Status::inconsistent_emergency, "Bit[45]", "INCONSISTENT_EMG_CODE"),
    flag_field(6, 1, &Status::mlat_coasting, "Bit[46]", "MLAT_COASTING"),
};
// Labels of the FX bits, entry n - 1 for octet n, at bit 8n - 1. The size of this array also
// limits the detail table to six octets, so a status field added in a seventh octet needs an entry
// here to be shown.
constexpr const char* kFxBits[] = {"Bit[7]", "Bit[15]", "Bit[23]", "Bit[31]", "Bit[39]", "Bit[47]"};

// Converts wire bits to the library's enumeration value for the kinds that have one. What lands in
// Status is therefore the enumeration value, and the matching to_str functions in status_text
// expect that form.
uint32_t mapped(Shown shown, uint32_t bits)
{
    switch (shown) {
    case altitude_source:
        return ast_geometric_altitude_source_from_int(bits);
    case iff:
        return ast_iff_status_from_int(bits);
    case emergency:
        return ast_emergency_status_from_int(bits);
    default:
        // Height type and surveillance status are stored as they come. Flag fields don't reach
        // this function, since the decoder assigns them directly.
        return bits;
    }
}

// Builds the value cell of one detail row from the decoded structure, not from the octets, so the
// text agrees with what a caller of the decoder sees.
Cell<40> status_text(const StatusField& f, const Status& v)
{
    // In v.*f.flag the member access f.flag binds tighter than .*, so the row selects the member
    // and v supplies the object. Flag rows return here, which lets the code below use f.number
    // without a null check.
    if (f.flag != nullptr)
        return f.shown == track_type
                   ? Cell<40>("%s", v.*f.flag ? "MONO_SENSOR_TRACK" : "MULTI_SENSOR_TRACK")
                   : Cell<40>("%d", v.*f.flag);
    const uint32_t n = v.*f.number;
    // After the flag rows have returned, surveillance is the only kind left for the default
    // branch. A new number kind without its own case would be printed with the surveillance
    // wording.
    switch (f.shown) {
    case height_type:
        return Cell<40>("%s", ast_altitude_type_to_str(n));
    case altitude_source:
        return Cell<40>("%s", ast_geometric_altitude_source_to_str(n));
    case emergency:
        return Cell<40>("%s", ast_emergency_status_to_str(n));
    case iff:
        // The value came out of ast_iff_status_from_int, so it is checked against the four names
        // before it is used as an index.
        return Cell<40>("%s", n < 4 ? kIff[n] : "UNKNOWN");
    default:
        return Cell<40>("%s", n < 4 ? kSurveillance[n] : "UNKNOWN");
    }
}

// The fields of the octets present, in one straight run: the table's loop over member
// pointers costs ten times as much, and every system track carries the item.
template <size_t I>
[[gnu::always_inline]] inline void decode_status_field(Status& value, const uint8_t* data)
{
    // Making the row a compile-time constant turns octet, shift and mask into constants and lets
    // the branch below be chosen during compilation, with no member pointer left to follow at run
    // time.
    constexpr StatusField f = kStatus[I];
    // Octets are numbered from 1, hence the - 1. For MODE-4, octet 3 with the value 0x60 shifted
    // right by 5 gives 3, and the mask (1 << 2) - 1 = 3 keeps both bits. The caller must have
    // checked that the octet exists, as there is no bound here.
    const uint32_t bits = (data[f.octet - 1] >> f.shift) & ((1u << f.width) - 1);
    // With if constexpr the branch that doesn't apply is not instantiated, so the null member
    // pointer of the row is never used in an expression.
    if constexpr (f.flag != nullptr)
        value.*f.flag = static_cast<uint8_t>(bits);
    else
        value.*f.number = mapped(f.shown, bits);
}

// The && fold stops at the first row whose octet exceeds length, which is also what keeps the
// reads inside the item. A 2-octet item fills the rows up to BACKGROUND_SERVICE and stops at
// AMALGAMATION; members of absent octets keep their initial value. The item's length decides what
// is present, the FX bits are not looked at again, and octets after the sixth have no rows.
template <size_t... I>
void decode_status(Status& value, const uint8_t* data, uint64_t length, std::index_sequence<I...>)
{
    // The table runs in octet order: the first field past the item's end ends it.
    (void)((kStatus[I].octet <= length && (decode_status_field<I>(value, data), true)) && ...);
}

// A 2-octet two's complement item and its value in its unit: I062/130 (6.25 ft) and
// I062/220 (6.25 ft/min).
template <typename Value, double Value::*Scaled>
Value decode_scaled16(const ast_dataitem_t& item, uint32_t id)
{
    // Used for two structures that differ only in the name of the scaled member, which the second
    // template argument supplies. The expected id is passed in, so an item of the other kind is
    // refused although its length is the same.
    Value value{};
    // Set before the check, so that a refused item still comes back with its unit filled in, the
    // same state the init functions of I062/130 and I062/220 produce.
    value.lsb = 6.25;
    if (!item_is(item, id, 2, 2))
        return value;
    catalex::bits::read_int_be(&value.raw, item.data, 2);
    // The factor is read from lsb, which keeps the scaled value and the reported unit in
    // agreement. Raw 1600 gives 10000 and raw -16 gives -100.
    value.*Scaled = value.raw * value.lsb;
    value.present = 1;
    return value;
}

// The detail of a 2-octet number: the same bits in two units.
void two_unit_detail(char* text, size_t size, const char* label, const char* value,
                     const char* metric_label, const char* metric_value)
{
    // Callers decode, reset the buffer and check present first, so this runs for valid items only.
    // The Cell arguments they pass are temporaries that live until the call's full expression
    // ends; the text pointers are good for the whole of this function but must not be kept.
    Html html(text, size);
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", label, value);
    html.row("Bit[0-15]", metric_label, metric_value);
    html.table_end();
}

} // namespace

extern "C" {

// The search is linear over kTitles, and the result is a literal in all cases, so callers can
// print it without a null check.
const char* ast_dataitem_062_get_name(uint32_t id)
{
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    // The id is turned into text only when logging is on, which spares the unknown case the
    // formatting otherwise.
    if (ast_log_enabled()) {
        char text[10];
        ast_log(AST_LOG_WARNING, "Unknown dataitem name: %s.",
                ast_dataitem_type_to_str(text, sizeof text, id));
    }
    return "Unknown CAT062 Dataitem";
}

// Codes past the table give "UNDEFINED". That differs from the path through the I062/300 decoder,
// which replaces such a code by 0 first: 17 passed here reads "UNDEFINED", while an item carrying
// 17 shows "UNKNOWN".
const char* ast_vehicle_fleet_id_get_name(unsigned id)
{
    return id < std::size(kFleets) ? kFleets[id] : "UNDEFINED";
}

// ======================= I062/080 Track Status =======================
// How the system sees the track: mono- or multi-sensor, which altitude is the better,
// begin/end, flight plan correlation, military IFF, which sensors it coasts on, the
// surveillance and emergency status and the duplicate warnings, octet by octet.

void ast_dataitem_062_080_init(ast_dataitem_062_080_t* value)
{
    // Leaves the structure in the state the decoder returns for a refused item. A null pointer is
    // ignored.
    if (value != nullptr)
        *value = ast_dataitem_062_080_t{};
}

ast_dataitem_062_080_t ast_dataitem_062_080_decode(ast_dataitem_t item)
{
    ast_dataitem_062_080_t value{};
    // The item is an FX chain of open length, so one octet is the only lower limit and there is no
    // upper one. Anything else, such as a wrong id or null data, returns the structure with
    // present not set.
    if (!item_is(item, 62080, 1, UINT64_MAX))
        return value;
    // The index sequence has one index per row of kStatus, so a row added to the table is decoded
    // without any change here.
    decode_status(value, item.data, item.length, std::make_index_sequence<std::size(kStatus)>{});
    value.present = 1;
    return value;
}

void ast_dataitem_062_080_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // If the buffer can't be reset there is nowhere to write, and the decoding is skipped too.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_062_080_t v = ast_dataitem_062_080_decode(item);
    // Only the mono/multi bit of the first octet goes into the summary. For a refused item the
    // text stays as text_reset left it.
    if (v.present)
        text_format(text, size, "TRACK_STS:%s", v.mon ? "MONO" : "MULTI");
}

void ast_dataitem_062_080_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_062_080_t v = ast_dataitem_062_080_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The iterator is declared outside the octet loop and moves on through it, so the table is
    // walked once in total. Each octet consumes its own rows and leaves f at the first row of the
    // next one.
    const StatusField* f = std::begin(kStatus);
    // Two limits apply: the octets the item has and the six that have FX labels. The second keeps
    // kFxBits[octet - 1] in range when a chain runs longer than the table knows.
    for (uint64_t octet = 1; octet <= std::size(kFxBits) && octet <= item.length; ++octet) {
        for (; f != std::end(kStatus) && f->octet == octet; ++f)
            html.row(f->bits, f->label, status_text(*f, v));
        // FX is worked out from the length, not read from the octet: it is 1 when another octet
        // follows. An item of three octets shows 1, 1, 0.
        html.row(kFxBits[octet - 1], "FX", Cell<4>("%d", item.length > octet ? 1 : 0));
    }
    html.table_end();
}

// ======================= altitudes and rates =======================

void ast_dataitem_062_130_init(ast_dataitem_062_130_t* value)
{
    // A zeroed structure alone would report a unit of 0, so the unit is set again after the reset.
    // It has to match the one decode_scaled16 assigns.
    if (value != nullptr) {
        *value = ast_dataitem_062_130_t{};
        value->lsb = 6.25;
    }
}

ast_dataitem_062_130_t ast_dataitem_062_130_decode(ast_dataitem_t item)
{
    // The template arguments choose the structure and the member that receives the feet; the id
    // ensures that only I062/130 is accepted.
    return decode_scaled16<ast_dataitem_062_130_t, &ast_dataitem_062_130_t::altitude>(item, 62130);
}

void ast_dataitem_062_130_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_130_t v = ast_dataitem_062_130_decode(item);
    // text_reset stands first in the condition, so the buffer is reset even when the item was
    // refused. With the operands swapped, a refused item would leave old text in place.
    if (text_reset(text, size) && v.present)
        text_format(text, size, "LEVEL:%.2f LSB:FT", v.altitude);
}

void ast_dataitem_062_130_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_130_t v = ast_dataitem_062_130_decode(item);
    // The metric row is computed from raw with 6.25 ft * 0.3048 = 1.905 m per unit instead of from
    // the printed feet. Raw 1600 shows 10000.00 ft and 3048.00 m.
    if (text_reset(text, size) && v.present)
        two_unit_detail(text, size, "LEVEL LSB:FT", Cell<20>("%.2f", v.altitude), "LEVEL LSB:M",
                        Cell<20>("%.2f", v.raw * 1.905));
}

void ast_dataitem_062_135_init(ast_dataitem_062_135_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_062_135_t{};
        // One unit is a quarter of a flight level, 25 ft.
        value->lsb = 25.0;
    }
}

ast_dataitem_062_135_t ast_dataitem_062_135_decode(ast_dataitem_t item)
{
    // The structure starts out uninitialised and the init call on the next line assigns all of it,
    // so that call has to stay ahead of the first return.
    ast_dataitem_062_135_t value;
    ast_dataitem_062_135_init(&value);
    if (!item_is(item, 62135, 2, 2))
        return value;
    // The top bit of the first octet is the QNH flag, not part of the altitude. Octets 0x81 0x90
    // give qnh = 1, and the remaining 15 bits are 0x190 = 400, so the altitude is 10000 ft.
    value.qnh = item.data[0] >> 7;
    catalex::bits::read_int_be_bits(&value.raw, item.data, 2, 1);
    // The altitude is kept as a whole number and printed with %d, so the factor is the integer 25
    // and not the member lsb. The two have to be changed together.
    value.altitude = value.raw * 25;
    value.present = 1;
    return value;
}

void ast_dataitem_062_135_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_135_t v = ast_dataitem_062_135_decode(item);
    // The suffix marks an altitude that carries the QNH correction. Without the flag nothing is
    // added, so the text ends after the unit.
    if (text_reset(text, size) && v.present)
        text_format(text, size, "ALTITUDE:%d LSB:FT%s", v.altitude, v.qnh ? " QNH" : "");
}

void ast_dataitem_062_135_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_062_135_t v = ast_dataitem_062_135_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "QNH_CORRECTION", Cell<4>("%d", v.qnh));
    html.row("Bit[1-15]", "ALTITUDE LSB:FT", Cell<20>("%d", v.altitude));
    // 25 ft * 0.3048 = 7.62 m per unit, applied to raw: 400 units give 3048.00 m. Both altitude
    // rows describe the same 15 bits.
    html.row("Bit[1-15]", "ALTITUDE LSB:M", Cell<20>("%.2f", v.raw * 7.62));
    html.table_end();
}

void ast_dataitem_062_136_init(ast_dataitem_062_136_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_062_136_t{};
        value->lsb = 25.0;
    }
}

ast_dataitem_062_136_t ast_dataitem_062_136_decode(ast_dataitem_t item)
{
    ast_dataitem_062_136_t value;
    ast_dataitem_062_136_init(&value);
    if (!item_is(item, 62136, 2, 2))
        return value;
    // All 16 bits belong to the number here; unlike I062/135 there is no flag to take out of the
    // top bit.
    catalex::bits::read_int_be(&value.raw, item.data, 2);
    // Despite its name, level is in feet and not in hundreds of feet: raw 1400 becomes 35000,
    // which is flight level 350.
    value.level = value.raw * 25;
    value.present = 1;
    return value;
}

void ast_dataitem_062_136_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_136_t v = ast_dataitem_062_136_decode(item);
    if (text_reset(text, size) && v.present)
        text_format(text, size, "LEVEL:%d LSB:FT", v.level);
}

void ast_dataitem_062_136_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_136_t v = ast_dataitem_062_136_decode(item);
    // Feet are whole numbers since the unit is 25 ft, while metres need two decimals because the
    // unit is 7.62 m. Raw 1400 shows 35000 and 10668.00.
    if (text_reset(text, size) && v.present)
        two_unit_detail(text, size, "LEVEL LSB:FT", Cell<20>("%d", v.level), "LEVEL LSB:M",
                        Cell<20>("%.2f", v.raw * 7.62));
}

void ast_dataitem_062_220_init(ast_dataitem_062_220_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_062_220_t{};
        // Has to stay equal to the unit in decode_scaled16, which fills it in for decoded and
        // refused items alike.
        value->lsb = 6.25;
    }
}

ast_dataitem_062_220_t ast_dataitem_062_220_decode(ast_dataitem_t item)
{
    // Same decoding as I062/130 with feet per minute in place of feet: raw -160 gives a rate of
    // -1000.
    return decode_scaled16<ast_dataitem_062_220_t, &ast_dataitem_062_220_t::rate>(item, 62220);
}

void ast_dataitem_062_220_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_220_t v = ast_dataitem_062_220_decode(item);
    if (text_reset(text, size) && v.present)
        text_format(text, size, "VH:%.2f", v.rate);
}

void ast_dataitem_062_220_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_220_t v = ast_dataitem_062_220_decode(item);
    // The metric factor is again 1.905, now metres per minute. Three decimals show a single unit
    // exactly, as 1.905, where two would round it.
    if (text_reset(text, size) && v.present)
        two_unit_detail(text, size, "CLIMB_DESCENT_RATE LSB:FT/MIN", Cell<20>("%.2f", v.rate),
                        "CLIMB_DESCENT_RATE LSB:M/MIN", Cell<20>("%.3f", v.raw * 1.905));
}

// ======================= I062/200 Mode of Movement =======================

void ast_dataitem_062_200_init(ast_dataitem_062_200_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_062_200_t{};
}

ast_dataitem_062_200_t ast_dataitem_062_200_decode(ast_dataitem_t item)
{
    ast_dataitem_062_200_t value{};
    if (!item_is(item, 62200, 1, 1))
        return value;
    // Three 2-bit codes and one flag are packed from the top down, and the lowest bit is not read.
    // The octet 0x54 gives trans 1, longi 1, vert 1 and adf 0, which the summary prints as
    // "T:RIGHT L:ACCE V:CLIMB".
    const uint8_t o = item.data[0];
    value.trans = o >> 6;
    value.longi = (o >> 4) & 3;
    value.vert = (o >> 2) & 3;
    value.adf = (o >> 1) & 1;
    value.present = 1;
    return value;
}

void ast_dataitem_062_200_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_200_t v = ast_dataitem_062_200_decode(item);
    // The decoder already yields values of 0 to 3; the masks repeat that limit at the point of
    // indexing, so the four-entry tables can't be overrun even if the decoding changes.
    if (text_reset(text, size) && v.present)
        text_format(text, size, "%s%s%s", kTransShort[v.trans & 3], kLongShort[v.longi & 3],
                    kVertShort[v.vert & 3]);
}

void ast_dataitem_062_200_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_062_200_t v = ast_dataitem_062_200_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The same codes as in the summary, looked up in the long tables, followed by the altitude
    // discrepancy flag, which the summary leaves out.
    html.row("Bit[0-1]", "TRANSVERSAL_ACCELERATION", kTransLong[v.trans & 3]);
    html.row("Bit[2-3]", "LONGITUDINAL_ACCELERATION", kLongLong[v.longi & 3]);
    html.row("Bit[4-5]", "VERTICAL_RATE", kVertLong[v.vert & 3]);
    html.row("Bit[6]", "ALTITUDE_DISCREPANCY", Cell<4>("%d", v.adf));
    html.table_end();
}

// ======================= I062/210 Calculated Acceleration (Cartesian) =======================

void ast_dataitem_062_210_init(ast_dataitem_062_210_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_062_210_t{};
        // The two axes carry separate units in the structure, so each component is scaled by its
        // own member in the decoder.
        value->ax_lsb = 0.25;
        value->ay_lsb = 0.25;
    }
}

ast_dataitem_062_210_t ast_dataitem_062_210_decode(ast_dataitem_t item)
{
    ast_dataitem_062_210_t value;
    ast_dataitem_062_210_init(&value);
    if (!item_is(item, 62210, 2, 2))
        return value;
    // The octet is unsigned, so the cast to int8_t is what makes it two's complement. 0xFC becomes
    // -4 and thus -1.00 m/s²; without the cast it would be 252 and give 63.00.
    value.ax_raw = static_cast<int8_t>(item.data[0]);
    value.ay_raw = static_cast<int8_t>(item.data[1]);
    // The signed octet times 0.25 spans -32.00 to 31.75 m/s². Multiplying by the stored unit keeps
    // it in step with what init reports.
    value.ax = value.ax_raw * value.ax_lsb;
    value.ay = value.ay_raw * value.ay_lsb;
    value.present = 1;
    return value;
}

void ast_dataitem_062_210_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_210_t v = ast_dataitem_062_210_decode(item);
    if (text_reset(text, size) && v.present)
        text_format(text, size, "AX:%.2f AY:%.2f", v.ax, v.ay);
}

void ast_dataitem_062_210_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_062_210_t v = ast_dataitem_062_210_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // X is the first octet and Y the second, the order in which the decoder reads them. The rows
    // show the scaled values, not the raw ones.
    html.row("Octect[0]", "ACCERATION_X LSB:M/S^2", Cell<20>("%.2f", v.ax));
    html.row("Octect[1]", "ACCERATION_Y LSB:M/S^2", Cell<20>("%.2f", v.ay));
    html.table_end();
}

// ======================= I062/270 Target Size & Orientation =======================

void ast_dataitem_062_270_init(ast_dataitem_062_270_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_062_270_t{};
        // The orientation has seven bits, so a full circle is split into 128 steps of 2.8125
        // degrees.
        value->orientation_lsb = 360.0 / 128.0;
    }
}

ast_dataitem_062_270_t ast_dataitem_062_270_decode(ast_dataitem_t item)
{
    ast_dataitem_062_270_t value;
    ast_dataitem_062_270_init(&value);
    // The item has one to three octets depending on its extension bits. The lower limit covers the
    // length octet that is always read; the other two are tested one by one below.
    if (!item_is(item, 62270, 1, UINT64_MAX))
        return value;
    // The shift drops the FX bit and leaves seven bits of value. Octets 0x51 0x41 0x46 decode to
    // length 40, orientation raw 32 or 90 degrees, and width 35.
    value.length = item.data[0] >> 1;
    // The presence of the second and third octets is judged by the item's length, not by the FX
    // bits, so no read can go beyond the item.
    if (item.length >= 2) {
        value.orientation_present = 1;
        value.orientation_raw = item.data[1] >> 1;
        value.orientation = value.orientation_raw * value.orientation_lsb;
    }
    // A third octet implies a second, so width_present is never set without orientation_present.
    // The summary relies on this when it tests the width alone.
    if (item.length >= 3) {
        value.width_present = 1;
        value.width = item.data[2] >> 1;
    }
    value.present = 1;
    return value;
}

void ast_dataitem_062_270_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_270_t v = ast_dataitem_062_270_decode(item);
    if (!text_reset(text, size) || !v.present)
        return;
    // Tested from the longest form to the shortest. With the width present the orientation is
    // present too, so all three values can be printed: "L:40 O:90.00 W:35".
    if (v.width_present)
        text_format(text, size, "L:%u O:%.2f W:%u", v.length, v.orientation, v.width);
    else if (v.orientation_present)
        text_format(text, size, "L:%u O:%.2f", v.length, v.orientation);
    else
        text_format(text, size, "L:%u", v.length);
}

void ast_dataitem_062_270_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_062_270_t v = ast_dataitem_062_270_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-7]", "LENGTH LSB:M", Cell<12>("%u", v.length));
    // Optional values get rows only when their octet was there, so an absent orientation isn't
    // shown as 0 degrees.
    if (v.orientation_present) {
        // The raw steps are printed beside the degrees of the next row: 32 steps and 90.00 degrees
        // for the same bits.
        html.row("Bit[9-15]", "ORIENTATION LSB:360/128 DEG", Cell<12>("%u", v.orientation_raw));
        html.row("Bit[9-15]", "ORIENTATION LSB:DEG", Cell<12>("%.2f", v.orientation));
    }
    if (v.width_present)
        html.row("Bit[17-23]", "WIDTH LSB:M", Cell<12>("%u", v.width));
    html.table_end();
}

// ======================= I062/300 Vehicle Fleet Identification =======================

void ast_dataitem_062_300_init(ast_dataitem_062_300_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_062_300_t{};
}

ast_dataitem_062_300_t ast_dataitem_062_300_decode(ast_dataitem_t item)
{
    ast_dataitem_062_300_t value{};
    if (!item_is(item, 62300, 1, 1))
        return value;
    // A code past the table is stored as 0, so fleet is a valid index of kFleets in any decoded
    // structure. The consequence for callers is that 0 stands both for code 0 and for codes the
    // table doesn't list; who needs the difference must look at the octet.
    value.fleet = item.data[0] < std::size(kFleets) ? item.data[0] : 0;
    value.present = 1;
    return value;
}

void ast_dataitem_062_300_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    const ast_dataitem_062_300_t v = ast_dataitem_062_300_decode(item);
    // No bound check is needed on the index, because the decoder has already brought it into
    // range. The name is passed through "%s" and not used as the format itself.
    if (text_reset(text, size) && v.present)
        text_format(text, size, "%s", kFleets[v.fleet]);
}

void ast_dataitem_062_300_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_062_300_t v = ast_dataitem_062_300_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    // Shows the fleet's name without its number, so a code outside the table appears as "UNKNOWN"
    // here, as it does in the summary.
    html.row("Octet[0]", "VEHICLE_FLEET_ID", kFleets[v.fleet]);
    html.table_end();
}

} // extern "C"
