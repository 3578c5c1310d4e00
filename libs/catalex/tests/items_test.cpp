// Common typed items: decoding, encoding, summaries and HTML details.
#include "catalex.h"
#include "core/internal.h"
#include "kit/hex.h"
#include "kit/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using kit::hex;
using kit::Octets;

namespace {

// Checks the typed item functions of the C library against literal octets, in both directions.
// Tables of summary texts and of encoder results run as parameterized tests; single tests cover
// decoded fields, register lists and HTML. Hex text becomes an octet buffer, item_of wraps that
// buffer without copying, and a decoder or text writer then reads it. Round trips join the two
// directions by encoding a physical value, decoding the octets and comparing within half an LSB.
// The longitude option, the host callbacks and the recorded flags are global state, so the tests
// that change them reset them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The item borrows the storage of octets, so the buffer must outlive the item. A temporary buffer
// works only while the item is used within the same full expression.
ast_dataitem_t item_of(const Octets& octets, uint32_t id)
{
    return ast_dataitem_t{octets.data(), octets.size(), id, 1};
}

using TextWriter = void (*)(char*, size_t, ast_dataitem_t);

// Gives the writer a buffer full of 'x' and reads the text back up to the first null. The writer
// must therefore terminate inside size, and size must be at least 1. An empty result shows that
// the writer really put a terminator into the first character, since the fill holds none.
std::string text_of(TextWriter writer, const ast_dataitem_t& item, size_t size = 8192)
{
    std::vector<char> text(size, 'x');
    writer(text.data(), text.size(), item);
    return std::string(text.data());
}

// The search resumes one character after the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) {
        ++n;
    }
    return n;
}

// ---- summaries: decoding of every type as the item list shows it ----

struct SummaryCase
{
    // Becomes the suffix of the test name, so it must be unique in its table and consist of
    // letters, digits and underscores.
    const char* name;
    TextWriter writer;
    // Selects the layout as well as the type: the track number octets F3 21 read as 801 under
    // 48161, which keeps 12 bits, and as 62241 under 62040, which keeps 16.
    uint32_t id;
    const char* octets;
    // The whole text, compared exactly. An empty string means that the writer refuses the item.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case is printed as the raw bytes of the struct.
void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holds no state of its own; it only carries the table row into the test body.
class Summary : public ::testing::TestWithParam<SummaryCase>
{
};

TEST_P(Summary, ReadsAsExpected)
{
    const SummaryCase& c = GetParam();
    // Kept in a named variable because the item made from it points into this buffer until the
    // writer has returned.
    const Octets octets = hex(c.octets);
    EXPECT_EQ(text_of(c.writer, item_of(octets, c.id)), c.expected);
}

// Expected texts can be worked out from the octets. Polar velocity: 0x0040 is 64 steps of
// 0.2197265625 kt, 14.0625, shown as 14.06, and 0x4000 is a quarter of 65536, so 90 degrees. Mode
// C holds 14 signed bits in quarter flight levels: 3F FB is -5, or -1.25, cut towards zero to
// -001, and 3F FF is -0.25, which loses its sign and reads 0000. In the Mode 3/A confidence 00 80
// the set bit marks a pulse of the B digit as low quality, which turns that letter to lower case.
const SummaryCase kSummaries[] = {
    {"sac_sic", ast_dataitem_data_source_identifier_get_summary, 48010, "19 C9", "SAC:025 SIC:201"},
    {"service", ast_dataitem_service_id_get_summary, 21015, "07", "SVC_ID:007"},
    // 24 bits of 1/128 s run past midnight: the largest value is 36 h 24 min.
    {"time_max", ast_dataitem_time_of_day_get_summary, 48140, "FF FF FF", "TOD:36:24:31.992"},
    {"time_noon", ast_dataitem_time_of_day_get_summary, 48140, "54 60 00", "TOD:12:00:00.000"},
    {"time_high", ast_dataitem_time_of_day_high_get_summary, 21074, "60 00 00 00",
     "FSI:1 TOMR:0.500000"},
    {"time_high_minus", ast_dataitem_time_of_day_high_get_summary, 21074, "80 00 00 01",
     "FSI:-1 TOMR:0.000000"},
    {"track_12_bit", ast_dataitem_track_number_get_summary, 48161, "F3 21", "TRACK_NUM:0801"},
    {"track_16_bit", ast_dataitem_track_number_get_summary, 62040, "F3 21", "TRACK_NUM:62241"},
    {"address", ast_dataitem_target_address_get_summary, 21080, "40 6B 90", "ADDR:406B90"},
    // A six-bit code 0 is no character and ends the text.
    {"acid_short", ast_dataitem_aircraft_id_get_summary, 48240, "04 20 00 00 00 00", "ACID:AB"},
    {"acid_full", ast_dataitem_aircraft_id_get_summary, 48240, "2C C3 71 C3 2C E0",
     "ACID:KLM1023 "},
    {"target_id_callsign", ast_dataitem_target_id_get_summary, 20245, "40 2C C3 71 C3 2C E0",
     "CALLSIGN:KLM1023 "},
    {"target_id_undefined", ast_dataitem_target_id_get_summary, 20245, "C0 2C C3 71 C3 2C E0",
     "TARGET_ID:UNDIFINED"},
    {"mode3a_flags", ast_dataitem_mode_3a_code_get_summary, 48070, "E2 9F",
     "MODE_3/A:1237 NOT_VALIDATED GARBLED SMOOTHED"},
    {"mode3a_changed", ast_dataitem_mode_3a_code_get_summary, 62060, "22 9F",
     "MODE_3/A:1237 CHANGED"},
    {"mode2_legacy", ast_dataitem_mode_3a_code_get_summary, 1050, "82 9F",
     "MODE_2:1237 NOT_VALIDATED"},
    {"mode2", ast_dataitem_mode_3a_code_get_summary, 62120, "02 9F", "MODE_2:1237"},
    {"mode3a_quality", ast_dataitem_mode_3a_confidence_get_summary, 1060, "00 80", "QTY:AbCD"},
    {"modec_minus_quarter", ast_dataitem_mode_c_code_get_summary, 48090, "3F FF", "MODE_C:0000"},
    {"modec_minus_five_quarters", ast_dataitem_mode_c_code_get_summary, 48090, "3F FB",
     "MODE_C:-001"},
    {"modec_flags", ast_dataitem_mode_c_code_get_summary, 48090, "C1 40",
     "MODE_C:0080 NOT_VALIDATED GARBLED"},
    // C1 (top bit of the pulses) and a low-quality D4.
    {"modec_confidence", ast_dataitem_mode_c_confidence_get_summary, 1100, "08 00 00 01",
     "CODE:0010 QTY:ABCd"},
    {"cartesian", ast_dataitem_position_cartesian_get_summary, 20042, "00 00 03 FF FF FF",
     "X:1.5 Y:-0.5 LSB:M"},
    {"velocity_cartesian", ast_dataitem_velocity_cartesian_get_summary, 20202, "00 04 FF FE",
     "VX:1.00 VY:-0.50 LSB:M/S"},
    {"velocity_polar", ast_dataitem_velocity_polar_get_summary, 48200, "00 40 40 00",
     "SPD:14.06 HDG:90.00"},
    {"height", ast_dataitem_height_get_summary, 20105, "FF FF", "H:-6.25 LSB:FT"},
    {"vertical_rate", ast_dataitem_vertical_rate_get_summary, 21155, "FF FF", "VR:-6.25FT/M"},
    {"vertical_rate_no_re", ast_dataitem_vertical_rate_no_re_get_summary, 21909, "80 00",
     "VR:-204800.00FT/M"},
    {"sector", ast_dataitem_sector_number_get_summary, 34020, "40", "SECTOR:090DEG"},
    {"rotation", ast_dataitem_antenna_rotation_period_get_summary, 34041, "02 00", "ROT:4.00"},
    {"wgs84", ast_dataitem_position_wgs84_get_summary, 21131, "10 00 00 00 F8 00 00 00",
     "WGS84:450000N0223000W"},
    {"binary", ast_dataitem_binary_data_get_summary, 1130, "01 FF", "BIN:00000001 11111111"},
    {"mb_three", ast_dataitem_modes_mb_get_summary, 48250,
     "03 00000000000000 40 00000000000000 50 00000000000000 60", "BDS:4,0 5,0 6,0"},
    // One octet too many for its type: no text at all.
    {"wrong_length", ast_dataitem_time_of_day_get_summary, 48140, "00 00 00 00", ""},
    {"mb_length_mismatch", ast_dataitem_modes_mb_get_summary, 48250, "02 00000000000000 40", ""},
};

// The last argument names each test after its row instead of its index, so adding a row in the
// middle does not rename the others.
INSTANTIATE_TEST_SUITE_P(Items, Summary, ::testing::ValuesIn(kSummaries),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one item with a cleared valid flag through decoders and writers. The octets 00 00 80
// would decode to raw 128, one second past midnight, so a raw value of 0 shows that they were not
// used.
TEST(Items, InvalidItemGivesInitialValueAndEmptyText)
{
    const Octets octets = hex("00 00 80");
    ast_dataitem_t item = item_of(octets, 48140);
    item.valid = 0;
    const ast_dataitem_time_of_day_t value = ast_dataitem_time_of_day_decode(item);
    EXPECT_EQ(value.present, 0);
    EXPECT_EQ(value.raw, 0u);
    // The LSB is part of the initial value and is filled in even though no value is present.
    EXPECT_DOUBLE_EQ(value.lsb, 1.0 / 128);
    EXPECT_EQ(text_of(ast_dataitem_time_of_day_get_summary, item), "");
    EXPECT_EQ(text_of(ast_dataitem_time_of_day_get_detail_html, item), "");
    // Initial values that are not all zero.
    EXPECT_EQ(ast_dataitem_target_id_decode(item).sti, 3u);
    // The same invalid item goes to decoders of other types, which answer with their own initial
    // values. The type code 3 checked just above is the one that the summary table shows as
    // undefined, and validated starts at 1, so clearing the struct to zero would not do as
    // initialization.
    EXPECT_EQ(ast_dataitem_mode_c_code_decode(item).validated, 1);
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_low_decode(item).longitude_lsb, 180.0 / (1 << 23));
}

// ---- decoded values that summaries do not show ----

TEST(Items, Wgs84LsbFollowsTheItem)
{
    // Raw latitude 2^29: 90 degrees at 180/2^30, far beyond at the coarse 180/2^25.
    const Octets octets = hex("20 00 00 00 00 00 00 00");
    // The octets stay the same while the id changes the scale: 2^29 * 180 / 2^30 is 90.
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_decode(item_of(octets, 21131)).latitude, 90.0);
    // 2^29 / 2^25 is 16, and 16 * 180 gives 2880. The decoder scales the raw value without a range
    // check, so a caller can receive a latitude beyond 90 degrees.
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_decode(item_of(octets, 20041)).latitude, 2880.0);
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_decode(item_of(octets, 10041)).latitude, 45.0);
    // Three octets per coordinate: 0x400000 is 2^22, half of 2^23, which gives 90 degrees.
    // 0xC00000 has its top bit set and must be sign-extended from 24 bits to -2^22, or the
    // longitude would come out as 270.
    const Octets low = hex("40 00 00 C0 00 00");
    const ast_dataitem_position_wgs84_t value =
        ast_dataitem_position_wgs84_low_decode(item_of(low, 21130));
    EXPECT_DOUBLE_EQ(value.latitude, 90.0);
    EXPECT_DOUBLE_EQ(value.longitude, -90.0);
}

