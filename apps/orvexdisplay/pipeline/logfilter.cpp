#include "logfilter.h"

#include "catalex_library.h"
#include "wendrel.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> lowestShown{int(LogLevel::Debug)};
std::atomic<int> modeSThreshold{velmara::modes::Log::Info};

void applyModeSThreshold()
{
    using velmara::modes::Log;
    // Above every level of the library: it then drops each line before formatting it.
    constexpr auto silent = Log::Level(Log::Error + 1);
    Log::setShowLevel(logLevelShown(LogLevel::Debug)
                          ? Log::Level(modeSThreshold.load(std::memory_order_relaxed))
                          : silent);
}

// The ASTERIX library's levels are one below the log's, so it formats no line
// the log would not show.
void applyAsterixThreshold(LogLevel lowest)
{
    ast_library_set_log_threshold(std::max(int(AST_LOG_DEBUG), int(lowest) - 1));
}

thread_local int trialDepth = 0;

} // namespace

void setLowestShownLogLevel(LogLevel level)
{
    lowestShown.store(int(level), std::memory_order_relaxed);
    applyModeSThreshold();
    applyAsterixThreshold(level);
}

void setModeSLogThreshold(int level)
{
    modeSThreshold.store(level, std::memory_order_relaxed);
    applyModeSThreshold();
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
