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
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace velmara::modes::detail {

// Makes `text` the first N bytes at `bytes`. N fits the string's own room, so
// the string is built anew where it lies, which costs a fraction of assigning a
// temporary (whose move checks the cases of a string on the heap).
template <std::size_t N>
[[gnu::always_inline]] inline void setShortBytes(std::string& text, const char* bytes) noexcept
{
    // Fifteen bytes and the terminator fit the string's own room.
    static_assert(N >= 4 && N <= 15, "kept in the string's own room");
    // Read first into two words that overlap (the bytes may be the string's
    // own), held in registers: a copy through a buffer on the stack would be
    // written in two overlapping parts and read back whole, which the processor
    // cannot forward from its store queue and waits for.
    using Word = std::conditional_t<(N >= 8), std::uint64_t, std::uint32_t>;
    Word head, tail;
    std::memcpy(&head, bytes, sizeof head);
    std::memcpy(&tail, bytes + N - sizeof tail, sizeof tail);
    std::destroy_at(&text);
    std::construct_at(&text, N, '\0');
    std::memcpy(text.data(), &head, sizeof head);
    std::memcpy(text.data() + N - sizeof tail, &tail, sizeof tail);
}

} // namespace velmara::modes::detail
