// The game fiber in a web page (and in the runner built for node): an
// emscripten fiber. WebAssembly cannot switch stacks by itself, so every
// switch unwinds the running side's call stack into its own Asyncify buffer
// and rewinds the other side's (the program is linked with -sASYNCIFY).
//
// Two rules follow from how the switch works:
// - the fiber's C stack must be 16-byte aligned: optimised code addresses its
//   stack slots relative to an aligned stack pointer, and an 8-byte aligned
//   stack makes it read the wrong slots;
// - the switch finishes in the JavaScript wrapper of the exported function
//   that was called from outside: that export's return value is lost, so an
//   export that may switch fibers returns nothing (hosts report results
//   through memory or calls of their own).

#include <emscripten/fiber.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/fiber.h"

namespace quobble {

namespace {

// Each Asyncify buffer holds one unwound call stack: the locals of every
// frame between the export and the switch. The game's deepest waits are
// a few dozen frames; this leaves plenty of room.
constexpr std::size_t kAsyncifyBufferSize = 128u * 1024;

// The allocator returns blocks aligned to 8 bytes only, so the stack is
// carved out of a slightly larger block at the next multiple of 16.
constexpr std::size_t kStackAlignment = 16;
static_assert(GameFiber::kStackSize % kStackAlignment == 0, "the stack's top must stay aligned too");

unsigned char* align_up(unsigned char* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t aligned = (address + kStackAlignment - 1) & ~std::uintptr_t{kStackAlignment - 1};
    return block + (aligned - address);
}

}  // namespace

struct GameFiber::Impl {
    emscripten_fiber_t main_fiber{};
    emscripten_fiber_t game_fiber{};
    std::unique_ptr<unsigned char[]> stack_block;  // kStackSize + kStackAlignment bytes
    unsigned char* stack = nullptr;                // its aligned start
    std::unique_ptr<unsigned char[]> main_buffer;
    std::unique_ptr<unsigned char[]> game_buffer;
    Entry entry = nullptr;
    void* argument = nullptr;
    bool inside = false;
};

namespace {

void fiber_main(void* argument) {
    auto* impl = static_cast<GameFiber::Impl*>(argument);
    impl->entry(impl->argument);
    std::abort();  // the entry must never return: there is nothing to return to
}

}  // namespace

GameFiber::GameFiber() : impl_(std::make_unique<Impl>()) {}
GameFiber::~GameFiber() = default;

bool GameFiber::create(Entry entry, void* argument) {
    Impl& impl = *impl_;
    impl.stack_block.reset(new (std::nothrow) unsigned char[kStackSize + kStackAlignment]);
    impl.main_buffer.reset(new (std::nothrow) unsigned char[kAsyncifyBufferSize]);
    impl.game_buffer.reset(new (std::nothrow) unsigned char[kAsyncifyBufferSize]);
    if (!impl.stack_block || !impl.main_buffer || !impl.game_buffer) return false;
    impl.stack = align_up(impl.stack_block.get());
    impl.entry = entry;
    impl.argument = argument;
    emscripten_fiber_init_from_current_context(&impl.main_fiber, impl.main_buffer.get(), kAsyncifyBufferSize);
    emscripten_fiber_init(&impl.game_fiber, &fiber_main, &impl, impl.stack, kStackSize, impl.game_buffer.get(),
                          kAsyncifyBufferSize);
    return true;
}

void GameFiber::resume() {
    Impl& impl = *impl_;
    impl.inside = true;
    emscripten_fiber_swap(&impl.main_fiber, &impl.game_fiber);
    impl.inside = false;
}

void GameFiber::yield() {
    Impl& impl = *impl_;
    emscripten_fiber_swap(&impl.game_fiber, &impl.main_fiber);
}

bool GameFiber::inside() const { return impl_->inside; }

}  // namespace quobble
