/* CAT062, system tracks of a surveillance data processing system: the item titles and
 * the typed values, decoders and texts of the category's simple own items (track status,
 * altitudes, mode of movement, acceleration, rate of climb, target size, vehicle fleet).
 * Items shared with other categories use the common typed values of catalex_items.h. */
#ifndef CATALEX_CAT062_H
#define CATALEX_CAT062_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I062/080 Track Status: up to six FX-extended octets; fields of octets the item does
 * not hold are 0. Multi-bit fields hold their mapped codes (IFF, emergency, altitude
 * source through the mappings of catalex_text.h). */
typedef struct ast_dataitem_062_080_t
{
    uint8_t present;
    uint8_t mon; /* mono-sensor track */
    uint8_t spi;
    uint32_t mrh; /* more reliable height: 0 barometric, 1 geometric */
    uint32_t src; /* geometric altitude source */
    uint8_t cnf;  /* tentative */
    uint8_t sim, tse, tsb, fpc, aff, stp, kos;
    uint8_t ama;
    uint32_t md4;
    uint8_t me, mi;
    uint32_t md5;
    uint8_t cst, psr, ssr, mds, ads, suc, aac;
    uint32_t sds; /* surveillance status 0-3 */
    uint32_t ems; /* emergency status */
    uint8_t pft, fplt;
    uint8_t duplicate_mode_a, duplicate_fp, duplicate_fp_manual, surface, duplicate_flight_id,
        inconsistent_emergency, mlat_coasting;
} ast_dataitem_062_080_t;

/* I062/130 Calculated Track Geometric Altitude (6.25 ft). */
typedef struct ast_dataitem_062_130_t
{
    uint8_t present;
    int32_t raw;
    double lsb;
    double altitude; /* ft */
} ast_dataitem_062_130_t;

/* I062/135 Calculated Track Barometric Altitude (25 ft). */
typedef struct ast_dataitem_062_135_t
{
    uint8_t present;
    uint8_t qnh; /* QNH correction applied */
    int32_t raw;
    double lsb;
    int32_t altitude; /* ft */
} ast_dataitem_062_135_t;

/* I062/136 Measured Flight Level (1/4 FL). */
typedef struct ast_dataitem_062_136_t
{
    uint8_t present;
    int32_t raw;
    double lsb;
    int32_t level; /* ft */
} ast_dataitem_062_136_t;

/* I062/200 Mode of Movement. */
typedef struct ast_dataitem_062_200_t
{
    uint8_t present;
    uint32_t trans; /* 0 constant course, 1 right, 2 left, 3 undetermined */
    uint32_t longi; /* 0 constant, 1 increasing, 2 decreasing, 3 undetermined */
    uint32_t vert;  /* 0 level, 1 climb, 2 descent, 3 undetermined */
    uint8_t adf;    /* altitude discrepancy */
} ast_dataitem_062_200_t;

/* I062/210 Calculated Acceleration (0.25 m/s2). */
typedef struct ast_dataitem_062_210_t
{
    uint8_t present;
    int32_t ax_raw;
    double ax_lsb;
    double ax;
    int32_t ay_raw;
    double ay_lsb;
    double ay;
} ast_dataitem_062_210_t;

/* I062/220 Calculated Rate of Climb/Descent (6.25 ft/min). */
typedef struct ast_dataitem_062_220_t
{
    uint8_t present;
    int32_t raw;
    double lsb;
    double rate; /* ft/min */
} ast_dataitem_062_220_t;

/* I062/270 Target Size & Orientation. */
typedef struct ast_dataitem_062_270_t
{
    uint8_t present;
    uint32_t length; /* m */
    uint8_t orientation_present;
    uint32_t orientation_raw;
    double orientation_lsb; /* 360/128 degrees */
    double orientation;
    uint8_t width_present;
    uint32_t width; /* m */
} ast_dataitem_062_270_t;

/* I062/300 Vehicle Fleet Identification (0 for a code above 16). */
typedef struct ast_dataitem_062_300_t
{
    uint8_t present;
    uint32_t fleet;
} ast_dataitem_062_300_t;

/* Title of a CAT062 item id; "Unknown CAT062 Dataitem" (logged) for any other id. */
CATALEX_API const char* ast_dataitem_062_get_name(uint32_t id);

/* Name of a vehicle fleet code; "UNDEFINED" above 16. */
CATALEX_API const char* ast_vehicle_fleet_id_get_name(unsigned id);

/* Each item: _init writes the absent state, _decode gives the value (present 0 for an item
 * of another id or length), the texts are empty for an unusable item. */
#define AST_062_ITEM_FUNCTIONS(iii)                                                                \
    CATALEX_API void ast_dataitem_062_##iii##_init(ast_dataitem_062_##iii##_t* value);             \
    CATALEX_API ast_dataitem_062_##iii##_t ast_dataitem_062_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API void ast_dataitem_062_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_062_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);                \
    CATALEX_API ast_dataitem_value_t ast_dataitem_062_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_062_ITEM_FUNCTIONS(080)
AST_062_ITEM_FUNCTIONS(130)
AST_062_ITEM_FUNCTIONS(135)
AST_062_ITEM_FUNCTIONS(136)
AST_062_ITEM_FUNCTIONS(200)
AST_062_ITEM_FUNCTIONS(210)
AST_062_ITEM_FUNCTIONS(220)
AST_062_ITEM_FUNCTIONS(270)
AST_062_ITEM_FUNCTIONS(300)
#undef AST_062_ITEM_FUNCTIONS

#ifdef __cplusplus
}
#endif

#endif
