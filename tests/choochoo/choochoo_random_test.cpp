// Choochoo under random input at speeds 1, 2 and 40: busy spells of moving
// and clicking alternate with quiet ones (long enough for rascals to fire),
// and now and then the right button. After every tick the game's own state
// must keep the rules: pops never beyond the lives, the score growing only by
// 20 and 40 (back to 0 only when a new game starts), never the same event
// twice running and a pause of at least 121 ticks between two events; and
// every run reaches the summary or the menu.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "choochoo_fixture.h"

namespace quobble::test {
namespace {

using namespace choochoo;

struct RandomRun {
    std::int32_t speed;
    std::uint32_t seed;
    std::int64_t ticks;
};

void PrintTo(const RandomRun& run, std::ostream* out) { *out << "speed " << run.speed << ", seed " << run.seed; }

class RandomInput : public ::testing::TestWithParam<RandomRun> {};

TEST_P(RandomInput, KeepsTheRulesAndReachesTheSummaryOrTheMenu) {
    const RandomRun run = GetParam();
    ChoochooGame game(run.seed, {{"speed", std::to_string(run.speed)}, {"lives", "3"}});
    GameDriver& driver = game.driver();
    std::mt19937 random(run.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    const std::string summary = message(choochoo_text("dead"));
    std::int64_t spell_left = 0;
    bool busy = false;
    int last_score = 0, last_number = 0, events = 0, games = 1;
    bool was_active = false;
    std::int64_t ended_at = -1000;
    bool reached_summary = false, reached_menu = false;
    std::size_t seen = 0;  // trace lines read

    for (std::int64_t t = 0; t < run.ticks && driver.running(); ++t) {
        if (spell_left-- <= 0) {
            busy = !busy;
            // Spells are counted in event steps, so that rascals get to fire at
            // every speed: quiet ones mostly outlast a rascal's 1800 steps.
            spell_left = (busy ? between(100, 2000) : between(1000, 8000)) / run.speed + 1;
        }
        if (busy) {
            if (chance(0.3)) driver.move(between(0, 319), between(0, 199));
            driver.press(driver.input().mouse_x, driver.input().mouse_y,
                         chance(0.15) ? 1 : (chance(0.000005 * run.speed) ? 2 : 0));
        } else {
            driver.release();
        }
        driver.step();
        for (; seen < driver.trace().size(); ++seen) {
            const std::string& line = driver.trace()[seen];
            reached_menu = reached_menu || line.ends_with(" state 2");
            reached_summary = reached_summary || line.ends_with(summary);
        }
        if (!game.running()) break;

        const ChoochooPlay& play = game.play();
        const TrainRide& ride = play.ride;
        ASSERT_LE(ride.hits, play.lives) << "tick " << driver.tick();
        ASSERT_GE(ride.hits, 0);
        const int gained = ride.score - last_score;
        if (gained < 0) {
            ASSERT_EQ(ride.score, 0) << "tick " << driver.tick();
            ASSERT_TRUE(reached_summary) << "a new game only after the summary";
            games += 1;
        } else {
            // At most one click counts in a tick: a man shot waits 20 ticks, shoes end their event.
            ASSERT_TRUE(gained == 0 || gained == 20 || gained == 40) << gained << " at tick " << driver.tick();
        }
        last_score = ride.score;

        const bool active = ride.event.active;
        if (active && (!was_active || ride.event.number != last_number)) {
            if (events > 0) {
                EXPECT_NE(ride.event.number, last_number) << "tick " << driver.tick();
                EXPECT_GE(driver.tick() - ended_at, kPauseTicks) << "tick " << driver.tick();
            }
            events += 1;
            last_number = ride.event.number;
        }
        if (was_active && !active) ended_at = driver.tick();
        was_active = active;
        if (!active) {
            EXPECT_EQ(ride.event.click_kind, 0);
        }
        EXPECT_FALSE(game.engine().rt.pointer.shown) << "tick " << driver.tick();
    }
    EXPECT_TRUE(reached_summary || reached_menu) << "after " << driver.tick() << " ticks and " << events << " events, " << (game.running() ? game.play().ride.hits : -1) << " pops";
    EXPECT_GE(events, 3);
    RecordProperty("ticks", static_cast<int>(driver.tick()));
    RecordProperty("events", events);
    RecordProperty("games", games);
    RecordProperty("ended", reached_menu ? "menu" : "summary");
}

INSTANTIATE_TEST_SUITE_P(Speeds1And2And40, RandomInput,
                         ::testing::Values(RandomRun{40, 1, 20000}, RandomRun{40, 2, 20000}, RandomRun{40, 3, 20000},
                                           RandomRun{2, 4, 60000}, RandomRun{2, 5, 60000}, RandomRun{1, 6, 120000},
                                           RandomRun{1, 7, 120000}));

}  // namespace
}  // namespace quobble::test
