/* Helpers shared by the core and the category modules; not exported. */
#ifndef CATALEX_CORE_INTERNAL_H
#define CATALEX_CORE_INTERNAL_H

#include "../catalex.h"
#include "bits_read.h"

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <atomic>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- big-endian bit fields of 1..4 octets; k leading bits of the first octet skipped ---- */
bool ast_read_int_be(int32_t* out, const uint8_t* octets, int n);
bool ast_read_int_be_bits(int32_t* out, const uint8_t* octets, int n, int k);
bool ast_read_uint_be(uint32_t* out, const uint8_t* octets, int n);
bool ast_read_uint_be_bits(uint32_t* out, const uint8_t* octets, int n, int k);
bool ast_write_int_be(uint8_t* buffer, int n, int32_t value);
void ast_write_int_be_bits(uint8_t* buffer, int n, int32_t value, int k);
void ast_write_uint_be(uint8_t* buffer, int n, uint32_t value);
bool ast_write_uint_be_bits(uint8_t* buffer, int n, uint32_t value, int k);

/* ---- characters ---- */
/* The character of each ICAO six-bit code, 0 for the unused ones. */
extern const char ast_icao_ascii[64];
char ast_icao_char_to_ascii(uint8_t code);
uint8_t ast_ascii_to_icao_char(char c);

/* ---- degree-minute-second texts; null for a null buffer or size 0 ---- */
char* ast_latlon_to_dms_str(char* buffer, size_t size, double latitude, double longitude);
char* ast_latlon_to_dms_str_2dec(char* buffer, size_t size, double latitude, double longitude);
char* ast_latlon_to_dms_str_6dec(char* buffer, size_t size, double latitude, double longitude);

/* Eight '0'/'1' characters, most significant bit first; null when size < 9. */
char* ast_byte_to_bin_str(char* buffer, size_t size, uint8_t octet);

/* ---- memory ---- */
/* Sets at most destination_size octets; non-zero when count was cut or no destination. */
int ast_memset_s(void* destination, size_t destination_size, int value, size_t count);
char* ast_str_copy(char* destination, const char* source, size_t size);
/* Texts from host callbacks may be null: print those as the empty text. */
const char* ast_str_or_empty(const char* text);

/* ---- log: nothing is formatted while no handler is registered, nor for a line below
 * the host's threshold ---- */
void ast_log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ast_log_hex_dump(int level, const uint8_t* octets, size_t size);
bool ast_log_enabled(void);
/* True when a line of this level, as it would go out on this thread, reaches a handler:
 * a caller that prepares arguments for ast_log asks this first. */
bool ast_log_enabled_at(int level);
/* While a trial decode runs on the thread (depth above 0), lines below PANIC go out as
 * DEBUG: a trial that fails under one profile says nothing about the data. */
void ast_log_trial_enter(void);
void ast_log_trial_leave(void);

/* Reads the option word once; the only reader of the options besides the tests. */
int ast_library_options(void);

/* Host callbacks as registered, or null. */
ast_callback_sac_get_info_t ast_callback_sac_get_info(void);
ast_callback_sacsic_get_sensor_t ast_callback_sacsic_get_sensor(void);
ast_callback_icao_addr_get_country_t ast_callback_icao_addr_get_country(void);
ast_callback_get_national_flag_t ast_callback_get_national_flag(void);

/* ---- HTML builders: each writes at the given position, cut to size, always terminated ---- */
#define AST_HTML_TABLE_END_OF_ROW "AST_HTML_TABLE_END_OF_ROW"
void ast_html_heading(char* text, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ast_html_paragraph(char* text, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ast_html_table_begin(char* text, size_t size);
/* Cells are texts given one after another, ended by AST_HTML_TABLE_END_OF_ROW. They go in
 * unescaped (so a cell may hold a link): pass host texts through ast_html_escaped. A null
 * cell prints empty. */
void ast_html_table_row(char* text, size_t size, bool header, const char* first_cell, ...);
void ast_html_table_end(char* text, size_t size);
void ast_html_escape(char* destination, size_t size, const char* source);
/* Escapes a data-derived text (host names, descriptions; null prints empty) into the
 * caller's buffer and returns it, ready to pass as a table cell. */
const char* ast_html_escaped(char* buffer, size_t size, const char* source);
/* The empty paragraph "<p></p>" that separates tables. */
void ast_html_spacer(char* text, size_t size);
void ast_html_map_link(char* text, size_t size, unsigned service, double latitude,
                       double longitude);
void ast_html_hex_table(char* text, size_t size, const uint8_t* octets, size_t count);
void ast_html_bin_table(char* text, size_t size, const uint8_t* octets, size_t count);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace catalex::log {
// The host's handler: the hot paths that log only with one set read it inline.
extern std::atomic<ast_log_handler_t> g_handler;
inline bool any_handler()
{
    return g_handler.load(std::memory_order_relaxed) != nullptr;
}
} // namespace catalex::log
#endif

#endif
