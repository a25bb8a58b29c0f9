// Feeds arbitrary bytes to both inflate decoders, the table-driven one with
// each build of its fast loop: none may read or write out of bounds, and all
// must reach the same result and the same bytes. A success is repeated with
// one byte less room, which must fail. The stream is inflated once more with
// its input in pieces, each handed over in a new buffer of exactly its size,
// which must give the same result, fault and bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/inflate.h"
#include "image/inflate_stream.h"

namespace {

constexpr std::size_t kCapacity = 1 << 16;

void require(bool condition) {
    if (!condition) std::abort();
}

// The input in pieces whose sizes (1 to 64 bytes after a first one of 2 or
// more) follow from the input's own bytes, so that each input is cut its
// own way every run.
quobble::InflateResult inflate_in_pieces(const std::uint8_t* data, std::size_t size, std::uint8_t* output) {
    std::uint32_t cut = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) cut = (cut ^ data[i]) * 16777619u;
    const auto next_piece = [&] {
        cut = cut * 1103515245u + 12345u;
        return std::size_t{1} + (cut >> 16) % 64;
    };
    std::size_t fed = std::min(size, 1 + next_piece());
    auto input = std::make_unique<std::uint8_t[]>(fed);
    if (fed > 0) std::memcpy(input.get(), data, fed);  // an empty input may come as a null pointer
    quobble::InflateStream stream;
    if (!quobble::start_inflate(stream, input.get(), fed, output, kCapacity, size - fed)) {
        return {-1, stream.state.error};
    }
    for (;;) {
        const quobble::InflateStatus status = quobble::inflate_more(stream);
        if (status == quobble::InflateStatus::done) return {static_cast<std::int64_t>(stream.state.written), {}};
        if (status == quobble::InflateStatus::output_full) return {-1, quobble::InflateError::OutputFull};
        if (status == quobble::InflateStatus::failed) return {-1, stream.state.error};
        require(fed < size);
        const std::size_t unread = quobble::unread_input_length(stream);
        const std::size_t piece = std::min(size - fed, next_piece());
        auto next = std::make_unique<std::uint8_t[]>(unread + piece);
        if (unread > 0) std::memcpy(next.get(), quobble::unread_input(stream), unread);
        std::memcpy(next.get() + unread, data + fed, piece);
        fed += piece;
        input = std::move(next);
        quobble::continue_input(stream, input.get(), unread + piece, size - fed);
    }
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
    // A failure always names its fault, and the named call gives the same
    // result and bytes with the fast loop built for the baseline
    // instruction set, whatever this machine offers.
    std::unique_ptr<std::uint8_t[]> baseline(new std::uint8_t[kCapacity]);
    const quobble::InflateResult named = quobble::inflate_zlib_explained(input.data(), size, baseline.get(), kCapacity,
                                                                         quobble::FastLoop::baseline);
    require(named.written == fast_result);
    require((named.error != quobble::InflateError::None) == (fast_result < 0));
    if (fast_result > 0) require(std::memcmp(baseline.get(), fast.get(), static_cast<std::size_t>(fast_result)) == 0);

    std::unique_ptr<std::uint8_t[]> pieced(new std::uint8_t[kCapacity]);
    const quobble::InflateResult in_pieces = inflate_in_pieces(input.data(), size, pieced.get());
    require(in_pieces.written == fast_result);
    require(in_pieces.error == named.error);
    if (fast_result > 0) require(std::memcmp(pieced.get(), fast.get(), static_cast<std::size_t>(fast_result)) == 0);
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
