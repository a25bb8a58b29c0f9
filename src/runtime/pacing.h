// The tick scheduler: 50 ticks per second on average, whatever the display
// rate, driven by a monotonic counter and its frequency. Pure arithmetic on a
// small struct, so a test can drive it with a simulated clock.
//
// One pass of the host loop, after the window events are handled:
//     const PassResult pass = run_pass(pacer, read_counter(), [&] { run one tick; return quit; });
//     if (pass.quit) end the program (no frame for that tick);
//     if (pass.ticks > 0) compose and present a frame;
//     wait up to sleep_before_next(pacer, read_counter()) ms, waking early on input
//     (or, with a timer that never wakes early, once for wait_until_next ms).
#pragma once

#include <cstdint>

namespace quobble {

inline constexpr std::uint64_t kTicksPerSecond = 50;
inline constexpr std::uint32_t kMaxTicksPerPass = 5;
inline constexpr std::uint64_t kMaxBacklogPeriods = 10;

struct Pacer {
    std::uint64_t frequency = 1;  // counter units per second, at least 1
    std::uint64_t period = 1;     // counter units per tick, at least 1
    std::uint64_t next = 0;       // counter value at which the next tick is due
};

// The first tick is due at once.
Pacer start_pacer(std::uint64_t frequency, std::uint64_t now);

// How many ticks are due at `now`, at most five per pass. The counter is read
// once per pass, not once per tick.
std::uint32_t ticks_due(const Pacer& pacer, std::uint64_t now);

// After a pass that ran `ticks_run` ticks: the schedule moves on by whole
// periods; if it is still more than ten periods behind, the backlog is dropped
// and the schedule restarts from `now`, so a stall never turns into a burst.
void end_pass(Pacer& pacer, std::uint64_t now, std::uint32_t ticks_run);

// Milliseconds to wait before the next pass, read with a fresh counter value:
// one short of the due time so timer jitter cannot delay a tick, and 0 (no
// wait) when the next tick is due in less than 2 ms or already due.
std::uint32_t sleep_before_next(const Pacer& pacer, std::uint64_t now);

// Milliseconds until the next tick is due, rounded up, read with a fresh
// counter value; 0 when a tick is due already. One wait this long reaches the
// due time, so a host whose timer never wakes early sleeps once per tick
// instead of napping towards it. A tick that starts up to a millisecond late
// does not move the schedule, which advances by whole periods.
std::uint32_t wait_until_next(const Pacer& pacer, std::uint64_t now);

struct PassResult {
    std::uint32_t ticks = 0;  // ticks run in this pass
    bool quit = false;        // a tick asked to end the program
};

// Runs the due ticks one by one; `run_tick` returns true when the game asks to
// end, which stops the pass at once.
template <typename RunTick>
PassResult run_pass(Pacer& pacer, std::uint64_t now, RunTick&& run_tick) {
    PassResult result;
    const std::uint32_t due = ticks_due(pacer, now);
    while (result.ticks < due) {
        const bool quit = run_tick();
        result.ticks += 1;
        if (quit) {
            pacer.next += result.ticks * pacer.period;
            result.quit = true;
            return result;
        }
    }
    end_pass(pacer, now, result.ticks);
    return result;
}

}  // namespace quobble
