// Bangman under a seeded storm of input: clicks anywhere with either or both
// buttons, held for a while or not, answered play-again questions and the
// right button. The game must never get stuck: it always comes back to
// waiting for a letter or for the play-again answer, or leaves for the menu,
// and its counts stay inside the puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "bangman_fixture.h"

namespace quobble::test {
namespace {

using namespace bangman;

// The longest stretch the game may spend talking and drawing between two
// waits for the child: the whole bang with its lines is well under it.
constexpr std::int64_t kLongestBusy = 2500;

struct Storm {
    std::mt19937 random;
    std::int64_t hold = 0;  // ticks the current input stays

    void next_input(GameDriver& driver) {
        if (hold-- > 0) return;
        const int x = static_cast<int>(random() % 320), y = static_cast<int>(random() % 200);
        const unsigned kind = random() % 100;
        if (kind < 55) {
            driver.press(x, 120 + y % 60, 1);  // mostly over the letter tiles
        } else if (kind < 70) {
            driver.press(x, y, 1);
        } else if (kind < 72) {
            driver.press(x, y, 2);  // the right button: leave, or no
        } else if (kind < 75) {
            driver.press(x, y, 3);  // both buttons answer nothing
        } else {
            driver.release();
            driver.move(x, y);
        }
        hold = static_cast<std::int64_t>(random() % (kind < 75 ? 4 : 120));
    }
};

TEST(BangmanStorm, NeverGetsStuckAndKeepsItsCountsInTheirTables) {
    constexpr std::int64_t kTicks = 60000;
    Storm storm{std::mt19937(20261215)};
    std::int64_t played = 0;
    int games = 0, puzzles = 0, waits_for_answer = 0;
    while (played < kTicks) {
        BangmanGame game(games % 2 ? "OWL\nCAT\nHEN\n" : nullptr, 1000 + static_cast<std::uint32_t>(games));
        GameDriver& driver = game.driver();
        ++games;
        std::int64_t last_wait = driver.tick();
        bool answering = false;
        int game_puzzles = 0;
        while (played < kTicks && driver.running()) {
            storm.next_input(driver);
            driver.step();
            ++played;
            if (!game.running_bangman()) {
                if (driver.tick() > 100) break;  // back at the menu: the next game starts fresh
                continue;
            }
            const BangmanPlay& play = game.play();
            ASSERT_GE(play.puzzle.found, 0);
            ASSERT_LE(play.puzzle.found, play.puzzle.letter_count);
            ASSERT_GE(play.puzzle.dynamite, 0);
            ASSERT_LE(play.puzzle.dynamite, kSticks);
            if (play.phase != Phase::busy) last_wait = driver.tick();
            if (play.phase == Phase::answer && !answering) ++waits_for_answer;
            answering = play.phase == Phase::answer;
            game_puzzles = std::max(game_puzzles, play.puzzles);
            ASSERT_LE(driver.tick() - last_wait, kLongestBusy) << "stuck at tick " << driver.tick();
        }
        ASSERT_NE(driver.outcome(), TickOutcome::Fatal);
        puzzles += game_puzzles;
    }
    RecordProperty("games", games);
    RecordProperty("puzzles", puzzles);
    RecordProperty("answers", waits_for_answer);
    EXPECT_GT(games, 3) << "the right button and no were pressed";
    EXPECT_GT(puzzles, 6);
    EXPECT_GT(waits_for_answer, 3) << "puzzles were won or lost";
}

}  // namespace
}  // namespace quobble::test
