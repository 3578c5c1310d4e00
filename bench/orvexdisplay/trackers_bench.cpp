// Trackers on real recordings, one core: block split, disassembly and track
// update of CAT048 and CAT010 (target: at least 1 million records per second),
// and frame decoding plus ADS-B track update of a Beast capture (target: at
// least 1 million frames per second). Prints records or frames per second.
#include "hex.h"
#include "pipeline/adsbgroundtracker.h"
#include "pipeline/radartracker.h"
#include "pipeline/smrtracker.h"
#include "projector.h"

#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <fstream>
#include <iterator>

namespace {

std::vector<kit::Octets> blocksOf(const char* file)
{
    const std::string path = kit::data_file(file);
    return path.empty() ? std::vector<kit::Octets>() : kit::split_blocks(kit::read_file(path));
}

enum Stage
{
    Split,
    Disassemble,
    Update
};

template <class Tracker, class Info, int Category>
void recordings(benchmark::State& state, const char* file)
{
    const std::vector<kit::Octets> blocks = blocksOf(file);
    if (blocks.empty()) {
        state.SkipWithError("recording not found");
        return;
    }
    auto clock = QSharedPointer<ManualClock>::create();
    auto store = QSharedPointer<TrackManager>::create();
    store->setClock(clock);
    MercatorProjector projector;
    auto sensor = QSharedPointer<Info>::create();
    sensor->setLocation(QGeoCoordinate(41.3, 2.1));
    Tracker tracker(sensor, store, &projector);
    const Stage stage = Stage(state.range(0));
    ast_datablock_t block{};
    int64_t records = 0;
    for (auto _ : state) {
        for (const kit::Octets& octets : blocks) {
            if (octets[0] != Category)
                continue;
            ast_datablock_decode_into(&block, octets.data(), octets.size(), AST_UAP_STANDARD);
            records += int64_t(block.record_count);
            if (stage == Disassemble) {
                for (uint64_t r = 0; r < block.record_count; ++r) {
                    if constexpr (Category == 48)
                        benchmark::DoNotOptimize(ast_datarecord_048_disassemble(block.records[r]));
                    else
                        benchmark::DoNotOptimize(ast_datarecord_010_disassemble(block.records[r]));
                }
            } else if (stage == Update) {
                tracker.procAsterixBlock(&block);
            }
        }
        clock->advanceMs(100);
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

void cat048(benchmark::State& state)
{
    recordings<RadarTracker, RadarSensorInfo, 48>(state, "asterix/cat048_bcn.ast");
}
void cat010(benchmark::State& state)
{
    recordings<SmrTracker, SmrSensorInfo, 10>(state, "asterix/cat010_smr.ast");
}

void beast(benchmark::State& state)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto frames = velmara::modes::ModeSEncapsulation::extractBeast(stream);
    if (frames.empty()) {
        state.SkipWithError("capture.beast not found");
        return;
    }
    auto store = QSharedPointer<TrackManager>::create();
    store->setClock(QSharedPointer<ManualClock>::create());
    MercatorProjector projector;
    AdsbTracker tracker(QSharedPointer<AdsbSensorInfo>::create(), store, &projector);
    velmara::modes::ModeSDecoder decoder;
    int64_t count = 0;
    for (auto _ : state) {
        for (const auto& frame : frames)
            if (auto message = decoder.decode(velmara::modes::ModeSMessage::Downlink, frame))
                tracker.procModeSMsg(message);
        count += int64_t(frames.size());
    }
    state.counters["frames/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
}

} // namespace

// Argument: 0 block split only, 1 split and disassembly, 2 split and track update.
BENCHMARK(cat048)->Arg(Split)->Arg(Disassemble)->Arg(Update)->Unit(benchmark::kMillisecond);
BENCHMARK(cat010)->Arg(Split)->Arg(Disassemble)->Arg(Update)->Unit(benchmark::kMillisecond);
BENCHMARK(beast)->Unit(benchmark::kMillisecond);

// The Mode S library writes its information lines to the standard error stream
// when no handler is registered, one per all-call reply with an interrogator
// code it does not accept: the capture has 174 of them, logged again in every
// iteration. Only warnings are of interest here. The trackers' stores start
// their ageing timers, which want an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    velmara::modes::Log::setShowLevel(velmara::modes::Log::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
