// Captures written by Debian's own capture tools, checked against what tshark reads
// from the same files.
#include "testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

struct Expected
{
    qint64 msecs;
    QString source;
    QString destination;
    quint16 sourcePort;
    quint16 destinationPort;
    QByteArray payload;
    bool operator==(const Expected&) const = default;
};

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// What tshark decodes from a capture: one row per UDP datagram.
std::vector<Expected> tsharkRows(const QString& capture)
{
    QByteArray output;
    if (!run(QStringLiteral("tshark"),
             {QStringLiteral("-n"),
              QStringLiteral("-r"),
              capture,
              QStringLiteral("-T"),
              QStringLiteral("fields"),
              QStringLiteral("-E"),
              QStringLiteral("separator=,"),
              QStringLiteral("-Y"),
              QStringLiteral("udp"),
              QStringLiteral("-e"),
              QStringLiteral("frame.time_epoch"),
              QStringLiteral("-e"),
              QStringLiteral("ip.src"),
              QStringLiteral("-e"),
              QStringLiteral("ip.dst"),
              QStringLiteral("-e"),
              QStringLiteral("udp.srcport"),
              QStringLiteral("-e"),
              QStringLiteral("udp.dstport"),
              QStringLiteral("-e"),
              QStringLiteral("udp.payload")},
             &output))
        return {};
    std::vector<Expected> rows;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() != 6)
            continue;
        // Epoch seconds with nine decimals; the readers keep whole milliseconds.
        const QList<QByteArray> epoch = fields[0].split('.');
        const qint64 msecs = epoch[0].toLongLong() * 1000 + epoch.value(1).left(3).toLongLong();
        rows.push_back({msecs, QString::fromLatin1(fields[1]), QString::fromLatin1(fields[2]),
                        quint16(fields[3].toUInt()), quint16(fields[4].toUInt()),
                        QByteArray::fromHex(fields[5])});
    }
    return rows;
}

void expectSameRows(const QString& capture, RecFile::Format format,
                    const std::vector<Expected>& rows)
{
    auto reader = openReader(capture, format);
    ASSERT_TRUE(reader) << capture.toStdString();
    std::vector<DataPacket> packets;
    for (const DataPacket& packet : readAll(*reader, 100000, true)) {
        if (packet.type == DataPacket::Datagram)
            packets.push_back(packet);
    }
    ASSERT_EQ(packets.size(), rows.size()) << capture.toStdString();
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string where = capture.toStdString() + " #" + std::to_string(i);
        EXPECT_EQ(packets[i].time, utc(rows[i].msecs)) << where;
        EXPECT_EQ(packets[i].sourceAddress.toString(), rows[i].source) << where;
        EXPECT_EQ(packets[i].destinationAddress.toString(), rows[i].destination) << where;
        EXPECT_EQ(packets[i].sourcePort, rows[i].sourcePort) << where;
        EXPECT_EQ(packets[i].destinationPort, rows[i].destinationPort) << where;
        EXPECT_EQ(packets[i].data, rows[i].payload) << where;
    }
}

void expectSameAsTshark(const QString& capture, RecFile::Format format, size_t expectedCount)
{
    const std::vector<Expected> rows = tsharkRows(capture);
    ASSERT_EQ(rows.size(), expectedCount) << capture.toStdString();
    expectSameRows(capture, format, rows);
}

// No Debian tool writes captures in the other byte order than the host's, so the
// big-endian captures are the tools' little-endian ones with every number of the
// file format reversed in place; the captured frames stay as they are.
class Swapper
{
public:
    explicit Swapper(QByteArray bytes) : bytes(std::move(bytes)) {}

    QByteArray pcap()
    {
        at = 0;
        swap(4), swap(2), swap(2), swap(4), swap(4), swap(4), swap(4);
        while (ok && at < bytes.size()) {
            swap(4), swap(4);
            const quint32 captured = swap(4);
            swap(4);
            at += captured;
        }
        EXPECT_TRUE(ok && at == bytes.size()) << "pcap file not understood";
        return bytes;
    }

