// CAT023 ground station service messages: an ADS-B, TIS-B, FIS-B or multilateration
// ground station reports its own state and configuration, the state of one of its
// services, counters of what that service received and sent, and how far it reaches.
// First the adapters and tables, then one small function per item operation, then the
// two getters.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

#include <cmath>

using namespace catalex::items;
using catalex::module::fixed_item_is;
using catalex::module::item_is;
using catalex::module::Line;

// These lines supply the _ex functions that the row table below names. The items 000, 015 and 100
// and the two special fields get a decoder only, which is why their encoder column is null.
AST_DECODE_ADAPTER(023, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_COMMON_ADAPTERS(023, 010, data_source_identifier)
AST_DECODE_ADAPTER(023, 015, ast_dataitem_023_015_t, ast_dataitem_023_015_decode)
AST_COMMON_ADAPTERS(023, 070, time_of_day)
AST_DECODE_ADAPTER(023, 100, ast_dataitem_023_100_t, ast_dataitem_023_100_decode)
AST_DECODE_ADAPTER(023, 101, ast_dataitem_023_101_t, ast_dataitem_023_101_decode)
AST_ENCODE_ADAPTER(023, 101, ast_dataitem_023_101_t, ast_dataitem_023_101_encode)
AST_DECODE_ADAPTER(023, 110, ast_dataitem_023_110_t, ast_dataitem_023_110_decode)
AST_ENCODE_ADAPTER(023, 110, ast_dataitem_023_110_t, ast_dataitem_023_110_encode)
AST_DECODE_ADAPTER(023, 120, ast_dataitem_023_120_t, ast_dataitem_023_120_decode)
AST_ENCODE_ADAPTER(023, 120, ast_dataitem_023_120_t, ast_dataitem_023_120_encode)
AST_DECODE_ADAPTER(023, 200, ast_dataitem_023_200_t, ast_dataitem_023_200_decode)
AST_ENCODE_ADAPTER(023, 200, ast_dataitem_023_200_t, ast_dataitem_023_200_encode)
AST_DECODE_ADAPTER(023, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(023, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// The category times 1000 plus the item number. The decoders compare an item's id with these
// before they touch its octets.
constexpr uint32_t kId015 = 23015, kId100 = 23100, kId101 = 23101, kId110 = 23110, kId120 = 23120,
                   kId200 = 23200;

// Keyed by the full id, such as 23015, whereas the row table uses the bare item number 15. A new
// item needs an entry in both, or it falls back to the unknown title.
constexpr catalex::module::Title kTitles[] = {
    {23000, "Report Type"},
    {23010, "Data Source Identifier"},
    {23015, "Service Type and Identification"},
    {23070, "Time of Day"},
    {23100, "Ground Station Status"},
    {23101, "Ground Station Configuration"},
    {23110, "Service Status"},
    {23120, "Service Statistics"},
    {23200, "Operational Range"},
    {23998, "Reserved Expansion Field"},
    {23999, "Special Purpose Field"},
};

// Indexed by the message type. Entry 0 also serves every type above 3, so the reader has to map
// those to 0 before the lookup.
constexpr const char* kReportTypes[] = {"RPT_TYPE:UNDEFINED", "RPT_TYPE:STATION_STATUS",
                                        "RPT_TYPE:SERVICE_STATUS", "RPT_TYPE:SERVICE_STATISTICS"};
// Service types 1 to 9; index 0 is a wire value outside them.
constexpr const char* kServiceTypes[] = {"UNKNOWN",   "ADSB_VDL4", "ADSB_ES",  "ADSB_UAT",
                                         "TISB_VDL4", "TISB_ES",   "TISB_UAT", "FISB_VDL4",
                                         "GRAS_VDL4", "MLT"};
// Indexed by a 3-bit field, so the eight entries cover all values and the reserved ones must stay
// in the table.
constexpr const char* kServiceStatus[] = {"UNKNOWN", "FAILED", "DISABLED", "DEGRADED",
                                          "NORMAL",  "INIT",   "RESERVED", "RESERVED"};
// Also indexed by 3 bits; shortening it to the two named classes would let a received value read
// past its end.
constexpr const char* kServiceClass[] = {"NONE",     "NRA",      "RESERVED", "RESERVED",
                                         "RESERVED", "RESERVED", "RESERVED", "RESERVED"};
// Counter types 0 to 4 and 20 to 32; those between and above are reserved.
constexpr const char* kCounterLow[] = {"UNKNOWN", "TOO_OLD", "FAILED_CONVERSION", "TOTAL_RECEIVED",
                                       "TOTAL_TRANSMITTED"};
// Entry 0 belongs to counter type 20, so the index is the type minus 20. The 13 entries reach type
// 32.
constexpr const char* kCounterHigh[] = {"TISB_MANAGEMENT",
                                        "BASIC",
                                        "HIGH_DYNAMIC",
                                        "FULL_POSITION",
                                        "BASIC_GROUND",
                                        "TCP",
                                        "UTC_TIME",
                                        "DATA",
                                        "HIGH_RESOLUTION",
                                        "AIRCRAFT_TARGET_AIRBORNE",
                                        "AIRCRAFT_TARGET_GROUND",
                                        "GROUND_VEHICLE_TARGET",
                                        "TWO_SLOTS_TCP"};

// Used when decoding and in the initial value. The encoder has the inverse as a literal factor of
// 2.0, so the two must be changed together.
constexpr double kPeriodLsb = 0.5; // s

const char* counter_name(uint32_t type)
{
    // The bounds follow the sizes of the tables, so a name appended to one of them is picked up
    // without a change here.
    if (type < std::size(kCounterLow))
        return kCounterLow[type];
    // The test for 20 comes first because the subtraction is unsigned and would wrap for smaller
    // types. Type 21 gives entry 1, BASIC; type 33 gives index 13, which is outside the table, and
    // so RESERVED.
    if (type >= 20 && type - 20 < std::size(kCounterHigh))
        return kCounterHigh[type - 20];
    return "RESERVED";
}

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_023_000_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_023_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_023_010_encode_ex,
     ast_dataitem_023_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_023_015_get_summary,
     ast_dataitem_023_015_get_detail_html, nullptr, ast_dataitem_023_015_decode_ex},
    {70, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_023_070_encode_ex,
     ast_dataitem_023_070_decode_ex},
    {100, ast_dataitem_get_size_var_2_byte, ast_dataitem_023_100_get_summary,
     ast_dataitem_023_100_get_detail_html, nullptr, ast_dataitem_023_100_decode_ex},
    {101, ast_dataitem_023_101_get_size, ast_dataitem_023_101_get_summary,
     ast_dataitem_023_101_get_detail_html, ast_dataitem_023_101_encode_ex,
     ast_dataitem_023_101_decode_ex},
    {110, ast_dataitem_get_size_var_1_byte, ast_dataitem_023_110_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_023_110_encode_ex, ast_dataitem_023_110_decode_ex},
    {120, ast_dataitem_get_size_rep_6_byte, ast_dataitem_023_120_get_summary,
     ast_dataitem_023_120_get_detail_html, ast_dataitem_023_120_encode_ex,
     ast_dataitem_023_120_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_023_200_get_summary,
     ast_dataitem_023_200_get_detail_html, ast_dataitem_023_200_encode_ex,
     ast_dataitem_023_200_decode_ex},
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_023_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_023_SPF_decode_ex},
};

