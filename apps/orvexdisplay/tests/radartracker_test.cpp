// The tracker factory, the shared update rules and the radar tracker's inputs:
// hand-built CAT001, CAT048, CAT002/CAT034 records and SIR-M messages.

#include "pipeline/aleniasirmmessage.h"
#include "pipeline/radartracker.h"
#include "trackertestkit.h"

#include <QScopeGuard>

#include <cmath>
#include <limits>

using namespace trackerkit;

namespace {

// Bits 1 to 56 of a Comm-B reply (bit 1 first) as 14 hex digits and the BDS octet.
class CommB
{
public:
    // Bit 1 lands in bit 55 of m_bits and bit 56 in bit 0, with the value's highest bit first.
    // Bits are only ever switched on, so setting a field twice would mix both values. Value bits
    // beyond the width are dropped.
    CommB& set(int firstBit, int width, uint64_t value)
    {
        for (int i = 0; i < width; ++i)
            if (value & (uint64_t(1) << (width - 1 - i)))
                m_bits |= uint64_t(1) << (56 - (firstBit + i));
        return *this;
    }
    // Fourteen digits hold the 56 bits and two the BDS octet, so the text has 16 characters and
    // fits the buffer with its end mark. The cast matches the llX format whatever type uint64_t
    // is.
    std::string hex(int bds) const
    {
        char text[20];
        std::snprintf(text, sizeof text, "%014llX%02X", (unsigned long long)m_bits, bds);
        return text;
    }

private:
    uint64_t m_bits = 0;
};

// A signed rate in 32 ft/min steps: status, sign and 9 bits from the bit given.
CommB& rate(CommB& b, int statusBit, int feetPerMinute)
{
    // The division drops any remainder, so only multiples of 32 come back unchanged from a
    // decoder.
    const int steps = feetPerMinute / 32;
    // The sign bit and the nine value bits together are a two's complement number. For -224 ft/min
    // there are -7 steps: the sign is 1 and the low nine bits are 0x1F9, or 505, which reads back
    // as 505 - 512 = -7.
    return b.set(statusBit, 1, 1)
        .set(statusBit + 1, 1, steps < 0)
        .set(statusBit + 2, 9, uint64_t(steps) & 0x1FF);
}

// A rate of 0 leaves its status bit clear, so here 0 means absent, not level flight, and bds60(0,
// 0) is a register with no data. The barometric field starts at bit 35, the inertial one at bit
// 46.
std::string bds60(int baro, int inertial)
{
    CommB b;
    if (baro != 0)
        rate(b, 35, baro);
    if (inertial != 0)
        rate(b, 46, inertial);
    return b.hex(0x60);
}

// Altitudes are sent in steps of 16 ft, so 35008 becomes 2188 and 12000 becomes 750; other heights
// would be cut down to the next step. As in bds60, 0 leaves the status bit clear and the altitude
// absent.
std::string bds40(int mcpFeet, int fmsFeet)
{
    CommB b;
    if (mcpFeet != 0)
        b.set(1, 1, 1).set(2, 12, uint64_t(mcpFeet / 16));
    if (fmsFeet != 0)
        b.set(14, 1, 1).set(15, 12, uint64_t(fmsFeet / 16));
    return b.hex(0x40);
}

// Builds the text of I048/250: one octet with the number of registers, then eight octets for each
// in the order given. The order matters to the tests, since the first register of a kind is the
// one that counts.
std::string mb(std::initializer_list<std::string> registers)
{
    char count[3];
    std::snprintf(count, sizeof count, "%02zX", registers.size());
    std::string out = count;
    for (const auto& r : registers)
        out += r;
    return out;
}

} // namespace

class TrackerFactory : public Session
{
};

TEST_F(TrackerFactory, GivesOneTrackerPerSensorKindAndNullOtherwise)
{
    // The loop runs one step beyond the valid kinds at both ends: 0 and 6 must give null, 1 to 5 a
    // tracker that reports the same type.
    for (int type = 0; type <= 6; ++type) {
        const std::unique_ptr<Tracker> tracker = make(type);
        if (type >= 1 && type <= 5) {
            ASSERT_TRUE(tracker) << type;
            EXPECT_EQ(tracker->type(), type);
        } else {
            EXPECT_FALSE(tracker) << type;
        }
    }
    EXPECT_EQ(Tracker::create(SensorInfoPtr(), store, &projector), nullptr);
}

TEST_F(TrackerFactory, BlocksOfOtherCategoriesAndInvalidBlocksChangeNothing)
{
    // The record has a usable key and position, so a tracker that took the category would leave a
    // track in the store and fail the count.
    const std::string report = record(48, {{161, "000C"}, {40, "0A004000"}});
    Block cat048(48, {report});
    ASSERT_TRUE(cat048.decoded.valid);
    for (int type : {2, 3, 4, 5}) {
        make(type)->procAsterixBlock(&cat048);
        EXPECT_EQ(store->count(), 0) << type;
    }
    // The copy differs from the good block only in its valid flag, so nothing but that flag can be
    // the reason for turning it down. A null block must be ignored in the same way.
    ast_datablock_t invalid = cat048.decoded;
    invalid.valid = 0;
    make(1)->procAsterixBlock(&invalid);
    make(1)->procAsterixBlock(nullptr);
    EXPECT_EQ(store->count(), 0);
}

