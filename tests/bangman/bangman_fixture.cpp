/*
 * Runs bangman on a throwaway copy of the few data items it needs, so a test's own word list never
 * touches the real folder. The constructor fills that copy before it starts the driver on it, and
 * the helpers then step the driver and report its ticks.
 */
#include "bangman_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_text.h"

namespace fs = std::filesystem;

namespace quobble::test {

BangmanGame::BangmanGame(const char* words, std::uint32_t seed) {
    const fs::path real = QUOBBLE_DATA_DIR;
    for (const char* item : {"font.png", "pointer.png", "title", "bangman"}) {
        fs::copy(real / item, data_.path() / item, fs::copy_options::recursive);
    }
    if (words) write_file(data_.path() / "bangman" / bangman::kWordFile, words);
    GameDriver::Options options;
    options.data_folder = data_.str();
    options.seed = seed;
    options.first_state = kStateBangman;
    driver_ = std::make_unique<GameDriver>(options);
}

const bangman::BangmanPlay& BangmanGame::play() const {
    return driver_->game_state_or_fail<bangman::BangmanPlay>(kStateBangman, "bangman");
}

std::string BangmanGame::text(const char* key) { return get_text(engine(), key); }

std::int64_t BangmanGame::wait_for_letter() {
    // Tick 0 is let through, since bangman need not be running before the first step.
    if (driver_->tick() > 0 && !running_bangman()) return -1;  // it has left
    const bool waiting = driver_->run_until([&] { return running_bangman() && play().phase == bangman::Phase::letter; });
    return waiting ? driver_->tick() : -1;
}

std::int64_t BangmanGame::click_letter(char letter) {
    EXPECT_GE(wait_for_letter(), 0) << "no wait for a letter before " << letter;
    const bangman::TileBounds& tile = play().tiles.tiles[letter - 'A' + 1];
    // Worked out before the click, because the click itself moves the driver on.
    const std::int64_t click = driver_->tick() + 1;
    driver_->click((tile.x1 + tile.x2) / 2, (tile.y1 + tile.y2) / 2);
    return click;
}

}  // namespace quobble::test
