/* Record keywords: one value per generic record getter that a host shows as a column
 * and filters records by, whatever the record's category. Index, name and getter:
 * 0 "SAC/SIC", 1 "Timestamp Tx", 2 "Type", 3 "Track Number", 4 "Mode 3/A",
 * 5 "Flight Level", 6 "Selected Altitude", 7 "Callsign", 8 "ICAO Address",
 * 9 "WGS84 Coordinates", 10 "Polar Coordinates", 11 "Speed", 12 "Heading",
 * 13 "Cartesian Velocity", 14 "Vertical Rate". */
#ifndef CATALEX_KEYWORD_H
#define CATALEX_KEYWORD_H

#include "catalex_types.h"

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AST_KEYWORD_COUNT 15

/* Flags of ast_datarecord_get_keyword for the WGS-84 coordinates (index 9): degrees,
 * minutes and seconds with 2 or 6 decimals, or decimal degrees; none of them: whole
 * seconds. */
#define AST_KEYWORD_DMS_2DEC 1
#define AST_KEYWORD_DMS_6DEC 2
#define AST_KEYWORD_DEGREES 4

/* The name or description of a keyword into the buffer; the empty text for an index
 * above 14. */
CATALEX_API void ast_keyword_name(char* buffer, size_t size, unsigned index);
CATALEX_API void ast_keyword_description(char* buffer, size_t size, unsigned index);

/* Whether the first word of text equals the first word of pattern (blanks before them
 * skipped), ignoring letter case unless case_sensitive. */
CATALEX_API bool ast_keyword_match(const char* text, const char* pattern, bool case_sensitive);

/* Whether records of the category have the keyword's getter. */
CATALEX_API bool ast_datarecord_supports_keyword(int category, unsigned index);
/* Whether this valid record gives a valid value for the keyword. */
CATALEX_API bool ast_datarecord_contain_keyword(ast_datarecord_t record, unsigned index);
/* The record's value as text; false, with the buffer untouched, when there is none. */
CATALEX_API bool ast_datarecord_get_keyword(char* buffer, size_t size, ast_datarecord_t record,
                                            unsigned index, int flags);
/* Whether the record's value equals the value written in the text (numbers read with
 * range checks: a text whose number does not fit matches nothing). */
CATALEX_API bool ast_datarecord_match_keyword(ast_datarecord_t record, unsigned index,
                                              const char* text, bool case_sensitive);

#ifdef __cplusplus
}
#endif

#endif
