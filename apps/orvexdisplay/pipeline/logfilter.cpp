#include "logfilter.h"

#include <atomic>

namespace {

std::atomic<int> lowestShown{int(LogLevel::Debug)};
thread_local int trialDepth = 0;

} // namespace

void setLowestShownLogLevel(LogLevel level)
{
    lowestShown.store(int(level), std::memory_order_relaxed);
}

bool logLevelShown(LogLevel level)
{
    return int(level) >= lowestShown.load(std::memory_order_relaxed);
}

DecoderTrial::DecoderTrial()
{
    ++trialDepth;
}

DecoderTrial::~DecoderTrial()
{
    --trialDepth;
}

bool inDecoderTrial()
{
    return trialDepth > 0;
}
