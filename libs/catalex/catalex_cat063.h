/* CAT063, sensor status messages of a surveillance data processing system: the typed
 * value of I063/060, its decoder and texts, and the record level (ast_cat063_t and the
 * getters). The other items use the common typed values of catalex_items.h. */
#ifndef CATALEX_CAT063_H
#define CATALEX_CAT063_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I063/060 Sensor Configuration and Status. */
typedef struct ast_dataitem_063_060_t
{
    uint8_t present;
    uint32_t con; /* 0 operational, 1 degraded, 2 initialisation, 3 not connected */
    uint8_t psr;  /* NOGO flags */
    uint8_t ssr;
    uint8_t mds;
    uint8_t ads;
    uint8_t mlt;
    uint8_t ops; /* octet 2, all 0 without it */
    uint8_t odp;
    uint8_t oxt;
    uint8_t msc;
    uint8_t tsv;
    uint8_t npw;
} ast_dataitem_063_060_t;

/* Title of a CAT063 item id; "Unknown CAT063 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_063_get_name(uint32_t id);

CATALEX_API void ast_dataitem_063_060_init(ast_dataitem_063_060_t* value);
/* Present for a valid item of id 63060. */
CATALEX_API ast_dataitem_063_060_t ast_dataitem_063_060_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_063_060_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_063_060_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_060_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* The first I063/010 (I063/030) of a valid record answers. */
CATALEX_API ast_sacsic_t ast_datarecord_063_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_063_get_timeofday(ast_datarecord_t record);

/* A whole CAT063 record; the member of an absent item is all zero. */
typedef struct ast_cat063_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i063_010;
    ast_dataitem_service_id_t i063_015;
    ast_dataitem_time_of_day_t i063_030;
    ast_dataitem_data_source_identifier_t i063_050; /* the sensor */
    ast_dataitem_063_060_t i063_060;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat063_t;

/* Fills the structure from a valid CAT063 record (valid 1); other items are logged and
 * skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat063_t ast_datarecord_063_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat063_t* ast_datarecord_063_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat063_t* out);

#ifdef __cplusplus
}
#endif

#endif
