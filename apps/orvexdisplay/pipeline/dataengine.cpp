/*
 * Runs the data side of the display: it owns the track and alert stores, the processors and the
 * tracker, and takes one input session at a time from opening to closing. The setters supply
 * replaceable parts such as the clock, init() builds the long-lived objects and timers, and
 * openInput() then resets the per-session state, picks the clock, makes a fresh tracker and opens
 * the configured input. closeInput() undoes the opening. Results leave through signals and through
 * the mailboxes given to the constructor. The input calls need init() first, as they use the
 * stores it creates.
 */
#include "dataengine.h"

#include "adsbgroundtracker.h"
#include "alertprocessor.h"
#include "alerts.h"
#include "logfilter.h"
#include "mlattracker.h"
#include "radartracker.h"
#include "replayclock.h"
#include "sdpstracker.h"
#include "serialframer.h"
#include "tracker.h"
#include "trackstore.h"
#include "udpsourcefilter.h"

#include "filereader.h"
#include "modesdecoder.h"
#include "modesencapsulation.h"

#include <QMetaMethod>
#include <QTimer>
#include <QUdpSocket>

#include <cmath>

namespace {

constexpr int PublishIntervalMs = 200;

// Coast and delete times in ms for a period or interval in seconds: the
// products are taken in double precision and truncated; a value below the
// threshold, or not a number, takes the defaults.
struct LifetimeRule
{
    double threshold;
    double coastFactor;
    double deleteFactor;
    uint defaultCoastMs;
    uint defaultDeleteMs;
};

constexpr LifetimeRule RadarLifetimes{1.0, 1.25, 3, 5000, 12000};
constexpr LifetimeRule AdsbLifetimes{0.5, 1.5, 3, 3000, 15000};
constexpr LifetimeRule SdpsLifetimes{4.0, 1.5, 3, 10000, 20000};
constexpr LifetimeRule SmrLifetimes{1.0, 1.25, 3, 1500, 3000};

std::pair<uint, uint> lifetimes(const LifetimeRule& rule, double seconds)
{
    if (std::isnan(seconds) || !(seconds >= rule.threshold))
        return {rule.defaultCoastMs, rule.defaultDeleteMs};
    return {uint(seconds * 1000 * rule.coastFactor), uint(seconds * 1000 * rule.deleteFactor)};
}

} // namespace

DataEngine::DataEngine(Projector* projector, Mailbox<Snapshot>* snapshotMailbox,
                       Mailbox<VideoBatch>* videoMailbox,
                       Mailbox<WeatherProcessor::Picture>* weatherMailbox, QObject* parent)
    : QObject(parent), m_projector(projector), m_snapshotMailbox(snapshotMailbox),
      m_videoMailbox(videoMailbox), m_weatherMailbox(weatherMailbox), m_clock(systemClock()),
      m_trackerFactory([](const SensorInfoPtr& sensor, QSharedPointer<TrackManager> store,
                          Projector* projector) {
          return Tracker::create(sensor, std::move(store), projector);
      }),
      m_sessionClock(m_clock),
      m_stepScheduler([this](int delayMs, Qt::TimerType type, std::function<void()> step) {
          // With the engine as context, the step runs on the engine's thread and is dropped if the
          // engine is destroyed before the delay ends.
          QTimer::singleShot(delayMs, type, this, std::move(step));
      })
{
}

// The decoder and the reader go with the members, after the last inputClosed.
DataEngine::~DataEngine()
{
    // Does nothing when no input is open or half open, and copes with an engine that was never
    // initialised.
    closeInput();
}

bool DataEngine::wantsDataThread()
{
    // Being set is what counts: even an empty value or 0 turns the data thread off.
    return !qEnvironmentVariableIsSet("ORVEXDISPLAY_NO_DATA_THREAD");
}

void DataEngine::registerMetaTypes()
{
    // Queued connections copy their arguments through the meta-type system, so this belongs before
    // the first call or signal between threads.
    qRegisterMetaType<LogLevel>();
    qRegisterMetaType<Config>();
    qRegisterMetaType<SensorInfoPtr>();
    qRegisterMetaType<ReplaySpeed::Speed>();
    qRegisterMetaType<PipelineStats>();
    qRegisterMetaType<WeatherProcessor::Picture>();
    qRegisterMetaType<VideoProcessor::Radial>();
}

