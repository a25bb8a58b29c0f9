// Choochoo: a shooting game seen from a train. The child moves a sight with
// the mouse, pops the rascals who turn up in the windows before they pop
// first, leaves Granny alone and catches lost shoes with the sight. The game
// ends after a set number of pops with a summary. Returns the menu state.
#pragma once

#include <cstdint>

#include "games/choochoo/choochoo_events.h"

namespace quobble {
struct Engine;
}  // namespace quobble

namespace quobble::choochoo {

// The state of play, published while choochoo runs (engine.view, state 5).
struct ChoochooPlay {
    TrainRide ride;
    std::int32_t speed = 1;  // event steps per tick during play, at least 1
    std::int32_t lives = 1;  // pops that end the game, at least 1
};

std::uint32_t run_choochoo(Engine& engine);

}  // namespace quobble::choochoo
