// CAT001 monoradar plots and tracks: the older form of CAT048. Plots (one per target per
// antenna scan) and tracks (the radar's own tracker output) share the category but not
// the layout: bit 8 of I001/020 says which one a record follows. Two site profiles
// (ASR10SS and its Mk2) put their own plot characteristics and track quality items in
// place of I001/130 and I001/210. First the adapters and tables, then one small function
// per item operation, then the record level.
#include "../core/access_internal.h"
#include "../core/convert.h"
#include "../core/flat_record.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace catalex::items;

AST_COMMON_ADAPTERS(001, 010, data_source_identifier)
AST_DECODE_ADAPTER(001, 020, ast_dataitem_001_020_t, ast_dataitem_001_020_decode)
AST_ENCODE_ADAPTER(001, 020, ast_dataitem_001_020_t, ast_dataitem_001_020_encode)
AST_DECODE_ADAPTER(001, 030, ast_dataitem_001_030_t, ast_dataitem_001_030_decode)
AST_ENCODE_ADAPTER(001, 030, ast_dataitem_001_030_t, ast_dataitem_001_030_encode)
AST_DECODE_ADAPTER(001, 040, ast_dataitem_001_040_t, ast_dataitem_001_040_decode)
AST_ENCODE_ADAPTER(001, 040, ast_dataitem_001_040_t, ast_dataitem_001_040_encode)
AST_DECODE_ADAPTER(001, 042, ast_dataitem_001_042_t, ast_dataitem_001_042_decode)
AST_ENCODE_ADAPTER(001, 042, ast_dataitem_001_042_t, ast_dataitem_001_042_encode)
AST_COMMON_ADAPTERS(001, 050, mode_3a_code)
AST_COMMON_ADAPTERS(001, 060, mode_3a_confidence)
AST_COMMON_ADAPTERS(001, 070, mode_3a_code)
AST_COMMON_ADAPTERS(001, 080, mode_3a_confidence)
AST_COMMON_ADAPTERS(001, 090, mode_c_code)
AST_COMMON_ADAPTERS(001, 100, mode_c_confidence)
AST_DECODE_ADAPTER(001, 120, ast_dataitem_001_120_t, ast_dataitem_001_120_decode)
AST_ENCODE_ADAPTER(001, 120, ast_dataitem_001_120_t, ast_dataitem_001_120_encode)
AST_DECODE_ADAPTER(001, 130, ast_dataitem_001_130_t, ast_dataitem_001_130_decode)
AST_ENCODE_ADAPTER(001, 130, ast_dataitem_001_130_t, ast_dataitem_001_130_encode)
AST_DECODE_ADAPTER(001, 131, ast_dataitem_001_131_t, ast_dataitem_001_131_decode)
AST_ENCODE_ADAPTER(001, 131, ast_dataitem_001_131_t, ast_dataitem_001_131_encode)
AST_DECODE_ADAPTER(001, 141, ast_dataitem_001_141_t, ast_dataitem_001_141_decode)
AST_ENCODE_ADAPTER(001, 141, ast_dataitem_001_141_t, ast_dataitem_001_141_encode)
AST_DECODE_ADAPTER(001, 150, ast_dataitem_001_150_t, ast_dataitem_001_150_decode)
AST_ENCODE_ADAPTER(001, 150, ast_dataitem_001_150_t, ast_dataitem_001_150_encode)
AST_COMMON_ADAPTERS(001, 161, track_number)
AST_DECODE_ADAPTER(001, 170, ast_dataitem_001_170_t, ast_dataitem_001_170_decode)
AST_ENCODE_ADAPTER(001, 170, ast_dataitem_001_170_t, ast_dataitem_001_170_encode)
AST_COMMON_ADAPTERS(001, 200, velocity_polar)
AST_DECODE_ADAPTER(001, 210, ast_dataitem_001_210_t, ast_dataitem_001_210_decode)
AST_ENCODE_ADAPTER(001, 210, ast_dataitem_001_210_t, ast_dataitem_001_210_encode)
AST_DECODE_ADAPTER(001, 901, ast_dataitem_001_901_t, ast_dataitem_001_901_decode)
AST_DECODE_ADAPTER(001, 902, ast_dataitem_001_902_t, ast_dataitem_001_902_decode)
AST_DECODE_ADAPTER(001, 903, ast_dataitem_001_903_t, ast_dataitem_001_903_decode)
AST_DECODE_ADAPTER(001, 904, ast_dataitem_001_904_t, ast_dataitem_001_904_decode)
AST_DECODE_ADAPTER(001, RFS, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_random_field_sequencing_decode)
AST_DECODE_ADAPTER(001, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

constexpr uint32_t kId020 = 1020, kId030 = 1030, kId120 = 1120, kId130 = 1130, kId131 = 1131,
                   kId141 = 1141, kId150 = 1150, kId170 = 1170, kId210 = 1210, kId901 = 1901,
                   kId902 = 1902, kId903 = 1903, kId904 = 1904;

struct Title
{
    uint32_t id;
    const char* text;
};
constexpr Title kTitles[] = {
    {1010, "Data Source Identifier"},
    {1020, "Target Report Descriptor"},
    {1030, "Warning/Error Conditions"},
    {1040, "Measured Position in Polar Coordinates"},
    {1042, "Calculated Position in Cartesian Coordinates"},
    {1050, "Mode-2 Code in Octal Representation"},
    {1060, "Mode-2 Code Confidence Indicator"},
    {1070, "Mode-3/A Code in Octal Representation"},
    {1080, "Mode-3/A Code Confidence Indicator"},
    {1090, "Mode-C Code in Binary Representation"},
    {1100, "Mode-C Code and Code Confidence Indicator"},
    {1130, "Radar Plot Characteristics"},
    {1131, "Received Power"},
    {1141, "Truncated Time of Day"},
    {1161, "Track Plot Number"},
    {1170, "Track Status"},
    {1200, "Calculated Track Velocity in Polar Coordinates"},
    {1210, "Track Quality"},
    {1901, "Radar Plot Characteristics"},
    {1902, "Track Quality"},
    {1903, "Radar Plot Characteristics"},
    {1904, "Track Quality"},
    {1951, "Custom Field"},
    {1997, "Random Field Sequencing"},
    {1999, "Special Purpose Field"},
};

// ---- enumeration texts ----

constexpr const char* kDetectionShort[] = {" DCT:NO", " DCT:PSR", " DCT:SSR", " DCT:CMB"};
constexpr const char* kDetectionLong[] = {"NO_DETECTION", "SOLE_PRIMARY", "SOLE_SECONDARY",
                                          "COMBINED"};
constexpr const char* kEmergencyShort[] = {"", " HIJ", " RCF", " EMG"};
constexpr const char* kEmergencyLong[] = {"DEFAULT", "UNLAWFUL_INTERFERENCE/7500",
                                          "RADIO-COMMUNICATION_FAILURE/7600", "EMERGENCY/7700"};
constexpr const char* kEligibility[] = {"VEHICLE", "LOW_CONFIDENCE", "HIGH_CONFIDENCE",
                                        "CORRELATION_ONLY"};
constexpr const char* kPrediction[] = {"NONE", "PSR", "SSR", "COMBINED"};

struct WarningText
{
    int32_t first, last;
    const char* text;
};
constexpr WarningText kWarnings[] = {
    {0, 0, "No warning/error condition"},
    {1, 1, "Garbled reply"},
    {2, 2, "Reflection (multipath)"},
    {3, 3, "Sidelobe reply"},
    {4, 4, "Split plot"},
    {5, 5, "Second time around reply"},
    {6, 6, "Angels (birds)"},
    {7, 7, "Terrestrial vehicles"},
    {8, 63, "Undefined value"},
    {64, 64, "Possible wrong code in Mode-3/A"},
    {65, 65, "Possible wrong altitude information"},
    {66, 66, "Possible phantom MSSR plot"},
    {80, 80, "Fixed PSR plot"},
    {81, 81, "Slow PSR plot"},
    {82, 82, "Low quality PSR plot"},
};

// ---- scales ----

constexpr double kRhoLsb = 1.0 / 128.0;       // NM
constexpr double kThetaLsb = 360.0 / 65536.0; // degrees
constexpr double kCartesianLsb = 1.0 / 64.0;  // NM
constexpr double kDopplerLsb = 14.0625;       // kt
constexpr double kTimeLsb = 1.0 / 128.0;      // s
constexpr double kMetresPerNm = 1852.0;

bool item_is(const ast_dataitem_t& item, uint32_t id)
{
    return item.valid == 1 && item.data != nullptr && item.id == id && item.length > 0;
}
bool item_is(const ast_dataitem_t& item, uint32_t id, uint64_t min_length, uint64_t max_length)
{
    return item_is(item, id) && item.length >= min_length && item.length <= max_length;
}

// The 7 bits above the FX bit of an octet.
int32_t high7(uint8_t octet)
{
    return octet >> 1;
}

// Appends to a one-line text, each piece bounded by the room left.
void append(char* text, size_t size, const char* piece)
{
    const size_t used = std::strlen(text);
    if (used + 1 < size)
        std::snprintf(text + used, size - used, "%s", piece);
}

// The summaries built of " A B C" pieces lose their leading blank.
void drop_leading_blank(char* text)
{
    if (text[0] == ' ')
        std::memmove(text, text + 1, std::strlen(text));
}

const Cell<12> number(int32_t n)
{
    return Cell<12>("%d", n);
}

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_001_010_encode_ex,
     ast_dataitem_001_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte, ast_dataitem_001_020_get_summary,
     ast_dataitem_001_020_get_detail_html, ast_dataitem_001_020_encode_ex,
     ast_dataitem_001_020_decode_ex},
    {30, ast_dataitem_get_size_var_2_byte, ast_dataitem_001_030_get_summary,
     ast_dataitem_001_030_get_detail_html, ast_dataitem_001_030_encode_ex,
     ast_dataitem_001_030_decode_ex},
    {40, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_001_040_get_summary,
     ast_dataitem_001_040_get_detail_html, ast_dataitem_001_040_encode_ex,
     ast_dataitem_001_040_decode_ex},
    {42, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_001_042_get_summary,
     ast_dataitem_001_042_get_detail_html, ast_dataitem_001_042_encode_ex,
     ast_dataitem_001_042_decode_ex},
    {50, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_code_get_summary,
     ast_dataitem_mode_3a_code_get_detail_html, ast_dataitem_001_050_encode_ex,
     ast_dataitem_001_050_decode_ex},
    {60, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_confidence_get_summary,
     ast_dataitem_mode_3a_confidence_get_detail_html, ast_dataitem_001_060_encode_ex,
     ast_dataitem_001_060_decode_ex},
    {70, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_code_get_summary,
     ast_dataitem_mode_3a_code_get_detail_html, ast_dataitem_001_070_encode_ex,
     ast_dataitem_001_070_decode_ex},
    {80, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_3a_confidence_get_summary,
     ast_dataitem_mode_3a_confidence_get_detail_html, ast_dataitem_001_080_encode_ex,
     ast_dataitem_001_080_decode_ex},
    {90, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_mode_c_code_get_summary,
     ast_dataitem_mode_c_code_get_detail_html, ast_dataitem_001_090_encode_ex,
     ast_dataitem_001_090_decode_ex},
    {100, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_mode_c_confidence_get_summary,
     ast_dataitem_mode_c_confidence_get_detail_html, ast_dataitem_001_100_encode_ex,
     ast_dataitem_001_100_decode_ex},
    {120, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_001_120_get_summary,
     ast_dataitem_001_120_get_detail_html, ast_dataitem_001_120_encode_ex,
     ast_dataitem_001_120_decode_ex},
    {130, ast_dataitem_get_size_var_6_byte, ast_dataitem_binary_data_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_001_130_encode_ex, ast_dataitem_001_130_decode_ex},
    {131, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_001_131_get_summary,
     ast_dataitem_001_131_get_detail_html, ast_dataitem_001_131_encode_ex,
     ast_dataitem_001_131_decode_ex},
    {141, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_001_141_get_summary,
     ast_dataitem_001_141_get_detail_html, ast_dataitem_001_141_encode_ex,
     ast_dataitem_001_141_decode_ex},
    {150, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_001_150_get_summary,
     ast_dataitem_001_150_get_detail_html, ast_dataitem_001_150_encode_ex,
     ast_dataitem_001_150_decode_ex},
    {161, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_track_number_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_001_161_encode_ex, ast_dataitem_001_161_decode_ex},
    {170, ast_dataitem_get_size_var_2_byte, ast_dataitem_001_170_get_summary,
     ast_dataitem_001_170_get_detail_html, ast_dataitem_001_170_encode_ex,
     ast_dataitem_001_170_decode_ex},
    {200, ast_dataitem_get_size_fixed_4_byte, ast_dataitem_velocity_polar_get_summary,
     ast_dataitem_velocity_polar_get_detail_html, ast_dataitem_001_200_encode_ex,
     ast_dataitem_001_200_decode_ex},
    {210, ast_dataitem_get_size_var_12_byte, ast_dataitem_001_210_get_summary,
     ast_dataitem_001_210_get_detail_html, ast_dataitem_001_210_encode_ex,
     ast_dataitem_001_210_decode_ex},
    {901, ast_dataitem_get_size_var_1_byte, ast_dataitem_001_901_get_summary,
     ast_dataitem_001_901_get_detail_html, nullptr, ast_dataitem_001_901_decode_ex},
    {902, ast_dataitem_get_size_var_1_byte, ast_dataitem_001_902_get_summary,
     ast_dataitem_001_902_get_detail_html, nullptr, ast_dataitem_001_902_decode_ex},
    {903, ast_dataitem_get_size_var_4_byte, ast_dataitem_001_903_get_summary,
     ast_dataitem_001_903_get_detail_html, nullptr, ast_dataitem_001_903_decode_ex},
    {904, ast_dataitem_get_size_var_11_byte, ast_dataitem_001_904_get_summary,
     ast_dataitem_001_904_get_detail_html, nullptr, ast_dataitem_001_904_decode_ex},
    {951, ast_dataitem_get_size_fixed_2_byte}, // title and size only: site field
    {AST_ITEM_RFS, ast_dataitem_random_field_sequencing_get_size,
     catalex::access::ast_random_field_sequencing_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_001_RFS_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_001_SPF_decode_ex},
};

