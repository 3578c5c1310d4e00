// The main window's tool windows, settings dialog, saved layouts, user manual
// and the two editing programs, driven through the window's own actions.
#include "windowkit.h"

#include "aboutwindow.h"
#include "changelogwindow.h"
#include "coordinatetext.h"
#include "dialogs/bingmapsdownloaderwindow.h"
#include "dialogs/configwindow.h"
#include "dialogs/maplayoutsavewindow.h"
#include "dialogs/mapwindow.h"
#include "dialogs/rangeringwindow.h"
#include "dialogs/rotationwindow.h"
#include "dialogs/setcenterwindow.h"
#include "dialogs/tracklabelformatwindow.h"
#include "dialogs/weatherintensitywindow.h"
#include "geomapdisplay.h"
#include "geoweathermap.h"
#include "geowidget.h"
#include "mainwindow/cheatsheetwindow.h"
#include "mainwindow/statswindow.h"
#include "manualcatcher.h"
#include "maplayout.h"
#include "orvexxmlmapfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>

using namespace windowkit;

namespace {

// Runs the step on the next modal dialog once it is up.
void onNextModal(std::function<void(QDialog*)> step)
{
    // The timer fires in whichever event loop runs next, normally the one the modal dialog starts
    // inside the triggering call. So this must be called before the action that opens the dialog;
    // until a visible modal dialog is found, it arms itself again on each pass.
    QTimer::singleShot(0, [step] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            step(dialog);
            return;
        }
        onNextModal(step);
    });
}

// An unreadable file and an empty one both give an empty array, so a caller comparing two results
// must first check that one of them holds something.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ToolCase
{
    const char* action;
    std::function<QWidget*(const MainWindow&)> find;
    bool modalForm; // blocks its parent, yet the action returns at once
};

// Builds a finder that searches the window's whole child tree for the type. A second instance
// fails the expectation, which is how a window made twice is noticed; with no instance value(0)
// yields null and the caller's ASSERT stops the test.
template <typename T>
std::function<QWidget*(const MainWindow&)> only()
{
    return [](const MainWindow& window) -> QWidget* {
        const QList<T*> found = window.findChildren<T*>();
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    };
}

} // namespace

// A modeless tool window is made once, returns at once, and comes back as the
// very same object with the state it had.
TEST(MainWindowTools, ModelessWindowsAreMadeOnceAndReused)
{
    freshSettings();
    MainWindow window;
    const ToolCase cases[] = {{"actRotate", only<RotationWindow>(), false},
                              {"actSetCenter", only<SetCenterWindow>(), false},
                              {"actRangeRingsSettings", only<RangeRingWindow>(), false},
                              {"actMapStatic", only<MapWindow>(), false},
                              {"actWeatherIntensity", only<WeatherIntensityWindow>(), false},
                              {"actBingMapsDownloader", only<BingMapsDownloaderWindow>(), false},
                              {"actTrackLabelFormat", only<TrackLabelFormatWindow>(), false},
                              {"actStatistics", only<StatsWindow>(), false},
                              {"actCheatSheet", only<CheatSheetWindow>(), false},
                              {"actChangeLog", only<ChangelogWindow>(), false},
                              {"actAbout", only<AboutWindow>(), true}};
    for (const ToolCase& c : cases) {
        // trigger returning while the window is still visible shows that the action does not wait
        // for it to close, and that holds for the modal About form too.
        action(window, c.action)->trigger();
        QWidget* first = c.find(window);
        ASSERT_NE(first, nullptr) << c.action;
        EXPECT_TRUE(first->isVisible()) << c.action;
        EXPECT_EQ(first->isModal(), c.modalForm) << c.action;
        EXPECT_EQ(first->parentWidget(), &window) << c.action;
        // The title serves as a marker of state: it survives the second trigger only if the same
        // object is shown again and its title is not set anew on opening.
        first->setWindowTitle(QStringLiteral("state of %1").arg(QLatin1String(c.action)));
        first->hide();

        action(window, c.action)->trigger();
        EXPECT_EQ(c.find(window), first) << c.action;
        EXPECT_TRUE(first->isVisible()) << c.action;
        EXPECT_EQ(first->windowTitle(), QStringLiteral("state of %1").arg(QLatin1String(c.action)));
    }
}

