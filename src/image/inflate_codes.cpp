#include "image/inflate_codes.h"

#include <cstring>

namespace quobble {
namespace {

// Copies a match of `length` bytes from `distance` bytes back. When the two
// overlap, the bytes just written are read again, which repeats the last
// `distance` bytes; doubling the copied span keeps each memcpy free of
// overlap.
inline void copy_match(std::uint8_t* to, std::size_t distance, std::size_t length) {
    const std::uint8_t* from = to - distance;
    if (distance >= 8) {
        for (; length >= 8; length -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
        for (; length > 0; --length) *to++ = *from++;
        return;
    }
    if (distance == 1) {
        std::memset(to, *from, length);
        return;
    }
    while (length > 0) {
        const std::size_t span = static_cast<std::size_t>(to - from) < length ? static_cast<std::size_t>(to - from) : length;
        std::memcpy(to, from, span);
        to += span;
        length -= span;
    }
}

// Takes `n` bits that are known to be in the buffer.
inline std::uint32_t take_buffered_bits(BitReader& reader, unsigned n) {
    const auto value = static_cast<std::uint32_t>(reader.buffer & ((std::uint64_t{1} << n) - 1));
    drop_bits(reader, n);
    return value;
}

// The next symbol's meaning through the lookup table, falling back to the
// bit-at-a-time decoder for long codes and for patterns without a code.
template <auto Meaning, int Bits>
inline LookupEntry next_entry(BitReader& reader, const LookupTable<Bits>& lookup, const HuffmanTable& table) {
    const LookupEntry entry = lookup.entry[reader.buffer & ((1u << Bits) - 1)];
    if (entry.kind != SymbolKind::decode_slowly) {
        drop_bits(reader, entry.code_bits);
        return entry;
    }
    const int symbol = decode_symbol(reader, table);
    if (symbol < 0) return {0, 0, 0, SymbolKind::invalid};
    return Meaning(symbol);
}

}  // namespace

int inflate_codes(InflateState& state, const HuffmanTable& literals, const HuffmanTable& distances) {
    BitReader& reader = state.reader;
    for (;;) {
        const int symbol = decode_symbol(reader, literals);
        if (symbol < 0) return -1;
        if (symbol < 256) {
            if (state.written == state.capacity) return -1;
            state.output[state.written++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == kEndOfBlock) return 0;
        if (symbol > kLastLengthSymbol) return -1;

        const int length_index = symbol - kFirstLengthSymbol;
        const std::size_t length = kLengthBase[length_index] + read_bits(reader, kLengthExtra[length_index]);
        const int distance_symbol = decode_symbol(reader, distances);
        if (distance_symbol < 0 || distance_symbol >= kMaxDistanceCodes) return -1;
        const std::size_t distance =
            kDistanceBase[distance_symbol] + read_bits(reader, kDistanceExtra[distance_symbol]);
        if (reader.exhausted) return -1;
        if (distance > state.written || length > state.capacity - state.written) return -1;

        // One byte at a time, so an overlapping match repeats the bytes it
        // has just written.
        std::uint8_t* to = state.output + state.written;
        const std::uint8_t* from = to - distance;
        for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
        state.written += length;
    }
}

int inflate_codes_fast(InflateState& state, const BlockCodes& codes) {
    BitReader& reader = state.reader;
    // One refill gives 56 bits, enough for the longest length code, its extra
    // bits, distance code and distance extra bits (15 + 5 + 15 + 13). With 258
    // bytes of room no literal or match can overrun the output.
    while (bytes_left(reader) >= 8 && state.capacity - state.written >= kMaxMatchLength) {
        refill_fast(reader);
        const LookupEntry literal =
            next_entry<literal_symbol_meaning>(reader, codes.literal_lookup, codes.literals);
        if (literal.kind == SymbolKind::literal) {
            state.output[state.written++] = static_cast<std::uint8_t>(literal.value);
            continue;
        }
        if (literal.kind == SymbolKind::end_of_block) return 0;
        if (literal.kind != SymbolKind::match) return -1;

        const std::size_t length = literal.value + take_buffered_bits(reader, literal.extra);
        const LookupEntry distance_entry =
            next_entry<distance_symbol_meaning>(reader, codes.distance_lookup, codes.distances);
        if (distance_entry.kind != SymbolKind::match) return -1;
        const std::size_t distance = distance_entry.value + take_buffered_bits(reader, distance_entry.extra);
        if (distance > state.written) return -1;

        copy_match(state.output + state.written, distance, length);
        state.written += length;
    }
    return inflate_codes(state, codes.literals, codes.distances);
}

}  // namespace quobble
