// Zero-filled heap blocks. Everything loaded for a game is one of these and is
// released through the free list at the next game load.
#pragma once

#include <cstddef>

namespace quobble {

void* alloc_zeroed(std::size_t n);  // n == 0 allocates one byte; null when out of memory
void free_block(void* block);       // ignores null

}  // namespace quobble
