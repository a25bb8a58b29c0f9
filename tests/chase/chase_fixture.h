// Chase played by the headless runner on a fixture data folder, with the
// random choices foreseen by running the game's own board functions on an
// engine seeded the same way.
#pragma once

#include <memory>
#include <string>

#include "games/chase/chase_board.h"
#include "engine/engine.h"
#include "support/fixture_files.h"
#include "support/headless_run.h"

namespace quobble::test {

// The colour of troll k's fixture frame, and of the cover.
std::uint32_t troll_color(int troll);
inline constexpr std::uint32_t kCoverColor = 0x777777;
inline constexpr std::uint32_t kBoardColor = 0x004400;

struct PlacePixel {
    int x, y;
};
PlacePixel place_of(int place);

class ChaseGame {
public:
    static constexpr std::uint32_t kSeed = 4242;

    explicit ChaseGame(int win_score);

    // Reruns the program from the start with the input so far (deterministic)
    // and returns the first tick at or after `from` whose trace line ends with
    // `text`; -1 when it does not come within `horizon` ticks of `from`.
    long tick_of(const std::string& text, long from, long horizon = 3000);
    const HeadlessResult& last() const { return last_; }
    HeadlessResult run(long ticks, const std::string& shot = "");

    void press(long tick, int x, int y, int buttons);  // down at tick, up a tick later
    void click_place(long tick, int place) { press(tick, place_of(place).x + 10, place_of(place).y + 10, 1); }

    // The tick chase starts (its "state 6" line).
    long enter_chase();

    // Mirrors the script's random choices.
    void deal();
    int choose_target();
    int remark();  // the remark drawn: 0, 1 or 2
    const ChaseBoard& board() const { return board_; }
    int troll_at(int place) const { return board_.troll_at[place]; }
    std::string name_at(int place) const { return board_.names[place]; }
    // A place other than the target and the ones listed.
    int wrong_place(int target, std::initializer_list<int> taken) const;

    const TempFolder& data() const { return data_; }

private:
    TempFolder data_;
    std::string input_;
    HeadlessResult last_;
    std::unique_ptr<Engine> oracle_;
    std::string game_txt_;
    ChaseBoard board_;
};

}  // namespace quobble::test
