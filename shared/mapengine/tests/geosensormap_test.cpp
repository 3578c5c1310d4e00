/*
 * Drives GeoSensorMap on its own: sensor descriptions go in through setSensor, antenna events
 * through the two update calls, and the results come back as coverage rectangles, marker angles,
 * signals and painted pixels. Numeric checks compare Mercator coordinates of known compass points,
 * while pixel checks count exact colours inside rectangles of a 400 by 400 canvas whose centre is
 * the sensor. SensorScene ties projector, map and hand-set clock together for the painting tests.
 * An antenna event has to come before the clock is moved on, because the age of a line counts from
 * its event.
 */
#include "geosensormap.h"
#include "layerfixtures.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QGeoCoordinate site(50.0, 10.0);

// Ranges go in as nautical miles and the layer reports metres, so 250 becomes 250 * 1852 = 463000
// in the checks below. The raw pointer passes straight to the returned SensorInfoPtr, which owns
// it from then on.
SensorInfoPtr radar(bool primary, bool secondary, uint psr, uint ssr, bool modeS = false)
{
    auto* r = new RadarSensorInfo;
    r->setLocation(site);
    r->setCapabilities(primary, secondary, modeS);
    r->setPsrCoverage(psr);
    r->setSsrCoverage(ssr);
    return SensorInfoPtr(r);
}

// A radar layer on a manual clock, viewed at 2 km per pixel around the site.
struct SensorScene
{
    SensorScene() : map(nullptr, &projector), clock(new ManualClock)
    {
        map.setClock(clock);
        map.setAntennaLineColor(Qt::blue);
        map.setSensor(radar(true, true, 80, 250));
    }

    QImage paint(double ratio = 1.0)
    {
        QImage image = layerCanvas(size, ratio);
        QPainter painter(&image);
        painter.setTransform(viewTransform(mercator(site), 2000, 0, size));
        map.paint(&painter);
        return image;
    }

    // Members are built in the order they stand here, so the projector exists when the map
    // receives its address and outlives it on destruction. Keep it above the map.
    MercatorProjector projector;
    GeoSensorMap map;
    QSharedPointer<ManualClock> clock;
    const QSize size{400, 400};
};

// Ranges checked against GeodSolve on Qt's sphere (radius 6371007.2 m): the
// compass points at 80 and 250 NM from 50 N 10 E.
TEST(GeoSensorMap, CoverageFollowsGreatCircleCompassPoints)
{
    SensorScene scene;
    struct Ring
    {
        QRectF rect;
        double north, east, south, west; // latitudes of N/S, longitudes of E/W
        double eastLatitude;
    };
    const Ring rings[] = {
        {scene.map.coverage1(), 51.332433385518428, 12.072367935150075, 48.667566614481579,
         7.927632064849925, 49.981540415541446},
        {scene.map.coverage2(), 54.163854329745085, 16.461700155150194, 45.836145670254915,
         3.538299844849807, 49.820103510356667},
    };
    for (const Ring& r : rings) {
        // Mercator y grows northwards, so top() holds the northern latitude and the height comes
        // out negative. East and west are compared at eastLatitude instead of 50 degrees, since a
        // great circle leaving due east has dropped to 49.98 degrees after 80 NM and to 49.82
        // after 250. The tolerance is in projected metres.
        EXPECT_NEAR(r.rect.top(), mercator(QGeoCoordinate(r.north, 10)).y(), 0.01);
        EXPECT_NEAR(r.rect.bottom(), mercator(QGeoCoordinate(r.south, 10)).y(), 0.01);
        EXPECT_NEAR(r.rect.right(), mercator(QGeoCoordinate(r.eastLatitude, r.east)).x(), 0.01);
        EXPECT_NEAR(r.rect.left(), mercator(QGeoCoordinate(r.eastLatitude, r.west)).x(), 0.01);
        EXPECT_LT(r.rect.height(), 0); // turned proper by the mirroring view
    }
    EXPECT_EQ(scene.map.antennaRange(), 463000u);
}

TEST(GeoSensorMap, CoverageByKind)
{
    MercatorProjector projector;
    GeoSensorMap map(nullptr, &projector);
    auto adsb = [](uint nm) {
        auto* s = new AdsbSensorInfo;
        s->setLocation(site);
        s->setCoverage(nm);
        return SensorInfoPtr(s);
    };
    auto smr = [] {
        auto* s = new SmrSensorInfo;
        s->setLocation(site);
        s->setCoverage(2.5);
        return SensorInfoPtr(s);
    };
    struct Case
    {
        const char* name;
        SensorInfoPtr sensor;
        bool first, second;
        quint32 range;
    };
    const Case cases[] = {
        {"both channels", radar(true, true, 80, 250), true, true, 463000},
        {"primary only", radar(true, false, 80, 250), true, false, 148160},
        {"secondary only", radar(false, true, 80, 250), true, false, 463000},
        {"Mode S only", radar(false, false, 80, 250, true), true, false, 463000},
        {"neither channel", radar(false, false, 80, 250), false, false, 0},
        {"ADS-B 0 NM", adsb(0), false, false, 0},
        {"ADS-B 120 NM", adsb(120), true, false, 0},
        {"SMR 2.5 NM", smr(), true, false, 0},
    };
    for (const Case& c : cases) {
        map.setSensor(c.sensor);
        // A ring that exists has negative height, as its top edge is the northern one, so the
        // height is tested for being nonzero and not for being positive.
        const auto positive = [](const QRectF& r) { return r.width() > 0 && r.height() != 0; };
        EXPECT_EQ(positive(map.coverage1()), c.first) << c.name;
        EXPECT_EQ(positive(map.coverage2()), c.second) << c.name;
        if (c.sensor->type() == SensorInfo::Radar) {
            EXPECT_EQ(map.antennaRange(), c.range) << c.name;
        }
        EXPECT_TRUE(map.hasPosition()) << c.name;
    }
    map.setSensor(SensorInfoPtr());
    EXPECT_FALSE(map.hasPosition());
    EXPECT_TRUE(map.coverage1().isEmpty());
}

