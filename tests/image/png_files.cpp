/*
 * Makes PNG files for the decoder tests in two ways and works out the pixels they should give. The
 * hand-built way wraps raw bytes in chunks, compresses scanlines and joins the parts with few
 * checks, so malformed files are as easy to make as valid ones. The other way has libpng write or
 * read a LibpngImage, which holds one 16-bit value per sample whatever the depth. The expected
 * pixels are then computed from those samples without touching a PNG file. libpng reports errors
 * by a jump, so its calls sit in inner functions while the outer ones own the structs and row
 * buffers and release them.
 */
#include "png_files.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace quobble::test {

Bytes png_chunk(const std::string& type, const Bytes& data) {
    Bytes chunk;
    // Sized first: growing from empty by push_back sets off GCC 12's false
    // -Wstringop-overflow at -O3.
    chunk.reserve(12 + type.size() + data.size());
    // The length counts the data alone, without type or CRC: 3 bytes of data give the length 3 in
    // a chunk of 15 bytes.
    const auto length = static_cast<std::uint32_t>(data.size());
    // PNG stores numbers with the high byte first, so the shifts run down from 24. The cast keeps
    // the low byte of each shifted value.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(length >> shift));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the start at offset 4. It has
    // to be computed before its own bytes are appended.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    return chunk;
}

Bytes ihdr_data(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour_type,
                std::uint8_t interlace) {
    Bytes data;
    // Values are written as given, including sizes and depths that PNG does not allow. The result
    // is 13 bytes: two big-endian numbers and five single bytes.
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    data.push_back(depth);
    data.push_back(colour_type);
    data.push_back(0);  // compression method
    data.push_back(0);  // filter method
    data.push_back(interlace);
    return data;
}

