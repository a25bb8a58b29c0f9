#include "image/deflate_blocks.h"

#include <algorithm>
#include <cstring>

namespace quobble {
namespace {

// Symbols of the code-length alphabet above 15 repeat a length.
constexpr int kRepeatPrevious = 16;  // the previous length 3-6 times (2 extra bits)
constexpr int kRepeatZeroShort = 17; // zero 3-10 times (3 extra bits)

// A literal/length or distance code may be incomplete only when it has a
// single symbol; a code without any symbol counts as complete.
bool acceptable_code(int build_result, const HuffmanTable& table, int symbols) {
    if (build_result < 0) return false;
    return build_result == 0 || symbols - table.count[0] == 1;
}

// The next code-length symbol through the lookup table; -1 when the input
// runs out. The code-length code is complete and at most 7 bits long, so
// every pattern has an entry; slow entries are handled all the same.
int decode_length_symbol(BitReader& reader, const CodeLengthLookup& lookup, const HuffmanTable& length_code) {
    refill(reader);
    const LookupEntry entry = lookup.entry[reader.buffer & lookup.mask()];
    if (entry.is(SymbolKind::decode_slowly)) return decode_symbol(reader, length_code);
    if (entry.code_bits() > reader.count) {
        reader.exhausted = true;
        return -1;
    }
    drop_bits(reader, entry.code_bits());
    return static_cast<int>(entry.value());
}

// Decodes the run-length coded lengths of both codes into `lengths`;
// `next_symbol` reads one symbol of the code-length code (-1 on failure).
template <typename NextSymbol>
InflateError read_code_lengths(BitReader& reader, NextSymbol next_symbol, std::uint8_t* lengths, int total) {
    int index = 0;
    while (index < total) {
        const int symbol = next_symbol();
        // The code-length code is complete, so only running out fails here.
        if (symbol < 0) return InflateError::InputEnded;
        if (symbol < kRepeatPrevious) {
            lengths[index++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t repeated = 0;
        std::uint32_t times = 0;
        if (symbol == kRepeatPrevious) {
            if (index == 0) return InflateError::BadCodeLengths;
            repeated = lengths[index - 1];
            times = 3 + read_bits(reader, 2);
        } else if (symbol == kRepeatZeroShort) {
            times = 3 + read_bits(reader, 3);
        } else {
            times = 11 + read_bits(reader, 7);
        }
        if (reader.exhausted) return InflateError::InputEnded;
        if (times > static_cast<std::uint32_t>(total - index)) return InflateError::BadCodeLengths;
        for (; times > 0; --times) lengths[index++] = repeated;
    }
    return InflateError::None;
}

// Reads the code lengths of both codes, with the code-length code built
// from `length_code_lengths`.
InflateError read_both_code_lengths(BitReader& reader, const std::uint8_t* length_code_lengths,
                                    std::uint8_t* lengths, int total, LengthReading reading) {
    HuffmanTable length_code;
    // It must be complete; an empty one decodes nothing.
    if (build_huffman_table(length_code, length_code_lengths, kCodeLengthCodes) != 0 ||
        length_code.count[0] == kCodeLengthCodes)
        return InflateError::BadCodeLengthCode;
    if (reading == LengthReading::bitwise) {
        return read_code_lengths(reader, [&] { return decode_symbol(reader, length_code); }, lengths, total);
    }
    CodeLengthLookup lookup;
    build_lookup(lookup, length_code, code_length_symbol_meaning);
    // On a copy of the reader, which the compiler keeps in registers: the
    // byte stores to `lengths` could alias the caller's, which would then be
    // stored and loaded again around each one.
    BitReader local = reader;
    const InflateError read =
        read_code_lengths(local, [&] { return decode_length_symbol(local, lookup, length_code); }, lengths, total);
    reader = local;
    return read;
}

}  // namespace

bool start_stored_block(InflateState& state, std::size_t& length) {
    // LEN and NLEN start at the next byte boundary.
    BitReader& reader = state.reader;
    align_to_byte(reader);
    if (bytes_left(reader) < 4) return refuse(state, InflateError::InputEnded);
    const unsigned stored = reader.next[0] | (reader.next[1] << 8);
    const unsigned ones_complement = reader.next[2] | (reader.next[3] << 8);
    reader.next += 4;
    if (stored != (~ones_complement & 0xFFFFu)) return refuse(state, InflateError::StoredLengthMismatch);
    if (bytes_left(reader) + state.input_to_come < stored) return refuse(state, InflateError::InputEnded);
    length = stored;
    return true;
}

std::size_t copy_stored_bytes(InflateState& state, std::size_t left) {
    BitReader& reader = state.reader;
    const std::size_t now = std::min({left, state.capacity - state.written, bytes_left(reader)});
    // An empty block may come with no output buffer at all; memcpy must not
    // see a null pointer even for zero bytes.
    if (now > 0) std::memcpy(state.output + state.written, reader.next, now);
    reader.next += now;
    state.written += now;
    return now;
}

InflateError read_dynamic_codes(BitReader& reader, BlockCodes& codes, LengthReading reading) {
    const int literal_count = static_cast<int>(read_bits(reader, 5)) + 257;
    const int distance_count = static_cast<int>(read_bits(reader, 5)) + 1;
    const int length_code_count = static_cast<int>(read_bits(reader, 4)) + 4;
    if (reader.exhausted) return InflateError::InputEnded;
    if (literal_count > kMaxLiteralCodes || distance_count > kMaxDistanceCodes) return InflateError::TooManyCodes;

    // The code-length code: three bits per length, listed in a fixed order
    // that puts the rarely used lengths last; the unlisted ones are 0.
    std::uint8_t length_code_lengths[kCodeLengthCodes] = {};
    for (int i = 0; i < length_code_count; ++i) {
        length_code_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(read_bits(reader, 3));
    }
    if (reader.exhausted) return InflateError::InputEnded;

    // A repeat may run from the literal/length lengths on into the distance
    // lengths, so both are read as one sequence.
    std::uint8_t lengths[kMaxLiteralCodes + kMaxDistanceCodes];
    const InflateError read =
        read_both_code_lengths(reader, length_code_lengths, lengths, literal_count + distance_count, reading);
    if (read != InflateError::None) return read;
    if (lengths[kEndOfBlock] == 0) return InflateError::NoEndOfBlockCode;

    const int literal_result = build_huffman_table(codes.literals, lengths, literal_count);
    if (!acceptable_code(literal_result, codes.literals, literal_count)) return InflateError::BadLiteralCode;
    const int distance_result = build_huffman_table(codes.distances, lengths + literal_count, distance_count);
    if (!acceptable_code(distance_result, codes.distances, distance_count)) return InflateError::BadDistanceCode;
    return InflateError::None;
}

}  // namespace quobble
