// The per-tick input snapshot, the key queue and the click zones.
#pragma once

#include <cstdint>

#include "runtime/box.h"

namespace quobble {

inline constexpr int kKeyRingSize = 32;

// The snapshot's button bits: the left button, and the right button or Escape.
inline constexpr std::uint32_t kLeftButton = 1;
inline constexpr std::uint32_t kRightButton = 2;

// What the buttons of mouse_buttons() mean to a script. A click is a button
// alone: the left one with the right held (or the other way round) is neither.
constexpr bool left_alone(std::int32_t buttons) { return static_cast<std::uint32_t>(buttons) == kLeftButton; }
constexpr bool right_alone(std::int32_t buttons) { return static_cast<std::uint32_t>(buttons) == kRightButton; }
// The left button down, whatever the right one does: what skips a scene.
constexpr bool left_down(std::int32_t buttons) { return (static_cast<std::uint32_t>(buttons) & kLeftButton) != 0; }
inline constexpr int kZoneCount = 64;  // zones 1..63 are usable

struct InputSnapshot {
    std::int32_t mouse_x = 160;
    std::int32_t mouse_y = 100;
    std::uint32_t buttons = 0;
};

struct KeyQueue {
    std::uint8_t keys[kKeyRingSize] = {};
    std::uint32_t write = 0;
    std::uint32_t read = 0;
};

// Click zones 1..63: a bit for each zone that is set, and each zone's box
// (its far corner inside). A waiting script looks up the zone under the
// mouse every tick; reading the set bits first keeps that lookup to the boxes
// of the zones in use, a few cache lines, not all sixty-three.
struct Zones {
    std::uint64_t set = 0;  // bit n: zone n is set
    Box boxes[kZoneCount] = {};
};
static_assert(kZoneCount <= 64, "one bit per zone in Zones::set");

struct Input {
    InputSnapshot snapshot;
    KeyQueue keys;
    Zones zones;
};

struct Runtime;

// Host side: the tick's snapshot (clamped here) and typed characters.
void set_mouse_state(Runtime& rt, std::int32_t x, std::int32_t y, std::uint32_t buttons);
void push_key(Runtime& rt, std::uint32_t code);

// Script side.
std::int32_t mouse_buttons(const Runtime& rt);  // 0..3: kLeftButton | kRightButton
std::int32_t mouse_x_128(const Runtime& rt);
std::int32_t mouse_y_50(const Runtime& rt);
std::uint8_t read_key(Runtime& rt);  // 0 when the queue is empty
void flush_keys(Runtime& rt);
void clear_zones(Runtime& rt);
void set_zone(Runtime& rt, std::int32_t n, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void remove_zone(Runtime& rt, std::int32_t n);
bool zone_is_set(const Runtime& rt, std::int32_t n);
std::int32_t zone_at_mouse(const Runtime& rt);  // lowest-numbered set zone under the mouse, or 0

}  // namespace quobble
