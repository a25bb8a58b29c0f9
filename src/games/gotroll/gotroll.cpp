#include "games/gotroll/gotroll.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/game_text.h"
#include "games/common/game_flow.h"
#include "games/common/game_look.h"
#include "games/common/speaker.h"
#include "games/common/spoken_line.h"
#include "games/gotroll/gotroll_cards.h"
#include "games/gotroll/gotroll_layout.h"

namespace quobble::gotroll {

namespace {

struct Colors {
    std::uint32_t message_text, message_bg, score_text, score_bg, table;
};

struct Gotroll {
    Engine& engine;
    Colors colors;
    Speaker speaker;
    GotrollCards cards;
};

// Where the game goes next. A step returns it to the loop in run_gotroll, so a
// table refresh that ends the game or sends a player to the pile simply
// returns that instead of what was to follow it.
enum class Next {
    go_on,             // no check held: the step carries on
    mummy_turn,        // her choice starts at the ask pointer
    mummy_asks_again,  // ... one past it
    mummy_needs_card,
    mummy_goes_trolling,
    child_turn,
    child_must_grab,
    wait_for_pile,
    mummy_wins,
    child_wins,
    end_of_game,  // the pile is used up: more books win
    play_again,
    leave,
};

Colors read_colors(const Engine& engine) {
    return Colors{read_colour(engine, kMessageText), read_colour(engine, kMessageBg), read_colour(engine, kScoreText),
                  read_colour(engine, kScoreBg), read_colour(engine, kTableColour)};
}

Speaker make_speaker(Engine& engine) {
    return Speaker{engine, make_mouth(kMouthSprite, kMouthChannel, kMouth, kFirstMouthFrame, kFirstMouthFrame + 1),
                   MessageLine{kMessageRow, kMessageBlank, 0, 0}};  // coloured once game.txt is read
}

// ---- the table ------------------------------------------------------------------------

void erase_box(Gotroll& game, Point at, std::int32_t width, std::int32_t height) {
    set_fill_color(game.engine.rt, game.colors.table);
    fill_box(game.engine.rt, Box{at.x, at.y, at.x + width - 1, at.y + height - 1});
}

void erase_slot(Gotroll& game, std::int32_t slot) { erase_box(game, kSlots[slot], kCardWidth, kCardHeight); }

void draw_child_cards(Gotroll& game) {
    Runtime& rt = game.engine.rt;
    for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
        const HandSlot& held = game.cards.child.slots[slot];
        if (held.count == 0) continue;
        draw_frame(rt, kSlots[slot].x, kSlots[slot].y, held.troll);
        draw_frame(rt, kSlots[slot].x, kSlots[slot].y, kCountMarkBase + held.count);
    }
}

// One player's board: the label, the cards and the books. Written over the old
// lines without blanking; the texts end in spaces for numbers that shrink.
void draw_score(Gotroll& game, std::int32_t column, const char* label, const Hand& hand) {
    Engine& engine = game.engine;
    Runtime& rt = engine.rt;
    set_cursor(rt, column, kScoreRows[0]);
    print_line(rt, get_text(engine, label));
    set_cursor(rt, column, kScoreRows[1]);
    print_line(rt, format_text(engine, kCardsText.key, nullptr, hand.cards));
    set_cursor(rt, column, kScoreRows[2]);
    print_line(rt, format_text(engine, kBooksText.key, nullptr, hand.books));
}

void draw_table(Gotroll& game) {
    Runtime& rt = game.engine.rt;
    draw_child_cards(game);
    erase_box(game, kAskedCard, kCardBoxSize, kCardBoxSize);
    erase_box(game, kDrawnCard, kCardBoxSize, kCardBoxSize);
    set_text_background(rt, game.colors.score_bg);
    set_text_color(rt, game.colors.score_text);
    draw_score(game, kMummyScoreColumn, kMummyLabel, game.cards.mummy);
    draw_score(game, kChildScoreColumn, kSweetieLabel, game.cards.child);
    set_text_color(rt, game.colors.message_text);
}

// The table refresh: the child's cards, the cleared asked and drawn places,
// the score boards, then the checks. Returns Next::go_on, or where a check
// sends the game instead (the first refresh of a game checks nothing).
Next refresh_table(Gotroll& game) {
    draw_table(game);
    if (game.cards.first_refresh) {
        game.cards.first_refresh = false;
        return Next::go_on;
    }
    switch (check_table(game.cards)) {
        case TableCheck::go_on: return Next::go_on;
        case TableCheck::mummy_wins: return Next::mummy_wins;
        case TableCheck::child_wins: return Next::child_wins;
        case TableCheck::child_must_grab: return Next::child_must_grab;
        case TableCheck::mummy_needs_card: return Next::mummy_needs_card;
    }
    return Next::go_on;
}

// A refresh followed by `then`, unless a check diverts the game.
Next refresh_then(Gotroll& game, Next then) {
    const Next diverted = refresh_table(game);
    return diverted == Next::go_on ? then : diverted;
}

// After a draw: the drawer who got the troll they asked for hears so and goes
// again; otherwise the turn passes. A refresh comes first either way.
Next after_draw(Gotroll& game, const Hand& hand, std::int32_t troll, const SpokenLine& got, Next again,
                Next otherwise) {
    if (!got_wanted(game.cards, hand, troll)) return refresh_then(game, otherwise);
    say_key(game.speaker, got);
    wait_ticks(game.engine, 50);
    return refresh_then(game, again);
}

// ---- the start of the script and of each game ------------------------------------------

void open(Gotroll& game) {
    Engine& engine = game.engine;
    open_game(engine, kFolder, kTablePicture, kTableFile);
    game.colors = read_colors(engine);
    game.speaker.line = MessageLine{kMessageRow, kMessageBlank, game.colors.message_text, game.colors.message_bg};
    game.cards.ask_pointer = 0;
    game.cards.wanted_slot = 0;
}

Next new_game(Gotroll& game, bool again) {
    Engine& engine = game.engine;
    game.cards.draw_index = 0;
    draw_frame(engine.rt, kPile.x, kPile.y, kPileFrame);
    deal(game.cards, engine.rt, engine.assets.config);
    if (again) {
        for (std::int32_t slot = kDealtCards + 1; slot <= kHandSlots; ++slot) erase_slot(game, slot);
    }
    refresh_table(game);
    say_key(game.speaker, kMummyFirst);
    wait_ticks(engine, 60);
    return Next::mummy_turn;
}

// ---- Mummy's turn ----------------------------------------------------------------------

void mummy_book(Gotroll& game, std::int32_t slot) {
    say_key(game.speaker, kBookMummy);
    wait_ticks(game.engine, 40);
    make_book(game.cards, game.cards.mummy, slot);
}

// "Have you got Bibble?": the card at the asked place, the question for 40
// ticks however long it is, then the name said on its own.
void ask_for(Gotroll& game, std::int32_t troll) {
    Engine& engine = game.engine;
    const char* name = game.cards.names[troll];
    hide_pointer(engine.rt);
    draw_frame(engine.rt, kAskedCard.x, kAskedCard.y, troll);
    clear_message(game.speaker);
    show_message(game.speaker, format_text(engine, kGiveMe.key, name, 0));
    say_line(game.speaker, kGiveMe.sound, kGiveMe.ticks);
    wait_ticks(engine, 60);
    say_line(game.speaker, kSayTrollName + troll, 5 * static_cast<std::int32_t>(std::strlen(name)));
    wait_ticks(engine, 40);
}

Next mummy_turn(Gotroll& game, std::int32_t start) {
    Engine& engine = game.engine;
    GotrollCards& cards = game.cards;
    const std::int32_t slot = mummy_choice(cards, start);
    if (slot == 0) {
        if (!pile_has_cards(cards)) return Next::end_of_game;
        cards.wanted_slot = 0;
        return Next::mummy_goes_trolling;
    }
    const std::int32_t troll = cards.mummy.slots[slot].troll;
    ask_for(game, troll);
    const std::int32_t child_slot = slot_of(cards.child, troll);
    if (child_slot != 0) {
        erase_slot(game, child_slot);
        play_sound(engine, kCardMoves);
        wait_ticks(engine, 40);
    }
    if (mummy_asks(cards, slot).given == 0) return Next::mummy_goes_trolling;  // her slot is now the wanted one
    if (is_full(cards.mummy, slot)) mummy_book(game, slot);
    return refresh_then(game, Next::mummy_asks_again);
}

// Mummy draws a card, face down; the card she asked for earns another ask.
Next mummy_draws(Gotroll& game) {
    Engine& engine = game.engine;
    GotrollCards& cards = game.cards;
    wait_ticks(engine, 40);
    draw_frame(engine.rt, kDrawnCard.x, kDrawnCard.y, kCardBackFrame);
    play_sound(engine, kCardMoves);
    wait_ticks(engine, 50);
    const DrawResult draw = draw_card(cards, cards.mummy);
    if (draw.troll == 0) return Next::end_of_game;
    if (is_full(cards.mummy, draw.slot)) mummy_book(game, draw.slot);
    return after_draw(game, cards.mummy, draw.troll, kGotWanted, Next::mummy_asks_again,
                      Next::child_turn);
}

Next mummy_goes_trolling(Gotroll& game) {
    say_key_still(game.speaker, kMummyGoTroll);
    say_key(game.speaker, kWantsTroll);
    return mummy_draws(game);
}

Next mummy_needs_card(Gotroll& game) {
    say_key(game.speaker, kNeedCard);
    wait_ticks(game.engine, 20);
    game.cards.wanted_slot = 0;
    return Next::mummy_goes_trolling;
}

// ---- the child's turn ------------------------------------------------------------------

// Each card of the child answers clicks on its place; the pile too.
void set_child_zones(Gotroll& game) {
    Runtime& rt = game.engine.rt;
    clear_zones(rt);
    for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
        if (game.cards.child.slots[slot].count == 0) continue;
        const Point at = kSlots[slot];
        set_zone(rt, slot, at.x, at.y, at.x + kSlotZoneSize - 1, at.y + kSlotZoneSize - 1);
    }
    set_zone(rt, kPileZone, kPileZoneBox[0], kPileZoneBox[1], kPileZoneBox[2], kPileZoneBox[3]);
}

