// The map layers under a 1920 × 1080 view. Prints mean and worst frame times of
// the compositor panning and zooming a static map of 100,000 vertices (60
// frames per second is 16.7 ms a frame), the median frame of a pan paced at 60
// frames per second in real time (pictures drawn on other threads meanwhile),
// the frame of a settled view, the time of one full-HD image blit in the same
// run to read a loaded machine by, what a kept picture of the track layer would
// add to each frame, the radar video layer's frames, the GUI thread's frame after
// a zoom, rotation or pan step with video and the wait for the pictures of the
// new view, and the build of a 10,000-vector weather picture.
#include "geomapdisplay.h"
#include "geovideomap.h"
#include "geoweathermap.h"
#include "pipelineclock.h"
#include "projector.h"
#include "sensorinfo.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QSize screen(1920, 1080);
const QGeoCoordinate centre(50.0, 10.0);
constexpr double frameMs = 1000.0 / 60;

QPointF project(const Projector& projector, const QGeoCoordinate& c)
{
    double x = 0, y = 0;
    projector.forward(x, y, c.latitude(), c.longitude());
    return QPointF(x, y);
}

QTransform view(const QPointF& middle, double resolution, double rotation)
{
    QTransform t;
    t.translate(screen.width() / 2.0, screen.height() / 2.0);
    t.rotate(rotation);
    t.scale(1 / resolution, -1 / resolution);
    t.translate(-middle.x(), -middle.y());
    return t;
}

// 1,000 lines of 100 vertices wandering over about 200 × 120 km, in four style
// classes, half of them polygons.
MapData bigMap()
{
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 0.002);
    std::uniform_real_distribution<double> latitude(49.45, 50.55), longitude(8.6, 11.4);
    MapData data;
    data.title = QStringLiteral("bench");
    for (int g = 0; g < 4; ++g) {
        MapGroup group;
        group.name = group.styleClass = QStringLiteral("class%1").arg(g);
        for (int line = 0; line < 250; ++line) {
            QList<QGeoCoordinate> points;
            double la = latitude(random), lo = longitude(random);
            for (int v = 0; v < 100; ++v) {
                points.append(QGeoCoordinate(la, lo));
                la += step(random);
                lo += step(random);
            }
            if (line % 2)
                group.polygons.append(MapPolygon{QString(), points});
            else
                group.polylines.append(MapPolyline{QString(), points});
        }
        data.groups.append(group);
    }
    return data;
}

struct Frames
{
    double sum = 0, worst = 0;
    int count = 0;
    void add(double ms)
    {
        sum += ms;
        worst = std::max(worst, ms);
        ++count;
    }
    void print(const char* name) const
    {
        std::printf("%-34s mean %6.2f ms, worst %6.2f ms over %d frames\n", name, sum / count,
                    worst, count);
    }
};

