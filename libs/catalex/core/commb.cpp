// Mode S Comm-B registers. A transponder keeps 56-bit registers, each named by a BDS
// code (two hex digits, BDS1 and BDS2: 4,0 is "selected vertical intention"); a ground
// interrogator reads one per Comm-B reply and ASTERIX passes the 56 MB bits on with the
// code. The extended squitter (ADS-B) messages use the same 56-bit layouts for their ME
// field, so BDS 0,5, 0,8 and 0,9 are the ADS-B position, identification and velocity.
//
// MB bits are numbered 1 (most significant bit of the first octet) to 56, as the Mode S
// register tables number them.
#include "commb.h"
#include "items_common.h"

#include <bit>
#include <cmath>
#include <cstring>

using namespace catalex;
using namespace catalex::items;

namespace {

constexpr uint64_t kMbOctets = 7;

// The 56 MB bits of one register, read once: MB bit 1 is bit 55 of the value, so a field
// is one shift and mask (reading the octets again for every field cost more than the
// decoding itself).
class Mb
{
public:
    explicit Mb(const uint8_t* mb)
    {
        // Octets 1-4 and 5-6 as two big-endian loads; a register is only 7 octets long.
        uint32_t high;
        uint16_t middle;
        std::memcpy(&high, mb, sizeof high);
        std::memcpy(&middle, mb + 4, sizeof middle);
        all_ = uint64_t{big_endian(high)} << 24 | uint64_t{big_endian(middle)} << 8 | mb[6];
    }

    // count (1..32) bits starting at MB bit first.
    uint32_t bits(int first, int count) const
    {
        const int shift = 56 - (first - 1) - count;
        return static_cast<uint32_t>((all_ >> shift) & ((uint64_t{1} << count) - 1));
    }

    uint8_t bit(int number) const { return static_cast<uint8_t>((all_ >> (56 - number)) & 1); }

private:
    static uint32_t big_endian(uint32_t v)
    {
        return std::endian::native == std::endian::big ? v : __builtin_bswap32(v);
    }
    static uint16_t big_endian(uint16_t v)
    {
        return std::endian::native == std::endian::big ? v : __builtin_bswap16(v);
    }

    uint64_t all_;
};

// A register decoder works only on a record of its own code that holds 7 octets.
bool is_register(const ast_bds_t& bds, uint32_t code)
{
    return bds.valid == 1 && bds.data != nullptr && bds.length == kMbOctets && bds.code == code;
}

// Signed fields of BDS 5,0 and 6,0: a sign bit in front of a magnitude field, together a
// two's complement number of width + 1 bits.
int32_t signed_field(uint8_t sign, uint32_t magnitude, int width)
{
    return sign ? static_cast<int32_t>(magnitude) - (int32_t{1} << width)
                : static_cast<int32_t>(magnitude);
}

// Eight ICAO six-bit characters in MB bits 9-56 (identification registers).
void mb_characters(char out[9], const Mb& mb)
{
    for (int i = 0; i < 8; ++i) {
        out[i] = ast_icao_ascii[mb.bits(9 + 6 * i, 6)];
    }
    out[8] = '\0';
}

void character_rows(Html& html, const char* characters)
{
    for (int i = 0; i < 8; ++i) {
        const char value[2] = {characters[i], '\0'};
        html.row(Cell<64>("CHAR_%d", i + 1), value);
    }
}

uint32_t gray_to_binary(uint32_t gray)
{
    for (uint32_t shift = 1; shift < 32; shift <<= 1) {
        gray ^= gray >> shift;
    }
    return gray;
}

// ---- airborne position altitude ----

constexpr double kFeetPerMetre = 1.0 / 0.3048;

// The 12-bit altitude field of an airborne position: with Q = 1 the other 11 bits count
// 25 ft steps from -1000 ft; with Q = 0 they are the Mode-C pulses
// C1 A1 C2 A2 C4 A4 B1 (Q) B2 D2 B4 D4 (D1 is never sent and taken as 0).
bool barometric_altitude(uint32_t field, int32_t* feet)
{
    if (field == 0) {
        return false; // no altitude information
    }
    if (field & 0x10) {
        const uint32_t n = ((field >> 1) & 0x7F0) | (field & 0x0F);
        *feet = static_cast<int32_t>(n) * 25 - 1000;
        return true;
    }
    auto pulse = [field](int position) { return (field >> (11 - position)) & 1u; };
    // Field positions: C1 0, A1 1, C2 2, A2 3, C4 4, A4 5, B1 6, Q 7, B2 8, D2 9, B4 10, D4 11.
    const uint32_t pulses = pulse(5) << 11 | pulse(3) << 10 | pulse(1) << 9 | pulse(10) << 8 |
                            pulse(8) << 7 | pulse(6) << 6 | pulse(4) << 5 | pulse(2) << 4 |
                            pulse(0) << 3 | pulse(11) << 2 | pulse(9) << 1;
    return gillham_altitude(pulses, feet);
}

// ---- detail tables: cell widths of each register family ----

const char* valid_text(uint8_t status)
{
    return status ? "valid" : "invalid";
}

// One row of the track-and-turn and heading-and-speed tables: the value shows only when
// its status bit says it is valid.
void speed_report_row(Html& html, const char* name, uint8_t status, const char* shown)
{
    html.row(Cell<50>("%s", name), Cell<10>("%s", valid_text(status)),
             Cell<20>("%s", status ? shown : "--"));
}

} // namespace

