/* FSPEC, data record and data block codec, and smart decoding.
 *
 * An ASTERIX data block is CAT (1 octet), LEN (2 octets, big-endian, counting the
 * whole block) and the records of that category back to back. A record is an FSPEC
 * (a bitmap of field reference numbers, FRNs, extended by FX bits) followed by the
 * items whose FRN bits are set, in FRN order. Decoding only splits and sizes: every
 * decoded record and item points into the caller's input buffer. */
#ifndef CATALEX_CODEC_H
#define CATALEX_CODEC_H

#include "catalex_types.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- FSPEC ---- */

/* Walks the FX chain; not valid (0 octets) when the data end inside the chain or
 * when no FRN bit is set (unless AST_OPTION_ACCEPT_EMPTY_FSPEC is on). */
CATALEX_API ast_fspec_t ast_fspec_decode(const uint8_t* octets, uint64_t length);
/* Copies a valid FSPEC's octets to the destination when they fit; the result
 * describes the copy. */
CATALEX_API ast_fspec_t ast_fspec_copy(uint8_t* destination, uint64_t size, ast_fspec_t fspec);
/* Bit of FRN frn (from 1); false for FRN 0, beyond the FRN count or a not-valid FSPEC. */
CATALEX_API bool ast_fspec_is_set(ast_fspec_t fspec, unsigned frn);
/* Sets or clears FRN frn's bit in raw FSPEC octets; FX bits stay. False when the
 * FRN's octet lies at or beyond size, or for FRN 0. */
CATALEX_API bool ast_fspec_set(uint8_t* octets, uint64_t size, unsigned frn, bool value);

/* ---- data record ---- */

/* Splits the record at octets into items under the profile; the record may end
 * before length (the rest is the next record's). */
CATALEX_API ast_datarecord_t ast_datarecord_decode(const uint8_t* octets, uint64_t length,
                                                   int category, ast_uap_t uap);
/* Writes FSPEC and items of the request into the destination, in FRN order. Entries
 * at no FRN of the profile are skipped; the result counts the items written. */
CATALEX_API ast_datarecord_t ast_datarecord_encode(uint8_t* destination, uint64_t size,
                                                   const ast_datarecord_request_t* request);
/* Copies a decoded record's octets into the destination; an encoded record (no
 * FSPEC) cannot be copied. */
CATALEX_API ast_datarecord_t ast_datarecord_copy(uint8_t* destination, uint64_t size,
                                                 const ast_datarecord_t* record);
/* Re-encodes a decoded record into the destination, writing the request's value for
 * every item it carries and copying the others; never adds or removes an item. */
CATALEX_API ast_datarecord_t ast_datarecord_modify(uint8_t* destination, uint64_t size,
                                                   const ast_datarecord_t* record,
                                                   const ast_modify_request_t* request);
/* HTML hex table of a valid record's octets (empty text otherwise). */
CATALEX_API void ast_datarecord_get_hex_html(char* buffer, size_t size,
                                             const ast_datarecord_t* record);
/* HTML table with one row per item: id, title, size and summary. */
CATALEX_API void ast_datarecord_get_detail_html(char* buffer, size_t size,
                                                const ast_datarecord_t* record);

/* ---- data block ---- */

/* Splits the block at octets into records with the profile; size may exceed LEN.
 * Valid when the records end exactly at LEN. */
CATALEX_API ast_datablock_t ast_datablock_decode(const uint8_t* octets, uint64_t size,
                                                 ast_uap_t uap);
/* The same into the caller's block, which may be reused from call to call: the header
 * fields and the record slots up to the record count are rewritten; slots beyond
 * the count keep whatever they held. */
CATALEX_API void ast_datablock_decode_into(ast_datablock_t* block, const uint8_t* octets,
                                           uint64_t size, ast_uap_t uap);
/* Writes a block from record requests; the header is written only when every
 * record was encoded and LEN fits 16 bits. */
CATALEX_API ast_datablock_t ast_datablock_encode(uint8_t* destination, uint64_t size,
                                                 const ast_datablock_request_t* request);
/* Re-encodes every record of a valid decoded block with the same modify request. */
CATALEX_API ast_datablock_t ast_datablock_modify(uint8_t* destination, uint64_t size,
                                                 const ast_datablock_t* block,
                                                 const ast_modify_request_t* request);

/* ---- smart decoding ---- */

/* Finds by trial a profile under which the whole block decodes, starting with the
 * one that worked last on this thread. The _into form clears only the header fields
 * of the caller's block, as ast_datablock_decode_into does. */
CATALEX_API ast_datablock_t ast_datablock_smart_decode(const uint8_t* octets, uint64_t size);
CATALEX_API void ast_datablock_smart_decode_into(ast_datablock_t* block, const uint8_t* octets,
                                                 uint64_t size);
/* CAT001 with plots and tracks mixed: each record by its TYP bit (I001/020) with
 * the plot or the standard profile. */
CATALEX_API ast_datablock_t ast_datablock_001_mixuap_decode(const uint8_t* octets, uint64_t size);
CATALEX_API void ast_datablock_001_mixuap_decode_into(ast_datablock_t* block, const uint8_t* octets,
                                                      uint64_t size);

#ifdef __cplusplus
}
#endif

#endif
