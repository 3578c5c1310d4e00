#include "testsupport.h"

#include "qxz.h"
#include "rexfile.h"

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

class RexFile : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void write(const char* name, const std::vector<DataPacket>& packets)
    {
        std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::XmlRecording));
        ASSERT_TRUE(writer->open(path(name), RecFile::XmlRecording));
        for (const DataPacket& packet : packets)
            ASSERT_TRUE(writer->write(packet));
        ASSERT_TRUE(writer->close());
    }

    static DataPacket packet(qint64 msecs, const QByteArray& data)
    {
        DataPacket p(data);
        p.time = utc(msecs);
        return p;
    }

    QTemporaryDir dir;
};

QByteArray document(const QByteArray& datagrams)
{
    return "<?xml version=\"1.0\" "
           "encoding=\"UTF-8\"?>\n<recording><file>x.rex</file><version>3</version>"
           "<datetime>2026-12-17 01:00:00.000</datetime><datagrams>" +
           datagrams + "</datagrams></recording>\n";
}

TEST_F(RexFile, RoundTripEndsRightAfterTheLastDatagram)
{
    QByteArray everyOctet;
    for (int i = 0; i < 256; ++i)
        everyOctet.append(char(i));
    const std::vector<DataPacket> written = {packet(1797469323123, everyOctet),
                                             packet(1797469323163, hex("300003")),
                                             packet(1797469323163, QByteArray())};
    write("r.rex", written);

    const QString text = QString::fromUtf8(readBytes(path("r.rex")));
    EXPECT_TRUE(text.contains(QLatin1String("<interval>0</interval>")));
    EXPECT_TRUE(text.contains(QLatin1String("<interval>40</interval>")));
    EXPECT_TRUE(text.contains(QLatin1String("<timestamp>2026-12-17 01:02:03.163</timestamp>")));
    EXPECT_TRUE(text.contains(QLatin1String("<version>3</version>")));
    EXPECT_TRUE(text.contains(QLatin1String("<file>r.rex</file>")));

    auto reader = openReader(path("r.rex"), RecFile::XmlRecording);
    ASSERT_TRUE(reader);
    for (const DataPacket& expected : written) {
        ASSERT_FALSE(reader->atEnd());
        const DataPacket read = reader->read();
        EXPECT_EQ(read.type, DataPacket::DateTime);
        EXPECT_EQ(read.time, expected.time);
        EXPECT_EQ(read.time.timeSpec(), Qt::UTC);
        EXPECT_EQ(read.data, expected.data);
    }
    // No extra packet stamped "now" after the last datagram.
    EXPECT_TRUE(reader->atEnd());
    EXPECT_EQ(reader->read().type, DataPacket::EndOfFile);
}

TEST_F(RexFile, WriterStampsInUtcWhateverTheZone)
{
    DataPacket shifted(hex("30"));
    shifted.time = QDateTime(QDate(2026, 12, 17), QTime(3, 2, 3, 500), Qt::OffsetFromUTC, 2 * 3600);
    write("z.rex", {shifted});
    EXPECT_TRUE(QString::fromUtf8(readBytes(path("z.rex")))
                    .contains(QLatin1String("<timestamp>2026-12-17 01:02:03.500</timestamp>")));
    auto reader = openReader(path("z.rex"), RecFile::XmlRecording);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read().time, shifted.time);
}

TEST_F(RexFile, EmptyRecording)
{
    write("e.rex", {});
    EXPECT_TRUE(readBytes(path("e.rex")).contains("<datagrams/>") ||
                readBytes(path("e.rex")).contains("<datagrams></datagrams>"));
    auto reader = openReader(path("e.rex"), RecFile::XmlRecording);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->atEnd());
    EXPECT_EQ(reader->read().type, DataPacket::EndOfFile);
}

struct DocumentCase
{
    const char* what;
    QByteArray bytes;
    // Expected (type, data hex, time valid) per read until the end.
    std::vector<std::tuple<int, const char*, bool>> packets;
};

QByteArray sized(const char* size, const char* data)
{
    return QByteArray("<datagram><timestamp>2026-12-17 01:02:03.004</timestamp><size>") + size +
           "</size><data>" + data + "</data></datagram>";
}

