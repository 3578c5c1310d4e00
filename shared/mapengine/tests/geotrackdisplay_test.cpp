/*
 * Feeds GeoTrackDisplay with snapshots, paints it onto black images and judges label texts,
 * settings, hit tests and pixels. The usual path is exampleTrack, a few changed fields,
 * snapshotOf, setSnapshot, then paintLayer with a viewTransform. Expected pictures come from plain
 * QPainter calls or from a fresh layer that has never drawn, which shows up anything stale in the
 * layer's kept labels, turned symbols and trail dots. The last tests call the band-wise writers
 * and their worker threads directly. Pixel tests are skipped when the known label font is missing.
 */
#include "geotrackdisplay.h"
#include "projector.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStaticText>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>

namespace {

// The window size shared by viewTransform and paintLayer. A view's centre therefore lands on pixel
// (960, 540), which many of the expected positions below rely on.
const QSize screen(1920, 1080);
// Also the layer's default symbol colour: the settings test sets it and expects no repaint
// request.
const QColor symbolBlue(0x00, 0x8f, 0xcc);
// Leaders and speed vectors use the label background's colour without its transparency, so they
// can be told from the darker blended box by exact comparison.
const QRgb leaderGrey = qRgb(80, 80, 80);
// The label background (80, 80, 80, alpha 100) over opaque black.
const QRgb labelFill = qRgb(31, 31, 31);

// The canvas's full transform: plane mirrored to y down, the view (scale and
// rotation about the window centre), then the window centre.
QTransform viewTransform(QPointF centre, double resolution, double rotation)
{
    const double s = 1 / resolution;
    // Qt applies the factors from left to right, so the mirroring comes first and the vertical
    // shift has the opposite sign to the horizontal one. At 100 m per pixel without rotation, the
    // centre maps to (960, 540) and a point 100 m east and 100 m north of it to (961, 539).
    // Turning before the last translation makes the window centre the pivot.
    return QTransform(1, 0, 0, -1, 0, 0) * QTransform(s, 0, 0, s, -s * centre.x(), s * centre.y()) *
           QTransform().rotate(rotation) *
           QTransform::fromTranslate(screen.width() / 2, screen.height() / 2);
}

QPointF project(double latitude, double longitude)
{
    double x = 0, y = 0;
    // forward writes its results into the first two arguments and takes latitude before longitude.
    MercatorProjector().forward(x, y, latitude, longitude);
    return {x, y};
}

// A track of the Part's label example: every label item set.
SnapshotTrack exampleTrack()
{
    SnapshotTrack t;
    // The serial is the key by which the layer selects, finds and offsets a track, and 0 stands
    // for no track. The id is only the number shown in the label, here as #0042.
    t.serial = 7;
    t.id = 42;
    t.icaoAddressText = QStringLiteral("A1B2C3");
    t.callsign = QStringLiteral("ABC123");
    t.callsignValid = true;
    t.mode3AText = QStringLiteral("2000");
    t.mode3AValid = true;
    t.altitude = 35000;
    t.altitudeValid = true;
    // 2 puts an upward arrow between the two levels, 3 a downward one, and 1 leaves a space.
    t.verticalTrend = 2;
    t.selectedAltitude = 36000;
    t.selectedAltitudeValid = true;
    t.groundSpeed = 452.4;
    t.groundSpeedValid = true;
    // Chosen, like the heading and the ground speed, so that rounding shows: 1250 becomes +13
    // hundreds of feet per minute, 359.6 becomes 360 and 452.4 becomes 452.
    t.verticalRate = 1250;
    t.verticalRateValid = true;
    t.heading = 359.6;
    t.headingValid = true;
    t.sensorType = 6;
    // Marked valid although the point itself is left at its default. A test that looks at
    // positions sets mapPoint itself.
    t.mapPointValid = true;
    return t;
}

QSharedPointer<Snapshot> snapshotOf(const QList<SnapshotTrack>& tracks)
{
    // Every call makes a new snapshot with its own list value, so editing a track in a test has no
    // effect on the layer until setSnapshot is called again.
    auto snapshot = QSharedPointer<Snapshot>::create();
    snapshot->tracks = tracks;
    return snapshot;
}

// The label font of the tests: the layer's default font is not packaged for Debian.
bool useKnownFont(GeoTrackDisplay& layer)
{
    // Being static, the font is registered once per process however many layers ask for it. A
    // failed registration gives a negative id, and this function then returns false without
    // touching the layer.
    static const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    if (id < 0)
        return false;
    layer.setLabelFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    return true;
}

QImage paintLayer(GeoTrackDisplay& layer, const QTransform& view, double ratio = 1)
{
    // The image has ratio times as many pixels in both directions, while the device pixel ratio
    // keeps the painter's coordinates in window pixels. The same view therefore serves at ratio 1,
    // 1.5 or 2, and only the code that reads pixels back has to multiply. Opaque RGB32 makes exact
    // colour comparison possible.
    QImage image(screen * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setTransform(view);
    layer.paint(&painter);
    painter.end();
    return image;
}

// Bounding box of the pixels for which `match` holds.
template <typename Match>
QRect boxOf(const QImage& image, Match match, const QRect& area = QRect())
{
    // A null area means the whole image, and any other is cut to the image, so callers may pass
    // rectangles that reach over an edge. When nothing matches the result is a null rectangle,
    // which the tests use as the sign that nothing was drawn.
    const QRect region = area.isNull() ? image.rect() : area.intersected(image.rect());
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (match(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool inked(QRgb p)
{
    // The alpha byte is masked off because an RGB32 image reports its pixels as fully opaque,
    // black ones included.
    return (p & 0xffffff) != 0;
}
bool isBlue(QRgb p)
{
    // Exact equality picks the fully covered pixels and leaves out blended edges.
    return p == symbolBlue.rgb();
}

// Connected groups of matching pixels (4-neighbourhood) inside the area.
template <typename Match>
int blobs(const QImage& image, Match match, const QRect& area)
{
    // One bit per pixel remembers what has been counted. Unlike in boxOf the area is not cut to
    // the image, so it has to lie inside it. Pixels that touch only at a corner belong to
    // different groups.
    QImage seen(image.size(), QImage::Format_Mono);
    seen.fill(0);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen.pixelIndex(x, y) || !match(image.pixel(x, y)))
                continue;
            ++count;
            QList<QPoint> todo{{x, y}};
            // Marked when queued and not when taken out, so that no pixel enters the list twice
            // through two of its neighbours.
            seen.setPixel(x, y, 1);
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!area.contains(q) || seen.pixelIndex(q.x(), q.y()) ||
                        !match(image.pixel(q)))
                        continue;
                    seen.setPixel(q.x(), q.y(), 1);
                    todo.append(q);
                }
            }
        }
    return count;
}

// Label lines -----------------------------------------------------------------

struct LabelCase
{
    const char* name;
    // A plain function pointer, so the table can use lambdas as long as they capture nothing. It
    // edits a copy of the example track and the case states the complete label that should result.
    void (*change)(SnapshotTrack&);
    QStringList lines;
};

// GoogleTest finds this by the argument's namespace and then prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelLines : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelLines, FromSnapshotTrack)
{
    // Text alone is tested here, so neither a font nor a painted image is needed. A new layer has
    // all label items switched on, which is why the cases list complete labels.
    GeoTrackDisplay layer;
    SnapshotTrack track = exampleTrack();
    GetParam().change(track);
    EXPECT_EQ(layer.labelLines(track), GetParam().lines);
}

const QString up = QString(QChar(0x2191));
const QString down = QString(QChar(0x2193));
// Takes the place of the space between callsign and squawk while a track is coasting, so the line
// keeps its length.
const QString coast = QString(QChar(0x2798));
const QString deg = QString(QChar(0x00b0));

// In these rows numbers are padded to a least width and never cut: id to four digits, speed and
// heading to three, the vertical rate to two after its sign. Levels and rates are in hundreds. A
// value without its valid flag shows as dashes of the usual width, so the columns stay in place.
// Rates round half away from zero: -50 gives -01, while -40 gives 00 with a space for its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelLines,
    ::testing::Values(
        LabelCase{"example",
                  [](SnapshotTrack&) {},
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "+13 360" + deg}},
        LabelCase{
            "coasting",
            [](SnapshotTrack& t) { t.coasting = true; },
            {"#0042 A1B2C3", "ABC123" + coast + "2000", "F350" + up + "F360 452", "+13 360" + deg}},
        LabelCase{
            "alert line first",
            [](SnapshotTrack& t) { t.alertText = QStringLiteral("STCA"); },
            {"STCA", "#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "+13 360" + deg}},
        LabelCase{"descending, nothing valid",
                  [](SnapshotTrack& t) {
                      // The trend has no valid flag of its own, so the arrow still shows between
                      // two levels of dashes. The numbers themselves stay in the track and only
                      // the flags decide.
                      t.verticalTrend = 3;
                      t.altitudeValid = t.selectedAltitudeValid = t.groundSpeedValid = false;
                      t.verticalRateValid = t.headingValid = t.mode3AValid = false;
                  },
                  {"#0042 A1B2C3", "ABC123 ----", "F---" + down + "F--- ---", " -- ---" + deg}},
        LabelCase{"level not rounded, level flight",
                  [](SnapshotTrack& t) {
                      // The two levels are shortened differently: 35099 is cut to F350, whereas
                      // 36050 is rounded to F361. A speed of 7.5 rounds up to 8 and is padded to
                      // 008.
                      t.altitude = 35099;
                      t.verticalTrend = 1;
                      t.selectedAltitude = 36050;
                      t.groundSpeed = 7.5;
                  },
                  {"#0042 A1B2C3", "ABC123 2000", "F350 F361 008", "+13 360" + deg}},
        LabelCase{"climb of 500 ft/min",
                  [](SnapshotTrack& t) { t.verticalRate = 500; },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "+05 360" + deg}},
        LabelCase{"descent of 500 ft/min",
                  [](SnapshotTrack& t) { t.verticalRate = -500; },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "-05 360" + deg}},
        LabelCase{"-40 ft/min rounds to level",
                  [](SnapshotTrack& t) { t.verticalRate = -40; },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", " 00 360" + deg}},
        LabelCase{"-60 ft/min rounds away from zero",
                  [](SnapshotTrack& t) { t.verticalRate = -60; },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "-01 360" + deg}},
        LabelCase{"-50 ft/min is half, away from zero",
                  [](SnapshotTrack& t) { t.verticalRate = -50; },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "-01 360" + deg}},
        LabelCase{"fields wider than their width",
                  [](SnapshotTrack& t) {
                      // Fields grow instead of losing digits: 123456 feet become F1234, a selected
                      // altitude of -1500 becomes F-15 with the sign inside the field, and -12345
                      // ft/min becomes -123. The heading of 4.4 shows that short values are still
                      // padded.
                      t.id = 123456;
                      t.altitude = 123456;
                      t.selectedAltitude = -1500;
                      t.groundSpeed = 1234.4;
                      t.verticalRate = -12345;
                      t.heading = 4.4;
                  },
                  {"#123456 A1B2C3", "ABC123 2000", "F1234" + up + "F-15 1234", "-123 004" + deg}},
        LabelCase{"a very fast climb",
                  [](SnapshotTrack& t) { t.verticalRate = 12345; },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 452", "+123 360" + deg}},
        LabelCase{"values that are not numbers show as not valid",
                  [](SnapshotTrack& t) {
                      // Both valid flags stay true, so the formatting has to test the numbers
                      // itself. Converting a NaN or an infinity to an integer is undefined in C++.
                      t.groundSpeed = std::numeric_limits<double>::quiet_NaN();
                      t.heading = std::numeric_limits<double>::infinity();
                  },
                  {"#0042 A1B2C3", "ABC123 2000", "F350" + up + "F360 ---", "+13 ---" + deg}}));

TEST(GeoTrackDisplayLabel, ItemFlagsLeaveOutItemsAndEmptyLines)
{
    GeoTrackDisplay layer;
    const SnapshotTrack track = exampleTrack();
    layer.showTrackNum(false);
    layer.showIcaoAddr(false);
    layer.showSquawk(false);
    layer.showLevel(false);
    // With track number and address both off, their line disappears instead of staying empty. The
    // callsign loses the separator along with the squawk, and the trend arrow goes with the level,
    // leaving the selected level at the start of its line.
    EXPECT_EQ(layer.labelLines(track), QStringList({"ABC123", "F360 452", "+13 360" + deg}));
    layer.showCallsign(false);
    layer.showSelectedAltitude(false);
    layer.showGroundSpeed(false);
    layer.showVerticalRate(false);
    EXPECT_EQ(layer.labelLines(track), QStringList({"360" + deg}));
    layer.showHeading(false);
    EXPECT_TRUE(layer.labelLines(track).isEmpty());
}

// Settings --------------------------------------------------------------------

TEST(GeoTrackDisplaySettings, LimitsOffsetsAndSelection)
{
    GeoTrackDisplay layer;
    QSignalSpy polluted(&layer, &GeoTrackDisplay::polluted);

    // Two doubles select the form taking distance and angle: 42.43 at 45 degrees gives 30 right
    // and 30 up. That is the default offset already in force, so no repaint is asked for. The
    // integer calls below take x and y instead.
    layer.setLabelOffset(42.43, 45.0);
    EXPECT_EQ(QPoint(layer.labelOffsetX(), layer.labelOffsetY()), QPoint(30, 30));
    EXPECT_EQ(polluted.count(), 0) << "the same offset changes nothing";
    layer.setLabelOffset(30, 0);
    // Angles run clockwise from straight up, so an offset to the right is 90 degrees and one to
    // the left 270.
    EXPECT_DOUBLE_EQ(layer.labelOffsetAngle(), 90);
    layer.setLabelOffset(-30, 0);
    EXPECT_DOUBLE_EQ(layer.labelOffsetAngle(), 270);
    EXPECT_DOUBLE_EQ(layer.labelOffsetDistance(), 30);

    // Out-of-range settings are clamped and not refused: 0 dots become 1, 600 become 512, and a
    // vector range of 25 becomes 20.
    layer.setTrailDots(0);
    EXPECT_EQ(layer.trailDots(), 1);
    layer.setTrailDots(600);
    EXPECT_EQ(layer.trailDots(), 512);
    layer.setVectorRange(25);
    EXPECT_EQ(layer.vectorRange(), 20);

    layer.setSelected(9);
    EXPECT_EQ(layer.selectedTrackId(), 9u);
    // Selecting the selected track again clears the selection, and 0 then stands for none. Code
    // that wants a track selected must therefore not repeat the call.
    layer.setSelected(9);
    EXPECT_EQ(layer.selectedTrackId(), 0u);

    // Earlier calls have already emitted, so the spy is emptied before the silent ones are
    // counted.
    polluted.clear();
    layer.setSymbolColor(symbolBlue);
    layer.setLabelColor(Qt::white);
    layer.showLabel(true);
    EXPECT_EQ(polluted.count(), 0) << "unchanged settings do not repaint";
    layer.setLabelBackgroundColor(QColor(10, 20, 30, 40));
    EXPECT_EQ(polluted.count(), 1);
}

