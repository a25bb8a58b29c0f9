// Choochoo played in process on the real data folder with fixed seeds: the
// introduction, shoes caught, rascals popped in time and too late, Granny
// clicked, a whole game to its summary, play again and leaving. The current
// event is read from the game's own state; what the child sees and hears is
// checked on the trace, the sprites and composed frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "choochoo_fixture.h"

namespace quobble::test {
namespace {

using namespace choochoo;

// Bytes equal characters here because choochoo_text gives one byte a character; the tests work out
// how long a line stays from this.
std::int32_t length(const std::string& text) { return static_cast<std::int32_t>(text.size()); }

// The quotes enclose the whole value, padding included, so a count padded differently would not
// match.
std::string panel_line(const std::string& key, int n, std::int32_t column) {
    return "text 1 " + std::to_string(column) + " " + std::to_string(kCountsRow) + " \"" + choochoo_text(key, n) + "\"";
}
std::string score_line(int score) { return centred_text(choochoo_text("score", score), kScoreRow); }

// The reference points into the live engine, so its fields change as the driver steps.
const Sprite& sprite(const ChoochooGame& game, std::int32_t n) { return game.engine().rt.sprites.sprites[n]; }

// The pixels of the score panel's two rows, right of Mummy's mouth.
std::vector<std::uint32_t> panel_pixels(const std::vector<std::uint32_t>& frame) {
    std::vector<std::uint32_t> pixels;
    for (const std::int32_t row : {kScoreRow, kCountsRow}) {
        // Text rows are 8 pixels high and the frame is 320 wide. Taking x from 72 to 319 gives 248
        // pixels a line, 3968 for the two rows.
        for (std::int32_t y = row * 8; y < row * 8 + 8; ++y) {
            pixels.insert(pixels.end(), frame.begin() + y * 320 + 72, frame.begin() + y * 320 + 320);
        }
    }
    return pixels;
}

// These two are passed by name as the `wanted` test of run_until_event.
bool is_shoe_event(int e) { return is_shoes(e); }
bool is_man_event(int e) { return is_man(e); }

// ---- the introduction -----------------------------------------------------------------------

TEST(Choochoo, IntroductionSaysFourLinesAndPlayRunsAtTheSpeed) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    // The panel is expected in the same tick as the first line, so this one tick anchors all the
    // times below.
    std::int64_t tick = driver.run_until_trace(message(choochoo_text("lost_shoes")));
    ASSERT_GT(tick, 0);
    EXPECT_EQ(driver.first_tick_of(score_line(0)), tick);
    EXPECT_EQ(driver.first_tick_of(panel_line("hits", 0, kHitsColumn)), tick);
    EXPECT_EQ(driver.first_tick_of(panel_line("shoes_count", 0, kShoesColumn)), tick);
    const struct {
        const char* key;
        std::int32_t sound;
    } lines[] = {{"lost_shoes", kSayLostShoes}, {"find_them", kSayFindThem}, {"shoot_men", kSayShootMen},
                 {"here_we_go", kSayHereWeGo}};
    for (const auto& line : lines) {
        const std::string text = choochoo_text(line.key);
        // The first line is already on screen, so there is nothing to run for it.
        if (driver.tick() < tick) driver.run(tick - driver.tick());
        EXPECT_EQ(driver.first_tick_of(message(text), tick), tick) << line.key;
        EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(line.sound), tick), tick) << line.key;
        // A line lasts 3 ticks a character plus 40: one of 10 characters stays 70 ticks, and the
        // next must appear right then.
        tick += 3 * length(text) + 40;
    }
    // Play has to start in the very tick the last line's time runs out.
    EXPECT_EQ(game.run_until_play(), tick);
    EXPECT_EQ(game.play().speed, 40);
    EXPECT_EQ(game.play().lives, 10);
    // -1 means that the trace holds no such line.
    EXPECT_EQ(driver.first_tick_of("pointer show"), -1);
}

