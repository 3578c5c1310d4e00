// CAT063 sensor status messages: a surveillance data processing system tells, per
// sensor it takes data from, whether that sensor is connected and which of its parts
// (primary, secondary, Mode S, ADS, multilateration) are out of service. First the
// adapters and tables, then I063/060, then the record level.
#include "../core/access_internal.h"
#include "../core/flat_record.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "service_flat.h"

#include <array>
#include <cstring>

using namespace catalex::items;

AST_COMMON_ADAPTERS(063, 010, data_source_identifier)
AST_COMMON_ADAPTERS(063, 015, service_id)
AST_COMMON_ADAPTERS(063, 030, time_of_day)
AST_COMMON_ADAPTERS(063, 050, data_source_identifier)
AST_DECODE_ADAPTER(063, 060, ast_dataitem_063_060_t, ast_dataitem_063_060_decode)
AST_DECODE_ADAPTER(063, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(063, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

constexpr uint32_t kId060 = 63060;

struct Title
{
    uint32_t id;
    const char* text;
};
constexpr Title kTitles[] = {
    {63010, "Data Source Identifier"},
    {63015, "Service Identification"},
    {63030, "Time of Message"},
    {63050, "Sensor Identifier"},
    {63060, "Sensor Configuration and Status"},
    {63070, "Time Stamping Bias"},
    {63080, "SSR/Mode S Range Gain and Bias"},
    {63081, "SSR/Mode S Azimuth Bias"},
    {63090, "PSR Range Gain and Bias"},
    {63091, "PSR Azimuth Bias"},
    {63092, "PSR Elevation Bias"},
    {63998, "Reserved Expansion Field"},
    {63999, "Special Purpose Field"},
};

constexpr const char* kConnectionShort[] = {"CON:OPE", "CON:DGD", "STS:INI", "CON:DIS"};
constexpr const char* kConnectionLong[] = {"OPERATIONAL", "DEGRADED", "INITLIZATION",
                                           "NOT_CONNECTED"};

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_063_010_encode_ex,
     ast_dataitem_063_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_service_id_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_063_015_encode_ex, ast_dataitem_063_015_decode_ex},
    {30, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_063_030_encode_ex,
     ast_dataitem_063_030_decode_ex},
    {50, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_063_050_encode_ex,
     ast_dataitem_063_050_decode_ex},
    {60, ast_dataitem_get_size_var_2_byte, ast_dataitem_063_060_get_summary,
     ast_dataitem_063_060_get_detail_html, nullptr, ast_dataitem_063_060_decode_ex},
    {70, ast_dataitem_get_size_fixed_2_byte}, // size only: time stamping bias
    {80, ast_dataitem_get_size_fixed_4_byte}, // size only: SSR/Mode S range gain and bias
    {81, ast_dataitem_get_size_fixed_2_byte}, // size only: SSR/Mode S azimuth bias
    {90, ast_dataitem_get_size_fixed_4_byte}, // size only: PSR range gain and bias
    {91, ast_dataitem_get_size_fixed_2_byte}, // size only: PSR azimuth bias
    {92, ast_dataitem_get_size_fixed_2_byte}, // size only: PSR elevation bias
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_063_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_063_SPF_decode_ex},
};

constexpr ast_datarecord_getters_t kGetters = catalex::flat::service_getters(
    ast_datarecord_063_get_sacsic, ast_datarecord_063_get_timeofday, nullptr);

const char* nogo(int flag)
{
    return flag ? "NOGO" : "GO";
}
const char* yes_no(int flag)
{
    return flag ? "YES" : "NO";
}

} // namespace

AST_CATEGORY_OPS_WITH_GETTERS(063, 63, ast_dataitem_063_get_name, kRows, kGetters)

