// The surface radar tracker over hand-built CAT010 reports, and the near
// placement that its polar positions take.

#include "pipeline/smrtracker.h"
#include "trackertestkit.h"

#include <cmath>

using namespace trackerkit;

namespace {

constexpr double AzimuthStep = 360.0 / 65536.0;

// I010/040 of a range in metres and an azimuth in steps of 360/65536 degrees.
std::string polar(int metres, int steps)
{
    char text[9];
    std::snprintf(text, sizeof text, "%04X%04X", metres, steps);
    return text;
}

// Placement as the surface radar's tracker does it, and as the other
// trackers do, called directly.
class NearPlacement : public Tracker
{
public:
    using Tracker::Tracker;
    void procAsterixBlock(const ast_datablock_t*) override {}
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}
    void placeNear(Track& track, const QGeoCoordinate& origin, double range, double azimuth,
                   int steps)
    {
        setNearPolarPosition(track, origin, range, azimuth, steps);
        placeAndTrail(track);
    }
    void placeFar(Track& track, const QGeoCoordinate& origin, double range, double azimuth)
    {
        setPolarPosition(track, origin, range, azimuth);
        placeAndTrail(track);
    }
};

} // namespace

class SmrTrackerTest : public LocatedTrackerSession<SmrSensorInfo, SmrTracker, 10>
{
};

// Reports without a track number or without a polar position make no track;
// the others set the surface track's kind, state, position and velocity, each
// report afresh.
TEST_F(SmrTrackerTest, ReportsGiveSurfaceTracksWithStateAndVelocity)
{
    EXPECT_FALSE(feed({{10, "0102"}, {40, polar(1200, 0x2000)}}));
    EXPECT_FALSE(feed({{10, "0102"}, {161, "0005"}, {42, "00640064"}}));
    EXPECT_EQ(store->count(), 0);

    struct Case
    {
        std::string status;   // I010/170, empty for none
        std::string velocity; // I010/200, empty for none
        int metres, steps;
        int state;
        double knots, heading; // NaN: not valid
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"80", "01004000", 1200, 0x2000, 0, 56.25, 90.0}, // CNF: in initialisation
        {"00", "", 2977, 0xFFFF, 1, none, none},          // confirmed
        {"", "00808000", 0, 0, 1, 28.125, 180.0},         // no status: confirmed
        {"01"
         "00",
         "", 15000, 0x5555, 1, none, none}, // extended status, beyond 8 km
    };
    const QGeoCoordinate origin(40.0, -3.5);
    int points = 0;
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> items = {
            {10, "0102"}, {40, polar(c.metres, c.steps)}, {161, "0005"}};
        if (!c.status.empty())
            items.push_back({170, c.status});
        if (!c.velocity.empty())
            items.push_back({200, c.velocity});
        const QSharedPointer<Track> track = feed(items);
        ASSERT_TRUE(track) << c.metres;
        EXPECT_EQ(track->sensorType(), 8);
        EXPECT_TRUE(track->smr());
        EXPECT_EQ(track->state(), c.state) << c.metres;
        EXPECT_EQ(track->groundSpeedValid(), !std::isnan(c.knots)) << c.metres;
        EXPECT_EQ(track->headingValid(), !std::isnan(c.heading)) << c.metres;
        EXPECT_DOUBLE_EQ(track->groundSpeed(), std::isnan(c.knots) ? 0.0 : c.knots);
        EXPECT_DOUBLE_EQ(track->heading(), std::isnan(c.heading) ? 0.0 : c.heading);
        const QGeoCoordinate expected =
            origin.atDistanceAndAzimuth(c.metres, c.steps * AzimuthStep);
        EXPECT_LT(track->position().distanceTo(expected), 1e-6) << c.metres;
        EXPECT_EQ(track->mapPoint(), projected(track->position())) << c.metres;
        EXPECT_EQ(track->trailPoints().size(), ++points);
    }
    EXPECT_EQ(store->count(), 1);
}

