/*
 * Drives a GeoWidget with synthetic mouse, wheel and key events and checks the resulting view, the
 * signals it emits and the pixels it paints. Canvas supplies a widget with a known view and a
 * clock moved by hand; LayeredCanvas adds a map and a track layer fed from snapshots. View tests
 * take a plane point from a window position, act, and map the point back through fullTransform()
 * to see where it went. Signal spies are created after the set-up, so they count what the tested
 * steps emit.
 */
#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geosensormap.h"
#include "geotrackdisplay.h"
#include "geowidget.h"
#include "projector.h"
#include "sensorinfo.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The size and the middle belong together: a centred point is expected at half of 800 by 600.
// Several tests write {400, 300} and other window positions as literals, so a new size means
// changing those too.
const QSize size(800, 600);
const QPoint centre(400, 300);

// A canvas of a fixed size on a manual clock, north up at 100 m per pixel
// around the plane origin.
struct Canvas
{
    // Declared before the widget and so destroyed after it, because the widget is handed a pointer
    // that does not own the clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    GeoWidget widget;

    Canvas()
    {
        // The empty deleter leaves ownership with the member above. With an ordinary deleter the
        // clock would be deleted twice, once through this pointer and once by the shared_ptr.
        widget.setClock(PipelineClockPtr(clock.get(), [](const PipelineClock*) {}));
        // Sized before the view is set, so that the origin is centred in the 800 by 600 window.
        // Window (500, 300) is then plane (10000, 0), and (400, 200) is (0, 10000) because plane y
        // grows upwards.
        widget.resize(size);
        widget.setView(0, 0, 100);
    }

    // Both conversions read the transform at the time of the call. To follow a point through an
    // operation, take its plane position before the operation and map it to the window afterwards.
    QPointF toWindow(QPointF plane) const { return widget.fullTransform().map(plane); }
    QPointF toPlane(QPointF window) const { return widget.fullTransform().inverted().map(window); }
};

// Delivers the event synchronously, so its effects can be checked as soon as this returns. As Qt
// defines it, `buttons` is the state after the event: it includes the button on a press and lacks
// it on a release. A move passes NoButton as `button` and the held ones in `buttons`.
void sendMouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPointF pos,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// The turn is given as an angle in eighths of a degree, 120 being one notch of a common wheel. The
// pixel delta stays empty, as with a mouse that has no fine scrolling.
void sendWheel(QWidget& w, QPointF pos, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(pos, w.mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &event);
}

void click(QWidget& w, QPointF pos)
{
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, pos, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, pos, Qt::NoButton);
}

