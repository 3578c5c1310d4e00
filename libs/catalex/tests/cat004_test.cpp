// CAT004 safety nets: the message type vocabulary, item values and texts, compound items
// and their subfields, getters, disassembly, and the single-block file against tshark.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/items.h"
#include "kit/log_capture.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// The buffer starts uninitialised, so this relies on the call ending the text even when the
// subfield is absent, a case the compound test uses and expects to be empty.
std::string subfield_summary(const ast_dataitem_t& item, uint32_t subfield)
{
    char text[128];
    ast_subfield_get_summary(text, sizeof text, item, subfield);
    return text;
}

// Counts matches of a plain substring, so a part such as "<tr" without its closing bracket also
// finds tags that carry attributes.
size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The table pairs known types with values in the gaps: 100 and 202 come right after the known 99
// and 201, and 0 and 38 are undefined too. Both lookups must fall back to UNDEFINED for them.
TEST(Cat004Names, MessageTypesAndTitles)
{
    const struct
    {
        uint32_t value;
        const char* id;
        const char* name;
    } types[] = {
        {4, "MSAW", "Minimum Safe Altitude Warning"},
        {7, "STCA", "Short Term Conflict Alert"},
        {201, "MRVA", "Minimum Radar Vectoring Altitude Infringement"},
        {99, "AIW", "Airspace Infringement Warning"},
        {0, "UNDEFINED", "UNDEFINED"},
        {38, "UNDEFINED", "UNDEFINED"},
        {100, "UNDEFINED", "UNDEFINED"},
        {202, "UNDEFINED", "UNDEFINED"},
    };
    for (const auto& t : types) {
        EXPECT_STREQ(ast_snet_message_type_get_id(t.value), t.id) << t.value;
        EXPECT_STREQ(ast_snet_message_type_get_name(t.value), t.name) << t.value;
    }
    EXPECT_STREQ(ast_dataitem_004_get_name(4171), "Aircraft Identification & Characteristics 2");
    // Capturing starts just before the unknown id. Here an unknown item name logs a warning, while
    // the CAT002 lookup stays silent.
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_004_get_name(4070), "Unknown CAT004 Dataitem");
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "Unknown dataitem name: I004/070."));

    // A subfield id is the item id times 1000 plus the subfield number, so 4100007 is subfield 7
    // of I004/100, one past its six. The short id and the name have different fallback texts.
    EXPECT_STREQ(ast_subfield_004_100_get_id(4100007), "--");
    EXPECT_STREQ(ast_subfield_004_100_get_name(4100007), "UNKNOWN_SUBFIELD_NAME");
    EXPECT_STREQ(ast_subfield_004_171_get_name(4171004),
                 "Predicted Conflict Position 2 (Cartesian Coordinates)");
    EXPECT_STREQ(ast_subfield_get_id(4170007), "AC1");
    EXPECT_STREQ(ast_subfield_get_name(4120004), "Conflict Duration");
    // The null pointer shows that the size of this subfield is fixed at three octets and is found
    // without reading data. An id that belongs to another item gives 0.
    EXPECT_EQ(ast_subfield_004_120_get_size(nullptr, 10, 4120004), 3u);
    EXPECT_EQ(ast_subfield_004_120_get_size(nullptr, 10, 4100004), 0u);
}

TEST(Cat004Items, SimpleItems)
{
    // 00 2A is 42, and the summary pads the alert number to four decimal digits.
    const Octets stca = hex("07"), alert = hex("00 2A");
    EXPECT_EQ(summary_of(item_of(4000, stca)), "MSG_TYPE:STCA");
    EXPECT_EQ(detail_of(item_of(4000, stca)),
              "<p>Message type: Short Term Conflict Alert (STCA)</p>");
    EXPECT_EQ(summary_of(item_of(4040, alert)), "ALERT_ID:0042");
    EXPECT_EQ(detail_of(item_of(4040, alert)), "");

    uint8_t buffer[2];
    // The first member is the present flag and the second the alert number, which is written most
    // significant octet first.
    ast_dataitem_004_040_t id{1, 0x1234};
    const ast_dataitem_t out = ast_dataitem_004_040_encode(buffer, sizeof buffer, &id);
    ASSERT_EQ(out.valid, 1);
    EXPECT_EQ(kit::to_hex(buffer, 2), "12 34");
    // Encoding is refused, with valid 0, both when the buffer is shorter than the two octets
    // needed and when the value is marked absent.
    EXPECT_EQ(ast_dataitem_004_040_encode(buffer, 1, &id).valid, 0);
    id.present = 0;
    EXPECT_EQ(ast_dataitem_004_040_encode(buffer, sizeof buffer, &id).valid, 0);
}

