#pragma once

#include "filereader.h"
#include "filewriter.h"

#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velmara::recorvo {

// XML recording: a short header, then one <datagram> per packet holding its
// interval to the previous packet, its UTC time stamp, its size and its payload in
// hexadecimal.
class RECORVO_EXPORT RexFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit RexFileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next intact datagram as a type 4 packet (a datagram whose payload does not
    // match its size is skipped and logged); type 8 when the document is broken; type 7
    // once every datagram has been read.
    DataPacket readPacket() override;
    void resetFile() override;
    // True right after the last datagram has been read, unless a broken document
    // still has its error packet to deliver.
    bool atEndFile() override;

private:
    // Moves to the start of the next <datagram>; false when the document has no more.
    bool seekDatagram();
    // Reads the current datagram into `packet`; false when its payload is damaged.
    bool readDatagram(DataPacket& packet);
    void logXmlError();

    QXmlStreamReader xml;
    bool datagramPending = false;
    bool brokenDocument = false;
    qint64 damagedDatagrams = 0;
};

class RECORVO_EXPORT RexFileWriter : public FileWriter
{
    Q_OBJECT

public:
    explicit RexFileWriter(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    bool writePacket(const DataPacket& packet) override;

private:
    QXmlStreamWriter xml;
    QDateTime lastTime;
};

// Compressed XML recording: unpacked by the external xz program into a temporary
// file, which an inner XML reader then reads.
class RECORVO_EXPORT RezFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit RezFileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;

private:
    QTemporaryFile temporary;
    RexFileReader inner;
};

} // namespace velmara::recorvo
