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
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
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
            std::uint32_t b = (x + y + seed * 40) & 0xFF;
            std::uint32_t a = 255;
            if ((x - 160) * (x - 160) + (y - 100) * (y - 100) < 2500) r = g = b = 200;
            if (y > 150 && ((x / 8 + y / 8) & 1)) r = g = b = 30;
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
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap)) return {};
    out.resize(size);
    return out;
}

Bytes encode_rgba(const std::vector<std::uint32_t>& rgba, std::uint32_t width, std::uint32_t height) {
    return encode_with_libpng(rgba.data(), width, height, PNG_FORMAT_RGBA);
}

std::size_t zlib_size(const Bytes& stream) {
    std::vector<std::uint8_t> out(64 << 20);
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
    return size;
}

Stream compressed(const Bytes& data, int level, int mem_level) {
    Stream s;
    s.compressed = test::zlib_compress(data, level, 15, Z_DEFAULT_STRATEGY, mem_level);
    s.size = data.size();
    return s;
}

// The deflate block type in bits 1-2 of the byte after the zlib header.
bool opens_with_dynamic_block(const Bytes& stream) { return stream.size() > 2 && ((stream[2] >> 1) & 3) == 2; }

// Reads the header of a PNG file: colour type, bit depth, interlacing.
struct PngHeader {
    std::uint8_t bit_depth = 0;
    std::uint8_t colour_type = 0;
    std::uint8_t interlace = 0;
};

bool read_png_header(const Bytes& file, PngHeader& header) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < 33 || std::memcmp(file.data(), signature, 8) != 0) return false;
    if (std::memcmp(&file[12], "IHDR", 4) != 0) return false;
    header = {file[24], file[25], file[28]};
    return true;
}

std::string class_name(const PngHeader& header) {
    static const std::map<int, std::string> names = {
        {0, "grey"}, {2, "rgb"}, {3, "palette"}, {4, "grey_alpha"}, {6, "rgba"}};
    const auto found = names.find(header.colour_type);
    std::string name = found == names.end() ? "other" : found->second;
    name += std::to_string(header.bit_depth);
    if (header.interlace) name += "_interlaced";
    return name;
}

// PNG files of the system's packages, by colour type, depth and
// interlacing; the largest few of each class, since icons of a few hundred
// bytes measure nothing but set-up.
std::map<std::string, std::vector<Bytes>> system_png_files() {
    constexpr std::size_t kPerClass = 4;
    std::map<std::string, std::vector<std::pair<std::uintmax_t, std::filesystem::path>>> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/share", std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() != ".png" || !it->is_regular_file(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        Bytes head(33);
        in.read(reinterpret_cast<char*>(head.data()), 33);
        PngHeader header;
        if (!in || !read_png_header(head, header)) continue;
        found[class_name(header)].emplace_back(it->file_size(error), it->path());
    }
    std::map<std::string, std::vector<Bytes>> out;
    for (auto& [name, files] : found) {
        std::sort(files.rbegin(), files.rend());
        for (std::size_t i = 0; i < files.size() && i < kPerClass; ++i) out[name].push_back(read_file(files[i].second));
    }
    return out;
}

// The largest RGBA file of the system, read back as RGBA bytes.
bool largest_real_picture(const std::vector<Bytes>& rgba_files, std::vector<std::uint32_t>& pixels,
                          std::uint32_t& width, std::uint32_t& height) {
    for (const Bytes& file : rgba_files) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) continue;
        image.format = PNG_FORMAT_RGBA;
        pixels.assign(std::size_t{image.width} * image.height, 0);
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) continue;
        width = image.width;
        height = image.height;
        return true;
    }
    return false;
}