constexpr ast_datarecord_getters_t kGetters = {
    .sacsic = ast_datarecord_001_get_sacsic,
    .timeofday = nullptr, // CAT001 carries only a truncated time
    .msgtype = ast_datarecord_001_get_msgtype,
    .tracknum = ast_datarecord_001_get_tracknum,
    .squawk = ast_datarecord_001_get_squawk,
    .callsign = nullptr,
    .icaoaddr = nullptr,
    .coordinate = nullptr,
    .flightlevel = ast_datarecord_001_get_flightlevel,
    .selaltitude = nullptr,
    .polarcoord = ast_datarecord_001_get_polarcoord,
    .heading = nullptr,
    .speed = nullptr,
    .cartesianvel = nullptr,
    .vrate = nullptr,
};

} // namespace

AST_CATEGORY_OPS_WITH_GETTERS(001, 1, ast_dataitem_001_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_001_get_name(uint32_t id)
{
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    return "Unknown CAT001 Dataitem";
}

// ======================= I001/020 Target Report Descriptor =======================
// Octet 1: plot or track, which radar saw the target (primary, secondary or both), on
// which antenna, and the SPI pulse; octet 2 (when FX is set): test target, the emergency
// code the pilot squawks, and the military flags.

void ast_dataitem_001_020_init(ast_dataitem_001_020_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_001_020_t{};
        value->typ = 1;
        value->ant = 1;
    }
}

