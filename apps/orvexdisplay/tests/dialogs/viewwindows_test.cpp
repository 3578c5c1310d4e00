// The map-view tool windows on a real canvas and compositor: rotation, centre,
// range rings and the static map list.
#include "mapwindow.h"
#include "rangeringwindow.h"
#include "rotationwindow.h"
#include "setcenterwindow.h"
#include "tooldialogkit.h"

#include "coordinatetext.h"
#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geostaticmap.h"
#include "geowidget.h"
#include "orvexxmlmapfile.h"
#include "projector.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Works the map-view tool windows through their own widgets and checks what happens to a real
// canvas and map display. The fixture joins the two and starts from a known view. Tests type or
// click in a window, apply, and compare the canvas transform, the range ring layer or the map
// visibility. The view tests read the result back by inverting the canvas transform at its centre
// pixel. A shared table of typed coordinates gives the centre and range ring windows the same
// valid and invalid input.
bool sameTransform(const QTransform& a, const QTransform& b)
{
    const double m[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m21() - b.m21(),
                        a.m22() - b.m22(), a.dx() - b.dx(),   a.dy() - b.dy()};
    // The tolerance grows with the offsets of the first transform, which may be large in pixels.
    // With offsets of 200 and 150 it is 1e-6 * 351, about 0.00035.
    for (double d : m)
        if (std::abs(d) > 1e-6 * (1 + std::abs(a.dx()) + std::abs(a.dy())))
            return false;
    return true;
}

class ViewWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // centre() relies on this size: pixel (200, 150) is the middle of 400 by 300.
        canvas.resize(400, 300);
        canvas.setMapDisplay(&display);
        canvas.setView(0, 0, 100);
    }
    // For windows whose button box is named btnBox. The centre window has its own btnApply and is
    // clicked directly.
    QAbstractButton* apply(QWidget& window)
    {
        return child<QDialogButtonBox>(window, "btnBox")->button(QDialogButtonBox::Apply);
    }
    // The map point at the canvas centre, in degrees.
    QGeoCoordinate centre()
    {
        // Inverting the full transform leads from a pixel to projected coordinates, which the
        // projector then turns into degrees. This reads the real view instead of trusting a stored
        // centre.
        const QPointF p = canvas.fullTransform().inverted().map(QPointF(200, 150));
        double lat = 0;
        double lon = 0;
        projector.inverse(lat, lon, p.x(), p.y());
        return QGeoCoordinate(lat, lon);
    }

    MercatorProjector projector;
    GeoMapDisplay display{&projector};
    GeoWidget canvas;
};

TEST_F(ViewWindowsTest, RotationTurnsRelativelyAndOppositeTurnsRestore)
{
    RotationWindow window(&canvas);
    auto* angle = child<QDoubleSpinBox>(window, "spnRotation");
    EXPECT_EQ(angle->minimum(), -180);
    EXPECT_EQ(angle->maximum(), 180);
    EXPECT_EQ(angle->decimals(), 2);
    // Each pair adds up to 0 or 360 degrees, so the view must return to where it began. The first
    // angle has to be positive, because it is compared with an absolute value.
    const struct
    {
        double first;
        double second;
    } cases[] = {{90, -90}, {180, 180}, {30, -30}};
    for (const auto& c : cases) {
        const QTransform start = canvas.fullTransform();
        const double startRotation = canvas.rotation();
        angle->setValue(c.first);
        apply(window)->click();
        // The remainder folds the difference into -180 to 180, and the absolute value drops the
        // direction. A rotation kept as 270 instead of -90 therefore still counts as a turn of 90.
        EXPECT_NEAR(std::abs(std::remainder(canvas.rotation() - startRotation, 360.0)), c.first,
                    1e-6);
        angle->setValue(c.second);
        apply(window)->click();
        EXPECT_TRUE(sameTransform(canvas.fullTransform(), start))
            << c.first << " then " << c.second;
    }
}

