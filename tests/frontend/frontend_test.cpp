// The intro and the main menu played by the headless runner on a small data
// folder, with scripted input, checked on the trace.
#include <gtest/gtest.h>

#include <string>

#include "support/front_end_data.h"
#include "support/headless_run.h"

namespace quobble::test {
namespace {

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override { write_front_end_data(data_); }
    // The seed is fixed, so the same input gives the same trace and the tests can name exact
    // ticks. The run stops after the given number of ticks unless the program ends first.
    HeadlessResult play(long ticks, const std::string& input) {
        return run_headless({"--data", data_.str(), "--seed", "7", "--ticks", std::to_string(ticks)}, input);
    }
    TempFolder data_;
};

// This line marks the end of the credit pages, whether they ran out at tick 1261 or were skipped.
constexpr const char* kPressSpaceLine = "text 1 8 5 \"Press space!\"";

// Space before tick 2 skips the credits, space before tick 5 leaves the intro:
// the menu starts at tick 55 (the intro's last wait is 50 ticks).
constexpr long kMenuTick = 55;
// Tests append their own events to this, all at ticks later than 5, so the script stays in tick
// order.
const std::string kSkipIntro = "2 key 32\n5 key 32\n";

TEST_F(FrontEnd, IntroShowsPressSpaceAfter1260TicksWithoutInput) {
    const HeadlessResult run = play(1300, "");
    EXPECT_EQ(first_tick_of(run, "state 1"), 1);
    EXPECT_EQ(first_tick_of(run, "load intro"), 1);
    EXPECT_EQ(first_tick_of(run, "text 1 5 5 \"Line credits1a\""), 51);
    EXPECT_EQ(first_tick_of(run, "sound 1"), 51);
    // The waits before this sound add up to tick 331. Written as a sum, the line shows which wait
    // has changed when it fails.
    EXPECT_EQ(first_tick_of(run, "sound 3"), 51 + 150 + 130);
    EXPECT_EQ(first_tick_of(run, kPressSpaceLine), 1261);
    EXPECT_EQ(first_tick_of(run, "music start"), 1261);
    // A result of -1 means the trace has no such line: without input the intro never moves on to
    // the menu.
    EXPECT_EQ(first_tick_of(run, "state 2"), -1);
    EXPECT_EQ(run.exit_code, 0);
    // A run stopped by its tick limit closes with "end"; one where the program itself finishes
    // closes with "exit" and its code.
    EXPECT_EQ(run.trace.back(), "1300 end");
}

TEST_F(FrontEnd, SpaceDuringPageThreeEndsThePagesAtOnceAndASecondPressLeaves) {
    // This is tick 461, so the press at 470 falls nine ticks into the page. The whole run is
    // shorter than the 1260 ticks of untouched credits, so "Press space!" can only come from the
    // skip.
    const long page3 = 51 + 150 + 130 + 130;
    const HeadlessResult run = play(700, "470 key 32\n500 key 32\n");
    EXPECT_EQ(first_tick_of(run, "text 1 5 5 \"Line credits3\""), page3);
    EXPECT_EQ(first_tick_of(run, "text 1 5 5 \"Line credits7\""), 470);
    EXPECT_EQ(first_tick_of(run, kPressSpaceLine), 470);
    EXPECT_EQ(first_tick_of(run, "music start"), 470);
    EXPECT_EQ(first_tick_of(run, "sound 5"), -1);  // page 4's sound is never played
    EXPECT_EQ(first_tick_of(run, "music stop"), 500);
    // The second press stops the music at once, but the menu comes only after the last wait of 50
    // ticks: 500 + 50.
    EXPECT_EQ(first_tick_of(run, "state 2"), 550);
}

TEST_F(FrontEnd, OtherKeysAreConsumedWithoutSkipping) {
    // The two keys at tick 100 leave the credits at their usual length. Key 13 comes after the
    // prompt, where a key other than space leaves the intro too.
    const HeadlessResult run = play(1400, "100 key a\n100 key 7\n1270 key 13\n");
    EXPECT_EQ(first_tick_of(run, kPressSpaceLine), 1261);
    EXPECT_EQ(first_tick_of(run, "state 2"), 1270 + 50);
}

TEST_F(FrontEnd, AHeldLeftButtonSkipsNothingUntilReleasedAndPressedAgain) {
    // An input line for the mouse is tick, x, y and buttons. The button is down from tick 1 to
    // 1300, through all the credits and past the prompt, yet only the new press at 1310 counts.
    const HeadlessResult run = play(1400, "1 160 100 1\n1300 160 100 0\n1310 160 100 1\n");
    EXPECT_EQ(first_tick_of(run, kPressSpaceLine), 1261);
    EXPECT_EQ(first_tick_of(run, "state 2"), 1310 + 50);
}

TEST_F(FrontEnd, MenuButtonsAnswer551TicksAfterItsFirstTick) {
    // This is tick 606. The script presses at 600, releases at 604 and presses again at 615, so
    // only the last press finds the pointer shown.
    const long ready = kMenuTick + 551;
    // A press and release during the pause before the pointer chooses nothing;
    // the next press on "chase" does.
    const std::string input = kSkipIntro + std::to_string(ready - 6) + " 160 185 1\n" + std::to_string(ready - 2) +
                              " 160 185 0\n" + std::to_string(ready + 9) + " 160 185 1\n";
    const HeadlessResult run = play(ready + 400, input);
    EXPECT_EQ(first_tick_of(run, "state 2"), kMenuTick);
    EXPECT_EQ(first_tick_of(run, "load title"), kMenuTick);
    EXPECT_EQ(first_tick_of(run, "sound 6", kMenuTick), kMenuTick + 1 + 100);
    EXPECT_EQ(first_tick_of(run, "pointer show", kMenuTick), ready);
    EXPECT_EQ(first_tick_of(run, "sound 9", kMenuTick), ready + 9);
    EXPECT_EQ(first_tick_of(run, "sound 4", kMenuTick), ready + 9 + 80 + 30);
    // Chase starts 280 ticks after the choice, at tick 895, which the run of 1006 ticks leaves
    // room for.
    EXPECT_EQ(first_tick_of(run, "state 6"), ready + 9 + 280);
}

TEST_F(FrontEnd, ARightClickOrAClickBesideTheButtonsDoesNothing) {
    const long ready = kMenuTick + 551;
    // Button value 1 is the left button, 2 the right and 3 both, so the second event adds the left
    // button while the right one is already down.
    const std::string input = kSkipIntro + std::to_string(ready + 5) + " 160 185 2\n" +
                              std::to_string(ready + 20) + " 160 185 3\n" + std::to_string(ready + 30) +
                              " 5 5 1\n" + std::to_string(ready + 40) + " 5 5 0\n";
    const HeadlessResult run = play(ready + 200, input);
    EXPECT_EQ(first_tick_of(run, "pointer hide", ready), -1);
    EXPECT_EQ(first_tick_of(run, "state 6"), -1);
}

TEST_F(FrontEnd, HoldingTheButtonSkipsTheGreetingButChoosesOnlyAfterANewPress) {
    // The button goes down before the menu and stays down: no greeting sound.
    const std::string input = kSkipIntro + "50 160 185 1\n" + std::to_string(kMenuTick + 30) + " 160 185 0\n" +
                              std::to_string(kMenuTick + 40) + " 160 185 1\n";
    const HeadlessResult run = play(kMenuTick + 100, input);
    EXPECT_EQ(first_tick_of(run, "sound 6", kMenuTick), -1);
    // The pointer is there at tick 57 instead of 606, since the held button cuts the greeting
    // short. The release at 85 and the press at 95 then make the choice.
    EXPECT_EQ(first_tick_of(run, "pointer show", kMenuTick), kMenuTick + 2);  // one wait, then wait_ticks(1)
    EXPECT_EQ(first_tick_of(run, "sound 9", kMenuTick), kMenuTick + 40);
}

TEST_F(FrontEnd, ExitEndsTheProgramFortyTicksAfterTheClick) {
    // Tick 609, three ticks after the pointer appears, so the menu is already taking clicks.
    const long click = kMenuTick + 551 + 3;
    const std::string input = kSkipIntro + std::to_string(click) + " 160 125 1\n";
    const HeadlessResult run = play(click + 200, input);
    EXPECT_EQ(first_tick_of(run, "fade 3", click), click + 10);
    EXPECT_EQ(first_tick_of(run, "state 0"), click + 40);
    EXPECT_EQ(run.trace.back(), std::to_string(click + 40) + " exit 0");
    EXPECT_EQ(run.exit_code, 0);
}

TEST_F(FrontEnd, ClosingTheWindowEndsWithExitCodeZero) {
    const HeadlessResult run = play(500, "100 close\n");
    // Input marked for tick 100 is taken before that tick begins, so the last tick counted is 99.
    EXPECT_EQ(run.trace.back(), "99 exit 0");
    EXPECT_EQ(run.exit_code, 0);
}

TEST(FrontEndData, AMissingIntroFolderIsFatal) {
    TempFolder data;
    // With the font in place the program gets past its start, and the missing intro is what stops
    // it, at tick 1.
    write_test_font(data.path() / "font.png");
    const HeadlessResult run = run_headless({"--data", data.str(), "--ticks", "10"});
    // The next check reads the line before the last. With fewer than two lines its index would
    // wrap round, so the test must stop here.
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace[run.trace.size() - 2],
              "1 fatal \"Can't find this file:\\x0A\\x0Adata/intro/game.txt\\x0A\\x0AUnzip the whole Quobble "
              "folder first; the data folder must stay next to Quobble.exe.\"");
    EXPECT_EQ(run.trace.back(), "1 exit 1");
    EXPECT_EQ(run.exit_code, 1);
}

TEST(FrontEndData, AMissingFontIsFatalBeforeTheFirstTick) {
    TempFolder data;
    const HeadlessResult run = run_headless({"--data", data.str(), "--ticks", "10"});
    ASSERT_FALSE(run.trace.empty());
    // Tick 0 shows that the font is needed before the first tick, while a missing intro fails at
    // tick 1.
    EXPECT_EQ(run.trace.back(), "0 exit 1");
    EXPECT_EQ(run.exit_code, 1);
}

}  // namespace
}  // namespace quobble::test
