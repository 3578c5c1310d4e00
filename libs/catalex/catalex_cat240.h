/* CAT240, radar video transmission: the typed values of the video items, their decoders
 * and text writers, the record level (the flat structure ast_cat240_t and its
 * disassembly), and the unpacking of one radial's video cells into a caller's array.
 *
 * A video message carries one radial: a header (azimuth sector, first cell, cell
 * duration), the cell resolution, the valid octet and cell counts, and one video block
 * of packed cells. The header and resolution items hand their values on to the text
 * writers of the block that follows them through a small per-thread state: each thread
 * sees only what it decoded itself. */
#ifndef CATALEX_CAT240_H
#define CATALEX_CAT240_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I240/020 Video Record Header. */
typedef struct ast_dataitem_240_020_t
{
    uint8_t present;
    uint32_t msg_index;
} ast_dataitem_240_020_t;

/* I240/030 Video Summary: the characters received (at most REP, at most what the item
 * holds), the rest zero. */
typedef struct ast_dataitem_240_030_t
{
    uint8_t present;
    uint32_t length;
    char text[260];
} ast_dataitem_240_030_t;

/* I240/040 (nanosecond cells) and I240/041 (femtosecond cells) Video Header. */
typedef struct ast_dataitem_video_header_t
{
    uint8_t present;
    uint32_t start_azimuth_raw;
    double start_azimuth_lsb; /* 360/2^16 degree */
    double start_azimuth;     /* degrees */
    uint32_t end_azimuth_raw;
    double end_azimuth_lsb;
    double end_azimuth;
    uint32_t start_range; /* index of the first cell */
    uint32_t cell_duration_raw;
    double cell_duration_lsb; /* 1e-9 or 1e-15 s; 0 while not present */
    double cell_duration;     /* seconds */
} ast_dataitem_video_header_t;

/* I240/048 Video Cells Resolution & Data Compression Indicator. */
typedef struct ast_dataitem_240_048_t
{
    uint8_t present;
    uint8_t compression;
    uint32_t resolution; /* RES as received: 1..6 standard */
} ast_dataitem_240_048_t;

/* I240/049 Video Octets & Video Cells Counters. */
typedef struct ast_dataitem_240_049_t
{
    uint8_t present;
    uint32_t nb_vb;
    uint32_t nb_cells;
} ast_dataitem_240_049_t;

/* I240/050, 051, 052 Video Block: REP * 4, 64 or 256 octets in the caller's input. */
typedef struct ast_dataitem_video_block_t
{
    uint8_t present;
    uint64_t octets;     /* REP * K, set even when not present */
    const uint8_t* data; /* first octet after REP; null when not present */
} ast_dataitem_video_block_t;

/* What the header and resolution items of the last record left for the block writers. */
typedef struct ast_cat240_thread_state_t
{
    uint32_t start_range;
    double cell_duration;
    uint32_t resolution;
} ast_cat240_thread_state_t;

/* Title of a CAT240 item id; "Unknown CAT240 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_240_get_name(uint32_t id);

/* Bits per cell of a resolution code: 2, 4, 8, 16, 32 for codes 2 to 6, else 1. */
CATALEX_API uint32_t ast_video_resolution_bits(uint32_t code);

/* The calling thread's video state (read only). */
CATALEX_API ast_cat240_thread_state_t ast_cat240_thread_state(void);

/* The per-radial log lines (missing or inconsistent counters, a non-standard
 * resolution, an oversized I240/052) are written once per cause and thread; this
 * re-arms them for the calling thread, as a new input opens. */
CATALEX_API void ast_cat240_log_rearm(void);

/* Text writers empty the text first and write nothing for an item that is not valid,
 * of another id or of the wrong length. */
