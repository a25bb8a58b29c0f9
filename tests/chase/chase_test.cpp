// Chase played in process: real games with a fixed seed and clicks, checked on
// the trace, on the game's own state and on composed frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chase_fixture.h"

namespace quobble::test {
namespace {

using namespace chase;

// Plays one turn: `wrong` misses and then, if `find`, the target. Returns the
// tick of the last click.
std::int64_t play_turn(ChaseGame& game, int wrong, bool find) {
    GameDriver& driver = game.driver();
    // Searching from this tick keeps an earlier turn that asked for the same troll from satisfying
    // the check below.
    const std::int64_t start = driver.tick();
    const std::int64_t waiting = driver.run_until_trace("pointer show");
    // The target is read only once the pointer is up, when the turn's draw has been made.
    const int target = game.play().target;
    EXPECT_GT(driver.first_tick_of(message("Find " + game.name_at(target) + "?"), start), 0)
        << "Mummy should ask for " << game.name_at(target);
    std::vector<int> taken;
    std::int64_t tick = waiting;
    for (int i = 0; i < wrong; ++i) {
        // Only the first two misses are passed on, with 0 for those not made yet. That is enough
        // for three different wrong places, but a fourth miss could repeat the third.
        const int place = game.wrong_place({taken.empty() ? 0 : taken[0], taken.size() > 1 ? taken[1] : 0});
        taken.push_back(place);
        tick = game.guess_at(place);
        // The reply must come exactly 30 ticks after the click: a guess at tick 200 is answered at
        // tick 230.
        EXPECT_EQ(driver.run_until_trace(message("Not that one")), tick + 30);
    }
    if (find) {
        tick = game.guess_at(target);
        // The sound belongs to the click's own tick, while the praise follows 30 ticks later.
        EXPECT_EQ(driver.first_tick_of("sound 24", tick), tick);
        EXPECT_EQ(driver.run_until_trace(message("Well done")), tick + 30);
    }
    return tick;
}

// The index of the first trace line that ends with `text`, or the trace's length.
std::size_t line_of(const std::vector<std::string>& trace, const std::string& text) {
    const auto ends_with = [&](const std::string& line) {
        // Only the end of a line is compared, so whatever the trace puts before the event does not
        // matter. The length test comes first because the subtraction would wrap around for a line
        // shorter than the text.
        return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
    };
    return static_cast<std::size_t>(std::find_if(trace.begin(), trace.end(), ends_with) - trace.begin());
}

std::uint32_t pixel_at(const std::vector<std::uint32_t>& frame, Point at) {
    // The frame is stored row by row, 320 pixels wide. For a place at (10, 20) the sample is (13,
    // 23), index 23 * 320 + 13 = 7373. The mask drops alpha so that the result compares directly
    // with the fixture's colours.
    return frame[static_cast<std::size_t>(at.y + 3) * 320 + at.x + 3] & 0xFFFFFF;  // above and left of the pointer
}

TEST(Chase, TurnsWonOnTheFirstSecondAndThirdGuess) {
    // A winning score of 5 keeps three won turns from ending the game.
    ChaseGame game(5);
    GameDriver& driver = game.driver();
    EXPECT_GT(driver.run_until_trace(message("Find my troll")), 0);
    EXPECT_GT(driver.run_until_trace(message("Three goes")), 0);
    play_turn(game, 0, true);
    EXPECT_GT(driver.run_until_trace("text 1 2 17 \"Sweetie 1\""), 0);
    EXPECT_GT(driver.run_until_trace(message("Another one")), 0);
    play_turn(game, 1, true);
    play_turn(game, 2, true);
    EXPECT_GT(driver.run_until_trace("text 1 2 17 \"Sweetie 3\""), 0);
    EXPECT_EQ(game.play().child_score, 3);
    // Misses before a find cost nothing: the second and third turns had one and two, yet Mummy's
    // panel never showed a point. A result of -1 means the line is not in the trace.
    EXPECT_EQ(driver.first_tick_of("text 1 2 15 \"Mummy 1\""), -1);
}

TEST(Chase, AUsedUpTurnGivesMummyThePointAndShowsTheTarget) {
    ChaseGame game(5);
    GameDriver& driver = game.driver();
    driver.run_until_trace("pointer show");
    const int target = game.play().target;
    std::vector<int> wrong;
    for (int i = 0; i < 3; ++i) {
        // The conditions keep the code from reading entries of the list that do not exist yet; 0
        // excludes no place.
        wrong.push_back(game.wrong_place({i > 0 ? wrong[0] : 0, i > 1 ? wrong[1] : 0}));
        game.guess_at(wrong.back());
    }
    ASSERT_GT(driver.run_until_trace(message("All used up")), 0);
    ASSERT_GT(driver.run_until_trace(message("Here it is")), 0);
    // The frame is taken at this next wait, when the target has been revealed and the cards have
    // not been covered again.
    ASSERT_GT(driver.run_until_trace("pointer show"), 0);
    EXPECT_EQ(game.play().mummy_score, 1);

    const auto frame = driver.frame();
    for (int place = 1; place <= kChasePlaces; ++place) {
        // Four different places lie open, the target and the three misses, and each must show the
        // troll the deal put there. All others must show the cover.
        const bool uncovered = place == target || place == wrong[0] || place == wrong[1] || place == wrong[2];
        const std::uint32_t expected = uncovered ? troll_color(game.troll_at(place)) : kCoverColor;
        EXPECT_EQ(pixel_at(frame, kPlaces[place]), expected) << "place " << place;
    }
    EXPECT_GT(driver.run_until_trace("text 1 2 15 \"Mummy 1\""), 0);  // drawn at the next turn start
}

TEST(Chase, TheChildWinsAtTheWinningScoreAndNoLeavesForTheMenu) {
    ChaseGame game(2);
    GameDriver& driver = game.driver();
    play_turn(game, 0, true);
    play_turn(game, 0, true);
    ASSERT_GT(driver.run_until_trace(message("You win")), 0);
    const std::int64_t asked = driver.run_until_trace(message("Yes or no"));
    ASSERT_GT(asked, 0);
    driver.run(44);
    driver.click(10, 10, 3);  // both buttons answer nothing
    driver.run(3);
    // The fade must start on this very tick. Had the click with both buttons been taken as an
    // answer, the first fade after the question would be earlier and the check would fail.
    const std::int64_t no = driver.tick() + 1;
    driver.click(10, 10, 2);
    EXPECT_EQ(driver.first_tick_of("fade 3", asked), no);
    // The menu state follows 40 ticks after the answer, so a no at tick 100 gives state 2 at tick
    // 140.
    EXPECT_EQ(driver.run_until_trace("state 2"), no + 40);
}

TEST(Chase, MummyWinsWhenHerPointReachesTheWinningScore) {
    ChaseGame game(1);
    GameDriver& driver = game.driver();
    // Three misses use up the turn, and with a winning score of 1 Mummy's first point already
    // decides the game.
    play_turn(game, 3, false);
    const std::int64_t won = driver.run_until_trace(message("Mummy wins"));
    ASSERT_GT(won, 0);
    // The panel shows her winning point before the win is announced, in the same tick.
    EXPECT_EQ(driver.first_tick_of("text 1 2 15 \"Mummy 1\""), won);
    // Both events share a tick, so tick numbers cannot show which came first; their positions in
    // the trace can.
    EXPECT_LT(line_of(driver.trace(), "text 1 2 15 \"Mummy 1\""), line_of(driver.trace(), message("Mummy wins")));
    EXPECT_EQ(driver.first_tick_of(message("Another one")), -1);
}

TEST(Chase, AWinningScoreOfZeroLetsMummyWinBeforeAnyDeal) {
    // Both scores start at 0 and so both already equal the winning score. Mummy is expected to be
    // the one declared winner, before the introduction or any wait for a guess.
    ChaseGame game(0);
    GameDriver& driver = game.driver();
    ASSERT_GT(driver.run_until_trace(message("Mummy wins")), 0);
    EXPECT_EQ(driver.first_tick_of(message("Find my troll")), -1);
    EXPECT_EQ(driver.first_tick_of("pointer show"), -1);
}

TEST(Chase, MummyMakesAnIdleRemarkAfter500Ticks) {
    ChaseGame game(5);
    GameDriver& driver = game.driver();
    const std::int64_t waiting = driver.run_until_trace("pointer show");
    // The extra tick makes sure that the tick of the remark itself has been played before its
    // events are read.
    driver.run(kIdleTicks + 1);
    const std::vector<std::string> at_500 = driver.events_between(waiting + kIdleTicks, waiting + kIdleTicks);
    const char* remarks[] = {"Rock", "Rockin", "Good"};
    int said = -1;
    for (int r = 0; r < 3; ++r) {
        for (const std::string& event : at_500) {
            // Which remark comes is left to the game's random draw, so the test finds out which
            // one was said. Its index then gives the number of the sound that must go with it.
            if (event == message(remarks[r])) said = r;
        }
    }
    ASSERT_GE(said, 0) << "no remark at exactly 500 ticks";
    EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(kSayFirstRemark + said), waiting),
              waiting + kIdleTicks);
    // The range stops one tick short of the remark, so the whole wait must be free of trace events
    // until then.
    EXPECT_TRUE(driver.events_between(waiting + 1, waiting + kIdleTicks - 1).empty()) << "nothing before it";
}

