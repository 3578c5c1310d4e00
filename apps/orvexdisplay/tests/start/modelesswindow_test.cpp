// Tool windows keep their place between shows and between runs.
#include "modelesswindow.h"
#include "uistate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Moves, hides and shows small ModelessWindow subclasses to check that their geometry returns,
// then tests the store that keeps such state on disk. The two subclasses add nothing but a class
// name of their own, and the test looks up their saved geometry under those names. The UiState
// tests change the application name, because the file path follows from it, and set it back at the
// end since it belongs to the whole process.
class StatsWindow : public ModelessWindow
{
    Q_OBJECT
public:
    using ModelessWindow::ModelessWindow;
};

class ReplayWindow : public ModelessWindow
{
    Q_OBJECT
public:
    using ModelessWindow::ModelessWindow;
};

} // namespace

TEST(ModelessWindow, HasNoContextHelpButton)
{
    StatsWindow window;
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST(ModelessWindow, ComesBackWhereItWasMovedAlsoInANewInstance)
{
    const QPoint moved(137, 211);
    const QSize resized(310, 190);
    {
        StatsWindow window;
        window.show();
        window.move(moved);
        window.resize(resized);
        window.hide();
        // Moving the hidden window to a wrong place forces the next show() to restore the saved
        // position; a window that merely stayed where it was would pass otherwise.
        window.move(5, 5);
        window.show();
        EXPECT_EQ(window.pos(), moved);
        EXPECT_EQ(window.size(), resized);
        window.hide();
    }
    // The first instance is destroyed by now, so the position can only come from what was saved.
    StatsWindow again;
    again.show();
    EXPECT_EQ(again.pos(), moved);
    EXPECT_EQ(again.size(), resized);
    again.hide();

    ReplayWindow other;
    other.show();
    other.move(40, 60);
    other.hide();
    EXPECT_FALSE(loadWindowGeometry(QStringLiteral("StatsWindow")).isEmpty());
    // Different geometry under the two names shows that the ReplayWindow at 40, 60 did not
    // overwrite the StatsWindow entry.
    EXPECT_NE(loadWindowGeometry(QStringLiteral("StatsWindow")),
              loadWindowGeometry(QStringLiteral("ReplayWindow")));
    StatsWindow third;
    third.show();
    EXPECT_EQ(third.pos(), moved);
}

TEST(UiState, MissingValuesReadEmptyAndEachProgramHasItsOwnFile)
{
    EXPECT_TRUE(
        readUiState(QStringLiteral("NoSuchWindow"), QStringLiteral("windowGeometry")).isEmpty());

    const QString saved = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Plotara"));
    const QString plotaraFile = uiStateFilePath();
    EXPECT_TRUE(writeUiState(QStringLiteral("MapEditor"), QStringLiteral("windowState"),
                             QByteArray("\x01\x02", 2)));
    QCoreApplication::setApplicationName(QStringLiteral("OrvexDisplay"));
    const QString displayFile = uiStateFilePath();
    // The same group and key are read under the other name: a value here would mean that both
    // programs share a file.
    const QByteArray inDisplayFile =
        readUiState(QStringLiteral("MapEditor"), QStringLiteral("windowState"));
    QCoreApplication::setApplicationName(QStringLiteral("Plotara"));
    const QByteArray inPlotaraFile =
        readUiState(QStringLiteral("MapEditor"), QStringLiteral("windowState"));
    QCoreApplication::setApplicationName(saved);

    EXPECT_EQ(QFileInfo(plotaraFile).fileName(), QLatin1String("plotara_uistate.conf"));
    EXPECT_EQ(QFileInfo(displayFile).fileName(), QLatin1String("orvexdisplay_uistate.conf"));
    EXPECT_TRUE(QFileInfo::exists(plotaraFile));
    EXPECT_TRUE(inDisplayFile.isEmpty());
    EXPECT_EQ(inPlotaraFile, QByteArray("\x01\x02", 2));
}

TEST(UiState, WriteThatCannotReachTheFileIsReported)
{
    const QString saved = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("UiStateBlocked"));
    const QString file = uiStateFilePath();
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file belongs, also for root
    EXPECT_FALSE(writeUiState(QStringLiteral("Window"), QStringLiteral("windowState"),
                              QByteArray("\x01", 1)));
    EXPECT_FALSE(saveWindowGeometry(QStringLiteral("Window"), QByteArray("\x02", 1)));
    // With the folder gone the same save has to succeed, which ties the failures above to the
    // blocked path.
    EXPECT_TRUE(QDir(file).removeRecursively());
    EXPECT_TRUE(saveWindowGeometry(QStringLiteral("Window"), QByteArray("\x02", 1)));
    // remove() returns true only if there was a file, so this also proves that the save created
    // one.
    EXPECT_TRUE(QFile::remove(file));
    QCoreApplication::setApplicationName(saved);
}

#include "modelesswindow_test.moc"
