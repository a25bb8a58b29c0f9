#include "image/inflate_codes.h"

#include <cstring>

namespace quobble {
namespace {

// Literals taken from one refill: the 56 bits it leaves hold four codes of
// at most 11 table bits and, after them, the 11 bits the next lookup reads.
constexpr int kLiteralsPerRefill = 4;

// The fast loop runs while two refills of the bit buffer cannot read past the
// input (each reads a word and moves on by up to 7 bytes), and while a run of
// literals, the longest match and the overrun of the match copy fit in the
// output.
constexpr std::size_t kFastInputBytes = 24;
constexpr std::size_t kCopyOverrun = 16;
constexpr std::size_t kFastOutputRoom = kLiteralsPerRefill + kMaxMatchLength + kCopyOverrun;

// Copies a match of `length` bytes from `distance` bytes back, writing
// nothing past its end. When the two overlap, the bytes just written are
// read again, which repeats the last `distance` bytes; doubling the copied
// span keeps each memcpy free of overlap.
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

// For a distance below 8, the largest multiple of it that fits in a word:
// copying words that far back repeats the pattern.
constexpr std::uint8_t kPatternStride[8] = {0, 8, 8, 6, 8, 5, 6, 7};

inline void copy_word(std::uint8_t* to, const std::uint8_t* from) {
    std::uint64_t word;
    std::memcpy(&word, from, 8);
    std::memcpy(to, &word, 8);
}

// The same copy in whole words, which may write up to kCopyOverrun - 1
// bytes past the match's end; those bytes are overwritten by what follows.
inline void copy_match_in_words(std::uint8_t* to, std::size_t distance, std::size_t length) {
    const std::uint8_t* from = to - distance;
    std::uint8_t* const end = to + length;
    if (distance >= 8) {
        // Each word is read after the words it may depend on were written;
        // two words cover most matches without a loop.
        copy_word(to, from);
        copy_word(to + 8, from + 8);
        for (to += 16, from += 16; to < end; to += 8, from += 8) copy_word(to, from);
        return;
    }
    if (distance == 1) {
        const std::uint64_t word = *from * 0x0101010101010101ull;
        do {
            std::memcpy(to, &word, 8);
            to += 8;
        } while (to < end);
        return;
    }
    // The first word byte by byte; after it, every word read lies in bytes
    // already final.
    for (int i = 0; i < 8; ++i) to[i] = from[i];
    const std::size_t stride = kPatternStride[distance];
    for (to += stride; to < end; to += stride) copy_word(to, to - stride);
}

// Takes `n` bits that are known to be in the buffer.
inline std::uint32_t take_buffered_bits(BitReader& reader, unsigned n) {
    const auto value = static_cast<std::uint32_t>(reader.buffer & ((std::uint64_t{1} << n) - 1));
    drop_bits(reader, n);
    return value;
}

inline LookupEntry peek_entry(const BitReader& reader, const auto& lookup) {
    return lookup.entry[reader.buffer & lookup.mask()];
}

// A table's entries and mask held apart from it, so that the fast loop keeps
// them in registers: its byte stores to the output could alias the table's
// width as far as the compiler knows.
struct HeldTable {
    const LookupEntry* entry;
    std::uint64_t mask;

