#include "engine/engine.h"

#include <cstdlib>
#include <cstring>

#include "runtime/events.h"

namespace quobble {

void fatal_error(Engine& engine, const char* message) {
    FatalState& fatal = engine.fatal;
    fatal.raised = true;
    std::strncpy(fatal.message, message, kFatalMessageSize - 1);
    fatal.message[kFatalMessageSize - 1] = '\0';
    if (engine.rt.events) engine.rt.events->on_fatal(fatal.message);
    if (fatal.handler) fatal.handler(fatal.context, fatal.message);
    // Nothing after a fatal error may run. On the game fiber, hand back for
    // good: the host sees fatal.raised and ends the program.
    if (engine.fiber.inside()) {
        for (;;) engine.fiber.yield();
    }
    std::abort();
}

void play_sound(Engine& engine, std::int32_t number) {
    if (number < 1 || number > kSoundSlots) return;
    const SoundSlot& slot = engine.assets.sounds[number];
    if (!slot.samples) return;
    if (audio_play_sound(engine.audio, slot) && engine.rt.events) engine.rt.events->on_sound(number);
}

void start_music(Engine& engine) {
    audio_start_music(engine.audio);
    if (engine.rt.events) engine.rt.events->on_music(true);
}

void stop_music(Engine& engine) {
    audio_stop_music(engine.audio);
    if (engine.rt.events) engine.rt.events->on_music(false);
}

}  // namespace quobble