// Compares each axis on its own, so the tolerance is a square and not a circle. It is in the unit
// of the points: pixels for window positions, metres for plane positions.
bool near(QPointF a, QPointF b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// View ----------------------------------------------------------------------------

struct SetViewCase
{
    double zoom;
    double expected;
};

void PrintTo(const SetViewCase& c, std::ostream* os)
{
    *os << "zoom " << c.zoom;
}

class CanvasSetView : public ::testing::TestWithParam<SetViewCase>
{
};

// Turns the view first, so that the rotation of 0 afterwards shows that setView resets it. The
// scale is held between 0.3 and 14000 m per pixel: 20000 becomes 14000, and both 0.1 and the
// negative -5 become 0.3. The signals must carry the clamped values, not the requested ones.
TEST_P(CanvasSetView, ClampsZoomAndCentresThePoint)
{
    Canvas c;
    c.widget.rotate(33);
    QSignalSpy zoom(&c.widget, &GeoWidget::zoomChanged);
    QSignalSpy rotation(&c.widget, &GeoWidget::rotationChanged);
    c.widget.setView(5000, -7000, GetParam().zoom);
    // The tolerance is relative, as the expected values run from 0.3 to 14000: it comes to 3e-10
    // at one end and 1.4e-5 at the other.
    EXPECT_NEAR(c.widget.zoom(), GetParam().expected, 1e-9 * GetParam().expected);
    EXPECT_EQ(c.widget.rotation(), 0);
    EXPECT_TRUE(near(c.toWindow({5000, -7000}), centre, 1e-6));
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_NEAR(zoom[0][0].toDouble(), GetParam().expected, 1e-9 * GetParam().expected);
    ASSERT_EQ(rotation.count(), 1);
    EXPECT_EQ(rotation[0][0].toDouble(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasSetView,
                         ::testing::Values(SetViewCase{20000, 14000}, SetViewCase{14000, 14000},
                                           SetViewCase{250, 250}, SetViewCase{0.1, 0.3},
                                           SetViewCase{-5, 0.3}));

// A step is refused when the scale is already beyond the limit, not when the step would take it
// there. From 0.3 one zoom in gives 0.3 × 0.8 = 0.24, and the next is refused because 0.24 is
// below 0.3. From 14000 one zoom out gives 17500, and the next is refused. A refused step emits no
// zoomChanged.
TEST(CanvasZoom, LimitsAreTestedBeforeTheStep)
{
    struct Case
    {
        double start;
        bool in;
        double once;
    } cases[] = {
        {0.3, true, 0.24}, {14000, false, 14000 / 0.8}, {100, true, 80}, {100, false, 125}};
    for (const Case& k : cases) {
        Canvas c;
        c.widget.setView(0, 0, k.start);
        QSignalSpy zoom(&c.widget, &GeoWidget::zoomChanged);
        k.in ? c.widget.zoomIn() : c.widget.zoomOut();
        EXPECT_NEAR(c.widget.zoom(), k.once, 1e-9 * k.once) << k.start;
        EXPECT_EQ(zoom.count(), 1);
        k.in ? c.widget.zoomIn() : c.widget.zoomOut();
        if (k.start == 100)
            continue; // far from the limits: the second step runs too
        EXPECT_NEAR(c.widget.zoom(), k.once, 1e-9 * k.once) << "second step " << k.start;
        EXPECT_EQ(zoom.count(), 1);
    }
}

// The reported rotation lies above -180 and up to and including 180. So 200 is reported as 200 -
// 360 = -160, -180 as 180, and 370 as 10. Steps add up, and each one emits a signal.
TEST(CanvasRotation, ReportedInTheHalfOpenTurn)
{
    struct Case
    {
        QList<double> steps;
        double rotation;
    } cases[] = {
        {{200}, -160}, {{-180}, 180}, {{90, 90}, 180}, {{-10, -10, -10}, -30}, {{370}, 10}};
    for (const Case& k : cases) {
        Canvas c;
        QSignalSpy rotation(&c.widget, &GeoWidget::rotationChanged);
        for (double step : k.steps)
            c.widget.rotate(step);
        EXPECT_NEAR(c.widget.rotation(), k.rotation, 1e-9);
        ASSERT_EQ(rotation.count(), k.steps.size());
        EXPECT_NEAR(rotation.last()[0].toDouble(), k.rotation, 1e-9);
        EXPECT_NEAR(c.widget.zoom(), 100, 1e-9);
    }
}

// The zoom step before the turn makes the scale 80 instead of the initial 100, so a reset to the
// starting view would fail here. The plane point in the middle of the window has to stay there.
TEST(CanvasRotation, NorthUpKeepsScaleAndMiddle)
{
    Canvas c;
    c.widget.rotate(47);
    c.widget.zoomIn();
    const QPointF middle = c.toPlane({400, 300});
    c.widget.rotateNorthUp();
    EXPECT_EQ(c.widget.rotation(), 0);
    EXPECT_NEAR(c.widget.zoom(), 80, 1e-9);
    EXPECT_TRUE(near(c.toPlane({400, 300}), middle, 1e-6));
}

TEST(CanvasRotation, KeysTurnByDegreesOrTenthsWithAlt)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double rotation;
    } cases[] = {{Qt::Key_F12, Qt::NoModifier, 1},
                 {Qt::Key_F12, Qt::AltModifier, 0.1},
                 {Qt::Key_F11, Qt::NoModifier, -1},
                 {Qt::Key_F11, Qt::AltModifier, -0.1},
                 {Qt::Key_F10, Qt::NoModifier, 0}};
    // A new canvas per case starts at rotation 0, so the turns of earlier keys do not add up and
    // the F10 row shows that this key turns nothing.
    for (const Case& k : cases) {
        Canvas c;
        QTest::keyClick(&c.widget, k.key, k.modifiers);
        EXPECT_NEAR(c.widget.rotation(), k.rotation, 1e-9) << k.key;
    }
}

// Where the plane point at window `from` lands after each operation.
struct MoveCase
{
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. A lambda with a capture would not compile here.
    void (*operation)(GeoWidget&);
    QPointF from;
    QPointF to;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanvasMove : public ::testing::TestWithParam<MoveCase>
{
};

// The plane point is taken after the rotation and before the operation. With the view turned by 30
// degrees, a move computed along the plane axes would end at another pixel than the table expects.
TEST_P(CanvasMove, MovesThePictureInWindowPixels)
{
    Canvas c;
    c.widget.rotate(30); // view operations act in window pixels, whatever the rotation
    const QPointF plane = c.toPlane(GetParam().from);
    QSignalSpy rect(&c.widget, &GeoWidget::viewRectChanged);
    GetParam().operation(c.widget);
    EXPECT_TRUE(near(c.toWindow(plane), GetParam().to, 1e-6))
        << c.toWindow(plane).x() << "," << c.toWindow(plane).y();
    // A lower bound, because this table does not fix how many times an operation reports the
    // rectangle.
    EXPECT_GE(rect.count(), 1);
}

// The named directions move the view, so the picture goes the other way by 50 pixels: moveLeft
// takes x from 100 to 150. moveTo brings the given window pixel to the middle. Zooming in divides
// distances from the centre by 0.8, so 100 pixels become 125 and x goes from 500 to 525.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasMove,
    ::testing::Values(MoveCase{"move", [](GeoWidget& w) { w.move(7, -3); }, {100, 100}, {107, 97}},
                      MoveCase{"left", [](GeoWidget& w) { w.moveLeft(); }, {100, 100}, {150, 100}},
                      MoveCase{"right", [](GeoWidget& w) { w.moveRight(); }, {100, 100}, {50, 100}},
                      MoveCase{"up", [](GeoWidget& w) { w.moveUp(); }, {100, 100}, {100, 150}},
                      MoveCase{"down", [](GeoWidget& w) { w.moveDown(); }, {100, 100}, {100, 50}},
                      MoveCase{"to", [](GeoWidget& w) { w.moveTo(10, 20); }, {10, 20}, {400, 300}},
                      MoveCase{"zoom in about the centre",
                               [](GeoWidget& w) { w.zoomIn(); },
                               {500, 300},
                               {525, 300}}));

TEST(CanvasView, JumpToCentresAPlanePoint)
{
    Canvas c;
    c.widget.rotate(-20);
    c.widget.jumpTo(12345.6, -7890.1);
    EXPECT_TRUE(near(c.toWindow({12345.6, -7890.1}), centre, 1e-6));
}

// The signal carries the top-left corner, the bottom-right corner and the scale. At 10 m per
// pixel, half of 800 by 600 pixels is 4000 by 3000 m, and the top has the larger y. After a
// quarter turn the two half extents swap.
TEST(CanvasView, ViewRectangleHoldsTheRotatedWindow)
{
    Canvas c;
    QSignalSpy rect(&c.widget, &GeoWidget::viewRectChanged);
    c.widget.setView(0, 0, 10);
    ASSERT_EQ(rect.count(), 1);
    EXPECT_EQ(rect[0][0].toPoint(), QPoint(-4000, 3000));
    EXPECT_EQ(rect[0][1].toPoint(), QPoint(4000, -3000));
    EXPECT_NEAR(rect[0][2].toDouble(), 10, 1e-9);

    c.widget.rotate(90);
    // Turned a quarter: the window's 800 pixels now run north–south.
    EXPECT_EQ(rect.last()[0].toPoint(), QPoint(-3000, 4000));
    EXPECT_EQ(rect.last()[1].toPoint(), QPoint(3000, -4000));
    EXPECT_NEAR(rect.last()[2].toDouble(), 10, 1e-6);
}

// The view is saved turned by 45 degrees at 100 / 0.8 = 125 m per pixel. The setView in between
// changes both values, so restoring has to report both again, and the rectangle once.
TEST(CanvasView, ChangeViewPortReportsEverything)
{
    Canvas c;
    QTransform saved;
    c.widget.rotate(45);
    c.widget.zoomOut();
    c.widget.saveViewport(saved);
    c.widget.setView(0, 0, 1);
    QSignalSpy zoom(&c.widget, &GeoWidget::zoomChanged);
    QSignalSpy rotation(&c.widget, &GeoWidget::rotationChanged);
    QSignalSpy rect(&c.widget, &GeoWidget::viewRectChanged);
    c.widget.changeViewPort(saved);
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_NEAR(zoom[0][0].toDouble(), 125, 1e-9);
    ASSERT_EQ(rotation.count(), 1);
    EXPECT_NEAR(rotation[0][0].toDouble(), 45, 1e-9);
    EXPECT_EQ(rect.count(), 1);
}

// Mouse -----------------------------------------------------------------------------

struct WheelCase
{
    int delta;
    Qt::KeyboardModifiers modifiers;
    bool horizontal; // Qt delivers Alt + wheel as a horizontal turn
    double factor;   // of the scale
};

void PrintTo(const WheelCase& c, std::ostream* os)
{
    *os << "delta " << c.delta << " modifiers " << c.modifiers.toInt()
        << (c.horizontal ? " horizontal" : "");
}

class CanvasWheel : public ::testing::TestWithParam<WheelCase>
{
};

// The wheel zooms about the mouse and not about the window centre, also in a turned view. The
// factor applies to pixels per metre, so the scale in metres per pixel is divided by it: 100 /
// 1.25 = 80 for one notch forward.
TEST_P(CanvasWheel, ZoomKeepsThePointUnderTheMouse)
{
    const WheelCase& k = GetParam();
    Canvas c;
    c.widget.rotate(25);
    const QPointF mouse(123, 456);
    const QPointF plane = c.toPlane(mouse);
    QSignalSpy zoom(&c.widget, &GeoWidget::zoomChanged);
    sendWheel(c.widget, mouse, k.horizontal ? QPoint(k.delta, 0) : QPoint(0, k.delta), k.modifiers);
    EXPECT_NEAR(c.widget.zoom(), 100 / k.factor, 1e-9);
    EXPECT_TRUE(near(c.toWindow(plane), mouse, 1e-6));
    // The exact comparison works because the table holds a literal 1 for the case without a zoom.
    // That case must emit nothing, not a signal with an unchanged value.
    EXPECT_EQ(zoom.count(), k.factor == 1 ? 0 : 1);
}

// Without Alt a notch changes the scale by 0.8, with Alt by the finer 0.9: forward gives 90 and
// back gives about 111.1 m per pixel. The Alt row that turns horizontally must zoom like a
// vertical one, while a horizontal turn without Alt does nothing.
INSTANTIATE_TEST_SUITE_P(Table, CanvasWheel,
                         ::testing::Values(WheelCase{120, Qt::NoModifier, false, 1.25},
                                           WheelCase{-120, Qt::NoModifier, false, 0.8},
                                           WheelCase{120, Qt::AltModifier, false, 1 / 0.9},
                                           WheelCase{-120, Qt::AltModifier, true, 0.9},
                                           WheelCase{120, Qt::NoModifier, true, 1}));

// The moves add up to (6, -3) + (4, -2) = (10, -5), which takes the point from (200, 200) to (210,
// 195). While the button is held neither the rectangle nor the cursor position is reported. The
// release at the last position adds no movement and reports the rectangle once.
TEST(CanvasMouse, RightDragPansAndReportsTheRectangleOnRelease)
{
    Canvas c;
    const QPointF plane = c.toPlane({200, 200});
    QSignalSpy rect(&c.widget, &GeoWidget::viewRectChanged);
    QSignalSpy cursor(&c.widget, &GeoWidget::cursorMoved);
    sendMouse(c.widget, QEvent::MouseButtonPress, Qt::RightButton, {300, 300}, Qt::RightButton);
    sendMouse(c.widget, QEvent::MouseMove, Qt::NoButton, {306, 297}, Qt::RightButton);
    sendMouse(c.widget, QEvent::MouseMove, Qt::NoButton, {310, 295}, Qt::RightButton);
    EXPECT_TRUE(near(c.toWindow(plane), {210, 195}));
    EXPECT_EQ(rect.count(), 0);
    EXPECT_EQ(cursor.count(), 0);
    sendMouse(c.widget, QEvent::MouseButtonRelease, Qt::RightButton, {310, 295}, Qt::NoButton);
    EXPECT_EQ(rect.count(), 1);
    EXPECT_TRUE(near(c.toWindow(plane), {210, 195}));
}

// Moves without a button report the window position unrounded and the plane position in whole
// metres. An offset of 0.004 pixels is 0.4 m and gives 0, while 0.006 is 0.6 m and gives 1. Window
// y 299.994 lies above the middle and so gives +1.
TEST(CanvasMouse, CursorReportsTheRoundedPlanePoint)
{
    Canvas c;
    QSignalSpy cursor(&c.widget, &GeoWidget::cursorMoved);
    // 100 m per pixel: half a pixel is 50 m, rounded away from zero.
    const struct
    {
        QPointF window;
        QPoint plane;
    } cases[] = {{{400.5, 300}, {50, 0}},
                 {{399.5, 300}, {-50, 0}},
                 {{400.004, 299.996}, {0, 0}},
                 {{400.006, 299.994}, {1, 1}}};
    for (const auto& k : cases) {
        sendMouse(c.widget, QEvent::MouseMove, Qt::NoButton, k.window, Qt::NoButton);
        ASSERT_FALSE(cursor.isEmpty());
        EXPECT_EQ(cursor.last()[1].toPoint(), k.plane) << k.window.x() << "," << k.window.y();
        EXPECT_EQ(cursor.last()[0].toPointF(), k.window);
    }
}

TEST(CanvasMouse, RightDoubleClickCentresThePoint)
{
    Canvas c;
    const QPointF plane = c.toPlane({120, 80});
    QSignalSpy rect(&c.widget, &GeoWidget::viewRectChanged);
    // The fractions of the click position are dropped: (120.7, 80.2) centres the point under (120,
    // 80). Rounding would pick 121 and leave the expected point one pixel off the centre.
    sendMouse(c.widget, QEvent::MouseButtonDblClick, Qt::RightButton, {120.7, 80.2},
              Qt::RightButton);
    EXPECT_TRUE(near(c.toWindow(plane), centre));
    EXPECT_EQ(rect.count(), 2);
    // A left double click does nothing.
    sendMouse(c.widget, QEvent::MouseButtonDblClick, Qt::LeftButton, {10, 10}, Qt::LeftButton);
    EXPECT_TRUE(near(c.toWindow(plane), centre));
}

// With the layers ----------------------------------------------------------------

SnapshotTrack trackAt(quint64 serial, QPointF plane)
{
    SnapshotTrack t;
    t.serial = serial;
    t.id = int(serial);
    t.callsign = QStringLiteral("ORX%1").arg(serial);
    t.callsignValid = true;
    t.sensorType = 6;
    t.mapPoint = plane;
    t.mapPointValid = true;
    return t;
}

struct LayeredCanvas : Canvas
{
    // Declared before the map, which is given its address when it is constructed.
    MercatorProjector projector;
    GeoMapDisplay map{&projector};
    GeoTrackDisplay tracks;

    LayeredCanvas()
    {
        widget.setMapDisplay(&map);
        widget.setTrackDisplay(&tracks);
    }

    // Replaces the whole picture: tracks missing from the list are gone, and an empty list clears
    // them all. Nothing is repainted here; tests that look at pixels call grab() afterwards.
    void show(const QList<SnapshotTrack>& list)
    {
        auto snapshot = QSharedPointer<Snapshot>::create();
        snapshot->tracks = list;
        tracks.setSnapshot(snapshot);
    }

    // Paints the widget on the spot, although it was never shown. Besides returning pixels this
    // counts as a frame for the paint statistics and lays out the labels.
    QImage grab() { return widget.grab().toImage(); }
};

// Labels are off so that the symbol alone is left about the track. The box joins all pixels of
// exactly the symbol colour and must fit in 24 × 24 pixels from (238, 138), which is (250, 150)
// less 12 on both axes. The view is turned, so this also covers the placing of tracks in a rotated
// view.
TEST(CanvasLayers, TracksArePaintedOverTheMap)
{
    LayeredCanvas c;
    c.tracks.showLabel(false);
    c.widget.rotate(30);
    const QPointF plane = c.toPlane({250, 150});
    c.show({trackAt(1, plane)});
    const QImage image = c.grab();
    // The symbol covers 24 × 24 pixels about the track; the rest is background.
    const QColor symbol = c.tracks.symbolColor();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == symbol)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(QRect(238, 138, 24, 24).contains(box));
    EXPECT_EQ(image.pixelColor(600, 450), c.map.backgroundColor());
    EXPECT_EQ(image.pixelColor(250, 150 + 30), c.map.backgroundColor());
}

