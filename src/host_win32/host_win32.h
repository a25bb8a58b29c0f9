// Quobble.exe's own state: the window, its letterbox and input, and the
// wave-out device with its thread, around one engine. Everything the game
// does lives in the core; this room only speaks to Windows.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/host_input.h"
#include "platform/engine_block.h"
#include "runtime/display.h"
#include "runtime/shown_frame.h"
#include "sound/audio_gate.h"

namespace quobble::win32 {

inline constexpr int kAudioBuffers = 4;
inline constexpr int kAudioBufferFrames = 1024;

// The audio thread keeps four buffers of 1024 stereo frames queued and mixes
// each one again, under the audio lock, as soon as the device has played it.
struct WaveOut {
    HWAVEOUT device = nullptr;  // null: no device, the game runs silent
    HANDLE buffer_done = nullptr;
    HANDLE thread = nullptr;
    std::atomic<bool> stop{false};
    Audio* audio = nullptr;
    AudioGate gate;  // paused, the device holds its queue and the thread waits
    WAVEHDR headers[kAudioBuffers] = {};
    std::int16_t samples[kAudioBuffers][kAudioBufferFrames * 2] = {};
};

struct Host {
    EngineBlock engine = make_engine();
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    Letterbox letterbox;
    HostInput input;
    bool fullscreen = false;
    WINDOWPLACEMENT windowed_placement = {};
    ShownFrame frame;  // the frame on screen
    std::unique_ptr<WaveOut> audio = std::make_unique<WaveOut>();
};

// window.cpp
bool create_window(Host& host);
void present_frame(Host& host, HDC device);  // the frame on screen into the letterbox, black margins
void set_fullscreen(Host& host, bool on);

// window_procedure.cpp
LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// wave_out.cpp: 44100 Hz 16-bit stereo; without a device nothing is started.
void open_wave_out(WaveOut& out, Audio& audio);
void close_wave_out(WaveOut& out);
// After a tick: pauses the device once nothing has sounded for a while (its
// queued buffers, silent by then, wait where they are), and restarts it in the
// tick that starts a sound or the music.
void gate_wave_out(WaveOut& out);

// message_box.cpp: the message, one Latin-1 character per byte, in a modal
// error box titled "Quobble" (and on standard error, for logs and tests).
void show_error(HWND owner, const char* message);

}  // namespace quobble::win32