TEST(GeoTrackDisplaySnapshot, VanishedTracksLoseOwnOffsets)
{
    GeoTrackDisplay layer;
    SnapshotTrack a = exampleTrack();
    SnapshotTrack b = exampleTrack();
    b.serial = 8;
    layer.setSnapshot(snapshotOf({a, b}));
    // Offsets of single tracks are stored by serial, which is why the two otherwise equal tracks
    // can have different ones.
    layer.setTrackLabelOffset(7, 1, 2);
    layer.setTrackLabelOffset(8, 3, 4);
    // Serial 0 means no track, so an offset for it is dropped instead of stored.
    layer.setTrackLabelOffset(0, 5, 6);
    EXPECT_FALSE(layer.hasOwnLabelOffset(0));
    layer.setSnapshot(snapshotOf({b}));
    EXPECT_FALSE(layer.hasOwnLabelOffset(7));
    EXPECT_EQ(layer.labelOffsetFor(8), QPoint(3, 4));
    // Once its own entry is gone, the track falls back to the layer's common offset of (30, 30).
    EXPECT_EQ(layer.labelOffsetFor(7), QPoint(30, 30));
    EXPECT_TRUE(layer.containsTrack(8));
    EXPECT_FALSE(layer.containsTrack(7));
    // A null snapshot counts as one without tracks, so the remaining offset is dropped as well.
    layer.setSnapshot({});
    EXPECT_FALSE(layer.hasOwnLabelOffset(8));
    EXPECT_FALSE(layer.containsTrack(8));
}

// Pixels ----------------------------------------------------------------------

class GeoTrackDisplayPixels : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for every test, so settings do not carry over from one to
    // the next. A skip in SetUp also keeps the test body from running, which lets bodies assert
    // that further layers get the same font.
    void SetUp() override
    {
        if (!useKnownFont(layer))
            GTEST_SKIP() << "DejaVu Sans Mono (fonts-dejavu-core) is not installed";
    }

    // A view of 100 m per pixel around a point near Ljubljana.
    QPointF centre = project(46.0, 14.5);
    double resolution = 100;
    GeoTrackDisplay layer;
};

TEST_F(GeoTrackDisplayPixels, SymbolCentredWhereProjectorAndViewPutTheTrack)
{
    layer.showLabel(false);
    SnapshotTrack track = exampleTrack();
    track.headingValid = false; // detection symbol, unrotated
    track.sensorType = 1;
    track.mapPoint = project(46.05, 14.4);
    layer.setSnapshot(snapshotOf({track}));
    const QTransform view = viewTransform(centre, resolution, 0);
    const QImage image = paintLayer(layer, view);

    SymbolIcon psr(QStringLiteral(":/resource/local/symbol-psr.svg"), {24, 24}, symbolBlue);
    // Where the icon has ink inside its own 24 by 24 pixmap. The box of this ink need not be
    // centred in the pixmap, so its position has to enter the expected centre below.
    const QRect own = boxOf(psr.pixmap(1.0).toImage(), [](QRgb p) { return qAlpha(p) > 128; });
    const QPointF at = view.map(track.mapPoint);
    // 102 is half of the symbol's blue, 0xcc = 204. Over black this picks the pixels that are more
    // than half opaque, the same ones as alpha above 128 in the icon itself.
    const QRect drawn = boxOf(image, [](QRgb p) { return qBlue(p) > 102; });
    ASSERT_FALSE(drawn.isNull());
    // The icon's ink box, moved so that the pixmap's middle (12, 12) falls on the mapped track
    // point.
    const QPointF expected = QPointF(own.center()) + at - QPointF(12, 12);
    EXPECT_NEAR(drawn.center().x(), expected.x(), 1.0);
    EXPECT_NEAR(drawn.center().y(), expected.y(), 1.0);
}

TEST_F(GeoTrackDisplayPixels, AircraftTurnedByHeadingPlusViewRotation)
{
    layer.showLabel(false);
    SnapshotTrack track = exampleTrack();
    // A point at the view's centre stays on the window's centre for every rotation, so one
    // reference picture serves all four turns.
    track.mapPoint = centre; // at the window centre whatever the rotation
    const QRect area(screen.width() / 2 - 16, screen.height() / 2 - 16, 32, 32);

    SymbolIcon aircraft(QStringLiteral(":/resource/local/symbol-aircraft.svg"), {24, 24},
                        symbolBlue);
    QImage reference(screen, QImage::Format_RGB32);
    reference.fill(Qt::black);
    {
        QPainter p(&reference);
        // A quarter turn only rearranges pixels, so the reference has no resampling blur of its
        // own.
        p.drawImage(screen.width() / 2 - 12, screen.height() / 2 - 12,
                    aircraft.pixmap(1.0).toImage().transformed(QTransform().rotate(90)));
    }

    struct Turn
    {
        double heading, rotation;
    };
    // Heading and view rotation add up to 90 in each pair, the last as -90 + 180. The layer has to
    // turn the symbol by their sum.
    for (const Turn turn : {Turn{90, 0}, Turn{60, 30}, Turn{120, -30}, Turn{-90, 180}}) {
        track.heading = turn.heading;
        layer.setSnapshot(snapshotOf({track}));
        const QImage image = paintLayer(layer, viewTransform(centre, resolution, turn.rotation));
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (std::abs(qBlue(image.pixel(x, y)) - qBlue(reference.pixel(x, y))) > 64)
                    ++differing;
        EXPECT_LE(differing, 6) << "heading " << turn.heading << " rotation " << turn.rotation;
    }
}

TEST_F(GeoTrackDisplayPixels, LabelBoxAtItsOffsetWithLeaderOnTheNearSide)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QPoint at(700, 400);
    const QTransform view = viewTransform(centre, resolution, 0);
    // The pixel position is turned back into plane coordinates, because a track stores its place
    // on the map. Most pixel tests below place their tracks in this way.
    track.mapPoint = view.inverted().map(QPointF(at));

    struct Case
    {
        QPoint offset;
        bool leaderLeft;
    };
    // The offsets put the box right of the track, left of it, far to the left and below, and
    // across the track's column. In the last case the leader goes to the left edge even though the
    // box begins 60 pixels left of the track.
    for (const Case c : {Case{{30, 30}, true}, Case{{-120, 30}, false}, Case{{-200, -40}, false},
                         Case{{-60, -40}, true}}) {
        layer.setLabelOffset(c.offset.x(), c.offset.y());
        layer.setSnapshot(snapshotOf({track}));
        const QImage image = paintLayer(layer, view);

        const QRect fill = boxOf(image, [](QRgb p) { return p == labelFill; });
        ASSERT_FALSE(fill.isNull());
        // Offsets count to the right and upwards while pixels count downwards, hence the minus
        // sign. The box starts three pixels before the text: for (30, 30) and a track at (700,
        // 400) that is (727, 367).
        EXPECT_EQ(fill.topLeft(), at + QPoint(c.offset.x() - 3, -c.offset.y() - 3));

        // Four lines of DejaVu Sans Mono; the box is the widest line plus padding.
        QFontMetricsF metrics(layer.labelFont(), &image);
        // The third line has 13 characters and is the widest of the four, so it sets the box's
        // width in this monospaced font.
        const double text = metrics.horizontalAdvance(QStringLiteral("F350") + up + "F360 452");
        EXPECT_NEAR(fill.width() - 6, text, 1.5);
        // Padding is three pixels at the left, right and top and none at the bottom, so six come
        // off the width but three off the height.
        EXPECT_NEAR(fill.height() - 3, 3 * metrics.lineSpacing() + metrics.height(), 1.5);

        const int leaderX = c.leaderLeft ? fill.left() : fill.right();
        const QPoint end(leaderX, fill.top() + 4);
        // The leader is looked for halfway along its expected course, in a 3 by 3 square that
        // forgives a rounding step. That point lies outside the box's end of the line, so the line
        // to the other edge can be ruled out in the same way.
        auto leaderNear = [&](QPoint p) {
            return !boxOf(
                        image, [](QRgb q) { return q == leaderGrey; },
                        QRect(p - QPoint(1, 1), QSize(3, 3)))
                        .isNull();
        };
        EXPECT_TRUE(leaderNear((at + end) / 2)) << "leader to the near edge " << c.offset.x();
        const QPoint farEnd(c.leaderLeft ? fill.right() : fill.left(), fill.top() + 4);
        EXPECT_FALSE(leaderNear((at + farEnd) / 2));

        // Hits inside the unpadded label rectangle, edges included, not in the padding.
        const QRect label(fill.left() + 3, fill.top() + 3, fill.width() - 6, fill.height() - 3);
        for (const QPoint inside :
             {label.topLeft(), label.bottomRight(), label.topRight(), label.bottomLeft()})
            EXPECT_EQ(layer.labelAt(view, inside.x(), inside.y()), track.serial);
        for (const QPoint outside :
             {label.topLeft() - QPoint(1, 0), label.topLeft() - QPoint(0, 1),
              label.bottomRight() + QPoint(1, 0), label.bottomRight() + QPoint(0, 1)})
            EXPECT_EQ(layer.labelAt(view, outside.x(), outside.y()), 0u);
    }
    layer.showLabel(false);
    EXPECT_EQ(layer.labelAt(view, at.x() + 30, at.y() - 30), 0u);
}

TEST_F(GeoTrackDisplayPixels, SymbolHitWithinHalfItsSize)
{
    SnapshotTrack track = exampleTrack();
    SnapshotTrack invalid = exampleTrack();
    invalid.serial = 3;
    invalid.mapPointValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    // Both tracks share one point and the one without a valid map point comes first in the list.
    // Were it not passed over, the hit tests would return serial 3.
    invalid.mapPoint = track.mapPoint = view.inverted().map(QPointF(500, 500));
    layer.setSnapshot(snapshotOf({invalid, track}));
    // With a symbol of 24 pixels the hit area is a square reaching 12 pixels each way, borders
    // included: the corner (512, 488) still hits, while 13 to the right or 13 up misses.
    EXPECT_EQ(layer.symbolAt(view, 512, 488), track.serial);
    EXPECT_EQ(layer.symbolAt(view, 488, 512), track.serial);
    EXPECT_EQ(layer.symbolAt(view, 513, 500), 0u);
    EXPECT_EQ(layer.symbolAt(view, 500, 487), 0u);
    QPointF position;
    // Without a selection the call fails, and the result must be checked before the position is
    // used.
    EXPECT_FALSE(layer.selectedTrackPosition(position));
    layer.setSelected(track.serial);
    ASSERT_TRUE(layer.selectedTrackPosition(position));
    EXPECT_EQ(position, track.mapPoint);
}

TEST_F(GeoTrackDisplayPixels, TrailShowsTheConfiguredNumberOfDots)
{
    layer.showLabel(false);
    layer.showTrail(true);
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    const QTransform back = view.inverted();
    // The dots lie at x = 870, 860 and so on down to 580, ten pixels apart, so they never touch
    // and can be counted as separate groups. The search area ends at x = 879, short of the symbol
    // around 900.
    track.mapPoint = back.map(QPointF(900, 500));
    for (int k = 0; k < 30; ++k)
        track.trailDots.append(back.map(QPointF(900 - 30 - 10 * k, 500)));
    layer.setSnapshot(snapshotOf({track}));
    const QRect trailArea(0, 480, 900 - 20, 40);
    for (const int dots : {1, 10, 30, 100}) {
        layer.setTrailDots(dots);
        // The setting is an upper limit: 100 asked for and 30 present gives 30.
        EXPECT_EQ(blobs(paintLayer(layer, view), isBlue, trailArea), std::min(dots, 30))
            << dots << " dots";
    }
}

TEST_F(GeoTrackDisplayPixels, TrailDotsMatchWidePenPoints)
{
    layer.showLabel(false);
    layer.showTrail(true);
    layer.setTrailDots(200);
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 17);
    const QTransform back = view.inverted();
    track.mapPoint = back.map(QPointF(1800, 1000));
    QList<QPointF> dots;
    // The steps of 7.37 and 3.21 pixels and the small extra shift put the dots at many different
    // fractions of a pixel, where a wrong rounding rule would show. They end near (1567, 740),
    // well inside the compared 1700 by 950 area, while the symbol stays outside it at (1800,
    // 1000).
    for (int k = 0; k < 200; ++k)
        dots.append(QPointF(100 + k * 7.37, 100 + k * 3.21 + (k % 5) * 0.25));
    for (QPointF& d : dots) {
        track.trailDots.append(back.map(d));
        // Mapping back and forth may change the last bits of a coordinate. The reference therefore
        // uses the point as the layer will compute it, or a dot near a rounding limit could land
        // one pixel off.
        d = view.map(track.trailDots.last()); // where the layer will find it
    }
    layer.setSnapshot(snapshotOf({track}));

    for (const int size : {16, 24, 40}) {
        layer.setSymbolSize(size);
        // Dot width follows the symbol size: 2 pixels up to size 16, 3 below 32, and 4 from there
        // on. The three sizes cover one step each.
        const int width = size <= 16 ? 2 : size < 32 ? 3 : 4;
        QImage reference(screen, QImage::Format_RGB32);
        reference.fill(Qt::black);
        QPainter p(&reference);
        p.setPen(QPen(symbolBlue, width));
        p.drawPoints(dots.constData(), int(dots.size()));
        p.end();
        const QImage image = paintLayer(layer, view);
        const QRect trail(0, 0, 1700, 950);
        EXPECT_EQ(image.copy(trail), reference.copy(trail)) << "pen width " << width;
    }
}

