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
};

// The reset every game load performs: Screens black, current Screen 1, no
// sprites, no animation, no zones, no fade, text and pointer reset. The key
// queue, the mouse state, the tick counter and the random generator stay.
void reset_runtime(Runtime& rt);

// The per-tick update run on the main side after each tick: tick counter,
// fade step, animation channels.
void tick_update(Runtime& rt);

}  // namespace quobble
