/*
 * Works out where a frame of kScreenWidth by kScreenHeight pixels lies in a window's client area,
 * and draws it there. The rectangle from compute_letterbox is what the later steps share:
 * map_mouse turns client points back into frame points, stretch_frame_box paints the frame or a
 * part of it, and fill_margins blackens what is left around it. They agree with each other only if
 * they are given the same rectangle. Nothing is kept between calls. Far edges (right, bottom, x2,
 * y2) are exclusive throughout.
 */
#include "runtime/display.h"

#include <algorithm>
#include <cstdint>

#include "runtime/screens.h"

namespace quobble {

namespace {

std::int32_t at_least_one(std::int64_t side) { return static_cast<std::int32_t>(std::max<std::int64_t>(side, 1)); }

}  // namespace

// Tests run from the largest scale down, and both sides must pass: a work area of 1920x880 misses
// the 900 needed for 4 and gets 3.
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

// Fits the largest frame-shaped rectangle into the client area and centres it. Negative sides
// count as 0.
Letterbox compute_letterbox(std::int32_t client_width, std::int32_t client_height) {
    const std::int64_t cw = std::max(client_width, 0);
    const std::int64_t ch = std::max(client_height, 0);
    std::int64_t w = cw;
    std::int64_t h = cw * kScreenHeight / kScreenWidth;
    // Cross-multiplying compares the two shapes exactly, with no rounded ratio.
    if (cw * kScreenHeight > ch * kScreenWidth) {  // relatively wider than 16:10: fit the height
        h = ch;
        w = ch * kScreenWidth / kScreenHeight;
    }
    // Shrinks to a whole multiple where that costs little, so that every frame pixel is equally
    // large. A 1000x700 client first gives 1000x625; k is 3, 9600 >= 8000 holds, and the result is
    // 960x600 at (20, 50). A width of 639 stays as it is, since 3200 < 5112.
    if (w >= kScreenWidth) {
        const std::int64_t k = w / kScreenWidth;
        // k x 320 is at least 80 % of w, and k x 200 still fits the height.
        if (k * 3200 >= w * 8 && k * kScreenHeight <= ch) {
            w = k * kScreenWidth;
            h = k * kScreenHeight;
        }
    }
    // Even a 0x0 client yields a 1x1 box, so later divisions by its sides are never by zero.
    const std::int32_t width = at_least_one(w);
    const std::int32_t height = at_least_one(h);
    Letterbox box;
    box.left = static_cast<std::int32_t>((cw - width) / 2);
    box.top = static_cast<std::int32_t>((ch - height) / 2);
    box.right = box.left + width;
    box.bottom = box.top + height;
    return box;
}

// Results are not cut to the frame: with a letterbox 960 wide starting at 20, client x 980 gives
// 320, one past the last column. On false, *x and *y are left untouched.
bool map_mouse(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y, std::int32_t* x,
               std::int32_t* y) {
    const std::int64_t width = static_cast<std::int64_t>(letterbox.right) - letterbox.left;
    const std::int64_t height = static_cast<std::int64_t>(letterbox.bottom) - letterbox.top;
    if (width <= 0 || height <= 0) return false;
    *x = static_cast<std::int32_t>((static_cast<std::int64_t>(client_x) - letterbox.left) * kScreenWidth / width);
    *y = static_cast<std::int32_t>((static_cast<std::int64_t>(client_y) - letterbox.top) * kScreenHeight / height);
    return true;
}

namespace {

// The first client offset (from the letterbox's edge) whose frame pixel is
// at `frame_index` or beyond, for a letterbox side of `client_side` pixels
// over a frame side of `frame_side`: the client pixel at offset c shows
// frame pixel c x frame_side / client_side.
std::int64_t first_client_offset(std::int64_t frame_index, std::int64_t frame_side, std::int64_t client_side) {
    // Division rounded up. For a side of 500 over 320, frame pixel 1 starts at (500 + 319) / 320 =
    // 2, as offset 1 still shows pixel 0.
    return (frame_index * client_side + frame_side - 1) / frame_side;
}

// Client pixels [from, to) along one side, cut to the client area.
struct ClientRun {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// One box's end and the next one's start go through the same formula, so adjoining boxes neither
// overlap nor leave a gap.
ClientRun client_run(std::int32_t edge, std::int32_t side, std::int32_t frame_side, std::int32_t first,
                     std::int32_t end, std::int32_t client_side) {
    const std::int64_t from = edge + first_client_offset(std::clamp(first, 0, frame_side), frame_side, side);
    const std::int64_t to = edge + first_client_offset(std::clamp(end, 0, frame_side), frame_side, side);
    return ClientRun{static_cast<std::int32_t>(std::clamp<std::int64_t>(from, 0, client_side)),
                     static_cast<std::int32_t>(std::clamp<std::int64_t>(to, 0, client_side))};
}

void fill_rect(const ClientPixels& client, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
    // The near edge is cut first because it is the lower bound for the far one; a reversed
    // rectangle becomes empty.
    left = std::clamp(left, 0, client.width);
    right = std::clamp(right, left, client.width);
    top = std::clamp(top, 0, client.height);
    bottom = std::clamp(bottom, top, client.height);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint32_t* row = client.pixels + std::int64_t{y} * client.pitch;
        std::fill(row + left, row + right, 0u);
    }
}

}  // namespace

Letterbox frame_box_on_client(const Letterbox& letterbox, Box source, std::int32_t client_width,
                              std::int32_t client_height) {
    const std::int32_t width = letterbox.right - letterbox.left;
    const std::int32_t height = letterbox.bottom - letterbox.top;
    if (width <= 0 || height <= 0) return Letterbox{};
    const ClientRun columns = client_run(letterbox.left, width, kScreenWidth, source.x1, source.x2, client_width);
    const ClientRun rows = client_run(letterbox.top, height, kScreenHeight, source.y1, source.y2, client_height);
    // A shrunken frame can lose a narrow box altogether: at 160 client columns, frame column 1
    // starts and ends at offset 1.
    if (columns.from >= columns.to || rows.from >= rows.to) return Letterbox{};
    return Letterbox{columns.from, rows.from, columns.to, rows.to};
}

// Returns the client rectangle actually written, which is empty if the source shows nowhere.
Letterbox stretch_frame_box(const std::uint32_t* frame, const Letterbox& letterbox, Box source,
                            const ClientPixels& client) {
    const Letterbox drawn = frame_box_on_client(letterbox, source, client.width, client.height);
    if (drawn.empty()) return drawn;
    const std::int32_t width = letterbox.right - letterbox.left;
    const std::int32_t height = letterbox.bottom - letterbox.top;
    // The frame column of the first client column, and the remainder that
    // steps it on: each client column adds kScreenWidth / width of a column.
    const std::int64_t first_offset = drawn.left - letterbox.left;
    // For a width of 500, offset 3 gives column 960 / 500 = 1 and remainder 460; the next step
    // makes 780, hence column 2 and remainder 280, just as dividing 4 x 320 by 500 would.
    const std::int32_t first_column = static_cast<std::int32_t>(first_offset * kScreenWidth / width);
    const std::int32_t first_remainder = static_cast<std::int32_t>(first_offset * kScreenWidth % width);
    for (std::int32_t y = drawn.top; y < drawn.bottom; ++y) {
        const std::int64_t frame_row = std::int64_t{y - letterbox.top} * kScreenHeight / height;
        const std::uint32_t* in = frame + frame_row * kScreenWidth;
        std::uint32_t* out = client.pixels + std::int64_t{y} * client.pitch;
        std::int32_t column = first_column;
        std::int32_t remainder = first_remainder;
        for (std::int32_t x = drawn.left; x < drawn.right; ++x) {
            out[x] = in[column];
            remainder += kScreenWidth;
            // A loop, because a letterbox narrower than the frame skips columns: at width 160 each
            // step advances two.
            while (remainder >= width) {
                remainder -= width;
                ++column;
            }
        }
    }
    return drawn;
}

// The side strips span only the letterbox's rows, so no pixel is filled twice. Where the letterbox
// touches the client's edge, the strip is empty.
void fill_margins(const Letterbox& letterbox, const ClientPixels& client) {
    fill_rect(client, 0, 0, client.width, letterbox.top);
    fill_rect(client, 0, letterbox.bottom, client.width, client.height);
    fill_rect(client, 0, letterbox.top, letterbox.left, letterbox.bottom);
    fill_rect(client, letterbox.right, letterbox.top, client.width, letterbox.bottom);
}

}  // namespace quobble
