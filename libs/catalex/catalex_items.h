/* Common typed items: the item layouts that several ASTERIX categories share, each
 * decoded, encoded and printed once, and the Mode S Comm-B registers carried in MB data.
 *
 * Conventions shared by every type:
 * - the first field is a one-octet present flag (1 when the value holds a decoded or
 *   caller-set item);
 * - scaled numbers are the triple raw integer as carried on the wire, LSB, value = raw x LSB;
 * - decode returns the initial value (present 0) unless the item is valid and has exactly
 *   the type's length;
 * - encode returns the written item (id 0, the caller stamps it); a refused value gives
 *   valid 0, length 0 and an untouched buffer;
 * - text writers empty the buffer first, cut at its size and always terminate it. */
#ifndef CATALEX_ITEMS_H
#define CATALEX_ITEMS_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ======================= identity, time and codes ======================= */

typedef struct ast_dataitem_message_type_t
{
    uint8_t present;
    uint32_t message_type;
} ast_dataitem_message_type_t;

typedef struct ast_dataitem_data_source_identifier_t
{
    uint8_t present;
    uint32_t sac; /* system area code */
    uint32_t sic; /* system identification code */
} ast_dataitem_data_source_identifier_t;

typedef struct ast_dataitem_service_id_t
{
    uint8_t present;
    uint32_t service_id;
} ast_dataitem_service_id_t;

/* Time of day since midnight UTC, LSB 1/128 s. */
typedef struct ast_dataitem_time_of_day_t
{
    uint8_t present;
    uint32_t raw;
    double lsb;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
    uint32_t millisecond;
} ast_dataitem_time_of_day_t;

/* Fraction of the current second, LSB 2^-30 s, with the full-second indication. */
typedef struct ast_dataitem_time_of_day_high_t
{
    uint8_t present;
    int32_t full_second_indication; /* -1, 0 or +1 */
    uint32_t raw;
    double lsb;
    double seconds;
} ast_dataitem_time_of_day_high_t;

typedef struct ast_dataitem_track_number_t
{
    uint8_t present;
    uint32_t track_number;
    uint8_t is_12_bit; /* 1 for the items that carry a 12-bit number */
} ast_dataitem_track_number_t;

typedef struct ast_dataitem_target_address_t
{
    uint8_t present;
    uint8_t octets[3]; /* as received */
    uint32_t address;  /* 24-bit ICAO aircraft address */
} ast_dataitem_target_address_t;

typedef struct ast_dataitem_aircraft_id_t
{
    uint8_t present;
    char aircraft_id[9]; /* 8 characters and a NUL */
} ast_dataitem_aircraft_id_t;

typedef struct ast_dataitem_target_id_t
{
    uint8_t present;
    uint32_t sti; /* 0 callsign or registration, 1 callsign, 2 registration, 3 undefined */
    char target_id[9];
} ast_dataitem_target_id_t;

typedef struct ast_dataitem_mode_3a_code_t
{
    uint8_t present;
    uint8_t not_validated;
    uint8_t garbled;
    uint8_t smoothed; /* bit 6 of the first octet, read as L */
    uint8_t changed;  /* the same bit, read as CH (I062/060) */
    uint32_t code;    /* 12 bits, octal digits A B C D from the top */
} ast_dataitem_mode_3a_code_t;

/* Quality flags in the order QA4 QA2 QA1 QB4 QB2 QB1 QC4 QC2 QC1 QD4 QD2 QD1; 1 = low. */
typedef struct ast_dataitem_mode_3a_confidence_t
{
    uint8_t present;
    uint8_t quality[12];
} ast_dataitem_mode_3a_confidence_t;

typedef struct ast_dataitem_mode_c_code_t
{
    uint8_t present;
    uint8_t validated; /* the inverse of the wire V bit */
    uint8_t garbled;
    int32_t value; /* 1/4 flight level */
} ast_dataitem_mode_c_code_t;

/* Mode-C reply pulses and their quality, both in the order
 * A4 A2 A1 B4 B2 B1 C4 C2 C1 D4 D2 D1; code holds the pulses from bit 11 down to bit 0. */
