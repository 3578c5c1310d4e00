#pragma once

// Small helpers shared by the wendrel tests.

#include "dfmessage.h"
#include "modesencapsulation.h"
#include "wendrel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wendrel_test {

using namespace velmara::modes;

inline std::string bytes(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

inline std::string hexOf(const std::string& data)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : data) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// CRC-24 of a message of the length that `data` has (7 or 14 bytes).
inline unsigned parityOf(const std::string& data)
{
    if (data.size() >= 14)
        return DF17Message().calculateParity(data);
    return DF0Message().calculateParity(data);
}

// Fills the last three bytes so that the parity field reads `overlay`: the
// address for AP replies, the interrogator code for DF11, 0 for squitters.
inline std::string withParity(std::string data, unsigned overlay)
{
    const unsigned p = parityOf(data) ^ overlay;
    const std::size_t n = data.size();
    data[n - 3] = static_cast<char>(p >> 16);
    data[n - 2] = static_cast<char>(p >> 8);
    data[n - 1] = static_cast<char>(p);
    return data;
}

// The real Beast capture, empty when the data folder is absent.
inline std::string readCapture()
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Up to `limit` distinct DF17 frames of the capture whose parity is right,
// spread over the whole capture.
inline std::vector<std::string> captureSquitters(std::size_t limit)
{
    std::string stream = readCapture();
    std::vector<std::string> all;
    for (const auto& frame : ModeSEncapsulation::extractBeast(stream)) {
        const std::string& data = frame->constData();
        if (data.size() == 14 && (static_cast<unsigned char>(data[0]) >> 3) == 17 &&
            DF17Message().decode(data))
            all.push_back(data);
    }
    std::vector<std::string> picked;
    const std::size_t step = all.size() / limit + 1;
    for (std::size_t i = 0; i < all.size() && picked.size() < limit; i += step)
        picked.push_back(all[i]);
    return picked;
}

// Collects the library's log lines for the duration of a test.
class LogCapture : public LogHandler
{
public:
    LogCapture() { Log::setLogHandler(this); }
    ~LogCapture()
    {
        Log::setLogHandler(nullptr);
        Log::setShowLevel(Log::Info);
    }
    void log(Log::Level level, const std::string& line) override
    {
        lines.emplace_back(level, line);
    }
    bool contains(std::string_view text) const
    {
        for (const auto& entry : lines)
            if (entry.second.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::pair<Log::Level, std::string>> lines;
};

// Puts the library's clock at a fixed instant for the duration of a test.
class FixedClock
{
public:
    explicit FixedClock(unsigned long long ms)
    {
        nowMs() = ms;
        Clock::setSource([] { return nowMs(); });
    }
    ~FixedClock() { Clock::setSource(nullptr); }
    void set(unsigned long long ms) { nowMs() = ms; }
    void advanceSeconds(unsigned long long s) { nowMs() += s * 1000; }

private:
    static unsigned long long& nowMs()
    {
        static unsigned long long value = 0;
        return value;
    }
};

} // namespace wendrel_test
