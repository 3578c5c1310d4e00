// CAT008 monoradar derived weather: a radar's weather picture as vectors. A picture
// opens with a start-of-picture message whose I008/100 carries the scale factor f,
// goes on with vector messages (polar segments along an azimuth, Cartesian vectors,
// weather vectors from point to point, or contours) qualified by intensity (I008/020,
// I008/040), and closes with an end-of-picture message. Ranges and coordinates stay raw
// here; the caller scales them with the picture's f.
//
// First the tables (titles, texts, registry rows), then one small function per item
// operation, then the record level: getters and disassembly.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"
#include "module_common.h"

using namespace catalex::items;
using namespace catalex::module;

// Each adapter line yields the _decode_ex or _encode_ex function that a row of kRows names, so the
// typed decoders below can sit behind one registry table. The COMMON form gives both directions.
// An item with just a DECODE line has nullptr in the encode column of its row, so adding an
// encoder takes a change in both places.
AST_DECODE_ADAPTER(008, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_decode)
AST_ENCODE_ADAPTER(008, 000, ast_dataitem_message_type_t, ast_dataitem_message_type_encode)
AST_COMMON_ADAPTERS(008, 010, data_source_identifier)
AST_DECODE_ADAPTER(008, 020, ast_dataitem_008_020_t, ast_dataitem_008_020_decode)
AST_DECODE_ADAPTER(008, 034, ast_dataitem_008_034_t, ast_dataitem_008_034_decode)
AST_DECODE_ADAPTER(008, 036, ast_dataitem_008_036_t, ast_dataitem_008_036_decode)
AST_DECODE_ADAPTER(008, 038, ast_dataitem_008_038_t, ast_dataitem_008_038_decode)
AST_DECODE_ADAPTER(008, 040, ast_dataitem_008_040_t, ast_dataitem_008_040_decode)
AST_DECODE_ADAPTER(008, 050, ast_dataitem_008_050_t, ast_dataitem_008_050_decode)
AST_COMMON_ADAPTERS(008, 090, time_of_day)
AST_DECODE_ADAPTER(008, 100, ast_dataitem_008_100_t, ast_dataitem_008_100_decode)
AST_DECODE_ADAPTER(008, 110, ast_dataitem_008_110_t, ast_dataitem_008_110_decode)
AST_DECODE_ADAPTER(008, 120, ast_dataitem_008_120_t, ast_dataitem_008_120_decode)
AST_DECODE_ADAPTER(008, RFS, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_random_field_sequencing_decode)
AST_DECODE_ADAPTER(008, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

namespace {

// An id is the category times 1000 plus the item number: 8 * 1000 + 20 gives 8020 for I008/020.
// kRows and kMembers use the bare item number instead, so the two forms must not be mixed.
constexpr uint32_t kId000 = 8000, kId010 = 8010, kId020 = 8020, kId034 = 8034, kId036 = 8036,
                   kId038 = 8038, kId040 = 8040, kId050 = 8050, kId090 = 8090, kId100 = 8100,
                   kId110 = 8110, kId120 = 8120;

// Looked up by full id, not by position. A new item also needs an adapter, a row in kRows and, if
// it is to reach ast_cat008_t, a row in kMembers.
constexpr Title kTitles[] = {
    {kId000, "Message Type"},
    {kId010, "Data Source Identifier"},
    {kId020, "Vector Qualifier"},
    {kId034, "Sequence of Polar Vectors in SPF Notation"},
    {kId036, "Sequence of Cartesian Vectors in SPF Notation"},
    {kId038, "Sequence of Weather Vectors in SPF Notation"},
    {kId040, "Contour Identifier"},
    {kId050, "Sequence of Contour Points in SPF Notation"},
    {kId090, "Time of Day"},
    {kId100, "Processing Status"},
    {kId110, "Station Configuration Status"},
    {kId120, "Total Number of Items Constituting One Weather Picture"},
    {8997, "Random Field Sequencing"},
    {8999, "Special Purpose Field"},
};

// Both position tables are indexed by the two FST/LST bits of I008/040, with FST worth 2 and LST
// worth 1: 0 is neither, 1 is last, 2 is first, 3 is both. The order of the entries is therefore
// fixed.
constexpr const char* kPositionShort[] = {"INTERMEDIATE", "LAST", "FIRST", "FIRST_AND_ONLY"};
constexpr const char* kPositionLong[] = {
    "Intermediate record of a contour",
    "Last record of a contour",
    "First record of a contour",
    "First and only record of a contour",
};
// Shown above the table because the scale factor arrives in another message and cannot be applied
// here. With f = 0 a raw range of 128 is 1 NM; with f = -1 it is half of that.
constexpr const char* kPolarNote =
    "Range values are raw: LSB = 2^(-7+f) NM, f is a parameter of the SOP message (I008/100).";
// Shared by the items 036, 038 and 050. The step is twice the polar one: with f = 0 a raw value of
// 64 is 1 NM.
constexpr const char* kCartesianNote =
    "Values are raw: LSB = 2^(-6+f) NM, f is a parameter of the SOP message (I008/100).";

// A full circle spread over 16 bits, so raw 16384 is 90 degrees and the highest raw value, 65535,
// stays just below 360.
constexpr double kAzimuthLsb = 360.0 / 65536.0; // degrees
// Three bits of shading give eight steps from 0 to 157.5 degrees, half a circle, which is enough
// for the orientation of a line.
constexpr double kShadingStep = 22.5;           // degrees

// ---- sequences: a count octet, then count entries of a fixed size ----

// Present only when the item holds exactly its count's entries.
template <typename Value, size_t EntrySize, typename FillEntry>
Value decode_sequence(const ast_dataitem_t& item, uint32_t id, Value value, FillEntry fill_entry)
{
    // On a mismatch the value goes back just as the caller passed it in, so whatever its init
    // function set, such as azimuth_lsb in I008/034, survives with present still 0.
    if (!item_is(item, id))
        return value;
    const uint32_t count = item.data[0];
    // The length must match exactly, neither short nor with octets left over: a count of 3 with
    // 4-octet entries needs 1 + 3 * 4 = 13. A count of 0 with length 1 passes and gives a present
    // but empty sequence.
    if (item.length != 1 + uint64_t{count} * EntrySize)
        return value;
    // The count is one octet, so n can reach 254 and the array that fill_entry writes to must have
    // room for 255 entries. The length check above has already shown that every entry lies within
    // the item.
    for (uint32_t n = 0; n < count; ++n)
        fill_entry(value, n, item.data + 1 + n * EntrySize);
    value.count = count;
    value.present = 1;
    return value;
}

int32_t signed_octet(uint8_t octet)
{
    // Two's complement by way of int8_t: 0x7F gives 127, 0x80 gives -128 and 0xFF gives -1.
    return static_cast<int8_t>(octet);
}

// The summary of a sequence: its name and count.
template <typename Value, Value (*Decode)(ast_dataitem_t)>
void sequence_summary(char* text, size_t size, const ast_dataitem_t& item, const char* name)
{
    if (!text_reset(text, size))
        return;
    // Decodes the whole item instead of just reading the count octet, so a sequence whose length
    // contradicts its count shows no summary rather than a wrong number. Three polar vectors give
    // "POLAR_VECTORS:3".
    const Value v = Decode(item);
    if (v.present)
        text_format(text, size, "%s:%d", name, static_cast<int>(v.count));
}

// ---- registry rows ----

constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte, ast_dataitem_008_000_get_summary,
     ast_dataitem_detail_html_none, ast_dataitem_008_000_encode_ex, ast_dataitem_008_000_decode_ex},
    {10, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_data_source_identifier_get_summary,
     ast_dataitem_data_source_identifier_get_detail_html, ast_dataitem_008_010_encode_ex,
     ast_dataitem_008_010_decode_ex},
    {20, ast_dataitem_get_size_var_2_byte, ast_dataitem_008_020_get_summary,
     ast_dataitem_008_020_get_detail_html, nullptr, ast_dataitem_008_020_decode_ex},
    {34, ast_dataitem_get_size_rep_4_byte, ast_dataitem_008_034_get_summary,
     ast_dataitem_008_034_get_detail_html, nullptr, ast_dataitem_008_034_decode_ex},
    {36, ast_dataitem_get_size_rep_3_byte, ast_dataitem_008_036_get_summary,
     ast_dataitem_008_036_get_detail_html, nullptr, ast_dataitem_008_036_decode_ex},
    {38, ast_dataitem_get_size_rep_4_byte, ast_dataitem_008_038_get_summary,
     ast_dataitem_008_038_get_detail_html, nullptr, ast_dataitem_008_038_decode_ex},
    {40, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_008_040_get_summary,
     ast_dataitem_008_040_get_detail_html, nullptr, ast_dataitem_008_040_decode_ex},
    {50, ast_dataitem_get_size_rep_2_byte, ast_dataitem_008_050_get_summary,
     ast_dataitem_008_050_get_detail_html, nullptr, ast_dataitem_008_050_decode_ex},
    {90, ast_dataitem_get_size_fixed_3_byte, ast_dataitem_time_of_day_get_summary,
     ast_dataitem_time_of_day_get_detail_html, ast_dataitem_008_090_encode_ex,
     ast_dataitem_008_090_decode_ex},
    {100, ast_dataitem_008_100_get_size, ast_dataitem_008_100_get_summary,
     ast_dataitem_008_100_get_detail_html, nullptr, ast_dataitem_008_100_decode_ex},
    {110, ast_dataitem_get_size_var_2_byte, ast_dataitem_binary_data_get_summary,
     ast_dataitem_008_110_get_detail_html, nullptr, ast_dataitem_008_110_decode_ex},
    {120, ast_dataitem_get_size_fixed_2_byte, ast_dataitem_008_120_get_summary,
     ast_dataitem_detail_html_none, nullptr, ast_dataitem_008_120_decode_ex},
    {AST_ITEM_RFS, ast_dataitem_random_field_sequencing_get_size,
     catalex::access::ast_random_field_sequencing_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_008_RFS_decode_ex},
    {AST_ITEM_SPF, ast_dataitem_special_purpose_field_get_size,
     catalex::access::ast_special_purpose_field_summary_of_item, ast_dataitem_detail_html_none,
     nullptr, ast_dataitem_008_SPF_decode_ex},
};

