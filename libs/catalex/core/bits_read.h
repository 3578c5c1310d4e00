// The big-endian field readers of the flat interface, inline for the library's own
// decoders: with the octet count and the skipped bits known at the call, a read folds
// to a few loads and shifts instead of a call through the exported entry that checks its
// arguments and loops over the octets.
#ifndef CATALEX_CORE_BITS_READ_H
#define CATALEX_CORE_BITS_READ_H

#include <cstdint>

namespace catalex::bits {

inline bool field_args_ok(const void* octets, int n, int k)
{
    return octets != nullptr && n >= 1 && n <= 4 && k >= 0 && k < 7;
}

// The 8n octet bits as one number, most significant octet first.
inline uint32_t gather(const uint8_t* octets, int n)
{
    uint32_t v = 0;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
        v = (v << 8) | octets[i];
    return v;
}

inline uint32_t low_mask(int width)
{
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

// Two's complement of a width-bit field: when its top bit is set, the value is the
// field minus 2^width. The field's top bit moved to bit 31 and shifted back
// arithmetically (C++20 defines both): two instructions.
inline int32_t sign_extend(uint32_t field, int width)
{
    if (width >= 32)
        return static_cast<int32_t>(field);
    const int unused = 32 - width;
    return static_cast<int32_t>(field << unused) >> unused;
}

// A field of n octets (1 to 4) that begins k bits (0 to 6) into its first octet.
inline bool read_uint_be_bits(uint32_t* out, const uint8_t* octets, int n, int k)
{
    if (out == nullptr || !field_args_ok(octets, n, k))
        return false;
    *out = gather(octets, n) & low_mask(8 * n - k);
    return true;
}

inline bool read_int_be_bits(int32_t* out, const uint8_t* octets, int n, int k)
{
    if (out == nullptr || !field_args_ok(octets, n, k))
        return false;
    const int width = 8 * n - k;
    *out = sign_extend(gather(octets, n) & low_mask(width), width);
    return true;
}

inline bool read_uint_be(uint32_t* out, const uint8_t* octets, int n)
{
    return read_uint_be_bits(out, octets, n, 0);
}

inline bool read_int_be(int32_t* out, const uint8_t* octets, int n)
{
    return read_int_be_bits(out, octets, n, 0);
}

} // namespace catalex::bits

#endif