// The third getter is null because this category supplies only the identifier and the time.
constexpr ast_datarecord_getters_t kGetters = catalex::flat::service_getters(
    ast_datarecord_023_get_sacsic, ast_datarecord_023_get_timeofday, nullptr);

} // namespace

// Joins the title function, the row table and the getters into the operations of category 23, so
// it has to stand after both tables.
AST_CATEGORY_OPS_WITH_GETTERS(023, 23, ast_dataitem_023_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_023_get_name(uint32_t id)
{
    const char* title = catalex::module::title_of(kTitles, id);
    // The caller gets a text in every case, never null, so it can be printed without a check. Both
    // texts are constants and must not be freed.
    return title != nullptr ? title : "Unknown CAT023 Dataitem";
}

void ast_dataitem_023_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // The text is reset before the item is looked at, so an item that does not decode leaves no
    // words of an earlier call behind.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    // Types above 3 are shown as undefined instead of being used as an index: type 7 reads entry
    // 0.
    if (v.present)
        text_format(text, size, "%s", kReportTypes[v.message_type <= 3 ? v.message_type : 0]);
}

// ======================= I023/015 Service Type and Identification =======================
// The high nibble numbers the service within the station, the low nibble says what it
// is (ADS-B, TIS-B, FIS-B, GRAS or MLAT, and over which data link).

