/* CAT008, monoradar derived weather: the typed values of the weather items, their
 * decoders and text writers, and the record level (the flat structure ast_cat008_t and
 * its disassembly).
 *
 * A weather picture is a start-of-picture message (I008/000 = 254, with the scale factor
 * f of I008/100), vector messages and an end-of-picture message (255). Ranges and
 * coordinates are carried raw: their LSB is 2^(-7+f) NM (polar ranges) or 2^(-6+f) NM
 * (Cartesian), and relating a vector message to the f of its picture is the caller's
 * task. Only polar azimuths are scaled here. */
#ifndef CATALEX_CAT008_H
#define CATALEX_CAT008_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The count of a sequence item is one octet: 255 entries hold any item whole. */
#define AST_008_MAX_VECTORS 255
#define AST_008_MAX_EXTENTS 8

/* I008/020 Vector Qualifier. */
typedef struct ast_dataitem_008_020_t
{
    uint8_t present;
    uint8_t org;       /* 1 system, 0 local coordinates */
    int32_t intensity; /* 0-7 */
    int32_t shading;   /* steps of 22.5 degrees */
    uint8_t tst;       /* test vector */
    uint8_t er;        /* error condition */
} ast_dataitem_008_020_t;

typedef struct ast_008_polar_vector_t
{
    uint32_t start_range; /* raw */
    uint32_t end_range;   /* raw */
    uint32_t azimuth_raw;
    double azimuth_lsb; /* 360/2^16 degrees */
    double azimuth;     /* degrees */
} ast_008_polar_vector_t;

/* I008/034 Sequence of Polar Vectors in SPF Notation. */
typedef struct ast_dataitem_008_034_t
{
    uint8_t present;
    uint32_t count;
    ast_008_polar_vector_t vectors[AST_008_MAX_VECTORS];
} ast_dataitem_008_034_t;

typedef struct ast_008_cartesian_vector_t
{
    int32_t x; /* raw */
    int32_t y;
    uint32_t length;
} ast_008_cartesian_vector_t;

/* I008/036 Sequence of Cartesian Vectors in SPF Notation. */
typedef struct ast_dataitem_008_036_t
{
    uint8_t present;
    uint32_t count;
    ast_008_cartesian_vector_t vectors[AST_008_MAX_VECTORS];
} ast_dataitem_008_036_t;

typedef struct ast_008_weather_vector_t
{
    int32_t x1, y1, x2, y2; /* raw */
} ast_008_weather_vector_t;

/* I008/038 Sequence of Weather Vectors in SPF Notation. */
typedef struct ast_dataitem_008_038_t
{
    uint8_t present;
    uint32_t count;
    ast_008_weather_vector_t vectors[AST_008_MAX_VECTORS];
} ast_dataitem_008_038_t;

/* I008/040 Contour Identifier. */
typedef struct ast_dataitem_008_040_t
{
    uint8_t present;
    uint8_t org;
    int32_t intensity;
    int32_t fst_lst; /* 0 intermediate, 1 last, 2 first, 3 first and only */
    int32_t csn;     /* contour serial number */
} ast_dataitem_008_040_t;

typedef struct ast_008_point_t
{
    int32_t x, y; /* raw */
} ast_008_point_t;

/* I008/050 Sequence of Contour Points in SPF Notation. */
typedef struct ast_dataitem_008_050_t
{
    uint8_t present;
    uint32_t count;
    ast_008_point_t points[AST_008_MAX_VECTORS];
} ast_dataitem_008_050_t;

/* I008/100 Processing Status. */
typedef struct ast_dataitem_008_100_t
{
    uint8_t present;
    int32_t f; /* scale factor, -16..15 */
    int32_t r; /* reduction stage, 0 normal operation */
    int32_t q; /* 15 bits of processing parameters */
    int32_t extent_count;
    uint8_t extents[AST_008_MAX_EXTENTS];
} ast_dataitem_008_100_t;

/* I008/110 Station Configuration Status: application dependent octets. */
typedef struct ast_dataitem_008_110_t
{
    uint8_t present;
    uint8_t octets[2];
} ast_dataitem_008_110_t;

