// The sensor database editor with a database of 10,000 sensors: opening and
// listing it, a search over it, and one change written with its backup and
// read back, as the editor does after each edit. Each runs in the GUI thread
// while the user waits, so each is timed whole.
#include "mainwindow.h"
#include "sensordatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Reaches the window's private parts; a friend of MainWindow.
struct MainWindowProbe
{
    MainWindow& w;
    bool open(const QString& path) { return w.openDatabase(path); }
    void closeAll()
    {
        qDeleteAll(w.databases);
        w.databases.clear();
    }
    int matches(const QString& text) const { return int(w.findMatches(text).size()); }
    void select(const QString& path, const QString& name) { w.selectSensor(path, name); }
    bool change(const SensorInfoPtr& sensor)
    {
        // A new run's first change: the backup is made again each time.
        w.backedUpPaths.clear();
        if (!w.saveSensor(sensor, sensor->name()))
            return false;
        w.reloadSensorDatabase();
        return true;
    }
};

namespace {

constexpr int sensorCount = 10000;

const QString& databasePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("sensors.json"));
        Quillon db;
        for (int i = 0; i < sensorCount; ++i) {
            SensorInfoPtr s(SensorInfo::create(1 + i % 5));
            s->setName(QStringLiteral("Sensor %1").arg(i, 5, 10, QLatin1Char('0')));
            s->setDescription(QStringLiteral("Site %1 of the benchmark network").arg(i));
            s->setManufacturer(QStringLiteral("Maker %1").arg(i % 17));
            s->setModel(QStringLiteral("Model %1").arg(i % 7));
            s->setCommissionYear(quint16(1990 + i % 30));
            s->setSacSic(quint8(i / 256), quint8(i % 256));
            s->setLocation(QGeoCoordinate(30 + (i % 300) / 10.0, 100 + (i % 400) / 10.0));
            db.insert(s);
        }
        db.save(QFileInfo(p));
        return p;
    }();
    return path;
}

void OpenAndList(benchmark::State& state)
{
    const QString path = databasePath();
    MainWindow w;
    MainWindowProbe p{w};
    for (auto _ : state) {
        p.closeAll();
        if (!p.open(path))
            state.SkipWithError("the database did not open");
    }
    state.SetLabel("10,000 sensors read and listed in the tree");
}
BENCHMARK(OpenAndList)->Unit(benchmark::kMillisecond);

// The file alone, the part of opening that does not depend on the window.
void Load(benchmark::State& state)
{
    const QString path = databasePath();
    Quillon db;
    for (auto _ : state)
        db.load(QFileInfo(path));
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond);

void Find(benchmark::State& state, const char* text)
{
    MainWindow w;
    MainWindowProbe p{w};
    p.open(databasePath());
    int hits = 0;
    for (auto _ : state)
        hits = p.matches(QString::fromLatin1(text));
    state.counters["hits"] = hits;
}
BENCHMARK_CAPTURE(Find, sac_sic_hex, "0x1a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, no_match, "no such sensor")->Unit(benchmark::kMillisecond);

void ChangeWithBackup(benchmark::State& state)
{
    const QString path = databasePath();
    MainWindow w;
    MainWindowProbe p{w};
    p.open(path);
    const QString name = QStringLiteral("Sensor 04242");
    p.select(path, name);
    int sic = 0;
    for (auto _ : state) {
        SensorInfoPtr s(SensorInfo::create(SensorInfo::Radar));
        s->setName(name);
        s->setSacSic(1, quint8(++sic));
        s->setLocation(QGeoCoordinate(41.3, 2.1));
        if (!p.change(s))
            state.SkipWithError("the change was not written");
        p.select(path, name);
    }
    state.SetLabel("backup, atomic write, read back and tree rebuilt");
    // Backups of every iteration stay in the temporary folder until the end.
}
BENCHMARK(ChangeWithBackup)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
