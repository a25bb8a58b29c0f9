#include "platform/seed.h"

#include <time.h>
#include <unistd.h>

namespace quobble {

namespace {

std::uint64_t monotonic_nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

std::uint32_t make_seed() {
    const std::uint64_t nanoseconds = monotonic_nanoseconds();
    const auto clock_bits = static_cast<std::uint32_t>(nanoseconds);
    // Milliseconds since boot, as a 32-bit tick count that wraps.
    const auto tick_count = static_cast<std::uint32_t>(nanoseconds / 1000000u);
    // Two instances started within the same millisecond still differ by process.
    const std::uint32_t process = static_cast<std::uint32_t>(getpid()) * 0x9E3779B1u;
    return clock_bits ^ tick_count ^ process;
}

}  // namespace quobble
