/* CAT062, system tracks of a surveillance data processing system: the item titles; the
 * typed values, decoders and texts of the category's own items (track status, altitudes,
 * mode of movement, acceleration, rate of climb, target size, vehicle fleet, the compound
 * items from Mode 5 data to estimated accuracies, the composed track number); and the
 * record level (ast_cat062_t and the getters). Items shared with other categories use
 * the common typed values of catalex_items.h. */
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

/* ======================= compound items ======================= */
/* Each compound value holds a copy of its split (subfield n at index n - 1) and one
 * group per subfield, each with its own present flag; a group of an absent subfield is
 * zero but for its LSB constants. The data pointers point into the caller's input. */

/* I062/110 Mode 5 Data reports & Extended Mode 1 Code (7 subfields). */
typedef struct ast_dataitem_062_110_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    struct
    {
        uint8_t present;
        uint8_t m5, id, da, m1, m2, m3, mc, x;
    } sum;
    struct
    {
        uint8_t present;
        uint32_t pin; /* 14 bits */
        uint32_t nat; /* 5 bits */
        uint32_t mis; /* 6 bits */
    } pmn;
    struct
    {
        uint8_t present;
        int32_t latitude_raw;
        double latitude_lsb; /* 180/2^23 degrees */
        double latitude;
        int32_t longitude_raw;
        double longitude_lsb;
        double longitude;
    } pos;
    struct
    {
        uint8_t present;
        uint8_t res;
        int32_t raw; /* 14 bits */
        double lsb;  /* 25 ft */
        int32_t altitude;
    } ga;
    struct
    {
        uint8_t present;
        uint32_t code; /* 12 bits, octal digits */
    } em1;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb;    /* 1/128 s */
        double offset; /* s */
    } tos;
    struct
    {
        uint8_t present;
        uint8_t x5, xc, x3, x2, x1;
    } xp;
} ast_dataitem_062_110_t;

/* One age of I062/290 or I062/295. */
typedef struct ast_dataitem_062_age_t
{
    uint8_t present;
    double age; /* s */
} ast_dataitem_062_age_t;

/* I062/290 System Track Update Ages (10 subfields) and I062/295 Track Data Age (31
 * subfields): index n - 1 holds subfield n. Ages are unsigned, LSB 1/4 s. */
#define AST_062_AGES_FIELDS                                                                        \
    uint8_t present;                                                                               \
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];                                                   \
    uint64_t subfield_count;                                                                       \
    uint8_t age_present[AST_MAX_SUBFIELDS];                                                        \
    uint32_t age_raw[AST_MAX_SUBFIELDS];                                                           \
    double age_lsb;                                                                                \
    double age[AST_MAX_SUBFIELDS];
typedef struct ast_dataitem_062_290_t
{
    AST_062_AGES_FIELDS
    ast_dataitem_062_age_t ages[10]; /* TRK PSR SSR MDS ADS ES VDL UAT LOP MLT */
} ast_dataitem_062_290_t;
typedef struct ast_dataitem_062_295_t
{
    AST_062_AGES_FIELDS
    ast_dataitem_062_age_t ages[31]; /* MFL MD1 ... BPS */
} ast_dataitem_062_295_t;
#undef AST_062_AGES_FIELDS

/* I062/340 Measured Information (6 subfields): the last sensor report of the track. */
typedef struct ast_dataitem_062_340_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    struct
    {
        uint8_t present;
        uint32_t sac, sic;
    } sid;
    struct
    {
        uint8_t present;
        uint32_t rho_raw;
        double rho_lsb; /* 1/256 NM */
        double rho;
        uint32_t theta_raw;
        double theta_lsb; /* 360/2^16 degrees */
        double theta;
    } pos;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb; /* 25 ft */
        int32_t height;
    } hei;
    struct
    {
        uint8_t present;
        uint8_t v, g;
        int32_t code; /* 1/4 FL */
    } mdc;
    struct
    {
        uint8_t present;
        uint8_t v, g, l;
        uint32_t code;
    } mda;
    struct
    {
        uint8_t present;
        uint32_t type; /* 0 no detection, 1 PSR ... 7 PSR + roll call */
        uint8_t sim, rab, tst;
    } typ;
} ast_dataitem_062_340_t;

