/*
 * Turns a text, or a key looked up in the loaded game, into a shown and timed line. The key forms
 * fetch the text and pass it to the plain forms, and say is say_over after a clear.
 */
#include "games/common/spoken_line.h"

#include "engine/engine.h"
#include "engine/game_text.h"

namespace quobble {

void say(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks_per_char) {
    clear_message(speaker);
    say_over(speaker, text, sound, ticks_per_char);
}

void say_key(Speaker& speaker, const SpokenLine& line) {
    say(speaker, get_text(speaker.engine, line.key), line.sound, line.ticks_per_char);
}

void say_over(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks_per_char) {
    const std::int32_t length = show_message(speaker, text);
    // The pace is multiplied by the length actually shown, so 20 characters at 3 ticks last 60
    // ticks.
    say_line(speaker, sound, ticks_per_char * length);
}

void say_key_over(Speaker& speaker, const SpokenLine& line) {
    say_over(speaker, get_text(speaker.engine, line.key), line.sound, line.ticks_per_char);
}

void say_still(Speaker& speaker, const char* text, std::int32_t sound, std::int32_t ticks) {
    clear_message(speaker);
    show_message(speaker, text);
    play_sound(speaker.engine, sound);
    // The ticks are a total here, so the returned length isn't needed.
    wait_ticks(speaker.engine, ticks);
}

void say_key_still(Speaker& speaker, const TimedLine& line) {
    say_still(speaker, get_text(speaker.engine, line.key), line.sound, line.ticks);
}

}  // namespace quobble
