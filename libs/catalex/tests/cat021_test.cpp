// CAT021 ADS-B target reports in four editions: item values and texts by table, encoders,
// compound subfields, the record getters, disassembly and assembly per edition, and the
// real recordings against tshark's reading of them.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/log_capture.h"
#include "kit/tshark.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

// The item is a view of the octets, not a copy, so the vector must outlive it. The final 1 marks
// the item as valid, as if it had been sized within a record.
ast_dataitem_t item_of(uint32_t id, const Octets& octets)
{
    return ast_dataitem_t{octets.data(), octets.size(), id, 1};
}

// A refused item leaves an empty string in the buffer, which the tests use to tell that no text
// was produced.
std::string summary_of(const ast_dataitem_t& item)
{
    char text[256];
    ast_dataitem_get_summary(text, sizeof text, item);
    return text;
}

std::string detail_of(const ast_dataitem_t& item)
{
    std::vector<char> text(16384);
    ast_dataitem_get_detail_html(text.data(), text.size(), item);
    return text.data();
}

// The cells are joined without a gap, so a search for the result finds them only when they stand
// next to each other in this order, not when they are spread over several rows.
std::string row(std::initializer_list<const char*> cells)
{
    std::string out;
    for (const char* c : cells)
        out += std::string("<td>") + c + "</td>";
    return out;
}

// Counts opening row tags, the header row included, so a table with four data rows gives 5. The
// search restarts one character after each hit, or it would find the same tag again.
size_t rows_of(const std::string& html)
{
    size_t n = 0;
    for (size_t p = html.find("<tr"); p != std::string::npos; p = html.find("<tr", p + 1))
        ++n;
    return n;
}

// ---------------------------------------------------------------- titles

TEST(Cat021Names, TitlesAndUnknownIds)
{
    EXPECT_STREQ(ast_dataitem_021_get_name(21008), "Aircraft Operational Status");
    // Ids from 21901 upwards hold the layouts of items that older editions code differently. They
    // carry the edition range in the title, since 21911 and 21160 are both a ground vector.
    EXPECT_STREQ(ast_dataitem_021_get_name(21907),
                 "Surface Capabilities and Characteristics (1.0 <= Ver < 2.2)");
    EXPECT_STREQ(ast_dataitem_021_get_name(21911), "Ground Vector (Ver <= 0.26)");
    EXPECT_STREQ(ast_dataitem_get_name(21145), "Flight Level");
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_021_get_name(21110), "Unknown CAT021 Dataitem");
    EXPECT_EQ(log.count(AST_LOG_WARNING, "Unknown dataitem name: I021/110."), 1u) << log.dump();
}

// ---------------------------------------------------------------- items

struct ItemCase
{
    // Also becomes the test name, with other characters turned into underscores, so two rows must
    // still differ after that change.
    const char* what;
    uint32_t id;
    const char* octets;
    const char* summary;
    // Left empty where the summary says enough; the test calls it only when it is set.
    std::function<void(const ast_dataitem_t&)> check = nullptr;
};

// GoogleTest picks this overload up by its name when it prints a parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.what;
}

