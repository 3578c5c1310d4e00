// The map editor's window on a large map, 1280 × 800, offscreen. Prints the
// time to open a 100,000-vertex XML map and show its preview (goal < 1 s), the
// same for the start sample's real coastline map (turned into an XML map),
// one undo or redo step of each edit kind with the tree, its filter and the
// window following the document (goal < 5 ms; the preview rebuilds once per
// burst on its 300 ms timer, not per step), and filtering the tree over
// 10,000 elements (goal < 50 ms).
#include "maptreemodel.h"
#include "orvexbinmapfile.h"
#include "orvexxmlmapfile.h"
#include "plotarawindow.h"
#include "previewcanvas.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double timeMs(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 1,000 lines of 100 vertices in ten groups, half of them polygons.
MapData bigMap()
{
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 0.002);
    std::uniform_real_distribution<double> latitude(49.45, 50.55), longitude(8.6, 11.4);
    MapData data;
    data.name = QStringLiteral("bench");
    for (int g = 0; g < 10; ++g) {
        MapGroup group;
        group.name = group.styleClass = QStringLiteral("class%1").arg(g);
        for (int line = 0; line < 100; ++line) {
            QList<QGeoCoordinate> points;
            double la = latitude(random), lo = longitude(random);
            for (int v = 0; v < 100; ++v) {
                points.append(QGeoCoordinate(la, lo));
                la += step(random);
                lo += step(random);
            }
            const QString name = QStringLiteral("line %1-%2").arg(g).arg(line);
            if (line % 2)
                group.polygons.append({name, points});
            else
                group.polylines.append({name, points});
        }
        data.groups.append(group);
    }
    return data;
}

// Ten groups of 1,000 small elements each.
MapData manyElements()
{
    MapData data;
    data.name = QStringLiteral("many");
    for (int g = 0; g < 10; ++g) {
        MapGroup group;
        group.name = QStringLiteral("group %1").arg(g);
        for (int i = 0; i < 1000; ++i) {
            const QGeoCoordinate c(50 + i * 1e-3, 8 + g * 0.1);
            const QString name = QStringLiteral("item %1-%2").arg(g).arg(i);
            if (i % 2)
                group.labels.append({name, QStringLiteral("L"), c});
            else
                group.symbols.append({name, QStringLiteral("vor"), c});
        }
        data.groups.append(group);
    }
    return data;
}

void write(const QString& path, const MapData& data)
{
    OrvexXmlMapFile file;
    file.open(QFileInfo(path), MapFile::XmlFormat, MapFile::WriteMode);
    file.write(data);
    file.close();
}

struct Stats
{
    std::vector<double> samples;
    void print(const char* what) const
    {
        double sum = 0;
        for (double s : samples)
            sum += s;
        std::printf("%-40s mean %7.3f ms, worst %7.3f ms over %zu\n", what,
                    sum / double(samples.size()), *std::max_element(samples.begin(), samples.end()),
                    samples.size());
    }
};

// The start sample's binary map as an XML map the editor opens; its vertex
// count, or 0 when it cannot be read.
qsizetype writeStartMap(const QString& path)
{
    OrvexBinMapFile file;
    if (!file.open(QFileInfo(QStringLiteral(ORVEX_SAMPLES_DIR "/gulf-of-finland.map")),
                   MapFile::BinaryFormat, MapFile::ReadMode))
        return 0;
    const MapData data = file.read();
    file.close();
    qsizetype vertices = 0;
    for (const MapGroup& group : data.groups)
        for (const MapPolyline& line : group.polylines)
            vertices += line.coordinates.size();
    write(path, data);
    return vertices;
}

void openAndShow(StaticPlotaraWindow& window, const QString& path, const QString& what)
{
    Stats open;
    for (int run = 0; run < 5; ++run) {
        window.document()->clear();
        open.samples.push_back(timeMs([&] {
            window.openMapFile(path);
            window.refreshTimer()->stop();
            QMetaObject::invokeMethod(&window, "refreshPreview");
            window.preview()->canvas()->grab();
        }));
    }
    open.print(qPrintable(what));
}

void undoRedo(StaticPlotaraWindow& window)
{
    MapDocument* document = window.document();
    QUndoStack* stack = document->undoStack();
    // Two of each edit kind, the element edits on 100-vertex lines.
    for (int i = 0; i < 2; ++i) {
        MapElementData line(document->group(3), MapElementKind::Polyline, 5);
        line.polyline.name = QStringLiteral("edited");
        document->modifyElement(3, MapElementKind::Polyline, 5, line);
        document->addElement(4, MapElementKind::Polyline, 50, line);
        document->removeElement(5, MapElementKind::Polygon, 7);
        MapElementData polygon;
        polygon.kind = MapElementKind::Polygon;
        polygon.polygon = {QStringLiteral("converted"), line.polyline.coordinates};
        document->convertElement(6, MapElementKind::Polyline, 1, MapElementKind::Polygon, polygon);
        document->modifyGroup(7, QStringLiteral("renamed"), QStringLiteral("class1"));
        document->addGroup(document->groupCount(), MapGroup());
        document->removeGroup(2);
        document->modifyMeta({QStringLiteral("n%1").arg(i), {}, {}, {}, {}, {}});
    }
    window.filterField()->setText(QStringLiteral("line 3-"));
    Stats undo;
    Stats redo;
    for (int round = 0; round < 20; ++round) {
        while (stack->canUndo())
            undo.samples.push_back(timeMs([&] { stack->undo(); }));
        while (stack->canRedo())
            redo.samples.push_back(timeMs([&] { stack->redo(); }));
    }
    undo.print("one undo step (tree filtered)");
    redo.print("one redo step (tree filtered)");
    window.filterField()->clear();
    std::printf("%-40s %s\n", "preview rebuild pending after the burst",
                window.refreshTimer()->isActive() ? "yes, once, on the timer" : "no");
    window.refreshTimer()->stop();
}

void filtering(StaticPlotaraWindow& window, const QString& path)
{
    window.document()->undoStack()->setClean();
    window.openMapFile(path);
    window.refreshTimer()->stop();
    Stats filter;
    const QStringList texts = {QStringLiteral("item 3-"), QStringLiteral("item 7-99"),
                               QStringLiteral("nothing"), QString()};
    for (int round = 0; round < 5; ++round)
        for (const QString& text : texts)
            filter.samples.push_back(timeMs([&] { window.filterField()->setText(text); }));
    filter.print("filter tree of 10,000 elements");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString big = home.filePath(QStringLiteral("big.xml"));
    const QString many = home.filePath(QStringLiteral("many.xml"));
    write(big, bigMap());
    write(many, manyElements());

    StaticPlotaraWindow window;
    window.resize(1280, 800);
    window.show();
    openAndShow(window, big, QStringLiteral("open 100,000-vertex map and preview"));
    undoRedo(window);
    filtering(window, many);
    const QString real = home.filePath(QStringLiteral("gulf-of-finland.xml"));
    if (const qsizetype vertices = writeStartMap(real))
        openAndShow(window, real,
                    QStringLiteral("open start map (%1 vertices), preview").arg(vertices));
    else
        std::printf("start map not readable, skipped\n");
    window.document()->undoStack()->setClean();
    return 0;
}