// The option changes the sign of a negative longitude, and the item id decides whether it applies.
// Both ids used here have the LSB 180/2^25, so a difference between them can only come from the
// flip.
TEST(Items, NegativeLongitudeFlipOnlyForSystemTracks)
{
    // The longitude FF FF FF 00 is -256 in two's complement.
    const Octets octets = hex("00 00 00 00 FF FF FF 00");
    const double west = -256 * 180.0 / (1 << 25);
    // The option lives in the library and not in the item, so the test starts from a known state
    // whatever ran before it.
    ast_library_reset_option();
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_decode(item_of(octets, 62105)).longitude, west);
    ast_library_set_option(AST_OPTION_FLIP_NEGATIVE_LONGITUDE);
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_decode(item_of(octets, 62105)).longitude, -west);
    // Same octets and same option as the line before, but this id keeps the western longitude.
    EXPECT_DOUBLE_EQ(ast_dataitem_position_wgs84_decode(item_of(octets, 21902)).longitude, west);
    // The most negative raw value cannot be negated: it is kept, not overflowed.
    const Octets most_negative = hex("00 00 00 00 80 00 00 00");
    // 80 00 00 00 is -2^31, while the largest 32-bit value is 2^31 - 1. Negating it would be
    // signed overflow, which C and C++ leave undefined.
    EXPECT_EQ(ast_dataitem_position_wgs84_decode(item_of(most_negative, 62105)).raw_longitude,
              INT32_MIN);
    // Leaves the option off for later tests. The checks above are EXPECT and do not return early,
    // so this line is reached even when one of them fails.
    ast_library_reset_option();
}

// The wire interleaves the pulses, while the decoded arrays group them by digit. The test goes
// from octets to arrays and code, then back to octets.
TEST(Items, ModeCPulsesRegroupedByName)
{
    // Wire order C1 A1 C2 A2 C4 A4 B1 D1 B2 D2 B4 D4: octet 2 = 0101 0000 holds A4 and D1,
    // octet 4 = 0010 0000 the quality bit of B1.
    const Octets octets = hex("00 50 00 20");
    const ast_dataitem_mode_c_confidence_t value =
        ast_dataitem_mode_c_confidence_decode(item_of(octets, 48100));
    ASSERT_EQ(value.present, 1);
    // Index 0 is A4 and index 11 is D1, so the array runs from the top bit of the first octal
    // digit down to the lowest bit of the last. In the quality array below, B1 sits at index 5,
    // the last place of the second digit.
    const uint8_t pulses[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const uint8_t quality[12] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(value.pulse[i], pulses[i]) << i;
        EXPECT_EQ(value.quality[i], quality[i]) << i;
    }
    // A4 weighs 4 in the first octal digit and D1 weighs 1 in the last, hence octal 4001. The
    // leading zero makes the literal octal.
    EXPECT_EQ(value.code, 04001u);
    // Encoding scatters the code back to the same wire positions.
    uint8_t out[4] = {};
    ASSERT_EQ(ast_dataitem_mode_c_confidence_encode(out, sizeof out, &value).valid, 1);
    // Compares the quality octets along with the pulses, so losing either half in the encoder
    // shows up.
    EXPECT_EQ(kit::to_hex(out, 4), "00 50 00 20");
}

// These fields start with a length octet that counts itself: 01 is a present but empty field, and
// 03 AA BB carries two octets of data.
TEST(Items, LengthPrefixedFields)
{
    const Octets one = hex("01");
    const ast_dataitem_reserved_expansion_field_t ref =
        ast_dataitem_reserved_expansion_field_decode(item_of(one, 48998));
    EXPECT_EQ(ref.present, 1);
    // An empty field has no data pointer although it is present, so callers must look at length
    // before they read data.
    EXPECT_EQ(ref.data, nullptr);
    EXPECT_EQ(ref.length, 0u);

    const Octets three = hex("03 AA BB");
    const ast_dataitem_reserved_expansion_field_t spf =
        ast_dataitem_special_purpose_field_decode(item_of(three, 48999));
    EXPECT_EQ(spf.present, 1);
    // The pointer leads into the caller's buffer, just behind the length octet. The decoded struct
    // owns nothing and is valid only as long as that buffer.
    EXPECT_EQ(spf.data, three.data() + 1);
    EXPECT_EQ(spf.length, 2u);
    EXPECT_EQ(ast_dataitem_random_field_sequencing_decode(item_of(three, 1997)).present, 1);

    // Each decoder takes only its own field.
    EXPECT_EQ(ast_dataitem_reserved_expansion_field_decode(item_of(three, 48999)).present, 0);
    // The decoders accept the same octets and return the same kind of struct, so the id is the one
    // thing that tells the fields apart.
    EXPECT_EQ(ast_dataitem_special_purpose_field_decode(item_of(three, 1997)).present, 0);
    EXPECT_EQ(ast_dataitem_random_field_sequencing_decode(item_of(three, 48998)).present, 0);

    char text[32];
    // These writers take no item: their text is a constant and does not depend on any decoded
    // octets.
    ast_dataitem_reserved_expansion_field_get_summary(text, sizeof text);
    EXPECT_STREQ(text, "RESERVED_EXPANSION");
    ast_dataitem_special_purpose_field_get_summary(text, sizeof text);
    EXPECT_STREQ(text, "SPECIAL_PURPOSE");
    // A size of 8 leaves room for seven characters and the terminator, so the name is cut after
    // the underscore.
    ast_dataitem_random_field_sequencing_get_summary(text, 8);
    EXPECT_STREQ(text, "RANDOM_");
}

// ---- MB data ----

class ModesMb : public kit::LogTest
{
};