TEST(TrackerRules, RoundingIsHalfAwayFromZeroAndTrendHasTwoHundredFeetThresholds)
{
    // Values beyond the range of int stop at its ends and NaN gives 0. A plain cast would be
    // undefined for these in C++, so the function has to sort them out before converting.
    const std::pair<double, int> rounding[] = {{2.5, 3},
                                               {-2.5, -3},
                                               {2.49, 2},
                                               {-0.4, 0},
                                               {3280.84, 3281},
                                               {1e12, std::numeric_limits<int>::max()},
                                               {-1e12, std::numeric_limits<int>::min()},
                                               {std::nan(""), 0}};
    for (const auto& [value, expected] : rounding)
        EXPECT_EQ(roundHalfAway(value), expected) << value;
    // Exactly 200 ft/min either way is still level (1); 201 is a climb (2) and -201 a descent (3).
    // The smallest int is included because it has no positive counterpart, so a rule that took the
    // absolute value would overflow on it.
    const std::pair<int, int> trend[] = {{200, 1},
                                         {201, 2},
                                         {-200, 1},
                                         {-201, 3},
                                         {0, 1},
                                         {std::numeric_limits<int>::max(), 2},
                                         {std::numeric_limits<int>::min(), 3}};
    for (const auto& [fpm, expected] : trend)
        EXPECT_EQ(Tracker::trendFromRate(fpm), expected) << fpm;
}

// Positions from range and azimuth agree with PROJ's geod on the sphere that
// atDistanceAndAzimuth uses.
TEST(TrackerRules, PolarAndCartesianPositionsAgreeWithGeodOnTheSphere)
{
    double lat = 0, lon = 0;
    // A first call with simple numbers finds out whether geod can be run at all. After that a
    // failing call is an error, which is why the later ones are asserted.
    if (!geodDirect(0, 0, 0, 1, &lat, &lon))
        GTEST_SKIP() << "PROJ's geod is not installed";
    struct Case
    {
        double lat, lon, azimuth, range;
    };
    // The cases cover both hemispheres, azimuths close to north from the west side, and ranges
    // from 1 km up to 463 km, which is 250 NM.
    const Case cases[] = {{41.3, 2.1, 36.87, 9260},      {41.3, 2.1, 180, 10000},
                          {40, -3.5, 90, 1000},          {51.47, -0.46, 271.3, 463000},
                          {-33.9, 151.2, 359.9, 120000}, {64.1, -21.9, 45, 250000}};
    for (const Case& c : cases) {
        const QGeoCoordinate qt =
            QGeoCoordinate(c.lat, c.lon).atDistanceAndAzimuth(c.range, c.azimuth, 0.0);
        ASSERT_TRUE(geodDirect(c.lat, c.lon, c.azimuth, c.range, &lat, &lon));
        double distance = 0, azimuth = 0;
        ASSERT_TRUE(geodInverse(qt.latitude(), qt.longitude(), lat, lon, &distance, &azimuth));
        EXPECT_LT(distance, 0.01) << c.lat << " " << c.lon << " " << c.azimuth << " " << c.range;
    }
    // A Cartesian offset of 1000 m east at 40 N lies 1000 m from the sensor.
    const QGeoCoordinate east = Tracker::offsetPosition(QGeoCoordinate(40, -3.5), 1000, 0);
    double distance = 0, azimuth = 0;
    ASSERT_TRUE(geodInverse(40, -3.5, east.latitude(), east.longitude(), &distance, &azimuth));
    EXPECT_NEAR(distance, 1000, 0.01);
    EXPECT_NEAR(azimuth, 90, 1e-6);
}

namespace {

// The polar placement that every radar report goes through, called directly.
class PolarPlacement : public Tracker
{
public:
    using Tracker::Tracker;
    // Messages do nothing here; the test moves its track only through place.
    void procAsterixBlock(const ast_datablock_t*) override {}
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}
    // nearby: as a surface radar's tracker places its reports.
    void place(Track& track, const QGeoCoordinate& origin, double range, double azimuth,
               bool nearby)
    {
        // Both ways take the same range and azimuth and end in placeAndTrail, so the test can hold
        // them to the same expected position.
        if (nearby)
            setNearPolarPosition(track, origin, range, azimuth);
        else
            setPolarPosition(track, origin, range, azimuth);
        placeAndTrail(track);
    }
};

} // namespace

// Near sensors of every latitude and far out, on the radars' azimuth steps and
// between them, placed as a radar's or a surface radar's report: the position
// lies on the geodesic as Qt Positioning gives it and the map point is the
// projector's for that position, whichever way they were worked out, with
// fused multiply-add (where the processor has it) and without.
TEST_F(TrackerFactory, PolarPositionsLieOnTheGeodesicAndProjectAsTheProjectorDoes)
{
    PolarPlacement tracker(store, &projector);
    Track track(1, clock);
    // The origin at 179.99 E sends eastward paths over the 180 degree meridian. The one at 88.95 S
    // is about 117 km from the pole, so the longer ranges to the south go past it.
    const QGeoCoordinate origins[] = {{41.3, 2.1},   {-33.9, 151.2}, {64.1, -21.9},
                                      {0.0, 179.99}, {78.2, 15.6},   {-88.95, 0.0}};
    // 420 and 446 km: just inside the furthest rise that the first origin
    // works out by series, south and north, where cutting the series short
    // shows first.
    const double ranges[] = {0.0,      1.0,      1852.0,   9260.0,   92600.0,
                             277800.0, 420000.0, 446000.0, 463000.0, 740800.0};
    // A radar's azimuth step is 360/65536 degrees. 33.75, 90, 178.9947509765625 (32585 steps) and
    // 359.9945068359375 (65535 steps, the last before north) lie on a step; 271.3 lies between
    // two.
    const double azimuths[] = {0.0, 33.75, 90.0, 178.9947509765625, 271.3, 359.9945068359375};
    // The setting is static and so shared with the tests that follow. The capture reads it before
    // the loop changes it, and the guard puts it back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard(
        [fusedBefore = Tracker::fusedArithmetic()] { Tracker::setFusedArithmetic(fusedBefore); });
    for (bool fused : {true, false}) {
        Tracker::setFusedArithmetic(fused);
        // Asking for fused arithmetic has no effect where the processor lacks it. Reading the
        // setting back shows this, and that round is left out instead of running the plain
        // arithmetic twice.
        if (Tracker::fusedArithmetic() != fused) {
            std::printf("[polar] the processor has no fused multiply-add\n");
            continue;
        }
        double farthest = 0;
        for (const QGeoCoordinate& origin : origins) {
            for (double range : ranges) {
                for (double azimuth : azimuths) {
                    for (bool nearby : {false, true}) {
                        // One track serves all the combinations, so each placement must fully
                        // replace the position and map point of the one before.
                        tracker.place(track, origin, range, azimuth, nearby);
                        const QGeoCoordinate expected = origin.atDistanceAndAzimuth(range, azimuth);
                        const double off = track.position().distanceTo(expected);
                        farthest = std::max(farthest, off);
                        // The position may be off by less than a millimetre. The map point is then
                        // compared with the projection of the track's own position, not of the
                        // expected one, so that small difference does not enter. QPointF's
                        // comparison allows only for floating-point rounding.
                        EXPECT_LT(off, 0.001) << origin.latitude() << " " << range << " " << azimuth
                                              << " " << nearby << " " << fused;
                        ASSERT_TRUE(track.mapPointValid());
                        EXPECT_EQ(track.mapPoint(), projected(track.position()))
                            << origin.latitude() << " " << range << " " << azimuth << " " << nearby
                            << " " << fused;
                    }
                }
            }
        }
        std::printf("[polar] %s: farthest from Qt Positioning's geodesic: %.2g m\n",
                    fused ? "fused multiply-add" : "separate products and sums", farthest);
    }
}

