// The track presentation window drives a real track layer.
#include "tooldialogkit.h"
#include "tracklabelformatwindow.h"

#include "geotrackdisplay.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// Operates the track presentation window through its widgets and checks the result on a real track
// layer. Data flows both ways: showing the window loads the layer's state into the controls, and
// using a control writes to the layer at once. The tests cover the values first shown, the effect
// of the controls, the font, and repeated showing, which must not write anything back. The layer
// is declared before the window because the window is given its address and must be destroyed
// first.
class TrackLabelFormatWindowTest : public ::testing::Test
{
public:
    // Public because the case table calls it through a reference to this class. TEST_F bodies live
    // in a derived class, which could not reach a protected member that way.
    template <typename T>
    T* w(const char* name)
    {
        return child<T>(window, name);
    }
    // Works for radio buttons, check boxes and push buttons alike through their common base. On a
    // check box it toggles, so the result depends on the state before.
    void click(const char* name) { w<QAbstractButton>(name)->click(); }

    GeoTrackDisplay layer;
    TrackLabelFormatWindow window{nullptr, &layer};
};

TEST_F(TrackLabelFormatWindowTest, StartsFromTheLayerDefaults)
{
    // The controls are read after showing, since that is when they take over the layer's values.
    window.show();
    EXPECT_TRUE(w<QRadioButton>("rdoTargetType")->isChecked());
    EXPECT_TRUE(w<QRadioButton>("rdoSymbolMedium")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("chkTrail")->isChecked());
    EXPECT_EQ(w<QSpinBox>("spnTrailDots")->value(), 10);
    EXPECT_EQ(w<QSpinBox>("spnVectorRange")->value(), 5);
    EXPECT_EQ(w<QPushButton>("spnVectorUnit")->text(), "Minutes");
    EXPECT_EQ(w<QSpinBox>("spnLabelFontSize")->value(), 12);
    EXPECT_EQ(w<QSpinBox>("spnLeaderlineLength")->value(), 42);
    EXPECT_EQ(w<QSpinBox>("spnLeaderlineAngle")->value(), 45);
    EXPECT_TRUE(w<QCheckBox>("chkBackground")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("chkHeading")->isChecked());
}

