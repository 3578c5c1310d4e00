#include "recfile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace velmara::recorvo {

namespace {

struct FormatRow
{
    RecFile::Format format;
    const char* description;
    const char* wildcard;
};

// Indexed by the format's value.
constexpr std::array<FormatRow, 15> formatTable{{
    {RecFile::UnknownFile, "Unknown File", ""},
    {RecFile::BinaryRecording, "Binary Recording", "*.reb"},
    {RecFile::XmlRecording, "XML Recording", "*.rex"},
    {RecFile::CompressedXmlRecording, "Compressed XML Recording", "*.rez *.rex.xz"},
    {RecFile::RecordingIndex, "Recording Index", "*.rei"},
    {RecFile::PcapCapture, "Wireshark Pcap Capture", "*.pcap"},
    {RecFile::PcapngCapture, "Wireshark Pcapng Capture", "*.pcapng"},
    {RecFile::RdcuAirConRecording, "RDCU Recording (AirCon)", "*"},
    {RecFile::RdcuManagAirRecording, "RDCU Recording (ManagAir)", "*"},
    {RecFile::AirNetLog, "AirNet Log", "*.rad*"},
    {RecFile::RawAsterixRecording, "Raw ASTERIX Recording", "*.ast *.bin"},
    {RecFile::DravokRecording, "Dravok Recording", "*.rec"},
    {RecFile::DisccLog, "DISCC Log", "*.log"},
    {RecFile::CaptMsjLanRecording, "CaptMsjLAN Recording", "*.cap"},
    {RecFile::DataRpV1Recording, "DataRP Recording Version 1", "*.idx"},
}};

const FormatRow& rowOf(RecFile::Format format)
{
    const int value = static_cast<int>(format);
    if (value < 0 || value >= static_cast<int>(formatTable.size()))
        return formatTable[0];
    return formatTable[value];
}

// Suffix tests in the order they are tried; the first that holds wins.
struct SuffixRow
{
    const char* suffix;
    RecFile::Format format;
};

constexpr std::array<SuffixRow, 13> suffixTable{{
    {"reb", RecFile::BinaryRecording},
    {"rex", RecFile::XmlRecording},
    {"rez", RecFile::CompressedXmlRecording},
    {"rei", RecFile::RecordingIndex},
    {"bin", RecFile::RawAsterixRecording},
    {"ast", RecFile::RawAsterixRecording},
    {"pcap", RecFile::PcapCapture},
    {"pcapng", RecFile::PcapngCapture},
    {nullptr, RecFile::AirNetLog}, // "rad" followed by digits, tested apart
    {"rec", RecFile::DravokRecording},
    {"log", RecFile::DisccLog},
    {"cap", RecFile::CaptMsjLanRecording},
    {"idx", RecFile::DataRpV1Recording},
}};

} // namespace

RecFile::RecFile(QObject* parent) : QObject(parent) {}

QString RecFile::formatDescription(const Format& format)
{
    return QString::fromLatin1(rowOf(format).description);
}

QString RecFile::formatWildcard(const Format& format)
{
    return QString::fromLatin1(rowOf(format).wildcard);
}

QString RecFile::formatNameFilter(const Format& format)
{
    return QStringLiteral("%1 File (%2)").arg(formatDescription(format), formatWildcard(format));
}

QString RecFile::formatNameFilter(const QList<Format>& formats)
{
    if (formats.isEmpty())
        return {};
    if (formats.size() == 1)
        return formatNameFilter(formats.first());
    QString all = QStringLiteral("All Supported File (");
    QString each;
    for (const Format& format : formats) {
        all += formatWildcard(format) + QLatin1Char(' ');
        each += QStringLiteral(";;") + formatNameFilter(format);
    }
    all[all.size() - 1] = QLatin1Char(')');
    return all + each;
}

RecFile::Format RecFile::formatFromFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (info.completeSuffix() == QLatin1String("rex.xz"))
        return CompressedXmlRecording;
    static const QRegularExpression airNet(QStringLiteral("^rad[0-9]+$"));
    for (const SuffixRow& row : suffixTable) {
        if (row.suffix ? suffix == QLatin1String(row.suffix) : airNet.match(suffix).hasMatch())
            return row.format;
    }
    // AirCon recordings are named by twenty digits and nothing else.
    static const QRegularExpression airCon(QStringLiteral("^[0-9]{20}$"));
    if (airCon.match(info.fileName()).hasMatch())
        return RdcuAirConRecording;
    return UnknownFile;
}

QString Recorvo::version()
{
    return QStringLiteral("%1.%2.%3").arg(3).arg(0).arg(0);
}

QString Recorvo::build()
{
    return QString::fromLatin1(__DATE__).simplified();
}

QString Recorvo::about()
{
    return QStringLiteral(
               "Recorvo %1: reads and writes surveillance recordings and packet captures.")
        .arg(version());
}

QString Recorvo::contact()
{
    return QStringLiteral(RECORVO_CONTACT);
}

} // namespace velmara::recorvo