// Settings below 2 count as 1: one step a tick, and the first pop ends the game.
TEST(Choochoo, SpeedAndLivesBelowTwoCountAsOne) {
    ChoochooGame game(ChoochooGame::kSeed, {{"speed", "0"}, {"lives", "-3"}});
    GameDriver& driver = game.driver();
    game.aim_away();
    const std::string go = choochoo_text("here_we_go");
    const std::int64_t said = driver.run_until_trace(message(go));
    ASSERT_GT(said, 0);
    // run_until_play can't be used at speed 1, so the end of the last line is worked out: its
    // start, 3 ticks a character and 40 more.
    driver.run(said + 3 * length(go) + 40 - driver.tick());
    EXPECT_EQ(game.play().speed, 1);
    EXPECT_EQ(game.play().lives, 1);
    EXPECT_EQ(game.engine().clock.yield_interval, 1);
    // One step a tick makes events 40 times slower than at the usual speed, hence the long limits
    // in this test.
    ASSERT_NE(game.run_until_event(is_man_event, 200000), 0);
    const std::int64_t appeared = driver.tick();
    ASSERT_TRUE(driver.run_until([&] { return game.play().ride.fired; }, 200000));
    // At one step a tick the ticks are the steps: event 3 fires after 3000 and the other men after
    // 1800.
    EXPECT_EQ(driver.tick() - appeared, game.event().number == 3 ? 3000 : 1800);
    const std::int64_t summary = driver.run_until_trace(message(choochoo_text("dead")), 200000);
    ASSERT_GT(summary, 0);
    // The state of play can still be read while the summary shows.
    EXPECT_EQ(game.play().ride.hits, 1);
}

// The play loop makes `speed` passes a tick: a speed in the millions (or a
// number too large to read, which reads as the largest) would keep one tick
// running for minutes. The game holds it at 1000, so even then the ride plays
// tick by tick and a game with one life ends at the first man who fires.
TEST(Choochoo, AHugeSpeedIsHeldAtItsLimitAndTheGameStillEnds) {
    // The first is the largest 32-bit signed number, the second is too large to fit in one.
    for (const char* speed : {"2147483647", "99999999999"}) {
        ChoochooGame game(ChoochooGame::kSeed, {{"speed", speed}, {"lives", "1"}});
        GameDriver& driver = game.driver();
        game.aim_away();
        ASSERT_GT(game.run_until_play(), 0) << speed;
        EXPECT_EQ(game.play().speed, kSpeedSetting.high) << speed;
        // The interval must be held as well as the setting, since it is what decides how many
        // passes fit in a tick.
        EXPECT_EQ(game.engine().clock.yield_interval, 1000) << speed;
        EXPECT_GT(driver.run_until_trace(message(choochoo_text("dead")), 5000), 0) << speed;
        EXPECT_EQ(game.play().ride.hits, 1) << speed;
    }
}

TEST(Choochoo, LivesAboveTheTwoDigitsOfThePanelAreHeldAt99) {
    // 100 is the first value beyond the limit.
    ChoochooGame game(ChoochooGame::kSeed, {{"lives", "100"}});
    ASSERT_GT(game.run_until_play(), 0);
    EXPECT_EQ(game.play().lives, 99);
}

// ---- shoes ------------------------------------------------------------------------------

