// A tick of the whole program left at rest in each place, as a host runs it:
// the real scripts on the real data folder, the mouse parked, the tick, the
// audio mixed for the tick while anything sounds (the device thread's work),
// and the frame composed only when the tick marked the display changed.
// Mummy's reminders and each game's own goings-on come and go over the
// iterations, as they do for a child who has wandered off. The counters say
// how often a tick composed a frame and how often that frame was new: the
// two should match, since composing an unchanged frame is work for nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/engine.h"
#include "engine/font_loading.h"
#include "engine/game_loop.h"
#include "engine/tick.h"
#include "program/game_scripts.h"
#include "runtime/shown_frame.h"
#include "sound/audio.h"
#include "sound/audio_gate.h"

namespace quobble {
namespace {

constexpr std::uint32_t kPlaces[] = {kStateMenu, kStateGotroll, kStateBangman, kStateChoochoo, kStateChase};
constexpr const char* kPlaceNames[] = {"menu", "gotroll", "bangman", "choochoo", "chase"};
constexpr std::int32_t kFramesPerTick = 882;  // 44100 Hz at 50 ticks a second
constexpr int kSettlingTicks = 2500;          // past each place's opening, into its waiting
constexpr int kRestingTicks = 5000;           // 100 seconds at rest
constexpr TickInput kParkedMouse{2, 2, 0};

struct ProgramAtRest {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ShownFrame shown;
    std::vector<std::int16_t> mix = std::vector<std::int16_t>(2 * kFramesPerTick);
    std::int64_t composed = 0;
    std::int64_t new_frames = 0;

    // One host tick; false when the game stopped.
    bool tick() {
        if (run_tick(*engine, kParkedMouse) != TickOutcome::Running) return false;
        if (audio_sounding(engine->audio)) {
            const std::lock_guard<std::mutex> hold(engine->audio.lock);
            mix_audio(engine->audio, mix.data(), kFramesPerTick);
        }
        composed += engine->rt.display_changed;
        new_frames += take_new_frame(engine->rt, shown);
        return true;
    }
};

void BM_HostTickAtRest(benchmark::State& state) {
    ProgramAtRest program;
    program.engine->data.path = QUOBBLE_DATA_DIR "/";
    if (!load_font_and_pointer(*program.engine, 7) ||
        !start_games(*program.engine, game_scripts(), kPlaces[state.range(0)])) {
        state.SkipWithError("the game could not start");
        return;
    }
    for (int i = 0; i < kSettlingTicks; ++i) program.tick();
    program.composed = program.new_frames = 0;
    for (auto _ : state) {
        if (!program.tick()) {
            state.SkipWithError("the game stopped");
            break;
        }
    }
    state.counters["composed_per_1000"] =
        benchmark::Counter(double(program.composed) * 1000, benchmark::Counter::kAvgIterations);
    state.counters["new_per_1000"] =
        benchmark::Counter(double(program.new_frames) * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(kPlaceNames[state.range(0)]);
}
// A fixed stretch of the game's time: left alone for longer, a game moves on
// to other states (a ride ends), and the tick would no longer be at rest.
BENCHMARK(BM_HostTickAtRest)->DenseRange(0, 4)->Iterations(kRestingTicks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quobble
