#pragma once

// One data engine for a test: on its own thread (or, with
// ORVEXDISPLAY_NO_DATA_THREAD, on the test's), with a clock the test moves, a
// tracker that records what it is given, and replay steps that the test runs.
#include "pipeline/dataengine.h"
#include "pipeline/tracker.h"
#include "trackstore.h"

#include "modesmessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <functional>
#include <limits>

namespace engineharness {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "dataengine_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // lives as long as the test program
    return *QCoreApplication::instance();
}

// What the session's tracker was given, written on the data thread and read by
// the test after a barrier.
struct TrackerLog
{
    QList<QByteArray> blocks;
    QList<QByteArray> modeSMessages; // the bytes of each valid message
    int sirMMessages = 0;
    int created = 0;
};

class FakeTracker : public Tracker
{
public:
    // Takes the categories that the real tracker of the sensor takes.
    FakeTracker(TrackerLog* log, const SensorInfoPtr& sensor, QSharedPointer<TrackManager> store)
        : Tracker(store, nullptr), m_log(log), m_real(Tracker::create(sensor, store, nullptr))
    {
    }
    bool takesCategory(int category) const override { return m_real->takesCategory(category); }
    void procAsterixBlock(const ast_datablock_t* block) override
    {
        m_log->blocks.append(
            QByteArray(reinterpret_cast<const char*>(block->data), qsizetype(block->len)));
    }
    void procModeSMsg(std::shared_ptr<ModeSMessage> message) override
    {
        const std::string bytes = message->data();
        m_log->modeSMessages.append(QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    void procSirMMsg(QSharedPointer<AleniaSirMRadarMessage>) override { ++m_log->sirMMessages; }

private:
    TrackerLog* m_log;
    std::unique_ptr<Tracker> m_real;
};

// Session events re-emitted on the test's thread, in the order the engine sent
// them, so that one spy sees their sequence.
class EngineEvents : public QObject
{
    Q_OBJECT
public:
    explicit EngineEvents(DataEngine* engine)
    {
        const auto relay = [this](const char* kind) {
            return
                [this, kind](qulonglong id) { emit sessionEvent(QString::fromLatin1(kind), id); };
        };
        connect(engine, &DataEngine::inputOpened, this, relay("opened"), Qt::QueuedConnection);
        connect(engine, &DataEngine::inputOpenFailed, this, relay("failed"), Qt::QueuedConnection);
        connect(engine, &DataEngine::inputClosed, this, relay("closed"), Qt::QueuedConnection);
        connect(engine, &DataEngine::logMessage, this, &EngineEvents::logMessage,
                Qt::QueuedConnection);
        connect(engine, &DataEngine::pipelineStats, this, &EngineEvents::pipelineStats,
                Qt::QueuedConnection);
    }
signals:
    void sessionEvent(QString kind, qulonglong id);
    void logMessage(LogLevel level, QString message);
    void pipelineStats(PipelineStats stats);
};

// A clock the test moves; while a step is set, every reading moves it by that
// step first, so that a snapshot build lasts exactly the step.
class TestClock : public PipelineClock
{
public:
    qint64 elapsedMs() const override { return m_ms += m_stepPerRead; }
    QDateTime utcNow() const override
    {
        return QDateTime(QDate(2024, 5, 2), QTime(8, 0), Qt::UTC).addMSecs(m_ms);
    }
    void advanceMs(qint64 ms) { m_ms += ms; }
    void setStepPerRead(qint64 ms) { m_stepPerRead = ms; }

private:
    mutable qint64 m_ms = 0;
    qint64 m_stepPerRead = 0;
};

// One engine with its mailboxes, a clock the test moves and a fake tracker for
// sensors of types 1 to 5; the publish timers are made but stay stopped.
class EngineHarness
{
public:
    EngineHarness()
    {
        application();
        DataEngine::registerMetaTypes();
        engine = new DataEngine(nullptr, &snapshots, &video, &weather);
        engine->setClock(clock);
        engine->setPublishTimersStopped(true);
        engine->setSerialPortLister([this] { return serialPorts; });
        engine->setStepScheduler(
            [this](int delayMs, Qt::TimerType type, std::function<void()> step) {
                waits.append({delayMs, type});
                pendingSteps.append(std::move(step));
            });
        engine->setTrackerFactory([this](const SensorInfoPtr& sensor,
                                         QSharedPointer<TrackManager> store,
                                         Projector*) -> Tracker* {
            if (!sensor || sensor->type() < SensorInfo::Radar || sensor->type() > SensorInfo::Smr)
                return nullptr;
            ++trackerLog.created;
            Tracker* made = realTrackers ? Tracker::create(sensor, std::move(store), nullptr)
                                         : new FakeTracker(&trackerLog, sensor, std::move(store));
            lastTracker = made;
            return made;
        });
        events = std::make_unique<EngineEvents>(engine);
        if (DataEngine::wantsDataThread()) {
            engine->moveToThread(&thread);
            QObject::connect(&thread, &QThread::started, engine, &DataEngine::init);
            QObject::connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
            thread.start();
        } else {
            engine->init();
        }
        sync();
    }

    ~EngineHarness()
    {
        if (thread.isRunning()) {
            thread.quit();
            thread.wait();
        } else {
            delete engine;
        }
    }

    // Returns once the engine has run every command sent so far and its
    // signals have reached this thread.
    void sync()
    {
        if (engine->thread() != QThread::currentThread())
            QMetaObject::invokeMethod(
                engine, [] {}, Qt::BlockingQueuedConnection);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents();
    }

    // Runs on the engine's thread, so that the clock moves between its events.
    template <typename F>
    void onEngineThread(F f)
    {
        QMetaObject::invokeMethod(engine, f, Qt::QueuedConnection);
        sync();
    }

    void advance(qint64 ms)
    {
        onEngineThread([this, ms] { clock->advanceMs(ms); });
    }

    void open(const Config& config, const SensorInfoPtr& sensor, qulonglong id,
              const QDateTime& replayStart = QDateTime())
    {
        QMetaObject::invokeMethod(engine, "openInput", Qt::QueuedConnection, Q_ARG(Config, config),
                                  Q_ARG(SensorInfoPtr, sensor), Q_ARG(QDateTime, replayStart),
                                  Q_ARG(qulonglong, id));
    }
    void setReplaySpeed(ReplaySpeed::Speed speed)
    {
        QMetaObject::invokeMethod(engine, "setReplaySpeed", Qt::QueuedConnection,
                                  Q_ARG(ReplaySpeed::Speed, speed));
    }

    // Runs scheduled replay steps in order, those they schedule included, up
    // to `limit` of them; answers how many ran.
    int runSteps(int limit = std::numeric_limits<int>::max())
    {
        int ran = 0;
        onEngineThread([&] {
            while (ran < limit && !pendingSteps.isEmpty()) {
                const std::function<void()> step = pendingSteps.takeFirst();
                step();
                ++ran;
            }
        });
        return ran;
    }
    // The waits scheduled so far, taken out of the record.
    QList<std::pair<int, Qt::TimerType>> takeWaits()
    {
        QList<std::pair<int, Qt::TimerType>> out;
        onEngineThread([&] { out = std::exchange(waits, {}); });
        return out;
    }
    void close() { QMetaObject::invokeMethod(engine, "closeInput", Qt::QueuedConnection); }
    void pause(bool paused)
    {
        QMetaObject::invokeMethod(engine, "pauseInput", Qt::QueuedConnection, Q_ARG(bool, paused));
    }
    void publishSnapshot(qint64 buildMs = 0)
    {
        onEngineThread([this, buildMs] {
            clock->setStepPerRead(buildMs);
            QMetaObject::invokeMethod(engine, "publishSnapshot");
            clock->setStepPerRead(0);
        });
    }

    // Waits until the first UDP socket has no datagram left unread.
    bool waitDrained()
    {
        return QTest::qWaitFor([&] {
            bool drained = false;
            onEngineThread([&] {
                const auto* socket = engine->findChild<QUdpSocket*>();
                drained = socket && !socket->hasPendingDatagrams();
            });
            return drained;
        });
    }

    int blockCount()
    {
        int count = 0;
        onEngineThread([this, &count] { count = int(trackerLog.blocks.size()); });
        return count;
    }

    Mailbox<Snapshot> snapshots;
    Mailbox<VideoBatch> video;
    Mailbox<WeatherProcessor::Picture> weather;
    QSharedPointer<TestClock> clock = QSharedPointer<TestClock>::create();
    TrackerLog trackerLog;
    QList<DataEngine::SerialPortEntry> serialPorts;
    // Set before an open: the session gets the tracker of its sensor's kind.
    bool realTrackers = false;
    QPointer<Tracker> lastTracker; // only for the engine's thread
    // Replay steps and their waits, as the engine scheduled them.
    QList<std::function<void()>> pendingSteps;
    QList<std::pair<int, Qt::TimerType>> waits;
    DataEngine* engine = nullptr;
    std::unique_ptr<EngineEvents> events;
    QThread thread;
};

inline SensorInfoPtr sensorOf(int type, double seconds = 0)
{
    SensorInfoPtr sensor(SensorInfo::create(type));
    if (!sensor)
        sensor.reset(new SensorInfo);
    if (auto radar = sensor.objectCast<RadarSensorInfo>())
        radar->setRotationPeriod(seconds);
    if (auto adsb = sensor.objectCast<AdsbSensorInfo>())
        adsb->setUpdateInterval(seconds);
    if (auto sdps = sensor.objectCast<SdpsSensorInfo>())
        sdps->setUpdateInterval(seconds);
    if (auto smr = sensor.objectCast<SmrSensorInfo>())
        smr->setRotationPeriod(seconds);
    return sensor;
}

inline QStringList eventsOf(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString() + QLatin1Char(' ') + args.at(1).toString();
    return out;
}

inline QStringList messagesOf(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(1).toString();
    return out;
}

} // namespace engineharness