TEST(Chase, TheRightButtonLeavesForTheMenu) {
    ChaseGame game(5);
    GameDriver& driver = game.driver();
    const std::int64_t waiting = driver.run_until_trace("pointer show");
    driver.click(200, 50, 2);
    // The click counts one tick after the wait began and the menu follows 30 ticks later: a wait
    // from tick 100 ends in state 2 at tick 131.
    EXPECT_EQ(driver.run_until_trace("state 2"), waiting + 1 + 30);
}

TEST(Chase, PlayingAgainDealsAnewAndIntroducesTheGameAgain) {
    ChaseGame game(1);
    GameDriver& driver = game.driver();
    play_turn(game, 0, true);
    // This must be a copy, because the state of play is returned by reference and the second
    // game's deal would change it.
    const ChaseBoard first_deal = game.play().board;
    const std::int64_t asked = driver.run_until_trace(message("Yes or no"));
    ASSERT_GT(asked, 0);
    driver.run(44);
    driver.click(10, 10, 1);
    EXPECT_GT(driver.run_until_trace("text 1 2 17 \"Sweetie 0\""), 0);
    EXPECT_GT(driver.run_until_trace(message("Find my troll")), 0);
    driver.run_until_trace("pointer show");
    const ChasePlay& again = game.play();
    // Searching from the question onwards leaves out the first game, which may have asked for the
    // same troll.
    EXPECT_GT(driver.first_tick_of(message("Find " + game.name_at(again.target) + "?"), asked), 0);
    bool dealt_anew = false;
    // One place with a different troll is enough to show a new deal, as a fresh shuffle may leave
    // some trolls where they were. The fixed seed keeps the result the same on every run.
    for (int place = 1; place <= kChasePlaces; ++place) dealt_anew |= again.board.troll_at[place] != first_deal.troll_at[place];
    EXPECT_TRUE(dealt_anew);
}

}  // namespace
}  // namespace quobble::test
