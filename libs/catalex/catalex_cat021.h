/* CAT021, ADS-B target reports in editions 0.23, 0.26, 2.1 and 2.7: the typed values of
 * the items particular to the category (with the legacy forms of the older editions
 * under the ids 902 to 911, functions named A02 to A11), their decoders, encoders and
 * text writers, the record getters, and the record level: one flat structure for any
 * edition (ast_cat021_t) and one per edition, their disassembly and assembly.
 *
 * Items shared with other categories (data source, service, times, address, Mode-3/A,
 * positions, vertical rates, track number, identification, MB data) use the common
 * typed values of catalex_items.h. */
#ifndef CATALEX_CAT021_H
#define CATALEX_CAT021_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- status and identification items ---- */

/* I021/008 Aircraft Operational Status. */
typedef struct ast_dataitem_021_008_t
{
    uint8_t present;
    uint8_t ra;  /* TCAS resolution advisory active */
    int32_t tc;  /* trajectory change reports: 0 none, 1 TC+0 only, 2 multiple, 3 reserved */
    uint8_t ts;  /* target state reports supported */
    uint8_t arv; /* air-referenced velocity reports supported */
    uint8_t cdti;
    uint8_t not_tcas; /* TCAS not operational */
    uint8_t sa;       /* single antenna */
} ast_dataitem_021_008_t;

/* I021/016 Service Management: report period. */
typedef struct ast_dataitem_021_016_t
{
    uint8_t present;
    uint32_t pr_raw;
    double pr_lsb; /* 0.5 s */
    double pr;     /* s; 0 means data-driven reporting */
} ast_dataitem_021_016_t;

/* I021/020 Emitter Category (ast_emitter_category_from_int). */
typedef struct ast_dataitem_021_020_t
{
    uint8_t present;
    int32_t emitter_category;
} ast_dataitem_021_020_t;

/* I021/032 Time of Day Accuracy. */
typedef struct ast_dataitem_021_032_t
{
    uint8_t present;
    uint32_t raw;
    double lsb; /* 1/256 s */
} ast_dataitem_021_032_t;

/* I021/040 Target Report Descriptor: the first three octets; octets of later editions
 * are sized by their FX chain and not interpreted. */
typedef struct ast_dataitem_021_040_t
{
    uint8_t present;
    int32_t atp; /* 0 ICAO, 1 duplicate, 2 surface vehicle, 3 anonymous, 4 reserved */
    int32_t arc; /* 0 unknown, 1 25 ft, 2 100 ft, 3 invalid */
    uint8_t rc;
    uint8_t rab;
    uint8_t dcr;
    uint8_t gbs;
    uint8_t sim;
    uint8_t tst;
    uint8_t saa;
    int32_t cl; /* 0 valid, 1 suspect, 2 no information, 3 reserved */
    uint8_t llc;
    uint8_t ipc;
    uint8_t nogo;
    uint8_t cpr;
    uint8_t ldpj;
    uint8_t rcf;
} ast_dataitem_021_040_t;

/* I021/090 Quality Indicators; each later field with the flag of its octet. */
typedef struct ast_dataitem_021_090_t
{
    uint8_t present;
    uint32_t nucr_nacv; /* 3 bits */
    uint32_t nucp_nic;  /* 4 bits */
    uint8_t nic_baro_present;
    uint32_t nic_baro; /* 1 bit */
    uint8_t sil_present;
    uint32_t sil; /* 2 bits */
    uint8_t nacp_present;
    uint32_t nacp; /* 4 bits */
    uint8_t sil_s_present;
    uint32_t sil_s; /* 1 bit */
    uint8_t sda_present;
    uint32_t sda; /* 2 bits */
    uint8_t gva_present;
    uint32_t gva; /* 2 bits */
    uint8_t pic_present;
    uint32_t pic; /* 4 bits */
} ast_dataitem_021_090_t;

/* I021/095 Velocity Accuracy. */
typedef struct ast_dataitem_021_095_t
{
    uint8_t present;
    uint32_t value;
} ast_dataitem_021_095_t;

/* I021/132 Message Amplitude, dBm (signed). */
typedef struct ast_dataitem_021_132_t
{
    uint8_t present;
    int32_t value;
} ast_dataitem_021_132_t;

/* I021/200 Target Status. */
typedef struct ast_dataitem_021_200_t
{
    uint8_t present;
    uint8_t icf;  /* intent change */
    uint8_t lnav; /* LNAV mode engaged */
    uint8_t me;   /* military emergency */
    int32_t ps;   /* priority status 0-7 (ast_emergency_status_to_str) */
    int32_t ss;   /* surveillance status 0-3 */
} ast_dataitem_021_200_t;

