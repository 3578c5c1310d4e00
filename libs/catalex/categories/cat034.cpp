// CAT034 monoradar service messages: what a radar station says about itself once per
// antenna turn (north marker) or sector, with the state of its processing chains, the
// overload measures in force and how many reports of each kind it sent. First the
// typed-access adapters and the tables, then one small function per item operation, then
// the record level.
#include "../core/access_internal.h"
#include "../core/flat_record.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"

#include <cstdio>
#include <cstring>
#include <iterator>

using namespace catalex::items;

// Turns the raw octets of CAT034 items into typed values, one-line summaries and HTML tables, and
// moves whole records into an ast_cat034_t and back. The rows of kRows bind an item number to its
// size rule, text functions and codec adapters, and the category macro below ties that table to
// category 34. The local decoders check the item first and set present as their last step, so the
// text functions test present before they show a value. Items 050 and 060 are split into subfields
// before their octets are read. The record functions at the end run the same decoders through
// kMembers. The tables are constexpr, so the functions share no mutable state.
AST_DECODE_ADAPTER(034, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(034, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(034, 010, data_source_identifier)
AST_COMMON_ADAPTERS(034, 020, sector_number)
AST_COMMON_ADAPTERS(034, 030, time_of_day)
AST_COMMON_ADAPTERS(034, 041, antenna_rotation_period)
AST_DECODE_ADAPTER(034, 050, ast_dataitem_034_050_t, ast_dataitem_034_050_decode)
AST_DECODE_ADAPTER(034, 060, ast_dataitem_034_060_t, ast_dataitem_034_060_decode)
AST_DECODE_ADAPTER(034, 070, ast_dataitem_034_070_t, ast_dataitem_034_070_decode)
AST_DECODE_ADAPTER(034, 120, ast_dataitem_034_120_t, ast_dataitem_034_120_decode)
AST_DECODE_ADAPTER(034, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(034, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

using enum ast_subfield_size_kind;

// Item ids are category times 1000 plus item number, and subfield ids repeat the step: subfield 5
// of I034/050 is 34050 * 1000 + 5 = 34050005. subfield_number() takes such an id apart again.
constexpr uint32_t kId050 = 34050, kId060 = 34060, kId070 = 34070, kId120 = 34120;

struct Title
{
    uint32_t id;
    const char* text;
};
// Searched by id, so the order is free. Item 100 has a size rule in kRows but no entry here, so
// its name comes out as the "Unknown" text.
constexpr Title kTitles[] = {
    {34000, "Message Type"},
    {34010, "Data Source Identifier"},
    {34020, "Sector Number"},
    {34030, "Time of Day"},
    {34041, "Antenna Rotation Period"},
    {34050, "Station Configuration & Status"},
    {34060, "System Processing Mode"},
    {34070, "Message Count Values"},
    {34090, "Collimation Error"},
    {34110, "Data Filter"},
    {34120, "3D-Position Of Data Source"},
    {34998, "Reserved Expansion Field"},
    {34999, "Special Purpose Field"},
};

// ---- compound items: one subfield per sensor (common part, PSR, SSR, Mode S); the
// second and third bits are spare, the seventh is a spare the published layout keeps ----

constexpr ast_subfield_size_t kI034_050[] = {
    {"COM", fixed, 1}, {"---", spare, 0}, {"---", spare, 0}, {"PSR", fixed, 1},
    {"SSR", fixed, 1}, {"MDS", fixed, 2}, {"---", spare, 0},
};
// Parallel to kI034_050: entry n - 1 names subfield n. The spares need entries too, or the later
// titles would shift onto the wrong sensors.
constexpr const char* kI034_050Titles[] = {
    "Common Elements of System",
    "Spare",
    "Spare",
    "PSR Sensor Specific Status Information",
    "SSR Sensor Specific Status Information",
    "MODE-S Sensor Specific Status Information",
    "Spare",
};
// Same positions as kI034_050, but the Mode S subfield takes one octet here and two there, so the
// two tables cannot be merged.
constexpr ast_subfield_size_t kI034_060[] = {
    {"COM", fixed, 1}, {"---", spare, 0}, {"---", spare, 0}, {"PSR", fixed, 1},
    {"SSR", fixed, 1}, {"MDS", fixed, 1}, {"---", spare, 0},
};
// Kept in step with kI034_060, position by position, because the name lookup goes by subfield
// number alone.
constexpr const char* kI034_060Titles[] = {
    "Common Elements of System",
    "Spare",
    "Spare",
    "PSR Sensor Specific Processing Mode",
    "SSR Sensor Specific Processing Mode",
    "Mode S Sensor Specific Processing Mode",
    "Spare",
};

// Joins the octet sizes with the text functions for single subfields. Both the size function of
// the item and its row in kRows refer to this object, so sizing and display work from one layout.
constexpr ast_compound_layout_t kI034_050Layout =
    ast_compound_layout(kI034_050, {ast_subfield_034_050_get_name, ast_subfield_034_050_get_summary,
                                    ast_subfield_034_050_get_detail_html});
constexpr ast_compound_layout_t kI034_060Layout =
    ast_compound_layout(kI034_060, {ast_subfield_034_060_get_name, ast_subfield_034_060_get_summary,
                                    ast_subfield_034_060_get_detail_html});

// ---- enumeration texts ----

constexpr const char* kMessageTypes[] = {"MSG_TYPE:UNDEFINED", "MSG_TYPE:NORTH_MARKER",
                                         "MSG_TYPE:SECTOR_CROSSING", "MSG_TYPE:GEO_FILTERING",
                                         "MSG_TYPE:JAMMING_STROBE"};
// Indexed by the two-bit channel field, so four entries cover every value. The trailing blank is a
// separator that drop_last_blank() takes off when the text ends there.
constexpr const char* kChannelShort[] = {"CHN_NO ", "CHN1 ", "CHN2 ", "CHN_INVALID "};
constexpr const char* kChannelLong[] = {"NO_CHANNLE", "CHANNLE_A_ONLY", "CHANNLE_B_ONLY",
                                        "INVALID_COMBINATION"};
// Position equals the counter type code, 0 to 16. The code has five bits, so 17 to 31 can also
// arrive; nth() gives those the fallback text. New entries must go at the end or every later code
// changes its meaning.
constexpr const char* kCounterTypes[] = {
    "NO_DETECTION",
    "SINGLE_PSR",
    "SINGLE_SSR_NON_MODE-S",
    "SSR+PSR_NON_MODE-S",
    "SINGLE_ALL_CALL_MODE-S",
    "SINGLE_ROLL_CALL_MODE-S",
    "ALL_CALL+PSR_MODE-S",
    "ROLL_CALL+PSR_MODE-S",
    "FILTER_WEATHER_DATA",
    "FILTER_JAMMING_STROBE",
    "FILTER_PSR",
    "FILTER_SSR",
    "FILTER_SSR/MODE-S_PSR",
    "FILTER_EHS",
    "FILTER_PSR_EHS",
    "FILTER_PSR_EHS_SSR/MODE-S_NOT_IN_AOI",
    "FILTER_PSR_EHS_SSR/MODE-S_",
};

// ---- scales ----

constexpr double kHeightLsb = 1.0;                   // m
// One step is about 0.0000215 degrees. A raw value of 2097152 (0x200000) is a quarter of 2^23 and
// gives 45 degrees. Latitude and longitude share this scale.
constexpr double kPositionLsb = 180.0 / 8388608.0;   // degrees, 2^23
// This scale and the azimuth one are used only to fill the lsb fields of an I034/090 value; no raw
// error is multiplied by them here.
constexpr double kRangeErrorLsb = 1.0 / 128.0;       // NM
constexpr double kAzimuthErrorLsb = 360.0 / 16384.0; // degrees

// Strict check for items that are read directly: valid flag, octets, matching id and a nonzero
// length. The last condition is what lets a caller read data[0], such as the REP octet, before any
// further length check.
bool item_is(const ast_dataitem_t& item, uint32_t id)
{
    return item.valid == 1 && item.data != nullptr && item.id == id && item.length > 0;
}

const char* yes_no(int flag)
{
    return flag ? "YES" : "NO";
}

// The n-th entry of a text table (n from 1), or the fallback outside it.
template <size_t N>
const char* nth(const char* const (&texts)[N], uint32_t n, const char* fallback)
{
    // Counting from 1 leaves 0 free for "no such entry", which is what subfield_number() returns
    // for a foreign id. Callers holding a code that starts at 0 add 1 first: message type 1
    // becomes n = 2 and picks entry 1, NORTH_MARKER.
    return n >= 1 && n <= N ? texts[n - 1] : fallback;
}

// item, size rule, summary, detail, encoder, decoder, subfields
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_034_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_034_000_encode_ex, ast_dataitem_034_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_034_010_encode_ex,
     ast_dataitem_034_010_decode_ex},
    {20, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_sector_number_get_summary,
     ast_dataitem_sector_number_get_detail_html, ast_dataitem_034_020_encode_ex,
     ast_dataitem_034_020_decode_ex},
    {30, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_034_030_encode_ex,
     ast_dataitem_034_030_decode_ex},
    {41, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_antenna_rotation_period_get_summary,
     ast_dataitem_antenna_rotation_period_get_detail_html, ast_dataitem_034_041_encode_ex,
     ast_dataitem_034_041_decode_ex},
    {.item = 50,
     .get_size = ast_dataitem_034_050_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_034_050_decode_ex,
     .subfields = &kI034_050Layout},
    {.item = 60,
     .get_size = ast_dataitem_034_060_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_034_060_decode_ex,
     .subfields = &kI034_060Layout},
    {70, ast_dataitem_get_size_rep_2_byte, ast_dataitem_034_070_get_summary,
     ast_dataitem_034_070_get_detail_html, nullptr, ast_dataitem_034_070_decode_ex},
    {90, ast_dataitem_get_size_fixed_2_byte},  // size and title only
    {100, ast_dataitem_get_size_fixed_8_byte}, // size only: generic polar window
    {110, ast_dataitem_get_size_fixed_1_byte}, // size and title only
    {120, ast_dataitem_get_size_fixed_8_byte, ast_dataitem_034_120_get_summary,
     ast_dataitem_034_120_get_detail_html, nullptr, ast_dataitem_034_120_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_034_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_034_SPF_decode_ex},
};

// Names the three record getters defined further down, which read the source identifier, the time
// and the message type from items 010, 030 and 000.
constexpr ast_datarecord_getters_t kGetters =
    catalex::flat::service_getters(ast_datarecord_034_get_sacsic, ast_datarecord_034_get_timeofday,
                                   ast_datarecord_034_get_msgtype);

// Splits a compound item of this category whatever id it carries: the decoders of
// I034/050 and I034/060 look at the valid flag only.
template <typename Value>
bool split_into(Value& value, ast_dataitem_t item, uint32_t id)
{
    if (item.valid != 1)
        return false;
    // The item came in by value, so the new id is seen by the split below but not by the caller's
    // item.
    item.id = id;
    return ast_subfields_split_into(value.subfields, &value.subfield_count, item);
}

// The octet of subfield n (from 1) when the split holds it present and defined.
template <typename Value>
const uint8_t* subfield_octets(const Value& value, uint64_t n)
{
    // The count is checked before the array is touched, since only the first subfield_count
    // entries come from the split. Testing n < 1 first also keeps n - 1 from wrapping around.
    if (n < 1 || n > value.subfield_count)
        return nullptr;
    const ast_subfield_t& sf = value.subfields[n - 1];
    // Present alone is not enough to read an octet: the subfield must also be defined and have
    // data of nonzero length. The decoders dereference the returned pointer without another check.
    return sf.present == 1 && sf.defined == 1 && sf.data != nullptr && sf.length > 0 ? sf.data
                                                                                     : nullptr;
}

// The present subfield number n of a parent item, 0 when the id is not one of its own.
uint32_t subfield_number(uint32_t subfield_id, uint32_t item_id)
{
    // Example: 34050005 / 1000 is 34050, so for I034/050 the result is 5, while for I034/060 the
    // same id gives 0. An id ending in 000 gives 0 as well.
    return subfield_id / 1000 == item_id ? subfield_id % 1000 : 0;
}

// Whether the decoded value holds subfield n (from 1) of its split as present.
template <typename Value>
bool holds_subfield(const Value& value, uint32_t n)
{
    // Looser than subfield_octets(), as it asks neither for the defined flag nor for octets. A
    // subfield can therefore pass here and still have no decoded fields, which is why the summary
    // of 050 tests com_present and ssr_present again.
    return value.present && n >= 1 && n <= value.subfield_count &&
           value.subfields[n - 1].present == 1;
}

// Size and short code of a subfield of one of the two compound items, by its layout.
uint64_t subfield_size(const uint8_t* octets, uint64_t remaining, uint32_t subfield_id,
                       uint32_t item_id)
{
    // A null pointer or an id belonging to another item gives size 0, so the layout lookup below
    // sees only ids of the item asked for.
    if (octets == nullptr || subfield_number(subfield_id, item_id) == 0)
        return 0;
    return ast_subfield_layout_get_size(octets, remaining, subfield_id);
}

template <size_t N>
const char* subfield_code(uint32_t subfield_id, uint32_t item_id,
                          const ast_subfield_size_t (&layout)[N])
{
    // The seventh, spare subfield has no code of its own.
    const uint32_t n = subfield_number(subfield_id, item_id);
    // With N = 7 this accepts 1 to 6. Number 7 and foreign ids, which arrive as 0, both end at
    // "---".
    return n >= 1 && n < N ? layout[n - 1].code : "---";
}

// Removes the blank the summaries leave at their end.
void drop_last_blank(char* text)
{
    // Needs terminated text. Only one blank goes, so "CHN2 " becomes "CHN2"; an empty text is left
    // alone, and the n > 0 test keeps the index from wrapping.
    const size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == ' ')
        text[n - 1] = '\0';
}

} // namespace

