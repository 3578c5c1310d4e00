// The main window's parts that need no window: log lines, status-bar texts,
// drop accounting on an injected clock, input sessions and the list rows.
#include "mainwindow/dropaccounting.h"
#include "mainwindow/inputsession.h"
#include "mainwindow/keyedrows.h"
#include "mainwindow/listrows.h"
#include "mainwindow/messagelog.h"
#include "mainwindow/readouts.h"
#include "snapshot.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Tests text formatters and small state holders directly, mostly through tables of inputs and
// expected results. Time comes from fake clocks that a test moves by hand, so rules about ten or
// sixty seconds run without waiting. Input sessions are fed the engine's answers as plain calls
// with a session number. The list tests pass tracks or alerts through keyed rows into a standard
// item model and find each row again by its key, since sorting and removal change positions.
TEST(MessageLog, LevelNamesLinesAndLibraryLevels)
{
    // Names are padded to eight characters, so the text after the bracket lines up. Numbers
    // outside 0 to 5 on either side give UNKNOWN.
    const struct
    {
        int level;
        const char* name;
    } names[] = {{0, "NONE    "}, {1, "DEBUG   "}, {2, "INFO    "}, {3, "WARNING "},
                 {4, "CRITICAL"}, {5, "PANIC   "}, {6, "UNKNOWN "}, {-1, "UNKNOWN "}};
    for (const auto& row : names)
        EXPECT_EQ(logLevelName(row.level), QLatin1String(row.name)) << row.level;

    const QDateTime when(QDate(2026, 3, 5), QTime(14, 3, 7));
    // The message holds %1 and %2 itself and must come out unchanged; filling in the message
    // before the other parts would let a later arg() replace them.
    EXPECT_EQ(formatLogLine(3, when, QStringLiteral("disk %1 and %2 full")),
              QLatin1String("[WARNING ][2026-03-05 14:03:07] disk %1 and %2 full"));

    // Library levels outside 0 to 4, here 7 and -1, are shown as Debug.
    const struct
    {
        int library;
        LogLevel shown;
    } levels[] = {{0, LogLevel::Debug},    {1, LogLevel::Info},  {2, LogLevel::Warning},
                  {3, LogLevel::Critical}, {4, LogLevel::Panic}, {7, LogLevel::Debug},
                  {-1, LogLevel::Debug}};
    for (const auto& row : levels)
        EXPECT_EQ(asterixLogLevel(row.library), row.shown) << row.library;
}

