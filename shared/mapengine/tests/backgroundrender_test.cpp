// The static maps' picture is drawn on another thread while the view pans. This
// test pans across maps of lines, areas, labels and symbols while the GUI thread
// changes styles, hides maps and adds and removes them, as the programs do; it
// also runs as an instrumented copy under ThreadSanitizer.
#include "geomapdisplay.h"
#include "layerfixtures.h"
#include "mapstylesheet.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QGeoCoordinate spot(50.0, 10.0);

MapData busyMap(const QString& title, double offset)
{
    MapData data;
    data.title = title;
    MapGroup group;
    group.name = group.styleClass = QStringLiteral("busy");
    for (int i = 0; i < 40; ++i) {
        const double la = spot.latitude() - 0.02 + i * 0.001 + offset;
        const double lo = spot.longitude() - 0.03 + (i % 7) * 0.008;
        const QList<QGeoCoordinate> points{QGeoCoordinate(la, lo),
                                           QGeoCoordinate(la + 0.004, lo + 0.006),
                                           QGeoCoordinate(la - 0.002, lo + 0.01)};
        if (i % 2)
            group.polygons.append(MapPolygon{QString(), points});
        else
            group.polylines.append(MapPolyline{QString(), points});
        group.symbols.append(MapSymbol{QString(), QStringLiteral("vor"), QGeoCoordinate(la, lo)});
        group.labels.append(
            MapLabel{QString(), QStringLiteral("P%1").arg(i), QGeoCoordinate(la, lo)});
    }
    data.groups.append(group);
    return data;
}

struct Panner
{
    Panner() : display(&projector), clock(new ManualClock)
    {
        display.setClock(clock);
        auto style = display.styleForClass(QStringLiteral("busy"));
        style->pen = QPen(Qt::darkGreen, 2);
        style->brush = QBrush(QColor(0, 128, 255, 90));
    }

    QImage paint(const QTransform& view)
    {
        QImage image = layerCanvas(QSize(300, 200));
        QPainter painter(&image);
        painter.setTransform(view);
        display.paint(&painter);
        return image;
    }

    MercatorProjector projector;
    GeoMapDisplay display;
    QSharedPointer<ManualClock> clock;
};

TEST(BackgroundRendering, PansWhileTheMapsChange)
{
    QTemporaryDir dir;
    MapStyleSheet sheet;
    MapStyleClass red(QStringLiteral("busy"));
    red.color = Qt::red;
    red.pen = QPen(Qt::red, 1);
    red.brush = QBrush(QColor(255, 0, 0, 60));
    sheet.classes.insert(red.name, red);
    const QString sheetPath = dir.filePath(QStringLiteral("style.mss"));
    ASSERT_TRUE(sheet.save(sheetPath, nullptr));

    Panner p;
    auto first = p.display.addStaticMap(busyMap(QStringLiteral("a"), 0), true);
    QSharedPointer<GeoStaticMap> second;
    const QTransform start = viewTransform(mercator(spot), 15, 20, QSize(300, 200));
    p.paint(start);
    // Each round pans once the shift window has passed, which starts a drawing,
    // and changes something at once while that drawing is under way.
    int adopted = 0;
    for (int i = 1; i <= 60; ++i) {
        const QTransform view = start * QTransform::fromTranslate((i % 40) - 20, (i % 30) - 15);
        p.paint(view);
        p.clock->advanceMs(250);
        p.paint(view * QTransform::fromTranslate(3, 2));
        const qint64 before = p.display.staticRenderCount();
        switch (i % 5) {
        case 0:
            first->setVisibility(i % 10 != 0);
            break;
        case 1:
            second = p.display.addStaticMap(busyMap(QStringLiteral("b"), 0.01), true);
            break;
        case 2:
            p.display.styleForClass(QStringLiteral("busy"))->pen.setWidth(1 + i % 3);
            break;
        case 3:
            ASSERT_TRUE(p.display.loadStyleSheet(sheetPath));
            break;
        default:
            p.display.removeStaticMap(second);
            second.reset();
            break;
        }
        p.display.finishRendering();
        adopted += p.display.staticRenderCount() == before + 1;
    }
    // A drawing that ends before the next paint is taken there, so not every
    // round ends with one; most do.
    EXPECT_GT(adopted, 0);

    // The settled picture is the one drawn at once for the last view.
    const QTransform last = start * QTransform::fromTranslate(5, -3);
    p.paint(last);
    p.clock->advanceMs(250);
    p.paint(last);
    p.display.finishRendering();
    const QImage settled = p.paint(last);
    const qint64 renders = p.display.staticRenderCount();
    p.display.setSmoothPixmapTransform(true);
    p.display.setSmoothPixmapTransform(false);
    EXPECT_EQ(p.paint(last), settled);
    EXPECT_EQ(p.display.staticRenderCount(), renders + 1);
}

} // namespace
