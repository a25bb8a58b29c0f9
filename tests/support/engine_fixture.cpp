/*
 * Builds engines for tests and runs a body inside an engine's own fiber. The fiber entry calls the
 * body and then sets a flag, which the resume loop reads each time control comes back. Body and
 * flag live in the loop's stack frame, so the fiber must not be resumed after run_in_fiber
 * returns.
 */
#include "support/engine_fixture.h"

namespace quobble::test {

std::unique_ptr<Engine> make_engine(const std::string& data_folder) {
    auto engine = std::make_unique<Engine>();
    engine->data.path = data_folder;
    if (!engine->data.path.empty() && engine->data.path.back() != '/') engine->data.path += '/';
    return engine;
}

namespace {

struct FiberBody {
    Engine* engine;
    std::function<void(Engine&)> body;
    bool done = false;
};

void fiber_entry(void* argument) {
    auto* run = static_cast<FiberBody*>(argument);
    run->body(*run->engine);
    run->done = true;
    // Hands control back by yielding instead of returning, however often the fiber is resumed
    // after the body is done.
    for (;;) run->engine->fiber.yield();
}

}  // namespace

int run_in_fiber(Engine& engine, std::function<void(Engine&)> body, int max_ticks) {
    FiberBody run{&engine, std::move(body)};
    if (!engine.fiber.create(&fiber_entry, &run)) return -1;
    int ticks = 0;
    while (ticks < max_ticks) {
        engine.fiber.resume();
        if (run.done || engine.fatal.raised) break;
        tick_update(engine.rt);
        ++ticks;
    }
    return ticks;
}

}  // namespace quobble::test
