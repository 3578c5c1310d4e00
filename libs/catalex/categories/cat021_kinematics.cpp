// CAT021 items that say where and how the aircraft moves, as its own ADS-B messages state
// it (levels, air and ground speeds, headings, roll), and the ACAS resolution advisory it
// broadcast. The record getters read the same octets with the same scales.
#include "../core/convert.h"
#include "../core/items_common.h"
#include "cat021_internal.h"

#include <algorithm>
#include <cmath>

using namespace catalex::items;
using namespace catalex::cat021;

namespace {

// The 10-octet value cells of the kinematic detail tables: longer numbers are cut.
using Value10 = Cell<10>;

// Stores value / lsb, rounded, when it fits [low, high]; a value of 0 keeps the raw field.
bool scaled_or_raw(double value, double lsb, int32_t raw, int32_t low, int32_t high, int32_t* out)
{
    // A non-zero value wins over the raw field even when the two disagree. An exact 0 hands the
    // choice to raw, so a caller can fill in the raw count alone; to send a true zero both fields
    // have to be 0.
    if (value == 0.0) {
        *out = raw;
        // The out parameter is written before the range is tested, so it means something only when
        // the function returns true.
        return raw >= low && raw <= high;
    }
    // Dividing by the LSB turns the unit into counts: 1000 ft with an LSB of 6.25 gives 160.
    return catalex::to_field(value / lsb, low, high, out);
}

} // namespace

extern "C" {

// ======================= I021/140 Geometric Altitude =======================
// Height above the WGS-84 ellipsoid from the aircraft's satellite navigation, 6.25 ft steps.

void ast_dataitem_021_140_init(ast_dataitem_021_140_t* value)
{
    // A null pointer is ignored. The LSB is set even in this absent state, which matches what
    // decode_140 returns for an item it can't read.
    if (value != nullptr) {
        *value = ast_dataitem_021_140_t{};
        value->lsb = kGeoAltitudeLsb;
    }
}

// decode_140 doesn't look at the id. of_id does it here by replacing an item of another id with an
// empty one, which then fails the length test and comes back as absent.
ast_dataitem_021_140_t ast_dataitem_021_140_decode(ast_dataitem_t item)
{
    return decode_140(of_id(item, kId140));
}

ast_dataitem_t ast_dataitem_021_140_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_140_t* value)
{
    // This is the refused result: length 0 and a last field of 0 where encoded() puts 1. The
    // checks come before the first write, so a refusal leaves the buffer untouched.
    ast_dataitem_t result{buffer, 0, kId140, 0};
    // can_encode has to stay first in the condition below, because the other operand reads through
    // the value pointer. The 16-bit limits allow -204800 to 204793.75 ft.
    int32_t raw = 0;
    if (!can_encode(buffer, size, value, 2) ||
        !scaled_or_raw(value->value, kGeoAltitudeLsb, value->raw, -32768, 32767, &raw))
        return result;
    // The cast keeps the two's complement bits and write16 takes the low 16 of them: -100 ft is
    // -16 counts, which goes out as FF F0 and decodes to -16 again.
    write16(buffer, static_cast<uint32_t>(raw));
    return encoded(buffer, kId140, 2);
}

void ast_dataitem_021_140_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_140_t v = ast_dataitem_021_140_decode(item);
    // The octets 00 A0 are 160 counts and read "ALTITUDE:1000.00FT". An absent item adds no text.
    if (v.present)
        text_format(text, size, "ALTITUDE:%.2fFT", v.value);
}

void ast_dataitem_021_140_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_140_t v = ast_dataitem_021_140_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The three rows show the same 16 bits in different units; the label names the unit of the
    // number beside it.
    html.row("Bit[0-15]", "GEO_ALTITUDE LSB=6.25FT", Value10("%d", v.raw));
    html.row("Bit[0-15]", "GEO_ALTITUDE LSB=FT", Value10("%.2f", v.value));
    // One count in metres is 6.25 * 0.3048 = 1.905, so 160 counts give 304.80.
    html.row("Bit[0-15]", "GEO_ALTITUDE LSB=M", Value10("%.2f", v.raw * 1.905));
    html.table_end();
}

