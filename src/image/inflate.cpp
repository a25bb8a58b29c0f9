#include "image/inflate.h"

#include "image/deflate_blocks.h"
#include "image/inflate_codes.h"

namespace quobble {
namespace {

// The fixed codes of RFC 1951, 3.2.6, built while compiling. The distance
// code has 30 five-bit codes: the patterns of symbols 30 and 31 match
// nothing.
constexpr BlockCodes make_fixed_codes() {
    BlockCodes codes{};  // a constant may hold no unset bytes, unused table rows included
    std::uint8_t lengths[kFixedLiteralCodes] = {};
    for (int symbol = 0; symbol < kFixedLiteralCodes; ++symbol) lengths[symbol] = fixed_literal_code_length(symbol);
    build_huffman_table(codes.literals, lengths, kFixedLiteralCodes);
    for (int symbol = 0; symbol < kFixedDistanceCodes; ++symbol) lengths[symbol] = 5;
    build_huffman_table(codes.distances, lengths, kFixedDistanceCodes);
    build_block_lookups(codes);
    return codes;
}

constexpr BlockCodes kFixedCodes = make_fixed_codes();

enum class BlockType : std::uint32_t { stored = 0, fixed = 1, dynamic = 2 };

// The zlib header: compression method 8 in the low four bits of the first
// byte, and both bytes as a big-endian number a multiple of 31.
bool valid_zlib_header(const std::uint8_t* input, std::size_t length) {
    if (length < 2) return false;
    if ((input[0] & 0x0F) != 8) return false;
    return ((input[0] << 8) | input[1]) % 31 == 0;
}

int decode_block(InflateState& state, const BlockCodes& codes, bool with_lookups) {
    if (with_lookups) return inflate_codes_fast(state, codes);
    return inflate_codes(state, codes.literals, codes.distances);
}

InflateResult inflate_stream(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                             std::size_t capacity, bool with_lookups) {
    if (!valid_zlib_header(input, input_length)) return {-1, InflateError::BadHeader};
    InflateState state;
    state.reader.next = input + 2;
    state.reader.end = input + input_length;
    state.output = output;
    state.capacity = capacity;
    const auto failed = [&] { return InflateResult{-1, state.error}; };

    bool last = false;
    while (!last) {
        last = read_bits(state.reader, 1) != 0;
        const auto type = static_cast<BlockType>(read_bits(state.reader, 2));
        if (state.reader.exhausted) return {-1, InflateError::InputEnded};
        switch (type) {
            case BlockType::stored:
                if (!copy_stored_block(state)) return failed();
                break;
            case BlockType::fixed:
                if (decode_block(state, kFixedCodes, with_lookups) != 0) return failed();
                break;
            case BlockType::dynamic: {
                BlockCodes codes;
                const LengthReading reading = with_lookups ? LengthReading::with_lookup : LengthReading::bitwise;
                const InflateError header = read_dynamic_codes(state.reader, codes, reading);
                if (header != InflateError::None) return {-1, header};
                if (with_lookups) build_block_lookups(codes);
                if (decode_block(state, codes, with_lookups) != 0) return failed();
                break;
            }
            default:
                return {-1, InflateError::ReservedBlockType};
        }
    }
    return {static_cast<std::int64_t>(state.written), InflateError::None};
}

}  // namespace

const char* inflate_error_text(InflateError error) {
    switch (error) {
        case InflateError::None: return "no error";
        case InflateError::BadHeader: return "not a zlib stream of deflate data";
        case InflateError::InputEnded: return "the data ends too soon";
        case InflateError::ReservedBlockType: return "reserved block type";
        case InflateError::StoredLengthMismatch: return "stored block lengths disagree";
        case InflateError::OutputFull: return "more data than the output holds";
        case InflateError::TooManyCodes: return "too many codes";
        case InflateError::BadCodeLengthCode: return "incomplete code-length code";
        case InflateError::BadCodeLengths: return "bad repeat in the code lengths";
        case InflateError::NoEndOfBlockCode: return "no end-of-block code";
        case InflateError::BadLiteralCode: return "bad literal/length code";
        case InflateError::BadDistanceCode: return "bad distance code";
        case InflateError::InvalidSymbol: return "invalid code";
        case InflateError::DistanceTooFar: return "distance too far back";
    }
    return "unknown error";
}

InflateResult inflate_zlib_explained(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                     std::size_t capacity) {
    return inflate_stream(input, input_length, output, capacity, true);
}

InflateResult inflate_zlib_bitwise_explained(const std::uint8_t* input, std::size_t input_length,
                                             std::uint8_t* output, std::size_t capacity) {
    return inflate_stream(input, input_length, output, capacity, false);
}

std::int64_t inflate_zlib(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                          std::size_t capacity) {
    return inflate_stream(input, input_length, output, capacity, true).written;
}

std::int64_t inflate_zlib_bitwise(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                  std::size_t capacity) {
    return inflate_stream(input, input_length, output, capacity, false).written;
}

}  // namespace quobble
