#include "testsupport.h"

#include "rebfile.h"

#include <QDataStream>
#include <QTimeZone>

#include <csignal>
#include <sys/resource.h>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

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
    out.setVersion(17);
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
        EXPECT_EQ(read[i].time.timeSpec(), Qt::UTC) << i;
        EXPECT_EQ(read[i].data, written[i].data) << i;
        EXPECT_EQ(read[i].data.isNull(), written[i].data.isNull()) << i;
    }
    EXPECT_TRUE(reader->atEnd());
}

TEST_F(RebFile, EveryTimeSpecificationSurvives)
{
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
    for (int shift = 56; shift >= 0; shift -= 8)
        expected.append(char((julianDay >> shift) & 0xFF));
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
    // A file size limit makes the disk "full" after 64 KiB.
    struct rlimit saved
    {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    RebFileWriter writer;
    bool allWritten = writer.open(path("full.reb"), RecFile::BinaryRecording);
    for (int i = 0; i < 100 && allWritten; ++i)
        allWritten = writer.write(DataPacket(QByteArray(4000, char(i))));
    const bool closed = writer.close();

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(allWritten && closed);
    EXPECT_FALSE(closed);
    EXPECT_EQ(readBytes(path("full.reb")), QByteArray("earlier recording"));
}

struct BadBodyCase
{
    const char* what;
    QByteArray body;
    std::vector<int> types; // types read until atEnd
};

TEST_F(RebFile, DamagedFramesGiveEmptyPacketsAndEnd)
{
    const QByteArray good = frame(packetPayload(utc(1797469323000), hex("300003")));
    const BadBodyCase cases[] = {
        {"zero-length frame", hex("7E00007E"), {0}},
        {"bad closing flag then good frame", hex("7E0100AA55") + good, {0, 4}},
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

TEST_F(RebFile, MagicChecked)
{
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
    reader->reset();
    EXPECT_EQ(reader->read().data, QByteArray(1, '\0'));
    EXPECT_EQ(readAll(*reader).size(), 2u);
    EXPECT_EQ(reader->read().type, DataPacket::Nothing); // a read at the end closes
    EXPECT_FALSE(reader->isOpen());
    reader->reset();
    EXPECT_EQ(readAll(*reader).size(), 3u);
}

} // namespace
