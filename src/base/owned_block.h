// A heap block (see memory.h) with a single owner, released when its owner
// goes: a decoder's scratch buffers and its results free themselves on every
// path. release() hands the block over to a new owner, such as a game's
// free list.
#pragma once

#include <cstddef>
#include <utility>

#include "base/memory.h"

namespace quobble {

template <typename T>
class OwnedBlock {
public:
    OwnedBlock() = default;
    explicit OwnedBlock(T* block) : block_(block) {}
    OwnedBlock(OwnedBlock&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    OwnedBlock& operator=(OwnedBlock&& other) noexcept {
        if (this != &other) {
            free_block(block_);
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;
    ~OwnedBlock() { free_block(block_); }

    // `count` elements whose bytes are not cleared (alloc_unfilled) or are
    // (alloc_zeroed); empty when out of memory.
    static OwnedBlock unfilled(std::size_t count) { return OwnedBlock(static_cast<T*>(alloc_unfilled(count * sizeof(T)))); }
    static OwnedBlock zeroed(std::size_t count) { return OwnedBlock(static_cast<T*>(alloc_zeroed(count * sizeof(T)))); }

    T* get() const { return block_; }
    T& operator[](std::size_t i) const { return block_[i]; }
    explicit operator bool() const { return block_ != nullptr; }

    // Gives the block up: the caller frees it now.
    [[nodiscard]] T* release() { return std::exchange(block_, nullptr); }

private:
    T* block_ = nullptr;
};

}  // namespace quobble