// Value-initialised first, so the getters this category does not supply stay null; then the two it
// has are set. The lambda runs at compile time, which keeps the table constant.
constexpr ast_datarecord_getters_t kGetters = [] {
    ast_datarecord_getters_t g{};
    g.sacsic = ast_datarecord_008_get_sacsic;
    g.timeofday = ast_datarecord_008_get_timeofday;
    return g;
}();

} // namespace

// Joins the name function, the rows and the getters under category number 8. It stands after the
// tables because it refers to them by name.
AST_CATEGORY_OPS_WITH_GETTERS(008, 8, ast_dataitem_008_get_name, kRows, kGetters)

extern "C" {

const char* ast_dataitem_008_get_name(uint32_t id)
{
    // The fallback text means callers get a printable string for an unknown id as well, not a null
    // pointer.
    const char* title = title_of(kTitles, id);
    return title != nullptr ? title : "Unknown CAT008 Dataitem";
}

// ======================= I008/000 Message Type =======================

void ast_dataitem_008_000_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_message_type_t v = ast_dataitem_message_type_decode(item);
    if (!v.present)
        return;
    // Stands for every type the switch does not list: type 7 prints MSG_TYPE:UNDEFINED, whereas an
    // item that fails to decode has already left above without a name.
    const char* name = "MSG_TYPE:UNDEFINED";
    switch (v.message_type) {
    case 1:
        name = "MSG_TYPE:POLAR_VECTOR";
        break;
    case 2:
        name = "MSG_TYPE:CARTESIAN_POINT_LENGTH";
        break;
    case 3:
        name = "MSG_TYPE:CONTOUR";
        break;
    case 4:
        name = "MSG_TYPE:CARTESIAN_POINT_POINT";
        break;
    case 254:
        name = "MSG_TYPE:START_OF_PICTURE";
        break;
    case 255:
        name = "MSG_TYPE:END_OF_PICTURE";
        break;
    default:
        break;
    }
    text_format(text, size, "%s", name);
}

