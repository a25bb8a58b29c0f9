/*
 * Reads a number from the settings and clamps it, fallback included, to the setting's range;
 * std::clamp needs low to be no greater than high.
 */
#include "games/common/setting_limits.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_text.h"

namespace quobble {

std::int32_t limit_setting(const LimitedSetting& setting, std::int32_t value) {
    return std::clamp(value, setting.low, setting.high);
}

std::int32_t read_limited_setting(const Engine& engine, const LimitedSetting& setting) {
    return limit_setting(setting, get_setting(engine, setting.key, setting.fallback));
}

}  // namespace quobble
