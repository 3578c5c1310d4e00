/*
 * Feeds hand-made radials into a GeoVideoMap and checks what it stores, colours, paints and
 * signals. Radials pass through addRadials into a polar grid of azimuth rows and range cells,
 * which amplitudeAt reads back and paint turns into an image. Fixture supplies the projector, a
 * black canvas and a clock moved by hand, so the 200 ms limits on repaints and signals are tested
 * without waiting. A sensor is set before the radials, since its pulse count fixes the number of
 * rows and a changed sensor empties the grid. Painting tests also switch the layer visible first.
 */
#include "geovideomap.h"
#include "layerfixtures.h"
#include "projector.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace {

// Painted views are 400 pixels square, so the view centre falls on (200, 200), the point the pixel
// expectations below are counted from.
const QSize window(400, 400);
const QGeoCoordinate origin(0, 0);
const QRgb yellow = qRgb(255, 255, 0);

QTransform viewTransform(QPointF centre, double resolution, double rotation)
{
    // The leading :: selects the global helper that also takes a size, with the window size filled
    // in here.
    return ::viewTransform(centre, resolution, rotation, window);
}

// The amplitude array gets exactly as many bytes as the cell count says. A test that wants the two
// to disagree changes cellCount afterwards.
VideoProcessor::Radial radial(double start, double end, int startCell, int cells,
                              quint8 amplitude = 255, double cellRange = 10, quint16 mask = 255)
{
    VideoProcessor::Radial r;
    r.startAzimuth = start;
    r.endAzimuth = end;
    r.cellRange = cellRange;
    r.startCell = startCell;
    r.cellCount = cells;
    r.valueMask = mask;
    r.amplitudes = QByteArray(cells, char(amplitude));
    return r;
}

SensorInfoPtr smr(int acp, QGeoCoordinate location = origin)
{
    // Each call makes a new object, so two calls with the same arguments give sensors that are
    // equal in content but differ as pointers.
    auto sensor = QSharedPointer<SmrSensorInfo>::create();
    sensor->setAcp(acp);
    sensor->setLocation(location);
    return sensor;
}

// Rows that hold a non-zero amplitude in the first cell.
std::set<quint32> litRows(const GeoVideoMap& map)
{
    std::set<quint32> rows;
    // Only cell 0 is looked at, so the radials under test must start at cell 0 with a non-zero
    // amplitude.
    for (quint32 row = 0; row < map.azimuthResolution(); ++row)
        if (map.amplitudeAt(row, 0) != 0)
            rows.insert(row);
    return rows;
}

