// Feeds arbitrary bytes to the PNG decoder: it may not read out of bounds or
// leak, and a picture it returns has sane dimensions and every pixel readable.
// A decode with a budget of exactly the picture's pixels gives the same
// pixels, and one byte less is refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> input(data, data + size);
    const quobble::PngDecode decoded = quobble::decode_png_file(input.data(), size);
    // Pixels exactly when no fault is named.
    if ((decoded.error == quobble::PngError::None) != static_cast<bool>(decoded.pixels)) std::abort();
    if (std::getenv("QUOBBLE_FUZZ_PRINT")) {
        std::fprintf(stderr, "png: %s (%s)\n", quobble::png_error_text(decoded.error),
                     quobble::inflate_error_text(decoded.inflate_error));
    }
    if (!decoded.pixels) {
        if (decoded.width != 0 || decoded.height != 0) std::abort();
        return 0;
    }
    const std::int32_t width = decoded.width;
    const std::int32_t height = decoded.height;
    if (width < 1 || width > 4096 || height < 1 || height > 4096) std::abort();
    // Touch every pixel, so that a buffer smaller than width x height shows.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += decoded.pixels[i];
    volatile std::uint32_t sink = sum;
    static_cast<void>(sink);
    const quobble::PngDecode within = quobble::decode_png_file(input.data(), size, count * 4);
    if (!within.pixels || std::memcmp(within.pixels.get(), decoded.pixels.get(), count * 4) != 0) std::abort();
    if (quobble::decode_png_file(input.data(), size, count * 4 - 1).error != quobble::PngError::OverBudget) std::abort();
    return 0;
}
