// Mummy speaking in a game: her words on the game's message line, her voice,
// and her mouth sprite talking for as long as the line lasts. Each game gives
// its own message row, colours, mouth sprite, channel, place and frames.
#pragma once

#include <cstdint>

#include "runtime/sprites.h"

namespace quobble {

struct Engine;

struct MouthSprite {
    std::int32_t sprite;
    std::int32_t channel;
    std::int32_t x;
    std::int32_t y;
    std::int32_t first_frame;    // shown until the channel's first update replaces it
    FramePair talking[4];        // the talking shapes, looped
};

struct MessageLine {
    std::int32_t row;
    std::int32_t blank_width;    // spaces printed centred to clear the line
    std::uint32_t text_color;
    std::uint32_t background;
};

inline constexpr std::int32_t kMessageSize = 128;  // 127 characters and the NUL

struct Speaker {
    Engine& engine;
    MouthSprite mouth;
    MessageLine line;
    char message[kMessageSize] = {};  // the text last shown, cut to 127 characters
};

// Blanks the message line in the message colours.
void clear_message(Speaker& speaker);
// Prints the text centred on the message line in the message colours and
// returns its length in characters (the base of a spoken line's duration).
std::int32_t show_message(Speaker& speaker, const char* text);
// Plays the sound and moves the mouth for `duration` ticks (at least one).
void say_line(Speaker& speaker, std::int32_t sound, std::int32_t duration);
// The play-again answer: waits for the left button alone (yes, true) or the
// right button alone (no, false); both buttons together answer nothing.
bool wait_for_yes_no(Engine& engine);

}  // namespace quobble
