/*
 * Puts one mutex around the voices and the module player, so the game side changes them between
 * mixing calls and not in the middle of one. The game-side functions lock audio.lock themselves;
 * mix_audio must not, since its caller already holds this non-recursive mutex. Each mixed chunk
 * passes from zeroed accumulators through music, then effects, to 16-bit output.
 */
#include "sound/audio.h"

#include <algorithm>
#include <mutex>

namespace quobble {

bool audio_play_sound(Audio& audio, const SoundSlot& slot) {
    if (!slot.samples || slot.rate <= 0) return false;  // checked before waiting for the lock
    const std::lock_guard<std::mutex> hold(audio.lock);
    return start_voice(audio.mixer, slot);
}

void audio_start_music(Audio& audio) {
    const std::lock_guard<std::mutex> hold(audio.lock);
    start_module(audio.module, true);
}

void audio_stop_music(Audio& audio) {
    const std::lock_guard<std::mutex> hold(audio.lock);
    ramp_down_module(audio.module);
}

void stop_voices(Audio& audio) {
    const std::lock_guard<std::mutex> hold(audio.lock);
    audio.mixer.current.active = false;
    audio.mixer.fading.active = false;
}

// The voices keep their sample pointers, but mix_effects reads a voice only while it is active.
void silence_and_unload(Audio& audio) {
    const std::lock_guard<std::mutex> hold(audio.lock);
    audio.mixer.current.active = false;
    audio.mixer.fading.active = false;
    load_module(audio.module, nullptr, 0);
}

void load_music(Audio& audio, const std::uint8_t* module, std::uint32_t size) {
    const std::lock_guard<std::mutex> hold(audio.lock);
    load_module(audio.module, module, size);
}

void mix_audio(Audio& audio, std::int16_t* out, std::int32_t frames) {
    if (!out) return;
    Mixer& mixer = audio.mixer;
    while (frames > 0) {
        // The accumulators hold kMixChunk frames, so a request for 10000 is mixed as 4096, 4096
        // and 1808.
        const std::int32_t chunk = std::min(frames, std::int32_t(kMixChunk));
        std::fill_n(mixer.left, chunk, 0);
        std::fill_n(mixer.right, chunk, 0);
        render_module(audio.module, mixer.left, mixer.right, chunk);
        mix_effects(mixer, chunk);
        write_saturated(mixer, out, chunk);
        out += 2 * chunk;
        frames -= chunk;
    }
}

}  // namespace quobble
