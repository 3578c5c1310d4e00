// CAT001, CAT002 and CAT034 of the real recordings: every block decodes (CAT001 plots and
// tracks mixed in one feed through smart decoding), every record disassembles, and the
// getters agree with tshark's reading of the same records.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/tshark.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using kit::Octets;

namespace {

// The blocks of categories 1, 2 and 34 of every recording that holds them.
bool legacy_blocks(std::vector<Octets>* out, std::string* missing)
{
    const char* raw_files[] = {"asterix/mixed_001_002_008_019_020_034_048.ast",
                               "asterix/single/cat001ed1.1.bin", "asterix/single/cat002ed1.0.bin",
                               "asterix/single/cat034ed1.26.bin"};
    for (const char* f : raw_files) {
        const std::string path = kit::data_file(f);
        if (path.empty()) {
            *missing = std::string("recording ") + f + " is not available (ORVEX_DATA_DIR)";
            return false;
        }
        for (auto& b : kit::split_blocks(kit::read_file(path)))
            if (b[0] == 1 || b[0] == 2 || b[0] == 34)
                out->push_back(std::move(b));
    }
    const std::string pcap = kit::data_file("asterix/cat034_048.pcap");
    if (pcap.empty()) {
        *missing = "recording asterix/cat034_048.pcap is not available (ORVEX_DATA_DIR)";
        return false;
    }
    for (auto& b : kit::blocks_of_pcap(kit::read_file(pcap)))
        if (b[0] == 34)
            out->push_back(std::move(b));
    return true;
}

// Every record of the blocks, decoded as the display terminal does (smart decoding).
template <typename Visit>
void each_record(const std::vector<Octets>& blocks, Visit visit)
{
    auto block = std::make_unique<ast_datablock_t>();
    for (const auto& b : blocks) {
        ast_datablock_smart_decode_into(block.get(), b.data(), b.size());
        ASSERT_EQ(block->valid, 1) << kit::to_hex(b);
        for (uint64_t i = 0; i < block->record_count; ++i)
            visit(block->records[i]);
    }
}

TEST(LegacyRadarRealData, EveryRecordDecodesAndDisassembles)
{
    std::vector<Octets> blocks;
    std::string missing;
    if (!legacy_blocks(&blocks, &missing))
        GTEST_SKIP() << missing;
    size_t count[3] = {};
    each_record(blocks, [&](const ast_datarecord_t& r) {
        ASSERT_EQ(r.valid, 1);
        if (r.category == 1) {
            ++count[0];
            ast_cat001_t c = ast_datarecord_001_disassemble(r);
            ASSERT_EQ(c.valid, 1);
            // A garbled level is hidden from tracks; carry it back to compare the octets.
            if (c.i001_090.garbled)
                c.i001_090.present = 1;
            // The layout followed the TYP bit: tracks carry a track number, plots none.
            EXPECT_EQ(c.i001_020.typ == 1, c.i001_161.present == 1)
                << kit::to_hex(r.data, r.length);
            uint8_t buffer[256];
            const ast_datarecord_t out = ast_datarecord_001_assemble(
                buffer, sizeof buffer, &c,
                c.i001_020.typ ? &AST_UAP_STANDARD : &AST_UAP_CAT001_PLOT);
            ASSERT_EQ(out.valid, 1);
            EXPECT_EQ(kit::to_hex(out.data, out.length), kit::to_hex(r.data, r.length));
        } else if (r.category == 2) {
            ++count[1];
            ASSERT_EQ(ast_datarecord_002_disassemble(r).valid, 1);
            EXPECT_EQ(ast_datarecord_get_msgtype(r).valid, 1);
        } else {
            ++count[2];
            const ast_cat034_t c = ast_datarecord_034_disassemble(r);
            ASSERT_EQ(c.valid, 1);
            const ast_cat002_t as002 = ast_datarecord_convert_034_002(c);
            EXPECT_EQ(as002.i002_010.sic, c.i034_010.sic);
        }
    });
    EXPECT_GE(count[0], 1534u);
    EXPECT_GE(count[1], 66u);
    EXPECT_GE(count[2], 5u + 34u);
}

// tshark 4.0 reads every CAT001 record with the plot layout, tracks too. A track goes to
// it as a plot-layout record holding the raw octets of the items both layouts share
// (010, 020, 040, 070, 090, 141), so their values are still read independently.
Octets for_tshark(const ast_datarecord_t& r)
{
    if (r.category != 1 || ast_datarecord_get_msgtype(r).type != AST_MSGTYPE_TRACK)
        return kit::wrap_record(r);
    const struct
    {
        uint32_t id;
        uint8_t fspec_bit; // plot layout FRN 1-5 and 7
    } shared[] = {{1010, 0x80}, {1020, 0x40}, {1040, 0x20},
                  {1070, 0x10}, {1090, 0x08}, {1141, 0x02}};
    Octets block{1, 0, 0, 0};
    for (const auto& s : shared)
        for (uint64_t i = 0; i < r.item_count; ++i)
            if (r.items[i].id == s.id) {
                block[3] |= s.fspec_bit;
                block.insert(block.end(), r.items[i].data, r.items[i].data + r.items[i].length);
                break;
            }
    block[1] = static_cast<uint8_t>(block.size() >> 8);
    block[2] = static_cast<uint8_t>(block.size());
    return block;
}

double number(const kit::Fields& f, const std::string& key)
{
    return std::strtod(f.at(key).c_str(), nullptr);
}

TEST(LegacyRadarRealData, GettersAgreeWithTshark)
{
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::vector<Octets> blocks;
    std::string missing;
    if (!legacy_blocks(&blocks, &missing))
        GTEST_SKIP() << missing;
    std::vector<Octets> wrapped;
    each_record(blocks, [&](const ast_datarecord_t& r) { wrapped.push_back(for_tshark(r)); });
    std::vector<std::string> fields;
    for (const char* cat : {"001", "002", "034"})
        for (const char* f : {"_010_SAC", "_010_SIC"})
            fields.push_back(std::string("asterix.") + cat + f);
    for (const char* f : {"asterix.002_000_VALUE", "asterix.002_030_VALUE", "asterix.034_000_VALUE",
                          "asterix.034_030_VALUE", "asterix.001_040_RHO", "asterix.001_040_THETA",
                          "asterix.001_070_MODE3A", "asterix.001_090_HGT", "asterix.001_090_G",
                          "asterix.001_141_VALUE"})
        fields.push_back(f);
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(wrapped, fields, &theirs, &error)) << error;

