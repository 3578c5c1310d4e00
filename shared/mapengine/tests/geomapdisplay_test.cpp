#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geosensormap.h"
#include "geovideomap.h"
#include "geoweathermap.h"
#include "layerfixtures.h"
#include "mapstylesheet.h"
#include "orvexbinmapfile.h"
#include "orvexxmlmapfile.h"
#include "testfiles.h"
#include "tileindex.h"
#include "tileprovider.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QGeoCoordinate spot(50.0, 10.0);

// A map of one group whose square polygon covers `half` degrees around the spot.
MapData squareMap(const QString& title, const QString& styleClass, double half = 0.05)
{
    MapData data;
    data.title = title;
    MapGroup g;
    g.name = g.styleClass = styleClass;
    const double la = spot.latitude(), lo = spot.longitude();
    g.polygons.append(
        MapPolygon{"sq",
                   {QGeoCoordinate(la - half, lo - half), QGeoCoordinate(la - half, lo + half),
                    QGeoCoordinate(la + half, lo + half), QGeoCoordinate(la + half, lo - half)}});
    data.groups.append(g);
    return data;
}

template <typename File>
void writeMap(const QString& path, MapFile::Format format, const MapData& data)
{
    File file;
    ASSERT_TRUE(file.open(QFileInfo(path), format, MapFile::WriteMode)) << path.toStdString();
    file.write(data);
    ASSERT_TRUE(file.close());
}

// Fills the offline tree of a provider with tiles of one colour around the spot,
// at the zoom the provider picks for `resolution`.
void writeOfflineTiles(const TileProvider& provider, double resolution, const QColor& colour)
{
    const int zoom = provider.zoomForResolution(resolution);
    const QPoint centre =
        TileMath::pixelToTile(TileMath::coordinateToPixel(spot.latitude(), spot.longitude(), zoom));
    QImage tile(256, 256, QImage::Format_ARGB32);
    tile.fill(colour);
    for (int x = centre.x() - 2; x <= centre.x() + 2; ++x) {
        for (int y = centre.y() - 2; y <= centre.y() + 2; ++y) {
            const QString path = provider.offlineTilePath(TileIndex(x, y, quint8(zoom)));
            ASSERT_FALSE(path.isEmpty());
            QDir().mkpath(QFileInfo(path).path());
            // Tiles are recognised by their content, whatever the file's suffix.
            ASSERT_TRUE(tile.save(path, "PNG")) << path.toStdString();
        }
    }
}

// Debug lines written while a test runs.
QStringList debugLines;
void collectDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    debugLines << text;
}

struct Compositor
{
    Compositor() : display(&projector), clock(new ManualClock) { display.setClock(clock); }

    QTransform view(double resolution = 20, double rotation = 0) const
    {
        return viewTransform(mercator(spot), resolution, rotation, size);
    }

    QImage paint(const QTransform& transform, double ratio = 1.0)
    {
        QImage image = layerCanvas(size, ratio);
        QPainter painter(&image);
        painter.setTransform(transform);
        display.paint(&painter);
        return image;
    }

    // The picture once everything drawn beside the GUI thread for this view is in.
    QImage settledPaint(const QTransform& transform, double ratio = 1.0)
    {
        paint(transform, ratio);
        display.finishRendering();
        return paint(transform, ratio);
    }

    QRgb centre(const QTransform& transform) { return settledPaint(transform).pixel(100, 100); }

    // Both tile layers read only their offline trees in `dir`: FAA charts at the
    // bottom, OpenAIP on top.
    void offlineTiles(const QTemporaryDir& dir, double resolution)
    {
        display.setFaaTileOptions(0, dir.filePath("faa"), false, true, true);
        display.setOpenAipTileOptions(QString(), dir.filePath("openaip"), false, true, true);
        const QPointF c = mercator(spot);
        const QPointF half(size.width() / 2.0 * resolution, size.height() / 2.0 * resolution);
        display.requestTileMap(QPoint(int(c.x() - half.x()), int(c.y() + half.y())),
                               QPoint(int(c.x() + half.x()), int(c.y() - half.y())), resolution);
        display.setTileMapVisibility(true);
    }