// The track layer hides and shows like every map layer, and asks for the repaint.
TEST(CanvasLayers, TrackLayerHidesAndShows)
{
    LayeredCanvas c;
    c.show({trackAt(1, c.toPlane({250, 150})), trackAt(2, c.toPlane({500, 400}))});
    const QImage shown = c.grab();
    auto symbolPixels = [&](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == c.tracks.symbolColor();
        return n;
    };
    ASSERT_GT(symbolPixels(shown), 0);
    QSignalSpy repaint(&c.tracks, &MapLayer::repaintNeeded);
    c.tracks.setVisibility(false);
    EXPECT_EQ(repaint.count(), 1);
    EXPECT_EQ(symbolPixels(c.grab()), 0);
    c.tracks.setVisibility(true);
    // Compares the whole picture and not just the number of symbol pixels, so the labels have to
    // return as well.
    EXPECT_EQ(c.grab(), shown);
}

// A click on empty ground neither selects nor clears: the first leaves 0 and the third leaves 7,
// without a signal. A click 5 pixels off the track on both axes still hits it. A second click on
// the selected track clears the selection and reports serial 0.
TEST(CanvasLayers, LeftClickSelectsAndDeselects)
{
    LayeredCanvas c;
    c.show({trackAt(7, c.toPlane({200, 200}))});
    QSignalSpy selected(&c.widget, &GeoWidget::trackSelected);
    const struct
    {
        QPoint click;
        int signals_;
        quint64 selection;
    } steps[] = {{{500, 500}, 0, 0}, {{205, 195}, 1, 7}, {{500, 500}, 1, 7}, {{200, 200}, 2, 0}};
    for (const auto& s : steps) {
        click(c.widget, s.click);
        EXPECT_EQ(selected.count(), s.signals_);
        EXPECT_EQ(c.tracks.selectedTrackId(), s.selection);
    }
    EXPECT_EQ(selected[0][0].toULongLong(), 7u);
    EXPECT_EQ(selected[1][0].toULongLong(), 0u);
}