TEST(GeoSensorMap, NorthMarkerAzimuth)
{
    const struct
    {
        double azimuth; // last antenna azimuth; negative: none yet
        // The marker stands 11.25 degrees ahead of the last azimuth, as 100 gives 111.25, except
        // close to north, where it snaps to 0. Both 15 and 345 still count as away from north and
        // give 26.25 and 356.25, whereas 14.9 and 350.5 snap. Without an earlier azimuth the
        // marker is at 0 too.
        double marker;
    } cases[] = {{350.5, 0}, {100, 111.25}, {14.9, 0}, {15, 26.25}, {345, 356.25}, {-1, 0}};
    for (const auto& c : cases) {
        MercatorProjector projector;
        GeoSensorMap map(nullptr, &projector);
        if (c.azimuth >= 0)
            map.updateAntennaAzimuth(c.azimuth);
        map.updateAntennaNorthMark();
        EXPECT_DOUBLE_EQ(map.northMarkAzimuth(), c.marker) << c.azimuth;
    }
}

// Lines show for 800 ms after their event, timed by the injected clock.
TEST(GeoSensorMap, AntennaLineEastOfSensorWhileFresh)
{
    SensorScene scene;
    scene.map.setCoverageVisibility(false);
    scene.map.updateAntennaAzimuth(90);
    const QRgb blue = qRgb(0, 0, 255);
    const struct
    {
        qint64 age;
        bool drawn;
    } ages[] = {{0, true}, {799, true}, {800, false}, {900, false}};
    for (const auto& a : ages) {
        // Only the clock moves between paints, so the same event ages from 0 to 900 ms. The line
        // is gone at exactly 800.
        scene.clock->setElapsedMs(a.age);
        const QImage image = scene.paint();
        // The great circle heading east from 50 N bends slightly south.
        EXPECT_EQ(countColour(image, blue, QRect(220, 195, 180, 20)) > 100, a.drawn) << a.age;
        EXPECT_EQ(countColour(image, blue, QRect(0, 0, 198, 400)), 0) << a.age;
        EXPECT_EQ(countColour(image, blue, QRect(0, 0, 400, 197)), 0) << a.age;
    }
}

// Before any azimuth the antenna line stays away, but a north crossing shows
// the marker, pointing north.
TEST(GeoSensorMap, NorthMarkerWithoutAzimuth)
{
    SensorScene scene;
    scene.map.setCoverageVisibility(false);
    scene.map.updateAntennaNorthMark();
    const QImage image = scene.paint();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_GT(countColour(image, red, QRect(195, 0, 10, 180)), 100);
    EXPECT_EQ(countColour(image, red, QRect(0, 206, 400, 194)), 0);
    EXPECT_EQ(countColour(image, qRgb(0, 0, 255)), 0);
}

TEST(GeoSensorMap, SymbolCentredAndCoverageDrawn)
{
    SensorScene scene;
    const QRgb green = qRgb(0x00, 0x66, 0x33);
    // The 32-pixel symbol lies within 16 device-independent pixels of the sensor.
    for (double ratio : {1.0, 1.5}) {
        scene.map.setCoverageVisibility(false);
        const QImage image = scene.paint(ratio);
        // In device pixels the box starts at 184 and is 32 wide at ratio 1, and starts at 276 and
        // is 48 wide at ratio 1.5. Equal counts inside and over the whole image show that no
        // symbol pixel falls outside it.
        const QRect box(int(184 * ratio), int(184 * ratio), int(32 * ratio), int(32 * ratio));
        const int inside = countColour(image, green, box);
        EXPECT_GT(inside, 50 * ratio * ratio) << ratio;
        EXPECT_EQ(countColour(image, green), inside) << ratio;
    }
    scene.map.setCoverageVisibility(true);
    const QImage image = scene.paint();
    // The 80 NM circle crosses the line east of the sensor: 148,160 m at 50 N are
    // about 230,500 Mercator metres, 115 pixels.
    const int x = 200 + int((scene.map.coverage1().right() - mercator(site).x()) / 2000);
    EXPECT_GT(countColour(image, green, QRect(x - 2, 150, 5, 100)), 10);
    // Between the symbol, which ends before x = 216, and the first ring near x = 315 there must be
    // no green: the circle is an outline without filling.
    EXPECT_EQ(countColour(image, green, QRect(240, 198, 60, 5)), 0);
}

TEST(GeoSensorMap, Signals)
{
    MercatorProjector projector;
    GeoSensorMap map(nullptr, &projector);
    QSignalSpy changed(&map, &GeoSensorMap::sensorChanged);
    QSignalSpy visibility(&map, &GeoSensorMap::visibilityChanged);
    map.setColor(Qt::yellow);
    map.setColor(Qt::yellow);
    EXPECT_EQ(changed.count(), 1);
    // A colour set twice signals once, but the line visibility signals on both calls even though
    // the second changes nothing, hence 1 + 2 = 3. Hiding the layer uses the other signal and
    // leaves this count alone.
    map.setAntennaLineVisibility(true);
    map.setAntennaLineVisibility(true);
    EXPECT_EQ(changed.count(), 3);
    map.setVisibility(false);
    map.setVisibility(false);
    EXPECT_EQ(visibility.count(), 2);
    map.updateAntennaAzimuth(10); // hidden: no repaint asked
    map.updateAntennaNorthMark();
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
