// CAT004 safety net messages: what the ground safety nets of an air traffic system
// raise (conflict alerts, altitude and area warnings, runway incursion monitors) and
// their alive messages. I004/000 names the function that spoke; I004/060 says which
// functions are active; the compound items say where (I004/100), how bad (I004/120) and
// about whom (I004/170, I004/171).
//
// First the adapters and tables (message types, titles, subfields, registry rows), then
// one small function per item operation, then the record level: getters and disassembly.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "compound_split.h"
#include "module_common.h"

#include <cstring>

using namespace catalex::items;
using namespace catalex::module;

// These lines supply the _decode_ex and _encode_ex functions that kRows refers to. I004/060, the
// compound items and the REF and SPF fields get a decoder only, which is why their rows have
// nullptr in the encoder column. I004/171 has no type of its own: it is decoded by the I004/170
// function into the I004/170 structure.
AST_DECODE_ADAPTER(004, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(004, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(004, 010, data_source_identifier)
AST_COMMON_ADAPTERS(004, 020, time_of_day)
AST_COMMON_ADAPTERS(004, 030, track_number)
AST_COMMON_ADAPTERS(004, 035, track_number)
AST_DECODE_ADAPTER(004, 040, ast_dataitem_004_040_t, ast_dataitem_004_040_decode)
AST_ENCODE_ADAPTER(004, 040, ast_dataitem_004_040_t, ast_dataitem_004_040_encode)
AST_DECODE_ADAPTER(004, 060, ast_dataitem_004_060_t, ast_dataitem_004_060_decode)
AST_DECODE_ADAPTER(004, 100, ast_dataitem_004_100_t, ast_dataitem_004_100_decode)
AST_DECODE_ADAPTER(004, 120, ast_dataitem_004_120_t, ast_dataitem_004_120_decode)
AST_DECODE_ADAPTER(004, 170, ast_dataitem_004_170_t, ast_dataitem_004_170_decode)
AST_DECODE_ADAPTER(004, 171, ast_dataitem_004_170_t, ast_dataitem_004_170_decode)
AST_DECODE_ADAPTER(004, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(004, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

using enum ast_subfield_size_kind;

// An item id is the category times 1000 plus the item number, so I004/040 is 4 * 1000 + 40 = 4040.
// Subfield ids repeat the step: subfield 2 of I004/120 is 4120 * 1000 + 2 = 4120002.
constexpr uint32_t kId000 = 4000, kId010 = 4010, kId020 = 4020, kId030 = 4030, kId040 = 4040,
                   kId060 = 4060, kId100 = 4100, kId120 = 4120, kId170 = 4170, kId171 = 4171;

// ---- safety-net message types (I004/000) ----

struct MessageType
{
    // The number as sent in I004/000; kStatusFunctions uses the same numbers for the functions of
    // I004/060.
    uint32_t value;
    // Short code, printed in one-line summaries and in the first column of the I004/060 table.
    const char* id;
    const char* name;
};
// The numbers have gaps (37 to 97, 99 to 201), so a type cannot be used as an index into this
// table and has to be searched for. Keep the values unique: the search stops at the first match
// and would hide a second entry.
constexpr MessageType kMessageTypes[] = {
    {1, "ALIVE", "Alive Message"},
    {2, "RAMLD", "Route Adherence Monitor Longitudinal Deviation"},
    {3, "RAMHD", "Route Adherence Monitor Heading Deviation"},
    {4, "MSAW", "Minimum Safe Altitude Warning"},
    {5, "APW", "Area Proximity Warning"},
    {6, "CLAM", "Clearance Level Adherence Monitor"},
    {7, "STCA", "Short Term Conflict Alert"},
    {8, "APM", "Approach Path Monitor"},
    {9, "ALM", "RIMCAS Arrival / Landing Monitor"},
    {10, "WRA", "RIMCAS Arrival / Departure Wrong Runway Alert"},
    {11, "OTA", "RIMCAS Arrival / Departure Opposite Traffic Alert"},
    {12, "RDM", "RIMCAS Departure Monitor"},
    {13, "RCM", "RIMCAS Runway / Taxiway Crossing Monitor"},
    {14, "TSM", "RIMCAS Taxiway Separation Monitor"},
    {15, "UTMM", "RIMCAS Unauthorized Taxiway Movement Monitor"},
    {16, "SBOA", "RIMCAS Stop Bar Overrun Alert"},
    {17, "EOC", "End Of Conflict"},
    {18, "ACASRA", "ACAS Resolution Advisory"},
    {19, "NTCA", "Near Term Conflict Alert"},
    {20, "DBPSM", "Downlinked Barometric Pressure Setting Monitor"},
    {21, "SAM", "Speed Adherence Monitor"},
    {22, "OCAT", "Outside Controlled Airspace Tool"},
    {23, "VCD", "Vertical Conflict Detection"},
    {24, "VRAM", "Vertical Rate Adherence Monitor"},
    {25, "CHAM", "Cleared Heading Adherence Monitor"},
    {26, "DSAM", "Downlinked Selected Altitude Monitor"},
    {27, "HAM", "Holding Adherence Monitor"},
    {28, "VPM", "Vertical Path Monitor"},
    {29, "TTA", "RIMCAS Taxiway Traffic Alert"},
    {30, "CRA", "RIMCAS Arrival/Departure Close Runway Alert"},
    {31, "ASM", "RIMCAS Arrival/Departure Aircraft Separation Monitor"},
    {32, "IAVM", "RIMCAS ILS Area Violation Monitor"},
    {33, "FTD", "Final Target Distance Indicator"},
    {34, "ITD", "Initial Target Distance Indicator"},
    {35, "IIA", "Wake Vortex Indicator Infringement Alert"},
    {36, "SQW", "Sequence Warning"},
    {37, "CUW", "Catch Up Warning"},
    {97, "LTW", "Lost Track Warning"},
    {98, "HVI", "Holding Volume Infringement"},
    {99, "AIW", "Airspace Infringement Warning"},
    {201, "MRVA", "Minimum Radar Vectoring Altitude Infringement"},
};

// Linear search by value. The result points into the static table, so callers may keep it but do
// not own it; nullptr means the number has no entry, and both exported lookups below turn that
// into a text.
const MessageType* message_type_of(uint32_t value)
{
    for (const MessageType& t : kMessageTypes)
        if (t.value == value)
            return &t;
    return nullptr;
}

// The functions whose status octet 1 of I004/060 carries, from bit 8 down.
constexpr int32_t kStatusFunctions[] = {201, 2, 3, 4, 5, 6, 7};

// Titles by full item id, searched by ast_dataitem_004_get_name. An id without an entry makes that
// function log and return its fallback text, so an item that is to be shown by name needs a line
// here as well as a row in kRows.
constexpr Title kTitles[] = {
    {kId000, "Message Type"},
    {kId010, "Data Source Identifier"},
    {kId020, "Time of Message"},
    {kId030, "Track Number 1"},
    {4035, "Track Number 2"},
    {kId040, "Alert Identifier"},
    {kId060, "Safety Net Function & System Status"},
    {kId100, "Area Definition"},
    {kId120, "Conflict Characteristics"},
    {kId170, "Aircraft Identification & Characteristics 1"},
    {kId171, "Aircraft Identification & Characteristics 2"},
    {4998, "Reserved Expansion Field"},
    {4999, "Special Purpose Field"},
};

// ---- compound items: the subfields each bit of the primary subfield announces ----

constexpr ast_subfield_size_t kI004_070[] = {
    {"TC", fixed, 3},  {"TCA", fixed, 3}, {"CHS", fixed, 3},
    {"MHS", fixed, 2}, {"CVS", fixed, 2}, {"MVS", fixed, 2},
};
// Position is meaning here: entry n - 1 describes subfield n. SB is the fifth entry, so it is
// subfield 5 with id 4100005. Reordering entries would change the ids and break the fixed numbers
// that the group decoders pass to present_subfield.
constexpr ast_subfield_size_t kI004_100[] = {
    {"AN", fixed, 6},  {"CAN", fixed, 7}, {"RT1", fixed, 7},
    {"RT2", fixed, 7}, {"SB", fixed, 7},  {"G", fixed, 7},
};
// Parallel to kI004_100: the same n - 1 indexes both. The bounds check uses the length of the
// layout table only, so the titles must have at least as many entries, in the same order.
constexpr const char* kI004_100Titles[] = {
    "Area Name",
    "Crossing Area Name",
    "Runway/Taxiway Designator 1",
    "Runway/Taxiway Designator 2",
    "Stop Bar Designator",
    "Gate Designator",
};
// CN has no fixed length, so the place of CC, CP and CD in the item depends on how many octets CN
// takes. That is why the decoders work on the split subfields and not on fixed offsets into the
// item.
constexpr ast_subfield_size_t kI004_120[] = {
    {"CN", fx, 3},
    {"CC", fixed, 1},
    {"CP", fixed, 1},
    {"CD", fixed, 3},
};
// Same order and length as kI004_120, since one subfield number indexes both tables.
constexpr const char* kI004_120Titles[] = {"Conflict Nature", "Conflict Classification",
                                           "Conflict Probability", "Conflict Duration"};
constexpr ast_subfield_size_t kI004_170[] = {
    {"AI1", fixed, 7}, {"M31", fixed, 2}, {"CPW1", fixed, 10}, {"CPC1", fixed, 8},
    {"TT1", fixed, 3}, {"DT1", fixed, 2}, {"AC1", fx, 2},      {"MS1", fixed, 6},
    {"FP1", fixed, 4}, {"CF1", fixed, 2},
};
// Must keep the shape of kI004_170, with the two-octet Mode 3/A code as subfield 2, because
// decode_170_groups and the I004/170 summary serve both items. The separate table exists for the
// subfield codes, which end in 2 here.
constexpr ast_subfield_size_t kI004_171[] = {
    {"AI2", fixed, 7}, {"M32", fixed, 2}, {"CPW2", fixed, 10}, {"CPC2", fixed, 8},
    {"TT2", fixed, 3}, {"DT2", fixed, 2}, {"AC2", fx, 2},      {"MS2", fixed, 6},
    {"FP2", fixed, 4}, {"CF2", fixed, 2},
};
// Indexed with the subfield number found in kI004_170, so the two tables have to change together.
constexpr const char* kI004_170Titles[] = {
    "Aircraft Identifier 1",
    "Mode 3/A Code Aircraft 1",
    "Predicted Conflict Position 1 (WGS84)",
    "Predicted Conflict Position 1 (Cartesian Coordinates)",
    "Time to Threshold Aircraft 1",
    "Distance to Threshold Aircraft 1",
    "Aircraft Characteristics Aircraft 1",
    "Mode S Identifier Aircraft 1",
    "Flight Plan Number Aircraft 1",
    "Cleared Flight Level Aircraft 1",
};
// Indexed with the subfield number found in kI004_171. These titles differ from the first
// aircraft's, which is why I004/171 has its own name function while it borrows the other texts.
constexpr const char* kI004_171Titles[] = {
    "Aircraft Identifier 2",
    "Mode 3/A Code Aircraft 2",
    "Predicted Conflict Position 2 (WGS84)",
    "Predicted Conflict Position 2 (Cartesian Coordinates)",
    "Time to Threshold Aircraft 2",
    "Distance to Threshold Aircraft 2",
    "Aircraft Characteristics Aircraft 2",
    "Mode S Identifier Aircraft 2",
    "Flight Plan Number Aircraft 2",
    "Cleared Flight Level Aircraft 2",
};

// A compound whose primary announces no subfield is one octet long: safety nets send
// I004/120 so, and the rest of the alert must still be read.
constexpr ast_compound_layout_t kI004_070Layout =
    ast_compound_layout_empty_primary(ast_compound_layout(kI004_070));
// The three functions are given in the order name, summary, detail. The summary function receives
// the whole item and decodes it again to reach its one subfield, so it can be called by itself
// without a decoded value at hand.
constexpr ast_compound_layout_t kI004_100Layout = ast_compound_layout_empty_primary(
    ast_compound_layout(kI004_100, {ast_subfield_004_100_get_name, ast_subfield_004_100_get_summary,
                                    ast_subfield_004_100_get_detail_html}));
constexpr ast_compound_layout_t kI004_120Layout = ast_compound_layout_empty_primary(
    ast_compound_layout(kI004_120, {ast_subfield_004_120_get_name, ast_subfield_004_120_get_summary,
                                    ast_subfield_004_120_get_detail_html}));
constexpr ast_compound_layout_t kI004_170Layout = ast_compound_layout_empty_primary(
    ast_compound_layout(kI004_170, {ast_subfield_004_170_get_name, ast_subfield_004_170_get_summary,
                                    ast_subfield_004_170_get_detail_html}));
// I004/171 describes the second aircraft as I004/170 the first: same texts.
constexpr ast_compound_layout_t kI004_171Layout = ast_compound_layout_empty_primary(
    ast_compound_layout(kI004_171, {ast_subfield_004_171_get_name, ast_subfield_004_170_get_summary,
                                    ast_subfield_004_170_get_detail_html}));

// A subfield number of the item, 0 for an id of another item or outside its layout.
template <size_t N>
uint32_t subfield_number(uint32_t subfield_id, uint32_t item, const ast_subfield_size_t (&)[N])
{
    // The subtraction is unsigned and wraps for an id below the item's range, so n means nothing
    // until the division on the next line has confirmed the item. For id 4100005 and item 4100, n
    // is 5. With the six entries of I004/100, 4100007 gives 7 and is refused, and so is 4100000,
    // because numbering starts at 1.
    const uint32_t n = subfield_id - item * 1000;
    return subfield_id / 1000 == item && n >= 1 && n <= N ? n : 0;
}

// Items the module does not decode: sized by their public layout so that records
// carrying them still split.
uint64_t i004_070_get_size(const uint8_t* octets, uint64_t remaining)
{
    // Only the size is worked out, which is enough to find where the next item starts. The row for
    // item 70 carries the layout but no texts and no decoder.
    return ast_compound_get_size(octets, remaining, 4070, kI004_070Layout);
}

// The split of a compound item into a value that starts with present, subfields, count.
template <typename Value>
bool split_into(Value& value, const ast_dataitem_t& item)
{
    // An item not marked valid is refused before its octets are looked at; callers then return the
    // value in its absent state.
    if (item.valid != 1)
        return false;
    // Fills only the entries and their count. Setting present is left to the decode_..._groups
    // functions, so a failed split cannot leave a value that claims to be present.
    return ast_subfields_split_into(value.subfields, &value.subfield_count, item);
}

// The subfield n (from 1) of a split value when it is listed, defined and present.
template <typename Value>
const ast_subfield_t* present_subfield(const Value& value, uint64_t n)
{
    // The count and the array's capacity are tested separately, so the index stays inside the
    // array even if the count were larger. Zero is refused here too, which matters because callers
    // pass subfield_id % 1000 and that can be 0.
    if (n < 1 || n > value.subfield_count || n > AST_MAX_SUBFIELDS)
        return nullptr;
    const ast_subfield_t& sf = value.subfields[n - 1];
    // A non-null result promises a non-null data pointer, so callers need not test it again. The
    // length is not part of the promise; decoders that read several octets compare it themselves.
    return sf.defined == 1 && sf.present == 1 && sf.data != nullptr ? &sf : nullptr;
}

// ---- decoders' bodies, shared by the exported decoders and the disassembly ----

inline ast_dataitem_004_040_t decode_040(const ast_dataitem_t& item)
{
    ast_dataitem_004_040_t value{};
    // A wrong length or an unusable item yields the zeroed value, whose present of 0 tells callers
    // to ignore alert_id.
    if (!item_has_length(item, 2))
        return value;
    // High octet first: 01 2C gives 1 * 256 + 44 = 300.
    value.alert_id = static_cast<uint32_t>(item.data[0] << 8 | item.data[1]);
    value.present = 1;
    return value;
}

// Writes every octet of value: the structure's member is made in place, not copied.
void decode_060(ast_dataitem_004_060_t& value, const ast_dataitem_t& item)
{
    // Everything is cleared first because the record walk hands in a member that may still hold an
    // earlier record's statuses. It also lets callers pass an uninitialised value, and it makes
    // the early return below mean absent.
    std::memset(static_cast<void*>(&value), 0, sizeof value);
    if (item.valid != 1 || item.data == nullptr || item.length < 1)
        return;
    // The count says how many functions the item has room for; the value holds 64.
    value.function_count = std::min<uint64_t>(7 * item.length, AST_004_MAX_FUNCTIONS);
    // Bits 8 to 2 are taken in turn; the lowest bit is not a status and is left out. For octet 84
    // hex, k = 0 and k = 5 find a one, so types 201 and 6 are active and the other five are not.
    for (int k = 0; k < 7; ++k) {
        value.types[k] = kStatusFunctions[k];
        value.status[k] = (item.data[0] >> (7 - k)) & 1;
    }
    // Further octets raise function_count but have no known functions. A two-octet item gives a
    // count of 14, with types and status still zero in entries 7 to 13.
    if (item.length > 1)
        ast_log(AST_LOG_DEBUG, "Unimplemented octects detected in I004/060");
    value.present = 1;
}

// What the compound values decode from their split, into zeroed groups; present then 1.
void decode_100_groups(ast_dataitem_004_100_t& value)
{
    // The length test guards the loop below, which reads octets 0 to 5.
    if (const ast_subfield_t* an = present_subfield(value, 1); an != nullptr && an->length >= 6) {
        // Eight characters of six bits fill the 48 bits exactly, but most of them straddle an
        // octet boundary. Each pass therefore joins two neighbouring octets into a 16-bit window
        // and shifts the wanted six bits to the bottom.
        for (int k = 0; k < 8; ++k) {
            const int bit = 6 * k; // from the top of the 48 bits
            // For k = 1, bit is 6, so the window is octets 0 and 1 and the shift is 10 - 6 = 4.
            // For k = 7, bit is 42, so the window starts at octet 5, the last one. A zero stands
            // in for the octet after it, and the shift of 8 discards that zero again.
            const uint32_t pair = static_cast<uint32_t>(
                an->data[bit / 8] << 8 | (bit / 8 + 1 < 6 ? an->data[bit / 8 + 1] : 0));
            value.area_name[k] = ast_icao_char_to_ascii((pair >> (10 - bit % 8)) & 0x3F);
        }
        value.area_name_present = 1;
    }
    // Set whether or not a name was found: present says that the item could be split,
    // area_name_present that the name was there. Readers of area_name should test the second flag.
    value.present = 1;
}

// Needs duration_lsb to be set beforehand, by ast_dataitem_004_120_init or constants_120, because
// the duration is computed from it. Of the four subfields only 2 and 4 are decoded; the others
// stay available as raw entries of the split.
void decode_120_groups(ast_dataitem_004_120_t& value)
{
    if (const ast_subfield_t* cc = present_subfield(value, 2); cc != nullptr) {
        const uint8_t o = cc->data[0];
        // The octet holds three fields: the upper four bits, the next three and the lowest one. 2B
        // hex is 0010 101 1, which gives tab 2, prop 5 and cs 1.
        value.tab = o >> 4;
        value.prop = (o >> 1) & 7;
        value.cs = o & 1;
        value.classification_present = 1;
    }
    if (const ast_subfield_t* cd = present_subfield(value, 4); cd != nullptr && cd->length >= 3) {
        catalex::bits::read_uint_be(&value.duration_raw, cd->data, 3);
        // The raw count is kept beside the scaled value. Octets 00 05 00 give 1280, and 1280 / 128
        // is 10.0. With a duration_lsb of zero the result would be 0 although the flag says
        // present.
        value.duration = value.duration_raw * value.duration_lsb;
        value.duration_present = 1;
    }
    value.present = 1;
}

// Serves both aircraft items, since subfield 2 has the same form in I004/170 and I004/171.
void decode_170_groups(ast_dataitem_004_170_t& value)
{
    if (const ast_subfield_t* m3 = present_subfield(value, 2); m3 != nullptr && m3->length >= 2) {
        // The mask drops the top four bits and keeps the twelve that form the code's four octal
        // digits. Octets 8E 80 give E80 hex, which the summary prints in octal as 7200.
        value.mode_3a = static_cast<uint32_t>((m3->data[0] << 8 | m3->data[1]) & 0xFFF);
        value.mode_3a_present = 1;
    }
    value.present = 1;
}

// Columns are item number, size function, summary, detail, encoder, decoder and subfield layout.
// Rows with only a size function let the walk step over an item it cannot show; item 70 uses named
// fields to set its layout without filling the columns between. Removing such a row would take
// away the only length known for that item.
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_004_000_get_summary,
     ast_dataitem_004_000_get_detail_html, ast_dataitem_004_000_encode_ex,
     ast_dataitem_004_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_004_010_encode_ex,
     ast_dataitem_004_010_decode_ex},
    {15, ast_dataitem_get_size_rep_2_byte}, // size only: SDPS identifiers
    {20, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_004_020_encode_ex,
     ast_dataitem_004_020_decode_ex},
    {30, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_004_030_encode_ex, ast_dataitem_004_030_decode_ex},
    {35, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_004_035_encode_ex, ast_dataitem_004_035_decode_ex},
    {40, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_004_040_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_004_040_encode_ex, ast_dataitem_004_040_decode_ex},
    {45, ast_dataitem_get_size_fixed_1_byte}, // size only: alert status
    {60, ast_dataitem_get_size_var_6_byte, ast_dataitem_004_060_get_summary,
     ast_dataitem_004_060_get_detail_html, nullptr, ast_dataitem_004_060_decode_ex},
    // size only: conflict timing and separation
    {.item = 70, .get_size = i004_070_get_size, .subfields = &kI004_070Layout},
    {74, ast_dataitem_get_size_fixed_2_byte}, // size only: longitudinal deviation
    {75, ast_dataitem_get_size_fixed_3_byte}, // size only: transversal distance deviation
    {76, ast_dataitem_get_size_fixed_2_byte}, // size only: vertical deviation
    {100, ast_dataitem_004_100_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_004_100_decode_ex,
     &kI004_100Layout},
    {110, ast_dataitem_get_size_rep_2_byte}, // size only: FDPS sector control identifiers
    {120, ast_dataitem_004_120_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_004_120_decode_ex,
     &kI004_120Layout},
    {170, ast_dataitem_004_170_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_004_170_decode_ex,
     &kI004_170Layout},
    {171, ast_dataitem_004_171_get_size, ast_dataitem_subfields_get_summary,
     ast_dataitem_subfields_get_detail_html, nullptr, ast_dataitem_004_171_decode_ex,
     &kI004_171Layout},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_004_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_004_SPF_decode_ex},
};

// Starting from a zeroed structure and assigning by name leaves any getter this category does not
// provide at null, and does not depend on the order of the structure's members.
constexpr ast_datarecord_getters_t kGetters = [] {
    ast_datarecord_getters_t g{};
    g.sacsic = ast_datarecord_004_get_sacsic;
    g.timeofday = ast_datarecord_004_get_timeofday;
    g.tracknum = ast_datarecord_004_get_tracknum;
    return g;
}();

} // namespace

