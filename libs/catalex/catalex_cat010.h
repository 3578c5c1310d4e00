/* CAT010, surface movement target reports: the typed values of the items particular to
 * the category, their decoders, encoder and text writers, the record getters and the
 * record level (the flat structure ast_cat010_t and its disassembly).
 *
 * Items shared with other categories (data source, WGS-84 position, Mode-3/A, Mode-C,
 * height, time of day, track number, velocities, address, identification) use the
 * common typed values of catalex_items.h. */
#ifndef CATALEX_CAT010_H
#define CATALEX_CAT010_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I010/020 Target Report Descriptor (1 to 3 octets). */
typedef struct ast_dataitem_010_020_t
{
    uint8_t present;
    int32_t typ; /* 0 SSR MLAT, 1 Mode S MLAT, 2 ADS-B, 3 PSR, 4 magnetic loop, 5 HF MLAT,
                    6 not defined (also absent), 7 other */
    uint8_t dcr;
    int32_t chain; /* 1 or 2 */
    uint8_t gbs;
    uint8_t crt;
    uint8_t sim;
    uint8_t tst;
    uint8_t rab;
    int32_t lop; /* 0 undetermined, 1 loop start, 2 loop finish */
    int32_t tot; /* 0 undetermined, 1 aircraft, 2 ground vehicle, 3 helicopter */
    uint8_t spi;
} ast_dataitem_010_020_t;

/* I010/040 Measured Position in Polar Co-ordinates. */
typedef struct ast_dataitem_010_040_t
{
    uint8_t present;
    int32_t rho_raw;
    double rho_lsb; /* 1 m */
    double rho;     /* m */
    int32_t theta_raw;
    double theta_lsb; /* 360/2^16 degrees */
    double theta;     /* degrees */
} ast_dataitem_010_040_t;

/* I010/042 Position in Cartesian Co-ordinates. */
typedef struct ast_dataitem_010_042_t
{
    uint8_t present;
    int32_t x_raw;
    double x_lsb; /* 1 m */
    int32_t x;    /* m */
    int32_t y_raw;
    double y_lsb;
    int32_t y;
} ast_dataitem_010_042_t;

/* I010/131 Amplitude of Primary Plot. */
typedef struct ast_dataitem_010_131_t
{
    uint8_t present;
    int32_t pam; /* 0-255 */
} ast_dataitem_010_131_t;

/* I010/170 Track Status (1 to 3 octets). */
typedef struct ast_dataitem_010_170_t
{
    uint8_t present;
    uint8_t cnf; /* 1: in initialisation */
    uint8_t tre; /* last report */
    int32_t cst; /* coasting: 0 none, 1 sensor refresh period, 2 masked area, 3 absence of
                    detection */
    uint8_t mah;
    uint8_t tcc;
    uint8_t sth;
    int32_t tom; /* 0 unknown, 1 taking off, 2 landing, 3 other */
    int32_t dou; /* doubt, 0-6 */
    int32_t mrs; /* 0 undetermined, 1 merged by association, 2 merged otherwise, 3 split */
    uint8_t gho;
} ast_dataitem_010_170_t;

/* I010/270 Target Size & Orientation (1 to 3 octets). */
typedef struct ast_dataitem_010_270_t
{
    uint8_t present;
    int32_t length; /* m */
    uint8_t length_present;
    int32_t orientation_raw;
    double orientation_lsb; /* 360/128 degrees */
    double orientation;     /* degrees */
    uint8_t orientation_present;
    int32_t width; /* m */
    uint8_t width_present;
} ast_dataitem_010_270_t;

/* I010/500 Standard Deviation of Position. */
typedef struct ast_dataitem_010_500_t
{
    uint8_t present;
    int32_t sigma_x_raw;
    double sigma_x_lsb; /* 0.25 m */
    double sigma_x;
    int32_t sigma_y_raw;
    double sigma_y_lsb;
    double sigma_y;
    int32_t covariance_raw;
    double covariance_lsb; /* 0.25 m^2 */
    double covariance;
} ast_dataitem_010_500_t;

/* I010/550 System Status. */
typedef struct ast_dataitem_010_550_t
{
    uint8_t present;
    int32_t nogo; /* 0 operational, 1 degraded, 2 not operational, 3 unknown */
    uint8_t ovl;
    uint8_t tsv;
    uint8_t div;
    uint8_t ttf;
} ast_dataitem_010_550_t;

/* Title of a CAT010 item id; "Unknown CAT010 Dataitem" (logged) for any other id. */
CATALEX_API const char* ast_dataitem_010_get_name(uint32_t id);
CATALEX_API void ast_dataitem_010_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* Each own item: _init sets the defaults, _decode gives the value (present 0 for an
 * unusable item), _get_summary a one-line text and _get_detail_html one detail table. */
