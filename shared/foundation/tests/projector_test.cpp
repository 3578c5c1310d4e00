/*
 * Checks three map projections against closed formulas, known points and the answers of PROJ's cct
 * program. The methods write their results into the leading reference arguments and return whether
 * the point was in range: forward() fills x and y in metres, inverse() fills latitude and
 * longitude in degrees. For the PROJ comparison a grid goes to cct as text, and the points that
 * come back are compared with forward() and fed to inverse().
 */
#include "oracle.h"
#include "projector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Equatorial radius of the WGS84 ellipsoid in metres; it has to match the +ellps=WGS84 given to
// cct below.
constexpr double a = 6378137.0;
constexpr double pi = 3.141592653589793;

TEST(MercatorProjector, FixedPoints)
{
    const MercatorProjector mercator;
    // Starting from 1 shows that forward() really wrote the zeros.
    double x = 1, y = 1;
    EXPECT_TRUE(mercator.forward(x, y, 0.0, 0.0));
    EXPECT_NEAR(x, 0.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);

    EXPECT_TRUE(mercator.forward(x, y, 45.0, 10.0));
    // x grows evenly with longitude: 10 degrees give about 1113194.9 m.
    EXPECT_DOUBLE_EQ(x, a * 10.0 * pi / 180.0);
    // First eccentricity of the WGS84 ellipsoid.
    const double e = 0.0818191908426216;
    const double phi = pi / 4;
    const double s = e * std::sin(phi);
    // The tangent of half the angle to the pole is below 1 in the north, so the minus sign makes y
    // positive there. The power term is the correction for the flattened ellipsoid.
    EXPECT_NEAR(y, -std::log(std::tan((pi / 2 - phi) / 2) / std::pow((1 - s) / (1 + s), e / 2)) * a,
                1e-6);
    double lat = 0, lon = 0;
    EXPECT_TRUE(mercator.inverse(lat, lon, x, y));
    EXPECT_NEAR(lat, 45.0, 1e-9);
    EXPECT_NEAR(lon, 10.0, 1e-9);
}

// The projection takes its sines and logarithms from tables of whole degrees;
// every latitude, on a whole degree, half way or in between, keeps the
// textbook formula's value.
TEST(MercatorProjector, EveryLatitudeKeepsTheFormulasValue)
{
    const MercatorProjector mercator;
    const double e = 0.0818191908426216;
    // 0.125 is exact in binary, so the sum never drifts: the loop meets each whole and half degree
    // exactly and ends on 89.5 itself.
    for (double latitude = -89.5; latitude <= 89.5; latitude += 0.125) {
        const double phi = latitude * pi / 180;
        const double s = e * std::sin(phi);
        const double expected =
            -std::log(std::tan((pi / 2 - phi) / 2) / std::pow((1 - s) / (1 + s), e / 2)) * a;
        double x = 0, y = 0;
        EXPECT_TRUE(mercator.forward(x, y, latitude, 0.0));
        EXPECT_NEAR(y, expected, 1e-4) << latitude;
    }
}

// Near a reference latitude y comes from the sine of the latitude: it keeps
// forward()'s value to a few units in the last place wherever it answers, it
// answers within 4 cos(reference) degrees of references up to 88 degrees, and
// declines beyond 89 degrees and far from the reference.
TEST(MercatorProjector, NorthingNearAReferenceKeepsForwardsValue)
{
    const MercatorProjector mercator;
    // 88.0 lies inside the range that must answer, 89.2 in the range that must decline.
    for (const double referenceLatitude : {-64.1, -33.9, 0.0, 0.1, 41.3, 60.3, 88.0, 89.2}) {
        const double phi0 = referenceLatitude * pi / 180;
        const MercatorProjector::Reference reference = MercatorProjector::reference(std::sin(phi0));
        int answered = 0;
        for (double offset = -8.0; offset <= 8.0; offset += 1.0 / 64) {
            const double latitude = referenceLatitude + offset;
            // Beyond 89.5 forward() holds the latitude at its limit, so its y would no longer
            // belong to this latitude.
            if (std::fabs(latitude) > 89.5)
                continue;
            const double phi = latitude * pi / 180;
            // sin(phi) - sin(phi0) as a product, without cancellation.
            const double rise = 2 * std::cos((phi + phi0) / 2) * std::sin((phi - phi0) / 2);
            double y = 0;
            if (!MercatorProjector::northing(y, reference, std::sin(phi), rise)) {
                // Declining is allowed only outside the promised range: at 60.3 degrees 4 cos is
                // about 1.98, so an offset of 1.5 must be answered and one of 3 may be declined.
                EXPECT_FALSE(referenceLatitude < 89.0 && std::fabs(offset) <= 4 * std::cos(phi0))
                    << referenceLatitude << " " << offset;
                continue;
            }
            ++answered;
            EXPECT_LT(referenceLatitude, 89.0);
            double x = 0, expected = 0;
            mercator.forward(x, expected, latitude, 0.0);
            // The tolerance grows with y, about 5e-8 at 5000 km, and the floor of 1 keeps it above
            // zero at the equator, where y is 0.
            EXPECT_NEAR(y, expected, 1e-14 * std::max(1.0, std::fabs(expected)))
                << referenceLatitude << " " << offset;
        }
        if (referenceLatitude < 89.0) {
            // Without this count the test would pass if northing() declined each latitude outside
            // the promised range and inside it were never reached.
            EXPECT_GT(answered, 0) << referenceLatitude;
        }
    }
    // Exact equality: easting() has to round just as this expression does, so even a changed order
    // of its factors can matter.
    EXPECT_EQ(MercatorProjector::easting(10.0), a * 10.0 * pi / 180.0);
}

