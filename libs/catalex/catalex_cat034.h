/* CAT034, monoradar service messages (north marker, sector crossing, geographical
 * filtering, jamming strobe) with the station's status, processing mode and message
 * counts: the typed values of the items particular to the category, their decoders and
 * text writers, and the record level (ast_cat034_t, disassembly and assembly).
 *
 * Message type, data source, sector, time of day and antenna rotation period use the
 * common typed values of catalex_items.h. */
#ifndef CATALEX_CAT034_H
#define CATALEX_CAT034_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I034/050 System Configuration and Status: COM and SSR interpreted, PSR and MDS split
 * only. */
typedef struct ast_dataitem_034_050_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    uint8_t com_present;
    uint8_t nogo;    /* system inhibited */
    int32_t rdpc;    /* processing chain 1 or 2 */
    uint8_t rdpr;    /* chain reset or restart */
    uint8_t ovl_rdp; /* processor overload */
    uint8_t ovl_xmt; /* transmission overload */
    uint8_t msc;     /* monitoring system connected */
    uint8_t tsv;     /* time source valid */
    uint8_t ssr_present;
    int32_t ant;   /* antenna 1 or 2 */
    int32_t ch_ab; /* 0 none, 1 channel A only, 2 channel B only, 3 invalid */
    uint8_t ovl;
    uint8_t ssr_msc; /* monitoring system connected */
} ast_dataitem_034_050_t;

/* I034/060 System Processing Mode: reduction steps in use against overload. */
typedef struct ast_dataitem_034_060_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    uint8_t com_present;
    int32_t red_rdp;
    int32_t red_xmt;
    uint8_t psr_present;
    int32_t pol; /* 0 linear, 1 circular */
    int32_t psr_red_rad;
    int32_t stc; /* STC map 0-3 */
    uint8_t ssr_present;
    int32_t ssr_red_rad;
    uint8_t mds_present;
    int32_t mds_red_rad;
    uint8_t clu; /* cluster state autonomous */
} ast_dataitem_034_060_t;

#define AST_034_070_MAX_COUNTERS 16

/* I034/070 Message Count Values: one 5-bit type and 11-bit counter per repetition. */
typedef struct ast_dataitem_034_070_t
{
    uint8_t present;
    int32_t count; /* the REP octet, also when the item is rejected */
    struct
    {
        int32_t typ;
        int32_t counter;
    } counters[AST_034_070_MAX_COUNTERS];
} ast_dataitem_034_070_t;

/* I034/120 3D-Position Of Data Source. */
typedef struct ast_dataitem_034_120_t
{
    uint8_t present;
    int32_t height_raw;
    double height_lsb; /* m */
    double height;
    int32_t latitude_raw;
    double latitude_lsb; /* 180/2^23 degrees */
    double latitude;
    int32_t longitude_raw;
    double longitude_lsb;
    double longitude;
} ast_dataitem_034_120_t;

/* I034/090 Collimation Error and I034/110 Data Filter: initialised only, never decoded. */
typedef struct ast_dataitem_034_090_t
{
    uint8_t present;
    int32_t range_error_raw;
    double range_error_lsb; /* 1/128 NM */
    double range_error;
    int32_t azimuth_error_raw;
    double azimuth_error_lsb; /* 360/2^14 degrees */
    double azimuth_error;
} ast_dataitem_034_090_t;

typedef struct ast_dataitem_034_110_t
{
    uint8_t present;
    uint32_t value;
} ast_dataitem_034_110_t;

/* Title of a CAT034 item id; "Unknown CAT034 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_034_get_name(uint32_t id);

/* I034/000: "MSG_TYPE:NORTH_MARKER" and so on. */
CATALEX_API void ast_dataitem_034_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* _init sets the defaults, _decode gives the value (present 0 for an unusable item),
 * the texts are empty for an unusable item. I034/050 and I034/060 check the valid flag
 * only; I034/070 needs exactly 1 + 2 x REP octets and at most 16 counters. */