// Ties the rows, the getters and the name lookup together under category 4; the tables above are
// internal to this namespace and are reached through it.
AST_CATEGORY_OPS_WITH_GETTERS(004, 4, ast_dataitem_004_get_name, kRows, kGetters)

extern "C" {

// The result is a static string and not null, so the texts below can pass it straight to a %s.
const char* ast_snet_message_type_get_id(uint32_t type)
{
    const MessageType* t = message_type_of(type);
    return t != nullptr ? t->id : "UNDEFINED";
}

// An unknown number has no name, so the lookup falls back to the short code, which is UNDEFINED in
// that case.
const char* ast_snet_message_type_get_name(uint32_t type)
{
    const MessageType* t = message_type_of(type);
    return t != nullptr ? t->name : ast_snet_message_type_get_id(type);
}

const char* ast_dataitem_004_get_name(uint32_t id)
{
    const char* title = title_of(kTitles, id);
    if (title != nullptr)
        return title;
    // Logged only when the table has no title; the caller still gets a printable text.
    log_unknown_name(id);
    return "Unknown CAT004 Dataitem";
}

// ======================= I004/000 Message Type =======================

void ast_dataitem_004_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // The text is reset before decoding, so an item that does not decode leaves no words from an
    // earlier call in the buffer. The other summaries in this category follow the same order.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    if (v.present)
        text_format(text, size, "MSG_TYPE:%s", ast_snet_message_type_get_id(v.message_type));
}

