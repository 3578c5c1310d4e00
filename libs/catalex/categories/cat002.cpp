// CAT002 monoradar service messages: the older form of CAT034. A radar sends a north
// marker once per antenna turn and a sector crossing message at each sector boundary,
// which lets a display sweep and age its plots. Two radar sites replace the standard
// station status (I002/050) by sixteen FX-extended octets of their own (I002/901 and
// I002/902 in the library's ids). First the adapters and tables, then one function per
// item operation, then the record level.
#include "../core/access_internal.h"
#include "../core/flat_record.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "service_flat.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace catalex::items;

// Turns CAT002 items into values, summary texts and HTML detail tables, and hands the category's
// tables to the shared library code. The adapters wrap typed decoders and encoders so that kRows
// can hold them beside a size rule and the text functions. The site status octets are described
// once, in kFields: decode_status fills a Status from it, and the summary and detail functions
// decode through that before they print. The exported 901 and 902 functions differ only in the id
// they pass on. The record level and the assembly both grow from one member list, AST_002_MEMBERS.
AST_DECODE_ADAPTER(002, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(002, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(002, 010, data_source_identifier)
AST_COMMON_ADAPTERS(002, 020, sector_number)
AST_COMMON_ADAPTERS(002, 030, time_of_day)
AST_COMMON_ADAPTERS(002, 041, antenna_rotation_period)
AST_DECODE_ADAPTER(002, 050, ast_dataitem_002_050_t, ast_dataitem_002_050_decode)
AST_DECODE_ADAPTER(002, 901, ast_dataitem_002_901_t, ast_dataitem_002_901_decode)
AST_DECODE_ADAPTER(002, 902, ast_dataitem_002_901_t, ast_dataitem_002_902_decode)
AST_DECODE_ADAPTER(002, RFS, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_random_field_sequencing_decode)
AST_DECODE_ADAPTER(002, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// Full item ids: category times 1000 plus item number, so item 50 of category 2 is 2050. kRows and
// the member list use the bare number instead.
constexpr uint32_t kId050 = 2050, kId901 = 2901, kId902 = 2902;
// Upper limit for a site status item. decode_status refuses anything longer, and the detail table
// shows FX as 0 on this last octet.
constexpr uint64_t kStatusOctets = 16;

struct Title
{
    uint32_t id;
    const char* text;
};
// Searched by full id. Items that kRows knows by size alone, such as 60 or 951, have no title here
// and get the fallback name.
constexpr Title kTitles[] = {
    {2000, "Message Type"},
    {2010, "Data Source Identifier"},
    {2020, "Sector Number"},
    {2030, "Time of Day"},
    {2041, "Antenna Rotation Period"},
    {2050, "Station Configuration Status"},
    {2901, "Station Configuration Status"},
    {2902, "Station Configuration Status"},
    {2997, "Random Field Sequencing"},
    {2999, "Special Purpose Field"},
};

struct MessageType
{
    uint32_t type;
    const char* text;
};
// Types outside this list, for example 4, are summarised as UNDEFINED rather than left blank.
constexpr MessageType kMessageTypes[] = {
    {1, "MSG_TYPE:NORTH_MARKER"},     {2, "MSG_TYPE:SECTOR_CROSSING"}, {3, "MSG_TYPE:SOUTH_MARKER"},
    {8, "MSG_TYPE:BLIND_ZONE_START"}, {9, "MSG_TYPE:BLIND_ZONE_STOP"}, {128, "MSG_TYPE:STATUS"},
};

// ---- the site status octets as data ----

// How a field's value prints in the detail table.
enum class Shown : uint8_t
{
    // Must stay the first enumerator: its row in kTwoBitTexts is empty, and field_text returns
    // before it would use that row.
    number,        // "%d"
    mode,          // UNKNOWN SELECTED STANDBY INVALID
    role,          // UNKNOWN ONLINE MAINTENANCE INVALID
    cond,          // UNKNOWN SERVICEABLE FAILED INVALID
    // Differs from cond in value 3 alone, which reads DEGRADED instead of INVALID.
    cond_degraded, // UNKNOWN SERVICEABLE FAILED DEGRADED
    active_default,
    active_inactive,
    on_off,
    yes_no,
    // Two texts for a two-bit field, so values 2 and 3 have none and field_text prints them as
    // numbers.
    ethernet,
    rotation,
    ups_mode,
    generator,
    site_power,
};

// Indexed by Shown, then by the field's value, so the rows must keep the order of the enumerators.
// Rows with fewer than four texts are filled up with null pointers, which field_text reads as "no
// text for this value".
constexpr const char* kTwoBitTexts[][4] = {
    {},
    {"UNKNOWN", "SELECTED", "STANDBY", "INVALID"},
    {"UNKNOWN", "ONLINE", "MAINTENANCE", "INVALID"},
    {"UNKNOWN", "SERVICEABLE", "FAILED", "INVALID"},
    {"UNKNOWN", "SERVICEABLE", "FAILED", "DEGRADED"},
    {"DEFAULT", "ACTIVE"},
    {"INACTIVE", "ACTIVE"},
    {"OFF", "ON"},
    {"NO", "YES"},
    {"LAN A", "LAN B"},
    {"UNKNOWN", "ROTATING", "STOPPED", "INVALID"},
    {"UNKNOWN", "INVERTER", "BYPASS", "MAINTENANCE"},
    {"UNKNOWN", "RUN", "STOP", "INVALID"},
    {"UNKNOWN", "COMMERCIAL", "GENERATOR", "BATTERY"},
};

using Status = ast_dataitem_002_901_t;

// One field: its octet (from 1), its lowest bit counted from bit 2 (0), its width, where it
// is kept (a number or a flag), the bit cell and the labels and texts of each site.
struct Field
{
    uint8_t octet;
    // Leaves FX out of the count: a field in the top two bits has shift 5, and field_value adds
    // the one for FX.
    uint8_t shift;
    uint8_t width;
    // Exactly one of number and flag is set; the other is null. decode_status and field_text
    // choose the member to write or read by testing number.
    int32_t Status::*number;
    uint8_t Status::*flag;
    // Display text only, decoding ignores it, so it must be kept in step by hand. It counts from
    // the top bit: the first number is 7 - shift - width, so shift 3 and width 2 give "Bit[2-3]".
    const char* bits;
    const char* label_901;
    Shown shown_901;
    const char* label_902; // null: as I002/901
    // Used as it stands for 902, even when label_902 is null; two_bits and flag therefore fill it
    // in from the first site's choice.
    Shown shown_902;
};

// Builds a numeric field. Without label_902 the second site shares the label and the texts, except
// that cond becomes cond_degraded, and a shown_902 passed alone is ignored. To change only the
// texts, repeat the label, as SITE_POWER does. With a label_902 but no shown_902 the second site
// prints a plain number.
constexpr Field two_bits(uint8_t octet, uint8_t shift, int32_t Status::*m, const char* bits,
                         const char* label, Shown shown, const char* label_902 = nullptr,
                         Shown shown_902 = Shown::number)
{
    const bool cond = shown == Shown::cond;
    return {octet,     shift,
            2,         m,
            nullptr,   bits,
            label,     shown,
            label_902, label_902 ? shown_902 : (cond ? Shown::cond_degraded : shown)};
}
// One-bit counterpart of two_bits, kept in the uint8_t member. The same rule holds: shown_902
// counts only together with a label_902.
constexpr Field flag(uint8_t octet, uint8_t shift, uint8_t Status::*m, const char* bits,
                     const char* label, Shown shown, const char* label_902 = nullptr,
                     Shown shown_902 = Shown::number)
{
    return {octet, shift, 1,     nullptr,   m,
            bits,  label, shown, label_902, label_902 ? shown_902 : shown};
}

// A sensor's mode, role and condition in bits 8-7, 6-5 and 4-3 of one octet.
#define AST_SENSOR_OCTET(octet, name, NAME)                                                        \
    two_bits(octet, 5, &Status::name##_mode, "Bit[0-1]", NAME "_MODE", Shown::mode),               \
        two_bits(octet, 3, &Status::name##_role, "Bit[2-3]", NAME "_ROLE", Shown::role),           \
        two_bits(octet, 1, &Status::name##_cond, "Bit[4-5]", NAME "_COND", Shown::cond)

using enum Shown;
// Must stay sorted by octet. decode_status stops at the first field beyond the item's length, and
// status_detail walks the list once with a cursor, so an entry out of order would be left
// undecoded or would hold back the rows after it. Within an octet the order is that of the printed
// rows. TX_NUMBER is written out in full because neither helper builds a five-bit field.
constexpr Field kFields[] = {
    AST_SENSOR_OCTET(1, psr_a, "PSR_A"),
    AST_SENSOR_OCTET(2, psr_b, "PSR_B"),
    {3, 2, 5, &Status::tx_number, nullptr, "Bit[0-4]", "TX_NUMBER", number, nullptr, number},
    two_bits(4, 5, &Status::tx_cond, "Bit[0-1]", "TX_COND", number),
    two_bits(4, 3, &Status::tx_a_cond, "Bit[2-3]", "TX_A_COND", number),
    two_bits(4, 1, &Status::tx_b_cond, "Bit[4-5]", "TX_B_COND", number),
    flag(5, 6, &Status::psr_target_delay, "Bit[0]", "PSR_TARGET_DELAY", active_default),
    flag(5, 5, &Status::psr_target_overload, "Bit[1]", "PSR_TARGET_OVERLOAD", active_default),
    flag(5, 4, &Status::wx_delay, "Bit[2]", "WX_DELAY", active_default),
    flag(5, 3, &Status::wx_compaction, "Bit[3]", "WX_COMPACTION", active_default),
    flag(5, 2, &Status::mssr_target_delay, "Bit[4]", "MSSR_TARGET_DELAY", active_default),
    flag(5, 1, &Status::mssr_target_overload, "Bit[5]", "MSSR_TARGET_OVERLOAD", active_default),
    flag(5, 0, &Status::scdi_target_overload, "Bit[6]", "SCDI_TARGET_OVERLOAD", active_default),
    AST_SENSOR_OCTET(6, mssr_a, "MSSR_A"),
    AST_SENSOR_OCTET(7, mssr_b, "MSSR_B"),
    AST_SENSOR_OCTET(8, scdi_a, "SCDI_A"),
    AST_SENSOR_OCTET(9, scdi_b, "SCDI_B"),
    two_bits(10, 5, &Status::fmac_a_cond, "Bit[0-1]", "FMAC_A_COND", number),
    two_bits(10, 3, &Status::fmac_b_cond, "Bit[2-3]", "FMAC_B_COND", number),
    two_bits(11, 5, &Status::selected_ethernet, "Bit[0-1]", "SELECTED_ETHERNET", number,
             "SELECTED_ETHERNET", ethernet),
    flag(11, 4, &Status::scdi_a_active, "Bit[2]", "SCDI_A_ACTIVE", active_inactive,
         "SCDI_A_UPS_ACTIVE", active_inactive),
    flag(11, 3, &Status::scdi_b_active, "Bit[3]", "SCDI_B_ACTIVE", active_inactive,
         "SCDI_B_UPS_ACTIVE", active_inactive),
    two_bits(11, 1, &Status::radar_group_cond, "Bit[4-5]", "RADAR_GROUP_COND", number, "RDF_COND",
             number),
    two_bits(12, 5, &Status::summary_alarm, "Bit[0-1]", "SUMMARY_ALARM", number, "SUMMARY_COND",
             cond_degraded),
    flag(12, 4, &Status::fire_alarm, "Bit[2]", "FIRE_ALARM", active_default),
    flag(12, 3, &Status::intrusion_alarm, "Bit[3]", "INTRUSION_ALARM", active_default),
    flag(12, 2, &Status::smoke_alarm, "Bit[4]", "SMOKE_ALARM", active_default),
    flag(12, 1, &Status::temperature_alarm, "Bit[5]", "TEMPERATURE_ALARM", active_default),
    flag(12, 0, &Status::wind_velocity_alarm, "Bit[6]", "WIND_VELOCITY_ALARM", active_default),
    two_bits(13, 5, &Status::antenna_cond, "Bit[0-1]", "ANTENNA_COND", number),
    flag(13, 4, &Status::drive_motor_a, "Bit[2]", "DRIVE_MOTOR_A", on_off,
         "DRIVE_MOTOR_A_OVERCURRENT", yes_no),
    two_bits(13, 2, &Status::drive_motor_a_cond, "Bit[3-4]", "DRIVE_MOTOR_A_COND", number,
             "DRIVE_MOTOR_A_ROTATION", rotation),
    flag(14, 6, &Status::drive_motor_b, "Bit[0]", "DRIVE_MOTOR_B", on_off,
         "DRIVE_MOTOR_B_OVERCURRENT", yes_no),
    two_bits(14, 4, &Status::drive_motor_b_cond, "Bit[1-2]", "DRIVE_MOTOR_B_COND", number,
             "DRIVE_MOTOR_B_ROTATION", rotation),
    two_bits(14, 2, &Status::az_gen_a_cond, "Bit[3-4]", "AZ_GEN_A_COND", number, "AZ_GEN_X_COND",
             number),
    two_bits(14, 0, &Status::az_gen_b_cond, "Bit[5-6]", "AZ_GEN_B_COND", number, "AZ_GEN_Y_COND",
             number),
    two_bits(15, 5, &Status::ups_role, "Bit[0-1]", "UPS_ROLE", number, "UPS_COND", number),
    two_bits(15, 3, &Status::ups_cond, "Bit[2-3]", "UPS_COND", number, "UPS_MODE", ups_mode),
    two_bits(15, 1, &Status::ups_battery, "Bit[4-5]", "UPS_BATTERY", number),
    two_bits(16, 5, &Status::eng_gen_role, "Bit[0-1]", "ENG_GEN_ROLE", number, "ENG_GEN_1_ROLE",
             generator),
    two_bits(16, 3, &Status::eng_gen_cond, "Bit[2-3]", "ENG_GEN_COND", number, "ENG_GEN_2_ROLE",
             generator),
    two_bits(16, 1, &Status::site_power, "Bit[4-5]", "SITE_POWER", number, "SITE_POWER",
             site_power),
};
#undef AST_SENSOR_OCTET

// Bit 1 of every octet is FX; the fields sit above it.
int32_t field_value(const Field& f, const uint8_t* octets)
{
    // Shift past FX and the lower fields, then mask to the width. With octet 1 equal to 0x40,
    // PSR_A_MODE (shift 5, width 2) gives 0x40 >> 6 = 1, SELECTED. TX_NUMBER (shift 2, width 5) in
    // an octet 0xA9 gives (0xA9 >> 3) & 31 = 21. The caller must have checked that the octet
    // exists.
    return (octets[f.octet - 1] >> (f.shift + 1)) & ((1 << f.width) - 1);
}

// Picks the text by site: a condition of 3 reads INVALID for 901 and DEGRADED for 902.
Cell<40> field_text(const Field& f, const Status& v, bool site_902)
{
    const int32_t value = f.number != nullptr ? v.*f.number : v.*f.flag;
    const Shown shown = site_902 ? f.shown_902 : f.shown_901;
    // Tested before the table is used, since the row for number holds nothing but null pointers.
    if (shown == number)
        return Cell<40>("%d", value);
    const char* const* texts = kTwoBitTexts[static_cast<int>(shown)];
    // The range check comes first so that the index stays within the four columns; the null check
    // then catches the short rows.
    const bool known = value >= 0 && value <= 3 && texts[value] != nullptr;
    // The Ethernet selection of the second site prints its number beyond LAN B.
    if (!known && shown == ethernet)
        return Cell<40>("%d", value);
    return Cell<40>("%s", known ? texts[value] : "UNDEFINED");
}

// Common gate of the decoders here. The length must be above zero because an FX-extended item has
// at least one octet, and the id check stops a 901 item from being read as 902.
bool item_is(const ast_dataitem_t& item, uint32_t id)
{
    return item.valid == 1 && item.data != nullptr && item.id == id && item.length > 0;
}

// Reads as many octets as the item has. A shorter item is accepted: with 3 octets, fields of
// octets 4 to 16 stay 0, and the Status alone does not tell such a zero from one that was sent.
Status decode_status(const ast_dataitem_t& item, uint32_t id)
{
    Status value{};
    // On a mismatch or an item over 16 octets the result is all zero, and present = 0 is how
    // callers recognise it.
    if (!item_is(item, id) || item.length > kStatusOctets)
        return value;
    for (const Field& f : kFields) {
        // Keeps field_value inside the item's data; break is enough instead of continue because
        // kFields is sorted by octet.
        if (f.octet > item.length)
            break;
        const int32_t bits = field_value(f, item.data);
        if (f.number != nullptr)
            value.*f.number = bits;
        else
            value.*f.flag = static_cast<uint8_t>(bits);
    }
    // Set only once the item has passed the checks, so present = 1 also tells status_detail that
    // the length is at most 16.
    value.present = 1;
    return value;
}

// Lists the PSR and MSSR channels whose mode is 1, SELECTED. PSR_A and MSSR_B selected give "PSR_A
// MSSR_B"; none selected gives "UNKNOWN". The SCDI modes are not looked at.
void status_summary(char* text, size_t size, const ast_dataitem_t& item, uint32_t id)
{
    if (!text_reset(text, size))
        return;
    const Status v = decode_status(item, id);
    if (!v.present)
        return;
    // The sensors switched to operation, the other of each pair standing by.
    const struct
    {
        int32_t mode;
        const char* name;
    } sensors[] = {{v.psr_a_mode, " PSR_A"},
                   {v.psr_b_mode, " PSR_B"},
                   {v.mssr_a_mode, " MSSR_A"},
                   {v.mssr_b_mode, " MSSR_B"}};
    // Holds all four names with room to spare: 6 + 6 + 7 + 7 characters and the terminator make
    // 27. Adding sensors means checking this sum, as strcat does not.
    char line[64] = "";
    for (const auto& s : sensors)
        if (s.mode == 1)
            std::strcat(line, s.name);
    // Each name starts with a blank as separator, so line + 1 drops the first one.
    text_format(text, size, "%s", line[0] != '\0' ? line + 1 : "UNKNOWN");
}

// Prints rows for the octets received, not for all sixteen, so a missing octet does not show up as
// zeros the way it does in the Status.
void status_detail(char* text, size_t size, const ast_dataitem_t& item, uint32_t id)
{
    Html html(text, size);
    const Status v = decode_status(item, id);
    if (!v.present)
        return;
    const bool site_902 = id == kId902;
    html.table_begin();
    html.header("Octet", "Bit", "Item", "Value");
    // The cursor lives outside the octet loop and only moves forward; each octet takes up where
    // the one before it ended.
    const Field* f = std::begin(kFields);
    for (uint64_t octet = 1; octet <= item.length; ++octet) {
        const Cell<12> label("Octet[%u]", static_cast<unsigned>(octet));
        // The end test must come before f is read, since the cursor stands past the last field
        // after octet 16.
        for (; f != std::end(kFields) && f->octet == octet; ++f)
            html.row(label, f->bits, site_902 && f->label_902 ? f->label_902 : f->label_901,
                     field_text(*f, v, site_902));
        // FX is derived from the length, not read from the octet: an item of 3 octets shows 1, 1,
        // 0.
        html.row(label, "Bit[7]", "FX",
                 octet == kStatusOctets ? "0" : (item.length > octet ? "1" : "0"));
    }
    html.table_end();
}

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_002_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_002_000_encode_ex, ast_dataitem_002_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_002_010_encode_ex,
     ast_dataitem_002_010_decode_ex},
    {20, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_sector_number_get_summary,
     ast_dataitem_sector_number_get_detail_html, ast_dataitem_002_020_encode_ex,
     ast_dataitem_002_020_decode_ex},
    {30, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_002_030_encode_ex,
     ast_dataitem_002_030_decode_ex},
    {41, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_antenna_rotation_period_get_summary,
     ast_dataitem_antenna_rotation_period_get_detail_html, ast_dataitem_002_041_encode_ex,
     ast_dataitem_002_041_decode_ex},
    {50, ast_dataitem_get_size_var_8_byte, ast_dataitem_binary_data_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_002_050_decode_ex},
    {60, ast_dataitem_get_size_var_unlimited}, // size only: station processing mode
    {70, ast_dataitem_get_size_rep_2_byte},    // size only: plot count values
    {80, ast_dataitem_get_size_var_unlimited}, // size only: warning/error conditions
    {90, ast_dataitem_get_size_fixed_2_byte},  // size only: collimation error
    {100, ast_dataitem_get_size_fixed_8_byte}, // size only: dynamic window type 1
    {901, ast_dataitem_get_size_var_16_byte, ast_dataitem_002_901_get_summary,
     ast_dataitem_002_901_get_detail_html, nullptr, ast_dataitem_002_901_decode_ex},
    {902, ast_dataitem_get_size_var_16_byte, ast_dataitem_002_902_get_summary,
     ast_dataitem_002_902_get_detail_html, nullptr, ast_dataitem_002_902_decode_ex},
    {951, ast_dataitem_get_size_fixed_2_byte}, // size only: site field
    {AST_ITEM_RFS, ast_dataitem_random_field_sequencing_get_size,
     catalex::access::ast_random_field_sequencing_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_002_RFS_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_002_SPF_decode_ex},
};

// Names functions that are defined further down, so it relies on their declarations from the
// headers, as kRows does.
constexpr ast_datarecord_getters_t kGetters =
    catalex::flat::service_getters(ast_datarecord_002_get_sacsic, ast_datarecord_002_get_timeofday,
                                   ast_datarecord_002_get_msgtype);

} // namespace

// Has to follow kRows and kGetters, which it takes together with the name function.
AST_CATEGORY_OPS_WITH_GETTERS(002, 2, ast_dataitem_002_get_name, kRows, kGetters)

extern "C" {

// Never returns null: an id without a title gets the fallback text. The strings are constants and
// must not be freed.
const char* ast_dataitem_002_get_name(uint32_t id)
{
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    return "Unknown CAT002 Dataitem";
}

void ast_dataitem_002_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    // The decoder's present flag decides whether anything is written; without it the text stays as
    // text_reset left it.
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    if (!v.present)
        return;
    const char* shown = "MSG_TYPE:UNDEFINED";
    for (const MessageType& m : kMessageTypes)
        if (m.type == v.message_type)
            shown = m.text;
    text_format(text, size, "%s", shown);
}

// ======================= I002/050 Station Configuration Status =======================

void ast_dataitem_002_050_init(ast_dataitem_002_050_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_002_050_t{};
}

// Keeps the octets raw, as their meaning is not interpreted here. Unlike decode_status it does not
// refuse a long item.
ast_dataitem_002_050_t ast_dataitem_002_050_decode(ast_dataitem_t item)
{
    ast_dataitem_002_050_t value{};
    if (!item_is(item, kId050))
        return value;
    // Limits the copy to the array. count tells how many octets were kept, and those behind it are
    // zero from the initialisation above.
    value.count = std::min<uint64_t>(item.length, sizeof value.octets);
    std::memcpy(value.octets, item.data, value.count);
    value.present = 1;
    return value;
}

// ======================= I002/901 and I002/902 site station status =======================

void ast_dataitem_002_901_init(ast_dataitem_002_901_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_002_901_t{};
}

// Both sites share one struct, so the same reset serves both.
void ast_dataitem_002_902_init(ast_dataitem_002_901_t* value)
{
    ast_dataitem_002_901_init(value);
}

ast_dataitem_002_901_t ast_dataitem_002_901_decode(ast_dataitem_t item)
{
    return decode_status(item, kId901);
}

// Fills the same struct as the 901 decoder but accepts only id 2902. The struct does not record
// its site, so the caller has to remember which texts apply.
ast_dataitem_002_901_t ast_dataitem_002_902_decode(ast_dataitem_t item)
{
    return decode_status(item, kId902);
}

void ast_dataitem_002_901_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    status_summary(text, size, item, kId901);
}

void ast_dataitem_002_902_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    status_summary(text, size, item, kId902);
}

void ast_dataitem_002_901_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    status_detail(text, size, item, kId901);
}