class RadarTrackerTest : public Session
{
protected:
    // The base has to be set up first, because the tracker is built on the session's store and
    // projector.
    void SetUp() override
    {
        Session::SetUp();
        tracker = std::make_unique<RadarTracker>(sensor<RadarSensorInfo>(), store, &projector);
    }
    // Sends one block with the given records. The block ends with this call, so whatever a test
    // checks afterwards must be held by the track or the store. A block that does not decode ends
    // only this helper and leaves the failure on record.
    void feed(int category, std::initializer_list<std::string_view> records)
    {
        Block block(category, records);
        ASSERT_TRUE(block.decoded.valid);
        tracker->procAsterixBlock(&block);
    }
    // Takes the range in metres and the azimuth in degrees from the sensor at 41.3 N 2.1 E. It
    // also projects the track's position again, so a map point left behind from an earlier report
    // is caught.
    void expectAt(const QSharedPointer<Track>& track, double range, double azimuth)
    {
        ASSERT_TRUE(track->positionValid());
        const QGeoCoordinate origin(41.3, 2.1);
        EXPECT_NEAR(origin.distanceTo(track->position()), range, 0.01);
        EXPECT_NEAR(origin.azimuthTo(track->position()), azimuth, 1e-6);
        ASSERT_TRUE(track->mapPointValid());
        double x = 0, y = 0;
        projector.forward(x, y, track->position().latitude(), track->position().longitude());
        EXPECT_EQ(track->mapPoint(), QPointF(x, y));
    }

    std::unique_ptr<RadarTracker> tracker;
};

TEST_F(RadarTrackerTest, Cat048ItemsFeedTheirTrackFields)
{
    // Range 0x0A00 is 2560/256 = 10 NM, and azimuth 0x4000 a quarter turn. 0x629C has the G and L
    // bits set over the code 1234. 0x0578 is 1400 quarter flight levels, so 35000 ft. Speed 0x0800
    // is 2048/16384 NM per second, which is 450 knots.
    feed(48, {record(48, {{10, "0102"},
                          {20, "A0"},
                          {40, "0A004000"},
                          {70, "629C"},
                          {90, "0578"},
                          {161, "000C"},
                          {170, "80"},
                          {200, "08004000"},
                          {220, "3C6586"},
                          {240, "5054D4C72CF4"}})});
    const QSharedPointer<Track> track = only();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->trackNumber(), 12);
    EXPECT_EQ(track->icaoAddress(), 0x3C6586u);
    EXPECT_EQ(track->sensorType(), 4); // TYP 5, Mode S roll-call
    EXPECT_EQ(track->state(), 0);
    EXPECT_EQ(track->callsign(), "TEST1234");
    EXPECT_EQ(track->mode3A(), 01234);
    EXPECT_TRUE(track->mode3AGarbled());
    EXPECT_TRUE(track->mode3ASmoothed());
    EXPECT_TRUE(track->altitudeValid());
    EXPECT_EQ(track->altitude(), 35000);
    EXPECT_DOUBLE_EQ(track->groundSpeed(), 450.0);
    EXPECT_DOUBLE_EQ(track->heading(), 90.0);
    expectAt(track, 10 * 1852.0, 90.0);
    EXPECT_EQ(track->trail().size(), 1);

    // The next report has no callsign, speed, TYP detection or altitude: the
    // callsign and position stay, speed and altitude are cleared.
    feed(48, {record(48, {{20, "00"}, {161, "000C"}, {220, "3C6586"}})});
    EXPECT_EQ(store->count(), 1);
    EXPECT_EQ(track->callsign(), "TEST1234");
    EXPECT_EQ(track->sensorType(), 0);
    EXPECT_EQ(track->state(), 1);
    EXPECT_FALSE(track->groundSpeedValid());
    EXPECT_EQ(track->groundSpeed(), 0.0);
    EXPECT_FALSE(track->altitudeValid());
    // Mode 3/A is missing from this report too but stays valid, unlike speed and altitude. The
    // trail grows although no new position came.
    EXPECT_TRUE(track->mode3AValid());
    EXPECT_EQ(track->trail().size(), 2);
}