// ======================= I021/145 Flight Level =======================
// The barometric level in quarter flight levels, two's complement.

void ast_dataitem_021_145_init(ast_dataitem_021_145_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_021_145_t{};
        // The scale is in feet per count, although the texts of this item show flight levels.
        value->lsb = kLevelLsb;
    }
}

ast_dataitem_021_145_t ast_dataitem_021_145_decode(ast_dataitem_t item)
{
    return decode_145(of_id(item, kId145));
}

ast_dataitem_t ast_dataitem_021_145_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_145_t* value)
{
    ast_dataitem_t result{buffer, 0, kId145, 0};
    // The item's range is -15 to 1500 FL.
    if (!can_encode(buffer, size, value, 2) || value->raw < -60 || value->raw > 6000)
        return result;
    // Only raw is sent; the value in feet is not consulted, unlike in the geometric altitude
    // encoder. A caller that changes the level must therefore change raw: FL 350 is 1400 counts,
    // sent as 05 78.
    write16(buffer, static_cast<uint32_t>(value->raw));
    return encoded(buffer, kId145, 2);
}

void ast_dataitem_021_145_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_145_t v = ast_dataitem_021_145_decode(item);
    // A count is a quarter level, so 1400 reads as 350.00. The text is made from raw and not from
    // the value in feet.
    if (v.present)
        text_format(text, size, "LEVEL:%.2fFL", v.raw * 0.25);
}

namespace {
// Shared by the details of I021/145 and I021/146, which both count in 25 ft steps. The raw
// argument must be in those steps and already sign extended; bits is only the label of the
// position.
void level_rows(Html& html, const char* bits, int32_t raw)
{
    html.row(bits, "FLIGHT_LEVEL LSB=0.25FL", Value10("%d", raw));
    html.row(bits, "FLIGHT_LEVEL LSB=FL", Value10("%.2f", raw * 0.25));
    // 25 ft is 7.62 m, so 1400 counts give 10668.00.
    html.row(bits, "FLIGHT_LEVEL LSB=M", Value10("%.2f", raw * 7.62));
}
} // namespace

void ast_dataitem_021_145_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_145_t v = ast_dataitem_021_145_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    level_rows(html, "Bit[0-15]", v.raw);
    html.table_end();
}

// ======================= I021/146 Selected Altitude =======================
// The altitude the crew set on the autopilot panel or the flight management system, with
// where it comes from; 13 bits two's complement in 25 ft steps.

void ast_dataitem_021_146_init(ast_dataitem_021_146_t* value)
{
    // This value has no LSB field to preset, so all zero is its whole absent state.
    init_zero(value);
}

ast_dataitem_021_146_t ast_dataitem_021_146_decode(ast_dataitem_t item)
{
    ast_dataitem_021_146_t value{};
    if (!fixed_item_is(item, kId146, 2))
        return value;
    // The first octet holds three things: the flag in its top bit, the source in the next two, and
    // the top five bits of the altitude.
    value.sas = item.data[0] >> 7;
    value.source =
        static_cast<int32_t>(ast_selected_altitude_source_from_int((item.data[0] >> 5) & 3));
    // sign_extend masks off the bits above the 13 itself, so the flag and the source need no
    // clearing first. The octets 85 78 give 0x0578, or 1400, despite the flag; thirteen set bits
    // give -1.
    value.raw = sign_extend(uint16_of(item.data), 13);
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_146_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_146_t* value)
{
    ast_dataitem_t result{buffer, 0, kId146, 0};
    // Source must fit its two bits and raw its 13 bits with sign, which is FL -1024 to 1023.75. A
    // number outside would spill into the neighbouring fields.
    if (!can_encode(buffer, size, value, 2) || value->source < 0 || value->source > 3 ||
        value->raw < -4096 || value->raw > 4095)
        return result;
    // A negative count has all its upper bits set: -4 is 0xFFFFFFFC. Without this mask they would
    // overwrite the flag and the source; with it 0x1FFC is left.
    const uint32_t raw = static_cast<uint32_t>(value->raw) & 0x1FFF;
    // Only the lowest bit of the flag is used, so other values are cut and not refused. Flag 1,
    // source 2 and 1400 counts make 0xC578.
    write16(buffer, static_cast<uint32_t>((value->sas & 1) << 15 | value->source << 13) | raw);
    return encoded(buffer, kId146, 2);
}

