// The frame a host has on screen, and whether a tick brought a new one. A
// host composes only after a tick that marked the display changed, and
// presents only a frame that differs from the one on screen: a still picture
// costs nothing while nothing is marked and one comparison when something
// was redrawn the same. Every host decides it here, the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/box.h"
#include "runtime/compose.h"
#include "runtime/screens.h"

namespace quobble {

struct Runtime;

// Where a new frame differs from the one shown before it: the frame's rows
// in bands of kChangeBandRows, and in each band the columns [first, end)
// that hold every changed pixel of those rows (first == end: none). A host
// that can show part of its window shows only these, so that a few small
// things moving over a still picture cost what they cover.
inline constexpr int kChangeBandRows = 8;
inline constexpr int kChangeBands = kScreenHeight / kChangeBandRows;
static_assert(kScreenHeight % kChangeBandRows == 0, "the bands cover the frame's rows exactly");

struct ColumnSpan {
    std::int32_t first = 0;
    std::int32_t end = 0;
};

struct FrameChange {
    ColumnSpan bands[kChangeBands];
};

struct ShownFrame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kFramePixels);    // on screen (or about to be)
    std::vector<std::uint32_t> composed = std::vector<std::uint32_t>(kFramePixels);  // the latest composition
    bool presented = false;  // no frame yet: the first one is always new
    FrameChange change;      // of the latest new frame: the whole of the first one
};

// After a pass that ran ticks: takes the runtime's display mark and, when it
// was set, composes. True when the composed frame differs from the one on
// screen; `pixels` then holds it, for the host to present, and `change`
// says where it differs.
bool take_new_frame(Runtime& rt, ShownFrame& shown);

// The box of frame pixels (right and bottom excluded) that a band's span
// covers.
Box changed_box(const FrameChange& change, int band);

}  // namespace quobble
