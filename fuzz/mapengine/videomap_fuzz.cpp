// Radials reach the video layer from received CAT240 data: any start cell, cell
// count, value mask, azimuth or cell size must be stored and painted without a
// read or write outside the grid, the ramp or the picture.
#include "fuzz_common.h"
#include "geovideomap.h"
#include "projector.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

// Reads a value of the input's bytes; zero once they run out.
template <typename T>
T take(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scratchFile("unused");
    static MercatorProjector projector;
    GeoVideoMap map(nullptr, &projector);
    map.setVisibility(true);

    auto sensor = QSharedPointer<SmrSensorInfo>::create();
    sensor->setAcp(take<int16_t>(data, size));
    const QGeoCoordinate location(take<int8_t>(data, size) / 2.0, take<int8_t>(data, size));
    sensor->setLocation(location);
    map.setSensor(sensor);
    map.setThreshold(take<int8_t>(data, size));

    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    while (size > 0) {
        VideoProcessor::Radial r;
        r.startAzimuth = take<int16_t>(data, size) / 100.0;
        r.endAzimuth = take<int16_t>(data, size) / 100.0;
        r.cellRange = take<uint8_t>(data, size) / 4.0;
        r.startCell = take<int32_t>(data, size);
        r.cellCount = take<int16_t>(data, size);
        r.valueMask = take<uint16_t>(data, size);
        const size_t carried = std::min<size_t>(size, take<uint8_t>(data, size));
        r.amplitudes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(carried));
        data += carried;
        size -= carried;
        map.addRadials(r, location);

        // Painted at a zoom and rotation the input chooses, about the sensor.
        double x = 0, y = 0;
        projector.forward(x, y, location.latitude(), location.longitude());
        const double scale = 1.0 / (1 + take<uint8_t>(data, size));
        QPainter painter(&image);
        painter.setTransform(
            QTransform(1, 0, 0, -1, 0, 0) * QTransform(scale, 0, 0, scale, -scale * x, scale * y) *
            QTransform().rotate(take<int8_t>(data, size)) * QTransform::fromTranslate(32, 24));
        map.paint(&painter);
    }
    return 0;
}
