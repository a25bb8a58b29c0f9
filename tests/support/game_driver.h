// The real scripts on a data folder, run inside the test process one tick at
// a time, as the headless runner runs them, with the runner's trace kept in
// memory. Tests move the mouse, press buttons and type keys between ticks, run
// until a trace line or a condition, and read the running game's own state
// (its deal, its word, its hands) instead of predicting it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_loop.h"
#include "engine/tick.h"

namespace quobble::test {

class GameDriver {
public:
    struct Options {
        std::string data_folder = QUOBBLE_DATA_DIR;
        std::uint32_t seed = 1;
        std::uint32_t first_state = kStateIntro;  // where the game-state loop starts
        bool mix_audio = false;  // mix each tick's 882 frames as the audio device would
    };

    GameDriver();
    explicit GameDriver(const Options& options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    Engine& engine() { return *engine_; }
    const Engine& engine() const { return *engine_; }
    std::int64_t tick() const { return tick_; }  // ticks run so far; the next one is tick() + 1
    bool running() const { return outcome_ == TickOutcome::Running; }
    TickOutcome outcome() const { return outcome_; }

    // ---- running ----
    // One tick with the current input; false once the game has ended or failed.
    bool step();
    // Runs `ticks` ticks (fewer if the game ends); returns whether it still runs.
    bool run(std::int64_t ticks);
    // Runs until `done` holds after a tick, for at most `max_ticks`; returns whether it held.
    bool run_until(const std::function<bool()>& done, std::int64_t max_ticks = 20000);
    // Reads the trace in order: runs until a line after the last one this
    // found ends with `text` (after its tick number), which may be a line of a
    // tick already run. Returns that line's tick, or -1 when none came within
    // `max_ticks` (the reading place stays).
    std::int64_t run_until_trace(const std::string& text, std::int64_t max_ticks = 20000);

    // ---- input, taking effect from the next tick ----
    void move(std::int32_t x, std::int32_t y);
    void press(std::int32_t x, std::int32_t y, std::uint32_t buttons = 1);
    void release();
    // Presses at (x, y) for `hold` ticks, then releases and runs one more tick.
    void click(std::int32_t x, std::int32_t y, std::uint32_t buttons = 1, std::int32_t hold = 1);
    void type_key(std::uint8_t code);
    const TickInput& input() const { return input_; }

    // ---- what happened ----
    const std::vector<std::string>& trace() const { return trace_lines_; }
    // Drops the trace kept so far (long runs keep only what they still read).
    void forget_trace();
    // The last tick's mix (882 stereo frames) when mixing.
    const std::vector<std::int16_t>& last_mix() const { return mix_; }
    // The tick of the first trace line at or after `from_tick` ending with `text`, or -1.
    std::int64_t first_tick_of(const std::string& text, std::int64_t from_tick = 0) const;
    // Trace lines (without their tick) of ticks from..to inclusive.
    std::vector<std::string> events_between(std::int64_t from_tick, std::int64_t to_tick) const;
    // The running script's published state, or null when `state`'s script is not running.
    template <class State>
    const State* game_state(std::uint32_t state) const {
        return script_state<State>(engine_->view, state);
    }
    // The same for a test that needs the game running: a failure and a blank
    // state when it is not, so that the test goes on and reports what it sees.
    template <class State>
    const State& game_state_or_fail(std::uint32_t state, const char* game) const {
        if (const State* running = game_state<State>(state)) return *running;
        static const State kNotRunning{};
        ADD_FAILURE() << game << " is not running";
        return kNotRunning;
    }
    // The frame as the host would show it now (Screen 1, sprites, fade, pointer).
    std::vector<std::uint32_t> frame() const;

private:
    class MemoryTrace;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MemoryTrace> trace_;
    std::vector<std::string> trace_lines_;
    std::size_t trace_read_ = 0;  // lines up to here were read by run_until_trace
    TickInput input_{160, 100, 0};
    bool mix_audio_ = false;
    std::vector<std::int16_t> mix_;
    std::int64_t tick_ = 0;
    TickOutcome outcome_ = TickOutcome::Running;
};

// The trace line of a message printed centred on a text row of Screen 1.
std::string centred_text(const std::string& text, std::int32_t row);

}  // namespace quobble::test
