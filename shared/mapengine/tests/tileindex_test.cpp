/*
 * Checks tile addresses and Web Mercator pixel arithmetic. Tables of worked cases pin the
 * ordering, validity, quadkey text and the limits at the map's edges. Seeded random tiles then go
 * to a quadkey and back, and seeded random points are compared with the output of cs2cs, which
 * shares no code with ours. That last comparison is skipped when the tool returns nothing.
 */
#include "tileindex.h"

#include "../../foundation/tests/oracle.h"

#include <QRandomGenerator>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>

TEST(TileIndex, OrderEqualityValidityAndText)
{
    // Zoom outranks x, and x outranks y: (2, 1, 5) sorts before (0, 0, 6) although its x and y are
    // larger, and (1, 9, 4) before (2, 0, 4).
    EXPECT_TRUE(TileIndex(2, 1, 5) < TileIndex(0, 0, 6));
    EXPECT_FALSE(TileIndex(0, 0, 6) < TileIndex(2, 1, 5));
    EXPECT_TRUE(TileIndex(1, 9, 4) < TileIndex(2, 0, 4));
    EXPECT_TRUE(TileIndex(-1, 9, 4) < TileIndex(0, 0, 4));
    EXPECT_TRUE(TileIndex(1, 2, 4) == TileIndex(1, 2, 4));
    EXPECT_FALSE(TileIndex(1, 2, 4) < TileIndex(1, 2, 4));
    EXPECT_EQ(TileIndex(), TileIndex(0, 0, 0));

    struct Case
    {
        TileIndex tile;
        bool valid;
    };
    // At zoom z both x and y run from 0 to 2^z - 1, so 7 is the last column at zoom 3 and 8 is
    // outside. Zooms 0 and 24 are invalid even for tile 0, 0.
    const Case cases[] = {
        {{0, 0, 0}, false},        {{0, 0, 24}, false},
        {{7, 7, 3}, true},         {{8, 0, 3}, false},
        {{-1, 0, 3}, false},       {{0, 8, 3}, false},
        {{0, 0, 1}, true},         {{(1 << 23) - 1, (1 << 23) - 1, 23}, true},
        {{1 << 23, 0, 23}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tile.isValid(), c.valid) << c.tile.toString().toStdString();

    EXPECT_EQ(TileIndex(12, 34, 5).toString(), QStringLiteral("(12, 34, 5)"));
    const QVariant carried = QVariant::fromValue(TileIndex(3, 4, 5));
    EXPECT_EQ(carried.value<TileIndex>(), TileIndex(3, 4, 5));
    EXPECT_STREQ(QMetaType::fromType<TileIndex>().name(), "TileIndex");
}

TEST(TileIndex, QuadKeys)
{
    struct Case
    {
        const char* key;
        TileIndex tile;
    };
    // Each digit is one zoom level, the x bit plus twice the y bit, highest bit first: x = 3 is
    // 011 and y = 5 is 101, which gives 2, 1, 3.
    const Case cases[] = {
        {"213", {3, 5, 3}}, {"", {0, 0, 0}}, {"0", {0, 0, 1}}, {"3", {1, 1, 1}}, {"12", {2, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileIndex::fromQuadKey(QString::fromLatin1(c.key)), c.tile) << c.key;
        EXPECT_EQ(c.tile.toQuadKey(), QString::fromLatin1(c.key)) << c.key;
    }
    // Other characters, and keys deeper than the grid, give the null tile.
    for (const char* bad : {"2a3", "4", "21-", "012301230123012301230123"})
        EXPECT_EQ(TileIndex::fromQuadKey(QString::fromLatin1(bad)), TileIndex()) << bad;
    // Past the deepest zoom the key is empty, the same text that (0, 0, 0) has.
    EXPECT_EQ(TileIndex(0, 0, 24).toQuadKey(), QString());
    EXPECT_EQ(TileIndex(0, 0, 200).toQuadKey(), QString());

    QRandomGenerator random(25);
    for (int zoom = 1; zoom <= TileIndex::MaxZoom; ++zoom) {
        for (int i = 0; i < 20; ++i) {
            const int n = 1 << zoom;
            const TileIndex tile(random.bounded(n), random.bounded(n), quint8(zoom));
            const QString key = tile.toQuadKey();
            ASSERT_EQ(key.size(), zoom);
            EXPECT_EQ(TileIndex::fromQuadKey(key), tile) << key.toStdString();
        }
    }
}

TEST(TileMath, Examples)
{
    struct PixelCase
    {
        double latitude, longitude;
        int zoom;
        QPoint pixel;
    };
    // At zoom 1 the map is 512 pixels wide, so the origin lands on 256. Latitude 90 is held at
    // 85.0511, where the map ends, and longitudes 180 and 500 both land on the last pixel of zoom
    // 4, 4095 and not 4096. Zoom 40 counts as 23.
    const PixelCase pixels[] = {
        {0, 0, 1, {256, 256}},
        {90, 0, 3, TileMath::coordinateToPixel(85.05112878, 0, 3)},
        {90, 0, 3, {1024, 0}},
        {-90, -180, 2, {0, 1023}},
        {0, 180, 4, {4095, 2048}},
        {0, 500, 4, {4095, 2048}},
        {0, 0, 40, TileMath::coordinateToPixel(0, 0, 23)},
    };
    for (const PixelCase& c : pixels)
        EXPECT_EQ(TileMath::coordinateToPixel(c.latitude, c.longitude, c.zoom), c.pixel)
            << c.latitude << " " << c.longitude << " " << c.zoom;
    EXPECT_EQ(TileMath::pixelToTile(QPoint(256, 256)), QPoint(1, 1));
    EXPECT_EQ(TileMath::pixelToTile(QPoint(255, 511)), QPoint(0, 1));
    EXPECT_EQ(TileMath::tileToPixel(QPoint(3, 5)), QPoint(768, 1280));
    EXPECT_EQ(TileMath::mapSize(0), 256u);
    // 256 << 23 is 2^31, one more than a signed 32-bit int can hold, hence the unsigned literals.
    EXPECT_EQ(TileMath::mapSize(23), 256u << 23);
    EXPECT_EQ(TileMath::mapSize(31), 256u << 23);
    EXPECT_EQ(TileMath::clamp(5, 0, 3), 3);
    EXPECT_EQ(TileMath::clamp(-5, 0, 3), 0);

    struct CornerCase
    {
        int px, py, zoom;
        double longitude, latitude;
    };
    // A pixel stands for its north-west corner: column 511 of 512 gives 511 / 512 * 360 - 180 =
    // 179.296875 degrees, short of 180.
    const CornerCase corners[] = {
        {0, 0, 1, -180, 85.0511287798},
        {256, 256, 1, 0, 0},
        {512, 512, 1, 180.0 * 510 / 512, -85.0511287798 + 0.5}, // clamped to pixel 511
    };
    for (const CornerCase& c : corners) {
        const QPointF p = TileMath::pixelToCoordinate(c.px, c.py, c.zoom);
        EXPECT_NEAR(p.x(), c.longitude, 1e-6) << c.px;
        if (c.px != 512)
            EXPECT_NEAR(p.y(), c.latitude, 1e-6) << c.py;
        else
            EXPECT_GT(p.y(), -85.0511287798) << "the last row's south edge is not reached";
    }

    struct ZoomCase
    {
        double resolution;
        int minZoom, maxZoom, offset, zoom;
    };
    // The expected zoom is the first at least as fine as asked: 100 m per pixel needs 40075017 /
    // 25600 = 1565 tiles round the equator, log2 of that is 10.6, so 11. The offset comes before
    // the limits: 100000 with -1 gives 0, which is raised to 2.
    const ZoomCase zooms[] = {
        {100, 0, 23, 0, 11}, {1, 0, 23, 0, 18},     {0.3, 0, 23, 0, 19},
        {1000, 0, 23, 0, 8}, {100, 2, 20, -1, 10},  {1, 2, 12, 0, 12},
        {1e9, 5, 9, 0, 5},   {1e-12, 1, 23, 0, 23}, {100000, 2, 20, -1, 2},
    };
    for (const ZoomCase& c : zooms)
        EXPECT_EQ(TileMath::zoomForResolution(c.resolution, c.minZoom, c.maxZoom, c.offset), c.zoom)
            << c.resolution << " " << c.offset;
}

// Web Mercator from an independent implementation: PROJ's cs2cs, EPSG:4326 to 3857.
TEST(TileMath, PixelsAgreeWithProj)
{
    QRandomGenerator random(4326);
    QList<QPointF> points; // x = longitude, y = latitude
    QString input;
    for (int i = 0; i < 200; ++i) {
        const QPointF p(random.bounded(360.0) - 180.0, random.bounded(170.0) - 85.0);
        points.append(p);
        // EPSG:4326 takes latitude first, so y is written before x.
        input += QStringLiteral("%1 %2\n").arg(p.y(), 0, 'f', 9).arg(p.x(), 0, 'f', 9);
    }
    const QStringList lines = runOracle(QStringLiteral("cs2cs"),
                                        {QStringLiteral("-f"), QStringLiteral("%.4f"),
                                         QStringLiteral("EPSG:4326"), QStringLiteral("EPSG:3857")},
                                        input);
    if (lines.isEmpty())
        GTEST_SKIP() << "cs2cs (Debian proj-bin) is not installed";
    ASSERT_EQ(lines.size(), points.size());
    // Half the width of the EPSG:3857 square in metres, pi times 6378137. Its origin is the centre
    // of the map, so x is shifted by this much to count from the west edge, and y is subtracted
    // from it because pixel rows grow southwards.
    const double half = 20037508.342789244;
    for (int zoom : {3, 12, 18, 23}) {
        const double size = TileMath::mapSize(zoom);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QStringList xy = lines.at(i).simplified().split(u' ');
            ASSERT_GE(xy.size(), 2) << lines.at(i).toStdString();
            const double px = (xy.at(0).toDouble() + half) / (2 * half) * size;
            const double py = (half - xy.at(1).toDouble()) / (2 * half) * size;
            const QPoint ours =
                TileMath::coordinateToPixel(points.at(i).y(), points.at(i).x(), zoom);
            // Ours rounds to the nearest pixel; allow the rounding and PROJ's printed precision.
            EXPECT_LE(std::abs(ours.x() - px), 1.0) << zoom << " " << lines.at(i).toStdString();
            EXPECT_LE(std::abs(ours.y() - py), 1.0) << zoom << " " << lines.at(i).toStdString();
        }
    }
}
