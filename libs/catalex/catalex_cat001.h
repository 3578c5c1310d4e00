/* CAT001, monoradar plots and tracks: the typed values of the items particular to the
 * category (and of the legacy items of the ASR10SS site profiles), their decoders,
 * encoders and text writers, and the record level (ast_cat001_t, disassembly and
 * assembly).
 *
 * Data source, Mode-2, Mode-3/A, Mode-C, track number and polar velocity use the common
 * typed values of catalex_items.h. */
#ifndef CATALEX_CAT001_H
#define CATALEX_CAT001_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I001/020 Target Report Descriptor. */
typedef struct ast_dataitem_001_020_t
{
    uint8_t present;
    int32_t typ; /* 0 plot, 1 track */
    uint8_t sim;
    int32_t ssr_psr; /* 0 none, 1 sole primary, 2 sole secondary, 3 combined */
    int32_t ant;     /* antenna 1 or 2 */
    uint8_t spi;
    uint8_t rab;
    uint8_t tst;
    int32_t ds1_ds2; /* 0 default, 1 7500, 2 7600, 3 7700 */
    uint8_t me;
    uint8_t mi;
} ast_dataitem_001_020_t;

/* I001/030 Warning/Error Conditions: the first code only. */
typedef struct ast_dataitem_001_030_t
{
    uint8_t present;
    int32_t value;
} ast_dataitem_001_030_t;

/* I001/040 Measured Position in Polar Coordinates. */
typedef struct ast_dataitem_001_040_t
{
    uint8_t present;
    int32_t rho_raw;
    double rho_lsb; /* 1/128 NM */
    double rho;     /* NM */
    int32_t theta_raw;
    double theta_lsb; /* 360/2^16 degrees */
    double theta;
} ast_dataitem_001_040_t;

/* I001/042 Calculated Position in Cartesian Coordinates. */
typedef struct ast_dataitem_001_042_t
{
    uint8_t present;
    int32_t x_raw;
    double x_lsb; /* 1/64 NM */
    double x;     /* NM */
    int32_t y_raw;
    double y_lsb;
    double y;
} ast_dataitem_001_042_t;

/* I001/120 Measured Radial Doppler Speed. */
typedef struct ast_dataitem_001_120_t
{
    uint8_t present;
    int32_t raw;
    double lsb;   /* 14.0625 kt */
    double speed; /* kt */
} ast_dataitem_001_120_t;

/* I001/130 Radar Plot Characteristics: one 7-bit value per octet. */
typedef struct ast_dataitem_001_130_t
{
    uint8_t present;
    int32_t count;
    int32_t values[6];
} ast_dataitem_001_130_t;

/* I001/131 Received Power. */
typedef struct ast_dataitem_001_131_t
{
    uint8_t present;
    int32_t power; /* dBm */
} ast_dataitem_001_131_t;

/* I001/141 Truncated Time of Day: the time modulo 512 s. */
typedef struct ast_dataitem_001_141_t
{
    uint8_t present;
    uint32_t raw;
    double lsb; /* 1/128 s */
    uint32_t second;
    uint32_t millisecond;
} ast_dataitem_001_141_t;

/* I001/150 Presence of X-Pulse. */
typedef struct ast_dataitem_001_150_t
{
    uint8_t present;
    uint8_t xa;
    uint8_t xc;
    uint8_t x2;
} ast_dataitem_001_150_t;

/* I001/170 Track Status. */
typedef struct ast_dataitem_001_170_t
{
    uint8_t present;
    uint8_t con;  /* tentative */
    int32_t rad;  /* 0 primary track, 1 SSR or combined */
    uint8_t man;  /* manoeuvre */
    uint8_t dou;  /* doubtful association */
    int32_t rdpc; /* chain 1 or 2 */
    uint8_t gho;  /* ghost */
    uint8_t tre;  /* last report */
} ast_dataitem_001_170_t;

#define AST_001_210_MAX_VALUES 12

