// The data engine on its own thread (or, with ORVEXDISPLAY_NO_DATA_THREAD, on
// this one): session events, track lifetimes, publication and live UDP input.
#include "engineharness.h"
#include "enginetestkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

namespace {

using namespace engineharness;
using enginetestkit::freePort;
using enginetestkit::udpConfig;

// Session event table: each case is a script of commands and the events it
// gives, with their session numbers.
enum class Step
{
    OpenUdp,
    OpenBusyUdp,
    OpenNoTracker,
    OpenUnknownMethod,
    Close,
    Pause,
    Resume
};

struct SessionCase
{
    const char* name;
    // The number is the session id handed to an open. Close, Pause and Resume ignore it, and the
    // tables put 0 there.
    QList<std::pair<Step, qulonglong>> steps;
    QStringList events;
};

void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SessionEvents : public ::testing::TestWithParam<SessionCase>
{
};

// The script is issued without waiting between steps, so the engine must keep the commands in
// order. The events are compared after one sync at the end.
TEST_P(SessionEvents, FollowTheStateTable)
{
    EngineHarness harness;
    QUdpSocket holder; // keeps a port busy without sharing it
    // Port 0 lets the system choose a free port. The socket stays bound for the whole script, so
    // an engine bind to that port fails.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    QSignalSpy spy(harness.events.get(), &EngineEvents::sessionEvent);
    for (const auto& [step, id] : GetParam().steps) {
        switch (step) {
        case Step::OpenUdp:
            harness.open(udpConfig(0), sensorOf(SensorInfo::Radar, 4.0), id);
            break;
        case Step::OpenBusyUdp:
            harness.open(udpConfig(holder.localPort()), sensorOf(SensorInfo::Radar, 4.0), id);
            break;
        case Step::OpenNoTracker:
            // Sensor type 0 has no tracker, so the open fails before any input is started.
            harness.open(udpConfig(0), sensorOf(0), id);
            break;
        case Step::OpenUnknownMethod: {
            Config config = udpConfig(0);
            // A value that matches no input method, which makes the open fail without having
            // touched an input.
            config.inputComm = 3;
            harness.open(config, sensorOf(SensorInfo::Radar, 4.0), id);
            break;
        }
        case Step::Close:
            harness.close();
            break;
        case Step::Pause:
            harness.pause(true);
            break;
        case Step::Resume:
            harness.pause(false);
            break;
        }
    }
    harness.sync();
    EXPECT_EQ(eventsOf(spy), GetParam().events);
}

// An open that fails at its input gives "closed" before "failed"; one that fails earlier gives
// "failed" alone. An open during a running session gives no event, so id 2 is absent in
// secondOpenWhileRunning. Pausing and resuming are silent, as is closing an idle engine, and a
// failed session does not block the next open.
INSTANTIATE_TEST_SUITE_P(
    DataEngine, SessionEvents,
    ::testing::Values(
        SessionCase{"opened", {{Step::OpenUdp, 1}}, {"opened 1"}},
        SessionCase{"noTracker", {{Step::OpenNoTracker, 1}}, {"failed 1"}},
        SessionCase{"busyPort", {{Step::OpenBusyUdp, 1}}, {"closed 1", "failed 1"}},
        SessionCase{"unknownMethod", {{Step::OpenUnknownMethod, 3}}, {"failed 3"}},
        SessionCase{"secondOpenWhileRunning",
                    {{Step::OpenUdp, 1}, {Step::OpenUdp, 2}, {Step::Close, 0}},
                    {"opened 1", "closed 1"}},
        SessionCase{"pauseAndResume",
                    {{Step::OpenUdp, 1}, {Step::Pause, 0}, {Step::Resume, 0}, {Step::Close, 0}},
                    {"opened 1", "closed 1"}},
        SessionCase{"pausedClose",
                    {{Step::OpenUdp, 4}, {Step::Pause, 0}, {Step::Close, 0}},
                    {"opened 4", "closed 4"}},
        SessionCase{"closeIdle", {{Step::Close, 0}}, {}},
        SessionCase{"reopenAfterFailure",
                    {{Step::OpenBusyUdp, 1}, {Step::OpenUdp, 2}, {Step::Close, 0}},
                    {"closed 1", "failed 1", "opened 2", "closed 2"}},
        SessionCase{
            "pausedInIdleThenOpened", {{Step::Pause, 0}, {Step::OpenUdp, 5}}, {"opened 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataEngine, SessionMessages)
{
    EngineHarness harness;
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    // The order of the four opens matters. The first two fail and leave the engine idle, the third
    // runs, and the fourth is refused because the third is still running.
    harness.open(udpConfig(holder.localPort()), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.open(udpConfig(0), sensorOf(0), 2);
    harness.open(udpConfig(0), sensorOf(SensorInfo::Radar, 4.0), 3);
    harness.open(udpConfig(0), sensorOf(SensorInfo::Radar, 4.0), 4);
    harness.sync();
    const QStringList messages = messagesOf(logs);
    // A busy port is an error the user must see.
    const QString busy = QStringLiteral("Failed to bind UDP port %1.").arg(holder.localPort());
    // Must hold before the next line, which uses the message's position as the row in the spy.
    // That works because messagesOf() keeps one entry per signal, in order.
    ASSERT_TRUE(messages.contains(busy));
    EXPECT_EQ(logs.at(messages.indexOf(busy)).at(0).value<LogLevel>(), LogLevel::Critical);
    // contains() on a string list compares whole lines, so a change to the engine's wording has to
    // be made here as well.
    EXPECT_TRUE(messages.contains(QStringLiteral("Failed to crate tracker.")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Create tracker.")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Input is working now, stop first!")));
}

struct LifetimeCase
{
    int type;
    // The sensor's update period in seconds, from which the lifetimes are derived when it is
    // usable.
    double seconds;
    // The expected age at which a track starts to coast, followed by the age at which it is
    // deleted.
    uint coastMs;
    uint deleteMs;
};

void PrintTo(const LifetimeCase& c, std::ostream* os)
{
    *os << "type " << c.type << " after " << c.seconds << " s";
}

class TrackLifetimes : public ::testing::TestWithParam<LifetimeCase>
{
};

// Checks how an open turns the sensor's type and period into the track manager's two times; no
// input is needed for that.
TEST_P(TrackLifetimes, FollowTheSensor)
{
    EngineHarness harness;
    // Values that no rule produces, so a sensor type that sets nothing can be told from one that
    // sets its defaults.
    harness.onEngineThread([&] { harness.engine->trackManager()->setLifetimes(1111, 2222); });
    Config config = udpConfig(0);
    config.inputComm = 3; // fails after the lifetimes are set, with nothing to close
    harness.open(config, sensorOf(GetParam().type, GetParam().seconds), 1);
    uint times[2] = {};
    // The track manager belongs to the engine, so its times are copied out on the engine's thread
    // and compared afterwards.
    harness.onEngineThread([&] {
        times[0] = harness.engine->trackManager()->coastTime();
        times[1] = harness.engine->trackManager()->deleteTime();
    });
    EXPECT_EQ(times[0], GetParam().coastMs);
    EXPECT_EQ(times[1], GetParam().deleteMs);
}

// Usable periods are scaled: radar and SMR coast after 1.25 periods, ADS-B and SDPS after 1.5, and
// deletion comes after 3. A radar period of 2.0 s gives 2500 and 6000 ms. Periods that are too
// short, zero or not a number give fixed times per type, such as 5000 and 12000 for radar. For
// radar at 4.0 s both ways agree, so the 2.0 case is the one that proves the scaling. Type 0
// leaves the earlier values alone.
INSTANTIATE_TEST_SUITE_P(DataEngine, TrackLifetimes,
                         ::testing::Values(LifetimeCase{SensorInfo::Radar, 4.0, 5000, 12000},
                                           LifetimeCase{SensorInfo::Radar, 0.9, 5000, 12000},
                                           LifetimeCase{SensorInfo::Radar, 2.0, 2500, 6000},
                                           LifetimeCase{SensorInfo::Radar, std::nan(""), 5000,
                                                        12000},
                                           LifetimeCase{SensorInfo::Adsb, 0.5, 750, 1500},
                                           LifetimeCase{SensorInfo::Adsb, 0.4, 3000, 15000},
                                           LifetimeCase{SensorInfo::Mlat, 0, 3000, 15000},
                                           LifetimeCase{SensorInfo::Sdps, 3.9, 10000, 20000},
                                           LifetimeCase{SensorInfo::Sdps, 4.0, 6000, 12000},
                                           LifetimeCase{SensorInfo::Smr, 1.0, 1250, 3000},
                                           LifetimeCase{SensorInfo::Smr, 0.5, 1500, 3000},
                                           LifetimeCase{0, 0, 1111, 2222}));

TEST(DataEngine, PublishesFromInitAndEachOpen)
{
    EngineHarness harness;
    // Initialisation has already published once, so a reader finds a snapshot before any session
    // is opened.
    EXPECT_EQ(harness.snapshots.read().sequence, 1u);
    // Stops the test on a null snapshot, which the next line would dereference.
    ASSERT_TRUE(harness.snapshots.read().value);
    EXPECT_TRUE(harness.snapshots.read().value->tracks.isEmpty());
    EXPECT_EQ(harness.video.read().sequence, 0u);

    // This track is not published; it stands for what an earlier session leaves in the manager.
    harness.onEngineThread([&] { harness.engine->trackManager()->createTrack(); });
    harness.open(udpConfig(0), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    // The open drops the earlier session's tracks and publishes at once.
    EXPECT_EQ(harness.snapshots.read().sequence, 2u);
    EXPECT_TRUE(harness.snapshots.read().value->tracks.isEmpty());
    harness.publishSnapshot();
    // Snapshots and video have separate sequences, so publishing one does not move the other.
    EXPECT_EQ(harness.video.read().sequence, 0u);
}

TEST(DataEngine, TimersArePrecise200Ms)
{
    EngineHarness harness;
    int found = 0;
    harness.onEngineThread([&] {
        for (const char* name : {"snapshotTimer", "videoTimer"}) {
            // The timers are found by object name, so renaming them in the engine makes this
            // lookup return null and the count fall short. The lookup runs on the engine's thread
            // because the timers live there.
            const auto* timer = harness.engine->findChild<QTimer*>(QLatin1String(name));
            if (timer && timer->interval() == 200 && timer->timerType() == Qt::PreciseTimer)
                ++found;
        }
    });
    EXPECT_EQ(found, 2);
}

TEST(DataEngine, StatisticsWindow)
{
    EngineHarness harness; // init published at 0 and started the window
    QSignalSpy stats(harness.events.get(), &EngineEvents::pipelineStats);
    // 49 ticks of 200 ms reach 9800 ms, just short of the 10 s window. The 50th tick below brings
    // the clock to 10000 ms and closes it.
    for (int tick = 0; tick < 49; ++tick) {
        harness.advance(200);
        harness.publishSnapshot();
    }
    EXPECT_EQ(stats.size(), 0); // 9800 ms
    harness.advance(200);
    harness.publishSnapshot();
    ASSERT_EQ(stats.size(), 1);
    const auto first = stats.at(0).at(0).value<PipelineStats>();
    // Nothing was received in the window, so the rates are 0, and without any weather picture the
    // interval is marked as not valid.
    EXPECT_EQ(first.inputPacketsPerSec, 0);
    EXPECT_EQ(first.inputKBytesPerSec, 0);
    EXPECT_EQ(first.videoRadialsPerSec, 0);
    EXPECT_FALSE(first.weatherIntervalValid);

    // Builds of 3, 4 and 4 ms in the next window; the last one closes it.
    harness.advance(100);
    // The argument is how long the build of the snapshot appears to take, in milliseconds.
    harness.publishSnapshot(3);
    harness.publishSnapshot(4);
    // The window began at 10000 ms and the clock now reaches at least 20100, so the next
    // publication closes it and is itself counted.
    harness.advance(10000);
    harness.publishSnapshot(4);
    ASSERT_EQ(stats.size(), 2);
    const auto second = stats.at(1).at(0).value<PipelineStats>();
    // (3 + 4 + 4) / 3 is 3.67, and the average is reported as 3 with the fraction dropped.
    EXPECT_EQ(second.genAvgMs, 3);
    EXPECT_EQ(second.genMaxMs, 4);
}

TEST(DataEngine, WeatherPicturesAndVideoBatches)
{
    EngineHarness harness;
    QSignalSpy stats(harness.events.get(), &EngineEvents::pipelineStats);
    // The engine's methods are invoked by name, so a rename still compiles and fails when the test
    // runs. As the lambda already runs on the engine's thread, the call is made directly and is
    // complete when post returns.
    const auto post = [&](int vectors) {
        WeatherProcessor::Picture picture;
        picture.vectors.resize(vectors);
        harness.onEngineThread([&] {
            QMetaObject::invokeMethod(harness.engine, "publishWeatherPicture",
                                      Q_ARG(WeatherProcessor::Picture, picture));
        });
    };
    // Adds one radial to the pending batch without publishing it; publishVideo below sends what
    // has gathered.
    const auto radial = [&](double timeOfDay) {
        VideoProcessor::Radial value;
        value.timeOfDay = timeOfDay;
        harness.onEngineThread([&] {
            QMetaObject::invokeMethod(harness.engine, "accumulateVideoRadial",
                                      Q_ARG(VideoProcessor::Radial, value));
        });
    };
    const auto publishVideo = [&] {
        harness.onEngineThread(
            [&] { QMetaObject::invokeMethod(harness.engine, "publishVideoBatch"); });
    };

    post(3);
    EXPECT_EQ(harness.weather.read().sequence, 1u);
    // The 4000 ms between the two pictures are what the statistics later report as 4.0 s per
    // picture.
    harness.advance(4000);
    post(5);
    EXPECT_EQ(harness.weather.read().sequence, 2u);
    EXPECT_EQ(harness.weather.read().value->vectors.size(), 5);

    publishVideo(); // nothing pending: the sequence stays
    EXPECT_EQ(harness.video.read().sequence, 0u);
    radial(10.0);
    radial(10.5);
    publishVideo();
    ASSERT_EQ(harness.video.read().sequence, 1u);
    EXPECT_EQ(harness.video.read().value->radials.size(), 2);
    // The batch carries the times of its first and last radial, here 10.0 and 10.5.
    EXPECT_EQ(harness.video.read().value->firstTimeOfDay, 10.0);
    EXPECT_EQ(harness.video.read().value->lastTimeOfDay, 10.5);
    // The batch was emptied by the publication before, so this one finds nothing and the sequence
    // stays at 1.
    publishVideo();
    EXPECT_EQ(harness.video.read().sequence, 1u);

    // 4000 + 6000 ms complete the 10 s window, and the snapshot that follows sends the figures.
    harness.advance(6000);
    harness.publishSnapshot();
    ASSERT_EQ(stats.size(), 1);
    const auto figures = stats.at(0).at(0).value<PipelineStats>();
    EXPECT_TRUE(figures.weatherIntervalValid);
    EXPECT_EQ(figures.weatherSecondsPerPicture, 4.0);
    // The count of the latest picture, 5, not the sum of 3 and 5.
    EXPECT_EQ(figures.weatherVectors, 5);
    EXPECT_EQ(figures.videoRadialsPerSec, 0.2); // two radials in 10 s
}

TEST(DataEngine, UdpSecondPortOnlyWhenEnabled)
{
    EngineHarness harness;
    const quint16 port1 = freePort();
    const quint16 port2 = freePort();
    // The second port is set but not enabled, so a bind of it here would show that the engine
    // looks at the number alone.
    Config config = udpConfig(port1);
    config.inputUdpPort2 = port2;
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 1);
    int bound = -1;
    harness.onEngineThread([&] {
        const auto sockets = harness.engine->findChildren<QUdpSocket*>();
        bound = 0;
        for (const QUdpSocket* socket : sockets)
            bound += socket->state() == QAbstractSocket::BoundState ? 1 : 0;
        // Both sockets exist whether or not the second port is enabled; what differs is how many
        // are bound.
        EXPECT_EQ(sockets.size(), 2);
    });
    EXPECT_EQ(bound, 1);
    // The running session must end first, or the next open would be refused and the changed
    // configuration would not take effect.
    harness.close();

    config.inputEnable2 = true;
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 2);
    harness.sync();
    // Small CAT048 blocks of one record each with only I048/010.
    QUdpSocket sender;
    sender.writeDatagram(QByteArray::fromHex("300006800102"), QHostAddress::LocalHost, port1);
    sender.writeDatagram(QByteArray::fromHex("300006800103"), QHostAddress::LocalHost, port2);
    // Waiting this way keeps the event loop turning, which the engine needs when it shares the
    // test's thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() == 2; }, 10000));
}

TEST(DataEngine, DatagramSplitIntoBlocksUntilOneDoesNotFit)
{
    EngineHarness harness;
    const quint16 port = freePort();
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    QUdpSocket sender;
    // Two whole blocks, then a header whose LEN runs past the datagram.
    sender.writeDatagram(QByteArray::fromHex("300006800102300006800103300040"),
                         QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() == 2; }, 10000));
}

TEST(DataEngine, UdpBlocksReachTheTrackerInOrder)
{
    QFile file(QStringLiteral(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "real data absent: " << file.fileName().toStdString();
    const QByteArray data = file.read(64 * 1024);
    const QList<QByteArray> blocks = enginetestkit::splitBlocks(data);
    ASSERT_GT(blocks.size(), 100);
    // What the tracker gets when fed directly: the blocks that decode.
    QList<QByteArray> decodable;
    // Runs parallel to blocks, index by index, so the sending loop can tell how many of the blocks
    // sent so far should arrive.
    QList<bool> decodes;
    auto decoded = std::make_unique<ast_datablock_t>();
    for (const QByteArray& block : blocks) {
        ast_datablock_decode_into(decoded.get(), reinterpret_cast<const uint8_t*>(block.data()),
                                  uint64_t(block.size()), AST_UAP_STANDARD);
        decodes << bool(decoded->valid);
        if (decoded->valid)
            decodable << block;
    }
    ASSERT_GT(decodable.size(), 100);

    EngineHarness harness;
    const quint16 port = freePort();
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    harness.open(udpConfig(port), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    ASSERT_EQ(eventsOf(events), QStringList{"opened 1"});

    QUdpSocket sender;
    // A paused engine drains what arrives without passing it on; loopback
    // queues a datagram before the send returns.
    harness.pause(true);
    // The pause must have taken effect before the datagram is sent, or the block would be passed
    // on.
    harness.sync();
    sender.writeDatagram(blocks.first(), QHostAddress::LocalHost, port);
    EXPECT_TRUE(harness.waitDrained());
    harness.pause(false);
    harness.sync();
    // Had the block been kept for later instead of dropped, it would appear after the resume and
    // upset the comparison at the end.
    EXPECT_EQ(harness.blockCount(), 0);
    // Sent in batches that the socket's receive buffer holds even where the
    // system caps it well below what the engine asks for.
    constexpr int Batch = 32;
    int decodableSent = 0;
    for (qsizetype first = 0; first < blocks.size(); first += Batch) {
        for (qsizetype i = first; i < qMin(first + Batch, blocks.size()); ++i) {
            sender.writeDatagram(blocks[i], QHostAddress::LocalHost, port);
            decodableSent += decodes[i] ? 1 : 0;
        }
        // The next batch waits until the tracker has what it should have of this one. Blocks that
        // don't decode are left out of the count, as waiting for them would run into the timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() >= decodableSent; }, 10000))
            << "batch from block " << first;
    }
    QList<QByteArray> received;
    harness.onEngineThread([&] { received = harness.trackerLog.blocks; });
    EXPECT_EQ(received.size(), decodable.size());
    // Compared as one truth value so that a failure does not print two lists of binary blocks; the
    // sizes are checked separately above.
    EXPECT_TRUE(received == decodable);
}

// A pseudo-terminal pair from socat: the engine reads one end, the test
// writes the other a few octets at a time.
TEST(DataEngine, SerialBlocksWrittenInPiecesAllReachTheTracker)
{
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        GTEST_SKIP() << "socat is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString engineEnd = dir.filePath(QStringLiteral("engine"));
    const QString testEnd = dir.filePath(QStringLiteral("test"));
    QProcess pair;
    // Raw mode passes octets through untouched, which matters for binary data: the 03 in the
    // second block would otherwise be taken as Ctrl-C. With echo off, the data does not come back
    // to the writer.
    pair.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + engineEnd,
                       QStringLiteral("pty,raw,echo=0,link=") + testEnd});
    ASSERT_TRUE(pair.waitForStarted());
    // A started process does not mean the links exist yet, so the test waits for both before using
    // them.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(engineEnd) && QFile::exists(testEnd); }, 10000));

    EngineHarness harness;
    // Puts the pseudo-terminal into the port list that the engine searches, as such a device is
    // not among the real serial ports.
    harness.serialPorts = {
        {QStringLiteral("ttyPair"), engineEnd, QStringLiteral("pty"), QStringLiteral("socat")}};
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    Config config = udpConfig(0);
    config.inputComm = InputMethod::AsyncSerial;
    config.inputSerialDevice = QStringLiteral("TTYPAIR"); // the match is case-sensitive
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 1);
    config.inputSerialDevice = QStringLiteral("ttyPair");
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 2);
    harness.sync();
    ASSERT_EQ(eventsOf(events), (QStringList{"failed 1", "opened 2"}));
    EXPECT_TRUE(messagesOf(logs).contains(QStringLiteral("Serial device not found: TTYPAIR")));
    EXPECT_TRUE(messagesOf(logs).contains(QStringLiteral("Vendor Identifier: Not exist")));

    const QList<QByteArray> blocks = {QByteArray::fromHex("300006800102"),
                                      QByteArray::fromHex("300006800103"),
                                      QByteArray::fromHex("300006800104")};
    const QByteArray stream = blocks.join();
    QFile writer(testEnd);
    // Unbuffered, so each write goes to the terminal at once instead of being joined with the next
    // in QFile's buffer.
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (qsizetype offset = 0; offset < stream.size(); offset += 4) {
        // The 18 octets go out at offsets 0, 4, 8, 12 and 16, giving 0, 0, 1, 2 and 2 whole
        // blocks. The piece at offset 4 ends block 1 and also starts block 2, so the engine has to
        // keep the remainder between reads.
        const qsizetype whole = offset / 6; // blocks complete before this piece
        writer.write(stream.mid(offset, 4));
        // Wait for what is complete so far, so the next piece is a read of its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() >= whole; }, 10000));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() >= 3; }, 10000));
    QList<QByteArray> received;
    harness.onEngineThread([&] { received = harness.trackerLog.blocks; });
    EXPECT_EQ(received, blocks);
    // Frees the device and the session, since an open is refused while another one runs.
    harness.close();

    // HDLC frames: a flag in the data goes escaped, and each read is one octet.
    config.processorAsterixFormat = AsterixFormat::HdlcFrame;
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 3);
    harness.sync();
    // Between the 7e flags stand ff 03 and the block. The pair 7d 5e is the escaped form of 7e, as
    // 5e with bit 20 flipped is 7e, so the block that comes out is 30 00 06 80 7e 02.
    const QByteArray frame = QByteArray::fromHex("7eff03300006807d5e027e");
    for (const char octet : frame) {
        writer.write(&octet, 1);
        writer.flush();
    }
    // The tracker log goes on across sessions of this harness: three blocks from the stream and
    // one from the frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.blockCount() == 4; }, 10000));
    harness.onEngineThread([&] { received = harness.trackerLog.blocks; });
    // value() gives an empty array when the fourth block is absent, so a timeout above leads to a
    // failed comparison and not an access out of range.
    EXPECT_EQ(received.value(3), QByteArray::fromHex("300006807e02"));
    harness.close();

    // A line setting the device refuses fails the open, and says so.
    config.inputSerialBaudRate = 0;
    harness.open(config, sensorOf(SensorInfo::Radar, 4.0), 4);
    harness.sync();
    // Session 4 reports "closed" before "failed" because the device had been reached when the
    // setting was refused. Session 1 did not find its device and reports "failed" alone.
    EXPECT_EQ(eventsOf(events), (QStringList{"failed 1", "opened 2", "closed 2", "opened 3",
                                             "closed 3", "closed 4", "failed 4"}));
    // The search covers the fixed start of the line; the reason after the colon comes from
    // elsewhere and is not compared.
    const QStringList refused =
        messagesOf(logs).filter(QStringLiteral("Serial device refused the baud rate 0: "));
    ASSERT_EQ(refused.size(), 1);
    pair.kill();
    // Waits for the process to go, as destroying a QProcess that is still running prints a
    // warning.
    pair.waitForFinished();
}

} // namespace
