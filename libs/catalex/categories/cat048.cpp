// CAT048 monoradar target reports: what a radar station says about each plot or track it
// sees in one antenna scan. First the typed-access adapters and the tables (titles,
// subfields, enumeration texts, the registry rows), then one small function per item
// operation, then the record level: getters, disassembly and assembly.
#include "../core/access_internal.h"
#include "../core/convert.h"
#include "../core/enums_inline.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

using namespace catalex::items;

// Typed access: one decode and (where the item encodes) one encode adapter per item id.
AST_COMMON_ADAPTERS(048, 010, data_source_identifier)
AST_DECODE_ADAPTER(048, 020, ast_dataitem_048_020_t, ast_dataitem_048_020_decode)
AST_ENCODE_ADAPTER(048, 020, ast_dataitem_048_020_t, ast_dataitem_048_020_encode)
AST_DECODE_ADAPTER(048, 030, ast_dataitem_048_030_t, ast_dataitem_048_030_decode)
AST_DECODE_ADAPTER(048, 040, ast_dataitem_048_040_t, ast_dataitem_048_040_decode)
AST_ENCODE_ADAPTER(048, 040, ast_dataitem_048_040_t, ast_dataitem_048_040_encode)
AST_DECODE_ADAPTER(048, 042, ast_dataitem_048_042_t, ast_dataitem_048_042_decode)
AST_DECODE_ADAPTER(048, 050, ast_dataitem_048_050_t, ast_dataitem_048_050_decode)
AST_ENCODE_ADAPTER(048, 050, ast_dataitem_048_050_t, ast_dataitem_048_050_encode)
AST_COMMON_ADAPTERS(048, 070, mode_3a_code)
AST_COMMON_DECODE_ADAPTER(048, 080, mode_3a_confidence)
AST_COMMON_ADAPTERS(048, 090, mode_c_code)
AST_COMMON_DECODE_ADAPTER(048, 100, mode_c_confidence)
AST_DECODE_ADAPTER(048, 110, ast_dataitem_048_110_t, ast_dataitem_048_110_decode)
AST_SUBFIELDS_DECODE_ADAPTER(048, 120)
AST_DECODE_ADAPTER(048, 130, ast_dataitem_048_130_t, ast_dataitem_048_130_decode)
AST_COMMON_ADAPTERS(048, 140, time_of_day)
AST_COMMON_DECODE_ADAPTER(048, 161, track_number)
AST_ENCODE_ADAPTER_FOR_ITEM(048, 161, ast_dataitem_track_number_t,
                            ast_dataitem_track_number_encode_for_item)
AST_DECODE_ADAPTER(048, 170, ast_dataitem_048_170_t, ast_dataitem_048_170_decode)
AST_COMMON_ADAPTERS(048, 200, velocity_polar)
AST_DECODE_ADAPTER(048, 210, ast_dataitem_048_210_t, ast_dataitem_048_210_decode)
AST_COMMON_ADAPTERS(048, 220, target_address)
AST_DECODE_ADAPTER(048, 230, ast_dataitem_048_230_t, ast_dataitem_048_230_decode)
AST_COMMON_ADAPTERS(048, 240, aircraft_id)
AST_COMMON_DECODE_ADAPTER(048, 250, modes_mb)
AST_DECODE_ADAPTER(048, 260, ast_dataitem_048_260_t, ast_dataitem_048_260_decode)
AST_DECODE_ADAPTER(048, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(048, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

using enum ast_subfield_size_kind;

// An item id is the category times 1000 plus the item number, so item 20 of category 48 is 48020.
// Subfield ids apply the same step once more: subfield 3 of item 130 is 48130 * 1000 + 3 =
// 48130003, and dividing by 1000 gives the item back.
constexpr uint32_t kId020 = 48020, kId030 = 48030, kId040 = 48040, kId050 = 48050, kId110 = 48110,
                   kId120 = 48120, kId130 = 48130, kId170 = 48170, kId210 = 48210, kId230 = 48230,
                   kId260 = 48260;

// ---- titles ----

struct Title
{
    // Full id, category included, while the registry rows further down carry the bare item number.
    uint32_t id;
    const char* text;
};
// Searched from the top by ast_dataitem_048_get_name, so order does not matter for the result.
// Items 55, 60 and 65 have a size rule in kRows but no title here, so asking for their name yields
// the unknown text and, when logging is on, a warning.
constexpr Title kTitles[] = {
    {48010, "Data Source Identifier"},
    {48020, "Target Report Descriptor"},
    {48030, "Warning/Error Conditions"},
    {48040, "Measured Position in Polar Co-ordinates"},
    {48042, "Calculated Position in Cartesian Co-ordinates"},
    {48050, "Mode-2 Code in Octal Representation"},
    {48070, "Mode-3/A Code in Octal Representation"},
    {48080, "Mode-3/A Code Confidence Indicator"},
    {48090, "Flight Level in Binary Representation"},
    {48100, "Mode-C Code and Code Confidence Indicator"},
    {48110, "Height Measured by a 3D Radar"},
    {48120, "Radial Doppler Speed"},
    {48130, "Radar Plot Characteristics"},
    {48140, "Time of Day"},
    {48161, "Track Number"},
    {48170, "Track Status"},
    {48200, "Calculated Track Velocity in Ploar Co-ordinates"},
    {48210, "Track Quality"},
    {48220, "Aircraft Address"},
    {48230, "Communications / ACAS Capability and Flight Status"},
    {48240, "Aircraft Identification"},
    {48250, "Mode S MB Data"},
    {48260, "ACAS Resolution Advisory Report"},
    {48998, "Reserved Expansion Field"},
    {48999, "Special Purpose Field"},
};

// ---- compound items: the subfields each bit of the primary subfield announces ----

// I048/120: CAL is the Doppler speed the radar calculated; RDS holds REP raw Doppler
// measurements of 6 octets each (speed, ambiguity range, transmitter frequency).
constexpr ast_subfield_size_t kI048_120[] = {
    {"CAL", fixed, 2},
    {"RDS", rep, 6},
};
// Runs parallel to kI048_120: entry n - 1 names subfield n. A subfield added to one table needs
// its entry at the same position in the other, or codes and titles drift apart.
constexpr const char* kI048_120Titles[] = {"Calculated Doppler Speed", "Raw Doppler Speed"};

// I048/130: one octet per measured plot characteristic.
constexpr ast_subfield_size_t kI048_130[] = {
    {"SRL", fixed, 1}, {"SRR", fixed, 1}, {"SAM", fixed, 1}, {"PRL", fixed, 1},
    {"PAM", fixed, 1}, {"RPD", fixed, 1}, {"APD", fixed, 1},
};
// Same order as kI048_130. The id and name lookups for this item test against a literal 7 instead
// of the table size, so a change in the number of entries has to be carried into those functions
// as well.
constexpr const char* kI048_130Titles[] = {
    "SSR Plot Runlength",
    "Number of Received Replies for (M)SSR",
    "Amplitude of (M)SSR Reply",
    "Primary Plot Runlength",
    "Amplitude of Primary Plot ",
    "Difference in Range between PSR and SSR plot",
    "Difference in Azimuth between PSR and SSR plot",
};

// Joins the subfield sizes with the callbacks that give a subfield its name, summary and detail
// text. The item's size function passes this layout on, and the kRows entry for item 120 points to
// it, because the generic subfield functions listed there know nothing about the item itself.
constexpr ast_compound_layout_t kI048_120Layout =
    ast_compound_layout(kI048_120, {ast_subfield_048_120_get_name, ast_subfield_048_120_get_summary,
                                    ast_subfield_048_120_get_detail_html});
// Used for sizing the item and, through kRows, for its generic summary and detail text. The
// decoders of this item do not read it: they walk the octets themselves on the assumption that
// each subfield is one octet long, so a size changed in kI048_130 must be matched in
// decode_130_into and store_130.
constexpr ast_compound_layout_t kI048_130Layout =
    ast_compound_layout(kI048_130, {ast_subfield_048_130_get_name, ast_subfield_048_130_get_summary,
                                    ast_subfield_048_130_get_detail_html});

// ---- enumeration texts ----

constexpr const char* kTypeShort[] = {
    "TYPE:NO_DETECTION", "TYPE:PSR",       "TYPE:SSR",          "TYPE:PSR+SSR",
    "TYPE:ALL_CALL",     "TYPE:ROLL_CALL", "TYPE:PSR+ALL_CALL", "TYPE:PSR+ROLL_CALL",
};
// Indexed by the same three-bit target type as kTypeShort, so entry k of both tables has to
// describe the same detection. Eight entries cover each value that a mask with 7 can give.
constexpr const char* kTypeLong[] = {
    "NO_DETECTION",
    "PSR",
    "SSR",
    "PSR + SSR",
    "MODE-S ALL CALL",
    "MODE-S ROLL CALL",
    "PSR + MODE-S ALL CALL",
    "PSR + MODE-S ROLL CALL",
};
// The position in the table is the error code, so texts must not be reordered or left out. The 24
// entries cover codes 0 to 23; a code has seven bits and can reach 127, which is why the detail
// table checks the bound before it looks a text up.
constexpr const char* kErrorTexts[] = {
    "Not defined; never used",
    "Multipath Reply (Reflection)",
    "Reply due to sidelobe interrogation/reception",
    "Split plot",
    "Second time around reply",
    "Angel",
    "Slow moving target correlated with road infrastructure (terrestrial vehicle)",
    "Fixed PSR plot",
    "Slow PSR target",
    "Low quality PSR plot",
    "Phantom SSR plot",
    "Non-Matching Mode-3/A Code",
    "Mode C code / Mode S altitude code abnormal value compared to the track",
    "Target in Clutter Area",
    "Maximum Doppler Response in Zero Filter",
    "Transponder anomaly detected",
    "Duplicated or Illegal Mode S Aircraft Address",
    "Mode S error correction applied",
    "Undecodable Mode C code / Mode S altitude code",
    "Birds",
    "Flock of Birds",
    "Mode 1 was present in original reply",
    "Mode 2 was present in original reply",
    "Plot potentially caused by Wind Turbine",
};
// Indexed by the two bits of rad. The last entry doubles as the text for the decoder's default of
// 3.
constexpr const char* kTrackTypeShort[] = {"TYPE:CMB", "TYPE:PSR", "TYPE:SSR", "TYPE:INVALID"};
constexpr const char* kTrackTypeLong[] = {"COMBINED", "PSR", "SSR", "INVALID"};
// Indexed by the two bits of cdm, where 3 is likewise the value held when nothing was decoded.
constexpr const char* kVerticalManoeuvre[] = {"MAINTAINING", "CLIMBING", "DESCENDING", "INVALID"};

// ---- scales ----

constexpr double kRhoLsb = 1.0 / 256.0;       // NM
// The 16-bit azimuth divides the full circle into 65536 steps: raw 16384 (0x4000) is 90 degrees,
// and the largest raw value, 65535, stays just below 360.
constexpr double kThetaLsb = 360.0 / 65536.0; // degrees
// One step is 1852 / 128, about 14.47 metres. The position in X and Y and the position deviations
// of the track quality item share this scale.
constexpr double kCartesianLsb = 1.0 / 128.0; // NM
constexpr double kSrlLsb = 360.0 / 8192.0;    // degrees
// Derived as 3600 / 16384: the unit on the wire is per second, knots are per hour. The octet tops
// out near 56 kt.
constexpr double kSigmaVLsb = 0.2197265625;   // 2^-14 NM/s in kt
// About 0.088 degrees per step, which lets the octet express up to roughly 22.4 degrees.
constexpr double kSigmaHLsb = 360.0 / 4096.0; // degrees
constexpr double kMetresPerNm = 1852.0;
constexpr uint32_t kBds30 = 0x30;

using catalex::module::fixed_item_is;
using catalex::module::flag_text;
using catalex::module::item_is;
using catalex::module::Line;

// The fields of a well-formed item written straight into a value, every one of them:
// the decoders below and the disassembly's stores (see catalex::items::store).

bool store_020(ast_dataitem_048_020_t& m, const ast_dataitem_t& item)
{
    // The item id is not looked at here; the public decoder tests it before calling. All checks
    // come before the first write, so a false return leaves the target as it was.
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    const uint8_t o1 = item.data[0];
    // A missing second octet is read as zero. The fields taken from it are therefore cleared,
    // which matters when the target still holds the flags of an earlier report.
    const uint8_t o2 = item.length >= 2 ? item.data[1] : 0;
    m.present = 1;
    // The top three bits. For a first octet of 0xA8 this gives typ 5 (roll call); the only other
    // bit set is 0x08, so rdp becomes 2 while sim, spi and rab are 0.
    m.typ = o1 >> 5;
    m.sim = (o1 >> 4) & 1;
    // Kept as a chain number, 1 or 2, and not as the raw bit. The encoder and the texts compare
    // against 2, so storing 0 or 1 here would lose the second chain.
    m.rdp = (o1 & 0x08) ? 2 : 1;
    m.spi = (o1 >> 2) & 1;
    m.rab = (o1 >> 1) & 1;
    m.tst = o2 >> 7;
    m.me = (o2 >> 4) & 1;
    m.mi = (o2 >> 3) & 1;
    // A two-bit field that sits above the extension bit: an octet of 0x02 gives 1 and 0x06 gives
    // 3.
    m.foe_fri = (o2 >> 1) & 3;
    return true;
}

bool store_040(ast_dataitem_048_040_t& m, const ast_dataitem_t& item)
{
    using T = ast_dataitem_048_040_t;
    // Exactly four octets are expected, two for range and two for azimuth. Nothing is written when
    // the check fails, so the decoder's defaults or an earlier result survive.
    if (!well_formed(item, 4))
        return false;
    m.present = 1;
    // For both quantities the raw count, the step and the scaled value are written together. A
    // reused target thus cannot keep a scaled value that belongs to an earlier raw one.
    store_scaled_pair<2, false, &T::rho_raw, &T::rho_lsb, &T::rho, &T::theta_raw, &T::theta_lsb,
                      &T::theta>(m, item.data, kRhoLsb, kThetaLsb);
    return true;
}

bool store_042(ast_dataitem_048_042_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 4))
        return false;
    m.present = 1;
    // The two octets are first joined into an unsigned number and then widened from 16 bits, so
    // points west or south of the radar come out negative. FF 80 becomes 65408 and then -128,
    // which is exactly -1 NM. Only the raw count and its step are stored; the text functions do
    // the scaling.
    m.x_raw = catalex::bits::sign_extend(catalex::bits::gather(item.data, 2), 16);
    m.x_lsb = kCartesianLsb;
    m.y_raw = catalex::bits::sign_extend(catalex::bits::gather(item.data + 2, 2), 16);
    m.y_lsb = kCartesianLsb;
    return true;
}

