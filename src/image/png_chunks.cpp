/*
 * Walks the chunks of a PNG file held in memory and gathers what decoding needs from them. One
 * step function finds a chunk and checks its bounds; both public functions are built on it. The
 * first pass goes over the whole file, filling the picture's description and adding up the IDAT
 * sizes. The second copies IDAT data out piece by piece, its position kept in the caller's cursor
 * between calls. Chunk data is pointed to inside the file, so the file's bytes must outlive those
 * pointers.
 */
#include "image/png_chunks.h"

#include <cstring>

namespace quobble {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;  // length and type
constexpr std::size_t kCrcSize = 4;

std::uint32_t read_u32_be(const std::uint8_t* p) {
    // The high bytes are widened before shifting, as a byte promoted to int could overflow at 24
    // bits. Bytes 0, 0, 1, 2 give 258.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool is_type(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct Chunk {
    const std::uint8_t* type;
    const std::uint8_t* data;
    std::size_t size;
};

enum class ChunkStep { chunk, last_chunk, end, past_end };

// The chunk at `at`, and where the next one starts. `last_chunk` when it is
// IEND or the CRC and another chunk's header do not both fit after it; `end`
// when no chunk header fits at `at`; `past_end` when the chunk's data runs
// past the end of the file.
ChunkStep chunk_at(const std::uint8_t* file, std::size_t length, std::size_t at, Chunk& chunk, std::size_t& next) {
    // Needs `at` <= `length`, or the subtraction wraps to a huge size.
    if (length - at < kChunkHeaderSize) return ChunkStep::end;
    const std::size_t data_length = read_u32_be(file + at);
    const std::size_t data_at = at + kChunkHeaderSize;
    // Compared with the room left instead of adding to `data_at`, since that sum could wrap where
    // size_t is 32 bits.
    if (data_length > length - data_at) return ChunkStep::past_end;
    chunk = {file + at + 4, file + data_at, data_length};
    if (is_type(chunk.type, "IEND")) return ChunkStep::last_chunk;
    const std::size_t after = data_at + data_length;
    // With 12 bytes or more left, `next` always has a whole chunk header before the end of the
    // file.
    if (length - after < kCrcSize + kChunkHeaderSize) return ChunkStep::last_chunk;
    next = after + kCrcSize;
    return ChunkStep::chunk;
}

// Calls visit(type, data, data_length) for each chunk in file order.
template <typename Visit>
bool walk_chunks(const std::uint8_t* file, std::size_t length, Visit visit) {
    std::size_t at = kPngSignatureSize;
    for (;;) {
        Chunk chunk{};
        // `at` goes in by value and comes back through `next`, which is written only when another
        // chunk follows.
        const ChunkStep step = chunk_at(file, length, at, chunk, at);
        if (step == ChunkStep::end) return true;
        if (step == ChunkStep::past_end) return false;
        visit(chunk.type, chunk.data, chunk.size);
        if (step == ChunkStep::last_chunk) return true;
    }
}

void read_header(const std::uint8_t* data, std::size_t size, PngInfo& info) {
    if (size < 13) return;
    info.width = read_u32_be(data);
    info.height = read_u32_be(data + 4);
    info.bit_depth = data[8];
    info.colour_type = data[9];
    info.interlace = data[12];
}

void read_palette(const std::uint8_t* data, std::size_t size, PngInfo& info) {
    if (size < 3) return;
    // Leftover bytes that make no whole entry are ignored: 10 bytes give 3 entries.
    const std::size_t entries = size / 3 < 256 ? size / 3 : 256;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* rgb = data + i * 3;
        info.palette[i] = 0xFF000000u | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
}

// tRNS means what the colour type read so far says it means.
void read_transparency(const std::uint8_t* data, std::size_t size, PngInfo& info) {
    switch (static_cast<ColourType>(info.colour_type)) {
        case ColourType::palette: {
            const std::size_t entries = size < 256 ? size : 256;
            for (std::size_t i = 0; i < entries; ++i) {
                // Only alpha changes, so the palette must have been read before; entries past the
                // end of tRNS keep the alpha they had.
                info.palette[i] = (info.palette[i] & 0x00FFFFFFu) | (std::uint32_t{data[i]} << 24);
            }
            break;
        }
        case ColourType::grey:
            if (size < 2) return;
            info.key.grey = true;
            info.key.grey_value = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
            break;
        case ColourType::rgb:
            if (size < 6) return;
            info.key.rgb = true;
            info.key.red = data[1];
            info.key.green = data[3];
            info.key.blue = data[5];
            break;
        default:
            break;
    }
}

}  // namespace

bool read_png_chunks(const std::uint8_t* file, std::size_t length, PngInfo& info) {
    return walk_chunks(file, length, [&info](const std::uint8_t* type, const std::uint8_t* data, std::size_t size) {
        if (is_type(type, "IHDR")) {
            read_header(data, size, info);
        } else if (is_type(type, "PLTE")) {
            read_palette(data, size, info);
        } else if (is_type(type, "tRNS")) {
            read_transparency(data, size, info);
        } else if (is_type(type, "IDAT")) {
            if (info.idat_chunks == 0) info.first_idat = data;
            ++info.idat_chunks;
            info.compressed_size += size;
        }
    });
}

std::size_t take_idat_data(const std::uint8_t* file, std::size_t length, IdatCursor& cursor, std::uint8_t* out,
                           std::size_t room) {
    std::size_t taken = 0;
    for (;;) {
        // Room for 100 bytes and chunks of 60 and 70 gives 60, then 40; the other 30 stay in the
        // cursor for the next call.
        const std::size_t now = cursor.left < room - taken ? cursor.left : room - taken;
        if (now > 0) std::memcpy(out + taken, cursor.data, now);
        cursor.data += now;
        cursor.left -= now;
        taken += now;
        if (taken == room || cursor.walked) return taken;
        // On to the next IDAT chunk.
        Chunk chunk{};
        // Reached only when the current chunk is used up, so its place in the cursor can be
        // overwritten.
        const ChunkStep step = chunk_at(file, length, cursor.next_chunk, chunk, cursor.next_chunk);
        if (step == ChunkStep::end || step == ChunkStep::past_end) {
            cursor.walked = true;
            continue;
        }
        // The last chunk may itself be IDAT, so the loop goes round once more to copy it before
        // returning.
        if (step == ChunkStep::last_chunk) cursor.walked = true;
        if (is_type(chunk.type, "IDAT")) {
            cursor.data = chunk.data;
            cursor.left = chunk.size;
        }
    }
}

}  // namespace quobble
