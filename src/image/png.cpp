#include "image/png.h"

#include <cstdint>
#include <cstring>
#include <algorithm>

#include "base/owned_block.h"
#include "image/adam7.h"
#include "image/deflate_blocks.h"
#include "image/inflate_stream.h"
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
// The inflated data is taken through a window of this many new bytes at a
// time, besides the history a match may reach back into and a partly
// inflated row: small enough to stay in the cache, large enough that moving
// the history to the window's front costs little against inflating.
constexpr std::size_t kWindowStep = 96 * 1024;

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

// Walks the rows of the picture in the order they are stored: the rows of
// each pass that has pixels, pass after pass. Each row is restored into one
// of two row buffers, with the row before it in the other, so that the
// inflated data in the window is only read (a later match may copy it) and
// the restored bytes stay in the cache until they are converted.
struct RowWalker {
    const PngInfo& info;
    RowLayout layout;
    const PassGeometry* passes;
    std::size_t pass_count;
    std::uint8_t* buffers[2];
    std::uint32_t* pixels;
    std::size_t pass = 0;
    std::uint32_t row = 0;        // in the pass
    std::uint32_t columns = 0;    // of the pass
    std::uint32_t rows = 0;       // of the pass
    std::size_t row_bytes = 0;    // of the pass, without the filter byte
    const std::uint8_t* previous = nullptr;

    bool finished() const { return pass == pass_count; }
    std::size_t filtered_row_bytes() const { return 1 + row_bytes; }
};

// Moves `walker` to the first row of the first pass from `pass` on that
// has pixels.
void enter_pass(RowWalker& walker, std::size_t pass) {
    for (walker.pass = pass; walker.pass < walker.pass_count; ++walker.pass) {
        const PassGeometry& geometry = walker.passes[walker.pass];
        walker.columns = pass_columns(geometry, walker.info.width);
        walker.rows = pass_rows(geometry, walker.info.height);
        if (walker.columns == 0 || walker.rows == 0) continue;
        walker.row = 0;
        walker.row_bytes = pass_row_bytes(walker.layout, walker.columns);
        walker.previous = nullptr;  // the first row of a pass sees zeros above
        return;
    }
}

// Restores the row at `filtered` (its filter byte, then its data), spreads
// its pixels over the picture and moves on to the next row.
void decode_row(RowWalker& walker, const std::uint8_t* filtered) {
    const PassGeometry& pass = walker.passes[walker.pass];
    std::uint8_t* row = walker.buffers[walker.row & 1];
    std::memcpy(row, filtered + 1, walker.row_bytes);
    unfilter_row(filtered[0], row, walker.previous, walker.row_bytes, walker.layout.filter_distance);
    const std::size_t y = pass.first_row + std::size_t{walker.row} * pass.row_step;
    convert_png_row(walker.info, row, walker.pixels + y * walker.info.width + pass.first_column, walker.columns,
                    pass.column_step);
    walker.previous = row;
    if (++walker.row == walker.rows) enter_pass(walker, walker.pass + 1);
}

// The compressed data: a single IDAT chunk's data where it lies, or the data
// of several taken a piece at a time into `staging`, each piece starting
// with what the stream left unread of the one before.
struct CompressedInput {
    const std::uint8_t* file;
    std::size_t length;
    std::size_t total;       // all IDAT data together
    IdatCursor cursor;
    std::uint8_t* staging;   // null for a single chunk
    std::size_t staging_size;
    std::size_t fed = 0;     // bytes handed to the stream so far

    std::size_t to_come() const { return total - fed; }
};

// The most compressed data held at a time when it comes in several chunks:
// a step many times what the stream may leave unread, so that a piece is
// taken only now and then.
constexpr std::size_t kInputStep = 64 * 1024;
static_assert(kInputStep >= 16 * kBlockHeaderInputBytes, "each piece of input brings many blocks' worth");

// Starts the stream on the first piece of the compressed data.
bool start_input(InflateStream& stream, CompressedInput& input, const PngInfo& info, std::uint8_t* window,
                 std::size_t window_size) {
    if (!input.staging) {
        input.fed = input.total;
        return start_inflate(stream, info.first_idat, input.total, window, window_size);
    }
    input.fed = take_idat_data(input.file, input.length, input.cursor, input.staging, input.staging_size);
    return start_inflate(stream, input.staging, input.fed, window, window_size, input.to_come());
}

