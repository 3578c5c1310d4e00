/*
 * Runs the life of one map file access, while subclasses supply the actual parsing and writing.
 * open() checks the request, opens a plain file for reading or a save file for writing, and then
 * calls openDevice(). read() and write() pass on to the subclass only while the matching device is
 * open. The error text is shared state that also steers control: if it is set when a write is
 * closed, the new content is dropped and the old target stays.
 */
#include "mapfile.h"

MapFile::MapFile(Format format, QObject* parent) : QObject(parent), m_format(format) {}

MapFile::~MapFile()
{
    // The derived part of the object is already gone here, so this reaches only the empty
    // closeDevice(). A subclass whose closeDevice() matters must call close() in its own
    // destructor.
    close();
}

int MapFile::supportedModes() const
{
    return ReadMode | WriteMode;
}

bool MapFile::open(const QFileInfo& fileInfo, const Format& format, OpenMode mode)
{
    m_errorString.clear();
    if (format == UnknownFormat || format != m_format) {
        m_errorString = tr("Map file format mismatch.");
        return false;
    }
    close();
    m_fileInfo = fileInfo;
    // QFileInfo caches what it learned about the file; refreshing makes the checks below see its
    // present state.
    m_fileInfo.refresh();
    m_mode = mode;
    const QString path = m_fileInfo.absoluteFilePath();
    // The comparison is with exactly one flag, so ReadMode and WriteMode combined (1 | 2 = 3) is
    // refused, as is 0.
    if (mode != OpenMode(ReadMode) && mode != OpenMode(WriteMode)) {
        m_errorString = tr("Invalid map file open mode.");
        return false;
    }
    if (!(supportedModes() & int(mode))) {
        m_errorString = tr("Cannot open map file \"%1\".").arg(path);
        return false;
    }

    if (mode == OpenMode(ReadMode)) {
        if (!m_fileInfo.exists() || !m_fileInfo.isFile() || !m_fileInfo.isReadable()) {
            m_errorString = tr("Map file \"%1\" does not exist or is not readable.").arg(path);
            return false;
        }
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly)) {
            m_errorString = tr("Cannot open map file \"%1\": %2.").arg(path, m_file.errorString());
            return false;
        }
    } else {
        // A target that does not exist yet passes, since writing may create it.
        if (m_fileInfo.exists() && !m_fileInfo.isWritable()) {
            m_errorString = tr("Map file \"%1\" is not writable.").arg(path);
            return false;
        }
        // The old file stays whole until the new one is complete.
        m_saveFile = std::make_unique<QSaveFile>(path);
        if (!m_saveFile->open(QIODevice::WriteOnly)) {
            m_errorString =
                tr("Cannot open map file \"%1\": %2.").arg(path, m_saveFile->errorString());
            m_saveFile.reset();
            return false;
        }
    }

    if (!openDevice()) {
        // openDevice() may have left a more exact message; the general one is only a fallback.
        if (m_errorString.isEmpty())
            m_errorString = tr("Cannot open map file \"%1\".").arg(path);
        return false;
    }
    return true;
}

bool MapFile::close()
{
    if (!isOpen())
        return true;
    // This runs while the device is still open and before the error text is tested, so a subclass
    // can finish its output and still report a failure that stops the replacement.
    closeDevice();
    if (m_file.isOpen()) {
        m_file.close();
        return true;
    }
    bool ok = false;
    // An error set by the format through setErrorString() counts as a failed write even if each
    // byte reached the disk.
    if (m_errorString.isEmpty()) {
        ok = m_saveFile->commit();
        if (!ok)
            m_errorString = tr("Cannot write map file \"%1\": %2.")
                                .arg(m_fileInfo.absoluteFilePath(), m_saveFile->errorString());
    } else {
        m_saveFile->cancelWriting();
        // After cancelWriting(), commit() discards the temporary file and leaves the target alone;
        // ok stays false.
        m_saveFile->commit();
    }
    m_saveFile.reset();
    return ok;
}

MapData MapFile::read()
{
    if (!m_file.isOpen())
        return {};
    return readData();
}

void MapFile::write(const MapData& data)
{
    if (m_saveFile && m_saveFile->isOpen())
        writeData(data);
}

bool MapFile::isOpen() const
{
    return m_file.isOpen() || (m_saveFile && m_saveFile->isOpen());
}

bool MapFile::openDevice()
{
    return true;
}

void MapFile::closeDevice() {}

QIODevice* MapFile::device()
{
    // The save file object exists only from opening for writing until close(), so its presence
    // tells which device is in use.
    if (m_saveFile)
        return m_saveFile.get();
    return &m_file;
}

QString MapFile::formatToString(Format format)
{
    switch (format) {
    case LegacyFormat:
        return QStringLiteral("legacy");
    case XmlFormat:
        return QStringLiteral("xml");
    case BinaryFormat:
        return QStringLiteral("map");
    default:
        return QStringLiteral("unknown");
    }
}

// The inverse of formatToString(). The match is case-sensitive: "xml" gives XmlFormat, "XML" gives
// UnknownFormat.
MapFile::Format MapFile::formatFromString(const QString& text)
{
    if (text == QLatin1String("xml"))
        return XmlFormat;
    if (text == QLatin1String("map"))
        return BinaryFormat;
    if (text == QLatin1String("legacy"))
        return LegacyFormat;
    return UnknownFormat;
}
