// Chase: a memory game. Twelve trolls hide under covers; each turn Mummy names
// one and the child has three guesses to find it. First to the winning score
// wins. Returns the menu state.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

std::uint32_t run_chase(Engine& engine);

}  // namespace quobble