double timeMs(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The four style classes of bigMap, lines of penWidth pixels.
void styleClasses(GeoMapDisplay& display, int penWidth)
{
    for (int g = 0; g < 4; ++g) {
        auto style = display.styleForClass(QStringLiteral("class%1").arg(g));
        style->pen = QPen(QColor::fromHsv(g * 80, 200, 200), penWidth);
        style->brush = QBrush(QColor::fromHsv(g * 80, 80, 240, 60));
    }
}

// Lines of `penWidth` device pixels; polygons filled translucently.
void staticMaps(int penWidth)
{
    MercatorProjector projector;
    GeoMapDisplay display(&projector);
    auto clock = QSharedPointer<ManualClock>::create();
    display.setClock(clock);
    styleClasses(display, penWidth);
    const auto map = display.addStaticMap(bigMap(), true);
    const QPointF middle = project(projector, centre);
    QImage image(screen, QImage::Format_ARGB32_Premultiplied);
    auto frame = [&](const QTransform& transform) {
        return timeMs([&] {
            QPainter painter(&image);
            painter.setTransform(transform);
            display.paint(&painter);
        });
    };

    std::printf("%d-pixel pens, %lld vertices\n", penWidth, 250LL * 4 * 100);
    for (double rotation : {0.0, 33.0}) {
        Frames pan;
        const qint64 before = display.staticRenderCount();
        frame(view(middle, 150, rotation)); // first rendering, not counted
        const qint64 start = clock->elapsedMs();
        for (int i = 1; i <= 240; ++i) {
            clock->setElapsedMs(start + qint64(std::llround(i * frameMs)));
            const QTransform t =
                view(middle, 150, rotation) * QTransform::fromTranslate(4 * (i % 60), 0);
            pan.add(frame(t));
        }
        const qint64 renders = display.staticRenderCount() - before;
        pan.print(rotation == 0 ? "static map pan, north up" : "static map pan, rotated 33");
        std::printf("%-34s %lld renderings in those frames\n", "", static_cast<long long>(renders));

        Frames zoom;
        for (int i = 0; i < 120; ++i) {
            clock->setElapsedMs(clock->elapsedMs() + qint64(frameMs));
            zoom.add(frame(view(middle, 150 * std::pow(1.02, i % 60), rotation)));
        }
        zoom.print(rotation == 0 ? "static map zoom, north up" : "static map zoom, rotated 33");
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * 95 / 100];
}

// One full-HD opaque picture drawn onto another, as the canvas puts a frame on
// the screen.
double blitMs()
{
    QImage source(screen, QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor(0x30, 0x60, 0x90));
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        times.push_back(timeMs([&] {
            QPainter painter(&target);
            painter.drawImage(QPoint(0, 0), source);
        }));
    }
    return median(times);
}

// What a picture of the track layer kept between frames would add to each frame
// in which the tracks change (every snapshot): clearing a transparent full-HD
// image and blending it over the map.
void trackPictureCost()
{
    QImage tracks(screen, QImage::Format_ARGB32_Premultiplied);
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    target.fill(QColor(0x30, 0x60, 0x90));
    std::vector<double> clear, blend;
    for (int i = 0; i < 60; ++i) {
        clear.push_back(timeMs([&] { tracks.fill(Qt::transparent); }));
        QPainter(&tracks).fillRect(QRect(i, i, 400, 300), QColor(0, 200, 0, 128));
        blend.push_back(timeMs([&] {
            QPainter painter(&target);
            painter.drawImage(QPoint(0, 0), tracks);
        }));
    }
    std::printf("%-34s clear %.2f ms + blend %.2f ms median, per snapshot\n",
                "a kept track-layer picture", median(clear), median(blend));
}

// The canvas's frames while the user drags the map at 60 frames per second: 4
// pixels a frame, paced in real time, with the clock following real time.
void panAtSixtyFps()
{
    MercatorProjector projector;
    GeoMapDisplay display(&projector);
    auto clock = QSharedPointer<ManualClock>::create();
    display.setClock(clock);
    styleClasses(display, 1);
    const auto map = display.addStaticMap(bigMap(), true);
    const QPointF middle = project(projector, centre);
    QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](const QTransform& transform) {
        return timeMs([&] {
            QPainter painter(&frame);
            const MapView view = MapView::make(transform, QRect(QPoint(0, 0), screen), 1.0);
            painter.setTransform(transform);
            display.paint(&painter, view);
        });
    };

    std::printf("\npan at 60 frames per second, %lld vertices\n", 250LL * 4 * 100);
    const auto epoch = Clock::now();
    auto followRealTime = [&] {
        clock->setElapsedMs(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch).count());
    };
    for (double rotation : {0.0, 33.0}) {
        followRealTime();
        paint(view(middle, 150, rotation));
        display.finishRendering();
        const qint64 before = display.staticRenderCount();
        std::vector<double> pan;
        const auto start = Clock::now();
        for (int i = 1; i <= 360; ++i) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(std::llround(i * frameMs * 1000)));
            followRealTime();
            pan.push_back(
                paint(view(middle, 150, rotation) * QTransform::fromTranslate(-4 * i, 0)));
        }
        const qint64 renders = display.staticRenderCount() - before;
        std::vector<double> settled;
        const QTransform rest = view(middle, 150, rotation);
        followRealTime();
        paint(rest);
        display.finishRendering();
        const qint64 reusedBefore = display.composedReuseCount();
        for (int i = 0; i < 60; ++i)
            settled.push_back(paint(rest));
        const qint64 reused = display.composedReuseCount() - reusedBefore;
        const double panMedian = median(pan);
        std::printf("%-34s median %6.2f ms, 95%% %6.2f ms, worst %6.2f ms over %zu frames: "
                    "60 frames per second %s\n",
                    rotation == 0 ? "pan step, north up" : "pan step, rotated 33", panMedian,
                    percentile95(pan), *std::max_element(pan.begin(), pan.end()), pan.size(),
                    panMedian < frameMs ? "met" : "NOT met");
        std::printf("%-34s %lld pictures drawn beside the GUI thread\n", "",
                    static_cast<long long>(renders));
        std::printf("%-34s median %6.2f ms, the kept composition in %lld of %zu frames\n",
                    "settled frame", median(settled), static_cast<long long>(reused),
                    settled.size());
        std::printf("%-34s median %6.2f ms\n", "full-HD image blit, same run", blitMs());
    }
}