TEST(MercatorProjector, LatitudeIsLimitedAndLongitudeIsNot)
{
    const MercatorProjector mercator;
    double x, yLimit, yPole, ySouth, yBeyond;
    EXPECT_TRUE(mercator.forward(x, yLimit, 89.5, 0.0));
    EXPECT_TRUE(mercator.forward(x, yPole, 90.0, 0.0));
    EXPECT_TRUE(mercator.forward(x, yBeyond, 123.0, 0.0));
    EXPECT_TRUE(mercator.forward(x, ySouth, -90.0, 0.0));
    // Latitudes above 89.5 give the very same y as 89.5, even 123, which is no latitude at all.
    EXPECT_EQ(yPole, yLimit);
    EXPECT_EQ(yBeyond, yLimit);
    EXPECT_NEAR(ySouth, -yLimit, 1e-6);

    double y;
    EXPECT_TRUE(mercator.forward(x, y, 0.0, 190.0));
    // pi * a is the x of 180 degrees; 190 runs on past it and is not wrapped to -170.
    EXPECT_GT(x, pi * a);
}

TEST(MercatorProjector, InverseBeyondTheWorldAnswersFalseButWrites)
{
    const MercatorProjector mercator;
    double lat = 99, lon = 99;
    // One metre past the eastern edge is about 9e-6 degrees too far: the answer is false, yet both
    // outputs are written and the longitude stays just above 180.
    EXPECT_FALSE(mercator.inverse(lat, lon, pi * a + 1.0, 0.0));
    EXPECT_NEAR(lat, 0.0, 1e-12);
    EXPECT_GT(lon, 180.0);
    EXPECT_TRUE(mercator.inverse(lat, lon, -pi * a + 1.0, 1e7));
    // One metre inside the western edge is about 9e-6 degrees from -180, which just fits the
    // tolerance.
    EXPECT_NEAR(lon, -180.0, 1e-5);
    EXPECT_LT(lat, 90.0);
}

TEST(StereographicProjector, AboutTheCentre)
{
    const StereographicProjector stereo(40.0, 116.0);
    double x = 1, y = 1;
    EXPECT_TRUE(stereo.forward(x, y, 40.0, 116.0));
    EXPECT_NEAR(x, 0.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);

    EXPECT_TRUE(stereo.forward(x, y, 41.0, 117.0));
    EXPECT_GT(x, 0.0);
    EXPECT_GT(y, 0.0);
    double lat, lon;
    EXPECT_TRUE(stereo.inverse(lat, lon, x, y));
    EXPECT_NEAR(lat, 41.0, 1e-9);
    EXPECT_NEAR(lon, 117.0, 1e-9);

    EXPECT_TRUE(stereo.inverse(lat, lon, 0.0, 0.0));
    // The centre must come back exactly, so zero distance may not end in a division of zero by
    // zero.
    EXPECT_EQ(lat, 40.0);
    EXPECT_EQ(lon, 116.0);
}

TEST(SimpleProjector, SixtyNauticalMilesPerDegree)
{
    const SimpleProjector simple;
    double x, y;
    EXPECT_TRUE(simple.forward(x, y, 1.0, -2.0));
    // One degree is 60 * 1852 = 111120 m both ways: longitude is not shortened by the cosine of
    // the latitude, so -2 degrees give -222240 m.
    EXPECT_DOUBLE_EQ(x, -2.0 * 60 * 1852);
    EXPECT_DOUBLE_EQ(y, 60.0 * 1852);
    double lat, lon;
    EXPECT_TRUE(simple.inverse(lat, lon, x, y));
    EXPECT_DOUBLE_EQ(lat, 1.0);
    EXPECT_DOUBLE_EQ(lon, -2.0);
}