namespace catalex {

bool gillham_altitude(uint32_t pulses, int32_t* feet)
{
    auto pulse = [pulses](int bit) { return (pulses >> bit) & 1u; };
    // Bit positions in the A4 A2 A1 B4 B2 B1 C4 C2 C1 D4 D2 D1 order.
    constexpr int A4 = 11, A2 = 10, A1 = 9, B4 = 8, B2 = 7, B1 = 6;
    constexpr int C4 = 5, C2 = 4, C1 = 3, D4 = 2, D2 = 1, D1 = 0;
    // D1 D2 D4 A1 A2 A4 B1 B2 B4 are a plain Gray code counting 500 ft steps.
    const uint32_t gray500 = pulse(D1) << 8 | pulse(D2) << 7 | pulse(D4) << 6 | pulse(A1) << 5 |
                             pulse(A2) << 4 | pulse(A4) << 3 | pulse(B1) << 2 | pulse(B2) << 1 |
                             pulse(B4);
    // C1 C2 C4 count 100 ft steps within the 500 ft step with a five-state Gray code
    // (001 011 010 110 100 decode to 1 2 3 4 7); the other three codes are never sent.
    uint32_t hundreds = gray_to_binary(pulse(C1) << 2 | pulse(C2) << 1 | pulse(C4));
    if (hundreds == 0 || hundreds == 5 || hundreds == 6) {
        return false;
    }
    if (hundreds == 7) {
        hundreds = 5;
    }
    const uint32_t fivehundreds = gray_to_binary(gray500);
    // The 100 ft code runs backwards in every odd 500 ft step, so that one pulse changes
    // at a time across the step boundary.
    if (fivehundreds & 1) {
        hundreds = 6 - hundreds;
    }
    // The count starts at -1200 ft (five hundreds 0, hundreds 1).
    *feet = static_cast<int32_t>(fivehundreds) * 500 + static_cast<int32_t>(hundreds) * 100 - 1300;
    return true;
}

} // namespace catalex

