// Trackers on real recordings, one core: decoding alone against decoding plus
// track update, for CAT048, CAT010, CAT021 and a Beast capture. Targets:
// decode + track at least 70 % of decode alone for each, and at least 1 million
// CAT048 records per second decoded and tracked on a quiet machine.
//
// Judged by the clock, on one core, from the least CPU time per pass of many
// repetitions (a loaded machine only ever adds time):
//   taskset -c 5 <this> --benchmark_min_time=0.2 --benchmark_repetitions=15
// prints the table (with "_min" rows among the aggregates, whose rate columns
// are the least rates, not the rates of the least times), then per
// recording the least times of decoding alone and of decoding and tracking,
// their rates, and the share: decode's time over decode + track's. With one
// repetition the shares come from the single runs. The share of the medians
// follows: on a machine whose speed drifts while it runs, add
//   --benchmark_enable_random_interleaving=true
// so that the repetitions of both stages alternate and meet the same speeds;
// the least times then come from whichever moment was fastest, the medians
// do not.
//
// Instruction counts, undisturbed by load but blind to latency (divisions,
// cache misses, locked operations cost many cycles each):
//   valgrind --tool=callgrind --toggle-collect='*measuredPass*' <this>
//   --benchmark_filter='cat048/1' --benchmark_min_time=0.01
// counts only the measured passes, each one call of measuredPass; the pass
// that brings the trackers to their steady state is not counted. Divide the
// total by the Iterations column (the measured passes, usually 1 under
// callgrind) times the "per pass" column (records or frames of one pass). The
// call counts callgrind_annotate shows count the calls of the uncounted pass
// as well, twice the measured calls for one iteration; the instructions do not.
#include "hex.h"
#include "pipeline/adsbgroundtracker.h"
#include "pipeline/radartracker.h"
#include "pipeline/smrtracker.h"
#include "projector.h"

#include "adsbtracker.h"
#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include <unistd.h>

namespace {

enum Stage
{
    DecodeOnly,
    DecodeAndTrack
};

// One pass over a recording; kept out of line so that a profiler can count it.
[[gnu::noinline]] int64_t measuredPass(const std::function<int64_t()>& pass)
{
    return pass();
}

// Runs passes until the benchmark has enough, after one pass that brings the
// trackers to their steady state (tracks made, trails grown).
void runPasses(benchmark::State& state, const std::function<int64_t()>& pass, const char* unit)
{
    const int64_t perPass = pass();
    int64_t count = 0;
    for (auto _ : state)
        count += measuredPass(pass);
    state.counters[unit] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
    state.counters["per pass"] = double(perPass);
}

std::vector<kit::Octets> blocksOf(const char* file, int category)
{
    const std::string path = kit::data_file(file);
    std::vector<kit::Octets> blocks;
    if (!path.empty())
        for (kit::Octets& octets : kit::split_blocks(kit::read_file(path)))
            if (!octets.empty() && octets[0] == category)
                blocks.push_back(std::move(octets));
    return blocks;
}

// Decoding alone fills one structure in place, as the trackers do.
template <int Category>
struct Disassembly
{
    void operator()(const ast_datarecord_t& record)
    {
        if constexpr (Category == 48)
            benchmark::DoNotOptimize(ast_datarecord_048_disassemble_into(&record, &flat));
        else if constexpr (Category == 10)
            benchmark::DoNotOptimize(ast_datarecord_010_disassemble_into(&record, &flat));
        else
            benchmark::DoNotOptimize(ast_datarecord_021_disassemble_into(&record, &flat));
    }

