// Typed item access: the adapters that reach every item's typed value through its id.
#include "catalex.h"
#include "kit/hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::hex;
using kit::Octets;

struct alignas(16) Buffer
{
    uint8_t octets[8192];
};

ast_dataitem_t item_of(const Octets& octets, uint32_t id)
{
    return ast_dataitem_t{octets.data(), octets.size(), id, 1};
}

// One typed value of an item: written through the generic encoder, read back through
// the generic decoder, and checked field by field.
struct RoundTrip
{
    std::string label;
    uint32_t id;
    std::function<void(void*)> fill;
    std::function<void(const void*)> check;
    std::string octets; // what the encoder must write
};

template <typename T>
RoundTrip round_trip(std::string label, uint32_t id, T value, std::string octets,
                     std::function<void(const T&)> check)
{
    return RoundTrip{
        std::move(label), id, [value](void* out) { std::memcpy(out, &value, sizeof value); },
        [check](const void* in) { check(*static_cast<const T*>(in)); }, std::move(octets)};
}

ast_dataitem_position_wgs84_t position(double latitude, double longitude)
{
    ast_dataitem_position_wgs84_t p{};
    p.present = 1;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

ast_dataitem_vertical_rate_t vertical_rate(double rate)
{
    ast_dataitem_vertical_rate_t v{};
    v.present = 1;
    v.rate = rate;
    return v;
}

std::vector<RoundTrip> round_trips()
{
    using dsi = ast_dataitem_data_source_identifier_t;
    using tod = ast_dataitem_time_of_day_t;
    using wgs = ast_dataitem_position_wgs84_t;
    using vr = ast_dataitem_vertical_rate_t;
    ast_dataitem_aircraft_id_t acid{};
    acid.present = 1;
    std::strcpy(acid.aircraft_id, "AB1");
    ast_dataitem_mode_3a_code_t squawk{};
    squawk.present = 1;
    squawk.code = 07700;
    ast_dataitem_velocity_polar_t velocity{};
    velocity.present = 1;
    velocity.ground_speed = 450.0;
    velocity.heading = 90.0;
    return {
        round_trip<dsi>("I001/010", 1010, dsi{1, 12, 34}, "0c 22",
                        [](const dsi& v) {
                            EXPECT_EQ(v.sac, 12u);
                            EXPECT_EQ(v.sic, 34u);
                        }),
        round_trip<tod>("I034/030", 34030, tod{1, 0, 0, 13, 14, 15, 500}, "5d 13 c0",
                        [](const tod& v) {
                            EXPECT_EQ(v.hour, 13u);
                            EXPECT_EQ(v.minute, 14u);
                            EXPECT_EQ(v.second, 15u);
                            EXPECT_EQ(v.millisecond, 500u);
                        }),
        // The same latitude with the LSB of each item: 180/2^31, 180/2^30, 180/2^25, 180/2^23.
        round_trip<wgs>("I010/041", 10041, position(45.0, -90.0), "20 00 00 00 c0 00 00 00",
                        [](const wgs& v) {
                            EXPECT_EQ(v.raw_latitude, 1 << 29);
                            EXPECT_DOUBLE_EQ(v.latitude, 45.0);
                            EXPECT_DOUBLE_EQ(v.longitude, -90.0);
                        }),
        round_trip<wgs>("I016/400", 16400, position(-45.0, 90.0), "e0 00 00 00 40 00 00 00",
                        [](const wgs& v) { EXPECT_DOUBLE_EQ(v.latitude, -45.0); }),
        round_trip<wgs>("I021/131", 21131, position(45.0, 0.0), "10 00 00 00 00 00 00 00",
                        [](const wgs& v) { EXPECT_EQ(v.raw_latitude, 1 << 28); }),
        round_trip<wgs>("I021/902", 21902, position(45.0, 0.0), "00 80 00 00 00 00 00 00",
                        [](const wgs& v) {
                            EXPECT_EQ(v.raw_latitude, 1 << 23);
                            EXPECT_DOUBLE_EQ(v.latitude, 45.0);
                        }),
        round_trip<wgs>("I021/130", 21130, position(45.0, 0.0), "20 00 00 00 00 00",
                        [](const wgs& v) { EXPECT_DOUBLE_EQ(v.latitude, 45.0); }),
        round_trip<vr>("I021/155", 21155, vertical_rate(-1250.0), "7f 38",
                       [](const vr& v) { EXPECT_DOUBLE_EQ(v.rate, -1250.0); }),
        round_trip<vr>("I021/909", 21909, vertical_rate(-1250.0), "ff 38",
                       [](const vr& v) { EXPECT_DOUBLE_EQ(v.rate, -1250.0); }),
        round_trip<ast_dataitem_mode_3a_code_t>(
            "I062/060", 62060, squawk, "0f c0",
            [](const ast_dataitem_mode_3a_code_t& v) { EXPECT_EQ(v.code, 07700u); }),
        round_trip<ast_dataitem_aircraft_id_t>(
            "I021/170", 21170, acid, "04 2c 60 82 08 20",
            [](const ast_dataitem_aircraft_id_t& v) { EXPECT_STREQ(v.aircraft_id, "AB1     "); }),
        round_trip<ast_dataitem_target_address_t>(
            "I021/080", 21080, ast_dataitem_target_address_t{1, {}, 0x4CA123}, "4c a1 23",
            [](const ast_dataitem_target_address_t& v) { EXPECT_EQ(v.address, 0x4CA123u); }),
        round_trip<ast_dataitem_track_number_t>(
            "I001/161", 1161, ast_dataitem_track_number_t{1, 1234, 0}, "04 d2",
            [](const ast_dataitem_track_number_t& v) { EXPECT_EQ(v.track_number, 1234u); }),
        round_trip<ast_dataitem_velocity_polar_t>("I001/200", 1200, velocity, "",
                                                  [](const ast_dataitem_velocity_polar_t& v) {
                                                      EXPECT_NEAR(v.ground_speed, 450.0,
                                                                  v.ground_speed_lsb);
                                                      EXPECT_NEAR(v.heading, 90.0, v.heading_lsb);
                                                  }),
        round_trip<ast_dataitem_service_id_t>(
            "I016/015", 16015, ast_dataitem_service_id_t{1, 7}, "07",
            [](const ast_dataitem_service_id_t& v) { EXPECT_EQ(v.service_id, 7u); }),
    };
}

TEST(TypedAccess, GenericEncodeThenDecodeGivesTheValueBack)
{
    for (const RoundTrip& c : round_trips()) {
        SCOPED_TRACE(c.label);
        Buffer in{};
        c.fill(in.octets);
        uint8_t out[16];
        std::memset(out, 0xEE, sizeof out);
        const ast_dataitem_t written =
            ast_dataitem_encode(out, sizeof out, {1, int32_t(c.id), in.octets});
        ASSERT_EQ(written.valid, 1);
        EXPECT_EQ(written.id, c.id);
        EXPECT_EQ(written.data, out);
        if (!c.octets.empty()) {
            EXPECT_EQ(kit::to_hex(out, written.length), c.octets);
        }
        // The item's own size rule agrees with what was written.
        EXPECT_EQ(ast_dataitem_get_size(out, sizeof out, c.id), written.length);

        Buffer back{};
        const ast_dataitem_value_t value =
            ast_dataitem_decode(back.octets, sizeof back.octets, written);
        ASSERT_EQ(value.present, 1);
        EXPECT_EQ(value.id, int32_t(c.id));
        EXPECT_EQ(value.value, back.octets);
        c.check(back.octets);
        // Capabilities say decode and encode.
        EXPECT_EQ(ast_dataitem_get_capabilities(c.id) &
                      (AST_CAPABILITY_DECODE | AST_CAPABILITY_ENCODE),
                  AST_CAPABILITY_DECODE | AST_CAPABILITY_ENCODE);
    }
}

// The adapters' own checks, shown on the data source identifier of I001/010.
TEST(TypedAccess, DecodeAdapterRefusesWithoutTouchingTheBuffer)
{
    const Octets octets = hex("0c 22");
    constexpr size_t kSize = sizeof(ast_dataitem_data_source_identifier_t);
    struct Case
    {
        const char* label;
        bool null_buffer;
        size_t size;
        uint8_t valid;
        bool delivered;
    };
    for (const Case& c : {
             Case{"exact size", false, kSize, 1, true},
             Case{"larger buffer", false, kSize + 8, 1, true},
             Case{"one octet short", false, kSize - 1, 1, false},
             Case{"null buffer", true, kSize, 1, false},
             Case{"item not valid", false, kSize, 0, false},
         }) {
        SCOPED_TRACE(c.label);
        uint8_t buffer[kSize + 8];
        std::memset(buffer, 0xEE, sizeof buffer);
        ast_dataitem_t item = item_of(octets, 1010);
        item.valid = c.valid;
        const ast_dataitem_value_t v =
            ast_dataitem_001_010_decode_ex(c.null_buffer ? nullptr : buffer, c.size, item);
        EXPECT_EQ(v.id, 1010);
        if (!c.delivered) {
            EXPECT_EQ(v.present, 0);
            EXPECT_EQ(v.value, nullptr);
            for (uint8_t b : buffer)
                ASSERT_EQ(b, 0xEE);
            continue;
        }
        EXPECT_EQ(v.present, 1);
        EXPECT_EQ(v.value, buffer);
        ast_dataitem_data_source_identifier_t value;
        std::memcpy(&value, buffer, kSize);
        EXPECT_EQ(value.sac, 12u);
        // Octets beyond the structure stay as they were.
        for (size_t i = kSize; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0xEE);
    }
}

TEST(TypedAccess, DecoderThatFindsTheItemUnusableStillFillsTheBuffer)
{
    // A 3-octet item handed to the adapter of a fixed 2-octet item.
    const Octets octets = hex("0c 22 33");
    ast_dataitem_data_source_identifier_t value{};
    value.present = 7;
    const ast_dataitem_value_t v =
        ast_dataitem_001_010_decode_ex(&value, sizeof value, item_of(octets, 1010));
    EXPECT_EQ(v.present, 0);
    EXPECT_EQ(v.value, &value);
    EXPECT_EQ(value.present, 0);
}

TEST(TypedAccess, EncodeAdapterRefusesANullValueAndStampsTheId)
{
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    for (uint8_t present : {uint8_t{0}, uint8_t{1}}) {
        const ast_dataitem_t r =
            ast_dataitem_001_010_encode_ex(out, sizeof out, {present, 1010, nullptr});
        EXPECT_EQ(r.data, out);
        EXPECT_EQ(r.length, 0u);
        EXPECT_EQ(r.id, 1010u);
        EXPECT_EQ(r.valid, 0);
    }
    EXPECT_EQ(out[0], 0xEE);
    // The typed encoder's own refusal (no room) keeps the entry's id too.
    ast_dataitem_data_source_identifier_t value{1, 1, 2};
    const ast_dataitem_t r = ast_dataitem_001_010_encode_ex(out, 1, {1, 1010, &value});
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(r.id, 1010u);
    EXPECT_EQ(r.data, out);
}

// The message types' rows wait for their category's own texts; their adapters already work.
TEST(TypedAccess, AdaptersWorkWhenCalledDirectly)
{
    ast_dataitem_message_type_t value{1, 2};
    uint8_t out[2] = {0xEE, 0xEE};
    const ast_dataitem_t written =
        ast_dataitem_034_000_encode_ex(out, sizeof out, {1, 34000, &value});
    ASSERT_EQ(written.valid, 1);
    EXPECT_EQ(written.length, 1u);
    EXPECT_EQ(written.id, 34000u);
    EXPECT_EQ(out[0], 2);
    ast_dataitem_message_type_t back{};
    const ast_dataitem_value_t v = ast_dataitem_034_000_decode_ex(&back, sizeof back, written);
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(back.message_type, 2u);
}

TEST(TypedAccess, CompoundItemsAreDeliveredAsTheirSplit)
{
    // I021/220 with wind speed and temperature.
    const Octets octets = hex("a0 0001 0002");
    auto split = std::make_unique<ast_subfields_t>();
    for (auto decode : {ast_dataitem_021_220_decode_ex, ast_dataitem_subfields_decode_ex}) {
        *split = ast_subfields_t{};
        const ast_dataitem_value_t v = decode(split.get(), sizeof *split, item_of(octets, 21220));
        ASSERT_EQ(v.present, 1);
        EXPECT_EQ(v.value, split.get());
        EXPECT_EQ(split->count, 4u);
        EXPECT_EQ(split->subfields[0].length, 2u);
        EXPECT_EQ(split->subfields[1].present, 0);
        EXPECT_EQ(split->subfields[2].data, octets.data() + 3);
    }
    // Through the registry too.
    const ast_dataitem_value_t v =
        ast_dataitem_decode(split.get(), sizeof *split, item_of(octets, 21220));
    EXPECT_EQ(v.present, 1);
    EXPECT_EQ(v.id, 21220);
}

TEST(TypedAccess, LegacyAndRegularItemsKeepTheirOwnScale)
{
    // I021/909 is I021/155 without the range-exceeded bit: 0x8000 is a rate of its own.
    const Octets octets = hex("80 00");
    ast_dataitem_vertical_rate_t v{};
    ASSERT_EQ(ast_dataitem_021_A09_decode_ex(&v, sizeof v, item_of(octets, 21909)).present, 1);
    EXPECT_DOUBLE_EQ(v.rate, -32768 * 6.25);
    ASSERT_EQ(ast_dataitem_021_155_decode_ex(&v, sizeof v, item_of(octets, 21155)).present, 1);
    EXPECT_EQ(v.range_exceeded, 1);
    EXPECT_DOUBLE_EQ(v.rate, 0.0);
}

TEST(TypedAccess, FieldsAfterTheLengthOctetAreDeliveredByReference)
{
    const Octets octets = hex("03 aa bb");
    for (uint32_t id : {1997u, 4998u, 21999u}) {
        SCOPED_TRACE(id);
        ast_dataitem_reserved_expansion_field_t v{};
        const ast_dataitem_value_t r = ast_dataitem_decode(&v, sizeof v, item_of(octets, id));
        ASSERT_EQ(r.present, 1);
        EXPECT_EQ(v.data, octets.data() + 1);
        EXPECT_EQ(v.length, 2u);
    }
}

// A whole record request written with the record encoder and read back as a block.
TEST(TypedAccess, RecordRequestEncodesAndDecodesBackToTheSameItems)
{
    struct Value
    {
        Buffer storage{};
    };
    const std::vector<RoundTrip> all = round_trips();
    const std::vector<std::string> wanted = {"I021/080", "I021/131", "I021/155", "I021/170"};
    std::vector<Value> values(wanted.size() + 1);
    ast_datarecord_request_t request{};
    request.category = 21;
    request.uap = AST_UAP_CAT021_VER21;
    const ast_dataitem_data_source_identifier_t source{1, 25, 101};
    std::memcpy(values[0].storage.octets, &source, sizeof source);
    request.entries[request.entry_count++] = {1, 21010, values[0].storage.octets};
    std::vector<const RoundTrip*> cases;
    for (const RoundTrip& c : all) {
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (c.label != wanted[i])
                continue;
            c.fill(values[i + 1].storage.octets);
            request.entries[request.entry_count++] = {1, int32_t(c.id),
                                                      values[i + 1].storage.octets};
            cases.push_back(&c);
        }
    }
    ASSERT_EQ(cases.size(), wanted.size());

    Octets out(3 + 256, 0);
    const ast_datarecord_t record = ast_datarecord_encode(out.data() + 3, 256, &request);
    ASSERT_EQ(record.valid, 1);
    ASSERT_EQ(record.item_count, 5u);
    out.resize(3 + record.length);
    out[0] = 21;
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size());

    auto block = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(block.get(), out.data(), out.size(), AST_UAP_CAT021_VER21);
    ASSERT_EQ(block->valid, 1);
    ASSERT_EQ(block->record_count, 1u);
    const ast_datarecord_t& decoded = block->records[0];
    ASSERT_EQ(decoded.item_count, 5u);
    Buffer back{};
    ASSERT_EQ(decoded.items[0].id, 21010u);
    ASSERT_EQ(ast_dataitem_decode(back.octets, sizeof back.octets, decoded.items[0]).present, 1);
    ast_dataitem_data_source_identifier_t got;
    std::memcpy(&got, back.octets, sizeof got);
    EXPECT_EQ(got.sac, 25u);
    EXPECT_EQ(got.sic, 101u);
    for (const RoundTrip* c : cases) {
        SCOPED_TRACE(c->label);
        const ast_dataitem_t* item = nullptr;
        for (uint64_t i = 0; i < decoded.item_count; ++i)
            if (decoded.items[i].id == c->id)
                item = &decoded.items[i];
        ASSERT_NE(item, nullptr);
        back = Buffer{};
        ASSERT_EQ(ast_dataitem_decode(back.octets, sizeof back.octets, *item).present, 1);
        c->check(back.octets);
    }
}

