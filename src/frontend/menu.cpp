/*
 * Runs the title screen: a spoken greeting, a wait for a click on one of five zones, then a spoken
 * send-off and a fade-out. Menu carries the mouth position and the skipped flag: a left button
 * seen during the greeting sets it, which empties the remaining holds, shortens the pause before
 * the pointer appears and makes the choice wait for a release first. A zone number, counted from
 * 1, ties the buttons, the click areas and the announcements together.
 */
#include "frontend/menu.h"

#include "engine/click_wait.h"
#include "engine/game_loading.h"
#include "engine/game_text.h"
#include "engine/engine.h"

namespace quobble {

namespace {

constexpr std::int32_t kMouthSprite = 1;
constexpr std::int32_t kMouthChannel = 1;
constexpr FramePair kTalking[] = {{1, 5}, {2, 5}, {3, 5}, {4, 5}};
constexpr std::int32_t kChoochooMouthFrame = 5;

struct Button {
    const char* key;
    std::int32_t rect[4];  // inclusive x1, y1, x2, y2
    std::uint32_t result;
};

// Zone numbers are the table's order, 1..5.
constexpr Button kButtons[] = {
    {"gotroll", {14, 140, 110, 156}, kStateGotroll},
    {"bangman", {220, 139, 310, 156}, kStateBangman},
    {"choochoo", {44, 160, 286, 174}, kStateChoochoo},
    {"chase", {72, 177, 258, 190}, kStateChase},
    {"exit", {146, 120, 179, 129}, kStateEnd},
};
constexpr std::int32_t kExitZone = 5;

struct GreetingLine {
    std::int32_t pause;
    std::int32_t sound;
    std::int32_t length;
};
constexpr GreetingLine kGreeting[] = {{100, 6, 80}, {50, 7, 100}, {50, 8, 100}};

// What Mummy says about each game: a first sound, a pause, then the game's name.
struct Announcement {
    std::int32_t first_sound;
    std::int32_t pause;
    std::int32_t second_sound;
};
// Indexed by zone - 1 for zones 1 to 4. Exit has no row, so run_menu must deal with it before
// calling announce. Zone 3 plays sound 3, waits 80 + 60 = 140 ticks and then plays sound 13.
constexpr Announcement kAnnouncements[] = {{5, 30, 1}, {9, 30, 2}, {3, 60, 13}, {9, 30, 4}};
constexpr std::int32_t kChoochooZone = 3;

struct Menu {
    Engine& engine;
    std::int32_t mouth_x = 155;
    std::int32_t mouth_y = 50;
    bool skipped = false;
};

void talk(Menu& menu) {
    show_sprite(menu.engine.rt, kMouthSprite, menu.mouth_x, menu.mouth_y, 1);
    start_animation(menu.engine.rt, kMouthChannel, kMouthSprite, kTalking, 4);
}

// Any left button, held or new, cuts the greeting short.
void hold(Menu& menu, std::int32_t ticks) {
    for (std::int32_t i = 0; i < ticks && !menu.skipped; ++i) {
        wait_tick(menu.engine);
        if (left_down(mouse_buttons(menu.engine.rt))) menu.skipped = true;
    }
}

void greet(Menu& menu) {
    for (const GreetingLine& line : kGreeting) {
        hold(menu, line.pause);
        if (!menu.skipped) {
            talk(menu);
            play_sound(menu.engine, line.sound);
            hold(menu, line.length);
        }
        // After a skip the loop still goes through its remaining rounds, but each one only hides
        // the sprites.
        hide_all_sprites(menu.engine.rt);
    }
    hold(menu, 50);
    // Only a skipped greeting stops the channel; after a full one the mouth is merely hidden, and
    // announce shows it again through talk.
    if (menu.skipped) {
        stop_animation(menu.engine.rt, kMouthChannel);
        hide_all_sprites(menu.engine.rt);
    }
}

void set_button_zones(Menu& menu) {
    clear_zones(menu.engine.rt);
    for (std::int32_t zone = 1; zone <= 5; ++zone) {
        const Button& button = kButtons[zone - 1];
        // A copy, as the table is constant: its bounds are the defaults that get_int4 may
        // overwrite.
        std::int32_t rect[4] = {button.rect[0], button.rect[1], button.rect[2], button.rect[3]};
        get_int4(menu.engine, "buttons", button.key, rect);
        set_zone(menu.engine.rt, zone, rect[0], rect[1], rect[2], rect[3]);
    }
}

// The left button alone over a button.
std::int32_t wait_for_choice(Menu& menu) {
    Runtime& rt = menu.engine.rt;
    if (menu.skipped) {
        while (left_down(mouse_buttons(rt))) wait_tick(menu.engine);  // the skipping click must not choose
    }
    ClickWait wait;
    wait.right_leaves = false;  // the exit button is the way out
    return wait_for_click(menu.engine, wait, any_zone, nothing_each_pass, no_remark);
}

void announce(Menu& menu, std::int32_t zone) {
    Engine& engine = menu.engine;
    const Announcement& said = kAnnouncements[zone - 1];
    talk(menu);
    play_sound(engine, said.first_sound);
    wait_ticks(engine, 80);
    hide_all_sprites(engine.rt);
    wait_ticks(engine, said.pause);
    if (zone == kChoochooZone) {
        // The channel still runs, so from the next tick the mouth talks on.
        show_sprite(engine.rt, kMouthSprite, menu.mouth_x, menu.mouth_y, kChoochooMouthFrame);
    } else {
        talk(menu);
    }
    play_sound(engine, said.second_sound);
    wait_ticks(engine, 80);
    hide_all_sprites(engine.rt);
    wait_ticks(engine, 50);
    fade_out(engine.rt, 3);
    wait_ticks(engine, 40);
}

}  // namespace

std::uint32_t run_menu(Engine& engine) {
    static constexpr PictureEntry kPictures[] = {{5, "menu.png"}};
    load_game_assets(engine, "title", kPictures, 1);
    Menu menu{engine, 155, 50, false};
    get_setting_pair(engine, "mouth", &menu.mouth_x, &menu.mouth_y);
    Runtime& rt = engine.rt;

    clear_screen(rt, 1);
    hide_pointer(rt);
    show_picture(rt, 5, 1);
    wait_tick(engine);
    // A button already down on entry counts as a skip, so the greeting passes without a sound or a
    // tick of waiting.
    menu.skipped = left_down(mouse_buttons(rt));
    greet(menu);

    set_button_zones(menu);
    wait_ticks(engine, menu.skipped ? 1 : 20);
    show_pointer(rt);
    const std::int32_t zone = wait_for_choice(menu);
    hide_pointer(rt);

    // Exit leaves here with its own short fade, because announce has nothing to say for zone 5.
    if (zone == kExitZone) {
        wait_ticks(engine, 10);
        fade_out(rt, 3);
        wait_ticks(engine, 30);
        return kStateEnd;
    }
    announce(menu, zone);
    return kButtons[zone - 1].result;
}

}  // namespace quobble
