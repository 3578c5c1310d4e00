#include "modesencapsulation.h"
#include "bits_p.h"
#include "pool_p.h"
#include "wendrel.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmara::modes {

namespace {

const std::string& tag()
{
    static const std::string name = "ModeSEncapsulation";
    return name;
}

constexpr unsigned long long kDayMs = 86400000ULL;

// The Beast counter: 48 bits of a 12 MHz clock, wrapping after about 271 days.
constexpr unsigned long long kStampMask = (1ULL << 48) - 1;
constexpr unsigned long long kTicksPerMs = 12000;
// A receiver time this far behind the clock is not the stream's time any more,
// and a first stamp this close to the time of day is one. Far above network
// delays, far below the track lifetimes.
constexpr unsigned long long kResyncMs = 10000;
// A counter at most this far behind the last is a frame out of order; further
// back, the receiver restarted.
constexpr unsigned long long kRepeatTicks = 1000 * kTicksPerMs;
// Frames remembered to find repeats among: a second of a busy receiver.
constexpr std::size_t kRecentFrames = 4096;
constexpr unsigned long long kNanosPerSecond = 1000000000ULL;

unsigned long long distance(unsigned long long a, unsigned long long b)
{
    return a > b ? a - b : b - a;
}

bool isDayStamp(unsigned long long stamp48)
{
    return (stamp48 >> 30) < 86400 && (stamp48 & 0x3FFFFFFF) < kNanosPerSecond;
}

// A stamp that can be seconds of the day and nanoseconds and reads as a time
// close to now: what a GPS-timed receiver sends.
bool readsAsTimeOfDay(unsigned long long stamp48, unsigned long long nowMs)
{
    return isDayStamp(stamp48) &&
           distance(ModeSEncapsulation::timeFromDayStamp(stamp48, nowMs), nowMs) <= kResyncMs;
}

// Longest text line worth keeping while its end has not arrived. No valid line
// is longer ('@' + 12 + 28 digits + ';' is 42), so a kept prefix of an overlong
// line still fails when the rest arrives, as the whole line would have.
constexpr std::size_t kMaxPendingLine = 64;

// Beast: every 0x1A inside a frame is sent twice so that a single 0x1A always
// starts a frame. Its second byte is the frame type.
constexpr unsigned char kEscape = 0x1A;
constexpr unsigned char kTypeModeAC = 0x31; // 2 message bytes
constexpr unsigned char kTypeShort = 0x32;  // 7 bytes, 56-bit Mode S
constexpr unsigned char kTypeLong = 0x33;   // 14 bytes, 112-bit Mode S
constexpr unsigned char kTypeStatus = 0x34; // receiver status, not a message
constexpr std::size_t kBeastHeader = 7;     // 6 time stamp bytes + signal level
// Bytes a record is read with in one go (the longest record is 21).
constexpr std::size_t kBeastFastSpan = 32;
// A record with escapes (twice the longest record at most): the bytes whose
// escapes are found at once, and the room its bytes are gathered in. Its runs
// are copied 32 bytes at a time from at most 40 bytes in, so 72 are read.
constexpr std::size_t kBeastEscapedSpan = 64;
constexpr std::size_t kBeastEscapedRead = 72;

// What a record type gives: its message length, the masks that keep the
// message's bytes of the two words it is read as (little-endian order) and a
// bit for each byte of the record after its type.
struct BeastType
{
    std::size_t size;
    unsigned long long low;
    unsigned long long high;
    unsigned recordBytes;
};
constexpr BeastType kBeastTypes[3] = {
    {2, 0xFFFFULL, 0, (1u << (kBeastHeader + 2)) - 1},
    {7, 0xFFFFFFFFFFFFFFULL, 0, (1u << (kBeastHeader + 7)) - 1},
    {14, ~0ULL, 0xFFFFFFFFFFFFULL, (1u << (kBeastHeader + 14)) - 1}};
// Indexed by type - kTypeModeAC.
static_assert(kTypeShort == kTypeModeAC + 1 && kTypeLong == kTypeModeAC + 2);

bool isMessageLength(std::size_t bytes)
{
    return bytes == 2 || bytes == 7 || bytes == 14;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

enum class HexResult
{
    Ok,
    NotHex,
    OddCount
};

// Reads pairs of hexadecimal digits; anything else refuses the whole text.
HexResult parseHex(std::string_view digits, std::string& bytes)
{
    bytes.clear();
    if (digits.size() % 2)
        return HexResult::OddCount;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexDigit(digits[i]);
        const int low = hexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            return HexResult::NotHex;
        bytes += static_cast<char>(high << 4 | low);
    }
    return HexResult::Ok;
}

// Bit k set where byte k of the 32 at `bytes` is 0x1A.
unsigned escapeMask32(const unsigned char* bytes)
{
#if defined(__SSE2__)
    const __m128i escape = _mm_set1_epi8(static_cast<char>(kEscape));
    const auto low = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), escape)));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)), escape)));
    return high << 16 | low;