// Random positions over the whole window and across its edges: every dot,
// whole or cut by the edge, covers the pixels the wide pen would.
TEST_F(GeoTrackDisplayPixels, TrailDotsAnywhereMatchWidePenPoints)
{
    layer.showLabel(false);
    layer.showTrail(true);
    layer.setTrailDots(512);
    const QTransform view = viewTransform(centre, resolution, -41);
    const QTransform back = view.inverted();
    // A fixed seed repeats the same positions on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    // Six pixels beyond the window exceeds half the widest dot, so the set includes dots cut by an
    // edge and dots wholly outside.
    std::uniform_real_distribution<double> x(-6, screen.width() + 6), y(-6, screen.height() + 6);
    QList<SnapshotTrack> tracks;
    QList<QPointF> dots;
    for (int k = 0; k < 4; ++k) {
        SnapshotTrack track = exampleTrack();
        track.serial = quint64(k + 1);
        // Even the largest symbol tested reaches only 20 pixels from its point, so at (-100, -100)
        // none shows and the whole image can be compared.
        track.mapPoint = back.map(QPointF(-100, -100)); // the symbol stays out of sight
        for (int i = 0; i < 512; ++i) {
            track.trailDots.append(back.map(QPointF(x(random), y(random))));
            dots.append(view.map(track.trailDots.last()));
        }
        tracks.append(track);
    }
    layer.setSnapshot(snapshotOf(tracks));
    for (const int size : {16, 24, 40}) {
        layer.setSymbolSize(size);
        QImage reference(screen, QImage::Format_RGB32);
        reference.fill(Qt::black);
        QPainter p(&reference);
        // All dots have one opaque colour, so the order in which overlapping ones are drawn does
        // not matter and a single drawPoints call can stand for four trails.
        p.setPen(QPen(symbolBlue, size <= 16 ? 2 : size < 32 ? 3 : 4));
        p.drawPoints(dots.constData(), int(dots.size()));
        p.end();
        EXPECT_EQ(paintLayer(layer, view), reference) << "symbol size " << size;
    }
}

// Mercator stretches the plane by 1/cos(latitude): with the projector known, a
// five-minute vector ends where the aircraft will be in five minutes, projected.
TEST_F(GeoTrackDisplayPixels, VectorEndsWhereTheTrackWillBeAtEveryLatitude)
{
    const MercatorProjector mercator;
    // The layer is handed a pointer, so the projector has to live through all the paints below. It
    // is declared first in this body for that reason.
    layer.setProjector(&mercator);
    layer.showLabel(false);
    layer.showVector(true);
    layer.showVectorTicks(false);
    auto grey = [](QRgb p) { return p == leaderGrey; };
    const struct
    {
        double latitude;
        double heading;
        bool timeMode;
    } cases[] = {{0, 90, true}, {30, 90, true},  {60, 90, true},  {75, 90, true},
                 {60, 0, true}, {-45, 90, true}, {60, 90, false}, {60, 180, true}};
    for (const auto& c : cases) {
        SnapshotTrack track = exampleTrack();
        // 120 knots over five minutes is 10 NM, or 18520 m. The distance mode uses 5 NM instead
        // whatever the speed.
        track.groundSpeed = 120; // 10 NM in five minutes
        track.heading = c.heading;
        track.position = QGeoCoordinate(c.latitude, 14.5);
        track.positionValid = true;
        track.mapPoint = project(c.latitude, 14.5);
        layer.setVectorTimeMode(c.timeMode);
        layer.setSnapshot(snapshotOf({track}));
        // The track at the left of the window, a third from the top.
        const QTransform view = viewTransform(track.mapPoint, resolution, 0) *
                                QTransform::fromTranslate(-700, c.heading == 180 ? -300 : 100);
        // The track appears at (260, 640), or at (260, 240) when it heads south. At 75 degrees the
        // vector is 185.2 / cos 75, about 716 pixels, and the ones at 60 degrees in time mode are
        // about 370, so the tips stay inside the window.
        const QImage image = paintLayer(layer, view);
        const QPointF at = view.map(track.mapPoint);
        const double metres = (c.timeMode ? 10 : 5) * 1852.0;
        const QGeoCoordinate then = track.position.atDistanceAndAzimuth(metres, c.heading);
        const QPointF tip = view.map(project(then.latitude(), then.longitude()));
        // Without the stretch the vector would be metres / resolution long.
        const double stretch = 1 / std::cos(c.latitude * M_PI / 180);
        // First the expected tip itself is tested against the simple stretch formula, within one
        // per cent. At 60 degrees the factor is 2, so 185.2 pixels become about 370.
        EXPECT_NEAR(QLineF(at, tip).length(), metres / resolution * stretch,
                    metres / resolution * stretch * 0.01)
            << c.latitude;

        QRect vector;
        double drawnEnd = 0, expectedEnd = 0;
        // The search starts 13 pixels from the track because the symbol covers 12. It looks at a
        // narrow strip along the heading and takes the far end of the grey found there: right for
        // east, top for north, bottom for south. Strips that reach over the window's edge are cut
        // by boxOf.
        if (c.heading == 90) {
            // A great circle east bends towards the equator by a few pixels.
            vector = boxOf(image, grey, QRect(int(at.x()) + 13, int(at.y()) - 8, 1200, 17));
            drawnEnd = vector.right();
            expectedEnd = tip.x();
        } else if (c.heading == 0) {
            vector = boxOf(image, grey, QRect(int(at.x()) - 3, int(at.y()) - 1000, 7, 1000 - 13));
            drawnEnd = vector.top();
            expectedEnd = tip.y();
        } else {
            vector = boxOf(image, grey, QRect(int(at.x()) - 3, int(at.y()) + 13, 7, 1000));
            drawnEnd = vector.bottom();
            expectedEnd = tip.y();
        }
        // A null box would give meaningless end coordinates, so the test stops here if no vector
        // was found.
        ASSERT_FALSE(vector.isNull()) << c.latitude << " heading " << c.heading;
        EXPECT_NEAR(drawnEnd, expectedEnd, 1.5) << c.latitude << " heading " << c.heading;
    }
}

TEST_F(GeoTrackDisplayPixels, VectorLengthAndTicksInBothModes)
{
    layer.showLabel(false);
    layer.showVector(true);
    SnapshotTrack track = exampleTrack();
    // No projector is set in this test, so the layer takes plane metres as they are: 10 NM make
    // 185.2 pixels at 100 m per pixel without any stretch for the latitude.
    track.heading = 90; // east: the vector runs along the row of the track
    track.groundSpeed = 120;
    const QTransform view = viewTransform(centre, resolution, 0);
    const QPoint at(600, 500);
    track.mapPoint = view.inverted().map(QPointF(at));

    auto grey = [](QRgb p) { return p == leaderGrey; };
    const QRect right(at.x() + 13, at.y() - 3, 1000, 7);
    struct Case
    {
        bool timeMode;
        double speed;
        double length;
        int ticks;
    };
    // 120 kt for 5 minutes is 10 NM: 185.2 px at 100 m per pixel, a tick every 2 NM.
    for (const Case c : {Case{true, 120, 185.2, 4}, Case{false, 120, 92.6, 4},
                         Case{false, 0, 92.6, 4}, Case{true, 0, 0, 0}}) {
        // In time mode the speed sets the length, and at 0 knots there is no vector. In distance
        // mode the length stays at 5 NM, or 92.6 pixels, even for a track that stands still. Both
        // full vectors have four ticks, as five equal parts have four inner borders.
        layer.setVectorTimeMode(c.timeMode);
        track.groundSpeed = c.speed;
        layer.setSnapshot(snapshotOf({track}));
        const QImage image = paintLayer(layer, view);
        const QRect vector = boxOf(image, grey, right);
        if (c.length == 0) {
            EXPECT_TRUE(vector.isNull());
            continue;
        }
        ASSERT_FALSE(vector.isNull());
        EXPECT_NEAR(vector.right() - at.x(), c.length, 1.5);
        // Ticks stand out two pixels beyond the two-pixel line.
        EXPECT_EQ(blobs(image, grey, QRect(at.x() + 13, at.y() - 2, 1000, 1)), c.ticks);
        layer.showVectorTicks(false);
        EXPECT_EQ(blobs(paintLayer(layer, view), grey, QRect(at.x() + 13, at.y() - 2, 1000, 1)), 0);
        // Put back on for the next case, since the layer is shared by the whole loop.
        layer.showVectorTicks(true);
    }
}

TEST_F(GeoTrackDisplayPixels, OnlySymbolsBeyond5000MetresPerPixel)
{
    layer.showTrail(true);
    layer.showVector(true);
    layer.setVectorTimeMode(false);
    SnapshotTrack track = exampleTrack();
    track.mapPoint = centre;
    for (int k = 1; k <= 10; ++k)
        track.trailDots.append(centre - QPointF(k * 200000, 0));
    layer.setSnapshot(snapshotOf({track}));
    const QPoint middle(screen.width() / 2, screen.height() / 2);

    // The limit is exclusive: at 5001 nothing may reach beyond the 24-pixel symbol, while at
    // exactly 5000 the details still appear.
    const QRect coarse = boxOf(paintLayer(layer, viewTransform(centre, 5001, 0)), inked);
    EXPECT_TRUE(QRect(middle - QPoint(12, 12), QSize(24, 24)).contains(coarse)) << "symbol only";
    const QRect fine = boxOf(paintLayer(layer, viewTransform(centre, 5000, 0)), inked);
    EXPECT_GT(fine.width(), 100) << "label, trail and vector at 5000";
}

TEST_F(GeoTrackDisplayPixels, TracksJustOutsideTheWindowStillReachIn)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    // 40 pixels left of the window: its label at (30, 30) reaches inside.
    track.mapPoint = view.inverted().map(QPointF(-40, 500));
    layer.setSnapshot(snapshotOf({track}));
    // Skipping tracks by their own position alone would lose this label: the track is at x = -40,
    // yet its text starts at -10 and runs on into the window.
    EXPECT_FALSE(boxOf(paintLayer(layer, view), [](QRgb p) { return p == labelFill; }).isNull());
}

TEST_F(GeoTrackDisplayPixels, MarkupInReceivedTextsIsShownAsTyped)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    track.mapPoint = view.inverted().map(QPointF(500, 500));
    // Every item but the callsign is switched off, so the label box is as wide as the callsign
    // alone and its width tells how the text was read. Taken as markup it would shrink to a single
    // letter; shown as typed it has all eight characters.
    layer.showTrackNum(false);
    layer.showIcaoAddr(false);
    layer.showSquawk(false);
    layer.showLevel(false);
    layer.showSelectedAltitude(false);
    layer.showGroundSpeed(false);
    layer.showVerticalRate(false);
    layer.showHeading(false);
    const QString markup = QStringLiteral("<b>A</b>");
    track.callsign = markup;
    layer.setSnapshot(snapshotOf({track}));
    const QRect fill = boxOf(paintLayer(layer, view), [](QRgb p) { return p == labelFill; });
    QFontMetricsF metrics(layer.labelFont());
    EXPECT_NEAR(fill.width() - 6, QFontMetricsF(layer.labelFont()).horizontalAdvance(markup), 1.5);
}

TEST_F(GeoTrackDisplayPixels, BadTracksDrawNothingAndNeverCrash)
{
    layer.showTrail(true);
    layer.showVector(true);
    layer.setTrailDots(512);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QList<SnapshotTrack> tracks;
    for (int i = 0; i < 10000; ++i) {
        SnapshotTrack t = exampleTrack();
        t.serial = quint64(i + 1);
        t.id = i;
        t.callsign = QStringLiteral("<i>%1").arg(i);
        // A grid of 100 by 100 tracks, 20 pixels apart across and 10 down, around the middle of
        // the view. Good and bad tracks are mixed, so a bad one that spoiled the painter's state
        // would harm its neighbours as well.
        t.mapPoint = centre + QPointF((i % 100 - 50) * 2000.0, (i / 100 - 50) * 1000.0);
        // The kinds of bad value take turns: points and headings that are not numbers, huge
        // speeds, impossible trail dots, points too far away for integer pixels, missing points,
        // and a negative infinite speed with the smallest int as vertical rate, whose sign cannot
        // be flipped without overflow.
        switch (i % 7) {
        case 0:
            t.mapPoint = {nan, nan};
            break;
        case 1:
            t.heading = nan;
            break;
        case 2:
            t.groundSpeed = 1e300;
            break;
        case 3:
            t.trailDots = {QPointF(1e300, -1e300), QPointF(nan, 0), QPointF(inf, inf)};
            break;
        case 4:
            t.mapPoint = {1e300, -1e300};
            break;
        case 5:
            t.mapPointValid = false;
            break;
        default:
            t.groundSpeed = -inf;
            t.verticalRate = std::numeric_limits<int>::min();
            break;
        }
        tracks.append(t);
    }
    layer.setSnapshot(snapshotOf(tracks));
    for (const bool timeMode : {true, false}) {
        layer.setVectorTimeMode(timeMode);
        const QImage image = paintLayer(layer, viewTransform(centre, resolution, 33));
        // Surviving is not enough: the middle of the window must still show the tracks whose
        // positions are usable.
        EXPECT_FALSE(boxOf(image, inked, QRect(900, 500, 100, 100)).isNull());
    }
    const QTransform view = viewTransform(centre, resolution, 0);
    // Hit testing walks the same bad tracks and must not take a broken position for a hit.
    EXPECT_EQ(layer.symbolAt(view, -100000, -100000), 0u);
    EXPECT_EQ(layer.labelAt(view, -100000, -100000), 0u);
}

// Labels drawn from their kept images -----------------------------------------

// Where two images differ: empty when they are equal, else the box around the
// differing pixels and their number, for a readable failure.
std::string differences(const QImage& a, const QImage& b)
{
    // The quick test also compares the image formats. Should it fail for such a reason alone, the
    // pixel loop counts nothing and the result is empty all the same, so callers see a difference
    // in colour only.
    if (a == b)
        return {};
    if (a.size() != b.size())
        return "sizes differ";
    QRect box;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels in %2,%3 %4x%5")
        .arg(count)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .toStdString();
}

