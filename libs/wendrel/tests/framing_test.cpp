// Input framings: text and Beast frames must not depend on how the input was
// chunked, raw binary is cut per chunk; broken input is refused with a log line;
// time stamps land on the nearest day.

#include "modesencapsulation.h"
#include "test_support.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

using namespace wendrel_test;

namespace {

using Frames = ModeSEncapsulation::Frames;
using Format = ModeSEncapsulation::Format;

constexpr unsigned long long kDay = 86400000ULL;
// 2018-04-03 19:02:28 UTC
constexpr unsigned long long kNow = 1522782148000ULL;

const std::string kLong = bytes("8D4840D6202CC371C32CE0576098");
const std::string kShort = bytes("5D484FDEA248F5");

std::string stamp48(unsigned long long msOfDay)
{
    const unsigned long long value = (msOfDay / 1000) << 30 | (msOfDay % 1000) * 1000000;
    std::string out;
    for (int shift = 40; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// One Beast record, with every 0x1A of its body doubled.
std::string beast(char type, unsigned long long msOfDay, const std::string& message)
{
    std::string body = stamp48(msOfDay) + '\x5A' + message;
    std::string out = std::string("\x1A") + type;
    for (char c : body) {
        out += c;
        if (c == '\x1A')
            out += c;
    }
    return out;
}

struct Expected
{
    std::string data;
    unsigned long long time;
};

// One stream's frames, its Beast time stamps read as seconds of the day.
Frames extractInPieces(const std::string& stream, Format format,
                       const std::vector<std::size_t>& cuts)
{
    Frames frames;
    ModeSEncapsulation::StreamTime time(ModeSEncapsulation::StampForm::DaySeconds);
    std::string buffer;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : stream.size();
        buffer.append(stream, from, to - from);
        from = to;
        for (auto& frame : ModeSEncapsulation::extract(buffer, format, time, Clock::nowMs()))
            frames.push_back(frame);
    }
    return frames;
}

void expectFrames(const Frames& frames, const std::vector<Expected>& expected,
                  const std::string& where)
{
    ASSERT_EQ(frames.size(), expected.size()) << where;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(hexOf(frames[i]->data()), hexOf(expected[i].data)) << where << " frame " << i;
        EXPECT_EQ(frames[i]->timeStamp(), expected[i].time) << where << " frame " << i;
    }
}

class Framing : public ::testing::Test
{
protected:
    FixedClock clock{kNow};
    LogCapture log;
};

} // namespace

