// Common typed items of identity, time and transponder codes: the data source, message
// and service numbers, times of day, track numbers, aircraft addresses and identities,
// and the Mode-3/A and Mode-C replies with their pulse qualities.
#include "convert.h"
#include "items_common.h"
#include "items_inline.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace catalex;
using namespace catalex::items;

namespace {

// ---- ICAO six-bit characters: eight of them fill 48 bits, the first at the top ----

void pack_characters(uint8_t* octets, const char* text)
{
    const size_t length = strnlen(text, 8);
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) {
        const char c = i < length ? text[i] : ' ';
        bits = (bits << 6) | (ast_ascii_to_icao_char(c) & 0x3F);
    }
    for (int i = 0; i < 6; ++i) {
        octets[i] = static_cast<uint8_t>(bits >> (40 - 8 * i));
    }
}

void character_rows(Html& html, const char* characters, int first_bit)
{
    for (int i = 0; i < 8; ++i) {
        const int from = first_bit + 6 * i;
        const char value[2] = {characters[i], '\0'};
        html.row(Cell<16>("Bit[%d-%d]", from, from + 5), Cell<16>("CHAR_%d", i + 1), value);
    }
}

// ---- Mode-3/A and Mode-C pulse groups: A, B, C and D, three pulses each (4, 2, 1) ----

// Upper-case letter for a group whose three pulses are all of good quality.
void quality_letters(char out[5], const uint8_t quality[12])
{
    for (int group = 0; group < 4; ++group) {
        const bool low = quality[3 * group] || quality[3 * group + 1] || quality[3 * group + 2];
        out[group] = static_cast<char>((low ? 'a' : 'A') + group);
    }
    out[4] = '\0';
}

// The Mode-C reply is carried in the order the pulses arrive on the air,
// C1 A1 C2 A2 C4 A4 B1 D1 B2 D2 B4 D4 (top of the 12 bits first); the typed value keeps
// them in A4 A2 A1 B4 B2 B1 C4 C2 C1 D4 D2 D1 order. Wire position -> value index:
constexpr int kModeCPulseIndex[12] = {8, 2, 7, 1, 6, 0, 5, 11, 4, 10, 3, 9};

void gather_pulses(uint8_t out[12], uint32_t wire_bits)
{
    for (int w = 0; w < 12; ++w) {
        out[kModeCPulseIndex[w]] = static_cast<uint8_t>((wire_bits >> (11 - w)) & 1);
    }
}

uint32_t scatter_pulses(const uint8_t flags[12])
{
    uint32_t wire_bits = 0;
    for (int w = 0; w < 12; ++w) {
        wire_bits = (wire_bits << 1) | (flags[kModeCPulseIndex[w]] ? 1u : 0u);
    }
    return wire_bits;
}

const char* pulse_name(char* buffer, size_t size, int index)
{
    static constexpr int kWeights[3] = {4, 2, 1};
    std::snprintf(buffer, size, "%c%d", 'A' + index / 3, kWeights[index % 3]);
    return buffer;
}

constexpr uint32_t kMode2Item = 62120;       // I062/120: Mode-2 code, bits 8-5 spare
constexpr uint32_t kCodeChangedItem = 62060; // I062/060: bit 6 means "code changed"
constexpr uint32_t kMode2LegacyItem = 1050;  // I001/050: Mode-2 with V, G and L

} // namespace

extern "C" {

// ======================= message type =======================

void ast_dataitem_message_type_init(ast_dataitem_message_type_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_message_type_t{};
    }
}

ast_dataitem_message_type_t ast_dataitem_message_type_decode(ast_dataitem_t item)
{
    return message_type(item);
}

ast_dataitem_t ast_dataitem_message_type_encode(uint8_t* buffer, size_t size,
                                                const ast_dataitem_message_type_t* value)
{
    if (!can_write(buffer, size, value, 1) || value->present != 1 || value->message_type > 255) {
        return refused(buffer);
    }
    buffer[0] = static_cast<uint8_t>(value->message_type);
    return written(buffer, 1);
}

// ======================= data source identifier =======================

void ast_dataitem_data_source_identifier_init(ast_dataitem_data_source_identifier_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_data_source_identifier_t{};
    }
}

