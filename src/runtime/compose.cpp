#include "runtime/compose.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "runtime/runtime.h"

namespace quobble {

static_assert(kFramePixels == kScreenPixels);

namespace {

void draw_sprites(const Runtime& rt, std::uint32_t* frame) {
    // Ascending order: a higher-numbered sprite covers a lower one.
    for (const Sprite& sprite : rt.sprites.sprites) {
        if (!sprite.shown) continue;
        const Image* image = drawable_frame(rt.screens, sprite.frame);
        if (image != nullptr) stamp_image(frame, *image, sprite.x, sprite.y);
    }
}

// Darkens every component by 17 per step, floored at 0. Working on bytes
// as max(value, amount) - amount keeps the loop a byte-wise maximum and
// subtraction the compiler vectorises; the unused top byte is 0 and stays 0.
void apply_fade(std::int32_t step, std::uint32_t* frame) {
    if (step <= 0) return;
    const auto amount = static_cast<unsigned char>(std::min(step, kFadeSteps) * kFadePerStep);
    auto* bytes = reinterpret_cast<unsigned char*>(frame);
    const std::size_t count = static_cast<std::size_t>(kFramePixels) * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(std::max(bytes[i], amount) - amount);
    }
}

void draw_pointer(const Runtime& rt, std::uint32_t* frame) {
    const Pointer& pointer = rt.pointer;
    if (!pointer.shown || pointer.height <= 0 || pointer.width <= 0) return;
    // The pointer image is built at start-up; a pixel table shorter than its
    // stated size is never read past.
    const std::uint64_t needed = static_cast<std::uint64_t>(pointer.width) * static_cast<std::uint64_t>(pointer.height);
    if (pointer.pixels.size() < needed) return;
    const Image image{pointer.width, pointer.height, pointer.pixels.data()};
    stamp_image(frame, image, rt.input.snapshot.mouse_x, rt.input.snapshot.mouse_y);
}

}  // namespace

void compose_frame(const Runtime& rt, std::uint32_t* frame) {
    // Screen 1 is always the one shown, whichever Screen scripts draw on.
    std::copy_n(rt.screens.pixels[1], kFramePixels, frame);
    draw_sprites(rt, frame);
    apply_fade(rt.screens.fade.step, frame);
    // After the fade, so the pointer stays visible on a black screen.
    draw_pointer(rt, frame);
}

}  // namespace quobble
