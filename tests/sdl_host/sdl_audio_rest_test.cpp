// The SDL program's audio device at rest: closed once nothing has sounded for
// a while, open again in the tick that starts a sound, on SDL's dummy audio
// driver (a device thread like a real one's, without a sound card).
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/host.h"
#include "sound/audio.h"
#include "sound/audio_gate.h"

namespace quobble::test {
namespace {

class SdlAudioRest : public ::testing::Test {
protected:
    void TearDown() override {
        host::close_audio(host_.audio_device);
        SDL_Quit();
    }

    void start(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        host::start_audio(host_);
    }

    SDL_AudioStatus status() const { return SDL_GetAudioDeviceStatus(host_.audio_device); }

    void quiet_ticks(std::int32_t ticks) {
        for (std::int32_t i = 0; i < ticks; ++i) host::gate_audio(host_);
    }

    Voice current_voice() {
        const std::lock_guard<std::mutex> hold(host_.engine->audio.lock);
        return host_.engine->audio.mixer.current;
    }

    host::Host host_;
    std::vector<std::int16_t> chirp_ = std::vector<std::int16_t>(4410, 9000);
};

TEST_F(SdlAudioRest, ClosedAfterTheQuietTicksAndOpenAgainInTheTickThatSounds) {
    start("dummy");
    ASSERT_TRUE(host_.audio_available) << SDL_GetError();
    ASSERT_NE(host_.audio_device, 0u);
    EXPECT_EQ(status(), SDL_AUDIO_PLAYING);

    quiet_ticks(kQuietTicksBeforePause - 1);
    ASSERT_NE(host_.audio_device, 0u) << "closed one tick early";
    EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
    const SDL_AudioDeviceID first = host_.audio_device;
    quiet_ticks(1);
    EXPECT_EQ(host_.audio_device, 0u);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(first), SDL_AUDIO_STOPPED);  // closed, not merely paused
    quiet_ticks(100);
    EXPECT_EQ(host_.audio_device, 0u);

    // A sound started while the device rests waits, whole, for it: nothing
    // mixes it until the device is back.
    ASSERT_TRUE(audio_play_sound(host_.engine->audio, SoundSlot{44100, 4410, chirp_.data()}));
    const Voice waiting = current_voice();
    EXPECT_TRUE(waiting.active);
    EXPECT_EQ(waiting.position, 0u);
    host::gate_audio(host_);
    ASSERT_NE(host_.audio_device, 0u);
    EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
}

TEST_F(SdlAudioRest, NoDeviceAtStartStaysSilentWithoutRetrying) {
    start("no-such-driver");
    EXPECT_FALSE(host_.audio_available);
    EXPECT_EQ(host_.audio_device, 0u);
    ASSERT_TRUE(audio_play_sound(host_.engine->audio, SoundSlot{44100, 4410, chirp_.data()}));
    quiet_ticks(kQuietTicksBeforePause + 1);
    EXPECT_EQ(host_.audio_device, 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace quobble::test
