/*
 * Runs the GUI side of the display, while a data engine handles the input, on a thread of its own
 * if it wants one. Commands go to the engine as queued calls, and its open and close answers
 * return with a session number that InputSession checks. Tracks, weather and video are pulled from
 * mailboxes every 100 ms and handed to the map layers, and one-second timers refresh the lists
 * from the last snapshot. The constructor wires the parts, init() loads settings and maps, and
 * applyConfig() pushes settings to the layers. Closing goes through ShutdownSequence, which stops
 * the engine before the window may go.
 */
#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "aboutwindow.h"
#include "apppaths.h"
#include "catalex_library.h"
#include "changelogwindow.h"
#include "cheatsheetwindow.h"
#include "coordinatetext.h"
#include "dialogs/bingmapsdownloaderwindow.h"
#include "dialogs/configwindow.h"
#include "dialogs/maplayoutsavewindow.h"
#include "dialogs/mapwindow.h"
#include "dialogs/rangeringwindow.h"
#include "dialogs/replaywindow.h"
#include "dialogs/rotationwindow.h"
#include "dialogs/setcenterwindow.h"
#include "dialogs/tracklabelformatwindow.h"
#include "dialogs/weatherintensitywindow.h"
#include "filereader.h"
#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geosensormap.h"
#include "geotrackdisplay.h"
#include "geovideomap.h"
#include "geoweathermap.h"
#include "geowidget.h"
#include "listrows.h"
#include "manualopener.h"
#include "maplayout.h"
#include "messagelog.h"
#include "pipeline/dataengine.h"
#include "pipeline/logfilter.h"
#include "pipeline/replayspeed.h"
#include "projector.h"
#include "readouts.h"
#include "recfile.h"
#include "sensorinfo.h"
#include "shutdownsequence.h"
#include "statswindow.h"
#include "stellbase.h"
#include "uistate.h"
#include "wendrel.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QToolButton>

#include <algorithm>

// Filled by init() from stellbase.dat beside the program and read by updateTrackList() for the
// country of an address. It stands outside the unnamed namespace, so its name has external
// linkage.
velmara::stellbase::Stellbase referenceDatabase;

namespace {
const QString uiGroup = QStringLiteral("MainWindow");
constexpr int logLineLimit = 10000;
constexpr int statusMessageMs = 8000;
constexpr int listRefreshMs = 1000;

// The Mode S library keeps the handler's pointer for the life of the process.
ModeSLogHandler* modeSLogHandler()
{
    // Made on the first call and not deleted, so the pointer stays valid even while static objects
    // are destroyed at exit.
    static ModeSLogHandler* const handler = new ModeSLogHandler;
    return handler;
}

// Rows hold one line each and share one height: the style's, raised when a
// new row's content needs more. A row measured to a size of its own would
// stand shorter than the rest, so it goes back to the shared height.
void fitRowHeight(QTableView* table, int row)
{
    QHeaderView* rows = table->verticalHeader();
    table->resizeRowToContents(row);
    const int height = table->rowHeight(row);
    // With a shared height of 30, a row measured at 34 raises the shared height to 34, and
    // setDefaultSectionSize() resizes the existing rows with it. A row measured at 26 is set back
    // to 30.
    if (height > rows->defaultSectionSize())
        rows->setDefaultSectionSize(height);
    else if (height != rows->defaultSectionSize())
        rows->resizeSection(row, rows->defaultSectionSize());
}

const QString& inactiveAlertStyle()
{
    static const QString style = QStringLiteral("color: white; background-color: gray");
    return style;
}

const QString& activeAlertStyle()
{
    static const QString style = QStringLiteral("color: white; background-color: green");
    return style;
}

// Creates a tool window on its first use; later uses find the same object.
template <typename Window, typename... Args>
void makeOnce(QPointer<Window>& window, Args... args)
{
    // The QPointer turns null when its window is destroyed, so the next call builds a new one.
    // While the window exists, the arguments are ignored; values that may change between two
    // openings must be set by the caller after this call.
    if (!window)
        window = new Window(args...);
}
} // namespace

// Gives a path inside the program's own directory, so the search path of the system plays no part.
// For "quillon" the file name is quillon.exe on Windows and quillon elsewhere. initUi() tests the
// same path that startSiblingProgram() starts.
QString siblingProgramPath(const QString& baseName)
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    return QCoreApplication::applicationDirPath() + u'/' + baseName + suffix;
}

// Returns true only when the settings were read from `path`. For a damaged file load() is not
// called, so `config` keeps the values it came in with, and these are what goes into the fresh
// file. A failed write after a good load is logged but still returns true. init() does not use the
// result: it goes on with whatever `config` holds.
bool loadAndCompleteSettings(Config& config, const QString& path,
                             const std::function<void(LogLevel, const QString&)>& log)
{
    // A damaged file is set aside, never written over: it may still hold what the
    // user needs to set the program up again.
    if (Config::isDamagedFile(path)) {
        const QString kept =
            path + u'.' +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
            QStringLiteral(".damaged");
        // QFile::rename() refuses to overwrite an existing file, so a copy set aside earlier
        // survives. The time in the name, down to the second, makes such a clash rare.
        if (!QFile::rename(path, kept)) {
            log(LogLevel::Warning,
                QCoreApplication::translate("MainWindow",
                                            "Settings file is damaged, it is left unchanged: %1")
                    .arg(path));
            return false;
        }
        log(LogLevel::Warning,
            QCoreApplication::translate(
                "MainWindow", "Settings file is damaged, it is kept as %1 and the defaults are "
                              "used: %2")
                .arg(kept, path));
        config.save(path);
        return false;
    }
    // An unreadable file is left alone: writing the defaults over it would
    // lose the user's settings.
    QStringList problems;
    if (!config.load(path, &problems)) {
        log(LogLevel::Warning,
            QCoreApplication::translate("MainWindow",
                                        "Settings file cannot be read, it is left unchanged: %1")
                .arg(path));
        return false;
    }
    // A problem with a single setting does not fail the load. It is logged before the save below
    // rewrites the file it was found in.
    for (const QString& problem : std::as_const(problems))
        log(LogLevel::Warning, problem);
    if (!config.save(path))
        log(LogLevel::Warning,
            QCoreApplication::translate("MainWindow", "Failed to save settings file: %1")
                .arg(path));
    return true;
}

