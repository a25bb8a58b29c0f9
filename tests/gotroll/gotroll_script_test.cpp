// Go Troll played in process on the real data folder with fixed seeds: the
// deal and the hands are read from the running game. Where a test needs a
// particular hand, it arranges the game's cards while the game waits or
// talks, before the step that reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_text.h"
#include "games/gotroll/gotroll_cards.h"
#include "games/gotroll/gotroll_layout.h"
#include "runtime/random.h"
#include "support/game_driver.h"

namespace quobble::test {
namespace {

using namespace gotroll;

class GotrollScript : public ::testing::Test {
protected:
    void start(std::uint32_t seed) {
        GameDriver::Options options;
        options.seed = seed;
        options.first_state = kStateGotroll;
        driver_ = std::make_unique<GameDriver>(options);
        ASSERT_GT(driver_->run_until_trace("load gotroll"), 0);
        driver_->run_until([&] { return cards_or_null() != nullptr; }, 10);
    }
    GameDriver& driver() { return *driver_; }
    const GotrollCards* cards_or_null() const { return driver_->game_state<GotrollCards>(kStateGotroll); }
    const GotrollCards& cards() const { return driver_->game_state_or_fail<GotrollCards>(kStateGotroll, "gotroll"); }
    // The running game's cards, for a test to set up a hand.
    GotrollCards& arrange() { return const_cast<GotrollCards&>(cards()); }

    std::string text(const char* key) const { return get_text(driver_->engine(), key); }
    std::string message(const std::string& shown) const { return centred_text(shown, kMessageRow); }
    std::string said(const char* key) const { return message(text(key)); }
    std::string asked_for(std::int32_t troll) const {
        std::string line = text("give_me");
        line.replace(line.find("{troll}"), 7, cards().names[troll]);
        return message(line);
    }
    std::string sound(std::int32_t number) const { return "sound " + std::to_string(number); }

    // A click as a child makes it: the pointer there first, then the button
    // held for two ticks.
    void click_at(Point at) {
        driver_->move(at.x + 12, at.y + 12);
        driver_->step();
        driver_->click(at.x + 12, at.y + 12, 1, 2);
    }
    void click_slot(std::int32_t slot) { click_at(kSlots[slot]); }
    void click_pile() { click_at(Point{kPileZoneBox[0] + 4, kPileZoneBox[1] + 10}); }
    // Starts a game and runs to the child's first wait for a card; returns the
    // child's lowest slot holding cards (0 when the turn did not come).
    std::int32_t start_at_child_turn(std::uint32_t seed) {
        start(seed);
        return until_child_waits() ? first_card_slot() : 0;
    }
    // Runs to the child's next turn, waiting for a card; false when none came.
    bool until_child_waits() {
        return driver_->run_until_trace(said("your_turn")) > 0 && driver_->run_until_trace("pointer show") > 0;
    }
    // Runs until the game waits for the pile after "grab"; false when it did not.
    bool until_pile_waits() {
        const std::int64_t grab = driver_->run_until_trace(said("grab"));
        if (grab < 0) return false;
        const auto said_for = static_cast<std::int64_t>(3 * text("grab").size());
        driver_->run_until([&] { return driver_->tick() > grab + said_for + 20; });
        return true;
    }

    // The frame as shown, with the pointer moved up onto the wall, away from the cards.
    std::vector<std::uint32_t> frame_without_pointer() {
        driver_->move(160, 10);
        driver_->step();
        return driver_->frame();
    }
    // The composed frame inside the box shows frame image k drawn at `at`
    // wherever the image has a pixel (in its top `rows` rows: a card's count
    // mark covers its foot).
    bool shows_frame(const std::vector<std::uint32_t>& frame, Point at, std::int32_t k, std::int32_t rows = 200) const {
        const Image* image = drawable_frame(driver_->engine().rt.screens, k);
        if (image == nullptr) return false;
        for (std::int32_t y = 0; y < image->height && y < rows; ++y) {
            for (std::int32_t x = 0; x < image->width; ++x) {
                const std::uint32_t pixel = image->pixels[y * image->width + x];
                if ((pixel >> 24) < 128) continue;
                if ((frame[(at.y + y) * 320 + at.x + x] & 0xFFFFFF) != (pixel & 0xFFFFFF)) return false;
            }
        }
        return true;
    }
    std::uint32_t colour(const char* key) const { return get_color(driver_->engine(), key, 0); }
    // Pixels of the inclusive box that are not `rgb`.
    static int pixels_not(const std::vector<std::uint32_t>& frame, std::uint32_t rgb, int x1, int y1, int x2, int y2) {
        int wrong = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) wrong += (frame[y * 320 + x] & 0xFFFFFF) == rgb ? 0 : 1;
        }
        return wrong;
    }
    bool slot_erased(const std::vector<std::uint32_t>& frame, std::int32_t slot) const {
        const Point at = kSlots[slot];
        return pixels_not(frame, colour("table"), at.x, at.y, at.x + kCardWidth - 1, at.y + kCardHeight - 1) == 0;
    }

