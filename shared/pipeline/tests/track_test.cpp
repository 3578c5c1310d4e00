/*
 * Checks how a track turns reported values into texts and validity flags, and how its trail keeps
 * history. The setters change the track's current state, and addTrailPoint then copies that state
 * into the trail and stamps the update time, so the order of these calls matters. The trail is
 * also tested alone through push, at and copyValidMapPoints, where index 0 is the newest point.
 * Stored values are computed from the push number, so a point read back can be checked against the
 * push it must come from.
 */
#include "alerts.h"
#include "track.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Track, CallsignIsTrimmedUpperCaseAndValidOnlyWhenNotEmpty)
{
    Track track(1);
    track.setCallsign(QStringLiteral("  ab12 "));
    EXPECT_EQ(track.callsign(), QStringLiteral("AB12"));
    EXPECT_TRUE(track.callsignValid());
    EXPECT_EQ(track.callsignText(), QStringLiteral("AB12"));
    // Validity follows the trimmed text, so blanks alone count as no callsign. callsign() is then
    // empty; the seven dashes appear in callsignText() alone.
    track.setCallsign(QStringLiteral("   "));
    EXPECT_TRUE(track.callsign().isEmpty());
    EXPECT_FALSE(track.callsignValid());
    EXPECT_EQ(track.callsignText(), QStringLiteral("-------"));
}

// Reports bring the callsign's characters as sent, mostly the same again.
TEST(Track, ReportedCallsignIsConvertedWhenItsCharactersChange)
{
    Track track(1);
    // The steps run in order on one track, since what matters is the change from one report to the
    // next. The text step sits between two equal AB12 reports: if the second were taken for a
    // repeat of the first, XY9 would stay.
    const struct
    {
        const char* reported; // null: set as text instead
        const char* expected;
    } steps[] = {
        {"ab12    ", "AB12"},
        {"ab12    ", "AB12"},
        {"AB12", "AB12"},
        {nullptr, "XY9"},
        {"AB12", "AB12"},
        {"        ", ""},
        {"IBE1234567", "IBE1234567"},
        {"IBE1234567", "IBE1234567"},
        {"        ", ""},
        {"", ""},
        {"vlg12", "VLG12"},
    };
    for (const auto& step : steps) {
        if (step.reported == nullptr)
            track.setCallsign(QStringLiteral(" xy9"));
        else
            track.setCallsign(QLatin1StringView(step.reported));
        EXPECT_EQ(track.callsign(), QLatin1StringView(step.expected))
            << (step.reported ? step.reported : "text");
        // The first character is the terminator when the expected text is empty, and then the
        // callsign must be invalid.
        EXPECT_EQ(track.callsignValid(), *step.expected != 0);
    }
}

TEST(Track, AddressTextAndValidity)
{
    Track track(1);
    track.setIcaoAddress(0x3C6586);
    EXPECT_TRUE(track.icaoAddressValid());
    EXPECT_EQ(track.icaoAddressText(), QStringLiteral("3C6586"));
    // Addresses are padded to six hex digits, so 0xABC becomes 000ABC.
    track.setIcaoAddress(0x00ABC);
    EXPECT_EQ(track.icaoAddressText(), QStringLiteral("000ABC"));
    // Zero stands for no address, so it clears the validity without a separate flag.
    track.setIcaoAddress(0);
    EXPECT_FALSE(track.icaoAddressValid());
    EXPECT_EQ(track.icaoAddressText(), QStringLiteral("------"));
}

TEST(Track, Mode3AText)
{
    struct Row
    {
        // The code's octal digits are the text: decimal 8 is octal 10 and reads 0010. Unlike
        // address 0, code 0 is a real value when valid. An invalid code gives dashes and hides the
        // G and S suffixes too.
        int code;
        bool valid, garbled, smoothed;
        const char* text;
    };
    const Row rows[] = {
        {07000, true, true, false, "7000G"}, {8, true, false, false, "0010"},
        {01234, true, true, true, "1234GS"}, {07777, true, false, true, "7777S"},
        {0, true, false, false, "0000"},     {01234, false, true, true, "----"},
    };
    for (const Row& row : rows) {
        Track track(1);
        track.setMode3A(row.code);
        track.setMode3AValid(row.valid);
        track.setMode3AGarbled(row.garbled);
        track.setMode3ASmoothed(row.smoothed);
        EXPECT_EQ(track.mode3AText(), QLatin1String(row.text)) << row.code;
    }
}

