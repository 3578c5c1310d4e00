// Turns a Beast capture into the native recording that the start command
// replays: the frames keep their bytes, grouped into one packet per tenth of a
// second of receiver time, as a receiver's UDP feed would deliver them.
//
//   orvexdisplay_make_sample capture.beast "2018-04-03T19:02:28.136Z" out.reb

#include "datapacket.h"
#include "filewriter.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <memory>

using velmara::recorvo::DataPacket;
using velmara::recorvo::FileWriter;
using velmara::recorvo::RecFile;

namespace {

constexpr unsigned char kEscape = 0x1A;
constexpr double kTicksPerMs = 12000.0; // the receiver counts at 12 MHz
constexpr qint64 kPacketMs = 100;

// Length of a frame's body (time stamp, level, message) by its type, 0 for
// types this capture should not hold.
int bodyLength(unsigned char type)
{
    switch (type) {
    case '1':
        return 6 + 1 + 2;
    case '2':
        return 6 + 1 + 7;
    case '3':
        return 6 + 1 + 14;
    default:
        return 0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s capture.beast start-time-utc out.reb\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = in.readAll();
    const QDateTime start = QDateTime::fromString(QString::fromLatin1(argv[2]), Qt::ISODateWithMs);
    if (!start.isValid()) {
        std::fprintf(stderr, "bad start time %s\n", argv[2]);
        return 2;
    }
    std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
    if (!writer || !writer->open(QString::fromLocal8Bit(argv[3]), RecFile::BinaryRecording)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }

    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    bool haveFirst = false;
    unsigned long long firstTicks = 0;
    qint64 packetStartMs = -1;
    QByteArray packet;
    int frames = 0, packets = 0;
    const auto flush = [&] {
        if (packet.isEmpty())
            return true;
        DataPacket out(packet);
        out.type = DataPacket::DateTime;
        out.time = start.addMSecs(packetStartMs);
        packet.clear();
        ++packets;
        return writer->write(out);
    };
    while (i + 1 < n) {
        const int length = p[i] == kEscape ? bodyLength(p[i + 1]) : 0;
        if (!length) {
            ++i;
            continue;
        }
        // Unescape the body while finding where the frame ends in the file.
        unsigned char body[6 + 1 + 14];
        qsizetype j = i + 2;
        int k = 0;
        while (k < length && j < n) {
            if (p[j] == kEscape) {
                if (j + 1 >= n || p[j + 1] != kEscape)
                    break; // a new frame starts: this one is cut
                ++j;
            }
            body[k++] = p[j++];
        }
        if (k < length) {
            i = j;
            continue;
        }
        unsigned long long ticks = 0;
        for (int b = 0; b < 6; ++b)
            ticks = (ticks << 8) | body[b];
        if (!haveFirst) {
            firstTicks = ticks;
            haveFirst = true;
        }
        const qint64 ms = ticks >= firstTicks ? qint64((ticks - firstTicks) / kTicksPerMs) : 0;
        if (packetStartMs < 0 || ms >= packetStartMs + kPacketMs) {
            if (!flush())
                return 1;
            packetStartMs = ms - ms % kPacketMs;
        }
        packet.append(bytes.constData() + i, j - i);
        ++frames;
        i = j;
    }
    if (!flush() || !writer->close()) {
        std::fprintf(stderr, "writing %s failed\n", argv[3]);
        return 1;
    }
    std::printf("%d frames in %d packets\n", frames, packets);
    return 0;
}