// The order of the steps matters. initUi() makes the log pane before a message can reach
// showLog(), and the projector exists before the displays and the engine that take its pointer.
// Settings, maps and the saved window state are left to init(), so the members that depend on
// them, such as currentSensor, are not usable until that has run.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), lblScale(new QLabel(this)),
      lblRotation(new QLabel(this)), lblCanvasPos(new QLabel(this)),
      lblCursorCoord(new QLabel(this)), lblLocalTime(new QLabel(this)), lblUtcTime(new QLabel(this))
{
    ui->setupUi(this);
    // Qt on X11 writes an empty title to WM_NAME and the display name only to
    // _NET_WM_NAME: tools that search windows by name read WM_NAME.
    setWindowTitle(QGuiApplication::applicationDisplayName());
    initUi();

    setLowestShownLogLevel(LogLevel(logThreshold));
    // From here on the relay can deliver messages to this window. showLog() writes them to
    // logPane, which initUi() has made above.
    LogRelay::instance()->setWindow(this);
    ast_log_handler_reg(asterixLogHandler);
    velmara::modes::Log::setLogHandler(modeSLogHandler());

    configDir = QDir(configDirPath());
    settingsFile = settingsFilePath();
    // One projector serves the map, the track layer, the engine and some of the dialogs, so a
    // coordinate lands on the same canvas point in all of them. The engine may use it from another
    // thread, so a change to its state later on would concern both threads.
    projector = new MercatorProjector;
    mapDisplay = new GeoMapDisplay(projector);
    ui->geoWidget->setMapDisplay(mapDisplay);
    layoutFile = configFilePath(QStringLiteral("layout"));
    mapLayout = new MapLayout(this);
    trackDisplay = new GeoTrackDisplay;
    trackDisplay->setProjector(projector);
    ui->geoWidget->setTrackDisplay(trackDisplay);
    snapshotMailbox = new Mailbox<Snapshot>;
    videoMailbox = new Mailbox<VideoBatch>;
    weatherMailbox = new Mailbox<WeatherProcessor::Picture>;
    dataEngine = new DataEngine(projector, snapshotMailbox, videoMailbox, weatherMailbox);

    // The queued commands carry a Config, a sensor and a speed: registered
    // before the first call.
    DataEngine::registerMetaTypes();
    qRegisterMetaType<PaintStats>("PaintStats");
    qRegisterMetaType<DropStats>("DropStats");

    // moveToThread() comes before start(), so init() runs on the new thread as soon as it has
    // started. The engine and the thread object are deleted through `finished`, which is why the
    // stopEngine hook below deletes the engine only when there is no thread.
    if (DataEngine::wantsDataThread()) {
        dataThread = new QThread;
        dataEngine->moveToThread(dataThread);
        connect(dataThread, &QThread::started, dataEngine, &DataEngine::init);
        connect(dataThread, &QThread::finished, dataEngine, &QObject::deleteLater);
        connect(dataThread, &QThread::finished, dataThread, &QObject::deleteLater);
        dataThread->start(QThread::InheritPriority);
    } else {
        dataEngine->init();
    }

    // Through the relay, whose queue for this thread is bounded under a flood.
    connect(dataEngine, &DataEngine::logMessage, LogRelay::instance(), &LogRelay::post,
            Qt::DirectConnection);
    // Queued even when the engine lives on the GUI thread: the handlers then run from the event
    // loop and not inside the engine call that emitted the signal.
    connect(dataEngine, &DataEngine::inputOpened, this, &MainWindow::onInputOpened,
            Qt::QueuedConnection);
    connect(dataEngine, &DataEngine::inputOpenFailed, this, &MainWindow::onInputOpenFailed,
            Qt::QueuedConnection);
    connect(dataEngine, &DataEngine::inputClosed, this, &MainWindow::onInputClosed,
            Qt::QueuedConnection);
    connect(dataEngine, &DataEngine::replayProgress, this, &MainWindow::onReplayProgress,
            Qt::QueuedConnection);
    // The antenna signals go straight to the map display and not through this window, so the
    // disconnectEngine hook below does not cut them.
    connect(dataEngine, &DataEngine::antennaRotated, mapDisplay,
            &GeoMapDisplay::updateRadarSensorMapAntennaAzimuth, Qt::QueuedConnection);
    connect(dataEngine, &DataEngine::antennaNorthCrossed, mapDisplay,
            &GeoMapDisplay::updateRadarSensorMapAntennaNorthMark, Qt::QueuedConnection);

    // Qt's default coarse timer may be off by five percent; the precise type keeps the ten pulls a
    // second evenly spaced.
    pullTimer.setTimerType(Qt::PreciseTimer);
    connect(&pullTimer, &QTimer::timeout, this, &MainWindow::pullSnapshots);
    pullTimer.start(100);

    connect(ui->actSettings, &QAction::triggered, this, &MainWindow::showConfigWindow);
    connect(ui->actExit, &QAction::triggered, this, &MainWindow::exitApplication);
    connect(ui->actStart, &QAction::triggered, this, &MainWindow::openInput);
    // The action has already toggled when `triggered` arrives, so isChecked() gives the wanted
    // state, not the earlier one.
    connect(ui->actPause, &QAction::triggered, this,
            [this] { pauseInput(ui->actPause->isChecked()); });
    connect(ui->actStop, &QAction::triggered, this, &MainWindow::closeInput);
    connect(ui->actOpenFile, &QAction::triggered, this, &MainWindow::openRecordingFile);
    connect(ui->actReplayWindow, &QAction::triggered, this, &MainWindow::showReplayWindow);
    connect(ui->actFullScreen, &QAction::triggered, this, &MainWindow::toggleFullScreen);
    connect(ui->actSaveLayout, &QAction::triggered, this, &MainWindow::showLayoutSaveWindow);
    connect(ui->actRotate, &QAction::triggered, this, &MainWindow::showRotationWindow);
    connect(ui->actSetCenter, &QAction::triggered, this, &MainWindow::showSetCenterWindow);
    // The layers stay with the compositor for its lifetime; only the objects are wired.
    GeoSensorMap* sensorLayer = mapDisplay->sensorMap().data();
    GeoWeatherMap* weatherLayer = mapDisplay->weatherMap().data();
    GeoRangeRingMap* ringLayer = mapDisplay->rangeRingMap().data();
    GeoVideoMap* videoLayer = mapDisplay->videoMap().data();
    GeoWidget* canvas = ui->geoWidget;
    connect(ui->actSensorMap, &QAction::toggled, sensorLayer, &GeoSensorMap::setVisibility);
    connect(ui->actWeatherMap, &QAction::toggled, weatherLayer, &GeoWeatherMap::setVisibility);
    connect(weatherLayer, &GeoWeatherMap::message, this, &MainWindow::showLog);
    connect(ui->actWeatherIntensity, &QAction::triggered, this,
            &MainWindow::showWeatherIntensityWindow);
    connect(ui->actRangeRingsMap, &QAction::toggled, ringLayer, &GeoRangeRingMap::setVisibility);
    connect(ui->actRangeRingsSetCenter, &QAction::triggered, canvas,
            &GeoWidget::startSettingRangeRingsCenter);
    connect(ui->actRangeRingsSettings, &QAction::triggered, this, &MainWindow::showRangeRingWindow);
    connect(ui->actMapStatic, &QAction::triggered, this, &MainWindow::showMapWindow);
    connect(ui->actToggleStaticMaps, &QAction::toggled, mapDisplay,
            &GeoMapDisplay::setStaticMapsVisibility);
    // Wired to `triggered` and not to `toggled`, so the setChecked() in init() does not reach the
    // map. Code that changes the check mark must set the map's visibility itself, as init() does.
    connect(ui->actTileMap, &QAction::triggered, mapDisplay,
            [this] { mapDisplay->setTileMapVisibility(ui->actTileMap->isChecked()); });
    connect(ui->actBingMapsDownloader, &QAction::triggered, this,
            &MainWindow::showBingMapsDownloaderWindow);
    connect(ui->actStaticPlotara, &QAction::triggered, this, &MainWindow::launchStaticPlotara);
    // Action and dock follow each other: the action shows or hides the dock, and a dock closed by
    // its own button clears the check mark. setChecked() emits nothing when the state is
    // unchanged, which ends the loop. The alert list below is wired the same way.
    connect(ui->actTrackList, &QAction::toggled, ui->dwTrackList, &QWidget::setVisible);
    connect(ui->dwTrackList, &QDockWidget::visibilityChanged, ui->actTrackList,
            &QAction::setChecked);
    connect(ui->actTrackLabel, &QAction::toggled, trackDisplay, &GeoTrackDisplay::showLabel);
    connect(ui->actTrackLabelFormat, &QAction::triggered, this,
            &MainWindow::showTrackLabelFormatWindow);
    connect(ui->actFollowSelectedTrack, &QAction::toggled, canvas,
            &GeoWidget::setFollowSelectedTrack);
    connect(ui->actAlertList, &QAction::toggled, ui->dwAlertList, &QWidget::setVisible);
    connect(ui->dwAlertList, &QDockWidget::visibilityChanged, ui->actAlertList,
            &QAction::setChecked);
    connect(ui->actChangeLog, &QAction::triggered, this, &MainWindow::showChangelog);
    connect(ui->actHelp, &QAction::triggered, this, &MainWindow::showHelp);
    connect(ui->actCheatSheet, &QAction::triggered, this, &MainWindow::showCheatSheet);
    connect(ui->actAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->actQuillon, &QAction::triggered, this, &MainWindow::launchQuillon);
    connect(ui->actStatistics, &QAction::triggered, this, &MainWindow::showStatsWindow);
    connect(ui->actResizeMainWindow, &QAction::triggered, this, &MainWindow::resizeMainWindow);
    connect(ui->actZoomIn, &QAction::triggered, canvas, &GeoWidget::zoomIn);
    connect(ui->actZoomOut, &QAction::triggered, canvas, &GeoWidget::zoomOut);
    connect(ui->actRotateRight, &QAction::triggered, canvas, &GeoWidget::rotateClockWise);
    connect(ui->actRotateLeft, &QAction::triggered, canvas, &GeoWidget::rotateCounterClockWise);
    connect(ui->actRotateNorthUp, &QAction::triggered, canvas, &GeoWidget::rotateNorthUp);
    connect(ui->actMoveLeft, &QAction::triggered, canvas, &GeoWidget::moveLeft);
    connect(ui->actMoveRight, &QAction::triggered, canvas, &GeoWidget::moveRight);
    connect(ui->actMoveUp, &QAction::triggered, canvas, &GeoWidget::moveUp);
    connect(ui->actMoveDown, &QAction::triggered, canvas, &GeoWidget::moveDown);
    // "+" as the cheat sheet names it, also from the keypad; "=" stays the first.
    ui->actZoomIn->setShortcuts({QKeySequence(Qt::Key_Equal), QKeySequence(Qt::Key_Plus),
                                 QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)});
    ui->actZoomOut->setShortcuts(
        {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)});
    // The arrows move the map while it has the keyboard; lists and fields keep theirs.
    for (QAction* move : {ui->actMoveLeft, ui->actMoveRight, ui->actMoveUp, ui->actMoveDown}) {
        // A shortcut with widget context fires only for widgets the action was added to, so the
        // canvas needs the addAction() call as well.
        move->setShortcutContext(Qt::WidgetShortcut);
        canvas->addAction(move);
    }
    // Gives the canvas the keyboard at start, so the arrow keys move the map before the first
    // click on it.
    canvas->setFocus();
    connect(mapLayout, &MapLayout::currentLayoutChanged, canvas, &GeoWidget::changeViewPort);
    connect(mapLayout, &MapLayout::saveViewport, canvas, &GeoWidget::saveViewport);
    // The rings can also change their visibility without this action; the check mark then follows.
    connect(ringLayer, &GeoRangeRingMap::visibilityChanged, ui->actRangeRingsMap,
            &QAction::setChecked);
    connect(mapDisplay, &GeoMapDisplay::staticMapLoaded, this, &MainWindow::showMapLoadInfo);
    connect(mapDisplay, &GeoMapDisplay::logMessage, this, &MainWindow::showLog);
    connect(canvas, &GeoWidget::cursorMoved, this, &MainWindow::showCursorPosition);
    connect(canvas, &GeoWidget::zoomChanged, this, &MainWindow::showCurrentZoom);
    connect(canvas, &GeoWidget::rotationChanged, this, &MainWindow::showCurrentRotation);
    connect(canvas, &GeoWidget::trackSelected, this, &MainWindow::selectTrackInList);
    connect(&trackListTimer, &QTimer::timeout, this, &MainWindow::updateTrackList);
    connect(&alertListTimer, &QTimer::timeout, this, &MainWindow::updateAlertList);
    connect(ui->actVideoMap, &QAction::toggled, videoLayer, &GeoVideoMap::setVisibility);

    // The sequence decides when each step of the shutdown runs, and the hooks say how it is done
    // in this window. They use dataEngine and dataThread through `this`, so they see the values at
    // the time of the call, not those of today's wiring.
    ShutdownSequence::Hooks hooks;
    hooks.requestInputClose = [this] {
        // stop() keeps the session number, so the engine's close confirmation still passes
        // acceptEnded(). onInputEnded() needs that to go on to stopDataThread().
        input.stop();
        QMetaObject::invokeMethod(dataEngine, &DataEngine::closeInput, Qt::QueuedConnection);
    };
    // Cuts the connections whose receiver is this window. Those to the map display, the log relay
    // and the statistics window stay.
    hooks.disconnectEngine = [this] {
        if (dataEngine)
            disconnect(dataEngine, nullptr, this, nullptr);
    };
    // Both pointers end up null in either mode, so the destructor and the `if (dataEngine)` checks
    // elsewhere skip their work afterwards. With a thread, the engine must not be deleted here,
    // since `finished` does that. Without one, nothing else deletes it. The result is what
    // stopThread() reports; without a thread it is true.
    hooks.stopEngine = [this](int waitMs) {
        bool stopped = true;
        if (dataThread) {
            stopped = stopThread(dataThread, waitMs);
            dataThread = nullptr;
        } else {
            delete dataEngine;
        }
        dataEngine = nullptr;
        return stopped;
    };
    hooks.closeWindow = [this] { close(); };
    hooks.log = [this](LogLevel level, const QString& text) { showLog(level, text); };
    shutdown = new ShutdownSequence(std::move(hooks), this);
}

MainWindow::~MainWindow()
{
    // After a normal close the stopEngine hook has set dataThread to null and nothing happens
    // here. The branch is for a window destroyed while its thread still runs, since the engine
    // works with objects that this window has set up.
    if (dataThread && dataThread->isRunning())
        stopThread(dataThread, 5000);
}

