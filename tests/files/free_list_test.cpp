// The buffers one game owns, released together at the next game load.
#include <gtest/gtest.h>

#include <vector>

#include "files/free_list.h"
#include "base/memory.h"

namespace quobble {
namespace {

TEST(FreeList, The513thBlockIsNotRegistered) {
    FreeList list;
    std::vector<void*> blocks;
    for (int i = 0; i < kFreeListSize + 1; ++i) {
        blocks.push_back(alloc_zeroed(4));
        register_block(list, blocks.back());
    }
    EXPECT_EQ(list.count, kFreeListSize);
    EXPECT_EQ(list.blocks[kFreeListSize - 1], blocks[kFreeListSize - 1]);
    release_all(list);  // the sanitizer build catches a double free or a missed block
    EXPECT_EQ(list.count, 0);
    for (void* block : list.blocks) EXPECT_EQ(block, nullptr);
    free_block(blocks.back());  // the one left out stays the caller's
}

TEST(FreeList, NullBlocksTakeNoPlace) {
    FreeList list;
    register_block(list, nullptr);
    EXPECT_EQ(list.count, 0);
    void* block = alloc_zeroed(0);
    ASSERT_NE(block, nullptr);
    register_block(list, block);
    EXPECT_EQ(list.count, 1);
    release_all(list);
    release_all(list);  // releasing an empty list does nothing
    EXPECT_EQ(list.count, 0);
}

}  // namespace
}  // namespace quobble
