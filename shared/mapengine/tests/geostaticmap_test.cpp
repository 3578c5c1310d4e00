/*
 * Builds GeoStaticMap layers from hand-made MapData and inspects the elements that come out: their
 * kinds and order, the settings they took over, their styles and icons, and their lifetime.
 * StaticScene supplies the display, whose style table is looked up by class name and may be filled
 * before a build, and the projector that turns coordinates into plane points. Priority and zoom
 * range have to be set before build, as elements copy them at that moment and later changes to the
 * map do not reach them.
 */
#include "geomapdisplay.h"
#include "geostaticmap.h"
#include "layerfixtures.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

MapGroup group(const QString& styleClass)
{
    // One string serves as both name and style class, so a test picks a style simply by naming the
    // group.
    MapGroup g;
    g.name = styleClass;
    g.styleClass = styleClass;
    return g;
}

MapSymbol symbol(const QString& type)
{
    return MapSymbol{QString(), type, QGeoCoordinate(50, 10)};
}

struct StaticScene
{
    StaticScene() : display(&projector) {}
    // The display is constructed with this projector's address, so the projector has to be
    // declared, and thus built, first.
    MercatorProjector projector;
    GeoMapDisplay display;
};

TEST(GeoStaticMap, BuildResult)
{
    StaticScene scene;
    GeoStaticMap empty(&scene.display, &scene.projector);
    // The result tells whether there were groups, not whether anything was produced: data without
    // groups gives false, while one group with no content gives true and an empty element list.
    EXPECT_FALSE(empty.build(MapData()));
    EXPECT_TRUE(empty.elements().isEmpty());

    MapData oneGroup;
    oneGroup.title = "T";
    oneGroup.author = "A";
    oneGroup.version = "V";
    oneGroup.description = "D";
    oneGroup.groups.append(group("x"));
    GeoStaticMap map(&scene.display, &scene.projector);
    EXPECT_TRUE(map.build(oneGroup));
    EXPECT_TRUE(map.elements().isEmpty());
    EXPECT_EQ(QStringList({map.title(), map.author(), map.version(), map.description()}),
              QStringList({"T", "A", "V", "D"}));
}

// Elements run group by group, each group's kinds in a fixed order, and take
// the map's priority, zoom range, style and back-reference at build time.
TEST(GeoStaticMap, ElementsInBuildOrder)
{
    StaticScene scene;
    MapData data;
    MapGroup a = group("a");
    // The kinds are appended from image to polyline, the reverse of the order expected below, so
    // the order of the result can only come from build itself.
    a.images.append(
        MapImage{"i", "i.png", QPixmap(4, 2), QGeoCoordinate(49, 11), QGeoCoordinate(50, 10)});
    a.labels.append(MapLabel{"l", "TWR", QGeoCoordinate(50, 10)});
    a.symbols.append(symbol("vor"));
    a.polygons.append(
        MapPolygon{"p", {QGeoCoordinate(50, 10), QGeoCoordinate(50, 11), QGeoCoordinate(51, 11)}});
    a.polylines.append(MapPolyline{"l", {QGeoCoordinate(50, 10), QGeoCoordinate(51, 10)}});
    data.groups = {a, group("b")};
    data.groups[1].polylines.append(a.polylines[0]);

    GeoStaticMap map(&scene.display, &scene.projector);
    map.setPriority(70);
    map.setVisibleZoom(5, 900);
    ASSERT_TRUE(map.build(data));
    const QList<GeoElement*>& e = map.elements();
    ASSERT_EQ(e.size(), 6);
    EXPECT_NE(dynamic_cast<GeoPolyline*>(e[0]), nullptr);
    EXPECT_NE(dynamic_cast<GeoPolygon*>(e[1]), nullptr);
    EXPECT_NE(dynamic_cast<GeoSymbol*>(e[2]), nullptr);
    EXPECT_NE(dynamic_cast<GeoLabel*>(e[3]), nullptr);
    EXPECT_NE(dynamic_cast<GeoImage*>(e[4]), nullptr);
    EXPECT_NE(dynamic_cast<GeoPolyline*>(e[5]), nullptr);
    for (const GeoElement* element : e) {
        EXPECT_EQ(element->priority, 70u);
        EXPECT_EQ(element->minZoom, 5u);
        EXPECT_EQ(element->maxZoom, 900u);
        EXPECT_EQ(element->map, &map);
        // No QObject parent takes care of an element. Deleting it is the map's own duty, which the
        // last test checks.
        EXPECT_EQ(element->parent(), nullptr);
    }
    EXPECT_EQ(e[0]->style, scene.display.styleForClass("a"));
    EXPECT_EQ(e[5]->style, scene.display.styleForClass("b"));

    // Corners given south-east first still make a rectangle of positive size,
    // and the picture is stored upside down.
    const auto* image = static_cast<GeoImage*>(e[4]);
    EXPECT_GT(image->rect.width(), 0);
    EXPECT_GT(image->rect.height(), 0);
    // The corners arrive as 49 N 11 E and 50 N 10 E. Left is the smaller longitude, and bottom()
    // is the larger y, which in this plane is the northern edge at 50 degrees.
    EXPECT_NEAR(image->rect.left(), mercator(QGeoCoordinate(50, 10)).x(), 1e-6);
    EXPECT_NEAR(image->rect.bottom(), mercator(QGeoCoordinate(50, 10)).y(), 1e-6);
    EXPECT_EQ(image->pixmap.size(), QSize(4, 2));
    EXPECT_EQ(static_cast<GeoLabel*>(e[3])->text, "TWR");

    map.setPriority(10);
    EXPECT_EQ(map.priority(), 10u);
    // An element keeps the 70 it was built with although the map now says 10.
    EXPECT_EQ(e[0]->priority, 70u);
}

