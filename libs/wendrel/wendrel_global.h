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