// Near sensors of every latitude, from the equator to the poles and across
// the antimeridian, out to well beyond the near sums' reach and on the radars'
// azimuth steps (given as steps or not) and between them: the near placement
// lies within a micrometre of the general one and of Qt Positioning's
// geodesic, and its map point is the projector's for its position.
TEST_F(SmrTrackerTest, NearPlacementAgreesWithTheGeneralOneAndTheGeodesic)
{
    StereographicProjector stereographic(40.0, -3.5);
    NearPlacement mercator(store, &projector);
    NearPlacement other(store, &stereographic);
    Track near(1, clock), far(2, clock);
    const QGeoCoordinate origins[] = {{41.3, 2.1},     {40.0, -3.5},   {-33.9, 151.2},
                                      {0.0, 179.9999}, {0.01, -180.0}, {64.1, -21.9},
                                      {78.2, 15.6},    {-88.95, 0.0},  {89.5, 10.0}};
    const double ranges[] = {0.0,    0.5,    7.0,    100.0,   1852.0, 2977.0,
                             4500.0, 8000.0, 9260.0, 15000.0, 40000.0};
    const int steps[] = {0, 1, 255, 256, 8191, 16384, 21845, 32768, 40000, 49152, 65535};
    struct Azimuth
    {
        double degrees;
        int steps;
    };
    std::vector<Azimuth> azimuths;
    for (int s : steps)
        azimuths.push_back({s * AzimuthStep, s});
    // Between the steps, and a count that is not the azimuth's.
    azimuths.push_back({123.456, -1});
    azimuths.push_back({123.456, 22478});
    azimuths.push_back({359.99999, 65535});
    double farthest = 0;
    for (const QGeoCoordinate& origin : origins) {
        for (double range : ranges) {
            for (const Azimuth& azimuth : azimuths) {
                const auto where = [&] {
                    return testing::Message()
                           << origin.latitude() << " " << origin.longitude() << " " << range << " "
                           << azimuth.degrees << " " << azimuth.steps;
                };
                mercator.placeNear(near, origin, range, azimuth.degrees, azimuth.steps);
                mercator.placeFar(far, origin, range, azimuth.degrees);
                const QGeoCoordinate geodesic = origin.atDistanceAndAzimuth(range, azimuth.degrees);
                const double off = near.position().distanceTo(far.position());
                farthest = std::max(farthest, off);
                EXPECT_LT(off, 1e-6) << where();
                EXPECT_LT(near.position().distanceTo(geodesic), 1e-6) << where();
                ASSERT_TRUE(near.mapPointValid());
                EXPECT_EQ(near.mapPoint(), projected(near.position())) << where();

                other.placeNear(near, origin, range, azimuth.degrees, azimuth.steps);
                double x = 0, y = 0;
                stereographic.forward(x, y, near.position().latitude(),
                                      near.position().longitude());
                EXPECT_EQ(near.mapPoint(), QPointF(x, y)) << where();
            }
        }
    }
    std::printf("[near] farthest from the general placement: %.2g m\n", farthest);
}

// An invalid sensor location gives an invalid position, as the general
// placement does, and a valid one afterwards places again.
TEST_F(SmrTrackerTest, NearPlacementFromAnInvalidOriginIsInvalid)
{
    NearPlacement tracker(store, &projector);
    Track track(1, clock);
    tracker.placeNear(track, QGeoCoordinate(), 1000.0, 90.0, 16384);
    EXPECT_FALSE(track.positionValid());
    const QGeoCoordinate origin(40.0, -3.5);
    tracker.placeNear(track, origin, 1000.0, 90.0, 16384);
    ASSERT_TRUE(track.positionValid());
    EXPECT_LT(track.position().distanceTo(origin.atDistanceAndAzimuth(1000.0, 90.0)), 1e-6);
}
