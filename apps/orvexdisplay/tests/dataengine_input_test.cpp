// Live input beyond the session events: the settings each tracker kind gets at
// open, the serial line's framing, the UDP sender allow-list and multicast.
#include "engineharness.h"
#include "enginetestkit.h"

#include "pipeline/adsbgroundtracker.h"
#include "pipeline/mlattracker.h"
#include "pipeline/sdpstracker.h"
#include "pipeline/serialframer.h"
#include "pipeline/udpsourcefilter.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QNetworkInterface>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QUdpSocket>

namespace {

using namespace engineharness;
using enginetestkit::freePort;
using enginetestkit::udpConfig;

TEST(DataEngine, TrackersGetTheirSettingsAtOpen)
{
    EngineHarness harness;
    harness.realTrackers = true;
    Config config = udpConfig(0);
    config.inputComm = 3; // the tracker is made and configured, then the open fails
    config.processorAsterixIgnoreWgs84Coordinates = true;
    config.processorAsterixIgnoreCartesianCoordinates = false;
    config.processorAsterixCorrectLongitudeWrap = true;
    config.processorModeSNoUpdatedTargetDeletionTime = 42;

    harness.open(config, sensorOf(SensorInfo::Mlat), 1);
    harness.onEngineThread([&] {
        auto* mlat = qobject_cast<MlatTracker*>(harness.lastTracker.data());
        ASSERT_TRUE(mlat);
        EXPECT_TRUE(mlat->ignoreWgs84Coordinates());
        EXPECT_FALSE(mlat->ignoreCartesianCoordinates());
    });
    config.processorAsterixIgnoreWgs84Coordinates = false;
    config.processorAsterixIgnoreCartesianCoordinates = true;
    harness.open(config, sensorOf(SensorInfo::Sdps, 5.0), 2);
    harness.onEngineThread([&] {
        auto* sdps = qobject_cast<SdpsTracker*>(harness.lastTracker.data());
        ASSERT_TRUE(sdps);
        EXPECT_FALSE(sdps->ignoreWgs84Coordinates());
        EXPECT_TRUE(sdps->ignoreCartesianCoordinates());
        EXPECT_TRUE(sdps->correctLongitudeWrap());
    });
    harness.open(config, sensorOf(SensorInfo::Adsb, 1.0), 3);
    harness.onEngineThread([&] {
        auto* adsb = qobject_cast<AdsbTracker*>(harness.lastTracker.data());
        ASSERT_TRUE(adsb);
        EXPECT_EQ(adsb->targetDeletionTime(), 42);
    });
}

// Serial reads fall anywhere: units come out whole, whatever the pieces.
struct FramingCase
{
    const char* name;
    SerialFramer::Framing framing;
    QByteArray stream;
    QList<QByteArray> units;
};

void PrintTo(const FramingCase& c, std::ostream* os)
{
    *os << c.name;
}

class SerialFraming : public ::testing::TestWithParam<FramingCase>
{
};

TEST_P(SerialFraming, UnitsDoNotDependOnTheReads)
{
    const FramingCase& c = GetParam();
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(5), c.stream.size()}) {
        SerialFramer framer(c.framing);
        QList<QByteArray> units;
        for (qsizetype at = 0; at < c.stream.size(); at += piece)
            framer.feed(QByteArrayView(c.stream).sliced(at, qMin(piece, c.stream.size() - at)),
                        [&](QByteArrayView unit) { units << unit.toByteArray(); });
        EXPECT_EQ(units, c.units) << "pieces of " << piece;
    }
}

const QByteArray BlockA = QByteArray::fromHex("300006800102");
const QByteArray BlockB = QByteArray::fromHex("300008800102abcd");
// A frame whose data hold a flag and an escape, sent escaped.
const QByteArray HdlcData = QByteArray::fromHex("ff03300008807e7d01");
const QByteArray HdlcOnLine = QByteArray::fromHex("7eff03300008807d5e7d5d017e");

