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

QByteArray RebFileReader::readFrame()
{
    // The flag is not escaped inside payloads, so it marks a frame start only
    // together with a length whose closing flag is where the length says.
    char octet = 0;
    do {
        if (!file.getChar(&octet))
            return {};
    } while (octet != frameFlag);

    uchar length[2];
    if (file.read(reinterpret_cast<char*>(length), 2) != 2)
        return {};
    const qint64 size = length[0] | (length[1] << 8);
    QByteArray payload = file.read(size);
    if (payload.size() != size || !file.getChar(&octet) || octet != frameFlag)
        return {};
    return payload;
}

bool RebFileReader::openFile()
{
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
    // it is passed over without decoding.
    readFrame();
    return true;
}

void RebFileReader::closeFile() {}

DataPacket RebFileReader::readPacket()
{
    DataPacket packet;
    if (fileAtEnd()) {
        close();
        return packet;
    }
    const QByteArray payload = readFrame();
    if (payload.isEmpty())
        return packet;

    if (!decodePacket(payload, packet.time, packet.data)) {
        qDebug() << "REB file: undecodable packet frame skipped.";
        packet.time = QDateTime::currentDateTimeUtc();
        return packet;
    }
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