/* I062/380 Aircraft Derived Data (28 subfields). */
typedef struct ast_dataitem_062_380_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    struct
    {
        uint8_t present;
        uint8_t octets[3];
        uint32_t address;
    } adr;
    struct
    {
        uint8_t present;
        char text[9];
    } id;
    struct
    {
        uint8_t present;
        uint32_t raw;
        double lsb;
        double heading; /* degrees */
    } mhg;
    struct
    {
        uint8_t present;
        uint8_t im; /* 1: Mach */
        uint32_t raw;
        double ias_lsb;
        double ias; /* kt */
        double mach_lsb;
        double mach;
    } ias;
    struct
    {
        uint8_t present;
        uint32_t speed; /* kt */
    } tas;
    struct
    {
        uint8_t present;
        uint8_t sas;
        uint32_t source; /* ast_selected_altitude_source_from_int */
        int32_t raw;
        double lsb;
        int32_t altitude; /* ft */
    } sal;
    struct
    {
        uint8_t present;
        uint8_t mv, ah, am;
        int32_t raw;
        double lsb;
        int32_t altitude; /* ft */
    } fss;
    struct
    {
        uint8_t present;
        uint8_t nav, nvb;
    } tis;
    struct
    {
        uint8_t present;
        uint64_t rep;
    } tid;
    struct
    {
        uint8_t present;
        uint32_t com;  /* ast_transponder_comm_cap_from_int */
        uint32_t stat; /* ast_radar_flight_status_from_int */
        uint8_t ssc, arc, aic, b1a, b1b;
    } com;
    struct
    {
        uint8_t present;
        uint32_t ac, mn, dc; /* ACAS, navigation aids, differential correction */
        uint8_t gbs;
        uint32_t stat; /* ast_emergency_status_from_int */
    } sab;
    struct
    {
        uint8_t present;
        ast_bds_t bds; /* register 3,0 */
    } acs;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb;
        double rate; /* ft/min */
    } bvr, gvr;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb;
        double angle; /* degrees */
    } ran;
    struct
    {
        uint8_t present;
        int32_t ti; /* 0 n/a, 1 left, 2 right, 3 straight */
        int32_t raw;
        double lsb;
        double rate; /* degrees/s */
    } tar;
    struct
    {
        uint8_t present;
        uint32_t raw;
        double lsb;
        double angle; /* degrees */
    } tan;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb;
        double speed; /* kt */
    } gsp;
    struct
    {
        uint8_t present;
        uint32_t category;
    } vun;
    struct
    {
        uint8_t present;
        uint8_t ws_valid, wd_valid, tmp_valid, trb_valid;
        uint32_t wind_speed;     /* kt */
        uint32_t wind_direction; /* degrees */
        int32_t temperature_raw;
        double temperature_lsb;
        double temperature; /* degrees C */
        uint32_t turbulence;
    } met;
    struct
    {
        uint8_t present;
        uint32_t category; /* ast_emitter_category_from_int */
    } emc;
    struct
    {
        uint8_t present;
        int32_t latitude_raw;
        double latitude_lsb;
        double latitude;
        int32_t longitude_raw;
        double longitude_lsb;
        double longitude;
    } pos;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb;
        double altitude; /* ft */
    } gal;
    struct
    {
        uint8_t present;
        uint32_t category;
    } pun;
    struct
    {
        uint8_t present;
        uint64_t count; /* at most 8 */
        ast_bds_t bds[8];
    } mb;
    struct
    {
        uint8_t present;
        uint32_t speed; /* kt */
    } iar;
    struct
    {
        uint8_t present;
        uint32_t raw;
        double lsb;
        double mach;
    } mac;
    struct
    {
        uint8_t present;
        uint32_t raw;
        double lsb;
        double pressure; /* mb */
    } bps;
} ast_dataitem_062_380_t;