TEST(Choochoo, ShoesAreCaughtOnlyWithTheSightOnThem) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    // Later searches start from this tick, so that nothing from the introduction can match.
    const std::int64_t playing = game.run_until_play();
    const int e = game.run_until_event(is_shoe_event);
    ASSERT_NE(e, 0);
    const std::int64_t called = driver.first_tick_of(message(choochoo_text("shoes")), playing);
    EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(kSayShoes), playing), called);
    EXPECT_EQ(driver.tick(), called + 40) << "the shoes show once Mummy has called them out";
    EXPECT_EQ(sprite(game, kEventSprite).x, kEventPlaces[e].x);
    EXPECT_EQ(sprite(game, kEventSprite).y, kEventPlaces[e].y);

    // A click off the shoes must neither score nor end the event, even held for three ticks.
    game.aim_away();
    driver.press(driver.input().mouse_x, driver.input().mouse_y);
    driver.run(3);
    EXPECT_EQ(game.play().ride.score, 0);
    EXPECT_TRUE(game.event().active);
    driver.release();
    driver.step();

    game.aim_at_event();
    driver.press(driver.input().mouse_x, driver.input().mouse_y);
    // One step is enough: shoes end in the tick they are hit, while a man stays 20 ticks longer.
    driver.step();
    const std::int64_t caught = driver.tick();
    EXPECT_FALSE(game.event().active);
    EXPECT_EQ(game.play().ride.score, 40);
    EXPECT_EQ(game.play().ride.shoes, 1);
    EXPECT_EQ(game.play().ride.last_event, e);
    // The search begins with the first tick after the shoes showed, so it also proves that the
    // missed click made no shot sound. The catch falls on called + 45: 40 for the call, 3 held, 1
    // released and 1 for the hit.
    EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(kShot), called + 41), caught);
    EXPECT_EQ(driver.first_tick_of(score_line(40), called), caught);
    EXPECT_EQ(driver.first_tick_of(panel_line("shoes_count", 1, kShoesColumn), called), caught);
    EXPECT_FALSE(sprite(game, kEventSprite).shown);
    EXPECT_TRUE(sprite(game, kSightSprite).shown) << "the sight comes back at the next pass";
    driver.release();
    driver.run(100);
    // Granny's line, by contrast, is blanked once she has gone.
    EXPECT_EQ(driver.first_tick_of("text 1 1 24", caught), -1) << "\"shoes\" stays on the message line";
}

// With the button held and the sight where the shoes will show, they are
// caught on the second step, not the first: the sight was hidden then.
TEST(Choochoo, ShoesAreNotCaughtOnTheFirstStepAfterTheCall) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    game.run_until_play();
    // click_kind is left out on purpose: this stops as soon as the event is active, while Mummy is
    // still calling and the shoes are not yet to be clicked. run_until_event would stop 40 ticks
    // later.
    ASSERT_TRUE(game.run_until_or_now([&] { return game.event().active && is_shoes(game.event().number); }));
    const int e = game.event().number;
    const Image& first = game.engine().rt.screens.frames[kEvents[e].first_frame];
    std::int32_t x = 0, y = 0;
    // Scans row by row for the first pixel that is at least half opaque; at the end of a row x
    // goes back to 0 and y moves down. The frame must have such a pixel, for nothing else ends the
    // loop.
    while ((first.pixels[y * first.width + x] >> 24) < 128) {
        if (++x == first.width) x = 0, ++y;
    }
    // The place comes from the table, since the event sprite is not yet showing the shoes. The
    // button stays down from here on.
    driver.press(kEventPlaces[e].x + x, kEventPlaces[e].y + y);
    const std::int64_t called = driver.tick();
    ASSERT_TRUE(game.run_until_event_gone());
    // Both steps fall in one tick, as speed 40 makes 40 steps a tick; only the step count below
    // tells the second from the first.
    EXPECT_EQ(driver.tick(), called + 40);
    EXPECT_EQ(game.play().ride.shoes, 1);
    EXPECT_EQ(game.event().steps, 2);
}

// ---- rascals --------------------------------------------------------------------------------

