// Table-driven decoding of a canonical Huffman code: the next `Bits` input
// bits index an entry that holds the symbol's meaning and its code length.
// Codes longer than `Bits`, and bit patterns that no code covers, have an
// empty entry and are decoded bit by bit from the HuffmanTable instead, so
// both ways always agree.
#pragma once

#include <cstdint>

#include "image/deflate_format.h"
#include "image/huffman_table.h"

namespace quobble {

enum class SymbolKind : std::uint8_t {
    decode_slowly,  // no entry: decode with the HuffmanTable
    literal,        // value is the byte
    match,          // value is a length or distance base, `extra` bits follow
    end_of_block,
    invalid,        // symbols 286, 287, and distance symbols 30, 31
};

struct LookupEntry {
    std::uint16_t value = 0;
    std::uint8_t code_bits = 0;  // bits the code itself takes
    std::uint8_t extra = 0;
    SymbolKind kind = SymbolKind::decode_slowly;
};

template <int Bits>
struct LookupTable {
    static constexpr int kBits = Bits;
    LookupEntry entry[1 << Bits] = {};
};

inline constexpr int kLiteralLookupBits = 10;
inline constexpr int kDistanceLookupBits = 8;
using LiteralLookup = LookupTable<kLiteralLookupBits>;
using DistanceLookup = LookupTable<kDistanceLookupBits>;

// What a literal/length symbol means, without its code bits.
constexpr LookupEntry literal_symbol_meaning(int symbol) {
    if (symbol < 256) return {static_cast<std::uint16_t>(symbol), 0, 0, SymbolKind::literal};
    if (symbol == kEndOfBlock) return {0, 0, 0, SymbolKind::end_of_block};
    if (symbol > kLastLengthSymbol) return {0, 0, 0, SymbolKind::invalid};
    const int index = symbol - kFirstLengthSymbol;
    return {kLengthBase[index], 0, kLengthExtra[index], SymbolKind::match};
}

// What a distance symbol means, without its code bits.
constexpr LookupEntry distance_symbol_meaning(int symbol) {
    if (symbol >= kMaxDistanceCodes) return {0, 0, 0, SymbolKind::invalid};
    return {kDistanceBase[symbol], 0, kDistanceExtra[symbol], SymbolKind::match};
}

// The code read first-bit-first is the canonical code with its bits reversed.
constexpr unsigned reverse_bits(unsigned code, int length) {
    unsigned reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed = (reversed << 1) | (code & 1);
        code >>= 1;
    }
    return reversed;
}

// Fills `lookup` from a table that build_huffman_table accepted (not
// over-subscribed). Codes are handed out in the table's symbol order: the
// codes of one length are consecutive, and each length starts at twice the
// code after the last one of the length before.
template <int Bits, typename Meaning>
constexpr void build_lookup(LookupTable<Bits>& lookup, const HuffmanTable& table, Meaning meaning) {
    for (auto& entry : lookup.entry) entry = LookupEntry{};
    unsigned code = 0;
    int index = 0;
    for (int length = 1; length <= Bits; ++length) {
        for (int n = 0; n < table.count[length]; ++n, ++code) {
            if (code >= (1u << length)) return;  // over-subscribed: leave the rest to the slow path
            LookupEntry entry = meaning(table.symbol[index++]);
            entry.code_bits = static_cast<std::uint8_t>(length);
            // Every index whose low `length` bits are this code decodes to it.
            for (unsigned i = reverse_bits(code, length); i < (1u << Bits); i += 1u << length) lookup.entry[i] = entry;
        }
        code <<= 1;
    }
}

}  // namespace quobble
