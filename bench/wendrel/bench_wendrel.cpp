// Beast input, framed in 4 KiB chunks and every frame decoded, as the data
// engine does it. Uses the real capture when it is present, else a synthetic
// stream of the same mix. Prints frames per second on one core.

#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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
    double framesPerSecond;
    unsigned long long frames;
    unsigned long long messages;
};

Result run(const std::string& stream, bool decode, double seconds)
{
    ModeSDecoder decoder;
    unsigned long long frames = 0, messages = 0;
    std::string buffer;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
        for (std::size_t pos = 0; pos < stream.size(); pos += 4096) {
            buffer.append(stream, pos, 4096);
            for (const auto& frame :
                 ModeSEncapsulation::extract(buffer, ModeSEncapsulation::Beast)) {
                ++frames;
                if (decode && decoder.decode(ModeSMessage::Downlink, frame))
                    ++messages;
            }
        }
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return {frames / elapsed, frames, messages};
}

} // namespace

int main()
{
    std::ifstream in(std::string(ORVEX_DATA_DIR) + "/modes/capture.beast", std::ios::binary);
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
    const Result framing = run(stream, false, 1.0);
    std::printf("  framing only:                       %6.2f million frames/s\n",
                framing.framesPerSecond / 1e6);
    const Result quiet = run(stream, true, 1.5);
    std::printf("  framing + decoding (log errors):    %6.2f million frames/s (%llu frames, "
                "%.1f %% decoded)\n",
                quiet.framesPerSecond / 1e6, quiet.frames, 100.0 * quiet.messages / quiet.frames);
    Log::setShowLevel(Log::Info);
    const Result chatty = run(stream, true, 1.5);
    std::printf("  framing + decoding (log info lines to a handler): %6.2f million frames/s\n",
                chatty.framesPerSecond / 1e6);
    Log::setLogHandler(nullptr);
    return 0;
}
