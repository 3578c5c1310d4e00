// What the files of the CAT021 module share: item ids, scales and the small helpers of
// its decoders, encoders and text writers.
#ifndef CATALEX_CATEGORIES_CAT021_INTERNAL_H
#define CATALEX_CATEGORIES_CAT021_INTERNAL_H

#include "../core/items_common.h"
#include "module_common.h"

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

} // namespace catalex::cat021

// Texts of the ground vector, shared by I021/160 and its older form I021/911.
void ast_021_ground_vector_summary(char* text, size_t size, const ast_dataitem_021_160_t& v);
void ast_021_ground_vector_detail(char* text, size_t size, const ast_dataitem_021_160_t& v);

#endif