typedef struct ast_dataitem_mode_c_confidence_t
{
    uint8_t present;
    uint8_t validated;
    uint8_t garbled;
    uint32_t code;
    uint8_t pulse[12];
    uint8_t quality[12];
} ast_dataitem_mode_c_confidence_t;

CATALEX_API void ast_dataitem_message_type_init(ast_dataitem_message_type_t* value);
CATALEX_API ast_dataitem_message_type_t ast_dataitem_message_type_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_message_type_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_message_type_t* value);

CATALEX_API void
ast_dataitem_data_source_identifier_init(ast_dataitem_data_source_identifier_t* value);
CATALEX_API ast_dataitem_data_source_identifier_t
ast_dataitem_data_source_identifier_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_data_source_identifier_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_data_source_identifier_t* value);
CATALEX_API void ast_dataitem_data_source_identifier_get_summary(char* text, size_t size,
                                                                 ast_dataitem_t item);
/* SAC and SIC tables, enriched by the host's region and sensor lookups when registered. */
CATALEX_API void ast_dataitem_data_source_identifier_get_detail_html(char* text, size_t size,
                                                                     ast_dataitem_t item);

CATALEX_API void ast_dataitem_service_id_init(ast_dataitem_service_id_t* value);
CATALEX_API ast_dataitem_service_id_t ast_dataitem_service_id_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_service_id_encode(uint8_t* buffer, size_t size,
                                                          const ast_dataitem_service_id_t* value);
CATALEX_API void ast_dataitem_service_id_get_summary(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void ast_dataitem_time_of_day_init(ast_dataitem_time_of_day_t* value);
CATALEX_API ast_dataitem_time_of_day_t ast_dataitem_time_of_day_decode(ast_dataitem_t item);
/* A non-zero raw field wins; otherwise the time is built from hour to millisecond and
 * refused when it does not fit the 24-bit field. */
CATALEX_API ast_dataitem_t ast_dataitem_time_of_day_encode(uint8_t* buffer, size_t size,
                                                           const ast_dataitem_time_of_day_t* value);
CATALEX_API void ast_dataitem_time_of_day_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_time_of_day_get_detail_html(char* text, size_t size,
                                                          ast_dataitem_t item);

CATALEX_API void ast_dataitem_time_of_day_high_init(ast_dataitem_time_of_day_high_t* value);
CATALEX_API ast_dataitem_time_of_day_high_t
ast_dataitem_time_of_day_high_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_time_of_day_high_get_summary(char* text, size_t size,
                                                           ast_dataitem_t item);
CATALEX_API void ast_dataitem_time_of_day_high_get_detail_html(char* text, size_t size,
                                                               ast_dataitem_t item);

/* The item id decides between the 16-bit and the 12-bit track number. */
CATALEX_API void ast_dataitem_track_number_init(ast_dataitem_track_number_t* value);
CATALEX_API ast_dataitem_track_number_t ast_dataitem_track_number_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_track_number_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_track_number_t* value);
/* Library-internal (not exported): the encoder that also refuses numbers above 4095 for
 * the items that carry 12 bits, for the items' encode adapters. */
ast_dataitem_t ast_dataitem_track_number_encode_for_item(uint8_t* buffer, size_t size,
                                                         const ast_dataitem_track_number_t* value,
                                                         uint32_t item_id);
CATALEX_API void ast_dataitem_track_number_get_summary(char* text, size_t size,
                                                       ast_dataitem_t item);

CATALEX_API void ast_dataitem_target_address_init(ast_dataitem_target_address_t* value);
CATALEX_API ast_dataitem_target_address_t ast_dataitem_target_address_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_target_address_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_target_address_t* value);
CATALEX_API void ast_dataitem_target_address_get_summary(char* text, size_t size,
                                                         ast_dataitem_t item);
/* The country of the address when the host's country lookup is registered, else empty. */
CATALEX_API void ast_dataitem_target_address_get_detail_html(char* text, size_t size,
                                                             ast_dataitem_t item);

