// CAT021 items of editions 0.23 and 0.26 that later editions redefined under the same
// number (ids 903 to 911, functions A03 to A11), and the subfields of the compound items
// trajectory intent (I021/110), meteorological information (I021/220) and data ages
// (I021/295).
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "cat021_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace catalex::items;
using namespace catalex::cat021;

extern "C" {

// ======================= I021/903 Target Report Descriptor (editions 0.2x) =======================
// Octet 1 carries the flags that edition 2 moved into I021/040's octets 1 and 2; octet 2
// the address type (numbered here as I021/040 numbers it) and the altitude capability.

void ast_dataitem_021_A03_init(ast_dataitem_021_A03_t* value)
{
    init_zero(value);
}

namespace {
// Wire address type -> I021/040 numbering: wire 1 is the ICAO address, wire 0 a
// non-unique one; 4 to 7 are reserved.
constexpr int32_t kAtpOfWire[] = {1, 0, 2, 3, 4, 4, 4, 4};
// Inverse of kAtpOfWire, indexed by the I021/040 number. The four reserved wire values all decode
// to 4, and 4 goes back out as 7, so a wire value of 5 comes back as 7 after a decode and an
// encode.
constexpr uint8_t kWireOfAtp[] = {1, 0, 2, 3, 7};
} // namespace

// An item that is not id 903 with two octets gives an all-zero value. Callers must test present
// before using the fields, because a zero atp on its own would read as an ICAO address.
ast_dataitem_021_A03_t ast_dataitem_021_A03_decode(ast_dataitem_t item)
{
    ast_dataitem_021_A03_t value{};
    if (!fixed_item_is(item, kId903, 2))
        return value;
    const uint8_t o1 = item.data[0], o2 = item.data[1];
    // The flags run from the top bit down, and the lowest bit is ignored. An octet of 0x42 sets
    // gbs and spi and leaves the other five at 0.
    value.dcr = o1 >> 7;
    value.gbs = (o1 >> 6) & 1;
    value.sim = (o1 >> 5) & 1;
    value.tst = (o1 >> 4) & 1;
    value.rab = (o1 >> 3) & 1;
    value.saa = (o1 >> 2) & 1;
    value.spi = (o1 >> 1) & 1;
    // Three bits give 0 to 7, so the index stays inside the eight-entry table. With o2 = 0x30 the
    // wire type is 1, which becomes atp 0, and arc is 2.
    value.atp = kAtpOfWire[o2 >> 5];
    value.arc = (o2 >> 3) & 3;
    value.present = 1;
    return value;
}

// On refusal the result still carries the id, but its valid member is 0 and nothing has been
// written here. The value is dereferenced only after can_encode has accepted the arguments.
ast_dataitem_t ast_dataitem_021_A03_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_A03_t* value)
{
    ast_dataitem_t result{buffer, 0, kId903, 0};
    if (!can_encode(buffer, size, value, 2))
        return result;
    const ast_dataitem_021_A03_t& v = *value;
    // Masking with 1 keeps a flag from spilling into its neighbours, but it also means that only
    // the lowest bit counts: a flag holding 2 is written as 0.
    buffer[0] = static_cast<uint8_t>((v.dcr & 1) << 7 | (v.gbs & 1) << 6 | (v.sim & 1) << 5 |
                                     (v.tst & 1) << 4 | (v.rab & 1) << 3 | (v.saa & 1) << 2 |
                                     (v.spi & 1) << 1);
    // The range test guards the table index. An atp outside 0 to 4 does not fail the call: it is
    // written as wire 0, which decodes as atp 1.
    const uint8_t atp = v.atp >= 0 && v.atp <= 4 ? kWireOfAtp[v.atp] : 0;
    // Only 1 and 2 have a pattern here, and other values are written as 0. With atp 0 and arc 2
    // the octet becomes 0x20 | 0x10 = 0x30, the reverse of the decode.
    const uint8_t arc = v.arc == 1 ? 0x08 : v.arc == 2 ? 0x10 : 0;
    buffer[1] = static_cast<uint8_t>(atp << 5 | arc);
    return encoded(buffer, kId903, 2);
}

