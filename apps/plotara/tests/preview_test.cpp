/*
 * Checks PreviewCanvas by its geometry and by the pixels it paints, and PreviewWidget by its
 * banner. The fixture puts groups into a MapDocument and hands the resulting map data to a 400 by
 * 300 canvas; fitView then scales it so that the middle of the map lands at pixel (200, 150).
 * Tests read element rectangles in screen pixels through highlightRect and colours from a rendered
 * image, and both depend on the view set last.
 */
#include "geoelement.h"
#include "geomapdisplay.h"
#include "geostaticmap.h"
#include "mapstylesheet.h"
#include "plotarakit.h"
#include "previewcanvas.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QColor kOrange(255, 140, 0);

// Renders the widget into an image without its being shown on screen. RGB32 has no alpha, so a
// pixel read back is opaque and can be compared with a plain QColor.
QImage grab(PreviewCanvas& canvas)
{
    return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool isOrange(const QColor& c)
{
    return c == kOrange;
}

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas.resize(400, 300);
        canvas.setDocument(&document);
    }
    void show(const MapData& data)
    {
        for (int g = 0; g < data.groups.size(); ++g)
            document.insertGroupAt(g, data.groups[g]);
        canvas.setMapData(document.mapData());
    }
    // Declared before the canvas, which is given its address: members are destroyed in reverse
    // order, so the document outlives the canvas.
    MapDocument document;
    PreviewCanvas canvas;
};

} // namespace

TEST_F(PreviewTest, SymbolHighlightIsA32PixelBoxWithCornerSquares)
{
    MapGroup group;
    group.symbols = {{"s", "vor", at(60, 24)}};
    show({QString(), {}, {}, {}, {}, {}, {group}});
    canvas.fitView();
    canvas.highlightElement(0, MapElementKind::Symbol, 0);
    GeoElement* element = canvas.findElement(0, MapElementKind::Symbol, 0);
    ASSERT_NE(element, nullptr);
    const QRectF box = canvas.highlightRect(element);
    EXPECT_EQ(box.size(), QSizeF(32, 32));
    EXPECT_NEAR(box.center().x(), 200, 1);
    EXPECT_NEAR(box.center().y(), 150, 1);
    const QImage image = grab(canvas);
    // For a box centred exactly on (200, 150), the three probes read (182, 132) in the corner
    // square, (200, 134) halfway along the top edge and (178, 150), six pixels left of the box.
    const QPoint tl = box.topLeft().toPoint();
    EXPECT_TRUE(isOrange(image.pixelColor(tl + QPoint(-2, -2)))) << "corner square";
    EXPECT_TRUE(isOrange(image.pixelColor(tl + QPoint(16, 0)))) << "outline";
    EXPECT_FALSE(isOrange(image.pixelColor(tl + QPoint(-6, 16)))) << "outside";

    canvas.clearHighlight();
    EXPECT_FALSE(isOrange(grab(canvas).pixelColor(tl + QPoint(-2, -2))));
    canvas.highlightElement(5, MapElementKind::Symbol, 0);
    EXPECT_EQ(grab(canvas), grab(canvas));
    EXPECT_EQ(canvas.findElement(0, MapElementKind::Symbol, 3), nullptr);
}

TEST_F(PreviewTest, FlatLinesGetASquareAndOnScreenHighlightsKeepTheView)
{
    MapGroup group;
    // The flat line has a bounding box without height. It lies inside the extent of the diagonal,
    // whose box is therefore that of the whole map and comes out large after fitView.
    group.polylines = {{"flat", {at(60, 24), at(60, 25)}}, {"diag", {at(59, 24), at(61, 26)}}};
    show({QString(), {}, {}, {}, {}, {}, {group}});
    canvas.fitView();
    GeoElement* flat = canvas.findElement(0, MapElementKind::Polyline, 0);
    ASSERT_NE(flat, nullptr);
    const QRectF square = canvas.highlightRect(flat);
    EXPECT_EQ(square.size(), QSizeF(14, 14));
    const QRectF diag = canvas.highlightRect(canvas.findElement(0, MapElementKind::Polyline, 1));
    EXPECT_GT(diag.height(), 100);
    const QTransform before = canvas.fullTransform();
    canvas.highlightElement(0, MapElementKind::Polyline, 1);
    EXPECT_EQ(canvas.fullTransform(), before) << "already on screen: the view stays";

    // An element off screen is brought to the middle.
    canvas.changeViewPort(QTransform::fromScale(1, 1));
    canvas.highlightElement(0, MapElementKind::Polyline, 0);
    const QRectF moved = canvas.highlightRect(flat);
    EXPECT_NEAR(moved.center().x(), 200, 1);
    EXPECT_NEAR(moved.center().y(), 150, 1);
}