CATALEX_API void ast_dataitem_aircraft_id_init(ast_dataitem_aircraft_id_t* value);
CATALEX_API ast_dataitem_aircraft_id_t ast_dataitem_aircraft_id_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_aircraft_id_encode(uint8_t* buffer, size_t size,
                                                           const ast_dataitem_aircraft_id_t* value);
CATALEX_API void ast_dataitem_aircraft_id_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_aircraft_id_get_detail_html(char* text, size_t size,
                                                          ast_dataitem_t item);

CATALEX_API void ast_dataitem_target_id_init(ast_dataitem_target_id_t* value);
CATALEX_API ast_dataitem_target_id_t ast_dataitem_target_id_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_target_id_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_target_id_get_detail_html(char* text, size_t size,
                                                        ast_dataitem_t item);

/* Summary and HTML name bit 6 and the code by the item id (Mode-2, CH or L). */
CATALEX_API void ast_dataitem_mode_3a_code_init(ast_dataitem_mode_3a_code_t* value);
CATALEX_API ast_dataitem_mode_3a_code_t ast_dataitem_mode_3a_code_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_mode_3a_code_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_mode_3a_code_t* value);
CATALEX_API void ast_dataitem_mode_3a_code_get_summary(char* text, size_t size,
                                                       ast_dataitem_t item);
CATALEX_API void ast_dataitem_mode_3a_code_get_detail_html(char* text, size_t size,
                                                           ast_dataitem_t item);

CATALEX_API void ast_dataitem_mode_3a_confidence_init(ast_dataitem_mode_3a_confidence_t* value);
CATALEX_API ast_dataitem_mode_3a_confidence_t
ast_dataitem_mode_3a_confidence_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_mode_3a_confidence_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_mode_3a_confidence_t* value);
CATALEX_API void ast_dataitem_mode_3a_confidence_get_summary(char* text, size_t size,
                                                             ast_dataitem_t item);
CATALEX_API void ast_dataitem_mode_3a_confidence_get_detail_html(char* text, size_t size,
                                                                 ast_dataitem_t item);

CATALEX_API void ast_dataitem_mode_c_code_init(ast_dataitem_mode_c_code_t* value);
CATALEX_API ast_dataitem_mode_c_code_t ast_dataitem_mode_c_code_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_mode_c_code_encode(uint8_t* buffer, size_t size,
                                                           const ast_dataitem_mode_c_code_t* value);
CATALEX_API void ast_dataitem_mode_c_code_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_mode_c_code_get_detail_html(char* text, size_t size,
                                                          ast_dataitem_t item);

CATALEX_API void ast_dataitem_mode_c_confidence_init(ast_dataitem_mode_c_confidence_t* value);
CATALEX_API ast_dataitem_mode_c_confidence_t
ast_dataitem_mode_c_confidence_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_mode_c_confidence_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_mode_c_confidence_t* value);
CATALEX_API void ast_dataitem_mode_c_confidence_get_summary(char* text, size_t size,
                                                            ast_dataitem_t item);
CATALEX_API void ast_dataitem_mode_c_confidence_get_detail_html(char* text, size_t size,
                                                                ast_dataitem_t item);

/* ======================= positions and motion ======================= */

/* Latitude and longitude in degrees; 8-octet (32-bit) and 6-octet (24-bit) forms. */
typedef struct ast_dataitem_position_wgs84_t
{
    uint8_t present;
    int32_t raw_latitude;
    double latitude_lsb;
    double latitude;
    int32_t raw_longitude;
    double longitude_lsb;
    double longitude;
} ast_dataitem_position_wgs84_t;

typedef struct ast_dataitem_position_cartesian_t
{
    uint8_t present;
    int32_t raw_x;
    double x_lsb; /* m */
    double x;
    int32_t raw_y;
    double y_lsb;
    double y;
} ast_dataitem_position_cartesian_t;

typedef struct ast_dataitem_velocity_cartesian_t
{
    uint8_t present;
    int32_t raw_vx;
    double vx_lsb; /* m/s */
    double vx;
    int32_t raw_vy;
    double vy_lsb;
    double vy;
} ast_dataitem_velocity_cartesian_t;