ast_dataitem_data_source_identifier_t
ast_dataitem_data_source_identifier_decode(ast_dataitem_t item)
{
    return data_source_identifier(item);
}

ast_dataitem_t
ast_dataitem_data_source_identifier_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_data_source_identifier_t* value)
{
    if (!can_write(buffer, size, value, 2) || value->present != 1 || value->sac > 255 ||
        value->sic > 255) {
        return refused(buffer);
    }
    buffer[0] = static_cast<uint8_t>(value->sac);
    buffer[1] = static_cast<uint8_t>(value->sic);
    return written(buffer, 2);
}

void ast_dataitem_data_source_identifier_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size) && item_has_length(item, 2)) {
        text_format(text, size, "SAC:%03d SIC:%03d", item.data[0], item.data[1]);
    }
}

void ast_dataitem_data_source_identifier_get_detail_html(char* text, size_t size,
                                                         ast_dataitem_t item)
{
    Html html(text, size);
    if (!html.usable() || !item_has_length(item, 2)) {
        return;
    }
    const int sac = item.data[0];
    const int sic = item.data[1];
    const Cell<10> sac_hex("0x%.2X", sac);
    const Cell<10> sac_dec("%03d", sac);
    const Cell<10> sic_hex("0x%.2X", sic);
    const Cell<10> sic_dec("%03d", sic);

    // The SAC names a region; the host may know which (several answers are possible).
    html.heading("System Area Code (SAC)");
    html.table_begin();
    html.header("Octet", "Name", "Hex", "Dec", "Region", "Country");
    bool any = false;
    if (ast_callback_sac_get_info_t lookup = ast_callback_sac_get_info()) {
        ast_sac_info_list_t answer{};
        lookup(&answer, sac);
        const uint64_t count = std::min<uint64_t>(answer.count, AST_SAC_INFO_LIST_SIZE);
        for (uint64_t i = 0; i < count; ++i) {
            const ast_sac_info_t& entry = answer.entries[i];
            if (!entry.valid) {
                continue;
            }
            any = true;
            const HostText<128> region(entry.region);
            const HostText<128> country(entry.country);
            const HostText<128> code(entry.country_code);
            html.row("Octet[1]", "SAC", sac_hex, sac_dec, region,
                     Cell<128>("%s [%s]", country.s, code.s));
        }
    }
    if (!any) {
        html.row("Octet[1]", "SAC", sac_hex, sac_dec, "Unknown Region", "Unknown Country");
    }
    html.table_end();

    // SAC and SIC together name one sensor (or several sharing the code).
    html.heading("System Identification Code (SIC)");
    html.table_begin();
    html.header("Octet", "Name", "Hex", "Dec", "Country", "System", "Type", "Manufacturer", "Model",
                "Description");
    any = false;
    if (ast_callback_sacsic_get_sensor_t lookup = ast_callback_sacsic_get_sensor()) {
        ast_sensor_info_list_t answer{};
        lookup(&answer, sac, sic);
        const uint64_t count = std::min<uint64_t>(answer.count, AST_SENSOR_INFO_LIST_SIZE);
        for (uint64_t i = 0; i < count; ++i) {
            const ast_sensor_info_t& entry = answer.entries[i];
            if (!entry.valid) {
                continue;
            }
            any = true;
            const HostText<128> country(entry.country);
            const HostText<128> code(entry.country_code);
            html.row("Octet[2]", "SIC", sic_hex, sic_dec, Cell<128>("%s [%s]", country.s, code.s),
                     HostText<128>(entry.system), HostText<64>(entry.type),
                     HostText<128>(entry.manufacturer), HostText<128>(entry.model),
                     HostText<256>(entry.description));
        }
    }
    if (!any) {
        html.row("Octet[2]", "SIC", sic_hex, sic_dec, "Unknown", "Unknown", "Unknown", "Unknown",
                 "Unknown", "Unknown System");
    }
    html.table_end();
}

// ======================= service identification =======================

void ast_dataitem_service_id_init(ast_dataitem_service_id_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_service_id_t{};
    }
}

ast_dataitem_service_id_t ast_dataitem_service_id_decode(ast_dataitem_t item)
{
    ast_dataitem_service_id_t value{};
    if (item_has_length(item, 1)) {
        value.service_id = item.data[0];
        value.present = 1;
    }
    return value;
}