// ======================= I008/020 Vector Qualifier =======================
// Octet 1: coordinate system (ORG), intensity level and shading orientation of the
// vectors that follow; octet 2 (optional): test vector and error condition.

void ast_dataitem_008_020_init(ast_dataitem_008_020_t* value)
{
    // A null pointer is accepted and ignored, as in the other init functions here. The zeroed
    // value has present = 0 and so reads as "item not there".
    if (value != nullptr)
        *value = ast_dataitem_008_020_t{};
}

ast_dataitem_008_020_t ast_dataitem_008_020_decode(ast_dataitem_t item)
{
    ast_dataitem_008_020_t value{};
    if (!item_is(item, kId020))
        return value;
    // Worked example: 0xB4 is 1011 0100, which gives org 1, intensity 3 and shading 2, that is 45
    // degrees. The lowest bit is the extension flag and is not stored.
    const uint8_t o1 = item.data[0];
    value.org = o1 >> 7;
    value.intensity = (o1 >> 4) & 7;
    value.shading = (o1 >> 1) & 7;
    // The item length, not the extension bit, tells whether octet 2 exists. Without it tst and er
    // stay 0, the same as when it is there with both bits clear.
    if (item.length >= 2) {
        value.tst = (item.data[1] >> 2) & 1;
        value.er = (item.data[1] >> 1) & 1;
    }
    value.present = 1;
    return value;
}

