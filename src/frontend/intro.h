// The intro: seven pages of credits on the stage, then "press_space" with the
// music until the child presses space or Enter or clicks. Returns the menu state.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

std::uint32_t run_intro(Engine& engine);

}  // namespace quobble