bool store_170(ast_dataitem_048_170_t& m, const ast_dataitem_t& item)
{
    // One octet is enough, because the extension octet is not read. Longer items are accepted and
    // give the same fields.
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return false;
    // As an example, 0x44 gives rad 2 (SSR) and cdm 2 (descending) with cnf, dou and mah all 0.
    // The lowest bit announces another octet and is not stored; the detail table derives that from
    // the item length.
    const uint8_t o1 = item.data[0];
    m.present = 1;
    m.cnf = o1 >> 7;
    m.rad = (o1 >> 5) & 3;
    m.dou = (o1 >> 4) & 1;
    m.mah = (o1 >> 3) & 1;
    m.cdm = (o1 >> 1) & 3;
    return true;
}

// item, size rule, summary, detail, encoder, decoder, subfields
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_048_010_encode_ex,
     ast_dataitem_048_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte, ast_dataitem_048_020_get_summary,
     ast_dataitem_048_020_get_detail_html, ast_dataitem_048_020_encode_ex,
     ast_dataitem_048_020_decode_ex},
    {30, ast_dataitem_get_size_var_23_byte, ast_dataitem_048_030_get_summary,
     ast_dataitem_048_030_get_detail_html, nullptr, ast_dataitem_048_030_decode_ex},
    {40, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_048_040_get_summary,
     ast_dataitem_048_040_get_detail_html, ast_dataitem_048_040_encode_ex,
     ast_dataitem_048_040_decode_ex},
    {42, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_048_042_get_summary,
     ast_dataitem_048_042_get_detail_html, nullptr, ast_dataitem_048_042_decode_ex},
    {50, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_048_050_get_summary,
     ast_dataitem_048_050_get_detail_html, ast_dataitem_048_050_encode_ex,
     ast_dataitem_048_050_decode_ex},
    {55, ast_dataitem_get_size_fixed_1_byte}, // size only: Mode-1 code
    {60, ast_dataitem_get_size_fixed_2_byte}, // size only: Mode-2 code confidence
    {65, ast_dataitem_get_size_fixed_1_byte}, // size only: Mode-1 code confidence
    {70, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_code_get_summary,
     ast_dataitem_mode_3a_code_get_detail_html, ast_dataitem_048_070_encode_ex,
     ast_dataitem_048_070_decode_ex},
    {80, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_confidence_get_summary,
     ast_dataitem_mode_3a_confidence_get_detail_html, nullptr, ast_dataitem_048_080_decode_ex},
    {90, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_c_code_get_summary,
     ast_dataitem_mode_c_code_get_detail_html, ast_dataitem_048_090_encode_ex,
     ast_dataitem_048_090_decode_ex},
    {100, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_mode_c_confidence_get_summary,
     ast_dataitem_mode_c_confidence_get_detail_html, nullptr, ast_dataitem_048_100_decode_ex},
    {110, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_048_110_get_summary,
     ast_dataitem_048_110_get_detail_html, nullptr, ast_dataitem_048_110_decode_ex},
    {.item = 120,
     .get_size = ast_dataitem_048_120_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_048_120_decode_ex,
     .subfields = &kI048_120Layout},
    {.item = 130,
     .get_size = ast_dataitem_048_130_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .decode_ex = ast_dataitem_048_130_decode_ex,
     .subfields = &kI048_130Layout},
    {140, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_048_140_encode_ex,
     ast_dataitem_048_140_decode_ex},
    {161, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_048_161_encode_ex, ast_dataitem_048_161_decode_ex},
    {170, ast_dataitem_get_size_var_2_byte, ast_dataitem_048_170_get_summary,
     ast_dataitem_048_170_get_detail_html, nullptr, ast_dataitem_048_170_decode_ex},
    {200, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_velocity_polar_get_summary,
     ast_dataitem_velocity_polar_get_detail_html, ast_dataitem_048_200_encode_ex,
     ast_dataitem_048_200_decode_ex},
    {210, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_048_210_get_summary,
     ast_dataitem_048_210_get_detail_html, nullptr, ast_dataitem_048_210_decode_ex},
    {220, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_target_address_get_summary,
     ast_dataitem_target_address_get_detail_html, ast_dataitem_048_220_encode_ex,
     ast_dataitem_048_220_decode_ex},
    {230, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_048_230_get_summary,
     ast_dataitem_048_230_get_detail_html, nullptr, ast_dataitem_048_230_decode_ex},
    {240, ast_dataitem_get_size_fixed_6_byte, ast_dataitem_aircraft_id_get_summary,
     ast_dataitem_aircraft_id_get_detail_html, ast_dataitem_048_240_encode_ex,
     ast_dataitem_048_240_decode_ex},
    {250, ast_dataitem_get_size_rep_8_byte, ast_dataitem_modes_mb_get_summary,
     ast_dataitem_modes_mb_get_detail_html, nullptr, ast_dataitem_048_250_decode_ex},
    {260, ast_dataitem_get_size_fixed_7_byte, ast_dataitem_048_260_get_summary,
     ast_dataitem_048_260_get_detail_html, nullptr, ast_dataitem_048_260_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_048_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_048_SPF_decode_ex},
};

} // namespace

