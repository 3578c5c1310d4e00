// Weather pictures come from the radar: the layer must build and paint any
// vectors without a crash or an unbounded picture. Input: the radar's latitude
// and longitude, a manual sector width (three doubles), a flag byte (bit 0: the
// width is estimated), then vectors of 25 bytes each: intensity, start range,
// end range, azimuth (one byte and three doubles).
#include "fuzz_common.h"
#include "geoweathermap.h"
#include "projector.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

double readDouble(const uint8_t*& data)
{
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scratchFile("weather"); // the application for painting
    silenceQtMessages();
    constexpr size_t header = 3 * sizeof(double) + 1, vectorSize = 1 + 3 * sizeof(double);
    if (size < header)
        return 0;
    const uint8_t* end = data + size;
    const double latitude = readDouble(data), longitude = readDouble(data),
                 width = readDouble(data);
    const bool autoWidth = *data++ & 1;

    WeatherProcessor::Picture picture;
    while (end - data >= ptrdiff_t(vectorSize) && picture.vectors.size() < 4096) {
        WeatherProcessor::PolarVector v;
        v.intensity = *data++;
        v.startRange = readDouble(data);
        v.endRange = readDouble(data);
        v.azimuth = readDouble(data);
        picture.vectors.append(v);
    }

    MercatorProjector projector;
    GeoWeatherMap layer(nullptr, &projector);
    layer.setAutoVectorWidth(autoWidth);
    layer.setVectorWidth(width);
    layer.setVisibility(true);
    layer.setPicture(picture, QGeoCoordinate(latitude, longitude));

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF bounds = layer.boundingRect();
    if (bounds.isValid() && bounds.width() < 1e9 && bounds.height() < 1e9) {
        painter.translate(32, 32);
        painter.scale(64 / bounds.width(), -64 / bounds.height());
        painter.translate(-bounds.center());
    }
    layer.paint(&painter);
    return 0;
}
