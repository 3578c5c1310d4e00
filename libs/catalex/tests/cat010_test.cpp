// CAT010 surface movement: item values and texts by table, the I010/040 encoder, the
// record getters with their fallbacks and units, disassembly, and the surface movement
// radar recording and single-block files against tshark's reading of them.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/items.h"
#include "kit/log_capture.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

ast_datarecord_t record_of(const Octets& octets)
{
    // Takes a bare record starting at its FSPEC, without the category and length octets of a
    // block; the category is therefore passed in as 10.
    return ast_datarecord_decode(octets.data(), octets.size(), 10, AST_UAP_STANDARD);
}

TEST(Cat010Names, TitlesAndCapabilities)
{
    EXPECT_STREQ(ast_dataitem_010_get_name(10202), "Calculated Track Velocity in Cartesian Coord.");
    EXPECT_STREQ(ast_dataitem_010_get_name(10999), "Reserved For Special Purpose Indicator");
    // An unknown CAT010 id gets a placeholder name and also a warning that spells the id as
    // I010/100.
    kit::LogCapture log;
    EXPECT_STREQ(ast_dataitem_010_get_name(10100), "Unknown CAT010 Dataitem");
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "Unknown dataitem name: I010/100."));

    constexpr int D = AST_CAPABILITY_DECODE, S = AST_CAPABILITY_SUMMARY, H = AST_CAPABILITY_DETAIL,
                  E = AST_CAPABILITY_ENCODE;
    // 10210 is expected to have no capabilities at all, although the standard profile used further
    // down gives it an FRN. As the sets are compared for equality, adding support for an item
    // means updating its entry here.
    const std::pair<uint32_t, int> capabilities[] = {
        {10000, D | S},     {10020, D | S | H}, {10040, D | S | H | E}, {10042, D | S | H},
        {10131, D | S | H}, {10161, D | S | E}, {10170, D | S | H},     {10202, D | S},
        {10250, D | S | H}, {10270, D | S | H}, {10500, D | S | H},     {10550, D | S | H},
        {10210, 0},         {10999, D | S},
    };
    for (const auto& [id, c] : capabilities)
        EXPECT_EQ(ast_dataitem_get_capabilities(id), c) << id;
}

// Carries the parameter type for the table below and has no state of its own, so the cases cannot
// influence one another.
class Cat010Items : public testing::TestWithParam<kit::ItemCase>
{
};

TEST_P(Cat010Items, SummaryDetailAndValue)
{
    kit::expect_item(GetParam());
}