// Has to follow kRows and kGetters, which it takes as arguments. The second argument is the
// category as a number, the first the same category as it is spelled in the function names.
AST_CATEGORY_OPS_WITH_GETTERS(034, 34, ast_dataitem_034_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_034_get_name(uint32_t id)
{
    // A linear search over a short table. The result is a string literal, so the caller must not
    // free it, and it is not null even for an unknown id.
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    return "Unknown CAT034 Dataitem";
}

// ======================= I034/000 Message Type =======================

void ast_dataitem_034_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    // Type 0 maps to the first text. A type above 4 falls outside the five entries and also shows
    // as UNDEFINED, so the two cases look the same in the summary. An item that does not decode
    // leaves the text empty.
    if (v.present)
        text_format(text, size, "%s", nth(kMessageTypes, v.message_type + 1, kMessageTypes[0]));
}

// ======================= I034/050 Station Configuration & Status =======================
// COM tells whether the station is released for operation, which of its two processing
// chains is in use and whether anything is overloaded; SSR tells which antenna and which
// transmitter channels the secondary radar uses.

uint64_t ast_dataitem_034_050_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, kId050, kI034_050Layout);
}

void ast_dataitem_034_050_init(ast_dataitem_034_050_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_034_050_t{};
}

// Splits the item, then reads the COM and SSR octets. PSR and Mode S get no fields of their own
// and remain available only as entries in value.subfields. COM and SSR have their own present
// flags, since an item may carry one without the other.
ast_dataitem_034_050_t ast_dataitem_034_050_decode(ast_dataitem_t item)
{
    ast_dataitem_034_050_t value{};
    if (!split_into(value, item, kId050)) {
        // A failed split may already have written some subfields, so the value is cleared again
        // and the caller gets either a whole split or zeros.
        value = ast_dataitem_034_050_t{};
        return value;
    }
    // Most fields keep the polarity of the bit, but msc and tsv are inverted, because a 0 bit
    // means connected or valid. Example 0x44: nogo 0, rdpc 2 from bit 0x40, msc 0 (disconnected)
    // from bit 0x04, tsv 1 (valid).
    if (const uint8_t* com = subfield_octets(value, 1)) {
        value.com_present = 1;
        value.nogo = *com >> 7;
        value.rdpc = (*com & 0x40) ? 2 : 1;
        value.rdpr = (*com >> 5) & 1;
        value.ovl_rdp = (*com >> 4) & 1;
        value.ovl_xmt = (*com >> 3) & 1;
        value.msc = !((*com >> 2) & 1);
        value.tsv = !((*com >> 1) & 1);
    }
    // Example 0x40: the top bit is clear, so ant is 1; the next two bits are 10, so ch_ab is 2.
    // The summary then reads "ANT1 CHN2". The overload bit follows, then the monitoring bit,
    // inverted as in COM.
    if (const uint8_t* ssr = subfield_octets(value, 5)) {
        value.ssr_present = 1;
        value.ant = (*ssr & 0x80) ? 2 : 1;
        value.ch_ab = (*ssr >> 5) & 3;
        value.ovl = (*ssr >> 4) & 1;
        value.ssr_msc = !((*ssr >> 3) & 1);
    }
    value.present = 1;
    return value;
}