ast_dataitem_001_020_t ast_dataitem_001_020_decode(ast_dataitem_t item)
{
    ast_dataitem_001_020_t value;
    ast_dataitem_001_020_init(&value);
    if (!item_is(item, kId020))
        return value;
    const uint8_t o1 = item.data[0];
    value.typ = o1 >> 7;
    value.sim = (o1 >> 6) & 1;
    value.ssr_psr = (o1 >> 4) & 3;
    value.ant = (o1 & 0x08) ? 2 : 1;
    value.spi = (o1 >> 2) & 1;
    value.rab = (o1 >> 1) & 1;
    if (item.length >= 2) {
        const uint8_t o2 = item.data[1];
        value.tst = o2 >> 7;
        value.ds1_ds2 = (o2 >> 5) & 3;
        value.me = (o2 >> 4) & 1;
        value.mi = (o2 >> 3) & 1;
    }
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_020_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_020_t* value)
{
    ast_dataitem_t result{buffer, 1, kId020, 0};
    if (!can_write(buffer, size, value, 2) || value->present != 1)
        return result;
    // A flag is one bit: any other value it holds must not spill into its neighbours.
    uint8_t o1 = static_cast<uint8_t>((value->typ == 1 ? 0x80 : 0) | (value->sim & 1) << 6 |
                                      (value->ant == 2 ? 0x08 : 0) | (value->spi & 1) << 2 |
                                      (value->rab & 1) << 1);
    if (value->ssr_psr >= 1 && value->ssr_psr <= 3)
        o1 |= static_cast<uint8_t>(value->ssr_psr << 4);
    if (value->tst != 0 || value->ds1_ds2 != 0 || value->me != 0 || value->mi == 1) {
        uint8_t o2 = static_cast<uint8_t>((value->tst & 1) << 7 | (value->me & 1) << 4 |
                                          (value->mi & 1) << 3);
        if (value->ds1_ds2 >= 1 && value->ds1_ds2 <= 3)
            o2 |= static_cast<uint8_t>(value->ds1_ds2 << 5);
        buffer[0] = o1 | 1;
        buffer[1] = o2;
        result.length = 2;
    } else {
        buffer[0] = o1;
    }
    result.valid = 1;
    return result;
}

void ast_dataitem_001_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_020_t v = ast_dataitem_001_020_decode(item);
    if (!v.present)
        return;
    append(text, size, v.typ ? "TYPE:TRACK" : "TYPE:PLOT");
    if (v.sim)
        append(text, size, " SIM");
    append(text, size, kDetectionShort[v.ssr_psr & 3]);
    append(text, size, v.ant == 2 ? " ANT2" : " ANT1");
    const struct
    {
        int set;
        const char* piece;
    } flags[] = {{v.spi, " SPI"}, {v.rab, " RAB"}, {v.tst, " TST"}};
    for (const auto& f : flags)
        if (f.set)
            append(text, size, f.piece);
    append(text, size, kEmergencyShort[v.ds1_ds2 & 3]);
    if (v.me)
        append(text, size, " ME");
    if (v.mi)
        append(text, size, " MI");
}

void ast_dataitem_001_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_020_t v = ast_dataitem_001_020_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0]", "TARGET_TYPE", v.typ ? "TRACK" : "PLOT");
    html.row("Bit[1]", "SIMULATED_TARGET", number(v.sim));
    html.row("Bit[2-3]", "TARGET_TYPE", kDetectionLong[v.ssr_psr & 3]);
    html.row("Bit[4]", "ANTENNA", number(v.ant));
    html.row("Bit[5]", "SPI", number(v.spi));
    html.row("Bit[6]", "FIXED_TRANSPONDER", number(v.rab));
    html.row("Bit[7]", "FX", number(item.length > 1));
    if (item.length > 1) {
        html.row("Bit[8]", "TEST_TARGET", number(v.tst));
        html.row("Bit[9-10]", "EMERGENCY", kEmergencyLong[v.ds1_ds2 & 3]);
        html.row("Bit[11]", "MIL_EMERGENCY", number(v.me));
        html.row("Bit[12]", "MIL_IDENTIFICATION", number(v.mi));
        html.row("Bit[13-14]", "RESERVED", "-");
        html.row("Bit[15]", "FX", number(item.length > 2));
    }
    html.table_end();
}

// ======================= I001/030 Warning/Error Conditions =======================
// Why a plot may be false: garbled, reflected, sidelobe, split... A second code octet
// is sized but not read.

void ast_dataitem_001_030_init(ast_dataitem_001_030_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_030_t{};
}

ast_dataitem_001_030_t ast_dataitem_001_030_decode(ast_dataitem_t item)
{
    ast_dataitem_001_030_t value{};
    if (!item_is(item, kId030, 1, 2))
        return value;
    value.value = high7(item.data[0]);
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_030_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_030_t* value)
{
    ast_dataitem_t result{buffer, 0, kId030, 0};
    if (!can_write(buffer, size, value, 1) || value->present != 1)
        return result;
    buffer[0] = static_cast<uint8_t>(std::min(static_cast<uint32_t>(value->value), 127u) << 1);
    result.length = 1;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_030_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_030_t v = ast_dataitem_001_030_decode(item);
    if (v.present && v.value == 0)
        text_format(text, size, "W/E:NO_ERROR");
    else if (v.present)
        text_format(text, size, "W/E:%d", v.value);
}

