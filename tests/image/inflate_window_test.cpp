// Inflating through a window over the output (inflate_stream.h), as the PNG
// decoder does: whatever the window's size, however much of it the reader
// takes each time and however the input is cut into pieces, the bytes that
// come out are zlib's, and a broken stream fails with the fault the
// one-piece decoders name.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "deflate_writer.h"
#include "image/deflate_blocks.h"
#include "image/inflate_stream.h"
#include "inflate_check.h"
#include "sample_data.h"

namespace quobble::test {
namespace {

struct Windowed {
    InflateStatus status = InflateStatus::failed;
    InflateError error = InflateError::None;
    Bytes bytes;  // everything read out of the window, in order
};

// Inflates `stream` through a window of `window_size` bytes. Each time the
// window fills, the reader takes all but up to `keep_max` of the new bytes
// (a random number below it, fixed seed), like a reader that only takes
// whole rows.
//
// With `piece_max` above 0 the input comes in pieces: a first one of 2 to
// piece_max + 1 bytes, then pieces of 1 to piece_max bytes (random, same
// seed). Each time the stream asks for input it gets a new buffer holding
// its unread bytes and the next piece, and the old buffer is overwritten,
// so that a stream still reading it goes wrong.
Windowed inflate_windowed(const Bytes& stream, std::size_t window_size, std::size_t keep_max, std::uint32_t seed,
                          std::size_t piece_max = 0) {
    std::mt19937 random(seed);
    Bytes window(window_size);
    InflateStream inflater;
    Windowed out;
    // The first piece holds the zlib header at least.
    std::size_t fed = piece_max == 0 ? stream.size() : std::min(stream.size(), 2 + random() % piece_max);
    Bytes input(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(fed));
    if (!start_inflate(inflater, input.data(), input.size(), window.data(), window.size(), stream.size() - fed)) {
        out.error = inflater.state.error;
        return out;
    }
    std::size_t consumed = 0;
    for (;;) {
        out.status = inflate_more(inflater);
        out.error = inflater.state.error;
        if (out.status == InflateStatus::input_low) {
            EXPECT_LT(fed, stream.size()) << "asked for input after the last piece";
            EXPECT_LT(unread_input_length(inflater), kBlockHeaderInputBytes);
            const std::size_t piece = std::min(stream.size() - fed, 1 + random() % piece_max);
            Bytes next(unread_input(inflater), unread_input(inflater) + unread_input_length(inflater));
            next.insert(next.end(), stream.begin() + static_cast<std::ptrdiff_t>(fed),
                        stream.begin() + static_cast<std::ptrdiff_t>(fed + piece));
            fed += piece;
            std::fill(input.begin(), input.end(), std::uint8_t{0xEE});
            input.swap(next);
            continue_input(inflater, input.data(), input.size(), stream.size() - fed);
            continue;
        }
        const std::size_t written = inflater.state.written;
        if (out.status != InflateStatus::output_full) {
            out.bytes.insert(out.bytes.end(), window.begin() + static_cast<std::ptrdiff_t>(consumed),
                             window.begin() + static_cast<std::ptrdiff_t>(written));
            return out;
        }
        const std::size_t fresh = written - consumed;
        const std::size_t keep = keep_max == 0 ? 0 : random() % std::min(keep_max, fresh + 1);
        const std::size_t taken = fresh - keep;
        out.bytes.insert(out.bytes.end(), window.begin() + static_cast<std::ptrdiff_t>(consumed),
                         window.begin() + static_cast<std::ptrdiff_t>(consumed + taken));
        consumed += taken;
        consumed -= slide_window(inflater, consumed);
        // The window must always have room again after sliding.
        EXPECT_LT(inflater.state.written, window_size);
        if (inflater.state.written >= window_size) return out;
    }
}

struct Source {
    const char* name;
    Bytes data;
};

std::vector<Source> sources() {
    return {{"text", text_bytes(300000, 21)},
            {"runs", run_bytes(300000, 22)},
            {"mixed", mixed_bytes(300000, 23)},
            {"noise", random_bytes(100000, 24)}};
}

TEST(InflateWindow, AnyWindowGivesZlibsBytes) {
    for (const Source& source : sources()) {
        for (const int level : {0, 1, 6, 9}) {
            const Bytes stream = zlib_compress(source.data, level, 15, Z_DEFAULT_STRATEGY);
            // One byte more than the history, a match's length more, a row's
            // worth more, and room for everything.
            for (const std::size_t extra : {std::size_t{1}, std::size_t{258}, std::size_t{5000}, source.data.size()}) {
                for (const std::size_t keep_max : {std::size_t{0}, std::size_t{1}, std::size_t{700}}) {
                    if (keep_max >= extra) continue;  // the reader must take something each time
                    SCOPED_TRACE(std::string(source.name) + " level " + std::to_string(level) + " window " +
                                 std::to_string(kMaxDistance + extra) + " keep " + std::to_string(keep_max));
                    const Windowed out = inflate_windowed(stream, kMaxDistance + extra, keep_max, 5);
                    ASSERT_EQ(out.status, InflateStatus::done) << inflate_error_text(out.error);
                    ASSERT_EQ(out.bytes.size(), source.data.size());
                    EXPECT_TRUE(out.bytes == source.data);
                }
            }
        }
    }
}

// Input in pieces of every size, from single bytes to more than a block,
// with stored blocks (level 0) cut anywhere, dynamic headers cut anywhere
// and symbols cut between pieces.
TEST(InflateWindow, InputInPiecesGivesZlibsBytes) {
    struct Piecing {
        std::size_t piece_max;
        std::size_t source_size;  // single bytes are tried on a shorter stretch
    };
    const Piecing piecings[] = {{1, 20000}, {7, 60000}, {600, 300000}, {70000, 300000}};
    for (const Source& source : sources()) {
        for (const int level : {0, 1, 6, 9}) {
            for (const Piecing& piecing : piecings) {
                const Bytes data(source.data.begin(),
                                 source.data.begin() +
                                     static_cast<std::ptrdiff_t>(std::min(piecing.source_size, source.data.size())));
                const Bytes stream = zlib_compress(data, level, 15, Z_DEFAULT_STRATEGY);
                SCOPED_TRACE(std::string(source.name) + " level " + std::to_string(level) + " pieces up to " +
                             std::to_string(piecing.piece_max));
                const Windowed out = inflate_windowed(stream, kMaxDistance + 5000, 300, 11, piecing.piece_max);
                ASSERT_EQ(out.status, InflateStatus::done) << inflate_error_text(out.error);
                EXPECT_TRUE(out.bytes == data);
            }
        }
    }
    // Many small blocks, so that block headers fall on every side of a cut.
    const Bytes data = mixed_bytes(100000, 12);
    const Bytes stream = zlib_compress(data, 9, 15, Z_DEFAULT_STRATEGY, 1);
    for (const std::size_t piece_max : {std::size_t{3}, std::size_t{50}, std::size_t{2000}}) {
        const Windowed out = inflate_windowed(stream, kMaxDistance + 5000, 0, 13, piece_max);
        ASSERT_EQ(out.status, InflateStatus::done) << inflate_error_text(out.error);
        EXPECT_TRUE(out.bytes == data);
    }
}

TEST(InflateWindow, SmallOutputInOneWindowAndEmptyStreams) {
    const Bytes data = text_bytes(1000, 3);
    const Windowed exact = inflate_windowed(zlib_compress(data, 9, 15, Z_DEFAULT_STRATEGY), data.size(), 0, 1);
    EXPECT_EQ(exact.status, InflateStatus::done);
    EXPECT_TRUE(exact.bytes == data);
    const Windowed empty = inflate_windowed(zlib_compress({}, 6, 15, Z_DEFAULT_STRATEGY), 1, 0, 1);
    EXPECT_EQ(empty.status, InflateStatus::done);
    EXPECT_TRUE(empty.bytes.empty());
}

// A match reaching back before the start of the stream fails even when the
// window has moved on: the stream's bytes before the window count, not the
// window's.
TEST(InflateWindow, MatchesReachBackOverSlidesButNotBeforeTheStream) {
    const Bytes data = mixed_bytes(200000, 8);
    const Bytes stream = zlib_compress(data, 9, 15, Z_DEFAULT_STRATEGY);
    const Windowed good = inflate_windowed(stream, kMaxDistance + 3000, 0, 2);
    ASSERT_EQ(good.status, InflateStatus::done);
    EXPECT_TRUE(good.bytes == data);

    // Fixed block: literal 'a', then a match of length 3 at distance 2.
    BitWriter writer;
    writer.bits(1, 1);
    writer.bits(1, 2);
    fixed_literal_code().write(writer, 'a');
    fixed_literal_code().write(writer, 257);
    fixed_distance_code().write(writer, 1);
    fixed_literal_code().write(writer, 256);
    const Windowed far = inflate_windowed(zlib_wrap(writer.bytes()), kMaxDistance + 10, 0, 1);
    EXPECT_EQ(far.status, InflateStatus::failed);
    EXPECT_EQ(far.error, InflateError::DistanceTooFar);
}

// Every cut of a stream fails through a window as it fails in one piece,
// with the same named fault, however its input comes; a stored block's
// data is cut as well as codes.
TEST(InflateWindow, CutStreamsFailAsInOnePiece) {
    const Bytes data = mixed_bytes(80000, 9);
    for (const int level : {0, 6}) {
        const Bytes stream = zlib_compress(data, level, 15, Z_DEFAULT_STRATEGY);
        for (std::size_t cut = 0; cut < stream.size(); cut += 97) {
            const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
            const Inflated whole = inflate_both(part, data.size());
            for (const std::size_t piece_max : {std::size_t{0}, std::size_t{40}, std::size_t{5000}}) {
                const Windowed windowed = inflate_windowed(part, kMaxDistance + 4000, 100, 3, piece_max);
                const std::string where = "level " + std::to_string(level) + " cut at " + std::to_string(cut) +
                                          " pieces " + std::to_string(piece_max);
                if (whole.result < 0) {
                    EXPECT_EQ(windowed.status, InflateStatus::failed) << where;
                    EXPECT_EQ(windowed.error, whole.error) << where;
                } else {
                    EXPECT_EQ(windowed.status, InflateStatus::done) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quobble::test
