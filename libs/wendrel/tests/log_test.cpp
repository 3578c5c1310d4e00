// Library identity and the log.

#include "test_support.h"

#include <regex>
#include <thread>

using namespace wendrel_test;

TEST(Identity, VersionBuildAndMaker)
{
    EXPECT_EQ(Wendrel::version(), "1.0.2");
    EXPECT_TRUE(std::regex_match(Wendrel::build(), std::regex("[0-9a-f]{7}"))) << Wendrel::build();
    EXPECT_NE(Wendrel::about().find("Velmara"), std::string::npos);
    EXPECT_NE(Wendrel::contact().find("velmara"), std::string::npos);
}

TEST(Log, ThresholdTagsAndTruncation)
{
    LogCapture log;
    Log::log(Log::Debug, "DFMessage", std::string("dropped"));
    EXPECT_TRUE(log.lines.empty());
    Log::setShowLevel(Log::Debug);
    Log::log(Log::Debug, "Tag", std::string("delivered"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, Log::Debug);
    // Tags are padded to the longest seen so far (at least ten characters).
    EXPECT_EQ(log.lines[0].second.substr(0, 2), "[T");
    EXPECT_NE(log.lines[0].second.find(std::string(7, ' ') + "] delivered"), std::string::npos);

    Log::log(Log::Info, "ModeSEncapsulation", std::string("wide"));
    Log::log(Log::Info, "DFMessage", std::string("padded"));
    EXPECT_EQ(log.lines.back().second, "[DFMessage" + std::string(9, ' ') + "] padded");

    const std::string longText(2000, 'x');
    Log::log(Log::Error, "DFMessage", "%s", longText.c_str());
    const std::string& line = log.lines.back().second;
    EXPECT_EQ(line.size() - line.find("] ") - 2, 1023u);
}

TEST(Log, LevelTest)
{
    LogCapture log;
    Log::setShowLevel(Log::Error);
    Log::log(Log::Warning, "Tag", "%d", 1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(Log::enabled(Log::Warning));
    EXPECT_TRUE(Log::enabled(Log::Error));
}

TEST(Log, ThresholdMayBeSetFromAnotherThread)
{
    LogCapture log;
    std::thread setter([] { Log::setShowLevel(Log::Warning); });
    setter.join();
    EXPECT_EQ(Log::showLevel(), Log::Warning);
    Log::log(Log::Info, "Tag", std::string("dropped"));
    EXPECT_TRUE(log.lines.empty());
}

TEST(Log, WithoutHandlerLinesGoToTheStandardLog)
{
    Log::setLogHandler(nullptr);
    ::testing::internal::CaptureStderr();
    Log::log(Log::Warning, "Tag", std::string("to stderr"));
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("] to stderr\n"), std::string::npos) << out;
}
