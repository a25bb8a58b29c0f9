// The game fiber on x86-64: a hand-written context switch. It saves only what
// the calling convention asks a callee to keep (rbx, rbp, r12-r15, the SSE and
// x87 control words and the stack pointer), so unlike swapcontext it makes no
// system call to save the signal mask: a switch costs a few nanoseconds.
//
// Under AddressSanitizer every switch is announced, so the sanitizer knows
// which stack is live.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/fiber_sanitizer.h"
#include "engine/fiber.h"

extern "C" {
// Saves the current context on its stack, stores that stack pointer in
// *save, and resumes the context whose stack pointer is `load`.
void quobble_switch_context(void** save, void* load);
// Where a new fiber starts: calls r13(r12) and never returns.
void quobble_fiber_start();
}

asm(R"(
    .text
    .globl quobble_switch_context
    .type quobble_switch_context, @function
quobble_switch_context:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size quobble_switch_context, .-quobble_switch_context

    .globl quobble_fiber_start
    .type quobble_fiber_start, @function
quobble_fiber_start:
    movq %r12, %rdi
    callq *%r13
    ud2
    .size quobble_fiber_start, .-quobble_fiber_start
    .section .note.GNU-stack,"",@progbits
    .text
)");

namespace quobble {

struct GameFiber::Impl {
    void* main_stack_pointer = nullptr;
    void* fiber_stack_pointer = nullptr;
    std::unique_ptr<unsigned char[]> stack;
    Entry entry = nullptr;
    void* argument = nullptr;
    bool inside = false;
    FiberSanitizer sanitizer{nullptr, 0};
};

namespace {

extern "C" void quobble_fiber_main(void* argument) {
    auto* impl = static_cast<GameFiber::Impl*>(argument);
    impl->sanitizer.arrive(true);
    impl->entry(impl->argument);
    std::abort();  // the entry must never return: there is nothing to return to
}

// The frame quobble_switch_context pops on the first switch into the fiber.
struct InitialFrame {
    std::uint32_t mxcsr;
    std::uint16_t x87_control;
    std::uint16_t unused;
    std::uint64_t r15, r14, r13, r12, rbx, rbp;
    std::uint64_t return_address;  // after the return, rsp % 16 == 0, as before a call
};

}  // namespace

GameFiber::GameFiber() : impl_(std::make_unique<Impl>()) {}
GameFiber::~GameFiber() = default;

bool GameFiber::create(Entry entry, void* argument) {
    Impl& impl = *impl_;
    impl.stack.reset(new (std::nothrow) unsigned char[kStackSize]);
    if (!impl.stack) return false;
    impl.sanitizer = FiberSanitizer(impl.stack.get(), kStackSize);
    impl.entry = entry;
    impl.argument = argument;
    const auto top = reinterpret_cast<std::uintptr_t>(impl.stack.get() + kStackSize) & ~std::uintptr_t{15};
    auto* frame = reinterpret_cast<InitialFrame*>(top - sizeof(InitialFrame));
    std::memset(frame, 0, sizeof *frame);
    frame->mxcsr = 0x1F80;        // all SSE exceptions masked, round to nearest
    frame->x87_control = 0x037F;  // the x87 default
    frame->r12 = reinterpret_cast<std::uint64_t>(&impl);
    frame->r13 = reinterpret_cast<std::uint64_t>(&quobble_fiber_main);
    frame->return_address = reinterpret_cast<std::uint64_t>(&quobble_fiber_start);
    impl.fiber_stack_pointer = frame;
    return true;
}

void GameFiber::resume() {
    Impl& impl = *impl_;
    impl.inside = true;
    impl.sanitizer.leave(true);
    quobble_switch_context(&impl.main_stack_pointer, impl.fiber_stack_pointer);
    impl.sanitizer.arrive(false);
    impl.inside = false;
}

void GameFiber::yield() {
    Impl& impl = *impl_;
    impl.sanitizer.leave(false);
    quobble_switch_context(&impl.fiber_stack_pointer, impl.main_stack_pointer);
    impl.sanitizer.arrive(true);
}

bool GameFiber::inside() const { return impl_->inside; }

}  // namespace quobble
