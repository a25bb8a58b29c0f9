// Canonical Huffman codes (RFC 1951, 3.2.2) kept as counts per code length and
// the symbols in code order, and decoded a bit at a time. This is the plain
// form of the code: every other way of decoding must agree with it.
#pragma once

#include <cstdint>

#include "image/bit_reader.h"
#include "image/deflate_format.h"

namespace quobble {

inline constexpr int kMaxSymbols = 320;

struct HuffmanTable {
    std::int16_t count[kMaxCodeBits + 1] = {};  // count[n]: symbols with an n-bit code; count[0]: unused symbols
    // By code length, then by symbol value. Only the entries a build writes
    // are ever read, so a table made per block is not cleared first.
    std::int16_t symbol[kMaxSymbols];
};

// Builds `table` from `lengths[0..symbols)`. Returns 0 for a complete code (or
// one with no symbols at all), the code space left over (> 0) for an
// incomplete code, and a negative number for an over-subscribed one.
constexpr int build_huffman_table(HuffmanTable& table, const std::uint8_t* lengths, int symbols) {
    // Counted four ways, one symbol in four each: consecutive symbols often
    // share a length, and one array would make each increment wait for the
    // store of the one before.
    constexpr int kWays = 4;
    int counts[kWays][kMaxCodeBits + 1] = {};
    int s = 0;
    for (; s + kWays <= symbols; s += kWays) {
        for (int way = 0; way < kWays; ++way) ++counts[way][lengths[s + way]];
    }
    for (; s < symbols; ++s) ++counts[0][lengths[s]];
    for (int length = 0; length <= kMaxCodeBits; ++length) {
        table.count[length] = static_cast<std::int16_t>(counts[0][length] + counts[1][length] + counts[2][length] +
                                                        counts[3][length]);
    }
    if (table.count[0] == symbols) return 0;

    // Each length doubles the code space; the codes of that length use up
    // part of it.
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        left = left * 2 - table.count[length];
        if (left < 0) return left;
    }

    int offset[kMaxCodeBits + 1] = {};
    for (int length = 1; length < kMaxCodeBits; ++length) offset[length + 1] = offset[length] + table.count[length];
    for (int symbol = 0; symbol < symbols; ++symbol) {
        if (lengths[symbol] != 0) table.symbol[offset[lengths[symbol]]++] = static_cast<std::int16_t>(symbol);
    }
    return left;
}

// Decodes one symbol bit by bit: the codes of one length are consecutive
// numbers, and `first` is the first code of the current length. Returns -1
// when no code matches within 15 bits or the input runs out.
inline int decode_symbol(BitReader& reader, const HuffmanTable& table) {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        if (!need_bits(reader, 1)) return -1;
        code |= static_cast<int>(reader.buffer & 1);
        drop_bits(reader, 1);
        const int count = table.count[length];
        if (code - count < first) return table.symbol[index + (code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

}  // namespace quobble