CATALEX_API void ast_dataitem_240_000_get_summary(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void ast_dataitem_240_020_init(ast_dataitem_240_020_t* value);
CATALEX_API ast_dataitem_240_020_t ast_dataitem_240_020_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_020_get_summary(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void ast_dataitem_240_030_init(ast_dataitem_240_030_t* value);
CATALEX_API ast_dataitem_240_030_t ast_dataitem_240_030_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_030_get_summary(char* text, size_t size, ast_dataitem_t item);
/* The summary text escaped for HTML. */
CATALEX_API void ast_dataitem_240_030_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Header decoders and writers also store START_RG and the cell duration into the
 * thread's state for an item they accept. */
CATALEX_API void ast_dataitem_video_header_init(ast_dataitem_video_header_t* value);
CATALEX_API ast_dataitem_video_header_t ast_dataitem_240_040_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_video_header_t ast_dataitem_240_041_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_040_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_041_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_040_get_detail_html(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_041_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Decoder and writers store RES into the thread's state; a RES outside 1..6 is logged. */
CATALEX_API void ast_dataitem_240_048_init(ast_dataitem_240_048_t* value);
CATALEX_API ast_dataitem_240_048_t ast_dataitem_240_048_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_048_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_048_get_detail_html(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void ast_dataitem_240_049_init(ast_dataitem_240_049_t* value);
CATALEX_API ast_dataitem_240_049_t ast_dataitem_240_049_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_049_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_240_049_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Video blocks: present when REP * K is smaller than the item; I240/052 refuses REP 255.
 * The writers read the thread's state (resolution, start range, cell duration). */
#define AST_240_BLOCK_FUNCTIONS(iii)                                                               \
    CATALEX_API void ast_dataitem_240_##iii##_init(ast_dataitem_video_block_t* value);             \
    CATALEX_API ast_dataitem_video_block_t ast_dataitem_240_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API void ast_dataitem_240_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_240_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);
AST_240_BLOCK_FUNCTIONS(050)
AST_240_BLOCK_FUNCTIONS(051)
AST_240_BLOCK_FUNCTIONS(052)
#undef AST_240_BLOCK_FUNCTIONS

/* Typed access adapters of the own items (the common ones are in catalex_categories.h). */
CATALEX_API ast_dataitem_value_t ast_dataitem_240_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_040_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_041_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_048_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_049_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_050_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_051_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_052_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* A whole CAT240 record. The video blocks point into the caller's input. */
typedef struct ast_cat240_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i240_000;
    ast_dataitem_data_source_identifier_t i240_010;
    ast_dataitem_240_020_t i240_020;
    ast_dataitem_240_030_t i240_030;
    ast_dataitem_video_header_t i240_040;
    ast_dataitem_video_header_t i240_041;
    ast_dataitem_240_048_t i240_048;
    ast_dataitem_240_049_t i240_049;
    ast_dataitem_video_block_t i240_050;
    ast_dataitem_video_block_t i240_051;
    ast_dataitem_video_block_t i240_052;
    ast_dataitem_time_of_day_t i240_140;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat240_t;

/* One radial with its cells unpacked; see the status codes below. */
typedef struct ast_video_vector_t
{
    uint8_t valid; /* status 0 only */
    uint32_t status;
    double start_azimuth; /* degrees */
    double end_azimuth;
    double cell_duration; /* seconds */
    double cell_range;    /* metres per cell */
    double start_range_m; /* metres */
    uint32_t start_cell;
    uint32_t msg_index;
    uint8_t tod_valid;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
    uint32_t resolution;
    uint32_t value_mask; /* 1, 3, 15 or 255 */
    uint64_t cell_count; /* also set with status 14: the entries needed */
    int32_t* values;     /* the caller's array, with status 0 */
} ast_video_vector_t;

/* Reasons of ast_video_vector_t.status, tested in this order. */
enum
{
    AST_VIDEO_OK = 0,
    AST_VIDEO_NOT_VALID = 1,       /* the structure is not valid */
    AST_VIDEO_SUMMARY = 2,         /* a video summary message: no video */
    AST_VIDEO_NO_MESSAGE_TYPE = 3, /* I240/000 absent or neither 1 nor 2 */
    AST_VIDEO_BOTH_HEADERS = 5,    /* I240/040 and I240/041 */
    AST_VIDEO_NO_HEADER = 4,
    AST_VIDEO_NO_RESOLUTION = 6,          /* I240/048 absent */
    AST_VIDEO_COMPRESSED = 9,             /* data compression indicated */
    AST_VIDEO_BAD_RESOLUTION = 7,         /* RES outside 1..6 */
    AST_VIDEO_UNSUPPORTED_RESOLUTION = 8, /* 16 or 32 bits per cell */
    AST_VIDEO_NO_BLOCK = 10,
    AST_VIDEO_SEVERAL_BLOCKS = 11,
    AST_VIDEO_BLOCK_REP_255 = 13,  /* I240/052 with REP 255 */
    AST_VIDEO_BLOCK_SHORT = 12,    /* REP announces more octets than the item holds */
    AST_VIDEO_ARRAY_TOO_SMALL = 14 /* no array or fewer entries than cell_count */
};

/* Fills the structure from a valid CAT240 record; other items are logged and skipped.
 * Writes the thread's state as the item decoders do. */
CATALEX_API ast_cat240_t ast_datarecord_240_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat240_t* ast_datarecord_240_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat240_t* out);
/* Unpacks the radial's cells into values (count entries); allocates nothing. */
CATALEX_API ast_video_vector_t ast_datarecord_240_get_vector(const ast_cat240_t* cat240,
                                                             int32_t* values, uint64_t count);

CATALEX_API ast_sacsic_t ast_datarecord_240_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_240_get_timeofday(ast_datarecord_t record);
/* Video (7) for message type 1 or 2; not valid otherwise. */
CATALEX_API ast_msgtype_value_t ast_datarecord_240_get_msgtype(ast_datarecord_t record);

#ifdef __cplusplus
}
#endif

#endif
