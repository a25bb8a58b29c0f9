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
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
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

void start_audio(Host& host) {
    host.audio_device = open_audio(host.engine->audio);
    host.audio_available = host.audio_device != 0;
}

// A paused SDL device still wakes its thread every buffer to play silence, so
// the device rests closed: its thread is gone until the next sound. The gate
// closes it only after the last sound has played out of every buffer, so
// closing drops nothing but silence; while it is closed the mixer is not
// called, so a sound started then begins whole, from its first sample, in the
// first buffer of the device opened again in the same tick. Should the device
// not open again, that stretch is silent and the next sound tries again.
void gate_audio(Host& host) {
    if (!host.audio_available) return;
    switch (update_audio_gate(host.audio_gate, audio_sounding(host.engine->audio))) {
        case GateChange::Pause:
            close_audio(host.audio_device);
            host.audio_device = 0;
            break;
        case GateChange::Resume:
            if (host.audio_device == 0) host.audio_device = open_audio(host.engine->audio);
            break;
        case GateChange::None:
            break;
    }
}

void close_audio(SDL_AudioDeviceID device) {
    if (device != 0) SDL_CloseAudioDevice(device);
}

}  // namespace quobble::host
