// CAT021 ADS-B target reports: what an aircraft broadcasts about itself (address,
// identification, position, levels, velocities, status), as a ground station relays it.
// Four editions share the category; where an older edition defined an item differently
// under the same number, that form has an id of its own (902 to 911). First the
// typed-access adapters and the tables (titles, subfields, the registry rows), then one
// small function per item operation; the record level is in cat021_records.cpp.
#include "../core/access_internal.h"
#include "../core/convert.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "cat021_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

using namespace catalex::items;
using namespace catalex::cat021;

// Typed access: one decode and (where the item encodes) one encode adapter per item id.
AST_DECODE_ADAPTER(021, 008, ast_dataitem_021_008_t, ast_dataitem_021_008_decode)
AST_COMMON_ADAPTERS(021, 010, data_source_identifier)
AST_COMMON_ADAPTERS(021, 015, service_id)
AST_DECODE_ADAPTER(021, 016, ast_dataitem_021_016_t, ast_dataitem_021_016_decode)
AST_DECODE_ADAPTER(021, 020, ast_dataitem_021_020_t, ast_dataitem_021_020_decode)
AST_ENCODE_ADAPTER(021, 020, ast_dataitem_021_020_t, ast_dataitem_021_020_encode)
AST_COMMON_ADAPTERS(021, 030, time_of_day)
AST_DECODE_ADAPTER(021, 032, ast_dataitem_021_032_t, ast_dataitem_021_032_decode)
AST_ENCODE_ADAPTER(021, 032, ast_dataitem_021_032_t, ast_dataitem_021_032_encode)
AST_DECODE_ADAPTER(021, 040, ast_dataitem_021_040_t, ast_dataitem_021_040_decode)
AST_ENCODE_ADAPTER(021, 040, ast_dataitem_021_040_t, ast_dataitem_021_040_encode)
AST_COMMON_ADAPTERS(021, 070, mode_3a_code)
AST_COMMON_ADAPTERS(021, 071, time_of_day)
AST_COMMON_ADAPTERS(021, 072, time_of_day)
AST_COMMON_ADAPTERS(021, 073, time_of_day)
AST_COMMON_DECODE_ADAPTER(021, 074, time_of_day_high)
AST_COMMON_ADAPTERS(021, 075, time_of_day)
AST_COMMON_DECODE_ADAPTER(021, 076, time_of_day_high)
AST_COMMON_ADAPTERS(021, 077, time_of_day)
AST_COMMON_ADAPTERS(021, 080, target_address)
AST_DECODE_ADAPTER(021, 090, ast_dataitem_021_090_t, ast_dataitem_021_090_decode)
AST_ENCODE_ADAPTER(021, 090, ast_dataitem_021_090_t, ast_dataitem_021_090_encode)
AST_DECODE_ADAPTER(021, 095, ast_dataitem_021_095_t, ast_dataitem_021_095_decode)
AST_ENCODE_ADAPTER(021, 095, ast_dataitem_021_095_t, ast_dataitem_021_095_encode)
AST_SUBFIELDS_DECODE_ADAPTER(021, 110)
AST_DECODE_ADAPTER(021, 130, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_low_decode)
AST_ENCODE_ADAPTER(021, 130, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_low_encode)
AST_DECODE_ADAPTER(021, 131, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(021, 131, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(021, 132, ast_dataitem_021_132_t, ast_dataitem_021_132_decode)
AST_ENCODE_ADAPTER(021, 132, ast_dataitem_021_132_t, ast_dataitem_021_132_encode)
AST_DECODE_ADAPTER(021, 140, ast_dataitem_021_140_t, ast_dataitem_021_140_decode)
AST_ENCODE_ADAPTER(021, 140, ast_dataitem_021_140_t, ast_dataitem_021_140_encode)
AST_DECODE_ADAPTER(021, 145, ast_dataitem_021_145_t, ast_dataitem_021_145_decode)
AST_ENCODE_ADAPTER(021, 145, ast_dataitem_021_145_t, ast_dataitem_021_145_encode)
AST_DECODE_ADAPTER(021, 146, ast_dataitem_021_146_t, ast_dataitem_021_146_decode)
AST_ENCODE_ADAPTER(021, 146, ast_dataitem_021_146_t, ast_dataitem_021_146_encode)
AST_DECODE_ADAPTER(021, 150, ast_dataitem_021_150_t, ast_dataitem_021_150_decode)
AST_ENCODE_ADAPTER(021, 150, ast_dataitem_021_150_t, ast_dataitem_021_150_encode)
AST_DECODE_ADAPTER(021, 151, ast_dataitem_021_151_t, ast_dataitem_021_151_decode)
AST_ENCODE_ADAPTER(021, 151, ast_dataitem_021_151_t, ast_dataitem_021_151_encode)
AST_DECODE_ADAPTER(021, 152, ast_dataitem_021_152_t, ast_dataitem_021_152_decode)
AST_ENCODE_ADAPTER(021, 152, ast_dataitem_021_152_t, ast_dataitem_021_152_encode)
AST_COMMON_ADAPTERS(021, 155, vertical_rate)
AST_COMMON_ADAPTERS(021, 157, vertical_rate)
AST_DECODE_ADAPTER(021, 160, ast_dataitem_021_160_t, ast_dataitem_021_160_decode)
AST_ENCODE_ADAPTER(021, 160, ast_dataitem_021_160_t, ast_dataitem_021_160_encode)
AST_COMMON_DECODE_ADAPTER(021, 161, track_number)
AST_ENCODE_ADAPTER_FOR_ITEM(021, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_COMMON_ADAPTERS(021, 170, aircraft_id)
AST_DECODE_ADAPTER(021, 200, ast_dataitem_021_200_t, ast_dataitem_021_200_decode)
AST_ENCODE_ADAPTER(021, 200, ast_dataitem_021_200_t, ast_dataitem_021_200_encode)
AST_DECODE_ADAPTER(021, 210, ast_dataitem_021_210_t, ast_dataitem_021_210_decode)
AST_ENCODE_ADAPTER(021, 210, ast_dataitem_021_210_t, ast_dataitem_021_210_encode)
AST_SUBFIELDS_DECODE_ADAPTER(021, 220)
AST_DECODE_ADAPTER(021, 230, ast_dataitem_021_230_t, ast_dataitem_021_230_decode)
AST_ENCODE_ADAPTER(021, 230, ast_dataitem_021_230_t, ast_dataitem_021_230_encode)
AST_COMMON_DECODE_ADAPTER(021, 250, modes_mb)
AST_DECODE_ADAPTER(021, 260, ast_dataitem_021_260_t, ast_dataitem_021_260_decode)
AST_DECODE_ADAPTER(021, 271, ast_dataitem_021_271_t, ast_dataitem_021_271_decode)
AST_ENCODE_ADAPTER(021, 271, ast_dataitem_021_271_t, ast_dataitem_021_271_encode)
AST_DECODE_ADAPTER(021, 295, ast_dataitem_021_295_t, ast_dataitem_021_295_decode)
AST_DECODE_ADAPTER(021, 400, ast_dataitem_021_400_t, ast_dataitem_021_400_decode)
AST_DECODE_ADAPTER(021, A02, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_ENCODE_ADAPTER_FOR_ITEM(021, A02, ast_dataitem_position_wgs84_t,
                            ast_dataitem_position_wgs84_encode_for_item)
AST_DECODE_ADAPTER(021, A03, ast_dataitem_021_A03_t, ast_dataitem_021_A03_decode)
AST_ENCODE_ADAPTER(021, A03, ast_dataitem_021_A03_t, ast_dataitem_021_A03_encode)
AST_DECODE_ADAPTER(021, A04, ast_dataitem_021_A04_t, ast_dataitem_021_A04_decode)
AST_ENCODE_ADAPTER(021, A04, ast_dataitem_021_A04_t, ast_dataitem_021_A04_encode)
AST_DECODE_ADAPTER(021, A05, ast_dataitem_021_A05_t, ast_dataitem_021_A05_decode)
AST_ENCODE_ADAPTER(021, A05, ast_dataitem_021_A05_t, ast_dataitem_021_A05_encode)
AST_DECODE_ADAPTER(021, A06, ast_dataitem_021_A06_t, ast_dataitem_021_A06_decode)
AST_ENCODE_ADAPTER(021, A06, ast_dataitem_021_A06_t, ast_dataitem_021_A06_encode)
AST_DECODE_ADAPTER(021, A07, ast_dataitem_021_271_t, ast_dataitem_021_A07_decode)
AST_ENCODE_ADAPTER(021, A07, ast_dataitem_021_271_t, ast_dataitem_021_A07_encode)
AST_DECODE_ADAPTER(021, A08, ast_dataitem_021_A08_t, ast_dataitem_021_A08_decode)
AST_ENCODE_ADAPTER(021, A08, ast_dataitem_021_A08_t, ast_dataitem_021_A08_encode)
AST_DECODE_ADAPTER(021, A09, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_decode)
AST_ENCODE_ADAPTER(021, A09, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_encode)
AST_DECODE_ADAPTER(021, A10, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_decode)
AST_ENCODE_ADAPTER(021, A10, ast_dataitem_vertical_rate_t, ast_dataitem_vertical_rate_no_re_encode)
AST_DECODE_ADAPTER(021, A11, ast_dataitem_021_160_t, ast_dataitem_021_A11_decode)
AST_ENCODE_ADAPTER(021, A11, ast_dataitem_021_160_t, ast_dataitem_021_A11_encode)
AST_DECODE_ADAPTER(021, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(021, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

using enum ast_subfield_size_kind;

// ---- titles ----

struct Title
{
    // The category number times 1000 plus the item number, so 21010 is I021/010 and 21902 is the
    // older edition's form with id 902. The registry rows further down hold the bare item number
    // instead (10, 902), so an item added to both tables is written in two different ways.
    uint32_t id;
    // Points at a string literal, which ast_dataitem_021_get_name hands out as it stands: the text
    // lives as long as the program and nobody frees it.
    const char* text;
};
// Searched from the top by ast_dataitem_021_get_name. The order is for the reader only, but the
// first match wins, so a repeated id would hide the later title. An id without a row gets the
// fallback text of that function.
constexpr Title kTitles[] = {
    {21008, "Aircraft Operational Status"},
    {21010, "Data Source Identifier"},
    {21015, "Service Identification"},
    {21016, "Service Management"},
    {21020, "Emitter Category"},
    {21030, "Time of Day"},
    {21032, "Time of Day Accuracy"},
    {21040, "Target Report Descriptor"},
    {21070, "Mode-3/A Code in Octal Representation"},
    {21071, "Time of Applicability for Position"},
    {21072, "Time of Applicability for Velocity"},
    {21073, "Time of Message Reception for Position"},
    {21074, "Time of Message Reception of Position - High Precision"},
    {21075, "Time of Message Reception for Velocity"},
    {21076, "Time of Message Reception of Velocity - High Precision"},
    {21077, "Time of ASTERIX Report Transmission"},
    {21080, "Target Address"},
    {21090, "Quality Indicators"},
    {21095, "Velocity Accuracy"},
    {21130, "Position in WGS84 Coordinates"},
    {21131, "High-Resolution Position in WGS-84 Coordinates"},
    {21132, "Message Amplitude"},
    {21140, "Geometric Altitude"},
    {21145, "Flight Level"},
    {21146, "Selected Altitude"},
    {21150, "Air Speed"},
    {21151, "True Air Speed"},
    {21152, "Magnetic Heading"},
    {21155, "Barometric Vertical Rate"},
    {21157, "Geometric Vertical Rate"},
    {21160, "Airborne Ground Vector"},
    {21161, "Track Number"},
    {21165, "Track Angle Rate"},
    {21170, "Target Identification"},
    {21200, "Target Status"},
    {21210, "MOPS Version"},
    {21230, "Roll Angle"},
    {21250, "Mode S MB Data"},
    {21260, "ACAS Resolution Advisory Report"},
    {21271, "Surface Capabilities and Characteristics (Ver >= 2.2)"},
    {21295, "Data Ages"},
    {21400, "Receiver ID"},
    {21902, "Position in WGS84 Coordinates (0.23 < Ver <= 0.26)"},
    {21903, "Target Report Descriptor (Ver <= 0.26)"},
    {21904, "Signal Amplitude (Ver = 0.26)"},
    {21905, "Figure of Merit (Ver <= 0.26)"},
    {21906, "Link Technology Indicator (Ver <= 0.26)"},
    {21907, "Surface Capabilities and Characteristics (1.0 <= Ver < 2.2)"},
    {21908, "Target Status (Ver <= 0.26)"},
    {21909, "Barometric Vertical Rate (Ver <= 0.26)"},
    {21910, "Geometric Vertical Rate (Ver <= 0.26)"},
    {21911, "Ground Vector (Ver <= 0.26)"},
    {21912, "Track Angle Rate"},
    {21998, "Reserved Expansion Field"},
    {21999, "Special Purpose Field"},
};

// ---- compound items: the subfields each bit of the primary subfield announces ----

// I021/110: the intent status octet (its FX chain followed to its end), then REP
// trajectory points of 15 octets each.
constexpr ast_subfield_size_t kI021_110[] = {
    {"TIS", item_fx, 1},
    {"TID", rep, 15},
};

// I021/220: meteorological information the aircraft measured.
constexpr ast_subfield_size_t kI021_220[] = {
    {"WS", fixed, 2},
    {"WD", fixed, 2},
    {"TMP", fixed, 2},
    {"TRB", fixed, 1},
};

// I021/295: how old each piece of the report is, one octet (LSB 0.1 s) per item.
constexpr ast_subfield_size_t kI021_295[] = {
    {"AOS", fixed, 1}, {"TRD", fixed, 1}, {"M3A", fixed, 1}, {"QI", fixed, 1},  {"TI", fixed, 1},
    {"MAM", fixed, 1}, {"GH", fixed, 1},  {"FL", fixed, 1},  {"SAL", fixed, 1}, {"FSA", fixed, 1},
    {"AS", fixed, 1},  {"TAS", fixed, 1}, {"MH", fixed, 1},  {"BVR", fixed, 1}, {"GVR", fixed, 1},
    {"GV", fixed, 1},  {"TAR", fixed, 1}, {"TI", fixed, 1},  {"TS", fixed, 1},  {"MET", fixed, 1},
    {"ROA", fixed, 1}, {"ARA", fixed, 1}, {"SCC", fixed, 1},
};
// The 23 rows above and the constant must agree. A subfield added to or dropped from the table
// without changing the constant stops the build here, before code sized by the constant could
// disagree with the table.
static_assert(std::size(kI021_295) == AST_021_295_AGES);

// The same layout object serves twice: ast_dataitem_021_110_get_size measures the item with it,
// and the registry row for item 110 points to it for its subfields. Changing the table therefore
// changes sizing and subfield access together. It has to stay at namespace scope, since the
// constexpr row table stores its address.
constexpr ast_compound_layout_t kI021_110Layout =
    ast_compound_layout(kI021_110, true,
                        {ast_subfield_021_110_get_name, ast_subfield_021_110_get_summary,
                         ast_subfield_021_110_get_detail_html});
// The position in the table is the position of the announcing bit in the primary subfield, so rows
// must not be reordered. With only WS and TRB announced, 2 + 1 = 3 octets follow the primary
// subfield.
constexpr ast_compound_layout_t kI021_220Layout =
    ast_compound_layout(kI021_220, {ast_subfield_021_220_get_name, ast_subfield_021_220_get_summary,
                                    ast_subfield_021_220_get_detail_html});
// A primary octet announces seven subfields and keeps its last bit for FX, so the 23 ages need up
// to four primary octets. With all of them present the item is 4 + 23 = 27 octets long.
constexpr ast_compound_layout_t kI021_295Layout =
    ast_compound_layout(kI021_295, {ast_subfield_021_295_get_name, ast_subfield_021_295_get_summary,
                                    ast_subfield_021_295_get_detail_html});

// item, size rule, summary, detail, encoder, decoder, subfields
constexpr ast_item_row_t kRows[] = {
    {8, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_008_get_summary,
     ast_dataitem_021_008_get_detail_html, nullptr, ast_dataitem_021_008_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_021_010_encode_ex,
     ast_dataitem_021_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_service_id_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_015_encode_ex, ast_dataitem_021_015_decode_ex},
    {16, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_016_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_021_016_decode_ex},
    {20, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_020_get_summary,
     ast_dataitem_021_020_get_detail_html, ast_dataitem_021_020_encode_ex,
     ast_dataitem_021_020_decode_ex},
    {30, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_021_030_encode_ex,
     ast_dataitem_021_030_decode_ex},
    {32, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_032_get_summary,
     ast_dataitem_021_032_get_detail_html, ast_dataitem_021_032_encode_ex,
     ast_dataitem_021_032_decode_ex},
    // Later editions extend the descriptor beyond three octets: the chain is sized to its
    // end without complaint and the known octets decoded.
    {40, ast_dataitem_get_size_var_unlimited, ast_dataitem_021_040_get_summary,
     ast_dataitem_021_040_get_detail_html, ast_dataitem_021_040_encode_ex,
     ast_dataitem_021_040_decode_ex},
    {70, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_code_get_summary,
     ast_dataitem_mode_3a_code_get_detail_html, ast_dataitem_021_070_encode_ex,
     ast_dataitem_021_070_decode_ex},
    {71, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_021_071_encode_ex,
     ast_dataitem_021_071_decode_ex},
    {72, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_021_072_encode_ex,
     ast_dataitem_021_072_decode_ex},
    {73, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_021_073_encode_ex,
     ast_dataitem_021_073_decode_ex},
    {74, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_time_of_day_high_get_summary,
     ast_dataitem_time_of_day_high_get_detail_html, nullptr, ast_dataitem_021_074_decode_ex},
    {75, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_021_075_encode_ex,
     ast_dataitem_021_075_decode_ex},
    {76, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_time_of_day_high_get_summary,
     ast_dataitem_time_of_day_high_get_detail_html, nullptr, ast_dataitem_021_076_decode_ex},
    {77, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_021_077_encode_ex,
     ast_dataitem_021_077_decode_ex},
    {80, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_target_address_get_summary,
     ast_dataitem_target_address_get_detail_html, ast_dataitem_021_080_encode_ex,
     ast_dataitem_021_080_decode_ex},
    {90, ast_dataitem_get_size_var_4_byte, ast_dataitem_021_090_get_summary,
     ast_dataitem_021_090_get_detail_html, ast_dataitem_021_090_encode_ex,
     ast_dataitem_021_090_decode_ex},
    {95, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_095_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_095_encode_ex, ast_dataitem_021_095_decode_ex},
    {.item = 110,
     .get_size = ast_dataitem_021_110_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_021_110_decode_ex,
     .subfields = &kI021_110Layout},
    {130, ast_dataitem_get_size_fixed_6_byte, ast_dataitem_position_wgs84_low_get_summary,
     ast_dataitem_position_wgs84_low_get_detail_html, ast_dataitem_021_130_encode_ex,
     ast_dataitem_021_130_decode_ex},
    {131, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_position_wgs84_get_summary,
     ast_dataitem_position_wgs84_get_detail_html, ast_dataitem_021_131_encode_ex,
     ast_dataitem_021_131_decode_ex},
    {132, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_132_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_132_encode_ex, ast_dataitem_021_132_decode_ex},
    {140, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_140_get_summary,
     ast_dataitem_021_140_get_detail_html, ast_dataitem_021_140_encode_ex,
     ast_dataitem_021_140_decode_ex},
    {145, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_145_get_summary,
     ast_dataitem_021_145_get_detail_html, ast_dataitem_021_145_encode_ex,
     ast_dataitem_021_145_decode_ex},
    {146, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_146_get_summary,
     ast_dataitem_021_146_get_detail_html, ast_dataitem_021_146_encode_ex,
     ast_dataitem_021_146_decode_ex},
    {148, ast_dataitem_get_size_fixed_2_byte}, // size only: final state selected altitude
    {150, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_150_get_summary,
     ast_dataitem_021_150_get_detail_html, ast_dataitem_021_150_encode_ex,
     ast_dataitem_021_150_decode_ex},
    {151, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_151_get_summary,
     ast_dataitem_021_151_get_detail_html, ast_dataitem_021_151_encode_ex,
     ast_dataitem_021_151_decode_ex},
    {152, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_152_get_summary,
     ast_dataitem_021_152_get_detail_html, ast_dataitem_021_152_encode_ex,
     ast_dataitem_021_152_decode_ex},
    {155, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_vertical_rate_get_summary,
     ast_dataitem_vertical_rate_get_detail_html, ast_dataitem_021_155_encode_ex,
     ast_dataitem_021_155_decode_ex},
    {157, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_vertical_rate_get_summary,
     ast_dataitem_vertical_rate_get_detail_html, ast_dataitem_021_157_encode_ex,
     ast_dataitem_021_157_decode_ex},
    {160, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_021_160_get_summary,
     ast_dataitem_021_160_get_detail_html, ast_dataitem_021_160_encode_ex,
     ast_dataitem_021_160_decode_ex},
    {161, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_161_encode_ex, ast_dataitem_021_161_decode_ex},
    {165, ast_dataitem_get_size_var_2_byte}, // size only: rate of turn of editions 0.2x
    {170, ast_dataitem_get_size_fixed_6_byte, ast_dataitem_aircraft_id_get_summary,
     ast_dataitem_aircraft_id_get_detail_html, ast_dataitem_021_170_encode_ex,
     ast_dataitem_021_170_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_200_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_200_encode_ex, ast_dataitem_021_200_decode_ex},
    {210, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_210_get_summary,
     ast_dataitem_021_210_get_detail_html, ast_dataitem_021_210_encode_ex,
     ast_dataitem_021_210_decode_ex},
    {.item = 220,
     .get_size = ast_dataitem_021_220_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_021_220_decode_ex,
     .subfields = &kI021_220Layout},
    {230, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_230_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_230_encode_ex, ast_dataitem_021_230_decode_ex},
    {250, ast_dataitem_get_size_rep_8_byte, ast_dataitem_modes_mb_get_summary,
     ast_dataitem_modes_mb_get_detail_html, nullptr, ast_dataitem_021_250_decode_ex},
    {260, ast_dataitem_get_size_fixed_7_byte, ast_dataitem_021_260_get_summary,
     ast_dataitem_021_260_get_detail_html, nullptr, ast_dataitem_021_260_decode_ex},
    {271, ast_dataitem_get_size_var_2_byte, ast_dataitem_021_271_get_summary,
     ast_dataitem_021_271_get_detail_html, ast_dataitem_021_271_encode_ex,
     ast_dataitem_021_271_decode_ex},
    {.item = 295,
     .get_size = ast_dataitem_021_295_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_021_295_decode_ex,
     .subfields = &kI021_295Layout},
    {400, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_400_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_021_400_decode_ex},
    {902, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_position_wgs84_get_summary,
     ast_dataitem_position_wgs84_get_detail_html, ast_dataitem_021_A02_encode_ex,
     ast_dataitem_021_A02_decode_ex},
    {903, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_A03_get_summary,
     ast_dataitem_021_A03_get_detail_html, ast_dataitem_021_A03_encode_ex,
     ast_dataitem_021_A03_decode_ex},
    {904, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_A04_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_A04_encode_ex, ast_dataitem_021_A04_decode_ex},
    {905, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_021_A05_get_summary,
     ast_dataitem_021_A05_get_detail_html, ast_dataitem_021_A05_encode_ex,
     ast_dataitem_021_A05_decode_ex},
    {906, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_A06_get_summary,
     ast_dataitem_021_A06_get_detail_html, ast_dataitem_021_A06_encode_ex,
     ast_dataitem_021_A06_decode_ex},
    {907, ast_dataitem_021_A07_get_size, ast_dataitem_021_271_get_summary,
     ast_dataitem_021_271_get_detail_html, ast_dataitem_021_A07_encode_ex,
     ast_dataitem_021_A07_decode_ex},
    {908, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_021_A08_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_021_A08_encode_ex, ast_dataitem_021_A08_decode_ex},
    {909, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_vertical_rate_no_re_get_summary,
     ast_dataitem_vertical_rate_no_re_get_detail_html, ast_dataitem_021_A09_encode_ex,
     ast_dataitem_021_A09_decode_ex},
    {910, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_vertical_rate_no_re_get_summary,
     ast_dataitem_vertical_rate_no_re_get_detail_html, ast_dataitem_021_A10_encode_ex,
     ast_dataitem_021_A10_decode_ex},
    {911, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_021_A11_get_summary,
     ast_dataitem_021_A11_get_detail_html, ast_dataitem_021_A11_encode_ex,
     ast_dataitem_021_A11_decode_ex},
    {912, ast_dataitem_get_size_fixed_2_byte}, // size only: I021/165 of editions 2.x
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_021_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_021_SPF_decode_ex},
};

// Connects the record level to this category: one function per value that can be asked of a whole
// record. The two null slots are kinds of value for which CAT021 supplies no getter. The
// designators must keep the order in which the struct declares its members, or the table does not
// compile.
constexpr ast_datarecord_getters_t kGetters = {
    .sacsic = ast_datarecord_021_get_sacsic,
    .timeofday = ast_datarecord_021_get_timeofday,
    .msgtype = ast_datarecord_021_get_msgtype,
    .tracknum = ast_datarecord_021_get_tracknum,
    .squawk = ast_datarecord_021_get_squawk,
    .callsign = ast_datarecord_021_get_callsign,
    .icaoaddr = ast_datarecord_021_get_icaoaddr,
    .coordinate = ast_datarecord_021_get_coordinate,
    .flightlevel = ast_datarecord_021_get_flightlevel,
    .selaltitude = ast_datarecord_021_get_selaltitude,
    .polarcoord = nullptr,
    .heading = ast_datarecord_021_get_heading,
    .speed = ast_datarecord_021_get_speed,
    .cartesianvel = nullptr,
    .vrate = ast_datarecord_021_get_vrate,
};

} // namespace

// Ties the tables of the anonymous namespace to category 21. It has to come after kRows and
// kGetters, which it names, while the name lookup it also takes is defined only further down.
AST_CATEGORY_OPS_WITH_GETTERS(021, 21, ast_dataitem_021_get_name, kRows, kGetters)

extern "C" {

// Finds the title by a linear search over kTitles. The result is never null: an unknown id yields
// a fixed text, so callers can print it without a test.
const char* ast_dataitem_021_get_name(uint32_t id)
{
    // Compares the full id, category included. The id of another category, 48010 for example,
    // therefore never matches and ends in the fallback.
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    // Asking first spares the formatting of the id when logging is off.
    if (ast_log_enabled()) {
        // The local buffer only has to last until ast_log returns, because the formatted id is
        // used as an argument of that call and not kept in the result.
        char text[10];
        ast_log(AST_LOG_WARNING, "Unknown dataitem name: %s.",
                ast_dataitem_type_to_str(text, sizeof text, id));
    }
    return "Unknown CAT021 Dataitem";
}

// ======================= I021/008 Aircraft Operational Status =======================
// What the aircraft's avionics can do and are doing: an active TCAS resolution advisory,
// which trajectory change and target state reports it sends, CDTI, a failed TCAS.

void ast_dataitem_021_008_init(ast_dataitem_021_008_t* value)
{
    // The cleared state equals what the decoder returns for an item it does not accept: present is
    // 0 and the other fields mean nothing.
    init_zero(value);
}

// Unpacks the single octet bit by bit from the top. Example: 0xA4 is 1010 0100, which gives ra =
// 1, tc = 1 (164 >> 5 is 5, and 5 & 3 is 1), cdti = 1 and zero for the rest. Callers learn whether
// the item was usable from present alone, as there is no error code.
ast_dataitem_021_008_t ast_dataitem_021_008_decode(ast_dataitem_t item)
{
    ast_dataitem_021_008_t value{};
    // Must come before data is touched. An item with another id or another length than one octet
    // returns the cleared value, with present still 0.
    if (!fixed_item_is(item, kId008, 1))
        return value;
    const uint8_t o = item.data[0];
    // No mask is needed: o is an unsigned octet, so shifting by seven leaves just the top bit.
    value.ra = o >> 7;
    // TC is two bits (7-6): none, TC+0 reports only, multiple TC reports, reserved.
    value.tc = (o >> 5) & 3;
    value.ts = (o >> 4) & 1;
    value.arv = (o >> 3) & 1;
    value.cdti = (o >> 2) & 1;
    value.not_tcas = (o >> 1) & 1;
    value.sa = o & 1;
    // Set only once the octet has been accepted. It tells a report with all flags clear from no
    // report at all, two cases in which the other fields look the same.
    value.present = 1;
    return value;
}

namespace {
// Indexed by the two-bit tc. The empty first entry makes tc 0 add nothing to the summary, and the
// others end in a space because the words are strung together directly.
constexpr const char* kTcWords[] = {"", "TC0 ", "TC_MULTI ", "TC_RESERVED "};
// Same index as kTcWords, but here the zero case has a visible text, since the detail table shows
// the row whatever the value.
constexpr const char* kTcTexts[] = {"NO", "TC+0", "MULTIPLE", "RESERVED"};
} // namespace

// Adds one word per set flag, in the order of the bits from the top. The octet 0xA4 gives RA, TC0
// and CDTI. An item that does not decode leaves the text as text_reset left it, which differs from
// the NO_INFO of a valid octet without flags.
void ast_dataitem_021_008_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // Done before decoding so that the early return below does not leave an earlier text in the
    // caller's buffer.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_008_t v = ast_dataitem_021_008_decode(item);
    if (!v.present)
        return;
    Words words(text, size);
    if (v.ra)
        words.add("RA ");
    // The mask keeps the index within the four entries whatever tc holds. No test for zero is
    // needed because that entry is empty.
    words.add(kTcWords[v.tc & 3]);
    if (v.ts)
        words.add("TS ");
    if (v.arv)
        words.add("ARV ");
    if (v.cdti)
        words.add("CDTI ");
    if (v.not_tcas)
        words.add("NO_TCAS ");
    if (v.sa)
        words.add("SA ");
    // The argument is the fallback for a valid item none of whose flags contributed a word.
    words.finish("NO_INFO");
}

// Lists clear flags as well as set ones, unlike the summary, so the reader can tell "no" from "not
// reported". The table is begun only after the item has decoded, so an unusable item produces no
// empty table frame.
void ast_dataitem_021_008_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_008_t v = ast_dataitem_021_008_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Item", "Value");
    html.row("TCAS_RA_ACTIVE", yes_no(v.ra));
    html.row("TC_CAPABILITY", kTcTexts[v.tc & 3]);
    html.row("TS_CAPABILITY", yes_no(v.ts));
    html.row("ARV_CAPABILITY", yes_no(v.arv));
    html.row("CDTI_OPERATIONAL", yes_no(v.cdti));
    html.row("TCAS_NO_OPERATIONAL", yes_no(v.not_tcas));
    html.row("SINGLE_ANTENNA", yes_no(v.sa));
    html.table_end();
}

// ======================= I021/016 Service Management =======================
// How often the ground station sends reports of this target; 0 means on every update.

void ast_dataitem_021_016_init(ast_dataitem_021_016_t* value)
{
    // Clearing alone is not enough for this type: the scale has to be filled in afterwards, which
    // is why this initialiser is written out and tests for null itself.
    if (value != nullptr) {
        *value = ast_dataitem_021_016_t{};
        // Set even when no item is decoded, so a reader of the struct finds the scale in it
        // whether or not present is set.
        value->pr_lsb = kPeriodLsb;
    }
}

// Keeps the period twice: pr_raw as the octet received and pr scaled by kPeriodLsb. The raw form
// matters because the summary picks its special cases by it.
ast_dataitem_021_016_t ast_dataitem_021_016_decode(ast_dataitem_t item)
{
    ast_dataitem_021_016_t value;
    // Used in place of value{} so that a refused item still comes back with pr_lsb set.
    ast_dataitem_021_016_init(&value);
    if (!fixed_item_is(item, kId016, 1))
        return value;
    value.pr_raw = item.data[0];
    // Computed from pr_raw, so the line above has to run first.
    value.pr = value.pr_raw * kPeriodLsb;
    value.present = 1;
    return value;
}

void ast_dataitem_021_016_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_016_t v = ast_dataitem_021_016_decode(item);
    if (!v.present)
        return;
    // The two ends of the range are tested on the raw octet, which compares exactly, and not on
    // the scaled floating-point period.
    if (v.pr_raw == 0)
        text_format(text, size, "DATA_DRIVEN_MODE");
    else if (v.pr_raw == 255)
        text_format(text, size, "PR:>=%.2fSEC", v.pr);
    else
        text_format(text, size, "PR:%.2fSEC", v.pr);
}

// ======================= I021/020 Emitter Category =======================
// The kind of aircraft or vehicle: light, heavy, rotorcraft, glider, surface vehicle...

void ast_dataitem_021_020_init(ast_dataitem_021_020_t* value)
{
    init_zero(value);
}

ast_dataitem_021_020_t ast_dataitem_021_020_decode(ast_dataitem_t item)
{
    ast_dataitem_021_020_t value{};
    if (!fixed_item_is(item, kId020, 1))
        return value;
    // The octet passes through the library's category enumeration, and the enumerator's number is
    // stored as a plain integer. The text functions turn it back into unsigned for the lookup.
    value.emitter_category = static_cast<int32_t>(ast_emitter_category_from_int(item.data[0]));
    value.present = 1;
    return value;
}

// Writes the stored category number as one octet. A refusal is signalled by the returned item,
// which carries the buffer and the id but zero in its other two fields, and the buffer is then
// untouched. The encoders below that build the same result item follow this convention.
ast_dataitem_t ast_dataitem_021_020_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_020_t* value)
{
    ast_dataitem_t result{buffer, 0, kId020, 0};
    // The order of the tests matters: value is dereferenced only after can_encode has accepted the
    // arguments. The range test keeps the cast below from wrapping, since 256 would otherwise be
    // written as 0.
    if (!can_encode(buffer, size, value, 1) || value->emitter_category < 0 ||
        value->emitter_category > 255)
        return result;
    buffer[0] = static_cast<uint8_t>(value->emitter_category);
    return encoded(buffer, kId020, 1);
}

void ast_dataitem_021_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_020_t v = ast_dataitem_021_020_decode(item);
    // The last argument selects the form of the text: 0 here in the summary, 1 in the detail
    // table.
    if (v.present)
        text_format(text, size, "EMITTER:%s",
                    ast_emitter_category_to_str(static_cast<unsigned>(v.emitter_category), 0));
}