// One table of typed centres for both windows that take a coordinate.
const struct CentreText
{
    // Lower-case hemisphere letters are accepted. "4120" can be typed as the start of a coordinate
    // but is not a complete one, so it has to be refused on Apply and not by the validator.
    const char* typed;
    bool valid;
} kCentreTexts[] = {
    {"412000N1143100E", true},
    {"412000n1143100e", true},
    {"4120", false},
    {"", false},
};
// 41 degrees 20 minutes north and 114 degrees 31 minutes east, about 41.3333 and 114.5167, as
// spelled by the valid texts.
const QGeoCoordinate kTypedCentre(41 + 20 / 60.0, 114 + 31 / 60.0);

TEST_F(ViewWindowsTest, SetCenterMovesTheViewOrSaysWhyNot)
{
    SetCenterWindow window(&projector, &canvas);
    auto* edit = child<QLineEdit>(window, "edtCoordinate");
    auto* message = child<QLabel>(window, "lblMessage");
    for (const CentreText& c : kCentreTexts) {
        SCOPED_TRACE(c.typed);
        // Every case starts from latitude 0, so a refused coordinate can be seen to leave the view
        // alone.
        canvas.setView(0, 0, 100);
        edit->clear();
        // Typed key by key because setText() would bypass the validator.
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.typed); // the validator let it through
        QTest::mouseClick(child<QPushButton>(window, "btnApply"), Qt::LeftButton);
        if (c.valid) {
            EXPECT_TRUE(message->text().isEmpty());
            EXPECT_NEAR(centre().latitude(), kTypedCentre.latitude(), 1e-6);
            EXPECT_NEAR(centre().longitude(), kTypedCentre.longitude(), 1e-6);
            // Moving the centre must leave the scale as it was.
            EXPECT_NEAR(canvas.zoom(), 100, 1e-9);
        } else {
            EXPECT_TRUE(message->text().contains("INVALID COORDINATE"));
            EXPECT_TRUE(message->text().contains("#ff0000"));
            EXPECT_NEAR(centre().latitude(), 0, 1e-6);
        }
    }
}

TEST_F(ViewWindowsTest, SetCenterOnTheSensorOrNoSensorLocation)
{
    SetCenterWindow window(&projector, &canvas);
    auto* preview = child<QLineEdit>(window, "edtSensor");
    auto* message = child<QLabel>(window, "lblMessage");
    QTest::mouseClick(child<QRadioButton>(window, "rdoSensor"), Qt::LeftButton);
    EXPECT_FALSE(child<QLineEdit>(window, "edtCoordinate")->isEnabled());
    EXPECT_TRUE(preview->isEnabled());

    // No sensor, a sensor whose default-built coordinate is invalid, and a usable one. The usable
    // one comes last, so its empty message also shows that success clears the earlier error.
    const SensorInfoPtr sensors[] = {nullptr, radarSensor("Nowhere", QGeoCoordinate(), 10, 10),
                                     radarSensor("Here", QGeoCoordinate(-33.5, 151.25), 10, 10)};
    for (const SensorInfoPtr& sensor : sensors) {
        canvas.setView(0, 0, 100);
        window.setSensor(sensor);
        QTest::mouseClick(child<QPushButton>(window, "btnApply"), Qt::LeftButton);
        if (sensor && sensor->location().isValid()) {
            // 33.5 degrees south is 33 degrees 30 minutes, and 151.25 east is 151 degrees 15
            // minutes, written without separators.
            EXPECT_EQ(preview->text(), "333000S1511500E");
            EXPECT_TRUE(message->text().isEmpty());
            EXPECT_NEAR(centre().latitude(), -33.5, 1e-6);
            EXPECT_NEAR(centre().longitude(), 151.25, 1e-6);
        } else {
            EXPECT_TRUE(preview->text().isEmpty());
            EXPECT_TRUE(message->text().contains("NO SENSOR LOCATION"));
            EXPECT_NEAR(centre().latitude(), 0, 1e-6);
        }
    }
}

