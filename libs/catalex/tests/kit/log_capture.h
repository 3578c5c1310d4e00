// Test kit: collects what the library logs while a test runs.
#ifndef CATALEX_TEST_KIT_LOG_CAPTURE_H
#define CATALEX_TEST_KIT_LOG_CAPTURE_H

#include "catalex.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kit {

struct LogLine
{
    int level;
    std::string text;
};

// Registers a handler for its lifetime and keeps every (level, text) line. The
// library has one process-wide handler, so only one capture may live at a time.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        ast_log_handler_reg(&LogCapture::handler);
    }
    ~LogCapture() { ast_log_handler_reg(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& all() const { return lines(); }
    void clear() { lines().clear(); }

    // Lines of the level whose text contains the part.
    size_t count(int level, const std::string& part) const
    {
        size_t n = 0;
        for (const auto& line : lines())
            if (line.level == level && line.text.find(part) != std::string::npos)
                ++n;
        return n;
    }
    bool has(int level, const std::string& part) const { return count(level, part) > 0; }

    std::string dump() const
    {
        std::string out;
        for (const auto& line : lines())
            out += "[" + std::to_string(line.level) + "] " + line.text + "\n";
        return out;
    }

private:
    static std::vector<LogLine>& lines()
    {
        static std::vector<LogLine> store;
        return store;
    }
    static void handler(int level, const char* text) { lines().push_back({level, text}); }
};

// Fixture for tests that look at the log.
class LogTest : public ::testing::Test
{
protected:
    LogCapture log;
};

} // namespace kit

#endif
