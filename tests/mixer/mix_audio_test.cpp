#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mixer/mixer_fixture.h"
#include "sound/mixer.h"
#include "sound/module_player.h"

namespace quobble {
namespace {

using test::constant_sound;
using test::make_audio;
using test::mix;
using test::Sound;

// A one-pattern module whose four channels all play sample 1 from row 0: a
// looping sample of `length` bytes `wave` at volume 64.
std::vector<std::uint8_t> loud_module(const std::vector<std::int8_t>& wave) {
    std::vector<std::uint8_t> file(1084 + 1024, 0);
    const std::uint32_t words = std::uint32_t(wave.size() / 2);
    std::uint8_t* sample = &file[20];
    sample[22] = std::uint8_t(words >> 8);
    sample[23] = std::uint8_t(words);
    sample[25] = 64;                        // volume
    sample[28] = std::uint8_t(words >> 8);  // loop start 0, loop over the whole sample
    sample[29] = std::uint8_t(words);
    file[950] = 1;  // song length
    std::memcpy(&file[1080], "M.K.", 4);
    for (int channel = 0; channel < 4; ++channel) {
        std::uint8_t* note = &file[1084 + 4 * channel];
        note[0] = 0x01;  // sample 1, period 428
        note[1] = 0xAC;
        note[2] = 0x10;
    }
    for (std::int8_t v : wave) file.push_back(std::uint8_t(v));
    return file;
}

struct Music {
    std::vector<std::uint8_t> file;

