#include "image/png_pixels.h"

#include <bit>
#include <cstring>

// The x86 byte shuffle, built for processors that have it and chosen at run
// time, as inflate's fast loop is.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define QUOBBLE_PNG_SSSE3 1
#include <tmmintrin.h>
#else
#define QUOBBLE_PNG_SSSE3 0
#endif

namespace quobble {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kTransparent = 0x00000000u;

std::uint32_t argb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Samples of 1, 2 or 4 bits, the leftmost in the most significant bits,
// each looked up in `colours`: a byte at a time, one shift per sample.
template <unsigned Depth, std::size_t KnownStep>
void convert_packed(const std::uint32_t* colours, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                    std::size_t step) {
    constexpr unsigned kPerByte = 8 / Depth;
    constexpr unsigned kMask = (1u << Depth) - 1;
    // Whole bytes first, with a fixed count of samples each.
    const std::size_t whole = count / kPerByte;
    for (std::size_t b = 0; b < whole; ++b, out += kPerByte * step) {
        const unsigned byte = row[b];
        for (unsigned n = 0; n < kPerByte; ++n) out[n * step] = colours[(byte >> (8 - Depth * (n + 1))) & kMask];
    }
    for (unsigned n = 0; n < count % kPerByte; ++n, out += step) {
        *out = colours[(row[whole] >> (8 - Depth * (n + 1))) & kMask];
    }
}

template <std::size_t KnownStep>
void convert_packed_depth(unsigned depth, const std::uint32_t* colours, const std::uint8_t* row, std::uint32_t* out,
                          std::size_t count, std::size_t given_step) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    switch (depth) {
        case 1:
            return convert_packed<1, KnownStep>(colours, row, out, count, step);
        case 2:
            return convert_packed<2, KnownStep>(colours, row, out, count, step);
        default:
            return convert_packed<4, KnownStep>(colours, row, out, count, step);
    }
}

template <std::size_t KnownStep>
void convert_grey(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                  std::size_t given_step) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    const unsigned depth = info.bit_depth;
    const bool keyed = info.key.grey;
    const unsigned key = info.key.grey_value;
    if (depth == 16) {
        for (std::size_t i = 0; i < count; ++i, out += step) {
            const unsigned sample = (unsigned{row[2 * i]} << 8) | row[2 * i + 1];
            *out = keyed && sample == key ? kTransparent : kOpaque + row[2 * i] * 0x010101u;
        }
        return;
    }
    if (depth == 8) {
        for (std::size_t i = 0; i < count; ++i, out += step) {
            *out = keyed && row[i] == (key & 0xFFu) ? kTransparent : kOpaque + row[i] * 0x010101u;
        }
        return;
    }
    // Low depths spread over 0..255; the key is compared after the same
    // scaling. At most 16 levels: their colours are worked out once.
    const unsigned top = (1u << depth) - 1;
    const unsigned scaled_key = key * 255 / top;
    std::uint32_t colours[16];
    for (unsigned level = 0; level <= top; ++level) {
        const unsigned value = level * 255 / top;
        colours[level] = keyed && value == scaled_key ? kTransparent : kOpaque + value * 0x010101u;
    }
    convert_packed_depth<KnownStep>(depth, colours, row, out, count, step);
}

// 8-bit red, green and blue to consecutive pixels, one at a time. On a
// little-endian machine a word load takes the three samples and the byte
// after them (the next pixel's): reversed, it is red, green, blue and that
// byte, from the top. The last pixel, whose next byte may lie past the row,
// is done byte by byte.
template <std::size_t KnownStep>
void convert_rgb8_each(const std::uint8_t* row, std::uint32_t* out, std::size_t count, std::size_t given_step) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 1 < count; ++i, out += step) {
            std::uint32_t word;
            std::memcpy(&word, row + 3 * i, sizeof word);
            *out = kOpaque | (__builtin_bswap32(word) >> 8);
        }
    }
    for (; i < count; ++i, out += step) {
        const std::uint8_t* p = row + 3 * i;
        *out = argb(0xFF, p[0], p[1], p[2]);
    }
}

#if QUOBBLE_PNG_SSSE3
// Sixteen pixels a pass from 48 bytes read as three vectors: each group of
// twelve bytes is brought to the bottom of a vector and spread over four
// pixels by one byte shuffle, which also leaves their alpha bytes zero for
// the opaque bits. Nothing past the row's 3 x count bytes is read.
[[gnu::target("ssse3")]] void convert_rgb8_ssse3(const std::uint8_t* row, std::uint32_t* out, std::size_t count) {
    const __m128i spread = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const std::uint8_t* p = row + 3 * i;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i groups[4] = {a, _mm_alignr_epi8(b, a, 12), _mm_alignr_epi8(c, b, 8), _mm_srli_si128(c, 4)};
        for (int g = 0; g < 4; ++g) {
            const __m128i pixels = _mm_or_si128(_mm_shuffle_epi8(groups[g], spread), opaque);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4 * g), pixels);
        }
    }
    convert_rgb8_each<1>(row + 3 * i, out + i, count - i, 1);
}
#endif

// Consecutive 8-bit RGB pixels through the widest build the processor runs.
void convert_rgb8_plain(const std::uint8_t* row, std::uint32_t* out, std::size_t count, FastLoop loop) {
#if QUOBBLE_PNG_SSSE3
    if (loop == FastLoop::widest_available && __builtin_cpu_supports("ssse3"))
        return convert_rgb8_ssse3(row, out, count);
#else
    (void)loop;
#endif
    convert_rgb8_each<1>(row, out, count, 1);
}