struct GridPoint
{
    double latitude;
    double longitude;
};

// Runs PROJ's cct forward over the grid and answers the projected points.
std::vector<std::pair<double, double>> cctForward(const QStringList& projection,
                                                  const std::vector<GridPoint>& grid)
{
    QString input;
    // cct reads longitude before latitude, the reverse of forward()'s arguments, then height and
    // time. Ten decimals of a degree are about a hundredth of a millimetre.
    for (const GridPoint& p : grid)
        input +=
            QStringLiteral("%1 %2 0 0\n").arg(p.longitude, 0, 'f', 10).arg(p.latitude, 0, 'f', 10);
    const QStringList lines =
        runOracle(QStringLiteral("cct"),
                  QStringList{QStringLiteral("-d"), QStringLiteral("6")} + projection, input);
    std::vector<std::pair<double, double>> out;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 2)
            out.emplace_back(fields[0].toDouble(), fields[1].toDouble());
    }
    return out;
}

// Forward agrees with PROJ to a millimetre, and the inverse of PROJ's point
// comes back to the grid point (a millimetre is about 1e-8 degrees).
void checkAgainstCct(const Projector& projector, const QStringList& projection,
                     const std::vector<GridPoint>& grid)
{
    const auto expected = cctForward(projection, grid);
    // runOracle also answers an empty list when the tool fails. The skip returns from this helper
    // only, so a caller's loop goes on.
    if (expected.empty())
        GTEST_SKIP() << "cct (proj-bin) is not installed";
    // Points are paired by index, so a single dropped line would shift the rest.
    ASSERT_EQ(expected.size(), grid.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        double x, y;
        ASSERT_TRUE(projector.forward(x, y, grid[i].latitude, grid[i].longitude));
        EXPECT_NEAR(x, expected[i].first, 1e-3) << grid[i].latitude << " " << grid[i].longitude;
        EXPECT_NEAR(y, expected[i].second, 1e-3) << grid[i].latitude << " " << grid[i].longitude;
        double lat, lon;
        // The inverse starts from PROJ's point, not from our own, so equal errors in forward() and
        // inverse() cannot cancel out.
        ASSERT_TRUE(projector.inverse(lat, lon, expected[i].first, expected[i].second));
        EXPECT_NEAR(lat, grid[i].latitude, 1e-8);
        EXPECT_NEAR(lon, grid[i].longitude, 1e-8);
    }
}

TEST(MercatorProjector, AgreesWithProjOverAGrid)
{
    std::vector<GridPoint> grid;
    for (double lat = -89.0; lat <= 89.0; lat += 4.45)
        for (double lon = -180.0; lon <= 180.0; lon += 7.5)
            grid.push_back({lat, lon});
    // Adds the latitude limit itself, close to the 180 degree meridian.
    grid.push_back({89.5, 179.9});
    checkAgainstCct(MercatorProjector(),
                    {QStringLiteral("+proj=merc"), QStringLiteral("+ellps=WGS84")}, grid);
}

TEST(StereographicProjector, AgreesWithProjOverAGrid)
{
    const struct
    {
        double latitude;
        double longitude;
    } centres[] = {{40.0, 116.0}, {-33.9, 151.2}, {51.47, -0.45}, {0.0, 0.0}};
    // The centres cover both hemispheres, and the grid about (0, 0) crosses the equator and the
    // zero meridian, where signs change.
    for (const auto& c : centres) {
        std::vector<GridPoint> grid;
        for (double dlat = -8.0; dlat <= 8.0; dlat += 0.8)
            for (double dlon = -10.0; dlon <= 10.0; dlon += 1.25)
                grid.push_back({c.latitude + dlat, c.longitude + dlon});
        const QStringList projection{QStringLiteral("+proj=stere"),
                                     QStringLiteral("+lat_0=%1").arg(c.latitude),
                                     QStringLiteral("+lon_0=%1").arg(c.longitude),
                                     QStringLiteral("+k_0=1"), QStringLiteral("+ellps=WGS84")};
        // Failures inside the helper name only the grid point; the trace adds the centre.
        SCOPED_TRACE(projection.join(u' ').toStdString());
        checkAgainstCct(StereographicProjector(c.latitude, c.longitude), projection, grid);
    }
}

} // namespace