// Box of the pixels that are not black.
QRect litBox(const QImage& image)
{
    QRect box;
    // The alpha byte is masked off because the opaque black background has alpha 255 and would
    // otherwise count as lit. Without lit pixels the box stays null and isEmpty() is true.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct Fixture
{
    // Members are destroyed in reverse order, so the map goes first, while the projector and the
    // clock it points to still exist. Keep the map last.
    MercatorProjector projector;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    GeoVideoMap map{nullptr, &projector};

    Fixture()
    {
        // The deleter does nothing: the fixture's shared_ptr owns the clock, and a deleting
        // pointer here would free it twice.
        map.setClock(PipelineClockPtr(clock.get(), [](const PipelineClock*) {}));
    }

    QImage paint(const QTransform& view)
    {
        // The image starts opaque black, so whatever the map draws in another colour is found by
        // litBox.
        QImage image(window, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setTransform(view);
        map.paint(&painter);
        return image;
    }
};

// Rows ------------------------------------------------------------------------

struct RowCase
{
    // A row spans 360 / acp degrees. For 2048 that is 0.17578125, and row n has its centre at (n +
    // 0.5) times this.
    int acp;
    double start, end;
    std::set<quint32> rows;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << "ACP " << c.acp << " from " << c.start << " to " << c.end;
}

class VideoRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(VideoRows, SectorFillsTheRowsWhoseCentreItHolds)
{
    Fixture f;
    f.map.setSensor(smr(GetParam().acp));
    // Four cells at full amplitude make the first cell of each filled row non-zero, which is what
    // litRows reads.
    f.map.addRadials(radial(GetParam().start, GetParam().end, 0, 4), origin);
    EXPECT_EQ(litRows(f.map), GetParam().rows);
}

// From 359.9 to 0.1 the centres of row 2047 (359.912) and row 0 (0.088) are inside. The sector
// 10.00 to 10.05 holds no centre, as row 56 has 9.932 and row 57 has 10.107, yet it must light one
// row, 57, in which its midpoint lies. For 0 to 1 the last centre inside is that of row 5, at
// 0.967. Angles below 0 or past 360 wrap round to the same rows.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoRows,
    ::testing::Values(RowCase{2048, 359.9, 0.1, {2047, 0}}, // across north
                      RowCase{2048, 10.00, 10.05, {57}},    // narrower than a row
                      RowCase{2048, 0, 1, {0, 1, 2, 3, 4, 5}}, RowCase{1024, 90, 90.3515625, {256}},
                      RowCase{2048, 720.0, 721.0, {0, 1, 2, 3, 4, 5}}, // beyond one turn
                      RowCase{2048, -1.0, 0.0, {2042, 2043, 2044, 2045, 2046, 2047}}));

struct ResolutionCase
{
    int acp;
    quint32 rows;
};

void PrintTo(const ResolutionCase& c, std::ostream* os)
{
    *os << "ACP " << c.acp;
}

class VideoResolution : public ::testing::TestWithParam<ResolutionCase>
{
};

TEST_P(VideoResolution, PulseCountGivesRows)
{
    Fixture f;
    f.map.setSensor(smr(GetParam().acp));
    EXPECT_EQ(f.map.azimuthResolution(), GetParam().rows);
}

// Row counts stay between 1024 and 8192, and a value inside that range, such as 3000, is used
// unrounded. A pulse count of 0 gives 2048 rows, which many tests below rely on by calling smr(0),
// while -1 ends at the upper limit.
INSTANTIATE_TEST_SUITE_P(Table, VideoResolution,
                         ::testing::Values(ResolutionCase{500, 1024}, ResolutionCase{20000, 8192},
                                           ResolutionCase{0, 2048}, ResolutionCase{-1, 8192},
                                           ResolutionCase{3000, 3000}));

// Cells -------------------------------------------------------------------------

TEST(VideoGrid, LongRadialGrowsToTheCapAndWarnsOnce)
{
    Fixture f;
    f.map.setSensor(smr(0));
    QSignalSpy messages(&f.map, &GeoVideoMap::message);
    // The radial claims cells 4000 to 4199. With the cap at 4096 cells, the first 96 are stored
    // and the other 104 dropped.
    f.map.addRadials(radial(0, 0.1, 4000, 200, 9), origin);
    EXPECT_EQ(f.map.cellCount(), 4096u);
    EXPECT_EQ(f.map.amplitudeAt(0, 3999), 0);
    EXPECT_EQ(f.map.amplitudeAt(0, 4000), 9);
    EXPECT_EQ(f.map.amplitudeAt(0, 4095), 9);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].value<LogLevel>(), LogLevel::Warning);
    EXPECT_EQ(messages[0][1].toString(),
              "Video map: video range exceeds 4096 cells, excess cells dropped.");
    // This radial overflows in the same way, but the warning must not come again, or live video
    // would flood the log.
    f.map.addRadials(radial(10, 10.1, 4000, 200, 9), origin);
    EXPECT_EQ(messages.count(), 1);
}

TEST(VideoGrid, GrowingKeepsEveryRow)
{
    Fixture f;
    f.map.setSensor(smr(0));
    f.map.addRadials(radial(0, 0.1, 0, 10, 5), origin);
    // The grid widens from 10 to 300 cells for this radial. Row 0 must keep its values at the same
    // cells and read zero beyond them. Row 1024 is the one whose centre, 180.088, lies in this
    // sector.
    f.map.addRadials(radial(180, 180.1, 0, 300, 7), origin);
    EXPECT_EQ(f.map.cellCount(), 300u);
    EXPECT_EQ(f.map.amplitudeAt(0, 9), 5);
    EXPECT_EQ(f.map.amplitudeAt(0, 10), 0);
    EXPECT_EQ(f.map.amplitudeAt(1024, 299), 7);
}