#else
    unsigned mask = 0;
    for (int k = 31; k >= 0; --k)
        mask = mask << 1 | (bytes[k] == kEscape);
    return mask;
#endif
}

// Bit k set where byte k of the 64 at `bytes` is 0x1A.
unsigned long long escapeMask64(const unsigned char* bytes)
{
    unsigned long long mask = 0;
#if defined(__SSE2__)
    const __m128i escape = _mm_set1_epi8(static_cast<char>(kEscape));
    for (int part = 3; part >= 0; --part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        mask = mask << 16 | static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, escape)));
    }
#else
    for (int k = 63; k >= 0; --k)
        mask = mask << 1 | (bytes[k] == kEscape);
#endif
    return mask;
}

// The 48-bit stamp at `p`, reading 8 bytes.
unsigned long long readStamp48Wide(const unsigned char* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        unsigned long long word;
        std::memcpy(&word, p, 8);
        return __builtin_bswap64(word) >> 16;
    }
    return static_cast<unsigned long long>(p[0]) << 40 |
           static_cast<unsigned long long>(p[1]) << 32 |
           static_cast<unsigned long long>(p[2]) << 24 |
           static_cast<unsigned long long>(p[3]) << 16 |
           static_cast<unsigned long long>(p[4]) << 8 | p[5];
}

unsigned long long readStamp48(const unsigned char* p)
{
    return static_cast<unsigned long long>(p[0]) << 40 |
           static_cast<unsigned long long>(p[1]) << 32 |
           static_cast<unsigned long long>(p[2]) << 24 |
           static_cast<unsigned long long>(p[3]) << 16 |
           static_cast<unsigned long long>(p[4]) << 8 | p[5];
}

// Calls `handle` for every complete line ('\n' not included) and removes those
// lines from the buffer. An unterminated last line stays for the next chunk,
// cut to kMaxPendingLine characters so that a stream without line ends cannot
// grow the buffer.
template <typename Handler>
void forEachLine(std::string& buffer, Handler&& handle)
{
    std::size_t start = 0;
    while (start < buffer.size()) {
        const void* end = std::memchr(buffer.data() + start, '\n', buffer.size() - start);
        if (!end)
            break;
        const auto stop = static_cast<std::size_t>(static_cast<const char*>(end) - buffer.data());
        handle(std::string_view(buffer.data() + start, stop - start));
        start = stop + 1;
    }
    buffer.erase(0, start);
    if (buffer.size() > kMaxPendingLine)
        buffer.resize(kMaxPendingLine);
}

void logLine(Log::Level level, const char* what, std::string_view line)
{
    if (Log::enabled(level))
        Log::log(level, tag(), "%s%.*s", what, static_cast<int>(line.size()), line.data());
}

} // namespace

std::shared_ptr<ModeSEncapsulation>
ModeSEncapsulation::makeFrame(unsigned long long timeStamp, const char* bytes, std::size_t size)
{
    return detail::makePooled<ModeSEncapsulation>(timeStamp, std::string_view(bytes, size));
}

std::string ModeSEncapsulation::identifier(const Format& format)
{
    switch (format) {
    case RawHex:
        return "hex";
    case RawBin:
        return "bin";
    case Avr:
        return "avr";
    case Beast:
        return "beast";
    default:
        return "unknown";
    }
}