    QByteArray pcapng()
    {
        at = 0;
        while (ok && at < bytes.size()) {
            const qsizetype start = at;
            const quint32 type = swap(4);
            const quint32 total = swap(4);
            const qsizetype end = start + total;
            switch (type) {
            case 0x0A0D0D0A: // byte-order magic, version, section length
                swap(4), swap(2), swap(2), swap(8);
                break;
            case 1: // link type, reserved, snap length
                swap(2), swap(2), swap(4);
                break;
            case 6: { // interface, time stamp high and low, captured and original length
                swap(4), swap(4), swap(4);
                const quint32 captured = swap(4);
                swap(4);
                at += (captured + 3) & ~3u;
                break;
            }
            default:
                ADD_FAILURE() << "block type " << type << " not expected";
                return bytes;
            }
            // Options: code and length; their values here are texts and single octets,
            // which have no byte order.
            while (ok && at + 4 <= end - 4) {
                swap(2);
                const quint16 length = swap(2);
                at += (length + 3) & ~3;
            }
            at = end - 4;
            if (swap(4) != total)
                ok = false;
        }
        EXPECT_TRUE(ok && at == bytes.size()) << "pcapng file not understood";
        return bytes;
    }

private:
    // Reverses the little-endian number of `size` octets at the current position and
    // returns its value.
    quint64 swap(int size)
    {
        if (!ok || at + size > bytes.size()) {
            ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | uchar(bytes[at + i]);
        std::reverse(bytes.begin() + at, bytes.begin() + at + size);
        at += size;
        return value;
    }

    QByteArray bytes;
    qsizetype at = 0;
    bool ok = true;
};

class CaptureTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"text2pcap", "editcap", "tshark"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool
                             << " is not installed (Debian package wireshark-common / tshark)";
        }
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Six captures of the same packetCount datagrams, written by Debian's tools:
    // eth.pcap, raw.pcap (raw IP), ns.pcap (nanoseconds), eth.pcapng, ns.pcapng and
    // raw.pcapng.
    void makeCaptures()
    {
        // A text2pcap hex dump: a time line, then the octets of each packet.
        QFile dump(path("dump.txt"));
        ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
        QTextStream out(&dump);
        for (int i = 0; i < packetCount; ++i) {
            out << QStringLiteral("2026-12-17 01:02:%1.%2\n")
                       .arg(10 + i)
                       .arg(i * 24999 + 7, 6, 10, QLatin1Char('0'));
            const int size = 1 + (i * 37) % 300;
            for (int j = 0; j < size; ++j) {
                if (j % 16 == 0)
                    out << (j ? "\n" : "") << QStringLiteral("%1 ").arg(j, 4, 16, QLatin1Char('0'));
                out << QStringLiteral(" %1").arg((i % 3 == 0 ? 0x7E : (i * 7 + j)) & 0xFF, 2, 16,
                                                 QLatin1Char('0'));
            }
            out << "\n";
        }
        out.flush();
        dump.close();

        const QStringList common = {QStringLiteral("-q"),
                                    QStringLiteral("-t"),
                                    QStringLiteral("%Y-%m-%d %H:%M:%S.%f"),
                                    QStringLiteral("-4"),
                                    QStringLiteral("10.17.58.184,232.2.1.31"),
                                    QStringLiteral("-u"),
                                    QStringLiteral("21124,8600")};
        ASSERT_TRUE(run(QStringLiteral("text2pcap"),
                        common + QStringList{QStringLiteral("-F"), QStringLiteral("pcap"),
                                             path("dump.txt"), path("eth.pcap")}));
        ASSERT_TRUE(run(QStringLiteral("text2pcap"),
                        common + QStringList{QStringLiteral("-F"), QStringLiteral("pcap"),
                                             QStringLiteral("-l"), QStringLiteral("101"),
                                             path("dump.txt"), path("raw.pcap")}));
        ASSERT_TRUE(run(QStringLiteral("text2pcap"),
                        common + QStringList{path("dump.txt"), path("eth.pcapng")}));
        ASSERT_TRUE(
            run(QStringLiteral("editcap"), {QStringLiteral("-F"), QStringLiteral("nsecpcap"),
                                            path("eth.pcap"), path("ns.pcap")}));
        ASSERT_TRUE(run(QStringLiteral("editcap"), {QStringLiteral("-F"), QStringLiteral("pcapng"),
                                                    path("ns.pcap"), path("ns.pcapng")}));
        ASSERT_TRUE(run(QStringLiteral("editcap"), {QStringLiteral("-F"), QStringLiteral("pcapng"),
                                                    path("raw.pcap"), path("raw.pcapng")}));
    }
    static constexpr int packetCount = 40;
    QTemporaryDir dir;
};