/* I001/210 Track Quality: one 7-bit value per octet. */
typedef struct ast_dataitem_001_210_t
{
    uint8_t present;
    int32_t count; /* at most AST_001_210_MAX_VALUES */
    int32_t values[AST_001_210_MAX_VALUES];
} ast_dataitem_001_210_t;

/* I001/901 (ASR10SS plot characteristics). */
typedef struct ast_dataitem_001_901_t
{
    uint8_t present;
    uint8_t tsm; /* test/maintenance */
    uint8_t pe;  /* permanent echo */
} ast_dataitem_001_901_t;

/* I001/902 (ASR10SS track quality). */
typedef struct ast_dataitem_001_902_t
{
    uint8_t present;
    int32_t amplitude; /* dB */
} ast_dataitem_001_902_t;

/* I001/903 (ASR10SS Mk2 plot characteristics). */
typedef struct ast_dataitem_001_903_t
{
    uint8_t present;
    uint8_t mnt;
    uint8_t pe;
    uint8_t wet;
    uint8_t rag;
    uint8_t a3;
    uint8_t aaz;
    uint8_t aeo;
    int32_t mean_amplitude; /* dB */
    uint8_t split;
    int32_t cluster_range_files;
    int32_t cluster_predominant_filter;
    uint8_t no_tags;
    uint8_t range_extent_tagged;
    int32_t tracking_eligibility; /* 0 vehicle, 1 low, 2 high confidence, 3 correlation only */
    int32_t plot_confidence;
} ast_dataitem_001_903_t;

/* I001/904 (ASR10SS Mk2 track quality). */
typedef struct ast_dataitem_001_904_t
{
    uint8_t present;
    int32_t target_quality;             /* CPI */
    int32_t peak_amplitude;             /* dB */
    int32_t dominant_filter_detections; /* percent */
    int32_t azimuth_extent;             /* CPI */
    int32_t detection_count;
    int32_t zero_filled_detections; /* percent */
    int32_t secondary_mean_amplitude;
    int32_t secondary_peak_amplitude;
    int32_t predominant_beam; /* 1 high, 0 low */
    int32_t prediction_type;  /* 0 none, 1 PSR, 2 SSR, 3 combined */
    int32_t secondary_filter;
    int32_t secondary_detection_count;
    int32_t median_ratio;
} ast_dataitem_001_904_t;

/* Title of a CAT001 item id; "Unknown CAT001 Dataitem" for any other id (and for
 * I001/120 and I001/150). */
CATALEX_API const char* ast_dataitem_001_get_name(uint32_t id);

/* Each own item: _init sets the defaults, _decode gives the value (present 0 for an
 * unusable item), _get_summary and _get_detail_html the texts (empty for an unusable
 * item). I001/040 and I001/042 accept any item id of the right length. */
#define AST_001_ITEM_FUNCTIONS(iii)                                                                \
    CATALEX_API ast_dataitem_001_##iii##_t ast_dataitem_001_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API void ast_dataitem_001_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_001_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);                \
    CATALEX_API ast_dataitem_value_t ast_dataitem_001_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_001_ITEM_FUNCTIONS(020)
AST_001_ITEM_FUNCTIONS(030)
AST_001_ITEM_FUNCTIONS(040)
AST_001_ITEM_FUNCTIONS(042)
AST_001_ITEM_FUNCTIONS(120)
AST_001_ITEM_FUNCTIONS(131)
AST_001_ITEM_FUNCTIONS(141)
AST_001_ITEM_FUNCTIONS(150)
AST_001_ITEM_FUNCTIONS(170)
AST_001_ITEM_FUNCTIONS(210)
AST_001_ITEM_FUNCTIONS(901)
AST_001_ITEM_FUNCTIONS(902)
AST_001_ITEM_FUNCTIONS(903)
AST_001_ITEM_FUNCTIONS(904)
#undef AST_001_ITEM_FUNCTIONS
CATALEX_API ast_dataitem_001_130_t ast_dataitem_001_130_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_130_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

