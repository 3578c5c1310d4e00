// CAT062 compound items (Mode 5, ages, measured information, aircraft derived data,
// flight plan, accuracies) and the composed track number: sizes, values and texts
// through the registry, as a display asks for them.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/item_text.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::subfield_detail_of;
using kit::subfield_summary_of;
using kit::summary_of;

namespace {

// One subfield of one item: the whole item is sized by the registry, and the subfield's
// one-line text is what a display shows beside its title.
TEST(Cat062Compound, SubfieldSummaries)
{
    const std::string fms = std::string("SAL:5000 FT SRC:") +
                            std::string(ast_selected_altitude_source_to_str(3, 0)).substr(0, 15);
    const struct
    {
        uint32_t id;
        const char* octets;
        unsigned subfield;
        std::string summary;
    } cases[] = {
        // Mode 5 and extended Mode 1
        {62110, "80 a2", 1, "M5 DA MC"},
        {62110, "40 3fff 1f 3f", 2, "PIN:16383 NAT:31 MIS:63"},
        {62110, "10 7fff", 4, "-25 FT"},
        {62110, "08 0a5b", 5, "5133"},
        {62110, "04 80", 6, "-1.000000 SEC"},
        {62110, "02 1f", 7, "X5 XC X3 X2 X1"},
        // ages: the ADS-C age is the one of two octets
        {62290, "08 0100", 5, "64.00 SEC"},
        {62290, "88 07 0100", 5, "64.00 SEC"},
        {62295, "01 01 01 01 20 08", 31, "2.00 SEC"},
        // the last plot that updated the track
        {62340, "80 0105", 1, "SAC:001 SIC:005"},
        {62340, "40 0a00 4000", 2, "RHO:10.0 THETA:90.0"},
        {62340, "10 3fff", 4, "MODE_C:0000"},
        {62340, "10 c190", 4, "MODE_C:0100 NOT_VALIDATED GARBLED"},
        {62340, "08 a1ff", 5, "MODE_3/A:0777 NOT_VALIDATED SMOOTHED"},
        {62340, "04 00", 6, "TYPE:NO_DETECTION"},
        {62340, "04 38", 6, "TYPE:PSR SIM RAB"},
        // aircraft derived data
        {62380, "80 4b1a2c", 1, "4B1A2C"},
        {62380, "10 8200", 4, "0.512 MACH"},
        {62380, "10 0100", 4, "56.25 KT"},
        {62380, "04 e0c8", 6, fms},
        {62380, "04 1fff", 6, "SAL:-25 FT SRC:NOT_PROVIDED"},
        {62380, "01 80 c0", 8, "UNAVAILABLE INVALID"},
        {62380, "01 01 40 00fe", 16, "-0.25 DEG/SEC"},
        {62380, "01 01 20 c000", 17, "270.00 DEG"},
        {62380, "01 01 10 8000", 18, "-7200.00 KT"},
        {62380, "01 01 01 02 0000", 28, "800.0 MB"},
        {62380, "01 01 01 02 0fff", 28, "1209.5 MB"},
        {62380, "01 01 01 10 02 00000000000000 40 00000000000000 60", 25, "BDS:4,0 6,0"},
        // flight plan
        {62390, "40 41 42 43 31 32 33 34", 2, "ABC1234"},
        {62390, "20 07ffffff", 3, "TYP:PLN NUM:134217727"},
        {62390, "10 5a", 4, "GAT VFR HPR"},
        {62390, "10 20", 4, ""},
        {62390, "01 20 0190", 10, "10000 FT"},
        {62390, "01 20 0028", 10, "01000 FT"},
        {62390, "01 01 20 1fff", 17, "7777"},
        {62390, "01 01 20 0fff", 17, "INVALID"},
        {62390, "01 02 00", 14, "EMP:EMPTY AVL:AVAILABLE"},
        // accuracies
        {62500, "80 000a 0014", 1, "X:5.00 Y:10.00 M"},
        {62500, "40 fffe", 2, "-1.00 M"},
        {62500, "08 04", 5, "100.00 FT"},
    };
    for (const auto& c : cases) {
        const Octets o = hex(c.octets);
        SCOPED_TRACE(std::to_string(c.id) + " " + c.octets);
        ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), c.id), o.size());
        EXPECT_EQ(subfield_summary_of(item_of(c.id, o), c.id * 1000 + c.subfield), c.summary);
    }
}

