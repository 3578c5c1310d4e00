#include "modesmessagefield.h"
#include "bits_p.h"

#include <array>
#include <cstdio>

namespace velmara::modes {

namespace detail {

std::string hex2(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2X", value);
    return text;
}

std::string hexBytes(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace detail

using detail::bitsAt;

namespace {

struct DesignatorText
{
    std::string name;
    std::string fullName;
};

const std::array<DesignatorText, 16>& designatorTexts()
{
    static const std::array<DesignatorText, 16> texts{{
        {"AA", "Address announced"},
        {"AC", "Altitude code"},
        {"AF", "Application field"},
        {"AP", "Address/parity"},
        {"CA", "Capability"},
        {"CF", "Control field"},
        {"DR", "Downlink request"},
        {"FS", "Flight status"},
        {"ID", "Identity"},
        {"MB", "Message, Comm-B"},
        {"ME", "Message, extended squitter"},
        {"MV", "Message, ACAS"},
        {"PI", "Parity/interrogator identifier"},
        {"UM", "Utility message"},
        {"VS", "Vertical status"},
        {"--", "Unknown field"},
    }};
    return texts;
}

const DesignatorText& textOf(ModeSMessageField::Designator designator)
{
    const auto& texts = designatorTexts();
    const std::size_t index = designator;
    return texts[index < texts.size() - 1 ? index : texts.size() - 1];
}

// Converts a reflected binary (Gray) number to plain binary.
unsigned grayToBinary(unsigned gray)
{
    unsigned binary = 0;
    for (; gray; gray >>= 1)
        binary ^= gray;
    return binary;
}

} // namespace

const std::string& ModeSMessageField::designatorName(Designator designator)
{
    return textOf(designator).name;
}

const std::string& ModeSMessageField::designatorFullName(Designator designator)
{
    return textOf(designator).fullName;
}

bool ModeSMessageField::decode(const char* data, unsigned long long size, unsigned char pos)
{
    if (!data)
        size = 0;
    return decode(std::string(data ? data : "", size), pos);
}

std::string ModeSMessageField::description() const
{
    return name() + ":" + fullName();
}

// --- AA -------------------------------------------------------------------

std::string ModeSMessageFieldAA::icaoAddressHexString() const
{
    return detail::hex2(_icaoAddress);
}

std::string ModeSMessageFieldAA::description() const
{
    return icaoAddressHexString();
}

// --- AC -------------------------------------------------------------------
//
// The 13 bits, in order, are C1 A1 C2 A2 C4 A4 M B1 Q B2 D2 B4 D4. M = 1 marks a
// metric altitude. With Q = 1 the other eleven bits are a plain binary count of
// 25-foot steps from -1000 ft. With Q = 0 the bits are the Mode C pulses of the
// Gillham code in 100-foot steps, with D1 in the place of Q.

bool ModeSMessageFieldAC::decodeImpl(const std::string& data, unsigned char pos)
{
    if (pos != 19)
        return false;
    const unsigned code = bitsAt(data, 19, 13);
    _altitudeUnit = static_cast<int>((code >> 6) & 1u);
    _altitudeResolution = (code >> 4) & 1u ? 25 : 100;
    _hasAltitude = detail::altitudeFromCode(code, _altitude);
    return true;
}

namespace detail {

bool altitudeFromCode(unsigned code, int& feet)
{
    // Bit k of the message field (19 + k in the reply) sits at 12 - k here.
    auto bit = [code](unsigned messageBit) { return (code >> (31 - messageBit)) & 1u; };
    feet = 0;
    if (code == 0)
        return false; // no altitude available

    if (bit(27)) {
        const unsigned n = ((code >> 8) << 6) | (bit(24) << 5) | (bit(26) << 4) | (code & 15u);
        feet = static_cast<int>(n) * 25 - 1000;
        return true;
    }

    const unsigned c1 = bit(19), a1 = bit(20), c2 = bit(21), a2 = bit(22), c4 = bit(23);
    const unsigned a4 = bit(24), b1 = bit(26), d1 = bit(27), b2 = bit(28), d2 = bit(29);
    const unsigned b4 = bit(30), d4 = bit(31);

    // 500-foot steps: D1 D2 D4 A1 A2 A4 B1 B2 B4 form one Gray-coded number.
    const unsigned gray500 = (d1 << 8) | (d2 << 7) | (d4 << 6) | (a1 << 5) | (a2 << 4) | (a4 << 3) |
                             (b1 << 2) | (b2 << 1) | b4;
    const unsigned n500 = grayToBinary(gray500);

    // 100-foot steps inside the 500-foot band: C1 C2 C4 take five patterns only
    // (001 011 010 110 100 count 1 to 5); 000, 101 and 111 never occur.
    const unsigned c = (c1 << 2) | (c2 << 1) | c4;
    if (c == 0 || c == 5 || c == 7)
        return false;
    unsigned n100 = grayToBinary(c);
    if (n100 == 7)
        n100 = 5;
    // The code is reflected: in odd 500-foot bands the 100-foot count runs down.
    if (n500 & 1u)
        n100 = 6 - n100;
    feet = static_cast<int>(n500) * 500 + static_cast<int>(n100) * 100 - 1300;
    return true;
}

} // namespace detail

std::string ModeSMessageFieldAC::description() const
{
    return _hasAltitude ? std::to_string(_altitude) : std::string("n/a");
}

// --- AF, CA, CF, FS, VS: small codes in the first byte ---------------------

std::string ModeSMessageFieldAF::description() const
{
    return std::to_string(_code);
}

std::string ModeSMessageFieldCA::description() const
{
    return std::to_string(_capability);
}

std::string ModeSMessageFieldCF::description() const
{
    return std::to_string(_code);
}

std::string ModeSMessageFieldFS::description() const
{
    static const std::array<const char*, 6> texts{"AIR",        "GND",        "AIR, ALERT",
                                                  "GND, ALERT", "ALERT, SPI", "SPI"};
    return _flightStatus < texts.size() ? texts[_flightStatus] : "UNKNOWN";
}

std::string ModeSMessageFieldVS::description() const
{
    return _verticalStatus == 0 ? "AIR" : _verticalStatus == 1 ? "GND" : "UNKNOWN";
}

// --- ID -------------------------------------------------------------------
//
// The 13 bits, in order, are C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4: the Mode A
// pulses interleaved. The code is the four octal digits ABCD.

bool ModeSMessageFieldID::decodeImpl(const std::string& data, unsigned char pos)
{
    if (pos != 19)
        return false;
    _identity = detail::identityFromCode(bitsAt(data, 19, 13));
    return true;
}

unsigned detail::identityFromCode(unsigned code)
{
    auto bit = [code](unsigned messageBit) { return (code >> (31 - messageBit)) & 1u; };
    const unsigned a = (bit(24) << 2) | (bit(22) << 1) | bit(20);
    const unsigned b = (bit(30) << 2) | (bit(28) << 1) | bit(26);
    const unsigned c = (bit(23) << 2) | (bit(21) << 1) | bit(19);
    const unsigned d = (bit(31) << 2) | (bit(29) << 1) | bit(27);
    return (a << 9) | (b << 6) | (c << 3) | d;
}

std::string ModeSMessageFieldID::description() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%.4o", _identity);
    return text;
}

// --- MB, ME, MV -----------------------------------------------------------

std::string ModeSMessageFieldPayload::dataHexString() const
{
    return detail::hexBytes(_data);
}

std::string ModeSMessageFieldPayload::description() const
{
    return dataHexString();
}

// --- AP, PI: the last 24 bits of a short or long reply ---------------------

std::string ModeSMessageFieldAP::addressParityHexString() const
{
    return detail::hex2(_addressParity);
}

std::string ModeSMessageFieldAP::description() const
{
    return addressParityHexString();
}

std::string ModeSMessageFieldPI::parityInterrogatorIdHexString() const
{
    return detail::hex2(_parityInterrogatorId);
}

std::string ModeSMessageFieldPI::description() const
{
    return parityInterrogatorIdHexString();
}

} // namespace velmara::modes
