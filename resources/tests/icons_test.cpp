// Every icon a window names by path must be compiled in and draw something at
// menu and tool-bar sizes: a misspelt path or a broken drawing only leaves a
// button blank, without a warning.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The paths the windows name, kept here by hand: a path that a window names and
// that is missing from the resources must fail here, not only on screen.
const char* const kIconPaths[] = {
    ":/resource/icons/arrow-clockwise.svg",
    ":/resource/icons/bootstrap/0-square.svg",
    ":/resource/icons/bootstrap/1-square.svg",
    ":/resource/icons/bootstrap/2-square.svg",
    ":/resource/icons/bootstrap/4-square.svg",
    ":/resource/icons/bootstrap/8-square.svg",
    ":/resource/icons/bootstrap/airplane.svg",
    ":/resource/icons/bootstrap/arrow-clockwise.svg",
    ":/resource/icons/bootstrap/arrow-counterclockwise.svg",
    ":/resource/icons/bootstrap/arrow-down-square.svg",
    ":/resource/icons/bootstrap/arrow-down-up.svg",
    ":/resource/icons/bootstrap/arrow-down.svg",
    ":/resource/icons/bootstrap/arrow-left-square.svg",
    ":/resource/icons/bootstrap/arrow-repeat.svg",
    ":/resource/icons/bootstrap/arrow-right-square.svg",
    ":/resource/icons/bootstrap/arrow-up-circle.svg",
    ":/resource/icons/bootstrap/arrow-up-square.svg",
    ":/resource/icons/bootstrap/arrow-up.svg",
    ":/resource/icons/bootstrap/back.svg",
    ":/resource/icons/bootstrap/bookmark.svg",
    ":/resource/icons/bootstrap/bootstrap-reboot.svg",
    ":/resource/icons/bootstrap/bounding-box.svg",
    ":/resource/icons/bootstrap/box-arrow-in-down.svg",
    ":/resource/icons/bootstrap/box-arrow-in-up.svg",
    ":/resource/icons/bootstrap/broadcast-pin.svg",
    ":/resource/icons/bootstrap/bug.svg",
    ":/resource/icons/bootstrap/bullseye.svg",
    ":/resource/icons/bootstrap/card-checklist.svg",
    ":/resource/icons/bootstrap/cassette.svg",
    ":/resource/icons/bootstrap/circle-half.svg",
    ":/resource/icons/bootstrap/clipboard-plus.svg",
    ":/resource/icons/bootstrap/cloud-rain.svg",
    ":/resource/icons/bootstrap/compass.svg",
    ":/resource/icons/bootstrap/copy.svg",
    ":/resource/icons/bootstrap/cpu.svg",
    ":/resource/icons/bootstrap/crosshair.svg",
    ":/resource/icons/bootstrap/database.svg",
    ":/resource/icons/bootstrap/display.svg",
    ":/resource/icons/bootstrap/download.svg",
    ":/resource/icons/bootstrap/exclamation-triangle.svg",
    ":/resource/icons/bootstrap/eye-slash.svg",
    ":/resource/icons/bootstrap/eye.svg",
    ":/resource/icons/bootstrap/file-earmark.svg",
    ":/resource/icons/bootstrap/floppy.svg",
    ":/resource/icons/bootstrap/folder2-open.svg",
    ":/resource/icons/bootstrap/fullscreen.svg",
    ":/resource/icons/bootstrap/gear.svg",
    ":/resource/icons/bootstrap/globe-asia-australia.svg",
    ":/resource/icons/bootstrap/globe.svg",
    ":/resource/icons/bootstrap/grid-3x3-gap.svg",
    ":/resource/icons/bootstrap/image.svg",
    ":/resource/icons/bootstrap/info-circle.svg",
    ":/resource/icons/bootstrap/journal-bookmark.svg",
    ":/resource/icons/bootstrap/layers.svg",
    ":/resource/icons/bootstrap/lightbulb.svg",
    ":/resource/icons/bootstrap/map.svg",
    ":/resource/icons/bootstrap/newspaper.svg",
    ":/resource/icons/bootstrap/noise-reduction.svg",
    ":/resource/icons/bootstrap/pause-btn.svg",
    ":/resource/icons/bootstrap/pencil.svg",
    ":/resource/icons/bootstrap/pin-map.svg",
    ":/resource/icons/bootstrap/play-btn.svg",
    ":/resource/icons/bootstrap/plus-lg.svg",
    ":/resource/icons/bootstrap/plus-square.svg",
    ":/resource/icons/bootstrap/plus.svg",
    ":/resource/icons/bootstrap/power.svg",
    ":/resource/icons/bootstrap/question-circle.svg",
    ":/resource/icons/bootstrap/rewind.svg",
    ":/resource/icons/bootstrap/speedometer2.svg",
    ":/resource/icons/bootstrap/stop-btn.svg",
    ":/resource/icons/bootstrap/trash.svg",
    ":/resource/icons/bootstrap/type.svg",
    ":/resource/icons/bootstrap/vector-pen.svg",
    ":/resource/icons/bootstrap/x-square.svg",
    ":/resource/icons/bootstrap/zoom-in.svg",
    ":/resource/icons/bootstrap/zoom-out.svg",
    ":/resource/icons/chevron-down.svg",
    ":/resource/icons/chevron-up.svg",
    ":/resource/icons/common/radar-screen-round.svg",
    ":/resource/icons/copy.svg",
    ":/resource/icons/database-add.svg",
    ":/resource/icons/database-x.svg",
    ":/resource/icons/database.svg",
    ":/resource/icons/folder2-open.svg",
    ":/resource/icons/info-circle.svg",
    ":/resource/icons/pencil-square.svg",
    ":/resource/icons/plus-circle.svg",
    ":/resource/icons/search.svg",
    ":/resource/icons/trash.svg",
    ":/resource/local/sensor-unknown.svg",
    ":/resource/local/symbol-vehicle.svg",
    ":/resource/local/track-label.svg",
};