namespace {

// I063/060 with each value of its first octet decoded ahead, from a table: the connection
// state and the NOGO flags.
constexpr auto kFirstOctet = [] {
    std::array<ast_dataitem_063_060_t, 256> values{};
    for (unsigned o1 = 0; o1 < values.size(); ++o1) {
        ast_dataitem_063_060_t& value = values[o1];
        value.present = 1;
        value.con = o1 >> 6;
        value.psr = (o1 >> 5) & 1;
        value.ssr = (o1 >> 4) & 1;
        value.mds = (o1 >> 3) & 1;
        value.ads = (o1 >> 2) & 1;
        value.mlt = (o1 >> 1) & 1;
    }
    return values;
}();

// The exported decoder's body for an item of its id, written whole into value (padding
// included): inline in the disassembly, which makes it in the structure's member.
inline void decode_060(ast_dataitem_063_060_t& value, const ast_dataitem_t& item)
{
    if (item.valid != 1 || item.data == nullptr || item.length == 0) {
        std::memset(&value, 0, sizeof value);
        return;
    }
    std::memcpy(&value, &kFirstOctet[item.data[0]], sizeof value);
    if (item.length >= 2) {
        const uint8_t o2 = item.data[1];
        value.ops = o2 >> 7;
        value.odp = (o2 >> 6) & 1;
        value.oxt = (o2 >> 5) & 1;
        value.msc = (o2 >> 4) & 1;
        value.tsv = (o2 >> 3) & 1;
        value.npw = (o2 >> 2) & 1;
    }
}

} // namespace

extern "C" {

const char* ast_dataitem_063_get_name(uint32_t id)
{
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    return "Unknown CAT063 Dataitem";
}

// ======================= I063/060 Sensor Configuration and Status =======================
// Octet 1: the sensor's connection state and which of its parts are NOGO; octet 2 (with
// FX): release status, overloads, monitoring, time source and the no-plots warning.

void ast_dataitem_063_060_init(ast_dataitem_063_060_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_063_060_t{};
}

ast_dataitem_063_060_t ast_dataitem_063_060_decode(ast_dataitem_t item)
{
    ast_dataitem_063_060_t value{};
    if (item.id == kId060)
        decode_060(value, item);
    return value;
}

void ast_dataitem_063_060_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_063_060_t v = ast_dataitem_063_060_decode(item);
    if (!v.present)
        return;
    text_format(text, size, "%s%s%s%s", kConnectionShort[v.con & 3],
                item.length >= 2 && v.odp ? " ODP" : "", item.length >= 2 && v.oxt ? " OXT" : "",
                item.length >= 2 && v.tsv ? " TSV" : "");
}

void ast_dataitem_063_060_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_063_060_t v = ast_dataitem_063_060_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    html.row("Bit[0-1]", "CON", kConnectionLong[v.con & 3]);
    html.row("Bit[2]", "PSR", nogo(v.psr));
    html.row("Bit[3]", "SSR", nogo(v.ssr));
    html.row("Bit[4]", "MDS", nogo(v.mds));
    html.row("Bit[5]", "ADS", nogo(v.ads));
    html.row("Bit[6]", "MLT", nogo(v.mlt));
    html.row("Bit[7]", "FX", Cell<20>("%d", item.length >= 2 ? 1 : 0));
    if (item.length >= 2) {
        html.row("Bit[8]", "OPS", yes_no(v.ops));
        html.row("Bit[9]", "ODP", yes_no(v.odp));
        html.row("Bit[10]", "OXT", yes_no(v.oxt));
        html.row("Bit[11]", "MSC", yes_no(v.msc));
        html.row("Bit[12]", "TSV", yes_no(v.tsv));
        html.row("Bit[13]", "NPW", yes_no(v.npw));
    }
    html.table_end();
}

// ======================= record level =======================

ast_sacsic_t ast_datarecord_063_get_sacsic(ast_datarecord_t record)
{
    return catalex::flat::sacsic_of(record, 63010);
}

ast_timeofday_t ast_datarecord_063_get_timeofday(ast_datarecord_t record)
{
    return catalex::flat::timeofday_of(record, 63030);
}

} // extern "C"

namespace {

// item number, member, the exported decoder and its body inline
#define AST_063_MEMBERS(X)                                                                         \
    X(10, i063_010, ast_dataitem_data_source_identifier_decode, data_source_identifier)            \
    X(15, i063_015, ast_dataitem_service_id_decode, catalex::service::service_id)                  \
    X(30, i063_030, ast_dataitem_time_of_day_decode, time_of_day)                                  \
    X(50, i063_050, ast_dataitem_data_source_identifier_decode, data_source_identifier)            \
    X(60, i063_060, ast_dataitem_063_060_decode, decode_060)

// One status message per sensor and period: a skipped item is worth a warning.
AST_SERVICE_RECORD_LEVEL(063, 63, AST_LOG_WARNING, AST_063_MEMBERS)

} // namespace
