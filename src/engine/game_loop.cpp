#include "engine/game_loop.h"

#include "engine/engine.h"
#include "runtime/events.h"

namespace quobble {

namespace {

void give_up_tick(Engine& engine) { engine.fiber.yield(); }

std::uint32_t run_script(Engine& engine, const ScriptTable& table, std::uint32_t state) {
    const Script script = table.scripts[state];
    if (!script) return state == kStateMenu ? kStateEnd : kStateMenu;  // a game not built yet leads back to the menu
    const std::uint32_t next = script(engine);
    engine.view = ScriptView{};  // the script's state is gone with its stack frame
    return next > kLastState ? kStateEnd : next;
}

// The program ends: everything still sounding stops at the audio, silently.
// The trace's "exit" says as much; a "music stop" there would be no script's.
void silence(Engine& engine) {
    audio_stop_music(engine.audio);
    stop_voices(engine.audio);
}

}  // namespace

void run_games(Engine& engine, const ScriptTable& table, std::uint32_t first_state) {
    std::uint32_t state = first_state > kLastState ? kStateEnd : first_state;
    if (engine.rt.events) engine.rt.events->on_state(state);
    while (state != kStateEnd) {
        state = run_script(engine, table, state);
        if (engine.rt.events) engine.rt.events->on_state(state);
    }
    silence(engine);
    engine.clock.quit = true;
    for (;;) give_up_tick(engine);
}

void wait_ticks(Engine& engine, std::int32_t n) {
    engine.clock.yield_counter = 0;
    const std::int32_t ticks = n < 1 ? 1 : n;
    for (std::int32_t i = 0; i < ticks; ++i) give_up_tick(engine);
}

void wait_tick(Engine& engine) {
    engine.clock.yield_counter = 0;
    give_up_tick(engine);
}

void poll_yield(Engine& engine) {
    ScriptClock& clock = engine.clock;
    clock.yield_counter += 1;
    if (clock.yield_counter >= clock.yield_interval) {
        clock.yield_counter = 0;
        give_up_tick(engine);
    }
}

void set_yield_interval(Engine& engine, std::int32_t n) { engine.clock.yield_interval = n; }

bool quit_requested(const Engine& engine) { return engine.clock.quit; }

}  // namespace quobble
