// The buffers the current game owns; all released together at the next game load.
#pragma once

#include <cstdint>

namespace quobble {

inline constexpr int kFreeListSize = 512;

struct FreeList;
void release_all(FreeList& list);

struct FreeList {
    void* blocks[kFreeListSize] = {};
    std::int32_t count = 0;

    FreeList() = default;
    FreeList(const FreeList&) = delete;  // each block has exactly one owner
    FreeList& operator=(const FreeList&) = delete;
    // The last game's buffers go with the engine that loaded them.
    ~FreeList() { release_all(*this); }
};

// Registers a block; when the list is full the block is not registered and stays allocated.
void register_block(FreeList& list, void* block);

// Releases one block of the current game at once (a buffer replaced while
// loading), whether or not it found room in the list, and takes it out.
void release_block(FreeList& list, void* block);

}  // namespace quobble
