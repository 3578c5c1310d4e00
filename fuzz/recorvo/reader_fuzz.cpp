// Feeds arbitrary bytes as a recording file to one reader (chosen at build time by
// FUZZ_FORMAT), reads it to its end, rewinds and reads again. A reader must end
// within a number of reads bounded by the file size. Read by the native reader into
// one packet over and over, the file must give the packets that read() gives, and
// the frames that the frame search alone finds, octet for octet in UTC. Read with
// integer times, the payload copied or left in place, any file must give what
// read() gives.
#include "filereader.h"
#include "rebfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace velmara::recorvo;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const QString& inputPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input." FUZZ_SUFFIX));
    return path;
}

void readToEnd(FileReader& reader, size_t size)
{
    const size_t limit = size + 64;
    for (size_t reads = 0; !reader.atEnd(); ++reads) {
        if (reads > limit)
            std::abort(); // the reader does not advance
        const DataPacket packet = reader.read();
        if (packet.type == DataPacket::EndOfFile || packet.type == DataPacket::ReadError)
            return;
    }
}

bool timed(const DataPacket& packet)
{
    return packet.type != DataPacket::Nothing && packet.type != DataPacket::EndOfFile &&
           packet.type != DataPacket::ReadError;
}

// Every packet of a reader from its start, by read() or, into one packet over and
// over, by readInto().
std::vector<DataPacket> readAll(const QString& path, RecFile::Format format, bool into, size_t size)
{
    std::vector<DataPacket> packets;
    std::unique_ptr<FileReader> reader(FileReader::create(format));
    if (!reader->open(path, format))
        return packets;
    DataPacket reused;
    while (!reader->atEnd() && packets.size() <= size + 64) {
        if (into)
            reader->readInto(reused);
        packets.push_back(into ? reused : reader->read());
        const int type = packets.back().type;
        if (type == DataPacket::EndOfFile || type == DataPacket::ReadError)
            break;
    }
    reader->close();
    return packets;
}

void compareReadInto(RecFile::Format format, size_t size)
{
    const std::vector<DataPacket> expected = readAll(inputPath(), format, false, size);
    const std::vector<DataPacket> into = readAll(inputPath(), format, true, size);
    if (into.size() != expected.size())
        std::abort();
    for (size_t i = 0; i < into.size(); ++i) {
        const DataPacket& a = expected[i];
        const DataPacket& b = into[i];
        if (a.type != b.type || a.data != b.data || a.data.isNull() != b.data.isNull() ||
            (timed(a) && a.time != b.time) || a.sourceAddress != b.sourceAddress ||
            a.destinationAddress != b.destinationAddress || a.sourcePort != b.sourcePort ||
            a.destinationPort != b.destinationPort || a.lineMode != b.lineMode ||
            a.lineNumber != b.lineNumber || a.dataFormat != b.dataFormat ||
            a.recordId != b.recordId)
            std::abort();
    }
}

// The integer-timed read of every format against read(): the same packets, and in
// a binary recording each timed one at the same instant and wall-clock time.
void compareReadTimed(RecFile::Format format, size_t size)
{
    const std::vector<DataPacket> expected = readAll(inputPath(), format, false, size);
    std::unique_ptr<FileReader> reader(FileReader::create(format));
    std::unique_ptr<FileReader> inPlace(FileReader::create(format));
    if (!reader->open(inputPath(), format)) {
        if (!expected.empty())
            std::abort();
        return;
    }
    if (!inPlace->open(inputPath(), format))
        std::abort();
    TimedPacket reused;
    TimedPacket left;
    for (const DataPacket& a : expected) {
        if (reader->atEnd() || inPlace->atEnd())
            std::abort();
        reader->readTimedInto(reused);
        inPlace->readTimedInPlace(left);
        if (a.type != reused.type || a.data != reused.data ||
            a.data.isNull() != reused.data.isNull())
            std::abort();
        if (left.type != reused.type || left.payload != a.data)
            std::abort();
        // Other formats may take times from the clock, which moves between the readers.
        if (!timed(a) || format != RecFile::BinaryRecording) {
            if (timed(a) && a.time.isValid() != (reused.utcMs != TimedPacket::NoTime))
                std::abort();
            continue;
        }
        if ((a.time.isValid() ? a.time.toMSecsSinceEpoch() : TimedPacket::NoTime) != reused.utcMs ||
            left.utcMs != reused.utcMs)
            std::abort();
        if (a.time.isValid() && a.time.timeSpec() != Qt::LocalTime &&
            a.time.toString(Qt::ISODateWithMs) != reused.time().toString(Qt::ISODateWithMs))
            std::abort();
    }
    reader->close();
    inPlace->close();
}

// The native reader takes a sound frame in place and searches only past damage: the
// search alone, frame by frame, must find the same packets.
void compareFrameSearch(size_t size)
{
    std::vector<QByteArray> payloads;
    {
        RebFileReader reader;
        if (!reader.open(inputPath(), RecFile::BinaryRecording))
            return;
        for (size_t reads = 0; !reader.atEnd() && reads <= size + 64; ++reads) {
            const QByteArray payload = reader.readFrame();
            if (!payload.isEmpty())
                payloads.push_back(payload);
        }
    }
    std::vector<DataPacket> packets;
    for (DataPacket& packet : readAll(inputPath(), RecFile::BinaryRecording, false, size))
        if (packet.type == DataPacket::DateTime)
            packets.push_back(std::move(packet));
    if (packets.size() != payloads.size())
        std::abort();
    for (size_t i = 0; i < packets.size(); ++i) {
        const QByteArray& payload = payloads[i];
        if (!payload.endsWith(packets[i].data))
            std::abort();
        // A null time of day reads as midnight, so only a UTC time with a time of day
        // writes back as it was read.
        if (payload.size() < 13 || payload.at(12) != 1 || !packets[i].time.isValid() ||
            qFromBigEndian<quint32>(payload.constData() + 8) >= 86400000)
            continue;
        QByteArray again;
        QDataStream out(&again, QIODevice::WriteOnly);
        out.setVersion(17);
        out << packets[i].time << packets[i].data;
        if (again != payload)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(inputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const auto format = static_cast<RecFile::Format>(FUZZ_FORMAT);
    FileReader* reader = FileReader::create(format);
    if (reader->open(inputPath(), format)) {
        readToEnd(*reader, size);
        reader->reset();
        readToEnd(*reader, size);
    }
    reader->close();
    delete reader;
    // Only the native reader reads into the packet itself; the others take the
    // packet of read(), whose time may be the clock's.
    compareReadTimed(format, size);
    if (format == RecFile::BinaryRecording) {
        compareReadInto(format, size);
        compareFrameSearch(size);
    }
    return 0;
}