void ast_dataitem_001_030_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_030_t v = ast_dataitem_001_030_decode(item);
    if (!v.present)
        return;
    const char* description = "Application reserved value";
    for (const WarningText& w : kWarnings)
        if (v.value >= w.first && v.value <= w.last)
            description = w.text;
    html.table_begin();
    html.header("Octet", "Item", "Value", "Description");
    html.row("Octet[1]", "W/E", number(v.value), description);
    html.table_end();
}

// ======================= I001/040 Measured Position in Polar Coordinates =======================
// Slant range (1/128 NM) and azimuth (2^16 steps a turn) of the plot from the radar.

void ast_dataitem_001_040_init(ast_dataitem_001_040_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_001_040_t{};
        value->rho_lsb = kRhoLsb;
        value->theta_lsb = kThetaLsb;
    }
}

ast_dataitem_001_040_t ast_dataitem_001_040_decode(ast_dataitem_t item)
{
    ast_dataitem_001_040_t value;
    ast_dataitem_001_040_init(&value);
    // This item is checked by length only, whatever id it carries.
    if (!item_has_length(item, 4))
        return value;
    value.rho_raw = item.data[0] << 8 | item.data[1];
    value.theta_raw = item.data[2] << 8 | item.data[3];
    value.rho = value.rho_raw * kRhoLsb;
    value.theta = value.theta_raw * kThetaLsb;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_040_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_040_t* value)
{
    ast_dataitem_t result{buffer, 0, 1040, 0};
    if (!can_write(buffer, size, value, 4) || value->present != 1)
        return result;
    int32_t rho = value->rho_raw, theta = value->theta_raw;
    if (value->rho > 0 || value->theta > 0) {
        // A value the field cannot carry (NaN, beyond 512 NM) is refused, not wrapped.
        if (!catalex::to_field(value->rho / kRhoLsb, 0, 65535, &rho) ||
            !catalex::to_field(value->theta / kThetaLsb, 0, 65536, &theta))
            return result;
    }
    ast_write_uint_be(buffer, 2, static_cast<uint32_t>(rho) & 0xFFFF);
    ast_write_uint_be(buffer + 2, 2, static_cast<uint32_t>(theta) & 0xFFFF); // 360 is north
    result.length = 4;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_040_t v = ast_dataitem_001_040_decode(item);
    if (v.present)
        text_format(text, size, "RHO:%.1f THETA:%.1f", v.rho, v.theta);
}

void ast_dataitem_001_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_040_t v = ast_dataitem_001_040_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1-2]", "RHO LSB:NM", Cell<20>("%.2f", v.rho));
    html.row("Octet[2-3]", "THETA LSB:DEG", Cell<20>("%.2f", v.theta));
    html.table_end();
}

// =============== I001/042 Calculated Position in Cartesian Coordinates ===============
// The tracker's position on a flat X/Y grid centred on the radar, X east and Y north,
// two's complement in 1/64 NM.

void ast_dataitem_001_042_init(ast_dataitem_001_042_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_001_042_t{};
        value->x_lsb = kCartesianLsb;
        value->y_lsb = kCartesianLsb;
    }
}

ast_dataitem_001_042_t ast_dataitem_001_042_decode(ast_dataitem_t item)
{
    ast_dataitem_001_042_t value;
    ast_dataitem_001_042_init(&value);
    if (!item_has_length(item, 4))
        return value;
    catalex::bits::read_int_be(&value.x_raw, item.data, 2);
    catalex::bits::read_int_be(&value.y_raw, item.data + 2, 2);
    value.x = value.x_raw * kCartesianLsb;
    value.y = value.y_raw * kCartesianLsb;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_042_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_042_t* value)
{
    ast_dataitem_t result{buffer, 0, 1042, 0};
    if (!can_write(buffer, size, value, 4) || value->present != 1)
        return result;
    int32_t x = value->x_raw, y = value->y_raw;
    // A target on an axis has one coordinate exactly 0: the position still comes from
    // the values. Only both at 0 means "use the raw fields" (what conversions fill).
    if (value->x != 0.0 || value->y != 0.0) {
        if (!catalex::to_field(value->x / kCartesianLsb, INT16_MIN, INT16_MAX, &x) ||
            !catalex::to_field(value->y / kCartesianLsb, INT16_MIN, INT16_MAX, &y))
            return result;
    }
    ast_write_int_be(buffer, 2, x);
    ast_write_int_be(buffer + 2, 2, y);
    result.length = 4;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_042_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_042_t v = ast_dataitem_001_042_decode(item);
    if (v.present)
        text_format(text, size, "X:%.1f Y:%.1f LSB:M", v.x * kMetresPerNm, v.y * kMetresPerNm);
}

void ast_dataitem_001_042_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_042_t v = ast_dataitem_001_042_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Octet[1-2]", "X LSB:1/64NM", Cell<20>("%d", v.x_raw));
    html.row("Octet[1-2]", "X LSB:NM", Cell<20>("%.2f", v.x));
    html.row("Octet[1-2]", "X LSB:M", Cell<20>("%.2f", v.x * kMetresPerNm));
    html.row("Octet[2-3]", "Y LSB:1/64NM", Cell<20>("%d", v.y_raw));
    html.row("Octet[2-3]", "Y LSB:NM", Cell<20>("%.2f", v.y));
    html.row("Octet[2-3]", "Y LSB:M", Cell<20>("%.2f", v.y * kMetresPerNm));
    html.table_end();
}

// ======================= I001/120 Measured Radial Doppler Speed =======================
// How fast the target closes on (negative) or leaves the radar, from the Doppler shift.

void ast_dataitem_001_120_init(ast_dataitem_001_120_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_001_120_t{};
        value->lsb = kDopplerLsb;
    }
}

ast_dataitem_001_120_t ast_dataitem_001_120_decode(ast_dataitem_t item)
{
    ast_dataitem_001_120_t value;
    ast_dataitem_001_120_init(&value);
    if (!item_is(item, kId120, 1, 1))
        return value;
    value.raw = static_cast<int8_t>(item.data[0]);
    value.speed = value.raw * kDopplerLsb;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_120_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_120_t* value)
{
    ast_dataitem_t result{buffer, 0, kId120, 0};
    if (!can_write(buffer, size, value, 1) || value->present != 1 || std::isnan(value->speed))
        return result;
    double raw = value->raw;
    if (value->speed != 0.0)
        raw = std::trunc(value->speed / kDopplerLsb);
    buffer[0] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(raw, -128.0, 127.0)));
    result.length = 1;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_120_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_120_t v = ast_dataitem_001_120_decode(item);
    if (v.present)
        text_format(text, size, "DOP:%.1fKT", v.speed);
}