// Every framing, with noise and broken records between good ones: the stream
// whole, cut once at every possible point, and fed one byte at a time.
TEST_F(Framing, FramesDoNotDependOnChunking)
{
    const unsigned long long today = kNow / kDay * kDay;
    const unsigned long long t1 = 68548123; // 19:02:28.123
    const unsigned long long t2 = 68548437; // its nanoseconds begin with a 0x1A byte
    const unsigned long long t3 = 68548500;
    const unsigned long long t4 = 68548600;
    ASSERT_NE(stamp48(t2).find('\x1A'), std::string::npos);
    const std::string withEscape = bytes("8D1A40D61A2CC371C32CE057601A");
    const std::string tooShort = beast('3', t1, kLong).substr(0, 12);
    struct Case
    {
        const char* name;
        Format format;
        std::string stream;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases{
        {"beast",
         Format::Beast,
         std::string("\x00\x1A\x1A\x31 junk", 9) + beast('3', t1, kLong) + beast('2', t2, kShort) +
             std::string("\x1A\x34\x00\x1A\x1A\x00", 6) + beast('1', t3, bytes("0A1A")) + tooShort +
             beast('3', t4, withEscape) + "\x1A",
         {{kLong, today + t1},
          {kShort, today + t2},
          {bytes("0A1A"), today + t3},
          {withEscape, today + t4}}},
        {"avr",
         Format::Avr,
         "*8D4840D6202CC371C32CE0576098;\n?anything at all\n@" + hexOf(stamp48(t1)) +
             "5D484FDEA248F5;\n*5D484FDEA248F;\n*5D48 4FDEA248F5;\n\n:0A1A;\n*8D4840D6202CC371"
             "C32CE0576098;\r\n" +
             std::string(100, 'A') + "\n*5D484FDEA248F5;\n*5D48",
         {{kLong, kNow}, {kShort, today + t1}, {bytes("0A1A"), kNow}, {kShort, kNow}}},
        {"raw hex",
         Format::RawHex,
         "8D4840D6202CC371C32CE0576098\r\n\n*5D484FDEA248F5;\nGG484FDEA248F5\n5D484FDEA248F"
         "\n0A1A\n" +
             std::string(90, '5') + "\n5D484FDEA248F5\n5D48",
         {{kLong, kNow}, {kShort, kNow}, {bytes("0A1A"), kNow}, {kShort, kNow}}},
    };
    for (const Case& c : cases) {
        expectFrames(extractInPieces(c.stream, c.format, {}), c.expected,
                     std::string(c.name) + " whole");
        for (std::size_t cut = 1; cut < c.stream.size(); ++cut)
            expectFrames(extractInPieces(c.stream, c.format, {cut}), c.expected,
                         std::string(c.name) + " cut at " + std::to_string(cut));
        std::vector<std::size_t> everyByte;
        for (std::size_t cut = 1; cut < c.stream.size(); ++cut)
            everyByte.push_back(cut);
        expectFrames(extractInPieces(c.stream, c.format, everyByte), c.expected,
                     std::string(c.name) + " byte by byte");
    }
}

// Raw binary has no delimiters, so each chunk is cut from its own start: a
// chunk holding frames back to back gives them all, and whatever remains of a
// chunk is dropped instead of shifting the frames of the next one.
TEST_F(Framing, RawBinaryChunksNeverCarryOctetsOver)
{
    struct Case
    {
        const char* name;
        std::string chunk;
        std::vector<std::string> frames;
        std::size_t dropped;
    };
    const std::vector<Case> cases{
        {"long", kLong, {kLong}, 0},
        {"short", kShort, {kShort}, 0},
        {"back to back", kLong + kShort + kShort + kLong, {kLong, kShort, kShort, kLong}, 0},
        {"cut long frame", kLong.substr(0, 9), {}, 9},
        {"frame and tail", kShort + kLong.substr(0, 9), {kShort}, 9},
        {"Mode A/C reply", bytes("0A1A"), {}, 2},
        {"stray zeros", std::string(3, '\0'), {}, 3},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Log::setShowLevel(Log::Debug);
        std::string buffer = c.chunk;
        const auto frames = ModeSEncapsulation::extract(buffer, Format::RawBin);
        EXPECT_TRUE(buffer.empty()) << c.name;
        ASSERT_EQ(frames.size(), c.frames.size()) << c.name;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(hexOf(frames[i]->data()), hexOf(c.frames[i])) << c.name;
            EXPECT_EQ(frames[i]->timeStamp(), kNow) << c.name;
        }
        const std::string line =
            "Raw bin buffer over size (" + std::to_string(c.dropped) + "), data disgarded";
        EXPECT_EQ(log.contains(line), c.dropped > 0) << c.name;
    }

    // Garbage chunks of every length between good frames: each good frame
    // still comes out whole, whatever the garbage left behind.
    std::mt19937 random(7);
    for (std::size_t length = 1; length <= 20; ++length) {
        std::string buffer;
        for (const std::string& good : {kLong, kShort}) {
            std::string garbage(length, '\0');
            for (char& ch : garbage)
                ch = static_cast<char>(random());
            buffer += garbage;
            ModeSEncapsulation::extract(buffer, Format::RawBin);
            buffer += good;
            const auto frames = ModeSEncapsulation::extract(buffer, Format::RawBin);
            ASSERT_EQ(frames.size(), 1u) << "garbage of " << length;
            EXPECT_EQ(hexOf(frames[0]->data()), hexOf(good)) << "garbage of " << length;
        }
    }
}

