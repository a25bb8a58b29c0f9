#include "runtime/shown_frame.h"

#include <utility>

#include "runtime/runtime.h"

namespace quobble {

bool take_new_frame(Runtime& rt, ShownFrame& shown) {
    if (!take_display_change(rt)) return false;
    compose_frame(rt, shown.composed.data());
    if (shown.presented && shown.composed == shown.pixels) return false;
    std::swap(shown.pixels, shown.composed);  // both stay allocated: nothing is allocated per tick
    shown.presented = true;
    return true;
}

}  // namespace quobble
