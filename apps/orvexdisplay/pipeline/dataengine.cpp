#include "dataengine.h"

#include "alerts.h"
#include "tracker.h"
#include "trackstore.h"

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
      m_block(std::make_unique<ast_datablock_t>())
{
}

DataEngine::~DataEngine()
{
    closeInput();
}

bool DataEngine::wantsDataThread()
{
    return !qEnvironmentVariableIsSet("ORVEXDISPLAY_NO_DATA_THREAD");
}

void DataEngine::registerMetaTypes()
{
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
    m_clock = std::move(clock);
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
    m_publishTimersStopped = stopped;
}

void DataEngine::init()
{
    m_trackManager.reset(new TrackManager);
    m_trackManager->setClock(m_clock);
    m_alertManager.reset(new AlertManager);
    m_alertManager->setClock(m_clock);
    m_weatherProcessor.reset(new WeatherProcessor);
    m_videoProcessor.reset(new VideoProcessor);
    m_videoProcessor->setClock(m_clock);

    connect(m_trackManager.data(), &TrackManager::message, this, &DataEngine::logMessage);
    connect(m_weatherProcessor.data(), &WeatherProcessor::message, this, &DataEngine::logMessage);
    connect(m_videoProcessor.data(), &VideoProcessor::message, this, &DataEngine::logMessage);
    connect(m_weatherProcessor.data(), &WeatherProcessor::pictureReady, this,
            &DataEngine::publishWeatherPicture);
    connect(m_videoProcessor.data(), &VideoProcessor::radialReady, this,
            &DataEngine::accumulateVideoRadial);

    const auto makeTimer = [this](const char* name, void (DataEngine::*slot)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(PublishIntervalMs);
        connect(timer, &QTimer::timeout, this, slot);
        if (!m_publishTimersStopped)
            timer->start();
        return timer;
    };
    m_videoTimer = makeTimer("videoTimer", &DataEngine::publishVideoBatch);
    m_snapshotTimer = makeTimer("snapshotTimer", &DataEngine::publishSnapshot);

    publishSnapshot();
}

void DataEngine::openInput(Config config, SensorInfoPtr sensor, QDateTime replayStartTime,
                           qulonglong sessionId)
{
    if (m_inputOpen) {
        log(LogLevel::Warning, tr("Input is working now, stop first!"));
        return;
    }
    m_config = std::move(config);
    m_sensor = std::move(sensor);
    m_replayStartTime = std::move(replayStartTime);
    m_sessionId = sessionId;

    m_serialBuffer.clear();
    m_packetCount = 0;
    m_byteCount = 0;
    m_windowPackets = 0;
    m_windowBytes = 0;

    m_trackManager->setClock(m_clock);
    m_alertManager->setClock(m_clock);
    m_trackManager->clear();
    if (m_sensor)
        setLifetimesFor(*m_sensor);

    m_tracker.reset(m_trackerFactory(m_sensor, m_trackManager, m_projector));
    if (!m_tracker) {
        log(LogLevel::Info, tr("Failed to crate tracker."));
        emit inputOpenFailed(sessionId);
        return;
    }
    log(LogLevel::Info, tr("Create tracker."));
    connect(m_tracker.data(), &Tracker::message, this, &DataEngine::logMessage);

    m_alertManager->clear();
    publishSnapshot();

    bool opened = false;
    switch (m_config.inputComm) {
    case InputMethod::Udp:
        opened = openUdpInput();
        break;
    case InputMethod::AsyncSerial:
        opened = openSerialInput();
        break;
    default:
        break;
    }
    if (opened) {
        m_inputOpen = true;
        m_paused = false;
        emit inputOpened(sessionId);
    } else {
        closeInput();
        emit inputOpenFailed(sessionId);
    }
}

void DataEngine::closeInput()
{
    if (!m_inputOpen && !m_udpSocket1 && !m_serialPort)
        return;
    if (m_config.inputComm == InputMethod::Udp)
        closeUdpInput();
    else if (m_config.inputComm == InputMethod::AsyncSerial)
        closeSerialInput();
    m_inputOpen = false;
    m_paused = false;
    emit inputClosed(m_sessionId);
}

void DataEngine::pauseInput(bool paused)
{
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
        return;
    }
    m_trackManager->setLifetimes(times.first, times.second);
}

void DataEngine::log(LogLevel level, const QString& text)
{
    emit logMessage(level, text);
}

bool DataEngine::debugWanted() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&DataEngine::logMessage);
    return isSignalConnected(signal);
}