// After the count octet come entries of eight octets, seven of register data and one code. Entry i
// therefore starts at 1 + 8 * i, and its code is the last octet of the entry.
TEST_F(ModesMb, RegistersPointIntoTheInput)
{
    const Octets octets = hex("02 80000000000000 40 81951536E024D4 50");
    const ast_dataitem_modes_mb_t value = ast_dataitem_modes_mb_decode(item_of(octets, 48250));
    ASSERT_EQ(value.present, 1);
    EXPECT_EQ(value.count, 2u);
    EXPECT_EQ(value.bds[0].data, octets.data() + 1);
    EXPECT_EQ(value.bds[0].code, 0x40u);
    // The second entry begins at 1 + 8 = 9. Like the first, it points into octets and is not a
    // copy.
    EXPECT_EQ(value.bds[1].data, octets.data() + 9);
    EXPECT_EQ(value.bds[1].code, 0x50u);
    EXPECT_EQ(value.bds[1].valid, 1);
    // Slots past count keep a null pointer, so a loop has to stop at count and not at the size of
    // the array.
    EXPECT_EQ(value.bds[2].data, nullptr);
    // A decoded entry can be passed on to the register decoder as it is. The leading octet 0x80
    // has just its top bit set, and that bit is the altitude status.
    EXPECT_EQ(ast_bds_40_decode(value.bds[0]).mcp_altitude_status, 1);
    // A well-formed item must not log anything.
    EXPECT_TRUE(log.all().empty());
}

TEST_F(ModesMb, TooManyRegistersAreLoggedAndRefused)
{
    // 1 + 9 * 8 is 73, so the length agrees with the count and the limit of eight registers is the
    // sole reason to refuse.
    Octets octets(73, 0);
    octets[0] = 9;
    const ast_dataitem_modes_mb_t value = ast_dataitem_modes_mb_decode(item_of(octets, 48250));
    EXPECT_EQ(value.present, 0);
    // The refused value still reports the count it found, so present must be checked before count
    // is used to walk the entries.
    EXPECT_EQ(value.count, 9u);
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "Mode-S MB BDS count 9 exceeds max 8."));
    // Starts the log afresh so that the next check counts the warnings of the summary alone.
    // Exactly one shows that a single call does not repeat the warning.
    log.clear();
    EXPECT_EQ(text_of(ast_dataitem_modes_mb_get_summary, item_of(octets, 48250)), "");
    EXPECT_EQ(log.count(AST_LOG_WARNING, "exceeds max"), 1u);

    // A count that does not match the length is refused without a word.
    log.clear();
    // Two registers need 17 octets and nine are given. This mismatch is told apart from too many
    // registers by the silent log.
    const Octets short_item = hex("02 00000000000000 40");
    EXPECT_EQ(ast_dataitem_modes_mb_decode(item_of(short_item, 48250)).present, 0);
    EXPECT_TRUE(log.all().empty());
}

TEST_F(ModesMb, DetailListsAndExplainsEachRegister)
{
    // The code octet holds the two register digits as nibbles: 0x40 is BDS 4,0 and 0x17 is BDS
    // 1,7.
    const Octets octets = hex("02 80000000000000 40 00000000000000 17");
    const std::string html = text_of(ast_dataitem_modes_mb_get_detail_html, item_of(octets, 48250));
    EXPECT_NE(html.find("<h4>BDS List</h4>"), std::string::npos);
    EXPECT_NE(html.find("<td>BDS 4,0</td><td>Selected Vertical Intention</td>"), std::string::npos);
    EXPECT_NE(html.find("<h4>BDS 1,7 - Common Usage GICB Capability Report</h4>"),
              std::string::npos);
    EXPECT_NE(html.find("MCP/FCU Selected Altitude"), std::string::npos);
    // Checks an exact number, so a change that adds or drops a table for a register is noticed
    // even while the headings still match.
    EXPECT_EQ(occurrences(html, "bin_table"), 2u);
    // BDS 1,7 has no detail of its own.
    EXPECT_TRUE(log.has(AST_LOG_WARNING, "Unsupported BDS 1,7"));
}

// ---- encoders: exact octets, and refusals that write nothing ----

using Encoder = std::function<ast_dataitem_t(uint8_t*, size_t)>;

