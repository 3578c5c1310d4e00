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

// The record is handed on by reference to the category getter's by-value parameter:
// one copy, made at the call.
template <typename Result, Result (*ast_datarecord_getters_t::*Entry)(ast_datarecord_t)>
Result ask(const ast_datarecord_t& record, const Result& not_valid)
{
    const ast_datarecord_getters_t* getters = getters_of(record);
    if (getters == nullptr || getters->*Entry == nullptr)
        return not_valid;
    return (getters->*Entry)(record);
}

} // namespace

extern "C" {

ast_sacsic_t ast_datarecord_get_sacsic(ast_datarecord_t record)
{
    return ask<ast_sacsic_t, &ast_datarecord_getters_t::sacsic>(record, kNoSacSic);
}

ast_timeofday_t ast_datarecord_get_timeofday(ast_datarecord_t record)
{
    return ask<ast_timeofday_t, &ast_datarecord_getters_t::timeofday>(record, kNoTimeOfDay);
}

ast_msgtype_value_t ast_datarecord_get_msgtype(ast_datarecord_t record)
{
    return ask<ast_msgtype_value_t, &ast_datarecord_getters_t::msgtype>(record, kNoMsgType);
}

ast_tracknum_value_t ast_datarecord_get_tracknum(ast_datarecord_t record)
{
    return ask<ast_tracknum_value_t, &ast_datarecord_getters_t::tracknum>(record, kNoTrackNum);
}

ast_squawk_t ast_datarecord_get_squawk(ast_datarecord_t record)
{
    return ask<ast_squawk_t, &ast_datarecord_getters_t::squawk>(record, kNoSquawk);
}

ast_callsign_t ast_datarecord_get_callsign(ast_datarecord_t record)
{
    ast_callsign_t callsign =
        ask<ast_callsign_t, &ast_datarecord_getters_t::callsign>(record, kNoCallsign);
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

ast_icaoaddr_value_t ast_datarecord_get_icaoaddr(ast_datarecord_t record)
{
    return ask<ast_icaoaddr_value_t, &ast_datarecord_getters_t::icaoaddr>(record, kNoAddress);
}

ast_coordinate_t ast_datarecord_get_wgs84coord(ast_datarecord_t record)
{
    return ask<ast_coordinate_t, &ast_datarecord_getters_t::coordinate>(record, kNoCoordinate);
}

ast_double_value_t ast_datarecord_get_flightlevel(ast_datarecord_t record)
{
    return ask<ast_double_value_t, &ast_datarecord_getters_t::flightlevel>(record, kNoDouble);
}

ast_double_value_t ast_datarecord_get_selaltitude(ast_datarecord_t record)
{
    return ask<ast_double_value_t, &ast_datarecord_getters_t::selaltitude>(record, kNoDouble);
}

ast_polarcoord_t ast_datarecord_get_polarcoord(ast_datarecord_t record)
{
    return ask<ast_polarcoord_t, &ast_datarecord_getters_t::polarcoord>(record, kNoPolar);
}

ast_heading_t ast_datarecord_get_heading(ast_datarecord_t record)
{
    return ask<ast_heading_t, &ast_datarecord_getters_t::heading>(record, kNoHeading);
}

ast_double_value_t ast_datarecord_get_speed(ast_datarecord_t record)
{
    return ask<ast_double_value_t, &ast_datarecord_getters_t::speed>(record, kNoDouble);
}

ast_cartesianvel_t ast_datarecord_get_cartesianvel(ast_datarecord_t record)
{
    return ask<ast_cartesianvel_t, &ast_datarecord_getters_t::cartesianvel>(record, kNoVelocity);
}

ast_double_value_t ast_datarecord_get_vrate(ast_datarecord_t record)
{
    return ask<ast_double_value_t, &ast_datarecord_getters_t::vrate>(record, kNoDouble);
}

} // extern "C"