// Four of the flags feed the one-line text. The dcr, rab and saa flags and the whole second octet
// are shown by the detail table alone.
void ast_dataitem_021_A03_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_A03_t v = ast_dataitem_021_A03_decode(item);
    if (!v.present)
        return;
    Words words(text, size);
    words.prefix("TARGET:");
    if (v.gbs)
        words.add("GBS ");
    if (v.sim)
        words.add("SIM ");
    if (v.tst)
        words.add("TST ");
    if (v.spi)
        words.add("SPI ");
    words.finish("NORMAL");
}

void ast_dataitem_021_A03_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    static constexpr const char* kAtp[] = {"24-BIT_ICAO_ADDRESS", "NON_UNIQUE_ADDRESS",
                                           "SURFACE_VEHICLE_ADDRESS", "ANONYMOUS_ADDRESS",
                                           "RESERVED"};
    Html html(text, size);
    const ast_dataitem_021_A03_t v = ast_dataitem_021_A03_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    // Bits are numbered from the most significant one of the first octet, so Bit[0] is mask 0x80
    // and Bit[8] is the top bit of the second octet.
    html.row("Bit[0]", "DCR", "DIFFERENTIAL_CORRECTION", flag_text(v.dcr));
    html.row("Bit[1]", "GBS", "GROUND_BIT_SET", flag_text(v.gbs));
    html.row("Bit[2]", "SIM", "SIMULATED_TARGET_REPORT", flag_text(v.sim));
    html.row("Bit[3]", "TST", "TEST_TARGET", flag_text(v.tst));
    html.row("Bit[4]", "RAB", "FIXED_TRANSPONDER_REPORT", flag_text(v.rab));
    html.row("Bit[5]", "SAA", "SELECTED_ALTITUDE_CAPABILITY", flag_text(v.saa));
    html.row("Bit[6]", "SPI", "SPECIAL_POSITION_IDENTIFICATION", flag_text(v.spi));
    html.row("Bit[7]", "---", "SPARE", "0");
    // The decoder yields only 0 to 4 for atp, which is what keeps this index within the five
    // names. A new number in kAtpOfWire needs a new name here too.
    html.row("Bit[8-10]", "ATP", "ADDRESS_TYPE", kAtp[v.atp]);
    html.row("Bit[11-12]", "ARC", "ALTITUDE_REPORT_CAPABILITY", arc_text(v.arc));
    html.row("Bit[13-15]", "---", "SPARE", "0");
    html.table_end();
}

// ======================= I021/904 Signal Amplitude (edition 0.26) =======================

void ast_dataitem_021_A04_init(ast_dataitem_021_A04_t* value)
{
    init_zero(value);
}

ast_dataitem_021_A04_t ast_dataitem_021_A04_decode(ast_dataitem_t item)
{
    return octet_value<ast_dataitem_021_A04_t>(item, kId904);
}

ast_dataitem_t ast_dataitem_021_A04_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_A04_t* value)
{
    // The limits 0 and 255 are the full range of the one octet that carries the value.
    return encode_octet_value(buffer, size, value, kId904, 0, 255);
}

void ast_dataitem_021_A04_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_A04_t v = ast_dataitem_021_A04_decode(item);
    if (v.present)
        text_format(text, size, "SAM:%u", v.value);
}

// ======================= I021/905 Figure of Merit (editions 0.2x) =======================
// ACAS status, multiple navigation aids, differential correction and the position
// accuracy class.

void ast_dataitem_021_A05_init(ast_dataitem_021_A05_t* value)
{
    init_zero(value);
}

ast_dataitem_021_A05_t ast_dataitem_021_A05_decode(ast_dataitem_t item)
{
    ast_dataitem_021_A05_t value{};
    if (!fixed_item_is(item, kId905, 2))
        return value;
    // The octet is unsigned, so the top field needs no mask after the shift. A first octet of 0x98
    // gives ac 2, mn 1 and dc 2; its two lowest bits are ignored.
    value.ac = item.data[0] >> 6;
    value.mn = (item.data[0] >> 4) & 3;
    value.dc = (item.data[0] >> 2) & 3;
    // The upper half of the second octet is dropped, so 0xF7 reads as accuracy class 7.
    value.pa = item.data[1] & 0x0F;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_A05_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_A05_t* value)
{
    ast_dataitem_t result{buffer, 0, kId905, 0};
    // A field wider than its bits would spill into its neighbour: such a value is refused.
    if (!can_encode(buffer, size, value, 2) || value->ac < 0 || value->ac > 3 || value->mn < 0 ||
        value->mn > 3 || value->dc < 0 || value->dc > 3 || value->pa < 0 || value->pa > 15)
        return result;
    // No masks are needed because the checks above have limited each field to its width. For ac 2,
    // mn 1 and dc 2 this writes 0x80 | 0x10 | 0x08 = 0x98, with the spare bits at 0.
    buffer[0] = static_cast<uint8_t>(value->ac << 6 | value->mn << 4 | value->dc << 2);
    buffer[1] = static_cast<uint8_t>(value->pa);
    return encoded(buffer, kId905, 2);
}