void MainWindow::initUi()
{
    // Checked once at start: a helper program that is missing now leaves its action grey for the
    // whole run, even if it is installed later.
    ui->actQuillon->setEnabled(
        QFileInfo(siblingProgramPath(QStringLiteral("quillon"))).isExecutable());
    ui->actStaticPlotara->setEnabled(
        QFileInfo(siblingProgramPath(QStringLiteral("plotara"))).isExecutable());

    setupReplaySpeedMenu();
    // A click opens the menu at once instead of triggering the action. The menu itself is attached
    // later, by updateLayoutMenu().
    if (auto* button = qobject_cast<QToolButton*>(ui->tbView->widgetForAction(ui->actLoadLayout)))
        button->setPopupMode(QToolButton::InstantPopup);

    // No sort marker until the user sorts: the rows come in arrival order.
    ui->tblTrackList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // setSortingEnabled() sorts at once by the current indicator, so the -1 above has to be set
    // before this call. The alert list below keeps the same order.
    ui->tblTrackList->setSortingEnabled(true);
    ui->tblTrackList->setStyleSheet(
        QStringLiteral("QTableView::item:selected { background-color: palette(highlight); color: "
                       "palette(highlighted-text);}"));
    // Gives the three labels their starting look; pullSnapshots() comes back to them only when a
    // flag changes.
    updateAlertStatus(Alert::Msaw, false);
    updateAlertStatus(Alert::Apw, false);
    updateAlertStatus(Alert::Stca, false);
    ui->tblAlertList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ui->tblAlertList->setSortingEnabled(true);

    // The log keeps the latest lines only: a long run must not grow it without end.
    ui->txtLog->setMaximumBlockCount(logLineLimit);
    logPane = new MessagePane(ui->txtLog);

    // The placeholders fill the labels until their first real value. The clocks change at the
    // first timer tick, the other four when the canvas reports a zoom, a rotation or a cursor
    // move.
    const struct
    {
        QLabel* label;
        const char* placeholder;
    } fields[] = {{lblScale, "00000"},
                  {lblRotation, "ROT +000.00"},
                  {lblCanvasPos, "0000,0000"},
                  {lblCursorCoord, "000000N 0000000E"},
                  {lblLocalTime, "LCL 00:00:00"},
                  {lblUtcTime, "UTC 00:00:00"}};
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setItalic(false);
    for (const auto& field : fields) {
        field.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        field.label->setFont(mono);
        field.label->setTextFormat(Qt::PlainText);
        field.label->setText(QString::fromLatin1(field.placeholder));
        ui->statusbar->addPermanentWidget(field.label, 0);
    }

    connect(&clockTimer, &QTimer::timeout, this, &MainWindow::updateClock);
    // Two ticks a second keep the shown second at most about half a second late. A period of a
    // full second could skip one when the timer drifts.
    clockTimer.start(500);

    if (isDebugMode()) {
        setModeSLogThreshold(velmara::modes::Log::Debug);
        // Lowered before the message below, which showLog() drops while the threshold lies above
        // Debug.
        setLogThreshold(int(LogLevel::Debug));
        showLog(LogLevel::Debug, tr("Debug functions enabled"));
        QMenu* develop = ui->mbMainMenu->addMenu(tr("&Develop"));
        develop->addAction(ui->actResizeMainWindow);
    }
}

void MainWindow::setShutdownGuards(int confirmMs, int threadWaitMs)
{
    shutdown->setGuards(confirmMs, threadWaitMs);
}

bool MainWindow::dataThreadAbandoned() const
{
    return shutdown->abandoned();
}

// ---------------------------------------------------------------- start-up

void MainWindow::init()
{
    // Comes first because it sets firstLayout when no saved dock layout could be restored. The
    // flag is used further down, once the track list has its titles.
    restoreWindowState();
    const QString name = QGuiApplication::applicationDisplayName();
    showLogInfo(name + tr(" initilizing..."));
    showLogInfo(tr("Version: ") + name + u' ' + QCoreApplication::applicationVersion());
    showLogInfo(tr("Platform: ") + QGuiApplication::platformName());
    showLogInfo(tr("Runtime: Qt ") + QString::fromLatin1(qVersion()));
    showLogInfo(tr("Runtime: catalex ") + QString::fromUtf8(ast_library_version()));
    showLogInfo(tr("Runtime: wendrel ") +
                QString::fromStdString(velmara::modes::Wendrel::version()));
    showLogInfo(QStringLiteral("PID: ") + QString::number(QCoreApplication::applicationPid()));
    showLogInfo(tr("Location: ") + QCoreApplication::applicationFilePath());
    showLogInfo(tr("Working Dir: ") + QDir::currentPath());
    if (isPortableMode())
        showLogInfo(tr("Mode: Portable"));
    showLogInfo(tr("Projection: Mercator"));
    showLogInfo(tr("Config dir: ") + configDir.absolutePath());
    showLogInfo(tr("Loading configuration: ") + settingsFile);

    loadAndCompleteSettings(m_config, settingsFile,
                            [this](LogLevel level, const QString& text) { showLog(level, text); });
    // Needs the settings loaded above. It also sets currentSensor, without which openInput()
    // refuses to start.
    applyConfig();

    // The database is optional: when the file is missing or fails to load, the start goes on with
    // a line in the log.
    const QFileInfo reference(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("stellbase.dat")));
    if (reference.exists()) {
        showLogInfo(tr("Loading stellbase database: %1").arg(reference.fileName()));
        if (!referenceDatabase.loadFromDataFile(reference))
            showLog(LogLevel::Warning,
                    tr("Failed to load stellbase database: %1").arg(reference.fileName()));
    } else {
        showLogInfo(tr("Loading stellbase database: NOT FOUND (%1).")
                        .arg(QDir::toNativeSeparators(reference.absoluteFilePath())));
    }

    // Must come before the next two steps. The dock is fitted to the width of the column titles,
    // and the view has a selection model to connect to only after setModel(). Giving the view
    // another model later would replace the selection model and lose the connection below.
    clearTrackList();
    if (firstLayout)
        fitTrackListDock();
    connect(ui->tblTrackList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::trackListSelectionChanged);
    clearAlertList();

    setTileProviders();
    mapDisplay->setTileMapVisibility(m_config.mapTileVisible);
    ui->actTileMap->setChecked(m_config.mapTileVisible);
    logOfflineProviders();
    findMapDirectory();
    showLogInfo(tr("Map dir: %1").arg(mapDir.absolutePath()));
    // Uses mapDir and mapIndexFile, which findMapDirectory() has just set. showMapLoadInfo()
    // processes events while the maps load, so timers and user actions can run before init() has
    // finished. Whatever their handlers need must be set up above this line.
    loadStaticMaps();

    // The layer and its action are both set, here and for the layers below. setChecked() emits
    // nothing when the action already has the state, so the check mark alone could leave the layer
    // out of step with the settings.
    mapDisplay->setStaticMapsVisibility(m_config.mapStaticVisible);
    ui->actToggleStaticMaps->setChecked(m_config.mapStaticVisible);
    GeoRangeRingMap* rings = mapDisplay->rangeRingMap().data();
    rings->setRings(m_config.displayCenterCoordinate, m_config.mapRangeRingNumber,
                    m_config.mapRangeRingDistance);
    rings->setVisibility(m_config.mapRangeRingVisible);
    ui->actRangeRingsMap->setChecked(m_config.mapRangeRingVisible);
    mapDisplay->sensorMap()->setVisibility(m_config.mapSensorVisible);
    ui->actSensorMap->setChecked(m_config.mapSensorVisible);
    mapDisplay->weatherMap()->setVisibility(m_config.mapWeatherVisible);
    ui->actWeatherMap->setChecked(m_config.mapWeatherVisible);
    mapDisplay->videoMap()->setVisibility(m_config.mapVideoVisible);
    ui->actVideoMap->setChecked(m_config.mapVideoVisible);

    double x = 0;
    double y = 0;
    const QGeoCoordinate centre = m_config.displayCenterCoordinate;
    // The default layout is placed in projected units, so the configured centre goes through the
    // projector first. It is set up before load() reads the stored layouts.
    projector->forward(x, y, centre.latitude(), centre.longitude());
    mapLayout->initDefaultLayout(x, y);
    showLogInfo(tr("Loading layouts: ") + layoutFile);
    mapLayout->load(layoutFile);
    updateLayoutMenu();
    showLogInfo(tr("Current layout: ") + mapLayout->currentLayout());
    showLogInfo(name + tr(" initilized."));
}

// A failed write is only logged: m_config keeps the new values and the program goes on with them
// for this run.
void MainWindow::saveConfig()
{
    if (!m_config.save(settingsFile))
        showLog(LogLevel::Warning, tr("Failed to save settings file: %1").arg(settingsFile));
}

void MainWindow::logOfflineProviders()
{
    // The table refers to the directories in m_config without copying them, which holds because it
    // lives only during this call. QT_TR_NOOP marks the texts for translation, and tr() in the
    // loop translates them when they are shown.
    const struct
    {
        bool offline;
        const QString& dir;
        const char* mode;
        const char* dirLine;
    } providers[] = {
        {m_config.mapBingOfflineOnly, m_config.mapBingTileDir,
         QT_TR_NOOP("Bing Maps is working in offline mode."), QT_TR_NOOP("Bing Maps tile dir: %1")},
        {m_config.mapGoogleOfflineOnly, m_config.mapGoogleTileDir,
         QT_TR_NOOP("Google Maps is working in offline mode."),
         QT_TR_NOOP("Google Maps tile dir: %1")},
        {m_config.mapOpenAipOfflineOnly, m_config.mapOpenAipTileDir,
         QT_TR_NOOP("OpenAIP is working in offline mode."), QT_TR_NOOP("OpenAIP tile dir: %1")},
        {m_config.mapTiandituOfflineOnly, m_config.mapTiandituTileDir,
         QT_TR_NOOP("Map World is working in offline mode."), QT_TR_NOOP("Map World tile dir: %1")},
        {m_config.mapFaaOfflineOnly, m_config.mapFaaTileDir,
         QT_TR_NOOP("FAA Charts is working in offline mode."),
         QT_TR_NOOP("FAA Charts tile dir: %1")},
    };
    for (const auto& provider : providers) {
        if (!provider.offline)
            continue;
        showLogInfo(tr(provider.mode));
        showLogInfo(tr(provider.dirLine).arg(provider.dir));
    }
}

