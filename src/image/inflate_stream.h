// A zlib stream inflated piece by piece into a window over its output, so
// that a reader of the output (the PNG decoder, row by row) never holds the
// whole of it. The input is all in memory; only the output comes in pieces.
//
// The window is a buffer the caller owns. inflate_more fills it up to its
// capacity and stops, at a symbol boundary or in the middle of a match or a
// stored block; the caller takes the bytes it needs and calls slide_window,
// which moves the unread bytes and the last kMaxDistance bytes (all a later
// match can reach) to the front, then inflate_more again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/inflate.h"
#include "image/inflate_codes.h"

namespace quobble {

enum class InflateStatus : std::uint8_t {
    done,         // the final block has ended
    output_full,  // the window is full: slide it and call again
    input_low,    // more input follows and is needed: see continue_input
    failed,       // see stream.state.error
};

struct InflateStream {
    enum class Phase : std::uint8_t { block_header, stored, codes, done };
    InflateState state;
    Phase phase = Phase::block_header;
    bool final_block = false;
    std::size_t stored_left = 0;          // in a stored block: bytes still to copy
    PendingMatch pending;                 // in a block of codes: the rest of a match cut by the window's end
    const BlockCodes* codes = nullptr;    // in a block of codes: its codes, fixed or `dynamic`
    BlockCodes dynamic;                   // the codes of the latest dynamic block
};

// Starts on a zlib stream, to be inflated into `window` (capacity bytes).
// `input_to_come` counts the stream's bytes after `input` when `input` is
// only its first piece; the first piece holds the two header bytes at least.
// False, with BadHeader recorded, when the stream does not open with a
// valid zlib header.
bool start_inflate(InflateStream& stream, const std::uint8_t* input, std::size_t length, std::uint8_t* window,
                   std::size_t capacity, std::size_t input_to_come = 0);

// The input the stream has not read yet: unread_input_length bytes at
// unread_input. After input_low they are fewer than kBlockHeaderInputBytes.
inline const std::uint8_t* unread_input(const InflateStream& stream) { return stream.state.reader.next; }
inline std::size_t unread_input_length(const InflateStream& stream) { return bytes_left(stream.state.reader); }

// Goes on with `input`, which must begin with a copy of the unread input
// and go on with the stream's next bytes; `input_to_come` counts the bytes
// after these.
void continue_input(InflateStream& stream, const std::uint8_t* input, std::size_t length, std::size_t input_to_come);

// Inflates until the final block ends, the window is full, or a fault.
InflateStatus inflate_more(InflateStream& stream);

// The caller is done with window[0, consumed). Moves the bytes after them,
// and before them as many of the last kMaxDistance bytes as were written, to
// the front. Returns how far the bytes moved: what was at `i` is at
// `i - moved` after.
std::size_t slide_window(InflateStream& stream, std::size_t consumed);

}  // namespace quobble