/* One time of I062/390 TOD. */
typedef struct ast_dataitem_062_390_time_t
{
    int32_t typ, day, hour, minute;
    uint8_t seconds_available;
    int32_t second;
} ast_dataitem_062_390_time_t;

/* I062/390 Flight Plan Related Data (18 subfields). Texts hold the octets as sent; print
 * them into HTML only escaped. */
typedef struct ast_dataitem_062_390_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    struct
    {
        uint8_t present;
        uint32_t sac, sic;
    } tag;
    struct
    {
        uint8_t present;
        char text[8];
    } csn;
    struct
    {
        uint8_t present;
        uint32_t typ; /* 0 plan number, 1-3 unit internal number */
        uint32_t nbr; /* 27 bits */
    } ifi;
    struct
    {
        uint8_t present;
        uint32_t gat_oat, fr1_fr2, rvsm;
        uint8_t hpr;
    } fct;
    struct
    {
        uint8_t present;
        char text[5];
    } tac;
    struct
    {
        uint8_t present;
        char wtc;
    } wtc;
    struct
    {
        uint8_t present;
        char text[5];
    } dep, dst;
    struct
    {
        uint8_t present;
        char text[4];
    } rds;
    struct
    {
        uint8_t present;
        uint32_t raw; /* 1/4 FL */
        double lsb;
        int32_t level; /* ft */
    } cfl;
    struct
    {
        uint8_t present;
        uint32_t centre, position;
    } ctl;
    struct
    {
        uint8_t present;
        uint64_t count; /* at most 14 */
        ast_dataitem_062_390_time_t times[14];
    } tod;
    struct
    {
        uint8_t present;
        char text[7];
    } ast;
    struct
    {
        uint8_t present;
        uint32_t emp, avl;
    } sts;
    struct
    {
        uint8_t present;
        char text[8];
    } sid, star; /* STD, STA */
    struct
    {
        uint8_t present;
        uint8_t va;
        uint32_t code; /* 12 bits */
    } pem;
    struct
    {
        uint8_t present;
        char text[8];
    } pec;
} ast_dataitem_062_390_t;

/* A scaled unsigned standard deviation of I062/500. */
typedef struct ast_dataitem_062_sigma_t
{
    uint32_t raw;
    double lsb;
    double value;
} ast_dataitem_062_sigma_t;

/* I062/500 Estimated Accuracies (8 subfields). */
typedef struct ast_dataitem_062_500_t
{
    uint8_t present;
    ast_subfield_t subfields[AST_MAX_SUBFIELDS];
    uint64_t subfield_count;
    struct
    {
        uint8_t present;
        ast_dataitem_062_sigma_t x, y; /* m */
    } apc;
    struct
    {
        uint8_t present;
        int32_t raw;
        double lsb;
        double value; /* m */
    } cov;
    struct
    {
        uint8_t present;
        ast_dataitem_062_sigma_t latitude, longitude; /* degrees */
    } apw;
    struct
    {
        uint8_t present;
        ast_dataitem_062_sigma_t sigma; /* ft */
    } aga, aba;
    struct
    {
        uint8_t present;
        ast_dataitem_062_sigma_t x, y; /* m/s */
    } atv;
    struct
    {
        uint8_t present;
        ast_dataitem_062_sigma_t x, y; /* m/s2 */
    } aa;
    struct
    {
        uint8_t present;
        ast_dataitem_062_sigma_t sigma; /* ft/min */
    } arc;
} ast_dataitem_062_500_t;

/* I062/510 Composed Track Number: the master (first) and slave local tracks. */
typedef struct ast_dataitem_062_510_t
{
    uint8_t present;
    int32_t count;
    uint32_t unit[16];
    uint32_t track_number[16];
} ast_dataitem_062_510_t;

