// The events outside the train, played step by step as the play loop does:
// `speed` steps a tick, the buttons fixed for the whole tick. The expected
// ticks are worked out from the event table by hand (a frame shows for
// `limit` steps, so at speed 40 a limit of 1800 is 45 ticks).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/choochoo/choochoo_events.h"
#include "games/choochoo/choochoo_layout.h"
#include "runtime/runtime.h"

namespace quobble::choochoo {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Plays one event from its start to its end, `speed` steps a tick, with the
// left button held on ticks [click_from, click_until). A man shot, the friend
// clicked and shoes caught are handled as the script handles them, minus the
// drawing and the waits.
struct EventRun {
    std::vector<std::int32_t> frames;  // the frame shown at each step
    std::int32_t shot_tick = -1;       // the tick whose step played the shot sound (-1: none)
    std::int32_t shots = 0;            // shot sounds played
    std::int32_t end_tick = -1;        // the tick whose step ended the event
    std::int32_t hit_tick = -1;        // the tick whose pass counted a hit
    std::int32_t dont_shoots = 0;      // steps on which the friend was clicked
};

EventRun play_event(TrainRide& ride, std::int32_t number, std::int32_t speed, const Runtime& rt,
                    std::int32_t click_from = -1, std::int32_t click_until = -1) {
    EventRun run;
    start_event(ride, number);
    if (is_shoes(number)) shoes_announced(ride);
    for (std::int32_t tick = 0; tick < 20000 && ride.event.active; ++tick) {
        const std::int32_t buttons = tick >= click_from && tick < click_until ? 1 : 0;
        const auto show = [&](const StepShow& step) {
            run.frames.push_back(step.frame);
            if (step.shot) {
                if (run.shot_tick < 0) run.shot_tick = tick;
                ++run.shots;
            }
            if (step.ended) run.end_tick = tick;
        };
        const auto react = [&](Click click) {
            switch (click) {
                case Click::man_shot: shoot_man(ride); break;
                case Click::dont_shoot: ++run.dont_shoots; break;
                case Click::shoe_caught:
                    catch_shoes(ride);
                    run.end_tick = tick;
                    break;
                case Click::nothing: break;
            }
        };
        for (std::int32_t pass = 0; pass < speed && ride.event.active; ++pass) {
            if (step_and_click(ride, buttons, rt, show, react)) run.hit_tick = tick;
        }
    }
    return run;
}

class ChoochooEvents : public ::testing::Test {
protected:
    std::unique_ptr<Runtime> rt_ = std::make_unique<Runtime>();
    TrainRide ride_;
};

// ---- timing ------------------------------------------------------------------------------

struct Timing {
    std::int32_t event;
    std::int32_t speed;
    std::vector<std::int32_t> frames;  // shown in this order
    std::int32_t steps_per_frame;
    std::int32_t shot_tick;  // -1: no sound
    std::int32_t end_tick;
};

void PrintTo(const Timing& t, std::ostream* out) { *out << "event " << t.event << " at speed " << t.speed; }

class EventTiming : public ChoochooEvents, public ::testing::WithParamInterface<Timing> {};

TEST_P(EventTiming, FramesFollowTheTableAndTheSoundComesOnItsFrame) {
    const Timing& t = GetParam();
    const EventRun run = play_event(ride_, t.event, t.speed, *rt_);
    std::vector<std::int32_t> expected;
    for (const std::int32_t frame : t.frames) expected.insert(expected.end(), t.steps_per_frame, frame);
    expected.push_back(kEvents[t.event].end_frame);  // the ending step shows it for no tick, then hides it
    EXPECT_EQ(run.frames, expected);
    EXPECT_EQ(run.shot_tick, t.shot_tick);
    EXPECT_EQ(run.shots, t.shot_tick < 0 ? 0 : 1);
    EXPECT_EQ(run.end_tick, t.end_tick);
    EXPECT_FALSE(ride_.event.active);
    EXPECT_EQ(ride_.event.click_kind, 0);
    EXPECT_EQ(ride_.last_event, t.event);
}

INSTANTIATE_TEST_SUITE_P(
    Speed40AndSpeed1, EventTiming,
    ::testing::Values(
        // The cowboy and the terminator fire 45 ticks after they appear, the policeman after 75.
        Timing{1, 40, {14, 15, 16}, 1800, 45, 135}, Timing{2, 40, {17, 18, 19}, 1800, 45, 135},
        Timing{3, 40, {20, 21, 22, 23}, 1000, 75, 100}, Timing{4, 40, {24, 25, 26}, 600, 30, 45},
        // A shoe frame is 32.5 ticks: the ending step is the 3901st, in tick 97.
        Timing{5, 40, {6, 7, 8}, 1300, -1, 97}, Timing{6, 40, {9, 10, 11}, 1300, -1, 97},
        Timing{7, 40, {6, 7, 8}, 1300, -1, 97}, Timing{8, 40, {9, 10, 11}, 1300, -1, 97},
        // At speed 1 a frame lasts as many ticks as its limit.
        Timing{1, 1, {14, 15, 16}, 1800, 1800, 5400}, Timing{2, 1, {17, 18, 19}, 1800, 1800, 5400},
        Timing{3, 1, {20, 21, 22, 23}, 1000, 3000, 4000}, Timing{4, 1, {24, 25, 26}, 600, 1200, 1800},
        Timing{5, 1, {6, 7, 8}, 1300, -1, 3900}, Timing{8, 1, {9, 10, 11}, 1300, -1, 3900}));

// ---- shooting the men --------------------------------------------------------------------

struct Shooting {
    std::int32_t event;
    std::int32_t speed;
    std::int32_t click_tick;  // -1: never shot
    std::int32_t score;
    bool hit;
    std::int32_t end_tick;
};

void PrintTo(const Shooting& s, std::ostream* out) {
    *out << "event " << s.event << " at speed " << s.speed << " shot at tick " << s.click_tick;
}

class ShootingMen : public ChoochooEvents, public ::testing::WithParamInterface<Shooting> {};

TEST_P(ShootingMen, PointsForEveryShotAHitForEveryManWhoFired) {
    const Shooting& s = GetParam();
    const EventRun run = play_event(ride_, s.event, s.speed, *rt_, s.click_tick, s.click_tick + 1);
    EXPECT_EQ(ride_.score, s.score);
    EXPECT_EQ(ride_.hits, s.hit ? 1 : 0);
    EXPECT_EQ(run.end_tick, s.end_tick);
    EXPECT_EQ(run.hit_tick, s.hit ? s.end_tick : -1);  // the hit counts when he goes, not when he fires
    EXPECT_FALSE(ride_.fired);
    EXPECT_EQ(ride_.shoes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Speed40AndSpeed1, ShootingMen,
    ::testing::Values(
        // Shot on his first step, on the last tick before he fires, on the tick he fires, later.
        Shooting{1, 40, 0, 20, false, 0}, Shooting{1, 40, 44, 20, false, 44}, Shooting{1, 40, 45, 20, true, 45},
        Shooting{1, 40, 100, 20, true, 100}, Shooting{1, 40, -1, 0, true, 135},
        Shooting{2, 40, 44, 20, false, 44}, Shooting{2, 40, 45, 20, true, 45},
        Shooting{3, 40, 74, 20, false, 74}, Shooting{3, 40, 75, 20, true, 75}, Shooting{3, 40, -1, 0, true, 100},
        Shooting{1, 1, 1799, 20, false, 1800}, Shooting{1, 1, 1800, 20, true, 1801},
        Shooting{3, 1, 2999, 20, false, 3000}, Shooting{3, 1, 3000, 20, true, 3001},
        Shooting{2, 1, -1, 0, true, 5400}));

// A man shot at speed 1 goes on the step after the shot (the next tick); at
// speed 40 the next step comes in the same tick. The table above shows both.

TEST_F(ChoochooEvents, AManShotShowsHisEndFrameOnceAndIsHidden) {
    start_event(ride_, 1);
    step_event(ride_);
    ASSERT_EQ(test_click(ride_, 1, *rt_), Click::man_shot);
    shoot_man(ride_);
    EXPECT_TRUE(ride_.event.active);  // still there until his next step
    const StepShow show = step_event(ride_);
    EXPECT_EQ(show.frame, 17);
    EXPECT_FALSE(show.shot);
    EXPECT_TRUE(show.ended);
    EXPECT_FALSE(count_hit(ride_));
}

// ---- the friend -------------------------------------------------------------------------

TEST_F(ChoochooEvents, FriendClickedAtEveryStepStaysAndScoresNothing) {
    for (const std::int32_t speed : {40, 1}) {
        TrainRide ride;
        const EventRun run = play_event(ride, kFriend, speed, *rt_, 0, 100000);
        EXPECT_EQ(run.dont_shoots, 3 * 600) << "speed " << speed;
        EXPECT_EQ(run.end_tick, speed == 40 ? 45 : 1800);
        EXPECT_EQ(ride.score, 0);
        EXPECT_EQ(ride.hits, 0);
        EXPECT_EQ(run.shots, 1);  // her bang, once
        EXPECT_FALSE(ride.fired);
    }
}

TEST_F(ChoochooEvents, FriendBangsOnceEachTimeSheShows) {
    for (int appearance = 0; appearance < 3; ++appearance) {
        const EventRun run = play_event(ride_, kFriend, 40, *rt_);
        EXPECT_EQ(run.shots, 1) << appearance;
        EXPECT_EQ(run.shot_tick, 30);
        EXPECT_EQ(ride_.hits, 0);
    }
}

// ---- shoes ---------------------------------------------------------------------------

class ShoeCatching : public ChoochooEvents {
protected:
    void SetUp() override {
        // A shoe frame opaque on its left half only, and a solid 3x3 sight.
        shoe_pixels_.assign(20 * 10, 0x00FFFFFFu);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) shoe_pixels_[static_cast<std::size_t>(y * 20 + x)] = kOpaque | 0x884400;
        }
        sight_pixels_.assign(9, kOpaque);
        for (int k = 1; k <= kLastFrame; ++k) rt_->screens.frames[k] = Image{20, 10, shoe_pixels_.data()};
        rt_->screens.frames[kSightFrame] = Image{3, 3, sight_pixels_.data()};
        rt_->screens.frame_count = kLastFrame;
    }
    // The event sprite where the script shows it; the sight at (x, y).
    void show_shoe_and_sight(std::int32_t x, std::int32_t y) {
        show_sprite(*rt_, kEventSprite, 100, 50, ride_.event.frame);
        show_sprite(*rt_, kSightSprite, x, y, kSightFrame);
    }
    std::vector<std::uint32_t> shoe_pixels_, sight_pixels_;
};

