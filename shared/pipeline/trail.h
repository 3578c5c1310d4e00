#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QPointF>

#include <memory>
#include <new>

// One past position of a track.
struct TrailPoint
{
    QGeoCoordinate position; // where the track was when the point was taken
    bool positionValid = false;
    QPointF mapPoint;           // projector metres
    bool mapPointValid = false; // only such points become trail dots
    bool smr = false;
    int altitude = 0; // feet
    bool altitudeValid = false;
};

// The trail of a track, newest point first, capped at a fixed number of points.
// Kept in two rings of plain numbers: a QGeoCoordinate per point would be a heap
// block of its own (millions in a full store). The snapshot reads only the map
// points, 100 per track every 200 ms, so they have a ring of their own; the
// rest of a point lies together in the other, so that a report's point
// touches two cache lines, not one per column (a full store's trails are far
// larger than the caches, and each line a point touches is another miss).
class Trail
{
public:
    explicit Trail(int capacity) : m_capacity(capacity) {}

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Point i, 0 being the newest.
    TrailPoint at(int i) const;
    // Latitude, longitude and altitude of a position; NaN where it has none.
    struct Geo
    {
        double latitude, longitude, altitude;
    };

    // Adds a newest point; at the cap the oldest one goes.
    void push(const TrailPoint& point);
    // The same for a point with a valid position, from plain values.
    void push(const Geo& position, const QPointF& mapPoint, bool mapPointValid, bool smr,
              int altitude, bool altitudeValid)
    {
        pushFields(position, true, mapPoint, mapPointValid, smr, altitude, altitudeValid);
    }
    // Whether the newest point is at this latitude and longitude; false when empty.
    bool newestIs(double latitude, double longitude) const
    {
        return m_size > 0 && m_points[m_head].position.latitude == latitude &&
               m_points[m_head].position.longitude == longitude;
    }
    // Writes up to max valid map points, newest first, to out; returns how many.
    int copyValidMapPoints(QPointF* out, int max) const;
    QList<TrailPoint> toList() const;

private:
    enum Flag : quint8
    {
        PositionValid = 1,
        MapPointValid = 2,
        Smr = 4,
        AltitudeValid = 8
    };
    // All of a point but its map point; two to a cache line.
    struct alignas(32) Point
    {
        Geo position;
        int altitude;
        quint8 flags;
    };
    // Storage slot of point i: the newest point sits at the head and older
    // ones follow in rising slots, so the newest points are read forwards.
    int slot(int i) const
    {
        const int at = m_head + i;
        return at >= m_allocated ? at - m_allocated : at;
    }
    void grow();
    // In the header: every track report ends here, and the one call in it, to
    // grow, is rare, so the callers' registers carry the values straight in.
    void pushFields(const Geo& position, bool positionValid, const QPointF& mapPoint,
                    bool mapPointValid, bool smr, int altitude, bool altitudeValid)
    {
        if (m_size == m_allocated) {
            if (m_allocated >= m_capacity) {
                if (m_capacity <= 0)
                    return;
            } else {
                grow();
            }
        }
        const int allocated = m_allocated;
        const int size = m_size;
        const int head = (m_head == 0 ? allocated : m_head) - 1;
        int invalid = m_invalidMapPoints;
        // The oldest point's flag is read only when there may be one to drop.
        if (size == allocated && invalid > 0 && !(m_points[head].flags & MapPointValid))
            --invalid;
        if (!mapPointValid)
            ++invalid;
        m_mapPoints[head] = mapPoint;
        Point& point = m_points[head];
        point.position = position;
        point.altitude = altitude;
        point.flags =
            quint8((positionValid ? PositionValid : 0) | (mapPointValid ? MapPointValid : 0) |
                   (smr ? Smr : 0) | (altitudeValid ? AltitudeValid : 0));
        m_head = head;
        m_invalidMapPoints = invalid;
        m_size = size == allocated ? size : size + 1;
        // The next point's slots, fetched while other tracks are updated: a
        // full store's trails are far larger than the caches, and a store
        // that misses holds up every store after it.
        const int next = (head == 0 ? allocated : head) - 1;
        __builtin_prefetch(m_mapPoints + next, 1);
        __builtin_prefetch(m_points + next, 1);
    }

    int m_capacity;
    int m_allocated = 0; // slots in the rings, grows 64, 256, ... up to the capacity
    int m_head = 0;
    int m_size = 0;
    int m_invalidMapPoints = 0; // among the points held: none is the usual case
    // One block per growth step holds both rings, the points' first, on a
    // cache line's boundary; from the blocks of huge pages that all trails
    // share (see trail.cpp).
    struct Free
    {
        size_t bytes;
        void operator()(std::byte* block) const;
    };
    std::unique_ptr<std::byte[], Free> m_storage;
    Point* m_points = nullptr;
    QPointF* m_mapPoints = nullptr;
};