void ast_dataitem_004_000_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    if (!v.present || !html.usable())
        return;
    ast_html_paragraph(html.end(), html.room(), "Message type: %s (%s)",
                       ast_snet_message_type_get_name(v.message_type),
                       ast_snet_message_type_get_id(v.message_type));
}

// ======================= I004/040 Alert Identifier =======================

void ast_dataitem_004_040_init(ast_dataitem_004_040_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_004_040_t{};
}

ast_dataitem_004_040_t ast_dataitem_004_040_decode(ast_dataitem_t item)
{
    return decode_040(item);
}

ast_dataitem_t ast_dataitem_004_040_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_004_040_t* value)
{
    ast_dataitem_t result{buffer, 0, kId040, 0};
    // Both refusals return the result as first built, with length 0 and valid 0. The present flag
    // is read only after can_write has accepted the arguments, so the order of the two tests
    // matters.
    if (!can_write(buffer, size, value, 2) || value->present != 1)
        return result;
    // Only the low 16 bits fit the item, so a larger identifier is cut rather than refused: 70000
    // is written as 4464.
    ast_write_uint_be(buffer, 2, value->alert_id & 0xFFFF);
    result.length = 2;
    result.valid = 1;
    return result;
}

void ast_dataitem_004_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_004_040_t v = ast_dataitem_004_040_decode(item);
    // At least four digits, padded with zeros: identifier 7 prints as ALERT_ID:0007. A decoded
    // identifier is at most 65535, so the cast to int keeps its value.
    if (v.present)
        text_format(text, size, "ALERT_ID:%04d", static_cast<int>(v.alert_id));
}

