// One tick of choochoo's play on the real data at the default speed: forty
// passes of the play loop, each reading the mouse, moving the sight and
// stepping the event on show. Only ticks that begin and end with an event
// that can be clicked are timed (not the pause between events, nor Mummy
// calling out shoes), so the figure is the cost of a busy tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/tick.h"
#include "games/choochoo/choochoo.h"

namespace fs = std::filesystem;

namespace quobble {
namespace {

constexpr ScriptTable kChoochooOnly = [] {
    ScriptTable table;
    table.scripts[kStateChoochoo] = &choochoo::run_choochoo;
    return table;
}();

// A copy of the real data folder whose game does not end: the rascals fire
// at the unmoving child again and again.
class EndlessRide {
public:
    EndlessRide()
        : folder_(fs::temp_directory_path() /
                  ("quobble-choochoo-bench-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        fs::remove_all(folder_);
        fs::copy(QUOBBLE_DATA_DIR, folder_, fs::copy_options::recursive);
        const fs::path game_txt = folder_ / "choochoo" / "game.txt";
        std::stringstream read;
        read << std::ifstream(game_txt).rdbuf();
        std::string text = read.str();
        const std::string lives = "\nlives = ";
        const auto at = text.find(lives) + lives.size();
        text.replace(at, text.find('\n', at) - at, "1000000000");
        std::ofstream(game_txt) << text;
    }
    ~EndlessRide() { fs::remove_all(folder_); }
    std::string path() const { return folder_.string() + "/"; }

private:
    fs::path folder_;
};

bool event_can_be_clicked(const Engine& engine) {
    const choochoo::ChoochooPlay* play = script_state<choochoo::ChoochooPlay>(engine.view, kStateChoochoo);
    return play && play->ride.event.active && play->ride.event.click_kind != 0 &&
           engine.clock.yield_interval == play->speed;
}

void BM_ChoochooTickOfPlay(benchmark::State& state) {
    const EndlessRide data;
    auto engine = std::make_unique<Engine>();
    engine->data.path = data.path();
    start_games(*engine, kChoochooOnly, kStateChoochoo);
    std::int32_t x = 0;
    auto next_input = [&] {
        x = (x + 3) % 320;  // the sight sweeps across the windows, over the figures now and then
        return TickInput{x, 60, 0};
    };
    for (auto _ : state) {
        while (!event_can_be_clicked(*engine)) {
            if (run_tick(*engine, next_input()) != TickOutcome::Running) {
                state.SkipWithError("the game stopped");
                return;
            }
        }
        const TickInput input = next_input();
        const auto start = std::chrono::steady_clock::now();
        run_tick(*engine, input);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ChoochooTickOfPlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quobble