    // Gives a hand exactly these slots.
    struct SlotAt {
        std::int32_t slot, troll, count;
    };
    static void set_hand(Hand& hand, std::initializer_list<SlotAt> slots) {
        for (HandSlot& slot : hand.slots) slot = HandSlot{};
        hand.cards = 0;
        for (const SlotAt& at : slots) {
            hand.slots[at.slot] = HandSlot{at.troll, at.count};
            hand.cards += at.count;
        }
    }
    // The child's lowest slot holding cards.
    std::int32_t first_card_slot() const {
        for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
            if (cards().child.slots[slot].count > 0) return slot;
        }
        return 0;
    }
    // Mummy holds one card of a troll the child lacks, and nothing else.
    void mummy_holds_nothing_asked(GotrollCards& game) {
        std::int32_t troll = 1;
        while (slot_of(game.child, troll) != 0) ++troll;
        set_hand(game.mummy, {{1, troll, 1}});
    }
    // Sets the count of a hand's slot, keeping the hand's card count right;
    // returns the slot's troll.
    static std::int32_t set_count(Hand& hand, std::int32_t slot, std::int32_t count) {
        hand.cards += count - hand.slots[slot].count;
        hand.slots[slot].count = count;
        return hand.slots[slot].troll;
    }
    // The pile position the next draw takes, or 0.
    static std::int32_t next_position(const GotrollCards& cards) {
        for (std::int32_t position = cards.draw_index + 1; position <= kDeckSize; ++position) {
            if (cards.pile[position] != kNoCard) return position;
        }
        return 0;
    }

    std::unique_ptr<GameDriver> driver_;
};

TEST_F(GotrollScript, MummyAsksFirstForHerSlotOneAndTheNameFollowsTheQuestion) {
    start(7);
    const std::int64_t opening = driver().run_until_trace(said("mummy_first"));
    ASSERT_GT(opening, 0);
    const std::int32_t troll = cards().mummy.slots[1].troll;
    const std::int64_t asked = driver().run_until_trace(asked_for(troll));
    ASSERT_GT(asked, 0);
    EXPECT_EQ(asked, opening + 3 * static_cast<std::int64_t>(text("mummy_first").size()) + 60);
    EXPECT_EQ(cards().ask_pointer, 1);
    EXPECT_EQ(driver().first_tick_of(sound(kSayGiveMe), asked), asked);
    // The question lasts 40 ticks however long it is; the name comes 60 later and is not printed.
    EXPECT_EQ(driver().run_until_trace(sound(kSayTrollName + troll)), asked + 100);
    driver().run_until([&] { return driver().tick() >= asked + 100; });
    for (const std::string& event : driver().events_between(asked + 1, asked + 100)) {
        EXPECT_EQ(event.rfind("text", 0), std::string::npos) << event;
    }
    EXPECT_TRUE(shows_frame(frame_without_pointer(), kAskedCard, troll)) << "the asked troll at (0, 110)";
}