typedef struct ast_dataitem_velocity_polar_t
{
    uint8_t present;
    uint32_t raw_ground_speed;
    double ground_speed_lsb; /* kt */
    double ground_speed;
    uint32_t raw_heading;
    double heading_lsb; /* degrees */
    double heading;
} ast_dataitem_velocity_polar_t;

typedef struct ast_dataitem_height_t
{
    uint8_t present;
    int32_t raw;
    double lsb; /* ft */
    double height;
} ast_dataitem_height_t;

/* Shared by the forms with and without the range-exceeded bit. */
typedef struct ast_dataitem_vertical_rate_t
{
    uint8_t present;
    uint8_t range_exceeded;
    int32_t raw;
    double lsb; /* ft/min */
    double rate;
} ast_dataitem_vertical_rate_t;

typedef struct ast_dataitem_sector_number_t
{
    uint8_t present;
    uint32_t raw;
    double lsb; /* degrees */
    double azimuth;
} ast_dataitem_sector_number_t;

typedef struct ast_dataitem_antenna_rotation_period_t
{
    uint8_t present;
    uint32_t raw;
    double lsb; /* s */
    double period;
} ast_dataitem_antenna_rotation_period_t;

/* The item id picks the LSB (180/2^31, 180/2^30 or 180/2^25 degrees). The exported encoder
 * scales by 180/2^25; latitudes beyond +-90, longitudes beyond +-180 and values that do
 * not fit the 32-bit field are refused. */
CATALEX_API void ast_dataitem_position_wgs84_init(ast_dataitem_position_wgs84_t* value);
CATALEX_API ast_dataitem_position_wgs84_t ast_dataitem_position_wgs84_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_position_wgs84_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_position_wgs84_t* value);
CATALEX_API void ast_dataitem_position_wgs84_get_summary(char* text, size_t size,
                                                         ast_dataitem_t item);
CATALEX_API void ast_dataitem_position_wgs84_get_detail_html(char* text, size_t size,
                                                             ast_dataitem_t item);
/* Library-internal (not exported): the encoder with the LSB of the given item id, for the
 * items' encode adapters. */
ast_dataitem_t ast_dataitem_position_wgs84_encode_for_item(
    uint8_t* buffer, size_t size, const ast_dataitem_position_wgs84_t* value, uint32_t item_id);

CATALEX_API void ast_dataitem_position_wgs84_low_init(ast_dataitem_position_wgs84_t* value);
CATALEX_API ast_dataitem_position_wgs84_t
ast_dataitem_position_wgs84_low_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_position_wgs84_low_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_position_wgs84_t* value);
CATALEX_API void ast_dataitem_position_wgs84_low_get_summary(char* text, size_t size,
                                                             ast_dataitem_t item);
CATALEX_API void ast_dataitem_position_wgs84_low_get_detail_html(char* text, size_t size,
                                                                 ast_dataitem_t item);

CATALEX_API void ast_dataitem_position_cartesian_init(ast_dataitem_position_cartesian_t* value);
CATALEX_API ast_dataitem_position_cartesian_t
ast_dataitem_position_cartesian_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_position_cartesian_get_summary(char* text, size_t size,
                                                             ast_dataitem_t item);

CATALEX_API void ast_dataitem_velocity_cartesian_init(ast_dataitem_velocity_cartesian_t* value);
CATALEX_API ast_dataitem_velocity_cartesian_t
ast_dataitem_velocity_cartesian_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_velocity_cartesian_get_summary(char* text, size_t size,
                                                             ast_dataitem_t item);

/* Encoding uses speed and heading when either is above 0, else the raw fields. */
CATALEX_API void ast_dataitem_velocity_polar_init(ast_dataitem_velocity_polar_t* value);
CATALEX_API ast_dataitem_velocity_polar_t ast_dataitem_velocity_polar_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_velocity_polar_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_velocity_polar_t* value);
CATALEX_API void ast_dataitem_velocity_polar_get_summary(char* text, size_t size,
                                                         ast_dataitem_t item);
