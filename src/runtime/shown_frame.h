// The frame a host has on screen, and whether a tick brought a new one. A
// host composes only after a tick that marked the display changed, and
// presents only a frame that differs from the one on screen: a still picture
// costs nothing while nothing is marked and one comparison when something
// was redrawn the same. Every host decides it here, the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/compose.h"

namespace quobble {

struct Runtime;

struct ShownFrame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kFramePixels);    // on screen (or about to be)
    std::vector<std::uint32_t> composed = std::vector<std::uint32_t>(kFramePixels);  // the latest composition
    bool presented = false;  // no frame yet: the first one is always new
};

// After a pass that ran ticks: takes the runtime's display mark and, when it
// was set, composes. True when the composed frame differs from the one on
// screen; `pixels` then holds it, for the host to present.
bool take_new_frame(Runtime& rt, ShownFrame& shown);

}  // namespace quobble