TEST(Cat062Compound, AbsentOrForeignSubfieldsGiveNoText)
{
    const Octets o = hex("10 3fff"); // I062/340 holding only MDC
    const ast_dataitem_t item = item_of(62340, o);
    EXPECT_EQ(subfield_summary_of(item, 62340006), "");
    EXPECT_EQ(subfield_detail_of(item, 62340006), "");
    EXPECT_EQ(ast_subfield_062_380_get_size(o.data(), o.size(), 62380029), 0u);
    EXPECT_STREQ(ast_subfield_062_380_get_id(62380029), "---");
    EXPECT_STREQ(ast_subfield_062_500_get_name(62500009), "UNKNOWN_SUBFIELD_NAME");
    EXPECT_STREQ(ast_subfield_062_295_get_name(62295031), "Barometric Pressure Setting Data age");
    // The number is present but the id names another item: said so, not misread.
    char text[64];
    ast_subfield_062_340_get_summary(text, sizeof text, item, 62110004);
    EXPECT_STREQ(text, "NOT_IMPLEMENTED");
    ast_subfield_062_290_get_summary(text, sizeof text, item, 62110004);
    EXPECT_STREQ(text, "");
}

TEST(Cat062Compound, ItemSummaryCountsSubfields)
{
    const Octets o = hex("01 01 20 c000");
    EXPECT_EQ(summary_of(item_of(62380, o)), "SUBFIELDS:01/21");
    const std::string d = detail_of(item_of(62380, o));
    EXPECT_NE(d.find("Subfield #17 - Track Angle"), std::string::npos) << d;
    EXPECT_NE(d.find(row({"Bit[0-15]", "TRACK_ANGLE LSB=DEG", "270.00"})), std::string::npos);
}

TEST(Cat062Compound, AircraftDerivedValues)
{
    // ADR, ID, TAS, COM (only AIC), SAB, MET and POS.
    const Octets o = hex("c9 31 05 80 4b1a2c 10c2390cb820 01c2 0020 0203 f0 0010 005a ffec 07"
                         " 200000 e00000");
    ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), 62380), o.size());
    const auto v = std::make_unique<ast_dataitem_062_380_t>();
    ASSERT_EQ(ast_dataitem_062_380_decode(v.get(), item_of(62380, o)), v.get());
    ASSERT_EQ(v->present, 1);
    EXPECT_EQ(v->adr.address, 0x4B1A2Cu);
    EXPECT_STREQ(v->id.text, "DLH9CK  ");
    EXPECT_EQ(v->tas.speed, 450u);
    EXPECT_EQ(v->com.aic + v->com.ssc + v->com.arc + v->com.b1a + v->com.b1b, 1);
    EXPECT_EQ(v->sab.gbs, 1);
    EXPECT_EQ(v->met.wind_speed, 16u);
    EXPECT_EQ(v->met.wind_direction, 90u);
    EXPECT_DOUBLE_EQ(v->met.temperature, -5.0);
    EXPECT_EQ(v->met.turbulence, 7u);
    EXPECT_DOUBLE_EQ(v->pos.latitude, 45.0);
    EXPECT_DOUBLE_EQ(v->pos.longitude, -45.0);
    EXPECT_EQ(v->mhg.present + v->gsp.present + v->mb.present, 0);
    EXPECT_DOUBLE_EQ(v->gsp.lsb, 0.2197265625);
    // An identification code 0 ends the text early.
    const Octets early = hex("40 0400 00000000");
    ast_dataitem_062_380_decode(v.get(), item_of(62380, early));
    EXPECT_STREQ(v->id.text, "A");
}

