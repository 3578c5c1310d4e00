// CAT065 SDPS service status messages: a surveillance data processing system reports
// its own state, marks the end of each batch of track updates and reports its services.
// First the adapters and tables, then the own items, then the record level.
#include "../core/access_internal.h"
#include "../core/flat_record.h"
#include "../core/items_common.h"
#include "../core/registry_internal.h"
#include "service_flat.h"

using namespace catalex::items;

// Decodes the items of a CAT065 message into structures, writes them as one-line summaries and
// HTML tables, and hands these operations to the registry through a table of rows. The exported
// decoders of the batch number and of the status check the item's id and then call an inline body
// that reads the octet; the text writers go through those exported decoders, while the record
// level is given both forms. A structure whose present field is 0 means that nothing was decoded,
// and the writers then stop. No changeable state is kept here, so the calls need no particular
// order.
AST_DECODE_ADAPTER(065, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(065, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(065, 010, data_source_identifier)
AST_COMMON_ADAPTERS(065, 015, service_id)
AST_DECODE_ADAPTER(065, 020, ast_dataitem_065_020_t, ast_dataitem_065_020_decode)
AST_COMMON_ADAPTERS(065, 030, time_of_day)
AST_DECODE_ADAPTER(065, 040, ast_dataitem_065_040_t, ast_dataitem_065_040_decode)
AST_DECODE_ADAPTER(065, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(065, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// An id is the category times 1000 plus the item number: 65 * 1000 + 20 = 65020.
constexpr uint32_t kId020 = 65020, kId040 = 65040;

struct Title
{
    uint32_t id;
    const char* text;
};
// Item 050 has a title although its registry row knows just its size, so it can be named but not
// decoded. The expansion and special purpose fields take the numbers 998 and 999.
constexpr Title kTitles[] = {
    {65000, "Message Type"},
    {65010, "Data Source Identifier"},
    {65015, "Service Identification"},
    {65020, "Batch Number"},
    {65030, "Time of Day"},
    {65040, "SDPS Configuration and Status"},
    {65050, "Service Status Report"},
    {65998, "Reserved Expansion Field"},
    {65999, "Special Purpose Field"},
};

// Indexed by the message type, 0 to 3. Entry 0 also serves codes above 3, so it must stay the
// undefined one.
constexpr const char* kMessageTypes[] = {"MSG_TYPE:UNDEFINED", "MSG_TYPE:SDPS_STATUS",
                                         "MSG_TYPE:END_OF_BATCH", "MSG_TYPE:SVC_STATUS_REPORT"};
// Indexed by the two-bit state of I065/040. The long texts below must keep the same order, or
// summary and detail would disagree about the same octet.
constexpr const char* kStatusShort[] = {"STS:OPE", "STS:DGD", "STS:DIS", "STS:UKN"};
constexpr const char* kStatusLong[] = {"OPERATIONAL", "DEGRADED", "NOT_CONNECTED", "UNKNOWN"};

// The decoders' bodies for an item of their id, inline in the disassembly.
inline ast_dataitem_065_020_t decode_020(const ast_dataitem_t& item)
{
    // Zeroed first, so an item that is too short comes back with present 0.
    ast_dataitem_065_020_t value{};
    if (!item_has_length(item, 1))
        return value;
    value.batch = item.data[0];
    value.present = 1;
    return value;
}

// Takes the octet apart from the top bit down; the lowest two bits are not read. With 0x64 (0110
// 0100) nogo is 1, ovl 1, tsv 0 and pss 1, which the summary shows as "STS:DGD OVL SDPS-1". The id
// is not checked here: that is left to the caller.
inline ast_dataitem_065_040_t decode_040(const ast_dataitem_t& item)
{
    ast_dataitem_065_040_t value{};
    if (!item_has_length(item, 1))
        return value;
    const uint8_t o = item.data[0];
    value.nogo = o >> 6;
    value.ovl = (o >> 5) & 1;
    value.tsv = (o >> 4) & 1;
    value.pss = (o >> 2) & 3;
    value.present = 1;
    return value;
}

const char* yes_no(int flag)
{
    return flag ? "YES" : "NO";
}

// item, size rule, summary, detail, encoder, decoder
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_065_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_065_000_encode_ex, ast_dataitem_065_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_065_010_encode_ex,
     ast_dataitem_065_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_service_id_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_065_015_encode_ex, ast_dataitem_065_015_decode_ex},
    {20, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_065_020_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_065_020_decode_ex},
    {30, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_065_030_encode_ex,
     ast_dataitem_065_030_decode_ex},
    {40, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_065_040_get_summary,
     ast_dataitem_065_040_get_detail_html, nullptr, ast_dataitem_065_040_decode_ex},
    {50, ast_dataitem_get_size_fixed_1_byte}, // size only: service status report
    {AST_ITEM_REF, ast_dataitem_reserved_expansion_field_get_size,
     catalex::access::ast_reserved_expansion_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_065_REF_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_065_SPF_decode_ex},
};

constexpr ast_datarecord_getters_t kGetters = catalex::flat::service_getters(
    ast_datarecord_065_get_sacsic, ast_datarecord_065_get_timeofday, nullptr);

} // namespace

AST_CATEGORY_OPS_WITH_GETTERS(065, 65, ast_dataitem_065_get_name, kRows, kGetters)

extern "C" {

// Searches the table from the start and returns a constant string that the caller must not free.
// An id that is not listed gets a fallback text, so the result is never null.
const char* ast_dataitem_065_get_name(uint32_t id)
{
    for (const Title& t : kTitles)
        if (t.id == id)
            return t.text;
    return "Unknown CAT065 Dataitem";
}

void ast_dataitem_065_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    // Reset before the item is decoded, so an item that yields nothing does not leave an earlier
    // text in the buffer.
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    // The bound keeps the index inside the table of four: type 2 gives "MSG_TYPE:END_OF_BATCH",
    // type 7 falls back to entry 0.
    if (v.present)
        text_format(text, size, "%s", kMessageTypes[v.message_type <= 3 ? v.message_type : 0]);
}

// ======================= I065/020 Batch Number =======================

void ast_dataitem_065_020_init(ast_dataitem_065_020_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_065_020_t{};
}

ast_dataitem_065_020_t ast_dataitem_065_020_decode(ast_dataitem_t item)
{
    // The id is tested before the octet is read, because decode_020 would take the first octet of
    // another item as a batch number.
    return item.id == kId020 ? decode_020(item) : ast_dataitem_065_020_t{};
}

void ast_dataitem_065_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_065_020_t v = ast_dataitem_065_020_decode(item);
    // Batch number 0 is a value like the others and is printed as "BAT:0"; present alone tells
    // whether there is one.
    if (v.present)
        text_format(text, size, "BAT:%d", static_cast<int>(v.batch));
}

