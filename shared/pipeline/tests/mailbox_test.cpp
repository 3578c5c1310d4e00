/*
 * Checks that a mailbox hands out the newest posted object together with the number of posts so
 * far, first on one thread, then between a producer and a reader. In the threaded test all
 * contents of post n are derived from n, so the reader can tell from the sequence what an object
 * must hold. Posts made between two reads are skipped, so the reader tests for wholeness and
 * order, not for having seen them all.
 */
#include "mailbox.h"
#include "snapshot.h"
#include "trackstore.h"
#include "weatherprocessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Mailbox, NewerPostReplacesTheUnreadOne)
{
    Mailbox<WeatherProcessor::Picture> box;
    EXPECT_TRUE(box.read().value.isNull());
    EXPECT_EQ(box.read().sequence, 0u);
    auto first = QSharedPointer<WeatherProcessor::Picture>::create();
    first->timeOfDay = 1;
    auto second = QSharedPointer<WeatherProcessor::Picture>::create();
    second->timeOfDay = 2;
    QWeakPointer<WeatherProcessor::Picture> firstWeak = first;
    // Moved, so that the box holds the last strong reference; a copy left here would keep the
    // object alive and the weak pointer would prove nothing.
    box.post(std::move(first));
    box.post(second);
    const auto letter = box.read();
    EXPECT_EQ(letter.sequence, 2u);
    EXPECT_EQ(letter.value->timeOfDay, 2);
    // The replaced object was released by the post.
    EXPECT_TRUE(firstWeak.isNull());
}

// One thread builds and posts snapshots and video batches as the engine does;
// the other pulls as the GUI does. Every object pulled must be whole, and the
// sequences must only grow.
TEST(Mailbox, PostingAndPullingOnTwoThreads)
{
    constexpr int Posts = 2000;
    constexpr int Tracks = 20;
    Mailbox<Snapshot> snapshots;
    Mailbox<VideoBatch> video;
    // Filled before the thread starts and touched by that thread alone afterwards, so it needs no
    // lock.
    auto store = QSharedPointer<TrackManager>::create();
    for (int i = 0; i < Tracks; ++i)
        store->createTrack();
    std::atomic<bool> done = false;

    std::thread engine([&] {
        for (int n = 1; n <= Posts; ++n) {
            // Round 3, for example, gives all tracks the callsign N3, a third trail point and a
            // newest dot with x = 3. A snapshot mixing two rounds would show differing callsigns.
            for (int id = 1; id <= Tracks; ++id) {
                const QSharedPointer<Track> track = store->trackById(id);
                track->setCallsign(QStringLiteral("N%1").arg(n));
                track->setPosition(QGeoCoordinate(50, 8));
                track->setMapPoint(QPointF(n, id));
                track->addTrailPoint();
            }
            auto snapshot = QSharedPointer<Snapshot>::create();
            snapshot->tracks = store->snapshot(10);
            snapshots.post(snapshot);

            auto batch = QSharedPointer<VideoBatch>::create();
            for (int r = 0; r < 4; ++r) {
                VideoProcessor::Radial radial;
                radial.cellCount = 64;
                // The cast keeps the low byte, so 2000 becomes 208; the reader casts the sequence
                // the same way.
                radial.amplitudes = QByteArray(64, char(n));
                radial.timeOfDay = n;
                batch->radials.append(radial);
            }
            batch->firstTimeOfDay = batch->lastTimeOfDay = n;
            video.post(batch);
        }
        done = true;
    });

    quint64 lastSnapshot = 0, lastVideo = 0;
    int pulls = 0;
    while (true) {
        // Read before the pulls: if it is already true, the last posts are in and this round must
        // get them. Read afterwards, it could end the loop on an older letter.
        const bool finished = done;
        const auto s = snapshots.read();
        ASSERT_GE(s.sequence, lastSnapshot);
        lastSnapshot = s.sequence;
        if (s.value) {
            ASSERT_EQ(s.value->tracks.size(), Tracks);
            const QString callsign = s.value->tracks.front().callsign;
            for (const SnapshotTrack& track : s.value->tracks) {
                ASSERT_EQ(track.callsign, callsign);
                ASSERT_EQ(track.trailDots.size(), qMin<qsizetype>(10, s.sequence));
                ASSERT_EQ(track.trailDots.front().x(), double(s.sequence));
            }
        }
        const auto v = video.read();
        ASSERT_GE(v.sequence, lastVideo);
        lastVideo = v.sequence;
        if (v.value) {
            ASSERT_EQ(v.value->radials.size(), 4);
            for (const VideoProcessor::Radial& radial : v.value->radials)
                ASSERT_EQ(radial.amplitudes, QByteArray(64, char(v.sequence)));
        }
        ++pulls;
        if (finished)
            break;
        std::this_thread::yield();
    }
    engine.join();
    EXPECT_EQ(lastSnapshot, quint64(Posts));
    EXPECT_EQ(lastVideo, quint64(Posts));
    EXPECT_GT(pulls, 0);
}

} // namespace