uint64_t ast_subfield_034_050_get_size(const uint8_t* octets, uint64_t remaining,
                                       uint32_t subfield_id)
{
    return subfield_size(octets, remaining, subfield_id, kId050);
}

const char* ast_subfield_034_050_get_id(uint32_t subfield_id)
{
    return subfield_code(subfield_id, kId050, kI034_050);
}

const char* ast_subfield_034_050_get_name(uint32_t subfield_id)
{
    return nth(kI034_050Titles, subfield_number(subfield_id, kId050), "UNKNOWN_SUBFIELD_NAME");
}

// Decodes the whole item again for one subfield, so it needs nothing but the item and the subfield
// id. An absent subfield leaves the text empty, whereas a present one without a formatter gives
// NOT_IMPLEMENTED.
void ast_subfield_034_050_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size))
        return;
    const uint32_t n = subfield_number(subfield_id, kId050);
    const ast_dataitem_034_050_t v = ast_dataitem_034_050_decode(item);
    if (!holds_subfield(v, n))
        return;
    // Real chain numbers are 1 and 2, so CHN0 marks a COM subfield that is present but has no
    // usable octet. ANT0 does the same for SSR below.
    if (n == 1)
        text_format(text, size, "CHN%d ", v.com_present ? v.rdpc : 0);
    else if (n == 5)
        text_format(text, size, "ANT%d %s", v.ssr_present ? v.ant : 0, kChannelShort[v.ch_ab & 3]);
    else
        text_format(text, size, "NOT_IMPLEMENTED");
    drop_last_blank(text);
}

