// The common items that every target report carries, decoded inline: the
// exported decoders and the disassembly's fills share these bodies, so that a fill makes
// the value in its member without a call into another file.
#ifndef CATALEX_CORE_ITEMS_INLINE_H
#define CATALEX_CORE_ITEMS_INLINE_H

#include "bits_read.h"
#include "items_common.h"

#include <cstring>

namespace catalex::items {

inline ast_dataitem_data_source_identifier_t data_source_identifier(const ast_dataitem_t& item)
{
    ast_dataitem_data_source_identifier_t value{};
    if (item_has_length(item, 2)) {
        value.sac = item.data[0];
        value.sic = item.data[1];
        value.present = 1;
    }
    return value;
}

inline constexpr uint32_t kTicksPerHour = 3600 * 128; // time of day LSB is 1/128 s

inline ast_dataitem_time_of_day_t time_of_day(const ast_dataitem_t& item)
{
    ast_dataitem_time_of_day_t value{};
    value.lsb = 1.0 / 128.0;
    if (!item_has_length(item, 3)) {
        return value;
    }
    // 24 bits of 1/128 s reach 36.4 hours; times past 24 h are shown as they are.
    uint32_t raw = 0;
    catalex::bits::read_uint_be(&raw, item.data, 3);
    const uint32_t hour = raw / kTicksPerHour;
    const uint32_t seconds = raw / 128 - hour * 3600;
    value.raw = raw;
    value.hour = hour;
    value.minute = seconds / 60;
    value.second = seconds % 60;
    value.millisecond = (raw % 128) * 1000 / 128;
    value.present = 1;
    return value;
}

// These items carry the full 16 bits, every other one 12.
inline bool track_number_is_16_bit(uint32_t id)
{
    return id == 1161 || id == 4030 || id == 4035 || id == 15161 || id == 62040;
}

inline ast_dataitem_track_number_t track_number(const ast_dataitem_t& item)
{
    ast_dataitem_track_number_t value{};
    if (!item_has_length(item, 2)) {
        return value;
    }
    if (track_number_is_16_bit(item.id)) {
        catalex::bits::read_uint_be(&value.track_number, item.data, 2);
    } else {
        catalex::bits::read_uint_be_bits(&value.track_number, item.data, 2, 4);
        value.is_12_bit = 1;
    }
    value.present = 1;
    return value;
}

inline ast_dataitem_target_address_t target_address(const ast_dataitem_t& item)
{
    ast_dataitem_target_address_t value{};
    if (item_has_length(item, 3)) {
        std::memcpy(value.octets, item.data, 3);
        catalex::bits::read_uint_be(&value.address, item.data, 3);
        value.present = 1;
    }
    return value;
}

inline ast_dataitem_mode_3a_code_t mode_3a_code(const ast_dataitem_t& item)
{
    ast_dataitem_mode_3a_code_t value{};
    if (!item_has_length(item, 2)) {
        return value;
    }
    const uint8_t first = item.data[0];
    value.not_validated = (first >> 7) & 1;
    value.garbled = (first >> 6) & 1;
    // Bit 6 is L (smoothed) in most items and CH (changed) in I062/060; both are given.
    value.smoothed = (first >> 5) & 1;
    value.changed = value.smoothed;
    catalex::bits::read_uint_be_bits(&value.code, item.data, 2, 4);
    value.present = 1;
    return value;
}

inline ast_dataitem_mode_c_code_t mode_c_code(const ast_dataitem_t& item)
{
    ast_dataitem_mode_c_code_t value{};
    value.validated = 1;
    if (!item_has_length(item, 2)) {
        return value;
    }
    value.validated = (item.data[0] & 0x80) ? 0 : 1;
    value.garbled = (item.data[0] >> 6) & 1;
    catalex::bits::read_int_be_bits(&value.value, item.data, 2, 2);
    value.present = 1;
    return value;
}

inline ast_dataitem_message_type_t message_type(const ast_dataitem_t& item)
{
    ast_dataitem_message_type_t value{};
    if (item_has_length(item, 1)) {
        value.message_type = item.data[0];
        value.present = 1;
    }
    return value;
}

// Eight six-bit ICAO characters from six octets, unrolled: every record of a target
// report carries an identity.
inline void unpack_characters(char out[9], const uint8_t* octets)
{
    uint64_t bits = 0;
#pragma GCC unroll 6
    for (int i = 0; i < 6; ++i) {
        bits = (bits << 8) | octets[i];
    }
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        out[i] = ast_icao_ascii[(bits >> (42 - 6 * i)) & 0x3F];
    }
    out[8] = '\0';
}

inline ast_dataitem_aircraft_id_t aircraft_id(const ast_dataitem_t& item)
{
    ast_dataitem_aircraft_id_t value{};
    if (item_has_length(item, 6)) {
        unpack_characters(value.aircraft_id, item.data);
        value.present = 1;
    }
    return value;
}