// ======================= I004/060 Safety Net Function & System Status =======================
// One status bit per safety-net function, seven per octet; only the first octet's
// functions are known.

void ast_dataitem_004_060_init(ast_dataitem_004_060_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_004_060_t{};
}

ast_dataitem_004_060_t ast_dataitem_004_060_decode(ast_dataitem_t item)
{
    // Left uninitialised on purpose of decode_060's contract: it writes the whole value even when
    // the item is refused.
    ast_dataitem_004_060_t value;
    decode_060(value, item);
    return value;
}

void ast_dataitem_004_060_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_004_060_t v = ast_dataitem_004_060_decode(item);
    if (!v.present)
        return;
    size_t active = 0;
    // Adding the 0 or 1 statuses counts the active functions. Entries past the first octet's seven
    // are zero and add nothing, so a longer item does not distort the total.
    for (uint64_t k = 0; k < v.function_count; ++k)
        active += v.status[k];
    text_format(text, size, "FUNCTIONS:%zd", active);
}

void ast_dataitem_004_060_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_004_060_t v = ast_dataitem_004_060_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Function", "Name", "Status");
    // One row for each function the item has room for, active or not. Entries beyond the seven
    // known ones have type 0, which matches no message type, so both text columns show UNDEFINED
    // and the status shows a dash.
    for (uint64_t k = 0; k < v.function_count; ++k) {
        const uint32_t type = static_cast<uint32_t>(v.types[k]);
        html.row(Cell<10>("%s", ast_snet_message_type_get_id(type)),
                 Cell<64>("%s", ast_snet_message_type_get_name(type)),
                 v.status[k] ? "ACTIVATED" : "-");
    }
    html.table_end();
}

