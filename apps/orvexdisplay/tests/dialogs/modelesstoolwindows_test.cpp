// What every modeless tool window shares: Escape or Close hides it, it comes
// back where it was (also after a restart, under its class name), the focus
// follows the form and Apply works from the keyboard.
#include "bingmapsdownloaderwindow.h"
#include "mapwindow.h"
#include "rangeringwindow.h"
#include "replaywindow.h"
#include "rotationwindow.h"
#include "setcenterwindow.h"
#include "tooldialogkit.h"
#include "tracklabelformatwindow.h"
#include "weatherintensitywindow.h"

#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geotrackdisplay.h"
#include "geowidget.h"
#include "projector.h"
#include "uistate.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

// What the windows are built on. Members are destroyed in reverse order, so the canvas goes before
// the displays it was given, and the display before its projector.
struct Engine
{
    Engine()
    {
        canvas.resize(400, 300);
        canvas.setMapDisplay(&display);
        canvas.setTrackDisplay(&tracks);
        canvas.setView(0, 0, 100);
    }
    MercatorProjector projector;
    GeoMapDisplay display{&projector};
    GeoTrackDisplay tracks;
    GeoWidget canvas;
};

using Factory = std::function<std::unique_ptr<ModelessWindow>(Engine&)>;
const struct
{
    const char* className;
    Factory make;
} kWindows[] = {
    {"ReplayWindow",
     [](Engine& e) { return std::make_unique<ReplayWindow>(&e.projector, &e.canvas); }},
    {"TrackLabelFormatWindow",
     [](Engine& e) { return std::make_unique<TrackLabelFormatWindow>(&e.canvas, &e.tracks); }},
    {"RotationWindow", [](Engine& e) { return std::make_unique<RotationWindow>(&e.canvas); }},
    {"SetCenterWindow",
     [](Engine& e) { return std::make_unique<SetCenterWindow>(&e.projector, &e.canvas); }},
    {"RangeRingWindow",
     [](Engine& e) { return std::make_unique<RangeRingWindow>(&e.canvas, &e.display); }},
    {"MapWindow", [](Engine& e) { return std::make_unique<MapWindow>(&e.canvas, &e.display); }},
    {"WeatherIntensityWindow",
     [](Engine& e) {
         return std::make_unique<WeatherIntensityWindow>(e.display.weatherMap().data());
     }},
    {"BingMapsDownloaderWindow",
     [](Engine&) { return std::make_unique<BingMapsDownloaderWindow>(); }},
};

// The same place has to come back in two ways: in the living window after Escape, and in a new
// object that can know it only from the stored geometry.
TEST(ModelessToolWindows, EscapeHidesAndGeometryComesBackAlsoAfterARestart)
{
    Engine engine;
    int offset = 0;
    for (const auto& w : kWindows) {
        SCOPED_TRACE(w.className);
        // Each window gets its own place and size: the first is moved to (100, 80), the next to
        // (107, 87). A geometry stored under another window's name would not match.
        const QPoint moved(100 + offset, 80 + offset);
        QSize resized;
        {
            std::unique_ptr<ModelessWindow> window = w.make(engine);
            EXPECT_EQ(window->objectName(), w.className);
            window->show();
            window->move(moved);
            window->resize(420 + offset, 360 + offset);
            resized = window->size(); // at least the form's minimum
            offset += 7;
            QTest::keyClick(window.get(), Qt::Key_Escape);
            EXPECT_FALSE(window->isVisible());
            // Moves the hidden window away, so the old position can come back only if showing it
            // restores the remembered geometry.
            window->move(3, 3);
            window->show();
            EXPECT_EQ(window->pos(), moved);
            EXPECT_EQ(window->size(), resized);
            window->hide();
        }
        // The first window has been destroyed at the end of the block above, as at the end of a
        // run, and its geometry must still be stored.
        EXPECT_FALSE(loadWindowGeometry(w.className).isEmpty());
        std::unique_ptr<ModelessWindow> restarted = w.make(engine);
        restarted->show();
        EXPECT_EQ(restarted->pos(), moved);
        EXPECT_EQ(restarted->size(), resized);
        restarted->hide();
    }
}

// The two windows close through different kinds of button, one of its own and one from a standard
// button box. Both have to hide the window and keep what was entered without Apply.
TEST(ModelessToolWindows, CloseButtonsHideAndTypedStateStays)
{
    Engine engine;
    SetCenterWindow centre(&engine.projector, &engine.canvas);
    RotationWindow rotation(&engine.canvas);
    const struct
    {
        QWidget* window;
        QAbstractButton* close;
        std::function<void()> edit;
        std::function<bool()> kept;
    } cases[] = {
        {&centre, child<QPushButton>(centre, "btnClose"),
         [&] { child<QLineEdit>(centre, "edtCoordinate")->setText("4120"); },
         [&] { return child<QLineEdit>(centre, "edtCoordinate")->text() == "4120"; }},
        {&rotation, child<QDialogButtonBox>(rotation, "btnBox")->button(QDialogButtonBox::Close),
         [&] { child<QDoubleSpinBox>(rotation, "spnRotation")->setValue(-12.5); },
         [&] { return child<QDoubleSpinBox>(rotation, "spnRotation")->value() == -12.5; }},
    };
    for (const auto& c : cases) {
        c.window->show();
        // The edit is made while the window is visible. The second show() must not fill the form
        // again and overwrite it.
        c.edit();
        c.close->click();
        EXPECT_FALSE(c.window->isVisible()) << c.window->objectName().toStdString();
        c.window->show();
        EXPECT_TRUE(c.kept()) << c.window->objectName().toStdString();
        c.window->hide();
    }
}