TEST_F(RadarTrackerTest, Cat048KeyIsTheTrackNumberThenTheAddress)
{
    QSignalSpy messages(tracker.get(), &Tracker::message);
    // The first report makes a track with an address and no number. The second has no number item
    // at all and must reach the same track.
    feed(48, {record(48, {{161, "0000"}, {220, "ABCDEF"}})});
    feed(48, {record(48, {{220, "ABCDEF"}, {40, "0A004000"}})});
    EXPECT_EQ(store->count(), 1); // number 0 means none: found by address

    // A number whose lookup fails does not fall back to the address.
    feed(48, {record(48, {{161, "000C"}, {220, "ABCDEF"}})});
    EXPECT_EQ(store->count(), 2);
    EXPECT_EQ(store->trackByTrackNumber(12)->icaoAddress(), 0xABCDEFu);

    feed(48, {record(48, {{40, "0A004000"}})});
    EXPECT_EQ(store->count(), 2);
    // The spy has watched from the start, so this one message also shows that the reports with a
    // key logged nothing.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].value<LogLevel>(), LogLevel::Debug);
    EXPECT_EQ(messages[0][1].toString(),
              "Radar Tracker: CAT048 message has neither valid track number (I048/161) nor "
              "valid Mode-S address (I048/220), ignore.");
}

// One-record blocks take a shorter way than longer ones: both must reach every
// record.
TEST_F(RadarTrackerTest, Cat048RecordsOfOneAndOfSeveralRecordBlocksAllReachTheirTracks)
{
    // The three positions are 10 NM at 90 degrees, 5 NM at 45 and 20 NM at 180. They all differ,
    // so a record applied to the wrong track would be noticed.
    feed(48, {record(48, {{161, "0001"}, {40, "0A004000"}}),
              record(48, {{161, "0002"}, {40, "05002000"}}),
              record(48, {{161, "0003"}, {40, "14008000"}})});
    ASSERT_EQ(store->count(), 3);
    expectAt(store->trackByTrackNumber(1), 10 * 1852.0, 90.0);
    expectAt(store->trackByTrackNumber(2), 5 * 1852.0, 45.0);
    expectAt(store->trackByTrackNumber(3), 20 * 1852.0, 180.0);

    feed(48, {record(48, {{161, "0002"}, {40, "14008000"}})});
    EXPECT_EQ(store->count(), 3);
    expectAt(store->trackByTrackNumber(2), 20 * 1852.0, 180.0);
    EXPECT_EQ(store->trackByTrackNumber(2)->trail().size(), 2);
    // The single record for number 2 must leave its neighbour where the longer block put it.
    expectAt(store->trackByTrackNumber(1), 10 * 1852.0, 90.0);
}

// A known number's report re-keys its track only when the address changed or
// another track took it over; a report without an address keeps the track's.
TEST_F(RadarTrackerTest, Cat048AddressOfAKnownNumberFollowsItsReports)
{
    feed(48, {record(48, {{161, "000C"}, {220, "ABCDEF"}})});
    // The repeat goes through the path for a number already known with an unchanged address, which
    // must leave the address lookup intact.
    feed(48, {record(48, {{161, "000C"}, {220, "ABCDEF"}})});
    const QSharedPointer<Track> track = store->trackByTrackNumber(12);
    ASSERT_TRUE(track);
    EXPECT_EQ(store->trackByIcaoAddress(0xABCDEF), track);

    feed(48, {record(48, {{161, "000C"}})});
    EXPECT_EQ(track->icaoAddress(), 0xABCDEFu);
    EXPECT_EQ(store->trackByIcaoAddress(0xABCDEF), track);

    feed(48, {record(48, {{161, "000C"}, {220, "123456"}})});
    EXPECT_EQ(track->icaoAddress(), 0x123456u);
    EXPECT_EQ(track->icaoAddressText(), QStringLiteral("123456"));
    EXPECT_EQ(store->trackByIcaoAddress(0x123456), track);
    EXPECT_FALSE(store->trackByIcaoAddress(0xABCDEF));

    // An address leads to one track, the last that reported it, so number 13 takes it from number
    // 12. Both tracks stay in the store.
    feed(48, {record(48, {{161, "000D"}, {220, "123456"}})});
    const QSharedPointer<Track> other = store->trackByTrackNumber(13);
    ASSERT_TRUE(other);
    EXPECT_EQ(store->trackByIcaoAddress(0x123456), other);
    // Track 12 still holds 123456 itself, so comparing the report with the track's own address
    // would show no change. The tracker must also notice that the store's lookup now leads to
    // track 13.
    feed(48, {record(48, {{161, "000C"}, {220, "123456"}})});
    EXPECT_EQ(store->trackByIcaoAddress(0x123456), track);
    EXPECT_EQ(store->count(), 2);
}

// The tracker remembers the track of each number; the store's changes to it
// must still win.
TEST_F(RadarTrackerTest, Cat048NumberFindsTheStoresTrackAfterRemovalRenumberingAndClear)
{
    // Returns what the store finds under number 12, not what the tracker remembers, so the two can
    // be compared after each change.
    const auto report = [this] {
        feed(48, {record(48, {{161, "000C"}, {40, "0A004000"}})});
        return store->trackByTrackNumber(12);
    };
    const QSharedPointer<Track> first = report();
    ASSERT_TRUE(first);
    EXPECT_EQ(report(), first);
    EXPECT_EQ(first->trail().size(), 2);

    // The test's own pointer keeps the removed track alive. If the tracker still fed it, its trail
    // would grow beyond the two points it has.
    store->removeTrack(first);
    const QSharedPointer<Track> second = report();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(store->count(), 1);
    EXPECT_EQ(first->trail().size(), 2);

    // Setting the number changes only the track; updateIndexes then makes the store look it up
    // under 13. The next report for 12 must therefore start a new track and leave this one's
    // number and trail alone.
    second->setTrackNumber(13);
    store->updateIndexes(second);
    const QSharedPointer<Track> third = report();
    ASSERT_TRUE(third);
    EXPECT_NE(third, second);
    EXPECT_EQ(store->count(), 2);
    EXPECT_EQ(second->trackNumber(), 13);
    EXPECT_EQ(second->trail().size(), 1);

    // Clearing the store removes the tracks without the tracker being told by the test. The third
    // track's trail must stay at one point.
    store->clear();
    const QSharedPointer<Track> fourth = report();
    ASSERT_TRUE(fourth);
    EXPECT_NE(fourth, third);
    EXPECT_EQ(store->count(), 1);
    EXPECT_EQ(third->trail().size(), 1);
}

