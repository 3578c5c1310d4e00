/*
 * Gives weather pictures made of polar vectors to a GeoWeatherMap and checks the paths, colours,
 * messages and timers that result. A vector's intensity selects the level whose path receives its
 * sector, and the sector's angular width is either estimated from the spacing of the azimuths or
 * set by hand. The layer builds paths only while visible, so tests switch it on before setPicture,
 * except the one about a picture that waits. Expiry is fired by calling its method by name, so no
 * test waits for a timer.
 */
#include "geoweathermap.h"
#include "layerfixtures.h"
#include "weathercolorscheme.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Vector = WeatherProcessor::PolarVector;

// The expected corner coordinates in the sector test were worked out for this site, so moving it
// invalidates them.
const QGeoCoordinate radarSite(48.0, 11.0);

// Ranges are in nautical miles and the azimuth in degrees. The intensity is narrowed to a byte, so
// values above 255 would wrap.
Vector vector(int intensity, double start, double end, double azimuth)
{
    Vector v;
    v.intensity = quint8(intensity);
    v.startRange = start;
    v.endRange = end;
    v.azimuth = azimuth;
    return v;
}

// One vector per azimuth step, all of one level, ranges 10 to 20 NM.
QList<Vector> sweep(int count, double step, int intensity = 1)
{
    QList<Vector> vectors;
    for (int k = 0; k < count; ++k)
        vectors.append(vector(intensity, 10, 20, k * step));
    return vectors;
}

WeatherProcessor::Picture picture(const QList<Vector>& vectors)
{
    WeatherProcessor::Picture p;
    p.vectors = vectors;
    return p;
}

TEST(GeoWeatherMap, WidthEstimate)
{
    // A step of 0 puts vectors on one azimuth. Three of them rule out that the result 0 comes
    // merely from having too few vectors.
    QList<Vector> oneAzimuth = sweep(1, 0);
    oneAzimuth.append(sweep(1, 0));
    oneAzimuth.append(sweep(1, 0));
    QList<Vector> withNan = sweep(36, 10);
    withNan.append(vector(1, 10, 20, std::numeric_limits<double>::quiet_NaN()));
    const struct
    {
        const char* name;
        QList<Vector> vectors;
        double estimate;
    } cases[] = {
        {"256 steps of 1.40625", sweep(256, 1.40625), 1.41},
        {"azimuths 10 and 20", {vector(1, 1, 2, 10), vector(1, 1, 2, 20)}, 0},
        {"10 degrees apart: capped", sweep(36, 10), 8},
        {"all on one azimuth", oneAzimuth, 0},
        {"a single vector", sweep(1, 0), 0},
        {"steps below three azimuth units", sweep(20, 0.01), 0},
        {"an azimuth that is no number", withNan, 8},
        {"azimuths far out of range",
         {vector(1, 1, 2, -1e300), vector(1, 1, 2, 0), vector(1, 1, 2, 1e300)},
         0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GeoWeatherMap::estimateVectorWidth(c.vectors), c.estimate) << c.name;
}

// The sector of one vector, corner by corner, against GeodSolve on Qt's sphere
// (radius 6371007.2 m): azimuth 45 ± 0.7191 (the estimate 1.41 × 1.02, halved),
// ranges 10 and 20 NM from 48 N 11 E.
TEST(GeoWeatherMap, SectorCornersAndWidthMessage)
{
    MercatorProjector projector;
    GeoWeatherMap map(nullptr, &projector);
    map.setVisibility(true);
    QSignalSpy messages(&map, &GeoWeatherMap::message);
    QList<Vector> vectors = sweep(256, 1.40625);
    // Vector 32 points to 32 × 1.40625 = 45 degrees. As the only one with intensity 3, it has that
    // level's path to itself.
    vectors[32].intensity = 3; // azimuth 45
    map.setPicture(picture(vectors), radarSite);

    ASSERT_EQ(messages.count(), 1);
    // The width used is the estimate plus 2 percent: 1.41 × 1.02 = 1.4382. As this exceeds the
    // spacing of 1.40625, neighbouring sectors overlap slightly and leave no gaps.
    EXPECT_EQ(messages[0][1].toString(), "Calculated polar vector width: 1.4382 degrees.");
    EXPECT_EQ(messages[0][0].value<LogLevel>(), LogLevel::Debug);
    EXPECT_NEAR(map.calculatedVectorWidth(), 1.4382, 1e-12);

    const QPainterPath path = map.levelPath(3);
    // The corner order is part of the check: out along the near azimuth, across at the far range,
    // and back in along the other azimuth.
    ASSERT_EQ(path.elementCount(), 5); // four corners and the closing line
    const QGeoCoordinate corners[] = {
        {48.119108942366161, 11.174186624787644}, // 10 NM, 44.2809
        {48.237953455117989, 11.349181916452460}, // 20 NM, 44.2809
        {48.232014094891639, 11.358017273186007}, // 20 NM, 45.7191
        {48.116146039390451, 11.178604462008950}, // 10 NM, 45.7191
    };
    for (int i = 0; i < 4; ++i) {
        const QPointF expected = mercator(corners[i]);
        EXPECT_NEAR(path.elementAt(i).x, expected.x(), 0.01) << i;
        EXPECT_NEAR(path.elementAt(i).y, expected.y(), 0.01) << i;
    }
    // With the odd-even rule, places where two sectors of a level overlap would be left unfilled.
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);

    // The same spacing again: the width is unchanged and not reported again.
    map.setPicture(picture(sweep(256, 1.40625)), radarSite);
    EXPECT_EQ(messages.count(), 1);
}

