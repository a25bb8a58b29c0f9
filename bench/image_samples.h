// The data the picture benchmarks decode: the game's pictures, generated
// pictures, real-world PNG files of every colour type found on the build
// machine, and zlib streams of several shapes.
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

// The game's pictures, generated pictures (among them a flat one), and
// real-world files of every colour type: files shipped under /usr/share
// with the system's packages, and pictures derived from the largest of them
// in the colour types that are rare there.
const std::vector<PictureSet>& picture_sets();

}  // namespace quobble::bench