// The radar video layer on the GUI thread, 2,048 radials of 1,000 cells of 10 m
// filling the window: a frame after new radials (its picture filled again) and a
// frame after a view change once its 200 ms throttle has passed (its pixel table
// built again).
void video()
{
    MercatorProjector projector;
    GeoVideoMap layer(nullptr, &projector);
    auto clock = QSharedPointer<ManualClock>::create();
    layer.setClock(clock);
    auto smr = QSharedPointer<SmrSensorInfo>::create();
    smr->setAcp(2048);
    smr->setLocation(centre);
    layer.setSensor(smr);
    layer.setThreshold(0);
    layer.setVisibility(true);
    VideoProcessor::Radial radial;
    radial.cellRange = 10;
    radial.cellCount = 1000;
    radial.valueMask = 255;
    radial.amplitudes = QByteArray(1000, char(200));
    auto addTurn = [&] {
        for (int k = 0; k < 2048; ++k) {
            radial.startAzimuth = k * 360.0 / 2048;
            radial.endAzimuth = (k + 1) * 360.0 / 2048;
            layer.addRadials(radial, centre);
        }
    };
    addTurn();
    QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
    const QPointF middle = project(projector, centre);
    auto paint = [&](const QTransform& transform) {
        return timeMs([&] {
            QPainter painter(&frame);
            painter.setTransform(transform);
            layer.paint(&painter);
        });
    };
    paint(view(middle, 10, 0));
    std::vector<double> radials, views;
    for (int i = 1; i <= 20; ++i) {
        addTurn();
        radials.push_back(paint(view(middle, 10, 0)));
        clock->setElapsedMs(clock->elapsedMs() + 250);
        views.push_back(paint(view(middle, 10, i % 2 ? 10 : 0)));
    }
    std::printf("%-34s new radials %.2f ms, new view %.2f ms median\n",
                "radar video frame, 2,048 x 1,000", median(radials), median(views));
}

