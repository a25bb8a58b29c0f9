// The fixed numbers of the deflate format (RFC 1951).
#pragma once

#include <array>
#include <cstdint>

namespace quobble {

inline constexpr int kMaxCodeBits = 15;          // longest Huffman code (3.2.2)
inline constexpr int kMaxLiteralCodes = 286;     // HLIT + 257 may not exceed this (3.2.7)
inline constexpr int kMaxDistanceCodes = 30;     // HDIST + 1 may not exceed this (3.2.7)
inline constexpr int kCodeLengthCodes = 19;
inline constexpr int kEndOfBlock = 256;
inline constexpr int kFirstLengthSymbol = 257;
inline constexpr int kLastLengthSymbol = 285;    // 286 and 287 take part in the fixed code only
inline constexpr int kFixedLiteralCodes = 288;
inline constexpr int kFixedDistanceCodes = 30;   // distance symbols 30 and 31 get no code at all
inline constexpr int kMaxMatchLength = 258;

// Section 3.2.5: match lengths of symbols 257..285 and distances of symbols
// 0..29, each a base plus that many extra bits. Symbol 285 is 258 exactly.
inline constexpr std::array<std::uint16_t, 29> kLengthBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, 29> kLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<std::uint8_t, 30> kDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Section 3.2.7: the order in which a dynamic block lists the code lengths of
// the code-length alphabet.
inline constexpr std::array<std::uint8_t, kCodeLengthCodes> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Section 3.2.6: the code lengths of the fixed literal/length code.
constexpr std::uint8_t fixed_literal_code_length(int symbol) {
    if (symbol < 144) return 8;
    if (symbol < 256) return 9;
    if (symbol < 280) return 7;
    return 8;
}

}  // namespace quobble
