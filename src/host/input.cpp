/*
 * Turns SDL events into the engine's input: pointer, button and Escape state gathers in host.input
 * until a tick takes it, while characters go straight to the runtime through type_character.
 * pump_events drains SDL's queue into handle_event, which picks a helper by event type. The main
 * loop does this before each pass, so a pass's ticks see what arrived before it.
 */
#include "host.h"

namespace quobble::host {

namespace {

void map_position(Host& host, std::int32_t client_x, std::int32_t client_y) {
    move_mouse(host.input, host.letterbox, client_x, client_y);
    update_cursor(host, client_x, client_y);
}

std::uint32_t button_bit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return kLeftButton;
    if (button == SDL_BUTTON_RIGHT) return kRightButton;
    return 0;
}

void press(Host& host, const SDL_MouseButtonEvent& event, bool down) {
    const bool held = press_button(host.input, host.letterbox, event.x, event.y, button_bit(event.button), down);
    update_cursor(host, event.x, event.y);
    // While a button is held, the capture keeps motion and release events coming from outside the
    // window; without it a button let go out there could stay down.
    SDL_CaptureMouse(held ? SDL_TRUE : SDL_FALSE);
}

void key_down(Host& host, const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_ESCAPE) {
        press_escape(host.input, true);
    } else if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
        set_fullscreen(host, !host.fullscreen);  // every key repeat toggles again
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // SDL sends no text event for Enter, so its character, 13, is entered here; with Alt held,
        // the branch above has already taken the key.
        type_character(host.engine->rt, 13);
    }
}

// Typed text arrives as UTF-8: its bytes beyond ASCII are dropped there.
void typed(Host& host, const char* text) {
    for (const char* c = text; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        type_character(host.engine->rt, byte);
    }
}

void window_event(Host& host, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A release that happens while another window has the focus may never arrive here, so
            // whatever is held is let go now.
            release_all(host.input);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            present_frame(host);  // the frame on screen again; nothing is composed
            break;
        default:
            break;
    }
}

}  // namespace

void handle_event(Host& host, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            host.closed = true;
            break;
        case SDL_WINDOWEVENT:
            window_event(host, event.window);
            break;
        case SDL_MOUSEMOTION:
            map_position(host, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            press(host, event.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            press(host, event.button, false);
            break;
        case SDL_KEYDOWN:
            key_down(host, event.key);
            break;
        case SDL_KEYUP:
            // Escape is the one key kept as held state, so no other needs its key-up.
            if (event.key.keysym.sym == SDLK_ESCAPE) press_escape(host.input, false);
            break;
        case SDL_TEXTINPUT:
            typed(host, event.text.text);
            break;
        default:
            break;
    }
}

void pump_events(Host& host) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(host, event);
}

}  // namespace quobble::host