TEST_F(Framing, BrokenAvrLinesAreRefusedWithAReason)
{
    struct Case
    {
        const char* line;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"*8D4840D6202CC371C32CE0576098;\r", "(tail error)"},
        {"*8D4840D6202CC371C32CE0576098", "(tail error)"},
        {"*8D4840D6202CC371C32CE05760 8;", "(hex error)"},
        {"*+D4840D6202CC371C32CE0576098;", "(hex error)"},
        {"*8D4840D6202CC371C32CE057609;", "(length error)"},
        {"*8D4840D6202CC371C32CE05760980A;", "(length error)"},
        {"@8D4840D6202CC371C32CE0576098;", "(length error)"},
        {"@0102;", "(length error)"},
        {"#8D4840D6202CC371C32CE0576098;", "(head error)"},
        {"", "(head error)"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        std::string buffer = std::string(c.line) + "\n";
        EXPECT_TRUE(ModeSEncapsulation::extractAvr(buffer).empty()) << c.line;
        EXPECT_TRUE(buffer.empty()) << c.line;
        ASSERT_EQ(log.lines.size(), 1u) << c.line;
        EXPECT_NE(log.lines[0].second.find(std::string("Corrupted AVR message ") + c.reason + ":" +
                                           c.line),
                  std::string::npos)
            << log.lines[0].second;
    }
    // Received text is never a format: '%' signs arrive as they are.
    log.lines.clear();
    std::string buffer = "*%s%n%x;\n";
    EXPECT_TRUE(ModeSEncapsulation::extractAvr(buffer).empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("*%s%n%x;"), std::string::npos);
}

TEST_F(Framing, UnterminatedTextStaysBounded)
{
    for (Format format : {Format::Avr, Format::RawHex}) {
        std::string buffer(10000, '7');
        EXPECT_TRUE(ModeSEncapsulation::extract(buffer, format).empty());
        EXPECT_LE(buffer.size(), 64u);
        buffer += "\n*5D484FDEA248F5;\n";
        auto frames = ModeSEncapsulation::extract(buffer, format);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->data(), kShort);
        EXPECT_TRUE(buffer.empty());
    }
}

// Records full of escaped bytes (several 0x1A in a row too) and records cut
// short by a new frame start, in a stream long enough to be read in runs: the
// same frames whole as byte by byte.
TEST_F(Framing, EscapedBeastRecordsReadWholeAsByteByByte)
{
    const unsigned long long today = kNow / kDay * kDay;
    std::mt19937 random(11);
    const auto byte = [&random] {
        // Every third byte a 0x1A, so that runs of them occur.
        return random() % 3 == 0 ? '\x1A' : static_cast<char>(random() % 256);
    };
    std::string stream;
    std::vector<Expected> expected;
    for (int i = 0; i < 400; ++i) {
        const unsigned long long ms = 68548000 + 7ULL * static_cast<unsigned>(i);
        const char type = "123"[random() % 3];
        std::string message(type == '1' ? 2 : type == '2' ? 7 : 14, '\0');
        for (char& c : message)
            c = byte();
        std::string record = beast(type, ms, message);
        if (i % 9 == 4) {
            // Cut inside the body, never between the two bytes of an escape.
            std::size_t cut = 2 + random() % (record.size() - 3);
            while (record[cut - 1] == '\x1A')
                --cut;
            stream += record.substr(0, cut);
            continue;
        }
        stream += record;
        expected.push_back({message, today + ms});
    }
    std::vector<std::size_t> everyByte(stream.size() - 1);
    std::iota(everyByte.begin(), everyByte.end(), 1);
    expectFrames(extractInPieces(stream, Format::Beast, {}), expected, "whole");
    expectFrames(extractInPieces(stream, Format::Beast, everyByte), expected, "byte by byte");
}

TEST_F(Framing, BeastBufferEdges)
{
    std::string buffer = "\x1A";
    EXPECT_TRUE(ModeSEncapsulation::extractBeast(buffer).empty());
    EXPECT_EQ(buffer, "\x1A");

    // A long frame cut after 15 bytes stays and completes with the next chunk.
    const std::string frame = beast('3', 1000, kLong);
    buffer = frame.substr(0, 15);
    EXPECT_TRUE(ModeSEncapsulation::extractBeast(buffer).empty());
    EXPECT_EQ(buffer.size(), 15u);
    buffer += frame.substr(15);
    ASSERT_EQ(ModeSEncapsulation::extractBeast(buffer).size(), 1u);
    EXPECT_TRUE(buffer.empty());

    // A new frame start inside a frame ends the broken one.
    buffer = frame.substr(0, 12) + frame;
    auto frames = ModeSEncapsulation::extractBeast(buffer);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->data(), kLong);
}

