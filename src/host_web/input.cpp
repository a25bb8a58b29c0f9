// The page's input, reported by its script between animation frames: the
// mouse (and a finger, which the page turns into the left or the right
// button), Escape, typed characters, the "back" button beside the picture
// and the picture area's size. Positions are device pixels of the picture
// area, where the letterbox lies.
#include <emscripten/emscripten.h>

#include "host_web.h"
#include "page.h"

using quobble::web::Host;

extern "C" {

// The picture area changed size: the letterbox follows and the canvas is put on it.
EMSCRIPTEN_KEEPALIVE void quobble_resize(Host* host, std::int32_t width, std::int32_t height) {
    host->letterbox = quobble::compute_letterbox(width, height);
    const quobble::Letterbox& box = host->letterbox;
    quobble_page_place_canvas(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

EMSCRIPTEN_KEEPALIVE void quobble_move(Host* host, std::int32_t x, std::int32_t y) {
    quobble::move_mouse(host->input, host->letterbox, x, y);
}

// `button` is 1 (left) or 2 (right).
EMSCRIPTEN_KEEPALIVE void quobble_press(Host* host, std::int32_t x, std::int32_t y, std::uint32_t button,
                                        bool down) {
    quobble::press_button(host->input, host->letterbox, x, y, button & (quobble::kLeftButton | quobble::kRightButton),
                          down);
}

EMSCRIPTEN_KEEPALIVE void quobble_escape(Host* host, bool down) { quobble::press_escape(host->input, down); }

// The "back" button beside the picture sends what Escape and the right
// button send, wherever the pointer is; a quick tap on it is seen like a
// quick click.
EMSCRIPTEN_KEEPALIVE void quobble_back(Host* host, bool down) { quobble::press_escape(host->input, down); }

EMSCRIPTEN_KEEPALIVE void quobble_type(Host* host, std::uint32_t character) {
    quobble::type_character(host->engine->rt, character);
}

// The page lost the focus or was hidden: nothing stays held.
EMSCRIPTEN_KEEPALIVE void quobble_release_all(Host* host) { quobble::release_all(host->input); }

}  // extern "C"
