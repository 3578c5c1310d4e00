/* CAT023, service messages of CNS/ATM ground stations (ADS-B, TIS-B, FIS-B and
 * multilateration): the typed values of the items particular to the category (service
 * type, station status and configuration, service status and statistics, operational
 * range), their decoders, encoders and texts, and the two record getters. The category
 * has no flat structure.
 *
 * Report type, data source and time of day use the common typed values of
 * catalex_items.h. */
#ifndef CATALEX_CAT023_H
#define CATALEX_CAT023_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I023/015 Service Type and Identification. */
typedef struct ast_dataitem_023_015_t
{
    uint8_t present;
    uint32_t sid;  /* 0-15 */
    uint32_t styp; /* 1 ADS-B VDL4 ... 9 MLT; 0 for any other wire value */
} ast_dataitem_023_015_t;

/* I023/100 Ground Station Status. */
typedef struct ast_dataitem_023_100_t
{
    uint8_t present;
    uint8_t nogo;              /* data not usable operationally */
    uint8_t odp;               /* data processor overload */
    uint8_t oxt;               /* data communication overload */
    uint8_t msc;               /* monitoring system connected */
    uint8_t time_source_valid; /* the wire's TSV bit is 0 */
    uint8_t spo;               /* potential spoofing attack */
    uint8_t rn;                /* track numbering restarted */
    uint32_t gssp;             /* status reporting period, s; 0 without a second octet */
} ast_dataitem_023_100_t;

/* I023/101 Ground Station Configuration. */
typedef struct ast_dataitem_023_101_t
{
    uint8_t present;
    uint32_t rp_raw;
    double rp_lsb; /* 0.5 s */
    double rp;     /* target report period, s; 0 means data driven */
    uint32_t sc;   /* service class: 0 none, 1 NRA, 2-7 reserved */
    uint8_t ssrp_present;
    uint32_t ssrp; /* service status reporting period, s */
} ast_dataitem_023_101_t;

/* I023/110 Service Status. */
typedef struct ast_dataitem_023_110_t
{
    uint8_t present;
    uint32_t stat; /* 0 unknown, 1 failed, 2 disabled, 3 degraded, 4 normal, 5 init */
} ast_dataitem_023_110_t;

#define AST_023_120_MAX_COUNTERS 32

/* I023/120 Service Statistics. */
typedef struct ast_dataitem_023_120_t
{
    uint8_t present;
    uint32_t count; /* the REP octet */
    struct
    {
        uint32_t type;
        uint8_t ref; /* 0 counted since midnight, 1 since the last report */
        uint32_t value;
    } counters[AST_023_120_MAX_COUNTERS];
} ast_dataitem_023_120_t;

/* I023/200 Operational Range. */
typedef struct ast_dataitem_023_200_t
{
    uint8_t present;
    uint32_t range; /* NM */
} ast_dataitem_023_200_t;

/* Title of a CAT023 item id; "Unknown CAT023 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_023_get_name(uint32_t id);

/* "RPT_TYPE:STATION_STATUS", "RPT_TYPE:SERVICE_STATUS" and so on. */
CATALEX_API void ast_dataitem_023_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* Each decoder is present for a valid item of its own id: 015 and 200 of exactly 1
 * octet, 100 and 110 of at least 1, 101 of 2 (3 when octet 2 announces a third), 120 of
 * exactly 1 + 6 x REP with REP at most 32. */
CATALEX_API void ast_dataitem_023_015_init(ast_dataitem_023_015_t* value);
CATALEX_API ast_dataitem_023_015_t ast_dataitem_023_015_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_015_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_015_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_100_init(ast_dataitem_023_100_t* value);
CATALEX_API ast_dataitem_023_100_t ast_dataitem_023_100_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_100_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_100_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_101_init(ast_dataitem_023_101_t* value);
CATALEX_API ast_dataitem_023_101_t ast_dataitem_023_101_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_101_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_101_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_110_init(ast_dataitem_023_110_t* value);
CATALEX_API ast_dataitem_023_110_t ast_dataitem_023_110_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_110_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_120_init(ast_dataitem_023_120_t* value);
CATALEX_API ast_dataitem_023_120_t ast_dataitem_023_120_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_120_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_120_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_200_init(ast_dataitem_023_200_t* value);
CATALEX_API ast_dataitem_023_200_t ast_dataitem_023_200_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_200_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_023_200_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Encoders: the result is valid with the octets written, or not valid with length 0
 * when the value is absent, out of range or the buffer too small. */
CATALEX_API ast_dataitem_t ast_dataitem_023_101_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_023_101_t* value);
CATALEX_API ast_dataitem_t ast_dataitem_023_110_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_023_110_t* value);
CATALEX_API ast_dataitem_t ast_dataitem_023_120_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_023_120_t* value);
CATALEX_API ast_dataitem_t ast_dataitem_023_200_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_023_200_t* value);

#define AST_023_ADAPTERS(iii)                                                                      \
    CATALEX_API ast_dataitem_value_t ast_dataitem_023_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);                                          \
    CATALEX_API ast_dataitem_t ast_dataitem_023_##iii##_encode_ex(                                 \
        uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry);
AST_023_ADAPTERS(101)
AST_023_ADAPTERS(110)
AST_023_ADAPTERS(120)
AST_023_ADAPTERS(200)
#undef AST_023_ADAPTERS
CATALEX_API ast_dataitem_value_t ast_dataitem_023_015_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_023_100_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* The first I023/010 (I023/070) of a valid record answers. */
CATALEX_API ast_sacsic_t ast_datarecord_023_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_023_get_timeofday(ast_datarecord_t record);

#ifdef __cplusplus
}
#endif

#endif