struct LabelChange
{
    const char* name;
    // Gets the layer, the track and the pixel ratio, so that one type covers changes of data,
    // settings and device. It is run once on the used layer and once on a fresh one and has to
    // have the same effect on both.
    void (*change)(GeoTrackDisplay&, SnapshotTrack&, double& ratio);
    void (*before)(SnapshotTrack&) = nullptr; // the track as first drawn, when not the example
};

void PrintTo(const LabelChange& c, std::ostream* os)
{
    *os << c.name;
}

class GeoTrackDisplayKeptLabels : public GeoTrackDisplayPixels,
                                  public ::testing::WithParamInterface<LabelChange>
{
};

// A label drawn before a change and again after it looks exactly as a label
// drawn for the first time in the changed state: nothing of the old text,
// colour, size or ratio is left behind.
TEST_P(GeoTrackDisplayKeptLabels, LookLikeFreshOnesAfterAChange)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    // A position off whole pixels, so that placing the kept image includes a rounding step.
    track.mapPoint = view.inverted().map(QPointF(700.4, 400.6));
    if (GetParam().before)
        GetParam().before(track);
    double ratio = 1;
    layer.setSnapshot(snapshotOf({track}));
    // This paint is what fills the layer's kept image. Without it the later paint would be a first
    // one and prove nothing.
    const QImage before = paintLayer(layer, view, ratio);

    GeoTrackDisplay fresh;
    ASSERT_TRUE(useKnownFont(fresh));
    // Copied before the change is applied, so that both layers start from the same track and
    // ratio.
    SnapshotTrack freshTrack = track;
    double freshRatio = ratio;
    GetParam().change(fresh, freshTrack, freshRatio);
    fresh.setSnapshot(snapshotOf({freshTrack}));
    const QImage expected = paintLayer(fresh, view, freshRatio);

    GetParam().change(layer, track, ratio);
    layer.setSnapshot(snapshotOf({track}));
    const QImage after = paintLayer(layer, view, ratio);
    // Guards against a case that tests nothing: if the change left the picture as it was, an
    // outdated label would pass too. The first picture is scaled because a change of ratio alters
    // the image's size.
    ASSERT_NE(after, before.scaled(after.size())) << "the change shows";
    EXPECT_EQ(differences(after, expected), "");
}

// The cases go from one changed line, at the top, in the middle or at the bottom, through changes
// of the label's size, to colours, font and pixel ratio, which concern the whole image. The case
// with a before function starts from letters reaching below the baseline, which may share pixel
// rows with the line that changes under them.
INSTANTIATE_TEST_SUITE_P(
    Table, GeoTrackDisplayKeptLabels,
    ::testing::Values(
        LabelChange{"speed, one line of the same width",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.groundSpeed = 453; }},
        LabelChange{"callsign shorter than the widest line",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.callsign = "X1"; }},
        LabelChange{"first line", [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.id = 43; }},
        LabelChange{"last line",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.verticalRate = -700; }},
        LabelChange{"line below one with descenders",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.groundSpeed = 453; },
                    [](SnapshotTrack& t) { t.callsign = "gjpqy_,"; }},
        LabelChange{"two lines",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) {
                        // The id is in the first line and the level in the third, so an unchanged
                        // line stays between the two changed ones. Both lines keep their widths.
                        t.id = 43;
                        t.altitude = 34900;
                    }},
        LabelChange{"coasting arrow",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.coasting = true; }},
        LabelChange{"alert line added",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.alertText = "STCA"; }},
        LabelChange{"wider line",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double&) { t.groundSpeed = 1452; }},
        LabelChange{"selected",
                    [](GeoTrackDisplay& l, SnapshotTrack& t, double&) { l.setSelected(t.serial); }},
        LabelChange{"label colour", [](GeoTrackDisplay& l, SnapshotTrack&,
                                       double&) { l.setLabelColor(Qt::yellow); }},
        LabelChange{"alert colour",
                    [](GeoTrackDisplay& l, SnapshotTrack& t, double&) {
                        t.alertText = "STCA";
                        l.setLabelAlertColor(Qt::magenta);
                    }},
        LabelChange{"background colour",
                    [](GeoTrackDisplay& l, SnapshotTrack&, double&) {
                        // The colour is partly transparent, so any remains of the old background
                        // would shine through and show as a difference.
                        l.setLabelBackgroundColor(QColor(0, 0, 200, 150));
                    }},
        LabelChange{"background off",
                    [](GeoTrackDisplay& l, SnapshotTrack&, double&) { l.showBackground(false); }},
        LabelChange{"item off",
                    [](GeoTrackDisplay& l, SnapshotTrack&, double&) { l.showSquawk(false); }},
        LabelChange{"font",
                    [](GeoTrackDisplay& l, SnapshotTrack&,
                       double&) { l.setLabelFont(QFont(QStringLiteral("DejaVu Sans Mono"), 16)); }},
        LabelChange{"pixel ratio 2", [](GeoTrackDisplay&, SnapshotTrack&, double& r) { r = 2; }},
        LabelChange{"pixel ratio 1.5, a line changed too",
                    [](GeoTrackDisplay&, SnapshotTrack& t, double& r) {
                        // Changing text and ratio together must give a wholly new image: a changed
                        // line drawn at 1.5 would not fit among lines kept at 1.
                        r = 1.5;
                        t.groundSpeed = 453;
                    }}));

TEST_F(GeoTrackDisplayPixels, KeptLabelLinesChangeAtHighPixelRatio)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    track.mapPoint = view.inverted().map(QPointF(700, 400));
    for (const double ratio : {2.0, 1.25}) {
        // The layer is shared by both rounds. The second one begins with the label left at ratio 2
        // with the changed texts and has to go back to the original texts at 1.25.
        layer.setSnapshot(snapshotOf({track}));
        paintLayer(layer, view, ratio);
        SnapshotTrack changed = track;
        // The new speed has the same width as the old one, while the new callsign shortens its
        // line and leaves background to be restored where letters were.
        changed.groundSpeed = 199;
        changed.callsign = "Q";
        layer.setSnapshot(snapshotOf({changed}));
        GeoTrackDisplay fresh;
        ASSERT_TRUE(useKnownFont(fresh));
        fresh.setSnapshot(snapshotOf({changed}));
        EXPECT_EQ(differences(paintLayer(layer, view, ratio), paintLayer(fresh, view, ratio)), "")
            << "ratio " << ratio;
    }
}

TEST_F(GeoTrackDisplayPixels, LabelLeavingTheWindowIsDrawnWhenItComesBack)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    const QPointF inside = view.inverted().map(QPointF(700, 400));
    auto labelShown = [](const QImage& image) {
        return !boxOf(image, [](QRgb p) { return p == labelFill; }).isNull();
    };
    track.mapPoint = inside;
    layer.setSnapshot(snapshotOf({track}));
    const QImage first = paintLayer(layer, view);
    ASSERT_TRUE(labelShown(first));

    track.mapPoint = view.inverted().map(QPointF(-5000, 400));
    layer.setSnapshot(snapshotOf({track}));
    EXPECT_FALSE(labelShown(paintLayer(layer, view)));
    // The label's text began at (730, 370) in the first paint, so this point was inside it. With
    // the track far outside the window the old place must no longer answer.
    EXPECT_EQ(layer.labelAt(view, 730, 375), 0u);

    // Back, with its speed changed while it was away.
    track.mapPoint = inside;
    track.groundSpeed = 453;
    layer.setSnapshot(snapshotOf({track}));
    GeoTrackDisplay fresh;
    ASSERT_TRUE(useKnownFont(fresh));
    fresh.setSnapshot(snapshotOf({track}));
    const QImage back = paintLayer(layer, view);
    EXPECT_EQ(differences(back, paintLayer(fresh, view)), "");
    // The new speed has to be visible, which excludes the possibility that the image kept from
    // before the absence was simply put back.
    EXPECT_NE(back, first);
    EXPECT_EQ(layer.labelAt(view, 730, 375), track.serial);
}

TEST_F(GeoTrackDisplayPixels, SelectionRecoloursTheKeptLabel)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    const QTransform view = viewTransform(centre, resolution, 0);
    track.mapPoint = view.inverted().map(QPointF(700, 400));
    layer.setSnapshot(snapshotOf({track}));
    // Same corner as the label box, three pixels outside the text. The area begins 27 pixels right
    // of the track, beyond the symbol's 12, so the symbol's colours cannot disturb the search.
    const QRect label(700 + 27, 400 - 33, 160, 80);
    auto green = [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60; };
    auto white = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
    EXPECT_TRUE(boxOf(paintLayer(layer, view), green, label).isNull());
    layer.setSelected(track.serial);
    QImage image = paintLayer(layer, view);
    EXPECT_FALSE(boxOf(image, green, label).isNull());
    // No white may be left, since the colour of a selected label applies to all of its lines.
    EXPECT_TRUE(boxOf(image, white, label).isNull());
    // The second call clears the selection, so the label must return to white from its green
    // image.
    layer.setSelected(track.serial);
    image = paintLayer(layer, view);
    EXPECT_TRUE(boxOf(image, green, label).isNull());
    EXPECT_FALSE(boxOf(image, white, label).isNull());
}

// The kept image is the label as filling its box and drawing its lines over the
// map would show it, at the device's own resolution.
TEST_F(GeoTrackDisplayPixels, KeptLabelLooksLikeTheLabelDrawnDirectly)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    track.alertText = QStringLiteral("STCA");
    const QTransform view = viewTransform(centre, resolution, 0);
    const QPoint at(700, 400);
    track.mapPoint = view.inverted().map(QPointF(at));
    layer.showLabel(true);
    layer.setSnapshot(snapshotOf({track}));
    const QRect label(at + QPoint(27, -33), QSize(200, 120));

    for (const double ratio : {1.0, 2.0}) {
        const QImage drawn = paintLayer(layer, view, ratio);
        QImage direct(screen * ratio, QImage::Format_RGB32);
        direct.setDevicePixelRatio(ratio);
        direct.fill(Qt::black);
        QPainter painter(&direct);
        const QFontMetricsF metrics(layer.labelFont());
        const QStringList lines = layer.labelLines(track);
        double width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // One line spacing for each line but the last, which counts with its full height. The
        // rounding up of both sizes is part of what is compared, because a box one pixel smaller
        // would differ along its edge.
        const int height =
            int(std::ceil((lines.size() - 1) * metrics.lineSpacing() + metrics.height()));
        painter.fillRect(QRect(at + QPoint(27, -33), QSize(int(std::ceil(width)) + 6, height + 3)),
                         layer.labelBackgroundColor());
        painter.setFont(layer.labelFont());
        for (int i = 0; i < lines.size(); ++i) {
            QStaticText text(lines[i]);
            text.setTextFormat(Qt::PlainText);
            // The alert text is the first line of this label and is red, and the others are in the
            // plain label colour.
            painter.setPen(i == 0 ? Qt::red : Qt::white);
            painter.drawStaticText(
                QPointF(at + QPoint(30, -30)) + QPointF(0, i * metrics.lineSpacing()), text);
        }
        painter.end();

        int differing = 0, inked = 0;
        const QRect pixels(label.topLeft() * ratio, label.size() * ratio);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = direct.pixel(x, y);
                // The leader crosses into the box, but the direct drawing has none, so its pixels
                // are left out of the comparison.
                if (a == leaderGrey)
                    continue;
                inked += qRed(b) > 128;
                // A kept label is blended twice, text onto its own image and then that image onto
                // the map, so each channel may be off by rounding. Two levels are allowed.
                differing += std::abs(qRed(a) - qRed(b)) > 2 ||
                             std::abs(qGreen(a) - qGreen(b)) > 2 ||
                             std::abs(qBlue(a) - qBlue(b)) > 2;
            }
        // Shows that the compared area really held text. Two empty areas would match as well.
        EXPECT_GT(inked, 200 * ratio * ratio) << "ratio " << ratio;
        EXPECT_EQ(differing, 0) << "ratio " << ratio;
    }
}

// Label lines are laid out and drawn by the workspace exactly as static texts
// of them draw, whatever received data puts in them and at any pixel ratio.
TEST_F(GeoTrackDisplayPixels, WorkspaceLinesLookLikeStaticTexts)
{
    const QFont font = layer.labelFont();
    const double spacing = QFontMetricsF(font).lineSpacing();
    // Texts that are hard to lay out: an arrow from outside the ASCII range, markup and entities,
    // a line feed, a tab with a line separator, right-to-left scripts beside digits, a combining
    // accent with ideographs and an emoji, and letter pairs followed by invisible characters.
    const QString lines[] = {
        QStringLiteral("F350\u2191F360 452"),
        QStringLiteral("#0042 4CA1B2"),
        QStringLiteral("<b>ORX</b> &amp;"),
        QStringLiteral("STCA\nMSAW"),
        QStringLiteral("A\tB\u2028C"),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12 \u0645\u0631\u062d\u0628\u0627"),
        QStringLiteral("Ae\u0301 \u4e2d\u6587 \U0001F600"),
        QStringLiteral("ffi AV Wo \u00ad\u200b-"),
    };
    for (const double ratio : {1.0, 1.25, 2.0}) {
        LabelWorkspace ws;
        ws.font = font;
        QImage drawn(QSize(400, 140) * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        QImage expected = drawn;
        for (int i = 0; i < int(std::size(lines)); ++i) {
            // Four different line positions, whose heights may be fractions of a pixel, so that
            // the vertical rounding of glyphs is compared as well.
            const QPointF at(3, 3 + (i % 4) * spacing);
            drawn.fill(QColor(80, 80, 80, 100)); // the default label background
            expected.fill(QColor(80, 80, 80, 100));
            QPainter painter(&drawn);
            painter.setPen(Qt::white);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            // The index alternates between 0 and 1, so either place is used again for other texts.
            // Anything left of the previous text in a layout would show in the picture.
            const QTextLayout& layout = ws.text(i % 2, lines[i]);
            layout.draw(&painter, at);
            painter.end();

            QStaticText text(lines[i]);
            text.setTextFormat(Qt::PlainText);
            // Preparing with the font makes the size compared below belong to this font, as size()
            // is asked without a painter.
            text.prepare(QTransform(), font);
            painter.begin(&expected);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.drawStaticText(at, text);
            painter.end();
            EXPECT_EQ(layout.boundingRect().size(), text.size())
                << "ratio " << ratio << ", line " << i;
            EXPECT_EQ(differences(drawn, expected), "") << "ratio " << ratio << ", line " << i;
        }
    }
}

} // namespace