ast_dataitem_t ast_dataitem_service_id_encode(uint8_t* buffer, size_t size,
                                              const ast_dataitem_service_id_t* value)
{
    if (!can_write(buffer, size, value, 1) || value->present != 1 || value->service_id > 255) {
        return refused(buffer);
    }
    buffer[0] = static_cast<uint8_t>(value->service_id);
    return written(buffer, 1);
}

void ast_dataitem_service_id_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size) && item_has_length(item, 1)) {
        text_format(text, size, "SVC_ID:%03d", item.data[0]);
    }
}

// ======================= time of day =======================

void ast_dataitem_time_of_day_init(ast_dataitem_time_of_day_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_time_of_day_t{};
        value->lsb = 1.0 / 128.0;
    }
}

ast_dataitem_time_of_day_t ast_dataitem_time_of_day_decode(ast_dataitem_t item)
{
    return time_of_day(item);
}

ast_dataitem_t ast_dataitem_time_of_day_encode(uint8_t* buffer, size_t size,
                                               const ast_dataitem_time_of_day_t* value)
{
    if (!can_write(buffer, size, value, 3) || value->present != 1) {
        return refused(buffer);
    }
    uint32_t raw = value->raw;
    if (raw == 0 && (value->hour | value->minute | value->second | value->millisecond) != 0) {
        // The item is a time of day: there is no hour 24, and a time that rounds up to
        // midnight is the next day's 00:00:00.
        if (value->hour > 23) {
            return refused(buffer);
        }
        const double milliseconds = value->hour * 3600000.0 + value->minute * 60000.0 +
                                    value->second * 1000.0 + value->millisecond;
        if (!to_field(milliseconds * 128.0 / 1000.0, uint32_t{0}, unsigned_field_max(24), &raw)) {
            return refused(buffer);
        }
        raw %= 24 * kTicksPerHour;
    }
    ast_write_uint_be(buffer, 3, raw & 0xFFFFFF);
    return written(buffer, 3);
}

void ast_dataitem_time_of_day_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_time_of_day_t value = ast_dataitem_time_of_day_decode(item);
    if (value.present) {
        text_format(text, size, "TOD:%02u:%02u:%02u.%03u", value.hour, value.minute, value.second,
                    value.millisecond);
    }
}

void ast_dataitem_time_of_day_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_time_of_day_t value = ast_dataitem_time_of_day_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Name", "Value");
    html.row("TIME LSB=1/128S", Cell<10>("%u", value.raw));
    html.row("TIME LSB=1S", Cell<10>("%u", value.raw / 128));
    html.row("HOUR", Cell<10>("%2u", value.hour));
    html.row("MINUTE", Cell<10>("%2u", value.minute));
    html.row("SECOND", Cell<10>("%2u", value.second));
    html.row("MILLISECOND", Cell<10>("%3u", value.millisecond));
    html.table_end();
}

// ======================= time of day, high precision =======================

void ast_dataitem_time_of_day_high_init(ast_dataitem_time_of_day_high_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_time_of_day_high_t{};
        value->lsb = 1.0 / 1073741824.0;
    }
}

ast_dataitem_time_of_day_high_t ast_dataitem_time_of_day_high_decode(ast_dataitem_t item)
{
    ast_dataitem_time_of_day_high_t value;
    ast_dataitem_time_of_day_high_init(&value);
    if (!item_has_length(item, 4)) {
        return value;
    }
    // The full-second indication tells whether the whole second of the coarse time of
    // day must be taken one up (01) or one down (10) to go with this fraction.
    static constexpr int32_t kFullSecond[4] = {0, 1, -1, 0};
    value.full_second_indication = kFullSecond[item.data[0] >> 6];
    catalex::bits::read_uint_be_bits(&value.raw, item.data, 4, 2);
    value.seconds = value.raw * value.lsb;
    value.present = 1;
    return value;
}

void ast_dataitem_time_of_day_high_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_time_of_day_high_t value = ast_dataitem_time_of_day_high_decode(item);
    if (value.present) {
        text_format(text, size, "FSI:%d TOMR:%.6f", value.full_second_indication, value.seconds);
    }
}