extern "C" {

ast_bds_t ast_bds_decode(const uint8_t* octets, size_t count, uint32_t code)
{
    ast_bds_t bds{octets, kMbOctets, code, 0};
    bds.valid = (octets != nullptr && count >= kMbOctets) ? 1 : 0;
    return bds;
}

const char* ast_bds_get_name(uint32_t code)
{
    struct Title
    {
        uint32_t code;
        const char* title;
    };
    static constexpr Title kTitles[] = {
        {0x05, "Extended Squitter Airborne Position"},
        {0x06, "Extended Squitter Surface Position"},
        {0x07, "Extended Squitter Status"},
        {0x08, "Extended Squitter Aircraft Identification and Category"},
        {0x09, "Extended Squitter Airborne Velocity"},
        {0x0A, "Extended Squitter Event-Driven Information"},
        {0x10, "Data Link Capability Report"},
        {0x17, "Common Usage GICB Capability Report"},
        {0x20, "Aircraft Identification"},
        {0x30, "TCAS/ACAS Active Resolution Advisory"},
        {0x40, "Selected Vertical Intention"},
        {0x50, "Track and Turn Report"},
        {0x60, "Heading and Speed Report"},
        {0x61, "Extended Squitter Aircraft Status"},
        {0x62, "Target State and Status"},
        {0x65, "Extended Squitter Aircraft Operational Status"},
        {0xE1, "Reserved for Mode S BITE"},
    };
    for (const Title& entry : kTitles) {
        if (entry.code == code) {
            return entry.title;
        }
    }
    return "UNKNOWN NAME";
}

char* ast_bds_type_to_str_simple(char* text, size_t size, uint32_t code)
{
    if (text == nullptr || size == 0) {
        return nullptr;
    }
    std::snprintf(text, size, "%X,%X", (code >> 4) & 0xF, code & 0xF);
    return text;
}

char* ast_bds_type_to_str(char* text, size_t size, uint32_t code)
{
    if (text == nullptr || size == 0) {
        return nullptr;
    }
    std::snprintf(text, size, "BDS %X,%X", (code >> 4) & 0xF, code & 0xF);
    return text;
}

// ======================= BDS 0,5 airborne position =======================

ast_bds_05_t ast_bds_05_decode(ast_bds_t bds)
{
    ast_bds_05_t value{};
    if (!is_register(bds, 0x05)) {
        return value;
    }
    const Mb mb(bds.data);
    // The type code says what the altitude is: 9-18 barometric, 20-22 GNSS height.
    const uint32_t tc = mb.bits(1, 5);
    const bool barometric = tc >= 9 && tc <= 18;
    const bool gnss = tc >= 20 && tc <= 22;
    if (!barometric && !gnss) {
        return value;
    }
    value.type_code = tc;
    value.surveillance_status = mb.bits(6, 2);
    value.nic_supplement_b = mb.bit(8);
    value.gnss_height = gnss ? 1 : 0;
    const uint32_t altitude = mb.bits(9, 12);
    if (barometric) {
        value.altitude_valid = barometric_altitude(altitude, &value.altitude) ? 1 : 0;
    } else if (altitude != 0) {
        // GNSS height above the ellipsoid, whole metres in plain binary.
        value.altitude = static_cast<int32_t>(std::lround(altitude * kFeetPerMetre));
        value.altitude_valid = 1;
    }
    // The position itself is CPR-encoded: an even (F = 0) and an odd (F = 1) frame
    // together, or one frame and a reference position, resolve it.
    value.time_flag = mb.bit(21);
    value.cpr_format = mb.bit(22);
    value.cpr_latitude = mb.bits(23, 17);
    value.cpr_longitude = mb.bits(40, 17);
    value.present = 1;
    return value;
}

void ast_bds_05_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_05_t value = ast_bds_05_decode(bds);
    if (!value.present) {
        return;
    }
    static constexpr const char* kStatus[4] = {"NO_INFO", "PERMANENT_ALERT", "TEMP_ALERT", "SPI"};
    html.table_begin();
    html.header("Item", "Value");
    html.row("Format Type Code", Cell<256>("%d", value.type_code));
    html.row("Surveillance Status", kStatus[value.surveillance_status & 3]);
    html.row("NIC Supplement-B", Cell<256>("%d", value.nic_supplement_b));
    html.row("Altitude Source", value.gnss_height ? "GNSS" : "BARO");
    html.row("Altitude", value.altitude_valid ? Cell<256>("%d", value.altitude) : Cell<256>("--"));
    html.row("Time", Cell<256>("%d", value.time_flag));
    html.row("CPR Format", value.cpr_format ? "ODD" : "EVEN");
    html.row("CPR Encoded Latitude", Cell<256>("%d", value.cpr_latitude));
    html.row("CPR Encoded Longitude", Cell<256>("%d", value.cpr_longitude));
    html.table_end();
}