// A report's code and flags in one call: the text follows a change of any
// of them, also after the code was withdrawn by the single setter.
TEST(Track, Mode3AReportsReformatTheTextOnAnyChange)
{
    struct Step
    {
        int code;
        bool garbled, smoothed;
        const char* text;
    };
    // After the repeat in the second row, each step changes a single input, so a comparison that
    // forgot the code or one of the flags would leave the old text standing.
    const Step steps[] = {
        {01234, false, false, "1234"}, {01234, false, false, "1234"}, {01234, true, false, "1234G"},
        {01234, true, true, "1234GS"}, {07000, true, true, "7000GS"}, {07000, false, true, "7000S"},
        {07000, false, false, "7000"},
    };
    Track track(1);
    for (const Step& step : steps) {
        track.setMode3A(step.code, step.garbled, step.smoothed);
        EXPECT_TRUE(track.mode3AValid());
        EXPECT_EQ(track.mode3AText(), QLatin1String(step.text)) << step.text;
    }
    track.setMode3AValid(false);
    EXPECT_EQ(track.mode3AText(), QStringLiteral("----"));
    // Code and flags equal those of the last report before the withdrawal. Skipping the call as
    // unchanged would leave the dashes in place, so validity has to be part of the comparison.
    track.setMode3A(07000, false, false);
    EXPECT_TRUE(track.mode3AValid());
    EXPECT_EQ(track.mode3AText(), QStringLiteral("7000"));
}

TEST(Track, AlertTextNamesActiveAlertsInFixedOrder)
{
    auto track = QSharedPointer<Track>::create(1);
    EXPECT_TRUE(track->alertText().isEmpty());
    // The returned pointer is dropped by the callers, so the alert lives on in the track's set
    // alone. An ended alert is in that set but must not appear in the text.
    const auto make = [&](int id, int type, int status) {
        auto alert = QSharedPointer<Alert>::create(id);
        alert->setType(type);
        alert->setStatus(Alert::Active);
        alert->setStatus(status);
        track->addAlert(alert);
        return alert;
    };
    make(1, Alert::Stca, Alert::End);
    make(2, Alert::Apw, Alert::Active);
    make(3, Alert::Msaw, Alert::Active);
    // The APW was added before the MSAW, so the order comes from the type and not from the order
    // of adding.
    EXPECT_EQ(track->alertText(), QStringLiteral("MSAW APW"));
    make(4, Alert::Stca, Alert::Active);
    EXPECT_EQ(track->alertText(), QStringLiteral("MSAW APW STCA"));
}

TEST(Track, TrailKeepsNewestThousandPointsWithTheirValues)
{
    auto clock = QSharedPointer<ManualClock>::create();
    Track track(1, clock);
    // One push more than the trail holds. The last, i = 1000, has latitude 50 + 1 = 51, height
    // 1100 and altitude 10000, and its even number makes that altitude valid.
    for (int i = 0; i < 1001; ++i) {
        track.setPosition(QGeoCoordinate(50.0 + i * 1e-3, 8.0, 100.0 + i));
        track.setMapPoint(QPointF(i, -i));
        track.setAltitude(i * 10);
        track.setAltitudeValid(i % 2 == 0);
        // Set for the last point alone, so the flag must be taken at the time of the push.
        track.setSmr(i == 1000);
        clock->advanceMs(1000);
        track.addTrailPoint();
    }
    ASSERT_EQ(track.trail().size(), Track::MaxTrailPoints);
    const QList<TrailPoint> trail = track.trail();
    const TrailPoint& newest = trail.front();
    EXPECT_EQ(newest.mapPoint, QPointF(1000, -1000));
    EXPECT_EQ(newest.altitude, 10000);
    EXPECT_TRUE(newest.altitudeValid);
    EXPECT_TRUE(newest.smr);
    EXPECT_TRUE(newest.positionValid);
    EXPECT_TRUE(newest.mapPointValid);
    EXPECT_EQ(newest.position, QGeoCoordinate(51.0, 8.0, 1100.0));
    // The first point (i = 0) is the one that went.
    EXPECT_EQ(trail.back().mapPoint, QPointF(1, -1));
    EXPECT_EQ(track.lastUpdateMs(), 1001 * 1000);
    EXPECT_EQ(track.lastUpdate(), clock->utcNow());
}

