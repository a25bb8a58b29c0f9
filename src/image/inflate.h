// zlib (RFC 1950) streams of deflate (RFC 1951) data, decoded into a buffer of
// fixed capacity. No allocation.
//
// Only the two header bytes are checked (compression method 8 and the
// header check); the window size, the preset-dictionary flag and the level are
// not, and the Adler-32 checksum after the data is neither read nor checked.
// Incomplete literal/length and distance codes are refused unless they hold a
// single symbol. After a failure the output may hold partial data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

// Returns the number of bytes written (0 or more), or -1 for any error,
// including a stream that would write more than `capacity` bytes.
std::int64_t inflate_zlib(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                          std::size_t capacity);

// The same decoder reading every Huffman code a bit at a time, without lookup
// tables: the plain statement of what inflate_zlib must do. It gives the same
// result as inflate_zlib for every input; tests and the fuzzer hold the two
// against each other.
std::int64_t inflate_zlib_bitwise(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                  std::size_t capacity);

}  // namespace quobble