// ======================= BDS 0,8 identification and category =======================

ast_bds_08_t ast_bds_08_decode(ast_bds_t bds)
{
    ast_bds_08_t value{};
    if (!is_register(bds, 0x08)) {
        return value;
    }
    // Type codes 1-4 name the category set (D, C, B, A); the category counts within it.
    const Mb mb(bds.data);
    value.type_code = mb.bits(1, 5);
    value.emitter_category = mb.bits(6, 3);
    mb_characters(value.callsign, mb);
    value.present = 1;
    return value;
}

void ast_bds_08_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_08_t value = ast_bds_08_decode(bds);
    if (!value.present) {
        return;
    }
    static constexpr const char* kSets[5] = {"UNDEFINED", "D", "C", "B", "A"};
    html.table_begin();
    html.header("Item", "Value");
    html.row("Format Type Code", Cell<256>("%d", value.type_code));
    html.row("Emitter Category Set", kSets[value.type_code <= 4 ? value.type_code : 0]);
    html.row("Emitter Category", Cell<256>("%d", value.emitter_category));
    character_rows(html, value.callsign);
    html.table_end();
}

// ======================= BDS 0,9 airborne velocity =======================

ast_bds_09_t ast_bds_09_decode(ast_bds_t bds)
{
    ast_bds_09_t value{};
    if (!is_register(bds, 0x09)) {
        return value;
    }
    const Mb mb(bds.data);
    const uint32_t tc = mb.bits(1, 5);
    const uint32_t subtype = mb.bits(6, 3);
    if (tc != 19 || subtype < 1 || subtype > 4) {
        return value;
    }
    value.type_code = tc;
    value.subtype = subtype;
    value.intent_change = mb.bit(9);
    value.nac_v = mb.bits(11, 3);
    // Subtypes 1 and 2 give the ground velocity as east-west and north-south components
    // (2 for supersonic aircraft, in 4 kt steps); a component field of 0 means "no
    // information" and every other value is the speed plus 1. Subtypes 3 and 4 carry
    // airspeed and heading instead, which are not decoded here.
    if (subtype <= 2) {
        value.east_west_direction = mb.bit(14);
        value.north_south_direction = mb.bit(25);
        const uint32_t east_west = mb.bits(15, 10);
        const uint32_t north_south = mb.bits(26, 10);
        if (east_west != 0 && north_south != 0) {
            const int32_t scale = subtype == 2 ? 4 : 1;
            value.east_west_velocity = static_cast<int32_t>(east_west - 1) * scale;
            value.north_south_velocity = static_cast<int32_t>(north_south - 1) * scale;
            value.ground_speed_valid = 1;
        }
    }
    // Vertical rate in 64 ft/min steps, again offset by 1 so that 0 means "unknown".
    value.vertical_rate_source = mb.bit(36);
    value.vertical_rate_sign = mb.bit(37);
    const uint32_t rate = mb.bits(38, 9);
    if (rate != 0) {
        value.vertical_rate = static_cast<int32_t>(rate - 1) * 64;
        value.vertical_rate_valid = 1;
    }
    // Difference of the GNSS height from the barometric altitude, 25 ft steps.
    value.height_difference_sign = mb.bit(49);
    const uint32_t difference = mb.bits(50, 7);
    if (difference != 0) {
        value.height_difference = static_cast<int32_t>(difference - 1) * 25;
        value.height_difference_valid = 1;
    }
    value.present = 1;
    return value;
}

