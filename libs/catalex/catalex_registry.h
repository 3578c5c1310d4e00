/* User application profiles, the generic item interface with its size rules, and the
 * item operations registry that binds every item id to its operations.
 *
 * Every item of a record is reached through its item id (category * 1000 + item
 * number). The registry gives an id its size rule, which is all the record codec
 * needs to split a record; typed values, texts and encoders are reached through the
 * same id on demand. */
#ifndef CATALEX_REGISTRY_H
#define CATALEX_REGISTRY_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- user application profiles ---- */

/* The ready profiles. Each answers for every category the standard profile knows;
 * a site or edition profile overrides only its own categories. */
CATALEX_API extern const ast_uap_t AST_UAP_STANDARD;
CATALEX_API extern const ast_uap_t AST_UAP_ASR10SS;
CATALEX_API extern const ast_uap_t AST_UAP_ASR10SS_MK2;
CATALEX_API extern const ast_uap_t AST_UAP_CAT001_PLOT;
CATALEX_API extern const ast_uap_t AST_UAP_CAT021_VER023;
CATALEX_API extern const ast_uap_t AST_UAP_CAT021_VER026;
CATALEX_API extern const ast_uap_t AST_UAP_CAT021_VER21;
CATALEX_API extern const ast_uap_t AST_UAP_CAT021_VER27;
CATALEX_API extern const ast_uap_t AST_UAP_MANAGAIR;
CATALEX_API extern const ast_uap_t AST_UAP_THALES;

/* Highest FRN of the category in the profile; 0 without a max_frn function. */
CATALEX_API int ast_uap_max_frn(ast_uap_t uap, int category);
/* Item id at the FRN; 0 for a spare or undefined FRN or without get_dataitem. */
CATALEX_API uint32_t ast_uap_get_dataitem(ast_uap_t uap, int category, unsigned frn);

/* ---- item operations ---- */

/* Size rule: octet count of the item starting at octets, 0 when the remaining octets
 * do not hold a whole item. No item is 0 octets long. */
typedef uint64_t (*ast_dataitem_get_size_t)(const uint8_t* octets, uint64_t remaining);
typedef const char* (*ast_dataitem_get_name_t)(uint32_t id);
typedef void (*ast_dataitem_get_text_t)(char* buffer, size_t size, ast_dataitem_t item);
typedef ast_dataitem_t (*ast_dataitem_encode_ex_t)(uint8_t* destination, uint64_t size,
                                                   ast_dataitem_entry_t entry);
typedef ast_dataitem_value_t (*ast_dataitem_decode_ex_t)(void* value, uint64_t size,
                                                         ast_dataitem_t item);

/* The six operations of one item id; null where the item lacks one. */
typedef struct ast_dataitem_ops_t
{
    ast_dataitem_get_size_t get_size;
    ast_dataitem_get_name_t get_name;
    ast_dataitem_get_text_t get_summary;
    ast_dataitem_get_text_t get_detail_html;
    ast_dataitem_encode_ex_t encode_ex;
    ast_dataitem_decode_ex_t decode_ex;
} ast_dataitem_ops_t;

/* Registry lookup, internal to the library: clears ops, fills the operations of the
 * id and returns ops. An unknown id other than 0 is logged. */
ast_dataitem_ops_t* ast_dataitem_get_ops(ast_dataitem_ops_t* ops, uint32_t id);

/* ---- size rules: fixed length, N octets when N remain, else 0 ---- */
CATALEX_API uint64_t ast_dataitem_get_size_fixed(const uint8_t* octets, uint64_t remaining,
                                                 uint64_t n);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_1_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_2_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_3_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_4_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_5_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_6_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_7_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_8_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_9_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_fixed_12_byte(const uint8_t* octets, uint64_t remaining);

/* ---- size rules: FX-extended items. The item ends at the first octet whose FX bit
 * (bit 1) is clear; 0 when the data end inside the chain. A chain longer than the
 * octets the layout knows (max) is logged and still sized to its real end, so the
 * record stays aligned; a chain beyond 999 octets cannot be sized. ---- */
CATALEX_API uint64_t ast_dataitem_get_size_variable(const uint8_t* octets, uint64_t remaining,
                                                    uint64_t max);
CATALEX_API uint64_t ast_dataitem_get_size_var_1_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_2_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_3_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_4_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_5_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_6_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_8_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_11_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_12_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_16_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_23_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_var_unlimited(const uint8_t* octets, uint64_t remaining);

/* ---- size rules: repetitive items, 1 + REP * element octets when they remain ---- */
CATALEX_API uint64_t ast_dataitem_get_size_repeat(const uint8_t* octets, uint64_t remaining,
                                                  uint64_t element);
