// The two kinds of deflate block that carry their own layout: stored blocks
// and the header of a block with dynamic codes (RFC 1951, 3.2.4 and 3.2.7).
#pragma once

#include <algorithm>

#include "image/inflate_codes.h"

namespace quobble {

// The most input a block's header takes, whatever its type: BFINAL and
// BTYPE, then for a dynamic block its three counts, the code-length code
// and every code length with the longest code and the most extra bits, or
// for a stored block LEN and NLEN after at most 7 bits of padding. Reading
// may run a word ahead of the bits it takes. A decoder whose input comes in
// pieces starts a block only with this much in hand.
inline constexpr std::size_t kDynamicHeaderBits =
    3 + 5 + 5 + 4 + kCodeLengthCodes * 3 + (kMaxLiteralCodes + kMaxDistanceCodes) * (kLongestCodeLengthCode + 7);
inline constexpr std::size_t kStoredHeaderBits = 3 + 7 + 32;
inline constexpr std::size_t kBlockHeaderInputBytes =
    (std::max(kDynamicHeaderBits, kStoredHeaderBits) + 7) / 8 + kRefillLoadBytes;

// Reads a stored block's LEN and NLEN into `length`. False, with the error
// recorded, when they disagree, or when the input, with what is still to
// come, holds fewer than LEN bytes after them.
bool start_stored_block(InflateState& state, std::size_t& length);

// Copies up to `left` bytes of a started stored block, as many as the output
// has room for and the input holds, and returns how many it copied.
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
