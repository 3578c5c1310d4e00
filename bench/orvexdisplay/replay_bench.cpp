// Replay at "Max" through the data engine on its own thread, beside the bare
// figure of the same blocks decoded and tracked in a loop: the native binary
// recording of cat048_bcn.ast, written here by the recording library. Prints
// records per second of both and their ratio (target: at least 80 %, so that
// decoding, not the timer chain, sets the pace), and the reader's own pace.
#include "enginetestkit.h"
#include "pipeline/dataengine.h"
#include "pipeline/radartracker.h"
#include "projector.h"

#include "filereader.h"
#include "filewriter.h"

#include "wendrel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

QSharedPointer<RadarSensorInfo> barcelonaRadar()
{
    auto sensor = QSharedPointer<RadarSensorInfo>::create();
    sensor->setLocation(QGeoCoordinate(41.3, 2.1));
    sensor->setRotationPeriod(4.0);
    return sensor;
}

// The recording holds the hour this many times over, so that the pace of the
// packets, not the opening of a session, sets the figure.
constexpr int Passes = 4;

// Records per second of decoding and tracking the blocks in a plain loop, the
// store's clock moving with the packets as the replay's does.
double bareRecordsPerSecond(const QList<QByteArray>& blocks, qint64& records)
{
    auto store = QSharedPointer<TrackManager>::create();
    auto time = QSharedPointer<ManualClock>::create();
    store->setClock(time);
    MercatorProjector projector;
    RadarTracker tracker(barcelonaRadar(), store, &projector);
    auto block = std::make_unique<ast_datablock_t>();
    QElapsedTimer clock;
    clock.start();
    records = 0;
    for (int pass = 0; pass < Passes; ++pass) {
        for (const QByteArray& octets : blocks) {
            ast_datablock_smart_decode_into(block.get(),
                                            reinterpret_cast<const uint8_t*>(octets.data()),
                                            uint64_t(octets.size()));
            time->advanceMs(80);
            if (!block->valid)
                continue;
            records += qint64(block->record_count);
            tracker.procAsterixBlock(block.get());
        }
    }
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
    DataPacket packet;
    while (!reader->atEnd()) {
        reader->readInto(packet);
        if (packet.type != DataPacket::DateTime)
            break;
        ++packets;
    }
    return packets / (clock.nsecsElapsed() / 1e9);
}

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
    double replaySeconds(const QString& path)
    {
        Config config = enginetestkit::udpConfig(0);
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
                                  Q_ARG(Config, config),
                                  Q_ARG(SensorInfoPtr, SensorInfoPtr(barcelonaRadar())),
                                  Q_ARG(QDateTime, QDateTime()), Q_ARG(qulonglong, ++m_session));
        loop.exec();
        const double seconds = clock.nsecsElapsed() / 1e9;
        QObject::disconnect(closed);
        return seconds;
    }

private:
    Mailbox<Snapshot> m_snapshots;
    Mailbox<VideoBatch> m_video;
    Mailbox<WeatherProcessor::Picture> m_weather;
    MercatorProjector m_projector;
    DataEngine* m_engine; // deleted on its thread when the thread ends
    QThread m_thread;
    qulonglong m_session = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    stayOnThisProcessor();
    velmara::modes::Log::setShowLevel(velmara::modes::Log::Warning); // figures only
    DataEngine::registerMetaTypes();
    QFile file(QStringLiteral(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("skipped: %s is absent\n", qPrintable(file.fileName()));
        return 0;
    }
    const QList<QByteArray> blocks = enginetestkit::splitBlocks(file.readAll());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cat048_bcn.reb"));
    {
        using namespace velmara::recorvo;
        std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
        if (!writer->open(path, RecFile::BinaryRecording)) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        const QDateTime start = QDateTime::currentDateTimeUtc();
        for (qsizetype i = 0; i < Passes * blocks.size(); ++i) {
            DataPacket packet(blocks[i % blocks.size()]);
            packet.type = DataPacket::DateTime;
            packet.time = start.addMSecs(i * 80);
            writer->write(packet);
        }
        writer->close();
    }

    // The machine is shared: the rounds take turns, and each figure is the best
    // of its rounds.
    qint64 records = 0;
    double bare = 0;
    double engine = 0;
    double reader = 0;
    EngineRun run;
    for (int round = 0; round < 5; ++round) {
        bare = std::max(bare, bareRecordsPerSecond(blocks, records));
        engine = std::max(engine, records / run.replaySeconds(path));
        reader = std::max(reader, readerPacketsPerSecond(path));
    }
    std::printf("%lld blocks, %lld records\n", static_cast<long long>(Passes * blocks.size()),
                static_cast<long long>(records));
    std::printf("bare decode and track: %.0f records/s\n", bare);
    std::printf("recording reader alone: %.0f packets/s\n", reader);
    std::printf("replay at Max through the engine: %.0f records/s (%.0f %% of bare)\n", engine,
                100.0 * engine / bare);
    return 0;
}
