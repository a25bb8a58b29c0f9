// What a desktop program gathers from its window between ticks, kept the same
// way by every host: the latest mouse position in 320x200 coordinates, the
// held buttons and Escape, and the typed characters the key queue takes.
#pragma once

#include <cstdint>

#include "engine/tick.h"
#include "runtime/display.h"

namespace quobble {

struct Runtime;

inline constexpr std::uint32_t kLeftButton = 1;
inline constexpr std::uint32_t kRightButton = 2;

struct HostInput {
    std::int32_t mouse_x = 160;  // latest position in 320x200 coordinates, not clamped
    std::int32_t mouse_y = 100;
    std::uint32_t buttons = 0;   // kLeftButton | kRightButton
    bool escape_held = false;
};

// The tick's snapshot: Escape reads as the right button.
TickInput tick_input(const HostInput& input);

// A client-area position mapped through the letterbox; left alone when the
// letterbox is empty.
void move_mouse(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y);

// A button pressed or released at a client position. Returns whether any
// button is still held: while one is, the window keeps the mouse captured so
// that a release outside it still arrives and no button stays stuck down.
bool press_button(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y,
                  std::uint32_t button, bool down);

// Another window took the focus: nothing stays held.
void release_all(HostInput& input);

// A typed character: Enter (13) and printable ASCII go to the key queue,
// everything else (Tab, Backspace, Escape, accented letters) is dropped.
void type_character(Runtime& rt, std::uint32_t character);

// Whether a client position lies on the picture, where the game draws its
// own pointer and the system's cursor is hidden.
bool over_picture(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y);

}  // namespace quobble
