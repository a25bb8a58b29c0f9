#include "host.h"

namespace quobble::host {

namespace {

void map_position(Host& host, std::int32_t client_x, std::int32_t client_y) {
    map_mouse(host.letterbox, client_x, client_y, &host.input.mouse_x, &host.input.mouse_y);
    update_cursor(host, client_x, client_y);
}

std::uint32_t button_bit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// While a button is held the mouse stays captured, so a release outside the
// window still reaches us and no button stays stuck down.
void press(Host& host, const SDL_MouseButtonEvent& event, bool down) {
    map_position(host, event.x, event.y);
    const std::uint32_t bit = button_bit(event.button);
    if (down) {
        host.input.buttons |= bit;
    } else {
        host.input.buttons &= ~bit;
    }
    SDL_CaptureMouse(host.input.buttons != 0 ? SDL_TRUE : SDL_FALSE);
}

void key_down(Host& host, const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_ESCAPE) {
        host.input.escape_held = true;
    } else if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
        set_fullscreen(host, !host.fullscreen);  // every key repeat toggles again
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        push_key(host.engine->rt, 13);
    }
}

// Typed printable ASCII goes to the key queue; everything else is dropped.
void typed(Host& host, const char* text) {
    for (const char* c = text; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 32 && byte <= 126) push_key(host.engine->rt, byte);
    }
}

void window_event(Host& host, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            host.input.buttons = 0;
            host.input.escape_held = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            present_frame(host);  // the last composed frame again; nothing is composed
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
            if (event.key.keysym.sym == SDLK_ESCAPE) host.input.escape_held = false;
            break;
        case SDL_TEXTINPUT:
            typed(host, event.text.text);
            break;
        default:
            break;
    }
}

}  // namespace quobble::host