const ItemCase kItemCases[] = {
    // I021/008: TC is bits 7-6, so bit 7 alone is multiple TC reports and bit 6 TC+0.
    {"008 nothing", 21008, "00", "NO_INFO"},
    {"008 multiple TC and SA", 21008, "41", "TC_MULTI SA",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_008_decode(i).tc, 2); }},
    {"008 TC+0 only", 21008, "20", "TC0",
     [](const ast_dataitem_t& i) {
         // 20 has only the lower of the two TC bits set, so tc is 1. The row before it, 41, has
         // only the upper one and gives 2.
         EXPECT_EQ(ast_dataitem_021_008_decode(i).tc, 1);
         EXPECT_NE(detail_of(i).find(row({"TC_CAPABILITY", "TC+0"})), std::string::npos);
     }},
    {"008 all flags", 21008, "FF", "RA TC_RESERVED TS ARV CDTI NO_TCAS SA"},
    {"016 data driven", 21016, "00", "DATA_DRIVEN_MODE"},
    {"016 longest", 21016, "FF", "PR:>=127.50SEC"},
    {"016 period", 21016, "03", "PR:1.50SEC",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_016_decode(i).pr, 1.5); }},
    {"020 heavy", 21020, "05", "EMITTER:HEAVY_AIRCRAFT"},
    {"020 reserved", 21020, "1E", "EMITTER:UNKNOWN_EMITTER",
     [](const ast_dataitem_t& i) {
         // 1E is 30, beyond the categories with a meaning, and comes out as 25. Different reserved
         // codes are not kept apart, so such an octet cannot be rebuilt from the decoded value.
         EXPECT_EQ(ast_dataitem_021_020_decode(i).emitter_category, 25);
     }},
    {"032", 21032, "80", "TOD_ACCU:0.50S"},
    {"040 one octet", 21040, "00", "TARGET:NORMAL",
     [](const ast_dataitem_t& i) {
         const auto v = ast_dataitem_021_040_decode(i);
         // The arc member is not the number on the wire: the two ARC bits 00 give 1 here, while
         // the bits 10 of the octet 13 further down give 0. Code that fills the structure by hand
         // has to use the member's numbering.
         EXPECT_EQ(v.atp, 0);
         EXPECT_EQ(v.arc, 1);
         EXPECT_EQ(rows_of(detail_of(i)), 5u); // header and four rows
     }},
    {"040 reserved address type", 21040, "E0", "TARGET:NORMAL",
     [](const ast_dataitem_t& i) {
         // The address type bits of E0 are 111, that is 7, but atp holds 4, the value the reserved
         // types share.
         EXPECT_EQ(ast_dataitem_021_040_decode(i).atp, 4);
         EXPECT_NE(detail_of(i).find("RESERVED"), std::string::npos);
     }},
    {"040 three octets", 21040, "13 61 02", "TARGET:GBS SIM",
     [](const ast_dataitem_t& i) {
         // 13 is 000 10 0 1 1: address type 0, ARC bits 10, RAB set and FX set. The octet 61 adds
         // GBS and SIM with another FX, and 02 is the RCF bit of the third octet. The detail table
         // has a header and sixteen rows.
         const auto v = ast_dataitem_021_040_decode(i);
         EXPECT_EQ(v.arc, 0);
         EXPECT_EQ(v.rab, 1);
         EXPECT_EQ(v.rcf, 1);
         EXPECT_EQ(rows_of(detail_of(i)), 17u);
     }},
    // A later edition's fourth and fifth octets are sized and not read.
    {"040 five octets", 21040, "01 01 01 01 00", "TARGET:NORMAL"},
    {"090 four octets", 21090, "EB 01 29 50", "NUCR:7 NUCP:5",
     [](const ast_dataitem_t& i) {
         // EB is 111 0101 1, which gives 7, 5 and FX. The second octet holds nothing but FX. 29 is
         // 00 1 01 00 1: sil_s 1, sda 1, gva 0 and FX. The high half of 50 is pic 5.
         const auto v = ast_dataitem_021_090_decode(i);
         EXPECT_EQ(v.nacp, 0u);
         EXPECT_EQ(v.sil_s, 1u);
         EXPECT_EQ(v.sda, 1u);
         EXPECT_EQ(v.gva, 0u);
         EXPECT_EQ(v.pic, 5u);
         EXPECT_EQ(v.pic_present, 1);
     }},
    {"090 one octet", 21090, "20", "NUCR:1 NUCP:0",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_090_decode(i).sil_present, 0); }},
    {"095", 21095, "07", "VA:7"},
    {"132 negative", 21132, "B5", "MAM:-75"},
    {"400", 21400, "C8", "RID:200"},
    {"200 medical, SPI", 21200, "0B", "EMG:MEDICAL SUR:SPI",
     [](const ast_dataitem_t& i) {
         // 0B is 000 010 11 in bits, so the emergency code is 2 and the surveillance status 3.
         const auto v = ast_dataitem_021_200_decode(i);
         EXPECT_EQ(v.ps, 2);
         EXPECT_EQ(v.ss, 3);
     }},
    {"200 undefined", 21200, "1C", "EMG:UNDEFINED SUR:NO_RPT"},
    {"210 1090 ES", 21210, "1A", "VN:3 LINK:1090ES"},
    {"210 unknown link", 21210, "25", "VN:4 LINK:UNKNOWN",
     [](const ast_dataitem_t& i) {
         // 25 is 00 100 101: version 4 and link type 5. Both lie outside the named values, so the
         // number is shown beside UNKNOWN.
         EXPECT_NE(detail_of(i).find("4 (UNKNOWN)"), std::string::npos);
     }},
    {"271 length and width", 21271, "03 A0", "IDENT LW:10"},
    {"907 the same octets", 21907, "03 A0", "IDENT LW:0"},
    {"271 without FX", 21271, "02", "IDENT",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_271_decode(i).lw_present, 0); }},
    {"140 minus one", 21140, "FF FF", "ALTITUDE:-6.25FT"},
    {"140 lowest cut in its cell", 21140, "80 00", "ALTITUDE:-204800.00FT",
     [](const ast_dataitem_t& i) {
         // The raw value is -32768, and times 6.25 that is -204800.00 feet. The summary has room
         // for ten characters, the detail cell for nine, so the last digit is lost there.
         EXPECT_NE(detail_of(i).find(row({"Bit[0-15]", "GEO_ALTITUDE LSB=FT", "-204800.0"})),
                   std::string::npos);
     }},
    {"145 FL100", 21145, "01 90", "LEVEL:100.00FL",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_145_decode(i).value, 10000); }},
    {"146 FMS", 21146, "E0 64", "SELECTED_ALTITUDE:25.00FL",
     [](const ast_dataitem_t& i) {
         // E064 is 1 11 0000001100100: the flag, source 3 and a signed 13-bit number, 100, which
         // at 25 feet a step is 2500 feet or flight level 25. The next row, 1FFF, shows the sign
         // at work: thirteen ones are -1.
         const auto v = ast_dataitem_021_146_decode(i);
         EXPECT_EQ(v.sas, 1);
         EXPECT_EQ(v.source, 3);
         EXPECT_EQ(v.raw, 100);
         EXPECT_NE(detail_of(i).find("FMS_SELECTED"), std::string::npos);
     }},
    {"146 minus one", 21146, "1F FF", "SELECTED_ALTITUDE:-0.25FL"},
    {"150 Mach", 21150, "80 64", "MACH:0.100",
     [](const ast_dataitem_t& i) { EXPECT_NE(detail_of(i).find("MATCH"), std::string::npos); }},
    {"150 IAS", 21150, "04 00", "IAS:225.00KT"},
    {"151", 21151, "81 2C", "TAS:300KT",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_151_decode(i).re, 1); }},
    {"152", 21152, "40 00", "HDG:90.00DEG"},
    {"160 range exceeded", 21160, "80 00 40 00", "SPD:0.00KT AGL:90.00DEG",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_160_decode(i).re, 1); }},
    {"230", 21230, "FF 38", "RA:-2.00DEG"},
    {"260 broadcast, threat address", 21260, "E2 80 00 05 3C 4A 5B", "BCAST RA_ACTIVE THRT:3C4A5B",
     [](const ast_dataitem_t& i) {
         // E2 splits into 11100 and 010, type 28 and subtype 2. The threat address in the summary
         // is the last three octets of the item.
         const auto v = ast_dataitem_021_260_decode(i);
         EXPECT_EQ(v.typ, 28);
         EXPECT_EQ(v.styp, 2);
         EXPECT_EQ(v.tti, 1);
         const std::string d = detail_of(i);
         EXPECT_NE(d.find("28 (AIRCRAFT_STATUS)"), std::string::npos);
         EXPECT_NE(d.find("2 (TCAS_RA_BROADCAST)"), std::string::npos);
         EXPECT_NE(d.find("1090ES_TCAS_RA_BROADCAST (VER >= 2.1)"), std::string::npos);
     }},
    {"260 no threat", 21260, "30 00 00 0C 00 00 00", "NO_INFO"},
    {"903", 21903, "42 28", "TARGET:GBS SPI",
     [](const ast_dataitem_t& i) {
         // The second octet, 28, is 001 01 000: address type bits 001 become atp 0, and in the
         // next row 000 becomes atp 1. The members use the numbering of I021/040, not that of the
         // older wire layout.
         const auto v = ast_dataitem_021_A03_decode(i);
         EXPECT_EQ(v.atp, 0);
         EXPECT_EQ(v.arc, 1);
     }},
    {"903 non-unique address", 21903, "00 00", "TARGET:NORMAL",
     [](const ast_dataitem_t& i) {
         EXPECT_NE(detail_of(i).find("NON_UNIQUE_ADDRESS"), std::string::npos);
     }},
    {"904", 21904, "2A", "SAM:42"},
    {"905", 21905, "A4 07", "PA:7",
     [](const ast_dataitem_t& i) {
         // A4 is 10 10 01 00 in bits, giving ac 2, mn 2 and dc 1; the position accuracy is the low
         // half of the second octet.
         const auto v = ast_dataitem_021_A05_decode(i);
         EXPECT_EQ(v.ac, 2);
         EXPECT_EQ(v.mn, 2);
         EXPECT_EQ(v.dc, 1);
     }},
    {"906 none", 21906, "00", "LINK: NONE"},
    {"906 all", 21906, "1F", "LINK: CDTI MODE_S UAT VDL4 OTHER"},
    {"908 undefined", 21908, "09", "EMG:UNDEFINED",
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_021_A08_decode(i).ps, 8); }},
    {"911 signed speed", 21911, "FF FC 80 00", "SPD:-0.88KT AGL:180.00DEG",
     [](const ast_dataitem_t& i) {
         // This layout has no range-exceeded bit: the speed is a signed 16-bit number, so FFFC is
         // -4, and -4 times 3600 / 16384 knots is the value expected.
         EXPECT_EQ(ast_dataitem_021_A11_decode(i).ground_speed, -0.87890625);
     }},
};

class Cat021Items : public ::testing::TestWithParam<ItemCase>
{
};

TEST_P(Cat021Items, SummaryDetailAndValue)
{
    const ItemCase& c = GetParam();
    const Octets octets = hex(c.octets);
    const ast_dataitem_t item = item_of(c.id, octets);
    EXPECT_EQ(summary_of(item), c.summary);
    // Every decodable item has its value through the registry too.
    std::vector<uint8_t> value(8192);
    // The generic decoder picks the structure by item id and writes it to the caller's buffer,
    // which must be large enough for the biggest of them.
    EXPECT_EQ(ast_dataitem_decode(value.data(), value.size(), item).present, 1);
    if (c.check)
        c.check(item);
    // Texts stay inside a small buffer.
    char small[6];
    ast_dataitem_get_summary(small, sizeof small, item);
    // A length below 6 proves that the text was cut to fit and still ended with a zero inside the
    // buffer.
    EXPECT_LT(std::strlen(small), sizeof small);
    ast_dataitem_get_detail_html(small, sizeof small, item);
    EXPECT_LT(std::strlen(small), sizeof small);
}

