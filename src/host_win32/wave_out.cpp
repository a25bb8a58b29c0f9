/*
 * Plays the engine's sound on a wave-out device from a separate thread. Opening starts that
 * thread, which queues the buffers as silence, then mixes and requeues each one the device has
 * finished with. The tick loop only pauses or restarts the device through the gate. Closing stops
 * the thread before it resets the device, so that no buffer is queued again behind the reset.
 */
#include <mutex>

#include "host_win32.h"

namespace quobble::win32 {

namespace {

// A stereo frame of 16-bit samples takes 4 bytes, so 1024 frames fill 4096 bytes, exactly one row
// of `samples`.
constexpr DWORD kBufferBytes = kAudioBufferFrames * 4;
constexpr DWORD kWaitMilliseconds = 100;  // the stop flag is seen at least this often

void mix_into(WaveOut& out, int buffer) {
    std::lock_guard<std::mutex> hold(out.audio->lock);
    mix_audio(*out.audio, out.samples[buffer], kAudioBufferFrames);
}

DWORD WINAPI audio_thread(void* parameter) {
    auto& out = *static_cast<WaveOut*>(parameter);
    for (int i = 0; i < kAudioBuffers; ++i) {
        WAVEHDR& header = out.headers[i];
        header.lpData = reinterpret_cast<LPSTR>(out.samples[i]);
        header.dwBufferLength = kBufferBytes;
        waveOutPrepareHeader(out.device, &header, sizeof header);
        waveOutWrite(out.device, &header, sizeof header);  // silence to start with
    }
    while (!out.stop.load()) {
        // The event resets itself and can stand for several finished buffers, so every header is
        // checked after a wake. The timeout keeps the stop flag in view while a paused device
        // finishes nothing.
        WaitForSingleObject(out.buffer_done, kWaitMilliseconds);
        for (int i = 0; i < kAudioBuffers && !out.stop.load(); ++i) {
            WAVEHDR& header = out.headers[i];
            // Until the device sets this flag the buffer is still its own, and mixing into it
            // would change sound yet to be played.
            if ((header.dwFlags & WHDR_DONE) == 0) continue;
            mix_into(out, i);
            waveOutWrite(out.device, &header, sizeof header);
        }
    }
    return 0;
}

}  // namespace

void open_wave_out(WaveOut& out, Audio& audio) {
    out.audio = &audio;
    out.buffer_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!out.buffer_done) return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kOutputRate;
    format.nAvgBytesPerSec = kOutputRate * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    if (waveOutOpen(&out.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(out.buffer_done), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        // A null device is what gating and closing test for when there is no sound output.
        out.device = nullptr;
        return;
    }
    out.thread = CreateThread(nullptr, 0, &audio_thread, &out, 0, nullptr);
    if (out.thread) SetThreadPriority(out.thread, THREAD_PRIORITY_ABOVE_NORMAL);
}

void gate_wave_out(WaveOut& out) {
    if (!out.device) return;
    switch (update_audio_gate(out.gate, audio_sounding(*out.audio))) {
        case GateChange::Pause: waveOutPause(out.device); break;
        case GateChange::Resume: waveOutRestart(out.device); break;
        case GateChange::None: break;
    }
}

// Stops the thread within one wait and hands the buffers back to us.
void close_wave_out(WaveOut& out) {
    out.stop.store(true);
    if (out.thread) {
        // Wakes the thread at once instead of letting its wait run out.
        SetEvent(out.buffer_done);
        WaitForSingleObject(out.thread, 2 * kWaitMilliseconds);
        CloseHandle(out.thread);
        out.thread = nullptr;
    }
    if (out.device) {
        // The reset marks all queued buffers as done; a header still queued could not be
        // unprepared, nor the device closed.
        waveOutReset(out.device);
        for (WAVEHDR& header : out.headers) {
            if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(out.device, &header, sizeof header);
        }
        waveOutClose(out.device);
        out.device = nullptr;
    }
}

}  // namespace quobble::win32
