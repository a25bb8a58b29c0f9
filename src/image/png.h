// PNG pictures decoded to 32-bit 0xAARRGGBB pixels, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/owned_block.h"
#include "image/inflate.h"

namespace quobble {

// Why a file is not a picture the game can show.
enum class PngError : std::uint8_t {
    None,
    NotPng,              // too short for a PNG, or no PNG signature
    ChunkPastEnd,        // a chunk's data runs past the end of the file
    BadSize,             // width or height 0 or above 4096
    UnsupportedFormat,   // a colour type and bit depth the decoder does not know
    NoPictureData,       // no IDAT data
    TooLittleData,       // the compressed data cannot fill the picture, however it is coded
    OverBudget,          // the picture would need more memory than the caller allows
    OutOfMemory,
    BadPictureData,      // the IDAT data does not inflate (see the inflate error)
    WrongDataSize,       // the data inflates to a size other than the picture's
};

// A short text for the error, such as "no picture data".
const char* png_error_text(PngError error);

struct PngDecode {
    OwnedBlock<std::uint32_t> pixels;  // width x height, rows top to bottom; empty on failure
    std::int32_t width = 0;
    std::int32_t height = 0;
    PngError error = PngError::None;
    InflateError inflate_error = InflateError::None;  // with BadPictureData
};

// Decodes a whole file into 0xAARRGGBB pixels, refusing (before allocating
// anything) a picture whose pixels would take more than `budget` bytes. The
// pixels are inflated and restored a few rows at a time: besides them, the
// decoder holds a window of the inflated data of about 128 KiB and a row,
// two restored rows, and, when the compressed data comes in several IDAT
// chunks, up to 64 KiB of it at a time.
PngDecode decode_png_file(const std::uint8_t* bytes, std::size_t length, std::size_t budget = SIZE_MAX);

}  // namespace quobble
