// A first start on a laptop's screen and on a desktop's: the whole window,
// status bar included, lies on the screen, and the track list shows all its
// columns, flags and all, without a drag. The build runs this binary once per
// screen size (offscreen screens of a configuration file); on a smaller
// screen it skips.
#include "windowkit.h"

#include "pipeline/replayspeed.h"

#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>

using namespace windowkit;

TEST(MainWindowScreen, FirstStartFitsTheScreenAndShowsEveryTrackListColumn)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() < 1280 || screen.height() < 800)
        GTEST_SKIP() << "screen " << screen.width() << "x" << screen.height()
                     << " is smaller than 1280x800";
    freshSettings();
    const Config config = startSampleConfig();
    writeSettings(config);
    MainWindow window;
    window.show();
    window.init();
    QCoreApplication::processEvents();

    EXPECT_TRUE(screen.contains(window.frameGeometry())) << "window off the screen";
    const auto* status = child<QStatusBar>(window, "statusbar");
    const QRect statusRect(status->mapToGlobal(QPoint(0, 0)), status->size());
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(screen.contains(statusRect)) << "status bar off the screen";

    // Rows with flags make the columns wider than their titles.
    auto* table = child<QTableView>(window, "tblTrackList");
    for (QAction* a : action(window, "actReplaySpeed")->menu()->actions())
        if (a->data().toInt() == ReplaySpeed::x8)
            a->trigger();
    action(window, "actStart")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() >= 8; }, 20000));
    QTest::qWait(500);
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width())
        << "screen " << screen.width() << "x" << screen.height();
    // The map keeps most of the rest.
    EXPECT_GE(child<QWidget>(window, "centralwidget")->width(), window.width() * 45 / 100);

    action(window, "actStop")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return action(window, "actStart")->isEnabled(); }));
}