// Rows are laid out as label, id, octets, summary, detail pieces and an optional value check. 6D
// BD 80 begins 011 0 1 1 0 1: type 3 is PSR, then CHN2 and GND; in BD the loop bits are 11, which
// decode to 0, undetermined. EB 79 80 carries doubt bits 111, which likewise fall back to 0. In 15
// 40 the length is 0x15 >> 1 = 10 and the orientation 0x40 >> 1 = 32 steps of 360/128, or 90
// degrees. 04 08 FF FC is 4, 8 and -4 quarters: 1.00, 2.00 and -1.00.
const kit::ItemCase kItems[] = {
    {"target report", 10000, "01", "MSG_TYPE:TARGET_REPORT", {}, nullptr},
    {"message type 9", 10000, "09", "MSG_TYPE:UNDEFINED", {}, nullptr},
    {"Mode S MLAT, one octet",
     10020,
     "20",
     "TYPE:MODES_MLAT CHN1 TOT:UN",
     {row({"Bit[0-2]", "TARGET_TYPE", "MODE-S MLAT"}), row({"Bit[7]", "FX", "0"})},
     [](const ast_dataitem_t& i) {
         // 20 is 001 0 0 000: the type is 1 and the channel bit is 0. The decoder stores channels
         // counted from 1, so a clear bit gives chain 1.
         const auto v = ast_dataitem_010_020_decode(i);
         EXPECT_EQ(v.typ, 1);
         EXPECT_EQ(v.chain, 1);
     }},
    {"PSR on the ground, loop bits 11",
     10020,
     "6D BD 80",
     "TYPE:PSR GND CHN2 SIM RAB TOT:GV SPI",
     {row({"Bit[11-12]", "LOOP", "UNDETERMINED"}), row({"Bit[13-14]", "TARGET", "GROUND_VEHICLE"}),
      row({"Bit[16]", "SPI", "1"})},
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_010_020_decode(i).lop, 0); }},
    {"polar position",
     10040,
     "03 E8 40 00",
     "RHO:1000 THETA:90.0",
     {row({"Octet[1-2]", "RHO LSB:M", "1000.00"})},
     nullptr},
    {"cartesian position",
     10042,
     "FF FF 00 02",
     "X:-1 Y:2 LSB:M",
     {row({"Octet[1-2]", "X LSB:M", "-1"}), row({"Octet[2-3]", "Y LSB:NM", "0.00"})},
     [](const ast_dataitem_t& i) {
         // Both coordinates are signed 16-bit metres: FF FF is -1, not 65535.
         const auto v = ast_dataitem_010_042_decode(i);
         EXPECT_EQ(v.x, -1);
         EXPECT_EQ(v.y, 2);
     }},
    {"amplitude", 10131, "C8", "PAM:200", {row({"Octet[1]", "PAM", "200"})}, nullptr},
    {"track status, doubt 7",
     10170,
     "EB 79 80",
     "INI TRE CST MAH STH TKF GHO",
     {row({"Bit[2-3]", "CST", "COAST_TYPE", "PREDICTABLE_EXTRAPOLATION_MASKED_AREA"}),
      row({"Bit[10-12]", "DOU", "DOUBT_TYPE", "NO_DOUBT"}), row({"Bit[16]", "GHO", "GHOST", "1"})},
     [](const ast_dataitem_t& i) { EXPECT_EQ(ast_dataitem_010_170_decode(i).dou, 0); }},
    // Coast types 1 and 2 are different causes and read differently.
    {"coasting on refresh period",
     10170,
     "10",
     "CNF CST",
     {row({"Bit[2-3]", "CST", "COAST_TYPE", "PREDICTABLE_EXTRAPOLATION_SENSOR_REFRESH_PERIOD"})},
     nullptr},
    {"landing with doubt",
     10170,
     "01 88",
     "CNF LND DOU",
     {row({"Bit[10-12]", "DOU", "DOUBT_TYPE", "DOUBTFUL_CORRELATION"})},
     nullptr},
    {"size and orientation",
     10270,
     "15 40",
     "L:10 O:90.00",
     {row({"Octet[2]", "ORIENTATION LSB:DEG", "90.00"})},
     nullptr},
    {"size, width and orientation", 10270, "15 41 08", "L:10 W:4 O:90.00", {}, nullptr},
    {"deviation",
     10500,
     "04 08 FF FC",
     "X=1.00 Y= 2.00 XY=-1.00",
     {row({"Octet[3]", "COVARIANCE_XY LSB=0.25M2", "-4"}),
      row({"Octet[3]", "COVARIANCE_XY LSB=1M2", "-1.00"})},
     nullptr},
    {"system status", 10550, "68", "DGRD OVL DIV", {row({"Bit[0-1]", "NOGO", "DGRD"})}, nullptr},
};
// The index, not the label, forms the name, since GoogleTest does not allow the spaces and commas
// of the labels there. A failing case7 is the eighth row.
INSTANTIATE_TEST_SUITE_P(Table, Cat010Items, testing::ValuesIn(kItems),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Cat010Items, SizeOfNoOctetsAndUnusableItems)
{
    // A valid item with a null pointer and length 0, which the decoder must handle without reading
    // any octet.
    const ast_dataitem_t empty{nullptr, 0, 10270, 1};
    const auto v = ast_dataitem_010_270_decode(empty);
    // Present follows the item itself, while each part has its own flag. A caller must test the
    // part flags too, because here the item is present and carries no length, orientation or
    // width.
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(v.length_present + v.orientation_present + v.width_present, 0);
    char text[32];
    ast_dataitem_010_270_get_summary(text, sizeof text, empty);
    // With no part to print, the summary says so in words instead of leaving the buffer empty.
    EXPECT_STREQ(text, "INVALID");

    // Three octets are one too few for I010/040 and I010/500 and two too many for I010/550.
    const Octets three = hex("01 02 03");
    EXPECT_EQ(ast_dataitem_010_040_decode(item_of(10040, three)).present, 0);
    // The step size is filled in even for a refused item, so code that scales by it never meets a
    // 0.
    EXPECT_EQ(ast_dataitem_010_500_decode(item_of(10500, three)).sigma_x_lsb, 0.25);
    // Given I010/170's id, the 020 decoder must not look at the octets. The first is 01, whose top
    // three bits would give type 0, so the 6 can only be the preset value.
    EXPECT_EQ(ast_dataitem_010_020_decode(item_of(10170, three)).typ, 6);
    EXPECT_EQ(ast_dataitem_010_550_decode(item_of(10550, three)).present, 0);
}

