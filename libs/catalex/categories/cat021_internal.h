// What the files of the CAT021 module share: item ids, scales and the small helpers of
// its decoders, encoders and text writers.
#ifndef CATALEX_CATEGORIES_CAT021_INTERNAL_H
#define CATALEX_CATEGORIES_CAT021_INTERNAL_H

#include "../core/enums_inline.h"
#include "../core/items_common.h"
#include "../core/items_inline.h"
#include "module_common.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace catalex::cat021 {

constexpr uint32_t kId008 = 21008, kId016 = 21016, kId020 = 21020, kId032 = 21032, kId040 = 21040,
                   kId090 = 21090, kId095 = 21095, kId110 = 21110, kId132 = 21132, kId140 = 21140,
                   kId145 = 21145, kId146 = 21146, kId150 = 21150, kId151 = 21151, kId152 = 21152,
                   kId160 = 21160, kId200 = 21200, kId210 = 21210, kId220 = 21220, kId230 = 21230,
                   kId260 = 21260, kId271 = 21271, kId295 = 21295, kId400 = 21400, kId903 = 21903,
                   kId904 = 21904, kId905 = 21905, kId906 = 21906, kId907 = 21907, kId908 = 21908,
                   kId911 = 21911;

// ---- scales ----
constexpr double kPeriodLsb = 0.5;              // s
constexpr double kTodAccuracyLsb = 1.0 / 256.0; // s
constexpr double kGeoAltitudeLsb = 6.25;        // ft
constexpr double kLevelLsb = 25.0;              // ft per quarter flight level
constexpr double kSpeedLsb = 0.2197265625;      // 2^-14 NM/s in kt
constexpr double kMachLsb = 0.001;
constexpr double kAngleLsb = 360.0 / 65536.0; // degrees
constexpr double kRollLsb = 0.01;             // degrees
constexpr double kAgeLsb = 0.1;               // s

using catalex::module::fixed_item_is;
using catalex::module::flag_text;
using catalex::module::item_is;

inline const char* yes_no(int flag)
{
    return flag ? "YES" : "NO";
}
// Altitude reporting capability as I021/040 and I021/903 number it.
inline const char* arc_text(int32_t arc)
{
    return arc == 1 ? "25FT" : arc == 2 ? "100FT" : "UNKNOWN";
}

// A summary made of words, each followed by a blank: the last blank goes at the end,
// and an empty list gives the fallback word. Every copy stays inside the text.
class Words
{
public:
    Words(char* text, size_t size) : text_(text), size_(size) {}
    void add(const char* word)
    {
        const size_t used = std::strlen(text_);
        if (used + 1 < size_)
            std::snprintf(text_ + used, size_ - used, "%s", word);
    }
    // Text written before the words, which alone counts as an empty list.
    void prefix(const char* p)
    {
        prefix_ = p;
        add(p);
    }
    void finish(const char* fallback)
    {
        size_t used = std::strlen(text_);
        if (used > 0 && text_[used - 1] == ' ')
            text_[--used] = '\0';
        if (std::strcmp(text_, prefix_) == 0)
            add(fallback);
    }

private:
    char* text_;
    size_t size_;
    const char* prefix_ = "";
};

// The two's complement value of the low `bits` bits.
inline int32_t sign_extend(uint32_t raw, int bits)
{
    const uint32_t sign = uint32_t{1} << (bits - 1);
    return static_cast<int32_t>((raw & ((sign << 1) - 1)) ^ sign) - static_cast<int32_t>(sign);
}

inline int32_t int16_of(const uint8_t* octets)
{
    return sign_extend(static_cast<uint32_t>(octets[0] << 8 | octets[1]), 16);
}
inline uint32_t uint16_of(const uint8_t* octets)
{
    return static_cast<uint32_t>(octets[0] << 8 | octets[1]);
}

inline void write16(uint8_t* buffer, uint32_t value)
{
    buffer[0] = static_cast<uint8_t>(value >> 8);
    buffer[1] = static_cast<uint8_t>(value);
}

