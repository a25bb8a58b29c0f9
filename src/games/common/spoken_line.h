// Mummy's lines as the game scripts say them: a text shown on the message line
// and spoken for a number of ticks per character of it. The building blocks
// (clear_message, show_message, say_line) are in speaker.h; the lines
// themselves are named in each game's layout header (line_keys.h).
#pragma once

#include <cstdint>

#include "games/common/line_keys.h"
#include "games/common/speaker.h"

namespace quobble {

// Clears the message line, shows the text and says it with a moving mouth for
// ticks_per_char ticks a character of the shown text.
void say(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks_per_char);

// say() with the line's text from the loaded game, its sound and its pace.
void say_key(Speaker& speaker, const SpokenLine& line);

// The same without clearing first: the text is printed over what the line
// held, as some lines follow another on the same line.
void say_over(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks_per_char);
void say_key_over(Speaker& speaker, const SpokenLine& line);

// Clears the message line, shows the text and plays its sound with Mummy's
// mouth still (another character speaks, or no one), then waits `ticks`.
void say_still(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks);

// say_still() with the line's text from the loaded game, for its ticks.
void say_key_still(Speaker& speaker, const TimedLine& line);

}  // namespace quobble
