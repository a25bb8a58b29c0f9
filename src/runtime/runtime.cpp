#include "runtime/runtime.h"

namespace quobble {

void reset_runtime(Runtime& rt) {
    reset_screens(rt.screens);
    reset_sprites(rt.sprites);
    clear_zones(rt);
    reset_text(rt.text);
    rt.pointer.shown = true;
    mark_display_changed(rt);
}

void tick_update(Runtime& rt) {
    // The counter wraps like the 32-bit count it is; scripts reset it long before.
    rt.screens.tick_counter =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(rt.screens.tick_counter) + 1u);
    const std::int32_t fade_step = rt.screens.fade.step;
    step_fade(rt.screens.fade);
    const bool frames_moved = step_channels(rt.sprites);
    if (frames_moved || rt.screens.fade.step != fade_step) mark_display_changed(rt);
}

}  // namespace quobble