void ast_dataitem_021_A05_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_A05_t v = ast_dataitem_021_A05_decode(item);
    if (v.present)
        text_format(text, size, "PA:%d", v.pa);
}

void ast_dataitem_021_A05_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_A05_t v = ast_dataitem_021_A05_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The decoder masks or shifts these fields down to two bits, so the casts to unsigned never
    // meet a negative number.
    html.row("Bit[0-1]", "ACAS_STATUS", ast_acas_status_to_str(static_cast<unsigned>(v.ac)));
    html.row("Bit[2-3]", "MULTIPLE_NAVIDS_STATUS",
             ast_multi_navids_status_to_str(static_cast<unsigned>(v.mn)));
    html.row("Bit[4-5]", "DIFFERENTIAL_CORRECTION_STATUS",
             ast_diff_correction_status_to_str(static_cast<unsigned>(v.dc)));
    html.row("Bit[6-11]", "SPARE", "0");
    html.row("Bit[12-15]", "POSITION_ACCURACY", Cell<8>("%d", v.pa));
    html.table_end();
}

// ======================= I021/906 Link Technology Indicator (editions 0.2x)
// ======================= Which data links and displays the aircraft has: CDTI, Mode S, UAT, VDL
// mode 4, other.

void ast_dataitem_021_A06_init(ast_dataitem_021_A06_t* value)
{
    init_zero(value);
}

ast_dataitem_021_A06_t ast_dataitem_021_A06_decode(ast_dataitem_t item)
{
    ast_dataitem_021_A06_t value{};
    if (!fixed_item_is(item, kId906, 1))
        return value;
    const uint8_t o = item.data[0];
    // The three highest bits are ignored. An octet of 0x0C sets mds and uat, and 0xEC decodes to
    // the same flags.
    value.dti = (o >> 4) & 1;
    value.mds = (o >> 3) & 1;
    value.uat = (o >> 2) & 1;
    value.vdl = (o >> 1) & 1;
    value.otr = o & 1;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_A06_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_A06_t* value)
{
    ast_dataitem_t result{buffer, 0, kId906, 0};
    if (!can_encode(buffer, size, value, 1))
        return result;
    // Unlike the figure of merit, out-of-range flags are not refused: only the lowest bit of each
    // is written. The top three bits always go out as 0.
    buffer[0] =
        static_cast<uint8_t>((value->dti & 1) << 4 | (value->mds & 1) << 3 | (value->uat & 1) << 2 |
                             (value->vdl & 1) << 1 | (value->otr & 1));
    return encoded(buffer, kId906, 1);
}

void ast_dataitem_021_A06_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_A06_t v = ast_dataitem_021_A06_decode(item);
    if (!v.present)
        return;
    Words words(text, size);
    words.add("LINK:");
    if (v.dti)
        words.add(" CDTI");
    if (v.mds)
        words.add(" MODE_S");
    if (v.uat)
        words.add(" UAT");
    if (v.vdl)
        words.add(" VDL4");
    if (v.otr)
        words.add(" OTHER");
    // The heading has already been added as a word, so the case with no flag set is tested
    // explicitly. A flag added to this item must also join this condition, or NONE would follow
    // its name.
    if (!(v.dti || v.mds || v.uat || v.vdl || v.otr))
        words.add(" NONE");
}

void ast_dataitem_021_A06_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_021_A06_t v = ast_dataitem_021_A06_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    html.row("Bit[0-2]", "---", "SPARE", "0");
    html.row("Bit[3]", "DTI", "COCKPIT_DISPLAY_OF_TRAFFIC_INFO", flag_text(v.dti));
    html.row("Bit[4]", "MDS", "MODE_S", flag_text(v.mds));
    html.row("Bit[5]", "UAT", "UAT", flag_text(v.uat));
    html.row("Bit[6]", "VDL", "VDL_MODE_4", flag_text(v.vdl));
    html.row("Bit[7]", "OTR", "OTHER", flag_text(v.otr));
    html.table_end();
}

