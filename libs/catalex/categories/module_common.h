// What every category module does the same way: the item checks of the decoders, the
// one-line summary builder, the record walk of the getters and the table-driven
// disassembly into a flat structure.
#ifndef CATALEX_CATEGORIES_MODULE_COMMON_H
#define CATALEX_CATEGORIES_MODULE_COMMON_H

#include "../core/flat_record.h"
#include "../core/internal.h"
#include "../core/items_common.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace catalex::module {

// A sized item of the id with at least one octet.
inline bool item_is(const ast_dataitem_t& item, uint32_t id)
{
    return item.valid == 1 && item.data != nullptr && item.id == id && item.length > 0;
}
inline bool fixed_item_is(const ast_dataitem_t& item, uint32_t id, uint64_t length)
{
    return item_is(item, id) && item.length == length;
}

inline const char* flag_text(int flag)
{
    return flag ? "1" : "0";
}

// Appends to a one-line text, each fragment bounded by the room left.
class Line
{
public:
    Line(char* text, size_t size) : text_(text), size_(size) {}
    void add(const char* fragment)
    {
        const size_t used = std::strlen(text_);
        if (used + 1 < size_)
            std::snprintf(text_ + used, size_ - used, "%s", fragment);
    }
    // Drops one trailing blank, as the word lists that end in one want.
    void trim()
    {
        const size_t used = std::strlen(text_);
        if (used > 0 && text_[used - 1] == ' ')
            text_[used - 1] = '\0';
    }

private:
    char* text_;
    size_t size_;
};

// The first item of the id in record order, null when the record has none.
using catalex::flat::first_item;

// The typed value of the record's first item of the id; present 0 without one.
template <typename Value, Value (*Decode)(ast_dataitem_t)>
Value first_value(const ast_datarecord_t& record, uint32_t id)
{
    const ast_dataitem_t* item = first_item(record, id);
    if (item != nullptr)
        return Decode(*item);
    Value none{};
    none.present = 0;
    return none;
}

// The getters every category with a data source and a time of day shares.
inline ast_sacsic_t sacsic_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_data_source_identifier_t,
                               ast_dataitem_data_source_identifier_decode>(record, id);
    if (!v.present)
        return {0, -1, -1};
    return {1, static_cast<int>(v.sac), static_cast<int>(v.sic)};
}

inline ast_timeofday_t timeofday_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode>(record, id);
    if (!v.present)
        return {0, 0, 0, 0, 0};
    return {1, static_cast<int>(v.hour), static_cast<int>(v.minute), static_cast<int>(v.second),
            static_cast<int>(v.millisecond)};
}

inline ast_tracknum_value_t tracknum_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_track_number_t, ast_dataitem_track_number_decode>(record, id);
    if (!v.present)
        return {0, -1};
    return {1, static_cast<int>(v.track_number)};
}

inline ast_squawk_t squawk_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode>(record, id);
    if (!v.present)
        return {0, -1, 0, 0};
    return {1, static_cast<int>(v.code), v.garbled, v.smoothed};
}

// The 8 characters of a target identification item.
inline ast_callsign_t callsign_of(const ast_datarecord_t& record, uint32_t id)
{
    ast_callsign_t result{};
    const auto v = first_value<ast_dataitem_target_id_t, ast_dataitem_target_id_decode>(record, id);
    if (!v.present)
        return result;
    ast_str_copy(result.callsign, v.target_id, sizeof result.callsign);
    result.valid = 1;
    return result;
}

inline ast_icaoaddr_value_t icaoaddr_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_target_address_t, ast_dataitem_target_address_decode>(record, id);
    if (!v.present)
        return {0, -1};
    return {1, static_cast<int>(v.address)};
}

inline ast_coordinate_t coordinate_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode>(record, id);
    if (!v.present)
        return {0, 0.0, 0.0};
    return {1, v.longitude, v.latitude};
}

