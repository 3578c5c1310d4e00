#pragma once

#include "filereader.h"

namespace velmara::recorvo {

// Link layers whose frames can carry a deliverable IPv4 datagram: 0 BSD loopback,
// 1 Ethernet, 101 raw IP, 113 Linux cooked capture.
RECORVO_EXPORT bool isSupportedLinkType(quint32 linkType);

// Fills `packet` (type, addresses, ports, UDP payload) from one captured frame.
// Returns 0 when filled, 1 when the frame holds no usable IPv4 datagram, 2 when the
// datagram is not a usable UDP datagram, 3 when it is a fragment.
RECORVO_EXPORT int extractUdpDatagram(const QByteArray& frame, int linkType, DataPacket& packet);

// Reads the UDP datagrams of a pcap capture written in either byte order.
class RECORVO_EXPORT PcapFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit PcapFileReader(QObject* parent = nullptr);

    // The next record: type 1 when delivered, 0 when skipped, 7 at the end, 8 when
    // truncated.
    DataPacket readRecord();

protected:
    bool openFile() override;
    void closeFile() override;
    // The next delivered datagram (type 1), or type 7 at the end, 8 on truncation.
    DataPacket readPacket() override;
    // Starts again at the first record, also after the reader closed itself.
    void resetFile() override;
    bool atEndFile() override;

private:
    bool nanosecond = false;
    int linkType = 1;
    bool bigEndian = false; // the capture was written on a big-endian host
    quint32 snapLength = 0;
    int nonIpCount = 0;
    int nonUdpCount = 0;
    int fragmentedCount = 0;
};

// One interface of the current pcapng section.
struct RECORVO_EXPORT PcapngInterface
{
    int linkType = 0;
    int timestampResolution = 6; // the if_tsresol octet
    bool supported = false;
};

// Reads the UDP datagrams of a pcapng capture; each section may have its own byte
// order.
class RECORVO_EXPORT PcapngFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit PcapngFileReader(QObject* parent = nullptr);

    // 1 with the whole next block in `block`, 0 at the end of the file, -1 for a
    // corrupted block.
    int readBlock(QByteArray& block);
    // True when `packet` was filled with a deliverable datagram from `block`.
    bool processBlock(const QByteArray& block, DataPacket& packet);
    // Numbers at an octet index of a block in the section's byte order; 0 when the
    // block is too short.
    quint32 readUint32(const QByteArray& block, int index) const;
    quint16 readUint16(const QByteArray& block, int index) const;

protected:
    bool openFile() override;
    void closeFile() override;
    // The next delivered datagram (type 1), or type 7 at the end, 8 on corruption.
    DataPacket readPacket() override;
    // Starts again at the first block, also after the reader closed itself.
    void resetFile() override;
    bool atEndFile() override;

private:
    void processInterface(const QByteArray& block);
    bool processEnhancedPacket(const QByteArray& block, DataPacket& packet);

    bool littleEndian = true;
    bool sectionSeen = false;
    bool sectionSupported = false;
    QList<PcapngInterface> interfaces;
    int nonIpCount = 0;
    int nonUdpCount = 0;
    int fragmentedCount = 0;
    int unsupportedInterfaceCount = 0;
    int noTimestampCount = 0;
};

} // namespace velmara::recorvo
