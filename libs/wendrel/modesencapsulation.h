#pragma once

#include "wendrel_global.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmara::modes {

// One received Mode S frame (its bytes and an optional time stamp) and, through
// static operations, the reader and writer of the input framings.
class WENDREL_EXPORT ModeSEncapsulation
{
public:
    enum Format : unsigned int
    {
        Unknown = 0,
        RawHex = 1,
        RawBin = 2,
        Avr = 3,
        Beast = 4
    };
    using Frames = std::vector<std::shared_ptr<ModeSEncapsulation>>;

    // How a Beast receiver writes the 48-bit time stamp of a frame. Most count a
    // free-running 12 MHz clock that says nothing of the time of day; receivers
    // with GPS can send the seconds of the UTC day in the upper 18 bits and the
    // nanoseconds in the lower 30 instead.
    enum class StampForm
    {
        Recognise,    // day seconds when the first stamp reads as the time of day, else a counter
        Counter12MHz, // ticks of a 12 MHz clock, tied to the clock at the first frame
        DaySeconds    // seconds of the UTC day and nanoseconds
    };

    // The receiver time of one Beast stream, carried from one read to the next: it
    // ties the receiver's stamps to the clock and never gives a time earlier than
    // the one before, and it knows the frames given lately, so that a feed that
    // repeats them (some loggers and relays do) does not give them twice. A new
    // stream (another input, a rewound recording) takes a new one.
    class WENDREL_EXPORT StreamTime
    {
    public:
        explicit StreamTime(StampForm form = StampForm::Recognise) : _form(form) {}
        // The form in use; Recognise until the first frame decided it.
        StampForm form() const { return _form; }
        // Milliseconds since the epoch of a frame stamped `stamp48` and read at `nowMs`.
        unsigned long long toMs(unsigned long long stamp48, unsigned long long nowMs);
        // Whether the frame was given lately with this stamp; remembers it if not.
        bool repeats(unsigned long long stamp48, std::string_view message);
        // Repeated frames found so far.
        unsigned long long dropped() const { return _dropped; }

    private:
        unsigned long long counterMs(unsigned long long stamp48, unsigned long long nowMs);

        StampForm _form;
        bool _chosen = _form != StampForm::Recognise;
        bool _anchored = false;
        unsigned long long _anchorStamp = 0;
        unsigned long long _anchorMs = 0;
        unsigned long long _lastStamp = 0;
        unsigned long long _lastMs = 0;
        friend class ModeSEncapsulation;
        // repeats() for a message already hashed with messageHash().
        bool repeatsHashed(unsigned long long stamp48, unsigned long long hash);
        // Both with the key's index hash, worked out once per frame.
        // Allocates the ring and its indexes, which the checks below take as made.
        void makeWindow();
        bool seen(unsigned long long key, unsigned long long hash) const;
        void remember(unsigned long long key, unsigned long long hash);
        // repeatsHashed() with the frame's key and its index hash.
        bool repeatsKeyed(unsigned long long stamp48, unsigned long long key,
                          unsigned long long slotHash);
        // Fetches the index slot that a frame's check will probe first.
        void prefetch(unsigned long long slotHash) const;

        unsigned long long _dropped = 0;
        std::vector<unsigned long long> _recent; // stamp and message hash, a ring
        std::size_t _recentNext = 0;
        unsigned long long _newestStamp = 0;
        // Two open-addressed indexes of the ring, a ring position + 1 per slot
        // and 0 free. The newer takes the frames until it holds a ring's worth;
        // then the older is emptied and becomes the newer.
        std::vector<unsigned> _index;
        std::size_t _newerIndex = 0;
        std::size_t _newerCount = 0;
    };

    ModeSEncapsulation() = default;
    // A frame of `data` received at `timeStamp` (ms since the epoch, 0 for none).
    ModeSEncapsulation(unsigned long long timeStamp, std::string_view data)
        : _timeStamp(timeStamp), _data(data)
    {
    }

    // Milliseconds since 1970-01-01 UTC; 0 means no time stamp.
    unsigned long long timeStamp() const { return _timeStamp; }
    void setTimeStamp(const unsigned long long& timeStamp) { _timeStamp = timeStamp; }
    // The message bytes, first transmitted byte first.
    std::string data() const { return _data; }
    const std::string& constData() const { return _data; }
    void setData(const std::string& data) { _data = data; }

    // Settings identifier: "hex", "bin", "avr", "beast", else "unknown".
    static std::string identifier(const Format& format);
    // Exact, case-sensitive inverse of identifier(); any other text gives Unknown.
    static Format fromIdentifier(const std::string& text);
    // Display name: "Raw Hex", "Raw Bin", "AVR", "Beast", else "Unknown".
    static std::string name(const Format& format);

    // Cuts the complete frames out of the front of `buffer` and removes what was
    // consumed; in the text and Beast framings an incomplete frame or line stays
    // for the next call, so their frames do not depend on how the input was chunked.
    // Beast frames get their times from `time`, read at `nowMs`.
    static Frames extract(std::string& buffer, const Format& format, StreamTime& time,
                          unsigned long long nowMs);
    // The same for a stream that is whole in `buffer`: its Beast times start at
    // the library clock's now.
    static Frames extract(std::string& buffer, const Format& format);
    // Lines of hexadecimal digits, optionally between '*' and ';'.
    static Frames extractRawHex(std::string& buffer);
    // Bare messages back to back from the start of the chunk; the first bit tells
    // 56 from 112 bits. Always empties the buffer: a short remainder is dropped.
    static Frames extractRawBin(std::string& buffer);
    // AVR text lines ('*', ':' or '@' with a 48-bit time stamp; '?' ignored).
    static Frames extractAvr(std::string& buffer);
    // Beast binary frames (0x1A, type, 48-bit time stamp, level, message).
    static Frames extractBeast(std::string& buffer, StreamTime& time, unsigned long long nowMs);
    // The same for a stream that is whole in `buffer`, read at the library clock's now.
    static Frames extractBeast(std::string& buffer);

    // Writes a frame in a framing; empty for framings without a writer.
    static std::string encapsulate(const ModeSEncapsulation& frame, const Format& format);
    static std::string encapsulateRawHex(const ModeSEncapsulation& frame);
    static std::string encapsulateRawBin(const ModeSEncapsulation& frame);
    static std::string encapsulateAvr(const ModeSEncapsulation& frame);

    // Turns a 48-bit receiver time in the day-seconds form (upper 18 bits seconds
    // of the UTC day, lower 30 bits nanoseconds; the AVR form) into milliseconds
    // since the epoch, on the day that puts it nearest to `nowMs`.
    static unsigned long long timeFromDayStamp(unsigned long long stamp48,
                                               unsigned long long nowMs);

private:
    static std::shared_ptr<ModeSEncapsulation> makeFrame(unsigned long long timeStamp,
                                                         const char* bytes, std::size_t size);

    unsigned long long _timeStamp = 0;
    std::string _data;
};

} // namespace velmara::modes
