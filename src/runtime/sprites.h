// Sprites drawn over Screen 1 at composition, animation channels that flip
// their frames every tick, and the pixel-exact collision test.
#pragma once

#include <cstdint>

#include "runtime/screens.h"

namespace quobble {

inline constexpr int kSpriteCount = 16;
inline constexpr int kChannelCount = 8;
inline constexpr int kChannelEntries = 16;

struct Sprite {
    bool shown = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t frame = 0;

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

struct FramePair {
    std::int32_t frame;
    std::int32_t delay;
};

struct AnimationChannel {
    std::uint32_t sprite = 0;
    std::int32_t count = 0;
    std::uint32_t position = 0;
    std::int32_t countdown = 0;
    bool started = false;
    std::int32_t frames[kChannelEntries] = {};
    std::int32_t delays[kChannelEntries] = {};
};

// The channels that run are marked in one word: every tick steps them, and
// reading the mark first leaves the idle channels' tables untouched.
struct Sprites {
    Sprite sprites[kSpriteCount] = {};
    std::uint32_t running = 0;  // bit c: channel c runs
    AnimationChannel channels[kChannelCount] = {};
};
static_assert(kChannelCount <= 32, "one bit per channel in Sprites::running");

struct Runtime;

void reset_sprites(Sprites& sprites);
// One tick of every channel, part of tick_update; true when a sprite's frame changed.
bool step_channels(Sprites& sprites);

// Each marks the display changed only when it changes what is shown: a
// script that places a sprite every tick where it already is (a sight on a
// resting mouse) leaves a still screen still.
void show_sprite(Runtime& rt, std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t frame);
void hide_sprite(Runtime& rt, std::int32_t n);
void hide_all_sprites(Runtime& rt);
void start_animation(Runtime& rt, std::int32_t channel, std::uint32_t sprite, const FramePair* pairs,
                     std::int32_t count);
void stop_animation(Runtime& rt, std::int32_t channel);
bool channel_running(const Sprites& sprites, std::int32_t channel);
// -1 when sprite n overlaps another drawable sprite where both images are opaque, else 0.
std::int32_t sprite_hits_any(const Runtime& rt, std::int32_t n);

}  // namespace quobble
