// The frame every game shares: the fade into its screen (the click wait with
// Mummy's idle remarks is engine/click_wait.h), the play-again question and the fade back out to
// the menu.
#pragma once

#include <cstdint>

#include "engine/click_wait.h"
#include "engine/engine.h"
#include "games/common/line_keys.h"
#include "games/common/speaker.h"

namespace quobble {

// The opening fade: Screen 1 cleared, the pointer hidden, a fade to black
// over 40 ticks, then the current Screen cleared for the game's picture.
void fade_into_game(Engine& engine);

// A game's whole opening: its folder loaded with its one picture, the fade
// into the game, and the picture shown on Screen 1 for a tick. Colours and
// settings are read from the loaded game.txt afterwards.
void open_game(Engine& engine, const char* folder, std::int32_t picture_slot, const char* picture_file);

// Leaving for the menu: the pointer hidden, a fade to black over `wait`
// ticks and the current Screen cleared.
void fade_out_of_game(Engine& engine, std::int32_t wait);

// The play-again question: the game's line of kPlayAgainKey said with its
// sound and pace, a pause, then kYesNoKey shown without voice and another
// pause before the answer is read.
struct PlayAgainQuestion {
    SpokenLine line;  // its key is kPlayAgainKey
    std::int32_t pause_after_question;
    std::int32_t pause_after_yes_no;  // 0: the answer is read at once
};

// Asks and waits for the answer: the left button alone is yes (true), the
// right button alone no; both together answer nothing.
bool ask_play_again(Speaker& speaker, const PlayAgainQuestion& question);

}  // namespace quobble
