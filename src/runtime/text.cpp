#include "runtime/text.h"

#include <cstring>

#include "runtime/events.h"
#include "runtime/runtime.h"

namespace quobble {

namespace {

constexpr std::int32_t kCellSize = 8;
constexpr std::uint32_t kColorMask = 0x00FFFFFFu;

std::int32_t clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// Every pixel of the cell is written, ink or not, so each character sits on
// an opaque box of the background colour and printing spaces erases text.
void draw_glyph(std::uint32_t* screen, const std::uint8_t (&glyph)[8], std::int32_t column, std::int32_t row,
                std::uint32_t ink, std::uint32_t paper) {
    for (std::int32_t y = 0; y < kCellSize; ++y) {
        std::uint32_t* line = screen + (row * kCellSize + y) * kScreenWidth + column * kCellSize;
        const std::uint8_t bits = glyph[y];
        for (std::int32_t x = 0; x < kCellSize; ++x) line[x] = (bits & (0x80u >> x)) ? ink : paper;
    }
}

std::uint32_t* current_screen(Runtime& rt) {
    const std::int32_t s = rt.screens.current;
    return s >= 0 && s < kScreenCount ? rt.screens.pixels[s] : nullptr;
}

}  // namespace

void reset_text(TextState& text) { text = TextState{}; }

void set_cursor(Runtime& rt, std::int32_t column, std::int32_t row) {
    rt.text.column = clamp(column, 0, kTextColumns - 1);
    rt.text.row = clamp(row, 0, kTextRows - 1);
}

void set_text_color(Runtime& rt, std::uint32_t color) { rt.text.color = color & kColorMask; }

void set_text_background(Runtime& rt, std::uint32_t color) { rt.text.background = color & kColorMask; }

void print_text(Runtime& rt, const char* s) {
    if (!s) return;
    TextState& text = rt.text;
    if (rt.events) rt.events->on_text(rt.screens.current, text.column, text.row, s);
    std::uint32_t* screen = current_screen(rt);
    // Every byte is a glyph, control codes included; bytes past the end of
    // the row are dropped and leave the cursor where it is.
    for (const char* p = s; *p && text.column < kTextColumns; ++p) {
        if (screen && text.column >= 0 && text.row >= 0 && text.row < kTextRows) {
            draw_glyph(screen, rt.font.glyphs[static_cast<std::uint8_t>(*p)], text.column, text.row, text.color,
                       text.background);
        }
        text.column += 1;
    }
    mark_display_changed(rt);
}

void print_line(Runtime& rt, const char* s) {
    print_text(rt, s);
    rt.text.column = 0;
    if (rt.text.row < kTextRows - 1) rt.text.row += 1;
}

void print_centered(Runtime& rt, const char* s) {
    const std::size_t length = s ? std::strlen(s) : 0;
    // Lengths beyond the row all centre to column 0; capping first keeps the
    // arithmetic in range for any text.
    const auto capped = static_cast<std::int32_t>(length > kTextColumns ? kTextColumns + 1 : length);
    const std::int32_t column = (kTextColumns - capped) / 2;
    rt.text.column = column < 0 ? 0 : column;
    print_text(rt, s);
}

void show_pointer(Runtime& rt) {
    rt.pointer.shown = true;
    mark_display_changed(rt);
    if (rt.events) rt.events->on_pointer(true);
}

void hide_pointer(Runtime& rt) {
    rt.pointer.shown = false;
    mark_display_changed(rt);
    if (rt.events) rt.events->on_pointer(false);
}

}  // namespace quobble
