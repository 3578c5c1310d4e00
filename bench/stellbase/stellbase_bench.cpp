// Cost of one country lookup over an allocation table of realistic size, and
// the load time of a data file holding 200,000 aircraft.

#include "stellbase.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace velmara::stellbase;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Payload
{
    QByteArray bytes;
    void u32(quint32 v)
    {
        char raw[4];
        qToBigEndian(v, raw);
        bytes.append(raw, 4);
    }
    void str(const QString& s)
    {
        u32(quint32(s.size() * 2));
        for (QChar c : s)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    void country(int i)
    {
        bytes.append(char(1));
        str(QStringLiteral("C%1").arg(i % 100, 2, 10, QLatin1Char('0')).left(2));
        str(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')).left(3));
        str(QStringLiteral("Country number %1").arg(i));
        str(QStringLiteral("The Republic of Country number %1").arg(i));
        str(QStringLiteral("国家%1").arg(i));
    }
};

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& payload)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(qCompress(payload, 9));
    return path;
}

// About 300 blocks of the sizes ICAO hands out (from 2^18 addresses down to
// 2^10), laid out across the address space in ascending order, with gaps.
QByteArray allocationPayload(int& blockCount)
{
    std::mt19937 rng(7);
    const int bitsChoice[] = {18, 15, 15, 12, 12, 12, 10, 10, 10, 10, 10, 10};
    Payload blocks;
    quint32 next = 0x004000;
    blockCount = 0;
    while (blockCount < 300) {
        const int bits = bitsChoice[rng() % std::size(bitsChoice)];
        const quint32 size = 1u << bits;
        const quint32 addr = (next + size - 1) & ~(size - 1);
        if (addr + size > 0x1000000)
            break;
        blocks.u32(addr);
        blocks.u32(0xFFFFFFu & ~(size - 1));
        blocks.country(blockCount);
        ++blockCount;
        next = addr + size + (rng() % 8 == 0 ? size : 0);
    }
    Payload p;
    p.u32(0);
    p.u32(0);
    p.u32(quint32(blockCount));
    p.bytes.append(blocks.bytes);
    p.u32(0);
    p.u32(0);
    p.u32(0);
    return p.bytes;
}

void BM_CountryLookup(benchmark::State& state)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    int blockCount = 0;
    Stellbase db;
    if (!db.loadFromDataFile(QFileInfo(
            writeFile(dir, QStringLiteral("blocks.dat"), allocationPayload(blockCount))))) {
        state.SkipWithError("load failed");
        return;
    }
    std::mt19937 rng(11);
    std::vector<unsigned int> addrs(4096);
    for (unsigned int& a : addrs)
        a = rng() & 0xFFFFFF;
    const ICAOAddrDictionary& dict = db.getICAOAddrDict();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const ICAOAddrInfo info = dict.getICAOAddrInfo(addrs[i++ & 4095]);
        hits += info.isValid();
        benchmark::DoNotOptimize(info);
    }
    state.counters["blocks"] = blockCount;
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_CountryLookup);

QByteArray aircraftPayload(int count)
{
    // Regions, countries, blocks, SAC areas and sensors empty; then the aircraft.
    Payload p;
    p.bytes = QByteArray(20, '\0');
    p.u32(quint32(count));
    const char* types[] = {"A320", "B738", "A359", "E190", "B77W", "AT76"};
    for (int i = 0; i < count; ++i) {
        const quint32 addr = 0x400000 + quint32(i) * 37;
        p.u32(addr);
        p.bytes.append(char(1));
        p.u32(addr);
        p.str(QStringLiteral("REG-%1").arg(i, 6, 10, QLatin1Char('0')));
        p.str(QString::fromLatin1(types[i % 6]));
        p.str(QStringLiteral("Aircraft type description %1").arg(i % 6));
        p.str(QStringLiteral("Operator %1").arg(i % 500));
    }
    return p.bytes;
}

void BM_LoadDataFile200kAircraft(benchmark::State& state)
{
    qInstallMessageHandler(quiet);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("aircraft.dat"), aircraftPayload(200000));
    const qint64 fileSize = QFileInfo(path).size();
    for (auto _ : state) {
        Stellbase db;
        if (!db.loadFromDataFile(QFileInfo(path))) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(db.getAircraftDict().getAircraft(0x400000u));
    }
    state.counters["file_octets"] = double(fileSize);
}
BENCHMARK(BM_LoadDataFile200kAircraft)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