/* Subfield functions of a compound item (iii = 110, 290, 295, 340, 380, 390, 500): size of
 * one subfield at octets (0 for another id or a repetition running past remaining), its
 * code ("---") and title ("UNKNOWN_SUBFIELD_NAME" for another id), and its one-line text
 * and HTML detail, empty unless the item decodes and holds the subfield. */
#define AST_062_SUBFIELD_FUNCTIONS(iii)                                                            \
    CATALEX_API uint64_t ast_subfield_062_##iii##_get_size(const uint8_t* octets,                  \
                                                           uint64_t remaining, uint32_t id);       \
    CATALEX_API const char* ast_subfield_062_##iii##_get_id(uint32_t id);                          \
    CATALEX_API const char* ast_subfield_062_##iii##_get_name(uint32_t id);                        \
    CATALEX_API void ast_subfield_062_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item, uint32_t id);       \
    CATALEX_API void ast_subfield_062_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item, uint32_t id);
AST_062_SUBFIELD_FUNCTIONS(110)
AST_062_SUBFIELD_FUNCTIONS(290)
AST_062_SUBFIELD_FUNCTIONS(295)
AST_062_SUBFIELD_FUNCTIONS(340)
AST_062_SUBFIELD_FUNCTIONS(380)
AST_062_SUBFIELD_FUNCTIONS(390)
AST_062_SUBFIELD_FUNCTIONS(500)
#undef AST_062_SUBFIELD_FUNCTIONS

/* I062/110, 290, 295, 340: the value of a valid item split by the layout of the id it
 * carries; present 0 when the split fails. */
#define AST_062_COMPOUND_FUNCTIONS(iii)                                                            \
    CATALEX_API void ast_dataitem_062_##iii##_init(ast_dataitem_062_##iii##_t* value);             \
    CATALEX_API ast_dataitem_062_##iii##_t ast_dataitem_062_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API ast_dataitem_value_t ast_dataitem_062_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_062_COMPOUND_FUNCTIONS(110)
AST_062_COMPOUND_FUNCTIONS(290)
AST_062_COMPOUND_FUNCTIONS(295)
AST_062_COMPOUND_FUNCTIONS(340)
#undef AST_062_COMPOUND_FUNCTIONS

/* I062/380, 390, 500: decoded in the caller's value (large: fill in place), which is
 * returned. The item id is not checked; present 0 for an invalid item or a failed split.
 * I062/510 qualifies only with its own id, a whole number of groups (at most 16) and an
 * FX chain that ends exactly with the item. */
#define AST_062_IN_PLACE_FUNCTIONS(iii)                                                            \
    CATALEX_API void ast_dataitem_062_##iii##_init(ast_dataitem_062_##iii##_t* value);             \
    CATALEX_API ast_dataitem_062_##iii##_t* ast_dataitem_062_##iii##_decode(                       \
        ast_dataitem_062_##iii##_t* value, ast_dataitem_t item);                                   \
    CATALEX_API ast_dataitem_value_t ast_dataitem_062_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_062_IN_PLACE_FUNCTIONS(380)
AST_062_IN_PLACE_FUNCTIONS(390)
AST_062_IN_PLACE_FUNCTIONS(500)
AST_062_IN_PLACE_FUNCTIONS(510)
#undef AST_062_IN_PLACE_FUNCTIONS

/* "NUM_TRACKS:%d" and the table of (unit, track number) pairs. */
CATALEX_API void ast_dataitem_062_510_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_062_510_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* ======================= record level ======================= */

/* A whole CAT062 record: one member per item (no member for REF and SPF); a member of an
 * absent item is all zero. About 16 KB: keep one and fill it in place per record. */