// Sets mapDir and mapIndexFile together, so that both point to the same place. A configured index
// wins if it is a readable file. Otherwise the `map` directory is taken, beside the program in
// portable mode and under the current directory in normal mode. There a current directory named
// bin is left first: /opt/x/bin leads to /opt/x/map/map.idx. The fallback is not checked here;
// loadStaticMaps() logs it when it is missing.
void MainWindow::findMapDirectory()
{
    const QFileInfo configured(fromAppRelativePath(m_config.mapIndex));
    if (!m_config.mapIndex.isEmpty() && configured.isFile() && configured.isReadable()) {
        mapDir = configured.absoluteDir();
        mapIndexFile = configured.absoluteFilePath();
        return;
    }
    QDir dir(isPortableMode() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    if (!isPortableMode() && dir.dirName() == QLatin1String("bin"))
        dir.cdUp();
    // QDir::cd() leaves the directory unchanged when it has no `map` in it. The index is then
    // looked for directly in the base directory.
    dir.cd(QStringLiteral("map"));
    mapDir = dir;
    mapIndexFile = dir.absoluteFilePath(QStringLiteral("map.idx"));
}

void MainWindow::loadStaticMaps()
{
    // The style sheet first, so that the maps are built with its styles.
    QFileInfo styleSheet(fromAppRelativePath(m_config.mapStyleSheet));
    // Collects the paths tried, for the message when no style sheet is found: the configured file,
    // if there is one, then style.mss in the map directory. A configured file that does not exist
    // falls back to the second.
    QStringList looked;
    if (!m_config.mapStyleSheet.isEmpty())
        looked << QDir::toNativeSeparators(styleSheet.absoluteFilePath());
    if (m_config.mapStyleSheet.isEmpty() || !styleSheet.exists())
        styleSheet = QFileInfo(mapDir.filePath(QStringLiteral("style.mss")));
    looked << QDir::toNativeSeparators(styleSheet.absoluteFilePath());
    if (styleSheet.exists()) {
        showLogInfo(tr("Loading stylesheet: %1").arg(styleSheet.fileName()));
        mapDisplay->loadStyleSheet(styleSheet.absoluteFilePath());
    } else {
        showLogInfo(
            tr("Loading stylesheet: NOT FOUND (%1)").arg(looked.join(QStringLiteral(", "))));
    }
    const QFileInfo index(mapIndexFile);
    if (index.exists()) {
        showLogInfo(tr("Loading map index: %1").arg(index.fileName()));
        mapDisplay->loadMapIndex(index.absoluteFilePath());
    } else {
        showLogInfo(tr("Loading map index: NOT FOUND (%1)")
                        .arg(QDir::toNativeSeparators(index.absoluteFilePath())));
    }
}

// Runs at start and again after each accepted change in the settings or the replay window, so its
// steps must bear being repeated. It reaches the GUI side only: the engine gets its copy of the
// settings in openInput(), and a change made here takes effect there with the next start.
void MainWindow::applyConfig()
{
    const Qt::ToolButtonStyle style =
        m_config.displayToolbarText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (QToolBar* bar : {ui->tbMain, ui->tbView, ui->tbTrack, ui->tbAbout})
        bar->setToolButtonStyle(style);

    // readRecordingFileInfo() leaves both members alone when it fails. They are set by hand then,
    // so that the window shows the configured file without a start time and not the data of the
    // previous file.
    if (m_config.inputComm == InputMethod::RecordingFile) {
        const QFileInfo file(fromAppRelativePath(m_config.inputFileName.filePath()));
        if (!readRecordingFileInfo(file)) {
            recordingFile = file;
            recordingStartTime = QDateTime();
            showLog(LogLevel::Warning,
                    tr("Recording file is invalid: %1").arg(file.absoluteFilePath()));
        }
    }
    // Placed after the recording file is settled, since it logs the file's name and passes it to
    // the replay window.
    describeInput();

    currentSensor = m_config.sensor();
    // A missing sensor does not stop the rest of the settings from being applied. The layers get
    // the null pointer, and openInput() refuses to start until the settings give a sensor.
    if (!currentSensor) {
        if (m_config.sensorType == SensorInfo::Unknown)
            showLogInfo(tr("Unknown sensor type."));
        showLogInfo(tr("Failed to update sensor."));
    }

    const Config& c = m_config;
    mapDisplay->setStaticSymbolSize(QSize(c.mapStaticSymbolSize, c.mapStaticSymbolSize));
    GeoSensorMap* sensorLayer = mapDisplay->sensorMap().data();
    sensorLayer->setSensor(currentSensor);
    sensorLayer->setCoverageVisibility(c.mapSensorCoverageVisible);
    sensorLayer->setNorthMarkerVisibility(c.mapSensorRadarNorthMarkerVisible);
    sensorLayer->setAntennaLineVisibility(c.mapSensorRadarAntennaLineVisible);
    sensorLayer->setColor(c.mapSensorColor);
    sensorLayer->setNorthMarkerColor(c.mapSensorRadarNorthMarkerColor);
    sensorLayer->setAntennaLineColor(c.mapSensorRadarAntennaLineColor);
    GeoVideoMap* videoLayer = mapDisplay->videoMap().data();
    videoLayer->setSensor(currentSensor);
    mapDisplay->rangeRingMap()->setColor(c.mapRangeRingColor);
    mapDisplay->setSmoothPixmapTransform(c.mapSmoothPixmapTransform);
    mapDisplay->setBackgroundColor(c.mapBackgroundColor);

    GeoWeatherMap* weatherLayer = mapDisplay->weatherMap().data();
    // A weather picture is placed around the radar's location, so one left from an earlier sensor
    // has no meaning without a radar. handleWeatherPicture() refuses new pictures on the same
    // condition.
    if (!currentSensor || currentSensor->type() != SensorInfo::Radar)
        weatherLayer->clearPicture();
    weatherLayer->setColors(c.mapWeatherColors, c.mapWeatherOpacity);
    weatherLayer->setValidity(c.mapWeatherValidity);
    weatherLayer->setAutoVectorWidth(c.mapWeatherAutoVectorWidth);
    weatherLayer->setVectorWidth(c.mapWeatherVectorWidth);

    videoLayer->setHighColor(c.mapVideoHighColor);
    videoLayer->setLowColor(c.mapVideoLowColor);
    videoLayer->setHighOpacity(c.mapVideoHighOpacity);
    videoLayer->setLowOpacity(c.mapVideoLowOpacity);
    videoLayer->setThreshold(c.mapVideoThreshold);
    videoLayer->setValidity(c.mapVideoValidity);

    setTileProviders();
    mapDisplay->setTileCacheDir(fromAppRelativePath(c.mapTileCacheDir));
    mapDisplay->setTileProxy(c.mapTileUseProxy, c.mapTileProxyHostname, c.mapTileProxyPort,
                             c.mapTileProxyUser, c.mapTileProxyPassword,
                             c.mapTileProxyHostnameLookup);
    mapDisplay->setBingTileOptions(c.mapBingImagery, c.mapBingCulture,
                                   fromAppRelativePath(c.mapBingTileDir), c.mapBingSaveTileFiles,
                                   c.mapBingOfflinePriority, c.mapBingOfflineOnly);
    mapDisplay->setOpenAipTileOptions(c.mapOpenAipApiKey, fromAppRelativePath(c.mapOpenAipTileDir),
                                      c.mapOpenAipSaveTileFiles, c.mapOpenAipOfflinePriority,
                                      c.mapOpenAipOfflineOnly);
    mapDisplay->setGoogleTileOptions(
        c.mapGoogleLayer, c.mapGoogleHostLanguage, c.mapGoogleGeographyLocation,
        c.mapGoogleHiDpiTiles, fromAppRelativePath(c.mapGoogleTileDir), c.mapGoogleSaveTileFiles,
        c.mapGoogleOfflinePriority, c.mapGoogleOfflineOnly);
    const QString tiandituDir = fromAppRelativePath(c.mapTiandituTileDir);
    mapDisplay->setTiandituTileOptions(c.mapTiandituLayer, c.mapTiandituApiKey, tiandituDir,
                                       c.mapTiandituSaveTileFiles, c.mapTiandituOfflinePriority,
                                       c.mapTiandituOfflineOnly);
    mapDisplay->setTiandituAnnotationTileOptions(
        c.mapTiandituLayer, c.mapTiandituApiKey, tiandituDir, c.mapTiandituSaveTileFiles,
        c.mapTiandituOfflinePriority, c.mapTiandituOfflineOnly);
    mapDisplay->setFaaTileOptions(c.mapFaaChart, fromAppRelativePath(c.mapFaaTileDir),
                                  c.mapFaaSaveTileFiles, c.mapFaaOfflinePriority,
                                  c.mapFaaOfflineOnly);

    trackDisplay->setSymbolColor(m_config.trackSymbolColor);
    trackDisplay->setLabelColor(m_config.trackLabelColor);
    trackDisplay->setLabelSelectedColor(m_config.trackLabelSelectedColor);
    trackDisplay->setLabelAlertColor(m_config.trackLabelAlertColor);
    // Colour and opacity are separate settings and meet here: the opacity becomes the alpha value,
    // from 0 for transparent to 255 for solid.
    QColor background = m_config.trackLabelBackgroundColor;
    background.setAlpha(m_config.trackLabelBackgroundOpacity);
    trackDisplay->setLabelBackgroundColor(background);
}

// Index 0 is the top layer and 1 the bottom one. mapTileService rules both: when it is off,
// neither provider is enabled and the action is grey. When it is on, the bottom layer is enabled
// without further condition, while the top layer also needs its own switch.
void MainWindow::setTileProviders()
{
    mapDisplay->setTileMapProvider(0, m_config.mapTileService && m_config.mapTileTopLayerEnable,
                                   int(m_config.mapTileTopLayerProvider));
    mapDisplay->setTileMapProvider(1, m_config.mapTileService,
                                   int(m_config.mapTileBottomLayerProvider));
    ui->actTileMap->setEnabled(m_config.mapTileService);
}

void MainWindow::restoreWindowState()
{
    const QByteArray geometry = readUiState(uiGroup, QStringLiteral("windowGeometry"));
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        // First start: the form's own size can be taller than a laptop screen,
        // which hides the status bar; take most of the screen instead.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // On a free area of 1920 by 1080 the window becomes 1728 by 972, centred with 96
            // pixels left at each side and 54 above and below.
            const QRect available = screen->availableGeometry();
            const QSize size = available.size() * 0.9;
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
        }
    }
    const QByteArray state = readUiState(uiGroup, QStringLiteral("windowState"));
    // The 0 is a version number that must equal the one given to saveState() in saveWindowState().
    // Raising both together makes restoreState() refuse states saved for an older set of docks,
    // and the default sizes below are used instead.
    if (state.isEmpty() || !restoreState(state, 0)) {
        // The map gets most of the window; the track list is wide enough for
        // number, address and callsign, the log for a few lines.
        resizeDocks({ui->dwTrackList}, {std::max(width() / 3, 360)}, Qt::Horizontal);
        resizeDocks({ui->dwLog}, {std::max(height() / 6, 100)}, Qt::Vertical);
        firstLayout = true;
    }
    // Geometry is also kept per dock. restoreGeometry() refuses an empty array without changing
    // anything, so a first start needs no check here.
    ui->dwTrackList->restoreGeometry(readUiState(uiGroup, QStringLiteral("trackListGeometry")));
    ui->dwAlertList->restoreGeometry(readUiState(uiGroup, QStringLiteral("alertListGeometry")));
    ui->dwLog->restoreGeometry(readUiState(uiGroup, QStringLiteral("logGeometry")));
}