INSTANTIATE_TEST_SUITE_P(Table, Cat021Items, testing::ValuesIn(kItemCases), [](const auto& info) {
    // GoogleTest accepts letters, digits and underscores in a parameter name, so \"090 four
    // octets\" becomes 090_four_octets.
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(Cat021Items, UnusableItemsGiveTheAbsentState)
{
    const Octets two = hex("01 02");
    // Another id, the wrong length, an item that was not sized.
    EXPECT_EQ(ast_dataitem_021_145_decode(item_of(21146, two)).present, 0);
    // I021/160 takes four octets and gets two. The value is absent, but the LSB members are filled
    // all the same, so a caller can read the scale without a decoded value.
    EXPECT_EQ(ast_dataitem_021_160_decode(item_of(21160, two)).present, 0);
    EXPECT_EQ(ast_dataitem_021_160_decode(item_of(21160, two)).track_angle_lsb, 360.0 / 65536);
    ast_dataitem_t not_sized = item_of(21140, two);
    // Id and length are right for this item, so the cleared flag is the single reason for refusal.
    not_sized.valid = 0;
    const ast_dataitem_021_140_t alt = ast_dataitem_021_140_decode(not_sized);
    EXPECT_EQ(alt.present, 0);
    EXPECT_EQ(alt.lsb, 6.25);
    EXPECT_EQ(ast_dataitem_021_016_decode(item_of(21016, two)).pr_lsb, 0.5);
    EXPECT_EQ(summary_of(item_of(21008, two)), "");
    // The temporary vector lives until the end of the statement, long enough for the item that
    // points into it.
    EXPECT_EQ(detail_of(item_of(21903, hex("01"))), "");
    // A 260 whose BDS 3,0 reading is refused keeps its message type only.
    EXPECT_EQ(ast_dataitem_021_260_decode(item_of(21260, two)).present, 0);
}

// ---------------------------------------------------------------- encoders

struct EncodeCase
{
    const char* what;
    // Receives the buffer and its size; a row may pass on a smaller size to provoke the refusal.
    std::function<ast_dataitem_t(uint8_t*, size_t)> encode;
    const char* octets; // nullptr: refused
};

// Starts from all zeros, so a row names just the members it tests. present has to be 1, because an
// encoder refuses a value that is marked absent, as one of the last rows shows.
template <typename T>
T present_value()
{
    T v{};
    v.present = 1;
    return v;
}

const EncodeCase kEncodeCases[] = {
    {"040 no extension needed",
     [](uint8_t* b, size_t n) {
         // Address type 2 in the top three bits is 40. The arc member is 1 because that is what
         // the wire bits 00 stand for, and no later flag is set, so no FX follows.
         auto v = present_value<ast_dataitem_021_040_t>();
         v.atp = 2;
         v.arc = 1;
         return ast_dataitem_021_040_encode(b, n, &v);
     },
     "40"},
    {"040 only RCF sets both FX bits",
     [](uint8_t* b, size_t n) {
         // RCF sits in the third octet, so the empty second octet must be written too: both octets
         // before it carry only their FX bit, 01 01, and then comes 02.
         auto v = present_value<ast_dataitem_021_040_t>();
         v.arc = 1;
         v.rcf = 1;
         return ast_dataitem_021_040_encode(b, n, &v);
     },
     "01 01 02"},
    {"040 octet 3 does not fit a 2-octet buffer",
     [](uint8_t* b, size_t) {
         // Three octets are needed for RCF, and the encoder is told it has two although the real
         // buffer is longer. It has to refuse rather than leave out the last octet.
         auto v = present_value<ast_dataitem_021_040_t>();
         v.rcf = 1;
         return ast_dataitem_021_040_encode(b, 2, &v);
     },
     nullptr},
    {"090 SDA alone keeps octet 2",
     [](uint8_t* b, size_t n) {
         // sda occupies the two bits above the lower three, so 2 becomes 10. The empty second
         // octet stays in place, since a reader finds the third only by following FX.
         auto v = present_value<ast_dataitem_021_090_t>();
         v.sda = 2;
         return ast_dataitem_021_090_encode(b, n, &v);
     },
     "01 01 10"},
    {"090 NACp beyond four bits is refused",
     [](uint8_t* b, size_t n) {
         // 16 needs five bits. Cutting it to four would write a plausible 0, so the whole item is
         // refused.
         auto v = present_value<ast_dataitem_021_090_t>();
         v.nacp = 16;
         return ast_dataitem_021_090_encode(b, n, &v);
     },
     nullptr},
    {"090 PIC",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_090_t>();
         v.pic = 15;
         return ast_dataitem_021_090_encode(b, n, &v);
     },
     "01 01 01 F0"},
    {"905 AC beyond two bits is refused",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_A05_t>();
         v.ac = 4;
         return ast_dataitem_021_A05_encode(b, n, &v);
     },
     nullptr},
    {"905 PA beyond four bits is refused",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_A05_t>();
         v.pa = 16;
         return ast_dataitem_021_A05_encode(b, n, &v);
     },
     nullptr},
    {"905",
     [](uint8_t* b, size_t n) {
         // ac 3 gives C0 and dc 1 gives 04, together C4; pa fills the low half of the second
         // octet.
         auto v = present_value<ast_dataitem_021_A05_t>();
         v.ac = 3;
         v.dc = 1;
         v.pa = 9;
         return ast_dataitem_021_A05_encode(b, n, &v);
     },
     "C4 09"},
    {"145 highest",
     [](uint8_t* b, size_t n) {
         // The accepted range is -60 to 6000 quarter levels, flight level -15 to 1500. The four
         // rows from here on take each limit and the first value beyond it.
         auto v = present_value<ast_dataitem_021_145_t>();
         v.raw = 6000;
         return ast_dataitem_021_145_encode(b, n, &v);
     },
     "17 70"},
    {"145 above",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_145_t>();
         v.raw = 6001;
         return ast_dataitem_021_145_encode(b, n, &v);
     },
     nullptr},
    {"145 below",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_145_t>();
         v.raw = -61;
         return ast_dataitem_021_145_encode(b, n, &v);
     },
     nullptr},
    {"145 lowest",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_145_t>();
         v.raw = -60;
         return ast_dataitem_021_145_encode(b, n, &v);
     },
     "FF C4"},
    {"160 too fast",
     [](uint8_t* b, size_t n) {
         // 8000 knots divided by 3600 / 16384 is about 36409 steps, above the 32767 that fifteen
         // bits hold. This layout can say so: the top bit is set and the speed held at its
         // maximum, giving FFFF.
         auto v = present_value<ast_dataitem_021_160_t>();
         v.ground_speed = 8000;
         return ast_dataitem_021_160_encode(b, n, &v);
     },
     "FF FF 00 00"},
    {"160 full circle",
     [](uint8_t* b, size_t n) {
         // A full circle would be 65536 steps, one more than sixteen bits can hold. It is refused
         // and not turned into 0, so a caller has to bring the angle below 360 first.
         auto v = present_value<ast_dataitem_021_160_t>();
         v.track_angle = 360;
         return ast_dataitem_021_160_encode(b, n, &v);
     },
     nullptr},
    {"911 too fast wraps no more",
     [](uint8_t* b, size_t n) {
         // The older layout shares the value structure of I021/160 but has no bit to flag an
         // excess. The same speed does not fit its signed field, so there is nothing to write.
         auto v = present_value<ast_dataitem_021_160_t>();
         v.ground_speed = 8000;
         return ast_dataitem_021_A11_encode(b, n, &v);
     },
     nullptr},
    {"140 from feet",
     [](uint8_t* b, size_t n) {
         // raw is left at 0 and the encoder works from the feet: 35000 / 6.25 is 5600, or 15E0.
         auto v = present_value<ast_dataitem_021_140_t>();
         v.value = 35000;
         return ast_dataitem_021_140_encode(b, n, &v);
     },
     "15 E0"},
    {"146 selected altitude",
     [](uint8_t* b, size_t n) {
         // The flag and source 3 fill the top three bits, and -1 in thirteen bits is 1FFF,
         // together FFFF.
         auto v = present_value<ast_dataitem_021_146_t>();
         v.sas = 1;
         v.source = 3;
         v.raw = -1;
         return ast_dataitem_021_146_encode(b, n, &v);
     },
     "FF FF"},
    {"146 beyond 13 bits",
     [](uint8_t* b, size_t n) {
         // Thirteen signed bits end at 4095. One step more would reach the sign bit and read back
         // as -4096.
         auto v = present_value<ast_dataitem_021_146_t>();
         v.raw = 4096;
         return ast_dataitem_021_146_encode(b, n, &v);
     },
     nullptr},
    {"150 Mach",
     [](uint8_t* b, size_t n) {
         // mach selects both the top bit and the step of 0.001: 0.78 is 780 steps, 030C, and with
         // the bit set 830C.
         auto v = present_value<ast_dataitem_021_150_t>();
         v.mach = 1;
         v.mach_value = 0.78;
         return ast_dataitem_021_150_encode(b, n, &v);
     },
     "83 0C"},
    {"151",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_151_t>();
         v.tas = 450;
         return ast_dataitem_021_151_encode(b, n, &v);
     },
     "01 C2"},
    {"152",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_152_t>();
         v.value = 180;
         return ast_dataitem_021_152_encode(b, n, &v);
     },
     "80 00"},
    {"230",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_230_t>();
         v.raw = -200;
         return ast_dataitem_021_230_encode(b, n, &v);
     },
     "FF 38"},
    {"032",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_032_t>();
         v.raw = 128;
         return ast_dataitem_021_032_encode(b, n, &v);
     },
     "80"},
    {"906 VDL only",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_A06_t>();
         v.vdl = 1;
         return ast_dataitem_021_A06_encode(b, n, &v);
     },
     "02"},
    {"903 non-unique address",
     [](uint8_t* b, size_t n) {
         // An all-zero item is what atp 1 looks like in this layout, the reverse of the decoding
         // shown in the item table.
         auto v = present_value<ast_dataitem_021_A03_t>();
         v.atp = 1;
         return ast_dataitem_021_A03_encode(b, n, &v);
     },
     "00 00"},
    {"271 length and width",
     [](uint8_t* b, size_t n) {
         auto v = present_value<ast_dataitem_021_271_t>();
         v.ident = 1;
         v.lw_present = 1;
         v.lw = 10;
         return ast_dataitem_021_271_encode(b, n, &v);
     },
     "03 A0"},
    {"907 length and width",
     [](uint8_t* b, size_t n) {
         // The same structure serves both layouts. Here the width code goes to the low half of the
         // second octet, 0A, where I021/271 puts it in the high half, A0.
         auto v = present_value<ast_dataitem_021_271_t>();
         v.lw_present = 1;
         v.lw = 10;
         return ast_dataitem_021_A07_encode(b, n, &v);
     },
     "01 0A"},
    {"not present",
     [](uint8_t* b, size_t n) {
         ast_dataitem_021_200_t v{};
         return ast_dataitem_021_200_encode(b, n, &v);
     },
     nullptr},
    {"null value", [](uint8_t* b, size_t n) { return ast_dataitem_021_020_encode(b, n, nullptr); },
     nullptr},
};

