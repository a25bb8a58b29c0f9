// Mummy's lines as the game scripts say them: a text shown on the message line
// and spoken for a number of ticks per character of it. The building blocks
// (clear_message, show_message, say_line) are in speaker.h.
#pragma once

#include <cstdint>

#include "games/common/speaker.h"

namespace quobble {

// The usual pace of Mummy's lines: ticks per character of the shown text.
inline constexpr std::int32_t kTicksPerChar = 3;

// Clears the message line, shows the text and says it with a moving mouth for
// ticks_per_char ticks a character of the shown text.
void say(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks_per_char);

// say() with the text of a [text] key of the loaded game.
void say_key(Speaker& speaker, const char* key, std::int32_t sound, std::int32_t ticks_per_char = kTicksPerChar);

// The same without clearing first: the text is printed over what the line
// held, as some lines follow another on the same line.
void say_over(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks_per_char);
void say_key_over(Speaker& speaker, const char* key, std::int32_t sound, std::int32_t ticks_per_char = kTicksPerChar);

// Clears the message line, shows the text and plays its sound with Mummy's
// mouth still (another character speaks, or no one), then waits `ticks`.
void say_still(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks);

}  // namespace quobble
