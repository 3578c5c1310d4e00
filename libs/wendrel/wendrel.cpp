#include "wendrel.h"
#include "wendrel_revision.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <time.h>

namespace velmara::modes {

namespace {
constexpr int kMajor = 1;
constexpr int kMinor = 0;
constexpr int kPatch = 2;

// Tags are padded to the longest one written so far so that the lines align.
std::atomic<std::size_t> tagWidth{10};
} // namespace

std::string Wendrel::version()
{
    std::ostringstream out;
    out << kMajor << '.' << kMinor << '.' << kPatch;
    return out.str();
}

std::string Wendrel::build()
{
    return WENDREL_REVISION;
}

std::string Wendrel::about()
{
    return "Copyright (C) 2026, Velmara.";
}

std::string Wendrel::contact()
{
    return "https://www.velmara.com";
}

std::atomic<Log::Level> Log::_showLevel{Log::Info};
std::atomic<LogHandler*> Log::_logHandler{nullptr};

void Log::setShowLevel(Level level)
{
    _showLevel.store(level, std::memory_order_relaxed);
}

Log::Level Log::showLevel()
{
    return _showLevel.load(std::memory_order_relaxed);
}

void Log::setLogHandler(LogHandler* handler)
{
    _logHandler.store(handler);
}

void Log::log(Level level, const std::string& module, const std::string& text)
{
    if (!enabled(level))
        return;
    std::size_t width = tagWidth.load(std::memory_order_relaxed);
    while (module.size() > width &&
           !tagWidth.compare_exchange_weak(width, module.size(), std::memory_order_relaxed)) {
    }
    width = std::max(width, module.size());

    std::string line;
    line.reserve(width + 3 + text.size());
    line += '[';
    line += module;
    line.append(width - module.size(), ' ');
    line += "] ";
    line += text;

    if (LogHandler* handler = _logHandler.load()) {
        handler->log(level, line);
    } else {
        std::clog << line << std::endl;
    }
}

void Log::log(Level level, const std::string& module, const char* format, ...)
{
    if (!enabled(level))
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log(level, module, std::string(buffer));
}

std::atomic<Clock::Source> Clock::_source{nullptr};

unsigned long long Clock::nowMs()
{
    if (Source source = _source.load(std::memory_order_relaxed))
        return source();
    using namespace std::chrono;
    return static_cast<unsigned long long>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

unsigned long long Clock::coarseNowMs()
{
#if defined(CLOCK_REALTIME_COARSE)
    if (Source source = _source.load(std::memory_order_relaxed))
        return source();
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0)
        return static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
               static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
#endif
    return nowMs();
}

void Clock::setSource(Source source)
{
    _source.store(source);
}

} // namespace velmara::modes
