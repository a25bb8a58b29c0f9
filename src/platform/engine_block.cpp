#include "platform/engine_block.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quobble {

namespace {

// The huge page size of x86-64 and of most 64-bit Arm kernels; aligning the
// block to it lets the kernel back the whole block with one page.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::align_val_t kEngineAlignment{kHugePage};

constexpr std::size_t block_size() { return (sizeof(Engine) + kHugePage - 1) / kHugePage * kHugePage; }

void ask_for_huge_pages(void* block) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: with huge pages off the block faults in page by page, as
    // any allocation does.
    madvise(block, block_size(), MADV_HUGEPAGE);
#else
    (void)block;
#endif
}

}  // namespace

EngineBlock make_engine() {
    void* block = ::operator new(block_size(), kEngineAlignment);
    ask_for_huge_pages(block);
    return EngineBlock(new (block) Engine());
}

void EngineDeleter::operator()(Engine* engine) const {
    if (!engine) return;
    engine->~Engine();
    ::operator delete(engine, block_size(), kEngineAlignment);
}

}  // namespace quobble