void ast_dataitem_023_015_init(ast_dataitem_023_015_t* value)
{
    // A null pointer is accepted and ignored. The zeroed value counts as absent, so the caller has
    // to set present before the value means anything.
    if (value != nullptr)
        *value = ast_dataitem_023_015_t{};
}

ast_dataitem_023_015_t ast_dataitem_023_015_decode(ast_dataitem_t item)
{
    ast_dataitem_023_015_t value{};
    // The item must have this id and exactly one octet; otherwise the value stays zero with
    // present 0.
    if (!fixed_item_is(item, kId015, 1))
        return value;
    // For the octet 0x32 the service number is 3 and the type is 2, ADSB_ES.
    value.sid = item.data[0] >> 4;
    const uint32_t styp = item.data[0] & 0x0f;
    // Types 10 to 15 become 0, which keeps the value inside kServiceTypes for the summary and the
    // table below. The service number is still delivered: 0x5C gives service 5 of type 0.
    value.styp = styp <= 9 ? styp : 0;
    value.present = 1;
    return value;
}

void ast_dataitem_023_015_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_023_015_t v = ast_dataitem_023_015_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    line.add(Cell<20>("SID:%u", v.sid));
    // An unknown type is left out of the short text, while the detail table prints it as UNKNOWN.
    // The octet 0x32 reads "SID:3 STYP:ADSB_ES".
    if (v.styp != 0)
        line.add(Cell<20>(" STYP:%s", kServiceTypes[v.styp]));
}

void ast_dataitem_023_015_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_023_015_t v = ast_dataitem_023_015_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    // Bits are counted from the most significant one, so bits 1 to 4 are the high nibble that the
    // decoder shifts down.
    html.row("Bit[1-4]", "SID", "SERVICE_IDENTIFICATION", Cell<20>("%u", v.sid));
    html.row("Bit[5-8]", "STYP", "TYPE_OF_SERVICE", kServiceTypes[v.styp]);
    html.table_end();
}

// ======================= I023/100 Ground Station Status =======================
// Octet 1 flags trouble at the station; the optional octet 2 gives how often it reports
// its status. The TSV bit says the time source is NOT valid.

void ast_dataitem_023_100_init(ast_dataitem_023_100_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_023_100_t{};
}

ast_dataitem_023_100_t ast_dataitem_023_100_decode(ast_dataitem_t item)
{
    ast_dataitem_023_100_t value{};
    // No exact length is asked for, because the item has one octet or two.
    if (!item_is(item, kId100))
        return value;
    const uint8_t o = item.data[0];
    value.nogo = o >> 7;
    value.odp = (o >> 6) & 1;
    value.oxt = (o >> 5) & 1;
    value.msc = (o >> 4) & 1;
    // The value is stored the other way round from the wire bit, so that 1 means a usable time
    // source. The octet 0x00 gives 1 and 0x08 gives 0.
    value.time_source_valid = ((o >> 3) & 1) == 0;
    value.spo = (o >> 2) & 1;
    value.rn = (o >> 1) & 1;
    // The period is the upper seven bits, and the lowest bit is the extension flag: 0x14 gives 10
    // seconds. Without a second octet the value stays 0.
    if (item.length >= 2)
        value.gssp = item.data[1] >> 1;
    value.present = 1;
    return value;
}

