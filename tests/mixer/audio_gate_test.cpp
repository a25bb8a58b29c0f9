#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "mixer/mixer_fixture.h"
#include "sound/audio_gate.h"
#include "sound/module_player.h"

namespace quobble {
namespace {

using test::make_audio;
using test::sine_sound;
using test::Sound;

TEST(AudioGate, PausesAfterTheQuietTicksAndResumesAtOnce) {
    struct Case {
        const char* name;
        std::vector<bool> sounding;  // one entry per tick
        std::vector<GateChange> expected;
    };
    const GateChange N = GateChange::None, P = GateChange::Pause, R = GateChange::Resume;
    auto quiet = [](int n) { return std::vector<bool>(std::size_t(n), false); };
    auto none = [&](int n) { return std::vector<GateChange>(std::size_t(n), N); };
    auto join = [](auto a, const auto& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::int32_t q = kQuietTicksBeforePause;
    const Case cases[] = {
        {"quiet from the start", quiet(q + 10), join(join(none(q - 1), std::vector<GateChange>{P}), none(10))},
        {"one tick short of the pause", join(quiet(q - 1), std::vector<bool>{true}), none(q)},
        {"a sound restarts the count", join(join(quiet(q - 1), std::vector<bool>{true}), quiet(q)),
         join(none(q + q - 1), std::vector<GateChange>{P})},
        {"resumed in the tick that sounds, once",
         join(join(quiet(q), std::vector<bool>{true, true}), quiet(1)),
         join(join(none(q - 1), std::vector<GateChange>{P, R, N}), none(1))},
    };
    for (const Case& c : cases) {
        AudioGate gate;
        ASSERT_EQ(c.sounding.size(), c.expected.size()) << c.name;
        for (std::size_t tick = 0; tick < c.sounding.size(); ++tick) {
            EXPECT_EQ(update_audio_gate(gate, c.sounding[tick]), c.expected[tick]) << c.name << ", tick " << tick;
        }
    }
}

// A one-pattern module: sample 1, a looping square wave, on all four channels.
std::vector<std::uint8_t> square_module() {
    std::vector<std::uint8_t> file(1084 + 1024, 0);
    std::uint8_t* sample = &file[20];
    sample[23] = 32;  // 32 words
    sample[25] = 40;  // volume
    sample[29] = 32;  // loop over the whole sample
    file[950] = 1;
    std::memcpy(&file[1080], "M.K.", 4);
    for (int channel = 0; channel < 4; ++channel) {
        std::uint8_t* note = &file[1084 + 4 * channel];
        note[0] = 0x01;
        note[1] = 0xAC;
        note[2] = 0x10;
    }
    for (int i = 0; i < 64; ++i) file.push_back(std::uint8_t(i < 32 ? 90 : -90));
    return file;
}

// A wave-out-like device: it keeps kQueued buffers mixed ahead and, running,
// plays one and mixes a new one at the end of the queue every buffer period.
// Paused, it plays nothing from the queue (which waits, as queued) and
// mixes nothing, so silence comes out. What comes out is what is heard.
struct QueuedDevice {
    static constexpr std::int32_t kBufferFrames = 1024;
    static constexpr std::int32_t kQueued = 4;
    Audio& audio;
    bool running = true;
    std::int32_t frames_into_buffer = 0;
    std::deque<std::vector<std::int16_t>> queue;
    std::vector<std::int16_t> heard;

    explicit QueuedDevice(Audio& a) : audio(a) {
        for (int i = 0; i < kQueued; ++i) queue.push_back(std::vector<std::int16_t>(2 * kBufferFrames, 0));
    }
    void pass_frames(std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i) {
            if (frames_into_buffer == 0 && running) {
                // The device is done with the head buffer: the thread mixes it again and queues it.
                queue.pop_front();
                queue.push_back(test::mix(audio, kBufferFrames));
            }
            const std::vector<std::int16_t>& playing = queue.front();
            heard.push_back(running ? playing[std::size_t(2 * frames_into_buffer)] : 0);
            heard.push_back(running ? playing[std::size_t(2 * frames_into_buffer + 1)] : 0);
            frames_into_buffer = (frames_into_buffer + 1) % kBufferFrames;
        }
    }
};

struct Played {
    std::vector<std::int16_t> heard;
    std::int32_t paused_ticks = 0;
    std::int32_t pauses = 0;
};

// Runs `ticks` ticks of a script against the device, with or without the gate.
Played play(std::int32_t ticks, const std::function<void(Audio&, std::int32_t)>& script, bool gated) {
    auto audio = make_audio();
    const std::vector<std::uint8_t> module = square_module();
    load_music(*audio, module.data(), std::uint32_t(module.size()));
    QueuedDevice device(*audio);
    AudioGate gate;
    Played played;
    for (std::int32_t tick = 0; tick < ticks; ++tick) {
        script(*audio, tick);
        if (gated) {
            const GateChange change = update_audio_gate(gate, audio_sounding(*audio));
            if (change == GateChange::Pause) played.pauses += 1;
            if (change != GateChange::None) device.running = change == GateChange::Resume;
        }
        if (!device.running) played.paused_ticks += 1;
        device.pass_frames(kDefaultFramesPerTick);
    }
    played.heard = std::move(device.heard);
    return played;
}

// What is heard with the device paused between sounds is what a device that
// never paused plays, to the sample: nothing lost, nothing late, no edge.
TEST(AudioGate, PausedDeviceLosesNothingAndAddsNothing) {
    const Sound voice = sine_sound(22050, 11025, 330.0, 20000.0);   // half a second, filtered
    const Sound chirp = sine_sound(44100, 4410, 1000.0, 25000.0);   // a tenth of a second
    const auto script = [&](Audio& audio, std::int32_t tick) {
        switch (tick) {
            case 3: audio_play_sound(audio, voice.slot()); break;
            case 90: audio_play_sound(audio, chirp.slot()); break;
            case 93: audio_play_sound(audio, voice.slot()); break;  // cuts the chirp short: a fading voice
            case 180: audio_start_music(audio); break;
            case 260: audio_play_sound(audio, chirp.slot()); break;  // over the music
            case 300: audio_stop_music(audio); break;               // a ramp down, then quiet
            case 301: audio_play_sound(audio, chirp.slot()); break;
            case 420: audio_play_sound(audio, voice.slot()); break;
            default: break;
        }
    };
    const std::int32_t ticks = 520;
    const Played always = play(ticks, script, false);
    const Played gated = play(ticks, script, true);
    ASSERT_EQ(gated.heard.size(), always.heard.size());
    std::int32_t nonzero = 0;
    for (std::size_t i = 0; i < always.heard.size(); ++i) {
        ASSERT_EQ(gated.heard[i], always.heard[i]) << "frame " << i / 2;
        if (always.heard[i] != 0) ++nonzero;
    }
    EXPECT_GT(nonzero, 100000);
    // Quiet between the voice and the chirp, before the music, after the
    // chirp that follows it, and at the end: the device rested each time.
    EXPECT_EQ(gated.pauses, 4);
    EXPECT_GT(gated.paused_ticks, 200);
}

TEST(AudioGate, SoundingFollowsVoicesAndMusic) {
    auto audio = make_audio();
    EXPECT_FALSE(audio_sounding(*audio));
    const Sound chirp = sine_sound(44100, 441, 1000.0, 25000.0);
    ASSERT_TRUE(audio_play_sound(*audio, chirp.slot()));
    EXPECT_TRUE(audio_sounding(*audio));
    test::mix(*audio, 441);
    EXPECT_FALSE(audio_sounding(*audio));

    const std::vector<std::uint8_t> module = square_module();
    load_music(*audio, module.data(), std::uint32_t(module.size()));
    EXPECT_FALSE(audio_sounding(*audio));  // loaded is not playing
    audio_start_music(*audio);
    EXPECT_TRUE(audio_sounding(*audio));
    audio_stop_music(*audio);
    EXPECT_TRUE(audio_sounding(*audio));  // the ramp down still sounds
    test::mix(*audio, kMusicStopFrames);
    EXPECT_FALSE(audio_sounding(*audio));
}

}  // namespace
}  // namespace quobble