/* I021/210 MOPS Version. */
typedef struct ast_dataitem_021_210_t
{
    uint8_t present;
    uint8_t vns; /* version not supported */
    int32_t vn;  /* 0-7 */
    int32_t ltt; /* 0 other, 1 UAT, 2 1090 ES, 3 VDL 4, 4 unknown */
} ast_dataitem_021_210_t;

/* I021/271 Surface Capabilities and Characteristics; also I021/907, its older layout. */
typedef struct ast_dataitem_021_271_t
{
    uint8_t present;
    uint8_t poa;
    uint8_t cdtis;
    uint8_t b2low;
    uint8_t ras;
    uint8_t ident;
    uint8_t lw_present;
    int32_t lw; /* length and width code 0-15 */
} ast_dataitem_021_271_t;

/* I021/400 Receiver ID. */
typedef struct ast_dataitem_021_400_t
{
    uint8_t present;
    uint32_t value;
} ast_dataitem_021_400_t;

/* ---- kinematic items and ACAS report ---- */

/* I021/140 Geometric Altitude. */
typedef struct ast_dataitem_021_140_t
{
    uint8_t present;
    int32_t raw;
    double lsb;   /* 6.25 ft */
    double value; /* ft */
} ast_dataitem_021_140_t;

/* I021/145 Flight Level. */
typedef struct ast_dataitem_021_145_t
{
    uint8_t present;
    int32_t raw;   /* 1/4 FL */
    double lsb;    /* 25 ft */
    int32_t value; /* ft */
} ast_dataitem_021_145_t;

/* I021/146 Selected Altitude: raw x 25 ft. */
typedef struct ast_dataitem_021_146_t
{
    uint8_t present;
    uint8_t sas;    /* source information provided */
    int32_t source; /* ast_selected_altitude_source_to_str */
    int32_t raw;    /* 13-bit two's complement */
} ast_dataitem_021_146_t;

/* I021/150 Air Speed: IAS (IM 0) or Mach (IM 1). */
typedef struct ast_dataitem_021_150_t
{
    uint8_t present;
    uint32_t raw;
    double ias_lsb; /* kt */
    uint8_t ias;
    double ias_value;
    double mach_lsb;
    uint8_t mach;
    double mach_value;
} ast_dataitem_021_150_t;

/* I021/151 True Air Speed. */
typedef struct ast_dataitem_021_151_t
{
    uint8_t present;
    uint8_t re;   /* range exceeded */
    uint32_t tas; /* kt */
} ast_dataitem_021_151_t;

/* I021/152 Magnetic Heading. */
typedef struct ast_dataitem_021_152_t
{
    uint8_t present;
    uint32_t raw;
    double lsb;   /* 360/2^16 degrees */
    double value; /* degrees */
} ast_dataitem_021_152_t;

/* I021/160 Airborne Ground Vector; also I021/911 (signed speed, no RE bit). */
typedef struct ast_dataitem_021_160_t
{
    uint8_t present;
    uint8_t re;
    int32_t ground_speed_raw;
    double ground_speed_lsb; /* kt */
    double ground_speed;
    uint32_t track_angle_raw;
    double track_angle_lsb; /* degrees */
    double track_angle;     /* degrees from true north, [0, 360) */
} ast_dataitem_021_160_t;

/* I021/230 Roll Angle: raw x 0.01 degrees. */
typedef struct ast_dataitem_021_230_t
{
    uint8_t present;
    int32_t raw;
    double lsb;
} ast_dataitem_021_230_t;

/* I021/260 ACAS Resolution Advisory Report. */
typedef struct ast_dataitem_021_260_t
{
    uint8_t present;
    int32_t typ;
    int32_t styp;
    uint8_t broadcast; /* TYP 28, STYP 2: 1090 ES TCAS RA broadcast */
    uint8_t ra_active;
    int32_t ara; /* 14 bits */
    int32_t rac; /* 4 bits */
    uint8_t rat;
    uint8_t mte;
    int32_t tti;  /* 1 Mode S address, 2 altitude/range/bearing, 0 none */
    uint32_t tid; /* 26 bits */
} ast_dataitem_021_260_t;

/* ---- legacy items of editions 0.23 and 0.26 ---- */