void ast_dataitem_021_146_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_146_t v = ast_dataitem_021_146_decode(item);
    if (v.present)
        text_format(text, size, "SELECTED_ALTITUDE:%.2fFL", v.raw * 0.25);
}

void ast_dataitem_021_146_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_146_t v = ast_dataitem_021_146_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "SOURCE_INFO_PROVIDED", Cell<50>("%d", v.sas));
    html.row(
        "Bit[1-2]", "SOURCE_TYPE",
        Cell<50>("%s", ast_selected_altitude_source_to_str(static_cast<unsigned>(v.source), 0)));
    // The altitude starts at bit 3 here, after the flag and the two source bits.
    level_rows(html, "Bit[3-15]", v.raw);
    html.table_end();
}

// ======================= I021/150 Air Speed =======================
// Indicated air speed (IM 0, 2^-14 NM/s) or Mach number (IM 1, 0.001).

void ast_dataitem_021_150_init(ast_dataitem_021_150_t* value)
{
    // Both scales are preset, because which of them applies is known only once the item's top bit
    // has been read.
    if (value != nullptr) {
        *value = ast_dataitem_021_150_t{};
        value->ias_lsb = kSpeedLsb;
        value->mach_lsb = kMachLsb;
    }
}

ast_dataitem_021_150_t ast_dataitem_021_150_decode(ast_dataitem_t item)
{
    ast_dataitem_021_150_t value;
    // The struct is declared without an initializer, so this call must come before any field is
    // read or returned. It also makes the value that an unsuitable item gets back.
    ast_dataitem_021_150_init(&value);
    if (!fixed_item_is(item, kId150, 2))
        return value;
    const uint8_t im = item.data[0] >> 7;
    // The top bit selects the kind of speed and is masked out of the count.
    value.raw = uint16_of(item.data) & 0x7FFF;
    value.ias = !im;
    value.mach = im;
    // Only the speed that was sent is computed and the other stays 0. The octets 83 20 have the
    // top bit set and a count of 800, which is Mach 0.800.
    if (im)
        value.mach_value = value.raw * kMachLsb;
    else
        value.ias_value = value.raw * kSpeedLsb;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_150_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_150_t* value)
{
    ast_dataitem_t result{buffer, 0, kId150, 0};
    // A raw count beyond 15 bits is refused even when a non-zero speed would be used instead. The
    // test also keeps the cast to a signed number below exact.
    if (!can_encode(buffer, size, value, 2) || value->raw > 0x7FFF)
        return result;
    // The mach flag alone decides; anything but 1 is encoded as indicated air speed, whatever the
    // ias flag says.
    const bool mach = value->mach == 1;
    int32_t raw = 0;
    if (!scaled_or_raw(mach ? value->mach_value : value->ias_value, mach ? kMachLsb : kSpeedLsb,
                       static_cast<int32_t>(value->raw), 0, 0x7FFF, &raw))
        return result;
    // The count is at most 0x7FFF here, so it can't touch the selector bit. Mach 0.8 becomes
    // 0x8000 | 0x0320 = 0x8320.
    write16(buffer, (mach ? 0x8000u : 0u) | static_cast<uint32_t>(raw));
    return encoded(buffer, kId150, 2);
}

void ast_dataitem_021_150_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_150_t v = ast_dataitem_021_150_decode(item);
    if (!v.present)
        return;
    if (v.mach)
        text_format(text, size, "MACH:%.3f", v.mach_value);
    else
        text_format(text, size, "IAS:%.2fKT", v.ias_value);
}

