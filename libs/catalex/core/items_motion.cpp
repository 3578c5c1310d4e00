// Common typed items of position and motion: WGS-84 and Cartesian positions, Cartesian
// and polar velocities, heights, vertical rates, and the radar antenna's sector number
// and rotation period. Every value is raw x LSB; encoders go back through the checked
// conversion so that no physical value can overflow its wire field.
#include "convert.h"
#include "items_common.h"
#include "items_inline.h"

#include <cmath>
#include <cstdint>

using namespace catalex;
using namespace catalex::items;

namespace {

// Latitude comes first, then longitude, each in n octets. Only the degrees are encoded: the raw
// members and the step stored in the value are not consulted, so lsb must be the step the decoder
// of the same item uses.
ast_dataitem_t wgs84_encode(uint8_t* buffer, size_t size,
                            const ast_dataitem_position_wgs84_t* value, int n, double lsb)
{
    const size_t length = static_cast<size_t>(2 * n);
    // The order counts: value->present is read only after can_write has accepted the pointer and
    // the room.
    if (!can_write(buffer, size, value, length) || value->present != 1) {
        return refused(buffer);
    }
    // The comparisons are written so that a NaN fails them.
    if (!(std::fabs(value->latitude) <= 90.0) || !(std::fabs(value->longitude) <= 180.0)) {
        return refused(buffer);
    }
    int32_t latitude = 0;
    int32_t longitude = 0;
    const int bits = 8 * n;
    // +180 degrees (or a longitude that rounds to it) is one step past the largest raw
    // value; it is the same meridian as -180, which the field holds.
    const double raw_longitude = std::round(value->longitude / lsb);
    // For n = 3 the edge is 8388608, one more than the largest raw value 8388607, and a longitude
    // landing there is written as -8388608. Rounding comes before the comparison so that 8388607.6
    // is caught as well. With a step so coarse that 180 degrees stays short of the edge, the swap
    // never happens.
    const double east_edge = -static_cast<double>(signed_field_min(bits));
    // Both coordinates are converted before either is written, so a longitude that fails cannot
    // follow a latitude already in the buffer.
    if (!to_field(value->latitude / lsb, signed_field_min(bits), signed_field_max(bits),
                  &latitude) ||
        !to_field(raw_longitude == east_edge ? -east_edge : raw_longitude, signed_field_min(bits),
                  signed_field_max(bits), &longitude)) {
        return refused(buffer);
    }
    ast_write_int_be(buffer, n, latitude);
    ast_write_int_be(buffer + n, n, longitude);
    return written(buffer, length);
}

void wgs84_summary(char* text, size_t size, const ast_dataitem_position_wgs84_t& value)
{
    // An absent position adds nothing, which leaves the text as the caller's text_reset left it.
    if (value.present) {
        char dms[20];
        ast_latlon_to_dms_str(dms, sizeof dms, value.latitude, value.longitude);
        text_format(text, size, "WGS84:%s", dms);
    }
}

// One table serves both field sizes; the caller supplies the octet label and the number format.
// The format must take exactly two doubles, latitude then longitude, because it is applied at run
// time to those arguments.
void wgs84_detail(Html& html, const ast_dataitem_position_wgs84_t& value, const char* octets,
                  const char* degrees_format)
{
    if (!value.present) {
        return;
    }
    const double lat = value.latitude;
    const double lon = value.longitude;
    char dms[3][30];
    ast_latlon_to_dms_str(dms[0], sizeof dms[0], lat, lon);
    ast_latlon_to_dms_str_2dec(dms[1], sizeof dms[1], lat, lon);
    ast_latlon_to_dms_str_6dec(dms[2], sizeof dms[2], lat, lon);
    char degrees[64];
    std::snprintf(degrees, sizeof degrees, degrees_format, lat, lon);

    html.table_begin();
    html.header("Octet", "Item", "Value");
    for (const char* text : dms) {
        html.row(octets, "WGS84_COORDINATES", text);
    }
    html.row(octets, "WGS84_COORDINATES", degrees);
    html.row(octets, "WGS84_COORDINATES",
             Cell<32>("%d, %d", value.raw_latitude, value.raw_longitude));
    for (unsigned service = 1; service <= 4; ++service) {
        char link[1024];
        // The link is emptied first so that the row has a valid string even if nothing is written
        // into it.
        link[0] = '\0';
        ast_html_map_link(link, sizeof link, service, lat, lon);
        html.row(octets, "WGS84_COORDINATES", link);
    }
    html.table_end();
}

// ---- polar velocity: ground speed in 2^-14 NM/s, heading in 360/2^16 degrees ----

constexpr double kSpeedLsbKnots = 0.2197265625;   // 2^-14 NM/s x 3600 s/h
// The four speed constants describe the same raw step and must change together: raw 16384 is 1
// NM/s, 3600 knots, 1852 m/s and 6667.2 km/h.
constexpr double kSpeedLsbNmPerS = 1.0 / 16384.0; // 2^-14
constexpr double kSpeedLsbMPerS = 0.113037109375; // 2^-14 x 1852
constexpr double kSpeedLsbKmPerH = 0.40693359375; // 2^-14 x 1.852 x 3600
// A full turn is 65536 steps, one more than 16 bits can hold, so raw 16384 is 90 degrees and the
// field wraps exactly at north.
constexpr double kHeadingLsb = 360.0 / 65536.0;

// ---- vertical rates: two's complement, 6.25 ft/min ----

constexpr double kVerticalRateLsb = 6.25;
// This is exact, since a foot is 0.3048 m: 6.25 x 0.3048 = 1.905.
constexpr double kVerticalRateLsbMetres = 1.905; // 6.25 ft/min in m/min

// The step is filled in even for a value that stays absent, so a decoder that rejects its item
// still returns a usable lsb.
ast_dataitem_vertical_rate_t vertical_rate_initial()
{
    ast_dataitem_vertical_rate_t value{};
    value.lsb = kVerticalRateLsb;
    return value;
}

// The raw rate of a value for a field of the given width, or false when it has none.
bool vertical_rate_raw(const ast_dataitem_vertical_rate_t& value, int bits, int32_t* raw)
{
    // Any rate other than exactly 0 is taken as meant, NaN included (and then refused).
    if (!(value.rate == 0.0)) {
        // The limits follow the width, because one layout gives a bit away to the range-exceeded
        // flag. A rate of 1000 ft/min becomes raw 160 in either; 15 bits end at 16383, which is
        // 102393.75 ft/min, and a greater rate is refused.
        return to_field(value.rate / kVerticalRateLsb, signed_field_min(bits),
                        signed_field_max(bits), raw);
    }
    *raw = value.raw;
    // A rate of 0 hands the choice to raw, so a value filled in with raw 160 alone is encoded as
    // 1000 ft/min. To send a true zero, raw has to be 0 too.
    return true;
}

void vertical_rate_summary(char* text, size_t size, const ast_dataitem_vertical_rate_t& value)
{
    if (value.present) {
        text_format(text, size, "VR:%.2fFT/M", value.rate);
    }
}

void vertical_rate_detail(Html& html, const ast_dataitem_vertical_rate_t& value)
{
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "VERTICAL_RATE LSB=6.25FT/M", Cell<10>("%d", value.raw));
    // The converted rows start from raw and not from rate, so they agree with the first row: raw
    // 160 gives 1000.00 ft/min and 304.80 m/min.
    html.row("Bit[0-15]", "VERTICAL_RATE LSB=FT/M", Cell<10>("%.2f", value.raw * 6.25));
    html.row("Bit[0-15]", "VERTICAL_RATE LSB=METER/M",
             Cell<10>("%.2f", value.raw * kVerticalRateLsbMetres));
    html.table_end();
}