// One row of the encoder table. The value to encode is already bound inside the callable, which
// lets rows of different item types share one array.
struct EncodeCase
{
    const char* name;
    // Called with a buffer and its size; the returned item describes the octets written.
    Encoder encode;
    const char* expected; // null: refused
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Binds a value to its encoder and hides the type T. The lambda keeps its own copy, because the
// argument is usually a temporary in the table while the call comes much later, when the test
// runs.
template <typename T, typename F>
Encoder encoder(F encode, T value)
{
    return [encode, value](uint8_t* buffer, size_t size) { return encode(buffer, size, &value); };
}

template <typename T>
T make(void (*init)(T*), const std::function<void(T&)>& fill)
{
    T value;
    init(&value);
    value.present = 1;
    fill(value);
    return value;
}

// Sets the degrees and leaves the raw fields as init made them, so the encoder has to compute the
// octets from the degrees. Calling init first matters because a bare local struct would hold
// indeterminate fields.
ast_dataitem_position_wgs84_t position(double latitude, double longitude)
{
    ast_dataitem_position_wgs84_t value;
    ast_dataitem_position_wgs84_init(&value);
    value.present = 1;
    value.latitude = latitude;
    value.longitude = longitude;
    return value;
}

// The 12-bit flag is left at 0 on purpose to show that the id decides the width here: under 48161
// the value 4095 becomes 0F FF and 5000 is refused, although the flag alone would allow 16 bits.
Encoder track_for(uint32_t id, uint32_t number)
{
    const ast_dataitem_track_number_t value{1, number, 0};
    return [value, id](uint8_t* buffer, size_t size) {
        return ast_dataitem_track_number_encode_for_item(buffer, size, &value, id);
    };
}

// The id picks the LSB, so the same 180 degrees gives different octets: 2^25 steps, 02 00 00 00,
// for 21902 and 2^30 steps, 40 00 00 00, for 21131. For 10041 it would take 2^31 steps, one too
// many for a signed 32-bit field, and the value becomes -2^31.
Encoder wgs84_for(uint32_t id, double latitude, double longitude)
{
    const ast_dataitem_position_wgs84_t value = position(latitude, longitude);
    return [value, id](uint8_t* buffer, size_t size) {
        return ast_dataitem_position_wgs84_encode_for_item(buffer, size, &value, id);
    };
}

// The range flag shares the word with the rate. For -6.25 with the flag set, the rate is -1 in 15
// bits, 0x7FFF, and the flag adds 0x8000, which gives FF FF.
ast_dataitem_vertical_rate_t rate(double ft_per_min, uint8_t range_exceeded = 0)
{
    ast_dataitem_vertical_rate_t value;
    ast_dataitem_vertical_rate_init(&value);
    value.present = 1;
    value.rate = ft_per_min;
    value.range_exceeded = range_exceeded;
    return value;
}

// The field counts 1/128 s in 16 bits: 4 s is 512, written 02 00, while 512 s would be 65536 and
// no longer fits.
ast_dataitem_antenna_rotation_period_t period(double seconds)
{
    ast_dataitem_antenna_rotation_period_t value;
    ast_dataitem_antenna_rotation_period_init(&value);
    value.present = 1;
    value.period = seconds;
    return value;
}

// A raw value other than 0 takes precedence over the azimuth, so an azimuth of 360 with raw 7 is
// written as 07. With raw 0 the azimuth is rounded to steps of 1.40625 degrees: 359.2 is step
// 255.4 and gives FF, while 359.5 is step 255.6, rounds to 256 and wraps to 00.
ast_dataitem_sector_number_t sector(double azimuth, uint32_t raw = 0)
{
    ast_dataitem_sector_number_t value;
    ast_dataitem_sector_number_init(&value);
    value.present = 1;
    value.azimuth = azimuth;
    value.raw = raw;
    return value;
}

// The raw words default to 0, which makes the encoder work from knots and degrees. When they are
// given, as 0x1234 and 0x5678, they are written unchanged although both physical values are 0.
ast_dataitem_velocity_polar_t polar(double knots, double degrees, uint32_t raw_speed = 0,
                                    uint32_t raw_heading = 0)
{
    ast_dataitem_velocity_polar_t value;
    ast_dataitem_velocity_polar_init(&value);
    value.present = 1;
    value.ground_speed = knots;
    value.heading = degrees;
    value.raw_ground_speed = raw_speed;
    value.raw_heading = raw_heading;
    return value;
}

// With raw 0 the clock fields are converted: 1:00:00 is 3600 * 128 = 460800, or 07 08 00. A raw
// value other than 0 wins over them, so raw 5 with the same hour gives 00 00 05. Raw 0 together
// with zero clock fields is midnight and not a missing value.
ast_dataitem_time_of_day_t time_of(uint32_t h, uint32_t m, uint32_t s, uint32_t ms,
                                   uint32_t raw = 0)
{
    ast_dataitem_time_of_day_t value;
    ast_dataitem_time_of_day_init(&value);
    value.present = 1;
    value.hour = h;
    value.minute = m;
    value.second = s;
    value.millisecond = ms;
    value.raw = raw;
    return value;
}

// Holds no state of its own; each row brings a ready encoder with its value.
class Encode : public ::testing::TestWithParam<EncodeCase>
{
};

// Two outcomes are possible for a row: the exact octets with valid set, or a refusal that leaves
// the buffer as it was.
TEST_P(Encode, WritesExactOctetsOrNothing)
{
    const EncodeCase& c = GetParam();
    uint8_t buffer[16];
    // A known fill makes stray writes visible. With a zeroed buffer, an encoder that wrote zeros
    // before refusing would pass unnoticed.
    std::memset(buffer, 0xA5, sizeof buffer);
    const ast_dataitem_t result = c.encode(buffer, sizeof buffer);
    // The returned item points to the caller's buffer on refusal too, so data is no sign of
    // success; valid is.
    EXPECT_EQ(result.data, buffer);
    // The encoders leave the id at 0, even those that were told one. A caller that decodes the
    // result has to supply the id itself.
    EXPECT_EQ(result.id, 0u);
    if (c.expected == nullptr) {
        EXPECT_EQ(result.valid, 0);
        EXPECT_EQ(result.length, 0u);
        for (uint8_t octet : buffer) {
            ASSERT_EQ(octet, 0xA5) << "a refused value wrote into the buffer";
        }
    } else {
        // Stops here on a refusal, since the length below has no octets to describe then.
        ASSERT_EQ(result.valid, 1);
        EXPECT_EQ(kit::to_hex(buffer, result.length), c.expected);
    }
}

// Many rows list struct members by position, so reordering a struct in the library changes their
// meaning without an error. Present is checked differently by type: the source identifier refuses
// 2, while the aircraft identification takes 7 and Mode C takes 2. Limits are tested on both sides
// where rounding or width matters. The time 23:59:59.992 is tick 11059199, A8 BF FF; .999 rounds
// to tick 11059200, a full day, and wraps to 0. A vertical rate of 102400 is 16384 steps of 6.25,
// one above the 15-bit maximum.
const EncodeCase kEncodes[] = {
    {"message_type", encoder(ast_dataitem_message_type_encode, ast_dataitem_message_type_t{1, 255}),
     "ff"},
    {"message_type_too_big",
     encoder(ast_dataitem_message_type_encode, ast_dataitem_message_type_t{1, 256}), nullptr},
    {"sac_sic",
     encoder(ast_dataitem_data_source_identifier_encode,
             ast_dataitem_data_source_identifier_t{1, 25, 201}),
     "19 c9"},
    {"sac_too_big",
     encoder(ast_dataitem_data_source_identifier_encode,
             ast_dataitem_data_source_identifier_t{1, 256, 1}),
     nullptr},
    {"present_must_be_one",
     encoder(ast_dataitem_data_source_identifier_encode,
             ast_dataitem_data_source_identifier_t{2, 1, 1}),
     nullptr},
    {"service", encoder(ast_dataitem_service_id_encode, ast_dataitem_service_id_t{1, 7}), "07"},
    {"time_from_hour", encoder(ast_dataitem_time_of_day_encode, time_of(1, 0, 0, 0)), "07 08 00"},
    {"time_raw_wins", encoder(ast_dataitem_time_of_day_encode, time_of(1, 0, 0, 0, 5)), "00 00 05"},
    {"time_zero", encoder(ast_dataitem_time_of_day_encode, time_of(0, 0, 0, 0)), "00 00 00"},
    // A time of day wraps at midnight and has no hour 24.
    {"time_last_tick", encoder(ast_dataitem_time_of_day_encode, time_of(23, 59, 59, 992)),
     "a8 bf ff"},
    {"time_rounds_to_midnight", encoder(ast_dataitem_time_of_day_encode, time_of(23, 59, 59, 999)),
     "00 00 00"},
    {"time_hour_24", encoder(ast_dataitem_time_of_day_encode, time_of(24, 0, 0, 0)), nullptr},
    {"time_past_field", encoder(ast_dataitem_time_of_day_encode, time_of(36, 24, 32, 0)), nullptr},
    {"time_huge_hour", encoder(ast_dataitem_time_of_day_encode, time_of(4000000000u, 0, 0, 0)),
     nullptr},
    {"track_12_bit",
     encoder(ast_dataitem_track_number_encode, ast_dataitem_track_number_t{1, 4095, 1}), "0f ff"},
    {"track_12_bit_too_big",
     encoder(ast_dataitem_track_number_encode, ast_dataitem_track_number_t{1, 4096, 1}), nullptr},
    {"track_16_bit",
     encoder(ast_dataitem_track_number_encode, ast_dataitem_track_number_t{1, 62241, 0}), "f3 21"},
    {"track_12_bit_item", track_for(48161, 4095), "0f ff"},
    {"track_12_bit_item_too_big", track_for(48161, 5000), nullptr},
    {"track_16_bit_item", track_for(62040, 62241), "f3 21"},
    {"address",
     encoder(ast_dataitem_target_address_encode,
             ast_dataitem_target_address_t{1, {0, 0, 0}, 0x406B90}),
     "40 6b 90"},
    {"address_zero",
     encoder(ast_dataitem_target_address_encode,
             ast_dataitem_target_address_t{1, {0x40, 0x6B, 0x90}, 0}),
     nullptr},
    {"acid_padded", encoder(ast_dataitem_aircraft_id_encode, ast_dataitem_aircraft_id_t{1, "ab"}),
     "04 28 20 82 08 20"},
    {"acid_any_present",
     encoder(ast_dataitem_aircraft_id_encode, ast_dataitem_aircraft_id_t{7, "KLM1023"}),
     "2c c3 71 c3 2c e0"},
    {"mode3a",
     encoder(ast_dataitem_mode_3a_code_encode, ast_dataitem_mode_3a_code_t{1, 1, 0, 0, 1, 01237}),
     "a2 9f"},
    {"mode3a_negative",
     encoder(ast_dataitem_mode_3a_code_encode,
             ast_dataitem_mode_3a_code_t{1, 0, 0, 0, 0, 0x80000000u}),
     nullptr},
    {"mode3a_quality",
     encoder(ast_dataitem_mode_3a_confidence_encode,
             ast_dataitem_mode_3a_confidence_t{1, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}}),
     "00 81"},
    {"modec_negative",
     encoder(ast_dataitem_mode_c_code_encode, ast_dataitem_mode_c_code_t{2, 0, 1, -1}), "ff ff"},
    {"modec_confidence_too_big",
     encoder(ast_dataitem_mode_c_confidence_encode,
             ast_dataitem_mode_c_confidence_t{1, 1, 0, 65536, {}, {}}),
     nullptr},
    {"vertical_rate_re", encoder(ast_dataitem_vertical_rate_encode, rate(-6.25, 1)), "ff ff"},
    {"vertical_rate_raw",
     encoder(ast_dataitem_vertical_rate_encode, ast_dataitem_vertical_rate_t{1, 0, 3, 6.25, 0.0}),
     "00 03"},
    {"vertical_rate_nan", encoder(ast_dataitem_vertical_rate_encode, rate(kNaN)), nullptr},
    {"vertical_rate_inf", encoder(ast_dataitem_vertical_rate_encode, rate(-kInf)), nullptr},
    {"vertical_rate_beyond_15_bits", encoder(ast_dataitem_vertical_rate_encode, rate(102400.0)),
     nullptr},
    {"vertical_rate_no_re_min", encoder(ast_dataitem_vertical_rate_no_re_encode, rate(-204800.0)),
     "80 00"},
    {"vertical_rate_no_re_beyond", encoder(ast_dataitem_vertical_rate_no_re_encode, rate(204800.0)),
     nullptr},
    {"rotation", encoder(ast_dataitem_antenna_rotation_period_encode, period(4.0)), "02 00"},
    {"rotation_nan", encoder(ast_dataitem_antenna_rotation_period_encode, period(kNaN)), nullptr},
    {"rotation_negative", encoder(ast_dataitem_antenna_rotation_period_encode, period(-1.0)),
     nullptr},
    {"rotation_beyond", encoder(ast_dataitem_antenna_rotation_period_encode, period(512.0)),
     nullptr},
    {"sector_last", encoder(ast_dataitem_sector_number_encode, sector(359.2)), "ff"},
    // The last half sector before north is sector 0, not a refusal.
    {"sector_wraps_to_north", encoder(ast_dataitem_sector_number_encode, sector(359.5)), "00"},
    {"sector_half_step", encoder(ast_dataitem_sector_number_encode, sector(359.296875)), "00"},
    {"sector_raw_outside", encoder(ast_dataitem_sector_number_encode, sector(360.0, 7)), "07"},
    {"sector_raw_too_big", encoder(ast_dataitem_sector_number_encode, sector(-1.0, 256)), nullptr},
    {"polar_raw", encoder(ast_dataitem_velocity_polar_encode, polar(0, 0, 0x1234, 0x5678)),
     "12 34 56 78"},
    {"polar_full_turn", encoder(ast_dataitem_velocity_polar_encode, polar(14.0625, 360.0)),
     "00 40 00 00"},
    {"polar_nan_heading", encoder(ast_dataitem_velocity_polar_encode, polar(100.0, kNaN)), nullptr},
    {"polar_speed_beyond", encoder(ast_dataitem_velocity_polar_encode, polar(14400.0, 1.0)),
     nullptr},
    {"wgs84_fine_extremes", wgs84_for(10041, 90.0, -180.0), "40 00 00 00 80 00 00 00"},
    // +180 and -180 degrees are one meridian: +180 is written as the most negative longitude.
    {"wgs84_fine_east_edge", wgs84_for(10041, 0.0, 180.0), "00 00 00 00 80 00 00 00"},
    {"wgs84_fine_rounds_to_east_edge", wgs84_for(10041, 0.0, 179.99999999999),
     "00 00 00 00 80 00 00 00"},
    {"wgs84_fine_last_east", wgs84_for(10041, 0.0, 180.0 - 180.0 / 2147483648.0),
     "00 00 00 00 7f ff ff ff"},
    {"wgs84_exported_east_edge", encoder(ast_dataitem_position_wgs84_encode, position(0.0, 180.0)),
     "00 00 00 00 02 00 00 00"},
    {"wgs84_i021_131_east_edge", wgs84_for(21131, 0.0, 180.0), "00 00 00 00 40 00 00 00"},
    {"wgs84_coarse_east_edge", wgs84_for(21902, 0.0, 180.0), "00 00 00 00 02 00 00 00"},
    {"wgs84_latitude_beyond", wgs84_for(21902, 90.000001, 0.0), nullptr},
    {"wgs84_nan", wgs84_for(21131, kNaN, 0.0), nullptr},
    {"wgs84_low_east_edge", encoder(ast_dataitem_position_wgs84_low_encode, position(0.0, 180.0)),
     "00 00 00 80 00 00"},
    {"wgs84_low_rounds_to_east_edge",
     encoder(ast_dataitem_position_wgs84_low_encode, position(0.0, 179.99999)),
     "00 00 00 80 00 00"},
    {"wgs84_low_west_edge", encoder(ast_dataitem_position_wgs84_low_encode, position(0.0, -180.0)),
     "00 00 00 80 00 00"},
    {"wgs84_low_beyond_east",
     encoder(ast_dataitem_position_wgs84_low_encode, position(0.0, 180.0001)), nullptr},
    {"wgs84_low", encoder(ast_dataitem_position_wgs84_low_encode, position(-90.0, 90.0)),
     "c0 00 00 40 00 00"},
};

