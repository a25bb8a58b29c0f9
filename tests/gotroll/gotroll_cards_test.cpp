// The rules of Go Troll on their own: the deal, Mummy's rotation, the asks,
// the books, the draws and the checks after a refresh.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/config.h"
#include "games/gotroll/gotroll_cards.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

namespace quobble::test {

using namespace gotroll;
namespace {

// A hand slot as a test writes it.
struct At {
    // Slots and trolls both count from 1 to 13, and the count is how many of the four cards of
    // that troll are held.
    int slot, troll, count;
};

// Every troll named after its number ("T1" ...), so none counts as booked.
class GotrollCardsTest : public ::testing::Test {
protected:
    void SetUp() override { use_names(named_all()); }
    static std::string named_all() {
        std::string text = "[text]\n";
        for (int t = 1; t <= 13; ++t) text += "troll" + std::to_string(t) + " = T" + std::to_string(t) + "\n";
        return text;
    }
    void use_names(std::string text) {
        // The parser works on this string's own characters, so the text is moved into the fixture
        // first and stays there as long as the table is used.
        text_ = std::move(text);
        parse_config_text(*table_, text_.data());
        for (int t = 1; t <= 13; ++t) {
            const std::string key = "troll" + std::to_string(t);
            // The names are copied here so that tests which never deal have them too. strncpy pads
            // a short name with zeros but adds no terminator to a long one, so the last byte of
            // the array is left alone and has to be zero already.
            std::strncpy(cards_.names[t], get_text(*table_, key.c_str()), kCardNameSize - 1);
        }
    }
    // Fills a hand from (slot, troll, count) triples.
    static void set_hand(Hand& hand, std::initializer_list<At> slots) {
        // All slots are emptied first, so a hand can be set again and again within one test
        // without cards left from the case before.
        for (HandSlot& slot : hand.slots) slot = HandSlot{};
        hand.cards = 0;
        hand.books = 0;
        for (const At& at : slots) {
            hand.slots[at.slot] = HandSlot{at.troll, at.count};
            // Keeps the total equal to the sum of the slot counts, as adding, giving and booking
            // cards do in the game.
            hand.cards += at.count;
        }
    }
    // A pile whose next cards (from position 1) are the trolls given.
    void set_pile(std::initializer_list<int> trolls) {
        for (int& position : cards_.pile) position = kNoCard;
        // Position 0 is not used. The draw index names the position taken last, so 0 means that
        // nothing has been drawn and the next card is at 1.
        int position = 1;
        for (int troll : trolls) cards_.pile[position++] = troll;
        cards_.draw_index = 0;
    }

