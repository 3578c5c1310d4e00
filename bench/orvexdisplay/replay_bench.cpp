// Replay at "Max" through the data engine on its own thread, with the log
// connected as the display has it (the message pane at its default level, the
// ASTERIX and Mode S libraries' sinks registered), beside the bare figure of
// the same packets decoded and tracked in a loop by the same tracker, with no
// log at all. Each case is a native binary recording written here by the
// recording library: CAT048 (radar), CAT010 (SMR) and a Beast capture (Mode S).
// Prints records (or Mode S frames) per second of both and their share
// (target: at least 80 %, so that decoding, not the replay, sets the pace), the
// time the replay adds per packet, and the reader's own pace.
//
// On a loaded machine judge the shares by instruction counts. With a case and
// a part as arguments the program runs that part once, and
//   valgrind --tool=callgrind --toggle-collect='*bareDecodeAndTrack*'
//     --toggle-collect='DataEngine::openInput*' --toggle-collect='DataEngine::replayStep*'
//     <this> cat048 bare|replay
// counts the instructions of one pass of the bare loop or of the replay
// session (opening the reader, every step); the share is bare over replay.
#include "enginetestkit.h"
#include "mainwindow/messagelog.h"
#include "pipeline/adsbgroundtracker.h"
#include "pipeline/dataengine.h"
#include "pipeline/logfilter.h"
#include "pipeline/radartracker.h"
#include "pipeline/smrtracker.h"
#include "projector.h"

#include "filereader.h"
#include "filewriter.h"

#include "catalex_library.h"
#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Each recording holds its file this many times over, so that the pace of the
// packets, not the opening of a session, sets the figure; the Beast capture is
// short.
constexpr int Passes = 4;
constexpr int BeastPasses = 16;
// A Mode S receiver's stream is cut into packets of this size, frames cut
// across two of them as a network read would.
constexpr qsizetype BeastPacketOctets = 512;

// One recording: its packets and how the engine and the bare loop take them.
struct Case
{
    const char* name;
    QList<QByteArray> packets;
    qint64 stepMs = 80; // recorded time from one packet to the next
    std::function<SensorInfoPtr()> sensor;
    std::function<void(Config&)> configure;
    // One pass over the packets through decoding and tracking, at the
    // recording's time; returns the records (or frames) taken.
    std::function<qint64(const Case&)> bare;
};

SensorInfoPtr locatedAt(SensorInfoPtr sensor)
{
    sensor->setLocation(QGeoCoordinate(41.3, 2.1));
    return sensor;
}

// The store's clock moves with the packets as the replay's does.
template <class TrackerType, class Info>
qint64 bareAsterix(const Case& recording)
{
    auto store = QSharedPointer<TrackManager>::create();
    auto time = QSharedPointer<ManualClock>::create();
    store->setClock(time);
    MercatorProjector projector;
    TrackerType tracker(recording.sensor().template objectCast<Info>(), store, &projector);
    auto block = std::make_unique<ast_datablock_t>();
    qint64 records = 0;
    for (const QByteArray& octets : recording.packets) {
        const auto* data = reinterpret_cast<const uint8_t*>(octets.data());
        const auto size = uint64_t(octets.size());
        for (uint64_t offset = 0; offset < size; offset += block->len) {
            ast_datablock_smart_decode_into(block.get(), data + offset, size - offset);
            if (!block->valid || block->len == 0)
                break;
            records += qint64(block->record_count);
            tracker.procAsterixBlock(block.get());
        }
        time->advanceMs(recording.stepMs);
    }
    return records;
}

qint64 bareModeS(const Case& recording)
{
    using namespace velmara::modes;
    auto store = QSharedPointer<TrackManager>::create();
    auto time = QSharedPointer<ManualClock>::create();
    store->setClock(time);
    MercatorProjector projector;
    AdsbTracker tracker(recording.sensor().objectCast<AdsbSensorInfo>(), store, &projector);
    ModeSDecoder decoder;
    std::string buffer;
    ModeSEncapsulation::StreamTime streamTime;
    qint64 frames = 0;
    for (const QByteArray& octets : recording.packets) {
        buffer.append(octets.data(), std::size_t(octets.size()));
        const auto nowMs = quint64(time->utcNowMs());
        for (const auto& frame :
             ModeSEncapsulation::extract(buffer, ModeSEncapsulation::Beast, streamTime, nowMs)) {
            ++frames;
            const std::shared_ptr<ModeSMessage> message =
                decoder.decode(ModeSMessage::Downlink, frame);
            if (message && message->valid())
                tracker.procModeSMsg(message);
        }
        time->advanceMs(recording.stepMs);
    }
    return frames;
}

// Kept out of line so that a profiler can count it.
[[gnu::noinline]] qint64 bareDecodeAndTrack(const Case& recording)
{
    return recording.bare(recording);
}