// The prefix is the same as for the summaries; the fixture name keeps the two sets of test names
// apart.
INSTANTIATE_TEST_SUITE_P(Items, Encode, ::testing::ValuesIn(kEncodes),
                         [](const auto& info) { return std::string(info.param.name); });

// The source identifier needs two octets. With room for one, the encoder must refuse before the
// first write and not stop halfway, which the untouched first octet shows.
TEST(Items, EncoderRefusesBadBuffersBeforeWriting)
{
    const ast_dataitem_data_source_identifier_t value{1, 1, 2};
    uint8_t buffer[2] = {0xA5, 0xA5};
    ast_dataitem_t result = ast_dataitem_data_source_identifier_encode(buffer, 1, &value);
    EXPECT_EQ(result.valid, 0);
    EXPECT_EQ(result.data, buffer);
    EXPECT_EQ(buffer[0], 0xA5);
    // Null pointers for the buffer and for the value are refused by the valid flag and do not
    // crash.
    EXPECT_EQ(ast_dataitem_data_source_identifier_encode(nullptr, 2, &value).valid, 0);
    EXPECT_EQ(ast_dataitem_data_source_identifier_encode(buffer, 2, nullptr).valid, 0);
}

// ---- round trip: every encoder, decoded back within half an LSB ----

// Encodes one physical value through an item type and returns what decoding gives back.
using RoundTrip = std::function<std::optional<double>(double)>;

// Builds one function out of five steps: init, set, encode, decode, get. T is deduced from init,
// because the type of a lambda reveals nothing about its parameter. The id goes to the decoder
// alone, so it must name an item with the layout and LSB that the encoder writes.
template <typename T, typename Enc, typename Dec, typename Set, typename Get>
RoundTrip round_trip(void (*init)(T*), Enc encode, Dec decode, uint32_t id, Set set, Get get)
{
    // Captures by copy, since the returned function is called after the parameters of round_trip
    // are gone.
    return [=](double physical) -> std::optional<double> {
        T value;
        init(&value);
        value.present = 1;
        set(value, physical);
        uint8_t buffer[16] = {};
        const ast_dataitem_t written = encode(buffer, sizeof buffer, &value);
        // A refusal by the encoder and one by the decoder below both end as nullopt. The caller
        // learns that the trip failed, not on which side.
        if (!written.valid) {
            return std::nullopt;
        }
        // Passes on the length that the encoder reported, so a wrong length makes the decoder
        // refuse even if the octets are right.
        const T back = decode(ast_dataitem_t{buffer, written.length, id, 1});
        if (!back.present) {
            return std::nullopt;
        }
        // The result is a plain number, so nothing refers to the local buffer once the function
        // returns.
        return get(back);
    };
}

// Tests one coordinate at a time; the other keeps its initial value. The same id goes into the
// encoder and the decoder, so both have to choose the same LSB for it.
RoundTrip wgs84_item(uint32_t id, bool latitude)
{
    // Binds the id so that the encoder fits the three-argument form that round_trip expects.
    auto encode = [id](uint8_t* b, size_t s, const ast_dataitem_position_wgs84_t* v) {
        return ast_dataitem_position_wgs84_encode_for_item(b, s, v, id);
    };
    return round_trip(
        ast_dataitem_position_wgs84_init, encode, ast_dataitem_position_wgs84_decode, id,
        [latitude](ast_dataitem_position_wgs84_t& v, double x) {
            (latitude ? v.latitude : v.longitude) = x;
        },
        [latitude](const ast_dataitem_position_wgs84_t& v) {
            return latitude ? v.latitude : v.longitude;
        });
}

struct RoundTripCase
{
    std::string name;
    RoundTrip trip;
    // Half of this is the permitted error, so it must be the LSB that the decoder uses for the id
    // of the case. Too large a value here would hide rounding errors.
    double lsb;
    // Inputs have to be in range and must not wrap: a heading that rounds to a full turn comes
    // back as 0 and would miss by 360.
    std::vector<double> values;
};

