#include "rdcufile.h"

#include <QDebug>
#include <QtEndian>

namespace velmara::recorvo {

namespace {

constexpr qint64 fileHeaderSize = 32;
constexpr qint64 identitySize = 27;
constexpr qint64 airConHeaderSize = 28;
constexpr qint64 managAirHeaderSize = 32;

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QDateTime utcFromSeconds(quint32 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The recorders' data format codes and the `dataFormat` each variant gives them; codes
// not listed give 0.
struct FormatRow
{
    quint32 code;
    int airCon;
    int managAir;
};
constexpr FormatRow formatTable[] = {
    {0, 1, 1}, {1, 2, 0}, {5, 3, 3}, {12, 4, 4}, {13, 5, 5},
};

const FormatRow* formatRow(quint32 code)
{
    for (const FormatRow& row : formatTable)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The common start of both record headers: the capture time, microseconds to
// milliseconds by integer division.
QDateTime recordTime(const QByteArray& header)
{
    return utcFromSeconds(le32(header, 0)).addMSecs(le32(header, 8) / 1000);
}

// Reads the record's data, never more than the file still holds: the length field is
// not trusted for allocation. False when the data are cut short.
bool readData(QFile& file, qint64 remaining, quint32 length, DataPacket& packet)
{
    packet.data = file.read(qMin<qint64>(length, qMax<qint64>(remaining, 0)));
    return packet.data.size() == qint64(length);
}

// Type 7 (nothing left) or 8 (a header cut short) once no record header can be read.
DataPacket endPacket(qsizetype got, const char* variant)
{
    DataPacket packet;
    if (got <= 0) {
        packet.type = DataPacket::EndOfFile;
    } else {
        qDebug().noquote()
            << QStringLiteral("%1 recording: truncated packet header.").arg(QLatin1String(variant));
        packet.type = DataPacket::ReadError;
    }
    return packet;
}

DataPacket truncatedData(DataPacket packet, const char* variant)
{
    qDebug().noquote()
        << QStringLiteral("%1 recording: truncated packet data.").arg(QLatin1String(variant));
    packet.data.clear();
    packet.type = DataPacket::ReadError;
    return packet;
}

} // namespace

RdcuFileReader::RdcuFileReader(qint64 firstRecord, QObject* parent)
    : FileReader(parent), firstRecord(firstRecord)
{
}

QDateTime RdcuFileReader::beginTime() const
{
    return begin;
}

QDateTime RdcuFileReader::endTime() const
{
    return end;
}

bool RdcuFileReader::readFileHeader(const char* separator)
{
    // Begin time, 12 octets, end time, 12 octets.
    const QByteArray header = file.read(fileHeaderSize);
    if (header.size() >= 4) {
        begin = utcFromSeconds(le32(header, 0));
        qDebug().noquote() << QStringLiteral("RDCU recording begin at:%1%2")
                                  .arg(QLatin1String(separator), begin.toString(Qt::ISODate));
    }
    if (header.size() >= 20) {
        end = utcFromSeconds(le32(header, 16));
        qDebug().noquote() << QStringLiteral("RDCU recording end at:%1%2")
                                  .arg(QLatin1String(separator), end.toString(Qt::ISODate));
    }
    return header.size() == fileHeaderSize;
}

void RdcuFileReader::resetFile()
{
    if (rewindFile())
        file.seek(firstRecord);
}

bool RdcuFileReader::atEndFile()
{
    return fileAtEnd();
}

Rdcu1FileReader::Rdcu1FileReader(QObject* parent) : RdcuFileReader(fileHeaderSize, parent) {}

bool Rdcu1FileReader::openFile()
{
    if (!readFileHeader(" "))
        return false;
    unknownFormatCount = 0;
    return true;
}

void Rdcu1FileReader::closeFile()
{
    if (unknownFormatCount > 0) {
        qDebug().noquote() << QStringLiteral(
                                  "RDCU1 recording: %1 packets with unknown data format.")
                                  .arg(unknownFormatCount);
    }
}

DataPacket Rdcu1FileReader::readPacket()
{
    const QByteArray header = file.read(airConHeaderSize);
    if (header.size() != airConHeaderSize) {
        close();
        return endPacket(header.size(), "RDCU1");
    }
    DataPacket packet;
    packet.type = DataPacket::RdcuAirCon;
    packet.time = recordTime(header);
    // Line FF FF FF FF is every line; otherwise the first octet numbers the line.
    const bool allLines = le32(header, 16) == 0xFFFFFFFF;
    packet.lineMode = allLines ? 2 : 1;
    packet.lineNumber = allLines ? 0 : uchar(header.at(16));
    const FormatRow* row = formatRow(uchar(header.at(20)));
    packet.dataFormat = row ? row->airCon : 0;
    if (!row)
        ++unknownFormatCount;
    if (!readData(file, fileRemaining(), le32(header, 24), packet)) {
        close();
        return truncatedData(packet, "RDCU1");
    }
    // A header without line, format or data marks no real line.
    if (header.mid(16, 12).count('\0') == 12) {
        packet.lineMode = 0;
        packet.lineNumber = 0;
        packet.dataFormat = 0;
    }
    return packet;
}

Rdcu2FileReader::Rdcu2FileReader(QObject* parent)
    : RdcuFileReader(fileHeaderSize + identitySize, parent)
{
}

bool Rdcu2FileReader::openFile()
{
    if (!readFileHeader(""))
        return false;
    qDebug().noquote() << "RDCU identity string:" + QString::fromLatin1(file.read(identitySize));
    return true;
}

void Rdcu2FileReader::closeFile() {}

DataPacket Rdcu2FileReader::readPacket()
{
    const QByteArray header = file.read(managAirHeaderSize);
    if (header.size() != managAirHeaderSize) {
        close();
        return endPacket(header.size(), "RDCU2");
    }
    DataPacket packet;
    packet.type = DataPacket::RdcuManagAir;
    packet.time = recordTime(header);
    packet.lineMode = 1;
    packet.lineNumber = int(le32(header, 16));
    packet.recordId = int(le32(header, 20));
    const FormatRow* row = formatRow(le32(header, 24));
    packet.dataFormat = row ? row->managAir : 0;
    if (!readData(file, fileRemaining(), le32(header, 28), packet)) {
        close();
        return truncatedData(packet, "RDCU2");
    }
    return packet;
}

} // namespace velmara::recorvo