// The checks before an encoder's first write: a present value and room for length octets.
template <typename Value>
bool can_encode(const uint8_t* buffer, size_t size, const Value* value, size_t length)
{
    return catalex::items::can_write(buffer, size, value, length) && value->present == 1;
}

inline ast_dataitem_t encoded(uint8_t* buffer, uint32_t id, uint64_t length)
{
    return ast_dataitem_t{buffer, length, id, 1};
}

// The absent state of the values without LSB constants: all zero.
template <typename Value>
void init_zero(Value* value)
{
    if (value != nullptr)
        *value = Value{};
}

// Items of one octet whose value is the octet itself, read unsigned or signed.
template <typename Value, bool Signed = false>
Value octet_value(const ast_dataitem_t& item, uint32_t id)
{
    Value value{};
    if (!fixed_item_is(item, id, 1))
        return value;
    if constexpr (Signed)
        value.value = static_cast<int8_t>(item.data[0]);
    else
        value.value = item.data[0];
    value.present = 1;
    return value;
}

// Their encoder: a value outside [low, high] would not fit the octet and is refused.
template <typename Value>
ast_dataitem_t encode_octet_value(uint8_t* buffer, size_t size, const Value* value, uint32_t id,
                                  int64_t low, int64_t high)
{
    ast_dataitem_t result{buffer, 0, id, 0};
    if (!can_encode(buffer, size, value, 1) || static_cast<int64_t>(value->value) < low ||
        static_cast<int64_t>(value->value) > high)
        return result;
    buffer[0] = static_cast<uint8_t>(value->value);
    return encoded(buffer, id, 1);
}

// ---- decoders the disassembly makes inline ----
// Their bodies take the id as given: the disassembly's walk dispatched on it, and the
// exported decoders check it (of_id).

inline ast_dataitem_t of_id(const ast_dataitem_t& item, uint32_t id)
{
    return item.id == id ? item : ast_dataitem_t{};
}

inline bool has_octets(const ast_dataitem_t& item)
{
    return item.valid == 1 && item.data != nullptr && item.length > 0;
}

// Altitude reporting capability: the wire numbers 0 (25 ft), 1 (100 ft), 2 (unknown),
// 3 (invalid) as 1, 2, 0, 3.
inline constexpr int32_t kArcOfWire[] = {1, 2, 0, 3};

// The fields of I021/040's first octet for each of its values, the FX bit left out.
struct TargetReportFirst
{
    int32_t atp;
    int32_t arc;
    uint8_t rc;
    uint8_t rab;
};
inline constexpr auto kTargetReportFirst = [] {
    std::array<TargetReportFirst, 128> fields{};
    for (unsigned o = 0; o < fields.size(); ++o) {
        const unsigned o1 = o << 1;
        fields[o] = {std::min(static_cast<int32_t>(o1 >> 5), 4), kArcOfWire[(o1 >> 3) & 3],
                     static_cast<uint8_t>((o1 >> 2) & 1), static_cast<uint8_t>((o1 >> 1) & 1)};
    }
    return fields;
}();

inline ast_dataitem_021_040_t decode_040(const ast_dataitem_t& item)
{
    ast_dataitem_021_040_t value{};
    if (!has_octets(item))
        return value;
    const TargetReportFirst& first = kTargetReportFirst[item.data[0] >> 1];
    value.atp = first.atp;
    value.arc = first.arc;
    value.rc = first.rc;
    value.rab = first.rab;
    if (item.length >= 2) {
        const uint8_t o2 = item.data[1];
        value.dcr = o2 >> 7;
        value.gbs = (o2 >> 6) & 1;
        value.sim = (o2 >> 5) & 1;
        value.tst = (o2 >> 4) & 1;
        value.saa = (o2 >> 3) & 1;
        value.cl = (o2 >> 1) & 3;
    }
    if (item.length >= 3) {
        const uint8_t o3 = item.data[2];
        value.llc = (o3 >> 6) & 1;
        value.ipc = (o3 >> 5) & 1;
        value.nogo = (o3 >> 4) & 1;
        value.cpr = (o3 >> 3) & 1;
        value.ldpj = (o3 >> 2) & 1;
        value.rcf = (o3 >> 1) & 1;
    }
    value.present = 1;
    return value;
}