ModeSEncapsulation::Format ModeSEncapsulation::fromIdentifier(const std::string& text)
{
    for (Format format : {RawHex, RawBin, Avr, Beast})
        if (text == identifier(format))
            return format;
    return Unknown;
}

std::string ModeSEncapsulation::name(const Format& format)
{
    switch (format) {
    case RawHex:
        return "Raw Hex";
    case RawBin:
        return "Raw Bin";
    case Avr:
        return "AVR";
    case Beast:
        return "Beast";
    default:
        return "Unknown";
    }
}

unsigned long long ModeSEncapsulation::timeFromDayStamp(unsigned long long stamp48,
                                                        unsigned long long nowMs)
{
    const unsigned long long seconds = (stamp48 >> 30) & 0x3FFFF;
    const unsigned long long nanoseconds = stamp48 & 0x3FFFFFFF;
    const long long timeOfDay = static_cast<long long>(seconds * 1000 + nanoseconds / 1000000);
    const long long now = static_cast<long long>(nowMs);
    const long long day = static_cast<long long>(kDayMs);

    // Start on today's date, then move by whole days to the instant nearest to
    // now: a frame stamped just before midnight and read just after it belongs to
    // yesterday, not to the end of today.
    long long t = now / day * day + timeOfDay;
    while (t - now > day / 2)
        t -= day;
    while (now - t > day / 2)
        t += day;
    while (t < 0)
        t += day;
    return static_cast<unsigned long long>(t);
}

// A counter only counts: the first frame ties it to now, later frames lie as
// many milliseconds after that as the counter advanced (modulo its 48 bits).
// Now only anchors: a buffer may hold minutes of a stream read at one instant.
unsigned long long ModeSEncapsulation::StreamTime::counterMs(unsigned long long stamp48,
                                                             unsigned long long nowMs)
{
    if (_anchored) {
        const unsigned long long back = (_lastStamp - stamp48) & kStampMask;
        if (back <= kRepeatTicks)
            return _lastMs; // a frame a little out of order
        const bool restarted = back < kStampMask / 2;
        const unsigned long long ms =
            _anchorMs + ((stamp48 - _anchorStamp) & kStampMask) / kTicksPerMs;
        // A receiver restarted, or a clock that drifted behind the stream by
        // more than any delay of the way: tied to now anew.
        if (!restarted && ms + kResyncMs >= nowMs) {
            _lastStamp = stamp48;
            return ms;
        }
    }
    _anchored = true;
    _anchorStamp = stamp48;
    _lastStamp = stamp48;
    _anchorMs = std::max(nowMs, _lastMs);
    return _anchorMs;
}

unsigned long long ModeSEncapsulation::StreamTime::toMs(unsigned long long stamp48,
                                                        unsigned long long nowMs)
{
    stamp48 &= kStampMask;
    if (_form == StampForm::Recognise)
        _form = readsAsTimeOfDay(stamp48, nowMs) ? StampForm::DaySeconds : StampForm::Counter12MHz;
    // A recognised form whose stamp cannot be seconds and nanoseconds was a
    // counter that looked like the time of day by chance.
    if (_form == StampForm::DaySeconds && !_chosen && !isDayStamp(stamp48))
        _form = StampForm::Counter12MHz;
    const unsigned long long ms = _form == StampForm::DaySeconds ? timeFromDayStamp(stamp48, nowMs)
                                                                 : counterMs(stamp48, nowMs);
    // Frames go on in time: a step back (a frame out of order, a clock set
    // back) holds at the last time given.
    _lastMs = std::max(ms, _lastMs);
    return _lastMs;
}