TEST_F(RadarTrackerTest, Cat048CartesianPositionUsesTheRawCountsAndItsLsb)
{
    // 0x0180 is 384/128 = 3 NM east and 0x0200 is 512/128 = 4 NM north, so the range is 5 NM.
    // Azimuths run clockwise from north while atan2 counts from east, hence 90 minus the angle, or
    // 36.87 degrees.
    feed(48, {record(48, {{161, "0001"}, {42, "01800200"}})});
    expectAt(only(), 5 * 1852.0, 90.0 - std::atan2(4.0, 3.0) * 180.0 / M_PI);
}

TEST_F(RadarTrackerTest, Cat048CommBRegistersGiveSelectedAltitudeAndRateWithinLimits)
{
    // Rates come in steps of 32 ft/min, so 5984 is the last one within the limit of 6000 and 6016
    // the first beyond it. Likewise 192 and 224 lie on either side of the 200 ft/min trend
    // threshold. Without a usable rate the trend is 0.
    struct Case
    {
        std::string registers;
        bool selectedValid;
        int selected;
        bool rateValid;
        int rate;
        int trend;
    };
    const Case cases[] = {
        {mb({bds40(35008, 0)}), true, 35008, false, 0, 0},
        {mb({bds40(0, 12000)}), true, 12000, false, 0, 0},
        {mb({bds60(192, 0)}), false, 0, true, 192, 1},
        {mb({bds60(224, 0)}), false, 0, true, 224, 2},
        {mb({bds60(-224, 0)}), false, 0, true, -224, 3},
        {mb({bds60(-6016, 1024)}), false, 0, true, 1024, 2}, // baro beyond the limit
        {mb({bds60(5984, -2048)}), false, 0, true, 5984, 2},
        {mb({bds60(0, 0), bds60(1024, 0)}), false, 0, false, 0, 0},         // only the first 6,0
        {mb({bds40(35008, 0), bds40(0, 12000)}), true, 35008, false, 0, 0}, // the first 4,0
        {mb({bds60(224, 0), bds40(0, 12000), bds60(-224, 0), bds40(35008, 0)}), true, 12000, true,
         224, 2},
    };
    // Each case gets a track of its own, so no value from the case before can stand in for a
    // missing one. The number is raised while the key is written, hence number - 1 in the lookup.
    int number = 1;
    for (const Case& c : cases) {
        char key[5];
        std::snprintf(key, sizeof key, "%04X", number++);
        feed(48, {record(48, {{161, key}, {250, c.registers}})});
        const QSharedPointer<Track> track = store->trackByTrackNumber(number - 1);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->selectedAltitudeValid(), c.selectedValid) << c.registers;
        if (c.selectedValid) {
            EXPECT_EQ(track->selectedAltitude(), c.selected) << c.registers;
        }
        EXPECT_EQ(track->verticalRateValid(), c.rateValid) << c.registers;
        if (c.rateValid) {
            EXPECT_EQ(track->verticalRate(), c.rate) << c.registers;
        }
        EXPECT_EQ(track->verticalTrend(), c.trend) << c.registers;
    }
}

// Rates of a known track come from what earlier reports, of any track, gave
// for the same fields: a second track with the same registers gets the same.
TEST_F(RadarTrackerTest, Cat048RatesAgreeWhicheverTrackDecodedTheirFieldsFirst)
{
    struct Case
    {
        int baro;
        int inertial;
        int rate;
    };
    const Case cases[] = {
        {192, 0, 192},         {-224, 0, -224},
        {0, 512, 512},         {-6016, 1024, 1024}, // baro beyond the limit: the inertial rate
        {-6016, -2048, -2048}, {5984, -2048, 5984},
    };
    int number = 100;
    // The first round uses numbers 100 to 105, the second 106 to 111 with the same registers. In
    // the second round the fields have already been met on other tracks, and the rates must still
    // be the same.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            char key[5];
            std::snprintf(key, sizeof key, "%04X", number++);
            // The first report makes the track's memo; the second is decoded
            // through the shared rates.
            feed(48, {record(48, {{161, key}, {250, mb({bds60(64, 64)})}})});
            feed(48, {record(48, {{161, key}, {250, mb({bds60(c.baro, c.inertial)})}})});
            const QSharedPointer<Track> track = store->trackByTrackNumber(number - 1);
            ASSERT_TRUE(track);
            EXPECT_TRUE(track->verticalRateValid()) << round << " " << c.baro << " " << c.inertial;
            EXPECT_EQ(track->verticalRate(), c.rate) << round << " " << c.baro << " " << c.inertial;
        }
    }
}

