#include "testsupport.h"

#include "drpfile.h"

#include <QRegularExpression>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

class DataRp : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

DataPacket packetAt(qint64 msecs, const QByteArray& data)
{
    DataPacket packet(data);
    packet.time = utc(msecs);
    return packet;
}

TEST_F(DataRp, IndexAndDataFileReadBack)
{
    const qint64 t0 = 1797469323123;
    const std::vector<DataPacket> packets = {
        packetAt(t0, QByteArray(56, '\x30')), packetAt(t0 + 40, hex("300004DD")),
        packetAt(t0 + 1540, hex("22000401")), packetAt(t0 + 1500, QByteArray()),
        packetAt(t0 + 1497, hex("3000")),
    };
    const QDateTime before = QDateTime::currentDateTimeUtc();
    {
        std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::DataRpV1Recording));
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->open(path("flight.2024.idx"), RecFile::DataRpV1Recording));
        for (const DataPacket& packet : packets)
            EXPECT_TRUE(writer->write(packet));
        ASSERT_TRUE(writer->close());
    }
    // The data file takes the whole name before the last suffix.
    const QByteArray data = readBytes(path("flight.2024.dat"));
    EXPECT_FALSE(QFileInfo::exists(path("flight.dat")));
    const QStringList lines =
        QString::fromUtf8(readBytes(path("flight.2024.idx"))).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6 + int(packets.size()) + 2) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("<header>"));
    EXPECT_EQ(lines[1], QStringLiteral("FileName=flight.2024.dat"));
    EXPECT_EQ(lines[2], QStringLiteral("FileVersion=1.0"));
    // The start time keeps its milliseconds.
    ASSERT_TRUE(lines[3].startsWith(QLatin1String("StartTime=")));
    const double start = lines[3].mid(10).toDouble();
    EXPECT_NEAR(start, before.toMSecsSinceEpoch() / 1000.0, 5.0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^StartTime=[0-9]{10}(\\.[0-9]{1,3})?$"))
                    .match(lines[3])
                    .hasMatch())
        << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("</header>"));
    EXPECT_EQ(lines[5], QStringLiteral("<data>"));
    EXPECT_EQ(lines[6], QStringLiteral("0,0,56,56"));
    EXPECT_EQ(lines[7], QStringLiteral("0.04,56,4,60"));
    EXPECT_EQ(lines[8], QStringLiteral("1.5,60,4,64"));
    EXPECT_EQ(lines[9], QStringLiteral("-0.04,64,0,64")); // backwards in time
    EXPECT_EQ(lines[10], QStringLiteral("-0.003,64,2,66"));
    EXPECT_EQ(lines[11], QStringLiteral("</data>"));
    EXPECT_EQ(lines[12], QString());

    // Each line's offset and length find the packet in the data file.
    for (size_t i = 0; i < packets.size(); ++i) {
        const QStringList fields = lines[6 + int(i)].split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 4);
        EXPECT_EQ(data.mid(fields[1].toLongLong(), fields[2].toLongLong()), packets[i].data) << i;
    }
}

TEST_F(DataRp, RefusalsAndWriteFailuresAreReported)
{
    DrpV1FileWriter idle;
    EXPECT_FALSE(idle.write(DataPacket(hex("30")))); // not open
    EXPECT_FALSE(idle.open(path("x.idx"), RecFile::BinaryRecording));

    // The data file cannot be made: a folder of that name is in the way.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("blocked.dat")));
    DrpV1FileWriter blocked;
    EXPECT_FALSE(blocked.open(path("blocked.idx"), RecFile::DataRpV1Recording));
    blocked.close();

    // A full disk: writing fails after 64 KiB.
    bool allWritten = false;
    bool closed = false;
    {
        const FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.active());
        DrpV1FileWriter writer;
        allWritten = writer.open(path("full.idx"), RecFile::DataRpV1Recording);
        for (int i = 0; i < 100 && allWritten; ++i)
            allWritten = writer.write(packetAt(1000 * i, QByteArray(4000, char(i))));
        closed = writer.close();
    }
    EXPECT_FALSE(allWritten && closed);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(QFileInfo::exists(path("full.idx")));
}

} // namespace
