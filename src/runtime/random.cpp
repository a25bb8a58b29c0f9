#include "runtime/random.h"

#include <cstdint>

#include "runtime/runtime.h"

namespace quobble {

void seed_random(Random& random, std::uint32_t seed) { random.state = seed | 1u; }

// Xorshift on 32 bits: from a non-zero state it never reaches 0.
std::uint32_t step_random(Random& random) {
    std::uint32_t state = random.state;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    random.state = state;
    return state;
}

std::int32_t random_upto(Runtime& rt, std::int32_t n) {
    // The generator moves on every call, so the sequence does not depend on n.
    const std::uint32_t value = step_random(rt.random);
    if (n <= 0) return 0;
    return static_cast<std::int32_t>(value % (static_cast<std::uint32_t>(n) + 1u));
}

}  // namespace quobble