    LookupEntry peek(const BitReader& reader) const { return entry[reader.buffer & mask]; }
};

template <int MaxBits>
HeldTable hold(const LookupTable<MaxBits>& lookup) {
    return {lookup.entry, lookup.mask()};
}

// A symbol whose code the table leaves to the bit-at-a-time decoder; reads
// its own bits.
template <auto Meaning>
inline LookupEntry decode_slowly(BitReader& reader, const HuffmanTable& table) {
    const int symbol = decode_symbol(reader, table);
    if (symbol < 0) return make_entry(SymbolKind::invalid);
    return Meaning(symbol);
}

// The next symbol's meaning, with its code bits taken. Near the end of the
// input the buffer may hold fewer bits than the code: that is running out.
template <auto Meaning>
inline LookupEntry next_entry(BitReader& reader, const auto& lookup, const HuffmanTable& table) {
    const LookupEntry entry = peek_entry(reader, lookup);
    if (entry.is(SymbolKind::decode_slowly)) return decode_slowly<Meaning>(reader, table);
    if (entry.code_bits() > reader.count) {
        reader.exhausted = true;
        return make_entry(SymbolKind::invalid);
    }
    drop_bits(reader, entry.code_bits());
    return entry;
}

// Base plus extra bits, or false when the input ran out before them.
inline bool take_extra(BitReader& reader, LookupEntry entry, std::size_t& value) {
    if (entry.extra() > reader.count) {
        reader.exhausted = true;
        return false;
    }
    value = entry.value() + take_buffered_bits(reader, entry.extra());
    return true;
}

// Symbol by symbol through the lookup tables, every bound checked: the end
// of a block near the end of the input or of the output.
int inflate_codes_careful(InflateState& state, const BlockCodes& codes) {
    BitReader& reader = state.reader;
    for (;;) {
        refill(reader);
        const LookupEntry literal = next_entry<literal_symbol_meaning>(reader, codes.literal_lookup, codes.literals);
        if (literal.is(SymbolKind::literal)) {
            if (state.written == state.capacity) return fail(state, InflateError::OutputFull);
            state.output[state.written++] = static_cast<std::uint8_t>(literal.value());
            continue;
        }
        if (literal.is(SymbolKind::end_of_block)) return 0;
        std::size_t length = 0;
        if (!literal.is(SymbolKind::match) || !take_extra(reader, literal, length)) return fail_symbol(state);
        // The length code and its extra bits took at most 20 of the 56 bits.
        const LookupEntry distance_entry =
            next_entry<distance_symbol_meaning>(reader, codes.distance_lookup, codes.distances);
        std::size_t distance = 0;
        if (!distance_entry.is(SymbolKind::match) || !take_extra(reader, distance_entry, distance))
            return fail_symbol(state);
        if (distance > state.written) return fail(state, InflateError::DistanceTooFar);
        if (length > state.capacity - state.written) return fail(state, InflateError::OutputFull);
        copy_match(state.output + state.written, distance, length);
        state.written += length;
    }
}

}  // namespace

int inflate_codes(InflateState& state, const HuffmanTable& literals, const HuffmanTable& distances) {
    BitReader& reader = state.reader;
    for (;;) {
        const int symbol = decode_symbol(reader, literals);
        if (symbol < 0) return fail_symbol(state);
        if (symbol < 256) {
            if (state.written == state.capacity) return fail(state, InflateError::OutputFull);
            state.output[state.written++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == kEndOfBlock) return 0;
        if (symbol > kLastLengthSymbol) return fail(state, InflateError::InvalidSymbol);

        const int length_index = symbol - kFirstLengthSymbol;
        const std::size_t length = kLengthBase[length_index] + read_bits(reader, kLengthExtra[length_index]);
        const int distance_symbol = decode_symbol(reader, distances);
        if (distance_symbol < 0) return fail_symbol(state);
        if (distance_symbol >= kMaxDistanceCodes) return fail(state, InflateError::InvalidSymbol);
        const std::size_t distance =
            kDistanceBase[distance_symbol] + read_bits(reader, kDistanceExtra[distance_symbol]);
        if (reader.exhausted) return fail(state, InflateError::InputEnded);
        if (distance > state.written) return fail(state, InflateError::DistanceTooFar);
        if (length > state.capacity - state.written) return fail(state, InflateError::OutputFull);

        // One byte at a time, so an overlapping match repeats the bytes it
        // has just written.
        std::uint8_t* to = state.output + state.written;
        const std::uint8_t* from = to - distance;
        for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
        state.written += length;
    }
}

int inflate_codes_fast(InflateState& state, const BlockCodes& codes) {
    // Local copies: byte stores to the output may alias anything reached
    // through `state`, and would make the compiler reload the bit buffer
    // after each one.
    BitReader reader = state.reader;
    const HeldTable literals = hold(codes.literal_lookup);
    const HeldTable distances = hold(codes.distance_lookup);
    std::uint8_t* const start = state.output;
    std::uint8_t* out = start + state.written;
    // The fast loop runs while `out` is below this limit (never when the
    // room is short from the start).
    std::uint8_t* const output_limit = state.capacity - state.written >= kFastOutputRoom
                                           ? start + (state.capacity - kFastOutputRoom + 1)
                                           : out;
    const auto finish = [&](int result) {
        state.reader = reader;
        state.written = static_cast<std::size_t>(out - start);
        return result;
    };
    // Bit budget: a refill leaves at least 56 bits. Up to four literals of
    // at most 11 table bits each are taken from one refill; a match starts
    // from a fresh refill and takes at most 15 + 5 + 15 + 13 = 48 bits.
    // Input budget: a pass refills at most twice, each reading a word and
    // using up to 7 bytes of it.
    const std::uint8_t* const input_limit =
        bytes_left(reader) >= kFastInputBytes ? reader.end - (kFastInputBytes - 1) : reader.next;
    if (reader.next >= input_limit) return inflate_codes_careful(state, codes);
    refill_fast(reader);
    // The entry of the next symbol is looked up before the pass that uses
    // it, so that the lookup overlaps the copy of the match before.
    LookupEntry entry = literals.peek(reader);
    while (reader.next < input_limit && out < output_limit) {
        if (entry.is_literal()) {
            // A run of literals, several per refill. Each entry looked up
            // here uses bits the buffer holds, and stays valid over the
            // refill after the run, which only adds bits above.
            int run = 0;
            do {
                drop_bits(reader, entry.total_bits());
                *out++ = static_cast<std::uint8_t>(entry.value());
                entry = literals.peek(reader);
            } while (entry.is_literal() && ++run < kLiteralsPerRefill);
            refill_fast(reader);
            if (entry.is_literal()) continue;
        }
        if (entry.is(SymbolKind::decode_slowly)) {
            entry = decode_slowly<literal_symbol_meaning>(reader, codes.literals);
            if (entry.is_literal()) {
                *out++ = static_cast<std::uint8_t>(entry.value());
                refill_fast(reader);
                entry = literals.peek(reader);
                continue;
            }
        }
        if (!entry.is(SymbolKind::match)) {
            // Far from the input's end, a symbol that does not decode is invalid.
            if (!entry.is(SymbolKind::end_of_block)) return finish(fail(state, InflateError::InvalidSymbol));
            drop_bits(reader, entry.total_bits());
            return finish(0);
        }
        // The code and its extra bits go in one step.
        std::uint64_t taken = reader.buffer;
        drop_bits(reader, entry.total_bits());
        const std::size_t length =
            entry.value() + ((taken & ((std::uint64_t{1} << entry.total_bits()) - 1)) >> entry.code_bits());

        entry = distances.peek(reader);
        if (entry.is(SymbolKind::decode_slowly)) entry = decode_slowly<distance_symbol_meaning>(reader, codes.distances);
        if (!entry.is(SymbolKind::match)) return finish(fail(state, InflateError::InvalidSymbol));
        taken = reader.buffer;
        drop_bits(reader, entry.total_bits());
        const std::size_t distance =
            entry.value() + ((taken & ((std::uint64_t{1} << entry.total_bits()) - 1)) >> entry.code_bits());
        if (distance > static_cast<std::size_t>(out - start)) return finish(fail(state, InflateError::DistanceTooFar));
        refill_fast(reader);
        entry = literals.peek(reader);
        copy_match_in_words(out, distance, length);
        out += length;
    }
    finish(0);
    return inflate_codes_careful(state, codes);
}

}  // namespace quobble