// Radials that claim cells they do not carry or that lie outside the grid.
struct BadCellsCase
{
    const char* name;
    int startCell;
    int cellCount;
    int carried; // amplitude bytes actually present
    quint32 gridCells;
    int firstLit; // -1: nothing stored
    int lastLit;
};

void PrintTo(const BadCellsCase& c, std::ostream* os)
{
    *os << c.name;
}

class VideoBadCells : public ::testing::TestWithParam<BadCellsCase>
{
};

TEST_P(VideoBadCells, StoresOnlyCellsInsideTheGridAndTheRadial)
{
    const BadCellsCase& c = GetParam();
    Fixture f;
    f.map.setSensor(smr(0));
    // The radial is built with the bytes it really carries and then given the claimed count, so
    // the two can differ.
    VideoProcessor::Radial r = radial(0, 0.1, c.startCell, c.carried, 200);
    r.cellCount = c.cellCount;
    f.map.addRadials(r, origin);
    EXPECT_EQ(f.map.cellCount(), c.gridCells);
    // With an expected grid of 0 cells this loop has no turns and the size check above decides
    // alone. The test for firstLit >= 0 keeps the marker -1 from matching cells.
    for (quint32 cell = 0; cell < f.map.cellCount(); ++cell)
        EXPECT_EQ(f.map.amplitudeAt(0, cell),
                  c.firstLit >= 0 && int(cell) >= c.firstLit && int(cell) <= c.lastLit ? 200 : 0)
            << cell;
}

// A start of -5 with 10 cells covers -5 to 4, so five cells land in the grid. With start 2 and 10
// bytes, the cells end at 11 although 1000 are claimed. INT_MAX - 2 plus 10 does not fit an int,
// so the end has to be worked out without overflow; the grid then grows to the cap but stores
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoBadCells,
    ::testing::Values(BadCellsCase{"negative start", -5, 10, 10, 5, 0, 4},
                      BadCellsCase{"entirely before the sensor", -20, 10, 10, 0, -1, -1},
                      BadCellsCase{"count beyond the bytes", 2, 1000, 10, 12, 2, 11},
                      BadCellsCase{"negative count", 0, -4, 4, 0, -1, -1},
                      BadCellsCase{"start near the int limit", INT_MAX - 2, 10, 10, 4096, -1, -1}));

TEST(VideoGrid, GarbageAzimuthsOrCellSizesAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each tuple spoils one value and leaves the others usable, so a failure points to the missing
    // check. A fresh map per turn keeps cells of one case from hiding the next.
    for (auto [start, end, cellRange] : {std::tuple{nan, 1.0, 10.0}, std::tuple{1.0, inf, 10.0},
                                         std::tuple{1.0, 2.0, nan}, std::tuple{1.0, 2.0, inf}}) {
        Fixture f;
        f.map.setSensor(smr(0));
        f.map.addRadials(radial(start, end, 0, 4, 200, cellRange), origin);
        EXPECT_FALSE(f.map.isValid());
        EXPECT_EQ(f.map.cellCount(), 0u);
    }
}

TEST(VideoGrid, NewCellRangeOrLocationEmptiesTheGrid)
{
    Fixture f;
    f.map.setSensor(smr(0));
    f.map.addRadials(radial(0, 0.1, 0, 10, 5, 10), origin);
    // Cells of 20 m cannot share a grid with cells of 10 m, so the old ones go. The size drops to
    // 3 instead of staying at 10, which shows the grid was rebuilt and not merely overwritten.
    f.map.addRadials(radial(90, 90.1, 0, 3, 6, 20), origin);
    EXPECT_EQ(f.map.cellCount(), 3u);
    EXPECT_EQ(f.map.amplitudeAt(0, 0), 0);
    EXPECT_EQ(f.map.amplitudeAt(512, 0), 6);

    const QGeoCoordinate elsewhere(1, 1);
    // Here only the location differs. The row at 90 degrees (512) from the step before must be
    // gone, and the map takes over the location that came with the radial.
    f.map.addRadials(radial(0, 0.1, 0, 2, 7, 20), elsewhere);
    EXPECT_EQ(f.map.sensorLocation(), elsewhere);
    EXPECT_EQ(f.map.cellCount(), 2u);
    EXPECT_EQ(f.map.amplitudeAt(512, 0), 0);
}

