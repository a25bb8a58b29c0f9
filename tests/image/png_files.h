// PNG files for the decoder tests: built chunk by chunk by hand, or written
// and read back by libpng as the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quobble::test {

using Bytes = std::vector<std::uint8_t>;

// ---- by hand ----

Bytes png_chunk(const std::string& type, const Bytes& data);
Bytes ihdr_data(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour_type,
                std::uint8_t interlace = 0);
// The signature followed by the chunks.
Bytes png_file(const std::vector<Bytes>& chunks);

struct HandPng {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t depth = 8;
    std::uint8_t colour_type = 6;
    std::uint8_t interlace = 0;
    Bytes palette;               // PLTE data, left out when empty
    Bytes transparency;          // tRNS data, left out when empty
    Bytes scanlines;             // filter bytes and row data, compressed into IDAT
    int idat_chunks = 1;         // the compressed data split this many ways
};
Bytes hand_png(const HandPng& png);

// The IDAT data of a file built by hand_png (for files with one IDAT).
Bytes zlib_of(const Bytes& scanlines);

// ---- through libpng ----

struct LibpngImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 8;
    int colour_type = 6;
    bool interlaced = false;
    // Samples of each pixel, row by row, one value per sample (0 .. 2^depth-1).
    std::vector<std::uint16_t> samples;
    std::vector<std::uint8_t> palette_rgb;   // 3 bytes an entry
    std::vector<std::uint8_t> palette_alpha; // tRNS of a palette picture
    bool has_key = false;
    std::uint16_t key[3] = {};               // grey in [0]; or red, green, blue
};

int channels_of(int colour_type);

// Writes `image` with every filter allowed and IDAT chunks of at most
// `idat_size` bytes. Empty on a libpng error.
Bytes write_with_libpng(const LibpngImage& image, std::size_t idat_size = 8192);

// Reads a file with libpng into samples (no scaling, no palette lookup,
// interlacing undone), with its palette and transparency. False on error.
bool read_with_libpng(const Bytes& file, LibpngImage& image);

// The pixels the decoder should produce from libpng's samples, applying the
// decoder's own rules: high bytes of 16-bit samples, low depths of grey
// scaled, colour keys, palette alphas.
std::vector<std::uint32_t> expected_pixels(const LibpngImage& image);

}  // namespace quobble::test