extern "C" {

// The result points to constant text in either case, so it is never null and the caller must not
// free it. An id of another category ends in the fallback text too, since the full id is compared.
const char* ast_dataitem_048_get_name(uint32_t id)
{
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    // The id is turned into text only when logging is on, which spares other callers the
    // formatting. The buffer lives in this block because the log call needs the text no longer
    // than that.
    if (ast_log_enabled()) {
        char text[10];
        ast_log(AST_LOG_WARNING, "Unknown dataitem name: %s.",
                ast_dataitem_type_to_str(text, sizeof text, id));
    }
    return "Unknown CAT048 Dataitem";
}

// ======================= I048/020 Target Report Descriptor =======================
// Octet 1 says how the target was detected (primary radar, secondary radar, Mode S
// all-call or roll-call) and on which processing chain; the optional octet 2 carries
// test and military flags and the Mode 4 (IFF) interrogation result.

void ast_dataitem_048_020_init(ast_dataitem_048_020_t* value)
{
    // A null pointer is accepted and ignored.
    if (value != nullptr) {
        *value = ast_dataitem_048_020_t{};
        // Chain numbers start at 1, and a cleared bit on the wire means chain 1, so an empty value
        // must not hold 0 here.
        value->rdp = 1;
    }
}

// The value starts from the defaults and is filled only if the item carries the right id and
// store_020 accepts it. On any refusal the caller gets those defaults with present 0, and present
// is the one field that tells the two outcomes apart.
ast_dataitem_048_020_t ast_dataitem_048_020_decode(ast_dataitem_t item)
{
    ast_dataitem_048_020_t value;
    ast_dataitem_048_020_init(&value);
    if (item_is(item, kId020))
        store_020(value, item);
    return value;
}

// Writes one or two octets into the caller's buffer and returns an item that points into it, so
// the buffer must outlive the item. Room for two octets is demanded even if one turns out to be
// enough. Success is told by valid and not by length, which already starts at 1 for the short
// form.
ast_dataitem_t ast_dataitem_048_020_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_048_020_t* value)
{
    ast_dataitem_t result{buffer, 1, kId020, 0};
    if (!can_write(buffer, size, value, 2) || value->present != 1)
        return result;
    // A type outside 1 to 7 is written as 0, no detection. Shifting it unchecked would push part
    // of the number out of the octet and report a different kind of detection.
    uint8_t o1 = (value->typ >= 1 && value->typ <= 7) ? static_cast<uint8_t>(value->typ << 5) : 0;
    // A flag is one bit: any other value it holds must not spill into its neighbours.
    o1 |= static_cast<uint8_t>((value->sim & 1) << 4 | (value->rdp == 2 ? 8 : 0) |
                               (value->spi & 1) << 2 | (value->rab & 1) << 1);
    // The second octet is sent only if one of its fields is set, so a plain civil report stays one
    // octet long. Its absence decodes back to the same zeros.
    if (value->tst || value->me || value->mi || value->foe_fri) {
        uint8_t o2 = static_cast<uint8_t>((value->tst & 1) << 7 | (value->me & 1) << 4 |
                                          (value->mi & 1) << 3);
        // Values outside 1 to 3 leave the two bits at 0 so that they cannot reach the neighbouring
        // flags.
        if (value->foe_fri >= 1 && value->foe_fri <= 3)
            o2 |= static_cast<uint8_t>(value->foe_fri << 1);
        // The lowest bit announces the second octet; without it a reader would take that octet for
        // the start of the next item. With typ 5, rdp 2 and foe_fri 1 the octets are A9 02. The
        // second octet keeps its own lowest bit at 0, which ends the chain.
        buffer[0] = o1 | 1;
        buffer[1] = o2;
        result.length = 2;
    } else {
        buffer[0] = o1;
    }
    result.valid = 1;
    return result;
}

void ast_dataitem_048_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_020_t v = ast_dataitem_048_020_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    // The mask keeps the index inside the eight entries whatever the decoded field holds.
    line.add(kTypeShort[v.typ & 7]);
    if (v.sim)
        line.add(" SIM");
    line.add(v.rdp == 2 ? " CHN2" : " CHN1");
    if (v.spi)
        line.add(" SPI");
    if (v.rab)
        line.add(" RAB");
    if (v.tst)
        line.add(" TST");
    if (v.me)
        line.add(" ME");
    if (v.mi)
        line.add(" MI");
    // Only the friendly answer appears in the one-line summary. The other results of the
    // interrogation are shown in the detail table alone.
    if (v.foe_fri == 1)
        line.add(" FRIEND");
}

void ast_dataitem_048_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_020_t v = ast_dataitem_048_020_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-2]", "TARGET_TYPE", kTypeLong[v.typ & 7]);
    html.row("Bit[3]", "SIMULATED_TARGET", flag_text(v.sim));
    html.row("Bit[4]", "PROCESSING_CHAIN", Cell<2>("%d", v.rdp));
    html.row("Bit[5]", "SPI", flag_text(v.spi));
    html.row("Bit[6]", "FIXED_TRANSPONDER", flag_text(v.rab));
    // Taken from the item's length and not from the data, as the decoded value does not keep the
    // extension bit.
    html.row("Bit[7]", "FX", flag_text(item.length > 1));
    // Without a second octet its fields are zero by default, not by report, so their rows are left
    // out instead of showing flags the radar did not send.
    if (item.length > 1) {
        html.row("Bit[8]", "TEST_TARGET", flag_text(v.tst));
        html.row("Bit[11]", "MIL_EMERGENCY", flag_text(v.me));
        html.row("Bit[12]", "MIL_IDENTIFICATION", flag_text(v.mi));
        html.row("Bit[13-14]", "FRIEND_OR_ENEMY",
                 ast_iff_status_to_str(static_cast<unsigned>(v.foe_fri)));
        html.row("Bit[15]", "FX", flag_text(item.length > 2));
    }
    html.table_end();
}

// ======================= I048/030 Warning/Error Conditions =======================
// Each octet carries one 7-bit code that flags why the plot may be false or degraded
// (reflection, sidelobe, split plot...); bit 1 says whether another code follows.

void ast_dataitem_048_030_init(ast_dataitem_048_030_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_048_030_t{};
}

// Collects the codes in the order in which they were sent, with count telling how many entries of
// the array are meaningful. The value is returned with count 0 and present 0 if the item is
// refused.
ast_dataitem_048_030_t ast_dataitem_048_030_decode(ast_dataitem_t item)
{
    ast_dataitem_048_030_t value{};
    if (!item_is(item, kId030))
        return value;
    // An item handed in directly may be longer than the record can hold: keep the first codes.
    const uint64_t count = std::min<uint64_t>(item.length, AST_048_030_MAX_CODES);
    value.count = static_cast<int32_t>(count);
    // The shift drops the extension bit and leaves the seven-bit code: octets 03 16 give the codes
    // 1 (reflection) and 11 (non-matching Mode-3/A code). The end of the list comes from the item
    // length, so the extension bits need no second check here.
    for (uint64_t k = 0; k < count; ++k)
        value.codes[k] = item.data[k] >> 1;
    value.present = 1;
    return value;
}

void ast_dataitem_048_030_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size) || !item_is(item, kId030))
        return;
    // Shows the first code only, with a plus sign when more follow. It reads the octet directly,
    // which avoids decoding the whole list for one number.
    text_format(text, size, "ERRCODE:%d%s", item.data[0] >> 1, item.length > 1 ? "+" : "");
}

void ast_dataitem_048_030_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_030_t v = ast_dataitem_048_030_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Error Code", "Description");
    for (int32_t k = 0; k < v.count; ++k) {
        const int32_t code = v.codes[k];
        // Codes without a text still get a row, so the number itself is not lost. The comparison
        // needs no lower bound because a code made from an octet shifted right cannot be negative.
        html.row(Cell<8>("%d", code), code < static_cast<int32_t>(std::size(kErrorTexts))
                                          ? kErrorTexts[code]
                                          : "Not defined; unknown");
    }
    html.table_end();
}

// ======================= I048/040 Measured Position in Polar Co-ordinates =======================
// Slant range and azimuth of the plot as the antenna measured it, from the radar.

void ast_dataitem_048_040_init(ast_dataitem_048_040_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_048_040_t{};
        // The steps are set even in an empty value, so that code which fills in raw counts by hand
        // finds the matching scale beside them.
        value->rho_lsb = kRhoLsb;
        value->theta_lsb = kThetaLsb;
    }
}

ast_dataitem_048_040_t ast_dataitem_048_040_decode(ast_dataitem_t item)
{
    ast_dataitem_048_040_t value;
    ast_dataitem_048_040_init(&value);
    if (item_is(item, kId040))
        store_040(value, item);
    return value;
}

ast_dataitem_t ast_dataitem_048_040_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_048_040_t* value)
{
    // Starts as a refusal with length 0. Both fields change only after the four octets have been
    // written, so each early return hands back an invalid item.
    ast_dataitem_t result{buffer, 0, kId040, 0};
    if (!can_write(buffer, size, value, 4) || value->present != 1)
        return result;
    int32_t rho = value->rho_raw, theta = value->theta_raw;
    // The scaled values win as soon as one of them is positive, and then both are taken from them:
    // with rho set and theta left at 0, the azimuth becomes 0 and theta_raw is ignored. The raw
    // counts are used only when neither scaled value is above zero. For example 10.5 NM and 90
    // degrees become 2688 and 16384, written as 0A 80 40 00.
    if (value->rho > 0 || value->theta > 0) {
        // A value the field cannot carry (NaN, beyond 256 NM or 360 degrees) is refused
        // rather than wrapped into a wrong position.
        if (!catalex::to_field(value->rho * 256.0, 0, 65535, &rho) ||
            !catalex::to_field(value->theta / kThetaLsb, 0, 65536, &theta))
            return result;
        // The range check above lets 65536 through for exactly this case. The mask turns it into
        // 0, since the 16-bit field cannot hold a full turn.
        theta &= 0xFFFF; // 360 degrees is north again
    }
    // High octet first. The casts keep the low eight bits, so each octet receives its own part of
    // the count.
    buffer[0] = static_cast<uint8_t>(rho >> 8);
    buffer[1] = static_cast<uint8_t>(rho);
    buffer[2] = static_cast<uint8_t>(theta >> 8);
    buffer[3] = static_cast<uint8_t>(theta);
    result.length = 4;
    result.valid = 1;
    return result;
}

