/* CAT016, configuration reports of an independent non-cooperative surveillance system:
 * the typed values of the items particular to the category (reporting period,
 * transmitter/receiver pairs, height of the reference point, transmitters and
 * receivers), their decoders and texts, and the two record getters. The category has no
 * flat structure.
 *
 * Message type, data source, service, time of day and the reference point's position
 * use the common typed values of catalex_items.h. */
#ifndef CATALEX_CAT016_H
#define CATALEX_CAT016_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AST_016_MAX_ENTRIES 32

/* I016/200 System Configuration Reporting Period. */
typedef struct ast_dataitem_016_200_t
{
    uint8_t present;
    uint32_t period; /* the octet, unscaled */
} ast_dataitem_016_200_t;

/* I016/300 Pair Identification. */
typedef struct ast_dataitem_016_300_t
{
    uint8_t present;
    uint32_t count; /* the REP octet, also when the item is refused */
    struct
    {
        uint32_t pair_id;
        uint32_t transmitter_id;
        uint32_t receiver_id;
    } pairs[AST_016_MAX_ENTRIES];
} ast_dataitem_016_300_t;

/* I016/405 Height of System Reference Point. */
typedef struct ast_dataitem_016_405_t
{
    uint8_t present;
    ast_scaled_t height; /* LSB 0.25 m */
} ast_dataitem_016_405_t;

/* I016/410 Transmitter Properties. */
typedef struct ast_dataitem_016_410_t
{
    uint8_t present;
    uint32_t count;
    struct
    {
        uint32_t id;
        ast_scaled_t latitude;  /* LSB 180/2^31 degrees */
        ast_scaled_t longitude; /* LSB 180/2^31 degrees */
        ast_scaled_t altitude;  /* LSB 0.25 m */
        int32_t time_offset_raw;
        double time_offset_lsb; /* 2 */
        int64_t time_offset;    /* raw x 2 */
        uint32_t accuracy;      /* 20 bits */
        uint32_t parallel_index;
    } transmitters[AST_016_MAX_ENTRIES];
} ast_dataitem_016_410_t;

/* I016/420 Receiver Properties. */
typedef struct ast_dataitem_016_420_t
{
    uint8_t present;
    uint32_t count;
    struct
    {
        uint32_t id;
        ast_scaled_t latitude;
        ast_scaled_t longitude;
        ast_scaled_t altitude;
    } receivers[AST_016_MAX_ENTRIES];
} ast_dataitem_016_420_t;

/* Title of a CAT016 item id; "Unknown CAT016 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_016_get_name(uint32_t id);

/* "MSG_TYPE:SYSTEM", "MSG_TYPE:TXRX" or "MSG_TYPE:UNDEFINED". */
CATALEX_API void ast_dataitem_016_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* Each decoder is present for a valid item of its own id: 200 of 1 octet, 405 of 2, the
 * repetitive items of exactly 1 + REP x element octets with REP at most 32 (a larger
 * REP is logged). */
CATALEX_API void ast_dataitem_016_200_init(ast_dataitem_016_200_t* value);
CATALEX_API ast_dataitem_016_200_t ast_dataitem_016_200_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_200_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_300_init(ast_dataitem_016_300_t* value);
CATALEX_API ast_dataitem_016_300_t ast_dataitem_016_300_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_300_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_300_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_405_init(ast_dataitem_016_405_t* value);
CATALEX_API ast_dataitem_016_405_t ast_dataitem_016_405_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_405_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_405_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_410_init(ast_dataitem_016_410_t* value);
CATALEX_API ast_dataitem_016_410_t ast_dataitem_016_410_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_410_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_410_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_420_init(ast_dataitem_016_420_t* value);
CATALEX_API ast_dataitem_016_420_t ast_dataitem_016_420_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_420_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_016_420_get_detail_html(char* text, size_t size, ast_dataitem_t item);

CATALEX_API ast_dataitem_value_t ast_dataitem_016_200_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_300_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_405_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_410_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_420_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* The first I016/010 (I016/140) of a valid record answers. */
CATALEX_API ast_sacsic_t ast_datarecord_016_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_016_get_timeofday(ast_datarecord_t record);

#ifdef __cplusplus
}
#endif

#endif
