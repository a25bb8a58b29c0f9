// Inflate side by side with the system zlib and libdeflate, on the same data
// in the same run:
// - the game's pictures (every .png of the generated data folder, plus
//   generated 320x200 pictures), as their zlib streams;
// - 1 MiB and 4 MiB of mixed data (text, runs, noise) and 4 MiB of runs and
//   short repeats, compressed at the default level;
// - tiny streams with a dynamic block, where setting up a block dominates;
// - a stream of many small blocks.
// libdeflate runs twice: on the zlib stream (checking its Adler-32, which
// ours does not) and on the bare deflate data inside it.
//
// For a table of ratios from one run, with the CPU time of the benchmark's
// thread over interleaved rounds, run quobble_bench with
//   --benchmark_filter='BM_Inflate|BM_DecodePng/size'
//   --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
//   --benchmark_format=json
// into a file, and give that file to bench/ratio_table.py.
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

// The deflate data alone: the 2-byte zlib header and the 4-byte checksum
// left out, so that libdeflate checks nothing ours does not.
std::int64_t system_libdeflate_raw(const Bytes& in, std::uint8_t* out, std::size_t size) {
    static libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
    std::size_t written = 0;
    if (in.size() < 6 ||
        libdeflate_deflate_decompress(decompressor, in.data() + 2, in.size() - 6, out, size, &written) !=
            LIBDEFLATE_SUCCESS) {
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
void BM_InflateMixed4MiB(benchmark::State& state, Inflater inflate) {
    run_streams(state, {quobble::bench::mixed_4mib_stream()}, inflate);
}
void BM_InflateRuns4MiB(benchmark::State& state, Inflater inflate) {
    run_streams(state, {quobble::bench::runs_4mib_stream()}, inflate);
}
void BM_InflateTinyDynamic(benchmark::State& state, Inflater inflate) {
    run_streams(state, quobble::bench::tiny_dynamic_streams(), inflate);
}
void BM_InflateManyBlocks(benchmark::State& state, Inflater inflate) {
    run_streams(state, {quobble::bench::many_block_stream()}, inflate);
}

// Every class against every peer.
#define QUOBBLE_INFLATE_PEERS(class_benchmark)                            \
    BENCHMARK_CAPTURE(class_benchmark, ours, ours);                       \
    BENCHMARK_CAPTURE(class_benchmark, zlib, system_zlib);                \
    BENCHMARK_CAPTURE(class_benchmark, libdeflate, system_libdeflate);    \
    BENCHMARK_CAPTURE(class_benchmark, libdeflate_raw, system_libdeflate_raw)

QUOBBLE_INFLATE_PEERS(BM_InflatePictures);
QUOBBLE_INFLATE_PEERS(BM_InflateMixed1MiB);
QUOBBLE_INFLATE_PEERS(BM_InflateMixed4MiB);
QUOBBLE_INFLATE_PEERS(BM_InflateRuns4MiB);
QUOBBLE_INFLATE_PEERS(BM_InflateTinyDynamic);
QUOBBLE_INFLATE_PEERS(BM_InflateManyBlocks);
BENCHMARK_CAPTURE(BM_InflateMixed1MiB, ours_bitwise, ours_bitwise);

}  // namespace
