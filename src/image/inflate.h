// zlib (RFC 1950) streams of deflate (RFC 1951) data, decoded into a buffer of
// fixed capacity. No allocation.
//
// Only the two header bytes are checked (compression method 8 and the
// header check); the window size, the preset-dictionary flag and the level are
// not, and the Adler-32 checksum after the data is neither read nor checked.
// Incomplete literal/length and distance codes are refused unless they hold a
// single symbol. After a failure the output may hold partial data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

// Why a stream did not inflate. Each names the first fault the decoder met.
enum class InflateError : std::uint8_t {
    None,
    BadHeader,             // not 2 bytes of method 8 with a valid header check
    InputEnded,            // the stream ends before its final block does
    ReservedBlockType,     // block type 3
    StoredLengthMismatch,  // a stored block's LEN and NLEN disagree
    OutputFull,            // the data would write more than the capacity
    TooManyCodes,          // more than 286 literal/length or 30 distance codes
    BadCodeLengthCode,     // the code-length code is not complete
    BadCodeLengths,        // a repeat with nothing before it, or past the last length
    NoEndOfBlockCode,      // the literal/length code has no end-of-block symbol
    BadLiteralCode,        // the literal/length code is over-subscribed or incomplete
    BadDistanceCode,       // the distance code is over-subscribed or incomplete
    InvalidSymbol,         // a pattern of no symbol, or symbol 286, 287, 30 or 31
    DistanceTooFar,        // a match reaching back before the start of the output
};

// Which build of a hot loop runs (the table-driven decoder's inner loop, the
// PNG decoder's 8-bit RGB rows): the one for the widest instruction set the
// processor offers, or the one for the baseline set alone. Both give the
// same results; the tests and the fuzzer hold each against the bitwise
// decoder (and the rows against their plain statement), whatever the
// machine they run on.
enum class FastLoop : std::uint8_t { widest_available, baseline };

// A short text for the error, such as "distance too far back".
const char* inflate_error_text(InflateError error);

struct InflateResult {
    std::int64_t written = -1;  // bytes written, or -1 on any error
    InflateError error = InflateError::None;
};

// Inflates and says why it failed.
InflateResult inflate_zlib_explained(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                     std::size_t capacity, FastLoop loop = FastLoop::widest_available);
// The same through the bitwise reference decoder.
InflateResult inflate_zlib_bitwise_explained(const std::uint8_t* input, std::size_t input_length,
                                             std::uint8_t* output, std::size_t capacity);

// Returns the number of bytes written (0 or more), or -1 for any error,
// including a stream that would write more than `capacity` bytes.
std::int64_t inflate_zlib(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                          std::size_t capacity);

// The same decoder reading every Huffman code a bit at a time, without lookup
// tables: the plain statement of what inflate_zlib must do. It gives the same
// result as inflate_zlib for every input; tests and the fuzzer hold the two
// against each other.
std::int64_t inflate_zlib_bitwise(const std::uint8_t* input, std::size_t input_length, std::uint8_t* output,
                                  std::size_t capacity);

}  // namespace quobble
