// Go Troll played in process on the real data folder with fixed seeds: Mummy's
// asks and the child's, trolling, books, leaving, idle remarks and a whole
// game, checked on the trace, on the game's cards and on the frame shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gotroll_fixture.h"
#include "runtime/random.h"

namespace quobble::test {
namespace {

using namespace gotroll;

TEST(GotrollScript, MummyAsksFirstForHerSlotOneAndTheNameFollowsTheQuestion) {
    GotrollGame game(7);
    GameDriver& driver = game.driver();
    const std::int64_t opening = driver.run_until_trace(game.said("mummy_first"));
    ASSERT_GT(opening, 0);
    const std::int32_t troll = game.play().mummy.slots[1].troll;
    const std::int64_t asked = driver.run_until_trace(game.asked_for(troll));
    ASSERT_GT(asked, 0);
    EXPECT_EQ(asked, opening + 3 * static_cast<std::int64_t>(game.text("mummy_first").size()) + 60);
    EXPECT_EQ(game.play().ask_pointer, 1);
    EXPECT_EQ(driver.first_tick_of(sound(kSayGiveMe), asked), asked);
    // The question lasts 40 ticks however long it is; the name comes 60 later and is not printed.
    EXPECT_EQ(driver.run_until_trace(sound(kSayTrollName + troll)), asked + 100);
    driver.run_until([&] { return driver.tick() >= asked + 100; });
    for (const std::string& event : driver.events_between(asked + 1, asked + 100)) {
        EXPECT_EQ(event.rfind("text", 0), std::string::npos) << event;
    }
    EXPECT_TRUE(game.shows_frame(game.frame_without_pointer(), kAskedCard, troll)) << "the asked troll at (0, 110)";
}

TEST(GotrollScript, TheChildHandsOverAndMummyAsksAgainFromTheNextSlot) {
    GotrollGame game(11);
    GameDriver& driver = game.driver();
    ASSERT_GT(driver.run_until_trace(game.said("mummy_first")), 0);
    // The child holds Mummy's slot-1 troll in slot 3; her slot 2 troll the child lacks.
    const std::int32_t wanted = game.play().mummy.slots[1].troll;
    const std::int32_t next = game.play().mummy.slots[2].troll;
    GotrollCards& cards = game.arrange();
    std::int32_t lacking = 0;
    for (std::int32_t t = 1; t <= kTrolls && lacking == 0; ++t) {
        if (t != wanted && t != next && slot_of(cards.mummy, t) == 0) lacking = t;
    }
    set_hand(cards.child, {{1, lacking, 1}, {3, wanted, 1}});
    const std::int64_t asked = driver.run_until_trace(game.asked_for(wanted));
    ASSERT_GT(asked, 0);
    const std::int64_t moved = driver.run_until_trace(sound(kCardMoves));
    const auto name_ticks = static_cast<std::int64_t>(5 * std::strlen(game.play().names[wanted]));
    EXPECT_EQ(moved, asked + 100 + name_ticks + 40);
    EXPECT_TRUE(game.slot_erased(game.frame_without_pointer(), 3)) << "the card leaves the child's place at once";
    EXPECT_EQ(driver.run_until_trace("text 1 2 6 \"" + std::string("Cards 9 ") + "\""), moved + 40);
    EXPECT_EQ(game.play().mummy.slots[1].count, 2);
    EXPECT_EQ(game.play().child.cards, 1);
    EXPECT_EQ(game.play().child.slots[3].count, 0);
    EXPECT_GT(driver.run_until_trace(game.asked_for(next)), 0) << "she asks again, from slot 2";
}

// The child lacks what Mummy asks for: she goes trolling, the line shown with
// her mouth still, draws face down, and the troll she wanted earns another ask.
TEST(GotrollScript, MummyGoesTrollingAndGetsTheTrollSheWanted) {
    GotrollGame game(13);
    GameDriver& driver = game.driver();
    ASSERT_GT(driver.run_until_trace(game.said("mummy_first")), 0);
    GotrollCards& cards = game.arrange();
    const std::int32_t wanted = cards.mummy.slots[1].troll;
    const std::int32_t child_slot = slot_of(cards.child, wanted);
    if (child_slot != 0) {
        cards.child.cards -= cards.child.slots[child_slot].count;
        cards.child.slots[child_slot] = HandSlot{};
    }
    cards.pile[next_position(cards)] = wanted;
    ASSERT_GT(driver.run_until_trace(game.asked_for(wanted)), 0);
    const std::int64_t trolling = driver.run_until_trace(game.said("mummy_go_troll"));
    ASSERT_GT(trolling, 0);
    EXPECT_EQ(driver.first_tick_of(sound(kGoTrolling), trolling), trolling);
    driver.run(5);
    EXPECT_FALSE(driver.engine().rt.sprites.sprites[kMouthSprite].shown) << "her mouth stays still";
    EXPECT_EQ(driver.run_until_trace(game.said("wants_troll")), trolling + 110);
    const std::int64_t drawn = driver.run_until_trace(sound(kCardMoves));
    EXPECT_EQ(drawn, trolling + 110 + 4 * static_cast<std::int64_t>(game.text("wants_troll").size()) + 40);
    EXPECT_TRUE(game.shows_frame(game.frame_without_pointer(), kDrawnCard, kCardBackFrame)) << "face down at (256, 110)";
    ASSERT_GT(driver.run_until_trace(game.said("got_wanted")), 0);
    EXPECT_EQ(game.play().mummy.slots[1].count, 2);
    EXPECT_EQ(game.play().wanted_slot, 1);
    EXPECT_GT(driver.run_until_trace(game.asked_for(game.play().mummy.slots[2].troll)), 0) << "she asks again, from slot 2";
}

// The child's ask with Mummy holding 1, 2 and 3 of the troll: the right line,
// and every card comes over.
TEST(GotrollScript, TheChildAsksAndGetsOneTwoOrThreeCards) {
    const char* lines[] = {"", "one_card", "two_cards", "three_cards"};
    for (std::int32_t given = 1; given <= 3; ++given) {
        GotrollGame game(20 + given);
    GameDriver& driver = game.driver();
    const std::int32_t slot = game.first_turn_slot();
        ASSERT_GT(slot, 0);
        const std::int32_t troll = game.play().child.slots[slot].troll;
        const std::int32_t held = game.play().child.slots[slot].count;
        GotrollCards& cards = game.arrange();
        set_hand(cards.mummy, {{1, troll == 1 ? 2 : 1, 1}, {2, troll, given}});
        const std::int32_t child_cards = game.play().child.cards;
        game.click_slot(slot);
        const std::int64_t said_at = driver.run_until_trace(game.said(lines[given]));
        ASSERT_GT(said_at, 0) << given;
        EXPECT_EQ(driver.first_tick_of(sound(kSayOneCard + given - 1), said_at), said_at);
        EXPECT_EQ(game.play().child.slots[slot].count, held + given);
        EXPECT_EQ(game.play().child.cards, child_cards + given);
        EXPECT_EQ(game.play().mummy.cards, 1);
        ASSERT_TRUE(game.until_child_waits()) << "the child's turn again";
        if (held + given < 4) {
            EXPECT_TRUE(game.shows_frame(game.frame_without_pointer(), kSlots[slot], kCountMarkBase + held + given)) << given;
        }
    }
}

TEST(GotrollScript, TheChildGoesTrollingAndGetsTheTrollAskedFor) {
    GotrollGame game(31);
    GameDriver& driver = game.driver();
    const std::int32_t slot = game.first_turn_slot();
    ASSERT_GT(slot, 0);
    GotrollCards& cards = game.arrange();
    const std::int32_t troll = set_count(cards.child, slot, 1);
    mummy_holds_nothing_asked(cards);
    const std::int32_t next = next_position(cards);
    ASSERT_GT(next, 0);
    cards.pile[next] = troll;  // the card on top of the pile is the one asked for
    game.click_slot(slot);
    ASSERT_TRUE(game.until_pile_waits());
    EXPECT_EQ(game.play().wanted_slot, slot);
    game.click_pile();
    const std::int64_t got = driver.run_until_trace(game.said("you_got_wanted"));
    ASSERT_GT(got, 0);
    EXPECT_EQ(game.play().child.slots[slot].count, 2);
    EXPECT_GT(driver.run_until_trace(game.said("your_turn")), got) << "another turn";
}

TEST(GotrollScript, BooksOnBothSides) {
    GotrollGame game(41);
    GameDriver& driver = game.driver();
    ASSERT_GT(driver.run_until_trace(game.said("mummy_first")), 0);
    // Mummy's: three of her slot-1 troll, the child the fourth.
    GotrollCards& cards = game.arrange();
    const std::int32_t hers = cards.mummy.slots[1].troll;
    set_count(cards.mummy, 1, 3);
    const std::int32_t other = hers == 5 ? 6 : 5, third = hers == 7 ? 8 : 7;
    set_hand(cards.child, {{1, hers, 1}, {2, other, 2}, {3, third, 1}});
    ASSERT_GT(driver.run_until_trace(game.said("book_mummy")), 0);
    driver.run_until_trace(game.text("books").substr(0, 6) + "1 \"");
    EXPECT_EQ(game.play().mummy.books, 1);
    EXPECT_STREQ(game.play().names[hers], "");

    // The child's: three of a troll, Mummy the fourth.
    ASSERT_TRUE(game.until_child_waits());
    GotrollCards& later = game.arrange();
    std::int32_t slot = 1;
    while (later.child.slots[slot].count == 0) ++slot;
    const std::int32_t mine = later.child.slots[slot].troll;
    set_count(later.child, slot, 3);
    set_hand(later.mummy, {{1, mine, 1}, {2, hers == 9 ? 10 : 9, 1}});
    game.click_slot(slot);
    const std::int64_t book = driver.run_until_trace(game.said("book_you"));
    ASSERT_GT(book, 0);
    EXPECT_EQ(driver.first_tick_of(sound(kSayBookYou), book), book);
    const auto during = game.frame_without_pointer();
    EXPECT_TRUE(game.shows_frame(during, kSlots[slot], mine, 24)) << "the four cards stay while the book is said";
    EXPECT_TRUE(game.shows_frame(during, kSlots[slot], kCountMarkBase + 4)) << "with count mark 23";
    ASSERT_GT(driver.run_until_trace(game.said("your_turn")), 0);
    EXPECT_EQ(game.play().child.books, 1);
    EXPECT_TRUE(game.slot_erased(game.frame_without_pointer(), slot));
}

// The child completes a book with Mummy's last card: the book is made and
// counted before the checks send Mummy to the pile.
TEST(GotrollScript, ABookMadeWithMummysLastCardStillCounts) {
    GotrollGame game(43);
    GameDriver& driver = game.driver();
    const std::int32_t slot = game.first_turn_slot();
    ASSERT_GT(slot, 0);
    GotrollCards& cards = game.arrange();
    const std::int32_t troll = set_count(cards.child, slot, 3);
    set_hand(cards.mummy, {{5, troll, 1}});
    game.click_slot(slot);
    ASSERT_GT(driver.run_until_trace(game.said("book_you")), 0);
    ASSERT_GT(driver.run_until_trace(game.said("need_card")), 0);
    EXPECT_EQ(game.play().child.books, 1);
    EXPECT_EQ(game.play().mummy.cards, 0);
    EXPECT_GT(driver.first_tick_of("text 1 30 8 \"" + game.text("books").substr(0, 6) + "1 \""), 0);
}

// Mummy takes the child's last card before the child's first turn: the next
// refresh sends the child to the pile (which answers, though no turn has set
// the click zones yet), and Mummy's next ask starts at her pointer again.
TEST(GotrollScript, AChildEmptiedByMummyMustGrab) {
    GotrollGame game(51);
    GameDriver& driver = game.driver();
    ASSERT_GT(driver.run_until_trace(game.said("mummy_first")), 0);
    GotrollCards& cards = game.arrange();
    const std::int32_t wanted = cards.mummy.slots[1].troll;
    set_hand(cards.child, {{4, wanted, 1}});
    ASSERT_GT(driver.run_until_trace(game.asked_for(wanted)), 0);
    ASSERT_TRUE(game.until_pile_waits());
    EXPECT_EQ(driver.first_tick_of(game.said("your_turn")), -1);
    EXPECT_EQ(game.play().wanted_slot, 0);
    const std::int32_t top = game.play().pile[next_position(game.play())];
    game.arrange().pile[next_position(game.play())] = top == wanted ? (wanted % 13) + 1 : top;
    game.click_pile();
    ASSERT_GT(driver.run_until_trace(sound(kCardMoves)), 0);
    EXPECT_EQ(game.play().child.cards, 1);
    EXPECT_GT(driver.run_until_trace(game.asked_for(wanted)), 0) << "her pointer stayed at slot 1";
    EXPECT_EQ(game.play().ask_pointer, 1);
}

TEST(GotrollScript, TheRightButtonLeavesWhileWaitingForACardOrThePile) {
    for (const bool at_pile : {false, true}) {
        GotrollGame game(61);
        GameDriver& driver = game.driver();
        ASSERT_TRUE(game.until_child_waits());
        if (at_pile) {
            mummy_holds_nothing_asked(game.arrange());
            game.click_slot(game.first_card_slot());
            ASSERT_TRUE(game.until_pile_waits());
        }
        const std::int64_t pressed = driver.tick() + 1;
        driver.click(100, 20, 2);
        EXPECT_EQ(driver.run_until_trace("fade 3"), pressed) << (at_pile ? "at the pile" : "at a card");
        EXPECT_EQ(driver.run_until_trace("state 2"), pressed + 30);
    }
}

// While the game waits for a card, a number 0..2 is drawn on every pass; the
// one drawn at exactly 500 ticks picks the remark.
TEST(GotrollScript, AnIdleRemarkAtExactly500TicksAndNoneAtThePile) {
    GotrollGame game(71);
    GameDriver& driver = game.driver();
    ASSERT_TRUE(game.until_child_waits());
    const std::int64_t waiting = driver.tick();
    Random foreseen = driver.engine().rt.random;  // the first pass has drawn already
    std::uint32_t drawn = 0;
    for (int pass = 2; pass <= kIdleTicks + 1; ++pass) drawn = step_random(foreseen);
    const char* remarks[] = {"so_good", "clever", "tired"};
    const std::int32_t sounds[] = {kSaySoGood, kSayClever, kSayTired};
    const std::uint32_t r = drawn % 3;
    EXPECT_EQ(driver.run_until_trace(game.said(remarks[r])), waiting + kIdleTicks);
    EXPECT_EQ(driver.first_tick_of(sound(sounds[r]), waiting), waiting + kIdleTicks);
    EXPECT_TRUE(driver.events_between(waiting + 1, waiting + kIdleTicks - 1).empty());

    mummy_holds_nothing_asked(game.arrange());
    driver.run(300);  // the remark and its pause
    game.click_slot(game.first_card_slot());
    ASSERT_TRUE(game.until_pile_waits());
    const std::int64_t at_pile = driver.tick();
    driver.run(3 * kIdleTicks);
    for (const std::string& event : driver.events_between(at_pile + 1, driver.tick())) ADD_FAILURE() << event;
}

// A whole game, the child always asking for their first card: it ends with
// the winner the books say, the score boards never keep a digit of a longer
// number, and playing again shows only the eight new cards with 8 and 0.
class GotrollWholeGame {
public:
    explicit GotrollWholeGame(std::uint32_t seed) : game(seed), driver(game.driver()) {}

