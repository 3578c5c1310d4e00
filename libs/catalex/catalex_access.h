/* Compound-item subfields, typed item access through one adapter shape for every item,
 * and the record getters that answer for any category. */
#ifndef CATALEX_ACCESS_H
#define CATALEX_ACCESS_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- compound-item subfields ---- */

/* A subfield id is the item id * 1000 + the subfield number (1..n); subfield k is
 * announced by FRN k of the item's primary subfield. 48130001 is SRL of I048/130. */

#define AST_MAX_SUBFIELDS 35

/* One subfield of a split compound item. */
typedef struct ast_subfield_t
{
    uint8_t present;     /* 1 when the primary subfield announces it */
    const uint8_t* data; /* its first octet inside the item, null when absent */
    uint64_t length;     /* octets, 0 when absent */
    uint32_t id;         /* subfield id */
    uint8_t defined;     /* 1 for every entry the split lists */
} ast_subfield_t;

/* A compound item split into its subfields; the entries point into the item's octets. */
typedef struct ast_subfields_t
{
    uint8_t valid;
    ast_fspec_t primary; /* the primary subfield read as an FSPEC */
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t count; /* listed entries */
} ast_subfields_t;

/* The operations of one compound item's subfields; null where absent. The text writers
 * take the parent item and pick the subfield by its id. */
typedef struct ast_subfield_ops_t
{
    uint64_t (*get_size)(const uint8_t* octets, uint64_t remaining, uint32_t subfield_id);
    const char* (*get_id)(uint32_t subfield_id);
    const char* (*get_name)(uint32_t subfield_id);
    void (*get_summary)(char* buffer, size_t size, ast_dataitem_t item, uint32_t subfield_id);
    void (*get_detail_html)(char* buffer, size_t size, ast_dataitem_t item, uint32_t subfield_id);
} ast_subfield_ops_t;

/* Library-internal: clears ops and fills the operations of the subfield's parent item
 * when it is a compound item; returns ops. */
ast_subfield_ops_t* ast_subfield_get_ops(ast_subfield_ops_t* ops, uint32_t subfield_id);

/* 2 when the subfield has a summary writer, 4 when it has a detail writer; 0 for a
 * subfield id whose parent is not a compound item. */
CATALEX_API int ast_subfield_get_capabilities(uint32_t subfield_id);
/* Octets of the subfield starting at octets; 0 for an unknown subfield. */
CATALEX_API uint64_t ast_subfield_get_size(const uint8_t* octets, uint64_t remaining,
                                           uint32_t subfield_id);
/* Short code ("SRL"), "---" without one. */
CATALEX_API const char* ast_subfield_get_id(uint32_t subfield_id);
/* Title, "UNKNOWN_SUBFIELD_NAME" without one. */
CATALEX_API const char* ast_subfield_get_name(uint32_t subfield_id);
/* One line for the subfield of the parent item; "NOT_IMPLEMENTED" without a writer. */
CATALEX_API void ast_subfield_get_summary(char* buffer, size_t size, ast_dataitem_t item,
                                          uint32_t subfield_id);
/* HTML detail of the subfield of the parent item; empty without a writer. */
CATALEX_API void ast_subfield_get_detail_html(char* buffer, size_t size, ast_dataitem_t item,
                                              uint32_t subfield_id);
/* HTML bit table of a listed subfield's octets; empty otherwise. */
CATALEX_API void ast_subfield_get_bin_html(char* buffer, size_t size, ast_subfield_t subfield);

/* Subfield count n of a compound item; 0 (logged) for any other item id. */
CATALEX_API uint64_t ast_dataitem_subfields_get_number(uint32_t id);
/* Splits a valid compound item: an entry for every subfield number up to the smaller of
 * n and the primary subfield's FRN count, present or not. Never reads past the item. */
CATALEX_API ast_subfields_t ast_dataitem_subfields_decode(ast_dataitem_t item);
/* "SUBFIELDS:02/07": present entries / listed entries; empty for an unusable item. */
CATALEX_API void ast_dataitem_subfields_get_summary(char* buffer, size_t size, ast_dataitem_t item);
/* Table of the listed subfields, then the octets and detail of every present one. */
CATALEX_API void ast_dataitem_subfields_get_detail_html(char* buffer, size_t size,
                                                        ast_dataitem_t item);

/* ---- typed item access ----
 * Every item id has (where the item has a typed value) a decode adapter
 * ast_dataitem_<ccc>_<iii>_decode_ex and an encode adapter ..._encode_ex of the
 * ast_dataitem_decode_ex_t / ast_dataitem_encode_ex_t shapes. A decode adapter refuses a
 * null or too small buffer and an item that is not valid (present 0, null value, the
 * buffer untouched); otherwise it copies the typed value into the buffer. An encode
 * adapter refuses a null value and stamps the entry's item id on the result. */

/* The split of any compound item (ast_subfields_t) through the decode adapter shape. */
CATALEX_API ast_dataitem_value_t ast_dataitem_subfields_decode_ex(void* value, uint64_t size,
                                                                  ast_dataitem_t item);

/* ---- record getters ---- */

