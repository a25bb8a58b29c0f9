// Loading the main menu's folder of the real data set: game.txt, the menu
// picture, the mouth frames, the voice lines and the silencing around them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/game_loading.h"
#include "engine/engine.h"

namespace quobble {
namespace {

struct LoadRun {
    Engine* engine;
    bool failed = false;
};

void load_title(void* argument) {
    auto* run = static_cast<LoadRun*>(argument);
    static constexpr PictureEntry kPictures[] = {{5, "menu.png"}};
    for (;;) {
        load_game_assets(*run->engine, "title", kPictures, 1);
        run->engine->fiber.yield();
    }
}

void BM_LoadTitleFolder(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    engine->data.path = QUOBBLE_DATA_DIR "/";
    LoadRun run{engine.get()};
    engine->fiber.create(&load_title, &run);  // loading runs on the game fiber, as in the game
    for (auto _ : state) {
        engine->fiber.resume();
        if (engine->fatal.raised) {
            state.SkipWithError(engine->fatal.message);
            break;
        }
    }
    state.counters["frames"] = engine->rt.screens.frame_count;
}
BENCHMARK(BM_LoadTitleFolder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quobble
