// A full track store: 4096 tracks with 1000 trail points each. Prints the heap it
// takes, and the time of one snapshot with 100 trail dots per track, which the
// engine builds every 200 ms (target: under 5 ms), with and without the C library
// returning the memory of released snapshots to the system.
#include "memorypolicy.h"
#include "trackstore.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Tracks = 4096;
constexpr int Dots = 100;

// CPU time of this thread: on a machine busy with other work the wall clock would
// count the time the thread waited for a core.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

size_t heapBytes()
{
    return mallinfo2().uordblks;
}

void fill(TrackManager& store)
{
    for (int i = 0; i < Tracks; ++i) {
        const QSharedPointer<Track> track = store.createTrack();
        track->setIcaoAddress(0x400000u + uint(i));
        track->setCallsign(QStringLiteral("BAW%1").arg(i));
        track->setMode3A(i & 07777);
        track->setMode3AValid(true);
        track->setAltitude(30000);
        track->setAltitudeValid(true);
        track->setState(1);
        for (int p = 0; p < Track::MaxTrailPoints; ++p) {
            track->setPosition(QGeoCoordinate(50 + i * 1e-3, 8 + p * 1e-4, 9000));
            track->setMapPoint(QPointF(i * 100.0, p * 10.0));
            track->addTrailPoint();
        }
        store.updateIndexes(track);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TrackManager store;

    const size_t before = heapBytes();
    fill(store);
    const size_t used = heapBytes() - before;
    const double points = double(Tracks) * Track::MaxTrailPoints;
    std::printf("track store: %d tracks x %d trail points: %.1f MiB heap, %.1f bytes per point\n",
                Tracks, Track::MaxTrailPoints, used / 1048576.0, used / points);

    // What a QGeoCoordinate per point, as the record first had it, costs on top.
    {
        const size_t start = heapBytes();
        QList<QGeoCoordinate> coordinates(Track::MaxTrailPoints);
        for (int p = 0; p < Track::MaxTrailPoints; ++p)
            coordinates[p] = QGeoCoordinate(50, 8 + p * 1e-4, 9000);
        const double perPoint = double(heapBytes() - start) / Track::MaxTrailPoints;
        std::printf("a QGeoCoordinate per point instead: %.1f bytes and one heap block per "
                    "point, %.0f MiB and %.0f million blocks for the full store\n",
                    perPoint, perPoint * points / 1048576.0, points / 1e6);
    }

    const auto measure = [&](const char* label) {
        std::vector<double> ms;
        qsizetype dots = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end || ms.size() < 20) {
            const double start = threadMs();
            const QList<SnapshotTrack> snapshot = store.snapshot(Dots);
            ms.push_back(threadMs() - start);
            dots += snapshot.back().trailDots.size();
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        std::printf("snapshot of %d tracks with %d trail dots each, %s: median %.2f ms CPU time, "
                    "best %.2f ms, worst %.2f ms over %zu builds; target under 5 ms: %s "
                    "(checksum %lld)\n",
                    Tracks, Dots, label, median, ms.front(), ms.back(), ms.size(),
                    median < 5.0 ? "met" : "MISSED", static_cast<long long>(dots));
    };
    // A released snapshot hands megabytes back to the C library, which by default
    // returns them to the system and faults them in again for the next one.
    measure("C library defaults");
    keepReleasedMemory();
    measure("as the display terminal runs (released memory kept)");
    return 0;
}
