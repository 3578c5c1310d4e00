/* The FSPEC: the bitmap that opens every record and every compound item.
 *
 * Each FSPEC octet carries seven FRN bits, most significant first (FRN 1 under
 * 0x80 of the first octet, FRN 7 under 0x02), and in its least significant bit the
 * FX flag that says another FSPEC octet follows. FRN n therefore lives in octet
 * (n - 1) / 7 under the mask 0x80 >> ((n - 1) % 7). */
#include "codec_internal.h"

#include <string.h>

namespace {

constexpr uint8_t kFxBit = 0x01;

inline uint8_t frn_mask(unsigned frn)
{
    return static_cast<uint8_t>(0x80u >> ((frn - 1) % 7));
}

} // namespace

uint64_t ast_fspec_write(uint8_t* destination, uint64_t size, const unsigned* frns, size_t count)
{
    if (destination == nullptr || frns == nullptr || count == 0)
        return 0;
    unsigned highest = 0;
    for (size_t i = 0; i < count; ++i) {
        if (frns[i] == 0)
            return 0;
        highest = frns[i] > highest ? frns[i] : highest;
    }
    // The FSPEC runs up to the octet of the highest FRN; every octet but the last
    // carries FX, and FRN bits not asked for stay 0.
    const uint64_t octets = (highest - 1) / 7 + 1;
    if (size < octets)
        return 0;
    memset(destination, 0, octets);
    for (size_t i = 0; i < count; ++i)
        destination[(frns[i] - 1) / 7] |= frn_mask(frns[i]);
    for (uint64_t o = 0; o + 1 < octets; ++o)
        destination[o] |= kFxBit;
    return octets;
}

extern "C" {

ast_fspec_t ast_fspec_decode(const uint8_t* octets, uint64_t length)
{
    return ast_fspec_read(octets, length);
}

ast_fspec_t ast_fspec_copy(uint8_t* destination, uint64_t size, ast_fspec_t fspec)
{
    ast_fspec_t copy{destination, 0, fspec.frn_count, fspec.set_count, 0};
    if (fspec.valid && fspec.data != nullptr && destination != nullptr && size >= fspec.octets) {
        memmove(destination, fspec.data, fspec.octets);
        copy.octets = fspec.octets;
        copy.valid = fspec.valid;
    }
    return copy;
}

bool ast_fspec_is_set(ast_fspec_t fspec, unsigned frn)
{
    if (frn == 0 || frn > fspec.frn_count || !fspec.valid || fspec.data == nullptr)
        return false;
    return (fspec.data[(frn - 1) / 7] & frn_mask(frn)) != 0;
}

bool ast_fspec_set(uint8_t* octets, uint64_t size, unsigned frn, bool value)
{
    if (frn == 0 || octets == nullptr || (frn - 1) / 7 >= size)
        return false;
    uint8_t& octet = octets[(frn - 1) / 7];
    if (value)
        octet = static_cast<uint8_t>(octet | frn_mask(frn));
    else
        octet = static_cast<uint8_t>(octet & ~frn_mask(frn));
    return true;
}

} // extern "C"