TEST(Track, UpdateWithoutValidPositionAddsNoPointAndKeepsLastUpdate)
{
    auto clock = QSharedPointer<ManualClock>::create();
    Track track(1, clock);
    const QDateTime before = track.lastUpdate();
    clock->advanceMs(5000);
    // A default coordinate is invalid, so addTrailPoint stores nothing and leaves the update time
    // alone. The clock has moved 5 s, so a wrongly taken stamp would show.
    track.setPosition(QGeoCoordinate());
    track.addTrailPoint();
    EXPECT_TRUE(track.trail().isEmpty());
    EXPECT_EQ(track.lastUpdate(), before);
    EXPECT_EQ(track.lastUpdateMs(), 0);
}

// Points come back newest first with every value, through each growth step of
// the rings and after the oldest ones have been overwritten.
TEST(Trail, KeepsOrderAndValuesAcrossGrowthAndWrap)
{
    // The counts lie on both sides of 16 and of the 1000-point limit; 2500 goes round the full
    // ring more than once.
    for (const int pushes : {1, 15, 16, 17, 100, 999, 1000, 1001, 2500}) {
        Trail trail(1000);
        for (int i = 0; i < pushes; ++i) {
            TrailPoint point;
            // Every third point has no height and must come back as a 2D coordinate, not as 3D
            // with some filler height.
            point.position =
                i % 3 == 0 ? QGeoCoordinate(10 + i * 1e-3, 20) : QGeoCoordinate(10, 20, i);
            point.positionValid = true;
            point.mapPoint = QPointF(i, 2 * i);
            // The flags repeat at different intervals, so one taken from a neighbouring point is
            // likely to be noticed.
            point.mapPointValid = i % 4 != 0;
            point.smr = i % 5 == 0;
            point.altitude = -i;
            point.altitudeValid = i % 2 == 0;
            trail.push(point);
        }
        const int kept = qMin(pushes, 1000);
        ASSERT_EQ(trail.size(), kept) << pushes;
        for (int k = 0; k < kept; ++k) {
            // Index 0 is the newest: after 2500 pushes, k = 0 is push 2499 and k = 999 is push
            // 1500, the oldest still held.
            const int i = pushes - 1 - k;
            const TrailPoint point = trail.at(k);
            ASSERT_EQ(point.mapPoint, QPointF(i, 2 * i)) << pushes << " " << k;
            ASSERT_EQ(point.position,
                      i % 3 == 0 ? QGeoCoordinate(10 + i * 1e-3, 20) : QGeoCoordinate(10, 20, i));
            ASSERT_EQ(point.position.type(),
                      i % 3 == 0 ? QGeoCoordinate::Coordinate2D : QGeoCoordinate::Coordinate3D);
            ASSERT_EQ(point.mapPointValid, i % 4 != 0);
            ASSERT_EQ(point.smr, i % 5 == 0);
            ASSERT_EQ(point.altitude, -i);
            ASSERT_EQ(point.altitudeValid, i % 2 == 0);
        }
        QPointF dots[5];
        const int taken = trail.copyValidMapPoints(dots, 5);
        int expected = pushes - 1;
        // Multiples of four have no valid map position and are passed over. After 17 pushes the
        // dots are therefore 15, 14, 13, 11 and 10.
        for (int d = 0; d < taken; ++d, --expected) {
            while (expected % 4 == 0)
                --expected;
            EXPECT_EQ(dots[d], QPointF(expected, 2 * expected));
        }
        // Counts the usable points among those still held, since there can be fewer than five: a
        // single push is number 0, which is invalid, so nothing is copied.
        int valid = 0;
        for (int i = pushes - kept; i < pushes; ++i)
            valid += i % 4 != 0;
        EXPECT_EQ(taken, qMin(5, valid)) << pushes;
    }
}

