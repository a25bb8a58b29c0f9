#include "runtime/sprites.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "runtime/runtime.h"

namespace quobble {

namespace {

bool is_sprite(std::int32_t n) { return n >= 0 && n < kSpriteCount; }
bool is_channel(std::int32_t c) { return c >= 0 && c < kChannelCount; }
std::uint32_t channel_bit(std::int32_t c) { return std::uint32_t{1} << c; }

// The current entry stays for max(delay, 1) ticks: the countdown is reloaded
// with the raw delay and a value of 1 or less moves on at the next tick.
void advance_channel(AnimationChannel& channel) {
    if (!channel.started) {
        channel.started = true;
        channel.position = 0;
        channel.countdown = channel.delays[0];
        return;
    }
    const std::int32_t before = channel.countdown;
    channel.countdown = before - 1;
    if (before > 1) return;
    channel.position = (channel.position + 1) % static_cast<std::uint32_t>(channel.count);
    channel.countdown = channel.delays[channel.position];
}

// True when the channel gave a shown sprite another frame. A hidden one
// takes its frames all the same but changes nothing on the screen: a
// talking mouth hidden at the end of a line keeps its channel running.
bool step_channel(AnimationChannel& channel, Sprite (&sprites)[kSpriteCount]) {
    if (channel.count <= 0) return false;
    advance_channel(channel);
    if (channel.sprite >= static_cast<std::uint32_t>(kSpriteCount)) return false;
    Sprite& sprite = sprites[channel.sprite];
    const std::int32_t before = sprite.frame;
    sprite.frame = channel.frames[channel.position];
    return sprite.shown && sprite.frame != before;
}

// A sprite takes part in drawing and collisions only when shown with a frame
// image that exists.
const Image* sprite_image(const Runtime& rt, std::int32_t n) {
    const Sprite& sprite = rt.sprites.sprites[n];
    if (!sprite.shown) return nullptr;
    return drawable_frame(rt.screens, sprite.frame);
}

struct Placed {
    const Image* image;
    std::int64_t x;
    std::int64_t y;
};

// Whether two placed images share a pixel that is opaque in both, in unbounded
// Screen coordinates (nothing is clipped to the Screen).
bool opaque_overlap(const Placed& a, const Placed& b) {
    const std::int64_t left = std::max(a.x, b.x);
    const std::int64_t right = std::min(a.x + a.image->width, b.x + b.image->width);
    const std::int64_t top = std::max(a.y, b.y);
    const std::int64_t bottom = std::min(a.y + a.image->height, b.y + b.image->height);
    for (std::int64_t y = top; y < bottom; ++y) {
        const std::int64_t row_a = (y - a.y) * a.image->width - a.x;
        const std::int64_t row_b = (y - b.y) * b.image->width - b.x;
        for (std::int64_t x = left; x < right; ++x) {
            if (a.image->pixels[row_a + x] & b.image->pixels[row_b + x] & 0x80000000u) return true;
        }
    }
    return false;
}

}  // namespace

void reset_sprites(Sprites& sprites) {
    sprites = Sprites{};
}

bool step_channels(Sprites& sprites) {
    // In channel order, so when two channels drive one sprite the higher one wins.
    bool changed = false;
    for (std::uint32_t left = sprites.running; left != 0; left &= left - 1) {
        AnimationChannel& channel = sprites.channels[std::countr_zero(left)];
        changed = step_channel(channel, sprites.sprites) || changed;
    }
    return changed;
}

void show_sprite(Runtime& rt, std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t frame) {
    if (!is_sprite(n)) return;
    Sprite& sprite = rt.sprites.sprites[n];
    const Sprite wanted{true, x, y, frame};
    if (sprite == wanted) return;
    sprite = wanted;
    mark_display_changed(rt);
}

void hide_sprite(Runtime& rt, std::int32_t n) {
    if (!is_sprite(n) || !rt.sprites.sprites[n].shown) return;
    rt.sprites.sprites[n].shown = false;
    mark_display_changed(rt);
}

void hide_all_sprites(Runtime& rt) {
    bool any_shown = false;
    for (auto& sprite : rt.sprites.sprites) {
        any_shown = any_shown || sprite.shown;
        sprite.shown = false;
    }
    if (any_shown) mark_display_changed(rt);
}

void start_animation(Runtime& rt, std::int32_t channel, std::uint32_t sprite, const FramePair* pairs,
                     std::int32_t count) {
    if (!is_channel(channel)) return;
    AnimationChannel& target = rt.sprites.channels[channel];
    target = AnimationChannel{};
    target.sprite = sprite;
    target.count = std::min(count, kChannelEntries);
    const std::int32_t copied = pairs == nullptr ? 0 : std::max(target.count, 0);
    if (pairs == nullptr) target.count = 0;  // nothing to play: the channel runs idle
    for (std::int32_t i = 0; i < copied; ++i) {
        target.frames[i] = pairs[i].frame;
        target.delays[i] = pairs[i].delay;
    }
    rt.sprites.running |= channel_bit(channel);
}

void stop_animation(Runtime& rt, std::int32_t channel) {
    if (is_channel(channel)) rt.sprites.running &= ~channel_bit(channel);
}

bool channel_running(const Sprites& sprites, std::int32_t channel) {
    return is_channel(channel) && (sprites.running & channel_bit(channel)) != 0;
}

std::int32_t sprite_hits_any(const Runtime& rt, std::int32_t n) {
    if (!is_sprite(n)) return 0;
    const Image* image = sprite_image(rt, n);
    if (image == nullptr) return 0;
    const Sprite& sprite = rt.sprites.sprites[n];
    const Placed self{image, sprite.x, sprite.y};
    for (std::int32_t m = 0; m < kSpriteCount; ++m) {
        if (m == n) continue;
        const Image* other_image = sprite_image(rt, m);
        if (other_image == nullptr) continue;
        const Sprite& other = rt.sprites.sprites[m];
        if (opaque_overlap(self, Placed{other_image, other.x, other.y})) return -1;
    }
    return 0;
}

}  // namespace quobble