CATALEX_API void ast_dataitem_velocity_polar_get_detail_html(char* text, size_t size,
                                                             ast_dataitem_t item);

CATALEX_API void ast_dataitem_height_init(ast_dataitem_height_t* value);
CATALEX_API ast_dataitem_height_t ast_dataitem_height_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_height_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_height_get_detail_html(char* text, size_t size, ast_dataitem_t item);

/* Encoding uses the rate when it is not 0, else the raw field; a rate that is not a number
 * or does not fit the field is refused. */
CATALEX_API void ast_dataitem_vertical_rate_init(ast_dataitem_vertical_rate_t* value);
CATALEX_API ast_dataitem_vertical_rate_t ast_dataitem_vertical_rate_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_vertical_rate_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_vertical_rate_t* value);
CATALEX_API void ast_dataitem_vertical_rate_get_summary(char* text, size_t size,
                                                        ast_dataitem_t item);
CATALEX_API void ast_dataitem_vertical_rate_get_detail_html(char* text, size_t size,
                                                            ast_dataitem_t item);

CATALEX_API void ast_dataitem_vertical_rate_no_re_init(ast_dataitem_vertical_rate_t* value);
CATALEX_API ast_dataitem_vertical_rate_t
ast_dataitem_vertical_rate_no_re_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_vertical_rate_no_re_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_vertical_rate_t* value);
CATALEX_API void ast_dataitem_vertical_rate_no_re_get_summary(char* text, size_t size,
                                                              ast_dataitem_t item);
CATALEX_API void ast_dataitem_vertical_rate_no_re_get_detail_html(char* text, size_t size,
                                                                  ast_dataitem_t item);

/* Encoding uses an azimuth in [0, 360) (the last half sector wraps to 0), else the raw field. */
CATALEX_API void ast_dataitem_sector_number_init(ast_dataitem_sector_number_t* value);
CATALEX_API ast_dataitem_sector_number_t ast_dataitem_sector_number_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_sector_number_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_sector_number_t* value);
CATALEX_API void ast_dataitem_sector_number_get_summary(char* text, size_t size,
                                                        ast_dataitem_t item);
CATALEX_API void ast_dataitem_sector_number_get_detail_html(char* text, size_t size,
                                                            ast_dataitem_t item);

