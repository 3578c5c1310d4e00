#pragma once

#include "config.h"
#include "dropcounter.h"
#include "loglevel.h"
#include "mailbox.h"
#include "pipelineclock.h"
#include "replayspeed.h"
#include "sensorinfo.h"
#include "snapshot.h"
#include "videoprocessor.h"
#include "weatherprocessor.h"

#include "modesencapsulation.h"

#include <catalex_types.h>

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>

#include <functional>
#include <memory>
#include <string>

namespace velmara::modes {
class ModeSDecoder;
}
namespace velmara::recorvo {
class FileReader;
struct TimedPacket;
} // namespace velmara::recorvo

class AlertManager;
class AlertProcessor;
class Projector;
class ReplayClock;
class SerialFramer;
class UdpSourceFilter;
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

    // Runs a replay step after a delay with a timer of the given kind; the
    // default is a single-shot timer on the engine. Tests record the delays and
    // run the steps themselves.
    // Octets waiting in the system's receive queue of a socket.
    using PendingOctetsProbe = std::function<qint64(QUdpSocket* socket)>;

    using StepScheduler =
        std::function<void(int delayMs, Qt::TimerType type, std::function<void()> step)>;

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
    // Why a file of this name cannot be replayed and what to use instead;
    // empty for the recording and capture formats the replay reads.
    static QString replayRefusal(const QString& fileName);

    // Seams for tests, set before init(): the clock of live sessions and of
    // the statistics, the tracker factory, and publish timers that are made
    // but left stopped so that a test drives publication itself.
    void setClock(PipelineClockPtr clock);
    void setTrackerFactory(TrackerFactory factory);
    void setPublishTimersStopped(bool stopped);
    void setSerialPortLister(SerialPortLister lister);
    void setStepScheduler(StepScheduler scheduler);
    void setPendingOctetsProbe(PendingOctetsProbe probe);

    // The session's track store; only for the thread the engine lives on.
    QSharedPointer<TrackManager> trackManager() const { return m_trackManager; }
    // The clock that the store, the alerts and the tracker follow in this session:
    // the recording's time while replaying, else the engine's clock.
    PipelineClockPtr sessionClock() const { return m_sessionClock; }
    // UDP datagrams dropped since the session opened because their sender is
    // not in the allowed list.
    quint64 rejectedDatagrams() const { return m_rejectedDrops.total(); }
    // UDP datagrams read and thrown away undecoded since the session opened
    // because decoding could not keep up.
    quint64 shedDatagrams() const { return m_shedDrops.total(); }
    // ASTERIX blocks that did not decode since the session opened; each ends
    // the rest of its unit.
    quint64 invalidBlocks() const { return m_invalidBlocks.total(); }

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
    // Bulk input is handled in bursts that yield to the event loop after about
    // this long, looked at every so many units.
    static constexpr int BurstCheckEvery = 64;
    static constexpr qint64 BurstLimitMs = 50;

    // Sets the store's coast and delete times for the session's sensor.
    void setLifetimesFor(const SensorInfo& sensor);
    // Hands the session's settings to the tracker of its kind.
    void configureTracker();
    // Store, alerts and tracker follow this clock from now on.
    void useSessionClock(PipelineClockPtr clock);
    bool openSessionInput();
    // Clears the picture and makes the session's tracker anew; false (logged)
    // when there is no tracker for the sensor.
    bool startPicture();

    // input: live UDP
    bool openUdpInput();
    bool bindUdpSocket(QUdpSocket* socket, quint16 port, bool multicast, const QHostAddress& group,
                       const QNetworkInterface& lan);
    void closeUdpInput();
    void readUdpSocket(QPointer<QUdpSocket> socket);
    // Counts a datagram of a sender outside the allowed list; says so at most
    // once per 10 s.
    void rejectDatagram(const QHostAddress& sender);
    void reportRejected();
    void reportShed();
    void shedUdpBacklog(QUdpSocket* socket, QByteArray& buffer);
    qint64 pendingOctets(QUdpSocket* socket) const;
    void drainUdpSockets();

    // input: serial line
    bool openSerialInput();
    void closeSerialInput();
    void readSerialPort();

    // input: recording replay
    bool openFileInput();
    void closeFileInput();
    // Moves the current packet forward to the replay start time and schedules
    // the first step; false (logged) when the recording ends or fails first.
    bool seekReplayBegin(int firstDelayMs);
    // False (logged) when the current packet is the end or a read error.
    bool replayablePacket();
    void scheduleReplayStep(int delayMs, Qt::TimerType type);
    void replayStep(quint64 chain);
    // Decodes the current packet and reads the next; answers the wait before
    // the next, or -1 when the replay of this chain ended or moved on. The
    // progress is looked at only when `progressDue`.
    int replayPacket(quint64 chain, bool progressDue);
    // Emits the current packet's time when the last was long enough ago.
    void reportReplayProgress(const velmara::recorvo::TimedPacket& current);
    // At the end of the recording: rewinds or closes the input.
    void endOfRecording();
    // The wait between two packets, their times in ms since 1970
    // (ReplayClock::Untimed for none), scaled by the replay speed.
    int replayWaitMs(qint64 currentMs, qint64 nextMs) const;

    // decode: the session's settings taken once, then one input unit at a time
    // on the session's decoding path
    void prepareDecoding();
    void decodeUnit(QByteArrayView unit);
    // decodeUnit() and the ASTERIX path, inline where decodeinline.h is
    // included: the replay's burst loop takes them for every packet.
    void decodeUnitInline(QByteArrayView unit);
    void decodeAsterix(QByteArrayView octets);
    void reportZeroLengthBlock();
    void decodeModeS(QByteArrayView unit);
    void decodeSirM(QByteArrayView unit);
    // Gives up a Mode S buffer that grew past its limit without a whole frame.
    void dropModeSBuffer();
    void reportModeSDrops();
    // dispatch: one decoded block to the processor or tracker of its category
    void dispatchAsterixBlock(const ast_datablock_t* block);
    // False, said once a session for each pair, when the block's first SAC/SIC
    // is not the configured sensor's.
    bool sacSicAccepted(const ast_datablock_t& block);
    void countInvalidBlock(quint64 octetsLeft);
    void reportInvalidBlocks();
    // Drops counted since their last line whose period has passed, said at once.
    void reportDueDrops(qint64 now);
    bool asterixBlockDecodes(QByteArrayView block);
    // Warns that the session's tracker takes no blocks of the category.
    void refuseCategory(int category);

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
    QSharedPointer<AlertProcessor> m_alertProcessor;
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
    PipelineClockPtr m_sessionClock;

    QUdpSocket* m_udpSocket1 = nullptr;
    QUdpSocket* m_udpSocket2 = nullptr;
    qint64 m_backlogWarnedAtMs = -1;
    PendingOctetsProbe m_pendingOctets;
    std::unique_ptr<UdpSourceFilter> m_udpSources;
    DropCounter m_rejectedDrops;
    QHostAddress m_lastRejectedSender;
    DropCounter m_shedDrops;
    QTimer* m_udpDrainTimer = nullptr; // the next burst of a socket left with datagrams
    QTimer* m_udpWatchTimer = nullptr;
    QSerialPort* m_serialPort = nullptr;
    SerialPortLister m_serialPortLister;
    std::unique_ptr<SerialFramer> m_serialFramer; // null: each read is one unit

    std::unique_ptr<velmara::recorvo::FileReader> m_reader;
    std::unique_ptr<velmara::recorvo::TimedPacket> m_currentPacket;
    std::unique_ptr<velmara::recorvo::TimedPacket> m_nextPacket;
    QSharedPointer<ReplayClock> m_replayClock;
    StepScheduler m_stepScheduler;
    quint64 m_replayChain = 0; // a step of an older chain does nothing
    qint64 m_progressAtMs = -1;
    qint64 m_rewindLoggedAtMs = -1;

    std::unique_ptr<ast_datablock_t> m_block; // reused for every block; large
    ast_uap_t m_asterixProfile{};             // of the session; none for smart decoding
    int m_trackedCategory = -1;               // one that the session's tracker was found to take
    std::unique_ptr<velmara::modes::ModeSDecoder> m_modeSDecoder;
    std::string m_modeSBuffer; // Mode S octets not yet a whole frame
    velmara::modes::ModeSEncapsulation::StreamTime m_modeSTime; // of the session's receiver
    DropCounter m_modeSDroppedOctets; // Mode S octets given up without a whole frame
    quint64 m_modeSDrops = 0;
    bool m_sirMFailed = false;
    QSet<quint16> m_reportedSacSic;
    DropCounter m_invalidBlocks;
    quint64 m_lastInvalidOctetsLeft = 0;
    QSet<int> m_reportedCategories; // that the session's tracker does not take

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
    quint64 m_windowShed = 0;
    quint64 m_windowRejected = 0;
    quint64 m_windowInvalid = 0;
    quint64 m_windowRadials = 0;
    qint64 m_weatherClockMs = -1;
    double m_weatherSecondsPerPicture = 0;
    bool m_weatherIntervalValid = false;
    qint64 m_weatherVectors = 0;
};
