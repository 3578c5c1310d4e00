// CAT062 records as a whole: the flat structure the SDPS tracker fills per record, the
// record getters, and both against tshark on real system track messages.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/log_capture.h"
#include "kit/tshark.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

// A decoded record made by hand from (item id, octets); the octets live with it.
struct Record
{
    std::vector<Octets> octets;
    ast_datarecord_t record{};

    Record(int category, std::initializer_list<std::pair<uint32_t, const char*>> items)
    {
        octets.reserve(items.size());
        record.category = category;
        record.valid = 1;
        for (const auto& [id, text] : items) {
            octets.push_back(hex(text));
            record.items[record.item_count++] =
                ast_dataitem_t{octets.back().data(), octets.back().size(), id, 1};
        }
    }
};

std::unique_ptr<ast_cat062_t> disassembled(const ast_datarecord_t& record)
{
    auto flat = std::make_unique<ast_cat062_t>();
    std::memset(flat.get(), 0xA5, sizeof *flat);
    EXPECT_EQ(ast_datarecord_062_disassemble(flat.get(), &record), flat.get());
    return flat;
}

TEST(Cat062Records, DisassemblyFillsWhatTheRecordCarries)
{
    kit::LogCapture log;
    const Record r(62, {{62010, "0004"}, {62040, "13de"}, {62380, "80 663ca6"}});
    const auto c = disassembled(r.record);
    EXPECT_EQ(c->valid, 1);
    EXPECT_EQ(c->i062_010.sic, 4u);
    EXPECT_EQ(c->i062_040.track_number, 0x13DEu);
    ASSERT_EQ(c->i062_380.present, 1);
    EXPECT_EQ(c->i062_380.adr.present, 1);
    EXPECT_EQ(c->i062_380.adr.address, 0x663CA6u);
    EXPECT_EQ(c->i062_380.id.present, 0);
    // Absent members are zero, not what the buffer held before.
    EXPECT_EQ(c->i062_390.present + c->i062_105.present + c->i062_290.present, 0);
    EXPECT_EQ(c->i062_390.cfl.lsb, 0.0);
    ast_callsign_t callsign;
    EXPECT_EQ(ast_datarecord_062_get_callsign(&callsign, &r.record)->valid, 0);
    EXPECT_TRUE(log.all().empty()) << log.dump();
}

// An item a record carries twice (a site profile may place an id at two FRNs): the later
// one wins whole, so nothing the earlier one decoded shows through, whether either of
// them splits or not.
TEST(Cat062Records, RepeatedCompoundItemLeavesOnlyTheLaterOne)
{
    const char* const adr_and_bvr = "81 04 663ca6 0100";    // ADR, then BVR
    const char* const id_and_mhg = "60 04d3b5d6 1820 2000"; // ID and MHG
    const char* const cut = "80 6636";                      // ADR announced, cut short
    const struct
    {
        const char* earlier;
        const char* later;
    } cases[] = {
        {adr_and_bvr, id_and_mhg},
        {id_and_mhg, adr_and_bvr},
        {adr_and_bvr, cut},
        {cut, id_and_mhg},
    };
    for (const auto& c : cases) {
        const Record twice(62, {{62040, "0001"}, {62380, c.earlier}, {62380, c.later}});
        // The same octets without the earlier item, so that the entries point alike.
        ast_datarecord_t once = twice.record;
        once.items[1] = once.items[2];
        once.item_count = 2;
        const auto both = disassembled(twice.record);
        const auto later = disassembled(once);
        EXPECT_EQ(std::memcmp(&both->i062_380, &later->i062_380, sizeof both->i062_380), 0)
            << c.earlier << " then " << c.later;
    }
    // The cases decode as meant: the later value alone, or the absent state.
    const Record adr(62, {{62380, adr_and_bvr}});
    EXPECT_EQ(disassembled(adr.record)->i062_380.bvr.present, 1);
    const Record refused(62, {{62380, cut}});
    EXPECT_EQ(disassembled(refused.record)->i062_380.present, 0);
}

TEST(Cat062Records, UnmappedItemsAreLoggedAndOtherRecordsRefused)
{
    kit::LogCapture log;
    const Record r(62, {{62998, "02"}, {62040, "0001"}, {62999, "02"}, {62040, "0002"}});
    const auto c = disassembled(r.record);
    EXPECT_EQ(c->valid, 1);
    // A repeated item: the later one fills the member, the getter answers with the first.
    EXPECT_EQ(c->i062_040.track_number, 2u);
    EXPECT_EQ(ast_datarecord_062_get_tracknum(&r.record).tracknum, 1);
    ASSERT_EQ(log.all().size(), 1u) << log.dump();
    EXPECT_TRUE(log.has(AST_LOG_DEBUG, "Failed to disassemble dataitem I062/REF."));

    Record other = Record(48, {{48010, "0102"}});
    const auto none = disassembled(other.record);
    const auto zero = std::make_unique<ast_cat062_t>();
    std::memset(zero.get(), 0, sizeof *zero);
    EXPECT_EQ(std::memcmp(none.get(), zero.get(), sizeof *zero), 0);
    other.record.category = 62;
    other.record.valid = 0;
    EXPECT_EQ(disassembled(other.record)->valid, 0);
}

