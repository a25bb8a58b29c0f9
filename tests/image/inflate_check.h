// Runs both inflate decoders on a stream and checks that they agree.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/inflate.h"

namespace quobble::test {

struct Inflated {
    std::int64_t result = -1;
    InflateError error = InflateError::None;
    std::vector<std::uint8_t> bytes;  // the first `result` output bytes
};

inline Inflated inflate_both(const std::vector<std::uint8_t>& stream, std::size_t capacity) {
    std::vector<std::uint8_t> fast(capacity + 1, 0xA5);
    std::vector<std::uint8_t> bitwise(capacity + 1, 0xA5);
    const std::int64_t fast_result = inflate_zlib(stream.data(), stream.size(), fast.data(), capacity);
    const std::int64_t bitwise_result = inflate_zlib_bitwise(stream.data(), stream.size(), bitwise.data(), capacity);
    EXPECT_EQ(fast_result, bitwise_result) << "the table-driven and the bitwise decoder disagree";
    // Both name the same fault, and a failure always names one.
    const InflateError fast_error = inflate_zlib_explained(stream.data(), stream.size(), fast.data(), capacity).error;
    const InflateError bitwise_error =
        inflate_zlib_bitwise_explained(stream.data(), stream.size(), bitwise.data(), capacity).error;
    EXPECT_EQ(inflate_error_text(fast_error), std::string(inflate_error_text(bitwise_error)));
    EXPECT_EQ(fast_error != InflateError::None, fast_result < 0) << inflate_error_text(fast_error);
    // The fast loop built for the baseline instruction set alone agrees too.
    std::vector<std::uint8_t> baseline(capacity + 1, 0xA5);
    const InflateResult baseline_result =
        inflate_zlib_explained(stream.data(), stream.size(), baseline.data(), capacity, FastLoop::baseline);
    EXPECT_EQ(baseline_result.written, fast_result) << "the baseline fast loop disagrees";
    EXPECT_EQ(baseline_result.error, fast_error);
    EXPECT_EQ(baseline, fast) << "the baseline fast loop wrote different bytes";
    // Nothing is ever written past the capacity.
    EXPECT_EQ(fast[capacity], 0xA5);
    EXPECT_EQ(bitwise[capacity], 0xA5);
    Inflated out;
    out.result = fast_result;
    out.error = fast_error;
    if (fast_result >= 0 && fast_result == bitwise_result) {
        fast.resize(static_cast<std::size_t>(fast_result));
        bitwise.resize(static_cast<std::size_t>(fast_result));
        EXPECT_EQ(fast, bitwise) << "the decoders wrote different bytes";
        out.bytes = fast;
    }
    return out;
}

}  // namespace quobble::test
