#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "mixer/mixer_fixture.h"
#include "sound/mixer.h"

namespace quobble {
namespace {

using test::constant_sound;
using test::make_audio;
using test::mix_left;
using test::sine_sound;
using test::Sound;

// The textbook design in double precision with the library tangent: a
// fourth-order Butterworth low-pass at 0.45 x the sound's rate, as two
// bilinear-transform sections.
struct ReferenceSection {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

ReferenceSection reference_section(double rate, double q) {
    const double k = std::tan(std::numbers::pi * 0.45 * rate / 44100.0);
    const double n = 1.0 / (1.0 + k / q + k * k);
    return {k * k * n, 2 * k * k * n, k * k * n, 2 * (k * k - 1) * n, (1 - k / q + k * k) * n};
}

constexpr double kQ1 = 0.5411961;  // 1 / (2 cos(pi/8)) and 1 / (2 cos(3 pi/8))
constexpr double kQ2 = 1.306563;

void expect_coefficients(const Biquad& actual, const ReferenceSection& expected, std::int32_t rate) {
    const double tolerance = 2e-6;
    EXPECT_NEAR(actual.b0, expected.b0, tolerance) << rate;
    EXPECT_NEAR(actual.b1, expected.b1, tolerance) << rate;
    EXPECT_NEAR(actual.b2, expected.b2, tolerance) << rate;
    EXPECT_NEAR(actual.a1, expected.a1, tolerance) << rate;
    EXPECT_NEAR(actual.a2, expected.a2, tolerance) << rate;
    // Unity gain at 0 Hz.
    EXPECT_NEAR((actual.b0 + actual.b1 + actual.b2) / (1.0f + actual.a1 + actual.a2), 1.0, 1e-5) << rate;
}

TEST(EffectFilter, CoefficientsMatchTheTangentDesign) {
    for (std::int32_t rate : {4000, 8000, 11025, 16000, 22050, 24000, 32000}) {
        EffectFilter filter;
        set_filter_rate(filter, rate);
        expect_coefficients(filter.sections[0], reference_section(rate, kQ1), rate);
        expect_coefficients(filter.sections[1], reference_section(rate, kQ2), rate);
    }
}

TEST(EffectFilter, FilteredMixMatchesTheReferenceFilter) {
    auto audio = make_audio();
    const Sound noise = [] {
        Sound s{11025, std::vector<std::int16_t>(3000)};
        std::uint32_t state = 12345;
        for (auto& v : s.samples) {
            state = state * 1664525u + 1013904223u;
            v = std::int16_t(state >> 16);
        }
        return s;
    }();
    ASSERT_TRUE(audio_play_sound(*audio, noise.slot()));
    ASSERT_TRUE(audio->mixer.filter.enabled);
    Voice copy = audio->mixer.current;  // to learn what the voice feeds the filter
    const std::int32_t frames = 12500;  // the whole sound and some ringing after it
    const std::vector<std::int16_t> out = mix_left(*audio, frames);

    ReferenceSection first = reference_section(11025, kQ1);
    ReferenceSection second = reference_section(11025, kQ2);
    for (std::int32_t k = 0; k < frames; ++k) {
        const double x = copy.active ? double(next_voice_sample(copy)) : 0.0;
        const double y = second.run(first.run(x));
        const auto expected = std::int32_t(std::clamp(y * 0.83984375, -32768.0, 32767.0));
        ASSERT_LE(std::abs(out[std::size_t(k)] - expected), 1) << "frame " << k;
    }
}

// Amplitude of the tone at `hertz` in a 44100 Hz stretch of frames.
double tone_amplitude(const std::vector<std::int16_t>& frames, std::size_t from, std::size_t to, double hertz) {
    std::complex<double> sum = 0;
    for (std::size_t n = from; n < to; ++n) {
        sum += double(frames[n]) * std::polar(1.0, -2 * std::numbers::pi * hertz * double(n) / 44100.0);
    }
    return 2 * std::abs(sum) / double(to - from);
}

TEST(EffectFilter, KeepsTheToneAndRemovesItsImage) {
    // A 3000 Hz tone at 22050 Hz, played by linear interpolation, carries an
    // image at 22050 - 3000 Hz; the filter (corner 9922 Hz) takes it away.
    const Sound tone = sine_sound(22050, 6000, 3000.0, 16000.0);
    std::vector<std::int16_t> filtered;
    std::vector<std::int16_t> unfiltered;
    for (bool filter_on : {true, false}) {
        auto audio = make_audio();
        ASSERT_TRUE(audio_play_sound(*audio, tone.slot()));
        EXPECT_TRUE(audio->mixer.filter.enabled);
        audio->mixer.filter.enabled = filter_on;
        (filter_on ? filtered : unfiltered) = mix_left(*audio, 11000);
    }
    // 4410 frames: a whole number of periods of both frequencies.
    const std::size_t from = 1000;
    const std::size_t to = from + 4410;
    const double tone_on = tone_amplitude(filtered, from, to, 3000.0);
    const double tone_off = tone_amplitude(unfiltered, from, to, 3000.0);
    const double image_on = tone_amplitude(filtered, from, to, 19050.0);
    const double image_off = tone_amplitude(unfiltered, from, to, 19050.0);
    EXPECT_NEAR(tone_on / tone_off, 1.0, 0.01);
    EXPECT_GT(image_off, 300.0);            // the image is there without the filter
    EXPECT_LT(image_on / image_off, 0.01);  // and some 40 dB down with it
}

TEST(EffectFilter, EnabledFlagFollowsEverySoundButCoefficientsStay) {
    auto audio = make_audio();
    const Sound low = constant_sound(22050, 4000, 8000);
    const Sound high = constant_sound(44100, 4000, 8000);
    ASSERT_TRUE(audio_play_sound(*audio, low.slot()));
    const EffectFilter after_low = audio->mixer.filter;
    mix_left(*audio, 500);
    const Biquad state = audio->mixer.filter.sections[0];
    EXPECT_NE(state.z1, 0.0f);

    // A sound above 32000 Hz turns the filter off for both voices, and leaves
    // its coefficients and state alone.
    ASSERT_TRUE(audio_play_sound(*audio, high.slot()));
    EXPECT_FALSE(audio->mixer.filter.enabled);
    EXPECT_EQ(audio->mixer.filter.sections[0].b0, after_low.sections[0].b0);
    EXPECT_EQ(audio->mixer.filter.sections[1].a2, after_low.sections[1].a2);
    EXPECT_EQ(audio->mixer.filter.sections[0].z1, state.z1);

    // The next low sound brings new coefficients on the old state.
    const Sound lower = constant_sound(8000, 4000, 8000);
    ASSERT_TRUE(audio_play_sound(*audio, lower.slot()));
    EXPECT_TRUE(audio->mixer.filter.enabled);
    EXPECT_NE(audio->mixer.filter.sections[0].b0, after_low.sections[0].b0);
    EXPECT_EQ(audio->mixer.filter.sections[0].z1, state.z1);
    EXPECT_EQ(audio->mixer.filter.sections[0].z2, state.z2);
}

TEST(EffectFilter, SteadySoundSettlesAtItsUnfilteredLevel) {
    auto audio = make_audio();
    const Sound sound = constant_sound(16000, 8000, 20000);
    ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
    const std::vector<std::int16_t> out = mix_left(*audio, 8000);
    for (std::size_t k = 2000; k < 8000; ++k) ASSERT_NEAR(out[k], 16796, 1) << k;  // 20000 x 0.83984375
}

}  // namespace
}  // namespace quobble