// ======================= compound items =======================

uint64_t ast_dataitem_004_100_get_size(const uint8_t* octets, uint64_t remaining)
{
    // The four size functions differ only in the item id and layout they pass on. Size and split
    // must rest on the same subfield table, or the octets taken from the record would not match
    // the subfields found in them.
    return ast_compound_get_size(octets, remaining, kId100, kI004_100Layout);
}

uint64_t ast_dataitem_004_120_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, kId120, kI004_120Layout);
}

uint64_t ast_dataitem_004_170_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, kId170, kI004_170Layout);
}

uint64_t ast_dataitem_004_171_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, kId171, kI004_171Layout);
}

// I004/100: the area's name is eight six-bit ICAO characters in subfield 1.
void ast_dataitem_004_100_init(ast_dataitem_004_100_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_004_100_t{};
}

ast_dataitem_004_100_t ast_dataitem_004_100_decode(ast_dataitem_t item)
{
    ast_dataitem_004_100_t value{};
    if (!split_into(value, item)) {
        // Reset again so that nothing the split wrote before it failed reaches the caller.
        value = ast_dataitem_004_100_t{};
        return value;
    }
    decode_100_groups(value);
    return value;
}

// I004/120: the classification (TAB, PROP, CS) and the conflict's duration.
void ast_dataitem_004_120_init(ast_dataitem_004_120_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_004_120_t{};
        // Set even when the item is absent, so the scale is available before any decoding. It is
        // the same 1/128 as in constants_120, and the two must stay equal for both decoding paths
        // to give the same durations.
        value->duration_lsb = 1.0 / 128.0;
    }
}