// The columns are as wide as their titles now; rows add a flag before the
// country code. The dock gives way only up to half the window, the map's share.
void MainWindow::fitTrackListDock()
{
    QTableView* table = ui->tblTrackList;
    const QMargins margins = ui->dwcTrackList->layout()->contentsMargins();
    const int icon = table->iconSize().isValid()
                         ? table->iconSize().width()
                         : table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
    // Adds up all that stands beside the text: the flag, two spaces, the frame on both sides, the
    // scroll bar and the margins of the dock. The scroll bar counts even while it is hidden, so it
    // does not take room from the columns when it appears.
    const int wanted = table->horizontalHeader()->length() + icon +
                       table->fontMetrics().horizontalAdvance(u' ') * 2 + 2 * table->frameWidth() +
                       table->verticalScrollBar()->sizeHint().width() + margins.left() +
                       margins.right();
    // In a window 1728 wide, `least` is 576 and the upper limit 864: a wanted width of 500 gives
    // 576, 700 stays 700, and 1000 gives 864. In a narrow window `least` beats the limit: at 600
    // wide the limit is 300, but the dock gets 360.
    const int least = std::max(width() / 3, 360);
    resizeDocks({ui->dwTrackList}, {std::max(least, std::min(wanted, width() / 2))},
                Qt::Horizontal);
}

void MainWindow::saveWindowState()
{
    // The chain stops at the first failed write, so a single warning covers them all and the
    // entries after it keep their earlier values.
    const bool saved =
        writeUiState(uiGroup, QStringLiteral("windowGeometry"), saveGeometry()) &&
        writeUiState(uiGroup, QStringLiteral("windowState"), saveState(0)) &&
        writeUiState(uiGroup, QStringLiteral("trackListGeometry"),
                     ui->dwTrackList->saveGeometry()) &&
        writeUiState(uiGroup, QStringLiteral("alertListGeometry"),
                     ui->dwAlertList->saveGeometry()) &&
        writeUiState(uiGroup, QStringLiteral("logGeometry"), ui->dwLog->saveGeometry());
    if (!saved)
        showLog(LogLevel::Warning, tr("Cannot save the window layout to %1.")
                                       .arg(QDir::toNativeSeparators(uiStateFilePath())));
}

// ---------------------------------------------------------------- message log

void MainWindow::setLogThreshold(int level)
{
    // The level is held in two places, here for showLog() and in the shared log filter. They must
    // change together, or one would drop what the other lets through.
    logThreshold = level;
    setLowestShownLogLevel(LogLevel(level));
}

void MainWindow::showLogInfo(QString message)
{
    showLog(LogLevel::Info, message);
}

void MainWindow::showLog(LogLevel level, QString message)
{
    if (int(level) < logThreshold)
        return;
    // add() stands first in the condition, so the message goes to the pane whether or not the dock
    // is visible. The status bar repeats it for eight seconds when add() returned true and the log
    // dock is hidden.
    if (logPane->add(level, message) && !ui->dwLog->isVisible())
        ui->statusbar->showMessage(message, statusMessageMs);
}

// ---------------------------------------------------------------- status bar

void MainWindow::showCursorPosition(QPointF canvasPoint, QPoint geoPoint)
{
    lblCanvasPos->setText(canvasPositionReadout(canvasPoint));
    double latitude = 0;
    double longitude = 0;
    // The cursor's map position comes in projected units. inverse() writes the result into its
    // first two arguments, latitude first.
    projector->inverse(latitude, longitude, double(geoPoint.x()), double(geoPoint.y()));
    lblCursorCoord->setText(
        formatCoordinate(QGeoCoordinate(latitude, longitude), CoordinateTextStyle::DmsSpace));
}

void MainWindow::showCurrentZoom(double zoom)
{
    lblScale->setText(scaleReadout(zoom));
}

void MainWindow::showCurrentRotation(double rotation)
{
    lblRotation->setText(rotationReadout(rotation));
}

void MainWindow::updateClock()
{
    // The time zone name is read from the settings at each tick, so a changed zone shows without
    // any further call.
    lblLocalTime->setText(
        localClockReadout(m_config.displayLocalTimeZoneName, QDateTime::currentDateTime()));
    lblUtcTime->setText(utcClockReadout(QDateTime::currentDateTimeUtc()));
}

void MainWindow::setFullScreen(bool fullScreen)
{
    // Only the full-screen bit is touched, so a maximised window is still maximised after leaving
    // full screen. toggleFullScreen() gets the same effect by flipping that one bit.
    Qt::WindowStates state = windowState() & ~Qt::WindowFullScreen;
    if (fullScreen)
        state |= Qt::WindowFullScreen;
    setWindowState(state);
}

void MainWindow::toggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::resizeMainWindow()
{
    resize(1600, 1200);
}

// ---------------------------------------------------------------- input and replay

void MainWindow::openInput()
{
    // This check is needed besides the disabled Start action, because the replay window also leads
    // here through its startRequested signal.
    if (input.working()) {
        showLog(LogLevel::Warning, tr("Input is working now, stop first!"));
        return;
    }
    if (!currentSensor) {
        showLog(LogLevel::Warning, tr("Unknown sensor"));
        return;
    }
    // A begin time chosen in the replay panel counts only when it lies after the
    // recording's first packet; otherwise the replay starts from the beginning.
    QDateTime replayStart;
    if (m_config.inputComm == InputMethod::RecordingFile && replayWindow) {
        const QDateTime chosen = replayWindow->replayBeginTime();
        if (recordingStartTime.isValid() && chosen.isValid() && chosen > recordingStartTime)
            replayStart = chosen;
    }
    // Taken after all the checks, so a refused start uses up no number. If session 4 is stopped
    // and 5 is requested before the engine has confirmed the close, the late confirmation of 4
    // fails acceptEnded() and does not reset the buttons of session 5.
    const quint64 session = input.open();
    // The call carries copies of the settings, the sensor pointer and the session number. The
    // engine thus works with the values of this moment, and a later edit of m_config on the GUI
    // thread does not reach into its thread.
    QMetaObject::invokeMethod(
        dataEngine,
        [engine = dataEngine, config = m_config, sensor = currentSensor, replayStart, session] {
            engine->openInput(config, sensor, replayStart, session);
        },
        Qt::QueuedConnection);
    updateReplaySpeedMenu();
    // The buttons change with the request, not with the engine's answer. Stop is available at
    // once, so a slow open can be given up, while Pause waits for onInputOpened().
    ui->actStart->setEnabled(false);
    ui->actPause->setChecked(false);
    ui->actPause->setEnabled(false);
    ui->actStop->setEnabled(true);
    ui->actExit->setEnabled(false);
    if (replayWindow)
        replayWindow->setInputState(true, false);
}

void MainWindow::onInputOpened(qulonglong session)
{
    // Refuses the confirmation of an older session, of one the user has stopped meanwhile, and of
    // one that arrives while the window is closing. Without this, Pause would become available for
    // an input that is about to end.
    if (!input.acceptOpened(session, shutdown->closing()))
        return;
    // The list timers keep running after an input ends. The checks keep a later start from
    // resetting their period and so delaying the next refresh.
    if (!trackListTimer.isActive())
        trackListTimer.start(listRefreshMs);
    if (!alertListTimer.isActive())
        alertListTimer.start(listRefreshMs);
    ui->actPause->setEnabled(true);
    ui->actOpenFile->setEnabled(false);
    ui->actSettings->setEnabled(false);
}

void MainWindow::onInputOpenFailed(qulonglong session)
{
    onInputEnded(session);
}

void MainWindow::onInputClosed(qulonglong session)
{
    onInputEnded(session);
}

// The common end of a failed open and of a confirmed close. acceptEnded() lets the latest session
// through and clears the working and paused flags; the rest puts the actions back to idle. While
// the window is closing, this confirmation is also the signal to go on and stop the data thread.
void MainWindow::onInputEnded(qulonglong session)
{
    if (!input.acceptEnded(session))
        return;
    updateReplaySpeedMenu();
    ui->actStart->setEnabled(true);
    ui->actPause->setChecked(false);
    ui->actPause->setEnabled(false);
    ui->actStop->setEnabled(false);
    ui->actOpenFile->setEnabled(true);
    ui->actExit->setEnabled(true);
    ui->actSettings->setEnabled(true);
    if (replayWindow)
        replayWindow->setInputState(false, false);
    if (shutdown->closing())
        stopDataThread();
}

void MainWindow::onReplayProgress(const QDateTime& time)
{
    // Progress is dropped while the replay window is hidden; once it is shown again, the next
    // report brings it up to date.
    if (replayWindow && replayWindow->isVisible())
        replayWindow->setReplayTime(time);
}

void MainWindow::pauseInput(bool paused)
{
    if (!input.working()) {
        showLogInfo(tr("Input is not working now."));
        return;
    }
    input.setPaused(paused);
    showLogInfo(paused ? tr("Input is suspended.") : tr("Input is activated."));
    // The flag has changed on the GUI side by now, but the engine follows when its event loop
    // reaches this call. Data already under way can still arrive in between.
    QMetaObject::invokeMethod(
        dataEngine, [engine = dataEngine, paused] { engine->pauseInput(paused); },
        Qt::QueuedConnection);
}

void MainWindow::closeInput()
{
    if (!input.working()) {
        showLogInfo(tr("Inpput is not working now."));
        return;
    }
    // Ends the working state at once but keeps the session number, so the engine's confirmation
    // for it is still accepted. Until that arrives, Start and Exit stay disabled.
    input.stop();
    QMetaObject::invokeMethod(dataEngine, &DataEngine::closeInput, Qt::QueuedConnection);
}

