/*
 * Turns setting descriptions into points and colours, and builds the mouth's animation. A point
 * starts from its defaults, which stand when the key is absent.
 */
#include "games/common/game_look.h"

#include "engine/game_text.h"

namespace quobble {

Point read_point(const Engine& engine, const SettingPoint& setting) {
    Point point{setting.x, setting.y};
    get_setting_pair(engine, setting.key, &point.x, &point.y);
    return point;
}

std::uint32_t read_colour(const Engine& engine, const ColourSetting& setting) {
    return get_color(engine, setting.key, setting.fallback);
}

MouthSprite make_mouth(std::int32_t sprite, std::int32_t channel, Point at, std::int32_t first_talking,
                       std::int32_t shown_first) {
    // The frame images must be consecutive: 1 gives 1, 2, 3 and 4, a 20-tick round.
    const std::int32_t m = first_talking;
    constexpr std::int32_t t = kTalkingFrameTicks;
    return MouthSprite{sprite, channel, at.x, at.y, shown_first, {{m, t}, {m + 1, t}, {m + 2, t}, {m + 3, t}}};
}

}  // namespace quobble
