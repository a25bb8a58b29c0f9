// The main menu: Mummy greets the child, then five buttons: the four games
// and "exit". Returns the chosen game's state, or the end state.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

std::uint32_t run_menu(Engine& engine);

}  // namespace quobble