QByteArray fileOctets(const char* name)
{
    QFile file(QStringLiteral(ORVEX_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> repeated(const QList<QByteArray>& packets, int passes = Passes)
{
    QList<QByteArray> all;
    for (int pass = 0; pass < passes; ++pass)
        all << packets;
    return all;
}

QList<Case> cases()
{
    QList<Case> all;
    const QByteArray cat048 = fileOctets("asterix/cat048_bcn.ast");
    if (!cat048.isEmpty())
        all.append({"cat048", repeated(enginetestkit::splitBlocks(cat048)), 80,
                    [] {
                        auto sensor = QSharedPointer<RadarSensorInfo>::create();
                        sensor->setRotationPeriod(4.0);
                        return locatedAt(sensor);
                    },
                    [](Config&) {}, bareAsterix<RadarTracker, RadarSensorInfo>});
    const QByteArray cat010 = fileOctets("asterix/cat010_smr.ast");
    if (!cat010.isEmpty())
        all.append({"cat010", repeated(enginetestkit::splitBlocks(cat010)), 80,
                    [] { return locatedAt(QSharedPointer<SmrSensorInfo>::create()); },
                    [](Config&) {}, bareAsterix<SmrTracker, SmrSensorInfo>});
    const QByteArray beast = fileOctets("modes/capture.beast");
    if (!beast.isEmpty()) {
        QList<QByteArray> packets;
        for (qsizetype at = 0; at < beast.size(); at += BeastPacketOctets)
            packets << beast.mid(at, BeastPacketOctets);
        all.append({"beast", repeated(packets, BeastPasses), 10,
                    [] { return locatedAt(QSharedPointer<AdsbSensorInfo>::create()); },
                    [](Config& config) {
                        config.processorType = ProcessorType::Adsb1090Es;
                        config.processorModeSEncapsulation =
                            velmara::modes::ModeSEncapsulation::Beast;
                    },
                    bareModeS});
    }
    return all;
}

bool writeRecording(const Case& recording, const QString& path)
{
    using namespace velmara::recorvo;
    std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
    if (!writer->open(path, RecFile::BinaryRecording))
        return false;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (qsizetype i = 0; i < recording.packets.size(); ++i) {
        DataPacket packet(recording.packets[i]);
        packet.type = DataPacket::DateTime;
        packet.time = start.addMSecs(i * recording.stepMs);
        writer->write(packet);
    }
    writer->close();
    return true;
}

// The log as the main window connects it, at the pane's default level; the
// Mode S library keeps the threshold it starts with unless the window sets one.
void connectLogAsTheDisplayDoes()
{
    static ModeSLogHandler modeS;
    velmara::modes::Log::setShowLevel(velmara::modes::Log::Info);
    LogRelay::instance(); // lives on the GUI thread, as in the display
    setLowestShownLogLevel(LogLevel::Info);
    ast_log_handler_reg(asterixLogHandler);
    velmara::modes::Log::setLogHandler(&modeS);
}

// The bare loop logs nothing: no sink for the ASTERIX library, which then
// formats nothing, and the Mode S library above every level it has.
void disconnectLog()
{
    ast_log_handler_reg(nullptr);
    velmara::modes::Log::setLogHandler(nullptr);
    velmara::modes::Log::setShowLevel(velmara::modes::Log::Level(velmara::modes::Log::Error + 1));
}

double bareRate(const Case& recording, qint64& records)
{
    disconnectLog();
    QElapsedTimer clock;
    clock.start();
    records = bareDecodeAndTrack(recording);
    return records / (clock.nsecsElapsed() / 1e9);
}

// Both figures are taken on one processor, the engine's thread included: the
// processors of a shared machine need not run at one pace.
void stayOnThisProcessor()
{
#ifdef __linux__
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
#endif
}

// Packets per second of the recording library's reader alone, read as the
// replay reads them.
double readerPacketsPerSecond(const QString& path)
{
    using namespace velmara::recorvo;
    std::unique_ptr<FileReader> reader(FileReader::create(RecFile::BinaryRecording));
    if (!reader->open(path, RecFile::BinaryRecording))
        return 0;
    QElapsedTimer clock;
    clock.start();
    qint64 packets = 0;
    TimedPacket packet;
    while (!reader->atEnd()) {
        reader->readTimedInPlace(packet);
        if (packet.type != DataPacket::DateTime)
            break;
        ++packets;
    }
    return packets / (clock.nsecsElapsed() / 1e9);
}

// The message pane's end of the engine's log: what reaches the GUI thread,
// kept as the pane would keep a line it shows.
class PaneStandIn : public QObject
{
public:
    void show(LogLevel level, const QString& text)
    {
        if (logLevelShown(level))
            m_latest = text;
        ++m_lines;
    }
    qint64 lines() const { return m_lines; }

private:
    QString m_latest;
    qint64 m_lines = 0;
};

// The data engine on its own thread, as the display runs it: one engine for
// the whole run, each replay a session of its own. A thread of its own per
// replay would start each with a cold heap, which the display's data thread
// has once in its life and the bare loop never has.
class EngineRun
{
public:
    EngineRun() : m_engine(new DataEngine(&m_projector, &m_snapshots, &m_video, &m_weather))
    {
        m_engine->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::started, m_engine, &DataEngine::init);
        QObject::connect(&m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
        QObject::connect(m_engine, &DataEngine::logMessage, &m_pane, &PaneStandIn::show,
                         Qt::QueuedConnection);
        m_thread.start();
        QMetaObject::invokeMethod(m_engine, "setReplaySpeed", Qt::QueuedConnection,
                                  Q_ARG(ReplaySpeed::Speed, ReplaySpeed::Max));
    }

    ~EngineRun()
    {
        m_thread.quit();
        m_thread.wait();
    }

    // Seconds from the open command to the end of the replay.
    double replaySeconds(const Case& recording, const QString& path)
    {
        connectLogAsTheDisplayDoes();
        Config config = enginetestkit::udpConfig(0);
        recording.configure(config);
        config.inputComm = InputMethod::RecordingFile;
        config.inputFileName = QFileInfo(path);
        // The engine is idle before the clock starts.
        QMetaObject::invokeMethod(
            m_engine, [] {}, Qt::BlockingQueuedConnection);
        QEventLoop loop;
        const QMetaObject::Connection closed = QObject::connect(
            m_engine, &DataEngine::inputClosed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(m_engine, "openInput", Qt::QueuedConnection,
                                  Q_ARG(Config, config), Q_ARG(SensorInfoPtr, recording.sensor()),
                                  Q_ARG(QDateTime, QDateTime()), Q_ARG(qulonglong, ++m_session));
        loop.exec();
        const double seconds = clock.nsecsElapsed() / 1e9;
        QObject::disconnect(closed);
        return seconds;
    }

    qint64 paneLines() const { return m_pane.lines(); }

private:
    Mailbox<Snapshot> m_snapshots;
    Mailbox<VideoBatch> m_video;
    Mailbox<WeatherProcessor::Picture> m_weather;
    MercatorProjector m_projector;
    PaneStandIn m_pane;
    DataEngine* m_engine; // deleted on its thread when the thread ends
    QThread m_thread;
    qulonglong m_session = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    stayOnThisProcessor();
    DataEngine::registerMetaTypes();
    const QList<Case> recordings = cases();
    if (recordings.isEmpty()) {
        std::printf("skipped: no recording under %s\n", ORVEX_DATA_DIR);
        return 0;
    }
    const char* only = argc > 1 ? argv[1] : nullptr;
    const char* part = argc > 2 ? argv[2] : nullptr;

    QTemporaryDir dir;
    for (const Case& recording : recordings) {
        if (only != nullptr && std::strcmp(only, recording.name) != 0)
            continue;
        const QString path = dir.filePath(QLatin1String(recording.name) + QStringLiteral(".reb"));
        if (!writeRecording(recording, path)) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        EngineRun run;
        qint64 records = 0;
        if (part != nullptr) {
            // One run of one part, for an instruction count.
            if (std::strcmp(part, "bare") == 0)
                bareRate(recording, records);
            else
                run.replaySeconds(recording, path);
            std::printf("%s %s: one run\n", recording.name, part);
            continue;
        }
        // The machine is shared: the rounds take turns, and each figure is the
        // best of its rounds.
        double bare = 0;
        double engine = 0;
        double reader = 0;
        for (int round = 0; round < 5; ++round) {
            bare = std::max(bare, bareRate(recording, records));
            engine = std::max(engine, records / run.replaySeconds(recording, path));
            reader = std::max(reader, readerPacketsPerSecond(path));
        }
        QCoreApplication::processEvents(); // the last lines of the log
        std::printf("%s: %lld packets, %lld records (Mode S: frames) a replay\n", recording.name,
                    static_cast<long long>(recording.packets.size()),
                    static_cast<long long>(records));
        std::printf("  bare decode and track:            %9.0f records/s\n", bare);
        std::printf("  recording reader alone:           %9.0f packets/s\n", reader);
        std::printf("  replay at Max, log connected:     %9.0f records/s: %3.0f %% of bare "
                    "(target 80 %%), %lld log lines reached the pane\n",
                    engine, 100.0 * engine / bare, static_cast<long long>(run.paneLines()));
        // What the replay adds to decoding and tracking: the share moves with
        // the trackers' own pace, this does not.
        std::printf("  the replay's own time:            %9.0f ns a packet\n",
                    (records / engine - records / bare) * 1e9 / double(recording.packets.size()));
        // Both sides run the same decoder and tracker: where a change moves
        // their code in memory, both times move, and the difference with them.
        std::printf("  a packet: bare %.0f ns, replay %.0f ns\n",
                    records / bare * 1e9 / double(recording.packets.size()),
                    records / engine * 1e9 / double(recording.packets.size()));
    }
    return 0;
}
