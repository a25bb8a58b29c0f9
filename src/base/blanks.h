// A text of n spaces (0..40), for blanking text rows: spaces draw full cells
// of the background colour.
#pragma once

#include <cstdint>

namespace quobble {

inline const char* blanks(std::int32_t n) {
    static constexpr char kForty[] = "                                        ";
    constexpr std::int32_t kMax = sizeof kForty - 1;
    if (n < 0) n = 0;
    if (n > kMax) n = kMax;
    return kForty + (kMax - n);
}

}  // namespace quobble
