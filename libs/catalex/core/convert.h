// Checked conversion from a physical value to the integer field that carries it.
#ifndef CATALEX_CORE_CONVERT_H
#define CATALEX_CORE_CONVERT_H

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace catalex {

// Rounds to the nearest integer (halves away from zero) and stores it in *out when it
// lies within [low, high]. NaN, infinities and values outside the range give false and
// leave *out alone: converting such a double to an integer type would be undefined.
template <typename Int>
bool to_field(double value, Int low, Int high, Int* out)
{
    static_assert(std::is_integral_v<Int> && sizeof(Int) <= 4,
                  "fields are at most 32 bits, so their bounds are exact doubles");
    if (!std::isfinite(value)) {
        return false;
    }
    const double rounded = std::round(value);
    if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high)) {
        return false;
    }
    *out = static_cast<Int>(rounded);
    return true;
}

// Bounds of a two's complement field of the given width.
constexpr int32_t signed_field_min(int bits)
{
    return static_cast<int32_t>(-(int64_t{1} << (bits - 1)));
}
constexpr int32_t signed_field_max(int bits)
{
    return static_cast<int32_t>((int64_t{1} << (bits - 1)) - 1);
}
constexpr uint32_t unsigned_field_max(int bits)
{
    return bits >= 32 ? UINT32_MAX : (uint32_t{1} << bits) - 1;
}

} // namespace catalex

#endif
