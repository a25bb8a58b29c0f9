#include "host.h"

#include <mutex>

namespace quobble::host {

namespace {

// The device's thread asks for the next buffer: mix it under the audio lock.
void fill_buffer(void* user, Uint8* stream, int bytes) {
    auto& audio = *static_cast<Audio*>(user);
    std::lock_guard<std::mutex> hold(audio.lock);
    mix_audio(audio, reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

}  // namespace

SDL_AudioDeviceID open_audio(Audio& audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // 512 frames (11.6 ms) a buffer keeps a sound's start close to the
    // script that plays it; a device that wants another size gets its own.
    wanted.samples = 512;
    wanted.callback = &fill_buffer;
    wanted.userdata = &audio;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    return device;
}

void gate_audio(Host& host) {
    if (host.audio_device == 0) return;
    const GateChange change = update_audio_gate(host.audio_gate, audio_sounding(host.engine->audio));
    if (change != GateChange::None) SDL_PauseAudioDevice(host.audio_device, change == GateChange::Pause ? 1 : 0);
}

void close_audio(SDL_AudioDeviceID device) {
    if (device != 0) SDL_CloseAudioDevice(device);
}

}  // namespace quobble::host
