// Runs decode_png_file and takes its result into plain vectors.
#pragma once

#include <cstdint>
#include <vector>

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
    const PngDecode decoded = decode_png_file(file.data(), file.size());
    out.error = decoded.error;
    out.inflate_error = decoded.inflate_error;
    // Pixels exactly when no error is named.
    EXPECT_EQ(decoded.pixels.get() != nullptr, decoded.error == PngError::None) << png_error_text(decoded.error);
    if (!decoded.pixels) return out;
    out.ok = true;
    out.width = decoded.width;
    out.height = decoded.height;
    const std::uint32_t* pixels = decoded.pixels.get();
    out.pixels.assign(pixels, pixels + static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    return out;
}

}  // namespace quobble::test
