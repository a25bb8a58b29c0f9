/*
 * Works out where the 320x200 frame lands on a desktop, and the way back. The scale and the
 * centred position serve the window as a whole; compute_letterbox then fits the picture into a
 * client area, and map_mouse undoes that fit for a client position. Nothing is stored between
 * calls, so map_mouse has to be given the letterbox the picture was drawn with.
 */
#include "runtime/display.h"

#include <algorithm>
#include <cstdint>

#include "runtime/screens.h"

namespace quobble {

namespace {

std::int32_t at_least_one(std::int64_t side) { return static_cast<std::int32_t>(std::max<std::int64_t>(side, 1)); }

}  // namespace

// Each threshold is the scaled frame plus 80 pixels across and 100 down: 4 x 320 + 80 = 1360 and 4
// x 200 + 100 = 900. Both sides must pass, so a 1366x768 work area gets 3.
std::int32_t display_scale(std::int32_t work_width, std::int32_t work_height) {
    if (work_width >= 1360 && work_height >= 900) return 4;
    if (work_width >= 1040 && work_height >= 700) return 3;
    if (work_width < 720 || work_height < 500) return 1;
    return 2;
}

WindowPosition centre_window(std::int32_t work_left, std::int32_t work_top, std::int32_t work_width,
                             std::int32_t work_height, std::int32_t outer_width, std::int32_t outer_height) {
    // 64-bit intermediates; C++ division truncates toward zero, as wanted
    // when the window is larger than the work area.
    const std::int64_t x = work_left + (static_cast<std::int64_t>(work_width) - outer_width) / 2;
    const std::int64_t y = work_top + (static_cast<std::int64_t>(work_height) - outer_height) / 2;
    return WindowPosition{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// Fits the width first, then the height if that would overflow. A 1000x700 client gives 1000x625,
// snapped to 960x600 (k = 3) at left 20, top 50. A 600x400 client stays 600x375, since 320 is
// under 80 % of 600.
Letterbox compute_letterbox(std::int32_t client_width, std::int32_t client_height) {
    const std::int64_t cw = std::max(client_width, 0);
    const std::int64_t ch = std::max(client_height, 0);
    std::int64_t w = cw;
    std::int64_t h = cw * kScreenHeight / kScreenWidth;
    if (cw * kScreenHeight > ch * kScreenWidth) {  // relatively wider than 16:10: fit the height
        h = ch;
        w = ch * kScreenWidth / kScreenHeight;
    }
    if (w >= kScreenWidth) {
        const std::int64_t k = w / kScreenWidth;
        // k x 320 is at least 80 % of w, and k x 200 still fits the height.
        if (k * 3200 >= w * 8 && k * kScreenHeight <= ch) {
            w = k * kScreenWidth;
            h = k * kScreenHeight;
        }
    }
    // A client area of zero size still yields a 1x1 box, so map_mouse can divide by its sides.
    const std::int32_t width = at_least_one(w);
    const std::int32_t height = at_least_one(h);
    Letterbox box;
    box.left = static_cast<std::int32_t>((cw - width) / 2);
    box.top = static_cast<std::int32_t>((ch - height) / 2);
    box.right = box.left + width;
    box.bottom = box.top + height;
    return box;
}

bool map_mouse(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y, std::int32_t* x,
               std::int32_t* y) {
    // Widened before subtracting, so the later products with 320 or 200 cannot overflow.
    const std::int64_t width = static_cast<std::int64_t>(letterbox.right) - letterbox.left;
    const std::int64_t height = static_cast<std::int64_t>(letterbox.bottom) - letterbox.top;
    if (width <= 0 || height <= 0) return false;
    *x = static_cast<std::int32_t>((static_cast<std::int64_t>(client_x) - letterbox.left) * kScreenWidth / width);
    *y = static_cast<std::int32_t>((static_cast<std::int64_t>(client_y) - letterbox.top) * kScreenHeight / height);
    return true;
}

}  // namespace quobble