// The listed widgets in the order the focus chain visits them.
QStringList focusOrder(QWidget& window, const QStringList& names)
{
    // The names serve only as a filter; the result takes its order from the chain. A widget that
    // is not in the chain is missing from the result, so the comparison with the full list fails.
    const QSet<QString> wanted(names.begin(), names.end());
    QStringList seen;
    // The chain is a ring that leads back to the window, which ends the walk.
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (wanted.contains(w->objectName()) && !seen.contains(w->objectName()))
            seen << w->objectName();
    return seen;
}

TEST(ModelessToolWindows, TabOrderFollowsTheForm)
{
    Engine engine;
    ReplayWindow replay(&engine.projector, &engine.canvas);
    SetCenterWindow centre(&engine.projector, &engine.canvas);
    RangeRingWindow rings(&engine.canvas, &engine.display);
    TrackLabelFormatWindow track(&engine.canvas, &engine.tracks);
    const struct
    {
        QWidget* window;
        // Used twice, as the widgets to look for and as the order expected. Controls that are not
        // listed may stand anywhere between them.
        QStringList order;
    } cases[] = {
        {&replay,
         {"cboReplayProcessor", "cboReplayMessage", "cboReplaySensor", "btnReplayGoTo",
          "edtReplayFileName", "btnReplayFileOpen", "btnReplayRewindToggle", "dtReplayBeginTime",
          "btnReplayBeginTimeReset", "btnSpeedHalf", "btnSpeedNormal", "btnSpeedDouble",
          "btnSpeedQuad", "btnSpeedOctuple", "btnReplayStart", "btnReplayPause", "btnReplayStop"}},
        {&centre, {"edtCoordinate", "btnApply", "btnClose"}},
        {&rings,
         {"spnNumber", "spnDistance", "edtCenter", "btnSensorLocation", "btnCursorLocation"}},
        {&track,
         {"rdoTargetType", "rdoSymbolSmall", "chkTrail", "spnTrailDots", "chkVector",
          "spnVectorRange", "spnVectorUnit", "chkVectorTicks", "cboLabelFont", "spnLabelFontSize",
          "spnLeaderlineLength", "spnLeaderlineAngle", "chkBackground", "chkAlertIndicator",
          "chkHeading"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(focusOrder(*c.window, c.order), c.order) << c.window->objectName().toStdString();
}

// Tabs from the field to the Apply button and presses it with the space bar.
void applyByKeyboard(QWidget& window, QWidget* field, QAbstractButton* applyButton)
{
    window.show();
    // Only an active window has a focus widget. Without the wait the first Tab could be sent to no
    // widget at all.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // At most eight Tabs, so a button that Tab cannot reach ends in the failed assertion below and
    // not in an endless loop.
    for (int i = 0; i < 8 && QApplication::focusWidget() != applyButton; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), applyButton);
    // A focused button is clicked when the space bar is released, and keyClick sends both press
    // and release.
    QTest::keyClick(applyButton, Qt::Key_Space);
}

// Each block destroys its window before the next one opens. The engine is shared, so the checks
// compare with a value read just before or with an absolute one.
TEST(ModelessToolWindows, ApplyWorksFromTheKeyboard)
{
    Engine engine;
    {
        SetCenterWindow window(&engine.projector, &engine.canvas);
        auto* edit = child<QLineEdit>(window, "edtCoordinate");
        window.show();
        // One degree east on the equator, while the view was set up around zero, so Apply has to
        // shift the map sideways and change dx.
        QTest::keyClicks(edit, "000000N0010000E");
        const double before = engine.canvas.fullTransform().dx();
        applyByKeyboard(window, edit, child<QPushButton>(window, "btnApply"));
        EXPECT_NE(engine.canvas.fullTransform().dx(), before);
    }
    {
        RotationWindow window(&engine.canvas);
        auto* angle = child<QDoubleSpinBox>(window, "spnRotation");
        angle->setValue(45);
        // Read after the new angle was entered, so a window that turned the map without waiting
        // for Apply would fail.
        const double before = engine.canvas.rotation();
        applyByKeyboard(window, angle,
                        child<QDialogButtonBox>(window, "btnBox")->button(QDialogButtonBox::Apply));
        // remainder() brings the difference into the range from -180 to 180. A turn from 0 to 315
        // gives -45 and passes as well as one to 45, so the direction is left open.
        EXPECT_NEAR(std::abs(std::remainder(engine.canvas.rotation() - before, 360.0)), 45, 1e-6);
    }
    {
        RangeRingWindow window(&engine.canvas, &engine.display);
        window.show();
        auto* edit = child<QLineEdit>(window, "edtCenter");
        edit->setText("400300N1164400E");
        applyByKeyboard(window, edit,
                        child<QDialogButtonBox>(window, "btnBox")->button(QDialogButtonBox::Apply));
        // 40 degrees and 3 minutes are 40 + 3 / 60 = 40.05 degrees.
        EXPECT_NEAR(engine.display.rangeRingMap()->center().latitude(), 40.05, 1e-6);
    }
}

} // namespace
