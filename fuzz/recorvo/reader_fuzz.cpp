// Feeds arbitrary bytes as a recording file to one reader (chosen at build time by
// FUZZ_FORMAT), reads it to its end, rewinds and reads again. A reader must end
// within a number of reads bounded by the file size.
#include "filereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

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
    return 0;
}