CATALEX_API void ast_dataitem_034_050_init(ast_dataitem_034_050_t* value);
CATALEX_API ast_dataitem_034_050_t ast_dataitem_034_050_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_060_init(ast_dataitem_034_060_t* value);
CATALEX_API ast_dataitem_034_060_t ast_dataitem_034_060_decode(ast_dataitem_t item);
CATALEX_API uint64_t ast_dataitem_034_060_get_size(const uint8_t* octets, uint64_t remaining);
CATALEX_API void ast_dataitem_034_070_init(ast_dataitem_034_070_t* value);
CATALEX_API ast_dataitem_034_070_t ast_dataitem_034_070_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_070_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_070_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_120_init(ast_dataitem_034_120_t* value);
CATALEX_API ast_dataitem_034_120_t ast_dataitem_034_120_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_120_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_120_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_034_090_init(ast_dataitem_034_090_t* value);
CATALEX_API void ast_dataitem_034_110_init(ast_dataitem_034_110_t* value);

/* Subfields of I034/050 and I034/060 (subfield id = item id * 1000 + number): octet
 * count, short code, title and texts of one subfield of the parent item. */
#define AST_034_SUBFIELD_FUNCTIONS(iii)                                                            \
    CATALEX_API uint64_t ast_subfield_034_##iii##_get_size(                                        \
        const uint8_t* octets, uint64_t remaining, uint32_t subfield_id);                          \
    CATALEX_API const char* ast_subfield_034_##iii##_get_id(uint32_t subfield_id);                 \
    CATALEX_API const char* ast_subfield_034_##iii##_get_name(uint32_t subfield_id);               \
    CATALEX_API void ast_subfield_034_##iii##_get_summary(                                         \
        char* text, size_t size, ast_dataitem_t item, uint32_t subfield_id);                       \
    CATALEX_API void ast_subfield_034_##iii##_get_detail_html(                                     \
        char* text, size_t size, ast_dataitem_t item, uint32_t subfield_id);
AST_034_SUBFIELD_FUNCTIONS(050)
AST_034_SUBFIELD_FUNCTIONS(060)
#undef AST_034_SUBFIELD_FUNCTIONS

CATALEX_API ast_dataitem_value_t ast_dataitem_034_050_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_060_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_120_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* Record getters: the first item of the id answers. Message type: North for type 1,
 * Sector for type 2, not valid for any other. */
CATALEX_API ast_sacsic_t ast_datarecord_034_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_034_get_timeofday(ast_datarecord_t record);
CATALEX_API ast_msgtype_value_t ast_datarecord_034_get_msgtype(ast_datarecord_t record);

/* A whole CAT034 record; the member of an absent item is all zero. Its first six members
 * have the types and order of ast_cat002_t. */
typedef struct ast_cat034_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i034_000;
    ast_dataitem_data_source_identifier_t i034_010;
    ast_dataitem_sector_number_t i034_020;
    ast_dataitem_time_of_day_t i034_030;
    ast_dataitem_antenna_rotation_period_t i034_041;
    ast_dataitem_034_050_t i034_050;
    ast_dataitem_034_060_t i034_060;
    ast_dataitem_034_070_t i034_070;
    ast_dataitem_034_120_t i034_120;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat034_t;

/* Fills the structure from a valid CAT034 record (valid 1); I034/090, 110, REF and SPF
 * have no member and are skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat034_t ast_datarecord_034_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat034_t* ast_datarecord_034_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat034_t* out);

/* Encodes the present members of I034/000, 010, 020, 030 and 041 under the profile. */
CATALEX_API ast_datarecord_t ast_datarecord_034_assemble(uint8_t* buffer, size_t size,
                                                         ast_cat034_t cat034, ast_uap_t uap);

#ifdef __cplusplus
}
#endif

#endif
