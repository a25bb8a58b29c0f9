// Points and boxes on a Screen, in pixels: what the drawing calls take
// instead of loose coordinates.
#pragma once

#include <cstdint>

namespace quobble {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Two corners. Whether the far corner is inside depends on the call: fill_box
// and click zones include it, copy_box stops before it.
struct Box {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

}  // namespace quobble