INSTANTIATE_TEST_SUITE_P(
    DataEngine, SerialFraming,
    ::testing::Values(
        FramingCase{"rawBlocks",
                    SerialFramer::RawBlocks,
                    BlockA + BlockB + BlockA,
                    {BlockA, BlockB, BlockA}},
        FramingCase{
            "rawIncompleteKept", SerialFramer::RawBlocks, BlockA + BlockB.first(5), {BlockA}},
        FramingCase{"hdlcUnstuffed", SerialFramer::Hdlc, HdlcOnLine, {HdlcData}},
        FramingCase{"hdlcSharedFlagsAndJunk",
                    SerialFramer::Hdlc,
                    QByteArray::fromHex("0102") + HdlcOnLine + HdlcOnLine.sliced(1) +
                        QByteArray::fromHex("7e7e"),
                    {HdlcData, HdlcData}},
        FramingCase{"hdlcOpenFrameWaits", SerialFramer::Hdlc, HdlcOnLine.first(6), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataEngine, SerialFramingStaysBounded)
{
    // A raw block that announces 65535 octets and an HDLC frame that never ends.
    SerialFramer raw(SerialFramer::RawBlocks);
    int units = 0;
    const auto count = [&](QByteArrayView) { ++units; };
    raw.feed(QByteArray::fromHex("30ffff"), count);
    raw.feed(QByteArray(65535 - 3, '\0'), count);
    EXPECT_EQ(units, 1);

    SerialFramer hdlc(SerialFramer::Hdlc);
    const QByteArray endless(SerialFramer::MaxUnitOctets + 10, '\x11');
    EXPECT_EQ(hdlc.feed(QByteArray(1, '\x7e') + endless, count), endless.size());
    hdlc.feed(HdlcOnLine, count); // its opening flag ends the dropped frame
    EXPECT_EQ(units, 2);
}

struct SourceCase
{
    const char* list;
    const char* sender;
    bool allowed;
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.sender << " against " << c.list;
}

class UdpSources : public ::testing::TestWithParam<SourceCase>
{
};

TEST_P(UdpSources, AllowListedSendersOnly)
{
    QStringList invalid;
    const UdpSourceFilter filter =
        UdpSourceFilter::parse(QString::fromLatin1(GetParam().list), &invalid);
    EXPECT_TRUE(invalid.isEmpty());
    EXPECT_EQ(filter.allows(QHostAddress(QString::fromLatin1(GetParam().sender))),
              GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(DataEngine, UdpSources,
                         ::testing::Values(SourceCase{"", "203.0.113.9", true},
                                           SourceCase{"192.0.2.7", "192.0.2.7", true},
                                           SourceCase{"192.0.2.7", "192.0.2.8", false},
                                           SourceCase{"10.0.0.0/8; 192.0.2.7", "10.200.1.1", true},
                                           SourceCase{"198.51.100.0/24", "198.51.101.1", false},
                                           SourceCase{"198.51.100.0/24", "::ffff:198.51.100.20",
                                                      true},
                                           SourceCase{"2001:db8::/32", "2001:db8::5", true},
                                           SourceCase{"2001:db8::/32", "192.0.2.7", false}));

TEST(DataEngine, UdpSourceListRejectsWhatIsNoAddress)
{
    QStringList invalid;
    UdpSourceFilter::parse(QStringLiteral("192.0.2.1, radar-host 10.0.0.0/40"), &invalid);
    EXPECT_EQ(invalid, (QStringList{"radar-host", "10.0.0.0/40"}));

    EngineHarness harness;
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    Config config = udpConfig(0);
    config.inputUdpAllowedSources = QStringLiteral("radar-host");
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    EXPECT_EQ(eventsOf(events), QStringList{"failed 1"});
    EXPECT_TRUE(messagesOf(logs).contains(
        QStringLiteral("Allowed UDP sources are not addresses or subnets: radar-host")));
}

TEST(DataEngine, UdpSendersOutsideTheListAreDroppedAndCounted)
{
    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    Config config = udpConfig(port);
    config.inputUdpAllowedSources = QStringLiteral("127.0.0.2");
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();

    QUdpSocket allowed;
    QUdpSocket other;
    ASSERT_TRUE(allowed.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    const auto rejected = [&] {
        quint64 count = 0;
        harness.onEngineThread([&] { count = harness.engine->rejectedDatagrams(); });
        return count;
    };
    const QString line = QStringLiteral(
        "UDP input: %1 datagrams from senders not allowed dropped, the latest from 127.0.0.3.");
    other.writeDatagram(BlockA, QHostAddress::LocalHost, port);
    other.writeDatagram(BlockA, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejected() == 2; }, 10000));
    harness.advance(5000);
    other.writeDatagram(BlockA, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejected() == 3; }, 10000));
    harness.advance(5000);
    other.writeDatagram(BlockA, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejected() == 4; }, 10000));
    const QByteArray fromAllowed = QByteArray::fromHex("300006800109");
    allowed.writeDatagram(fromAllowed, QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() == 1; }, 10000));
    harness.sync();
    EXPECT_EQ(messagesOf(logs).filter(QStringLiteral("senders not allowed")),
              (QStringList{line.arg(1), line.arg(3)}));
    QList<QByteArray> blocks;
    harness.onEngineThread([&] { blocks = harness.trackerLog.blocks; });
    EXPECT_EQ(blocks, QList<QByteArray>{fromAllowed});
}

