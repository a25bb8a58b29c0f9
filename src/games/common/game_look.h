// The look every game reads from its game.txt: places as [settings] pairs and
// colours as [colors] keys, each with the default the game uses without them;
// Mummy's talking mouth.
#pragma once

#include <cstdint>

#include "games/common/speaker.h"
#include "runtime/box.h"

namespace quobble {

struct Engine;

// A place read from [settings] as the pair "key = x y", or (x, y) without it.
struct SettingPoint {
    const char* key;
    std::int32_t x;
    std::int32_t y;
};

// A [colors] key and the colour used when game.txt lacks it.
struct ColourSetting {
    const char* key;
    std::uint32_t fallback;
};

Point read_point(const Engine& engine, const SettingPoint& setting);
std::uint32_t read_colour(const Engine& engine, const ColourSetting& setting);

// Every talking shape of Mummy's mouth (and the bangman troll's fidget) stays
// this many ticks.
inline constexpr std::int32_t kTalkingFrameTicks = 5;

// Mummy's mouth: `sprite` on animation `channel` at `at`, talking with the
// four frame images from `first_talking` on, showing `shown_first` until the
// animation's first update.
MouthSprite make_mouth(std::int32_t sprite, std::int32_t channel, Point at, std::int32_t first_talking,
                       std::int32_t shown_first);

}  // namespace quobble
