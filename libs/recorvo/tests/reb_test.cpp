/*
 * Checks the REB reader and writer against each other and against frames built by hand. A
 * recording is the magic REB2, an empty header frame and then one frame per packet; a frame is a
 * flag, a two-octet length, the payload and a closing flag. The helpers build this layout without
 * the writer, so the tests can damage single octets and still know which packets must come out.
 * The later tests hold the other read methods to the results of read(), which sets the standard
 * for them.
 */
#include "testsupport.h"

#include "rebfile.h"

#include <QDataStream>
#include <QFileInfo>
#include <QTimeZone>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

// The length counts only the payload, low octet first: 20 octets give 7E 14 00, the payload and
// 7E, 24 in all. Flags inside the payload are not escaped, so a reader has to go by the length and
// cannot just search for the next 7E. The payload must not exceed 65535 octets, the most that two
// length octets can hold.
QByteArray frame(const QByteArray& payload)
{
    QByteArray bytes;
    bytes.append('\x7E');
    bytes.append(char(payload.size() & 0xFF));
    bytes.append(char(payload.size() >> 8));
    bytes.append(payload);
    bytes.append('\x7E');
    return bytes;
}

QByteArray packetPayload(const QDateTime& time, const QByteArray& data)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The stream version is pinned because it decides how Qt encodes the values; the default would
    // follow the Qt library in use.
    out.setVersion(17);
    // A UTC time puts 17 octets before the data: 8 for the Julian day, 4 for the milliseconds of
    // the day, 1 for the time specification and 4 for the data length. A fixed offset adds 4 more.
    // A null array is stored with the length FFFFFFFF, which keeps it apart from an empty one.
    out << time << data;
    return payload;
}

const QByteArray header = hex("52454232") + frame(QByteArray());

