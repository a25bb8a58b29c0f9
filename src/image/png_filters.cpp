#include "image/png_filters.h"

namespace quobble {
namespace {

// All sums wrap at 256.
inline std::uint8_t add(std::uint8_t a, unsigned b) { return static_cast<std::uint8_t>(a + b); }

inline unsigned distance_of(unsigned a, unsigned b) { return a > b ? a - b : b - a; }

// The neighbour of left, above and upper-left that is closest to
// left + above - upper-left; ties go to left, then above.
inline unsigned paeth_predictor(unsigned left, unsigned above, unsigned upper_left) {
    const unsigned to_left = distance_of(above, upper_left);       // |p - left|
    const unsigned to_above = distance_of(left, upper_left);       // |p - above|
    const unsigned to_upper_left = distance_of(left + above, 2 * upper_left);  // |p - upper_left|
    if (to_left <= to_above && to_left <= to_upper_left) return left;
    if (to_above <= to_upper_left) return above;
    return upper_left;
}

// Bytes left of the row's start count as 0, so the first `distance` bytes
// are done on their own and the loops after them have no bounds tests.
void unfilter_sub(std::uint8_t* row, std::size_t row_bytes, std::size_t distance) {
    for (std::size_t i = distance; i < row_bytes; ++i) row[i] = add(row[i], row[i - distance]);
}

void unfilter_up(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes) {
    for (std::size_t i = 0; i < row_bytes; ++i) row[i] = add(row[i], previous[i]);
}

void unfilter_average(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                      std::size_t distance) {
    const std::size_t head = distance < row_bytes ? distance : row_bytes;
    if (!previous) {
        for (std::size_t i = distance; i < row_bytes; ++i) row[i] = add(row[i], row[i - distance] / 2u);
        return;
    }
    for (std::size_t i = 0; i < head; ++i) row[i] = add(row[i], previous[i] / 2u);
    for (std::size_t i = distance; i < row_bytes; ++i) {
        row[i] = add(row[i], (unsigned{row[i - distance]} + previous[i]) / 2u);
    }
}

void unfilter_paeth(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes, std::size_t distance) {
    // With only zeros above, the predictor is always the left byte.
    if (!previous) {
        unfilter_sub(row, row_bytes, distance);
        return;
    }
    const std::size_t head = distance < row_bytes ? distance : row_bytes;
    for (std::size_t i = 0; i < head; ++i) row[i] = add(row[i], previous[i]);
    for (std::size_t i = distance; i < row_bytes; ++i) {
        row[i] = add(row[i], paeth_predictor(row[i - distance], previous[i], previous[i - distance]));
    }
}

}  // namespace

void unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                  std::size_t distance) {
    switch (static_cast<RowFilter>(filter)) {
        case RowFilter::sub:
            unfilter_sub(row, row_bytes, distance);
            break;
        case RowFilter::up:
            if (previous) unfilter_up(row, previous, row_bytes);
            break;
        case RowFilter::average:
            unfilter_average(row, previous, row_bytes, distance);
            break;
        case RowFilter::paeth:
            unfilter_paeth(row, previous, row_bytes, distance);
            break;
        default:
            break;  // none, and the undefined filters above 4
    }
}

}  // namespace quobble