// Trails share their storage's regions: many trails of several sizes side by
// side, some dropped and made again (taking freed blocks), each keep their own
// points, map points and flags, through the region's ends and beyond one
// region's worth.
TEST(Trail, TrailsSideBySideKeepTheirOwnPoints)
{
    // The owner goes into the map point's x, the position and the altitude, so a point from
    // another trail is recognised. The modulo keeps the latitude below 90 degrees.
    const auto fill = [](Trail& trail, int owner, int pushes) {
        for (int i = 0; i < pushes; ++i)
            trail.push({owner % 80 + i * 1e-6, owner / 2.0, double(i)}, QPointF(owner, i),
                       (owner + i) % 7 != 0, owner % 2 == 0, owner * 10 + i, i % 3 == 0);
    };
    const auto check = [](const Trail& trail, int owner, int pushes, int capacity = 1000) {
        const int kept = std::min(pushes, capacity);
        ASSERT_EQ(trail.size(), kept) << owner;
        for (int k = 0; k < kept; ++k) {
            const int i = pushes - 1 - k;
            const TrailPoint point = trail.at(k);
            ASSERT_EQ(point.position, QGeoCoordinate(owner % 80 + i * 1e-6, owner / 2.0, i))
                << owner;
            ASSERT_EQ(point.mapPoint, QPointF(owner, i)) << owner;
            ASSERT_EQ(point.mapPointValid, (owner + i) % 7 != 0) << owner;
            ASSERT_EQ(point.smr, owner % 2 == 0) << owner;
            ASSERT_EQ(point.altitude, owner * 10 + i) << owner;
            ASSERT_EQ(point.altitudeValid, i % 3 == 0) << owner;
        }
    };
    // 64, 256 and 1000 points: every growth step's size, 100 trails of the
    // largest well past the regions of huge pages.
    const int sizes[] = {40, 200, 1200};
    std::vector<std::unique_ptr<Trail>> trails;
    std::vector<int> pushes;
    for (int owner = 0; owner < 300; ++owner) {
        trails.push_back(std::make_unique<Trail>(1000));
        pushes.push_back(sizes[owner % 3]);
        fill(*trails.back(), owner, pushes.back());
    }
    // Every fourth trail is remade at the next size: owner 0 goes from 40 to 200 points, owner 4
    // from 200 to 1200. The assignment destroys the old trail before fill pushes into the new one.
    for (int owner = 0; owner < 300; owner += 4) {
        trails[size_t(owner)] = std::make_unique<Trail>(1000);
        pushes[size_t(owner)] = sizes[(owner + 1) % 3];
        fill(*trails[size_t(owner)], owner, pushes[size_t(owner)]);
    }
    // Checked after all the filling, so that a trail overwritten by a later one is caught.
    for (int owner = 0; owner < 300; ++owner)
        check(*trails[size_t(owner)], owner, pushes[size_t(owner)]);
    // Capacities beyond the pooled blocks' come from the heap.
    Trail large(100000);
    // 70000 pushes stay below the capacity of 100000, so push 0 must still be there.
    fill(large, 7, 70000);
    check(large, 7, 70000, 100000);
}

// Trail dots come out newest first whether or not the trail holds points without a
// map position, also once such a point has been overwritten.
TEST(Trail, ValidMapPointsAcrossTheWrap)
{
    struct Row
    {
        // These are the oldest points and so the first to be overwritten. With 1 of them and 1000
        // others, the last push has just replaced it, and all 1000 held points have a map
        // position.
        int invalidFirst; // pushes of points without a map position, before the others
        int pushes;
        int max;
    };
    const Row rows[] = {{0, 5, 100},     {0, 1000, 100},  {0, 1500, 100}, {0, 1999, 1000},
                        {1, 1000, 1000}, {1, 1001, 1000}, {3, 1500, 100}};
    for (const Row& row : rows) {
        Trail trail(1000);
        for (int i = 0; i < row.invalidFirst; ++i)
            trail.push(TrailPoint{});
        for (int i = 0; i < row.pushes; ++i) {
            TrailPoint point;
            point.mapPoint = QPointF(i, 0);
            point.mapPointValid = true;
            trail.push(point);
        }
        // Sized to the limit passed below, as the copy may write up to that many points.
        std::vector<QPointF> dots(size_t(row.max));
        const int taken = trail.copyValidMapPoints(dots.data(), row.max);
        // Points without a map position do not enter into this count: being oldest, they give way
        // before any of the others does.
        const int held = qMin(row.pushes, 1000);
        ASSERT_EQ(taken, qMin(row.max, held)) << row.pushes;
        for (int d = 0; d < taken; ++d)
            ASSERT_EQ(dots[size_t(d)], QPointF(row.pushes - 1 - d, 0)) << row.pushes << " " << d;
    }
}

} // namespace