    std::conditional_t<Category == 48, ast_cat048_t,
                       std::conditional_t<Category == 10, ast_cat010_t, ast_cat021_t>>
        flat{};
};

template <class Tracker, class Info, int Category>
void recordings(benchmark::State& state, const char* file, ast_uap_t uap = AST_UAP_STANDARD)
{
    const std::vector<kit::Octets> blocks = blocksOf(file, Category);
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
    // On the heap, as the engine makes its trackers: where the stack puts the
    // tracker's decode buffer moves a pass by more than the tracking costs.
    const auto owned = std::make_unique<Tracker>(sensor, store, &projector);
    Tracker& tracker = *owned;
    const Stage stage = Stage(state.range(0));
    ast_datablock_t block{};
    auto disassemble = std::make_unique<Disassembly<Category>>();
    runPasses(
        state,
        [&] {
            int64_t records = 0;
            for (const kit::Octets& octets : blocks) {
                ast_datablock_decode_into(&block, octets.data(), octets.size(), uap);
                records += int64_t(block.record_count);
                if (stage == DecodeOnly) {
                    for (uint64_t r = 0; r < block.record_count; ++r)
                        (*disassemble)(block.records[r]);
                } else {
                    tracker.procAsterixBlock(&block);
                }
            }
            // Each replay of the recording comes a little later, as a live
            // sensor's next scans would.
            clock->advanceMs(100);
            return records;
        },
        "records/s");
}

void cat048(benchmark::State& state)
{
    recordings<RadarTracker, RadarSensorInfo, 48>(state, "asterix/cat048_bcn.ast");
}
void cat010(benchmark::State& state)
{
    recordings<SmrTracker, SmrSensorInfo, 10>(state, "asterix/cat010_smr.ast");
}
void cat021(benchmark::State& state)
{
    recordings<AdsbTracker, AdsbSensorInfo, 21>(state, "asterix/cat021_from_modes_capture.ast",
                                                AST_UAP_CAT021_VER21);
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
    const auto owned =
        std::make_unique<AdsbTracker>(QSharedPointer<AdsbSensorInfo>::create(), store, &projector);
    AdsbTracker& tracker = *owned;
    velmara::modes::ModeSDecoder decoder;
    // Decoding alone ends where the display's tracker starts: with the target
    // that the library's own tracker answers, its airborne positions decoded.
    velmara::modes::ADSBTracker library;
    const Stage stage = Stage(state.range(0));
    runPasses(
        state,
        [&] {
            for (const auto& frame : frames) {
                auto message = decoder.decode(velmara::modes::ModeSMessage::Downlink, frame);
                if (!message)
                    continue;
                if (stage == DecodeAndTrack)
                    tracker.procModeSMsg(std::move(message));
                else
                    benchmark::DoNotOptimize(library.procModeSMsg(message));
            }
            return int64_t(frames.size());
        },
        "frames/s");
}

// The statistic the shares are taken from, in the table as the "_min" rows.
double minimumOf(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The console table, then for each recording decode + track as a share of
// decode alone, from the shortest CPU time per pass that each reached over
// its repetitions (neighbours on a shared machine only ever add time).
class ShareReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal: the figures are often kept in files.
    ShareReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool repetition = run.run_type == Run::RT_Iteration;
            const bool minimum = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.error_occurred || !(repetition || minimum) || run.run_name.args.empty())
                continue;
            Figures& figures = m_figures[run.run_name.function_name][std::stoi(run.run_name.args)];
            const double ms =
                run.GetAdjustedCPUTime() * (run.time_unit == benchmark::kMillisecond   ? 1.0
                                            : run.time_unit == benchmark::kMicrosecond ? 1e-3
                                            : run.time_unit == benchmark::kNanosecond  ? 1e-6
                                                                                       : 1e3);
            if (figures.minimumMs <= 0 || ms < figures.minimumMs)
                figures.minimumMs = ms;
            if (repetition)
                figures.times.push_back(ms);
            const auto perPass = run.counters.find("per pass");
            if (perPass != run.counters.end())
                figures.perPass = perPass->second;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, stages] : m_figures) {
            const auto decode = stages.find(DecodeOnly);
            const auto track = stages.find(DecodeAndTrack);
            if (decode == stages.end() || track == stages.end() || decode->second.minimumMs <= 0 ||
                track->second.minimumMs <= 0)
                continue;
            const auto rate = [](const Figures& f) { return f.perPass / f.minimumMs; };
            std::printf("%-7s decode %7.3f ms (%5.0f k/s), decode + track %7.3f ms (%5.0f k/s), "
                        "least of %d: %3.0f %% (target 70 %%), medians: %3.0f %%\n",
                        name.c_str(), decode->second.minimumMs, rate(decode->second),
                        track->second.minimumMs, rate(track->second),
                        int(std::min(decode->second.times.size(), track->second.times.size())),
                        100.0 * decode->second.minimumMs / track->second.minimumMs,
                        100.0 * medianOf(decode->second.times) / medianOf(track->second.times));
        }
    }

private:
    struct Figures
    {
        double minimumMs = 0;      // CPU time of one pass
        double perPass = 0;        // records or frames
        std::vector<double> times; // of each repetition, ms
    };
    std::map<std::string, std::map<int, Figures>> m_figures;
};

} // namespace

// Argument: 0 decoding alone, 1 decoding and track update (the ASTERIX
// trackers disassemble the records themselves).
BENCHMARK(cat048)
    ->Arg(DecodeOnly)
    ->Arg(DecodeAndTrack)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimumOf);
BENCHMARK(cat010)
    ->Arg(DecodeOnly)
    ->Arg(DecodeAndTrack)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimumOf);
BENCHMARK(cat021)
    ->Arg(DecodeOnly)
    ->Arg(DecodeAndTrack)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimumOf);
BENCHMARK(beast)
    ->Arg(DecodeOnly)
    ->Arg(DecodeAndTrack)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimumOf);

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
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
