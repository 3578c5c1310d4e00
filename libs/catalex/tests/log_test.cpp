#include "core/internal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, std::string>> g_lines;

void collect(int level, const char* text)
{
    g_lines.emplace_back(level, text);
}

// Removes the handler and options that a test set, so tests do not leak state.
class Log : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_lines.clear();
        ast_log_handler_reg(nullptr);
        ast_library_reset_option();
        ast_library_set_log_threshold(AST_LOG_DEBUG);
    }
    void TearDown() override
    {
        ast_log_handler_reg(nullptr);
        ast_library_reset_option();
        ast_library_set_log_threshold(AST_LOG_DEBUG);
    }
};

TEST_F(Log, DeliversLevelAndFormattedText)
{
    ast_log_handler_reg(collect);
    EXPECT_TRUE(ast_log_enabled());
    ast_log(AST_LOG_CRITICAL, "Unsupported dataitem %s", "I048/999");
    ast_log(AST_LOG_PANIC, "Number of datarecords %zu exceeds the limit %u.", size_t{65}, 64u);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], std::make_pair(3, std::string("Unsupported dataitem I048/999")));
    EXPECT_EQ(g_lines[1],
              std::make_pair(4, std::string("Number of datarecords 65 exceeds the limit 64.")));
}

TEST_F(Log, LongMessagesAreCutTo511Characters)
{
    ast_log_handler_reg(collect);
    const std::string longer(2000, 'x');
    ast_log(AST_LOG_INFO, "%s", longer.c_str());
    const std::string exact(511, 'y');
    ast_log(AST_LOG_INFO, "%s", exact.c_str());
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0].second, std::string(511, 'x'));
    EXPECT_EQ(g_lines[1].second, exact);
}

// A %s argument that points nowhere proves the message is never formatted while no
// handler is registered: touching it would crash the test.
TEST_F(Log, NothingFormattedWithoutHandler)
{
    EXPECT_FALSE(ast_log_enabled());
    const char* invalid = reinterpret_cast<const char*>(static_cast<uintptr_t>(0x10));
    ast_log(AST_LOG_PANIC, "%s", invalid);
    const uint8_t* bad_octets = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(0x10));
    ast_log_hex_dump(AST_LOG_DEBUG, bad_octets, 4096);
    ast_log_handler_reg(collect);
    ast_log_handler_reg(nullptr);
    ast_log(AST_LOG_PANIC, "%s", invalid);
    EXPECT_TRUE(g_lines.empty());
}