ast_dataitem_004_120_t ast_dataitem_004_120_decode(ast_dataitem_t item)
{
    ast_dataitem_004_120_t value;
    ast_dataitem_004_120_init(&value);
    if (!split_into(value, item)) {
        // The reset goes through init and not through a plain zeroed value, because the absent
        // state of this item includes duration_lsb.
        ast_dataitem_004_120_init(&value);
        return value;
    }
    decode_120_groups(value);
    return value;
}

// I004/170 and I004/171: the aircraft's Mode 3/A code in subfield 2.
void ast_dataitem_004_170_init(ast_dataitem_004_170_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_004_170_t{};
}

ast_dataitem_004_170_t ast_dataitem_004_170_decode(ast_dataitem_t item)
{
    ast_dataitem_004_170_t value{};
    if (!split_into(value, item)) {
        value = ast_dataitem_004_170_t{};
        return value;
    }
    decode_170_groups(value);
    return value;
}

// ---- subfields ----

#define AST_004_SUBFIELD_TABLE(iii, layout, titles)                                                \
    uint64_t ast_subfield_004_##iii##_get_size(const uint8_t* octets, uint64_t remaining,          \
                                               uint32_t subfield_id)                               \
    {                                                                                              \
        if (subfield_number(subfield_id, 4##iii, layout) == 0)                                     \
            return 0;                                                                              \
        return ast_subfield_layout_get_size(octets, remaining, subfield_id);                       \
    }                                                                                              \
    const char* ast_subfield_004_##iii##_get_id(uint32_t subfield_id)                              \
    {                                                                                              \
        const uint32_t n = subfield_number(subfield_id, 4##iii, layout);                           \
        return n != 0 ? layout[n - 1].code : "--";                                                 \
    }                                                                                              \
    const char* ast_subfield_004_##iii##_get_name(uint32_t subfield_id)                            \
    {                                                                                              \
        const uint32_t n = subfield_number(subfield_id, 4##iii, layout);                           \
        return n != 0 ? titles[n - 1] : "UNKNOWN_SUBFIELD_NAME";                                   \
    }
// Each line creates the size, code and name functions of one item; 4##iii pastes the item id, so
// 100 becomes 4100. An id that is not in the layout gives size 0, the code -- or
// UNKNOWN_SUBFIELD_NAME: 4120005 is refused because I004/120 has four subfields.
AST_004_SUBFIELD_TABLE(100, kI004_100, kI004_100Titles)
AST_004_SUBFIELD_TABLE(120, kI004_120, kI004_120Titles)
AST_004_SUBFIELD_TABLE(170, kI004_170, kI004_170Titles)
AST_004_SUBFIELD_TABLE(171, kI004_171, kI004_171Titles)
#undef AST_004_SUBFIELD_TABLE

void ast_subfield_004_100_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_004_100_t v = ast_dataitem_004_100_decode(item);
    // Nothing is printed for a subfield the item does not carry, whereas one that is carried but
    // has no decoding here is reported as NOT_IMPLEMENTED below.
    if (!v.present || present_subfield(v, subfield_id % 1000) == nullptr)
        return;
    if (subfield_id % 1000 == 1)
        text_format(text, size, "AN:%s", v.area_name);
    else
        text_format(text, size, "NOT_IMPLEMENTED");
}

void ast_subfield_004_120_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_004_120_t v = ast_dataitem_004_120_decode(item);
    if (!v.present || present_subfield(v, subfield_id % 1000) == nullptr)
        return;
    // Only the classification has a text. The octet 2B hex prints as TAB:2 PROP:5 CS:HIGH.
    if (subfield_id % 1000 == 2)
        text_format(text, size, "TAB:%u PROP:%u CS:%s", static_cast<unsigned>(v.tab),
                    static_cast<unsigned>(v.prop), v.cs ? "HIGH" : "LOW");
    else
        text_format(text, size, "NOT_IMPLEMENTED");
}

void ast_subfield_004_170_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_004_170_t v = ast_dataitem_004_170_decode(item);
    if (!v.present || present_subfield(v, subfield_id % 1000) == nullptr)
        return;
    // Only the last three digits of the id are looked at, which lets I004/171 share this function:
    // 4171002 and 4170002 both select subfield 2.
    if (subfield_id % 1000 == 2)
        text_format(text, size, "MODE_3/A:%04o", v.mode_3a);
    else
        text_format(text, size, "NOT_IMPLEMENTED");
}

// There is no detail text for these subfields, so the buffer is only reset and the caller does not
// see old contents. The same holds for I004/120 and I004/170 below.
void ast_subfield_004_100_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

void ast_subfield_004_120_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

void ast_subfield_004_170_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_004_get_sacsic(ast_datarecord_t record)
{
    return sacsic_of(record, kId010);
}

ast_timeofday_t ast_datarecord_004_get_timeofday(ast_datarecord_t record)
{
    return timeofday_of(record, kId020);
}

ast_tracknum_value_t ast_datarecord_004_get_tracknum(ast_datarecord_t record)
{
    // Answers with the first track number only. A conflict's second track, in I004/035, has to be
    // read from the item or from the disassembled record.
    return tracknum_of(record, kId030);
}

} // extern "C"

