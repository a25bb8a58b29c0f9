// The chunks of a PNG file that the decoder reads: IHDR, PLTE, tRNS and IDAT.
// CRCs are never checked and every other chunk is skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quobble {

enum class ColourType : std::uint8_t { grey = 0, rgb = 2, palette = 3, grey_alpha = 4, rgba = 6 };

// A tRNS colour key, kept with the colour type that was in force when it was
// read: it applies only to a picture of that type.
struct ColourKey {
    bool grey = false;
    bool rgb = false;
    std::uint16_t grey_value = 0;  // the whole 16-bit value
    std::uint8_t red = 0;          // low bytes of the 16-bit red, green and blue
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct PngInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bit_depth = 0;
    std::uint8_t colour_type = 0;
    std::uint8_t interlace = 0;   // 0 plain, anything else Adam7
    std::uint32_t palette[256];   // 0xAARRGGBB
    ColourKey key;
    std::size_t compressed_size = 0;                  // all IDAT data together
    std::size_t idat_chunks = 0;
    const std::uint8_t* first_idat = nullptr;         // data of the first IDAT chunk

    PngInfo() {
        for (auto& entry : palette) entry = 0xFF000000u;
    }
};

inline constexpr std::size_t kPngSignatureSize = 8;
inline constexpr std::uint8_t kPngSignature[kPngSignatureSize] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Walks the chunks after the signature. False when a chunk's data runs past
// the end of the file. The walk ends after IEND, or when the CRC of the chunk
// just read and the header of another chunk do not both fit in the file.
bool read_png_chunks(const std::uint8_t* file, std::size_t length, PngInfo& info);

// Where a reader of the IDAT data has got to: in the data of one IDAT chunk,
// with the walk to go on after it. Starts before the first chunk.
struct IdatCursor {
    std::size_t next_chunk = kPngSignatureSize;  // offset of the chunk after the current one
    const std::uint8_t* data = nullptr;          // the current chunk's bytes not yet taken
    std::size_t left = 0;
    bool walked = false;                         // no chunk after the current one
};

// Copies up to `room` bytes of the IDAT data that follow the cursor, across
// as many chunks as they take, to `out`; returns how many it copied, fewer
// than `room` only at the end of the data. The chunks are walked as
// read_png_chunks walks them: call only after it succeeded.
std::size_t take_idat_data(const std::uint8_t* file, std::size_t length, IdatCursor& cursor, std::uint8_t* out,
                           std::size_t room);

}  // namespace quobble
