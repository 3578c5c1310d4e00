/*
 * Supplies a sample map and the comparisons that tell whether a map survived being written and
 * read back. A test takes fullMap, sends it through a file format and hands both maps to
 * expectSameMap, which walks the groups in order and passes lines, coordinates and pictures to the
 * smaller helpers. Tolerance and null handling are parameters because the formats keep different
 * amounts of detail. The helpers report through googletest macros, so they return nothing and must
 * be called from a running test.
 */
#pragma once

#include "mapdata.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

// A map with every element kind, null and empty texts, invalid coordinates and a
// picture: the round trips of both formats start from it.
inline QPixmap testPicture()
{
    // Width and height differ and each pixel has its own colour, so a swapped axis or a mirrored
    // picture shows up. Red reaches 6 * 30 = 180 and green 4 * 50 = 200, both within a byte. Alpha
    // is full, so premultiplied storage cannot round the colours.
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 30, y * 50, 200, 255));
    return QPixmap::fromImage(image);
}

inline MapData fullMap()
{
    MapData map;
    map.name = QStringLiteral("EDDF");
    map.title = QStringLiteral("Frankfurt \u00e4\u00f6\u00fc");
    // Empty but not null, in contrast to the comment field, so a format that keeps the difference
    // can be tested for it.
    map.description = QStringLiteral("");
    map.author = QStringLiteral("ops & <nav>");
    map.version = QStringLiteral("3");
    // comment stays a null text

    MapGroup runways;
    runways.name = QStringLiteral("runways");
    runways.styleClass = QStringLiteral("rwy");
    // The last point is a default coordinate and so invalid; a round trip must keep it in its
    // place rather than drop it. The next polyline has neither name nor points, to cover a count
    // of zero.
    runways.polylines.append(MapPolyline{
        QStringLiteral("07C/25C"),
        {QGeoCoordinate(50.0325, 8.5342), QGeoCoordinate(50.0450, 8.5870), QGeoCoordinate()}});
    runways.polylines.append(MapPolyline{QString(), {}});
    // Southern latitudes and a western longitude bring in negative numbers of both kinds.
    runways.polygons.append(
        MapPolygon{QStringLiteral("apron"),
                   {QGeoCoordinate(-33.9461, 151.1772), QGeoCoordinate(-33.95, 151.18),
                    QGeoCoordinate(-33.96, -0.5)}});
    runways.symbols.append(MapSymbol{QStringLiteral("FFM"), QStringLiteral("vordme"),
                                     QGeoCoordinate(50.0536, 8.6372)});
    runways.symbols.append(MapSymbol{QString(), QStringLiteral("ndb"), QGeoCoordinate()});
    runways.labels.append(
        MapLabel{QStringLiteral("l1"), QStringLiteral("TWR"), QGeoCoordinate(50.04, 8.56)});
    MapImage chart;
    chart.name = QStringLiteral("chart");
    chart.file = QStringLiteral("chart.png");
    chart.pixmap = testPicture();
    chart.northWest = QGeoCoordinate(50.1, 8.4);
    chart.southEast = QGeoCoordinate(49.9, 8.7);
    runways.images.append(chart);
    map.groups.append(runways);

    MapGroup empty; // a group with empty texts and no elements
    empty.name = QStringLiteral("");
    map.groups.append(empty);
    return map;
}

// Two null pixmaps count as equal, a null and a real one do not. Both sides are converted to one
// pixel format first, because a decoded picture may be stored in another layout with the same
// colours.
inline bool sameImage(const QPixmap& a, const QPixmap& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Compares two coordinates; `tolerance` 0 asks for bit-exact values.
inline void expectSameCoordinate(const QGeoCoordinate& a, const QGeoCoordinate& b, double tolerance)
{
    EXPECT_EQ(a.isValid(), b.isValid());
    // An invalid default coordinate holds NaN, which is near to nothing, not even itself. Once
    // both are known to be alike in validity, the numbers of invalid ones are left out.
    if (!a.isValid())
        return;
    EXPECT_NEAR(a.latitude(), b.latitude(), tolerance);
    EXPECT_NEAR(a.longitude(), b.longitude(), tolerance);
}

// Serves polylines and polygons alike, as both have a name and a list of coordinates.
template <typename Line>
void expectSameLines(const QList<Line>& a, const QList<Line>& b, double tolerance)
{
    // The sizes must agree before the loops index both lists. A failed ASSERT leaves only this
    // function, so expectSameMap goes on to the next list.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        ASSERT_EQ(a[i].coordinates.size(), b[i].coordinates.size());
        for (qsizetype j = 0; j < a[i].coordinates.size(); ++j)
            expectSameCoordinate(a[i].coordinates[j], b[i].coordinates[j], tolerance);
    }
}

// Every field alike. `nullMatters` also tells null from empty texts (binary only).
inline void expectSameMap(const MapData& a, const MapData& b, double tolerance, bool nullMatters)
{
    // QString treats null and empty as equal under ==, so telling them apart needs the separate
    // isNull comparison.
    auto text = [nullMatters](const QString& x, const QString& y) {
        EXPECT_EQ(x, y);
        if (nullMatters) {
            EXPECT_EQ(x.isNull(), y.isNull()) << x.toStdString();
        }
    };
    text(a.name, b.name);
    text(a.title, b.title);
    text(a.description, b.description);
    text(a.author, b.author);
    text(a.version, b.version);
    text(a.comment, b.comment);
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (qsizetype g = 0; g < a.groups.size(); ++g) {
        const MapGroup &x = a.groups[g], &y = b.groups[g];
        text(x.name, y.name);
        text(x.styleClass, y.styleClass);
        expectSameLines(x.polylines, y.polylines, tolerance);
        expectSameLines(x.polygons, y.polygons, tolerance);
        ASSERT_EQ(x.symbols.size(), y.symbols.size());
        for (qsizetype i = 0; i < x.symbols.size(); ++i) {
            text(x.symbols[i].name, y.symbols[i].name);
            text(x.symbols[i].type, y.symbols[i].type);
            expectSameCoordinate(x.symbols[i].coordinate, y.symbols[i].coordinate, tolerance);
        }
        ASSERT_EQ(x.labels.size(), y.labels.size());
        for (qsizetype i = 0; i < x.labels.size(); ++i) {
            text(x.labels[i].name, y.labels[i].name);
            text(x.labels[i].caption, y.labels[i].caption);
            expectSameCoordinate(x.labels[i].coordinate, y.labels[i].coordinate, tolerance);
        }
        ASSERT_EQ(x.images.size(), y.images.size());
        for (qsizetype i = 0; i < x.images.size(); ++i) {
            text(x.images[i].name, y.images[i].name);
            text(x.images[i].file, y.images[i].file);
            EXPECT_TRUE(sameImage(x.images[i].pixmap, y.images[i].pixmap));
            expectSameCoordinate(x.images[i].northWest, y.images[i].northWest, tolerance);
            expectSameCoordinate(x.images[i].southEast, y.images[i].southEast, tolerance);
        }
    }
}

// Counts each line as one plus its points, and each symbol, label or image as one; groups add
// nothing themselves. For fullMap the polylines give 4 + 1, the polygon 4, and two symbols, a
// label and an image 4 more: 13.
inline int elementCount(const MapData& map)
{
    int n = 0;
    for (const MapGroup& g : map.groups) {
        for (const MapPolyline& p : g.polylines)
            n += 1 + int(p.coordinates.size());
        for (const MapPolygon& p : g.polygons)
            n += 1 + int(p.coordinates.size());
        n += int(g.symbols.size() + g.labels.size() + g.images.size());
    }
    return n;
}