void ast_dataitem_021_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_020_t v = ast_dataitem_021_020_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Value", "Description");
    // The Cell is a temporary that lives until the end of this full expression, so its text is
    // valid while row runs. It must not be kept in a pointer for later use.
    html.row(Cell<8>("%d", v.emitter_category),
             ast_emitter_category_to_str(static_cast<unsigned>(v.emitter_category), 1));
    html.table_end();
}

// ======================= I021/032 Time of Day Accuracy =======================
// How far the time stamps of the report may be off, in 1/256 s.

void ast_dataitem_021_032_init(ast_dataitem_021_032_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_021_032_t{};
        // As with the report period, the scale is present even in a value that was never decoded.
        value->lsb = kTodAccuracyLsb;
    }
}

// Stores only the raw count. The text functions do the conversion to seconds themselves, so no
// scaled field has to be kept in step with raw.
ast_dataitem_021_032_t ast_dataitem_021_032_decode(ast_dataitem_t item)
{
    ast_dataitem_021_032_t value;
    ast_dataitem_021_032_init(&value);
    if (!fixed_item_is(item, kId032, 1))
        return value;
    value.raw = item.data[0];
    value.present = 1;
    return value;
}

// Only raw goes on the wire; lsb is not consulted, so changing it in the struct has no effect on
// the octet. A raw value of 128 stands for half a second and is written as 0x80.
ast_dataitem_t ast_dataitem_021_032_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_032_t* value)
{
    ast_dataitem_t result{buffer, 0, kId032, 0};
    if (!can_encode(buffer, size, value, 1) || value->raw > 255)
        return result;
    buffer[0] = static_cast<uint8_t>(value->raw);
    return encoded(buffer, kId032, 1);
}

