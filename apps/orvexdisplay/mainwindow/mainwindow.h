#pragma once

#include "alerts.h"
#include "config.h"
#include "dropaccounting.h"
#include "inputsession.h"
#include "keyedrows.h"
#include "loglevel.h"
#include "mailbox.h"
#include "snapshot.h"
#include "videoprocessor.h"
#include "weatherprocessor.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QSharedPointer>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

class AboutWindow;
class BingMapsDownloaderWindow;
class ChangelogWindow;
class CheatSheetWindow;
class ConfigWindow;
class DataEngine;
class MessagePane;
class GeoMapDisplay;
class GeoVideoMap;
class GeoTrackDisplay;
class MapLayout;
class MapLayoutSaveWindow;
class MapWindow;
class MercatorProjector;
class QAction;
class QLabel;
class QMenu;
class QThread;
class RangeRingWindow;
class ReplayWindow;
class RotationWindow;
class SetCenterWindow;
class StatsWindow;
class TrackLabelFormatWindow;
class WeatherIntensityWindow;
class ShutdownSequence;

namespace Ui {
class MainWindow;
}

namespace velmara::stellbase {
class Stellbase;
}

// The program's one reference database, loaded by MainWindow::init.
extern velmara::stellbase::Stellbase referenceDatabase;

// The sibling program's file beside this one ("quillon" gives quillon.exe on
// Windows).
QString siblingProgramPath(const QString& baseName);

// Loads the settings record and writes it back at once, so that the file
// holds every key; a file that cannot be read is left as it is (false).
// Warnings go to log.
bool loadAndCompleteSettings(Config& config, const QString& path,
                             const std::function<void(LogLevel, const QString&)>& log);

// The display terminal's only top-level window: builds the display from the
// track layer and the data pipeline, runs the data engine on its own thread,
// pulls its publications, controls input and replay, shows the message log and
// the lists, and shuts everything down in order.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up initialisation, once, after the window is shown.
    void init();
    // Pushes the settings record into the views.
    void applyConfig();

    const Config& config() const { return m_config; }
    // Test seam: the guards of the close sequence (10 s and 5 s by default).
    void setShutdownGuards(int confirmMs, int threadWaitMs);
    // True when shutdown left a data thread running: the process must then end
    // without static teardown.
    bool dataThreadAbandoned() const;
    // The level below which showLog drops a line.
    // Lines below it are not even made, on any thread.
    void setLogThreshold(int level);

signals:
    void dropStats(DropStats stats);

public slots:
    void showLogInfo(QString message);
    void showLog(LogLevel level, QString message);

