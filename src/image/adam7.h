// Where the pixels of each pass of a PNG picture lie: Adam7 interlacing
// spreads them over seven passes, a plain picture has one pass of all pixels.
#pragma once

#include <array>
#include <cstdint>

namespace quobble {

struct PassGeometry {
    std::uint32_t first_column;
    std::uint32_t first_row;
    std::uint32_t column_step;
    std::uint32_t row_step;
};

inline constexpr PassGeometry kWholePicture = {0, 0, 1, 1};

inline constexpr std::array<PassGeometry, 7> kAdam7Passes = {{
    {0, 0, 8, 8},
    {4, 0, 8, 8},
    {0, 4, 4, 8},
    {2, 0, 4, 4},
    {0, 2, 2, 4},
    {1, 0, 2, 2},
    {0, 1, 1, 2},
}};

// Pixels of a pass across a picture `size` pixels wide (or down one that
// high); 0 when the pass misses the picture.
constexpr std::uint32_t pass_columns(const PassGeometry& pass, std::uint32_t width) {
    if (width <= pass.first_column) return 0;
    return (width - pass.first_column + pass.column_step - 1) / pass.column_step;
}

constexpr std::uint32_t pass_rows(const PassGeometry& pass, std::uint32_t height) {
    if (height <= pass.first_row) return 0;
    return (height - pass.first_row + pass.row_step - 1) / pass.row_step;
}

}  // namespace quobble
