/*
 * Asks the C heap for at least one byte, so null always means failure.
 */
#include "base/memory.h"

#include <cstdlib>

namespace quobble {

void* alloc_zeroed(std::size_t n) { return std::calloc(n == 0 ? 1 : n, 1); }

void* alloc_unfilled(std::size_t n) { return std::malloc(n == 0 ? 1 : n); }

void free_block(void* block) { std::free(block); }

}  // namespace quobble