TEST(CanvasLayers, RightDragOnALabelMovesOnlyThatLabel)
{
    LayeredCanvas c;
    const QPointF at(300, 300);
    c.show({trackAt(5, c.toPlane(at)), trackAt(6, c.toPlane({600, 400}))});
    c.grab(); // lays out the labels: the label hit test uses the last paint
    const QTransform before = c.widget.fullTransform();

    // The label's top-left corner lies 30 pixels right of and 30 above the track.
    const QPointF press = at + QPointF(32, -28);
    // The press is at (332, 272), 2 pixels inside the label's corner at (330, 270), so the drag
    // takes hold of the label and not of the view.
    sendMouse(c.widget, QEvent::MouseButtonPress, Qt::RightButton, press, Qt::RightButton);
    sendMouse(c.widget, QEvent::MouseMove, Qt::NoButton, press + QPointF(5, -5), Qt::RightButton);
    sendMouse(c.widget, QEvent::MouseButtonRelease, Qt::RightButton, press + QPointF(5, -5),
              Qt::NoButton);
    // The offset counts upwards in y: the drag of (5, -5) in window pixels turns (30, 30) into
    // (35, 35). Track 6 is there to show that the move gives no offset to other labels.
    EXPECT_EQ(c.tracks.labelOffsetFor(5), QPoint(35, 35));
    EXPECT_FALSE(c.tracks.hasOwnLabelOffset(6));
    EXPECT_EQ(c.widget.fullTransform(), before) << "dragging a label does not pan";
}

