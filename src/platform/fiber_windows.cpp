// The game fiber on Windows: a fiber of the system's own, with a 1 MiB stack
// committed at once. The thread that first resumes a game fiber becomes a
// fiber itself and stays one; it is the main side of every switch.
//
// The few kernel32 calls are declared here rather than through the system
// header, which only the Windows host includes; they are the documented
// signatures of the 64-bit API (DWORD is 32 bits, BOOL an int).

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/fiber.h"

extern "C" {
using QuobbleFiberStart = void(__stdcall*)(void* parameter);
__declspec(dllimport) void* __stdcall ConvertThreadToFiberEx(void* parameter, unsigned long flags);
__declspec(dllimport) void* __stdcall CreateFiberEx(std::size_t commit_size, std::size_t reserve_size,
                                                    unsigned long flags, QuobbleFiberStart start, void* parameter);
__declspec(dllimport) void __stdcall SwitchToFiber(void* fiber);
__declspec(dllimport) void __stdcall DeleteFiber(void* fiber);
__declspec(dllimport) int __stdcall IsThreadAFiber();
}

namespace quobble {

namespace {

// Fibers keep the floating-point control words of their own (scripts do no
// floating point, but a switch must not leak a changed rounding mode).
constexpr unsigned long kFiberFlagFloatSwitch = 1;

// The running fiber of this thread: the fiber-data word of the thread's
// information block, as the system's GetCurrentFiber reads it.
void* current_fiber() {
    void* fiber = nullptr;
    asm volatile("movq %%gs:0x20, %0" : "=r"(fiber));
    return fiber;
}

}  // namespace

struct GameFiber::Impl {
    void* fiber = nullptr;
    void* main_fiber = nullptr;
    Entry entry = nullptr;
    void* argument = nullptr;
    bool inside = false;
};

namespace {

void __stdcall fiber_main(void* parameter) {
    auto* impl = static_cast<GameFiber::Impl*>(parameter);
    impl->entry(impl->argument);
    std::abort();  // the entry must never return: a returning fiber ends its thread
}

}  // namespace

GameFiber::GameFiber() : impl_(std::make_unique<Impl>()) {}

GameFiber::~GameFiber() {
    // Never while it runs: the main side owns the fiber and deletes it parked.
    if (impl_->fiber) DeleteFiber(impl_->fiber);
}

bool GameFiber::create(Entry entry, void* argument) {
    Impl& impl = *impl_;
    // A new run replaces a parked one, as with the other back ends.
    if (impl.fiber) DeleteFiber(impl.fiber);
    impl.fiber = nullptr;
    impl.entry = entry;
    impl.argument = argument;
    impl.fiber = CreateFiberEx(kStackSize, kStackSize, kFiberFlagFloatSwitch, &fiber_main, &impl);
    return impl.fiber != nullptr;
}

void GameFiber::resume() {
    Impl& impl = *impl_;
    if (!IsThreadAFiber() && !ConvertThreadToFiberEx(nullptr, kFiberFlagFloatSwitch)) std::abort();
    impl.main_fiber = current_fiber();
    impl.inside = true;
    SwitchToFiber(impl.fiber);
    impl.inside = false;
}

void GameFiber::yield() { SwitchToFiber(impl_->main_fiber); }

bool GameFiber::inside() const { return impl_->inside; }

}  // namespace quobble
