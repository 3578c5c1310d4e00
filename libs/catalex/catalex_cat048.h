/* CAT048, monoradar target reports: the typed values of the items particular to the
 * category, their decoders, encoders and text writers, and the record level (the flat
 * structure ast_cat048_t, its disassembly from a record and the assembly back).
 *
 * Items shared with other categories (data source, Mode-3/A, Mode-C, time of day, track
 * number, velocity, address, identification, MB data) use the common typed values of
 * catalex_items.h. */
#ifndef CATALEX_CAT048_H
#define CATALEX_CAT048_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I048/020 Target Report Descriptor. Octets past the second (later editions) are
 * sized by their FX chain and not interpreted. */
typedef struct ast_dataitem_048_020_t
{
    uint8_t present;
    int32_t typ; /* detection type 0-7 */
    uint8_t sim;
    int32_t rdp; /* processing chain 1 or 2 */
    uint8_t spi;
    uint8_t rab;
    uint8_t tst;
    uint8_t me;
    uint8_t mi;
    int32_t foe_fri; /* 0 no Mode 4 interrogation, 1 friendly, 2 unknown, 3 no reply */
} ast_dataitem_048_020_t;

#define AST_048_030_MAX_CODES 23

/* I048/030 Warning/Error Conditions: one 7-bit code per octet. */
typedef struct ast_dataitem_048_030_t
{
    uint8_t present;
    int32_t count; /* codes held, at most AST_048_030_MAX_CODES */
    int32_t codes[AST_048_030_MAX_CODES];
} ast_dataitem_048_030_t;

/* I048/040 Measured Position in Polar Co-ordinates. */
typedef struct ast_dataitem_048_040_t
{
    uint8_t present;
    int32_t rho_raw;
    double rho_lsb; /* 1/256 NM */
    double rho;     /* NM */
    int32_t theta_raw;
    double theta_lsb; /* 360/2^16 degrees */
    double theta;     /* degrees */
} ast_dataitem_048_040_t;

/* I048/042 Calculated Position in Cartesian Co-ordinates (raw only). */
typedef struct ast_dataitem_048_042_t
{
    uint8_t present;
    int32_t x_raw;
    double x_lsb; /* 1/128 NM */
    int32_t y_raw;
    double y_lsb;
} ast_dataitem_048_042_t;

/* I048/050 Mode-2 Code in Octal Representation. */
typedef struct ast_dataitem_048_050_t
{
    uint8_t present;
    uint8_t v;    /* not validated */
    uint8_t g;    /* garbled */
    uint8_t l;    /* smoothed */
    int32_t code; /* 12 bits, octal digits A B C D from the top */
} ast_dataitem_048_050_t;

/* I048/110 Height Measured by a 3D Radar. */
typedef struct ast_dataitem_048_110_t
{
    uint8_t present;
    int32_t height; /* ft */
} ast_dataitem_048_110_t;

/* I048/130 Radar Plot Characteristics: subfields 1 to 3 interpreted, 4 to 7 split only. */
typedef struct ast_dataitem_048_130_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS]; /* the split, subfield n at index n - 1 */
    uint64_t subfield_count;
    uint8_t srl_present;
    int32_t srl_raw;
    double srl_lsb; /* 360/2^13 degrees */
    double srl;     /* degrees */
    uint8_t srr_present;
    int32_t srr; /* received replies */
    uint8_t sam_present;
    int32_t sam; /* dBm */
} ast_dataitem_048_130_t;

/* I048/170 Track Status (first octet). */
typedef struct ast_dataitem_048_170_t
{
    uint8_t present;
    uint8_t cnf;
    int32_t rad; /* 0 combined, 1 PSR, 2 SSR/Mode S, 3 invalid */
    uint8_t dou;
    uint8_t mah;
    int32_t cdm; /* 0 maintaining, 1 climbing, 2 descending, 3 invalid */
} ast_dataitem_048_170_t;

/* I048/210 Track Quality: standard deviations. */
typedef struct ast_dataitem_048_210_t
{
    uint8_t present;
    int32_t sigma_x_raw;
    double sigma_x_lsb; /* NM */
    double sigma_x;
    int32_t sigma_y_raw;
    double sigma_y_lsb; /* NM */
    double sigma_y;
    int32_t sigma_v_raw;
    double sigma_v_lsb; /* kt */
    double sigma_v;
    int32_t sigma_h_raw;
    double sigma_h_lsb; /* degrees */
    double sigma_h;
} ast_dataitem_048_210_t;

