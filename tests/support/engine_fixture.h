// An engine for tests: heap-allocated (it is large), with its data folder set
// and a way to run a piece of script code inside a real game fiber.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace quobble::test {

std::unique_ptr<Engine> make_engine(const std::string& data_folder = "");

// Runs `body` on a fresh game fiber of the engine, resuming it tick by tick
// (running tick_update after each yield) until the body returns, a fatal error
// parks the fiber, or `max_ticks` have passed. Returns the ticks run. Unlike a
// host's tick (engine/tick.h), the tick in which the body returns gets no
// update, so a body's effects are seen exactly as it left them. Whole games
// run through the game driver (support/game_driver.h) instead.
int run_in_fiber(Engine& engine, std::function<void(Engine&)> body, int max_ticks = 100000);

}  // namespace quobble::test
