// The real Beast capture: framing and decoding of 61 s of live traffic.

#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "test_support.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

using namespace wendrel_test;

TEST(Capture, FramesDecodeWithTheKnownCountsPerKind)
{
    std::string stream = readCapture();
    if (stream.empty())
        GTEST_SKIP() << "capture.beast not found under " << ORVEX_DATA_DIR << "/modes";

    Log::setShowLevel(Log::Error);
    auto frames = ModeSEncapsulation::extractBeast(stream);
    EXPECT_TRUE(stream.empty());

    std::map<std::size_t, int> byLength;
    std::map<unsigned, int> byFormat;
    for (const auto& frame : frames) {
        const std::string& data = frame->constData();
        ++byLength[data.size()];
        if (data.size() >= 7)
            ++byFormat[static_cast<unsigned char>(data[0]) >> 3];
    }
    // The capture holds each of its frames twice, the copy up to a quarter of a
    // second after it: the framing gives each once.
    EXPECT_EQ(frames.size(), 13954u / 2);
    EXPECT_EQ(byLength[2], 5026 / 2);
    EXPECT_EQ(byLength[7], 4942 / 2);
    EXPECT_EQ(byLength[14], 3986 / 2);
    const std::map<unsigned, int> expected{{0, 440 / 2},   {4, 328 / 2}, {5, 196 / 2},
                                           {11, 3978 / 2}, {16, 62 / 2}, {17, 3436 / 2},
                                           {20, 262 / 2},  {21, 226 / 2}};
    EXPECT_EQ(byFormat, expected);

    // Parity that proves itself: squitters whose PI equals the CRC, all-call
    // replies whose PI uncovers a possible interrogator code.
    int squitterGood = 0, squitters = 0, allCallGood = 0, allCalls = 0;
    for (const auto& frame : frames) {
        const std::string& data = frame->constData();
        if (data.size() == 14 && (static_cast<unsigned char>(data[0]) >> 3) == 17) {
            ++squitters;
            DF17Message m;
            squitterGood += m.decode(data);
        } else if (data.size() == 7 && (static_cast<unsigned char>(data[0]) >> 3) == 11) {
            ++allCalls;
            DF11Message m;
            allCallGood += m.decode(data) && m.constFieldPI().interrogatorIdValid();
        }
    }

    ModeSDecoder decoder;
    int messages = 0, trusted = 0;
    std::array<int, 4> byConfidence{};
    for (const auto& frame : frames) {
        auto message = decoder.decode(ModeSMessage::Downlink, frame);
        if (!message)
            continue;
        EXPECT_TRUE(message->valid());
        EXPECT_FALSE(message->description().empty());
        ++messages;
        ++byConfidence[message->confidence()];
        trusted += message->confidence() >= ModeSMessage::ConfidenceMedium;
    }
    Log::setShowLevel(Log::Info);

    std::printf("[capture] DF17 with good parity: %d of %d (%.1f %%)\n", squitterGood, squitters,
                100.0 * squitterGood / squitters);
    std::printf("[capture] DF11 with a valid interrogator code: %d of %d (%.1f %%)\n", allCallGood,
                allCalls, 100.0 * allCallGood / allCalls);
    std::printf("[capture] decoded messages: %d of %zu frames; confidence 0/1/2/3: %d/%d/%d/%d; "
                "trusted (2 or 3): %.1f %%\n",
                messages, frames.size(), byConfidence[0], byConfidence[1], byConfidence[2],
                byConfidence[3], 100.0 * trusted / messages);

    // Loose floors that only a broken parity or framing would miss.
    EXPECT_GT(squitterGood, squitters * 8 / 10);
    EXPECT_GT(allCallGood, allCalls * 8 / 10);
    EXPECT_GT(trusted, messages / 2);
}