// A line below the threshold is dropped before it is formatted: its %s argument points
// nowhere, so formatting it would crash the test. The level compared is the one the line
// goes out at, so a trial decode's CRITICAL counts as DEBUG while its PANIC stays PANIC.
TEST_F(Log, ThresholdDropsLowerLinesUnformatted)
{
    const char* invalid = reinterpret_cast<const char*>(static_cast<uintptr_t>(0x10));
    const uint8_t* bad_octets = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(0x10));
    struct Case
    {
        int threshold;
        int level;
        bool trial;
        int delivered; // level the handler sees, or -1 when nothing reaches it
    };
    const Case cases[] = {
        {AST_LOG_DEBUG, AST_LOG_DEBUG, false, AST_LOG_DEBUG},
        {AST_LOG_DEBUG, AST_LOG_CRITICAL, true, AST_LOG_DEBUG},
        {AST_LOG_INFO, AST_LOG_DEBUG, false, -1},
        {AST_LOG_INFO, AST_LOG_INFO, false, AST_LOG_INFO},
        {AST_LOG_INFO, AST_LOG_CRITICAL, false, AST_LOG_CRITICAL},
        {AST_LOG_INFO, AST_LOG_CRITICAL, true, -1},
        {AST_LOG_INFO, AST_LOG_PANIC, true, AST_LOG_PANIC},
        {AST_LOG_WARNING, AST_LOG_INFO, false, -1},
        {AST_LOG_WARNING, AST_LOG_WARNING, false, AST_LOG_WARNING},
        {AST_LOG_PANIC, AST_LOG_CRITICAL, false, -1},
        {AST_LOG_PANIC, AST_LOG_PANIC, false, AST_LOG_PANIC},
        {AST_LOG_PANIC + 1, AST_LOG_PANIC, false, -1},
    };
    ast_log_handler_reg(collect);
    for (const Case& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", level " +
                     std::to_string(c.level) + (c.trial ? ", in a trial" : ""));
        g_lines.clear();
        ast_library_set_log_threshold(c.threshold);
        EXPECT_EQ(ast_library_log_threshold(), c.threshold);
        if (c.trial)
            ast_log_trial_enter();
        EXPECT_EQ(ast_log_enabled_at(c.level), c.delivered >= 0);
        if (c.delivered >= 0) {
            ast_log(c.level, "line %s", "x");
            ast_log_hex_dump(c.level, nullptr, 0);
        } else {
            ast_log(c.level, "line %s", invalid);
            if (!c.trial)
                ast_log_hex_dump(c.level, bad_octets, 4096);
        }
        if (c.trial)
            ast_log_trial_leave();
        if (c.delivered < 0) {
            EXPECT_TRUE(g_lines.empty());
            continue;
        }
        ASSERT_EQ(g_lines.size(), 2u);
        EXPECT_EQ(g_lines[0], std::make_pair(c.delivered, std::string("line x")));
        EXPECT_EQ(g_lines[1].first, c.level);
    }
    // The handler stays registered underneath: lowering the threshold brings lines back.
    ast_library_set_log_threshold(AST_LOG_DEBUG);
    EXPECT_TRUE(ast_log_enabled());
    EXPECT_TRUE(ast_log_enabled_at(AST_LOG_DEBUG));
    ast_log_handler_reg(nullptr);
    EXPECT_FALSE(ast_log_enabled_at(AST_LOG_PANIC));
}

TEST_F(Log, HexDumpLines)
{
    ast_log_handler_reg(collect);
    const uint8_t three[] = {0x01, 0x02, 0xAB};
    ast_log_hex_dump(AST_LOG_DEBUG, three, sizeof three);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], std::make_pair(0, std::string("Binary data size: 3")));
    EXPECT_EQ(g_lines[1], std::make_pair(0, std::string("0x01, 0x02, 0xAB")));

    g_lines.clear();
    uint8_t many[33];
    for (int i = 0; i < 33; ++i)
        many[i] = static_cast<uint8_t>(i);
    ast_log_hex_dump(AST_LOG_WARNING, many, sizeof many);
    ASSERT_EQ(g_lines.size(), 4u);
    EXPECT_EQ(g_lines[0].second, "Binary data size: 33");
    EXPECT_EQ(g_lines[1].second, "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, "
                                 "0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F");
    EXPECT_EQ(g_lines[2].second.substr(0, 6), "0x10, ");
    EXPECT_EQ(g_lines[2].second.size(), g_lines[1].second.size());
    EXPECT_EQ(g_lines[3].second, "0x20");
    for (const auto& line : g_lines)
        EXPECT_EQ(line.first, AST_LOG_WARNING);

    g_lines.clear();
    ast_log_hex_dump(AST_LOG_INFO, many, 0);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].second, "Binary data size: 0");
}

