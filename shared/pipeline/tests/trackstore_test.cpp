#include "trackstore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class TrackStoreTest : public ::testing::Test
{
protected:
    TrackStoreTest() { store.setClock(clock); }

    QSharedPointer<Track> trackWithNumber(int number)
    {
        auto track = store.createTrack();
        track->setTrackNumber(number);
        store.updateIndexes(track);
        return track;
    }

    QSharedPointer<ManualClock> clock = QSharedPointer<ManualClock>::create();
    TrackManager store;
};

TEST_F(TrackStoreTest, AgeingByTheLastTrailPoint)
{
    struct Row
    {
        qint64 ageMs;
        int state; // -1: removed
    };
    const Row rows[] = {{1500, 0}, {1999, 0}, {2000, 2}, {2500, 2}, {11999, 2}, {12000, -1}};
    for (const Row& row : rows) {
        store.clear();
        clock->setElapsedMs(100000);
        auto track = store.createTrack();
        track->setPosition(QGeoCoordinate(50, 8));
        track->addTrailPoint();
        clock->advanceMs(row.ageMs);
        store.checkLife();
        if (row.state < 0) {
            EXPECT_FALSE(store.contains(track->id())) << row.ageMs;
            EXPECT_TRUE(track->isEnded());
        } else {
            EXPECT_TRUE(store.contains(track->id())) << row.ageMs;
            EXPECT_EQ(track->state(), row.state) << row.ageMs;
        }
    }
}

// A clock step of the wall clock must not age anything: ageing reads only the
// pipeline clock, which the test holds still.
TEST_F(TrackStoreTest, AgeingIgnoresTheWallClockAndRemovesEndedTracks)
{
    auto fresh = store.createTrack();
    auto ended = store.createTrack();
    ended->setState(3);
    auto coasting = store.createTrack();
    coasting->setState(2);
    clock->advanceMs(2500);
    coasting->setPosition(QGeoCoordinate(1, 1));
    coasting->addTrailPoint();
    store.checkLife();
    EXPECT_TRUE(fresh->isCoasting());
    EXPECT_FALSE(store.contains(ended->id()));
    // Updated again, a coasting track stays coasting until its tracker says otherwise.
    EXPECT_TRUE(coasting->isCoasting());
    EXPECT_EQ(store.count(), 2);
}

TEST_F(TrackStoreTest, LifetimesAndClear)
{
    store.setLifetimes(5000, 3000);
    EXPECT_EQ(store.coastTime(), 5000u);
    EXPECT_EQ(store.deleteTime(), 5000u);
    store.createTrack();
    auto second = store.createTrack();
    EXPECT_EQ(second->id(), 2);
    EXPECT_EQ(second->serial(), 2u);
    store.clear();
    EXPECT_EQ(store.count(), 0);
    auto first = store.createTrack();
    EXPECT_EQ(first->id(), 1);
    EXPECT_EQ(first->serial(), 3u);
}

TEST_F(TrackStoreTest, IdsRiseWrapAndSkipIdsInUse)
{
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(store.createTrack()->id(), id);
    EXPECT_EQ(store.createTrack()->id(), 4);
    for (int id = 5; id <= 4096; ++id)
        store.createTrack();
    EXPECT_EQ(store.count(), 4096);
    store.removeTrack(store.trackById(2));
    store.removeTrack(store.trackById(4));
    // The search wraps past 4096 to 1, which is in use, and finds 2, then 4.
    EXPECT_EQ(store.createTrack()->id(), 2);
    EXPECT_EQ(store.createTrack()->id(), 4);
}

// Every id of the range is a candidate once, the one just before the search's
// start included.
TEST_F(TrackStoreTest, LastFreeIdIsFoundWhereverItIs)
{
    for (int id = 1; id <= 4096; ++id)
        store.createTrack();
    store.removeTrack(store.trackById(4096));
    auto track = store.createTrack();
    ASSERT_FALSE(track.isNull());
    EXPECT_EQ(track->id(), 4096);
}

TEST_F(TrackStoreTest, FullStoreRefusesWithOneWarningPerTenSeconds)
{
    QSignalSpy messages(&store, &TrackManager::message);
    for (int id = 1; id <= 4096; ++id)
        store.createTrack();
    EXPECT_TRUE(store.createTrack().isNull());
    EXPECT_TRUE(store.createTrack().isNull());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).value<LogLevel>(), LogLevel::Warning);
    clock->advanceMs(9999);
    store.createTrack();
    EXPECT_EQ(messages.count(), 1);
    clock->advanceMs(1);
    store.createTrack();
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(TrackStoreTest, TrackNumberZeroIsAKeyLikeAnyOther)
{
    auto zero = trackWithNumber(0);
    EXPECT_EQ(store.trackByTrackNumber(0), zero);
    // A track that never got a number is not found under 0.
    store.removeTrack(zero);
    auto none = store.createTrack();
    store.updateIndexes(none);
    EXPECT_TRUE(store.trackByTrackNumber(0).isNull());
}

