// Beast input, framed in 4 KiB chunks and every frame decoded, as the data
// engine does it, and then the whole path with ADS-B decoding and the tracker.
// Uses the real capture when it is present, else a synthetic stream of the same
// mix, over and over until 10 M distinct frames (or the count given) came out.
// Prints frames per CPU second (one core), the median and the best of three
// repetitions, against the figures of the code before the work on speed.
// `--count <framing|decoding|tracking> N` runs one stage once, for callgrind.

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

// A record stamped by a 12 MHz counter that advances 1 ms a record.
std::string beastRecord(char type, const std::string& message)
{
    static unsigned long long counter = 0x00102F3A1000ULL;
    counter += 12000;
    std::string body;
    for (int shift = 40; shift >= 0; shift -= 8)
        body += static_cast<char>((counter >> shift) & 0xFF);
    body += '\x80' + message;
    std::string out = std::string("\x1A") + type;
    for (char c : body) {
        out += c;
        if (c == '\x1A')
            out += c;
    }
    return out;
}

std::string hexBytes(const char* hex)
{
    std::string out;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
}

std::string syntheticStream()
{
    const std::string longs[] = {hexBytes("8D4840D6202CC371C32CE0576098"),
                                 hexBytes("8D406B909945DE10000405999BE4"),
                                 hexBytes("A0001838CA3E51F0A8000047A6D8")};
    const std::string shorts[] = {hexBytes("5D484FDEA248F5"), hexBytes("20001838CA3E51"),
                                  hexBytes("2A00516D492B80")};
    std::string stream;
    for (int i = 0; i < 2000; ++i) {
        stream += beastRecord('1', hexBytes("0A1A"));
        stream += beastRecord('2', shorts[i % 3]);
        stream += beastRecord('3', longs[i % 3]);
    }
    return stream;
}

struct Result
{
    double best;   // frames per CPU second, best repetition
    double median; // frames per CPU second, median repetition
    double decodedShare;
    unsigned long long frames; // distinct frames of one repetition
};

// CPU time of this process: the figure then counts the work done on one core,
// not the time the machine spent on other jobs.
double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

enum class Stage
{
    Framing,
    Decoding,
    Tracking
};

// One repetition: the stream over and over, in 4 KiB chunks with the clock read
// once a chunk as a reader does, until at least `minFrames` distinct frames came
// out (the capture holds each frame twice; the repeats are dropped by framing).
unsigned long long pass(const std::string& stream, Stage stage, unsigned long long minFrames,
                        unsigned long long& messages)
{
    const bool decode = stage != Stage::Framing;
    ModeSDecoder decoder;
    ADSBTracker tracker;
    std::string buffer;
    // One receiver's stream: its times go on from chunk to chunk and from one
    // round of the stream to the next.
    ModeSEncapsulation::StreamTime time;
    unsigned long long frames = 0;
    while (frames < minFrames) {
        for (std::size_t pos = 0; pos < stream.size(); pos += 4096) {
            buffer.append(stream, pos, 4096);
            const unsigned long long now = Clock::nowMs();
            for (const auto& frame :
                 ModeSEncapsulation::extract(buffer, ModeSEncapsulation::Beast, time, now)) {
                ++frames;
                if (!decode)
                    continue;
                auto message = decoder.decode(ModeSMessage::Downlink, frame);
                if (!message)
                    continue;
                ++messages;
                if (stage == Stage::Tracking && message->valid())
                    tracker.procModeSMsg(message);
            }
        }
    }
    return frames;
}

Result run(const std::string& stream, Stage stage, unsigned long long minFrames, int repetitions)
{
    std::vector<double> rates;
    unsigned long long allFrames = 0, allMessages = 0, frames = 0;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        const double start = cpuSeconds();
        frames = pass(stream, stage, minFrames, allMessages);
        const double elapsed = std::max(cpuSeconds() - start, 1e-6);
        allFrames += frames;
        rates.push_back(frames / elapsed);
    }
    std::sort(rates.begin(), rates.end());
    return {rates.back(), rates[rates.size() / 2], 100.0 * allMessages / allFrames, frames};
}

// The code before the work on speed (2026-12-17, capture.beast repeated to
// 10 M distinct frames, one core of the heavily loaded build machine), CPU-time
// medians in million frames/s. The load moves these figures; the instruction
// counts do not: under callgrind (`bench_wendrel --count <stage> 300000`) the
// three stages took 17 644, 18 361 and 18 913 instructions per distinct frame,
// most of them in the search for repeated Beast frames.
constexpr double kBaselineFraming = 0.31;
constexpr double kBaselineDecoding = 0.39;
constexpr double kBaselineTracking = 0.38;

void print(const char* label, const Result& result, double baseline)
{
    std::printf("  %-30s median %6.2f, best %6.2f million frames/s, %.1fx the baseline (%.2f)\n",
                label, result.median / 1e6, result.best / 1e6, result.median / 1e6 / baseline,
                baseline);
}

} // namespace

int main(int argc, char** argv)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const char* source = "capture.beast";
    if (stream.empty()) {
        stream = syntheticStream();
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
        unsigned long long messages = 0;
        const unsigned long long frames = pass(stream, stage, std::stoull(argv[3]), messages);
        std::printf("%s: %llu distinct frames, %llu messages\n", name.c_str(), frames, messages);
        Log::setLogHandler(nullptr);
        return 0;
    }

    const unsigned long long minFrames = argc == 2 ? std::stoull(argv[1]) : 10000000ULL;
    std::printf("wendrel: Beast framing and Mode S decoding of %s (%zu bytes) repeated to %llu "
                "distinct frames, one core, CPU time\n",
                source, stream.size(), minFrames);

    const Result framing = run(stream, Stage::Framing, minFrames, 3);
    print("framing only:", framing, kBaselineFraming);
    const Result quiet = run(stream, Stage::Decoding, minFrames, 3);
    print("framing + decoding:", quiet, kBaselineDecoding);
    std::printf("    (%.1f %% of %llu frames decoded)\n", quiet.decodedShare, quiet.frames);
    const Result tracked = run(stream, Stage::Tracking, minFrames, 3);
    print("+ ADS-B decoding and tracker:", tracked, kBaselineTracking);
    Log::setShowLevel(Log::Info);
    const Result chatty = run(stream, Stage::Decoding, minFrames / 10, 3);
    std::printf("  framing + decoding (info lines to a handler): median %6.2f, best %6.2f "
                "million frames/s\n",
                chatty.median / 1e6, chatty.best / 1e6);
    Log::setLogHandler(nullptr);
    return 0;
}
