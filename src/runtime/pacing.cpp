#include "runtime/pacing.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quobble {

Pacer start_pacer(std::uint64_t frequency, std::uint64_t now) {
    Pacer pacer;
    // A counter slower than 50 Hz could not express a tick; clamping keeps
    // the arithmetic defined (no zero period, no division by zero).
    pacer.frequency = std::max<std::uint64_t>(frequency, 1);
    pacer.period = std::max<std::uint64_t>(pacer.frequency / kTicksPerSecond, 1);
    pacer.next = now;
    return pacer;
}

std::uint32_t ticks_due(const Pacer& pacer, std::uint64_t now) {
    if (now < pacer.next) return 0;
    const std::uint64_t behind = (now - pacer.next) / pacer.period + 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(behind, kMaxTicksPerPass));
}

void end_pass(Pacer& pacer, std::uint64_t now, std::uint32_t ticks_run) {
    pacer.next += static_cast<std::uint64_t>(ticks_run) * pacer.period;
    if (now > pacer.next && now - pacer.next > kMaxBacklogPeriods * pacer.period) pacer.next = now;
}

std::uint32_t sleep_before_next(const Pacer& pacer, std::uint64_t now) {
    if (pacer.next <= now) return 0;
    const std::uint64_t ahead = pacer.next - now;
    // ahead x 1000 / frequency, split so the product cannot overflow.
    const std::uint64_t ms = ahead / pacer.frequency * 1000 + ahead % pacer.frequency * 1000 / pacer.frequency;
    if (ms < 2) return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms - 1, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t wait_until_next(const Pacer& pacer, std::uint64_t now) {
    if (pacer.next <= now) return 0;
    const std::uint64_t ahead = pacer.next - now;
    // ahead x 1000 / frequency rounded up, split so the product cannot overflow.
    const std::uint64_t ms = ahead / pacer.frequency * 1000 +
                             (ahead % pacer.frequency * 1000 + pacer.frequency - 1) / pacer.frequency;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace quobble
