// Process-wide state set by the host: the log handler, its level threshold, the option
// word and the four lookup callbacks. The host usually sets them once at start-up, but it may
// change them while decoder threads read them; each is an atomic word so such a change is never a
// data race. Relaxed order is enough: no other data is published with them.
#include "internal.h"

#include <atomic>
#include <cstdio>

namespace catalex::log {
std::atomic<ast_log_handler_t> g_handler{nullptr};
} // namespace catalex::log

namespace {

using catalex::log::g_handler;

std::atomic<int> g_log_threshold{AST_LOG_DEBUG};
std::atomic<int> g_options{0};
std::atomic<ast_callback_sac_get_info_t> g_sac_get_info{nullptr};
std::atomic<ast_callback_sacsic_get_sensor_t> g_sacsic_get_sensor{nullptr};
std::atomic<ast_callback_icao_addr_get_country_t> g_icao_addr_get_country{nullptr};
std::atomic<ast_callback_get_national_flag_t> g_get_national_flag{nullptr};

constexpr std::memory_order kRelaxed = std::memory_order_relaxed;
thread_local int t_trial_depth = 0;

// A finished log text is at most 511 characters and its terminator.
constexpr size_t kLogTextSize = 512;
constexpr size_t kHexDumpOctetsPerLine = 16;

// The level a line goes out at on this thread.
int delivered_level(int level)
{
    return t_trial_depth > 0 && level < AST_LOG_PANIC ? AST_LOG_DEBUG : level;
}

// The handler for a line of this level, or null when there is none or the host wants no
// line of this level: then nothing about the line is formatted.
ast_log_handler_t handler_for(int level)
{
    const ast_log_handler_t handler = g_handler.load(kRelaxed);
    return handler != nullptr && level >= g_log_threshold.load(kRelaxed) ? handler : nullptr;
}

} // namespace

extern "C" {

void ast_library_set_option(int bits)
{
    g_options.fetch_or(bits, kRelaxed);
}
void ast_library_unset_option(int bits)
{
    g_options.fetch_and(~bits, kRelaxed);
}
void ast_library_reset_option(void)
{
    g_options.store(0, kRelaxed);
}

bool ast_library_test_option(int bits)
{
    const int options = g_options.load(kRelaxed);
    return bits != 0 ? (options & bits) != 0 : options == 0;
}

int ast_library_options(void)
{
    return g_options.load(kRelaxed);
}

void ast_reg_callback_sac_get_info(ast_callback_sac_get_info_t fn)
{
    g_sac_get_info.store(fn, kRelaxed);
}

void ast_reg_callback_sacsic_get_sensor(ast_callback_sacsic_get_sensor_t fn)
{
    g_sacsic_get_sensor.store(fn, kRelaxed);
}

void ast_reg_callback_icao_addr_get_country(ast_callback_icao_addr_get_country_t fn)
{
    g_icao_addr_get_country.store(fn, kRelaxed);
}

void ast_reg_callback_get_national_flag(ast_callback_get_national_flag_t fn)
{
    g_get_national_flag.store(fn, kRelaxed);
}

ast_callback_sac_get_info_t ast_callback_sac_get_info(void)
{
    return g_sac_get_info.load(kRelaxed);
}

ast_callback_sacsic_get_sensor_t ast_callback_sacsic_get_sensor(void)
{
    return g_sacsic_get_sensor.load(kRelaxed);
}

ast_callback_icao_addr_get_country_t ast_callback_icao_addr_get_country(void)
{
    return g_icao_addr_get_country.load(kRelaxed);
}

ast_callback_get_national_flag_t ast_callback_get_national_flag(void)
{
    return g_get_national_flag.load(kRelaxed);
}

void ast_log_handler_reg(ast_log_handler_t handler)
{
    g_handler.store(handler, kRelaxed);
}

void ast_library_set_log_threshold(int level)
{
    g_log_threshold.store(level, kRelaxed);
}

int ast_library_log_threshold(void)
{
    return g_log_threshold.load(kRelaxed);
}

bool ast_log_enabled(void)
{
    return g_handler.load(kRelaxed) != nullptr;
}

bool ast_log_enabled_at(int level)
{
    // Without a handler the answer needs no look at this thread's trial depth.
    if (g_handler.load(kRelaxed) == nullptr)
        return false;
    return handler_for(delivered_level(level)) != nullptr;
}

void ast_log_stdout(int level, const char* text)
{
    static const char* const kTags[] = {"[DEBUG   ]", "[INFO    ]", "[WARNING ]", "[CRITICAL]",
                                        "[PANIC   ]"};
    const char* tag =
        level >= AST_LOG_DEBUG && level <= AST_LOG_PANIC ? kTags[level] : "[UNKNOWN ]";
    std::printf("%s %s\n", tag, ast_str_or_empty(text));
}

void ast_log_trial_enter(void)
{
    ++t_trial_depth;
}

void ast_log_trial_leave(void)
{
    --t_trial_depth;
}

// The handler is read once, so a message is either delivered whole to one handler
// or, with none registered or below the threshold, costs no formatting at all.
void ast_log(int level, const char* format, ...)
{
    level = delivered_level(level);
    const ast_log_handler_t handler = handler_for(level);
    if (handler == nullptr || format == nullptr)
        return;
    char text[kLogTextSize];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(text, sizeof text, format, args) < 0)
        text[0] = '\0';
    va_end(args);
    handler(level, text);
}

// A size line, then the octets as "0x%.2X" items, sixteen to a line, comma separated.
void ast_log_hex_dump(int level, const uint8_t* octets, size_t size)
{
    const ast_log_handler_t handler = handler_for(level);
    if (handler == nullptr)
        return;
    char text[kLogTextSize];
    std::snprintf(text, sizeof text, "Binary data size: %zu", size);
    handler(level, text);
    if (octets == nullptr)
        return;
    for (size_t first = 0; first < size; first += kHexDumpOctetsPerLine) {
        const size_t end =
            first + kHexDumpOctetsPerLine < size ? first + kHexDumpOctetsPerLine : size;
        size_t length = 0;
        for (size_t i = first; i < end; ++i)
            length +=
                static_cast<size_t>(std::snprintf(text + length, sizeof text - length,
                                                  i == first ? "0x%.2X" : ", 0x%.2X", octets[i]));
        handler(level, text);
    }
}

} // extern "C"