TEST_F(ShoeCatching, CaughtOnlyWhereTheSightOverlapsTheShoesPixels) {
    start_event(ride_, 6);
    step_event(ride_);
    show_shoe_and_sight(100, 50);
    EXPECT_EQ(test_click(ride_, 1, *rt_), Click::nothing) << "not before Mummy has called them out";
    shoes_announced(ride_);
    struct Aim {
        std::int32_t x, y, buttons;
        Click click;
    } const aims[] = {
        {100, 50, 1, Click::shoe_caught},  // on the shoe
        {109, 59, 1, Click::shoe_caught},  // one corner pixel on the shoe's last opaque pixel
        {108, 50, 0, Click::nothing},      // on the shoe, but no button
        {108, 50, 3, Click::nothing},      // both buttons
        {108, 50, 2, Click::nothing},      // right button
        {110, 50, 1, Click::nothing},      // over the transparent half of the frame
        {97, 50, 1, Click::nothing},       // just left of it
        {100, 60, 1, Click::nothing},      // just below it
    };
    for (const Aim& aim : aims) {
        show_shoe_and_sight(aim.x, aim.y);
        EXPECT_EQ(test_click(ride_, aim.buttons, *rt_), aim.click) << aim.x << ", " << aim.y;
    }
    hide_sprite(*rt_, kSightSprite);  // as after the announcement
    EXPECT_EQ(test_click(ride_, 1, *rt_), Click::nothing);
}