Bytes png_file(const std::vector<Bytes>& chunks) {
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The chunks are joined in the order given, with no check that IHDR, IDAT or IEND is there,
    // which lets a test leave out, repeat or misplace any of them.
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

Bytes zlib_of(const Bytes& scanlines) {
    // compressBound gives the most room the data can need. compress2 then overwrites size with the
    // length really used, and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()), 9) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

Bytes hand_png(const HandPng& png) {
    std::vector<Bytes> chunks = {png_chunk("IHDR", ihdr_data(png.width, png.height, png.depth, png.colour_type,
                                                             png.interlace))};
    // An empty palette or transparency means that the chunk is left out, not written empty. PLTE
    // comes before tRNS and both come before IDAT, the order PNG asks for.
    if (!png.palette.empty()) chunks.push_back(png_chunk("PLTE", png.palette));
    if (!png.transparency.empty()) chunks.push_back(png_chunk("tRNS", png.transparency));
    const Bytes compressed = zlib_of(png.scanlines);
    const std::size_t pieces = static_cast<std::size_t>(png.idat_chunks);
    for (std::size_t i = 0; i < pieces; ++i) {
        // Multiplying before dividing makes neighbouring pieces meet exactly: 10 bytes in 3 pieces
        // split at 3 and 6, giving 3, 3 and 4 bytes. With more pieces than bytes, some IDAT chunks
        // come out empty. The count is expected to be at least 1.
        const std::size_t from = compressed.size() * i / pieces;
        const std::size_t to = compressed.size() * (i + 1) / pieces;
        chunks.push_back(png_chunk("IDAT", Bytes(compressed.begin() + static_cast<std::ptrdiff_t>(from),
                                                 compressed.begin() + static_cast<std::ptrdiff_t>(to))));
    }
    chunks.push_back(png_chunk("IEND", {}));
    return png_file(chunks);
}

int channels_of(int colour_type) {
    switch (colour_type) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        // Stands for colour type 6, RGBA, and gives the same count for undefined types.
        default:
            return 4;
    }
}

namespace {

void append_to(png_structp png, png_bytep data, png_size_t length) {
    // The pointer is the output buffer that write_with_libpng registered, so it has to outlive the
    // writing. libpng calls this many times for one file, hence the appending.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// There is nothing to flush in memory, but a function must be given: without one, libpng uses its
// own flush, which treats the registered pointer as a FILE.
void flush_nothing(png_structp) {}

// Borrows the file's bytes, which must outlive the reading. The position does not pass the file's
// size, and read_from relies on that.
struct ReadCursor {
    const Bytes* file;
    std::size_t at;
};

void read_from(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding length to the position, so a huge length cannot
    // wrap. png_error does not return; it jumps back to the setjmp in read_rows.
    if (cursor->file->size() - cursor->at < length) png_error(png, "read past the end");
    std::memcpy(data, cursor->file->data() + cursor->at, length);
    cursor->at += length;
}

// Drops warnings that libpng would otherwise print to stderr.
void quiet_warning(png_structp, png_const_charp) {}

// Packs one row of samples the way the file stores them.
Bytes pack_row(const LibpngImage& image, std::uint32_t y) {
    const std::size_t per_row = std::size_t{image.width} * static_cast<std::size_t>(channels_of(image.colour_type));
    const std::uint16_t* samples = image.samples.data() + y * per_row;
    // Rows are whole bytes, rounded up, and start as zeros. The low-depth branch ORs samples into
    // them, and the unused bits at the end stay 0.
    Bytes row((per_row * static_cast<std::size_t>(image.depth) + 7) / 8, 0);
    for (std::size_t i = 0; i < per_row; ++i) {
        if (image.depth == 16) {
            row[2 * i] = static_cast<std::uint8_t>(samples[i] >> 8);
            row[2 * i + 1] = static_cast<std::uint8_t>(samples[i]);
        } else if (image.depth == 8) {
            row[i] = static_cast<std::uint8_t>(samples[i]);
        } else {
            const std::size_t bit = i * static_cast<std::size_t>(image.depth);
            // Samples fill a byte from its high bits down. At depth 2, sample 1 starts at bit 2
            // and is shifted left by 8 - 2 - 2 = 4, so the value 3 adds 0x30. A sample must fit
            // its depth, or it would spill into the one before it.
            row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (samples[i] << (8 - image.depth - bit % 8)));
        }
    }
    return row;
}

bool write_rows(png_structp png, png_infop info, const LibpngImage& image, std::vector<Bytes>& rows,
                std::vector<png_bytep>& pointers, std::size_t idat_size) {
    // An error in any libpng call below jumps back here and makes setjmp return nonzero. The
    // setjmp has to stay in the function that makes those calls, since jumping into a function
    // that has already returned is undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, image.width, image.height, image.depth, image.colour_type,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    // libpng writes an IDAT when this buffer is full, so the size given sets how finely the data
    // is split into chunks.
    png_set_compression_buffer_size(png, idat_size);
    std::vector<png_color> palette(image.palette_rgb.size() / 3);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {image.palette_rgb[3 * i], image.palette_rgb[3 * i + 1], image.palette_rgb[3 * i + 2]};
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_color_16 key{};
    // Grey pictures use the gray field and RGB pictures the other three. The first key value goes
    // into both gray and red, so no test of the colour type is needed here.
    key.gray = image.key[0];
    key.red = image.key[0];
    key.green = image.key[1];
    key.blue = image.key[2];
    // Palette alphas take precedence over a colour key, as a file has one tRNS chunk and its
    // meaning depends on the colour type.
    if (!image.palette_alpha.empty()) {
        png_set_tRNS(png, info, image.palette_alpha.data(), static_cast<int>(image.palette_alpha.size()), nullptr);
    } else if (image.has_key) {
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    static_cast<void>(rows);
    return true;
}

bool read_rows(png_structp png, png_infop info, LibpngImage& image, std::vector<Bytes>& rows,
               std::vector<png_bytep>& pointers) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &image.depth, &image.colour_type, &interlace, nullptr, nullptr);
    image.width = width;
    image.height = height;
    image.interlaced = interlace != PNG_INTERLACE_NONE;
    // These settings change the row layout, so they must come before png_read_update_info, which
    // makes them take effect. Interlace handling lets png_read_image merge the passes into full
    // rows.
    if (image.depth < 8) png_set_packing(png);  // one byte per sample, values unscaled
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    png_colorp palette = nullptr;
    int palette_size = 0;
    if (png_get_PLTE(png, info, &palette, &palette_size) & PNG_INFO_PLTE) {
        for (int i = 0; i < palette_size; ++i) {
            image.palette_rgb.insert(image.palette_rgb.end(), {palette[i].red, palette[i].green, palette[i].blue});
        }
    }
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    png_color_16p key = nullptr;
    if (png_get_tRNS(png, info, &alpha, &alpha_count, &key) & PNG_INFO_tRNS) {
        // For palette pictures tRNS is a list of alphas, otherwise a single colour. Grey keeps its
        // key in the first slot, the same place write_rows takes it from.
        if (image.colour_type == 3) {
            image.palette_alpha.assign(alpha, alpha + alpha_count);
        } else if (key) {
            image.has_key = true;
            image.key[0] = image.colour_type == 0 ? key->gray : key->red;
            image.key[1] = key->green;
            image.key[2] = key->blue;
        }
    }

    // Asked for after the update, so it is the unpacked size: five 4-bit samples take 5 bytes
    // here, not the 3 they take in the file.
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    rows.assign(height, Bytes(row_bytes));
    pointers.resize(height);
    for (std::size_t y = 0; y < height; ++y) pointers[y] = rows[y].data();
    png_read_image(png, pointers.data());
    // Reads on to the end of the file, so damage after the picture data can still make the read
    // fail.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

Bytes write_with_libpng(const LibpngImage& image, std::size_t idat_size) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet_warning);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append_to, flush_nothing);
    std::vector<Bytes> rows;
    // The rows are all built before any pointer is taken, because a growing vector could move
    // them.
    for (std::uint32_t y = 0; y < image.height; ++y) rows.push_back(pack_row(image, y));
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    const bool ok = write_rows(png, info, image, rows, pointers, idat_size);
    png_destroy_write_struct(&png, &info);
    // An error may leave the first part of a file in the buffer. Callers get an empty result
    // instead, which is how failure is told.
    if (!ok) out.clear();
    return out;
}