typedef enum ast_msgtype_t
{
    AST_MSGTYPE_UNKNOWN = 0,
    AST_MSGTYPE_NORTH = 1,
    AST_MSGTYPE_SECTOR = 2,
    AST_MSGTYPE_PLOT = 3,
    AST_MSGTYPE_TRACK = 4,
    AST_MSGTYPE_ADSB = 5,
    AST_MSGTYPE_MLAT = 6,
    AST_MSGTYPE_VIDEO = 7,
    AST_MSGTYPE_SURFACE = 8,
    AST_MSGTYPE_MEASUREMENT_PLOT = 9,
    AST_MSGTYPE_MEASUREMENT_TRACK = 10,
    AST_MSGTYPE_SENSOR_CENTRIC_PLOT = 11,
    AST_MSGTYPE_SENSOR_CENTRIC_TRACK = 12,
    AST_MSGTYPE_TRACK_END = 13
} ast_msgtype_t;

/* Not valid: 0, -1, -1. */
typedef struct ast_sacsic_t
{
    uint8_t valid;
    int sac;
    int sic;
} ast_sacsic_t;

/* Not valid: all 0. */
typedef struct ast_timeofday_t
{
    uint8_t valid;
    int hour;
    int minute;
    int second;
    int millisecond;
} ast_timeofday_t;

/* Not valid: 0, 0 (unknown). */
typedef struct ast_msgtype_value_t
{
    uint8_t valid;
    int type; /* ast_msgtype_t */
} ast_msgtype_value_t;

/* Not valid: 0, -1. */
typedef struct ast_tracknum_value_t
{
    uint8_t valid;
    int tracknum;
} ast_tracknum_value_t;

/* Not valid: 0, -1, 0, 0. */
typedef struct ast_squawk_t
{
    uint8_t valid;
    int code; /* 12-bit Mode 3/A code, octal digits ABCD */
    uint8_t garbled;
    uint8_t not_last_scan; /* L */
} ast_squawk_t;

/* Not valid: all 0. */
typedef struct ast_callsign_t
{
    uint8_t valid;
    char callsign[9];
} ast_callsign_t;

/* Not valid: 0, -1. */
typedef struct ast_icaoaddr_value_t
{
    uint8_t valid;
    int address; /* 24 bits */
} ast_icaoaddr_value_t;

/* Not valid: all 0. Longitude first. */
typedef struct ast_coordinate_t
{
    uint8_t valid;
    double longitude; /* degrees */
    double latitude;  /* degrees */
} ast_coordinate_t;

/* Not valid: 0, 0.0. Flight level and altitude in feet, speed in knots,
 * vertical rate in feet per minute. */
typedef struct ast_double_value_t
{
    uint8_t valid;
    double value;
} ast_double_value_t;

/* Not valid: all 0. */
typedef struct ast_polarcoord_t
{
    uint8_t valid;
    double rho;   /* NM */
    double theta; /* degrees */
} ast_polarcoord_t;

/* Not valid: 0, 0, -1.0, 0, -1.0. */
typedef struct ast_heading_t
{
    uint8_t valid;
    uint8_t heading_valid;
    double heading; /* magnetic heading, degrees */
    uint8_t track_valid;
    double track; /* track angle, degrees */
} ast_heading_t;

/* Not valid: all 0. */
typedef struct ast_cartesianvel_t
{
    uint8_t valid;
    double vx; /* m/s */
    double vy; /* m/s */
} ast_cartesianvel_t;

/* The getters of one category, null where it has none. */
typedef struct ast_datarecord_getters_t
{
    ast_sacsic_t (*sacsic)(ast_datarecord_t record);
    ast_timeofday_t (*timeofday)(ast_datarecord_t record);
    ast_msgtype_value_t (*msgtype)(ast_datarecord_t record);
    ast_tracknum_value_t (*tracknum)(ast_datarecord_t record);
    ast_squawk_t (*squawk)(ast_datarecord_t record);
    ast_callsign_t (*callsign)(ast_datarecord_t record);
    ast_icaoaddr_value_t (*icaoaddr)(ast_datarecord_t record);
    ast_coordinate_t (*coordinate)(ast_datarecord_t record);
    ast_double_value_t (*flightlevel)(ast_datarecord_t record);
    ast_double_value_t (*selaltitude)(ast_datarecord_t record);
    ast_polarcoord_t (*polarcoord)(ast_datarecord_t record);
    ast_heading_t (*heading)(ast_datarecord_t record);
    ast_double_value_t (*speed)(ast_datarecord_t record);
    ast_cartesianvel_t (*cartesianvel)(ast_datarecord_t record);
    ast_double_value_t (*vrate)(ast_datarecord_t record);
} ast_datarecord_getters_t;

/* Each asks the record's category getter; a record that is not valid, or whose category
 * has no such getter, gives the not-valid value of the result type. */
CATALEX_API ast_sacsic_t ast_datarecord_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_get_timeofday(ast_datarecord_t record);
CATALEX_API ast_msgtype_value_t ast_datarecord_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_get_tracknum(ast_datarecord_t record);
CATALEX_API ast_squawk_t ast_datarecord_get_squawk(ast_datarecord_t record);
/* Cut at the first blank or zero character. */
CATALEX_API ast_callsign_t ast_datarecord_get_callsign(ast_datarecord_t record);
CATALEX_API ast_icaoaddr_value_t ast_datarecord_get_icaoaddr(ast_datarecord_t record);
CATALEX_API ast_coordinate_t ast_datarecord_get_wgs84coord(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_get_flightlevel(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_get_selaltitude(ast_datarecord_t record);
CATALEX_API ast_polarcoord_t ast_datarecord_get_polarcoord(ast_datarecord_t record);
CATALEX_API ast_heading_t ast_datarecord_get_heading(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_get_speed(ast_datarecord_t record);
CATALEX_API ast_cartesianvel_t ast_datarecord_get_cartesianvel(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_get_vrate(ast_datarecord_t record);

#ifdef __cplusplus
}
#endif

#endif
