// CAT063 sensor status and CAT065 SDPS service status: item values and texts, the
// record getters and disassembly, and the single-block recordings against tshark.
#include "catalex.h"
#include "kit/hex.h"
#include "kit/item_text.h"
#include "kit/log_capture.h"
#include "kit/tshark.h"
#include "kit/tshark_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kit::detail_of;
using kit::hex;
using kit::item_of;
using kit::Octets;
using kit::row;
using kit::summary_of;

namespace {

// The item has one octet, or two when the first ends in a set FX bit. Values of the second octet
// read 0 when it is not there, so a caller cannot tell "sent as 0" from "not sent" by the value
// alone.
TEST(Cat063Items, SensorStatus)
{
    // 0x60 is 0110 0000: CON is the top two bits, 01, then comes PSR as 1, and FX is 0, so the
    // item ends here.
    const Octets one = hex("60");
    const ast_dataitem_063_060_t v = ast_dataitem_063_060_decode(item_of(63060, one));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.con, 1u);
    EXPECT_EQ(v.psr, 1);
    EXPECT_EQ(v.ops + v.odp + v.oxt + v.msc + v.tsv + v.npw, 0);
    // PSR is set too, yet the one-octet summary carries CON alone; the PSR fault shows in the
    // detail.
    EXPECT_EQ(summary_of(item_of(63060, one)), "CON:DGD");
    const std::string d = detail_of(item_of(63060, one));
    EXPECT_NE(d.find(row({"Bit[2]", "PSR", "NOGO"})), std::string::npos) << d;
    EXPECT_NE(d.find(row({"Bit[7]", "FX", "0"})), std::string::npos);
    // Bits are numbered from 0 across the whole item, so Bit[8] would be the first bit of a second
    // octet, and the detail must not invent one.
    EXPECT_EQ(d.find("Bit[8]"), std::string::npos);

    // 0x81 gives CON 10 (INI) and FX 1. 0x68 is 0110 1000: OPS 0, ODP 1, OXT 1, MSC 0, TSV 1, NPW
    // 0. With the second octet the summary prefix turns from CON to STS and the set flags are
    // named.
    const Octets two = hex("81 68");
    EXPECT_EQ(summary_of(item_of(63060, two)), "STS:INI ODP OXT TSV");
    const std::string d2 = detail_of(item_of(63060, two));
    EXPECT_NE(d2.find("INITLIZATION"), std::string::npos);
    EXPECT_NE(d2.find(row({"Bit[8]", "OPS", "NO"})), std::string::npos);
    EXPECT_NE(d2.find(row({"Bit[13]", "NPW", "NO"})), std::string::npos);
    EXPECT_NE(d2.find(row({"Bit[12]", "TSV", "YES"})), std::string::npos);
    // The same two octets under another item id: the decoder goes by the id, not just by the
    // length.
    EXPECT_EQ(ast_dataitem_063_060_decode(item_of(63050, two)).present, 0);
    EXPECT_STREQ(ast_dataitem_063_get_name(63081), "SSR/Mode S Azimuth Bias");
    // An unknown id gives a text rather than a null pointer, so the result can be printed as it
    // is.
    EXPECT_STREQ(ast_dataitem_063_get_name(63100), "Unknown CAT063 Dataitem");
}