TEST_F(ShoeCatching, CaughtShoesEndTheEventAtOnceForFortyPoints) {
    ride_.last_event = 2;
    start_event(ride_, 7);
    shoes_announced(ride_);
    step_event(ride_);
    EXPECT_EQ(ride_.last_event, 2);  // while it runs, the one before is still the last
    show_shoe_and_sight(101, 51);
    ASSERT_EQ(test_click(ride_, 1, *rt_), Click::shoe_caught);
    catch_shoes(ride_);
    EXPECT_FALSE(ride_.event.active);
    EXPECT_EQ(ride_.event.click_kind, 0);
    EXPECT_EQ(ride_.last_event, 7);
    EXPECT_EQ(ride_.score, 40);
    EXPECT_EQ(ride_.shoes, 1);
    EXPECT_FALSE(count_hit(ride_));
    EXPECT_EQ(test_click(ride_, 1, *rt_), Click::nothing);  // nothing showing: a click does nothing
}

// ---- hits, lives and the next event ---------------------------------------------------------

TEST_F(ChoochooEvents, OneLifeEndsTheRideAfterTheFirstManWhoFires) {
    const std::int32_t lives = at_least_one(1);
    play_event(ride_, kFriend, 40, *rt_);
    play_event(ride_, 5, 40, *rt_);
    play_event(ride_, 2, 40, *rt_, 10, 11);  // shot in time
    EXPECT_FALSE(ride_over(ride_, lives));
    start_event(ride_, 3);  // not shot: he fires on step 3001 and goes on step 4001
    std::int32_t steps = 0;
    while (ride_.event.active) {
        step_event(ride_);
        ++steps;
        const bool gone = !ride_.event.active;
        EXPECT_EQ(ride_.fired, steps > 3000) << steps;
        EXPECT_EQ(count_hit(ride_), gone) << steps;
        EXPECT_EQ(ride_over(ride_, lives), gone) << steps;
    }
    EXPECT_EQ(steps, 4001);
    EXPECT_EQ(ride_.hits, 1);
}