// ======================= I021/908 Target Status (editions 0.2x) =======================
// The emergency or priority status, the whole octet.

void ast_dataitem_021_A08_init(ast_dataitem_021_A08_t* value)
{
    init_zero(value);
}

ast_dataitem_021_A08_t ast_dataitem_021_A08_decode(ast_dataitem_t item)
{
    ast_dataitem_021_A08_t value{};
    if (!fixed_item_is(item, kId908, 1))
        return value;
    // The octet passes through the status conversion on the way in, while the encoder writes ps as
    // it stands. The two are therefore not mirror images in code, and a change to the numbering
    // must consider both.
    value.ps = static_cast<int32_t>(ast_emergency_status_from_int(item.data[0]));
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_021_A08_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_A08_t* value)
{
    ast_dataitem_t result{buffer, 0, kId908, 0};
    // The bounds are those of the octet, not of the list of known statuses: 200 is accepted and
    // written, while 256 is refused instead of being cut to 0.
    if (!can_encode(buffer, size, value, 1) || value->ps < 0 || value->ps > 255)
        return result;
    buffer[0] = static_cast<uint8_t>(value->ps);
    return encoded(buffer, kId908, 1);
}

void ast_dataitem_021_A08_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_021_A08_t v = ast_dataitem_021_A08_decode(item);
    if (v.present)
        text_format(text, size, "EMG:%s", ast_emergency_status_to_str(static_cast<unsigned>(v.ps)));
}

// ======================= I021/911 Ground Vector (editions 0.2x) =======================
// Ground speed as a signed 16-bit number (2^-14 NM/s) and the track angle; no RE flag.

void ast_dataitem_021_A11_init(ast_dataitem_021_160_t* value)
{
    // This item shares its value type with I021/160, so that item's init sets the starting state,
    // including for members the decoder below never fills.
    ast_dataitem_021_160_init(value);
}

ast_dataitem_021_160_t ast_dataitem_021_A11_decode(ast_dataitem_t item)
{
    ast_dataitem_021_160_t value;
    ast_dataitem_021_160_init(&value);
    if (!fixed_item_is(item, kId911, 4))
        return value;
    // Speed is read as signed and the angle as unsigned, from the same four octets: 0xFFFE is -2
    // speed units in the first pair but 65534 angle units in the second.
    value.ground_speed_raw = int16_of(item.data);
    value.ground_speed = value.ground_speed_raw * kSpeedLsb;
    value.track_angle_raw = uint16_of(item.data + 2);
    value.track_angle = value.track_angle_raw * kAngleLsb;
    value.present = 1;
    return value;
}

// Only ground_speed and track_angle are read. The raw members that decode fills are ignored, so
// changing a raw member alone has no effect on the encoded item.
ast_dataitem_t ast_dataitem_021_A11_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_021_160_t* value)
{
    ast_dataitem_t result{buffer, 0, kId911, 0};
    // The comparisons are negated so that a NaN angle, for which each of them is false, is refused
    // as well. An angle of exactly 360 is refused too, not wrapped to 0.
    if (!can_encode(buffer, size, value, 4) || !(value->track_angle >= 0.0) ||
        !(value->track_angle < 360.0))
        return result;
    // A speed beyond the signed 16 bits would wrap into another speed: it is refused.
    const double speed = std::trunc(value->ground_speed / kSpeedLsb);
    // The limits apply to the truncated unit count, so 32767.9 units passes as 32767 while 32768
    // is refused. The negated form also turns away NaN, and infinities fail the limits. This must
    // precede the integer cast, which is undefined for values that do not fit.
    if (!(speed >= -32768.0 && speed <= 32767.0))
        return result;
    // Going through int32_t first matters for negative speeds, because converting a negative
    // double straight to an unsigned type is undefined. A speed of -2 units becomes 0xFFFFFFFE,
    // whose low 16 bits are 0xFFFE, the pattern decode reads back as -2.
    write16(buffer, static_cast<uint32_t>(static_cast<int32_t>(speed)));
    // The cast cuts off the fraction, as trunc does for the speed, so 10.9 angle units are written
    // as 10.
    write16(buffer + 2, static_cast<uint32_t>(value->track_angle / kAngleLsb));
    return encoded(buffer, kId911, 4);
}

