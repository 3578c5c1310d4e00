#include "testsupport.h"

#include "filereader.h"
#include "filewriter.h"

#include <QRegularExpression>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

struct DetectionCase
{
    const char* name;
    RecFile::Format expected;
};

void PrintTo(const DetectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class FormatDetection : public ::testing::TestWithParam<DetectionCase>
{
};

TEST_P(FormatDetection, FromFileName)
{
    EXPECT_EQ(RecFile::formatFromFileName(QString::fromUtf8(GetParam().name)), GetParam().expected)
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, FormatDetection,
    ::testing::Values(DetectionCase{"data.reb", RecFile::BinaryRecording},
                      DetectionCase{"Data.REB", RecFile::UnknownFile},
                      DetectionCase{"x.rex", RecFile::XmlRecording},
                      DetectionCase{"x.rez", RecFile::CompressedXmlRecording},
                      DetectionCase{"x.rex.xz", RecFile::CompressedXmlRecording},
                      DetectionCase{"x.y.rex.xz", RecFile::UnknownFile},
                      DetectionCase{"list.rei", RecFile::RecordingIndex},
                      DetectionCase{"a.bin", RecFile::RawAsterixRecording},
                      DetectionCase{"a.ast", RecFile::RawAsterixRecording},
                      DetectionCase{"a.pcap", RecFile::PcapCapture},
                      DetectionCase{"/some/dir.reb/a.pcapng", RecFile::PcapngCapture},
                      DetectionCase{"flight.rad12", RecFile::AirNetLog},
                      DetectionCase{"flight.rad", RecFile::UnknownFile},
                      DetectionCase{"flight.radar", RecFile::UnknownFile},
                      DetectionCase{"a.rec", RecFile::DravokRecording},
                      DetectionCase{"a.log", RecFile::DisccLog},
                      DetectionCase{"a.cap", RecFile::CaptMsjLanRecording},
                      DetectionCase{"dump.idx", RecFile::DataRpV1Recording},
                      DetectionCase{"12345678901234567890", RecFile::RdcuAirConRecording},
                      DetectionCase{"/d/12345678901234567890", RecFile::RdcuAirConRecording},
                      DetectionCase{"1234567890123456789", RecFile::UnknownFile},
                      DetectionCase{"123456789012345678901", RecFile::UnknownFile},
                      DetectionCase{"12345678901234567890.dat", RecFile::UnknownFile},
                      DetectionCase{"", RecFile::UnknownFile},
                      DetectionCase{"noext", RecFile::UnknownFile}));

TEST(FormatTable, DescriptionsAndWildcards)
{
    const struct
    {
        int value;
        const char* description;
        const char* wildcard;
    } rows[] = {
        {0, "Unknown File", ""},
        {1, "Binary Recording", "*.reb"},
        {3, "Compressed XML Recording", "*.rez *.rex.xz"},
        {5, "Wireshark Pcap Capture", "*.pcap"},
        {7, "RDCU Recording (AirCon)", "*"},
        {9, "AirNet Log", "*.rad*"},
        {10, "Raw ASTERIX Recording", "*.ast *.bin"},
        {14, "DataRP Recording Version 1", "*.idx"},
        {15, "Unknown File", ""},
        {-1, "Unknown File", ""},
    };
    for (const auto& row : rows) {
        const auto format = static_cast<RecFile::Format>(row.value);
        EXPECT_EQ(RecFile::formatDescription(format), QString::fromLatin1(row.description))
            << row.value;
        EXPECT_EQ(RecFile::formatWildcard(format), QString::fromLatin1(row.wildcard)) << row.value;
    }
}

TEST(FormatTable, NameFilters)
{
    EXPECT_EQ(RecFile::formatNameFilter(RecFile::BinaryRecording),
              QStringLiteral("Binary Recording File (*.reb)"));
    EXPECT_EQ(RecFile::formatNameFilter(QList<RecFile::Format>{}), QString());
    EXPECT_EQ(RecFile::formatNameFilter(QList<RecFile::Format>{RecFile::PcapCapture}),
              QStringLiteral("Wireshark Pcap Capture File (*.pcap)"));
    EXPECT_EQ(
        RecFile::formatNameFilter(QList<RecFile::Format>{
            RecFile::BinaryRecording, RecFile::XmlRecording, RecFile::CompressedXmlRecording}),
        QStringLiteral("All Supported File (*.reb *.rex *.rez *.rex.xz);;Binary Recording File "
                       "(*.reb);;XML Recording File (*.rex);;Compressed XML Recording File "
                       "(*.rez *.rex.xz)"));
    // An empty wildcard adds only its blank to the first entry.
    EXPECT_EQ(RecFile::formatNameFilter(
                  QList<RecFile::Format>{RecFile::UnknownFile, RecFile::PcapCapture}),
              QStringLiteral("All Supported File ( *.pcap);;Unknown File File ();;Wireshark Pcap "
                             "Capture File (*.pcap)"));
}

TEST(DataPacketValue, ConstructedEmptyAndStampedNow)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const DataPacket packet;
    const DataPacket withData(QByteArray("\x30\x00\x03", 3));
    EXPECT_EQ(packet.type, 0);
    EXPECT_TRUE(packet.time.isValid());
    EXPECT_EQ(packet.time.timeSpec(), Qt::UTC);
    EXPECT_LE(before.msecsTo(packet.time), 1000);
    EXPECT_GE(before.msecsTo(packet.time), 0);
    EXPECT_TRUE(packet.data.isEmpty());
    EXPECT_TRUE(packet.sourceAddress.isNull());
    EXPECT_EQ(packet.sourcePort + packet.destinationPort, 0);
    EXPECT_EQ(packet.lineMode + packet.lineNumber + packet.dataFormat + packet.recordId, 0);
    EXPECT_EQ(withData.data, QByteArray("\x30\x00\x03", 3));
    EXPECT_EQ(withData.type, 0);
}

TEST(Factories, MakeOnlyTheFormatsThatExist)
{
    for (int value = -1; value <= 15; ++value) {
        const auto format = static_cast<RecFile::Format>(value);
        std::unique_ptr<FileReader> reader(FileReader::create(format));
        std::unique_ptr<FileWriter> writer(FileWriter::create(format));
        const bool readable = value >= 1 && value <= 13;
        const bool writable = value == 1 || value == 2 || value == 10 || value == 14;
        EXPECT_EQ(reader != nullptr, readable) << value;
        EXPECT_EQ(writer != nullptr, writable) << value;
        if (reader) {
            EXPECT_EQ(reader->parent(), nullptr);
        }
    }
}

TEST(LibraryIdentity, Texts)
{
    EXPECT_EQ(Recorvo::version(), QStringLiteral("3.0.0"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [0-9]{1,2} [0-9]{4}$"))
                    .match(Recorvo::build())
                    .hasMatch())
        << Recorvo::build().toStdString();
    EXPECT_FALSE(Recorvo::about().isEmpty());
    EXPECT_TRUE(Recorvo::contact().contains(QLatin1Char('@')));
}

} // namespace
