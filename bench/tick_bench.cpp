// One tick as the host runs it: the input snapshot, a switch into the game
// fiber, the script's poll, the switch back, and the per-tick update.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/engine.h"

namespace quobble {
namespace {

std::uint32_t polling_forever(Engine& engine) {
    for (;;) poll_yield(engine);
}

void game_entry(void* argument) {
    ScriptTable table;
    table.scripts[kStateIntro] = &polling_forever;
    run_games(*static_cast<Engine*>(argument), table);
}

void BM_OneTickWithTwoFiberSwitches(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    engine->fiber.create(&game_entry, engine.get());
    std::int32_t x = 0;
    for (auto _ : state) {
        set_mouse_state(engine->rt, x, 100, 0);
        engine->fiber.resume();
        tick_update(engine->rt);
        x = (x + 1) & 255;
    }
    benchmark::DoNotOptimize(engine->rt.screens.tick_counter);
}
BENCHMARK(BM_OneTickWithTwoFiberSwitches);

}  // namespace
}  // namespace quobble
