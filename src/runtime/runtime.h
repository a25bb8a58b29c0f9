// The game runtime's whole state: everything the scripts draw on and read.
// One plain struct, owned by the host and passed explicitly; several can live
// side by side (tests do that).
#pragma once

#include <cstdint>

#include "runtime/input.h"
#include "runtime/random.h"
#include "runtime/screens.h"
#include "runtime/sprites.h"
#include "runtime/text.h"

namespace quobble {

class EventSink;

struct Runtime {
    Screens screens;
    Sprites sprites;
    TextState text;
    Font font;
    Pointer pointer;
    Input input;
    Random random;
    EventSink* events = nullptr;  // not owned; may be null
    // Set by every operation that changes what compose_frame shows (drawing,
    // text, sprites, animation, fade, pointer); the host composes a frame
    // only while it is set, so a still screen costs nothing.
    bool display_changed = true;
};

inline void mark_display_changed(Runtime& rt) { rt.display_changed = true; }

// Whether the shown picture may have changed since the last call; clears the flag.
inline bool take_display_change(Runtime& rt) {
    const bool changed = rt.display_changed;
    rt.display_changed = false;
    return changed;
}

// The reset every game load performs: Screens black, current Screen 1, no
// sprites, no animation, no zones, no fade, text and pointer reset. The key
// queue, the mouse state, the tick counter and the random generator stay.
void reset_runtime(Runtime& rt);

// The idle clock: the tick counter, counted up by every tick. A script
// restarts it when the child last acted (or an event last happened) and
// reads how many ticks have passed since.
inline void restart_idle_clock(Runtime& rt) { rt.screens.tick_counter = 0; }
inline std::int32_t idle_ticks(const Runtime& rt) { return rt.screens.tick_counter; }

// The per-tick update run on the main side after each tick: tick counter,
// fade step, animation channels. A fade step or a sprite frame that moves on
// marks the display changed.
void tick_update(Runtime& rt);

}  // namespace quobble