/* I048/230 Communications / ACAS Capability and Flight Status. */
typedef struct ast_dataitem_048_230_t
{
    uint8_t present;
    int32_t com;  /* 0-4, 7 undefined */
    int32_t stat; /* 0-5, 8 undefined */
    uint8_t mssc;
    uint8_t arc; /* 1: 25 ft, 0: 100 ft */
    uint8_t aic;
    uint8_t b1a;
    uint8_t b1b;
} ast_dataitem_048_230_t;

/* I048/260 ACAS Resolution Advisory Report: one BDS 3,0 register. */
typedef struct ast_dataitem_048_260_t
{
    uint8_t present;
    ast_bds_t bds;
} ast_dataitem_048_260_t;

/* Title of a CAT048 item id; "Unknown CAT048 Dataitem" (logged) for any other id. */
CATALEX_API const char* ast_dataitem_048_get_name(uint32_t id);

/* Each own item: _init sets the defaults, _decode gives the value (present 0 for an item
 * of another id, not sized or of the wrong length), _get_summary a one-line text and
 * _get_detail_html one detail table; both texts are empty for an unusable item. */
#define AST_048_ITEM_FUNCTIONS(iii)                                                                \
    CATALEX_API void ast_dataitem_048_##iii##_init(ast_dataitem_048_##iii##_t* value);             \
    CATALEX_API ast_dataitem_048_##iii##_t ast_dataitem_048_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API void ast_dataitem_048_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_048_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);
AST_048_ITEM_FUNCTIONS(020)
AST_048_ITEM_FUNCTIONS(030)
AST_048_ITEM_FUNCTIONS(040)
AST_048_ITEM_FUNCTIONS(042)
AST_048_ITEM_FUNCTIONS(050)
AST_048_ITEM_FUNCTIONS(110)
AST_048_ITEM_FUNCTIONS(210)
AST_048_ITEM_FUNCTIONS(230)
AST_048_ITEM_FUNCTIONS(260)
#undef AST_048_ITEM_FUNCTIONS

CATALEX_API ast_dataitem_048_170_t ast_dataitem_048_170_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_048_170_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_048_170_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Encoders: write the value into the buffer (at least the item's longest form) when its
 * present flag is 1; the result is valid with the written length, else not valid. */
CATALEX_API ast_dataitem_t ast_dataitem_048_020_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_048_020_t* value);
CATALEX_API ast_dataitem_t ast_dataitem_048_040_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_048_040_t* value);
CATALEX_API ast_dataitem_t ast_dataitem_048_050_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_048_050_t* value);

/* I048/130: the decoder checks the valid flag only. */
CATALEX_API void ast_dataitem_048_130_init(ast_dataitem_048_130_t* value);
CATALEX_API ast_dataitem_048_130_t ast_dataitem_048_130_decode(ast_dataitem_t item);

/* Subfields of the compound items I048/120 and I048/130 (subfield id = item id * 1000 +
 * subfield number): octet count (0 unknown), short code ("---"), title
 * ("UNKNOWN_SUBFIELD_NAME") and texts of one subfield of the parent item. */
CATALEX_API uint64_t ast_subfield_048_120_get_size(const uint8_t* octets, uint64_t remaining,
                                                   uint32_t subfield_id);
CATALEX_API const char* ast_subfield_048_120_get_id(uint32_t subfield_id);
CATALEX_API const char* ast_subfield_048_120_get_name(uint32_t subfield_id);
CATALEX_API void ast_subfield_048_120_get_summary(char* text, size_t size, ast_dataitem_t item,
                                                  uint32_t subfield_id);
CATALEX_API void ast_subfield_048_120_get_detail_html(char* text, size_t size, ast_dataitem_t item,
                                                      uint32_t subfield_id);
CATALEX_API uint64_t ast_subfield_048_130_get_size(const uint8_t* octets, uint64_t remaining,
                                                   uint32_t subfield_id);