void ast_dataitem_time_of_day_high_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_time_of_day_high_t value = ast_dataitem_time_of_day_high_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Name", "Value");
    html.row("FSI", Cell<20>("%d", value.full_second_indication));
    html.row("TIME LSB=2^-30S", Cell<20>("%u", value.raw));
    html.row("TIME LSB=S", Cell<20>("%f", value.seconds));
    html.table_end();
}

// ======================= track number =======================

void ast_dataitem_track_number_init(ast_dataitem_track_number_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_track_number_t{};
    }
}

ast_dataitem_track_number_t ast_dataitem_track_number_decode(ast_dataitem_t item)
{
    return track_number(item);
}

namespace {

// The 12-bit items keep their top four bits spare whatever the value's flag says: a larger
// number would come back as a different track.
ast_dataitem_t write_track_number(uint8_t* buffer, size_t size,
                                  const ast_dataitem_track_number_t* value, bool twelve_bit_item)
{
    if (!can_write(buffer, size, value, 2) || value->present != 1) {
        return refused(buffer);
    }
    const uint32_t limit = twelve_bit_item || value->is_12_bit ? 4095 : 65535;
    if (value->track_number > limit) {
        return refused(buffer);
    }
    ast_write_uint_be(buffer, 2, value->track_number);
    return written(buffer, 2);
}

} // namespace

ast_dataitem_t ast_dataitem_track_number_encode(uint8_t* buffer, size_t size,
                                                const ast_dataitem_track_number_t* value)
{
    return write_track_number(buffer, size, value, false);
}

ast_dataitem_t ast_dataitem_track_number_encode_for_item(uint8_t* buffer, size_t size,
                                                         const ast_dataitem_track_number_t* value,
                                                         uint32_t item_id)
{
    return write_track_number(buffer, size, value, !track_number_is_16_bit(item_id));
}

void ast_dataitem_track_number_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_track_number_t value = ast_dataitem_track_number_decode(item);
    if (value.present) {
        text_format(text, size, "TRACK_NUM:%04u", value.track_number);
    }
}

// ======================= target address =======================

void ast_dataitem_target_address_init(ast_dataitem_target_address_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_target_address_t{};
    }
}

ast_dataitem_target_address_t ast_dataitem_target_address_decode(ast_dataitem_t item)
{
    return target_address(item);
}

ast_dataitem_t ast_dataitem_target_address_encode(uint8_t* buffer, size_t size,
                                                  const ast_dataitem_target_address_t* value)
{
    // Address 0 is no aircraft's; a value above 24 bits is not an ICAO address either.
    if (!can_write(buffer, size, value, 3) || value->present != 1 || value->address == 0 ||
        value->address > 0xFFFFFF) {
        return refused(buffer);
    }
    ast_write_uint_be(buffer, 3, value->address);
    return written(buffer, 3);
}

void ast_dataitem_target_address_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_target_address_t value = ast_dataitem_target_address_decode(item);
    if (value.present) {
        text_format(text, size, "ADDR:%.6X", value.address);
    }
}

void ast_dataitem_target_address_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_target_address_t value = ast_dataitem_target_address_decode(item);
    ast_callback_icao_addr_get_country_t lookup = ast_callback_icao_addr_get_country();
    if (!value.present || lookup == nullptr) {
        return;
    }
    // Address blocks are allocated to states; the host knows which block is whose.
    ast_country_info_t answer{};
    lookup(&answer, value.address);
    if (answer.found) {
        if (ast_callback_get_national_flag_t flag = ast_callback_get_national_flag()) {
            flag(answer.country_code);
        }
        const HostText<128> country(answer.country);
        const HostText<64> code(answer.country_code);
        html.paragraph(Cell<320>("This ICAO 24-bit address %.6X is allocated to %s (%s).",
                                 value.address, country.s, code.s));
    } else {
        html.paragraph(
            Cell<128>("This ICAO 24-bit address %.6X is allocated to unknown country/region.",
                      value.address));
    }
}

// ======================= aircraft identification =======================

void ast_dataitem_aircraft_id_init(ast_dataitem_aircraft_id_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_aircraft_id_t{};
    }
}

ast_dataitem_aircraft_id_t ast_dataitem_aircraft_id_decode(ast_dataitem_t item)
{
    return aircraft_id(item);
}