class RebFile : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(RebFile, RoundTripKeepsTimesAndEveryOctet)
{
    QByteArray everyOctet;
    for (int i = 0; i < 256; ++i)
        everyOctet.append(char(i));
    std::vector<DataPacket> written;
    // The second and third rows share a time and must still come back as two packets. 65518 is the
    // limit because the 17 octets in front make 65535, the largest two-octet length.
    const struct
    {
        qint64 msecs;
        QByteArray data;
    } rows[] = {
        {1797469323123, everyOctet},
        {1797469323163, QByteArray(300, '\x7E')},  // flags everywhere
        {1797469323163, hex("7E0000 7E")},         // looks like an empty frame
        {1797469324000, QByteArray("")},           // empty, not null
        {1797469325999, QByteArray()},             // null
        {946684800000, QByteArray(65518, '\x30')}, // largest that fits a frame
        {4102444799999, hex("300003")},
        {-1, hex("300003")},             // the last millisecond before 1970
        {-2208988800000, hex("300003")}, // 1900
    };
    for (const auto& row : rows) {
        DataPacket packet(row.data);
        packet.time = utc(row.msecs);
        written.push_back(packet);
    }
    {
        std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
        ASSERT_TRUE(writer->open(path("r.reb"), RecFile::BinaryRecording));
        for (const DataPacket& packet : written)
            EXPECT_TRUE(writer->write(packet));
        ASSERT_TRUE(writer->close());
    }
    auto reader = openReader(path("r.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    const auto read = readAll(*reader);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].type, DataPacket::DateTime) << i;
        EXPECT_EQ(read[i].time, written[i].time) << i;
        // Comparing two QDateTime values compares the instants only, so the specification needs a
        // check of its own.
        EXPECT_EQ(read[i].time.timeSpec(), Qt::UTC) << i;
        EXPECT_EQ(read[i].data, written[i].data) << i;
        // A null and an empty QByteArray compare equal, so the line above cannot tell them apart.
        EXPECT_EQ(read[i].data.isNull(), written[i].data.isNull()) << i;
    }
    EXPECT_TRUE(reader->atEnd());
}

TEST_F(RebFile, EveryTimeSpecificationSurvives)
{
    // The same clock reading under different specifications, plus an invalid time. 09:15 in Madrid
    // in December is 08:15 UTC, so a reader that ignored the zone would give another instant.
    const QDate day(2026, 12, 17);
    const QTime clock(9, 15, 1, 250);
    const std::vector<QDateTime> times = {
        QDateTime(day, clock, Qt::UTC),
        QDateTime(day, clock, Qt::LocalTime),
        QDateTime(day, clock, Qt::OffsetFromUTC, -5 * 3600),
        QDateTime(day, clock, QTimeZone("Europe/Madrid")),
        QDateTime(),
    };
    {
        RebFileWriter writer;
        ASSERT_TRUE(writer.open(path("t.reb"), RecFile::BinaryRecording));
        for (const QDateTime& time : times) {
            DataPacket packet(hex("30"));
            packet.time = time;
            ASSERT_TRUE(writer.write(packet));
        }
        ASSERT_TRUE(writer.close());
    }
    auto reader = openReader(path("t.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    const auto read = readAll(*reader);
    ASSERT_EQ(read.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(read[i].type, DataPacket::DateTime) << i;
        EXPECT_EQ(read[i].time.isValid(), times[i].isValid()) << i;
        EXPECT_EQ(read[i].time, times[i]) << i;
        EXPECT_EQ(read[i].time.timeSpec(), times[i].timeSpec()) << i;
        EXPECT_EQ(read[i].time.offsetFromUtc(), times[i].offsetFromUtc()) << i;
        EXPECT_EQ(read[i].data, hex("30")) << i;
    }
}

TEST_F(RebFile, ExampleFrameBytes)
{
    const QDateTime time(QDate(2026, 12, 17), QTime(9, 15, 1), Qt::UTC);
    const qint64 julianDay = QDate(2026, 12, 17).toJulianDay();
    QByteArray expected = hex("7E 1400");
    // The Julian day goes out as 64 bits, high octet first: 2461392 is 00 00 00 00 00 25 8E D0.
    // The frame length before it has the low octet first, 14 00 for 8 + 4 + 1 + 4 + 3 = 20 octets.
    for (int shift = 56; shift >= 0; shift -= 8)
        expected.append(char((julianDay >> shift) & 0xFF));
    // 01FC2208 is 33301000, the milliseconds from midnight to 09:15:01; the 01 after it stands for
    // UTC and 00000003 is the data length.
    expected += hex("01FC2208 01 00000003 300003 7E");
    ASSERT_EQ(expected.size(), 24);

    RebFileWriter writer;
    ASSERT_TRUE(writer.open(path("e.reb"), RecFile::BinaryRecording));
    DataPacket packet(hex("300003"));
    packet.time = time;
    ASSERT_TRUE(writer.write(packet));
    ASSERT_TRUE(writer.close());
    const QByteArray bytes = readBytes(path("e.reb"));
    EXPECT_TRUE(bytes.startsWith("REB2"));
    EXPECT_TRUE(bytes.endsWith(expected));

    writeBytes(path("hand.reb"), header + expected);
    auto reader = openReader(path("hand.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    const DataPacket back = reader->read();
    EXPECT_EQ(back.type, DataPacket::DateTime);
    EXPECT_EQ(back.time, time);
    EXPECT_EQ(back.data, hex("300003"));
    EXPECT_TRUE(reader->atEnd());
}

TEST_F(RebFile, OversizedPayloadRefusedNotWrapped)
{
    RebFileWriter writer;
    ASSERT_TRUE(writer.open(path("big.reb"), RecFile::BinaryRecording));
    DataPacket small(hex("300003"));
    small.time = utc(1000);
    // One octet over the limit: 65519 + 17 = 65536, whose low 16 bits are 0, so the frame would
    // claim to be empty. The refusal must add nothing to the file and leave the writer usable,
    // hence a small packet before and after.
    DataPacket tooBig(QByteArray(65519, '\x30'));
    EXPECT_TRUE(writer.write(small));
    EXPECT_FALSE(writer.write(tooBig));
    EXPECT_FALSE(writer.write(DataPacket(QByteArray(200000, '\x01'))));
    EXPECT_TRUE(writer.write(small));
    ASSERT_TRUE(writer.close());

    auto reader = openReader(path("big.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    const auto read = readAll(*reader);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].data, small.data);
    EXPECT_EQ(read[1].data, small.data);
}

TEST_F(RebFile, WriteFailureReportedAndEarlierFileKept)
{
    RebFileWriter idle;
    EXPECT_FALSE(idle.write(DataPacket(hex("300003")))); // not open

    writeBytes(path("full.reb"), QByteArray("earlier recording"));
    bool allWritten = false;
    bool closed = false;
    {
        // The limit of 65536 octets is far below 100 packets of 4000 octets, so the recording has
        // to fail somewhere. That may show in write() or, while data is still buffered, only in
        // close(), which is why both results are kept.
        const FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.active());
        RebFileWriter writer;
        allWritten = writer.open(path("full.reb"), RecFile::BinaryRecording);
        for (int i = 0; i < 100 && allWritten; ++i)
            allWritten = writer.write(DataPacket(QByteArray(4000, char(i))));
        closed = writer.close();
    }
    EXPECT_FALSE(allWritten && closed);
    // Close must report failure even when a write() already did, and the old content must still be
    // found under the name: a failed recording may not replace it.
    EXPECT_FALSE(closed);
    EXPECT_EQ(readBytes(path("full.reb")), QByteArray("earlier recording"));
}

struct BadBodyCase
{
    const char* what;
    QByteArray body;
    std::vector<int> types; // types read until atEnd
};

TEST_F(RebFile, DamagedFramesAreSkippedAndReadingGoesOn)
{
    const QByteArray good = frame(packetPayload(utc(1797469323000), hex("300003")));
    const QByteArray other = frame(packetPayload(utc(1797469324000), hex("300004")));
    // The low length octet 14 becomes 10, so the closing flag is looked for four octets early,
    // inside the payload.
    QByteArray badLength = other;
    badLength[1] = char(badLength[1] ^ 0x04);
    // Offset 7 lies in the Julian day. What follows moves up by one, and the last data octet now
    // stands where the closing flag is expected.
    QByteArray inserted = other;
    inserted.insert(7, char(0x55));
    // With one octet less, the expected end falls on the opening flag of the frame that follows.
    // The flag check passes, so the decoding has to refuse the payload, and that flag must still
    // be able to open the next frame.
    QByteArray deleted = other;
    deleted.remove(7, 1);
    // Type 4 is a decoded packet and 0 a read that found none. Damage with a good frame behind it
    // gives no entry, since the same read goes on to that frame; a 0 appears when nothing good
    // follows. In the run of flags two of them read as the length 7E7E, 32382, which is beyond the
    // file. The time 05265C00 is 86400000, the first value past the end of a day.
    const BadBodyCase cases[] = {
        {"zero-length frame", hex("7E00007E"), {0}},
        {"bad closing flag then good frame", hex("7E0100AA55") + good, {4}},
        {"damaged length between good frames", good + badLength + good, {4, 4}},
        {"octet inserted between good frames", good + inserted + good, {4, 4}},
        {"octet deleted between good frames", good + deleted + good, {4, 4}},
        {"run of flags between good frames", good + QByteArray(40, '\x7E') + good, {4, 4}},
        {"damaged opening flag", good + hex("55") + other.mid(1) + good, {4, 4}},
        {"trailing octets without flag", good + hex("0102030405"), {4, 0}},
        {"frame cut short", good.left(good.size() - 3), {0}},
        {"length beyond the file", hex("7EFFFF0102"), {0}},
        {"payload that does not decode", frame(hex("010203")), {0}},
        {"payload with octets left over", frame(packetPayload(utc(0), hex("30")) + "xx"), {0}},
        {"byte array longer than its frame",
         frame(packetPayload(utc(0), QByteArray()).left(13) + hex("0000FFFF 30")),
         {0}},
        {"good frame after garbage", hex("0102030405") + good, {4}},
        {"time of day beyond midnight",
         frame(hex("00000000002590D0 05265C00 01 00000001 30")),
         {0}},
        {"unknown time specification", frame(hex("00000000002590D0 00000000 07 00000001 30")), {0}},
        {"zone name longer than the frame",
         frame(hex("00000000002590D0 00000000 03 7FFFFFF0 0000")),
         {0}},
    };
    for (const BadBodyCase& c : cases) {
        writeBytes(path("bad.reb"), header + c.body);
        MessageLog log;
        auto reader = openReader(path("bad.reb"), RecFile::BinaryRecording);
        ASSERT_TRUE(reader) << c.what;
        std::vector<int> types;
        for (const DataPacket& packet : readAll(*reader, 100)) {
            types.push_back(packet.type);
            if (packet.type != DataPacket::DateTime) {
                EXPECT_TRUE(packet.data.isEmpty()) << c.what;
            }
        }
        EXPECT_EQ(types, c.types) << c.what;
    }
}

TEST_F(RebFile, SkippedOctetsAreCountedInTheLog)
{
    const QByteArray good = frame(packetPayload(utc(1797469323000), hex("300003")));
    // Three stray octets and a five-octet frame that ends in 55 make one gap of 8, reported once
    // although it holds a flag of its own. As it is the only gap, the total is 8 too.
    writeBytes(path("s.reb"), header + good + hex("0102037E0100AA55") + good);
    MessageLog log;
    auto reader = openReader(path("s.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAll(*reader).size(), 2u);
    reader->close();
    EXPECT_TRUE(log.contains(QStringLiteral("8 octets skipped at a damaged frame")))
        << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("8 damaged octets skipped in all")));
}

// The file is cut while it is read (a recording removed or rewritten under the reader):
// the reader ends with a read error instead of reading on for ever.
TEST_F(RebFile, FileCutWhileReadingEndsWithAnError)
{
    {
        RebFileWriter writer;
        ASSERT_TRUE(writer.open(path("cut.reb"), RecFile::BinaryRecording));
        for (int i = 0; i < 2000; ++i) {
            DataPacket packet(QByteArray(20, char(i)));
            packet.time = utc(1000LL * i);
            ASSERT_TRUE(writer.write(packet));
        }
        ASSERT_TRUE(writer.close());
    }
    // Each packet makes a frame of 41 octets, 20 of data with 17 before and 4 around them. Half
    // the file thus holds about 1000 frames, and with ten already read some 990 are left.
    const qint64 size = QFileInfo(path("cut.reb")).size();
    auto reader = openReader(path("cut.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(reader->read().type, DataPacket::DateTime);
    ASSERT_TRUE(QFile::resize(path("cut.reb"), size / 2));
    const auto rest = readAll(*reader, 3000);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back().type, DataPacket::ReadError);
    EXPECT_GT(rest.size(), 900u); // the packets still on the disk are delivered
    EXPECT_TRUE(reader->atEnd());
}

// Blocks of a real radar recording, as a recorder would store them one per packet.
std::vector<QByteArray> realBlocks(size_t count)
{
    QFile file(QStringLiteral(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast"));
    std::vector<QByteArray> blocks;
    if (!file.open(QIODevice::ReadOnly))
        return blocks;
    const QByteArray bytes = file.read(1 << 20);
    for (qsizetype at = 0; at + 3 <= bytes.size() && blocks.size() < count;) {
        // The length is big-endian and includes the three octets of category and length: 00 30 is
        // a block of 48. The casts keep octets above 7F from turning negative.
        const int length = (uchar(bytes[at + 1]) << 8) | uchar(bytes[at + 2]);
        // A length below 3 cannot be real, and 0 would hold the loop at the same place. A block
        // cut off by the one-megabyte read is dropped here too.
        if (length < 3 || at + length > bytes.size())
            break;
        blocks.push_back(bytes.mid(at, length));
        at += length;
    }
    return blocks;
}

// One damaged octet (changed, inserted or removed) loses at most the frames it lies in:
// every other packet comes out whole and in order.
TEST_F(RebFile, OneDamagedOctetLosesOnlyTheFramesItTouches)
{
    const std::vector<QByteArray> blocks = realBlocks(300);
    if (blocks.size() < 300)
        GTEST_SKIP() << "real recording asterix/cat048_bcn.ast not available (ORVEX_DATA_DIR)";
    QByteArray clean = header;
    std::vector<std::pair<qsizetype, qsizetype>> spans; // each frame's first and last octet
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QByteArray f = frame(packetPayload(utc(1797469323000 + 40 * qint64(i)), blocks[i]));
        spans.emplace_back(clean.size(), clean.size() + f.size() - 1);
        clean += f;
    }
    // A fixed seed and arithmetic modulo 2^32 give the same damage on each run, so a failing trial
    // can be repeated. The low bits of such a generator repeat after a few steps, hence the shift
    // by 8 at each use.
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int trial = 0; trial < 300; ++trial) {
        QByteArray damaged = clean;
        // The offset is kept out of the eight header octets, as damage there would test the
        // opening and not the frames.
        qsizetype at = header.size() + qsizetype(next() >> 8) % (clean.size() - header.size());
        const int kind = trial % 5;
        // These are trials 4, 9, 14 and so on, so trial % 2 alternates between the low and the
        // high length octet.
        if (kind == 4) // a length octet, where a flipped bit misleads the most
            at = spans[(next() >> 8) % spans.size()].first + 1 + trial % 2;
        switch (kind) {
        case 0:
        case 4:
            damaged[at] = char(damaged[at] ^ (1 << (next() >> 8) % 8));
            break;
        case 1:
            damaged[at] = '\x7E';
            break;
        case 2:
            damaged.insert(at, char(next() >> 8));
            break;
        default:
            damaged.remove(at, 1);
            break;
        }
        writeBytes(path("d.reb"), damaged);
        auto reader = openReader(path("d.reb"), RecFile::BinaryRecording);
        ASSERT_TRUE(reader);
        MessageLog quiet;
        std::vector<QByteArray> read;
        for (const DataPacket& packet : readAll(*reader, 1000))
            if (packet.type == DataPacket::DateTime)
                read.push_back(packet.data);
        // An inserted octet lies between two octets and may touch the frame before.
        size_t next_read = 0;
        // The packets read are walked once, in step with the blocks. Those that match no untouched
        // block are passed over, since a touched frame may be lost or come out changed. An
        // untouched one that is missing or out of order runs next_read to the end and fails the
        // trial.
        for (size_t i = 0; i < spans.size(); ++i) {
            const bool touched =
                (at >= spans[i].first && at <= spans[i].second) ||
                (kind == 2 && at - 1 >= spans[i].first && at - 1 <= spans[i].second);
            if (touched)
                continue;
            while (next_read < read.size() && read[next_read] != blocks[i])
                ++next_read;
            ASSERT_LT(next_read, read.size())
                << "trial " << trial << " kind " << kind << " at " << at << " lost frame " << i;
            ++next_read;
        }
    }
}

TEST_F(RebFile, MagicChecked)
{
    // The four magic octets decide alone: REB2 with nothing after it opens, while a file too short
    // to hold them gets the same message as a foreign one. The texts must match the reader's
    // wording letter for letter.
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool opens;
        const char* message;
    } cases[] = {
        {"obsolete version", QByteArray("REB1") + frame(QByteArray()), false,
         "Obsolete REB file format: REB1."},
        {"three octets", QByteArray("REB"), false, "Unknown REB file formet."},
        {"empty file", QByteArray(), false, "Unknown REB file formet."},
        {"other magic", QByteArray("RIFF1234"), false, "Unknown REB file formet."},
        {"magic without header frame", QByteArray("REB2"), true, nullptr},
    };
    for (const auto& c : cases) {
        writeBytes(path("m.reb"), c.bytes);
        MessageLog log;
        RebFileReader reader;
        EXPECT_EQ(reader.open(path("m.reb"), RecFile::BinaryRecording), c.opens) << c.what;
        if (c.message) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.message))) << c.what;
        }
        reader.close();
    }
}

TEST_F(RebFile, HeaderOnlyEndsAtOnce)
{
    writeBytes(path("h.reb"), header);
    auto reader = openReader(path("h.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->atEnd());
    EXPECT_EQ(reader->read().type, DataPacket::Nothing);
    EXPECT_TRUE(reader->atEnd());
    EXPECT_FALSE(reader->isOpen());
}

TEST_F(RebFile, ResetStartsAgainAlsoAfterTheEnd)
{
    QByteArray body;
    for (int i = 0; i < 3; ++i)
        body += frame(packetPayload(utc(1000 * i), QByteArray(1, char(i))));
    writeBytes(path("r.reb"), header + body);
    auto reader = openReader(path("r.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read().data, QByteArray(1, '\0'));
    EXPECT_EQ(reader->read().data, QByteArray(1, '\1'));
    // Reset is tried midway, with one packet still unread, and again after the end, when the file
    // has been closed and must be opened anew.
    reader->reset();
    EXPECT_EQ(reader->read().data, QByteArray(1, '\0'));
    EXPECT_EQ(readAll(*reader).size(), 2u);
    EXPECT_EQ(reader->read().type, DataPacket::Nothing); // a read at the end closes
    EXPECT_FALSE(reader->isOpen());
    reader->reset();
    EXPECT_EQ(readAll(*reader).size(), 3u);
}

// Reading into one packet over and over gives what read() gives, field by field,
// whatever the packet held before, and leaves copies taken earlier as they were.
TEST_F(RebFile, ReadIntoGivesWhatReadGives)
{
    QByteArray body;
    const QByteArray payloads[] = {QByteArray(300, '\x7E'), QByteArray(), QByteArray(""),
                                   QByteArray(5000, '\x30'), hex("300003")};
    for (int i = 0; i < 5; ++i)
        body += frame(packetPayload(utc(1797469323000 + i), payloads[i]));
    body += hex("0102037E0100AA55") + frame(packetPayload(utc(5), hex("30"))) + hex("0102");
    writeBytes(path("i.reb"), header + body);

    auto byValue = openReader(path("i.reb"), RecFile::BinaryRecording);
    auto into = openReader(path("i.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(byValue && into);
    MessageLog quiet;
    // The packet starts out full of foreign values, and 8000 octets is more than any payload here,
    // so whatever a read leaves uncleared shows in the comparisons.
    DataPacket reused(QByteArray(8000, 'x'));
    reused.type = DataPacket::Datagram;
    reused.sourceAddress = QHostAddress(QStringLiteral("10.0.0.1"));
    reused.destinationAddress = QHostAddress(QStringLiteral("10.0.0.2"));
    reused.sourcePort = 1;
    reused.destinationPort = 2;
    reused.lineMode = 1;
    reused.lineNumber = 3;
    reused.dataFormat = 4;
    reused.recordId = 5;
    std::vector<QByteArray> kept;
    int reads = 0;
    for (; !byValue->atEnd() && reads < 20; ++reads) {
        const DataPacket expected = byValue->read();
        into->readInto(reused);
        EXPECT_EQ(reused.type, expected.type) << reads;
        if (expected.type == DataPacket::DateTime) {
            EXPECT_EQ(reused.time, expected.time) << reads;
            EXPECT_EQ(reused.time.timeSpec(), expected.time.timeSpec()) << reads;
        }
        EXPECT_EQ(reused.data, expected.data) << reads;
        EXPECT_EQ(reused.data.isNull(), expected.data.isNull()) << reads;
        EXPECT_TRUE(reused.sourceAddress.isNull()) << reads;
        EXPECT_TRUE(reused.destinationAddress.isNull()) << reads;
        EXPECT_EQ(reused.sourcePort + reused.destinationPort + reused.lineMode + reused.lineNumber +
                      reused.dataFormat + reused.recordId,
                  0)
            << reads;
        EXPECT_EQ(into->atEnd(), byValue->atEnd()) << reads;
        // The copy shares its storage with reused until one of them changes. The next read must
        // not write into that shared storage, or the payloads checked after the loop would have
        // changed.
        kept.push_back(reused.data);
    }
    EXPECT_EQ(reads, 7); // five packets, the one after the damage, the trailing octets
    ASSERT_EQ(kept.size(), 7u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kept[size_t(i)], payloads[i]) << i;
    EXPECT_EQ(kept[5], hex("30"));
}

// The integer-timed reads give what read() gives: the same instant, shown in the
// offset it was recorded with, the same payload, and the same end, over plain
// frames, a null payload, local and missing times, damage and a cut tail. The
// read in place leaves the payload in the reader's buffer, and that buffer
// holds nothing to read once the file is closed.
TEST_F(RebFile, ReadTimedIntoGivesWhatReadGives)
{
    // The third time is one hour ahead of UTC, the fourth is missing, and -1 is a real instant
    // just before 1970 that must not pass for a missing one.
    const QDateTime times[] = {
        utc(1797469323000), utc(1797469323040),
        QDateTime::fromMSecsSinceEpoch(1797469323080, Qt::OffsetFromUTC, 3600), QDateTime(),
        utc(-1)};
    const QByteArray payloads[] = {QByteArray(300, '\x7E'), QByteArray(), hex("300003"),
                                   QByteArray(""), QByteArray(5000, '\x30')};
    QByteArray body;
    for (int i = 0; i < 5; ++i)
        body += frame(packetPayload(times[i], payloads[i]));
    body += hex("0102037E0100AA55") + frame(packetPayload(utc(5), hex("30"))) + hex("0102");
    writeBytes(path("t.reb"), header + body);

    auto byValue = openReader(path("t.reb"), RecFile::BinaryRecording);
    auto timed = openReader(path("t.reb"), RecFile::BinaryRecording);
    auto inPlace = openReader(path("t.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(byValue && timed && inPlace);
    MessageLog quiet;
    TimedPacket reused;
    reused.data = QByteArray(8000, 'x');
    // An offset left over from here would show at once: the first packet is UTC and would read
    // 03:02:03 instead of 01:02:03.
    reused.utcOffsetSeconds = 7200;
    TimedPacket left;
    left.utcOffsetSeconds = 7200;
    const QString shown = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    int reads = 0;
    for (; !byValue->atEnd() && reads < 20; ++reads) {
        const DataPacket expected = byValue->read();
        const qint64 expectedMs =
            expected.time.isValid() ? expected.time.toMSecsSinceEpoch() : TimedPacket::NoTime;
        timed->readTimedInto(reused);
        inPlace->readTimedInPlace(left);
        for (const TimedPacket* packet : {&reused, &left}) {
            EXPECT_EQ(packet->type, expected.type) << reads;
            EXPECT_EQ(packet->utcMs, expectedMs) << reads;
            // The text shows the recorded clock. The third packet must read 02:02:03.080, while
            // its instant alone would also fit 01:02:03.080 in UTC.
            EXPECT_EQ(packet->time().toString(shown), expected.time.toString(shown)) << reads;
            EXPECT_EQ(packet->payload, expected.data) << reads;
        }
        EXPECT_EQ(reused.data, expected.data) << reads;
        EXPECT_EQ(reused.data.isNull(), expected.data.isNull()) << reads;
        EXPECT_EQ(timed->atEnd(), byValue->atEnd()) << reads;
        EXPECT_EQ(inPlace->atEnd(), byValue->atEnd()) << reads;
    }
    EXPECT_EQ(reads, 7); // five packets, the one after the damage, the trailing octets

    // Closed before its end, the reader gives no frame from what it had read ahead.
    inPlace->reset();
    // The reset has put the frames ahead of the reader again; without it the reader would be at
    // its end anyway and the checks below would prove nothing.
    inPlace->close();
    inPlace->readTimedInPlace(left);
    EXPECT_NE(left.type, int(DataPacket::DateTime));
    EXPECT_TRUE(left.payload.isEmpty());
}

// Read in place over many refills of the reader's window, frames of every
// size falling across its edges, a local time and some damage among them: each
// packet is the one read() gives, and the end comes where it does for read().
TEST_F(RebFile, ReadInPlaceAcrossTheWindowGivesWhatReadGives)
{
    QByteArray body;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 96, so the UTC frames take 21 to 117 octets and meet the edges of
        // the window at ever different places.
        const QByteArray data(i % 97, char(i));
        const QDateTime time =
            i % 500 == 7 ? QDateTime::fromMSecsSinceEpoch(40LL * i, Qt::OffsetFromUTC, 3600)
                         : utc(1797469323000 + 40LL * i);
        body += frame(packetPayload(time, data));
        // With the flag of the next frame these two octets read as a frame of length 7E01, 32257.
        // At all but the last of the five places the claimed end still lies inside the file, so
        // the length alone does not give the damage away.
        if (i % 700 == 3)
            body += hex("7E01");
    }
    writeBytes(path("long.reb"), header + body);
    auto byValue = openReader(path("long.reb"), RecFile::BinaryRecording);
    auto inPlace = openReader(path("long.reb"), RecFile::BinaryRecording);
    ASSERT_TRUE(byValue && inPlace);
    MessageLog quiet;
    TimedPacket left;
    int reads = 0;
    for (; !byValue->atEnd() && reads < 4000; ++reads) {
        const DataPacket expected = byValue->read();
        ASSERT_FALSE(inPlace->atEnd()) << reads;
        inPlace->readTimedInPlace(left);
        ASSERT_EQ(left.type, expected.type) << reads;
        ASSERT_EQ(left.utcMs,
                  expected.time.isValid() ? expected.time.toMSecsSinceEpoch() : TimedPacket::NoTime)
            << reads;
        ASSERT_EQ(left.payload, expected.data) << reads;
    }
    EXPECT_GE(reads, 3000);
    EXPECT_TRUE(inPlace->atEnd());
}

} // namespace
