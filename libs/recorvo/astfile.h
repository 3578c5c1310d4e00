#pragma once

#include "filereader.h"
#include "filewriter.h"

namespace velmara::recorvo {

// Raw ASTERIX stream: data blocks one after another, nothing else. Each block starts
// with its category (one octet) and its length (two octets, big-endian, counting the
// three header octets), so the stream cuts itself into blocks.
class RECORVO_EXPORT VrecorvoReader : public FileReader
{
    Q_OBJECT

public:
    explicit VrecorvoReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next data block as a type 6 packet without time; type 0 for a block whose
    // length is 3 or less or that the end of the file cuts short.
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
};

class RECORVO_EXPORT VrecorvoWriter : public FileWriter
{
    Q_OBJECT

public:
    explicit VrecorvoWriter(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // Appends the packet's data unchanged: it must hold whole data blocks.
    bool writePacket(const DataPacket& packet) override;
};

} // namespace velmara::recorvo