#define AST_010_ITEM_FUNCTIONS(iii)                                                                \
    CATALEX_API ast_dataitem_010_##iii##_t ast_dataitem_010_##iii##_decode(ast_dataitem_t item);   \
    CATALEX_API void ast_dataitem_010_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_010_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);                \
    CATALEX_API ast_dataitem_value_t ast_dataitem_010_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_010_ITEM_FUNCTIONS(020)
AST_010_ITEM_FUNCTIONS(040)
AST_010_ITEM_FUNCTIONS(042)
AST_010_ITEM_FUNCTIONS(131)
AST_010_ITEM_FUNCTIONS(170)
AST_010_ITEM_FUNCTIONS(270)
AST_010_ITEM_FUNCTIONS(500)
AST_010_ITEM_FUNCTIONS(550)
#undef AST_010_ITEM_FUNCTIONS
CATALEX_API void ast_dataitem_010_020_init(ast_dataitem_010_020_t* value);
CATALEX_API void ast_dataitem_010_040_init(ast_dataitem_010_040_t* value);
CATALEX_API void ast_dataitem_010_042_init(ast_dataitem_010_042_t* value);
CATALEX_API void ast_dataitem_010_131_init(ast_dataitem_010_131_t* value);
CATALEX_API void ast_dataitem_010_170_init(ast_dataitem_010_170_t* value);
CATALEX_API void ast_dataitem_010_270_init(ast_dataitem_010_270_t* value);
CATALEX_API void ast_dataitem_010_500_init(ast_dataitem_010_500_t* value);

/* I010/040: from rho (m) and theta (degrees) when either is above 0, else from the raw
 * fields; a position the 16-bit fields cannot carry is refused. */
CATALEX_API ast_dataitem_t ast_dataitem_010_040_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_010_040_t* value);
CATALEX_API ast_dataitem_t ast_dataitem_010_040_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
/* I010/250 Mode S MB data through the common MB value. */
CATALEX_API ast_dataitem_value_t ast_dataitem_010_250_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* Record getters: the first item of the id answers. Message type: Surface for I010/000
 * = 1, North for 2, Unknown for others. Polar position: rho in NM. Heading: the first
 * decodable I010/200, else the orientation of I010/270. Speed: I010/200 in knots. */
CATALEX_API ast_sacsic_t ast_datarecord_010_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_010_get_timeofday(ast_datarecord_t record);
CATALEX_API ast_msgtype_value_t ast_datarecord_010_get_msgtype(ast_datarecord_t record);
CATALEX_API ast_tracknum_value_t ast_datarecord_010_get_tracknum(ast_datarecord_t record);
CATALEX_API ast_squawk_t ast_datarecord_010_get_squawk(ast_datarecord_t record);
CATALEX_API ast_callsign_t ast_datarecord_010_get_callsign(ast_datarecord_t record);
CATALEX_API ast_icaoaddr_value_t ast_datarecord_010_get_icaoaddr(ast_datarecord_t record);
CATALEX_API ast_coordinate_t ast_datarecord_010_get_coordinate(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_010_get_flightlevel(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_010_get_selaltitude(ast_datarecord_t record);
CATALEX_API ast_polarcoord_t ast_datarecord_010_get_polarcoord(ast_datarecord_t record);
CATALEX_API ast_heading_t ast_datarecord_010_get_heading(ast_datarecord_t record);
CATALEX_API ast_double_value_t ast_datarecord_010_get_speed(ast_datarecord_t record);
CATALEX_API ast_cartesianvel_t ast_datarecord_010_get_cartesianvel(ast_datarecord_t record);

/* A whole CAT010 record. */
typedef struct ast_cat010_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i010_000;
    ast_dataitem_data_source_identifier_t i010_010;
    ast_dataitem_010_020_t i010_020;
    ast_dataitem_010_040_t i010_040;
    ast_dataitem_position_wgs84_t i010_041;
    ast_dataitem_010_042_t i010_042;
    ast_dataitem_mode_3a_code_t i010_060;
    ast_dataitem_mode_c_code_t i010_090;
    ast_dataitem_height_t i010_091;
    ast_dataitem_010_131_t i010_131;
    ast_dataitem_time_of_day_t i010_140;
    ast_dataitem_track_number_t i010_161;
    ast_dataitem_010_170_t i010_170;
    ast_dataitem_velocity_polar_t i010_200;
    ast_dataitem_velocity_cartesian_t i010_202;
    ast_dataitem_target_address_t i010_220;
    ast_dataitem_target_id_t i010_245;
    ast_dataitem_010_270_t i010_270;
    ast_dataitem_010_500_t i010_500;
    ast_dataitem_010_550_t i010_550;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat010_t;

/* Fills the structure from a valid CAT010 record; items without a member are logged and
 * skipped. Another category or an invalid record gives all zero. */
CATALEX_API ast_cat010_t ast_datarecord_010_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat010_t* ast_datarecord_010_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat010_t* out);

#ifdef __cplusplus
}
#endif

#endif