TEST(VideoGrid, SameSensorKeepsTheGridOtherSensorsEmptyIt)
{
    Fixture f;
    // The layer is visible so that the blank image at the end comes from the emptied grid, not
    // from a hidden layer.
    f.map.setVisibility(true);
    f.map.setSensor(smr(0));
    f.map.addRadials(radial(0, 0.1, 0, 10, 5), origin);
    QSignalSpy changed(&f.map, &GeoVideoMap::pictureChanged);
    // A new object with equal content must count as the same sensor, so the comparison cannot rest
    // on the pointer.
    f.map.setSensor(smr(0));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.map.amplitudeAt(0, 0), 5);

    f.map.setSensor(smr(0, QGeoCoordinate(0, 0.5)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.map.cellCount(), 0u);

    f.map.addRadials(radial(0, 0.1, 0, 10, 255), origin);
    auto radar = QSharedPointer<RadarSensorInfo>::create();
    radar->setLocation(origin);
    // The location is that of the last radial, so it is the sensor's type that makes the map drop
    // its video.
    f.map.setSensor(radar);
    EXPECT_FALSE(f.map.isValid());
    EXPECT_TRUE(litBox(f.paint(viewTransform({0, 0}, 10, 0))).isEmpty());
}

// Colour ramp -------------------------------------------------------------------

struct RampCase
{
    int threshold;
    quint16 mask;
    quint8 amplitude;
    QRgb colour; // premultiplied
};

void PrintTo(const RampCase& c, std::ostream* os)
{
    *os << "threshold " << c.threshold << " mask " << c.mask << " amplitude " << int(c.amplitude);
}

class VideoRamp : public ::testing::TestWithParam<RampCase>
{
};

TEST_P(VideoRamp, AmplitudeGivesColour)
{
    Fixture f;
    f.map.setSensor(smr(0));
    f.map.setThreshold(GetParam().threshold);
    // The radial's amplitude is 0 because it is there only to hand its value mask to the map,
    // which the ramp is scaled by.
    f.map.addRadials(radial(0, 0.1, 0, 1, 0, 10, GetParam().mask), origin);
    EXPECT_EQ(f.map.colorOf(GetParam().amplitude), GetParam().colour);
}

// Low colour #FFFFBE at alpha 64 up to #FFFF00 at 255; 8-bit video unless said.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoRamp,
    ::testing::Values(RampCase{30, 255, 0, 0}, RampCase{30, 255, 76, 0},
                      // f = (77 − 76.5) / 178.5: almost the low colour at alpha 64.
                      RampCase{30, 255, 77, qPremultiply(qRgba(255, 255, 189, 65))},
                      RampCase{30, 255, 255, qRgba(255, 255, 0, 255)}, RampCase{100, 255, 254, 0},
                      RampCase{100, 255, 255, qRgba(255, 255, 0, 255)},
                      RampCase{0, 255, 1, qPremultiply(qRgba(255, 255, 189, 65))},
                      // 4-bit video: amplitudes above the mask take the top colour.
                      RampCase{30, 15, 15, qRgba(255, 255, 0, 255)},
                      RampCase{30, 15, 200, qRgba(255, 255, 0, 255)}, RampCase{30, 15, 4, 0}));

TEST(VideoSettings, SettingsAreLimitedAndColoursMadeOpaque)
{
    Fixture f;
    f.map.setHighOpacity(300);
    f.map.setLowOpacity(-3);
    f.map.setThreshold(150);
    // Opacity has settings of its own, so the alpha of 40 in the colour is discarded.
    f.map.setHighColor(QColor(10, 20, 30, 40));
    EXPECT_EQ(f.map.highOpacity(), 255);
    EXPECT_EQ(f.map.lowOpacity(), 0);
    EXPECT_EQ(f.map.threshold(), 100);
    EXPECT_EQ(f.map.highColor(), QColor(10, 20, 30));
    f.map.setThreshold(-1);
    EXPECT_EQ(f.map.threshold(), 0);
}

