/* Process-wide services: version texts, option bits, host lookup callbacks and the log. */
#ifndef CATALEX_LIBRARY_H
#define CATALEX_LIBRARY_H

#include "catalex_types.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- identity: constant texts that live for the whole process ---- */
CATALEX_API int ast_library_version_major(void);
CATALEX_API int ast_library_version_minor(void);
CATALEX_API int ast_library_version_patch(void);
CATALEX_API const char* ast_library_version(void);
/* Seven lowercase hex digits of the source revision the library was built from. */
CATALEX_API const char* ast_library_revision(void);
/* Build date as "Mmm dd yyyy". */
CATALEX_API const char* ast_library_build(void);
CATALEX_API const char* ast_library_about(void);
CATALEX_API const char* ast_library_contact(void);

/* ---- options ---- */
#define AST_OPTION_FLIP_NEGATIVE_LONGITUDE 1 /* I062/105: negate a negative raw longitude */
#define AST_OPTION_ACCEPT_EMPTY_FSPEC 2      /* an FSPEC with no FRN bit set is valid */

CATALEX_API void ast_library_set_option(int bits);
CATALEX_API void ast_library_unset_option(int bits);
CATALEX_API void ast_library_reset_option(void);
/* bits != 0: any of them set; bits == 0: no option set at all. */
CATALEX_API bool ast_library_test_option(int bits);

/* ---- lookup callbacks: the host fills records whose storage the library provides ---- */
typedef struct ast_sac_info_t
{
    uint8_t valid;
    uint64_t reserved1;
    const char* region;
    uint64_t reserved2;
    const char* country_code;
    const char* country;
    uint64_t reserved3;
} ast_sac_info_t;

#define AST_SAC_INFO_LIST_SIZE 12
typedef struct ast_sac_info_list_t
{
    uint64_t count;
    ast_sac_info_t entries[AST_SAC_INFO_LIST_SIZE];
} ast_sac_info_list_t;

typedef struct ast_sensor_info_t
{
    uint8_t valid;
    uint64_t reserved;
    const char* system;
    const char* country_code;
    const char* country;
    const char* type;
    const char* manufacturer;
    const char* model;
    const char* description;
} ast_sensor_info_t;

#define AST_SENSOR_INFO_LIST_SIZE 10
typedef struct ast_sensor_info_list_t
{
    uint64_t count;
    ast_sensor_info_t entries[AST_SENSOR_INFO_LIST_SIZE];
} ast_sensor_info_list_t;

typedef struct ast_country_info_t
{
    uint8_t found;
    const char* country_code;
    uint64_t reserved[2];
    const char* country;
} ast_country_info_t;

typedef void (*ast_callback_sac_get_info_t)(ast_sac_info_list_t* out, int sac);
typedef void (*ast_callback_sacsic_get_sensor_t)(ast_sensor_info_list_t* out, int sac, int sic);
typedef void (*ast_callback_icao_addr_get_country_t)(ast_country_info_t* out, unsigned address);
typedef void (*ast_callback_get_national_flag_t)(const char* country_code);

/* Each stores the function; null removes it. */
CATALEX_API void ast_reg_callback_sac_get_info(ast_callback_sac_get_info_t fn);
CATALEX_API void ast_reg_callback_sacsic_get_sensor(ast_callback_sacsic_get_sensor_t fn);
CATALEX_API void ast_reg_callback_icao_addr_get_country(ast_callback_icao_addr_get_country_t fn);
CATALEX_API void ast_reg_callback_get_national_flag(ast_callback_get_national_flag_t fn);

/* ---- log ---- */
typedef enum ast_log_level_t
{
    AST_LOG_DEBUG = 0,
    AST_LOG_INFO = 1,
    AST_LOG_WARNING = 2,
    AST_LOG_CRITICAL = 3,
    AST_LOG_PANIC = 4
} ast_log_level_t;

typedef void (*ast_log_handler_t)(int level, const char* text);

/* Stores the handler that receives every message; null switches logging off. */
CATALEX_API void ast_log_handler_reg(ast_log_handler_t handler);
/* A ready handler: "[LEVEL   ] text\n" on standard output. */
CATALEX_API void ast_log_stdout(int level, const char* text);
/* Lines below this level (as they go out, so a trial decode's lines count as DEBUG) are
 * dropped before anything of them is formatted. AST_LOG_DEBUG, the start value, lets
 * every line through; above AST_LOG_PANIC none passes. */
CATALEX_API void ast_library_set_log_threshold(int level);
CATALEX_API int ast_library_log_threshold(void);

#ifdef __cplusplus
}
#endif

#endif
