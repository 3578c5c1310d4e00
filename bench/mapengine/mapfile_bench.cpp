// The display terminal loads its static maps synchronously at start-up. Loads and
// saves a synthetic map of 100,000 vertices with 2,000 symbols and 2,000 labels in
// the XML and the binary format and prints milliseconds (best of five runs).
#include "orvexbinmapfile.h"
#include "orvexxmlmapfile.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// Every name and coordinate comes from the loop indices, with no random numbers, so each run and
// both formats handle identical data.
MapData syntheticMap()
{
    MapData map;
    map.name = QStringLiteral("synthetic");
    map.title = QStringLiteral("100,000 vertices");
    for (int g = 0; g < 20; ++g) {
        MapGroup group;
        group.name = QStringLiteral("group%1").arg(g);
        // The twenty groups share five style classes: group 7 gets class2, as do groups 2, 12 and
        // 17.
        group.styleClass = QStringLiteral("class%1").arg(g % 5);
        // 100 lines of 50 vertices per group: 100,000 vertices in all.
        for (int l = 0; l < 100; ++l) {
            MapPolyline line;
            line.name = QStringLiteral("line%1").arg(l);
            // A line climbs 0.049 degrees of latitude, less than the 0.1 between groups, so lines
            // of different groups never overlap.
            for (int v = 0; v < 50; ++v)
                line.coordinates.append(QGeoCoordinate(45 + g * 0.1 + v * 0.001, 7 + l * 0.01));
            group.polylines.append(line);
        }
        for (int s = 0; s < 100; ++s) {
            group.symbols.append(MapSymbol{QStringLiteral("S%1").arg(s), QStringLiteral("vor"),
                                           QGeoCoordinate(46 + s * 0.01, 8 + g * 0.01)});
            group.labels.append(MapLabel{QStringLiteral("L%1").arg(s),
                                         QStringLiteral("LABEL%1").arg(s),
                                         QGeoCoordinate(46.5 + s * 0.01, 8 + g * 0.01)});
        }
        map.groups.append(group);
    }
    return map;
}

// Takes the minimum because other load on the machine can only lengthen a run. `run` is called
// five times, so it must be repeatable.
double bestMilliseconds(const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// Saving has to come first: the load reads the file that the last save left at `path`.
template <typename FormatFile>
void measure(const char* label, const QString& path, const MapData& map)
{
    const double save = bestMilliseconds([&] {
        // A fresh object for each run keeps state from carrying over, and its construction,
        // opening and closing count towards the time.
        FormatFile file;
        if (!file.open(QFileInfo(path), file.format(), MapFile::WriteMode))
            std::printf("cannot write %s\n", qPrintable(path));
        file.write(map);
        file.close();
    });
    std::size_t groups = 0;
    const double load = bestMilliseconds([&] {
        FormatFile file;
        file.open(QFileInfo(path), file.format(), MapFile::ReadMode);
        // The count leaves the lambda so that the printed line shows whether the load brought back
        // all 20 groups.
        groups = std::size_t(file.read().groups.size());
    });
    std::printf("%-7s save %8.1f ms   load %8.1f ms   (%lld bytes, %zu groups)\n", label, save,
                load, static_cast<long long>(QFileInfo(path).size()), groups);
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which chooses its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Deletes the folder and both map files when main returns.
    QTemporaryDir dir;
    const MapData map = syntheticMap();
    std::printf("map of 100000 vertices, 2000 symbols, 2000 labels\n");
    measure<OrvexXmlMapFile>("xml", dir.filePath(QStringLiteral("bench.xml")), map);
    measure<OrvexBinMapFile>("binary", dir.filePath(QStringLiteral("bench.map")), map);
    return 0;
}