    enum class Wait { card, pile, mummy_won, child_won };

    // Runs to the next moment the game waits for the child, or to the end.
    Wait next_wait() {
        for (;;) {
            const std::vector<std::string>& trace = driver.trace();
            for (; scanned_ < trace.size(); ++scanned_) {
                const std::string& line = trace[scanned_];
                const std::int64_t at = std::stoll(line);
                if (ends_with(line, game.said("your_turn"))) return after(at + 4 * game.length("your_turn") + 40, Wait::card);
                if (ends_with(line, game.said("grab"))) return after(at + 3 * game.length("grab") + 20, Wait::pile);
                if (ends_with(line, game.said("mummy_wins"))) return Wait::mummy_won;
                if (ends_with(line, game.said("you_win"))) return Wait::child_won;
            }
            if (!driver.step()) return Wait::mummy_won;
        }
    }
    Wait after(std::int64_t tick, Wait wait) {
        ++scanned_;
        driver.run_until([&] { return driver.tick() > tick; });
        return wait;
    }
    static bool ends_with(const std::string& line, const std::string& end) {
        return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    }

    // The cells after a score's last digit, up to the board's ninth column, are
    // all board colour. Returns whether the number has two digits.
    bool check_score(const std::vector<std::uint32_t>& frame, std::int32_t column, std::int32_t row, std::int32_t n) {
        const std::int32_t shown = static_cast<std::int32_t>(std::string(game.text(row == kScoreRows[1] ? "cards" : "books")).find("{n}")) +
                                   (n >= 10 ? 2 : 1);
        EXPECT_EQ(pixels_not(frame, game.colour("score_bg"), (column + shown) * 8, row * 8, (column + 9) * 8 - 1, row * 8 + 7), 0)
            << "a digit left at column " << column << ", row " << row << " showing " << n;
        return n >= 10;
    }

