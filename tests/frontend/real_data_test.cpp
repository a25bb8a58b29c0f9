// The real data folder played end to end: intro, menu, chase, back to the
// menu and out by the exit button, with no fatal error on the way.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"

namespace quobble::test {
namespace {

TEST(RealData, IntroMenuChaseAndExit) {
    // Space skips the credits, space leaves the intro (menu at tick 55), a
    // held button skips the greeting, a fresh press chooses chase.
    std::string input = "2 key 32\n5 key 32\n50 160 185 1\n85 160 185 0\n95 160 185 1\n96 160 185 0\n";
    const HeadlessResult first = run_headless({"--data", QUOBBLE_DATA_DIR, "--seed", "1", "--ticks", "3000"}, input);
    const long chase = first_tick_of(first, "state 6");
    const long waiting = first_tick_of(first, "pointer show", chase);
    ASSERT_GT(chase, 0);
    ASSERT_GT(waiting, chase) << "chase never waited for a guess";
    EXPECT_EQ(first_tick_of(first, "load chase"), chase);

    // The right button leaves chase; then the exit button ends the program.
    input += std::to_string(waiting + 5) + " 10 10 2\n" + std::to_string(waiting + 6) + " 10 10 0\n";
    const long menu = waiting + 5 + 30;
    input += std::to_string(menu + 5) + " 160 185 1\n" + std::to_string(menu + 6) + " 160 185 0\n";  // skips the greeting
    input += std::to_string(menu + 100) + " 300 10 1\n";  // the exit, in the top right corner
    const HeadlessResult run = run_headless({"--data", QUOBBLE_DATA_DIR, "--seed", "1", "--ticks", "6000"}, input);
    EXPECT_EQ(first_tick_of(run, "state 2", chase), menu);
    EXPECT_EQ(first_tick_of(run, "state 0"), menu + 100 + 40);
    EXPECT_EQ(run.exit_code, 0);
    for (const std::string& line : run.trace) EXPECT_EQ(line.find("fatal"), std::string::npos) << line;
}

}  // namespace
}  // namespace quobble::test