// The track disappears between the press and the move, while its label is held. The move that
// follows must not store an offset for a track that is no longer in the snapshot.
TEST(CanvasLayers, LabelDragStopsWhenTheTrackGoes)
{
    LayeredCanvas c;
    const QPointF at(300, 300);
    c.show({trackAt(5, c.toPlane(at))});
    c.grab();
    const QPointF press = at + QPointF(32, -28);
    sendMouse(c.widget, QEvent::MouseButtonPress, Qt::RightButton, press, Qt::RightButton);
    c.show({});
    c.widget.refresh();
    sendMouse(c.widget, QEvent::MouseMove, Qt::NoButton, press + QPointF(5, -5), Qt::RightButton);
    EXPECT_FALSE(c.tracks.hasOwnLabelOffset(5));
}

// The track lies exactly under the click, so the test shows that setting the centre comes before
// selecting. The rings start hidden, and the same click makes them visible. The mode lasts for one
// click, after which the cursor is an arrow again.
TEST(CanvasLayers, ClickSetsTheRangeRingCentreAndShowsTheRings)
{
    LayeredCanvas c;
    auto rings = c.map.rangeRingMap();
    rings->setVisibility(false);
    QSignalSpy set(&c.widget, &GeoWidget::rangeRingsCenterSet);
    QSignalSpy selected(&c.widget, &GeoWidget::trackSelected);
    c.show({trackAt(3, c.toPlane({250, 125}))});
    c.widget.startSettingRangeRingsCenter();
    EXPECT_EQ(c.widget.cursor().shape(), Qt::CrossCursor);
    click(c.widget, QPoint(250, 125));
    ASSERT_EQ(set.count(), 1);
    EXPECT_TRUE(near(set[0][0].toPointF(), c.toPlane({250, 125}), 1e-6));
    EXPECT_EQ(selected.count(), 0) << "the click sets the centre, it selects nothing";
    EXPECT_TRUE(rings->isVisible());
    EXPECT_EQ(c.widget.cursor().shape(), Qt::ArrowCursor);

    // The next click is an ordinary one again.
    click(c.widget, QPoint(600, 400));
    EXPECT_EQ(set.count(), 1);
}