inline ast_dataitem_021_090_t decode_090(const ast_dataitem_t& item)
{
    ast_dataitem_021_090_t value{};
    if (!has_octets(item))
        return value;
    const uint8_t* o = item.data;
    value.nucr_nacv = o[0] >> 5;
    value.nucp_nic = (o[0] >> 1) & 0xF;
    if (item.length >= 2) {
        value.nic_baro_present = value.sil_present = value.nacp_present = 1;
        value.nic_baro = o[1] >> 7;
        value.sil = (o[1] >> 5) & 3;
        value.nacp = (o[1] >> 1) & 0xF;
    }
    if (item.length >= 3) {
        value.sil_s_present = value.sda_present = value.gva_present = 1;
        value.sil_s = (o[2] >> 5) & 1;
        value.sda = (o[2] >> 3) & 3;
        value.gva = (o[2] >> 1) & 3;
    }
    if (item.length >= 4) {
        value.pic_present = 1;
        value.pic = o[3] >> 4;
    }
    value.present = 1;
    return value;
}

inline ast_dataitem_021_200_t decode_200(const ast_dataitem_t& item)
{
    ast_dataitem_021_200_t value{};
    if (!catalex::items::item_has_length(item, 1))
        return value;
    const uint8_t o = item.data[0];
    value.icf = o >> 7;
    value.lnav = (o >> 6) & 1;
    value.me = (o >> 5) & 1;
    value.ps = static_cast<int32_t>(catalex::enums::kEmergencyWire((o >> 2) & 7));
    value.ss = o & 3;
    value.present = 1;
    return value;
}

inline ast_dataitem_021_145_t decode_145(const ast_dataitem_t& item)
{
    if (!catalex::items::item_has_length(item, 2)) {
        ast_dataitem_021_145_t none{};
        none.lsb = kLevelLsb;
        return none;
    }
    ast_dataitem_021_145_t value{};
    value.present = 1;
    value.raw = int16_of(item.data);
    value.lsb = kLevelLsb;
    value.value = value.raw * 25;
    return value;
}

// Here and in time_of_day the absent value is made apart from the filled one: the
// compiler then leaves out the zero stores that the fields overwrite.
inline ast_dataitem_021_160_t decode_160(const ast_dataitem_t& item)
{
    if (!catalex::items::item_has_length(item, 4)) {
        ast_dataitem_021_160_t none{};
        none.ground_speed_lsb = kSpeedLsb;
        none.track_angle_lsb = kAngleLsb;
        return none;
    }
    ast_dataitem_021_160_t value{};
    value.present = 1;
    value.re = item.data[0] >> 7;
    value.ground_speed_raw = static_cast<int32_t>(uint16_of(item.data) & 0x7FFF);
    value.ground_speed_lsb = kSpeedLsb;
    value.ground_speed = value.ground_speed_raw * kSpeedLsb;
    value.track_angle_raw = uint16_of(item.data + 2);
    value.track_angle_lsb = kAngleLsb;
    value.track_angle = value.track_angle_raw * kAngleLsb;
    return value;
}

inline ast_dataitem_021_400_t decode_400(const ast_dataitem_t& item)
{
    return octet_value<ast_dataitem_021_400_t>(item, item.id);
}

inline ast_dataitem_021_140_t decode_140(const ast_dataitem_t& item)
{
    ast_dataitem_021_140_t value{};
    value.lsb = kGeoAltitudeLsb;
    if (!catalex::items::item_has_length(item, 2))
        return value;
    value.raw = int16_of(item.data);
    value.value = value.raw * kGeoAltitudeLsb;
    value.present = 1;
    return value;
}

