/*
 * Keeps the cards of a game: the shuffled pile, both hands and the books made from them. deal
 * comes first, as it fills all that the rest reads. An ask moves cards from hand to hand or, in
 * vain, records the wanted slot, which got_wanted later compares with the card drawn. A full slot
 * stays in the hand until the caller makes it a book, and check_table then judges the hands, books
 * and pile as they stand.
 */
#include "games/gotroll/gotroll_cards.h"

#include <cstring>

#include "files/config.h"
#include "games/common/line_keys.h"
#include "runtime/random.h"

namespace quobble::gotroll {

namespace {

void empty_hand(Hand& hand) {
    for (HandSlot& slot : hand.slots) slot = HandSlot{};
    hand.cards = 0;
    hand.books = 0;
}

// One run of the 13 trolls in a random order at positions first..first+12:
// each troll is drawn again until it is not yet in this run.
void lay_out_run(GotrollCards& cards, Runtime& rt, std::int32_t first) {
    for (std::int32_t k = 0; k < kTrolls; ++k) {
        std::int32_t troll = 0;
        bool in_run = true;
        while (in_run) {
            troll = random_upto(rt, kTrolls - 1) + 1;
            in_run = false;
            // Looks only at this run's earlier positions, so each troll comes once in a run and
            // may come again in the next one.
            for (std::int32_t earlier = first; earlier < first + k; ++earlier) in_run = in_run || cards.pile[earlier] == troll;
        }
        cards.pile[first + k] = troll;
    }
}

// Hands the pile's cards at positions first..first+7 to the hand, leaving
// those positions empty.
void deal_from(GotrollCards& cards, Hand& hand, std::int32_t first) {
    for (std::int32_t k = 0; k < kDealtCards; ++k) {
        // Slots count from 1, so pile position first + k goes to slot k + 1.
        hand.slots[k + 1] = HandSlot{cards.pile[first + k], 1};
        cards.pile[first + k] = kNoCard;
    }
    hand.cards = kDealtCards;
}

void name_trolls(GotrollCards& cards, const ConfigTable& text) {
    for (std::int32_t troll = 1; troll <= kTrolls; ++troll) {
        std::strncpy(cards.names[troll], get_text(text, troll_name_key(troll).text), kCardNameSize - 1);
        cards.names[troll][kCardNameSize - 1] = '\0';
    }
}

// The position of the next card on the pile, or 0 when none is left.
std::int32_t next_card_position(const GotrollCards& cards) {
    // Emptied positions are skipped: after the deal the search takes 9 to 14, passes over Mummy's
    // dealt 15 to 22 and goes on at 23.
    for (std::int32_t position = cards.draw_index + 1; position <= kDeckSize; ++position) {
        if (position >= 1 && cards.pile[position] != kNoCard) return position;
    }
    return 0;
}

bool valid_slot(std::int32_t slot) { return slot >= 1 && slot <= kHandSlots; }

// Moves every card of the giver's troll in the asker's slot to that slot.
AskResult hand_over(Hand& asker, std::int32_t asker_slot, Hand& giver) {
    if (!valid_slot(asker_slot) || asker.slots[asker_slot].count == 0) return AskResult{};
    const std::int32_t from = slot_of(giver, asker.slots[asker_slot].troll);
    if (from == 0) return AskResult{};
    // The count is read before the giver's slot is emptied, as both totals need it.
    const std::int32_t given = giver.slots[from].count;
    giver.slots[from] = HandSlot{};
    giver.cards -= given;
    asker.slots[asker_slot].count += given;
    asker.cards += given;
    return AskResult{given, from};
}

AskResult ask(GotrollCards& cards, Hand& asker, std::int32_t asker_slot, Hand& giver) {
    const AskResult result = hand_over(asker, asker_slot, giver);
    // Set only when nothing was given; a successful ask leaves the former wanted slot as it was.
    if (result.given == 0) cards.wanted_slot = asker_slot;
    return result;
}

}  // namespace

void deal(GotrollCards& cards, Runtime& rt, const ConfigTable& text) {
    empty_hand(cards.mummy);
    empty_hand(cards.child);
    cards.pile[0] = kNoCard;
    // The runs start at positions 1, 14, 27 and 40, giving four cards of each troll.
    for (std::int32_t run = 0; run < 4; ++run) lay_out_run(cards, rt, 1 + run * kTrolls);
    deal_from(cards, cards.child, 1);
    // Positions 15 to 22 lie inside the second run as 1 to 8 lie inside the first, so the eight
    // cards of a hand are all different and each can start its own slot with a count of 1.
    deal_from(cards, cards.mummy, 15);
    cards.draw_index = kDealtCards;
    cards.wanted_slot = 0;
    cards.first_refresh = true;
    // Refills the names that make_book blanked in the game before; without this those trolls would
    // still count as booked.
    name_trolls(cards, text);
}

std::int32_t add_card(Hand& hand, std::int32_t troll) {
    // A slot already holding the troll comes before an empty one, which keeps each troll in a
    // single slot, as slot_of returns just the first match.
    std::int32_t slot = slot_of(hand, troll);
    if (slot == 0) slot = slot_of(hand, kNoCard);
    if (slot == 0) return 0;  // no room: cannot happen with 13 trolls and 13 slots
    hand.slots[slot].troll = troll;
    hand.slots[slot].count += 1;
    hand.cards += 1;
    return slot;
}

std::int32_t slot_of(const Hand& hand, std::int32_t troll) {
    for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
        if (hand.slots[slot].troll == troll) return slot;
    }
    return 0;
}