TEST(Choochoo, ARascalPoppedBeforeHeFiresScoresWithoutAPop) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    game.run_until_play();
    const int e = game.run_until_event(is_man_event);
    ASSERT_NE(e, 0);
    EXPECT_EQ(game.event().frame, kEvents[e].first_frame);
    // A press is seen by the next step, so the shot belongs to the tick after this one.
    const std::int64_t shot = driver.tick() + 1;
    // The position is far from the man, yet the shot must count; the sight still has to follow the
    // mouse there.
    driver.press(300, 5);  // no aim needed
    driver.step();
    EXPECT_EQ(sprite(game, kSightSprite).frame, kSightFiringFrame);
    EXPECT_EQ(sprite(game, kSightSprite).x, 300 + kSightOffsetX);
    EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(kShot), shot), shot);
    driver.release();
    ASSERT_TRUE(game.run_until_event_gone());
    // A man who is shot stays 20 ticks more, and his points are written when he goes, not when he
    // is hit.
    EXPECT_EQ(driver.tick(), shot + 20);
    EXPECT_EQ(driver.first_tick_of(score_line(20), shot), shot + 20);
    EXPECT_EQ(game.play().ride.score, 20);
    EXPECT_EQ(game.play().ride.hits, 0);
    // Searches the whole trace: the panel must not have shown one pop at any time.
    EXPECT_EQ(driver.first_tick_of(panel_line("hits", 1, kHitsColumn)), -1);
}

TEST(Choochoo, ARascalWhoFiresCostsAPopWhenHeGoes) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    game.run_until_play();
    game.aim_away();
    const int e = game.run_until_event(is_man_event);
    ASSERT_NE(e, 0);
    const std::int64_t appeared = driver.tick();
    ASSERT_TRUE(driver.run_until([&] { return game.play().ride.fired; }));
    const std::int64_t fired = driver.tick();
    // The same steps as at speed 1, divided by 40: 3000 / 40 = 75 for event 3 and 1800 / 40 = 45
    // for the other men.
    EXPECT_EQ(fired - appeared, e == 3 ? 75 : 45);
    EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(kShot), appeared), fired);
    EXPECT_EQ(game.play().ride.hits, 0) << "not while he is still there";
    ASSERT_TRUE(game.run_until_event_gone());
    // Event 3 fires later but leaves sooner after it: 25 ticks, against 90 for the others.
    EXPECT_EQ(driver.tick() - appeared, e == 3 ? 100 : 135);
    // The pop is counted and written in the tick he goes, so a test that looks at the shot itself
    // still sees 0.
    EXPECT_EQ(game.play().ride.hits, 1);
    EXPECT_EQ(driver.first_tick_of(panel_line("hits", 1, kHitsColumn), appeared), driver.tick());
    EXPECT_EQ(game.play().ride.score, 0);
}

// ---- Granny -------------------------------------------------------------------------------

TEST(Choochoo, GrannyClickedWithTheButtonHeldHearsDontShootAgainAndAgain) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    game.run_until_play();
    // Waits for one particular event among several, so it is given more ticks than the default.
    ASSERT_EQ(game.run_until_event([](int e) { return e == kFriend; }, 60000), kFriend);
    // A copy, not a reference: it must keep the score and pops from before the click.
    const choochoo::TrainRide before = game.play().ride;
    const std::string text = choochoo_text("dont_shoot");
    const std::int64_t first = driver.tick() + 1;
    driver.press(100, 150);
    // Her line takes 5 ticks a character plus 40, and with the button still down it starts over as
    // soon as that time is up.
    const std::int64_t again = 5 * length(text) + 40;
    // The press is seen in tick `first`, so this ends exactly on first + 2 * again, where the
    // third saying starts.
    driver.run(2 * again + 1);
    EXPECT_EQ(driver.first_tick_of(message(text), first), first);
    // Each search starts one tick after the last match, so it finds the next saying and proves
    // there was none in between.
    EXPECT_EQ(driver.first_tick_of(message(text), first + 1), first + again);
    EXPECT_EQ(driver.first_tick_of(message(text), first + again + 1), first + 2 * again);
    EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(kSayDontShoot), first + 2 * again), first + 2 * again);
    // while she speaks, the mouth has Granny's sprite
    driver.run(2);
    EXPECT_EQ(sprite(game, kEventSprite).x, kMouthPlace.x);
    driver.release();
    ASSERT_TRUE(game.run_until_event_gone());
    EXPECT_EQ(game.play().ride.score, before.score);
    EXPECT_EQ(game.play().ride.hits, before.hits);
    // after her, the message line is left blank
    std::string last_on_line;
    for (const std::string& line : driver.trace()) {
        // Keeps the latest text written on row 24 and cuts off what precedes "text", which leaves
        // it in the form message() gives.
        if (line.find(" 24 \"") != std::string::npos) last_on_line = line.substr(line.find(" text ") + 1);
    }
    EXPECT_EQ(last_on_line, message(std::string(kMessageBlank, ' ')));
}