template <std::size_t KnownStep>
void convert_rgb(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                 std::size_t given_step, FastLoop loop) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    if (info.bit_depth == 16) {
        // The colour key is not applied to 16-bit RGB.
        for (std::size_t i = 0; i < count; ++i, out += step) {
            const std::uint8_t* p = row + 6 * i;
            *out = argb(0xFF, p[0], p[2], p[4]);
        }
        return;
    }
    const ColourKey& key = info.key;
    if (key.rgb) {
        for (std::size_t i = 0; i < count; ++i, out += step) {
            const std::uint8_t* p = row + 3 * i;
            const bool hidden = p[0] == key.red && p[1] == key.green && p[2] == key.blue;
            *out = hidden ? kTransparent : argb(0xFF, p[0], p[1], p[2]);
        }
        return;
    }
    if (KnownStep == 1) return convert_rgb8_plain(row, out, count, loop);
    convert_rgb8_each<KnownStep>(row, out, count, step);
}

template <std::size_t KnownStep>
void convert_palette(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                     std::size_t given_step) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    if (info.bit_depth == 8) {
        for (std::size_t i = 0; i < count; ++i, out += step) *out = info.palette[row[i]];
        return;
    }
    convert_packed_depth<KnownStep>(info.bit_depth, info.palette, row, out, count, step);
}

template <std::size_t KnownStep>
void convert_grey_alpha(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                        std::size_t given_step) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    const std::size_t sample_bytes = info.bit_depth / 8;  // 16-bit samples by their high byte
    for (std::size_t i = 0; i < count; ++i, out += step) {
        const std::uint8_t* p = row + 2 * sample_bytes * i;
        *out = argb(p[sample_bytes], p[0], p[0], p[0]);
    }
}

template <std::size_t KnownStep>
void convert_rgba(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                  std::size_t given_step) {
    const std::size_t step = KnownStep ? KnownStep : given_step;
    if constexpr (std::endian::native == std::endian::little) {
        if (info.bit_depth == 8) {
            // Red, green, blue, alpha read as one word hold red and blue in
            // each other's places: swapping them gives 0xAARRGGBB.
            for (std::size_t i = 0; i < count; ++i, out += step) {
                std::uint32_t word;
                std::memcpy(&word, row + 4 * i, sizeof word);
                *out = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
            }
            return;
        }
    }
    if (info.bit_depth == 16) {
        // 16-bit samples by their high bytes, the first of each pair: one
        // word load per pixel, the four bytes picked out by shifts.
        for (std::size_t i = 0; i < count; ++i, out += step) {
            const std::uint8_t* p = row + 8 * i;
            if constexpr (std::endian::native == std::endian::little) {
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                *out = static_cast<std::uint32_t>(((word >> 24) & 0xFF000000u) | ((word << 16) & 0x00FF0000u) |
                                                  ((word >> 8) & 0x0000FF00u) | ((word >> 32) & 0x000000FFu));
            } else {
                *out = argb(p[6], p[0], p[2], p[4]);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i, out += step) {
        const std::uint8_t* p = row + 4 * i;
        *out = argb(p[3], p[0], p[1], p[2]);
    }
}

// `KnownStep` is 1 for a plain picture, whose rows are written to
// consecutive pixels, so that those loops need no multiplication; 0 means
// "given at run time" (the passes of an interlaced picture).
template <std::size_t KnownStep>
void convert_row_with(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                      std::size_t step, FastLoop loop) {
    switch (static_cast<ColourType>(info.colour_type)) {
        case ColourType::grey:
            convert_grey<KnownStep>(info, row, out, count, step);
            break;
        case ColourType::rgb:
            convert_rgb<KnownStep>(info, row, out, count, step, loop);
            break;
        case ColourType::palette:
            convert_palette<KnownStep>(info, row, out, count, step);
            break;
        case ColourType::grey_alpha:
            convert_grey_alpha<KnownStep>(info, row, out, count, step);
            break;
        case ColourType::rgba:
            convert_rgba<KnownStep>(info, row, out, count, step);
            break;
    }
}

}  // namespace

int png_channels(std::uint8_t colour_type, std::uint8_t bit_depth) {
    const bool whole_bytes = bit_depth == 8 || bit_depth == 16;
    switch (static_cast<ColourType>(colour_type)) {
        case ColourType::grey:
            return whole_bytes || bit_depth == 1 || bit_depth == 2 || bit_depth == 4 ? 1 : 0;
        case ColourType::rgb:
            return whole_bytes ? 3 : 0;
        case ColourType::palette:
            return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8 ? 1 : 0;
        case ColourType::grey_alpha:
            return whole_bytes ? 2 : 0;
        case ColourType::rgba:
            return whole_bytes ? 4 : 0;
    }
    return 0;
}

void convert_png_row(const PngInfo& info, const std::uint8_t* row, std::uint32_t* out, std::size_t count,
                     std::size_t step, FastLoop loop) {
    if (step == 1) {
        convert_row_with<1>(info, row, out, count, step, loop);
    } else {
        convert_row_with<0>(info, row, out, count, step, loop);
    }
}

}  // namespace quobble