    MercatorProjector projector;
    GeoMapDisplay display;
    QSharedPointer<ManualClock> clock;
    QSize size{200, 200};
};

// An index with a legacy entry, a file named twice, a damaged binary map and a
// file that is not there: the usable maps load, the damaged one as far as it
// reads, and each problem is reported.
// Radar video of full strength all around a surface radar, `cells` cells of
// 10 m out from it.
void showVideoAround(GeoVideoMap& video, const QSharedPointer<SmrSensorInfo>& smr,
                     const QGeoCoordinate& site, int cells)
{
    video.setSensor(smr);
    video.setHighColor(QColor(10, 20, 30));
    video.setThreshold(0);
    for (int azimuth = 0; azimuth < 360; ++azimuth) {
        VideoProcessor::Radial radial;
        radial.startAzimuth = azimuth;
        radial.endAzimuth = azimuth + 1;
        radial.cellRange = 10;
        radial.cellCount = cells;
        radial.valueMask = 255;
        radial.amplitudes = QByteArray(cells, char(255));
        video.addRadials(radial, site);
    }
}

TEST(GeoMapDisplay, LoadsMapIndex)
{
    QTemporaryDir dir;
    writeMap<OrvexXmlMapFile>(dir.filePath("a.xml"), MapFile::XmlFormat, squareMap("a", "x"));
    writeMap<OrvexXmlMapFile>(dir.filePath("b.xml"), MapFile::XmlFormat, squareMap("b", "x"));
    writeMap<OrvexXmlMapFile>(dir.filePath("c.xml"), MapFile::XmlFormat, squareMap("c", "x"));
    MapData big = squareMap("d", "x");
    big.groups.append(big.groups[0]);
    writeMap<OrvexBinMapFile>(dir.filePath("d.map"), MapFile::BinaryFormat, big);
    QByteArray bytes = readBytes(dir.filePath("d.map"));
    writeBytes(dir.filePath("d.map"), bytes.left(bytes.size() - 20));
    writeBytes(dir.filePath("map.idx"), R"(<maps>
  <file format="xml" priority="10">a.xml</file>
  <file format="xml" priority="50">b.xml</file>
  <file format="legacy">old.mapx</file>
  <file format="xml" priority="60" visible="true">a.xml</file>
  <file format="xml" priority="60">c.xml</file>
  <file format="map" priority="70">d.map</file>
  <file format="xml">missing.xml</file>
</maps>)");

    Compositor c;
    QSignalSpy loaded(&c.display, &GeoMapDisplay::staticMapLoaded);
    QSignalSpy log(&c.display, &GeoMapDisplay::logMessage);
    QSignalSpy polluted(&c.display, &GeoMapDisplay::polluted);
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    const bool ok = c.display.loadMapIndex(dir.filePath("map.idx"));
    qInstallMessageHandler(previous);
    ASSERT_TRUE(ok);

    EXPECT_TRUE(debugLines.contains("Unrecognized map format: legacy."))
        << debugLines.join('\n').toStdString();
    EXPECT_EQ(loaded.count(), 5);
    EXPECT_EQ(polluted.count(), 0);
    QStringList titles;
    QList<quint32> priorities;
    for (const auto& map : c.display.staticMaps()) {
        titles << map->title();
        priorities << map->priority();
    }
    EXPECT_EQ(titles, QStringList({"b", "a", "c", "d"}));
    EXPECT_EQ(priorities, QList<quint32>({50, 60, 60, 70}));
    EXPECT_TRUE(c.display.staticMap(QDir(dir.path()).filePath("a.xml"))->isVisible());

    QStringList warnings;
    for (const QList<QVariant>& line : log)
        if (line[0].value<LogLevel>() == LogLevel::Warning)
            warnings << line[1].toString();
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains("d.map") && warnings[0].contains("damaged"));
    EXPECT_TRUE(warnings[1].contains("missing.xml"));

    // Elements listed in priority order; the damaged map keeps what it read.
    const QList<GeoElement*>& elements = c.display.staticElements();
    EXPECT_EQ(elements.size(), 4);
    for (qsizetype i = 1; i < elements.size(); ++i)
        EXPECT_LE(elements[i - 1]->priority, elements[i]->priority);
    EXPECT_EQ(elements.last()->map, c.display.staticMaps().last().data());
}

