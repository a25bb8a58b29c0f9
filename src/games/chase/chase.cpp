/*
 * Plays rounds of find-the-troll until a side reaches the winning score or the player leaves.
 * run_chase opens the game, then loops: it tests the scores, deals a board when a game is new, and
 * hands one turn to play_turn. A turn covers the board, picks a target and repeats ask,
 * wait_for_guess and guess until a find, a quit or the last miss. All steps share one Chase, and
 * the scores and guess count in its play also tell the loop whether a game or a turn is just
 * starting.
 */
#include "games/chase/chase.h"

#include <cstring>

#include "base/blanks.h"
#include "engine/engine.h"
#include "engine/game_text.h"
#include "games/chase/chase_layout.h"
#include "games/common/game_flow.h"
#include "games/common/game_look.h"
#include "games/common/speaker.h"
#include "games/common/spoken_line.h"

namespace quobble::chase {

namespace {

struct Colors {
    std::uint32_t message_text, message_bg, score_text, score_bg, board;
};

struct Chase {
    Engine& engine;
    Colors colors;
    Speaker speaker;
    ChasePlay play;
};

Colors read_colors(const Engine& engine) {
    return Colors{read_colour(engine, kMessageText), read_colour(engine, kMessageBg), read_colour(engine, kScoreText),
                  read_colour(engine, kScoreBg), read_colour(engine, kBoardColour)};
}

Speaker make_speaker(Engine& engine, const Colors& colors) {
    static_assert(kLastMouthFrame - kFirstMouthFrame + 1 == 4, "four talking shapes");
    return Speaker{engine, make_mouth(kMouthSprite, kMouthChannel, kMouth, kFirstMouthFrame, 1),
                   MessageLine{kMessageRow, kMessageWidth, colors.message_text, colors.message_bg}};
}

void draw_score_panel(Chase& chase) {
    Engine& engine = chase.engine;
    Runtime& rt = engine.rt;
    const ChasePlay& play = chase.play;
    set_cursor(rt, kScoreColumn, kMummyScoreRow);
    set_text_background(rt, chase.colors.score_bg);
    set_text_color(rt, chase.colors.score_text);
    print_line(rt, format_text(engine, kScoreMummy.key, nullptr, play.mummy_score));
    set_cursor(rt, kScoreColumn, kChildScoreRow);
    print_line(rt, format_text(engine, kScoreSweetie.key, nullptr, play.child_score));
    set_cursor(rt, kScoreColumn, kGuessesRow);
    print_line(rt, format_text(engine, kScoreGuesses.key, nullptr, play.guesses));
    // Only the text colour is put back. The background stays score_bg, which is why idle_remark
    // sets message_bg itself before it blanks the message line.
    set_text_color(rt, chase.colors.message_text);
}

void draw_troll(Chase& chase, std::int32_t place) {
    draw_frame(chase.engine.rt, kPlaces[place].x, kPlaces[place].y, chase.play.board.troll_at[place]);
}

void open(Chase& chase) {
    Engine& engine = chase.engine;
    open_game(engine, kFolder, kBoardSlot, kBoardPicture);
    chase.colors = read_colors(engine);
    // The speaker was built with zero colours before the settings were read, so the real ones are
    // copied in here, before its first line is spoken.
    chase.speaker.line.text_color = chase.colors.message_text;
    chase.speaker.line.background = chase.colors.message_bg;
    chase.play.win_score = read_limited_setting(engine, kWinScoreSetting);
}

void introduce(Chase& chase) {
    say_key(chase.speaker, kFindTroll);
    wait_ticks(chase.engine, 40);
    say_key(chase.speaker, kThreeGuesses);
    wait_ticks(chase.engine, 40);
}

void find_another(Chase& chase) {
    draw_score_panel(chase);
    say_key(chase.speaker, kFindAnother);
    wait_ticks(chase.engine, 20);
}

void cover_and_choose(Chase& chase) {
    Runtime& rt = chase.engine.rt;
    for (std::int32_t place = 1; place <= kChasePlaces; ++place)
        draw_frame(rt, kPlaces[place].x - 1, kPlaces[place].y - 1, kCoverFrame);
    clear_zones(rt);
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        const Point& at = kPlaces[place];
        // The zone number is the place number, so a click can be compared with the target
        // directly. Both corners are included, hence the minus 1: place 1 covers x 148 to 178 and
        // y 20 to 52.
        set_zone(rt, place, at.x, at.y, at.x + kTrollWidth - 1, at.y + kTrollHeight - 1);
    }
    chase.play.target = choose_target(chase.play.board, chase.engine);
    // The count is cleared only now because play_turn has already used the old value to choose its
    // opening line.
    chase.play.guesses = 0;
}

void ask(Chase& chase) {
    Engine& engine = chase.engine;
    const ChasePlay& play = chase.play;
    const char* name = play.board.names[play.target];
    clear_message(chase.speaker);
    show_message(chase.speaker, format_text(engine, kCanYouFind.key, name, 0));
    say_line(chase.speaker, kCanYouFind.sound, kCanYouFind.ticks);
    wait_ticks(engine, 45);
    const auto name_length = static_cast<std::int32_t>(std::strlen(name));
    // The sound follows the troll hidden at the target, not the place: troll 1 uses sound 9 and
    // troll 12 sound 20. The duration grows with the name, so a name of 5 characters gets 20
    // ticks.
    say_line(chase.speaker, kSayTrollName + play.board.troll_at[play.target], 4 * name_length);
    wait_ticks(engine, 20);
    draw_score_panel(chase);
}

void idle_remark(Chase& chase) {
    Engine& engine = chase.engine;
    // The draw includes both 0 and 2, which matches the three entries of kRemarks.
    const std::int32_t r = random_upto(engine.rt, 2);
    set_text_background(engine.rt, chase.colors.message_bg);
    set_cursor(engine.rt, 1, kMessageRow);
    print_line(engine.rt, blanks(kMessageWidth));
    restart_idle_clock(engine.rt);
    say_key_over(chase.speaker, kRemarks[r]);
    wait_ticks(engine, 20);
}

// Waits for a left click on a place still in play (returns it) or for the
// right button alone (returns 0), with an idle remark every 500 ticks.
std::int32_t wait_for_guess(Chase& chase) {
    show_pointer(chase.engine.rt);
    return wait_for_click(chase.engine, kIdleTicks, [&] { idle_remark(chase); });
}

// Uncovers the place and reports whether it hid the troll Mummy asked for.
bool guess(Chase& chase, std::int32_t place) {
    Engine& engine = chase.engine;
    clear_message(chase.speaker);
    draw_troll(chase, place);
    play_sound(engine, kUncover);
    wait_ticks(engine, 30);
    // Without its zone an uncovered place cannot be chosen again this turn. cover_and_choose sets
    // all twelve zones anew for the next turn.
    remove_zone(engine.rt, place);
    hide_pointer(engine.rt);
    // A correct guess counts too, so a finished turn leaves guesses between 1 and 3.
    chase.play.guesses += 1;
    return place == chase.play.target;
}

void found(Chase& chase) {
    say_key_over(chase.speaker, kWellDone);
    chase.play.child_score += 1;
    wait_ticks(chase.engine, 30);
    draw_score_panel(chase);
}

void missed(Chase& chase) {
    Runtime& rt = chase.engine.rt;
    say_key_over(chase.speaker, kNotMyBaby);
    wait_ticks(chase.engine, 40);
    set_cursor(rt, 0, kMessageRow);
    print_centered(rt, blanks(kMessageWidth));
    draw_score_panel(chase);
}

// Three misses: Mummy shows where the troll was and takes the point.
void used_up(Chase& chase) {
    Engine& engine = chase.engine;
    draw_score_panel(chase);
    clear_message(chase.speaker);
    say_key(chase.speaker, kUsedUp);
    wait_ticks(engine, 40);
    say_key(chase.speaker, kHereIs);
    wait_ticks(engine, 40);
    draw_troll(chase, chase.play.target);
    // The panel was drawn before this point was added. It appears at the next redraw, in
    // find_another or announce_winner.
    chase.play.mummy_score += 1;
    show_pointer(engine.rt);
    play_sound(engine, kUncover);
    wait_ticks(engine, 100);
    hide_pointer(engine.rt);
}

// The panel shows the final scores before the winner is named: the point
// that ended the game was scored after the panel was last drawn.
void announce_winner(Chase& chase) {
    draw_score_panel(chase);
    // Mummy is tested first, so with a winning score of 0 she is named the winner at 0 to 0.
    const bool mummy = chase.play.mummy_score >= chase.play.win_score;
    if (mummy) {
        say_key(chase.speaker, kMummyWins);
    } else {
        say_key(chase.speaker, kYouWin);
    }
}

bool play_again(Chase& chase) {
    Speaker& speaker = chase.speaker;
    wait_ticks(chase.engine, 20);
    speaker.line.blank_width = kMessageWidth + 2;  // the question clears the line a little wider
    const bool yes = ask_play_again(speaker, PlayAgainQuestion{kPlayAgain, 80, 40});
    // The normal width is restored for either answer, because a new game goes on using the same
    // speaker.
    speaker.line.blank_width = kMessageWidth;
    hide_pointer(chase.engine.rt);
    return yes;
}

enum class TurnEnd { Next, Quit };

// One turn from the covers to a find, three misses or the right button.
TurnEnd play_turn(Chase& chase) {
    // Here guesses still belongs to the previous turn. It is 0 only at the start of a game, which
    // gets the full introduction; after a finished turn it is at least 1 and the shorter line is
    // used.
    if (chase.play.guesses <= 0) {
        introduce(chase);
    } else {
        find_another(chase);
    }
    cover_and_choose(chase);
    while (chase.play.guesses < kGuessesPerTurn) {
        ask(chase);
        const std::int32_t place = wait_for_guess(chase);
        // Leaving returns before guess runs, so neither the guess count nor a score changes.
        if (place == 0) return TurnEnd::Quit;
        if (guess(chase, place)) {
            found(chase);
            return TurnEnd::Next;
        }
        missed(chase);
    }
    // Reached only after three misses, since a find or a quit has already returned.
    used_up(chase);
    return TurnEnd::Next;
}

bool game_over(const ChasePlay& play) {
    return play.mummy_score >= play.win_score || play.child_score >= play.win_score;
}

}  // namespace