void ast_bds_09_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_09_t value = ast_bds_09_decode(bds);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Item", "Value");
    html.row("Format Type Code", Cell<256>("%d", value.type_code));
    html.row("Subtype", Cell<256>("%d", value.subtype));
    html.row("Intent Change Flag", Cell<256>("%d", value.intent_change));
    html.row("NACv", Cell<256>("%d", value.nac_v));
    html.row("Ground Speed Valid", Cell<256>("%d", value.ground_speed_valid));
    if (value.ground_speed_valid) {
        html.row("Ground Speed Direction E-W", value.east_west_direction ? "W" : "E");
        html.row("Ground Speed E-W", Cell<256>("%d", value.east_west_velocity));
        html.row("Ground Speed Direction N-S", value.north_south_direction ? "S" : "N");
        html.row("Ground Speed N-S", Cell<256>("%d", value.north_south_velocity));
    }
    html.row("Vertical Rate Source", value.vertical_rate_source ? "BARO" : "GEOMETRIC");
    html.row("Vertical Rate Sign", value.vertical_rate_sign ? "DOWN" : "UP");
    html.row("Vertical Rate Valid", Cell<256>("%d", value.vertical_rate_valid));
    if (value.vertical_rate_valid) {
        html.row("Vertical Rate", Cell<256>("%d", value.vertical_rate));
    }
    html.row("Geometric Height Difference Sign",
             value.height_difference_sign ? "BELOW_BARO" : "ABOVE_BARO");
    html.row("Geometric Height Difference Valid", Cell<256>("%d", value.height_difference_valid));
    if (value.height_difference_valid) {
        html.row("Geometric Height Difference", Cell<256>("%d", value.height_difference));
    }
    html.table_end();
}

// ======================= BDS 1,0 data link capability =======================

ast_bds_10_t ast_bds_10_decode(ast_bds_t bds)
{
    ast_bds_10_t value{};
    if (!is_register(bds, 0x10)) {
        return value;
    }
    const Mb mb(bds.data);
    value.continuation = mb.bit(9);
    value.acas_interface = mb.bit(16);
    value.subnetwork_version = mb.bits(17, 7);
    value.enhanced_protocol = mb.bit(24);
    value.specific_services = mb.bit(25);
    value.uplink_elm_throughput = mb.bits(26, 3);
    value.downlink_elm_throughput = mb.bits(29, 4);
    value.aircraft_identification = mb.bit(33);
    value.squitter_capability = mb.bit(34);
    value.surveillance_identifier = mb.bit(35);
    value.common_usage_gicb = mb.bit(36);
    value.present = 1;
    return value;
}

void ast_bds_10_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_10_t value = ast_bds_10_decode(bds);
    if (!value.present) {
        return;
    }
    static constexpr const char* kVersions[5] = {
        "NOT AVALIABLE", "ICAO(ANNEX10 1996)", "ICAO(ANNEX10 1998)", "ICAO(ANNEX10 2002)",
        "ICAO(ANNEX10 2007, DOC9871 ED1) RTCA(DO-181D) EUROCAE(ED-73C)"};
    static constexpr const char* kUplink[8] = {
        "NO UELM CAPABILITY",           "16 UELM SEGMENTS IN 1 SEC)",
        "16 UELM SEGMENTS IN 500 MSEC", "16 UELM SEGMENTS IN 250 MSEC",
        "16 UELM SEGMENTS IN 125 MSEC", "16 UELM SEGMENTS IN 60 MSEC",
        "16 UELM SEGMENTS IN 30 MSEC",  "UNASSIGNED"};
    static constexpr const char* kDownlink[7] = {
        "NO DELM CAPABILITY",           "4 DELM SEGMENTS IN 1 SEC)",
        "8 DELM SEGMENTS IN 1 SEC",     "16 DELM SEGMENTS IN 1 SEC",
        "16 DELM SEGMENTS IN 500 MSEC", "16 DELM SEGMENTS IN 250 MSEC",
        "16 DELM SEGMENTS IN 125 MSEC"};
    html.table_begin();
    html.header("Item", "Value");
    html.row("Continuation Flag", Cell<256>("%d", value.continuation));
    html.row("TCAS Interface Operational", Cell<256>("%d", value.acas_interface));
    html.row("Mode-S Subnetwork Version Number",
             value.subnetwork_version < 5 ? kVersions[value.subnetwork_version] : "UNASSIGNED");
    html.row("Transponder Enhanced Protocol Indicator",
             value.enhanced_protocol ? "LEVEL 5" : "LEVEL 2-4");
    html.row("Mode-S Specific Services Capability", Cell<256>("%d", value.specific_services));
    html.row("Uplink ELM Average Throughput Capability", kUplink[value.uplink_elm_throughput & 7]);
    html.row("Downlink ELM Throughput Capability", value.downlink_elm_throughput < 7
                                                       ? kDownlink[value.downlink_elm_throughput]
                                                       : "UNASSIGNED");
    html.row("Aircraft Identification Capability", Cell<256>("%d", value.aircraft_identification));
    html.row("Squitter Capability Subfield (SCS)", Cell<256>("%d", value.squitter_capability));
    html.row("Surveillance Identifier Code (SIC)", Cell<256>("%d", value.surveillance_identifier));
    html.row("Common Usage GICB Capability Report", Cell<256>("%d", value.common_usage_gicb));
    html.table_end();
}