TEST_F(RexFile, HandWrittenDocuments)
{
    const QByteArray one =
        "<datagram><interval>0</interval><timestamp>2026-12-17 01:02:03.004</timestamp>"
        "<size>3</size><data>300003</data></datagram>";
    const DocumentCase cases[] = {
        {"blanks between digit pairs",
         document("<datagram><timestamp>2026-12-17 01:02:03.004</timestamp><data>30 00 "
                  "03</data></datagram>"),
         {{4, "300003", true}}},
        {"unknown children passed over",
         document(
             "<datagram><note><data>ff</data></note><timestamp>2026-12-17 01:02:03.004</timestamp>"
             "<data>30</data><extra/></datagram>"),
         {{4, "30", true}}},
        {"time stamp out of format",
         document("<datagram><timestamp>17/12/2026 01:02:03</timestamp><data>30</data></datagram>"),
         {{4, "30", false}}},
        {"no datagrams at all", document(""), {}},
        {"empty file", QByteArray(), {{8, "", true}}},
        {"not XML", QByteArray("REB2\x7E\x00\x00\x7E", 8), {{8, "", true}}},
        {"cut inside the second datagram",
         document(one + one).left(document(one + one).size() - 80),
         {{4, "300003", true}, {8, "", true}}},
        // A document broken between datagrams ends with the error, not a normal end.
        {"cut after the last datagram",
         document(one).left(document(one).size() - 12),
         {{4, "300003", true}, {8, "", true}}},
        // A damaged datagram is passed over: reading goes on at the next one.
        {"start tag of the second datagram broken",
         document(one + QByteArray(one).remove(0, 1) + one),
         {{4, "300003", true}, {4, "300003", true}}},
        // A payload that does not match its size is skipped; reading goes on.
        {"size larger than the data", document(sized("4", "300003") + one), {{4, "300003", true}}},
        {"digit missing", document(sized("3", "30003") + one), {{4, "300003", true}}},
        {"digit mistyped", document(sized("3", "3000g3") + one), {{4, "300003", true}}},
        {"size not a number", document(sized("three", "300003") + one), {{4, "300003", true}}},
        {"odd digits without a size",
         document("<datagram><data>30003</data></datagram>" + one),
         {{4, "300003", true}}},
        {"blanks counted out of the size",
         document(sized("3", " 30 00\n03 ")),
         {{4, "300003", true}}},
        {"only damaged datagrams", document(sized("2", "30") + sized("1", "3")), {{7, "", true}}},
        {"mismatched tag inside a datagram",
         document("<datagram><data>30</size></datagram>" + one),
         {{4, "300003", true}}},
        {"end tag of a datagram broken",
         document(one.left(one.size() - 3) + one),
         {{4, "300003", true}}},
    };
    for (const DocumentCase& c : cases) {
        writeBytes(path("d.rex"), c.bytes);
        auto reader = openReader(path("d.rex"), RecFile::XmlRecording);
        ASSERT_TRUE(reader) << c.what;
        MessageLog log;
        const auto read = readAll(*reader, 100);
        ASSERT_EQ(read.size(), c.packets.size()) << c.what;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].type, std::get<0>(c.packets[i])) << c.what << " #" << i;
            EXPECT_EQ(read[i].data, hex(std::get<1>(c.packets[i]))) << c.what << " #" << i;
            if (read[i].type == DataPacket::DateTime) {
                EXPECT_EQ(read[i].time.isValid(), std::get<2>(c.packets[i])) << c.what << " #" << i;
            }
        }
        EXPECT_TRUE(reader->atEnd()) << c.what;
    }
}

TEST_F(RexFile, SkippedDatagramsAreLoggedAndCounted)
{
    writeBytes(path("s.rex"),
               document(sized("4", "300003") + sized("3", "300003") + sized("3", "30003")));
    MessageLog log;
    auto reader = openReader(path("s.rex"), RecFile::XmlRecording);
    ASSERT_TRUE(reader);
    const auto read = readAll(*reader, 100, true);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].data, hex("300003"));
    EXPECT_EQ(read[1].type, DataPacket::EndOfFile);
    EXPECT_TRUE(log.contains(QStringLiteral("6 hexadecimal digits for a size of 4")));
    EXPECT_TRUE(log.contains(QStringLiteral("5 hexadecimal digits for a size of 3")));
    EXPECT_TRUE(log.contains(QStringLiteral("2 damaged datagrams skipped")));
}