void ast_dataitem_001_120_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_120_t v = ast_dataitem_001_120_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[1-8]", "DOPPLER LSB=KT", Cell<20>("%.1f", v.speed));
    html.row("Bit[1-8]", "DOPPLER LSB=NM/S", Cell<20>("%.4f", v.speed / 3600.0));
    html.row("Bit[1-8]", "DOPPLER LSB=KM/H", Cell<20>("%.2f", v.speed * 1.852));
    html.row("Bit[1-8]", "DOPPLER LSB=M/S", Cell<20>("%.2f", v.speed * 0.514444));
    html.table_end();
}

// ======================= I001/130 Radar Plot Characteristics =======================
// Up to six site-defined 7-bit measurements of the plot; only the binary summary shows
// them.

void ast_dataitem_001_130_init(ast_dataitem_001_130_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_130_t{};
}

ast_dataitem_001_130_t ast_dataitem_001_130_decode(ast_dataitem_t item)
{
    ast_dataitem_001_130_t value{};
    if (!item_is(item, kId130, 1, std::size(value.values)))
        return value;
    value.count = static_cast<int32_t>(item.length);
    for (uint64_t n = 0; n < item.length; ++n)
        value.values[n] = high7(item.data[n]);
    value.present = 1;
    return value;
}

} // extern "C"

namespace {

// One 7-bit value per octet, FX set on all but the last: I001/130 and I001/210.
ast_dataitem_t encode_fx_values(uint8_t* buffer, size_t size, uint32_t id, uint8_t present,
                                int32_t count, const int32_t* values, int32_t capacity)
{
    ast_dataitem_t result{buffer, 1, id, 0};
    if (buffer == nullptr || present == 0 || count < 1 || count > capacity ||
        size < static_cast<size_t>(count))
        return result;
    for (int32_t n = 0; n < count; ++n)
        buffer[n] = static_cast<uint8_t>((values[n] & 0x7F) << 1 | (n + 1 < count ? 1 : 0));
    result.length = static_cast<uint64_t>(count);
    result.valid = 1;
    return result;
}

} // namespace

extern "C" {

ast_dataitem_t ast_dataitem_001_130_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_130_t* value)
{
    if (value == nullptr)
        return ast_dataitem_t{buffer, 1, kId130, 0};
    return encode_fx_values(buffer, size, kId130, value->present, value->count, value->values,
                            static_cast<int32_t>(std::size(value->values)));
}

// ======================= I001/131 Received Power =======================

void ast_dataitem_001_131_init(ast_dataitem_001_131_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_131_t{};
}

ast_dataitem_001_131_t ast_dataitem_001_131_decode(ast_dataitem_t item)
{
    ast_dataitem_001_131_t value{};
    if (!item_is(item, kId131, 1, 1))
        return value;
    value.power = static_cast<int8_t>(item.data[0]);
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_131_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_131_t* value)
{
    ast_dataitem_t result{buffer, 0, kId131, 0};
    if (!can_write(buffer, size, value, 1) || value->present != 1)
        return result;
    buffer[0] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(value->power, -128, 127)));
    result.length = 1;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_131_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_131_t v = ast_dataitem_001_131_decode(item);
    if (v.present)
        text_format(text, size, "PWR:%d dBm", v.power);
}

void ast_dataitem_001_131_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_131_t v = ast_dataitem_001_131_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[1-8]", "POWER LSB=DBM", number(v.power));
    html.table_end();
}

// ======================= I001/141 Truncated Time of Day =======================
// The time of day modulo 512 s in 1/128 s: enough to place a report within a scan.

void ast_dataitem_001_141_init(ast_dataitem_001_141_t* value)
{
    if (value != nullptr) {
        *value = ast_dataitem_001_141_t{};
        value->lsb = kTimeLsb;
    }
}

ast_dataitem_001_141_t ast_dataitem_001_141_decode(ast_dataitem_t item)
{
    ast_dataitem_001_141_t value;
    ast_dataitem_001_141_init(&value);
    if (!item_is(item, kId141, 2, 2))
        return value;
    value.raw = static_cast<uint32_t>(item.data[0] << 8 | item.data[1]);
    value.second = value.raw / 128;
    value.millisecond = (value.raw % 128) * 1000 / 128;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_141_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_141_t* value)
{
    ast_dataitem_t result{buffer, 0, kId141, 0};
    if (!can_write(buffer, size, value, 2) || value->present != 1)
        return result;
    uint32_t raw = value->raw;
    if (value->second != 0 || value->millisecond != 0) {
        // In floating point: whole milliseconds / 1000 in integers would drop them all.
        const double seconds = value->millisecond / 1000.0 + value->second;
        if (!catalex::to_field(seconds * 128.0, uint32_t{0}, UINT32_MAX, &raw))
            return result;
    }
    ast_write_uint_be(buffer, 2, raw & 0xFFFF);
    result.length = 2;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_141_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_141_t v = ast_dataitem_001_141_decode(item);
    if (v.present)
        text_format(text, size, "TTOD:%03u.%03u", v.second, v.millisecond);
}

void ast_dataitem_001_141_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_141_t v = ast_dataitem_001_141_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Name", "Value");
    html.row("TIME LSB=1/128S", Cell<12>("%u", v.raw));
    html.row("TIME LSB=1S", Cell<12>("%u", v.raw / 128));
    html.row("SECOND", Cell<12>("%3u", v.second));
    html.row("MILLISECOND", Cell<12>("%3u", v.millisecond));
    html.table_end();
}

// ======================= I001/150 Presence of X-Pulse =======================
// The X pulse of a military reply in Mode A, Mode C or Mode 2.

void ast_dataitem_001_150_init(ast_dataitem_001_150_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_150_t{};
}

ast_dataitem_001_150_t ast_dataitem_001_150_decode(ast_dataitem_t item)
{
    ast_dataitem_001_150_t value{};
    if (!item_is(item, kId150, 1, 1))
        return value;
    value.xa = item.data[0] >> 7;
    value.xc = (item.data[0] >> 5) & 1;
    value.x2 = (item.data[0] >> 2) & 1;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_150_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_150_t* value)
{
    ast_dataitem_t result{buffer, 0, kId150, 0};
    if (!can_write(buffer, size, value, 1) || value->present != 1)
        return result;
    buffer[0] = static_cast<uint8_t>((value->xa & 1) << 7 | (value->xc == 1 ? 0x20 : 0) |
                                     (value->x2 == 1 ? 0x04 : 0));
    result.length = 1;
    result.valid = 1;
    return result;
}

void ast_dataitem_001_150_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_150_t v = ast_dataitem_001_150_decode(item);
    if (!v.present)
        return;
    if (!v.xa && !v.xc && !v.x2) {
        text_format(text, size, "X:NONE");
        return;
    }
    text_format(text, size, "X:%s%s%s", v.xa ? "A" : "", v.xc ? "C" : "", v.x2 ? "2" : "");
}

void ast_dataitem_001_150_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_150_t v = ast_dataitem_001_150_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[8]", "XA", number(v.xa));
    html.row("Bit[6]", "XC", number(v.xc));
    html.row("Bit[3]", "X2", number(v.x2));
    html.table_end();
}