void ast_dataitem_021_150_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_150_t v = ast_dataitem_021_150_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "IM", v.mach ? "MATCH" : "IAS");
    // The decoder fills just one of the two speeds, so the rows and the unit of the raw count
    // follow the selector.
    if (v.mach) {
        html.row("Bit[1-15]", "MACH LSB=0.001", Value10("%u", v.raw));
        html.row("Bit[1-15]", "MACH LSB=1", Value10("%.3f", v.mach_value));
    } else {
        html.row("Bit[1-15]", "INDICATED_AIR_SPEED LSB=2^-14 NM/S", Value10("%u", v.raw));
        html.row("Bit[1-15]", "INDICATED_AIR_SPEED LSB=KNOT", Value10("%.2f", v.ias_value));
    }
    html.table_end();
}

// ======================= I021/151 True Air Speed =======================
// Knots, with a flag when the speed exceeds what the field holds.

void ast_dataitem_021_151_init(ast_dataitem_021_151_t* value)
{
    init_zero(value);
}

ast_dataitem_021_151_t ast_dataitem_021_151_decode(ast_dataitem_t item)
{
    ast_dataitem_021_151_t value{};
    if (!fixed_item_is(item, kId151, 2))
        return value;
    value.re = item.data[0] >> 7;
    // One count is one knot, so the field needs no scale and no separate raw copy.
    value.tas = uint16_of(item.data) & 0x7FFF;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_151_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_151_t* value)
{
    ast_dataitem_t result{buffer, 0, kId151, 0};
    // A speed above 32767 kt is refused, not cut to the largest value as the ground vector encoder
    // does. The caller states an exceeded range through re.
    if (!can_encode(buffer, size, value, 2) || value->tas > 0x7FFF)
        return result;
    // With re 1 and 300 kt the octets are 81 2C. Just the lowest bit of re is used.
    write16(buffer, static_cast<uint32_t>((value->re & 1) << 15) | value->tas);
    return encoded(buffer, kId151, 2);
}

void ast_dataitem_021_151_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_151_t v = ast_dataitem_021_151_decode(item);
    if (v.present)
        text_format(text, size, "TAS:%uKT", v.tas);
}

void ast_dataitem_021_151_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_151_t v = ast_dataitem_021_151_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "TRUE_AIR_SPEED LSB=KNOTS", Value10("%u", v.tas));
    // A knot is 1852 m per hour: 300 kt gives 154.33 m/s here and 555.60 km/h in the next row.
    html.row("Bit[0-15]", "TRUE_AIR_SPEED LSB=M/S", Value10("%.2f", v.tas * 1852.0 / 3600.0));
    html.row("Bit[0-15]", "TRUE_AIR_SPEED LSB=KM/H", Value10("%.2f", v.tas * 1.852));
    html.table_end();
}

// ======================= I021/152 Magnetic Heading =======================
// Where the nose points, from magnetic north, in 360/2^16 degree steps.

void ast_dataitem_021_152_init(ast_dataitem_021_152_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_021_152_t{};
        value->lsb = kAngleLsb;
    }
}

ast_dataitem_021_152_t ast_dataitem_021_152_decode(ast_dataitem_t item)
{
    ast_dataitem_021_152_t value;
    ast_dataitem_021_152_init(&value);
    if (!fixed_item_is(item, kId152, 2))
        return value;
    value.raw = uint16_of(item.data);
    // The 16 bits cover the full circle, read unsigned: 0x4000 is 90 degrees and the largest count
    // stays just below 360.
    value.value = value.raw * kAngleLsb;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_152_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_152_t* value)
{
    ast_dataitem_t result{buffer, 0, kId152, 0};
    int32_t raw = 0;
    // 360 degrees rounds to north again.
    if (!can_encode(buffer, size, value, 2) ||
        !scaled_or_raw(value->value, kAngleLsb, static_cast<int32_t>(std::min(value->raw, 65536u)),
                       0, 65536, &raw))
        return result;
    // The range check admits 65536, one more than 16 bits hold, and this mask folds it to 0. A
    // heading of 359.999 divides to about 65535.8, rounds to 65536 and is sent as north instead of
    // being refused.
    write16(buffer, static_cast<uint32_t>(raw) & 0xFFFF);
    return encoded(buffer, kId152, 2);
}