    size_t index = 0, differences = 0, levels = 0, squawks = 0, times = 0;
    each_record(blocks, [&](const ast_datarecord_t& r) {
        const kit::Fields& f = theirs[index++];
        if (differences >= 10)
            return;
        const size_t before = differences;
        auto differ = [&](bool same, const std::string& what) {
            if (!same) {
                ++differences;
                ADD_FAILURE() << "record " << index - 1 << " CAT" << r.category << ": " << what
                              << "; octets " << kit::to_hex(r.data, r.length);
            }
        };
        char cat[4];
        std::snprintf(cat, sizeof cat, "%03d", r.category);
        const std::string p = std::string("asterix.") + cat;
        const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
        differ(s.valid == f.count(p + "_010_SAC"), "SAC/SIC presence");
        if (s.valid && f.count(p + "_010_SAC"))
            differ(s.sac == std::stoi(f.at(p + "_010_SAC"), nullptr, 16) &&
                       s.sic == std::stoi(f.at(p + "_010_SIC"), nullptr, 16),
                   "SAC/SIC");
        if (r.category != 1) {
            const ast_timeofday_t t = ast_datarecord_get_timeofday(r);
            differ(t.valid == f.count(p + "_030_VALUE"), "time presence");
            if (t.valid && f.count(p + "_030_VALUE")) {
                ++times;
                const double ms =
                    ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
                differ(std::fabs(ms - number(f, p + "_030_VALUE") * 1000.0) < 1.0, "time of day");
            }
            const ast_msgtype_value_t m = ast_datarecord_get_msgtype(r);
            if (m.valid && f.count(p + "_000_VALUE"))
                differ(static_cast<int>(m.type) == std::stoi(f.at(p + "_000_VALUE")),
                       "message type");
        } else {
            const ast_cat001_t c = ast_datarecord_001_disassemble(r);
            differ(c.i001_141.present == f.count("asterix.001_141_VALUE"), "time presence");
            if (c.i001_141.present && f.count("asterix.001_141_VALUE")) {
                ++times;
                differ(std::fabs(c.i001_141.raw / 128.0 - number(f, "asterix.001_141_VALUE")) <
                           1e-6,
                       "truncated time");
            }
            const ast_polarcoord_t pc = ast_datarecord_get_polarcoord(r);
            differ(pc.valid == f.count("asterix.001_040_RHO"), "polar presence");
            if (pc.valid && f.count("asterix.001_040_RHO"))
                differ(std::fabs(pc.rho - number(f, "asterix.001_040_RHO")) < 1e-6 &&
                           std::fabs(pc.theta - number(f, "asterix.001_040_THETA")) < 1e-6,
                       "rho/theta");
            const ast_squawk_t sq = ast_datarecord_get_squawk(r);
            differ(sq.valid == f.count("asterix.001_070_MODE3A"), "Mode 3/A presence");
            if (sq.valid && f.count("asterix.001_070_MODE3A")) {
                ++squawks;
                differ(sq.code == std::stoi(f.at("asterix.001_070_MODE3A")), "Mode 3/A");
            }
            const ast_double_value_t fl = ast_datarecord_get_flightlevel(r);
            if (f.count("asterix.001_090_HGT")) {
                const bool garbled =
                    f.count("asterix.001_090_G") && f.at("asterix.001_090_G") == "1";
                if (garbled) {
                    differ(!fl.valid, "garbled level offered");
                } else {
                    ++levels;
                    differ(fl.valid && std::fabs(fl.value -
                                                 number(f, "asterix.001_090_HGT") * 100.0) < 1e-6,
                           "flight level");
                }
            } else {
                differ(!fl.valid, "level without I001/090");
            }
        }
        if (differences != before)
            ADD_FAILURE() << "tshark fields: " << [&] {
                std::string out;
                for (const auto& [k, v] : f)
                    out += k + "=" + v + " ";
                return out;
            }();
    });
    EXPECT_EQ(differences, 0u);
    EXPECT_GT(levels, 100u);
    EXPECT_GT(squawks, 100u);
    EXPECT_GT(times, 1000u);
}

} // namespace
