#pragma once

#include "loglevel.h"

// The lowest level that the message log shows, for code on any thread: a
// line below it is neither formatted nor translated nor sent. Everything is
// shown until the main window says otherwise. The ASTERIX library is told the
// same level, so that it formats none of the lines below it either.
void setLowestShownLogLevel(LogLevel level);
bool logLevelShown(LogLevel level);

// The Mode S library's own threshold (0 debug to 3 error, 1 until set) while
// the message log shows its lines, which it does at Debug: below that the
// library is told to write none, so that it formats none.
void setModeSLogThreshold(int level);

// While one lives on a thread, the decoder is trying whether octets are a
// block: what the ASTERIX library says about them is a note, not an alarm.
class DecoderTrial
{
public:
    DecoderTrial();
    ~DecoderTrial();
    DecoderTrial(const DecoderTrial&) = delete;
    DecoderTrial& operator=(const DecoderTrial&) = delete;
};
bool inDecoderTrial();