TEST(GeoMapDisplay, RefusesUnusableIndex)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("broken.idx"), "<maps><file format=\"xml\">a.xml</fi");
    Compositor c;
    // Each refusal says why in the message pane, the reader's own error included.
    QSignalSpy log(&c.display, &GeoMapDisplay::logMessage);
    EXPECT_FALSE(c.display.loadMapIndex(dir.filePath("nothing.idx")));
    EXPECT_FALSE(c.display.loadMapIndex(dir.path()));
    EXPECT_FALSE(c.display.loadMapIndex(dir.filePath("broken.idx")));
    ASSERT_EQ(log.size(), 3);
    for (const QList<QVariant>& message : log)
        EXPECT_EQ(message.at(0).value<LogLevel>(), LogLevel::Warning);
    EXPECT_TRUE(log.at(2).at(1).toString().contains("broken.idx"));
    EXPECT_TRUE(log.at(2).at(1).toString().contains("not usable: "));
}

// Every reload frees the maps of the one before.
TEST(GeoMapDisplay, ReloadingAnIndexFreesTheOldMaps)
{
    QTemporaryDir dir;
    writeMap<OrvexXmlMapFile>(dir.filePath("a.xml"), MapFile::XmlFormat, squareMap("a", "x"));
    writeBytes(dir.filePath("map.idx"),
               "<maps><file format=\"xml\" visible=\"true\">a.xml</file></maps>");
    Compositor c;
    QList<QWeakPointer<GeoStaticMap>> earlier;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(c.display.loadMapIndex(dir.filePath("map.idx")));
        earlier << c.display.staticMaps().first().toWeakRef();
        c.paint(c.view());
    }
    for (int i = 0; i < 99; ++i)
        EXPECT_TRUE(earlier[i].isNull()) << i;
    EXPECT_EQ(c.display.staticElements().size(), 1);
}

// A preview map that its caller drops stays listed and alive until it is
// removed; only then does it go, with its elements.
TEST(GeoMapDisplay, PreviewMapsLiveUntilRemoved)
{
    Compositor c;
    EXPECT_TRUE(c.display.addStaticMap(MapData(), true).isNull());
    QWeakPointer<GeoStaticMap> weak =
        c.display.addStaticMap(squareMap("p", "red"), true).toWeakRef();
    c.display.styleForClass("red")->brush = QBrush(Qt::red);
    ASSERT_FALSE(weak.isNull());
    EXPECT_EQ(c.centre(c.view()), qRgb(255, 0, 0));

    QSignalSpy polluted(&c.display, &GeoMapDisplay::polluted);
    c.display.removeStaticMap(weak.toStrongRef());
    EXPECT_TRUE(weak.isNull());
    EXPECT_TRUE(c.display.staticElements().isEmpty());
    EXPECT_EQ(polluted.count(), 1);
    EXPECT_EQ(c.centre(c.view()), qRgb(0xAD, 0xAD, 0xAD));
    c.display.removeStaticMap({});
}

TEST(GeoMapDisplay, PictureIsOneAndAHalfWindows)
{
    Compositor c;
    c.size = QSize(800, 600);
    c.display.addStaticMap(squareMap("p", "x"), true);
    c.paint(c.view(), 1.5);
    EXPECT_EQ(c.display.cachedPictureSize(), QSize(1800, 1350));
    EXPECT_EQ(c.display.cachedPictureMargin(), QPointF(200, 150));
}