// ======================= BDS 2,0 aircraft identification =======================

ast_bds_20_t ast_bds_20_decode(ast_bds_t bds)
{
    ast_bds_20_t value{};
    // The register repeats its own code in its first octet.
    if (!is_register(bds, 0x20) || bds.data[0] != 0x20) {
        return value;
    }
    mb_characters(value.aircraft_id, Mb(bds.data));
    value.present = 1;
    return value;
}

void ast_bds_20_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_20_t value = ast_bds_20_decode(bds);
    if (!value.present) {
        return;
    }
    html.table_begin();
    html.header("Item", "Value");
    character_rows(html, value.aircraft_id);
    html.table_end();
}

// ======================= BDS 3,0 ACAS resolution advisory =======================

ast_bds_30_t ast_bds_30_decode(ast_bds_t bds)
{
    ast_bds_30_t value{};
    if (!is_register(bds, 0x30)) {
        return value;
    }
    const Mb mb(bds.data);
    value.ara_active = mb.bits(9, 14) != 0 ? 1 : 0;
    value.rac_active = mb.bits(23, 4) != 0 ? 1 : 0;
    value.ra_terminated = mb.bit(27);
    value.multiple_threat = mb.bit(28);
    // The threat type indicator says what bits 31-56 hold about the intruder.
    switch (mb.bits(29, 2)) {
    case 1: {
        value.threat_type = 1;
        const uint32_t address = mb.bits(31, 24);
        value.threat_address[0] = static_cast<uint8_t>(address >> 16);
        value.threat_address[1] = static_cast<uint8_t>(address >> 8);
        value.threat_address[2] = static_cast<uint8_t>(address);
        break;
    }
    case 2:
        value.threat_type = 2;
        break;
    default:
        break;
    }
    value.present = 1;
    return value;
}

void ast_bds_30_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_30_t value = ast_bds_30_decode(bds);
    if (!value.present) {
        return;
    }
    auto truth = [](uint8_t flag) { return flag ? "TRUE" : "FALSE"; };
    html.table_begin();
    html.header("Item", "Value");
    html.row("Active Resolution Advisories (ARA)", truth(value.ara_active));
    html.row("Resolution Advisory Complements (RAC)", truth(value.rac_active));
    html.row("Resolution Advisory Terminated Indicator (RAT)", truth(value.ra_terminated));
    html.row("Multiple Threat Encounter (MTE)", truth(value.multiple_threat));
    html.row("Threat Type Indicator (TTI)", value.threat_type == 1   ? "MODE-S"
                                            : value.threat_type == 2 ? "NON MODE-S"
                                                                     : "UNKNOWN");
    if (value.threat_type == 1) {
        html.row("Threat Mode-S Address",
                 Cell<10>("%.2X%.2X%.2X", value.threat_address[0], value.threat_address[1],
                          value.threat_address[2]));
    }
    html.table_end();
}

// ======================= BDS 4,0 selected vertical intention =======================

