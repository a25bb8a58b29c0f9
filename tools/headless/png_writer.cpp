/*
 * Builds a complete PNG in memory, then writes it in one go. Pixels become rows of bytes, the rows
 * are wrapped in a zlib stream of uncompressed blocks, and that stream fills the single IDAT chunk
 * between IHDR and IEND. Storing without compression needs no library and costs only size: a
 * 320x200 picture gives 192200 bytes of rows in three blocks.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace quobble::headless {

namespace {

// Entry n is the outcome of eight single-bit CRC steps on the byte n, which lets crc32 take a
// whole byte with one look-up.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = make_crc_table();

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        // Reducing at every byte keeps both sums below 65521, so they fit the two 16-bit halves of
        // the result.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// Highest byte first, as PNG numbers and the Adler-32 at the end of a zlib stream need it; the
// block lengths in zlib_stored go lowest byte first.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length, because a chunk's CRC covers its type and data but not its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32(out.data() + start, out.size() - start));
}

// Filter byte 0 before every row, then R, G, B.
std::vector<std::uint8_t> raw_rows(const std::uint32_t* pixels, int width, int height) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            // The top 8 bits of a pixel are dropped.
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    return raw;
}

std::vector<std::uint8_t> zlib_stored(const std::vector<std::uint8_t>& raw) {
    // Read as one number, the two header bytes must be a multiple of 31: 0x7801 is 30721, or 31
    // times 991.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so that even empty input gets the final block a stream must
    // have.
    do {
        // A stored block gives its length in 16 bits, hence the limit.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool final = at + length == raw.size();
        z.push_back(final ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(length));
        z.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length follows again with its bits inverted: 61130 is written as CA EE 35 11.
        z.push_back(static_cast<std::uint8_t>(~length));
        z.push_back(static_cast<std::uint8_t>(~length >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    put_u32(z, adler32(raw));
    return z;
}

}  // namespace

bool write_png_rgb(const std::string& path, const std::uint32_t* pixels, int width, int height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", zlib_stored(raw_rows(pixels, width, height)));
    put_chunk(png, "IEND", {});
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first so that the file is closed even after a short write; its result also
    // counts, since buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace quobble::headless