ast_dataitem_t ast_dataitem_aircraft_id_encode(uint8_t* buffer, size_t size,
                                               const ast_dataitem_aircraft_id_t* value)
{
    if (!can_write(buffer, size, value, 6) || value->present == 0) {
        return refused(buffer);
    }
    // Short identities are padded with blanks, as flight plans write them.
    pack_characters(buffer, value->aircraft_id);
    return written(buffer, 6);
}

void ast_dataitem_aircraft_id_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_aircraft_id_t value = ast_dataitem_aircraft_id_decode(item);
    if (value.present) {
        text_format(text, size, "ACID:%s", value.aircraft_id);
    }
}

void ast_dataitem_aircraft_id_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_aircraft_id_t value = ast_dataitem_aircraft_id_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    character_rows(html, value.aircraft_id, 0);
    html.table_end();
}

// ======================= target identification =======================

void ast_dataitem_target_id_init(ast_dataitem_target_id_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_target_id_t{};
        value->sti = 3;
    }
}

ast_dataitem_target_id_t ast_dataitem_target_id_decode(ast_dataitem_t item)
{
    return target_id(item);
}

void ast_dataitem_target_id_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_target_id_t value = ast_dataitem_target_id_decode(item);
    if (!value.present) {
        return;
    }
    static constexpr const char* kFormats[3] = {"TARGET_ID:%s", "CALLSIGN:%s", "REGISTRATION:%s"};
    if (value.sti < 3) {
        text_format(text, size, kFormats[value.sti], value.target_id);
    } else {
        text_format(text, size, "%s", "TARGET_ID:UNDIFINED");
    }
}

void ast_dataitem_target_id_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_target_id_t value = ast_dataitem_target_id_decode(item);
    if (!value.present) {
        return;
    }
    static constexpr const char* kSources[4] = {"CALLSIGN_OR_REGISTRATION", "CALLSIGN",
                                                "REGISTRATION", "UNDIFINED"};
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-1]", "TARGET_ID_TYPE", kSources[value.sti & 3]);
    html.row("Bit[2-7]", "SPARE", "0");
    character_rows(html, value.target_id, 8);
    html.table_end();
}

// ======================= Mode-3/A code =======================

void ast_dataitem_mode_3a_code_init(ast_dataitem_mode_3a_code_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_mode_3a_code_t{};
    }
}

ast_dataitem_mode_3a_code_t ast_dataitem_mode_3a_code_decode(ast_dataitem_t item)
{
    return mode_3a_code(item);
}

ast_dataitem_t ast_dataitem_mode_3a_code_encode(uint8_t* buffer, size_t size,
                                                const ast_dataitem_mode_3a_code_t* value)
{
    if (!can_write(buffer, size, value, 2) || value->present != 1 ||
        static_cast<int32_t>(value->code) < 0) {
        return refused(buffer);
    }
    const uint32_t code = value->code & 0x0FFF;
    buffer[0] =
        static_cast<uint8_t>((value->not_validated ? 0x80 : 0) | (value->garbled ? 0x40 : 0) |
                             ((value->smoothed || value->changed) ? 0x20 : 0) | (code >> 8));
    buffer[1] = static_cast<uint8_t>(code & 0xFF);
    return written(buffer, 2);
}

void ast_dataitem_mode_3a_code_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_mode_3a_code_t value = ast_dataitem_mode_3a_code_decode(item);
    if (!value.present) {
        return;
    }
    if (item.id == kMode2Item) {
        text_format(text, size, "MODE_2:%04o", value.code);
        return;
    }
    const char* bit6 = item.id == kCodeChangedItem ? " CHANGED" : " SMOOTHED";
    text_format(text, size,
                item.id == kMode2LegacyItem ? "MODE_2:%04o%s%s%s" : "MODE_3/A:%04o%s%s%s",
                value.code, value.not_validated ? " NOT_VALIDATED" : "",
                value.garbled ? " GARBLED" : "", value.smoothed ? bit6 : "");
}