// The tracker works the rate fields out itself; it must read every pattern of
// them as the library's decoder does, the barometric field first.
TEST_F(RadarTrackerTest, Cat048RatesMatchTheDecoderForEveryFieldPattern)
{
    // It is -125 steps of 32 ft/min and within the limit, so it passes through the register
    // unchanged.
    const int marker = -4000; // the rate before each case, left by an unusable register
    // Gives the rate that the library's decoder leads to: barometric if its status is set and it
    // is within 6000 ft/min, otherwise inertial under the same terms, otherwise the marker,
    // because an unusable register leaves the old rate in place.
    const auto expected = [&](uint64_t bits) {
        uint8_t octets[7];
        // Bit 1 of the register is bit 55 of the number, so the first octet is what remains after
        // a shift by 48, and the last needs no shift.
        for (int i = 0; i < 7; ++i)
            octets[i] = uint8_t(bits >> (48 - 8 * i));
        const ast_bds_60_t r = ast_bds_60_decode(ast_bds_t{octets, 7, 0x60, 1});
        if (r.present && r.baro_rate_status && std::fabs(r.baro_rate) <= 6000)
            return roundHalfAway(r.baro_rate);
        if (r.present && r.inertial_rate_status && std::fabs(r.inertial_rate) <= 6000)
            return roundHalfAway(r.inertial_rate);
        return marker;
    };
    // Every pattern of each field, with the other field absent, usable or not.
    std::vector<std::pair<uint64_t, uint64_t>> fields; // barometric, inertial
    // A rate field has 11 bits, so 2048 patterns. The other field is 0x000 (absent), 0x420 (32
    // steps, 1024 ft/min) or 0x600 (-512 steps, -16384 ft/min, beyond the limit). With the roles
    // swapped as well, that makes 12288 pairs.
    for (uint64_t pattern = 0; pattern < 2048; ++pattern)
        for (uint64_t other : {0x000, 0x420, 0x600}) {
            fields.emplace_back(pattern, other);
            fields.emplace_back(other, pattern);
        }
    for (const auto& [barometric, inertial] : fields) {
        CommB b;
        // The filling in bits 1 to 12 lies outside the rate fields and keeps the register from
        // being all zeros when both of them are.
        b.set(1, 12, 0xABC).set(35, 11, barometric).set(46, 11, inertial);
        // The same 56 bits as a number: the inertial field ends at bit 56 and needs no shift, the
        // barometric one ends at bit 45 and moves up by 11, and the filling ends at bit 12 and
        // moves up by 44. This must stay in step with the calls to set above.
        const uint64_t bits = barometric << 11 | inertial | uint64_t(0xABC) << 44;
        // Resets the rate before each pattern. Otherwise a pattern that should be ignored could
        // pass on the value the previous one left.
        feed(48, {record(48, {{161, "0009"}, {250, mb({bds60(marker, 0)})}})});
        feed(48, {record(48, {{161, "0009"}, {250, mb({b.hex(0x60)})}})});
        const QSharedPointer<Track> track = store->trackByTrackNumber(9);
        ASSERT_TRUE(track);
        ASSERT_EQ(track->verticalRate(), expected(bits)) << b.hex(0x60);
    }
}

// Registers repeat from scan to scan with only some fields moving: a value
// follows the fields it comes from, whatever the others do.
TEST_F(RadarTrackerTest, Cat048CommBValuesFollowTheirFieldsAcrossReports)
{
    // Bits 27 to 39 hold a second field with its own status bit. It lets the register change while
    // the selected altitude stays the same; 0 leaves it out.
    const auto selected = [](int mcpFeet, int pressureRaw) {
        CommB b;
        b.set(1, 1, 1).set(2, 12, uint64_t(mcpFeet / 16));
        if (pressureRaw != 0)
            b.set(27, 1, 1).set(28, 12, uint64_t(pressureRaw));
        return b.hex(0x40);
    };
    // The steps run in order on one track, and each changes only part of the registers. A value
    // kept for too long, or tied to the wrong field, shows up in the next step. The last two steps
    // take the barometric rate away and bring it back, when it must win over the inertial one
    // again.
    const struct
    {
        std::string registers;
        int selected;
        int rate;
    } steps[] = {
        {mb({selected(35008, 0), bds60(192, 0)}), 35008, 192},
        {mb({selected(35008, 2132), bds60(192, 1024)}), 35008, 192},    // only the others moved
        {mb({selected(36000, 2132), bds60(-6016, 1024)}), 36000, 1024}, // baro beyond the limit
        {mb({selected(36000, 2133), bds60(-6016, 2048)}), 36000, 2048}, // so the inertial counts
        {mb({selected(36000, 2133), bds60(0, 2048)}), 36000, 2048},
        {mb({selected(36000, 2133), bds60(-224, 2048)}), 36000, -224},
    };
    for (const auto& step : steps) {
        feed(48, {record(48, {{161, "0007"}, {250, step.registers}})});
        const QSharedPointer<Track> track = store->trackByTrackNumber(7);
        ASSERT_TRUE(track);
        EXPECT_TRUE(track->selectedAltitudeValid()) << step.registers;
        EXPECT_EQ(track->selectedAltitude(), step.selected) << step.registers;
        EXPECT_TRUE(track->verticalRateValid()) << step.registers;
        EXPECT_EQ(track->verticalRate(), step.rate) << step.registers;
    }
}

TEST_F(RadarTrackerTest, Cat048AircraftValuesExpireOnTheEngineClock)
{
    feed(48, {record(48, {{161, "0001"}, {250, mb({bds40(20000, 0), bds60(1024, 0)})}})});
    const QSharedPointer<Track> track = only();
    EXPECT_EQ(track->verticalRateTime(), clock->utcNow());

    // A rate beyond the limit counts as absent: the old rate and trend stay.
    clock->advanceMs(6000);
    // This report must not renew the time of the rate either: 6001 ms after it the rate has to
    // expire, as counted from the first report.
    feed(48, {record(48, {{161, "0001"}, {250, mb({bds60(-6016, 0)})}})});
    EXPECT_TRUE(track->verticalRateValid());
    EXPECT_EQ(track->verticalRate(), 1024);
    EXPECT_EQ(track->verticalTrend(), 2);

    clock->advanceMs(6000);
    feed(48, {record(48, {{161, "0001"}})});
    EXPECT_TRUE(track->selectedAltitudeValid()); // 12000 ms is not more than the limit
    // One more millisecond makes 12001 since the values were received, and the next report clears
    // them. Expiry is checked here by feeding a report after the clock has moved, since moving the
    // clock is not enough in this test to show it.
    clock->advanceMs(1);
    feed(48, {record(48, {{161, "0001"}})});
    EXPECT_FALSE(track->selectedAltitudeValid());
    EXPECT_FALSE(track->verticalRateValid());
    // Expiry clears the valid flag but leaves the number, so readers must look at the flag first.
    // The trend goes to 0, unknown, rather than to level.
    EXPECT_EQ(track->selectedAltitude(), 20000);
    EXPECT_EQ(track->verticalTrend(), 0);
}

