#pragma once

#include "datapacket.h"
#include "recfile.h"

#include <QDir>
#include <QFile>

namespace velmara::recorvo {

// Base of every recording reader: checks and opens the file, then lets the
// format's subclass read it packet by packet.
class RECORVO_EXPORT FileReader : public RecFile
{
    Q_OBJECT

public:
    explicit FileReader(QObject* parent = nullptr);
    ~FileReader() override;

    // A new reader for the format, owned by the caller; null when the format has none.
    static FileReader* create(const Format& format);

    void setFilePath(const QString& path);
    void setFileType(const Format& format);
    // Sets path and format, then opens.
    bool open(const QString& path, const Format& format);
    // Opens the file read-only and starts the format; false for format 0, a missing,
    // unreadable or non-regular file, a file already open or a refused file.
    bool open();
    bool isOpen() const;
    // Ends the format and closes the file; nothing when the file is not open.
    void close();
    // The next packet; its type says why it has no payload.
    DataPacket read();
    // The packet read() would give, into `packet`: what it holds is replaced, and its
    // storage reused where the format allows, which saves allocating every packet anew.
    void readInto(DataPacket& packet);
    // Starts again at the first packet.
    void reset();
    // True when no further packet can be read.
    bool atEnd();

protected:
    virtual bool openFile() = 0;
    virtual void closeFile() = 0;
    virtual DataPacket readPacket() = 0;
    virtual void resetFile() = 0;
    virtual bool atEndFile() = 0;
    // readInto() of the format; by default it takes the packet of readPacket().
    virtual void readPacketInto(DataPacket& packet);

    // Moves back to the start of the file, opening it again when the reader closed
    // itself at the end; false when that fails.
    bool rewindFile();
    // End test and octets left, from the size taken when the file was opened: asking
    // the file itself costs a system call each time.
    bool fileAtEnd() const { return !file.isOpen() || file.pos() >= fileSize; }
    qint64 fileRemaining() const { return fileSize - file.pos(); }
    qint64 openedFileSize() const { return fileSize; }

    QString filePath;
    Format format = UnknownFile;
    QDir dir;
    QString baseName;
    QString suffix;
    QFile file;

private:
    qint64 fileSize = 0;
};

} // namespace velmara::recorvo
