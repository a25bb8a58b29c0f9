// The font and the mouse pointer made from decoded pictures.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace quobble {

inline constexpr std::int32_t kFontPictureSize = 128;  // 16x16 glyphs of 8x8 pixels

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