void ast_dataitem_021_152_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_152_t v = ast_dataitem_021_152_decode(item);
    if (v.present)
        text_format(text, size, "HDG:%03.2fDEG", v.value);
}

void ast_dataitem_021_152_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_152_t v = ast_dataitem_021_152_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "MAGNETIC_HEADING LSB=0.0055DEG", Value10("%u", v.raw));
    html.row("Bit[0-15]", "MAGNETIC_HEADING LSB=DEG", Value10("%3.2f", v.value));
    html.table_end();
}

// ======================= I021/160 Airborne Ground Vector =======================
// Speed over ground (15 bits, 2^-14 NM/s, with a range-exceeded flag) and the track
// angle from true north (16 bits, 360/2^16 degrees).

void ast_dataitem_021_160_init(ast_dataitem_021_160_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_021_160_t{};
        // decode_160 sets the same two scales on its absent value, so a value that was initialized
        // and one that failed to decode look alike.
        value->ground_speed_lsb = kSpeedLsb;
        value->track_angle_lsb = kAngleLsb;
    }
}

ast_dataitem_021_160_t ast_dataitem_021_160_decode(ast_dataitem_t item)
{
    return decode_160(of_id(item, kId160));
}

ast_dataitem_t ast_dataitem_021_160_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_160_t* value)
{
    ast_dataitem_t result{buffer, 0, kId160, 0};
    // The angle tests are written as negations so that NaN, for which each comparison is false, is
    // refused too. The speed needs its own NaN test: it would pass both limits below and reach a
    // cast that has no defined result. The raw fields play no part in this encoder.
    if (!can_encode(buffer, size, value, 4) || !(value->track_angle >= 0.0) ||
        !(value->track_angle < 360.0) || std::isnan(value->ground_speed))
        return result;
    // A speed beyond the 15 bits is sent as their largest value with RE set.
    const double code = std::trunc(value->ground_speed / kSpeedLsb);
    // The largest count stands for about 7199.78 kt, so 7200 kt gives 32768 and counts as
    // exceeded. An infinite speed also ends up here, before the cast to an integer that could not
    // hold it.
    const bool exceeded = value->re == 1 || code < 0.0 || code > 32767.0;
    // 0xFFFF is the RE bit together with the largest 15-bit count. Otherwise the count leaves the
    // RE bit 0: 450 kt is 2048, sent as 08 00.
    write16(buffer, exceeded ? 0xFFFFu : static_cast<uint32_t>(code));
    // Cutting instead of rounding keeps an angle below 360 within 16 bits: 359.999 gives 65535,
    // where rounding would give 65536. Both scales are exact in binary, so a decoded angle or
    // speed divides back to its own count and nothing is lost.
    write16(buffer + 2, static_cast<uint32_t>(value->track_angle / kAngleLsb));
    return encoded(buffer, kId160, 4);
}

namespace {
// Expects text that the caller has already reset, and takes a decoded value, so that both summary
// functions can use it.
void ground_vector_summary(char* text, size_t size, const ast_dataitem_021_160_t& v)
{
    if (v.present)
        text_format(text, size, "SPD:%.2fKT AGL:%03.2fDEG", v.ground_speed, v.track_angle);
}
} // namespace

void ast_dataitem_021_160_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (text_reset(text, size))
        ground_vector_summary(text, size, ast_dataitem_021_160_decode(item));
}

} // extern "C"

// The detail of I021/160 and I021/911 (signed speed there); RE is not shown.
void ast_021_ground_vector_detail(char* text, size_t size, const ast_dataitem_021_160_t& v)
{
    Html html(text, size);
    if (!v.present)
        return;
    // The speed rows are computed from the raw count, so whoever fills the struct must set
    // ground_speed_raw and not just ground_speed. The angle row takes the scaled track_angle
    // instead.
    const int32_t raw = v.ground_speed_raw;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-15]", "GROUND_SPEED LSB=KNOTS", Value10("%.2f", raw * kSpeedLsb));
    // The factors here and in the next row are the knot scale times 1852/3600 and times 1.852. A
    // count of 2048 shows as 450.00 kt, 231.50 m/s and 833.40 km/h.
    html.row("Bit[0-15]", "GROUND_SPEED LSB=M/S", Value10("%.2f", raw * 0.113037109375));
    html.row("Bit[0-15]", "GROUND_SPEED LSB=KM/H", Value10("%.2f", raw * 0.40693359375));
    html.row("Bit[16-31]", "TRACK_ANGLE LSB=DEG", Value10("%.2f", v.track_angle));
    html.table_end();
}