TEST(Cat021Encode, OwnEncodersByTable)
{
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.what);
        uint8_t buffer[8];
        // The filler makes an octet that was counted in the length but not written show up as ee
        // in the comparison.
        std::memset(buffer, 0xEE, sizeof buffer);
        const ast_dataitem_t out = c.encode(buffer, sizeof buffer);
        // A refusal must also report length 0, so that a caller adding up lengths does not advance
        // over unwritten octets.
        if (c.octets == nullptr) {
            EXPECT_EQ(out.valid, 0);
            EXPECT_EQ(out.length, 0u);
            continue;
        }
        ASSERT_EQ(out.valid, 1);
        EXPECT_EQ(kit::to_hex(buffer, out.length), kit::to_hex(hex(c.octets)));
    }
}

// Decoded values of the own items encode to the same octets (where the octets hold no
// spare bits or later-edition octets).
TEST(Cat021Encode, DecodedValuesEncodeToTheSameOctets)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {21020, "05"},          {21032, "2C"},    {21040, "1B 61 02"},    {21040, "98"},
        {21090, "EB 01 29 50"}, {21095, "11"},    {21132, "B5"},          {21200, "EB"},
        {21210, "5A"},          {21271, "3F A0"}, {21907, "3F 0A"},       {21140, "FF FF"},
        {21145, "FF C4"},       {21146, "E0 64"}, {21150, "80 64"},       {21150, "04 00"},
        {21151, "81 2C"},       {21152, "FF FF"}, {21160, "7F FF FF FF"}, {21160, "00 01 40 00"},
        {21230, "80 00"},       {21903, "42 28"}, {21903, "FE F0"},       {21904, "2A"},
        {21905, "FC 0F"},       {21906, "1F"},    {21908, "07"},          {21911, "FF FC 80 00"},
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(text);
        const Octets octets = hex(text);
        // The decoded structure is placed in this buffer, which therefore has to stay alive until
        // the value has been encoded again.
        std::vector<uint8_t> value(8192);
        const ast_dataitem_value_t v =
            ast_dataitem_decode(value.data(), value.size(), item_of(id, octets));
        ASSERT_EQ(v.present, 1) << id;
        uint8_t out[16];
        const ast_dataitem_t e = ast_dataitem_encode(out, sizeof out, v);
        ASSERT_EQ(e.valid, 1) << id;
        // The id has to survive the round trip, because it decides the layout: 21271 and 21907
        // share a structure but not their octets.
        EXPECT_EQ(e.id, id);
        EXPECT_EQ(kit::to_hex(out, e.length), kit::to_hex(octets)) << id;
    }
}

// ---------------------------------------------------------------- compound items

TEST(Cat021Subfields, SizesNamesAndAges)
{
    kit::LogCapture log;
    const Octets any = hex("81 01 00");
    // An unknown subfield of I021/110 is sized 0 and reported as critical, while one of I021/220,
    // tested next, is sized 0 in silence. The log is cleared in between to keep the two apart.
    EXPECT_EQ(ast_subfield_021_110_get_size(any.data(), any.size(), 21110003), 0u);
    EXPECT_EQ(log.count(AST_LOG_CRITICAL, "Unsupported Subfield type 21110003"), 1u) << log.dump();
    log.clear();
    EXPECT_EQ(ast_subfield_021_220_get_size(any.data(), any.size(), 21220005), 0u);
    EXPECT_TRUE(log.all().empty()) << log.dump();
    // The intent status follows its FX chain to its end.
    EXPECT_EQ(ast_subfield_021_110_get_size(any.data(), any.size(), 21110001), 3u);
    EXPECT_EQ(ast_subfield_021_220_get_size(any.data(), any.size(), 21220004), 1u);
    // A subfield id is the item id times 1000 plus the subfield number, so 21295018 is the
    // eighteenth age of I021/295.
    EXPECT_STREQ(ast_subfield_021_295_get_id(21295018), "TI");
    EXPECT_STREQ(ast_subfield_021_295_get_name(21295023),
                 "Surface Capabilities and Characteristics Age");
    EXPECT_STREQ(ast_subfield_021_220_get_name(21220003), "Temperature");
    EXPECT_STREQ(ast_subfield_021_110_get_id(21110009), "---");
    EXPECT_STREQ(ast_subfield_021_110_get_name(21110009), "UNKNOWN_SUBFIELD_NAME");

    const Octets ages = hex("80 19");
    // 80 announces the first subfield alone, and its octet 19 is 25 steps of 0.1 second, or 2.5.
    // The array counts from 0, so ages[0] belongs to subfield 21295001.
    const ast_dataitem_t item = item_of(21295, ages);
    const ast_dataitem_021_295_t v = ast_dataitem_021_295_decode(item);
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.ages[0].present, 1);
    EXPECT_DOUBLE_EQ(v.ages[0].seconds, 2.5);
    EXPECT_EQ(v.ages[1].present, 0);
    char text[32];
    ast_subfield_get_summary(text, sizeof text, item, 21295001);
    EXPECT_STREQ(text, "2.50 LSB=SEC");
    // The buffer still holds the first text, so the empty result shows that an absent subfield
    // overwrites it and does not just leave it alone.
    ast_subfield_get_summary(text, sizeof text, item, 21295002);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(summary_of(item), "SUBFIELDS:01/07");
}

// ---------------------------------------------------------------- records