void ast_subfield_034_050_get_detail_html(char* text, size_t size, ast_dataitem_t item,
                                          uint32_t subfield_id)
{
    Html html(text, size);
    const uint32_t n = subfield_number(subfield_id, kId050);
    const ast_dataitem_034_050_t v = ast_dataitem_034_050_decode(item);
    // The checks come before table_begin(), so a subfield without a table produces no empty frame.
    // Beyond this point the octet was readable, and the decoded fields for n hold real values.
    if (!v.present || (n != 1 && n != 5) || subfield_octets(v, n) == nullptr)
        return;
    html.table_begin();
    // The rows count bits from the most significant one: Bit[0] is 0x80 and Bit[7] is 0x01, the
    // reverse of the shift counts in the decoder.
    html.header("Bit", "Item", "Value");
    if (n == 1) {
        html.row("Bit[0]", "OPERATIONAL_RELEASE_STATUS", v.nogo ? "NOGO!" : "OPERATIONAL");
        html.row("Bit[1]", "CHANNEL_SELECTION", Cell<30>("CHANNEL_%d", v.rdpc));
        html.row("Bit[2]", "RDP_RESTART", yes_no(v.rdpr));
        html.row("Bit[3]", "RDP_OVERLOAD", yes_no(v.ovl_rdp));
        html.row("Bit[4]", "TRANSMISSION_SUBSYSTEM_OVERLOAD", yes_no(v.ovl_xmt));
        html.row("Bit[5]", "MONITORING_SYSTEM_STATUS", v.msc ? "CONNECTED" : "DISCONNECTED");
        html.row("Bit[6]", "TIME_SOURCE_STATUS", v.tsv ? "VALID" : "INVALID");
        html.row("Bit[7]", "SPARE", "");
    } else {
        html.row("Bit[0]", "SELECTED_ANTENNA", Cell<30>("ANTENNA_%d", v.ant));
        html.row("Bit[1-2]", "CHANNEL_SELECTION", kChannelLong[v.ch_ab & 3]);
        html.row("Bit[3]", "OVERLOAD", yes_no(v.ovl));
        html.row("Bit[4]", "MONITORING_SYSTEM_STATUS", v.ssr_msc ? "CONNECTED" : "DISCONNECTED");
        html.row("Bit[5-7]", "SPARE", "");
    }
    html.table_end();
}

