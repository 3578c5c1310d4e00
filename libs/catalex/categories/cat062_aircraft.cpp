// I062/380 Aircraft Derived Data: what the aircraft itself told the ground, through
// Mode S replies (Comm-B registers) or ADS-B squitters, copied into the system track:
// its address and callsign, the autopilot's selected altitudes, air and ground speeds,
// rates, weather it measures, its ACAS advisory and any raw Comm-B registers.
#include "cat062_internal.h"
#include "module_common.h"

#include <iterator>

using namespace catalex::items;
using catalex::cat062::table;
using catalex::module::flag_text;
using catalex::module::Line;

namespace {

// Passed to fill_compound as the item number, and used again in address_detail for the small item
// built around the address octets.
constexpr uint32_t kId380 = 62380;
// A full circle over 65536 steps, so an unsigned 16-bit raw value covers 0 to just under 360
// degrees; raw 16384 gives 90.
constexpr double kAngleLsb = 360.0 / 65536.0;      // degrees
// 3600 seconds / 16384 = 0.2197265625, which a double holds exactly, so raw 1024 gives exactly 225
// knots.
constexpr double kSpeedLsb = 0.2197265625;         // 2^-14 NM/s in knots
// Half a circle over 2^23 steps, which lets a signed 24-bit value span -180 to just under 180
// degrees; raw 4194304 gives 90.
constexpr double kPositionLsb = 180.0 / 8388608.0; // 180/2^23 degrees
// Limits the index into v.mb.bds while decoding and, through the clamped count, in the texts.
// Raising it needs a bds array at least that long.
constexpr unsigned kMaxRegisters = 8;

using Value = ast_dataitem_062_380_t;

// Reads a signed big-endian field from n octets, leaving out skipped_bits leading bits. With 2
// octets and 3 skipped, the flags in front drop away and a 13-bit number remains, -4096 to 4095.
int32_t signed_bits(const uint8_t* octets, int n, int skipped_bits)
{
    int32_t value = 0;
    catalex::bits::read_int_be_bits(&value, octets, n, skipped_bits);
    return value;
}

// The first octet is the most significant: 0x12 0x34 gives 0x1234. It reads exactly two octets and
// checks no length.
uint32_t u16(const uint8_t* octets)
{
    return static_cast<uint32_t>(octets[0]) << 8 | octets[1];
}

// One subfield's octets into its group. Subfields are numbered as in the primary
// subfield; the sizes were checked by the split.
void decode_subfield(Value& v, unsigned n, const ast_subfield_t& sf)
{
    const uint8_t* d = sf.data;
    switch (n) {
    case 1:
        v.adr.present = 1;
        std::memcpy(v.adr.octets, d, 3);
        // The first octet goes to bits 23-16 and the other two fill the low half: 3C 65 AC becomes
        // 0x3C65AC. The octets are kept as well, because the summary and the country lookup work
        // from them.
        v.adr.address = static_cast<uint32_t>(d[0]) << 16 | u16(d + 1);
        break;
    case 2: {
        // Eight 6-bit ICAO characters, as in Mode S identification.
        const ast_dataitem_aircraft_id_t id =
            ast_dataitem_aircraft_id_decode(ast_dataitem_t{d, 6, 0, 1});
        v.id.present = 1;
        // Fills the whole destination, so the decoder's array must be at least as long. The
        // summary prints this text with %s and therefore relies on the terminator being copied
        // with it.
        std::memcpy(v.id.text, id.aircraft_id, sizeof v.id.text);
        break;
    }
    case 3:
        // The braces replace the whole group, its lsb included, so the scale that constants() sets
        // has to be given again. Raw 0x4000 becomes 90 degrees.
        v.mhg = {1, u16(d), kAngleLsb, u16(d) * kAngleLsb};
        break;
    case 4:
        // IM chooses the unit: indicated airspeed in 2^-14 NM/s, or Mach in thousandths.
        v.ias.present = 1;
        // The top bit is IM and the other 15 are the value. 0x8320 has IM set and raw 800, so Mach
        // 0.800; with IM clear, raw 1024 is 225 knots. The member for the unit not chosen is left
        // as it was, so readers must test im first.
        v.ias.im = d[0] >> 7;
        v.ias.raw = u16(d) & 0x7FFF;
        if (v.ias.im)
            v.ias.mach = v.ias.raw * v.ias.mach_lsb;
        else
            v.ias.ias = v.ias.raw * v.ias.ias_lsb;
        break;
    case 5:
        v.tas = {1, u16(d)};
        break;
    case 6:
        v.sal.present = 1;
        // One flag bit, two source bits, then a signed 13-bit altitude in 25 ft steps. A5 78 gives
        // sas 1, source code 1 and raw 1400, which is 35000 ft. The altitude stays an integer
        // because the step is a whole number of feet.
        v.sal.sas = d[0] >> 7;
        v.sal.source = ast_selected_altitude_source_from_int((d[0] >> 5) & 3);
        v.sal.raw = signed_bits(d, 2, 3);
        v.sal.altitude = v.sal.raw * 25;
        break;
    case 7:
        v.fss.present = 1;
        // Same split as subfield 6, but here the three leading bits are separate mode flags. The
        // signed 13 bits after them reach from -102400 to 102375 ft.
        v.fss.mv = d[0] >> 7;
        v.fss.ah = (d[0] >> 6) & 1;
        v.fss.am = (d[0] >> 5) & 1;
        v.fss.raw = signed_bits(d, 2, 3);
        v.fss.altitude = v.fss.raw * 25;
        break;
    case 8:
        // Its FX chain was sized by the split; only the first octet has fields.
        v.tis = {1, uint8_t(d[0] >> 7), uint8_t((d[0] >> 6) & 1)};
        break;
    case 9:
        v.tid = {1, d[0]};
        break;
    case 10:
        v.com.present = 1;
        // The capability code takes the top three bits and the flight status the next three; the
        // low two bits are spare and dropped by the shift.
        v.com.com = ast_transponder_comm_cap_from_int(d[0] >> 5);
        v.com.stat = ast_radar_flight_status_from_int((d[0] >> 2) & 7);
        v.com.ssc = d[1] >> 7;
        v.com.arc = (d[1] >> 6) & 1;
        v.com.aic = (d[1] >> 5) & 1;
        v.com.b1a = (d[1] >> 4) & 1;
        v.com.b1b = d[1] & 0x0F;
        break;
    case 11:
        v.sab.present = 1;
        // The first octet packs three 2-bit codes and the ground bit, from the top down. Its
        // lowest bit and the upper five bits of the second octet are spare, hence the mask of 7 on
        // the status.
        v.sab.ac = ast_acas_status_from_int(d[0] >> 6);
        v.sab.mn = ast_multi_navids_status_from_int((d[0] >> 4) & 3);
        v.sab.dc = ast_diff_correction_status_from_int((d[0] >> 2) & 3);
        v.sab.gbs = (d[0] >> 1) & 1;
        v.sab.stat = ast_emergency_status_from_int(d[1] & 7);
        break;
    case 12:
        // The ACAS resolution advisory is the MB field of register 3,0.
        v.acs = {1, ast_bds_decode(d, 7, 0x30)};
        break;
    case 13:
    case 14: {
        // Both vertical rates share one layout, so a single body fills the group that n selects.
        // The reference matters: a copy would lose the result. Raw -256 gives -1600 ft/min, and
        // the scale must already have been set by constants().
        auto& rate = n == 13 ? v.bvr : v.gvr;
        rate.present = 1;
        rate.raw = signed_bits(d, 2, 0);
        rate.rate = rate.raw * rate.lsb;
        break;
    }
    case 15:
        v.ran.present = 1;
        v.ran.raw = signed_bits(d, 2, 0);
        // Signed hundredths of a degree: raw -2500 is -25 degrees.
        v.ran.angle = v.ran.raw * v.ran.lsb;
        break;
    case 16:
        // Rate of turn: a signed 7-bit field in bits 8-2 of the second octet.
        v.tar.present = 1;
        v.tar.ti = d[0] >> 6;
        // The cast to a signed type comes before the shift so that the sign survives while the
        // spare low bit is dropped. 0xF4 is -12, shifted to -6, which is -1.5 degrees per second;
        // without the cast it would come out as 122.
        v.tar.raw = static_cast<int8_t>(d[1]) >> 1;
        v.tar.rate = v.tar.raw * v.tar.lsb;
        break;
    case 17:
        v.tan = {1, u16(d), kAngleLsb, u16(d) * kAngleLsb};
        break;
    case 18:
        v.gsp.present = 1;
        v.gsp.raw = signed_bits(d, 2, 0);
        // Raw 2048 is an eighth of a nautical mile per second, or 450 knots.
        v.gsp.speed = v.gsp.raw * v.gsp.lsb;
        break;
    case 19:
        v.vun = {1, d[0]};
        break;
    case 20:
        v.met.present = 1;
        // The four validity bits are stored beside the values and do not hold back the decoding:
        // wind, temperature and turbulence are filled even when their bit is clear, so a user of
        // the group has to look at the flags.
        v.met.ws_valid = d[0] >> 7;
        v.met.wd_valid = (d[0] >> 6) & 1;
        v.met.tmp_valid = (d[0] >> 5) & 1;
        v.met.trb_valid = (d[0] >> 4) & 1;
        v.met.wind_speed = u16(d + 1);
        v.met.wind_direction = u16(d + 3);
        // Signed quarters of a degree Celsius: raw -226 is -56.5.
        v.met.temperature_raw = signed_bits(d + 5, 2, 0);
        v.met.temperature = v.met.temperature_raw * v.met.temperature_lsb;
        v.met.turbulence = d[7];
        break;
    case 21:
        v.emc = {1, ast_emitter_category_from_int(d[0])};
        break;
    case 22:
        v.pos.present = 1;
        // Latitude comes first, then longitude, three octets apiece and both signed, with the same
        // step for the two.
        v.pos.latitude_raw = signed_bits(d, 3, 0);
        v.pos.longitude_raw = signed_bits(d + 3, 3, 0);
        v.pos.latitude = v.pos.latitude_raw * v.pos.latitude_lsb;
        v.pos.longitude = v.pos.longitude_raw * v.pos.longitude_lsb;
        break;
    case 23:
        v.gal.present = 1;
        v.gal.raw = signed_bits(d, 2, 0);
        // Signed steps of 6.25 ft, so heights below zero are possible; raw 5600 is 35000 ft.
        v.gal.altitude = v.gal.raw * v.gal.lsb;
        break;
    case 24:
        v.pun = {1, uint32_t(d[0] & 0x0F)};
        break;
    case 25: {
        // REP groups of 8 octets: 7 octets of a Comm-B register, then its BDS code.
        v.mb.present = 1;
        v.mb.count = d[0];
        // The clamp has to come before the loop and before any text is made, since both run up to
        // count. A count of 9 is logged from the untouched octet and the first 8 registers are
        // kept.
        if (v.mb.count > kMaxRegisters) {
            ast_log(AST_LOG_WARNING, "I062/380 SF#25 BDS count %u exceeds max %u, clamped.",
                    static_cast<unsigned>(d[0]), kMaxRegisters);
            v.mb.count = kMaxRegisters;
        }
        // The last octet the loop reads is d[8 * count], so the subfield needs at least 8 * count
        // + 1 octets: 17 for two registers.
        if (v.mb.count != 0 && sf.length > 8 * v.mb.count)
            for (uint64_t i = 0; i < v.mb.count; ++i)
                v.mb.bds[i] = ast_bds_decode(d + 1 + 8 * i, 7, d[8 + 8 * i]);
        break;
    }
    case 26:
        v.iar = {1, u16(d)};
        break;
    case 27:
        // The right-hand side is built completely before it is assigned, so the old lsb is read
        // first and survives the replacement. It depends on constants() having run; raw 100 is
        // then Mach 0.8.
        v.mac = {1, u16(d), v.mac.lsb, u16(d) * v.mac.lsb};
        break;
    case 28:
        // The low 12 bits count tenths of a millibar above 800, so raw 2132 means 1013.2 mb. The
        // four spare bits on top are masked off, and lsb is carried over as for the Mach number.
        v.bps = {1, u16(d) & 0x0FFF, v.bps.lsb, (u16(d) & 0x0FFF) * v.bps.lsb + 800.0};
        break;
    default:
        break;
    }
}

// Sets the scale factors and must run before decode_subfield, which multiplies by many of them
// straight from the value. It covers groups whose subfield may be absent, so their lsb is filled
// too. The 25 ft altitudes are scaled by a literal in the decoder, which has to agree with the lsb
// given here.
void constants(Value& v)
{
    v.mhg.lsb = kAngleLsb;
    v.ias.ias_lsb = kSpeedLsb;
    v.ias.mach_lsb = 0.001;
    v.sal.lsb = 25.0;
    v.fss.lsb = 25.0;
    v.bvr.lsb = 6.25;
    v.gvr.lsb = 6.25;
    v.ran.lsb = 0.01;
    v.tar.lsb = 0.25;
    v.tan.lsb = kAngleLsb;
    v.gsp.lsb = kSpeedLsb;
    v.met.temperature_lsb = 0.25;
    v.pos.latitude_lsb = kPositionLsb;
    v.pos.longitude_lsb = kPositionLsb;
    v.gal.lsb = 6.25;
    v.mac.lsb = 0.008;
    v.bps.lsb = 0.1;
}

// ---- texts ----

constexpr const char* kTurn[] = {"N/A", "LEFT", "RIGHT", "STRAIGHT"};

// Writes the one-line text of subfield n, numbered as in decode_subfield. It does not test the
// present flags: asked for an absent subfield, it prints whatever the group holds. Subfield 28 is
// served by the default branch.
void summary(char* text, size_t size, const Value& v, unsigned n)
{
    char bds[16];
    switch (n) {
    case 1:
        // Two digits per octet keep leading zeros, so an address always shows six digits.
        text_format(text, size, "%.2X%.2X%.2X", v.adr.octets[0], v.adr.octets[1], v.adr.octets[2]);
        break;
    case 2:
        text_format(text, size, "%s", v.id.text);
        break;
    case 3:
        text_format(text, size, "%03.2f DEG", v.mhg.heading);
        break;
    case 4:
        if (v.ias.im)
            text_format(text, size, "%.3f MACH", v.ias.mach);
        else
            text_format(text, size, "%.2f KT", v.ias.ias);
        break;
    case 5:
        text_format(text, size, "%u KT", v.tas.speed);
        break;
    case 6:
        // The source code is shown when the sas bit says one was provided; otherwise its two bits
        // are ignored. The precision cuts a long source name to 15 characters.
        text_format(text, size, "SAL:%d FT SRC:%.15s", v.sal.altitude,
                    v.sal.sas ? ast_selected_altitude_source_to_str(v.sal.source, 0)
                              : "NOT_PROVIDED");
        break;
    case 7:
        text_format(text, size, "%d FT", v.fss.altitude);
        break;
    case 8:
        text_format(text, size, "%s %s", v.tis.nav ? "UNAVAILABLE" : "AVAILABLE",
                    v.tis.nvb ? "INVALID" : "VALID");
        break;
    case 9:
        text_format(text, size, "TIP:%zu", static_cast<size_t>(v.tid.rep));
        break;
    case 10:
        text_format(text, size, "COM:%s FS:%s", ast_transponder_comm_cap_to_str(v.com.com),
                    ast_radar_flight_status_to_str(v.com.stat));
        break;
    case 11:
        text_format(text, size, "%s EMG:%s", v.sab.gbs ? "GBS" : "NO_GBS",
                    ast_emergency_status_to_str(v.sab.stat));
        break;
    case 12:
        // The register is fixed for this subfield, so the line names its type and leaves the
        // advisory's content to the detail text.
        ast_bds_type_to_str_simple(text, size, 0x30);
        break;
    case 13:
        text_format(text, size, "%.2f FT/M", v.bvr.rate);
        break;
    case 14:
        text_format(text, size, "%.2f FT/M", v.gvr.rate);
        break;
    case 15:
        text_format(text, size, "%03.2f DEG", v.ran.angle);
        break;
    case 16:
        text_format(text, size, "%.2f DEG/SEC", v.tar.rate);
        break;
    case 17:
        text_format(text, size, "%03.2f DEG", v.tan.angle);
        break;
    case 18:
        text_format(text, size, "%.2f KT", v.gsp.speed);
        break;
    case 19:
        text_format(text, size, "%u", v.vun.category);
        break;
    case 20:
        text_format(text, size, "WS:%u KT WD:%u DEG TMP:%f C", v.met.wind_speed,
                    v.met.wind_direction, v.met.temperature);
        break;
    case 21:
        text_format(text, size, "%s", ast_emitter_category_to_str(v.emc.category, 0));
        break;
    case 22:
        ast_latlon_to_dms_str(text, size, v.pos.latitude, v.pos.longitude);
        break;
    case 23:
        text_format(text, size, "%.2f FT", v.gal.altitude);
        break;
    case 24:
        text_format(text, size, "%u", v.pun.category);
        break;
    case 25: {
        // Every register adds its code and a space, and trim() then removes the space left at the
        // end.
        Line line(text, size);
        line.add("BDS:");
        for (uint64_t i = 0; i < v.mb.count; ++i) {
            ast_bds_type_to_str_simple(bds, sizeof bds, v.mb.bds[i].code);
            line.add(Cell<20>("%s ", bds));
        }
        line.trim();
        break;
    }
    case 26:
        text_format(text, size, "%d KT", static_cast<int>(v.iar.speed));
        break;
    case 27:
        text_format(text, size, "%.3f MACH", v.mac.mach);
        break;
    default:
        text_format(text, size, "%.1f MB", v.bps.pressure);
        break;
    }
}

// A register's heading, its bit table and its own detail.
void register_detail(Html& html, const ast_bds_t& bds)
{
    char code[16];
    ast_bds_type_to_str(code, sizeof code, bds.code);
    ast_html_heading(html.end(), html.room(), "%s - %s", code, ast_bds_get_name(bds.code));
    // A register without data gets a length of zero, so the bit table is not told to read seven
    // octets through a null pointer.
    html.bin_table(bds.data, bds.data != nullptr ? 7 : 0);
    html.paragraph("");
    ast_bds_get_detail_html(html.end(), html.room(), bds);
}

// Rows for both vertical rates. The metric row starts from the raw count: 6.25 ft is 1.905 m, so
// raw 256 shows as 1600.00 ft and 487.68 m per minute.
void rate_rows(Html& html, int32_t raw, double rate)
{
    html.row("Bit[0-15]", "VERTICAL_RATE LSB=6.25FT/M", Cell<12>("%d", raw));
    html.row("Bit[0-15]", "VERTICAL_RATE LSB=FT/M", Cell<20>("%.2f", rate));
    html.row("Bit[0-15]", "VERTICAL_RATE LSB=METER/M", Cell<20>("%.2f", raw * 1.905));
}

void address_detail(char* text, size_t size, const Value& v)
{
    Html html(text, size);
    html.paragraph(Cell<40>("ICAO 24-bit address: %.6X", v.adr.address));
    // The country paragraph, when the host registered its address-block lookup.
    ast_dataitem_target_address_get_detail_html(html.end(), html.room(),
                                                ast_dataitem_t{v.adr.octets, 3, kId380, 1});
}

// Shows one position in several notations: degrees, minutes and seconds at three precisions, then
// decimal degrees, then four map links.
void position_detail(char* text, size_t size, const Value& v)
{
    const double lat = v.pos.latitude, lon = v.pos.longitude;
    char dms[3][40];
    ast_latlon_to_dms_str(dms[0], sizeof dms[0], lat, lon);
    ast_latlon_to_dms_str_2dec(dms[1], sizeof dms[1], lat, lon);
    ast_latlon_to_dms_str_6dec(dms[2], sizeof dms[2], lat, lon);
    table(text, size, "Octet", [&](Html& html) {
        for (const char* d : dms)
            html.row("Octet[1-6]", "WGS84_COORDINATES", d);
        html.row("Octet[1-6]", "WGS84_COORDINATES", Cell<48>("%02.6f, %03.6f", lat, lon));
        for (unsigned service = 1; service <= 4; ++service) {
            char link[1024];
            // Starts as an empty string, so the row still has a valid text if the link function
            // writes nothing.
            link[0] = '\0';
            ast_html_map_link(link, sizeof link, service, lat, lon);
            html.row("Octet[1-6]", "WGS84_COORDINATES", link);
        }
    });
}

// Goes through the registers twice: first an index table of codes and names, then the full detail
// of each. The table is closed in between because register_detail writes headings of its own. Both
// loops rely on the count clamped by the decoder.
void registers_detail(char* text, size_t size, const Value& v)
{
    Html html(text, size);
    html.heading("BDS List");
    html.table_begin();
    html.header("BDS", "Name");
    char code[16];
    for (uint64_t i = 0; i < v.mb.count; ++i)
        html.row(ast_bds_type_to_str(code, sizeof code, v.mb.bds[i].code),
                 ast_bds_get_name(v.mb.bds[i].code));
    html.table_end();
    for (uint64_t i = 0; i < v.mb.count; ++i)
        register_detail(html, v.mb.bds[i]);
}

// Writes the HTML detail of subfield n, with the same numbering, default branch and lack of a
// presence test as summary(). Bit labels count from the most significant bit of the first octet,
// the reverse of the decoder's shifts: Bit[0] is d[0] >> 7. Where raw and scaled values both
// appear, the raw row comes first.
void detail(char* text, size_t size, const Value& v, unsigned n)
{
    switch (n) {
    case 1:
        address_detail(text, size, v);
        return;
    case 2:
        table(text, size, "Bit", [&](Html& html) {
            for (int k = 1; k <= 8; ++k) {
                // A row takes C strings, so the single character gets its own terminator.
                // Character k occupies six bits from 6(k-1); for k = 2 the label is Bit[6-11].
                const char c[2] = {v.id.text[k - 1], '\0'};
                html.row(Cell<16>("Bit[%d-%d]", 6 * (k - 1), 6 * k - 1), Cell<8>("CHAR_%d", k), c);
            }
        });
        return;
    case 3:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "MAGNETIC_HEADING LSB=0.0055 DEG",
                     Cell<12>("%d", int(v.mhg.raw)));
            html.row("Bit[0-15]", "MAGNETIC_HEADING LSB=DEG", Cell<20>("%3.2f", v.mhg.heading));
        });
        return;
    case 4:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0]", "TYPE", v.ias.im ? "MACH" : "IAS");
            if (v.ias.im) {
                html.row("Bit[1-15]", "MACH LSB=0.001 MACH", Cell<12>("%u", v.ias.raw));
                html.row("Bit[1-15]", "MACH LSB=MACH", Cell<20>("%.3f", v.ias.mach));
            } else {
                html.row("Bit[1-15]", "INDICATED_AIR_SPEED LSB=2^-14 NM/SEC",
                         Cell<12>("%u", v.ias.raw));
                html.row("Bit[1-15]", "INDICATED_AIR_SPEED LSB=KT", Cell<20>("%.2f", v.ias.ias));
            }
        });
        return;
    case 5:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "TRUE_AIR_SPEED LSB=KT", Cell<12>("%u", v.tas.speed));
        });
        return;
    case 6:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0]", "SOURCE_PROVIDED", flag_text(v.sal.sas));
            html.row("Bit[1-2]", "SOURCE", ast_selected_altitude_source_to_str(v.sal.source, 0));
            html.row("Bit[3-15]", "ALTITUDE LSB=25 FT", Cell<12>("%d", v.sal.raw));
            html.row("Bit[3-15]", "ALTITUDE LSB=FT", Cell<12>("%d", v.sal.altitude));
        });
        return;
    case 7:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0]", "MANAGE_VERTICAL_MODE", flag_text(v.fss.mv));
            html.row("Bit[1]", "ALTITUDE_HOLD", flag_text(v.fss.ah));
            html.row("Bit[2]", "APPROACH_MODE", flag_text(v.fss.am));
            html.row("Bit[3-15]", "ALTITUDE LSB=25 FT", Cell<12>("%d", v.fss.raw));
            html.row("Bit[3-15]", "ALTITUDE LSB=FT", Cell<12>("%d", v.fss.altitude));
        });
        return;
    case 8:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0]", "TRAJECTORY_INTENT_UNAVAILABLE", flag_text(v.tis.nav));
            html.row("Bit[1]", "TRAJECTORY_INTENT_INVALID", flag_text(v.tis.nvb));
            html.row("Bit[2-6]", "SPARE", "0");
            html.row("Bit[7]", "FX", "0");
        });
        return;
    case 9: {
        Html html(text, size);
        html.heading("Trajectory Intent Point List");
        return;
    }
    case 10: {
        // Room for eight binary digits and the terminator. Two buffers keep the two bit strings
        // apart.
        char b1a[9], b1b[9];
        Html html(text, size);
        // Built by hand because its rows have four cells, where those passed to table() have
        // three.
        html.table_begin();
        html.header("Bit", "ID", "Item", "Value");
        html.row("Bit[0-2]", "COM", "COMMUNICATION_CAPABILITY",
                 ast_transponder_comm_cap_to_str(v.com.com));
        html.row("Bit[3-5]", "STAT", "FLIGHT_STATUS", ast_radar_flight_status_to_str(v.com.stat));
        html.row("Bit[6-7]", "---", "SPARE", "0");
        html.row("Bit[8]", "SSC", "SPECIFIC_SERVICE_CAPABILITY", flag_text(v.com.ssc));
        html.row("Bit[9]", "ARC", "ALTITUDE_REPORTING_CAPABILITY", v.com.arc ? "25FT" : "100FT");
        html.row("Bit[10]", "AIC", "ACID_CAPABILITY", flag_text(v.com.aic));
        html.row("Bit[11]", "B1A", "BDS10_BIT16", ast_byte_to_bin_str(b1a, sizeof b1a, v.com.b1a));
        html.row("Bit[12-15]", "B1B", "BDS10_BIT37-40",
                 ast_byte_to_bin_str(b1b, sizeof b1b, v.com.b1b));
        html.table_end();
        return;
    }
    case 11:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-1]", "ACAS_STATUS", ast_acas_status_to_str(v.sab.ac));
            html.row("Bit[2-3]", "MULTIPLE_NAVIDS_STATUS",
                     ast_multi_navids_status_to_str(v.sab.mn));
            html.row("Bit[4-5]", "DIFFERENTIAL_CORRECTION_STATUS",
                     ast_diff_correction_status_to_str(v.sab.dc));
            html.row("Bit[6]", "GROUND_BIT_SET", flag_text(v.sab.gbs));
            html.row("Bit[7-12]", "SPARE", "0");
            html.row("Bit[13-15]", "FLIGHT_STATUS", ast_emergency_status_to_str(v.sab.stat));
        });
        return;
    case 12: {
        Html html(text, size);
        register_detail(html, v.acs.bds);
        return;
    }
    case 13:
        table(text, size, "Bit", [&](Html& html) { rate_rows(html, v.bvr.raw, v.bvr.rate); });
        return;
    case 14:
        table(text, size, "Bit", [&](Html& html) { rate_rows(html, v.gvr.raw, v.gvr.rate); });
        return;
    case 15:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "ROLL_ANGLE LSB=0.01DEG", Cell<12>("%d", v.ran.raw));
            html.row("Bit[0-15]", "ROLL_ANGLE LSB=DEG", Cell<20>("%03.2f", v.ran.angle));
        });
        return;
    case 16:
        table(text, size, "Bit", [&](Html& html) {
            // The mask keeps the index inside kTurn whatever ti holds.
            html.row("Bit[0-1]", "TURN_INDICATOR", kTurn[v.tar.ti & 3]);
            html.row("Bit[2-7]", "SPARE", "0");
            html.row("Bit[8-14]", "RATE_OF_TURN LSB=1/4 DEG/SEC", Cell<12>("%d", v.tar.raw));
            html.row("Bit[8-14]", "RATE_OF_TURN LSB=DEG/SEC", Cell<20>("%f", v.tar.rate));
            html.row("Bit[15]", "SPARE", "0");
        });
        return;
    case 17:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "TRACK_ANGLE LSB=360/2^16 DEG", Cell<12>("%d", int(v.tan.raw)));
            html.row("Bit[0-15]", "TRACK_ANGLE LSB=DEG", Cell<20>("%03.2f", v.tan.angle));
        });
        return;
    case 18:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "GROUND_SPEED LSB=2^-14 NM/SEC", Cell<12>("%d", v.gsp.raw));
            // Worked from the raw count, since the stored speed is already in knots: 2048 / 16384
            // is 0.125 NM/s.
            html.row("Bit[0-15]", "GROUND_SPEED LSB=NM/SEC", Cell<20>("%f", v.gsp.raw / 16384.0));
            html.row("Bit[0-15]", "GROUND_SPEED LSB=KT", Cell<20>("%.2f", v.gsp.speed));
        });
        return;
    case 19:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "VELOCITY_UNCERTAINTY_CATEGORY", Cell<12>("%u", v.vun.category));
        });
        return;
    case 20:
        table(text, size, "Octet/Bit", [&](Html& html) {
            html.row("Octet[0]/Bit[0]", "WIND_SPEED_VALID", flag_text(v.met.ws_valid));
            html.row("Octet[0]/Bit[1]", "WIND_DIRECTION_VALID", flag_text(v.met.wd_valid));
            html.row("Octet[0]/Bit[2]", "TEMPERATURE_VALID", flag_text(v.met.tmp_valid));
            html.row("Octet[0]/Bit[3]", "TURBULENCE_VALID", flag_text(v.met.trb_valid));
            html.row("Octet[0]/Bit[4-7]", "SPARE", "0");
            html.row("Octet[1-2]", "WIND_SPEED LSB:KT", Cell<12>("%u", v.met.wind_speed));
            html.row("Octet[3-4]", "WIND_DIRECTION LSB:DEG", Cell<12>("%u", v.met.wind_direction));
            html.row("Octet[5-6]", "TEMPERATURE LSB:0.25 CELSIUS",
                     Cell<12>("%d", v.met.temperature_raw));
            html.row("Octet[5-6]", "TEMPERATURE LSB:CELSIUS", Cell<20>("%f", v.met.temperature));
            html.row("Octet[7]", "TURBULENCE", Cell<12>("%u", v.met.turbulence));
        });
        return;
    case 21: {
        Html html(text, size);
        html.table_begin();
        html.header("Bit", "Item", "Value", "Description");
        // Another four-cell table, with the category's number and its description side by side.
        // The summary asks for the category text with 0 as the second argument, this row with 1.
        html.row("Bit[0-15]", "EMITTER_CATEGORY", Cell<12>("%d", int(v.emc.category)),
                 ast_emitter_category_to_str(v.emc.category, 1));
        html.table_end();
        return;
    }
    case 22:
        position_detail(text, size, v);
        return;
    case 23:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "GEO_ALTITUDE LSB=6.25FT", Cell<12>("%d", v.gal.raw));
            html.row("Bit[0-15]", "GEO_ALTITUDE LSB=FT", Cell<20>("%.2f", v.gal.altitude));
            // The same 6.25 ft to 1.905 m conversion as in rate_rows: raw 5600 is 10668.00 m.
            html.row("Bit[0-15]", "GEO_ALTITUDE LSB=M", Cell<20>("%.2f", v.gal.raw * 1.905));
        });
        return;
    case 24:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "POSITION_UNCERTAINTY", Cell<12>("%u", v.pun.category));
        });
        return;
    case 25:
        registers_detail(text, size, v);
        return;
    case 26:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "INDICATED_AIR_SPEED LSB=KT", Cell<12>("%d", int(v.iar.speed)));
        });
        return;
    case 27:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-15]", "MACH LSB=0.008 MACH", Cell<12>("%d", int(v.mac.raw)));
            html.row("Bit[0-15]", "MACH LSB=MACH", Cell<20>("%f", v.mac.mach));
        });
        return;
    default:
        table(text, size, "Bit", [&](Html& html) {
            html.row("Bit[0-3]", "SPARE", "0");
            // The raw row leaves out the 800 mb base, while the next row includes it: 2132 appears
            // beside 1013.2.
            html.row("Bit[4-15]", "BPS BASE=800 MB LSB=0.1 MB", Cell<12>("%u", v.bps.raw));
            html.row("Bit[4-15]", "BPS LSB=MB", Cell<20>("%.1f", v.bps.pressure));
        });
        return;
    }
}

} // namespace

// Hands the scale factors and both text functions to the item's definition; the decoder is passed
// separately in fill_380.
AST_062_IN_PLACE_ITEM(380, ast_dataitem_062_380_t, constants, summary, detail)

void catalex::cat062::fill_380(ast_dataitem_062_380_t& value, const ast_dataitem_t& item, Held held)
{
    // 28 is the highest subfield number and has to agree with the layout table and the switches
    // above. A new subfield needs a case in decode_subfield, summary and detail, or the two texts
    // would show it as barometric pressure through their default branches.
    fill_compound<kId380, 28, Value, constants, decode_subfield>(value, item, held,
                                                                 layouts::kI062_380);
}
