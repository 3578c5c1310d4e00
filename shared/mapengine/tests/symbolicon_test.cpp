/*
 * Checks the pixmaps that SymbolIcon renders from SVG pictures: their size in pixels, when they
 * are rendered anew, and their colours. The icon is given a logical size and a colour, and the
 * device pixel ratio comes with each pixmap call. Rendering is tracked through the pixmap's cache
 * key, and colours are read from the image itself. Faulty pictures and a comparison with a second
 * renderer, skipped where that program is not installed, complete the tests.
 */
#include "symbolicon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString aircraft = QStringLiteral(":/resource/local/symbol-aircraft.svg");

struct SizeCase
{
    QSize size;
    double ratio;
    QSize pixels;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.size.width() << "x" << c.size.height() << " at " << c.ratio;
}

class SymbolIconSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(SymbolIconSize, PixelSizeIsRoundedLogicalSizeTimesRatio)
{
    const SizeCase c = GetParam();
    SymbolIcon icon(aircraft, c.size, Qt::red);
    const QPixmap& pm = icon.pixmap(c.ratio);
    ASSERT_FALSE(pm.isNull());
    EXPECT_EQ(pm.size(), c.pixels);
    EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), c.ratio);
    // The icon keeps reporting its logical size; only the pixmap is measured in device pixels.
    EXPECT_EQ(icon.size(), c.size);
}

// 15 * 1.25 is 18.75 and must give 19, where cutting off would give 18. The 32 by 20 row shows
// that width and height are scaled separately.
INSTANTIATE_TEST_SUITE_P(Table, SymbolIconSize,
                         ::testing::Values(SizeCase{{24, 24}, 1.5, {36, 36}},
                                           SizeCase{{24, 24}, 1.0, {24, 24}},
                                           SizeCase{{15, 15}, 1.25, {19, 19}},
                                           SizeCase{{16, 16}, 2.0, {32, 32}},
                                           SizeCase{{32, 20}, 1.5, {48, 30}}));

TEST(SymbolIcon, RendersAgainOnlyForNewColourSizeOrRatio)
{
    SymbolIcon icon(aircraft, {24, 24}, Qt::red);
    // Copies of a pixmap share one cache key, while a newly rendered one gets another. Equal keys
    // therefore prove that nothing was drawn again, which comparing pixels could not.
    const qint64 first = icon.pixmap(1.5).cacheKey();
    EXPECT_EQ(icon.pixmap(1.5).cacheKey(), first) << "same ratio must not render again";

    icon.setColor(Qt::red);
    icon.setSize({24, 24});
    EXPECT_EQ(icon.pixmap(1.5).cacheKey(), first) << "unchanged colour or size keeps the pixmap";

    const QPixmap& one = icon.pixmap(1.0);
    EXPECT_EQ(one.size(), QSize(24, 24));
    // The key is taken as a number before the next change, because the reference may show a
    // different pixmap once the icon renders again.
    const qint64 atOne = one.cacheKey();
    EXPECT_NE(atOne, first);

    icon.setColor(Qt::blue);
    const qint64 blue = icon.pixmap(1.0).cacheKey();
    EXPECT_NE(blue, atOne);

    icon.setSize({30, 30});
    EXPECT_EQ(icon.pixmap(1.0).size(), QSize(30, 30));
}

// The colour of the most opaque pixel: the symbol body.
QRgb bodyColour(const QImage& image)
{
    // Starts fully transparent and is replaced only by a greater alpha, so the first of several
    // equally opaque pixels wins. An image with no visible pixel returns 0, which the test of the
    // broken picture relies on.
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return best;
}

