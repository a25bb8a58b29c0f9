// The buffers the current game owns; all released together at the next game load.
#pragma once

#include <cstdint>

namespace quobble {

inline constexpr int kFreeListSize = 512;

struct FreeList {
    void* blocks[kFreeListSize] = {};
    std::int32_t count = 0;
};

// Registers a block; when the list is full the block is not registered and stays allocated.
void register_block(FreeList& list, void* block);
void release_all(FreeList& list);

}  // namespace quobble
