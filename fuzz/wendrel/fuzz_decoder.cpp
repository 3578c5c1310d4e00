// Feeds arbitrary frames to one long-lived frame decoder (its books persist
// across inputs, with a clock that moves on) and reads every field of what comes
// back. Also checks that a bit repair always lands on the parity it was asked for.

#include "dfmessage.h"
#include "modesdecoder.h"
#include "modesmessagefield.h"
#include "wendrel.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace velmara::modes;

namespace {

class Discard : public LogHandler
{
public:
    void log(Log::Level, const std::string& line) override { total += line.size(); }
    std::size_t total = 0;
};

unsigned long long fakeNow = 1522782148000ULL;

template <typename Message>
void checkRepair(const std::string& frame, unsigned int target)
{
    Message message;
    std::string copy = frame;
    unsigned char bit = 0, bit1 = 0, bit2 = 0;
    if (message.fixError1Bit(copy, bit, target) && message.calculateParity(copy) != target)
        __builtin_trap();
    copy = frame;
    if (message.fixError2Bits(copy, bit1, bit2, target) &&
        (bit1 >= bit2 || message.calculateParity(copy) != target))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Discard sink;
    static ModeSDecoder* decoder = [] {
        Log::setLogHandler(&sink);
        Log::setShowLevel(Log::Debug);
        Clock::setSource([] { return fakeNow; });
        return new ModeSDecoder;
    }();
    if (size < 1)
        return 0;
    fakeNow += (data[0] & 0x3F) * 1000ULL;
    const std::string frame(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto type = (data[0] & 0x80) ? ModeSMessage::Uplink : ModeSMessage::Downlink;

    if (auto message = decoder->decode(type, frame, data[0] & 0x40 ? fakeNow : 0)) {
        std::size_t sum = message->description().size() + message->dataHexString().size() +
                          message->icaoAddressHexString().size() +
                          message->calculatedParityHexString().size();
        for (const ModeSMessageField* field : message->fields())
            sum += field->description().size() + field->name().size() + field->fullName().size();
        if (sum == 0 || message->confidence() > ModeSMessage::ConfidenceHigh)
            __builtin_trap();
    }
    if (frame.size() >= 4) {
        const unsigned int target = (static_cast<unsigned char>(frame[frame.size() - 3]) << 16 |
                                     static_cast<unsigned char>(frame[frame.size() - 2]) << 8 |
                                     static_cast<unsigned char>(frame[frame.size() - 1]));
        checkRepair<DF0Message>(frame, target);
        checkRepair<DF17Message>(frame, target);
    }
    return 0;
}
