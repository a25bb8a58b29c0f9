// Feeds arbitrary bytes to the PNG decoder: it may not read out of bounds or
// leak, and a picture it returns has sane dimensions and every pixel readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/memory.h"
#include "image/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> input(data, data + size);
    std::int32_t width = -7;
    std::int32_t height = -7;
    std::uint32_t* pixels = quobble::decode_png(input.data(), size, &width, &height);
    // The named call agrees, and names a fault exactly when it fails.
    const quobble::PngDecode named = quobble::decode_png_file(input.data(), size);
    if ((named.pixels == nullptr) != (pixels == nullptr)) std::abort();
    if ((named.error == quobble::PngError::None) != (named.pixels != nullptr)) std::abort();
    if (std::getenv("QUOBBLE_FUZZ_PRINT")) {
        std::fprintf(stderr, "png: %s (%s)\n", quobble::png_error_text(named.error),
                     quobble::inflate_error_text(named.inflate_error));
    }
    quobble::free_block(named.pixels);
    if (!pixels) {
        if (width != -7 || height != -7) std::abort();  // a failure leaves the outs alone
        return 0;
    }
    if (width < 1 || width > 4096 || height < 1 || height > 4096) std::abort();
    // Touch every pixel, so that a buffer smaller than width x height shows.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) sum += pixels[i];
    volatile std::uint32_t sink = sum;
    static_cast<void>(sink);
    quobble::free_block(pixels);
    return 0;
}
