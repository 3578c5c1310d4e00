// CAT048 monoradar target reports: item values and texts by table, the record getters,
// disassembly and assembly, and the real recordings against tshark's reading of them.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/log_capture.h"
#include "kit/tshark.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

// A sized item of the id over the octets (which must outlive it).
ast_dataitem_t item_of(uint32_t id, const Octets& octets)
{
    // The last member is the valid flag. The length is that of the whole vector, so a test makes
    // an item too short or too long simply by its octets.
    return ast_dataitem_t{octets.data(), octets.size(), id, 1};
}

// Goes through the generic function, so the dispatch by item id is tested together with the item's
// own writer.
std::string summary_of(const ast_dataitem_t& item)
{
    char text[256];
    ast_dataitem_get_summary(text, sizeof text, item);
    return text;
}

// Strips trailing blanks only. Identifications are padded with blanks at the end, and leading or
// inner ones would be a real difference.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The zero-filled buffer is larger than the one for summaries because the detail is a whole table.
// Callers look for rows in it.
std::string detail_of(const ast_dataitem_t& item)
{
    std::vector<char> text(8192);
    ast_dataitem_get_detail_html(text.data(), text.size(), item);
    return text.data();
}

// Joins the cells with nothing between them, so a search succeeds only if the detail holds these
// cells side by side and in this order. A label followed by the wrong value is therefore not
// found.
std::string row(std::initializer_list<const char*> cells)
{
    std::string out;
    for (const char* c : cells)
        out += std::string("<td>") + c + "</td>";
    return out;
}

// ---------------------------------------------------------------- titles

TEST(Cat048Names, TitlesAndUnknownIds)
{
    const struct
    {
        uint32_t id;
        const char* title;
        bool logged;
    } cases[] = {
        {48010, "Data Source Identifier", false},
        {48120, "Radial Doppler Speed", false},
        {48200, "Calculated Track Velocity in Ploar Co-ordinates", false},
        {48260, "ACAS Resolution Advisory Report", false},
        {48998, "Reserved Expansion Field", false},
        {48999, "Special Purpose Field", false},
        {48055, "Unknown CAT048 Dataitem", true},
        {48065, "Unknown CAT048 Dataitem", true},
        {48300, "Unknown CAT048 Dataitem", true},
    };
    for (const auto& c : cases) {
        // A new capture for each id keeps the warning of one case from satisfying or spoiling the
        // next.
        kit::LogCapture log;
        EXPECT_STREQ(ast_dataitem_048_get_name(c.id), c.title) << c.id;
        // The generic lookup is compared for known ids only. It runs before the log is examined,
        // so for those ids it must not warn either.
        if (!c.logged) {
            EXPECT_STREQ(ast_dataitem_get_name(c.id), c.title) << c.id;
        }
        // The text has the form I048/055, eight characters and a terminator, so 16 are enough.
        char text[16];
        const std::string line =
            std::string("Unknown dataitem name: ") + ast_dataitem_type_to_str(text, 16, c.id) + ".";
        EXPECT_EQ(log.has(AST_LOG_WARNING, line), c.logged) << c.id << "\n" << log.dump();
    }
}

// ---------------------------------------------------------------- binding

// What the registry offers for each item id: a row bound to the wrong function shows here.
TEST(Cat048Binding, CapabilitiesOfEveryItem)
{
    // The flags are combined as bits and compared as a whole below, so a capability too many fails
    // just like a missing one. The rows with E are the same eleven items that come through
    // assembly in AssemblyCarriesTheEncodableItems; a new encoder changes both lists.
    constexpr int D = AST_CAPABILITY_DECODE, S = AST_CAPABILITY_SUMMARY, H = AST_CAPABILITY_DETAIL,
                  E = AST_CAPABILITY_ENCODE;
    const struct
    {
        uint32_t id;
        int capabilities;
    } cases[] = {
        {48010, D | S | H | E},
        {48020, D | S | H | E},
        {48030, D | S | H},
        {48040, D | S | H | E},
        {48042, D | S | H},
        {48050, D | S | H | E},
        {48055, 0},
        {48070, D | S | H | E},
        {48080, D | S | H},
        {48090, D | S | H | E},
        {48100, D | S | H},
        {48110, D | S | H},
        {48120, D | S | H},
        {48130, D | S | H},
        {48140, D | S | H | E},
        {48161, D | S | E},
        {48170, D | S | H},
        {48200, D | S | H | E},
        {48210, D | S | H},
        {48220, D | S | H | E},
        {48230, D | S | H},
        {48240, D | S | H | E},
        {48250, D | S | H},
        {48260, D | S | H},
        {48998, D | S},
        {48999, D | S},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ast_dataitem_get_capabilities(c.id), c.capabilities) << c.id;

    // Typed access reaches each own value through the registry.
    const Octets polar = hex("10 00 40 00");
    ast_dataitem_048_040_t value{};
    const ast_dataitem_value_t v = ast_dataitem_decode(&value, sizeof value, item_of(48040, polar));
    EXPECT_EQ(v.present, 1);
    // The value is written into the caller's storage and the result points back to it. Nothing has
    // to be freed, and the result lasts no longer than the storage.
    EXPECT_EQ(v.value, &value);
    EXPECT_EQ(value.theta, 90.0);
    // One byte less than the typed value is refused, so the size passed must be that of the right
    // structure for the id.
    EXPECT_EQ(ast_dataitem_decode(&value, sizeof value - 1, item_of(48040, polar)).present, 0);
    const Octets plot = hex("40 05");
    ast_dataitem_048_130_t characteristics{};
    EXPECT_EQ(
        ast_dataitem_decode(&characteristics, sizeof characteristics, item_of(48130, plot)).present,
        1);
    EXPECT_EQ(characteristics.srr, 5);
    // The list has a slot for each of the seven possible subfields, absent ones included, so an
    // index is a fixed position. Ids are the item id times 1000 plus the position counted from
    // one: index 1 is 48130002.
    EXPECT_EQ(characteristics.subfield_count, 7u);
    EXPECT_EQ(characteristics.subfields[1].id, 48130002u);
}

// ---------------------------------------------------------------- items

// One item's octets, the summary they give through the registry, rows their detail must
// hold, and a look at the typed value where the summary does not show everything.
struct ItemCase
{
    // Also becomes the name of the test, so it has to stay unique after its punctuation is
    // replaced by underscores.
    const char* what;
    uint32_t id;
    const char* octets;
    const char* summary;
    // Each entry is searched for as a substring of the detail. An empty list leaves the detail
    // unchecked.
    std::vector<std::string> detail_rows;
    // May be null. It receives the item rather than a decoded value because each case calls the
    // decoder of its own type.
    std::function<void(const ast_dataitem_t&)> check;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ItemCase. Without it a failure would show the raw bytes of the structure.
void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.what;
}

class Cat048Items : public testing::TestWithParam<ItemCase>
{
};

TEST_P(Cat048Items, SummaryDetailAndValue)
{
    const ItemCase& c = GetParam();
    // Kept in a local variable because the item only points to these octets while the writers and
    // the check run.
    const Octets octets = hex(c.octets);
    const ast_dataitem_t item = item_of(c.id, octets);
    // Sized by the registry exactly as given.
    EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), octets.size());
    EXPECT_EQ(summary_of(item), c.summary);
    const std::string detail = detail_of(item);
    for (const auto& r : c.detail_rows)
        EXPECT_NE(detail.find(r), std::string::npos) << r << "\nin " << detail;
    // An empty std::function throws when it is called, and many rows have no check.
    if (c.check)
        c.check(item);
}

