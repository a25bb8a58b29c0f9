// AddressSanitizer's view of the two stacks of the game fiber. Every switch
// is announced before it happens and finished on arrival, so the sanitizer
// always knows which stack is live. Without the sanitizer this is empty.
#pragma once

#include <cstddef>

#if defined(QUOBBLE_ASAN_FIBERS)
#include <sanitizer/common_interface_defs.h>
#endif

namespace quobble {

class FiberSanitizer {
public:
    FiberSanitizer(const void* fiber_stack, std::size_t fiber_stack_size)
        : fiber_stack_(fiber_stack), fiber_stack_size_(fiber_stack_size) {}

    // Leaving a stack for the other one.
    void leave(bool to_fiber) {
#if defined(QUOBBLE_ASAN_FIBERS)
        if (to_fiber) {
            __sanitizer_start_switch_fiber(&fake_stack_, fiber_stack_, fiber_stack_size_);
        } else {
            __sanitizer_start_switch_fiber(&fake_stack_, main_stack_bottom_, main_stack_size_);
        }
#else
        (void)to_fiber;
#endif
    }

    // Arriving on a stack; on the fiber this also learns where the main stack is.
    void arrive(bool on_fiber) {
#if defined(QUOBBLE_ASAN_FIBERS)
        if (on_fiber) {
            __sanitizer_finish_switch_fiber(fake_stack_, &main_stack_bottom_, &main_stack_size_);
        } else {
            __sanitizer_finish_switch_fiber(fake_stack_, nullptr, nullptr);
        }
#else
        (void)on_fiber;
#endif
    }

private:
    [[maybe_unused]] const void* fiber_stack_;
    [[maybe_unused]] std::size_t fiber_stack_size_;
    [[maybe_unused]] void* fake_stack_ = nullptr;
    [[maybe_unused]] const void* main_stack_bottom_ = nullptr;
    [[maybe_unused]] std::size_t main_stack_size_ = 0;
};

}  // namespace quobble