/* I021/903 Target Report Descriptor; ATP numbered as in I021/040. */
typedef struct ast_dataitem_021_A03_t
{
    uint8_t present;
    uint8_t dcr;
    uint8_t gbs;
    uint8_t sim;
    uint8_t tst;
    uint8_t rab;
    uint8_t saa;
    uint8_t spi;
    int32_t atp;
    int32_t arc; /* as on the wire: 0 unknown, 1 25 ft, 2 100 ft, 3 undefined */
} ast_dataitem_021_A03_t;

/* I021/904 Signal Amplitude. */
typedef struct ast_dataitem_021_A04_t
{
    uint8_t present;
    uint32_t value;
} ast_dataitem_021_A04_t;

/* I021/905 Figure of Merit. */
typedef struct ast_dataitem_021_A05_t
{
    uint8_t present;
    int32_t ac; /* 2 bits */
    int32_t mn; /* 2 bits */
    int32_t dc; /* 2 bits */
    int32_t pa; /* 4 bits */
} ast_dataitem_021_A05_t;

/* I021/906 Link Technology Indicator. */
typedef struct ast_dataitem_021_A06_t
{
    uint8_t present;
    uint8_t dti;
    uint8_t mds;
    uint8_t uat;
    uint8_t vdl;
    uint8_t otr;
} ast_dataitem_021_A06_t;

/* I021/908 Target Status: ast_emergency_status_from_int of the octet. */
typedef struct ast_dataitem_021_A08_t
{
    uint8_t present;
    int32_t ps;
} ast_dataitem_021_A08_t;

/* ---- compound items ---- */

#define AST_021_295_AGES 23

typedef struct ast_dataitem_021_age_t
{
    uint8_t present;
    double seconds;
} ast_dataitem_021_age_t;

/* I021/295 Data Ages: the split and one age per subfield (subfield n at index n - 1). */
typedef struct ast_dataitem_021_295_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    ast_dataitem_021_age_t ages[AST_021_295_AGES];
} ast_dataitem_021_295_t;

/* Title of a CAT021 item id; "Unknown CAT021 Dataitem" (logged) for any other id. */
CATALEX_API const char* ast_dataitem_021_get_name(uint32_t id);

/* Each own item: _init writes the absent state, _decode gives the value (present 0 for an
 * item of another id, not sized or of the wrong length) and _get_summary a one-line text,
 * empty for an unusable item. */
#define AST_021_ITEM_FUNCTIONS(iii, type)                                                          \
    CATALEX_API void ast_dataitem_021_##iii##_init(type* value);                                   \
    CATALEX_API type ast_dataitem_021_##iii##_decode(ast_dataitem_t item);                         \
    CATALEX_API void ast_dataitem_021_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);
/* The items with a detail table too (empty for an unusable item). */
#define AST_021_DETAIL_FUNCTION(iii)                                                               \
    CATALEX_API void ast_dataitem_021_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);
/* Encoders: write the present value into the buffer; the result is valid with the written
 * length, else not valid (nothing written: value or buffer missing or short, a field
 * outside its range). */
#define AST_021_ENCODE_FUNCTION(iii, type)                                                         \
    CATALEX_API ast_dataitem_t ast_dataitem_021_##iii##_encode(uint8_t* buffer, size_t size,       \
                                                               const type* value);

AST_021_ITEM_FUNCTIONS(008, ast_dataitem_021_008_t)
AST_021_ITEM_FUNCTIONS(016, ast_dataitem_021_016_t)
AST_021_ITEM_FUNCTIONS(020, ast_dataitem_021_020_t)
AST_021_ITEM_FUNCTIONS(032, ast_dataitem_021_032_t)
AST_021_ITEM_FUNCTIONS(040, ast_dataitem_021_040_t)
AST_021_ITEM_FUNCTIONS(090, ast_dataitem_021_090_t)
AST_021_ITEM_FUNCTIONS(095, ast_dataitem_021_095_t)
AST_021_ITEM_FUNCTIONS(132, ast_dataitem_021_132_t)
AST_021_ITEM_FUNCTIONS(200, ast_dataitem_021_200_t)
AST_021_ITEM_FUNCTIONS(210, ast_dataitem_021_210_t)
AST_021_ITEM_FUNCTIONS(271, ast_dataitem_021_271_t)
AST_021_ITEM_FUNCTIONS(400, ast_dataitem_021_400_t)
AST_021_ITEM_FUNCTIONS(140, ast_dataitem_021_140_t)
AST_021_ITEM_FUNCTIONS(145, ast_dataitem_021_145_t)
AST_021_ITEM_FUNCTIONS(146, ast_dataitem_021_146_t)
AST_021_ITEM_FUNCTIONS(150, ast_dataitem_021_150_t)
AST_021_ITEM_FUNCTIONS(151, ast_dataitem_021_151_t)
AST_021_ITEM_FUNCTIONS(152, ast_dataitem_021_152_t)
AST_021_ITEM_FUNCTIONS(160, ast_dataitem_021_160_t)
AST_021_ITEM_FUNCTIONS(230, ast_dataitem_021_230_t)
AST_021_ITEM_FUNCTIONS(260, ast_dataitem_021_260_t)
AST_021_ITEM_FUNCTIONS(A03, ast_dataitem_021_A03_t)
AST_021_ITEM_FUNCTIONS(A04, ast_dataitem_021_A04_t)
AST_021_ITEM_FUNCTIONS(A05, ast_dataitem_021_A05_t)
AST_021_ITEM_FUNCTIONS(A06, ast_dataitem_021_A06_t)
AST_021_ITEM_FUNCTIONS(A08, ast_dataitem_021_A08_t)
AST_021_ITEM_FUNCTIONS(A11, ast_dataitem_021_160_t)

