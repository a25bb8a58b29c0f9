// The font and the text layer: a 40x25 grid of 8x8 cells over the current
// Screen, a cursor and two colours; and the mouse pointer image.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/screens.h"

namespace quobble {

inline constexpr int kTextColumns = 40;
inline constexpr int kTextRows = 25;

struct Font {
    std::uint8_t glyphs[256][8] = {};  // bit 7 of a row byte is the leftmost pixel; a set bit is ink
};

struct TextState {
    std::int32_t column = 0;  // 0..40; 40 means past the end of the row
    std::int32_t row = 0;     // 0..24
    std::uint32_t color = 0xEEEEEE;
    std::uint32_t background = 0x000000;
};

struct Pointer {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // built once at start-up, kept for the whole run
    bool shown = true;
};

struct Runtime;

void reset_text(TextState& text);

void set_cursor(Runtime& rt, std::int32_t column, std::int32_t row);  // clamped to 0..39, 0..24
void set_text_color(Runtime& rt, std::uint32_t color);
void set_text_background(Runtime& rt, std::uint32_t color);
void print_text(Runtime& rt, const char* s);      // stops drawing at column 40
void print_line(Runtime& rt, const char* s);      // then column 0 and the next row (stays at 24)
void print_centered(Runtime& rt, const char* s);  // column (40 - length) / 2, row unchanged
void show_pointer(Runtime& rt);
void hide_pointer(Runtime& rt);

}  // namespace quobble