void ast_dataitem_008_020_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_008_020_t v = ast_dataitem_008_020_decode(item);
    if (!v.present)
        return;
    // The 0xB4 example prints "ORG:SYS INT:3 SHD:45.0". The format pads to four characters, so a
    // shading of 0 appears as 00.0, while 157.5 simply takes five.
    text_format(text, size, "ORG:%s INT:%d SHD:%04.1f", v.org ? "SYS" : "LOC", v.intensity,
                v.shading * kShadingStep);
    // Created after the text_format call because the flags are to be appended to the text already
    // in the buffer. With both bits set the summary ends in " TST ERR".
    Line line(text, size);
    if (v.tst)
        line.add(" TST");
    if (v.er)
        line.add(" ERR");
}

void ast_dataitem_008_020_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_020_t v = ast_dataitem_008_020_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Element", "Value");
    html.row("Coordinate System (ORG)", v.org ? "System" : "Local");
    // The Cell is a temporary that lives until the end of this statement, so row must have used
    // its text by then. Keeping a pointer to it for a later call would leave it dangling.
    html.row("Intensity Level", Cell<16>("%d", v.intensity));
    html.row("Shading Orientation", Cell<16>("%04.1f deg", v.shading * kShadingStep));
    html.row("Test Vector (TST)", v.tst ? "Test vector" : "Default");
    html.row("Error Condition (ER)", v.er ? "Error condition encountered" : "Default");
    html.table_end();
}

// ======================= I008/034 Sequence of Polar Vectors =======================
// Each vector: start and end range (raw) along one azimuth.

void ast_dataitem_008_034_init(ast_dataitem_008_034_t* value)
{
    if (value == nullptr)
        return;
    *value = ast_dataitem_008_034_t{};
    // The step is set in all entries, not just those a later decode fills, so it can be read from
    // any vector, even when the item was absent.
    for (ast_008_polar_vector_t& v : value->vectors)
        v.azimuth_lsb = kAzimuthLsb;
}

ast_dataitem_008_034_t ast_dataitem_008_034_decode(ast_dataitem_t item)
{
    ast_dataitem_008_034_t value;
    // The value is declared without an initialiser, so this call has to come before
    // decode_sequence copies it. Replacing it with plain {} would lose azimuth_lsb.
    ast_dataitem_008_034_init(&value);
    return decode_sequence<ast_dataitem_008_034_t, 4>(
        item, kId034, value, [](ast_dataitem_008_034_t& v, uint32_t n, const uint8_t* o) {
            ast_008_polar_vector_t& p = v.vectors[n];
            p.start_range = o[0];
            p.end_range = o[1];
            // High octet first: 0x20 0x00 is 8192, which the next line turns into 45 degrees. The
            // raw number is kept beside the degrees, so the exact received value is still at hand.
            p.azimuth_raw = static_cast<uint32_t>(o[2] << 8 | o[3]);
            p.azimuth = p.azimuth_raw * kAzimuthLsb;
        });
}

void ast_dataitem_008_034_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    sequence_summary<ast_dataitem_008_034_t, ast_dataitem_008_034_decode>(text, size, item,
                                                                          "POLAR_VECTORS");
}

void ast_dataitem_008_034_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_034_t v = ast_dataitem_008_034_decode(item);
    if (!v.present)
        return;
    html.paragraph(kPolarNote);
    html.table_begin();
    html.header("Vector", "Start Range", "End Range", "Azimuth (deg)");
    for (uint32_t n = 0; n < v.count; ++n) {
        const ast_008_polar_vector_t& p = v.vectors[n];
        // Vectors are numbered from 1 for the reader although the array starts at 0. The azimuth
        // is padded to two digits before the point and four after it, so 5.625 shows as 05.6250.
        html.row(Cell<16>("%d", static_cast<int>(n + 1)), Cell<16>("%d", p.start_range),
                 Cell<16>("%d", p.end_range), Cell<16>("%07.4f", p.azimuth));
    }
    html.table_end();
}