// The view moves by the distance to the centre rounded to whole pixels, so a following view keeps
// a rest of up to half a pixel. A track 3.4 pixels left of the centre moves by 3 to x = 399.6, one
// 0.4 left stays at 399.6, and one 3.6 right moves by -4 to 399.6.
TEST(CanvasLayers, FollowingMovesByWholePixels)
{
    const struct
    {
        double offset; // pixels left of the centre
        double moved;
    } cases[] = {{3.4, 3}, {0.4, 0}, {-3.6, -4}};
    for (const auto& k : cases) {
        LayeredCanvas c;
        const QPointF plane = c.toPlane(QPointF(centre) - QPointF(k.offset, 0));
        c.show({trackAt(9, plane)});
        c.tracks.setSelected(9);
        // Switching following on moves the view at once; no new snapshot is needed.
        c.widget.setFollowSelectedTrack(true);
        EXPECT_NEAR(c.toWindow(plane).x(), centre.x() - k.offset + k.moved, 1e-6) << k.offset;
    }
}

// The first paint starts the period at 0 ms. The paint at 9999 ms is too early, and the one at
// 10000 ms reports itself and the two before it: 3 frames.
TEST(CanvasLayers, PaintStatisticsAfterTenSecondsOnTheClock)
{
    LayeredCanvas c;
    QSignalSpy stats(&c.widget, &GeoWidget::paintStats);
    c.grab();
    c.clock->advanceMs(9999);
    c.grab();
    EXPECT_EQ(stats.count(), 0);
    c.clock->advanceMs(1);
    c.grab();
    ASSERT_EQ(stats.count(), 1);
    const auto s = stats[0][0].value<PaintStats>();
    EXPECT_EQ(s.frames, 3);
    // Nothing moves the manual clock during a paint, so a duration above zero has to come from
    // another time source than the one that sets the reporting period.
    EXPECT_GT(s.mapMaxMs, 0);
    EXPECT_GE(s.totalMaxMs, s.mapMaxMs);
    EXPECT_GE(s.totalAvgMs, s.mapAvgMs + s.trackAvgMs);
    EXPECT_GE(s.mapMaxMs, s.mapAvgMs);

    // A new window starts with the next paint after the report.
    c.clock->advanceMs(9999);
    c.grab();
    EXPECT_EQ(stats.count(), 1);
    // The ten seconds count from the last report at 10000 ms. The paint at 19999 ms is still
    // early, and the one at 20000 ms reports the two frames since.
    c.clock->advanceMs(1);
    c.grab();
    ASSERT_EQ(stats.count(), 2);
    EXPECT_EQ(stats[1][0].value<PaintStats>().frames, 2);
}