// ======================= I001/170 Track Status =======================
// How the radar's tracker sees the track: confirmed or tentative, primary or secondary,
// manoeuvring, on which processing chain; octet 2 marks its last report.

ast_dataitem_001_170_t ast_dataitem_001_170_decode(ast_dataitem_t item)
{
    ast_dataitem_001_170_t value{};
    value.rdpc = 1;
    if (!item_is(item, kId170))
        return value;
    const uint8_t o1 = item.data[0];
    value.con = o1 >> 7;
    value.rad = (o1 >> 6) & 1;
    value.man = (o1 >> 5) & 1;
    value.dou = (o1 >> 4) & 1;
    value.rdpc = (o1 & 0x08) ? 2 : 1;
    value.gho = (o1 >> 1) & 1;
    if (item.length >= 2)
        value.tre = item.data[1] >> 7;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_170_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_170_t* value)
{
    ast_dataitem_t result{buffer, 1, kId170, 0};
    if (!can_write(buffer, size, value, 2) || value->present != 1)
        return result;
    const uint8_t o1 = static_cast<uint8_t>((value->con & 1) << 7 | (value->rad == 1 ? 0x40 : 0) |
                                            (value->man & 1) << 5 | (value->dou & 1) << 4 |
                                            (value->rdpc == 2 ? 0x08 : 0) | (value->gho & 1) << 1);
    if (value->tre == 1) {
        buffer[0] = o1 | 1;
        buffer[1] = 0x80;
        result.length = 2;
    } else {
        buffer[0] = o1;
    }
    result.valid = 1;
    return result;
}

void ast_dataitem_001_170_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_170_t v = ast_dataitem_001_170_decode(item);
    if (v.present)
        text_format(text, size, "%s", v.rad ? "TYPE:SSR_CMB" : "TYPE:PSR");
}

void ast_dataitem_001_170_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_170_t v = ast_dataitem_001_170_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Item", "Value");
    html.row("Bit[0]", "CON", "TENTATIVE", number(v.con));
    html.row("Bit[1]", "RAD", "TRACK_TYPE", v.rad ? "SSR/CMB" : "PSR");
    html.row("Bit[2]", "MAN", "MANOEUVRE", number(v.man));
    html.row("Bit[3]", "DOU", "DOUBT_ASSOCIATION", number(v.dou));
    html.row("Bit[4]", "RDPC", "RDP_CHAIN", number(v.rdpc));
    html.row("Bit[5]", "SP", "SPARE", "-");
    html.row("Bit[6]", "GHO", "CHOST", number(v.gho));
    html.row("Bit[7]", "FX", "FIELD_EXTENSION", number(item.length > 1));
    if (item.length > 1) {
        html.row("Bit[8]", "TRE", "LAST_REPORT", number(v.tre));
        html.row("Bit[9-14]", "SP", "SPARE", "-");
        html.row("Bit[15]", "FX", "FIELD_EXTENSION", number(item.length > 2));
    }
    html.table_end();
}

// ======================= I001/210 Track Quality =======================

ast_dataitem_001_210_t ast_dataitem_001_210_decode(ast_dataitem_t item)
{
    ast_dataitem_001_210_t value{};
    if (!item_is(item, kId210))
        return value;
    // An item handed in directly may be longer than the value holds: keep the first.
    value.count = static_cast<int32_t>(std::min<uint64_t>(item.length, AST_001_210_MAX_VALUES));
    for (int32_t n = 0; n < value.count; ++n)
        value.values[n] = high7(item.data[n]);
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_001_210_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_001_210_t* value)
{
    if (value == nullptr)
        return ast_dataitem_t{buffer, 1, kId210, 0};
    return encode_fx_values(buffer, size, kId210, value->present, value->count, value->values,
                            AST_001_210_MAX_VALUES);
}

void ast_dataitem_001_210_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_210_t v = ast_dataitem_001_210_decode(item);
    if (v.present && v.count == 1)
        text_format(text, size, "Q1:%d", v.values[0]);
    else if (v.present)
        text_format(text, size, "Q1:%d Q2:%d", v.values[0], v.values[1]);
}

void ast_dataitem_001_210_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_210_t v = ast_dataitem_001_210_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Item", "Value");
    for (int32_t n = 0; n < v.count; ++n)
        html.row(Cell<12>("Octet[%d]", n + 1), Cell<12>("QUALITY%d", n + 1), number(v.values[n]));
    html.table_end();
}

// ======================= I001/901 and I001/902 (ASR10SS) =======================
// One-octet forms of the plot characteristics and the track quality.

void ast_dataitem_001_901_init(ast_dataitem_001_901_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_901_t{};
}

ast_dataitem_001_901_t ast_dataitem_001_901_decode(ast_dataitem_t item)
{
    ast_dataitem_001_901_t value{};
    if (!item_is(item, kId901))
        return value;
    value.tsm = item.data[0] >> 7;
    value.pe = (item.data[0] >> 6) & 1;
    value.present = 1;
    return value;
}

void ast_dataitem_001_901_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_901_t v = ast_dataitem_001_901_decode(item);
    if (!v.present)
        return;
    if (v.tsm)
        append(text, size, " TSM");
    if (v.pe)
        append(text, size, " PE");
    drop_leading_blank(text);
}

void ast_dataitem_001_901_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_901_t v = ast_dataitem_001_901_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Bit", "Item", "Value");
    html.row("Octet[1]", "Bit[0]", "TEST_MAINTENANCE", v.tsm ? "TEST/MAINTENANCE" : "DEFAULT");
    html.row("Octet[1]", "Bit[1]", "PERMANENT_ECHO", v.pe ? "PE" : "DEFAULT");
    html.row("Octet[1]", "Bit[7]", "FX", number(item.length > 1));
    html.table_end();
}

void ast_dataitem_001_902_init(ast_dataitem_001_902_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_902_t{};
}

ast_dataitem_001_902_t ast_dataitem_001_902_decode(ast_dataitem_t item)
{
    ast_dataitem_001_902_t value{};
    if (!item_is(item, kId902))
        return value;
    value.amplitude = high7(item.data[0]);
    value.present = 1;
    return value;
}

void ast_dataitem_001_902_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_902_t v = ast_dataitem_001_902_decode(item);
    if (v.present)
        text_format(text, size, "AMP:%ddB", v.amplitude);
}

void ast_dataitem_001_902_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_902_t v = ast_dataitem_001_902_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Bit", "Item", "Value");
    html.row("Octet[1]", "Bit[0-6]", "AVERAGE_AMPLITUDE", Cell<16>("%d dB", v.amplitude));
    html.row("Octet[1]", "Bit[7]", "FX", number(item.length > 1));
    html.table_end();
}

// ======================= I001/903 (ASR10SS Mk2 plot characteristics) =======================
// Octet 1: why a plot may be false (maintenance, permanent echo, weather edge, RAG cell,
// threshold edits); 2: mean amplitude; 3: split and clustering; 4: tags and how far the
// tracker may trust the plot.

