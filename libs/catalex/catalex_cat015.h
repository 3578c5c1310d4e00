/* CAT015, target reports of an independent non-cooperative surveillance system: the
 * typed values of the items particular to the category, the subfields of its compound
 * items (position, height, velocities, range, Doppler and azimuth with their
 * precisions), the record getters and the flat structure ast_cat015_t with its
 * disassembly.
 *
 * Data source, time of applicability and track number use the common typed values of
 * catalex_items.h. Items with a title only (015, 030, 050, 270, 603, 605, 628, 630, 631)
 * are sized but not decoded; of the compound items only the subfields below are. */
#ifndef CATALEX_CAT015_H
#define CATALEX_CAT015_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I015/000 Message Type. */
typedef struct ast_dataitem_015_000_t
{
    uint8_t present;
    uint32_t message_type; /* 1 measurement plot ... 5 track end */
    uint32_t bit1;
} ast_dataitem_015_000_t;

/* I015/020 Target Report Descriptor (first octet). */
typedef struct ast_dataitem_015_020_t
{
    uint8_t present;
    uint32_t sensor_type; /* 0 mono-static, 1 multi-static, 2 other, 3 unknown (absent) */
    uint32_t taxonomy;    /* 0 actual, 1 reference, 2 synthetic, 3 simulated/replayed */
    uint32_t scanning;    /* 0 unknown, 1 forward, 2 backward, 3 static */
} ast_dataitem_015_020_t;

/* I015/170 Track/Plot Status. */
typedef struct ast_dataitem_015_170_t
{
    uint8_t present;
    uint8_t biz;  /* blind zone */
    uint8_t baz;  /* blanked zone */
    uint8_t tur;  /* track terminated */
    uint8_t cstp; /* position coasted */
    uint8_t csth; /* height coasted */
    uint8_t cnf;  /* tentative */
} ast_dataitem_015_170_t;

#define AST_015_300_MAX_CLASSES 16

/* I015/300 Object Classification; present for REP 0 to 16 only. */
typedef struct ast_dataitem_015_300_t
{
    uint8_t present;
    uint32_t count; /* the REP octet, also above 16 */
    struct
    {
        uint32_t classification;
        uint32_t probability; /* percent */
    } classes[AST_015_300_MAX_CLASSES];
} ast_dataitem_015_300_t;

/* I015/400 Measurement Identifier. */
typedef struct ast_dataitem_015_400_t
{
    uint8_t present;
    uint32_t pid; /* pair identifier */
    uint32_t obs; /* observation number */
} ast_dataitem_015_400_t;

#define AST_015_480_MAX_ASSOCIATIONS 32

/* I015/480 Associations; present for exactly 1 + 5 x REP octets and REP at most 32. */
typedef struct ast_dataitem_015_480_t
{
    uint8_t present;
    uint32_t count; /* the REP octet, kept when the checks fail */
    struct
    {
        uint32_t pid;
        uint32_t obs;
    } associations[AST_015_480_MAX_ASSOCIATIONS];
} ast_dataitem_015_480_t;

/* The split of a compound item, first in each compound value below. */
#define AST_015_COMPOUND_HEAD                                                                      \
    uint8_t present;                                                                               \
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];                                                   \
    uint64_t subfield_count;

/* A confidence interval of I015/601: bounds in metres, 16 m a unit. */
typedef struct ast_015_interval_t
{
    uint32_t upper_raw;
    double upper_lsb;
    int32_t upper;
    uint32_t lower_raw;
    double lower_lsb;
    int32_t lower;
} ast_015_interval_t;

/* I015/600 Horizontal Position Information: P84 (degrees) and HPP (m). */
typedef struct ast_dataitem_015_600_t
{
    AST_015_COMPOUND_HEAD
    uint8_t p84_present;
    ast_scaled_t latitude;
    ast_scaled_t longitude;
    uint8_t hpp_present;
    ast_scaled_t sigma_x;
    ast_scaled_t sigma_y;
    ast_scaled_t correlation;
} ast_dataitem_015_600_t;