TEST_F(RadarTrackerTest, Cat001ItemsFeedTheirTrackFields)
{
    // In this category X and Y count 1/64 NM, half as fine as in CAT048: 0x00C0 is 192/64 = 3 and
    // 0x0100 is 256/64 = 4. In 0x4578 the G bit is set above the same 35000 ft as below, so the
    // altitude is refused.
    QSignalSpy messages(tracker.get(), &Tracker::message);
    // Only I001/042 X = 3, Y = 4 NM: 5 NM from the sensor at 36.87 degrees.
    feed(1, {record(1, {{10, "0102"},
                        {20, "B0"},
                        {161, "0007"},
                        {42, "00C00100"},
                        {70, "029C"},
                        {90, "4578"},
                        {170, "80"}})});
    const QSharedPointer<Track> track = only();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->trackNumber(), 7);
    EXPECT_EQ(track->sensorType(), 3);
    EXPECT_EQ(track->state(), 0);
    expectAt(track, 9260.0, 90.0 - std::atan2(4.0, 3.0) * 180.0 / M_PI);
    EXPECT_EQ(track->mode3A(), 01234);
    EXPECT_FALSE(track->altitudeValid()); // garbled, V = 0
    EXPECT_FALSE(track->groundSpeedValid());

    feed(1,
         {record(1,
                 {{20, "80"}, {161, "0007"}, {40, "0500C000"}, {90, "0578"}, {200, "08004000"}})});
    EXPECT_EQ(track->sensorType(), 0);
    EXPECT_EQ(track->state(), 1);
    // The range here counts 1/128 NM, not 1/256 as in CAT048: 0x0500 is 1280/128 = 10 NM. Azimuth
    // 0xC000 is three quarters of a turn.
    expectAt(track, 10 * 1852.0, 270.0);
    EXPECT_EQ(track->altitude(), 35000);
    EXPECT_TRUE(track->groundSpeedValid());

    // Number 0 is a number like any other: the store keys it (its own rule).
    feed(1, {record(1, {{20, "80"}, {161, "0000"}}), record(1, {{20, "80"}, {161, "0000"}})});
    // Both records with number 0 went to one track, which makes two with number 7. A record with
    // no number item is a different case: it is dropped and logged.
    EXPECT_EQ(store->count(), 2);
    feed(1, {record(1, {{20, "80"}, {40, "0500C000"}})});
    EXPECT_EQ(store->count(), 2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][1].toString(),
              "Radar Tracker: CAT001 message has no valid track number (I001/161), ignore.");
}

TEST_F(RadarTrackerTest, ServiceMessagesGiveAntennaEvents)
{
    QSignalSpy rotated(tracker.get(), &RadarTracker::antennaRotated);
    QSignalSpy north(tracker.get(), &RadarTracker::antennaNorthCrossed);
    // Sector azimuths are one octet in steps of 360/256 degrees: 0x40 is 90 and 0xC0 is 270. In
    // the table, -1 means that no rotation may be signalled. Item 000 tells the kinds apart: 1 is
    // a north marker, 2 a sector crossing.
    struct Case
    {
        int category;
        std::string record;
        double azimuth;
        int norths;
    };
    const Case cases[] = {
        {2, record(2, {{10, "0102"}, {0, "02"}, {20, "40"}}), 90.0, 0},
        {2, record(2, {{10, "0102"}, {0, "01"}}), -1, 1},
        {2, record(2, {{10, "0102"}, {0, "03"}}), -1, 0}, // south marker
        {34, record(34, {{10, "0102"}, {0, "02"}, {20, "C0"}}), 270.0, 0},
        {34, record(34, {{10, "0102"}, {0, "01"}}), -1, 1},
        {34, record(34, {{10, "0102"}, {0, "02"}}), -1, 0}, // sector without its number
    };
    for (const Case& c : cases) {
        // The signals are counted per case, so both spies start empty each time.
        rotated.clear();
        north.clear();
        feed(c.category, {c.record});
        ASSERT_EQ(rotated.count(), c.azimuth < 0 ? 0 : 1) << c.record;
        if (c.azimuth >= 0) {
            EXPECT_DOUBLE_EQ(rotated[0][0].toDouble(), c.azimuth);
        }
        EXPECT_EQ(north.count(), c.norths) << c.record;
    }
    // Service messages describe the antenna, so none of them may make a track.
    EXPECT_EQ(store->count(), 0);
}

