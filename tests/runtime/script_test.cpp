// The game fiber and the game-state loop: scripts run in a real fiber and the
// test plays the main side, one tick at a time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/tick.h"
#include "support/engine_fixture.h"

namespace quobble {
namespace {

// What the test scripts saw; scripts are plain function pointers, so they
// report through this file-local record.
struct Seen {
    std::vector<std::int32_t> waited;  // ticks given up by each measured wait
    std::vector<std::uint32_t> states;
    int runs = 0;
};
Seen seen;

std::int32_t ticks_now(Engine& engine) { return engine.rt.screens.tick_counter; }

template <typename Wait>
void measure(Engine& engine, Wait wait) {
    const std::int32_t before = ticks_now(engine);
    wait();
    seen.waited.push_back(ticks_now(engine) - before);
}

class GameLoop {
public:
    explicit GameLoop(const ScriptTable& table) : table_(table) {
        seen = Seen{};
        engine_ = test::make_engine();
        EXPECT_TRUE(start_games(*engine_, table_));
    }
    // Runs ticks until the loop ends or `limit` ticks have passed; returns the ticks run.
    int run(int limit) {
        int ticks = 0;
        while (ticks < limit && !quit_requested(*engine_)) {
            run_tick(*engine_, TickInput{});
            ++ticks;
        }
        return ticks;
    }
    Engine& engine() { return *engine_; }

private:
    ScriptTable table_;
    std::unique_ptr<Engine> engine_;
};

std::uint32_t waits_script(Engine& engine) {
    for (std::int32_t n : {0, 1, -3, 2, 50}) measure(engine, [&] { wait_ticks(engine, n); });
    measure(engine, [&] { wait_tick(engine); });
    return kStateEnd;
}

TEST(GameFiber, WaitsGiveUpAtLeastOneTickEach) {
    ScriptTable table;
    table.scripts[kStateIntro] = &waits_script;
    GameLoop loop(table);
    const int ticks = loop.run(1000);
    EXPECT_EQ(seen.waited, (std::vector<std::int32_t>{1, 1, 1, 2, 50, 1}));
    EXPECT_TRUE(quit_requested(loop.engine()));
    EXPECT_EQ(ticks, 1 + 1 + 1 + 2 + 50 + 1 + 1);  // the loop ends on the tick after the last wait
}

std::uint32_t polling_script(Engine& engine) {
    set_yield_interval(engine, 40);
    measure(engine, [&] {
        for (int i = 0; i < 39; ++i) poll_yield(engine);
    });
    measure(engine, [&] { poll_yield(engine); });  // the 40th call gives up the tick
    measure(engine, [&] {
        for (int i = 0; i < 20; ++i) poll_yield(engine);
        wait_tick(engine);  // restarts the count
        for (int i = 0; i < 39; ++i) poll_yield(engine);
    });
    for (std::int32_t interval : {0, 1}) {
        set_yield_interval(engine, interval);
        measure(engine, [&] {
            for (int i = 0; i < 3; ++i) poll_yield(engine);
        });
    }
    return kStateEnd;
}

TEST(GameFiber, PollYieldHonoursTheYieldInterval) {
    ScriptTable table;
    table.scripts[kStateIntro] = &polling_script;
    GameLoop loop(table);
    loop.run(1000);
    EXPECT_EQ(seen.waited, (std::vector<std::int32_t>{0, 1, 1, 3, 3}));
}

std::uint32_t returns_seven(Engine&) {
    seen.runs += 1;
    return 7;
}

TEST(GameFiber, AStateAboveSixEndsTheProgram) {
    ScriptTable table;
    table.scripts[kStateIntro] = &returns_seven;
    GameLoop loop(table);
    EXPECT_EQ(loop.run(10), 1);
    EXPECT_TRUE(quit_requested(loop.engine()));
    EXPECT_EQ(seen.runs, 1);
}

std::uint32_t intro_to_chase(Engine& engine) {
    wait_tick(engine);
    return kStateChase;  // no script: straight back to the menu
}

std::uint32_t menu_counts_visits(Engine& engine) {
    seen.runs += 1;
    wait_tick(engine);
    return seen.runs < 3 ? kStateChase : kStateEnd;
}

TEST(GameFiber, AStateWithoutAScriptLeadsBackToTheMenu) {
    ScriptTable table;
    table.scripts[kStateIntro] = &intro_to_chase;
    table.scripts[kStateMenu] = &menu_counts_visits;
    GameLoop loop(table);
    loop.run(100);
    EXPECT_EQ(seen.runs, 3);
    EXPECT_TRUE(quit_requested(loop.engine()));
}

std::uint32_t plays_then_ends(Engine& engine) {
    static const std::int16_t kSamples[4] = {100, 200, 300, 400};
    engine.assets.sounds[1] = SoundSlot{44100, 4, kSamples};
    play_sound(engine, 1);
    {
        std::lock_guard<std::mutex> hold(engine.audio.lock);
        engine.audio.module.playing = true;  // as if music were playing
    }
    wait_tick(engine);
    return kStateEnd;
}

TEST(GameFiber, TheEndStateSilencesMusicAndVoices) {
    ScriptTable table;
    table.scripts[kStateIntro] = &plays_then_ends;
    GameLoop loop(table);
    loop.run(1);
    EXPECT_TRUE(loop.engine().audio.mixer.current.active);
    loop.run(10);
    EXPECT_TRUE(quit_requested(loop.engine()));
    EXPECT_FALSE(loop.engine().audio.mixer.current.active);
    EXPECT_FALSE(loop.engine().audio.mixer.fading.active);
    // The music ramps down to silence over its last few milliseconds.
    const ModulePlayer& music = loop.engine().audio.module;
    EXPECT_TRUE(!music.playing || music.stop_frames_left >= 0);
}

std::uint32_t deep_stack_script(Engine& engine) {
    // Half the fiber's stack in use must be fine: scripts may keep sizeable locals.
    volatile char buffer[512 * 1024];
    buffer[0] = 1;
    buffer[sizeof buffer - 1] = 2;
    wait_tick(engine);
    return buffer[0] + buffer[sizeof buffer - 1] == 3 ? kStateEnd : kStateMenu;
}

TEST(GameFiber, ScriptsRunOnTheirOwnLargeStack) {
    ScriptTable table;
    table.scripts[kStateIntro] = &deep_stack_script;
    GameLoop loop(table);
    EXPECT_EQ(loop.run(10), 2);
    EXPECT_TRUE(quit_requested(loop.engine()));
}

}  // namespace
}  // namespace quobble