void ast_dataitem_021_032_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_032_t v = ast_dataitem_021_032_decode(item);
    // The divisor is written as 256.0 to force floating-point division; with integers each raw
    // value up to 255 would come out as zero. Two decimals round the smallest step away: raw 1 is
    // 0.0039 s and prints as 0.00, raw 2 prints as 0.01.
    if (v.present)
        text_format(text, size, "TOD_ACCU:%.2fS", v.raw / 256.0);
}

void ast_dataitem_021_032_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_032_t v = ast_dataitem_021_032_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Item", "Value");
    // The unscaled count is shown beside the seconds because the rounding in the next row makes
    // small values hard to tell apart.
    html.row("TOD_ACCURACY LSB=1/256S", Cell<12>("%u", v.raw));
    html.row("TOD_ACCURACY LSB=S", Cell<12>("%.2f", v.raw / 256.0));
    html.table_end();
}

// ======================= I021/040 Target Report Descriptor =======================
// Octet 1: what kind of address the target uses and how finely it reports its altitude;
// octet 2: differential correction, ground bit, simulation and test flags, confidence;
// octet 3: which of the ground station's plausibility checks failed.

void ast_dataitem_021_040_init(ast_dataitem_021_040_t* value)
{
    // Zero is a meaningful setting for the fields of this item, so after this call it is present,
    // not the fields, that says nothing has been decoded.
    init_zero(value);
}