// The book is announced while the table still shows the four cards with their
// mark, then made, and its place cleared.
void child_book(Gotroll& game, std::int32_t slot) {
    say_key(game.speaker, kBookYou);
    wait_ticks(game.engine, 40);
    make_book(game.cards, game.cards.child, slot);
    erase_slot(game, slot);
}

// A slot of the child's that reached four: shown, announced and booked, then
// the refresh with its checks. The checks wait for the book, since it counts.
Next book_then_refresh(Gotroll& game, std::int32_t slot) {
    draw_table(game);
    child_book(game, slot);
    return refresh_table(game);
}

void idle_remark(Gotroll& game, std::int32_t r) {
    say_key(game.speaker, kRemarks[r]);
}

// The table reads the zone before the tick whose buttons count (see ClickWait).
constexpr ClickWait kCardWait{kIdleTicks, true, true};
constexpr ClickWait kPileWait{0, true, true};

// Waits for a click on one of the child's cards (returns its slot) or for the
// right button alone (kNoClick). The remark is drawn on every pass and made
// when the child has been quiet for 500 ticks; clicks on the pile do nothing.
std::int32_t wait_for_card(Gotroll& game) {
    Engine& engine = game.engine;
    std::int32_t r = 0;
    return wait_for_click(
        engine, kCardWait, [](std::int32_t zone) { return zone >= 1 && zone <= kHandSlots; },
        [&] { r = random_upto(engine.rt, 2); },
        [&] {
            idle_remark(game, r);
            wait_ticks(engine, 20);
            restart_idle_clock(engine.rt);
        });
}

