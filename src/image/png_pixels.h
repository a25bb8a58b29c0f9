// Turning the samples of one restored PNG row into 0xAARRGGBB pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/inflate.h"
#include "image/png_chunks.h"

namespace quobble {

// Channels per pixel of a colour type and bit depth the decoder supports;
// 0 for any other pair (palette pictures only at depths 1, 2, 4 and 8).
int png_channels(std::uint8_t colour_type, std::uint8_t bit_depth);

// Writes `count` pixels from `row` to out[0], out[step], out[2 x step] ...
// Consecutive 8-bit RGB pixels are converted by the widest build of their
// loop the processor runs unless `loop` asks for the baseline; both give the
// same pixels.
void convert_png_row(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                     std::size_t step, FastLoop loop = FastLoop::widest_available);

}  // namespace quobble
