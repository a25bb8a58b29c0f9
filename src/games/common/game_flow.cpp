/*
 * Brings a game onto the screen, takes it off again and asks whether to play once more. Opening
 * loads the folder first and shows the picture only after the fade, whose closing clear would
 * otherwise wipe it.
 */
#include "games/common/game_flow.h"

#include "engine/game_loading.h"
#include "engine/game_text.h"
#include "games/common/spoken_line.h"

namespace quobble {

void fade_into_game(Engine& engine) {
    clear_screen(engine.rt, 1);
    hide_pointer(engine.rt);
    fade_out(engine.rt, 3);
    wait_ticks(engine, 40);
    clear_current_screen(engine.rt);
}

void open_game(Engine& engine, const char* folder, std::int32_t picture_slot, const char* picture_file) {
    const PictureEntry pictures[] = {{static_cast<std::uint32_t>(picture_slot), picture_file}};
    load_game_assets(engine, folder, pictures, 1);
    fade_into_game(engine);
    show_picture(engine.rt, picture_slot, 1);
    wait_tick(engine);
}

void fade_out_of_game(Engine& engine, std::int32_t wait) {
    hide_pointer(engine.rt);
    fade_out(engine.rt, 3);
    // The fade runs during this wait; clearing sooner would cut it short.
    wait_ticks(engine, wait);
    clear_current_screen(engine.rt);
}

bool ask_play_again(Speaker& speaker, const PlayAgainQuestion& question) {
    Engine& engine = speaker.engine;
    say_key(speaker, question.line);
    wait_ticks(engine, question.pause_after_question);
    // Blanks the spoken question so that none of it is left beside the yes-no text.
    clear_message(speaker);
    show_message(speaker, get_text(engine, kYesNoKey));
    if (question.pause_after_yes_no > 0) wait_ticks(engine, question.pause_after_yes_no);
    return wait_for_yes_no(engine);
}

}  // namespace quobble