void ast_dataitem_mode_3a_code_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_mode_3a_code_t value = ast_dataitem_mode_3a_code_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    if (item.id == kMode2Item) {
        html.row("Bit[0-3]", "SPARE", "0");
    } else {
        html.row("Bit[0]", "NOT_VALIDATED", Cell<10>("%d", value.not_validated));
        html.row("Bit[1]", "GARBLED", Cell<10>("%d", value.garbled));
        html.row("Bit[2]", item.id == kCodeChangedItem ? "CHANGED" : "SMOOTHED",
                 Cell<10>("%d", value.smoothed));
        html.row("Bit[3]", "SPARE", "0");
    }
    // Four octal digits, three pulses each.
    html.row("Bit[4-6]", "CODE-A", Cell<10>("%o", (value.code >> 9) & 7));
    html.row("Bit[7-9]", "CODE-B", Cell<10>("%o", (value.code >> 6) & 7));
    html.row("Bit[10-12]", "CODE-C", Cell<10>("%o", (value.code >> 3) & 7));
    html.row("Bit[13-15]", "CODE-D", Cell<10>("%o", value.code & 7));
    html.table_end();
}

// ======================= Mode-3/A code confidence =======================

void ast_dataitem_mode_3a_confidence_init(ast_dataitem_mode_3a_confidence_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_mode_3a_confidence_t{};
    }
}

ast_dataitem_mode_3a_confidence_t ast_dataitem_mode_3a_confidence_decode(ast_dataitem_t item)
{
    ast_dataitem_mode_3a_confidence_t value{};
    if (!item_has_length(item, 2)) {
        return value;
    }
    uint32_t bits = 0;
    catalex::bits::read_uint_be_bits(&bits, item.data, 2, 4);
    for (int i = 0; i < 12; ++i) {
        value.quality[i] = static_cast<uint8_t>((bits >> (11 - i)) & 1);
    }
    value.present = 1;
    return value;
}

ast_dataitem_t
ast_dataitem_mode_3a_confidence_encode(uint8_t* buffer, size_t size,
                                       const ast_dataitem_mode_3a_confidence_t* value)
{
    if (!can_write(buffer, size, value, 2) || value->present != 1) {
        return refused(buffer);
    }
    uint32_t bits = 0;
    for (int i = 0; i < 12; ++i) {
        bits = (bits << 1) | (value->quality[i] ? 1u : 0u);
    }
    ast_write_uint_be(buffer, 2, bits);
    return written(buffer, 2);
}

void ast_dataitem_mode_3a_confidence_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_mode_3a_confidence_t value = ast_dataitem_mode_3a_confidence_decode(item);
    if (value.present) {
        char letters[5];
        quality_letters(letters, value.quality);
        text_format(text, size, "QTY:%s", letters);
    }
}

void ast_dataitem_mode_3a_confidence_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_mode_3a_confidence_t value = ast_dataitem_mode_3a_confidence_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[1-4]", "UNUSED", "---");
    for (int i = 0; i < 12; ++i) {
        char pulse[8];
        pulse_name(pulse, sizeof pulse, i);
        html.row(Cell<16>("Bit[%d]", i + 5), Cell<16>("Q%s", pulse),
                 value.quality[i] ? "LOW" : "---");
    }
    html.table_end();
}

// ======================= Mode-C code =======================

void ast_dataitem_mode_c_code_init(ast_dataitem_mode_c_code_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_mode_c_code_t{};
        value->validated = 1;
    }
}

ast_dataitem_mode_c_code_t ast_dataitem_mode_c_code_decode(ast_dataitem_t item)
{
    return mode_c_code(item);
}

ast_dataitem_t ast_dataitem_mode_c_code_encode(uint8_t* buffer, size_t size,
                                               const ast_dataitem_mode_c_code_t* value)
{
    if (!can_write(buffer, size, value, 2) || value->present == 0) {
        return refused(buffer);
    }
    const uint32_t level = static_cast<uint32_t>(value->value) & 0x3FFF;
    buffer[0] = static_cast<uint8_t>((value->validated ? 0 : 0x80) | (value->garbled ? 0x40 : 0) |
                                     (level >> 8));
    buffer[1] = static_cast<uint8_t>(level & 0xFF);
    return written(buffer, 2);
}

void ast_dataitem_mode_c_code_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_mode_c_code_t value = ast_dataitem_mode_c_code_decode(item);
    if (value.present) {
        text_format(text, size, "MODE_C:%04d%s%s", value.value / 4,
                    value.validated ? "" : " NOT_VALIDATED", value.garbled ? " GARBLED" : "");
    }
}