TEST(Cat062Compound, RegisterListIsClampedToEight)
{
    kit::LogCapture log;
    std::string text = "01 01 01 10 09";
    for (int i = 0; i < 9; ++i)
        text += " 00000000000000 40";
    const Octets o = hex(text);
    ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), 62380), o.size());
    const auto v = std::make_unique<ast_dataitem_062_380_t>();
    ast_dataitem_062_380_decode(v.get(), item_of(62380, o));
    ASSERT_EQ(v->mb.present, 1);
    EXPECT_EQ(v->mb.count, 8u);
    for (const ast_bds_t& b : v->mb.bds)
        EXPECT_EQ(b.code, 0x40u);
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "I062/380 SF#25 BDS count 9 exceeds max 8, clamped."))
        << log.dump();
}

TEST(Cat062Compound, ChainsAreFollowedAndTruncationRefused)
{
    // I062/380 TIS with its FX set: the next octet belongs to it, so the GSP after it
    // starts one octet later instead of being misread.
    const Octets tis = hex("01 81 10 01 00 0100");
    ASSERT_EQ(ast_dataitem_get_size(tis.data(), tis.size(), 62380), tis.size());
    EXPECT_EQ(subfield_summary_of(item_of(62380, tis), 62380008), "AVAILABLE VALID");
    EXPECT_EQ(subfield_summary_of(item_of(62380, tis), 62380018), "56.25 KT");
    // Items the data end inside: not sized, so the record is refused, not misaligned.
    for (const char* cut : {"01 80 01", "01 01 01 10 02 00000000000000", "08 01"}) {
        const Octets o = hex(cut);
        const uint32_t id = std::string(cut) == "08 01" ? 62290 : 62380;
        EXPECT_EQ(ast_dataitem_get_size(o.data(), o.size(), id), 0u) << cut;
    }
}

// Each compound item's own size rule answers as the generic sizing by its layout, on
// every one-octet primary subfield and on many longer ones, followed by octets that end
// anywhere (items cut short, chains and repetitions running off the end), with and
// without empty primary subfields accepted.
TEST(Cat062Compound, SizeRulesAgreeWithTheLayouts)
{
    kit::LogCapture log; // chains longer than a layout knows are logged
    using Rule = uint64_t (*)(const uint8_t*, uint64_t);
    const std::pair<uint32_t, Rule> rules[] = {
        {62110, ast_dataitem_062_110_get_size}, {62290, ast_dataitem_062_290_get_size},
        {62295, ast_dataitem_062_295_get_size}, {62340, ast_dataitem_062_340_get_size},
        {62380, ast_dataitem_062_380_get_size}, {62390, ast_dataitem_062_390_get_size},
        {62500, ast_dataitem_062_500_get_size},
    };
    uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    Octets octets(160);
    uint64_t sized = 0;
    for (bool accept_empty : {false, true}) {
        if (accept_empty)
            ast_library_set_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
        for (const auto& [id, rule] : rules) {
            for (unsigned n = 0; n < 30000; ++n) {
                for (uint8_t& o : octets)
                    o = static_cast<uint8_t>(next());
                // Repetition factors and chains mostly short, so that items end inside.
                for (size_t i = 0; i < octets.size(); i += 1 + next() % 4)
                    octets[i] &= 0x07;
                const uint64_t primary = n < 256 ? 1 : 1 + next() % 5;
                for (uint64_t i = 0; i < primary; ++i)
                    octets[i] = static_cast<uint8_t>((octets[i] & 0xFE) | (i + 1 < primary));
                if (n < 256)
                    octets[0] = static_cast<uint8_t>(n & 0xFE);
                const uint64_t length = n % 3 == 0 ? octets.size() : next() % octets.size();
                const uint64_t expected =
                    ast_dataitem_subfields_get_size(octets.data(), length, id);
                ASSERT_EQ(rule(octets.data(), length), expected)
                    << id << " primary " << primary << " length " << length << " n " << n;
                sized += expected != 0;
            }
        }
        ast_library_reset_option();
    }
    EXPECT_GT(sized, 100000u); // most items are sized, not all refused
}