CATALEX_API const char* ast_subfield_048_130_get_id(uint32_t subfield_id);
CATALEX_API const char* ast_subfield_048_130_get_name(uint32_t subfield_id);
CATALEX_API void ast_subfield_048_130_get_summary(char* text, size_t size, ast_dataitem_t item,
                                                  uint32_t subfield_id);
CATALEX_API void ast_subfield_048_130_get_detail_html(char* text, size_t size, ast_dataitem_t item,
                                                      uint32_t subfield_id);

/* Typed access adapters (shapes of catalex_registry.h) of every CAT048 item that has a
 * typed value; I048/120 decodes to its split (ast_subfields_t). */
CATALEX_API ast_dataitem_value_t ast_dataitem_048_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_040_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_042_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_050_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_080_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_090_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_100_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_110_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_120_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_130_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_140_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_161_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_170_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_200_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_210_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_220_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_230_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_240_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_250_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_260_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_048_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_048_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_020_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_040_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_050_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_070_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_090_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_140_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_161_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_200_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_220_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_t ast_dataitem_048_240_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);

/* Record getters: the first item of the id answers (flight level: I048/090, not valid when
 * garbled; I048/110 only without I048/090); a record without it gives the not-valid value. */
CATALEX_API ast_sacsic_t ast_datarecord_048_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_048_get_timeofday(ast_datarecord_t record);
/* Track when the record holds I048/161, else Plot. */
CATALEX_API ast_msgtype_value_t ast_datarecord_048_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_048_get_tracknum(ast_datarecord_t record);
CATALEX_API ast_squawk_t ast_datarecord_048_get_squawk(ast_datarecord_t record);
CATALEX_API ast_callsign_t ast_datarecord_048_get_callsign(ast_datarecord_t record);
CATALEX_API ast_icaoaddr_value_t ast_datarecord_048_get_icaoaddr(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_048_get_flightlevel(ast_datarecord_t record);
/* BDS 4,0 of I048/250: MCP/FCU selected altitude, else FMS, in feet. */
CATALEX_API ast_double_value_t ast_datarecord_048_get_selaltitude(ast_datarecord_t record);
CATALEX_API ast_polarcoord_t ast_datarecord_048_get_polarcoord(ast_datarecord_t record);
/* BDS 6,0 magnetic heading and BDS 5,0 true track of I048/250; the last qualifying wins. */
CATALEX_API ast_heading_t ast_datarecord_048_get_heading(ast_datarecord_t record);

/* A whole CAT048 record; the member of an absent item is all zero. I048/120, REF and SPF
 * have no member. */
typedef struct ast_cat048_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i048_010;
    ast_dataitem_048_020_t i048_020;
    ast_dataitem_048_030_t i048_030;
    ast_dataitem_048_040_t i048_040;
    ast_dataitem_048_042_t i048_042;
    ast_dataitem_048_050_t i048_050;
    ast_dataitem_mode_3a_code_t i048_070;
    ast_dataitem_mode_3a_confidence_t i048_080;
    ast_dataitem_mode_c_code_t i048_090; /* check garbled before using the level */
    ast_dataitem_mode_c_confidence_t i048_100;
    ast_dataitem_048_110_t i048_110;
    ast_dataitem_048_130_t i048_130;
    ast_dataitem_time_of_day_t i048_140;
    ast_dataitem_track_number_t i048_161;
    ast_dataitem_048_170_t i048_170;
    ast_dataitem_velocity_polar_t i048_200;
    ast_dataitem_048_210_t i048_210;
    ast_dataitem_target_address_t i048_220;
    ast_dataitem_048_230_t i048_230;
    ast_dataitem_aircraft_id_t i048_240;
    ast_dataitem_modes_mb_t i048_250;
    ast_dataitem_048_260_t i048_260;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat048_t;

/* Fills the structure from a valid CAT048 record (valid 1); items without a member are
 * logged and skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat048_t ast_datarecord_048_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat048_t* ast_datarecord_048_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat048_t* out);

/* Encodes the present members of I048/010, 020, 040, 050, 070, 090, 140, 161, 200, 220
 * and 240 as one record under the profile; other members are not carried. */
CATALEX_API ast_datarecord_t ast_datarecord_048_assemble(uint8_t* buffer, size_t size,
                                                         ast_cat048_t cat048, ast_uap_t uap);

#ifdef __cplusplus
}
#endif

#endif
