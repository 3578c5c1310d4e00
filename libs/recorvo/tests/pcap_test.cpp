/*
 * Checks how UDP datagrams are taken out of captured frames, and how pcap and pcapng files are
 * read around that step. Small builders nest the octets from the inside out: payload, UDP and IPv4
 * header, link-layer header, then a file record or block in the byte order under test. The
 * extraction tests pass frames straight to extractUdpDatagram, while the Capture tests write whole
 * files to a temporary folder and read them through a reader. Most file tests run once for each
 * byte order, so one set of expectations holds for both.
 */
#include "testsupport.h"

#include "pcapfile.h"

#include <QtEndian>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

// The builders shift the octets out by hand, so the result does not depend on the byte order of
// the machine that runs the tests.
QByteArray be16(quint16 v)
{
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}

QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

// The low half comes first and each half is little-endian itself: 0xA1B2C3D4 becomes D4 C3 B2 A1.
QByteArray le32(quint32 v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

QByteArray be32(quint32 v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// Header fields a test may bend, one at a time, through designated initializers. The defaults
// describe a plain, unfragmented UDP datagram.
struct Ip
{
    quint8 protocol = 17;
    // The upper three bits are flags and the lower 13 the fragment offset in units of 8 octets.
    // 0x2000 means more fragments follow, 0x4000 forbids fragmenting, and 0x0010 is an offset of
    // 128 octets.
    quint16 flagsAndOffset = 0;
    // Counts words of 4 octets and shares an octet with the version, so it has to stay between 5
    // and 15. A 16 would spill into the version bits.
    int headerWords = 5;
    int totalLength = -1; // -1: the real length
    int udpLength = -1;   // -1: the real length
};

// An IPv4 datagram 10.1.2.3:4001 -> 192.168.0.9:8600 carrying `payload`.
QByteArray ipv4(const QByteArray& payload, const Ip& ip = {})
{
    // The length in the UDP header counts its own 8 octets. The checksum stays 0, which in IPv4
    // means that none was computed.
    QByteArray udp = be16(4001) + be16(8600) +
                     be16(quint16(ip.udpLength < 0 ? payload.size() + 8 : ip.udpLength)) + be16(0) +
                     payload;
    const int headerLength = ip.headerWords * 4;
    // For the three octets 300003 this is 20 + 8 + 3 = 31. An override changes only the number in
    // the header, never the octets that follow.
    const int total = ip.totalLength < 0 ? headerLength + udp.size() : ip.totalLength;
    // The IP header checksum is left at 0 although that is not the right sum. Rows built here are
    // still expected to give a datagram, so a reader that verified the checksum would fail these
    // tests.
    QByteArray header = QByteArray(1, char(0x40 | ip.headerWords)) + QByteArray(1, '\0') +
                        be16(quint16(total)) + be16(0x1234) + be16(ip.flagsAndOffset) +
                        QByteArray(1, char(64)) + QByteArray(1, char(ip.protocol)) + be16(0) +
                        hex("0A010203 C0A80009");
    // The fixed part has 20 octets. Words beyond the fifth are filled with zeros and stand for IP
    // options.
    header.append(QByteArray(headerLength - 20, '\0'));
    return header + udp;
}

// The second argument is all that stands between the two addresses and the body, so VLAN tags and
// the final type are given together. The default 0800 is IPv4.
QByteArray ethernet(const QByteArray& body, const QByteArray& tagsAndType = hex("0800"))
{
    return hex("FFFFFFFFFFFF 020000000001") + tagsAndType + body;
}

struct ExtractCase
{
    const char* what;
    QByteArray frame;
    int linkType;
    // 0 is a datagram, 1 a frame without usable IPv4, 2 a packet without usable UDP, and 3 a
    // fragment. The file readers' skip messages count the last three kinds under similar names.
    int result;
    // Hexadecimal text, compared only when the result is 0.
    const char* payload;
};

TEST(UdpExtraction, Frames)
{
    const QByteArray data = hex("300003");
    // The link types are 0 for loopback, 1 for Ethernet, 101 for raw IP and 113 for Linux cooked
    // capture. The payload ends at the smallest of three limits: the captured octets, the IP total
    // length and the UDP length. With a UDP length of 10, 2 of the 3 octets remain; with 33 octets
    // cut to 30, 2 of 5 remain; and 20 octets of Ethernet padding lie beyond the total length of
    // 31. A UDP length that is too large does no harm, but one below 8 gives result 2.
    const ExtractCase cases[] = {
        {"Ethernet", ethernet(ipv4(data)), 1, 0, "300003"},
        {"two VLAN tags", ethernet(ipv4(data), hex("88A8 0001 8100 0002 0800")), 1, 0, "300003"},
        {"old VLAN tag", ethernet(ipv4(data), hex("9100 0001 0800")), 1, 0, "300003"},
        {"VLAN tag cut off", hex("FFFFFFFFFFFF 020000000001 8100 00"), 1, 1, ""},
        {"ARP", ethernet(QByteArray(28, '\0'), hex("0806")), 1, 1, ""},
        {"IPv6", ethernet(QByteArray(60, '\0'), hex("86DD")), 1, 1, ""},
        {"short Ethernet", hex("FFFFFFFFFFFF"), 1, 1, ""},
        {"raw IP", ipv4(data), 101, 0, "300003"},
        {"raw IP version 6", hex("60") + ipv4(data).mid(1), 101, 1, ""},
        {"empty raw frame", QByteArray(), 101, 1, ""},
        {"loopback, little-endian family", hex("02000000") + ipv4(data), 0, 0, "300003"},
        {"loopback, big-endian family", hex("00000002") + ipv4(data), 0, 0, "300003"},
        {"loopback, other family", hex("1E000000") + ipv4(data), 0, 1, ""},
        {"Linux cooked", hex("0000 0001 0006 020000000001 0000 0800") + ipv4(data), 113, 0,
         "300003"},
        {"Linux cooked, not IP", hex("0000 0001 0006 020000000001 0000 0806") + ipv4(data), 113, 1,
         ""},
        {"unsupported link type", ipv4(data), 105, 1, ""},
        {"IP header shorter than 20", ipv4(data).left(19), 101, 1, ""},
        {"header length below 20", hex("44") + ipv4(data).mid(1), 101, 1, ""},
        {"TCP", ipv4(data, {.protocol = 6}), 101, 2, ""},
        {"first fragment", ipv4(data, {.flagsAndOffset = 0x2000}), 101, 3, ""},
        {"later fragment", ipv4(data, {.flagsAndOffset = 0x0010}), 101, 3, ""},
        {"only don't fragment", ipv4(data, {.flagsAndOffset = 0x4000}), 101, 0, "300003"},
        {"IP options", ipv4(data, {.headerWords = 6}), 101, 0, "300003"},
        {"UDP length 4", ipv4(data, {.udpLength = 4}), 101, 2, ""},
        {"UDP length beyond datagram", ipv4(data, {.udpLength = 100}), 101, 0, "300003"},
        {"UDP length shorter than data", ipv4(data, {.udpLength = 10}), 101, 0, "3000"},
        {"UDP header cut", ipv4(data).left(25), 101, 2, ""},
        {"Ethernet padding after datagram", ethernet(ipv4(data) + QByteArray(20, '\xEE')), 1, 0,
         "300003"},
        {"captured shorter than total length", ipv4(data + hex("0405")).left(30), 101, 0, "3000"},
        {"total length below header", ipv4(data, {.totalLength = 24}), 101, 2, ""},
    };
    for (const ExtractCase& c : cases) {
        DataPacket packet;
        // Starts invalid, so a time written by the extraction would show. The file readers' times
        // come from the record, not from the frame.
        packet.time = QDateTime();
        EXPECT_EQ(extractUdpDatagram(c.frame, c.linkType, packet), c.result) << c.what;
        EXPECT_FALSE(packet.time.isValid()) << c.what; // never touched
        // Every refusal must leave the type at 0, so a skipped frame cannot pass for a packet. The
        // payload and address checks below apply to datagrams only.
        if (c.result != 0) {
            EXPECT_EQ(packet.type, 0) << c.what;
            continue;
        }
        EXPECT_EQ(packet.type, DataPacket::Datagram) << c.what;
        EXPECT_EQ(packet.data, hex(c.payload)) << c.what;
        EXPECT_EQ(packet.sourceAddress, QHostAddress(QStringLiteral("10.1.2.3"))) << c.what;
        EXPECT_EQ(packet.destinationAddress, QHostAddress(QStringLiteral("192.168.0.9"))) << c.what;
        EXPECT_EQ(packet.sourcePort, 4001) << c.what;
        EXPECT_EQ(packet.destinationPort, 8600) << c.what;
    }
}

TEST(UdpExtraction, SupportedLinkTypes)
{
    // These are the four link types that the extraction cases above decode. The refused ones
    // include 105, which also has a row there, and the largest 32-bit value.
    for (quint32 type : {0u, 1u, 101u, 113u})
        EXPECT_TRUE(isSupportedLinkType(type)) << type;
    for (quint32 type : {2u, 100u, 105u, 127u, 0xFFFFFFFFu})
        EXPECT_FALSE(isSupportedLinkType(type)) << type;
}

// pcap files built by hand, in either byte order. The captured frame's octets are
// written as they are: only the file's own numbers follow the writer's order.
struct Pc
{
    // Only u16 and u32 look at this flag, so whatever is built from them follows the chosen order.
    bool little = true;
    const char* order() const { return little ? "little-endian" : "big-endian"; }
    QByteArray u16(quint16 v) const { return little ? le16(v) : be16(v); }
    QByteArray u32(quint32 v) const { return little ? le32(v) : be32(v); }
    // The fields add up to 24 octets: magic, version 2.4, two unused words, snap length and link
    // type. The first record therefore starts at octet 24, a number the damage messages repeat.
    QByteArray header(quint32 magic = 0xA1B2C3D4, quint32 linkType = 1, quint32 snap = 65535) const
    {
        return u32(magic) + u16(2) + u16(4) + u32(0) + u32(0) + u32(snap) + u32(linkType);
    }
    // Puts 16 octets of record header before the frame. A captured length other than -1 lets the
    // header announce more than the frame holds; the parameter has 64 bits so that any 32-bit
    // length can be given beside the -1. The original length is the frame's real size in either
    // case.
    QByteArray record(quint32 seconds, quint32 fraction, const QByteArray& frame,
                      qint64 capturedLength = -1) const
    {
        const quint32 length =
            capturedLength == -1 ? quint32(frame.size()) : quint32(capturedLength);
        return u32(seconds) + u32(fraction) + u32(length) + u32(quint32(frame.size())) + frame;
    }
};

const Pc pcapOrders[] = {{true}, {false}};

class Capture : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(Capture, PcapMagicsOfBothByteOrders)
{
    // The first four octets as they stand in the file.
    const QByteArray frame = ethernet(ipv4(hex("300003")));
    // The magic tells both the byte order and the unit of the fraction. 123456 microseconds and
    // 123456789 nanoseconds both come to 123 ms, and 999999 microseconds give 999 ms, so the rest
    // is cut off and not rounded up into the next second.
    const struct
    {
        const char* magic;
        bool little;
        quint32 fraction;
        qint64 msecs;
    } cases[] = {
        {"D4C3B2A1", true, 123456, 1797469323123},
        {"4D3CB2A1", true, 123456789, 1797469323123},
        {"A1B2C3D4", false, 999999, 1797469323999},
        {"A1B23C4D", false, 999999999, 1797469323999},
    };
    for (const auto& c : cases) {
        const Pc pc{c.little};
        // The builder's own magic is dropped and the literal octets take its place. That way the
        // test does not lean on u32 for the very octets it is about.
        writeBytes(path("m.pcap"),
                   hex(c.magic) + pc.header().mid(4) + pc.record(1797469323, c.fraction, frame));
        auto reader = openReader(path("m.pcap"), RecFile::PcapCapture);
        ASSERT_TRUE(reader) << c.magic;
        // With true as the third argument the end of the file is part of the list, so one datagram
        // makes two entries.
        const auto read = readAll(*reader, 100, true);
        ASSERT_EQ(read.size(), 2u) << c.magic;
        EXPECT_EQ(read[0].type, DataPacket::Datagram) << c.magic;
        EXPECT_EQ(read[0].time, utc(c.msecs)) << c.magic;
        EXPECT_EQ(read[0].data, hex("300003")) << c.magic;
        EXPECT_EQ(read[0].sourceAddress, QHostAddress(QStringLiteral("10.1.2.3"))) << c.magic;
        EXPECT_EQ(read[0].destinationAddress, QHostAddress(QStringLiteral("192.168.0.9")))
            << c.magic;
        EXPECT_EQ(read[0].sourcePort, 4001) << c.magic;
        EXPECT_EQ(read[0].destinationPort, 8600) << c.magic;
        EXPECT_EQ(read[1].type, DataPacket::EndOfFile) << c.magic;
    }
}

TEST_F(Capture, PcapRecordsTimesAndSkips)
{
    for (const Pc& pc : pcapOrders) {
        const QByteArray frame = ethernet(ipv4(hex("300003")));
        // Between two good records stand an ARP frame, a TCP packet and a first fragment, one for
        // each skip counter. None of them gives a packet: five records lead to two datagrams and
        // the end.
        writeBytes(path("a.pcap"),
                   pc.header() + pc.record(1797469323, 123456, frame) +
                       pc.record(1, 0, ethernet(QByteArray(28, '\0'), hex("0806"))) +
                       pc.record(2, 0, ethernet(ipv4(hex("01"), {.protocol = 6}))) +
                       pc.record(3, 0, ethernet(ipv4(hex("01"), {.flagsAndOffset = 0x2000}))) +
                       pc.record(1797469324, 999999, frame));
        MessageLog log;
        auto reader = openReader(path("a.pcap"), RecFile::PcapCapture);
        ASSERT_TRUE(reader) << pc.order();
        const auto read = readAll(*reader, 100, true);
        ASSERT_EQ(read.size(), 3u) << pc.order();
        EXPECT_EQ(read[0].type, DataPacket::Datagram) << pc.order();
        EXPECT_EQ(read[0].time, utc(1797469323123)) << pc.order();
        EXPECT_EQ(read[0].data, hex("300003")) << pc.order();
        EXPECT_EQ(read[1].time, utc(1797469324999)) << pc.order();
        EXPECT_EQ(read[2].type, DataPacket::EndOfFile) << pc.order();
        EXPECT_TRUE(reader->atEnd()) << pc.order();
        EXPECT_TRUE(log.contains(
            QStringLiteral("pcap file: 1 non-IP, 1 non-UDP and 1 fragmented packets skipped.")))
            << pc.order();

        // Counts restart after a rewind, also once the reader has closed itself.
        reader->reset();
        EXPECT_EQ(readAll(*reader, 100, true).size(), 3u) << pc.order();
        // The second pass must report 1, 1 and 1 again. Counters carried over the rewind would
        // report 2 of each, and this text would be found once only.
        EXPECT_EQ(log.count(QStringLiteral("1 non-IP, 1 non-UDP and 1 fragmented")), 2)
            << pc.order();
    }
}

TEST_F(Capture, PcapNanosecondsAndLinkTypes)
{
    for (const Pc& pc : pcapOrders) {
        // Here the nanosecond magic goes through the builder and follows the writer's order.
        // 999999999 ns must stay within its second as 999 ms.
        writeBytes(path("ns.pcap"), pc.header(0xA1B23C4D) + pc.record(1797469323, 999999999,
                                                                      ethernet(ipv4(hex("30")))));
        auto reader = openReader(path("ns.pcap"), RecFile::PcapCapture);
        ASSERT_TRUE(reader) << pc.order();
        EXPECT_EQ(reader->read().time, utc(1797469323999)) << pc.order();

        // Link type 101 has no link-layer header, so the record holds the bare IP datagram.
        // Reading it as Ethernet would look for the type in the middle of the IP header.
        writeBytes(path("raw.pcap"), pc.header(0xA1B2C3D4, 101) + pc.record(5, 0, ipv4(hex("31"))));
        reader = openReader(path("raw.pcap"), RecFile::PcapCapture);
        ASSERT_TRUE(reader) << pc.order();
        EXPECT_EQ(reader->read().data, hex("31")) << pc.order();
    }
}

TEST_F(Capture, PcapDamage)
{
    for (const Pc& pc : pcapOrders) {
        const QByteArray good = pc.record(7, 0, ethernet(ipv4(hex("30"))));
        // In the type lists 1 is a datagram, 7 the end of the file and 8 a read error. A damaged
        // file header keeps the file from opening, except for a snap length of zero, which only
        // gives a warning. Damage in a record ends the reading with 8, after the good packets
        // before it were delivered. The length 0x50000 is 327680: it is refused under the snap
        // length 65535 even though the octets are in the file, but accepted under 0x80000, where
        // the zero-filled frame is skipped as non-IP and the next record is read.
        const struct
        {
            const char* what;
            QByteArray bytes;
            bool opens;
            std::vector<int> types;
            const char* message;
        } cases[] = {
            {"header only", pc.header(), true, {7}, nullptr},
            {"23-octet header", pc.header().left(23), false, {}, "pcap file: header size error."},
            {"unknown magic",
             hex("A1B2C3D5") + pc.header().mid(4),
             false,
             {},
             "pcap file: magic number error."},
            {"magic with its halves swapped",
             hex("C3D4A1B2") + pc.header().mid(4),
             false,
             {},
             "pcap file: magic number error."},
            {"unsupported link type",
             pc.header(0xA1B2C3D4, 105),
             false,
             {},
             "pcap file: link type 105 is not supported."},
            {"zero snap length",
             pc.header(0xA1B2C3D4, 1, 0) + good,
             true,
             {1, 7},
             "pcap file: snap length is zero, the file may be malformed."},
            {"truncated record header",
             pc.header() + good + good.left(10),
             true,
             {1, 8},
             "pcap file: truncated record header."},
            {"truncated record data",
             pc.header() + good + good.left(good.size() - 1),
             true,
             {1, 8},
             "pcap file: truncated record data."},
            {"huge captured length",
             pc.header() + pc.record(1, 0, QByteArray(8, '\0'), 0xFFFFFFF0),
             true,
             {8},
             "pcap file: record length 4294967280 at octet 24 is damaged, the rest of the "
             "file is not read."},
            {"captured length beyond the snap length, within the file",
             pc.header() + pc.record(1, 0, QByteArray(8, '\0'), 0x50000) +
                 QByteArray(0x50000, '\0') + good,
             true,
             {8},
             "pcap file: record length 327680 at octet 24 is damaged, the rest of the file "
             "is not read."},
            {"long record within a larger snap length",
             pc.header(0xA1B2C3D4, 1, 0x80000) + pc.record(1, 0, QByteArray(0x50000, '\0')) + good,
             true,
             {1, 7},
             nullptr},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + ", " + pc.order();
            writeBytes(path("d.pcap"), c.bytes);
            MessageLog log;
            PcapFileReader reader;
            // A file that does not open leaves the type list empty, which is what its row expects.
            ASSERT_EQ(reader.open(path("d.pcap"), RecFile::PcapCapture), c.opens) << what;
            std::vector<int> types;
            if (c.opens) {
                for (const DataPacket& packet : readAll(reader, 100, true))
                    types.push_back(packet.type);
            }
            EXPECT_EQ(types, c.types) << what;
            // Rows without a message leave the log unchecked.
            if (c.message) {
                EXPECT_TRUE(log.contains(QString::fromLatin1(c.message))) << what;
            }
            reader.close();
        }
    }
}

// pcapng blocks built by hand, in either byte order.
struct Ng
{
    bool little = true;
    QByteArray u16(quint16 v) const { return little ? le16(v) : be16(v); }
    QByteArray u32(quint32 v) const { return little ? le32(v) : be32(v); }
    // A block carries its total length before and after the body. The body is padded to a multiple
    // of 4, and the outer remainder keeps an aligned body from getting 4 octets too many. An
    // Ethernet frame of 45 octets makes a packet body of 65, padded to 68, and a total of 80.
    QByteArray block(quint32 type, const QByteArray& body) const
    {
        QByteArray padded = body;
        padded.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
        const quint32 total = quint32(padded.size() + 12);
        return u32(type) + u32(total) + padded + u32(total);
    }
    // The byte-order magic comes first in the body, because a reader needs it before it can
    // interpret any other number of the section. The last two words are a 64-bit section length of
    // -1, which means not specified. The block has 28 octets, the least a section header can have.
    QByteArray section() const
    {
        return block(0x0A0D0D0A,
                     u32(0x1A2B3C4D) + u16(1) + u16(0) + u32(0xFFFFFFFF) + u32(0xFFFFFFFF));
    }
    // Interfaces have no number of their own: their order within the section gives the number that
    // packets refer to.
    QByteArray interface(quint16 linkType, int resolution = -1) const
    {
        QByteArray body = u16(linkType) + u16(0) + u32(0);
        // Option 9 is the timestamp resolution. A plain value n means 10^-n seconds, and with the
        // top bit set 2^-n, so 9 is nanoseconds and 0x8A is 1/1024 s. Without the option the unit
        // is a microsecond. The value takes one octet and three of padding, and an end-of-options
        // entry follows.
        if (resolution >= 0)
            body += u16(9) + u16(1) + QByteArray(1, char(resolution)) + QByteArray(3, '\0') +
                    u16(0) + u16(0);
        return block(1, body);
    }
    // The upper half of the timestamp comes first in both byte orders; only the octets within each
    // half follow the section's order.
    QByteArray packet(quint32 interfaceId, quint64 stamp, const QByteArray& frame) const
    {
        return block(6, u32(interfaceId) + u32(quint32(stamp >> 32)) + u32(quint32(stamp)) +
                            u32(quint32(frame.size())) + u32(quint32(frame.size())) + frame);
    }
};

const Ng pcapngOrders[] = {{true}, {false}};

TEST_F(Capture, PcapngResolutionsAndInterfaces)
{
    for (const Ng& ng : pcapngOrders) {
        const char* order = ng.little ? "little-endian" : "big-endian";
        const QByteArray frame = ethernet(ipv4(hex("300003")));
        // Has no Ethernet header because it goes to interface 1, which is declared as raw IP.
        const QByteArray raw = ipv4(hex("31"));
        const quint64 micro = 1797469323123456ULL;
        // Interfaces 0 to 5 are declared in this order. Interface 5 has an unsupported link type
        // and interface 6 does not exist, which gives the 2 unsupported interface packets in the
        // log. Block type 3 holds a packet without a timestamp and is counted apart, while block
        // type 5 is passed over without a count. The last packet shows that reading goes on after
        // all of these.
        const QByteArray bytes =
            ng.section() + ng.interface(1) + ng.interface(101, 9) + ng.interface(1, 0x8A) +
            ng.interface(1, 18) + ng.interface(1, 0xBF) + ng.interface(147) +
            ng.packet(0, micro, frame) + ng.packet(1, micro * 1000 + 999, raw) +
            ng.packet(2, 1797469323ULL * 1024 + 1023, frame) +
            // 10^18 units per second: a fraction times 1000 does not fit 64 bits.
            ng.packet(3, 17ULL * 1000000000000000000ULL + 999999999999999999ULL, frame) +
            ng.packet(4, (1ULL << 62) * 3 + (1ULL << 61), frame) + ng.packet(5, 0, frame) +
            ng.packet(6, 0, frame) + ng.block(3, ng.u32(4) + QByteArray(4, '\0')) +
            ng.block(5, QByteArray(8, '\0')) + ng.packet(0, 2000000, frame);
        writeBytes(path("a.pcapng"), bytes);

        MessageLog log;
        auto reader = openReader(path("a.pcapng"), RecFile::PcapngCapture);
        ASSERT_TRUE(reader) << order;
        const auto read = readAll(*reader, 100, true);
        // Six datagrams and the end of the file remain from the nine packet blocks.
        ASSERT_EQ(read.size(), 7u) << order;
        EXPECT_EQ(read[0].time, utc(1797469323123)) << order;
        EXPECT_EQ(read[0].data, hex("300003")) << order;
        EXPECT_EQ(read[0].sourceAddress, QHostAddress(QStringLiteral("10.1.2.3"))) << order;
        EXPECT_EQ(read[0].destinationAddress, QHostAddress(QStringLiteral("192.168.0.9"))) << order;
        EXPECT_EQ(read[0].sourcePort, 4001) << order;
        EXPECT_EQ(read[0].destinationPort, 8600) << order;
        EXPECT_EQ(read[1].time, utc(1797469323123)) << order;
        EXPECT_EQ(read[1].data, hex("31")) << order;
        EXPECT_EQ(read[2].time, utc(1797469323999)) << order; // 1023/1024 s
        // 17 s and a fraction just below one second: the result stays at 17999 ms and does not
        // become 18000.
        EXPECT_EQ(read[3].time, utc(17999)) << order;
        EXPECT_EQ(read[4].time, utc(3500)) << order; // 2^62 units per second
        EXPECT_EQ(read[5].time, utc(2000)) << order;
        EXPECT_EQ(read[6].type, DataPacket::EndOfFile) << order;
        EXPECT_TRUE(log.contains(QStringLiteral(
            "pcapng file: link type 147 is not supported, packets of the interface are skipped.")))
            << order;
        EXPECT_TRUE(log.contains(QStringLiteral(
            "pcapng file: 0 non-IP, 0 non-UDP, 0 fragmented, 2 unsupported interface and 1 "
            "without timestamp packets skipped.")))
            << order;
    }
}

TEST_F(Capture, PcapngSectionsOfBothByteOrders)
{
    // Captures joined end to end: each section brings its own order and interfaces.
    const Ng little;
    const Ng big{false};
    const QByteArray frame = ethernet(ipv4(hex("300003")));
    // The middle section's Ethernet frame belongs to its interface 1. If the first section's
    // interface were kept, number 1 would be the raw IP one and the frame would not decode.
    writeBytes(path("b.pcapng"), big.section() + big.interface(1) + big.packet(0, 5000000, frame) +
                                     little.section() + little.interface(101) +
                                     little.interface(1) + little.packet(1, 6000000, frame) +
                                     big.section() + big.interface(1) +
                                     big.packet(0, 7000000, frame) + big.packet(1, 8000000, frame));
    MessageLog log;
    auto reader = openReader(path("b.pcapng"), RecFile::PcapngCapture);
    ASSERT_TRUE(reader);
    const auto read = readAll(*reader, 100, true);
    ASSERT_EQ(read.size(), 4u);
    // The stamps 5000000, 6000000 and 7000000 are microseconds, so the times are 5000, 6000 and
    // 7000 ms.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].type, DataPacket::Datagram) << i;
        EXPECT_EQ(read[i].time, utc(5000 + 1000 * qint64(i))) << i;
        EXPECT_EQ(read[i].data, hex("300003")) << i;
        EXPECT_EQ(read[i].sourcePort, 4001) << i;
        EXPECT_EQ(read[i].destinationPort, 8600) << i;
    }
    EXPECT_EQ(read[3].type, DataPacket::EndOfFile);
    // The third section describes its interfaces afresh: it has no interface 1.
    EXPECT_TRUE(log.contains(QStringLiteral("1 unsupported interface")));
}

TEST_F(Capture, PcapngDamage)
{
    for (const Ng& ng : pcapngOrders) {
        const QByteArray start = ng.section() + ng.interface(1);
        const QByteArray good = ng.packet(0, 1000000, ethernet(ipv4(hex("30"))));
        QByteArray badTrailer = good;
        // Changes the most significant octet of the trailing length, which is the last octet in
        // little-endian and the fourth from the end in big-endian order. The leading length stays
        // right, so only the comparison of the two can find the damage.
        badTrailer[ng.little ? badTrailer.size() - 1 : badTrailer.size() - 4] = 0x7F;
        // Two kinds of damage are told apart. When the block structure itself is broken, the next
        // block cannot be found and the reading ends with 8. When only the contents of a packet
        // block are wrong, as with a total of 20 or 500 captured octets announced for 8, the block
        // is left out and the good packet after it still arrives. 0x1000004 is 16 MiB plus 4, just
        // past the limit and still a multiple of 4. The section type 0A0D0D0A reads the same in
        // both orders, so it is written literally.
        const struct
        {
            const char* what;
            QByteArray bytes;
            bool opens;
            std::vector<int> types;
        } cases[] = {
            {"wrong magic", hex("0A0D0D0B") + start.mid(4), false, {}},
            {"only a section header", ng.section(), true, {7}},
            {"differing trailing length", start + good + badTrailer, true, {1, 8}},
            {"total length below 12", start + ng.u32(6) + ng.u32(8) + ng.u32(8), true, {8}},
            {"section header below 28",
             hex("0A0D0D0A") + ng.u32(24) + ng.u32(0x1A2B3C4D) + QByteArray(12, '\0'),
             true,
             {8}},
            {"total length above 16 MiB", start + ng.u32(6) + ng.u32(0x1000004), true, {8}},
            {"length beyond the file",
             start + ng.u32(6) + ng.u32(0x100000) + QByteArray(100, '\0'),
             true,
             {8}},
            {"unknown byte-order magic",
             hex("0A0D0D0A") + ng.u32(28) + ng.u32(0x11223344) + QByteArray(16, '\0'),
             true,
             {8}},
            {"byte-order magic with its halves swapped",
             hex("0A0D0D0A") + ng.u32(28) + ng.u32(0x3C4D1A2B) + QByteArray(16, '\0'),
             true,
             {8}},
            {"block before any section",
             ng.u32(1) + ng.u32(20) + QByteArray(12, '\0') + ng.u32(20),
             false,
             {}},
            {"cut block header", start + good + good.left(5), true, {1, 8}},
            {"packet block shorter than 32",
             start + ng.block(6, QByteArray(8, '\0')) + good,
             true,
             {1, 7}},
            {"captured length beyond block",
             start +
                 ng.block(6, ng.u32(0) + ng.u32(0) + ng.u32(0) + ng.u32(500) + ng.u32(500) +
                                 QByteArray(8, '\0')) +
                 good,
             true,
             {1, 7}},
        };
        for (const auto& c : cases) {
            const std::string what =
                std::string(c.what) + (ng.little ? ", little-endian" : ", big-endian");
            writeBytes(path("d.pcapng"), c.bytes);
            MessageLog log;
            PcapngFileReader reader;
            const bool opened = reader.open(path("d.pcapng"), RecFile::PcapngCapture);
            std::vector<int> types;
            if (opened) {
                for (const DataPacket& packet : readAll(reader, 100, true))
                    types.push_back(packet.type);
            }
            // A reader may refuse such a file in open() or at its first read. Both are accepted,
            // but in the second case the error must be the only packet.
            if (!c.opens && opened) {
                EXPECT_EQ(types, std::vector<int>{8}) << what; // refused at the first block
            } else {
                EXPECT_EQ(opened, c.opens) << what;
                EXPECT_EQ(types, c.types) << what;
            }
            if (!types.empty() && types.back() == DataPacket::ReadError) {
                EXPECT_TRUE(log.contains(QStringLiteral("pcapng file: corrupted block."))) << what;
            }
            reader.close();
        }
    }
}

TEST_F(Capture, PcapngResetAfterSkippedTail)
{
    const Ng ng;
    // The last block is an ARP frame, so the second read skips it and meets the end of the file in
    // the same call.
    writeBytes(path("r.pcapng"),
               ng.section() + ng.interface(1) + ng.packet(0, 1000000, ethernet(ipv4(hex("30")))) +
                   ng.packet(0, 2000000, ethernet(QByteArray(28, '\0'), hex("0806"))));
    auto reader = openReader(path("r.pcapng"), RecFile::PcapngCapture);
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAll(*reader, 100, true).size(),
              2u); // packet, then the end within the skipped tail
    // The reader has closed itself at the end, so reset() has to make it readable again and not
    // just move a position.
    EXPECT_FALSE(reader->isOpen());
    reader->reset();
    const DataPacket again = reader->read();
    EXPECT_EQ(again.type, DataPacket::Datagram);
    EXPECT_EQ(again.data, hex("30"));
}