TEST_F(Framing, DayStampsLandOnTheNearestDay)
{
    const unsigned long long midnight = kNow / kDay * kDay;
    struct Case
    {
        const char* name;
        unsigned long long now;
        unsigned long long msOfDay;
        unsigned long long expected;
    };
    const std::vector<Case> cases{
        {"same day", midnight + 43000000, 42000500, midnight + 42000500},
        {"stamped before midnight, read after", midnight + 2000, kDay - 1500, midnight - 1500},
        {"stamped after midnight, read before", midnight - 1000, 500, midnight + 500},
        {"exactly midnight", midnight, 0, midnight},
    };
    for (const Case& c : cases) {
        const std::string s = stamp48(c.msOfDay);
        unsigned long long raw = 0;
        for (unsigned char b : s)
            raw = raw << 8 | b;
        EXPECT_EQ(ModeSEncapsulation::timeFromDayStamp(raw, c.now), c.expected) << c.name;

        // The same through the readers, with "now" injected.
        clock.set(c.now);
        std::string buffer = beast('2', c.msOfDay, kShort);
        ModeSEncapsulation::StreamTime time(ModeSEncapsulation::StampForm::DaySeconds);
        auto frames = ModeSEncapsulation::extractBeast(buffer, time, c.now);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->timeStamp(), c.expected) << c.name;
        buffer = "@" + hexOf(s) + hexOf(kShort) + ";\n";
        frames = ModeSEncapsulation::extractAvr(buffer);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->timeStamp(), c.expected) << c.name;
    }
}

