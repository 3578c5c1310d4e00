// The radar video layer converts every pixel of the video disc to its polar cell
// only when the view changes, and refills the picture through that table when
// radials arrive. Measures both at 1920 × 1080 with a 2,048-row grid of 1,000
// cells that covers the whole window, and prints mean and worst times.
#include "geovideomap.h"
#include "projector.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 20;
constexpr double resolution = 2; // metres per pixel: a 2 km disc fills the window
const QSize screen(1920, 1080);
const QGeoCoordinate sensor(51.47, -0.45);

QTransform view(QPointF centre, double rotation)
{
    const double s = 1 / resolution;
    return QTransform(1, 0, 0, -1, 0, 0) * QTransform(s, 0, 0, s, -s * centre.x(), s * centre.y()) *
           QTransform().rotate(rotation) *
           QTransform::fromTranslate(screen.width() / 2, screen.height() / 2);
}

VideoProcessor::Radial radial(int row, int value)
{
    VideoProcessor::Radial r;
    r.startAzimuth = row * 360.0 / 2048;
    r.endAzimuth = (row + 1) * 360.0 / 2048;
    r.cellRange = 2;
    r.cellCount = 1000;
    r.valueMask = 255;
    r.amplitudes = QByteArray(r.cellCount, char(value));
    return r;
}

void report(const char* name, double sum, double worst)
{
    std::printf("%-30s mean %.1f ms, worst %.1f ms\n", name, sum / rounds, worst);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    MercatorProjector projector;
    auto clock = std::make_shared<ManualClock>();
    GeoVideoMap map(nullptr, &projector);
    map.setClock(PipelineClockPtr(clock.get(), [](const PipelineClock*) {}));
    map.setVisibility(true);
    for (int row = 0; row < 2048; ++row)
        map.addRadials(radial(row, row % 256), sensor);

    QPointF centre;
    projector.forward(centre.rx(), centre.ry(), sensor.latitude(), sensor.longitude());
    QImage image(screen, QImage::Format_ARGB32_Premultiplied);

    // Paints once and notes the time.
    auto timedPaint = [&](const QTransform& t, double& sum, double& worst) {
        QPainter painter(&image);
        painter.setTransform(t);
        const auto start = Clock::now();
        map.paint(&painter);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        sum += ms;
        worst = std::max(worst, ms);
    };
    double rebuildSum = 0, rebuildWorst = 0, refillSum = 0, refillWorst = 0;
    for (int i = 0; i < rounds; ++i) {
        // A new view past the throttle: the lookup table is built again.
        clock->advanceMs(250);
        const QTransform t = view(centre + QPointF(i * 3.0, 0), i * 7.0);
        timedPaint(t, rebuildSum, rebuildWorst);
        // New radials in the same view: the picture is refilled through the table.
        map.addRadials(radial(i, 255), sensor);
        timedPaint(t, refillSum, refillWorst);
    }
    report("video lookup rebuild, 1080p:", rebuildSum, rebuildWorst);
    report("video refill, 1080p:", refillSum, refillWorst);
    return 0;
}
