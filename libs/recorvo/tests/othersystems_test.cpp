/*
 * Checks the readers of four foreign recording formats on octets and text lines built by hand. The
 * fixture's readFile writes the bytes to a temporary folder, opens them in the given format, reads
 * to the end and rewinds, and the tests compare the packets that come back. Damaged input stands
 * between good records, so a test shows both what the reader makes of the damage and where it goes
 * on reading. Log texts are compared too where a header is refused or a line is skipped.
 */
#include "testsupport.h"

#include "othersystemfiles.h"

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

class OtherSystems : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Gives an empty list when the file does not open, so callers check the size before they
    // index. Each call also tests reset(): once the end was reached, the first packet must come
    // again with the same data. With no packets there is nothing to compare.
    std::vector<DataPacket> readFile(const char* name, const QByteArray& bytes,
                                     RecFile::Format format)
    {
        writeBytes(path(name), bytes);
        auto reader = openReader(path(name), format);
        EXPECT_TRUE(reader) << name;
        if (!reader)
            return {};
        auto packets = readAll(*reader, 1000);
        EXPECT_TRUE(reader->atEnd());
        reader->reset();
        if (!packets.empty()) {
            EXPECT_EQ(reader->read().data, packets.front().data) << "reset " << name;
        }
        return packets;
    }

    QTemporaryDir dir;
};

// Leaves the date out, because a packet can hold a valid time next to an invalid date, as the
// CaptMsjLAN records do.
QTime timeOfDay(const DataPacket& packet)
{
    return packet.time.time();
}

const QByteArray capHeader = QByteArray("CaptMsjLAN 03.00");

TEST_F(OtherSystems, CaptMsjLanRecords)
{
    // The length 0x0015 is 21 and counts the whole record: 17 octets of header and 4 of payload.
    // 0x0036EE80 is 3600000 ms, so the time is 01:00.
    const QByteArray record = hex("4D0015 0036EE80 C0A80101 EF000001 C350 300004DD");
    // The second record starts with 58 instead of 4D and has no payload, so a step of 17 octets
    // lands on the next mark. The last one keeps 19 of its 21 octets, which leaves 2 of payload.
    const auto read = readFile("a.cap",
                               capHeader + record + hex("580015 0036EE80 C0A80101 EF000001 C350") +
                                   hex("4D0011 00000000 00000000 00000000 0000") + record.left(19),
                               RecFile::CaptMsjLanRecording);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].type, DataPacket::Datagram);
    EXPECT_EQ(timeOfDay(read[0]), QTime(1, 0));
    EXPECT_FALSE(read[0].time.date().isValid());
    EXPECT_EQ(read[0].sourceAddress, QHostAddress(QStringLiteral("192.168.1.1")));
    EXPECT_EQ(read[0].destinationAddress, QHostAddress(QStringLiteral("239.0.0.1")));
    EXPECT_EQ(read[0].destinationPort, 0xC350);
    EXPECT_EQ(read[0].sourcePort, 0);
    EXPECT_EQ(read[0].data, hex("300004DD"));
    // No mark: one type 0 packet, reading goes on 17 octets later; length 17: type 0.
    EXPECT_EQ(read[1].type, DataPacket::Nothing);
    EXPECT_EQ(read[2].type, DataPacket::Nothing);
    // Cut by the end of the file: what there is.
    EXPECT_EQ(read[3].type, DataPacket::Datagram);
    EXPECT_EQ(read[3].data, hex("30 00"));
}

TEST_F(OtherSystems, CaptMsjLanHeaderChecked)
{
    // The name is intact in the two version rows, so the message can give the version, without
    // leading zeros. A wrong name or a cut header gives the general error instead.
    const struct
    {
        const char* what;
        QByteArray header;
        const char* message;
    } cases[] = {
        {"version 3.1", "CaptMsjLAN 03.01", "Cap file version not supported. Version = 3.1"},
        {"version 2.0", "CaptMsjLAN 02.00", "Cap file version not supported. Version = 2.0"},
        {"other name", "CaptMsjWAN 03.00", "Cap file header error"},
        {"short", "CaptMsjLAN 03", "Cap file header error"},
    };
    for (const auto& c : cases) {
        writeBytes(path("h.cap"), c.header);
        MessageLog log;
        CapFileReader reader;
        EXPECT_FALSE(reader.open(path("h.cap"), RecFile::CaptMsjLanRecording)) << c.what;
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.message))) << c.what;
        reader.close();
    }
}