// Beast time stamps: most receivers count a 12 MHz clock, which the first
// frame ties to now; GPS receivers send the time of day, recognised when the
// first stamp reads as now. Either way time never runs backwards.
TEST_F(Framing, BeastStampsFollowTheReceiversClock)
{
    using Form = ModeSEncapsulation::StampForm;
    constexpr unsigned long long kTick = 12000; // counts per millisecond
    constexpr unsigned long long kWrap = 1ULL << 48;
    const unsigned long long c0 = 3349832191735ULL; // the real capture's first count
    const auto day = [](unsigned long long msOfDay) {
        return (msOfDay / 1000) << 30 | (msOfDay % 1000) * 1000000;
    };
    const unsigned long long nowOfDay = kNow % kDay;
    struct Frame
    {
        unsigned long long stamp;
        unsigned long long now;
        unsigned long long expected;
    };
    struct Case
    {
        const char* name;
        Form form;
        std::vector<Frame> frames;
        Form endsAs;
    };
    const std::vector<Case> cases{
        // A buffer may hold a minute of the stream read at one instant: now
        // only ties the first frame.
        {"counter: receiver time between frames",
         Form::Recognise,
         {{c0, kNow, kNow},
          {c0 + 250 * kTick, kNow + 900, kNow + 250},
          {c0 + 61000 * kTick, kNow + 900, kNow + 61000}},
         Form::Counter12MHz},
        {"counter: the wrap of its 48 bits",
         Form::Counter12MHz,
         {{kWrap - 6000, kNow, kNow}, {6000, kNow, kNow + 1}},
         Form::Counter12MHz},
        {"counter: a frame a little out of order holds",
         Form::Counter12MHz,
         {{c0, kNow, kNow},
          {c0 + 100 * kTick, kNow, kNow + 100},
          {c0 + 50 * kTick, kNow, kNow + 100},
          {c0 + 200 * kTick, kNow, kNow + 200}},
         Form::Counter12MHz},
        {"counter: a restarted receiver goes on from the last time",
         Form::Counter12MHz,
         {{c0, kNow, kNow},
          {c0 + 2000 * kTick, kNow + 2000, kNow + 2000},
          {5 * kTick, kNow + 1500, kNow + 2000},
          {505 * kTick, kNow + 2100, kNow + 2500}},
         Form::Counter12MHz},
        {"counter: behind the clock by more than the tolerance, tied to now anew",
         Form::Counter12MHz,
         {{c0, kNow, kNow},
          {c0 + 5000 * kTick, kNow + 20000, kNow + 20000},
          {c0 + 6000 * kTick, kNow + 21000, kNow + 21000}},
         Form::Counter12MHz},
        {"day seconds recognised",
         Form::Recognise,
         {{day(nowOfDay + 300), kNow, kNow + 300},
          {day(nowOfDay + 800), kNow + 700, kNow + 800},
          {day(nowOfDay + 500), kNow + 700, kNow + 800}},
         Form::DaySeconds},
        {"day seconds recognised by chance fall back to the counter",
         Form::Recognise,
         {{day(nowOfDay), kNow, kNow},
          {day(nowOfDay) + 1000000000, kNow + 83333, kNow + 83333},
          {day(nowOfDay) + 1000000000 + 1000 * kTick, kNow + 83400, kNow + 84333}},
         Form::Counter12MHz},
        {"day seconds chosen: no time of day is refused, none goes back",
         Form::DaySeconds,
         {{day(nowOfDay - 60000), kNow, kNow - 60000},
          {day(nowOfDay - 70000), kNow, kNow - 60000},
          {day(nowOfDay), kNow, kNow}},
         Form::DaySeconds},
    };
    for (const Case& c : cases) {
        ModeSEncapsulation::StreamTime time(c.form);
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(time.toMs(c.frames[i].stamp, c.frames[i].now), c.frames[i].expected)
                << c.name << ", frame " << i;
        EXPECT_EQ(time.form(), c.endsAs) << c.name;
    }

    // Through the reader, in two calls: the second goes on from the first, a
    // repeated frame goes, one out of order stays at the time reached.
    const auto record = [](unsigned long long counter, const std::string& message) {
        std::string body;
        for (int shift = 40; shift >= 0; shift -= 8)
            body += static_cast<char>((counter >> shift) & 0xFF);
        body += '\x40' + message;
        std::string out = "\x1A\x33";
        for (char ch : body) {
            out += ch;
            if (ch == '\x1A')
                out += ch;
        }
        return out;
    };
    const std::string other = bytes("8D4840D6202CC371C32CE0576099");
    ModeSEncapsulation::StreamTime time;
    std::string buffer = record(c0, kLong) + record(c0 + 100 * kTick, kLong);
    const auto first = ModeSEncapsulation::extract(buffer, Format::Beast, time, kNow);
    buffer = record(c0, kLong) + record(c0 + 50 * kTick, other) + record(c0 + 100 * kTick, kLong) +
             record(c0 + 300 * kTick, kLong);
    const auto second = ModeSEncapsulation::extract(buffer, Format::Beast, time, kNow + 5000);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0]->timeStamp(), kNow);
    EXPECT_EQ(first[1]->timeStamp(), kNow + 100);
    EXPECT_EQ(second[0]->data(), other);
    EXPECT_EQ(second[0]->timeStamp(), kNow + 100);
    EXPECT_EQ(second[1]->timeStamp(), kNow + 300);
    EXPECT_EQ(time.dropped(), 2u);
}

TEST_F(Framing, WritersReadBack)
{
    ModeSEncapsulation frame;
    frame.setData(kLong);
    EXPECT_EQ(ModeSEncapsulation::encapsulate(frame, Format::RawBin), kLong);
    EXPECT_EQ(ModeSEncapsulation::encapsulate(frame, Format::RawHex),
              "8D4840D6202CC371C32CE0576098\n");
    EXPECT_EQ(ModeSEncapsulation::encapsulate(frame, Format::Avr),
              "*8D4840D6202CC371C32CE0576098;\n");
    EXPECT_EQ(ModeSEncapsulation::encapsulate(frame, Format::Beast), "");
    EXPECT_EQ(ModeSEncapsulation::encapsulate(frame, Format::Unknown), "");

    frame.setTimeStamp(kNow + 456);
    std::string line = ModeSEncapsulation::encapsulateAvr(frame);
    EXPECT_EQ(line.substr(0, 13), "@" + hexOf(stamp48((kNow + 456) % kDay)));
    auto frames = ModeSEncapsulation::extractAvr(line);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->timeStamp(), kNow + 456);
    EXPECT_EQ(frames[0]->data(), kLong);
}