AST_021_DETAIL_FUNCTION(008)
AST_021_DETAIL_FUNCTION(020)
AST_021_DETAIL_FUNCTION(032)
AST_021_DETAIL_FUNCTION(040)
AST_021_DETAIL_FUNCTION(090)
AST_021_DETAIL_FUNCTION(210)
AST_021_DETAIL_FUNCTION(271)
AST_021_DETAIL_FUNCTION(140)
AST_021_DETAIL_FUNCTION(145)
AST_021_DETAIL_FUNCTION(146)
AST_021_DETAIL_FUNCTION(150)
AST_021_DETAIL_FUNCTION(151)
AST_021_DETAIL_FUNCTION(152)
AST_021_DETAIL_FUNCTION(160)
AST_021_DETAIL_FUNCTION(260)
AST_021_DETAIL_FUNCTION(A03)
AST_021_DETAIL_FUNCTION(A05)
AST_021_DETAIL_FUNCTION(A06)
AST_021_DETAIL_FUNCTION(A11)

AST_021_ENCODE_FUNCTION(020, ast_dataitem_021_020_t)
AST_021_ENCODE_FUNCTION(032, ast_dataitem_021_032_t)
AST_021_ENCODE_FUNCTION(040, ast_dataitem_021_040_t)
AST_021_ENCODE_FUNCTION(090, ast_dataitem_021_090_t)
AST_021_ENCODE_FUNCTION(095, ast_dataitem_021_095_t)
AST_021_ENCODE_FUNCTION(132, ast_dataitem_021_132_t)
AST_021_ENCODE_FUNCTION(200, ast_dataitem_021_200_t)
AST_021_ENCODE_FUNCTION(210, ast_dataitem_021_210_t)
AST_021_ENCODE_FUNCTION(271, ast_dataitem_021_271_t)
AST_021_ENCODE_FUNCTION(A07, ast_dataitem_021_271_t)
AST_021_ENCODE_FUNCTION(140, ast_dataitem_021_140_t)
AST_021_ENCODE_FUNCTION(145, ast_dataitem_021_145_t)
AST_021_ENCODE_FUNCTION(146, ast_dataitem_021_146_t)
AST_021_ENCODE_FUNCTION(150, ast_dataitem_021_150_t)
AST_021_ENCODE_FUNCTION(151, ast_dataitem_021_151_t)
AST_021_ENCODE_FUNCTION(152, ast_dataitem_021_152_t)
AST_021_ENCODE_FUNCTION(160, ast_dataitem_021_160_t)
AST_021_ENCODE_FUNCTION(230, ast_dataitem_021_230_t)
AST_021_ENCODE_FUNCTION(A03, ast_dataitem_021_A03_t)
AST_021_ENCODE_FUNCTION(A04, ast_dataitem_021_A04_t)
AST_021_ENCODE_FUNCTION(A05, ast_dataitem_021_A05_t)
AST_021_ENCODE_FUNCTION(A06, ast_dataitem_021_A06_t)
AST_021_ENCODE_FUNCTION(A08, ast_dataitem_021_A08_t)
AST_021_ENCODE_FUNCTION(A11, ast_dataitem_021_160_t)
#undef AST_021_ITEM_FUNCTIONS
#undef AST_021_DETAIL_FUNCTION
#undef AST_021_ENCODE_FUNCTION