// A recording of a header and 4 GiB of octets that hold nothing to deliver (a sparse
// file): with a scan limit, a read gives up after the limit instead of reading on for
// minutes, and the next read goes on from there.
TEST_F(Capture, ScanLimitBoundsTheSearchForAPacket)
{
    const struct
    {
        const char* name;
        QByteArray header;
        RecFile::Format format;
    } files[] = {
        {"zeros.pcap", Pc().header(), RecFile::PcapCapture},
        {"zeros.reb", QByteArray("REB2"), RecFile::BinaryRecording},
    };
    for (const auto& f : files) {
        writeBytes(path(f.name), f.header);
        QFile file(path(f.name));
        // The 4 is widened before the shift, since 4 GiB does not fit an int. Growing the file
        // fills it with zeros. In the pcap file each 16 of them read as a record with no data,
        // which holds no IP packet.
        if (!file.resize(f.header.size() + (qint64(4) << 30)))
            GTEST_SKIP() << "no room for a sparse 4 GiB file";
        auto reader = openReader(path(f.name), f.format);
        ASSERT_TRUE(reader) << f.name;
        // The limit is 1 MiB, so three reads cover only a small part of the 4 GiB. That is why the
        // end must not be reported after any of them.
        reader->setScanLimit(1 << 20);
        for (int i = 0; i < 3; ++i) {
            const DataPacket packet = reader->read();
            EXPECT_EQ(packet.type, DataPacket::Nothing) << f.name;
            EXPECT_TRUE(packet.data.isEmpty()) << f.name;
            EXPECT_FALSE(reader->atEnd()) << f.name;
        }
        reader->close();
        QFile::remove(path(f.name));
    }
}

} // namespace
