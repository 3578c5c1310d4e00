#include "pool_p.h"

#include <new>

// Under AddressSanitizer every block goes back to the system, so that a use
// after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define WENDREL_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WENDREL_POOL 0
#endif
#endif
#ifndef WENDREL_POOL
#define WENDREL_POOL 1
#endif

namespace velmara::modes::detail {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 40; // blocks up to 624 bytes
// Enough blocks for the frames of a large datagram; more are given back.
constexpr unsigned kKeep = 4096;

struct Block
{
    Block* next;
};

// Plain data, so that it stays readable while the thread is torn down.
struct Lists
{
    Block* head[kClasses];
    unsigned count[kClasses];
    bool gone; // the thread is ending: blocks go straight back to the system
};

// The library is linked when the program starts, never loaded later, so its
// thread's lists can sit in the static thread block: reached by one load from
// the thread pointer instead of a lookup call per block.
#if defined(__GNUC__) && !defined(WENDREL_STATIC_TLS_OFF)
#define WENDREL_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define WENDREL_TLS_MODEL
#endif

thread_local Lists lists WENDREL_TLS_MODEL{};

// Empties the thread's lists when the thread ends. It is created on the first
// block the thread takes from the system.
struct Cleaner
{
    ~Cleaner()
    {
        Lists& l = lists;
        l.gone = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (Block* block = l.head[c]) {
                l.head[c] = block->next;
                ::operator delete(block);
            }
    }
};

std::size_t sizeClass(std::size_t bytes)
{
    return (bytes + kGranule - 1) / kGranule;
}

} // namespace

void* poolAllocate(std::size_t bytes)
{
    if (!WENDREL_POOL)
        return ::operator new(bytes);
    const std::size_t c = sizeClass(bytes);
    Lists& l = lists;
    if (c >= kClasses || l.gone)
        return ::operator new(bytes);
    if (Block* block = l.head[c]) {
        l.head[c] = block->next;
        --l.count[c];
        return block;
    }
    thread_local Cleaner cleaner;
    (void)cleaner;
    return ::operator new(c* kGranule);
}

void poolDeallocate(void* block, std::size_t bytes) noexcept
{
    if (!WENDREL_POOL) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = sizeClass(bytes);
    Lists& l = lists;
    if (c >= kClasses || l.gone || l.count[c] >= kKeep) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<Block*>(block);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count[c];
}

} // namespace velmara::modes::detail
