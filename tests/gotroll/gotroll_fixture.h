// Go Troll played in process on the real data folder with a fixed seed: the
// deal and the hands are read from the running game. Where a test needs a
// particular hand, it arranges the game's cards while the game waits or
// talks, before the step that reads them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "games/gotroll/gotroll_cards.h"
#include "games/gotroll/gotroll_layout.h"
#include "support/game_driver.h"

namespace quobble::test {

using Frame = std::vector<std::uint32_t>;

// The trace line of a message on Go Troll's message line, and of a sound played.
std::string message(const std::string& text);
std::string sound(std::int32_t number);

class GotrollGame {
public:
    // Starts the game-state loop at Go Troll and runs until the deal is made.
    explicit GotrollGame(std::uint32_t seed);

    GameDriver& driver() { return *driver_; }
    const Engine& engine() const { return driver_->engine(); }
    // The cards in play; Go Troll must be running.
    const gotroll::GotrollCards& play() const;
    // The running game's cards, for a test to set up a hand.
    gotroll::GotrollCards& arrange() { return const_cast<gotroll::GotrollCards&>(play()); }

    // ---- Mummy's lines ----
    // The folder's text for a key, its length, and the trace line of it said.
    std::string text(const char* key) const;
    std::int64_t length(const char* key) const { return static_cast<std::int64_t>(text(key).size()); }
    std::string said(const char* key) const { return message(text(key)); }
    // The trace line of Mummy asking for a troll by name.
    std::string asked_for(std::int32_t troll) const;

    // ---- the child's turns ----
    // Runs to the child's next turn, waiting for a card; false when none came.
    bool until_child_waits();
    // Runs until the game waits for the pile after "grab"; false when it did not.
    bool until_pile_waits();
    // Runs to the child's first turn; returns the child's lowest slot holding
    // cards, 0 when the turn did not come.
    std::int32_t first_turn_slot() { return until_child_waits() ? first_card_slot() : 0; }
    // The child's lowest slot holding cards, or 0.
    std::int32_t first_card_slot() const;
    // Clicks as a child does: the pointer there first, then the button held for two ticks.
    void click_at(Point at);
    void click_slot(std::int32_t slot) { click_at(gotroll::kSlots[slot]); }
    void click_pile() { click_at(Point{gotroll::kPileZoneBox[0] + 4, gotroll::kPileZoneBox[1] + 10}); }

    // ---- the table as shown ----
    // The frame as shown, with the pointer moved up onto the wall, away from the cards.
    Frame frame_without_pointer();
    // Whether the frame shows frame image k drawn at `at` wherever the image
    // has a pixel (in its top `rows` rows: a card's count mark covers its foot).
    bool shows_frame(const Frame& frame, Point at, std::int32_t k, std::int32_t rows = 200) const;
    std::uint32_t colour(const char* key) const;
    // Whether a slot of the child's hand shows the bare table.
    bool slot_erased(const Frame& frame, std::int32_t slot) const;

private:
    std::unique_ptr<GameDriver> driver_;
};

// Pixels of the inclusive box that are not `rgb`.
int pixels_not(const Frame& frame, std::uint32_t rgb, int x1, int y1, int x2, int y2);

// ---- hands arranged by a test ----
struct SlotAt {
    std::int32_t slot, troll, count;
};
// Gives a hand exactly these slots.
void set_hand(gotroll::Hand& hand, std::initializer_list<SlotAt> slots);
// Sets the count of a hand's slot, keeping the hand's card count right;
// returns the slot's troll.
std::int32_t set_count(gotroll::Hand& hand, std::int32_t slot, std::int32_t count);
// Mummy holds one card of a troll the child lacks, and nothing else.
void mummy_holds_nothing_asked(gotroll::GotrollCards& game);
// The pile position the next draw takes, or 0.
std::int32_t next_position(const gotroll::GotrollCards& cards);

}  // namespace quobble::test
