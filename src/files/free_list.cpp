#include "files/free_list.h"

#include "base/memory.h"

namespace quobble {

void register_block(FreeList& list, void* block) {
    // A null block owns nothing, so it takes no place in the list. A block
    // that finds the list full is left allocated: a leak bounded by the files
    // of one game folder, chosen over freeing memory that is still in use.
    if (!block || list.count < 0 || list.count >= kFreeListSize) return;
    list.blocks[list.count] = block;
    list.count += 1;
}

void release_block(FreeList& list, void* block) {
    if (!block) return;
    const std::int32_t count = list.count > kFreeListSize ? kFreeListSize : list.count;
    for (std::int32_t i = 0; i < count; ++i) {
        if (list.blocks[i] != block) continue;
        list.blocks[i] = list.blocks[count - 1];  // the order of release does not matter
        list.blocks[count - 1] = nullptr;
        list.count = count - 1;
        break;
    }
    free_block(block);
}

void release_all(FreeList& list) {
    const std::int32_t count = list.count > kFreeListSize ? kFreeListSize : list.count;
    for (std::int32_t i = 0; i < count; ++i) {
        free_block(list.blocks[i]);
        list.blocks[i] = nullptr;
    }
    list.count = 0;
}

}  // namespace quobble
