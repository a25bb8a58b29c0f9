/*
 * Builds the pictures and zlib streams that the image benchmarks decode, from the data folder's
 * .png files and from seeded generators. Picture files are the starting point: their IDAT data
 * gives the picture streams, and they form the first of the named picture sets, with the generated
 * classes behind them. Results that are costly to make are kept in function-local statics, so the
 * first call pays for building them and later calls get a reference to the same data. Fixed seeds
 * make the generated samples repeat from run to run.
 */
#include "image_samples.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "../tests/image/deflate_writer.h"
#include "../tests/image/png_files.h"
#include "../tests/image/sample_data.h"

namespace quobble::bench {
namespace {

std::uint32_t read_u32_be(const std::uint8_t* p) {
    // Widening before the shift matters: a byte of 0x80 or more, promoted only to int, would reach
    // the sign bit when shifted by 24. Bytes 00 00 01 02 give 258.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 320x200 picture: gradients, flat shapes, a checker band and some noise,
// like the game's drawn backgrounds.
std::vector<std::uint32_t> generated_picture(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> rgba(320 * 200);
    for (std::uint32_t y = 0; y < 200; ++y) {
        for (std::uint32_t x = 0; x < 320; ++x) {
            std::uint32_t r = x * 255 / 319;
            std::uint32_t g = y * 255 / 199;
            // Each step of the seed shifts the blue ramp by 40 levels, so pictures of different
            // seeds differ beyond their noise.
            std::uint32_t b = (x + y + seed * 40) & 0xFF;
            std::uint32_t a = 255;
            // The subtraction wraps for x below 160, but the square comes out right modulo 2^32: x
            // = 150 gives 100. The disc has a radius of 50 pixels.
            if ((x - 160) * (x - 160) + (y - 100) * (y - 100) < 2500) r = g = b = 200;
            if (y > 150 && ((x / 8 + y / 8) & 1)) r = g = b = 30;
            // Only alpha is cleared; the 40 columns keep their varying colour, so they still cost
            // something to compress and decode.
            if (x < 40) a = 0;
            if (random() % 16 == 0) b ^= random() & 0x1F;
            rgba[y * 320 + x] = r | (g << 8) | (b << 16) | (a << 24);  // RGBA bytes in memory order
        }
    }
    return rgba;
}

// `pixels` in libpng's simplified `format` (RGBA bytes for PNG_FORMAT_RGBA)
// written as a PNG file; empty when libpng refuses.
Bytes encode_with_libpng(const void* pixels, std::uint32_t width, std::uint32_t height, std::uint32_t format,
                         const void* colormap = nullptr, std::uint32_t colormap_entries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    image.colormap_entries = colormap_entries;
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only works out the size the file needs; the second call then
    // does the writing. A row stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap)) return {};
    out.resize(size);
    return out;
}

Bytes encode_rgba(const std::vector<std::uint32_t>& rgba, std::uint32_t width, std::uint32_t height) {
    return encode_with_libpng(rgba.data(), width, height, PNG_FORMAT_RGBA);
}

// The inflated size of a zlib stream, counted through a small buffer.
std::size_t zlib_size(const Bytes& stream) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return 0;
    // Every round overwrites this buffer, since only the count in total_out is wanted.
    std::uint8_t piece[1 << 16];
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int status = Z_OK;
    // Any status but Z_OK ends the loop. A stream cut short runs out of input and gets
    // Z_BUF_ERROR, so it counts as 0 like a damaged one; only Z_STREAM_END yields a size.
    while (status == Z_OK) {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
    }
    const std::size_t size = status == Z_STREAM_END ? z.total_out : 0;
    inflateEnd(&z);
    return size;
}

Stream compressed(const Bytes& data, int level, int mem_level) {
    Stream s;
    s.compressed = test::zlib_compress(data, level, 15, Z_DEFAULT_STRATEGY, mem_level);
    // The inflated length must be exact: the inflate benchmark sizes its output by it and stops
    // with an error on any other result.
    s.size = data.size();
    return s;
}

// The deflate block type in bits 1-2 of the byte after the zlib header.
bool opens_with_dynamic_block(const Bytes& stream) { return stream.size() > 2 && ((stream[2] >> 1) & 3) == 2; }

// Smooth gradients over the whole picture with a little noise on every
// sample, as in a photograph or a painted background: `channels` samples a
// pixel of `depth` bits. The noise is a few levels at low depths and the
// low byte's worth at 16 bits, as a camera's is.
std::vector<std::uint16_t> photo_samples(std::uint32_t width, std::uint32_t height, int channels, int depth,
                                         std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::uint32_t top = (1u << depth) - 1;
    // The remainder below makes this an exclusive limit: noise of 0 to 1023 at 16 bits, 0 to 3 at
    // 8 bits, and none at lower depths, where a remainder by 1 is 0.
    const std::uint32_t noise_range = depth == 16 ? 1024 : depth == 8 ? 4 : 1;
    std::vector<std::uint16_t> samples(std::size_t{width} * height * static_cast<std::size_t>(channels));
    std::size_t at = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Scaling to 0..255 keeps the gradients and the disc in proportion at any size: in a
            // width of 512, x = 511 gives 255.
            const std::uint32_t u = x * 256 / width;
            const std::uint32_t v = y * 256 / height;
            const bool disc = (u - 128) * (u - 128) + (v - 128) * (v - 128) < 3000;
            // Channels are taken from the front, so a grey picture uses the first value alone, and
            // grey with alpha takes its alpha from the second, not from the last.
            const std::uint32_t base[4] = {disc ? 220u : u, disc ? 180u : v, (u + v) / 2, disc ? 255u : 128 + u / 2};
            for (int c = 0; c < channels; ++c) {
                // Rescales 0..255 to the depth's range: 128 at 4 bits is 128 * 15 / 255 = 7. Noise
                // can pass the top, as 254 + 3 does at 8 bits, hence the clamp before narrowing.
                const std::uint32_t value = base[c] * top / 255 + random() % noise_range;
                samples[at++] = static_cast<std::uint16_t>(value > top ? top : value);
            }
        }
    }
    return samples;
}

