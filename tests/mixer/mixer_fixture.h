// Sounds held in exactly-sized buffers (so the sanitizer build sees any read
// past a sound's end) and an Audio to play them on.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "sound/audio.h"

namespace quobble::test {

struct Sound {
    std::int32_t rate = 44100;
    std::vector<std::int16_t> samples;

    SoundSlot slot() const { return SoundSlot{rate, std::int32_t(samples.size()), samples.data()}; }
};

inline Sound constant_sound(std::int32_t rate, std::int32_t count, std::int16_t value) {
    return Sound{rate, std::vector<std::int16_t>(std::size_t(count), value)};
}

inline Sound sine_sound(std::int32_t rate, std::int32_t count, double hertz, double amplitude) {
    Sound sound{rate, std::vector<std::int16_t>(std::size_t(count))};
    for (std::int32_t i = 0; i < count; ++i) {
        sound.samples[std::size_t(i)] = std::int16_t(std::lround(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate)));
    }
    return sound;
}

inline std::unique_ptr<Audio> make_audio() { return std::make_unique<Audio>(); }

// Mixes `frames` frames under the lock, as a device would, and returns them
// interleaved.
inline std::vector<std::int16_t> mix(Audio& audio, std::int32_t frames) {
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    const std::lock_guard<std::mutex> hold(audio.lock);
    mix_audio(audio, out.data(), frames);
    return out;
}

// The left channel of a mix (effects are centred, so it is also the right).
inline std::vector<std::int16_t> mix_left(Audio& audio, std::int32_t frames) {
    const std::vector<std::int16_t> both = mix(audio, frames);
    std::vector<std::int16_t> left(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = both[2 * i];
    return left;
}

// What an effect value of `value` on the 16-bit scale becomes in the output.
inline std::int32_t scaled(double value) { return std::int32_t(value * 0.83984375); }

}  // namespace quobble::test
