// Undoing the five PNG row filters in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

enum class RowFilter : std::uint8_t { none = 0, sub = 1, up = 2, average = 3, paeth = 4 };

// Restores `row` (row_bytes long, after its filter byte). `previous` is the
// restored row above, or null for the first row of a pass, which sees a row of
// zeros above it. `distance` is the number of bytes from a byte to the one of
// the same sample in the pixel to the left (at least 1). Filter bytes above 4
// leave the row as it is, like filter 0.
void unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                  std::size_t distance);

}  // namespace quobble