// Collects the conversions with their limits. Most lists hold the ends of the range, single steps
// and some value between two steps, where rounding matters.
std::vector<RoundTripCase> round_trip_cases()
{
    // The divisors are 2^31, 2^30, 2^25 and 2^23, written out as exact doubles, so the quotients
    // scale by powers of two without extra rounding.
    const double lsb31 = 180.0 / 2147483648.0;
    const double lsb30 = 180.0 / 1073741824.0;
    const double lsb25 = 180.0 / 33554432.0;
    const double lsb23 = 180.0 / 8388608.0;
    // This is 3600 / 2^14, a speed unit of 1/16384 NM/s expressed in knots.
    const double knots = 0.2197265625;
    const double heading = 360.0 / 65536.0;
    std::vector<RoundTripCase> cases;
    // Exported 8-octet encoder: 180/2^25 whatever the item.
    cases.push_back({"wgs84_exported_latitude",
                     round_trip(
                         ast_dataitem_position_wgs84_init, ast_dataitem_position_wgs84_encode,
                         ast_dataitem_position_wgs84_decode, 21902,
                         [](ast_dataitem_position_wgs84_t& v, double x) { v.latitude = x; },
                         [](const ast_dataitem_position_wgs84_t& v) { return v.latitude; }),
                     lsb25,
                     {-90.0, 90.0, 0.0, lsb25, -lsb25, 1.4 * lsb25, 41.2969444}});
    // Both poles fit: 90 degrees is 2^30 steps, well inside a signed 32-bit field.
    cases.push_back({"wgs84_i010_041_latitude",
                     wgs84_item(10041, true),
                     lsb31,
                     {-90.0, 90.0, 0.0, lsb31, -lsb31, 2.6 * lsb31, -33.8688}});
    // Stops one step short of +180. That value is written as -2^31 and returns as -180, which is
    // the same meridian but 360 away in the comparison.
    cases.push_back({"wgs84_i010_041_longitude",
                     wgs84_item(10041, false),
                     lsb31,
                     {-180.0, 180.0 - lsb31, 0.0, lsb31, -lsb31, 151.2093}});
    // -0.5 * LSB is an exact tie. Either neighbour is half a step away, so the check does not
    // depend on the direction in which ties are rounded.
    cases.push_back({"wgs84_i021_131_longitude",
                     wgs84_item(21131, false),
                     lsb30,
                     {-180.0, 180.0 - lsb30, 0.0, lsb30, -0.5 * lsb30, 2.0785}});
    cases.push_back(
        {"wgs84_i016_400_latitude", wgs84_item(16400, true), lsb31, {-90.0, 90.0, 1e-9, -lsb31}});
    // At this LSB +180 is 2^25 steps and keeps its sign, so unlike the finest scale both ends of
    // the range can be listed.
    cases.push_back({"wgs84_coarse_longitude",
                     wgs84_item(21902, false),
                     lsb25,
                     {-180.0, 180.0, 0.0, lsb25, -lsb25}});
    cases.push_back(
        {"wgs84_low_latitude",
         round_trip(
             ast_dataitem_position_wgs84_low_init, ast_dataitem_position_wgs84_low_encode,
             ast_dataitem_position_wgs84_low_decode, 21130,
             [](ast_dataitem_position_wgs84_t& v, double x) { v.latitude = x; },
             [](const ast_dataitem_position_wgs84_t& v) { return v.latitude; }),
         lsb23,
         {-90.0, 90.0, 0.0, lsb23, -lsb23, 0.6 * lsb23}});
    // A signed 24-bit field ends at 2^23 - 1, and +180 would need 2^23 steps. The list therefore
    // stops one step earlier.
    cases.push_back(
        {"wgs84_low_longitude",
         round_trip(
             ast_dataitem_position_wgs84_low_init, ast_dataitem_position_wgs84_low_encode,
             ast_dataitem_position_wgs84_low_decode, 21130,
             [](ast_dataitem_position_wgs84_t& v, double x) { v.longitude = x; },
             [](const ast_dataitem_position_wgs84_t& v) { return v.longitude; }),
         lsb23,
         {-180.0, 180.0 - lsb23, -lsb23, 2.1 * lsb23}});
    cases.push_back({"polar_speed",
                     round_trip(
                         ast_dataitem_velocity_polar_init, ast_dataitem_velocity_polar_encode,
                         ast_dataitem_velocity_polar_decode, 48200,
                         [](ast_dataitem_velocity_polar_t& v, double x) { v.ground_speed = x; },
                         [](const ast_dataitem_velocity_polar_t& v) { return v.ground_speed; }),
                     knots,
                     {0.0, knots, 0.6 * knots, 65535 * knots, 450.3}});
    // 359.99 is step 65534.2 and stays below the wrap. From half a step under 360 the encoder
    // would round up to a full turn and write 0.
    cases.push_back({"polar_heading",
                     round_trip(
                         ast_dataitem_velocity_polar_init, ast_dataitem_velocity_polar_encode,
                         ast_dataitem_velocity_polar_decode, 48200,
                         [](ast_dataitem_velocity_polar_t& v, double x) { v.heading = x; },
                         [](const ast_dataitem_velocity_polar_t& v) { return v.heading; }),
                     heading,
                     {0.0, heading, 359.99, 182.88}});
    // The bounds are those of 15 signed bits, as the top bit of the word belongs to the range
    // flag. 3.2 is 0.512 steps and rounds up to 6.25, an error of 3.05 against the permitted
    // 3.125.
    cases.push_back({"vertical_rate",
                     round_trip(
                         ast_dataitem_vertical_rate_init, ast_dataitem_vertical_rate_encode,
                         ast_dataitem_vertical_rate_decode, 21155,
                         [](ast_dataitem_vertical_rate_t& v, double x) { v.rate = x; },
                         [](const ast_dataitem_vertical_rate_t& v) { return v.rate; }),
                     6.25,
                     {-16384 * 6.25, 16383 * 6.25, 0.0, 6.25, -6.25, -832.0, 3.2}});
    // Without the range flag the 16 bits are all rate, which doubles the range on both sides.
    cases.push_back(
        {"vertical_rate_no_re",
         round_trip(
             ast_dataitem_vertical_rate_no_re_init, ast_dataitem_vertical_rate_no_re_encode,
             ast_dataitem_vertical_rate_no_re_decode, 21909,
             [](ast_dataitem_vertical_rate_t& v, double x) { v.rate = x; },
             [](const ast_dataitem_vertical_rate_t& v) { return v.rate; }),
         6.25,
         {-32768 * 6.25, 32767 * 6.25, 0.0, -6.25, 1500.0}});
    // 359.29 is step 255.495, just below the tie at 359.296875 where the azimuth wraps to sector
    // 0. It decodes to 358.59375, an error of 0.696 against 0.703.
    cases.push_back({"sector",
                     round_trip(
                         ast_dataitem_sector_number_init, ast_dataitem_sector_number_encode,
                         ast_dataitem_sector_number_decode, 34020,
                         [](ast_dataitem_sector_number_t& v, double x) { v.azimuth = x; },
                         [](const ast_dataitem_sector_number_t& v) { return v.azimuth; }),
                     1.40625,
                     {0.0, 1.40625, 0.7, 255 * 1.40625, 359.29, 180.0}});
    cases.push_back(
        {"rotation_period",
         round_trip(
             ast_dataitem_antenna_rotation_period_init, ast_dataitem_antenna_rotation_period_encode,
             ast_dataitem_antenna_rotation_period_decode, 34041,
             [](ast_dataitem_antenna_rotation_period_t& v, double x) { v.period = x; },
             [](const ast_dataitem_antenna_rotation_period_t& v) { return v.period; }),
         1.0 / 128,
         {1.0 / 128, 65535.0 / 128, 4.0, 11.99}});
    // Time of day through its clock fields, compared in seconds.
    cases.push_back({"time_of_day",
                     round_trip(
                         ast_dataitem_time_of_day_init, ast_dataitem_time_of_day_encode,
                         ast_dataitem_time_of_day_decode, 48140,
                         [](ast_dataitem_time_of_day_t& v, double seconds) {
                             // Rounds to whole milliseconds, because the clock fields hold no
                             // finer part. One tick is 7.8125 ms and becomes 8 ms, which the
                             // encoder turns into 1.024 ticks and rounds back to 1.
                             const auto ms = static_cast<uint32_t>(std::llround(seconds * 1000));
                             v.hour = ms / 3600000;
                             // Takes the remainder so that hours do not count twice: minutes and
                             // seconds each stay below 60, as on a clock.
                             v.minute = ms / 60000 % 60;
                             v.second = ms / 1000 % 60;
                             v.millisecond = ms % 1000;
                         },
                         [](const ast_dataitem_time_of_day_t& v) { return v.raw / 128.0; }),
                     1.0 / 128,
                     {0.0, 0.001, 1.0 / 128, 0.007, 86399.99, 86400.0 - 1.0 / 128, 43200.5}});
    // Integer fields carry their value as it is: the LSB is 1.
    cases.push_back({"message_type",
                     round_trip(
                         ast_dataitem_message_type_init, ast_dataitem_message_type_encode,
                         ast_dataitem_message_type_decode, 34000,
                         [](ast_dataitem_message_type_t& v, double x) {
                             // The inputs are whole and not negative, so the cast loses nothing.
                             v.message_type = static_cast<uint32_t>(x);
                         },
                         [](const ast_dataitem_message_type_t& v) {
                             return static_cast<double>(v.message_type);
                         }),
                     1.0,
                     {0, 1, 255}});
    cases.push_back(
        {"sic",
         round_trip(
             ast_dataitem_data_source_identifier_init, ast_dataitem_data_source_identifier_encode,
             ast_dataitem_data_source_identifier_decode, 48010,
             [](ast_dataitem_data_source_identifier_t& v, double x) {
                 // The two octets always add up to 255, which lets a single number test both of
                 // them.
                 v.sac = 255 - static_cast<uint32_t>(x);
                 v.sic = static_cast<uint32_t>(x);
             },
             [](const ast_dataitem_data_source_identifier_t& v) {
                 // A damaged area code breaks the sum and yields -1, which is more than half a
                 // unit away from each input. Swapped octets keep the sum but return 255 - x,
                 // which differs from x as well.
                 return v.sac + v.sic == 255 ? static_cast<double>(v.sic) : -1.0;
             }),
         1.0,
         {0, 1, 255}});
    cases.push_back(
        {"service_id",
         round_trip(
             ast_dataitem_service_id_init, ast_dataitem_service_id_encode,
             ast_dataitem_service_id_decode, 21015,
             [](ast_dataitem_service_id_t& v, double x) {
                 v.service_id = static_cast<uint32_t>(x);
             },
             [](const ast_dataitem_service_id_t& v) { return static_cast<double>(v.service_id); }),
         1.0,
         {0, 255}});
    // The encoder takes its width from the flag and the decoder from the id, so the two arguments
    // must agree: 1 goes with 48161 and 0 with 62040.
    auto track_number = [](uint32_t id, uint8_t twelve_bit) {
        return round_trip(
            ast_dataitem_track_number_init, ast_dataitem_track_number_encode,
            ast_dataitem_track_number_decode, id,
            [twelve_bit](ast_dataitem_track_number_t& v, double x) {
                v.track_number = static_cast<uint32_t>(x);
                v.is_12_bit = twelve_bit;
            },
            [](const ast_dataitem_track_number_t& v) {
                return static_cast<double>(v.track_number);
            });
    };
    cases.push_back({"track_number_12_bit", track_number(48161, 1), 1.0, {0, 1, 4095}});
    cases.push_back({"track_number_16_bit", track_number(62040, 0), 1.0, {0, 4096, 65535}});
    // Starts at 1 because the encoder refuses address 0.
    cases.push_back(
        {"target_address",
         round_trip(
             ast_dataitem_target_address_init, ast_dataitem_target_address_encode,
             ast_dataitem_target_address_decode, 48220,
             [](ast_dataitem_target_address_t& v, double x) {
                 v.address = static_cast<uint32_t>(x);
             },
             [](const ast_dataitem_target_address_t& v) { return static_cast<double>(v.address); }),
         1.0,
         {1, 0x406B90, 0xFFFFFF}});
    cases.push_back(
        {"mode_3a_code",
         round_trip(
             ast_dataitem_mode_3a_code_init, ast_dataitem_mode_3a_code_encode,
             ast_dataitem_mode_3a_code_decode, 48070,
             [](ast_dataitem_mode_3a_code_t& v, double x) { v.code = static_cast<uint32_t>(x); },
             [](const ast_dataitem_mode_3a_code_t& v) { return static_cast<double>(v.code); }),
         1.0,
         {0, 07777, 07700}});
    // The raw field counts quarter flight levels in 14 signed bits, hence -8192 to 8191.
    cases.push_back(
        {"mode_c_quarter_levels",
         round_trip(
             ast_dataitem_mode_c_code_init, ast_dataitem_mode_c_code_encode,
             ast_dataitem_mode_c_code_decode, 48090,
             [](ast_dataitem_mode_c_code_t& v, double x) { v.value = static_cast<int32_t>(x); },
             [](const ast_dataitem_mode_c_code_t& v) { return static_cast<double>(v.value); }),
         1.0,
         {-8192, -1, 0, 1, 8191}});
    cases.push_back(
        {"mode_c_pulses",
         round_trip(
             ast_dataitem_mode_c_confidence_init, ast_dataitem_mode_c_confidence_encode,
             ast_dataitem_mode_c_confidence_decode, 1100,
             [](ast_dataitem_mode_c_confidence_t& v, double x) {
                 // Sets the code and leaves the pulse array at its initial value, so the encoder
                 // must derive the wire bits from the code.
                 v.code = static_cast<uint32_t>(x);
             },
             [](const ast_dataitem_mode_c_confidence_t& v) { return static_cast<double>(v.code); }),
         1.0,
         {0, 1, 04000, 07777}});
    return cases;
}

