// Inflate and PNG decoding side by side with the system zlib and libpng, on
// the same data in the same run:
// - the game's pictures: every .png of the generated data folder, plus
//   generated 320x200 pictures, as their zlib streams;
// - 1 MiB of mixed data (text, runs, noise) compressed at the default level;
// - decoding a whole 320x200 RGBA picture.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../tests/image/sample_data.h"
#include "base/memory.h"
#include "image/inflate.h"
#include "image/png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Stream {
    Bytes compressed;
    std::size_t size = 0;  // decompressed
};

std::uint32_t read_u32_be(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The joined IDAT data of a well-formed PNG file.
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

Bytes encode_with_libpng(const std::vector<std::uint32_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 320;
    image.height = 200;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::size_t zlib_size(const Bytes& stream) {
    std::vector<std::uint8_t> out(64 << 20);
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
    return size;
}

const std::vector<Bytes>& picture_files() {
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> out;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(QUOBBLE_DATA_DIR, error)) {
            if (entry.path().extension() != ".png") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (std::uint32_t seed = 0; seed < 3; ++seed) out.push_back(encode_with_libpng(generated_picture(seed)));
        return out;
    }();
    return files;
}

const std::vector<Stream>& picture_streams() {
    static const std::vector<Stream> streams = [] {
        std::vector<Stream> out;
        for (const Bytes& file : picture_files()) {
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
    static const Stream stream = [] {
        const Bytes data = quobble::test::mixed_bytes(1 << 20, 1);
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        Stream s;
        s.compressed.resize(size);
        compress2(s.compressed.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
        s.compressed.resize(size);
        s.size = data.size();
        return s;
    }();
    return stream;
}

using Inflater = std::int64_t (*)(const Bytes&, std::uint8_t*, std::size_t);

std::int64_t ours(const Bytes& in, std::uint8_t* out, std::size_t size) {
    return quobble::inflate_zlib(in.data(), in.size(), out, size);
}

std::int64_t ours_bitwise(const Bytes& in, std::uint8_t* out, std::size_t size) {
    return quobble::inflate_zlib_bitwise(in.data(), in.size(), out, size);
}

std::int64_t system_zlib(const Bytes& in, std::uint8_t* out, std::size_t size) {
    uLongf written = static_cast<uLongf>(size);
    if (uncompress(out, &written, in.data(), static_cast<uLong>(in.size())) != Z_OK) return -1;
    return static_cast<std::int64_t>(written);
}

void run_streams(benchmark::State& state, const std::vector<Stream>& streams, Inflater inflate) {
    std::size_t largest = 0;
    std::size_t total = 0;
    for (const Stream& s : streams) {
        largest = std::max(largest, s.size);
        total += s.size;
    }
    Bytes out(largest);
    for (auto _ : state) {
        for (const Stream& s : streams) {
            if (inflate(s.compressed, out.data(), s.size) != static_cast<std::int64_t>(s.size)) {
                state.SkipWithError("inflate failed");
                return;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}

void BM_InflatePictures(benchmark::State& state, Inflater inflate) { run_streams(state, picture_streams(), inflate); }
void BM_InflateMixed1MiB(benchmark::State& state, Inflater inflate) {
    run_streams(state, std::vector<Stream>{mixed_stream()}, inflate);
}

BENCHMARK_CAPTURE(BM_InflatePictures, ours, ours);
BENCHMARK_CAPTURE(BM_InflatePictures, zlib, system_zlib);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, ours, ours);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, zlib, system_zlib);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, ours_bitwise, ours_bitwise);

const Bytes& rgba_picture_file() {
    static const Bytes file = encode_with_libpng(generated_picture(7));
    return file;
}

void BM_DecodePng320x200Rgba_ours(benchmark::State& state) {
    const Bytes& file = rgba_picture_file();
    for (auto _ : state) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint32_t* pixels = quobble::decode_png(file.data(), file.size(), &width, &height);
        if (!pixels) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(pixels);
        quobble::free_block(pixels);
    }
}

void BM_DecodePng320x200Rgba_libpng(benchmark::State& state) {
    const Bytes& file = rgba_picture_file();
    std::vector<std::uint8_t> pixels(320 * 200 * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            state.SkipWithError("libpng failed");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_DecodePng320x200Rgba_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePng320x200Rgba_libpng)->Unit(benchmark::kMicrosecond);

}  // namespace