TEST_F(ViewWindowsTest, RangeRingsFollowTheTypedCentreOrTurnTheEditRed)
{
    RangeRingWindow window(&canvas, &display);
    const QSharedPointer<GeoRangeRingMap> rings = display.rangeRingMap();
    const QGeoCoordinate start(10, 20);
    auto* edit = child<QLineEdit>(window, "edtCenter");
    for (const CentreText& c : kCentreTexts) {
        SCOPED_TRACE(c.typed);
        // The layer is reset for each case before the window is shown, because showing loads these
        // values into the boxes. Hiding at the end of the loop makes the next show load them
        // again.
        rings->setRings(start, 5, 10.0);
        // Hidden beforehand, so that visible rings prove that Apply switched them on.
        rings->setVisibility(false);
        window.show();
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        child<QSpinBox>(window, "spnNumber")->setValue(3);
        child<QDoubleSpinBox>(window, "spnDistance")->setValue(20.0);
        apply(window)->click();
        if (c.valid) {
            EXPECT_NEAR(rings->center().latitude(), kTypedCentre.latitude(), 1e-6);
            EXPECT_NEAR(rings->center().longitude(), kTypedCentre.longitude(), 1e-6);
            EXPECT_EQ(rings->ringNumber(), 3);
            EXPECT_DOUBLE_EQ(rings->ringDistance(), 20.0);
            EXPECT_TRUE(rings->isVisible());
            EXPECT_TRUE(edit->styleSheet().contains("white"));
            EXPECT_EQ(edit->text(), "412000N1143100E"); // refreshed from the layer
        } else {
            EXPECT_EQ(rings->center(), start);
            // Apply is all or nothing: the boxes hold 3 rings and a distance of 20, but a bad
            // centre keeps even those valid numbers from the layer.
            EXPECT_EQ(rings->ringNumber(), 5);
            EXPECT_FALSE(rings->isVisible());
            EXPECT_TRUE(edit->styleSheet().contains("red"));
        }
        window.hide();
    }
}

TEST_F(ViewWindowsTest, RangeRingsFromTheSensorAndFromAMapPick)
{
    RangeRingWindow window(&canvas, &display);
    const QSharedPointer<GeoRangeRingMap> rings = display.rangeRingMap();
    rings->setRings(QGeoCoordinate(10, 20), 12, 80.0);
    window.show();
    // Values beyond the boxes' ranges are shown clamped.
    EXPECT_EQ(child<QSpinBox>(window, "spnNumber")->value(), 10);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(window, "spnDistance")->value(), 50.0);

    window.setSensorLocation(QGeoCoordinate());
    // An invalid sensor location makes the button do nothing to the centre.
    QTest::mouseClick(child<QPushButton>(window, "btnSensorLocation"), Qt::LeftButton);
    EXPECT_EQ(rings->center(), QGeoCoordinate(10, 20));

    window.setSensorLocation(QGeoCoordinate(-33.5, 151.25));
    QTest::mouseClick(child<QPushButton>(window, "btnSensorLocation"), Qt::LeftButton);
    EXPECT_NEAR(rings->center().latitude(), -33.5, 1e-6);
    // The button applies the boxes along with the location. The layer had 12 rings, the box could
    // show only 10, and so the layer now has 10.
    EXPECT_EQ(rings->ringNumber(), 10);
    EXPECT_EQ(child<QLineEdit>(window, "edtCenter")->text(), "333000S1511500E");

    // A pick on the canvas replaces even numbers typed but not applied.
    child<QSpinBox>(window, "spnNumber")->setValue(2);
    canvas.show();
    // This button only arms the pick. The following click on the canvas supplies the centre, here
    // its middle pixel.
    QTest::mouseClick(child<QPushButton>(window, "btnCursorLocation"), Qt::LeftButton);
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    // The box must follow the layer again, so the 2 that was entered but never applied is lost.
    EXPECT_EQ(child<QSpinBox>(window, "spnNumber")->value(), rings->ringNumber());
    EXPECT_EQ(child<QLineEdit>(window, "edtCenter")->text(),
              formatCoordinate(rings->center(), CoordinateTextStyle::DmsCompact));
    EXPECT_NEAR(rings->center().latitude(), centre().latitude(), 1e-3);
}