// ---- sector number: the antenna azimuth in 256ths of a turn ----

constexpr double kSectorLsb = 360.0 / 256.0;

} // namespace

extern "C" {

// ======================= WGS-84 position, 8 octets =======================

void ast_dataitem_position_wgs84_init(ast_dataitem_position_wgs84_t* value)
{
    if (value != nullptr) {
        *value = wgs84_initial(kLsbWgs84_25);
    }
}

ast_dataitem_position_wgs84_t ast_dataitem_position_wgs84_decode(ast_dataitem_t item)
{
    return position_wgs84(item);
}

ast_dataitem_t ast_dataitem_position_wgs84_encode(uint8_t* buffer, size_t size,
                                                  const ast_dataitem_position_wgs84_t* value)
{
    // The step is fixed here; an item that uses another one needs the variant below, or the
    // degrees will be scaled wrongly on the wire.
    return wgs84_encode(buffer, size, value, 4, kLsbWgs84_25);
}

ast_dataitem_t ast_dataitem_position_wgs84_encode_for_item(
    uint8_t* buffer, size_t size, const ast_dataitem_position_wgs84_t* value, uint32_t item_id)
{
    // The item id selects only the step. The layout remains 4 octets per coordinate whatever the
    // id.
    return wgs84_encode(buffer, size, value, 4, wgs84_lsb(item_id));
}

void ast_dataitem_position_wgs84_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size)) {
        // A rejected item decodes as not present, so the helper then adds no text.
        wgs84_summary(text, size, ast_dataitem_position_wgs84_decode(item));
    }
}

