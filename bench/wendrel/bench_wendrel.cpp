// Beast input framed in 4 KiB chunks and every frame decoded, as the data
// engine does it, and then the whole path with ADS-B decoding and the tracker.
// Uses the real capture when it is present, else a synthetic stream of the same
// mix, round after round until 10 M frames (or the count given) were decoded.
//
// What is counted: the frames the framing gives out, which are the frames
// decoded and tracked. The capture holds every frame twice (a logger wrote each
// one again a few records later) and the framing drops such repeats, so each
// round gives half of its records. Each round's time stamps lie after the
// previous round's, as one receiver's stream goes on; replayed with the same
// stamps, the rounds would read as a receiver restarting over and over.
// Prints frames per CPU second (one core), median and best of three runs,
// against the figures of earlier code (below).
//
// Wall-clock figures move with the machine's load; instruction counts do not.
// To count instructions per frame of one stage (framing, decoding, tracking):
//   valgrind --tool=callgrind --toggle-collect='*feedRound*'
//            build/bench/bench_wendrel --count tracking 300000
// (one command line)
// and divide callgrind's "Collected" by the frames the run prints: only the
// framing, decoding and tracking of the rounds are collected, not the making
// of each round's stream.

#include "adsbtracker.h"
#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace velmara::modes;

namespace {

class Discard : public LogHandler
{
public:
    void log(Log::Level, const std::string& line) override { bytes += line.size(); }
    std::size_t bytes = 0;
};

// One Beast record: type, 48-bit stamp of the receiver's 12 MHz clock, signal
// level and message.
struct Record
{
    unsigned char type;
    unsigned long long stamp;
    unsigned char level;
    std::string message;
};

constexpr unsigned char kEscape = 0x1A;
constexpr unsigned long long kStampMask = (1ULL << 48) - 1;
constexpr unsigned long long kTicksPerMs = 12000;

std::size_t messageLength(unsigned char type)
{
    return type == '1' ? 2 : type == '2' ? 7 : type == '3' ? 14 : 0;
}

// The records of a Beast stream, escapes undone; status records and broken
// ones are left out.
std::vector<Record> parseBeast(const std::string& stream)
{
    std::vector<Record> records;
    const auto* p = reinterpret_cast<const unsigned char*>(stream.data());
    const std::size_t n = stream.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        if (p[i] != kEscape || p[i + 1] == kEscape) {
            i += p[i] == kEscape ? 2 : 1;
            continue;
        }
        const unsigned char type = p[i + 1];
        const std::size_t need = 7 + messageLength(type);
        std::string body;
        std::size_t j = i + 2;
        while (body.size() < need && j < n) {
            if (p[j] == kEscape) {
                if (j + 1 >= n || p[j + 1] != kEscape)
                    break;
                ++j;
            }
            body += static_cast<char>(p[j++]);
        }
        i = j;
        if (need == 7 || body.size() != need)
            continue;
        Record record{type, 0, static_cast<unsigned char>(body[6]), body.substr(7)};
        for (int k = 0; k < 6; ++k)
            record.stamp = record.stamp << 8 | static_cast<unsigned char>(body[k]);
        records.push_back(std::move(record));
    }
    return records;
}

// Writes the records as a Beast stream with `shift` ticks added to every stamp.
void writeBeast(const std::vector<Record>& records, unsigned long long shift, std::string& out)
{
    out.clear();
    const auto put = [&out](unsigned char c) {
        out += static_cast<char>(c);
        if (c == kEscape)
            out += static_cast<char>(c);
    };
    for (const Record& record : records) {
        out += static_cast<char>(kEscape);
        out += static_cast<char>(record.type);
        const unsigned long long stamp = (record.stamp + shift) & kStampMask;
        for (int bit = 40; bit >= 0; bit -= 8)
            put(static_cast<unsigned char>(stamp >> bit));
        put(record.level);
        for (char c : record.message)
            put(static_cast<unsigned char>(c));
    }
}

std::string hexBytes(const char* hex)
{
    std::string out;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
}

