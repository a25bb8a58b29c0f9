#include "engine/host_input.h"

#include "runtime/input.h"

namespace quobble {

namespace {

// Each followed one by one, in the order a tick reads them.
constexpr std::uint32_t kSources[] = {kLeftButton, kRightButton, kEscapeSource};

void press_source(HostInput& input, std::uint32_t source) {
    if ((input.held & source) != 0) return;  // a key repeat, or a press reported twice
    input.held |= source;
    input.unseen_presses |= source;
    input.press_x = input.mouse_x;
    input.press_y = input.mouse_y;
}

void release_source(HostInput& input, std::uint32_t source) {
    if ((input.held & source) == 0) return;
    input.held &= ~source;
    if ((input.seen_held & source) != 0) input.unseen_releases |= source;
}

// The snapshot's buttons for a set of sources: Escape reads as the right button.
std::uint32_t buttons_of(std::uint32_t sources) {
    return (sources & kMouseSources) | ((sources & kEscapeSource) != 0 ? kRightButton : 0u);
}

}  // namespace

// Releases come first: a source the last tick read as held and released since
// reads as released now, and a press the game has not seen waits a tick when
// the button it reads as is being shown released. Then every unseen press
// shows, and the rest read as they are now.
TickInput take_tick_input(HostInput& input) {
    const std::uint32_t released_now = input.unseen_releases;
    input.unseen_releases = 0;
    std::uint32_t shown = 0;
    bool shows_a_past_press = false;
    for (const std::uint32_t source : kSources) {
        if ((released_now & source) != 0) continue;
        if ((input.unseen_presses & source) != 0) {
            if ((buttons_of(source) & buttons_of(released_now)) != 0) continue;
            input.unseen_presses &= ~source;
            shown |= source;
            if ((input.held & source) == 0) shows_a_past_press = true;
        } else if ((input.held & source) != 0) {
            shown |= source;
        }
    }
    input.seen_held = shown;
    const std::uint32_t buttons = buttons_of(shown);
    // A click that is over already is shown where it was pressed, not where
    // the mouse went after it.
    if (shows_a_past_press) return TickInput{input.press_x, input.press_y, buttons};
    return TickInput{input.mouse_x, input.mouse_y, buttons};
}

void move_mouse(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y) {
    map_mouse(letterbox, client_x, client_y, &input.mouse_x, &input.mouse_y);
}

bool press_button(HostInput& input, const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y,
                  std::uint32_t button, bool down) {
    move_mouse(input, letterbox, client_x, client_y);
    const std::uint32_t source = button & kMouseSources;
    if (source == 0) return (input.held & kMouseSources) != 0;  // a button the game does not use
    if (down) {
        press_source(input, source);
    } else {
        release_source(input, source);
    }
    return (input.held & kMouseSources) != 0;
}

void press_escape(HostInput& input, bool down) {
    if (down) {
        press_source(input, kEscapeSource);
    } else {
        release_source(input, kEscapeSource);
    }
}

void release_all(HostInput& input) {
    for (const std::uint32_t source : kSources) release_source(input, source);
}

void type_character(Runtime& rt, std::uint32_t character) {
    if (character == 13 || (character >= 32 && character <= 126)) push_key(rt, character);
}

bool over_picture(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y) {
    return client_x >= letterbox.left && client_x < letterbox.right && client_y >= letterbox.top &&
           client_y < letterbox.bottom;
}

}  // namespace quobble
