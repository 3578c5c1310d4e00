#include "filereader.h"

#include "astfile.h"
#include "indexfile.h"
#include "othersystemfiles.h"
#include "pcapfile.h"
#include "rdcufile.h"
#include "rebfile.h"
#include "rexfile.h"

#include <QDebug>
#include <QFileInfo>

namespace velmara::recorvo {

namespace {

// Damage reports emitted per opening; an auto-rewound replay does not repeat them.
constexpr int maxDamageReports = 10;

bool isKnownFormat(RecFile::Format format)
{
    return format > RecFile::UnknownFile && format <= RecFile::DataRpV1Recording;
}

} // namespace

FileReader::FileReader(QObject* parent) : RecFile(parent) {}

FileReader::~FileReader() = default;

FileReader* FileReader::create(const Format& format)
{
    switch (format) {
    case BinaryRecording:
        return new RebFileReader;
    case XmlRecording:
        return new RexFileReader;
    case CompressedXmlRecording:
        return new RezFileReader;
    case RecordingIndex:
        return new IndexFileReader;
    case PcapCapture:
        return new PcapFileReader;
    case PcapngCapture:
        return new PcapngFileReader;
    case RdcuAirConRecording:
        return new Rdcu1FileReader;
    case RdcuManagAirRecording:
        return new Rdcu2FileReader;
    case AirNetLog:
        return new AirnetFileReader;
    case RawAsterixRecording:
        return new VrecorvoReader;
    case DravokRecording:
        return new KorvatFileReader;
    case DisccLog:
        return new DisFileReader;
    case CaptMsjLanRecording:
        return new CapFileReader;
    default:
        return nullptr;
    }
}

void FileReader::setFilePath(const QString& path)
{
    filePath = path;
}

void FileReader::setFileType(const Format& newFormat)
{
    format = newFormat;
}

bool FileReader::open(const QString& path, const Format& newFormat)
{
    filePath = path;
    format = newFormat;
    return open();
}

bool FileReader::open()
{
    if (!isKnownFormat(format) || file.isOpen())
        return false;
    const QFileInfo info(filePath);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return false;
    dir = info.absoluteDir();
    baseName = info.baseName();
    suffix = info.completeSuffix();
    file.setFileName(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    fileSize = file.size();
    damageReports = 0;
    return openFile();
}

bool FileReader::rewindFile()
{
    if (file.isOpen() ? !file.seek(0)
                      : file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    fileSize = file.size();
    return true;
}

void FileReader::reportDamage(const QString& text)
{
    qDebug().noquote() << text;
    if (damageReports > maxDamageReports)
        return;
    ++damageReports;
    if (damageReports <= maxDamageReports) {
        emit damageFound(text);
        return;
    }
    emit damageFound(tr("Recording file %1: further damage is not reported.")
                         .arg(QFileInfo(filePath).fileName()));
}

bool FileReader::isOpen() const
{
    return file.isOpen();
}

void FileReader::close()
{
    nextFound = false;
    if (!file.isOpen())
        return;
    closeFile();
    file.close();
}

DataPacket FileReader::read()
{
    markScanStart();
    return readPacket();
}

void FileReader::readInto(DataPacket& packet)
{
    markScanStart();
    readPacketInto(packet);
}

void FileReader::readPacketInto(DataPacket& packet)
{
    packet = readPacket();
}

void FileReader::readTimedInto(TimedPacket& packet)
{
    markScanStart();
    readTimedPacketInto(packet);
}

void FileReader::readTimedInPlace(TimedPacket& packet)
{
    markScanStart();
    readTimedPacketInPlace(packet);
}

void FileReader::readTimedPacketInPlace(TimedPacket& packet)
{
    readTimedPacketInto(packet);
}

void FileReader::readTimedPacketInto(TimedPacket& packet)
{
    readPacketInto(timedScratch);
    const QDateTime& time = timedScratch.time;
    packet.type = timedScratch.type;
    packet.utcMs = time.isValid() ? time.toMSecsSinceEpoch() : TimedPacket::NoTime;
    packet.utcOffsetSeconds =
        time.isValid() && time.timeSpec() != Qt::UTC ? time.offsetFromUtc() : 0;
    // The storage the packet had goes to the scratch packet, to be filled next time.
    packet.data.swap(timedScratch.data);
    packet.payload = packet.data;
}

QDateTime TimedPacket::time() const
{
    if (utcMs == NoTime)
        return {};
    if (utcOffsetSeconds == 0)
        return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, utcOffsetSeconds);
}

void FileReader::reset()
{
    nextFound = false;
    resetFile();
}

} // namespace velmara::recorvo
