// Everything the audio device's side shares with the game: the mixer and the
// module player, guarded by one lock. Script-side calls take the lock
// themselves; whoever calls mix_audio holds it.
#pragma once

#include <cstdint>
#include <mutex>

#include "sound/mixer.h"
#include "sound/module_player.h"
#include "sound/wav.h"

namespace quobble {

struct Audio {
    std::mutex lock;
    Mixer mixer;
    ModulePlayer module;
};

// The audio's own calls carry its name: they change what is heard and tell no
// one. Scripts play through the engine's play_sound, start_music and
// stop_music, which also report to the event interface (and so the trace).

// Starts the slot on the current voice, fading out the one that played.
// Returns whether a voice started (an empty slot starts none).
bool audio_play_sound(Audio& audio, const SoundSlot& slot);
void audio_start_music(Audio& audio);  // the loaded module from its start, looping
void audio_stop_music(Audio& audio);  // over kMusicStopFrames frames of ramp, not with a click
void stop_voices(Audio& audio);  // both voices inactive at once
// Silences both voices and drops the loaded module under one hold of the lock:
// afterwards the audio side reads no sample or module data, so the caller may
// release it.
void silence_and_unload(Audio& audio);
// Hands the module player a new module (null for none), not started.
void load_music(Audio& audio, const std::uint8_t* module, std::uint32_t size);
// Fills `frames` stereo frames (left, right interleaved). Caller holds audio.lock.
void mix_audio(Audio& audio, std::int16_t* out, std::int32_t frames);

}  // namespace quobble