void ast_dataitem_048_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_040_t v = ast_dataitem_048_040_decode(item);
    if (v.present)
        text_format(text, size, "RHO:%.1f THETA:%.1f", v.rho, v.theta);
}

void ast_dataitem_048_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_040_t v = ast_dataitem_048_040_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1-2]", "RHO LSB:NM", Cell<20>("%.2f", v.rho));
    html.row("Octet[2-3]", "THETA LSB:DEG", Cell<20>("%.2f", v.theta));
    html.table_end();
}

// ======================= I048/042 Calculated Position in Cartesian Co-ordinates
// ======================= The plot in a flat X/Y frame centred on the radar, X east and Y north,
// two's complement.

void ast_dataitem_048_042_init(ast_dataitem_048_042_t* value)
{
    // Only the steps have defaults worth setting. The raw counts start at 0, which is also a real
    // position at the radar, so present has to be read before them.
    if (value != nullptr) {
        *value = ast_dataitem_048_042_t{};
        value->x_lsb = kCartesianLsb;
        value->y_lsb = kCartesianLsb;
    }
}

ast_dataitem_048_042_t ast_dataitem_048_042_decode(ast_dataitem_t item)
{
    ast_dataitem_048_042_t value;
    ast_dataitem_048_042_init(&value);
    // Checked by length only, whatever id it carries.
    store_042(value, item);
    return value;
}

void ast_dataitem_048_042_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_042_t v = ast_dataitem_048_042_decode(item);
    // The summary is in metres, although the item counts in parts of a nautical mile: a raw value
    // of 128 is 1 NM and prints as 1852.0.
    if (v.present)
        text_format(text, size, "X:%.1f Y:%.1f LSB:M", v.x_raw * kCartesianLsb * kMetresPerNm,
                    v.y_raw * kCartesianLsb * kMetresPerNm);
}

void ast_dataitem_048_042_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_042_t v = ast_dataitem_048_042_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1-2]", "X LSB:1/128NM", Cell<20>("%d", v.x_raw));
    // Dividing by 128.0 and not by 128 keeps the fraction; an integer division would round a raw
    // 64 down to 0 instead of giving 0.50.
    html.row("Octet[1-2]", "X LSB:NM", Cell<20>("%.2f", v.x_raw / 128.0));
    html.row("Octet[1-2]", "X LSB:M", Cell<20>("%.2f", v.x_raw / 128.0 * kMetresPerNm));
    html.row("Octet[2-3]", "Y LSB:1/128NM", Cell<20>("%d", v.y_raw));
    html.row("Octet[2-3]", "Y LSB:NM", Cell<20>("%.2f", v.y_raw / 128.0));
    html.row("Octet[2-3]", "Y LSB:M", Cell<20>("%.2f", v.y_raw / 128.0 * kMetresPerNm));
    html.table_end();
}

// ======================= I048/050 Mode-2 Code in Octal Representation =======================
// The military Mode 2 reply: four octal digits, with validity, garbling and smoothing flags.

void ast_dataitem_048_050_init(ast_dataitem_048_050_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_048_050_t{};
}

ast_dataitem_048_050_t ast_dataitem_048_050_decode(ast_dataitem_t item)
{
    ast_dataitem_048_050_t value{};
    // Length and id are both checked before the octets are touched. Data that is refused yields an
    // all-zero value, and code 0 is itself a possible reply, so present has to be tested.
    if (!fixed_item_is(item, kId050, 2))
        return value;
    value.v = item.data[0] >> 7;
    value.g = (item.data[0] >> 6) & 1;
    value.l = (item.data[0] >> 5) & 1;
    // Twelve bits: the low four of the first octet and all of the second. Octets 02 9C give 0x29C,
    // decimal 668, which reads 1234 in octal.
    value.code = (item.data[0] & 0x0F) << 8 | item.data[1];
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_048_050_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_048_050_t* value)
{
    ast_dataitem_t result{buffer, 0, kId050, 0};
    // A negative code is refused. The masks below would otherwise turn it into twelve bits that
    // look like an ordinary reply.
    if (!can_write(buffer, size, value, 2) || value->present != 1 || value->code < 0)
        return result;
    // Each flag is cut down to one bit, and the code contributes only its bits 8 to 11. Neither
    // can spill into the other, and the spare bit between them stays 0.
    buffer[0] = static_cast<uint8_t>((value->v & 1) << 7 | (value->g & 1) << 6 |
                                     (value->l & 1) << 5 | ((value->code >> 8) & 0x0F));
    buffer[1] = static_cast<uint8_t>(value->code);
    result.length = 2;
    result.valid = 1;
    return result;
}

void ast_dataitem_048_050_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_050_t v = ast_dataitem_048_050_decode(item);
    // Printed as four octal digits with leading zeros, the way such codes are read: 8 appears as
    // 0010.
    if (v.present)
        text_format(text, size, "MODE_2:%04o%s%s%s", static_cast<unsigned>(v.code),
                    v.v ? " NOT_VALIDATED" : "", v.g ? " GARBLED" : "", v.l ? " SMOOTHED" : "");
}

void ast_dataitem_048_050_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_050_t v = ast_dataitem_048_050_decode(item);
    if (!v.present)
        return;
    const unsigned code = static_cast<unsigned>(v.code);
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "NOT_VALIDATED", flag_text(v.v));
    html.row("Bit[1]", "GARBLED", flag_text(v.g));
    html.row("Bit[2]", "SMOOTHED", flag_text(v.l));
    html.row("Bit[3]", "SPARE", "0");
    // Three bits per digit, the first digit on top. For 668 the four shifts give 1, 2, 3 and 4.
    html.row("Bit[4-6]", "CODE-A", Cell<2>("%o", (code >> 9) & 7));
    html.row("Bit[7-9]", "CODE-B", Cell<2>("%o", (code >> 6) & 7));
    html.row("Bit[10-12]", "CODE-C", Cell<2>("%o", (code >> 3) & 7));
    html.row("Bit[13-15]", "CODE-D", Cell<2>("%o", code & 7));
    html.table_end();
}

// ======================= I048/110 Height Measured by a 3D Radar =======================
// A 14-bit two's complement height in 25 ft steps; the two top bits are spare.

void ast_dataitem_048_110_init(ast_dataitem_048_110_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_048_110_t{};
}

ast_dataitem_048_110_t ast_dataitem_048_110_decode(ast_dataitem_t item)
{
    ast_dataitem_048_110_t value{};
    if (!fixed_item_is(item, kId110, 2))
        return value;
    int32_t raw = 0;
    catalex::bits::read_int_be_bits(&raw, item.data, 2, 2);
    // Stored in feet, so a raw 400 becomes 10000. A 14-bit signed count lies between -8192 and
    // 8191, which keeps the product far inside 32 bits.
    value.height = raw * 25;
    value.present = 1;
    return value;
}

void ast_dataitem_048_110_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_110_t v = ast_dataitem_048_110_decode(item);
    if (v.present)
        text_format(text, size, "H:%d LSB:FT", v.height);
}

void ast_dataitem_048_110_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_110_t v = ast_dataitem_048_110_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The height was made by multiplying by 25, so this division has no remainder and restores the
    // count from the wire.
    html.row("Octet[1-2]", "HEIGHT (LSB=25FT)", Cell<20>("%d", v.height / 25));
    html.row("Octet[1-2]", "HEIGHT (LSB=FT)", Cell<20>("%d", v.height));
    // The cast cuts the fraction off toward zero: 25 ft is 7.62 m and shows as 7.
    html.row("Octet[1-2]", "HEIGHT (LSB=M)", Cell<20>("%d", static_cast<int>(v.height * 0.3048)));
    html.table_end();
}

// ======================= I048/120 Radial Doppler Speed =======================

uint64_t ast_dataitem_048_120_get_size(const uint8_t* octets, uint64_t remaining)
{
    // The size depends on which subfields are announced, so none of the fixed size rules fits. The
    // generic compound walk is given the layout, and kRows registers this function as the size
    // rule.
    return ast_compound_get_size(octets, remaining, kId120, kI048_120Layout);
}

uint64_t ast_subfield_048_120_get_size(const uint8_t* octets, uint64_t remaining,
                                       uint32_t subfield_id)
{
    // RDS is a REP octet followed by REP measurements, however many the REP octet says.
    if (subfield_id / 1000 != kId120)
        return 0;
    return ast_subfield_layout_get_size(octets, remaining, subfield_id);
}

const char* ast_subfield_048_120_get_id(uint32_t subfield_id)
{
    // For an id below the base the unsigned subtraction wraps to a huge number, and an id ending
    // in 000 gives 0. The tests on n and on the item part reject both before the table is indexed.
    // 48120002 gives n = 2 and thus entry 1, RDS.
    const uint32_t n = subfield_id - kId120 * 1000;
    return subfield_id / 1000 == kId120 && n >= 1 && n <= std::size(kI048_120)
               ? kI048_120[n - 1].code
               : "---";
}

const char* ast_subfield_048_120_get_name(uint32_t subfield_id)
{
    // Bounded by the title table, not by the layout, because that is the table being indexed.
    const uint32_t n = subfield_id - kId120 * 1000;
    return subfield_id / 1000 == kId120 && n >= 1 && n <= std::size(kI048_120Titles)
               ? kI048_120Titles[n - 1]
               : "UNKNOWN_SUBFIELD_NAME";
}

void ast_subfield_048_120_get_summary(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    // Item 120 has no text for single subfields. The buffer is still reset so that the caller does
    // not show what an earlier call left in it.
    text_reset(text, size);
}

void ast_subfield_048_120_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

// ======================= I048/130 Radar Plot Characteristics =======================
// What the plot extractor measured about the replies that formed the plot: how wide the
// SSR plot was in azimuth (SRL), how many replies it had (SRR), their amplitude (SAM),
// and the same for the primary plot.