std::uint32_t run_chase(Engine& engine) {
    // The colours are placeholders until open reads the settings, so open must run before anything
    // is drawn or said.
    Chase chase{engine, Colors{}, make_speaker(engine, Colors{}), ChasePlay{}};
    publish_script_state(engine.view, kStateChase, chase.play);
    ChasePlay& play = chase.play;
    open(chase);
    for (;;) {
        // The test stands before the deal, so a winning score of 0 ends the game without a turn,
        // and does so again after each replay.
        if (game_over(play)) {
            announce_winner(chase);
            if (!play_again(chase)) {
                fade_out(engine.rt, 3);  // the pointer is already hidden and the Screen stays
                wait_ticks(engine, 40);
                return kStateMenu;
            }
            // Clearing the scores makes the next pass deal a new board, and clearing guesses
            // brings back the introduction.
            play.mummy_score = play.child_score = play.guesses = 0;
            draw_score_panel(chase);
            continue;
        }
        // Each finished turn gives one side a point, so 0 to 0 means that no turn has been
        // completed. The trolls therefore keep their places for the whole game, which is what the
        // child has to remember.
        if (play.mummy_score == 0 && play.child_score == 0) deal_board(play.board, engine);
        // Filling the board area wipes the trolls uncovered in the last turn before new covers are
        // drawn.
        set_fill_color(engine.rt, chase.colors.board);
        fill_box(engine.rt, kBoardBox);
        if (play_turn(chase) == TurnEnd::Quit) {
            fade_out_of_game(engine, 30);
            return kStateMenu;
        }
    }
}

}  // namespace quobble::chase
