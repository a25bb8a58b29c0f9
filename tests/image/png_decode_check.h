// Runs decode_png and takes its result into plain vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "image/png.h"

namespace quobble::test {

struct Decoded {
    bool ok = false;
    std::int32_t width = -1;   // left at -1 by a failed decode
    std::int32_t height = -1;
    std::vector<std::uint32_t> pixels;
    PngError error = PngError::None;  // what the named call says
    InflateError inflate_error = InflateError::None;
};

inline Decoded decode(const std::vector<std::uint8_t>& file) {
    Decoded out;
    std::uint32_t* pixels = decode_png(file.data(), file.size(), &out.width, &out.height);
    const PngDecode named = decode_png_file(file.data(), file.size());
    out.error = named.error;
    out.inflate_error = named.inflate_error;
    free_block(named.pixels);
    if (!pixels) return out;
    out.ok = true;
    out.pixels.assign(pixels, pixels + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    free_block(pixels);
    return out;
}

}  // namespace quobble::test