Next child_asks_for(Gotroll& game, std::int32_t slot) {
    Engine& engine = game.engine;
    GotrollCards& cards = game.cards;
    if (slot_of(cards.mummy, cards.child.slots[slot].troll) == 0) {
        child_asks(cards, slot);  // in vain: the slot is now the wanted one
        say_key(game.speaker, kGrab);
        show_pointer(engine.rt);
        return Next::wait_for_pile;
    }
    hide_pointer(engine.rt);
    const AskResult given = child_asks(cards, slot);
    say_key(game.speaker, kCardsGiven[given.given - 1]);  // Mummy holds the troll: one card at least
    wait_ticks(engine, 60);
    show_pointer(engine.rt);
    const Next after = is_full(cards.child, slot) ? book_then_refresh(game, slot) : refresh_table(game);
    return after == Next::go_on ? Next::child_turn : after;
}

Next child_turn(Gotroll& game) {
    Engine& engine = game.engine;
    GotrollCards& cards = game.cards;
    set_child_zones(game);
    if (cards.child.cards == 0) return pile_has_cards(cards) ? Next::child_must_grab : Next::end_of_game;
    say_key(game.speaker, kYourTurn);
    wait_ticks(engine, 40);
    cards.ask_pointer += 1;
    show_pointer(engine.rt);
    restart_idle_clock(engine.rt);
    const std::int32_t slot = wait_for_card(game);
    if (slot == kNoClick) return Next::leave;
    return child_asks_for(game, slot);
}