// Selecting, following, label dragging and painting all turn to a layer, so each is tried here
// with both layers set to null.
TEST(CanvasLayers, WithoutLayersNothingBreaks)
{
    Canvas c;
    c.widget.setMapDisplay(nullptr);
    c.widget.setTrackDisplay(nullptr);
    QSignalSpy selected(&c.widget, &GeoWidget::trackSelected);
    c.widget.setFollowSelectedTrack(true);
    click(c.widget, QPoint(10, 10));
    sendMouse(c.widget, QEvent::MouseButtonPress, Qt::RightButton, {10, 10}, Qt::RightButton);
    sendMouse(c.widget, QEvent::MouseButtonRelease, Qt::RightButton, {10, 10}, Qt::NoButton);
    c.widget.grab();
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(c.widget.mapDisplay(), nullptr);
}

} // namespace

// The whole display: a static map, range rings, a sensor and 50 tracks. The
// picture is kept as a screenshot when ORVEX_SCREENSHOT_DIR names a folder.
TEST(CanvasScreenshot, MapRingsSensorAndFiftyTracks)
{
    const QGeoCoordinate site(51.47, -0.45);
    MercatorProjector projector;
    GeoMapDisplay map(&projector);
    GeoTrackDisplay tracks;
    GeoWidget widget;
    widget.resize(1280, 800);
    widget.setMapDisplay(&map);
    widget.setTrackDisplay(&tracks);
    // Hides the window centre of the same name declared at the top: this one is in plane metres.
    QPointF centre;
    projector.forward(centre.rx(), centre.ry(), site.latitude(), site.longitude());
    widget.setView(centre.x(), centre.y(), 50);

    // An apron east of the site.
    MapData data;
    MapGroup apron;
    // The style class has to match the name given to styleForClass below, which is how the polygon
    // gets its brush.
    apron.name = apron.styleClass = QStringLiteral("apron");
    const QGeoCoordinate a(site.latitude() + 0.02, site.longitude() + 0.1);
    apron.polygons.append(MapPolygon{"apron",
                                     {QGeoCoordinate(a.latitude() - 0.01, a.longitude() - 0.04),
                                      QGeoCoordinate(a.latitude() - 0.01, a.longitude() + 0.04),
                                      QGeoCoordinate(a.latitude() + 0.01, a.longitude() + 0.04),
                                      QGeoCoordinate(a.latitude() + 0.01, a.longitude() - 0.04)}});
    data.groups.append(apron);
    map.styleForClass(QStringLiteral("apron"))->brush = QBrush(QColor(40, 90, 40));
    ASSERT_FALSE(map.addStaticMap(data, true).isNull());

    auto radar = QSharedPointer<RadarSensorInfo>::create();
    radar->setLocation(site);
    radar->setCapabilities(true, true, true);
    map.sensorMap()->setSensor(radar);
    // Three rings, 5 nautical miles apart; the check further down converts this to metres with
    // 1852.
    map.rangeRingMap()->setRings(site, 3, 5);
    map.rangeRingMap()->setVisibility(true);

    QList<SnapshotTrack> list;
    for (int i = 0; i < 50; ++i) {
        // Ten columns 110 pixels apart and five rows 140 apart. Track index 27 is in column 7 and
        // row 2, at (890, 400). The checks at the end repeat this formula, so both have to change
        // together.
        const QPointF window(120 + (i % 10) * 110, 120 + (i / 10) * 140);
        SnapshotTrack t = trackAt(quint64(i + 1), widget.fullTransform().inverted().map(window));
        t.heading = i * 7.2;
        t.headingValid = true;
        t.groundSpeed = 180;
        t.groundSpeedValid = true;
        t.altitude = 3000 + 100 * i;
        t.altitudeValid = true;
        list.append(t);
    }
    auto snapshot = QSharedPointer<Snapshot>::create();
    snapshot->tracks = list;
    tracks.setSnapshot(snapshot);
    tracks.showVector(true);
    tracks.setVectorRange(1);
    tracks.showVerticalRate(false);
    tracks.showHeading(false);
    tracks.showSelectedAltitude(false);

    const QImage image = widget.grab().toImage();
    const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
    // Saved before the checks, so the picture is there to look at when one of them fails.
    if (!shots.isEmpty())
        image.save(shots + QStringLiteral("/canvas.png"));

    // Searches 5 × 5 pixels for exactly this colour, which allows for rounding and for blended
    // edges. Outside the image Qt returns an invalid colour, so a point beyond the border counts
    // as not found.
    auto anyNear = [&](QPointF p, const QColor& colour) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.pixelColor(int(p.x()) + dx, int(p.y()) + dy) == colour)
                    return true;
        return false;
    };
    const QTransform t = widget.fullTransform();
    auto at = [&](const QGeoCoordinate& c) {
        QPointF p;
        projector.forward(p.rx(), p.ry(), c.latitude(), c.longitude());
        return t.map(p);
    };
    // The apron's middle, the second ring due north, the tracks' symbols.
    const QPointF apronMiddle = at(a);
    EXPECT_EQ(image.pixelColor(apronMiddle.toPoint()), QColor(40, 90, 40));
    // The rings are dashed and labels cover parts: some of twelve points on the
    // second ring show it.
    int onRing = 0;
    for (int azimuth = 0; azimuth < 360; azimuth += 30)
        onRing += anyNear(at(site.atDistanceAndAzimuth(2 * 5 * 1852.0, azimuth)),
                          map.rangeRingMap()->color());
    EXPECT_GE(onRing, 3);
    EXPECT_EQ(image.pixelColor(1275, 795), map.backgroundColor());
    // Three corners of the grid and one track inside it.
    for (const int i : {0, 9, 27, 49})
        EXPECT_TRUE(
            anyNear(QPointF(120 + (i % 10) * 110, 120 + (i / 10) * 140), tracks.symbolColor()))
            << "track " << i;
}