#define AST_001_INIT(iii)                                                                          \
    CATALEX_API void ast_dataitem_001_##iii##_init(ast_dataitem_001_##iii##_t* value);
AST_001_INIT(020)
AST_001_INIT(030)
AST_001_INIT(040)
AST_001_INIT(042)
AST_001_INIT(120)
AST_001_INIT(130)
AST_001_INIT(131)
AST_001_INIT(141)
AST_001_INIT(150)
AST_001_INIT(901)
AST_001_INIT(902)
AST_001_INIT(903)
AST_001_INIT(904)
#undef AST_001_INIT

/* Encoders: write the value into the buffer (at least the item's longest form; I001/130
 * and I001/210 the octets of their count) when its present flag is 1; the result is
 * valid with the written length, else not valid. Scaled members are used when not 0,
 * else the raw members; a value the field cannot carry is refused. */
#define AST_001_ENCODER(iii)                                                                       \
    CATALEX_API ast_dataitem_t ast_dataitem_001_##iii##_encode(                                    \
        uint8_t* buffer, size_t size, const ast_dataitem_001_##iii##_t* value);                    \
    CATALEX_API ast_dataitem_t ast_dataitem_001_##iii##_encode_ex(                                 \
        uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry);
AST_001_ENCODER(020)
AST_001_ENCODER(030)
AST_001_ENCODER(040)
AST_001_ENCODER(042)
AST_001_ENCODER(120)
AST_001_ENCODER(130)
AST_001_ENCODER(131)
AST_001_ENCODER(141)
AST_001_ENCODER(150)
AST_001_ENCODER(170)
AST_001_ENCODER(210)
#undef AST_001_ENCODER

/* Record getters: the first item of the id answers. A record is a track when it holds
 * I001/161, else a plot. The flight level is I001/090 in feet unless garbled. */
CATALEX_API ast_sacsic_t ast_datarecord_001_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_msgtype_value_t ast_datarecord_001_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_001_get_tracknum(ast_datarecord_t record);
CATALEX_API ast_squawk_t ast_datarecord_001_get_squawk(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_001_get_flightlevel(ast_datarecord_t record);
CATALEX_API ast_polarcoord_t ast_datarecord_001_get_polarcoord(ast_datarecord_t record);

/* A whole CAT001 record; the member of an absent item is all zero. The legacy items,
 * RFS and SPF have no member. */
typedef struct ast_cat001_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i001_010;
    ast_dataitem_001_020_t i001_020;
    ast_dataitem_001_030_t i001_030;
    ast_dataitem_001_040_t i001_040;
    ast_dataitem_001_042_t i001_042;
    ast_dataitem_mode_3a_code_t i001_050;
    ast_dataitem_mode_3a_confidence_t i001_060;
    ast_dataitem_mode_3a_code_t i001_070;
    ast_dataitem_mode_3a_confidence_t i001_080;
    ast_dataitem_mode_c_code_t i001_090; /* check garbled before using the level */
    ast_dataitem_mode_c_confidence_t i001_100;
    ast_dataitem_001_120_t i001_120;
    ast_dataitem_001_130_t i001_130;
    ast_dataitem_001_131_t i001_131;
    ast_dataitem_001_141_t i001_141;
    ast_dataitem_001_150_t i001_150;
    ast_dataitem_track_number_t i001_161;
    ast_dataitem_001_170_t i001_170;
    ast_dataitem_velocity_polar_t i001_200;
    ast_dataitem_001_210_t i001_210;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat001_t;

/* Fills the structure from a valid CAT001 record (valid 1). Another category or an
 * invalid record gives all zero. */
CATALEX_API ast_cat001_t ast_datarecord_001_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat001_t* ast_datarecord_001_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat001_t* out);

/* Encodes every present member as one record under the profile (items the profile does
 * not carry are left out). */
CATALEX_API ast_datarecord_t ast_datarecord_001_assemble(uint8_t* buffer, size_t size,
                                                         const ast_cat001_t* cat001,
                                                         const ast_uap_t* uap);

#ifdef __cplusplus
}
#endif

#endif
