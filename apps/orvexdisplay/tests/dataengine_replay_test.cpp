// Recording replay through the data engine: the formats it replays, the waits
// it schedules between packets, seeking, pausing, rewinding and the end.
// Replay steps run when the test says so; their delays are recorded, never timed.
#include "engineharness.h"
#include "enginetestkit.h"

#include "filereader.h"
#include "filewriter.h"
#include "qxz.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace engineharness;
using velmara::recorvo::DataPacket;
using velmara::recorvo::FileReader;
using velmara::recorvo::FileWriter;
using velmara::recorvo::RecFile;

// Base stamp for the recordings written here. Start times for seeking and the expected clock
// values are built from it as offsets.
const QDateTime Start(QDate(2023, 5, 2), QTime(8, 0), Qt::UTC);

// Small blocks that the fake tracker records: CAT048, one record, I048/010 only.
QByteArray blockNumber(int n)
{
    // The number goes into the two octets of I048/010, high octet first, so blockNumber(2) is 30
    // 00 06 80 00 02. LEN is fixed at 6, and a number above 65535 would lose its upper bits.
    return QByteArray::fromHex("30000680").append(char(n >> 8)).append(char(n));
}

// Returns an empty array when the file can't be opened, which the caller turns into a skipped
// test. The cut at 48 KiB may fall inside a block.
QByteArray realBlocks()
{
    QFile file(QStringLiteral(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast"));
    return file.open(QIODevice::ReadOnly) ? file.read(48 * 1024) : QByteArray();
}

// Writes the payloads, stamped with the given times, as a recording of the format.
bool writeRecording(const QString& path, RecFile::Format format, const QList<QByteArray>& payloads,
                    const QList<QDateTime>& times)
{
    // The writer belongs to this function. A false return can leave a partly written file behind,
    // so callers must check the result before replaying the path.
    std::unique_ptr<FileWriter> writer(FileWriter::create(format));
    if (!writer || !writer->open(path, format))
        return false;
    for (qsizetype i = 0; i < payloads.size(); ++i) {
        DataPacket packet(payloads[i]);
        packet.type = DataPacket::DateTime;
        // value() gives an invalid QDateTime when the list of times is shorter than the payloads,
        // so a missing stamp is written as no time instead of reading out of range.
        packet.time = times.value(i);
        if (!writer->write(packet))
            return false;
    }
    // The result of closing counts as part of the write: a recording that could not be finished is
    // reported as failed.
    return writer->close();
}

// Stamps start at Start itself: everyMs(3, 40) gives Start, Start + 40 ms and Start + 80 ms. A
// count of 0 gives an empty list.
QList<QDateTime> everyMs(qsizetype count, qint64 stepMs)
{
    QList<QDateTime> times;
    for (qsizetype i = 0; i < count; ++i)
        times << Start.addMSecs(i * stepMs);
    return times;
}

// Blocks 1, 2 and 3, stepMs apart, as a native recording; empty when not written.
QString threePackets(const QTemporaryDir& dir, qint64 stepMs)
{
    // The file lives in the caller's temporary directory, so that directory must outlast the
    // replay.
    const QString path = dir.filePath(QStringLiteral("three.reb"));
    return writeRecording(path, RecFile::BinaryRecording,
                          {blockNumber(1), blockNumber(2), blockNumber(3)}, everyMs(3, stepMs))
               ? path
               : QString();
}

// Starts from the UDP configuration so the remaining fields hold usable values, then switches the
// input to the file. The UDP port 0 plays no part in a replay.
Config replayConfig(const QString& path, bool autoRewind = false)
{
    Config config = enginetestkit::udpConfig(0);
    config.inputComm = InputMethod::RecordingFile;
    config.inputFileName = QFileInfo(path);
    config.inputFileAutoRewind = autoRewind;
    return config;
}

// The blocks the tracker was given, in order.
QList<QByteArray> blocksSeen(EngineHarness& harness)
{
    // The log is filled by the engine, so it is copied on the engine's thread. The copy lets the
    // test compare at leisure while a replay goes on.
    QList<QByteArray> blocks;
    harness.onEngineThread([&] { blocks = harness.trackerLog.blocks; });
    return blocks;
}

// Every block of the payloads that decodes, in order: what direct feeding gives.
QList<QByteArray> decodableBlocks(const QList<QByteArray>& payloads)
{
    QList<QByteArray> out;
    // One decode buffer serves the whole run. Each decode overwrites the last, so valid must be
    // read before the next block is decoded.
    auto block = std::make_unique<ast_datablock_t>();
    for (const QByteArray& payload : payloads) {
        for (const QByteArray& octets : enginetestkit::splitBlocks(payload)) {
            ast_datablock_smart_decode_into(block.get(),
                                            reinterpret_cast<const uint8_t*>(octets.data()),
                                            uint64_t(octets.size()));
            if (block->valid)
                out << octets;
        }
    }
    return out;
}

// Decides where the recording comes from: Pcap uses a capture from the data directory, the other
// three are written by the test out of real blocks.
enum class Fixture
{
    NativeBinary,
    Xml,
    CompressedXml,
    Pcap
};

struct FormatCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    Fixture fixture;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in failures. Without it
// the parameter would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplayFormats : public ::testing::TestWithParam<FormatCase>
{
};

// Each format replays to its end, feeds the tracker what direct feeding
// gives, can start at a later packet, and with rewind on starts over.
TEST_P(ReplayFormats, ReplayToTheEndSeekAndRewind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path;
    QList<QByteArray> payloads;
    QList<QDateTime> times;
    if (GetParam().fixture == Fixture::Pcap) {
        path = QStringLiteral(ORVEX_DATA_DIR "/asterix/cat034_048.pcap");
        std::unique_ptr<FileReader> reader(FileReader::create(RecFile::PcapCapture));
        if (!reader->open(path, RecFile::PcapCapture))
            GTEST_SKIP() << "real data absent: " << path.toStdString();
        // The capture is read with the reader directly, which gives the payloads and times that
        // the engine's replay is then measured against. A read error ends the list just as the end
        // of the file does.
        for (DataPacket p = reader->read();
             p.type != DataPacket::EndOfFile && p.type != DataPacket::ReadError;
             p = reader->read()) {
            payloads << p.data;
            times << p.time;
        }
    } else {
        const QByteArray data = realBlocks();
        if (data.isEmpty())
            GTEST_SKIP() << "real data absent: cat048_bcn.ast";
        // first(200) requires that the data splits into at least 200 blocks. At 40 ms apart the
        // recording then spans 199 * 40 = 7960 ms.
        payloads = enginetestkit::splitBlocks(data).first(200);
        times = everyMs(payloads.size(), 40);
        const bool xml = GetParam().fixture != Fixture::NativeBinary;
        path =
            dir.filePath(xml ? QStringLiteral("recording.rex") : QStringLiteral("recording.reb"));
        ASSERT_TRUE(writeRecording(path, xml ? RecFile::XmlRecording : RecFile::BinaryRecording,
                                   payloads, times));
        if (GetParam().fixture == Fixture::CompressedXml) {
            // The compressed case needs the xz tool and skips without it; the other formats are
            // separate test instances and still run.
            QXz xz;
            if (!xz.isValid())
                GTEST_SKIP() << "xz is not installed";
            const QString packed = dir.filePath(QStringLiteral("recording.rez"));
            ASSERT_TRUE(xz.compressFile(path, packed, true));
            path = packed;
        }
    }
    // Too short a list would make the seek to the middle and the rewind checks meaningless.
    ASSERT_GT(payloads.size(), 10);
    const QList<QByteArray> expected = decodableBlocks(payloads);
    // With nothing decodable, the comparisons below would hold between two empty lists and prove
    // nothing.
    ASSERT_FALSE(expected.isEmpty());

    // To the end, at any speed: the steps run without waiting.
    {
        EngineHarness harness;
        QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
        QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
        harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 1);
        harness.sync();
        // One step per packet, counting packets whose blocks don't decode. The end is noticed in
        // the last packet's own step, so no extra step is needed to close.
        EXPECT_EQ(harness.runSteps(), payloads.size());
        harness.sync();
        EXPECT_EQ(eventsOf(events), (QStringList{"opened 1", "closed 1"}));
        EXPECT_TRUE(blocksSeen(harness) == expected);
        EXPECT_TRUE(messagesOf(logs).contains(QStringLiteral("Reach end of recording file.")));
        // Tracks aged by the recording's time: the clock stands at the last packet.
        if (times.last().isValid()) {
            QDateTime now;
            // The clock belongs to the engine, so it is read on the engine's thread. It still
            // answers after the session has closed.
            harness.onEngineThread([&] { now = harness.engine->sessionClock()->utcNow(); });
            EXPECT_EQ(now, times.last().toUTC());
        }
    }
    // From a start time: the packets before it are skipped.
    const qsizetype from = payloads.size() / 2;
    // The seek is checked only where the middle packet is strictly later than the one before it.
    // With equal stamps the earlier packet would not lie before the start time, and the count of
    // steps would differ. For 200 packets 40 ms apart, the start is 4 s in and 100 steps remain.
    if (times[from].isValid() && times[from] > times[from - 1]) {
        EngineHarness harness;
        harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 1, times[from]);
        harness.sync();
        EXPECT_EQ(harness.runSteps(), payloads.size() - from);
        EXPECT_TRUE(blocksSeen(harness) == decodableBlocks(payloads.sliced(from)));
    }
    // With rewind: the first packet comes again after the last, after a floor wait.
    {
        EngineHarness harness;
        QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
        harness.open(replayConfig(path, true), sensorOf(SensorInfo::Radar, 4.0), 1);
        harness.sync();
        // A rewinding replay has no end, so the number of steps must be bounded. The one step
        // beyond the payloads delivers the first packet of the second pass.
        harness.runSteps(int(payloads.size()) + 1);
        const QList<QByteArray> seen = blocksSeen(harness);
        // Guards the index in the next check. It also requires that the first payload decodes, as
        // the extra step adds nothing to the log otherwise.
        ASSERT_GT(seen.size(), expected.size());
        EXPECT_EQ(seen[expected.size()], expected.first());
        const auto waits = harness.takeWaits();
        // Entry 0 is the wait set by the open and entry n the one set by step n. For 200 packets,
        // entry 200 is therefore set by the last packet's step and is the pause before the
        // restart.
        EXPECT_EQ(waits.at(payloads.size()).first, 1000);
        // The session must be closed by hand here. The single opened and closed pair then shows
        // that a rewind sends no session event of its own.
        harness.close();
        harness.sync();
        EXPECT_EQ(eventsOf(events), (QStringList{"opened 1", "closed 1"}));
    }
}