// A generated picture of one colour type and depth, written by libpng with
// its adaptive filters.
Bytes generated_file(std::uint32_t side, int colour_type, int depth, bool interlaced, std::uint32_t seed) {
    test::LibpngImage image;
    image.width = side;
    image.height = side;
    image.depth = depth;
    image.colour_type = colour_type;
    image.interlaced = interlaced;
    if (colour_type == 3) {
        // Indices from a smooth picture, with a palette that fades out at
        // the top entries so that tRNS is read too.
        const std::uint32_t entries = 1u << depth;
        // One channel of this depth stays within 0 to entries - 1, so every index has a palette
        // entry.
        image.samples = photo_samples(side, side, 1, depth, seed);
        for (std::uint32_t i = 0; i < entries; ++i) {
            // Spreads the entries evenly from 0 to 255: four entries get 0, 85, 170 and 255.
            const auto level = static_cast<std::uint8_t>(i * 255 / (entries - 1));
            image.palette_rgb.insert(image.palette_rgb.end(), {level, static_cast<std::uint8_t>(255 - level),
                                                               static_cast<std::uint8_t>(level / 2)});
            // Makes the last seven entries half transparent: from 249 on in a palette of 256, from
            // 9 on in one of 16. A palette of four is half transparent throughout.
            image.palette_alpha.push_back(static_cast<std::uint8_t>(i + 8 > entries ? 128 : 255));
        }
    } else {
        image.samples = photo_samples(side, side, test::channels_of(colour_type), depth, seed);
    }
    return test::write_with_libpng(image);
}