void ast_dataitem_023_100_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_023_100_t v = ast_dataitem_023_100_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    line.add(v.nogo ? "STS:NOGO" : "STS:GO");
    // The words are listed in the order of the bits. The octet 0x40 reads "STS:GO ODP TSV": the
    // overload bit is set, and the clear time bit counts as a valid source.
    const struct
    {
        uint8_t on;
        const char* word;
    } flags[] = {{v.odp, " ODP"}, {v.oxt, " OXT"}, {v.msc, " MSC"}, {v.time_source_valid, " TSV"},
                 {v.spo, " SPO"}, {v.rn, " RN"}};
    for (const auto& f : flags)
        if (f.on)
            line.add(f.word);
    // A period of 0 stands both for a missing second octet and for a zero in it; the text leaves
    // it out in either case.
    if (v.gssp != 0)
        line.add(Cell<20>(" GSSP:%dS", static_cast<int>(v.gssp)));
}

void ast_dataitem_023_100_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_023_100_t v = ast_dataitem_023_100_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    html.row("Bit[1]", "NOGO", "DATA_NOT_USED_OPERATIONALLY", Cell<20>("%d", v.nogo));
    html.row("Bit[2]", "ODP", "DATA_PROCESSOR_OVERLOAD", Cell<20>("%d", v.odp));
    html.row("Bit[3]", "OXT", "DATA_COMMUNICATION_OVERLOAD", Cell<20>("%d", v.oxt));
    html.row("Bit[4]", "MSC", "MONITORING_SYSTEM_CONNECTED", Cell<20>("%d", v.msc));
    html.row("Bit[5]", "TSV", "TIME_SOURCE_VALID", Cell<20>("%d", v.time_source_valid));
    html.row("Bit[6]", "SPO", "POTENTIAL_SPOOFING_ATTACK", Cell<20>("%d", v.spo));
    html.row("Bit[7]", "RN", "TRACK_NUMBERING_RESTARTED", Cell<20>("%d", v.rn));
    // The extension flag is not kept in the decoded value, so it is derived from the item's
    // length.
    html.row("Bit[8]", "FX", "", Cell<20>("%d", item.length > 1 ? 1 : 0));
    // Bits are numbered on through the second octet. The row is printed even when that octet is
    // missing and then shows 0.
    html.row("Bit[9-15]", "GSSP", "STATUS_REPORT_PERIOD", Cell<20>("%u", v.gssp));
    html.row("Bit[16]", "FX", "", "0");
    html.table_end();
}

// ======================= I023/101 Ground Station Configuration =======================
// How often targets are reported (half seconds, 0 for as data arrives), the service
// class, and optionally how often the service status is reported.

// I023/101 ground station configuration: the report period octet, the service class
// octet and, when the latter's FX bit is set, the status reporting period octet. No
// layout has a further extension, so one is refused.
uint64_t ast_dataitem_023_101_get_size(const uint8_t* octets, uint64_t remaining)
{
    // A result of 0 means that no size can be given. The report period and service class octets
    // are mandatory, so fewer than two octets cannot hold the item.
    if (octets == nullptr || remaining < 2)
        return 0;
    // The extension flag is in the second octet, not the first, whose eight bits all belong to the
    // report period. A second octet of 0x20 ends the item at 2, and 0x21 asks for a third.
    if ((octets[1] & 0x01) == 0)
        return 2;
    // A promised third octet that the data no longer contains makes the item unreadable, not one
    // octet shorter.
    if (remaining < 3)
        return 0;
    if ((octets[2] & 0x01) == 0)
        return 3;
    // The message is kept for the case where the refused further octet could really be there. When
    // the data ends after the third octet the item is refused without it.
    if (remaining > 3)
        ast_log(AST_LOG_CRITICAL, "Dataitem I023/101 length exceed max: %d", 3);
    return 0;
}