bool read_with_libpng(const Bytes& file, LibpngImage& image) {
    // Reading appends to the palette and the samples, so leftovers from an earlier picture must go
    // first. After a failed read the image may be partly filled.
    image = LibpngImage{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet_warning);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&file, 0};
    png_set_read_fn(png, &cursor, read_from);
    std::vector<Bytes> rows;
    std::vector<png_bytep> pointers;
    const bool ok = read_rows(png, info, image, rows, pointers);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;

    const int sample_bytes = image.depth == 16 ? 2 : 1;
    const std::size_t per_row = std::size_t{image.width} * static_cast<std::size_t>(channels_of(image.colour_type));
    for (const Bytes& row : rows) {
        for (std::size_t i = 0; i < per_row; ++i) {
            // Two-byte samples come high byte first: 0x12 and 0x34 make 0x1234. Lower depths were
            // unpacked to one byte each and are taken as they are.
            image.samples.push_back(sample_bytes == 2 ? static_cast<std::uint16_t>((row[2 * i] << 8) | row[2 * i + 1])
                                                      : row[i]);
        }
    }
    return true;
}

// States the decoder's rules a second time, straight from the samples, to compare against. The
// image must hold width * height * channels samples, row after row.
std::vector<std::uint32_t> expected_pixels(const LibpngImage& image) {
    const int channels = channels_of(image.colour_type);
    const std::uint32_t top = (1u << image.depth) - 1;
    // A sample as a byte: 16-bit by its high byte, grey below 8 bits scaled.
    const auto byte_of = [&](std::uint16_t sample) -> std::uint32_t {
        if (image.depth == 16) return sample >> 8u;
        // At depth 2 top is 3, so sample 2 becomes 2 * 255 / 3 = 170, or 0xAA. The limit to grey
        // keeps palette indices from being scaled.
        if (image.depth < 8 && image.colour_type == 0) return sample * 255u / top;
        return sample;
    };
    std::vector<std::uint32_t> pixels;
    for (std::size_t p = 0; p < std::size_t{image.width} * image.height; ++p) {
        const std::uint16_t* s = image.samples.data() + p * static_cast<std::size_t>(channels);
        std::uint32_t a = 255;
        std::uint32_t r = 0;
        std::uint32_t g = 0;
        std::uint32_t b = 0;
        bool keyed_out = false;
        switch (image.colour_type) {
            case 0:
                r = g = b = byte_of(s[0]);
                if (image.has_key) {
                    // The key is matched in three ways: whole samples at 16 bits, the key's low
                    // byte at 8, scaled values below that. A 2-bit key of 5 scales to 425 and
                    // matches no pixel.
                    if (image.depth == 16) keyed_out = s[0] == image.key[0];
                    else if (image.depth == 8) keyed_out = s[0] == (image.key[0] & 0xFF);
                    else keyed_out = byte_of(s[0]) == image.key[0] * 255u / top;
                }
                break;
            case 2:
                r = byte_of(s[0]);
                g = byte_of(s[1]);
                b = byte_of(s[2]);
                // An RGB key counts at 8 bits only, and all three channels must match; 16-bit RGB
                // stays opaque.
                keyed_out = image.has_key && image.depth == 8 && s[0] == (image.key[0] & 0xFF) &&
                            s[1] == (image.key[1] & 0xFF) && s[2] == (image.key[2] & 0xFF);
                break;
            case 3: {
                const std::size_t index = s[0];
                // The entry's last byte must exist: with two entries, or 6 bytes, index 1 ends at
                // 5 and is read, while index 2 would end at 8 and stays black. Alpha is looked up
                // on its own and stays 255 past the end of its list.
                if (index * 3 + 2 < image.palette_rgb.size()) {
                    r = image.palette_rgb[index * 3];
                    g = image.palette_rgb[index * 3 + 1];
                    b = image.palette_rgb[index * 3 + 2];
                }
                if (index < image.palette_alpha.size()) a = image.palette_alpha[index];
                break;
            }
            case 4:
                r = g = b = byte_of(s[0]);
                a = byte_of(s[1]);
                break;
            default:
                r = byte_of(s[0]);
                g = byte_of(s[1]);
                b = byte_of(s[2]);
                a = byte_of(s[3]);
                break;
        }
        // A keyed-out pixel loses its colour as well, while one with a stored or palette alpha of
        // 0 keeps it.
        pixels.push_back(keyed_out ? 0u : (a << 24) | (r << 16) | (g << 8) | b);
    }
    return pixels;
}

}  // namespace quobble::test