TEST_F(RadarTrackerTest, SirMNorthMarkersLogOnlyChanges)
{
    QSignalSpy rotated(tracker.get(), &RadarTracker::antennaRotated);
    QSignalSpy north(tracker.get(), &RadarTracker::antennaNorthCrossed);
    QSignalSpy messages(tracker.get(), &Tracker::message);
    auto marker = [](bool northBad, bool clockBad) {
        auto m = QSharedPointer<AleniaSirMRadarNorthMarkerMessage>::create();
        m->northNotSynchronized = northBad;
        m->clockNotSynchronized = clockBad;
        return m;
    };
    // Every marker signals a north crossing, but the warning comes only with the first, because
    // the second brings no change. While north is not synchronized no rotation to 0 is signalled.
    tracker->procSirMMsg(marker(true, false));
    tracker->procSirMMsg(marker(true, false));
    EXPECT_EQ(rotated.count(), 0);
    EXPECT_EQ(north.count(), 2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].value<LogLevel>(), LogLevel::Warning);
    EXPECT_EQ(messages[0][1].toString(), "Alenia SIR-M Tracker: radar north is not synchronized.");

    tracker->procSirMMsg(marker(false, true));
    // Both flags changed, so two messages are added: north first, at debug level because it
    // recovered, then the clock.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages[1][0].value<LogLevel>(), LogLevel::Debug);
    EXPECT_EQ(messages[1][1].toString(), "Alenia SIR-M Tracker: radar north is synchronized.");
    EXPECT_EQ(messages[2][1].toString(), "Alenia SIR-M Tracker: radar clock is not synchronized.");
    ASSERT_EQ(rotated.count(), 1);
    EXPECT_EQ(rotated[0][0].toDouble(), 0.0);
    EXPECT_EQ(north.count(), 3);
    // A null message must be ignored without a north signal.
    tracker->procSirMMsg(QSharedPointer<AleniaSirMRadarMessage>());
    EXPECT_EQ(north.count(), 3);
}

TEST_F(RadarTrackerTest, SirMTrackRecordsFeedTheirTrackFields)
{
    // The expected values give the units: -320 counts of y are 10000 m south, 31.25 m each, and an
    // altitude of 100 counts is 1000 m or 3281 ft. The rate of 2.5 m/s is about 492 ft/min. Speed
    // counts are 100000/2^21 m/s, so -210 is about 10.01 m/s or 19.46 knots.
    QSignalSpy rotated(tracker.get(), &RadarTracker::antennaRotated);
    auto data = QSharedPointer<AleniaSirMRadarDataMessage>::create();
    data->azimuthSector = 4;
    data->azimuthSectorValid = true;
    AleniaSirMRadarDataMessage::TrackRecord r;
    r.trackNumber = 77;
    r.detectionType = 2;
    r.x = 0;
    r.y = -320;
    r.altitude = 100;
    r.altitudePresent = true;
    r.mode3ACode = 07500;
    r.mode3AStatus = 3;
    r.verticalRate = 25; // 2.5 m/s
    r.verticalTrend = 1;
    r.vx = 0;
    r.vy = -210; // about -10 m/s
    r.vxPresent = r.vyPresent = true;
    data->tracks.append(r);
    tracker->procSirMMsg(data);

    ASSERT_EQ(rotated.count(), 1);
    EXPECT_EQ(rotated[0][0].toDouble(), 90.0);
    const QSharedPointer<Track> track = only();
    ASSERT_TRUE(track);
    // Kept to show at the end that a cancelled number comes back as a different track.
    const int firstId = track->id();
    expectAt(track, 10000.0, 180.0);
    EXPECT_EQ(track->sensorType(), 2);
    EXPECT_EQ(track->state(), 1);
    EXPECT_EQ(track->altitude(), 3281);
    EXPECT_EQ(track->mode3A(), 07500);
    EXPECT_TRUE(track->mode3AValid());
    EXPECT_EQ(track->verticalRate(), roundHalfAway(2.5 * 60 / 0.3048));
    EXPECT_EQ(track->verticalTrend(), 2);
    EXPECT_NEAR(track->heading(), 180.0, 1e-9);
    EXPECT_NEAR(track->groundSpeed(), 210 * 100000.0 / (1 << 21) * 1.943844, 1e-9);

    // Mode 3/A status other than 3 clears only the valid flag; coasting; no rate.
    data->azimuthSectorValid = false;
    data->tracks[0].mode3AStatus = 1;
    data->tracks[0].coasting = true;
    data->tracks[0].verticalRate = 0;
    data->tracks[0].altitudePresent = false;
    // Only one of the two velocity components is missing, and that is enough to make the speed
    // invalid.
    data->tracks[0].vxPresent = false;
    tracker->procSirMMsg(data);
    // Still the one signal from the first message, since the sector is now marked as not valid.
    EXPECT_EQ(rotated.count(), 1);
    EXPECT_FALSE(track->mode3AValid());
    EXPECT_EQ(track->mode3A(), 07500);
    EXPECT_EQ(track->state(), 2);
    EXPECT_FALSE(track->verticalRateValid());
    EXPECT_FALSE(track->altitudeValid());
    EXPECT_FALSE(track->groundSpeedValid());

    // Cancelled: the track leaves at once; the number then makes a new track.
    data->tracks[0].cancelled = true;
    tracker->procSirMMsg(data);
    EXPECT_EQ(store->count(), 0);
    data->tracks[0].cancelled = false;
    tracker->procSirMMsg(data);
    ASSERT_TRUE(only());
    EXPECT_NE(only()->id(), firstId);
}

TEST_F(RadarTrackerTest, AFullStoreDropsReportsWithTheStoresOneWarning)
{
    QSignalSpy storeMessages(store.data(), &TrackManager::message);
    QSignalSpy messages(tracker.get(), &Tracker::message);
    // Fills the store up to its limit of 4096 directly, without going through the tracker, so that
    // the next report needing a new track finds no room.
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(store->createTrack());
    feed(48, {record(48, {{161, "0001"}, {40, "0A004000"}}),
              record(48, {{161, "0002"}, {40, "0A004000"}})});
    feed(1, {record(1, {{20, "80"}, {161, "0003"}})});
    EXPECT_EQ(store->count(), 4096);
    // Three reports in two categories are dropped, yet there is a single warning and it comes from
    // the store. The tracker has to cope with getting no track and stays silent.
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(storeMessages.count(), 1);
    EXPECT_EQ(storeMessages[0][0].value<LogLevel>(), LogLevel::Warning);
}
