/*
 * Shows one sensor from geometry that setSensor projects once: a position and up to two coverage
 * rectangles, which painting only transforms. Antenna events store an azimuth and a time stamp
 * from the clock. Painting and isTransient compare those stamps with the same clock to decide
 * whether the radial lines still show. Changes raise sensorChanged, which the constructor forwards
 * as contentChanged.
 */
#include "geosensormap.h"
#include "geoprojection.h"
#include "projector.h"
#include "units.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

SymbolIcon sensorIcon(const char* kind)
{
    // The size goes with the offset of 16 in paintLayer, which centres the icon on the position;
    // change both together.
    return SymbolIcon(QStringLiteral(":/resource/local/sensor-%1.svg").arg(QLatin1String(kind)),
                      QSize(32, 32), QColor(0x00, 0x66, 0x33));
}

// Lines without a timestamp have never been seen; old ones have faded.
bool isFresh(qint64 now, qint64 stamp)
{
    // The limit itself is too old: an event shows at an age of 799 ms and is gone at 800 ms.
    return now - stamp < GeoSensorMap::lineLifetimeMs;
}

} // namespace

// The order of the icons matters, because paintLayer picks icons[sensorType - 1]. The stamps start
// at half the minimum because subtracting the full minimum from a clock reading would overflow; a
// start of 0 would make the north marker look fresh during the clock's first 800 ms.
GeoSensorMap::GeoSensorMap(QObject* parent, Projector* projector)
    : MapLayer(parent, MapLayerOrder::sensor, true), projector(projector),
      clock(systemClock()), icons{sensorIcon("radar"), sensorIcon("adsb"), sensorIcon("mlat"),
                                  sensorIcon("sdps"), sensorIcon("smr")},
      // Stamped far in the past so that no line shows before its first event.
      antennaTime(std::numeric_limits<qint64>::min() / 2),
      northMarkTime(std::numeric_limits<qint64>::min() / 2)
{
    connect(this, &GeoSensorMap::sensorChanged, this, &GeoSensorMap::contentChanged);
}

void GeoSensorMap::setClock(PipelineClockPtr newClock)
{
    // A null clock is ignored and the present one stays, since events and painting use it
    // unchecked.
    if (newClock)
        clock = std::move(newClock);
}

QPointF GeoSensorMap::project(const QGeoCoordinate& c) const
{
    return projectCoordinate(*projector, c);
}

QRectF GeoSensorMap::coverageRect(const QGeoCoordinate& centre, double nauticalMiles) const
{
    return compassRect(*projector, centre, nauticalMiles * MetresPerNauticalMile);
}

void GeoSensorMap::setSensor(SensorInfoPtr sensor)
{
    // Cleared first because most sensor types fill only the first rectangle; the second would
    // otherwise keep the previous sensor's circle.
    m_coverage1 = QRectF();
    m_coverage2 = QRectF();
    if (!sensor) {
        // A null position makes hasPosition false, and with it isShown.
        position = QPointF();
        sensorType = 0;
        isRadar = false;
        emit sensorChanged();
        return;
    }
    const QGeoCoordinate location = sensor->location();
    position = project(location);
    sensorType = sensor->type();
    // Only the radar case sets this again. It guards both radial lines, so radarLocation and the
    // antenna range may keep old values for other sensors.
    isRadar = false;
    switch (sensor->type()) {
    case SensorInfo::Radar: {
        // The casts in this switch rely on type() naming the object's real class.
        const auto* radar = static_cast<const RadarSensorInfo*>(sensor.data());
        isRadar = true;
        radarLocation = location;
        const bool primary = radar->isPrimary(), secondary = radar->isSecondary();
        uint range = 0;
        // A combined radar gets both circles, and its lines reach the farther one: coverages of 60
        // and 200 give a range of 200. A radar that is neither keeps range 0 and has no circle.
        if (primary && secondary) {
            m_coverage1 = coverageRect(location, radar->psrCoverage());
            m_coverage2 = coverageRect(location, radar->ssrCoverage());
            range = std::max(radar->psrCoverage(), radar->ssrCoverage());
        } else if (primary) {
            m_coverage1 = coverageRect(location, radar->psrCoverage());
            range = radar->psrCoverage();
        } else if (secondary) {
            m_coverage1 = coverageRect(location, radar->ssrCoverage());
            range = radar->ssrCoverage();
        }
        // Stored in metres, so 200 nautical miles become 370400. The limit is applied while the
        // value is still a double, because converting one too large for quint32 is undefined.
        m_antennaRange = quint32(std::min<double>(range * MetresPerNauticalMile, UINT32_MAX));
        break;
    }
    case SensorInfo::Adsb:
        m_coverage1 =
            coverageRect(location, static_cast<const AdsbSensorInfo*>(sensor.data())->coverage());
        break;
    case SensorInfo::Mlat:
        m_coverage1 =
            coverageRect(location, static_cast<const MlatSensorInfo*>(sensor.data())->coverage());
        break;
    case SensorInfo::Sdps:
        m_coverage1 =
            coverageRect(location, static_cast<const SdpsSensorInfo*>(sensor.data())->coverage());
        break;
    case SensorInfo::Smr:
        m_coverage1 =
            coverageRect(location, static_cast<const SmrSensorInfo*>(sensor.data())->coverage());
        break;
    default:
        break;
    }
    emit sensorChanged();
}