uint64_t ast_dataitem_048_130_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, kId130, kI048_130Layout);
}

void ast_dataitem_048_130_init(ast_dataitem_048_130_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_048_130_t{};
        // The step is the one default that is not zero. decode_130_into falls back to this state
        // when an item turns out to be cut short.
        value->srl_lsb = kSrlLsb;
    }
}

namespace {

// The named fields of the subfields that the split found; both decoding paths end here.
inline void fill_130_fields(ast_dataitem_048_130_t& value)
{
    // Reads through the pointers left by the split, so it may run only after that has succeeded.
    // The first three subfields have named fields; the other four are reachable only through the
    // subfields array. The pointers lead into the item's own octets and are valid only as long as
    // those are.
    if (value.subfields[0].present) {
        value.srl_present = 1;
        value.srl_raw = *value.subfields[0].data;
        value.srl = value.srl_raw * kSrlLsb;
    }
    if (value.subfields[1].present) {
        value.srr_present = 1;
        value.srr = *value.subfields[1].data;
    }
    if (value.subfields[2].present) {
        value.sam_present = 1;
        // The amplitude is signed, in dBm: the cast turns 0xB0, which is 176, into -80.
        value.sam = static_cast<int8_t>(*value.subfields[2].data);
    }
    value.present = 1;
}

// Decodes into a value that holds its defaults; on failure the defaults are restored.
// Decoding in place spares the disassembly a copy of the whole split.
void decode_130_into(ast_dataitem_048_130_t& value, const ast_dataitem_t& item)
{
    // Returning here leaves the defaults untouched, with present 0.
    if (item.valid != 1 || item.data == nullptr || item.length == 0)
        return;
    // The split of ast_dataitem_subfields_decode, made here directly: every subfield of
    // this item is one octet, and the radar tracker decodes this item for every plot.
    // The primary subfield's FX chain comes first; its bits 8 to 2 announce subfields
    // 1 to 7 (bits of extension octets announce subfields this layout does not know).
    uint64_t primary = 1;
    // Each octet whose lowest bit is set promises another one. If the last octet of the item still
    // promises more, the item is cut short; nothing has been written by then, so the defaults
    // stand. The test against the length comes before the next octet is read.
    while (item.data[primary - 1] & 1) {
        if (primary == item.length)
            return;
        ++primary;
    }
    // As primary is at least 1, this comes to seven however long the chain is. Only the first
    // octet is then examined for announced subfields.
    const uint64_t count = std::min<uint64_t>(std::size(kI048_130), primary * 7);
    // Values begin after the whole chain, extension octets included. For E0 20 05 B0 the chain is
    // one octet and E0 announces the first three subfields: SRL is 32 steps or 1.40625 degrees,
    // SRR is 5 and SAM is -80.
    uint64_t at = primary;
    for (uint64_t n = 1; n <= count; ++n) {
        ast_subfield_t& sf = value.subfields[n - 1];
        // Set for absent subfields as well, so that the array can be listed with names for all
        // seven whatever the radar announced.
        sf.id = static_cast<uint32_t>(kId130 * 1000 + n);
        sf.defined = 1;
        if (!(item.data[0] & (0x80u >> (n - 1))))
            continue;
        // An announced subfield has no octet left. Earlier entries may already be marked present,
        // so the whole value is put back to its defaults instead of being returned half filled.
        if (at >= item.length) {
            ast_dataitem_048_130_init(&value);
            return;
        }
        sf.present = 1;
        // The entry refers to the octet in place and nothing is copied. Only announced subfields
        // advance the position, because absent ones take up no octet.
        sf.data = item.data + at++;
        sf.length = 1;
    }
    // Set only once every announced octet was found. A count of 0 therefore marks a failed split,
    // and the subfield summary relies on that.
    value.subfield_count = count;
    fill_130_fields(value);
}

} // namespace

ast_dataitem_048_130_t ast_dataitem_048_130_decode(ast_dataitem_t item)
{
    ast_dataitem_048_130_t value;
    ast_dataitem_048_130_init(&value);
    decode_130_into(value, item);
    return value;
}

uint64_t ast_subfield_048_130_get_size(const uint8_t*, uint64_t remaining, uint32_t subfield_id)
{
    const uint32_t n = subfield_id - kId130 * 1000;
    // Answers 1 for a known subfield with at least one octet left. 0 covers an unknown id as well
    // as an exhausted item.
    return subfield_id / 1000 == kId130 && n >= 1 && n <= 7 && remaining >= 1 ? 1 : 0;
}

const char* ast_subfield_048_130_get_id(uint32_t subfield_id)
{
    const uint32_t n = subfield_id - kId130 * 1000;
    return subfield_id / 1000 == kId130 && n >= 1 && n <= 7 ? kI048_130[n - 1].code : "---";
}

const char* ast_subfield_048_130_get_name(uint32_t subfield_id)
{
    const uint32_t n = subfield_id - kId130 * 1000;
    return subfield_id / 1000 == kId130 && n >= 1 && n <= 7 ? kI048_130Titles[n - 1]
                                                            : "UNKNOWN_SUBFIELD_NAME";
}

void ast_subfield_048_130_get_summary(char* text, size_t size, ast_dataitem_t item,
                                      uint32_t subfield_id)
{
    // Decodes the whole item to show one subfield, since the position of an octet depends on which
    // subfields come before it. The item's own id is not compared; only the subfield id has to
    // belong to item 130.
    if (!text_reset(text, size) || item.valid != 1 || subfield_id / 1000 != kId130)
        return;
    const ast_dataitem_048_130_t v = ast_dataitem_048_130_decode(item);
    const uint64_t n = subfield_id % 1000;
    // The order of the tests matters: n must be known to lie between 1 and the count before it
    // serves as an index.
    if (!v.present || n < 1 || n > v.subfield_count || v.subfields[n - 1].present != 1)
        return;
    if (n == 1)
        text_format(text, size, "%.2f LSB=DEG", v.srl);
    else if (n == 2)
        text_format(text, size, "%d", v.srr);
    else if (n == 3)
        text_format(text, size, "%d LSB=DBM", v.sam);
    else
        text_format(text, size, "NOT_IMPLEMENTED");
}

void ast_subfield_048_130_get_detail_html(char* text, size_t size, ast_dataitem_t, uint32_t)
{
    text_reset(text, size);
}

// ======================= I048/170 Track Status =======================
// How sure the tracker is of the track and what sensors feed it; the second octet
// (when FX is set) is sized but not read.

ast_dataitem_048_170_t ast_dataitem_048_170_decode(ast_dataitem_t item)
{
    ast_dataitem_048_170_t value{};
    // Zero would read as a combined track, and as level flight for cdm below, so an item that
    // cannot be decoded holds 3, invalid, in both fields.
    value.rad = 3;
    value.cdm = 3;
    if (item_is(item, kId170))
        store_170(value, item);
    return value;
}

void ast_dataitem_048_170_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_170_t v = ast_dataitem_048_170_decode(item);
    // Names only the kind of sensor behind the track. The manoeuvre and confidence bits are left
    // to the detail table.
    if (v.present)
        text_format(text, size, "%s", kTrackTypeShort[v.rad & 3]);
}

void ast_dataitem_048_170_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_170_t v = ast_dataitem_048_170_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Item", "Value");
    html.row("Bit[0]", "CNF", "TENTATIVE", flag_text(v.cnf));
    html.row("Bit[1-2]", "RAD", "TRACK_TYPE", kTrackTypeLong[v.rad & 3]);
    html.row("Bit[3]", "DOU", "LOW_CONFIDENCE", flag_text(v.dou));
    html.row("Bit[4]", "MAN", "HORIZONTIAL_MANOEUVRE", flag_text(v.mah));
    html.row("Bit[5-6]", "CDM", "VERTICAL_MANOEUVRE", kVerticalManoeuvre[v.cdm & 3]);
    html.row("Bit[7]", "FX", "FIELD_EXTENSION", flag_text(item.length > 1));
    html.table_end();
}

// ======================= I048/210 Track Quality =======================
// Standard deviations of the tracker's estimates: position X and Y, ground speed, heading.

void ast_dataitem_048_210_init(ast_dataitem_048_210_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_048_210_t{};
        // The decoder multiplies by these fields, so they have to be set before it runs and not
        // merely for display.
        value->sigma_x_lsb = kCartesianLsb;
        value->sigma_y_lsb = kCartesianLsb;
        value->sigma_v_lsb = kSigmaVLsb;
        value->sigma_h_lsb = kSigmaHLsb;
    }
}

ast_dataitem_048_210_t ast_dataitem_048_210_decode(ast_dataitem_t item)
{
    ast_dataitem_048_210_t value;
    ast_dataitem_048_210_init(&value);
    if (!fixed_item_is(item, kId210, 4))
        return value;
    value.sigma_x_raw = item.data[0];
    value.sigma_y_raw = item.data[1];
    value.sigma_v_raw = item.data[2];
    value.sigma_h_raw = item.data[3];
    // Uses the steps that the init call placed in the value. A raw 64 in X is 0.5 NM, and a raw 10
    // in speed is about 2.2 kt.
    value.sigma_x = value.sigma_x_raw * value.sigma_x_lsb;
    value.sigma_y = value.sigma_y_raw * value.sigma_y_lsb;
    value.sigma_v = value.sigma_v_raw * value.sigma_v_lsb;
    value.sigma_h = value.sigma_h_raw * value.sigma_h_lsb;
    value.present = 1;
    return value;
}

void ast_dataitem_048_210_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_210_t v = ast_dataitem_048_210_decode(item);
    if (v.present)
        text_format(text, size, "X:%.2f Y:%.2f V:%.2f H:%.2f", v.sigma_x, v.sigma_y, v.sigma_v,
                    v.sigma_h);
}