// ======================= I008/036 Sequence of Cartesian Vectors =======================
// Each vector: start point (two's complement octets) and length (raw).

void ast_dataitem_008_036_init(ast_dataitem_008_036_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_036_t{};
}

ast_dataitem_008_036_t ast_dataitem_008_036_decode(ast_dataitem_t item)
{
    return decode_sequence<ast_dataitem_008_036_t, 3>(
        item, kId036, ast_dataitem_008_036_t{},
        [](ast_dataitem_008_036_t& v, uint32_t n, const uint8_t* o) {
            // The values go in by position, so their order must match the field order of
            // ast_008_cartesian_vector_t. The length is unsigned, unlike the start point: FE 05 80
            // gives x = -2, y = 5 and length 128, not -128.
            v.vectors[n] = {signed_octet(o[0]), signed_octet(o[1]), o[2]};
        });
}

void ast_dataitem_008_036_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    sequence_summary<ast_dataitem_008_036_t, ast_dataitem_008_036_decode>(text, size, item,
                                                                          "CARTESIAN_VECTORS");
}

void ast_dataitem_008_036_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_036_t v = ast_dataitem_008_036_decode(item);
    if (!v.present)
        return;
    html.paragraph(kCartesianNote);
    html.table_begin();
    html.header("Vector", "X-Component", "Y-Component", "Length");
    for (uint32_t n = 0; n < v.count; ++n) {
        const ast_008_cartesian_vector_t& c = v.vectors[n];
        html.row(Cell<16>("%d", static_cast<int>(n + 1)), Cell<16>("%d", c.x), Cell<16>("%d", c.y),
                 Cell<16>("%d", c.length));
    }
    html.table_end();
}

// ======================= I008/038 Sequence of Weather Vectors =======================
// Each vector: start and end point, two's complement octets.

void ast_dataitem_008_038_init(ast_dataitem_008_038_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_038_t{};
}

ast_dataitem_008_038_t ast_dataitem_008_038_decode(ast_dataitem_t item)
{
    return decode_sequence<ast_dataitem_008_038_t, 4>(
        item, kId038, ast_dataitem_008_038_t{},
        [](ast_dataitem_008_038_t& v, uint32_t n, const uint8_t* o) {
            // All four octets are signed and are placed by field order: start x, start y, end x,
            // end y. 02 FF 0A FF is a vector from (2, -1) to (10, -1).
            v.vectors[n] = {signed_octet(o[0]), signed_octet(o[1]), signed_octet(o[2]),
                            signed_octet(o[3])};
        });
}

void ast_dataitem_008_038_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    sequence_summary<ast_dataitem_008_038_t, ast_dataitem_008_038_decode>(text, size, item,
                                                                          "WEATHER_VECTORS");
}

void ast_dataitem_008_038_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_038_t v = ast_dataitem_008_038_decode(item);
    if (!v.present)
        return;
    html.paragraph(kCartesianNote);
    html.table_begin();
    html.header("Vector", "X1", "Y1", "X2", "Y2");
    for (uint32_t n = 0; n < v.count; ++n) {
        const ast_008_weather_vector_t& w = v.vectors[n];
        html.row(Cell<16>("%d", static_cast<int>(n + 1)), Cell<16>("%d", w.x1),
                 Cell<16>("%d", w.y1), Cell<16>("%d", w.x2), Cell<16>("%d", w.y2));
    }
    html.table_end();
}

// ======================= I008/040 Contour Identifier =======================
// Which contour the points of this record belong to and where in it they come.

void ast_dataitem_008_040_init(ast_dataitem_008_040_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_040_t{};
}

ast_dataitem_008_040_t ast_dataitem_008_040_decode(ast_dataitem_t item)
{
    ast_dataitem_008_040_t value{};
    // Exactly two octets are demanded here, so both can be read below without a further length
    // check.
    if (!fixed_item_is(item, kId040, 2))
        return value;
    // Worked example: 0xA2 is 1010 0010, which gives org 1, intensity 2 and fst_lst 2, the first
    // record of a contour. Bits 4 and 3 are ignored.
    const uint8_t o1 = item.data[0];
    value.org = o1 >> 7;
    value.intensity = (o1 >> 4) & 7;
    value.fst_lst = o1 & 3;
    value.csn = item.data[1];
    value.present = 1;
    return value;
}

