// The [settings] numbers that set an amount of work, a count or a length, each
// with the range the game keeps it in. A value outside it is held at the
// nearer end, so no game.txt can make a game freeze or never end; the data
// check warns about such a value. Places and rectangles are checked by the
// data check against the screen and need no range here.
#pragma once

#include <cstdint>


namespace quobble {

struct Engine;

struct LimitedSetting {
    const char* key;
    std::int32_t fallback;  // when the setting is missing or not a number
    std::int32_t low;
    std::int32_t high;
    const char* what;  // for the data check's warning
};

// The setting's value held within [low, high].
std::int32_t read_limited_setting(const Engine& engine, const LimitedSetting& setting);

// A value as the game takes it: held within [low, high].
std::int32_t limit_setting(const LimitedSetting& setting, std::int32_t value);

}  // namespace quobble
