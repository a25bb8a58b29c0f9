// The start-up load of the font and the mouse pointer, and the conversions
// behind it.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace quobble {

struct Engine;

inline constexpr std::int32_t kFontPictureSize = 128;  // 16x16 glyphs of 8x8 pixels

// Seeds the random generator, then loads font.png (required, at least
// 128x128) and pointer.png (optional; the built-in arrow when missing or
// unreadable). A missing, unreadable or too small font is fatal and does not
// return; otherwise returns true.
bool load_font_and_pointer(Engine& engine, std::uint32_t seed);

// A font pixel 0xAARRGGBB is ink when it is bright (red + green + blue of 384
// or more) and at least half opaque.
bool is_ink(std::uint32_t pixel);

// Glyph g is the 8x8 cell at column g % 16, row g / 16 of the top-left
// 128x128 pixels. False, with the font untouched, when the picture is smaller.
bool build_font(Font& font, const std::uint32_t* pixels, std::int32_t width, std::int32_t height);

// The pointer image: a copy of the given pixels, or the built-in arrow.
void set_pointer_image(Pointer& pointer, const std::uint32_t* pixels, std::int32_t width, std::int32_t height);
void use_builtin_pointer(Pointer& pointer);

}  // namespace quobble