TEST_F(RexFile, ResetStartsAgainAlsoAfterTheEnd)
{
    write("r.rex", {packet(1000, hex("01")), packet(2000, hex("02")), packet(3000, hex("03"))});
    auto reader = openReader(path("r.rex"), RecFile::XmlRecording);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read().data, hex("01"));
    EXPECT_EQ(reader->read().data, hex("02"));
    reader->reset();
    EXPECT_EQ(reader->read().data, hex("01"));
    EXPECT_EQ(readAll(*reader).size(), 2u);
    EXPECT_EQ(reader->read().type, DataPacket::EndOfFile);
    reader->reset();
    const auto again = readAll(*reader);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[2].time, utc(3000));
}

class RezFile : public RexFile
{
protected:
    void SetUp() override
    {
        if (!QXz().isValid())
            GTEST_SKIP() << "the xz program is not installed";
    }
};

TEST_F(RezFile, ReadsLikeTheUncompressedRecording)
{
    const std::vector<DataPacket> written = {packet(1797469323123, hex("300003")),
                                             packet(1797469323999, QByteArray(5000, '\x7E'))};
    write("a.rex", written);
    QXz xz;
    ASSERT_TRUE(xz.compressFile(path("a.rex"), path("a.rez"), true));
    ASSERT_TRUE(xz.compressFile(path("a.rex"), path("b.rex.xz"), true));
    for (const char* name : {"a.rez", "b.rex.xz"}) {
        ASSERT_EQ(RecFile::formatFromFileName(path(name)), RecFile::CompressedXmlRecording);
        auto reader = openReader(path(name), RecFile::CompressedXmlRecording);
        ASSERT_TRUE(reader) << name;
        const auto read = readAll(*reader);
        ASSERT_EQ(read.size(), written.size()) << name;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].time, written[i].time);
            EXPECT_EQ(read[i].data, written[i].data);
        }
        EXPECT_TRUE(reader->atEnd());
        reader->reset();
        EXPECT_EQ(reader->read().data, written[0].data);
    }
}

TEST_F(RezFile, FailedDecompressionIsAFailedOpen)
{
    write("a.rex", {packet(1000, hex("300003"))});
    QXz xz;
    ASSERT_TRUE(xz.compressFile(path("a.rex"), path("full.rez"), true));
    const QByteArray packed = readBytes(path("full.rez"));
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not xz", QByteArray("<recording/>")},
        {"truncated", packed.left(packed.size() / 2)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        writeBytes(path("bad.rez"), c.bytes);
        MessageLog log;
        RezFileReader reader;
        EXPECT_FALSE(reader.open(path("bad.rez"), RecFile::CompressedXmlRecording)) << c.what;
        EXPECT_TRUE(log.contains(QStringLiteral("Failed to decompress file bad.rez: "))) << c.what;
        EXPECT_TRUE(reader.atEnd()) << c.what;
        reader.close();
    }
}

// Datagram n of a long recording, its payload the number n.
QByteArray numbered(int n)
{
    return "<datagram><interval>40</interval><timestamp>2026-12-17 01:02:03.004</timestamp>"
           "<size>2</size><data>" +
           QByteArray::number(n, 16).rightJustified(4, '0') + "</data></datagram>\n";
}

// Damage in datagram 501 of 2000 loses that datagram only, is reported where the
// reader's user sees it, and the reader never holds more than a datagram's worth.
TEST_F(RexFile, DamagedDatagramLosesOnlyItself)
{
    const struct
    {
        const char* what;
        QByteArray from;
        QByteArray to;
    } damages[] = {
        {"inner tag", "<size>", "<si#ze>"},
        {"start tag", "<datagram>", "<datagrm>"},
        {"end tag", "</datagram>", "</datag"},
        {"garbage octets", "<data>", QByteArray("<da\x00\xff\x01ta>", 9)},
        {"unclosed comment", "<size>", "<!-- <size>"},
    };
    for (const auto& d : damages) {
        QByteArray datagrams;
        for (int n = 1; n <= 2000; ++n)
            datagrams += n == 501 ? numbered(n).replace(d.from, d.to) : numbered(n);
        writeBytes(path("d.rex"), document(datagrams));
        auto reader = openReader(path("d.rex"), RecFile::XmlRecording);
        ASSERT_TRUE(reader) << d.what;
        QStringList reports;
        QObject::connect(reader.get(), &FileReader::damageFound,
                         [&](const QString& text) { reports << text; });
        const auto read = readAll(*reader, 3000, true);
        ASSERT_EQ(read.size(), 2000u) << d.what;
        EXPECT_EQ(read[499].data, hex("01f4")) << d.what;
        EXPECT_EQ(read[500].data, hex("01f6")) << d.what;
        EXPECT_EQ(read.back().type, DataPacket::EndOfFile) << d.what;
        ASSERT_EQ(reports.size(), 2) << d.what << reports.join('\n').toStdString();
        EXPECT_TRUE(reports[0].contains(QLatin1String("skipped"))) << d.what;
        EXPECT_TRUE(reports[1].contains(QLatin1String("1 damaged datagrams skipped"))) << d.what;
    }
}