// The colour types, depths and interlacing the sets cover, each a generated
// 512x512 picture.
struct GeneratedClass {
    const char* name;
    int colour_type;
    int depth;
    bool interlaced;
};
// Both the sets and their list of names are made from this table, so a row added here appears in
// both.
constexpr GeneratedClass kGeneratedClasses[] = {
    {"grey1", 0, 1, false},        {"grey4", 0, 4, false},          {"grey8", 0, 8, false},
    {"grey16", 0, 16, false},      {"grey_alpha8", 4, 8, false},    {"grey_alpha16", 4, 16, false},
    {"rgb8", 2, 8, false},         {"rgb16", 2, 16, false},         {"palette2", 3, 2, false},
    {"palette4", 3, 4, false},     {"palette8", 3, 8, false},       {"rgba8", 6, 8, false},
    {"rgba16", 6, 16, false},      {"rgb8_interlaced", 2, 8, true}, {"rgba8_interlaced", 6, 8, true},
    {"palette8_interlaced", 3, 8, true},
};
constexpr std::uint32_t kGeneratedSide = 512;

// The names and their order here must match picture_set_names(), which spells out the first three
// again.
std::vector<PictureSet> make_picture_sets() {
    std::vector<PictureSet> out;
    out.push_back({"game", game_picture_files()});
    out.push_back({"generated_rgba320x200", {encode_rgba(generated_picture(7), 320, 200)}});
    out.push_back({"flat200x200", {encode_rgba(std::vector<std::uint32_t>(200 * 200, 0xFF336699u), 200, 200)}});
    std::uint32_t seed = 100;
    // Each class gets its own seed, counting up from 100, so inserting a row changes the noise of
    // the classes after it.
    for (const GeneratedClass& c : kGeneratedClasses) {
        out.push_back({std::string("generated_") + c.name + "_512",
                       {generated_file(kGeneratedSide, c.colour_type, c.depth, c.interlaced, seed++)}});
    }
    return out;
}

}  // namespace

Bytes idat_stream(const Bytes& file) {
    Bytes out;
    // Starts past the 8-byte PNG signature. A chunk is length, type, data and CRC, 12 bytes around
    // the data: IHDR at 8 with 13 bytes of data puts the next chunk at 33.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = read_u32_be(&file[at]);
        // A chunk that runs past the end stops the walk, keeping the data gathered so far. This
        // also keeps the pointers below inside the file.
        if (at + 12 + length > file.size()) break;
        // An encoder may split one zlib stream over several IDAT chunks, so their data is joined
        // in file order.
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) out.insert(out.end(), &file[at + 8], &file[at + 8 + length]);
        at += 12 + length;
    }
    return out;
}

const std::vector<Bytes>& game_picture_files() {
    static const std::vector<Bytes> files = [] {
        // In path order, so that every run decodes the same files in the same order.
        std::vector<std::filesystem::path> paths;
        std::error_code error;
        // With the error code passed, a missing data folder gives an empty walk instead of an
        // exception, and the list then holds just the three generated pictures.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(QUOBBLE_DATA_DIR, error)) {
            if (entry.path().extension() == ".png") paths.push_back(entry.path());
        }
        std::sort(paths.begin(), paths.end());
        std::vector<Bytes> out;
        for (const auto& path : paths) out.push_back(read_file(path));
        for (std::uint32_t seed = 0; seed < 3; ++seed) out.push_back(encode_rgba(generated_picture(seed), 320, 200));
        return out;
    }();
    return files;
}

const std::vector<Stream>& game_picture_streams() {
    static const std::vector<Stream> streams = [] {
        std::vector<Stream> out;
        for (const Bytes& file : game_picture_files()) {
            Stream s;
            s.compressed = idat_stream(file);
            s.size = zlib_size(s.compressed);
            out.push_back(s);
        }
        return out;
    }();
    return streams;
}

const Stream& mixed_stream() {
    static const Stream stream = compressed(test::mixed_bytes(1 << 20, 1), Z_DEFAULT_COMPRESSION, 8);
    return stream;
}