TEST(GeoWeatherMap, UnusableVectorsAreNotDrawn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        Vector v;
    } cases[] = {
        {"intensity 8", vector(8, 5, 10, 30)},       {"intensity 255", vector(255, 5, 10, 30)},
        {"empty range", vector(2, 5, 5, 30)},        {"reversed range", vector(2, 10, 5, 30)},
        {"start no number", vector(2, nan, 5, 30)},  {"end no number", vector(2, 1, nan, 30)},
        {"azimuth no number", vector(2, 1, 5, nan)},
    };
    for (const auto& c : cases) {
        // A new map for each case ensures that hasPicture() speaks of this vector alone.
        MercatorProjector projector;
        GeoWeatherMap map(nullptr, &projector);
        map.setVisibility(true);
        map.setPicture(picture({c.v}), radarSite);
        EXPECT_FALSE(map.hasPicture()) << c.name;
        // All levels are checked, so an intensity such as 8 cannot end up in some other level's
        // path either.
        for (int level = 0; level < GeoWeatherMap::levelCount; ++level)
            EXPECT_TRUE(map.levelPath(level).isEmpty()) << c.name << level;
    }
}

TEST(GeoWeatherMap, Settings)
{
    MercatorProjector projector;
    GeoWeatherMap map(nullptr, &projector);
    const struct
    {
        // Widths are held between 360 / 65536, about 0.0055 degrees, and 3 degrees. NaN has to end
        // at the lower bound, which a plain min and max chain does not guarantee, since
        // comparisons with NaN are false.
        double in, stored;
    } widths[] = {{10, 3.0},
                  {0, 360.0 / 65536},
                  {-4, 360.0 / 65536},
                  {std::numeric_limits<double>::quiet_NaN(), 360.0 / 65536},
                  {1.25, 1.25}};
    for (const auto& w : widths) {
        map.setVectorWidth(w.in);
        EXPECT_DOUBLE_EQ(map.vectorWidth(), w.stored) << w.in;
    }

    const QList<QColor> scheme = defaultWeatherColorScheme().colors;
    // Three colours are given for eight levels: the rest come from the default scheme. The first
    // colour loses its alpha of 10, because opacity is a separate value, here cut from 300 to 255.
    map.setColors({QColor(255, 0, 0, 10), Qt::green, Qt::blue}, 300);
    EXPECT_EQ(map.levelColor(0), QColor(255, 0, 0));
    EXPECT_EQ(map.levelColor(2), QColor(Qt::blue));
    EXPECT_EQ(map.levelColor(3), scheme.value(3));
    EXPECT_EQ(map.opacity(), 255);
    map.setColors({}, -5);
    EXPECT_EQ(map.opacity(), 0);
    // Level numbers outside the range give an invalid colour or false instead of reading past the
    // list.
    EXPECT_FALSE(map.levelColor(8).isValid());
    EXPECT_FALSE(map.isLevelVisible(-1));
}