// A record of the profile made of (FRN, item octets) in FRN order.
struct Record
{
    // Kept beside the record because the items of a decoded record point into these octets; the
    // two have to live equally long.
    Octets octets;
    ast_datarecord_t record;
};
std::unique_ptr<Record> record_of(ast_uap_t uap,
                                  std::initializer_list<std::pair<unsigned, const char*>> items)
{
    auto r = std::make_unique<Record>();
    // Starting at 1 gives even an empty list one FSPEC octet.
    unsigned last = 1;
    for (const auto& [frn, text] : items)
        last = std::max(last, frn);
    // An FSPEC octet has seven item bits and the FX bit, so the highest FRN sets the size by
    // rounding up: FRN 40 needs (40 + 6) / 7 = 6 octets.
    Octets fspec((last + 6) / 7, 0);
    for (const auto& [frn, text] : items)
        ast_fspec_set(fspec.data(), fspec.size(), frn, true);
    // Each octet but the last has its lowest bit set, which tells the decoder that another one
    // follows.
    for (size_t o = 0; o + 1 < fspec.size(); ++o)
        fspec[o] |= 1;
    r->octets = fspec;
    // The items are appended as listed and not sorted. The decoder takes them in FRN order, so a
    // caller must list them in ascending order.
    for (const auto& [frn, text] : items) {
        const Octets item = hex(text);
        r->octets.insert(r->octets.end(), item.begin(), item.end());
    }
    // Decoding waits until the last insertion, since a growing vector may move its octets and
    // leave the items pointing at the old place.
    r->record = ast_datarecord_decode(r->octets.data(), r->octets.size(), 21, uap);
    EXPECT_EQ(r->record.valid, 1) << kit::to_hex(r->octets);
    // The record must end exactly with its last item; an item text of the wrong length would show
    // up here first.
    EXPECT_EQ(r->record.length, r->octets.size());
    return r;
}

// Edition 2.7 FRNs: 1 010, 2 040, 3 161, 6 130, 7 131, 11 080, 16 140, 17 090, 19 070,
// 20 230, 21 145, 22 152, 24 155, 26 160, 28 077, 29 170, 30 020, 32 146, 37 271, 40 260,
// 42 295; editions 0.2x: 1 010, 2 903, 3 030, 4 130 / 902, 5 080, 6 140, 10 145, 14 909,
// 16 911, 18 170, 27 070 (0.26 only).
std::unique_ptr<Record> v27_record()
{
    // Both position items hold the same point: 200000 in steps of 180 / 2^23 degrees and 10000000
    // in steps of 180 / 2^30 are each 45 degrees. I021/260 is included because the structures have
    // no member for it, which the disassembly tests use.
    return record_of(AST_UAP_CAT021_VER27, {{1, "0102"},
                                            {2, "00"},
                                            {3, "0123"},
                                            {6, "200000 100000"},
                                            {7, "10000000 08000000"},
                                            {11, "3C4A5B"},
                                            {16, "0640"},
                                            {19, "0A3B"},
                                            {21, "0190"},
                                            {24, "FF38"},
                                            {26, "00644000"},
                                            {28, "123456"},
                                            {29, "481376820820"},
                                            {32, "E064"},
                                            {37, "03A0"},
                                            {40, "E2800005 3C4A5B"}});
}

std::unique_ptr<Record> v026_record()
{
    // Mostly the same facts as the 2.7 record in the older layouts, so the two can be disassembled
    // into each other's structures. The ground vector differs: its speed is negative, which only
    // the older signed layout can express.
    return record_of(AST_UAP_CAT021_VER026, {{1, "0102"},
                                             {2, "4228"},
                                             {3, "123456"},
                                             {4, "00800000 00400000"},
                                             {5, "3C4A5B"},
                                             {6, "0640"},
                                             {10, "0190"},
                                             {14, "FF38"},
                                             {16, "FFFC8000"},
                                             {18, "481376820820"},
                                             {27, "0A3B"}});
}

TEST(Cat021Records, GettersOfEdition27)
{
    const auto r = v27_record();
    const ast_datarecord_t& rec = r->record;
    const auto s = ast_datarecord_get_sacsic(rec);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.sac, 1);
    EXPECT_EQ(s.sic, 2);
    const auto t = ast_datarecord_get_timeofday(rec);
    EXPECT_EQ(t.valid, 1);
    // The raw time counts 1/128 seconds: 1193046 / 128 is 9320 whole seconds, or 02:35:20. The
    // integer division drops the fraction as the three fields do.
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 0x123456 / 128);
    EXPECT_EQ(ast_datarecord_get_msgtype(rec).type, AST_MSGTYPE_ADSB);
    EXPECT_EQ(ast_datarecord_get_tracknum(rec).tracknum, 0x123);
    // The code is the twelve bits as they stand, not the four digits a reader would see: A3B is
    // 5073 in octal.
    EXPECT_EQ(ast_datarecord_021_get_squawk(rec).code, 0xA3B);
    EXPECT_STREQ(ast_datarecord_get_callsign(rec).callsign, "RAM6");
    EXPECT_EQ(ast_datarecord_get_icaoaddr(rec).address, 0x3C4A5B);
    // The low-resolution position comes first in the record.
    const auto c = ast_datarecord_get_wgs84coord(rec);
    EXPECT_EQ(c.valid, 1);
    EXPECT_DOUBLE_EQ(c.latitude, 45.0);
    EXPECT_DOUBLE_EQ(c.longitude, 22.5);
    // The getter answers in feet and not in flight levels: 400 quarter levels of 25 feet are
    // 10000. The selected altitude below follows the same rule, 100 steps giving 2500.
    EXPECT_EQ(ast_datarecord_get_flightlevel(rec).value, 10000.0);
    const auto sel = ast_datarecord_021_get_selaltitude(rec);
    EXPECT_EQ(sel.valid, 1);
    EXPECT_EQ(sel.value, 2500.0);
    // The ground vector is a track over ground: it fills the track pair.
    const auto h = ast_datarecord_get_heading(rec);
    EXPECT_EQ(h.valid, 1);
    EXPECT_EQ(h.heading_valid, 0);
    EXPECT_EQ(h.heading, -1.0);
    EXPECT_EQ(h.track_valid, 1);
    EXPECT_EQ(h.track, 90.0);
    EXPECT_EQ(ast_datarecord_get_speed(rec).value, 21.97265625);
    // FF38 is -200, and at 6.25 feet per minute a step that is a descent of 1250.
    EXPECT_EQ(ast_datarecord_get_vrate(rec).value, -1250.0);
    // Speed and angle are not converted to x and y components, so a record with only a ground
    // vector has no cartesian velocity.
    EXPECT_EQ(ast_datarecord_get_cartesianvel(rec).valid, 0);
}

TEST(Cat021Records, GettersOfEdition026)
{
    const auto r = v026_record();
    const ast_datarecord_t& rec = r->record;
    EXPECT_EQ(ast_datarecord_get_timeofday(rec).valid, 1);
    const auto c = ast_datarecord_get_wgs84coord(rec);
    EXPECT_EQ(c.valid, 1);
    // The older layout counts 180 / 2^25 degrees a step, so these are again 45 and 22.5 degrees.
    EXPECT_DOUBLE_EQ(c.latitude, 180.0 * 0x800000 / 33554432.0);
    EXPECT_DOUBLE_EQ(c.longitude, 180.0 * 0x400000 / 33554432.0);
    EXPECT_DOUBLE_EQ(ast_datarecord_get_speed(rec).value, -0.87890625);
    EXPECT_EQ(ast_datarecord_get_heading(rec).track, 180.0);
    EXPECT_EQ(ast_datarecord_get_vrate(rec).value, -1250.0);
    EXPECT_EQ(ast_datarecord_get_tracknum(rec).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_selaltitude(rec).valid, 0);
}