// ---- a whole game ---------------------------------------------------------------------------

// Plays until the summary: every shoe caught, every rascal popped only after
// he fired (20 points and a pop each), Granny left alone. Returns the shoes
// caught and the score, as the test counted them.
struct Tally {
    int shoes = 0;
    int score = 0;
};

// The tally is kept apart from the game's own numbers so that the caller can compare the two. Each
// round handles one event from its appearance until it is gone.
Tally play_to_the_summary(ChoochooGame& game) {
    GameDriver& driver = game.driver();
    Tally tally;
    const std::string dead = message(choochoo_text("dead"));
    while (driver.first_tick_of(dead) < 0) {
        // Sets the mouse away from the last shoes; men need no aim, so the click below works from
        // here too.
        game.aim_away();
        const bool next = driver.run_until([&] {
            // Searches from the current tick, so it notices the summary's first line in the tick
            // it appears. That has to end the wait, because no further event would come.
            return driver.first_tick_of(dead, driver.tick()) >= 0 ||
                   (game.event().active && game.event().click_kind != 0 && game.event().number != kFriend);
        });
        // Without this a wait that ran out would go on to click on nothing.
        if (!next) break;
        if (driver.first_tick_of(dead, driver.tick()) >= 0) break;
        if (is_shoes(game.event().number)) {
            game.aim_at_event();
            tally.shoes += 1;
            tally.score += 40;
        } else {
            // Waiting for his shot makes the man cost a pop; clicking him afterwards still earns
            // his 20 points. Without the pops the game would not come to its end.
            driver.run_until([&] { return game.play().ride.fired; });
            tally.score += 20;
        }
        driver.press(driver.input().mouse_x, driver.input().mouse_y);
        driver.step();
        driver.release();
        // Until the event is gone the next round would take it for a new one and count it twice.
        game.run_until_event_gone();
    }
    return tally;
}