TEST(SymbolIcon, TranslucentColourRendersOpaque)
{
    // The alpha of 100 must be dropped while the three colour channels arrive unchanged.
    SymbolIcon icon(aircraft, {24, 24}, QColor(10, 200, 30, 100));
    const QImage image = icon.pixmap(1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb body = bodyColour(image);
    EXPECT_EQ(qAlpha(body), 255);
    EXPECT_EQ(qRed(body), 10);
    EXPECT_EQ(qGreen(body), 200);
    EXPECT_EQ(qBlue(body), 30);
}

TEST(SymbolIcon, PictureWithoutCurrentColorKeepsItsOwnColours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fixed.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
               "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    // Closed before the icon is made, so that the buffered text is in the file when it is read.
    file.close();
    SymbolIcon icon(path, {10, 10}, Qt::red);
    const QImage image = icon.pixmap(1.0).toImage();
    // The centre is well away from the edges, where anti-aliasing could mix the colour.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
}

TEST(SymbolIcon, UnreadableOrBrokenPictures)
{
    SymbolIcon missing(QStringLiteral(":/resource/local/no-such-symbol.svg"), {24, 24}, Qt::red);
    EXPECT_TRUE(missing.pixmap(1.0).isNull());
    EXPECT_TRUE(missing.pixmap(1.0).isNull()) << "tries again and still finds nothing";

    QTemporaryDir dir;
    const QString path = dir.filePath("broken.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg this is not xml");
    file.close();
    SymbolIcon broken(path, {12, 12}, Qt::red);
    // Unlike a missing file, which gives a null pixmap, a file that can be read but not parsed
    // gives one of the requested size with nothing drawn on it.
    const QImage image = broken.pixmap(1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(12, 12));
    EXPECT_EQ(qAlpha(bodyColour(image)), 0) << "an unparsable picture is transparent";
}

// librsvg is an independent SVG renderer: the same recoloured picture must come
// out alike, up to anti-aliasing at the edges.
TEST(SymbolIcon, PixelsAgreeWithRsvgConvert)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    QTemporaryDir dir;
    const QColor colour(0x20, 0x90, 0xe0);
    const QStringList symbols = {"symbol-aircraft", "map-vortac-compulsory-flyover", "sensor-radar",
                                 "map-ndb"};
    for (const QString& name : symbols) {
        const QString resource = QStringLiteral(":/resource/local/%1.svg").arg(name);
        for (double ratio : {1.0, 1.5}) {
            SymbolIcon icon(resource, {24, 24}, colour);
            const QImage ours = icon.pixmap(ratio).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(ours.isNull()) << name.toStdString();

            QFile in(resource);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QByteArray svg = in.readAll();
            // The other renderer is not told the icon's colour, so the word is replaced by the
            // value itself, here #2090e0, before it sees the picture.
            svg.replace("currentColor", colour.name().toUtf8());
            const QString svgPath = dir.filePath(name + ".svg");
            const QString pngPath = dir.filePath(name + ".png");
            QFile out(svgPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(svg);
            out.close();
            // The width is in device pixels, 24 at ratio 1.0 and 36 at 1.5. The icons are square,
            // so one side serves for both directions.
            const int side = ours.width();
            ASSERT_EQ(QProcess::execute(rsvg, {"-w", QString::number(side), "-h",
                                               QString::number(side), "-o", pngPath, svgPath}),
                      0);
            const QImage theirs = QImage(pngPath).convertToFormat(QImage::Format_ARGB32);
            // Must hold before the loops, which read both images with the same x and y.
            ASSERT_EQ(theirs.size(), ours.size());

            double alphaDiff = 0;
            int solidBoth = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                    alphaDiff += std::abs(qAlpha(a) - qAlpha(b));
                    // Colours are compared only where both are fully opaque. At the edges the
                    // renderers cover pixels differently, and that difference is measured through
                    // alpha alone.
                    if (qAlpha(a) == 255 && qAlpha(b) == 255) {
                        ++solidBoth;
                        const int channel =
                            std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                        EXPECT_LE(channel, 2) << name.toStdString();
                    }
                }
            }
            // The mean over the whole image is limited, not single pixels: with a side of 24 the
            // differences may add up to just under 576 * 8 = 4608.
            EXPECT_LT(alphaDiff / (side * side), 8.0) << name.toStdString() << " at " << ratio;
            // Guards the checks above: two blank images would agree in alpha and never reach the
            // colour comparison.
            EXPECT_GT(solidBoth, 0) << name.toStdString();
        }
    }
}

} // namespace
