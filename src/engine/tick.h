// One tick of the game, as every host runs it: the desktop programs, the
// headless runner, the test driver and the benchmarks. The host owns the clock
// and the input devices; the core owns everything a tick does.
#pragma once

#include <cstdint>

#include "engine/game_loop.h"

namespace quobble {

struct Engine;

// The input snapshot of one tick in 320x200 coordinates (clamped by the
// runtime) and button bits: 1 left, 2 right or Escape.
struct TickInput {
    std::int32_t mouse_x = 0;
    std::int32_t mouse_y = 0;
    std::uint32_t buttons = 0;
};

enum class TickOutcome {
    Running,  // the game goes on
    Ended,    // the game-state loop reached the end state: exit code 0
    Fatal,    // a fatal error parked the game fiber: exit code 1
};

// Creates the game fiber that runs the table's scripts from `first_state`.
// The fiber first runs at the first tick. False when it cannot be made.
bool start_games(Engine& engine, const ScriptTable& table, std::uint32_t first_state = kStateIntro);

// Stores the input snapshot, runs the game fiber up to its next wait and, unless
// that ended in a fatal error, advances the runtime's per-tick state (tick
// counter, fade, animation channels).
TickOutcome run_tick(Engine& engine, const TickInput& input);

}  // namespace quobble