void ast_dataitem_023_101_init(ast_dataitem_023_101_t* value)
{
    // The step of the report period is part of the value, so even an absent one carries 0.5. The
    // initialiser is positional and depends on the order of the fields.
    if (value != nullptr)
        *value = ast_dataitem_023_101_t{0, 0, kPeriodLsb, 0.0, 0, 0, 0};
}

ast_dataitem_023_101_t ast_dataitem_023_101_decode(ast_dataitem_t item)
{
    ast_dataitem_023_101_t value;
    ast_dataitem_023_101_init(&value);
    // The early returns hand back the initial value, as nothing is stored until all length checks
    // have passed.
    if (!item_is(item, kId101) || item.length < 2)
        return value;
    const bool third = (item.data[1] & 0x01) != 0;
    // The flag and the length have to agree. An item that announces a third octet but has two is
    // treated as absent, rather than delivered without its last field.
    if (third && item.length < 3)
        return value;
    value.rp_raw = item.data[0];
    // Both the raw number and the seconds are kept: a raw 5 is 2.5 seconds. The raw one lets the
    // texts test for 0 without comparing floating point values.
    value.rp = value.rp_raw * kPeriodLsb;
    // The class is the top three bits; the four spare bits beneath it are ignored.
    value.sc = item.data[1] >> 5;
    if (third) {
        // A flag of its own is needed because a reporting period of 0 can be sent and is not the
        // same as a missing octet.
        value.ssrp_present = 1;
        value.ssrp = item.data[2] >> 1;
    }
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_023_101_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_023_101_t* value)
{
    // The length has to be known before the buffer can be checked, so the pointer is tested here
    // as well.
    const size_t length = value != nullptr && value->ssrp_present ? 3 : 2;
    // The order matters: the fields are read only after can_write has accepted the buffer and the
    // value. The class has three bits and the period seven, so larger numbers are refused rather
    // than cut off.
    if (!can_write(buffer, size, value, length) || !value->present || value->sc > 7 ||
        (value->ssrp_present && value->ssrp >= 128))
        return refused(buffer);
    // Adding one half before the cast rounds to the nearest half second: 2.6 becomes 5.7 and is
    // sent as 5, and 2.8 becomes 6.1 and is sent as 6. The seconds are what counts here; rp_raw is
    // not read.
    const double raw = value->rp * 2.0 + 0.5;
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too. The check must come before the cast, which is undefined for values that do not fit.
    if (!(raw >= 0.0 && raw < 256.0))
        return refused(buffer);
    buffer[0] = static_cast<uint8_t>(raw);
    buffer[1] = static_cast<uint8_t>(value->sc << 5);
    if (value->ssrp_present) {
        // The flag is set only when the third octet follows, as the size rule relies on it. Class
        // 1, 2.5 seconds and a status period of 10 give the octets 05 21 14.
        buffer[1] |= 0x01;
        // The shift leaves the lowest bit 0, which ends the item; the size rule refuses a further
        // extension.
        buffer[2] = static_cast<uint8_t>(value->ssrp << 1);
    }
    return written(buffer, length);
}

void ast_dataitem_023_101_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_023_101_t v = ast_dataitem_023_101_decode(item);
    if (!v.present)
        return;
    Line line(text, size);
    // A raw period of 0 is no interval but means reports as data arrives, so it gets a word
    // instead of "0S". The service class appears only in the detail table.
    line.add(v.rp_raw == 0 ? Cell<32>("RP:DATA_DRIVEN") : Cell<32>("RP:%gS", v.rp));
    if (v.ssrp_present)
        line.add(Cell<32>(" SSRP:%uS", v.ssrp));
}

