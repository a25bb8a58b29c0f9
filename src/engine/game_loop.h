// The game-state loop and the waits every script uses.
//
// A script is a plain function that runs in the game fiber and returns the
// next game state: 0 end, 1 intro, 2 main menu, 3 gotroll, 4 bangman,
// 5 choochoo, 6 chase. A wait hands the tick back to the main side.
//
// How the scripts are written: a script's steps and subroutines are plain C++
// functions, and the fiber's own call stack stands in for a script's stack of
// resume points. A spoken line, a turn, a question are function calls that
// return where they were called, so calls and returns always balance and the
// depth never grows from one turn to the next. A step that may divert the game
// elsewhere (a table refresh that finds the game over, say) does not jump: it
// returns a result saying so, and its caller acts on it, dropping the rest of
// its own steps by returning in turn. Leaving a script is returning its next
// state from the script function.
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

// What the game fiber runs: set by start_games.
struct GameStart {
    const ScriptTable* table = nullptr;
    std::uint32_t first_state = kStateIntro;  // the program starts with the intro; tests may start elsewhere
};

struct ScriptClock {
    std::int32_t yield_interval = 1;
    std::int32_t yield_counter = 0;
    bool quit = false;  // set when the game-state loop has ended
};

// The game fiber's body: runs the scripts from `first_state` (the intro) until
// a script returns 0, then stops the sound, sets the quit flag and yields forever.
[[noreturn]] void run_games(Engine& engine, const ScriptTable& table, std::uint32_t first_state = kStateIntro);

void wait_ticks(Engine& engine, std::int32_t n);  // gives up max(n, 1) ticks
void wait_tick(Engine& engine);
void poll_yield(Engine& engine);  // gives up a tick every yield-interval calls
void set_yield_interval(Engine& engine, std::int32_t n);
bool quit_requested(const Engine& engine);

}  // namespace quobble