TEST(Cat010Encode, PolarPosition)
{
    uint8_t buffer[4] = {};
    ast_dataitem_010_040_t v;
    // Puts the struct into a defined state first, so the fields the test does not set hold no
    // stack garbage.
    ast_dataitem_010_040_init(&v);
    v.present = 1;
    // The range field holds whole metres, so the fraction is lost and 1000.4 goes out as 1000, 03
    // E8. The angle is 90 * 65536 / 360 = 16384, 40 00.
    v.rho = 1000.4;
    v.theta = 90.0;
    ast_dataitem_t out = ast_dataitem_010_040_encode(buffer, sizeof buffer, &v);
    ASSERT_EQ(out.valid, 1);
    EXPECT_EQ(out.id, 10040u);
    EXPECT_EQ(kit::to_hex(buffer, 4), "03 e8 40 00");
    // Both values 0: the raw fields as they stand.
    v.rho = v.theta = 0;
    v.rho_raw = 0x1234;
    v.theta_raw = 0x5678;
    out = ast_dataitem_010_040_encode(buffer, sizeof buffer, &v);
    EXPECT_EQ(kit::to_hex(buffer, 4), "12 34 56 78");
    // A range the field cannot carry is refused, not wrapped.
    v.rho = 70000;
    EXPECT_EQ(ast_dataitem_010_040_encode(buffer, sizeof buffer, &v).valid, 0);
    // Back to a range that fits, so the short buffer of 3 octets is the only reason left for the
    // refusal; after it, the cleared present flag is tested with the full buffer.
    v.rho = 10;
    EXPECT_EQ(ast_dataitem_010_040_encode(buffer, 3, &v).valid, 0);
    v.present = 0;
    EXPECT_EQ(ast_dataitem_010_040_encode(buffer, sizeof buffer, &v).valid, 0);
    // Through the registry, a decoded value comes back as the same octets.
    const Octets octets = hex("0B B8 C0 00");
    // The octets stand for 3000 m and 270 degrees. The registry functions pick the right codec by
    // id and work on untyped memory, which is why the size of the struct is passed when decoding.
    ast_dataitem_010_040_t decoded{};
    ASSERT_EQ(ast_dataitem_decode(&decoded, sizeof decoded, item_of(10040, octets)).present, 1);
    const ast_dataitem_t again =
        ast_dataitem_encode(buffer, sizeof buffer, ast_dataitem_entry_t{1, 10040, &decoded});
    EXPECT_EQ(kit::to_hex(again.data, again.length), "0b b8 c0 00");
}

