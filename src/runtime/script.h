// The game-state loop and the waits every script uses.
//
// A script is a plain function that runs in the game fiber and returns the
// next game state: 0 end, 1 intro, 2 main menu, 3 gotroll, 4 bangman,
// 5 choochoo, 6 chase. A wait hands the tick back to the main side.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

enum GameState : std::uint32_t {
    kStateEnd = 0,
    kStateIntro = 1,
    kStateMenu = 2,
    kStateGotroll = 3,
    kStateBangman = 4,
    kStateChoochoo = 5,
    kStateChase = 6,
};
inline constexpr std::uint32_t kLastState = 6;

using Script = std::uint32_t (*)(Engine& engine);

// The script of each state 1..6. A state without a script (a game not built
// yet) leads straight back to the menu.
struct ScriptTable {
    Script scripts[kLastState + 1] = {};
};

struct ScriptClock {
    std::int32_t yield_interval = 1;
    std::int32_t yield_counter = 0;
    bool quit = false;  // set when the game-state loop has ended
};

// The game fiber's body: runs the scripts from state 1 until a script returns
// 0, then stops the sound, sets the quit flag and yields forever.
[[noreturn]] void run_games(Engine& engine, const ScriptTable& table);

void wait_ticks(Engine& engine, std::int32_t n);  // gives up max(n, 1) ticks
void wait_tick(Engine& engine);
void poll_yield(Engine& engine);  // gives up a tick every yield-interval calls
void set_yield_interval(Engine& engine, std::int32_t n);
bool quit_requested(const Engine& engine);

}  // namespace quobble
