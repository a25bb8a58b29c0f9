// Where the 320x200 frame goes on the desktop: the window's integer scale
// from the work area, the window's centred position, the letterbox rectangle
// inside the client area, and mapping a client position back into the frame.
// Pure arithmetic: the host supplies the sizes its platform reports.
#pragma once

#include <cstdint>

#include "runtime/box.h"

namespace quobble {

// A client-area rectangle, right and bottom excluded.
struct Letterbox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const Letterbox&) const = default;
    bool empty() const { return right <= left || bottom <= top; }
};

struct WindowPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// 1 to 4: the largest multiple of 320x200 the work area is meant to hold.
std::int32_t display_scale(std::int32_t work_width, std::int32_t work_height);

// Centres a window of the given outer size in the work area (which may be
// smaller than the window; the position then lies left of or above it).
WindowPosition centre_window(std::int32_t work_left, std::int32_t work_top, std::int32_t work_width,
                             std::int32_t work_height, std::int32_t outer_width, std::int32_t outer_height);

// The largest 16:10 rectangle centred in the client area, snapped down to an
// exact multiple of 320x200 when that multiple fills at least 80 % of it.
// Never empty: each side is at least 1.
Letterbox compute_letterbox(std::int32_t client_width, std::int32_t client_height);

// A buffer of the client area's 32-bit pixels (0x00RRGGBB, as the frame's),
// for a host that draws the window's pixels itself.
struct ClientPixels {
    std::uint32_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;  // pixels from one row to the next
};

// Stretches the frame's pixels in `source` (right and bottom excluded) into
// the letterbox, nearest neighbour: each client pixel takes the frame pixel
// it falls on, so that a box stretched alone gives exactly the pixels the
// whole frame's stretch gives there. Returns the client rectangle written.
Letterbox stretch_frame_box(const std::uint32_t* frame, const Letterbox& letterbox, Box source,
                            const ClientPixels& client);

// The client rectangle that shows the frame's pixels in `source`, cut to a
// client area of the given size: what stretch_frame_box writes.
Letterbox frame_box_on_client(const Letterbox& letterbox, Box source, std::int32_t client_width,
                              std::int32_t client_height);

// Fills the client area around the letterbox with black.
void fill_margins(const Letterbox& letterbox, const ClientPixels& client);

// Maps a client position into frame coordinates. The result is not clamped:
// a captured mouse outside the picture maps outside 0..319 / 0..199. Returns
// false, leaving x and y alone, when the letterbox is empty.
bool map_mouse(const Letterbox& letterbox, std::int32_t client_x, std::int32_t client_y, std::int32_t* x,
               std::int32_t* y);

}  // namespace quobble
