// The two kinds of deflate block that carry their own layout: stored blocks
// and the header of a block with dynamic codes (RFC 1951, 3.2.4 and 3.2.7).
#pragma once

#include "image/inflate_codes.h"

namespace quobble {

// Reads a stored block's LEN and NLEN into `length`. False, with the error
// recorded, when they disagree or the input holds fewer than LEN bytes after
// them.
bool start_stored_block(InflateState& state, std::size_t& length);

// Copies up to `left` bytes of a started stored block, as many as the output
// has room for, and returns how many it copied.
std::size_t copy_stored_bytes(InflateState& state, std::size_t left);

// How the code lengths of a dynamic block are read: through a lookup table
// of the code-length code, or a bit at a time (the plain form, kept for the
// reference decoder).
enum class LengthReading { with_lookup, bitwise };

// Reads a dynamic block's code lengths and builds its two codes into
// `codes.literals` and `codes.distances` (not the lookups). Says what is
// wrong when the header is invalid or cut short.
InflateError read_dynamic_codes(BitReader& reader, BlockCodes& codes, LengthReading reading);

}  // namespace quobble
