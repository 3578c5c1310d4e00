/*
 * Paints single map elements onto small white images and judges them by the pixels they leave. A
 * view transform maps map units to pixels, the element paints itself, and the inked area or single
 * pixels are then compared with positions worked out by hand. Together the tests separate what
 * grows with the map (pictures, line lengths) from what keeps its pixel size and stays upright
 * (line widths, symbols, labels). Several also require paint() to leave the painter's transform as
 * it was.
 */
#include "geoelement.h"
#include "layerfixtures.h"
#include "projector.h"
#include "testfiles.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {

// `size` is in logical pixels: 200 x 200 at ratio 1.5 gives an image of 300 x 300 device pixels,
// on which painters still use coordinates up to 200.
QImage canvas(const QSize& size = {200, 200}, double ratio = 1.0)
{
    QImage image(QSize(int(size.width() * ratio), int(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

bool isWhite(const QImage& image, int x, int y)
{
    // Takes device pixels and accepts pure opaque white alone, so a faintly blended edge counts as
    // ink.
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// The rectangle of all pixels that are not white.
QRect inked(const QImage& image)
{
    // Uniting with a null rectangle yields the other one, so the first inked pixel starts the area
    // and a blank image returns a null rectangle, which tests check with isNull(). The result is
    // in device pixels.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isWhite(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// A square symbol, red in its upper half and blue in its lower half.
QString twoColourSymbol(const QTemporaryDir& dir)
{
    // The file goes away with the caller's QTemporaryDir, so that must outlive any use of the
    // path.
    const QString path = dir.filePath(QStringLiteral("square.svg"));
    writeBytes(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
                     "<rect width=\"24\" height=\"12\" fill=\"#ff0000\"/>"
                     "<rect y=\"12\" width=\"24\" height=\"12\" fill=\"#0000ff\"/></svg>");
    return path;
}

TEST(GeoElement, Defaults)
{
    GeoPolyline line;
    EXPECT_EQ(line.priority, 50u);
    EXPECT_EQ(line.minZoom, 0u);
    // The largest 32-bit value: by default an element has no upper zoom limit.
    EXPECT_EQ(line.maxZoom, 4294967295u);
    EXPECT_EQ(line.map, nullptr);
    EXPECT_TRUE(line.style.isNull());

    GeoStyle style(QColor(1, 2, 3));
    EXPECT_EQ(style.pen.color(), QColor(1, 2, 3));
    EXPECT_EQ(style.pen.style(), Qt::SolidLine);
    // Compared with a default QPen rather than a number, so the test follows Qt's own default
    // width.
    EXPECT_EQ(style.pen.widthF(), QPen().widthF());
    EXPECT_EQ(style.brush.color(), QColor(1, 2, 3));
    EXPECT_EQ(style.brush.style(), Qt::SolidPattern);
    EXPECT_EQ(style.font, QFont());
}

TEST(GeoElement, BoundingRects)
{
    GeoPolyline north;
    // The extremes are the first two points, not the ends: y runs over 1, 9, 4 and the box spans 1
    // to 9. QRectF calls a box of zero width empty, which matters to code that skips elements by
    // their box.
    north.setPoints(QPolygonF({{5, 1}, {5, 9}, {5, 4}}));
    EXPECT_EQ(north.boundingRect(), QRectF(5, 1, 0, 8)) << "a north-south line has no width";
    GeoPolygon area;
    area.setPoints(QPolygonF({{0, 0}, {4, 1}, {2, -3}}));
    EXPECT_EQ(area.boundingRect(), QRectF(0, -3, 4, 4));
    GeoSymbol symbol;
    symbol.position = {7, 8};
    EXPECT_EQ(symbol.boundingRect(), QRectF(7, 8, 0, 0));
    GeoLabel label;
    label.position = {-1, 2};
    EXPECT_EQ(label.boundingRect(), QRectF(-1, 2, 0, 0));
    GeoImage image;
    image.rect = QRectF(1, 2, 3, 4);
    EXPECT_EQ(image.boundingRect(), QRectF(1, 2, 3, 4));
}

// Lines keep their pixel width at every zoom while pictures grow with the map.
TEST(GeoElement, LineWidthStaysWhilePictureScalesWithZoom)
{
    auto style = QSharedPointer<GeoStyle>::create(Qt::black);
    GeoPolyline line;
    line.style = style;
    line.setPoints(QPolygonF({{-5, 0}, {5, 0}})); // east-west, 10 map units

    GeoImage image;
    QPixmap picture(2, 2);
    picture.fill(Qt::green);
    image.pixmap = picture;
    image.rect = QRectF(-1, -1, 2, 2);

    // The resolution is map units per pixel, so the 10-unit line is 50 pixels long at first and
    // 500 at the second step, where it runs off the canvas. Its height must stay one pixel.
    for (double resolution : {0.2, 0.02}) { // zoomed in tenfold
        QImage lines = canvas();
        QPainter p(&lines);
        p.setTransform(viewTransform({0, 0}, resolution, 0, {200, 200}));
        line.paint(&p);
        EXPECT_EQ(p.transform(), viewTransform({0, 0}, resolution, 0, {200, 200}));
        p.end();
        EXPECT_EQ(inked(lines).height(), 1) << resolution;

        QImage pictures = canvas({2000, 2000});
        QPainter q(&pictures);
        q.setTransform(viewTransform({0, 0}, resolution, 0, {2000, 2000}));
        image.paint(&q);
        q.end();
        // The 2-unit picture covers 10 and then 100 pixels. Rounding keeps a quotient just below a
        // whole number from being cut to one less.
        EXPECT_EQ(inked(pictures).width(), int(std::lround(2 / resolution))) << resolution;
    }
}

TEST(GeoElement, LongAndEmptyLines)
{
    auto style = QSharedPointer<GeoStyle>::create(Qt::black);
    GeoPolyline zigzag;
    zigzag.style = style;
    QPolygonF points;
    // x runs from 0 to 199 and y alternates between 0 and 50; with the shift of 10 the ink must
    // span columns 10 to 209 and rows 10 to about 60.
    for (int i = 0; i < 200; ++i)
        points << QPointF(i, (i % 2) * 50);
    zigzag.setPoints(points);
    QImage image = canvas({220, 80});
    QPainter p(&image);
    p.setTransform(QTransform::fromTranslate(10, 10));
    zigzag.paint(&p);
    p.end();
    const QRect ink = inked(image);
    EXPECT_EQ(ink.left(), 10);
    EXPECT_EQ(ink.right(), 209) << "every one of the 200 points is drawn";
    EXPECT_EQ(ink.top(), 10);
    EXPECT_NEAR(ink.bottom(), 60, 1);

    // This line has neither points nor a style, so paint() has to cope with a null style and still
    // leave the transform alone.
    GeoPolyline empty;
    QImage blank = canvas();
    QPainter q(&blank);
    const QTransform t = viewTransform({3, 4}, 2, 30, {200, 200});
    q.setTransform(t);
    empty.paint(&q);
    EXPECT_EQ(q.transform(), t);
    q.end();
    EXPECT_TRUE(inked(blank).isNull());
}

TEST(GeoElement, PolygonUsesBrushPenAndOddEvenRule)
{
    auto style = QSharedPointer<GeoStyle>::create(Qt::blue);
    // The style starts with one colour for pen and brush; changing the pen tells outline pixels
    // from filled ones.
    style->pen.setColor(Qt::red);
    GeoPolygon area;
    area.style = style;
    // A square drawn twice around: the odd-even rule leaves its inside empty.
    area.setPoints(QPolygonF({{20, 20},
                              {80, 20},
                              {80, 80},
                              {20, 80},
                              {20, 20},
                              {20, 20},
                              {80, 20},
                              {80, 80},
                              {20, 80}}));
    GeoPolygon single;
    single.style = style;
    single.setPoints(QPolygonF({{120, 20}, {180, 20}, {180, 80}, {120, 80}}));
    QImage image = canvas();
    QPainter p(&image);
    area.paint(&p);
    single.paint(&p);
    p.end();
    EXPECT_EQ(image.pixel(150, 50), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(120, 50), qRgb(255, 0, 0));
    // Two loops enclose this point, an even count, so it stays empty; a winding fill would paint
    // it. The single square encloses (150, 50) once and is filled.
    EXPECT_TRUE(isWhite(image, 50, 50));
}

// `ratio` is the device pixel ratio, `rotation` the turn of the view in degrees and `side` the
// icon's edge in logical pixels.
struct SymbolCase
{
    double ratio;
    double rotation;
    int side;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// must stay in the namespace of SymbolCase.
void PrintTo(const SymbolCase& c, std::ostream* os)
{
    *os << "ratio " << c.ratio << " rotation " << c.rotation;
}

class GeoSymbolPaint : public ::testing::TestWithParam<SymbolCase>
{
};

// A symbol lies centred on the pixel where the projector and the view put its
// position, upright whatever the rotation, of its size in logical pixels.
TEST_P(GeoSymbolPaint, CentredUprightAndFixedSize)
{
    const SymbolCase c = GetParam();
    QTemporaryDir dir;
    MercatorProjector projector;
    double x = 0, y = 0;
    ASSERT_TRUE(projector.forward(x, y, 50.0333, 8.5706));
    GeoSymbol symbol;
    symbol.icon =
        QSharedPointer<SymbolIcon>::create(twoColourSymbol(dir), QSize(c.side, c.side), Qt::black);
    symbol.position = QPointF(x, y);

    const QSize size(200, 200);
    // Centre the view 30 pixels east and 20 north of the symbol at 10 m per pixel.
    const QTransform view = viewTransform({x - 300, y - 200}, 10, c.rotation, size);
    // With no rotation this is pixel (130, 80): the symbol lies 300 units right of and 200 above
    // the view's centre, which at 10 units per pixel is 30 and 20 pixels from (100, 100).
    const QPointF where = view.map(symbol.position);
    QImage image = canvas(size, c.ratio);
    QPainter p(&image);
    p.setTransform(view);
    symbol.paint(&p);
    EXPECT_EQ(p.transform(), view);
    p.end();

    const QRect ink = inked(image);
    // Whole-number division: sides of 24 and 25 both give 12, so an odd icon has its middle pixel
    // on the position.
    const int half = c.side / 2;
    const QRectF expected(QPointF(std::round(where.x()) - half, std::round(where.y()) - half),
                          QSizeF(c.side, c.side));
    // Ink is measured in device pixels and divided by the ratio to compare in logical ones; the
    // allowance is one device pixel. At ratio 1.5 a 24-pixel icon inks about 36 device pixels.
    EXPECT_NEAR(ink.left() / c.ratio, expected.left(), 1.0 / c.ratio);
    EXPECT_NEAR(ink.top() / c.ratio, expected.top(), 1.0 / c.ratio);
    EXPECT_NEAR(ink.width() / c.ratio, c.side, 1.0);
    EXPECT_NEAR(ink.height() / c.ratio, c.side, 1.0);
    // Upright: red above blue, whatever the rotation.
    const QPoint top = ink.topLeft() + QPoint(ink.width() / 2, 2);
    const QPoint bottom = ink.bottomLeft() + QPoint(ink.width() / 2, -2);
    // Both samples lie two rows inside the ink, clear of edge pixels that may be blended with the
    // background.
    EXPECT_EQ(image.pixel(top), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(bottom), qRgb(0, 0, 255));
}

// The cases mix quarter and oblique turns, a fractional ratio that puts logical positions between
// device pixels, and an odd icon size.
INSTANTIATE_TEST_SUITE_P(Table, GeoSymbolPaint,
                         ::testing::Values(SymbolCase{1.0, 0, 24}, SymbolCase{1.0, 90, 24},
                                           SymbolCase{1.5, 0, 24}, SymbolCase{1.5, -135, 24},
                                           SymbolCase{1.0, 37, 25}));

TEST(GeoElement, SymbolOfTwentyFivePixelsStartsTwelveLeft)
{
    QTemporaryDir dir;
    GeoSymbol symbol;
    symbol.icon =
        QSharedPointer<SymbolIcon>::create(twoColourSymbol(dir), QSize(25, 25), Qt::black);
    // No transform is set, so this is a pixel position: 100 - 25 / 2 = 88, and 25 pixels from
    // there end at 112, twelve on either side of 100.
    symbol.position = {100, 100};
    QImage image = canvas();
    QPainter p(&image);
    symbol.paint(&p);
    p.end();
    EXPECT_EQ(inked(image), QRect(88, 88, 25, 25));

    GeoSymbol none; // no icon: nothing drawn
    QImage blank = canvas();
    QPainter q(&blank);
    none.paint(&q);
    q.end();
    EXPECT_TRUE(inked(blank).isNull());
}

TEST(GeoElement, LabelCentredWithBaselineTenPixelsUp)
{
    // The checks depend on this font's glyphs, so the test is skipped when loading returns a
    // negative id rather than measuring a substitute.
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (id < 0)
        GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
    auto style = QSharedPointer<GeoStyle>::create(Qt::black);
    style->font = QFont(QStringLiteral("DejaVu Sans"), 12);
    // Must follow the font change, because the advance below is taken from the style's stored
    // metrics.
    style->updateFontMetrics();

    for (double rotation : {0.0, 70.0}) {
        GeoLabel label;
        label.style = style;
        label.text = QStringLiteral("HIHIH");
        // The label sits at the view's centre, which rotation leaves at pixel (100, 100), so both
        // turns share the same expected numbers.
        label.position = {0, 0};
        const QTransform view = viewTransform({0, 0}, 5, rotation, {200, 200});
        QImage image = canvas();
        QPainter p(&image);
        p.setTransform(view);
        label.paint(&p);
        // Read before end(), while the painter still holds its state. Whoever paints next with
        // this painter must set a font of its own.
        EXPECT_EQ(p.font(), style->font) << "the style's font stays set";
        p.end();

        const int advance = style->fontMetrics.horizontalAdvance(label.text);
        const QRect ink = inked(image);
        // "H" and "I" have no descender: the ink ends on the row above the baseline.
        EXPECT_EQ(ink.bottom(), 100 - 10 - 1) << rotation;
        // The text starts half its advance left of the centre: an advance of 61 gives 100 - 30 =
        // 70 and an end near 131. The tolerance covers the blank space beside the outer letters.
        EXPECT_NEAR(ink.left(), 100 - advance / 2, 2) << rotation;
        EXPECT_NEAR(ink.right(), 100 - advance / 2 + advance, 3) << rotation;
        EXPECT_LT(ink.height(), 20) << "upright, not turned with the view";
    }
}

TEST(GeoElement, SharedStyleChangeReachesEveryGroup)
{
    auto style = QSharedPointer<GeoStyle>::create(Qt::black);
    GeoPolyline a, b;
    a.style = style;
    b.style = style;
    a.setPoints(QPolygonF({{10, 10}, {90, 10}}));
    b.setPoints(QPolygonF({{10, 50}, {90, 50}}));
    // Changed after both lines have their style and points: the pen is looked up when painting,
    // not copied when the style is assigned.
    style->pen.setColor(Qt::green);
    QImage image = canvas({100, 100});
    QPainter p(&image);
    a.paint(&p);
    b.paint(&p);
    p.end();
    EXPECT_EQ(image.pixel(50, 10), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 255, 0));
}

TEST(GeoElement, ImageRowZeroIsTheSouthernEdge)
{
    QImage picture(1, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0)); // south
    picture.setPixel(0, 1, qRgb(0, 0, 255)); // north
    GeoImage image;
    image.pixmap = QPixmap::fromImage(picture);
    // Map y grows northwards while image rows grow downwards, so row 0 falls on y = -50, the
    // southern edge, and pictures must be supplied south row first. At one unit per pixel the
    // picture covers pixels 50 to 150, its rows meeting at 100; the samples at 60 and 140 lie well
    // inside each half.
    image.rect = QRectF(-50, -50, 100, 100);
    QImage out = canvas();
    QPainter p(&out);
    p.setTransform(viewTransform({0, 0}, 1, 0, {200, 200}));
    image.paint(&p);
    p.end();
    EXPECT_EQ(out.pixel(100, 60), qRgb(0, 0, 255)) << "north on top";
    EXPECT_EQ(out.pixel(100, 140), qRgb(255, 0, 0));

    GeoImagePtr shared = GeoImagePtr::create();
    EXPECT_TRUE(shared->pixmap.isNull());
}

} // namespace