void ast_dataitem_002_902_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    status_detail(text, size, item, kId902);
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_002_get_sacsic(ast_datarecord_t record)
{
    // The getters take the full item id, 2010, where kRows and AST_002_MEMBERS have 10.
    return catalex::flat::sacsic_of(record, 2010);
}

ast_timeofday_t ast_datarecord_002_get_timeofday(ast_datarecord_t record)
{
    return catalex::flat::timeofday_of(record, 2030);
}

ast_msgtype_value_t ast_datarecord_002_get_msgtype(ast_datarecord_t record)
{
    return catalex::flat::service_msgtype_of(record, 2000);
}

} // extern "C"

// ======================= record level =======================

namespace {

// item number, member, the exported decoder and its body inline
#define AST_002_MEMBERS(X)                                                                         \
    X(0, i002_000, ast_dataitem_message_type_decode, message_type)                                 \
    X(10, i002_010, ast_dataitem_data_source_identifier_decode, data_source_identifier)            \
    X(20, i002_020, ast_dataitem_sector_number_decode, catalex::service::sector_number)            \
    X(30, i002_030, ast_dataitem_time_of_day_decode, time_of_day)                                  \
    X(41, i002_041, ast_dataitem_antenna_rotation_period_decode,                                   \
      catalex::service::antenna_rotation_period)

// The site status items (I002/050, 901, 902) have no member: skipped at DEBUG.
AST_SERVICE_RECORD_LEVEL(002, 2, AST_LOG_DEBUG, AST_002_MEMBERS)

// The members as rows, for the assembly, which carries them all.
constexpr catalex::flat::Member<ServiceFlat> kMembers[] = {
#define AST_002_MEMBER(number, field, decode, body)                                                \
    catalex::flat::member<ServiceFlat, &ServiceFlat::field, decode>(number, true),
    AST_002_MEMBERS(AST_002_MEMBER)
#undef AST_002_MEMBER
};

} // namespace

extern "C" {

// Works from kMembers, which comes from the same list as the record level, so an item added to
// AST_002_MEMBERS reaches both. The station status items have no member in that list and cannot be
// assembled through this call.
ast_datarecord_t ast_datarecord_002_assemble(uint8_t* buffer, size_t size, ast_cat002_t cat002,
                                             ast_uap_t uap)
{
    return catalex::flat::assemble(buffer, size, cat002, uap, 2, kMembers);
}

} // extern "C"
