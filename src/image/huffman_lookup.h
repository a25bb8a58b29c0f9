// Table-driven decoding of a canonical Huffman code: the next input bits
// index an entry that holds the symbol's meaning and its code length. The
// first-level table is built only as wide as the block's longest code (at
// most `RootBits` bits), so a block with short codes fills a small table,
// and then repeated up to `RootBits` bits with a few long copies. A code
// longer than the first level is found in two steps: its first `RootBits`
// bits index a link to a second-level table, whose entries are indexed by
// the bits after them. Bit patterns that no code covers (an incomplete code)
// have a "decode slowly" entry: the HuffmanTable decides what they are, so
// that both ways of decoding always agree.
#pragma once

#include <algorithm>
#include <cstdint>

#include "image/deflate_format.h"
#include "image/huffman_table.h"

namespace quobble {

// The kinds a fast decoder meets on every symbol come first; the others have
// the field's top bit set, so that one bit test leaves the main path. A
// match's kind is zero, so that its code's bit count may be read together
// with the kind's bits above it (see match_code_bits).
enum class SymbolKind : std::uint8_t {
    match = 0,          // value is a length or distance base (or a repeat symbol), `extra` bits follow
    literal = 1,        // value is the byte (or a code length, for the code-length code)
    subtable = 8,       // value is where the second-level table starts, `extra` its width
    end_of_block = 9,
    invalid = 10,       // symbols 286, 287, and distance symbols 30, 31
    decode_slowly = 11, // no code covers the pattern: the HuffmanTable says how it fails
};
inline constexpr unsigned kKindShift = 12;
inline constexpr std::uint32_t kUncommonKindBit = 0x8u << kKindShift;

// One entry in 32 bits, so that the hot loop loads a single word:
// - bits 0-7: all the bits the entry takes, the code and a match's extra bits
//   (for a link: the first-level bits and the second level's width);
// - bits 8-11: the code's own bits in this level's table (for a link: the
//   first-level width, dropped before the second lookup);
// - bits 12-15: the kind;
// - bits 16-30: the value, and bit 31 set for literals alone, so that the
//   most common test is one of the sign.
struct LookupEntry {
    std::uint32_t packed;

    constexpr unsigned total_bits() const { return packed & 0xFFu; }
    constexpr unsigned code_bits() const { return (packed >> 8) & 0xFu; }
    constexpr unsigned extra() const { return total_bits() - code_bits(); }
    constexpr SymbolKind kind() const { return static_cast<SymbolKind>((packed >> kKindShift) & 0xFu); }
    constexpr unsigned value() const { return (packed >> 16) & 0x7FFFu; }
    // The value of an entry that is no literal: no flag above it to clear.
    constexpr unsigned base() const { return packed >> 16; }
    // A match's code bits as the low six bits of a shift count: its kind
    // bits above them are zero, and a shift on x86 reads no more.
    constexpr unsigned match_code_bits() const { return (packed >> 8) & 63u; }
    constexpr bool is_literal() const { return static_cast<std::int32_t>(packed) < 0; }
    constexpr bool is(SymbolKind wanted) const { return kind() == wanted; }
    // A link, the end of the block or a pattern that needs care: neither a
    // literal nor a match.
    constexpr bool is_uncommon() const { return (packed & kUncommonKindBit) != 0; }
};

constexpr LookupEntry make_entry(SymbolKind kind, unsigned value = 0, unsigned extra = 0, unsigned code_bits = 0) {
    const std::uint32_t literal_flag = kind == SymbolKind::literal ? 0x80000000u : 0u;
    return {(code_bits + extra) | (code_bits << 8) | (static_cast<unsigned>(kind) << kKindShift) | (value << 16) |
            literal_flag};
}

static_assert(!make_entry(SymbolKind::literal).is_uncommon() && !make_entry(SymbolKind::match).is_uncommon() &&
                  make_entry(SymbolKind::subtable).is_uncommon() && make_entry(SymbolKind::end_of_block).is_uncommon() &&
                  make_entry(SymbolKind::invalid).is_uncommon() && make_entry(SymbolKind::decode_slowly).is_uncommon(),
              "only literals and matches stay on the fast decoder's main path");
static_assert(make_entry(SymbolKind::match, 0, 13, kMaxCodeBits).match_code_bits() == kMaxCodeBits,
              "a match's kind bits read as zero with its code bits");

constexpr LookupEntry with_code_bits(LookupEntry entry, unsigned code_bits) {
    return make_entry(entry.kind(), entry.value(), entry.extra(), code_bits);
}

// The most entries the second-level tables of a code of `symbols` symbols,
// none longer than `longest_bits`, can take under a first level of
// `root_bits`. A second-level table of width k belongs to a complete subtree
// with a code k bits longer than the first level, so it holds at least k + 1
// codes; the total is largest when every table is as wide as it can be.
constexpr int second_level_room(int symbols, int root_bits, int longest_bits) {
    const int widest = longest_bits - root_bits;
    if (widest <= 0) return 0;
    const int whole_tables = symbols / (widest + 1);
    const int codes_left = symbols % (widest + 1);
    return whole_tables * (1 << widest) + (codes_left >= 2 ? 1 << (codes_left - 1) : 0);
}

// Left without initialisers: every build fills exactly the entries it uses,
// so no block pays for clearing a whole table first.
template <int RootBits, int Symbols, int LongestCode = kMaxCodeBits>
struct LookupTable {
    static constexpr int kRootBits = RootBits;
    static constexpr int kEntries = (1 << RootBits) + second_level_room(Symbols, RootBits, LongestCode);
    LookupEntry entry[kEntries];

