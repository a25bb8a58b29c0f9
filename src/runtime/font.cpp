/*
 * Turns 0xAARRGGBB pixels into the two small images the runtime keeps. build_font reduces a
 * picture to one bit per pixel, with is_ink deciding each bit and glyph_row packing eight of them
 * into a byte. The pointer keeps its full colours, taken from a given picture or, when that is
 * unusable, from the arrow drawn in characters below.
 */
#include "runtime/font.h"

namespace quobble {

namespace {

// The arrow shown when the data folder has no pointer.png: '1' fill, '2'
// outline, '.' transparent. Its top-left pixel is the point that follows the mouse.
constexpr std::int32_t kArrowWidth = 12;
constexpr std::int32_t kArrowHeight = 17;
constexpr const char* kArrowRows[kArrowHeight] = {
    "2...........", "22..........", "212.........", "2112........", "21112.......", "211112......",
    "2111112.....", "21111112....", "211111112...", "2111111112..", "21111122222.", "2112112.....",
    "212.2112....", "22..2112....", "2....2112...", ".....2112...", "......22....",
};
constexpr std::uint32_t kArrowFill = 0xFFEEAA00u;
constexpr std::uint32_t kArrowOutline = 0xFF552200u;

// Any character other than '1' or '2' becomes 0, whose alpha is 0 too.
std::uint32_t arrow_pixel(char code) {
    return code == '1' ? kArrowFill : code == '2' ? kArrowOutline : 0u;
}

// The leftmost pixel goes into the highest bit: ink in columns 0 and 7 alone gives 0x81.
std::uint8_t glyph_row(const std::uint32_t* pixels, std::int32_t width, std::int32_t x, std::int32_t y) {
    std::uint8_t bits = 0;
    for (std::int32_t i = 0; i < 8; ++i) {
        if (is_ink(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x + i])) {
            bits = static_cast<std::uint8_t>(bits | (0x80u >> i));
        }
    }
    return bits;
}

}  // namespace

// Full yellow (255 + 255 + 0 = 510) counts as ink, full red (255) does not.
bool is_ink(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return alpha >= 128 && sum >= 384;
}

bool build_font(Font& font, const std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
    // Checked before the first write, so a rejected picture leaves the old glyphs whole.
    if (!pixels || width < kFontPictureSize || height < kFontPictureSize) return false;
    for (std::int32_t g = 0; g < 256; ++g) {
        // Glyph 65 starts at x = 8 * 1 = 8, y = 8 * 4 = 32.
        const std::int32_t left = 8 * (g % 16);
        const std::int32_t top = 8 * (g / 16);
        for (std::int32_t row = 0; row < 8; ++row) font.glyphs[g][row] = glyph_row(pixels, width, left, top + row);
    }
    return true;
}

void set_pointer_image(Pointer& pointer, const std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
    if (!pixels || width <= 0 || height <= 0) {
        use_builtin_pointer(pointer);
        return;
    }
    // Width, height and pixels must change together: draw_pointer draws nothing when the table
    // holds fewer than width x height pixels.
    pointer.width = width;
    pointer.height = height;
    pointer.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void use_builtin_pointer(Pointer& pointer) {
    pointer.width = kArrowWidth;
    pointer.height = kArrowHeight;
    pointer.pixels.resize(static_cast<std::size_t>(kArrowWidth) * kArrowHeight);
    for (std::int32_t y = 0; y < kArrowHeight; ++y) {
        for (std::int32_t x = 0; x < kArrowWidth; ++x) {
            pointer.pixels[static_cast<std::size_t>(y) * kArrowWidth + x] = arrow_pixel(kArrowRows[y][x]);
        }
    }
}

}  // namespace quobble