TEST(GeoStaticMap, SymbolIconsSharedByTypeAndColour)
{
    StaticScene scene;
    // Looking up a class hands out the shared style itself, so a colour assigned here is what the
    // build below reads.
    scene.display.styleForClass("red")->color = Qt::red;
    scene.display.styleForClass("red2")->color = Qt::red;
    scene.display.styleForClass("green")->color = Qt::green;
    scene.display.styleForClass("invalid")->color = QColor();
    MapData data;
    data.groups = {group("red"), group("red2"), group("green"), group("red"), group("invalid")};
    data.groups[0].symbols = {symbol("vor")};
    data.groups[1].symbols = {symbol("vor")};
    data.groups[2].symbols = {symbol("vor")};
    data.groups[3].symbols = {symbol("no-such-thing"), symbol("default")};
    data.groups[4].symbols = {symbol("ndb")};
    GeoStaticMap map(&scene.display, &scene.projector);
    ASSERT_TRUE(map.build(data));
    // Indexes run through the groups in turn: 0 to 2 are the three vor symbols, 3 and 4 the two
    // symbols of the fourth group, 5 the ndb. The cast holds because these groups contain nothing
    // but symbols. Icons 0 and 1 are one object although their classes differ, since type and
    // colour agree.
    auto icon = [&](int i) { return static_cast<GeoSymbol*>(map.elements()[i])->icon; };
    EXPECT_EQ(icon(0), icon(1));
    EXPECT_NE(icon(0), icon(2));
    EXPECT_EQ(icon(0)->path(), ":/resource/local/map-vor.svg");
    EXPECT_EQ(icon(2)->color(), QColor(Qt::green));
    EXPECT_EQ(icon(3), icon(4)); // unknown type falls back to the default diamond
    EXPECT_EQ(icon(3)->path(), ":/resource/local/map-default.svg");
    EXPECT_EQ(icon(5)->color(), QColor(Qt::black));
    EXPECT_EQ(icon(0)->size(), QSize(32, 32));
    EXPECT_FALSE(icon(3)->pixmap(1.0).isNull());
}

TEST(GeoStaticMap, UndefinedClassDrawsBlackAndJoinsTheTable)
{
    StaticScene scene;
    MapData data;
    data.groups = {group("nowhere")};
    data.groups[0].symbols = {symbol("vor")};
    GeoStaticMap map(&scene.display, &scene.projector);
    map.build(data);
    // Asked for after the build, the table returns the very style object the element already
    // holds, so an unknown class gets one lasting entry and can be restyled later.
    const QSharedPointer<GeoStyle> style = scene.display.styleForClass("nowhere");
    EXPECT_EQ(map.elements()[0]->style, style);
    EXPECT_EQ(style->pen.color(), QColor(Qt::black));
    EXPECT_EQ(style->brush.color(), QColor(Qt::black));
    EXPECT_EQ(static_cast<GeoSymbol*>(map.elements()[0])->icon->color(), QColor(Qt::black));
}

TEST(GeoStaticMap, VisibilitySignal)
{
    StaticScene scene;
    GeoStaticMap map(&scene.display, &scene.projector);
    QSignalSpy spy(&map, &GeoStaticMap::visibilityChanged);
    const struct
    {
        // The first step sets false and emits nothing, which shows that a map starts hidden. After
        // that a signal follows a real change only.
        bool set;
        int emitted;
    } steps[] = {{false, 0}, {true, 1}, {true, 1}, {false, 2}};
    for (const auto& s : steps) {
        map.setVisibility(s.set);
        EXPECT_EQ(spy.count(), s.emitted);
        EXPECT_EQ(map.isVisible(), s.set);
    }
}

// The map owns its elements: they go with it.
TEST(GeoStaticMap, ElementsDieWithTheMap)
{
    StaticScene scene;
    MapData data;
    data.groups = {group("a")};
    data.groups[0].labels.append(MapLabel{"l", "X", QGeoCoordinate(50, 10)});
    auto map = std::make_unique<GeoStaticMap>(&scene.display, &scene.projector);
    map->build(data);
    // A QPointer turns null when its object is destroyed, so it can be asked about the element
    // after the map is gone.
    QPointer<GeoElement> element = map->elements().first();
    map.reset();
    EXPECT_TRUE(element.isNull());
}

} // namespace