void ast_dataitem_position_wgs84_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    // The widths fit the longest values, sign included: -89.12345678 has 12 characters and
    // -179.12345678 has 13. Shorter ones are padded with zeros.
    wgs84_detail(html, ast_dataitem_position_wgs84_decode(item), "Octet[1-8]", "%012.8f, %013.8f");
}

// ======================= WGS-84 position, 6 octets =======================

void ast_dataitem_position_wgs84_low_init(ast_dataitem_position_wgs84_t* value)
{
    if (value != nullptr) {
        *value = wgs84_initial(kLsbWgs84_23);
    }
}

ast_dataitem_position_wgs84_t ast_dataitem_position_wgs84_low_decode(ast_dataitem_t item)
{
    // Three octets per coordinate and the step must match the encoder below, or a position would
    // not survive the round trip.
    return wgs84_value(item, 3, kLsbWgs84_23);
}

ast_dataitem_t ast_dataitem_position_wgs84_low_encode(uint8_t* buffer, size_t size,
                                                      const ast_dataitem_position_wgs84_t* value)
{
    return wgs84_encode(buffer, size, value, 3, kLsbWgs84_23);
}

void ast_dataitem_position_wgs84_low_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size)) {
        wgs84_summary(text, size, ast_dataitem_position_wgs84_low_decode(item));
    }
}

void ast_dataitem_position_wgs84_low_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    // Six decimals here, with widths of 10 and 11 for values such as -89.123456 and -179.123456.
    wgs84_detail(html, ast_dataitem_position_wgs84_low_decode(item), "Octet[1-6]",
                 "%010.6f, %011.6f");
}

// ======================= Cartesian position =======================

void ast_dataitem_position_cartesian_init(ast_dataitem_position_cartesian_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_position_cartesian_t{};
        // Positions count in half metres on both axes, which is why one decimal in the summary
        // shows them without loss.
        value->x_lsb = 0.5;
        value->y_lsb = 0.5;
    }
}

ast_dataitem_position_cartesian_t ast_dataitem_position_cartesian_decode(ast_dataitem_t item)
{
    return position_cartesian(item);
}

void ast_dataitem_position_cartesian_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_position_cartesian_t value = ast_dataitem_position_cartesian_decode(item);
    if (value.present) {
        text_format(text, size, "X:%.1f Y:%.1f LSB:M", value.x, value.y);
    }
}

// ======================= Cartesian velocity =======================

