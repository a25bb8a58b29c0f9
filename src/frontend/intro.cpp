/*
 * Plays the credits page by page, then holds a closing line with music until the player moves on
 * to the menu. One Intro carries the shared state: hold polls for a skip once a tick, and once
 * skipped is set it stays set, so later holds return at once and later sounds are not started. The
 * remaining pages are still printed and erased, just without a wait. The closing wait ignores that
 * flag and asks skip_pressed directly.
 */
#include "frontend/intro.h"

#include <cstring>

#include "engine/game_loading.h"
#include "engine/game_text.h"
#include "base/blanks.h"
#include "engine/engine.h"

namespace quobble {

namespace {

constexpr std::int32_t kLineARow = 5;
constexpr std::int32_t kLineBRow = 6;
constexpr std::int32_t kLineColumn = 5;
constexpr std::int32_t kMinimumErase = 17;  // every erase leaves a bar at least this wide

// Where print_credit last wrote on a row and how much; erase_credit needs both and then resets
// them.
struct CreditLine {
    std::int32_t column = kLineColumn;
    std::int32_t length = 0;
};

struct Intro {
    Engine& engine;
    bool skipped = false;
    bool previous_left = true;  // a button already held at the start does not count
    CreditLine line_a;
    CreditLine line_b;
};

struct PageSound {
    std::int32_t sound;
    std::int32_t hold;
};

struct CreditPage {
    const char* line_a;
    const char* line_b;  // null: the page has one line
    std::int32_t column_b;
    PageSound sounds[2];
    std::int32_t sound_count;
};

constexpr CreditPage kPages[] = {
    {"credits1a", "credits1b", 5, {{1, 150}}, 1},
    {"credits2a", "credits2b", 6, {{2, 130}, {3, 130}}, 2},
    {"credits3", nullptr, 5, {{4, 150}}, 1},
    {"credits4a", "credits4b", 5, {{5, 200}}, 1},
    {"credits5a", "credits5b", 5, {{6, 180}}, 1},
    {"credits6a", "credits6b", 5, {{7, 120}}, 1},
    {"credits7", nullptr, 5, {{8, 150}}, 1},
};

// Every queued Enter or space is a skip and every other key is dropped; with
// no key queued, a fresh press of the left button is a skip.
bool skip_pressed(Intro& intro) {
    Runtime& rt = intro.engine.rt;
    bool skip = false;
    bool any_key = false;
    for (std::uint8_t key = read_key(rt); key != 0; key = read_key(rt)) {
        any_key = true;
        if (key == 13 || key == 32) skip = true;
    }
    const bool left = left_down(mouse_buttons(rt));
    if (!any_key && left && !intro.previous_left) skip = true;
    // Stored on every call, even when a key decided the result, so a button held over many ticks
    // counts as one press.
    intro.previous_left = left;
    return skip;
}

void hold(Intro& intro, std::int32_t ticks) {
    for (std::int32_t i = 0; i < ticks && !intro.skipped; ++i) {
        wait_tick(intro.engine);
        if (skip_pressed(intro)) intro.skipped = true;
    }
}

void page_sound(Intro& intro, const PageSound& page) {
    if (intro.skipped) return;
    play_sound(intro.engine, page.sound);
    hold(intro, page.hold);
}

void print_credit(Intro& intro, CreditLine& line, std::int32_t row, const char* key, std::int32_t column) {
    const char* text = get_text(intro.engine, key);
    set_cursor(intro.engine.rt, column, row);
    print_line(intro.engine.rt, text);
    line.column = column;
    line.length = static_cast<std::int32_t>(std::strlen(text));
}

void erase_credit(Intro& intro, CreditLine& line, std::int32_t row) {
    // Lengths up to 17 erase 17 cells and longer ones their own length, cut off at column 40. From
    // column 5 a length of 10 gives 17; from column 6 a length of 36 would reach 42, so 40 - 6 =
    // 34 blanks are printed.
    const std::int32_t width = line.length < kMinimumErase + 1 ? kMinimumErase : line.length;
    const std::int32_t count = line.column + width <= 40 ? width : 40 - line.column;
    set_cursor(intro.engine.rt, line.column, row);
    print_line(intro.engine.rt, blanks(count));
    line = CreditLine{};
}

void show_page(Intro& intro, const CreditPage& page) {
    print_credit(intro, intro.line_a, kLineARow, page.line_a, kLineColumn);
    if (page.line_b) print_credit(intro, intro.line_b, kLineBRow, page.line_b, page.column_b);
    for (std::int32_t i = 0; i < page.sound_count; ++i) page_sound(intro, page.sounds[i]);
    erase_credit(intro, intro.line_a, kLineARow);
    // On a page with one line, line_b still has its defaults, column 5 and length 0, so this
    // prints 17 blanks there.
    erase_credit(intro, intro.line_b, kLineBRow);
}

}  // namespace

std::uint32_t run_intro(Engine& engine) {
    static constexpr PictureEntry kPictures[] = {{5, "stage.png"}};
    load_game_assets(engine, "intro", kPictures, 1);
    Intro intro{engine, false, 1, CreditLine{}, CreditLine{}};
    Runtime& rt = engine.rt;

    clear_screen(rt, 1);
    hide_pointer(rt);  // hidden for the whole intro
    fade_out(rt, 3);
    hold(intro, 50);  // a black second

    show_picture(rt, 5, 1);
    select_screen(rt, 1);
    set_text_background(rt, get_color(engine, "text_bg", 0x000000));
    set_text_color(rt, get_color(engine, "text", 0xFFFFEE));
    for (const CreditPage& page : kPages) show_page(intro, page);

    print_credit(intro, intro.line_a, kLineARow, "press_space", 8);
    start_music(engine);
    flush_keys(rt);
    // Taking the button's present state, after the key queue is flushed, keeps the press that
    // skipped the credits from also ending this wait.
    intro.previous_left = left_down(mouse_buttons(rt));
    do {
        poll_yield(engine);
    } while (!skip_pressed(intro));

    stop_music(engine);
    fade_out(rt, 3);
    wait_ticks(engine, 50);
    return kStateMenu;
}

}  // namespace quobble
