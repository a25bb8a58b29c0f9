/*
 * Runs the game scripts on their own fiber, resumed once a tick between storing the input and
 * advancing the runtime.
 */
#include "engine/tick.h"

#include "engine/engine.h"

namespace quobble {

namespace {

void run_game_fiber(void* argument) {
    Engine& engine = *static_cast<Engine*>(argument);
    run_games(engine, *engine.start.table, engine.start.first_state);
}

}  // namespace

bool start_games(Engine& engine, const ScriptTable& table, std::uint32_t first_state) {
    // Stored before the fiber exists, which reads it only at the first tick; the table is kept by
    // pointer and must outlive this call.
    engine.start = GameStart{&table, first_state};
    return engine.fiber.create(&run_game_fiber, &engine);
}

TickOutcome run_tick(Engine& engine, const TickInput& input) {
    set_mouse_state(engine.rt, input.mouse_x, input.mouse_y, input.buttons);
    engine.fiber.resume();
    if (engine.fatal.raised) return TickOutcome::Fatal;
    tick_update(engine.rt);
    return quit_requested(engine) ? TickOutcome::Ended : TickOutcome::Running;
}

}  // namespace quobble
