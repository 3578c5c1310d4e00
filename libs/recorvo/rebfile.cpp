#include "rebfile.h"

#include <QDataStream>
#include <QDebug>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace velmara::recorvo {

namespace {

constexpr char frameFlag = 0x7E;
constexpr int maxFramePayload = 0xFFFF;
// The stream encoding is frozen at Qt 5.6 so that files stay readable across Qt versions.
constexpr int streamVersion = 17;
constexpr int formatVersion = 2;

// Octets read from the file at a time (more when a frame is larger): as many as the
// file object buffers itself, so that a file cut while it is read shows as soon, and
// the read passes that buffer by rather than copying through it.
constexpr qint64 chunkOctets = 16 * 1024;

// A byte swap of a plain load: the library's form taking an address is not
// always inlined, and the frame read calls this for every packet.
quint32 be32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return qFromBigEndian(value);
}

constexpr qsizetype dateTimeSize = 13;
constexpr quint32 msecsPerDay = 86400000;
constexpr qint64 unixEpochJulianDay = 2440588;
// Days either side of 1970 within which a date's milliseconds are plain integer sums.
constexpr qint64 plainDays = qint64(1) << 32;

// A packet payload is the stream encoding of a QDateTime, then of a QByteArray:
//   date   qint64 Julian Day (null: 0x8000000000000000)
//   time   quint32 milliseconds since midnight (null: 0xFFFFFFFF)
//   spec   qint8: 0 local time, 1 UTC, 2 offset from UTC, 3 time zone
//   offset qint32 seconds east of UTC (spec 2 only); a zone (spec 3 only)
//   data   quint32 length (null: 0xFFFFFFFF), then the octets
// Every length is checked against what the payload holds before anything is
// allocated, and the payload must be used up exactly: a frame found at a stray flag
// inside another payload rarely passes.
bool decodePacket(QByteArrayView payload, QDateTime& time, QByteArray& data)
{
    if (payload.size() < dateTimeSize)
        return false;
    const qint64 julianDay = qFromBigEndian<qint64>(payload.data());
    const quint32 msecs = be32(payload, 8);
    const QDate date =
        julianDay == std::numeric_limits<qint64>::min() ? QDate() : QDate::fromJulianDay(julianDay);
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
        const QByteArray octets = payload.toByteArray();
        QDataStream in(octets);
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
    // Into the storage `data` has, when that is its own and large enough.
    data.resize(payload.size() - at);
    if (!data.isEmpty())
        std::memcpy(data.data(), payload.data() + at, size_t(data.size()));
    return true;
}

// The time of a packet in UTC with a valid date and time, as the recorder writes
// them, in milliseconds since 1970; false for any other time, which the full decoding
// takes. The date-time is then made from the integer, the cheapest way to one.
[[gnu::always_inline]] inline bool utcMsOf(QByteArrayView payload, qint64& ms)
{
    if (payload.size() < dateTimeSize || payload.at(12) != 1)
        return false;
    const qint64 julianDay = qFromBigEndian<qint64>(payload.data());
    const quint32 msecs = be32(payload, 8);
    if (julianDay <= unixEpochJulianDay - plainDays ||
        julianDay >= unixEpochJulianDay + plainDays || msecs >= msecsPerDay)
        return false;
    ms = (julianDay - unixEpochJulianDay) * msecsPerDay + msecs;
    return true;
}

} // namespace

RebFileReader::RebFileReader(QObject* parent) : FileReader(parent) {}

bool RebFileReader::refill(qint64 count)
{
    const qint64 offset = position - windowStart;
    if (offset < 0 || offset > window.size()) {
        // Moved back, or past octets not read yet: a new window starts there.
        if (!file.seek(position))
            return false;
        window.truncate(0);
    } else if (offset > 0) {
        // The octets not taken yet move to the front, and the buffer stays where
        // it is: removed from the front they would leave room there, which the
        // buffer would grow by at every refill, into memory new to the process.
        const qint64 kept = window.size() - offset;
        char* octets = window.data();
        std::memmove(octets, octets + offset, size_t(kept));
        window.truncate(kept);
    }
    windowStart = position;
    const qint64 kept = window.size();
    const qint64 wanted = std::max(count, kept + chunkOctets);
    window.resize(wanted);
    const qint64 got = file.read(window.data() + kept, wanted - kept);
    window.resize(kept + std::max<qint64>(got, 0));
    return count <= window.size();
}