// The capture's mix of Mode A/C, short and long replies, 1 ms apart.
std::vector<Record> syntheticRecords()
{
    const std::string longs[] = {hexBytes("8D4840D6202CC371C32CE0576098"),
                                 hexBytes("8D406B909945DE10000405999BE4"),
                                 hexBytes("A0001838CA3E51F0A8000047A6D8")};
    const std::string shorts[] = {hexBytes("5D484FDEA248F5"), hexBytes("20001838CA3E51"),
                                  hexBytes("2A00516D492B80")};
    std::vector<Record> records;
    unsigned long long stamp = 0x00102F3A1000ULL;
    for (int i = 0; i < 2000; ++i) {
        records.push_back({'1', stamp += kTicksPerMs, 0x80, hexBytes("0A1A")});
        records.push_back({'2', stamp += kTicksPerMs, 0x80, shorts[i % 3]});
        records.push_back({'3', stamp += kTicksPerMs, 0x80, longs[i % 3]});
    }
    return records;
}

// CPU time of this process: the figure then counts the work done on one core,
// not the time the machine spent on other jobs.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum class Stage
{
    Framing,
    Decoding,
    Tracking
};

struct Counts
{
    unsigned long long records = 0;  // framed
    unsigned long long frames = 0;   // given out by the framing
    unsigned long long messages = 0; // decoded from them
    unsigned long long tracked = 0;  // valid ones handed to the tracker
};

// One receiver's stream as a reader sees it: appended in 4 KiB chunks with the
// clock read once a chunk, every frame decoded and, for the last stage, tracked.
struct Path
{
    ModeSDecoder decoder;
    ADSBTracker tracker;
    ModeSEncapsulation::StreamTime time;
    std::string buffer;
};

// Kept out of line: the callgrind recipe collects in here only.
__attribute__((noinline)) void feedRound(Path& path, const std::string& round, Stage stage,
                                         Counts& counts)
{
    for (std::size_t pos = 0; pos < round.size(); pos += 4096) {
        path.buffer.append(round, pos, 4096);
        const unsigned long long now = Clock::nowMs();
        for (const auto& frame :
             ModeSEncapsulation::extract(path.buffer, ModeSEncapsulation::Beast, path.time, now)) {
            ++counts.frames;
            if (stage == Stage::Framing)
                continue;
            auto message = path.decoder.decode(ModeSMessage::Downlink, frame);
            if (!message)
                continue;
            ++counts.messages;
            if (stage == Stage::Tracking && message->valid()) {
                ++counts.tracked;
                path.tracker.procModeSMsg(message);
            }
        }
    }
}

// Rounds of the records until `minFrames` frames came out; returns the CPU
// seconds spent in the path, not in writing the rounds.
double pass(const std::vector<Record>& records, Stage stage, unsigned long long minFrames,
            Counts& counts)
{
    // The next round starts 1 ms after the last record of this one.
    const unsigned long long span =
        ((records.back().stamp - records.front().stamp) & kStampMask) + kTicksPerMs;
    Path path;
    std::string round;
    double seconds = 0;
    for (unsigned long long shift = 0; counts.frames < minFrames; shift += span) {
        writeBeast(records, shift, round);
        counts.records += records.size();
        const double start = cpuSeconds();
        feedRound(path, round, stage, counts);
        seconds += cpuSeconds() - start;
    }
    return seconds;
}

struct Result
{
    double best;   // frames per CPU second, best run
    double median; // frames per CPU second, median run
    Counts counts; // of one run
};

Result run(const std::vector<Record>& records, Stage stage, unsigned long long minFrames)
{
    std::vector<double> rates;
    Counts counts;
    for (int repetition = 0; repetition < 3; ++repetition) {
        counts = {};
        const double seconds = pass(records, stage, minFrames, counts);
        rates.push_back(static_cast<double>(counts.frames) / std::max(seconds, 1e-6));
    }
    std::sort(rates.begin(), rates.end());
    return {rates.back(), rates[rates.size() / 2], counts};
}

