#include <cstring>

#include "host_web.h"
#include "page.h"
#include "runtime/compose.h"

namespace quobble::web {

namespace {

// 0x00RRGGBB words into the canvas's R, G, B, A bytes, fully opaque.
void to_rgba(const std::vector<std::uint32_t>& frame, std::vector<std::uint8_t>& rgba) {
    std::uint8_t* out = rgba.data();
    for (const std::uint32_t pixel : frame) {
        out[0] = static_cast<std::uint8_t>(pixel >> 16);
        out[1] = static_cast<std::uint8_t>(pixel >> 8);
        out[2] = static_cast<std::uint8_t>(pixel);
        out[3] = 0xFF;
        out += 4;
    }
}

}  // namespace

// Called only when the runtime marked something shown as changed; a frame
// equal to the one on the canvas is not drawn again.
void show_frame(Host& host) {
    compose_frame(host.engine->rt, host.frame.data());
    if (std::memcmp(host.shown.data(), host.frame.data(), host.frame.size() * sizeof host.frame[0]) == 0) return;
    host.shown = host.frame;
    to_rgba(host.frame, host.rgba);
    quobble_page_present(host.rgba.data());
}

}  // namespace quobble::web