TEST_F(GotrollScript, TheChildHandsOverAndMummyAsksAgainFromTheNextSlot) {
    start(11);
    ASSERT_GT(driver().run_until_trace(said("mummy_first")), 0);
    // The child holds Mummy's slot-1 troll in slot 3; her slot 2 troll the child lacks.
    const std::int32_t wanted = cards().mummy.slots[1].troll;
    const std::int32_t next = cards().mummy.slots[2].troll;
    GotrollCards& game = arrange();
    std::int32_t lacking = 0;
    for (std::int32_t t = 1; t <= kTrolls && lacking == 0; ++t) {
        if (t != wanted && t != next && slot_of(game.mummy, t) == 0) lacking = t;
    }
    set_hand(game.child, {{1, lacking, 1}, {3, wanted, 1}});
    const std::int64_t asked = driver().run_until_trace(asked_for(wanted));
    ASSERT_GT(asked, 0);
    const std::int64_t moved = driver().run_until_trace(sound(kCardMoves));
    const auto name_ticks = static_cast<std::int64_t>(5 * std::strlen(cards().names[wanted]));
    EXPECT_EQ(moved, asked + 100 + name_ticks + 40);
    EXPECT_TRUE(slot_erased(frame_without_pointer(), 3)) << "the card leaves the child's place at once";
    EXPECT_EQ(driver().run_until_trace("text 1 2 6 \"" + std::string("Cards 9 ") + "\""), moved + 40);
    EXPECT_EQ(cards().mummy.slots[1].count, 2);
    EXPECT_EQ(cards().child.cards, 1);
    EXPECT_EQ(cards().child.slots[3].count, 0);
    EXPECT_GT(driver().run_until_trace(asked_for(next)), 0) << "she asks again, from slot 2";
}

// The child lacks what Mummy asks for: she goes trolling, the line shown with
// her mouth still, draws face down, and the troll she wanted earns another ask.
TEST_F(GotrollScript, MummyGoesTrollingAndGetsTheTrollSheWanted) {
    start(13);
    ASSERT_GT(driver().run_until_trace(said("mummy_first")), 0);
    GotrollCards& game = arrange();
    const std::int32_t wanted = game.mummy.slots[1].troll;
    const std::int32_t child_slot = slot_of(game.child, wanted);
    if (child_slot != 0) {
        game.child.cards -= game.child.slots[child_slot].count;
        game.child.slots[child_slot] = HandSlot{};
    }
    game.pile[next_position(game)] = wanted;
    ASSERT_GT(driver().run_until_trace(asked_for(wanted)), 0);
    const std::int64_t trolling = driver().run_until_trace(said("mummy_go_troll"));
    ASSERT_GT(trolling, 0);
    EXPECT_EQ(driver().first_tick_of(sound(kGoTrolling), trolling), trolling);
    driver().run(5);
    EXPECT_FALSE(driver().engine().rt.sprites.sprites[kMouthSprite].shown) << "her mouth stays still";
    EXPECT_EQ(driver().run_until_trace(said("wants_troll")), trolling + 110);
    const std::int64_t drawn = driver().run_until_trace(sound(kCardMoves));
    EXPECT_EQ(drawn, trolling + 110 + 4 * static_cast<std::int64_t>(text("wants_troll").size()) + 40);
    EXPECT_TRUE(shows_frame(frame_without_pointer(), kDrawnCard, kCardBackFrame)) << "face down at (256, 110)";
    ASSERT_GT(driver().run_until_trace(said("got_wanted")), 0);
    EXPECT_EQ(cards().mummy.slots[1].count, 2);
    EXPECT_EQ(cards().wanted_slot, 1);
    EXPECT_GT(driver().run_until_trace(asked_for(cards().mummy.slots[2].troll)), 0) << "she asks again, from slot 2";
}

// The child's ask with Mummy holding 1, 2 and 3 of the troll: the right line,
// and every card comes over.
TEST_F(GotrollScript, TheChildAsksAndGetsOneTwoOrThreeCards) {
    const char* lines[] = {"", "one_card", "two_cards", "three_cards"};
    for (std::int32_t given = 1; given <= 3; ++given) {
        const std::int32_t slot = start_at_child_turn(20 + given);
        ASSERT_GT(slot, 0);
        const std::int32_t troll = cards().child.slots[slot].troll;
        const std::int32_t held = cards().child.slots[slot].count;
        GotrollCards& game = arrange();
        set_hand(game.mummy, {{1, troll == 1 ? 2 : 1, 1}, {2, troll, given}});
        const std::int32_t child_cards = cards().child.cards;
        click_slot(slot);
        const std::int64_t said_at = driver().run_until_trace(said(lines[given]));
        ASSERT_GT(said_at, 0) << given;
        EXPECT_EQ(driver().first_tick_of(sound(kSayOneCard + given - 1), said_at), said_at);
        EXPECT_EQ(cards().child.slots[slot].count, held + given);
        EXPECT_EQ(cards().child.cards, child_cards + given);
        EXPECT_EQ(cards().mummy.cards, 1);
        ASSERT_TRUE(until_child_waits()) << "the child's turn again";
        if (held + given < 4) {
            EXPECT_TRUE(shows_frame(frame_without_pointer(), kSlots[slot], kCountMarkBase + held + given)) << given;
        }
    }
}