bool is_booked(const GotrollCards& cards, std::int32_t troll) {
    // An emptied name is the mark of a booked troll; numbers outside 1 to 13 count as booked too,
    // which also keeps them from indexing the names.
    return troll < 1 || troll > kTrolls || cards.names[troll][0] == '\0';
}

bool is_full(const Hand& hand, std::int32_t slot) {
    return valid_slot(slot) && hand.slots[slot].count >= kBookSize;
}

void make_book(GotrollCards& cards, Hand& hand, std::int32_t slot) {
    if (!valid_slot(slot)) return;
    // The troll and its count are needed after and before the slot is cleared, so the clearing
    // stands between them.
    const std::int32_t troll = hand.slots[slot].troll;
    hand.cards -= hand.slots[slot].count;
    hand.slots[slot] = HandSlot{};
    hand.books += 1;
    if (troll >= 1 && troll <= kTrolls) cards.names[troll][0] = '\0';
}

std::int32_t take_from_pile(GotrollCards& cards) {
    const std::int32_t position = next_card_position(cards);
    if (position == 0) {
        // Puts the index at the end, so later searches stop at once.
        cards.draw_index = kDeckSize;
        return 0;
    }
    // The card's number stays in the pile; moving the index onto its position is what takes it.
    cards.draw_index = position;
    return cards.pile[position];
}

bool pile_has_cards(const GotrollCards& cards) { return next_card_position(cards) != 0; }

std::int32_t mummy_choice(GotrollCards& cards, std::int32_t start) {
    std::int32_t p = start;
    for (std::int32_t step = 0; step < kChoiceSteps; ++step) {
        // Both range tests come before the slot is read, so a start of 0 or 14 is accepted. From
        // 12, with slots 12 and 13 empty, p goes 13, 14, 1, and slot 1 is looked at on the fourth
        // step.
        if (p > kHandSlots) {
            p = 1;  // round to the first slot; this step looks at none
        } else if (p < 1 || cards.mummy.slots[p].count == 0 || is_booked(cards, cards.mummy.slots[p].troll)) {
            p += 1;
        } else {
            cards.ask_pointer = p;
            return p;
        }
    }
    // The pointer moves even when no slot was found, so the next search starts where this one
    // stopped.
    cards.ask_pointer = p;
    return 0;
}

AskResult mummy_asks(GotrollCards& cards, std::int32_t mummy_slot) {
    return ask(cards, cards.mummy, mummy_slot, cards.child);
}

AskResult child_asks(GotrollCards& cards, std::int32_t child_slot) {
    return ask(cards, cards.child, child_slot, cards.mummy);
}

DrawResult draw_card(GotrollCards& cards, Hand& hand) {
    const std::int32_t troll = take_from_pile(cards);
    if (troll == 0) return DrawResult{};
    return DrawResult{troll, add_card(hand, troll)};
}

bool got_wanted(const GotrollCards& cards, const Hand& hand, std::int32_t troll) {
    // A wanted slot of 0 means nothing was asked for and never matches.
    return valid_slot(cards.wanted_slot) && hand.slots[cards.wanted_slot].troll == troll;
}

TableCheck check_table(const GotrollCards& cards) {
    const bool pile = pile_has_cards(cards);
    const Hand& mummy = cards.mummy;
    const Hand& child = cards.child;
    // With the pile used up, equal books go to Mummy. The order counts below too: when both hands
    // are empty and cards remain, the child draws first.
    if (!pile && mummy.cards == 0 && mummy.books >= child.books) return TableCheck::mummy_wins;
    if (!pile && child.cards == 0 && mummy.books < child.books) return TableCheck::child_wins;
    if (child.cards == 0 && pile) return TableCheck::child_must_grab;
    if (mummy.cards == 0 && pile) return TableCheck::mummy_needs_card;
    return TableCheck::go_on;
}

bool end_game(GotrollCards& cards) {
    cards.draw_index = kDeckSize;
    // A tie is Mummy's here as well, in line with check_table.
    return cards.mummy.books >= cards.child.books;
}

}  // namespace quobble::gotroll
