// The web page's own state: one engine, the input the page has reported
// since the last tick, the letterbox of the picture in the page, the pacer
// driven by the page's animation frames, and the buffers handed to the page
// for drawing and sound. Everything the game does lives in the core; this
// room only speaks to the browser, through the page's script (page.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/host_input.h"
#include "runtime/events.h"
#include "runtime/display.h"
#include "runtime/pacing.h"
#include "runtime/shown_frame.h"

namespace quobble::web {

// The page's sound queue is topped up to this many frames after every
// animation frame: about 186 ms at 44100 Hz, enough to ride out a slow frame
// or two, short enough that a sound still starts close to its click.
inline constexpr std::int32_t kQueuedFrames = 8192;
inline constexpr std::int32_t kMixChunkFrames = 1024;
static_assert(kQueuedFrames % kMixChunkFrames == 0);

enum class Phase {
    Waiting,  // loaded, behind the "click to play" gate: no tick has run
    Playing,
    Ended,    // the menu's exit: the page offers to play again
    Fatal,    // a fatal error: its text is on the page
};

// Tells the page which part of the game is on (the folder each part loads:
// intro, title, one per game), so the page and its tests can follow along.
class PageEvents : public EventSink {
public:
    void on_load(const char* folder) override;
};

struct Host {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Phase phase = Phase::Waiting;
    PageEvents events;
    HostInput input;
    Letterbox letterbox;
    Pacer pacer;
    ShownFrame frame;  // the frame on the canvas, decided as every host decides it
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(kScreenPixels * 4);  // the same, as the canvas reads it
    std::array<std::int16_t, kMixChunkFrames * 2> mix{};
};

// frame.cpp: hands the new frame (ShownFrame's pixels) to the canvas.
void present_frame(Host& host);

// audio.cpp: tops up the page's sound queue with the game's own mix.
void feed_audio(Host& host);

}  // namespace quobble::web