// The version is built from the title's length, so the table shows 1.5 for Coast and 1.7 for
// Airways and Sectors. A failed ASSERT leaves only this helper, not the calling test.
void writeMapFile(const QString& path, const QString& title)
{
    MapData data;
    data.title = title;
    data.version = QStringLiteral("1.%1").arg(title.size());
    data.author = QStringLiteral("Survey");
    data.description = title + QStringLiteral(" outline");
    MapGroup group;
    group.name = group.styleClass = QStringLiteral("x");
    group.polylines.append(
        MapPolyline{QStringLiteral("l"), {QGeoCoordinate(1, 1), QGeoCoordinate(2, 2)}});
    data.groups.append(group);
    OrvexXmlMapFile file;
    ASSERT_TRUE(file.open(QFileInfo(path), MapFile::XmlFormat, MapFile::WriteMode));
    file.write(data);
    ASSERT_TRUE(file.close());
}

TEST_F(ViewWindowsTest, StaticMapsListedTopmostFirstAndEachBoxSwitchesOnlyItsMap)
{
    QTemporaryDir dir;
    writeMapFile(dir.filePath("coast.xml"), "Coast");
    writeMapFile(dir.filePath("airways.xml"), "Airways");
    writeMapFile(dir.filePath("sectors.xml"), "Sectors");
    QFile index(dir.filePath("map.idx"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The names are relative to the directory of the index. Airways has no priority and is listed
    // with 050, while maps without zoom limits get 0 and ∞.
    index.write(R"(<maps>
  <file format="xml" priority="10" visible="true">coast.xml</file>
  <file format="xml" visible="false" minzoom="20" maxzoom="5000">airways.xml</file>
  <file format="xml" priority="200" visible="true">sectors.xml</file>
</maps>)");
    // Closed before loading, so that buffered text is on disk when the display reads the index.
    index.close();
    ASSERT_TRUE(display.loadMapIndex(index.fileName()));

    MapWindow window(&canvas, &display);
    auto* table = child<QTableWidget>(window, "tblMapList");
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(table->columnCount(), 8);
    const struct
    {
        const char* name;
        bool checked;
        // Texts of columns 1 to 6, hence the col - 1 below. Column 0 holds the check box and
        // column 7 the description. Rows run by falling priority: 200, 50, 10.
        const char* cells[6];
    } rows[] = {
        {"Sectors", true, {"YES", "200", "0", "∞", "1.7", "Survey"}},
        {"Airways", false, {"---", "050", "20", "5000", "1.7", "Survey"}},
        {"Coast", true, {"YES", "010", "0", "∞", "1.5", "Survey"}},
    };
    for (int r = 0; r < 3; ++r) {
        auto* box = qobject_cast<QCheckBox*>(table->cellWidget(r, 0));
        // Fatal, because the lines below use the pointer.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), rows[r].name);
        EXPECT_EQ(box->isChecked(), rows[r].checked);
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(table->item(r, col)->text(), QString::fromUtf8(rows[r].cells[col - 1]))
                << r << "," << col;
        EXPECT_EQ(table->item(r, 2)->textAlignment(), int(Qt::AlignCenter));
        EXPECT_EQ(table->item(r, 7)->text(), QString(rows[r].name) + " outline");
    }

    // The display returns its maps from the bottom up, the reverse of the table, so row 0 matches
    // the last flag.
    auto visibility = [&] {
        QList<bool> flags;
        for (const auto& map : display.staticMaps())
            flags << map->isVisible();
        return flags; // Coast, Airways, Sectors
    };
    // Row 1 is Airways, the only map hidden by the index. Its box must change the middle flag and
    // leave the other two.
    qobject_cast<QCheckBox*>(table->cellWidget(1, 0))->click();
    EXPECT_EQ(visibility(), QList<bool>({true, true, true}));
    qobject_cast<QCheckBox*>(table->cellWidget(0, 0))->click();
    EXPECT_EQ(visibility(), QList<bool>({true, true, false}));
    // The text column is not updated by the click: it still reads --- although Airways is now
    // visible.
    EXPECT_EQ(table->item(1, 1)->text(), "---");
}

} // namespace
