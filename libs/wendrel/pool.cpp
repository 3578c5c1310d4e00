#include "pool_p.h"

#include <new>

namespace velmara::modes::detail {

thread_local constinit PoolLists poolLists WENDREL_TLS_MODEL{};

namespace {

// Empties the thread's lists when the thread ends. It is created on the first
// block the thread takes from the system.
struct Cleaner
{
    ~Cleaner()
    {
        PoolLists& l = poolLists;
        l.gone = true;
        for (std::size_t c = 0; c < kPoolClasses; ++c) {
            while (PoolBlock* block = l.head[c]) {
                l.head[c] = block->next;
                ::operator delete(block);
            }
            l.count[c] = kPoolKeep;
        }
    }
};

} // namespace

void* poolAllocateSlow(std::size_t bytes)
{
    const std::size_t c = (bytes + kPoolGranule - 1) / kPoolGranule;
    if (!WENDREL_POOL || c >= kPoolClasses || poolLists.gone)
        return ::operator new(bytes);
    thread_local Cleaner cleaner;
    (void)cleaner;
    return ::operator new(c* kPoolGranule);
}

void poolDeallocateSlow(void* block, std::size_t bytes) noexcept
{
    (void)bytes;
    ::operator delete(block);
}

} // namespace velmara::modes::detail
