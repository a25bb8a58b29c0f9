// Whole games played by the rules alone, Mummy by her rotation and the child
// by a seeded random choice among their cards: every game ends, and after
// every move the cards add up.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "files/config.h"
#include "games/gotroll/gotroll_cards.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

namespace quobble::test {

using namespace gotroll;
namespace {

// The move to play next. Each move returns its successor, and over stops the loop.
enum class Step { mummy_turn, mummy_asks_again, mummy_draws, child_turn, child_draws, over };

// A small state machine for one game. It borrows the cards and the generator, which must outlive
// it, while its own counts and result start afresh, so each game needs a new Referee.
class Referee {
public:
    Referee(GotrollCards& cards, std::mt19937& child_choice) : cards_(cards), child_choice_(child_choice) {}

    // Plays one game from the deal; false if it did not end within max_moves.
    bool play(int max_moves) {
        Step step = Step::mummy_turn;
        for (moves_ = 0; moves_ < max_moves; ++moves_) {
            step = move(step);
            // Comes before the test for over, so that the final position is checked too.
            check_cards();
            if (step == Step::over) return true;
        }
        return false;
    }

    // Meaningful only once play has returned true.
    bool mummy_won() const { return mummy_won_; }
    int draws() const { return draws_; }

private:
    Step move(Step step) {
        switch (step) {
            case Step::mummy_turn: return mummy_turn(cards_.ask_pointer);
            // Starts one slot past the pointer without moving it; only the child's turn advances
            // it here.
            case Step::mummy_asks_again: return mummy_turn(cards_.ask_pointer + 1);
            case Step::mummy_draws: return mummy_draws();
            case Step::child_turn: return child_turn();
            case Step::child_draws: return child_draws();
            case Step::over: break;
        }
        return Step::over;
    }

    // Slot 0 means Mummy has nothing to ask for: she draws with no wanted slot, or the game ends
    // if the pile is empty too. Otherwise she asks, and cards received earn another ask.
    Step mummy_turn(int start) {
        const int slot = mummy_choice(cards_, start);
        if (slot == 0) {
            if (!pile_has_cards(cards_)) return end();
            cards_.wanted_slot = 0;
            return Step::mummy_draws;
        }
        const AskResult ask = mummy_asks(cards_, slot);
        if (ask.given == 0) {
            EXPECT_EQ(cards_.wanted_slot, slot);
            return Step::mummy_draws;
        }
        if (is_full(cards_.mummy, slot)) make_book(cards_, cards_.mummy, slot);
        return refresh(Step::mummy_asks_again);
    }

    Step mummy_draws() {
        const DrawResult draw = draw_card(cards_, cards_.mummy);
        draws_ += 1;
        if (draw.troll == 0) return end();
        if (is_full(cards_.mummy, draw.slot)) make_book(cards_, cards_.mummy, draw.slot);
        // The argument is evaluated before refresh runs, so got_wanted still sees the slot she
        // asked from, even if refresh then clears wanted_slot.
        return refresh(got_wanted(cards_, cards_.mummy, draw.troll) ? Step::mummy_asks_again : Step::child_turn);
    }

    Step child_turn() {
        // An empty hand must leave here, or the search for a filled slot below would never end.
        if (cards_.child.cards == 0) {
            if (!pile_has_cards(cards_)) return end();
            cards_.wanted_slot = 0;
            return Step::child_draws;
        }
        // Moves the start of Mummy's next turn on by one for each ask the child makes.
        cards_.ask_pointer += 1;
        int slot = 0;
        do {
            // The remainder 0 to 12 becomes slot 1 to 13, so 16 gives slot 4. Empty slots are
            // drawn again.
            slot = static_cast<int>(child_choice_() % 13) + 1;
        } while (cards_.child.slots[slot].count == 0);
        const AskResult ask = child_asks(cards_, slot);
        if (ask.given == 0) return Step::child_draws;
        // The child already holds at least one of the troll's four cards, so Mummy can give three
        // at most.
        EXPECT_GE(ask.given, 1);
        EXPECT_LE(ask.given, 3);
        // The table shows the four cards while the book is announced; the
        // checks come after the book, so that it counts.
        if (is_full(cards_.child, slot)) make_book(cards_, cards_.child, slot);
        return refresh(Step::child_turn);
    }

    Step child_draws() {
        const DrawResult draw = draw_card(cards_, cards_.child);
        draws_ += 1;
        if (draw.troll == 0) return end();
        if (is_full(cards_.child, draw.slot)) make_book(cards_, cards_.child, draw.slot);
        // A win or Mummy needing a card takes over at once. The value child_draws comes back both
        // when play goes on and when a book has emptied the child's hand. The second refresh tells
        // them apart: go_on takes the turn chosen by got_wanted, while an empty hand still leads
        // to another draw.
        const Step next = refresh(Step::child_draws);
        if (next != Step::child_draws) return next;
        return refresh(got_wanted(cards_, cards_.child, draw.troll) ? Step::child_turn : Step::mummy_turn);
    }

