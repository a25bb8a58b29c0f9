/*
 * Plays short synthetic sounds through the mixer and checks both the rendered frames and the voice
 * state left behind. Every test starts from a fresh Audio: audio_play_sound fills mixer.current
 * and moves a voice that is still active to mixer.fading, then mix_left advances both voices and
 * the fade countdown. State checks between two mixes therefore depend on the exact number of
 * frames mixed so far. A voice points into the samples of its Sound, so the Sound has to outlive
 * the mixing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mixer/mixer_fixture.h"
#include "sound/mixer.h"

namespace quobble {
namespace {

using test::constant_sound;
using test::make_audio;
using test::mix_left;
using test::scaled;
using test::Sound;

// Expects `actual` within one of `expected` (float rounding before truncation).
void expect_near_frames(const std::vector<std::int16_t>& actual, std::size_t from, std::size_t to,
                        const auto& expected_at) {
    // expected_at receives the absolute frame number, not the distance from `from`, and `to`
    // itself is not checked. A failed ASSERT leaves this helper only, so the calling test goes on
    // to its later checks.
    for (std::size_t k = from; k < to; ++k) {
        const std::int32_t expected = expected_at(k);
        ASSERT_LE(std::abs(actual[k] - expected), 1) << "frame " << k << ": " << actual[k] << " vs " << expected;
    }
}

// The expected start state for one sample rate. step is 16.16 fixed point, in samples per 44100 Hz
// output frame, rounded down: 8000 x 65536 / 44100 = 11888.6 gives 11888. ramp counts samples, 3
// ms rounded down plus one: 44100 x 3 / 1000 = 132.3 gives 133.
struct RateCase {
    std::int32_t rate;
    std::int32_t step;
    std::int32_t ramp;
    bool filtered;
};

TEST(EffectVoice, StepRampAndFilterFollowTheRate) {
    // The neighbours 32000 and 32001 pin the filter's limit: on at 32000, off just above it.
    const RateCase cases[] = {
        {8000, 11888, 25, true},     {11025, 16384, 34, true},   {22050, 32768, 67, true},
        {32000, 47554, 97, true},    {32001, 47555, 97, false},  {44100, 65536, 133, false},
        {48000, 71331, 145, false},  {96000, 142663, 289, false},
    };
    for (const RateCase& c : cases) {
        auto audio = make_audio();
        const Sound sound = constant_sound(c.rate, 10, 1);
        EXPECT_TRUE(audio_play_sound(*audio, sound.slot()));
        const Voice& voice = audio->mixer.current;
        EXPECT_EQ(voice.step, c.step) << c.rate;
        EXPECT_EQ(voice.ramp, c.ramp) << c.rate;
        EXPECT_EQ(audio->mixer.filter.enabled, c.filtered) << c.rate;
        EXPECT_TRUE(voice.active);
        EXPECT_EQ(voice.position, 0u);
        // -1 marks a voice that is not fading out; 0 would be the last step of a fade.
        EXPECT_EQ(voice.fade, -1);
    }
}

TEST(EffectVoice, StepOfAnAbsurdRateStaysInRange) {
    auto audio = make_audio();
    // 2147483647 x 65536 / 44100 is about 3.19 billion, too large for a signed 32-bit step, so the
    // step is held at 2147483647, just under 32768 samples a frame.
    const Sound sound = constant_sound(2147483647, 100000, 1000);
    ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
    EXPECT_EQ(audio->mixer.current.step, 2147483647);
    EXPECT_EQ(audio->mixer.current.ramp, 6442451);
    // The four frames read near samples 0, 32767, 65535 and 98303. The next position lies beyond
    // 100000, so the voice is active after two frames and finished after four.
    mix_left(*audio, 2);  // skips 32767 samples a frame: the sound ends on the fourth frame
    EXPECT_TRUE(audio->mixer.current.active);
    mix_left(*audio, 2);
    EXPECT_FALSE(audio->mixer.current.active);
}

TEST(EffectVoice, HalfRateSoundPlaysEachSampleTwiceInterpolated) {
    auto audio = make_audio();
    Sound ramp{22050, std::vector<std::int16_t>(3000)};
    for (std::size_t i = 0; i < ramp.samples.size(); ++i) ramp.samples[i] = std::int16_t(10 * i);
    ASSERT_TRUE(audio_play_sound(*audio, ramp.slot()));
    // Has to come after audio_play_sound, which turns the filter on for a rate of 22050.
    audio->mixer.filter.enabled = false;  // look at the voice alone
    // One frame short of the end: after 5999 half-sample steps the position is 2999.5, still below
    // 3000.
    const std::vector<std::int16_t> out = mix_left(*audio, 5999);
    // Between the edge ramps (67 samples, 134 frames) frame k sits at sample
    // k / 2, so the interpolated value is 5 k exactly.
    for (std::size_t k = 134; k < 2 * (3000 - 67); ++k) ASSERT_EQ(out[k], scaled(5.0 * double(k))) << k;
    EXPECT_TRUE(audio->mixer.current.active);
    mix_left(*audio, 1);
    EXPECT_FALSE(audio->mixer.current.active);  // 3000 samples take exactly 6000 frames
}

TEST(EffectVoice, FastSoundAdvancesMoreThanOneSampleAFrame) {
    auto audio = make_audio();
    Sound ramp{48000, std::vector<std::int16_t>(20000)};
    for (std::size_t i = 0; i < ramp.samples.size(); ++i) ramp.samples[i] = std::int16_t(i);
    ASSERT_TRUE(audio_play_sound(*audio, ramp.slot()));
    EXPECT_FALSE(audio->mixer.filter.enabled);
    // 18375 steps of 71331 / 65536 reach sample 19999.8, just inside the sound. The comparison
    // below stays clear of both edge ramps: 145 samples last about 134 frames, and the closing
    // ramp starts near frame 18242.
    const std::vector<std::int16_t> out = mix_left(*audio, 18375);
    // Frame n sits at n x 71331 / 65536 samples; on a ramp that is the value.
    expect_near_frames(out, 200, 18000, [](std::size_t n) { return scaled(double(n) * 71331.0 / 65536.0); });
    EXPECT_TRUE(audio->mixer.current.active);
    mix_left(*audio, 1);
    EXPECT_FALSE(audio->mixer.current.active);  // ceil(20000 x 65536 / 71331) = 18376 frames
}

TEST(EffectVoice, EdgeRampsFadeInAndOut) {
    auto audio = make_audio();
    const Sound sound = constant_sound(44100, 1000, 10000);
    ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
    // The 1000 samples split into 133 frames of rising gain, 734 at full level and 133 of falling
    // gain, where frame 999 still has 1/133. The 100 frames after that must be silent. Full level
    // is 10000 x 0.83984375 = 8398.4, cut to 8398.
    const std::vector<std::int16_t> out = mix_left(*audio, 1100);
    EXPECT_EQ(out[0], 0);
    expect_near_frames(out, 0, 133, [](std::size_t k) { return scaled(10000.0 * double(k) / 133.0); });
    for (std::size_t k = 133; k < 867; ++k) ASSERT_EQ(out[k], 8398) << k;
    expect_near_frames(out, 867, 1000, [](std::size_t k) { return scaled(10000.0 * double(1000 - k) / 133.0); });
    for (std::size_t k = 1000; k < 1100; ++k) ASSERT_EQ(out[k], 0) << k;
    EXPECT_FALSE(audio->mixer.current.active);
}

TEST(EffectVoice, OneSampleSoundGivesOneSilentFrame) {
    auto audio = make_audio();
    const Sound sound = constant_sound(44100, 1, 30000);
    ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
    EXPECT_EQ(mix_left(*audio, 1)[0], 0);  // scaled to nothing by the start ramp
    EXPECT_FALSE(audio->mixer.current.active);
}

TEST(EffectVoice, LastSampleInterpolatesTowardSilence) {
    // Two samples at half rate: four frames, the last two between sample 1
    // and the silence after it. Nothing past the two samples is read.
    auto audio = make_audio();
    const Sound sound = constant_sound(22050, 2, 1000);
    ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
    audio->mixer.filter.enabled = false;
    const std::vector<std::int16_t> out = mix_left(*audio, 6);
    // The gain is the position over the ramp of 67 samples, and the position moves by half a
    // sample a frame. Both ramps overlap in so short a sound, and the start ramp decides: frame 3
    // has 1.5 / 67, not the 0.5 / 67 its distance from the end would give.
    const double gain[] = {0.0, 0.5 / 67, 1.0 / 67, 1.5 / 67};
    // Frame 3 sits at sample 1.5, halfway between 1000 and the silence after it, hence 500.
    const double value[] = {1000, 1000, 1000, 500};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(out[k], scaled(value[k] * gain[k])) << k;
    EXPECT_EQ(out[4], 0);
    EXPECT_FALSE(audio->mixer.current.active);
}

TEST(EffectVoice, RestartFadesTheOldInstanceOver221Frames) {
    auto audio = make_audio();
    const Sound loud = constant_sound(44100, 5000, 10000);
    const Sound silent = constant_sound(44100, 5000, 0);

    // The displaced sound alone: 220/220, 219/220 ... 0/220 of its level.
    ASSERT_TRUE(audio_play_sound(*audio, loud.slot()));
    // 300 frames take the sound past its 133-frame start ramp, so the fade below begins from full
    // level.
    mix_left(*audio, 300);
    ASSERT_TRUE(audio_play_sound(*audio, silent.slot()));
    EXPECT_EQ(audio->mixer.fading.fade, 220);
    EXPECT_EQ(audio->mixer.fading.position, 300u);
    // Stops one frame before the end of the fade. The countdown runs from 220 to 0 inclusive,
    // which makes 221 frames, and the voice stays active until the frame with fade 0 is mixed.
    std::vector<std::int16_t> out = mix_left(*audio, 220);
    expect_near_frames(out, 0, 220, [](std::size_t k) { return scaled(10000.0 * double(220 - k) / 220.0); });
    EXPECT_TRUE(audio->mixer.fading.active);
    EXPECT_EQ(mix_left(*audio, 1)[0], 0);  // frame 221: fade 0
    EXPECT_FALSE(audio->mixer.fading.active);

    // The same sound again: it restarts from the beginning under the fade.
    ASSERT_TRUE(audio_play_sound(*audio, loud.slot()));
    // Long enough to finish the fade of the silent sound (221 frames) as well as the new start
    // ramp, so the next play finds one voice at full level.
    mix_left(*audio, 300);
    ASSERT_TRUE(audio_play_sound(*audio, loud.slot()));
    EXPECT_EQ(audio->mixer.current.position, 0u);
    EXPECT_EQ(audio->mixer.current.samples, loud.samples.data());
    out = mix_left(*audio, 222);
    // Both instances add up. At frame 66 the old one gives 10000 x 154 / 220 = 7000 and the new
    // one 10000 x 66 / 133 = 4962, together 11962 before scaling.
    expect_near_frames(out, 0, 221, [](std::size_t k) {
        const double fading = 10000.0 * double(220 - k) / 220.0;
        const double current = k < 133 ? 10000.0 * double(k) / 133.0 : 10000.0;
        return scaled(fading + current);
    });
    EXPECT_EQ(out[221], 8398);
    EXPECT_FALSE(audio->mixer.fading.active);
}

TEST(EffectVoice, ThirdSoundDropsTheFirstAtOnce) {
    auto audio = make_audio();
    // Only the first sound has non-zero samples, so whatever is heard later must come from it.
    const Sound first = constant_sound(44100, 5000, 20000);
    const Sound second = constant_sound(44100, 5000, 0);
    const Sound third = constant_sound(44100, 5000, 0);
    ASSERT_TRUE(audio_play_sound(*audio, first.slot()));
    mix_left(*audio, 300);
    ASSERT_TRUE(audio_play_sound(*audio, second.slot()));
    const std::vector<std::int16_t> fading = mix_left(*audio, 10);
    EXPECT_GT(fading[9], 15000);  // the first is still fading out
    ASSERT_TRUE(audio_play_sound(*audio, third.slot()));
    EXPECT_EQ(audio->mixer.fading.samples, second.samples.data());
    EXPECT_EQ(audio->mixer.fading.fade, 220);
    // The first sound had 210 steps of its fade left. There is one fading voice, and the second
    // sound has taken it over, so silence here proves the first is gone.
    const std::vector<std::int16_t> after = mix_left(*audio, 50);
    for (std::int16_t v : after) ASSERT_EQ(v, 0);
}

TEST(EffectVoice, SoundThatHasEndedDisplacesNothing) {
    // The second sound ends within a frame; the third then finds no current
    // voice to fade out, and the first keeps fading.
    auto audio = make_audio();
    const Sound first = constant_sound(44100, 5000, 20000);
    const Sound blip = constant_sound(44100, 1, 0);
    const Sound third = constant_sound(44100, 5000, 0);
    ASSERT_TRUE(audio_play_sound(*audio, first.slot()));
    mix_left(*audio, 300);
    ASSERT_TRUE(audio_play_sound(*audio, blip.slot()));
    mix_left(*audio, 10);
    ASSERT_FALSE(audio->mixer.current.active);
    ASSERT_TRUE(audio_play_sound(*audio, third.slot()));
    EXPECT_EQ(audio->mixer.fading.samples, first.samples.data());
    // Ten mixed frames brought 220 down to 210, and starting the third sound did not reset the
    // count.
    EXPECT_EQ(audio->mixer.fading.fade, 210);
    // 211 frames cover the remaining fade values, 210 down to 0.
    const std::vector<std::int16_t> out = mix_left(*audio, 211);
    expect_near_frames(out, 0, 211, [](std::size_t k) { return scaled(20000.0 * double(210 - k) / 220.0); });
    EXPECT_FALSE(audio->mixer.fading.active);
}

TEST(EffectVoice, SlotsThatCannotPlay) {
    auto audio = make_audio();
    const Sound playing = constant_sound(44100, 5000, 1000);
    ASSERT_TRUE(audio_play_sound(*audio, playing.slot()));

    // No samples, or no usable rate: nothing changes.
    EXPECT_FALSE(audio_play_sound(*audio, SoundSlot{}));
    EXPECT_FALSE(audio_play_sound(*audio, SoundSlot{0, 5000, playing.samples.data()}));
    EXPECT_FALSE(audio_play_sound(*audio, SoundSlot{-22050, 5000, playing.samples.data()}));
    EXPECT_TRUE(audio->mixer.current.active);
    EXPECT_EQ(audio->mixer.current.samples, playing.samples.data());
    EXPECT_FALSE(audio->mixer.fading.active);

    // An empty sound still displaces the one playing, and never sounds itself.
    const std::int16_t none[1] = {0};
    // The pointer is valid and only the count is zero, which is what separates an empty sound from
    // a slot without samples.
    EXPECT_FALSE(audio_play_sound(*audio, SoundSlot{22050, 0, none}));
    EXPECT_FALSE(audio->mixer.current.active);
    EXPECT_TRUE(audio->mixer.fading.active);
    EXPECT_EQ(audio->mixer.fading.samples, playing.samples.data());
    // The rate of the empty sound, 22050, has set the filter even though nothing of it will play.
    EXPECT_TRUE(audio->mixer.filter.enabled);
}

TEST(EffectVoice, StopVoicesSilencesBoth) {
    auto audio = make_audio();
    const Sound a = constant_sound(44100, 5000, 1000);
    ASSERT_TRUE(audio_play_sound(*audio, a.slot()));
    // The second play moves the first into mixer.fading, so stop_voices has two active voices to
    // clear.
    ASSERT_TRUE(audio_play_sound(*audio, a.slot()));
    stop_voices(*audio);
    EXPECT_FALSE(audio->mixer.current.active);
    EXPECT_FALSE(audio->mixer.fading.active);
    for (std::int16_t v : mix_left(*audio, 100)) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace quobble