TEST_F(GotrollScript, TheChildGoesTrollingAndGetsTheTrollAskedFor) {
    const std::int32_t slot = start_at_child_turn(31);
    ASSERT_GT(slot, 0);
    GotrollCards& game = arrange();
    const std::int32_t troll = set_count(game.child, slot, 1);
    mummy_holds_nothing_asked(game);
    const std::int32_t next = next_position(game);
    ASSERT_GT(next, 0);
    game.pile[next] = troll;  // the card on top of the pile is the one asked for
    click_slot(slot);
    ASSERT_TRUE(until_pile_waits());
    EXPECT_EQ(cards().wanted_slot, slot);
    click_pile();
    const std::int64_t got = driver().run_until_trace(said("you_got_wanted"));
    ASSERT_GT(got, 0);
    EXPECT_EQ(cards().child.slots[slot].count, 2);
    EXPECT_GT(driver().run_until_trace(said("your_turn")), got) << "another turn";
}

TEST_F(GotrollScript, BooksOnBothSides) {
    start(41);
    ASSERT_GT(driver().run_until_trace(said("mummy_first")), 0);
    // Mummy's: three of her slot-1 troll, the child the fourth.
    GotrollCards& game = arrange();
    const std::int32_t hers = game.mummy.slots[1].troll;
    set_count(game.mummy, 1, 3);
    const std::int32_t other = hers == 5 ? 6 : 5, third = hers == 7 ? 8 : 7;
    set_hand(game.child, {{1, hers, 1}, {2, other, 2}, {3, third, 1}});
    ASSERT_GT(driver().run_until_trace(said("book_mummy")), 0);
    driver().run_until_trace(text("books").substr(0, 6) + "1 \"");
    EXPECT_EQ(cards().mummy.books, 1);
    EXPECT_STREQ(cards().names[hers], "");

    // The child's: three of a troll, Mummy the fourth.
    ASSERT_TRUE(until_child_waits());
    GotrollCards& later = arrange();
    std::int32_t slot = 1;
    while (later.child.slots[slot].count == 0) ++slot;
    const std::int32_t mine = later.child.slots[slot].troll;
    set_count(later.child, slot, 3);
    set_hand(later.mummy, {{1, mine, 1}, {2, hers == 9 ? 10 : 9, 1}});
    click_slot(slot);
    const std::int64_t book = driver().run_until_trace(said("book_you"));
    ASSERT_GT(book, 0);
    EXPECT_EQ(driver().first_tick_of(sound(kSayBookYou), book), book);
    const auto during = frame_without_pointer();
    EXPECT_TRUE(shows_frame(during, kSlots[slot], mine, 24)) << "the four cards stay while the book is said";
    EXPECT_TRUE(shows_frame(during, kSlots[slot], kCountMarkBase + 4)) << "with count mark 23";
    ASSERT_GT(driver().run_until_trace(said("your_turn")), 0);
    EXPECT_EQ(cards().child.books, 1);
    EXPECT_TRUE(slot_erased(frame_without_pointer(), slot));
}

// The child completes a book with Mummy's last card: the book is made and
// counted before the checks send Mummy to the pile.
TEST_F(GotrollScript, ABookMadeWithMummysLastCardStillCounts) {
    const std::int32_t slot = start_at_child_turn(43);
    ASSERT_GT(slot, 0);
    GotrollCards& game = arrange();
    const std::int32_t troll = set_count(game.child, slot, 3);
    set_hand(game.mummy, {{5, troll, 1}});
    click_slot(slot);
    ASSERT_GT(driver().run_until_trace(said("book_you")), 0);
    ASSERT_GT(driver().run_until_trace(said("need_card")), 0);
    EXPECT_EQ(cards().child.books, 1);
    EXPECT_EQ(cards().mummy.cards, 0);
    EXPECT_GT(driver().first_tick_of("text 1 30 8 \"" + text("books").substr(0, 6) + "1 \""), 0);
}

