#include "astfile.h"

#include <QDebug>

namespace velmara::recorvo {

VrecorvoReader::VrecorvoReader(QObject* parent) : FileReader(parent) {}

bool VrecorvoReader::openFile()
{
    return true;
}

void VrecorvoReader::closeFile() {}

DataPacket VrecorvoReader::readPacket()
{
    DataPacket packet;
    uchar header[3];
    if (file.read(reinterpret_cast<char*>(header), 1) != 1 ||
        file.read(reinterpret_cast<char*>(header + 1), 2) != 2)
        return packet;
    const int category = header[0];
    const qint64 length = (header[1] << 8) | header[2];
    qDebug().noquote() << QStringLiteral("Cat=%1 Len=%2").arg(category).arg(length);
    // A length that does not even cover the header is no block; there is no marker
    // to resynchronise on, so the next octet is taken as the next category.
    if (length <= 3)
        return packet;
    const QByteArray records = file.read(length - 3);
    if (records.size() != length - 3)
        return packet;
    packet.type = DataPacket::NoTime;
    packet.time = QDateTime();
    packet.data = QByteArray(reinterpret_cast<const char*>(header), 3) + records;
    return packet;
}

void VrecorvoReader::resetFile()
{
    rewindFile();
}

bool VrecorvoReader::atEndFile()
{
    return fileAtEnd();
}

VrecorvoWriter::VrecorvoWriter(QObject* parent) : FileWriter(parent)
{
    format = RawAsterixRecording;
}

bool VrecorvoWriter::openFile()
{
    return format == RawAsterixRecording;
}

void VrecorvoWriter::closeFile() {}

bool VrecorvoWriter::writePacket(const DataPacket& packet)
{
    return file.isOpen() && file.write(packet.data) == packet.data.size();
}

} // namespace velmara::recorvo