TEST_F(Framing, IdentifiersAndNames)
{
    struct Case
    {
        Format format;
        const char* identifier;
        const char* name;
    };
    for (const Case& c :
         {Case{Format::Unknown, "unknown", "Unknown"}, Case{Format::RawHex, "hex", "Raw Hex"},
          Case{Format::RawBin, "bin", "Raw Bin"}, Case{Format::Avr, "avr", "AVR"},
          Case{Format::Beast, "beast", "Beast"},
          Case{static_cast<Format>(9), "unknown", "Unknown"}}) {
        EXPECT_EQ(ModeSEncapsulation::identifier(c.format), c.identifier);
        EXPECT_EQ(ModeSEncapsulation::name(c.format), c.name);
        if (c.format >= Format::RawHex && c.format <= Format::Beast) {
            EXPECT_EQ(ModeSEncapsulation::fromIdentifier(c.identifier), c.format);
        }
    }
    EXPECT_EQ(ModeSEncapsulation::fromIdentifier("Beast"), Format::Unknown);
    EXPECT_EQ(ModeSEncapsulation::fromIdentifier("unknown"), Format::Unknown);

    std::string buffer = "untouched";
    EXPECT_TRUE(ModeSEncapsulation::extract(buffer, Format::Unknown).empty());
    EXPECT_EQ(buffer, "untouched");
}

// The repeat check against a plain list of the last 4096 frames: a long stream
// with repeats from near and far back, equal stamps and steps back, so that
// frames leave the window all the time and the index has to follow.
TEST(FramingRepeats, WindowMatchesAPlainList)
{
    constexpr std::size_t kWindow = 4096;
    constexpr unsigned long long kMask = (1ULL << 48) - 1;
    std::vector<std::pair<unsigned long long, std::string>> sent;
    std::deque<std::pair<unsigned long long, std::string>> window;
    unsigned long long newest = 0;
    const auto expectRepeat = [&](unsigned long long stamp, const std::string& message) {
        const unsigned long long ahead = (stamp - newest) & kMask;
        const bool after = !window.empty() && ahead != 0 && ahead < kMask / 2;
        if (!window.empty() && !after &&
            std::find(window.begin(), window.end(), std::make_pair(stamp, message)) != window.end())
            return true;
        if (after || window.empty())
            newest = stamp;
        window.emplace_back(stamp, message);
        if (window.size() > kWindow)
            window.pop_front();
        return false;
    };

    std::mt19937 random(7);
    ModeSEncapsulation::StreamTime time;
    unsigned long long stamp = 1000, repeats = 0;
    for (int i = 0; i < 30000; ++i) {
        std::pair<unsigned long long, std::string> frame;
        const unsigned pick = random() % 10;
        if (pick < 3 && !sent.empty()) {
            // Again a frame from up to 6000 back: inside or outside the window.
            frame = sent[sent.size() - 1 - random() % std::min<std::size_t>(sent.size(), 6000)];
        } else {
            if (pick == 3)
                stamp -= random() % 20; // a step back
            else if (pick > 4)
                stamp += random() % 16; // now and then the same stamp
            std::string message(pick == 4 ? 7 : 14, '\0');
            for (char& c : message)
                c = static_cast<char>(random());
            frame = {stamp, message};
            sent.push_back(frame);
        }
        const bool expected = expectRepeat(frame.first, frame.second);
        repeats += expected;
        ASSERT_EQ(time.repeats(frame.first, frame.second), expected) << "frame " << i;
    }
    EXPECT_EQ(time.dropped(), repeats);
    EXPECT_GT(repeats, 1000u);
}
