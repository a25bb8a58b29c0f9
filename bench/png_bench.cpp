// Whole PNG files decoded side by side with libpng, libspng and stb_image,
// each set of files in the same run: the game's pictures and generated
// pictures of every colour type (see image_samples.h). Each
// library decodes to 8-bit RGBA (libpng to BGRA, the game's own word
// order), and every decoder allocates its pixels per picture, as a program
// that keeps them would.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <stb_image.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "image/png.h"
#include "image_samples.h"

namespace {

using quobble::bench::Bytes;
using quobble::bench::PictureSet;

using Decoder = bool (*)(const Bytes&);

bool ours(const Bytes& file) {
    const quobble::PngDecode decoded = quobble::decode_png_file(file.data(), file.size());
    benchmark::DoNotOptimize(decoded.pixels.get());
    return static_cast<bool>(decoded.pixels);
}

bool with_libpng(const Bytes& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
    void* pixels = std::malloc(PNG_IMAGE_SIZE(image));
    const bool done = pixels && png_image_finish_read(&image, nullptr, pixels, 0, nullptr);
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
    return done;
}

bool with_libspng(const Bytes& file) {
    spng_ctx* context = spng_ctx_new(0);
    if (!context) return false;
    std::size_t size = 0;
    bool done = spng_set_png_buffer(context, file.data(), file.size()) == 0 &&
                spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0;
    void* pixels = done ? std::malloc(size) : nullptr;
    done = pixels && spng_decode_image(context, pixels, size, SPNG_FMT_RGBA8, 0) == 0;
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
    spng_ctx_free(context);
    return done;
}

bool with_stb_image(const Bytes& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

void decode_set(benchmark::State& state, const std::string& name, Decoder decode) {
    const PictureSet* set = &quobble::bench::picture_set(name);
    std::size_t bytes = 0;
    for (const Bytes& file : set->files) bytes += file.size();
    for (auto _ : state) {
        for (const Bytes& file : set->files) {
            if (!decode(file)) {
                state.SkipWithError("decode failed");
                return;
            }
        }
    }
    state.counters["files"] = static_cast<double>(set->files.size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// One picture of a given side and depth, made on the benchmark's first use
// (outside the timed loop), so that listing or filtering costs nothing.
void decode_sized(benchmark::State& state, std::uint32_t side, int depth, Decoder decode) {
    const Bytes& file = quobble::bench::sized_picture(side, depth);
    for (auto _ : state) {
        if (!decode(file)) {
            state.SkipWithError("decode failed");
            return;
        }
    }
    state.counters["pixels"] = static_cast<double>(side) * side;
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * side * side,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr std::pair<const char*, Decoder> kDecoders[] = {
    {"ours", ours}, {"libpng", with_libpng}, {"libspng", with_libspng}, {"stb_image", with_stb_image}};

// BM_DecodePng/size/rgba<depth>_<side>/<decoder>: the per-pixel cost from
// small to the largest picture the game takes.
const bool registered_sizes = [] {
    for (const int depth : {8, 16}) {
        for (const std::uint32_t side : {64u, 512u, 2048u, 4096u}) {
            for (const auto& [name, decoder] : kDecoders) {
                const std::string label = "BM_DecodePng/size/rgba" + std::to_string(depth) + "_" +
                                          std::to_string(side) + "/" + name;
                benchmark::RegisterBenchmark(label.c_str(), decode_sized, side, depth, decoder)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    return true;
}();

// One benchmark per set and decoder, named BM_DecodePng/<set>/<decoder>.
const bool registered = [] {
    const auto& decoders = kDecoders;
    for (const std::string& set : quobble::bench::picture_set_names()) {
        for (const auto& [name, decoder] : decoders) {
            benchmark::RegisterBenchmark(("BM_DecodePng/" + set + "/" + name).c_str(), decode_set, set, decoder)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