namespace {

// Index slots: twice the ring, in buckets of four that fill from the first. A
// slot holds a ring position + 1 in its low 16 bits and 16 bits of the key's
// hash above them, 0 being free. A bucket is compared at once, and a frame's
// bucket seldom holds a slot of another frame with its hash bits: most checks
// take no branch that depends on the data, which the processor would often
// guess wrong. A full bucket goes on into the next.
constexpr std::size_t kBucketSlots = 4;
constexpr std::size_t kIndexSlots = 2 * kRecentFrames;
constexpr std::size_t kBuckets = kIndexSlots / kBucketSlots;
constexpr unsigned kPositionMask = 0xFFFF;
static_assert((kBuckets & (kBuckets - 1)) == 0 && kRecentFrames < kPositionMask);
static_assert(sizeof(unsigned) == 4);

unsigned long long indexHash(unsigned long long key)
{
    return key * 0x9E3779B97F4A7C15ULL;
}

std::size_t indexBucket(unsigned long long hash)
{
    return static_cast<std::size_t>(hash >> 53) & (kBuckets - 1);
}

unsigned indexTag(unsigned long long hash)
{
    return static_cast<unsigned>(hash >> 16) & ~kPositionMask;
}

// Bit k of `matching` set where slot k of the bucket is taken and holds `tag`,
// bit k of `free` where it is free.
void scanBucket(const unsigned* bucket, unsigned tag, unsigned& matching, unsigned& free)
{
#if defined(__SSE2__)
    const __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bucket));
    const __m128i empty = _mm_cmpeq_epi32(slots, _mm_setzero_si128());
    const __m128i tagged =
        _mm_cmpeq_epi32(_mm_and_si128(slots, _mm_set1_epi32(static_cast<int>(~kPositionMask))),
                        _mm_set1_epi32(static_cast<int>(tag)));
    free = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(empty)));
    matching =
        static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(empty, tagged))));
#else
    matching = free = 0;
    for (std::size_t k = 0; k < kBucketSlots; ++k) {
        free |= unsigned{bucket[k] == 0} << k;
        matching |= unsigned{bucket[k] != 0 && (bucket[k] & ~kPositionMask) == tag} << k;
    }
#endif
}

} // namespace

// A slot may still point at a ring position that a newer frame has taken since:
// the key found there is then that frame's, which is in the window as well, so
// comparing with the ring is exact, and nothing has to leave the index. The
// newer index goes first: repeats come soon after their frame.
bool ModeSEncapsulation::StreamTime::seen(unsigned long long key, unsigned long long hash) const
{
    const std::size_t home = indexBucket(hash);
    const unsigned tag = indexTag(hash);
    const auto found = [&](const unsigned* index) {
        for (std::size_t b = home;; b = (b + 1) & (kBuckets - 1)) {
            const unsigned* bucket = index + b * kBucketSlots;
            unsigned matching, free;
            scanBucket(bucket, tag, matching, free);
            for (; matching; matching &= matching - 1)
                if (_recent[(bucket[std::countr_zero(matching)] & kPositionMask) - 1] == key)
                    return true;
            // A bucket with room never sent a frame on to the next.
            if (free)
                return false;
        }
    };
    return found(_index.data() + _newerIndex) || found(_index.data() + (_newerIndex ^ kIndexSlots));
}

// Made whole before the first frame is checked, so that no frame checks for it.
void ModeSEncapsulation::StreamTime::makeWindow()
{
    if (_index.empty()) {
        _index.assign(2 * kIndexSlots, 0);
        _recent.assign(kRecentFrames, 0);
    }
}

void ModeSEncapsulation::StreamTime::remember(unsigned long long key, unsigned long long hash)
{
    _recent[_recentNext] = key;
    // The older index holds only frames that left the ring by now.
    if (_newerCount == kRecentFrames) {
        _newerIndex ^= kIndexSlots;
        std::fill_n(_index.begin() + static_cast<std::ptrdiff_t>(_newerIndex), kIndexSlots, 0);
        _newerCount = 0;
    }
    unsigned* index = _index.data() + _newerIndex;
    const unsigned tag = indexTag(hash);
    for (std::size_t b = indexBucket(hash);; b = (b + 1) & (kBuckets - 1)) {
        unsigned* bucket = index + b * kBucketSlots;
        unsigned matching, free;
        scanBucket(bucket, tag, matching, free);
        if (free) {
            bucket[std::countr_zero(free)] = tag | static_cast<unsigned>(_recentNext + 1);
            break;
        }
    }
    ++_newerCount;
    _recentNext = (_recentNext + 1) % kRecentFrames;
}