void ast_dataitem_velocity_cartesian_init(ast_dataitem_velocity_cartesian_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_velocity_cartesian_t{};
        // Velocities count in quarters of a metre per second, so the summary needs two decimals:
        // raw 3 is 0.75.
        value->vx_lsb = 0.25;
        value->vy_lsb = 0.25;
    }
}

ast_dataitem_velocity_cartesian_t ast_dataitem_velocity_cartesian_decode(ast_dataitem_t item)
{
    return velocity_cartesian(item);
}

void ast_dataitem_velocity_cartesian_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_velocity_cartesian_t value = ast_dataitem_velocity_cartesian_decode(item);
    if (value.present) {
        text_format(text, size, "VX:%.2f VY:%.2f LSB:M/S", value.vx, value.vy);
    }
}

// ======================= polar velocity =======================

void ast_dataitem_velocity_polar_init(ast_dataitem_velocity_polar_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_velocity_polar_t{};
        // The speed step kept in the value is the one in knots, and the encoder divides by the
        // same constant; a caller has to supply ground_speed in knots.
        value->ground_speed_lsb = kSpeedLsbKnots;
        value->heading_lsb = kHeadingLsb;
    }
}

ast_dataitem_velocity_polar_t ast_dataitem_velocity_polar_decode(ast_dataitem_t item)
{
    return velocity_polar(item);
}

ast_dataitem_t ast_dataitem_velocity_polar_encode(uint8_t* buffer, size_t size,
                                                  const ast_dataitem_velocity_polar_t* value)
{
    if (!can_write(buffer, size, value, 4) || value->present != 1) {
        return refused(buffer);
    }
    // The raw members are the starting point and are sent as they stand when neither physical
    // value is positive.
    uint32_t speed = value->raw_ground_speed;
    uint32_t heading = value->raw_heading;
    // One positive value is enough for both fields to be computed from the physical side. A speed
    // of 0 with a heading of 90 therefore writes 0 and 16384, whatever the raw members hold.
    if (value->ground_speed > 0.0 || value->heading > 0.0) {
        // The heading is an angle: whole turns wrap (360 degrees is written as 0).
        int32_t heading_steps = 0;
        // Speed has a hard limit where heading wraps: raw 65535 is about 14399.78 knots, and
        // anything beyond the field is refused.
        if (!to_field(value->ground_speed / kSpeedLsbKnots, uint32_t{0}, unsigned_field_max(16),
                      &speed) ||
            !to_field(value->heading / kHeadingLsb, INT32_MIN, INT32_MAX, &heading_steps)) {
            return refused(buffer);
        }
        // The conversion to unsigned keeps the low bits, and the 16-bit mask below then takes the
        // angle modulo one turn. 360 degrees is 65536 steps and becomes 0; with a positive speed,
        // -90 degrees is -16384 steps and becomes 49152, which is 270 degrees.
        heading = static_cast<uint32_t>(heading_steps);
    }
    ast_write_uint_be(buffer, 2, speed & 0xFFFF);
    ast_write_uint_be(buffer + 2, 2, heading & 0xFFFF);
    return written(buffer, 4);
}

void ast_dataitem_velocity_polar_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_velocity_polar_t value = ast_dataitem_velocity_polar_decode(item);
    if (value.present) {
        text_format(text, size, "SPD:%.2f HDG:%.2f", value.ground_speed, value.heading);
    }
}

void ast_dataitem_velocity_polar_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_velocity_polar_t value = ast_dataitem_velocity_polar_decode(item);
    if (!value.present) {
        return;
    }
    const uint32_t speed = value.raw_ground_speed;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    // All the speed rows are scaled from the one raw value. This one needs six decimals because a
    // single step is only about 0.000061 NM/s.
    html.row("Octet[1-2]", "GROUND_SPEED LSB:NM/S", Cell<20>("%.6f", speed * kSpeedLsbNmPerS));
    html.row("Octet[1-2]", "GROUND_SPEED LSB:M/S", Cell<20>("%.2f", speed * kSpeedLsbMPerS));
    html.row("Octet[1-2]", "GROUND_SPEED LSB:KNOT", Cell<20>("%.2f", speed * kSpeedLsbKnots));
    html.row("Octet[1-2]", "GROUND_SPEED LSB:KM/H", Cell<20>("%.2f", speed * kSpeedLsbKmPerH));
    html.row("Octet[3-4]", "HEADING LSB:DEG", Cell<20>("%.2f", value.raw_heading * kHeadingLsb));
    html.table_end();
}