namespace {

// Centre of the blue ink in the area, weighted by its intensity.
QPointF inkCentre(const QImage& image, const QRect& area)
{
    // Blue serves as weight, so a half-covered edge pixel counts half and the result is finer than
    // a pixel. For black pixels the weight is 0, and an area without any blue returns the null
    // point instead of dividing by zero.
    double sum = 0, x = 0, y = 0;
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px) {
            const int b = qBlue(image.pixel(px, py));
            sum += b;
            x += b * px;
            y += b * py;
        }
    return sum > 0 ? QPointF(x / sum, y / sum) : QPointF();
}

// Turned symbols come from a cache of whole degrees drawn at whole pixels: at
// any position and angle they match the symbol turned while drawing at the
// rounded position, and stay within half a pixel of the exact one.
TEST_F(GeoTrackDisplayPixels, AircraftAtFractionalPositionsAndOddAngles)
{
    layer.showLabel(false);
    SymbolIcon aircraft(QStringLiteral(":/resource/local/symbol-aircraft.svg"), {24, 24},
                        symbolBlue);
    struct Case
    {
        int size;
        QPointF at;
        double heading, rotation;
    };
    // Whole and odd sizes, a symbol cut by the window's corner, positions exactly at halves, and
    // angles that need reducing: 1e6 + 0.3 + 45 is 325.3 degrees after whole turns are removed,
    // and -0.5 lies just before a full circle.
    for (const Case c :
         {Case{24, {700.3, 400.7}, 17.4, 0}, Case{24, {701.5, 402.5}, 233.6, 12.3},
          Case{15, {500.8, 300.2}, 359.7, -77.7}, Case{15, {3.4, 5.6}, 91, 0},
          Case{40, {1200.45, 800.55}, 1e6 + 0.3, 45}, Case{24, {80.5, 90.5}, -0.5, 0}}) {
        layer.setSymbolSize(c.size);
        aircraft.setSize({c.size, c.size});
        SnapshotTrack track = exampleTrack();
        const QTransform view = viewTransform(centre, resolution, c.rotation);
        track.mapPoint = view.inverted().map(c.at);
        track.heading = c.heading;
        layer.setSnapshot(snapshotOf({track}));
        const QImage image = paintLayer(layer, view);

        auto turnedAt = [&](QPointF at) {
            QImage reference(screen, QImage::Format_RGB32);
            reference.fill(Qt::black);
            QPainter p(&reference);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(at);
            p.rotate(c.heading + c.rotation);
            // Integer halves, so a symbol of 15 pixels is drawn from -7 and not from -7.5. The
            // layer uses the same corner, otherwise odd sizes would be half a pixel apart.
            p.drawPixmap(QPoint(-(c.size / 2), -(c.size / 2)), aircraft.pixmap(1.0));
            return reference;
        };
        const QPointF at = view.map(track.mapPoint); // where the layer finds it
        const QImage rounded =
            turnedAt(QPointF(std::floor(at.x() + 0.5), std::floor(at.y() + 0.5)));
        // Twice the symbol's size around its position leaves room for the corners of the turned
        // square. Near the window's corner the area is cut, since pixels outside the image cannot
        // be read.
        const QRect area = QRect(c.at.toPoint() - QPoint(c.size, c.size), QSize(2, 2) * c.size)
                               .intersected(image.rect());
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (std::abs(qBlue(image.pixel(x, y)) - qBlue(rounded.pixel(x, y))) > 64)
                    ++differing;
        const QString where = QStringLiteral("size %1 at %2, %3 heading %4")
                                  .arg(c.size)
                                  .arg(c.at.x())
                                  .arg(c.at.y())
                                  .arg(c.heading);
        EXPECT_LE(differing, 4) << where.toStdString();
        const QPointF shift = inkCentre(image, area) - inkCentre(turnedAt(c.at), area);
        // Rounding to whole pixels moves a symbol by half a pixel at most. The last tenth allows
        // for the angle being rounded to whole degrees and for resampling.
        EXPECT_LE(std::fabs(shift.x()), 0.6) << where.toStdString();
        EXPECT_LE(std::fabs(shift.y()), 0.6) << where.toStdString();
    }
}

} // namespace

namespace {

// Trail dots are written straight into the pixels of a plain 32-bit image and
// drawn by the painter everywhere else: on every kind of target they cover the
// pixels the wide pen would.
TEST_F(GeoTrackDisplayPixels, TrailDotsMatchWidePenPointsOnEveryTarget)
{
    layer.showLabel(false);
    layer.showTrail(true);
    layer.setTrailDots(512);
    const QTransform view = viewTransform(centre, resolution, 23);
    const QTransform back = view.inverted();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-6, screen.width() + 6), y(-6, screen.height() + 6);
    SnapshotTrack track = exampleTrack();
    track.mapPoint = back.map(QPointF(-100, -100)); // the symbol stays out of sight
    QList<QPointF> dots;
    for (int i = 0; i < 512; ++i) {
        // The dot as placed is mapped through the view again before it enters the list, so the
        // reference pen and the layer start from identical coordinates.
        track.trailDots.append(back.map(QPointF(x(random), y(random))));
        dots.append(view.map(track.trailDots.last()));
    }
    layer.setSnapshot(snapshotOf({track}));

    enum Target
    {
        Argb32,
        Premultiplied,
        ClippedImage,
        SeeThrough, // drawn at half opacity
        Pixmap,
        Rgb16
    };
    for (const Target target : {Argb32, Premultiplied, ClippedImage, SeeThrough, Pixmap, Rgb16}) {
        const QImage::Format format = target == Argb32 ? QImage::Format_ARGB32
                                      : target == Premultiplied
                                          ? QImage::Format_ARGB32_Premultiplied
                                      : target == Rgb16 ? QImage::Format_RGB16
                                                        : QImage::Format_RGB32;
        // Both pictures come out of this one function, which gives them the same target and the
        // same painter state. Only the drawing passed in differs, so a difference in the result
        // belongs to the layer.
        auto paint = [&](auto draw) {
            QImage image(screen, format);
            image.fill(Qt::black);
            QPixmap pixmap(screen);
            pixmap.fill(Qt::black);
            QPainter p;
            if (target == Pixmap)
                p.begin(&pixmap);
            else
                p.begin(&image);
            // The clip is as large as the window and cuts nothing off. It is there because a
            // painter with a clip may take another path than one without.
            if (target == ClippedImage)
                p.setClipRect(QRect(QPoint(0, 0), screen));
            if (target == SeeThrough)
                p.setOpacity(0.5);
            draw(p);
            p.end();
            // Converting to one format lets all targets be compared in the same way, with the
            // losses of the 16-bit format present in both pictures.
            return target == Pixmap ? pixmap.toImage().convertToFormat(QImage::Format_RGB32)
                                    : image.convertToFormat(QImage::Format_RGB32);
        };
        const QImage reference = paint([&](QPainter& p) {
            // Width 3 belongs to the default symbol size of 24.
            p.setPen(QPen(symbolBlue, 3));
            p.drawPoints(dots.constData(), int(dots.size()));
        });
        const QImage image = paint([&](QPainter& p) {
            p.setTransform(view);
            layer.paint(&p);
        });
        EXPECT_EQ(image, reference) << "target " << target;
    }
}

// A label too large to keep as an image is still drawn, box and text.
TEST_F(GeoTrackDisplayPixels, HugeLabelDrawnWithoutAKeptImage)
{
    SnapshotTrack track = exampleTrack();
    track.headingValid = false;
    // Twenty thousand characters make the label many times wider than the window, too wide for an
    // image of its own, while the number of lines stays at four.
    track.callsign = QString(20000, QLatin1Char('W'));
    const QTransform view = viewTransform(centre, resolution, 0);
    track.mapPoint = view.inverted().map(QPointF(700, 400));
    layer.setSnapshot(snapshotOf({track}));
    const QImage image = paintLayer(layer, view);
    const QRect fill = boxOf(image, [](QRgb p) { return p == labelFill; });
    EXPECT_EQ(fill.topLeft(), QPoint(700 + 27, 400 - 33));
    // The box has to run to the last column of the window, so it is cut by the window and not by
    // some limit on the size of kept images.
    EXPECT_EQ(fill.right(), screen.width() - 1);
    EXPECT_FALSE(boxOf(
                     image, [](QRgb p) { return qRed(p) > 200; }, fill)
                     .isNull());
    // Hit testing knows the full label too: x = 1900 is far from the track but still on its first
    // line.
    EXPECT_EQ(layer.labelAt(view, 1900, 400 - 30), track.serial);
}

} // namespace

namespace {

// The turned symbols are made from the symbol's own pixmap: a new colour or
// another pixel ratio makes them again.
TEST_F(GeoTrackDisplayPixels, TurnedAircraftFollowColourAndPixelRatio)
{
    layer.showLabel(false);
    SnapshotTrack track = exampleTrack();
    // An angle that is no multiple of 90, so the turned picture needs resampling and cannot be a
    // rearranged copy of the upright one.
    track.heading = 30;
    track.mapPoint = centre;
    layer.setSnapshot(snapshotOf({track}));
    const QTransform view = viewTransform(centre, resolution, 0);
    const QPoint middle(screen.width() / 2, screen.height() / 2);
    const QRect area(middle - QPoint(20, 20), QSize(40, 40));
    auto painted = [&](double ratio) { return paintLayer(layer, view, ratio); };
    const QRect blue = boxOf(painted(1), isBlue, area);
    ASSERT_FALSE(blue.isNull());

    layer.setSymbolColor(Qt::red);
    const QImage red = painted(1);
    EXPECT_TRUE(boxOf(red, isBlue, area).isNull());
    // The fully covered pixels keep their place and only the colour changes, so the red box must
    // equal the blue one found before.
    EXPECT_EQ(boxOf(
                  red, [](QRgb p) { return p == qRgb(255, 0, 0); }, area),
              blue);

    // At twice the pixels, as the symbol of that ratio turned while drawing.
    SymbolIcon aircraft(QStringLiteral(":/resource/local/symbol-aircraft.svg"), {24, 24}, Qt::red);
    QImage reference(screen * 2, QImage::Format_RGB32);
    reference.setDevicePixelRatio(2);
    reference.fill(Qt::black);
    QPainter p(&reference);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(middle);
    p.rotate(30);
    // Coordinates stay in window pixels even at ratio 2. The pixmap of that ratio has twice the
    // pixels for the same 24 by 24 area, so the corner is still at -12.
    p.drawPixmap(QPoint(-12, -12), aircraft.pixmap(2));
    p.end();
    const QImage doubled = painted(2);
    int differing = 0, inked = 0;
    // Here device pixels are read directly, which is why the area's limits are doubled.
    for (int y = 2 * area.top(); y <= 2 * area.bottom(); ++y)
        for (int x = 2 * area.left(); x <= 2 * area.right(); ++x) {
            inked += qRed(reference.pixel(x, y)) > 64;
            differing += std::abs(qRed(doubled.pixel(x, y)) - qRed(reference.pixel(x, y))) > 64;
        }
    EXPECT_GT(inked, 4 * 24);
    EXPECT_LE(differing, 8);
}

} // namespace