void ast_dataitem_048_210_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_210_t v = ast_dataitem_048_210_decode(item);
    if (!v.present)
        return;
    // Each deviation fills two rows of the table, the raw count and the scaled value. Listing them
    // as data keeps the two labels next to the number they describe.
    struct Row
    {
        const char* octet;
        const char* raw_label;
        const char* value_label;
        int32_t raw;
        double value;
    };
    const Row rows[] = {
        {"Octet[0]", "SIGMA(X) LSB:1/128NM", "SIGMA(X) LSB:NM", v.sigma_x_raw, v.sigma_x},
        {"Octet[1]", "SIGMA(Y) LSB:1/128NM", "SIGMA(Y) LSB:NM", v.sigma_y_raw, v.sigma_y},
        {"Octet[2]", "SIGMA(V) LSB:0.22Knot", "SIGMA(V) LSB:Knot", v.sigma_v_raw, v.sigma_v},
        {"Octet[3]", "SIGMA(H) LSB:360/2^12Deg", "SIGMA(H) LSB:Deg", v.sigma_h_raw, v.sigma_h},
    };
    html.table_begin();
    html.header("Octet", "Item", "Value");
    for (const Row& r : rows) {
        // The count comes from one octet, so it lies between 0 and 255 and the cast to match the
        // format changes nothing.
        html.row(r.octet, r.raw_label, Cell<64>("%u", static_cast<unsigned>(r.raw)));
        html.row(r.octet, r.value_label, Cell<64>("%f", r.value));
    }
    html.table_end();
}

// ======================= I048/230 Communications / ACAS Capability and Flight Status
// ======================= What the Mode S transponder can do (Comm-A/B, ELM), whether the aircraft
// is airborne or on the ground with alert or SPI, and which BDS 1,0 capability bits it reported.

void ast_dataitem_048_230_init(ast_dataitem_048_230_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_048_230_t{};
        // Zero is a meaningful code in both fields, so neither may start there. 7 is one of the
        // codes treated as undefined below, and 8 does not fit into the three bits that the status
        // has on the wire.
        value->com = 7;
        value->stat = 8;
    }
}

namespace {
// The two enumerations of the item, logged once per call when a code is undefined.
void read_230_enums(const ast_dataitem_t& item, int32_t* com, int32_t* stat)
{
    // The capability is the top three bits of the first octet and the status the three below: 0x2C
    // gives 1 and 3. store_230 writes defined codes without the two conversions used here, so
    // these must leave capabilities 0 to 4 and statuses 0 to 5 unchanged, or the two decoding
    // paths would disagree.
    const unsigned raw_com = item.data[0] >> 5, raw_stat = (item.data[0] >> 2) & 7;
    *com = static_cast<int32_t>(catalex::enums::kCommCapWire(raw_com));
    *stat = static_cast<int32_t>(catalex::enums::kFlightStatusWire(raw_stat));
    // The summary and detail functions decode the item afresh, so showing a report with an
    // undefined code logs the warning again.
    if (raw_com >= 5)
        ast_log(AST_LOG_WARNING, "I048/230: Communication Capability Undefined.");
    if (raw_stat >= 6)
        ast_log(AST_LOG_WARNING, "I048/230: Flight Status Undefined.");
}
} // namespace

ast_dataitem_048_230_t ast_dataitem_048_230_decode(ast_dataitem_t item)
{
    ast_dataitem_048_230_t value;
    ast_dataitem_048_230_init(&value);
    // The length is settled here, before read_230_enums, which reads the first octet without any
    // check of its own.
    if (!fixed_item_is(item, kId230, 2))
        return value;
    read_230_enums(item, &value.com, &value.stat);
    const uint8_t o2 = item.data[1];
    value.mssc = o2 >> 7;
    value.arc = (o2 >> 6) & 1;
    value.aic = (o2 >> 5) & 1;
    value.b1a = (o2 >> 4) & 1;
    value.b1b = o2 & 0x0F;
    value.present = 1;
    return value;
}

void ast_dataitem_048_230_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_230_t v = ast_dataitem_048_230_decode(item);
    if (v.present)
        text_format(text, size, "FS:%s",
                    ast_radar_flight_status_to_str(static_cast<unsigned>(v.stat)));
}

void ast_dataitem_048_230_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_230_t v = ast_dataitem_048_230_decode(item);
    if (!v.present)
        return;
    char b1a[16], b1b[16];
    html.table_begin();
    html.header("Bit", "ID", "Item", "Value");
    html.row("Bit[0-2]", "COM", "COMMUNICATION_CAPABILITY",
             ast_transponder_comm_cap_to_str(static_cast<unsigned>(v.com)));
    html.row("Bit[3-5]", "STAT", "FLIGHT_STATUS",
             ast_radar_flight_status_to_str(static_cast<unsigned>(v.stat)));
    html.row("Bit[6-7]", "---", "SPARE", "");
    html.row("Bit[8]", "MSSC", "MODE-S_CAPABILITY", flag_text(v.mssc));
    html.row("Bit[9]", "ARC", "ALTITUDE_REPORTING_CAPABILITY", v.arc ? "25FT" : "100FT");
    html.row("Bit[10]", "AIC", "ACID_CAPABILITY", flag_text(v.aic));
    html.row("Bit[11]", "B1A", "BDS10_BIT16", ast_byte_to_bin_str(b1a, sizeof b1a, v.b1a));
    html.row("Bit[12-15]", "B1B", "BDS10_BIT37-40", ast_byte_to_bin_str(b1b, sizeof b1b, v.b1b));
    html.table_end();
}

// ======================= I048/260 ACAS Resolution Advisory Report =======================
// The 56 MB bits of the BDS 3,0 register that the aircraft's ACAS reported with its
// active resolution advisory.

void ast_dataitem_048_260_init(ast_dataitem_048_260_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_048_260_t{};
}

ast_dataitem_048_260_t ast_dataitem_048_260_decode(ast_dataitem_t item)
{
    ast_dataitem_048_260_t value{};
    if (!fixed_item_is(item, kId260, 7))
        return value;
    // The seven octets hold the register's contents without its number, so the code 3,0 has to be
    // passed in. The register decoder decides whether the item counts as present: a well-sized
    // item is still absent if the register is found invalid.
    value.bds = ast_bds_decode(item.data, 7, kBds30);
    value.present = value.bds.valid;
    return value;
}

void ast_dataitem_048_260_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_048_260_t v = ast_dataitem_048_260_decode(item);
    char code[8];
    if (v.present)
        text_format(text, size, "BDS:%s",
                    ast_bds_type_to_str_simple(code, sizeof code, v.bds.code));
}

void ast_dataitem_048_260_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_048_260_t v = ast_dataitem_048_260_decode(item);
    // The heading and the register text are written through raw positions in the buffer and not by
    // the table helpers, so the buffer is checked before the first of them.
    if (!v.present || !html.usable())
        return;
    char code[16];
    ast_html_heading(html.end(), html.room(), "%s - %s",
                     ast_bds_type_to_str(code, sizeof code, v.bds.code),
                     ast_bds_get_name(v.bds.code));
    // The literal 7 is covered by the decoder, which reports present only for an item of exactly
    // that length.
    html.bin_table(item.data, 7);
    html.paragraph("");
    ast_bds_get_detail_html(html.end(), html.room(), v.bds);
}

} // extern "C"

// ======================= record getters =======================

namespace {

// The first item of the id in record order, null when the record has none.
const ast_dataitem_t* first_item(const ast_datarecord_t& record, uint32_t id)
{
    // The count is capped at the capacity of the array, so a record with a count set too high
    // cannot lead the search past its end. The pointer returned belongs to the record and must not
    // be kept longer than it.
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i)
        if (record.items[i].id == id)
            return &record.items[i];
    return nullptr;
}

// The common typed value of the record's first item of the id; present 0 without one.
template <typename Value, Value (*Decode)(ast_dataitem_t)>
Value first_value(const ast_datarecord_t& record, uint32_t id)
{
    // Three cases end in an empty value: a record that is not valid, an id that does not occur,
    // and an item the decoder refuses. Getters need to test only present. If an id occurs twice
    // the first one is decoded, and a later one is not tried even if the first is refused.
    const ast_dataitem_t* item = record.valid == 1 ? first_item(record, id) : nullptr;
    if (item != nullptr)
        return Decode(*item);
    Value none{};
    none.present = 0;
    return none;
}

ast_dataitem_modes_mb_t first_mb_data(const ast_datarecord_t& record)
{
    return first_value<ast_dataitem_modes_mb_t, ast_dataitem_modes_mb_decode>(record, 48250);
}

uint64_t register_count(const ast_dataitem_modes_mb_t& mb)
{
    // Limits loops over the registers to the array's size, whatever count the value carries.
    return std::min<uint64_t>(mb.count, AST_MODES_MB_MAX_REGISTERS);
}

// A null entry marks a property for which this category offers no getter, so a pointer taken from
// the table has to be tested before it is called. The position is offered in polar form only.
constexpr ast_datarecord_getters_t kGetters = {
    .sacsic = ast_datarecord_048_get_sacsic,
    .timeofday = ast_datarecord_048_get_timeofday,
    .msgtype = ast_datarecord_048_get_msgtype,
    .tracknum = ast_datarecord_048_get_tracknum,
    .squawk = ast_datarecord_048_get_squawk,
    .callsign = ast_datarecord_048_get_callsign,
    .icaoaddr = ast_datarecord_048_get_icaoaddr,
    .coordinate = nullptr,
    .flightlevel = ast_datarecord_048_get_flightlevel,
    .selaltitude = ast_datarecord_048_get_selaltitude,
    .polarcoord = ast_datarecord_048_get_polarcoord,
    .heading = ast_datarecord_048_get_heading,
    .speed = nullptr,
    .cartesianvel = nullptr,
    .vrate = nullptr,
};

} // namespace

// Ties the title lookup, the item rows and the getters to category 48. It needs kRows and kGetters
// to be defined above it.
AST_CATEGORY_OPS_WITH_GETTERS(048, 48, ast_dataitem_048_get_name, kRows, kGetters)