TEST(Cat062Records, Getters)
{
    ast_double_value_t level;
    const struct
    {
        const char* what;
        Record record;
        double feet; // < -1e9: no level
    } levels[] = {
        {"measured", Record(62, {{62135, "0190"}, {62136, "0190"}}), 10000.0},
        {"barometric without its QNH bit", Record(62, {{62135, "8190"}}), 10000.0},
        {"geometric", Record(62, {{62130, "0640"}}), 10000.0},
        {"a measured level of three octets is passed over",
         Record(62, {{62136, "019000"}, {62130, "0640"}}), 10000.0},
        {"none", Record(62, {{62010, "0102"}}), -2e9},
    };
    for (const auto& c : levels) {
        ast_datarecord_062_get_flightlevel(&level, &c.record.record);
        EXPECT_EQ(level.valid, c.feet > -1e9) << c.what;
        if (level.valid) {
            EXPECT_DOUBLE_EQ(level.value, c.feet) << c.what;
        }
    }
    // A first I062/136 that is not usable lets I062/135 answer.
    Record unusable(62, {{62136, "0190"}, {62135, "0050"}});
    unusable.record.items[0].valid = 0;
    EXPECT_DOUBLE_EQ(ast_datarecord_062_get_flightlevel(&level, &unusable.record)->value, 2000.0);

    const Record track(62, {{62060, "0fff"},
                            {62105, "00800000 ff800000"},
                            {62185, "0064 ff9c"},
                            {62220, "ffc0"},
                            {62380, "c5 01 30 4b1a2c 10c2390cb820 e0c8 4000 0100"}});
    const ast_datarecord_t& r = track.record;
    ast_squawk_t squawk;
    EXPECT_EQ(ast_datarecord_062_get_squawk(&squawk, &r)->code, 07777);
    ast_callsign_t callsign;
    EXPECT_STREQ(ast_datarecord_062_get_callsign(&callsign, &r)->callsign, "DLH9CK  ");
    EXPECT_EQ(ast_datarecord_062_get_icaoaddr(&r).address, 0x4B1A2C);
    ast_double_value_t v;
    EXPECT_DOUBLE_EQ(ast_datarecord_062_get_selaltitude(&v, &r)->value, 5000.0);
    EXPECT_DOUBLE_EQ(ast_datarecord_062_get_speed(&v, &r)->value, 56.25);
    EXPECT_DOUBLE_EQ(ast_datarecord_062_get_vrate(&v, &r)->value, -400.0);
    ast_coordinate_t position;
    ast_datarecord_062_get_coordinate(&position, &r);
    EXPECT_DOUBLE_EQ(position.latitude, 45.0);
    EXPECT_DOUBLE_EQ(position.longitude, -45.0);
    ast_cartesianvel_t velocity;
    ast_datarecord_062_get_cartesianvel(&velocity, &r);
    EXPECT_DOUBLE_EQ(velocity.vx - velocity.vy, 50.0);
    // TAN is a track angle over ground: it is reported as the track, not as a heading.
    ast_heading_t heading;
    ast_datarecord_062_get_heading(&heading, &r);
    EXPECT_EQ(heading.valid, 1);
    EXPECT_EQ(heading.track_valid, 1);
    EXPECT_DOUBLE_EQ(heading.track, 90.0);
    EXPECT_EQ(heading.heading_valid, 0);
    EXPECT_DOUBLE_EQ(heading.heading, -1.0);
    EXPECT_EQ(ast_datarecord_062_get_msgtype(&r).type, AST_MSGTYPE_TRACK);

    // Through the generic getters, which pick the category's own.
    EXPECT_EQ(ast_datarecord_get_icaoaddr(r).address, 0x4B1A2C);
    EXPECT_DOUBLE_EQ(ast_datarecord_get_heading(r).track, 90.0);
    EXPECT_EQ(ast_datarecord_get_polarcoord(r).valid, 0);

    const Record empty(62, {});
    EXPECT_EQ(ast_datarecord_062_get_squawk(&squawk, &empty.record)->code, -1);
    EXPECT_EQ(squawk.valid, 0);
    EXPECT_EQ(ast_datarecord_062_get_heading(&heading, &empty.record)->track, -1.0);
    EXPECT_EQ(ast_datarecord_062_get_tracknum(&empty.record).tracknum, -1);
    EXPECT_EQ(ast_datarecord_062_get_msgtype(&empty.record).valid, 1);
}

TEST(Cat062Records, NegativeLongitudeIsFlippedOnlyWhenAskedFor)
{
    const Record r(62, {{62105, "00800000 ff800000"}});
    ast_coordinate_t position;
    EXPECT_DOUBLE_EQ(ast_datarecord_062_get_coordinate(&position, &r.record)->longitude, -45.0);
    ast_library_set_option(AST_OPTION_FLIP_NEGATIVE_LONGITUDE);
    const double flipped = ast_datarecord_062_get_coordinate(&position, &r.record)->longitude;
    ast_library_unset_option(AST_OPTION_FLIP_NEGATIVE_LONGITUDE);
    EXPECT_DOUBLE_EQ(flipped, 45.0);
}