namespace {

// Labels of one paint share a scratch image that grows for a larger label:
// a label drawn after the growth, and its later line changes, look as when
// it is the only label.
TEST_F(GeoTrackDisplayPixels, LabelAfterASmallerOneLooksAsDrawnAlone)
{
    const QTransform view = viewTransform(centre, resolution, 0);
    SnapshotTrack small = exampleTrack();
    small.headingValid = false;
    small.callsign = QStringLiteral("X1");
    small.mapPoint = view.inverted().map(QPointF(300, 300));
    SnapshotTrack large = small;
    // A serial of its own, since two tracks with one serial would share a label entry.
    large.serial = 8;
    large.alertText = QStringLiteral("STCA");
    large.callsign = QString(60, QLatin1Char('W'));
    large.mapPoint = view.inverted().map(QPointF(1000, 700));
    for (const double ratio : {1.0, 1.5}) {
        // New layers for each ratio, so the scratch image starts small again and has to grow in
        // both rounds.
        GeoTrackDisplay both, alone;
        ASSERT_TRUE(useKnownFont(both));
        ASSERT_TRUE(useKnownFont(alone));
        const QRect area(QPoint(1000 + 20, 700 - 40) * ratio, QSize(700, 120) * ratio);
        // The first speed makes the large label anew after the growth. The second alters one line
        // of it, 452 to 453, so the kept image is updated from what the first paint left.
        for (const double speed : {452.4, 453.0}) {
            large.groundSpeed = speed;
            // The order matters: the small label is drawn first, and the large one then needs more
            // room than it did.
            both.setSnapshot(snapshotOf({small, large}));
            alone.setSnapshot(snapshotOf({large}));
            EXPECT_EQ(differences(paintLayer(both, view, ratio).copy(area),
                                  paintLayer(alone, view, ratio).copy(area)),
                      "")
                << "ratio " << ratio << ", speed " << speed;
        }
    }
}

// A busy sky: tracks spread over the window and just beyond, with trails,
// speed vectors, labels and both kinds of symbol, a few of them selected,
// alerted or with a label offset of their own.
QList<SnapshotTrack> busySky(const QTransform& view, int count,
                             const QRectF& area = QRectF(-150, -150, screen.width() + 300,
                                                         screen.height() + 300))
{
    // Seeded afresh at every call, so the same view, count and area give the same sky each time,
    // and the area's bounds are in window pixels.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(area.left(), area.right()),
        y(area.top(), area.bottom()), unit(0, 1);
    const QTransform back = view.inverted();
    QList<SnapshotTrack> tracks;
    for (int i = 0; i < count; ++i) {
        SnapshotTrack t = exampleTrack();
        // Serials run from 1, as 0 would mean no track.
        t.serial = quint64(i + 1);
        t.id = i + 1;
        t.callsign = QStringLiteral("ORX%1").arg(i);
        t.sensorType = 1 + i % 8;
        t.headingValid = i % 3 != 0; // a detection symbol, unrotated, without a vector
        t.heading = unit(random) * 360;
        t.groundSpeed = 100 + unit(random) * 400;
        if (i % 17 == 0)
            t.alertText = QStringLiteral("STCA");
        const QPointF at(x(random), y(random));
        t.mapPoint = back.map(at);
        // The trail is laid out behind the track in window pixels, where up is negative y: the
        // direction of travel is (sin a, -cos a). Forty dots four pixels apart make a tail of 160
        // pixels, long enough to cross from one band into another.
        const double a = t.heading * M_PI / 180;
        for (int k = 1; k <= 40; ++k)
            t.trailDots.append(back.map(at - QPointF(std::sin(a), -std::cos(a)) * (k * 4.0)));
        tracks.append(t);
    }
    return tracks;
}

// From a few dozen tracks on, a frame is drawn in bands by several threads and
// its new labels are laid out by several threads: a frame so drawn, and one
// drawn after a tenth of its labels changed (only their changed lines drawn
// again), look exactly like the same tracks drawn on the calling thread a few
// at a time, in the same order, each group with labels of its own. Speed
// vectors and leaders are the exception: written in bands, a line may differ
// from the painter's by a pixel at its edges. Each frame is drawn with two
// colours of lines; pixels that change with the colour in either picture are
// the lines' and are left out. Where the tracks crowd into a small part of
// the window, a band or two draw nearly all of them, the others little or nothing;
// where most lie far outside it, those inside are drawn between them.
TEST_F(GeoTrackDisplayPixels, BusyFrameDrawnInBandsLooksLikeOneDrawnTrackByTrack)
{
    // Vectors and leaders take the label background's colour, made opaque; with
    // the background hidden, nothing else does.
    const QColor lineColours[] = {QColor(0, 200, 0), QColor(200, 0, 200)};
    const struct
    {
        double rotation;
        QRectF area;      // where the tracks are, window pixels; empty for all of it
        int invalidEvery; // every so many tracks without a map point; 0 for none
    } skies[] = {{0, {}, 0},
                 {33, {}, 0},
                 {0, {100, 820, 500, 200}, 0},
                 {33, {1500, 40, 300, 60}, 0},
                 // Most tracks far outside the window, between those inside.
                 {0, {-2500, -2000, 6920, 5080}, 7}};
    for (const auto& sky : skies) {
        const double rotation = sky.rotation;
        const QTransform view = viewTransform(centre, resolution, rotation);
        QList<SnapshotTrack> tracks =
            sky.area.isEmpty() ? busySky(view, 900) : busySky(view, 900, sky.area);
        // Tracks 0, 7, 14 and so on stay in the list but cannot be drawn, so the frame's items do
        // not correspond one to one to the tracks.
        for (qsizetype i = 0; sky.invalidEvery > 0 && i < tracks.size(); i += sky.invalidEvery)
            tracks[i].mapPointValid = false;
        GeoTrackDisplay banded;
        ASSERT_TRUE(useKnownFont(banded));
        auto setUp = [](GeoTrackDisplay& layer, const QColor& lines) {
            layer.showTrail(true);
            layer.setTrailDots(30);
            layer.showVector(true);
            layer.setVectorRange(2); // short, so that most pixels are not a line's
            layer.setSelected(5);
            layer.setTrackLabelOffset(9, -60, 20);
            layer.showBackground(false);
            layer.setLabelBackgroundColor(lines);
        };
        // Builds the reference from groups of 30, few enough to be drawn on the calling thread,
        // all into one image that is cleared once. Later groups thus cover earlier ones just as
        // later tracks cover earlier ones in the single large frame.
        auto expected = [&](const QColor& lines) {
            QImage image(screen, QImage::Format_RGB32);
            image.fill(Qt::black);
            for (qsizetype first = 0; first < tracks.size(); first += 30) {
                GeoTrackDisplay few;
                EXPECT_TRUE(useKnownFont(few));
                setUp(few, lines);
                few.setSnapshot(snapshotOf(tracks.mid(first, 30)));
                QPainter painter(&image);
                painter.setTransform(view);
                few.paint(&painter);
            }
            return image;
        };
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) {
                for (int i = 0; i < tracks.size(); i += 10)
                    tracks[i].groundSpeed += 1;
            }
            banded.setSnapshot(snapshotOf(tracks));
            QImage drawn[2], wanted[2];
            // The second frame first in the colour the first one ended with.
            for (const int c : frame == 0 ? std::vector<int>{0, 1} : std::vector<int>{1, 0}) {
                setUp(banded, lineColours[c]);
                drawn[c] = paintLayer(banded, view);
                wanted[c] = expected(lineColours[c]);
            }
            int lines = 0, differing = 0;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x) {
                    // A pixel that depends on the line colour in either picture belongs to a line
                    // or its edge and is not judged. Everything else has to match exactly.
                    if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y) ||
                        wanted[0].pixel(x, y) != wanted[1].pixel(x, y)) {
                        ++lines;
                        continue;
                    }
                    differing += drawn[0].pixel(x, y) != wanted[0].pixel(x, y);
                }
            const std::string where = "rotation " + std::to_string(rotation) + ", area " +
                                      std::to_string(sky.area.top()) + ", frame " +
                                      std::to_string(frame);
            EXPECT_EQ(differing, 0) << where;
            // Keeps the exception small: an eighth of the window is 259200 pixels, so the
            // comparison still covers at least seven eighths. The lower limit below shows that
            // lines were drawn at all.
            EXPECT_LT(lines, screen.width() * screen.height() / 8) << "lines left out, " << where;
            EXPECT_GT(lines, 1000) << "lines drawn, " << where;
        }
    }
}

// Two tracks of a busy frame with one serial share a label entry: such a
// frame is drawn as a quiet one is, on the calling thread, each track with its
// own label.
TEST_F(GeoTrackDisplayPixels, BusyFrameWithASerialTwiceDrawnTrackByTrack)
{
    const QTransform view = viewTransform(centre, resolution, 0);
    QList<SnapshotTrack> tracks = busySky(view, 120);
    // The first two tracks have different callsigns but one serial, so a mixed-up entry would show
    // the wrong text on one of them. Both fall into the first group of 30 below, so the reference
    // meets the same double serial in a small frame.
    tracks[1].serial = tracks[0].serial;
    auto setUp = [](GeoTrackDisplay& layer) {
        layer.showTrail(true);
        layer.showVector(true);
    };
    GeoTrackDisplay busy;
    ASSERT_TRUE(useKnownFont(busy));
    setUp(busy);
    busy.setSnapshot(snapshotOf(tracks));
    const QImage drawn = paintLayer(busy, view);

    QImage wanted(screen, QImage::Format_RGB32);
    wanted.fill(Qt::black);
    // Four groups of 30, each painted by its own layer over the result of the one before.
    for (qsizetype first = 0; first < tracks.size(); first += 30) {
        GeoTrackDisplay few;
        ASSERT_TRUE(useKnownFont(few));
        setUp(few);
        few.setSnapshot(snapshotOf(tracks.mid(first, 30)));
        QPainter painter(&wanted);
        painter.setTransform(view);
        few.paint(&painter);
    }
    EXPECT_EQ(differences(drawn, wanted), "");
}

// A kept label whose one line changes paint after paint, now and then with a
// line above it or its selection changing too, looks at every paint like the
// label of a layer that never saw it before: lines sharing pixel rows with the
// changed one, descenders and all, are the same whether drawn again or put back.
TEST_F(GeoTrackDisplayPixels, KeptLabelChangingOneLineAgainAndAgain)
{
    const QTransform view = viewTransform(centre, resolution, 0);
    struct Step
    {
        const char* what;
        std::function<void(SnapshotTrack&)> change;
        bool selected;
    };
    // The changes add up on one track, so each step starts from the label the previous one left.
    // The speed goes from 452.4 to 453.4, 460.4 and 457.4 before the callsign above it changes for
    // the first time. Steps that touch the speed alone alternate with ones that change other
    // lines, which tests reuse after a larger update.
    const std::vector<Step> steps = {
        {"speed", [](SnapshotTrack& t) { t.groundSpeed += 1; }, false},
        {"speed again", [](SnapshotTrack& t) { t.groundSpeed += 7; }, false},
        {"speed, third time", [](SnapshotTrack& t) { t.groundSpeed -= 3; }, false},
        {"callsign above", [](SnapshotTrack& t) { t.callsign = QStringLiteral("gjy_qp"); }, false},
        {"speed below the new callsign", [](SnapshotTrack& t) { t.groundSpeed += 1; }, false},
        {"speed once more", [](SnapshotTrack& t) { t.groundSpeed += 1; }, false},
        {"callsign and vertical rate",
         [](SnapshotTrack& t) { t.callsign = QStringLiteral("pq_yjg"), t.verticalRate += 600; },
         false},
        {"speed after them", [](SnapshotTrack& t) { t.groundSpeed += 1; }, false},
        {"level and speed", [](SnapshotTrack& t) { t.altitude += 1000, t.groundSpeed += 1; },
         false},
        {"selected", [](SnapshotTrack&) {}, true},
        {"speed while selected", [](SnapshotTrack& t) { t.groundSpeed += 1; }, true},
        {"squawk and speed",
         [](SnapshotTrack& t) { t.mode3AText = QStringLiteral("7,7,"), t.groundSpeed += 1; }, true},
        {"speed after both", [](SnapshotTrack& t) { t.groundSpeed += 1; }, true},
        {"vertical rate below", [](SnapshotTrack& t) { t.verticalRate += 600; }, true},
        {"speed last", [](SnapshotTrack& t) { t.groundSpeed += 1; }, true},
    };
    for (const double ratio : {1.0, 2.0}) {
        SnapshotTrack track = exampleTrack();
        // Half a pixel in both directions, where a label placed with a different rounding in one
        // of the two layers would be off by a whole pixel.
        track.mapPoint = view.inverted().map(QPointF(700.5, 400.5));
        GeoTrackDisplay kept;
        ASSERT_TRUE(useKnownFont(kept));
        kept.setSnapshot(snapshotOf({track}));
        paintLayer(kept, view, ratio);
        bool selected = false;
        for (const Step& step : steps) {
            step.change(track);
            // A click on the selected track clears the selection.
            if (step.selected != selected)
                kept.setSelected(track.serial);
            selected = step.selected;
            kept.setSnapshot(snapshotOf({track}));
            GeoTrackDisplay fresh;
            ASSERT_TRUE(useKnownFont(fresh));
            if (step.selected)
                fresh.setSelected(track.serial);
            fresh.setSnapshot(snapshotOf({track}));
            EXPECT_EQ(differences(paintLayer(kept, view, ratio), paintLayer(fresh, view, ratio)),
                      "")
                << step.what << " at ratio " << ratio;
        }
    }
}

// New tracks in a busy frame get their label entries while the others keep
// theirs, which the table then moves: the frame looks like one drawn by a
// layer that never saw the tracks before.
TEST_F(GeoTrackDisplayPixels, BusyFrameWithNewTracksLooksLikeAFreshOne)
{
    const QTransform view = viewTransform(centre, resolution, 33);
    const QList<SnapshotTrack> all = busySky(view, 600);
    QList<SnapshotTrack> before;
    // Every sixth track makes 100 of 600, already enough for a busy frame. The 500 new ones then
    // come between the old ones and not after them, so known and unknown tracks alternate.
    for (qsizetype i = 0; i < all.size(); i += 6)
        before.append(all[i]);
    GeoTrackDisplay kept, fresh;
    ASSERT_TRUE(useKnownFont(kept));
    ASSERT_TRUE(useKnownFont(fresh));
    for (GeoTrackDisplay* layer : {&kept, &fresh}) {
        layer->showTrail(true);
        layer->showVector(true);
    }
    kept.setSnapshot(snapshotOf(before));
    paintLayer(kept, view);
    kept.setSnapshot(snapshotOf(all));
    fresh.setSnapshot(snapshotOf(all));
    EXPECT_EQ(differences(paintLayer(kept, view), paintLayer(fresh, view)), "");
    // Index 1 was not among the tracks of the first frame, so its label entry is one of the new
    // ones.
    const SnapshotTrack& added = all[1];
    const QPointF at = view.map(added.mapPoint);
    // The text starts 30 right of the track and 30 above it, so (31, -29) is one pixel inside its
    // corner. Another label may lie there too, which is why the answer of the fresh layer is the
    // measure and not this track's serial.
    EXPECT_EQ(kept.labelAt(view, int(at.x()) + 31, int(at.y()) - 29),
              fresh.labelAt(view, int(at.x()) + 31, int(at.y()) - 29));
}

