#include "games/choochoo/choochoo.h"

#include "engine/engine.h"
#include "engine/game_text.h"
#include "games/choochoo/choochoo_layout.h"
#include "games/common/game_flow.h"
#include "games/common/game_look.h"
#include "games/common/speaker.h"
#include "games/common/spoken_line.h"

namespace quobble::choochoo {

namespace {

struct Colors {
    std::uint32_t message_text, message_bg, score_text, score_bg;
};

struct Choochoo {
    Engine& engine;
    Colors colors;
    Speaker speaker;
    Point places[kEventCount + 1];
    ChoochooPlay play;
};

Colors read_colors(const Engine& engine) {
    return Colors{read_colour(engine, kMessageText), read_colour(engine, kMessageBg), read_colour(engine, kScoreText),
                  read_colour(engine, kScoreBg)};
}

// Mummy's mouth and message line; their place and colours come from the
// folder once it has loaded.
Speaker make_speaker(Engine& engine) {
    const Point mouth{kMouthPlace.x, kMouthPlace.y};
    return Speaker{engine, make_mouth(kEventSprite, kMouthChannel, mouth, kFirstTalkingMouth, kFirstTalkingMouth),
                   MessageLine{kMessageRow, kMessageBlank, 0, 0}};
}

// A line shown without Mummy's voice or mouth.
void show_text(Choochoo& game, const char* text) {
    clear_message(game.speaker);
    show_message(game.speaker, text);
}

// The lines are not blanked first: their texts carry the spaces that wipe a
// longer number printed before.
void draw_score_panel(Choochoo& game) {
    Engine& engine = game.engine;
    Runtime& rt = engine.rt;
    const TrainRide& ride = game.play.ride;
    set_text_color(rt, game.colors.score_text);
    set_text_background(rt, game.colors.score_bg);
    set_cursor(rt, 0, kScoreRow);
    print_centered(rt, format_text(engine, kScorePanel.key, nullptr, ride.score));
    set_cursor(rt, kHitsColumn, kCountsRow);
    print_line(rt, format_text(engine, kHitsPanel.key, nullptr, ride.hits));
    set_cursor(rt, kShoesColumn, kCountsRow);
    print_line(rt, format_text(engine, kShoesPanel.key, nullptr, ride.shoes));
}

// Where the sight is drawn: its middle on the mouse (the two queries give the
// mouse position raised by 128 and 50).
Point sight_place(const Runtime& rt) {
    return Point{mouse_x_128(rt) - 128 + kSightOffsetX, mouse_y_50(rt) - 50 + kSightOffsetY};
}

void place_sight(Choochoo& game) {
    Runtime& rt = game.engine.rt;
    const Point at = sight_place(rt);
    show_sprite(rt, kSightSprite, at.x, at.y, kSightFrame);
}

// ---- the opening and the introduction -----------------------------------------------------

// The settings, read once the folder has loaded, each held within its range.
void read_settings(Choochoo& game) {
    const Engine& engine = game.engine;
    game.play.speed = read_limited_setting(engine, kSpeedSetting);
    game.play.lives = read_limited_setting(engine, kLivesSetting);
    for (std::int32_t event = 1; event <= kEventCount; ++event) {
        game.places[event] = read_point(engine, kEventPlaces[event]);
    }
}

// A fresh ride, its pause between events counted from now.
void begin_ride(Choochoo& game) {
    start_ride(game.play.ride);
    restart_idle_clock(game.engine.rt);
}

// The train on the screen; then the colours, Mummy's mouth and the settings
// of the loaded folder.
void open(Choochoo& game) {
    Engine& engine = game.engine;
    open_game(engine, kFolder, kTrainSlot, kTrainPicture);
    game.colors = read_colors(engine);
    game.speaker.line.text_color = game.colors.message_text;
    game.speaker.line.background = game.colors.message_bg;
    const Point mouth = read_point(engine, kMouthPlace);
    game.speaker.mouth.x = mouth.x;
    game.speaker.mouth.y = mouth.y;
    read_settings(game);
    begin_ride(game);
}

void introduce(Choochoo& game) {
    Engine& engine = game.engine;
    draw_score_panel(game);
    say_key(game.speaker, kLostShoes);
    wait_ticks(engine, 40);
    say_key(game.speaker, kFindThem);
    wait_ticks(engine, 40);
    say_key(game.speaker, kShootMen);
    wait_ticks(engine, 40);
    say_key(game.speaker, kHereWeGo);
    wait_ticks(engine, 40);
    set_yield_interval(engine, game.play.speed);  // kHereWeGo stays on the line
}

// ---- what happens at the windows ------------------------------------------------------------

// Mummy calls out the shoes with her mouth held open; the sight is hidden too
// and comes back at the next pass, so the shoes cannot be caught at once.
void announce_shoes(Choochoo& game) {
    Engine& engine = game.engine;
    const MouthSprite& mouth = game.speaker.mouth;
    game.play.ride.event.steps = 0;
    show_text(game, get_text(engine, kShoes.key));
    play_sound(engine, kShoes.sound);
    show_sprite(engine.rt, mouth.sprite, mouth.x, mouth.y, kShoesMouth);
    wait_ticks(engine, kShoes.ticks);
    hide_all_sprites(engine.rt);
    shoes_announced(game.play.ride);
}

void begin_event(Choochoo& game, std::int32_t event) {
    start_event(game.play.ride, event);
    if (is_shoes(event)) announce_shoes(game);
}

// A rascal popped: the sight flashes, and he goes at his next step.
void man_shot(Choochoo& game) {
    Engine& engine = game.engine;
    const Point at = sight_place(engine.rt);
    show_sprite(engine.rt, kSightSprite, at.x, at.y, kSightFiringFrame);
    play_sound(engine, kShot);
    wait_ticks(engine, 20);
    hide_sprite(engine.rt, kSightSprite);
    shoot_man(game.play.ride);
    draw_score_panel(game);
}

// Granny clicked: Mummy says so, and Granny comes back at her next step (the
// talking mouth borrowed her sprite).
void dont_shoot(Choochoo& game) {
    say_key(game.speaker, kDontShoot);
    wait_ticks(game.engine, 40);
    clear_message(game.speaker);
}

void shoes_caught(Choochoo& game) {
    Runtime& rt = game.engine.rt;
    play_sound(game.engine, kShot);
    catch_shoes(game.play.ride);
    draw_score_panel(game);
    hide_sprite(rt, kSightSprite);
    hide_sprite(rt, kEventSprite);
}

// One step of the event on show, the click on it, and the pop it may cost.
void play_step(Choochoo& game) {
    Engine& engine = game.engine;
    Runtime& rt = engine.rt;
    TrainRide& ride = game.play.ride;
    const auto show = [&](const StepShow& step) {
        const Point& at = game.places[ride.event.number];
        show_sprite(rt, kEventSprite, at.x, at.y, step.frame);
        if (step.shot) play_sound(engine, kShot);
        if (step.ended) hide_sprite(rt, kEventSprite);
    };
    const auto react = [&](Click click) {
        switch (click) {
            case Click::man_shot: man_shot(game); break;
            case Click::dont_shoot: dont_shoot(game); break;
            case Click::shoe_caught: shoes_caught(game); break;
            case Click::nothing: break;
        }
    };
    if (step_and_click(ride, mouse_buttons(rt), rt, show, react)) draw_score_panel(game);
}

// ---- the play loop --------------------------------------------------------------------------

enum class RideEnd { over, quit };

// `speed` passes a tick (the yield interval), each making at most one step of
// the event on show. Between events the tick counter times a pause; a new
// event is drawn at random and never repeats the last one.
RideEnd play_ride(Choochoo& game) {
    Engine& engine = game.engine;
    Runtime& rt = engine.rt;
    TrainRide& ride = game.play.ride;
    for (;;) {
        const bool over = ride_over(ride, game.play.lives);
        poll_yield(engine);
        place_sight(game);
        if (over) return RideEnd::over;
        std::int32_t candidate = 0;
        if (!ride.event.active && idle_ticks(rt) >= kPauseTicks) candidate = random_upto(rt, 7) + 1;
        if (right_alone(mouse_buttons(rt))) return RideEnd::quit;
        if (ride.event.active || (candidate != 0 && starts_new_event(ride, candidate))) {
            restart_idle_clock(rt);
            if (!ride.event.active) begin_event(game, candidate);
            play_step(game);
        }
    }
}

// ---- the end of the game --------------------------------------------------------------------

void sum_up(Choochoo& game) {
    Engine& engine = game.engine;
    hide_sprite(engine.rt, kSightSprite);
    set_yield_interval(engine, 1);
    say_key(game.speaker, kDead);
    wait_ticks(engine, 60);
    say_key(game.speaker, kCountShoes);
    wait_ticks(engine, 60);
    show_text(game, format_text(engine, kShoesShot.key, nullptr, game.play.ride.shoes));
    wait_ticks(engine, 80);
    show_text(game, format_text(engine, kScored.key, nullptr, game.play.ride.score));
    wait_ticks(engine, 80);
    say_key(game.speaker, kNotBad);
    wait_ticks(engine, 50);
}

bool play_again(Choochoo& game) {
    return ask_play_again(game.speaker, PlayAgainQuestion{kPlayAgain, 50, 40});
}

}  // namespace

std::uint32_t run_choochoo(Engine& engine) {
    Choochoo game{engine, Colors{}, make_speaker(engine), {}, ChoochooPlay{}};
    publish_script_state(engine.view, kStateChoochoo, game.play);
    open(game);
    for (;;) {
        introduce(game);
        if (play_ride(game) == RideEnd::quit) {
            fade_out_of_game(engine, 30);
            return kStateMenu;
        }
        sum_up(game);
        if (!play_again(game)) {
            fade_out_of_game(engine, 30);
            return kStateMenu;
        }
        hide_pointer(engine.rt);
        begin_ride(game);
    }
}

}  // namespace quobble::choochoo
