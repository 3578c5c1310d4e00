#pragma once

// Set-up shared by the wendrel fuzz targets: every log line is formatted and
// dropped, and the library's clock is the one the target moves.

#include "wendrel.h"

#include <cstddef>
#include <string>

namespace wendrel_fuzz {

class DiscardLog : public velmara::modes::LogHandler
{
public:
    void log(velmara::modes::Log::Level, const std::string& line) override { total += line.size(); }
    std::size_t total = 0;
};

// Logs everything into a sink and reads the time from `source`. Runs once.
inline void setUp(velmara::modes::Clock::Source source)
{
    static DiscardLog sink;
    velmara::modes::Log::setLogHandler(&sink);
    velmara::modes::Log::setShowLevel(velmara::modes::Log::Debug);
    velmara::modes::Clock::setSource(source);
}

} // namespace wendrel_fuzz