TEST(Cat004Items, FunctionStatus)
{
    kit::LogCapture log;
    // 0xC2 is 1100001 0: three of the seven function flags are set and FX is 0. STCA is the
    // seventh flag, just above FX.
    const Octets one = hex("C2");
    EXPECT_EQ(summary_of(item_of(4060, one)), "FUNCTIONS:3");
    const std::string detail = detail_of(item_of(4060, one));
    // Functions whose flag is clear still get a row, with a dash as their state, so counting the
    // word ACTIVATED gives only the flags that are set.
    EXPECT_EQ(count_of(detail, "ACTIVATED"), 3u);
    EXPECT_NE(detail.find("<td>MRVA</td><td>Minimum Radar Vectoring Altitude Infringement</td>"
                          "<td>ACTIVATED</td>"),
              std::string::npos);
    EXPECT_NE(detail.find("<td>STCA</td><td>Short Term Conflict Alert</td><td>ACTIVATED</td>"),
              std::string::npos);
    EXPECT_NE(detail.find("<td>MSAW</td><td>Minimum Safe Altitude Warning</td><td>-</td>"),
              std::string::npos);
    EXPECT_TRUE(log.all().empty());

    // 0xC3 holds the same flags with FX set, and 0xFE adds seven flags that have no defined
    // function. These appear as UNDEFINED rows but do not raise the summary count above 3.
    const Octets two = hex("C3 FE");
    EXPECT_EQ(summary_of(item_of(4060, two)), "FUNCTIONS:3");
    EXPECT_EQ(count_of(detail_of(item_of(4060, two)), "<td>UNDEFINED</td><td>UNDEFINED</td>"), 7u);
    // The expected 2 covers both renderings above, the summary and the detail. Another rendering
    // of this item before this line would change the count.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Unimplemented octects detected in I004/060"), 2u);

    // An item handed in directly may be longer than any the size rule yields: the count
    // stays within the 64 entries the value holds.
    const Octets long_item(20, 0xFF);
    const ast_dataitem_004_060_t v = ast_dataitem_004_060_decode(item_of(4060, long_item));
    EXPECT_EQ(v.function_count, 64u);
    EXPECT_EQ(count_of(detail_of(item_of(4060, long_item)), "<tr"), 65u);
}

TEST(Cat004Items, CompoundItems)
{
    // Area name RWY09L and two blanks in subfield 1 of I004/100.
    const Octets area = hex("80 49 76 70 E4 C8 20");
    EXPECT_EQ(ast_dataitem_get_size(area.data(), area.size(), 4100), area.size());
    const ast_dataitem_004_100_t a = ast_dataitem_004_100_decode(item_of(4100, area));
    EXPECT_EQ(a.present, 1);
    EXPECT_EQ(a.area_name_present, 1);
    EXPECT_STREQ(a.area_name, "RWY09L  ");
    EXPECT_EQ(subfield_summary(item_of(4100, area), 4100001), "AN:RWY09L  ");
    // One subfield present out of the six that the item defines.
    EXPECT_EQ(summary_of(item_of(4100, area)), "SUBFIELDS:01/06");

    // Classification 0x35 and a duration of 256/128 s.
    const Octets conflict = hex("50 35 00 01 00");
    const ast_dataitem_004_120_t c = ast_dataitem_004_120_decode(item_of(4120, conflict));
    EXPECT_EQ(c.classification_present, 1);
    EXPECT_EQ(c.tab, 3);
    EXPECT_EQ(c.prop, 2);
    EXPECT_EQ(c.duration, 2.0);
    EXPECT_EQ(subfield_summary(item_of(4120, conflict), 4120002), "TAB:3 PROP:2 CS:HIGH");
    // A subfield that is present but has no summary text gives NOT_IMPLEMENTED, though its
    // duration was decoded above. The absent subfield 3 on the next line gives an empty string.
    EXPECT_EQ(subfield_summary(item_of(4120, conflict), 4120004), "NOT_IMPLEMENTED");
    EXPECT_EQ(subfield_summary(item_of(4120, conflict), 4120003), "");

    // The second aircraft's Mode 3/A code.
    const Octets second = hex("40 0F FF");
    EXPECT_EQ(subfield_summary(item_of(4171, second), 4171002), "MODE_3/A:7777");
    // The 170 decoder also accepts id 4171, as both aircraft items share one layout and one value
    // type. A check for a single id here would lose the second aircraft.
    EXPECT_EQ(ast_dataitem_004_170_decode(item_of(4171, second)).mode_3a, 07777u);

    // A conflict whose primary announces nothing (as real safety nets send it) is one
    // octet long, so the rest of the alert still splits; it holds no value.
    const Octets nothing = hex("00 77");
    EXPECT_EQ(ast_dataitem_get_size(nothing.data(), nothing.size(), 4120), 1u);
    EXPECT_EQ(ast_dataitem_get_size(nothing.data(), nothing.size(), 4171), 1u);

    // A split that does not fit its item is no value.
    const Octets cut = hex("80 49 76");
    EXPECT_EQ(ast_dataitem_004_100_decode(item_of(4100, cut)).present, 0);
    // The duration step is filled in even though this primary octet does not announce subfield 4.
    EXPECT_EQ(ast_dataitem_004_120_decode(item_of(4120, cut)).duration_lsb, 1.0 / 128);
}

