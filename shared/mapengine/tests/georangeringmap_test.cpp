#include "georangeringmap.h"
#include "layerfixtures.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QGeoCoordinate centre(50.0, 10.0);

// Compass points of rings of 10, 20 and 30 NM around 50 N 10 E by GeodSolve on
// Qt's sphere (radius 6371007.2 m): north and south latitudes, east and west
// longitudes, and the latitude of the east and west points.
TEST(GeoRangeRingMap, RingsThroughGreatCircleCompassPoints)
{
    MercatorProjector projector;
    GeoRangeRingMap rings(nullptr, &projector);
    rings.setRings(centre, 3, 10.0);
    const struct
    {
        double metres;
        double north, south, east, west, sideLatitude;
    } expected[] = {
        {18520, 50.166554173189802, 49.833445826810198, 10.259111259117292, 9.740888740882708,
         49.999711501691891},
        {37040, 50.333108346379603, 49.666891653620389, 10.518216298993044, 9.481783701006956,
         49.998846019592314},
        {55560, 50.499662519569412, 49.500337480430588, 10.777308901491505, 9.222691098508495,
         49.997403592172795},
    };
    ASSERT_EQ(rings.rings().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QRectF r = rings.rings()[i];
        const auto& e = expected[i];
        EXPECT_NEAR(r.top(), mercator(QGeoCoordinate(e.north, 10)).y(), 0.01) << e.metres;
        EXPECT_NEAR(r.bottom(), mercator(QGeoCoordinate(e.south, 10)).y(), 0.01) << e.metres;
        EXPECT_NEAR(r.right(), mercator(QGeoCoordinate(e.sideLatitude, e.east)).x(), 0.01);
        EXPECT_NEAR(r.left(), mercator(QGeoCoordinate(e.sideLatitude, e.west)).x(), 0.01);
    }
    EXPECT_TRUE(rings.isValid());
}

// Settings that give no rings are stored, emit nothing and leave the layer
// invalid, so the compositor draws nothing. A negative count is one of them.
TEST(GeoRangeRingMap, NoRings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        QGeoCoordinate centre;
        int number;
        double distance;
    } cases[] = {
        {"invalid centre", QGeoCoordinate(), 3, 10},
        {"no rings", centre, 0, 10},
        {"negative count", centre, -3, 10},
        {"most negative count", centre, std::numeric_limits<int>::min(), 10},
        {"zero distance", centre, 3, 0},
        {"negative distance", centre, 3, -1},
        {"NaN distance", centre, 3, nan},
    };
    for (const auto& c : cases) {
        MercatorProjector projector;
        GeoRangeRingMap rings(nullptr, &projector);
        QSignalSpy changed(&rings, &GeoRangeRingMap::ringChanged);
        rings.setRings(c.centre, c.number, c.distance);
        EXPECT_FALSE(rings.isValid()) << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
        EXPECT_EQ(rings.ringNumber(), c.number) << c.name;
        EXPECT_TRUE(rings.rings().isEmpty()) << c.name;
    }
}

TEST(GeoRangeRingMap, HugeCountIsCapped)
{
    MercatorProjector projector;
    GeoRangeRingMap rings(nullptr, &projector);
    rings.setRings(centre, std::numeric_limits<int>::max(), 1.0);
    EXPECT_TRUE(rings.isValid());
    EXPECT_EQ(rings.rings().size(), GeoRangeRingMap::maxRingNumber);
}

TEST(GeoRangeRingMap, CentreAtPointKeepsThePoint)
{
    MercatorProjector projector;
    GeoRangeRingMap rings(nullptr, &projector);
    const QPointF point = mercator(centre) + QPointF(0.3, -0.7);
    rings.setRingsAtPoint(point, 2, 5.0);
    EXPECT_EQ(rings.centerPoint(), point);
    EXPECT_NEAR(rings.center().latitude(), 50.0, 1e-5);
    EXPECT_NEAR(rings.center().longitude(), 10.0, 1e-5);
    EXPECT_EQ(rings.rings().size(), 2);
}

// The centre dot stays 8 × 8 pixels and the ring line one pixel wide at every zoom.
TEST(GeoRangeRingMap, DotAndLinesKeepPixelSize)
{
    MercatorProjector projector;
    GeoRangeRingMap rings(nullptr, &projector);
    rings.setColor(Qt::blue);
    rings.setRings(centre, 1, 10.0);
    const QSize size(300, 300);
    const QRgb blue = qRgb(0, 0, 255);
    QRect firstDot;
    for (double resolution : {400.0, 40.0}) {
        QImage image = layerCanvas(size);
        QPainter painter(&image);
        painter.setTransform(viewTransform(mercator(centre), resolution, 0, size));
        rings.paint(&painter);
        painter.end();
        // The dot's outline and fill cover the 8 × 8 square and nothing beyond it.
        QRect dot;
        for (int y = 135; y < 165; ++y)
            for (int x = 135; x < 165; ++x)
                if (image.pixel(x, y) == blue)
                    dot |= QRect(x, y, 1, 1);
        EXPECT_TRUE(QRect(146, 146, 9, 9).contains(dot)) << resolution;
        EXPECT_GE(dot.width(), 8);
        EXPECT_GE(dot.height(), 8);
        if (firstDot.isNull())
            firstDot = dot;
        EXPECT_EQ(dot, firstDot) << resolution;
        if (resolution == 400.0) {
            // 18,520 m at 50 N are about 28,800 Mercator metres: 72 pixels up;
            // the dashed line is one pixel thick wherever it is drawn.
            const int y =
                150 - int(std::round((rings.rings()[0].top() - mercator(centre).y()) / 400));
            int columns = 0;
            for (int x = 140; x < 160; ++x) {
                int lit = 0;
                for (int row = y - 3; row <= y + 3; ++row)
                    lit += image.pixel(x, row) == blue;
                EXPECT_LE(lit, 1) << x;
                columns += lit;
            }
            EXPECT_GT(columns, 5);
        }
    }
}

TEST(GeoRangeRingMap, Signals)
{
    MercatorProjector projector;
    GeoRangeRingMap rings(nullptr, &projector);
    QSignalSpy changed(&rings, &GeoRangeRingMap::ringChanged);
    QSignalSpy visibility(&rings, &GeoRangeRingMap::visibilityChanged);
    rings.setColor(rings.color());
    EXPECT_EQ(changed.count(), 0);
    rings.setColor(Qt::red);
    EXPECT_EQ(changed.count(), 1);
    rings.setVisibility(false);
    rings.setVisibility(false);
    EXPECT_EQ(visibility.count(), 2);
    rings.setRings(centre, 2, 5);
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