// A target report with an item at many FRNs of the standard profile.
TEST(Cat010Records, GettersAndDisassembly)
{
    // Built by item instead, so that the FRN order is the profile's.
    std::vector<std::pair<uint32_t, Octets>> items = {
        {10010, hex("01 02")},
        {10000, hex("01")},
        {10020, hex("20")},
        {10140, hex("00 00 80")},
        {10041, hex("10 00 00 00 F0 00 00 00")},
        {10040, hex("07 3C 40 00")},
        {10042, hex("00 0A FF F6")},
        {10200, hex("00 10 60 00")},
        {10161, hex("0F FF")},
        {10170, hex("10")},
        {10060, hex("0E 08")},
        {10090, hex("01 90")},
        {10220, hex("AB CD EF")},
        {10245, hex("00 04 20 E0 82 08 20")},
        {10270, hex("15 41 08")},
        {10999, hex("02 AA")},
    };
    // FRNs of the standard CAT010 profile, in order.
    const uint32_t order[] = {10010, 10000, 10020, 10140, 10041, 10040, 10042, 10200, 10202, 10161,
                              10170, 10060, 10220, 10245, 10250, 10300, 10090, 10091, 10270, 10550,
                              10310, 10500, 10280, 10131, 10210, 0,     10999, 10998};
    // Four octets of seven FRNs each cover FRNs 1 to 28.
    Octets fspec(4, 0), body;
    // The outer loop runs over FRNs, not over the list, so the item octets are appended in the
    // order in which a decoder will look for them.
    for (int frn = 1; frn <= 28; ++frn) {
        for (const auto& [id, o] : items) {
            if (id != order[frn - 1])
                continue;
            // The highest bit is the lowest FRN of an octet. For I010/270, FRN 19: 18 / 7 = 2
            // picks the third octet and 18 % 7 = 4 gives 0x80 >> 4 = 0x08.
            fspec[(frn - 1) / 7] |= static_cast<uint8_t>(0x80 >> ((frn - 1) % 7));
            body.insert(body.end(), o.begin(), o.end());
        }
    }
    // FX bits go on the first three octets only, since the fourth is the last. It is needed
    // because the SPF item sits at FRN 27.
    fspec[0] |= 1, fspec[1] |= 1, fspec[2] |= 1;
    Octets record = fspec;
    record.insert(record.end(), body.begin(), body.end());
    const ast_datarecord_t r = record_of(record);
    ASSERT_EQ(r.valid, 1) << kit::to_hex(record);

    EXPECT_EQ(ast_datarecord_get_sacsic(r).sic, 2);
    EXPECT_EQ(ast_datarecord_get_timeofday(r).second, 1);
    EXPECT_EQ(ast_datarecord_get_msgtype(r).type, AST_MSGTYPE_SURFACE);
    EXPECT_EQ(ast_datarecord_get_tracknum(r).tracknum, 0xFFF);
    // 0E 08 read in groups of three bits is 7, 0, 1, 0, hence the octal literal.
    EXPECT_EQ(ast_datarecord_get_squawk(r).code, 07010);
    EXPECT_EQ(ast_datarecord_get_icaoaddr(r).address, 0xABCDEF);
    // After the first octet come six-bit characters: 04 20 E0 is 1, 2, 3, 32, or A, B, C and a
    // space. The trailing spaces are dropped.
    EXPECT_STREQ(ast_datarecord_get_callsign(r).callsign, "ABC");
    // 01 90 is 400 quarter flight levels. The getter gives feet, while the flat record further
    // down keeps the 400.
    EXPECT_EQ(ast_datarecord_get_flightlevel(r).value, 10000.0); // FL 100
    const ast_coordinate_t c = ast_datarecord_get_wgs84coord(r);
    // 10 00 00 00 is an eighth of 2^31, and an eighth of 180 degrees is 22.5. F0 00 00 00 is the
    // same amount below zero.
    EXPECT_EQ(c.latitude, 22.5);
    EXPECT_EQ(c.longitude, -22.5);
    // Rho comes as 1852 m: one NM, as every category's polar position is given.
    const ast_polarcoord_t p = ast_datarecord_get_polarcoord(r);
    EXPECT_DOUBLE_EQ(p.rho, 1.0);
    EXPECT_EQ(p.theta, 90.0);
    // I010/200 before I010/270: its track angle wins; its speed is in knots.
    const ast_heading_t h = ast_datarecord_get_heading(r);
    EXPECT_EQ(h.valid, 1);
    // 60 00 is 24576 * 360 / 65536 = 135 degrees, while I010/270 in the same record says 90, so
    // the result shows which item was used.
    EXPECT_EQ(h.track, 135.0);
    EXPECT_EQ(h.heading_valid, 0);
    // The field counts 2^-14 NM per second, so 16 steps times 3600 give about 3.5 knots.
    EXPECT_DOUBLE_EQ(ast_datarecord_get_speed(r).value, 16 * std::pow(2.0, -14) * 3600);
    EXPECT_EQ(ast_datarecord_get_selaltitude(r).valid, 0);

    // Started after the getters, so that the single message expected below belongs to the
    // disassembly.
    kit::LogCapture log;
    const ast_cat010_t flat = ast_datarecord_010_disassemble(r);
    EXPECT_EQ(flat.valid, 1);
    EXPECT_EQ(flat.i010_042.y, -10);
    EXPECT_EQ(flat.i010_270.width, 4);
    EXPECT_EQ(flat.i010_245.present, 1);
    EXPECT_EQ(flat.i010_090.value, 400);
    // The SPF item has no place in the flat record. It is reported once at debug level and the
    // rest stays valid; the total of 1 makes sure that no other item was passed over.
    EXPECT_EQ(log.count(AST_LOG_DEBUG, "Failed to disassemble dataitem I010/SPF."), 1u);
    EXPECT_EQ(log.all().size(), 1u) << log.dump();

    // Without I010/200 the orientation of I010/270 gives the track.
    const Octets orientation = kit::block(10, {"81 01 08 00 02 15 41 08"}); // 010, 270
    const auto block = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(block.get(), orientation.data(), orientation.size(),
                              AST_UAP_STANDARD);
    ASSERT_EQ(block->valid, 1);
    // Orientation octet 41 without its FX bit is 32 steps of 360/128 degrees, so 90.
    EXPECT_EQ(ast_datarecord_get_heading(block->records[0]).track, 90.0);
    // This record has no I010/000, so there is no message type to report.
    EXPECT_EQ(ast_datarecord_get_msgtype(block->records[0]).valid, 0);

    ast_datarecord_t other = r;
    other.category = 20;
    EXPECT_EQ(ast_datarecord_010_disassemble(other).valid, 0);
    other = r;
    other.valid = 0;
    // An invalid record gives the track -1.0, which lies outside the range of real angles.
    EXPECT_EQ(ast_datarecord_get_heading(other).track, -1.0);
}

