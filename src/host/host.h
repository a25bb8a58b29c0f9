// The desktop program's own state: the SDL window, renderer and audio device
// around one engine, and the input the window has reported since the last tick.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display.h"
#include "runtime/shown_frame.h"
#include "engine/engine.h"
#include "engine/host_input.h"
#include "platform/engine_block.h"
#include "sound/audio_gate.h"

namespace quobble::host {

struct Host {
    EngineBlock engine = make_engine();
    SDL_Window* window = nullptr;
    // A graphics card's renderer and its frame texture; or none, where the
    // window's pixels are drawn on the processor anyway: the host then
    // stretches the frame into the window's surface itself.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio_device = 0;  // 0: no device open (silent, or resting)
    bool audio_available = false;        // a device opened at start: the game has sound
    AudioGate audio_gate;                // the device rests, closed, while nothing sounds
    Letterbox letterbox;
    HostInput input;
    bool fullscreen = false;
    bool closed = false;
    ShownFrame frame;  // the frame on screen
};

// window.cpp
bool create_window(Host& host);
void set_fullscreen(Host& host, bool on);
void set_window_icon(Host& host, const std::uint32_t* pixels, std::int32_t width, std::int32_t height);
void present_frame(Host& host);  // the frame on screen into the letterbox, black margins
void present_change(Host& host); // a new frame: where it changed, or all of it
void update_cursor(Host& host, std::int32_t client_x, std::int32_t client_y);

// input.cpp: turns one SDL event into host input and key-queue entries;
// pump_events handles every event queued since the last pass.
void handle_event(Host& host, const SDL_Event& event);
void pump_events(Host& host);

// audio_device.cpp: 44100 Hz 16-bit stereo, 512-frame buffers where the device
// accepts them; 0 when there is no device.
SDL_AudioDeviceID open_audio(Audio& audio);
void close_audio(SDL_AudioDeviceID device);
// Opens the device at start; without one the game runs silent throughout.
void start_audio(Host& host);
// After a tick: closes the device once nothing has sounded for a while, and
// opens it again in the tick that starts a sound or the music.
void gate_audio(Host& host);

}  // namespace quobble::host
