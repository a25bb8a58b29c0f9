/*
 * Holds the input that scripts ask about: the latest mouse state, a ring of typed keys and a set
 * of numbered click zones, all inside the Runtime. set_mouse_state and push_key feed it; the other
 * functions answer from what is stored or change the keys and zones. A zone query tests the stored
 * mouse position, so it is only as fresh as the last set_mouse_state.
 */
#include "runtime/input.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "runtime/runtime.h"
#include "runtime/screens.h"

namespace quobble {

namespace {

// Number 0 is kept out because zone_at_mouse returns it for "no zone".
bool is_zone(std::int32_t n) { return n >= 1 && n < kZoneCount; }

std::uint32_t next_key_index(std::uint32_t index) { return (index + 1) % kKeyRingSize; }

std::uint64_t zone_bit(std::int32_t n) { return std::uint64_t{1} << n; }

bool contains(const Box& box, std::int32_t x, std::int32_t y) {
    return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2;
}

}  // namespace

void set_mouse_state(Runtime& rt, std::int32_t x, std::int32_t y, std::uint32_t buttons) {
    InputSnapshot& snapshot = rt.input.snapshot;
    // Keeps the position on the frame even when a captured mouse maps outside it: -5 becomes 0 and
    // 400 becomes 319.
    const std::int32_t clamped_x = std::clamp(x, 0, kScreenWidth - 1);
    const std::int32_t clamped_y = std::clamp(y, 0, kScreenHeight - 1);
    // The pointer is drawn at the mouse position.
    if (clamped_x != snapshot.mouse_x || clamped_y != snapshot.mouse_y) mark_display_changed(rt);
    snapshot.mouse_x = clamped_x;
    snapshot.mouse_y = clamped_y;
    snapshot.buttons = buttons;
}

void push_key(Runtime& rt, std::uint32_t code) {
    KeyQueue& queue = rt.input.keys;
    // One slot always stays free so that a full ring differs from an empty one.
    const std::uint32_t next = next_key_index(queue.write);
    // A full ring drops the new key and keeps the older ones, so it holds at most kKeyRingSize - 1
    // keys.
    if (next == queue.read % kKeyRingSize) return;
    queue.keys[queue.write % kKeyRingSize] = static_cast<std::uint8_t>(code & 0xFFu);
    queue.write = next;
}

std::int32_t mouse_buttons(const Runtime& rt) { return static_cast<std::int32_t>(rt.input.snapshot.buttons & 3u); }

// The stored 0..319 is reported as 128..447; mouse_y_50 likewise turns 0..199 into 50..249.
std::int32_t mouse_x_128(const Runtime& rt) { return rt.input.snapshot.mouse_x + 128; }

std::int32_t mouse_y_50(const Runtime& rt) { return rt.input.snapshot.mouse_y + 50; }

std::uint8_t read_key(Runtime& rt) {
    KeyQueue& queue = rt.input.keys;
    // Equal indices mean an empty ring, reported as 0 without moving the read index.
    if (queue.read % kKeyRingSize == queue.write % kKeyRingSize) return 0;
    const std::uint8_t key = queue.keys[queue.read % kKeyRingSize];
    queue.read = next_key_index(queue.read);
    return key;
}

// Catching up with the write index empties the ring; the old bytes stay but are no longer reached.
void flush_keys(Runtime& rt) { rt.input.keys.read = rt.input.keys.write; }

void clear_zones(Runtime& rt) { rt.input.zones = Zones{}; }

void set_zone(Runtime& rt, std::int32_t n, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!is_zone(n)) return;
    // Corners are stored as given. With x1 > x2 or y1 > y2 the zone counts as set, yet contains
    // never matches it.
    rt.input.zones.boxes[n] = Box{x1, y1, x2, y2};
    rt.input.zones.set |= zone_bit(n);
}

void remove_zone(Runtime& rt, std::int32_t n) {
    // Only the bit is cleared; the box stays behind, unread until set_zone writes it again.
    if (is_zone(n)) rt.input.zones.set &= ~zone_bit(n);
}

bool zone_is_set(const Runtime& rt, std::int32_t n) { return is_zone(n) && (rt.input.zones.set & zone_bit(n)) != 0; }

std::int32_t zone_at_mouse(const Runtime& rt) {
    const InputSnapshot& snapshot = rt.input.snapshot;
    const Zones& zones = rt.input.zones;
    // Lowest set bit first: the lowest-numbered zone wins where zones overlap.
    for (std::uint64_t left = zones.set; left != 0; left &= left - 1) {
        // With zones 1 and 3 set the bits are 1010: this gives 1, the loop step clears that bit,
        // and the next pass gives 3.
        const auto n = static_cast<std::int32_t>(std::countr_zero(left));
        if (contains(zones.boxes[n], snapshot.mouse_x, snapshot.mouse_y)) return n;
    }
    return 0;
}

}  // namespace quobble
