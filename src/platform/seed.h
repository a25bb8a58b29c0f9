// A seed for the random generator that differs from run to run.
#pragma once

#include <cstdint>

namespace quobble {

// Low 32 bits of a high-resolution monotonic clock, XOR a millisecond tick
// count, XOR the process id times 0x9E3779B1 (mod 2^32).
std::uint32_t make_seed();

}  // namespace quobble
