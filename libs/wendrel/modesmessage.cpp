#include "modesmessage.h"
#include "bits_p.h"
#include "parity_p.h"
#include "wendrel.h"

namespace velmara::modes {

ModeSMessage::ModeSMessage(ModeSMsgType type)
    : _modeSMsgType(type), _timeStamp(Clock::coarseNowMs() / 1000 * 1000)
{
}

const std::string& ModeSMessage::uplinkName()
{
    static const std::string name = "Uplink";
    return name;
}

const std::string& ModeSMessage::downlinkName()
{
    static const std::string name = "Downlink";
    return name;
}

const std::string& ModeSMessage::modeSMsgTypeName() const
{
    return _modeSMsgType == Uplink ? uplinkName() : downlinkName();
}

std::string ModeSMessage::description() const
{
    return "Mode-S " + modeSMsgTypeName() + " Format Message";
}

unsigned int ModeSMessage::parityOf(const std::string& data, unsigned bits)
{
    return detail::parity(data, bits);
}

bool ModeSMessage::decode(const char* data, unsigned long long size)
{
    return decode(data ? std::string(data, size) : std::string());
}

std::string ModeSMessage::dataHexString() const
{
    return detail::hexBytes(_data);
}

std::string ModeSMessage::calculatedParityHexString() const
{
    return detail::hex2(_calculatedParity);
}

std::string ModeSMessage::icaoAddressHexString() const
{
    return detail::hex2(_icaoAddress);
}

unsigned int ModeSMessage::calculateParity() const
{
    return calculateParity(_data);
}

unsigned int ModeSMessage::calculateParity(const std::string& data) const
{
    if (data.size() * 8 < bits())
        return 0;
    return detail::parity(data, bits());
}

// Inverting data bit k changes the computed parity by the table entry of k, and
// inverting a bit of the parity field changes the expected value by that bit, so
// the bit to repair is the one whose change equals the difference between the
// parity we compute and the one we expect (the syndrome).
bool ModeSMessage::fixError1Bit(std::string& data, unsigned char& bit, unsigned int parity) const
{
    const unsigned n = bits();
    if (data.size() * 8 < n)
        return false;
    const int found = detail::firstBitFor(detail::parity(data, n) ^ parity, n);
    if (found < 0)
        return false;
    data[found >> 3] = static_cast<char>(data[found >> 3] ^ (0x80 >> (found & 7)));
    bit = static_cast<unsigned char>(found);
    return true;
}

bool ModeSMessage::fixError2Bits(std::string& data, unsigned char& bit1, unsigned char& bit2,
                                 unsigned int parity) const
{
    const unsigned n = bits();
    if (data.size() * 8 < n)
        return false;
    unsigned i = 0, j = 0;
    if (!detail::firstPairFor(detail::parity(data, n) ^ parity, n, i, j))
        return false;
    data[i >> 3] = static_cast<char>(data[i >> 3] ^ (0x80 >> (i & 7)));
    data[j >> 3] = static_cast<char>(data[j >> 3] ^ (0x80 >> (j & 7)));
    bit1 = static_cast<unsigned char>(i);
    bit2 = static_cast<unsigned char>(j);
    return true;
}

} // namespace velmara::modes