// ======================= I034/060 System Processing Mode =======================
// How many reduction steps each part of the station has switched on to shed load.

void ast_dataitem_034_060_init(ast_dataitem_034_060_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_034_060_t{};
}

// Same scheme as the decoder of 050, but all four sensor subfields are read here. Each has its own
// present flag, which tells a reduction of 0 that was sent from a subfield that was not.
ast_dataitem_034_060_t ast_dataitem_034_060_decode(ast_dataitem_t item)
{
    ast_dataitem_034_060_t value{};
    if (!split_into(value, item, kId060)) {
        value = ast_dataitem_034_060_t{};
        return value;
    }
    // Two three-bit step counts, with a spare bit at either end of the octet. Example 0x32 (0011
    // 0010): red_rdp is 3 and red_xmt is 1.
    if (const uint8_t* com = subfield_octets(value, 1)) {
        value.com_present = 1;
        value.red_rdp = (*com >> 4) & 7;
        value.red_xmt = (*com >> 1) & 7;
    }
    // Example 0x94 (1001 0100): pol is 1, psr_red_rad is 1 and stc is 1. The lowest two bits are
    // not used.
    if (const uint8_t* psr = subfield_octets(value, 4)) {
        value.psr_present = 1;
        value.pol = *psr >> 7;
        value.psr_red_rad = (*psr >> 4) & 7;
        value.stc = (*psr >> 2) & 3;
    }
    if (const uint8_t* ssr = subfield_octets(value, 5)) {
        value.ssr_present = 1;
        value.ssr_red_rad = *ssr >> 5;
    }
    // clu is stored inverted: 0x40 gives mds_red_rad 2 and clu 1, while 0x50 gives the same step
    // count with clu 0.
    if (const uint8_t* mds = subfield_octets(value, 6)) {
        value.mds_present = 1;
        value.mds_red_rad = *mds >> 5;
        value.clu = !((*mds >> 4) & 1);
    }
    value.present = 1;
    return value;
}