// The lambda turns the case name into the suffix of the test name, as in
// DataEngine/ReplayFormats.ReplayToTheEndSeekAndRewind/xml, which is what a test filter has to
// match.
INSTANTIATE_TEST_SUITE_P(DataEngine, ReplayFormats,
                         ::testing::Values(FormatCase{"nativeBinary", Fixture::NativeBinary},
                                           FormatCase{"xml", Fixture::Xml},
                                           FormatCase{"compressedXml", Fixture::CompressedXml},
                                           FormatCase{"pcap", Fixture::Pcap}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaitCase
{
    const char* name;
    qint64 gapMs; // from the first packet to the second; INT64_MIN: no time stamps
    ReplaySpeed::Speed speed;
    // The expected delay after scaling by the speed and limiting to the range of int.
    int waitMs;
    // The expected timer type: precise for short waits, coarse from 2000 ms up.
    Qt::TimerType type;
};

void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplayWaits : public ::testing::TestWithParam<WaitCase>
{
};

// Two packets are enough: the first step delivers packet 1 and schedules packet 2, and that
// scheduled delay is the value under test.
TEST_P(ReplayWaits, ScaleTheRecordedGap)
{
    const WaitCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.reb"));
    // The smallest qint64 marks a case without stamps, since 0 and negative gaps are cases in
    // their own right.
    const bool timed = c.gapMs != std::numeric_limits<qint64>::min();
    ASSERT_TRUE(writeRecording(path, RecFile::BinaryRecording, {blockNumber(1), blockNumber(2)},
                               timed ? QList<QDateTime>{Start, Start.addMSecs(c.gapMs)}
                                     : QList<QDateTime>{QDateTime(), QDateTime()}));
    EngineHarness harness;
    // The speed is set before the open so that it already holds when the first step works out its
    // wait.
    harness.setReplaySpeed(c.speed);
    harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    // Limited to one step; a second one would deliver packet 2 and end the replay.
    ASSERT_EQ(harness.runSteps(1), 1);
    const auto waits = harness.takeWaits();
    ASSERT_EQ(waits.size(), 2);
    EXPECT_EQ(waits[0], std::make_pair(0, Qt::PreciseTimer)); // the first step, at once
    EXPECT_EQ(waits[1], std::make_pair(c.waitMs, c.type));
}

// 3,456,000,000 ms, above the int maximum of 2,147,483,647. The LL suffix keeps the product itself
// from overflowing int.
constexpr qint64 FortyDaysMs = 40LL * 24 * 3600 * 1000;

// The wait is the gap divided by the speed: 300 ms at half speed gives 600, 20000 at x8 gives
// 2500, and 7 at x4 gives 1 because the fraction is dropped. The timer type changes between 1999
// and 2000 ms. A negative gap or missing stamps give 0, a result too large for int is held at its
// maximum, and an unlisted speed value counts as x1.
INSTANTIATE_TEST_SUITE_P(
    DataEngine, ReplayWaits,
    ::testing::Values(WaitCase{"halfSpeed", 300, ReplaySpeed::Half, 600, Qt::PreciseTimer},
                      WaitCase{"eightTimes", 20000, ReplaySpeed::x8, 2500, Qt::CoarseTimer},
                      WaitCase{"justPrecise", 1999, ReplaySpeed::x1, 1999, Qt::PreciseTimer},
                      WaitCase{"justCoarse", 4000, ReplaySpeed::x2, 2000, Qt::CoarseTimer},
                      WaitCase{"integerDivision", 7, ReplaySpeed::x4, 1, Qt::PreciseTimer},
                      WaitCase{"backInTime", -50, ReplaySpeed::x1, 0, Qt::PreciseTimer},
                      WaitCase{"noTimeStamps", std::numeric_limits<qint64>::min(),
                               ReplaySpeed::Half, 0, Qt::PreciseTimer},
                      WaitCase{"gapBeyond32Bits", FortyDaysMs, ReplaySpeed::x1,
                               std::numeric_limits<int>::max(), Qt::CoarseTimer},
                      WaitCase{"unknownSpeedIsOneX", 300, ReplaySpeed::Speed(9), 300,
                               Qt::PreciseTimer}),
    [](const auto& info) { return std::string(info.param.name); });

// At "Max" nothing is waited for: one step goes through the packets in a burst.
TEST(DataEngine, ReplayAtMaxNeverWaits)
{
    QTemporaryDir dir;
    // The gaps of 20 s are long enough that any wait derived from them would show in the recorded
    // list.
    const QString path = threePackets(dir, 20000);
    ASSERT_FALSE(path.isEmpty());
    EngineHarness harness;
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    harness.setReplaySpeed(ReplaySpeed::Max);
    harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    EXPECT_EQ(harness.runSteps(), 1);
    harness.sync();
    EXPECT_EQ(blocksSeen(harness).size(), 3);
    // The only wait is the one the open sets for the first step; the burst itself schedules
    // nothing.
    EXPECT_EQ(harness.takeWaits(), (QList<std::pair<int, Qt::TimerType>>{{0, Qt::PreciseTimer}}));
    EXPECT_EQ(eventsOf(events), (QStringList{"opened 1", "closed 1"}));
}

TEST(DataEngine, ReplayPauseHoldsThePacket)
{
    QTemporaryDir dir;
    const QString path = threePackets(dir, 500);
    ASSERT_FALSE(path.isEmpty());
    EngineHarness harness;
    harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    // Delivers block 1 and schedules block 2 with its gap of 500 ms, so the pause begins while a
    // packet is already due.
    harness.runSteps(1);
    harness.pause(true);
    // The step that was due for block 2 finds the engine paused and becomes the first poll. Each
    // of the 30 steps keeps the packet back and schedules another look 100 ms later.
    harness.runSteps(30); // three seconds of polls
    EXPECT_EQ(blocksSeen(harness), QList<QByteArray>{blockNumber(1)});
    harness.pause(false);
    // One step after resuming is enough to deliver the held packet, which shows it was neither
    // dropped nor skipped.
    harness.runSteps(1);
    EXPECT_EQ(blocksSeen(harness), (QList<QByteArray>{blockNumber(1), blockNumber(2)}));
    const auto waits = harness.takeWaits();
    // One wait from the open, one from block 1, 30 polls and one from block 2 make 33.
    ASSERT_EQ(waits.size(), 33);
    EXPECT_EQ(waits[1], std::make_pair(500, Qt::PreciseTimer));
    for (int i = 2; i < 32; ++i)
        EXPECT_EQ(waits[i], std::make_pair(100, Qt::PreciseTimer)) << i;
    EXPECT_EQ(waits[32], std::make_pair(500, Qt::PreciseTimer)); // the recorded gap, unchanged
}

// A step left from a closed session must not drive the next one's replay.
TEST(DataEngine, ReplayStepOfAnEarlierSessionDoesNothing)
{
    QTemporaryDir dir;
    const QString path = threePackets(dir, 500);
    ASSERT_FALSE(path.isEmpty());
    EngineHarness harness;
    harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 1);
    // Closed before its first step has run, so that step is still queued when session 2 opens and
    // queues its own.
    harness.close();
    harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 2);
    harness.sync();
    EXPECT_EQ(harness.runSteps(2), 2); // the stale first step, then the live one
    // Both steps ran but one block arrived. Had the stale step driven the new session, blocks 1
    // and 2 would both be here.
    EXPECT_EQ(blocksSeen(harness), QList<QByteArray>{blockNumber(1)});
}