// Mummy takes the child's last card before the child's first turn: the next
// refresh sends the child to the pile (which answers, though no turn has set
// the click zones yet), and Mummy's next ask starts at her pointer again.
TEST_F(GotrollScript, AChildEmptiedByMummyMustGrab) {
    start(51);
    ASSERT_GT(driver().run_until_trace(said("mummy_first")), 0);
    GotrollCards& game = arrange();
    const std::int32_t wanted = game.mummy.slots[1].troll;
    set_hand(game.child, {{4, wanted, 1}});
    ASSERT_GT(driver().run_until_trace(asked_for(wanted)), 0);
    ASSERT_TRUE(until_pile_waits());
    EXPECT_EQ(driver().first_tick_of(said("your_turn")), -1);
    EXPECT_EQ(cards().wanted_slot, 0);
    const std::int32_t top = cards().pile[next_position(cards())];
    arrange().pile[next_position(cards())] = top == wanted ? (wanted % 13) + 1 : top;
    click_pile();
    ASSERT_GT(driver().run_until_trace(sound(kCardMoves)), 0);
    EXPECT_EQ(cards().child.cards, 1);
    EXPECT_GT(driver().run_until_trace(asked_for(wanted)), 0) << "her pointer stayed at slot 1";
    EXPECT_EQ(cards().ask_pointer, 1);
}

TEST_F(GotrollScript, TheRightButtonLeavesWhileWaitingForACardOrThePile) {
    for (const bool at_pile : {false, true}) {
        start(61);
        ASSERT_TRUE(until_child_waits());
        if (at_pile) {
            mummy_holds_nothing_asked(arrange());
            click_slot(first_card_slot());
            ASSERT_TRUE(until_pile_waits());
        }
        const std::int64_t pressed = driver().tick() + 1;
        driver().click(100, 20, 2);
        EXPECT_EQ(driver().run_until_trace("fade 3"), pressed) << (at_pile ? "at the pile" : "at a card");
        EXPECT_EQ(driver().run_until_trace("state 2"), pressed + 30);
    }
}

// While the game waits for a card, a number 0..2 is drawn on every pass; the
// one drawn at exactly 500 ticks picks the remark.
TEST_F(GotrollScript, AnIdleRemarkAtExactly500TicksAndNoneAtThePile) {
    start(71);
    ASSERT_TRUE(until_child_waits());
    const std::int64_t waiting = driver().tick();
    Random foreseen = driver().engine().rt.random;  // the first pass has drawn already
    std::uint32_t drawn = 0;
    for (int pass = 2; pass <= kIdleTicks + 1; ++pass) drawn = step_random(foreseen);
    const char* remarks[] = {"so_good", "clever", "tired"};
    const std::int32_t sounds[] = {kSaySoGood, kSayClever, kSayTired};
    const std::uint32_t r = drawn % 3;
    EXPECT_EQ(driver().run_until_trace(said(remarks[r])), waiting + kIdleTicks);
    EXPECT_EQ(driver().first_tick_of(sound(sounds[r]), waiting), waiting + kIdleTicks);
    EXPECT_TRUE(driver().events_between(waiting + 1, waiting + kIdleTicks - 1).empty());

    mummy_holds_nothing_asked(arrange());
    driver().run(300);  // the remark and its pause
    click_slot(first_card_slot());
    ASSERT_TRUE(until_pile_waits());
    const std::int64_t at_pile = driver().tick();
    driver().run(3 * kIdleTicks);
    for (const std::string& event : driver().events_between(at_pile + 1, driver().tick())) ADD_FAILURE() << event;
}

// A whole game, the child always asking for their first card: it ends with
// the winner the books say, the score boards never keep a digit of a longer
// number, and playing again shows only the eight new cards with 8 and 0.
class GotrollWholeGame : public GotrollScript {
protected:
    enum class Wait { card, pile, mummy_won, child_won };

    // Runs to the next moment the game waits for the child, or to the end.
    Wait next_wait() {
        for (;;) {
            const std::vector<std::string>& trace = driver().trace();
            for (; scanned_ < trace.size(); ++scanned_) {
                const std::string& line = trace[scanned_];
                const std::int64_t at = std::stoll(line);
                if (ends_with(line, said("your_turn"))) return after(at + 4 * length("your_turn") + 40, Wait::card);
                if (ends_with(line, said("grab"))) return after(at + 3 * length("grab") + 20, Wait::pile);
                if (ends_with(line, said("mummy_wins"))) return Wait::mummy_won;
                if (ends_with(line, said("you_win"))) return Wait::child_won;
            }
            if (!driver().step()) return Wait::mummy_won;
        }
    }
    Wait after(std::int64_t tick, Wait wait) {
        ++scanned_;
        driver().run_until([&] { return driver().tick() > tick; });
        return wait;
    }
    std::int64_t length(const char* key) const { return static_cast<std::int64_t>(text(key).size()); }
    static bool ends_with(const std::string& line, const std::string& end) {
        return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    }