// Arithmetic behind rows without a check: an I048/030 octet is a 7-bit code and an extension bit,
// so 03 16 gives 1 and 11. In I048/042, FF80 is -128/128 NM or -1852 m. I048/110 takes 14 signed
// bits in steps of 25 ft: 3FFF is -25, C001 is 25 because the top two bits are dropped, and 0064
// is 2500 ft or 762 m. In I048/210, 0x10 is 16 * 0.22 = 3.52 and 16 * 360 / 4096 = 1.40625.
const ItemCase kItemCases[] = {
    {"020 one octet",
     48020,
     "4A",
     "TYPE:SSR CHN2 RAB",
     {row({"Bit[0-2]", "TARGET_TYPE", "SSR"}), row({"Bit[7]", "FX", "0"})},
     [](const ast_dataitem_t& i) {
         // 0x4A is 010 0 1 0 1 0: type 2, sim 0, the channel bit set, spi 0, rab 1, no extension.
         // The channel is counted from one, so a set bit gives rdp 2. Fields of the absent second
         // octet read 0.
         const auto v = ast_dataitem_048_020_decode(i);
         EXPECT_EQ(v.present, 1);
         EXPECT_EQ(v.typ, 2);
         EXPECT_EQ(v.rdp, 2);
         EXPECT_EQ(v.rab, 1);
         EXPECT_EQ(v.sim, 0);
         EXPECT_EQ(v.tst + v.me + v.mi + v.foe_fri, 0);
     }},
    {"020 two octets",
     48020,
     "4B 92",
     "TYPE:SSR CHN2 RAB TST ME FRIEND",
     {row({"Bit[13-14]", "FRIEND_OR_ENEMY", "FRIEND"}), row({"Bit[15]", "FX", "0"})},
     [](const ast_dataitem_t& i) {
         // 0x4B is the same octet with the extension bit set. 0x92 is 1 00 1 0 01 0: tst, then me,
         // mi clear, and the two-bit value 1 for FRIEND.
         const auto v = ast_dataitem_048_020_decode(i);
         EXPECT_EQ(v.tst, 1);
         EXPECT_EQ(v.me, 1);
         EXPECT_EQ(v.mi, 0);
         EXPECT_EQ(v.foe_fri, 1);
     }},
    // A later edition's third octet (ADS-B and scan flags) is sized and left alone.
    {"020 three octets",
     48020,
     "A1 01 04",
     "TYPE:ROLL_CALL CHN1",
     {row({"Bit[15]", "FX", "1"})},
     [](const ast_dataitem_t& i) {
         const auto v = ast_dataitem_048_020_decode(i);
         EXPECT_EQ(v.present, 1);
         EXPECT_EQ(v.typ, 5);
         EXPECT_EQ(v.foe_fri, 0);
     }},
    {"030 two codes",
     48030,
     "03 16",
     "ERRCODE:1+",
     {row({"1", "Multipath Reply (Reflection)"}), row({"11", "Non-Matching Mode-3/A Code"})},
     nullptr},
    {"030 unknown code",
     48030,
     "FF 30",
     "ERRCODE:127+",
     {row({"127", "Not defined; unknown"}), row({"24", "Not defined; unknown"})},
     nullptr},
    {"040",
     48040,
     "10 00 40 00",
     "RHO:16.0 THETA:90.0",
     {row({"Octet[1-2]", "RHO LSB:NM", "16.00"}), row({"Octet[2-3]", "THETA LSB:DEG", "90.00"})},
     [](const ast_dataitem_t& i) {
         // 0x1000 is 4096 steps of 1/256 NM, which is 16, and 0x4000 is 16384 steps of 360/65536
         // degrees, which is 90. The far end row below holds 65535 steps, just short of 256 and
         // 360, and only the rounding to one decimal shows the full figures.
         const auto v = ast_dataitem_048_040_decode(i);
         EXPECT_EQ(v.rho_raw, 4096);
         EXPECT_EQ(v.theta_raw, 16384);
         EXPECT_EQ(v.rho_lsb, 0.00390625);
         EXPECT_EQ(v.theta_lsb, 0.0054931640625);
     }},
    {"040 far end", 48040, "FF FF FF FF", "RHO:256.0 THETA:360.0", {}, nullptr},
    {"042",
     48042,
     "FF 80 00 80",
     "X:-1852.0 Y:1852.0 LSB:M",
     {row({"Octet[1-2]", "X LSB:1/128NM", "-128"}), row({"Octet[2-3]", "Y LSB:NM", "1.00"})},
     nullptr},
    {"050",
     48050,
     "C2 9C",
     "MODE_2:1234 NOT_VALIDATED GARBLED",
     {row({"Bit[4-6]", "CODE-A", "1"}), row({"Bit[13-15]", "CODE-D", "4"})},
     [](const ast_dataitem_t& i) {
         // 0xC29C is 1 1 0 0 followed by 001 010 011 100. The four code digits are octal, hence
         // the literal with a leading zero. The sum of 2 stands for v and g set with l clear.
         const auto v = ast_dataitem_048_050_decode(i);
         EXPECT_EQ(v.code, 01234);
         EXPECT_EQ(v.v + v.g + v.l, 2);
     }},
    {"050 smoothed", 48050, "27 77", "MODE_2:3567 SMOOTHED", {}, nullptr},
    {"110 negative",
     48110,
     "3F FF",
     "H:-25 LSB:FT",
     {row({"Octet[1-2]", "HEIGHT (LSB=FT)", "-25"})},
     nullptr},
    {"110 spare bits set", 48110, "C0 01", "H:25 LSB:FT", {}, nullptr},
    {"110 metres",
     48110,
     "00 64",
     "H:2500 LSB:FT",
     {row({"Octet[1-2]", "HEIGHT (LSB=M)", "762"})},
     nullptr},
    {"170 two octets",
     48170,
     "41 80",
     "TYPE:SSR",
     {row({"Bit[1-2]", "RAD", "TRACK_TYPE", "SSR"}), row({"Bit[7]", "FX", "FIELD_EXTENSION", "1"})},
     [](const ast_dataitem_t& i) {
         // 0x41 is 0 10 0 0 00 1: rad 2, cdm 0 and an extension to the second octet, which adds
         // nothing to the summary. In the next row 0x8A is 1 00 0 1 01 0: tentative, combined and
         // climbing.
         const auto v = ast_dataitem_048_170_decode(i);
         EXPECT_EQ(v.rad, 2);
         EXPECT_EQ(v.cdm, 0);
     }},
    {"170 climbing tentative",
     48170,
     "8A",
     "TYPE:CMB",
     {row({"Bit[5-6]", "CDM", "VERTICAL_MANOEUVRE", "CLIMBING"}),
      row({"Bit[0]", "CNF", "TENTATIVE", "1"})},
     nullptr},
    {"210",
     48210,
     "80 80 10 10",
     "X:1.00 Y:1.00 V:3.52 H:1.41",
     {row({"Octet[2]", "SIGMA(V) LSB:0.22Knot", "16"}),
      row({"Octet[3]", "SIGMA(H) LSB:Deg", "1.406250"})},
     nullptr},
    {"230",
     48230,
     "20 F5",
     "FS:AIR",
     {row({"Bit[0-2]", "COM", "COMMUNICATION_CAPABILITY", "COMM-A COMM-B"}),
      row({"Bit[9]", "ARC", "ALTITUDE_REPORTING_CAPABILITY", "25FT"}),
      row({"Bit[11]", "B1A", "BDS10_BIT16", "00000001"}),
      row({"Bit[12-15]", "B1B", "BDS10_BIT37-40", "00000101"})},
     [](const ast_dataitem_t& i) {
         // 0x20 is 001 000 0 0, so com is 1 and stat 0. In 0xF5 the first four bits are single
         // flags, all set, and the last four are b1b, 0101 or 5.
         const auto v = ast_dataitem_048_230_decode(i);
         EXPECT_EQ(v.com, 1);
         EXPECT_EQ(v.stat, 0);
         EXPECT_EQ(v.mssc, 1);
         EXPECT_EQ(v.b1b, 5);
     }},
    {"260",
     48260,
     "30 00 00 00 00 00 00",
     "BDS:3,0",
     {"BDS 3,0"},
     [](const ast_dataitem_t& i) {
         const auto v = ast_dataitem_048_260_decode(i);
         EXPECT_EQ(v.present, 1);
         // The register number comes from the first octet of the item, and the register then
         // covers all seven octets, that one included.
         EXPECT_EQ(v.bds.code, 0x30u);
         EXPECT_EQ(v.bds.length, 7u);
     }},
    {"130 SRR only",
     48130,
     "40 05",
     "SUBFIELDS:01/07",
     {},
     [](const ast_dataitem_t& i) {
         const auto v = ast_dataitem_048_130_decode(i);
         EXPECT_EQ(v.present, 1);
         EXPECT_EQ(v.srl_present, 0);
         // The step of 360/8192 degrees is filled in although the subfield is absent, so a nonzero
         // LSB does not mean that there is a value. Use srl_present for that.
         EXPECT_EQ(v.srl_lsb, 0.0439453125);
         EXPECT_EQ(v.srr_present, 1);
         EXPECT_EQ(v.srr, 5);
     }},
    {"130 SRL SAM",
     48130,
     "A0 18 C9",
     "SUBFIELDS:02/07",
     {},
     [](const ast_dataitem_t& i) {
         // 0xA0 announces subfields 1 and 3. 0x18 is 24 steps, about 1.05 degrees. 0xC9 is a
         // signed octet: 201 - 256 = -55.
         const auto v = ast_dataitem_048_130_decode(i);
         EXPECT_EQ(v.srl_raw, 24);
         EXPECT_DOUBLE_EQ(v.srl, 24 * 0.0439453125);
         EXPECT_EQ(v.sam_present, 1);
         EXPECT_EQ(v.sam, -55);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, Cat048Items, testing::ValuesIn(kItemCases),
                         [](const testing::TestParamInfo<ItemCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name and wants each name once, so "020 one octet" becomes
                             // 020_one_octet. The cast to unsigned char is needed because isalnum
                             // is undefined for negative values.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Every own decoder refuses what is not its item: another id, not sized, a wrong
// length; its texts are then empty.
TEST(Cat048Items, UnusableItemsGiveDefaults)
{
    using Text = void (*)(char*, size_t, ast_dataitem_t);
    // One array serves all the cases; each of them states its own length, which never exceeds
    // these seven octets.
    const Octets seven = hex("30 00 00 00 00 00 00");
    const struct
    {
        Text summary, detail;
        uint32_t id;
        size_t length;
        bool valid;
    } cases[] = {
        {ast_dataitem_048_040_get_summary, ast_dataitem_048_040_get_detail_html, 48040, 3, true},
        {ast_dataitem_048_040_get_summary, ast_dataitem_048_040_get_detail_html, 48040, 4, false},
        {ast_dataitem_048_040_get_summary, ast_dataitem_048_040_get_detail_html, 48042, 4, true},
        {ast_dataitem_048_050_get_summary, ast_dataitem_048_050_get_detail_html, 48050, 3, true},
        {ast_dataitem_048_110_get_summary, ast_dataitem_048_110_get_detail_html, 48110, 1, true},
        {ast_dataitem_048_210_get_summary, ast_dataitem_048_210_get_detail_html, 48210, 5, true},
        {ast_dataitem_048_230_get_summary, ast_dataitem_048_230_get_detail_html, 48230, 1, true},
        {ast_dataitem_048_260_get_summary, ast_dataitem_048_260_get_detail_html, 48260, 6, true},
        {ast_dataitem_048_020_get_summary, ast_dataitem_048_020_get_detail_html, 48020, 1, false},
        {ast_dataitem_048_020_get_summary, ast_dataitem_048_020_get_detail_html, 48170, 1, true},
        {ast_dataitem_048_030_get_summary, ast_dataitem_048_030_get_detail_html, 48030, 0, true},
        {ast_dataitem_048_170_get_summary, ast_dataitem_048_170_get_detail_html, 48020, 1, true},
    };
    for (const auto& c : cases) {
        const ast_dataitem_t item{seven.data(), c.length, c.id, static_cast<uint8_t>(c.valid)};
        // Starts as "x" so that a summary writer which returns without touching the buffer is
        // caught. A refusal has to write an empty string.
        char text[512] = "x";
        c.summary(text, sizeof text, item);
        EXPECT_STREQ(text, "") << c.id << " length " << c.length;
        c.detail(text, sizeof text, item);
        EXPECT_STREQ(text, "") << c.id << " length " << c.length;
    }
    // Four octets is the right length for I048/040, so only the id can be the reason for refusing
    // it.
    const Octets four = hex("10 00 40 00");
    EXPECT_EQ(ast_dataitem_048_040_decode(item_of(48042, four)).present, 0);
    // A refused value still carries its defaults: the LSB here, channel 1 and rad 3 in the next
    // lines. They look like data, so present has to be read first.
    EXPECT_EQ(ast_dataitem_048_040_decode(item_of(48042, four)).rho_lsb, 0.00390625);
    EXPECT_EQ(ast_dataitem_048_020_decode(item_of(48170, four)).rdp, 1);
    EXPECT_EQ(ast_dataitem_048_170_decode(item_of(48020, four)).rad, 3);
    // I048/042 is read by its length whatever id it carries.
    EXPECT_EQ(ast_dataitem_048_042_decode(item_of(48040, four)).present, 1);
    // One octet short of the seven that I048/260 needs, with the right id.
    const auto shorter = ast_dataitem_048_260_decode(ast_dataitem_t{seven.data(), 6, 48260, 1});
    EXPECT_EQ(shorter.present, 0);
}

TEST(Cat048Items, UndefinedCapabilityAndStatusAreLoggedAndKept)
{
    // The undefined codes do not come out as their raw bits: 0xC0 holds 6 in the com bits and
    // gives 7, and 0x1C holds 7 in the stat bits and gives 8. The item stays present, so only the
    // value and the log show the problem.
    const struct
    {
        const char* octets;
        int com, stat;
        const char* line;
        const char* summary;
    } cases[] = {
        {"C0 00", 7, 0, "I048/230: Communication Capability Undefined.", "FS:AIR"},
        {"1C 00", 0, 8, "I048/230: Flight Status Undefined.", "FS:UNDEFINED"},
    };
    for (const auto& c : cases) {
        const Octets octets = hex(c.octets);
        const ast_dataitem_t item = item_of(48230, octets);
        kit::LogCapture log;
        const auto v = ast_dataitem_048_230_decode(item);
        EXPECT_EQ(v.present, 1);
        EXPECT_EQ(v.com, c.com);
        EXPECT_EQ(v.stat, c.stat);
        // The capture was opened just before the decoder ran, so the count is exact: one decode,
        // one warning.
        EXPECT_EQ(log.count(AST_LOG_WARNING, c.line), 1u) << log.dump();
        EXPECT_EQ(summary_of(item), c.summary);
        EXPECT_NE(detail_of(item).find("UNDEFINED"), std::string::npos);
        // The summary and the detail each decode the item again and repeat the warning, 1 + 1 + 1
        // = 3. Keep the order of these calls, since the counts depend on it.
        EXPECT_EQ(log.count(AST_LOG_WARNING, c.line), 3u);
    }
}

// Items handed in directly may be longer than their typed value can hold.
TEST(Cat048Items, LongItemsAreClampedToTheValue)
{
    Octets thirty(30);
    for (size_t k = 0; k < thirty.size(); ++k)
        thirty[k] = static_cast<uint8_t>((k + 1) << 1 | (k + 1 < thirty.size()));
    const ast_dataitem_048_030_t v = ast_dataitem_048_030_decode(item_of(48030, thirty));
    ASSERT_EQ(v.present, 1);
    // The item is accepted and cut to the 23 codes the value can hold. The codes 24 to 30 are
    // dropped, and count gives what is stored, not what the item held.
    EXPECT_EQ(v.count, AST_048_030_MAX_CODES);
    EXPECT_EQ(v.codes[0], 1);
    EXPECT_EQ(v.codes[22], 23);
    const std::string detail = detail_of(item_of(48030, thirty));
    EXPECT_NE(detail.find(row({"23", "Plot potentially caused by Wind Turbine"})),
              std::string::npos);
    // The detail is limited in the same way as the value, so code 24 must not appear in it.
    EXPECT_EQ(detail.find(row({"24", "Not defined; unknown"})), std::string::npos);
    // The size rule itself never makes an item longer than 23 octets.
    EXPECT_EQ(ast_dataitem_get_size(thirty.data(), thirty.size(), 48030), 30u);
}

// I048/120's raw Doppler subfield repeats as often as its REP octet says.
TEST(Cat048Items, RadialDopplerSpeedFollowsItsRepetitions)
{
    // A repetition has 6 octets and the REP octet counts as part of the subfield, so n repetitions
    // take 1 + 6n: 7 for one, 13 for two. The third case adds the presence octet and the first
    // subfield: 1 + 2 + 13 = 16.
    const struct
    {
        const char* octets;
        uint64_t size;
        uint64_t rds_size;
    } cases[] = {
        {"80 12 34", 3, 0},
        {"40 01 11 22 33 44 55 66", 8, 7},
        {"C0 12 34 02 11 22 33 44 55 66 11 22 33 44 55 66", 16, 13},
        {"40 02 11 22 33 44 55 66", 0, 0}, // the second repetition is missing
    };
    for (const auto& c : cases) {
        const Octets octets = hex(c.octets);
        EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), 48120), c.size) << c.octets;
        // Size 0 means that the item cannot be measured, so there is nothing to split.
        if (c.size == 0)
            continue;
        ast_subfields_t split{};
        const ast_dataitem_value_t v =
            ast_dataitem_decode(&split, sizeof split, item_of(48120, octets));
        ASSERT_EQ(v.present, 1);
        // Guards the index below. The slot of the second subfield exists even when it is absent,
        // as in the first case, where its length is 0.
        ASSERT_GE(split.count, 2u);
        EXPECT_EQ(split.subfields[1].length, c.rds_size);
        // Filled with "x" so that the comparison fails if the writer leaves the buffer alone. This
        // subfield has no text, whether it is present or not.
        char text[64] = "x";
        ast_subfield_get_summary(text, sizeof text, item_of(48120, octets), 48120002);
        EXPECT_STREQ(text, "");
    }
    const Octets rds = hex("02 11 22 33 44 55 66 11 22 33 44 55 66");
    EXPECT_EQ(ast_subfield_048_120_get_size(rds.data(), rds.size(), 48120002), 13u);
    // Two repetitions need 13 octets. With 12 the answer is 0, not the size of the one that fits.
    EXPECT_EQ(ast_subfield_048_120_get_size(rds.data(), 12, 48120002), 0u);
    EXPECT_EQ(ast_subfield_048_120_get_size(rds.data(), rds.size(), 48120001), 2u);
    // The id belongs to a subfield of another item, which is answered with 0 even though there are
    // octets enough.
    EXPECT_EQ(ast_subfield_048_120_get_size(rds.data(), rds.size(), 48130002), 0u);
    EXPECT_STREQ(ast_subfield_get_id(48120002), "RDS");
    EXPECT_STREQ(ast_subfield_get_name(48120001), "Calculated Doppler Speed");
    EXPECT_STREQ(ast_subfield_get_name(48120003), "UNKNOWN_SUBFIELD_NAME");
}

TEST(Cat048Items, PlotCharacteristicsSubfields)
{
    // 0xE2 is 1110001 0: subfields 1, 2, 3 and 7, one octet each after the presence octet, 5 in
    // all. Subfield 5 is absent and has an empty summary, while 7 is present without a text of its
    // own.
    const Octets octets = hex("E2 18 05 C9 07");
    const ast_dataitem_t item = item_of(48130, octets);
    const struct
    {
        uint32_t subfield;
        const char* code;
        const char* name;
        const char* summary;
    } cases[] = {
        {48130001, "SRL", "SSR Plot Runlength", "1.05 LSB=DEG"},
        {48130002, "SRR", "Number of Received Replies for (M)SSR", "5"},
        {48130003, "SAM", "Amplitude of (M)SSR Reply", "-55 LSB=DBM"},
        {48130005, "PAM", "Amplitude of Primary Plot ", ""},
        {48130007, "APD", "Difference in Azimuth between PSR and SSR plot", "NOT_IMPLEMENTED"},
        {48130008, "---", "UNKNOWN_SUBFIELD_NAME", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ast_subfield_048_130_get_id(c.subfield), c.code);
        EXPECT_STREQ(ast_subfield_get_name(c.subfield), c.name);
        char text[64];
        ast_subfield_048_130_get_summary(text, sizeof text, item, c.subfield);
        EXPECT_STREQ(text, c.summary) << c.subfield;
        ast_subfield_048_130_get_detail_html(text, sizeof text, item, c.subfield);
        EXPECT_STREQ(text, "");
    }
    // Asks for a subfield that the item above does not contain: the size follows from the subfield
    // id and the octets left, not from the presence bits. An eighth subfield does not exist and
    // gives 0.
    EXPECT_EQ(ast_subfield_048_130_get_size(octets.data(), 1, 48130004), 1u);
    EXPECT_EQ(ast_subfield_048_130_get_size(octets.data(), 1, 48130008), 0u);
}

// ---------------------------------------------------------------- encoders

TEST(Cat048Encode, OwnEncodersByTable)
{
    ast_dataitem_048_020_t all_zero;
    ast_dataitem_048_020_init(&all_zero);
    // Encoders refuse a value that is not marked present, as the absent case of I048/050 shows, so
    // each value built by hand needs this after its init call.
    all_zero.present = 1;
    ast_dataitem_048_020_t me_only = all_zero;
    // A flag of the second octet makes the encoder write both octets: 01 is the bare extension
    // bit, 10 the me bit.
    me_only.me = 1;
    ast_dataitem_048_020_t odd_type = all_zero;
    // 9 does not fit the three type bits and is written as 0, with nothing spilling into the
    // neighbours. rdp 2 gives 0x08 and spi gives 0x04, together 0x0C.
    odd_type.typ = 9;
    odd_type.rdp = 2;
    odd_type.spi = 1;
    ast_dataitem_048_020_t wide_flags = all_zero; // flags beyond 0/1 stay in their bit
    // Only the lowest bit of a flag counts: sim 2 is written as 0 and tst 3 as 1, which gives 01
    // 80.
    wide_flags.sim = 2;
    wide_flags.tst = 3;
    ast_dataitem_048_020_t iff = all_zero;
    // Type 5 and the extension bit make 0xA1; tst is 0x80 and the two-bit value 3 sits above the
    // extension bit as 0x06, together 0x86.
    iff.typ = 5;
    iff.foe_fri = 3;
    iff.tst = 1;

    ast_dataitem_048_040_t from_values;
    ast_dataitem_048_040_init(&from_values);
    from_values.present = 1;
    from_values.rho = 16.0;
    from_values.theta = 0.0;
    from_values.rho_raw = 1; // ignored when a value is set
    ast_dataitem_048_040_t from_raws = from_values;
    // With rho and theta both zero the encoder takes the raw fields instead, so this value encodes
    // to 10 00 40 00.
    from_raws.rho = 0.0;
    from_raws.rho_raw = 0x1000;
    from_raws.theta_raw = 0x4000;
    ast_dataitem_048_040_t north = from_values;
    // 359.999 degrees is about 65535.8 steps and rounds to 65536, which no longer fits 16 bits. It
    // wraps to 0, the same direction, and is not refused as a distance beyond the range would be.
    north.theta = 359.999;
    ast_dataitem_048_040_t too_far = from_values;
    // 300 * 256 = 76800 steps is more than 65535. A distance cannot wrap as an angle can, so the
    // encoder has to refuse it.
    too_far.rho = 300.0;
    ast_dataitem_048_040_t not_a_number = from_values;
    // NaN compares false with everything, so an encoder cannot rely on a plain check for too large
    // or too small to stop it.
    not_a_number.theta = std::nan("");

    ast_dataitem_048_050_t mode2;
    ast_dataitem_048_050_init(&mode2);
    mode2.present = 1;
    mode2.v = 1;
    mode2.g = 1;
    mode2.code = 01234;
    ast_dataitem_048_050_t negative = mode2;
    negative.code = -1;
    ast_dataitem_048_050_t absent = mode2;
    absent.present = 0;

    const struct
    {
        const char* what;
        uint32_t id;
        const void* value;
        // The size told to the encoder, not the size of the real buffer. I048/020 asks for room
        // for two octets even when its result has one: the zero value with a buffer of 1 is
        // refused.
        size_t buffer;
        const char* expected; // null: refused
    } cases[] = {
        {"020 zero", 48020, &all_zero, 2, "00"},
        {"020 ME", 48020, &me_only, 2, "01 10"},
        {"020 type out of range", 48020, &odd_type, 2, "0C"},
        {"020 IFF no reply", 48020, &iff, 8, "A1 86"},
        {"020 wide flags", 48020, &wide_flags, 2, "01 80"},
        {"020 short buffer", 48020, &all_zero, 1, nullptr},
        {"040 values", 48040, &from_values, 4, "10 00 00 00"},
        {"040 raws", 48040, &from_raws, 4, "10 00 40 00"},
        {"040 almost north", 48040, &north, 4, "10 00 00 00"},
        {"040 beyond range", 48040, &too_far, 4, nullptr},
        {"040 NaN", 48040, &not_a_number, 4, nullptr},
        {"040 short buffer", 48040, &from_values, 3, nullptr},
        {"050", 48050, &mode2, 2, "C2 9C"},
        {"050 negative code", 48050, &negative, 2, nullptr},
        {"050 absent", 48050, &absent, 2, nullptr},
        {"050 short buffer", 48050, &mode2, 1, nullptr},
    };
    for (const auto& c : cases) {
        uint8_t buffer[8] = {};
        // The entry holds a pointer to non-const, so the pointer from the table has to be cast.
        // The values it points to are not const objects themselves.
        const ast_dataitem_entry_t entry{1, static_cast<int32_t>(c.id), const_cast<void*>(c.value)};
        const ast_dataitem_t out = ast_dataitem_encode(buffer, c.buffer, entry);
        // The id and the data pointer are filled in for a refusal as well. Only valid tells
        // whether there is an encoded item.
        EXPECT_EQ(out.id, c.id) << c.what;
        EXPECT_EQ(out.data, buffer) << c.what;
        if (c.expected == nullptr) {
            EXPECT_EQ(out.valid, 0) << c.what;
            continue;
        }
        ASSERT_EQ(out.valid, 1) << c.what;
        EXPECT_EQ(kit::to_hex(buffer, out.length), kit::to_hex(hex(c.expected))) << c.what;
    }
    // A null buffer is refused even when the size passed with it would be enough.
    EXPECT_EQ(ast_dataitem_048_020_encode(nullptr, 2, &all_zero).valid, 0);
    EXPECT_EQ(ast_dataitem_048_050_encode(nullptr, 2, &mode2).valid, 0);
}

// Every own encoder gives back the octets its decoder read.
TEST(Cat048Encode, DecodedValuesEncodeToTheSameOctets)
{
    // The values sit at the edges on purpose. For I048/040, 00 01 is a single step and FF FF the
    // largest; both pass through a double and must neither vanish nor wrap. F5 9E fills the
    // multi-bit fields of I048/020, and 2F FF is code 7777.
    const struct
    {
        uint32_t id;
        const char* octets;
    } cases[] = {
        {48020, "4A"},          {48020, "4B 92"},       {48020, "F5 9E"}, {48040, "10 00 40 00"},
        {48040, "FF FF FF FF"}, {48040, "00 01 00 01"}, {48050, "C2 9C"}, {48050, "2F FF"},
    };
    for (const auto& c : cases) {
        const Octets octets = hex(c.octets);
        const ast_dataitem_t item = item_of(c.id, octets);
        // Untyped storage for whichever structure belongs to the id. The decoder is told the size
        // and refuses a value that would not fit.
        std::vector<uint8_t> value(512);
        ASSERT_EQ(ast_dataitem_decode(value.data(), value.size(), item).present, 1) << c.octets;
        uint8_t buffer[8] = {};
        const ast_dataitem_t out =
            ast_dataitem_encode(buffer, sizeof buffer,
                                ast_dataitem_entry_t{1, static_cast<int32_t>(c.id), value.data()});
        ASSERT_EQ(out.valid, 1) << c.octets;
        EXPECT_EQ(kit::to_hex(buffer, out.length), kit::to_hex(octets)) << c.id;
    }
}

// ---------------------------------------------------------------- records

// Records under the standard profile. FSPEC bits, octet 1: 010 140 020 040 070 090 130;
// octet 2: 220 240 250 161 042 200 170; octet 3: 210 030 080 100 110 120 230;
// octet 4: 260 055 050 065 060 SPF REF.
struct Record
{
    // The octets are stored beside the record so that the decoded input lives exactly as long as
    // the record does.
    Octets octets;
    ast_datarecord_t record;
};
std::unique_ptr<Record> record_of(const char* text, int category = 48)
{
    // Decoding happens after the octets have reached their final place, so the record never refers
    // to a temporary.
    auto r = std::make_unique<Record>();
    r->octets = hex(text);
    r->record =
        ast_datarecord_decode(r->octets.data(), r->octets.size(), category, AST_UAP_STANDARD);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ(r->record.valid, 1) << text;
    // All octets must have been used. This catches a test string whose presence bits do not match
    // the items written after them.
    EXPECT_EQ(r->record.length, r->octets.size()) << text;
    return r;
}

// BDS 4,0 with only the FMS selected altitude (35008 ft); with both (MCP 32000 ft).
constexpr const char* kBds40Fms = "00 06 23 00 00 00 00 40";
// The first bit of 0xBE86 is the status of the MCP altitude, and the next 12 bits hold 2000 steps
// of 16 ft, which is 32000. The FMS part behind it holds 2188 steps, 35008 ft. The last octet, 40,
// names the register.
constexpr const char* kBds40Both = "BE 86 23 00 00 00 00 40";
// Both status bits are clear; only the register number at the end is left.
constexpr const char* kBds40None = "00 00 00 00 00 00 00 40";
// BDS 5,0 with a true track of 90 degrees.
constexpr const char* kBds50Track90 = "00 14 00 00 00 00 00 50";

TEST(Cat048Records, Getters)
{
    // 0xC1 is 010, 140 and an extension; 0x20 in the second octet is I048/250. The octet before
    // the registers is their number, 01 here and 02 where two follow.
    const std::string mb_fms = std::string("C1 20 0102 123456 ") + "01 " + kBds40Fms;
    const std::string mb_both = std::string("81 20 0102 02 ") + kBds40Both + " " + kBds50Track90;
    // A second BDS 4,0 with a good FMS altitude follows the empty one. The getter settles on the
    // first register of that kind and does not search on, so the result is invalid.
    const std::string mb_none = std::string("81 20 0102 02 ") + kBds40None + " " + kBds40Fms;
    // The register has the track status bit set, a clear sign bit and 512 of 1024 steps of 90/512
    // degrees, which gives 90.
    const std::string mb_track = std::string("81 20 0102 01 ") + kBds50Track90;
    const struct
    {
        const char* what;
        std::string record;
        std::function<void(const ast_datarecord_t&)> check;
    } cases[] = {
        {"010 and 140 only", "C0 0102 123456",
         [](const ast_datarecord_t& r) {
             // Without I048/161 a target report counts as a plot; the case further down that
             // carries a track number is classed as a track.
             EXPECT_EQ(ast_datarecord_get_msgtype(r).type, AST_MSGTYPE_PLOT);
             EXPECT_EQ(ast_datarecord_get_msgtype(r).valid, 1);
             const auto tn = ast_datarecord_get_tracknum(r);
             EXPECT_EQ(tn.valid, 0);
             // Absent numbers are returned as -1 and not as 0, which could be a real value.
             EXPECT_EQ(tn.tracknum, -1);
             EXPECT_EQ(ast_datarecord_get_flightlevel(r).valid, 0);
             const auto s = ast_datarecord_get_sacsic(r);
             EXPECT_EQ(s.valid, 1);
             EXPECT_EQ(s.sac, 1);
             EXPECT_EQ(s.sic, 2);
             const auto t = ast_datarecord_get_timeofday(r);
             EXPECT_EQ(t.valid, 1);
             // Integer division drops the fraction on purpose: 1193046 / 128 is 9320 whole
             // seconds, and the milliseconds are a separate member.
             EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 0x123456 / 128);
             EXPECT_EQ(ast_datarecord_get_squawk(r).code, -1);
             EXPECT_EQ(ast_datarecord_get_icaoaddr(r).address, -1);
             EXPECT_EQ(ast_datarecord_get_callsign(r).valid, 0);
             EXPECT_EQ(ast_datarecord_get_polarcoord(r).valid, 0);
             const auto h = ast_datarecord_get_heading(r);
             EXPECT_EQ(h.valid, 0);
             EXPECT_EQ(h.heading, -1.0);
             EXPECT_EQ(h.track, -1.0);
         }},
        {"flight level 350", "04 0578",
         [](const ast_datarecord_t& r) {
             // 0x0578 is 1400 quarter flight levels, 350 or 35000 ft. The getter returns feet.
             const auto fl = ast_datarecord_get_flightlevel(r);
             EXPECT_EQ(fl.valid, 1);
             EXPECT_EQ(fl.value, 35000.0);
         }},
        {"not validated level", "04 8578",
         [](const ast_datarecord_t& r) {
             // The top bit says that the level is not validated. It neither enters the value nor
             // makes it invalid, in contrast to the garbled bit in the cases below.
             EXPECT_EQ(ast_datarecord_get_flightlevel(r).value, 35000.0);
             EXPECT_EQ(ast_datarecord_get_flightlevel(r).valid, 1);
         }},
        {"negative level", "04 3FFC",
         [](const ast_datarecord_t& r) {
             // The level is a signed 14-bit number: 0x3FFC is -4 quarter levels, which is -100 ft.
             EXPECT_EQ(ast_datarecord_get_flightlevel(r).value, -100.0);
         }},
        {"garbled level", "04 4578",
         [](const ast_datarecord_t& r) { EXPECT_EQ(ast_datarecord_get_flightlevel(r).valid, 0); }},
        // A 3D radar's height is no flight level: it never stands in for a garbled one.
        {"garbled level and a 3D height", "85 01 08 0102 4578 0028",
         [](const ast_datarecord_t& r) { EXPECT_EQ(ast_datarecord_get_flightlevel(r).valid, 0); }},
        {"3D height without a level", "81 01 08 0102 0064",
         [](const ast_datarecord_t& r) {
             // The height is used only because I048/090 is missing altogether: 100 steps of 25 ft
             // are 2500 ft. The case above has both items and stays invalid.
             const auto fl = ast_datarecord_get_flightlevel(r);
             EXPECT_EQ(fl.valid, 1);
             EXPECT_EQ(fl.value, 2500.0);
         }},
        {"track, squawk, address, callsign, polar",
         "9D D0 0102 10004000 2A3B 0578 3C4A5B 481376820820 0123",
         [](const ast_datarecord_t& r) {
             EXPECT_EQ(ast_datarecord_get_msgtype(r).type, AST_MSGTYPE_TRACK);
             EXPECT_EQ(ast_datarecord_get_tracknum(r).tracknum, 0x123);
             const auto sq = ast_datarecord_get_squawk(r);
             EXPECT_EQ(sq.valid, 1);
             // 0x2A3B without its upper four bits is 0xA3B, octal 5073. The code is kept as a
             // number, and the bit 0x2000 becomes not_last_scan.
             EXPECT_EQ(sq.code, 0xA3B);
             EXPECT_EQ(sq.not_last_scan, 1);
             EXPECT_EQ(sq.garbled, 0);
             EXPECT_EQ(ast_datarecord_get_icaoaddr(r).address, 0x3C4A5B);
             // The octets hold RAM6 and four blanks in 6-bit characters. Comparing four characters
             // leaves the padding open.
             EXPECT_EQ(std::string(ast_datarecord_get_callsign(r).callsign).substr(0, 4), "RAM6");
             const auto p = ast_datarecord_get_polarcoord(r);
             EXPECT_EQ(p.valid, 1);
             EXPECT_EQ(p.rho, 16.0);
             EXPECT_EQ(p.theta, 90.0);
         }},
        {"selected altitude FMS", mb_fms,
         [](const ast_datarecord_t& r) {
             // The MCP status bit is clear in this register, so the getter falls back to the FMS
             // altitude.
             const auto a = ast_datarecord_get_selaltitude(r);
             EXPECT_EQ(a.valid, 1);
             EXPECT_EQ(a.value, 35008.0);
         }},
        {"selected altitude MCP wins, track from BDS 5,0", mb_both,
         [](const ast_datarecord_t& r) {
             EXPECT_EQ(ast_datarecord_get_selaltitude(r).value, 32000.0);
             const auto h = ast_datarecord_get_heading(r);
             EXPECT_EQ(h.valid, 1);
             // Heading and track have flags of their own, and valid needs only one of them. Here
             // heading stays at -1 while track is usable, so a caller has to test the flag of the
             // one it reads.
             EXPECT_EQ(h.heading_valid, 0);
             EXPECT_EQ(h.heading, -1.0);
             EXPECT_EQ(h.track_valid, 1);
             EXPECT_EQ(h.track, 90.0);
         }},
        {"first BDS 4,0 without status", mb_none,
         [](const ast_datarecord_t& r) { EXPECT_EQ(ast_datarecord_get_selaltitude(r).valid, 0); }},
        {"track only", mb_track,
         [](const ast_datarecord_t& r) {
             EXPECT_EQ(ast_datarecord_get_selaltitude(r).valid, 0);
             EXPECT_EQ(ast_datarecord_get_heading(r).track, 90.0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the octets and the record alive while the check runs.
        const auto r = record_of(c.record.c_str());
        c.check(r->record);
    }
}

TEST(Cat048Records, InvalidRecordsAndOtherCategoriesGiveNothing)
{
    auto r = record_of("C0 0102 123456");
    // A good record with only its flag cleared, so nothing but that flag can cause the refusals.
    ast_datarecord_t invalid = r->record;
    invalid.valid = 0;
    EXPECT_EQ(ast_datarecord_048_get_sacsic(invalid).sac, -1);
    EXPECT_EQ(ast_datarecord_048_get_msgtype(invalid).valid, 0);
    EXPECT_EQ(ast_datarecord_048_get_flightlevel(invalid).valid, 0);
    // Opened after the getters, so the empty log at the end speaks for the two disassemblies only:
    // a refused record is not reported.
    kit::LogCapture log;
    EXPECT_EQ(ast_datarecord_048_disassemble(invalid).valid, 0);
    ast_datarecord_t other = r->record;
    other.category = 34;
    const ast_cat048_t none = ast_datarecord_048_disassemble(other);
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.i048_010.present, 0);
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

TEST(Cat048Records, DisassemblyFillsMembersAndSkipsDoppler)
{
    // 010, 020, 040, 090 garbled, 130; 161, 170; 110, 120, 230
    const auto r =
        record_of("B7 13 0E 0102 A0 10004000 4578 4005 0123 40 0064 40 01 11 22 33 44 55 66 2000");
    kit::LogCapture log;
    const ast_cat048_t c = ast_datarecord_048_disassemble(r->record);
    EXPECT_EQ(c.valid, 1);
    // I048/120 has no member in the flat structure. It is skipped with exactly one debug line, and
    // the items after it, such as I048/230, are still filled.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I048/120."), 1u)
        << log.dump();
    EXPECT_EQ(c.i048_010.present, 1);
    EXPECT_EQ(c.i048_020.typ, 5);
    EXPECT_EQ(c.i048_040.rho, 16.0);
    // A garbled Mode C is kept with its flag: the user decides, and assembly writes it back.
    EXPECT_EQ(c.i048_090.present, 1);
    EXPECT_EQ(c.i048_090.garbled, 1);
    // This is the raw count of quarter levels, not feet: 0x578 is 1400, flight level 350.
    EXPECT_EQ(c.i048_090.value, 0x578);
    EXPECT_EQ(c.i048_130.srr, 5);
    EXPECT_EQ(c.i048_161.track_number, 0x123u);
    EXPECT_EQ(c.i048_170.rad, 2);
    EXPECT_EQ(c.i048_110.height, 2500);
    EXPECT_EQ(c.i048_230.com, 1);
    // Members of absent items stay all zero, defaults included.
    EXPECT_EQ(c.i048_210.present, 0);
    // A direct call of an item decoder fills in the LSB even when it refuses the item. Here no
    // decoder ran for the absent item, so even the LSB is zero.
    EXPECT_EQ(c.i048_210.sigma_x_lsb, 0.0);
    EXPECT_EQ(c.i048_050.present, 0);
    EXPECT_EQ(c.i048_250.present, 0);
}

TEST(Cat048Records, AssemblyCarriesTheEncodableItems)
{
    // 010 140 020 040 070 090 130 | 220 240 250 161 042 200 170 | 210 030 080 100 110 . 230 | 260 .
    // 050
    const std::string all = std::string("FF FF FB A0 ") +
                            "0102 123456 4B92 10004000 0A3B 0578 4005 " +
                            "3C4A5B 481376820820 01 " + kBds40Fms + " 0123 FF800080 01000800 40 " +
                            "80801010 0316 0000 00000000 0064 2000 " + "30 00 00 00 00 00 00 C29C";
    const auto r = record_of(all.c_str());
    // The record holds every item of the list above except 120 and the last octet's 055 and later
    // ones other than 050, so whatever is missing after assembly was left out by assembly.
    const ast_cat048_t c = ast_datarecord_048_disassemble(r->record);
    uint8_t buffer[256];
    const ast_datarecord_t out =
        ast_datarecord_048_assemble(buffer, sizeof buffer, c, AST_UAP_STANDARD);
    ASSERT_EQ(out.valid, 1);
    // Only the items with an encoder remain.
    const auto back = ast_datarecord_decode(buffer, sizeof buffer, 48, AST_UAP_STANDARD);
    // The decoder was given the whole buffer and not the assembled length. It finds the end of the
    // record from the presence bits and the item sizes, so the unused rest does no harm.
    ASSERT_EQ(back.valid, 1);
    std::vector<std::string> ids;
    for (uint64_t i = 0; i < back.item_count; ++i) {
        char name[16];
        ids.push_back(ast_dataitem_type_to_str(name, sizeof name, back.items[i].id));
    }
    // The items come in the order of the profile, not by number, which is why I048/050 is last.
    // These are the items with an encode capability in the binding table.
    EXPECT_EQ(ids, (std::vector<std::string>{"I048/010", "I048/140", "I048/020", "I048/040",
                                             "I048/070", "I048/090", "I048/220", "I048/240",
                                             "I048/161", "I048/200", "I048/050"}));
    // Pairs the items by id, because the positions differ once items have been dropped. The octets
    // must be identical, not just the values.
    for (uint64_t i = 0; i < back.item_count; ++i) {
        for (uint64_t j = 0; j < r->record.item_count; ++j) {
            if (r->record.items[j].id == back.items[i].id) {
                EXPECT_EQ(kit::to_hex(back.items[i].data, back.items[i].length),
                          kit::to_hex(r->record.items[j].data, r->record.items[j].length))
                    << back.items[i].id;
            }
        }
    }

    ast_cat048_t empty{};
    kit::LogCapture log;
    EXPECT_EQ(ast_datarecord_048_assemble(buffer, sizeof buffer, empty, AST_UAP_STANDARD).valid, 0);
    // Four octets cannot hold the record, and assembly refuses rather than write a shortened one.
    EXPECT_EQ(ast_datarecord_048_assemble(buffer, 4, c, AST_UAP_STANDARD).valid, 0);
}

TEST(Cat048Records, AssemblyWritesBackWhatItCanCarryOrRefuses)
{
    uint8_t buffer[64];
    // A garbled Mode C survives disassembly and assembly with its G flag (110 is not carried).
    const auto garbled = record_of("85 01 08 0102 4578 0028");
    const ast_cat048_t g = ast_datarecord_048_disassemble(garbled->record);
    const ast_datarecord_t back =
        ast_datarecord_048_assemble(buffer, sizeof buffer, g, AST_UAP_STANDARD);
    ASSERT_EQ(back.valid, 1);
    // The first octet changes from 85 to 84: without I048/110 no second presence octet is needed,
    // so the extension bit is clear.
    EXPECT_EQ(kit::to_hex(buffer, back.length), "84 01 02 45 78");

    // The track number has 12 bits: a larger one would be read back as another track.
    ast_cat048_t track{};
    // The rest of the structure is zero, so this is the only item that assembly sees.
    track.i048_161.present = 1;
    // 4095 is the largest number in 12 bits. 4096 would lose its top bit and read back as track 0,
    // so it has to be refused and not cut.
    for (const auto& [number, expected] :
         {std::pair<uint32_t, const char*>{4095, "10 0f ff"}, {4096, nullptr}, {5000, nullptr}}) {
        SCOPED_TRACE(number);
        track.i048_161.track_number = number;
        kit::LogCapture log;
        const ast_datarecord_t out =
            ast_datarecord_048_assemble(buffer, sizeof buffer, track, AST_UAP_STANDARD);
        if (expected == nullptr) {
            EXPECT_EQ(out.valid, 0);
        } else {
            ASSERT_EQ(out.valid, 1);
            // I048/161 stands in the second presence octet, so the first is 01, the extension bit
            // alone, and the second is 10.
            EXPECT_EQ(kit::to_hex(buffer, out.length), std::string("01 ") + expected);
        }
    }
}

// ---------------------------------------------------------------- real recordings

// The CAT048 blocks of the recordings, decoded one at a time into one reused block.
struct Recording
{
    std::vector<Octets> blocks;

    template <typename Visit>
    void each_record(Visit visit) const
    {
        // One block is allocated and then overwritten for each entry, so a record handed to visit
        // is good only during that call. A visitor has to copy what it wants to keep.
        auto block = std::make_unique<ast_datablock_t>();
        // The index counts on across blocks and files, so a record has the same number in every
        // pass over the recordings. The comparison with tshark relies on this.
        size_t index = 0;
        for (const auto& b : blocks) {
            ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
            EXPECT_EQ(block->valid, 1) << kit::to_hex(b);
            for (uint64_t i = 0; i < block->record_count; ++i)
                visit(block->records[i], index++);
        }
    }
};

std::unique_ptr<Recording> cat048_of(const std::vector<std::string>& files, std::string* missing)
{
    auto rec = std::make_unique<Recording>();
    for (const auto& f : files) {
        const std::string path = kit::data_file(f);
        // A missing recording gives null and the reason in missing, so that the caller can skip
        // the test. One absent file is enough, because a partial set would fall below the expected
        // record counts.
        if (path.empty()) {
            *missing = "recording " + f + " is not available (ORVEX_DATA_DIR)";
            return nullptr;
        }
        // A recording may mix categories. The first octet of a block is its category, and only
        // blocks of 48 are kept.
        for (auto& b : kit::split_blocks(kit::read_file(path)))
            if (!b.empty() && b[0] == 48)
                rec->blocks.push_back(std::move(b));
    }
    return rec;
}

const std::vector<std::string> kRecordings = {
    "asterix/cat048_bcn.ast", "asterix/mixed_001_002_008_019_020_034_048.ast",
    "asterix/single/cat048ed1.15.bin", "asterix/single/cat048ed1.23.bin"};

// Every record disassembles; the getters and the flat structure agree; assembly gives
// back the octets of every item it carries.
TEST(Cat048RealData, EveryRecordDisassemblesAndAssemblesBack)
{
    std::string missing;
    const auto rec = cat048_of(kRecordings, &missing);
    if (!rec)
        GTEST_SKIP() << missing;
    size_t records = 0, compared = 0;
    rec->each_record([&](const ast_datarecord_t& record, size_t) {
        ++records;
        const ast_datarecord_t* r = &record;
        // A failing ASSERT leaves only this lambda, so the loop goes on with the next record.
        ASSERT_EQ(r->valid, 1);
        const ast_cat048_t c = ast_datarecord_048_disassemble(*r);
        ASSERT_EQ(c.valid, 1);
        // The getter says -1 for an absent item while the flat structure holds zeros, so present
        // decides which of them to expect.
        EXPECT_EQ(ast_datarecord_get_sacsic(*r).sac, c.i048_010.present ? int(c.i048_010.sac) : -1);
        EXPECT_EQ(ast_datarecord_get_tracknum(*r).tracknum,
                  c.i048_161.present ? int(c.i048_161.track_number) : -1);
        uint8_t buffer[512];
        const ast_datarecord_t out =
            ast_datarecord_048_assemble(buffer, sizeof buffer, c, AST_UAP_STANDARD);
        if (out.valid != 1)
            return; // nothing the assembly carries
        const auto back = ast_datarecord_decode(buffer, sizeof buffer, 48, AST_UAP_STANDARD);
        ASSERT_EQ(back.valid, 1);
        for (uint64_t i = 0; i < back.item_count; ++i) {
            const ast_dataitem_t& mine = back.items[i];
            // Looks up the item with the same id in the source record. Finding none would mean
            // that assembly wrote an item the record never had.
            const ast_dataitem_t* theirs = nullptr;
            for (uint64_t j = 0; j < r->item_count && theirs == nullptr; ++j)
                if (r->items[j].id == mine.id)
                    theirs = &r->items[j];
            ASSERT_NE(theirs, nullptr) << mine.id;
            ++compared;
            if (mine.id == 48020 || mine.id == 48240) {
                // I048/020 carries only the fields its value holds (not octet 2 bits 7-6,
                // nor a later edition's third octet); an identification comes back
                // blank-padded where the wire had empty characters.
                ASSERT_EQ(trimmed(summary_of(mine)), trimmed(summary_of(*theirs))) << mine.id;
                continue;
            }
            ASSERT_EQ(kit::to_hex(mine.data, mine.length),
                      kit::to_hex(theirs->data, theirs->length))
                << mine.id;
        }
    });
    // Lower bounds, so that recordings which were hardly read, or a loop that compared next to
    // nothing, cannot pass unnoticed.
    EXPECT_GE(records, 44085u + 770u);
    EXPECT_GT(compared, 200000u);
}

// at throws when the key is absent, so callers check for the field first.
double number(const kit::Fields& f, const std::string& key)
{
    return std::strtod(f.at(key).c_str(), nullptr);
}

// The level is 14-bit two's complement in quarter flight levels; tshark shows it
// unsigned, so -1.25 FL (an aircraft on the runway) reads as 4094.75 there.
double signed_level(double fl)
{
    // 14 bits in quarter levels span 16384 / 4 = 4096 levels, and the upper half is negative:
    // 4094.75 - 4096 = -1.25.
    return fl >= 2048.0 ? fl - 4096.0 : fl;
}

TEST(Cat048RealData, GettersAgreeWithTshark)
{
    // Checked before the recordings are read, so a machine without tshark skips at once.
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::string missing;
    const auto rec = cat048_of(kRecordings, &missing);
    if (!rec)
        GTEST_SKIP() << missing;
    const std::vector<std::string> fields = {
        "asterix.048_010_SAC",   "asterix.048_010_SIC",   "asterix.048_140_VALUE",
        "asterix.048_040_RHO",   "asterix.048_040_THETA", "asterix.048_070_MODE3A",
        "asterix.048_090_FL",    "asterix.048_090_G",     "asterix.048_161_TRN",
        "asterix.048_220_VALUE", "asterix.048_240_VALUE"};
    std::vector<kit::Fields> theirs;
    std::string error;
    // One record in four, spread over every recording, keeps tshark's share short.
    constexpr size_t kStride = 4;
    std::vector<Octets> wrapped;
    // The first pass only collects the records to send. The second must use the same stride and
    // order, because the answers are matched by position.
    rec->each_record([&](const ast_datarecord_t& r, size_t i) {
        if (i % kStride == 0)
            wrapped.push_back(kit::wrap_record(r));
    });
    ASSERT_TRUE(kit::tshark_fields(wrapped, fields, &theirs, &error)) << error;
    size_t differences = 0;
    rec->each_record([&](const ast_datarecord_t& r, size_t i) {
        // After ten differences the remaining records are passed over, which keeps the output
        // readable when a whole field is wrong.
        if (differences >= 10 || i % kStride != 0)
            return;
        // The answers hold only the records that were sent: record 8 is the third of them, at
        // index 8 / 4 = 2.
        const kit::Fields& f = theirs[i / kStride];
        const size_t before = differences;
        // Counts and reports a difference without stopping, so one record can show several wrong
        // fields. The octets are printed to let the record be decoded by hand.
        auto differ = [&](bool same, const std::string& what) {
            if (!same) {
                ++differences;
                ADD_FAILURE() << "record " << i << ": " << what << "; octets "
                              << kit::to_hex(r.data, r.length);
            }
        };
        const auto s = ast_datarecord_048_get_sacsic(r);
        // valid is 0 or 1 and so is count for a key, which makes this one comparison cover both an
        // item missed and an item invented.
        differ(s.valid == f.count("asterix.048_010_SAC"), "SAC/SIC presence");
        // Both sides must have the item before the values are compared, since at would throw for a
        // missing key. SAC and SIC are read as hexadecimal text, the track number further down as
        // decimal.
        if (s.valid && f.count("asterix.048_010_SAC"))
            differ(s.sac == std::stoi(f.at("asterix.048_010_SAC"), nullptr, 16) &&
                       s.sic == std::stoi(f.at("asterix.048_010_SIC"), nullptr, 16),
                   "SAC/SIC");
        const auto t = ast_datarecord_048_get_timeofday(r);
        differ(t.valid == f.count("asterix.048_140_VALUE"), "time presence");
        if (t.valid && f.count("asterix.048_140_VALUE")) {
            // The getter splits the time and keeps whole milliseconds, while the wire counts in
            // 1/128 second or 7.8125 ms. A tolerance of 1 ms allows for the lost fraction but not
            // for a neighbouring step.
            const double ms =
                ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
            differ(std::fabs(ms - number(f, "asterix.048_140_VALUE") * 1000.0) < 1.0,
                   "time of day");
        }
        const auto p = ast_datarecord_048_get_polarcoord(r);
        differ(p.valid == f.count("asterix.048_040_RHO"), "polar presence");
        // 1e-6 is far below one step of either value, 1/256 NM and about 0.0055 degrees, so it
        // absorbs only the rounding of the printed text.
        if (p.valid && f.count("asterix.048_040_RHO"))
            differ(std::fabs(p.rho - number(f, "asterix.048_040_RHO")) < 1e-6 &&
                       std::fabs(p.theta - number(f, "asterix.048_040_THETA")) < 1e-6,
                   "rho/theta");
        const auto sq = ast_datarecord_048_get_squawk(r);
        differ(sq.valid == f.count("asterix.048_070_MODE3A"), "Mode 3/A presence");
        if (sq.valid && f.count("asterix.048_070_MODE3A"))
            differ(sq.code == std::stoi(f.at("asterix.048_070_MODE3A")), "Mode 3/A");
        const auto fl = ast_datarecord_048_get_flightlevel(r);
        // Presence is not compared for the level: without I048/090 the getter may offer the height
        // of I048/110, which would look like a difference here.
        if (f.count("asterix.048_090_FL")) {
            // A garbled level must not be offered. The condition below fails only if the getter
            // returns a valid value equal to the one tshark shows.
            const bool garbled = f.count("asterix.048_090_G") && f.at("asterix.048_090_G") == "1";
            if (garbled)
                differ(!fl.valid || fl.value != number(f, "asterix.048_090_FL") * 100.0,
                       "garbled level offered");
            else
                differ(fl.valid &&
                           std::fabs(fl.value -
                                     signed_level(number(f, "asterix.048_090_FL")) * 100.0) < 1e-6,
                       "flight level");
        }
        const auto tn = ast_datarecord_048_get_tracknum(r);
        differ(tn.valid == f.count("asterix.048_161_TRN"), "track number presence");
        if (tn.valid && f.count("asterix.048_161_TRN"))
            differ(tn.tracknum == std::stoi(f.at("asterix.048_161_TRN")), "track number");
        const auto a = ast_datarecord_048_get_icaoaddr(r);
        differ(a.valid == f.count("asterix.048_220_VALUE"), "address presence");
        if (a.valid && f.count("asterix.048_220_VALUE"))
            differ(a.address == std::stoi(f.at("asterix.048_220_VALUE"), nullptr, 16), "address");
        const auto cs = ast_datarecord_048_get_callsign(r);
        differ(cs.valid == f.count("asterix.048_240_VALUE"), "callsign presence");
        // Trailing blanks are removed on both sides, so differences in padding do not count.
        if (cs.valid && f.count("asterix.048_240_VALUE"))
            differ(trimmed(cs.callsign) == trimmed(f.at("asterix.048_240_VALUE")), "callsign");
        // Adds the tshark fields once for each record that differed, however many of its fields
        // were wrong.
        if (differences != before)
            ADD_FAILURE() << "tshark fields of record " << i << ": " << [&] {
                std::string out;
                for (const auto& [k, v] : f)
                    out += k + "=" + v + " ";
                return out;
            }();
    });
    EXPECT_EQ(differences, 0u);
}

} // namespace