void ast_dataitem_021_A11_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    ast_021_ground_vector_summary(text, size, ast_dataitem_021_A11_decode(item));
}

void ast_dataitem_021_A11_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    ast_021_ground_vector_detail(text, size, ast_dataitem_021_A11_decode(item));
}

} // extern "C"

// ======================= compound items =======================

namespace {

// The subfield number of an id of the item, 0 for any other id or a number beyond count.
uint32_t subfield_number(uint32_t subfield_id, uint32_t item, uint32_t count)
{
    // An id below the item's base wraps to a large unsigned number, which the tests on the next
    // line reject. For item 110 and count 2, id 110002 gives 2, while 110000 and 110003 give 0.
    // Results are 1-based, so table lookups subtract 1.
    const uint32_t n = subfield_id - item * 1000;
    return subfield_id / 1000 == item && n >= 1 && n <= count ? n : 0;
}

// The limit comes from the registered layout, not from the title tables in this file. An item
// without a layout and a number beyond its count both give the same "---" placeholder, so the
// returned pointer is never taken from outside the layout's array.
const char* code_of(uint32_t subfield_id, uint32_t item)
{
    const ast_compound_layout_t* layout = ast_compound_layout_of(item);
    const uint32_t n = layout != nullptr ? subfield_number(subfield_id, item, layout->count) : 0;
    return n != 0 ? layout->subfields[n - 1].code : "---";
}

// N is deduced from the array, so the bound follows the table when a title is added. Position
// matters: the title of subfield n must stand at index n - 1.
template <size_t N>
const char* title_of(uint32_t subfield_id, uint32_t item, const char* const (&titles)[N])
{
    const uint32_t n = subfield_number(subfield_id, item, N);
    return n != 0 ? titles[n - 1] : "UNKNOWN_SUBFIELD_NAME";
}

constexpr const char* kI021_110Titles[] = {"Trajectory Intent Status", "Trajectory Intent Data"};
constexpr const char* kI021_220Titles[] = {"Wind Speed", "Wind Direction", "Temperature",
                                           "Turbulence"};
// The order must match the subfield numbers, since entry n - 1 names the same subfield whose age
// decode stores in ages[n - 1]. Swapping two lines would label ages wrongly without any compile
// error.
constexpr const char* kI021_295Titles[] = {
    "Aircraft Operational Status Age",
    "Target Report Descriptor Age",
    "Mode 3/A Code Age",
    "Quality Indicators Age",
    "Trajectory Intent Age",
    "Message Amplitude Age",
    "Geometric Height Age",
    "Flight Level Age",
    "Selected Altitude Age",
    "Final State Selected Altitude Age",
    "Air Speed Age",
    "True Air Speed Age",
    "Magnetic Heading Age",
    "Barometric Vertical Rate Age",
    "Geometric Vertical Rate Age",
    "Ground Vector Age",
    "Track Angle Rate Age",
    "Target Identification Age",
    "Target Status Age",
    "Met Information Age",
    "Roll Angle Age",
    "ACAS Resolution Advisory Age",
    "Surface Capabilities and Characteristics Age",
};
// Guards the length of the table but not its order: a title added or dropped without changing
// AST_021_295_AGES stops the build.
static_assert(std::size(kI021_295Titles) == AST_021_295_AGES);

} // namespace