    // The first level is always looked up through RootBits bits, so that a
    // decoder can hold the mask as a constant.
    static constexpr unsigned mask() { return (1u << RootBits) - 1; }
};

// The widths of the first-level tables. The fast decoder's bit budget (see
// inflate_codes.cpp) is worked out from these.
inline constexpr int kLiteralLookupBits = 11;
inline constexpr int kDistanceLookupBits = 9;
inline constexpr int kLongestCodeLengthCode = 7;  // three bits per length (3.2.7)
inline constexpr int kCodeLengthLookupBits = kLongestCodeLengthCode;
using LiteralLookup = LookupTable<kLiteralLookupBits, kFixedLiteralCodes>;
using DistanceLookup = LookupTable<kDistanceLookupBits, kMaxDistanceCodes + 2>;
using CodeLengthLookup = LookupTable<kCodeLengthLookupBits, kCodeLengthCodes, kLongestCodeLengthCode>;
static_assert(CodeLengthLookup::kEntries == 1 << kCodeLengthLookupBits, "the code-length code needs no second level");
static_assert(LiteralLookup::kEntries < (1 << 15) && DistanceLookup::kEntries < (1 << 15),
              "a link's value field holds the index of any second-level table");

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

// The code read first-bit-first is the canonical code with its bits
// reversed: two byte reversals from a table, no loop over the bits.
struct ByteReversals {
    std::uint8_t of[256];
};
constexpr ByteReversals make_byte_reversals() {
    ByteReversals table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned reversed = 0;
        for (unsigned bit = 0; bit < 8; ++bit) reversed |= ((byte >> bit) & 1u) << (7 - bit);
        table.of[byte] = static_cast<std::uint8_t>(reversed);
    }
    return table;
}
inline constexpr ByteReversals kByteReversals = make_byte_reversals();

constexpr unsigned reverse_bits(unsigned code, int length) {
    const unsigned reversed16 = (unsigned{kByteReversals.of[code & 0xFFu]} << 8) | kByteReversals.of[(code >> 8) & 0xFFu];
    return reversed16 >> (16 - length);
}

constexpr int longest_code(const HuffmanTable& table) {
    for (int length = kMaxCodeBits; length > 0; --length) {
        if (table.count[length] != 0) return length;
    }
    return 0;
}

// The code space the table's codes leave unused: 0 for a complete code,
// negative for an over-subscribed one (as build_huffman_table counts it).
constexpr int unused_code_space(const HuffmanTable& table) {
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
        left = left * 2 - table.count[length];
        if (left < 0) return left;
    }
    return left;
}

// Every entry of `entries[0..size)` whose low `length` bits are the
// first-bit-first `reversed` code gets `entry`.
constexpr void spread_entry(LookupEntry* entries, unsigned size, unsigned reversed, int length, LookupEntry entry) {
    for (unsigned i = reversed; i < size; i += 1u << length) entries[i] = entry;
}

// The width of the second-level table that starts with a code of `length`
// bits, for codes of that length and longer, `codes_left_at_length` of that
// length itself: wide enough for the subtree of its first-level prefix to be
// full, or for the longest code.
constexpr int second_level_width(const HuffmanTable& table, int root, int length, int codes_left_at_length,
                                 int longest) {
    int width = length - root;
    int used = codes_left_at_length;
    while (used < (1 << width) && root + width < longest) {
        ++width;
        used = (used << 1) + table.count[root + width];
    }
    return width;
}