void RebFileReader::restartWindow()
{
    window.truncate(0);
    windowStart = file.pos();
    position = windowStart;
}

bool RebFileReader::readCandidate(QDateTime* time, QByteArray* data, QByteArray* payloadCopy)
{
    // The flag is not escaped inside payloads, so an 0x7E marks a frame start only
    // together with a length whose closing flag is where the length says.
    const char* length = take(2);
    if (length == nullptr)
        return false;
    const qint64 size = uchar(length[0]) | (uchar(length[1]) << 8);
    if (size + 1 > remaining())
        return false;
    // Payload and closing flag in one piece, so that the payload stays in the window
    // while it is decoded.
    const char* octets = take(size + 1);
    if (octets == nullptr || octets[size] != frameFlag)
        return false;
    const QByteArrayView payload(octets, size);
    // A stray flag inside a payload can still look like that, so a packet frame must
    // also decode to its last octet.
    if (time != nullptr && !decodePacket(payload, *time, *data))
        return false;
    if (payloadCopy != nullptr)
        *payloadCopy = payload.toByteArray();
    const bool endsInFlag = payload.endsWith(frameFlag);
    // A true frame is followed by the next opening flag or by the end of the file.
    char octet = 0;
    if (!peekOctet(octet) || octet == frameFlag)
        return true;
    // Otherwise damage follows it, or one flag was lost between this frame and the
    // next, which then starts at this frame's closing flag. That flag serves both, unless
    // this frame ends in its own closing flag: then it is one octet short, not a frame.
    // A header, which does not decode, is taken only before a flag.
    if (time == nullptr)
        return false;
    const qint64 closing = position - 1;
    if (!frameStartsAt(closing)) {
        position = closing + 1;
        return true;
    }
    if (endsInFlag)
        return false;
    position = closing;
    return true;
}

bool RebFileReader::frameStartsAt(qint64 at)
{
    position = at + 1;
    const char* length = take(2);
    if (length == nullptr)
        return false;
    const qint64 size = uchar(length[0]) | (uchar(length[1]) << 8);
    if (size + 1 > remaining())
        return false;
    position += size;
    char octet = 0;
    if (!takeOctet(octet) || octet != frameFlag)
        return false;
    return !peekOctet(octet) || octet == frameFlag;
}

QByteArray RebFileReader::readFrame()
{
    QDateTime time;
    QByteArray data;
    QByteArray payload;
    findPacketFrame(time, data, &payload);
    return payload;
}

bool RebFileReader::findPacketFrame(QDateTime& time, QByteArray& data, QByteArray* payload)
{
    qint64 skipped = 0;
    char octet = 0;
    bool found = false;
    bool limited = false;
    while (!found && takeOctet(octet)) {
        if (octet != frameFlag) {
            ++skipped;
            if (scanLimitReached()) {
                limited = true;
                break;
            }
            continue;
        }
        const qint64 start = position - 1;
        found = readCandidate(&time, &data, payload);
        if (!found) {
            // Not a frame: the true one may start at any later octet, even inside the
            // octets just taken as this candidate's length and payload.
            ++skipped;
            position = start + 1;
        }
    }
    if (!found) {
        if (payload != nullptr)
            payload->clear();
        if (!limited && position < openedFileSize())
            endedEarly = true;
    }
    if (skipped > 0) {
        skippedOctets += skipped;
        reportDamage(QStringLiteral("REB file %1: %2 octets skipped at a damaged frame.")
                         .arg(file.fileName())
                         .arg(skipped));
    }
    return found;
}

bool RebFileReader::openFile()
{
    endedEarly = false;
    restartWindow();
    const char* magic = take(4);
    if (magic != nullptr && QByteArrayView(magic, 4) == "REB1") {
        qInfo() << "Obsolete REB file format: REB1.";
        return false;
    }
    if (magic == nullptr || QByteArrayView(magic, 4) != "REB2") {
        qInfo() << "Unknown REB file formet.";
        return false;
    }
    // The header frame (file name, format version, start time) is informative only;
    // it is passed over without decoding. A damaged one is left to the packet search,
    // so that the first packets after it are not lost with it.
    char octet = 0;
    if (!takeOctet(octet) || octet != frameFlag || !readCandidate(nullptr, nullptr, nullptr))
        position = 4;
    return true;
}

void RebFileReader::closeFile()
{
    // Nothing of the file is read in place once it is closed.
    window.truncate(0);
    if (skippedOctets > 0) {
        reportDamage(QStringLiteral("REB file %1: %2 damaged octets skipped in all.")
                         .arg(file.fileName())
                         .arg(skippedOctets));
    }
    skippedOctets = 0;
}