// Painting ------------------------------------------------------------------------

// A two-degree sector about 90 degrees over a 1000 m grid: painted at 10 m per
// pixel it reaches 100 pixels east. Pixel centres lie half a pixel off the
// axis, so the sector lights them from about 27 pixels out.
struct EastFixture : Fixture
{
    EastFixture()
    {
        map.setVisibility(true);
        map.setSensor(smr(0));
        map.addRadials(radial(89, 91, 0, 100), origin);
    }
};

struct PaintCase
{
    double rotation;
    QRect box; // where the lit row must lie, window pixels
};

void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << "rotation " << c.rotation;
}

class VideoPaintRotated : public ::testing::TestWithParam<PaintCase>
{
};

TEST_P(VideoPaintRotated, RowAtNinetyDegreesLightsOnlyPixelsEastOfTheSensor)
{
    EastFixture f;
    const QImage image = f.paint(viewTransform({0, 0}, 10, GetParam().rotation));
    const QRect box = litBox(image);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(GetParam().box.contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    // The row reaches the end of the 1000 m range, 100 pixels away.
    const int reach =
        std::max({200 - box.left(), box.right() - 200, 200 - box.top(), box.bottom() - 200});
    EXPECT_GE(reach, 98);
}

// Centre (200, 200); the sector is under 4 pixels wide at 100 pixels.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoPaintRotated,
    ::testing::Values(PaintCase{0, QRect(200, 197, 102, 6)},    // east is right
                      PaintCase{90, QRect(197, 200, 6, 102)},   // turned clockwise: east is down
                      PaintCase{180, QRect(98, 197, 102, 6)})); // east is left

TEST(VideoPaint, FullStrengthPixelIsTheHighColour)
{
    EastFixture f;
    const QImage image = f.paint(viewTransform({0, 0}, 10, 0));
    // The sector's axis runs along the border between pixel rows 199 and 200. Combining both with
    // OR gives yellow if either is yellow and the other black, so the test does not depend on
    // which side is filled.
    EXPECT_EQ(image.pixel(250, 199) | image.pixel(250, 200), yellow);
}

TEST(VideoPaint, InvisibleOrWithoutVideoDrawsNothing)
{
    EastFixture f;
    f.map.setVisibility(false);
    EXPECT_TRUE(litBox(f.paint(viewTransform({0, 0}, 10, 0))).isEmpty());
    f.map.setVisibility(true);
    f.map.clearVideo();
    EXPECT_TRUE(litBox(f.paint(viewTransform({0, 0}, 10, 0))).isEmpty());
}

TEST(VideoPaint, ShrunkenMaskStillPaintsOldAmplitudes)
{
    EastFixture f;
    // The second radial lies to the south, so the eastern row keeps its old bytes while the mask
    // falls from 255 to 15. The ramp must therefore cover amplitudes above the current mask.
    f.map.addRadials(radial(179, 181, 0, 100, 3, 10, 15), origin);
    const QImage image = f.paint(viewTransform({0, 0}, 10, 0));
    // The 255s of the 8-bit radial now lie above the 4-bit mask: top colour.
    EXPECT_EQ(image.pixel(250, 199) | image.pixel(250, 200), yellow);
}