    std::unique_ptr<Runtime> rt_ = std::make_unique<Runtime>();
    std::unique_ptr<ConfigTable> table_ = std::make_unique<ConfigTable>();
    std::string text_;
    GotrollCards cards_;
};

TEST_F(GotrollCardsTest, DealGivesEightDifferentTrollsEachAndAPileOf36InPositionOrder) {
    for (std::uint32_t seed : {1u, 2u, 77u, 4242u, 0xDEADBEEFu}) {
        seed_random(rt_->random, seed);
        // A value set beforehand, so the check after the deal can tell that dealing leaves the
        // pointer alone.
        cards_.ask_pointer = 9;  // a new game keeps it
        deal(cards_, *rt_, *table_);
        // Counts the cards of both hands and then of the pile, so at the end each troll must have
        // been seen four times, 13 * 4 = 52 cards in all.
        std::map<int, int> cards_of;  // troll -> cards seen anywhere
        for (const Hand* hand : {&cards_.child, &cards_.mummy}) {
            std::set<int> trolls;
            for (int slot = 1; slot <= 13; ++slot) {
                const HandSlot& held = hand->slots[slot];
                if (slot <= 8) {
                    EXPECT_EQ(held.count, 1);
                    trolls.insert(held.troll);
                    cards_of[held.troll] += 1;
                } else {
                    EXPECT_EQ(held.troll, kNoCard);
                    EXPECT_EQ(held.count, 0);
                }
            }
            // A set keeps no duplicates, so eight entries from eight slots mean eight different
            // trolls.
            EXPECT_EQ(trolls.size(), 8u) << "seed " << seed;
            EXPECT_EQ(hand->cards, 8);
            EXPECT_EQ(hand->books, 0);
        }
        EXPECT_EQ(cards_.ask_pointer, 9);
        EXPECT_TRUE(cards_.first_refresh);
        // The 36 cards left come from positions 9..14, then 23..52.
        std::vector<int> positions;
        while (pile_has_cards(cards_)) {
            const int troll = take_from_pile(cards_);
            // The draw index is read after the card is taken, when it names the position that card
            // came from.
            positions.push_back(cards_.draw_index);
            cards_of[troll] += 1;
        }
        ASSERT_EQ(positions.size(), 36u);
        // Six cards come from positions 9 to 14 and thirty from 23 to 52: k = 6 gives 23 and k =
        // 35 gives 52. The sixteen positions passed over, 1 to 8 and 15 to 22, are those that went
        // into the two hands.
        for (int k = 0; k < 36; ++k) EXPECT_EQ(positions[k], k < 6 ? 9 + k : 23 + (k - 6));
        for (int troll = 1; troll <= 13; ++troll) EXPECT_EQ(cards_of[troll], 4) << "troll " << troll;
        // Taking from an empty pile gives 0 instead of a troll and leaves the index at the last
        // position, 52.
        EXPECT_EQ(take_from_pile(cards_), 0);
        EXPECT_EQ(cards_.draw_index, 52);
    }
}

TEST_F(GotrollCardsTest, DealTakesTheFirstRandomNumbersForTheChildsFirstCards) {
    // From state 1 the generator gives 0x42021 first: 270369 % 13 = 8, troll 9.
    seed_random(rt_->random, 1);
    // The generator is seeded right before this, so its first number decides the child's slot 1.
    // An extra random number drawn earlier, or another dealing order, would change the card.
    deal(cards_, *rt_, *table_);
    EXPECT_EQ(cards_.child.slots[1].troll, 9);
    EXPECT_STREQ(cards_.names[9], "T9");
}

TEST_F(GotrollCardsTest, NamesComeFromTheTextCutTo31CharactersOrAreTheKey) {
    // This text replaces the names from SetUp: troll 13 had been T13 there, but is missing now and
    // gets its key as its name.
    use_names("[text]\ntroll1 = " + std::string(40, 'x') + "\ntroll2 = Bo\ntroll3 =\n");
    seed_random(rt_->random, 3);
    deal(cards_, *rt_, *table_);
    EXPECT_EQ(std::string(cards_.names[1]), std::string(31, 'x'));
    EXPECT_STREQ(cards_.names[2], "Bo");
    EXPECT_STREQ(cards_.names[3], "");
    EXPECT_STREQ(cards_.names[13], "troll13");
    // An empty name is the mark of a booked troll, so an entry left blank in the text counts as
    // booked from the start, while a missing entry does not.
    EXPECT_TRUE(is_booked(cards_, 3));
    EXPECT_FALSE(is_booked(cards_, 13));
}

TEST_F(GotrollCardsTest, AddingACardFillsItsSlotOrTheLowestEmptyOne) {
    struct Case {
        int troll, slot, count, cards;
    };
    Hand hand;
    // Four cards to begin with: one of troll 5, two of troll 7 and one of troll 9.
    set_hand(hand, {{1, 5, 1}, {2, 7, 2}, {4, 9, 1}});  // slot 3 is free
    const Case cases[] = {
        {7, 2, 3, 5},   // a troll held: its count goes up
        {11, 3, 1, 6},  // a new troll: the gap at slot 3
        {12, 5, 1, 7},  // then the next gap
        {7, 2, 4, 8},
    };
    // The cases build on one another, as the hand is not reset between them: each expected total
    // is one more than the last, from 5 to 8. Their order matters.
    for (const Case& c : cases) {
        EXPECT_EQ(add_card(hand, c.troll), c.slot) << "troll " << c.troll;
        EXPECT_EQ(hand.slots[c.slot].troll, c.troll);
        EXPECT_EQ(hand.slots[c.slot].count, c.count);
        EXPECT_EQ(hand.cards, c.cards);
    }
    // A slot is full at four cards. Troll 7 began with two and was added twice.
    EXPECT_TRUE(is_full(hand, 2));
    EXPECT_FALSE(is_full(hand, 3));
}

TEST_F(GotrollCardsTest, MummysRotationGoesRoundHerHandInAtMost40Steps) {
    struct Case {
        const char* what;
        At hand[2];  // a slot of 0 is no slot
        int start;
        int chosen;
        int pointer;
    };
    // The search looks at the start slot first and moves on one slot at a time; anything past 13
    // goes on at 1. From 5 with only slot 2 held it passes 13, comes to 1 and stops at 2. The slot
    // found is both the result and the new pointer, while a search in vain returns 0.
    const Case cases[] = {
        {"first ask of the script: slot 1", {{1, 4, 1}, {2, 6, 1}}, 0, 1, 1},
        {"asks again from the next slot", {{1, 4, 1}, {3, 6, 1}}, 2, 3, 3},
        {"past slot 13 goes round to 1", {{1, 4, 1}, {3, 6, 1}}, 14, 1, 1},
        {"far past 13 goes round to 1 too", {{2, 4, 1}}, 19, 2, 2},
        {"from the end round to an earlier slot", {{2, 4, 1}}, 5, 2, 2},
        {"slot 13 is asked", {{13, 4, 3}}, 13, 13, 13},
        // 0 ->14 (14 steps), ->1, ->14 (13), ->1, ->12 (11): 40 steps end at 12
        {"empty hand: nothing, pointer where the steps ran out", {}, 0, 0, 12},
        {"empty hand from 7", {}, 7, 0, 5},  // 7->14 (7), ->1, ->14 (13), ->1, ->14 (13), ->1, ->5 (4)
    };
    for (const Case& c : cases) {
        set_hand(cards_.mummy, {});
        for (const At& at : c.hand) {
            // Places a case leaves out are zero-filled, so their slot is 0 and they are skipped.
            // Only the slots are filled and the card total stays 0, as the choice goes by the
            // slots.
            if (at.slot != 0) cards_.mummy.slots[at.slot] = HandSlot{at.troll, at.count};
        }
        // No search ends at -1, so a call that failed to store the pointer would show.
        cards_.ask_pointer = -1;
        EXPECT_EQ(mummy_choice(cards_, c.start), c.chosen) << c.what;
        EXPECT_EQ(cards_.ask_pointer, c.pointer) << c.what;
    }
}

TEST_F(GotrollCardsTest, MummyNeverAsksForATrollWithAnEmptyName) {
    use_names("[text]\ntroll4 =\ntroll6 = Six\n");
    set_hand(cards_.mummy, {{1, 4, 2}, {5, 6, 1}});
    // Slot 1 comes first and holds two cards, but its troll has an empty name, so the search goes
    // on to slot 5.
    EXPECT_EQ(mummy_choice(cards_, 0), 5);
    set_hand(cards_.mummy, {{1, 4, 2}});
    EXPECT_EQ(mummy_choice(cards_, 0), 0) << "her only troll counts as booked";
}

TEST_F(GotrollCardsTest, AnAskMovesAllTheGiversCardsOfTheTroll) {
    struct Case {
        bool mummy_asks;
        int asker_count, giver_count;
    };
    // Pairs of held and given cards never add up to more than four, the number of cards each troll
    // has. Both sides ask, and both reach a full book as well as less than one.
    const Case cases[] = {{true, 1, 1}, {true, 1, 2}, {true, 1, 3}, {false, 1, 1},
                          {false, 2, 2}, {false, 1, 3}, {true, 3, 1}, {false, 2, 1}};
    for (const Case& c : cases) {
        // The asker holds troll 5 in slot 3 beside troll 2; the giver has troll 5 in slot 6.
        Hand& asker = c.mummy_asks ? cards_.mummy : cards_.child;
        // The two hands swap roles by case, so the same checks below cover both asking functions.
        Hand& giver = c.mummy_asks ? cards_.child : cards_.mummy;
        set_hand(asker, {{1, 2, 1}, {3, 5, c.asker_count}});
        set_hand(giver, {{2, 9, 2}, {6, 5, c.giver_count}});
        // Neither the asker's slot 3 nor the giver's slot 6, so any write to the wanted slot
        // during a good ask would be seen.
        cards_.wanted_slot = 7;
        // The argument is the asker's own slot. The giver's slot is found by troll, which is why
        // the two differ here.
        const AskResult result = c.mummy_asks ? mummy_asks(cards_, 3) : child_asks(cards_, 3);
        const std::string what = std::string(c.mummy_asks ? "Mummy" : "child") + " asks, " +
                                 std::to_string(c.asker_count) + " held, " + std::to_string(c.giver_count) + " given";
        EXPECT_EQ(result.given, c.giver_count) << what;
        EXPECT_EQ(result.from_slot, 6) << what;
        EXPECT_EQ(asker.slots[3].count, c.asker_count + c.giver_count) << what;
        // The 1 is the asker's card of troll 2, which the ask must not touch, just as the giver
        // keeps two cards of troll 9.
        EXPECT_EQ(asker.cards, 1 + c.asker_count + c.giver_count) << what;
        EXPECT_EQ(giver.slots[6].troll, kNoCard) << what;
        EXPECT_EQ(giver.slots[6].count, 0) << what;
        EXPECT_EQ(giver.cards, 2) << what;
        EXPECT_EQ(is_full(asker, 3), c.asker_count + c.giver_count == 4) << what;
        EXPECT_EQ(cards_.wanted_slot, 7) << what << ": a good ask leaves the wanted slot";
    }
}

TEST_F(GotrollCardsTest, AnAskInVainSendsTheAskerToThePileWithTheirSlotWanted) {
    set_hand(cards_.mummy, {{1, 2, 1}, {4, 5, 2}});
    set_hand(cards_.child, {{1, 3, 1}, {2, 9, 1}});
    // Mummy asks for troll 5 and the child later for troll 9, which the other side does not hold.
    const AskResult by_mummy = mummy_asks(cards_, 4);
    EXPECT_EQ(by_mummy.given, 0);
    EXPECT_EQ(cards_.wanted_slot, 4);
    const AskResult by_child = child_asks(cards_, 2);
    EXPECT_EQ(by_child.given, 0);
    // Both players share one wanted slot, so the child's ask overwrites the 4 that Mummy's left.
    // It has to be used for the draw before the next ask.
    EXPECT_EQ(cards_.wanted_slot, 2);
    EXPECT_EQ(cards_.mummy.cards, 3);
    EXPECT_EQ(cards_.child.cards, 2);
}

TEST_F(GotrollCardsTest, ABookMadeByAnAskScoresAndDropsTheName) {
    // The child holds three of troll 8, Mummy one: Mummy's ask makes her book.
    set_hand(cards_.mummy, {{2, 8, 1}, {3, 1, 1}});
    set_hand(cards_.child, {{5, 8, 3}});
    mummy_asks(cards_, 2);
    ASSERT_TRUE(is_full(cards_.mummy, 2));
    // An ask only moves the cards. Making the book is a separate step for the caller, taken once
    // the slot is full.
    make_book(cards_, cards_.mummy, 2);
    EXPECT_EQ(cards_.mummy.books, 1);
    // Two cards held and three given make five; the book takes four of them away.
    EXPECT_EQ(cards_.mummy.cards, 1);
    EXPECT_EQ(cards_.mummy.slots[2].troll, kNoCard);
    EXPECT_EQ(cards_.child.cards, 0);
    // Making the book empties the name of troll 8, which keeps it from being asked for again.
    EXPECT_TRUE(is_booked(cards_, 8));
    EXPECT_EQ(mummy_choice(cards_, 3), 3) << "she asks again from the next slot";
}

TEST_F(GotrollCardsTest, ADrawGetsTheWantedTrollUnlessItMakesABook) {
    struct Case {
        const char* what;
        int held;     // cards of troll 5 in the child's slot 4
        int wanted;   // the wanted slot
        int drawn;    // the troll on top of the pile
        bool book;
        bool again;   // the child asks again
    };
    const Case cases[] = {
        {"drew the troll asked for", 1, 4, 5, false, true},
        {"drew the troll asked for, a third card", 2, 4, 5, false, true},
        {"drew it, but it made a book", 3, 4, 5, true, false},
        {"drew another troll", 1, 4, 7, false, false},
        {"a draw without an ask", 1, 0, 5, false, false},
        {"a draw made without an ask, into the book", 3, 0, 5, true, false},
    };
    for (const Case& c : cases) {
        // Slot 2 is the lowest empty one, so the drawn troll 7 goes there, while a troll 5 joins
        // the cards in slot 4.
        set_hand(cards_.child, {{1, 2, 1}, {4, 5, c.held}});
        // The second card is only there to stay behind: the index must stop at 1 after a single
        // draw.
        set_pile({c.drawn, 9});
        cards_.wanted_slot = c.wanted;
        const DrawResult draw = draw_card(cards_, cards_.child);
        EXPECT_EQ(draw.troll, c.drawn) << c.what;
        EXPECT_EQ(draw.slot, c.drawn == 5 ? 4 : 2) << c.what << ": a new troll takes the lowest empty slot";
        EXPECT_EQ(cards_.draw_index, 1) << c.what;
        EXPECT_EQ(is_full(cards_.child, draw.slot), c.book) << c.what;
        // The book must be made before asking whether the wanted troll came. It empties slot 4, so
        // the wanted slot no longer holds troll 5 and the child gets no second ask, even though
        // the right card was drawn.
        if (c.book) make_book(cards_, cards_.child, draw.slot);
        EXPECT_EQ(got_wanted(cards_, cards_.child, draw.troll), c.again) << c.what;
        EXPECT_EQ(cards_.child.books, c.book ? 1 : 0) << c.what;
        // A book has emptied the name of troll 5, so the names are set again before the next case.
        use_names(named_all());
    }
}

TEST_F(GotrollCardsTest, TheDrawPassesOverDealtPositionsAndStopsAtTheEnd) {
    set_pile({3});
    // Positions 2 to 49 are empty, as if dealt, and position 1 counts as drawn already. The next
    // card must therefore come from position 50.
    cards_.pile[50] = 4;
    cards_.draw_index = 1;
    EXPECT_TRUE(pile_has_cards(cards_));
    EXPECT_EQ(draw_card(cards_, cards_.mummy).troll, 4);
    EXPECT_EQ(cards_.draw_index, 50);
    EXPECT_FALSE(pile_has_cards(cards_));
    const DrawResult none = draw_card(cards_, cards_.mummy);
    // A draw that finds nothing reports troll 0 and adds no card: Mummy's total stays at the one
    // card drawn before.
    EXPECT_EQ(none.troll, 0);
    EXPECT_EQ(cards_.draw_index, 52);
    EXPECT_EQ(cards_.mummy.cards, 1);
}

TEST_F(GotrollCardsTest, ChecksAfterARefreshInTheirOrder) {
    struct Case {
        const char* what;
        bool pile;
        int mummy_cards, child_cards, mummy_books, child_books;
        TableCheck check;
    };
    // With cards in the pile, an empty hand decides and the child's is looked at first. Without a
    // pile, Mummy wins if she is out of cards and has at least as many books; the child wins if
    // out of cards and strictly ahead. So when both are out, 2 to 2 goes to Mummy and 2 to 3 to
    // the child.
    const Case cases[] = {
        {"cards on both sides", true, 3, 4, 1, 2, TableCheck::go_on},
        {"pile gone, both still hold cards", false, 3, 4, 1, 2, TableCheck::go_on},
        {"pile gone, Mummy out, Mummy ahead", false, 0, 4, 3, 2, TableCheck::mummy_wins},
        {"pile gone, Mummy out, a tie goes to Mummy", false, 0, 4, 2, 2, TableCheck::mummy_wins},
        {"pile gone, Mummy out but behind: no check holds", false, 0, 4, 1, 2, TableCheck::go_on},
        {"pile gone, child out, child ahead", false, 3, 0, 1, 2, TableCheck::child_wins},
        {"pile gone, child out, a tie is no win for the child", false, 3, 0, 2, 2, TableCheck::go_on},
        {"pile gone, both out, tie", false, 0, 0, 2, 2, TableCheck::mummy_wins},
        {"pile gone, both out, child ahead", false, 0, 0, 2, 3, TableCheck::child_wins},
        {"child out with a pile", true, 3, 0, 0, 0, TableCheck::child_must_grab},
        {"both out with a pile: the child first", true, 0, 0, 0, 0, TableCheck::child_must_grab},
        {"Mummy out with a pile", true, 0, 4, 0, 0, TableCheck::mummy_needs_card},
    };
    for (const Case& c : cases) {
        // The pile is either a single card at position 1 or nothing at all.
        set_pile({c.pile ? 6 : kNoCard});
        set_hand(cards_.mummy, {});
        set_hand(cards_.child, {});
        // The totals are set directly while the slots stay empty, since the check goes by totals
        // and books alone.
        cards_.mummy.cards = c.mummy_cards;
        cards_.child.cards = c.child_cards;
        cards_.mummy.books = c.mummy_books;
        cards_.child.books = c.child_books;
        EXPECT_EQ(check_table(cards_), c.check) << c.what;
    }
}

TEST_F(GotrollCardsTest, AtTheEndMoreBooksWinAndATieGoesToMummy) {
    struct Case {
        int mummy_books, child_books;
        bool mummy_wins;
    };
    for (const Case& c : {Case{7, 6, true}, Case{6, 6, true}, Case{5, 8, false}, Case{0, 1, false}, Case{0, 0, true}}) {
        cards_.mummy.books = c.mummy_books;
        cards_.child.books = c.child_books;
        // Put in the middle of the pile, so the move to 52 is seen: ending the game also uses up
        // the pile, and nothing can be drawn afterwards.
        cards_.draw_index = 20;
        EXPECT_EQ(end_game(cards_), c.mummy_wins) << c.mummy_books << " to " << c.child_books;
        EXPECT_EQ(cards_.draw_index, 52);
    }
}

}  // namespace
}  // namespace quobble::test
