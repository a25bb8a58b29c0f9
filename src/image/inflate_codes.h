// Decoding the compressed data of one deflate block (RFC 1951, 3.2.5) with a
// literal/length code and a distance code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/bit_reader.h"
#include "image/huffman_lookup.h"
#include "image/huffman_table.h"
#include "image/inflate.h"

namespace quobble {

// Everything one inflate call works with; it lives on the call's stack.
struct InflateState {
    BitReader reader;
    std::uint8_t* output = nullptr;
    std::size_t written = 0;
    std::size_t capacity = 0;
    InflateError error = InflateError::None;  // the first fault met
};

// Records the fault (the first one stands) and gives the failure result -1.
inline int fail(InflateState& state, InflateError error) {
    if (state.error == InflateError::None) state.error = error;
    return -1;
}

// A symbol that did not decode: the input ran out under it, or its pattern
// is no symbol the block may hold.
inline int fail_symbol(InflateState& state) {
    return fail(state, state.reader.exhausted ? InflateError::InputEnded : InflateError::InvalidSymbol);
}

// The two codes of a block, in both forms. A dynamic block's codes are made
// on the stack without clearing: each build writes what is read later.
struct BlockCodes {
    HuffmanTable literals;
    HuffmanTable distances;
    LiteralLookup literal_lookup;
    DistanceLookup distance_lookup;
};

// Fills the lookup tables of `codes` from its Huffman tables.
constexpr void build_block_lookups(BlockCodes& codes) {
    build_lookup(codes.literal_lookup, codes.literals, literal_symbol_meaning);
    build_lookup(codes.distance_lookup, codes.distances, distance_symbol_meaning);
}

// Decodes symbols a bit at a time until the end-of-block code. Returns 0 at
// the end of the block, -1 on any error.
int inflate_codes(InflateState& state, const HuffmanTable& literals, const HuffmanTable& distances);

// The same result as inflate_codes, through the lookup tables: several
// literals per refill of the bit buffer and matches copied a word at a time
// while input and output have room to spare, then symbol by symbol with exact
// bounds checks near their ends.
int inflate_codes_fast(InflateState& state, const BlockCodes& codes);

}  // namespace quobble