// Figures to compare with, CPU-time medians in million frames/s of this
// benchmark on one core of the loaded build machine (2026-12-17):
// - the code the speed issue was filed against, before the repeat check:
//   every record framed, decoded and tracked, so a frame is a record there;
// - the code just before the work on speed, whose repeat check searched the
//   whole window per frame.
// The load moves these figures by a quarter and more between runs; the
// instruction counts do not. Under callgrind (recipe above, 300 000 frames)
// the issue's code took 472, 1 191 and 1 747 instructions per frame for the
// three stages, the code before the work on speed 17 644, 18 361 and 18 913;
// after it 407, 658 and 880 per frame given (each of which is two records of
// the capture, the repeat dropped). Instruction counts do not show everything:
// the repeat index compared a bucket at once instead of probing slot by slot
// costs 24 more of them per frame and made framing a fifth faster by the
// clock, as the processor no longer guesses the probes' branches wrong; and a
// copy through a buffer on the stack written in parts and read back whole
// costs few instructions and many cycles.
struct Baseline
{
    double issue;
    double beforeSpeedWork;
};
constexpr Baseline kFraming{20.7, 0.31};
constexpr Baseline kDecoding{6.06, 0.39};
constexpr Baseline kTracking{3.95, 0.38};

void print(const char* label, const Result& result, Baseline baseline)
{
    const double median = result.median / 1e6;
    std::printf("  %-30s median %6.2f, best %6.2f million frames/s; %.2fx the issue's code "
                "(%.2f), %.1fx the code before the work on speed (%.2f)\n",
                label, median, result.best / 1e6, median / baseline.issue, baseline.issue,
                median / baseline.beforeSpeedWork, baseline.beforeSpeedWork);
}

} // namespace

int main(int argc, char** argv)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    const std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Record> records = parseBeast(stream);
    const char* source = "capture.beast";
    if (records.empty()) {
        records = syntheticRecords();
        source = "synthetic stream";
    }

    Discard sink;
    Log::setLogHandler(&sink);
    Log::setShowLevel(Log::Error);

    // For instruction counts under callgrind: one stage, one pass, no timing.
    if (argc == 4 && std::string(argv[1]) == "--count") {
        const std::string name = argv[2];
        const Stage stage = name == "framing"    ? Stage::Framing
                            : name == "decoding" ? Stage::Decoding
                                                 : Stage::Tracking;
        Counts counts;
        pass(records, stage, std::stoull(argv[3]), counts);
        std::printf("%s: %llu frames, %llu messages, %llu tracked\n", name.c_str(), counts.frames,
                    counts.messages, counts.tracked);
        Log::setLogHandler(nullptr);
        return 0;
    }

    const unsigned long long minFrames = argc == 2 ? std::stoull(argv[1]) : 10000000ULL;
    std::printf("wendrel: Beast framing and Mode S decoding of %s (%zu records a round, stamps "
                "going on from round to round) to %llu frames, one core, CPU time\n",
                source, records.size(), minFrames);

    const Result framing = run(records, Stage::Framing, minFrames);
    print("framing only:", framing, kFraming);
    const Result quiet = run(records, Stage::Decoding, minFrames);
    print("framing + decoding:", quiet, kDecoding);
    const Result tracked = run(records, Stage::Tracking, minFrames);
    print("+ ADS-B decoding and tracker:", tracked, kTracking);
    // The stream's own rate: how fast a capture with its repeats goes through.
    const double recordsPerFrame =
        static_cast<double>(tracked.counts.records) / static_cast<double>(tracked.counts.frames);
    std::printf("    (a run: %llu records framed, %llu frames given, %llu decoded, %llu tracked; "
                "the whole path takes %.2f million records/s of the stream)\n",
                tracked.counts.records, tracked.counts.frames, tracked.counts.messages,
                tracked.counts.tracked, tracked.median / 1e6 * recordsPerFrame);
    Log::setShowLevel(Log::Info);
    const Result chatty = run(records, Stage::Decoding, minFrames / 10);
    std::printf("  framing + decoding (info lines to a handler): median %6.2f, best %6.2f "
                "million frames/s\n",
                chatty.median / 1e6, chatty.best / 1e6);
    Log::setLogHandler(nullptr);
    return 0;
}