// Within 200 ms of a rendering a pan shifts the old picture, also in a rotated
// view; later the picture is rendered anew on another thread while the old one
// shows shifted, and taken by the next paint.
TEST(GeoMapDisplay, PanShiftsCachedPicture)
{
    for (double rotation : {0.0, 30.0}) {
        Compositor c;
        c.display.addStaticMap(squareMap("p", "red", 0.01), true);
        c.display.styleForClass("red")->brush = QBrush(Qt::red);
        const QTransform view = c.view(20, rotation);
        const QImage first = c.paint(view);
        EXPECT_EQ(c.display.staticRenderCount(), 1);

        c.clock->advanceMs(199);
        const QTransform panned = view * QTransform::fromTranslate(10, 0);
        const QImage shifted = c.paint(panned);
        EXPECT_EQ(c.display.staticRenderCount(), 1) << rotation;
        for (int y = 20; y < 180; y += 7)
            for (int x = 20; x < 180; x += 7)
                EXPECT_EQ(shifted.pixel(x + 10, y), first.pixel(x, y))
                    << rotation << " " << x << "," << y;

        c.paint(view);
        EXPECT_EQ(c.display.staticRenderCount(), 1) << "shifted back";
        c.clock->advanceMs(1);
        const QImage waiting = c.paint(panned);
        EXPECT_EQ(waiting, shifted) << rotation;
        c.display.finishRendering();
        EXPECT_EQ(c.display.staticRenderCount(), 2) << rotation;
        const QImage rendered = c.paint(panned);
        for (int y = 20; y < 180; y += 7)
            for (int x = 20; x < 180; x += 7)
                EXPECT_EQ(rendered.pixel(x + 10, y), first.pixel(x, y))
                    << rotation << " " << x << "," << y;
        c.paint(panned);
        EXPECT_EQ(c.display.staticRenderCount(), 2) << "same view, same picture";
        c.paint(c.view(10, rotation));
        EXPECT_EQ(c.display.staticRenderCount(), 2) << "a zoom renders beside the GUI thread";
        c.display.finishRendering();
        EXPECT_EQ(c.display.staticRenderCount(), 3) << "a zoom renders anew";
    }
}

TEST(GeoMapDisplay, WhatRendersAnew)
{
    Compositor c;
    auto a = c.display.addStaticMap(squareMap("a", "x"), true);
    c.display.addStaticMap(squareMap("b", "x"), true);
    const QTransform view = c.view();
    c.paint(view);
    const struct
    {
        const char* name;
        std::function<void()> change;
        int renders;
    } steps[] = {
        {"nothing", [] {}, 1},
        {"all maps hidden and shown",
         [&] {
             c.display.setStaticMapsVisibility(false);
             c.paint(view);
             c.display.setStaticMapsVisibility(true);
         },
         1},
        {"one map hidden", [&] { a->setVisibility(false); }, 2},
        {"smooth pixmaps", [&] { c.display.setSmoothPixmapTransform(true); }, 3},
        {"smooth pixmaps again", [&] { c.display.setSmoothPixmapTransform(true); }, 3},
        {"another pixel ratio", [&] { c.paint(view, 2.0); }, 5},
    };
    for (const auto& s : steps) {
        s.change();
        c.paint(view);
        EXPECT_EQ(c.display.staticRenderCount(), s.renders) << s.name;
    }
}