struct OpenCase
{
    const char* name;
    // A function, not a path, because the cases are built before the test's temporary directory
    // exists. It may write the file or merely name it.
    std::function<QString(const QString& dir)> make; // the recording's path
    qint64 startAfterMs;                             // replay start time; < 0: none
    QStringList events;
    // The expected log line; a %1 in it stands for the recording's path.
    QString line;
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplayOpen : public ::testing::TestWithParam<OpenCase>
{
};

// A failed open must leave no replay step behind, so the step count is 0 in these cases, and both
// the events and the log line must match.
TEST_P(ReplayOpen, FailsWithItsMessage)
{
    QTemporaryDir dir;
    const OpenCase& c = GetParam();
    const QString path = c.make(dir.path());
    EngineHarness harness;
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    harness.open(replayConfig(path), sensorOf(SensorInfo::Radar, 4.0), 5,
                 c.startAfterMs < 0 ? QDateTime() : Start.addMSecs(c.startAfterMs));
    harness.sync();
    EXPECT_EQ(harness.runSteps(), 0);
    EXPECT_EQ(eventsOf(events), c.events);
    // arg() on a string without a place marker prints a Qt warning, so the path is put in only
    // where the marker is present.
    const QString line = c.line.contains(QLatin1String("%1")) ? c.line.arg(path) : c.line;
    EXPECT_TRUE(messagesOf(logs).contains(line)) << messagesOf(logs).join('\n').toStdString();
}

// The packets stand at Start and Start + 1000 ms, so a start time of Start + 5000 ms lies after
// both.
QString twoPackets(const QString& dir)
{
    const QString path = dir + QStringLiteral("/two.reb");
    writeRecording(path, RecFile::BinaryRecording, {blockNumber(1), blockNumber(2)},
                   everyMs(2, 1000));
    return path;
}

// The first two cases name files that are not created, so the refusal rests on the name and gives
// just "failed". The other three get as far as the input, and their "closed" comes before
// "failed". An empty recording and a start after the last packet end with the same message.
INSTANTIATE_TEST_SUITE_P(
    DataEngine, ReplayOpen,
    ::testing::Values(
        OpenCase{"formatOfAnotherSystem",
                 [](const QString& dir) { return dir + QStringLiteral("/other.rec"); },
                 -1,
                 {"failed 5"},
                 QStringLiteral("Recording file format is not supported.")},
        OpenCase{"rawAsterixStream",
                 [](const QString& dir) { return dir + QStringLiteral("/blocks.ast"); },
                 -1,
                 {"failed 5"},
                 QStringLiteral("blocks.ast is a raw ASTERIX stream: it carries no time stamps, "
                                "so it cannot be replayed in time. Replay a recording (.reb, .rex, "
                                ".rez, .rei) or a network capture (.pcap, .pcapng) of the data "
                                "instead.")},
        OpenCase{"missingFile",
                 [](const QString& dir) { return dir + QStringLiteral("/missing.reb"); },
                 -1,
                 {"closed 5", "failed 5"},
                 QStringLiteral("Failed to open recording file: %1")},
        OpenCase{"noPacketAtAll",
                 [](const QString& dir) {
                     const QString path = dir + QStringLiteral("/empty.reb");
                     // A recording that is well formed but has no packets, unlike the missing file
                     // in the case before.
                     writeRecording(path, RecFile::BinaryRecording, {}, {});
                     return path;
                 },
                 -1,
                 {"closed 5", "failed 5"},
                 QStringLiteral("Reach end of recording file.")},
        OpenCase{"startAfterTheLastPacket",
                 twoPackets,
                 5000,
                 {"closed 5", "failed 5"},
                 QStringLiteral("Reach end of recording file.")}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage in a recording reaches the message pane, not only the terminal: a native
// recording cut inside its last frame, and a capture whose record length is damaged.
TEST(DataEngine, ReplayReportsDamageInThePane)
{
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.reb"));
    ASSERT_TRUE(writeRecording(cut, RecFile::BinaryRecording,
                               {blockNumber(1), blockNumber(2), blockNumber(3)}, everyMs(3, 40)));
    // Taking off 3 octets leaves the third frame incomplete while the first two stay whole, hence
    // the 2 packets expected below.
    QFile::resize(cut, QFileInfo(cut).size() - 3);
    // pcap header (little-endian, Ethernet), then a record claiming 5 MiB.
    const QString damaged = dir.filePath(QStringLiteral("damaged.pcap"));
    QFile capture(damaged);
    ASSERT_TRUE(capture.open(QIODevice::WriteOnly));
    // The file header takes 24 octets, so the record header starts at octet 24. Its length field
    // 00 00 50 00 is little-endian for 0x00500000 = 5242880, far more than the 64 octets that
    // follow.
    capture.write(QByteArray::fromHex("d4c3b2a1020004000000000000000000ffff000001000000"
                                      "01000000000000000000500000005000") +
                  QByteArray(64, '\0'));
    // Closing writes out the buffered data, which must be on disk before the engine opens the
    // file.
    capture.close();
    const struct
    {
        QString path;
        int packets;
        // Part of the expected message; the test searches for it inside the lines because the full
        // text may hold more.
        QString damage;
    } cases[] = {
        {cut, 2, QStringLiteral("octets skipped at a damaged frame.")},
        {damaged, 0, QStringLiteral("pcap file: record length 5242880 at octet 24 is damaged")},
    };
    for (const auto& c : cases) {
        EngineHarness harness;
        QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
        harness.open(replayConfig(c.path), sensorOf(SensorInfo::Radar, 4.0), 1);
        harness.sync();
        EXPECT_EQ(harness.runSteps(), c.packets) << c.path.toStdString();
        // Lets the log signals of the last steps arrive before the messages are read.
        harness.sync();
        const QStringList messages = messagesOf(logs);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const QString& m) {
            return m.contains(c.damage);
        })) << messages.join('\n').toStdString();
    }
}

