// Hand-built zlib streams for every way a stream can succeed or fail that
// zlib's own output never shows: header rules, stored blocks, odd codes,
// repeat codes, invalid symbols and distances, and cut-off input.
#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <string>
#include <utility>

#include "deflate_writer.h"
#include "inflate_check.h"
#include "sample_data.h"

namespace quobble::test {
namespace {

constexpr std::size_t kRoom = 4096;

Bytes text(const std::string& s) { return {s.begin(), s.end()}; }

void block_header(BitWriter& w, bool final, int type) {
    w.bits(final ? 1 : 0, 1);
    w.bits(static_cast<std::uint32_t>(type), 2);
}

// A stored block holding `content`, with NLEN given explicitly when asked.
void stored_block(BitWriter& w, bool final, const Bytes& content, int nlen = -1) {
    block_header(w, final, 0);
    w.align();
    const auto len = static_cast<std::uint32_t>(content.size());
    const auto complement = nlen < 0 ? (~len & 0xFFFFu) : static_cast<std::uint32_t>(nlen);
    w.byte(static_cast<std::uint8_t>(len));
    w.byte(static_cast<std::uint8_t>(len >> 8));
    w.byte(static_cast<std::uint8_t>(complement));
    w.byte(static_cast<std::uint8_t>(complement >> 8));
    for (std::uint8_t b : content) w.byte(b);
}

void literal(BitWriter& w, int symbol) { fixed_literal_code().write(w, symbol); }

// A fixed-code match given by its symbols and extra bits, as a reader of the
// format would work them out by hand.
void fixed_match(BitWriter& w, int length_symbol, std::uint32_t length_extra, int length_extra_bits,
                 int distance_symbol, std::uint32_t distance_extra, int distance_extra_bits) {
    fixed_literal_code().write(w, length_symbol);
    w.bits(length_extra, length_extra_bits);
    fixed_distance_code().write(w, distance_symbol);
    w.bits(distance_extra, distance_extra_bits);
}

Inflated run(const BitWriter& w, std::size_t capacity = kRoom) { return inflate_both(zlib_wrap(w.bytes()), capacity); }

// ---- the zlib header ----

TEST(InflateHeader, TooShortInputFails) {
    EXPECT_EQ(inflate_both({}, kRoom).result, -1);
    EXPECT_EQ(inflate_both({0x78}, kRoom).result, -1);
}

TEST(InflateHeader, OnlyMethodAndCheckAreExamined) {
    BitWriter body;
    stored_block(body, true, text("hello"));
    const Bytes data = body.bytes();
    struct HeaderCase {
        std::uint8_t cmf;
        std::uint8_t flg;
        bool accepted;
        const char* what;
    };
    const HeaderCase cases[] = {
        {0x78, 0x9C, true, "32 KiB window, default level"},
        {0x78, 0x01, true, "fastest level"},
        {0x08, 0x1D, true, "256-byte window"},
        {0x28, 0x15, true, "1 KiB window"},
        {0x88, 0x98, true, "window field 8, beyond the format's limit"},
        {0x78, 0xBB, true, "preset-dictionary flag: no DICTID is skipped"},
        {0x79, 0x18, false, "method 9"},
        {0x77, 0x09, false, "method 7"},
        {0x78, 0x9D, false, "check not a multiple of 31"},
        {0x78, 0x00, false, "check not a multiple of 31"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each refused header is wrong in one field only.
        const bool method_ok = (c.cmf & 0x0F) == 8;
        const bool check_ok = ((c.cmf << 8) | c.flg) % 31 == 0;
        ASSERT_EQ(c.accepted, method_ok && check_ok);
        ASSERT_TRUE(method_ok || check_ok);
        Bytes stream;
        stream.reserve(data.size() + 2);
        stream.push_back(c.cmf);
        stream.push_back(c.flg);
        stream.insert(stream.end(), data.begin(), data.end());
        const Inflated out = inflate_both(stream, kRoom);
        EXPECT_EQ(out.result, c.accepted ? 5 : -1);
        if (c.accepted) {
            EXPECT_EQ(out.bytes, text("hello"));
        }
    }
}

TEST(InflateHeader, ChecksumIsNeitherReadNorChecked) {
    BitWriter w;
    stored_block(w, true, text("hello"));
    Bytes stream = zlib_wrap(w.bytes(), text("hello"));
    EXPECT_EQ(inflate_both(stream, kRoom).result, 5);
    stream.back() ^= 0xFF;  // corrupt Adler-32
    EXPECT_EQ(inflate_both(stream, kRoom).result, 5);
    stream.resize(stream.size() - 4);  // no Adler-32 at all
    EXPECT_EQ(inflate_both(stream, kRoom).result, 5);
    stream.insert(stream.end(), 100, 0xEE);  // anything after the data
    EXPECT_EQ(inflate_both(stream, kRoom).result, 5);
}

// ---- stored blocks ----

TEST(InflateStored, FiveBytes) {
    BitWriter w;
    stored_block(w, true, text("abcde"));
    const Inflated out = run(w);
    EXPECT_EQ(out.result, 5);
    EXPECT_EQ(out.bytes, text("abcde"));
}

TEST(InflateStored, Failures) {
    {
        SCOPED_TRACE("NLEN is not the complement of LEN");
        BitWriter w;
        stored_block(w, true, text("abcde"), 0xFFFB);
        EXPECT_EQ(run(w).error, InflateError::StoredLengthMismatch);
    }
    {
        SCOPED_TRACE("LEN runs past the input");
        BitWriter w;
        stored_block(w, true, text("abcde"));
        Bytes stream = zlib_wrap(w.bytes());
        stream.resize(stream.size() - 5);  // drop the checksum and the last data byte
        EXPECT_EQ(inflate_both(stream, kRoom).error, InflateError::InputEnded);
    }
    {
        SCOPED_TRACE("LEN does not fit in the output");
        BitWriter w;
        stored_block(w, true, text("abcde"));
        EXPECT_EQ(run(w, 4).error, InflateError::OutputFull);
        EXPECT_EQ(run(w, 5).result, 5);
    }
    for (int kept = 0; kept < 4; ++kept) {
        SCOPED_TRACE("fewer than four bytes of LEN and NLEN: " + std::to_string(kept));
        BitWriter w;
        block_header(w, true, 0);
        for (int i = 0; i < kept; ++i) w.byte(0);
        Bytes stream = w.bytes();
        stream.insert(stream.begin(), {0x78, 0x9C});
        EXPECT_EQ(inflate_both(stream, kRoom).result, -1);
    }
}

TEST(InflateStored, EmptyBlocksAndBlocksAfterOtherBlocks) {
    // A stored block after a fixed block starts at the next byte boundary;
    // an empty stored block adds nothing.
    BitWriter w;
    block_header(w, false, 1);
    literal(w, 'x');
    literal(w, 256);
    stored_block(w, false, {});
    stored_block(w, true, text("yz"));
    const Inflated out = run(w);
    EXPECT_EQ(out.result, 3);
    EXPECT_EQ(out.bytes, text("xyz"));
}

TEST(InflateStored, EmptyBlocksIntoNoBuffer) {
    // Every kind of empty block decodes into no output buffer at all: a stored
    // block of length 0, a fixed block holding only its end code and a dynamic
    // block whose only code is the end code. The first is the smallest stream the fuzzer found.
    const Bytes empty_stored = {0x78, 0x9c, 0x00, 0x00, 0x00, 0xff, 0xff, 0x01, 0x01, 0x00, 0xfe, 0xff, 0x41};
    EXPECT_EQ(inflate_zlib(empty_stored.data(), empty_stored.size(), nullptr, 0), -1)
        << "the byte after the empty block does not fit";
    const Bytes only_empty = {0x78, 0x9c, 0x01, 0x00, 0x00, 0xff, 0xff};
    EXPECT_EQ(inflate_zlib(only_empty.data(), only_empty.size(), nullptr, 0), 0);
    EXPECT_EQ(inflate_zlib_bitwise(only_empty.data(), only_empty.size(), nullptr, 0), 0);

    BitWriter blocks;
    stored_block(blocks, false, {});
    block_header(blocks, false, 1);
    literal(blocks, 256);
    std::vector<int> only_end(257, 0);
    only_end[256] = 1;
    write_dynamic_header(blocks, true, only_end, {0});
    Code(only_end).write(blocks, 256);
    const Bytes stream = zlib_wrap(blocks.bytes());
    EXPECT_EQ(inflate_zlib(stream.data(), stream.size(), nullptr, 0), 0);
    EXPECT_EQ(inflate_zlib_bitwise(stream.data(), stream.size(), nullptr, 0), 0);

    // zlib's own empty stream holds one empty fixed block; at level 0 one empty
    // stored block.
    for (int level : {0, 6}) {
        Bytes packed(64);
        uLongf packed_size = packed.size();
        ASSERT_EQ(compress2(packed.data(), &packed_size, nullptr, 0, level), Z_OK);
        EXPECT_EQ(inflate_zlib(packed.data(), packed_size, nullptr, 0), 0) << "level " << level;
        EXPECT_EQ(inflate_zlib_bitwise(packed.data(), packed_size, nullptr, 0), 0) << "level " << level;
    }
}

TEST(InflateBlocks, ReservedBlockTypeFails) {
    BitWriter w;
    block_header(w, true, 3);
    w.bits(0, 16);
    EXPECT_EQ(run(w).error, InflateError::ReservedBlockType);
}

TEST(InflateBlocks, NoFinalBlockFails) {
    BitWriter w;
    block_header(w, false, 1);
    literal(w, 'a');
    literal(w, 256);
    EXPECT_EQ(run(w).result, -1);  // the next block header runs into the checksum bytes and then off the end
    EXPECT_EQ(inflate_both({0x78, 0x9C, w.bytes()[0], w.bytes()[1]}, kRoom).result, -1);
}

// ---- fixed codes ----

TEST(InflateFixed, LongMatchRepeatsTheLastByte) {
    // One literal, then length 258 (symbol 285) at distance 1.
    BitWriter w;
    block_header(w, true, 1);
    literal(w, 'q');
    fixed_match(w, 285, 0, 0, 0, 0, 0);
    literal(w, 256);
    const Inflated out = run(w);
    ASSERT_EQ(out.result, 259);
    EXPECT_EQ(out.bytes, Bytes(259, 'q'));
}

TEST(InflateFixed, TwoFixedBlocksTwiceGiveTheSameOutput) {
    BitWriter w;
    block_header(w, false, 1);
    for (char c : std::string("fixed")) literal(w, c);
    literal(w, 256);
    block_header(w, true, 1);
    fixed_match(w, 259, 0, 0, 4, 0, 1);  // length 5, distance 5
    literal(w, 256);
    const Inflated first = run(w);
    const Inflated second = run(w);
    EXPECT_EQ(first.result, 10);
    EXPECT_EQ(first.bytes, text("fixedfixed"));
    EXPECT_EQ(second.bytes, first.bytes);
}

// A distance's symbol and extra bits, as RFC 1951 (3.2.5) lays them out:
// symbols 0-3 are distances 1-4; from there on, each pair of symbols covers
// twice the distances of the pair before, with one extra bit more.
struct DistanceCode {
    int symbol;
    std::uint32_t extra;
    int extra_bits;
};
DistanceCode distance_code(int distance) {
    if (distance <= 4) return {distance - 1, 0, 0};
    const auto past_first = static_cast<std::uint32_t>(distance - 1);
    const int extra_bits = std::bit_width(past_first) - 2;
    return {2 * extra_bits + 2 + static_cast<int>((past_first >> extra_bits) & 1),
            past_first & ((1u << extra_bits) - 1), extra_bits};
}

TEST(InflateFixed, OverlappingMatchesOfEveryShortDistance) {
    // A match longer than its distance repeats the last `distance` bytes,
    // whichever copy strategy serves the distance (a repeated word below 8,
    // words below 16, chunks of 16 that read what the chunks before them
    // wrote below 64, and plain chunks beyond): in the fast loop, which
    // wants input to spare after the match, and symbol by symbol near the
    // input's end.
    const int distances[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 24, 31, 32, 33, 47, 63, 64, 65, 100};
    for (const bool input_to_spare : {true, false}) {
        for (const int distance : distances) {
            SCOPED_TRACE("distance " + std::to_string(distance) + (input_to_spare ? ", input to spare" : ", at the end"));
            BitWriter w;
            block_header(w, true, 1);
            Bytes expected;
            for (int i = 0; i < distance; ++i) {
                literal(w, 'a' + i);
                expected.push_back(static_cast<std::uint8_t>('a' + i));
            }
            const DistanceCode code = distance_code(distance);
            fixed_match(w, 284, 30, 5, code.symbol, code.extra, code.extra_bits);  // length 227 + 30 = 257
            for (int i = 0; i < 257; ++i) expected.push_back(expected[expected.size() - static_cast<std::size_t>(distance)]);
            for (int i = 0; input_to_spare && i < 32; ++i) {
                literal(w, 'z');
                expected.push_back('z');
            }
            literal(w, 256);
            const Inflated out = run(w);
            EXPECT_EQ(out.result, static_cast<std::int64_t>(expected.size()));
            EXPECT_EQ(out.bytes, expected);
        }
    }
}

TEST(InflateFixed, InvalidSymbolsAndDistancesFail) {
    struct Case {
        const char* what;
        int literal_count;  // literals written before the bad code
        int length_symbol;  // -1: none
        int distance_symbol;
        std::int64_t expected;
        InflateError error = InflateError::None;
    };
    const Case cases[] = {
        {"length symbol 286", 3, 286, -1, -1, InflateError::InvalidSymbol},
        {"length symbol 287", 3, 287, -1, -1, InflateError::InvalidSymbol},
        {"distance symbol 30", 3, 257, 30, -1, InflateError::InvalidSymbol},
        {"distance symbol 31", 3, 257, 31, -1, InflateError::InvalidSymbol},
        {"distance 4 after 3 bytes reaches before the start", 3, 257, 3, -1, InflateError::DistanceTooFar},
        {"distance 3 after 3 bytes is the first byte", 3, 257, 2, 6},
        {"a match before any literal", 0, 257, 0, -1, InflateError::DistanceTooFar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitWriter w;
        block_header(w, true, 1);
        for (int i = 0; i < c.literal_count; ++i) literal(w, 'a' + i);
        fixed_literal_code().write(w, c.length_symbol);
        if (c.distance_symbol >= 0) fixed_distance_code().write(w, c.distance_symbol);
        literal(w, 256);
        w.bits(0, 32);  // enough input that running out is not the reason
        const Inflated out = run(w);
        EXPECT_EQ(out.result, c.expected);
        EXPECT_EQ(out.error, c.error) << inflate_error_text(out.error);
    }
}

// The longest distance, 32768, after one byte fewer than that, exactly that
// many and one more, with room for the fast decoder throughout: the stream's
// first 32 KiB are where a match can reach before its start.
TEST(InflateFixed, TheLongestDistanceReachesTheFirstByteAndNoFurther) {
    constexpr std::size_t kLongestDistance = 32768;
    for (const std::size_t before : {kLongestDistance - 1, kLongestDistance, kLongestDistance + 1}) {
        SCOPED_TRACE(before);
        BitWriter w;
        block_header(w, true, 1);
        Bytes expected;
        for (std::size_t i = 0; i < before; ++i) {
            expected.push_back(static_cast<std::uint8_t>('a' + i * 7 % 26));
            literal(w, expected.back());
        }
        fixed_match(w, 258, 0, 0, 29, 8191, 13);  // length 4, distance 24577 + 8191
        if (before >= kLongestDistance) {
            for (std::size_t i = 0; i < 4; ++i) expected.push_back(expected[expected.size() - kLongestDistance]);
        }
        for (int i = 0; i < 600; ++i) {
            expected.push_back(static_cast<std::uint8_t>('A' + i % 26));
            literal(w, expected.back());
        }
        literal(w, 256);
        const Inflated out = run(w, before + 1000);
        if (before < kLongestDistance) {
            EXPECT_EQ(out.result, -1);
            EXPECT_EQ(out.error, InflateError::DistanceTooFar);
        } else {
            EXPECT_EQ(out.result, static_cast<std::int64_t>(expected.size()));
            EXPECT_TRUE(out.bytes == expected);
        }
    }
}

TEST(InflateFixed, OutputCapacityIsAHardLimit) {
    BitWriter w;
    block_header(w, true, 1);
    literal(w, 'a');
    fixed_match(w, 265, 1, 1, 0, 0, 0);  // length 12
    literal(w, 'b');
    literal(w, 256);
    EXPECT_EQ(run(w, 14).result, 14);
    EXPECT_EQ(run(w, 13).result, -1);  // the last literal does not fit
    EXPECT_EQ(run(w, 12).result, -1);  // the match does not fit
    EXPECT_EQ(run(w, 0).result, -1);
}

// ---- dynamic codes ----

std::vector<int> literal_lengths(std::initializer_list<std::pair<int, int>> symbols, int count = 258) {
    std::vector<int> lengths(static_cast<std::size_t>(count), 0);
    for (const auto& [symbol, length] : symbols) lengths[static_cast<std::size_t>(symbol)] = length;
    return lengths;
}

TEST(InflateDynamic, CodeShapes) {
    // Literal/length codes over 'a', 'b' and the end of block, and distance
    // codes, complete or not; each block writes "ab" and a match if it has a
    // distance code.
    struct Case {
        const char* what;
        std::vector<int> literals;
        std::vector<int> distances;
        bool with_match;
        std::int64_t expected;
    };
    const std::vector<int> abc = literal_lengths({{'a', 2}, {'b', 2}, {256, 2}, {257, 2}});
    const Case cases[] = {
        {"complete codes", abc, {1, 1}, true, 5},
        {"a single distance code of length 1", abc, {1}, true, 5},
        {"a single distance code of length 7", abc, {0, 7}, true, 5},
        {"two distance codes of length 2 (incomplete)", abc, {2, 2}, true, -1},
        {"three distance codes of length 1 (over-subscribed)", abc, {1, 1, 1}, true, -1},
        {"no distance code and no match", literal_lengths({{'a', 2}, {'b', 2}, {256, 1}}), {0}, false, 2},
        {"no distance code but a match", abc, {0}, true, -1},
        {"incomplete literal code", literal_lengths({{'a', 2}, {'b', 2}, {256, 2}}), {1, 1}, false, -1},
        {"over-subscribed literal code", literal_lengths({{'a', 1}, {'b', 2}, {256, 2}, {257, 2}}), {1, 1}, true, -1},
        {"end of block without a code", literal_lengths({{'a', 1}, {'b', 2}, {257, 2}}), {1, 1}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Code literals(c.literals);
        const Code distances(c.distances);
        BitWriter w;
        write_dynamic_header(w, true, c.literals, c.distances);
        // Writing the block needs codes for its symbols; a case whose code
        // lacks them is refused before they are read anyway.
        if (c.literals['a'] && c.literals['b']) {
            literals.write(w, 'a');
            literals.write(w, 'b');
        }
        if (c.with_match && c.literals[257]) {
            literals.write(w, 257);  // length 3
            int symbol = 0;
            while (symbol + 1 < static_cast<int>(c.distances.size()) && c.distances[static_cast<std::size_t>(symbol)] == 0) ++symbol;
            if (c.distances[static_cast<std::size_t>(symbol)] != 0) distances.write(w, symbol);
            w.bits(0, static_cast<int>(symbol >= 4 ? (symbol - 2) / 2 : 0));
        }
        if (c.literals[256]) literals.write(w, 256);
        w.bits(0, 32);
        const Inflated out = run(w);
        EXPECT_EQ(out.result, c.expected);
    }
}

TEST(InflateDynamic, SingleLiteralCodeOnlyMatchesItsOwnPattern) {
    // Only the end of block has a code: a one-symbol code, incomplete but
    // allowed. Its pattern ends the block; the unused half matches nothing.
    for (const int length : {1, 5, 15}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::vector<int> literals = literal_lengths({{256, length}});
        {
            BitWriter w;
            write_dynamic_header(w, true, literals, {0});
            w.bits(0, length);
            w.bits(0, 32);
            EXPECT_EQ(run(w).result, 0);
        }
        {
            BitWriter w;
            write_dynamic_header(w, true, literals, {0});
            w.bits(1, 1);
            w.bits(0, 32);
            EXPECT_EQ(run(w).result, -1);
        }
    }
}

TEST(InflateDynamic, CodesUpToFifteenBits) {
    // Lengths 1, 2, ..., 15, 15 make a complete code whose long codes pass the
    // lookup table's reach; every symbol is used, in both tables.
    std::vector<int> literals(270, 0);
    std::vector<int> distances(20, 0);
    const int literal_symbols[16] = {'e', 't', 'a', 256, 'o', 'i', 'n', 257, 's', 'h', 'r', 263, 'd', 'l', 'u', 'c'};
    for (int i = 0; i < 16; ++i) literals[static_cast<std::size_t>(literal_symbols[i])] = i < 15 ? i + 1 : 15;
    for (int i = 0; i < 16; ++i) distances[static_cast<std::size_t>(i)] = i < 15 ? i + 1 : 15;
    const Code literal_code(literals);
    const Code distance_code(distances);
    BitWriter w;
    write_dynamic_header(w, true, literals, distances);
    Bytes expected;
    for (int round = 0; round < 16; ++round) {  // enough bytes for the farthest distance
        for (int symbol : literal_symbols) {
            if (symbol >= 256) continue;
            literal_code.write(w, symbol);
            expected.push_back(static_cast<std::uint8_t>(symbol));
        }
    }
    // Matches with the short and long distance codes: symbols 0..3 are
    // distances 1..4, 4..15 have extra bits.
    for (int symbol = 0; symbol < 16; ++symbol) {
        literal_code.write(w, 263);  // length 9
        distance_code.write(w, symbol);
        static const int base[16] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193};
        const int extra_bits = symbol < 4 ? 0 : (symbol - 2) / 2;
        w.bits(0, extra_bits);
        const std::size_t distance = static_cast<std::size_t>(base[symbol]);
        for (int i = 0; i < 9; ++i) expected.push_back(expected[expected.size() - distance]);
    }
    literal_code.write(w, 256);
    w.bits(0, 64);
    const Inflated out = run(w);
    ASSERT_EQ(out.result, static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(out.bytes, expected);
}

// The header of a dynamic block spelled out field by field, with a
// code-length code that has codes for the repeat symbols 16, 17 and 18.
struct RawHeader {
    int literal_count = 257;
    int distance_count = 1;
    std::vector<int> length_code_lengths;           // by symbol, 19 entries
    std::vector<std::pair<int, int>> items;         // code-length symbol and its extra bits value
};

RawHeader repeat_capable_header() {
    RawHeader h;
    // Symbols 0..12 four bits, 13..18 five bits: a complete code.
    h.length_code_lengths.assign(19, 4);
    for (int s = 13; s < 19; ++s) h.length_code_lengths[static_cast<std::size_t>(s)] = 5;
    return h;
}

void write_raw_header(BitWriter& w, const RawHeader& h) {
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    block_header(w, true, 2);
    w.bits(static_cast<std::uint32_t>(h.literal_count - 257), 5);
    w.bits(static_cast<std::uint32_t>(h.distance_count - 1), 5);
    w.bits(15, 4);
    for (int symbol : order) w.bits(static_cast<std::uint32_t>(h.length_code_lengths[static_cast<std::size_t>(symbol)]), 3);
    const Code code(h.length_code_lengths);
    for (const auto& [symbol, extra] : h.items) {
        code.write(w, symbol);
        if (symbol == 16) w.bits(static_cast<std::uint32_t>(extra), 2);
        if (symbol == 17) w.bits(static_cast<std::uint32_t>(extra), 3);
        if (symbol == 18) w.bits(static_cast<std::uint32_t>(extra), 7);
    }
}

// Items that give 'a' length 1, the end of block length 1 and one distance
// code of length 1, over 257 + 1 lengths, through runs of zeros.
std::vector<std::pair<int, int>> small_code_items() {
    return {{18, 'a' - 11}, {1, 0}, {18, 138 - 11}, {18, 256 - 'a' - 1 - 138 - 11}, {1, 0}, {1, 0}};
}

TEST(InflateDynamic, RepeatCodes) {
    // Unless a case says otherwise, its lengths give 'a' and the end of block
    // one-bit codes (0 and 1), and the block is "a".
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> items;
        int literal_count;
        int distance_count;
        std::int64_t expected;
        std::vector<std::pair<std::uint32_t, int>> block = {{0, 1}, {1, 1}};
    };
    const Case cases[] = {
        {"runs of zeros", small_code_items(), 257, 1, 1},
        {"repeat of the previous length first", {{16, 0}}, 257, 1, -1},
        {"repeat of the previous length",
         {{18, 'a' - 11}, {1, 0}, {0, 0}, {16, 0}, {18, 138 - 11}, {18, 256 - 'a' - 5 - 138 - 11}, {1, 0}, {1, 0}},
         257, 1, 1},
        // 'a', 255, 256 and 257 all two bits long, and the one distance code:
        // the last repeat covers 256, 257 and the distance code.
        {"a repeat from the literal lengths into the distance lengths",
         {{18, 'a' - 11}, {2, 0}, {18, 138 - 11}, {18, 255 - 'a' - 1 - 138 - 11}, {2, 0}, {16, 0}},
         258, 1, 1, {{0, 2}, {2, 2}}},
        {"a repeat past the end of the distance lengths",
         {{18, 'a' - 11}, {1, 0}, {18, 138 - 11}, {18, 256 - 'a' - 1 - 138 - 11}, {1, 0}, {16, 0}}, 257, 2, -1},
        {"zeros past the end", {{18, 127}, {18, 127}, {18, 127}}, 257, 1, -1},
        {"short zeros past the end",
         {{18, 'a' - 11}, {1, 0}, {18, 138 - 11}, {18, 256 - 'a' - 1 - 138 - 11}, {1, 0}, {17, 0}}, 257, 1, -1},
        {"288 literal lengths", small_code_items(), 288, 1, -1},
        {"287 literal lengths", small_code_items(), 287, 1, -1},
        {"31 distance lengths", small_code_items(), 257, 31, -1},
        {"32 distance lengths", small_code_items(), 257, 32, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawHeader h = repeat_capable_header();
        h.items = c.items;
        h.literal_count = c.literal_count;
        h.distance_count = c.distance_count;
        BitWriter w;
        write_raw_header(w, h);
        for (const auto& [code, length] : c.block) w.code(code, length);
        w.bits(0, 32);
        EXPECT_EQ(run(w).result, c.expected);
    }
}

TEST(InflateDynamic, CodeLengthCodeMustBeComplete) {
    struct Case {
        const char* what;
        std::vector<int> lengths;
        std::int64_t expected;
    };
    std::vector<int> incomplete(19, 4);
    for (int s = 13; s < 19; ++s) incomplete[static_cast<std::size_t>(s)] = 0;  // 13 of 16 codes
    std::vector<int> oversubscribed(19, 4);
    const Case cases[] = {
        {"complete", repeat_capable_header().length_code_lengths, 1},
        {"incomplete", incomplete, -1},
        {"over-subscribed", oversubscribed, -1},
        {"empty", std::vector<int>(19, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitWriter w;
        block_header(w, true, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(15, 4);
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        for (int symbol : order) w.bits(static_cast<std::uint32_t>(c.lengths[static_cast<std::size_t>(symbol)]), 3);
        if (c.expected > 0) {
            const Code code(c.lengths);
            for (const auto& [symbol, extra] : small_code_items()) {
                code.write(w, symbol);
                if (symbol == 18) w.bits(static_cast<std::uint32_t>(extra), 7);
            }
            w.bits(0, 1);
            w.bits(1, 1);
        }
        w.bits(0, 64);
        EXPECT_EQ(run(w).result, c.expected);
        EXPECT_EQ(run(w).error, c.expected < 0 ? InflateError::BadCodeLengthCode : InflateError::None);
    }
}

// ---- running out of input ----

TEST(InflateTruncation, EveryCutInsideTheDataFails) {
    const Bytes data = text_bytes(3000, 9);
    const std::pair<int, int> settings[] = {{0, Z_DEFAULT_STRATEGY}, {6, Z_FIXED}, {6, Z_DEFAULT_STRATEGY}, {9, Z_HUFFMAN_ONLY}};
    for (const auto& [level, strategy] : settings) {
        SCOPED_TRACE("level " + std::to_string(level) + " strategy " + std::to_string(strategy));
        const Bytes stream = zlib_compress(data, level, 15, strategy);
        // The deflate data ends 4 bytes before the end (the checksum), and its
        // last byte holds bits of the final code.
        const std::size_t data_end = stream.size() - 4;
        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            const Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
            const Inflated out = inflate_both(prefix, data.size());
            ASSERT_EQ(out.result, cut < data_end ? -1 : static_cast<std::int64_t>(data.size())) << "cut at " << cut;
            const InflateError error = cut < 2 ? InflateError::BadHeader
                                       : cut < data_end ? InflateError::InputEnded
                                                        : InflateError::None;
            ASSERT_EQ(out.error, error) << "cut at " << cut << ": " << inflate_error_text(out.error);
        }
    }
}

}  // namespace
}  // namespace quobble::test