    // The cells after a score's last digit, up to the board's ninth column, are
    // all board colour. Returns whether the number has two digits.
    bool check_score(const std::vector<std::uint32_t>& frame, std::int32_t column, std::int32_t row, std::int32_t n) {
        const std::int32_t shown = static_cast<std::int32_t>(std::string(text(row == kScoreRows[1] ? "cards" : "books")).find("{n}")) +
                                   (n >= 10 ? 2 : 1);
        EXPECT_EQ(pixels_not(frame, colour("score_bg"), (column + shown) * 8, row * 8, (column + 9) * 8 - 1, row * 8 + 7), 0)
            << "a digit left at column " << column << ", row " << row << " showing " << n;
        return n >= 10;
    }

    std::size_t scanned_ = 0;
};

TEST_F(GotrollWholeGame, PlaysToTheEndWithTheRightWinnerThenDealsAgain) {
    start(2024);
    int asks = 0, draws = 0, shrinks = 0;
    bool two_digits[2][2] = {};  // [Mummy, child][cards, books] at the last look
    Wait wait = Wait::card;
    for (int moves = 0; moves < 400; ++moves) {
        wait = next_wait();
        if (wait == Wait::mummy_won || wait == Wait::child_won) break;
        const auto frame = frame_without_pointer();
        const Hand* hands[2] = {&cards().mummy, &cards().child};
        for (int side = 0; side < 2; ++side) {
            const std::int32_t column = side == 0 ? kMummyScoreColumn : kChildScoreColumn;
            const std::int32_t numbers[2] = {hands[side]->cards, hands[side]->books};
            for (int line = 0; line < 2; ++line) {
                const bool two = check_score(frame, column, kScoreRows[1 + line], numbers[line]);
                shrinks += two_digits[side][line] && !two ? 1 : 0;
                two_digits[side][line] = two;
            }
        }
        if (wait == Wait::card) {
            click_slot(first_card_slot());
            asks += 1;
        } else {
            click_pile();
            draws += 1;
        }
    }
    ASSERT_TRUE(wait == Wait::mummy_won || wait == Wait::child_won) << "the game did not end";
    const GotrollCards& end = cards();
    EXPECT_EQ(wait == Wait::mummy_won, end.mummy.books >= end.child.books)
        << end.mummy.books << " books to " << end.child.books;
    EXPECT_EQ(end.draw_index, kDeckSize);
    EXPECT_GT(asks, 5);
    EXPECT_GT(draws, 5);
    EXPECT_GT(shrinks, 0) << "this game should show a count dropping below 10";

    ASSERT_GT(driver().run_until_trace(said("play_again")), 0);
    ASSERT_GT(driver().run_until_trace(said("yes_no")), 0);
    const std::int64_t yes = driver().tick() + 1;
    driver().click(160, 10, 1);
    EXPECT_GT(driver().run_until_trace("text 1 30 6 \"" + text("cards").substr(0, 6) + "8 \""), 0);
    for (const std::int32_t column : {kMummyScoreColumn, kChildScoreColumn}) {
        EXPECT_GT(driver().first_tick_of("text 1 " + std::to_string(column) + " 8 \"" + text("books").substr(0, 6) + "0 \"", yes), 0);
    }
    ASSERT_GT(driver().run_until_trace(said("mummy_first")), 0);
    const auto dealt = frame_without_pointer();
    for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
        const HandSlot& held = cards().child.slots[slot];
        if (slot <= kDealtCards) {
            EXPECT_TRUE(shows_frame(dealt, kSlots[slot], held.troll, 24)) << "slot " << slot;
            EXPECT_TRUE(shows_frame(dealt, kSlots[slot], kCountMarkBase + 1)) << "slot " << slot;
        } else {
            EXPECT_TRUE(slot_erased(dealt, slot)) << "slot " << slot << " keeps a card of the last game";
        }
    }
}

}  // namespace
}  // namespace quobble::test