TEST_F(TrackStoreTest, LookupsFollowKeyChangesAndRemovals)
{
    auto track = trackWithNumber(12);
    track->setIcaoAddress(0x3C6586);
    store.updateIndexes(track);
    EXPECT_EQ(store.trackByTrackNumber(12), track);
    EXPECT_EQ(store.trackByIcaoAddress(0x3C6586), track);

    // Re-indexed after a change: only the new keys find it.
    track->setTrackNumber(13);
    track->setIcaoAddress(0x4CA123);
    store.updateIndexes(track);
    EXPECT_TRUE(store.trackByTrackNumber(12).isNull());
    EXPECT_TRUE(store.trackByIcaoAddress(0x3C6586).isNull());
    EXPECT_EQ(store.trackByTrackNumber(13), track);
    EXPECT_EQ(store.trackByIcaoAddress(0x4CA123), track);

    // Changed without a re-index: the old key no longer finds it either.
    track->setTrackNumber(14);
    EXPECT_TRUE(store.trackByTrackNumber(13).isNull());

    // A second track taking over a number leaves the first one's removal harmless.
    auto other = trackWithNumber(20);
    auto taker = trackWithNumber(20);
    EXPECT_EQ(store.trackByTrackNumber(20), taker);
    store.removeTrack(other);
    EXPECT_EQ(store.trackByTrackNumber(20), taker);

    // A removed track is found by none of its keys.
    store.updateIndexes(track);
    store.removeTrack(track);
    EXPECT_TRUE(store.trackByTrackNumber(14).isNull());
    EXPECT_TRUE(store.trackByIcaoAddress(0x4CA123).isNull());
    EXPECT_FALSE(store.contains(track->id()));

    // Cleared: nothing is found, and a new track under a reused id is not
    // confused with the old one.
    store.clear();
    EXPECT_TRUE(store.trackByTrackNumber(20).isNull());
    auto reused = trackWithNumber(21);
    EXPECT_EQ(reused->id(), 1);
    EXPECT_TRUE(store.trackByIcaoAddress(0x4CA123).isNull());
}

// The usual update re-indexes a track under unchanged keys: it must still win
// a key back that another track took in between, and a track held past a
// clear must be entered again.
TEST_F(TrackStoreTest, UnchangedKeysAreIndexedAgainAfterATakeoverOrAClear)
{
    auto first = trackWithNumber(30);
    first->setIcaoAddress(0x3C6586);
    store.updateIndexes(first);
    auto second = trackWithNumber(31);
    second->setIcaoAddress(0x3C6586);
    store.updateIndexes(second);
    EXPECT_EQ(store.trackByIcaoAddress(0x3C6586), second);
    store.updateIndexes(first);
    EXPECT_EQ(store.trackByIcaoAddress(0x3C6586), first);
    EXPECT_EQ(store.trackByTrackNumber(31), second);

    // The second one leaving takes nothing of the first one's along.
    store.removeTrack(second);
    EXPECT_EQ(store.trackByIcaoAddress(0x3C6586), first);
    EXPECT_TRUE(store.trackByTrackNumber(31).isNull());

    store.clear();
    EXPECT_TRUE(store.trackByTrackNumber(30).isNull());
    store.updateIndexes(first);
    EXPECT_EQ(store.trackByTrackNumber(30), first);
    EXPECT_EQ(store.trackByIcaoAddress(0x3C6586), first);
    EXPECT_EQ(store.trackById(first->id()), first);
}

TEST_F(TrackStoreTest, AddressZeroIsNoKey)
{
    auto track = store.createTrack();
    track->setIcaoAddress(0);
    store.updateIndexes(track);
    EXPECT_TRUE(store.trackByIcaoAddress(0).isNull());
}

TEST_F(TrackStoreTest, TrackForIdAndUpdateIndexesGiveSerials)
{
    auto made = store.trackForId(77);
    EXPECT_EQ(made->id(), 77);
    EXPECT_EQ(made->serial(), 1u);
    EXPECT_EQ(store.trackForId(77), made);
    auto outside = QSharedPointer<Track>::create(5, clock);
    store.updateIndexes(outside);
    EXPECT_EQ(outside->serial(), 2u);
    EXPECT_EQ(store.trackById(5), outside);
}

TEST_F(TrackStoreTest, SnapshotCopiesTracksAndTakesValidTrailDots)
{
    auto track = store.createTrack();
    track->setCallsign(QString());
    track->setIcaoAddress(0x3C6586);
    track->setMode3A(07000);
    track->setMode3AValid(true);
    track->setState(2);
    track->setAltitude(35000);
    track->setAltitudeValid(true);
    for (int i = 0; i < 10; ++i) {
        track->setPosition(QGeoCoordinate(50, 8 + i * 0.01));
        track->setMapPoint(QPointF(i, i));
        // The three newest points have no valid map position.
        track->setMapPointValid(i < 7);
        track->addTrailPoint();
    }

    const QList<SnapshotTrack> none = store.snapshot(0);
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none[0].trailDots.isEmpty());

    const SnapshotTrack s = store.snapshot(5).at(0);
    EXPECT_EQ(s.trailDots, (QList<QPointF>{QPointF(6, 6), QPointF(5, 5), QPointF(4, 4),
                                           QPointF(3, 3), QPointF(2, 2)}));
    EXPECT_EQ(s.callsign, QStringLiteral("-------"));
    EXPECT_FALSE(s.callsignValid);
    EXPECT_EQ(s.icaoAddressText, QStringLiteral("3C6586"));
    EXPECT_EQ(s.mode3AText, QStringLiteral("7000"));
    EXPECT_TRUE(s.coasting);
    EXPECT_EQ(s.altitude, 35000);
    EXPECT_EQ(s.serial, track->serial());
    EXPECT_EQ(s.lastUpdate, track->lastUpdate());
    EXPECT_EQ(store.snapshot(100).at(0).trailDots.size(), 7);
}

} // namespace
