// A small PNG writer for frame shots: 8-bit RGB, zlib stream of stored blocks.
#pragma once

#include <cstdint>
#include <string>

namespace quobble::headless {

// Writes width x height pixels 0x00RRGGBB (rows top to bottom). False on an I/O error.
bool write_png_rgb(const std::string& path, const std::uint32_t* pixels, int width, int height);

}  // namespace quobble::headless
