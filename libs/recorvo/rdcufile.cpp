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

// Reads the fixed 32 octets both variants share: begin time, 12 octets, end time,
// 12 octets. `separator` is what the variant writes after "begin at:" and "end at:".
bool readTimes(QFile& file, QDateTime& begin, QDateTime& end, const char* separator)
{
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

Rdcu1FileReader::Rdcu1FileReader(QObject* parent) : FileReader(parent) {}

QDateTime Rdcu1FileReader::beginTime() const
{
    return begin;
}

QDateTime Rdcu1FileReader::endTime() const
{
    return end;
}

bool Rdcu1FileReader::openFile()
{
    if (!readTimes(file, begin, end, " "))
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
    switch (uchar(header.at(20))) {
    case 0:
        packet.dataFormat = 1;
        break;
    case 1:
        packet.dataFormat = 2;
        break;
    case 5:
        packet.dataFormat = 3;
        break;
    case 12:
        packet.dataFormat = 4;
        break;
    case 13:
        packet.dataFormat = 5;
        break;
    default:
        packet.dataFormat = 0;
        ++unknownFormatCount;
        break;
    }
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

void Rdcu1FileReader::resetFile()
{
    if (rewindFile())
        file.seek(fileHeaderSize);
}

bool Rdcu1FileReader::atEndFile()
{
    return fileAtEnd();
}

Rdcu2FileReader::Rdcu2FileReader(QObject* parent) : FileReader(parent) {}

QDateTime Rdcu2FileReader::beginTime() const
{
    return begin;
}

QDateTime Rdcu2FileReader::endTime() const
{
    return end;
}

bool Rdcu2FileReader::openFile()
{
    if (!readTimes(file, begin, end, ""))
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
    switch (le32(header, 24)) {
    case 0:
        packet.dataFormat = 1;
        break;
    case 5:
        packet.dataFormat = 3;
        break;
    case 12:
        packet.dataFormat = 4;
        break;
    case 13:
        packet.dataFormat = 5;
        break;
    default:
        packet.dataFormat = 0;
        break;
    }
    if (!readData(file, fileRemaining(), le32(header, 28), packet)) {
        close();
        return truncatedData(packet, "RDCU2");
    }
    return packet;
}

void Rdcu2FileReader::resetFile()
{
    if (rewindFile())
        file.seek(fileHeaderSize + identitySize);
}

bool Rdcu2FileReader::atEndFile()
{
    return fileAtEnd();
}

} // namespace velmara::recorvo