// The canvas's frame right after one view step, with the 100,000-vertex static
// map and a full sweep of radar video (2,048 radials of 1,000 cells of 150 m,
// the disc filling the window): the GUI thread's time of that frame, the time
// until the pictures drawn beside it for the new view have arrived, and the
// frame that shows them. Each step comes 250 ms after the last, past every
// throttle, so every one draws anew.
void viewSteps()
{
    MercatorProjector projector;
    GeoMapDisplay display(&projector);
    auto clock = QSharedPointer<ManualClock>::create();
    display.setClock(clock);
    styleClasses(display, 1);
    const auto map = display.addStaticMap(bigMap(), true);
    GeoVideoMap& video = *display.videoMap();
    auto smr = QSharedPointer<SmrSensorInfo>::create();
    smr->setAcp(2048);
    smr->setLocation(centre);
    video.setSensor(smr);
    video.setThreshold(0);
    video.setVisibility(true);
    VideoProcessor::Radial radial;
    radial.cellRange = 150;
    radial.cellCount = 1000;
    radial.valueMask = 255;
    radial.amplitudes = QByteArray(1000, char(200));
    for (int k = 0; k < 2048; ++k) {
        radial.startAzimuth = k * 360.0 / 2048;
        radial.endAzimuth = (k + 1) * 360.0 / 2048;
        video.addRadials(radial, centre);
    }

    const QPointF middle = project(projector, centre);
    QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](const QTransform& transform) {
        return timeMs([&] {
            QPainter painter(&frame);
            painter.setTransform(transform);
            display.paint(&painter, MapView::make(transform, QRect(QPoint(0, 0), screen), 1.0));
        });
    };
    auto settle = [&](const QTransform& transform) {
        paint(transform);
        display.finishRendering();
        paint(transform);
        paint(transform);
    };

    std::printf("\none view step, %lld vertices and a full sweep of video\n", 250LL * 4 * 100);
    const QPointF c(screen.width() / 2.0, screen.height() / 2.0);
    auto about = [&](const QTransform& d) {
        return QTransform::fromTranslate(-c.x(), -c.y()) * d *
               QTransform::fromTranslate(c.x(), c.y());
    };
    const struct
    {
        const char* name;
        QTransform step;
    } steps[] = {
        {"zoom step (1.25)", about(QTransform::fromScale(1.25, 1.25))},
        {"rotation step (10 degrees)", about(QTransform().rotate(10))},
        {"pan step (300 pixels)", QTransform::fromTranslate(300, 120)},
    };
    for (const auto& s : steps) {
        std::vector<double> frames, arrivals, shown;
        QTransform current = view(middle, 150, 0);
        settle(current);
        for (int i = 0; i < 15; ++i) {
            clock->advanceMs(250);
            // Out and back, so that the view stays over the map.
            current = i % 2 ? current * s.step.inverted() : current * s.step;
            const auto start = Clock::now();
            frames.push_back(paint(current));
            display.finishRendering();
            arrivals.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            shown.push_back(paint(current));
            settle(current);
        }
        const double frameMedian = median(frames);
        std::printf("%-34s GUI thread median %6.2f ms, worst %6.2f ms (%s 16.7 ms); "
                    "finished pictures after %6.2f ms, shown in a frame of %6.2f ms\n",
                    s.name, frameMedian, *std::max_element(frames.begin(), frames.end()),
                    frameMedian < frameMs ? "under" : "NOT under", median(arrivals), median(shown));
    }
    std::printf("%-34s median %6.2f ms\n", "full-HD image blit, same run", blitMs());
}

void weather()
{
    MercatorProjector projector;
    GeoWeatherMap layer(nullptr, &projector);
    layer.setVisibility(true);
    WeatherProcessor::Picture picture;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> level(0, 7);
    for (int k = 0; k < 10000; ++k) {
        WeatherProcessor::PolarVector v;
        v.azimuth = (k % 1000) * 0.36;
        v.startRange = 5 + (k / 1000) * 10;
        v.endRange = v.startRange + 8;
        v.intensity = quint8(level(random));
        picture.vectors.append(v);
    }
    for (int i = 0; i < 10; ++i)
        layer.setPicture(picture, centre);
    qint64 count = 0;
    double mean = 0, worst = 0;
    layer.takeBuildStats(&count, &mean, &worst);
    std::printf("%-34s mean %6.2f ms, worst %6.2f ms over %lld builds\n",
                "weather picture, 10,000 vectors", mean, worst, static_cast<long long>(count));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    staticMaps(1);
    staticMaps(2);
    panAtSixtyFps();
    trackPictureCost();
    video();
    viewSteps();
    weather();
    return 0;
}
