// Go Troll: a card game of asking for trolls, the child against Mummy. Each
// asks the other for a troll they hold; without it, the asker goes trolling
// (draws from the pile). Four of a troll make a book; more books win.
// Returns the menu state.
#pragma once

#include <cstdint>

namespace quobble {
struct Engine;
}  // namespace quobble

namespace quobble::gotroll {

std::uint32_t run_gotroll(Engine& engine);

}  // namespace quobble::gotroll
