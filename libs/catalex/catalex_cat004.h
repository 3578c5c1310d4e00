/* CAT004, safety net messages: alerts of the ground safety nets (short term conflict
 * alert, minimum safe altitude warning, area proximity warning, runway monitors...) and
 * their alive messages. The message type vocabulary, the typed values of the items
 * particular to the category, their decoders, encoder, subfields and text writers, the
 * record getters and the record level (ast_cat004_t and its disassembly). */
#ifndef CATALEX_CAT004_H
#define CATALEX_CAT004_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Short identifier ("STCA") and long name of a safety-net message type (I004/000);
 * "UNDEFINED" for a value without one. Constant texts. */
CATALEX_API const char* ast_snet_message_type_get_id(uint32_t type);
CATALEX_API const char* ast_snet_message_type_get_name(uint32_t type);

/* I004/040 Alert Identifier. */
typedef struct ast_dataitem_004_040_t
{
    uint8_t present;
    uint32_t alert_id;
} ast_dataitem_004_040_t;

#define AST_004_MAX_FUNCTIONS 64

/* I004/060 Safety Net Function & System Status: the functions of octet 1 (MRVA, RAMLD,
 * RAMHD, MSAW, APW, CLAM, STCA) and their status; later octets are counted only. */
typedef struct ast_dataitem_004_060_t
{
    uint8_t present;
    uint64_t function_count; /* 7 per octet, at most AST_004_MAX_FUNCTIONS */
    int32_t types[AST_004_MAX_FUNCTIONS];
    uint8_t status[AST_004_MAX_FUNCTIONS];
} ast_dataitem_004_060_t;

/* I004/100 Area Definition: the split, and the area name of subfield 1. */
typedef struct ast_dataitem_004_100_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    uint8_t area_name_present;
    char area_name[9];
} ast_dataitem_004_100_t;

/* I004/120 Conflict Characteristics: the split, the classification of subfield 2 and
 * the duration of subfield 4. */
typedef struct ast_dataitem_004_120_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    uint8_t classification_present;
    int32_t tab;
    int32_t prop;
    int32_t cs; /* 1 high, 0 low */
    uint8_t duration_present;
    uint32_t duration_raw;
    double duration_lsb; /* 1/128 s */
    double duration;     /* s */
} ast_dataitem_004_120_t;

/* I004/170 and I004/171 Aircraft Identification & Characteristics: the split and the
 * Mode 3/A code of subfield 2. */
typedef struct ast_dataitem_004_170_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    uint8_t mode_3a_present;
    uint32_t mode_3a; /* 12 bits, octal digits A B C D */
} ast_dataitem_004_170_t;

/* Title of a CAT004 item id; "Unknown CAT004 Dataitem" (logged) for any other id. */
CATALEX_API const char* ast_dataitem_004_get_name(uint32_t id);

CATALEX_API void ast_dataitem_004_000_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_004_000_get_detail_html(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void ast_dataitem_004_040_init(ast_dataitem_004_040_t* value);
CATALEX_API ast_dataitem_004_040_t ast_dataitem_004_040_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_040_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_004_040_t* value);
CATALEX_API void ast_dataitem_004_040_get_summary(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void ast_dataitem_004_060_init(ast_dataitem_004_060_t* value);
CATALEX_API ast_dataitem_004_060_t ast_dataitem_004_060_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_004_060_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_004_060_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Compound items: the decoders check the valid flag only and split by the item's own id;
 * I004/171 is decoded by the I004/170 decoder. */
CATALEX_API void ast_dataitem_004_100_init(ast_dataitem_004_100_t* value);
CATALEX_API ast_dataitem_004_100_t ast_dataitem_004_100_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_004_120_init(ast_dataitem_004_120_t* value);
CATALEX_API ast_dataitem_004_120_t ast_dataitem_004_120_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_004_170_init(ast_dataitem_004_170_t* value);
CATALEX_API ast_dataitem_004_170_t ast_dataitem_004_170_decode(ast_dataitem_t item);

/* Subfields (id = item id * 1000 + number): size (0 unknown), short code ("--"), title
 * ("UNKNOWN_SUBFIELD_NAME"), and the texts of one subfield of the parent item. */
#define AST_004_SUBFIELD_FUNCTIONS(iii)                                                            \
    CATALEX_API uint64_t ast_subfield_004_##iii##_get_size(const uint8_t* octets,                  \
                                                           uint64_t remaining, uint32_t id);       \
    CATALEX_API const char* ast_subfield_004_##iii##_get_id(uint32_t subfield_id);                 \
    CATALEX_API const char* ast_subfield_004_##iii##_get_name(uint32_t subfield_id);
#define AST_004_SUBFIELD_TEXTS(iii)                                                                \
    CATALEX_API void ast_subfield_004_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item, uint32_t id);       \
    CATALEX_API void ast_subfield_004_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item, uint32_t id);
AST_004_SUBFIELD_FUNCTIONS(100)
AST_004_SUBFIELD_FUNCTIONS(120)
AST_004_SUBFIELD_FUNCTIONS(170)
AST_004_SUBFIELD_FUNCTIONS(171)
AST_004_SUBFIELD_TEXTS(100)
AST_004_SUBFIELD_TEXTS(120)
AST_004_SUBFIELD_TEXTS(170)
#undef AST_004_SUBFIELD_FUNCTIONS
#undef AST_004_SUBFIELD_TEXTS

/* Typed access adapters of the own items (the common ones are in catalex_categories.h). */
CATALEX_API ast_dataitem_value_t ast_dataitem_004_040_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_040_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_060_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_100_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_120_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_170_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_171_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

CATALEX_API ast_sacsic_t ast_datarecord_004_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_004_get_timeofday(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_004_get_tracknum(ast_datarecord_t record);

/* A whole CAT004 record. The subfield lists point into the caller's input. */
typedef struct ast_cat004_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i004_000;
    ast_dataitem_data_source_identifier_t i004_010;
    ast_dataitem_time_of_day_t i004_020;
    ast_dataitem_track_number_t i004_030;
    ast_dataitem_track_number_t i004_035;
    ast_dataitem_004_040_t i004_040;
    ast_dataitem_004_060_t i004_060;
    ast_dataitem_004_100_t i004_100;
    ast_dataitem_004_120_t i004_120;
    ast_dataitem_004_170_t i004_170;
    ast_dataitem_004_170_t i004_171;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat004_t;

/* Fills the structure from a valid CAT004 record; items without a member are logged and
 * skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat004_t ast_datarecord_004_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat004_t* ast_datarecord_004_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat004_t* out);

#ifdef __cplusplus
}
#endif

#endif
