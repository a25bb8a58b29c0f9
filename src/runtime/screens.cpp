/*
 * Clears, fills, copies and stamps pixels on the in-memory Screens, and runs the fade that darkens
 * the shown one. Operations check their Screen, slot or frame number first and return without
 * effect on a bad one, then clip to the surface, write pixels and mark the display changed.
 * Starting a picture with clear_screen or show_picture also makes that Screen current, which is
 * where later fills and frame images land. The fade is only armed here by fade_out; step_fade then
 * has to run once per tick to move it.
 */
#include "runtime/screens.h"

#include <algorithm>
#include <cstdint>

#include "runtime/events.h"
#include "runtime/runtime.h"

namespace quobble {

namespace {

inline constexpr std::uint32_t kBlack = 0;

bool is_screen(std::int32_t s) { return s >= 0 && s < kScreenCount; }

// Does no range check of its own, so callers test is_screen first.
std::uint32_t* screen_pixels(Runtime& rt, std::int32_t s) { return rt.screens.pixels[s]; }

void fill_screen(std::uint32_t* pixels, std::uint32_t color) { std::fill_n(pixels, kScreenPixels, color); }

void reset_fade(Fade& fade) { fade = Fade{}; }

// Every operation that starts a fresh picture on a Screen puts the text cursor home.
void home_cursor(Runtime& rt) {
    rt.text.column = 0;
    rt.text.row = 0;
}

// Makes s the current Screen after it was wiped or filled anew; wiping the
// shown Screen also ends any fade, so the new picture appears at full brightness.
void begin_fresh_screen(Runtime& rt, std::int32_t s) {
    // Work Screens 0 and 2 can be prepared during a fade without disturbing it.
    if (s == 1) reset_fade(rt.screens.fade);
    rt.screens.current = s;
    home_cursor(rt);
}

// A half-open span [begin, end) of Screen coordinates, computed in 64 bits so
// that positions near the 32-bit limits cannot overflow.
struct Span {
    std::int64_t begin;
    std::int64_t end;
};

// The part of [start, start + length) that falls inside [0, limit).
Span clip_span(std::int64_t start, std::int64_t length, std::int64_t limit) {
    // A start of -10 with length 30 and limit 320 gives [0, 20). A stretch wholly outside gives
    // begin >= end, for instance [330, 320), so callers test for that before looping.
    return Span{std::max<std::int64_t>(start, 0), std::min<std::int64_t>(start + length, limit)};
}

}  // namespace

const Image* drawable_frame(const Screens& screens, std::int32_t k) {
    // Capping the count keeps k inside the frames array even if frame_count is above 64.
    const std::int32_t count = std::min<std::int32_t>(screens.frame_count, kMaxFrameImages);
    if (k < 1 || k > count) return nullptr;
    const Image& image = screens.frames[k];
    if (image.height <= 0 || image.width <= 0 || image.pixels == nullptr) return nullptr;
    return &image;
}

void stamp_image(std::uint32_t* surface, const Image& image, std::int32_t x, std::int32_t y) {
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
    const Span rows = clip_span(y, image.height, kScreenHeight);
    const Span columns = clip_span(x, image.width, kScreenWidth);
    if (rows.begin >= rows.end || columns.begin >= columns.end) return;
    // With x = -5 and a width of 20, columns is [0, 15): the copy starts at image column 5 and
    // runs for 15 pixels.
    const std::int64_t first_column = columns.begin - x;
    const std::int64_t run = columns.end - columns.begin;
    for (std::int64_t row = rows.begin; row < rows.end; ++row) {
        const std::uint32_t* source = image.pixels + (row - y) * image.width + first_column;
        std::uint32_t* target = surface + row * kScreenWidth + columns.begin;
        for (std::int64_t i = 0; i < run; ++i) blend_alpha_128(target[i], source[i]);
    }
}

void reset_screens(Screens& screens) {
    const std::int32_t tick_counter = screens.tick_counter;
    for (auto& screen : screens.pixels) fill_screen(screen, kBlack);
    screens.current = 1;
    for (auto& slot : screens.pictures) slot = PictureSlot{};
    // An Image only points at its pixels, so clearing the entries frees nothing.
    for (auto& frame : screens.frames) frame = Image{};
    screens.frame_count = 0;
    screens.fill_color = kBlack;
    reset_fade(screens.fade);
    screens.tick_counter = tick_counter;
}

// With ticks_per_step 3 the countdown goes 3, 2, 1 and the step rises on every third tick, so a
// whole fade from step 0 takes 45 ticks.
void step_fade(Fade& fade) {
    if (!fade.active) return;
    const std::int32_t before = fade.countdown;
    fade.countdown = before - 1;
    if (before > 1) return;
    fade.countdown = fade.ticks_per_step;
    const std::int32_t previous_step = fade.step;
    fade.step = previous_step + 1;
    // The step stays at 15 once the fade goes inactive, so the picture stays black until
    // reset_fade runs. The clamp also covers a fade started again at step 15, which would
    // otherwise reach 16.
    if (previous_step >= kFadeSteps - 1) {
        fade.step = kFadeSteps;
        fade.active = false;
    }
}

void clear_screen(Runtime& rt, std::int32_t s) {
    if (!is_screen(s)) return;
    fill_screen(screen_pixels(rt, s), kBlack);
    begin_fresh_screen(rt, s);
    mark_display_changed(rt);
}

// Leaves the text cursor, the fade and the display mark alone, since choosing a drawing target
// changes no pixel.
void select_screen(Runtime& rt, std::int32_t s) {
    if (is_screen(s)) rt.screens.current = s;
}

void show_picture(Runtime& rt, std::int32_t slot, std::int32_t s) {
    if (slot < 0 || slot >= kPictureSlots || !is_screen(s)) return;
    const PictureSlot& picture = rt.screens.pictures[slot];
    // Tested before anything is written, so an empty slot leaves the Screen and the current
    // selection as they were.
    if (!picture.loaded || picture.image.pixels == nullptr) return;
    const Image& image = picture.image;
    std::uint32_t* target = screen_pixels(rt, s);
    fill_screen(target, kBlack);
    // A smaller picture sits at the top left with black around it; a larger one loses its right
    // and bottom parts.
    const std::int32_t rows = std::clamp(image.height, 0, kScreenHeight);
    const std::int32_t columns = std::clamp(image.width, 0, kScreenWidth);
    for (std::int32_t row = 0; row < rows; ++row) {
        // The row stride is the picture's full width, not the clipped column count, or rows of a
        // wide picture would shear.
        const std::uint32_t* source = image.pixels + static_cast<std::int64_t>(row) * image.width;
        std::uint32_t* line = target + row * kScreenWidth;
        // The picture is copied whole: its alpha is dropped, never used as a mask.
        for (std::int32_t column = 0; column < columns; ++column) line[column] = source[column] & 0x00FFFFFFu;
    }
    begin_fresh_screen(rt, s);
    mark_display_changed(rt);
}

// Unlike clear_screen, this leaves a fade as it is, even when Screen 1 is current.
void clear_current_screen(Runtime& rt) {
    if (!is_screen(rt.screens.current)) return;
    fill_screen(screen_pixels(rt, rt.screens.current), kBlack);
    home_cursor(rt);
    mark_display_changed(rt);
}

void set_fill_color(Runtime& rt, std::uint32_t color) { rt.screens.fill_color = color & 0x00FFFFFFu; }

void fill_box(Runtime& rt, Box box) {
    const auto [x1, y1, x2, y2] = box;
    if (!is_screen(rt.screens.current)) return;
    // Corners are sorted before clamping: x1 = 330 and x2 = -5 fill columns 0 to 319, while 330
    // and 340 give left 330 and right 319, which is empty.
    const std::int32_t left = std::max(std::min(x1, x2), 0);
    const std::int32_t right = std::min(std::max(x1, x2), kScreenWidth - 1);
    const std::int32_t top = std::max(std::min(y1, y2), 0);
    const std::int32_t bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    if (left > right || top > bottom) return;
    std::uint32_t* pixels = screen_pixels(rt, rt.screens.current);
    for (std::int32_t row = top; row <= bottom; ++row) {
        // The added 1 turns the inclusive right column into the exclusive end std::fill expects.
        std::fill(pixels + row * kScreenWidth + left, pixels + row * kScreenWidth + right + 1, rt.screens.fill_color);
    }
    mark_display_changed(rt);
}

void copy_box(Runtime& rt, std::int32_t from, Box box, std::int32_t to, Point at) {
    const auto [x1, y1, x2, y2] = box;
    const auto [x, y] = at;
    if (!is_screen(from) || !is_screen(to)) return;
    // A pixel moves only when both its source and its target lie on the Screen.
    const std::int64_t dx = static_cast<std::int64_t>(x) - x1;
    const std::int64_t dy = static_cast<std::int64_t>(y) - y1;
    const std::int64_t row_begin = std::max<std::int64_t>({y1, 0, -dy});
    const std::int64_t row_end = std::min<std::int64_t>({y2, kScreenHeight, kScreenHeight - dy});
    // Columns 10 to 50 copied to x = 300 have dx = 290, so the end becomes min(50, 320, 30) = 30
    // and columns 10 to 29 land on 300 to 319. The -dx bound does the same at the left edge.
    const std::int64_t column_begin = std::max<std::int64_t>({x1, 0, -dx});
    const std::int64_t column_end = std::min<std::int64_t>({x2, kScreenWidth, kScreenWidth - dx});
    if (row_begin >= row_end || column_begin >= column_end) return;
    const std::uint32_t* source = screen_pixels(rt, from);
    std::uint32_t* target = screen_pixels(rt, to);
    // Pixel by pixel, rows downward and each row rightward, reading each pixel
    // just before writing it: an overlapping copy on one Screen smears the same
    // way every time, which memmove would not.
    for (std::int64_t row = row_begin; row < row_end; ++row) {
        const std::int64_t source_row = row * kScreenWidth;
        // Folding dx in lets one column index serve both sides. The value can be negative alone,
        // but column_begin is at least -dx, so the sum stays on the row.
        const std::int64_t target_row = (row + dy) * kScreenWidth + dx;
        for (std::int64_t column = column_begin; column < column_end; ++column) {
            target[target_row + column] = source[source_row + column];
        }
    }
    mark_display_changed(rt);
}

void draw_frame(Runtime& rt, std::int32_t x, std::int32_t y, std::int32_t k) {
    const Image* image = drawable_frame(rt.screens, k);
    if (image == nullptr || !is_screen(rt.screens.current)) return;
    stamp_image(screen_pixels(rt, rt.screens.current), *image, x, y);
    mark_display_changed(rt);
}

// Keeps the current step, so a call during a fade carries on from that darkness at the new pace.
// No display mark is needed here: tick_update sets it when the step moves.
void fade_out(Runtime& rt, std::int32_t ticks_per_step) {
    Fade& fade = rt.screens.fade;
    fade.active = true;
    fade.ticks_per_step = ticks_per_step < 2 ? 1 : ticks_per_step;
    fade.countdown = fade.ticks_per_step;
    // The listener gets the raw argument, which may be zero or negative, not the value raised to
    // 1.
    if (rt.events) rt.events->on_fade(ticks_per_step);
}

}  // namespace quobble
