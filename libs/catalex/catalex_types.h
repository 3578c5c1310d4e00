/* The plain records that describe ASTERIX data blocks, records, FSPECs and items.
 * Every record is owned by the caller; decoded items point into the caller's input
 * buffer, which must outlive every block, record and item decoded from it. */
#ifndef CATALEX_TYPES_H
#define CATALEX_TYPES_H

#include <stddef.h>
#include <stdint.h>

#if defined(CATALEX_BUILDING)
#define CATALEX_API __attribute__((visibility("default")))
#else
#define CATALEX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Limits of the plain records. */
#define AST_MAX_RECORDS_PER_BLOCK 64
#define AST_MAX_ITEMS_PER_RECORD 48
#define AST_MAX_BLOCK_LENGTH 65535
#define AST_MIN_BLOCK_LENGTH 3

/* Item number of the Reserved Field, Reserved Expansion Field and Special Purpose
 * Field of every category: 48998 is the REF of CAT048. */
#define AST_ITEM_RFS 997
#define AST_ITEM_REF 998
#define AST_ITEM_SPF 999

/* One item inside a record; also the result of every item encoder and of copying. */
typedef struct ast_dataitem_t
{
    const uint8_t* data; /* first octet of the item in the caller's buffer */
    uint64_t length;     /* octets, including the item's own length, REP or FX octets */
    uint32_t id;         /* category * 1000 + item number */
    uint8_t valid;       /* 1 when sized (or written) successfully */
} ast_dataitem_t;

/* A decoded FSPEC; compound items use it for their primary subfield too. */
typedef struct ast_fspec_t
{
    const uint8_t* data;
    uint64_t octets;    /* the FX chain up to the first octet whose bit 1 is 0 */
    uint64_t frn_count; /* 7 * octets */
    uint64_t set_count; /* FRN bits that are 1 */
    uint8_t valid;
} ast_fspec_t;

/* A user application profile: which item sits at which field reference number. */
typedef struct ast_uap_t
{
    int (*max_frn)(int category);                         /* 0 for an unknown category */
    uint32_t (*get_dataitem)(int category, unsigned frn); /* 0 for a spare FRN */
} ast_uap_t;

typedef struct ast_datarecord_t
{
    const uint8_t* data; /* first octet of the record (its FSPEC) */
    uint64_t length;     /* whole record, FSPEC included */
    int category;
    ast_uap_t uap;
    ast_fspec_t fspec; /* zero after encoding */
    ast_dataitem_t items[AST_MAX_ITEMS_PER_RECORD];
    uint64_t item_count;
    uint8_t valid;
} ast_datarecord_t;

typedef struct ast_datablock_t
{
    const uint8_t* data; /* the CAT octet */
    uint64_t len;        /* LEN: octets of CAT, LEN and all records */
    int category;
    ast_uap_t uap;
    const uint8_t* body; /* data + 3 */
    uint64_t body_length;
    ast_datarecord_t records[AST_MAX_RECORDS_PER_BLOCK];
    uint64_t record_count;
    uint8_t valid;
} ast_datablock_t;

/* A typed item value: the caller's buffer holds the item's typed structure. */
typedef struct ast_dataitem_value_t
{
    uint8_t present;
    int32_t id;
    void* value; /* not owned */
} ast_dataitem_value_t;

/* One item of an encode or modify request; same shape as a decoded value, so a
 * decoded value can be placed in a request unchanged. */
typedef ast_dataitem_value_t ast_dataitem_entry_t;

typedef struct ast_datarecord_request_t
{
    int category;
    ast_uap_t uap;
    ast_dataitem_entry_t entries[AST_MAX_ITEMS_PER_RECORD];
    uint64_t entry_count;
} ast_datarecord_request_t;

typedef struct ast_datablock_request_t
{
    int category;
    ast_uap_t uap;
    ast_datarecord_request_t records[AST_MAX_RECORDS_PER_BLOCK];
    uint64_t record_count;
} ast_datablock_request_t;

typedef struct ast_modify_request_t
{
    ast_dataitem_entry_t entries[AST_MAX_ITEMS_PER_RECORD];
    uint64_t entry_count;
} ast_modify_request_t;

/* A scaled number of a category's own typed value: the raw integer as carried on the
 * wire, its LSB, and value = raw x LSB. */
typedef struct ast_scaled_t
{
    int32_t raw;
    double lsb;
    double value;
} ast_scaled_t;

#ifdef __cplusplus
}
#endif

#endif
