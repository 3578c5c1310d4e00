// Coordinate text readers: any bytes must give a coordinate or an invalid one,
// and a valid read must write back in the same style.
//
// The readers match their texts with regular expressions, inside an engine the
// fuzzer cannot see into. A plain reading of the same two shapes below gives it
// branches to follow towards texts that match, and checks the readers against it:
// a text of neither shape never reads, and one of a shape with degrees in range
// always does.
#include "coordinatetext.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

struct Shape
{
    double latitude;
    double longitude;
};

// Digits at `at`, `count` of them, as a number; nothing when any is not a digit.
std::optional<long> digits(std::string_view text, size_t at, size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    long value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Degrees, minutes, seconds (and with `hundredths` ".hh"), then the hemisphere letter;
// `at` moves past it. Minutes and seconds are taken as they stand, 75 included.
std::optional<double> angle(std::string_view text, size_t& at, size_t degreeDigits, bool hundredths,
                            char positive, char negative)
{
    const auto whole = digits(text, at, degreeDigits + 4);
    if (!whole)
        return std::nullopt;
    at += degreeDigits + 4;
    long fraction = 0;
    if (hundredths) {
        if (at >= text.size() || text[at] != '.')
            return std::nullopt;
        const auto f = digits(text, at + 1, 2);
        if (!f)
            return std::nullopt;
        fraction = *f;
        at += 3;
    }
    if (at >= text.size() || (text[at] != positive && text[at] != negative))
        return std::nullopt;
    const long degrees = *whole / 10000;
    const long minutes = *whole / 100 % 100;
    const long seconds = *whole % 100;
    const double value = degrees + minutes / 60.0 + (seconds + fraction / 100.0) / 3600.0;
    return text[at++] == negative ? -value : value;
}

std::optional<Shape> shape(std::string_view text, bool hundredths)
{
    for (const size_t lonDigits : {2, 3}) {
        size_t at = 0;
        const auto lat = angle(text, at, 2, hundredths, 'N', 'S');
        if (!lat)
            return std::nullopt;
        const auto lon = angle(text, at, lonDigits, hundredths, 'E', 'W');
        if (lon && at == text.size())
            return Shape{*lat, *lon};
    }
    return std::nullopt;
}

bool inRange(const Shape& s)
{
    return std::fabs(s.latitude) <= 90 && std::fabs(s.longitude) <= 180;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int style = -1; style <= 6; ++style) {
        const QGeoCoordinate read = parseCoordinate(text, style);
        if (read.isValid() && formatCoordinate(read, style).isEmpty())
            std::abort();
    }
    const QGeoCoordinate any = parseCoordinateAnyStyle(text);
    if (any.isValid()) {
        const QGeoCoordinate back = parseCoordinateAnyStyle(formatCoordinate(any, 4));
        if (!back.isValid() || std::fabs(back.latitude() - any.latitude()) > 1e-5 ||
            std::fabs(back.longitude() - any.longitude()) > 1e-5)
            std::abort();
    }

    // The same bytes read plainly; only ASCII texts, where the bytes are the characters.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto compact = shape(bytes, false);
    const auto hundredths = shape(bytes, true);
    if (!compact && !hundredths) {
        if (any.isValid())
            std::abort();
        return 0;
    }
    const Shape expected = compact ? *compact : *hundredths;
    if (inRange(expected) != any.isValid())
        std::abort();
    if (any.isValid() && (std::fabs(any.latitude() - expected.latitude) > 1e-9 ||
                          std::fabs(any.longitude() - expected.longitude) > 1e-9))
        std::abort();
    return 0;
}