// Expiry runs on a timer; the test reads its setting and fires it by hand.
TEST(GeoWeatherMap, Expiry)
{
    MercatorProjector projector;
    GeoWeatherMap map(nullptr, &projector);
    map.setVisibility(true);
    map.setPicture(picture(sweep(10, 1)), radarSite);
    EXPECT_TRUE(map.isExpiryRunning());
    EXPECT_EQ(map.expiryIntervalMs(), 900000);
    // Validity is in seconds and the timer in milliseconds. Changing it while a picture is shown
    // must alter the running timer without stopping it.
    map.setValidity(60);
    EXPECT_EQ(map.expiryIntervalMs(), 60000);
    EXPECT_TRUE(map.isExpiryRunning());

    QSignalSpy messages(&map, &GeoWeatherMap::message);
    QMetaObject::invokeMethod(&map, "expirePicture");
    EXPECT_FALSE(map.hasPicture());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][1].toString(), "Weather map picture expired (60 seconds).");

    map.setValidity(0);
    // The timer must stay off for a new picture too, since an interval of 0 ms would expire it at
    // once.
    map.setPicture(picture(sweep(10, 1)), radarSite);
    EXPECT_FALSE(map.isExpiryRunning());
}

// A picture that arrives while hidden waits, survives its timer, and is built
// when the layer is shown, the picture announced before the visibility.
TEST(GeoWeatherMap, HiddenPictureBuiltWhenShown)
{
    MercatorProjector projector;
    GeoWeatherMap map(nullptr, &projector);
    map.setPicture(picture(sweep(10, 1)), radarSite);
    EXPECT_FALSE(map.hasPicture());
    // The expiry must spare the waiting picture, otherwise setVisibility(true) below would have
    // nothing to build.
    QMetaObject::invokeMethod(&map, "expirePicture");

    QStringList order;
    // Both handlers write to one list, which keeps the order between the two signals. Separate
    // spies would only give counts.
    QObject::connect(&map, &GeoWeatherMap::pictureChanged, [&] { order << "picture"; });
    QObject::connect(&map, &GeoWeatherMap::visibilityChanged, [&] { order << "visibility"; });
    map.setVisibility(true);
    EXPECT_TRUE(map.hasPicture());
    EXPECT_EQ(order, QStringList({"picture", "visibility"}));

    qint64 count = 0;
    // Starting from -1 shows whether the call really writes its results, as a very fast build may
    // give 0.
    double average = -1, longest = -1;
    map.takeBuildStats(&count, &average, &longest);
    EXPECT_EQ(count, 1);
    EXPECT_GE(average, 0);
    // Reading the statistics also resets them, so the second call reports no builds.
    map.takeBuildStats(&count, &average, &longest);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(average, 0);
    EXPECT_EQ(longest, 0);
}

// Levels fill in order, higher on top; hidden levels and opacity 0 draw nothing.
TEST(GeoWeatherMap, PaintsLevelsInOrder)
{
    MercatorProjector projector;
    GeoWeatherMap map(nullptr, &projector);
    map.setVisibility(true);
    // Two vectors are too few for an estimate, so the width is set by hand. At 3 degrees the
    // sectors are several pixels wide at the point that is read.
    map.setAutoVectorWidth(false);
    map.setVectorWidth(3.0);
    // Level 5 comes first in the list but has to be painted last, so the order of the vectors must
    // not decide what lies on top.
    map.setPicture(picture({vector(5, 10, 20, 90), vector(2, 5, 25, 90)}), radarSite);
    QList<QColor> colours;
    for (int i = 0; i < 8; ++i)
        colours << QColor(10 * i, 100, 200);

    const QSize size(200, 200);
    // 15 NM to the east lies within both ranges, 10 to 20 and 5 to 25, so both levels cover the
    // centre pixel. Turning the view by 30 degrees leaves that point in place.
    const QPointF centre = mercator(radarSite.atDistanceAndAzimuth(15 * 1852, 90));
    auto centrePixel = [&](int opacity) {
        map.setColors(colours, opacity);
        QImage image = layerCanvas(size);
        QPainter painter(&image);
        painter.setTransform(viewTransform(centre, 500, 30, size));
        map.paint(&painter);
        painter.end();
        return image.pixel(100, 100);
    };
    EXPECT_EQ(centrePixel(255), QColor(50, 100, 200).rgb());
    map.setLevelVisibility(5, false);
    // With level 5 hidden, the level 2 sector beneath it shows. At opacity 0 the canvas keeps its
    // white.
    EXPECT_EQ(centrePixel(255), QColor(20, 100, 200).rgb());
    EXPECT_EQ(centrePixel(0), qRgb(255, 255, 255));
}

} // namespace
