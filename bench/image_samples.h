// The data the picture benchmarks decode: the game's pictures, generated
// pictures of every colour type, and zlib streams of several shapes. All of
// it is made the same way on every machine, on first use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quobble::bench {

using Bytes = std::vector<std::uint8_t>;

struct Stream {
    Bytes compressed;
    std::size_t size = 0;  // decompressed
};

// A named set of PNG files decoded together in one benchmark step.
struct PictureSet {
    std::string name;
    std::vector<Bytes> files;
};

// The joined IDAT data of a well-formed PNG file.
Bytes idat_stream(const Bytes& file);

// Every .png of the generated data folder, plus three generated 320x200
// RGBA pictures like the game's drawn backgrounds.
const std::vector<Bytes>& game_picture_files();

// The game's pictures as their zlib streams.
const std::vector<Stream>& game_picture_streams();

// 1 MiB of mixed data (text, runs, noise) compressed at the default level.
const Stream& mixed_stream();

// Short texts whose zlib streams open with a dynamic block, each only a few
// hundred bytes long: the set-up of a block dominates.
const std::vector<Stream>& tiny_dynamic_streams();

// 256 KiB of mixed data in blocks of about a hundred symbols each.
const Stream& many_block_stream();

// 4 MiB of mixed data, and 4 MiB of runs and short repeats, at the default
// level: long streams, where the decoding loop alone counts.
const Stream& mixed_4mib_stream();
const Stream& runs_4mib_stream();

// A photograph-like RGBA picture of side x side pixels at 8 or 16 bits a
// sample (smooth gradients with fine noise, the low bytes of 16-bit samples
// noisy as a camera's are), written by libpng with its adaptive filters in
// IDAT chunks of 8 KiB; made on first use.
const Bytes& sized_picture(std::uint32_t side, int depth);

// The names of the picture sets: the game's pictures, generated pictures
// like its backgrounds (among them a flat one), and a generated 512x512
// photograph-like picture for each colour type, depth and interlacing.
std::vector<std::string> picture_set_names();

// The set of that name, all sets made together on the first call.
const PictureSet& picture_set(const std::string& name);

}  // namespace quobble::bench
