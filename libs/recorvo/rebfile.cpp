#include "rebfile.h"

#include <QDataStream>
#include <QDebug>
#include <QFileInfo>
#include <QtEndian>

#include <limits>

namespace velmara::recorvo {

namespace {

constexpr char frameFlag = 0x7E;
constexpr int maxFramePayload = 0xFFFF;
// The stream encoding is frozen at Qt 5.6 so that files stay readable across Qt versions.
constexpr int streamVersion = 17;
constexpr int formatVersion = 2;

quint32 be32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A packet payload is the stream encoding of a QDateTime, then of a QByteArray:
//   date   qint64 Julian Day (null: 0x8000000000000000)
//   time   quint32 milliseconds since midnight (null: 0xFFFFFFFF)
//   spec   qint8: 0 local time, 1 UTC, 2 offset from UTC, 3 time zone
//   offset qint32 seconds east of UTC (spec 2 only); a zone (spec 3 only)
//   data   quint32 length (null: 0xFFFFFFFF), then the octets
// Every length is checked against what the payload holds before anything is
// allocated, and the payload must be used up exactly: a frame found at a stray flag
// inside another payload rarely passes.
bool decodePacket(const QByteArray& payload, QDateTime& time, QByteArray& data)
{
    constexpr qsizetype dateTimeSize = 13;
    if (payload.size() < dateTimeSize)
        return false;
    const qint64 julianDay = qFromBigEndian<qint64>(payload.constData());
    const quint32 msecs = be32(payload, 8);
    const QDate date =
        julianDay == std::numeric_limits<qint64>::min() ? QDate() : QDate::fromJulianDay(julianDay);
    constexpr quint32 msecsPerDay = 86400000;
    if (msecs != 0xFFFFFFFF && msecs >= msecsPerDay)
        return false;
    const QTime clock = msecs == 0xFFFFFFFF ? QTime() : QTime::fromMSecsSinceStartOfDay(int(msecs));
    qsizetype at = dateTimeSize;
    switch (payload.at(12)) {
    case 0:
        time = QDateTime(date, clock, Qt::LocalTime);
        break;
    case 1:
        time = QDateTime(date, clock, Qt::UTC);
        break;
    case 2:
        if (payload.size() < at + 4)
            return false;
        time = QDateTime(date, clock, Qt::OffsetFromUTC, int(qint32(be32(payload, at))));
        at += 4;
        break;
    case 3: {
        // The zone starts with a string whose length is checked here, so that the
        // stream decoding below cannot be made to reserve more than the payload.
        if (payload.size() < at + 4)
            return false;
        const quint32 length = be32(payload, at);
        if (length != 0xFFFFFFFF && length > quint32(payload.size() - at - 4))
            return false;
        QDataStream in(payload);
        in.setVersion(streamVersion);
        in >> time;
        if (in.status() != QDataStream::Ok)
            return false;
        at = qsizetype(in.device()->pos());
        break;
    }
    default:
        return false;
    }
    if (payload.size() < at + 4)
        return false;
    const quint32 length = be32(payload, at);
    at += 4;
    if (length == 0xFFFFFFFF) {
        data = QByteArray();
        return at == payload.size();
    }
    if (length != quint32(payload.size() - at))
        return false;
    data = payload.sliced(at);
    return true;
}

} // namespace

RebFileReader::RebFileReader(QObject* parent) : FileReader(parent) {}

bool RebFileReader::readCandidate(QByteArray& payload, QDateTime* time, QByteArray* data)
{
    // The flag is not escaped inside payloads, so an 0x7E marks a frame start only
    // together with a length whose closing flag is where the length says.
    uchar length[2];
    if (file.read(reinterpret_cast<char*>(length), 2) != 2)
        return false;
    const qint64 size = length[0] | (length[1] << 8);
    if (size + 1 > fileRemaining())
        return false;
    payload = file.read(size);
    char octet = 0;
    if (payload.size() != size || !file.getChar(&octet) || octet != frameFlag)
        return false;
    // A stray flag inside a payload can still look like that, so a packet frame must
    // also decode to its last octet.
    if (time != nullptr && !decodePacket(payload, *time, *data))
        return false;
    // A true frame is followed by the next opening flag or by the end of the file.
    if (file.peek(&octet, 1) != 1 || octet == frameFlag)
        return true;
    // Otherwise damage follows it, or one flag was lost between this frame and the
    // next, which then starts at this frame's closing flag. That flag serves both, unless
    // this frame ends in its own closing flag: then it is one octet short, not a frame.
    // A header, which does not decode, is taken only before a flag.
    if (time == nullptr)
        return false;
    const qint64 closing = file.pos() - 1;
    if (!frameStartsAt(closing))
        return file.seek(closing + 1);
    return !payload.endsWith(frameFlag) && file.seek(closing);
}

bool RebFileReader::frameStartsAt(qint64 at)
{
    uchar length[2];
    if (!file.seek(at + 1) || file.read(reinterpret_cast<char*>(length), 2) != 2)
        return false;
    const qint64 size = length[0] | (length[1] << 8);
    char octet = 0;
    if (size + 1 > fileRemaining() || !file.seek(file.pos() + size) || !file.getChar(&octet) ||
        octet != frameFlag)
        return false;
    return file.peek(&octet, 1) != 1 || octet == frameFlag;
}

QByteArray RebFileReader::readFrame()
{
    QDateTime time;
    QByteArray data;
    return findPacketFrame(time, data);
}

QByteArray RebFileReader::findPacketFrame(QDateTime& time, QByteArray& data)
{
    qint64 skipped = 0;
    QByteArray payload;
    char octet = 0;
    bool found = false;
    while (!found && file.getChar(&octet)) {
        if (octet != frameFlag) {
            ++skipped;
            continue;
        }
        const qint64 start = file.pos() - 1;
        found = readCandidate(payload, &time, &data);
        if (!found) {
            // Not a frame: the true one may start at any later octet, even inside the
            // octets just taken as this candidate's length and payload.
            payload.clear();
            ++skipped;
            if (!file.seek(start + 1))
                break;
        }
    }
    if (!found && file.pos() < openedFileSize())
        endedEarly = true;
    if (skipped > 0) {
        skippedOctets += skipped;
        qDebug().noquote() << QStringLiteral("REB file %1: %2 octets skipped at a damaged frame.")
                                  .arg(file.fileName())
                                  .arg(skipped);
    }
    return payload;
}

bool RebFileReader::openFile()
{
    endedEarly = false;
    const QByteArray magic = file.read(4);
    if (magic == "REB1") {
        qInfo() << "Obsolete REB file format: REB1.";
        return false;
    }
    if (magic != "REB2") {
        qInfo() << "Unknown REB file formet.";
        return false;
    }
    // The header frame (file name, format version, start time) is informative only;
    // it is passed over without decoding. A damaged one is left to the packet search,
    // so that the first packets after it are not lost with it.
    QByteArray header;
    char octet = 0;
    if (!file.getChar(&octet) || octet != frameFlag || !readCandidate(header, nullptr, nullptr))
        file.seek(4);
    return true;
}

void RebFileReader::closeFile()
{
    if (skippedOctets > 0) {
        qDebug().noquote() << QStringLiteral("REB file %1: %2 damaged octets skipped in all.")
                                  .arg(file.fileName())
                                  .arg(skippedOctets);
    }
    skippedOctets = 0;
}

DataPacket RebFileReader::readPacket()
{
    DataPacket packet;
    if (fileAtEnd()) {
        close();
        return packet;
    }
    const QByteArray payload = findPacketFrame(packet.time, packet.data);
    if (endedEarly) {
        // The file is shorter than when it was opened (cut while being read): what
        // was promised cannot be read, which is an error, not a normal end.
        qDebug().noquote()
            << QStringLiteral("REB file %1: the file ended early.").arg(file.fileName());
        close();
        packet.type = DataPacket::ReadError;
        return packet;
    }
    // Only damaged octets were left before the end.
    if (payload.isEmpty())
        return DataPacket();
    packet.type = DataPacket::DateTime;
    return packet;
}

void RebFileReader::resetFile()
{
    if (rewindFile() && !openFile())
        close();
}

bool RebFileReader::atEndFile()
{
    return fileAtEnd();
}

RebFileWriter::RebFileWriter(QObject* parent) : FileWriter(parent)
{
    format = BinaryRecording;
}

bool RebFileWriter::writeFrame(const QByteArray& payload)
{
    if (payload.size() > maxFramePayload) {
        qDebug() << "REB file: frame of" << payload.size() << "octets refused.";
        return false;
    }
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(frameFlag);
    frame.append(char(payload.size() & 0xFF));
    frame.append(char((payload.size() >> 8) & 0xFF));
    frame.append(payload);
    frame.append(frameFlag);
    return file.write(frame) == frame.size();
}

bool RebFileWriter::openFile()
{
    if (format != BinaryRecording)
        return false;
    if (file.write("REB2", 4) != 4) {
        qDebug() << "Failed to write file magic number";
        return false;
    }
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << QFileInfo(path).fileName() << qint32(formatVersion) << QDateTime::currentDateTimeUtc();
    return writeFrame(header);
}

void RebFileWriter::closeFile() {}

bool RebFileWriter::writePacket(const DataPacket& packet)
{
    if (!file.isOpen())
        return false;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << packet.time << packet.data;
    return writeFrame(payload);
}

} // namespace velmara::recorvo
