#include "games/chase/chase.h"

#include <cstring>

#include "engine/game_loading.h"
#include "engine/game_text.h"
#include "games/chase/chase_board.h"
#include "games/common/speaker.h"
#include "base/blanks.h"
#include "engine/engine.h"

namespace quobble {

namespace {

constexpr std::int32_t kBoardSlot = 14;
constexpr std::int32_t kCoverFrame = 18;
constexpr std::int32_t kGuessesPerTurn = 3;
constexpr std::int32_t kIdleTicks = 500;
constexpr std::int32_t kMessageRow = 23;

// Sounds of this game's [sounds] section.
enum ChaseSound : std::int32_t {
    kSayFindTroll = 1,
    kSayThreeGuesses = 2,
    kSayCanYouFind = 3,
    kSayNotMyBaby = 4,
    kSayWellDone = 5,
    kSayFindAnother = 6,
    kSayHereIs = 7,
    kSayPlayAgain = 8,
    kSayTrollName = 8,  // + troll number
    kSayUsedUp = 21,
    kSayMummyWins = 22,
    kSayYouWin = 23,
    kUncover = 24,
    kSayFirstRemark = 25,
};

struct Place {
    std::int32_t x, y;
};
// Reading order; the columns are not evenly spaced.
constexpr Place kPlaces[kChasePlaces + 1] = {
    {0, 0},                                          //
    {148, 20}, {188, 20}, {230, 20}, {268, 20},      // top row
    {148, 60}, {188, 60}, {230, 60}, {268, 60},      // middle row
    {148, 100}, {188, 100}, {230, 100}, {268, 100},  // bottom row
};

constexpr const char* kRemarks[] = {"rock", "rockin", "getting_good"};

struct Colors {
    std::uint32_t message_text, message_bg, score_text, score_bg, board;
};

struct Chase {
    Engine& engine;
    Colors colors;
    Speaker speaker;
    ChaseBoard board;
    std::int32_t win_score = 5;
    std::int32_t mummy_score = 0;
    std::int32_t child_score = 0;
    std::int32_t guesses = 0;  // this turn; kept after the turn ends
    std::int32_t target = 1;
};

Colors read_colors(const Engine& engine) {
    return Colors{get_color(engine, "message_text", 0xEEEEEE), get_color(engine, "message_bg", 0x882200),
                  get_color(engine, "score_text", 0xEEEEEE), get_color(engine, "score_bg", 0x4466EE),
                  get_color(engine, "board", 0x004400)};
}

Speaker make_speaker(Engine& engine, const Colors& colors) {
    return Speaker{engine,
                   MouthSprite{1, 1, 57, 45, 1, {{14, 5}, {15, 5}, {16, 5}, {17, 5}}},
                   MessageLine{kMessageRow, 36, colors.message_text, colors.message_bg}};
}

// Clears the message line, shows the key's text and says it for
// ticks_per_char ticks a character.
void say(Chase& chase, const char* key, std::int32_t sound, std::int32_t ticks_per_char) {
    clear_message(chase.speaker);
    const std::int32_t length = show_message(chase.speaker, get_text(chase.engine, key));
    say_line(chase.speaker, sound, ticks_per_char * length);
}

void draw_score_panel(Chase& chase) {
    Engine& engine = chase.engine;
    Runtime& rt = engine.rt;
    set_cursor(rt, 2, 15);
    set_text_background(rt, chase.colors.score_bg);
    set_text_color(rt, chase.colors.score_text);
    print_line(rt, format_text(engine, "score_mummy", nullptr, chase.mummy_score));
    set_cursor(rt, 2, 17);
    print_line(rt, format_text(engine, "score_sweetie", nullptr, chase.child_score));
    set_cursor(rt, 2, 19);
    print_line(rt, format_text(engine, "score_guesses", nullptr, chase.guesses));
    set_text_color(rt, chase.colors.message_text);
}

void draw_troll(Chase& chase, std::int32_t place) {
    draw_frame(chase.engine.rt, kPlaces[place].x, kPlaces[place].y, chase.board.troll_at[place]);
}

void open(Chase& chase) {
    static constexpr PictureEntry kPictures[] = {{kBoardSlot, "board.png"}};
    Engine& engine = chase.engine;
    load_game_assets(engine, "chase", kPictures, 1);
    chase.colors = read_colors(engine);
    chase.speaker.line.text_color = chase.colors.message_text;
    chase.speaker.line.background = chase.colors.message_bg;
    chase.win_score = get_setting(engine, "win_score", 5);
    clear_screen(engine.rt, 1);
    hide_pointer(engine.rt);
    fade_out(engine.rt, 3);
    wait_ticks(engine, 40);
    clear_current_screen(engine.rt);
    show_picture(engine.rt, kBoardSlot, 1);
    wait_tick(engine);
}

void introduce(Chase& chase) {
    say(chase, "find_troll", kSayFindTroll, 4);
    wait_ticks(chase.engine, 40);
    say(chase, "three_guesses", kSayThreeGuesses, 4);
    wait_ticks(chase.engine, 40);
}

void find_another(Chase& chase) {
    draw_score_panel(chase);
    say(chase, "find_another", kSayFindAnother, 4);
    wait_ticks(chase.engine, 20);
}

void cover_and_choose(Chase& chase) {
    Runtime& rt = chase.engine.rt;
    for (std::int32_t place = 1; place <= kChasePlaces; ++place)
        draw_frame(rt, kPlaces[place].x - 1, kPlaces[place].y - 1, kCoverFrame);
    clear_zones(rt);
    for (std::int32_t place = 1; place <= kChasePlaces; ++place) {
        const Place& at = kPlaces[place];
        set_zone(rt, place, at.x, at.y, at.x + 30, at.y + 32);
    }
    chase.target = choose_target(chase.board, chase.engine);
    chase.guesses = 0;
}

void ask(Chase& chase) {
    Engine& engine = chase.engine;
    const char* name = chase.board.names[chase.target];
    clear_message(chase.speaker);
    show_message(chase.speaker, format_text(engine, "can_you_find", name, 0));
    say_line(chase.speaker, kSayCanYouFind, 45);  // always 45 ticks, whatever its length
    wait_ticks(engine, 45);
    const auto name_length = static_cast<std::int32_t>(std::strlen(name));
    say_line(chase.speaker, kSayTrollName + chase.board.troll_at[chase.target], 4 * name_length);
    wait_ticks(engine, 20);
    draw_score_panel(chase);
}

void idle_remark(Chase& chase) {
    Engine& engine = chase.engine;
    const std::int32_t r = random_upto(engine.rt, 2);
    set_text_background(engine.rt, chase.colors.message_bg);
    set_cursor(engine.rt, 1, kMessageRow);
    print_line(engine.rt, blanks(36));
    engine.rt.screens.tick_counter = 0;
    const std::int32_t length = show_message(chase.speaker, get_text(engine, kRemarks[r]));
    say_line(chase.speaker, kSayFirstRemark + r, 4 * length);
    wait_ticks(engine, 20);
}

// Waits for a left click on a place still in play (returns it) or for the
// right button alone (returns 0), with an idle remark every 500 ticks.
std::int32_t wait_for_guess(Chase& chase) {
    Engine& engine = chase.engine;
    show_pointer(engine.rt);
    engine.rt.screens.tick_counter = 0;
    for (;;) {
        poll_yield(engine);
        const std::int32_t zone = zone_at_mouse(engine.rt);
        if (engine.rt.screens.tick_counter == kIdleTicks) idle_remark(chase);
        const std::int32_t buttons = mouse_buttons(engine.rt);
        if (buttons == 2) return 0;
        if (buttons == 1 && zone != 0) return zone;
    }
}

// Uncovers the place and reports whether it hid the troll Mummy asked for.
bool guess(Chase& chase, std::int32_t place) {
    Engine& engine = chase.engine;
    clear_message(chase.speaker);
    draw_troll(chase, place);
    play_sound(engine, kUncover);
    wait_ticks(engine, 30);
    remove_zone(engine.rt, place);
    hide_pointer(engine.rt);
    chase.guesses += 1;
    return place == chase.target;
}

void found(Chase& chase) {
    const std::int32_t length = show_message(chase.speaker, get_text(chase.engine, "well_done"));
    say_line(chase.speaker, kSayWellDone, 4 * length);
    chase.child_score += 1;
    wait_ticks(chase.engine, 30);
    draw_score_panel(chase);
}

void missed(Chase& chase) {
    Runtime& rt = chase.engine.rt;
    const std::int32_t length = show_message(chase.speaker, get_text(chase.engine, "not_my_baby"));
    say_line(chase.speaker, kSayNotMyBaby, 4 * length);
    wait_ticks(chase.engine, 40);
    set_cursor(rt, 0, kMessageRow);
    print_centered(rt, blanks(36));
    draw_score_panel(chase);
}

// Three misses: Mummy shows where the troll was and takes the point.
void used_up(Chase& chase) {
    Engine& engine = chase.engine;
    draw_score_panel(chase);
    clear_message(chase.speaker);
    say(chase, "used_up", kSayUsedUp, 3);
    wait_ticks(engine, 40);
    say(chase, "here_is", kSayHereIs, 5);
    wait_ticks(engine, 40);
    draw_troll(chase, chase.target);
    chase.mummy_score += 1;
    show_pointer(engine.rt);
    play_sound(engine, kUncover);
    wait_ticks(engine, 100);
    hide_pointer(engine.rt);
}

void leave(Chase& chase, std::int32_t wait) {
    Engine& engine = chase.engine;
    hide_pointer(engine.rt);
    fade_out(engine.rt, 3);
    wait_ticks(engine, wait);
}

void announce_winner(Chase& chase) {
    clear_message(chase.speaker);
    const bool mummy = chase.mummy_score >= chase.win_score;
    const std::int32_t length =
        show_message(chase.speaker, get_text(chase.engine, mummy ? "mummy_wins" : "you_win"));
    say_line(chase.speaker, mummy ? kSayMummyWins : kSayYouWin, (mummy ? 4 : 5) * length);
}

bool play_again(Chase& chase) {
    Engine& engine = chase.engine;
    Speaker& speaker = chase.speaker;
    wait_ticks(engine, 20);
    speaker.line.blank_width = 38;
    clear_message(speaker);
    const std::int32_t length = show_message(speaker, get_text(engine, "play_again"));
    say_line(speaker, kSayPlayAgain, 5 * length);
    wait_ticks(engine, 80);
    clear_message(speaker);
    show_message(speaker, get_text(engine, "yes_no"));
    speaker.line.blank_width = 36;
    wait_ticks(engine, 40);
    const bool yes = wait_for_yes_no(engine);
    hide_pointer(engine.rt);
    return yes;
}

enum class TurnEnd { Next, Quit };

// One turn from the covers to a find, three misses or the right button.
TurnEnd play_turn(Chase& chase) {
    if (chase.guesses <= 0) {
        introduce(chase);
    } else {
        find_another(chase);
    }
    cover_and_choose(chase);
    while (chase.guesses < kGuessesPerTurn) {
        ask(chase);
        const std::int32_t place = wait_for_guess(chase);
        if (place == 0) return TurnEnd::Quit;
        if (guess(chase, place)) {
            found(chase);
            return TurnEnd::Next;
        }
        missed(chase);
    }
    used_up(chase);
    return TurnEnd::Next;
}

bool game_over(const Chase& chase) {
    return chase.mummy_score >= chase.win_score || chase.child_score >= chase.win_score;
}

}  // namespace

std::uint32_t run_chase(Engine& engine) {
    Chase chase{engine, Colors{}, make_speaker(engine, Colors{}), ChaseBoard{}};
    open(chase);
    for (;;) {
        if (game_over(chase)) {
            announce_winner(chase);
            if (!play_again(chase)) {
                fade_out(engine.rt, 3);
                wait_ticks(engine, 40);
                return kStateMenu;
            }
            chase.mummy_score = chase.child_score = chase.guesses = 0;
            draw_score_panel(chase);
            continue;
        }
        if (chase.mummy_score == 0 && chase.child_score == 0) deal_board(chase.board, engine);
        set_fill_color(engine.rt, chase.colors.board);
        fill_box(engine.rt, 148, 18, 300, 150);
        if (play_turn(chase) == TurnEnd::Quit) {
            leave(chase, 30);
            clear_current_screen(engine.rt);
            return kStateMenu;
        }
    }
}

}  // namespace quobble