typedef struct ast_cat062_t
{
    uint8_t valid;
    ast_dataitem_data_source_identifier_t i062_010;
    ast_dataitem_service_id_t i062_015;
    ast_dataitem_track_number_t i062_040;
    ast_dataitem_mode_3a_code_t i062_060;
    ast_dataitem_time_of_day_t i062_070;
    ast_dataitem_062_080_t i062_080;
    ast_dataitem_position_cartesian_t i062_100;
    ast_dataitem_position_wgs84_t i062_105;
    ast_dataitem_062_110_t i062_110;
    ast_dataitem_mode_3a_code_t i062_120; /* Mode 2, in the Mode 3/A layout */
    ast_dataitem_062_130_t i062_130;
    ast_dataitem_062_135_t i062_135;
    ast_dataitem_062_136_t i062_136;
    ast_dataitem_velocity_cartesian_t i062_185;
    ast_dataitem_062_200_t i062_200;
    ast_dataitem_062_210_t i062_210;
    ast_dataitem_062_220_t i062_220;
    ast_dataitem_target_id_t i062_245;
    ast_dataitem_062_270_t i062_270;
    ast_dataitem_062_290_t i062_290;
    ast_dataitem_062_295_t i062_295;
    ast_dataitem_062_300_t i062_300;
    ast_dataitem_062_340_t i062_340;
    ast_dataitem_062_380_t i062_380;
    ast_dataitem_062_390_t i062_390;
    ast_dataitem_062_500_t i062_500;
    ast_dataitem_062_510_t i062_510;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat062_t;

/* Zeroes *result and, for a valid CAT062 record, decodes every item into its member in
 * record order (a repeated item: the later wins; an item without a member is logged at
 * DEBUG); returns result. */
CATALEX_API ast_cat062_t* ast_datarecord_062_disassemble(ast_cat062_t* result,
                                                         const ast_datarecord_t* record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat062_t* ast_datarecord_062_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat062_t* out);

/* Getters: the first item of each source in record order answers (flight level: I062/136,
 * else 135, else 130); the not-found values are those of the result types. The heading
 * getter reports I062/380 TAN, a track angle over ground, in the track pair. */
CATALEX_API ast_sacsic_t* ast_datarecord_062_get_sacsic(ast_sacsic_t* result,
                                                        const ast_datarecord_t* record);
CATALEX_API ast_timeofday_t* ast_datarecord_062_get_timeofday(ast_timeofday_t* result,
                                                              const ast_datarecord_t* record);
CATALEX_API ast_msgtype_value_t ast_datarecord_062_get_msgtype(const ast_datarecord_t* record);
CATALEX_API ast_tracknum_value_t ast_datarecord_062_get_tracknum(const ast_datarecord_t* record);
CATALEX_API ast_squawk_t* ast_datarecord_062_get_squawk(ast_squawk_t* result,
                                                        const ast_datarecord_t* record);
CATALEX_API ast_callsign_t* ast_datarecord_062_get_callsign(ast_callsign_t* result,
                                                            const ast_datarecord_t* record);
CATALEX_API ast_icaoaddr_value_t ast_datarecord_062_get_icaoaddr(const ast_datarecord_t* record);
CATALEX_API ast_coordinate_t* ast_datarecord_062_get_coordinate(ast_coordinate_t* result,
                                                                const ast_datarecord_t* record);
CATALEX_API ast_double_value_t* ast_datarecord_062_get_flightlevel(ast_double_value_t* result,
                                                                   const ast_datarecord_t* record);
CATALEX_API ast_double_value_t* ast_datarecord_062_get_selaltitude(ast_double_value_t* result,
                                                                   const ast_datarecord_t* record);
CATALEX_API ast_heading_t* ast_datarecord_062_get_heading(ast_heading_t* result,
                                                          const ast_datarecord_t* record);
CATALEX_API ast_double_value_t* ast_datarecord_062_get_speed(ast_double_value_t* result,
                                                             const ast_datarecord_t* record);
CATALEX_API ast_cartesianvel_t* ast_datarecord_062_get_cartesianvel(ast_cartesianvel_t* result,
                                                                    const ast_datarecord_t* record);
CATALEX_API ast_double_value_t* ast_datarecord_062_get_vrate(ast_double_value_t* result,
                                                             const ast_datarecord_t* record);

#ifdef __cplusplus
}
#endif

#endif