// ======================= I065/040 SDPS Configuration and Status =======================
// Bits 8-7 the service state, 6 overload, 5 time source valid, 4-3 which of up to three
// redundant SDPS chains is selected.

void ast_dataitem_065_040_init(ast_dataitem_065_040_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_065_040_t{};
}

ast_dataitem_065_040_t ast_dataitem_065_040_decode(ast_dataitem_t item)
{
    // An item with another id gives a zeroed structure, the same answer as for an item that is too
    // short.
    return item.id == kId040 ? decode_040(item) : ast_dataitem_065_040_t{};
}

void ast_dataitem_065_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_065_040_t v = ast_dataitem_065_040_decode(item);
    if (!v.present)
        return;
    // Kept in a named variable so that its characters still exist when text_format reads them
    // below. The longest text, " SDPS-3", takes 7 characters and the terminator, which fits in 12.
    const Cell<12> selected =
        v.pss != 0 ? Cell<12>(" SDPS-%d", static_cast<int>(v.pss)) : Cell<12>("%s", "");
    // The mask limits the index to the four states whatever the field holds. The state is always
    // written; the other parts appear only when their bits are set or, for the chain, when its
    // number is not 0.
    text_format(text, size, "%s%s%s%s", kStatusShort[v.nogo & 3], v.ovl ? " OVL" : "",
                v.tsv ? " TSV" : "", static_cast<const char*>(selected));
}

void ast_dataitem_065_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_065_040_t v = ast_dataitem_065_040_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Bit", "Item", "Value");
    // The table counts bits from 0 at the most significant end, so Bit[0-1] here is what
    // decode_040 takes with a shift by 6.
    html.row("Bit[0-1]", "NOGO", kStatusLong[v.nogo & 3]);
    html.row("Bit[2]", "OVL", yes_no(v.ovl));
    html.row("Bit[3]", "TSV", yes_no(v.tsv));
    // Chain 0 is shown as "N/A" in the table, where the summary leaves it out. Both branches build
    // the same Cell type, as the conditional needs one common type.
    html.row("Bit[4-5]", "PSS",
             v.pss != 0 ? Cell<20>("SDPS-%d", static_cast<int>(v.pss)) : Cell<20>("%s", "N/A"));
    html.table_end();
}

// ======================= record level =======================

ast_sacsic_t ast_datarecord_065_get_sacsic(ast_datarecord_t record)
{
    // The same id as in kTitles, for the data source item; the time getter below uses that of item
    // 030.
    return catalex::flat::sacsic_of(record, 65010);
}

ast_timeofday_t ast_datarecord_065_get_timeofday(ast_datarecord_t record)
{
    return catalex::flat::timeofday_of(record, 65030);
}

} // extern "C"

namespace {

// item number, member, the exported decoder and its body inline
#define AST_065_MEMBERS(X)                                                                         \
    X(0, i065_000, ast_dataitem_message_type_decode, message_type)                                 \
    X(10, i065_010, ast_dataitem_data_source_identifier_decode, data_source_identifier)            \
    X(15, i065_015, ast_dataitem_service_id_decode, catalex::service::service_id)                  \
    X(20, i065_020, ast_dataitem_065_020_decode, decode_020)                                       \
    X(30, i065_030, ast_dataitem_time_of_day_decode, time_of_day)                                  \
    X(40, i065_040, ast_dataitem_065_040_decode, decode_040)

// One status message per period: a skipped item is worth a warning.
AST_SERVICE_RECORD_LEVEL(065, 65, AST_LOG_WARNING, AST_065_MEMBERS)

} // namespace
