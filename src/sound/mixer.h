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

struct Biquad {
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
};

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

}  // namespace quobble
