// Record getters that answer for any category: each picks the getter of the record's
// category from that category's table and falls back to a fixed not-valid value where
// the category has none. Only the category counts, not the record's profile.
#include "registry_internal.h"

namespace {

constexpr ast_sacsic_t kNoSacSic{0, -1, -1};
constexpr ast_timeofday_t kNoTimeOfDay{};
constexpr ast_msgtype_value_t kNoMsgType{0, AST_MSGTYPE_UNKNOWN};
constexpr ast_tracknum_value_t kNoTrackNum{0, -1};
constexpr ast_squawk_t kNoSquawk{0, -1, 0, 0};
constexpr ast_callsign_t kNoCallsign{};
constexpr ast_icaoaddr_value_t kNoAddress{0, -1};
constexpr ast_coordinate_t kNoCoordinate{};
constexpr ast_double_value_t kNoDouble{};
constexpr ast_polarcoord_t kNoPolar{};
constexpr ast_heading_t kNoHeading{0, 0, -1.0, 0, -1.0};
constexpr ast_cartesianvel_t kNoVelocity{};

const ast_datarecord_getters_t* getters_of(const ast_datarecord_t& record)
{
    if (record.valid != 1)
        return nullptr;
    const ast_category_ops_t* table = ast_category_ops(record.category);
    return table != nullptr ? table->getters : nullptr;
}

} // namespace

// The record goes on to the category getter as the caller passed it: a tail call can
// hand over the caller's copy instead of making another.
#define AST_GENERIC_GETTER(result, name, entry, not_valid)                                         \
    extern "C" result ast_datarecord_get_##name(ast_datarecord_t record)                           \
    {                                                                                              \
        const ast_datarecord_getters_t* getters = getters_of(record);                              \
        if (getters == nullptr || getters->entry == nullptr)                                       \
            return not_valid;                                                                      \
        return getters->entry(record);                                                             \
    }

AST_GENERIC_GETTER(ast_sacsic_t, sacsic, sacsic, kNoSacSic)
AST_GENERIC_GETTER(ast_timeofday_t, timeofday, timeofday, kNoTimeOfDay)
AST_GENERIC_GETTER(ast_msgtype_value_t, msgtype, msgtype, kNoMsgType)
AST_GENERIC_GETTER(ast_tracknum_value_t, tracknum, tracknum, kNoTrackNum)
AST_GENERIC_GETTER(ast_squawk_t, squawk, squawk, kNoSquawk)
AST_GENERIC_GETTER(ast_icaoaddr_value_t, icaoaddr, icaoaddr, kNoAddress)
AST_GENERIC_GETTER(ast_coordinate_t, wgs84coord, coordinate, kNoCoordinate)
AST_GENERIC_GETTER(ast_double_value_t, flightlevel, flightlevel, kNoDouble)
AST_GENERIC_GETTER(ast_double_value_t, selaltitude, selaltitude, kNoDouble)
AST_GENERIC_GETTER(ast_polarcoord_t, polarcoord, polarcoord, kNoPolar)
AST_GENERIC_GETTER(ast_heading_t, heading, heading, kNoHeading)
AST_GENERIC_GETTER(ast_double_value_t, speed, speed, kNoDouble)
AST_GENERIC_GETTER(ast_cartesianvel_t, cartesianvel, cartesianvel, kNoVelocity)
AST_GENERIC_GETTER(ast_double_value_t, vrate, vrate, kNoDouble)

extern "C" ast_callsign_t ast_datarecord_get_callsign(ast_datarecord_t record)
{
    const ast_datarecord_getters_t* getters = getters_of(record);
    if (getters == nullptr || getters->callsign == nullptr)
        return kNoCallsign;
    ast_callsign_t callsign = getters->callsign(record);
    // Callsigns are padded with blanks on the air; the display wants the bare text.
    for (char& c : callsign.callsign) {
        if (c == ' ' || c == '\0') {
            c = '\0';
            break;
        }
    }
    callsign.callsign[8] = '\0';
    return callsign;
}