// ---- real system track messages, with tshark as the second opinion ----

double number(const kit::Fields& f, const std::string& key)
{
    return std::stod(f.at(key));
}
long integer(const kit::Fields& f, const std::string& key)
{
    return std::stol(f.at(key), nullptr, 0);
}

TEST(Cat062RealData, EveryRecordAgreesWithTshark)
{
    std::vector<Octets> blocks;
    for (const char* f : {"asterix/single/cat062ed1.12.bin", "asterix/single/cat062ed1.16.bin"}) {
        const Octets file = kit::read_file(kit::data_file(f));
        if (file.empty())
            GTEST_SKIP() << "recording " << f << " is not available (ORVEX_DATA_DIR)";
        for (auto& b : kit::split_blocks(file))
            blocks.push_back(std::move(b));
    }
    const auto block = std::make_unique<ast_datablock_t>();
    std::vector<ast_datarecord_t> records;
    std::vector<Octets> wrapped;
    for (const Octets& b : blocks) {
        ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
        ASSERT_EQ(block->valid, 1) << kit::to_hex(b);
        for (uint64_t i = 0; i < block->record_count; ++i) {
            ASSERT_EQ(block->records[i].valid, 1);
            records.push_back(block->records[i]);
            wrapped.push_back(kit::wrap_record(block->records[i]));
        }
    }
    // Two records: each block's records end exactly at the block's end. (tshark splits
    // the I062/340 of the second file's record differently and reports a malformed
    // second record; that record's own measured Mode C and Mode 3/A match its I062/136
    // and I062/060, which says the split here is the sound one.)
    ASSERT_EQ(records.size(), 2u);
    {
        auto last = std::make_unique<ast_cat062_t>();
        ast_datarecord_062_disassemble(last.get(), &records[1]);
        ASSERT_EQ(last->i062_340.mdc.present + last->i062_340.mda.present, 2);
        EXPECT_EQ(last->i062_340.mdc.code * 25, last->i062_136.level);
        EXPECT_EQ(last->i062_340.mda.code, last->i062_060.code);
    }
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::string p = "asterix.062_";
    std::vector<std::string> fields;
    for (const char* f :
         {"040_VALUE", "105_LAT", "105_LON", "100_X", "100_Y", "136_VALUE", "185_VX", "185_VY",
          "060_MODE3A", "380_ADR_VALUE", "380_ID_VALUE", "390_CS_VALUE"})
        fields.push_back(p + f);
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(wrapped, fields, &theirs, &error)) << error;
    auto c = std::make_unique<ast_cat062_t>();
    int compared = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const kit::Fields& f = theirs[i];
        ast_datarecord_062_disassemble(c.get(), &records[i]);
        ASSERT_EQ(c->valid, 1);
        const auto has = [&](const char* key) { return f.count(p + key) != 0; };
        if (has("040_VALUE")) {
            EXPECT_EQ(c->i062_040.track_number, integer(f, p + "040_VALUE"));
            EXPECT_EQ(ast_datarecord_062_get_tracknum(&records[i]).tracknum,
                      integer(f, p + "040_VALUE"));
            ++compared;
        }
        if (has("105_LAT")) {
            ASSERT_EQ(c->i062_105.present, 1);
            EXPECT_NEAR(c->i062_105.latitude, number(f, p + "105_LAT"), 1e-9);
            EXPECT_NEAR(c->i062_105.longitude, number(f, p + "105_LON"), 1e-9);
            ++compared;
        }
        if (has("100_X")) {
            EXPECT_DOUBLE_EQ(c->i062_100.x, number(f, p + "100_X"));
            EXPECT_DOUBLE_EQ(c->i062_100.y, number(f, p + "100_Y"));
        }
        if (has("136_VALUE")) {
            EXPECT_DOUBLE_EQ(c->i062_136.level, number(f, p + "136_VALUE") * 100.0);
            ast_double_value_t level;
            ast_datarecord_062_get_flightlevel(&level, &records[i]);
            EXPECT_DOUBLE_EQ(level.value, number(f, p + "136_VALUE") * 100.0);
        }
        if (has("185_VX")) {
            EXPECT_DOUBLE_EQ(c->i062_185.vx, number(f, p + "185_VX"));
            EXPECT_DOUBLE_EQ(c->i062_185.vy, number(f, p + "185_VY"));
        }
        if (has("060_MODE3A")) {
            EXPECT_EQ(c->i062_060.code, integer(f, p + "060_MODE3A"));
        }
        if (has("380_ADR_VALUE")) {
            EXPECT_EQ(c->i062_380.adr.address, integer(f, p + "380_ADR_VALUE"));
            EXPECT_EQ(c->i062_380.id.text, f.at(p + "380_ID_VALUE"));
            ++compared;
        }
        if (has("390_CS_VALUE")) {
            EXPECT_EQ(c->i062_390.csn.text, f.at(p + "390_CS_VALUE"));
            ++compared;
        }
    }
    EXPECT_GE(compared, 6);
}

} // namespace
