// The common items that every target report carries, decoded inline: the
// exported decoders and the disassembly's fills share these bodies, so that a fill makes
// the value in its member without a call into another file.
#ifndef CATALEX_CORE_ITEMS_INLINE_H
#define CATALEX_CORE_ITEMS_INLINE_H

#include "bits_read.h"
#include "items_common.h"

#include <algorithm>
#include <array>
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

// These items carry the full 16 bits, every other one 12: I001/161, I004/030, I004/035,
// I015/161 and I062/040. Their ids differ in their low six bits, so one look in a table
// of 64 answers for any id.
inline constexpr uint32_t kTrackNumber16[] = {1161, 4030, 4035, 15161, 62040};
inline constexpr auto kTrackNumber16ByLowBits = [] {
    std::array<uint32_t, 64> out{};
    for (uint32_t& id : out)
        id = UINT32_MAX;
    for (uint32_t id : kTrackNumber16)
        out[id % 64] = id;
    return out;
}();
static_assert([] {
    for (uint32_t id : kTrackNumber16)
        if (kTrackNumber16ByLowBits[id % 64] != id)
            return false;
    return true;
}());

inline bool track_number_is_16_bit(uint32_t id)
{
    return kTrackNumber16ByLowBits[id % 64] == id;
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

// ---- WGS-84 positions: latitude then longitude, two's complement, LSB by item ----

inline constexpr double kLsbWgs84_31 = 180.0 / 2147483648.0; // 180/2^31
inline constexpr double kLsbWgs84_30 = 180.0 / 1073741824.0; // 180/2^30
inline constexpr double kLsbWgs84_25 = 180.0 / 33554432.0;   // 180/2^25
inline constexpr double kLsbWgs84_23 = 180.0 / 8388608.0;    // 180/2^23 (6-octet form)
inline constexpr uint32_t kPositionFlippedItem = 62105;      // I062/105, see the flip option

// Newer editions carry finer positions in the same 8 octets.
inline double wgs84_lsb(uint32_t item_id)
{
    switch (item_id) {
    case 10041: // I010/041
    case 16400: // I016/400
        return kLsbWgs84_31;
    case 19600: // I019/600
    case 21131: // I021/131
        return kLsbWgs84_30;
    default:
        return kLsbWgs84_25;
    }
}

inline ast_dataitem_position_wgs84_t wgs84_initial(double lsb)
{
    ast_dataitem_position_wgs84_t value{};
    value.latitude_lsb = lsb;
    value.longitude_lsb = lsb;
    return value;
}

// Shared by both forms: n octets per coordinate.
inline ast_dataitem_position_wgs84_t wgs84_value(const ast_dataitem_t& item, int n, double lsb)
{
    ast_dataitem_position_wgs84_t value = wgs84_initial(lsb);
    if (!item_has_length(item, static_cast<uint64_t>(2 * n))) {
        return value;
    }
    catalex::bits::read_int_be_bits(&value.raw_latitude, item.data, n, 0);
    catalex::bits::read_int_be_bits(&value.raw_longitude, item.data + n, n, 0);
    // Some trackers send eastern longitudes with the wrong sign; the host can ask for
    // them to be mirrored back. The most negative raw value has no positive twin (and is
    // no longitude at any LSB of this item), so it stays as it is.
    if (item.id == kPositionFlippedItem && value.raw_longitude < 0 &&
        value.raw_longitude != INT32_MIN &&
        (ast_library_options() & AST_OPTION_FLIP_NEGATIVE_LONGITUDE)) {
        value.raw_longitude = -value.raw_longitude;
    }
    value.latitude = value.raw_latitude * lsb;
    value.longitude = value.raw_longitude * lsb;
    value.present = 1;
    return value;
}

inline ast_dataitem_position_wgs84_t position_wgs84(const ast_dataitem_t& item)
{
    return wgs84_value(item, 4, wgs84_lsb(item.id));
}

// Two 24-bit two's complement coordinates of 0.5 m.
inline ast_dataitem_position_cartesian_t position_cartesian(const ast_dataitem_t& item)
{
    ast_dataitem_position_cartesian_t value{};
    value.x_lsb = 0.5;
    value.y_lsb = 0.5;
    if (item_has_length(item, 6)) {
        catalex::bits::read_int_be_bits(&value.raw_x, item.data, 3, 0);
        catalex::bits::read_int_be_bits(&value.raw_y, item.data + 3, 3, 0);
        value.x = value.raw_x * value.x_lsb;
        value.y = value.raw_y * value.y_lsb;
        value.present = 1;
    }
    return value;
}

// A 16-bit two's complement height of 6.25 ft.
inline ast_dataitem_height_t height(const ast_dataitem_t& item)
{
    ast_dataitem_height_t value{};
    value.lsb = 6.25;
    if (item_has_length(item, 2)) {
        catalex::bits::read_int_be(&value.raw, item.data, 2);
        value.height = value.raw * value.lsb;
        value.present = 1;
    }
    return value;
}

// The source of the identity (STI) and eight characters.
inline ast_dataitem_target_id_t target_id(const ast_dataitem_t& item)
{
    ast_dataitem_target_id_t value{};
    value.sti = 3;
    if (item_has_length(item, 7)) {
        value.sti = item.data[0] >> 6;
        unpack_characters(value.target_id, item.data + 1);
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

// ---- stores: a well-formed item written straight into its member ----
// A store writes every named field of the member from the item's octets and returns
// true, or returns false without writing for an item it leaves to the decoder (not
// sized, another length, a value the decoder refuses). It sets no padding octet: the
// member it finds (zeros or an earlier value of the same item) has none set, so the
// result reads octet for octet as the decoder's, without the zeros and constants the
// decoder writes first.

inline bool well_formed(const ast_dataitem_t& item, uint64_t length)
{
    return item.length == length && item.valid == 1 && item.data != nullptr;
}

inline bool store_data_source_identifier(ast_dataitem_data_source_identifier_t& m,
                                         const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    m.present = 1;
    m.sac = item.data[0];
    m.sic = item.data[1];
    return true;
}

inline bool store_time_of_day(ast_dataitem_time_of_day_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 3))
        return false;
    const uint32_t raw = catalex::bits::gather(item.data, 3);
    const uint32_t hour = raw / kTicksPerHour;
    const uint32_t seconds = raw / 128 - hour * 3600;
    m.present = 1;
    m.raw = raw;
    m.lsb = 1.0 / 128.0;
    m.hour = hour;
    m.minute = seconds / 60;
    m.second = seconds % 60;
    m.millisecond = (raw % 128) * 1000 / 128;
    return true;
}

inline bool store_track_number(ast_dataitem_track_number_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    const uint32_t raw = catalex::bits::gather(item.data, 2);
    const bool wide = track_number_is_16_bit(item.id);
    m.present = 1;
    m.track_number = wide ? raw : raw & 0x0FFF;
    m.is_12_bit = wide ? 0 : 1;
    return true;
}

inline bool store_target_address(ast_dataitem_target_address_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 3))
        return false;
    m.present = 1;
    std::memcpy(m.octets, item.data, 3);
    m.address = catalex::bits::gather(item.data, 3);
    return true;
}

