// Table-driven decoding of a canonical Huffman code: the next input bits
// index an entry that holds the symbol's meaning and its code length. A table
// is only as wide as the block's longest code (at most `MaxBits` bits), so a
// block with short codes fills a small table. Codes longer than the table,
// and bit patterns that no code covers, have a "decode slowly" entry and are
// decoded bit by bit from the HuffmanTable instead, so both ways always agree.
#pragma once

#include <cstdint>

#include "image/deflate_format.h"
#include "image/huffman_table.h"

namespace quobble {

enum class SymbolKind : std::uint8_t {
    decode_slowly,  // no entry: decode with the HuffmanTable
    literal,        // value is the byte (or a code length, for the code-length code)
    match,          // value is a length or distance base (or a repeat symbol), `extra` bits follow
    end_of_block,
    invalid,        // symbols 286, 287, and distance symbols 30, 31
};

// One entry in 32 bits, so that the hot loop loads a single word:
// - bits 0-7: all the bits the entry takes, the code and a match's extra bits;
// - bits 8-11: the code's own bits;
// - bits 12-15: the kind;
// - bits 16-30: the value, and bit 31 set for literals alone, so that the
//   most common test is one of the sign.
struct LookupEntry {
    std::uint32_t packed;

    constexpr unsigned total_bits() const { return packed & 0xFFu; }
    constexpr unsigned code_bits() const { return (packed >> 8) & 0xFu; }
    constexpr unsigned extra() const { return total_bits() - code_bits(); }
    constexpr SymbolKind kind() const { return static_cast<SymbolKind>((packed >> 12) & 0xFu); }
    constexpr unsigned value() const { return (packed >> 16) & 0x7FFFu; }
    constexpr bool is_literal() const { return static_cast<std::int32_t>(packed) < 0; }
    constexpr bool is(SymbolKind wanted) const { return kind() == wanted; }
};

constexpr LookupEntry make_entry(SymbolKind kind, unsigned value = 0, unsigned extra = 0, unsigned code_bits = 0) {
    const std::uint32_t literal_flag = kind == SymbolKind::literal ? 0x80000000u : 0u;
    return {(code_bits + extra) | (code_bits << 8) | (static_cast<unsigned>(kind) << 12) | (value << 16) |
            literal_flag};
}

constexpr LookupEntry with_code_bits(LookupEntry entry, unsigned code_bits) {
    return make_entry(entry.kind(), entry.value(), entry.extra(), code_bits);
}

// Left without initialisers: every build fills exactly the entries its width
// uses, so no block pays for clearing a whole table first.
template <int MaxBits>
struct LookupTable {
    static constexpr int kMaxBits = MaxBits;
    unsigned bits;  // width of this block's table: min(MaxBits, longest code), at least 1
    LookupEntry entry[1 << MaxBits];

    constexpr unsigned mask() const { return (1u << bits) - 1; }
};

inline constexpr int kLiteralLookupBits = 11;
inline constexpr int kDistanceLookupBits = 9;
inline constexpr int kCodeLengthLookupBits = 7;  // code-length codes are at most 7 bits long
using LiteralLookup = LookupTable<kLiteralLookupBits>;
using DistanceLookup = LookupTable<kDistanceLookupBits>;
using CodeLengthLookup = LookupTable<kCodeLengthLookupBits>;

// What a literal/length symbol means, without its code bits.
constexpr LookupEntry literal_symbol_meaning(int symbol) {
    if (symbol < 256) return make_entry(SymbolKind::literal, static_cast<unsigned>(symbol));
    if (symbol == kEndOfBlock) return make_entry(SymbolKind::end_of_block);
    if (symbol > kLastLengthSymbol) return make_entry(SymbolKind::invalid);
    const int index = symbol - kFirstLengthSymbol;
    return make_entry(SymbolKind::match, kLengthBase[index], kLengthExtra[index]);
}

// What a distance symbol means, without its code bits.
constexpr LookupEntry distance_symbol_meaning(int symbol) {
    if (symbol >= kMaxDistanceCodes) return make_entry(SymbolKind::invalid);
    return make_entry(SymbolKind::match, kDistanceBase[symbol], kDistanceExtra[symbol]);
}

// A code-length symbol (0-15 a length, 16-18 a repeat) is read as the
// symbol itself; the reader of the lengths tells the two apart.
constexpr LookupEntry code_length_symbol_meaning(int symbol) {
    return make_entry(SymbolKind::literal, static_cast<unsigned>(symbol));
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

constexpr int longest_code(const HuffmanTable& table) {
    for (int length = kMaxCodeBits; length > 0; --length) {
        if (table.count[length] != 0) return length;
    }
    return 0;
}

// Every index whose low `length` bits are `code` (read first-bit-first) gets
// `entry`.
template <int MaxBits>
constexpr void spread_entry(LookupTable<MaxBits>& lookup, unsigned code, int length, LookupEntry entry) {
    const unsigned size = 1u << lookup.bits;
    for (unsigned i = reverse_bits(code, length); i < size; i += 1u << length) lookup.entry[i] = entry;
}

// Fills `lookup` from a table that build_huffman_table accepted (not
// over-subscribed), writing each entry of its width once. Codes are handed
// out in the table's symbol order: the codes of one length are consecutive,
// and each length starts at twice the code after the last one of the length
// before. The codes of full table width that are left over are the first
// bits of longer codes, or patterns of an incomplete code: slow entries.
template <int MaxBits, typename Meaning>
constexpr void build_lookup(LookupTable<MaxBits>& lookup, const HuffmanTable& table, Meaning meaning) {
    const int longest = longest_code(table);
    lookup.bits = static_cast<unsigned>(longest < 1 ? 1 : (longest < MaxBits ? longest : MaxBits));
    const int width = static_cast<int>(lookup.bits);
    unsigned code = 0;
    int index = 0;
    for (int length = 1; length <= width; ++length) {
        for (int n = 0; n < table.count[length]; ++n, ++code) {
            if (code >= (1u << length)) {  // over-subscribed: everything is left to the slow path
                for (auto& entry : lookup.entry) entry = make_entry(SymbolKind::decode_slowly);
                return;
            }
            spread_entry(lookup, code, length, with_code_bits(meaning(table.symbol[index++]), length));
        }
        if (length < width) code <<= 1;
    }
    for (; code < (1u << width); ++code) spread_entry(lookup, code, width, make_entry(SymbolKind::decode_slowly));
}

}  // namespace quobble
