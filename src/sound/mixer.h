// The effect mixer: two voices (the sound started last and the one it
// displaced), a low-pass filter for sounds of 32000 Hz or less, and the mix of
// music plus effects into 44100 Hz 16-bit stereo.
#pragma once

#include <cstdint>

#include "sound/wav.h"

namespace quobble {

inline constexpr int kOutputRate = 44100;
inline constexpr int kMixChunk = 4096;

struct Voice {
    const std::int16_t* samples = nullptr;
    std::int32_t count = 0;
    std::uint32_t position = 0;
    std::uint32_t fraction = 0;  // 0..65535
    std::int32_t step = 0;       // rate x 65536 / 44100
    std::int32_t ramp = 0;       // rate x 3 / 1000 + 1
    bool active = false;
    std::int32_t fade = -1;      // -1 not fading; 220..0 samples left of a cut-off fade
};

// One second-order section in transposed direct form II.
struct Biquad {
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

// A fourth-order low-pass for sounds of 32000 Hz or less, corner at 0.45 x
// their own rate, so their images above it are not heard. Its state is never
// reset; the coefficients stay from the last sound that needed them.
struct EffectFilter {
    Biquad sections[2];
    bool enabled = false;
};

struct Mixer {
    Voice current;
    Voice fading;
    EffectFilter filter;
    std::int32_t left[kMixChunk] = {};
    std::int32_t right[kMixChunk] = {};
};

inline constexpr std::int32_t kCutOffFade = 220;     // a displaced sound fades over 221 frames
inline constexpr float kEffectScale = 0.83984375f;   // effects leave headroom for the music
inline constexpr std::int32_t kFilteredRateMax = 32000;  // sounds at or below this rate are filtered

// Effect step and ramp of a sound at `rate` Hz (see Voice).
std::int32_t voice_step(std::int32_t rate);
std::int32_t voice_ramp(std::int32_t rate);

// Starts `slot` on the current voice; a playing current voice moves to the
// fading voice (dropping whatever faded there) and fades out. The filter
// follows the new sound's rate. Returns whether the new voice is active.
bool start_voice(Mixer& mixer, const SoundSlot& slot);

// The voice's next value on the 16-bit scale, advancing it by one output frame.
float next_voice_sample(Voice& voice);

// Sets the coefficients for a sound at `rate` Hz (state untouched).
void set_filter_rate(EffectFilter& filter, std::int32_t rate);
float run_filter(EffectFilter& filter, float x);

// Adds `frames` frames of both voices (filtered, scaled, centred) to the
// accumulators, which hold the music already.
void mix_effects(Mixer& mixer, std::int32_t frames);

// Writes the accumulators as interleaved stereo, saturated to 16 bits.
void write_saturated(const Mixer& mixer, std::int16_t* out, std::int32_t frames);

}  // namespace quobble