TEST(Choochoo, AWholeGameEndsWithItsSummaryAndPlayingAgainStartsAfresh) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    driver.run_until_trace(message(choochoo_text("lost_shoes")));
    // Taken while the panel shows zeros, as the picture to compare with after playing again.
    const std::vector<std::uint32_t> fresh_panel = panel_pixels(driver.frame());

    const Tally tally = play_to_the_summary(game);
    ASSERT_GT(tally.shoes, 0);
    // More than the shoes alone can give, so at least one man was scored too.
    ASSERT_GT(tally.score, 40 * tally.shoes);
    EXPECT_EQ(game.play().ride.hits, game.play().lives);
    // Each of the 10 pops goes with a man worth 20 points, so 3 shoes, for example, would make 3 *
    // 40 + 10 * 20 = 320.
    EXPECT_EQ(game.play().ride.score, tally.score);
    EXPECT_EQ(game.play().ride.shoes, tally.shoes);
    EXPECT_EQ(driver.first_tick_of("pointer show"), -1) << "the pointer stays hidden during play";

    std::int64_t tick = driver.first_tick_of(message(choochoo_text("dead")));
    // Each row's `ticks` is how long its line stays, so the start of the next line is the running
    // sum. Spoken lines depend on their length, "dead" at 4 ticks a character and the others at 3;
    // the silent ones have fixed times.
    const struct {
        std::string text;
        std::int32_t sound;  // 0: shown without a voice
        std::int32_t ticks;
    } summary[] = {
        {choochoo_text("dead"), kSayDead, 4 * length(choochoo_text("dead")) + 60},
        {choochoo_text("count_shoes"), kSayCountShoes, 3 * length(choochoo_text("count_shoes")) + 60},
        {choochoo_text("shot_n", tally.shoes), 0, 80},
        {choochoo_text("scored_n", tally.score), 0, 80},
        {choochoo_text("not_bad"), kSayNotBad, 3 * length(choochoo_text("not_bad")) + 50},
        {choochoo_text("play_again"), kSayPlayAgain, 3 * length(choochoo_text("play_again")) + 50},
        {choochoo_text("yes_no"), 0, 40},
    };
    for (const auto& line : summary) {
        EXPECT_EQ(driver.run_until_trace(message(line.text)), tick) << line.text;
        if (line.sound != 0) {
            EXPECT_EQ(driver.first_tick_of("sound " + std::to_string(line.sound), tick), tick) << line.text;
        } else {
            EXPECT_TRUE(driver.events_between(tick, tick).size() == 2) << line.text << ": cleared and shown, no sound";
        }
        tick += line.ticks;
    }
    // The spoken parts yield every tick again, whatever the speed of play was.
    EXPECT_EQ(game.engine().clock.yield_interval, 1);
    EXPECT_FALSE(sprite(game, kSightSprite).shown);
    EXPECT_FALSE(game.engine().rt.pointer.shown);

    // Both buttons answer nothing; the left alone is yes.
    driver.run(tick - driver.tick());
    // Buttons are bits, 1 for left and 2 for right, so 3 is both together.
    driver.click(100, 100, 3);
    driver.run(5);
    const std::int64_t yes = driver.tick() + 1;
    driver.click(100, 100, 1);
    // The introduction must begin in the same tick the answer is read, with no pause between.
    EXPECT_EQ(driver.run_until_trace(message(choochoo_text("lost_shoes"))), yes);
    EXPECT_EQ(driver.first_tick_of(score_line(0), yes), yes);
    EXPECT_EQ(game.play().ride.score, 0);
    EXPECT_EQ(game.play().ride.hits, 0);
    EXPECT_EQ(game.play().ride.shoes, 0);
    // The padded lines leave no digit of the old numbers behind.
    EXPECT_EQ(panel_pixels(driver.frame()), fresh_panel);
}

TEST(Choochoo, NoAtThePlayAgainQuestionLeavesForTheMenu) {
    // With one life the first man who fires ends the game, which brings the question up soon.
    ChoochooGame game(ChoochooGame::kSeed, {{"lives", "1"}});
    GameDriver& driver = game.driver();
    game.run_until_play();
    game.aim_away();
    const std::int64_t asked = driver.run_until_trace(message(choochoo_text("yes_no")), 60000);
    ASSERT_GT(asked, 0);
    EXPECT_EQ(game.play().ride.hits, 1);
    driver.run(40);
    // The button goes down at asked + 40 and is seen by the next step, which gives the 41 below.
    driver.press(100, 100, 2);
    const std::int64_t menu = driver.run_until_trace("state 2");
    const std::int64_t no = driver.first_tick_of("fade 3", asked);
    EXPECT_EQ(no, asked + 41);  // the answer is read once "yes_no" has shown for 40 ticks
    // The fade takes 30 ticks before the menu's state starts.
    EXPECT_EQ(menu, no + 30);
}

TEST(Choochoo, TheRightButtonDuringPlayLeavesForTheMenu) {
    ChoochooGame game;
    GameDriver& driver = game.driver();
    const std::int64_t playing = game.run_until_play();
    // In this game shoes come at once: the button is read again when Mummy
    // has called them out.
    ASSERT_TRUE(is_shoes(game.event().number));
    driver.run(10);
    // The button is held from here through the remaining 30 ticks of the call, so it is still down
    // when it is read.
    driver.press(100, 100, 2);
    const std::int64_t menu = driver.run_until_trace("state 2");
    const std::int64_t left = driver.first_tick_of("fade 3", playing);
    // The press 10 ticks into play has no effect until the 40 ticks of the call are over.
    EXPECT_EQ(left, playing + 40);
    EXPECT_EQ(menu, left + 30);
    EXPECT_EQ(driver.first_tick_of("pointer show"), -1);
}

}  // namespace
}  // namespace quobble::test
