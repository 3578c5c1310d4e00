/*
 * Turns the raw octets of one radar message into a north marker or a plot and track message.
 * AleniaSirMRadarMessage::parse checks the overall length, then picks a parser by the first octet.
 * Each parser checks its own length and fixed octets before it reads further, because the Octets
 * reader does no bounds checks. Input that fails a check gives a null pointer, so no half-filled
 * message gets out. The plot and track readers share the helpers for altitude and for the Mode 3/A
 * code with its status.
 */
#include "aleniasirmmessage.h"

namespace {

constexpr int MinLength = 3;
// Leaves room for 125 words after the 5 header octets: 20 plots take 245 octets and fit, while 21
// would take 257 and are refused.
constexpr int MaxLength = 256;
constexpr quint8 NorthMarkerType = 0x41;
constexpr quint8 DataType = 0x81;
constexpr int PlotOctets = 12;
constexpr int TrackOctets = 28;
// The lowest 16-bit value, used on the wire for "no value" in altitude and velocity.
constexpr qint16 Absent = -32768;

// Reads a checked byte string; every caller has checked the length first.
class Octets
{
public:
    // Holds a reference, not a copy, so the byte array must outlive the reader.
    explicit Octets(const QByteArray& data) : m_data(data) {}

    quint8 u8(int at) const { return quint8(m_data[at]); }
    quint16 u16(int at) const { return quint16(u8(at) | u8(at + 1) << 8); }
    qint16 s16(int at) const { return qint16(u16(at)); }
    // The upper half is widened before the shift, as shifting a promoted 16-bit value by 16 could
    // reach the sign bit of an int.
    quint32 u32(int at) const { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; }
    bool bit(quint16 word, int n) const { return (word >> n) & 1; }

