// The map layers under a 1920 × 1080 view. Prints mean and worst frame times of
// the compositor panning and zooming a static map of 100,000 vertices (60
// frames per second is 16.7 ms a frame) and the build of a 10,000-vector
// weather picture. The radar video layer has a benchmark of its own.
#include "geomapdisplay.h"
#include "geoweathermap.h"
#include "pipelineclock.h"
#include "projector.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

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

// Lines of `penWidth` device pixels; polygons filled translucently.
void staticMaps(int penWidth)
{
    MercatorProjector projector;
    GeoMapDisplay display(&projector);
    auto clock = QSharedPointer<ManualClock>::create();
    display.setClock(clock);
    for (int g = 0; g < 4; ++g) {
        auto style = display.styleForClass(QStringLiteral("class%1").arg(g));
        style->pen = QPen(QColor::fromHsv(g * 80, 200, 200), penWidth);
        style->brush = QBrush(QColor::fromHsv(g * 80, 80, 240, 60));
    }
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
    weather();
    return 0;
}
