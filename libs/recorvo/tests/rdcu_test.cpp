/*
 * Builds small RDCU recordings octet by octet, writes them to a temporary directory and checks
 * what the readers make of them. The helpers lay down a 32-octet file header and then records,
 * each with a header that ends in the length of its data. A test then opens the file under an
 * explicit format, reads it to the end and compares packets and log. No writer takes part, so the
 * helpers alone fix the layout the readers are held to.
 */
#include "testsupport.h"

#include "rdcufile.h"

#include <QtEndian>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

// Puts the low octet first on any host. The array must already have its four octets, as
// qToLittleEndian writes through the bare pointer and cannot grow it.
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// 2024-06-10 13:30:40 UTC, the seconds of the records below.
constexpr quint32 recordSeconds = 0x66670000;

// The two times sit at offsets 0 and 16, each followed by 12 filler octets. The fillers are not
// zero, so a time taken from a wrong offset would show.
QByteArray fileHeader(quint32 begin, quint32 end)
{
    return le32(begin) + QByteArray(12, '\x11') + le32(end) + QByteArray(12, '\x22');
}

// The record header takes 28 octets: 16 of time, the raw line, one format octet with three of
// padding, and the data length at offset 24. The cut points in the last test depend on these
// offsets.
QByteArray airConRecord(QByteArray line, quint8 format, const QByteArray& data,
                        quint32 micros = 1500)
{
    return le32(recordSeconds) + le32(0) + le32(micros) + le32(0) + line + char(format) +
           QByteArray(3, '\0') + le32(quint32(data.size())) + data;
}

// Here the record header takes 32 octets, since an id follows the line and the format fills a
// whole 32-bit word.
QByteArray managAirRecord(quint32 line, quint32 id, quint32 format, const QByteArray& data)
{
    return le32(recordSeconds) + le32(0) + le32(1500) + le32(0) + le32(line) + le32(id) +
           le32(format) + le32(quint32(data.size())) + data;
}

class Rdcu : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(Rdcu, AirConRecordsAndTheirFields)
{
    const QByteArray body = airConRecord(hex("FFFFFFFF"), 0, hex("300004DD")) +
                            airConRecord(hex("03000000"), 5, hex("30")) +
                            airConRecord(hex("03000000"), 7, QByteArray()) +
                            airConRecord(hex("00000000"), 0, QByteArray());
    writeBytes(path("a.rdcu"), fileHeader(1718000000, 1718003600) + body);
    MessageLog log;
    auto reader = openReader(path("a.rdcu"), RecFile::RdcuAirConRecording);
    ASSERT_TRUE(reader);
    auto* rdcu = static_cast<Rdcu1FileReader*>(reader.get());
    EXPECT_EQ(rdcu->beginTime(), utc(1718000000000));
    EXPECT_EQ(rdcu->endTime(), utc(1718003600000));
    const auto read = readAll(*reader, 100, true);
    ASSERT_EQ(read.size(), 5u);
    const struct
    {
        int lineMode, lineNumber, dataFormat;
        const char* data;
    } expected[] = {{2, 0, 1, "300004DD"}, {1, 3, 3, "30"}, {1, 3, 0, ""}, {0, 0, 0, ""}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read[i].type, DataPacket::RdcuAirCon) << i;
        // The remaining 500 microseconds are dropped.
        EXPECT_EQ(read[i].time, QDateTime(QDate(2024, 6, 10), QTime(13, 30, 40, 1), Qt::UTC)) << i;
        EXPECT_EQ(read[i].lineMode, expected[i].lineMode) << i;
        EXPECT_EQ(read[i].lineNumber, expected[i].lineNumber) << i;
        EXPECT_EQ(read[i].dataFormat, expected[i].dataFormat) << i;
        EXPECT_EQ(read[i].data, hex(expected[i].data)) << i;
        EXPECT_EQ(read[i].recordId, 0) << i;
    }
    EXPECT_EQ(read[4].type, DataPacket::EndOfFile);
    EXPECT_TRUE(reader->atEnd());
    EXPECT_TRUE(
        log.contains(QStringLiteral("RDCU1 recording: 1 packets with unknown data format.")));

    reader->reset();
    EXPECT_EQ(reader->read().data, hex("300004DD"));
}