std::vector<QString> iconPaths()
{
    std::vector<QString> paths;
    for (const char* path : kIconPaths)
        paths.push_back(QString::fromLatin1(path));
    return paths;
}

QImage render(const QString& path, int side)
{
    return QIcon(path).pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Coverage
{
    int painted = 0; // pixels with any opacity
    QRect bounds;    // smallest rectangle around them
};

Coverage coverage(const QImage& image)
{
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            ++c.painted;
            c.bounds |= QRect(x, y, 1, 1);
        }
    }
    return c;
}

// A drawing whose view box does not match its shapes comes out as a speck in a
// corner or as a solid block; both fail here, as does an empty picture. Menus
// ask for 16 pixels, tool bars for 24.
TEST(Icons, EachFillsItsSquareWithAPicture)
{
    for (const QString& path : iconPaths()) {
        for (int side : {16, 24}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(path).arg(side).toStdString());
            ASSERT_TRUE(QFile::exists(path));
            const QImage image = render(path, side);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(side, side));

            const Coverage cov = coverage(image);
            const int area = side * side;
            EXPECT_GT(cov.painted, area / 20) << "draws almost nothing";
            EXPECT_LT(cov.painted, area * 9 / 10) << "is a solid block";
            EXPECT_GE(qMax(cov.bounds.width(), cov.bounds.height()), side * 3 / 4)
                << "uses only part of its square";
        }
    }
}

// An icon file added without a window naming it is a leftover, and a listed one
// that is not compiled in is a blank button.
TEST(Icons, CompiledInIconsAreExactlyTheListedOnes)
{
    QSet<QString> compiled;
    QDirIterator it(QStringLiteral(":/resource/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        compiled.insert(it.next());

    QSet<QString> listed;
    for (const QString& path : iconPaths())
        if (path.startsWith(QLatin1String(":/resource/icons/")))
            listed.insert(path);

    for (const QString& path : compiled - listed)
        ADD_FAILURE() << "compiled in but named by no window: " << path.toStdString();
    for (const QString& path : listed - compiled)
        ADD_FAILURE() << "named by a window but not compiled in: " << path.toStdString();
}

// Two different actions must not look alike: a picture copied under a second
// name is a fault. Only names that mean the same thing in another folder (the
// same file name) share a picture.
TEST(Icons, DifferentNamesDrawDifferentPictures)
{
    constexpr int side = 24;
    const std::vector<QString> paths = iconPaths();
    std::vector<QImage> images;
    for (const QString& path : paths)
        images.push_back(render(path, side));

    for (size_t a = 0; a < paths.size(); ++a) {
        for (size_t b = a + 1; b < paths.size(); ++b) {
            if (QFileInfo(paths[a]).fileName() == QFileInfo(paths[b]).fileName())
                continue;
            EXPECT_NE(images[a], images[b])
                << paths[a].toStdString() << " looks like " << paths[b].toStdString();
        }
    }

    // For whoever draws icons: a contact sheet of all of them at tool-bar size.
    const QString sheetPath = qEnvironmentVariable("ORVEX_ICON_SHEET");
    if (sheetPath.isEmpty())
        return;
    constexpr int cell = side + 8, columns = 12;
    const int rows = int(images.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < images.size(); ++i)
        painter.drawImage(int(i % columns) * cell + 4, int(i / columns) * cell + 4, images[i]);
    painter.end();
    EXPECT_TRUE(sheet.save(sheetPath)) << sheetPath.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