void ast_dataitem_001_903_init(ast_dataitem_001_903_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_903_t{};
}

ast_dataitem_001_903_t ast_dataitem_001_903_decode(ast_dataitem_t item)
{
    ast_dataitem_001_903_t value{};
    if (!item_is(item, kId903, 1, 4))
        return value;
    const uint8_t* o = item.data;
    value.mnt = o[0] >> 7;
    value.pe = (o[0] >> 6) & 1;
    value.wet = (o[0] >> 5) & 1;
    value.rag = (o[0] >> 4) & 1;
    value.a3 = (o[0] >> 3) & 1;
    value.aaz = (o[0] >> 2) & 1;
    value.aeo = (o[0] >> 1) & 1;
    if (item.length >= 2)
        value.mean_amplitude = high7(o[1]);
    if (item.length >= 3) {
        value.split = o[2] >> 7;
        value.cluster_range_files = (o[2] >> 4) & 7;
        value.cluster_predominant_filter = (o[2] >> 1) & 7;
    }
    if (item.length >= 4) {
        value.no_tags = o[3] >> 7;
        value.range_extent_tagged = (o[3] >> 6) & 1;
        value.tracking_eligibility = (o[3] >> 4) & 3;
        value.plot_confidence = (o[3] >> 1) & 7;
    }
    value.present = 1;
    return value;
}

void ast_dataitem_001_903_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_903_t v = ast_dataitem_001_903_decode(item);
    if (!v.present)
        return;
    const struct
    {
        int set;
        const char* piece;
    } flags[] = {{v.mnt, " MNT"}, {v.pe, " PE"},   {v.wet, " WET"}, {v.rag, " RAG"},
                 {v.a3, " A3"},   {v.aaz, " AAZ"}, {v.aeo, " AEO"}};
    for (const auto& f : flags)
        if (f.set)
            append(text, size, f.piece);
    if (item.length >= 2)
        append(text, size, Cell<16>(" AMP:%ddB", v.mean_amplitude));
    if (item.length >= 3 && v.split)
        append(text, size, " SPL");
    if (item.length >= 4 && !v.no_tags)
        append(text, size, Cell<16>(" CONF:%d", v.plot_confidence));
    drop_leading_blank(text);
}

void ast_dataitem_001_903_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_903_t v = ast_dataitem_001_903_decode(item);
    if (!v.present)
        return;
    auto fx = [&](uint64_t octet) { return number(item.length > octet); };
    html.table_begin();
    html.header("Octet", "Bit", "Item", "Value");
    html.row("Octet[1]", "Bit[0]", "MAINTENANCE", v.mnt ? "MAINTENANCE" : "OPERATIONAL");
    html.row("Octet[1]", "Bit[1]", "PERMANENT_ECHO", number(v.pe));
    html.row("Octet[1]", "Bit[2]", "WEATHER_EDGE", number(v.wet));
    html.row("Octet[1]", "Bit[3]", "RAG_CELL", number(v.rag));
    html.row("Octet[1]", "Bit[4]", "AMPLITUDE_THRESHOLD_EDIT", number(v.a3));
    html.row("Octet[1]", "Bit[5]", "ACTIVE_AMPLITUDE_ZONE", number(v.aaz));
    html.row("Octet[1]", "Bit[6]", "EDIT_OVERRIDE", number(v.aeo));
    html.row("Octet[1]", "Bit[7]", "FX", fx(1));
    if (item.length >= 2) {
        html.row("Octet[2]", "Bit[0-6]", "PLOT_MEAN_AMPLITUDE",
                 Cell<16>("%d dB", v.mean_amplitude));
        html.row("Octet[2]", "Bit[7]", "FX", fx(2));
    }
    if (item.length >= 3) {
        html.row("Octet[3]", "Bit[0]", "SPLIT", number(v.split));
        html.row("Octet[3]", "Bit[1-3]", "CLUSTER_RANGE_FILES", number(v.cluster_range_files));
        html.row("Octet[3]", "Bit[4-6]", "CLUSTER_PREDOMINANT_FILTER",
                 number(v.cluster_predominant_filter));
        html.row("Octet[3]", "Bit[7]", "FX", fx(3));
    }
    if (item.length >= 4) {
        html.row("Octet[4]", "Bit[0]", "NO_TAGS", number(v.no_tags));
        html.row("Octet[4]", "Bit[1]", "RANGE_EXTENT_TAGGED", number(v.range_extent_tagged));
        html.row("Octet[4]", "Bit[2-3]", "TRACKING_ELIGIBILITY",
                 kEligibility[v.tracking_eligibility & 3]);
        html.row("Octet[4]", "Bit[4-6]", "PLOT_CONFIDENCE", number(v.plot_confidence));
        html.row("Octet[4]", "Bit[7]", "FX", "0");
    }
    html.table_end();
}

} // extern "C"

// ======================= I001/904 (ASR10SS Mk2 track quality) =======================
// Eleven octets of plot-extractor statistics behind the track's last plot; each octet
// is one 7-bit number but the ninth, which packs the beam and prediction.

namespace {

using Quality = ast_dataitem_001_904_t;

// An octet holding one 7-bit number: its member, label and value format.
struct QualityOctet
{
    uint8_t octet;
    int32_t Quality::*member;
    const char* name;
    const char* format;
};
constexpr QualityOctet kQualityOctets[] = {
    {1, &Quality::target_quality, "TARGET_QUALITY", "%d CPI"},
    {2, &Quality::peak_amplitude, "PLOT_PEAK_AMPLITUDE", "%d dB"},
    {3, &Quality::dominant_filter_detections, "DOMINANT_FILTER_DETECTIONS", "%d %%"},
    {4, &Quality::azimuth_extent, "AZIMUTH_EXTENT", "%d CPI"},
    {5, &Quality::detection_count, "PLOT_DETECTION_COUNT", "%d"},
    {6, &Quality::zero_filled_detections, "ZERO_FILLED_DETECTIONS", "%d %%"},
    {7, &Quality::secondary_mean_amplitude, "SEC_MEAN_AMPLITUDE", "%d dB"},
    {8, &Quality::secondary_peak_amplitude, "SEC_PEAK_AMPLITUDE", "%d dB"},
    {10, &Quality::secondary_detection_count, "SEC_DETECTION_COUNT", "%d"},
    {11, &Quality::median_ratio, "MEDIAN_RATIO", "%d"},
};

} // namespace

extern "C" {

void ast_dataitem_001_904_init(ast_dataitem_001_904_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_001_904_t{};
}

ast_dataitem_001_904_t ast_dataitem_001_904_decode(ast_dataitem_t item)
{
    ast_dataitem_001_904_t value{};
    if (!item_is(item, kId904, 1, 11))
        return value;
    for (const QualityOctet& q : kQualityOctets)
        if (q.octet <= item.length)
            value.*q.member = high7(item.data[q.octet - 1]);
    if (item.length >= 9) {
        const uint8_t o9 = item.data[8];
        value.predominant_beam = o9 >> 7;
        value.prediction_type = (o9 >> 4) & 7;
        value.secondary_filter = (o9 >> 1) & 7;
    }
    value.present = 1;
    return value;
}

void ast_dataitem_001_904_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_001_904_t v = ast_dataitem_001_904_decode(item);
    if (!v.present)
        return;
    text_format(text, size, "TQ:%d", v.target_quality);
    if (item.length >= 2)
        append(text, size, Cell<16>(" PEAK:%ddB", v.peak_amplitude));
    if (item.length >= 4)
        append(text, size, Cell<16>(" AZEXT:%d", v.azimuth_extent));
}