void DataEngine::setClock(PipelineClockPtr clock)
{
    // Call this before init(), which hands the clock to the stores and the video processor; this
    // setter does not pass it on to them.
    m_clock = std::move(clock);
    m_sessionClock = m_clock;
}

void DataEngine::setStepScheduler(StepScheduler scheduler)
{
    m_stepScheduler = std::move(scheduler);
}

void DataEngine::setTrackerFactory(TrackerFactory factory)
{
    m_trackerFactory = std::move(factory);
}

void DataEngine::setSerialPortLister(SerialPortLister lister)
{
    m_serialPortLister = std::move(lister);
}

void DataEngine::setPublishTimersStopped(bool stopped)
{
    // Read when init() makes the timers. They are still created then, but not started.
    m_publishTimersStopped = stopped;
}

void DataEngine::init()
{
    // The stores come first because the alert processor takes both of them in its constructor.
    m_trackManager.reset(new TrackManager);
    m_trackManager->setClock(m_clock);
    m_alertManager.reset(new AlertManager);
    m_alertManager->setClock(m_clock);
    m_alertProcessor.reset(new AlertProcessor(m_trackManager, m_alertManager));
    m_weatherProcessor.reset(new WeatherProcessor);
    m_videoProcessor.reset(new VideoProcessor);
    m_videoProcessor->setClock(m_clock);
    m_modeSDecoder = std::make_unique<velmara::modes::ModeSDecoder>();
    // On the data thread, in its heap beside the tracker and the tracks that the
    // decoded records go to: made on the thread that creates the engine, it
    // added a third to what the replay of a surface radar's recording takes per
    // packet beside decoding and tracking.
    m_block = std::make_unique<ast_datablock_t>();

    connect(m_trackManager.data(), &TrackManager::message, this, &DataEngine::logMessage);
    connect(m_alertProcessor.data(), &AlertProcessor::message, this, &DataEngine::logMessage);
    connect(m_weatherProcessor.data(), &WeatherProcessor::message, this, &DataEngine::logMessage);
    connect(m_videoProcessor.data(), &VideoProcessor::message, this, &DataEngine::logMessage);
    connect(m_weatherProcessor.data(), &WeatherProcessor::pictureReady, this,
            &DataEngine::publishWeatherPicture);
    connect(m_videoProcessor.data(), &VideoProcessor::radialReady, this,
            &DataEngine::accumulateVideoRadial);

    // A timer has to be started on the thread it lives in, and these are children of the engine,
    // so init() must run on the engine's own thread.
    const auto makeTimer = [this](const char* name, void (DataEngine::*slot)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        // A coarse timer may be off by 5 percent, which is 10 ms on this interval.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(PublishIntervalMs);
        connect(timer, &QTimer::timeout, this, slot);
        if (!m_publishTimersStopped)
            timer->start();
        return timer;
    };
    m_videoTimer = makeTimer("videoTimer", &DataEngine::publishVideoBatch);
    m_snapshotTimer = makeTimer("snapshotTimer", &DataEngine::publishSnapshot);

    // Publishes the still empty stores at once instead of leaving the reader without a snapshot
    // for the first 200 ms.
    publishSnapshot();
}