// Styles are shared and updated in place: a map built before the style sheet
// draws with it. A sheet that cannot be read changes nothing.
TEST(GeoMapDisplay, StyleSheetReachesBuiltMaps)
{
    QTemporaryDir dir;
    MapStyleSheet sheet;
    MapStyleClass green("x");
    green.color = Qt::green;
    green.pen = QPen(Qt::green);
    green.brush = QBrush(Qt::green);
    sheet.classes.insert("x", green);
    ASSERT_TRUE(sheet.save(dir.filePath("style.mss"), nullptr));
    writeBytes(dir.filePath("bad.mss"), "<style><class name=");

    Compositor c;
    c.display.addStaticMap(squareMap("a", "x"), true);
    EXPECT_EQ(c.centre(c.view()), qRgb(0, 0, 0));
    QSignalSpy log(&c.display, &GeoMapDisplay::logMessage);
    EXPECT_FALSE(c.display.loadStyleSheet(dir.filePath("bad.mss")));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.at(0).at(1).toString().startsWith("Style sheet " + dir.filePath("bad.mss")));
    EXPECT_EQ(c.centre(c.view()), qRgb(0, 0, 0));
    EXPECT_TRUE(c.display.loadStyleSheet(dir.filePath("style.mss")));
    EXPECT_EQ(c.centre(c.view()), qRgb(0, 255, 0));
}

TEST(GeoMapDisplay, StaticSymbolSize)
{
    Compositor c;
    const struct
    {
        QSize set, kept;
    } cases[] = {
        {{24, 24}, {24, 24}}, {{0, 48}, {24, 24}}, {{48, -1}, {24, 24}}, {{48, 48}, {48, 48}}};
    for (const auto& s : cases) {
        c.display.setStaticSymbolSize(s.set);
        EXPECT_EQ(c.display.staticSymbolSize(), s.kept);
    }
}

// Each layer in its own colour over the view's centre: switching them on from
// the bottom up, the top pixel is always the layer just switched on.
TEST(GeoMapDisplay, PaintOrder)
{
    QTemporaryDir dir;
    Compositor c;
    const QTransform view = c.view();
    c.display.setBackgroundColor(QColor(1, 2, 3));
    EXPECT_EQ(c.centre(view), qRgb(1, 2, 3));

    c.offlineTiles(dir, 20);
    writeOfflineTiles(*c.display.provider(TileProvider::Faa), 20, QColor(200, 100, 0));
    writeOfflineTiles(*c.display.provider(TileProvider::OpenAip), 20, QColor(100, 0, 200));
    ASSERT_TRUE(c.display.setTileMapProvider(1, true, TileProvider::Faa));
    EXPECT_FALSE(c.display.tileMapTiles(1).isEmpty());
    EXPECT_EQ(c.centre(view), qRgb(200, 100, 0));
    ASSERT_TRUE(c.display.setTileMapProvider(0, true, TileProvider::OpenAip));
    EXPECT_EQ(c.centre(view), qRgb(100, 0, 200));

    GeoWeatherMap& weather = *c.display.weatherMap();
    weather.setColors({Qt::cyan, Qt::cyan, Qt::cyan}, 255);
    weather.setAutoVectorWidth(false);
    weather.setVectorWidth(3);
    WeatherProcessor::Picture picture;
    picture.vectors.append(WeatherProcessor::PolarVector{2, 10, 20, 90});
    weather.setPicture(picture, spot.atDistanceAndAzimuth(15 * 1852, 270));
    weather.setVisibility(true);
    EXPECT_EQ(c.centre(view), qRgb(0, 255, 255));

    c.display.addStaticMap(squareMap("s", "magenta"), true);
    c.display.styleForClass("magenta")->brush = QBrush(Qt::magenta);
    c.display.styleForClass("magenta")->pen = QPen(Qt::magenta);
    EXPECT_EQ(c.centre(view), qRgb(255, 0, 255));

    auto* sensor = new RadarSensorInfo;
    sensor->setLocation(spot);
    c.display.sensorMap()->setColor(Qt::yellow);
    c.display.sensorMap()->setSensor(SensorInfoPtr(sensor));
    EXPECT_EQ(c.centre(view), qRgb(255, 255, 0));

    GeoRangeRingMap& rings = *c.display.rangeRingMap();
    rings.setColor(Qt::blue);
    rings.setRings(spot, 3, 1);
    rings.setVisibility(true);
    EXPECT_EQ(c.centre(view), qRgb(0, 0, 255));

    // Radar video all around a surface radar 1 km west of the spot.
    GeoVideoMap& video = *c.display.videoMap();
    const QGeoCoordinate smrSite = spot.atDistanceAndAzimuth(1000, 270);
    auto smr = QSharedPointer<SmrSensorInfo>::create();
    smr->setLocation(smrSite);
    showVideoAround(video, smr, smrSite, 300);
    video.setVisibility(true);
    EXPECT_EQ(c.centre(view), qRgb(10, 20, 30));
}

