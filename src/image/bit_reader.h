// Least-significant-bit-first reading of deflate data (RFC 1951, 3.1.1),
// bounds-checked: a read past the end of the input returns zero bits and
// records that the input ran out, and the decoder fails on that record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quobble {

struct BitReader {
    const std::uint8_t* next = nullptr;  // first input byte not yet in `buffer`
    const std::uint8_t* end = nullptr;
    std::uint64_t buffer = 0;            // the low `count` bits are the next input bits
    unsigned count = 0;
    bool exhausted = false;              // a read wanted bits the input does not hold
};

inline std::size_t bytes_left(const BitReader& reader) {
    return static_cast<std::size_t>(reader.end - reader.next);
}

// Makes sure at least `wanted` (at most 57) bits are buffered, a byte at a time.
inline bool need_bits(BitReader& reader, unsigned wanted) {
    while (reader.count < wanted) {
        if (reader.next == reader.end) {
            reader.exhausted = true;
            return false;
        }
        reader.buffer |= std::uint64_t{*reader.next++} << reader.count;
        reader.count += 8;
    }
    return true;
}

inline void drop_bits(BitReader& reader, unsigned n) {
    reader.buffer >>= n;
    reader.count -= n;
}

// The next `n` bits (at most 32) as a number, first bit lowest; 0 when the
// input runs out.
inline std::uint32_t read_bits(BitReader& reader, unsigned n) {
    if (!need_bits(reader, n)) return 0;
    const auto value = static_cast<std::uint32_t>(reader.buffer & ((std::uint64_t{1} << n) - 1));
    drop_bits(reader, n);
    return value;
}

// What one refill_fast costs and gives: it loads a whole word of input,
// moves on by at most 7 bytes (the whole bytes that fitted), and leaves at
// least 56 bits in the buffer. The fast decoder's budgets are built on these.
inline constexpr std::size_t kRefillLoadBytes = sizeof(std::uint64_t);
inline constexpr std::size_t kRefillMaxAdvance = kRefillLoadBytes - 1;
inline constexpr unsigned kBitsAfterRefill = 8 * kRefillMaxAdvance;
// `count |= kBitsAfterRefill` adds exactly the whole bytes taken only while
// it sets bits 3-5 of the count: the trick holds for a 64-bit buffer alone.
static_assert(kBitsAfterRefill == 0x38 && sizeof(BitReader::buffer) == 8, "refill_fast's arithmetic is for 64 bits");

// The bits buffered, read from the lowest byte of `count` alone: the fast
// decoder lets the bits above it fill with leftovers (see take_entry_bits in
// inflate_codes.cpp), and the lowest byte never exceeds 63.
inline unsigned buffered_bits(const BitReader& reader) { return reader.count & 63u; }

// Tops the buffer up to at least kBitsAfterRefill bits with one word load.
// Only for the fast path: the caller has checked that kRefillLoadBytes input
// bytes remain. Bits above `count` may already hold the following input;
// OR-ing the same bits again leaves them as they are. Of `count`, only
// buffered_bits is read.
inline void refill_fast(BitReader& reader) {
    std::uint64_t word = 0;
    std::memcpy(&word, reader.next, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const unsigned buffered = buffered_bits(reader);
    reader.buffer |= word << buffered;
    reader.next += kRefillMaxAdvance - (buffered >> 3);
    reader.count |= kBitsAfterRefill;
}

// Tops the buffer up to at least 56 bits, or to all that is left of the input
// near its end. Unlike need_bits it records nothing: a decoder that finds too
// few bits for the code it looked up fails on its own.
inline void refill(BitReader& reader) {
    if (bytes_left(reader) >= 8) {
        refill_fast(reader);
        return;
    }
    while (reader.count <= 56 && reader.next != reader.end) {
        reader.buffer |= std::uint64_t{*reader.next++} << reader.count;
        reader.count += 8;
    }
}

// Drops the bits of a partly read byte and hands the whole bytes still in the
// buffer back to the input, so that byte-wise reading resumes right after them.
inline void align_to_byte(BitReader& reader) {
    reader.next -= reader.count / 8;
    reader.buffer = 0;
    reader.count = 0;
}

// Hands the whole bytes still in the buffer back to the input, keeping the
// bits of a partly read byte: afterwards everything not yet read lies at
// `next` and after, apart from fewer than 8 bits in the buffer, so the
// unread input may be moved elsewhere and reading go on there.
inline void hand_back_whole_bytes(BitReader& reader) {
    reader.next -= reader.count / 8;
    reader.count %= 8;
    reader.buffer &= (std::uint64_t{1} << reader.count) - 1;
}

}  // namespace quobble
