/*
 * Turns "does anything sound" into pause and resume decisions, with the lock held only while the
 * flags are read.
 */
#include "sound/audio_gate.h"

#include <mutex>

namespace quobble {

bool audio_sounding(Audio& audio) {
    const std::lock_guard<std::mutex> hold(audio.lock);
    return audio.mixer.current.active || audio.mixer.fading.active || audio.module.playing;
}

GateChange update_audio_gate(AudioGate& gate, bool sounding) {
    if (sounding) {
        gate.quiet_ticks = 0;
        if (gate.running) return GateChange::None;
        gate.running = true;
        return GateChange::Resume;
    }
    if (!gate.running) return GateChange::None;
    gate.quiet_ticks += 1;
    // The 25th quiet tick in a row pauses; one sounding tick before that restarts the count.
    if (gate.quiet_ticks < kQuietTicksBeforePause) return GateChange::None;
    gate.running = false;
    return GateChange::Pause;
}

}  // namespace quobble