TEST(Items, EveryEncoderRoundTripsWithinHalfAnLsb)
{
    for (const RoundTripCase& c : round_trip_cases()) {
        for (double value : c.values) {
            // Names the case and the value in a failure message, as the checks below sit in a loop
            // and would look alike.
            SCOPED_TRACE(c.name + " value " + std::to_string(value));
            const std::optional<double> back = c.trip(value);
            // Must be an ASSERT: the next line dereferences the optional, which is undefined when
            // it is empty. A refusal therefore ends the whole test, and later cases do not run.
            ASSERT_TRUE(back.has_value()) << "refused";
            // The tiny factor absorbs floating-point error when the result lies exactly half a
            // step off. For the integer fields the LSB is 1, so a result that is off by one fails.
            EXPECT_LE(std::fabs(*back - value), c.lsb / 2 * (1 + 1e-9));
        }
    }
}

// ---- HTML details ----

struct Lookups
{
    // Static because the callbacks are plain functions without a context argument. It outlives a
    // single test, so a test that counts flags has to clear it first.
    static inline std::vector<std::string> flags;
    static void sac(ast_sac_info_list_t* out, int)
    {
        out->count = 100; // more than the answer holds: only the 12 entries are read
        for (auto& entry : out->entries) {
            entry.valid = 1;
            // Holds characters with a meaning in HTML, so missing escapes show in the output. The
            // null country below stands for a host that has no text to give.
            entry.region = "<Region & Co>";
            entry.country = nullptr;
            entry.country_code = "ES";
        }
    }
    static void sensor(ast_sensor_info_list_t* out, int, int)
    {
        out->count = 1;
        out->entries[0].valid = 1;
        out->entries[0].system = "<script>";
        out->entries[0].description = nullptr;
        out->entries[0].country = "Spain";
        out->entries[0].country_code = "ES";
    }
    static void country(ast_country_info_t* out, unsigned address)
    {
        // The texts are filled in even when found is 0. A writer that looked at the country
        // instead of found would name Spain for each address.
        out->found = address == 0x340001 ? 1 : 0;
        out->country = "Spain & <Islands>";
        out->country_code = "ES";
    }
    // Keeps a copy of the code, so the check does not depend on the life of the pointer passed in.
    static void flag(const char* code) { flags.emplace_back(code); }
};

class ItemHtml : public ::testing::Test
{
protected:
    // The callbacks are registered with the library and not with the fixture. Passing null removes
    // them, and TearDown runs after a failed ASSERT too, so the next test starts without lookups.
    void TearDown() override
    {
        ast_reg_callback_sac_get_info(nullptr);
        ast_reg_callback_sacsic_get_sensor(nullptr);
        ast_reg_callback_icao_addr_get_country(nullptr);
        ast_reg_callback_get_national_flag(nullptr);
    }
};

// Without host callbacks the source detail falls back to fixed texts. The octet 0x14 is shown both
// in hex and as the three-digit decimal 020.
TEST_F(ItemHtml, SourceWithoutLookupsShowsUnknowns)
{
    const Octets octets = hex("14 81");
    const std::string html =
        text_of(ast_dataitem_data_source_identifier_get_detail_html, item_of(octets, 48010));
    EXPECT_NE(html.find("<h4>System Area Code (SAC)</h4>"), std::string::npos);
    EXPECT_NE(html.find("<td>Octet[1]</td><td>SAC</td><td>0x14</td><td>020</td>"
                        "<td>Unknown Region</td><td>Unknown Country</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>Unknown</td><td>Unknown System</td>"), std::string::npos);
    // The address detail consists of nothing but the country, so with no lookup registered it is
    // empty rather than unknown.
    EXPECT_EQ(text_of(ast_dataitem_target_address_get_detail_html, item_of(hex("34 00 01"), 48220)),
              "");
}