/* Encoding uses the period when it is not 0, else the raw field. */
CATALEX_API void
ast_dataitem_antenna_rotation_period_init(ast_dataitem_antenna_rotation_period_t* value);
CATALEX_API ast_dataitem_antenna_rotation_period_t
ast_dataitem_antenna_rotation_period_decode(ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_antenna_rotation_period_encode(
    uint8_t* buffer, size_t size, const ast_dataitem_antenna_rotation_period_t* value);
CATALEX_API void ast_dataitem_antenna_rotation_period_get_summary(char* text, size_t size,
                                                                  ast_dataitem_t item);
CATALEX_API void ast_dataitem_antenna_rotation_period_get_detail_html(char* text, size_t size,
                                                                      ast_dataitem_t item);

/* ======================= Mode S Comm-B registers ======================= */

/* One Comm-B register: 56 MB bits in the caller's input and its BDS code
 * (BDS1 in the high nibble: 0x40 is BDS 4,0). */
typedef struct ast_bds_t
{
    const uint8_t* data;
    uint64_t length; /* always 7 */
    uint32_t code;
    uint8_t valid;
} ast_bds_t;

/* Extended squitter airborne position. altitude_valid is 0 when the altitude field is all
 * zero or not a valid Gillham code; GNSS heights are converted from metres to feet. */
typedef struct ast_bds_05_t
{
    uint8_t present;
    uint32_t type_code;
    uint32_t surveillance_status;
    uint8_t nic_supplement_b;
    uint8_t gnss_height;
    int32_t altitude; /* ft */
    uint8_t time_flag;
    uint8_t cpr_format; /* 1 = odd */
    uint32_t cpr_latitude;
    uint32_t cpr_longitude;
    uint8_t altitude_valid;
} ast_bds_05_t;

typedef struct ast_bds_08_t
{
    uint8_t present;
    uint32_t type_code;
    uint32_t emitter_category;
    char callsign[9];
} ast_bds_08_t;

typedef struct ast_bds_09_t
{
    uint8_t present;
    uint32_t type_code;
    uint32_t subtype;
    uint8_t intent_change;
    uint32_t nac_v;
    uint8_t ground_speed_valid;
    uint8_t east_west_direction;   /* 1 = west */
    uint8_t north_south_direction; /* 1 = south */
    int32_t east_west_velocity;    /* kt, magnitude */
    int32_t north_south_velocity;
    uint8_t vertical_rate_source; /* 1 = barometric */
    uint8_t vertical_rate_sign;   /* 1 = down */
    uint8_t vertical_rate_valid;
    int32_t vertical_rate;          /* ft/min, magnitude */
    uint8_t height_difference_sign; /* 1 = below barometric */
    uint8_t height_difference_valid;
    int32_t height_difference; /* ft, magnitude */
} ast_bds_09_t;

typedef struct ast_bds_10_t
{
    uint8_t present;
    uint8_t continuation;
    uint8_t acas_interface;
    uint32_t subnetwork_version;
    uint8_t enhanced_protocol;
    uint8_t specific_services;
    uint32_t uplink_elm_throughput;
    uint32_t downlink_elm_throughput;
    uint8_t aircraft_identification;
    uint8_t squitter_capability;
    uint8_t surveillance_identifier;
    uint8_t common_usage_gicb;
} ast_bds_10_t;

typedef struct ast_bds_20_t
{
    uint8_t present;
    char aircraft_id[9];
} ast_bds_20_t;

typedef struct ast_bds_30_t
{
    uint8_t present;
    uint8_t ara_active;
    uint8_t rac_active;
    uint8_t ra_terminated;
    uint8_t multiple_threat;
    uint32_t threat_type; /* 1 Mode S address, 2 other threat data, 0 otherwise */
    uint8_t threat_address[3];
} ast_bds_30_t;

typedef struct ast_bds_40_t
{
    uint8_t present;
    uint8_t mcp_altitude_status;
    int32_t mcp_altitude; /* ft */
    uint8_t fms_altitude_status;
    int32_t fms_altitude; /* ft */
    uint8_t pressure_status;
    double pressure; /* mb */
    uint8_t mode_status;
    uint8_t vnav_mode;
    uint8_t altitude_hold_mode;
    uint8_t approach_mode;
    uint8_t target_altitude_source_status;
    uint32_t target_altitude_source; /* 0-3 */
} ast_bds_40_t;

typedef struct ast_bds_50_t
{
    uint8_t present;
    uint8_t roll_status;
    uint8_t roll_sign;
    double roll_angle; /* degrees */
    uint8_t track_status;
    uint8_t track_sign;
    double track_angle; /* degrees 0-360 */
    uint8_t ground_speed_status;
    double ground_speed; /* kt */
    uint8_t track_rate_status;
    double track_rate; /* degrees/s */
    uint8_t airspeed_status;
    int32_t true_airspeed; /* kt */
} ast_bds_50_t;

typedef struct ast_bds_60_t
{
    uint8_t present;
    uint8_t heading_status;
    uint8_t heading_sign;
    double magnetic_heading; /* degrees 0-360 */
    uint8_t ias_status;
    int32_t indicated_airspeed; /* kt */
    uint8_t mach_status;
    double mach;
    uint8_t baro_rate_status;
    double baro_rate; /* ft/min */
    uint8_t inertial_rate_status;
    double inertial_rate; /* ft/min */
} ast_bds_60_t;

/* Valid when at least 7 octets are given. */
CATALEX_API ast_bds_t ast_bds_decode(const uint8_t* octets, size_t count, uint32_t code);
CATALEX_API const char* ast_bds_get_name(uint32_t code);
/* "%X,%X" and "BDS %X,%X"; null for a null text or size 0. */
CATALEX_API char* ast_bds_type_to_str_simple(char* text, size_t size, uint32_t code);
CATALEX_API char* ast_bds_type_to_str(char* text, size_t size, uint32_t code);

CATALEX_API ast_bds_05_t ast_bds_05_decode(ast_bds_t bds);
CATALEX_API ast_bds_08_t ast_bds_08_decode(ast_bds_t bds);
CATALEX_API ast_bds_09_t ast_bds_09_decode(ast_bds_t bds);
CATALEX_API ast_bds_10_t ast_bds_10_decode(ast_bds_t bds);
CATALEX_API ast_bds_20_t ast_bds_20_decode(ast_bds_t bds);
CATALEX_API ast_bds_30_t ast_bds_30_decode(ast_bds_t bds);
CATALEX_API ast_bds_40_t ast_bds_40_decode(ast_bds_t bds);
CATALEX_API ast_bds_50_t ast_bds_50_decode(ast_bds_t bds);
CATALEX_API ast_bds_60_t ast_bds_60_decode(ast_bds_t bds);

CATALEX_API void ast_bds_05_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_08_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_09_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_10_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_20_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_30_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_40_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_50_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_60_get_detail_html(char* text, size_t size, ast_bds_t bds);
/* The register's own detail table; other codes write nothing and log "Unsupported BDS". */
CATALEX_API void ast_bds_get_detail_html(char* text, size_t size, ast_bds_t bds);
CATALEX_API void ast_bds_get_detail_html_dummy(char* text, size_t size);

typedef void (*ast_bds_detail_html_fn)(char* text, size_t size, ast_bds_t bds);
/* Library-internal: the detail writer of a code, or null (logged) for other codes. */
ast_bds_detail_html_fn ast_bds_get_detail_html_function(uint32_t code);

/* ======================= MB data and opaque fields ======================= */

#define AST_MODES_MB_MAX_REGISTERS 8

typedef struct ast_dataitem_modes_mb_t
{
    uint8_t present;
    uint64_t count; /* the REP octet */
    ast_bds_t bds[AST_MODES_MB_MAX_REGISTERS];
} ast_dataitem_modes_mb_t;

/* REF, SPF and RFS: the contents after the length octet, in the caller's input. */
typedef struct ast_dataitem_reserved_expansion_field_t
{
    uint8_t present;
    const uint8_t* data; /* null when the field is only its length octet */
    uint64_t length;
} ast_dataitem_reserved_expansion_field_t;

CATALEX_API void ast_dataitem_modes_mb_init(ast_dataitem_modes_mb_t* value);
CATALEX_API ast_dataitem_modes_mb_t ast_dataitem_modes_mb_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_modes_mb_get_summary(char* text, size_t size, ast_dataitem_t item);
CATALEX_API void ast_dataitem_modes_mb_get_detail_html(char* text, size_t size,
                                                       ast_dataitem_t item);

/* "BIN:" and every octet as eight binary digits. */
CATALEX_API void ast_dataitem_binary_data_get_summary(char* text, size_t size, ast_dataitem_t item);

CATALEX_API void
ast_dataitem_reserved_expansion_field_init(ast_dataitem_reserved_expansion_field_t* value);
CATALEX_API ast_dataitem_reserved_expansion_field_t
ast_dataitem_reserved_expansion_field_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_reserved_expansion_field_get_summary(char* text, size_t size);

CATALEX_API void
ast_dataitem_special_purpose_field_init(ast_dataitem_reserved_expansion_field_t* value);
CATALEX_API ast_dataitem_reserved_expansion_field_t
ast_dataitem_special_purpose_field_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_special_purpose_field_get_summary(char* text, size_t size);

CATALEX_API void
ast_dataitem_random_field_sequencing_init(ast_dataitem_reserved_expansion_field_t* value);
CATALEX_API ast_dataitem_reserved_expansion_field_t
ast_dataitem_random_field_sequencing_decode(ast_dataitem_t item);
CATALEX_API void ast_dataitem_random_field_sequencing_get_summary(char* text, size_t size);

#ifdef __cplusplus
}
#endif

#endif