namespace {
// Altitude reporting capability back to the wire: see kArcOfWire.
constexpr uint8_t kWireOfArc[] = {2, 0, 1, 3};
} // namespace

ast_dataitem_021_040_t ast_dataitem_021_040_decode(ast_dataitem_t item)
{
    // The unpacking itself is done by decode_040; of_id puts the condition on the item id in front
    // of it.
    return decode_040(of_id(item, kId040));
}

// Builds three octets in a local array, finds how many are needed, and only then writes to the
// caller's buffer. Example: gbs = 1 with the other fields zero gives 0x10, 0x40, 0x00 in the array
// (arc 0 is 2 on the wire, and 2 << 3 is 0x10). The length is 2, and the FX bit turns the first
// octet into 0x11, so the buffer receives 0x11 0x40.
ast_dataitem_t ast_dataitem_021_040_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_040_t* value)
{
    ast_dataitem_t result{buffer, 0, kId040, 0};
    // Asks for one octet only, because the real length is not known until the fields have been
    // packed. The second size test below covers the longer forms.
    if (!can_encode(buffer, size, value, 1))
        return result;
    const ast_dataitem_021_040_t& v = *value;
    // A scratch copy, so that a refusal for lack of room leaves the caller's buffer as it was.
    uint8_t o[3];
    // An address type outside 0 to 3 is not refused but written as 4, which is the RESERVED entry
    // of the detail table.
    const int atp = v.atp >= 0 && v.atp <= 3 ? v.atp : 4;
    // The capability is stored in another order than on the wire, so it goes through the table: 0
    // is written as 2, 1 as 0, 2 as 1, and 3 stays 3. Anything outside that range is written as 3,
    // and the range test also guards the table index.
    const uint8_t arc = v.arc >= 0 && v.arc <= 3 ? kWireOfArc[v.arc] : 3;
    // The shifts leave bit 0 clear in the three octets; the loop at the end owns that bit and sets
    // it as FX where another octet follows.
    o[0] = static_cast<uint8_t>(atp << 5 | arc << 3 | (v.rc & 1) << 2 | (v.rab & 1) << 1);
    // Folds the confidence level into its two bits: 0, 1 and 2 are kept, and any other value,
    // negative ones included, becomes 3, the UNKNOWN entry of the detail table. A plain mask would
    // turn 4 into 0 and so report it as VALID.
    const uint8_t cl = v.cl == 1 || v.cl == 2 ? static_cast<uint8_t>(v.cl) : v.cl != 0 ? 3 : 0;
    o[1] = static_cast<uint8_t>((v.dcr & 1) << 7 | (v.gbs & 1) << 6 | (v.sim & 1) << 5 |
                                (v.tst & 1) << 4 | (v.saa & 1) << 3 | cl << 1);
    o[2] = static_cast<uint8_t>((v.llc & 1) << 6 | (v.ipc & 1) << 5 | (v.nogo & 1) << 4 |
                                (v.cpr & 1) << 3 | (v.ldpj & 1) << 2 | (v.rcf & 1) << 1);
    // The item is as long as its last non-zero extension; a buffer too short for it is
    // refused rather than losing the flags that do not fit.
    const uint64_t length = o[2] != 0 ? 3 : o[1] != 0 ? 2 : 1;
    // Comes before the loop on purpose: once writing has begun, the item can no longer be refused
    // without having changed the buffer.
    if (size < length)
        return result;
    // Octets before the last get FX = 1 and the last gets 0. An octet in the middle that is all
    // zero is still written, as a bare 0x01, when a later one has content, because a reader
    // reaches the third octet only through the second.
    for (uint64_t k = 0; k < length; ++k)
        buffer[k] = static_cast<uint8_t>(o[k] | (k + 1 < length ? 1 : 0));
    return encoded(buffer, kId040, length);
}

