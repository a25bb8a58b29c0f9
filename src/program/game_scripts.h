// The script of every game state, as the program plays them.
#pragma once

#include "engine/game_loop.h"

namespace quobble {

const ScriptTable& game_scripts();

}  // namespace quobble
