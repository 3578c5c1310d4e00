#pragma once

// Everything that callers use is exported by name; the rest stays hidden.
#if defined(_WIN32)
#if defined(WENDREL_BUILDING)
#define WENDREL_EXPORT __declspec(dllexport)
#else
#define WENDREL_EXPORT __declspec(dllimport)
#endif
#else
#define WENDREL_EXPORT __attribute__((visibility("default")))
#endif

// Lets the compiler check printf-style formats against their values.
#if defined(__GNUC__) || defined(__clang__)
#define WENDREL_PRINTF_FORMAT(formatIndex, firstValue)                                             \
    __attribute__((format(printf, formatIndex, firstValue)))
#else
#define WENDREL_PRINTF_FORMAT(formatIndex, firstValue)
#endif

#include <cstddef>
#include <memory>
#include <string>

namespace velmara::modes::detail {

// Makes `text` the first N bytes at `bytes`. N fits the string's own room, so
// the string is built anew where it lies, which costs a fraction of assigning a
// temporary (whose move checks the cases of a string on the heap).
template <std::size_t N>
[[gnu::always_inline]] inline void setShortBytes(std::string& text, const char* bytes) noexcept
{
    static_assert(N < sizeof(std::string), "kept in the string's own room");
    // Copied out first: the bytes may be the string's own.
    char copy[N];
    std::char_traits<char>::copy(copy, bytes, N);
    std::destroy_at(&text);
    std::construct_at(&text, copy, N);
}

} // namespace velmara::modes::detail
