#pragma once

#include "wendrel_global.h"

#include <atomic>
#include <string>

namespace velmara::modes {

// Version and build identity of the library.
class WENDREL_EXPORT Wendrel
{
public:
    Wendrel() = default;
    // "major.minor.patch" of the library.
    static std::string version();
    // Source revision the library was built from (7 hexadecimal digits).
    static std::string build();
    // One-line rights notice of the maker.
    static std::string about();
    // Web address of the maker.
    static std::string contact();
};

class LogHandler;

// The library's log: one line per event, "[tag] text", sent to the registered
// handler or, without one, to the standard log stream.
class WENDREL_EXPORT Log
{
public:
    enum Level : unsigned int
    {
        Debug = 0,
        Info = 1,
        Warning = 2,
        Error = 3
    };

    Log() = default;

    // Lines below this level are dropped before any formatting. Safe from any thread.
    static void setShowLevel(Level level);
    static Level showLevel();
    // True when a line of this level would be written.
    static bool enabled(Level level) { return level >= _showLevel.load(std::memory_order_relaxed); }
    // Registers the sink (not owned); null returns to the standard log stream.
    static void setLogHandler(LogHandler* handler);

    // Writes one line; the text is taken as it is.
    static void log(Level level, const std::string& module, const std::string& text);
    // Writes one printf-style line, cut to 1023 characters. Received text must be
    // passed as a "%s" value, never as the format.
    static void log(Level level, const std::string& module, const char* format, ...)
        WENDREL_PRINTF_FORMAT(3, 4);

private:
    static std::atomic<Level> _showLevel;
    static std::atomic<LogHandler*> _logHandler;
};

// Sink of the library's log lines; the application subclasses it.
class WENDREL_EXPORT LogHandler
{
public:
    LogHandler() = default;
    // Receives each finished line, in the thread that wrote it.
    virtual void log(Log::Level level, const std::string& line) = 0;

protected:
    // The library never deletes a handler.
    ~LogHandler() = default;
};

// Wall clock of the library, in milliseconds since 1970-01-01 UTC. Tests may
// replace its source to place "now" where they need it.
class WENDREL_EXPORT Clock
{
public:
    using Source = unsigned long long (*)();
    static unsigned long long nowMs();
    // The same, read from the cheaper clock tick (a few milliseconds coarse);
    // for times kept in whole seconds.
    static unsigned long long coarseNowMs();
    // Null restores the system clock.
    static void setSource(Source source);

private:
    static std::atomic<Source> _source;
};

} // namespace velmara::modes