/* I008/120 Total Number of Items Constituting One Weather Picture. */
typedef struct ast_dataitem_008_120_t
{
    uint8_t present;
    uint32_t total;
} ast_dataitem_008_120_t;

/* Title of a CAT008 item id; "Unknown CAT008 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_008_get_name(uint32_t id);

CATALEX_API void ast_dataitem_008_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* Each own item: _init sets the defaults, _decode gives the value (present 0 for an item
 * of another id or whose length disagrees with its layout or count), _get_summary a
 * one-line text and _get_detail_html one detail; both texts empty for an unusable item. */
#define AST_008_ITEM_FUNCTIONS(iii)                                                                \
    CATALEX_API void ast_dataitem_008_##iii##_init(ast_dataitem_008_##iii##_t* value);             \
    CATALEX_API ast_dataitem_008_##iii##_t ast_dataitem_008_##iii##_decode(ast_dataitem_t item);
AST_008_ITEM_FUNCTIONS(020)
AST_008_ITEM_FUNCTIONS(034)
AST_008_ITEM_FUNCTIONS(036)
AST_008_ITEM_FUNCTIONS(038)
AST_008_ITEM_FUNCTIONS(040)
AST_008_ITEM_FUNCTIONS(050)
AST_008_ITEM_FUNCTIONS(100)
AST_008_ITEM_FUNCTIONS(110)
AST_008_ITEM_FUNCTIONS(120)
#undef AST_008_ITEM_FUNCTIONS

#define AST_008_TEXT(iii, kind)                                                                    \
    CATALEX_API void ast_dataitem_008_##iii##_get_##kind(char* text, size_t size,                  \
                                                         ast_dataitem_t item);
AST_008_TEXT(020, summary)
AST_008_TEXT(020, detail_html)
AST_008_TEXT(034, summary)
AST_008_TEXT(034, detail_html)
AST_008_TEXT(036, summary)
AST_008_TEXT(036, detail_html)
AST_008_TEXT(038, summary)
AST_008_TEXT(038, detail_html)
AST_008_TEXT(040, summary)
AST_008_TEXT(040, detail_html)
AST_008_TEXT(050, summary)
AST_008_TEXT(050, detail_html)
AST_008_TEXT(100, summary)
AST_008_TEXT(100, detail_html)
AST_008_TEXT(110, detail_html)
AST_008_TEXT(120, summary)
#undef AST_008_TEXT

/* Typed access adapters of the own items (the common ones are in catalex_categories.h). */
#define AST_008_DECODE_EX(iii)                                                                     \
    CATALEX_API ast_dataitem_value_t ast_dataitem_008_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_008_DECODE_EX(020)
AST_008_DECODE_EX(034)
AST_008_DECODE_EX(036)
AST_008_DECODE_EX(038)
AST_008_DECODE_EX(040)
AST_008_DECODE_EX(050)
AST_008_DECODE_EX(100)
AST_008_DECODE_EX(110)
AST_008_DECODE_EX(120)
#undef AST_008_DECODE_EX

CATALEX_API ast_sacsic_t ast_datarecord_008_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_008_get_timeofday(ast_datarecord_t record);

/* A whole CAT008 record. */
typedef struct ast_cat008_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i008_000;
    ast_dataitem_data_source_identifier_t i008_010;
    ast_dataitem_008_020_t i008_020;
    ast_dataitem_008_034_t i008_034;
    ast_dataitem_008_036_t i008_036;
    ast_dataitem_008_038_t i008_038;
    ast_dataitem_008_040_t i008_040;
    ast_dataitem_008_050_t i008_050;
    ast_dataitem_time_of_day_t i008_090;
    ast_dataitem_008_100_t i008_100;
    ast_dataitem_008_110_t i008_110;
    ast_dataitem_008_120_t i008_120;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat008_t;

/* Fills the structure from a valid CAT008 record; RFS and SPF are passed over, other
 * items without a member logged. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat008_t ast_datarecord_008_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat008_t* ast_datarecord_008_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat008_t* out);

#ifdef __cplusplus
}
#endif

#endif
