// Reading speed of large recordings: a native binary recording and a pcap capture of
// about 150 MB each, made in a temporary folder and removed afterwards. Target: at
// least 500 MB of file per second.
#include "filereader.h"
#include "filewriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <random>

using namespace velmara::recorvo;

namespace {

constexpr qint64 targetSize = 150LL * 1000 * 1000;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A pool of payloads of the sizes of typical surveillance datagrams.
const QList<QByteArray>& payloads()
{
    static const QList<QByteArray> pool = [] {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> size(48, 1400);
        QList<QByteArray> list;
        for (int n = 0; n < 1024; ++n) {
            QByteArray data(size(random), Qt::Uninitialized);
            for (qsizetype i = 0; i < data.size(); ++i)
                data[i] = char(random());
            data[0] = 48;
            list.append(data);
        }
        return list;
    }();
    return pool;
}

struct Figures
{
    qint64 bytes = 0;
    qint64 packets = 0;
    double seconds = 0;
};

Figures readAll(const QString& path, RecFile::Format format)
{
    Figures figures;
    figures.bytes = QFileInfo(path).size();
    QElapsedTimer timer;
    timer.start();
    FileReader* reader = FileReader::create(format);
    if (!reader->open(path, format)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(1);
    }
    while (!reader->atEnd()) {
        const DataPacket packet = reader->read();
        if (packet.type == DataPacket::EndOfFile || packet.type == DataPacket::ReadError)
            break;
        if (!packet.data.isEmpty())
            ++figures.packets;
    }
    reader->close();
    delete reader;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    return figures;
}

void print(const char* what, const Figures& f)
{
    std::printf("%-28s %8.1f MB  %9lld packets  %7.3f s  %8.1f MB/s\n", what, f.bytes / 1e6,
                static_cast<long long>(f.packets), f.seconds, f.bytes / 1e6 / f.seconds);
}

Figures writeRecording(const QString& path)
{
    Figures figures;
    QElapsedTimer timer;
    timer.start();
    FileWriter* writer = FileWriter::create(RecFile::BinaryRecording);
    writer->open(path, RecFile::BinaryRecording);
    QDateTime time(QDate(2026, 12, 17), QTime(1, 0), Qt::UTC);
    qint64 written = 0;
    while (written < targetSize) {
        DataPacket packet(payloads()[figures.packets % payloads().size()]);
        packet.time = time.addMSecs(figures.packets * 7);
        writer->write(packet);
        written += packet.data.size() + 25;
        ++figures.packets;
    }
    writer->close();
    delete writer;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    figures.bytes = QFileInfo(path).size();
    return figures;
}

void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendBe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void writeCapture(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    chunk.reserve(2 << 20);
    appendLe32(chunk, 0xA1B2C3D4);
    chunk.append("\x02\x00\x04\x00", 4);
    appendLe32(chunk, 0);
    appendLe32(chunk, 0);
    appendLe32(chunk, 65535);
    appendLe32(chunk, 1);
    qint64 written = 0;
    for (quint32 n = 0; written < targetSize; ++n) {
        const QByteArray& data = payloads()[n % payloads().size()];
        const quint16 udpLength = quint16(data.size() + 8);
        const quint16 ipLength = quint16(udpLength + 20);
        QByteArray frame;
        frame.append("\xFF\xFF\xFF\xFF\xFF\xFF\x02\x00\x00\x00\x00\x01\x08\x00", 14);
        frame.append("\x45\x00", 2);
        appendBe16(frame, ipLength);
        frame.append("\x12\x34\x00\x00\x40\x11\x00\x00\x0A\x01\x02\x03\xE8\x02\x01\x1F", 16);
        appendBe16(frame, 21124);
        appendBe16(frame, 8600);
        appendBe16(frame, udpLength);
        appendBe16(frame, 0);
        frame.append(data);
        appendLe32(chunk, 1797469323 + n / 100);
        appendLe32(chunk, (n % 100) * 10000);
        appendLe32(chunk, quint32(frame.size()));
        appendLe32(chunk, quint32(frame.size()));
        chunk.append(frame);
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.resize(0);
        }
    }
    file.write(chunk);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString recording = dir.filePath(QStringLiteral("large.reb"));
    const QString capture = dir.filePath(QStringLiteral("large.pcap"));

    print("native binary, write", writeRecording(recording));
    print("native binary, read", readAll(recording, RecFile::BinaryRecording));
    QFile::remove(recording);

    writeCapture(capture);
    print("pcap, read", readAll(capture, RecFile::PcapCapture));
    QFile::remove(capture);
    std::printf("target: at least 500 MB/s when reading\n");
    return 0;
}
