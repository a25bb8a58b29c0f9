// PNG pictures decoded to 32-bit 0xAARRGGBB pixels, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

// On success returns width x height pixels allocated with alloc_zeroed (the
// caller owns them, release with free_block) and stores width and height.
// On failure returns null, allocates nothing and leaves the outs untouched.
std::uint32_t* decode_png(const std::uint8_t* bytes, std::size_t length, std::int32_t* width,
                          std::int32_t* height);

}  // namespace quobble
