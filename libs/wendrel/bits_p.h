#pragma once

// Bit access inside Mode S messages. Bit 0 is the most significant bit of the
// first byte, as in the air-interface documents.

#include <cstdint>
#include <string>

namespace velmara::modes::detail {

inline unsigned bitAt(const std::string& data, unsigned pos)
{
    return (static_cast<unsigned char>(data[pos >> 3]) >> (7 - (pos & 7))) & 1u;
}

// Reads `count` (at most 32) bits from `pos` on, most significant first. The
// caller has checked that the bytes exist.
inline std::uint32_t bitsAt(const std::string& data, unsigned pos, unsigned count)
{
    // At most five bytes hold the bits; read them without a loop.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data()) + (pos >> 3);
    const unsigned span = (pos & 7) + count; // bits from the first byte's top on
    std::uint64_t acc = p[0];
    switch ((span - 1) >> 3) {
    case 4:
        acc = acc << 8 | *++p;
        [[fallthrough]];
    case 3:
        acc = acc << 8 | *++p;
        [[fallthrough]];
    case 2:
        acc = acc << 8 | *++p;
        [[fallthrough]];
    case 1:
        acc = acc << 8 | *++p;
        [[fallthrough]];
    default:
        break;
    }
    const unsigned tail = ((span + 7) & ~7u) - span;
    return static_cast<std::uint32_t>((acc >> tail) & ((std::uint64_t{1} << count) - 1));
}

// Altitude in feet of a 13-bit altitude code (C1 A1 C2 A2 C4 A4 M B1 Q B2 D2 B4
// D4): 25-foot steps when Q is 1, the Mode C Gillham code in 100-foot steps
// when it is 0. False, with 0 feet, for an all-zero code or an impossible
// Gillham pattern.
bool altitudeFromCode(unsigned code, int& feet);

// Mode A code (four octal digits ABCD) of a 13-bit identity code in its
// interleaved pulse order C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4.
unsigned identityFromCode(unsigned code);

// Upper-case hexadecimal with at least two digits ("%.2X").
std::string hex2(std::uint32_t value);
// Every byte as two upper-case hexadecimal digits, no separators.
std::string hexBytes(const std::string& bytes);

} // namespace velmara::modes::detail
