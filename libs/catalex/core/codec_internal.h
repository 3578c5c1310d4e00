/* Record decoding straight into a caller's slot, shared by the block decoders so
 * that a block never builds a record on the stack and copies it in. Not exported. */
#ifndef CATALEX_CORE_CODEC_INTERNAL_H
#define CATALEX_CORE_CODEC_INTERNAL_H

#include "internal.h"

/* FRN bits set in an octet (its bit 1, FX, left out). */
inline constexpr auto kFspecFrnBits = [] {
    struct Table
    {
        uint8_t count[256];
    } t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 1; b < 8; ++b)
            t.count[v] = static_cast<uint8_t>(t.count[v] + ((v >> b) & 1));
    return t;
}();

/* ast_fspec_decode without the exported entry's indirection, for the codec's own
 * calls on the hot path; inline, so that a record's split reads the result from
 * registers instead of a structure just written to memory. */
inline ast_fspec_t ast_fspec_read(const uint8_t* octets, uint64_t length)
{
    ast_fspec_t fspec{octets, 0, 0, 0, 0};
    if (octets == nullptr)
        return fspec;

    /* The chain ends at the first octet without FX; one that never ends inside the
     * data is no FSPEC at all. */
    uint64_t n = 0;
    uint64_t set = 0;
    for (;;) {
        if (n >= length)
            return fspec;
        const uint8_t octet = octets[n++];
        set += kFspecFrnBits.count[octet];
        if ((octet & 0x01) == 0)
            break;
    }
    fspec.octets = n;
    fspec.frn_count = 7 * n;
    fspec.set_count = set;
    /* A record without a single item is legal ASTERIX but useless; some feeds send it
     * as padding, hence the option. */
    fspec.valid = set > 0 ? 1 : ((ast_library_options() & AST_OPTION_ACCEPT_EMPTY_FSPEC) ? 1 : 0);
    return fspec;
}

/* Writes an FSPEC that sets the given FRNs (from 1), FX on every octet but the last;
 * returns its octet count, or 0 (nothing written) when it does not fit in size or
 * an FRN is 0 or none is given. */
uint64_t ast_fspec_write(uint8_t* destination, uint64_t size, const unsigned* frns, size_t count);

/* Fills *record exactly as ast_datarecord_decode would; returns its valid flag. */
bool ast_record_decode_into(ast_datarecord_t* record, const uint8_t* octets, uint64_t length,
                            int category, ast_uap_t uap);

/* Resets the header fields of a block (not its record slots) to the empty state
 * that every block decoder starts from. */
void ast_block_reset(ast_datablock_t* block, const uint8_t* octets, ast_uap_t uap);

#endif
