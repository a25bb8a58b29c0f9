// An engine for tests: heap-allocated (it is large), with its data folder set
// and a way to run a piece of script code inside a real game fiber.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/engine.h"

namespace quobble::test {

std::unique_ptr<Engine> make_engine(const std::string& data_folder = "");

// Runs `body` on a fresh game fiber of the engine, resuming it tick by tick
// (running tick_update after each yield) until the body returns, a fatal error
// parks the fiber, or `max_ticks` have passed. Returns the ticks run.
int run_in_fiber(Engine& engine, std::function<void(Engine&)> body, int max_ticks = 100000);

}  // namespace quobble::test
