// Coordinate text readers: any bytes must give a coordinate or an invalid one,
// and a valid read must write back in the same style.
#include "coordinatetext.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    return 0;
}