/* I015/601 Geometric Height Information (WGS-84, m). */
typedef struct ast_dataitem_015_601_t
{
    AST_015_COMPOUND_HEAD
    uint8_t gh_present;
    ast_scaled_t height;
    uint8_t sd_gh_present;
    ast_scaled_t precision;
    uint8_t ci6_present;
    ast_015_interval_t ci6;
    uint8_t ci9_present;
    ast_015_interval_t ci9;
    uint8_t co_ghhp_present;
    ast_scaled_t co_ghhp_x;
    ast_scaled_t co_ghhp_y;
    uint8_t co_ghhv_present;
    ast_scaled_t co_ghhv_x;
    ast_scaled_t co_ghhv_y;
} ast_dataitem_015_601_t;

/* I015/602 Horizontal Velocity Information (m/s). */
typedef struct ast_dataitem_015_602_t
{
    AST_015_COMPOUND_HEAD
    uint8_t hv_present;
    ast_scaled_t vx;
    ast_scaled_t vy;
    uint8_t sd_hv_present;
    ast_scaled_t sigma_vx;
    ast_scaled_t sigma_vy;
    ast_scaled_t correlation;
    uint8_t co_hvhp_present;
    ast_scaled_t xx;
    ast_scaled_t xy;
    ast_scaled_t yx;
    ast_scaled_t yy;
} ast_dataitem_015_602_t;

/* I015/604 Vertical Velocity Information (m/s). */
typedef struct ast_dataitem_015_604_t
{
    AST_015_COMPOUND_HEAD
    uint8_t vv_present;
    ast_scaled_t velocity;
    uint8_t sd_vv_present;
    ast_scaled_t precision;
    ast_scaled_t correlation;
    uint8_t co_vvhp_present;
    ast_scaled_t co_vvhp_x;
    ast_scaled_t co_vvhp_y;
    uint8_t co_vvhv_present;
    ast_scaled_t co_vvhv_x;
    ast_scaled_t co_vvhv_y;
} ast_dataitem_015_604_t;

/* I015/625 Range Information (m). */
typedef struct ast_dataitem_015_625_t
{
    AST_015_COMPOUND_HEAD
    uint8_t r_present;
    ast_scaled_t range;
    uint8_t rs_r_present;
    ast_scaled_t resolution;
    uint8_t sd_r_present;
    ast_scaled_t precision;
} ast_dataitem_015_625_t;

/* I015/626 Doppler Information (m/s). */
typedef struct ast_dataitem_015_626_t
{
    AST_015_COMPOUND_HEAD
    uint8_t dv_present;
    ast_scaled_t velocity;
    uint8_t sd_dv_present;
    ast_scaled_t precision;
} ast_dataitem_015_626_t;

/* I015/627 Azimuth Information (degrees). */
typedef struct ast_dataitem_015_627_t
{
    AST_015_COMPOUND_HEAD
    uint8_t az_present;
    ast_scaled_t azimuth;
    uint8_t rs_az_present;
    ast_scaled_t resolution;
    uint8_t sd_az_present;
    ast_scaled_t precision;
} ast_dataitem_015_627_t;

#undef AST_015_COMPOUND_HEAD

/* Title of a CAT015 item id; "Unknown CAT015 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_015_get_name(uint32_t id);

/* The own items: decoders need the valid flag and the own id; 000 exactly 1 octet. */
CATALEX_API void ast_dataitem_015_000_init(ast_dataitem_015_000_t* value);
CATALEX_API ast_dataitem_015_000_t ast_dataitem_015_000_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_000_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_020_init(ast_dataitem_015_020_t* value);
CATALEX_API ast_dataitem_015_020_t ast_dataitem_015_020_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_020_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_020_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API ast_dataitem_015_170_t ast_dataitem_015_170_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_170_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_170_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API ast_dataitem_015_300_t ast_dataitem_015_300_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_300_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_300_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API ast_dataitem_015_400_t ast_dataitem_015_400_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_400_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_400_get_detail_html(char* text, size_t size, ast_dataitem_t item);
/* A REP above 32 is logged at level 2 by every call that decodes it. */
CATALEX_API void ast_dataitem_015_480_init(ast_dataitem_015_480_t* value);
CATALEX_API ast_dataitem_015_480_t ast_dataitem_015_480_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_480_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_015_480_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Compound items: init, decode (a valid item of the own id that splits), and the
 * subfield functions of subfield ids item id x 1000 + n. A subfield summary is the
 * empty text unless the item decodes and holds the subfield; subfield details are
 * always empty. */
