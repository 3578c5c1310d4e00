/* CAT065, service status messages of a surveillance data processing system: the typed
 * values of I065/020 and I065/040, their decoders and texts, the message type summary,
 * and the record level (ast_cat065_t and the getters). The other items use the common
 * typed values of catalex_items.h. */
#ifndef CATALEX_CAT065_H
#define CATALEX_CAT065_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I065/020 Batch Number. */
typedef struct ast_dataitem_065_020_t
{
    uint8_t present;
    uint32_t batch;
} ast_dataitem_065_020_t;

/* I065/040 SDPS Configuration and Status. */
typedef struct ast_dataitem_065_040_t
{
    uint8_t present;
    uint32_t nogo; /* 0 operational, 1 degraded, 2 not connected, 3 unknown */
    uint8_t ovl;   /* overload */
    uint8_t tsv;   /* time source valid */
    uint32_t pss;  /* 0 not applicable, 1-3 SDPS selected */
} ast_dataitem_065_040_t;

/* Title of a CAT065 item id; "Unknown CAT065 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_065_get_name(uint32_t id);

/* "MSG_TYPE:SDPS_STATUS", "MSG_TYPE:END_OF_BATCH" and so on. */
CATALEX_API void ast_dataitem_065_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* Present for a valid item of the own id and exactly 1 octet. */
CATALEX_API void ast_dataitem_065_020_init(ast_dataitem_065_020_t* value);
CATALEX_API ast_dataitem_065_020_t ast_dataitem_065_020_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_065_020_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_065_040_init(ast_dataitem_065_040_t* value);
CATALEX_API ast_dataitem_065_040_t ast_dataitem_065_040_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_065_040_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_065_040_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_040_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* The first I065/010 (I065/030) of a valid record answers. */
CATALEX_API ast_sacsic_t ast_datarecord_065_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_065_get_timeofday(ast_datarecord_t record);

/* A whole CAT065 record; the member of an absent item is all zero. */
typedef struct ast_cat065_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i065_000;
    ast_dataitem_data_source_identifier_t i065_010;
    ast_dataitem_service_id_t i065_015;
    ast_dataitem_065_020_t i065_020;
    ast_dataitem_time_of_day_t i065_030;
    ast_dataitem_065_040_t i065_040;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat065_t;

/* Fills the structure from a valid CAT065 record (valid 1); other items are logged and
 * skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat065_t ast_datarecord_065_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat065_t* ast_datarecord_065_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat065_t* out);

#ifdef __cplusplus
}
#endif

#endif