inline bool store_mode_3a_code(ast_dataitem_mode_3a_code_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    const uint8_t first = item.data[0];
    m.present = 1;
    m.not_validated = first >> 7;
    m.garbled = (first >> 6) & 1;
    m.smoothed = (first >> 5) & 1;
    m.changed = (first >> 5) & 1;
    m.code = catalex::bits::gather(item.data, 2) & 0x0FFF;
    return true;
}

inline bool store_mode_c_code(ast_dataitem_mode_c_code_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    m.present = 1;
    m.validated = (item.data[0] >> 7) ^ 1;
    m.garbled = (item.data[0] >> 6) & 1;
    m.value = catalex::bits::sign_extend(catalex::bits::gather(item.data, 2) & 0x3FFF, 14);
    return true;
}

inline bool store_aircraft_id(ast_dataitem_aircraft_id_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 6))
        return false;
    m.present = 1;
    unpack_characters(m.aircraft_id, item.data);
    return true;
}

inline bool store_target_id(ast_dataitem_target_id_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 7))
        return false;
    m.present = 1;
    m.sti = item.data[0] >> 6;
    unpack_characters(m.target_id, item.data + 1);
    return true;
}

// Two fields of Octets octets side by side from the given octets, each written as its raw
// value, its LSB and their product: the shape of positions and velocities.
template <int Octets, bool Signed, auto Raw1, auto Lsb1, auto Value1, auto Raw2, auto Lsb2,
          auto Value2, typename Member>
[[gnu::always_inline]] inline void store_scaled_pair(Member& m, const uint8_t* octets, double lsb1,
                                                     double lsb2)
{
    const auto read = [](const uint8_t* at) {
        const uint32_t field = catalex::bits::gather(at, Octets);
        return Signed ? catalex::bits::sign_extend(field, 8 * Octets) : static_cast<int32_t>(field);
    };
    const int32_t first = read(octets);
    const int32_t second = read(octets + Octets);
    m.*Raw1 = first;
    m.*Lsb1 = lsb1;
    m.*Value1 = first * lsb1;
    m.*Raw2 = second;
    m.*Lsb2 = lsb2;
    m.*Value2 = second * lsb2;
}

inline bool store_velocity_polar(ast_dataitem_velocity_polar_t& m, const ast_dataitem_t& item)
{
    using T = ast_dataitem_velocity_polar_t;
    if (!well_formed(item, 4))
        return false;
    m.present = 1;
    store_scaled_pair<2, false, &T::raw_ground_speed, &T::ground_speed_lsb, &T::ground_speed,
                      &T::raw_heading, &T::heading_lsb, &T::heading>(m, item.data, 0.2197265625,
                                                                     360.0 / 65536.0);
    return true;
}