/* I021/907: the value of I021/271 with the length and width in octet 2 bits 4-1. */
CATALEX_API ast_dataitem_021_271_t ast_dataitem_021_A07_decode(ast_dataitem_t item);

/* I021/295: the split and the ages of its present subfields. */
CATALEX_API void ast_dataitem_021_295_init(ast_dataitem_021_295_t* value);
CATALEX_API ast_dataitem_021_295_t ast_dataitem_021_295_decode(ast_dataitem_t item);

/* Subfields of the compound items I021/110, I021/220 and I021/295 (subfield id = item id
 * * 1000 + subfield number): octet count (0 unknown), short code ("---"), title
 * ("UNKNOWN_SUBFIELD_NAME") and texts of one subfield of the parent item. */
#define AST_021_SUBFIELD_FUNCTIONS(iii)                                                            \
    CATALEX_API uint64_t ast_subfield_021_##iii##_get_size(                                        \
        const uint8_t* octets, uint64_t remaining, uint32_t subfield_id);                          \
    CATALEX_API const char* ast_subfield_021_##iii##_get_id(uint32_t subfield_id);                 \
    CATALEX_API const char* ast_subfield_021_##iii##_get_name(uint32_t subfield_id);               \
    CATALEX_API void ast_subfield_021_##iii##_get_summary(                                         \
        char* text, size_t size, ast_dataitem_t item, uint32_t subfield_id);                       \
    CATALEX_API void ast_subfield_021_##iii##_get_detail_html(                                     \
        char* text, size_t size, ast_dataitem_t item, uint32_t subfield_id);
AST_021_SUBFIELD_FUNCTIONS(110)
AST_021_SUBFIELD_FUNCTIONS(220)
AST_021_SUBFIELD_FUNCTIONS(295)
#undef AST_021_SUBFIELD_FUNCTIONS

/* Typed access adapters (shapes of catalex_registry.h) of the own items; those of the
 * common items are in catalex_categories.h. */
#define AST_021_DECODE_EX(iii)                                                                     \
    CATALEX_API ast_dataitem_value_t ast_dataitem_021_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
#define AST_021_ENCODE_EX(iii)                                                                     \
    CATALEX_API ast_dataitem_t ast_dataitem_021_##iii##_encode_ex(                                 \
        uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry);
#define AST_021_ADAPTERS(iii) AST_021_DECODE_EX(iii) AST_021_ENCODE_EX(iii)
AST_021_DECODE_EX(008)
AST_021_DECODE_EX(016)
AST_021_ADAPTERS(020)
AST_021_ADAPTERS(032)
AST_021_ADAPTERS(040)
AST_021_ADAPTERS(090)
AST_021_ADAPTERS(095)
AST_021_ADAPTERS(132)
AST_021_ADAPTERS(140)
AST_021_ADAPTERS(145)
AST_021_ADAPTERS(146)
AST_021_ADAPTERS(150)
AST_021_ADAPTERS(151)
AST_021_ADAPTERS(152)
AST_021_ADAPTERS(160)
AST_021_ADAPTERS(200)
AST_021_ADAPTERS(210)
AST_021_ADAPTERS(230)
AST_021_DECODE_EX(260)
AST_021_ADAPTERS(271)
AST_021_DECODE_EX(295)
AST_021_DECODE_EX(400)
AST_021_ADAPTERS(A03)
AST_021_ADAPTERS(A04)
AST_021_ADAPTERS(A05)
AST_021_ADAPTERS(A06)
AST_021_ADAPTERS(A07)
AST_021_ADAPTERS(A08)
AST_021_ADAPTERS(A11)
#undef AST_021_ADAPTERS
#undef AST_021_DECODE_EX
#undef AST_021_ENCODE_EX

/* ---- record getters: the first item of the getter's ids in record order answers, for
 * every edition; a record that is not valid gives the not-valid value ---- */
