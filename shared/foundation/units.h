#pragma once

// Units that the surveillance code converts between, and the one rounding it
// uses for them; header-only, so that any program code can include it.

#include <algorithm>
#include <cmath>
#include <limits>

// Metres in one (international) nautical mile.
constexpr double MetresPerNauticalMile = 1852.0;

// Nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3); values
// beyond the range of int give its ends, NaN gives 0.
inline int roundHalfAway(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return int(std::clamp(std::round(value), low, high));
}
