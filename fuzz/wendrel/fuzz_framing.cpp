// Feeds arbitrary bytes to the framing readers, once whole and once in chunks
// whose sizes come from the input itself. The text and Beast framings must give
// the same frames either way; raw binary cuts each chunk by itself and must
// leave nothing behind.

#include "fuzz_support.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace velmara::modes;

namespace {

constexpr unsigned long long kNowMs = 1522782148000ULL;

ModeSEncapsulation::Frames readAll(std::string input, ModeSEncapsulation::Format format,
                                   const std::uint8_t* cuts, std::size_t cutCount)
{
    ModeSEncapsulation::Frames frames;
    ModeSEncapsulation::StreamTime time;
    std::string buffer;
    std::size_t pos = 0, c = 0;
    while (pos < input.size()) {
        std::size_t step = cutCount ? cuts[c++ % cutCount] % 48 + 1 : input.size();
        step = std::min(step, input.size() - pos);
        buffer.append(input, pos, step);
        pos += step;
        for (auto& frame : ModeSEncapsulation::extract(buffer, format, time, kNowMs))
            frames.push_back(frame);
        // The carried-over input must stay bounded. An unknown framing consumes
        // nothing by design; its caller refuses it before reading.
        if (format != ModeSEncapsulation::Unknown && buffer.size() > 4096)
            __builtin_trap();
        if (format == ModeSEncapsulation::RawBin && !buffer.empty())
            __builtin_trap();
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = (wendrel_fuzz::setUp([] { return kNowMs; }), true);
    (void)once;
    if (size < 2)
        return 0;
    const auto format = static_cast<ModeSEncapsulation::Format>(data[0] % 5);
    const std::size_t cutCount = data[1] % 8;
    if (size < 2 + cutCount)
        return 0;
    const std::uint8_t* cuts = data + 2;
    const std::string input(reinterpret_cast<const char*>(data + 2 + cutCount),
                            size - 2 - cutCount);

    const auto whole = readAll(input, format, nullptr, 0);
    const auto chunked = readAll(input, format, cuts, cutCount);
    const bool sameEitherWay = format != ModeSEncapsulation::RawBin;
    if (sameEitherWay && whole.size() != chunked.size())
        __builtin_trap();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A stream's time never runs backwards.
        if (i > 0 && format == ModeSEncapsulation::Beast &&
            whole[i]->timeStamp() < whole[i - 1]->timeStamp())
            __builtin_trap();
        if (sameEitherWay && (whole[i]->constData() != chunked[i]->constData() ||
                              whole[i]->timeStamp() != chunked[i]->timeStamp()))
            __builtin_trap();
        const std::size_t n = whole[i]->constData().size();
        if (n != 2 && n != 7 && n != 14)
            __builtin_trap();
        // What is written in a framing reads back as the same frame.
        for (auto out : {ModeSEncapsulation::RawHex, ModeSEncapsulation::Avr}) {
            std::string text = ModeSEncapsulation::encapsulate(*whole[i], out);
            auto back = ModeSEncapsulation::extract(text, out);
            if (back.size() != 1 || back[0]->constData() != whole[i]->constData())
                __builtin_trap();
        }
    }
    return 0;
}