// A rewind starts the picture afresh: kept, the tracks would hold the end's
// positions and their trails would run ahead of the aircraft.
TEST(DataEngine, ReplayRewindStartsAnEmptyPicture)
{
    QTemporaryDir dir;
    const QString path = threePackets(dir, 40);
    ASSERT_FALSE(path.isEmpty());
    EngineHarness harness;
    harness.open(replayConfig(path, true), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    // Stops before the third packet, because the step that delivers it also carries out the
    // rewind.
    EXPECT_EQ(harness.runSteps(2), 2);
    quint64 published = 0;
    harness.onEngineThread([&] {
        // The track is put in by hand since the test's tracker just records blocks. It gets a
        // position and a trail point so there is a picture to lose.
        const QSharedPointer<Track> track = harness.engine->trackManager()->createTrack();
        track->setPosition(QGeoCoordinate(41.3, 2.1));
        track->addTrailPoint();
        // Read before the explicit publication, which raises the sequence to published + 1.
        // Anything above that must come from the rewind itself.
        published = harness.snapshots.read().sequence;
    });
    harness.publishSnapshot();
    EXPECT_EQ(harness.snapshots.read().value->tracks.size(), 1);

    EXPECT_EQ(harness.runSteps(1), 1); // the last packet, then the rewind
    // Starts at -1 so that a lambda that did not run could not pass for an empty track list.
    int tracks = -1;
    harness.onEngineThread([&] { tracks = harness.engine->trackManager()->count(); });
    EXPECT_EQ(tracks, 0);
    EXPECT_GT(harness.snapshots.read().sequence, published + 1);
    EXPECT_TRUE(harness.snapshots.read().value->tracks.isEmpty());
    // One tracker from the open and one from the rewind.
    EXPECT_EQ(harness.trackerLog.created, 2); // no tracker state carries over

    EXPECT_EQ(harness.runSteps(1), 1);
    // Three blocks from the first pass and block 1 again from the second.
    EXPECT_EQ(blocksSeen(harness).size(), 4);
}

// A one-packet recording with rewind on: the packet again and again, each
// restart at least 1000 ms after the last, and one restart line per 10 s.
TEST(DataEngine, ReplayRewindOfOnePacketHasAFloor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.reb"));
    ASSERT_TRUE(writeRecording(path, RecFile::BinaryRecording, {blockNumber(1)}, everyMs(1, 0)));
    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    harness.open(replayConfig(path, true), sensorOf(SensorInfo::Radar, 4.0), 1);
    harness.sync();
    // Each step delivers the packet and rewinds. The harness clock stands still meanwhile, so the
    // three restarts share one moment and log one line.
    harness.runSteps(3);
    // Moves the clock past the 10 s limit, so the fourth restart may log again, which makes the
    // two lines counted at the end.
    harness.advance(10000);
    harness.runSteps(1);
    EXPECT_EQ(blocksSeen(harness).size(), 4);
    const auto waits = harness.takeWaits();
    // The open's wait comes first, followed by one for each of the four steps. The first entry is
    // left out of the check because it precedes any restart.
    ASSERT_EQ(waits.size(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(waits[i].first, 1000);
    EXPECT_EQ(
        messagesOf(logs).count(QStringLiteral("Reach end of recording file, restarting replay.")),
        2);
}

} // namespace