TEST(Cat062Compound, ComposedTrackNumber)
{
    const struct
    {
        const char* octets;
        uint64_t size; // of the chain at the octets' start
        int count;     // decoded pairs, -1 not present
    } cases[] = {
        {"01 0003 02 0004", 6, 2},  {"06 1bbe", 3, 1},
        {"01 0003", 0, -1},         // FX set and nothing follows
        {"01 0003 02 0005", 0, -1}, // the last group still announces another
        {"01 0002 02 0004", 3, -1}, // the chain ends early: the rest is not this item's
        {"01 00", 0, -1},
    };
    for (const auto& c : cases) {
        const Octets o = hex(c.octets);
        SCOPED_TRACE(c.octets);
        EXPECT_EQ(ast_dataitem_062_510_get_size(o.data(), o.size()), c.size);
        ast_dataitem_062_510_t v;
        ast_dataitem_062_510_decode(&v, item_of(62510, o));
        EXPECT_EQ(v.present ? v.count : -1, c.count);
    }
    const Octets two = hex("01 0003 02 0004");
    ast_dataitem_062_510_t v;
    ast_dataitem_062_510_decode(&v, item_of(62510, two));
    EXPECT_EQ(v.unit[0] * 10 + v.unit[1], 12u);
    EXPECT_EQ(v.track_number[0] * 10 + v.track_number[1], 12u);
    EXPECT_EQ(summary_of(item_of(62510, two)), "NUM_TRACKS:2");
    EXPECT_NE(detail_of(item_of(62510, two)).find(row({"Octet[3-5]", "0x02 - 2", "2"})),
              std::string::npos);
    // Seventeen groups are more than the value holds.
    std::string many;
    for (int i = 0; i < 17; ++i)
        many += i < 16 ? "01 0003 " : "01 0002";
    const Octets o = hex(many);
    EXPECT_EQ(ast_dataitem_062_510_get_size(o.data(), o.size()), 51u);
    ast_dataitem_062_510_decode(&v, item_of(62510, o));
    EXPECT_EQ(v.present, 0);
    EXPECT_EQ(summary_of(item_of(62510, o)), "");
}

TEST(Cat062Compound, FlightPlanTextsAreEscapedInHtml)
{
    // A callsign and a stand from outside: printed into HTML only escaped, kept raw.
    const Octets o = hex("41 04 3c 62 3e 26 27 22 41 3c 2f 70 3e 00 00");
    ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), 62390), o.size());
    const auto v = std::make_unique<ast_dataitem_062_390_t>();
    ast_dataitem_062_390_decode(v.get(), item_of(62390, o));
    EXPECT_STREQ(v->csn.text, "<b>&'\"A");
    EXPECT_STREQ(v->ast.text, "</p>");
    for (uint32_t id : {62390002u, 62390013u}) {
        const std::string d = subfield_detail_of(item_of(62390, o), id);
        EXPECT_EQ(d.find("<b>"), std::string::npos) << d;
        EXPECT_EQ(d.find("Stand: </p>"), std::string::npos) << d;
        EXPECT_EQ(d.find("<td><</td>"), std::string::npos) << d;
    }
    const std::string csn = subfield_detail_of(item_of(62390, o), 62390002);
    EXPECT_NE(csn.find("&lt;b&gt;&amp;"), std::string::npos) << csn;
    EXPECT_NE(csn.find(row({"Octet[1]", "0x3C", "060", "&lt;"})), std::string::npos) << csn;
    const std::string whole = detail_of(item_of(62390, o));
    EXPECT_EQ(whole.find("<b>"), std::string::npos);
}

