// Inflate side by side with the system zlib and libdeflate, on the same data
// in the same run:
// - the game's pictures (every .png of the generated data folder, plus
//   generated 320x200 pictures), as their zlib streams;
// - 1 MiB of mixed data (text, runs, noise) compressed at the default level;
// - tiny streams with a dynamic block, where setting up a block dominates;
// - a stream of many small blocks.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

#include "image/inflate.h"
#include "image_samples.h"

namespace {

using quobble::bench::Bytes;
using quobble::bench::Stream;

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

// One decompressor for the whole run, as a program would keep it.
std::int64_t system_libdeflate(const Bytes& in, std::uint8_t* out, std::size_t size) {
    static libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
    std::size_t written = 0;
    if (libdeflate_zlib_decompress(decompressor, in.data(), in.size(), out, size, &written) != LIBDEFLATE_SUCCESS) {
        return -1;
    }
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
    state.counters["streams"] = static_cast<double>(streams.size());
}

void BM_InflatePictures(benchmark::State& state, Inflater inflate) {
    run_streams(state, quobble::bench::game_picture_streams(), inflate);
}
void BM_InflateMixed1MiB(benchmark::State& state, Inflater inflate) {
    run_streams(state, {quobble::bench::mixed_stream()}, inflate);
}
void BM_InflateTinyDynamic(benchmark::State& state, Inflater inflate) {
    run_streams(state, quobble::bench::tiny_dynamic_streams(), inflate);
}
void BM_InflateManyBlocks(benchmark::State& state, Inflater inflate) {
    run_streams(state, {quobble::bench::many_block_stream()}, inflate);
}

BENCHMARK_CAPTURE(BM_InflatePictures, ours, ours);
BENCHMARK_CAPTURE(BM_InflatePictures, zlib, system_zlib);
BENCHMARK_CAPTURE(BM_InflatePictures, libdeflate, system_libdeflate);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, ours, ours);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, zlib, system_zlib);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, libdeflate, system_libdeflate);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, ours_bitwise, ours_bitwise);
BENCHMARK_CAPTURE(BM_InflateTinyDynamic, ours, ours);
BENCHMARK_CAPTURE(BM_InflateTinyDynamic, zlib, system_zlib);
BENCHMARK_CAPTURE(BM_InflateTinyDynamic, libdeflate, system_libdeflate);
BENCHMARK_CAPTURE(BM_InflateManyBlocks, ours, ours);
BENCHMARK_CAPTURE(BM_InflateManyBlocks, zlib, system_zlib);
BENCHMARK_CAPTURE(BM_InflateManyBlocks, libdeflate, system_libdeflate);

}  // namespace