uint64_t ast_dataitem_034_060_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, kId060, kI034_060Layout);
}

uint64_t ast_subfield_034_060_get_size(const uint8_t* octets, uint64_t remaining,
                                       uint32_t subfield_id)
{
    return subfield_size(octets, remaining, subfield_id, kId060);
}

const char* ast_subfield_034_060_get_id(uint32_t subfield_id)
{
    return subfield_code(subfield_id, kId060, kI034_060);
}

const char* ast_subfield_034_060_get_name(uint32_t subfield_id)
{
    return nth(kI034_060Titles, subfield_number(subfield_id, kId060), "UNKNOWN_SUBFIELD_NAME");
}

// Only COM has a text of its own. PSR, SSR and Mode S are decoded, yet they show NOT_IMPLEMENTED
// here and get no detail table either.
void ast_subfield_034_060_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size))
        return;
    const uint32_t n = subfield_number(subfield_id, kId060);
    const ast_dataitem_034_060_t v = ast_dataitem_034_060_decode(item);
    if (!holds_subfield(v, n))
        return;
    if (n == 1)
        text_format(text, size, "RED-RAD:%d RED-XMP:%d", v.red_rdp, v.red_xmt);
    else
        text_format(text, size, "NOT_IMPLEMENTED");
}

void ast_subfield_034_060_get_detail_html(char* text, size_t size, ast_dataitem_t item,
                                          uint32_t subfield_id)
{
    Html html(text, size);
    const ast_dataitem_034_060_t v = ast_dataitem_034_060_decode(item);
    if (!v.present || subfield_number(subfield_id, kId060) != 1 || !v.com_present)
        return;
    // Step 0 means that no reduction is in force, so it gets its own wording instead of a step
    // number; 3 gives REDUCTION_STEP3_ACTIVE.
    auto steps = [](int32_t n) {
        return n == 0 ? Cell<30>("NO_REDUCTION_ACTIVE") : Cell<30>("REDUCTION_STEP%d_ACTIVE", n);
    };
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "SPARE", "");
    html.row("Bit[1-3]", "RED-REP", steps(v.red_rdp));
    html.row("Bit[4-6]", "RED-XMT", steps(v.red_xmt));
    html.row("Bit[7]", "SPARE", "");
    html.table_end();
}

// ======================= I034/070 Message Count Values =======================
// Per antenna turn, how many reports of each kind (PSR only, SSR, Mode S all-call...)
// the station sent and how many it filtered.

void ast_dataitem_034_070_init(ast_dataitem_034_070_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_034_070_t{};
}

namespace {

// REP, when the item is one of ours and holds 1 + 2 x REP octets; logs REP beyond 16.
bool counters_usable(const ast_dataitem_t& item, int32_t* rep)
{
    if (!item_is(item, kId070))
        return false;
    *rep = item.data[0];
    // The length must match exactly, neither short nor long: REP 3 needs 1 + 2 * 3 = 7 octets. The
    // decoder relies on this and reads its pairs without further length checks.
    if (item.length != 2u * item.data[0] + 1)
        return false;
    // Keeps the decoder's loop inside the counters array. An item with too many counters is
    // refused as a whole instead of being cut to the first 16.
    if (*rep > AST_034_070_MAX_COUNTERS) {
        ast_log(AST_LOG_WARNING, "I034/070 counter count %u exceeds max %u.",
                static_cast<unsigned>(*rep), AST_034_070_MAX_COUNTERS);
        return false;
    }
    return true;
}

} // namespace

