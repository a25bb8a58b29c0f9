// Screens, picture slots, frame images, the fill colour, the fade and the tick counter.
//
// Three 320x200 Screens of 0x00RRGGBB pixels. Screen 1 is always the one shown;
// 0 and 2 are work surfaces. The current Screen receives all drawing and text.
#pragma once

#include <cstdint>

#include "runtime/box.h"

namespace quobble {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
inline constexpr int kScreenCount = 3;
inline constexpr int kPictureSlots = 16;
inline constexpr int kMaxFrameImages = 64;
inline constexpr int kFadeSteps = 15;  // step 15 is black: 17 x 15 = 255 off every component
inline constexpr int kFadePerStep = 17;

// A decoded picture: width x height pixels 0xAARRGGBB, rows top to bottom.
// The pixels are not owned here: game loading registers them in the free list.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint32_t* pixels = nullptr;
};

struct PictureSlot {
    Image image;
    bool loaded = false;
};

struct Fade {
    bool active = false;
    std::int32_t step = 0;           // 0 full brightness .. 15 black
    std::int32_t ticks_per_step = 1;
    std::int32_t countdown = 0;
};

struct Screens {
    std::uint32_t pixels[kScreenCount][kScreenPixels] = {};
    std::int32_t current = 1;
    PictureSlot pictures[kPictureSlots] = {};
    Image frames[kMaxFrameImages + 1] = {};  // frame images 1..64; index 0 unused
    std::int32_t frame_count = 0;
    std::uint32_t fill_color = 0;
    Fade fade;
    std::int32_t tick_counter = 0;
};

struct Runtime;

// Returns frame image k when 1 <= k <= frame_count and it has pixels (height
// above 0); null otherwise, so callers never draw a missing image.
const Image* drawable_frame(const Screens& screens, std::int32_t k);

// Writes a pixel 0xAARRGGBB over a 0x00RRGGBB pixel: opaque when alpha >= 128, else skipped.
inline void blend_alpha_128(std::uint32_t& target, std::uint32_t source) {
    if (source & 0x80000000u) target = source & 0x00FFFFFFu;
}

// Stamps an image onto a 320x200 surface with its top-left pixel at (x, y),
// pixel by pixel with the alpha-128 rule, clipped to the surface.
void stamp_image(std::uint32_t* surface, const Image& image, std::int32_t x, std::int32_t y);

void reset_screens(Screens& screens);  // the game-load reset (keeps the tick counter)
void step_fade(Fade& fade);            // one tick of the fade, part of tick_update

// Script operations. Out-of-range Screen, slot and frame numbers are ignored;
// all drawing is clipped pixel by pixel.
void clear_screen(Runtime& rt, std::int32_t s);
void select_screen(Runtime& rt, std::int32_t s);
void show_picture(Runtime& rt, std::int32_t slot, std::int32_t s);
void clear_current_screen(Runtime& rt);
void set_fill_color(Runtime& rt, std::uint32_t color);
// Both corners included, in either order.
void fill_box(Runtime& rt, Box box);
// Rows y1..y2-1 and columns x1..x2-1 of Screen `from` (end excluded) to Screen
// `to` with the box's first corner at `at`; reversed corners copy nothing.
void copy_box(Runtime& rt, std::int32_t from, Box box, std::int32_t to, Point at);
void draw_frame(Runtime& rt, std::int32_t x, std::int32_t y, std::int32_t k);
void fade_out(Runtime& rt, std::int32_t ticks_per_step);

}  // namespace quobble
