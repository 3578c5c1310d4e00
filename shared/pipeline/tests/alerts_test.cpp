/*
 * Checks the alert status machine, the manager's timeouts and lookups, the links between alerts
 * and tracks, and the texts a snapshot carries. One hand-driven clock feeds the manager, its
 * alerts and the tracks, so a test moves time with setElapsedMs and then calls setStatus or
 * checkLife to see the effect. Tests that use the manager get alerts through alertForId and link
 * them through the manager, not through the alert. They then read the outcome from both ends:
 * status and times on the alert, set and text on the track.
 */
#include "alerts.h"
#include "track.h"

#include <gtest/gtest.h>

namespace {

class AlertsTest : public ::testing::Test
{
protected:
    // The members below are initialised before this body runs, so the clock already exists here.
    // Alerts the manager creates later take their times from it, which lets tests compare them
    // with clock->utcNow().
    AlertsTest() { manager.setClock(clock); }

    // The serial is offset from the id (track 1 gets 101), so a mix-up of the two would show. The
    // caller receives the sole strong reference, which some tests drop on purpose to leave a dead
    // link.
    QSharedPointer<Track> track(int id)
    {
        auto t = QSharedPointer<Track>::create(id, clock);
        t->setSerial(100 + id);
        return t;
    }

    QSharedPointer<ManualClock> clock =
        QSharedPointer<ManualClock>::create(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    AlertManager manager;
};

// The status transition table: each row starts an alert in a status at 1 s,
// moves the clock to 5 s and asks for a new status.
TEST_F(AlertsTest, StatusTransitions)
{
    // What must have become of a time after the change: the value read before it, the clock's time
    // at 5 s, or an invalid QDateTime.
    enum Stamp
    {
        Kept,
        Now,
        Invalid
    };
    struct Row
    {
        // Plain ints, because the last rows ask for 7 and -1, which are no statuses and must
        // change nothing. The resulting status can also differ from the one asked for, as when a
        // terminated alert is told to end.
        int from, to, status;
        Stamp first, last, end;
    };
    // End to Active, traced: first, last and end all stand at 1 s, then first and last move to 5 s
    // while the end stays at 1 s. Going back to Initial clears first and last but keeps the end as
    // well.
    const Row rows[] = {
        {Alert::Initial, Alert::Initial, Alert::Initial, Invalid, Invalid, Kept},
        {Alert::Active, Alert::Initial, Alert::Initial, Invalid, Invalid, Kept},
        {Alert::End, Alert::Initial, Alert::Initial, Invalid, Invalid, Kept},
        {Alert::Active, Alert::Active, Alert::Active, Kept, Now, Kept},
        {Alert::Initial, Alert::Active, Alert::Active, Now, Now, Kept},
        {Alert::End, Alert::Active, Alert::Active, Now, Now, Kept},
        {Alert::Terminated, Alert::Active, Alert::Active, Now, Now, Kept},
        {Alert::Initial, Alert::End, Alert::End, Kept, Now, Now},
        {Alert::Active, Alert::End, Alert::End, Kept, Now, Now},
        {Alert::End, Alert::End, Alert::End, Kept, Kept, Kept},
        {Alert::Terminated, Alert::End, Alert::Terminated, Kept, Kept, Kept},
        {Alert::Initial, Alert::Terminated, Alert::Terminated, Kept, Now, Now},
        {Alert::Active, Alert::Terminated, Alert::Terminated, Kept, Now, Now},
        {Alert::End, Alert::Terminated, Alert::Terminated, Kept, Kept, Kept},
        {Alert::Terminated, Alert::Terminated, Alert::Terminated, Kept, Kept, Kept},
        {Alert::Active, 7, Alert::Active, Kept, Kept, Kept},
        {Alert::End, -1, Alert::End, Kept, Kept, Kept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        clock->setElapsedMs(1000);
        Alert alert(1, clock);
        // Ended and terminated alerts are reached by way of Active, all at 1 s, so such a row
        // starts with its times already set.
        if (row.from != Alert::Initial)
            alert.setStatus(Alert::Active);
        if (row.from == Alert::End || row.from == Alert::Terminated)
            alert.setStatus(row.from);
        ASSERT_EQ(alert.status(), row.from);
        // Read before the clock moves, so that Kept compares with whatever was there, set or not.
        const QDateTime first = alert.firstTime(), last = alert.lastTime(), end = alert.endTime();
        const qint64 lastMs = alert.lastTimeMs(), endMs = alert.endTimeMs();
        clock->setElapsedMs(5000);
        alert.setStatus(row.to);
        EXPECT_EQ(alert.status(), row.status);
        const auto expect = [&](Stamp stamp, const QDateTime& now, const QDateTime& before) {
            return stamp == Kept ? before : stamp == Now ? now : QDateTime();
        };
        EXPECT_EQ(alert.firstTime(), expect(row.first, clock->utcNow(), first));
        EXPECT_EQ(alert.lastTime(), expect(row.last, clock->utcNow(), last));
        EXPECT_EQ(alert.endTime(), expect(row.end, clock->utcNow(), end));
        // The table makes no claim about the milliseconds once the last time has been invalidated.
        if (row.last != Invalid) {
            EXPECT_EQ(alert.lastTimeMs(), row.last == Now ? 5000 : lastMs);
        }
        EXPECT_EQ(alert.endTimeMs(), row.end == Now ? 5000 : endMs);
    }
}

// The alert is ended before the reset so that there is a real end time to lose. Type, status,
// first and last time go; the link, the track number and the object name stay.
TEST_F(AlertsTest, ResetKeepsLinksNumbersAndEndTime)
{
    auto t = track(1);
    auto alert = manager.alertForId(9);
    alert->setType(Alert::Apw);
    alert->setTrack1Number(12);
    alert->setObjectName(QStringLiteral("ZONE"));
    manager.linkTrack1(alert, t);
    alert->setStatus(Alert::Active);
    alert->setStatus(Alert::End);
    const QDateTime end = alert->endTime();
    alert->reset();
    // Type 0 is no known type; typeName gives UNKNOWN for it.
    EXPECT_EQ(alert->type(), 0);
    EXPECT_TRUE(alert->isInitial());
    EXPECT_FALSE(alert->firstTime().isValid());
    EXPECT_FALSE(alert->lastTime().isValid());
    EXPECT_EQ(alert->endTime(), end);
    EXPECT_EQ(alert->track1(), t);
    EXPECT_EQ(alert->track1Number(), 12u);
    EXPECT_EQ(alert->objectName(), QStringLiteral("ZONE"));
}

// With the default timeouts an active alert ends after 8 s without a refresh and goes after 8 s
// more.
TEST_F(AlertsTest, UnrefreshedAlertEndsThenGoesAndLeavesItsTracks)
{
    auto t1 = track(1), t2 = track(2);
    auto alert = manager.alertForId(5);
    alert->setType(Alert::Stca);
    alert->setStatus(Alert::Active);
    manager.linkTrack1(alert, t1);
    manager.linkTrack2(alert, t2);
    EXPECT_EQ(t1->alertText(), QStringLiteral("STCA"));

    clock->setElapsedMs(7900);
    manager.checkLife();
    EXPECT_TRUE(alert->isActive());
    // The limit is inclusive: 7900 ms keeps the alert, exactly 8000 ms ends it. Ending takes it
    // out of the track's text at once, but the track's set holds it until it is removed.
    clock->setElapsedMs(8000);
    manager.checkLife();
    EXPECT_TRUE(alert->isEnded());
    EXPECT_TRUE(t1->alertText().isEmpty());
    EXPECT_TRUE(t1->alerts().contains(alert));

    clock->setElapsedMs(15900);
    manager.checkLife();
    EXPECT_TRUE(manager.contains(5));
    // The second wait runs from the end at 8000 ms, so 15900 is still too early and 16000 is due.
    // The local pointer keeps the alert alive after the manager drops it, so its status can still
    // be read.
    clock->setElapsedMs(16000);
    manager.checkLife();
    EXPECT_FALSE(manager.contains(5));
    EXPECT_TRUE(alert->isTerminated());
    EXPECT_TRUE(t1->alerts().isEmpty());
    EXPECT_TRUE(t2->alerts().isEmpty());
}

TEST_F(AlertsTest, EndedAlertIsNotTerminatedInTheSamePass)
{
    auto alert = manager.alertForId(1);
    alert->setStatus(Alert::Active);
    // A second timeout of 0 makes an ended alert due immediately. The clock stands still between
    // the two checkLife calls, so it is the second pass, not more time, that removes the alert.
    manager.setTimeouts(1000, 0);
    clock->setElapsedMs(1000);
    manager.checkLife();
    EXPECT_TRUE(alert->isEnded());
    EXPECT_TRUE(manager.contains(1));
    manager.checkLife();
    EXPECT_FALSE(manager.contains(1));
}

TEST_F(AlertsTest, ReportedAgainAfterEndStartsANewActivation)
{
    auto alert = manager.alertForId(3);
    alert->setStatus(Alert::Active);
    clock->setElapsedMs(2000);
    alert->setStatus(Alert::End);
    const QDateTime end = alert->endTime();
    clock->setElapsedMs(3000);
    alert->setStatus(Alert::Active);
    EXPECT_TRUE(alert->isActive());
    EXPECT_EQ(alert->firstTime(), clock->utcNow());
    // The end of the earlier activation survives, so a valid end time does not mean the alert is
    // ended now; the status decides.
    EXPECT_EQ(alert->endTime(), end);
}

TEST_F(AlertsTest, LookupsAndCreation)
{
    // A failed lookup must not create anything, unlike alertForId, which makes the alert on first
    // use and returns the same one afterwards.
    EXPECT_TRUE(manager.findAlert(4).isNull());
    EXPECT_EQ(manager.count(), 0);
    clock->setElapsedMs(1234);
    auto alert = manager.alertForId(4);
    EXPECT_EQ(manager.count(), 1);
    EXPECT_TRUE(alert->isInitial());
    // A new alert is Initial yet has its creation time as first and last time, whereas a reset one
    // has neither.
    EXPECT_EQ(alert->firstTime(), clock->utcNow());
    EXPECT_EQ(alert->lastTime(), clock->utcNow());
    EXPECT_EQ(manager.alertForId(4), alert);
    EXPECT_EQ(manager.findAlert(4), alert);
    manager.clear();
    EXPECT_FALSE(manager.contains(4));
}

// A new track number (or a reset onto another track) moves the alert: the
// track it named before no longer shows it.
TEST_F(AlertsTest, RelinkingMovesTheAlertBetweenTracks)
{
    auto t12 = track(12), t13 = track(13);
    auto alert = manager.alertForId(5);
    alert->setType(Alert::Msaw);
    alert->setStatus(Alert::Active);
    manager.linkTrack1(alert, t12);
    EXPECT_EQ(t12->alertText(), QStringLiteral("MSAW"));
    // The caller does not unlink the old track first; linkTrack1 does that, and a null track just
    // unlinks.
    manager.linkTrack1(alert, t13);
    EXPECT_TRUE(t12->alerts().isEmpty());
    EXPECT_EQ(t13->alertText(), QStringLiteral("MSAW"));
    manager.linkTrack1(alert, {});
    EXPECT_TRUE(t13->alerts().isEmpty());
    EXPECT_TRUE(alert->track1().isNull());

    // An STCA naming one track twice keeps it while either link remains.
    alert->setType(Alert::Stca);
    manager.linkTrack1(alert, t12);
    manager.linkTrack2(alert, t12);
    // The second link still names t12 here. Before taking the alert off a link's old track the
    // other link must be checked, or t12 would lose an alert that still concerns it.
    manager.linkTrack1(alert, t13);
    EXPECT_TRUE(t12->alerts().contains(alert));
    EXPECT_TRUE(t13->alerts().contains(alert));
    manager.removeAlert(alert);
    EXPECT_TRUE(t12->alerts().isEmpty());
    EXPECT_TRUE(t13->alerts().isEmpty());
}

// A track owns its alerts, so a strong pointer back would form a cycle that keeps both alive for
// good.
TEST_F(AlertsTest, LinksAreWeak)
{
    auto alert = manager.alertForId(1);
    {
        auto t = track(1);
        manager.linkTrack1(alert, t);
        EXPECT_EQ(alert->track1(), t);
    }
    // The track's set held the alert, not the other way round.
    EXPECT_TRUE(alert->track1().isNull());
}

// A live track is named by its callsign, else its code after an A, else its number after a #.
// Without one, the alert's own code or number is used in the same order, in square brackets.
TEST_F(AlertsTest, SnapshotTexts)
{
    auto named = track(1);
    named->setCallsign(QStringLiteral("abc123"));
    auto squawking = track(2);
    // Codes are octal literals, and the text shows their octal digits padded to four: 07 gives
    // A0007.
    squawking->setMode3A(07);
    squawking->setMode3AValid(true);
    auto bare = track(15);

    auto stca = manager.alertForId(1);
    stca->setType(Alert::Stca);
    stca->setStatus(Alert::Active);
    stca->setTrack1Number(7);
    stca->setTrack2Number(42);
    stca->setTrack2Mode3A(01234);
    stca->setTrack2Mode3AValid(true);
    manager.linkTrack1(stca, named);
    {
        // This track dies at the closing brace, so the snapshot finds a dead link: serial 0, and
        // the alert's own code 1234 in preference to its number 42.
        auto gone = track(3);
        manager.linkTrack2(stca, gone);
    }
    auto stcaNumbers = manager.alertForId(2);
    stcaNumbers->setType(Alert::Stca);
    stcaNumbers->setTrack1Number(5);
    stcaNumbers->setTrack2Number(42);
    manager.linkTrack1(stcaNumbers, squawking);
    auto apw = manager.alertForId(3);
    // For types other than STCA the second text depends on the type: an APW shows its object name,
    // or N/A without one, and an MSAW shows dashes.
    apw->setType(Alert::Apw);
    manager.linkTrack1(apw, bare);
    auto apwNamed = manager.alertForId(4);
    apwNamed->setType(Alert::Apw);
    apwNamed->setObjectName(QStringLiteral("CTR EAST"));
    apwNamed->setTrack2Number(9);
    auto msaw = manager.alertForId(5);
    msaw->setType(Alert::Msaw);
    msaw->setTrack2Number(9);

    QHash<int, SnapshotAlert> byId;
    for (const SnapshotAlert& s : manager.snapshot())
        byId.insert(s.id, s);
    // Checked first because operator[] on the hash would quietly insert an empty entry for a
    // missing id.
    ASSERT_EQ(byId.size(), 5);

    EXPECT_EQ(byId[1].track1Text, QStringLiteral("ABC123"));
    EXPECT_EQ(byId[1].track1Serial, 101);
    EXPECT_EQ(byId[1].track2Text, QStringLiteral("[A1234]"));
    EXPECT_EQ(byId[1].track2Serial, 0);
    EXPECT_EQ(byId[1].track2Number, 42);
    EXPECT_TRUE(byId[1].isStca);
    EXPECT_EQ(byId[1].statusText, QStringLiteral("Active"));
    EXPECT_EQ(byId[2].track1Text, QStringLiteral("A0007"));
    EXPECT_EQ(byId[2].track2Text, QStringLiteral("[#0042]"));
    EXPECT_EQ(byId[3].track1Text, QStringLiteral("#0015"));
    EXPECT_EQ(byId[3].track2Text, QStringLiteral("N/A"));
    EXPECT_EQ(byId[3].statusText, QStringLiteral("Initial"));
    EXPECT_EQ(byId[4].track1Text, QStringLiteral("[#0000]"));
    EXPECT_EQ(byId[4].track2Text, QStringLiteral("CTR EAST"));
    // Only an STCA carries a second track.
    EXPECT_EQ(byId[4].track2Number, 0);
    EXPECT_EQ(byId[5].track2Text, QStringLiteral("---"));
    EXPECT_FALSE(byId[5].isStca);
}

// Plain numbers pin which code carries which name. An unknown type reads UNKNOWN, an unknown
// status reads as dashes.
TEST(AlertNames, TypeAndStatusTexts)
{
    EXPECT_EQ(Alert::typeName(1), QStringLiteral("MSAW"));
    EXPECT_EQ(Alert::typeName(2), QStringLiteral("APW"));
    EXPECT_EQ(Alert::typeName(3), QStringLiteral("STCA"));
    EXPECT_EQ(Alert::typeName(0), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(Alert::statusText(2), QStringLiteral("End"));
    EXPECT_EQ(Alert::statusText(3), QStringLiteral("Terminated"));
    EXPECT_EQ(Alert::statusText(4), QStringLiteral("---"));
}

} // namespace