// The real picture in the colour types the system's files rarely use: grey
// with and without alpha, a 256-colour palette and 16-bit RGBA.
std::vector<PictureSet> derived_sets(const std::vector<Bytes>& rgba_files) {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!largest_real_picture(rgba_files, pixels, width, height)) return {};
    std::vector<PictureSet> out;
    const auto add = [&](const char* name, Bytes file) {
        if (!file.empty()) out.push_back({name, {std::move(file)}});
    };
    // libpng converts between its simplified formats on reading, so the
    // pixels are read again in each wanted format.
    const Bytes rgba = encode_rgba(pixels, width, height);
    const auto convert = [&](std::uint32_t format, std::size_t bytes_per_pixel) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        Bytes converted;
        if (!png_image_begin_read_from_memory(&image, rgba.data(), rgba.size())) return converted;
        image.format = format;
        converted.resize(std::size_t{width} * height * bytes_per_pixel);
        if (!png_image_finish_read(&image, nullptr, converted.data(), 0, nullptr)) converted.clear();
        return converted;
    };
    add("derived_grey8", encode_with_libpng(convert(PNG_FORMAT_GRAY, 1).data(), width, height, PNG_FORMAT_GRAY));
    add("derived_grey_alpha8",
        encode_with_libpng(convert(PNG_FORMAT_GA, 2).data(), width, height, PNG_FORMAT_GA));
    add("derived_rgba16",
        encode_with_libpng(convert(PNG_FORMAT_LINEAR_RGB_ALPHA, 8).data(), width, height, PNG_FORMAT_LINEAR_RGB_ALPHA));
    // A palette picture: the colour map is taken from the pixels' top bits.
    std::vector<std::uint8_t> indices(pixels.size());
    std::vector<std::uint8_t> colormap(256 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        indices[i] = static_cast<std::uint8_t>(((p >> 5) & 0x7) | ((p >> 13) & 0x7) << 3 | ((p >> 22) & 0x3) << 6);
    }
    for (std::uint32_t index = 0; index < 256; ++index) {
        colormap[4 * index] = static_cast<std::uint8_t>((index & 7) << 5);
        colormap[4 * index + 1] = static_cast<std::uint8_t>(((index >> 3) & 7) << 5);
        colormap[4 * index + 2] = static_cast<std::uint8_t>((index >> 6) << 6);
        colormap[4 * index + 3] = 255;
    }
    add("derived_palette8", encode_with_libpng(indices.data(), width, height, PNG_FORMAT_RGBA_COLORMAP,
                                               colormap.data(), 256));
    return out;
}

}  // namespace

Bytes idat_stream(const Bytes& file) {
    Bytes out;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = read_u32_be(&file[at]);
        if (at + 12 + length > file.size()) break;
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) out.insert(out.end(), &file[at + 8], &file[at + 8 + length]);
        at += 12 + length;
    }
    return out;
}

const std::vector<Bytes>& game_picture_files() {
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> out;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(QUOBBLE_DATA_DIR, error)) {
            if (entry.path().extension() == ".png") out.push_back(read_file(entry.path()));
        }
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
    static std::map<std::pair<std::uint32_t, int>, Bytes> made;
    Bytes& file = made[{side, depth}];
    if (!file.empty()) return file;
    test::LibpngImage image;
    image.width = side;
    image.height = side;
    image.depth = depth;
    image.colour_type = 6;
    image.samples.resize(std::size_t{side} * side * 4);
    std::mt19937 random(side * 7 + static_cast<std::uint32_t>(depth));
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

const std::vector<PictureSet>& picture_sets() {
    static const std::vector<PictureSet> sets = [] {
        std::vector<PictureSet> out;
        out.push_back({"game", game_picture_files()});
        out.push_back({"generated_rgba320x200", {encode_rgba(generated_picture(7), 320, 200)}});
        out.push_back({"flat200x200", {encode_rgba(std::vector<std::uint32_t>(200 * 200, 0xFF336699u), 200, 200)}});
        const auto system_files = system_png_files();
        for (const auto& [name, files] : system_files) out.push_back({"system_" + name, files});
        const auto rgba = system_files.find("rgba8");
        if (rgba != system_files.end()) {
            for (PictureSet& set : derived_sets(rgba->second)) out.push_back(std::move(set));
        }
        return out;
    }();
    return sets;
}

}  // namespace quobble::bench
