#pragma once

#include "filereader.h"
#include "filewriter.h"

namespace velmara::recorvo {

// Native binary recording: the magic "REB2", a header frame, then one frame per
// packet. A frame is 0x7E, a little-endian 16-bit length, the payload, 0x7E; the
// payload is a version-17 QDataStream of the packet's time and data.
class RECORVO_EXPORT RebFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit RebFileReader(QObject* parent = nullptr);

    // Payload of the next well-formed packet frame, skipping (and logging) damaged
    // octets before it; empty when no frame follows.
    QByteArray readFrame();

protected:
    bool openFile() override;
    void closeFile() override;
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
    void readPacketInto(DataPacket& packet) override;
    void readTimedPacketInto(TimedPacket& packet) override;
    void readTimedPacketInPlace(TimedPacket& packet) override;

private:
    // Reads the frame whose opening flag was just read; false when the octets there
    // are no frame. With `time` and `data` it must hold a packet, decoded into them;
    // with `payload` the frame's payload is copied there.
    bool readCandidate(QDateTime* time, QByteArray* data, QByteArray* payload);
    // Moves to the next packet frame and decodes it into `time` and `data`; false when
    // none follows. With `payload` the frame's payload is copied there.
    bool findPacketFrame(QDateTime& time, QByteArray& data, QByteArray* payload);
    // The frame at the position when it is whole in the window, sound, followed by
    // the next frame's flag, and holds a UTC time: the frame as the recorder writes
    // it, read without a search; `data` is left in the window. False, nothing moved,
    // otherwise.
    bool readPlainFrame(qint64& utcMs, QByteArrayView& data);
    bool readPlainFrame(qint64& utcMs, QByteArray& data);
    bool readPlainFrame(DataPacket& packet);
    // True when a frame followed by a flag or the end of the file starts at `at`;
    // moves the read position.
    bool frameStartsAt(qint64 at);

    // The file is read a chunk at a time and parsed from memory: frames are small,
    // and asking the file object for each octet, length and payload costs more than
    // decoding them. `window` holds the file's octets from `windowStart` on, and the
    // file's own position is where the window ends; `position` is the reader's.
    // Makes `count` octets from the position on readable; false when the file has fewer.
    bool fetch(qint64 count)
    {
        const qint64 offset = position - windowStart;
        return (offset >= 0 && offset + count <= window.size()) || refill(count);
    }
    // Moves the window to the position and reads on from the file.
    bool refill(qint64 count);
    // The next `count` octets, moving past them; null (position kept) when the file
    // has fewer. Valid until the next read.
    const char* take(qint64 count)
    {
        if (!fetch(count))
            return nullptr;
        const char* octets = window.constData() + (position - windowStart);
        position += count;
        return octets;
    }
    bool takeOctet(char& octet)
    {
        const char* at = take(1);
        if (at != nullptr)
            octet = *at;
        return at != nullptr;
    }
    bool peekOctet(char& octet)
    {
        if (!fetch(1))
            return false;
        octet = window.at(position - windowStart);
        return true;
    }
    // An empty window at the file's own position.
    void restartWindow();
    bool atFileEnd() const { return !file.isOpen() || position >= openedFileSize(); }
    qint64 remaining() const { return openedFileSize() - position; }

    QByteArray window;
    qint64 windowStart = 0;
    qint64 position = 0;
    // Packets of read() start as a copy of this one: copying shares its null
    // addresses, where constructing a packet allocates them.
    const DataPacket blankPacket;
    qint64 skippedOctets = 0;
    bool endedEarly = false;
};

class RECORVO_EXPORT RebFileWriter : public FileWriter
{
    Q_OBJECT

public:
    explicit RebFileWriter(QObject* parent = nullptr);

    // Writes one frame; false when the payload does not fit the 16-bit length or
    // the write failed.
    bool writeFrame(const QByteArray& payload);

protected:
    bool openFile() override;
    void closeFile() override;
    bool writePacket(const DataPacket& packet) override;
};

} // namespace velmara::recorvo
