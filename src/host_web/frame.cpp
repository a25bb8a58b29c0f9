#include "host_web.h"
#include "page.h"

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

void present_frame(Host& host) {
    to_rgba(host.frame.pixels, host.rgba);
    quobble_page_present(host.rgba.data());
}

}  // namespace quobble::web