void ast_dataitem_mode_c_code_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_mode_c_code_t value = ast_dataitem_mode_c_code_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "NOT_VALIDATED", Cell<10>("%d", value.validated ? 0 : 1));
    html.row("Bit[1]", "GARBLED", Cell<10>("%d", value.garbled));
    html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=1/4FL)", Cell<10>("%d", value.value));
    html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=FL)", Cell<10>("%.2f", value.value * 0.25));
    html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=FT)", Cell<10>("%.2f", value.value * 25.0));
    html.row("Bit[2-15]", "FLIGHT_LEVEL (LSB=M)", Cell<10>("%.2f", value.value * 7.62));
    html.table_end();
}

// ======================= Mode-C code and confidence =======================

void ast_dataitem_mode_c_confidence_init(ast_dataitem_mode_c_confidence_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_mode_c_confidence_t{};
        value->validated = 1;
    }
}

ast_dataitem_mode_c_confidence_t ast_dataitem_mode_c_confidence_decode(ast_dataitem_t item)
{
    ast_dataitem_mode_c_confidence_t value;
    ast_dataitem_mode_c_confidence_init(&value);
    if (!item_has_length(item, 4)) {
        return value;
    }
    value.validated = (item.data[0] & 0x80) ? 0 : 1;
    value.garbled = (item.data[0] >> 6) & 1;
    uint32_t pulses = 0;
    uint32_t qualities = 0;
    catalex::bits::read_uint_be_bits(&pulses, item.data, 2, 4);
    catalex::bits::read_uint_be_bits(&qualities, item.data + 2, 2, 4);
    gather_pulses(value.pulse, pulses);
    gather_pulses(value.quality, qualities);
    // The Gray-coded reply stays as received, only regrouped by pulse name.
    for (int i = 0; i < 12; ++i) {
        value.code = (value.code << 1) | value.pulse[i];
    }
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_mode_c_confidence_encode(uint8_t* buffer, size_t size,
                                                     const ast_dataitem_mode_c_confidence_t* value)
{
    if (!can_write(buffer, size, value, 4) || value->present != 1 || value->code > 65535) {
        return refused(buffer);
    }
    uint8_t pulses[12];
    for (int i = 0; i < 12; ++i) {
        pulses[i] = static_cast<uint8_t>((value->code >> (11 - i)) & 1);
    }
    const uint32_t pulse_bits = scatter_pulses(pulses);
    const uint32_t quality_bits = scatter_pulses(value->quality);
    buffer[0] = static_cast<uint8_t>((value->validated ? 0 : 0x80) | (value->garbled ? 0x40 : 0) |
                                     (pulse_bits >> 8));
    buffer[1] = static_cast<uint8_t>(pulse_bits & 0xFF);
    buffer[2] = static_cast<uint8_t>(quality_bits >> 8);
    buffer[3] = static_cast<uint8_t>(quality_bits & 0xFF);
    return written(buffer, 4);
}

void ast_dataitem_mode_c_confidence_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_mode_c_confidence_t value = ast_dataitem_mode_c_confidence_decode(item);
    if (value.present) {
        char letters[5];
        quality_letters(letters, value.quality);
        text_format(text, size, "CODE:%.4o QTY:%s%s%s", value.code, letters,
                    value.validated ? "" : " NOT_VALIDATED", value.garbled ? " GARBLED" : "");
    }
}

void ast_dataitem_mode_c_confidence_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_mode_c_confidence_t value = ast_dataitem_mode_c_confidence_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "NOT_VALIDATED", Cell<10>("%d", value.validated ? 0 : 1));
    html.row("Bit[1]", "GARBLED", Cell<10>("%d", value.garbled));
    html.table_end();
    html.paragraph("");
    html.table_begin();
    html.header("Name", "Pulse", "Quality");
    for (int i = 0; i < 12; ++i) {
        char pulse[8];
        html.row(pulse_name(pulse, sizeof pulse, i), value.pulse[i] ? "1" : "0",
                 value.quality[i] ? "LOW" : "---");
    }
    html.table_end();
}

} // extern "C"
