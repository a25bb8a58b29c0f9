// Composition of the displayed frame: Screen 1, the sprites over it, the fade,
// and the mouse pointer on top.
#pragma once

#include <cstdint>

namespace quobble {

struct Runtime;

inline constexpr int kFramePixels = 320 * 200;

// Fills `frame` (kFramePixels words 0x00RRGGBB, rows top to bottom) from the
// runtime's state. Reads only; allocates nothing.
void compose_frame(const Runtime& rt, std::uint32_t* frame);

}  // namespace quobble
