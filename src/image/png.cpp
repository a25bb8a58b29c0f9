#include "image/png.h"

#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "image/adam7.h"
#include "image/inflate.h"
#include "image/png_chunks.h"
#include "image/png_filters.h"
#include "image/png_pixels.h"

namespace quobble {
namespace {

constexpr std::size_t kMinFileSize = 33;  // signature, IHDR and the smallest chunk after it
constexpr std::uint32_t kMaxSide = 4096;
// Deflate writes at most 258 bytes for a match coded in two bits, so a byte of
// compressed data never stands for more than 1032 bytes of output.
constexpr std::size_t kMaxInflateRatio = 1032;

struct RowLayout {
    std::size_t bits_per_pixel;
    std::size_t filter_distance;  // bytes from a sample to the same sample one pixel left
};

RowLayout row_layout(const PngInfo& info) {
    const std::size_t bits = static_cast<std::size_t>(png_channels(info.colour_type, info.bit_depth)) * info.bit_depth;
    return {bits, bits < 8 ? 1 : bits / 8};
}

std::size_t pass_row_bytes(const RowLayout& layout, std::uint32_t columns) {
    return (columns * layout.bits_per_pixel + 7) / 8;
}

// Bytes a pass takes after inflating: each row is a filter byte and its data.
std::size_t pass_size(const PngInfo& info, const RowLayout& layout, const PassGeometry& pass) {
    const std::uint32_t columns = pass_columns(pass, info.width);
    const std::uint32_t rows = pass_rows(pass, info.height);
    if (columns == 0 || rows == 0) return 0;
    return rows * (1 + pass_row_bytes(layout, columns));
}

bool interlaced(const PngInfo& info) { return info.interlace != 0; }

std::size_t inflated_size(const PngInfo& info, const RowLayout& layout) {
    if (!interlaced(info)) return pass_size(info, layout, kWholePicture);
    std::size_t total = 0;
    for (const PassGeometry& pass : kAdam7Passes) total += pass_size(info, layout, pass);
    return total;
}

PngError check_header(const PngInfo& info) {
    if (info.width < 1 || info.width > kMaxSide || info.height < 1 || info.height > kMaxSide) return PngError::BadSize;
    if (png_channels(info.colour_type, info.bit_depth) == 0) return PngError::UnsupportedFormat;
    if (info.compressed_size == 0) return PngError::NoPictureData;
    return PngError::None;
}

// Two rows of the widest pass: each row is restored into one of them, with
// the row before it in the other, so that the inflated data is only read and
// the restored bytes stay in the cache until they are converted.
struct RowBuffers {
    std::uint8_t* rows[2];
};

// Restores the rows of one pass and spreads its pixels over the picture.
// Returns the bytes of `data` the pass took.
std::size_t decode_pass(const PngInfo& info, const RowLayout& layout, const PassGeometry& pass,
                        const std::uint8_t* data, const RowBuffers& buffers, std::uint32_t* pixels) {
    const std::uint32_t columns = pass_columns(pass, info.width);
    const std::uint32_t rows = pass_rows(pass, info.height);
    if (columns == 0 || rows == 0) return 0;
    const std::size_t row_bytes = pass_row_bytes(layout, columns);
    const std::uint8_t* previous = nullptr;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* filtered = data + r * (1 + row_bytes);  // the filter byte, then the row
        std::uint8_t* row = buffers.rows[r & 1];
        std::memcpy(row, filtered + 1, row_bytes);
        unfilter_row(filtered[0], row, previous, row_bytes, layout.filter_distance);
        const std::size_t y = pass.first_row + std::size_t{r} * pass.row_step;
        convert_png_row(info, row, pixels + y * info.width + pass.first_column, columns, pass.column_step);
        previous = row;
    }
    return rows * (1 + row_bytes);
}

void decode_passes(const PngInfo& info, const RowLayout& layout, const std::uint8_t* data,
                   const RowBuffers& buffers, std::uint32_t* pixels) {
    if (!interlaced(info)) {
        decode_pass(info, layout, kWholePicture, data, buffers, pixels);
        return;
    }
    for (const PassGeometry& pass : kAdam7Passes) data += decode_pass(info, layout, pass, data, buffers, pixels);
}

// Inflates the IDAT data into `out`, which must be filled exactly. The data of
// a single IDAT chunk is inflated where it lies; several are joined first.
PngError inflate_picture_data(const std::uint8_t* file, std::size_t length, const PngInfo& info, std::uint8_t* out,
                              std::size_t size, InflateError& inflate_error) {
    const std::uint8_t* compressed = info.first_idat;
    std::uint8_t* joined = nullptr;
    if (info.idat_chunks > 1) {
        joined = static_cast<std::uint8_t*>(alloc_unfilled(info.compressed_size));
        if (!joined) return PngError::OutOfMemory;
        gather_idat_data(file, length, joined);
        compressed = joined;
    }
    const InflateResult inflated = inflate_zlib_explained(compressed, info.compressed_size, out, size);
    free_block(joined);
    inflate_error = inflated.error;
    if (inflated.written < 0) return PngError::BadPictureData;
    return static_cast<std::size_t>(inflated.written) == size ? PngError::None : PngError::WrongDataSize;
}

PngDecode failure(PngError error) {
    PngDecode result;
    result.error = error;
    return result;
}

}  // namespace

