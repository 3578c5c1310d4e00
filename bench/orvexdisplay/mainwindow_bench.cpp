// The main window's GUI-thread work with 3,000 tracks: one publication pull
// (taking the snapshot and handing it to the track layer) and one track-list
// refresh, first when every row is new and then in the steady state where
// callsigns change and a few tracks come and go. Prints milliseconds.
#include "apppaths.h"
#include "config.h"
#include "mainwindow/mainwindow.h"
#include "projector.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

// Splits one window update into steps that can be timed apart: post fills the window's mailbox,
// pull runs the window's own pull, and refresh runs its track-list update. It holds only a
// reference, so the window must outlive it.
class MainWindowProbe
{
public:
    explicit MainWindowProbe(MainWindow& window) : m_window(window) {}
    void post(QSharedPointer<const Snapshot> snapshot)
    {
        m_window.snapshotMailbox->post(std::move(snapshot));
    }
    void pull() { m_window.pullSnapshots(); }
    void refresh() { m_window.updateTrackList(); }

private:
    MainWindow& m_window;
};

namespace {
constexpr int Tracks = 3000;

// Builds the whole picture for one generation. Positions follow the index and identities follow
// the id, so a track that replaces another appears at the same spot.
QSharedPointer<const Snapshot> snapshot(int generation)
{
    MercatorProjector projector;
    auto s = QSharedPointer<Snapshot>::create();
    s->tracks.reserve(Tracks);
    for (int i = 0; i < Tracks; ++i) {
        SnapshotTrack t;
        // Index 50 gets id 50, then 3050, then 6050. Shifting by multiples of Tracks keeps ids
        // unique within a snapshot and never reuses one later.
        const int id = i + (i % 50 == 0 ? generation * Tracks : 0); // 2 % come and go
        t.serial = quint64(id) + 1;
        t.id = id;
        t.icaoAddress = 0x300000u + uint(id);
        t.icaoAddressValid = true;
        t.icaoAddressText =
            QStringLiteral("%1").arg(t.icaoAddress, 6, 16, QLatin1Char('0')).toUpper();
        t.callsign =
            QStringLiteral("FLT%1").arg((id + generation) % 10000, 4, 10, QLatin1Char('0'));
        // Four octal digits hold 0 to 4095, hence the modulo: id 3050 gives 5752.
        t.mode3AText = QStringLiteral("%1").arg(id % 4096, 4, 8, QLatin1Char('0'));
        t.coasting = (id + generation) % 17 == 0;
        // Integer division lays the tracks out in columns of 60: index 61 lands at 40.05, 1.05.
        t.position = QGeoCoordinate(40.0 + (i % 60) * 0.05, 1.0 + (i / 60) * 0.05);
        double x = 0, y = 0;
        projector.forward(x, y, t.position.latitude(), t.position.longitude());
        t.mapPoint = QPointF(x, y);
        t.mapPointValid = t.positionValid = true;
        s->tracks << t;
    }
    return s;
}

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value; of 20 it
// returns the eleventh smallest, not the mean of the middle two.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    // Qt reads the platform when the application object is constructed, so this must come first. A
    // platform already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tile maps stay off: a benchmark sends nothing over the network.
    Config settings;
    settings.mapTileService = false;
    QDir().mkpath(QFileInfo(settingsFilePath()).absolutePath());
    settings.save(settingsFilePath());
    MainWindow window;
    window.show();
    window.init();
    MainWindowProbe bench(window);

    constexpr int Rounds = 20;
    std::vector<QSharedPointer<const Snapshot>> snapshots;
    // Built before any timing, so that making them costs the figures nothing. Generation 0 serves
    // the first pull, 1 to 20 the steady rounds.
    for (int g = 0; g <= Rounds; ++g)
        snapshots.push_back(snapshot(g));

    QElapsedTimer clock;
    bench.post(snapshots[0]);
    clock.start();
    bench.pull();
    const double firstPull = clock.nsecsElapsed() / 1e6;
    clock.restart();
    bench.refresh();
    const double firstRefresh = clock.nsecsElapsed() / 1e6;

    std::vector<double> pulls, refreshes;
    for (int g = 1; g <= Rounds; ++g) {
        bench.post(snapshots[g]);
        clock.restart();
        bench.pull();
        pulls.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        bench.refresh();
        refreshes.push_back(clock.nsecsElapsed() / 1e6);
        // Events left by the round are handled here, while neither figure is being taken.
        QCoreApplication::processEvents();
    }
    std::printf(
        "main window, %d tracks: pull %.2f ms (first %.2f, max %.2f); track-list refresh %.2f ms "
        "(first, all rows new: %.2f; max %.2f)\n",
        Tracks, median(pulls), firstPull, *std::max_element(pulls.begin(), pulls.end()),
        median(refreshes), firstRefresh, *std::max_element(refreshes.begin(), refreshes.end()));
    return 0;
}
