// What a desktop or web program gathers from its window between ticks, kept
// the same way by every host: the latest mouse position in 320x200
// coordinates, the held buttons and Escape, and the typed characters the key
// queue takes.
//
// Window events arrive between ticks, and a child's click can begin and end
// before the next tick looks. The host input therefore remembers what the game
// has not seen yet: a press since the last tick reads as held for at least one
// tick, at the place where it happened, and a release of a press the game did
// see reads as released for one tick before a later press shows.
#pragma once

#include <cstdint>

#include "engine/tick.h"
#include "runtime/display.h"
#include "runtime/input.h"

namespace quobble {

struct Runtime;

// The tick snapshot's button bits are kLeftButton and kRightButton (runtime/input.h).
// The sources the host input follows one by one; Escape reads as the right
// button but is pressed and released on its own.
inline constexpr std::uint32_t kEscapeSource = 4;
inline constexpr std::uint32_t kMouseSources = kLeftButton | kRightButton;
inline constexpr std::uint32_t kAllSources = kMouseSources | kEscapeSource;
static_assert((kEscapeSource & kMouseSources) == 0, "Escape needs a bit of its own");

struct HostInput {
    std::int32_t mouse_x = 160;  // latest position in 320x200 coordinates, not clamped
    std::int32_t mouse_y = 100;
    std::uint32_t held = 0;             // sources down now
    std::uint32_t seen_held = 0;        // sources the last tick read as held
    std::uint32_t unseen_presses = 0;   // pressed since the last tick, not yet shown
    std::uint32_t unseen_releases = 0;  // released since the last tick while it read them held
    std::int32_t press_x = 160;         // where the latest unseen press happened
    std::int32_t press_y = 100;
};

// The next tick's snapshot, and the host input moves on to what that tick has
// seen. Call it exactly once per tick. Escape reads as the right button.
TickInput take_tick_input(HostInput& input);

// A client-area position mapped through the letterbox; left alone when the
// letterbox is empty.
void move_mouse(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y);

// A button pressed or released at a client position. Returns whether any
// mouse button is still held: while one is, the window keeps the mouse
// captured so that a release outside it still arrives and no button stays
// stuck down.
bool press_button(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y,
                  std::uint32_t button, bool down);

// Escape pressed or released (key repeats may press it again while held).
void press_escape(HostInput& input, bool down);

// Another window took the focus: nothing stays held. Presses the game has not
// seen yet still show once.
void release_all(HostInput& input);

// A typed character: Enter (13) and printable ASCII go to the key queue,
// everything else (Tab, Backspace, Escape, accented letters) is dropped.
void type_character(Runtime& rt, std::uint32_t character);

// Whether a client position lies on the picture, where the game draws its
// own pointer and the system's cursor is hidden.
bool over_picture(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y);

}  // namespace quobble
