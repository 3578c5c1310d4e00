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

private:
    // Reads the frame whose opening flag was just read; false when the octets there
    // are no frame. With `time` and `data` it must hold a packet, decoded into them.
    bool readCandidate(QByteArray& payload, QDateTime* time, QByteArray* data);
    // The next packet frame's payload, decoded into `time` and `data`; empty when none.
    QByteArray findPacketFrame(QDateTime& time, QByteArray& data);
    // True when a frame followed by a flag or the end of the file starts at `at`;
    // moves the read position.
    bool frameStartsAt(qint64 at);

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