// ======================= height =======================

void ast_dataitem_height_init(ast_dataitem_height_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_height_t{};
        // The value carries its step in feet; the metre row of the detail table uses the separate
        // factor 1.905.
        value->lsb = 6.25;
    }
}

ast_dataitem_height_t ast_dataitem_height_decode(ast_dataitem_t item)
{
    return height(item);
}

void ast_dataitem_height_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_height_t value = ast_dataitem_height_decode(item);
    if (value.present) {
        text_format(text, size, "H:%.2f LSB:FT", value.height);
    }
}

void ast_dataitem_height_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_height_t value = ast_dataitem_height_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "HEIGHT LSB=6.25FT", Cell<10>("%d", value.raw));
    // Feet come from the decoded height and metres from raw, so the two rows agree only while the
    // decoder scales by 6.25: raw 160 is 1000.00 ft and 304.80 m.
    html.row("Bit[0-15]", "HEIGHT LSB=FT", Cell<10>("%.2f", value.height));
    html.row("Bit[0-15]", "HEIGHT LSB=M", Cell<10>("%.2f", value.raw * 1.905)); // 6.25 ft
    html.table_end();
}

// ======================= vertical rate with range-exceeded bit =======================

void ast_dataitem_vertical_rate_init(ast_dataitem_vertical_rate_t* value)
{
    if (value != nullptr) {
        *value = vertical_rate_initial();
    }
}

ast_dataitem_vertical_rate_t ast_dataitem_vertical_rate_decode(ast_dataitem_t item)
{
    ast_dataitem_vertical_rate_t value = vertical_rate_initial();
    // An item of any other length leaves the value absent, with raw and rate at 0.
    if (item_has_length(item, 2)) {
        // RE says the true rate lies beyond what the 15 bits can hold.
        value.range_exceeded = item.data[0] >> 7;
        // The last argument skips the RE bit, so the sign is taken from the bit after it. Octets
        // 7F 60 read as -160, which is -1000 ft/min, and FF 60 give the same rate with
        // range_exceeded set.
        catalex::bits::read_int_be_bits(&value.raw, item.data, 2, 1);
        value.rate = value.raw * kVerticalRateLsb;
        value.present = 1;
    }
    return value;
}

ast_dataitem_t ast_dataitem_vertical_rate_encode(uint8_t* buffer, size_t size,
                                                 const ast_dataitem_vertical_rate_t* value)
{
    int32_t raw = 0;
    // The raw rate is worked out last, since it needs a value that has already been accepted, and
    // nothing is written until it fits.
    if (!can_write(buffer, size, value, 2) || value->present == 0 ||
        !vertical_rate_raw(*value, 15, &raw)) {
        return refused(buffer);
    }
    // The mask cuts the sign extension back to 15 bits and clears the place of the RE bit: -160
    // becomes 7F60.
    const uint32_t field = static_cast<uint32_t>(raw) & 0x7FFF;
    // Only a range_exceeded of exactly 1 sets the top bit; other values are written as 0. The flag
    // comes from the caller and is not derived from the rate.
    buffer[0] = static_cast<uint8_t>((value->range_exceeded == 1 ? 0x80 : 0) | (field >> 8));
    buffer[1] = static_cast<uint8_t>(field & 0xFF);
    return written(buffer, 2);
}

void ast_dataitem_vertical_rate_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size)) {
        vertical_rate_summary(text, size, ast_dataitem_vertical_rate_decode(item));
    }
}

