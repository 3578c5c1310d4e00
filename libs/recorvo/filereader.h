#pragma once

#include "datapacket.h"
#include "recfile.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace velmara::recorvo {

// A packet as a replay takes it: its time as an integer, its payload, and why it
// has none (`type`, as in DataPacket).
struct RECORVO_EXPORT TimedPacket
{
    // A packet without a valid time.
    static constexpr qint64 NoTime = std::numeric_limits<qint64>::min();

    int type = DataPacket::Nothing;
    qint64 utcMs = NoTime;    // milliseconds since 1970 UTC
    int utcOffsetSeconds = 0; // of the recorded time, which may be local
    QByteArray data;
    // The payload: `data`, or after readTimedInPlace() possibly octets in the
    // reader's own buffer, valid until the reader's next read, reset or close.
    QByteArrayView payload;

    // The recorded time as a date-time, in the offset it was recorded with.
    QDateTime time() const;
};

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
    // readInto() for a caller that keeps time in integers: no date-time and no
    // addresses are made, and the payload's storage is reused.
    void readTimedInto(TimedPacket& packet);
    // readTimedInto() without copying the payload where the format allows: it is
    // left in the reader's buffer for `payload`, and `data` is then not set.
    void readTimedInPlace(TimedPacket& packet);
    // Bounds how far one read() may pass over skipped or damaged records looking for a
    // packet: beyond `octets` it gives a type 0 packet, and the next read goes on from
    // there. 0, the default, reads on however far the next packet lies.
    void setScanLimit(qint64 octets) { scanLimit = octets; }
    // Starts again at the first packet.
    void reset();
    // True when no further packet can be read.
    bool atEnd() { return !nextFound && atEndFile(); }

signals:
    // Damage in the file was passed over, or ended the reading; `text` says what and
    // where. At most a few per opening, so that a badly damaged file cannot flood.
    void damageFound(const QString& text);

protected:
    virtual bool openFile() = 0;
    virtual void closeFile() = 0;
    virtual DataPacket readPacket() = 0;
    virtual void resetFile() = 0;
    virtual bool atEndFile() = 0;
    // readInto() of the format; by default it takes the packet of readPacket().
    virtual void readPacketInto(DataPacket& packet);
    // readTimedInto() of the format; by default made from readPacketInto().
    virtual void readTimedPacketInto(TimedPacket& packet);
    // readTimedInPlace() of the format; by default readTimedPacketInto().
    virtual void readTimedPacketInPlace(TimedPacket& packet);

    // Moves back to the start of the file, opening it again when the reader closed
    // itself at the end; false when that fails.
    bool rewindFile();
    // End test and octets left, from the size taken when the file was opened: asking
    // the file itself costs a system call each time.
    bool fileAtEnd() const { return !file.isOpen() || file.pos() >= fileSize; }
    qint64 fileRemaining() const { return fileSize - file.pos(); }
    qint64 openedFileSize() const { return fileSize; }
    // Logs `text` and emits damageFound, up to the limit per opening.
    void reportDamage(const QString& text);
    // True once the current read() has passed over more than the scan limit.
    bool scanLimitReached() const { return scanLimit > 0 && file.pos() - scanStart > scanLimit; }
    // Where the current read() started, wanted only under a limit: asking the file
    // object costs a call on every packet.
    void markScanStart()
    {
        nextFound = false;
        if (scanLimit > 0)
            scanStart = file.pos();
    }

    QString filePath;
    Format format = UnknownFile;
    QDir dir;
    QString baseName;
    QString suffix;
    QFile file;
    // Set by a read that saw the next packet start in the file: atEnd() is then
    // false without asking the format. Any further read, reset or close clears it.
    bool nextFound = false;

private:
    qint64 fileSize = 0;
    qint64 scanLimit = 0;
    qint64 scanStart = 0;
    int damageReports = 0;
    DataPacket timedScratch; // of the default readTimedPacketInto()
};

} // namespace velmara::recorvo