ast_dataitem_034_070_t ast_dataitem_034_070_decode(ast_dataitem_t item)
{
    ast_dataitem_034_070_t value{};
    int32_t rep = 0;
    const bool usable = counters_usable(item, &rep);
    // REP is stored even when the item is refused for its length or for too many counters. count
    // can then be larger than the array, so a caller has to test present before looping up to it.
    value.count = rep;
    if (!usable)
        return value;
    for (int32_t k = 0; k < rep; ++k) {
        // Skips the REP octet and the k pairs before this one: for k = 2 the pair starts at offset
        // 5.
        const uint8_t* pair = item.data + 1 + 2 * k;
        value.counters[k].typ = pair[0] >> 3;
        // The type takes the upper five bits of the first octet, and the counter its lower three
        // bits plus the second octet, so it reaches 2047 at most. Example 0x0A 0x05: type 1
        // (SINGLE_PSR), counter 2 * 256 + 5 = 517.
        value.counters[k].counter = (pair[0] & 7) << 8 | pair[1];
    }
    value.present = 1;
    return value;
}

void ast_dataitem_034_070_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    int32_t rep = 0;
    // Checks the item without decoding its pairs, as only REP is shown. text_reset() stands first
    // so that a refused item still leaves an empty text.
    if (text_reset(text, size) && counters_usable(item, &rep))
        text_format(text, size, "COUNTERS:%d", rep);
}

void ast_dataitem_034_070_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_034_070_t v = ast_dataitem_034_070_decode(item);
    // REP 0 is a valid item: its summary reads COUNTERS:0, but there are no rows to list, so no
    // table is started.
    if (!v.present || v.count == 0)
        return;
    html.table_begin();
    html.header("Type", "Value");
    for (int32_t k = 0; k < v.count; ++k) {
        const uint32_t typ = static_cast<uint32_t>(v.counters[k].typ);
        html.row(Cell<30>("%s", nth(kCounterTypes, typ + 1, "UNDEFINED_COUNTER_TYPE")),
                 Cell<10>("%d", v.counters[k].counter));
    }
    html.table_end();
}

// ======================= I034/120 3D-Position Of Data Source =======================
// Where the radar stands: height above the WGS-84 ellipsoid and its latitude and
// longitude, each a two's complement number.

void ast_dataitem_034_120_init(ast_dataitem_034_120_t* value)
{
    // The scale fields are filled along with the zeros, so a caller can turn raw values into units
    // even from a freshly initialised value.
    if (value != nullptr) {
        *value = ast_dataitem_034_120_t{};
        value->height_lsb = kHeightLsb;
        value->latitude_lsb = kPositionLsb;
        value->longitude_lsb = kPositionLsb;
    }
}

ast_dataitem_034_120_t ast_dataitem_034_120_decode(ast_dataitem_t item)
{
    ast_dataitem_034_120_t value;
    // Starts from init rather than plain zeros, so a refused item still comes back with its scales
    // set and present at 0.
    ast_dataitem_034_120_init(&value);
    if (!item_is(item, kId120) || item.length != 8)
        return value;
    // The eight octets split into 2 for height, 3 for latitude and 3 for longitude, hence the
    // offsets 0, 2 and 5 and the exact length test above. Raw and scaled values are both kept, so
    // the original number stays available without rounding.
    catalex::bits::read_int_be(&value.height_raw, item.data, 2);
    catalex::bits::read_int_be(&value.latitude_raw, item.data + 2, 3);
    catalex::bits::read_int_be(&value.longitude_raw, item.data + 5, 3);
    value.height = value.height_raw * kHeightLsb;
    value.latitude = value.latitude_raw * kPositionLsb;
    value.longitude = value.longitude_raw * kPositionLsb;
    value.present = 1;
    return value;
}

void ast_dataitem_034_120_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_034_120_t v = ast_dataitem_034_120_decode(item);
    if (!v.present)
        return;
    char dms[20] = "";
    ast_latlon_to_dms_str(dms, sizeof dms, v.latitude, v.longitude);
    text_format(text, size, "H:%.0f WGS84:%s", v.height, dms);
}

// Shows one position in several notations: three degree-minute-second texts of differing
// precision, then decimal degrees, then map links. They repeat the same octets, which is why the
// octet column does not change.
void ast_dataitem_034_120_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_034_120_t v = ast_dataitem_034_120_decode(item);
    if (!v.present)
        return;
    char dms[3][30] = {"", "", ""};
    ast_latlon_to_dms_str(dms[0], sizeof dms[0], v.latitude, v.longitude);
    ast_latlon_to_dms_str_2dec(dms[1], sizeof dms[1], v.latitude, v.longitude);
    ast_latlon_to_dms_str_6dec(dms[2], sizeof dms[2], v.latitude, v.longitude);
    html.table_begin();
    html.header("Octet", "Item", "Value");
    html.row("Octet[1-2]", "HEIGHT (LSB=M)", Cell<30>("%f", v.height));
    for (const char* d : dms)
        html.row("Octet[3-8]", "WGS84_COORDINATES", d);
    html.row("Octet[3-8]", "WGS84_COORDINATES",
             Cell<40>("%02.6f, %03.6f", v.latitude, v.longitude));
    // Map services are numbered from 1 to 4. The buffer belongs to one pass of the loop, and its
    // link is written to the table before the next is built.
    for (unsigned service = 1; service <= 4; ++service) {
        char link[512];
        ast_html_map_link(link, sizeof link, service, v.latitude, v.longitude);
        html.row("Octet[3-8]", "WGS84_COORDINATES", link);
    }
    html.table_end();
}

