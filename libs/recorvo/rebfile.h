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

    // Payload of the next well-formed frame; empty when none could be read here.
    QByteArray readFrame();

protected:
    bool openFile() override;
    void closeFile() override;
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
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
