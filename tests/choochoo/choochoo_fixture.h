// Choochoo played in process on the real data folder (or a copy of it with
// other settings), with a fixed seed. The current event, the score and the
// pops are read from the game's own state as it plays.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "games/choochoo/choochoo.h"
#include "games/choochoo/choochoo_layout.h"
#include "support/fixture_files.h"
#include "support/game_driver.h"

namespace quobble::test {

// The trace line of a message on choochoo's message line.
std::string message(const std::string& text);
// The [text] value of a key in the real choochoo folder, and that value with
// {n} filled in.
std::string choochoo_text(const std::string& key);
std::string choochoo_text(const std::string& key, int n);

class ChoochooGame {
public:
    static constexpr std::uint32_t kSeed = 2024;

    // Starts the game-state loop at choochoo, on the real data folder with
    // these [settings] values replaced.
    explicit ChoochooGame(std::uint32_t seed = kSeed, const std::map<std::string, std::string>& settings = {});

    GameDriver& driver() { return *driver_; }
    const Engine& engine() const { return driver_->engine(); }
    bool running() const { return driver_->game_state<choochoo::ChoochooPlay>(kStateChoochoo) != nullptr; }
    // The state of play; choochoo must be running.
    const choochoo::ChoochooPlay& play() const;
    const choochoo::TrainEvent& event() const { return play().ride.event; }

    // Runs until the play loop runs (the yield interval is the speed); returns the tick.
    std::int64_t run_until_play();
    // Runs until an event of a kind `wanted` accepts shows and can be
    // clicked; returns its number, 0 when none comes in `max_ticks`.
    template <class Wanted>
    int run_until_event(Wanted wanted, std::int64_t max_ticks = 20000) {
        const bool found = run_until_or_now(
            [&] { return running() && event().active && event().click_kind != 0 && wanted(event().number); },
            max_ticks);
        return found ? event().number : 0;
    }
    // Like the driver's run_until, but true at once, running no tick, when
    // `done` holds already (an event may start in the tick play begins).
    template <class Done>
    bool run_until_or_now(Done done, std::int64_t max_ticks = 20000) {
        return done() || driver_->run_until(done, max_ticks);
    }
    // Runs until nothing shows; returns whether that happened.
    bool run_until_event_gone(std::int64_t max_ticks = 20000);

    // Moves the mouse so the sight's middle lies on an opaque pixel of the
    // event sprite as it shows now.
    void aim_at_event();
    // Moves the mouse so the sight lies over no other sprite.
    void aim_away();

    const std::string& data_folder() const { return data_folder_; }

private:
    std::unique_ptr<TempFolder> copy_;
    std::string data_folder_;
    std::unique_ptr<GameDriver> driver_;
};

}  // namespace quobble::test
