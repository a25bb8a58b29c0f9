/*
 * Drives a running Go Troll through GameDriver by waiting on trace lines, sending pointer clicks
 * and then reading the cards or the frame. The constructor must have reached a loaded game before
 * other methods work, since play() fails without the Go Troll state. Expected trace lines are
 * built from the folder's own texts, and waits are computed from their lengths. The free functions
 * below edit hands directly and keep each hand's card total in step with its slots.
 */
#include "gotroll_fixture.h"

#include <gtest/gtest.h>

#include "engine/game_text.h"
#include "runtime/screens.h"

namespace quobble::test {

using namespace gotroll;

std::string message(const std::string& text) { return centred_text(text, kMessageRow); }

std::string sound(std::int32_t number) { return "sound " + std::to_string(number); }

GotrollGame::GotrollGame(std::uint32_t seed) {
    GameDriver::Options options;
    options.seed = seed;
    options.first_state = kStateGotroll;
    driver_ = std::make_unique<GameDriver>(options);
    EXPECT_GT(driver_->run_until_trace("load gotroll"), 0) << "Go Troll did not load";
    driver_->run_until([&] { return driver_->game_state<GotrollCards>(kStateGotroll) != nullptr; }, 10);
}

const GotrollCards& GotrollGame::play() const {
    return driver_->game_state_or_fail<GotrollCards>(kStateGotroll, "gotroll");
}

std::string GotrollGame::text(const char* key) const { return get_text(driver_->engine(), key); }

// The folder's line must contain {troll}, because replace throws when find returns npos. The name
// is read at the time of the call, and making a book blanks it.
std::string GotrollGame::asked_for(std::int32_t troll) const {
    std::string line = text("give_me");
    line.replace(line.find("{troll}"), 7, play().names[troll]);
    return message(line);
}

bool GotrollGame::until_child_waits() {
    return driver_->run_until_trace(said("your_turn")) > 0 && driver_->run_until_trace("pointer show") > 0;
}

bool GotrollGame::until_pile_waits() {
    const std::int64_t grab = driver_->run_until_trace(said("grab"));
    if (grab < 0) return false;
    const std::int64_t said_for = 3 * length("grab");
    // The line is said for 3 ticks a character, then 20 more pass: a 10-character text said at
    // tick 100 ends the wait at tick 151.
    driver_->run_until([&] { return driver_->tick() > grab + said_for + 20; });
    return true;
}

std::int32_t GotrollGame::first_card_slot() const {
    for (std::int32_t slot = 1; slot <= kHandSlots; ++slot) {
        if (play().child.slots[slot].count > 0) return slot;
    }
    return 0;
}

void GotrollGame::click_at(Point at) {
    driver_->move(at.x + 12, at.y + 12);
    // The step lets the game see the pointer on the card before the button goes down.
    driver_->step();
    driver_->click(at.x + 12, at.y + 12, 1, 2);
}

Frame GotrollGame::frame_without_pointer() {
    driver_->move(160, 10);
    driver_->step();
    return driver_->frame();
}

bool GotrollGame::shows_frame(const Frame& frame, Point at, std::int32_t k, std::int32_t rows) const {
    const Image* image = drawable_frame(engine().rt.screens, k);
    if (image == nullptr) return false;
    for (std::int32_t y = 0; y < image->height && y < rows; ++y) {
        for (std::int32_t x = 0; x < image->width; ++x) {
            const std::uint32_t pixel = image->pixels[y * image->width + x];
            // Pixels less than half opaque count as see-through, so whatever lies beneath them is
            // not compared.
            if ((pixel >> 24) < 128) continue;
            if ((frame[(at.y + y) * 320 + at.x + x] & 0xFFFFFF) != (pixel & 0xFFFFFF)) return false;
        }
    }
    return true;
}

std::uint32_t GotrollGame::colour(const char* key) const { return get_color(driver_->engine(), key, 0); }

bool GotrollGame::slot_erased(const Frame& frame, std::int32_t slot) const {
    const Point at = kSlots[slot];
    return pixels_not(frame, colour("table"), at.x, at.y, at.x + kCardWidth - 1, at.y + kCardHeight - 1) == 0;
}

// The frame's top byte is masked off but rgb is compared whole, so rgb must fit in 24 bits.
int pixels_not(const Frame& frame, std::uint32_t rgb, int x1, int y1, int x2, int y2) {
    int wrong = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) wrong += (frame[y * 320 + x] & 0xFFFFFF) == rgb ? 0 : 1;
    }
    return wrong;
}

void set_hand(Hand& hand, std::initializer_list<SlotAt> slots) {
    for (HandSlot& slot : hand.slots) slot = HandSlot{};
    hand.cards = 0;
    for (const SlotAt& at : slots) {
        hand.slots[at.slot] = HandSlot{at.troll, at.count};
        hand.cards += at.count;
    }
}

std::int32_t set_count(Hand& hand, std::int32_t slot, std::int32_t count) {
    // Uses the old count, so it must run before the slot changes: going from 1 to 3 adds 2.
    hand.cards += count - hand.slots[slot].count;
    hand.slots[slot].count = count;
    return hand.slots[slot].troll;
}

void mummy_holds_nothing_asked(GotrollCards& game) {
    std::int32_t troll = 1;
    while (slot_of(game.child, troll) != 0) ++troll;
    set_hand(game.mummy, {{1, troll, 1}});
}

std::int32_t next_position(const GotrollCards& cards) {
    // Emptied positions are skipped: with draw_index 16 and position 17 empty, the result is 18.
    for (std::int32_t position = cards.draw_index + 1; position <= kDeckSize; ++position) {
        if (cards.pile[position] != kNoCard) return position;
    }
    return 0;
}

}  // namespace quobble::test