TEST(MessageLog, DebugMarkerFollowsTheProgramName)
{
    QTemporaryDir dir;
    // Only the name matters, no program file is created. The last suffix is replaced, so
    // orvexdisplay.bin looks for orvexdisplay.dbg, and a name without a suffix gets .dbg added.
    const QString program = dir.filePath(QStringLiteral("orvexdisplay.bin"));
    EXPECT_FALSE(debugMarkerExists(program));
    QFile marker(dir.filePath(QStringLiteral("orvexdisplay.dbg")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(debugMarkerExists(program));
    // The marker of one program does not count for another in the same folder.
    EXPECT_FALSE(debugMarkerExists(dir.filePath(QStringLiteral("other"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other.dbg")));
    EXPECT_TRUE(debugMarkerExists(dir.filePath(QStringLiteral("other")))); // a directory counts
}

TEST(StatusBar, Readouts)
{
    // Each value goes through both readouts. The scale drops its fraction towards zero (-5.5 gives
    // -5) and is right-aligned in five places, growing for 123456. The rotation rounds to two
    // decimals, so 359.999 becomes +360.00, and always carries a sign. A value that rounds to zero
    // shows plus: -0.004 gives +000.00, but -0.005 gives -000.01.
    const struct
    {
        double value;
        const char* scale;
        const char* rotation;
    } rows[] = {
        {0, "SCL     0", "ROT +000.00"},
        {0.7, "SCL     0", "ROT +000.70"},
        {-5.5, "SCL    -5", "ROT -005.50"},
        {359.999, "SCL   359", "ROT +360.00"},
        {123456.9, "SCL 123456", "ROT +123456.90"},
        // +31 and back -31 leaves a rounding residue below the last shown digit.
        {31.0 - 31.000000000001, "SCL     0", "ROT +000.00"},
        {-0.004, "SCL     0", "ROT +000.00"},
        {-0.005, "SCL     0", "ROT -000.01"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(scaleReadout(row.value), QLatin1String(row.scale)) << row.value;
        EXPECT_EQ(rotationReadout(row.value), QLatin1String(row.rotation)) << row.value;
    }
    // Coordinates lose their fraction and are held within 0 to 9999, which keeps the text at four
    // digits each: 12.9 gives 0012, -3 gives 0000 and 12000 gives 9999.
    const struct
    {
        QPointF point;
        const char* text;
    } positions[] = {
        {{12.9, 7.2}, "0012,0007"}, {{-3, -0.5}, "0000,0000"}, {{12000, 9999.9}, "9999,9999"}};
    for (const auto& row : positions)
        EXPECT_EQ(canvasPositionReadout(row.point), QLatin1String(row.text));

    // The zone name is passed in as text, so the result does not depend on the time zone of the
    // machine.
    const QDateTime local(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(localClockReadout(QStringLiteral("CET"), local), QLatin1String("CET 03:04:05"));
    EXPECT_EQ(utcClockReadout(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 1), Qt::UTC)),
              QLatin1String("UTC 23:59:01"));
}

namespace {
// Two independent clocks: the monotonic one decides when a window or period ends, the UTC one is
// what a data time is compared with to get a delay.
struct FakeClocks
{
    qint64 monotonicMs = 0;
    QDateTime utc{QDate(2026, 6, 1), QTime(12, 0, 0), Qt::UTC};
    DropAccounting make()
    {
        // Both functions hold a pointer to this object and read its fields at each call. A later
        // change to a field is seen at once, and the object must stay in place for as long as the
        // accounting is used.
        return DropAccounting([this] { return monotonicMs; }, [this] { return utc; });
    }
};
} // namespace

TEST(DropAccounting, MissedPublicationsBySequence)
{
    // The missed count is the gap less one: from 7 to 10 the numbers 8 and 9 were skipped, so 2.
    const struct
    {
        quint64 before; // 0: nothing seen yet
        quint64 now;
        bool changed;
        qint64 missed;
    } rows[] = {
        {0, 5, true, 0}, // the first publication seen counts nothing
        {7, 10, true, 2},
        {7, 8, true, 0},
        {7, 7, false, 0},
    };
    for (const auto& row : rows) {
        FakeClocks clocks;
        DropAccounting drops = clocks.make();
        if (row.before)
            drops.takeSequence(DropAccounting::Video, row.before);
        // Starts at a value no row expects, which proves that the call writes a result even when
        // the sequence did not change.
        qint64 missed = -1;
        EXPECT_EQ(drops.takeSequence(DropAccounting::Video, row.now, &missed), row.changed)
            << row.before;
        EXPECT_EQ(missed, row.missed) << row.before << " to " << row.now;
        EXPECT_EQ(drops.takeStats(0, 0, 0).videoBatchesWindow, row.missed);
    }
}

TEST(DropAccounting, WindowsTotalsAndTheTenSecondRule)
{
    FakeClocks clocks;
    DropAccounting drops = clocks.make();
    ASSERT_TRUE(drops.statsDue()); // the first pull reports at once
    DropStats first = drops.takeStats(0, 0, 0);
    EXPECT_EQ(first.snapshotsWindow, 0);
    EXPECT_FALSE(first.videoDelayValid);
    EXPECT_FALSE(first.weatherDelayValid);
    EXPECT_FALSE(first.weatherBuildValid);

    // The first number only sets the starting point; going from 3 to 6 then skips 4 and 5.
    drops.takeSequence(DropAccounting::Snapshot, 3);
    drops.takeSequence(DropAccounting::Snapshot, 6); // 2 missed
    drops.takeSequence(DropAccounting::Weather, 1);
    drops.takeSequence(DropAccounting::Weather, 3); // 1 missed
    drops.countWeatherEmpty();
    drops.countWeatherNonRadar();
    drops.countWeatherNonRadar();
    // The ten seconds run from the previous takeStats at 0, so 9999 ms is one short and 10000 ms
    // is due.
    clocks.monotonicMs = 9999;
    EXPECT_FALSE(drops.statsDue());
    clocks.monotonicMs = 10000;
    ASSERT_TRUE(drops.statsDue());
    // These arguments make the build times valid, and the last one comes back as the maximum. The
    // calls with three zeros report them as not valid.
    const DropStats second = drops.takeStats(4, 1.5, 3.0);
    EXPECT_EQ(second.snapshotsWindow, 2);
    EXPECT_EQ(second.weatherWindow, 1);
    EXPECT_EQ(second.weatherEmptyWindow, 1);
    EXPECT_EQ(second.weatherNonRadarWindow, 2);
    EXPECT_TRUE(second.weatherBuildValid);
    EXPECT_DOUBLE_EQ(second.weatherBuildMaxMs, 3.0);

    // Taking the statistics cleared the window but not the last number seen: 6 to 10 skips 7, 8
    // and 9. The total becomes 2 + 3 = 5, while the window holds only the new 3.
    drops.takeSequence(DropAccounting::Snapshot, 10); // 3 more
    clocks.monotonicMs = 20000;
    const DropStats third = drops.takeStats(0, 0, 0);
    EXPECT_EQ(third.snapshotsWindow, 3);
    EXPECT_EQ(third.snapshotsTotal, 5);
    EXPECT_EQ(third.weatherWindow, 0);
    EXPECT_EQ(third.weatherTotal, 1);
    EXPECT_EQ(third.weatherNonRadarTotal, 2);
    EXPECT_FALSE(third.weatherBuildValid);
}

TEST(DropAccounting, DelaysAcrossMidnightAndSixtySecondPeriods)
{
    FakeClocks clocks;
    clocks.utc = QDateTime(QDate(2026, 6, 2), QTime(0, 0, 0, 300), Qt::UTC);
    DropAccounting drops = clocks.make();
    // The data time 86399.5 lies later in the day than the clock's 0.3, so a day is added: 0.3 -
    // 86399.5 + 86400 = 0.8 s.
    EXPECT_NEAR(drops.delayMs(86399.5), 800, 1e-6); // half a second before midnight

    clocks.utc = QDateTime(QDate(2026, 6, 1), QTime(12, 0, 0), Qt::UTC);
    const double noon = 12 * 3600;
    drops.measureVideoDelay(noon - 2.0); // the first measurement closes a period at once
    DropStats stats = drops.takeStats(0, 0, 0);
    EXPECT_TRUE(stats.videoDelayValid);
    EXPECT_NEAR(stats.videoDelayMaxMs, 2000, 1e-6);
    EXPECT_FALSE(stats.weatherDelayValid);

    clocks.monotonicMs = 30000;
    drops.measureVideoDelay(noon - 5.0); // a larger delay inside the open period
    // The 5000 ms is already noted, but the statistics show the last closed period, so they stay
    // at 2000.
    EXPECT_NEAR(drops.takeStats(0, 0, 0).videoDelayMaxMs, 2000, 1e-6);
    clocks.monotonicMs = 60000;
    // This measurement comes 60 s after the first and closes the period. The maximum is 5000 from
    // the middle of it, not the 1000 measured now.
    drops.measureVideoDelay(noon - 1.0);
    EXPECT_NEAR(drops.takeStats(0, 0, 0).videoDelayMaxMs, 5000, 1e-6);
}

TEST(DropAccounting, VideoCirclesOfTheSurfaceRadar)
{
    // The gap divided by the rotation period, whole turns only: 1.5 s at 1.0 s per turn is one
    // circle, 0.5 s is none. Times wrap at midnight, so 86399.5 to 1.0 is 1.5 s. If either time is
    // missing, nothing is counted.
    const struct
    {
        double lastTimeOfDay; // -1: no radial seen yet
        double firstTimeOfDay;
        double rotationPeriod;
        qint64 circles;
    } rows[] = {
        {100.0, 101.5, 1.0, 1}, {100.0, 100.5, 1.0, 0},
        {86399.5, 0.3, 0.5, 0}, // below one second: never counted
        {86399.5, 0.3, 1.0, 0}, // 0.8 s across midnight, not negative
        {86399.5, 1.0, 1.0, 1}, {-1, 50.0, 1.0, 0},
        {100.0, -1, 1.0, 0},
    };
    for (const auto& row : rows) {
        // New for each row, so the total must equal the window.
        FakeClocks clocks;
        DropAccounting drops = clocks.make();
        if (row.lastTimeOfDay >= 0)
            drops.setLastVideoTimeOfDay(row.lastTimeOfDay);
        drops.countVideoGap(row.firstTimeOfDay, row.rotationPeriod);
        const DropStats stats = drops.takeStats(0, 0, 0);
        EXPECT_EQ(stats.videoCirclesWindow, row.circles)
            << row.lastTimeOfDay << " " << row.firstTimeOfDay;
        EXPECT_EQ(stats.videoCirclesTotal, row.circles);
    }
}

TEST(InputSession, EngineAnswersAgainstTheState)
{
    // What the engine can answer. Failed and Closed both end a session and go through the same
    // call below.
    enum Event
    {
        Opened,
        Failed,
        Closed
    };
    // A session counts as working from open() on, before the engine confirms, so a refused old
    // answer leaves it working. After Stop a late confirmation is refused, yet the close is still
    // accepted, because its number is the current one.
    const struct
    {
        const char* story;
        bool stopFirst; // the user pressed Stop before the answer
        bool closing;
        bool staleNumber; // the answer carries the previous session's number
        Event event;
        bool accepted;
        bool workingAfter;
    } rows[] = {
        {"open confirmed", false, false, false, Opened, true, true},
        {"old session's confirmation", false, false, true, Opened, false, true},
        {"confirmation after Stop", true, false, false, Opened, false, false},
        {"confirmation while closing", false, true, false, Opened, false, true},
        {"open failed", false, false, false, Failed, true, false},
        {"old session's failure", false, false, true, Failed, false, true},
        {"close confirmed after Stop", true, false, false, Closed, true, false},
        {"old session's close", false, false, true, Closed, false, true},
    };
    for (const auto& row : rows) {
        InputSession input;
        input.open();
        // Sessions are numbered from 1, so this one is 2 and the stale rows answer with 1.
        const quint64 latest = input.open(); // a second request after an earlier one ended
        ASSERT_EQ(latest, 2u);
        if (row.stopFirst)
            input.stop();
        const quint64 number = row.staleNumber ? latest - 1 : latest;
        const bool accepted = row.event == Opened ? input.acceptOpened(number, row.closing)
                                                  : input.acceptEnded(number);
        EXPECT_EQ(accepted, row.accepted) << row.story;
        EXPECT_EQ(input.working(), row.workingAfter) << row.story;
    }
    // A new object opened once, so its session number is 1.
    InputSession paused;
    paused.open();
    paused.setPaused(true);
    EXPECT_TRUE(paused.acceptEnded(1));
    EXPECT_FALSE(paused.paused()); // cleared together with working
}

namespace {
SnapshotTrack track(int id, uint address, const char* callsign, bool coasting = false)
{
    SnapshotTrack t;
    t.id = id;
    t.icaoAddress = address;
    // Six upper-case hex digits with leading zeros: 0x3C0001 gives 3C0001, and address 0 gives
    // 000000.
    t.icaoAddressText = QStringLiteral("%1").arg(address, 6, 16, QLatin1Char('0')).toUpper();
    t.callsign = QString::fromLatin1(callsign);
    t.mode3AText = QStringLiteral("7000");
    t.coasting = coasting;
    return t;
}

// Addresses above 0x400000 are "XA", others "XB"; 0 has no country.
std::optional<CountryCell> fakeCountry(uint address)
{
    if (address == 0)
        return std::nullopt;
    // The bound itself belongs to the first country: 0x400000 gives XAA, 0x3FFFFF gives XBB.
    if (address >= 0x400000)
        return CountryCell{QStringLiteral("xa"), QStringLiteral("XAA"),
                           QStringLiteral("Country A")};
    return CountryCell{QStringLiteral("xb"), QStringLiteral("XBB"), QStringLiteral("Country B")};
}

// One list refresh: each track creates or updates the row with its id, and only then do the rows
// go whose id was not among them. An empty list would therefore clear all rows.
void refresh(KeyedRows& rows, const QList<SnapshotTrack>& tracks)
{
    QSet<int> present;
    for (const SnapshotTrack& t : tracks) {
        present.insert(t.id);
        rows.upsert(t.id, [&](const KeyedRows::Items& items, bool created) {
            fillTrackRow(items, t, created, fakeCountry, {});
        });
    }
    rows.removeAbsent(present);
}

// A missing row gives a marker text, to tell it from a row whose cell is empty, as the country of
// track 12345 is at first.
QString cell(const QStandardItemModel& model, KeyedRows& rows, int id, int column)
{
    const int row = rows.rowOf(id);
    return row < 0 ? QStringLiteral("<none>") : model.item(row, column)->text();
}
} // namespace

TEST(TrackList, RowsFollowTheSnapshotsAlsoWhenSorted)
{
    // Declared before the rows, which work on it through a pointer, so it is destroyed after them.
    QStandardItemModel model;
    KeyedRows rows(&model, 5);
    rows.reset(trackListTitles());
    EXPECT_EQ(model.horizontalHeaderItem(4)->text(), QLatin1String("SQUAWK"));

    refresh(rows, {track(42, 0x4CA123, "RYR1"), track(7, 0x3C0001, "DLH2"), track(12345, 0, "")});
    EXPECT_EQ(cell(model, rows, 42, 0), QLatin1String("0042"));
    // Four digits is a minimum width; a longer number is not cut.
    EXPECT_EQ(cell(model, rows, 12345, 0), QLatin1String("12345"));
    EXPECT_EQ(model.item(rows.rowOf(42), 0)->data(Qt::UserRole).toUInt(), 42u);
    EXPECT_EQ(model.item(rows.rowOf(42), 2)->background().color(), QColor(Qt::green));
    EXPECT_EQ(cell(model, rows, 42, 1), QLatin1String("XAA"));
    EXPECT_EQ(model.item(rows.rowOf(42), 1)->toolTip(), QLatin1String("Country A"));
    EXPECT_EQ(cell(model, rows, 12345, 1), QString());

    // Puts track 42 first, then 7, then 12345 with its empty callsign, so the next refresh can no
    // longer rely on arrival order.
    model.sort(3, Qt::DescendingOrder); // the user sorts by callsign
    ASSERT_EQ(model.item(0, 3)->text(), QLatin1String("RYR1"));

    // Track 7 coasts and changes its callsign, track 42 leaves, track 12345
    // gets a late address, and track 99 appears at the end.
    refresh(rows, {track(7, 0x3C0001, "DLH9", true), track(12345, 0x400001, "LATE"),
                   track(99, 0x3C0002, "NEW")});
    EXPECT_EQ(rows.count(), 3);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(rows.rowOf(42), -1);
    EXPECT_EQ(cell(model, rows, 7, 3), QLatin1String("DLH9"));
    EXPECT_EQ(model.item(rows.rowOf(7), 2)->background().color(), QColor(Qt::yellow));
    // Green marks a row only in the refresh that created it; in the second one a track that is not
    // coasting gets no colour.
    EXPECT_EQ(model.item(rows.rowOf(12345), 2)->background().color().alpha(), 0);
    EXPECT_EQ(cell(model, rows, 12345, 1), QLatin1String("XAA")); // not stuck empty
    // The sort was a single act: the new track is appended after 7 and 12345 rather than placed by
    // its callsign.
    EXPECT_EQ(rows.rowOf(99), 2);

    // A reused number with another aircraft shows that aircraft's country.
    refresh(rows, {track(7, 0x400002, "OTHER"), track(12345, 0x400001, "LATE"),
                   track(99, 0x3C0002, "NEW")});
    EXPECT_EQ(cell(model, rows, 7, 1), QLatin1String("XAA"));
}

TEST(AlertList, CellsOfEachStatusAndType)
{
    QStandardItemModel model;
    KeyedRows rows(&model, 5);
    rows.reset(alertListTitles());
    EXPECT_EQ(model.horizontalHeaderItem(4)->text(), QLatin1String("TRK2/OBJ"));
    // The type picks the shown name, and 9 is not a known one. The background goes with the
    // status, and status 0 leaves it clear. Ids are padded to five digits, but 123456 stays whole.
    const struct
    {
        int id;
        int type;
        int status;
        const char* statusText;
        const char* shownId;
        const char* shownType;
        QColor background;
    } cases[] = {
        {7, 1, 1, "Active", "00007", "MSAW", Qt::red},
        {8, 3, 2, "End", "00008", "STCA", Qt::lightGray},
        {123456, 2, 3, "Terminated", "123456", "APW", Qt::darkGray},
        {9, 9, 0, "Initial", "00009", "UNKNOWN", Qt::transparent},
    };
    for (const auto& c : cases) {
        SnapshotAlert alert;
        alert.id = c.id;
        alert.type = c.type;
        alert.status = c.status;
        alert.statusText = QString::fromLatin1(c.statusText);
        alert.track1Text = QStringLiteral("T1");
        alert.track2Text = QStringLiteral("OBJ");
        rows.upsert(alert.id, [&](const KeyedRows::Items& items, bool created) {
            fillAlertRow(items, alert, created);
        });
        // All cases share one model, so each alert's row is looked up by its id.
        const int row = rows.rowOf(c.id);
        EXPECT_EQ(model.item(row, 0)->text(), QLatin1String(c.shownId));
        EXPECT_EQ(model.item(row, 1)->text(), QLatin1String(c.shownType));
        EXPECT_EQ(model.item(row, 2)->text(), QString::fromLatin1(c.statusText).toUpper());
        EXPECT_EQ(model.item(row, 2)->background().color(), c.background) << c.id;
        EXPECT_EQ(model.item(row, 4)->text(), QLatin1String("OBJ"));
    }
}