// This function and the detail above stand between two extern "C" blocks because the header
// declares them with C++ linkage. Inside a block their definitions would conflict with those
// declarations.
void ast_021_ground_vector_summary(char* text, size_t size, const ast_dataitem_021_160_t& v)
{
    if (text_reset(text, size))
        ground_vector_summary(text, size, v);
}

extern "C" {

void ast_dataitem_021_160_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    // The text is not reset here, because the shared writer hands it to Html itself, also when the
    // item turns out to be absent.
    ast_021_ground_vector_detail(text, size, ast_dataitem_021_160_decode(item));
}

// ======================= I021/230 Roll Angle =======================
// Bank angle, positive to the right, in 0.01 degree steps.

void ast_dataitem_021_230_init(ast_dataitem_021_230_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_021_230_t{};
        value->lsb = kRollLsb;
    }
}

ast_dataitem_021_230_t ast_dataitem_021_230_decode(ast_dataitem_t item)
{
    ast_dataitem_021_230_t value;
    ast_dataitem_021_230_init(&value);
    if (!fixed_item_is(item, kId230, 2))
        return value;
    // Only the signed count is stored, and readers multiply it by the LSB: FF 6A is -150, a bank
    // of 1.50 degrees to the left.
    value.raw = int16_of(item.data);
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_230_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_230_t* value)
{
    ast_dataitem_t result{buffer, 0, kId230, 0};
    // The limits are those of 16 signed bits. Beyond them write16 would drop the upper bits
    // silently, and 40000 would come back as -25536.
    if (!can_encode(buffer, size, value, 2) || value->raw < -32768 || value->raw > 32767)
        return result;
    write16(buffer, static_cast<uint32_t>(value->raw));
    return encoded(buffer, kId230, 2);
}

void ast_dataitem_021_230_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_230_t v = ast_dataitem_021_230_decode(item);
    // RA stands for the roll angle in this text; in the texts of I021/260 below it means the
    // resolution advisory.
    if (v.present)
        text_format(text, size, "RA:%.2fDEG", v.raw * kRollLsb);
}

// ======================= I021/260 ACAS Resolution Advisory Report =======================
// The 56 bits of the aircraft's ACAS resolution advisory: as a 1090 ES broadcast they
// start with message type 28, subtype 2; the rest is laid out as the BDS 3,0 register
// (active advisories, complements, terminated and multiple-threat flags, the threat).

void ast_dataitem_021_260_init(ast_dataitem_021_260_t* value)
{
    init_zero(value);
}

ast_dataitem_021_260_t ast_dataitem_021_260_decode(ast_dataitem_t item)
{
    ast_dataitem_021_260_t value{};
    if (!fixed_item_is(item, kId260, 7))
        return value;
    const uint8_t* o = item.data;
    // The top five bits are the type and the low three the subtype. 0xE2 splits into 28 and 2, the
    // pair that marks a broadcast.
    value.typ = o[0] >> 3;
    value.styp = o[0] & 7;
    value.broadcast = o[0] == 0xE2;
    // The register decoder supplies the flags and the threat type, while the longer fields are cut
    // from the octets below. If it finds no advisory, the value goes back with present 0 although
    // the type, subtype and broadcast fields are already filled, so callers must test present
    // first.
    const ast_bds_30_t ra = ast_bds_30_decode(ast_bds_decode(o, 7, 0x30));
    if (!ra.present)
        return value;
    value.ra_active = ra.ara_active;
    value.rat = ra.ra_terminated;
    value.mte = ra.multiple_threat;
    value.tti = static_cast<int32_t>(ra.threat_type);
    // Fourteen bits: all of octet 1 and the top six of octet 2. With only the first of them set
    // the result is 0x2000.
    value.ara = o[1] << 6 | o[2] >> 2;
    // The four complement bits straddle two octets: the low two of octet 2, then the top two of
    // octet 3.
    value.rac = (o[2] & 3) << 2 | o[3] >> 6;
    uint32_t tid = 0;
    // The threat data is the last 26 bits: the four octets from o + 3, less the six leading bits
    // taken by two complement bits, the two flags and the two-bit threat type.
    catalex::bits::read_uint_be_bits(&tid, o + 3, 4, 6);
    value.tid = tid;
    value.present = 1;
    return value;
}

