/*
 * Decodes zlib streams in two ways over the same InflateState: a resumable, table-driven machine
 * and a plain loop that reads codes a bit at a time. start_inflate checks the two header bytes and
 * sets the first phase, then inflate_more moves between block header, stored bytes, codes and done
 * until it finishes, fails, or needs output room or input. The caller answers those two stops with
 * slide_window and continue_input and calls inflate_more again; the position lives in the stream.
 * The one-call functions run the same machine with the whole output as the window, or the bitwise
 * loop.
 */
#include "image/inflate.h"

#include <cstring>

#include "image/deflate_blocks.h"
#include "image/inflate_codes.h"
#include "image/inflate_stream.h"

namespace quobble {
namespace {

// The fixed codes of RFC 1951, 3.2.6, built while compiling. The distance
// code has 30 five-bit codes: the patterns of symbols 30 and 31 match
// nothing.
constexpr BlockCodes make_fixed_codes() {
    BlockCodes codes{};  // a constant may hold no unset bytes, unused table rows included
    std::uint8_t lengths[kFixedLiteralCodes] = {};
    for (int symbol = 0; symbol < kFixedLiteralCodes; ++symbol) lengths[symbol] = fixed_literal_code_length(symbol);
    // The literal code is complete. The distance code is not: 30 of the 32 five-bit patterns are
    // used, so its build returns a positive number, ignored here, although acceptable_code would
    // refuse such a code in a dynamic block.
    build_huffman_table(codes.literals, lengths, kFixedLiteralCodes);
    // The array is reused: the first 30 entries are overwritten and the second build reads no
    // further.
    for (int symbol = 0; symbol < kFixedDistanceCodes; ++symbol) lengths[symbol] = 5;
    build_huffman_table(codes.distances, lengths, kFixedDistanceCodes);
    // The lookups are derived from the two tables, so this must come last.
    build_block_lookups(codes);
    return codes;
}

constexpr BlockCodes kFixedCodes = make_fixed_codes();

// The two-bit field can also hold 3, which has no enumerator; the fixed underlying type keeps that
// cast valid, and the switches catch it in their default branch.
enum class BlockType : std::uint32_t { stored = 0, fixed = 1, dynamic = 2 };

// The zlib header: compression method 8 in the low four bits of the first
// byte, and both bytes as a big-endian number a multiple of 31.
bool valid_zlib_header(const std::uint8_t* input, std::size_t length) {
    if (length < 2) return false;
    if ((input[0] & 0x0F) != 8) return false;
    // For example, 0x78 0x9C gives 30876 = 31 * 996 and passes.
    return ((input[0] << 8) | input[1]) % 31 == 0;
}

InflateState state_for(const std::uint8_t* input, std::size_t length, std::uint8_t* output, std::size_t capacity) {
    InflateState state;
    // Skips the two header bytes, so the input must have passed valid_zlib_header first; a shorter
    // one would put `next` beyond `end`.
    state.reader.next = input + 2;
    state.reader.end = input + length;
    state.output = output;
    state.capacity = capacity;
    return state;
}

// BFINAL and BTYPE; false when the input ended under them.
bool read_block_header(InflateState& state, bool& final_block, BlockType& type) {
    final_block = read_bits(state.reader, 1) != 0;
    type = static_cast<BlockType>(read_bits(state.reader, 2));
    // One test after both reads covers either of them running out; the values read are then not to
    // be used.
    if (!state.reader.exhausted) return true;
    fail(state, InflateError::InputEnded);
    return false;
}

// The whole stream into `output`, every code read a bit at a time: the plain
// statement of what the table-driven decoder must do.
bool inflate_bitwise(InflateState& state) {
    bool final_block = false;
    while (!final_block) {
        BlockType type{};
        if (!read_block_header(state, final_block, type)) return false;
        switch (type) {
            case BlockType::stored: {
                std::size_t length = 0;
                if (!start_stored_block(state, length)) return false;
                // This loop cannot pause for room, so the whole block must fit before a byte is
                // copied. With the input already checked by start_stored_block, a single copy call
                // then finishes the block.
                if (length > state.capacity - state.written) return refuse(state, InflateError::OutputFull);
                copy_stored_bytes(state, length);
                break;
            }
            case BlockType::fixed:
                if (inflate_codes(state, kFixedCodes.literals, kFixedCodes.distances) != 0) return false;
                break;
            case BlockType::dynamic: {
                // Only the two HuffmanTables get filled; the lookups stay unbuilt because this
                // decoder does not use them.
                BlockCodes codes;
                const InflateError header = read_dynamic_codes(state.reader, codes, LengthReading::bitwise);
                if (header != InflateError::None) return refuse(state, header);
                if (inflate_codes(state, codes.literals, codes.distances) != 0) return false;
                break;
            }
            default:
                return refuse(state, InflateError::ReservedBlockType);
        }
    }
    return true;
}

// Reads the next block's header and gets ready to decode the block.
bool begin_block(InflateStream& stream) {
    // The caller, inflate_more, ignores the result and looks at state.error instead, so a failure
    // has to be recorded there. The phase may already have changed by then, which does no harm
    // because the error is tested before the phase.
    InflateState& state = stream.state;
    BlockType type{};
    if (!read_block_header(state, stream.final_block, type)) return false;
    switch (type) {
        case BlockType::stored:
            stream.phase = InflateStream::Phase::stored;
            return start_stored_block(state, stream.stored_left);
        case BlockType::fixed:
            stream.codes = &kFixedCodes;
            stream.phase = InflateStream::Phase::codes;
            return true;
        case BlockType::dynamic: {
            const InflateError header = read_dynamic_codes(state.reader, stream.dynamic, LengthReading::with_lookup);
            if (header != InflateError::None) return refuse(state, header);
            build_block_lookups(stream.dynamic);
            // The codes live in the stream because a block may span several inflate_more calls.
            // This pointer refers to the stream's own member, so the stream must stay in place
            // while the block is being decoded.
            stream.codes = &stream.dynamic;
            stream.phase = InflateStream::Phase::codes;
            return true;
        }
        default:
            return refuse(state, InflateError::ReservedBlockType);
    }
}

// After a block: the next one, or the end of the stream.
void end_block(InflateStream& stream) {
    stream.phase = stream.final_block ? InflateStream::Phase::done : InflateStream::Phase::block_header;
}

InflateResult result_of(const InflateState& state, bool done) {
    // A count of 0 is a valid result for an empty stream, so failure is marked by -1.
    if (!done) return {-1, state.error};
    return {static_cast<std::int64_t>(state.written), InflateError::None};
}

InflateResult inflate_whole(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                            std::size_t capacity, FastLoop loop) {
    InflateStream stream;
    if (!start_inflate(stream, input, input_length, output, capacity)) return {-1, InflateError::BadHeader};
    // Set after start_inflate, which replaces the whole state and would overwrite an earlier
    // choice.
    stream.state.fast_loop = loop;
    const InflateStatus status = inflate_more(stream);
    // With the whole output as the window, running out of room is a fault.
    if (status == InflateStatus::output_full) fail(stream.state, InflateError::OutputFull);
    return result_of(stream.state, status == InflateStatus::done);
}

InflateResult inflate_whole_bitwise(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                    std::size_t capacity) {
    if (!valid_zlib_header(input, input_length)) return {-1, InflateError::BadHeader};
    InflateState state = state_for(input, input_length, output, capacity);
    const bool done = inflate_bitwise(state);
    return result_of(state, done);
}

}  // namespace

bool start_inflate(InflateStream& stream, const std::uint8_t* input, std::size_t length, std::uint8_t* window,
                   std::size_t capacity, std::size_t input_to_come) {
    if (!valid_zlib_header(input, length)) {
        // The recorded error wins over the done phase, so a later inflate_more reports failure
        // rather than an empty success.
        fail(stream.state, InflateError::BadHeader);
        stream.phase = InflateStream::Phase::done;
        return false;
    }
    stream.state = state_for(input, length, window, capacity);
    stream.state.input_to_come = input_to_come;
    stream.phase = InflateStream::Phase::block_header;
    return true;
}

void continue_input(InflateStream& stream, const std::uint8_t* input, std::size_t length, std::size_t input_to_come) {
    BitReader& reader = stream.state.reader;
    // Unread bytes of the old input are forgotten here, so the new input must begin with them. The
    // reader's bit buffer is left alone: bits of a partly read byte carry over.
    reader.next = input;
    reader.end = input + length;
    stream.state.input_to_come = input_to_come;
}

namespace {

// Stops for more input: everything unread is then at unread_input().
InflateStatus wait_for_input(InflateStream& stream) {
    // The reader may have loaded whole bytes ahead into its bit buffer; without handing them back
    // they would be both buffered and counted as read, and the caller could not tell where to
    // resume.
    hand_back_whole_bytes(stream.state.reader);
    return InflateStatus::input_low;
}

// Whether a block header could need more input than the stream holds.
bool header_needs_input(const InflateState& state) {
    // A header is read in one go, with its progress in local variables, so it cannot be resumed
    // halfway. The dynamic header's bound is 4498 bits, or 563 bytes, plus the reader's
    // load-ahead. Once no input is to come, a shorter rest is tried as it is, and the reads report
    // the end.
    return state.input_to_come > 0 && bytes_left(state.reader) < kBlockHeaderInputBytes;
}

}  // namespace

InflateStatus inflate_more(InflateStream& stream) {
    InflateState& state = stream.state;
    for (;;) {
        // Tested on every round, so errors recorded by a step below end the loop here, and a
        // failed stream keeps failing when called again.
        if (state.error != InflateError::None) return InflateStatus::failed;
        switch (stream.phase) {
            case InflateStream::Phase::done:
                return InflateStatus::done;
            case InflateStream::Phase::block_header:
                if (header_needs_input(state)) return wait_for_input(stream);
                begin_block(stream);
                break;
            case InflateStream::Phase::stored:
                stream.stored_left -= copy_stored_bytes(state, stream.stored_left);
                // Completion is tested before a full window, so a block that exactly fills the
                // output still ends normally. With 300 bytes left, room for 100 and 200 in the
                // input, 100 are copied, 200 stay in stored_left and the call returns output_full.
                if (stream.stored_left == 0) {
                    end_block(stream);
                } else if (state.written == state.capacity) {
                    return InflateStatus::output_full;
                } else if (state.input_to_come > 0) {
                    return wait_for_input(stream);
                } else {
                    fail(state, InflateError::InputEnded);
                }
                break;
            case InflateStream::Phase::codes:
                switch (inflate_codes_fast(state, *stream.codes, stream.pending)) {
                    case CodesEnd::end_of_block:
                        end_block(stream);
                        break;
                    case CodesEnd::output_full:
                        return InflateStatus::output_full;
                    case CodesEnd::input_low:
                        return wait_for_input(stream);
                    case CodesEnd::failed:
                        return InflateStatus::failed;
                }
                break;
        }
    }
}

std::size_t slide_window(InflateStream& stream, std::size_t consumed) {
    InflateState& state = stream.state;
    // Matches may reach back kMaxDistance bytes, so that much output must remain; only what lies
    // before it, and what the caller has consumed, may go. With 50000 written, 40000 consumed and
    // a limit of 32768, 17232 bytes are dropped and 32768 kept.
    const std::size_t history = state.written < kMaxDistance ? 0 : state.written - kMaxDistance;
    const std::size_t moved = consumed < history ? consumed : history;
    if (moved == 0) return 0;
    // The kept bytes can overlap their new place, hence memmove rather than memcpy.
    std::memmove(state.output, state.output + moved, state.written - moved);
    state.written -= moved;
    // The sum of `behind` and `written` is unchanged by a slide. The caller must lower its own
    // positions in the window by the returned amount.
    state.behind += moved;
    return moved;
}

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
    // Reached only by a value outside the enumerators; the switch has no default. The texts are
    // string literals, so the caller frees nothing.
    return "unknown error";
}

InflateResult inflate_zlib_explained(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                     std::size_t capacity, FastLoop loop) {
    return inflate_whole(input, input_length, output, capacity, loop);
}

InflateResult inflate_zlib_bitwise_explained(const std::uint8_t* input, std::size_t input_length,
                                             std::uint8_t* output, std::size_t capacity) {
    return inflate_whole_bitwise(input, input_length, output, capacity);
}

std::int64_t inflate_zlib(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                          std::size_t capacity) {
    // The reason for a failure is dropped here: the caller gets the byte count or -1.
    return inflate_whole(input, input_length, output, capacity, FastLoop::widest_available).written;
}

std::int64_t inflate_zlib_bitwise(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                  std::size_t capacity) {
    return inflate_whole_bitwise(input, input_length, output, capacity).written;
}

}  // namespace quobble