void MainWindow::openRecordingFile()
{
    using velmara::recorvo::RecFile;
    // The same range, 1 to 6, that readRecordingFileInfo() accepts. A new format must be added in
    // both places, or the dialog would offer files that are then refused.
    const QList<RecFile::Format> formats{RecFile::Format(1), RecFile::Format(2),
                                         RecFile::Format(3), RecFile::Format(4),
                                         RecFile::Format(5), RecFile::Format(6)};
    const QString startDir =
        recordingFile.filePath().isEmpty() ? QString() : recordingFile.absolutePath();
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("Select Recording File"), startDir,
                                     RecFile::formatNameFilter(formats));
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // The file is tried before any setting changes, so after a refusal m_config, recordingFile and
    // the start time are as they were.
    if (!readRecordingFileInfo(file)) {
        // An empty answer means that the engine gives no reason for this file name, and the
        // general text is used.
        QString why = DataEngine::replayRefusal(file.fileName());
        if (why.isEmpty())
            why = tr("It cannot be read or holds no packet.");
        showLog(LogLevel::Warning,
                tr("Recording file is invalid: %1").arg(file.absoluteFilePath()));
        showLog(LogLevel::Warning, why);
        QMessageBox::warning(this, tr("Recording File"),
                             tr("Selected recording file is invalid.") + QStringLiteral("\n\n") +
                                 why,
                             QMessageBox::Ok);
        return;
    }
    m_config.inputFileName = QFileInfo(toAppRelativePath(chosen));
    m_config.inputComm = InputMethod::RecordingFile;
    showLogInfo(tr("Set input method: Recording File"));
    saveConfig();
    // applyConfig() is not needed after this change: recordingFile is already set, and
    // describeInput() brings the speed action and the replay window up to date.
    describeInput();
    showReplayWindow();
}

// Tries a recording with a reader of its own that lives only during this call, separate from the
// engine's. The format comes from the file name, then the file must open and its first read must
// not end or fail. recordingFile and recordingStartTime change only when the result is true, and
// they change together.
bool MainWindow::readRecordingFileInfo(const QFileInfo& file)
{
    using namespace velmara::recorvo;
    const RecFile::Format format = RecFile::formatFromFileName(file.fileName());
    if (int(format) < 1 || int(format) > 6)
        return false;
    const std::unique_ptr<FileReader> reader(FileReader::create(format));
    if (!reader || !reader->open(file.absoluteFilePath(), format))
        return false;
    // A file whose first read ends or fails holds nothing to replay. The search for the
    // first packet is bounded: this runs on the GUI thread, and a capture may hold
    // gigabytes of frames that are skipped.
    reader->setScanLimit(16 * 1024 * 1024);
    const DataPacket first = reader->read();
    if (first.type == DataPacket::EndOfFile || first.type == DataPacket::ReadError)
        return false;
    // Reaching the scan limit without a packet is no refusal: there may be one further on, so the
    // file is accepted with a warning.
    if (first.type == DataPacket::Nothing) {
        showLog(LogLevel::Warning,
                tr("Recording file %1: no packet in its first 16 MiB, start time unknown.")
                    .arg(file.fileName()));
    }
    recordingFile = file;
    // An invalid time marks the start as unknown. openInput() then ignores a begin time chosen in
    // the replay window, since it has nothing to compare it with.
    recordingStartTime = first.type == DataPacket::Nothing ? QDateTime() : first.time;
    return true;
}

void MainWindow::describeInput()
{
    showLogInfo(tr("Input method: %1").arg(inputMethodName(m_config.inputComm)));
    showLogInfo(tr("Processor: %1").arg(processorTypeName(m_config.processorType)));
    switch (m_config.processorType) {
    case ProcessorType::Asterix:
        showLogInfo(
            tr("Message format: %1").arg(asterixFormatName(m_config.processorAsterixFormat)));
        break;
    case ProcessorType::Adsb1090Es:
        showLogInfo(tr("Message format: %1")
                        .arg(QString::fromStdString(velmara::modes::ModeSEncapsulation::name(
                            m_config.processorModeSEncapsulation))));
        break;
    case ProcessorType::AleniaSirM:
        showLogInfo(
            tr("Message format: %1").arg(aleniaSirMFormatName(m_config.processorAleniaSirMFormat)));
        break;
    default:
        break;
    }
    showLogInfo(tr("Sensor: %1").arg(m_config.sensorName));
    const bool recording = m_config.inputComm == InputMethod::RecordingFile;
    if (recording)
        showLogInfo(tr("Recording file: %1").arg(recordingFile.fileName()));
    // Besides logging, this method brings the controls in line with the input method: the speed
    // action works for recordings only, and the replay window gets the current file and settings.
    ui->actReplaySpeed->setEnabled(recording);
    updateReplaySpeedMenu();
    refreshReplayWindow();
}

void MainWindow::showReplayWindow()
{
    // Not made through makeOnce(), because the signals must be connected once for each window.
    // Connecting them on each opening would run every handler several times for one click.
    if (!replayWindow) {
        replayWindow = new ReplayWindow(projector, ui->geoWidget, this);
        connect(replayWindow, &ReplayWindow::configEdited, this, &MainWindow::applyReplayConfig);
        connect(replayWindow, &ReplayWindow::fileOpenRequested, this,
                &MainWindow::openRecordingFile);
        connect(replayWindow, &ReplayWindow::speedChanged, this,
                [this](ReplaySpeed::Speed speed) { applyReplaySpeed(int(speed)); });
        connect(replayWindow, &ReplayWindow::startRequested, this, &MainWindow::openInput);
        connect(replayWindow, &ReplayWindow::pauseToggled, this, &MainWindow::pauseInput);
        connect(replayWindow, &ReplayWindow::stopRequested, this, &MainWindow::closeInput);
    }
    replayWindow->show();
    refreshReplayWindow();
}

void MainWindow::refreshReplayWindow()
{
    // Until the window has been opened for the first time there is nothing to refresh, so callers
    // need no check of their own. showReplayWindow() calls this after creating it.
    if (!replayWindow)
        return;
    replayWindow->setConfig(m_config);
    replayWindow->setFileInfo(recordingFile, recordingStartTime);
    replayWindow->setSpeed(ReplaySpeed::Speed(replaySpeed));
    replayWindow->setInputState(input.working(), input.paused());
}

void MainWindow::applyReplayConfig()
{
    if (!replayWindow)
        return;
    // getConfig() writes the window's fields into m_config. applyConfig() then comes back through
    // describeInput() to refreshReplayWindow(), which calls setConfig() on the window that sent
    // the edit. setConfig() must therefore not emit configEdited, or the two would call each other
    // without end.
    replayWindow->getConfig(m_config);
    saveConfig();
    applyConfig();
}

void MainWindow::setupReplaySpeedMenu()
{
    replaySpeedMenu = new QMenu(this);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const ReplaySpeed::Speed speed : ReplaySpeed::speeds()) {
        QAction* action = replaySpeedMenu->addAction(ReplaySpeed::name(speed));
        action->setCheckable(true);
        // The action carries its speed as a number. updateReplaySpeedMenu() and
        // changeReplaySpeed() go by that number, so the text may change freely.
        action->setData(int(speed));
        // The Max entry is in the menu in either case and merely hidden outside debug mode, so the
        // search in updateReplaySpeedMenu() still finds it.
        action->setVisible(speed != ReplaySpeed::Max || isDebugMode());
        group->addAction(action);
        action->setChecked(speed == ReplaySpeed::x1);
    }
    if (auto* button = qobject_cast<QToolButton*>(ui->tbMain->widgetForAction(ui->actReplaySpeed)))
        button->setPopupMode(QToolButton::InstantPopup);
    ui->actReplaySpeed->setMenu(replaySpeedMenu);
    connect(group, &QActionGroup::triggered, this, &MainWindow::changeReplaySpeed);
    updateReplaySpeedMenu();
}

void MainWindow::updateReplaySpeedMenu()
{
    if (!replaySpeedMenu)
        return;
    bool matched = false;
    for (QAction* action : replaySpeedMenu->actions()) {
        const bool current = action->data().toInt() == replaySpeed;
        action->setChecked(current);
        matched = matched || current;
    }
    // When no entry carries the current speed, the one whose number is 1 gets the check mark, so
    // that the menu does not stand without any. The button text below still names the actual
    // speed.
    if (!matched) {
        for (QAction* action : replaySpeedMenu->actions())
            action->setChecked(action->data().toInt() == 1);
    }
    const QString name = ReplaySpeed::name(ReplaySpeed::Speed(replaySpeed));
    ui->actReplaySpeed->setIconText(name);
    ui->actReplaySpeed->setText(tr("Speed (%1)").arg(name));
    if (replayWindow)
        replayWindow->setSpeed(ReplaySpeed::Speed(replaySpeed));
}

void MainWindow::changeReplaySpeed(QAction* action)
{
    // A call without an action falls back on the sender of the current signal. Outside of a signal
    // there is none, and the speed stays as it is.
    if (!action)
        action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    applyReplaySpeed(action->data().toInt());
}

void MainWindow::applyReplaySpeed(int speed)
{
    // Both the toolbar menu and the replay window end here. The value is stored before
    // updateReplaySpeedMenu(), which reads it to mark the entry and to pass the speed to the
    // replay window, even when that window sent it.
    replaySpeed = speed;
    updateReplaySpeedMenu();
    showLogInfo(tr("Replay speed changed to %1").arg(ReplaySpeed::name(ReplaySpeed::Speed(speed))));
    // The engine pointer is null once the shutdown has stopped the engine. The choice still shows
    // in the menu then, but there is nothing to send it to.
    if (dataEngine)
        QMetaObject::invokeMethod(
            dataEngine,
            [engine = dataEngine, speed] { engine->setReplaySpeed(ReplaySpeed::Speed(speed)); },
            Qt::QueuedConnection);
}

// ---------------------------------------------------------------- publication pull