TEST(Cat021Records, GetterChoicesAndNotValidResults)
{
    // Both times: the transmission time of I021/077 wins; I021/071 alone is no time.
    const auto both = record_of(AST_UAP_CAT021_VER21, {{12, "000080"}, {28, "000100"}});
    // The two times are 1 second (80 hex is 128 steps) and 2 seconds, so the result tells which
    // item was used.
    EXPECT_EQ(ast_datarecord_get_timeofday(both->record).second, 2);
    const auto only71 = record_of(AST_UAP_CAT021_VER21, {{5, "000080"}});
    EXPECT_EQ(ast_datarecord_get_timeofday(only71->record).valid, 0);
    EXPECT_EQ(ast_datarecord_get_heading(only71->record).heading, -1.0);
    EXPECT_EQ(ast_datarecord_get_icaoaddr(only71->record).address, -1);

    // A zeroed record and an invalid one: every getter gives its not-valid value.
    ast_datarecord_t zero{};
    EXPECT_EQ(ast_datarecord_021_get_msgtype(zero).valid, 0);
    ast_datarecord_t invalid = v27_record()->record;
    // The items and their count stay in the record, so the results below come from the flag and
    // not from an empty record. Numbers that have no natural empty value, such as the SAC or the
    // track, then read -1.
    invalid.valid = 0;
    EXPECT_EQ(ast_datarecord_021_get_msgtype(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_msgtype(invalid).type, AST_MSGTYPE_UNKNOWN);
    EXPECT_EQ(ast_datarecord_021_get_sacsic(invalid).sac, -1);
    EXPECT_EQ(ast_datarecord_021_get_coordinate(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_flightlevel(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_heading(invalid).track, -1.0);
    EXPECT_EQ(ast_datarecord_021_get_speed(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_vrate(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_callsign(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_021_get_squawk(invalid).code, -1);
    EXPECT_EQ(ast_datarecord_021_get_tracknum(invalid).tracknum, -1);
}

TEST(Cat021Records, DisassemblyOfEdition27)
{
    const auto r = v27_record();
    kit::LogCapture log;
    const ast_cat021_t any = ast_datarecord_021_disassemble(r->record);
    EXPECT_EQ(any.valid, 1);
    // The count matches part of a message, so this one covers failures of any item. Together with
    // the next check it shows that I021/260 failed and nothing else did.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem"), 1u) << log.dump();
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I021/260."), 1u);
    EXPECT_EQ(any.i021_010.sac, 1u);
    EXPECT_EQ(any.i021_130.latitude, 45.0);
    EXPECT_EQ(any.i021_131.present, 1);
    EXPECT_EQ(any.i021_145.value, 10000);
    EXPECT_EQ(any.i021_146.raw, 100);
    EXPECT_EQ(any.i021_160.track_angle, 90.0);
    EXPECT_EQ(any.i021_271.lw, 10);
    // The structure keeps all eight characters with their padding, while the callsign getter above
    // returns the text without it.
    EXPECT_STREQ(any.i021_170.aircraft_id, "RAM6    ");
    // Members of absent items stay all zero, LSBs included.
    EXPECT_EQ(any.i021_152.present, 0);
    // This differs from calling an item decoder directly, which fills in the LSB for an absent
    // item. A scale read from the structure means something only when present is set.
    EXPECT_EQ(any.i021_152.lsb, 0.0);
    EXPECT_EQ(any.i021_911.ground_speed_lsb, 0.0);

    log.clear();
    const ast_cat021_v27_t v27 = ast_datarecord_021_v27_disassemble(r->record);
    EXPECT_EQ(v27.valid, 1);
    EXPECT_EQ(v27.i021_271.lw, 10);
    EXPECT_EQ(v27.i021_140.value, 10000.0);
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem"), 1u) << log.dump();

    // The 2.1 structure has no I021/271 member (it has the older I021/907).
    log.clear();
    const ast_cat021_v21_t v21 = ast_datarecord_021_v21_disassemble(r->record);
    EXPECT_EQ(v21.i021_907.present, 0);
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I021/271."), 1u);
}

TEST(Cat021Records, DisassemblyOfEdition026AcrossStructures)
{
    const auto r = v026_record();
    kit::LogCapture log;
    const ast_cat021_v026_t v026 = ast_datarecord_021_v026_disassemble(r->record);
    EXPECT_EQ(v026.valid, 1);
    EXPECT_DOUBLE_EQ(v026.i021_902.latitude, 180.0 * 0x800000 / 33554432.0);
    EXPECT_EQ(v026.i021_903.spi, 1);
    EXPECT_EQ(v026.i021_911.ground_speed_raw, -4);
    EXPECT_EQ(v026.i021_909.rate, -1250.0);
    // The 0.26 structure has no geometric altitude member.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I021/140."), 1u)
        << log.dump();

    // The 2.7 structure takes only what the two editions share.
    log.clear();
    // Of the eleven items six are coded alike in both editions and land in the 2.7 structure. The
    // other five have their own older layouts and are reported, one line each.
    const ast_cat021_v27_t v27 = ast_datarecord_021_v27_disassemble(r->record);
    EXPECT_EQ(v27.i021_010.present, 1);
    EXPECT_EQ(v27.i021_080.address, 0x3C4A5Bu);
    EXPECT_EQ(v27.i021_140.present, 1);
    EXPECT_EQ(v27.i021_145.present, 1);
    EXPECT_EQ(v27.i021_170.present, 1);
    EXPECT_EQ(v27.i021_070.code, 0xA3Bu);
    // The messages use the published item number, so the older layouts with ids 21902, 21903,
    // 21909 and 21911 appear as 130, 040, 155 and 160.
    for (const char* other : {"I021/040", "I021/030", "I021/130", "I021/155", "I021/160"})
        EXPECT_EQ(log.count(AST_LOG_DEBUG, std::string("dataitem ") + other + "."), 1u) << other;
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem"), 5u) << log.dump();

    const ast_cat021_t any = ast_datarecord_021_disassemble(r->record);
    // The edition-neutral structure has members for old and new layouts side by side, so nothing
    // of an older record is lost in it.
    EXPECT_EQ(any.i021_902.present, 1);
    EXPECT_EQ(any.i021_911.track_angle, 180.0);
    const ast_cat021_v023_t v023 = ast_datarecord_021_v023_disassemble(r->record);
    EXPECT_EQ(v023.i021_140.present, 1);
}

TEST(Cat021Records, OtherCategoriesAndInvalidRecordsGiveNothing)
{
    auto r = v27_record();
    kit::LogCapture log;
    ast_datarecord_t other = r->record;
    other.category = 48;
    EXPECT_EQ(ast_datarecord_021_disassemble(other).valid, 0);
    EXPECT_EQ(ast_datarecord_021_v023_disassemble(other).i021_010.present, 0);
    ast_datarecord_t invalid = r->record;
    invalid.valid = 0;
    EXPECT_EQ(ast_datarecord_021_v21_disassemble(invalid).valid, 0);
    // A record of another category or without the valid flag is turned away before its items are
    // looked at one by one, so no per-item failure is logged.
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

std::vector<std::string> ids_of(const ast_datarecord_t& r)
{
    std::vector<std::string> ids;
    for (uint64_t i = 0; i < r.item_count; ++i) {
        char name[16];
        ids.push_back(ast_dataitem_type_to_str(name, sizeof name, r.items[i].id));
    }
    return ids;
}

TEST(Cat021Records, AssemblyWritesBackEveryEdition)
{
    uint8_t buffer[512];
    // 2.7 with only I021/010 and I021/040.
    ast_cat021_v27_t small{};
    small.i021_010 = {1, 1, 2};
    small.i021_040.present = 1;
    // With arc at 1 the item becomes the single octet 00. Together with the FSPEC C0 for FRNs 1
    // and 2 this gives the five octets expected... four after the length is counted: c0, 01, 02
    // and 00.
    small.i021_040.arc = 1;
    ast_datarecord_t out =
        ast_datarecord_021_v27_assemble(buffer, sizeof buffer, small, AST_UAP_CAT021_VER27);
    ASSERT_EQ(out.valid, 1);
    EXPECT_EQ(kit::to_hex(buffer, out.length), "c0 01 02 00");

    // A disassembled 2.7 record comes back item for item (I021/260 has no member).
    const auto r27 = v27_record();
    const ast_cat021_v27_t v27 = ast_datarecord_021_v27_disassemble(r27->record);
    out = ast_datarecord_021_v27_assemble(buffer, sizeof buffer, v27, AST_UAP_CAT021_VER27);
    ASSERT_EQ(out.valid, 1);
    std::vector<std::string> want = ids_of(r27->record);
    want.erase(std::find(want.begin(), want.end(), "I021/260"));
    // The roll angle is not carried by the 2.x structures; the record has none.
    EXPECT_EQ(ids_of(out), want);
    // The items are compared one at a time because the whole records differ: without I021/260 its
    // FSPEC bit is missing too.
    for (uint64_t i = 0; i < out.item_count; ++i)
        EXPECT_EQ(kit::to_hex(out.items[i].data, out.items[i].length),
                  kit::to_hex(r27->record.items[i].data, r27->record.items[i].length))
            << out.items[i].id;

    // The same for 0.26, through its own structure and the edition-neutral one.
    const auto r026 = v026_record();
    const ast_cat021_v026_t v026 = ast_datarecord_021_v026_disassemble(r026->record);
    out = ast_datarecord_021_v026_assemble(buffer, sizeof buffer, v026, AST_UAP_CAT021_VER026);
    ASSERT_EQ(out.valid, 1);
    want = ids_of(r026->record);
    want.erase(std::find(want.begin(), want.end(), "I021/140"));
    EXPECT_EQ(ids_of(out), want);
    const ast_cat021_t any = ast_datarecord_021_disassemble(r026->record);
    out = ast_datarecord_021_assemble(buffer, sizeof buffer, any, AST_UAP_CAT021_VER026);
    ASSERT_EQ(out.valid, 1);
    EXPECT_EQ(ids_of(out), ids_of(r026->record));
    // The edition-neutral structure also carries I021/140, the one item the 0.26 structure drops,
    // so here the whole record can be compared octet for octet, FSPEC included.
    EXPECT_EQ(kit::to_hex(buffer, out.length), kit::to_hex(r026->octets));

    // Items the profile lacks are left out: I021/907 under 2.7, the 0.26 items under 2.1.
    out = ast_datarecord_021_assemble(buffer, sizeof buffer, any, AST_UAP_CAT021_VER21);
    ASSERT_EQ(out.valid, 1);
    // Leaving items out is not a failure: the record is valid with the six that remain. They come
    // in the FRN order of the target profile, which need not be the order of the source record.
    EXPECT_EQ(ids_of(out), (std::vector<std::string>{"I021/010", "I021/080", "I021/140", "I021/070",
                                                     "I021/145", "I021/170"}));

    // The geometric altitude is written under every profile that carries it.
    ast_cat021_v21_t v21{};
    v21.i021_140.present = 1;
    v21.i021_140.raw = 1600;
    out = ast_datarecord_021_v21_assemble(buffer, sizeof buffer, v21, AST_UAP_CAT021_VER21);
    ASSERT_EQ(out.valid, 1);
    // FRN 16 is the second bit of the third FSPEC octet, so two octets with nothing but FX come
    // first. Setting raw was enough: 1600 is 0640.
    EXPECT_EQ(kit::to_hex(buffer, out.length), "01 01 40 06 40");
    ast_cat021_v023_t v023{};
    v023.i021_230 = {1, -200, 0.01};
    out = ast_datarecord_021_v023_assemble(buffer, sizeof buffer, v023, AST_UAP_CAT021_VER023);
    ASSERT_EQ(out.valid, 1);
    EXPECT_EQ(kit::to_hex(buffer, out.length), "01 40 ff 38");
}

TEST(Cat021Records, AssemblyFailures)
{
    uint8_t buffer[512];
    kit::LogCapture log;
    // Nothing to write.
    EXPECT_EQ(
        ast_datarecord_021_assemble(buffer, sizeof buffer, ast_cat021_t{}, AST_UAP_CAT021_VER27)
            .valid,
        0);
    // With no item present there is no FSPEC to write, and that is where the assembly of an empty
    // structure stops.
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to encode FSPEC.")) << log.dump();
    // A value its encoder refuses fails the whole record.
    ast_cat021_v27_t v27{};
    v27.i021_010 = {1, 1, 2};
    // 7000 quarter levels exceed the limit of 6000 tested with the encoders. I021/010 alone could
    // be written, but the record is not returned without the refused item, since a caller could
    // not tell that it was dropped.
    v27.i021_145 = {1, 7000, 25.0, 175000};
    EXPECT_EQ(
        ast_datarecord_021_v27_assemble(buffer, sizeof buffer, v27, AST_UAP_CAT021_VER27).valid, 0);
    // A buffer too short for the record.
    const auto r27 = v27_record();
    const ast_cat021_v27_t full = ast_datarecord_021_v27_disassemble(r27->record);
    // The real buffer is large enough and only the size passed in is short; the FSPEC alone takes
    // six of these eight octets.
    EXPECT_EQ(ast_datarecord_021_v27_assemble(buffer, 8, full, AST_UAP_CAT021_VER27).valid, 0);
}

// ---------------------------------------------------------------- real recordings

struct RecordingFile
{
    std::string file;
    ast_uap_t uap;
    bool tshark; // an edition tshark reads the same way
};

const RecordingFile kRecordings[] = {
    {"asterix/cat021_from_modes_capture.ast", AST_UAP_CAT021_VER21, true},
    {"asterix/single/cat021ed2.1.bin", AST_UAP_CAT021_VER21, true},
    {"asterix/single/cat021ed0.26.bin", AST_UAP_CAT021_VER026, false},
};

// The blocks of a recording, decoded one at a time into one reused block.
struct Recording
{
    ast_uap_t uap;
    std::vector<Octets> blocks;

    template <typename Visit>
    void each_record(Visit visit) const
    {
        // One block is refilled for each step, so a record handed to visit is good only during
        // that call. A visitor that wants to keep something has to copy it.
        auto block = std::make_unique<ast_datablock_t>();
        // The index runs on across block borders, which lets two passes over the same recording
        // agree on the number of a record.
        size_t index = 0;
        for (const auto& b : blocks) {
            ast_datablock_decode_into(block.get(), b.data(), b.size(), uap);
            EXPECT_EQ(block->valid, 1) << kit::to_hex(b);
            for (uint64_t i = 0; i < block->record_count; ++i)
                visit(block->records[i], index++);
        }
    }
};

// Returns null and sets the text when the recording is not there, which the tests turn into a skip
// and not a failure. The text is left untouched on success.
std::unique_ptr<Recording> recording_of(const RecordingFile& f, std::string* missing)
{
    const std::string path = kit::data_file(f.file);
    if (path.empty()) {
        *missing = "recording " + f.file + " is not available (ORVEX_DATA_DIR)";
        return nullptr;
    }
    auto rec = std::make_unique<Recording>();
    rec->uap = f.uap;
    rec->blocks = kit::split_blocks(kit::read_file(path));
    return rec;
}

// Returns a pointer into the record, or null when the item is absent; it lives no longer than the
// record does.
const ast_dataitem_t* find_item(const ast_datarecord_t& r, uint32_t id)
{
    for (uint64_t i = 0; i < r.item_count; ++i)
        if (r.items[i].id == id)
            return &r.items[i];
    return nullptr;
}

// Every record decodes valid and disassembles into the edition-neutral structure and its
// edition's; assembly under the same profile gives back every item it writes.
TEST(Cat021RealData, EveryRecordDisassemblesAndAssemblesBack)
{
    size_t records = 0, compared = 0;
    for (const RecordingFile& f : kRecordings) {
        SCOPED_TRACE(f.file);
        std::string missing;
        const auto rec = recording_of(f, &missing);
        if (!rec)
            GTEST_SKIP() << missing;
        // A profile is recognised by its lookup function, which here separates the 2.1 recordings
        // from the 0.26 one and selects the matching structure.
        const bool v2 = f.uap.get_dataitem == AST_UAP_CAT021_VER21.get_dataitem;
        rec->each_record([&](const ast_datarecord_t& r, size_t) {
            ++records;
            // An ASSERT inside the lambda leaves just this call, so a bad record is reported and
            // the remaining ones are still visited.
            ASSERT_EQ(r.valid, 1);
            ASSERT_EQ(r.category, 21);
            const ast_cat021_t any = ast_datarecord_021_disassemble(r);
            ASSERT_EQ(any.valid, 1);
            uint8_t buffer[1024];
            ast_datarecord_t out{};
            if (v2) {
                const ast_cat021_v21_t e = ast_datarecord_021_v21_disassemble(r);
                ASSERT_EQ(e.valid, 1);
                EXPECT_EQ(e.i021_080.address, any.i021_080.address);
                out = ast_datarecord_021_v21_assemble(buffer, sizeof buffer, e, f.uap);
            } else {
                const ast_cat021_v026_t e = ast_datarecord_021_v026_disassemble(r);
                ASSERT_EQ(e.valid, 1);
                out = ast_datarecord_021_v026_assemble(buffer, sizeof buffer, e, f.uap);
            }
            ASSERT_EQ(out.valid, 1) << kit::to_hex(r.data, r.length);
            // The loop goes over the items written and not over those received: an item without a
            // member may be missing from the output, but one that was not in the source is an
            // error.
            for (uint64_t i = 0; i < out.item_count; ++i) {
                const ast_dataitem_t& mine = out.items[i];
                const ast_dataitem_t* theirs = find_item(r, mine.id);
                ASSERT_NE(theirs, nullptr) << mine.id;
                ++compared;
                // An identification comes back blank-padded where the wire had empty
                // characters.
                if (mine.id == 21170) {
                    EXPECT_EQ(summary_of(mine), summary_of(*theirs));
                    continue;
                }
                EXPECT_EQ(kit::to_hex(mine.data, mine.length),
                          kit::to_hex(theirs->data, theirs->length))
                    << mine.id;
            }
        });
    }
    EXPECT_EQ(records, 8928u + 1 + 1);
    // Guards against a pass without content, where assembly would return valid records with hardly
    // any items to compare.
    EXPECT_GT(compared, 50000u);
}

double number(const kit::Fields& f, const std::string& key)
{
    return std::strtod(f.at(key).c_str(), nullptr);
}

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Address, callsign, position, flight level, ground vector, vertical rate, selected
// altitude and the TC capability against tshark's reading of the same records.
TEST(Cat021RealData, GettersAgreeWithTshark)
{
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    // tshark reads CAT021 with its latest layout (2.6), which places and codes these items
    // as edition 2.1 does.
    const std::string v = "asterix.021_";
    const std::vector<std::string> names = {
        "080_VALUE", "170_VALUE", "130_LAT", "130_LON", "131_LAT", "131_LON", "145_VALUE",
        "160_GS",    "160_TA",    "155_BVR", "146_ALT", "008_TC",  "010_SAC", "010_SIC",
    };
    std::vector<std::string> fields;
    for (const auto& n : names)
        fields.push_back(v + n);
    // One record in three keeps tshark's share to a few seconds.
    constexpr size_t kStride = 3;
    size_t differences = 0, checked = 0;
    for (const RecordingFile& f : kRecordings) {
        if (!f.tshark)
            continue;
        SCOPED_TRACE(f.file);
        std::string missing;
        const auto rec = recording_of(f, &missing);
        if (!rec)
            GTEST_SKIP() << missing;
        // Each chosen record is wrapped in a block of its own, so that tshark returns one set of
        // fields for each and the position in the answer is known.
        std::vector<Octets> wrapped;
        rec->each_record([&](const ast_datarecord_t& r, size_t i) {
            if (i % kStride == 0)
                wrapped.push_back(kit::wrap_record(r));
        });
        std::vector<kit::Fields> theirs;
        std::string error;
        ASSERT_TRUE(kit::tshark_fields(wrapped, fields, &theirs, &error)) << error;
        rec->each_record([&](const ast_datarecord_t& r, size_t i) {
            // After ten differences the remaining records are passed over, which keeps the output
            // readable when one error touches them all.
            if (differences >= 10 || i % kStride != 0)
                return;
            ++checked;
            // Indexes 0, 3, 6 were sent, so record 6 has its answer at position 2. Both passes
            // must use the same stride for this to hold.
            const kit::Fields& t = theirs[i / kStride];
            auto has = [&](const char* n) { return t.count(v + n) != 0; };
            auto num = [&](const char* n) { return number(t, v + n); };
            // Counts and reports without leaving the visitor, so one record can show several
            // differing fields. Values are compared only when both sides have the item, because
            // reading a missing field would throw.
            auto differ = [&](bool same, const std::string& what) {
                if (!same) {
                    ++differences;
                    ADD_FAILURE() << "record " << i << ": " << what << "; octets "
                                  << kit::to_hex(r.data, r.length);
                }
            };
            const auto s = ast_datarecord_get_sacsic(r);
            differ(s.valid == has("010_SAC"), "SAC/SIC presence");
            if (s.valid && has("010_SAC"))
                differ(s.sac == std::stoi(t.at(v + "010_SAC"), nullptr, 16) &&
                           s.sic == std::stoi(t.at(v + "010_SIC"), nullptr, 16),
                       "SAC/SIC");
            const auto a = ast_datarecord_get_icaoaddr(r);
            differ(a.valid == has("080_VALUE"), "address presence");
            if (a.valid && has("080_VALUE"))
                differ(a.address == std::stoi(t.at(v + "080_VALUE"), nullptr, 16), "address");
            const auto cs = ast_datarecord_get_callsign(r);
            differ(cs.valid == has("170_VALUE"), "callsign presence");
            if (cs.valid && has("170_VALUE"))
                differ(trimmed(cs.callsign) == trimmed(t.at(v + "170_VALUE")), "callsign");
            const auto c = ast_datarecord_get_wgs84coord(r);
            // The low-resolution position is preferred where tshark reports both, matching the
            // getter, which takes the position that comes first in the record.
            const char* lat = has("130_LAT") ? "130_LAT" : "131_LAT";
            const char* lon = has("130_LAT") ? "130_LON" : "131_LON";
            differ(c.valid == has(lat), "position presence");
            if (c.valid && has(lat))
                differ(std::fabs(c.latitude - num(lat)) < 1e-6 &&
                           std::fabs(c.longitude - num(lon)) < 1e-6,
                       "position");
            const auto fl = ast_datarecord_get_flightlevel(r);
            differ(fl.valid == has("145_VALUE"), "flight level presence");
            if (fl.valid && has("145_VALUE"))
                differ(std::fabs(fl.value - num("145_VALUE") * 100.0) < 1e-6, "flight level");
            const auto gs = ast_datarecord_get_speed(r);
            const auto h = ast_datarecord_get_heading(r);
            differ(gs.valid == has("160_GS") && h.track_valid == has("160_TA"),
                   "ground vector presence");
            // tshark gives the speed in nautical miles per second, hence the factor of 3600 to
            // reach knots. One presence check has covered both speed and angle, as they share an
            // item.
            if (gs.valid && has("160_GS"))
                differ(std::fabs(gs.value - num("160_GS") * 3600.0) < 1e-6 &&
                           std::fabs(h.track - num("160_TA")) < 1e-6,
                       "ground speed and track");
            const auto vr = ast_datarecord_get_vrate(r);
            differ(vr.valid == has("155_BVR"), "vertical rate presence");
            if (vr.valid && has("155_BVR"))
                differ(std::fabs(vr.value - num("155_BVR")) < 1e-6, "vertical rate");
            const auto sel = ast_datarecord_021_get_selaltitude(r);
            differ(sel.valid == has("146_ALT"), "selected altitude presence");
            if (sel.valid && has("146_ALT"))
                differ(std::fabs(sel.value - num("146_ALT")) < 1e-6, "selected altitude");
            // There is no record getter for this item, so it is looked up and decoded directly,
            // and compared only where both sides have it.
            if (const ast_dataitem_t* status = find_item(r, 21008); status && has("008_TC"))
                differ(ast_dataitem_021_008_decode(*status).tc == std::stoi(t.at(v + "008_TC")),
                       "TC capability");
            if (differences > 0)
                ADD_FAILURE() << "tshark fields of record " << i << ": " << [&] {
                    std::string out;
                    for (const auto& [k, val] : t)
                        out += k + "=" + val + " ";
                    return out;
                }();
        });
    }
    EXPECT_EQ(differences, 0u);
    // One in three of roughly 8930 records is about 2977, so the limit fails the test if a
    // recording comes up short or the comparison is cut off early.
    EXPECT_GT(checked, 2900u);
}

} // namespace