void ast_dataitem_023_101_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_023_101_t v = ast_dataitem_023_101_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Octet", "Bit", "ID", "Name", "Value");
    // Shows the raw number with the seconds beside it, for example "5 (2.5 S)".
    html.row("Octet[1]", "Bit[1-8]", "RP", "TARGET_REPORT_PERIOD",
             v.rp_raw == 0 ? Cell<32>("DATA_DRIVEN") : Cell<32>("%u (%g S)", v.rp_raw, v.rp));
    html.row("Octet[2]", "Bit[1-3]", "SC", "SERVICE_CLASS", kServiceClass[v.sc & 7]);
    html.row("Octet[2]", "Bit[4-7]", "", "SPARE", "0");
    // The decoder sets ssrp_present exactly when the wire flag is set, so it can stand in for that
    // flag here.
    html.row("Octet[2]", "Bit[8]", "FX", "FIELD_EXTENSION_INDICATOR",
             Cell<32>("%d", v.ssrp_present));
    if (v.ssrp_present) {
        html.row("Octet[3]", "Bit[1-7]", "SSRP", "SERVICE_STATUS_REPORTING_PERIOD",
                 Cell<32>("%u S", v.ssrp));
        html.row("Octet[3]", "Bit[8]", "FX", "", "0");
    }
    html.table_end();
}

// ======================= I023/110 Service Status =======================

void ast_dataitem_023_110_init(ast_dataitem_023_110_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_023_110_t{};
}

ast_dataitem_023_110_t ast_dataitem_023_110_decode(ast_dataitem_t item)
{
    ast_dataitem_023_110_t value{};
    if (!item_is(item, kId110))
        return value;
    // The state is in the three bits above the extension flag: 0x08 gives 4, NORMAL. The upper
    // four bits and any further octets are ignored.
    value.stat = (item.data[0] >> 1) & 7;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_023_110_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_023_110_t* value)
{
    // States above 7 are refused, since the fourth bit would spill into the unused part of the
    // octet.
    if (!can_write(buffer, size, value, 1) || !value->present || value->stat > 7)
        return refused(buffer);
    // State 4 becomes 0x08. The lowest bit stays 0, so the item written is one octet long.
    buffer[0] = static_cast<uint8_t>(value->stat << 1);
    return written(buffer, 1);
}

void ast_dataitem_023_110_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_023_110_t v = ast_dataitem_023_110_decode(item);
    // The decoder already limits the state to three bits; the mask keeps the index inside the
    // table on its own.
    if (v.present)
        text_format(text, size, "%s", kServiceStatus[v.stat & 7]);
}

// ======================= I023/120 Service Statistics =======================
// One 6-octet counter per repetition: its type, whether it counts since midnight or
// since the last report, and the 32-bit count.

void ast_dataitem_023_120_init(ast_dataitem_023_120_t* value)
{
    // Clears the whole counter array too, so entries beyond count read as zero after decoding.
    if (value != nullptr)
        std::memset(value, 0, sizeof *value);
}

ast_dataitem_023_120_t ast_dataitem_023_120_decode(ast_dataitem_t item)
{
    ast_dataitem_023_120_t value;
    ast_dataitem_023_120_init(&value);
    if (!item_is(item, kId120))
        return value;
    const uint32_t rep = item.data[0];
    // The repetition count is checked against the array first, then the length must match it
    // exactly: 2 counters need 13 octets. A count of 0 with a length of 1 passes and gives a
    // present value without counters.
    if (rep > AST_023_120_MAX_COUNTERS || item.length != 1 + 6ull * rep)
        return value;
    for (uint32_t j = 0; j < rep; ++j) {
        // The counters start after the repetition octet, six octets apart, so the second one
        // begins at offset 7.
        const uint8_t* e = item.data + 1 + 6 * j;
        value.counters[j].type = e[0];
        // The reference is the top bit, 1 for since the last report and 0 for since midnight. The
        // other seven bits are ignored.
        value.counters[j].ref = e[1] >> 7;
        value.counters[j].value =
            (uint32_t{e[2]} << 24) | (uint32_t{e[3]} << 16) | (uint32_t{e[4]} << 8) | e[5];
    }
    value.count = rep;
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_023_120_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_023_120_t* value)
{
    // Unlike the fixed items, the length depends on the value, so the pointers and the count must
    // be checked before it can be computed. A count of 0 is refused here although the decoder
    // accepts it.
    if (buffer == nullptr || value == nullptr || !value->present || value->count < 1 ||
        value->count > AST_023_120_MAX_COUNTERS)
        return refused(buffer);
    const size_t length = 1 + 6 * static_cast<size_t>(value->count);
    // The size is tested before the first store, so a buffer that is too small is not left with
    // half an item.
    if (size < length)
        return refused(buffer);
    buffer[0] = static_cast<uint8_t>(value->count);
    for (uint32_t j = 0; j < value->count; ++j) {
        uint8_t* e = buffer + 1 + 6 * j;
        e[0] = static_cast<uint8_t>(value->counters[j].type);
        // Any nonzero reference sets the top bit, and the spare bits are written as zero.
        e[1] = value->counters[j].ref ? 0x80 : 0x00;
        ast_write_uint_be(e + 2, 4, value->counters[j].value);
    }
    return written(buffer, length);
}

