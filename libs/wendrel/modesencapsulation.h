#pragma once

#include "wendrel_global.h"

#include <memory>
#include <string>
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

    ModeSEncapsulation() = default;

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
    static Frames extract(std::string& buffer, const Format& format);
    // Lines of hexadecimal digits, optionally between '*' and ';'.
    static Frames extractRawHex(std::string& buffer);
    // Bare messages back to back from the start of the chunk; the first bit tells
    // 56 from 112 bits. Always empties the buffer: a short remainder is dropped.
    static Frames extractRawBin(std::string& buffer);
    // AVR text lines ('*', ':' or '@' with a 48-bit time stamp; '?' ignored).
    static Frames extractAvr(std::string& buffer);
    // Beast binary frames (0x1A, type, 48-bit time stamp, level, message).
    static Frames extractBeast(std::string& buffer);

    // Writes a frame in a framing; empty for framings without a writer.
    static std::string encapsulate(const ModeSEncapsulation& frame, const Format& format);
    static std::string encapsulateRawHex(const ModeSEncapsulation& frame);
    static std::string encapsulateRawBin(const ModeSEncapsulation& frame);
    static std::string encapsulateAvr(const ModeSEncapsulation& frame);

    // Turns a 48-bit receiver time (upper 18 bits seconds of the UTC day, lower
    // 30 bits nanoseconds) into milliseconds since the epoch, on the day that
    // puts it nearest to `nowMs`.
    static unsigned long long timeFromDayStamp(unsigned long long stamp48,
                                               unsigned long long nowMs);

private:
    static std::shared_ptr<ModeSEncapsulation> makeFrame(unsigned long long timeStamp,
                                                         const char* bytes, std::size_t size);

    unsigned long long _timeStamp = 0;
    std::string _data;
};

} // namespace velmara::modes
