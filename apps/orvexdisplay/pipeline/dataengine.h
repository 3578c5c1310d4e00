#pragma once

#include "config.h"
#include "loglevel.h"
#include "mailbox.h"
#include "pipelineclock.h"
#include "replayspeed.h"
#include "sensorinfo.h"
#include "snapshot.h"
#include "videoprocessor.h"
#include "weatherprocessor.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <memory>

struct ast_datablock_t;

class AlertManager;
class Projector;
class QSerialPort;
class QTimer;
class QUdpSocket;
class Tracker;
class TrackManager;

// Runs the display terminal's surveillance data pipeline on the data thread:
// opens and closes the input of a session, decodes what arrives, feeds the
// session's tracker and publishes the results through the three mailboxes.
// Commands arrive as queued slot calls; results leave as queued signals and
// mailbox posts.
class DataEngine : public QObject
{
    Q_OBJECT

public:
    // What the engine needs to know of a serial port: QSerialPortInfo lists
    // no pseudo-terminals, so tests list their own.
    struct SerialPortEntry
    {
        QString portName;
        QString systemLocation;
        QString description;
        QString manufacturer;
        bool hasVendorIdentifier = false;
        quint16 vendorIdentifier = 0;
        bool hasProductIdentifier = false;
        quint16 productIdentifier = 0;
    };
    using SerialPortLister = std::function<QList<SerialPortEntry>()>;

    // Makes the tracker of a session; the default is Tracker::create.
    using TrackerFactory =
        std::function<Tracker*(const SensorInfoPtr& sensor,
                               QSharedPointer<TrackManager> trackManager, Projector* projector)>;

    // Fills in the initial state only; init() creates the data objects.
    DataEngine(Projector* projector, Mailbox<Snapshot>* snapshotMailbox,
               Mailbox<VideoBatch>* videoMailbox,
               Mailbox<WeatherProcessor::Picture>* weatherMailbox, QObject* parent = nullptr);
    ~DataEngine() override;

    // False when ORVEXDISPLAY_NO_DATA_THREAD is set: the engine then stays on
    // the GUI thread.
    static bool wantsDataThread();
    // Registers the value types that cross between the threads.
    static void registerMetaTypes();

    // Seams for tests, set before init(): the clock of live sessions and of
    // the statistics, the tracker factory, and publish timers that are made
    // but left stopped so that a test drives publication itself.
    void setClock(PipelineClockPtr clock);
    void setTrackerFactory(TrackerFactory factory);
    void setPublishTimersStopped(bool stopped);
    void setSerialPortLister(SerialPortLister lister);

    // The session's track store; only for the thread the engine lives on.
    QSharedPointer<TrackManager> trackManager() const { return m_trackManager; }

public slots:
    void init();
    void openInput(Config config, SensorInfoPtr sensor, QDateTime replayStartTime,
                   qulonglong sessionId);
    void closeInput();
    void pauseInput(bool paused);
    void setReplaySpeed(ReplaySpeed::Speed speed);
    void setSnapshotTrailDots(int dots);

signals:
    void logMessage(LogLevel level, QString message);
    void inputOpened(qulonglong sessionId);
    void inputOpenFailed(qulonglong sessionId);
    void inputClosed(qulonglong sessionId);
    void replayProgress(QDateTime timestamp);
    void antennaRotated(double azimuth);
    void antennaNorthCrossed();
    void pipelineStats(PipelineStats stats);

private slots:
    void publishSnapshot();
    void accumulateVideoRadial(VideoProcessor::Radial radial);
    void publishVideoBatch();
    void publishWeatherPicture(WeatherProcessor::Picture picture);

private:
    // Sets the store's coast and delete times for the session's sensor.
    void setLifetimesFor(const SensorInfo& sensor);

    // input: live UDP
    bool openUdpInput();
    bool bindUdpSocket(QUdpSocket* socket, quint16 port, bool multicast, const QHostAddress& group,
                       const QNetworkInterface& lan);
    void closeUdpInput();
    void readUdpSocket(QPointer<QUdpSocket> socket);

    // input: serial line
    bool openSerialInput();
    void closeSerialInput();
    void readSerialPort();

    // decode: one input unit on the session's decoding path
    void decodeUnit(const QByteArray& unit);
    // A serial read ends anywhere: raw ASTERIX is joined into whole blocks first.
    void decodeSerialUnit(const QByteArray& unit);
    void decodeAsterix(const QByteArray& octets);
    // dispatch: one decoded block to the processor or tracker of its category
    void dispatchAsterixBlock(const ast_datablock_t* block);

    void log(LogLevel level, const QString& text);
    // Per-block lines are formatted only when someone listens.
    bool debugWanted() const;

    Projector* m_projector = nullptr;
    Mailbox<Snapshot>* m_snapshotMailbox = nullptr;
    Mailbox<VideoBatch>* m_videoMailbox = nullptr;
    Mailbox<WeatherProcessor::Picture>* m_weatherMailbox = nullptr;

    PipelineClockPtr m_clock;
    TrackerFactory m_trackerFactory;
    bool m_publishTimersStopped = false;

    QSharedPointer<TrackManager> m_trackManager;
    QSharedPointer<AlertManager> m_alertManager;
    QSharedPointer<WeatherProcessor> m_weatherProcessor;
    QSharedPointer<VideoProcessor> m_videoProcessor;
    QSharedPointer<Tracker> m_tracker;
    SensorInfoPtr m_sensor;
    Config m_config;
    QDateTime m_replayStartTime;
    quint64 m_sessionId = 0;
    bool m_inputOpen = false;
    bool m_paused = false;
    int m_snapshotTrailDots = 0;
    ReplaySpeed::Speed m_replaySpeed = ReplaySpeed::x1;

    QUdpSocket* m_udpSocket1 = nullptr;
    QUdpSocket* m_udpSocket2 = nullptr;
    qint64 m_backlogWarnedAtMs = -1;
    QSerialPort* m_serialPort = nullptr;
    SerialPortLister m_serialPortLister;
    QByteArray m_serialBuffer; // ASTERIX octets not yet a whole block

    std::unique_ptr<ast_datablock_t> m_block; // reused for every block; large

    quint64 m_packetCount = 0;
    quint64 m_byteCount = 0;

    // publication
    QTimer* m_snapshotTimer = nullptr;
    QTimer* m_videoTimer = nullptr;
    QSharedPointer<VideoBatch> m_pendingVideo;
    qint64 m_windowStartMs = -1;
    int m_buildCount = 0;
    qint64 m_buildTotalMs = 0;
    qint64 m_buildMaxMs = 0;
    quint64 m_windowPackets = 0;
    quint64 m_windowBytes = 0;
    quint64 m_windowRadials = 0;
    qint64 m_weatherClockMs = -1;
    double m_weatherSecondsPerPicture = 0;
    bool m_weatherIntervalValid = false;
    qint64 m_weatherVectors = 0;
};