// A busy frame keeps the trail dots it worked out while the trails, the view
// and the trails' settings stay the same: after any of them changed, it looks
// exactly like a frame of a layer that draws the tracks for the first time.
TEST_F(GeoTrackDisplayPixels, BusyFrameAfterTrailsOrViewChangedLooksLikeAFreshOne)
{
    const QTransform north = viewTransform(centre, resolution, 0);
    const QList<SnapshotTrack> all = busySky(north, 300);
    using Change = std::function<void(QList<SnapshotTrack>&, QTransform&, GeoTrackDisplay&)>;
    const struct
    {
        const char* what;
        Change change;
    } cases[] = {
        {"nothing", [](QList<SnapshotTrack>&, QTransform&, GeoTrackDisplay&) {}},
        {"trails grown",
         [](QList<SnapshotTrack>& tracks, QTransform&, GeoTrackDisplay&) {
             // A new newest dot for each third track moves all the older ones along by one place.
             for (qsizetype i = 0; i < tracks.size(); i += 3)
                 tracks[i].trailDots.prepend(tracks[i].mapPoint);
         }},
        {"a point moved, as many points",
         [](QList<SnapshotTrack>& tracks, QTransform&, GeoTrackDisplay&) {
             // The number of dots stays the same and only one of them moves, by 20 and 15 pixels.
             // Comparing lengths would not notice it, so the kept dots have to be tied to the
             // points themselves.
             for (qsizetype i = 1; i < tracks.size(); i += 3)
                 tracks[i].trailDots[5] += QPointF(2000, -1500);
         }},
        {"tracks in another order",
         [](QList<SnapshotTrack>& tracks, QTransform&, GeoTrackDisplay&) {
             // The trails are unchanged but now belong to other places in the list, so dots kept
             // by index would be drawn for the wrong track.
             std::reverse(tracks.begin(), tracks.end());
         }},
        {"fewer tracks",
         [](QList<SnapshotTrack>& tracks, QTransform&, GeoTrackDisplay&) { tracks.resize(150); }},
        {"panned", [](QList<SnapshotTrack>&, QTransform& view,
                      GeoTrackDisplay&) { view = view * QTransform::fromTranslate(7, -3); }},
        {"turned", [&](QList<SnapshotTrack>&, QTransform& view,
                       GeoTrackDisplay&) { view = viewTransform(centre, resolution, 20); }},
        {"trails hidden for a frame",
         [](QList<SnapshotTrack>&, QTransform& view, GeoTrackDisplay& layer) {
             // A frame without trails is painted in between, after which the dots kept from before
             // must still be right or be worked out again.
             layer.showTrail(false);
             paintLayer(layer, view);
             layer.showTrail(true);
         }},
        {"shorter trails", [](QList<SnapshotTrack>&, QTransform&,
                              GeoTrackDisplay& layer) { layer.setTrailDots(12); }},
        {"larger symbols, wider dots", [](QList<SnapshotTrack>&, QTransform&,
                                          GeoTrackDisplay& layer) { layer.setSymbolSize(40); }},
    };
    for (const auto& c : cases) {
        GeoTrackDisplay kept, fresh;
        ASSERT_TRUE(useKnownFont(kept));
        ASSERT_TRUE(useKnownFont(fresh));
        for (GeoTrackDisplay* layer : {&kept, &fresh}) {
            layer->showTrail(true);
            layer->setTrailDots(40);
        }
        QList<SnapshotTrack> tracks = all;
        QTransform view = north;
        kept.setSnapshot(snapshotOf(tracks));
        paintLayer(kept, view);
        // Painted twice with nothing changed, so that the second paint can already use the dots
        // worked out by the first and the change meets a layer in that state.
        paintLayer(kept, view);
        c.change(tracks, view, kept);
        kept.setSnapshot(snapshotOf(tracks));
        // The fresh layer takes the same settings, and the changed tracks.
        QList<SnapshotTrack> unused = all;
        QTransform unusedView = north;
        // Only the settings in the change are wanted here, so it works on lists and a view that
        // are thrown away. The changed tracks and view come from the call on the kept layer.
        c.change(unused, unusedView, fresh);
        fresh.setSnapshot(snapshotOf(tracks));
        EXPECT_EQ(differences(paintLayer(kept, view), paintLayer(fresh, view)), "") << c.what;
    }
}

// The canvas starts a busy frame's items before it paints the layers below.
// Whatever happens between that start and the paint, the layer draws frame
// after frame what a layer painting straight away draws, and finds the same
// labels under the mouse.
TEST_F(GeoTrackDisplayPixels, PreparedFrameLooksLikeOneDrawnDirectly)
{
    const QTransform north = viewTransform(centre, resolution, 0);
    const QList<SnapshotTrack> all = busySky(north, 600);
    struct Frame
    {
        QList<SnapshotTrack> tracks;
        QTransform view;
        bool hide = false;      // the layer hidden while prepared
        bool elsewhere = false; // painted into another image than the prepared one
        bool unpainted = false; // prepared, then no paint
    };
    struct Case
    {
        const char* what;
        // What happens to both layers between prepare and paint.
        std::function<void(GeoTrackDisplay&, Frame&)> between;
    };
    // The frame's own list is edited and put into the layer, so what is painted and what is looked
    // up later agree. A hundred feet more changes the level by one and with it one line of the
    // label.
    auto changeSnapshot = [](GeoTrackDisplay& layer, Frame& f) {
        for (qsizetype i = 3; i < f.tracks.size(); i += 7)
            f.tracks[i].altitude += 100;
        layer.setSnapshot(snapshotOf(f.tracks));
    };
    const std::vector<Case> cases = {
        {"nothing", [](GeoTrackDisplay&, Frame&) {}},
        {"new snapshot", changeSnapshot},
        {"new snapshot with new tracks",
         [&](GeoTrackDisplay& layer, Frame& f) {
             // Tracks 500 to 539 are not in the first 500, so these serials are unknown when the
             // frame is prepared.
             f.tracks.append(all.mid(500, 40));
             changeSnapshot(layer, f);
         }},
        {"view turned and moved",
         [&](GeoTrackDisplay&, Frame& f) {
             f.view = viewTransform(centre + QPointF(4000, -2500), resolution, 33);
         }},
        {"selection and label offset",
         [](GeoTrackDisplay& layer, Frame& f) {
             layer.setSelected(f.tracks[4].serial);
             layer.setTrackLabelOffset(f.tracks[8].serial, -70, 25);
         }},
        {"settings", [](GeoTrackDisplay& layer, Frame&) { layer.showTrail(false); }},
        {"label under the mouse asked for",
         [](GeoTrackDisplay& layer, Frame& f) { layer.labelAt(f.view, 700, 400); }},
        {"painted elsewhere", [](GeoTrackDisplay&, Frame& f) { f.elsewhere = true; }},
        {"hidden", [](GeoTrackDisplay&, Frame& f) { f.hide = true; }},
        {"never painted", [](GeoTrackDisplay&, Frame& f) { f.unpainted = true; }},
    };
    for (const Case& c : cases) {
        GeoTrackDisplay prepared, direct;
        ASSERT_TRUE(useKnownFont(prepared));
        ASSERT_TRUE(useKnownFont(direct));
        for (GeoTrackDisplay* layer : {&prepared, &direct}) {
            layer->showTrail(true);
            layer->showVector(true);
        }
        QImage target(screen, QImage::Format_RGB32);
        // A hundred tracks are held back as newcomers for one of the cases.
        QList<SnapshotTrack> tracks = all.mid(0, 500);
        // The case's frame between two plain ones, which show what it left behind.
        for (int frame = 0; frame < 3; ++frame) {
            for (qsizetype i = frame; i < tracks.size(); i += 10)
                tracks[i].groundSpeed += 1;
            const auto snapshot = snapshotOf(tracks);
            prepared.setSnapshot(snapshot);
            direct.setSnapshot(snapshot);
            Frame f{tracks, north};
            if (frame == 1) {
                // The case is applied to each layer with its own copy of the same frame, so both
                // go through identical changes. The direct layer can take it at once because it
                // prepares nothing, and its copy tells early whether the layer is to be hidden
                // during the prepare.
                Frame probe = f;
                c.between(direct, probe); // some cases only mark the frame
                f.hide = probe.hide;
            }
            prepared.setVisibility(!f.hide);
            // The start of the frame names the view and the image it is meant for. The cases then
            // change one of these, or the layer itself, before the paint arrives.
            prepared.prepareFrame(MapView::make(f.view, QRect(QPoint(0, 0), screen), 1), target);
            // Visible again before the paint, so the hidden case is a frame that got no usable
            // start but is painted nevertheless.
            prepared.setVisibility(true);
            if (frame == 1) {
                Frame mine{tracks, north};
                c.between(prepared, mine);
                f = mine;
            }
            const std::string where = std::string(c.what) + ", frame " + std::to_string(frame);
            // Nothing is painted, so the next round prepares a new frame while this one was never
            // used.
            if (f.unpainted)
                continue;
            QImage elsewhere(screen, QImage::Format_RGB32);
            QImage& image = f.elsewhere ? elsewhere : target;
            // Filled after the prepare, as the layers below would do on a canvas. Anything written
            // into the target earlier is wiped out here, so the tracks have to be drawn by the
            // paint itself.
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setTransform(f.view);
            prepared.paint(&painter);
            painter.end();
            EXPECT_EQ(differences(image, paintLayer(direct, f.view)), "") << where;
            for (qsizetype i = 0; i < 40; ++i) {
                const QPointF at = f.view.map(f.tracks[i].mapPoint);
                const int x = int(at.x()) + 31, y = int(at.y()) - 29;
                // An ASSERT ends the test at the first mismatch, as further ones in the same frame
                // would only repeat it.
                ASSERT_EQ(prepared.labelAt(f.view, x, y), direct.labelAt(f.view, x, y))
                    << where << ", track " << i;
            }
        }
    }
}

// Lines written band by band, however thin the bands, give the pixels of the
// same lines written over the whole image at once: a row depends on the whole
// line only, and no line that reaches a band is passed over, however near its
// edge it ends. Long lines and short ticks, many of them level.
TEST(TrackPainterLines, WrittenInBandsAsAtOnce)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-20, 220), y(-20, 140), tick(-6, 6);
    std::vector<QLineF> lines;
    for (int i = 0; i < 300; ++i) {
        const QPointF from(x(random), y(random));
        // A third of the lines run right across, a third are exactly level and a third are short
        // in any direction. Level ones lie wholly within a few rows, so a band that judged its
        // reach too narrowly would lose them completely.
        const QPointF to = i % 3 == 0 ? QPointF(x(random), y(random))
                                      : from + QPointF(tick(random), i % 3 == 1 ? 0 : tick(random));
        lines.emplace_back(from, to);
    }
    for (const double pen : {1.0, 2.0, 3.5}) {
        QImage whole(200, 120, QImage::Format_RGB32);
        whole.fill(Qt::black);
        // Copied before anything is written, so both images start from the same black.
        QImage banded = whole.copy();
        writeLines(whole.bits(), whole.bytesPerLine(), whole.width(), 0, whole.height(),
                   lines.data(), qsizetype(lines.size()), 0xffffffff, pen);
        // Band heights go 1, 2 and so on to 7 and then start again at 1. The step moves top by the
        // old height before the new one is computed, so the bands follow each other without gap or
        // overlap.
        for (int top = 0, rows = 1; top < banded.height(); top += rows, rows = rows % 7 + 1) {
            const int bottom = std::min(top + rows, banded.height());
            // The pointer addresses the band's first row, but top and bottom still count rows of
            // the whole image, and bottom is not included. The lines keep whole-image coordinates,
            // so no band has to shift them.
            writeLines(banded.bits() + top * banded.bytesPerLine(), banded.bytesPerLine(),
                       banded.width(), top, bottom, lines.data(), qsizetype(lines.size()),
                       0xffffffff, pen);
        }
        EXPECT_EQ(differences(banded, whole), "") << "pen " << pen;
        int drawn = 0;
        for (int row = 0; row < whole.height(); ++row)
            for (int column = 0; column < whole.width(); ++column)
                drawn += whole.pixel(column, row) == 0xffffffff;
        EXPECT_GT(drawn, 2000) << "pen " << pen;
    }
}

