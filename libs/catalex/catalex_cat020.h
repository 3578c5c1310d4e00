/* CAT020, multilateration target reports: the typed values of the items particular to
 * the category, their decoders and text writers, the record getters and the record
 * level (the flat structure ast_cat020_t and its disassembly).
 *
 * Items shared with other categories use the common typed values of catalex_items.h. */
#ifndef CATALEX_CAT020_H
#define CATALEX_CAT020_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I020/020 Target Report Descriptor (1 or 2 octets). */
typedef struct ast_dataitem_020_020_t
{
    uint8_t present;
    uint8_t ssr, ms, hf, vdl4, uat, dme, ot; /* technologies that saw the target */
    uint8_t rab;
    uint8_t spi;
    int32_t chain; /* 1 or 2 */
    uint8_t gbs, crt, sim, tst;
} ast_dataitem_020_020_t;

/* I020/170 Track Status (1 or 2 octets). */
typedef struct ast_dataitem_020_170_t
{
    uint8_t present;
    uint8_t cnf; /* in initiation */
    uint8_t tre; /* last report */
    uint8_t cst; /* extrapolated */
    int32_t cdm; /* 0 climbing, 1 descending, 2 maintaining, 3 invalid */
    uint8_t mah;
    uint8_t sth;
    uint8_t gho;
} ast_dataitem_020_170_t;

/* I020/210 Calculated Acceleration. */
typedef struct ast_dataitem_020_210_t
{
    uint8_t present;
    int32_t ax_raw;
    double ax_lsb; /* 0.25 m/s^2 */
    double ax;
    int32_t ay_raw;
    double ay_lsb;
    double ay;
} ast_dataitem_020_210_t;

/* I020/230 Communications/ACAS Capability and Flight Status. */
typedef struct ast_dataitem_020_230_t
{
    uint8_t present;
    int32_t com;  /* 0-4, 5 undefined (also absent) */
    int32_t stat; /* 0-7, 6 when absent */
    uint8_t mssc;
    uint8_t arc;
    uint8_t aic;
    uint8_t b1a;
    uint8_t b1b; /* 0-15 */
} ast_dataitem_020_230_t;

#define AST_020_MAX_RECEIVERS 256

/* I020/400 Contributing Receivers. */
typedef struct ast_dataitem_020_400_t
{
    uint8_t present;
    int32_t receiver_count;                   /* 8 x REP */
    int32_t contributing_count;               /* receivers whose bit is set */
    uint8_t receivers[AST_020_MAX_RECEIVERS]; /* receivers[k]: receiver k + 1 */
} ast_dataitem_020_400_t;

/* I020/500 Position Accuracy. */
typedef struct ast_dataitem_020_500_t
{
    uint8_t present;
    uint8_t dop_present, sdp_present, sdh_present;
    int32_t dop_x_raw;
    double dop_x_lsb;
    double dop_x;
    int32_t dop_y_raw;
    double dop_y_lsb;
    double dop_y;
    int32_t dop_xy_raw;
    double dop_xy_lsb;
    double dop_xy;
    int32_t sigma_x_raw;
    double sigma_x_lsb; /* m */
    double sigma_x;
    int32_t sigma_y_raw;
    double sigma_y_lsb;
    double sigma_y;
    int32_t sigma_xy_raw;
    double sigma_xy_lsb; /* m^2 */
    double sigma_xy;
    int32_t sigma_gh_raw;
    double sigma_gh_lsb; /* 0.5 m */
    double sigma_gh;
} ast_dataitem_020_500_t;

/* Title of a CAT020 item id; "Unknown CAT020 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_020_get_name(uint32_t id);

#define AST_020_ITEM_FUNCTIONS(iii)                                                                \
    CATALEX_API void ast_dataitem_020_##iii##_init(ast_dataitem_020_##iii##_t* value);             \
    CATALEX_API ast_dataitem_020_##iii##_t ast_dataitem_020_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API void ast_dataitem_020_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_020_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);                \
    CATALEX_API ast_dataitem_value_t ast_dataitem_020_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_020_ITEM_FUNCTIONS(020)
AST_020_ITEM_FUNCTIONS(170)
AST_020_ITEM_FUNCTIONS(210)
AST_020_ITEM_FUNCTIONS(230)
AST_020_ITEM_FUNCTIONS(400)
AST_020_ITEM_FUNCTIONS(500)
#undef AST_020_ITEM_FUNCTIONS

/* Record getters: the first item of the id answers. Message type: always Mlat. Heading
 * and speed from I020/202: track angle clockwise from north, ground speed in knots. */
CATALEX_API ast_sacsic_t ast_datarecord_020_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_020_get_timeofday(ast_datarecord_t record);
CATALEX_API ast_msgtype_value_t ast_datarecord_020_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_020_get_tracknum(ast_datarecord_t record);
CATALEX_API ast_squawk_t ast_datarecord_020_get_squawk(ast_datarecord_t record);
CATALEX_API ast_callsign_t ast_datarecord_020_get_callsign(ast_datarecord_t record);
CATALEX_API ast_icaoaddr_value_t ast_datarecord_020_get_icaoaddr(ast_datarecord_t record);
CATALEX_API ast_coordinate_t ast_datarecord_020_get_coordinate(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_020_get_flightlevel(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_020_get_selaltitude(ast_datarecord_t record);
CATALEX_API ast_heading_t ast_datarecord_020_get_heading(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_020_get_speed(ast_datarecord_t record);
CATALEX_API ast_cartesianvel_t ast_datarecord_020_get_cartesianvel(ast_datarecord_t record);

/* A whole CAT020 record. */
typedef struct ast_cat020_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i020_010;
    ast_dataitem_020_020_t i020_020;
    ast_dataitem_position_wgs84_t i020_041;
    ast_dataitem_position_cartesian_t i020_042;
    ast_dataitem_mode_3a_code_t i020_070;
    ast_dataitem_mode_c_code_t i020_090;
    ast_dataitem_height_t i020_105;
    ast_dataitem_height_t i020_110;
    ast_dataitem_time_of_day_t i020_140;
    ast_dataitem_track_number_t i020_161;
    ast_dataitem_020_170_t i020_170;
    ast_dataitem_velocity_cartesian_t i020_202;
    ast_dataitem_020_210_t i020_210;
    ast_dataitem_target_address_t i020_220;
    ast_dataitem_020_230_t i020_230;
    ast_dataitem_target_id_t i020_245;
    ast_dataitem_modes_mb_t i020_250;
    ast_dataitem_020_400_t i020_400;
    ast_dataitem_020_500_t i020_500;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat020_t;

/* Fills the structure from a valid CAT020 record; REF and SPF are passed over, other
 * items without a member logged. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat020_t ast_datarecord_020_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat020_t* ast_datarecord_020_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat020_t* out);

#ifdef __cplusplus
}
#endif

#endif