// Ground speed in 2^-14 NM/s, heading in 360/2^16 degrees.
inline ast_dataitem_velocity_polar_t velocity_polar(const ast_dataitem_t& item)
{
    constexpr double kSpeedLsb = 0.2197265625; // 2^-14 NM/s x 3600 s/h
    constexpr double kHeadingLsb = 360.0 / 65536.0;
    ast_dataitem_velocity_polar_t value{};
    value.ground_speed_lsb = kSpeedLsb;
    value.heading_lsb = kHeadingLsb;
    if (item_has_length(item, 4)) {
        catalex::bits::read_uint_be(&value.raw_ground_speed, item.data, 2);
        catalex::bits::read_uint_be(&value.raw_heading, item.data + 2, 2);
        value.ground_speed = value.raw_ground_speed * kSpeedLsb;
        value.heading = value.raw_heading * kHeadingLsb;
        value.present = 1;
    }
    return value;
}

inline ast_dataitem_velocity_cartesian_t velocity_cartesian(const ast_dataitem_t& item)
{
    ast_dataitem_velocity_cartesian_t value{};
    value.vx_lsb = 0.25;
    value.vy_lsb = 0.25;
    if (item_has_length(item, 4)) {
        catalex::bits::read_int_be(&value.raw_vx, item.data, 2);
        catalex::bits::read_int_be(&value.raw_vy, item.data + 2, 2);
        value.vx = value.raw_vx * value.vx_lsb;
        value.vy = value.raw_vy * value.vy_lsb;
        value.present = 1;
    }
    return value;
}

inline constexpr uint64_t kMbElementOctets = 8; // 7 MB octets and the BDS code octet

inline bool mb_item_usable(const ast_dataitem_t& item, uint64_t* count)
{
    *count = 0;
    if (item.valid != 1 || item.data == nullptr || item.length < 1 + kMbElementOctets) {
        return false;
    }
    const uint64_t rep = item.data[0];
    if (item.length != rep * kMbElementOctets + 1) {
        return false;
    }
    *count = rep;
    if (rep > AST_MODES_MB_MAX_REGISTERS) {
        ast_log(AST_LOG_WARNING, "Mode-S MB BDS count %u exceeds max %u.",
                static_cast<unsigned>(rep), static_cast<unsigned>(AST_MODES_MB_MAX_REGISTERS));
        return false;
    }
    return true;
}

// The index-th register: its seven MB octets and, after them, its BDS code.
inline ast_bds_t mb_element(const ast_dataitem_t& item, uint64_t index)
{
    const uint8_t* element = item.data + 1 + index * kMbElementOctets;
    ast_bds_t bds{};
    bds.data = element;
    bds.length = kMbElementOctets - 1;
    bds.code = element[kMbElementOctets - 1];
    bds.valid = 1;
    return bds;
}

inline ast_dataitem_modes_mb_t modes_mb(const ast_dataitem_t& item)
{
    ast_dataitem_modes_mb_t value{};
    uint64_t count = 0;
    const bool usable = mb_item_usable(item, &count);
    value.count = count;
    if (!usable) {
        return value;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* element = item.data + 1 + i * kMbElementOctets;
        value.bds[i].data = element;
        value.bds[i].length = kMbElementOctets - 1;
        value.bds[i].code = element[kMbElementOctets - 1];
        value.bds[i].valid = 1;
    }
    value.present = 1;
    return value;
}

// The disassembly's fills take the inline body of a decoder that has one. A category
// module names its own with CATALEX_VISIBLE inside this namespace.
template <auto Decode>
inline constexpr auto visible = Decode;
#define CATALEX_VISIBLE(decode, body)                                                              \
    template <>                                                                                    \
    inline constexpr auto visible<&decode> = &body;
CATALEX_VISIBLE(ast_dataitem_data_source_identifier_decode, data_source_identifier)
CATALEX_VISIBLE(ast_dataitem_time_of_day_decode, time_of_day)
CATALEX_VISIBLE(ast_dataitem_track_number_decode, track_number)
CATALEX_VISIBLE(ast_dataitem_target_address_decode, target_address)
CATALEX_VISIBLE(ast_dataitem_mode_3a_code_decode, mode_3a_code)
CATALEX_VISIBLE(ast_dataitem_mode_c_code_decode, mode_c_code)
CATALEX_VISIBLE(ast_dataitem_modes_mb_decode, modes_mb)
CATALEX_VISIBLE(ast_dataitem_message_type_decode, message_type)
CATALEX_VISIBLE(ast_dataitem_aircraft_id_decode, aircraft_id)
CATALEX_VISIBLE(ast_dataitem_velocity_polar_decode, velocity_polar)
CATALEX_VISIBLE(ast_dataitem_velocity_cartesian_decode, velocity_cartesian)

} // namespace catalex::items

#endif