DataPacket RebFileReader::readPacket()
{
    DataPacket packet = blankPacket;
    readPacketInto(packet);
    return packet;
}

// Inlined where the replay reads in place: it runs for every packet.
[[gnu::always_inline]] inline bool RebFileReader::readPlainFrame(qint64& utcMs,
                                                                 QByteArrayView& data)
{
    // The whole frame and the octet after it in the window: flag, length, payload
    // holding a UTC time and the data, closing flag, then the next opening flag.
    const qint64 offset = position - windowStart;
    const qint64 inWindow = window.size() - offset;
    if (offset < 0 || inWindow < 3)
        return false;
    const char* frame = window.constData() + offset;
    const qint64 size = uchar(frame[1]) | (uchar(frame[2]) << 8);
    const qint64 frameSize = 3 + size + 1;
    // The last frame, and one across the window's end, take the search.
    if (frame[0] != frameFlag || frameSize >= inWindow || frame[frameSize - 1] != frameFlag ||
        frame[frameSize] != frameFlag || position + frameSize > openedFileSize())
        return false;
    const QByteArrayView payload(frame + 3, size);
    qint64 ms = 0;
    if (!utcMsOf(payload, ms) || payload.size() < dateTimeSize + 4)
        return false;
    const quint32 length = be32(payload, dateTimeSize);
    if (length != quint32(size - dateTimeSize - 4))
        return false;
    utcMs = ms;
    data = payload.sliced(dateTimeSize + 4);
    position += frameSize;
    return true;
}

bool RebFileReader::readPlainFrame(qint64& utcMs, QByteArray& data)
{
    QByteArrayView octets;
    if (!readPlainFrame(utcMs, octets))
        return false;
    // Into the storage `data` has, when that is its own and large enough.
    data.resize(octets.size());
    if (!octets.isEmpty())
        std::memcpy(data.data(), octets.data(), size_t(octets.size()));
    return true;
}

bool RebFileReader::readPlainFrame(DataPacket& packet)
{
    qint64 ms = 0;
    if (!readPlainFrame(ms, packet.data))
        return false;
    // The packet read over is as a rule the one before, in UTC as well.
    if (packet.time.timeSpec() == Qt::UTC)
        packet.time.setMSecsSinceEpoch(ms);
    else
        packet.time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return true;
}

void RebFileReader::readTimedPacketInto(TimedPacket& packet)
{
    if (readPlainFrame(packet.utcMs, packet.data)) {
        packet.type = DataPacket::DateTime;
        packet.utcOffsetSeconds = 0;
        packet.payload = packet.data;
        return;
    }
    FileReader::readTimedPacketInto(packet);
}

void RebFileReader::readTimedPacketInPlace(TimedPacket& packet)
{
    if (readPlainFrame(packet.utcMs, packet.payload)) {
        packet.type = DataPacket::DateTime;
        packet.utcOffsetSeconds = 0;
        // A plain frame is followed by the next one's flag.
        nextFound = position < openedFileSize();
        return;
    }
    FileReader::readTimedPacketInto(packet);
}

void RebFileReader::readPacketInto(DataPacket& packet)
{
    if (atFileEnd()) {
        close();
        packet = DataPacket();
        return;
    }
    if (readPlainFrame(packet) || findPacketFrame(packet.time, packet.data, nullptr)) {
        // Assigning the blank packet's addresses costs nothing once they are shared.
        packet.type = DataPacket::DateTime;
        packet.sourceAddress = blankPacket.sourceAddress;
        packet.destinationAddress = blankPacket.destinationAddress;
        packet.sourcePort = 0;
        packet.destinationPort = 0;
        packet.lineMode = 0;
        packet.lineNumber = 0;
        packet.dataFormat = 0;
        packet.recordId = 0;
        return;
    }
    packet = DataPacket();
    if (endedEarly) {
        // The file is shorter than when it was opened (cut while being read): what
        // was promised cannot be read, which is an error, not a normal end.
        reportDamage(QStringLiteral("REB file %1: the file ended early.").arg(file.fileName()));
        close();
        packet.type = DataPacket::ReadError;
    }
    // Otherwise only damaged octets were left before the end.
}

void RebFileReader::resetFile()
{
    if (rewindFile() && !openFile())
        close();
}

bool RebFileReader::atEndFile()
{
    return atFileEnd();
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
