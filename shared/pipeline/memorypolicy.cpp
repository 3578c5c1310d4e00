#include "memorypolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepReleasedMemory()
{
#if defined(__GLIBC__)
    // Above the largest working set of one publication cycle (a full store of
    // 4,096 tracks with trails is about 180 MiB), so steady publishing never trims.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}
