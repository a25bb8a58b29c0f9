#include "image/png_chunks.h"

#include <cstring>

namespace quobble {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;  // length and type
constexpr std::size_t kCrcSize = 4;

std::uint32_t read_u32_be(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool is_type(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Calls visit(type, data, data_length) for each chunk in file order.
template <typename Visit>
bool walk_chunks(const std::uint8_t* file, std::size_t length, Visit visit) {
    std::size_t at = kPngSignatureSize;
    for (;;) {
        if (length - at < kChunkHeaderSize) return true;
        const std::size_t data_length = read_u32_be(file + at);
        const std::uint8_t* type = file + at + 4;
        const std::size_t data_at = at + kChunkHeaderSize;
        if (data_length > length - data_at) return false;
        visit(type, file + data_at, data_length);
        if (is_type(type, "IEND")) return true;
        // The CRC and the next header must both fit, or the walk is over.
        const std::size_t next = data_at + data_length;
        if (length - next < kCrcSize + kChunkHeaderSize) return true;
        at = next + kCrcSize;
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

void gather_idat_data(const std::uint8_t* file, std::size_t length, std::uint8_t* out) {
    walk_chunks(file, length, [&out](const std::uint8_t* type, const std::uint8_t* data, std::size_t size) {
        if (!is_type(type, "IDAT")) return;
        std::memcpy(out, data, size);
        out += size;
    });
}

}  // namespace quobble