// The bottom layer's logo sits 5 pixels from the left and 4 above the bottom
// row, its attribution ends 4 pixels inside the right edge, in black over a
// light map; both stay upright in a rotated view.
TEST(GeoMapDisplay, LogoAndAttribution)
{
    QTemporaryDir dir;
    Compositor c;
    c.display.setBackgroundColor(Qt::white);
    c.offlineTiles(dir, 20);
    c.display.setTileMapProvider(1, true, TileProvider::Faa);
    const TileProvider& faa = *c.display.provider(TileProvider::Faa);
    const QPixmap logo = faa.logo();
    ASSERT_FALSE(logo.isNull());
    const int logoHeight = int(logo.deviceIndependentSize().height());
    const int advance = QFontMetrics(QFont()).horizontalAdvance(faa.attribution());
    for (double rotation : {0.0, 40.0}) {
        const QImage image = c.paint(c.view(20, rotation));
        // The placeholder logo's disc, 15 pixels into a 30-pixel-high logo.
        const QColor disc = image.pixelColor(5 + 15, 199 - logoHeight - 4 + 15);
        EXPECT_EQ(disc, QColor(0x00, 0x26, 0x64)) << rotation;
        EXPECT_EQ(image.pixelColor(4, 199 - logoHeight - 4 + 15), QColor(Qt::white)) << rotation;

        QRect text;
        for (int y = 150; y < 200; ++y)
            for (int x = 68; x < 200; ++x) // right of the 60-pixel-wide logo
                if (qGray(image.pixel(x, y)) < 128)
                    text |= QRect(x, y, 1, 1);
        EXPECT_LE(text.right(), 199 - 4) << rotation;
        EXPECT_GE(text.right(), 199 - 4 - 2) << rotation;
        EXPECT_NEAR(text.left(), 199 - advance - 4, 2) << rotation;
        EXPECT_LE(text.bottom(), 199 - 4 + 3) << rotation; // descenders only below the baseline
        EXPECT_GE(text.bottom(), 199 - 4 - 1) << rotation;
    }
}

TEST(GeoMapDisplay, TileProviderChoice)
{
    Compositor c;
    QSignalSpy log(&c.display, &GeoMapDisplay::logMessage);
    QSignalSpy polluted(&c.display, &GeoMapDisplay::polluted);
    const QSharedPointer<TileProvider> top = c.display.tileMapProvider(0);
    EXPECT_EQ(top->service(), TileProvider::OpenAip);
    EXPECT_EQ(c.display.tileMapProvider(1)->service(), TileProvider::Bing);

    EXPECT_FALSE(c.display.setTileMapProvider(0, true, TileProvider::Bing));
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log[0][0].value<LogLevel>(), LogLevel::Warning);
    EXPECT_EQ(log[0][1].toString(), "Invalid Tiles Map Provider (Top Layer).");
    EXPECT_EQ(c.display.tileMapProvider(0), top);
    EXPECT_FALSE(top->isEnabled());

    EXPECT_FALSE(c.display.setTileMapProvider(1, true, 7));
    EXPECT_EQ(log[1][1].toString(), "Invalid Tiles Map Provider (Bottom Layer).");
    EXPECT_FALSE(c.display.setTileMapProvider(2, true, 1));
    EXPECT_EQ(log.count(), 2);
    EXPECT_EQ(polluted.count(), 0);

    // The same service again: no message, but enabled and repainted.
    EXPECT_TRUE(c.display.setTileMapProvider(0, true, TileProvider::OpenAip));
    EXPECT_EQ(log.count(), 2);
    EXPECT_TRUE(top->isEnabled());
    EXPECT_EQ(polluted.count(), 1);

    EXPECT_TRUE(c.display.setTileMapProvider(0, true, TileProvider::TiandituAnnotation));
    EXPECT_EQ(log.count(), 3);
    EXPECT_EQ(log[2][0].value<LogLevel>(), LogLevel::Info);
    EXPECT_TRUE(log[2][1].toString().startsWith("Reset Tiles Map Provider (Top Layer): "));
    // The old provider no longer feeds the layer.
    emit top->tilesReady({GeoImagePtr::create()}, true);
    EXPECT_TRUE(c.display.tileMapTiles(0).isEmpty());
}

