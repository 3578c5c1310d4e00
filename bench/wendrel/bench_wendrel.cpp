// Beast input, framed in 4 KiB chunks and every frame decoded, as the data
// engine does it, and then the whole path with ADS-B decoding and the tracker.
// Uses the real capture when it is present, else a synthetic stream of the same
// mix. Prints frames per CPU second (one core), the median and the best of
// seven repetitions.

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

std::string beastRecord(char type, const std::string& message)
{
    std::string body = std::string("\x00\x10\x2F\x3A\x10\x00\x80", 7) + message;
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

Result run(const std::string& stream, Stage stage)
{
    const bool decode = stage != Stage::Framing;
    ModeSDecoder decoder;
    ADSBTracker tracker;
    std::string buffer;
    std::vector<double> rates;
    unsigned long long allFrames = 0, allMessages = 0;
    for (int repetition = 0; repetition < 7; ++repetition) {
        unsigned long long frames = 0;
        const double start = cpuSeconds();
        double elapsed = 0;
        while (elapsed < 0.3) {
            for (std::size_t pos = 0; pos < stream.size(); pos += 4096) {
                buffer.append(stream, pos, 4096);
                for (const auto& frame :
                     ModeSEncapsulation::extract(buffer, ModeSEncapsulation::Beast)) {
                    ++frames;
                    if (!decode)
                        continue;
                    auto message = decoder.decode(ModeSMessage::Downlink, frame);
                    if (!message)
                        continue;
                    ++allMessages;
                    if (stage == Stage::Tracking && message->valid())
                        tracker.procModeSMsg(message);
                }
            }
            elapsed = cpuSeconds() - start;
        }
        allFrames += frames;
        rates.push_back(frames / elapsed);
    }
    std::sort(rates.begin(), rates.end());
    return {rates.back(), rates[rates.size() / 2], 100.0 * allMessages / allFrames};
}

} // namespace

int main()
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const char* source = "capture.beast";
    if (stream.empty()) {
        stream = syntheticStream();
        source = "synthetic stream";
    }
    std::printf("wendrel: Beast framing and Mode S decoding of %s (%zu bytes), one core\n", source,
                stream.size());

    Discard sink;
    Log::setLogHandler(&sink);

    Log::setShowLevel(Log::Error);
    const Result framing = run(stream, Stage::Framing);
    std::printf("  framing only:                 median %6.2f, best %6.2f million frames/s\n",
                framing.median / 1e6, framing.best / 1e6);
    const Result quiet = run(stream, Stage::Decoding);
    const Result tracked = run(stream, Stage::Tracking);
    std::printf("  framing + decoding:           median %6.2f, best %6.2f million frames/s "
                "(%.1f %% of frames decoded)\n",
                quiet.median / 1e6, quiet.best / 1e6, quiet.decodedShare);
    std::printf("  + ADS-B decoding and tracker: median %6.2f, best %6.2f million frames/s\n",
                tracked.median / 1e6, tracked.best / 1e6);
    Log::setShowLevel(Log::Info);
    const Result chatty = run(stream, Stage::Decoding);
    std::printf("  framing + decoding (info lines to a handler): median %6.2f, best %6.2f "
                "million frames/s\n",
                chatty.median / 1e6, chatty.best / 1e6);
    Log::setLogHandler(nullptr);
    return 0;
}