// ---------------------------------------------------------------- real recordings

struct Decoded
{
    std::vector<Octets> records; // each wrapped alone in a block
    // Same index as records: flats[i] was disassembled from the record wrapped in records[i].
    std::vector<ast_cat010_t> flats;
};

// Every CAT010 record of the files, decoded and disassembled.
bool decode_files(const std::vector<std::string>& files, Decoded* out, std::string* missing)
{
    // One block buffer is reused for all blocks, so whatever is needed later has to be copied out
    // before the next decode overwrites it.
    const auto block = std::make_unique<ast_datablock_t>();
    for (const auto& f : files) {
        const std::string path = kit::data_file(f);
        // An empty path means the recording is absent. The function then stops with the name in
        // missing, and out may already hold records of earlier files, so on false it should not be
        // used.
        if (path.empty()) {
            *missing = "recording " + f + " is not available (ORVEX_DATA_DIR)";
            return false;
        }
        for (const Octets& b : kit::split_blocks(kit::read_file(path))) {
            ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
            EXPECT_EQ(block->valid, 1) << f << ": " << kit::to_hex(b);
            for (uint64_t i = 0; i < block->record_count; ++i) {
                // Wrapping gives each record its own category and length octets, so tshark can be
                // handed any one of them alone.
                out->records.push_back(kit::wrap_record(block->records[i]));
                out->flats.push_back(ast_datarecord_010_disassemble(block->records[i]));
                EXPECT_EQ(out->flats.back().valid, 1);
            }
        }
    }
    return true;
}