// Every layer of the compositor in a 200 × 200 view at 20 m a pixel, each with
// edges in the window: bottom tiles everywhere, a weather band, a small static
// square, a radar north-east of the spot, rings and a video disc south-west.
void showEveryLayer(Compositor& c, const QTemporaryDir& dir)
{
    c.offlineTiles(dir, 20);
    writeOfflineTiles(*c.display.provider(TileProvider::Faa), 20, QColor(200, 100, 0));
    ASSERT_TRUE(c.display.setTileMapProvider(1, true, TileProvider::Faa));

    GeoWeatherMap& weather = *c.display.weatherMap();
    weather.setColors({Qt::cyan, Qt::cyan, Qt::cyan}, 200);
    weather.setAutoVectorWidth(false);
    weather.setVectorWidth(3);
    WeatherProcessor::Picture picture;
    picture.vectors.append(WeatherProcessor::PolarVector{2, 14, 16, 90});
    weather.setPicture(picture, spot.atDistanceAndAzimuth(15 * 1852, 270));
    weather.setVisibility(true);

    c.display.addStaticMap(squareMap("s", "magenta", 0.004), true);
    c.display.styleForClass("magenta")->brush = QBrush(Qt::magenta);
    c.display.styleForClass("magenta")->pen = QPen(Qt::darkMagenta, 2);

    auto* sensor = new RadarSensorInfo;
    sensor->setLocation(spot.atDistanceAndAzimuth(1000, 45));
    c.display.sensorMap()->setColor(Qt::yellow);
    c.display.sensorMap()->setSensor(SensorInfoPtr(sensor));

    GeoRangeRingMap& rings = *c.display.rangeRingMap();
    rings.setColor(Qt::blue);
    rings.setRings(spot, 3, 0.4);
    rings.setVisibility(true);

    GeoVideoMap& video = *c.display.videoMap();
    const QGeoCoordinate smrSite = spot.atDistanceAndAzimuth(1200, 225);
    auto smr = QSharedPointer<SmrSensorInfo>::create();
    smr->setLocation(smrSite);
    showVideoAround(video, smr, smrSite, 30);
    video.setVisibility(true);
}

// Pixels of `shown` inside `area` whose colour `expected` has nowhere within
// one pixel: a shifted picture may round half pixels (a few mixed colours where
// two rounded edges meet), a stale one is off by the whole move (hundreds).
int pixelsAstray(const QImage& shown, const QImage& expected, const QRect& area)
{
    int astray = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = expected.valid(x + dx, y + dy) &&
                            expected.pixel(x + dx, y + dy) == shown.pixel(x, y);
            astray += !found;
        }
    }
    return astray;
}