ast_bds_40_t ast_bds_40_decode(ast_bds_t bds)
{
    ast_bds_40_t value{};
    if (!is_register(bds, 0x40)) {
        return value;
    }
    const Mb mb(bds.data);
    // Each field has a status bit in front; a field without it stays 0.
    if ((value.mcp_altitude_status = mb.bit(1))) {
        value.mcp_altitude = static_cast<int32_t>(mb.bits(2, 12)) * 16;
    }
    if ((value.fms_altitude_status = mb.bit(14))) {
        value.fms_altitude = static_cast<int32_t>(mb.bits(15, 12)) * 16;
    }
    if ((value.pressure_status = mb.bit(27))) {
        value.pressure = mb.bits(28, 12) * 0.1 + 800.0;
    }
    if ((value.mode_status = mb.bit(48))) {
        value.vnav_mode = mb.bit(49);
        value.altitude_hold_mode = mb.bit(50);
        value.approach_mode = mb.bit(51);
    }
    if ((value.target_altitude_source_status = mb.bit(54))) {
        value.target_altitude_source = mb.bits(55, 2);
    }
    value.present = 1;
    return value;
}

void ast_bds_40_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_40_t value = ast_bds_40_decode(bds);
    if (!value.present) {
        return;
    }
    auto field = [&html](const char* name, uint8_t status, const char* shown) {
        html.row(Cell<64>("%s", name), Cell<16>("%s", valid_text(status)),
                 Cell<32>("%s", status ? shown : "--"));
    };
    html.table_begin();
    html.header("Item", "Status", "Value");
    field("MCP/FCU Selected Altitude", value.mcp_altitude_status,
          Cell<32>("%d FT", value.mcp_altitude));
    field("FMS Selected Altitude", value.fms_altitude_status,
          Cell<32>("%d FT", value.fms_altitude));
    field("Barometric Pressure Setting", value.pressure_status,
          Cell<32>("%.1f MB", value.pressure));
    field("Vnav Mode", value.mode_status, Cell<32>("%d", value.vnav_mode));
    field("Alt Hold Mode", value.mode_status, Cell<32>("%d", value.altitude_hold_mode));
    field("Approach Mode", value.mode_status, Cell<32>("%d", value.approach_mode));
    field("Target Altitude Source", value.target_altitude_source_status,
          ast_selected_altitude_source_to_str(value.target_altitude_source, 1));
    html.table_end();
}

// ======================= BDS 5,0 track and turn report =======================

ast_bds_50_t ast_bds_50_decode(ast_bds_t bds)
{
    ast_bds_50_t value{};
    if (!is_register(bds, 0x50)) {
        return value;
    }
    const Mb mb(bds.data);
    if ((value.roll_status = mb.bit(1))) {
        value.roll_sign = mb.bit(2);
        value.roll_angle = signed_field(value.roll_sign, mb.bits(3, 9), 9) * (45.0 / 256.0);
    }
    if ((value.track_status = mb.bit(12))) {
        value.track_sign = mb.bit(13);
        value.track_angle = signed_field(value.track_sign, mb.bits(14, 10), 10) * (90.0 / 512.0);
        if (value.track_angle < 0.0) {
            value.track_angle += 360.0;
        }
    }
    if ((value.ground_speed_status = mb.bit(24))) {
        value.ground_speed = mb.bits(25, 10) * 2.0;
    }
    if ((value.track_rate_status = mb.bit(35))) {
        value.track_rate = signed_field(mb.bit(36), mb.bits(37, 9), 9) * (8.0 / 256.0);
    }
    if ((value.airspeed_status = mb.bit(46))) {
        value.true_airspeed = static_cast<int32_t>(mb.bits(47, 10)) * 2;
    }
    value.present = 1;
    return value;
}

void ast_bds_50_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_50_t value = ast_bds_50_decode(bds);
    if (!value.present) {
        return;
    }
    auto field = [&html](const char* name, uint8_t status, const char* shown) {
        speed_report_row(html, name, status, shown);
    };
    html.table_begin();
    html.header("Item", "Status", "Value");
    field("Roll Angle", value.roll_status, Cell<20>("%.2f DEG", value.roll_angle));
    field("True Track Angle", value.track_status, Cell<20>("%.2f DEG", value.track_angle));
    field("Ground Speed", value.ground_speed_status, Cell<20>("%.2f KNOT", value.ground_speed));
    field("Track Angle Rate", value.track_rate_status, Cell<20>("%.2f DEG/SEC", value.track_rate));
    field("True Airspeed", value.airspeed_status, Cell<20>("%d KNOTS", value.true_airspeed));
    html.table_end();
}