inline bool store_velocity_cartesian(ast_dataitem_velocity_cartesian_t& m,
                                     const ast_dataitem_t& item)
{
    using T = ast_dataitem_velocity_cartesian_t;
    if (!well_formed(item, 4))
        return false;
    m.present = 1;
    store_scaled_pair<2, true, &T::raw_vx, &T::vx_lsb, &T::vx, &T::raw_vy, &T::vy_lsb, &T::vy>(
        m, item.data, 0.25, 0.25);
    return true;
}

inline bool store_position_wgs84(ast_dataitem_position_wgs84_t& m, const ast_dataitem_t& item)
{
    using T = ast_dataitem_position_wgs84_t;
    // The flipped item reads the host's option: the decoder's.
    if (!well_formed(item, 8) || item.id == kPositionFlippedItem)
        return false;
    const double lsb = wgs84_lsb(item.id);
    m.present = 1;
    store_scaled_pair<4, true, &T::raw_latitude, &T::latitude_lsb, &T::latitude, &T::raw_longitude,
                      &T::longitude_lsb, &T::longitude>(m, item.data, lsb, lsb);
    return true;
}

inline bool store_position_cartesian(ast_dataitem_position_cartesian_t& m,
                                     const ast_dataitem_t& item)
{
    using T = ast_dataitem_position_cartesian_t;
    if (!well_formed(item, 6))
        return false;
    m.present = 1;
    store_scaled_pair<3, true, &T::raw_x, &T::x_lsb, &T::x, &T::raw_y, &T::y_lsb, &T::y>(
        m, item.data, 0.5, 0.5);
    return true;
}

inline bool store_height(ast_dataitem_height_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    const int32_t raw = catalex::bits::sign_extend(catalex::bits::gather(item.data, 2), 16);
    m.present = 1;
    m.raw = raw;
    m.lsb = 6.25;
    m.height = raw * 6.25;
    return true;
}

inline bool store_message_type(ast_dataitem_message_type_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 1))
        return false;
    m.present = 1;
    m.message_type = item.data[0];
    return true;
}

// The registers the earlier value held beyond this one's are cleared.
inline bool store_modes_mb(ast_dataitem_modes_mb_t& m, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length < 1 + kMbElementOctets)
        return false;
    const uint64_t count = item.data[0];
    if (item.length != count * kMbElementOctets + 1 || count > AST_MODES_MB_MAX_REGISTERS)
        return false;
    const uint64_t before = std::min<uint64_t>(m.count, AST_MODES_MB_MAX_REGISTERS);
    m.present = 1;
    m.count = count;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* element = item.data + 1 + i * kMbElementOctets;
        m.bds[i].data = element;
        m.bds[i].length = kMbElementOctets - 1;
        m.bds[i].code = element[kMbElementOctets - 1];
        m.bds[i].valid = 1;
    }
    if (before > count)
        std::memset(static_cast<void*>(&m.bds[count]), 0, (before - count) * sizeof(ast_bds_t));
    return true;
}

// The store of a decoder, null for one without.
template <auto Decode>
inline constexpr auto store = nullptr;
#define CATALEX_STORE(decode, body)                                                                \
    template <>                                                                                    \
    inline constexpr auto store<&decode> = &body;
CATALEX_STORE(ast_dataitem_data_source_identifier_decode, store_data_source_identifier)
CATALEX_STORE(ast_dataitem_time_of_day_decode, store_time_of_day)
CATALEX_STORE(ast_dataitem_track_number_decode, store_track_number)
CATALEX_STORE(ast_dataitem_target_address_decode, store_target_address)
CATALEX_STORE(ast_dataitem_mode_3a_code_decode, store_mode_3a_code)
CATALEX_STORE(ast_dataitem_mode_c_code_decode, store_mode_c_code)
CATALEX_STORE(ast_dataitem_aircraft_id_decode, store_aircraft_id)
CATALEX_STORE(ast_dataitem_target_id_decode, store_target_id)
CATALEX_STORE(ast_dataitem_velocity_polar_decode, store_velocity_polar)
CATALEX_STORE(ast_dataitem_velocity_cartesian_decode, store_velocity_cartesian)
CATALEX_STORE(ast_dataitem_position_wgs84_decode, store_position_wgs84)
CATALEX_STORE(ast_dataitem_position_cartesian_decode, store_position_cartesian)
CATALEX_STORE(ast_dataitem_height_decode, store_height)
CATALEX_STORE(ast_dataitem_message_type_decode, store_message_type)
CATALEX_STORE(ast_dataitem_modes_mb_decode, store_modes_mb)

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
CATALEX_VISIBLE(ast_dataitem_position_wgs84_decode, position_wgs84)
CATALEX_VISIBLE(ast_dataitem_position_cartesian_decode, position_cartesian)
CATALEX_VISIBLE(ast_dataitem_height_decode, height)
CATALEX_VISIBLE(ast_dataitem_target_id_decode, target_id)

} // namespace catalex::items

#endif