namespace {

unsigned long long mixWord(unsigned long long x)
{
    x *= 0x9E3779B97F4A7C15ULL;
    return x ^ x >> 32;
}

// A hash of a message of up to 16 bytes held in `words`, zero after its end.
unsigned long long shortMessageHash(const unsigned long long (&words)[2], std::size_t size)
{
    return mixWord(mixWord(words[0] ^ size) ^ words[1]);
}

// The same for any message: longer ones go on eight bytes at a time.
unsigned long long messageHash(std::string_view message)
{
    unsigned long long words[2] = {0, 0};
    const std::size_t head = std::min<std::size_t>(message.size(), 16);
    std::memcpy(words, message.data(), head);
    unsigned long long hash = shortMessageHash(words, message.size());
    for (std::size_t at = 16; at < message.size(); at += 8) {
        unsigned long long word = 0;
        std::memcpy(&word, message.data() + at, std::min<std::size_t>(message.size() - at, 8));
        hash = mixWord(hash ^ word);
    }
    return hash;
}

} // namespace

bool ModeSEncapsulation::StreamTime::repeats(unsigned long long stamp48, std::string_view message)
{
    return repeatsHashed(stamp48, messageHash(message));
}

// A repeated frame carries the stamp and bytes it had the first time; only a
// frame not stamped after the newest can be one. The key is the stamp with the
// top 16 bits of the message's hash above it.
bool ModeSEncapsulation::StreamTime::repeatsHashed(unsigned long long stamp48,
                                                   unsigned long long hash)
{
    stamp48 &= kStampMask;
    const unsigned long long key = stamp48 | (hash & ~kStampMask);
    makeWindow();
    return repeatsKeyed(stamp48, key, indexHash(key));
}

bool ModeSEncapsulation::StreamTime::repeatsKeyed(unsigned long long stamp48,
                                                  unsigned long long key,
                                                  unsigned long long slotHash)
{
    const unsigned long long ahead = (stamp48 - _newestStamp) & kStampMask;
    if (ahead != 0 && ahead < kStampMask / 2) {
        _newestStamp = stamp48;
    } else if (seen(key, slotHash)) {
        ++_dropped;
        return true;
    }
    remember(key, slotHash);
    return false;
}

ModeSEncapsulation::Frames ModeSEncapsulation::extract(std::string& buffer, const Format& format,
                                                       StreamTime& time, unsigned long long nowMs)
{
    switch (format) {
    case RawHex:
        return extractRawHex(buffer);
    case RawBin:
        return extractRawBin(buffer);
    case Avr:
        return extractAvr(buffer);
    case Beast:
        return extractBeast(buffer, time, nowMs);
    default:
        return {};
    }
}

ModeSEncapsulation::Frames ModeSEncapsulation::extract(std::string& buffer, const Format& format)
{
    if (format == Beast)
        return extractBeast(buffer);
    StreamTime unused;
    return extract(buffer, format, unused, 0);
}

