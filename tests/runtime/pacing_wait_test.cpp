// The single wait until the next tick, driven by a simulated counter: a host
// that sleeps once per pass for wait_until_next milliseconds, on a timer that
// may wake late but never early, keeps exactly fifty ticks a second and
// wakes about once per tick.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/pacing.h"

namespace quobble {
namespace {

struct WaitingRun {
    std::vector<std::uint64_t> tick_times;
    int passes = 0;
};

// Each pass costs `work` counter units; each wait lasts the asked
// milliseconds plus up to `late_ms` of timer lateness.
WaitingRun run_waiting_host(std::uint64_t frequency, std::uint64_t work, std::uint32_t late_ms, std::uint64_t end) {
    WaitingRun run;
    std::mt19937 random(7);
    Pacer pacer = start_pacer(frequency, 0);
    std::uint64_t now = 0;
    while (now < end) {
        ++run.passes;
        run_pass(pacer, now, [&] {
            run.tick_times.push_back(now);
            return false;
        });
        now += work;
        const std::uint32_t ms = wait_until_next(pacer, now);
        if (ms == 0) continue;
        const std::uint64_t lateness = late_ms ? random() % (late_ms * frequency / 1000 + 1) : 0;
        // The timer counts whole milliseconds, rounded up to the counter.
        now += (ms * frequency + 999) / 1000 + lateness;
    }
    return run;
}

TEST(PacingWait, RoundsUpToReachTheDueTime) {
    Pacer pacer = start_pacer(10'000'000, 0);  // 10'000 counter units a millisecond
    pacer.next = 200'000;
    struct Case {
        std::uint64_t now;
        std::uint32_t ms;
    };
    for (const Case c : {Case{0, 20}, Case{1, 20}, Case{180'000, 2}, Case{189'999, 2}, Case{190'000, 1},
                         Case{199'999, 1}, Case{200'000, 0}, Case{250'000, 0}}) {
        EXPECT_EQ(wait_until_next(pacer, c.now), c.ms) << "now " << c.now;
    }
    // A counter that is not a multiple of a kilohertz: the wait still reaches
    // the due time and overshoots it by less than a millisecond.
    pacer = start_pacer(3'579'545, 0);
    pacer.next = pacer.period;
    for (std::uint64_t now = 0; now < pacer.next; now += 997) {
        const std::uint64_t waited = std::uint64_t{wait_until_next(pacer, now)} * pacer.frequency;
        EXPECT_GE(waited, (pacer.next - now) * 1000) << "now " << now;
        EXPECT_LT(waited, (pacer.next - now) * 1000 + pacer.frequency) << "now " << now;
    }
}

TEST(PacingWait, OneWakeUpPerTickAndExactlyFiftyTicksASecond) {
    struct Clock {
        std::uint64_t frequency, work;
        std::uint32_t late_ms;
    };
    // A 10 MHz counter, a nanosecond counter, the 3.58 MHz power-management
    // timer and a coarse millisecond counter; timers on time and up to 1 or 3
    // milliseconds late.
    for (const Clock clock : {Clock{10'000'000, 3'000, 0}, Clock{1'000'000'000, 400'000, 1},
                              Clock{3'579'545, 5'000, 3}, Clock{1'000, 0, 1}}) {
        const WaitingRun run = run_waiting_host(clock.frequency, clock.work, clock.late_ms, 20 * clock.frequency);
        for (std::uint64_t second = 0; second < 19; ++second) {
            int ticks = 0;
            for (std::uint64_t t : run.tick_times) ticks += t >= second * clock.frequency && t < (second + 1) * clock.frequency;
            EXPECT_EQ(ticks, 50) << "f " << clock.frequency << ", second " << second;
        }
        // Each tick starts at its due time or after it, and never later than
        // the timer's lateness plus the counter's rounding.
        const Pacer pacer = start_pacer(clock.frequency, 0);
        for (std::size_t i = 0; i < run.tick_times.size(); ++i) {
            const std::uint64_t due = i * pacer.period;
            ASSERT_GE(run.tick_times[i], due) << "tick " << i << " ran early";
            EXPECT_LE(run.tick_times[i] - due, clock.work + (clock.late_ms + 1) * clock.frequency / 1000 + 1)
                << "tick " << i << " ran late";
        }
        EXPECT_LE(run.passes, static_cast<int>(run.tick_times.size()) + 1)
            << "f " << clock.frequency << ": a pass without a tick means a wasted wake-up";
    }
}

}  // namespace
}  // namespace quobble
