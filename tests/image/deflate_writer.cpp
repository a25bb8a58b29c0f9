/*
 * Builds deflate data bit by bit, so that tests control each field and code themselves. Everything
 * written goes through BitWriter::bits into one growing byte vector; a Code turns symbols into bit
 * patterns worked out from its lengths. A caller writes a block header, then the symbols and the
 * end code, and passes the finished bytes to zlib_wrap. zlib_compress bypasses the writer and lets
 * zlib produce the stream.
 */
#include "deflate_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace quobble::test {

void BitWriter::bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        // A new byte is opened only when a bit needs it, so eight bits leave no empty byte behind.
        // Starting with used_ at 8 makes the first bit create the first byte, before back() is
        // called.
        if (used_ == 8) {
            bytes_.push_back(0);
            used_ = 0;
        }
        const std::uint32_t bit = i < 32 ? (value >> i) & 1u : 0u;  // counts past 32 pad with zeros
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (bit << used_));
        ++used_;
    }
}

void BitWriter::code(std::uint32_t code, int length) {
    // Code 110 of length 3 goes out as 1, 1, 0 and fills the low bits of a fresh byte as 0x03.
    for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
}

// The open byte was pushed as zero, so marking it full is enough. Repeating the call, or aligning
// an empty writer, adds nothing.
void BitWriter::align() { used_ = 8; }

void BitWriter::byte(std::uint8_t value) {
    align();
    bits(value, 8);
}

Bytes BitWriter::bytes() const { return bytes_; }

std::vector<std::uint32_t> canonical_codes(const std::vector<int>& lengths) {
    int count[16] = {};
    // Lengths index the array directly and must lie in 0..15.
    for (int length : lengths) ++count[length];
    // Symbols without a code must not shift the first code of length 1.
    count[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        // Lengths {2, 1, 3, 3} give first codes 0, 2 and 6 for lengths 1, 2 and 3, so the symbols
        // get 10, 0, 110 and 111.
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] != 0) codes[s] = next[lengths[s]]++;
    }
    return codes;
}

// The codes are computed from the member, as the parameter has been moved from; lengths must
// therefore stay declared before codes.
Code::Code(std::vector<int> code_lengths) : lengths(std::move(code_lengths)), codes(canonical_codes(lengths)) {}

void Code::write(BitWriter& writer, int symbol) const {
    // Without this check a zero length would silently write no bits. A symbol outside the table
    // makes at() throw instead.
    if (lengths.at(symbol) == 0) throw std::logic_error("symbol without a code");
    writer.code(codes[symbol], lengths[symbol]);
}

const Code& flat_length_code() {
    static const Code code([] {
        std::vector<int> lengths(19, 0);
        // Sixteen codes of 4 bits fill the code space, so each code equals its symbol: length 9 is
        // written as 1001.
        for (int s = 0; s < 16; ++s) lengths[s] = 4;
        return lengths;
    }());
    return code;
}

void write_dynamic_header(BitWriter& writer, bool final, const std::vector<int>& literal_lengths,
                          const std::vector<int>& distance_lengths) {
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    writer.bits(final ? 1 : 0, 1);
    writer.bits(2, 2);
    // The field holds the count less 257, so at least 257 lengths are needed; a shorter vector
    // would wrap around.
    writer.bits(static_cast<std::uint32_t>(literal_lengths.size() - 257), 5);
    writer.bits(static_cast<std::uint32_t>(distance_lengths.size() - 1), 5);
    writer.bits(19 - 4, 4);
    for (int symbol : order) writer.bits(static_cast<std::uint32_t>(flat_length_code().lengths[symbol]), 3);
    for (int length : literal_lengths) flat_length_code().write(writer, length);
    for (int length : distance_lengths) flat_length_code().write(writer, length);
}

const Code& fixed_literal_code() {
    static const Code code([] {
        std::vector<int> lengths(288);
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        return lengths;
    }());
    return code;
}

const Code& fixed_distance_code() {
    // All 32 five-bit patterns, so that tests can also write symbols 30 and 31.
    static const Code code(std::vector<int>(32, 5));
    return code;
}

Bytes zlib_wrap(const Bytes& deflate_data, const Bytes& content) {
    Bytes stream;
    stream.reserve(deflate_data.size() + 6);
    stream.push_back(0x78);
    stream.push_back(0x9C);
    stream.insert(stream.end(), deflate_data.begin(), deflate_data.end());
    // The inner call yields the starting value 1, so empty content gives the trailer 00 00 00 01,
    // high byte first.
    const uLong adler = adler32(adler32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size()));
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<std::uint8_t>(adler >> shift));
    return stream;
}

Bytes zlib_compress(const Bytes& data, int level, int window_bits, int strategy, int mem_level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, window_bits, mem_level, strategy) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // The bound leaves room for the whole stream, which lets a single Z_FINISH call complete it.
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    // Released before the result is tested, so the throw does not leak zlib's state.
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    out.resize(z.total_out);
    return out;
}

}  // namespace quobble::test