double number(const kit::Fields& f, const std::string& key)
{
    // For numbers printed in decimal. The key has to exist, since at() throws otherwise; text that
    // is not a number would come back as 0.
    return std::strtod(f.at(key).c_str(), nullptr);
}

TEST(Cat010RealData, RecordsAgreeWithTshark)
{
    std::string missing;
    Decoded all;
    if (!decode_files({"asterix/cat010_smr.ast", "asterix/single/cat010ed0.31.bin"}, &all,
                      &missing))
        GTEST_SKIP() << missing;
    // The radar recording holds 52659 records and the second file one. The exact total catches a
    // record lost or split in decoding before any value is compared.
    EXPECT_EQ(all.records.size(), 52659u + 1u);
    // A vendor's early edition sizes I010/500 in two octets, not the standard's four: the
    // standard profile refuses the block whole rather than misreading it.
    const Octets vendor = kit::read_file(kit::data_file("asterix/single/cat010ed0.24_sensis.bin"));
    // This file is optional: when it cannot be read, only this check is left out and the
    // comparison goes on.
    if (!vendor.empty()) {
        const auto block = std::make_unique<ast_datablock_t>();
        ast_datablock_decode_into(block.get(), vendor.data(), vendor.size(), AST_UAP_STANDARD);
        EXPECT_EQ(block->valid, 0);
    }
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    // One record in 25 of the radar recording and the single record keep tshark's
    // share to a few seconds.
    std::vector<size_t> picked;
    std::vector<Octets> sample;
    for (size_t i = 0; i < all.records.size(); ++i) {
        // Of 52660 records, every 25th gives 2107. The last index, 52659, is no multiple of 25, so
        // the single record from the second file is added by name of its position, making 2108.
        if (i % 25 == 0 || i + 1 == all.records.size()) {
            picked.push_back(i);
            sample.push_back(all.records[i]);
        }
    }
    const std::vector<std::string> fields = {
        "asterix.010_010_SAC",   "asterix.010_010_SIC",         "asterix.010_000_VALUE",
        "asterix.010_161_TRK",   "asterix.010_040_RHO",         "asterix.010_040_TH",
        "asterix.010_042_X",     "asterix.010_042_Y",           "asterix.010_200_GSP",
        "asterix.010_200_TRA",   "asterix.010_041_LAT",         "asterix.010_041_LON",
        "asterix.010_220_VALUE", "asterix.010_270_ORIENTATION", "asterix.010_140_VALUE",
        "asterix.010_170_CST"};
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(sample, fields, &theirs, &error)) << error;
    size_t differences = 0, compared = 0;
    // Stops after ten differences: one wrong scale would otherwise fail for thousands of records
    // and bury the first useful message.
    for (size_t k = 0; k < picked.size() && differences < 10; ++k) {
        const kit::Fields& f = theirs[k];
        const Octets& wrapped = sample[k];
        // Drops the category octet and the two length octets added by wrapping, leaving the record
        // from its FSPEC on as record_of expects it.
        const Octets body(wrapped.begin() + 3, wrapped.end());
        const ast_datarecord_t r = record_of(body);
        // Two paths are checked side by side: c comes from the block decoded with its file, r from
        // decoding the same record again alone, for the getters.
        const ast_cat010_t& c = all.flats[picked[k]];
        auto differ = [&](bool same, const char* what) {
            // The increment sits inside the condition so that only a mismatch counts; its result
            // is at least 1 and never blocks the message.
            if (!same && ++differences)
                ADD_FAILURE() << "record " << picked[k] << ": " << what << "; "
                              << kit::to_hex(wrapped);
        };
        auto has = [&](const char* key) { return f.count(key) != 0; };
        // Presence is compared in both directions, so an item that only one side sees is a
        // difference even though no value can be compared.
        differ(c.i010_010.present == has("asterix.010_010_SAC"), "SAC/SIC presence");
        if (has("asterix.010_010_SAC"))
            differ(int(c.i010_010.sac) == std::stoi(f.at("asterix.010_010_SAC"), nullptr, 16) &&
                       int(c.i010_010.sic) == std::stoi(f.at("asterix.010_010_SIC"), nullptr, 16),
                   "SAC/SIC");
        // Read without a presence test: every sampled record is expected to carry a message type,
        // and at() throws if one does not.
        differ(c.i010_000.message_type == std::stoul(f.at("asterix.010_000_VALUE")), "type");
        const ast_tracknum_value_t tn = ast_datarecord_get_tracknum(r);
        differ(tn.valid == has("asterix.010_161_TRK"), "track number presence");
        if (tn.valid)
            differ(tn.tracknum == std::stoi(f.at("asterix.010_161_TRK")), "track number");
        const ast_polarcoord_t p = ast_datarecord_get_polarcoord(r);
        differ(p.valid == has("asterix.010_040_RHO"), "polar presence");
        if (p.valid)
            differ(std::fabs(p.rho * 1852.0 - number(f, "asterix.010_040_RHO")) < 1e-6 &&
                       std::fabs(p.theta - number(f, "asterix.010_040_TH")) < 1e-6,
                   "rho/theta");
        differ(c.i010_042.present == has("asterix.010_042_X"), "cartesian presence");
        if (c.i010_042.present)
            differ(c.i010_042.x == number(f, "asterix.010_042_X") &&
                       c.i010_042.y == number(f, "asterix.010_042_Y"),
                   "x/y");
        const ast_double_value_t speed = ast_datarecord_get_speed(r);
        differ(speed.valid == has("asterix.010_200_GSP"), "speed presence");
        // Speed and track angle come from the same item, I010/200, so one valid flag covers both.
        // The factor 3600 turns tshark's NM per second into knots.
        if (speed.valid) {
            differ(std::fabs(speed.value - number(f, "asterix.010_200_GSP") * 3600.0) < 1e-6,
                   "speed in knots");
            differ(std::fabs(ast_datarecord_get_heading(r).track -
                             number(f, "asterix.010_200_TRA")) < 1e-6,
                   "track angle");
        } else if (has("asterix.010_270_ORIENTATION")) {
            differ(std::fabs(ast_datarecord_get_heading(r).track -
                             number(f, "asterix.010_270_ORIENTATION")) < 1e-6,
                   "orientation");
        }
        const ast_coordinate_t w = ast_datarecord_get_wgs84coord(r);
        differ(w.valid == has("asterix.010_041_LAT"), "WGS-84 presence");
        if (w.valid)
            differ(std::fabs(w.latitude - number(f, "asterix.010_041_LAT")) < 1e-9 &&
                       std::fabs(w.longitude - number(f, "asterix.010_041_LON")) < 1e-9,
                   "WGS-84");
        const ast_icaoaddr_value_t a = ast_datarecord_get_icaoaddr(r);
        differ(a.valid == has("asterix.010_220_VALUE"), "address presence");
        if (a.valid)
            differ(a.address == std::stoi(f.at("asterix.010_220_VALUE"), nullptr, 16), "address");
        if (has("asterix.010_140_VALUE"))
            differ(std::fabs(c.i010_140.raw / 128.0 - number(f, "asterix.010_140_VALUE")) < 1e-6,
                   "time of day");
        if (has("asterix.010_170_CST"))
            differ(c.i010_170.cst == std::stoi(f.at("asterix.010_170_CST")), "coast type");
        ++compared;
    }
    EXPECT_EQ(differences, 0u);
    // Together with the zero above, this proves that the loop went through the sample: 2108
    // records are expected, and an early stop or a shrunken sample would fall short of 2000.
    EXPECT_GT(compared, 2000u);
}

} // namespace