void DataEngine::openInput(Config config, SensorInfoPtr sensor, QDateTime replayStartTime,
                           qulonglong sessionId)
{
    // Refused before any member is changed, so the running session keeps its configuration and
    // identifier. The caller gets a log line but neither inputOpened nor inputOpenFailed.
    if (m_inputOpen) {
        log(LogLevel::Warning, tr("Input is working now, stop first!"));
        return;
    }
    m_config = std::move(config);
    m_sensor = std::move(sensor);
    m_replayStartTime = std::move(replayStartTime);
    m_sessionId = sessionId;

    // From here to the clock set-up, counters and "already reported" sets are cleared, so that
    // statistics and one-time warnings start anew for each session.
    prepareDecoding();
    m_reportedSacSic.clear();
    m_reportedCategories.clear();
    m_sirMFailed = false;
    m_modeSDroppedOctets.reset();
    m_modeSDrops = 0;
    m_serialFramer.reset();
    m_packetCount = 0;
    m_byteCount = 0;
    m_windowPackets = 0;
    m_windowBytes = 0;
    m_windowShed = 0;
    m_windowRejected = 0;
    m_windowInvalid = 0;
    m_rejectedDrops.reset();
    m_shedDrops.reset();
    m_invalidBlocks.reset();

    // A replay ages tracks and alerts by the recording's time from its first
    // packet on; until then, and for live input, by the engine's clock.
    m_replayClock.reset();
    // The replay clock starts from the engine's present time, which serves until the first packet
    // brings the recording's time.
    if (m_config.inputComm == InputMethod::RecordingFile)
        m_replayClock = QSharedPointer<ReplayClock>::create(m_clock->utcNow());
    // Done for live input too, since the stores may still hold the replay clock of the session
    // before.
    useSessionClock(m_replayClock ? PipelineClockPtr(m_replayClock) : m_clock);
    if (m_sensor)
        setLifetimesFor(*m_sensor);
    // m_inputOpen is still false on this path, so another attempt can follow without closeInput().
    if (!startPicture()) {
        emit inputOpenFailed(sessionId);
        return;
    }
    log(LogLevel::Info, tr("Create tracker."));

    if (openSessionInput()) {
        m_inputOpen = true;
        m_paused = false;
        emit inputOpened(sessionId);
    } else {
        // Releases whatever was opened halfway. If a socket, port or reader exists by then,
        // inputClosed is emitted before inputOpenFailed.
        closeInput();
        emit inputOpenFailed(sessionId);
    }
}

// Nothing of what came before stays: no track, trail or alert, no tracker
// state, no half frame and no receiver time of an earlier stream.
bool DataEngine::startPicture()
{
    m_trackManager->clear();
    m_alertManager->clear();
    m_alertProcessor->reset();
    m_modeSBuffer.clear();
    m_modeSTime = velmara::modes::ModeSEncapsulation::StreamTime();
    // The new tracker is made before the old one is destroyed, because the argument is evaluated
    // before reset() runs.
    m_tracker.reset(m_trackerFactory(m_sensor, m_trackManager, m_projector));
    m_trackedCategory = -1;
    // Published before the tracker is checked, so the old picture is taken down even when the
    // session fails here.
    publishSnapshot();
    if (!m_tracker) {
        log(LogLevel::Info, tr("Failed to crate tracker."));
        return false;
    }
    // Connected before the configuration, so that a message sent while settings are applied is not
    // lost.
    connect(m_tracker.data(), &Tracker::message, this, &DataEngine::logMessage);
    configureTracker();
    return true;
}

bool DataEngine::openSessionInput()
{
    using velmara::modes::ModeSEncapsulation;
    if (m_config.processorType == ProcessorType::Adsb1090Es) {
        // Without a known framing no frame ever leaves the stream buffer.
        const auto framing = m_config.processorModeSEncapsulation;
        // The range test relies on RawHex being the first and Beast the last usable value of the
        // enumeration. It comes before the input is opened, so a bad setting leaves nothing to
        // release.
        if (framing < ModeSEncapsulation::RawHex || framing > ModeSEncapsulation::Beast) {
            log(LogLevel::Warning,
                tr("Mode-S encapsulation is unknown, choose one of hex, bin, avr or beast."));
            return false;
        }
    }
    switch (m_config.inputComm) {
    case InputMethod::Udp:
        return openUdpInput();
    case InputMethod::AsyncSerial:
        return openSerialInput();
    case InputMethod::RecordingFile:
        return openFileInput();
    default:
        return false;
    }
}

void DataEngine::closeInput()
{
    // The pointers are tested as well as the flag, because an opening that failed midway leaves
    // the flag false with a resource in hand. With nothing open the call emits no signal.
    if (!m_inputOpen && !m_udpSocket1 && !m_serialPort && !m_reader)
        return;
    // The way to close follows from m_config, which therefore must still be the one the input was
    // opened with; openInput() ensures this by refusing while an input is open.
    if (m_config.inputComm == InputMethod::Udp)
        closeUdpInput();
    else if (m_config.inputComm == InputMethod::AsyncSerial)
        closeSerialInput();
    else if (m_config.inputComm == InputMethod::RecordingFile)
        closeFileInput();
    m_inputOpen = false;
    m_paused = false;
    // Functions that were on are reported off before inputClosed goes out. The null test covers a
    // close before init().
    if (m_alertProcessor)
        m_alertProcessor->reset();
    emit inputClosed(m_sessionId);
}