// ======================= BDS 6,0 heading and speed report =======================

ast_bds_60_t ast_bds_60_decode(ast_bds_t bds)
{
    ast_bds_60_t value{};
    if (!is_register(bds, 0x60)) {
        return value;
    }
    const Mb mb(bds.data);
    if ((value.heading_status = mb.bit(1))) {
        value.heading_sign = mb.bit(2);
        value.magnetic_heading =
            signed_field(value.heading_sign, mb.bits(3, 10), 10) * (90.0 / 512.0);
        if (value.magnetic_heading < 0.0) {
            value.magnetic_heading += 360.0;
        }
    }
    if ((value.ias_status = mb.bit(13))) {
        value.indicated_airspeed = static_cast<int32_t>(mb.bits(14, 10));
    }
    if ((value.mach_status = mb.bit(24))) {
        value.mach = mb.bits(25, 10) * (2.048 / 512.0);
    }
    if ((value.baro_rate_status = mb.bit(35))) {
        value.baro_rate = signed_field(mb.bit(36), mb.bits(37, 9), 9) * 32.0;
    }
    if ((value.inertial_rate_status = mb.bit(46))) {
        value.inertial_rate = signed_field(mb.bit(47), mb.bits(48, 9), 9) * 32.0;
    }
    value.present = 1;
    return value;
}

void ast_bds_60_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    Html html(text, size);
    const ast_bds_60_t value = ast_bds_60_decode(bds);
    if (!value.present) {
        return;
    }
    auto field = [&html](const char* name, uint8_t status, const char* shown) {
        speed_report_row(html, name, status, shown);
    };
    html.table_begin();
    html.header("Item", "Status", "Value");
    field("Magnetic Heading", value.heading_status, Cell<20>("%.2f DEG", value.magnetic_heading));
    field("Indicated Airspeed", value.ias_status, Cell<20>("%.d KNOT", value.indicated_airspeed));
    field("Mach", value.mach_status, Cell<20>("%.2f MACH", value.mach));
    field("Barometric Altitude Rate", value.baro_rate_status,
          Cell<20>("%.2f FEET/MIN", value.baro_rate));
    field("Intertial Vertical Velocity", value.inertial_rate_status,
          Cell<20>("%.2f FEET/MIN", value.inertial_rate));
    html.table_end();
}

// ======================= dispatch by code =======================

ast_bds_detail_html_fn ast_bds_get_detail_html_function(uint32_t code)
{
    switch (code) {
    case 0x05:
        return ast_bds_05_get_detail_html;
    case 0x08:
        return ast_bds_08_get_detail_html;
    case 0x09:
        return ast_bds_09_get_detail_html;
    case 0x10:
        return ast_bds_10_get_detail_html;
    case 0x20:
        return ast_bds_20_get_detail_html;
    case 0x30:
        return ast_bds_30_get_detail_html;
    case 0x40:
        return ast_bds_40_get_detail_html;
    case 0x50:
        return ast_bds_50_get_detail_html;
    case 0x60:
        return ast_bds_60_get_detail_html;
    default: {
        char name[8];
        ast_bds_type_to_str_simple(name, sizeof name, code);
        ast_log(AST_LOG_WARNING, "Unsupported BDS %s", name);
        return nullptr;
    }
    }
}

void ast_bds_get_detail_html(char* text, size_t size, ast_bds_t bds)
{
    text_reset(text, size);
    if (bds.valid != 1) {
        return;
    }
    if (ast_bds_detail_html_fn writer = ast_bds_get_detail_html_function(bds.code)) {
        writer(text, size, bds);
    }
}

void ast_bds_get_detail_html_dummy(char* text, size_t size)
{
    text_reset(text, size);
}

} // extern "C"