    // Four BCD digits: the higher-addressed octet carries the first two, the
    // lower one the last two; read as an octal code.
    int mode3A(int at) const
    {
        // Octets 0x34, 0x12 give 1*512 + 2*64 + 3*8 + 4 = 668, which is octal 1234.
        const quint8 low = u8(at), high = u8(at + 1);
        return (high >> 4) * 512 + (high & 0xF) * 64 + (low >> 4) * 8 + (low & 0xF);
    }

private:
    const QByteArray& m_data;
};

// The code is stored whatever its status says; readers must go through mode3AValid(), which asks
// for status 3.
void readStatusWord(const Octets& in, quint16 word, int mode3AAt, AleniaSirMReport& report)
{
    report.mode3ACode = in.mode3A(mode3AAt);
    report.mode3AStatus = (word >> 5) & 0x7;
    report.mode3AStatusSet = report.mode3AStatus != 0;
}

// An absent altitude keeps the raw -32768 in the field, so test altitudePresent before using it.
void readAltitude(const Octets& in, int at, AleniaSirMReport& report)
{
    report.altitude = in.s16(at);
    report.altitudePresent = report.altitude != Absent;
}

AleniaSirMRadarDataMessage::PlotRecord readPlot(const Octets& in, int at)
{
    AleniaSirMRadarDataMessage::PlotRecord plot;
    const quint16 w0 = in.u16(at);
    // Bits 13 and 14: a word of 0x6000 gives 3, both primary and secondary.
    plot.detectionType = (w0 >> 13) & 0x3;
    plot.field2 = (w0 >> 11) & 0x3;
    plot.field3 = (w0 >> 8) & 0x3;
    plot.flag1 = in.bit(w0, 2);
    plot.flag2 = in.bit(w0, 0);
    plot.x = in.s16(at + 2);
    plot.y = in.s16(at + 4);
    readAltitude(in, at + 6, plot);
    const quint16 w5 = in.u16(at + 10);
    plot.flag3 = in.bit(w5, 15);
    plot.flag4 = in.bit(w5, 13);
    plot.field4 = (w5 >> 8) & 0xF;
    plot.field5 = w5 & 0xF;
    readStatusWord(in, w5, at + 8, plot);
    return plot;
}

AleniaSirMRadarDataMessage::TrackRecord readTrack(const Octets& in, int at)
{
    AleniaSirMRadarDataMessage::TrackRecord track;
    track.trackNumber = in.u16(at) & 0xFFF;
    const quint16 w1 = in.u16(at + 2);
    track.detectionType = (w1 >> 13) & 0x3;
    track.field2 = (w1 >> 11) & 0x3;
    track.flags[0] = in.bit(w1, 10);
    track.field3 = (w1 >> 8) & 0x3;
    track.flags[1] = in.bit(w1, 7);
    track.flags[2] = in.bit(w1, 6);
    track.verticalTrend = (w1 >> 4) & 0x3;
    track.flags[3] = in.bit(w1, 3);
    track.flags[4] = in.bit(w1, 2);
    track.flags[5] = in.bit(w1, 1);
    track.coasting = in.bit(w1, 0);
    track.x = in.s16(at + 4);
    track.y = in.s16(at + 6);
    track.vx = in.s16(at + 8);
    track.vxPresent = track.vx != Absent;
    track.vy = in.s16(at + 10);
    track.vyPresent = track.vy != Absent;
    readAltitude(in, at + 12, track);
    const quint16 w8 = in.u16(at + 16);
    // Bits 15 down to 12 go to flags[6] to flags[9], so the highest bit comes first.
    for (int i = 0; i < 4; ++i)
        track.flags[6 + i] = in.bit(w8, 15 - i);
    track.field4 = (w8 >> 8) & 0xF;
    track.field5 = w8 & 0xF;
    readStatusWord(in, w8, at + 14, track);
    track.field6 = in.u16(at + 18) & 0xFFF;
    track.field7 = in.u16(at + 20) & 0x3FFF;
    const quint16 w11 = in.u16(at + 22);
    track.cancelled = in.bit(w11, 15);
    // Bit 15 is the cancelled flag, so bits 14 down to 12 fill flags[10] to flags[12] and the low
    // 12 bits stay for the time.
    for (int i = 0; i < 3; ++i)
        track.flags[10 + i] = in.bit(w11, 14 - i);
    track.timeField = w11 & 0xFFF;
    track.verticalRate = in.s16(at + 24);
    // Here zero stands for no rate, unlike the velocities, where -32768 does.
    track.verticalRatePresent = track.verticalRate != 0;
    track.byteValue2 = qint8(in.u8(at + 26));
    track.byteValue1 = qint8(in.u8(at + 27));
    return track;
}

QSharedPointer<AleniaSirMRadarMessage> parseNorthMarker(const QByteArray& data)
{
    // Making the reader before the length check is harmless, since it touches no octet until
    // asked.
    const Octets in(data);
    // Octet 2, the marker code, is 0x07 or 0x0F.
    if (data.size() < 7 || (in.u16(1) & 0xF700) != 0x0700)
        return {};
    auto marker = QSharedPointer<AleniaSirMRadarNorthMarkerMessage>::create();
    const quint8 status = in.u8(1);
    marker->northNotSynchronized = in.bit(status, 0);
    marker->clockNotSynchronized = in.bit(status, 1);
    marker->statusFlag3 = in.bit(status, 2);
    marker->statusFlag4 = in.bit(status, 3);
    marker->markerCode = in.u8(2);
    marker->timeCount1 = in.u16(3);
    marker->timeCount2 = in.u16(5);
    // The third count takes octets 7 to 10, so shorter messages leave it at 0.
    if (data.size() >= 11)
        marker->timeCount3 = in.u32(7);
    return marker;
}

QSharedPointer<AleniaSirMRadarMessage> parseData(const QByteArray& data)
{
    const Octets in(data);
    if (data.size() < 5 || in.u8(2) != 0x07)
        return {};
    // P and T count 16-bit words of plot and track data; they fill the rest of
    // the message exactly, in whole records.
    const int plotWords = in.u8(3), trackWords = in.u8(4);
    // With P = 12 and T = 14 the size must be 2 * 26 + 5 = 57: two plots at offsets 5 and 17, one
    // track at 29. Because the sum is exact, the loops below cannot read past the end. P = T = 0
    // in 5 octets is accepted and gives empty lists.
    if (data.size() != 2 * (plotWords + trackWords) + 5 || plotWords % (PlotOctets / 2) != 0 ||
        trackWords % (TrackOctets / 2) != 0)
        return {};
    auto message = QSharedPointer<AleniaSirMRadarDataMessage>::create();
    const quint8 header = in.u8(1);
    message->azimuthSector = header & 0xF;
    message->azimuthSectorValid = in.bit(header, 5);
    message->statusFlagB = !in.bit(header, 6);
    message->statusFlagA = !in.bit(header, 7);
    message->messageCode = in.u8(2);
    message->countWord = quint16(plotWords * 256 + trackWords);
    message->plots.reserve(plotWords / (PlotOctets / 2));
    for (int at = 5; at < 5 + 2 * plotWords; at += PlotOctets)
        message->plots.append(readPlot(in, at));
    message->tracks.reserve(trackWords / (TrackOctets / 2));
    for (int at = 5 + 2 * plotWords; at < data.size(); at += TrackOctets)
        message->tracks.append(readTrack(in, at));
    return message;
}

} // namespace

AleniaSirMRadarMessage::~AleniaSirMRadarMessage() = default;

QString AleniaSirMReport::mode3AText() const
{
    if (!mode3AValid())
        return QString();
    // The padding keeps leading zeros: code 17 is octal 21 and is shown as 0021.
    return QString::number(mode3ACode, 8).rightJustified(4, QLatin1Char('0'));
}

QSharedPointer<AleniaSirMRadarMessage> AleniaSirMRadarMessage::parse(const QByteArray& data)
{
    // The lower bound also makes reading the first octet below valid.
    if (data.size() < MinLength || data.size() > MaxLength)
        return {};
    switch (quint8(data[0])) {
    case NorthMarkerType:
        return parseNorthMarker(data);
    case DataType:
        return parseData(data);
    default:
        return {};
    }
}
