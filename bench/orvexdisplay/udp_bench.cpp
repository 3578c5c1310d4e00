// Live UDP input over loopback: the blocks of a real recording, one per
// datagram, sent as fast as one socket can, to the data engine on its own
// thread. Prints the datagrams per second that reached the tracker and the
// datagrams lost on the way (the system drops what the receive buffer cannot
// hold while decoding lags).
#include "enginetestkit.h"
#include "pipeline/dataengine.h"
#include "pipeline/tracker.h"

#include "wendrel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUdpSocket>

#include <atomic>
#include <cstdio>

namespace {

class CountingTracker : public Tracker
{
public:
    CountingTracker(std::atomic<long>* count, QSharedPointer<TrackManager> store)
        : Tracker(std::move(store), nullptr), m_count(count)
    {
    }
    void procAsterixBlock(const ast_datablock_t*) override { m_count->fetch_add(1); }
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}

private:
    std::atomic<long>* m_count;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    velmara::modes::Log::setShowLevel(velmara::modes::Log::Warning); // figures only
    QFile file(QStringLiteral(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("skipped: %s is absent\n", qPrintable(file.fileName()));
        return 0;
    }
    const QByteArray data = file.readAll();
    const QList<QByteArray> blocks = enginetestkit::splitBlocks(data);

    DataEngine::registerMetaTypes();
    Mailbox<Snapshot> snapshots;
    Mailbox<VideoBatch> video;
    Mailbox<WeatherProcessor::Picture> weather;
    std::atomic<long> received{0};
    auto* engine = new DataEngine(nullptr, &snapshots, &video, &weather);
    engine->setTrackerFactory(
        [&](const SensorInfoPtr&, QSharedPointer<TrackManager> store, Projector*) -> Tracker* {
            return new CountingTracker(&received, std::move(store));
        });
    QThread thread;
    engine->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, engine, &DataEngine::init);
    QObject::connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
    thread.start();

    const quint16 port = enginetestkit::freePort();
    const Config config = enginetestkit::udpConfig(port);
    SensorInfoPtr sensor(SensorInfo::create(SensorInfo::Radar));
    QMetaObject::invokeMethod(engine, "openInput", Qt::BlockingQueuedConnection,
                              Q_ARG(Config, config), Q_ARG(SensorInfoPtr, sensor),
                              Q_ARG(QDateTime, QDateTime()), Q_ARG(qulonglong, 1));

    QUdpSocket sender;
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray& block : blocks)
        sender.writeDatagram(block, QHostAddress::LocalHost, port);
    // Done when the count has not moved for 200 ms.
    long last = received.load();
    qint64 lastChangeMs = clock.elapsed();
    while (clock.elapsed() - lastChangeMs < 200) {
        const long now = received.load();
        if (now != last) {
            last = now;
            lastChangeMs = clock.elapsed();
        }
        QThread::msleep(5);
    }
    const double seconds = lastChangeMs / 1000.0;
    std::printf("UDP loopback: %lld datagrams sent, %ld decoded, %lld lost (or undecodable); "
                "%.0f datagrams/s\n",
                static_cast<long long>(blocks.size()), last,
                static_cast<long long>(blocks.size() - last), last / seconds);
    thread.quit();
    thread.wait();
    return 0;
}
