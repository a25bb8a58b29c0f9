// inflate against the system zlib: whatever zlib compresses, with any level,
// strategy and window size, must come back byte for byte, and must fail when
// the output has one byte too little room.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <tuple>

#include "deflate_writer.h"
#include "inflate_check.h"
#include "sample_data.h"

namespace quobble::test {
namespace {

enum class Kind { random, text, runs };

Bytes sample(Kind kind, std::size_t size) {
    switch (kind) {
        case Kind::random:
            return random_bytes(size, 11);
        case Kind::text:
            return text_bytes(size, 12);
        case Kind::runs:
            return run_bytes(size, 13);
    }
    return {};
}

std::string kind_name(Kind kind) {
    return kind == Kind::random ? "random" : kind == Kind::text ? "text" : "runs";
}

std::string strategy_name(int strategy) {
    switch (strategy) {
        case Z_DEFAULT_STRATEGY:
            return "default";
        case Z_FILTERED:
            return "filtered";
        case Z_HUFFMAN_ONLY:
            return "huffman";
        case Z_RLE:
            return "rle";
        default:
            return "fixed";
    }
}

// Round trip of `data` through zlib and both decoders, at exactly the right
// capacity and at one byte less.
void expect_round_trip(const Bytes& data, const Bytes& stream) {
    // zlib itself takes the stream back: the reference side of the comparison.
    Bytes reference(data.size());
    uLongf reference_size = static_cast<uLongf>(reference.size());
    ASSERT_EQ(uncompress(reference.data(), &reference_size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    ASSERT_EQ(reference, data);

    const Inflated exact = inflate_both(stream, data.size());
    ASSERT_EQ(exact.result, static_cast<std::int64_t>(data.size()));
    EXPECT_TRUE(exact.bytes == reference);
    if (!data.empty()) {
        EXPECT_EQ(inflate_both(stream, data.size() - 1).result, -1);
    }
    // Room to spare changes nothing.
    EXPECT_EQ(inflate_both(stream, data.size() + 1000).result, static_cast<std::int64_t>(data.size()));
}

using Case = std::tuple<Kind, int, int>;  // data kind, strategy, window bits

std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
    const auto& [kind, strategy, window_bits] = param_info.param;
    return kind_name(kind) + "_" + strategy_name(strategy) + "_window" + std::to_string(window_bits);
}

class InflateAgainstZlib : public ::testing::TestWithParam<Case> {};

TEST_P(InflateAgainstZlib, EveryLevelDecodesToTheSameBytes) {
    const auto [kind, strategy, window_bits] = GetParam();
    const Bytes data = sample(kind, 48 * 1024 + 7);
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        expect_round_trip(data, zlib_compress(data, level, window_bits, strategy));
    }
}

INSTANTIATE_TEST_SUITE_P(
    KindsStrategiesWindows, InflateAgainstZlib,
    ::testing::Combine(::testing::Values(Kind::random, Kind::text, Kind::runs),
                       ::testing::Values(Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED),
                       ::testing::Values(9, 12, 15)),
    case_name);

TEST(InflateAgainstZlibSizes, SmallAndLargeInputs) {
    // Empty and tiny inputs, sizes around the 258-byte match limit and the
    // 64 KiB stored block limit, and one large stream of many blocks.
    for (const std::size_t size : {0u, 1u, 2u, 3u, 257u, 258u, 259u, 65535u, 65536u, 65537u, 1u << 20}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Bytes data = mixed_bytes(size, static_cast<std::uint32_t>(size));
        for (const int level : {0, 1, 6, 9}) expect_round_trip(data, zlib_compress(data, level, 15, Z_DEFAULT_STRATEGY));
    }
}

TEST(InflateAgainstZlibSizes, SmallMemoryLevelGivesManyBlocks) {
    const Bytes data = mixed_bytes(200000, 5);
    for (const int mem_level : {1, 2, 9}) {
        SCOPED_TRACE("memLevel " + std::to_string(mem_level));
        expect_round_trip(data, zlib_compress(data, 6, 15, Z_DEFAULT_STRATEGY, mem_level));
    }
}

TEST(InflateAgainstZlibSizes, FlushPointsMakeEmptyStoredAndFixedBlocks) {
    // A sync flush after every few bytes puts empty stored blocks between
    // short blocks, and partial flushes add empty fixed blocks.
    const Bytes data = text_bytes(5000, 3);
    for (const int flush : {Z_SYNC_FLUSH, Z_PARTIAL_FLUSH, Z_FULL_FLUSH}) {
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, 6), Z_OK);
        Bytes stream(20000);
        z.next_out = stream.data();
        z.avail_out = static_cast<uInt>(stream.size());
        for (std::size_t at = 0; at < data.size(); at += 37) {
            z.next_in = const_cast<Bytef*>(data.data() + at);
            z.avail_in = static_cast<uInt>(std::min<std::size_t>(37, data.size() - at));
            ASSERT_EQ(deflate(&z, flush), Z_OK);
        }
        ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        stream.resize(z.total_out);
        deflateEnd(&z);
        expect_round_trip(data, stream);
    }
}

// Random damage to valid streams: whatever the outcome, both decoders reach
// the same one, and neither writes past the capacity.
TEST(InflateDamagedStreams, BothDecodersAgree) {
    std::mt19937 random(2024);
    const Bytes sources[] = {text_bytes(3000, 1), run_bytes(3000, 2), random_bytes(500, 3)};
    int successes = 0;
    for (int round = 0; round < 6000; ++round) {
        const Bytes& data = sources[round % 3];
        Bytes stream = zlib_compress(data, static_cast<int>(random() % 10), 15,
                                     round % 5 == 0 ? Z_FIXED : Z_DEFAULT_STRATEGY);
        const int damage = static_cast<int>(random() % 4);
        for (int i = 0; i <= damage; ++i) {
            const std::size_t at = 2 + random() % (stream.size() - 2);
            stream[at] = static_cast<std::uint8_t>(stream[at] ^ (1u << (random() % 8)));
        }
        if (random() % 4 == 0) stream.resize(2 + random() % (stream.size() - 2));
        const Inflated result = inflate_both(stream, data.size() + random() % 64);
        if (result.result >= 0) ++successes;
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
    // Some damage still decodes (bits in literals), so both paths were taken.
    EXPECT_GT(successes, 0);
}

}  // namespace
}  // namespace quobble::test