// Mentions only what sets a target apart from ordinary traffic: ground bit, simulation and test.
// These sit in the second octet, so an item of one octet reads TARGET:NORMAL. Address type,
// capability and the failed checks appear in the detail table alone.
void ast_dataitem_021_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_040_t v = ast_dataitem_021_040_decode(item);
    if (!v.present)
        return;
    Words words(text, size);
    words.prefix("TARGET:");
    if (v.gbs)
        words.add("GBS ");
    if (v.sim)
        words.add("SIM ");
    if (v.tst)
        words.add("TST ");
    words.finish("NORMAL");
}

void ast_dataitem_021_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    // The fifth entry belongs to the value 4, to which the encoder folds address types outside 0
    // to 3.
    static constexpr const char* kAtp[] = {"24-BIT_ICAO_ADDRESS", "DUPLICATED_ADDRESS",
                                           "SURFACE_VEHICLE_ADDRESS", "ANONYMOUS_ADDRESS",
                                           "RESERVED"};
    static constexpr const char* kCl[] = {"VALID", "SUSPECT", "NO_INFO", "UNKNOWN"};
    Html html(text, size);
    const ast_dataitem_021_040_t v = ast_dataitem_021_040_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    // The index is used without a mask, so this line relies on the decoder to keep atp between 0
    // and 4. Letting more values through there means extending kAtp as well.
    html.row("Bit[1-3]", "ATP", "ADDRESS_TYPE", kAtp[v.atp]);
    html.row("Bit[4-5]", "ARC", "ALTITUDE_REPORT_CAPABILITY", arc_text(v.arc));
    html.row("Bit[6]", "RC", "RANGE_CHECK", flag_text(v.rc));
    html.row("Bit[7]", "RAB", "FIXED_TRANSPONDER_REPORT", flag_text(v.rab));
    // Decided by the length of the item and not by the field values, because a missing octet and
    // an octet of zeros leave the same zeros in the struct. Rows appear only for octets that were
    // received.
    if (item.length >= 2) {
        html.row("Bit[9]", "DCR", "DIFFERENTIAL_CORRECTION", flag_text(v.dcr));
        html.row("Bit[10]", "GBS", "GROUND_BIT_SET", flag_text(v.gbs));
        html.row("Bit[11]", "SIM", "SIMULATED_TARGET_REPORT", flag_text(v.sim));
        html.row("Bit[12]", "TST", "TEST_TARGET", flag_text(v.tst));
        html.row("Bit[13]", "SAA", "NO_SELECTED_ALTITUDE_CAPABILITY", flag_text(v.saa));
        html.row("Bit[14-15]", "CL", "CONFIDENCE_LEVEL", kCl[v.cl & 3]);
    }
    // There is no upper limit: an item with more than three octets shows the rows of the first
    // three and says nothing of the rest.
    if (item.length >= 3) {
        html.row("Bit[17-18]", "---", "SPARE", "0");
        html.row("Bit[19]", "IPC", "INDEPENDENT_PONSITION_CHECK_FAILED", flag_text(v.ipc));
        html.row("Bit[20]", "NOGO", "NOGO_BIT_SET", flag_text(v.nogo));
        html.row("Bit[21]", "CPR", "CPR_VALIDATION_FAILED", flag_text(v.cpr));
        html.row("Bit[22]", "LDPJ", "LDPJ_DETECTED", flag_text(v.ldpj));
        html.row("Bit[23]", "RCF", "RANGE_CHECK_FAILED", flag_text(v.rcf));
    }
    html.table_end();
}

