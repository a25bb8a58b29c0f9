#include "image/png_filters.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace quobble {
namespace {

// All sums wrap at 256.
inline std::uint8_t add(std::uint8_t a, unsigned b) { return static_cast<std::uint8_t>(a + b); }

// Byte-wise sums of whole words: the low seven bits of each byte are added
// apart from the top bits, so that no carry crosses into the next byte, and
// the top bits are put back by exclusive or.
template <typename Word>
inline Word add_bytes(Word a, Word b) {
    constexpr Word high = static_cast<Word>(0x8080808080808080ull);
    return static_cast<Word>(((a & ~high) + (b & ~high)) ^ ((a ^ b) & high));
}

template <typename Word>
inline Word load(const std::uint8_t* from) {
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

template <typename Word>
inline void store(std::uint8_t* to, Word word) {
    std::memcpy(to, &word, sizeof word);
}

inline int distance_of(int a, int b) { return a > b ? a - b : b - a; }

// The neighbour of left, above and upper-left that is closest to
// left + above - upper-left; ties go to left, then above. Written as
// selections rather than branches: on photographs the choice is as good as
// random, and mispredicted branches would cost more than the arithmetic.
inline unsigned paeth_predictor(int left, int above, int upper_left) {
    const int to_left = distance_of(above, upper_left);               // |p - left|
    const int to_above = distance_of(left, upper_left);               // |p - above|
    const int to_upper_left = distance_of(left + above, 2 * upper_left);  // |p - upper_left|
    const int above_or_upper_left = to_above <= to_upper_left ? above : upper_left;
    return static_cast<unsigned>(to_left <= to_above && to_left <= to_upper_left ? left : above_or_upper_left);
}

// `Distance` is the filter distance when known while compiling (the common
// pixel sizes 1, 2, 3, 4, 6 and 8 bytes), so that the loops can keep a whole
// pixel in registers; 0 means "given at run time".
template <std::size_t Distance>
struct FilterDistance {
    static constexpr std::size_t get(std::size_t) { return Distance; }
};
template <>
struct FilterDistance<0> {
    static constexpr std::size_t get(std::size_t given) { return given; }
};

// Bytes left of the row's start count as 0, so the first `distance` bytes
// are done on their own and the loops after them have no bounds tests.
template <std::size_t Known>
void unfilter_sub(std::uint8_t* row, std::size_t row_bytes, std::size_t given) {
    const std::size_t distance = FilterDistance<Known>::get(given);
    std::size_t i = distance;
    // Pixels of four or eight bytes are added a whole pixel at a time.
    if constexpr (Known == 4 || Known == 8) {
        using Pixel = std::conditional_t<Known == 4, std::uint32_t, std::uint64_t>;
        for (; i + Known <= row_bytes; i += Known) store(row + i, add_bytes(load<Pixel>(row + i), load<Pixel>(row + i - Known)));
    }
    for (; i < row_bytes; ++i) row[i] = add(row[i], row[i - distance]);
}

void unfilter_up(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes) {
    std::size_t i = 0;
    for (; i + 8 <= row_bytes; i += 8) store(row + i, add_bytes(load<std::uint64_t>(row + i), load<std::uint64_t>(previous + i)));
    for (; i < row_bytes; ++i) row[i] = add(row[i], previous[i]);
}

// One byte of an Average-filtered pixel, whose channel's left byte is
// carried in `left`.
inline void average_channel(std::uint8_t& byte, unsigned above, unsigned& left) {
    byte = add(byte, (left + above) / 2u);
    left = byte;
}

// Average with the pixel size known, each channel's left byte in a register
// (see unfilter_paeth_by_pixel).
template <std::size_t Distance, std::size_t... Channel>
void unfilter_average_by_pixel(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                               std::index_sequence<Channel...>) {
    unsigned left[Distance] = {};
    for (std::size_t i = 0; i + Distance <= row_bytes; i += Distance) {
        (average_channel(row[i + Channel], previous[i + Channel], left[Channel]), ...);
    }
}

template <std::size_t Known>
void unfilter_average(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes, std::size_t given) {
    const std::size_t distance = FilterDistance<Known>::get(given);
    const std::size_t head = distance < row_bytes ? distance : row_bytes;
    if (!previous) {
        for (std::size_t i = distance; i < row_bytes; ++i) row[i] = add(row[i], row[i - distance] / 2u);
        return;
    }
    if constexpr (Known > 1) {
        if (row_bytes % Known == 0) {
            unfilter_average_by_pixel<Known>(row, previous, row_bytes, std::make_index_sequence<Known>{});
            return;
        }
    }
    for (std::size_t i = 0; i < head; ++i) row[i] = add(row[i], previous[i] / 2u);
    for (std::size_t i = distance; i < row_bytes; ++i) {
        row[i] = add(row[i], (unsigned{row[i - distance]} + previous[i]) / 2u);
    }
}

// One byte of a Paeth-filtered pixel, whose channel's left and upper-left
// bytes are carried in `left` and `upper_left`.
inline void paeth_channel(std::uint8_t& byte, unsigned above, unsigned& left, unsigned& upper_left) {
    byte = add(byte, paeth_predictor(static_cast<int>(left), static_cast<int>(above), static_cast<int>(upper_left)));
    left = byte;
    upper_left = above;
}

// Paeth with the pixel size known: the left and upper-left bytes of each
// channel stay in registers from one pixel to the next, instead of each byte
// waiting for the store of the one a pixel before, and the channels of a
// pixel are written out one after the other (no inner loop). Rows of
// whole-byte pixels hold a whole number of pixels.
template <std::size_t Distance, std::size_t... Channel>
void unfilter_paeth_by_pixel(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                             std::index_sequence<Channel...>) {
    if (row_bytes < Distance) return;
    unsigned left[Distance] = {};
    unsigned upper_left[Distance] = {};
    // The first pixel has only zeros to its left: the predictor is the byte above.
    (paeth_channel(row[Channel], previous[Channel], left[Channel], upper_left[Channel]), ...);
    for (std::size_t i = Distance; i + Distance <= row_bytes; i += Distance) {
        (paeth_channel(row[i + Channel], previous[i + Channel], left[Channel], upper_left[Channel]), ...);
    }
}

template <std::size_t Known>
void unfilter_paeth(std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes, std::size_t given) {
    const std::size_t distance = FilterDistance<Known>::get(given);
    // With only zeros above, the predictor is always the left byte.
    if (!previous) {
        unfilter_sub<Known>(row, row_bytes, given);
        return;
    }
    if constexpr (Known > 1) {
        if (row_bytes % Known == 0) {
            unfilter_paeth_by_pixel<Known>(row, previous, row_bytes, std::make_index_sequence<Known>{});
            return;
        }
    }
    const std::size_t head = distance < row_bytes ? distance : row_bytes;
    for (std::size_t i = 0; i < head; ++i) row[i] = add(row[i], previous[i]);
    for (std::size_t i = distance; i < row_bytes; ++i) {
        row[i] = add(row[i], paeth_predictor(row[i - distance], previous[i], previous[i - distance]));
    }
}

template <std::size_t Known>
void unfilter_with(RowFilter filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                   std::size_t distance) {
    switch (filter) {
        case RowFilter::sub:
            unfilter_sub<Known>(row, row_bytes, distance);
            break;
        case RowFilter::up:
            if (previous) unfilter_up(row, previous, row_bytes);
            break;
        case RowFilter::average:
            unfilter_average<Known>(row, previous, row_bytes, distance);
            break;
        case RowFilter::paeth:
            unfilter_paeth<Known>(row, previous, row_bytes, distance);
            break;
        default:
            break;  // none, and the undefined filters above 4
    }
}

}  // namespace

void unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes,
                  std::size_t distance) {
    const auto kind = static_cast<RowFilter>(filter);
    switch (distance) {
        case 1:
            return unfilter_with<1>(kind, row, previous, row_bytes, distance);
        case 2:
            return unfilter_with<2>(kind, row, previous, row_bytes, distance);
        case 3:
            return unfilter_with<3>(kind, row, previous, row_bytes, distance);
        case 4:
            return unfilter_with<4>(kind, row, previous, row_bytes, distance);
        case 6:
            return unfilter_with<6>(kind, row, previous, row_bytes, distance);
        case 8:
            return unfilter_with<8>(kind, row, previous, row_bytes, distance);
        default:
            return unfilter_with<0>(kind, row, previous, row_bytes, distance);
    }
}

}  // namespace quobble
