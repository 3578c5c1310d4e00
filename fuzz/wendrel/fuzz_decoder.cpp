// Feeds arbitrary frames to one long-lived frame decoder (its books persist
// across inputs, with a clock that moves on) and reads every field of what comes
// back. Also checks that a bit repair always lands on the parity it was asked for.

#include "dfmessage.h"
#include "fuzz_support.h"
#include "modesdecoder.h"
#include "modesmessagefield.h"
#include "wendrel.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace velmara::modes;

namespace {

unsigned long long fakeNow = 1522782148000ULL;

// The parity field of a message of `bits` bits: its last 24 bits.
unsigned int parityField(const std::string& data, unsigned bits)
{
    unsigned int value = 0;
    for (unsigned k = bits - 24; k < bits; ++k)
        value = value << 1 | ((static_cast<unsigned char>(data[k / 8]) >> (7 - k % 8)) & 1u);
    return value;
}

// A repair may invert bits of the parity field itself, which changes the value
// the computed parity has to meet by the same bits.
template <typename Message>
void checkRepair(const std::string& frame, unsigned int target)
{
    Message message;
    const unsigned bits = message.bits();
    const auto agrees = [&](const std::string& copy) {
        return message.calculateParity(copy) ==
               (target ^ parityField(frame, bits) ^ parityField(copy, bits));
    };
    std::string copy = frame;
    unsigned char bit = 0, bit1 = 0, bit2 = 0;
    if (message.fixError1Bit(copy, bit, target) && !agrees(copy))
        __builtin_trap();
    copy = frame;
    if (message.fixError2Bits(copy, bit1, bit2, target) && (bit1 >= bit2 || !agrees(copy)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ModeSDecoder* decoder = [] {
        wendrel_fuzz::setUp([] { return fakeNow; });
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
