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

// Packets per second of the recording library's reader alone.
double readerPacketsPerSecond(const QString& path)
{
    using namespace velmara::recorvo;
    std::unique_ptr<FileReader> reader(FileReader::create(RecFile::BinaryRecording));
    if (!reader->open(path, RecFile::BinaryRecording))
        return 0;
    QElapsedTimer clock;
    clock.start();
    qint64 packets = 0;
    while (!reader->atEnd() && reader->read().type == DataPacket::DateTime)
        ++packets;
    return packets / (clock.nsecsElapsed() / 1e9);
}

double engineSeconds(const QString& path)
{
    Mailbox<Snapshot> snapshots;
    Mailbox<VideoBatch> video;
    Mailbox<WeatherProcessor::Picture> weather;
    MercatorProjector projector;
    auto* engine = new DataEngine(&projector, &snapshots, &video, &weather);
    QThread thread;
    engine->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, engine, &DataEngine::init);
    QObject::connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
    thread.start();

    Config config = enginetestkit::udpConfig(0);
    config.inputComm = InputMethod::RecordingFile;
    config.inputFileName = QFileInfo(path);
    // The engine has run init before the clock starts.
    QMetaObject::invokeMethod(engine, [] {}, Qt::BlockingQueuedConnection);
    QEventLoop loop;
    QObject::connect(engine, &DataEngine::inputClosed, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QMetaObject::invokeMethod(engine, "setReplaySpeed", Qt::QueuedConnection,
                              Q_ARG(ReplaySpeed::Speed, ReplaySpeed::Max));
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(engine, "openInput", Qt::QueuedConnection, Q_ARG(Config, config),
                              Q_ARG(SensorInfoPtr, SensorInfoPtr(barcelonaRadar())),
                              Q_ARG(QDateTime, QDateTime()), Q_ARG(qulonglong, 1));
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    thread.quit();
    thread.wait();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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

    qint64 records = 0;
    double bare = 0;
    double engine = 0;
    double reader = 0;
    for (int round = 0; round < 3; ++round) {
        bare = std::max(bare, bareRecordsPerSecond(blocks, records));
        engine = std::max(engine, records / engineSeconds(path));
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
