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

// Everything a decoder works with. `output` is either the whole output or a
// window over it that keeps at least the last kMaxDistance bytes written
// before `output[written]`; `behind` counts the bytes of the stream that
// were written before `output[0]`, so that a match may reach back that far.
struct InflateState {
    BitReader reader;
    std::uint8_t* output = nullptr;
    std::size_t written = 0;
    std::size_t capacity = 0;
    std::size_t behind = 0;
    // Input bytes still to come after `reader.end`: while there are any, a
    // step that could need bytes beyond it waits for them instead of
    // failing.
    std::size_t input_to_come = 0;
    InflateError error = InflateError::None;  // the first fault met
    FastLoop fast_loop = FastLoop::widest_available;
};

// The most input bytes one symbol of a block's data takes: with the code
// and the extra bits of a length and a distance, at most 48 bits, and less
// than one word of input.
inline constexpr std::size_t kSymbolInputBytes = 8;

// How far back a match may reach (RFC 1951, 3.2.5: distance code 29 with all
// 13 extra bits set).
inline constexpr std::size_t kMaxDistance = 32768;

// Bytes of the stream written so far: the furthest back a match can reach.
inline std::size_t reach(const InflateState& state) { return state.behind + state.written; }

// How a run of a block's symbols ended.
enum class CodesEnd {
    end_of_block,
    output_full,  // stopped at a symbol boundary or in a match (see PendingMatch); can go on with more room
    input_low,    // stopped at a symbol boundary, fewer than kSymbolInputBytes left, and more input follows
    failed,       // the error is recorded in the state
};

// The part of a match that did not fit in the output.
struct PendingMatch {
    std::size_t length = 0;
    std::size_t distance = 0;
};

// Records the fault (the first one stands) and gives the failure result -1.
inline int fail(InflateState& state, InflateError error) {
    if (state.error == InflateError::None) state.error = error;
    return -1;
}

// The same for the steps that answer true or false.
inline bool refuse(InflateState& state, InflateError error) {
    fail(state, error);
    return false;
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

// The meanings of every symbol worked out once, so that building a block's
// lookups reads each from a table.
template <int Symbols>
struct SymbolMeanings {
    LookupEntry of[Symbols];
};
template <int Symbols>
constexpr SymbolMeanings<Symbols> make_symbol_meanings(LookupEntry (*meaning)(int)) {
    SymbolMeanings<Symbols> meanings{};
    for (int symbol = 0; symbol < Symbols; ++symbol) meanings.of[symbol] = meaning(symbol);
    return meanings;
}
inline constexpr auto kLiteralMeanings = make_symbol_meanings<kFixedLiteralCodes>(literal_symbol_meaning);
inline constexpr auto kDistanceMeanings = make_symbol_meanings<kMaxDistanceCodes + 2>(distance_symbol_meaning);

// Fills the lookup tables of `codes` from its Huffman tables.
constexpr void build_block_lookups(BlockCodes& codes) {
    build_lookup(codes.literal_lookup, codes.literals, [](int symbol) { return kLiteralMeanings.of[symbol]; });
    build_lookup(codes.distance_lookup, codes.distances, [](int symbol) { return kDistanceMeanings.of[symbol]; });
}

// Decodes symbols a bit at a time until the end-of-block code. Returns 0 at
// the end of the block, -1 on any error, including a full output.
int inflate_codes(InflateState& state, const HuffmanTable& literals, const HuffmanTable& distances);

// The same symbols as inflate_codes, through the lookup tables: several
// literals per refill of the bit buffer and matches copied a word at a time
// while input and output have room to spare, then symbol by symbol with exact
// bounds checks near their ends. When the output is full it stops, with
// what is left of a match in `pending`, and may be called again with more
// room (`pending` is copied first). When more input follows, it stops
// before a symbol that might reach past the input it holds.
CodesEnd inflate_codes_fast(InflateState& state, const BlockCodes& codes, PendingMatch& pending);

}  // namespace quobble