    void load_into(Audio& audio) const {
        const std::lock_guard<std::mutex> hold(audio.lock);
        load_module(audio.module, file.data(), std::uint32_t(file.size()));
    }
};

// A square wave of full amplitude: music alone reaches +32512 and -32768.
Music square_music() {
    std::vector<std::int8_t> wave(64, 127);
    std::fill(wave.begin() + 32, wave.end(), std::int8_t(-128));
    return Music{loud_module(wave)};
}

struct Mixes {
    std::vector<std::int16_t> music, effect, both;
};

// The same second of audio three times: music alone, the effect alone, both.
Mixes mix_three_ways(const Music& music, const Sound& effect, std::int32_t frames) {
    Mixes result;
    for (int way = 0; way < 3; ++way) {
        auto audio = make_audio();
        if (way != 1) {
            music.load_into(*audio);
            audio_start_music(*audio);
        }
        if (way != 0) audio_play_sound(*audio, effect.slot());
        (way == 0 ? result.music : way == 1 ? result.effect : result.both) = mix(*audio, frames);
    }
    return result;
}

TEST(MixAudio, MusicPlusEffectsSaturateAtBothEnds) {
    const Music music = square_music();
    for (std::int16_t level : {std::int16_t(30000), std::int16_t(-30000)}) {
        const Sound effect = constant_sound(44100, 20000, level);
        const Mixes m = mix_three_ways(music, effect, 10000);
        int saturated = 0;
        for (std::size_t i = 0; i < m.both.size(); ++i) {
            const std::int32_t sum = std::int32_t(m.music[i]) + m.effect[i];
            const std::int32_t expected = std::clamp(sum, -32768, 32767);
            ASSERT_EQ(m.both[i], expected) << "sample " << i << " at level " << level;
            if (sum != expected) ++saturated;
        }
        EXPECT_GT(saturated, 1000) << level;
        const auto [lowest, highest] = std::minmax_element(m.both.begin(), m.both.end());
        EXPECT_EQ(level > 0 ? *highest : *lowest, level > 0 ? 32767 : -32768);
    }
}

TEST(MixAudio, TwoFullScaleEffectsSaturateWithoutMusic) {
    // A restart under full scale: the fading and the new instance overlap at
    // up to 1.33 of full scale.
    for (std::int16_t level : {std::int16_t(32767), std::int16_t(-32768)}) {
        auto audio = make_audio();
        const Sound sound = constant_sound(44100, 5000, level);
        ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
        mix(*audio, 300);
        ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
        const std::vector<std::int16_t> out = mix(*audio, 300);
        int at_limit = 0;
        for (std::int16_t v : out) {
            ASSERT_EQ(v > 0, level > 0);  // never wrapped around
            if (v == 32767 || v == -32768) ++at_limit;
        }
        EXPECT_GT(at_limit, 100) << level;
    }
}

TEST(MixAudio, EffectsAreCentred) {
    auto audio = make_audio();
    const Sound sound = constant_sound(22050, 3000, 12345);
    ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
    const std::vector<std::int16_t> out = mix(*audio, 7000);
    for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << i;
    EXPECT_NE(out[2000 * 2], 0);
}

TEST(MixAudio, ChunkingDoesNotChangeTheOutput) {
    const Music music = square_music();
    const Sound sound = test::sine_sound(22050, 4000, 440.0, 20000.0);
    const std::int32_t total = 13000;
    std::vector<std::vector<std::int16_t>> runs;
    for (std::int32_t piece : {13000, 4096, 1024, 1000, 7, 1}) {
        auto audio = make_audio();
        music.load_into(*audio);
        audio_start_music(*audio);
        ASSERT_TRUE(audio_play_sound(*audio, sound.slot()));
        std::vector<std::int16_t> out;
        for (std::int32_t done = 0; done < total; done += piece) {
            const std::vector<std::int16_t> part = mix(*audio, std::min(piece, total - done));
            out.insert(out.end(), part.begin(), part.end());
        }
        runs.push_back(out);
    }
    for (std::size_t r = 1; r < runs.size(); ++r) EXPECT_EQ(runs[r], runs[0]) << "run " << r;
}

TEST(MixAudio, MusicStartsAndStops) {
    auto audio = make_audio();
    const Music music = square_music();  // the player reads it in place
    music.load_into(*audio);
    audio_start_music(*audio);
    EXPECT_TRUE(audio->module.playing);
    EXPECT_TRUE(audio->module.looping);
    const std::vector<std::int16_t> playing = mix(*audio, 1000);
    EXPECT_TRUE(std::any_of(playing.begin(), playing.end(), [](std::int16_t v) { return v != 0; }));
    audio_stop_music(*audio);
    const std::vector<std::int16_t> stopping = mix(*audio, 1000);
    EXPECT_FALSE(audio->module.playing);
    for (std::size_t i = 2 * kMusicStopFrames; i < stopping.size(); ++i) ASSERT_EQ(stopping[i], 0) << i;
    for (std::int16_t v : mix(*audio, 1000)) ASSERT_EQ(v, 0);
}

// Stopping the music ramps it down over kMusicStopFrames frames: frame k of the
// ramp is the music that would have played, at (220 - k) / 221 of its level,
// so the last step to silence is a small one and is not heard as a click.
TEST(MixAudio, StoppingTheMusicRampsItDownInsteadOfCuttingIt) {
    const Music music = square_music();
    auto stopped = make_audio();
    auto playing_on = make_audio();
    for (auto* audio : {stopped.get(), playing_on.get()}) {
        music.load_into(*audio);
        audio_start_music(*audio);
        mix(*audio, 1234);  // stop in the middle of a tick
    }
    audio_stop_music(*stopped);
    EXPECT_TRUE(stopped->module.playing);  // still sounding until the ramp is over
    const std::vector<std::int16_t> ramp = mix(*stopped, 1000);
    const std::vector<std::int16_t> music_on = mix(*playing_on, 1000);
    EXPECT_FALSE(stopped->module.playing);
    int largest_step = 0;
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        const int frame = int(i / 2);
        const int expected = frame < kMusicStopFrames ? music_on[i] * (kMusicStopFrames - frame) / (kMusicStopFrames + 1) : 0;
        ASSERT_NEAR(ramp[i], expected, 1) << "frame " << frame;
        if (i >= 2) largest_step = std::max(largest_step, std::abs(ramp[i] - ramp[i - 2]));
    }
    EXPECT_NE(ramp[0], 0);
    // The full-scale square wave jumps by 65280 on its own edges; the ramp's
    // own last step, from its quietest frame to silence, is under 1 % of that.
    EXPECT_LT(std::abs(ramp[2 * (kMusicStopFrames - 1)]), 32768 / 100);
    EXPECT_LE(largest_step, 65280);
}

TEST(MixAudio, StartingTheMusicAgainDuringTheRampPlaysItFromTheTopAtFullLevel) {
    const Music music = square_music();
    auto restarted = make_audio();
    auto fresh = make_audio();
    music.load_into(*restarted);
    music.load_into(*fresh);
    audio_start_music(*restarted);
    mix(*restarted, 500);
    audio_stop_music(*restarted);
    mix(*restarted, 100);
    audio_start_music(*restarted);
    audio_start_music(*fresh);
    EXPECT_EQ(mix(*restarted, 2000), mix(*fresh, 2000));
}

TEST(MixAudio, NothingPlayingIsSilence) {
    auto audio = make_audio();
    std::vector<std::int16_t> out(2 * 5000, 77);
    {
        const std::lock_guard<std::mutex> hold(audio->lock);
        mix_audio(*audio, out.data(), 5000);
        mix_audio(*audio, out.data(), 0);
        mix_audio(*audio, out.data(), -5);
        mix_audio(*audio, nullptr, 100);
    }
    for (std::int16_t v : out) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace quobble