private slots:
    void setFullScreen(bool fullScreen);
    void toggleFullScreen();
    void showCursorPosition(QPointF canvasPoint, QPoint geoPoint);
    void showCurrentZoom(double zoom);
    void showCurrentRotation(double rotation);
    void resizeMainWindow();
    void openInput();
    void closeInput();
    void pauseInput(bool paused);
    void openRecordingFile();
    void changeReplaySpeed(QAction* action);
    void showReplayWindow();
    void applyReplayConfig();
    void showMapLoadInfo(QFileInfo file, QString title);
    void showMapWindow();
    void showRangeRingWindow();
    void showWeatherIntensityWindow();
    void launchStaticPlotara();
    void showBingMapsDownloaderWindow();
    void showTrackLabelFormatWindow();
    void showRotationWindow();
    void showSetCenterWindow();
    void showLayoutSaveWindow();
    void loadLayout(QAction* action);
    void clearTrackList();
    void updateTrackList();
    void selectTrackInList(qulonglong trackId);
    void trackListSelectionChanged();
    void updateAlertStatus(Alert::Type alert, bool status);
    void clearAlertList();
    void updateAlertList();
    void showConfigWindow();
    void showStatsWindow();
    void updateClock();
    void exitApplication();
    void showChangelog();
    void showHelp();
    void showCheatSheet();
    void showAbout();
    void launchQuillon();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests and the benchmark drive the pull and the lists directly.
    friend class MainWindowProbe;

    void initUi();
    void restoreWindowState();
    // On a first start: widens the track list's dock to show all its columns.
    void fitTrackListDock();
    void saveWindowState();
    void pullSnapshots();
    void handleWeatherPicture(const WeatherProcessor::Picture& picture);
    void handleVideoRadial(const VideoProcessor::Radial& radial, GeoVideoMap* videoLayer);
    void onInputOpened(qulonglong session);
    void onInputOpenFailed(qulonglong session);
    void onInputClosed(qulonglong session);
    void onInputEnded(qulonglong session);
    void onReplayProgress(const QDateTime& time);
    void setupReplaySpeedMenu();
    void updateReplaySpeedMenu();
    void applyReplaySpeed(int speed);
    bool readRecordingFileInfo(const QFileInfo& file);
    void describeInput();
    void refreshReplayWindow();
    void stopDataThread();
    void logOfflineProviders();
    void findMapDirectory();
    void loadStaticMaps();
    void setTileProviders();
    void saveConfig();
    QIcon flagIcon(const QString& isoCode2);
    void updateLayoutMenu();
    void startSiblingProgram(const QString& baseName);

    std::unique_ptr<Ui::MainWindow> ui;
    QLabel* lblScale = nullptr;
    QLabel* lblRotation = nullptr;
    QLabel* lblCanvasPos = nullptr;
    QLabel* lblCursorCoord = nullptr;
    QLabel* lblLocalTime = nullptr;
    QLabel* lblUtcTime = nullptr;
    QDir configDir;
    QString settingsFile;
    Config m_config;
    int logThreshold = int(LogLevel::Info);
    MessagePane* logPane = nullptr; // owned by the log view
    MercatorProjector* projector = nullptr;
    GeoMapDisplay* mapDisplay = nullptr;
    QDir mapDir;
    QString mapIndexFile;
    QString layoutFile;
    MapLayout* mapLayout = nullptr;
    QMenu* layoutMenu = nullptr;
    SensorInfoPtr currentSensor;
    GeoTrackDisplay* trackDisplay = nullptr;
    QMap<QString, QIcon> flagIcons;
    bool firstLayout = false; // no saved dock layout was restored
    QStandardItemModel trackListModel;
    KeyedRows trackRows{&trackListModel, 5};
    QTimer trackListTimer;
    QElapsedTimer videoWarningClock;
    QStandardItemModel alertListModel;
    KeyedRows alertRows{&alertListModel, 5};
    QTimer alertListTimer;
    QTimer clockTimer;
    InputSession input;
    QThread* dataThread = nullptr;
    DataEngine* dataEngine = nullptr;
    ShutdownSequence* shutdown = nullptr;
    Mailbox<Snapshot>* snapshotMailbox = nullptr;
    Mailbox<VideoBatch>* videoMailbox = nullptr;
    Mailbox<WeatherProcessor::Picture>* weatherMailbox = nullptr;
    QSharedPointer<const Snapshot> currentSnapshot;
    int sentTrailDots = -1;
    DropAccounting drops;
    bool alertFunctionStatus[3] = {false, false, false};
    QTimer pullTimer;
    QFileInfo recordingFile;
    QDateTime recordingStartTime;
    int replaySpeed = 1;
    QMenu* replaySpeedMenu = nullptr;
    // Tool windows, created on first use and owned through the parent; kept
    // per window object, not per process, so that a second main window never
    // reaches the destroyed windows of the first.
    QPointer<ConfigWindow> configWindow;
    QPointer<MapLayoutSaveWindow> layoutSaveWindow;
    QPointer<RotationWindow> rotationWindow;
    QPointer<SetCenterWindow> setCenterWindow;
    QPointer<RangeRingWindow> rangeRingWindow;
    QPointer<MapWindow> mapWindow;
    QPointer<WeatherIntensityWindow> weatherIntensityWindow;
    QPointer<BingMapsDownloaderWindow> bingMapsDownloaderWindow;
    QPointer<TrackLabelFormatWindow> trackLabelFormatWindow;
    QPointer<StatsWindow> statsWindow;
    QPointer<ChangelogWindow> changelogWindow;
    QPointer<CheatSheetWindow> cheatSheetWindow;
    QPointer<AboutWindow> aboutWindow;
    ReplayWindow* replayWindow = nullptr;
};