    // The checks after a refresh: where the game goes instead of `then`.
    Step refresh(Step then) {
        // Both forced draws clear wanted_slot, since no ask led to them.
        switch (check_table(cards_)) {
            case TableCheck::go_on: return then;
            case TableCheck::mummy_wins: return win(true);
            case TableCheck::child_wins: return win(false);
            case TableCheck::child_must_grab: cards_.wanted_slot = 0; return Step::child_draws;
            case TableCheck::mummy_needs_card: cards_.wanted_slot = 0; return Step::mummy_draws;
        }
        return then;
    }

    Step win(bool mummy) {
        // Equal books go to Mummy, so 6 to 6 is her win.
        EXPECT_EQ(mummy, cards_.mummy.books >= cards_.child.books);
        mummy_won_ = mummy;
        return Step::over;
    }

    // Reached when a card is needed and the pile has none; end_game decides the winner.
    Step end() {
        mummy_won_ = end_game(cards_);
        return Step::over;
    }

    // Adds up the pile beyond draw_index, both hands and four cards a book. After a deal of 8
    // cards each that is 36 + 16 + 0 = 52. A failed ASSERT leaves only this function, so the game
    // plays on and the test looks for failures afterwards.
    void check_cards() {
        int in_pile = 0;
        for (int position = cards_.draw_index + 1; position <= 52; ++position)
            in_pile += cards_.pile[position] != kNoCard ? 1 : 0;
        int held = 0;
        for (const Hand* hand : {&cards_.mummy, &cards_.child}) {
            std::set<int> trolls;
            int sum = 0;
            for (int slot = 1; slot <= 13; ++slot) {
                const HandSlot& at = hand->slots[slot];
                ASSERT_GE(at.count, 0);
                ASSERT_LE(at.count, 4);
                if (at.count == 0) {
                    // An emptied slot must lose its troll as well as its count.
                    ASSERT_EQ(at.troll, kNoCard);
                    continue;
                }
                // A troll's cards belong in one slot; insert reports false when a second slot
                // holds the same troll.
                ASSERT_TRUE(trolls.insert(at.troll).second) << "troll " << at.troll << " twice in a hand";
                ASSERT_FALSE(is_booked(cards_, at.troll));
                sum += at.count;
            }
            // The stored total must match the slots, because turns rely on it to spot an empty
            // hand.
            ASSERT_EQ(sum, hand->cards);
            held += sum;
        }
        ASSERT_EQ(held + in_pile + 4 * (cards_.mummy.books + cards_.child.books), 52) << "after move " << moves_;
    }

    GotrollCards& cards_;
    std::mt19937& child_choice_;
    int moves_ = 0;
    int draws_ = 0;
    bool mummy_won_ = false;
};

// Both generators have fixed seeds, so a failing game number comes up again on every run.
TEST(GotrollGames, ThousandsOfGamesEndWithEveryCardAccountedFor) {
    auto rt = std::make_unique<Runtime>();
    auto text = std::make_unique<ConfigTable>();
    // Builds a [text] section with short names, troll1 = T1 to troll13 = T13, so that no data
    // folder is needed.
    std::string names = "[text]\n";
    for (int t = 1; t <= 13; ++t) names += "troll" + std::to_string(t) + " = T" + std::to_string(t) + "\n";
    parse_config_text(*text, names.data());
    seed_random(rt->random, 20240607);
    std::mt19937 child_choice(1234);
    GotrollCards cards;  // one run of the script: the ask pointer carries over
    int mummy_wins = 0;
    int all_books = 0;
    // With 5000 games the bounds below accept 501 to 4499 wins for Mummy.
    constexpr int kGames = 5000;
    for (int game = 0; game < kGames; ++game) {
        deal(cards, *rt, *text);
        Referee referee(cards, child_choice);
        ASSERT_TRUE(referee.play(2000)) << "game " << game << " did not end";
        // Stops at the first bad game instead of repeating its failures through the rest.
        ASSERT_FALSE(testing::Test::HasFailure()) << "game " << game;
        mummy_wins += referee.mummy_won() ? 1 : 0;
        // Thirteen books use all 52 cards; other games end sooner.
        all_books += cards.mummy.books + cards.child.books == 13 ? 1 : 0;
    }
    // Both sides win games, and some games are played out to the last book.
    EXPECT_GT(mummy_wins, kGames / 10);
    EXPECT_LT(mummy_wins, kGames - kGames / 10);
    EXPECT_GT(all_books, 0);
}

}  // namespace
}  // namespace quobble::test
