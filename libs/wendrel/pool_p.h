#pragma once

// Memory for the small objects that every received frame creates (the frame,
// its downlink message, its ADS-B message). Freed blocks are kept per size in
// a list of the thread that frees them and handed out again, which costs a
// fraction of a general allocation.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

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

// The library is linked when the program starts, never loaded later, so its
// thread's lists can sit in the static thread block: reached by one load from
// the thread pointer instead of a lookup call per block.
#if defined(__GNUC__) && !defined(WENDREL_STATIC_TLS_OFF)
#define WENDREL_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define WENDREL_TLS_MODEL
#endif

namespace velmara::modes::detail {

constexpr std::size_t kPoolGranule = 16;
constexpr std::size_t kPoolClasses = 40; // blocks up to 624 bytes
// Enough blocks for the frames of a large datagram; more are given back.
constexpr unsigned kPoolKeep = 4096;

struct PoolBlock
{
    PoolBlock* next;
};

// Plain data, so that it stays readable while the thread is torn down.
struct PoolLists
{
    PoolBlock* head[kPoolClasses];
    // Blocks held; set to kPoolKeep when the thread ends, so that every block
    // freed after that goes straight back to the system without a check of its own.
    unsigned count[kPoolClasses];
    bool gone; // the thread is ending: blocks go straight back to the system
};

// Constant-initialised, so that no initialisation check runs per access.
extern thread_local constinit PoolLists poolLists WENDREL_TLS_MODEL;

// What the inline paths leave: an empty list, a full one, a large block, the
// thread's end.
void* poolAllocateSlow(std::size_t bytes);
void poolDeallocateSlow(void* block, std::size_t bytes) noexcept;

// Inline, so that the size class of a known type is a constant.
inline void* poolAllocate(std::size_t bytes)
{
    const std::size_t c = (bytes + kPoolGranule - 1) / kPoolGranule;
    if (WENDREL_POOL && c < kPoolClasses) {
        PoolLists& l = poolLists;
        if (PoolBlock* block = l.head[c]) {
            l.head[c] = block->next;
            --l.count[c];
            return block;
        }
    }
    return poolAllocateSlow(bytes);
}

inline void poolDeallocate(void* block, std::size_t bytes) noexcept
{
    const std::size_t c = (bytes + kPoolGranule - 1) / kPoolGranule;
    if (WENDREL_POOL && c < kPoolClasses) {
        PoolLists& l = poolLists;
        if (l.count[c] < kPoolKeep) {
            auto* b = static_cast<PoolBlock*>(block);
            b->next = l.head[c];
            l.head[c] = b;
            ++l.count[c];
            return;
        }
    }
    poolDeallocateSlow(block, bytes);
}

template <typename T>
struct PoolAllocator
{
    using value_type = T;
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { poolDeallocate(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

// make_shared with the object and its count in one pooled block.
template <typename T, typename... Args>
std::shared_ptr<T> makePooled(Args&&... args)
{
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

// A pooled message of class T stamped `timeStamp` and decoded from `bytes`, or
// null when it does not decode.
template <typename T>
std::shared_ptr<T> decodePooled(const std::string& bytes, unsigned long long timeStamp)
{
    auto message = makePooled<T>(timeStamp);
    if (!message->decode(bytes))
        return {};
    return message;
}

} // namespace velmara::modes::detail
