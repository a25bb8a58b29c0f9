#include "platform/heap_policy.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quobble {

#if defined(__GLIBC__)
namespace {

// No block gets a mapping of its own: the library would map every block
// above its threshold (at most 32 MiB on 64-bit systems) afresh and unmap
// it when freed, so that the largest pictures allowed (64 MiB at 4096x4096)
// would fault in every page again on each load.
constexpr int kMappedBlocksAllowed = 0;
// Free memory at the top of the heap is handed back only beyond this much:
// more than a folder of ordinary size, or the largest picture, frees at once.
constexpr int kFreeMemoryKept = 128 << 20;

}  // namespace

void keep_freed_memory_for_reuse() {
    mallopt(M_MMAP_MAX, kMappedBlocksAllowed);
    mallopt(M_TRIM_THRESHOLD, kFreeMemoryKept);
}
#else
void keep_freed_memory_for_reuse() {}
#endif

}  // namespace quobble