void MainWindow::pullSnapshots()
{
    // Each of the three mailboxes gives a value with a sequence number, and `drops` remembers the
    // last number taken for each. A tick acts on a value only when its number is new, so a quiet
    // source costs no more than a read.
    const auto snapshot = snapshotMailbox->read();
    if (drops.takeSequence(DropAccounting::Snapshot, snapshot.sequence)) {
        // Kept for the list timers and the selection handlers, which work on it between two pulls.
        // The pointer is replaced as a whole, so the map and the lists do not see a half-updated
        // picture.
        currentSnapshot = snapshot.value;
        // The layer only reads the snapshot; published objects are never changed.
        trackDisplay->setSnapshot(qSharedPointerConstCast<Snapshot>(currentSnapshot));
        if (currentSnapshot) {
            // The two arrays and alertFunctionStatus share one order by index: Msaw, Apw, Stca.
            // They must be changed together. A label gets a new style only when its flag differs,
            // which spares setting a style sheet ten times a second.
            const bool flags[3] = {currentSnapshot->msawActive, currentSnapshot->apwActive,
                                   currentSnapshot->stcaActive};
            const Alert::Type types[3] = {Alert::Msaw, Alert::Apw, Alert::Stca};
            for (int i = 0; i < 3; ++i) {
                if (flags[i] == alertFunctionStatus[i])
                    continue;
                alertFunctionStatus[i] = flags[i];
                updateAlertStatus(types[i], flags[i]);
            }
        }
    }

    // Hidden trails count as zero dots. The number is sent only when it differs from the last one,
    // so the engine's queue does not get a call with every tick.
    const int dots = trackDisplay->isTrailShown() ? trackDisplay->trailDots() : 0;
    if (dots != sentTrailDots) {
        sentTrailDots = dots;
        if (dataEngine)
            QMetaObject::invokeMethod(
                dataEngine, [engine = dataEngine, dots] { engine->setSnapshotTrailDots(dots); },
                Qt::QueuedConnection);
    }

    // The delay compares the time of day in the data with the clock. For a recording that would
    // give the age of the file, so it is measured for live input only.
    const bool live = m_config.inputComm != InputMethod::RecordingFile;
    const auto weather = weatherMailbox->read();
    if (drops.takeSequence(DropAccounting::Weather, weather.sequence) && weather.value) {
        // A time of day below zero is taken as unknown and left out of the delay, here and for
        // video below.
        if (weather.value->timeOfDay >= 0 && live)
            drops.measureWeatherDelay(weather.value->timeOfDay);
        handleWeatherPicture(*weather.value);
    }

    const auto video = videoMailbox->read();
    if (video.sequence != drops.lastSequence(DropAccounting::Video)) {
        qint64 missed = 0;
        drops.takeSequence(DropAccounting::Video, video.sequence, &missed);
        // Counting the gap takes the first time of the new batch and the rotation period, so it
        // needs both a batch and an SMR sensor. It has to run before setLastVideoTimeOfDay()
        // below, while the time held there is still that of the previous batch.
        if (missed > 0 && video.value && currentSensor &&
            currentSensor->type() == SensorInfo::Smr) {
            if (const auto* smr = qobject_cast<const SmrSensorInfo*>(currentSensor.data()))
                drops.countVideoGap(video.value->firstTimeOfDay, smr->rotationPeriod());
        }
        if (video.value) {
            if (video.value->lastTimeOfDay >= 0) {
                drops.setLastVideoTimeOfDay(video.value->lastTimeOfDay);
                if (live)
                    drops.measureVideoDelay(video.value->lastTimeOfDay);
            }
            // The layer is fetched once per batch, not per radial.
            GeoVideoMap* videoLayer = mapDisplay->videoMap().data();
            for (const VideoProcessor::Radial& radial : video.value->radials)
                handleVideoRadial(radial, videoLayer);
        }
    }

    // The build figures of the weather layer are fetched only when a report is due and go out with
    // the drop counters. The signal is emitted even while no statistics window exists; the window
    // is connected when it is first opened.
    if (drops.statsDue()) {
        qint64 builds = 0;
        double buildAvgMs = 0;
        double buildMaxMs = 0;
        mapDisplay->weatherMap()->takeBuildStats(&builds, &buildAvgMs, &buildMaxMs);
        emit dropStats(drops.takeStats(builds, buildAvgMs, buildMaxMs));
    }
}

void MainWindow::handleWeatherPicture(const WeatherProcessor::Picture& picture)
{
    // Tested before the sensor, so an empty picture counts as empty even when the current sensor
    // is no radar. With the setting off, an empty picture goes on and replaces the one on the map.
    if (m_config.mapWeatherIgnoreEmptyPicture && picture.vectors.isEmpty()) {
        drops.countWeatherEmpty();
        showLog(LogLevel::Debug, tr("Empty weather picture received, picture dropped."));
        return;
    }
    if (currentSensor && currentSensor->type() == SensorInfo::Radar) {
        mapDisplay->weatherMap()->setPicture(picture, currentSensor->location());
        showLog(LogLevel::Debug,
                tr("Weather picture updated: %1 vector(s).").arg(picture.vectors.size()));
        return;
    }
    // Pictures dropped for want of a radar have a counter of their own, apart from the empty ones,
    // and they warn where the empty ones leave a debug line.
    drops.countWeatherNonRadar();
    showLog(LogLevel::Warning,
            tr("Weather picture received but the current sensor is not a radar, picture dropped."));
}

void MainWindow::handleVideoRadial(const VideoProcessor::Radial& radial, GeoVideoMap* videoLayer)
{
    // Radials are drawn around the location of the SMR, so without such a sensor there is no place
    // to put them.
    if (currentSensor && currentSensor->type() == SensorInfo::Smr) {
        videoLayer->addRadials(radial, currentSensor->location());
        return;
    }
    if (!videoWarningClock.isValid() || videoWarningClock.elapsed() >= 1000) {
        videoWarningClock.restart();
        showLog(LogLevel::Warning,
                tr("Video radial received but the current sensor is not an SMR, radial dropped."));
    }
}

// ---------------------------------------------------------------- track and alert lists

QIcon MainWindow::flagIcon(const QString& isoCode2)
{
    // Each icon is built once and then served from the map. toLower() works on the finished path,
    // so the code DE leads to :/flags/de.png.
    auto found = flagIcons.find(isoCode2);
    if (found == flagIcons.end())
        found = flagIcons.insert(isoCode2,
                                 QIcon(QStringLiteral(":/flags/%1.png").arg(isoCode2).toLower()));
    return *found;
}

void MainWindow::clearTrackList()
{
    // Also does the first setup: setModel() gives the view its model, and the columns are then
    // fitted to the titles alone, as there are no rows yet. fitTrackListDock() counts on those
    // widths.
    trackRows.reset(trackListTitles());
    ui->tblTrackList->setModel(&trackListModel);
    ui->tblTrackList->resizeColumnsToContents();
}

void MainWindow::clearAlertList()
{
    alertRows.reset(alertListTitles());
    ui->tblAlertList->setModel(&alertListModel);
    ui->tblAlertList->resizeColumnsToContents();
}

void MainWindow::updateTrackList()
{
    // Before the first snapshot the list is left as it is. After that each refresh makes two
    // passes: the first updates or appends a row for each track and notes its id in `present`, the
    // second removes the rows whose id was not noted.
    if (!currentSnapshot)
        return;
    // fillTrackRow() calls this for a new row or a changed address, not on each refresh. An
    // address without a known country gives no value, which empties the cell.
    const CountryLookup country = [](uint address) -> std::optional<CountryCell> {
        const auto info = referenceDatabase.getICAOAddrDict().getICAOAddrInfo(
            velmara::stellbase::ICAOAddr(address));
        if (!info.isValid() || !info.country().isValid())
            return std::nullopt;
        const auto c = info.country();
        return CountryCell{c.isoCode2(), c.isoCode3(), c.name()};
    };
    const FlagIcon flag = [this](const QString& code) { return flagIcon(code); };
    bool created = false;
    bool flagMeasured = false;
    QSet<int> present;
    for (const SnapshotTrack& track : currentSnapshot->tracks) {
        present.insert(track.id);
        bool flagged = false;
        // The body runs for a new row only, after upsert() has appended it, so rowOf() finds its
        // place in the model. Whether it has a flag is read inside the fill, right after the
        // country cell was set.
        if (trackRows.upsert(track.id, [&](const KeyedRows::Items& items, bool isNew) {
                fillTrackRow(items, track, isNew, country, flag);
                flagged = items[1]->data(Qt::DecorationRole).isValid();
            })) {
            // A row is one line, with a flag or without: the first new row of
            // each kind is measured, since measuring thousands of rows costs
            // more than all the rest.
            if (!created || (flagged && !flagMeasured))
                fitRowHeight(ui->tblTrackList, trackRows.rowOf(track.id));
            // Take three new rows, the first without a flag and the next two with one: the first
            // is measured as the first of all, the second as the first with a flag, and the third
            // not at all.
            flagMeasured = flagMeasured || flagged;
            created = true;
        }
    }
    // Columns once per refresh.
    if (created)
        ui->tblTrackList->resizeColumnsToContents();
    QItemSelectionModel* selection = ui->tblTrackList->selectionModel();
    // The view moves the current index to a neighbour when its row is removed, which could select
    // another track. Clearing the selection first prevents that, and through
    // trackListSelectionChanged() it also ends the selection on the map.
    trackRows.removeAbsent(present, [&](int row) {
        if (selection && selection->isRowSelected(row, QModelIndex())) {
            ui->tblTrackList->clearSelection();
            ui->tblTrackList->setCurrentIndex(QModelIndex());
        }
    });
    ui->dwTrackList->setWindowTitle(tr("Track List - %1").arg(trackListModel.rowCount()));
}

void MainWindow::updateAlertList()
{
    // Works in the same two passes as updateTrackList(). Alert rows have no flag, so measuring the
    // first new one is enough, and no selection has to be cleared before a removal.
    if (!currentSnapshot)
        return;
    bool created = false;
    QSet<int> present;
    for (const SnapshotAlert& alert : currentSnapshot->alerts) {
        present.insert(alert.id);
        if (alertRows.upsert(alert.id, [&](const KeyedRows::Items& items, bool isNew) {
                fillAlertRow(items, alert, isNew);
            })) {
            if (!created)
                fitRowHeight(ui->tblAlertList, alertRows.rowOf(alert.id));
            created = true;
        }
    }
    if (created)
        ui->tblAlertList->resizeColumnsToContents();
    alertRows.removeAbsent(present);
    ui->dwAlertList->setWindowTitle(tr("Alert List - %1").arg(alertListModel.rowCount()));
}

// The canvas names a track by its serial, while the rows are keyed by the track's id, so the
// snapshot is searched to get from one to the other. Zero clears the selection. The list lags
// behind the snapshot by up to a second: a track that has no row yet leaves the selection
// unchanged.
void MainWindow::selectTrackInList(qulonglong trackId)
{
    if (trackId == 0 || !currentSnapshot) {
        ui->tblTrackList->clearSelection();
        return;
    }
    if (currentSnapshot->tracks.isEmpty())
        return;
    for (const SnapshotTrack& track : currentSnapshot->tracks) {
        if (track.serial != trackId)
            continue;
        const int row = trackRows.rowOf(track.id);
        if (row >= 0)
            ui->tblTrackList->selectRow(row);
        return;
    }
}