void ast_dataitem_vertical_rate_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    // The table is shared with the layout without RE, so the decoder chosen here is what decides
    // how the top bit is read.
    vertical_rate_detail(html, ast_dataitem_vertical_rate_decode(item));
}

// ======================= vertical rate without range-exceeded bit =======================

void ast_dataitem_vertical_rate_no_re_init(ast_dataitem_vertical_rate_t* value)
{
    ast_dataitem_vertical_rate_init(value);
}

ast_dataitem_vertical_rate_t ast_dataitem_vertical_rate_no_re_decode(ast_dataitem_t item)
{
    ast_dataitem_vertical_rate_t value = vertical_rate_initial();
    if (item_has_length(item, 2)) {
        // All 16 bits belong to the number, so the two layouts are not interchangeable: 7F 60 is
        // 32608 here, or 203800 ft/min, and -1000 ft/min in the layout with RE. range_exceeded
        // stays 0.
        catalex::bits::read_int_be(&value.raw, item.data, 2);
        value.rate = value.raw * kVerticalRateLsb;
        value.present = 1;
    }
    return value;
}

ast_dataitem_t ast_dataitem_vertical_rate_no_re_encode(uint8_t* buffer, size_t size,
                                                       const ast_dataitem_vertical_rate_t* value)
{
    int32_t raw = 0;
    // A width of 16 lets rates through that the 15-bit layout refuses, up to 32767 steps or
    // 204793.75 ft/min.
    if (!can_write(buffer, size, value, 2) || value->present == 0 ||
        !vertical_rate_raw(*value, 16, &raw)) {
        return refused(buffer);
    }
    ast_write_int_be(buffer, 2, raw);
    return written(buffer, 2);
}

void ast_dataitem_vertical_rate_no_re_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size)) {
        vertical_rate_summary(text, size, ast_dataitem_vertical_rate_no_re_decode(item));
    }
}

void ast_dataitem_vertical_rate_no_re_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    vertical_rate_detail(html, ast_dataitem_vertical_rate_no_re_decode(item));
}

// ======================= sector number =======================

void ast_dataitem_sector_number_init(ast_dataitem_sector_number_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_sector_number_t{};
        // One step is 1.40625 degrees, so the 256 raw values cover the circle once and raw 64 is
        // 90 degrees.
        value->lsb = kSectorLsb;
    }
}

ast_dataitem_sector_number_t ast_dataitem_sector_number_decode(ast_dataitem_t item)
{
    ast_dataitem_sector_number_t value;
    // The local has no initial contents of its own; this call must come before any return so that
    // a rejected item yields zeros and the step.
    ast_dataitem_sector_number_init(&value);
    if (item_has_length(item, 1)) {
        value.raw = item.data[0];
        value.azimuth = value.raw * kSectorLsb;
        value.present = 1;
    }
    return value;
}

ast_dataitem_t ast_dataitem_sector_number_encode(uint8_t* buffer, size_t size,
                                                 const ast_dataitem_sector_number_t* value)
{
    if (!can_write(buffer, size, value, 1) || value->present != 1) {
        return refused(buffer);
    }
    uint32_t raw = value->raw;
    // An azimuth within the circle decides the sector, and 0 counts as one, so raw is then
    // ignored. Raw is used for an azimuth outside the range, such as -1, or for NaN, which fails
    // both comparisons.
    if (value->azimuth >= 0.0 && value->azimuth < 360.0) {
        // The last half sector before north rounds to a full turn: that is sector 0.
        if (!to_field(value->azimuth / kSectorLsb, uint32_t{0}, uint32_t{256}, &raw)) {
            return refused(buffer);
        }
        raw %= 256;
    }
    // This can only stop a raw value taken over unchanged; one computed from the azimuth is
    // already below 256.
    if (raw > 255) {
        return refused(buffer);
    }
    buffer[0] = static_cast<uint8_t>(raw);
    return written(buffer, 1);
}