TEST(Cat065Items, ServiceStatus)
{
    // 0x5c is 0101 1100: NOGO 01, OVL 0, TSV 1, PSS 11, and two unused bits.
    const Octets o = hex("5c");
    const ast_dataitem_065_040_t v = ast_dataitem_065_040_decode(item_of(65040, o));
    ASSERT_EQ(v.present, 1);
    EXPECT_EQ(v.nogo, 1u);
    EXPECT_EQ(v.tsv, 1);
    EXPECT_EQ(v.pss, 3u);
    EXPECT_EQ(summary_of(item_of(65040, o)), "STS:DGD TSV SDPS-3");
    const std::string d = detail_of(item_of(65040, o));
    EXPECT_NE(d.find(row({"Bit[0-1]", "NOGO", "DEGRADED"})), std::string::npos) << d;
    EXPECT_NE(d.find(row({"Bit[2]", "OVL", "NO"})), std::string::npos);
    EXPECT_NE(d.find(row({"Bit[4-5]", "PSS", "SDPS-3"})), std::string::npos);
    // With PSS 0 the summary drops the SDPS part, while the detail keeps the row and prints N/A.
    const Octets zero = hex("00");
    EXPECT_EQ(summary_of(item_of(65040, zero)), "STS:OPE");
    EXPECT_NE(detail_of(item_of(65040, zero)).find(row({"Bit[4-5]", "PSS", "N/A"})),
              std::string::npos);
    // The item is exactly one octet long; a surplus octet makes it absent even though the first
    // one would decode.
    const Octets two = hex("5c 00");
    EXPECT_EQ(ast_dataitem_065_040_decode(item_of(65040, two)).present, 0);
    // The buffer starts uninitialised, so the empty text below proves that the writer terminates
    // it even for an item it refuses.
    char text[32];
    ast_dataitem_065_040_get_summary(text, sizeof text, item_of(65040, two));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(summary_of(item_of(65000, hex("04"))), "MSG_TYPE:UNDEFINED");
    EXPECT_EQ(summary_of(item_of(65000, hex("02"))), "MSG_TYPE:END_OF_BATCH");
    EXPECT_EQ(summary_of(item_of(65020, hex("07"))), "BAT:7");
}

TEST(Cat063Records, DisassemblyLogsTheSpecialPurposeFieldOnce)
{
    kit::LogCapture log;
    // 010, 030, 050, 060 and SPF (FRN 14).
    const Octets o = hex("b9 02 0102 123456 0304 60 02 ff");
    // The FSPEC b9 02 sets FRN 1, 3, 4 and 5, then FX, then FRN 14. The last two octets are the
    // SPF, whose length 2 counts itself.
    const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 63, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_cat063_t c = ast_datarecord_063_disassemble(r);
    ASSERT_EQ(c.valid, 1);
    EXPECT_EQ(c.i063_050.sic, 4u);
    EXPECT_EQ(c.i063_060.con, 1u);
    // 0x123456 is 1193046 units of 1/128 s, about 9320.67 s, which is 02:35:20.
    EXPECT_EQ(c.i063_030.hour, 2u);
    // An item without a place in the structure costs a warning, not the validity of the result.
    EXPECT_EQ(log.count(AST_LOG_WARNING, "Failed to disassemble dataitem : I063/SPF."), 1u)
        << log.dump();
    // The getters without a category in their name pick the right one from the record's category.
    EXPECT_EQ(ast_datarecord_get_sacsic(r).sac, 1);
    EXPECT_EQ(ast_datarecord_get_timeofday(r).valid, 1);

    // The FSPEC 0x20 sets FRN 3 alone: a time of day and no data source.
    const Octets no_source = hex("20 123456");
    const ast_datarecord_t n =
        ast_datarecord_decode(no_source.data(), no_source.size(), 63, AST_UAP_STANDARD);
    ASSERT_EQ(n.valid, 1);
    const ast_sacsic_t s = ast_datarecord_063_get_sacsic(n);
    EXPECT_EQ(s.valid, 0);
    // -1 lies outside the octet range 0-255, so a missing source cannot pass for a real SAC or
    // SIC.
    EXPECT_EQ(s.sac, -1);
    EXPECT_EQ(s.sic, -1);
}

TEST(Cat065Records, OnlyWhatTheRecordCarries)
{
    // The FSPEC 0xc0 sets FRN 1 and 2. In this category the source 010 comes before the message
    // type 000, hence 0102 and then 02.
    const Octets o = hex("c0 0102 02");
    const ast_datarecord_t r = ast_datarecord_decode(o.data(), o.size(), 65, AST_UAP_STANDARD);
    ASSERT_EQ(r.valid, 1);
    const ast_cat065_t c = ast_datarecord_065_disassemble(r);
    EXPECT_EQ(c.valid, 1);
    // The present flags are 0 or 1, so their sum counts the items found.
    EXPECT_EQ(c.i065_000.present + c.i065_010.present, 2);
    EXPECT_EQ(c.i065_015.present + c.i065_020.present + c.i065_030.present + c.i065_040.present, 0);
    // Just the category of the copy changes. Both disassemblers judge the record by it, so the
    // CAT063 one accepts the record although its items are those of CAT065.
    ast_datarecord_t other = r;
    other.category = 63;
    EXPECT_EQ(ast_datarecord_065_disassemble(other).valid, 0);
    EXPECT_EQ(ast_datarecord_063_disassemble(other).valid, 1);
}

