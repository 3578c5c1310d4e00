#include "pcapfile.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>

namespace velmara::recorvo {

namespace {

quint16 be16(const uchar* p)
{
    return qFromBigEndian<quint16>(p);
}

quint32 le32(const uchar* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Captures carry their numbers in the byte order of the host that wrote them.
quint32 u32(const uchar* p, bool bigEndian)
{
    return bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

// Latest time a packet can carry (9999-12-31 23:59:59.999 UTC); later stamps of a
// corrupt capture give an invalid time rather than an absurd date.
constexpr quint64 latestMSecs = 253402300799999ULL;

QDateTime utcFromMSecs(unsigned __int128 msecs)
{
    if (msecs > latestMSecs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs), Qt::UTC);
}

constexpr quint32 linkNull = 0;
constexpr quint32 linkEthernet = 1;
constexpr quint32 linkRawIp = 101;
constexpr quint32 linkLinuxCooked = 113;

constexpr quint16 etherTypeIpv4 = 0x0800;
constexpr quint8 protocolUdp = 17;

// No capture tool records more of a frame than this unless its snap length says so; a
// longer record length is damage, which would otherwise swallow the records after it.
constexpr quint32 maxUsualCapture = 0x40000;

constexpr int pcapHeaderSize = 24;
constexpr int pcapRecordHeaderSize = 16;

constexpr quint32 blockSectionHeader = 0x0A0D0D0A;
constexpr quint32 blockInterface = 1;
constexpr quint32 blockSimplePacket = 3;
constexpr quint32 blockEnhancedPacket = 6;
constexpr quint32 maxBlockLength = 0x1000000;
constexpr quint16 optionEnd = 0;
constexpr quint16 optionTimestampResolution = 9;

// Offset of the IPv4 header in a frame of the link type, or -1 when the frame
// carries none.
qsizetype ipv4Offset(const QByteArray& frame, int linkType)
{
    const auto* p = reinterpret_cast<const uchar*>(frame.constData());
    const qsizetype size = frame.size();
    switch (static_cast<quint32>(linkType)) {
    case linkNull:
        // A 4-octet address family in the byte order of the capturing host; 2 is IPv4.
        if (size < 4)
            return -1;
        if ((p[0] == 2 && p[1] == 0 && p[2] == 0 && p[3] == 0) ||
            (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 2))
            return 4;
        return -1;
    case linkEthernet: {
        // Destination and source MAC, then the EtherType; VLAN tags (802.1Q, 802.1ad
        // and the older 0x9100) each insert 4 octets before the real EtherType.
        qsizetype offset = 14;
        if (size < offset)
            return -1;
        quint16 etherType = be16(p + offset - 2);
        while (etherType == 0x8100 || etherType == 0x88A8 || etherType == 0x9100) {
            offset += 4;
            if (size < offset)
                return -1;
            etherType = be16(p + offset - 2);
        }
        return etherType == etherTypeIpv4 ? offset : -1;
    }
    case linkRawIp:
        return size > 0 && (p[0] >> 4) == 4 ? 0 : -1;
    case linkLinuxCooked:
        // 16-octet pseudo header whose last two octets hold the protocol.
        return size >= 16 && be16(p + 14) == etherTypeIpv4 ? 16 : -1;
    default:
        return -1;
    }
}

} // namespace

bool isSupportedLinkType(quint32 linkType)
{
    return linkType == linkNull || linkType == linkEthernet || linkType == linkRawIp ||
           linkType == linkLinuxCooked;
}

int extractUdpDatagram(const QByteArray& frame, int linkType, DataPacket& packet)
{
    const qsizetype ip = ipv4Offset(frame, linkType);
    if (ip < 0)
        return 1;
    const auto* p = reinterpret_cast<const uchar*>(frame.constData());
    const qsizetype size = frame.size();
    // IPv4 header: version and header length in 32-bit words, total length at 2,
    // flags and fragment offset at 6, protocol at 9, addresses at 12 and 16.
    if (size < ip + 20 || (p[ip] >> 4) != 4)
        return 1;
    const qsizetype headerLength = (p[ip] & 0x0F) * 4;
    if (headerLength < 20)
        return 1;
    if (p[ip + 9] != protocolUdp)
        return 2;
    const bool moreFragments = p[ip + 6] & 0x20;
    const quint16 fragmentOffset = be16(p + ip + 6) & 0x1FFF;
    if (moreFragments || fragmentOffset != 0)
        return 3;
    // The capture may be cut short (snap length) or padded (Ethernet minimum size).
    const qsizetype end = std::min<qsizetype>(ip + be16(p + ip + 2), size);
    const qsizetype udp = ip + headerLength;
    if (udp + 8 > end)
        return 2;
    // UDP header: source port, destination port, length (header included), checksum.
    const quint16 udpLength = be16(p + udp + 4);
    if (udpLength < 8)
        return 2;
    packet.type = DataPacket::Datagram;
    packet.sourceAddress.setAddress(qFromBigEndian<quint32>(p + ip + 12));
    packet.destinationAddress.setAddress(qFromBigEndian<quint32>(p + ip + 16));
    packet.sourcePort = be16(p + udp);
    packet.destinationPort = be16(p + udp + 2);
    const qsizetype payloadEnd = std::min<qsizetype>(udp + udpLength, end);
    packet.data = frame.sliced(udp + 8, payloadEnd - udp - 8);
    return 0;
}

PcapFileReader::PcapFileReader(QObject* parent) : FileReader(parent) {}

bool PcapFileReader::openFile()
{
    uchar header[pcapHeaderSize];
    if (file.read(reinterpret_cast<char*>(header), pcapHeaderSize) != pcapHeaderSize) {
        qDebug() << "pcap file: header size error.";
        return false;
    }
    // The magic, written in the writer's byte order, tells that order and whether
    // the fractions count microseconds (A1B2C3D4) or nanoseconds (A1B23C4D).
    const quint32 magic = le32(header);
    bigEndian = magic == 0xD4C3B2A1 || magic == 0x4D3CB2A1;
    if (magic == 0xA1B2C3D4 || magic == 0xD4C3B2A1) {
        nanosecond = false;
    } else if (magic == 0xA1B23C4D || magic == 0x4D3CB2A1) {
        nanosecond = true;
    } else {
        qDebug() << "pcap file: magic number error.";
        return false;
    }
    const quint32 link = u32(header + 20, bigEndian);
    if (!isSupportedLinkType(link)) {
        qDebug().noquote() << QStringLiteral("pcap file: link type %1 is not supported.").arg(link);
        return false;
    }
    linkType = static_cast<int>(link);
    snapLength = u32(header + 16, bigEndian);
    if (snapLength == 0)
        qDebug() << "pcap file: snap length is zero, the file may be malformed.";
    nonIpCount = 0;
    nonUdpCount = 0;
    fragmentedCount = 0;
    return true;
}

void PcapFileReader::closeFile()
{
    if (nonIpCount > 0 || nonUdpCount > 0 || fragmentedCount > 0) {
        qDebug().noquote()
            << QStringLiteral("pcap file: %1 non-IP, %2 non-UDP and %3 fragmented packets skipped.")
                   .arg(nonIpCount)
                   .arg(nonUdpCount)
                   .arg(fragmentedCount);
    }
}

DataPacket PcapFileReader::readRecord()
{
    DataPacket packet;
    uchar header[pcapRecordHeaderSize];
    const qint64 got = file.read(reinterpret_cast<char*>(header), pcapRecordHeaderSize);
    if (got == 0 || (got < 0 && file.atEnd())) {
        close();
        packet.type = DataPacket::EndOfFile;
        return packet;
    }
    if (got != pcapRecordHeaderSize) {
        reportDamage(QStringLiteral("pcap file: truncated record header."));
        close();
        packet.type = DataPacket::ReadError;
        return packet;
    }
    const quint64 seconds = u32(header, bigEndian);
    const quint64 fraction = u32(header + 4, bigEndian);
    const quint32 capturedLength = u32(header + 8, bigEndian);
    packet.time = utcFromMSecs(seconds * 1000 + fraction / (nanosecond ? 1000000 : 1000));
    if (capturedLength > std::max(snapLength, maxUsualCapture)) {
        reportDamage(QStringLiteral("pcap file: record length %1 at octet %2 is damaged, the "
                                    "rest of the file is not read.")
                         .arg(capturedLength)
                         .arg(file.pos() - pcapRecordHeaderSize));
        close();
        packet = DataPacket();
        packet.type = DataPacket::ReadError;
        return packet;
    }

    // The length field is not trusted for allocation: it must fit what is left.
    const QByteArray frame =
        capturedLength <= fileRemaining() ? file.read(capturedLength) : QByteArray();
    if (frame.size() != qsizetype(capturedLength)) {
        reportDamage(QStringLiteral("pcap file: truncated record data."));
        close();
        packet = DataPacket();
        packet.type = DataPacket::ReadError;
        return packet;
    }
    switch (extractUdpDatagram(frame, linkType, packet)) {
    case 1:
        ++nonIpCount;
        break;
    case 2:
        ++nonUdpCount;
        break;
    case 3:
        ++fragmentedCount;
        break;
    default:
        break;
    }
    return packet;
}

DataPacket PcapFileReader::readPacket()
{
    for (;;) {
        DataPacket packet = readRecord();
        if (packet.type != DataPacket::Nothing)
            return packet;
        if (scanLimitReached())
            return DataPacket();
    }
}

void PcapFileReader::resetFile()
{
    if (rewindFile() && !openFile())
        close();
}

bool PcapFileReader::atEndFile()
{
    return fileAtEnd();
}

PcapngFileReader::PcapngFileReader(QObject* parent) : FileReader(parent) {}

quint32 PcapngFileReader::readUint32(const QByteArray& block, int index) const
{
    if (index < 0 || index + 4 > block.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(block.constData()) + index;
    return littleEndian ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
}

quint16 PcapngFileReader::readUint16(const QByteArray& block, int index) const
{
    if (index < 0 || index + 2 > block.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(block.constData()) + index;
    return littleEndian ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
}

bool PcapngFileReader::openFile()
{
    char magic[4];
    if (file.read(magic, 4) != 4 ||
        le32(reinterpret_cast<const uchar*>(magic)) != blockSectionHeader) {
        qDebug() << "pcapng file: magic number error.";
        return false;
    }
    file.seek(0);
    littleEndian = true;
    sectionSeen = false;
    sectionSupported = false;
    interfaces.clear();
    nonIpCount = 0;
    nonUdpCount = 0;
    fragmentedCount = 0;
    unsupportedInterfaceCount = 0;
    noTimestampCount = 0;
    return true;
}

void PcapngFileReader::closeFile()
{
    if (nonIpCount > 0 || nonUdpCount > 0 || fragmentedCount > 0 || unsupportedInterfaceCount > 0 ||
        noTimestampCount > 0) {
        qDebug().noquote() << QStringLiteral(
                                  "pcapng file: %1 non-IP, %2 non-UDP, %3 fragmented, %4 "
                                  "unsupported interface and %5 without timestamp packets "
                                  "skipped.")
                                  .arg(nonIpCount)
                                  .arg(nonUdpCount)
                                  .arg(fragmentedCount)
                                  .arg(unsupportedInterfaceCount)
                                  .arg(noTimestampCount);
    }
}

int PcapngFileReader::readBlock(QByteArray& block)
{
    // Every block: type, total length, body, total length again. The section header
    // block's body starts with a byte-order magic that fixes the order of every
    // number up to the next section header.
    uchar head[12];
    const qint64 got = file.read(reinterpret_cast<char*>(head), 8);
    if (got == 0)
        return 0;
    if (got != 8)
        return -1;
    qsizetype headSize = 8;
    quint32 minLength = 12;
    if (le32(head) == blockSectionHeader) {
        if (file.read(reinterpret_cast<char*>(head + 8), 4) != 4)
            return -1;
        if (head[8] == 0x4D && head[9] == 0x3C && head[10] == 0x2B && head[11] == 0x1A)
            littleEndian = true;
        else if (head[8] == 0x1A && head[9] == 0x2B && head[10] == 0x3C && head[11] == 0x4D)
            littleEndian = false;
        else
            return -1;
        headSize = 12;
        minLength = 28;
        sectionSeen = true;
    } else if (!sectionSeen) {
        return -1;
    }
    const quint32 totalLength =
        littleEndian ? qFromLittleEndian<quint32>(head + 4) : qFromBigEndian<quint32>(head + 4);
    if (totalLength < minLength || totalLength > maxBlockLength)
        return -1;
    const qint64 rest = qint64(totalLength) - headSize;
    if (rest > fileRemaining())
        return -1;
    block.resize(totalLength);
    std::copy(head, head + headSize, block.data());
    if (file.read(block.data() + headSize, rest) != rest)
        return -1;
    if (readUint32(block, int(totalLength) - 4) != totalLength)
        return -1;
    return 1;
}

bool PcapngFileReader::processBlock(const QByteArray& block, DataPacket& packet)
{
    switch (readUint32(block, 0)) {
    case blockSectionHeader:
        // Interface identifiers count from 0 again in every section. Sections of
        // either byte order are read; readBlock has taken the order from the magic.
        interfaces.clear();
        sectionSupported = true;
        return false;
    case blockInterface:
        processInterface(block);
        return false;
    case blockSimplePacket:
        ++noTimestampCount;
        return false;
    case blockEnhancedPacket:
        return processEnhancedPacket(block, packet);
    default:
        return false;
    }
}

void PcapngFileReader::processInterface(const QByteArray& block)
{
    // Link type at 8, reserved, snap length at 12, options from 16 up to the
    // trailing length: each a code, a value length and the value padded to 4 octets.
    PcapngInterface iface;
    iface.linkType = readUint16(block, 8);
    const bool linkSupported = isSupportedLinkType(iface.linkType);
    iface.supported = sectionSupported && linkSupported;
    if (sectionSupported && !linkSupported) {
        qDebug().noquote() << QStringLiteral(
                                  "pcapng file: link type %1 is not supported, packets of "
                                  "the interface are skipped.")
                                  .arg(iface.linkType);
    }
    const qsizetype optionsEnd = block.size() - 4;
    if (block.size() >= 24) {
        qsizetype at = 16;
        while (at + 4 <= optionsEnd) {
            const quint16 code = readUint16(block, int(at));
            const quint16 length = readUint16(block, int(at + 2));
            if (code == optionEnd)
                break;
            const qsizetype value = at + 4;
            if (code == optionTimestampResolution && length >= 1 && value + length <= optionsEnd)
                iface.timestampResolution = uchar(block[value]);
            at = value + ((qsizetype(length) + 3) & ~qsizetype(3));
        }
    }
    interfaces.append(iface);
}

bool PcapngFileReader::processEnhancedPacket(const QByteArray& block, DataPacket& packet)
{
    // Interface identifier at 8, time stamp (high and low 32 bits) at 12 and 16,
    // captured length at 20, original length at 24, packet data from 28.
    if (block.size() < 32)
        return false;
    const quint32 id = readUint32(block, 8);
    if (id >= quint32(interfaces.size()) || !interfaces[id].supported) {
        ++unsupportedInterfaceCount;
        return false;
    }
    const quint32 capturedLength = readUint32(block, 20);
    if (capturedLength > quint32(block.size() - 32))
        return false;
    const PcapngInterface& iface = interfaces[id];

    // if_tsresol: the low 7 bits are an exponent, of 2 when the top bit is set and
    // of 10 otherwise; the time stamp counts such units since 1970.
    const int resolution = iface.timestampResolution;
    const int exponent = resolution & 0x7F;
    quint64 units = 1;
    if (resolution & 0x80) {
        units <<= std::min(exponent, 62);
    } else {
        for (int i = 0; i < std::min(exponent, 18); ++i)
            units *= 10;
    }
    const quint64 stamp = (quint64(readUint32(block, 12)) << 32) | readUint32(block, 16);
    // Products in 128 bits: a fraction times 1000 overflows 64 bits for fine units.
    const unsigned __int128 msecs = (unsigned __int128)(stamp / units) * 1000 +
                                    (unsigned __int128)(stamp % units) * 1000 / units;
    packet.time = utcFromMSecs(msecs);

    switch (extractUdpDatagram(block.sliced(28, capturedLength), iface.linkType, packet)) {
    case 0:
        return true;
    case 1:
        ++nonIpCount;
        break;
    case 2:
        ++nonUdpCount;
        break;
    default:
        ++fragmentedCount;
        break;
    }
    return false;
}

DataPacket PcapngFileReader::readPacket()
{
    QByteArray block;
    for (;;) {
        const int result = readBlock(block);
        if (result <= 0) {
            if (result < 0)
                reportDamage(QStringLiteral("pcapng file: corrupted block."));
            close();
            DataPacket packet;
            packet.type = result < 0 ? DataPacket::ReadError : DataPacket::EndOfFile;
            return packet;
        }
        DataPacket packet;
        if (processBlock(block, packet))
            return packet;
        if (scanLimitReached())
            return DataPacket();
    }
}

void PcapngFileReader::resetFile()
{
    if (rewindFile() && !openFile())
        close();
}

bool PcapngFileReader::atEndFile()
{
    return fileAtEnd();
}

} // namespace velmara::recorvo
