// The multilateration tracker over hand-built CAT020 records.

#include "pipeline/mlattracker.h"
#include "trackertestkit.h"

#include <QLineF>

using namespace trackerkit;

namespace {

// 40 N 3.5 W as I020/041 counts of 180/2^25 degrees.
const std::string Wgs84 = "0071C71CFFF60B61";
// Each half is a 24-bit count of 0.5 m: 0x0007D0 is 2000 counts, so 1000 m.
const std::string East1000 = "0007D0000000"; // X = 1000 m, Y = 0

} // namespace

// The tests measure from a sensor at 40 N 3.5 W, the same place that Wgs84 encodes.
class MlatTrackerTest : public LocatedTrackerSession<MlatSensorInfo, MlatTracker, 20>
{
};

// The Cartesian offset becomes a geodetic position before it is projected: at
// 40 N, 1000 m east lies 1000 m from the sensor, not 1000 m on the Mercator plane.
TEST_F(MlatTrackerTest, CartesianOffsetLiesItsDistanceFromTheSensor)
{
    const QSharedPointer<Track> track = feed({{10, "0102"}, {161, "0005"}, {42, East1000}});
    ASSERT_TRUE(track);
    double distance = 0, azimuth = 0;
    // geodInverse fails when the geod program cannot be used; the test is then skipped, not
    // failed.
    if (!geodInverse(40.0, -3.5, track->position().latitude(), track->position().longitude(),
                     &distance, &azimuth))
        GTEST_SKIP() << "PROJ's geod is not installed";
    EXPECT_NEAR(distance, 1000.0, 0.01);
    EXPECT_NEAR(azimuth, 90.0, 1e-6);
    EXPECT_EQ(track->mapPoint(), projected(track->position()));
    EXPECT_EQ(track->sensorType(), 7);
}

TEST_F(MlatTrackerTest, PositionAndMapPointFromEitherOrBothItems)
{
    // The two items disagree by 1000 m, so the checks show which one was used: the position
    // follows I020/041, the map point I020/042.
    const QSharedPointer<Track> track =
        feed({{10, "0102"}, {161, "0005"}, {41, Wgs84}, {42, East1000}});
    ASSERT_TRUE(track);
    // One count of I020/041 is about 0.0000054 degrees, which the tolerance of 0.00001 covers.
    EXPECT_NEAR(track->position().latitude(), 40.0, 1e-5);
    EXPECT_NEAR(track->position().longitude(), -3.5, 1e-5);
    const QGeoCoordinate east = QGeoCoordinate(40.0, -3.5).atDistanceAndAzimuth(1000, 90);
    EXPECT_NEAR(QLineF(track->mapPoint(), projected(east)).length(), 0.0, 1e-6);

    tracker->setIgnoreCartesianCoordinates(true);
    EXPECT_TRUE(tracker->ignoreCartesianCoordinates());
    feed({{10, "0102"}, {161, "0005"}, {41, Wgs84}, {42, East1000}});
    EXPECT_EQ(track->mapPoint(), projected(track->position()));

    // Neither item: position and map point stay, no map point from the old position.
    tracker->setIgnoreWgs84Coordinates(true);
    const QPointF before = track->mapPoint();
    feed({{10, "0102"}, {161, "0005"}, {41, Wgs84}, {42, East1000}});
    EXPECT_EQ(track->mapPoint(), before);
    // The trail grows by one point per report, also for the last one, whose position items were
    // both ignored.
    EXPECT_EQ(track->trail().size(), 3);
}

TEST_F(MlatTrackerTest, StatusLevelVelocityAndIdentity)
{
    // Status 0x40 sets TRE and gives state 3, 0x20 sets CST and gives state 2. In the CDM bits 01
    // gives trend 2, 10 gives 3 and 11 gives 0. Each case reports the same track number, so a
    // status must replace the one before it.
    struct Case
    {
        std::string status;
        int state;
        int trend;
    };
    // CNF, TRE, CST, then CDM in bits 5-4.
    const Case cases[] = {{"80", 0, 1}, {"20", 2, 1}, {"40", 3, 1},
                          {"08", 1, 2}, {"10", 1, 3}, {"18", 1, 0}};
    for (const Case& c : cases) {
        const QSharedPointer<Track> track = feed({{10, "0102"}, {161, "0005"}, {170, c.status}});
        EXPECT_EQ(track->state(), c.state) << c.status;
        EXPECT_EQ(track->verticalTrend(), c.trend) << c.status;
    }
    // 0x008C is 140 quarter flight levels, so 3500 ft. 0xFFD8 is -40 counts of 0.25 m/s, so 10 m/s
    // due south or 19.438 knots. The first octet of I020/245 stands before the eight six-bit
    // characters, and 0x0FFF is octal 7777.
    const QSharedPointer<Track> track = feed({{10, "0102"},
                                              {161, "0005"},
                                              {90, "008C"},
                                              {202, "0000FFD8"},
                                              {220, "4840D6"},
                                              {245, "00"
                                                    "5054D4C72CF4"},
                                              {70, "0FFF"}});
    EXPECT_EQ(track->state(), 1);
    EXPECT_EQ(track->altitude(), 3500);
    EXPECT_TRUE(track->altitudeValid());
    EXPECT_NEAR(track->heading(), 180.0, 1e-9);
    EXPECT_NEAR(track->groundSpeed(), 19.438, 1e-3);
    EXPECT_EQ(track->icaoAddress(), 0x4840D6u);
    EXPECT_EQ(track->callsign(), "TEST1234");
    EXPECT_EQ(track->mode3A(), 07777);
    EXPECT_EQ(store->trackByIcaoAddress(0x4840D6), track);

    // A report without altitude and velocity makes both invalid, while the callsign is kept.
    feed({{10, "0102"}, {161, "0005"}});
    EXPECT_FALSE(track->altitudeValid());
    EXPECT_FALSE(track->groundSpeedValid());
    EXPECT_EQ(track->callsign(), "TEST1234");

    QSignalSpy messages(tracker.get(), &Tracker::message);
    // Track number 0 counts as none, and without an address the record has no key: it is logged
    // and makes no track.
    Block keyless(20, {record(20, {{10, "0102"}, {161, "0000"}})});
    tracker->procAsterixBlock(&keyless);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][1].toString(),
              "MLAT Tracker: CAT020 message has neither valid track number (I020/161) nor "
              "valid Mode-S address (I020/220), ignore.");
    EXPECT_EQ(store->count(), 1);
}