TEST(MainWindowTools, SettingsOkSavesAndAppliesCancelKeepsTheFile)
{
    freshSettings();
    MainWindow window;
    window.init();
    auto* toolBar = child<QToolBar>(window, "tbMain");
    // The option has to start out true, otherwise unchecking the box below would change nothing
    // and the checks after it would prove nothing.
    ASSERT_TRUE(window.config().displayToolbarText);
    ASSERT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    // Enter is OK: the file holds the new value and the window follows it.
    QDialog* first = nullptr;
    // Armed before the trigger, because the settings dialog holds the trigger call until it
    // closes. The captured locals are therefore filled in by the time the call returns.
    onNextModal([&first](QDialog* dialog) {
        first = dialog;
        dialog->findChild<QCheckBox*>(QStringLiteral("chkDisplayToolbarText"))->setChecked(false);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    action(window, "actSettings")->trigger();
    ASSERT_NE(qobject_cast<ConfigWindow*>(first), nullptr);
    EXPECT_FALSE(window.config().displayToolbarText);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(QSettings(settingsFilePath(), QSettings::IniFormat)
                  .value(QStringLiteral("displayToolbarText"))
                  .toBool(),
              false);

    // Escape is Cancel: the file stays byte for byte, and the next opening
    // shows the stored value, not what was typed.
    const QByteArray saved = fileBytes(settingsFilePath());
    // fileBytes gives an empty array on failure, so without this check two failed reads would pass
    // as an unchanged file.
    ASSERT_FALSE(saved.isEmpty());
    onNextModal([](QDialog* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("chkDisplayToolbarText"))->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    action(window, "actSettings")->trigger();
    EXPECT_EQ(fileBytes(settingsFilePath()), saved);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Starts as true so that the final check fails if the step does not get to read the box. The
    // box was checked and then cancelled in the previous opening, so an unchecked box here means
    // the dialog reloaded the stored value.
    bool shownChecked = true;
    QDialog* again = nullptr;
    onNextModal([&](QDialog* dialog) {
        again = dialog;
        shownChecked =
            dialog->findChild<QCheckBox*>(QStringLiteral("chkDisplayToolbarText"))->isChecked();
        dialog->reject();
    });
    action(window, "actSettings")->trigger();
    // The settings dialog is reused like the tool windows, which is why it has to reload its
    // fields on opening instead of relying on a new object's defaults.
    EXPECT_EQ(again, first);
    EXPECT_FALSE(shownChecked);
}

// A settings file that cannot be written is reported, and the record is still
// applied to the running window.
TEST(MainWindowTools, SettingsThatCannotBeWrittenAreReported)
{
    freshSettings();
    MainWindow window;
    window.init();
    // A directory in the file's place makes every write fail, as root too.
    ASSERT_TRUE(QFile::remove(settingsFilePath()));
    // mkpath turns the settings path itself into a directory. Permission bits would not do, since
    // root may write regardless of them.
    ASSERT_TRUE(QDir().mkpath(settingsFilePath()));

    QString warning;
    // Two dialogs follow one another, so the outer step arms the inner one before it presses
    // Return. The warning box runs its own event loop before trigger returns, and nothing after
    // that key press could close it in time.
    onNextModal([&warning](QDialog* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("chkDisplayToolbarText"))->setChecked(false);
        onNextModal([&warning](QDialog* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box))
                warning = message->text();
            box->accept();
        });
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    action(window, "actSettings")->trigger();
    // The directory goes away as soon as the dialog is done, so that later tests can have a
    // settings file at this path again.
    QDir(settingsFilePath()).removeRecursively();

    EXPECT_TRUE(warning.contains(QStringLiteral("Failed to save settings file")))
        << warning.toStdString();
    EXPECT_TRUE(logText(window).contains(QStringLiteral("Failed to save settings file")));
    // The option was not stored, yet the tool bar already shows icons without text: applying the
    // settings does not depend on saving them.
    EXPECT_EQ(child<QToolBar>(window, "tbMain")->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// Records reach the statistics window only once it exists; after that they
// arrive whether it is shown or not.
TEST(MainWindowTools, StatisticsConnectedOnFirstOpening)
{
    freshSettings();
    MainWindow window;
    DropStats stats;
    stats.snapshotsWindow = 3;
    stats.snapshotsTotal = 8;
    // Sent before the statistics window exists, so nobody receives it. The dash found in the label
    // after the first opening shows that the record is not kept and replayed.
    emit window.dropStats(stats);

    action(window, "actStatistics")->trigger();
    auto* stats_window = window.findChild<StatsWindow*>();
    ASSERT_NE(stats_window, nullptr);
    auto* label = child<QLabel>(*stats_window, "lblDropSnapshots");
    EXPECT_EQ(label->text(), QStringLiteral("-"));

    stats_window->hide();
    // The window is hidden at this point but its connection stays, so snapshotsWindow 3 and
    // snapshotsTotal 8 still become "3 / 8".
    emit window.dropStats(stats);
    EXPECT_EQ(label->text(), QStringLiteral("3 / 8"));
    action(window, "actStatistics")->trigger();
    emit window.dropStats(stats);
    EXPECT_EQ(label->text(), QStringLiteral("3 / 8")); // one connection, not two per opening
}

TEST(MainWindowTools, HelpOpensTheLocalManualElseTheOnlineOne)
{
    freshSettings();
    MainWindow window;
    // Each row lists the manual suffixes that exist locally and the one that must win. Both local
    // rows include .chm, and it loses to .html as well as to .pdf.
    const struct
    {
        QStringList present;
        QString opens; // empty: online
    } cases[] = {{{}, {}}, {{".html", ".chm"}, ".html"}, {{".pdf", ".chm"}, ".pdf"}};
    for (const auto& c : cases) {
        // A new catcher for each row starts with an empty opened list, so the size check counts
        // the openings of this one trigger.
        ManualCatcher catcher(c.present);
        action(window, "actHelp")->trigger();
        ASSERT_EQ(catcher.opened.size(), 1);
        if (c.opens.isEmpty())
            EXPECT_TRUE(
                catcher.opened.first().toString().contains(QStringLiteral("/orvexdisplay/")));
        else
            EXPECT_EQ(catcher.opened.first(),
                      QUrl::fromLocalFile(ManualCatcher::localPath(c.opens)));
    }
}

TEST(MainWindowTools, HelpThatOpensNothingSaysSo)
{
    freshSettings();
    MainWindow window;
    ManualCatcher catcher({});
    // No local manual, and an online address that is not handed to the desktop.
    setManualUrlTemplate(QStringLiteral("http://127.0.0.1/%1/%2"));
    action(window, "actHelp")->trigger();
    // The template is set through a free function and outlives the window, so it is changed again
    // right after the trigger, before the ASSERT further down could leave the test early.
    setManualUrlTemplate(QStringLiteral("https://www.velmara.com/products/%1/manual/html/#%2"));
    EXPECT_TRUE(catcher.opened.isEmpty());
    QMessageBox* box = nullptr;
    // trigger has already returned, so the message box does not block its caller. It is looked up
    // as a child of the window and polled until it is visible.
    EXPECT_TRUE(eventually([&] {
        box = window.findChild<QMessageBox*>();
        return box && box->isVisible();
    }));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(ManualCatcher::localPath(QStringLiteral(".html"))))
        << box->text().toStdString();
    box->close();
}

TEST(MainWindowTools, LayoutMenuListsDefaultFirstAndAChoiceSurvivesARestart)
{
    freshSettings();
    const QString layoutPath = configFilePath(QStringLiteral("layout"));
    QFile::remove(layoutPath);
    {
        // The names are stored out of alphabetical order on purpose: Zulu, Alpha, Mike must come
        // out as Alpha, Mike, Zulu behind the built-in default, so the menu order cannot simply be
        // the order of saving.
        MapLayout store;
        store.initDefaultLayout(0, 0);
        store.saveLayout(QStringLiteral("Zulu"), QTransform::fromScale(2, 2), false);
        store.saveLayout(QStringLiteral("Alpha"), QTransform::fromTranslate(5, 5), false);
        store.saveLayout(QStringLiteral("Mike"), QTransform::fromScale(3, 3), false);
        ASSERT_TRUE(store.save(layoutPath));
    }
    {
        // The inner scope destroys this window before the next one is made, which stands for
        // closing and restarting the program.
        MainWindow window;
        window.init();
        QMenu* menu = action(window, "actLoadLayout")->menu();
        ASSERT_NE(menu, nullptr);
        QStringList names;
        for (const QAction* entry : menu->actions())
            names << entry->text();
        EXPECT_EQ(names, QStringList({"default", "Alpha", "Mike", "Zulu"}));
        // Entry 0 is default and entry 1 is Alpha, so index 2 picks Mike, the name the restarted
        // window has to report.
        menu->actions().at(2)->trigger();
    }
    MainWindow restarted;
    restarted.init();
    EXPECT_TRUE(logText(restarted).contains(QStringLiteral("Current layout: Mike")))
        << logText(restarted).toStdString();
    QFile::remove(layoutPath);
}

namespace {

// Stand-ins for the editing programs beside the test program; each start
// leaves a file named by its process id holding its argument count and its
// working directory.
class EditingProgramStubs
{
public:
    // The started programs inherit this variable and learn from it where to leave their records.
    // The directory exists by now, since members are constructed before the constructor body runs.
    EditingProgramStubs() { qputenv("ORVEX_STUB_RECORD", records.path().toUtf8()); }
    ~EditingProgramStubs()
    {
        for (const char* name : {"plotara", "quillon"})
            QFile::remove(path(name));
        qunsetenv("ORVEX_STUB_RECORD");
    }
    static QString path(const char* name)
    {
        return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name);
    }
    // -1: no file; otherwise the file with these permissions.
    void place(const char* name, int permissions)
    {
        // Removing the old file first means a row starts without the content or permissions that
        // the previous row left behind.
        QFile::remove(path(name));
        if (permissions < 0)
            return;
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes its argument count and its physical working directory to a temporary
        // name and then renames it, so the name made of the bare process id appears with both
        // lines already in place.
        file.write("#!/bin/sh\n"
                   "printf '%s\\n' \"$#\" \"$(pwd -P)\" > \"$ORVEX_STUB_RECORD/$$.tmp\"\n"
                   "mv \"$ORVEX_STUB_RECORD/$$.tmp\" \"$ORVEX_STUB_RECORD/$$\"\n");
        // Closed before the execute bits are set, because a system may refuse to run a file that
        // is still open for writing.
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions(permissions)));
    }
    QStringList recorded() const { return QDir(records.path()).entryList({"[0-9]*"}, QDir::Files); }
    // Gives two entries, the argument count and the directory. Skipping empty parts drops the
    // piece after the final newline, and a file that cannot be read gives an empty list.
    QStringList record(const QString& pid) const
    {
        return QString::fromUtf8(fileBytes(QDir(records.path()).filePath(pid)))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Declared before the record directory, so it is taken first and given up last. The destructor
    // body removes the stubs while the lock is still held.
    ProgramDirLock lock;
    QTemporaryDir records;
};

// Kept as plain int because place() uses -1 for "no file", which a permission flag type could not
// express.
constexpr int readWrite = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
constexpr int executable =
    readWrite | int(QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);

} // namespace

TEST(MainWindowTools, EditingProgramActionsFollowTheFiles)
{
    freshSettings();
    const struct
    {
        int plotara;
        int quillon;
        bool plotaraEnabled;
        bool quillonEnabled;
    } cases[] = {{-1, -1, false, false},
                 {readWrite, executable, false, true},
                 {executable, -1, true, false}};
    EditingProgramStubs stubs;
    for (const auto& c : cases) {
        // The files must be in place before the window is built, as the actions are checked
        // straight after construction. The second row shows that a file which exists but cannot be
        // executed leaves its action disabled.
        stubs.place("plotara", c.plotara);
        stubs.place("quillon", c.quillon);
        MainWindow window;
        EXPECT_EQ(action(window, "actStaticPlotara")->isEnabled(), c.plotaraEnabled);
        EXPECT_EQ(action(window, "actQuillon")->isEnabled(), c.quillonEnabled);
    }
}

TEST(MainWindowTools, EditingProgramsStartDetachedWithoutArguments)
{
    freshSettings();
    EditingProgramStubs stubs;
    stubs.place("plotara", executable);
    stubs.place("quillon", executable);
    MainWindow window;
    QTemporaryDir workDir;
    const QString previous = QDir::currentPath();
    // A detached process inherits the current directory, so moving to an otherwise unused one
    // makes the recorded path telling. The old directory comes back before the checks, so a
    // failing ASSERT cannot leave later tests elsewhere.
    ASSERT_TRUE(QDir::setCurrent(workDir.path()));

    action(window, "actStaticPlotara")->trigger();
    // The same program is started twice on purpose: a copy already running must not stop a second
    // start. With the one start of the other program this makes the three records awaited below.
    action(window, "actStaticPlotara")->trigger();
    action(window, "actQuillon")->trigger();
    QDir::setCurrent(previous);

    ASSERT_TRUE(eventually([&] { return stubs.recorded().size() == 3; }))
        << stubs.recorded().join(' ').toStdString();
    // "0" means no arguments were passed. The script prints the directory with links resolved, so
    // the expected path must be the canonical one; the plain temporary path may go through a
    // symbolic link.
    for (const QString& pid : stubs.recorded())
        EXPECT_EQ(stubs.record(pid), QStringList({"0", QDir(workDir.path()).canonicalPath()}));
}

TEST(MainWindowTools, EachStaticMapIsReportedOnce)
{
    QTemporaryDir dir;
    // Both maps differ in title and file name alone: "north" gives the title "Map north" in
    // north.xml, and the log line expected at the end carries both parts.
    for (const char* name : {"north", "south"}) {
        MapData data;
        data.title = QStringLiteral("Map %1").arg(QLatin1String(name));
        MapGroup group;
        group.name = group.styleClass = QStringLiteral("x");
        group.polygons.append(MapPolygon{
            "sq", {QGeoCoordinate(47, 8), QGeoCoordinate(47, 8.1), QGeoCoordinate(47.1, 8.1)}});
        data.groups.append(group);
        OrvexXmlMapFile file;
        ASSERT_TRUE(
            file.open(QFileInfo(dir.filePath(QStringLiteral("%1.xml").arg(QLatin1String(name)))),
                      MapFile::XmlFormat, MapFile::WriteMode));
        file.write(data);
        // The result is checked here because a map that was not fully written would otherwise show
        // up later as a confusing missing log line.
        ASSERT_TRUE(file.close());
    }
    QFile index(dir.filePath(QStringLiteral("map.idx")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The index names its maps without a directory, so they have to be resolved against the place
    // of the index and not the working directory.
    index.write(
        "<maps><file format=\"xml\">north.xml</file><file format=\"xml\">south.xml</file></maps>");
    index.close();

    freshSettings();
    Config config;
    config.mapTileService = false;
    config.mapIndex = index.fileName();
    writeSettings(config);
    MainWindow window;
    window.init();
    const QString log = logText(window);
    // Counted instead of merely searched for, since a map reported twice would also contain the
    // text.
    EXPECT_EQ(log.count(QStringLiteral("Loading map: Map north (north.xml)")), 1)
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Loading map: Map south (south.xml)")), 1);
}

namespace {

// Runs the layout dialog once: removes the named layout, types the name and
// presses OK or Cancel; the warning box expected after it is confirmed and its
// text kept.
struct LayoutDialogRun
{
    // An empty value removes nothing.
    QString remove;
    // A null string leaves the edit field as it is; an empty but non-null one would clear it.
    QString name;
    bool accept = true;
    bool warns = false;
};

QString runLayoutDialog(MainWindow& window, const LayoutDialogRun& run)
{
    QString warning;
    // The run is copied into the step while the warning is captured by reference. That reference
    // holds because the trigger below does not return before the dialog has closed.
    onNextModal([&warning, run](QDialog* dialog) {
        ASSERT_NE(qobject_cast<MapLayoutSaveWindow*>(dialog), nullptr);
        auto* names = dialog->findChild<QComboBox*>(QStringLiteral("cboMapLayout"));
        if (!run.remove.isEmpty()) {
            names->setCurrentIndex(names->findText(run.remove));
            dialog->findChild<QPushButton*>(QStringLiteral("btnDelete"))->click();
        }
        if (!run.name.isNull())
            names->setEditText(run.name);
        // Armed before the dialog is accepted, since the warning box blocks inside that call. When
        // no warning is expected nothing is armed, so no leftover step waits for a later dialog.
        if (run.warns)
            onNextModal([&warning](QDialog* box) {
                if (auto* message = qobject_cast<QMessageBox*>(box))
                    warning = message->text();
                box->accept();
            });
        if (run.accept)
            dialog->accept();
        else
            dialog->reject();
    });
    action(window, "actSaveLayout")->trigger();
    return warning;
}

// Returns an empty list when the action has no menu, so a comparison fails with readable output
// instead of crashing on a null pointer.
QStringList menuNames(const MainWindow& window)
{
    QStringList names;
    if (QMenu* menu = action(window, "actLoadLayout")->menu())
        for (const QAction* entry : menu->actions())
            names << entry->text();
    return names;
}

} // namespace

TEST(MainWindowTools, LayoutDialogRefusesDefaultAndKeepsRemovalsOnCancel)
{
    freshSettings();
    const QString layoutPath = configFilePath(QStringLiteral("layout"));
    QFile::remove(layoutPath);
    MainWindow window;
    window.init();
    ASSERT_EQ(menuNames(window), QStringList({"default"}));

    EXPECT_EQ(runLayoutDialog(window, {{}, QStringLiteral("default"), true, true}),
              QStringLiteral("\"default\" layout is read only."));
    EXPECT_EQ(menuNames(window), QStringList({"default"}));
    EXPECT_TRUE(QFile::exists(layoutPath)); // written after every use

    // The reserved name is matched by exact case: "default" is refused above, while "Default" is
    // stored as an ordinary layout and is listed beside it.
    EXPECT_TRUE(runLayoutDialog(window, {{}, QStringLiteral("Default"), true}).isEmpty());
    EXPECT_TRUE(runLayoutDialog(window, {{}, QStringLiteral("Approach"), true}).isEmpty());
    EXPECT_EQ(menuNames(window), QStringList({"default", "Approach", "Default"}));

    // The removal takes effect when the delete button is clicked, so rejecting the dialog
    // afterwards does not bring the layout back.
    runLayoutDialog(window, {QStringLiteral("Approach"), QString(), false});
    EXPECT_EQ(menuNames(window), QStringList({"default", "Default"}));
    // Loads the file into a separate store to show that the removal reached the disk and not just
    // the menu. The built-in default is not among the names that layoutNames returns.
    MapLayout stored;
    stored.initDefaultLayout(0, 0);
    stored.load(layoutPath);
    EXPECT_EQ(stored.layoutNames(), QStringList({"Default"}));
    QFile::remove(layoutPath);
}

// Each opening hands the window the values in force at that moment.
TEST(MainWindowTools, ToolWindowsRefreshOnEveryOpening)
{
    freshSettings();
    Config config;
    config.mapTileService = false;
    config.sensorLocation = QGeoCoordinate(47.5, 8.25);
    writeSettings(config);
    MainWindow window;
    window.init();

    action(window, "actRangeRingsSettings")->trigger();
    auto* rings = window.findChild<RangeRingWindow*>();
    ASSERT_NE(rings, nullptr);
    // Emptied first, so that the text found afterwards can only come from the sensor location that
    // the button fills in.
    child<QLineEdit>(*rings, "edtCenter")->clear();
    child<QPushButton>(*rings, "btnSensorLocation")->click();
    EXPECT_EQ(child<QLineEdit>(*rings, "edtCenter")->text(),
              formatCoordinate(config.sensorLocation, CoordinateTextStyle::DmsCompact));

    action(window, "actWeatherIntensity")->trigger();
    auto* intensity = window.findChild<WeatherIntensityWindow*>();
    ASSERT_NE(intensity, nullptr);
    intensity->hide();
    auto* canvas = child<GeoWidget>(window, "geoWidget");
    const bool wasVisible = canvas->mapDisplay()->weatherMap()->isLevelVisible(3);
    // Changes the level on the map behind the window's back while it is hidden. Flipping the
    // current value, instead of setting a fixed one, makes the check work whatever the level's
    // default is.
    canvas->mapDisplay()->weatherMap()->setLevelVisibility(3, !wasVisible);
    action(window, "actWeatherIntensity")->trigger();
    QPushButton* level3 = nullptr;
    for (QPushButton* button : intensity->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Level 3"))
            level3 = button;
    // The level buttons are told apart by their text, so a changed caption ends the test here and
    // not with a null access below.
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(level3->isChecked(), !wasVisible);
}
