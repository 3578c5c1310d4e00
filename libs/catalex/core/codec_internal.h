/* Record decoding straight into a caller's slot, shared by the block decoders so
 * that a block never builds a record on the stack and copies it in. Not exported. */
#ifndef CATALEX_CORE_CODEC_INTERNAL_H
#define CATALEX_CORE_CODEC_INTERNAL_H

#include "internal.h"

/* ast_fspec_decode without the exported entry's indirection, for the codec's own
 * calls on the hot path. */
ast_fspec_t ast_fspec_read(const uint8_t* octets, uint64_t length);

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