TEST_F(Log, StdoutHandlerTags)
{
    struct Case
    {
        int level;
        const char* line;
    };
    for (const Case& c :
         {Case{0, "[DEBUG   ] x\n"}, Case{1, "[INFO    ] x\n"}, Case{2, "[WARNING ] x\n"},
          Case{3, "[CRITICAL] x\n"}, Case{4, "[PANIC   ] x\n"}, Case{7, "[UNKNOWN ] x\n"},
          Case{-1, "[UNKNOWN ] x\n"}}) {
        ::testing::internal::CaptureStdout();
        ast_log_stdout(c.level, "x");
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    }
    ::testing::internal::CaptureStdout();
    ast_log_stdout(1, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[INFO    ] \n");
}

TEST_F(Log, OptionWord)
{
    EXPECT_TRUE(ast_library_test_option(0));
    ast_library_set_option(AST_OPTION_ACCEPT_EMPTY_FSPEC);
    EXPECT_FALSE(ast_library_test_option(0));
    EXPECT_FALSE(ast_library_test_option(AST_OPTION_FLIP_NEGATIVE_LONGITUDE));
    EXPECT_TRUE(ast_library_test_option(AST_OPTION_ACCEPT_EMPTY_FSPEC));
    EXPECT_TRUE(ast_library_test_option(3));
    EXPECT_EQ(ast_library_options(), 2);

    ast_library_set_option(3);
    ast_library_unset_option(2);
    EXPECT_EQ(ast_library_options(), 1);
    EXPECT_TRUE(ast_library_test_option(1));
    EXPECT_FALSE(ast_library_test_option(2));

    ast_library_reset_option();
    EXPECT_TRUE(ast_library_test_option(0));
    EXPECT_EQ(ast_library_options(), 0);
}

void sac_info(ast_sac_info_list_t* out, int)
{
    out->count = 0;
}
void sensor(ast_sensor_info_list_t* out, int, int)
{
    out->count = 0;
}
void country(ast_country_info_t* out, unsigned)
{
    out->found = 0;
}
void flag(const char*) {}

TEST_F(Log, CallbacksStoreAndRemove)
{
    EXPECT_EQ(ast_callback_sac_get_info(), nullptr);
    ast_reg_callback_sac_get_info(sac_info);
    ast_reg_callback_sacsic_get_sensor(sensor);
    ast_reg_callback_icao_addr_get_country(country);
    ast_reg_callback_get_national_flag(flag);
    EXPECT_EQ(ast_callback_sac_get_info(), &sac_info);
    EXPECT_EQ(ast_callback_sacsic_get_sensor(), &sensor);
    EXPECT_EQ(ast_callback_icao_addr_get_country(), &country);
    EXPECT_EQ(ast_callback_get_national_flag(), &flag);
    ast_reg_callback_sac_get_info(nullptr);
    ast_reg_callback_sacsic_get_sensor(nullptr);
    ast_reg_callback_icao_addr_get_country(nullptr);
    ast_reg_callback_get_national_flag(nullptr);
    EXPECT_EQ(ast_callback_sac_get_info(), nullptr);
    EXPECT_EQ(ast_callback_sacsic_get_sensor(), nullptr);
    EXPECT_EQ(ast_callback_icao_addr_get_country(), nullptr);
    EXPECT_EQ(ast_callback_get_national_flag(), nullptr);
}

// Two handlers that check each line and count it.
std::atomic<int> g_first{0};
std::atomic<int> g_second{0};
std::atomic<int> g_torn{0};

bool wellFormed(int level, const char* text)
{
    int tick = -1;
    char rest = 0;
    return level == AST_LOG_DEBUG && std::sscanf(text, "tick %d%c", &tick, &rest) == 1 &&
           tick >= 0 && tick < 20000;
}

void first(int level, const char* text)
{
    g_torn += !wellFormed(level, text);
    ++g_first;
}

void second(int level, const char* text)
{
    g_torn += !wellFormed(level, text);
    ++g_second;
}

// The host may swap the handler or options while a decoder thread logs: every
// line reaches exactly one of the handlers, whole, and every option read is
// one the host wrote. (A data race would show under the thread sanitizer too.)
TEST_F(Log, StateChangesWhileAnotherThreadReads)
{
    g_first = g_second = g_torn = 0;
    ast_log_handler_reg(first);
    std::atomic<bool> strayOption{false};
    std::thread reader([&] {
        for (int i = 0; i < 20000; ++i) {
            ast_log(AST_LOG_DEBUG, "tick %d", i);
            if (ast_library_test_option(4))
                strayOption = true; // the host never sets this bit
        }
    });
    for (int i = 0; i < 20000; ++i) {
        ast_log_handler_reg(i % 2 ? first : second);
        ast_library_set_option(i & 3);
        ast_library_unset_option(i & 3);
    }
    reader.join();
    EXPECT_EQ(g_first + g_second, 20000);
    EXPECT_EQ(g_torn, 0);
    EXPECT_FALSE(strayOption);
}

} // namespace