    GotrollGame game;
    GameDriver& driver;

private:
    std::size_t scanned_ = 0;
};

TEST(GotrollScript, AWholeGamePlaysToTheEndWithTheRightWinnerThenDealsAgain) {
    GotrollWholeGame whole(2024);
    GotrollGame& game = whole.game;
    GameDriver& driver = whole.driver;
    using Wait = GotrollWholeGame::Wait;
    int asks = 0, draws = 0, shrinks = 0;
    bool two_digits[2][2] = {};  // [Mummy, child][cards, books] at the last look
    Wait wait = Wait::card;
    for (int moves = 0; moves < 400; ++moves) {
        wait = whole.next_wait();
        if (wait == Wait::mummy_won || wait == Wait::child_won) break;
        const auto frame = game.frame_without_pointer();
        const Hand* hands[2] = {&game.play().mummy, &game.play().child};
        for (int side = 0; side < 2; ++side) {
            const std::int32_t column = side == 0 ? kMummyScoreColumn : kChildScoreColumn;
            const std::int32_t numbers[2] = {hands[side]->cards, hands[side]->books};
            for (int line = 0; line < 2; ++line) {
                const bool two = whole.check_score(frame, column, kScoreRows[1 + line], numbers[line]);
                shrinks += two_digits[side][line] && !two ? 1 : 0;
                two_digits[side][line] = two;
            }
        }
        if (wait == Wait::card) {
            game.click_slot(game.first_card_slot());
            asks += 1;
        } else {
            game.click_pile();
            draws += 1;
        }
    }
    ASSERT_TRUE(wait == Wait::mummy_won || wait == Wait::child_won) << "the game did not end";
    const GotrollCards& end = game.play();
    EXPECT_EQ(wait == Wait::mummy_won, end.mummy.books >= end.child.books)
        << end.mummy.books << " books to " << end.child.books;
    EXPECT_EQ(end.draw_index, kDeckSize);
    EXPECT_GT(asks, 5);
    EXPECT_GT(draws, 5);
    EXPECT_GT(shrinks, 0) << "this game should show a count dropping below 10";

    ASSERT_GT(driver.run_until_trace(game.said("play_again")), 0);
    ASSERT_GT(driver.run_until_trace(game.said("yes_no")), 0);
    const std::int64_t yes = driver.tick() + 1;
    driver.click(160, 10, 1);
    EXPECT_GT(driver.run_until_trace("text 1 30 6 \"" + game.text("cards").substr(0, 6) + "8 \""), 0);
    for (const std::int32_t column : {kMummyScoreColumn, kChildScoreColumn}) {
        EXPECT_GT(driver.first_tick_of("text 1 " + std::to_string(column) + " 8 \"" + game.text("books").substr(0, 6) + "0 \"", yes), 0);
    }
    ASSERT_GT(driver.run_until_trace(game.said("mummy_first")), 0);
    const auto dealt = game.frame_without_pointer();
    for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
        const HandSlot& held = game.play().child.slots[slot];
        if (slot <= kDealtCards) {
            EXPECT_TRUE(game.shows_frame(dealt, kSlots[slot], held.troll, 24)) << "slot " << slot;
            EXPECT_TRUE(game.shows_frame(dealt, kSlots[slot], kCountMarkBase + 1)) << "slot " << slot;
        } else {
            EXPECT_TRUE(game.slot_erased(dealt, slot)) << "slot " << slot << " keeps a card of the last game";
        }
    }
}

}  // namespace
}  // namespace quobble::test