TEST(Cat062Compound, DepartureAndArrivalTimes)
{
    kit::LogCapture log;
    // Fifteen times, one more than the value holds; the first without its seconds.
    std::string text = "01 08 0f 3a 0c 1e 80";
    for (int i = 1; i < 15; ++i)
        text += " 00 01 02 03";
    const Octets o = hex(text);
    ASSERT_EQ(ast_dataitem_get_size(o.data(), o.size(), 62390), o.size());
    const auto v = std::make_unique<ast_dataitem_062_390_t>();
    ast_dataitem_062_390_decode(v.get(), item_of(62390, o));
    ASSERT_EQ(v->tod.present, 1);
    EXPECT_EQ(v->tod.count, 14u);
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "I062/390 SF#12 time count 15 exceeds max 14, clamped."));
    const ast_dataitem_062_390_time_t& first = v->tod.times[0];
    EXPECT_EQ(first.typ, 7);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.hour * 100 + first.minute, 1230);
    EXPECT_EQ(first.seconds_available, 0);
    EXPECT_EQ(first.second, 0);
    EXPECT_EQ(v->tod.times[13].second, 3);
    const std::string d = subfield_detail_of(item_of(62390, o), 62390012);
    EXPECT_NE(d.find(row({"ATD", "Actual take-off time", "YESTERDAY", "12:30"})), std::string::npos)
        << d;
    EXPECT_NE(d.find(row({"SOBT", "Scheduled off-block time", "TODAY", "01:02:03"})),
              std::string::npos);
}

TEST(Cat062Compound, DetailsOfMeasuredAndAccuracy)
{
    const Octets typ = hex("04 38");
    EXPECT_NE(subfield_detail_of(item_of(62340, typ), 62340006)
                  .find(row({"Bit[0-2]", "TARGET_TYPE", "PSR"})),
              std::string::npos);
    const Octets sid = hex("80 0105");
    EXPECT_NE(subfield_detail_of(item_of(62340, sid), 62340001).find("Unknown System"),
              std::string::npos);
    const Octets cov = hex("40 fffe");
    const std::string d = subfield_detail_of(item_of(62500, cov), 62500002);
    EXPECT_NE(d.find(row({"Octet[0-1]", "XY_COVARIANCE LSB=0.5M", "-2"})), std::string::npos) << d;
    const Octets ads = hex("08 0100");
    EXPECT_NE(subfield_detail_of(item_of(62290, ads), 62290005)
                  .find(row({"Octet[0]", "AGE LSB:1/4 SEC", "256"})),
              std::string::npos);
}

TEST(Cat062Compound, InvalidItemsDecodeToTheirDefaults)
{
    const Octets o = hex("80 4b1a2c");
    ast_dataitem_t item = item_of(62380, o);
    item.valid = 0;
    const auto v = std::make_unique<ast_dataitem_062_380_t>();
    ast_dataitem_062_380_decode(v.get(), item);
    EXPECT_EQ(v->present + v->adr.present, 0);
    EXPECT_DOUBLE_EQ(v->tan.lsb, 360.0 / 65536.0);
    // A primary subfield announcing more than the item holds.
    const Octets cut = hex("c0 4b1a2c");
    ast_dataitem_062_380_decode(v.get(), item_of(62380, cut));
    EXPECT_EQ(v->present, 0);
    EXPECT_EQ(ast_dataitem_062_340_decode(item_of(62340, cut)).present, 0);
    EXPECT_EQ(ast_dataitem_062_290_decode(item).present, 0);
    // The decode adapter refuses a small buffer and fills a big enough one.
    ast_dataitem_062_500_t small;
    EXPECT_EQ(ast_dataitem_062_380_decode_ex(&small, sizeof small, item_of(62380, o)).value,
              nullptr);
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, 62380);
    ASSERT_NE(ops.decode_ex, nullptr);
    const ast_dataitem_value_t r = ops.decode_ex(v.get(), sizeof *v, item_of(62380, o));
    EXPECT_EQ(r.present, 1);
    EXPECT_EQ(v->adr.address, 0x4B1A2Cu);
}

} // namespace
