// Hand-built deflate streams for the inflate tests: a bit writer, canonical
// codes worked out from code lengths, and the pieces of a dynamic block.
#pragma once

#include <cstdint>
#include <vector>

namespace quobble::test {

using Bytes = std::vector<std::uint8_t>;

class BitWriter {
public:
    // `count` bits of `value`, lowest first (header fields, extra bits); bits
    // past the 32nd are zeros.
    void bits(std::uint32_t value, int count);
    // A Huffman code, its most significant bit first.
    void code(std::uint32_t code, int length);
    // Pads the current byte with zeros.
    void align();
    void byte(std::uint8_t value);
    Bytes bytes() const;

private:
    Bytes bytes_;
    int used_ = 8;  // bits used in the last byte
};

// The canonical code of each symbol (0 where the length is 0), assigned as
// the deflate format prescribes: shorter codes first, then by symbol value.
std::vector<std::uint32_t> canonical_codes(const std::vector<int>& lengths);

struct Code {
    std::vector<int> lengths;
    std::vector<std::uint32_t> codes;
    explicit Code(std::vector<int> code_lengths);
    void write(BitWriter& writer, int symbol) const;
};

// The code-length code used by write_dynamic_header: lengths 0..15 each
// 4 bits long, repeat codes unused.
const Code& flat_length_code();

// A dynamic block header listing every length with flat_length_code.
void write_dynamic_header(BitWriter& writer, bool final, const std::vector<int>& literal_lengths,
                          const std::vector<int>& distance_lengths);

// The fixed literal/length and distance codes.
const Code& fixed_literal_code();
const Code& fixed_distance_code();

// zlib framing around raw deflate data: the common header 78 9C and an
// Adler-32 of `content` (what the data should decode to).
Bytes zlib_wrap(const Bytes& deflate_data, const Bytes& content = {});

// A zlib stream from the system zlib.
Bytes zlib_compress(const Bytes& data, int level, int window_bits, int strategy, int mem_level = 8);

}  // namespace quobble::test
