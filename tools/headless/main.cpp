// quobble-headless: the real game-state loop with the real runtime against a
// data folder, with no window and no audio device, one tick after another as
// fast as it can.
//
//   quobble-headless [--data DIR] [--seed N] [--ticks N] [--input FILE]
//                    [--shot TICK:FILE.png]... [--trace] [--mix] [--wav FILE]
//
// --data DIR     the data folder (default: "data" next to the runner)
// --seed N       seed the random generator with N OR 1 instead of the clock
// --ticks N      stop after N ticks if the program has not ended; the trace ends with "N end", exit code 0
// --input FILE   one event a line, "#" starts a comment, ticks numbered from 1:
//                  T x y b    from tick T on the mouse is at (x, y) in 320x200 coordinates
//                             (not clamped) with button bits b (1 left, 2 right)
//                  T key C    push_key(C) before tick T; C is a decimal code or one character
//                  T close    the window is closed before tick T
// --shot T:FILE  after tick T, write the frame composed for that tick as a 320x200 RGB PNG
// --trace        one line per event on standard output, each starting with its tick:
//                  load FOLDER, sound N, music start, music stop, text S C R "BYTES",
//                  pointer show, pointer hide, fade N, state N, fatal "MESSAGE", exit CODE
//                (in quoted texts `"` and `\` are escaped with `\`, other bytes outside
//                32..126 written as \xHH; a close before tick T is reported at tick T - 1)
// --mix          mix 882 frames per tick of everything played, as the audio device would
// --wav FILE     mix as --mix does and stream the mix to a 44100 Hz 16-bit stereo WAV
//
// The exit code is the program's: 0 after the end state or a close, 1 after a fatal error.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "program/game_scripts.h"
#include "options.h"
#include "platform/engine_block.h"
#include "platform/heap_policy.h"
#include "platform/program_folder.h"
#include "platform/seed.h"
#include "png_writer.h"
#include "runtime/compose.h"
#include "engine/engine.h"
#include "engine/font_loading.h"
#include "engine/tick.h"
#include "trace/trace.h"
#include "wav_writer.h"

namespace quobble::headless {

namespace {

constexpr int kFramesPerTick = 882;

struct Run {
    Options options;
    std::vector<InputEvent> events;
    std::size_t next_event = 0;
    EngineBlock engine = make_engine();
    trace::FileTrace trace{stdout};
    std::int32_t mouse_x = 160, mouse_y = 100;
    std::uint32_t buttons = 0;
    bool closed = false;
    WavStream wav;
    std::vector<std::uint32_t> frame;  // sized at the first shot: most runs take none
};

// Start-up errors (the font) happen before the game fiber runs: end at once.
void on_fatal(void* argument, const char* message) {
    auto* run = static_cast<Run*>(argument);
    std::fprintf(stderr, "%s\n", message);
    if (!run->engine->fiber.inside()) {
        if (run->options.trace) run->trace.line("exit 1");
        std::fflush(stdout);
        std::exit(1);
    }
}

// Everything the input script says happens before this tick.
void apply_input(Run& run, std::int64_t tick) {
    for (; run.next_event < run.events.size() && run.events[run.next_event].tick <= tick; ++run.next_event) {
        const InputEvent& event = run.events[run.next_event];
        switch (event.kind) {
            case InputEvent::Kind::Mouse:
                run.mouse_x = event.x;
                run.mouse_y = event.y;
                run.buttons = event.buttons;
                break;
            case InputEvent::Kind::Key:
                push_key(run.engine->rt, event.key);
                break;
            case InputEvent::Kind::Close:
                run.closed = true;
                break;
        }
    }
}

void mix_tick(Run& run) {
    std::int16_t out[kFramesPerTick * 2];
    {
        std::lock_guard<std::mutex> hold(run.engine->audio.lock);
        mix_audio(run.engine->audio, out, kFramesPerTick);
    }
    run.wav.write(out, kFramesPerTick * 2);
}

void take_shots(Run& run, std::int64_t tick) {
    bool composed = false;
    for (const Shot& shot : run.options.shots) {
        if (shot.tick != tick) continue;
        if (!composed) {
            run.frame.resize(kScreenPixels);
            compose_frame(run.engine->rt, run.frame.data());
        }
        composed = true;
        if (!write_png_rgb(shot.path, run.frame.data(), kScreenWidth, kScreenHeight))
            std::fprintf(stderr, "quobble-headless: cannot write %s\n", shot.path.c_str());
    }
}

int finish(Run& run, const char* last_line, int code) {
    if (run.options.trace) run.trace.line(last_line);
    if (!run.options.wav_path.empty() && !run.wav.close()) {
        std::fprintf(stderr, "quobble-headless: cannot write %s\n", run.options.wav_path.c_str());
    }
    std::fflush(stdout);
    return code;
}

int play(Run& run) {
    Engine& engine = *run.engine;
    for (std::int64_t tick = 1;; ++tick) {
        apply_input(run, tick);
        if (run.closed) {
            run.trace.set_tick(tick - 1);
            return finish(run, "exit 0", 0);
        }
        run.trace.set_tick(tick);
        const TickOutcome outcome = run_tick(engine, TickInput{run.mouse_x, run.mouse_y, run.buttons});
        if (outcome == TickOutcome::Fatal) return finish(run, "exit 1", 1);
        if (run.options.mix) mix_tick(run);
        if (outcome == TickOutcome::Ended) return finish(run, "exit 0", 0);
        take_shots(run, tick);
        if (run.options.max_ticks && tick >= *run.options.max_ticks) return finish(run, "end", 0);
    }
}

}  // namespace

int run_headless(int argc, char** argv) {
    use_binary_stdout();  // the trace is the same bytes on every system
    keep_freed_memory_for_reuse();
    Run run;
    if (auto error = parse_options(argc, argv, run.options); !error.empty()) {
        std::fprintf(stderr, "quobble-headless: %s\n", error.c_str());
        return 2;
    }
    if (!run.options.input_path.empty()) {
        if (auto error = read_input_script(run.options.input_path, run.events); !error.empty()) {
            std::fprintf(stderr, "quobble-headless: %s\n", error.c_str());
            return 2;
        }
    }
    if (!run.options.wav_path.empty() && !run.wav.open(run.options.wav_path, 44100)) {
        std::fprintf(stderr, "quobble-headless: cannot write %s\n", run.options.wav_path.c_str());
        return 2;
    }
    if (run.options.max_ticks && *run.options.max_ticks == 0) return finish(run, "end", 0);
    Engine& engine = *run.engine;
    engine.data.path = run.options.data_folder.empty() ? program_folder() + "data/" : run.options.data_folder;
    if (engine.data.path.back() != '/') engine.data.path += '/';
    if (run.options.trace) engine.rt.events = &run.trace;
    engine.fatal.handler = &on_fatal;
    engine.fatal.context = &run;

    load_font_and_pointer(engine, run.options.seed ? *run.options.seed : make_seed());
    if (!start_games(engine, game_scripts())) {
        std::fprintf(stderr, "Could not start the game (fiber creation failed).\n");
        return 1;
    }
    return play(run);
}

}  // namespace quobble::headless

// Ends through exit() rather than by returning: built for node, main() is
// unwound by the first switch into the game fiber, and whatever it returns
// afterwards is lost; exit() takes the code along on every system.
int main(int argc, char** argv) { std::exit(quobble::headless::run_headless(argc, argv)); }
