// Chase: a memory game. Twelve trolls hide under covers; each turn Mummy names
// one and the child has three guesses to find it. First to the winning score
// wins. Returns the menu state.
#pragma once

#include <cstdint>

#include "games/chase/chase_board.h"

namespace quobble::chase {

// The state of play, published while chase runs (engine.view, state 6).
struct ChasePlay {
    ChaseBoard board;
    std::int32_t win_score = 5;
    std::int32_t mummy_score = 0;
    std::int32_t child_score = 0;
    std::int32_t guesses = 0;  // this turn; kept after the turn ends
    std::int32_t target = 1;   // the place Mummy asked for
};

std::uint32_t run_chase(Engine& engine);

}  // namespace quobble::chase
