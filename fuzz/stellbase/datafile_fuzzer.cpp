// Feeds the reference data file loader with arbitrary input. The first octet
// picks the mode: even, the rest is the file as it is (exercising the envelope
// and zlib checks); odd, the rest is a payload that is wrapped in a valid
// envelope first (exercising the six block readers), and is also read from a
// device of unknown length, which takes the other string reader: both readings
// must agree. Whatever loads must save and load back to the same bytes.

#include "stellbase.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace velmara::stellbase;

namespace {

std::unique_ptr<QTemporaryDir> g_dir;
QString g_path;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray serialise(Stellbase& db)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    db.getRegionDict().saveToDataStream(out);
    db.getCountryDict().saveToDataStream(out);
    db.getICAOAddrDict().saveToDataStream(out);
    db.getSACDict().saveToDataStream(out);
    db.getSensorDict().saveToDataStream(out);
    db.getAircraftDict().saveToDataStream(out);
    return bytes;
}

class SequentialSource : public QIODevice
{
public:
    explicit SequentialSource(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_data.size() - m_at);
        memcpy(data, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

bool deserialise(Stellbase& db, QDataStream& in)
{
    return db.getRegionDict().loadFromDataStream(in) &&
           db.getCountryDict().loadFromDataStream(in) &&
           db.getICAOAddrDict().loadFromDataStream(in) && db.getSACDict().loadFromDataStream(in) &&
           db.getSensorDict().loadFromDataStream(in) && db.getAircraftDict().loadFromDataStream(in);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/stellbase-fuzz-XXXXXX"));
    g_path = g_dir->filePath(QStringLiteral("stellbase.dat"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray content = (data[0] & 1) ? qCompress(rest, 1) : rest;
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(content);
    }

    Stellbase db;
    const bool loaded = db.loadFromDataFile(QFileInfo(g_path));

    // Lookups on whatever was loaded must not misbehave.
    const unsigned int addr = size >= 4 ? (data[1] << 16 | data[2] << 8 | data[3]) : 0;
    db.getICAOAddrDict().getICAOAddrInfo(ICAOAddr(addr));
    db.getSACDict().getSACInfoList(addr & 0xFF);
    db.getSACDict().getSACInfo(Region(), addr & 0xFF);
    db.getSensorDict().getSensorInfoList(addr >> 16, addr & 0xFF);
    db.getAircraftDict().getAircraft(addr);

    if (loaded) {
        const QByteArray once = serialise(db);
        Stellbase again;
        QDataStream in(once);
        if (!deserialise(again, in) || serialise(again) != once)
            __builtin_trap();
    }
    if (data[0] & 1) {
        SequentialSource device(rest);
        QDataStream in(&device);
        Stellbase other;
        const bool read = deserialise(other, in) && in.status() == QDataStream::Ok;
        if (read != loaded || (loaded && serialise(other) != serialise(db)))
            __builtin_trap();
    }
    return 0;
}