// Common items as the library's exported decoders make them, for the walk to have them
// inline: the high-resolution position of I021/130 (3 octets a coordinate, 180/2^23
// degrees), the target address of I021/080 and the vertical rates of I021/155 and I021/157 (RE,
// then 15 bits of 6.25 ft/min).
inline ast_dataitem_position_wgs84_t position_wgs84_low(const ast_dataitem_t& item)
{
    constexpr double kLsb = 180.0 / 8388608.0;
    ast_dataitem_position_wgs84_t value{};
    value.latitude_lsb = kLsb;
    value.longitude_lsb = kLsb;
    if (!catalex::items::item_has_length(item, 6))
        return value;
    value.raw_latitude = sign_extend(
        static_cast<uint32_t>(item.data[0] << 16 | item.data[1] << 8 | item.data[2]), 24);
    value.raw_longitude = sign_extend(
        static_cast<uint32_t>(item.data[3] << 16 | item.data[4] << 8 | item.data[5]), 24);
    value.latitude = value.raw_latitude * kLsb;
    value.longitude = value.raw_longitude * kLsb;
    value.present = 1;
    return value;
}

// The time of day (1/128 s).
inline ast_dataitem_time_of_day_t time_of_day(const ast_dataitem_t& item)
{
    constexpr double kLsb = 1.0 / 128.0;
    if (!catalex::items::item_has_length(item, 3)) {
        ast_dataitem_time_of_day_t none{};
        none.lsb = kLsb;
        return none;
    }
    const uint8_t* d = item.data;
    const uint32_t raw = static_cast<uint32_t>(d[0] << 16 | d[1] << 8 | d[2]);
    // 24 bits of 1/128 s reach 36.4 hours; times past 24 h are shown as they are.
    const uint32_t hour = raw / catalex::items::kTicksPerHour;
    const uint32_t seconds = (raw - hour * catalex::items::kTicksPerHour) >> 7;
    const uint32_t minute = seconds / 60;
    ast_dataitem_time_of_day_t value{};
    value.present = 1;
    value.raw = raw;
    value.lsb = kLsb;
    value.hour = hour;
    value.minute = minute;
    value.second = seconds - minute * 60;
    value.millisecond = (raw & 127) * 1000 >> 7;
    return value;
}

// The target address, written field by field (a copy of the three octets would go
// through the stack).
inline ast_dataitem_target_address_t aircraft_address(const ast_dataitem_t& item)
{
    ast_dataitem_target_address_t value{};
    if (!catalex::items::item_has_length(item, 3))
        return value;
    const uint8_t* d = item.data;
    value.present = 1;
    value.octets[0] = d[0];
    value.octets[1] = d[1];
    value.octets[2] = d[2];
    value.address = static_cast<uint32_t>(d[0] << 16 | d[1] << 8 | d[2]);
    return value;
}

inline ast_dataitem_vertical_rate_t vertical_rate(const ast_dataitem_t& item)
{
    constexpr double kLsb = 6.25;
    ast_dataitem_vertical_rate_t value{};
    value.lsb = kLsb;
    if (!catalex::items::item_has_length(item, 2))
        return value;
    value.range_exceeded = item.data[0] >> 7;
    value.raw = sign_extend(uint16_of(item.data), 15);
    value.rate = value.raw * kLsb;
    value.present = 1;
    return value;
}

} // namespace catalex::cat021

namespace catalex::items {
CATALEX_VISIBLE(ast_dataitem_021_040_decode, catalex::cat021::decode_040)
CATALEX_VISIBLE(ast_dataitem_021_090_decode, catalex::cat021::decode_090)
CATALEX_VISIBLE(ast_dataitem_021_140_decode, catalex::cat021::decode_140)
CATALEX_VISIBLE(ast_dataitem_021_145_decode, catalex::cat021::decode_145)
CATALEX_VISIBLE(ast_dataitem_021_160_decode, catalex::cat021::decode_160)
CATALEX_VISIBLE(ast_dataitem_021_200_decode, catalex::cat021::decode_200)
CATALEX_VISIBLE(ast_dataitem_021_400_decode, catalex::cat021::decode_400)
} // namespace catalex::items

// Texts of the ground vector, shared by I021/160 and its older form I021/911.
void ast_021_ground_vector_summary(char* text, size_t size, const ast_dataitem_021_160_t& v);
void ast_021_ground_vector_detail(char* text, size_t size, const ast_dataitem_021_160_t& v);

#endif