CATALEX_API ast_sacsic_t ast_datarecord_021_get_sacsic(ast_datarecord_t record);
/* I021/077, else I021/030. */
CATALEX_API ast_timeofday_t ast_datarecord_021_get_timeofday(ast_datarecord_t record);
/* ADS-B for any valid record. */
CATALEX_API ast_msgtype_value_t ast_datarecord_021_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_021_get_tracknum(ast_datarecord_t record);
CATALEX_API ast_squawk_t ast_datarecord_021_get_squawk(ast_datarecord_t record);
CATALEX_API ast_callsign_t ast_datarecord_021_get_callsign(ast_datarecord_t record);
CATALEX_API ast_icaoaddr_value_t ast_datarecord_021_get_icaoaddr(ast_datarecord_t record);
/* I021/130, 131 or 902, each at its own LSB. */
CATALEX_API ast_coordinate_t ast_datarecord_021_get_coordinate(ast_datarecord_t record);
/* I021/145 in feet. */
CATALEX_API ast_double_value_t ast_datarecord_021_get_flightlevel(ast_datarecord_t record);
/* I021/146 in feet. */
CATALEX_API ast_double_value_t ast_datarecord_021_get_selaltitude(ast_datarecord_t record);
/* The track angle over ground of I021/160 or 911, in the track pair. */
CATALEX_API ast_heading_t ast_datarecord_021_get_heading(ast_datarecord_t record);
/* Ground speed of I021/160 or 911 in knots. */
CATALEX_API ast_double_value_t ast_datarecord_021_get_speed(ast_datarecord_t record);
/* Barometric vertical rate of I021/155 or 909 in ft/min. */
CATALEX_API ast_double_value_t ast_datarecord_021_get_vrate(ast_datarecord_t record);

/* ---- flat structures: one member per item, all zero when the record lacks it ---- */