TEST(VideoPaint, ViewChangesFasterThanTheThrottleMoveTheOldImage)
{
    EastFixture f;
    const QRect first = litBox(f.paint(viewTransform({0, 0}, 10, 0)));

    // 50 ms later the view has panned 30 pixels; a new radial north is not yet shown.
    f.clock->advanceMs(50);
    f.map.addRadials(radial(359, 1, 0, 100), origin);
    // 300 m at 10 m per pixel is 30 pixels. Moving the view centre east shifts the picture left by
    // that much.
    const QTransform panned = viewTransform({300, 0}, 10, 0);
    const QImage moved = f.paint(panned);
    // An exact match with the shifted box proves two things: the old image was reused, and the
    // northern radial is not in it, as that would raise the top of the box.
    EXPECT_EQ(litBox(moved), first.translated(-30, 0));
    auto* repaint = f.map.findChild<QTimer*>(QStringLiteral("videoRepaintTimer"));
    ASSERT_NE(repaint, nullptr);
    // The running timer ensures that a proper repaint follows even if no further radial or view
    // change arrives.
    EXPECT_TRUE(repaint->isActive());
    EXPECT_EQ(repaint->interval(), 200);

    // Once 200 ms have passed the table is built for the new view, with the new radial.
    f.clock->advanceMs(150);
    const QRect fresh = litBox(f.paint(panned));
    EXPECT_EQ(fresh.bottom(), first.bottom());
    EXPECT_NEAR(fresh.top(), 100, 1);  // the sector north reaches 100 pixels up
    EXPECT_NEAR(fresh.left(), 170, 2); // from the sensor, now 30 pixels left
}

TEST(VideoPaint, NewRadialsRefillWithoutANewView)
{
    EastFixture f;
    const QTransform view = viewTransform({0, 0}, 10, 0);
    // This first paint builds the table for the view. The clock then stands still, so the second
    // paint shows that new video under an unchanged view is not held back by the throttle.
    f.paint(view);
    f.map.addRadials(radial(179, 181, 0, 100), origin);
    const QRect box = litBox(f.paint(view));
    EXPECT_GE(box.bottom(), 295); // south, 100 pixels down
}

// Time ------------------------------------------------------------------------------

TEST(VideoTime, RadialsSignalAtMostOncePer200Ms)
{
    Fixture f;
    f.map.setSensor(smr(0));
    QSignalSpy changed(&f.map, &GeoVideoMap::pictureChanged);
    const struct
    {
        qint64 advanceMs;
        int emitted;
    } steps[] = {{0, 1}, {0, 1}, {199, 1}, {1, 2}, {150, 2}, {50, 3}};
    for (const auto& step : steps) {
        f.clock->advanceMs(step.advanceMs);
        f.map.addRadials(radial(0, 0.1, 0, 4), origin);
        EXPECT_EQ(changed.count(), step.emitted) << f.clock->elapsedMs();
    }
}

TEST(VideoTime, VideoExpiresAfterTheValidity)
{
    Fixture f;
    f.map.setSensor(smr(0));
    // The timer is found by its object name and must be a child of the map, so renaming it breaks
    // this test.
    auto* expiry = f.map.findChild<QTimer*>(QStringLiteral("videoExpiryTimer"));
    ASSERT_NE(expiry, nullptr);
    f.map.addRadials(radial(0, 0.1, 0, 4), origin);
    EXPECT_TRUE(expiry->isActive());
    EXPECT_EQ(expiry->interval(), 5000);

    // The spies are attached after the radial was added, so its own pictureChanged signal is not
    // counted.
    QSignalSpy messages(&f.map, &GeoVideoMap::message);
    QSignalSpy changed(&f.map, &GeoVideoMap::pictureChanged);
    // The method is called by name through the meta-object system, which avoids waiting five
    // seconds. The call returns false if the name is not known there.
    ASSERT_TRUE(QMetaObject::invokeMethod(&f.map, "expireVideo"));
    EXPECT_FALSE(f.map.isValid());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].value<LogLevel>(), LogLevel::Debug);
    EXPECT_EQ(messages[0][1].toString(), "Video map picture expired (5 seconds).");

    // Without video, expiry does nothing; a validity of 0 keeps video for ever.
    ASSERT_TRUE(QMetaObject::invokeMethod(&f.map, "expireVideo"));
    EXPECT_EQ(messages.count(), 1);
    f.map.setValidity(-4);
    EXPECT_EQ(f.map.validity(), 0);
    // A validity of 0 must leave the timer stopped even when fresh video arrives.
    f.map.addRadials(radial(0, 0.1, 0, 4), origin);
    EXPECT_FALSE(expiry->isActive());
}

} // namespace