// ======================= I021/090 Quality Indicators =======================
// How good the position and velocity are, as the aircraft rates them: navigation
// uncertainty or accuracy categories (NUC/NAC), integrity (NIC, SIL, SDA, PIC), and the
// geometric vertical accuracy.

void ast_dataitem_021_090_init(ast_dataitem_021_090_t* value)
{
    // As for the descriptor, zero is a legal quality value, so only present separates an empty
    // struct from the lowest rating.
    init_zero(value);
}

ast_dataitem_021_090_t ast_dataitem_021_090_decode(ast_dataitem_t item)
{
    // The layout of the octets is known to decode_090; the condition on the id is added here.
    return decode_090(of_id(item, kId090));
}

// Packs up to four octets and sends no more than the last one with content. Example: nucp_nic = 8,
// sil = 3 and nacp = 9 pack to 0x10 and 0x72 (3 << 5 is 0x60, 9 << 1 is 0x12). The length is 2 and
// the buffer receives 0x11 0x72. If only pic is set, to 7, all four octets are needed: 0x01 0x01
// 0x01 0x70.
ast_dataitem_t ast_dataitem_021_090_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_090_t* value)
{
    ast_dataitem_t result{buffer, 0, kId090, 0};
    if (!can_encode(buffer, size, value, 1))
        return result;
    const ast_dataitem_021_090_t& v = *value;
    // A field wider than its bits would spill into its neighbour: such a value is refused.
    if (v.nucr_nacv > 7 || v.nucp_nic > 15 || v.nic_baro > 1 || v.sil > 3 || v.nacp > 15 ||
        v.sil_s > 1 || v.sda > 3 || v.gva > 3 || v.pic > 15)
        return result;
    // Bit 0 stays clear in the four octets, left for FX. The shifts are correct only because the
    // range test above has passed: nucp_nic = 16, for instance, would be shifted to 0x20 and so
    // change nucr_nacv.
    const uint8_t o[4] = {
        static_cast<uint8_t>(v.nucr_nacv << 5 | v.nucp_nic << 1),
        static_cast<uint8_t>(v.nic_baro << 7 | v.sil << 5 | v.nacp << 1),
        static_cast<uint8_t>(v.sil_s << 5 | v.sda << 3 | v.gva << 1),
        static_cast<uint8_t>(v.pic << 4),
    };
    // Looks from the back for the last octet with content. The first octet is sent even when it is
    // zero, so a struct full of zeros encodes as the single octet 0x00. Decoding that gives the
    // same field values as zeros sent in extensions.
    const uint64_t length = o[3] != 0 ? 4 : o[2] != 0 ? 3 : o[1] != 0 ? 2 : 1;
    // The general check above asked for one octet only; a buffer too short for the extensions is
    // refused here, before the first write.
    if (size < length)
        return result;
    // Sets FX on the octets before the last one, so a reader that follows the chain stops exactly
    // at length.
    for (uint64_t k = 0; k < length; ++k)
        buffer[k] = static_cast<uint8_t>(o[k] | (k + 1 < length ? 1 : 0));
    return encoded(buffer, kId090, length);
}

void ast_dataitem_021_090_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_090_t v = ast_dataitem_021_090_decode(item);
    // The two fields hold either the older uncertainty category or the newer accuracy or integrity
    // category, depending on the edition. The summary uses the older labels for both.
    if (v.present)
        text_format(text, size, "NUCR:%u NUCP:%u", v.nucr_nacv, v.nucp_nic);
}

void ast_dataitem_021_090_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_090_t v = ast_dataitem_021_090_decode(item);
    if (!v.present)
        return;
    using U = Cell<12>;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-2]", "NUC_R, NAC_V", U("%u", v.nucr_nacv));
    html.row("Bit[3-6]", "NUC_P, NIC", U("%u", v.nucp_nic));
    // FX is derived from the item's length here and in the rows for the second and third octets,
    // as the decoded struct does not keep the bit itself.
    html.row("Bit[7]", "FX", flag_text(item.length > 1));
    // The extensions nest: an item of three octets passes this test and the next one, so the rows
    // build up in wire order and stop where the item stops.
    if (item.length >= 2) {
        html.row("Bit[8]", "NIC_BARO", U("%u", v.nic_baro));
        html.row("Bit[9-10]", "SIL", U("%u", v.sil));
        html.row("Bit[11-14]", "NAC_P", U("%u", v.nacp));
        html.row("Bit[15]", "FX", flag_text(item.length > 2));
    }
    if (item.length >= 3) {
        html.row("Bit[16-17]", "SPARE", "0");
        html.row("Bit[18]", "SIL_S", U("%u", v.sil_s));
        html.row("Bit[19-20]", "SDA", U("%u", v.sda));
        html.row("Bit[21-22]", "GVA", U("%u", v.gva));
        html.row("Bit[23]", "FX", flag_text(item.length > 3));
    }
    if (item.length >= 4) {
        html.row("Bit[24-27]", "PIC", U("%u", v.pic));
        html.row("Bit[28-30]", "SPARE", "0");
        // A constant, since the fourth octet is the last one this item defines.
        html.row("Bit[31]", "FX", "0");
    }
    html.table_end();
}