/* Any edition. */
typedef struct ast_cat021_t
{
    uint8_t valid;
    ast_dataitem_021_008_t i021_008;
    ast_dataitem_data_source_identifier_t i021_010;
    ast_dataitem_service_id_t i021_015;
    ast_dataitem_021_016_t i021_016;
    ast_dataitem_021_020_t i021_020;
    ast_dataitem_time_of_day_t i021_030;
    ast_dataitem_021_032_t i021_032;
    ast_dataitem_021_040_t i021_040;
    ast_dataitem_021_A03_t i021_903;
    ast_dataitem_mode_3a_code_t i021_070;
    ast_dataitem_time_of_day_t i021_071;
    ast_dataitem_time_of_day_t i021_072;
    ast_dataitem_time_of_day_t i021_073;
    ast_dataitem_time_of_day_high_t i021_074;
    ast_dataitem_time_of_day_t i021_075;
    ast_dataitem_time_of_day_high_t i021_076;
    ast_dataitem_time_of_day_t i021_077;
    ast_dataitem_target_address_t i021_080;
    ast_dataitem_021_090_t i021_090;
    ast_dataitem_021_A05_t i021_905;
    ast_dataitem_021_095_t i021_095;
    ast_dataitem_position_wgs84_t i021_130;
    ast_dataitem_position_wgs84_t i021_902;
    ast_dataitem_position_wgs84_t i021_131;
    ast_dataitem_021_A04_t i021_904;
    ast_dataitem_021_132_t i021_132;
    ast_dataitem_021_140_t i021_140;
    ast_dataitem_021_145_t i021_145;
    ast_dataitem_021_146_t i021_146;
    ast_dataitem_021_150_t i021_150;
    ast_dataitem_021_151_t i021_151;
    ast_dataitem_021_152_t i021_152;
    ast_dataitem_vertical_rate_t i021_155;
    ast_dataitem_vertical_rate_t i021_909;
    ast_dataitem_vertical_rate_t i021_157;
    ast_dataitem_vertical_rate_t i021_910;
    ast_dataitem_021_160_t i021_160;
    ast_dataitem_021_160_t i021_911;
    ast_dataitem_track_number_t i021_161;
    ast_dataitem_aircraft_id_t i021_170;
    ast_dataitem_021_200_t i021_200;
    ast_dataitem_021_A08_t i021_908;
    ast_dataitem_021_210_t i021_210;
    ast_dataitem_021_A06_t i021_906;
    ast_dataitem_021_230_t i021_230;
    ast_dataitem_modes_mb_t i021_250;
    ast_dataitem_021_271_t i021_271;
    ast_dataitem_021_271_t i021_907;
    ast_dataitem_021_295_t i021_295;
    ast_dataitem_021_400_t i021_400;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat021_t;

/* Edition 2.7. */
typedef struct ast_cat021_v27_t
{
    uint8_t valid;
    ast_dataitem_021_008_t i021_008;
    ast_dataitem_data_source_identifier_t i021_010;
    ast_dataitem_service_id_t i021_015;
    ast_dataitem_021_016_t i021_016;
    ast_dataitem_021_020_t i021_020;
    ast_dataitem_021_040_t i021_040;
    ast_dataitem_mode_3a_code_t i021_070;
    ast_dataitem_time_of_day_t i021_071;
    ast_dataitem_time_of_day_t i021_072;
    ast_dataitem_time_of_day_t i021_073;
    ast_dataitem_time_of_day_high_t i021_074;
    ast_dataitem_time_of_day_t i021_075;
    ast_dataitem_time_of_day_high_t i021_076;
    ast_dataitem_time_of_day_t i021_077;
    ast_dataitem_target_address_t i021_080;
    ast_dataitem_021_090_t i021_090;
    ast_dataitem_position_wgs84_t i021_130;
    ast_dataitem_position_wgs84_t i021_131;
    ast_dataitem_021_132_t i021_132;
    ast_dataitem_021_140_t i021_140;
    ast_dataitem_021_145_t i021_145;
    ast_dataitem_021_146_t i021_146;
    ast_dataitem_021_150_t i021_150;
    ast_dataitem_021_151_t i021_151;
    ast_dataitem_021_152_t i021_152;
    ast_dataitem_vertical_rate_t i021_155;
    ast_dataitem_vertical_rate_t i021_157;
    ast_dataitem_021_160_t i021_160;
    ast_dataitem_track_number_t i021_161;
    ast_dataitem_aircraft_id_t i021_170;
    ast_dataitem_021_200_t i021_200;
    ast_dataitem_021_210_t i021_210;
    ast_dataitem_021_230_t i021_230;
    ast_dataitem_modes_mb_t i021_250;
    ast_dataitem_021_271_t i021_271;
    ast_dataitem_021_295_t i021_295;
    ast_dataitem_021_400_t i021_400;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat021_v27_t;

/* Edition 2.1: as 2.7 up to I021/250, with I021/907 for I021/271, without 295 and 400. */
typedef struct ast_cat021_v21_t
{
    uint8_t valid;
    ast_dataitem_021_008_t i021_008;
    ast_dataitem_data_source_identifier_t i021_010;
    ast_dataitem_service_id_t i021_015;
    ast_dataitem_021_016_t i021_016;
    ast_dataitem_021_020_t i021_020;
    ast_dataitem_021_040_t i021_040;
    ast_dataitem_mode_3a_code_t i021_070;
    ast_dataitem_time_of_day_t i021_071;
    ast_dataitem_time_of_day_t i021_072;
    ast_dataitem_time_of_day_t i021_073;
    ast_dataitem_time_of_day_high_t i021_074;
    ast_dataitem_time_of_day_t i021_075;
    ast_dataitem_time_of_day_high_t i021_076;
    ast_dataitem_time_of_day_t i021_077;
    ast_dataitem_target_address_t i021_080;
    ast_dataitem_021_090_t i021_090;
    ast_dataitem_position_wgs84_t i021_130;
    ast_dataitem_position_wgs84_t i021_131;
    ast_dataitem_021_132_t i021_132;
    ast_dataitem_021_140_t i021_140;
    ast_dataitem_021_145_t i021_145;
    ast_dataitem_021_146_t i021_146;
    ast_dataitem_021_150_t i021_150;
    ast_dataitem_021_151_t i021_151;
    ast_dataitem_021_152_t i021_152;
    ast_dataitem_vertical_rate_t i021_155;
    ast_dataitem_vertical_rate_t i021_157;
    ast_dataitem_021_160_t i021_160;
    ast_dataitem_track_number_t i021_161;
    ast_dataitem_aircraft_id_t i021_170;
    ast_dataitem_021_200_t i021_200;
    ast_dataitem_021_210_t i021_210;
    ast_dataitem_021_230_t i021_230;
    ast_dataitem_modes_mb_t i021_250;
    ast_dataitem_021_271_t i021_907;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat021_v21_t;

/* Edition 0.26. */
typedef struct ast_cat021_v026_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i021_010;
    ast_dataitem_021_020_t i021_020;
    ast_dataitem_time_of_day_t i021_030;
    ast_dataitem_021_032_t i021_032;
    ast_dataitem_021_A03_t i021_903;
    ast_dataitem_mode_3a_code_t i021_070;
    ast_dataitem_target_address_t i021_080;
    ast_dataitem_021_A05_t i021_905;
    ast_dataitem_021_095_t i021_095;
    ast_dataitem_position_wgs84_t i021_902;
    ast_dataitem_021_A04_t i021_904;
    ast_dataitem_021_145_t i021_145;
    ast_dataitem_021_146_t i021_146;
    ast_dataitem_021_150_t i021_150;
    ast_dataitem_021_151_t i021_151;
    ast_dataitem_021_152_t i021_152;
    ast_dataitem_vertical_rate_t i021_909;
    ast_dataitem_vertical_rate_t i021_910;
    ast_dataitem_021_160_t i021_911;
    ast_dataitem_aircraft_id_t i021_170;
    ast_dataitem_021_A08_t i021_908;
    ast_dataitem_021_A06_t i021_906;
    ast_dataitem_021_230_t i021_230;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat021_v026_t;

/* Edition 0.23. */
typedef struct ast_cat021_v023_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i021_010;
    ast_dataitem_021_020_t i021_020;
    ast_dataitem_time_of_day_t i021_030;
    ast_dataitem_021_032_t i021_032;
    ast_dataitem_021_A03_t i021_903;
    ast_dataitem_target_address_t i021_080;
    ast_dataitem_021_A05_t i021_905;
    ast_dataitem_021_095_t i021_095;
    ast_dataitem_position_wgs84_t i021_130;
    ast_dataitem_021_140_t i021_140;
    ast_dataitem_021_145_t i021_145;
    ast_dataitem_021_146_t i021_146;
    ast_dataitem_021_150_t i021_150;
    ast_dataitem_021_151_t i021_151;
    ast_dataitem_021_152_t i021_152;
    ast_dataitem_vertical_rate_t i021_909;
    ast_dataitem_vertical_rate_t i021_910;
    ast_dataitem_021_160_t i021_911;
    ast_dataitem_aircraft_id_t i021_170;
    ast_dataitem_021_A08_t i021_908;
    ast_dataitem_021_A06_t i021_906;
    ast_dataitem_021_230_t i021_230;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat021_v023_t;

/* Each fills its structure from a valid CAT021 record of any edition (valid 1): every item
 * the structure has a member for; the others are logged (DEBUG) and skipped. Another
 * category or an invalid record gives all zero. */
CATALEX_API ast_cat021_t ast_datarecord_021_disassemble(ast_datarecord_t record);
CATALEX_API ast_cat021_v27_t ast_datarecord_021_v27_disassemble(ast_datarecord_t record);
CATALEX_API ast_cat021_v21_t ast_datarecord_021_v21_disassemble(ast_datarecord_t record);
CATALEX_API ast_cat021_v026_t ast_datarecord_021_v026_disassemble(ast_datarecord_t record);
CATALEX_API ast_cat021_v023_t ast_datarecord_021_v023_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat021_t* ast_datarecord_021_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat021_t* out);
CATALEX_API ast_cat021_v27_t*
ast_datarecord_021_v27_disassemble_into(const ast_datarecord_t* record, ast_cat021_v27_t* out);
CATALEX_API ast_cat021_v21_t*
ast_datarecord_021_v21_disassemble_into(const ast_datarecord_t* record, ast_cat021_v21_t* out);
CATALEX_API ast_cat021_v026_t*
ast_datarecord_021_v026_disassemble_into(const ast_datarecord_t* record, ast_cat021_v026_t* out);
CATALEX_API ast_cat021_v023_t*
ast_datarecord_021_v023_disassemble_into(const ast_datarecord_t* record, ast_cat021_v023_t* out);

/* Each encodes the present members its edition writes as one record under the profile
 * (which may be another edition's: items it lacks are left out). Not valid when nothing
 * is written, the buffer is short or a present value is refused by its encoder.
 * ast_cat021_t does not write I021/146, 151, 152 and 230; the 2.x structures not 230. */
CATALEX_API ast_datarecord_t ast_datarecord_021_assemble(uint8_t* buffer, size_t size,
                                                         ast_cat021_t cat021, ast_uap_t uap);
CATALEX_API ast_datarecord_t ast_datarecord_021_v27_assemble(uint8_t* buffer, size_t size,
                                                             ast_cat021_v27_t cat021,
                                                             ast_uap_t uap);
CATALEX_API ast_datarecord_t ast_datarecord_021_v21_assemble(uint8_t* buffer, size_t size,
                                                             ast_cat021_v21_t cat021,
                                                             ast_uap_t uap);
CATALEX_API ast_datarecord_t ast_datarecord_021_v026_assemble(uint8_t* buffer, size_t size,
                                                              ast_cat021_v026_t cat021,
                                                              ast_uap_t uap);
CATALEX_API ast_datarecord_t ast_datarecord_021_v023_assemble(uint8_t* buffer, size_t size,
                                                              ast_cat021_v023_t cat021,
                                                              ast_uap_t uap);

#ifdef __cplusplus
}
#endif

#endif
