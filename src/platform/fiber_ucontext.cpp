// The game fiber on POSIX: a ucontext coroutine with its own 1 MiB stack.
//
// Under AddressSanitizer every switch is announced, so the sanitizer knows
// which stack is live and does not report the other one's frames.
//
// The build uses it on POSIX machines other than x86-64, or wherever
// QUOBBLE_FIBER=ucontext asks for it; x86-64 gets fiber_x86_64.cpp.

#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/fiber_sanitizer.h"
#include "engine/fiber.h"

namespace quobble {

struct GameFiber::Impl {
    ucontext_t main_context{};
    ucontext_t fiber_context{};
    std::unique_ptr<unsigned char[]> stack;
    Entry entry = nullptr;
    void* argument = nullptr;
    bool inside = false;
    FiberSanitizer sanitizer{nullptr, 0};
};

namespace {

// makecontext passes int arguments only, so the Impl pointer travels in two halves.
void fiber_main(unsigned int high, unsigned int low) {
    const auto address = (static_cast<std::uintptr_t>(high) << 32) | static_cast<std::uintptr_t>(low);
    auto* impl = reinterpret_cast<GameFiber::Impl*>(address);
    impl->sanitizer.arrive(true);
    impl->entry(impl->argument);
    std::abort();  // the entry must never return: there is nothing to return to
}

}  // namespace

GameFiber::GameFiber() : impl_(std::make_unique<Impl>()) {}
GameFiber::~GameFiber() = default;

bool GameFiber::create(Entry entry, void* argument) {
    Impl& impl = *impl_;
    impl.stack.reset(new (std::nothrow) unsigned char[kStackSize]);
    if (!impl.stack || getcontext(&impl.fiber_context) != 0) return false;
    impl.sanitizer = FiberSanitizer(impl.stack.get(), kStackSize);
    impl.entry = entry;
    impl.argument = argument;
    impl.fiber_context.uc_stack.ss_sp = impl.stack.get();
    impl.fiber_context.uc_stack.ss_size = kStackSize;
    impl.fiber_context.uc_link = nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(&impl);
    makecontext(&impl.fiber_context, reinterpret_cast<void (*)()>(&fiber_main), 2,
                static_cast<unsigned int>(address >> 32), static_cast<unsigned int>(address & 0xFFFFFFFFu));
    return true;
}

void GameFiber::resume() {
    Impl& impl = *impl_;
    impl.inside = true;
    impl.sanitizer.leave(true);
    swapcontext(&impl.main_context, &impl.fiber_context);
    impl.sanitizer.arrive(false);
    impl.inside = false;
}

void GameFiber::yield() {
    Impl& impl = *impl_;
    impl.sanitizer.leave(false);
    swapcontext(&impl.fiber_context, &impl.main_context);
    impl.sanitizer.arrive(true);
}

bool GameFiber::inside() const { return impl_->inside; }

}  // namespace quobble
