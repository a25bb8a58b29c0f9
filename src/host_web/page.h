// What the page's script (page/library.js) offers the host: drawing, the
// picture's place, sound and the messages the page shows. Each call returns
// at once; none of them switches fibers.
#pragma once

#include <cstdint>

extern "C" {

// Hands the page the host it passes back to every exported function; the
// page owns it from then on, for as long as it is open.
void quobble_page_attach(void* host);

// Draws 320x200 RGBA bytes to the canvas.
void quobble_page_present(const std::uint8_t* rgba);
// Puts the canvas on the letterbox, in device pixels of the picture's area.
void quobble_page_place_canvas(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
// Frames the page's sound queue still holds, as far as the page knows; -1
// while there is no sound output (the queue is then not fed).
std::int32_t quobble_page_audio_queued();
// Queues `frames` stereo frames of 16-bit samples (left, right interleaved).
void quobble_page_audio_push(const std::int16_t* samples, std::int32_t frames);
// The game's fatal text (one Latin-1 character per byte), shown on the page.
void quobble_page_fatal(const char* message);
// The game has loaded the folder of one of its parts.
void quobble_page_scene(const char* folder);
// The game has ended through its menu.
void quobble_page_ended();
}
