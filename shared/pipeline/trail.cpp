#include "trail.h"

#include <algorithm>
#include <cstring>

TrailPoint Trail::at(int i) const
{
    const int s = slot(i);
    TrailPoint point;
    const quint8 flags = m_flags[s];
    const Geo& geo = m_positions[s];
    if (!qIsNaN(geo.latitude) && !qIsNaN(geo.longitude))
        point.position = qIsNaN(geo.altitude)
                             ? QGeoCoordinate(geo.latitude, geo.longitude)
                             : QGeoCoordinate(geo.latitude, geo.longitude, geo.altitude);
    point.positionValid = flags & PositionValid;
    point.mapPoint = m_mapPoints[s];
    point.mapPointValid = flags & MapPointValid;
    point.smr = flags & Smr;
    point.altitude = m_altitudes[s];
    point.altitudeValid = flags & AltitudeValid;
    return point;
}

void Trail::grow()
{
    // Few steps and one block each: trails of thousands of tracks growing side by
    // side would otherwise leave the heap in small pieces.
    const int allocated = std::min(m_allocated == 0 ? 64 : 4 * m_allocated, m_capacity);
    const size_t n = size_t(allocated);
    auto storage = std::make_unique_for_overwrite<std::byte[]>(
        n * (sizeof(QPointF) + sizeof(Geo) + sizeof(int) + sizeof(quint8)));
    auto* mapPoints = reinterpret_cast<QPointF*>(storage.get());
    auto* positions = reinterpret_cast<Geo*>(mapPoints + n);
    auto* altitudes = reinterpret_cast<int*>(positions + n);
    auto* flags = reinterpret_cast<quint8*>(altitudes + n);
    // The points move oldest last to the top of the new rings, the head stays
    // right after the free slots below them.
    const int head = allocated - m_size;
    for (int i = 0; i < m_size; ++i) {
        const int from = slot(i);
        mapPoints[head + i] = m_mapPoints[from];
        positions[head + i] = m_positions[from];
        altitudes[head + i] = m_altitudes[from];
        flags[head + i] = m_flags[from];
    }
    m_storage = std::move(storage);
    m_mapPoints = mapPoints;
    m_positions = positions;
    m_altitudes = altitudes;
    m_flags = flags;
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
    // At most two stretches of storage, each read forwards; runs of valid points
    // are copied whole, and without a flag to look at when all are valid.
    if (m_invalidMapPoints == 0) {
        const int wanted = std::min(max, m_size);
        const int first = std::min(wanted, m_allocated - m_head);
        std::memcpy(static_cast<void*>(out), m_mapPoints + m_head, sizeof(QPointF) * size_t(first));
        std::memcpy(static_cast<void*>(out + first), m_mapPoints,
                    sizeof(QPointF) * size_t(wanted - first));
        return wanted;
    }
    for (int i = 0; i < m_size && taken < max;) {
        const int first = slot(i);
        const int stretch = std::min(m_size - i, m_allocated - first);
        const quint8* flags = m_flags + first;
        const QPointF* points = m_mapPoints + first;
        int j = 0;
        while (j < stretch && taken < max) {
            int k = j;
            const int limit = j + std::min(stretch - j, max - taken);
            while (k < limit && (flags[k] & MapPointValid))
                ++k;
            std::memcpy(static_cast<void*>(out + taken), points + j,
                        sizeof(QPointF) * size_t(k - j));
            taken += k - j;
            j = k;
            while (j < stretch && !(flags[j] & MapPointValid))
                ++j;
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