void DataEngine::pauseInput(bool paused)
{
    // The flag lasts for one session: opening and closing both clear it. Replay speed and trail
    // dots below are kept from one session to the next.
    m_paused = paused;
}

void DataEngine::setReplaySpeed(ReplaySpeed::Speed speed)
{
    m_replaySpeed = speed;
}

void DataEngine::setSnapshotTrailDots(int dots)
{
    m_snapshotTrailDots = dots;
}

void DataEngine::setLifetimesFor(const SensorInfo& sensor)
{
    std::pair<uint, uint> times;
    // The casts below are unchecked, so type() must name the object's real class.
    switch (sensor.type()) {
    case SensorInfo::Radar:
        times =
            lifetimes(RadarLifetimes, static_cast<const RadarSensorInfo&>(sensor).rotationPeriod());
        break;
    case SensorInfo::Adsb:
        times =
            lifetimes(AdsbLifetimes, static_cast<const AdsbSensorInfo&>(sensor).updateInterval());
        break;
    case SensorInfo::Mlat:
        // Multilateration has fixed times and does not depend on an interval of the sensor.
        times = {3000, 15000};
        break;
    case SensorInfo::Sdps:
        times =
            lifetimes(SdpsLifetimes, static_cast<const SdpsSensorInfo&>(sensor).updateInterval());
        break;
    case SensorInfo::Smr:
        times = lifetimes(SmrLifetimes, static_cast<const SmrSensorInfo&>(sensor).rotationPeriod());
        break;
    default:
        // An unknown type leaves the lifetimes as they were, which may be those of the session
        // before.
        return;
    }
    m_trackManager->setLifetimes(times.first, times.second);
}

void DataEngine::configureTracker()
{
    // The first cast that succeeds decides which settings apply; a tracker of another class is
    // left with its own defaults.
    if (auto* radar = qobject_cast<RadarTracker*>(m_tracker.data())) {
        connect(radar, &RadarTracker::antennaRotated, this, &DataEngine::antennaRotated);
        connect(radar, &RadarTracker::antennaNorthCrossed, this, &DataEngine::antennaNorthCrossed);
    } else if (auto* mlat = qobject_cast<MlatTracker*>(m_tracker.data())) {
        mlat->setIgnoreWgs84Coordinates(m_config.processorAsterixIgnoreWgs84Coordinates);
        mlat->setIgnoreCartesianCoordinates(m_config.processorAsterixIgnoreCartesianCoordinates);
    } else if (auto* sdps = qobject_cast<SdpsTracker*>(m_tracker.data())) {
        sdps->setIgnoreWgs84Coordinates(m_config.processorAsterixIgnoreWgs84Coordinates);
        sdps->setIgnoreCartesianCoordinates(m_config.processorAsterixIgnoreCartesianCoordinates);
        sdps->setCorrectLongitudeWrap(m_config.processorAsterixCorrectLongitudeWrap);
    } else if (auto* adsb = qobject_cast<AdsbTracker*>(m_tracker.data())) {
        adsb->setAltituteBaroChecking(m_config.processorModeSBaroAltituteChecking,
                                      m_config.processorModeSBaroAltituteCheckingTime,
                                      m_config.processorModeSBaroAltituteMaxChange);
        adsb->setTargetDeletionTime(
            int(qMin<uint>(m_config.processorModeSNoUpdatedTargetDeletionTime,
                           uint(std::numeric_limits<int>::max()))));
    }
}

void DataEngine::useSessionClock(PipelineClockPtr clock)
{
    m_sessionClock = std::move(clock);
    // Both stores get the same clock, so that tracks and alerts age on one time scale.
    m_trackManager->setClock(m_sessionClock);
    m_alertManager->setClock(m_sessionClock);
}

void DataEngine::log(LogLevel level, const QString& text)
{
    emit logMessage(level, text);
}

bool DataEngine::debugWanted() const
{
    // The signal is looked up once and kept, as the search is too costly to repeat for each check.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&DataEngine::logMessage);
    // False also when nobody listens to logMessage, so callers can skip building a text that would
    // reach no one.
    return logLevelShown(LogLevel::Debug) && isSignalConnected(signal);
}