// The work of build_lookup for a first level of `root` bits.
template <int RootBits, int Symbols, int LongestCode, typename Meaning>
constexpr void fill_first_level(LookupTable<RootBits, Symbols, LongestCode>& lookup, const HuffmanTable& table,
                                Meaning meaning, int root, int longest) {
    const unsigned root_size = 1u << root;
    const int unused = unused_code_space(table);
    const LookupEntry slow = make_entry(SymbolKind::decode_slowly);
    if (unused != 0) {
        for (unsigned i = 0; i < root_size; ++i) lookup.entry[i] = slow;
        if (unused < 0) return;
    } else {
        lookup.entry[0] = lookup.entry[1] = slow;  // so that doubling copies only set entries
    }
    unsigned code = 0;
    int index = 0;
    unsigned next_table = root_size;
    unsigned table_start = 0;
    unsigned table_prefix = root_size;  // no second-level table yet
    unsigned table_size = 0;
    for (int length = 1; length <= longest; ++length, code <<= 1) {
        // A complete code fills the first level by doubling: once the codes
        // of each length up to the table's width are written into the
        // first 2^length entries, those entries are copied after
        // themselves, which repeats each code over every index it prefixes
        // with a few long copies instead of a store per index. Entries no
        // code of up to this length prefixes hold leftovers until a longer
        // code or a link overwrites them; in a complete code every index
        // gets one of the two.
        if (unused == 0 && length > 1 && length <= root) {
            const unsigned half = 1u << (length - 1);
            std::copy_n(lookup.entry, half, lookup.entry + half);
        }
        for (int n = 0; n < table.count[length]; ++n, ++code) {
            const LookupEntry entry = meaning(table.symbol[index++]);
            const unsigned reversed = reverse_bits(code, length);
            if (length <= root) {
                const LookupEntry coded = with_code_bits(entry, static_cast<unsigned>(length));
                if (unused == 0) {
                    lookup.entry[reversed] = coded;  // repeated over the table by doubling, below
                } else {
                    spread_entry(lookup.entry, root_size, reversed, length, coded);
                }
                continue;
            }
            const unsigned prefix = reversed & (root_size - 1);
            if (prefix != table_prefix) {
                const int width = second_level_width(table, root, length, table.count[length] - n, longest);
                table_prefix = prefix;
                table_start = next_table;
                table_size = 1u << width;
                if (next_table + table_size > static_cast<unsigned>(LookupTable<RootBits, Symbols, LongestCode>::kEntries)) {
                    table_size = 0;  // cannot happen for a code that is not over-subscribed; the guard keeps it so
                    lookup.entry[prefix] = slow;
                    continue;
                }
                next_table += table_size;
                lookup.entry[prefix] = make_entry(SymbolKind::subtable, table_start, static_cast<unsigned>(width),
                                                  static_cast<unsigned>(root));
                if (unused != 0) {
                    for (unsigned i = 0; i < table_size; ++i) lookup.entry[table_start + i] = slow;
                }
            }
            if (table_size == 0) continue;
            spread_entry(lookup.entry + table_start, table_size, reversed >> root, length - root,
                         with_code_bits(entry, static_cast<unsigned>(length - root)));
        }
    }
}

// Fills `lookup` from a table that build_huffman_table made. Codes are handed
// out in the table's symbol order: the codes of one length are consecutive,
// and each length starts at twice the code after the last one of the length
// before. Codes no longer than the first level are spread over it; each
// longer code goes to the second-level table of its first RootBits bits, made
// when the first code with those bits comes. An incomplete code leaves
// patterns that no code covers: their entries say "decode slowly", and so
// do all entries of an over-subscribed code.
template <int RootBits, int Symbols, int LongestCode, typename Meaning>
constexpr void build_lookup(LookupTable<RootBits, Symbols, LongestCode>& lookup, const HuffmanTable& table, Meaning meaning) {
    const int longest = longest_code(table);
    const int root = longest < 1 ? 1 : (longest < RootBits ? longest : RootBits);
    fill_first_level(lookup, table, meaning, root, longest);
    // With no code longer than `root` bits there is no second level, and
    // what the first 2^root entries say holds for every index with the same
    // low bits.
    for (unsigned size = 1u << root; size < (1u << RootBits); size *= 2) {
        std::copy_n(lookup.entry, size, lookup.entry + size);
    }
}

}  // namespace quobble
