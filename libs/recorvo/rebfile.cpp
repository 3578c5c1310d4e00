#include "rebfile.h"

#include <QDataStream>
#include <QDebug>
#include <QFileInfo>

namespace velmara::recorvo {

namespace {

constexpr char frameFlag = 0x7E;
constexpr int maxFramePayload = 0xFFFF;
// The stream encoding is frozen at Qt 5.6 so that files stay readable across Qt versions.
constexpr int streamVersion = 17;
constexpr int formatVersion = 2;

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
    // The header (file name, version, start time) is informative only.
    const QByteArray header = readFrame();
    QDataStream in(header);
    in.setVersion(streamVersion);
    QString name;
    qint32 version = 0;
    QDateTime start;
    in >> name >> version >> start;
    return true;
}

void RebFileReader::closeFile() {}

DataPacket RebFileReader::readPacket()
{
    DataPacket packet;
    if (file.atEnd()) {
        close();
        return packet;
    }
    const QByteArray payload = readFrame();
    if (payload.isEmpty())
        return packet;

    QDataStream in(payload);
    in.setVersion(streamVersion);
    QDateTime time;
    QByteArray data;
    in >> time >> data;
    // A frame found at a stray flag inside another payload rarely decodes to
    // exactly its own length; such a frame is not a packet.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        qDebug() << "REB file: undecodable packet frame skipped.";
        return packet;
    }
    packet.time = time;
    packet.data = data;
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
    return !file.isOpen() || file.atEnd();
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
