// Chase played through the headless runner: real games with a fixed seed and
// scripted clicks, checked on the trace and on composed frames.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "chase_fixture.h"

namespace quobble::test {
namespace {

// The trace line of a message printed centred on the message line.
std::string message(const std::string& text) {
    const int column = (40 - static_cast<int>(text.size())) / 2;
    return "text 1 " + std::to_string(column) + " 23 \"" + text + "\"";
}

// Waits for the game to wait for a guess, then clicks the place; returns the click's tick.
long guess_at(ChaseGame& game, long from, int place) {
    const long pointer = game.tick_of("pointer show", from);
    EXPECT_GT(pointer, 0) << "no wait for a guess after tick " << from;
    game.click_place(pointer + 1, place);
    return pointer + 1;
}

// Plays one turn whose guesses are `wrong` misses and then, if `find`, the target.
long play_turn(ChaseGame& game, long from, int wrong, bool find) {
    const int target = game.choose_target();
    const long asked = game.tick_of(message("Find " + game.name_at(target) + "?"), from);
    EXPECT_GT(asked, 0) << "Mummy should ask for " << game.name_at(target);
    std::vector<int> taken;
    long tick = asked;
    for (int i = 0; i < wrong; ++i) {
        const int place = game.wrong_place(target, {taken.empty() ? 0 : taken[0], taken.size() > 1 ? taken[1] : 0});
        taken.push_back(place);
        tick = guess_at(game, tick, place);
        EXPECT_EQ(game.tick_of(message("Not that one"), tick), tick + 30);
    }
    if (find) {
        tick = guess_at(game, tick, target);
        EXPECT_EQ(game.tick_of("sound 24", tick), tick);
        EXPECT_EQ(game.tick_of(message("Well done"), tick), tick + 30);
    }
    return tick;
}

std::vector<std::uint32_t> read_shot(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint32_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    for (auto& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

std::uint32_t pixel_at(const std::vector<std::uint32_t>& frame, PlacePixel at) {
    return frame[static_cast<std::size_t>(at.y + 3) * 320 + at.x + 3];  // above and left of the pointer
}

TEST(Chase, TurnsWonOnTheFirstSecondAndThirdGuess) {
    ChaseGame game(5);
    const long start = game.enter_chase();
    ASSERT_GT(start, 0);
    game.deal();
    EXPECT_GT(game.tick_of(message("Find my troll"), start), 0);
    EXPECT_GT(game.tick_of(message("Three goes"), start), 0);
    long tick = play_turn(game, start, 0, true);
    EXPECT_GT(game.tick_of("text 1 2 17 \"Sweetie 1\"", tick), 0);
    EXPECT_GT(game.tick_of(message("Another one"), tick), 0);
    tick = play_turn(game, tick, 1, true);
    tick = play_turn(game, tick, 2, true);
    EXPECT_GT(game.tick_of("text 1 2 17 \"Sweetie 3\"", tick), 0);
    EXPECT_EQ(first_tick_of(game.last(), "text 1 2 15 \"Mummy 1\""), -1);
}

TEST(Chase, AUsedUpTurnGivesMummyThePointAndShowsTheTarget) {
    ChaseGame game(5);
    const long start = game.enter_chase();
    game.deal();
    const int target = game.choose_target();
    long tick = start;
    std::vector<int> wrong;
    for (int i = 0; i < 3; ++i) {
        const int place = game.wrong_place(target, {i > 0 ? wrong[0] : 0, i > 1 ? wrong[1] : 0});
        wrong.push_back(place);
        tick = guess_at(game, tick, place);
    }
    const long used_up = game.tick_of(message("All used up"), tick);
    ASSERT_GT(used_up, 0);
    const long here = game.tick_of(message("Here it is"), used_up);
    ASSERT_GT(here, 0);
    const long shown = game.tick_of("pointer show", here);
    ASSERT_GT(shown, 0);

    const std::string shot = game.data().str() + "used_up.png";
    game.run(shown + 1, std::to_string(shown) + ":" + shot);
    const auto frame = read_shot(shot);
    ASSERT_EQ(frame.size(), 320u * 200u);
    for (int place = 1; place <= 12; ++place) {
        const bool uncovered = place == target || place == wrong[0] || place == wrong[1] || place == wrong[2];
        const std::uint32_t expected = uncovered ? troll_color(game.troll_at(place)) : kCoverColor;
        EXPECT_EQ(pixel_at(frame, place_of(place)), expected) << "place " << place;
    }
    EXPECT_GT(game.tick_of("text 1 2 15 \"Mummy 1\"", shown), 0);  // drawn at the next turn start
}

TEST(Chase, TheChildWinsAtTheWinningScoreAndNoLeavesForTheMenu) {
    ChaseGame game(2);
    const long start = game.enter_chase();
    game.deal();
    long tick = play_turn(game, start, 0, true);
    tick = play_turn(game, tick, 0, true);
    const long won = game.tick_of(message("You win"), tick);
    ASSERT_GT(won, 0);
    const long asked = game.tick_of(message("Yes or no"), won);
    ASSERT_GT(asked, 0);
    game.press(asked + 45, 10, 10, 3);  // both buttons answer nothing
    game.press(asked + 50, 10, 10, 2);
    EXPECT_EQ(game.tick_of("fade 3", asked), asked + 50);
    EXPECT_EQ(game.tick_of("state 2", asked), asked + 50 + 40);
}

TEST(Chase, MummyWinsWhenHerPointReachesTheWinningScore) {
    ChaseGame game(1);
    const long start = game.enter_chase();
    game.deal();
    long tick = play_turn(game, start, 3, false);
    const long won = game.tick_of(message("Mummy wins"), tick);
    ASSERT_GT(won, 0);
    // The panel is not redrawn before the win: it still shows her old score.
    EXPECT_EQ(first_tick_of(game.last(), "text 1 2 15 \"Mummy 1\""), -1);
    EXPECT_EQ(first_tick_of(game.last(), message("Another one")), -1);
}

TEST(Chase, AWinningScoreOfZeroLetsMummyWinBeforeAnyDeal) {
    ChaseGame game(0);
    const long start = game.enter_chase();
    const long won = game.tick_of(message("Mummy wins"), start);
    ASSERT_GT(won, 0);
    EXPECT_EQ(first_tick_of(game.last(), message("Find my troll")), -1);
    EXPECT_EQ(first_tick_of(game.last(), "pointer show", start), -1);
}

TEST(Chase, MummyMakesAnIdleRemarkAfter500Ticks) {
    ChaseGame game(5);
    const long start = game.enter_chase();
    game.deal();
    const int target = game.choose_target();
    const long asked = game.tick_of(message("Find " + game.name_at(target) + "?"), start);
    const long waiting = game.tick_of("pointer show", asked);
    const char* remarks[] = {"Rock", "Rockin", "Good"};
    const int r = game.remark();
    EXPECT_EQ(game.tick_of(message(remarks[r]), waiting), waiting + 500);
    EXPECT_EQ(game.tick_of("sound " + std::to_string(25 + r), waiting), waiting + 500);
}

TEST(Chase, TheRightButtonLeavesForTheMenu) {
    ChaseGame game(5);
    const long start = game.enter_chase();
    const long waiting = game.tick_of("pointer show", start);
    game.press(waiting + 1, 200, 50, 2);
    EXPECT_EQ(game.tick_of("state 2", waiting), waiting + 1 + 30);
}

TEST(Chase, PlayingAgainDealsAnewAndIntroducesTheGameAgain) {
    ChaseGame game(1);
    const long start = game.enter_chase();
    game.deal();
    const long tick = play_turn(game, start, 0, true);
    const long asked = game.tick_of(message("Yes or no"), tick);
    ASSERT_GT(asked, 0);
    game.press(asked + 45, 10, 10, 1);
    EXPECT_GT(game.tick_of("text 1 2 17 \"Sweetie 0\"", asked), 0);
    EXPECT_GT(game.tick_of(message("Find my troll"), asked), 0);
    game.deal();
    const int target = game.choose_target();
    EXPECT_GT(game.tick_of(message("Find " + game.name_at(target) + "?"), asked), 0);
}

}  // namespace
}  // namespace quobble::test