void ast_dataitem_001_904_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_001_904_t v = ast_dataitem_001_904_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Bit", "Item", "Value");
    const QualityOctet* q = std::begin(kQualityOctets);
    for (uint8_t octet = 1; octet <= item.length; ++octet) {
        const Cell<12> label("Octet[%u]", static_cast<unsigned>(octet));
        if (octet == 9) {
            html.row(label, "Bit[0]", "PREDOMINANT_BEAM", v.predominant_beam ? "HIGH" : "LOW");
            html.row(label, "Bit[1-3]", "PREDICTION_TYPE",
                     v.prediction_type < 4 ? kPrediction[v.prediction_type] : "UNKNOWN");
            html.row(label, "Bit[4-6]", "SECONDARY_FILTER", number(v.secondary_filter));
        } else {
            html.row(label, "Bit[0-6]", q->name, Cell<20>(q->format, v.*q->member));
            ++q;
        }
        html.row(label, "Bit[7]", "FX", octet == 11 ? "0" : number(item.length > octet));
    }
    html.table_end();
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_001_get_sacsic(ast_datarecord_t record)
{
    return catalex::flat::sacsic_of(record, 1010);
}

ast_msgtype_value_t ast_datarecord_001_get_msgtype(ast_datarecord_t record)
{
    if (record.valid != 1)
        return {0, AST_MSGTYPE_UNKNOWN};
    // Only the radar's tracker numbers its reports.
    return {1, catalex::flat::first_item(record, 1161) != nullptr ? AST_MSGTYPE_TRACK
                                                                  : AST_MSGTYPE_PLOT};
}

ast_tracknum_value_t ast_datarecord_001_get_tracknum(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_track_number_decode>(record, 1161);
    if (!v.present)
        return {0, -1};
    return {1, static_cast<int>(v.track_number)};
}

ast_squawk_t ast_datarecord_001_get_squawk(ast_datarecord_t record)
{
    const auto v = catalex::flat::first_value<ast_dataitem_mode_3a_code_decode>(record, 1070);
    if (!v.present)
        return {0, -1, 0, 0};
    return {1, static_cast<int>(v.code), v.garbled, v.smoothed};
}

ast_double_value_t ast_datarecord_001_get_flightlevel(ast_datarecord_t record)
{
    // Mode C in quarter flight levels. A garbled reply (overlapping replies of two
    // aircraft) is no usable level; a merely not validated one still is.
    const auto v = catalex::flat::first_value<ast_dataitem_mode_c_code_decode>(record, 1090);
    if (!v.present || v.garbled)
        return {0, 0.0};
    return {1, v.value * 25.0};
}

ast_polarcoord_t ast_datarecord_001_get_polarcoord(ast_datarecord_t record)
{
    const ast_dataitem_t* item = catalex::flat::first_item(record, 1040);
    if (item == nullptr || !item_has_length(*item, 4))
        return {0, 0.0, 0.0};
    return {1, (item->data[0] << 8 | item->data[1]) * kRhoLsb,
            (item->data[2] << 8 | item->data[3]) * kThetaLsb};
}

} // extern "C"

// ======================= record level =======================

namespace {

using catalex::flat::member;
using Cat = ast_cat001_t;

constexpr catalex::flat::Member<Cat> kMembers[] = {
    member<Cat, &Cat::i001_010, ast_dataitem_data_source_identifier_decode>(10, true),
    member<Cat, &Cat::i001_020, ast_dataitem_001_020_decode>(20, true),
    member<Cat, &Cat::i001_030, ast_dataitem_001_030_decode>(30, true),
    member<Cat, &Cat::i001_040, ast_dataitem_001_040_decode>(40, true),
    member<Cat, &Cat::i001_042, ast_dataitem_001_042_decode>(42, true),
    member<Cat, &Cat::i001_050, ast_dataitem_mode_3a_code_decode>(50, true),
    member<Cat, &Cat::i001_060, ast_dataitem_mode_3a_confidence_decode>(60, true),
    member<Cat, &Cat::i001_070, ast_dataitem_mode_3a_code_decode>(70, true),
    member<Cat, &Cat::i001_080, ast_dataitem_mode_3a_confidence_decode>(80, true),
    member<Cat, &Cat::i001_090, ast_dataitem_mode_c_code_decode>(90, true),
    member<Cat, &Cat::i001_100, ast_dataitem_mode_c_confidence_decode>(100, true),
    member<Cat, &Cat::i001_120, ast_dataitem_001_120_decode>(120, true),
    member<Cat, &Cat::i001_130, ast_dataitem_001_130_decode>(130, true),
    member<Cat, &Cat::i001_131, ast_dataitem_001_131_decode>(131, true),
    member<Cat, &Cat::i001_141, ast_dataitem_001_141_decode>(141, true),
    member<Cat, &Cat::i001_150, ast_dataitem_001_150_decode>(150, true),
    member<Cat, &Cat::i001_161, ast_dataitem_track_number_decode>(161, true),
    member<Cat, &Cat::i001_170, ast_dataitem_001_170_decode>(170, true),
    member<Cat, &Cat::i001_200, ast_dataitem_velocity_polar_decode>(200, true),
    member<Cat, &Cat::i001_210, ast_dataitem_001_210_decode>(210, true),
};
constexpr auto kFills = catalex::flat::fills_of(kMembers);

} // namespace

extern "C" {

ast_cat001_t ast_datarecord_001_disassemble(ast_datarecord_t record)
{
    // A garbled Mode C stays present with its G flag, so assembly writes the item back
    // unchanged; users of the structure check the flag before taking a level.
    return catalex::flat::disassemble(record, 1, kFills);
}

ast_cat001_t* ast_datarecord_001_disassemble_into(const ast_datarecord_t* record, ast_cat001_t* out)
{
    return catalex::flat::refill_at(record, out, 1, kFills,
                                    catalex::flat::unmapped_at(AST_LOG_DEBUG));
}

ast_datarecord_t ast_datarecord_001_assemble(uint8_t* buffer, size_t size,
                                             const ast_cat001_t* cat001, const ast_uap_t* uap)
{
    if (cat001 == nullptr || uap == nullptr) {
        ast_datarecord_t refused;
        std::memset(&refused, 0, sizeof refused);
        refused.data = buffer;
        refused.category = 1;
        return refused;
    }
    return catalex::flat::assemble(buffer, size, *cat001, *uap, 1, kMembers);
}

} // extern "C"
