// The cards of Go Troll: thirteen trolls with four cards each, the draw pile,
// Mummy's and the child's hands and books, the troll names that mark which
// trolls are still in play, and Mummy's way of choosing what to ask for.
//
// These are the rules alone: nothing here draws, speaks or waits. The script
// calls them at each move and says what happened.
#pragma once

#include <cstdint>

namespace quobble {
struct ConfigTable;
struct Runtime;
}  // namespace quobble

namespace quobble::gotroll {

inline constexpr std::int32_t kTrolls = 13;
inline constexpr std::int32_t kHandSlots = 13;       // one slot per troll at most
inline constexpr std::int32_t kDeckSize = 4 * kTrolls;
inline constexpr std::int32_t kBookSize = 4;
inline constexpr std::int32_t kDealtCards = 8;
inline constexpr std::int32_t kNoCard = 99;          // an empty slot or a pile position already dealt
inline constexpr std::int32_t kCardNameSize = 32;    // 31 characters and the NUL
inline constexpr std::int32_t kChoiceSteps = 40;     // enough to pass every slot from any start

// A hand slot: a troll and how many of its cards the player holds (1..3, or
// 4 until the book is made), or empty (kNoCard, 0).
struct HandSlot {
    std::int32_t troll = kNoCard;
    std::int32_t count = 0;
};

struct Hand {
    HandSlot slots[kHandSlots + 1] = {};  // 1..13; slot numbers are places on the table
    std::int32_t cards = 0;               // the sum of the counts
    std::int32_t books = 0;
};

struct GotrollCards {
    // Positions 1..52: four runs of the 13 trolls, each in its own random
    // order. A taken card stays where it was and the draw index moves past it.
    std::int32_t pile[kDeckSize + 1] = {};
    std::int32_t draw_index = kDeckSize;  // the position of the last card taken
    Hand mummy;
    Hand child;
    // The trolls' names; a booked troll's name is emptied, and a troll whose
    // name is empty from the start counts as booked for Mummy's choice.
    char names[kTrolls + 1][kCardNameSize] = {};
    // Where Mummy's rotation through her hand stands. Kept from one game to
    // the next: only the script's start sets it to 0.
    std::int32_t ask_pointer = 0;
    // The asker's own slot of the troll last asked for in vain, so that a draw
    // of that troll earns another turn; 0 when the draw was not after an ask.
    std::int32_t wanted_slot = 0;
    bool first_refresh = false;  // the deal's refresh, which can divert nothing
};

// Empties both hands, lays out the pile with random_upto and deals eight
// different trolls to each player: the child pile positions 1..8, Mummy
// 15..22. The pile then gives 9..14 and 23..52. Names come from the [text]
// keys troll1..troll13 (the key itself when missing), cut to 31 characters.
void deal(GotrollCards& cards, Runtime& rt, const ConfigTable& text);

// Adds a card of the troll to the hand (to its slot, or to the lowest empty
// one) and returns the slot.
std::int32_t add_card(Hand& hand, std::int32_t troll);

// The slot holding the troll, or 0.
std::int32_t slot_of(const Hand& hand, std::int32_t troll);

bool is_booked(const GotrollCards& cards, std::int32_t troll);

// A slot of four cards is a book waiting to be made (and announced).
bool is_full(const Hand& hand, std::int32_t slot);
// Empties the slot, scores the book and drops the troll's name.
void make_book(GotrollCards& cards, Hand& hand, std::int32_t slot);

// Takes the next card from the pile and returns its troll, or 0 when the pile
// is empty (the draw index is then 52).
std::int32_t take_from_pile(GotrollCards& cards);
bool pile_has_cards(const GotrollCards& cards);

// Mummy's rotation from slot `start`: the first slot at or after it that holds
// a troll still in play, going round past 13, in at most 40 steps. Moves the
// ask pointer to where it stopped; returns the slot, or 0 when none.
std::int32_t mummy_choice(GotrollCards& cards, std::int32_t start);

// An ask that the other player answers with all their cards of the troll.
struct AskResult {
    std::int32_t given = 0;      // cards handed over (1..3); 0 sends the asker to the pile
    std::int32_t from_slot = 0;  // where they were in the giver's hand
};

// Mummy asks for the troll in her slot: the child's cards of it move to that
// slot. With none, the wanted slot becomes her slot. A book this makes is
// left to the caller, which announces it before making it.
AskResult mummy_asks(GotrollCards& cards, std::int32_t mummy_slot);
// The child asks for the troll in their slot, likewise.
AskResult child_asks(GotrollCards& cards, std::int32_t child_slot);

// A draw: the next card of the pile into the hand. Returns the troll (0 when
// the pile is used up and the game is over) and the slot it went to.
struct DrawResult {
    std::int32_t troll = 0;
    std::int32_t slot = 0;
};
DrawResult draw_card(GotrollCards& cards, Hand& hand);
// After any book is made: whether the drawer's wanted slot holds the troll
// drawn, so the drawer got what they asked for and asks again.
bool got_wanted(const GotrollCards& cards, const Hand& hand, std::int32_t troll);

// The checks after each refresh of the table, in their order; the first that
// holds takes the game elsewhere.
enum class TableCheck { go_on, mummy_wins, child_wins, child_must_grab, mummy_needs_card };
TableCheck check_table(const GotrollCards& cards);

// Ends the game: the pile counts as used up, and more books win, a tie
// going to Mummy. Returns whether Mummy wins.
bool end_game(GotrollCards& cards);

}  // namespace quobble::gotroll