// A file with damage everywhere reports the first few, then says it stops reporting.
TEST_F(RexFile, DamageReportsAreLimited)
{
    QByteArray datagrams;
    for (int n = 1; n <= 100; ++n)
        datagrams += sized("3", "30003");
    writeBytes(path("d.rex"), document(datagrams));
    auto reader = openReader(path("d.rex"), RecFile::XmlRecording);
    ASSERT_TRUE(reader);
    QStringList reports;
    QObject::connect(reader.get(), &FileReader::damageFound,
                     [&](const QString& text) { reports << text; });
    EXPECT_EQ(readAll(*reader, 300, true).size(), 1u);
    ASSERT_EQ(reports.size(), 11);
    EXPECT_TRUE(reports.last().endsWith(QLatin1String("further damage is not reported.")));
}

// A document with an element larger than any datagram (here a comment of 8 MiB)
// ends the reading at once with the damage reported, plain or compressed; the
// compressed one is unpacked as it is read, without an unpacked copy.
TEST_F(RexFile, HugeElementEndsTheReading)
{
    const QByteArray huge = "<!-- " + QByteArray(8 * 1024 * 1024, 'x') + " -->";
    writeBytes(path("h.rex"), document(numbered(1) + numbered(2) + huge + numbered(3)));
    std::vector<std::pair<QString, RecFile::Format>> files = {
        {path("h.rex"), RecFile::XmlRecording}};
    QXz xz;
    if (xz.isValid()) {
        ASSERT_TRUE(xz.compressFile(path("h.rex"), path("h.rex.xz"), true));
        files.emplace_back(path("h.rex.xz"), RecFile::CompressedXmlRecording);
    }
    for (const auto& [file, format] : files) {
        auto reader = openReader(file, format);
        ASSERT_TRUE(reader) << file.toStdString();
        QStringList reports;
        QObject::connect(reader.get(), &FileReader::damageFound,
                         [&](const QString& text) { reports << text; });
        const auto read = readAll(*reader, 10, true);
        ASSERT_EQ(read.size(), 3u) << file.toStdString();
        EXPECT_EQ(read[1].data, hex("0002"));
        EXPECT_EQ(read[2].type, DataPacket::ReadError);
        EXPECT_TRUE(reader->atEnd());
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_TRUE(reports.first().contains(QLatin1String("more than 4194304 octets")))
            << reports.first().toStdString();
    }
}

// Unpacking fails half-way: the datagrams before are read, then the reading ends with
// the program's complaint.
TEST_F(RezFile, DecompressionFailingOnTheWay)
{
    QByteArray datagrams;
    for (int n = 1; n <= 20000; ++n)
        datagrams += numbered(n * 7919 % 65536);
    writeBytes(path("a.rex"), document(datagrams));
    ASSERT_TRUE(QXz().compressFile(path("a.rex"), path("a.rez"), true));
    const QByteArray packed = readBytes(path("a.rez"));
    writeBytes(path("cut.rez"), packed.left(packed.size() * 3 / 4));
    auto reader = openReader(path("cut.rez"), RecFile::CompressedXmlRecording);
    ASSERT_TRUE(reader);
    QStringList reports;
    QObject::connect(reader.get(), &FileReader::damageFound,
                     [&](const QString& text) { reports << text; });
    const auto read = readAll(*reader, 30000, true);
    ASSERT_GT(read.size(), 1000u);
    EXPECT_LT(read.size(), 20000u);
    EXPECT_EQ(read.back().type, DataPacket::ReadError);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.first().contains(QLatin1String("Failed to decompress file cut.rez: ")))
        << reports.first().toStdString();
}

} // namespace
