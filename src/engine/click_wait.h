// The one way a script waits for the child's click on a zone: every pass
// gives up a tick, an idle remark comes when the idle clock reads exactly the
// game's idle time, the right button alone leaves and the left button alone
// over an accepted zone chooses it. The menu and every game wait with it.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace quobble {

inline constexpr std::int32_t kNoClick = 0;  // the right button alone ended the wait

struct ClickWait {
    std::int32_t idle_ticks = 0;  // the idle clock's reading that makes a remark; 0: no remarks
    bool right_leaves = true;     // the right button alone (or Escape) ends the wait with kNoClick
    // Where the zone is read: by default after the tick, from the same
    // snapshot as the buttons. Go Troll's table reads it before the tick (and
    // the right button too), then takes the left button of the next tick with
    // that zone: its rules are written so, and its runs stay as they were.
    bool zone_before_tick = false;
};

inline bool any_zone(std::int32_t zone) { return zone != 0; }
inline void nothing_each_pass() {}
inline void no_remark() {}

// Returns the chosen zone, or kNoClick. `accepts(zone)` filters the zones
// that count; `each_pass()` runs once a pass before the idle check (Go Troll
// draws its remark there); `remark()` says a remark and restarts the idle
// clock if the game wants it restarted.
template <class Accepts, class EachPass, class Remark>
std::int32_t wait_for_click(Engine& engine, const ClickWait& wait, Accepts&& accepts, EachPass&& each_pass,
                            Remark&& remark) {
    Runtime& rt = engine.rt;
    for (;;) {
        if (!wait.zone_before_tick) poll_yield(engine);
        const std::int32_t zone = zone_at_mouse(rt);
        each_pass();
        if (wait.idle_ticks != 0 && idle_ticks(rt) == wait.idle_ticks) remark();
        if (wait.right_leaves && right_alone(mouse_buttons(rt))) return kNoClick;
        if (wait.zone_before_tick) poll_yield(engine);
        if (left_alone(mouse_buttons(rt)) && accepts(zone)) return zone;
    }
}

// The usual wait: any zone, an idle remark at `idle_ticks`, counted from now.
template <class Remark>
std::int32_t wait_for_click(Engine& engine, std::int32_t idle_ticks_for_remark, Remark&& remark) {
    restart_idle_clock(engine.rt);
    return wait_for_click(engine, ClickWait{idle_ticks_for_remark}, any_zone, nothing_each_pass, remark);
}

}  // namespace quobble