// The workers tell how many threads took no part of the last job: none before
// any, nor after a job whose parts each wait until all have begun, so that
// each thread takes exactly one. A job of one part asks for no other thread.
TEST(BandWorkers, TellHowManyThreadsMissedTheLastJob)
{
    BandWorkers workers;
    EXPECT_EQ(workers.missed(), 0);
    // One part for each thread that can take part, so that a full job needs every one of them.
    const int parts = BandWorkers::workers();
    std::mutex mutex;
    std::condition_variable begun;
    int started = 0;
    std::vector<int> byWorker(size_t(parts), 0);
    workers.run(parts, [&](int, int worker) {
        std::unique_lock lock(mutex);
        ++byWorker[size_t(worker)];
        // The last part to begin wakes the others, and waiting releases the mutex so that they can
        // begin at all. A thread holding a part cannot finish it and fetch another, hence exactly
        // one part for each. If a thread never came, this job would not end.
        if (++started == parts)
            begun.notify_all();
        begun.wait(lock, [&] { return started == parts; });
    });
    EXPECT_EQ(byWorker, std::vector<int>(size_t(parts), 1));
    EXPECT_EQ(workers.missed(), 0);
    int ran = 0;
    // The count is read without a lock, which works because run returns after its parts are done.
    workers.run(1, [&](int, int) { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(workers.missed(), 0);
}

// A premultiplied image of random pixels, each of a random opacity.
QImage noiseImage(std::mt19937& random, int width, int height)
{
    std::uniform_int_distribution<int> byte(0, 255);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In a premultiplied pixel no colour may exceed its alpha, so each channel is scaled:
            // alpha 100 and a drawn 200 give 200 * 100 / 255 = 78. Blending relies on this limit
            // and could overflow a channel without it.
            const int a = byte(random);
            image.setPixel(
                x, y,
                qRgba(byte(random) * a / 255, byte(random) * a / 255, byte(random) * a / 255, a));
        }
    return image;
}

// However the frame's work lies in the picture (spread over it, crowded into a
// few rows at its top, its bottom or a narrow column, or wholly outside), the
// bands, whose edges follow where the work is, draw exactly what the items'
// parts give written over the whole picture at once, in the same order: trails,
// vectors, labels with their leaders, symbols, crossing every band edge.
TEST(TrackPainterFrame, BandsWhereverTheWorkIsDrawTheWholePicture)
{
    const struct
    {
        const char* what;
        QRectF area; // where the tracks are, window pixels
    } crowds[] = {{"spread", {-20, -20, 340, 280}},      {"top rows", {0, 2, 320, 12}},
                  {"bottom rows", {0, 225, 320, 5}},     {"one row", {10, 100, 300, 0.2}},
                  {"narrow column", {150, -10, 6, 260}}, {"outside", {-900, 500, 200, 200}}};
    const QSize size(320, 240);
    std::mt19937 random(17);
    const QImage label = noiseImage(random, 50, 40);
    const QImage symbol = noiseImage(random, 15, 15);
    for (const auto& crowd : crowds) {
        std::uniform_real_distribution<double> x(crowd.area.left(), crowd.area.right());
        std::uniform_real_distribution<double> y(crowd.area.top(), crowd.area.bottom());
        std::uniform_real_distribution<double> turn(0, 2 * M_PI);
        constexpr int count = 150, trail = 12;
        // Items hold bare pointers into these arrays, twelve places for each, so the arrays have
        // their full size before the first item is filled in.
        std::vector<QPointF> trails(size_t(count) * trail);
        std::vector<TrailDot> dots(trails.size());
        std::vector<QLineF> lines;
        // Two lines for each item are reserved in advance. If the vector grew in the loop it would
        // move, and the line pointers of earlier items would be left dangling.
        lines.reserve(size_t(count) * 2);
        TrackFrame frame;
        frame.items.resize(count);
        frame.rows.resize(count);
        // The same size is given to windowDots below, which works out the dots for this window.
        frame.dotWindow = size;
        frame.trailPixel = 0xff2080c0;
        frame.trailWidth = 3;
        frame.vectorPixel = 0xffc0c0c0;
        frame.vectorWidth = 2;
        for (int i = 0; i < count; ++i) {
            TrackFrameItem& item = frame.items[size_t(i)];
            item.at = QPointF(x(random), y(random));
            const double a = turn(random);
            const QPointF along(std::sin(a), -std::cos(a));
            QPointF* points = trails.data() + size_t(i) * trail;
            for (int k = 0; k < trail; ++k)
                points[k] = item.at - along * (k + 1) * 1.5;
            item.trail = points;
            item.trailDots = trail;
            item.dots = dots.data() + size_t(i) * trail;
            // Besides the dots themselves this yields how many there are, the rows they span and
            // whether they come in row order. The transform is the identity, as the points are
            // already window pixels.
            item.dotCount = windowDots(points, trail, QTransform(), frame.trailWidth, size,
                                       dots.data() + size_t(i) * trail, item.trailTop,
                                       item.trailBottom, item.dotsInRowOrder);
            // Taken before the two lines are appended, so it points at the first of them.
            item.lines = lines.data() + lines.size();
            lines.emplace_back(item.at, item.at + along * (20 + i % 5 * 30));
            lines.emplace_back(item.at + along * 10 - QPointF(2, 0),
                               item.at + along * 10 + QPointF(2, 0));
            item.lineCount = 2;
            // The span of the four end points, without the pen's width. It has to cover both
            // lines, as the short level one lies between the ends of the long one or beside them.
            item.linesTop = std::min(
                {lines.end()[-2].y1(), lines.end()[-2].y2(), lines.back().y1(), lines.back().y2()});
            item.linesBottom = std::max(
                {lines.end()[-2].y1(), lines.end()[-2].y2(), lines.back().y1(), lines.back().y2()});
            if (i % 4 != 3) {
                item.label = &label;
                item.labelAt = (item.at + QPointF(8, -30)).toPoint();
                // One row past the label's last row, like the symbol's bottom below.
                item.labelBottom = item.labelAt.y() + label.height();
                item.leader = true;
                // Relative to the track: the label's left edge is 8 to the right, and the end lies
                // four rows below its top at -30.
                item.leaderEnd = QPoint(8, -26);
            }
            item.symbol = &symbol;
            item.symbolOrigin = QPointF(std::floor(item.at.x()), std::floor(item.at.y()));
            item.symbolOffset = QPoint(-7, -7);
            item.symbolTop = item.symbolOrigin.y() - 7;
            item.symbolBottom = item.symbolTop + symbol.height();
            // Called last, because it works from the item as filled in above, and only after the
            // rows were resized to hold a place for each item.
            frame.measure(size_t(i));
        }

        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(QColor(10, 30, 20));
        QImage banded = whole.copy();
        uchar* bits = whole.bits();
        const qsizetype stride = whole.bytesPerLine();
        // The order in the reference is the rule to keep: within one item trail, vector, label,
        // leader and symbol, and one item completely before the next. Doing all trails first and
        // all labels later would change the picture wherever neighbours overlap.
        for (const TrackFrameItem& item : frame.items) {
            writeTrailDots(bits, stride, size.width(), 0, size.height(), item.trail, item.trailDots,
                           QTransform(), frame.trailPixel, frame.trailWidth);
            writeLines(bits, stride, size.width(), 0, size.height(), item.lines, item.lineCount,
                       frame.vectorPixel, frame.vectorWidth);
            if (item.label) {
                blendImage(bits, stride, size.width(), 0, size.height(), *item.label, item.labelAt);
                const QLineF leader(item.at, item.at + QPointF(item.leaderEnd));
                writeLines(bits, stride, size.width(), 0, size.height(), &leader, 1,
                           frame.vectorPixel, frame.vectorWidth);
            }
            blendImage(bits, stride, size.width(), 0, size.height(), *item.symbol,
                       item.symbolOrigin.toPoint() + item.symbolOffset);
        }
        BandWorkers workers;
        paintTrackFrame(banded, frame, workers);
        // For the crowd lying wholly outside, both images are still the bare background, so no
        // band may write anything at all.
        EXPECT_EQ(differences(banded, whole), "") << crowd.what;
    }
}

// Label and symbol images, drawn band by band, land byte for byte where a
// painter puts them: labels at whole pixels, symbols about a fractional origin
// as an image at a whole offset under that translation. Half-transparent
// images overlap one another and cross the bands' and the window's edges.
TEST(TrackPainterImages, DrawnInBandsAsAPainterDrawsThem)
{
    std::mt19937 random(11);
    const std::vector<QImage> labels = {noiseImage(random, 40, 30), noiseImage(random, 17, 9),
                                        noiseImage(random, 60, 45)};
    const std::vector<QImage> symbols = {noiseImage(random, 15, 15), noiseImage(random, 24, 24)};
    std::uniform_real_distribution<double> x(-30, 330), y(-30, 230);
    TrackFrame frame;
    for (int i = 0; i < 200; ++i) {
        TrackFrameItem item;
        item.at = QPointF(x(random), y(random));
        // Every fourth item has no label and keeps the null pointer, which has to be handled among
        // items that have one.
        if (i % 4 != 3) {
            item.label = &labels[size_t(i) % labels.size()];
            // Labels are placed independently of their tracks, so label and symbol of one item
            // often lie in different bands, and the order between items has to hold across both.
            item.labelAt = QPoint(int(std::floor(x(random))), int(std::floor(y(random))));
            item.labelBottom = item.labelAt.y() + item.label->height();
        }
        const QImage& symbol = symbols[size_t(i) % symbols.size()];
        item.symbol = &symbol;
        // Some origins whole, as turned aircraft are, the others anywhere.
        item.symbolOrigin =
            i % 3 == 0 ? QPointF(std::floor(item.at.x()), std::floor(item.at.y())) : item.at;
        item.symbolOffset = QPoint(-(symbol.width() / 2), -(symbol.height() / 2));
        item.symbolTop = item.symbolOrigin.y() + item.symbolOffset.y();
        item.symbolBottom = item.symbolTop + symbol.height();
        // The item is copied, which is harmless because its pointers lead to the images in the two
        // vectors above and not into the item.
        frame.items.push_back(item);
    }
    frame.rows.resize(frame.items.size());
    for (size_t i = 0; i < frame.items.size(); ++i)
        frame.measure(i);

    QImage expected(300, 200, QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(10, 60, 20));
    QImage banded = expected.copy();
    QPainter p(&expected);
    for (const TrackFrameItem& item : frame.items) {
        // Labels have absolute window positions, so the translation left by the previous symbol
        // must be removed before one is drawn.
        p.resetTransform();
        if (item.label)
            p.drawImage(item.labelAt, *item.label);
        // The fraction of the origin sits in the transform and the offset is whole. Adding the two
        // first and drawing at the sum could round differently.
        p.setTransform(QTransform::fromTranslate(item.symbolOrigin.x(), item.symbolOrigin.y()));
        p.drawImage(item.symbolOffset, *item.symbol);
    }
    p.end();
    BandWorkers workers;
    paintTrackFrame(banded, frame, workers);
    EXPECT_EQ(differences(banded, expected), "");
}

// An image the bands blend themselves lands byte for byte where and as a
// painter draws it: corners at halves, just below them and negative, partly
// outside the window, on premultiplied, opaque and straight-alpha targets
// (whose pixels the painter converts), with and without smoothing.
TEST(TrackPainterImages, BlendedAsAPainterBlendsThem)
{
    std::mt19937 random(23);
    std::uniform_int_distribution<int> byte(0, 255);
    auto premultiplied = [&] {
        const int a = byte(random);
        return qRgba(byte(random) * a / 255, byte(random) * a / 255, byte(random) * a / 255, a);
    };
    QImage image(13, 11, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, y == 0 ? qRgba(0, 0, 0, x % 2 * 255) : premultiplied());
    // 0.49999999999999994 is the largest double below one half, and adding 0.5 to it gives exactly
    // 1 in floating point. Rounding by adding and taking the floor would go up where the true
    // value goes down. (-20, 5) puts the 13-pixel image wholly outside, and (95.5, 55.5) cuts it
    // at the right and at the bottom.
    const QPointF corners[] = {
        {10, 20},
        {10.5, 20.5},
        {-0.5, -0.5},
        {-1.5, 7.5},
        {0.49999999999999994, 3.5000000000000004},
        {30.25, 40.75},
        {-7.5, -3.5},
        {95.5, 55.5},
        {-20, 5},
    };
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                      QImage::Format_ARGB32};
    for (const QImage::Format format : formats)
        for (const bool smooth : {false, true})
            for (const QPointF& corner : corners) {
                QImage expected(100, 60, QImage::Format_ARGB32_Premultiplied);
                for (int y = 0; y < expected.height(); ++y)
                    for (int x = 0; x < expected.width(); ++x)
                        expected.setPixel(x, y, premultiplied());
                // Converted after filling, so that the target's background is what the format can
                // hold, and copied after that so that both start byte for byte alike.
                expected.convertTo(format);
                QImage banded = expected.copy();
                TrackFrame frame;
                TrackFrameItem item;
                item.symbol = &image;
                item.symbolOrigin = corner;
                item.symbolTop = corner.y();
                item.symbolBottom = corner.y() + image.height();
                frame.items.push_back(item);
                frame.rows.resize(1);
                frame.measure(0);
                // The same hints go to the bands and to the painter, as smoothing can decide how
                // an image at a fractional corner is drawn.
                frame.hints = smooth ? QPainter::SmoothPixmapTransform | QPainter::Antialiasing
                                     : QPainter::RenderHints();
                QPainter p(&expected);
                p.setRenderHints(frame.hints);
                p.drawImage(corner, image);
                p.end();
                BandWorkers workers;
                paintTrackFrame(banded, frame, workers);
                int wrong = 0;
                // Whole rows of raw memory are compared, four bytes for each pixel. This includes
                // the unused byte of RGB32 pixels, which a comparison by colour would not see.
                for (int y = 0; y < expected.height(); ++y)
                    wrong += std::memcmp(expected.constScanLine(y), banded.constScanLine(y),
                                         size_t(expected.width()) * 4) != 0;
                EXPECT_EQ(wrong, 0) << "format " << format << ", smooth " << smooth << ", at "
                                    << corner.x() << ", " << corner.y();
            }
}

// A line writes the pixels whose centres its pen's rectangle covers, the line
// lengthened by half a pen at both ends: every pixel whose centre lies clearly
// inside one of the rectangles, none clearly outside all of them. Steep lines,
// whose rows are a pixel or two wide, level ones and points, some beyond the
// image's edges.
TEST(TrackPainterLines, CoverThePixelsInsideThePensRectangle)
{
    std::mt19937 random(8);
    std::uniform_real_distribution<double> x(-15, 115), y(-15, 75), step(-9, 9);
    std::vector<QLineF> lines;
    for (int i = 0; i < 120; ++i) {
        const QPointF from(x(random), y(random));
        switch (i % 4) {
        case 0:
            lines.emplace_back(from, QPointF(x(random), y(random)));
            break;
        case 1: // steep
            // At most 9 / 8 of a pixel across and up to 45 down, so a row of such a line holds
            // hardly more than the pen's width.
            lines.emplace_back(from, from + QPointF(step(random) / 8, 5 * step(random)));
            break;
        case 2:
            lines.emplace_back(from, from + QPointF(step(random), step(random)));
            break;
        default:
            // A line of no length has no direction, but the pen still leaves a square of its own
            // width.
            lines.emplace_back(from, from);
        }
    }
    for (const double pen : {1.0, 2.0, 3.5, 6.0}) {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::black);
        writeLines(image.bits(), image.bytesPerLine(), image.width(), 0, image.height(),
                   lines.data(), qsizetype(lines.size()), 0xffffffff, pen);
        // Centres closer than this to an edge may fall either way by rounding, so they are
        // accepted written or not.
        constexpr double margin = 1e-6;
        int wrong = 0, inside = 0;
        for (int row = 0; row < image.height(); ++row)
            for (int column = 0; column < image.width(); ++column) {
                const QPointF p(column + 0.5, row + 0.5);
                bool surely = false, maybe = false;
                for (const QLineF& line : lines) {
                    const double length = line.length();
                    // Dividing by a length of zero would give NaN and make every comparison false,
                    // so points get a level direction instead.
                    const QPointF u = length > 0 ? (line.p2() - line.p1()) / length : QPointF(1, 0);
                    const QPointF d = p - line.center();
                    // Distances are measured from the middle of the line, and negative means
                    // inside. For pen 2 and a level line from (10, 10) to (20, 10), half the
                    // lengthened line is 6 and half the pen is 1: the rectangle spans x 9 to 21
                    // and y 9 to 11, so columns 9 to 20 of rows 9 and 10 are written.
                    const double along =
                        std::fabs(d.x() * u.x() + d.y() * u.y()) - (length + pen) / 2;
                    const double across = std::fabs(d.y() * u.x() - d.x() * u.y()) - pen / 2;
                    surely |= along < -margin && across < -margin;
                    maybe |= along <= margin && across <= margin;
                }
                const bool drawn = image.pixel(column, row) == 0xffffffff;
                inside += surely;
                // A written pixel is wrong if no rectangle could contain it, and one left out is
                // wrong if some rectangle surely does. One combined test is needed because the
                // lines overlap.
                if (drawn ? !maybe : surely) {
                    // Five reports are enough to find the place. The total is still checked below,
                    // so the later ones are not lost.
                    if (++wrong <= 5)
                        ADD_FAILURE() << "pen " << pen << ": pixel " << column << ", " << row
                                      << (drawn ? " written" : " left");
                }
            }
        EXPECT_EQ(wrong, 0) << "pen " << pen;
        // Without enough pixels surely inside, an image left completely black could pass.
        EXPECT_GT(inside, 500) << "pen " << pen;
    }
}

} // namespace