#define AST_015_COMPOUND(iii)                                                                      \
    CATALEX_API void ast_dataitem_015_##iii##_init(ast_dataitem_015_##iii##_t* value);             \
    CATALEX_API ast_dataitem_015_##iii##_t ast_dataitem_015_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API ast_dataitem_value_t ast_dataitem_015_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);                                          \
    CATALEX_API uint64_t ast_subfield_015_##iii##_get_size(const uint8_t* octets, uint64_t length, \
                                                           uint32_t subfield_id);                  \
    CATALEX_API const char* ast_subfield_015_##iii##_get_id(uint32_t subfield_id);                 \
    CATALEX_API const char* ast_subfield_015_##iii##_get_name(uint32_t subfield_id);               \
    CATALEX_API void ast_subfield_015_##iii##_get_summary(                                         \
        char* text, size_t size, ast_dataitem_t item, uint32_t subfield_id);                       \
    CATALEX_API void ast_subfield_015_##iii##_get_detail_html(                                     \
        char* text, size_t size, ast_dataitem_t item, uint32_t subfield_id);
AST_015_COMPOUND(600)
AST_015_COMPOUND(601)
AST_015_COMPOUND(602)
AST_015_COMPOUND(604)
AST_015_COMPOUND(625)
AST_015_COMPOUND(626)
AST_015_COMPOUND(627)
#undef AST_015_COMPOUND

CATALEX_API ast_dataitem_value_t ast_dataitem_015_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_170_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_300_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_400_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_480_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* Record getters: each looks at the first item of its id in a valid record. */
CATALEX_API ast_sacsic_t ast_datarecord_015_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_015_get_timeofday(ast_datarecord_t record);
/* Types 1-5 give AST_MSGTYPE_MEASUREMENT_PLOT to AST_MSGTYPE_TRACK_END, another type
 * valid with AST_MSGTYPE_UNKNOWN. */
CATALEX_API ast_msgtype_value_t ast_datarecord_015_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_015_get_tracknum(ast_datarecord_t record);
/* From P84 of I015/600. */
CATALEX_API ast_coordinate_t ast_datarecord_015_get_coordinate(ast_datarecord_t record);
/* The geometric height GH of I015/601 (above the WGS-84 ellipsoid) in feet. It is not a
 * pressure flight level, so the generic flight level getter and keyword do not use it. */
CATALEX_API ast_double_value_t ast_datarecord_015_get_geometric_height(ast_datarecord_t record);
/* vx, vy in m/s from HV of I015/602. */
CATALEX_API ast_cartesianvel_t ast_datarecord_015_get_cartesianvel(ast_datarecord_t record);
/* VV of I015/604 in feet per minute. */
CATALEX_API ast_double_value_t ast_datarecord_015_get_vrate(ast_datarecord_t record);

/* A whole CAT015 record; the member of an absent item is all zero. */
typedef struct ast_cat015_t
{
    uint8_t valid;
    ast_dataitem_015_000_t i015_000;
    ast_dataitem_data_source_identifier_t i015_010;
    ast_dataitem_015_020_t i015_020;
    ast_dataitem_time_of_day_t i015_145;
    ast_dataitem_track_number_t i015_161;
    ast_dataitem_015_170_t i015_170;
    ast_dataitem_015_300_t i015_300;
    ast_dataitem_015_400_t i015_400;
    ast_dataitem_015_480_t i015_480;
    ast_dataitem_015_600_t i015_600;
    ast_dataitem_015_601_t i015_601;
    ast_dataitem_015_602_t i015_602;
    ast_dataitem_015_604_t i015_604;
    ast_dataitem_015_625_t i015_625;
    ast_dataitem_015_626_t i015_626;
    ast_dataitem_015_627_t i015_627;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat015_t;

/* Fills the structure from a valid CAT015 record (valid 1); an item without a member is
 * logged at level 0 and skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat015_t ast_datarecord_015_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat015_t* ast_datarecord_015_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat015_t* out);

#ifdef __cplusplus
}
#endif

#endif
