#include "filewriter.h"

#include "astfile.h"
#include "drpfile.h"
#include "rebfile.h"
#include "rexfile.h"

#include <QFileInfo>

namespace velmara::recorvo {

FileWriter::FileWriter(QObject* parent) : RecFile(parent) {}

FileWriter::~FileWriter() = default;

FileWriter* FileWriter::create(const Format& format)
{
    switch (format) {
    case BinaryRecording:
        return new RebFileWriter;
    case XmlRecording:
        return new RexFileWriter;
    case RawAsterixRecording:
        return new VrecorvoWriter;
    case DataRpV1Recording:
        return new DrpV1FileWriter;
    default:
        return nullptr;
    }
}

QString FileWriter::filePath() const
{
    return path;
}

void FileWriter::setFilePath(const QString& newPath)
{
    path = newPath;
}

void FileWriter::setFileType(const Format& newFormat)
{
    format = newFormat;
}

bool FileWriter::open(const QString& newPath, const Format& newFormat)
{
    path = newPath;
    format = newFormat;
    return open();
}

bool FileWriter::open()
{
    if (format <= UnknownFile || format > DataRpV1Recording || file.isOpen())
        return false;
    const QFileInfo info(path);
    dir = info.absoluteDir();
    baseName = info.baseName();
    suffix = info.completeSuffix();
    if (!QFileInfo(dir.absolutePath()).isWritable())
        return false;
    file.setFileName(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (openFile())
        return true;
    // Whatever the close does later, a recording that never started must not
    // replace the file of that name.
    file.cancelWriting();
    return false;
}

bool FileWriter::isOpen() const
{
    return file.isOpen();
}

bool FileWriter::write(const DataPacket& packet)
{
    return writePacket(packet);
}

bool FileWriter::close()
{
    closeFile();
    if (!file.isOpen())
        return false;
    return file.commit();
}

} // namespace velmara::recorvo