CATALEX_API uint64_t ast_dataitem_get_size_rep_1_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_2_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_3_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_4_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_5_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_6_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_8_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_12_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_15_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_21_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_64_byte(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_get_size_rep_256_byte(const uint8_t* octets, uint64_t remaining);

/* ---- size rules: fields whose first octet is their whole length ---- */
CATALEX_API uint64_t ast_dataitem_reserved_expansion_field_get_size(const uint8_t* octets,
                                                                    uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_special_purpose_field_get_size(const uint8_t* octets,
                                                                 uint64_t remaining);
/* The random field sequencing item is a count N followed by N pairs of FRN and item;
 * the items' sizes depend on the record's profile, which a size rule cannot see. An
 * empty sequence (N = 0) is 1 octet; any other is refused (0). */
CATALEX_API uint64_t ast_dataitem_random_field_sequencing_get_size(const uint8_t* octets,
                                                                   uint64_t remaining);

/* ---- generic item interface ---- */

/* Sizes the item with the id's size rule: valid with its length, or not valid. */
CATALEX_API ast_dataitem_t ast_dataitem_scan(const uint8_t* octets, uint64_t remaining,
                                             uint32_t id);
/* The id's size rule; 0 without one. */
CATALEX_API uint64_t ast_dataitem_get_size(const uint8_t* octets, uint64_t remaining, uint32_t id);
/* Typed value of the item in the caller's buffer, through the id's decode adapter. */
CATALEX_API ast_dataitem_value_t ast_dataitem_decode(void* value, uint64_t size,
                                                     ast_dataitem_t item);
/* Octets of the entry's typed value in the destination, through its encode adapter. */
CATALEX_API ast_dataitem_t ast_dataitem_encode(uint8_t* destination, uint64_t size,
                                               ast_dataitem_entry_t entry);
/* Copies a valid item's octets when they fit; otherwise a not-valid result, id 0. */
CATALEX_API ast_dataitem_t ast_dataitem_copy(uint8_t* destination, uint64_t size,
                                             ast_dataitem_t item);
/* "I048/040", "I062/REF"; legacy ids as the standard item they stand for. Null for
 * a null buffer or size 0. */
CATALEX_API char* ast_dataitem_type_to_str(char* buffer, size_t size, uint32_t id);
/* Title of the item, "UNKNOWN NAME" without one. */
CATALEX_API const char* ast_dataitem_get_name(uint32_t id);
/* One line for a valid item; "NOT_IMPLEMENTED" when the item has no summary. */
CATALEX_API void ast_dataitem_get_summary(char* buffer, size_t size, ast_dataitem_t item);
/* HTML detail of a valid item; empty text when it has none. */
CATALEX_API void ast_dataitem_get_detail_html(char* buffer, size_t size, ast_dataitem_t item);
/* The empty detail of items without one of their own. */
CATALEX_API void ast_dataitem_get_detail_html_dummy(char* buffer, size_t size);
/* "0a 1b ..." for a valid item. */
CATALEX_API void ast_dataitem_get_hex_str(char* buffer, size_t size, ast_dataitem_t item);
/* "00001010 00011011 ..." for any item with octets. */
CATALEX_API void ast_dataitem_get_bin_str(char* buffer, size_t size, ast_dataitem_t item);
/* HTML hex table and bit table of a valid item's octets. */
CATALEX_API void ast_dataitem_get_hex_html(char* buffer, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_get_bin_html(char* buffer, size_t size, ast_dataitem_t item);

#define AST_CAPABILITY_DECODE 1
#define AST_CAPABILITY_SUMMARY 2
#define AST_CAPABILITY_DETAIL 4
#define AST_CAPABILITY_ENCODE 8
/* Sum of the AST_CAPABILITY_* bits the id has; 0 for an unknown id. */
CATALEX_API int ast_dataitem_get_capabilities(uint32_t id);

/* ---- compound items: size only ---- */

/* Octet count of the compound item with the given id: its primary subfield and every
 * subfield it announces. 0 when the item does not fit, or when it announces a
 * subfield that cannot be sized (unknown, or ending early). */
CATALEX_API uint64_t ast_dataitem_subfields_get_size(const uint8_t* octets, uint64_t remaining,
                                                     uint32_t id);
/* FX-extended subfield of at most max known octets; a longer chain is logged and
 * sized to its real end; 0 when the data end inside the chain or max is 0. */
uint64_t ast_subfield_get_size_variable(const uint8_t* octets, uint64_t remaining, uint64_t max);

/* ---- compound items' size rules: ast_dataitem_subfields_get_size with their id ---- */
CATALEX_API uint64_t ast_dataitem_004_100_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_004_120_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_004_170_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_004_171_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_600_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_601_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_602_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_604_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_625_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_626_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_015_627_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_021_110_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_021_220_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_021_295_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_034_050_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_034_060_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_048_120_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_048_130_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_110_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_290_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_295_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_340_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_380_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_390_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_062_500_get_size(const uint8_t* octets, uint64_t remaining);

/* ---- category size rules of their own ---- */
/* I008/100: FX chain from its third octet on, 3 to 11 known octets. */
CATALEX_API uint64_t ast_dataitem_008_100_get_size(const uint8_t* octets, uint64_t remaining);
/* I020/055 and I020/100: fixed 1 and 4 octets. */
CATALEX_API uint64_t ast_dataitem_020_055_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API uint64_t ast_dataitem_020_100_get_size(const uint8_t* octets, uint64_t remaining);
/* I020/500: one primary octet, then 6, 6 and 2 octets for its bits 8, 7 and 6. */
CATALEX_API uint64_t ast_dataitem_020_500_get_size(const uint8_t* octets, uint64_t remaining);
/* I021/907: 1 octet, 2 when the first octet's FX bit is set. */
CATALEX_API uint64_t ast_dataitem_021_A07_get_size(const uint8_t* octets, uint64_t remaining);
/* I023/101: 2 octets, 3 when the second's FX bit is set; a further extension is refused. */
CATALEX_API uint64_t ast_dataitem_023_101_get_size(const uint8_t* octets, uint64_t remaining);
/* Chain of 3-octet elements; an element whose third octet has bit 1 set is followed
 * by another; 0 for a chain the data end inside. */
CATALEX_API uint64_t ast_dataitem_062_510_get_size(const uint8_t* octets, uint64_t remaining);

#ifdef __cplusplus
}
#endif

#endif