extern "C" {

ast_sacsic_t ast_datarecord_048_get_sacsic(ast_datarecord_t record)
{
    const auto v = first_value<ast_dataitem_data_source_identifier_t,
                               ast_dataitem_data_source_identifier_decode>(record, 48010);
    // Both codes are reported as -1 on failure, since 0 would be a usable value for either.
    if (!v.present)
        return {0, -1, -1};
    return {1, static_cast<int>(v.sac), static_cast<int>(v.sic)};
}

ast_timeofday_t ast_datarecord_048_get_timeofday(ast_datarecord_t record)
{
    const auto v =
        first_value<ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode>(record, 48140);
    // A missing time returns zeros, the same numbers as midnight. Only the first field separates
    // the two.
    if (!v.present)
        return {0, 0, 0, 0, 0};
    return {1, static_cast<int>(v.hour), static_cast<int>(v.minute), static_cast<int>(v.second),
            static_cast<int>(v.millisecond)};
}

ast_msgtype_value_t ast_datarecord_048_get_msgtype(ast_datarecord_t record)
{
    if (record.valid != 1)
        return {0, AST_MSGTYPE_UNKNOWN};
    // A report that carries a track number comes from the radar's tracker.
    return {1, first_item(record, 48161) != nullptr ? AST_MSGTYPE_TRACK : AST_MSGTYPE_PLOT};
}

ast_tracknum_value_t ast_datarecord_048_get_tracknum(ast_datarecord_t record)
{
    const auto v =
        first_value<ast_dataitem_track_number_t, ast_dataitem_track_number_decode>(record, 48161);
    if (!v.present)
        return {0, -1};
    return {1, static_cast<int>(v.track_number)};
}

ast_squawk_t ast_datarecord_048_get_squawk(ast_datarecord_t record)
{
    const auto v =
        first_value<ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode>(record, 48070);
    // A garbled code is still returned as valid with its flag alongside, and the caller decides.
    // The flight level getter is stricter and withholds a garbled level.
    if (!v.present)
        return {0, -1, 0, 0};
    return {1, static_cast<int>(v.code), v.garbled, v.smoothed};
}

ast_callsign_t ast_datarecord_048_get_callsign(ast_datarecord_t record)
{
    ast_callsign_t result{};
    const auto v =
        first_value<ast_dataitem_aircraft_id_t, ast_dataitem_aircraft_id_decode>(record, 48240);
    if (!v.present)
        return result;
    // The copy is given the size of the destination. valid is set last, so a result without a call
    // sign stays all zero.
    ast_str_copy(result.callsign, v.aircraft_id, sizeof result.callsign);
    result.valid = 1;
    return result;
}

ast_icaoaddr_value_t ast_datarecord_048_get_icaoaddr(ast_datarecord_t record)
{
    const auto v = first_value<ast_dataitem_target_address_t, ast_dataitem_target_address_decode>(
        record, 48220);
    // An address takes three octets, so it fits a positive int and -1 cannot be mistaken for one.
    if (!v.present)
        return {0, -1};
    return {1, static_cast<int>(v.address)};
}

ast_double_value_t ast_datarecord_048_get_flightlevel(ast_datarecord_t record)
{
    if (record.valid != 1)
        return {0, 0.0};
    // Mode C in quarter flight levels. A garbled reply (overlapping replies of two
    // aircraft) is no usable level; a merely not validated one still is.
    const auto fl =
        first_value<ast_dataitem_mode_c_code_t, ast_dataitem_mode_c_code_decode>(record, 48090);
    // The result is in feet, not in flight levels: 1400 quarter levels give 35000, which is FL350.
    // A garbled level ends the search here, before the radar's own height is considered.
    if (fl.present)
        return fl.garbled ? ast_double_value_t{0, 0.0} : ast_double_value_t{1, fl.value * 25.0};
    // A 3D radar's own height measurement stands in for a missing level; it is not a
    // pressure altitude, so it never replaces a garbled one.
    const ast_dataitem_t* height = first_item(record, 48110);
    if (height != nullptr) {
        // Already in feet, so both sources return the same unit.
        const ast_dataitem_048_110_t h = ast_dataitem_048_110_decode(*height);
        if (h.present)
            return {1, static_cast<double>(h.height)};
    }
    return {0, 0.0};
}

ast_double_value_t ast_datarecord_048_get_selaltitude(ast_datarecord_t record)
{
    const ast_dataitem_modes_mb_t mb = first_mb_data(record);
    if (!mb.present)
        return {0, 0.0};
    // BDS 4,0 (selected vertical intention): the autopilot panel's altitude wins over
    // the flight management system's when both are reported.
    for (uint64_t i = 0; i < register_count(mb); ++i) {
        if (mb.bds[i].code != 0x40)
            continue;
        const ast_bds_40_t r = ast_bds_40_decode(mb.bds[i]);
        // The status flag says whether the altitude was actually supplied. Without that test an
        // unused field could be returned as a selected altitude.
        if (r.present && r.mcp_altitude_status)
            return {1, static_cast<double>(r.mcp_altitude)};
        if (r.present && r.fms_altitude_status)
            return {1, static_cast<double>(r.fms_altitude)};
        // Reached when the register supplies neither altitude. Later registers with the same code
        // are not consulted.
        break;
    }
    return {0, 0.0};
}

ast_polarcoord_t ast_datarecord_048_get_polarcoord(ast_datarecord_t record)
{
    const ast_dataitem_t* item = record.valid == 1 ? first_item(record, 48040) : nullptr;
    // The octets are read directly below, so everything the decoder would have checked is checked
    // here. The id is already known from the search.
    if (item == nullptr || item->valid != 1 || item->length != 4 || item->data == nullptr)
        return {0, 0.0, 0.0};
    // Joins two octets per value, high one first: 0A 80 40 00 gives 2688 / 256 = 10.5 NM and 16384
    // steps = 90 degrees. The scales are those the full decoder uses, so both report the same
    // position.
    return {1, (item->data[0] << 8 | item->data[1]) * kRhoLsb,
            (item->data[2] << 8 | item->data[3]) * kThetaLsb};
}

ast_heading_t ast_datarecord_048_get_heading(ast_datarecord_t record)
{
    // Angles start at -1, outside the range of a heading, and each has its own valid flag because
    // one may be reported without the other.
    ast_heading_t result{0, 0, -1.0, 0, -1.0};
    const ast_dataitem_modes_mb_t mb = first_mb_data(record);
    if (!mb.present)
        return result;
    // BDS 6,0 (heading and speed) carries the magnetic heading, BDS 5,0 (track and
    // turn) the true track angle; each counts only with its status bit set.
    for (uint64_t i = 0; i < register_count(mb); ++i) {
        if (mb.bds[i].code == 0x60) {
            const ast_bds_60_t r = ast_bds_60_decode(mb.bds[i]);
            if (r.present && r.heading_status) {
                result.heading_valid = 1;
                result.heading = r.magnetic_heading;
            }
        } else if (mb.bds[i].code == 0x50) {
            const ast_bds_50_t r = ast_bds_50_decode(mb.bds[i]);
            if (r.present && r.track_status) {
                result.track_valid = 1;
                result.track = r.track_angle;
            }
        }
    }
    // One of the two angles is enough. Callers have to look at the separate flags before using
    // either number.
    result.valid = result.heading_valid || result.track_valid;
    return result;
}

} // extern "C"

// ======================= record level =======================

