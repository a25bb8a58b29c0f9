// The tick scheduler, driven by a simulated counter.
#include "runtime/pacing.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace quobble {
namespace {

// A host loop on a simulated clock: each pass runs the due ticks, costs
// `work` counter units, then sleeps as long as the scheduler says (or, when
// it says not to wait, polls again after `poll` units).
class SimulatedHost {
public:
    SimulatedHost(std::uint64_t frequency, std::uint64_t work, std::uint64_t poll)
        : frequency_(frequency), work_(work), poll_(poll), pacer_(start_pacer(frequency, 0)) {}

    void run_until(std::uint64_t end) {
        while (now_ < end) pass();
    }

    PassResult pass() {
        const PassResult result = run_pass(pacer_, now_, [&] {
            tick_times.push_back(now_);
            return false;
        });
        if (result.ticks > 0) ++frames;
        now_ += work_;
        const std::uint32_t ms = sleep_before_next(pacer_, now_);
        now_ += ms > 0 ? ms * frequency_ / 1000 : poll_;
        return result;
    }

    void stall(std::uint64_t units) { now_ += units; }
    std::uint64_t now() const { return now_; }
    const Pacer& pacer() const { return pacer_; }

    // Ticks that ran while the clock read [begin, end).
    int ticks_between(std::uint64_t begin, std::uint64_t end) const {
        int count = 0;
        for (std::uint64_t t : tick_times) count += t >= begin && t < end;
        return count;
    }

    std::vector<std::uint64_t> tick_times;
    int frames = 0;

private:
    std::uint64_t frequency_;
    std::uint64_t work_;
    std::uint64_t poll_;
    Pacer pacer_;
    std::uint64_t now_ = 0;
};

TEST(Pacing, TheFirstTickIsDueAtOnce) {
    const Pacer pacer = start_pacer(10'000'000, 123'456);
    EXPECT_EQ(pacer.period, 200'000u);
    EXPECT_EQ(ticks_due(pacer, 123'456), 1u);
    EXPECT_EQ(ticks_due(pacer, 123'455), 0u);
}

TEST(Pacing, SteadyFiftyTicksEverySimulatedSecond) {
    struct Clock {
        std::uint64_t frequency, work, poll;
    };
    // A 10 MHz counter, a nanosecond counter and a coarse millisecond one.
    for (const Clock clock : {Clock{10'000'000, 3'000, 2'500}, Clock{1'000'000'000, 400'000, 100'000},
                              Clock{1'000, 0, 1}}) {
        SimulatedHost host(clock.frequency, clock.work, clock.poll);
        host.run_until(10 * clock.frequency);
        for (std::uint64_t second = 0; second < 9; ++second) {
            EXPECT_EQ(host.ticks_between(second * clock.frequency, (second + 1) * clock.frequency), 50)
                << "f " << clock.frequency << ", second " << second;
        }
        EXPECT_EQ(host.frames, static_cast<int>(host.tick_times.size()))
            << "one tick and one frame per pass when the loop keeps up";
    }
}

TEST(Pacing, AStallRunsFiveTicksThenRestartsFromNow) {
    const std::uint64_t f = 10'000'000;
    SimulatedHost host(f, 3'000, 2'500);
    host.run_until(2 * f);
    const std::size_t before = host.tick_times.size();
    host.stall(3 * f);
    const std::uint64_t stalled_at = host.now();
    const PassResult catch_up = host.pass();
    EXPECT_EQ(catch_up.ticks, 5u);
    EXPECT_FALSE(catch_up.quit);
    EXPECT_EQ(host.pacer().next, stalled_at);  // the rest of the backlog is dropped
    host.run_until(stalled_at + f);
    // No burst of 150: the five, then the normal rate from the stall on.
    EXPECT_EQ(host.ticks_between(stalled_at, stalled_at + f), 5 + 50);
    EXPECT_EQ(host.tick_times.size() - before, 55u);
}

TEST(Pacing, ABacklogOfTenPeriodsIsCaughtUpFiveAtATime) {
    const std::uint64_t period = 200'000;
    Pacer pacer = start_pacer(10'000'000, 0);
    const std::uint64_t now = 15 * period;  // ticks 0..15 are due
    std::vector<std::uint32_t> passes;
    for (std::uint32_t due = ticks_due(pacer, now); due > 0; due = ticks_due(pacer, now)) {
        passes.push_back(due);
        end_pass(pacer, now, due);
    }
    // After the first batch exactly ten periods are still owed: kept.
    EXPECT_EQ(passes, (std::vector<std::uint32_t>{5, 5, 5, 1}));
    EXPECT_EQ(pacer.next, 16 * period);

    Pacer late = start_pacer(10'000'000, 0);
    end_pass(late, 15 * period + 1, ticks_due(late, 15 * period + 1));
    EXPECT_EQ(late.next, 15 * period + 1);  // one unit more than ten periods: dropped
}

TEST(Pacing, AQuittingTickEndsThePassAtOnce) {
    Pacer pacer = start_pacer(1'000, 0);
    int calls = 0;
    const PassResult result = run_pass(pacer, 1'000, [&] { return ++calls == 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(result.ticks, 2u);
    EXPECT_TRUE(result.quit);
}

TEST(Pacing, NothingRunsBeforeTheNextTickIsDue) {
    Pacer pacer = start_pacer(1'000, 0);
    int calls = 0;
    EXPECT_EQ(run_pass(pacer, 0, [&] { return ++calls < 0; }).ticks, 1u);
    const PassResult early = run_pass(pacer, 19, [&] { return ++calls < 0; });
    EXPECT_EQ(early.ticks, 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pacer.next, 20u);
}

TEST(Pacing, SleepIsOneMillisecondShortAndOnlyFromTwo) {
    struct Case {
        std::uint64_t frequency, next, now;
        std::uint32_t ms;
    };
    for (const Case c : {Case{10'000'000, 300'000, 0, 29}, Case{10'000'000, 20'000, 0, 1},
                         Case{10'000'000, 19'999, 0, 0}, Case{10'000'000, 500, 500, 0}, Case{10'000'000, 0, 500, 0},
                         Case{3'000'000'000, 60'000'000, 0, 19}, Case{1'000, 7, 0, 6},
                         Case{1'000'000'000, 1'000'000'000'000'000, 0, 999'999'999},
                         Case{1, std::numeric_limits<std::uint64_t>::max(), 0, std::numeric_limits<std::uint32_t>::max()}}) {
        Pacer pacer = start_pacer(c.frequency, 0);
        pacer.next = c.next;
        EXPECT_EQ(sleep_before_next(pacer, c.now), c.ms) << c.frequency << ": " << c.next << " - " << c.now;
    }
}

TEST(Pacing, ASlowOrMissingCounterStaysDefined) {
    for (std::uint64_t frequency : {0ull, 1ull, 49ull}) {
        Pacer pacer = start_pacer(frequency, 10);
        EXPECT_GE(pacer.period, 1u);
        EXPECT_EQ(ticks_due(pacer, 1'000'000), kMaxTicksPerPass);
        end_pass(pacer, 1'000'000, kMaxTicksPerPass);
        EXPECT_EQ(pacer.next, 1'000'000u);  // far behind: restarted from now
        // A million units ahead at `frequency` units per second (at least 1).
        const std::uint64_t per_second = frequency == 0 ? 1 : frequency;
        EXPECT_EQ(sleep_before_next(pacer, 0), 1'000'000 * 1000 / per_second - 1);
    }
}

}  // namespace
}  // namespace quobble
