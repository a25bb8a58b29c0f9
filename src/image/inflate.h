// zlib (RFC 1950) streams of deflate (RFC 1951) data, decoded into a buffer of
// fixed capacity. No allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

// Returns the number of bytes written (0 or more), or -1 for any error,
// including a stream that would write more than `capacity` bytes.
std::int64_t inflate_zlib(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                          std::size_t capacity);

}  // namespace quobble