// ======================= I021/095, 132, 400: one-octet values =======================
// Velocity accuracy (editions 0.2x), message amplitude in dBm, and the ground station's
// receiver that heard the message.

void ast_dataitem_021_095_init(ast_dataitem_021_095_t* value)
{
    init_zero(value);
}

// The octet is the value itself, without bit fields or scale, so the shared template for one-octet
// items does the work and needs only the type and the id.
ast_dataitem_021_095_t ast_dataitem_021_095_decode(ast_dataitem_t item)
{
    return octet_value<ast_dataitem_021_095_t>(item, kId095);
}

ast_dataitem_t ast_dataitem_021_095_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_095_t* value)
{
    // The last two arguments are the limits the value must keep to; here they span the unsigned
    // octet.
    return encode_octet_value(buffer, size, value, kId095, 0, 255);
}

void ast_dataitem_021_095_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_095_t v = ast_dataitem_021_095_decode(item);
    if (v.present)
        text_format(text, size, "VA:%u", v.value);
}

void ast_dataitem_021_132_init(ast_dataitem_021_132_t* value)
{
    init_zero(value);
}

ast_dataitem_021_132_t ast_dataitem_021_132_decode(ast_dataitem_t item)
{
    // The extra template argument is the difference from I021/095: the amplitude is a signed
    // octet, in line with the limits of the encoder and the %d of the summary.
    return octet_value<ast_dataitem_021_132_t, true>(item, kId132);
}

ast_dataitem_t ast_dataitem_021_132_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_132_t* value)
{
    // The limits of a signed octet. An amplitude of -80 dBm fits and goes out as 0xB0, because 256
    // - 80 is 176.
    return encode_octet_value(buffer, size, value, kId132, -128, 127);
}

void ast_dataitem_021_132_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_132_t v = ast_dataitem_021_132_decode(item);
    if (v.present)
        text_format(text, size, "MAM:%d", v.value);
}

void ast_dataitem_021_400_init(ast_dataitem_021_400_t* value)
{
    init_zero(value);
}

// Decode only: this item has no encoder here, and its registry row has a null pointer in the
// encoder's place.
ast_dataitem_021_400_t ast_dataitem_021_400_decode(ast_dataitem_t item)
{
    return decode_400(of_id(item, kId400));
}

void ast_dataitem_021_400_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_400_t v = ast_dataitem_021_400_decode(item);
    if (v.present)
        text_format(text, size, "RID:%u", v.value);
}

// ======================= I021/200 Target Status =======================
// Intent change, LNAV engaged, military emergency, the emergency or priority the crew
// selected, and the surveillance status (alert, SPI) of the transponder.

void ast_dataitem_021_200_init(ast_dataitem_021_200_t* value)
{
    init_zero(value);
}

ast_dataitem_021_200_t ast_dataitem_021_200_decode(ast_dataitem_t item)
{
    // Filters by id and leaves the bit layout to decode_200; the encoder below shows the same
    // layout from the other side.
    return decode_200(of_id(item, kId200));
}

// The item is one octet whatever the values, so the single size check of can_encode is enough.
// Example: icf = 1, ps = 3 and ss = 2 give 0x80 | 0x0C | 0x02 = 0x8E.
ast_dataitem_t ast_dataitem_021_200_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_200_t* value)
{
    ast_dataitem_t result{buffer, 0, kId200, 0};
    if (!can_encode(buffer, size, value, 1))
        return result;
    // Values wider than their field are cut to its bits, not refused as in I021/090: ps = 9 is
    // written as 1. The masks keep neighbouring fields intact, but a caller who wants an error for
    // such a value has to check it beforehand.
    buffer[0] = static_cast<uint8_t>((value->icf & 1) << 7 | (value->lnav & 1) << 6 |
                                     (value->me & 1) << 5 | (value->ps & 7) << 2 | (value->ss & 3));
    return encoded(buffer, kId200, 1);
}

void ast_dataitem_021_200_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // Indexed by the two-bit surveillance status. The words begin with a space because the format
    // string puts them straight after the emergency text.
    static constexpr const char* kSurveillance[] = {" SUR:NO_RPT", " SUR:PERM_ALR", " SUR:TEMP_ALR",
                                                    " SUR:SPI"};
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_200_t v = ast_dataitem_021_200_decode(item);
    // Both parts are printed even when they report nothing special, so a quiet target still shows
    // its emergency text and SUR:NO_RPT.
    if (v.present)
        text_format(text, size, "EMG:%s%s",
                    ast_emergency_status_to_str(static_cast<unsigned>(v.ps)),
                    kSurveillance[v.ss & 3]);
}

// ======================= I021/210 MOPS Version =======================
// Which edition of the ADS-B avionics standard the transmitter follows, over which link.

void ast_dataitem_021_210_init(ast_dataitem_021_210_t* value)
{
    init_zero(value);
}

// Splits the octet into a flag, a three-bit version and a three-bit link type. Example: 0x12 is
// 0001 0010, which gives vns = 0, vn = 2 and ltt = 2, that is DO-260B over 1090ES.
ast_dataitem_021_210_t ast_dataitem_021_210_decode(ast_dataitem_t item)
{
    ast_dataitem_021_210_t value{};
    if (!fixed_item_is(item, kId210, 1))
        return value;
    const uint8_t o = item.data[0];
    value.vns = (o >> 6) & 1;
    value.vn = (o >> 3) & 7;
    // Link types 4 to 7 are folded into 4, so ltt is a valid index into the five-entry link tables
    // below. The original number is lost: 0x17 decodes to ltt = 4 and is encoded again as 0x14.
    value.ltt = std::min(o & 7, 4);
    value.present = 1;
    return value;
}

// Treats its fields differently: the version number is cut to three bits, while an unknown link
// type is replaced. Bit 7 is the spare bit and is written as zero.
ast_dataitem_t ast_dataitem_021_210_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_210_t* value)
{
    ast_dataitem_t result{buffer, 0, kId210, 0};
    if (!can_encode(buffer, size, value, 1))
        return result;
    // The counterpart of the folding in the decoder: anything outside 0 to 3, negative numbers
    // included, goes out as 4 and never reaches the version bits next to it.
    const int ltt = value->ltt >= 0 && value->ltt <= 3 ? value->ltt : 4;
    buffer[0] = static_cast<uint8_t>((value->vns & 1) << 6 | (value->vn & 7) << 3 | ltt);
    return encoded(buffer, kId210, 1);
}

namespace {
// Indexed by ltt, with the fifth entry for the folded value 4. The leading space separates the
// word from the version number printed before it.
constexpr const char* kLinkWords[] = {" LINK:OTHER", " LINK:UAT", " LINK:1090ES", " LINK:VDL4",
                                      " LINK:UNKNOWN"};
// Must keep the order of kLinkWords, since both tables are read with the same index.
constexpr const char* kLinkTexts[] = {"OTHER", "UAT", "1090ES", "VDL4", "UNKNOWN"};
// Covers versions 0 to 3 only, while the three-bit field can hold up to 7, so a reader of this
// table has to test the version first.
constexpr const char* kVersionTexts[] = {"0 (DO-260, ED102)", "1 (DO-260A)", "2 (DO-260B, ED102A)",
                                         "3 (DO-260C, ED102B)"};
} // namespace

void ast_dataitem_021_210_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_210_t v = ast_dataitem_021_210_decode(item);
    // Prints the version as a bare number, which needs no table and so works for 4 to 7 as well.
    if (v.present)
        text_format(text, size, "VN:%d%s", v.vn, kLinkWords[v.ltt]);
}

