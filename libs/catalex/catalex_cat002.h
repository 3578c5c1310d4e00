/* CAT002, monoradar service messages of the older form (north marker, sector crossing,
 * south marker, blind zones): the typed values of the station status items, their
 * decoders and text writers, and the record level (ast_cat002_t, disassembly and
 * assembly).
 *
 * Message type, data source, sector, time of day and antenna rotation period use the
 * common typed values of catalex_items.h. */
#ifndef CATALEX_CAT002_H
#define CATALEX_CAT002_H

#include "catalex_access.h"
#include "catalex_items.h"
#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* I002/050 Station Configuration Status: the first octets as received, not interpreted. */
typedef struct ast_dataitem_002_050_t
{
    uint8_t present;
    uint8_t octets[8];
    uint64_t count; /* octets copied */
} ast_dataitem_002_050_t;

/* I002/901 and I002/902: the station status of two radar sites, sixteen FX-extended
 * octets. mode: 0 unknown, 1 selected, 2 standby, 3 invalid; role: 0 unknown, 1 online,
 * 2 maintenance, 3 invalid; cond: 0 unknown, 1 serviceable, 2 failed, 3 invalid (901) or
 * degraded (902). Fields of octets beyond the item are 0. Names follow I002/901; the
 * I002/902 detail gives some of them other labels. */
typedef struct ast_dataitem_002_901_t
{
    uint8_t present;
    int32_t psr_a_mode, psr_a_role, psr_a_cond;               /* octet 1 */
    int32_t psr_b_mode, psr_b_role, psr_b_cond;               /* octet 2 */
    int32_t tx_number;                                        /* octet 3 */
    int32_t tx_cond, tx_a_cond, tx_b_cond;                    /* octet 4 */
    uint8_t psr_target_delay, psr_target_overload;            /* octet 5 */
    uint8_t wx_delay, wx_compaction;                          /* octet 5 */
    uint8_t mssr_target_delay, mssr_target_overload;          /* octet 5 */
    uint8_t scdi_target_overload;                             /* octet 5 */
    int32_t mssr_a_mode, mssr_a_role, mssr_a_cond;            /* octet 6 */
    int32_t mssr_b_mode, mssr_b_role, mssr_b_cond;            /* octet 7 */
    int32_t scdi_a_mode, scdi_a_role, scdi_a_cond;            /* octet 8 */
    int32_t scdi_b_mode, scdi_b_role, scdi_b_cond;            /* octet 9 */
    int32_t fmac_a_cond, fmac_b_cond;                         /* octet 10 */
    int32_t selected_ethernet;                                /* octet 11 */
    uint8_t scdi_a_active, scdi_b_active;                     /* octet 11 */
    int32_t radar_group_cond;                                 /* octet 11 */
    int32_t summary_alarm;                                    /* octet 12 */
    uint8_t fire_alarm, intrusion_alarm, smoke_alarm;         /* octet 12 */
    uint8_t temperature_alarm, wind_velocity_alarm;           /* octet 12 */
    int32_t antenna_cond;                                     /* octet 13 */
    uint8_t drive_motor_a;                                    /* octet 13 */
    int32_t drive_motor_a_cond;                               /* octet 13 */
    uint8_t drive_motor_b;                                    /* octet 14 */
    int32_t drive_motor_b_cond, az_gen_a_cond, az_gen_b_cond; /* octet 14 */
    int32_t ups_role, ups_cond, ups_battery;                  /* octet 15 */
    int32_t eng_gen_role, eng_gen_cond, site_power;           /* octet 16 */
} ast_dataitem_002_901_t;

/* Title of a CAT002 item id; "Unknown CAT002 Dataitem" for any other id. */
CATALEX_API const char* ast_dataitem_002_get_name(uint32_t id);

/* I002/000: "MSG_TYPE:NORTH_MARKER" and so on. */
CATALEX_API void ast_dataitem_002_000_get_summary(char* text, size_t size, ast_dataitem_t item);

/* _init sets the defaults, _decode gives the value (present 0 for an item of another id
 * or an unusable length), the texts are empty for an unusable item. */
CATALEX_API void ast_dataitem_002_050_init(ast_dataitem_002_050_t* value);
CATALEX_API ast_dataitem_002_050_t ast_dataitem_002_050_decode(ast_dataitem_t item);
#define AST_002_STATUS_FUNCTIONS(iii)                                                              \
    CATALEX_API void ast_dataitem_002_##iii##_init(ast_dataitem_002_901_t* value);                 \
    CATALEX_API ast_dataitem_002_901_t ast_dataitem_002_##iii##_decode(ast_dataitem_t item);       \
    CATALEX_API void ast_dataitem_002_##iii##_get_summary(char* text, size_t size,                 \
                                                          ast_dataitem_t item);                    \
    CATALEX_API void ast_dataitem_002_##iii##_get_detail_html(char* text, size_t size,             \
                                                              ast_dataitem_t item);                \
    CATALEX_API ast_dataitem_value_t ast_dataitem_002_##iii##_decode_ex(                           \
        void* value, uint64_t size, ast_dataitem_t item);
AST_002_STATUS_FUNCTIONS(901)
AST_002_STATUS_FUNCTIONS(902)
#undef AST_002_STATUS_FUNCTIONS
CATALEX_API ast_dataitem_value_t ast_dataitem_002_050_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);

/* Record getters: the first item of the id answers. Message type: North for type 1,
 * Sector for type 2, not valid for any other. */
CATALEX_API ast_sacsic_t ast_datarecord_002_get_sacsic(ast_datarecord_t record);
CATALEX_API ast_timeofday_t ast_datarecord_002_get_timeofday(ast_datarecord_t record);
CATALEX_API ast_msgtype_value_t ast_datarecord_002_get_msgtype(ast_datarecord_t record);

/* A whole CAT002 record; the member of an absent item is all zero. Same types and order
 * as the first six members of ast_cat034_t. */
typedef struct ast_cat002_t
{
    uint8_t valid;
    ast_dataitem_message_type_t i002_000;
    ast_dataitem_data_source_identifier_t i002_010;
    ast_dataitem_sector_number_t i002_020;
    ast_dataitem_time_of_day_t i002_030;
    ast_dataitem_antenna_rotation_period_t i002_041;
    /* Bookkeeping of the _disassemble_into form: one bit per member the last
     * disassembly wrote. Callers leave it alone. */
    uint64_t written;
} ast_cat002_t;

/* Fills the structure from a valid CAT002 record (valid 1); the station status items,
 * RFS and SPF have no member and are skipped. Another category or an invalid record
 * gives all zero. */
CATALEX_API ast_cat002_t ast_datarecord_002_disassemble(ast_datarecord_t record);

/* The same into *out without copying the structure: out must hold zeros (a fresh
 * structure, value-initialised) or an earlier result of this function, whose members
 * the record does not carry are cleared (between calls the caller may change member
 * values, but not `written` nor the subfield count of a compound member); a null record
 * clears it. Returns out. */
CATALEX_API ast_cat002_t* ast_datarecord_002_disassemble_into(const ast_datarecord_t* record,
                                                              ast_cat002_t* out);

/* Encodes the present members under the profile. */
CATALEX_API ast_datarecord_t ast_datarecord_002_assemble(uint8_t* buffer, size_t size,
                                                         ast_cat002_t cat002, ast_uap_t uap);

#ifdef __cplusplus
}
#endif

#endif