void ast_dataitem_sector_number_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_sector_number_t value = ast_dataitem_sector_number_decode(item);
    if (value.present) {
        // The summary gives whole degrees, not the raw sector: raw 3 is 4.21875 and prints as 004.
        // The largest, raw 255, is 358.59 and prints as 359, so 360 does not occur.
        text_format(text, size, "SECTOR:%03dDEG", static_cast<int>(std::round(value.azimuth)));
    }
}

void ast_dataitem_sector_number_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_sector_number_t value = ast_dataitem_sector_number_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Name", "Value");
    html.row("ANTENNA AZIMUTH LSB~=1.41DEG", Cell<10>("%u", value.raw));
    html.row("ANTENNA AZIMUTH LSB=1DEG", Cell<10>("%.4f", value.azimuth));
    // The cast truncates, which gives the sector the azimuth lies in and not the nearest one. Raw
    // 63 is 88.59 degrees, which is 07 of 32 and, in the next row, 03 of 16. The precision in the
    // format pads to two digits.
    html.row("SECTOR NUMBER LSB=1/32", Cell<10>("%.2d", static_cast<int>(value.azimuth / 11.25)));
    html.row("SECTOR NUMBER LSB=1/16", Cell<10>("%.2d", static_cast<int>(value.azimuth / 22.5)));
    html.table_end();
}

// ======================= antenna rotation period =======================

void ast_dataitem_antenna_rotation_period_init(ast_dataitem_antenna_rotation_period_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_antenna_rotation_period_t{};
        // The period counts in 128ths of a second, so 16 bits reach just under 512 s.
        value->lsb = 1.0 / 128.0;
    }
}

ast_dataitem_antenna_rotation_period_t
ast_dataitem_antenna_rotation_period_decode(ast_dataitem_t item)
{
    ast_dataitem_antenna_rotation_period_t value;
    ast_dataitem_antenna_rotation_period_init(&value);
    if (item_has_length(item, 2)) {
        catalex::bits::read_uint_be(&value.raw, item.data, 2);
        // The step was set by the init call above, which therefore has to come first. Raw 614
        // gives 4.796875 s.
        value.period = value.raw * value.lsb;
        value.present = 1;
    }
    return value;
}

ast_dataitem_t
ast_dataitem_antenna_rotation_period_encode(uint8_t* buffer, size_t size,
                                            const ast_dataitem_antenna_rotation_period_t* value)
{
    if (!can_write(buffer, size, value, 2) || value->present == 0) {
        return refused(buffer);
    }
    uint32_t raw = value->raw;
    // A period of exactly 0 leaves raw in charge; any other, NaN included, must pass the
    // conversion. 4.8 s is 614.4 steps and is stored as 614, while a negative period or one too
    // long for 16 bits is refused.
    if (!(value->period == 0.0) &&
        !to_field(value->period * 128.0, uint32_t{0}, unsigned_field_max(16), &raw)) {
        return refused(buffer);
    }
    ast_write_uint_be(buffer, 2, raw & 0xFFFF);
    return written(buffer, 2);
}

void ast_dataitem_antenna_rotation_period_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size)) {
        return;
    }
    const ast_dataitem_antenna_rotation_period_t value =
        ast_dataitem_antenna_rotation_period_decode(item);
    if (value.present) {
        // Two decimals are close to the step of 0.0078 s but can hide it: 4.796875 s appears as
        // 4.80 here and as 4.797 in the detail table.
        text_format(text, size, "ROT:%.2f", value.period);
    }
}

void ast_dataitem_antenna_rotation_period_get_detail_html(char* text, size_t size,
                                                          ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_antenna_rotation_period_t value =
        ast_dataitem_antenna_rotation_period_decode(item);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "ROTATION_PERIOD LSB=1/128s", Cell<16>("%u", value.raw));
    html.row("Bit[0-15]", "ROTATION_PERIOD LSB=S", Cell<16>("%.3f", value.period));
    html.table_end();
}

} // extern "C"
