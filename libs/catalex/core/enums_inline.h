// The wire mappings of the enumerations in the items of nearly every target report, for
// decoders that make them inline: the numbers a field keeps (0 to last) and the code every
// other number becomes. The exported *_from_int functions use the same mappings.
#ifndef CATALEX_CORE_ENUMS_INLINE_H
#define CATALEX_CORE_ENUMS_INLINE_H

namespace catalex::enums {

struct WireMapping
{
    unsigned last;
    unsigned fallback_code;

    constexpr unsigned operator()(unsigned n) const { return n <= last ? n : fallback_code; }
};

inline constexpr WireMapping kCommCapWire{4, 7};
inline constexpr WireMapping kEmergencyWire{7, 8};
inline constexpr WireMapping kFlightStatusWire{5, 8};

} // namespace catalex::enums

#endif
