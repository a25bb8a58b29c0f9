// Text keys with the placeholders {troll}, {n} and {score}, expanded into a
// ring of four buffers: a result stays valid until four more expansions.
#pragma once

#include <cstdint>

#include "files/config.h"

namespace quobble {

inline constexpr int kTextRingBuffers = 4;
inline constexpr int kTextBufferSize = 256;

struct TextRing {
    char buffers[kTextRingBuffers][kTextBufferSize] = {};
    std::uint32_t index = 0;
};

const char* format_text(TextRing& ring, const ConfigTable& table, const char* key, const char* troll,
                        std::int32_t n);

}  // namespace quobble
