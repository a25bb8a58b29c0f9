// Chase played in process on a small fixture data folder whose trolls are
// plain colours, so that composed frames show which troll lies where. The
// game's own state (the deal, the target) is read as it plays.
#pragma once

#include <initializer_list>
#include <string>

#include "games/chase/chase.h"
#include "games/chase/chase_layout.h"
#include "support/fixture_files.h"
#include "support/game_driver.h"

namespace quobble::test {

// The colour of troll k's fixture frame, and of the cover.
std::uint32_t troll_color(int troll);
inline constexpr std::uint32_t kCoverColor = 0x777777;
inline constexpr std::uint32_t kBoardColor = 0x004400;

// The trace line of a message on chase's message line.
std::string message(const std::string& text);

class ChaseGame {
public:
    static constexpr std::uint32_t kSeed = 4242;

    // Starts the game-state loop at chase itself.
    explicit ChaseGame(int win_score);

    GameDriver& driver() { return *driver_; }
    // The state of play; chase must be running.
    const chase::ChasePlay& play() const;
    std::string name_at(int place) const { return play().board.names[place]; }
    int troll_at(int place) const { return play().board.troll_at[place]; }

    // Waits for the game to wait for a guess, then clicks the place; returns
    // the tick of the click.
    std::int64_t guess_at(int place);
    // A place other than the target and the ones listed.
    int wrong_place(std::initializer_list<int> taken) const;

private:
    TempFolder data_;
    std::unique_ptr<GameDriver> driver_;
};

}  // namespace quobble::test