TEST_F(Rdcu, ManagAirRecordsAndTheirFields)
{
    // The fixed header is followed by an identity of 27 octets, here 15 of text and 12 spaces, so
    // the first record begins at 32 + 27 = 59.
    const QByteArray header =
        fileHeader(1718000000, 1718003600) + QByteArray("ManagAir unit 7") + QByteArray(12, ' ');
    writeBytes(path("m.rdcu"), header + managAirRecord(9, 77, 1, hex("30")) +
                                   managAirRecord(2, 78, 13, hex("3000")));
    MessageLog log;
    auto reader = openReader(path("m.rdcu"), RecFile::RdcuManagAirRecording);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(log.contains(QStringLiteral("RDCU identity string:ManagAir unit 7")));
    const auto read = readAll(*reader, 100, true);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].type, DataPacket::RdcuManagAir);
    EXPECT_EQ(read[0].lineMode, 1);
    EXPECT_EQ(read[0].lineNumber, 9);
    EXPECT_EQ(read[0].recordId, 77);
    EXPECT_EQ(read[0].dataFormat, 0); // code 1 has no ManagAir meaning
    EXPECT_EQ(read[1].dataFormat, 5);
    EXPECT_EQ(read[1].data, hex("3000"));
    EXPECT_EQ(read[2].type, DataPacket::EndOfFile);
    EXPECT_FALSE(log.contains(QStringLiteral("unknown data format")));
    reader->reset();
    EXPECT_EQ(reader->read().recordId, 77);
}

TEST_F(Rdcu, ShortFilesAndCutRecords)
{
    const QByteArray airHeader = fileHeader(0, 0);
    const QByteArray managHeader = airHeader + QByteArray("short id");
    const QByteArray record = airConRecord(hex("01000000"), 0, hex("300004DD"));
    // Type 7 marks a clean end and 8 a record cut short. Cut to 20 octets, a record fails in its
    // 28-octet header; cut to 30, it keeps two of its four data octets and fails in the data.
    const struct
    {
        const char* what;
        RecFile::Format format;
        QByteArray bytes;
        bool opens;
        std::vector<int> types;
        const char* message;
    } cases[] = {
        {"header only", RecFile::RdcuAirConRecording, airHeader, true, {7}, nullptr},
        {"header cut", RecFile::RdcuAirConRecording, airHeader.left(31), false, {}, nullptr},
        {"empty", RecFile::RdcuAirConRecording, QByteArray(), false, {}, nullptr},
        {"record header cut",
         RecFile::RdcuAirConRecording,
         airHeader + record.left(20),
         true,
         {8},
         "RDCU1 recording: truncated packet header."},
        {"record data cut",
         RecFile::RdcuAirConRecording,
         airHeader + record.left(30),
         true,
         {8},
         "RDCU1 recording: truncated packet data."},
        {"length beyond the file",
         RecFile::RdcuAirConRecording,
         airHeader + record.left(24) + hex("FFFFFFFF 30"),
         true,
         {8},
         "RDCU1 recording: truncated packet data."},
        {"short identity", RecFile::RdcuManagAirRecording, managHeader, true, {7}, nullptr},
        {"ManagAir data cut",
         RecFile::RdcuManagAirRecording,
         airHeader + QByteArray(27, 'x') + managAirRecord(1, 1, 0, hex("3000")).chopped(1),
         true,
         {8},
         "RDCU2 recording: truncated packet data."},
    };
    for (const auto& c : cases) {
        writeBytes(path("c.rdcu"), c.bytes);
        MessageLog log;
        std::unique_ptr<FileReader> reader(FileReader::create(c.format));
        ASSERT_EQ(reader->open(path("c.rdcu"), c.format), c.opens) << c.what;
        if (!c.opens) {
            reader->close();
            continue;
        }
        std::vector<int> types;
        for (const DataPacket& packet : readAll(*reader, 100, true)) {
            types.push_back(packet.type);
            EXPECT_TRUE(packet.data.isEmpty()) << c.what;
        }
        EXPECT_EQ(types, c.types) << c.what;
        EXPECT_TRUE(reader->atEnd()) << c.what;
        if (c.message) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.message))) << c.what;
        }
    }
}

} // namespace