// Every encoder has a decoder beside it.
TEST(TypedAccess, RegistryInvariantsHoldForEveryItemId)
{
    int decoders = 0;
    for (uint32_t category :
         {1u, 2u, 4u, 8u, 10u, 15u, 16u, 19u, 20u, 21u, 23u, 34u, 48u, 62u, 63u, 65u, 240u}) {
        for (uint32_t number = 0; number < 1000; ++number) {
            const uint32_t id = category * 1000 + number;
            const int caps = ast_dataitem_get_capabilities(id);
            if ((caps & AST_CAPABILITY_ENCODE) != 0) {
                EXPECT_NE(caps & AST_CAPABILITY_DECODE, 0) << id;
            }
            if ((caps & AST_CAPABILITY_DECODE) != 0)
                ++decoders;
        }
    }
    EXPECT_GT(decoders, 100);
}

} // namespace

namespace {

struct RecordingFile
{
    const char* file;
    const ast_uap_t* uap;
    int options;
};

// Every item of real recordings that has a decoder decodes through its id, and its
// texts stay terminated: a row bound to the wrong typed item shows here as a value
// that is not present.
TEST(TypedAccessRealData, EveryDecodableItemDecodes)
{
    const RecordingFile files[] = {
        {"cat048_bcn.ast", &AST_UAP_STANDARD, 0},
        {"cat010_smr.ast", &AST_UAP_STANDARD, 0},
        {"cat021_from_modes_capture.ast", &AST_UAP_CAT021_VER21, 0},
        {"mixed_001_002_008_019_020_034_048.ast", &AST_UAP_STANDARD, 0},
        {"single/cat021ed0.26.bin", &AST_UAP_STANDARD, 0},
        {"single/cat062ed1.16.bin", &AST_UAP_STANDARD, 0},
        {"single/cat063ed1.0.bin", &AST_UAP_STANDARD, 0},
        {"single/cat065ed1.3.bin", &AST_UAP_STANDARD, 0},
        {"single/cat004ed1.4.bin", &AST_UAP_STANDARD, AST_OPTION_ACCEPT_EMPTY_FSPEC},
        {"single/cat034ed1.26.bin", &AST_UAP_STANDARD, 0},
        {"single/cat019ed1.3.bin", &AST_UAP_STANDARD, 0},
        {"single/cat020ed1.5.bin", &AST_UAP_STANDARD, 0},
    };
    auto block = std::make_unique<ast_datablock_t>();
    auto value = std::make_unique<Buffer>();
    std::vector<char> text(65536);
    size_t files_read = 0;
    size_t decoded = 0;
    std::map<std::string, size_t> not_present;
    for (const RecordingFile& f : files) {
        const std::string path = kit::data_file(std::string("asterix/") + f.file);
        if (path.empty())
            continue;
        ++files_read;
        ast_library_set_option(f.options);
        const Octets file = kit::read_file(path);
        size_t blocks = 0;
        for (const Octets& b : kit::split_blocks(file)) {
            // The large recordings repeat the same kinds of report: a slice is enough.
            if (++blocks > 3000)
                break;
            ast_datablock_decode_into(block.get(), b.data(), b.size(), *f.uap);
            for (uint64_t r = 0; block->valid && r < block->record_count; ++r) {
                const ast_datarecord_t& record = block->records[r];
                for (uint64_t i = 0; i < record.item_count; ++i) {
                    const ast_dataitem_t& item = record.items[i];
                    const int caps = ast_dataitem_get_capabilities(item.id);
                    if ((caps & AST_CAPABILITY_DECODE) == 0)
                        continue;
                    const ast_dataitem_value_t v =
                        ast_dataitem_decode(value->octets, sizeof value->octets, item);
                    ++decoded;
                    char id[16];
                    if (v.present != 1)
                        ++not_present[ast_dataitem_type_to_str(id, sizeof id, item.id)];
                    for (size_t size : {size_t{7}, text.size()}) {
                        ast_dataitem_get_summary(text.data(), size, item);
                        ASSERT_LT(std::strlen(text.data()), size) << item.id;
                        ast_dataitem_get_detail_html(text.data(), size, item);
                        ASSERT_LT(std::strlen(text.data()), size) << item.id;
                    }
                }
            }
        }
        ast_library_reset_option();
    }
    if (files_read == 0)
        GTEST_SKIP() << "shared recordings not found under " ORVEX_DATA_DIR;
    std::string report;
    for (const auto& [id, count] : not_present)
        report += id + " x" + std::to_string(count) + " ";
    EXPECT_TRUE(report.empty()) << "decoded but not present: " << report;
    EXPECT_GT(decoded, 1000u);
}

} // namespace