// The child has no cards: off to the pile, with nothing asked for. The pile
// is made clickable here too, as the way here may not have passed the child's
// turn that sets it (Mummy can take the last cards before the first turn).
Next child_must_grab(Gotroll& game) {
    set_child_zones(game);
    show_pointer(game.engine.rt);
    say_key(game.speaker, kGrab);
    wait_ticks(game.engine, 20);
    game.cards.wanted_slot = 0;
    return Next::wait_for_pile;
}

// The child's draw, face up; the troll asked for earns another turn.
Next child_draws(Gotroll& game) {
    Engine& engine = game.engine;
    GotrollCards& cards = game.cards;
    const DrawResult draw = draw_card(cards, cards.child);
    if (draw.troll == 0) return Next::end_of_game;
    draw_frame(engine.rt, kDrawnCard.x, kDrawnCard.y, draw.troll);
    play_sound(engine, kCardMoves);
    wait_ticks(engine, 50);
    const Next after = is_full(cards.child, draw.slot) ? book_then_refresh(game, draw.slot) : refresh_table(game);
    if (after != Next::go_on) return after;
    return after_draw(game, cards.child, draw.troll, kYouGotWanted, Next::child_turn,
                      Next::mummy_turn);
}

// Waits for a click on the pile (the child draws) or the right button alone.
Next wait_for_pile(Gotroll& game) {
    const std::int32_t zone = wait_for_click(
        game.engine, kPileWait, [](std::int32_t z) { return z == kPileZone; }, nothing_each_pass, no_remark);
    return zone == kNoClick ? Next::leave : child_draws(game);
}

// ---- the end ---------------------------------------------------------------------------

Next announce(Gotroll& game, bool mummy) {
    if (mummy) {
        say_key(game.speaker, kMummyWins);
        wait_ticks(game.engine, 60);
    } else {
        say_key(game.speaker, kYouWin);
        wait_ticks(game.engine, 80);
    }
    return Next::play_again;
}

Next step(Gotroll& game, Next next) {
    switch (next) {
        case Next::go_on:  // no step returns it; the game goes on with Mummy
        case Next::mummy_turn: return mummy_turn(game, game.cards.ask_pointer);
        case Next::mummy_asks_again: return mummy_turn(game, game.cards.ask_pointer + 1);
        case Next::mummy_needs_card: return mummy_needs_card(game);
        case Next::mummy_goes_trolling: return mummy_goes_trolling(game);
        case Next::child_turn: return child_turn(game);
        case Next::child_must_grab: return child_must_grab(game);
        case Next::wait_for_pile: return wait_for_pile(game);
        case Next::mummy_wins: return announce(game, true);
        case Next::child_wins: return announce(game, false);
        case Next::end_of_game: return announce(game, end_game(game.cards));
        case Next::play_again:
        case Next::leave: break;
    }
    return next;
}

}  // namespace

std::uint32_t run_gotroll(Engine& engine) {
    Gotroll game{engine, Colors{}, make_speaker(engine), GotrollCards{}};
    publish_script_state(engine.view, kStateGotroll, game.cards);
    open(game);
    Next next = new_game(game, false);
    for (;;) {
        next = step(game, next);
        if (next == Next::play_again) {
            const bool again = ask_play_again(game.speaker, PlayAgainQuestion{kPlayAgain, 50, 0});
            next = again ? new_game(game, true) : Next::leave;
        }
        if (next == Next::leave) {
            fade_out_of_game(engine, 30);
            return kStateMenu;
        }
    }
}

}  // namespace quobble::gotroll