// ======================= I034/090 and I034/110 (not decoded) =======================

void ast_dataitem_034_090_init(ast_dataitem_034_090_t* value)
{
    // Sets only the scales. The item has no decoder in kRows, so range and azimuth errors are not
    // filled from octets here.
    if (value != nullptr) {
        *value = ast_dataitem_034_090_t{};
        value->range_error_lsb = kRangeErrorLsb;
        value->azimuth_error_lsb = kAzimuthErrorLsb;
    }
}

void ast_dataitem_034_110_init(ast_dataitem_034_110_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_034_110_t{};
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_034_get_sacsic(ast_datarecord_t record)
{
    // The getters name their item by its full id, 34010, not by the bare number 10 that kRows and
    // kMembers use.
    return catalex::flat::sacsic_of(record, 34010);
}

ast_timeofday_t ast_datarecord_034_get_timeofday(ast_datarecord_t record)
{
    return catalex::flat::timeofday_of(record, 34030);
}

ast_msgtype_value_t ast_datarecord_034_get_msgtype(ast_datarecord_t record)
{
    return catalex::flat::service_msgtype_of(record, 34000);
}

} // extern "C"

// ======================= record level =======================

namespace {

using catalex::flat::member;
using Member = catalex::flat::Member<ast_cat034_t>;

// Pairs each field of ast_cat034_t with its item number and decoder. The flag is true for exactly
// those items that have an encoder in kRows: 0, 10, 20, 30 and 41. Items 90, 100 and 110 and the
// two extension fields have no entry, so they get no typed field through this table.
constexpr Member kMembers[] = {
    member<ast_cat034_t, &ast_cat034_t::i034_000, ast_dataitem_message_type_decode>(0, true),
    member<ast_cat034_t, &ast_cat034_t::i034_010, ast_dataitem_data_source_identifier_decode>(10,
                                                                                              true),
    member<ast_cat034_t, &ast_cat034_t::i034_020, ast_dataitem_sector_number_decode>(20, true),
    member<ast_cat034_t, &ast_cat034_t::i034_030, ast_dataitem_time_of_day_decode>(30, true),
    member<ast_cat034_t, &ast_cat034_t::i034_041, ast_dataitem_antenna_rotation_period_decode>(
        41, true),
    member<ast_cat034_t, &ast_cat034_t::i034_050, ast_dataitem_034_050_decode>(50, false),
    member<ast_cat034_t, &ast_cat034_t::i034_060, ast_dataitem_034_060_decode>(60, false),
    member<ast_cat034_t, &ast_cat034_t::i034_070, ast_dataitem_034_070_decode>(70, false),
    member<ast_cat034_t, &ast_cat034_t::i034_120, ast_dataitem_034_120_decode>(120, false),
};
// Derived from kMembers, so a new member entry reaches both directions: disassembly works from
// kFills and assembly from kMembers.
constexpr auto kFills = catalex::flat::fills_of(kMembers);

} // namespace

extern "C" {

ast_cat034_t ast_datarecord_034_disassemble(ast_datarecord_t record)
{
    return catalex::flat::disassemble(record, 34, kFills);
}

// Works on a struct the caller owns instead of returning a new one by value, with the same fill
// table as the function above.
ast_cat034_t* ast_datarecord_034_disassemble_into(const ast_datarecord_t* record, ast_cat034_t* out)
{
    return catalex::flat::refill_at(record, out, 34, kFills,
                                    catalex::flat::unmapped_at(AST_LOG_DEBUG));
}

// Writes into the caller's buffer, so the buffer must outlive any use of the record that refers to
// it. The uap argument is passed on together with the member table.
ast_datarecord_t ast_datarecord_034_assemble(uint8_t* buffer, size_t size, ast_cat034_t cat034,
                                             ast_uap_t uap)
{
    return catalex::flat::assemble(buffer, size, cat034, uap, 34, kMembers);
}

} // extern "C"