TEST_F(ItemHtml, HostTextsAreEscapedAndNullIsEmpty)
{
    ast_reg_callback_sac_get_info(Lookups::sac);
    ast_reg_callback_sacsic_get_sensor(Lookups::sensor);
    const Octets octets = hex("14 81");
    const std::string html =
        text_of(ast_dataitem_data_source_identifier_get_detail_html, item_of(octets, 48010));
    // The lookup claims 100 entries and exactly 12 rows appear, which shows that the writer limits
    // itself to the size of the array. The null country leaves its place empty in front of the
    // code.
    EXPECT_EQ(occurrences(html, "<td>&lt;Region &amp; Co&gt;</td><td> [ES]</td>"), 12u);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("<td>Spain [ES]</td><td>&lt;script&gt;</td>"), std::string::npos);
    // The fallback texts are for a missing lookup. A null text inside a valid answer is shown as
    // empty and not as unknown.
    EXPECT_EQ(html.find("Unknown"), std::string::npos);
    // The null description is an empty last cell.
    EXPECT_NE(html.find("<td></td></tr>"), std::string::npos);
}

TEST_F(ItemHtml, AddressCountryFromTheHost)
{
    // The list is shared by the whole process and may hold codes from an earlier test.
    Lookups::flags.clear();
    ast_reg_callback_icao_addr_get_country(Lookups::country);
    ast_reg_callback_get_national_flag(Lookups::flag);
    const Octets spanish = hex("34 00 01");
    EXPECT_EQ(text_of(ast_dataitem_target_address_get_detail_html, item_of(spanish, 48220)),
              "<p>This ICAO 24-bit address 340001 is allocated to Spain &amp; &lt;Islands&gt; "
              "(ES).</p>");
    // Compares the whole list, so the flag must be requested once for the address and with the
    // country code, not the name.
    EXPECT_EQ(Lookups::flags, std::vector<std::string>{"ES"});
    const Octets other = hex("40 6B 90");
    EXPECT_EQ(text_of(ast_dataitem_target_address_get_detail_html, item_of(other, 48220)),
              "<p>This ICAO 24-bit address 406B90 is allocated to unknown country/region.</p>");
    // The list was not cleared in between: a size still at 1 means that an address without a
    // country requests no flag.
    EXPECT_EQ(Lookups::flags.size(), 1u);
}

TEST_F(ItemHtml, RowsNameTheFieldsOfTheItem)
{
    struct Case
    {
        TextWriter writer;
        uint32_t id;
        const char* octets;
        // Fragments that must appear somewhere in the HTML. Their order and the markup around them
        // are not checked.
        std::vector<const char*> parts;
    };
    // The figures follow from the octets. 54 60 00 is 5529600 ticks, and divided by 128 that is
    // 43200 s, noon. Sector octet 0x40 is 64 steps of 1.40625, 90 degrees, which is number 8 when
    // the circle is cut into 32. The Mode C detail shows -0.25 for 3F FF, where the summary cuts
    // the same value to 0000. Padding counts as well: a millisecond of 0 is expected with two
    // leading spaces.
    const Case cases[] = {
        {ast_dataitem_time_of_day_get_detail_html,
         48140,
         "54 60 00",
         {"<td>TIME LSB=1/128S</td><td>5529600</td>", "<td>HOUR</td><td>12</td>",
          "<td>MILLISECOND</td><td>  0</td>"}},
        {ast_dataitem_mode_3a_code_get_detail_html,
         62120,
         "02 9F",
         {"<td>Bit[0-3]</td><td>SPARE</td><td>0</td>", "<td>CODE-D</td><td>7</td>"}},
        {ast_dataitem_mode_3a_code_get_detail_html,
         62060,
         "22 9F",
         {"<td>Bit[2]</td><td>CHANGED</td><td>1</td>"}},
        {ast_dataitem_mode_c_code_get_detail_html,
         48090,
         "3F FF",
         {"<td>FLIGHT_LEVEL (LSB=1/4FL)</td><td>-1</td>", "<td>-0.25</td>"}},
        {ast_dataitem_mode_c_confidence_get_detail_html,
         1100,
         "08 00 00 01",
         {"<th>Name</th><th>Pulse</th><th>Quality</th>", "<td>C1</td><td>1</td><td>---</td>",
          "<td>D4</td><td>0</td><td>LOW</td>"}},
        {ast_dataitem_mode_3a_confidence_get_detail_html,
         1060,
         "00 80",
         {"<td>Bit[1-4]</td><td>UNUSED</td><td>---</td>",
          "<td>Bit[9]</td><td>QB2</td><td>LOW</td>"}},
        {ast_dataitem_target_id_get_detail_html,
         20245,
         "40 2C C3 71 C3 2C E0",
         {"<td>TARGET_ID_TYPE</td><td>CALLSIGN</td>", "<td>Bit[50-55]</td><td>CHAR_8</td>"}},
        {ast_dataitem_position_wgs84_get_detail_html,
         21131,
         "10 00 00 00 F8 00 00 00",
         {"<td>Octet[1-8]</td><td>WGS84_COORDINATES</td><td>450000N0223000W</td>",
          "045.00000000, -022.50000000", "<td>268435456, -134217728</td>", "<a href="}},
        {ast_dataitem_velocity_polar_get_detail_html,
         48200,
         "00 40 40 00",
         {"<td>GROUND_SPEED LSB:KNOT</td><td>14.06</td>",
          "<td>HEADING LSB:DEG</td><td>90.00</td>"}},
        {ast_dataitem_sector_number_get_detail_html,
         34020,
         "40",
         {"<td>SECTOR NUMBER LSB=1/32</td><td>08</td>", "<td>ANTENNA AZIMUTH LSB=1DEG</td>"
                                                        "<td>90.0000</td>"}},
        {ast_dataitem_antenna_rotation_period_get_detail_html,
         34041,
         "02 00",
         {"<td>ROTATION_PERIOD LSB=S</td><td>4.000</td>"}},
    };
    for (const Case& c : cases) {
        const Octets octets = hex(c.octets);
        const std::string html = text_of(c.writer, item_of(octets, c.id));
        for (const char* part : c.parts) {
            // Prints the fragment and the whole HTML, since a failed search alone would not tell
            // which part differs.
            EXPECT_NE(html.find(part), std::string::npos) << part << "\nin " << html;
        }
    }
}

// Every size from 0 up: terminated inside the buffer, nothing written past it, and a
// prefix of the full text.
TEST_F(ItemHtml, WritersStayInsideTheBuffer)
{
    // Brings the escaped host texts into the output, so the buffer can also end in the middle of
    // an escaped text.
    ast_reg_callback_sac_get_info(Lookups::sac);
    struct Case
    {
        TextWriter writer;
        uint32_t id;
        const char* octets;
    };
    const Case cases[] = {
        {ast_dataitem_data_source_identifier_get_detail_html, 48010, "14 81"},
        {ast_dataitem_position_wgs84_get_detail_html, 21131, "10 00 00 00 F8 00 00 00"},
        {ast_dataitem_mode_c_confidence_get_detail_html, 1100, "08 00 00 01"},
        {ast_dataitem_modes_mb_get_detail_html, 48250, "01 85E42F31300000 40"},
        {ast_dataitem_binary_data_get_summary, 1130, "01 FF 7E"},
        {ast_dataitem_mode_3a_code_get_summary, 48070, "E2 9F"},
        {ast_dataitem_modes_mb_get_summary, 48250,
         "03 00000000000000 40 00000000000000 50 00000000000000 60"},
    };
    for (const Case& c : cases) {
        const Octets octets = hex(c.octets);
        const ast_dataitem_t item = item_of(octets, c.id);
        // A buffer of 65536 characters serves as the reference; the expected prefixes are taken
        // from this text.
        const std::string full = text_of(c.writer, item, 1 << 16);
        // An empty reference would reduce the loop to sizes 0 and 1 and check next to nothing.
        ASSERT_FALSE(full.empty());
        // Ends at full.size() + 1, the first size with room for the whole text and its terminator.
        for (size_t size = 0; size <= full.size() + 1; ++size) {
            // Eight guard characters follow the part that the writer is told about. They also keep
            // the pointer usable when size is 0.
            std::vector<char> text(size + 8, '#');
            c.writer(text.data(), size, item);
            for (size_t i = size; i < text.size(); ++i) {
                ASSERT_EQ(text[i], '#') << "wrote past size " << size;
            }
            // With size 0 there is no room even for a terminator, so the untouched guard is the
            // whole check.
            if (size == 0) {
                continue;
            }
            // The bounded search keeps the test itself from reading on when the terminator is
            // missing; the length then equals size and the next line fails.
            const size_t length = strnlen(text.data(), size);
            ASSERT_LT(length, size) << "not terminated at size " << size;
            // Asks for a prefix of any length, so a writer may stop earlier than the buffer
            // requires, but what it wrote must match the full text.
            ASSERT_EQ(full.compare(0, length, text.data()), 0) << "size " << size;
        }
    }
}

} // namespace
