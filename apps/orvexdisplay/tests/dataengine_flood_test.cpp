// Live UDP input under a flood that decoding cannot keep up with: the input
// sheds load, says so, and takes up the paced traffic once the flood is over.
#include "engineharness.h"
#include "enginetestkit.h"
#include "pipeline/logfilter.h"

#include "modesencapsulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace engineharness;
using enginetestkit::freePort;
using enginetestkit::udpConfig;

// CAT048 blocks of one record with only I048/010: SIC 2 for the flood, SIC 3
// for the paced blocks that must all arrive.
const QByteArray FloodBlock = QByteArray::fromHex("300006800102");
const QByteArray PacedBlock = QByteArray::fromHex("300006800103");

struct Tally
{
    std::atomic<int> flood{0};
    std::atomic<int> paced{0};
};

// A tracker slower than the line: each block costs about 20 µs.
class SlowTracker : public Tracker
{
public:
    SlowTracker(Tally* tally, QSharedPointer<TrackManager> store)
        : Tracker(std::move(store), nullptr), m_tally(tally)
    {
    }
    void procAsterixBlock(const ast_datablock_t* block) override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
        while (std::chrono::steady_clock::now() < until) {
        }
        const QByteArrayView bytes(reinterpret_cast<const char*>(block->data),
                                   qsizetype(block->len));
        if (bytes == PacedBlock)
            ++m_tally->paced;
        else
            ++m_tally->flood;
    }
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}
    void procSirMMsg(QSharedPointer<AleniaSirMRadarMessage>) override {}

private:
    Tally* m_tally;
};

// Sends from a thread of its own with plain system calls, so that neither
// event loop slows it down.
class Sender
{
public:
    explicit Sender(quint16 port) : m_fd(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(port);
        m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~Sender() { ::close(m_fd); }
    void send(const QByteArray& datagram)
    {
        ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                 reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to);
    }

private:
    int m_fd;
    sockaddr_in m_to{};
};

TEST(DataEngine, UdpFloodShedsLoadAndRecovers)
{
    EngineHarness harness;
    Tally tally;
    harness.onEngineThread([&] {
        harness.engine->setTrackerFactory(
            [&](const SensorInfoPtr&, QSharedPointer<TrackManager> store, Projector*) {
                return new SlowTracker(&tally, std::move(store));
            });
    });
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();

    // Several times what decoding can take, for 4 s; then 1,000 blocks at
    // 1 ms intervals, far below what it can take.
    std::atomic<bool> done{false};
    std::thread sending([&] {
        Sender sender(port);
        const auto floodEnd = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < floodEnd)
            for (int i = 0; i < 64; ++i)
                sender.send(FloodBlock);
        // The flood is over once what the socket still held is decoded or shed:
        // a loaded machine takes longer than a fixed pause to get there.
        const auto settleEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int seen = -1; seen != tally.flood && std::chrono::steady_clock::now() < settleEnd;) {
            seen = tally.flood;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        for (int i = 0; i < 1000; ++i) {
            sender.send(PacedBlock);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    const bool allArrived = QTest::qWaitFor([&] { return done && tally.paced == 1000; }, 30000);
    sending.join();
    EXPECT_TRUE(allArrived) << tally.paced << " of the 1000 paced blocks arrived";
    EXPECT_GT(tally.flood, 0);

    quint64 shed = 0;
    harness.onEngineThread([&] { shed = harness.engine->shedDatagrams(); });
    EXPECT_GT(shed, 0u);
    harness.sync();
    const QStringList warnings = messagesOf(logs).filter(QStringLiteral("decoding cannot keep up"));
    // Said, but not once per burst: the shedding warning comes at most once
    // per 10 s, beside the backlog warning of the same rule.
    EXPECT_GE(warnings.size(), 1) << messagesOf(logs).join('\n').toStdString();
    EXPECT_LE(warnings.size(), 4) << messagesOf(logs).join('\n').toStdString();
}

// Datagrams that are no ASTERIX: each counted, said at most once per 10 s with
// the number since the last time.
TEST(DataEngine, UndecodableBlocksAreCountedAndSaidOncePerPeriod)
{
    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    const QByteArray noise = QByteArray::fromHex("0300050000"); // no category of the profiles
    const auto invalid = [&] {
        quint64 count = 0;
        harness.onEngineThread([&] { count = harness.engine->invalidBlocks(); });
        return count;
    };
    QSignalSpy stats(harness.events.get(), &EngineEvents::pipelineStats);
    harness.publishSnapshot(); // opens the statistics window
    QUdpSocket sender;
    for (int i = 0; i < 200; ++i)
        sender.writeDatagram(noise, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return invalid() == 200; }, 10000)) << invalid();
    harness.advance(10000);
    sender.writeDatagram(noise, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return invalid() == 201; }, 10000));
    harness.sync();
    const QString line = QStringLiteral("%1 ASTERIX data blocks did not decode and were dropped "
                                        "with the rest of their datagram, the latest with 5 "
                                        "octets left.");
    EXPECT_EQ(messagesOf(logs).filter(QStringLiteral("did not decode")),
              (QStringList{line.arg(1), line.arg(200)}));
    harness.publishSnapshot();
    ASSERT_EQ(stats.size(), 1);
    EXPECT_EQ(stats.at(0).at(0).value<PipelineStats>().inputInvalidBlocks, 201u);
}

// A burst that ends is still said: the drops after the first line of a period
// come once the period has passed, without waiting for another drop.
TEST(DataEngine, TheEndOfABurstOfUndecodableBlocksIsSaid)
{
    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    const QByteArray noise = QByteArray::fromHex("0300050000");
    QUdpSocket sender;
    for (int i = 0; i < 50; ++i)
        sender.writeDatagram(noise, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            quint64 count = 0;
            harness.onEngineThread([&] { count = harness.engine->invalidBlocks(); });
            return count == 50;
        },
        10000));
    harness.publishSnapshot(); // within the period: nothing more to say yet
    harness.advance(10000);
    harness.publishSnapshot();
    harness.publishSnapshot(); // said once only
    harness.sync();
    const QString line = QStringLiteral("%1 ASTERIX data blocks did not decode and were dropped "
                                        "with the rest of their datagram, the latest with 5 "
                                        "octets left.");
    EXPECT_EQ(messagesOf(logs).filter(QStringLiteral("did not decode")),
              (QStringList{line.arg(1), line.arg(49)}));
}

// A line below what the log shows is not even made: half a Beast frame per
// datagram gives a debug line each only while debug lines are shown.
TEST(DataEngine, DebugLinesAreMadeOnlyWhenShown)
{
    for (const LogLevel lowest : {LogLevel::Debug, LogLevel::Info}) {
        setLowestShownLogLevel(lowest);
        EngineHarness harness;
        QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
        const quint16 port = freePort();
        Config config = udpConfig(port);
        config.processorType = ProcessorType::Adsb1090Es;
        config.processorModeSEncapsulation = velmara::modes::ModeSEncapsulation::Beast;
        harness.open(config, sensorOf(SensorInfo::Adsb, 4.0), 1);
        harness.sync();
        QUdpSocket sender;
        for (int i = 0; i < 3; ++i)
            sender.writeDatagram(QByteArray::fromHex("1a33"), QHostAddress::LocalHost, port);
        ASSERT_TRUE(harness.waitDrained());
        harness.sync();
        const qsizetype made =
            messagesOf(logs).filter(QStringLiteral("Failed to extract Mode-S")).size();
        EXPECT_EQ(made, lowest == LogLevel::Debug ? 3 : 0);
    }
    setLowestShownLogLevel(LogLevel::Debug);
}

} // namespace
