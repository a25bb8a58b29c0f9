// The game fiber: a coroutine with its own stack on the main thread. Exactly
// one side runs at a time; the main side resumes the fiber once per tick and
// the fiber yields whenever a script waits.
//
// The switch itself is platform code (src/platform): this header is the whole
// contract, so a Windows-fiber version can replace the ucontext one.
#pragma once

#include <cstddef>
#include <memory>

namespace quobble {

class GameFiber {
public:
    using Entry = void (*)(void* argument);
    static constexpr std::size_t kStackSize = 1u << 20;  // 1 MiB

    GameFiber();
    ~GameFiber();
    GameFiber(const GameFiber&) = delete;
    GameFiber& operator=(const GameFiber&) = delete;

    // Creates the fiber, suspended; it first runs at the first resume().
    // The entry must never return. False when the stack or context cannot be made.
    bool create(Entry entry, void* argument);
    void resume();  // main side: run the fiber until it yields
    void yield();   // fiber side: hand back to the main side
    bool inside() const;  // whether the caller is running on the fiber

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quobble