void GeoSensorMap::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    for (SymbolIcon& icon : icons)
        icon.setColor(color);
    emit sensorChanged();
}

void GeoSensorMap::setAntennaLineColor(const QColor& color)
{
    if (color == antennaLineColor)
        return;
    antennaLineColor = color;
    emit sensorChanged();
}

void GeoSensorMap::setNorthMarkerColor(const QColor& color)
{
    if (color == northMarkerColor)
        return;
    northMarkerColor = color;
    emit sensorChanged();
}

void GeoSensorMap::setCoverageVisibility(bool on)
{
    coverageVisible = on;
    emit sensorChanged();
}

void GeoSensorMap::setNorthMarkerVisibility(bool on)
{
    northMarkerVisible = on;
    emit sensorChanged();
}

void GeoSensorMap::setAntennaLineVisibility(bool on)
{
    antennaLineVisible = on;
    emit sensorChanged();
}

void GeoSensorMap::updateAntennaAzimuth(double azimuth)
{
    // Stamped even while the layer is hidden, so a line still within its lifetime appears when the
    // layer is shown; only the repaint signal is skipped.
    antennaTime = clock->elapsedMs();
    antennaAzimuth = azimuth;
    if (isVisible())
        emit sensorChanged();
}

// Near north the marker sits on north itself; elsewhere it trails the last
// azimuth by one eighth of a quadrant.
void GeoSensorMap::updateAntennaNorthMark()
{
    northMarkTime = clock->elapsedMs();
    // Both limits are exclusive: 350 gives 0, while 345 gives 356.25 and 100 gives 111.25. The
    // start value of -1, before any azimuth has come, also gives 0.
    m_northMarkAzimuth =
        (antennaAzimuth < 15 || antennaAzimuth > 345) ? 0.0 : antennaAzimuth + 11.25;
    if (isVisible())
        emit sensorChanged();
}

void GeoSensorMap::drawRadial(QPainter* painter, const QPointF& from, double azimuth,
                              const QColor& color)
{
    // Read before the reset below, as the end point still needs the view's transform. `from` is
    // already in window pixels and must not be mapped again.
    const QTransform transform = painter->transform();
    const QPointF end =
        transform.map(project(radarLocation.atDistanceAndAzimuth(m_antennaRange, azimuth)));
    painter->save();
    painter->resetTransform();
    painter->setPen(QPen(QBrush(color), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(from, end);
    painter->restore();
}

bool GeoSensorMap::isShown(const MapView& view) const
{
    return hasPosition() && isVisible() && view.resolution >= minZoom() &&
           view.resolution <= maxZoom();
}

bool GeoSensorMap::isTransient() const
{
    const qint64 now = clock->elapsedMs();
    // These are the conditions under which paintLayer draws the two lines; keep both places in
    // step.
    return isRadar && ((antennaLineVisible && antennaAzimuth >= 0 && isFresh(now, antennaTime)) ||
                       (northMarkerVisible && isFresh(now, northMarkTime)));
}

void GeoSensorMap::paint(QPainter* painter)
{
    paintLayer(painter, MapView::of(painter));
}

void GeoSensorMap::paintLayer(QPainter* painter, const MapView& view)
{
    const QTransform& transform = view.transform;
    const QPointF p = transform.map(position);
    const QRectF d1 = transform.mapRect(m_coverage1);
    const QRectF d2 = transform.mapRect(m_coverage2);

    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->resetTransform();
    // Type 0, set when there is no sensor, and unknown types draw no icon; the check also keeps
    // the index within the five icons.
    if (sensorType >= 1 && sensorType <= 5) {
        const QPixmap& pixmap = icons[sensorType - 1].pixmap(view.devicePixelRatio);
        if (!pixmap.isNull())
            painter->drawPixmap(QPoint(int(p.x() - 16), int(p.y() - 16)), pixmap);
    }
    painter->setPen(QPen(QBrush(m_color), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    if (coverageVisible) {
        // An unused coverage rectangle maps to zero width and is skipped.
        for (const QRectF& d : {d1, d2})
            if (d.width() > 0 && d.height() > 0)
                painter->drawEllipse(d);
    }
    // Put back because drawRadial takes the view's transform from the painter.
    painter->setTransform(transform);

    const qint64 now = clock->elapsedMs();
    // A negative azimuth means that no antenna event has come yet.
    if (isRadar && antennaLineVisible && antennaAzimuth >= 0 && isFresh(now, antennaTime))
        drawRadial(painter, p, antennaAzimuth, antennaLineColor);
    // Drawn last, so the north marker covers the antenna line where the two coincide.
    if (isRadar && northMarkerVisible && isFresh(now, northMarkTime))
        drawRadial(painter, p, m_northMarkAzimuth, northMarkerColor);
    painter->restore();
}