void ast_dataitem_008_040_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_008_040_t v = ast_dataitem_008_040_decode(item);
    // The decoder has already cut fst_lst to two bits; masking again keeps the index inside the
    // four-entry table whatever happens to the decoder. Octets A2 07 print "CSN:7 INT:2 POS:FIRST
    // ORG:SYS".
    if (v.present)
        text_format(text, size, "CSN:%d INT:%d POS:%s ORG:%s", v.csn, v.intensity,
                    kPositionShort[v.fst_lst & 3], v.org ? "SYS" : "LOC");
}

void ast_dataitem_008_040_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_040_t v = ast_dataitem_008_040_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Element", "Value");
    html.row("Coordinate System (ORG)", v.org ? "System" : "Local");
    html.row("Intensity Level", Cell<16>("%d", v.intensity));
    html.row("Position in Contour (FST/LST)", kPositionLong[v.fst_lst & 3]);
    html.row("Contour Serial Number", Cell<16>("%d", v.csn));
    html.table_end();
}

// ======================= I008/050 Sequence of Contour Points =======================

void ast_dataitem_008_050_init(ast_dataitem_008_050_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_050_t{};
}

ast_dataitem_008_050_t ast_dataitem_008_050_decode(ast_dataitem_t item)
{
    return decode_sequence<ast_dataitem_008_050_t, 2>(
        item, kId050, ast_dataitem_008_050_t{},
        [](ast_dataitem_008_050_t& v, uint32_t n, const uint8_t* o) {
            // Two signed octets per point, stored in the order received, which matters because
            // successive points trace the contour. A full item of 255 points is 1 + 255 * 2 = 511
            // octets long.
            v.points[n] = {signed_octet(o[0]), signed_octet(o[1])};
        });
}

void ast_dataitem_008_050_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    sequence_summary<ast_dataitem_008_050_t, ast_dataitem_008_050_decode>(text, size, item,
                                                                          "CONTOUR_POINTS");
}

void ast_dataitem_008_050_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_050_t v = ast_dataitem_008_050_decode(item);
    if (!v.present)
        return;
    html.paragraph(kCartesianNote);
    html.table_begin();
    html.header("Point", "X", "Y");
    for (uint32_t n = 0; n < v.count; ++n)
        html.row(Cell<16>("%d", static_cast<int>(n + 1)), Cell<16>("%d", v.points[n].x),
                 Cell<16>("%d", v.points[n].y));
    html.table_end();
}

// ======================= I008/100 Processing Status =======================
// Octet 1: the scale factor f (5-bit two's complement) and the reduction stage R;
// octets 2-3: 15 bits of processing parameters Q; later octets: site-defined extents.
// Bit 1 of octet 3 and of every later octet is FX.

// Three octets up to the first whose FX bit is clear. A chain longer than the eleven
// octets the layout knows is logged and followed to its end so the record stays
// aligned; a chain the data cut short, or beyond 999 octets, cannot be sized.
uint64_t ast_dataitem_008_100_get_size(const uint8_t* octets, uint64_t remaining)
{
    constexpr uint64_t kKnown = 11;
    // The first three octets belong to every I008/100, so fewer cannot form an item. 0 is this
    // function's answer for "cannot be sized".
    if (octets == nullptr || remaining < 3)
        return 0;
    // k is the candidate length and octets[k - 1] the last octet of it, so the scan begins at
    // octet 3, the first to carry FX. If octets 3 and 4 have the bit set and octet 5 has it clear,
    // the size is 5. Testing k against remaining before the read keeps the scan inside the data.
    for (uint64_t k = 3; k <= remaining && k <= 999; ++k) {
        if ((octets[k - 1] & 0x01) == 0)
            return k;
        // Reached just when octet 11 still asks for more, and k passes this value once, so a long
        // chain is logged a single time. If the data ends right at octet 11 there is no log entry
        // and the function returns 0.
        if (k == kKnown && k < remaining)
            ast_log(AST_LOG_CRITICAL, "Dataitem I008/100 length exceed max: %d",
                    static_cast<int>(kKnown));
    }
    return 0;
}

void ast_dataitem_008_100_init(ast_dataitem_008_100_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_100_t{};
}

