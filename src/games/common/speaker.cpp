/*
 * Prints words on the message line, times a voice and mouth animation over them, and waits for a
 * mouse answer.
 */
#include "games/common/speaker.h"

#include <cstring>

#include "base/blanks.h"
#include "engine/engine.h"

namespace quobble {

namespace {

void print_on_message_line(Speaker& speaker, const char* text) {
    Runtime& rt = speaker.engine.rt;
    set_cursor(rt, 0, speaker.line.row);
    set_text_background(rt, speaker.line.background);
    set_text_color(rt, speaker.line.text_color);
    print_centered(rt, text);
}

}  // namespace

// Spaces overwrite the old text; show_message doesn't do this, so the ends of a longer old text
// would stay beside a shorter new one.
void clear_message(Speaker& speaker) { print_on_message_line(speaker, blanks(speaker.line.blank_width)); }

std::int32_t show_message(Speaker& speaker, const char* text) {
    std::strncpy(speaker.message, text, kMessageSize - 1);
    // strncpy writes no NUL when the text has 127 characters or more, so the last byte is set
    // here.
    speaker.message[kMessageSize - 1] = '\0';
    print_on_message_line(speaker, speaker.message);
    // Measures the cut copy: a text of 200 characters returns 127.
    return static_cast<std::int32_t>(std::strlen(speaker.message));
}

void say_line(Speaker& speaker, std::int32_t sound, std::int32_t duration) {
    Engine& engine = speaker.engine;
    const MouthSprite& mouth = speaker.mouth;
    play_sound(engine, sound);
    show_sprite(engine.rt, mouth.sprite, mouth.x, mouth.y, mouth.first_frame);
    start_animation(engine.rt, mouth.channel, static_cast<std::uint32_t>(mouth.sprite), mouth.talking, 4);
    wait_ticks(engine, duration);
    stop_animation(engine.rt, mouth.channel);
    hide_sprite(engine.rt, mouth.sprite);
}

bool wait_for_yes_no(Engine& engine) {
    std::int32_t buttons = 0;
    // Polls before each reading, so the buttons are tested at least once even if one is already
    // down.
    do {
        poll_yield(engine);
        buttons = mouse_buttons(engine.rt);
    } while (!left_alone(buttons) && !right_alone(buttons));
    return left_alone(buttons);
}

}  // namespace quobble
