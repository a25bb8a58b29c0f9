// The 32-bit xorshift generator behind every random choice of the games.
#pragma once

#include <cstdint>

namespace quobble {

struct Random {
    std::uint32_t state = 1;
};

struct Runtime;

void seed_random(Random& random, std::uint32_t seed);  // state = seed | 1, never 0
std::uint32_t step_random(Random& random);
std::int32_t random_upto(Runtime& rt, std::int32_t n);  // steps, then 0..n; 0 when n <= 0

}  // namespace quobble
