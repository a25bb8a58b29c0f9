// Bangman played in process on a copy of the real data folder (the menu and
// bangman; optionally
// with a word list of the test's own), reading the chosen word from the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "games/bangman/bangman.h"
#include "support/fixture_files.h"
#include "support/game_driver.h"

namespace quobble::test {

class BangmanGame {
public:
    // Starts the game-state loop at bangman. `words` replaces words.txt when given.
    explicit BangmanGame(const char* words = nullptr, std::uint32_t seed = 4242);

    GameDriver& driver() { return *driver_; }
    Engine& engine() { return driver_->engine(); }
    // The state of play; bangman must be running.
    const bangman::BangmanPlay& play() const;
    bool running_bangman() const { return driver_->game_state<bangman::BangmanPlay>(kStateBangman) != nullptr; }

    // The folder's text for a key, and the trace line of it on the message line.
    std::string text(const char* key);
    std::int32_t length(const char* key) { return static_cast<std::int32_t>(text(key).size()); }
    std::string message(const char* key) { return centred_text(text(key), bangman::kMessageRow); }

    // Runs until the game waits for a letter; returns that tick, or -1.
    std::int64_t wait_for_letter();
    // Waits for a letter, then clicks the tile of `letter` (A..Z); returns the click's tick.
    std::int64_t click_letter(char letter);

private:
    TempFolder data_;
    std::unique_ptr<GameDriver> driver_;
};

// Pixel (x, y) of Screen s.
inline std::uint32_t screen_pixel(const Engine& engine, int s, int x, int y) {
    return engine.rt.screens.pixels[s][y * 320 + x] & 0xFFFFFF;
}

}  // namespace quobble::test