// The warning says how much waits, at most once per 10 s of the engine's clock.
TEST(DataEngine, UdpBacklogWarningIsRateLimited)
{
    EngineHarness harness;
    std::atomic<qint64> pending{600 * 1024};
    harness.engine->setPendingOctetsProbe([&](QUdpSocket*) { return pending.load(); });
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    QUdpSocket sender;
    int sent = 0;
    const auto sendAt = [&](qint64 advanceMs) {
        harness.advance(advanceMs);
        sender.writeDatagram(BlockA, QHostAddress::LocalHost, port);
        ++sent;
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() == sent; }, 10000));
    };
    sendAt(0);
    sendAt(5000);
    sendAt(6000);
    pending = 100 * 1024; // below the threshold: never a warning
    sendAt(20000);
    harness.sync();
    const QString line = QStringLiteral("UDP input backlog: 600 KB pending, decoding cannot keep "
                                        "up, datagrams may be dropped by the OS.");
    EXPECT_EQ(messagesOf(logs).filter(QStringLiteral("backlog")), (QStringList{line, line}));
}

// Without a probe of its own the engine asks the system, which counts the
// whole queue, not only the next datagram.
TEST(DataEngine, UdpBacklogSeesTheWholeQueue)
{
    if (!DataEngine::wantsDataThread())
        GTEST_SKIP() << "the test holds the engine's thread, which here is its own";
    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    // The engine's thread is held while 800 datagrams of 1 KiB queue up.
    QSemaphore held;
    QSemaphore release;
    QMetaObject::invokeMethod(harness.engine, [&] {
        held.release();
        release.acquire();
    });
    held.acquire();
    QUdpSocket sender;
    const QByteArray datagram = QByteArray::fromHex("300400") + QByteArray(1021, '\0');
    for (int i = 0; i < 800; ++i)
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    release.release();
    harness.sync();
    ASSERT_TRUE(harness.waitDrained());
    harness.sync();
    const QStringList warnings = messagesOf(logs).filter(QStringLiteral("UDP input backlog"));
    if (warnings.isEmpty())
        GTEST_SKIP() << "the system kept less than 512 KiB for the socket";
    EXPECT_EQ(warnings.size(), 1);
}

// A group the second socket cannot join fails the open with that group's
// address and interface, as the first socket's would.
TEST(DataEngine, UdpSecondGroupThatCannotBeJoined)
{
    const QNetworkInterface lo = QNetworkInterface::interfaceFromName(QStringLiteral("lo"));
    if (!lo.isValid())
        GTEST_SKIP() << "no loopback interface named lo";
    EngineHarness harness;
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    Config config = udpConfig(freePort());
    config.inputEnable2 = true;
    config.inputUdpPort2 = freePort();
    config.inputUdpMulticast2 = true;
    config.inputUdpMcastAddress2 = QHostAddress(QStringLiteral("10.1.2.3")); // not a group
    config.inputUdpMcastLanInterface2 = lo;
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 4);
    harness.sync();
    EXPECT_EQ(eventsOf(events), (QStringList{"closed 4", "failed 4"}));
    EXPECT_TRUE(messagesOf(logs).contains(
        QStringLiteral("Failed to join UDP multicast group 10.1.2.3 on interface lo")));
}

// Multicast needs a loopback that takes it, which only a network namespace of
// the test's own provides: the test runs itself again inside one.
constexpr char InNamespace[] = "ORVEX_ENGINE_TEST_IN_NETNS";

TEST(DataEngine, MulticastOnLoopback)
{
    application(); // for the program's own path
    if (!qEnvironmentVariableIsSet(InNamespace)) {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            GTEST_SKIP() << "no network namespace of our own here (unshare -rn refused)";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(InNamespace), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-rn"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=DataEngine.MulticastOnLoopback")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    for (const QStringList& args : {QStringList{"link", "set", "lo", "up", "multicast", "on"},
                                    QStringList{"route", "add", "224.0.0.0/4", "dev", "lo"}}) {
        QProcess ip;
        ip.start(QStringLiteral("ip"), args);
        if (!ip.waitForFinished(10000) || ip.exitCode() != 0)
            GTEST_SKIP() << "ip " << args.join(' ').toStdString() << " failed in the namespace";
    }
    const QNetworkInterface lo = QNetworkInterface::interfaceFromName(QStringLiteral("lo"));
    ASSERT_TRUE(lo.isValid());
    const QHostAddress group(QStringLiteral("239.255.42.1"));

    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    Config config = udpConfig(port);
    config.inputUdpMulticast1 = true;
    config.inputUdpMcastAddress1 = group;
    config.inputUdpMcastLanInterface1 = lo;
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    ASSERT_TRUE(messagesOf(logs).contains(
        QStringLiteral("Start UDP multicast input 239.255.42.1:%1 on interface lo").arg(port)))
        << messagesOf(logs).join('\n').toStdString();

    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    sender.setMulticastInterface(lo);
    sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    sender.writeDatagram(BlockA, group, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() == 1; }, 10000));
}

} // namespace