// Hands the stream its unread input and the next piece after it.
void feed_input(InflateStream& stream, CompressedInput& input) {
    const std::size_t unread = unread_input_length(stream);
    std::memmove(input.staging, unread_input(stream), unread);
    const std::size_t taken =
        take_idat_data(input.file, input.length, input.cursor, input.staging + unread, input.staging_size - unread);
    input.fed += taken;
    continue_input(stream, input.staging, unread + taken, input.to_come());
}

// The window never lets the stream write more than the picture's data: a
// stream that would is refused as the one-piece inflate refuses it.
void limit_window(InflateStream& stream, std::size_t window_size, std::size_t data_size) {
    const std::size_t left = data_size - stream.state.behind;
    stream.state.capacity = left < window_size ? left : window_size;
}

// Inflates the picture data through `window` and restores each row as soon
// as it is whole.
PngError inflate_rows(InflateStream& stream, CompressedInput& input, std::uint8_t* window, std::size_t window_size,
                      std::size_t data_size, RowWalker& walker, InflateError& inflate_error) {
    std::size_t consumed = 0;  // window bytes of rows already restored
    for (;;) {
        const InflateStatus status = inflate_more(stream);
        inflate_error = stream.state.error;
        if (status == InflateStatus::failed) return PngError::BadPictureData;
        if (status == InflateStatus::input_low) {
            feed_input(stream, input);
            continue;
        }
        const std::size_t written = stream.state.written;
        while (!walker.finished() && written - consumed >= walker.filtered_row_bytes()) {
            const std::size_t taken = walker.filtered_row_bytes();
            decode_row(walker, window + consumed);
            consumed += taken;
        }
        if (status == InflateStatus::done) return walker.finished() ? PngError::None : PngError::WrongDataSize;
        if (walker.finished()) {
            // More data than the picture holds.
            inflate_error = InflateError::OutputFull;
            return PngError::BadPictureData;
        }
        consumed -= slide_window(stream, consumed);
        limit_window(stream, window_size, data_size);
    }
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

    // Nothing is cleared: the window is only read where the stream wrote
    // it, and the passes together write every pixel once.
    const std::size_t widest_row = pass_row_bytes(layout, info.width);
    const std::size_t window_size = std::min(data_size, kMaxDistance + 1 + widest_row + kWindowStep);
    auto window = OwnedBlock<std::uint8_t>::unfilled(window_size);
    auto row_space = OwnedBlock<std::uint8_t>::unfilled(2 * widest_row);
    auto pixels = OwnedBlock<std::uint32_t>::unfilled(pixel_bytes / 4);
    const std::size_t staging_size = info.idat_chunks == 1 ? 0 : std::min(info.compressed_size, kInputStep);
    auto staging = staging_size ? OwnedBlock<std::uint8_t>::unfilled(staging_size) : OwnedBlock<std::uint8_t>{};
    if (!window || !row_space || !pixels || (staging_size && !staging)) return failure(PngError::OutOfMemory);

    InflateStream stream;  // about 16 KiB, mostly the codes of a dynamic block
    PngDecode result;
    CompressedInput input{bytes, length, info.compressed_size, IdatCursor{}, staging_size ? staging.get() : nullptr,
                          staging_size};
    if (!start_input(stream, input, info, window.get(), window_size)) {
        result.error = PngError::BadPictureData;
        result.inflate_error = InflateError::BadHeader;
        return result;
    }
    limit_window(stream, window_size, data_size);
    RowWalker walker{info, layout, interlaced(info) ? kAdam7Passes.data() : &kWholePicture,
                     interlaced(info) ? kAdam7Passes.size() : 1, {row_space.get(), row_space.get() + widest_row},
                     pixels.get()};
    enter_pass(walker, 0);
    result.error = inflate_rows(stream, input, window.get(), window_size, data_size, walker, result.inflate_error);
    if (result.error != PngError::None) return result;
    result.pixels = std::move(pixels);
    result.width = static_cast<std::int32_t>(info.width);
    result.height = static_cast<std::int32_t>(info.height);
    return result;
}

}  // namespace quobble
