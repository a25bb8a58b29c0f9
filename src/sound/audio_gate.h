// When the audio device may rest. A device that keeps running while nothing
// sounds wakes its thread every buffer to mix and play silence; paused, it
// costs nothing. The host asks once per tick, after the tick has run:
//     switch (update_audio_gate(gate, audio_sounding(audio))) { pause or resume the device }
// so a sound or the music started by a script resumes the device within the
// tick that starts it.
//
// Pausing is safe for the sound only when it loses nothing and clicks
// nowhere: the device must already have played out every buffer it holds, and
// the last value it played must be silence. So the gate waits a while after
// the last sound ends (longer than any device's queue and the effect filter's
// tail) before it pauses. While paused the mixer is not called, so its state
// stays exactly as the last mix left it: a voice started then waits, whole,
// for the device to resume.
#pragma once

#include <cstdint>

#include "sound/audio.h"

namespace quobble {

// Half a second of ticks: above the deepest device queue the hosts ask for
// (four wave-out buffers of 1024 frames, 93 ms) with room to spare for a
// device that takes more.
inline constexpr std::int32_t kQuietTicksBeforePause = 25;

struct AudioGate {
    std::int32_t quiet_ticks = 0;  // ticks in a row at which nothing sounded
    bool running = true;           // hosts open their device running
};

enum class GateChange : std::uint8_t {
    None,
    Pause,   // nothing has sounded for kQuietTicksBeforePause ticks
    Resume,  // something sounds on a paused device
};

// Whether the mixer still has anything to add: an effect voice (current or
// fading) or the music (its stop ramp included). Takes the audio lock.
bool audio_sounding(Audio& audio);

// One tick's decision, given whether anything sounds after that tick.
GateChange update_audio_gate(AudioGate& gate, bool sounding);

}  // namespace quobble
