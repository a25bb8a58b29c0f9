// Inflating through a window over the output (inflate_stream.h), as the PNG
// decoder does: whatever the window's size and however much of it the reader
// takes each time, the bytes that come out are zlib's, and a broken stream
// fails with the fault the one-piece decoders name.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "deflate_writer.h"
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
Windowed inflate_windowed(const Bytes& stream, std::size_t window_size, std::size_t keep_max, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes window(window_size);
    InflateStream inflater;
    Windowed out;
    if (!start_inflate(inflater, stream.data(), stream.size(), window.data(), window.size())) {
        out.error = inflater.state.error;
        return out;
    }
    std::size_t consumed = 0;
    for (;;) {
        out.status = inflate_more(inflater);
        out.error = inflater.state.error;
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
// with the same named fault.
TEST(InflateWindow, CutStreamsFailAsInOnePiece) {
    const Bytes data = mixed_bytes(80000, 9);
    const Bytes stream = zlib_compress(data, 6, 15, Z_DEFAULT_STRATEGY);
    for (std::size_t cut = 0; cut < stream.size(); cut += 97) {
        const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        const Inflated whole = inflate_both(part, data.size());
        const Windowed windowed = inflate_windowed(part, kMaxDistance + 4000, 100, 3);
        if (whole.result < 0) {
            EXPECT_EQ(windowed.status, InflateStatus::failed) << "cut at " << cut;
            EXPECT_EQ(windowed.error, whole.error) << "cut at " << cut;
        } else {
            EXPECT_EQ(windowed.status, InflateStatus::done) << "cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace quobble::test
