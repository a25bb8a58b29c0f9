// One tick as the host runs it: the input snapshot, a switch into the game
// fiber, the script's poll, the switch back, and the per-tick update.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/tick.h"

namespace quobble {
namespace {

std::uint32_t polling_forever(Engine& engine) {
    for (;;) poll_yield(engine);
}

constexpr ScriptTable kPollingTable = [] {
    ScriptTable table;
    table.scripts[kStateIntro] = &polling_forever;
    return table;
}();

void BM_OneTickWithTwoFiberSwitches(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    start_games(*engine, kPollingTable);
    std::int32_t x = 0;
    for (auto _ : state) {
        run_tick(*engine, TickInput{x, 100, 0});
        x = (x + 1) & 255;
    }
    benchmark::DoNotOptimize(engine->rt.screens.tick_counter);
}
BENCHMARK(BM_OneTickWithTwoFiberSwitches);

}  // namespace
}  // namespace quobble