namespace {

// Stores for the disassembly (see catalex::items::store): the fields of a well-formed
// item, every one of them written.

// The usual one-octet primary; an extended one is the decoder's. The entries' ids are
// written only into a member that holds none yet: an earlier result has the same seven.
bool store_130(ast_dataitem_048_130_t& m, const ast_dataitem_t& item)
{
    // The branch for a fresh target writes entries as raw 8-byte words at fixed offsets, so the
    // build must stop if the structure changes. Byte order matters for the last word: its low half
    // has to land on id at offset 24 and its high half on defined at 28.
    static_assert(sizeof(ast_subfield_t) == 32 && offsetof(ast_subfield_t, data) == 8 &&
                  offsetof(ast_subfield_t, length) == 16 && offsetof(ast_subfield_t, id) == 24 &&
                  offsetof(ast_subfield_t, defined) == 28 &&
                  __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    constexpr uint64_t kCount = std::size(kI048_130);
    static_assert(kCount == 7);
    // A set lowest bit means a longer primary part. Returning false before any write leaves that
    // case to the full decoder.
    if (item.valid != 1 || item.data == nullptr || item.length == 0 || (item.data[0] & 1))
        return false;
    const unsigned announced = item.data[0];
    // The octets the announced subfields take (no popcount instruction on every target).
    static constexpr auto kOctets = [] {
        // Counts the set bits of each seven-bit pattern at compile time; b & (b - 1) removes the
        // lowest set bit, so the inner loop runs once per bit.
        std::array<uint8_t, 128> out{};
        for (unsigned bits = 0; bits < 128; ++bits)
            for (unsigned b = bits; b != 0; b &= b - 1)
                ++out[bits];
        return out;
    }();
    // With E0 announced, the index is 0x70 and the table gives 3, so the item needs at least four
    // octets. As this is settled before the first write, the loops below can step through the
    // octets without checking the end.
    if (item.length < 1u + kOctets[announced >> 1])
        return false;
    // The count doubles as a marker: seven means that an earlier call left ids in the entries, and
    // a freshly initialised value holds 0. The target must therefore be initialised or come from
    // an earlier decode, because memory with arbitrary contents could pass as a finished result.
    if (m.subfield_count == kCount) [[likely]] {
        // An earlier result: its entries have their ids, and a radar announces the same
        // characteristics plot after plot, so an entry is written only where it changes
        // (its octet's address always).
        const uint8_t* at = item.data + 1;
#pragma GCC unroll 7
        for (unsigned n = 0; n < kCount; ++n) {
            ast_subfield_t& entry = m.subfields[n];
            if (announced & (0x80u >> n)) {
                // Written each time, since the octets of this report lie in another place than
                // those of the last one, even if the same subfields are announced.
                entry.data = at++;
                if (entry.present != 1) {
                    entry.present = 1;
                    entry.length = 1;
                }
            } else if (entry.present != 0) {
                // The pointer and length are cleared together with the flag, so no entry keeps
                // pointing into the octets of an earlier record.
                entry.present = 0;
                entry.data = nullptr;
                entry.length = 0;
            }
        }
    } else {
        uint64_t at = reinterpret_cast<uint64_t>(item.data + 1);
        auto* entry = reinterpret_cast<unsigned char*>(m.subfields);
#pragma GCC unroll 7
        for (uint64_t n = 1; n <= kCount; ++n) {
            // An entry as four words: present, data, length, then id and defined; the
            // padding between them is zero.
            const uint64_t present = (announced >> (8 - n)) & 1u;
            // Selects without a branch: for present 1 the mask is all ones and the address passes,
            // for 0 it is zero and the pointer becomes null.
            const uint64_t data = at & (0 - present);
            // Two 32-bit fields in one word, the id below and defined = 1 above. For n = 3 the
            // lower half is 48130003.
            const uint64_t id = (kId130 * 1000 + n) | (uint64_t{1} << 32);
            std::memcpy(entry, &present, 8);
            std::memcpy(entry + 8, &data, 8);
            // present serves as the length too, because a subfield that is there is one octet long
            // and an absent one has length 0.
            std::memcpy(entry + 16, &present, 8);
            std::memcpy(entry + 24, &id, 8);
            entry += sizeof(ast_subfield_t);
            // Moves on only past an announced subfield, which is how the next entry finds its
            // octet.
            at += present;
        }
    }
    m.present = 1;
    // Lets the next call on the same target take the shorter branch above.
    m.subfield_count = kCount;
    const bool srl = announced & 0x80, srr = announced & 0x40, sam = announced & 0x20;
    const uint8_t* octet = item.data + 1;
    m.srl_present = srl;
    // Absent values are set to 0 explicitly, as the target may still hold those of an earlier
    // report.
    m.srl_raw = srl ? *octet : 0;
    m.srl_lsb = kSrlLsb;
    m.srl = m.srl_raw * kSrlLsb;
    // The flag itself is the step, 0 or 1. With A0 announced, SRL takes the first octet, the
    // missing SRR moves nothing, and SAM takes the second.
    octet += srl;
    m.srr_present = srr;
    m.srr = srr ? *octet : 0;
    octet += srr;
    m.sam_present = sam;
    m.sam = sam ? static_cast<int8_t>(*octet) : 0;
    return true;
}

// Undefined codes are logged: the decoder's.
bool store_230(ast_dataitem_048_230_t& m, const ast_dataitem_t& item)
{
    if (!well_formed(item, 2))
        return false;
    const unsigned com = item.data[0] >> 5, stat = (item.data[0] >> 2) & 7;
    // Returns before writing, so that the full decoder handles the item, logs the warning and
    // stores the converted codes. Defined codes take the quick way without any logging.
    if (com >= 5 || stat >= 6)
        return false;
    const uint8_t o2 = item.data[1];
    m.present = 1;
    m.com = static_cast<int32_t>(com);
    m.stat = static_cast<int32_t>(stat);
    m.mssc = o2 >> 7;
    m.arc = (o2 >> 6) & 1;
    m.aic = (o2 >> 5) & 1;
    m.b1a = (o2 >> 4) & 1;
    m.b1b = o2 & 0x0F;
    return true;
}

} // namespace

namespace catalex::items {
// Pairs a decoder with the function that writes the same fields straight into an existing value.
// The member list below names the decoders, so a decoder and its store have to produce the same
// result for each item that the store accepts.
CATALEX_STORE(ast_dataitem_048_020_decode, store_020)
CATALEX_STORE(ast_dataitem_048_040_decode, store_040)
CATALEX_STORE(ast_dataitem_048_042_decode, store_042)
CATALEX_STORE(ast_dataitem_048_130_decode, store_130)
CATALEX_STORE(ast_dataitem_048_170_decode, store_170)
CATALEX_STORE(ast_dataitem_048_230_decode, store_230)
} // namespace catalex::items

namespace {

using catalex::flat::Row;
using C = ast_cat048_t;

// item number, the member its decoder fills; 120, REF and SPF have none
using Members =
    catalex::flat::RowList<C, Row<10, &C::i048_010, ast_dataitem_data_source_identifier_decode>,
                           Row<20, &C::i048_020, ast_dataitem_048_020_decode>,
                           Row<30, &C::i048_030, ast_dataitem_048_030_decode>,
                           Row<40, &C::i048_040, ast_dataitem_048_040_decode>,
                           Row<42, &C::i048_042, ast_dataitem_048_042_decode>,
                           Row<50, &C::i048_050, ast_dataitem_048_050_decode>,
                           Row<70, &C::i048_070, ast_dataitem_mode_3a_code_decode>,
                           Row<80, &C::i048_080, ast_dataitem_mode_3a_confidence_decode>,
                           Row<90, &C::i048_090, ast_dataitem_mode_c_code_decode>,
                           Row<100, &C::i048_100, ast_dataitem_mode_c_confidence_decode>,
                           Row<110, &C::i048_110, ast_dataitem_048_110_decode>,
                           Row<130, &C::i048_130, ast_dataitem_048_130_decode>,
                           Row<140, &C::i048_140, ast_dataitem_time_of_day_decode>,
                           Row<161, &C::i048_161, ast_dataitem_track_number_decode>,
                           Row<170, &C::i048_170, ast_dataitem_048_170_decode>,
                           Row<200, &C::i048_200, ast_dataitem_velocity_polar_decode>,
                           Row<210, &C::i048_210, ast_dataitem_048_210_decode>,
                           Row<220, &C::i048_220, ast_dataitem_target_address_decode>,
                           Row<230, &C::i048_230, ast_dataitem_048_230_decode>,
                           Row<240, &C::i048_240, ast_dataitem_aircraft_id_decode>,
                           Row<250, &C::i048_250, ast_dataitem_modes_mb_decode>,
                           Row<260, &C::i048_260, ast_dataitem_048_260_decode>>;
// Built from the member list at compile time and handed to both ways of disassembling a record, so
// that an item number leads to the same member in each.
constexpr auto kFills = Members::fills();

// The standard profile's FRN order.
using InOrder = catalex::flat::InOrder<C, kFills, Members, 10, 140, 20, 40, 70, 90, 130, 220, 240,
                                       250, 161, 42, 200, 170, 210, 30, 80, 100, 110, 120, 230, 260,
                                       55, 50, 65, 60, AST_ITEM_SPF, AST_ITEM_REF>;

// The items assembly carries, in this order: those with an encoder.
struct AssemblyRow
{
    // Full id with the category in front, as the encoder entry needs it.
    uint32_t id;
    // Gives the address of the member's present flag, so the assembly loop can test items of
    // different types in the same way.
    const uint8_t* (*present)(const ast_cat048_t&);
    // Gives the member's address without its type. The id beside it is what tells the encoder
    // which structure it is looking at, so the two must belong together.
    const void* (*value)(const ast_cat048_t&);
};
// Makes a row from a pointer to a member. The lambdas capture nothing and so convert to plain
// function pointers, which allows the table to be built at compile time. Both return addresses
// inside the structure they are given.
template <auto Member>
constexpr AssemblyRow carried(uint32_t id)
{
    return {id, [](const ast_cat048_t& c) { return &(c.*Member).present; },
            [](const ast_cat048_t& c) -> const void* { return &(c.*Member); }};
}
// An item decoded without an encoder, such as the track status, is not written when a record is
// put together again, even if its member is present. Giving an item an encoder therefore takes a
// row here as well as one in kRows.
constexpr AssemblyRow kAssembly[] = {
    carried<&ast_cat048_t::i048_010>(48010), carried<&ast_cat048_t::i048_020>(48020),
    carried<&ast_cat048_t::i048_040>(48040), carried<&ast_cat048_t::i048_050>(48050),
    carried<&ast_cat048_t::i048_070>(48070), carried<&ast_cat048_t::i048_090>(48090),
    carried<&ast_cat048_t::i048_140>(48140), carried<&ast_cat048_t::i048_161>(48161),
    carried<&ast_cat048_t::i048_200>(48200), carried<&ast_cat048_t::i048_220>(48220),
    carried<&ast_cat048_t::i048_240>(48240),
};

} // namespace

extern "C" {

ast_cat048_t ast_datarecord_048_disassemble(ast_datarecord_t record)
{
    ast_cat048_t cat048;
    catalex::flat::disassemble_into(cat048, record, 48, kFills,
                                    catalex::module::log_unmapped_debug);
    return cat048;
}

// Works on a structure that the caller keeps and passes in again, so members filled by an earlier
// record can be updated in place; store_130 profits from this. The item order given by InOrder is
// an extra argument that the by-value form does not use. Subfield pointers in the result lead into
// the record's octets and do not outlive them.
[[gnu::flatten]] ast_cat048_t* ast_datarecord_048_disassemble_into(const ast_datarecord_t* record,
                                                                   ast_cat048_t* out)
{
    return catalex::flat::refill_at(record, out, 48, kFills, catalex::module::log_unmapped_debug,
                                    InOrder{});
}

ast_datarecord_t ast_datarecord_048_assemble(uint8_t* buffer, size_t size, ast_cat048_t cat048,
                                             ast_uap_t uap)
{
    ast_datarecord_request_t request;
    request.category = 48;
    request.uap = uap;
    // Has to start at 0, as the loop uses it both as the count and as the next free position.
    request.entry_count = 0;
    for (const AssemblyRow& row : kAssembly) {
        // Only a present flag of exactly 1 counts, the same test the item encoders of this
        // category apply.
        if (*row.present(cat048) != 1)
            continue;
        // The entry holds the address of a member of cat048, the function's own copy. That copy
        // ends with the call, so the record has to be encoded before returning. The const_cast is
        // needed only because the entry stores a plain void pointer.
        request.entries[request.entry_count++] = ast_dataitem_entry_t{
            1, static_cast<int32_t>(row.id), const_cast<void*>(row.value(cat048))};
    }
    // Called even if no member was present, with an entry count of 0. What becomes of such an
    // empty request is decided by the encoder, and its result is returned unchanged.
    return ast_datarecord_encode(buffer, size, &request);
}

} // extern "C"