ast_dataitem_008_100_t ast_dataitem_008_100_decode(ast_dataitem_t item)
{
    ast_dataitem_008_100_t value{};
    // Octets 1 to 3 are read unconditionally below, hence the length test on top of the id check.
    if (!item_is(item, kId100) || item.length < 3)
        return value;
    const uint8_t* o = item.data;
    // The top five bits run from 0 to 31, and 16 upwards stand for negative numbers: 0x78 gives
    // 15, 0x80 gives 16 - 32 = -16 and 0xF8 gives 31 - 32 = -1.
    value.f = (o[0] >> 3) >= 16 ? (o[0] >> 3) - 32 : (o[0] >> 3);
    value.r = o[0] & 7;
    // Eight bits of octet 2 above the top seven of octet 3; the right shift drops the FX bit.
    // Octets 01 03 give 128 + 1 = 129, and the largest value is 32767.
    value.q = o[1] << 7 | o[2] >> 1;
    // The sizing function lets an item grow to 999 octets, so the count is held to what the array
    // can take and later extents are dropped. The minimum is taken in 64 bits, before the cast to
    // int32_t. The subtraction cannot wrap, as the length is at least 3 here.
    value.extent_count =
        static_cast<int32_t>(std::min<uint64_t>(item.length - 3, AST_008_MAX_EXTENTS));
    // Extents are copied whole, with their FX bits still in place. A count of 0 copies nothing.
    std::memcpy(value.extents, o + 3, static_cast<size_t>(value.extent_count));
    value.present = 1;
    return value;
}

void ast_dataitem_008_100_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_008_100_t v = ast_dataitem_008_100_decode(item);
    if (v.present)
        text_format(text, size, "F:%d R:%d Q:%d", v.f, v.r, v.q);
}

void ast_dataitem_008_100_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    const ast_dataitem_008_100_t v = ast_dataitem_008_100_decode(item);
    if (!v.present)
        return;
    html.table_begin();
    html.header("Element", "Value");
    html.row("Scaling Factor (f)", Cell<16>("%d", v.f));
    html.row("Reduction Stage (R)", Cell<32>("%d%s", v.r, v.r == 0 ? " (Normal operation)" : ""));
    // Q is given in decimal and in hex, since it is a set of parameter bits as well as a number:
    // 129 shows as "129 (0x0081)".
    html.row("Processing Parameters (Q)", Cell<32>("%d (0x%04X)", v.q, static_cast<unsigned>(v.q)));
    if (v.extent_count > 0) {
        // The first extent takes two characters and each later one three, so 50 bytes hold 16
        // extents with the terminator (2 + 15 * 3 + 1 = 48). Raising AST_008_MAX_EXTENTS beyond 16
        // calls for a larger buffer.
        char extents[50] = "";
        Line line(extents, sizeof extents);
        // Cell<4> is an exact fit for a space, two hex digits and the terminator.
        for (int32_t k = 0; k < v.extent_count; ++k)
            line.add(Cell<4>("%s%02X", k == 0 ? "" : " ", v.extents[k]));
        html.row("Extents (application dependent)", extents);
    }
    html.table_end();
}

// ======================= I008/110 Station Configuration Status =======================

void ast_dataitem_008_110_init(ast_dataitem_008_110_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_110_t{};
}

ast_dataitem_008_110_t ast_dataitem_008_110_decode(ast_dataitem_t item)
{
    ast_dataitem_008_110_t value{};
    // One or two octets are accepted; anything longer is treated as not present instead of being
    // cut off.
    if (!item_is(item, kId110) || item.length > 2)
        return value;
    value.octets[0] = item.data[0];
    // After a one-octet item octets[1] stays 0, so the decoded value alone does not tell whether a
    // second octet was sent.
    if (item.length == 2)
        value.octets[1] = item.data[1];
    value.present = 1;
    return value;
}

void ast_dataitem_008_110_get_detail_html(char* text, size_t size, ast_dataitem_t item)
{
    Html html(text, size);
    // The two calls below write through html.end() and html.room() directly instead of through the
    // methods of Html, so whether the buffer can be used is checked here first.
    if (!ast_dataitem_008_110_decode(item).present || !html.usable())
        return;
    ast_html_paragraph(html.end(), html.room(), "Application dependent data (%d octets)",
                       static_cast<int>(item.length));
    // The end and the room left are asked for again rather than kept from the call before, because
    // the paragraph has used part of the buffer in between.
    ast_html_hex_table(html.end(), html.room(), item.data, static_cast<size_t>(item.length));
}

