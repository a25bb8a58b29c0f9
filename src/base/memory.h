// Heap blocks. Everything loaded for a game is one of these and is released
// through the free list at the next game load.
#pragma once

#include <cstddef>

namespace quobble {

void* alloc_zeroed(std::size_t n);  // n == 0 allocates one byte; null when out of memory
// The same without the zero fill, for a block whose every byte is written
// before it is read (a decoded picture): a large block is then not touched
// twice.
void* alloc_unfilled(std::size_t n);
void free_block(void* block);       // ignores null

}  // namespace quobble