const std::vector<Stream>& tiny_dynamic_streams() {
    static const std::vector<Stream> streams = [] {
        std::vector<Stream> out;
        // Lengths run from 200 to 999 bytes: seed 30 gives 200 + 1110 % 800 = 510. For short data
        // zlib may choose another block type, so seeds are tried until 32 streams open with a
        // dynamic block, or 1000 seeds are used up.
        for (std::uint32_t seed = 0; out.size() < 32 && seed < 1000; ++seed) {
            Stream s = compressed(test::text_bytes(200 + seed * 37 % 800, seed), 9, 8);
            if (opens_with_dynamic_block(s.compressed)) out.push_back(std::move(s));
        }
        return out;
    }();
    return streams;
}

const Stream& many_block_stream() {
    // The smallest memory level makes zlib close a block every 128 symbols.
    static const Stream stream = compressed(test::mixed_bytes(1 << 18, 2), 9, 1);
    return stream;
}

const Stream& mixed_4mib_stream() {
    static const Stream stream = compressed(test::mixed_bytes(4 << 20, 3), Z_DEFAULT_COMPRESSION, 8);
    return stream;
}

const Stream& runs_4mib_stream() {
    static const Stream stream = compressed(test::run_bytes(4 << 20, 4), Z_DEFAULT_COMPRESSION, 8);
    return stream;
}

const Bytes& sized_picture(std::uint32_t side, int depth) {
    // References into a std::map survive later insertions, so a picture handed out earlier stays
    // valid when another size is made.
    static std::map<std::pair<std::uint32_t, int>, Bytes> made;
    // Looking up a new key inserts an empty entry, and emptiness is what marks a picture as still
    // to be made.
    Bytes& file = made[{side, depth}];
    if (!file.empty()) return file;
    test::LibpngImage image;
    image.width = side;
    image.height = side;
    image.depth = depth;
    image.colour_type = 6;
    image.samples.resize(std::size_t{side} * side * 4);
    std::mt19937 random(side * 7 + static_cast<std::uint32_t>(depth));
    // Any depth other than 16 is given the 8-bit range.
    const std::uint32_t top = depth == 16 ? 65535 : 255;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            std::uint16_t* sample = &image.samples[(std::size_t{y} * side + x) * 4];
            // Gradients over the whole picture, whatever its size, and a
            // disc in the middle; then a little noise on every sample.
            const std::uint32_t u = x * 256 / side;
            const std::uint32_t v = y * 256 / side;
            const bool disc = (u - 128) * (u - 128) + (v - 128) * (v - 128) < 3000;
            const std::uint32_t base[4] = {disc ? 220u : u, disc ? 180u : v, (u + v) / 2, 255};
            for (int c = 0; c < 4; ++c) {
                std::uint32_t value = base[c] * top / 255;
                // Alpha gets no noise and stays at the top value, so the picture is fully opaque.
                if (c < 3) {
                    const std::uint32_t noise = depth == 16 ? random() % 1024 : random() % 4;
                    value = value + noise > top ? top : value + noise;
                }
                sample[c] = static_cast<std::uint16_t>(value);
            }
        }
    }
    file = test::write_with_libpng(image);
    return file;
}

// Lists the names without generating or encoding a picture; each can be passed to picture_set().
std::vector<std::string> picture_set_names() {
    std::vector<std::string> names = {"game", "generated_rgba320x200", "flat200x200"};
    for (const GeneratedClass& c : kGeneratedClasses) names.push_back(std::string("generated_") + c.name + "_512");
    return names;
}

const PictureSet& picture_set(const std::string& name) {
    // The first lookup builds all the sets, whichever name is asked for.
    static const std::vector<PictureSet> sets = make_picture_sets();
    for (const PictureSet& set : sets) {
        if (set.name == name) return set;
    }
    // An unknown name gets this empty set, so a caller has to allow for a set without files.
    static const PictureSet none;
    return none;
}

}  // namespace quobble::bench
