// The start-up load of the font and the mouse pointer from the data folder.
#pragma once

#include <cstdint>

namespace quobble {

struct Engine;

// Seeds the random generator, then loads font.png (required, at least
// 128x128) and pointer.png (optional; the built-in arrow when missing or
// unreadable). A missing, unreadable or too small font is fatal and does not
// return; otherwise returns true.
bool load_font_and_pointer(Engine& engine, std::uint32_t seed);

}  // namespace quobble