void MainWindow::trackListSelectionChanged()
{
    const QModelIndexList rows = ui->tblTrackList->selectionModel()->selectedRows(0);
    if (!rows.isEmpty()) {
        // The way back from list to map: the id that makeRow() stored in the first cell leads
        // through the snapshot to the serial. The serial stays 0, which means no selection, when
        // the track has already left the snapshot.
        const int id = int(rows.first().data(Qt::UserRole).toUInt());
        quint64 serial = 0;
        if (currentSnapshot) {
            for (const SnapshotTrack& track : currentSnapshot->tracks) {
                if (track.id == id) {
                    serial = track.serial;
                    break;
                }
            }
        }
        // The comparison ends the circle: a click on the map selects a row, the row change arrives
        // here, and the map already has that serial.
        if (serial != trackDisplay->selectedTrackId())
            trackDisplay->setSelected(serial);
        return;
    }
    if (trackDisplay->selectedTrackId() != 0)
        trackDisplay->setSelected(0);
}

void MainWindow::updateAlertStatus(Alert::Type alert, bool status)
{
    QLabel* label = nullptr;
    switch (alert) {
    case Alert::Msaw:
        label = ui->lblAlertMsaw;
        break;
    case Alert::Apw:
        label = ui->lblAlertApw;
        break;
    case Alert::Stca:
        label = ui->lblAlertStca;
        break;
    // Other alert types have no label in the window, so a call for them changes nothing.
    default:
        return;
    }
    label->setStyleSheet(status ? activeAlertStyle() : inactiveAlertStyle());
}

// ---------------------------------------------------------------- tool windows

void MainWindow::showMapLoadInfo(QFileInfo file, QString title)
{
    showLog(LogLevel::Info, tr("Loading map: %1 (%2)").arg(title, file.fileName()));
    // Lets the log and the canvas show progress while a long map index loads.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void MainWindow::showMapWindow()
{
    makeOnce(mapWindow, ui->geoWidget, mapDisplay, this);
    mapWindow->show();
}

void MainWindow::showRangeRingWindow()
{
    makeOnce(rangeRingWindow, ui->geoWidget, mapDisplay, this);
    // Set on each opening and not only at creation, because the sensor's location may have changed
    // in the settings since the window was made.
    rangeRingWindow->setSensorLocation(m_config.sensorLocation);
    rangeRingWindow->show();
}

void MainWindow::showWeatherIntensityWindow()
{
    makeOnce(weatherIntensityWindow, mapDisplay->weatherMap().data(), this);
    weatherIntensityWindow->updateLevelButtons();
    weatherIntensityWindow->show();
}

void MainWindow::launchStaticPlotara()
{
    startSiblingProgram(QStringLiteral("plotara"));
}

void MainWindow::showBingMapsDownloaderWindow()
{
    makeOnce(bingMapsDownloaderWindow, this);
    bingMapsDownloaderWindow->show();
}

void MainWindow::showTrackLabelFormatWindow()
{
    makeOnce(trackLabelFormatWindow, ui->geoWidget, trackDisplay, this);
    trackLabelFormatWindow->show();
}

void MainWindow::showRotationWindow()
{
    makeOnce(rotationWindow, ui->geoWidget, this);
    rotationWindow->show();
}

void MainWindow::showSetCenterWindow()
{
    makeOnce(setCenterWindow, projector, ui->geoWidget, this);
    // applyConfig() replaces the sensor pointer, so the window gets the current one each time it
    // opens. It is null when the settings give no sensor.
    setCenterWindow->setSensor(currentSensor);
    setCenterWindow->show();
}

void MainWindow::showLayoutSaveWindow()
{
    makeOnce(layoutSaveWindow, mapLayout, this);
    if (layoutSaveWindow->exec() == QDialog::Accepted) {
        const QString name = layoutSaveWindow->layoutName();
        // This name belongs to the layout that init() builds from the configured centre. The
        // comparison is exact, so "Default" counts as a different name.
        if (name == QLatin1String("default")) {
            QMessageBox::warning(this, tr("Warning"), tr("\"default\" layout is read only."),
                                 QMessageBox::Ok);
        } else {
            // saveViewport() fills `view` with the canvas's present view, so what is saved is the
            // state when the dialog was accepted, not when it was opened.
            QTransform view;
            ui->geoWidget->saveViewport(view);
            mapLayout->saveLayout(name, view, true);
        }
    }
    // Also keeps the removals made in the dialog, accepted or not.
    if (!mapLayout->save(layoutFile))
        showLog(LogLevel::Warning, tr("Failed to save layout file: %1").arg(layoutFile));
    updateLayoutMenu();
}

void MainWindow::updateLayoutMenu()
{
    // The menu is made and connected once, then refilled after each change. clear() deletes the
    // old actions, so the connection belongs to the menu and not to the single entries.
    if (!layoutMenu) {
        layoutMenu = new QMenu(this);
        connect(layoutMenu, &QMenu::triggered, this, &MainWindow::loadLayout);
    }
    layoutMenu->clear();
    layoutMenu->addAction(QStringLiteral("default"));
    for (const QString& name : mapLayout->layoutNames())
        layoutMenu->addAction(name);
    if (!layoutMenu->isEmpty())
        ui->actLoadLayout->setMenu(layoutMenu);
}

void MainWindow::loadLayout(QAction* action)
{
    // The text of the entry is the layout's name itself, so the entries must not be translated or
    // decorated.
    mapLayout->setCurrentLayout(action->text());
    ui->geoWidget->refresh();
    if (!mapLayout->save(layoutFile))
        showLog(LogLevel::Warning, tr("Failed to save layout file: %1").arg(layoutFile));
}

void MainWindow::showConfigWindow()
{
    makeOnce(configWindow, this);
    // The window gets the current settings on each opening, so edits cancelled earlier do not show
    // up again. m_config changes only when the dialog is accepted. onInputOpened() disables this
    // action, so the settings cannot be opened from it while a confirmed input runs.
    configWindow->setConfig(m_config);
    if (configWindow->exec() != QDialog::Accepted)
        return;
    configWindow->getConfig(m_config);
    // The record is applied even when the file cannot be written, but the
    // user must not believe the setting was kept.
    if (!m_config.save(settingsFile)) {
        const QString message = tr("Failed to save settings file: %1").arg(settingsFile);
        showLog(LogLevel::Warning, message);
        QMessageBox::warning(this, tr("Warning"), message);
    }
    applyConfig();
}

void MainWindow::showStatsWindow()
{
    if (!statsWindow) {
        statsWindow = new StatsWindow(this);
        connect(ui->geoWidget, &GeoWidget::paintStats, statsWindow, &StatsWindow::showPaintStats);
        // A queued connection copies its argument into an event, so the type is registered before
        // the connection is used.
        qRegisterMetaType<PipelineStats>();
        connect(dataEngine, &DataEngine::pipelineStats, statsWindow,
                &StatsWindow::showPipelineStats, Qt::QueuedConnection);
        connect(this, &MainWindow::dropStats, statsWindow, &StatsWindow::showDropStats);
    }
    statsWindow->show();
}

void MainWindow::showChangelog()
{
    makeOnce(changelogWindow, this);
    changelogWindow->show();
}

void MainWindow::showHelp()
{
    if (openProgramHelp(QStringLiteral("orvexdisplay")))
        return;
    // Not only printed: without a viewer nothing else would show that the action ran.
    const QString local =
        QDir(applicationDirPath())
            .absoluteFilePath(programManualName(QCoreApplication::applicationFilePath())) +
        QStringLiteral(".html");
    // open() returns at once, so the box must outlive this method. It is made on the heap and
    // deletes itself when it is closed.
    auto* box =
        new QMessageBox(QMessageBox::Warning, tr("Help"),
                        tr("The user manual could not be opened (%1, then the online manual).")
                            .arg(QDir::toNativeSeparators(local)),
                        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::showCheatSheet()
{
    makeOnce(cheatSheetWindow, this);
    cheatSheetWindow->show();
}

void MainWindow::showAbout()
{
    // The text and icon are filled in once, at creation, which is why makeOnce() is not used here.
    if (!aboutWindow) {
        aboutWindow = new AboutWindow(this);
        aboutWindow->showApplication(windowIcon(), tr("ATC surveillance display terminal."));
    }
    aboutWindow->show();
}

void MainWindow::launchQuillon()
{
    startSiblingProgram(QStringLiteral("quillon"));
}

void MainWindow::startSiblingProgram(const QString& baseName)
{
    // A fixed path and no arguments: nothing of the user's input reaches the
    // command, and no shell is involved. Like the desktop, a failed start is
    // not reported.
    QProcess::startDetached(siblingProgramPath(baseName), {});
}

// ---------------------------------------------------------------- shutdown

void MainWindow::exitApplication()
{
    // This action refuses while an input works, whereas the window's close button asks the user
    // and can go on. Without an input, close() leads to closeEvent(), where the shutdown begins.
    if (input.working()) {
        showLogInfo(tr("UDP input is working now, stop it first!"));
        return;
    }
    close();
}

// A normal exit passes through here twice. The first pass saves the window state, starts the
// sequence and ignores the event, so the window stays open. When the engine has been stopped, the
// closeWindow hook calls close() again, and this second pass finds stopped() true and lets the
// window go. Any attempt in between is ignored.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (shutdown->closing()) {
        if (shutdown->stopped())
            QMainWindow::closeEvent(event);
        else
            event->ignore();
        return;
    }
    if (input.working()) {
        const auto answer =
            QMessageBox::question(this, tr("Exit"),
                                  tr("%1 is running, do you want to exit?")
                                      .arg(QGuiApplication::applicationDisplayName()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // Saved once the user has agreed and while the docks still stand as the user left them.
    saveWindowState();
    // Without this, a tick during the shutdown could still draw data or queue a call to an engine
    // that is being stopped.
    pullTimer.stop();
    event->ignore();
    // An open input has to be closed first, and the engine's confirmation then brings
    // onInputEnded() to stopDataThread(). Without an input there is no confirmation to wait for,
    // so the sequence has to know which case it is.
    shutdown->begin(input.working());
}

void MainWindow::stopDataThread()
{
    // Reached from onInputEnded() when the input has ended while the window is closing. The
    // sequence then stops the engine through its hook.
    shutdown->stop();
}
