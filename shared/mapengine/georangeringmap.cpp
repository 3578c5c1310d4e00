/*
 * Holds a ring centre both as a geographic and as a map-plane position and derives one rectangle
 * per ring from it. Both ways of setting the rings end in rebuild, which projects them once, so
 * painting only has to transform stored rectangles. Ring and colour changes raise ringChanged,
 * which the constructor passes on as contentChanged.
 */
#include "georangeringmap.h"
#include "geoprojection.h"
#include "projector.h"
#include "units.h"

#include <QPainter>

#include <algorithm>

GeoRangeRingMap::GeoRangeRingMap(QObject* parent, Projector* projector)
    : MapLayer(parent, MapLayerOrder::rangeRings, false), projector(projector)
{
    connect(this, &GeoRangeRingMap::ringChanged, this, &GeoRangeRingMap::contentChanged);
}

// A count of zero or below means no rings (a negative one must not pass as "some").
bool GeoRangeRingMap::isValid() const
{
    return m_center.isValid() && m_ringNumber > 0 && m_ringDistance > 0;
}

void GeoRangeRingMap::setRings(const QGeoCoordinate& center, int number, double distance)
{
    rebuild(center, projectCoordinate(*projector, center), number, distance);
}

void GeoRangeRingMap::setRingsAtPoint(const QPointF& point, int number, double distance)
{
    double latitude = 0, longitude = 0;
    projector->inverse(latitude, longitude, point.x(), point.y());
    // The given point is kept as it is instead of being projected back, so the dot does not drift
    // through a round trip.
    rebuild(QGeoCoordinate(latitude, longitude), point, number, distance);
}

// Each ring passes through the four compass points at its great-circle distance;
// the ellipse through them is what is drawn.
void GeoRangeRingMap::rebuild(const QGeoCoordinate& center, const QPointF& point, int number,
                              double distance)
{
    m_center = center;
    m_centerPoint = point;
    m_ringNumber = number;
    m_ringDistance = distance;
    if (!isValid())
        return;
    m_rings.clear();
    // Only the drawn rings are capped: a number of 250 builds 100 rectangles, while ringNumber
    // still reports 250.
    const int count = std::min(number, maxRingNumber);
    m_rings.reserve(count);
    // Starts at 1 because ring 0 would be a point: a distance of 10 and 3 rings give 10, 20 and 30
    // nautical miles.
    for (int i = 1; i <= count; ++i)
        m_rings.append(compassRect(*projector, center, distance * i * MetresPerNauticalMile));
    emit ringChanged();
}

void GeoRangeRingMap::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit ringChanged();
}

bool GeoRangeRingMap::isShown(const MapView&) const
{
    return isVisible() && isValid();
}

void GeoRangeRingMap::paint(QPainter* painter)
{
    paintLayer(painter, MapView::of(painter));
}

void GeoRangeRingMap::paintLayer(QPainter* painter, const MapView& view)
{
    const QTransform& transform = view.transform;
    const QPointF c = transform.map(m_centerPoint);
    painter->save();
    painter->setPen(QPen(QBrush(m_color), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(m_color);
    painter->resetTransform();
    // Centred on the mapped point: c.x() = 100.7 puts the left edge at 96 and the right edge at
    // 104.
    painter->drawEllipse(QRect(int(c.x() - 4), int(c.y() - 4), 8, 8));
    painter->setBrush(Qt::NoBrush);
    for (const QRectF& ring : m_rings)
        painter->drawEllipse(transform.mapRect(ring));
    painter->restore();
}