const char* png_error_text(PngError error) {
    switch (error) {
        case PngError::None: return "no error";
        case PngError::NotPng: return "not a PNG file";
        case PngError::ChunkPastEnd: return "a chunk runs past the end of the file";
        case PngError::BadSize: return "width or height not 1 to 4096";
        case PngError::UnsupportedFormat: return "unsupported colour type or bit depth";
        case PngError::NoPictureData: return "no picture data";
        case PngError::TooLittleData: return "too little data for the picture's size";
        case PngError::OverBudget: return "too large for the memory left";
        case PngError::OutOfMemory: return "out of memory";
        case PngError::BadPictureData: return "the picture data does not inflate";
        case PngError::WrongDataSize: return "the picture data is not the picture's size";
    }
    return "unknown error";
}

PngDecode decode_png_file(const std::uint8_t* bytes, std::size_t length, std::size_t budget) {
    if (!bytes || length < kMinFileSize || std::memcmp(bytes, kPngSignature, kPngSignatureSize) != 0)
        return failure(PngError::NotPng);
    PngInfo info;
    if (!read_png_chunks(bytes, length, info)) return failure(PngError::ChunkPastEnd);
    if (const PngError header = check_header(info); header != PngError::None) return failure(header);

    const RowLayout layout = row_layout(info);
    const std::size_t data_size = inflated_size(info, layout);
    const std::size_t pixel_bytes = std::size_t{info.width} * info.height * 4;
    // Checked before anything is allocated: a small file claiming a huge
    // picture costs nothing.
    if (data_size / kMaxInflateRatio > info.compressed_size) return failure(PngError::TooLittleData);
    if (pixel_bytes > budget) return failure(PngError::OverBudget);

    // Neither buffer is cleared: a successful inflate fills the data exactly,
    // and the passes together write every pixel once.
    const std::size_t widest_row = pass_row_bytes(layout, info.width);
    auto* data = static_cast<std::uint8_t*>(alloc_unfilled(data_size));
    auto* row_space = static_cast<std::uint8_t*>(alloc_unfilled(2 * widest_row));
    auto* pixels = static_cast<std::uint32_t*>(alloc_unfilled(pixel_bytes));
    PngDecode result;
    result.error = data && row_space && pixels
                       ? inflate_picture_data(bytes, length, info, data, data_size, result.inflate_error)
                       : PngError::OutOfMemory;
    if (result.error == PngError::None) {
        decode_passes(info, layout, data, RowBuffers{{row_space, row_space + widest_row}}, pixels);
    }
    free_block(data);
    free_block(row_space);
    if (result.error != PngError::None) {
        free_block(pixels);
        return result;
    }
    result.pixels = pixels;
    result.width = static_cast<std::int32_t>(info.width);
    result.height = static_cast<std::int32_t>(info.height);
    return result;
}

std::uint32_t* decode_png(const std::uint8_t* bytes, std::size_t length, std::int32_t* width, std::int32_t* height) {
    const PngDecode decoded = decode_png_file(bytes, length);
    if (!decoded.pixels) return nullptr;
    *width = decoded.width;
    *height = decoded.height;
    return decoded.pixels;
}

}  // namespace quobble