void ast_dataitem_023_120_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_023_120_t v = ast_dataitem_023_120_decode(item);
    // The line gives just the number of counters, as up to AST_023_120_MAX_COUNTERS of them would
    // not suit a summary.
    if (v.present)
        text_format(text, size, "COUNTERS:%u", v.count);
}

void ast_dataitem_023_120_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_023_120_t v = ast_dataitem_023_120_decode(item);
    // A present item can have no counters, and then no table is begun, rather than one with a
    // header alone.
    if (!v.present || v.count == 0)
        return;
    html.table_begin();
    html.header("Octet", "Type", "Name", "Ref", "Value");
    for (size_t j = 0; j < v.count; ++j) {
        const auto& c = v.counters[j];
        // Octets are counted from 1 and the first is the repetition count, so the first counter
        // covers octets 2 to 7 and the second 8 to 13.
        html.row(Cell<16>("Octet[%zu-%zu]", 6 * j + 2, 6 * j + 7), Cell<16>("%u", c.type),
                 counter_name(c.type), c.ref ? "LAST_REPORT" : "MIDNIGHT", Cell<16>("%u", c.value));
    }
    html.table_end();
}

// ======================= I023/200 Operational Range =======================

void ast_dataitem_023_200_init(ast_dataitem_023_200_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_023_200_t{};
}

ast_dataitem_023_200_t ast_dataitem_023_200_decode(ast_dataitem_t item)
{
    ast_dataitem_023_200_t value{};
    if (!fixed_item_is(item, kId200, 1))
        return value;
    // The whole octet is the range in nautical miles, so 0 to 255 are all valid and need no check.
    value.range = item.data[0];
    value.present = 1;
    return value;
}

ast_dataitem_t ast_dataitem_023_200_encode(uint8_t* buffer, size_t size,
                                           const ast_dataitem_023_200_t* value)
{
    // A range above 255 is refused, because the cast below would keep only its low octet and turn
    // 300 into 44.
    if (!can_write(buffer, size, value, 1) || !value->present || value->range > 255)
        return refused(buffer);
    buffer[0] = static_cast<uint8_t>(value->range);
    return written(buffer, 1);
}

void ast_dataitem_023_200_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_023_200_t v = ast_dataitem_023_200_decode(item);
    // A range of 0 is printed like any other, as the present flag alone tells whether the item was
    // there.
    if (v.present)
        text_format(text, size, "RNG:%uNM", v.range);
}

void ast_dataitem_023_200_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_023_200_t v = ast_dataitem_023_200_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "ID", "Name", "Value");
    html.row("Bit[1-8]", "RNG", "OPERATIONAL_RANGE", Cell<20>("%u NM", v.range));
    html.table_end();
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_023_get_sacsic(ast_datarecord_t record)
{
    // The id passed on is the data source item's, the same number as in the title table.
    return catalex::flat::sacsic_of(record, 23010);
}

ast_timeofday_t ast_datarecord_023_get_timeofday(ast_datarecord_t record)
{
    // The category has one time item, so there is no choice between ids here as there is in
    // CAT021.
    return catalex::flat::timeofday_of(record, 23070);
}

} // extern "C"