extern "C" {

// ---- I021/110 Trajectory Intent ----

uint64_t ast_subfield_021_110_get_size(const uint8_t* octets, uint64_t remaining,
                                       uint32_t subfield_id)
{
    // The count is written out here, while the name lookup takes it from the title table and the
    // code lookup from the layout. A further subfield has to be added in all three places.
    if (subfield_number(subfield_id, kId110, 2) == 0) {
        ast_log(AST_LOG_CRITICAL, "Unsupported Subfield type %d", static_cast<int>(subfield_id));
        return 0;
    }
    // TIS follows its FX chain to its end; TID is a REP octet and 15-octet points.
    return ast_subfield_layout_get_size(octets, remaining, subfield_id);
}

const char* ast_subfield_021_110_get_id(uint32_t subfield_id)
{
    return code_of(subfield_id, kId110);
}

const char* ast_subfield_021_110_get_name(uint32_t subfield_id)
{
    return title_of(subfield_id, kId110, kI021_110Titles);
}

void ast_subfield_021_110_get_summary(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

void ast_subfield_021_110_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

// ---- I021/220 Met Information ----

uint64_t ast_subfield_021_220_get_size(const uint8_t* octets, uint64_t remaining,
                                       uint32_t subfield_id)
{
    // An id outside the four subfields gives size 0 without a log entry, unlike trajectory intent,
    // which logs it as critical.
    if (subfield_number(subfield_id, kId220, 4) == 0)
        return 0;
    return ast_subfield_layout_get_size(octets, remaining, subfield_id);
}

const char* ast_subfield_021_220_get_id(uint32_t subfield_id)
{
    return code_of(subfield_id, kId220);
}

const char* ast_subfield_021_220_get_name(uint32_t subfield_id)
{
    return title_of(subfield_id, kId220, kI021_220Titles);
}

void ast_subfield_021_220_get_summary(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

void ast_subfield_021_220_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

// ---- I021/295 Data Ages ----

void ast_dataitem_021_295_init(ast_dataitem_021_295_t* value)
{
    if (value != nullptr)
        std::memset(value, 0, sizeof *value);
}

// Splits the compound item into subfields and then turns each usable one into seconds. Both
// failure paths return with present at 0, so callers must check it before reading ages or
// subfields.
ast_dataitem_021_295_t ast_dataitem_021_295_decode(ast_dataitem_t item)
{
    ast_dataitem_021_295_t value;
    ast_dataitem_021_295_init(&value);
    // The id and validity are tested directly because this compound item varies in length, so the
    // fixed-length check used for the items above does not apply.
    if (item.valid != 1 || item.id != kId295)
        return value;
    if (!ast_subfields_split_into(value.subfields, &value.subfield_count, item))
        return value;
    // The split may report more subfields than there are known ages. Clamping keeps the loop
    // inside ages, while subfield_count keeps the full number for the summary to use.
    const uint64_t count = std::min<uint64_t>(value.subfield_count, AST_021_295_AGES);
    for (uint64_t n = 0; n < count; ++n) {
        const ast_subfield_t& sf = value.subfields[n];
        // An entry of ages stays at zero with present 0 unless its subfield passes these tests.
        // That lets callers tell a missing age from a real age of zero seconds, and it makes sure
        // there is an octet to read.
        if (sf.defined && sf.present && sf.data != nullptr && sf.length >= 1) {
            value.ages[n].present = 1;
            value.ages[n].seconds = sf.data[0] * kAgeLsb;
        }
    }
    // Marks the item as split successfully, not as holding an age: it is set even when no entry of
    // ages was filled, so each entry has its own present flag.
    value.present = 1;
    return value;
}

// Each known age is one octet, so the size is decided without looking at the data. An unknown id
// or an exhausted item gives 0.
uint64_t ast_subfield_021_295_get_size(const uint8_t*, uint64_t remaining, uint32_t subfield_id)
{
    return subfield_number(subfield_id, kId295, AST_021_295_AGES) != 0 && remaining >= 1 ? 1 : 0;
}

const char* ast_subfield_021_295_get_id(uint32_t subfield_id)
{
    return code_of(subfield_id, kId295);
}

const char* ast_subfield_021_295_get_name(uint32_t subfield_id)
{
    return title_of(subfield_id, kId295, kI021_295Titles);
}

void ast_subfield_021_295_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    if (!text_reset(text, size) || item.id != kId295)
        return;
    const ast_dataitem_021_295_t v = ast_dataitem_021_295_decode(item);
    // The number is taken without the limit of 23 known ages that subfield_number would apply, so
    // a subfield numbered 24 can still be reported below instead of looking like a foreign id.
    const uint32_t n = subfield_id / 1000 == kId295 ? subfield_id % 1000 : 0;
    // The order of the tests matters: zero and numbers above subfield_count are excluded before
    // subfields[n - 1] is read. A subfield that is absent from the item ends here with no text
    // written.
    if (!v.present || n == 0 || n > v.subfield_count || v.subfields[n - 1].present != 1)
        return;
    // Reached only for a subfield that is present in the item. The limit is checked before ages is
    // indexed: number 24 stops at the first test, and a known number without a decoded age at the
    // second. Both get the placeholder text.
    if (n > AST_021_295_AGES || !v.ages[n - 1].present)
        text_format(text, size, "NOT_IMPLEMENTED");
    else
        text_format(text, size, "%.2f LSB=SEC", v.ages[n - 1].seconds);
}

void ast_subfield_021_295_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

} // extern "C"
