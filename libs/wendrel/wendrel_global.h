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
