// Feeds arbitrary bytes to both inflate decoders: neither may read or write
// out of bounds, and both must reach the same result and the same bytes. A
// success is repeated with one byte less room, which must fail.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/inflate.h"

namespace {

constexpr std::size_t kCapacity = 1 << 16;

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so that any read past the end is caught.
    std::vector<std::uint8_t> input(data, data + size);
    // Left uninitialised: only what the decoders write is compared.
    std::unique_ptr<std::uint8_t[]> fast(new std::uint8_t[kCapacity]);
    std::unique_ptr<std::uint8_t[]> bitwise(new std::uint8_t[kCapacity]);
    const std::int64_t fast_result = quobble::inflate_zlib(input.data(), size, fast.get(), kCapacity);
    const std::int64_t bitwise_result = quobble::inflate_zlib_bitwise(input.data(), size, bitwise.get(), kCapacity);
    require(fast_result == bitwise_result);
    require(fast_result >= -1 && fast_result <= static_cast<std::int64_t>(kCapacity));
    // A failure always names its fault, and the named call gives the same result.
    const quobble::InflateResult named = quobble::inflate_zlib_explained(input.data(), size, fast.get(), kCapacity);
    require(named.written == fast_result);
    require((named.error != quobble::InflateError::None) == (fast_result < 0));
    if (fast_result <= 0) return 0;

    const auto written = static_cast<std::size_t>(fast_result);
    require(std::memcmp(fast.get(), bitwise.get(), written) == 0);
    // The exact capacity is enough, one byte less is not.
    std::vector<std::uint8_t> exact(written);
    require(quobble::inflate_zlib(input.data(), size, exact.data(), written) == fast_result);
    require(std::memcmp(exact.data(), fast.get(), written) == 0);
    std::vector<std::uint8_t> short_by_one(written - 1);
    require(quobble::inflate_zlib(input.data(), size, short_by_one.data(), written - 1) == -1);
    require(quobble::inflate_zlib_bitwise(input.data(), size, short_by_one.data(), written - 1) == -1);
    return 0;
}