TEST_F(CaptureTools, EveryFormatMatchesTshark)
{
    makeCaptures();
    ASSERT_FALSE(HasFatalFailure());

    // tshark reads one pcap and one pcapng file (it starts slowly); all six files
    // carry the same datagrams.
    const std::vector<Expected> rows = tsharkRows(path("eth.pcap"));
    ASSERT_EQ(rows.size(), size_t(packetCount));
    expectSameAsTshark(path("ns.pcapng"), RecFile::PcapngCapture, packetCount);
    expectSameRows(path("eth.pcap"), RecFile::PcapCapture, rows);
    expectSameRows(path("raw.pcap"), RecFile::PcapCapture, rows);
    expectSameRows(path("ns.pcap"), RecFile::PcapCapture, rows);
    expectSameRows(path("eth.pcapng"), RecFile::PcapngCapture, rows);
    expectSameRows(path("ns.pcapng"), RecFile::PcapngCapture, rows);
    expectSameRows(path("raw.pcapng"), RecFile::PcapngCapture, rows);
}

TEST_F(CaptureTools, BigEndianMatchesTshark)
{
    makeCaptures();
    ASSERT_FALSE(HasFatalFailure());

    // The same captures as a big-endian host writes them. tshark reads a big-endian
    // pcap file and a pcapng file whose little-endian section is followed by a
    // big-endian one.
    for (const char* name : {"eth.pcap", "raw.pcap", "ns.pcap"})
        writeBytes(path(name) + QStringLiteral(".be"), Swapper(readBytes(path(name))).pcap());
    for (const char* name : {"eth.pcapng", "raw.pcapng", "ns.pcapng"})
        writeBytes(path(name) + QStringLiteral(".be"), Swapper(readBytes(path(name))).pcapng());
    const QString bigPcap = path("ns.pcap.be");
    ASSERT_EQ(readBytes(bigPcap).left(4), QByteArray::fromHex("A1B23C4D"));
    const std::vector<Expected> rows = tsharkRows(bigPcap);
    ASSERT_EQ(rows.size(), size_t(packetCount));
    for (const char* name : {"eth.pcap.be", "raw.pcap.be", "ns.pcap.be"})
        expectSameRows(path(name), RecFile::PcapCapture, rows);
    for (const char* name : {"eth.pcapng.be", "raw.pcapng.be", "ns.pcapng.be"})
        expectSameRows(path(name), RecFile::PcapngCapture, rows);

    const QString mixed = path("mixed.pcapng");
    const QByteArray bigSection = readBytes(path("raw.pcapng.be"));
    ASSERT_EQ(bigSection.mid(8, 4), QByteArray::fromHex("1A2B3C4D"));
    writeBytes(mixed, readBytes(path("eth.pcapng")) + bigSection);
    std::vector<Expected> twice = rows;
    twice.insert(twice.end(), rows.begin(), rows.end());
    EXPECT_TRUE(tsharkRows(mixed) == twice);
    expectSameRows(mixed, RecFile::PcapngCapture, twice);
}

TEST(RealCapture, AsterixOverUdp)
{
    const QString capture = QStringLiteral(ORVEX_DATA_DIR "/asterix/cat034_048.pcap");
    if (!QFileInfo::exists(capture))
        GTEST_SKIP() << "real capture not found: " << capture.toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("tshark")).isEmpty()) {
        auto reader = openReader(capture, RecFile::PcapCapture);
        ASSERT_TRUE(reader);
        EXPECT_EQ(readAll(*reader).size(), 100u);
        return;
    }
    // 100 datagrams holding 162 records of categories 034 and 048.
    expectSameAsTshark(capture, RecFile::PcapCapture, 100);
    auto reader = openReader(capture, RecFile::PcapCapture);
    ASSERT_TRUE(reader);
    for (const DataPacket& packet : readAll(*reader)) {
        ASSERT_FALSE(packet.data.isEmpty());
        EXPECT_TRUE(packet.data.at(0) == char(34) || packet.data.at(0) == char(48));
    }
}

} // namespace