namespace {

// The canvas composes each frame in an image of its own and shows that: the
// picture is the one the layers paint straight onto a device where every dot
// goes through the painter, with and without a rotated view, with trails shown
// and hidden.
TEST(CanvasLayers, TrailsThroughTheCanvasImageLookAsPaintedDirectly)
{
    LayeredCanvas c;
    c.map.rangeRingMap()->setRings(QGeoCoordinate(0, 0), 3, 5);
    c.map.rangeRingMap()->setVisibility(true);
    c.tracks.showTrail(true);
    c.tracks.setTrailDots(50);
    c.tracks.showVector(true);
    QList<SnapshotTrack> list;
    for (int i = 0; i < 40; ++i) {
        SnapshotTrack t =
            trackAt(quint64(i + 1), c.toPlane({40.0 + (i % 8) * 95, 50.0 + (i / 8) * 110}));
        t.heading = i * 9.1;
        t.headingValid = true;
        t.groundSpeed = 240;
        t.groundSpeedValid = true;
        for (int k = 1; k <= 60; ++k)
            t.trailDots.append(t.mapPoint + QPointF(-k * 130.0 + i * 7, -k * 37.0 - i * 11));
        list.append(t);
    }
    c.show(list);

    // Repeats the canvas's own order, map first and then tracks, under the same transform and on
    // black. It reads the view when called, so it has to run after the rotation and the trail
    // setting.
    auto direct = [&] {
        QPixmap pixmap(size);
        pixmap.fill(Qt::black);
        QPainter p(&pixmap);
        p.setTransform(c.widget.fullTransform());
        c.map.paint(&p);
        c.tracks.paint(&p);
        p.end();
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const double rotation : {0.0, 27.5}) {
        // Turns are relative, but the first is 0, so the second pass is at 27.5 degrees in total.
        c.widget.rotate(rotation);
        for (const bool trails : {true, false}) {
            c.tracks.showTrail(trails);
            const QImage shown = c.grab().convertToFormat(QImage::Format_RGB32);
            const QImage expected = direct();
            EXPECT_EQ(shown, expected) << "rotation " << rotation << " trails " << trails;
            const QColor symbol = c.tracks.symbolColor();
            int coloured = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    coloured += shown.pixelColor(x, y) == symbol;
            // Two equally empty pictures would also compare equal, so this asks for enough track
            // colour: more than 4800 pixels with trails, which is 120 for each of the 40 tracks,
            // and at least one without.
            EXPECT_GT(coloured, trails ? 40 * 24 * 5 : 0);
        }
    }
}

// A busy track layer has its frame's items started before the map is painted
// and draws its tracks in bands: the canvas shows what the layers paint into
// an image of their own, frame after frame, whatever changes between them.
TEST(CanvasLayers, BusyTrackLayerLooksAsPaintedIntoAnImage)
{
    LayeredCanvas c;
    c.map.rangeRingMap()->setRings(QGeoCoordinate(0, 0), 3, 5);
    c.map.rangeRingMap()->setVisibility(true);
    c.tracks.setTrailDots(50);
    c.tracks.showVector(true);
    QList<SnapshotTrack> list;
    for (int i = 0; i < 120; ++i) {
        SnapshotTrack t =
            trackAt(quint64(i + 1), c.toPlane({20.0 + (i % 12) * 65, 30.0 + (i / 12) * 57}));
        t.heading = i * 9.1;
        t.headingValid = true;
        t.groundSpeed = 240 + i;
        t.groundSpeedValid = true;
        for (int k = 1; k <= 60; ++k)
            t.trailDots.append(t.mapPoint + QPointF(-k * 130.0 + i * 7, -k * 37.0 - i * 11));
        list.append(t);
    }
    auto painted = [&] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setTransform(c.widget.fullTransform());
        c.map.paint(&p);
        c.tracks.paint(&p);
        p.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (const double rotation : {0.0, 27.5}) {
        c.widget.rotate(rotation);
        for (const bool trails : {true, false}) {
            c.tracks.showTrail(trails);
            for (int i = int(rotation) % 3; i < list.size(); i += 3)
                list[i].groundSpeed += 1;
            // A new snapshot goes in before each frame with a third of the tracks 1 faster and the
            // others unchanged. Anything kept from the previous frame has to be renewed for the
            // changed ones, or the pictures differ.
            c.show(list);
            const QImage shown = c.grab().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown, painted()) << "rotation " << rotation << " trails " << trails;
        }
    }
}

} // namespace