// After the view moves, pans a little, turns or zooms, the settled picture is
// the one a fresh compositor draws for that view: no layer is left behind in a
// kept picture, at both pixel ratios, north up and rotated. A pan inside the
// shift window is right to a pixel before anything is drawn again, where the
// old window showed (the radar video's picture covers the window alone); a turn or a
// zoom first shows the kept pictures turned or scaled, drawing nothing on the
// GUI thread.
TEST(GeoMapDisplay, EveryLayerMovesWithTheView)
{
    QTemporaryDir dir;
    const QRgb magenta = qRgb(255, 0, 255);
    const QRgb video = qRgb(10, 20, 30);
    for (const double ratio : {1.0, 1.5}) {
        for (const double rotation : {0.0, 30.0}) {
            Compositor c;
            showEveryLayer(c, dir);
            const QTransform start = c.view(20, rotation);
            c.settledPaint(start, ratio);
            const struct
            {
                const char* name;
                QTransform view;
                bool shifted; // drawn from the shifted pictures at first
                QPoint move;  // since the step before
            } steps[] = {
                {"pan", start * QTransform::fromTranslate(37, -21), true, {37, -21}},
                {"small pan", start * QTransform::fromTranslate(40, -19), true, {3, 2}},
                {"turn",
                 start * QTransform::fromTranslate(-100, -100) * QTransform().rotate(25) *
                     QTransform::fromTranslate(100, 100),
                 false,
                 {}},
                {"zoom", c.view(16, rotation), false, {}},
                {"back", start, false, {}},
            };
            for (const auto& step : steps) {
                const qint64 renders = c.display.staticRenderCount();
                const QImage first = c.paint(step.view, ratio);
                EXPECT_EQ(c.display.staticRenderCount(), renders) << step.name;
                EXPECT_GT(countColour(first, magenta), 10) << step.name;
                EXPECT_GT(countColour(first, video), 10) << step.name;
                c.clock->advanceMs(250);
                c.paint(step.view, ratio);
                c.display.finishRendering();
                c.paint(step.view, ratio);
                const QImage settled = c.paint(step.view, ratio);

                Compositor fresh;
                showEveryLayer(fresh, dir);
                const QImage expected = fresh.settledPaint(step.view, ratio);
                EXPECT_EQ(settled, expected)
                    << step.name << " ratio " << ratio << " rotation " << rotation;
                if (step.shifted) {
                    const QRect window(QPoint(0, 0), c.size * ratio);
                    const QRect shown = window.translated(step.move * ratio) & window;
                    EXPECT_LT(pixelsAstray(first, expected, shown), 16)
                        << step.name << " ratio " << ratio << " rotation " << rotation;
                }
            }
        }
    }
}

// Hiding any one layer takes exactly its pixels away, with one repaint request,
// also from a composition kept whole; showing it again brings the same picture.
TEST(GeoMapDisplay, EachLayerHidesAndShows)
{
    QTemporaryDir dir;
    Compositor c;
    showEveryLayer(c, dir);
    const QTransform view = c.view(20, 30);
    const QImage all = c.settledPaint(view);
    const QList<MapLayer*> layers = c.display.layers();
    ASSERT_EQ(layers.size(), 6);
    for (qsizetype i = 0; i < layers.size(); ++i) {
        QSignalSpy polluted(&c.display, &GeoMapDisplay::polluted);
        layers[i]->setVisibility(false);
        EXPECT_EQ(polluted.count(), 1) << "layer " << i;
        c.paint(view);
        const QImage hidden = c.paint(view);
        EXPECT_NE(hidden, all) << "layer " << i << " drew nothing";

        Compositor fresh;
        showEveryLayer(fresh, dir);
        fresh.display.layers()[i]->setVisibility(false);
        EXPECT_EQ(hidden, fresh.settledPaint(view)) << "layer " << i;

        layers[i]->setVisibility(true);
        c.paint(view);
        EXPECT_EQ(c.paint(view), all) << "layer " << i;
    }
    EXPECT_GT(c.display.composedReuseCount(), 0);
}

// The sensor shows up to 5000 map units per pixel.
TEST(GeoMapDisplay, SensorZoomLimit)
{
    Compositor c;
    auto* sensor = new AdsbSensorInfo;
    sensor->setLocation(spot);
    c.display.sensorMap()->setColor(Qt::yellow);
    c.display.sensorMap()->setSensor(SensorInfoPtr(sensor));
    const QRgb yellow = qRgb(255, 255, 0);
    EXPECT_GT(countColour(c.paint(c.view(5000)), yellow), 20);
    EXPECT_EQ(countColour(c.paint(c.view(5001)), yellow), 0);
}

} // namespace
