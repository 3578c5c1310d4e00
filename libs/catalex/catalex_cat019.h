/* CAT019, status messages of a multilateration system: the typed values of the items
 * particular to the category (system and processor status, remote sensors, reference
 * transponders, height and undulation of the reference point), their decoders and
 * texts, and the two record getters. The category has no flat structure.
 *
 * Message type, data source, time of day and the reference point's position use the
 * common typed values of catalex_items.h. */
#ifndef CATALEX_CAT019_H
#define CATALEX_CAT019_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I019/550 System Status. */
typedef struct ast_dataitem_019_550_t
{
    uint8_t present;
    uint32_t nogo; /* 0 operational, 1 degraded, 2 not operational, 3 undefined */
    uint8_t ovl;   /* overload */
    uint8_t tsv;   /* time source not valid */
    uint8_t ttf;   /* test target failure */
} ast_dataitem_019_550_t;

/* I019/551 Tracking Processor Detailed Status: per processor, executive (else standby)
 * and good (else faulted). */
typedef struct ast_dataitem_019_551_t
{
    uint8_t present;
    uint8_t tp1_exec;
    uint8_t tp1_good;
    uint8_t tp2_exec;
    uint8_t tp2_good;
    uint8_t tp3_exec;
    uint8_t tp3_good;
    uint8_t tp4_exec;
    uint8_t tp4_good;
} ast_dataitem_019_551_t;

#define AST_019_552_MAX_SENSORS 255

/* I019/552 Remote Sensor Detailed Status. */
typedef struct ast_dataitem_019_552_t
{
    uint8_t present;
    struct
    {
        uint32_t id;
        uint8_t rs1090; /* 1090 MHz receiver present */
        uint8_t tx1030; /* 1030 MHz transmitter present */
        uint8_t tx1090; /* 1090 MHz transmitter present */
        uint8_t rss;    /* status good */
        uint8_t rso;    /* online */
    } sensors[AST_019_552_MAX_SENSORS];
    size_t count; /* the REP octet */
} ast_dataitem_019_552_t;

#define AST_019_553_MAX_TRANSPONDERS 16

/* I019/553 Reference Transponder Detailed Status: two transponders per octet. Statuses
 * are filled for items of 1 to 8 octets only; count is 2 x octets whatever the length,
 * so a reader takes at most AST_019_553_MAX_TRANSPONDERS of them. */
typedef struct ast_dataitem_019_553_t
{
    uint8_t present;
    uint32_t status[AST_019_553_MAX_TRANSPONDERS]; /* 0 undefined, 1 warning, 2 faulted, 3 good */
    size_t count;
} ast_dataitem_019_553_t;

/* I019/610 Height of MLT System Reference Point. */
typedef struct ast_dataitem_019_610_t
{
    uint8_t present;
    int32_t raw;
    double lsb;    /* 0.25 m */
    double height; /* m */
} ast_dataitem_019_610_t;

/* I019/620 WGS-84 Undulation. */
typedef struct ast_dataitem_019_620_t
{
    uint8_t present;
    int32_t undulation; /* m */
} ast_dataitem_019_620_t;

/* Title of a CAT019 item id; "Unknown CAT019 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_019_get_name(uint32_t id);

/* "MSG_TYPE:CYCLE_START", "MSG_TYPE:PERIODIC_STATUS", "MSG_TYPE:EVENT_STATUS". */
CATALEX_API void ast_dataitem_019_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* Each decoder is present for a valid item of its own id: 550, 551 and 620 of exactly
 * 1 octet, 610 of exactly 2, 552 of at least 1 + 2 x REP, 553 of any length. */
CATALEX_API void ast_dataitem_019_550_init(ast_dataitem_019_550_t* value);
CATALEX_API ast_dataitem_019_550_t ast_dataitem_019_550_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_550_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_550_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_551_init(ast_dataitem_019_551_t* value);
CATALEX_API ast_dataitem_019_551_t ast_dataitem_019_551_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_551_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_551_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_552_init(ast_dataitem_019_552_t* value);
CATALEX_API ast_dataitem_019_552_t ast_dataitem_019_552_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_552_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_552_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_553_init(ast_dataitem_019_553_t* value);
CATALEX_API ast_dataitem_019_553_t ast_dataitem_019_553_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_553_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_553_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_610_init(ast_dataitem_019_610_t* value);
CATALEX_API ast_dataitem_019_610_t ast_dataitem_019_610_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_610_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_610_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_620_init(ast_dataitem_019_620_t* value);
CATALEX_API ast_dataitem_019_620_t ast_dataitem_019_620_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_620_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_019_620_get_detail_html(char* text, size_t size, ast_dataitem_t item);

CATALEX_API ast_dataitem_value_t ast_dataitem_019_550_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_551_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_552_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_553_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_610_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_620_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* The first I019/010 (I019/140) of a valid record answers. */
CATALEX_API ast_sacsic_t ast_datarecord_019_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_019_get_timeofday(ast_datarecord_t record);

#ifdef __cplusplus
}
#endif

#endif