// Mode C in quarter flight levels, in feet.
inline ast_double_value_t flightlevel_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_decode>(record, id);
    if (!v.present)
        return {0, 0.0};
    return {1, v.value * 25.0};
}

inline ast_cartesianvel_t cartesianvel_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v =
        first_value<ast_dataitem_velocity_cartesian_t, ast_dataitem_velocity_cartesian_decode>(
            record, id);
    if (!v.present)
        return {0, 0.0, 0.0};
    return {1, v.vx, v.vy};
}

// BDS 4,0 (selected vertical intention) of an MB data item: the autopilot panel's
// altitude wins over the flight management system's; feet.
inline ast_double_value_t selaltitude_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto mb = first_value<ast_dataitem_modes_mb_t, ast_dataitem_modes_mb_decode>(record, id);
    if (!mb.present)
        return {0, 0.0};
    const uint64_t count = std::min<uint64_t>(mb.count, AST_MODES_MB_MAX_REGISTERS);
    for (uint64_t i = 0; i < count; ++i) {
        if (mb.bds[i].code != 0x40)
            continue;
        const ast_bds_40_t r = ast_bds_40_decode(mb.bds[i]);
        if (r.present && r.mcp_altitude_status)
            return {1, static_cast<double>(r.mcp_altitude)};
        if (r.present && r.fms_altitude_status)
            return {1, static_cast<double>(r.fms_altitude)};
        break;
    }
    return {0, 0.0};
}

// ---- disassembly: item number -> the member its decoder fills ----

template <typename Flat>
using Filler = flat::Fill<Flat>;

template <typename Flat, auto Member, auto Decode>
constexpr Filler<Flat> fill = flat::by_value<Flat, Member, Decode>;

template <typename Flat>
struct MemberRow
{
    uint16_t item;
    Filler<Flat> fill;
};

template <typename Flat, std::size_t N>
constexpr flat::Fills<Flat> fillers(const MemberRow<Flat> (&rows)[N])
{
    flat::Fills<Flat> out;
    for (const MemberRow<Flat>& m : rows)
        out.add(m.item, m.fill);
    return out;
}

// The log lines of an item without a member: level 0 "Failed to disassemble dataitem
// %s." or level 2 "Failed to disassemble dataitem : %s.", by the category's choice.
inline void log_unmapped_debug(uint32_t id)
{
    if (!catalex::log::any_handler() || !ast_log_enabled_at(AST_LOG_DEBUG))
        return;
    char text[10];
    ast_log(AST_LOG_DEBUG, "Failed to disassemble dataitem %s.",
            ast_dataitem_type_to_str(text, sizeof text, id));
}
inline void log_unmapped_warning(uint32_t id)
{
    if (!catalex::log::any_handler() || !ast_log_enabled_at(AST_LOG_WARNING))
        return;
    char text[10];
    ast_log(AST_LOG_WARNING, "Failed to disassemble dataitem : %s.",
            ast_dataitem_type_to_str(text, sizeof text, id));
}

// The category's disassembly by a table of item numbers; every item id without a fill
// goes to unmapped.
template <typename Flat, typename Unmapped>
Flat disassemble(const ast_datarecord_t& record, int category, const flat::Fills<Flat>& table,
                 Unmapped unmapped)
{
    Flat out;
    flat::disassemble_into(out, record, category, table, unmapped);
    return out;
}

// Title of an item id from a table of {id, title}; null for an id it lacks.
struct Title
{
    uint32_t id;
    const char* text;
};
template <std::size_t N>
const char* title_of(const Title (&titles)[N], uint32_t id)
{
    for (const Title& t : titles)
        if (t.id == id)
            return t.text;
    return nullptr;
}

// The level-2 line of the modules that log an unknown id's title request.
inline void log_unknown_name(uint32_t id)
{
    if (!ast_log_enabled_at(AST_LOG_WARNING))
        return;
    char text[10];
    ast_log(AST_LOG_WARNING, "Unknown dataitem name: %s.",
            ast_dataitem_type_to_str(text, sizeof text, id));
}

} // namespace catalex::module

#endif