// ======================= I008/120 Total Number of Items in One Picture =======================

void ast_dataitem_008_120_init(ast_dataitem_008_120_t* value)
{
    if (value != nullptr)
        *value = ast_dataitem_008_120_t{};
}

ast_dataitem_008_120_t ast_dataitem_008_120_decode(ast_dataitem_t item)
{
    ast_dataitem_008_120_t value{};
    if (!fixed_item_is(item, kId120, 2))
        return value;
    // High octet first: 01 2C is 300. The result is at most 65535, so the cast to int in the
    // summary loses nothing.
    value.total = static_cast<uint32_t>(item.data[0] << 8 | item.data[1]);
    value.present = 1;
    return value;
}

void ast_dataitem_008_120_get_summary(char* text, size_t size, ast_dataitem_t item)
{
    if (!text_reset(text, size))
        return;
    const ast_dataitem_008_120_t v = ast_dataitem_008_120_decode(item);
    if (v.present)
        text_format(text, size, "NUM:%d", static_cast<int>(v.total));
}

// ======================= record getters =======================

ast_sacsic_t ast_datarecord_008_get_sacsic(ast_datarecord_t record)
{
    return sacsic_of(record, kId010);
}

ast_timeofday_t ast_datarecord_008_get_timeofday(ast_datarecord_t record)
{
    return timeofday_of(record, kId090);
}

} // extern "C"

// ======================= record level =======================

namespace {

// Turns a pair of member pointer and decoder into a Filler at compile time. Both are template
// arguments, so each pair gets its own instance and kMembers needs no hand-written function per
// item.
template <auto Member, auto Decode>
constexpr Filler<ast_cat008_t> member = fill<ast_cat008_t, Member, Decode>;

// Keyed by bare item number, like kRows, and holding the same items except RFS and SPF. An item
// with a row in kRows but none here would still have its summary and decoder, yet its member in
// ast_cat008_t would not be filled.
constexpr MemberRow<ast_cat008_t> kMembers[] = {
    {0, member<&ast_cat008_t::i008_000, ast_dataitem_message_type_decode>},
    {10, member<&ast_cat008_t::i008_010, ast_dataitem_data_source_identifier_decode>},
    {20, member<&ast_cat008_t::i008_020, ast_dataitem_008_020_decode>},
    {34, member<&ast_cat008_t::i008_034, ast_dataitem_008_034_decode>},
    {36, member<&ast_cat008_t::i008_036, ast_dataitem_008_036_decode>},
    {38, member<&ast_cat008_t::i008_038, ast_dataitem_008_038_decode>},
    {40, member<&ast_cat008_t::i008_040, ast_dataitem_008_040_decode>},
    {50, member<&ast_cat008_t::i008_050, ast_dataitem_008_050_decode>},
    {90, member<&ast_cat008_t::i008_090, ast_dataitem_time_of_day_decode>},
    {100, member<&ast_cat008_t::i008_100, ast_dataitem_008_100_decode>},
    {110, member<&ast_cat008_t::i008_110, ast_dataitem_008_110_decode>},
    {120, member<&ast_cat008_t::i008_120, ast_dataitem_008_120_decode>},
};
// Built at compile time from kMembers and used by both disassembly functions, so a row added above
// reaches both of them.
constexpr auto kFillers = fillers(kMembers);

// RFS and SPF have no member and are passed over without a word.
void log_unmapped_008(uint32_t id)
{
    // The remainder strips the category part from the full id, leaving the item number that the
    // AST_ITEM constants are compared with.
    if (id % 1000 != AST_ITEM_RFS && id % 1000 != AST_ITEM_SPF)
        log_unmapped_warning(id);
}

} // namespace

extern "C" ast_cat008_t ast_datarecord_008_disassemble(ast_datarecord_t record)
{
    // Returns the whole record by value, including the arrays for the sequence items, each of
    // which must hold up to 255 entries. The variant below writes to storage the caller provides
    // instead.
    return disassemble<ast_cat008_t>(record, 8, kFillers, log_unmapped_008);
}

extern "C" ast_cat008_t* ast_datarecord_008_disassemble_into(const ast_datarecord_t* record,
                                                             ast_cat008_t* out)
{
    // Takes the same category number, fillers and logger as the by-value form. Keep the two calls
    // in step, or the same record would come out differently depending on which one is used.
    return catalex::flat::refill_at(record, out, 8, kFillers, log_unmapped_008);
}