void ast_dataitem_021_210_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_210_t v = ast_dataitem_021_210_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    html.row("Bit[0]", "---", "SPARE", "0");
    html.row("Bit[1]", "VNS", "VERSION_NOT_SUPPORTED", flag_text(v.vns));
    // The test keeps versions 4 to 7 away from the four-entry table. Both branches build the same
    // Cell type because a conditional expression needs one common type; the longest version text
    // has 19 characters, which fits into 24.
    html.row("Bit[2-4]", "VN", "VERSION_NUMBER",
             v.vn <= 3 ? Cell<24>("%s", kVersionTexts[v.vn]) : Cell<24>("%d (UNKNOWN)", v.vn));
    html.row("Bit[5-7]", "LTT", "LINK_TYPE", kLinkTexts[v.ltt]);
    html.table_end();
}

// ======================= I021/271 and I021/907 Surface Capabilities =======================
// What a target on the ground can do (CDTI for surface operations, low transmit power,
// ATC services, IDENT) and, in an optional second octet, its length and width class.
// Editions before 2.2 (907) carry that class in the low four bits of octet 2, later
// ones (271) in the high four.

void ast_dataitem_021_271_init(ast_dataitem_021_271_t* value)
{
    // Clears lw_present along with the rest, so a fresh struct encodes as the one-octet form until
    // the caller sets it.
    init_zero(value);
}

namespace {

// Decodes both forms. The first octet is the same in both; id is used to accept the item and to
// choose the half of octet 2 that holds the class. With a second octet of 0x50, item 271 gives lw
// = 5 and item 907 gives lw = 0.
ast_dataitem_021_271_t decode_surface(const ast_dataitem_t& item, uint32_t id)
{
    ast_dataitem_021_271_t value{};
    // An item longer than two octets is refused as a whole, without decoding its first octet. The
    // id test comes before data is read.
    if (!item_is(item, id) || item.length > 2)
        return value;
    const uint8_t o1 = item.data[0];
    value.poa = (o1 >> 5) & 1;
    value.cdtis = (o1 >> 4) & 1;
    value.b2low = (o1 >> 3) & 1;
    value.ras = (o1 >> 2) & 1;
    value.ident = (o1 >> 1) & 1;
    // The second octet counts only if it is there and FX announces it. An item of two octets with
    // FX clear, or of one octet with FX set, still decodes its flags but leaves lw_present at 0.
    if (item.length == 2 && (o1 & 1)) {
        // Needed because 0 is itself a valid class: lw alone could not tell a class of 0 from a
        // missing second octet.
        value.lw_present = 1;
        value.lw = id == kId271 ? item.data[1] >> 4 : item.data[1] & 0x0F;
    }
    value.present = 1;
    return value;
}

// The mirror of decode_surface. Example: ident = 1, lw_present = 1 and lw = 5 give 0x03 in the
// first octet (0x02 plus FX), followed by 0x50 for item 271 or 0x05 for item 907.
ast_dataitem_t encode_surface(uint8_t* buffer, size_t size, const ast_dataitem_021_271_t* value,
                              uint32_t id)
{
    ast_dataitem_t result{buffer, 0, id, 0};
    if (!can_encode(buffer, size, value, 1))
        return result;
    const ast_dataitem_021_271_t& v = *value;
    // Compared with 1 exactly, so any other value of lw_present selects the short form.
    const uint64_t length = v.lw_present == 1 ? 2 : 1;
    // lw is checked only when it will be sent; in the short form it may hold anything. The 0 to 15
    // range keeps it in its four bits, and the size test here covers the second octet, which
    // can_encode was not asked about.
    if (size < length || (length == 2 && (v.lw < 0 || v.lw > 15)))
        return result;
    // The comparison at the end supplies the FX bit: it is 1 exactly when the second octet
    // follows, so flag and length cannot disagree.
    buffer[0] = static_cast<uint8_t>((v.poa & 1) << 5 | (v.cdtis & 1) << 4 | (v.b2low & 1) << 3 |
                                     (v.ras & 1) << 2 | (v.ident & 1) << 1 | (length == 2));
    if (length == 2)
        buffer[1] = static_cast<uint8_t>(id == kId271 ? v.lw << 4 : v.lw);
    return encoded(buffer, id, length);
}

// The one text writer of both forms decodes by the item's own id.
ast_dataitem_021_271_t decode_surface_any(const ast_dataitem_t& item)
{
    // An item with neither id is passed on as 271 and then fails the id test in decode_surface, so
    // it comes back with present at 0 and the text functions print nothing for it.
    return decode_surface(item, item.id == kId907 ? kId907 : kId271);
}

} // namespace

ast_dataitem_021_271_t ast_dataitem_021_271_decode(ast_dataitem_t item)
{
    return decode_surface(item, kId271);
}

// A07 in the function names is item 907, as its registry row shows. It shares the struct of item
// 271, so a value decoded from one form can be encoded in the other and its class moves to the
// right half of the octet.
ast_dataitem_021_271_t ast_dataitem_021_A07_decode(ast_dataitem_t item)
{
    return decode_surface(item, kId907);
}

ast_dataitem_t ast_dataitem_021_271_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_271_t* value)
{
    return encode_surface(buffer, size, value, kId271);
}

ast_dataitem_t ast_dataitem_021_A07_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_271_t* value)
{
    return encode_surface(buffer, size, value, kId907);
}

// Registered for both 271 and 907. It therefore must not call ast_dataitem_021_271_decode, which
// would refuse an item with id 907.
void ast_dataitem_021_271_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_271_t v = decode_surface_any(item);
    if (!v.present)
        return;
    Words words(text, size);
    if (v.poa)
        words.add("POA ");
    if (v.cdtis)
        words.add("CDTI_OP ");
    if (v.b2low)
        words.add("B2_LOW ");
    if (v.ras)
        words.add("RAS ");
    if (v.ident)
        words.add("IDENT ");
    // Depends on lw_present and not on lw, so a class of 0 is printed as LW:0 and only a missing
    // octet is left out.
    if (v.lw_present)
        words.add(Cell<16>("LW:%d ", v.lw));
    words.finish("NO_INFO");
}

// Serves both ids, like the summary. The flags get a row even when clear, whereas the length and
// width row appears only if the second octet was decoded.
void ast_dataitem_021_271_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_271_t v = decode_surface_any(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Item", "Value");
    html.row("POSITION_OFFSET_APPLIED", yes_no(v.poa));
    html.row("CDTI_SURF_CAPABLE", yes_no(v.cdtis));
    html.row("CLASS_B2_TX_POWER_LOW", yes_no(v.b2low));
    html.row("RECEIVING_ATC_SERVICES", yes_no(v.ras));
    html.row("IDENT_SWITCH_ACTIVE", yes_no(v.ident));
    if (v.lw_present)
        html.row("LENGTH_WIDTH", Cell<12>("%d", v.lw));
    html.table_end();
}

// I021/907 is one octet, or two when the first one's FX bit is set.
uint64_t ast_dataitem_021_A07_get_size(const uint8_t* octets, uint64_t remaining)
{
    // A result of 0 means that no size could be determined. This test also protects the read of
    // the first octet just below.
    if (octets == nullptr || remaining == 0)
        return 0;
    if ((octets[0] & 0x01) == 0)
        return 1;
    // A second octet that is announced but cut off gives 0 and not a partial length. The low bit
    // of that octet is not examined: in this form it belongs to the class, so 0x01 0x05 is two
    // octets long, while following FX further would run on into the next item. This is why 907 has
    // a size function of its own.
    return remaining >= 2 ? 2 : 0;
}

uint64_t ast_dataitem_021_110_get_size(const uint8_t* octets, uint64_t remaining)
{
    // The layout drives the count. With one status octet and two trajectory points, the item is 1
    // primary octet + 1 + 1 for the REP count + 2 * 15 = 33 octets long.
    return ast_compound_get_size(octets, remaining, kId110, kI021_110Layout);
}

uint64_t ast_dataitem_021_220_get_size(const uint8_t* octets, uint64_t remaining)
{
    // All four subfields have a fixed width, so the size follows from the primary subfield alone:
    // with all four announced it is 1 + 2 + 2 + 2 + 1 = 8 octets.
    return ast_compound_get_size(octets, remaining, kId220, kI021_220Layout);
}

uint64_t ast_dataitem_021_295_get_size(const uint8_t* octets, uint64_t remaining)
{
    // As each age takes one octet, the size is the number of primary octets plus the number of
    // ages announced. Two ages announced in the first primary octet, with FX clear, make 3 octets.
    return ast_compound_get_size(octets, remaining, kId295, kI021_295Layout);
}

} // extern "C"