TEST_F(OtherSystems, AirNetLines)
{
    // The lines cover an empty line, a time in another notation, a CR before the line feed, and a
    // last line without a line feed. Payload digits may stand with or without blanks.
    const QByteArray lines = "20241217:091501.250 300004DD\n"
                             "\n"
                             "2024-12-17 09:15:01 30\n"
                             "20241217:235959.999 30 00 03\r\n"
                             "20241218:000000.000 22";
    MessageLog log;
    const auto read = readFile("a.rad1", lines, RecFile::AirNetLog);
    std::vector<int> types;
    for (const DataPacket& p : read)
        types.push_back(p.type);
    // A line without a valid time is no message; the end of the file gives no packet.
    EXPECT_EQ(types, (std::vector<int>{4, 0, 0, 4, 4}));
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].time, QDateTime(QDate(2024, 12, 17), QTime(9, 15, 1, 250), Qt::UTC));
    EXPECT_EQ(read[0].data, hex("300004DD"));
    EXPECT_EQ(read[3].data, hex("300003"));
    EXPECT_EQ(read[4].data, hex("22"));
    EXPECT_TRUE(log.contains(QStringLiteral("AirNet log: line without a valid time skipped")));
}

TEST_F(OtherSystems, OverlongLinesAreSkippedNotHeld)
{
    // The time prefix takes 20 octets, so the long line has 300020, the number expected in the
    // log. The good line after it shows that reading resumes at the next line start.
    const QByteArray huge(300000, '3');
    for (const auto& [format, name, good] :
         {std::tuple{RecFile::AirNetLog, "l.rad1", QByteArray("20241217:091501.250 30\n")},
          std::tuple{RecFile::DisccLog, "l.log", QByteArray("[09:15:01.250 xx: 30\n")}}) {
        MessageLog log;
        const auto read =
            readFile(name, good + "20241217:091501.250 " + huge + "\n" + good, format);
        ASSERT_EQ(read.size(), 3u) << name;
        EXPECT_EQ(read[0].data, hex("30")) << name;
        EXPECT_EQ(read[1].type, DataPacket::Nothing) << name;
        EXPECT_TRUE(read[1].data.isEmpty()) << name;
        EXPECT_EQ(read[2].data, hex("30")) << name;
        EXPECT_TRUE(log.contains(QStringLiteral("line of 300020 octets skipped"))) << name;
    }
}

TEST_F(OtherSystems, DravokRecords)
{
    // Numbers are little-endian: E8030000 is 1000 ms and 0200 is a length of 2. The third record
    // announces 5 octets but only 4 follow.
    const auto read = readFile("a.rec",
                               hex("E8030000 0200 AABB") + hex("FF5BA605 0100 CC") +
                                   hex("00000000 0500 0102") + hex("0000"),
                               RecFile::DravokRecording);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].type, DataPacket::TimeOfDay);
    EXPECT_EQ(timeOfDay(read[0]), QTime(0, 0, 1));
    EXPECT_EQ(read[0].data, hex("AABB"));
    // 0x05A65BFF ms is past a day: the time of day wraps.
    EXPECT_EQ(timeOfDay(read[1]), QTime::fromMSecsSinceStartOfDay(0x05A65BFF % 86400000));
    // The last payload is cut by the end of the file; its header octets are there.
    EXPECT_EQ(read[2].data, hex("01020000"));
}

TEST_F(OtherSystems, DisccLines)
{
    // A time that does not parse still gives a TimeOfDay packet with its payload here, unlike in
    // the AirNet log. Only the line that is too short gives type 0.
    const QByteArray lines = "[09:15:01.250 xx: 300004DD\n"
                             "[09:15:01.2 ab\n"      // 15 octets: too short
                             "[9h15 is bad xx: 30\n" // time does not parse
                             "[23:59:59.999 xx: 3000";
    const auto read = readFile("a.log", lines, RecFile::DisccLog);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].type, DataPacket::TimeOfDay);
    EXPECT_EQ(timeOfDay(read[0]), QTime(9, 15, 1, 250));
    EXPECT_EQ(read[0].data, hex("300004DD"));
    EXPECT_EQ(read[1].type, DataPacket::Nothing);
    EXPECT_EQ(read[2].type, DataPacket::TimeOfDay);
    EXPECT_FALSE(read[2].time.time().isValid());
    EXPECT_EQ(read[2].data, hex("30"));
    EXPECT_EQ(read[3].data, hex("3000"));
}

} // namespace