void ast_dataitem_021_260_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_260_t v = ast_dataitem_021_260_decode(item);
    if (!v.present)
        return;
    // Words appends at the end of what the text holds, so it relies on text_reset having run
    // first.
    Words words(text, size);
    if (v.broadcast)
        words.add("BCAST ");
    // An active advisory takes precedence: when both flags are set only RA_ACTIVE is written.
    if (v.ra_active)
        words.add("RA_ACTIVE ");
    else if (v.rat)
        words.add("RA_TERM ");
    // Threat types other than 1 and 2 add no word.
    if (v.tti == 2)
        words.add("THRT:MODE_AC ");
    else if (v.tti == 1)
        words.add(Cell<16>("THRT:%06X ", v.tid & 0xFFFFFF));
    // Removes the blank after the last word, as in "BCAST RA_ACTIVE THRT:MODE_AC", or writes the
    // fallback when no word was added.
    words.finish("NO_INFO");
}

void ast_dataitem_021_260_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_260_t v = ast_dataitem_021_260_decode(item);
    if (!v.present || !html.usable())
        return;
    using C = Cell<48>;
    html.heading("I021/260 - ACAS Resolution Advisory Report");
    // The octets are read straight from the item here, which relies on the decode above having
    // accepted it with its length of 7.
    html.bin_table(item.data, 7);
    html.paragraph("");
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    // Bits are numbered downwards from 56 in this table, so Bit[1] is the last one sent; the other
    // tables of this module count upwards from 0.
    html.row("Bit[56-52]", "TYP", "MESSAGE_TYPE",
             v.broadcast ? C("%d (AIRCRAFT_STATUS)", v.typ) : C("%d", v.typ));
    html.row("Bit[51-49]", "STYP", "MESSAGE_SUBTYPE",
             v.broadcast ? C("%d (TCAS_RA_BROADCAST)", v.styp) : C("%d", v.styp));
    html.row("Bit[48-35]", "ARA", "ACTIVE_RESOLUTION_ADVISORIES", C("0x%04X", v.ara));
    html.row("Bit[34-31]", "RAC", "RESOLUTION_ADVISORY_COMPLEMENT", C("0x%X", v.rac));
    html.row("Bit[30]", "RAT", "RA_TERMINATED", v.rat ? "TRUE" : "FALSE");
    html.row("Bit[29]", "MTE", "MULTIPLE_THREAT_ENCOUNTER", v.mte ? "TRUE" : "FALSE");
    html.row("Bit[28-27]", "TTI", "THREAT_TYPE_INDICATOR",
             ast_threat_type_to_str(static_cast<unsigned>(v.tti)));
    // How the identity is printed depends on the threat type, and types without one show dashes.
    // Each branch builds a C because the branches of a conditional expression need a common type.
    html.row("Bit[26-1]", "TID", "THREAT_IDENTITY_DATA",
             v.tti == 2   ? C("0x%08X", v.tid)
             : v.tti == 1 ? C("%06X", v.tid & 0xFFFFFF)
                          : C("---"));
    // This row describes no bits of the item, hence the dashes; its text follows from the first
    // octet alone.
    html.row("---", "---", "LAYOUT",
             v.broadcast ? "1090ES_TCAS_RA_BROADCAST (VER >= 2.1)" : "56-BIT_ARA (VER <= 2.2)");
    html.table_end();
}

} // extern "C"
