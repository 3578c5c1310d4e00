#include "trail.h"

#include <algorithm>

TrailPoint Trail::at(int i) const
{
    const Point& stored = m_points[slot(i)];
    TrailPoint point;
    const quint8 flags = stored.flags;
    const Geo& geo = stored.position;
    if (!qIsNaN(geo.latitude) && !qIsNaN(geo.longitude))
        point.position = qIsNaN(geo.altitude)
                             ? QGeoCoordinate(geo.latitude, geo.longitude)
                             : QGeoCoordinate(geo.latitude, geo.longitude, geo.altitude);
    point.positionValid = flags & PositionValid;
    point.mapPoint = stored.mapPoint;
    point.mapPointValid = flags & MapPointValid;
    point.smr = flags & Smr;
    point.altitude = stored.altitude;
    point.altitudeValid = flags & AltitudeValid;
    return point;
}

void Trail::grow()
{
    // Few steps and one block each: trails of thousands of tracks growing side by
    // side would otherwise leave the heap in small pieces.
    const int allocated = std::min(m_allocated == 0 ? 64 : 4 * m_allocated, m_capacity);
    auto points = std::make_unique_for_overwrite<Point[]>(size_t(allocated));
    // The points move oldest last to the top of the new ring, the head stays
    // right after the free slots below them.
    const int head = allocated - m_size;
    for (int i = 0; i < m_size; ++i)
        points[head + i] = m_points[slot(i)];
    m_points = std::move(points);
    m_allocated = allocated;
    m_head = head;
}

void Trail::push(const TrailPoint& point)
{
    pushFields({point.position.latitude(), point.position.longitude(), point.position.altitude()},
               point.positionValid, point.mapPoint, point.mapPointValid, point.smr, point.altitude,
               point.altitudeValid);
}

int Trail::copyValidMapPoints(QPointF* out, int max) const
{
    int taken = 0;
    // At most two stretches of storage, each read forwards; without a flag to
    // look at when all points are valid.
    const bool allValid = m_invalidMapPoints == 0;
    for (int i = 0; i < m_size && taken < max;) {
        const int first = slot(i);
        const int stretch = std::min(m_size - i, m_allocated - first);
        const Point* points = m_points.get() + first;
        if (allValid) {
            const int n = std::min(stretch, max - taken);
            for (int k = 0; k < n; ++k)
                out[taken + k] = points[k].mapPoint;
            taken += n;
        } else {
            for (int k = 0; k < stretch && taken < max; ++k)
                if (points[k].flags & MapPointValid)
                    out[taken++] = points[k].mapPoint;
        }
        i += stretch;
    }
    return taken;
}

QList<TrailPoint> Trail::toList() const
{
    QList<TrailPoint> list;
    list.reserve(m_size);
    for (int i = 0; i < m_size; ++i)
        list.append(at(i));
    return list;
}