TEST(Cat063Cat065RealData, AgreeWithTshark)
{
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::vector<Octets> wrapped;
    // Entry i of records, of wrapped and later of theirs is the same record; the three must be
    // filled in step.
    std::vector<ast_datarecord_t> records;
    std::vector<Octets> blocks;
    for (const char* f : {"asterix/single/cat063ed1.0.bin", "asterix/single/cat065ed1.3.bin"}) {
        const std::string path = kit::data_file(f);
        if (path.empty())
            GTEST_SKIP() << "recording " << f << " is not available (ORVEX_DATA_DIR)";
        for (auto& b : kit::split_blocks(kit::read_file(path)))
            blocks.push_back(std::move(b));
    }
    // Decoding starts once blocks is complete, and blocks is not changed afterwards, so the octets
    // stay in place while the records are used.
    for (const Octets& b : blocks) {
        const ast_datablock_t block = ast_datablock_decode(b.data(), b.size(), AST_UAP_STANDARD);
        ASSERT_EQ(block.valid, 1) << kit::to_hex(b);
        for (uint64_t i = 0; i < block.record_count; ++i) {
            records.push_back(block.records[i]);
            wrapped.push_back(kit::wrap_record(block.records[i]));
        }
    }
    // Guards against a comparison that passes because nothing was read.
    ASSERT_GE(records.size(), 2u);
    std::vector<std::string> fields;
    for (const char* cat : {"063", "065"})
        for (const char* f : {"_010_SAC", "_010_SIC", "_030_VALUE"})
            fields.push_back(std::string("asterix.") + cat + f);
    // I063/050 has no CAT065 counterpart here, so its two fields stay outside the loop over both
    // categories.
    fields.push_back("asterix.063_050_SAC");
    fields.push_back("asterix.063_050_SIC");
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(wrapped, fields, &theirs, &error)) << error;
    for (size_t i = 0; i < records.size(); ++i) {
        const ast_datarecord_t& r = records[i];
        const kit::Fields& f = theirs[i];
        // Three digits and the terminator: category 63 becomes "063", as in the field names.
        char cat[4];
        std::snprintf(cat, sizeof cat, "%03d", r.category);
        const std::string p = std::string("asterix.") + cat;
        const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
        // Both sides must agree on absence as well as presence. The assertion also keeps f.at()
        // below from throwing on a missing field.
        ASSERT_EQ(s.valid, f.count(p + "_010_SAC")) << i;
        if (s.valid) {
            // Base 16 also accepts a leading 0x.
            EXPECT_EQ(s.sac, std::stoi(f.at(p + "_010_SAC"), nullptr, 16));
            EXPECT_EQ(s.sic, std::stoi(f.at(p + "_010_SIC"), nullptr, 16));
        }
        const ast_timeofday_t t = ast_datarecord_get_timeofday(r);
        ASSERT_EQ(t.valid, f.count(p + "_030_VALUE")) << i;
        if (t.valid) {
            // Milliseconds since midnight, against seconds from tshark. The tolerance of 1 ms
            // covers the cut to whole milliseconds, yet one unit of 1/128 s, 7.8 ms, would fail.
            const double ms =
                ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
            EXPECT_NEAR(ms, std::strtod(f.at(p + "_030_VALUE").c_str(), nullptr) * 1000.0, 1.0);
        }
        if (r.category == 63) {
            const ast_cat063_t c = ast_datarecord_063_disassemble(r);
            ASSERT_EQ(c.valid, 1);
            EXPECT_EQ(c.i063_050.present, f.count("asterix.063_050_SAC"));
            if (c.i063_050.present) {
                EXPECT_EQ(static_cast<int>(c.i063_050.sic),
                          std::stoi(f.at("asterix.063_050_SIC"), nullptr, 16));
            }
        } else {
            // The two recordings hold CAT063 and CAT065, so this branch is CAT065.
            EXPECT_EQ(ast_datarecord_065_disassemble(r).valid, 1);
        }
    }
}

} // namespace
