// Filling a 1920 × 1080 view with tiles (a 10 × 7 window, 70 tiles of 256 × 256
// pixels) from a cold provider: once from the offline tree on disk and once
// from a local HTTPS tile server. Prints the mean and worst time to the first
// announcement in which every tile is present.
#include "projector.h"
#include "tileprovideropenaip.h"

#include "../../shared/mapengine/tests/tiletestserver.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int columns = 10;
constexpr int rows = 7;
constexpr int zoom = 12;
constexpr int rounds = 20;

// A noisy tile, so that decoding costs what a real picture costs.
QByteArray tileBytes(int seed)
{
    QImage image(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb((x + seed) & 255, (y * 3) & 255, random.bounded(64)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Figures
{
    double meanMs = 0;
    double worstMs = 0;
};

// Runs rounds of a cold fill and times each until every tile is present.
Figures fill(const std::function<void(TileProvider&)>& setUp, const QTemporaryDir& dir)
{
    MercatorProjector projector;
    Figures f;
    for (int round = 0; round < rounds; ++round) {
        TileProviderOpenAip provider(&projector);
        provider.setTileCacheDir(dir.filePath(QStringLiteral("cache%1").arg(round)));
        provider.setOfflineTileDir(dir.filePath(QStringLiteral("offline")));
        setUp(provider);
        bool all = false;
        QObject::connect(&provider, &TileProvider::tilesReady,
                         [&](QList<GeoImagePtr>, bool a) { all = a; });
        provider.setEnabled(true);
        provider.setVisible(true);
        const int x0 = 1000, y0 = 1400;
        const QPointF nw = TileMath::pixelToCoordinate(x0 * 256 + 100, y0 * 256 + 100, zoom);
        const QPointF se = TileMath::pixelToCoordinate((x0 + columns - 1) * 256 + 150,
                                                       (y0 + rows - 1) * 256 + 150, zoom);
        const double resolution =
            TileMath::EarthCircumference / (256 * std::pow(2.0, zoom + 1 - 0.5));
        const auto start = Clock::now();
        provider.requestTiles(QGeoCoordinate(nw.y(), nw.x()), QGeoCoordinate(se.y(), se.x()),
                              resolution);
        if (!waitUntil([&] { return all; }, 30000)) {
            std::printf("fill did not complete\n");
            return f;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        f.meanMs += ms / rounds;
        f.worstMs = std::max(f.worstMs, ms);
    }
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Switching a provider on before it has a view writes a debug line each round.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QTemporaryDir dir;
    QList<QByteArray> tiles;
    for (int i = 0; i < columns * rows; ++i)
        tiles.append(tileBytes(i));

    for (int i = 0; i < columns * rows; ++i) {
        const QString path = dir.filePath(QStringLiteral("offline/%1/%2/%3.png")
                                              .arg(zoom)
                                              .arg(1000 + i / rows)
                                              .arg(1400 + i % rows));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(tiles.at(i));
    }
    const Figures offline = fill([](TileProvider& p) { p.setOfflinePolicy(true, true); }, dir);
    std::printf("tiles: 1920x1080 view, %d tiles, offline tree: mean %.1f ms, worst %.1f ms\n",
                columns * rows, offline.meanMs, offline.worstMs);

    TileTestServer server;
    server.handler = [&](const TileRequest& r) {
        return TileAnswer{TileAnswer::Reply, 200, {}, tiles.at(qHash(r.path) % tiles.size())};
    };
    if (!server.start()) {
        std::printf("tiles: local server skipped (openssl is not installed)\n");
        return 0;
    }
    TestCertificates::instance().trustCa();
    const Figures network = fill(
        [&](TileProvider& p) {
            p.setOfflinePolicy(false, false);
            p.setSaveTileFiles(false);
            p.setBaseUrl(server.baseUrl());
        },
        dir);
    std::printf(
        "tiles: 1920x1080 view, %d tiles, local HTTPS server: mean %.1f ms, worst %.1f ms\n",
        columns * rows, network.meanMs, network.worstMs);
    return 0;
}