TEST_F(TrackLabelFormatWindowTest, EveryControlReachesTheLayer)
{
    // The cases run in order on one window and one layer, and each must cause a change. Medium and
    // target type are the defaults, so they come after their alternatives. The unit button is
    // pressed twice, to distance and back to time. Options that start switched on are expected off
    // after their single click.
    const struct
    {
        const char* what;
        // The action gets the fixture and works through widgets only, while the check sees just
        // the layer as const, so a pass means that the window itself carried the change over.
        std::function<void(TrackLabelFormatWindowTest&)> act;
        std::function<bool(const GeoTrackDisplay&)> holds;
    } cases[] = {
        {"large", [](auto& t) { t.click("rdoSymbolLarge"); },
         [](auto& l) { return l.symbolSize() == 32; }},
        {"small", [](auto& t) { t.click("rdoSymbolSmall"); },
         [](auto& l) { return l.symbolSize() == 16; }},
        {"medium", [](auto& t) { t.click("rdoSymbolMedium"); },
         [](auto& l) { return l.symbolSize() == 24; }},
        {"sensor type", [](auto& t) { t.click("rdoSensorType"); },
         [](auto& l) { return !l.isTargetTypeSymbol(); }},
        {"target type", [](auto& t) { t.click("rdoTargetType"); },
         [](auto& l) { return l.isTargetTypeSymbol(); }},
        {"distance", [](auto& t) { t.click("spnVectorUnit"); },
         [](auto& l) { return !l.isVectorTimeMode(); }},
        {"time", [](auto& t) { t.click("spnVectorUnit"); },
         [](auto& l) { return l.isVectorTimeMode(); }},
        {"trail", [](auto& t) { t.click("chkTrail"); }, [](auto& l) { return l.isTrailShown(); }},
        {"dots", [](auto& t) { t.template w<QSpinBox>("spnTrailDots")->setValue(300); },
         [](auto& l) { return l.trailDots() == 300; }},
        {"vector", [](auto& t) { t.click("chkVector"); },
         [](auto& l) { return l.isVectorShown(); }},
        {"range", [](auto& t) { t.template w<QSpinBox>("spnVectorRange")->setValue(12); },
         [](auto& l) { return l.vectorRange() == 12; }},
        {"ticks", [](auto& t) { t.click("chkVectorTicks"); },
         [](auto& l) { return !l.isVectorTicksShown(); }},
        {"background", [](auto& t) { t.click("chkBackground"); },
         [](auto& l) { return !l.isBackgroundShown(); }},
        {"leader line",
         [](auto& t) {
             // Length and angle become a rounded pixel offset, with the angle measured from the
             // vertical axis: 50 * sin 22 = 18.7 gives 19, and 50 * cos 22 = 46.4 gives 46.
             t.template w<QSpinBox>("spnLeaderlineLength")->setValue(50);
             t.template w<QSpinBox>("spnLeaderlineAngle")->setValue(22);
         },
         [](auto& l) { return l.labelOffsetX() == 19 && l.labelOffsetY() == 46; }},
        {"alert", [](auto& t) { t.click("chkAlertIndicator"); },
         [](auto& l) { return !l.isAlertIndicatorShown(); }},
        {"track number", [](auto& t) { t.click("chkTrackNumber"); },
         [](auto& l) { return !l.isTrackNumShown(); }},
        {"icao", [](auto& t) { t.click("chkICAOAddr"); },
         [](auto& l) { return !l.isIcaoAddrShown(); }},
        {"callsign", [](auto& t) { t.click("chkCallsign"); },
         [](auto& l) { return !l.isCallsignShown(); }},
        {"squawk", [](auto& t) { t.click("chkSquawk"); },
         [](auto& l) { return !l.isSquawkShown(); }},
        {"level", [](auto& t) { t.click("chkLevel"); }, [](auto& l) { return !l.isLevelShown(); }},
        {"selected altitude", [](auto& t) { t.click("chkSelectedAltitude"); },
         [](auto& l) { return !l.isSelectedAltitudeShown(); }},
        {"ground speed", [](auto& t) { t.click("chkGroundSpeed"); },
         [](auto& l) { return !l.isGroundSpeedShown(); }},
        {"vertical rate", [](auto& t) { t.click("chkVerticalRate"); },
         [](auto& l) { return !l.isVerticalRateShown(); }},
        {"heading", [](auto& t) { t.click("chkHeading"); },
         [](auto& l) { return !l.isHeadingShown(); }},
    };
    window.show();
    for (const auto& c : cases) {
        // Checked straight after each action, as a later case may change the same setting again,
        // as the three symbol sizes do.
        c.act(*this);
        EXPECT_TRUE(c.holds(layer)) << c.what;
    }
    // The button's text names the current unit. Two clicks in the table brought it back to
    // Minutes, so one more must show NM.
    EXPECT_EQ(w<QPushButton>("spnVectorUnit")->text(), "Minutes");
    click("spnVectorUnit");
    EXPECT_EQ(w<QPushButton>("spnVectorUnit")->text(), "NM");
}

TEST_F(TrackLabelFormatWindowTest, FontSizeKeepsTheShownFamily)
{
    window.show();
    // Taken from the box and not from the layer, because changing the size must send the family
    // the user sees together with the new size.
    const QString shown = w<QFontComboBox>("cboLabelFont")->currentFont().family();
    w<QSpinBox>("spnLabelFontSize")->setValue(16);
    EXPECT_EQ(layer.labelFont().pointSize(), 16);
    EXPECT_EQ(layer.labelFont().family(), shown);
}

TEST_F(TrackLabelFormatWindowTest, ShowingAgainLeavesTheLayerAsItWas)
{
    // (19, 46) reads back as 49.8 pixels: the box shows 49, which must not
    // travel back to the layer as a shorter line.
    layer.setLabelOffset(50.0, 22.0);
    layer.showTrail(true);
    layer.setSymbolSize(32);
    // Created after the layer has been prepared, so the setters above are not counted and any
    // signal must come from showing or hiding.
    QSignalSpy polluted(&layer, &GeoTrackDisplay::polluted);
    // Several rounds, because a rounding loss could grow with each one: writing back 49 at 22
    // degrees would turn (19, 46) into (18, 45).
    for (int i = 0; i < 3; ++i) {
        window.show();
        window.hide();
    }
    EXPECT_EQ(polluted.count(), 0);
    EXPECT_EQ(layer.labelOffsetX(), 19);
    EXPECT_EQ(layer.labelOffsetY(), 46);
    // The box rounds the length down for display, while the layer's offset checked above stays
    // untouched.
    EXPECT_EQ(w<QSpinBox>("spnLeaderlineLength")->value(), 49);
    EXPECT_TRUE(w<QRadioButton>("rdoSymbolLarge")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("chkTrail")->isChecked());
}

} // namespace
