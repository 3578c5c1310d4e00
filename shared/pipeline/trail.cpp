#include "trail.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <sys/mman.h>

namespace {

// Trails' blocks, cut from regions of huge pages. A full store's trails take
// tens of megabytes, each track's a few dozen kilobytes; in pages of 4 KiB
// nearly every report's trail point would miss the address translation
// caches. Freed blocks wait for the next block of their size; the regions
// stay (the store's cap on tracks bounds them).
class BlockPool
{
public:
    static constexpr size_t RegionBytes = size_t(2) << 20;
    // Larger blocks are few: they come from the heap.
    static constexpr size_t LargestPooled = RegionBytes / 8;

    // Never destroyed: a trail held by another static or thread may be freed
    // after the statics of this file are gone.
    static BlockPool& instance()
    {
        static BlockPool* const pool = new BlockPool;
        return *pool;
    }

    std::byte* take(size_t bytes)
    {
        const std::lock_guard lock(m_mutex);
        Size& size = m_sizes[bytes];
        if (!size.freed.empty()) {
            std::byte* block = size.freed.back();
            size.freed.pop_back();
            return block;
        }
        if (size.left < bytes) {
            void* region = std::aligned_alloc(RegionBytes, RegionBytes);
            if (region == nullptr)
                throw std::bad_alloc();
            // Advice only: without it the region works in small pages.
            madvise(region, RegionBytes, MADV_HUGEPAGE);
            size.next = static_cast<std::byte*>(region);
            size.left = RegionBytes;
        }
        std::byte* block = size.next;
        size.next += bytes;
        size.left -= bytes;
        return block;
    }

    void give(std::byte* block, size_t bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_sizes[bytes].freed.push_back(block);
    }

private:
    struct Size
    {
        std::byte* next = nullptr;
        size_t left = 0;
        std::vector<std::byte*> freed;
    };
    std::mutex m_mutex;
    std::map<size_t, Size> m_sizes;
};

} // namespace

void Trail::Free::operator()(std::byte* block) const
{
    if (bytes <= BlockPool::LargestPooled)
        BlockPool::instance().give(block, bytes);
    else
        ::operator delete[](block, std::align_val_t(64));
}

TrailPoint Trail::at(int i) const
{
    const int s = slot(i);
    TrailPoint point;
    const quint8 flags = m_points[s].flags;
    const Geo& geo = m_points[s].position;
    if (!qIsNaN(geo.latitude) && !qIsNaN(geo.longitude))
        point.position = qIsNaN(geo.altitude)
                             ? QGeoCoordinate(geo.latitude, geo.longitude)
                             : QGeoCoordinate(geo.latitude, geo.longitude, geo.altitude);
    point.positionValid = flags & PositionValid;
    point.mapPoint = m_mapPoints[s];
    point.mapPointValid = flags & MapPointValid;
    point.smr = flags & Smr;
    point.altitude = m_points[s].altitude;
    point.altitudeValid = flags & AltitudeValid;
    return point;
}

void Trail::grow()
{
    // Few steps and one block each: trails of thousands of tracks growing side by
    // side would otherwise leave the heap in small pieces.
    const int allocated = std::min(m_allocated == 0 ? 64 : 4 * m_allocated, m_capacity);
    const size_t n = size_t(allocated);
    // Whole cache lines, so that the next block starts on one.
    const size_t bytes = (n * (sizeof(Point) + sizeof(QPointF)) + 63) & ~size_t(63);
    std::unique_ptr<std::byte[], Free> storage(
        bytes <= BlockPool::LargestPooled
            ? BlockPool::instance().take(bytes)
            : static_cast<std::byte*>(::operator new[](bytes, std::align_val_t(64))),
        Free{bytes});
    auto* points = reinterpret_cast<Point*>(storage.get());
    auto* mapPoints = reinterpret_cast<QPointF*>(points + n);
    // The points move oldest last to the top of the new rings, the head stays
    // right after the free slots below them.
    const int head = allocated - m_size;
    for (int i = 0; i < m_size; ++i) {
        const int from = slot(i);
        mapPoints[head + i] = m_mapPoints[from];
        points[head + i] = m_points[from];
    }
    m_storage = std::move(storage);
    m_points = points;
    m_mapPoints = mapPoints;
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
        const Point* kept = m_points + first;
        const QPointF* points = m_mapPoints + first;
        int j = 0;
        while (j < stretch && taken < max) {
            int k = j;
            const int limit = j + std::min(stretch - j, max - taken);
            while (k < limit && (kept[k].flags & MapPointValid))
                ++k;
            std::memcpy(static_cast<void*>(out + taken), points + j,
                        sizeof(QPointF) * size_t(k - j));
            taken += k - j;
            j = k;
            while (j < stretch && !(kept[j].flags & MapPointValid))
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
