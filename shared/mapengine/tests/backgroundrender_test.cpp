// The static maps' picture is drawn on another thread while the view moves, and
// the radar video's picture while the view moves or video arrives. These tests
// pan, zoom and turn across maps of lines, areas, labels and symbols while the
// GUI thread changes styles, hides maps, adds and removes them and feeds video,
// as the programs do; they also run as an instrumented copy under
// ThreadSanitizer.
#include "geomapdisplay.h"
#include "geovideomap.h"
#include "layerfixtures.h"
#include "mapstylesheet.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QGeoCoordinate spot(50.0, 10.0);
const QRgb background = qRgb(0xAD, 0xAD, 0xAD);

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

    QImage paint(const QTransform& view, double ratio = 1.0)
    {
        QImage image = layerCanvas(QSize(300, 200), ratio);
        QPainter painter(&image);
        painter.setTransform(view);
        display.paint(&painter);
        return image;
    }

    // The picture once everything drawn on other threads for this view is in:
    // a drawing for an earlier view may end first, and the paint after it starts
    // the one for this view.
    QImage settledPaint(const QTransform& view, double ratio = 1.0)
    {
        for (int i = 0; i < 2; ++i) {
            paint(view, ratio);
            display.finishRendering();
        }
        return paint(view, ratio);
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

// A surface radar south-west of the spot whose video reaches over the window.
const QGeoCoordinate radarSite = spot.atDistanceAndAzimuth(800, 225);

QSharedPointer<SmrSensorInfo> surfaceRadar(int acp = 1024)
{
    auto smr = QSharedPointer<SmrSensorInfo>::create();
    smr->setAcp(acp);
    smr->setLocation(radarSite);
    return smr;
}

// One sector of a sweep, as the radar delivers it: radials of 0.5 degrees from
// `from` for `degrees`, amplitudes rising with the range.
void sweepSector(GeoVideoMap& video, double from, double degrees, double cellRange = 20,
                 int cells = 120)
{
    VideoProcessor::Radial radial;
    radial.cellRange = cellRange;
    radial.cellCount = cells;
    radial.valueMask = 255;
    radial.amplitudes.resize(cells);
    for (int c = 0; c < cells; ++c)
        radial.amplitudes[c] = char(60 + (c * 3 + int(from)) % 196);
    for (double a = from; a < from + degrees; a += 0.5) {
        radial.startAzimuth = a;
        radial.endAzimuth = a + 0.5;
        video.addRadials(radial, radarSite);
    }
}

void showVideo(Panner& p)
{
    GeoVideoMap& video = *p.display.videoMap();
    video.setSensor(surfaceRadar());
    video.setThreshold(10);
    video.setVisibility(true);
    sweepSector(video, 0, 360);
}

// Video arrives a sector at a time while the view pans, zooms and turns, the
// colours change and the video is cleared or its cells change size: whatever
// was under way, once the drawings have ended the picture is the one a fresh
// compositor draws of the same video.
TEST(BackgroundRendering, VideoFollowsTheViewWhileItArrives)
{
    Panner p;
    showVideo(p);
    GeoVideoMap& video = *p.display.videoMap();
    const QTransform start = viewTransform(mercator(spot), 15, 20, QSize(300, 200));
    QTransform view = start;
    p.paint(view);
    for (int i = 1; i <= 80; ++i) {
        sweepSector(video, (i * 45) % 360, 45);
        switch (i % 8) {
        case 0:
            view = view * QTransform::fromTranslate(-150, -100) * QTransform().rotate(7) *
                   QTransform::fromTranslate(150, 100);
            break;
        case 1:
            view = view * QTransform::fromTranslate(-150, -100) * QTransform::fromScale(1.1, 1.1) *
                   QTransform::fromTranslate(150, 100);
            break;
        case 2:
            video.setHighColor(i % 16 == 2 ? Qt::red : Qt::yellow);
            break;
        case 3:
            video.clearVideo();
            break;
        case 5:
            sweepSector(video, 0, 90, 25);
            break;
        case 6:
            video.setSensor(surfaceRadar(i % 16 == 6 ? 2048 : 1024));
            break;
        default:
            view = view * QTransform::fromTranslate(7, -4);
            break;
        }
        p.paint(view);
        p.clock->advanceMs(i % 3 == 0 ? 250 : 40);
        p.paint(view);
        if (i % 10 == 0)
            p.display.finishRendering();
    }

    video.setSensor(surfaceRadar());
    sweepSector(video, 0, 360);
    p.clock->advanceMs(250);
    const QImage settled = p.settledPaint(view);

    Panner fresh;
    showVideo(fresh);
    fresh.display.videoMap()->setHighColor(video.highColor());
    EXPECT_EQ(settled, fresh.settledPaint(view));
    EXPECT_LT(countColour(settled, background), settled.width() * settled.height() / 4)
        << "the video covers most of the window";
}

// A few zoom and rotation steps in quick succession, as the wheel and the
// rotation keys make them: each frame shows the kept pictures scaled or turned
// at once, drawing none anew on the GUI thread, and once the drawings beside it
// have ended the picture is the one drawn directly for that view.
TEST(BackgroundRendering, ZoomAndRotationEndWithTheDirectPicture)
{
    for (const double ratio : {1.0, 1.5}) {
        for (const double rotation : {0.0, 30.0}) {
            Panner p;
            p.display.addStaticMap(busyMap(QStringLiteral("a"), 0), true);
            showVideo(p);
            const QTransform start = viewTransform(mercator(spot), 15, rotation, QSize(300, 200));
            p.settledPaint(start, ratio);
            const QPointF c(150, 100);
            auto about = [&](const QTransform& d) {
                return QTransform::fromTranslate(-c.x(), -c.y()) * d *
                       QTransform::fromTranslate(c.x(), c.y());
            };
            const struct
            {
                const char* name;
                QTransform step;
            } steps[] = {
                {"zoom in", about(QTransform::fromScale(1.25, 1.25))},
                {"zoom out", about(QTransform::fromScale(0.8, 0.8))},
                {"turn", about(QTransform().rotate(10))},
                {"turn back", about(QTransform().rotate(-3))},
                {"zoom about a corner", QTransform::fromTranslate(-20, -30) *
                                            QTransform::fromScale(1.111, 1.111) *
                                            QTransform::fromTranslate(20, 30)},
            };
            QTransform view = start;
            for (int round = 0; round < 2; ++round) {
                for (const auto& step : steps) {
                    view = view * step.step;
                    p.clock->advanceMs(16);
                    const qint64 renders = p.display.staticRenderCount();
                    const QImage first = p.paint(view, ratio);
                    EXPECT_LE(p.display.staticRenderCount(), renders + 1) << step.name;
                    EXPECT_LT(countColour(first, background), first.width() * first.height() / 4)
                        << step.name << ": the kept pictures show";
                }
                // The last drawing ends, and the one for the view reached follows.
                p.clock->advanceMs(250);
                const QImage settled = p.settledPaint(view, ratio);
                const QImage again = p.settledPaint(view, ratio);
                settled.save(QString("/tmp/vt_s1_%1_%2.png").arg(ratio).arg(rotation));
                again.save(QString("/tmp/vt_s2_%1_%2.png").arg(ratio).arg(rotation));
                EXPECT_EQ(again, settled);

                Panner fresh;
                fresh.display.addStaticMap(busyMap(QStringLiteral("a"), 0), true);
                showVideo(fresh);
                EXPECT_EQ(settled, fresh.settledPaint(view, ratio))
                    << "round " << round << " ratio " << ratio << " rotation " << rotation;
            }
        }
    }
}

} // namespace
