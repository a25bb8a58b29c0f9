#include "platform/heap_policy.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quobble {

#if defined(__GLIBC__)
namespace {

// Blocks up to this size come from the heap, not a mapping of their own: the
// library's largest on 64-bit systems, above any picture of 320x200 and below
// the few that a folder could hold at the largest sizes allowed.
constexpr int kLargestHeapBlock = 32 << 20;
// Free memory at the top of the heap is handed back only beyond this much:
// more than a folder of ordinary size frees at once.
constexpr int kFreeMemoryKept = 64 << 20;

}  // namespace

void keep_freed_memory_for_reuse() {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kFreeMemoryKept);
}
#else
void keep_freed_memory_for_reuse() {}
#endif

}  // namespace quobble