TEST(Cat004Records, GettersAndDisassembly)
{
    // 010, 000, 020, 040, 030 | 171 (FRN 17), SPF (FRN 21).
    const Octets block = kit::block(4, {"D9 81 22 00 01 07 00 01 00 00 2A 0B D3 40 0F FF 02 AA"});
    const auto decoded = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
    ASSERT_EQ(decoded->valid, 1) << kit::to_hex(block);
    const ast_datarecord_t& r = decoded->records[0];
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sic, 1);
    // 00 01 00 is 256 steps of 1/128 s, which makes 2 s.
    EXPECT_EQ(ast_datarecord_get_timeofday(r).second, 2);
    EXPECT_EQ(ast_datarecord_get_tracknum(r).tracknum, 0xBD3);
    // Set up after decoding and the getters, so that the single message expected below comes from
    // disassembly.
    kit::LogCapture log;
    const auto c = std::make_unique<ast_cat004_t>(ast_datarecord_004_disassemble(r));
    EXPECT_EQ(c->valid, 1);
    EXPECT_EQ(c->i004_000.message_type, 7u);
    EXPECT_EQ(c->i004_040.alert_id, 42u);
    EXPECT_EQ(c->i004_171.mode_3a, 07777u);
    // The two aircraft items share a decoder but not a place: 171 must not fill the field of 170.
    EXPECT_EQ(c->i004_170.present, 0);
    // The flat record takes no SPF. Disassembly reports it at debug level and still returns a
    // valid result.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I004/SPF."), 1u);
    EXPECT_EQ(log.all().size(), 1u);
    // Only the category differs in this copy, so the refusal comes from the category and not from
    // the items.
    ast_datarecord_t other = r;
    other.category = 8;
    EXPECT_EQ(ast_datarecord_004_disassemble(other).valid, 0);
}

// Skips without the data file. The tshark check comes after decoding, so the block split and the
// count of three are tested even where tshark is not installed.
TEST(Cat004RealData, SingleBlockAgreesWithTshark)
{
    const Octets file = kit::read_file(kit::data_file("asterix/single/cat004ed1.4.bin"));
    if (file.empty())
        GTEST_SKIP() << "cat004ed1.4.bin is not available (ORVEX_DATA_DIR)";
    // Three blocks of one record each.
    std::vector<Octets> records;
    std::vector<ast_cat004_t> flats;
    const auto block = std::make_unique<ast_datablock_t>();
    for (const Octets& b : kit::split_blocks(file)) {
        ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
        ASSERT_EQ(block->valid, 1) << kit::to_hex(b);
        for (uint64_t i = 0; i < block->record_count; ++i) {
            // The next pass decodes into the same block object, so the record is wrapped and
            // disassembled before that. Pushing to both vectors together keeps their indexes
            // equal, and the comparison below pairs them with the tshark rows by index.
            records.push_back(kit::wrap_record(block->records[i]));
            flats.push_back(ast_datarecord_004_disassemble(block->records[i]));
        }
    }
    ASSERT_EQ(records.size(), 3u);
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::vector<std::string> fields = {"asterix.004_000_VALUE", "asterix.004_010_SIC",
                                             "asterix.004_040_VALUE", "asterix.004_030_VALUE",
                                             "asterix.004_060_STCA",  "asterix.004_020_VALUE"};
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(records, fields, &theirs, &error)) << error;
    for (size_t i = 0; i < records.size(); ++i) {
        const kit::Fields& f = theirs[i];
        const ast_cat004_t& c = flats[i];
        ASSERT_EQ(c.valid, 1);
        EXPECT_EQ(c.i004_000.message_type, std::stoul(f.at("asterix.004_000_VALUE")));
        EXPECT_EQ(c.i004_010.sic, std::stoul(f.at("asterix.004_010_SIC"), nullptr, 16));
        // The number of matching keys, 0 or 1, is compared with the present flag, so both sides
        // must agree that the item is there. The value is read only then, since at() throws on a
        // missing key.
        EXPECT_EQ(c.i004_040.present, f.count("asterix.004_040_VALUE"));
        if (c.i004_040.present) {
            // tshark prints this field in hexadecimal, hence base 16, while the message type above
            // is parsed as decimal.
            EXPECT_EQ(c.i004_040.alert_id, std::stoul(f.at("asterix.004_040_VALUE"), nullptr, 16));
        }
        EXPECT_EQ(c.i004_030.present, f.count("asterix.004_030_VALUE"));
        if (c.i004_030.present) {
            EXPECT_EQ(c.i004_030.track_number,
                      std::stoul(f.at("asterix.004_030_VALUE"), nullptr, 16));
        }
        EXPECT_EQ(c.i004_060.present, f.count("asterix.004_060_STCA"));
        if (c.i004_060.present) {
            // Index 6 is the seventh flag of the first octet, the STCA position.
            EXPECT_EQ(c.i004_060.status[6], std::stoul(f.at("asterix.004_060_STCA")));
        }
        // The tolerance only absorbs decimal rounding in the text. One raw step is 1/128 s, about
        // 0.0078, so a difference of a single step still fails.
        EXPECT_NEAR(c.i004_020.raw / 128.0, std::stod(f.at("asterix.004_020_VALUE")), 1e-6);
    }
    // What the display labels an alert with.
    EXPECT_STREQ(ast_snet_message_type_get_id(flats[1].i004_000.message_type), "CLAM");
}

} // namespace