// Raw binary carries no delimiters, but the first bit of every Mode S message
// tells its length: downlink formats 0 to 15 are 56 bits long, 16 and above 112.
// Each chunk (one datagram or serial read) is taken to start on a message, so a
// remainder too short for its format is noise and goes: kept, it would shift
// every later frame of the stream.
ModeSEncapsulation::Frames ModeSEncapsulation::extractRawBin(std::string& buffer)
{
    Frames frames;
    frames.reserve(buffer.size() / 7 + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
    const std::size_t n = buffer.size();
    std::size_t i = 0;
    unsigned long long now = 0;
    while (i < n) {
        const std::size_t length = (p[i] & 0x80) ? 14 : 7;
        if (n - i < length)
            break;
        if (!now)
            now = Clock::nowMs();
        frames.push_back(makeFrame(now, buffer.data() + i, length));
        i += length;
    }
    if (i < n)
        Log::log(Log::Debug, tag(), "Raw bin buffer over size (%u), data disgarded",
                 static_cast<unsigned>(n - i));
    buffer.clear();
    return frames;
}

ModeSEncapsulation::Frames ModeSEncapsulation::extractAvr(std::string& buffer)
{
    Frames frames;
    std::string bytes;
    unsigned long long now = 0;
    forEachLine(buffer, [&](std::string_view line) {
        if (Log::enabled(Log::Debug))
            Log::log(Log::Debug, tag(), "Get AVR line (size = %u): %.*s",
                     static_cast<unsigned>(line.size()), static_cast<int>(line.size()),
                     line.data());
        const char head = line.empty() ? '\0' : line.front();
        if (head == '?')
            return;
        if (head != '*' && head != ':' && head != '@') {
            logLine(Log::Info, "Corrupted AVR message (head error):", line);
            return;
        }
        if (line.size() < 2 || line.back() != ';') {
            logLine(Log::Info, "Corrupted AVR message (tail error):", line);
            return;
        }
        switch (parseHex(line.substr(1, line.size() - 2), bytes)) {
        case HexResult::NotHex:
            logLine(Log::Info, "Corrupted AVR message (hex error):", line);
            return;
        case HexResult::OddCount:
            logLine(Log::Info, "Corrupted AVR message (length error):", line);
            return;
        case HexResult::Ok:
            break;
        }
        const bool stamped = head == '@';
        const std::size_t skip = stamped ? 6 : 0;
        if (bytes.size() < skip || !isMessageLength(bytes.size() - skip)) {
            logLine(Log::Info, "Corrupted AVR message (length error):", line);
            return;
        }
        if (!now)
            now = Clock::nowMs();
        const unsigned long long time =
            stamped ? timeFromDayStamp(
                          readStamp48(reinterpret_cast<const unsigned char*>(bytes.data())), now)
                    : now;
        frames.push_back(makeFrame(time, bytes.data() + skip, bytes.size() - skip));
    });
    return frames;
}

// One message per line: its hexadecimal digits, optionally framed by '*' and
// ';' as in AVR. A carriage return before the line end is tolerated and empty
// lines are skipped.
ModeSEncapsulation::Frames ModeSEncapsulation::extractRawHex(std::string& buffer)
{
    Frames frames;
    std::string bytes;
    unsigned long long now = 0;
    forEachLine(buffer, [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            return;
        std::string_view digits = line;
        if (digits.front() == '*') {
            if (digits.size() < 2 || digits.back() != ';') {
                logLine(Log::Info, "Corrupted hex message (tail error):", line);
                return;
            }
            digits = digits.substr(1, digits.size() - 2);
        }
        if (parseHex(digits, bytes) != HexResult::Ok || !isMessageLength(bytes.size())) {
            logLine(Log::Info, "Corrupted hex message:", line);
            return;
        }
        if (!now)
            now = Clock::nowMs();
        frames.push_back(makeFrame(now, bytes.data(), bytes.size()));
    });
    return frames;
}

namespace {

// A Beast record read where it lies, its repeat key and index hash worked out.
struct BeastRecord
{
    const BeastType* kind;
    unsigned long long stamp;
    unsigned long long key;
    unsigned long long slotHash;
};

// A Beast message's hash for the repeat check: the message as two words, zero
// after its end.
unsigned long long beastMessageHash(const unsigned char* message, const BeastType& kind)
{
    if constexpr (std::endian::native != std::endian::little)
        return messageHash(std::string_view(reinterpret_cast<const char*>(message), kind.size));
    unsigned long long words[2];
    std::memcpy(words, message, sizeof words);
    words[0] &= kind.low;
    words[1] &= kind.high;
    return shortMessageHash(words, kind.size);
}

BeastRecord beastRecord(const unsigned char* record, const BeastType& kind)
{
    const unsigned long long stamp = readStamp48Wide(record);
    const unsigned long long key =
        stamp | (beastMessageHash(record + kBeastHeader, kind) & ~kStampMask);
    return {&kind, stamp, key, indexHash(key)};
}

} // namespace

void ModeSEncapsulation::StreamTime::prefetch(unsigned long long slotHash) const
{
    __builtin_prefetch(_index.data() + _newerIndex + indexBucket(slotHash) * kBucketSlots, 1);
}

ModeSEncapsulation::Frames ModeSEncapsulation::extractBeast(std::string& buffer)
{
    StreamTime time;
    return extractBeast(buffer, time, Clock::nowMs());
}

// Flattened: every record of a busy stream takes the repeat check, the time and
// the making of its frame, which cost less inlined here than called.
[[gnu::flatten]] ModeSEncapsulation::Frames
ModeSEncapsulation::extractBeast(std::string& buffer, StreamTime& time, unsigned long long nowMs)
{
    time.makeWindow();
    // Asked once: the level does not change inside one read.
    const bool debug = Log::enabled(Log::Debug);
    Frames frames;
    // Every record takes at least 11 bytes; one allocation holds all frames.
    frames.reserve(buffer.size() / 11 + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
    const std::size_t n = buffer.size();
    std::size_t i = 0; // everything before i is consumed
    // A record whose escapes were undone, with room for the reads past its end.
    unsigned char frame[kBeastEscapedSpan] = {};
    // The record at i when it was read ahead: whole, without escapes, its
    // repeat index slot fetched while the record before it was checked and made
    // (its probe would wait on a cache miss otherwise).
    bool followingRead = false;
    BeastRecord following{};

    while (n - i >= 2) {
        BeastRecord current;
        const unsigned char* record;
        if (followingRead) {
            followingRead = false;
            current = following;
            record = p + i + 2;
            i += 2 + kBeastHeader + current.kind->size;
        } else {
            // Records follow each other: most start right where the last ended.
            std::size_t s = i;
            const unsigned char next = p[i + 1];
            if (p[i] != kEscape || next < kTypeModeAC || next > kTypeLong) {
                // Find the next frame start: a single 0x1A followed by a type. A
                // doubled 0x1A is an escaped data byte of a frame we are not in, so
                // it is passed over as a pair.
                bool found = false;
                while (s + 1 < n) {
                    if (p[s] != kEscape) {
                        // On to the next 0x1A; without one only the last byte stays.
                        const void* at = std::memchr(p + s + 1, kEscape, n - s - 1);
                        s = at ? static_cast<std::size_t>(static_cast<const unsigned char*>(at) - p)
                               : n - 1;
                        continue;
                    }
                    const unsigned char type = p[s + 1];
                    if (type >= kTypeModeAC && type <= kTypeStatus) {
                        found = true;
                        break;
                    }
                    s += type == kEscape ? 2 : 1;
                }
                i = s;
                if (!found)
                    break; // at most one byte is left, which may begin the next frame
                if (p[s + 1] == kTypeStatus) {
                    i = s + 2; // the status record's body is passed over by the search
                    continue;
                }
            }

            // Time stamp, signal level and message, escapes undone. A record
            // without an escaped byte, the common case, is read where it lies.
            const BeastType& kind = kBeastTypes[p[s + 1] - kTypeModeAC];
            const std::size_t size = kind.size;
            const std::size_t need = kBeastHeader + size;
            std::size_t j = s + 2;
            record = p + j;
            if (n - j >= kBeastFastSpan && !(escapeMask32(record) & kind.recordBytes)) {
                j += need;
            } else if (n - j >= kBeastEscapedRead) {
                // The runs between escapes copied whole: the mask tells where each
                // ends, and a run is never longer than the 32 bytes copied.
                const unsigned long long escapes = escapeMask64(record);
                std::size_t got = 0;
                std::size_t k = 0; // bytes of the record read
                bool broken = false;
                while (got < need) {
                    std::memcpy(frame + got, record + k, 32);
                    const unsigned long long ahead = escapes >> k;
                    const std::size_t run = ahead
                                                ? static_cast<std::size_t>(std::countr_zero(ahead))
                                                : kBeastEscapedSpan - k;
                    if (got + run >= need) {
                        k += need - got;
                        got = need;
                        break;
                    }
                    got += run;
                    k += run;
                    if (!(escapes >> (k + 1) & 1)) {
                        broken = true; // a new frame starts inside this one
                        break;
                    }
                    frame[got++] = kEscape;
                    k += 2;
                }
                if (broken) {
                    if (debug)
                        Log::log(Log::Debug, tag(), "Truncated Beast frame dropped.");
                    i = j + k;
                    continue;
                }
                j += k;
                record = frame;
            } else {
                std::size_t got = 0;
                bool incomplete = false;
                bool broken = false;
                while (got < need) {
                    if (j >= n) {
                        incomplete = true;
                        break;
                    }
                    if (p[j] == kEscape) {
                        if (j + 1 >= n) {
                            incomplete = true;
                            break;
                        }
                        if (p[j + 1] != kEscape) {
                            broken = true; // a new frame starts inside this one
                            break;
                        }
                        ++j;
                    }
                    frame[got++] = p[j++];
                }
                if (incomplete)
                    break; // the partial frame stays for the next call
                if (broken) {
                    if (debug)
                        Log::log(Log::Debug, tag(), "Truncated Beast frame dropped.");
                    i = j;
                    continue;
                }
                record = frame; // read past `need` too: earlier records' bytes, masked off
            }
            i = j;
            current = beastRecord(record, kind);
        }
        if (n - i >= 2 + kBeastFastSpan && p[i] == kEscape && p[i + 1] >= kTypeModeAC &&
            p[i + 1] <= kTypeLong) {
            const BeastType& kind = kBeastTypes[p[i + 1] - kTypeModeAC];
            if (!(escapeMask32(p + i + 2) & kind.recordBytes)) {
                following = beastRecord(p + i + 2, kind);
                time.prefetch(following.slotHash);
                followingRead = true;
            }
        }
        const unsigned long long stamp = current.stamp;
        const unsigned char* message = record + kBeastHeader;
        const std::size_t size = current.kind->size;
        if (time.repeatsKeyed(stamp, current.key, current.slotHash)) {
            if (debug)
                Log::log(Log::Debug, tag(), "Repeated Beast frame dropped.");
            continue;
        }
        const unsigned long long ms = time.toMs(stamp, nowMs);
        const auto* bytes = reinterpret_cast<const char*>(message);
        // Fourteen bytes copied, a constant, and then cut to the message's
        // length: no call, and no branch on the record type, which changes from
        // record to record. Every record read has fourteen bytes from its
        // message on (the rest of its span, or of the room it was gathered in).
        auto made = makeFrame(ms, bytes, 14);
        made->_data.erase(size);
        frames.push_back(std::move(made));
    }
    buffer.erase(0, i);
    return frames;
}

std::string ModeSEncapsulation::encapsulate(const ModeSEncapsulation& frame, const Format& format)
{
    switch (format) {
    case RawHex:
        return encapsulateRawHex(frame);
    case RawBin:
        return encapsulateRawBin(frame);
    case Avr:
        return encapsulateAvr(frame);
    default:
        return {};
    }
}

std::string ModeSEncapsulation::encapsulateRawBin(const ModeSEncapsulation& frame)
{
    return frame._data;
}

std::string ModeSEncapsulation::encapsulateRawHex(const ModeSEncapsulation& frame)
{
    return detail::hexBytes(frame._data) + '\n';
}

std::string ModeSEncapsulation::encapsulateAvr(const ModeSEncapsulation& frame)
{
    std::string line(1, frame._timeStamp ? '@' : '*');
    if (frame._timeStamp) {
        // Seconds of the UTC day in the upper 18 bits, nanoseconds in the lower 30.
        const unsigned long long ms = frame._timeStamp % kDayMs;
        const unsigned long long stamp = (ms / 1000) << 30 | (ms % 1000) * 1000000;
        std::string stampBytes;
        for (int shift = 40; shift >= 0; shift -= 8)
            stampBytes += static_cast<char>((stamp >> shift) & 0xFF);
        line += detail::hexBytes(stampBytes);
    }
    line += detail::hexBytes(frame._data);
    line += ";\n";
    return line;
}

} // namespace velmara::modes
