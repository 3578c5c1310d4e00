/* Display texts: categories, message types, surveillance enumerations, web map links
 * and the HTML table flavour. Every text returned by pointer is a constant that lives
 * for the whole process. */
#ifndef CATALEX_TEXT_H
#define CATALEX_TEXT_H

#include "catalex_types.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "I%03d" of the category into text, cut to size; null (nothing written) for a null
 * text or size 0. */
CATALEX_API char* ast_category_to_str(char* text, size_t size, unsigned category);
/* Text of a message type code 0..13; null above 13. */
CATALEX_API const char* ast_msgtype_to_str(unsigned type);

/* Each from_int keeps the wire numbers the enumeration defines and maps every other
 * number to the enumeration's fallback code; each to_str gives a constant text. */

/* ADS-B emitter category; fallback code 25 (unknown). form 0: upper-case name,
 * form 1: description, other forms "UNKNOWN_EMITTER". */
#define AST_EMITTER_CATEGORY_UNKNOWN 25u
CATALEX_API unsigned ast_emitter_category_from_int(unsigned n);
CATALEX_API const char* ast_emitter_category_to_str(unsigned code, int form);

/* Selected altitude source 0..3; fallback 0. form 0: upper-case name, form 1:
 * description, other forms "UNDEFINED". */
CATALEX_API unsigned ast_selected_altitude_source_from_int(unsigned n);
CATALEX_API const char* ast_selected_altitude_source_to_str(unsigned code, int form);

CATALEX_API unsigned ast_transponder_comm_cap_from_int(unsigned n);
CATALEX_API const char* ast_transponder_comm_cap_to_str(unsigned code);
CATALEX_API unsigned ast_acas_status_from_int(unsigned n);
CATALEX_API const char* ast_acas_status_to_str(unsigned code);
CATALEX_API unsigned ast_multi_navids_status_from_int(unsigned n);
CATALEX_API const char* ast_multi_navids_status_to_str(unsigned code);
CATALEX_API unsigned ast_diff_correction_status_from_int(unsigned n);
CATALEX_API const char* ast_diff_correction_status_to_str(unsigned code);
CATALEX_API unsigned ast_threat_type_from_int(unsigned n);
CATALEX_API const char* ast_threat_type_to_str(unsigned code);
CATALEX_API const char* ast_altitude_type_to_str(unsigned code);
CATALEX_API unsigned ast_geometric_altitude_source_from_int(unsigned n);
CATALEX_API const char* ast_geometric_altitude_source_to_str(unsigned code);
CATALEX_API unsigned ast_emergency_status_from_int(unsigned n);
CATALEX_API const char* ast_emergency_status_to_str(unsigned code);
CATALEX_API unsigned ast_iff_status_from_int(unsigned n);
CATALEX_API const char* ast_iff_status_to_str(unsigned code);
CATALEX_API unsigned ast_radar_flight_status_from_int(unsigned n);
CATALEX_API const char* ast_radar_flight_status_to_str(unsigned code);

/* Web map services for position links. */
#define AST_MAP_GOOGLE 1u
#define AST_MAP_OPENSTREETMAP 2u
#define AST_MAP_AMAP 3u
#define AST_MAP_BAIDU 4u

/* Name of a map service; "No Map" outside 1..4. */
CATALEX_API const char* ast_map_get_service_name(unsigned service);
/* Writes the service's https link to the position (degrees) into url, cut to size;
 * false (url untouched) for a service outside 1..4. */
CATALEX_API bool ast_map_get_link_url(char* url, size_t size, unsigned service, double latitude,
                                      double longitude);

/* 1 selects bordered HTML tables, any other value class-only tables. */
CATALEX_API void ast_html_set_flavor(int flavor);

#ifdef __cplusplus
}
#endif

#endif
