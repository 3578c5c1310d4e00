// The track layer repaints every 200 ms with thousands of tracks. Paints 1,000,
// 4,096 and 10,000 tracks with 100-dot trails, symbols, speed vectors and
// three-line labels into a 1920 × 1080 image, north up and rotated, with a new
// snapshot every frame in which a tenth of the labels change, and prints the
// first frame (every label new), median and worst frame times and the track
// layer's share of the frame, each beside the median time of one full-HD image
// blit in the same run, so that a figure from a loaded machine can be read;
// then the cost of each part alone (trails, vectors, labels, symbols) for 4,096
// tracks; last what the canvas adds while trails show: clearing its image and
// blitting it to the widget. ORVEX_BENCH_FRAMES sets the frames of a run
// (default 50), fewer for profiling; ORVEX_BENCH_SAVE names a folder where the
// last frame of each run is saved, to compare what two builds draw.
#include "geotrackdisplay.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int trailLength = 100;
int frames = 50;
constexpr double resolution = 100; // metres per pixel
const QSize screen(1920, 1080);

// What a run draws besides the symbols.
struct Parts
{
    bool trails = true;
    bool vectors = true;
    bool labels = true;
};

QList<SnapshotTrack> makeTracks(int trackCount)
{
    std::mt19937 random(27);
    std::uniform_real_distribution<double> x(-96000, 96000), y(-54000, 54000), unit(0, 1);
    QList<SnapshotTrack> tracks;
    for (int i = 0; i < trackCount; ++i) {
        SnapshotTrack t;
        t.serial = quint64(i + 1);
        t.id = i + 1;
        t.icaoAddressText =
            QStringLiteral("%1").arg(0x400000 + i, 6, 16, QLatin1Char('0')).toUpper();
        t.callsign = QStringLiteral("ORX%1").arg(i);
        t.mode3AText = QStringLiteral("%1").arg(i % 4096, 4, 8, QLatin1Char('0'));
        t.mode3AValid = true;
        t.sensorType = 1 + i % 8;
        t.mapPoint = QPointF(x(random), y(random));
        t.mapPointValid = true;
        t.heading = unit(random) * 360;
        t.headingValid = true;
        t.groundSpeed = 150 + unit(random) * 350;
        t.groundSpeedValid = true;
        t.altitude = 5000 + int(unit(random) * 35000);
        t.altitudeValid = true;
        t.selectedAltitude = 36000;
        t.selectedAltitudeValid = true;
        const double a = t.heading * M_PI / 180;
        for (int k = 1; k <= trailLength; ++k)
            t.trailDots.append(t.mapPoint - QPointF(std::sin(a), std::cos(a)) * (k * 150.0));
        tracks.append(t);
    }
    return tracks;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

QTransform view(double rotation)
{
    const double s = 1 / resolution;
    return QTransform(1, 0, 0, -1, 0, 0) * QTransform::fromScale(s, s) *
           QTransform().rotate(rotation) *
           QTransform::fromTranslate(screen.width() / 2, screen.height() / 2);
}

void run(const char* name, int trackCount, double rotation, Parts parts = {})
{
    GeoTrackDisplay layer;
    const int font = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    if (font >= 0)
        layer.setLabelFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    layer.showTrail(parts.trails);
    layer.setTrailDots(trailLength);
    layer.showVector(parts.vectors);
    layer.showLabel(parts.labels);
    layer.showVerticalRate(false);
    layer.showHeading(false);

    QList<SnapshotTrack> tracks = makeTracks(trackCount);
    QImage image(screen, QImage::Format_ARGB32_Premultiplied);
    // The yardstick: one full-HD blit, timed between the frames.
    QImage blitTarget(screen, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times, blits;
    double worst = 0, layerSum = 0, sum = 0, first = 0;
    for (int frame = 0; frame <= frames; ++frame) {
        // Every frame a new snapshot: a tenth of the tracks change their speed text.
        for (int i = frame % 10; i < trackCount; i += 10)
            tracks[i].groundSpeed += 1;
        auto snapshot = QSharedPointer<Snapshot>::create();
        snapshot->tracks = tracks;
        layer.setSnapshot(snapshot);

        const auto start = Clock::now();
        // As the canvas does: the items are started before the layers below
        // are painted, which the fill stands for.
        layer.prepareFrame(MapView::make(view(rotation), QRect(QPoint(0, 0), screen), 1), image);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setTransform(view(rotation));
        const auto layerStart = Clock::now();
        layer.paint(&painter);
        const auto layerEnd = Clock::now();
        painter.end();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double layerMs =
            std::chrono::duration<double, std::milli>(layerEnd - layerStart).count();

        const auto blitStart = Clock::now();
        QPainter blit(&blitTarget);
        blit.drawImage(QPoint(0, 0), image);
        blit.end();
        blits.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - blitStart).count());
        if (frame == 0) {
            first = ms; // every label laid out for the first time
            continue;
        }
        times.push_back(ms);
        sum += ms;
        layerSum += layerMs;
        worst = std::max(worst, ms);
    }
    if (const QString folder = qEnvironmentVariable("ORVEX_BENCH_SAVE"); !folder.isEmpty())
        image.save(
            QStringLiteral("%1/%2-%3.png")
                .arg(folder, QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-')))
                .arg(trackCount));
    std::printf("%-14s %5d tracks: first frame %.1f ms; median %.1f ms, worst %.1f ms per frame; "
                "track layer %.0f%% of the frame; full-HD blit %.2f ms\n",
                name, trackCount, first, median(times), worst, 100 * layerSum / sum, median(blits));
}

// The canvas paints into an image of its own while trails show: clearing it and
// blitting it onto the widget's (here an image of the same format) is the cost.
void backBuffer()
{
    QImage buffer(screen, QImage::Format_ARGB32_Premultiplied);
    QImage widget(screen, QImage::Format_ARGB32_Premultiplied);
    widget.fill(Qt::black);
    double fillSum = 0, blitSum = 0, worst = 0;
    for (int frame = 0; frame <= frames; ++frame) {
        const auto start = Clock::now();
        buffer.fill(Qt::transparent);
        const auto filled = Clock::now();
        {
            QPainter layers(&buffer);
            layers.fillRect(buffer.rect(), QColor(20, 30, 40)); // the map's background
        }
        const auto blitStart = Clock::now();
        QPainter painter(&widget);
        painter.drawImage(QPoint(0, 0), buffer);
        painter.end();
        const auto end = Clock::now();
        if (frame == 0)
            continue;
        const double fill = std::chrono::duration<double, std::milli>(filled - start).count();
        const double blit = std::chrono::duration<double, std::milli>(end - blitStart).count();
        fillSum += fill;
        blitSum += blit;
        worst = std::max(worst, fill + blit);
    }
    std::printf("back buffer    %dx%d: clear %.2f ms, blit %.2f ms mean; worst both %.2f ms\n",
                screen.width(), screen.height(), fillSum / frames, blitSum / frames, worst);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // An argument picks the runs whose name contains it, for profiling one part.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto wanted = [&](const char* name) { return QString::fromLatin1(name).contains(only); };
    if (const int n = qEnvironmentVariableIntValue("ORVEX_BENCH_FRAMES"); n > 0)
        frames = n;
    for (const int tracks : {1000, 4096, 10000}) {
        if (wanted("north up"))
            run("north up", tracks, 0);
        if (wanted("rotated"))
            run("rotated", tracks, 33);
    }
    const struct
    {
        const char* name;
        Parts parts;
    } alone[] = {{"trails only", {true, false, false}},
                 {"vectors only", {false, true, false}},
                 {"labels only", {false, false, true}},
                 {"symbols only", {false, false, false}}};
    for (const auto& a : alone)
        if (wanted(a.name))
            run(a.name, 4096, 33, a.parts);
    if (wanted("back buffer"))
        backBuffer();
    return 0;
}