TEST_F(PreviewTest, FitViewFramesTheMapAndLeavesAnEmptyOneAlone)
{
    canvas.fitView();
    const QTransform empty = canvas.fullTransform();
    show(sampleMap());
    QRectF all;
    for (GeoElement* e : canvas.builtMap()->elements())
        all = all.isNull() ? e->boundingRect() : all.united(e->boundingRect());
    canvas.fitView();
    EXPECT_NE(canvas.fullTransform(), empty);
    const QRectF shown = canvas.fullTransform().mapRect(all);
    EXPECT_NEAR(shown.center().x(), 200, 1);
    EXPECT_NEAR(shown.center().y(), 150, 1);
    // A margin is left: 360 is 90 % of the width 400 and 270 is 90 % of the height 300. Which side
    // limits the scale depends on the map's shape, so either may match.
    EXPECT_TRUE(std::abs(shown.width() - 360) < 1 || std::abs(shown.height() - 270) < 1)
        << "90 % of the tighter side";
    EXPECT_EQ(canvas.builtMap()->elements().size(), 7);
}

TEST_F(PreviewTest, BackgroundAndStyleSheetReachThePixels)
{
    canvas.setDarkBackground(true);
    EXPECT_EQ(grab(canvas).pixelColor(5, 5), QColor(26, 26, 26));
    canvas.setDarkBackground(false);
    EXPECT_EQ(grab(canvas).pixelColor(5, 5), QColor(240, 240, 240));

    MapGroup group;
    group.styleClass = "water";
    // The ring surrounds the middle of the map, so after fitView pixel (200, 150) shows its fill
    // and not its outline.
    group.polygons = {{"sea", {at(59, 23), at(61, 23), at(61, 25), at(59, 25), at(59, 23)}}};
    show({QString(), {}, {}, {}, {}, {}, {group}});
    canvas.fitView();
    EXPECT_EQ(grab(canvas).pixelColor(200, 150), QColor(Qt::black)) << "undefined class: black";

    QTemporaryDir dir;
    MapStyleSheet sheet;
    MapStyleClass water("water");
    water.color = Qt::blue;
    water.pen = QPen(Qt::blue);
    // The fill differs from the colour and the pen, so the pixel proves that the brush paints the
    // polygon's inside.
    water.brush = QBrush(QColor(0, 0, 200));
    sheet.setStyleClass("water", water);
    const QString sheetPath = dir.filePath("style.mss");
    ASSERT_TRUE(sheet.save(sheetPath, nullptr));
    ASSERT_TRUE(canvas.loadStyleSheet(sheetPath));
    EXPECT_EQ(grab(canvas).pixelColor(200, 150), QColor(0, 0, 200)) << "restyled without a rebuild";

    const QString bad = dir.filePath("bad.mss");
    // Cut off inside a tag, so parsing fails; the style sheet loaded before must stay in force.
    writeBytes(bad, "<mapstylesheet><class");
    EXPECT_FALSE(canvas.loadStyleSheet(bad));
    EXPECT_EQ(grab(canvas).pixelColor(200, 150), QColor(0, 0, 200));
}

TEST(PreviewWidget, BannerAsksForAStyleSheet)
{
    PreviewWidget widget;
    widget.resize(400, 300);
    // isHidden tells whether the banner itself was hidden; isVisible would be false throughout,
    // because the widget is never shown.
    EXPECT_TRUE(widget.banner()->isHidden());
    widget.clearStyleSheet();
    EXPECT_FALSE(widget.banner()->isHidden());
    QSignalSpy requested(&widget, &PreviewWidget::loadStyleSheetRequested);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget.banner(), &press);
    EXPECT_EQ(requested.count(), 1);
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.mss");
    writeBytes(bad, "nothing");
    EXPECT_FALSE(widget.loadStyleSheet(bad));
    EXPECT_FALSE(widget.banner()->isHidden());
    MapStyleSheet sheet;
    ASSERT_TRUE(sheet.save(dir.filePath("ok.mss"), nullptr));
    EXPECT_TRUE(widget.loadStyleSheet(dir.filePath("ok.mss")));
    EXPECT_TRUE(widget.banner()->isHidden());
}
