#pragma once

// Memory for the small objects that every received frame creates (the frame,
// its downlink message, its ADS-B message). Freed blocks are kept per size in
// a list of the thread that frees them and handed out again, which costs a
// fraction of a general allocation.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace velmara::modes::detail {

void* poolAllocate(std::size_t bytes);
void poolDeallocate(void* block, std::size_t bytes) noexcept;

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