// ======================= record level =======================

namespace {

using Flat = ast_cat004_t;
using catalex::flat::Fills;

// The constants of a compound value's absent state: none, or I004/120's LSB.
template <typename Value>
void no_constants(Value&)
{
}
// Must run after each clearing of the value and before decode_120_groups, which multiplies by this
// scale.
void constants_120(ast_dataitem_004_120_t& value)
{
    value.duration_lsb = 1.0 / 128.0;
}

// A compound member filled over whatever an earlier record left in it (zeros, its absent
// state or an earlier split whose count the caller left alone): the split goes over the
// entries, the decoded groups are cleared and decoded again.
template <uint32_t id, typename Value, const auto& Layout, void (*Groups)(Value&),
          void (*Constants)(Value&) = no_constants<Value>>
void fill_compound(Value& value, const ast_dataitem_t& item)
{
    // Clears from just behind subfield_count to the end, so value types used here must place
    // present, subfields and the count first and their decoded groups after them. The entries and
    // the count are left for split_over, which writes over the earlier split.
    std::memset(static_cast<void*>(&value.subfield_count + 1), 0,
                sizeof(Value) - offsetof(Value, subfield_count) - sizeof value.subfield_count);
    uint64_t sized = 0;
    if (!catalex::compound::split_over<id, catalex::compound::Empty::kept>(value, item, Layout,
                                                                           &sized)) {
        // A failed split empties the whole value, entries and present included, then restores the
        // constants, so no data of an earlier record shows through.
        std::memset(static_cast<void*>(&value), 0, sizeof value);
        Constants(value);
        return;
    }
    // The clearing above also wiped duration_lsb. Swapping these two calls would turn each
    // I004/120 duration into 0.
    Constants(value);
    Groups(value);
}

// The member of item Number: its row of the fill table and its step in the walk.
// A member made by value from its decoder (whose body the walk has inline).
template <unsigned Number, auto Field, auto Decode>
struct ByValue
{
    // ByValue and InPlace offer the same three names, number, fill and step, because the macros
    // that build the table and the switch use them without knowing which kind they have.
    static constexpr unsigned number = Number;
    static constexpr catalex::flat::Fill<Flat> fill = catalex::flat::by_value<Flat, Field, Decode>;
    template <const Fills<Flat>& F>
    [[gnu::always_inline]] static void step(Flat& flat, const ast_dataitem_t& item,
                                            uint64_t& written, uint64_t& pending)
    {
        catalex::flat::inline_fill<Flat, F, Number, Field, Decode>(flat, item, written, pending);
    }
};

// A member Write(member, item) makes over whatever it held; Clear empties it when a
// record lacks the item.
template <unsigned Number, auto Field, auto Write, auto Clear>
struct InPlace
{
    static constexpr unsigned number = Number;
    // This entry and step below must both call the same Write, so that a member comes out alike
    // whichever of the two fills it. Write has to cope with old contents: decode_060 clears the
    // whole member first and fill_compound clears what the split does not cover.
    static constexpr catalex::flat::Fill<Flat> fill = {
        [](Flat& flat, const ast_dataitem_t& item) { Write(flat.*Field, item); }, Clear, true};
    template <const Fills<Flat>& F>
    [[gnu::always_inline]] static void step(Flat& flat, const ast_dataitem_t& item,
                                            uint64_t& written, uint64_t& pending)
    {
        catalex::flat::inline_step<Flat, F, Number>(flat, written, pending);
        Write(flat.*Field, item);
    }
};

// An InPlace member emptied by clear_compound. I004/060 is not a compound and names clear_member
// itself.
template <unsigned Number, auto Field, auto Write>
using Compound = InPlace<Number, Field, Write, catalex::flat::clear_compound<Flat, Field>>;

// The members in structure order, which gives each its bit of `written`.
#define AST_004_MEMBERS(X)                                                                         \
    X(ByValue<0, &Flat::i004_000, ast_dataitem_message_type_decode>)                               \
    X(ByValue<10, &Flat::i004_010, ast_dataitem_data_source_identifier_decode>)                    \
    X(ByValue<20, &Flat::i004_020, ast_dataitem_time_of_day_decode>)                               \
    X(ByValue<30, &Flat::i004_030, ast_dataitem_track_number_decode>)                              \
    X(ByValue<35, &Flat::i004_035, ast_dataitem_track_number_decode>)                              \
    X(ByValue<40, &Flat::i004_040, ast_dataitem_004_040_decode>)                                   \
    X(InPlace<60, &Flat::i004_060, decode_060,                                                     \
              catalex::flat::clear_member<Flat, &Flat::i004_060>>)                                 \
    X(Compound<100, &Flat::i004_100,                                                               \
               fill_compound<kId100, ast_dataitem_004_100_t, kI004_100, decode_100_groups>>)       \
    X(Compound<120, &Flat::i004_120,                                                               \
               fill_compound<kId120, ast_dataitem_004_120_t, kI004_120, decode_120_groups,         \
                             constants_120>>)                                                      \
    X(Compound<170, &Flat::i004_170,                                                               \
               fill_compound<kId170, ast_dataitem_004_170_t, kI004_170, decode_170_groups>>)       \
    X(Compound<171, &Flat::i004_171,                                                               \
               fill_compound<kId171, ast_dataitem_004_170_t, kI004_171, decode_170_groups>>)

// Adds the members in the order of the list above. Since that order assigns the bits of `written`,
// a new member belongs at its place in the structure and not simply at the end.
constexpr Fills<Flat> fills()
{
    Fills<Flat> out;
// The macro is variadic because an entry such as ByValue<0, ...> contains commas, which the
// preprocessor takes as argument separators; __VA_ARGS__ joins the pieces into one type again.
#define AST_004_FILL(...) out.add(__VA_ARGS__::number, __VA_ARGS__::fill);
    AST_004_MEMBERS(AST_004_FILL)
#undef AST_004_FILL
    return out;
}
// A constant with static storage, as step takes it by reference as a template argument.
constexpr Fills<Flat> kFills = fills();

// Every member's fill inline in the walk, in one switch over the item numbers.
struct FillInline
{
    // Returns true when the item has a member in the structure and has been filled. Items that are
    // only sized, such as 15, 45 and 70, have no case and return false, which leaves them to the
    // caller.
    [[gnu::always_inline]] bool operator()(Flat& flat, uint32_t number, const ast_dataitem_t& item,
                                           uint64_t& written, uint64_t& pending) const
    {
        switch (number) {
#define AST_004_CASE(...)                                                                          \
    case __VA_ARGS__::number:                                                                      \
        __VA_ARGS__::template step<kFills>(flat, item, written, pending);                          \
        return true;
            AST_004_MEMBERS(AST_004_CASE)
#undef AST_004_CASE
        default:
            return false;
        }
    }
};

} // namespace

extern "C" ast_cat004_t ast_datarecord_004_disassemble(ast_datarecord_t record)
{
    ast_cat004_t flat;
    // The walk fills members over what they already hold, so a fresh structure has to start from
    // zeros and not from whatever was on the stack.
    std::memset(static_cast<void*>(&flat), 0, sizeof flat);
    catalex::flat::refill(flat, record, 4, kFills, log_unmapped_debug, FillInline{});
    return flat;
}

// Works directly in the caller's structure and so avoids returning a large value for each record.
// The fills are built to go over a previous record's contents, which suits reusing one structure
// in a loop. It takes the same category, table and inline switch as the function above, so both
// decode items alike.
extern "C" [[gnu::flatten]] ast_cat004_t*
ast_datarecord_004_disassemble_into(const ast_datarecord_t* record, ast_cat004_t* out)
{
    return catalex::flat::refill_at(record, out, 4, kFills, log_unmapped_debug, FillInline{});
}
