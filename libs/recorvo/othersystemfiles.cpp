#include "othersystemfiles.h"

#include <QDebug>
#include <QHostAddress>
#include <QtEndian>

namespace velmara::recorvo {

namespace {

constexpr qint64 capHeaderSize = 16;
constexpr qint64 capRecordHeaderSize = 17;
constexpr qint64 dravokHeaderSize = 6;
constexpr int msecsPerDay = 86400000;
// A line holds at most a time, a separator and the hexadecimal digits of a 64 KiB
// payload with blanks between them; a longer one is no message of these logs and is
// not read into memory whole.
constexpr qint64 maxLineLength = 3 * 65536 + 64;

// Midnight plus `msecs`, wrapped at 24 hours, without a date.
QDateTime timeOfDay(quint32 msecs)
{
    return QDateTime(QDate(), QTime::fromMSecsSinceStartOfDay(int(msecs % msecsPerDay)), Qt::UTC);
}

// Reads one line with its line end. A line longer than the limit is passed over to its
// end with a log line and gives false, as does the end of the file. The line is read in
// pieces: asking for the whole limit at once would reserve it for every line.
bool readLine(QFile& file, QByteArray& line, const char* format)
{
    constexpr qint64 piece = 4096;
    line.clear();
    while (line.size() < maxLineLength) {
        const QByteArray part = file.readLine(piece);
        if (part.isEmpty())
            return !line.isEmpty();
        line += part;
        if (line.endsWith('\n'))
            return true;
    }
    qint64 skipped = line.size();
    char octet = 0;
    while (file.getChar(&octet) && octet != '\n')
        ++skipped;
    qDebug().noquote()
        << QStringLiteral("%1: line of %2 octets skipped.").arg(QLatin1String(format)).arg(skipped);
    line.clear();
    return false;
}

// Reads up to `length` payload octets; a payload the end of the file cuts short is
// delivered as far as it goes, with a log line.
QByteArray readPayload(QFile& file, qint64 length, const char* format)
{
    QByteArray payload = file.read(length);
    if (payload.size() != length) {
        qDebug().noquote() << QStringLiteral("%1: payload of %2 octets cut to %3 by the end of "
                                             "the file.")
                                  .arg(QLatin1String(format))
                                  .arg(length)
                                  .arg(payload.size());
    }
    return payload;
}

} // namespace

CapFileReader::CapFileReader(QObject* parent) : FileReader(parent) {}

bool CapFileReader::openFile()
{
    const QString header = QString::fromUtf8(file.read(capHeaderSize));
    if (header.size() != capHeaderSize || !header.startsWith(QLatin1String("CaptMsjLAN"))) {
        qDebug() << "Cap file header error";
        return false;
    }
    const int major = header.mid(11, 2).toInt();
    const int minor = header.mid(14, 2).toInt();
    if (major != 3 || minor != 0) {
        qDebug().noquote() << QStringLiteral("Cap file version not supported. Version = %1.%2")
                                  .arg(major)
                                  .arg(minor);
        return false;
    }
    return true;
}

void CapFileReader::closeFile() {}

DataPacket CapFileReader::readPacket()
{
    DataPacket packet;
    const QByteArray header = file.read(capRecordHeaderSize);
    if (header.size() != capRecordHeaderSize)
        return packet;
    const char* h = header.constData();
    const quint16 length = qFromBigEndian<quint16>(h + 1);
    if (header.at(0) != 'M' || length <= capRecordHeaderSize)
        return packet;
    packet.time = timeOfDay(qFromBigEndian<quint32>(h + 3));
    packet.sourceAddress = QHostAddress(qFromBigEndian<quint32>(h + 7));
    packet.destinationAddress = QHostAddress(qFromBigEndian<quint32>(h + 11));
    packet.destinationPort = qFromBigEndian<quint16>(h + 15);
    packet.data = readPayload(file, length - capRecordHeaderSize, "CaptMsjLAN recording");
    packet.type = DataPacket::Datagram;
    return packet;
}

void CapFileReader::resetFile()
{
    if (rewindFile())
        file.seek(capHeaderSize);
}

bool CapFileReader::atEndFile()
{
    return fileAtEnd();
}

AirnetFileReader::AirnetFileReader(QObject* parent) : FileReader(parent) {}

bool AirnetFileReader::openFile()
{
    return true;
}

void AirnetFileReader::closeFile() {}

DataPacket AirnetFileReader::readPacket()
{
    DataPacket packet;
    QByteArray line;
    if (!readLine(file, line, "AirNet log"))
        return packet;
    // The fields are UTC as written; date and time are parsed apart so that no local
    // time rule (a daylight-saving gap) can void them.
    const QDate date =
        QDate::fromString(QString::fromUtf8(line.left(8)), QStringLiteral("yyyyMMdd"));
    const QTime clock =
        QTime::fromString(QString::fromUtf8(line.mid(9, 10)), QStringLiteral("hhmmss.zzz"));
    if (line.size() < 19 || line.at(8) != ':' || !date.isValid() || !clock.isValid()) {
        qDebug().noquote() << "AirNet log: line without a valid time skipped:" +
                                  QString::fromUtf8(line.left(40)).trimmed();
        return packet;
    }
    packet.time = QDateTime(date, clock, Qt::UTC);
    packet.data = QByteArray::fromHex(line.mid(20));
    packet.type = DataPacket::DateTime;
    return packet;
}

void AirnetFileReader::resetFile()
{
    rewindFile();
}

bool AirnetFileReader::atEndFile()
{
    return fileAtEnd();
}

KorvatFileReader::KorvatFileReader(QObject* parent) : FileReader(parent) {}

bool KorvatFileReader::openFile()
{
    return true;
}

void KorvatFileReader::closeFile() {}

DataPacket KorvatFileReader::readPacket()
{
    DataPacket packet;
    const QByteArray header = file.read(dravokHeaderSize);
    if (header.size() != dravokHeaderSize)
        return packet;
    packet.time = timeOfDay(qFromLittleEndian<quint32>(header.constData()));
    packet.data =
        readPayload(file, qFromLittleEndian<quint16>(header.constData() + 4), "Dravok recording");
    packet.type = DataPacket::TimeOfDay;
    return packet;
}

void KorvatFileReader::resetFile()
{
    rewindFile();
}

bool KorvatFileReader::atEndFile()
{
    return fileAtEnd();
}

DisFileReader::DisFileReader(QObject* parent) : FileReader(parent) {}

bool DisFileReader::openFile()
{
    return true;
}

void DisFileReader::closeFile() {}

DataPacket DisFileReader::readPacket()
{
    DataPacket packet;
    QByteArray line;
    if (!readLine(file, line, "DISCC log") || line.size() < 19)
        return packet;
    const QTime clock =
        QTime::fromString(QString::fromUtf8(line.left(13)), QStringLiteral("[hh:mm:ss.zzz"));
    packet.time = QDateTime(QDate(), clock, Qt::UTC);
    packet.data = QByteArray::fromHex(line.mid(17));
    packet.type = DataPacket::TimeOfDay;
    return packet;
}

void DisFileReader::resetFile()
{
    rewindFile();
}

bool DisFileReader::atEndFile()
{
    return fileAtEnd();
}

} // namespace velmara::recorvo