TEST_F(ChoochooEvents, SettingsBelowTwoCountAsOne) {
    struct {
        std::int32_t setting, counted;
    } const cases[] = {{-7, 1}, {0, 1}, {1, 1}, {2, 2}, {40, 40}};
    for (const auto& c : cases) EXPECT_EQ(at_least_one(c.setting), c.counted) << c.setting;
}

TEST_F(ChoochooEvents, TheLastEventIsNeverStartedAgainAndAPlayAgainKeepsIt) {
    EXPECT_TRUE(starts_new_event(ride_, 1));  // nothing ran yet
    play_event(ride_, 3, 40, *rt_);
    for (std::int32_t e = 1; e <= kEventCount; ++e) EXPECT_EQ(starts_new_event(ride_, e), e != 3) << e;
    ride_.score = 60;
    ride_.hits = 4;
    ride_.shoes = 2;
    start_ride(ride_);
    EXPECT_EQ(ride_.score, 0);
    EXPECT_EQ(ride_.hits, 0);
    EXPECT_EQ(ride_.shoes, 0);
    EXPECT_FALSE(starts_new_event(ride_, 3));
}

TEST_F(ChoochooEvents, ARideIsOverOnlyWithNothingShowing) {
    ride_.hits = 3;
    EXPECT_TRUE(ride_over(ride_, 3));
    EXPECT_FALSE(ride_over(ride_, 4));
    start_event(ride_, 5);
    EXPECT_FALSE(ride_over(ride_, 3));
}

}  // namespace
}  // namespace quobble::choochoo
