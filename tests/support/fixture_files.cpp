/*
 * Creates throwaway folders and the files that tests load from them. The picture writers all go
 * through write_png, which encodes 0xAARRGGBB pixels in memory and hands the bytes to write_file;
 * the WAV writer builds its bytes by hand and ends there too. QUOBBLE_TEST_LIBPNG selects one of
 * two PNG encoders, and both take their rows from rgba_rows, so a change to the row layout must
 * suit both.
 */
#include "support/fixture_files.h"

#if QUOBBLE_TEST_LIBPNG
#include <png.h>
#else
#include <zlib.h>
#endif
#include <unistd.h>

#include <fstream>

namespace quobble::test {

TempFolder::TempFolder() {
    // The process id keeps test processes that run side by side apart, and the counter does the
    // same for several folders within one process.
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("quobble-test-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    // An earlier process with the same id may have left a folder of this name; its stale files
    // must not show up in the new test.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is reported here instead of thrown, and an exception
    // leaving a destructor would end the whole test process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps newline bytes inside pictures and sounds from being translated on
    // platforms that do so.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Rows of RGBA bytes, each led by filter type 0, as a PNG stores them.
std::string rgba_rows(int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::string rows;
    rows.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            // Alpha is the top byte of a pixel but the last one in the file: 0xFF203040 is stored
            // as 20 30 40 FF.
            rows += static_cast<char>(p >> 16);
            rows += static_cast<char>(p >> 8);
            rows += static_cast<char>(p);
            rows += static_cast<char>(p >> 24);
        }
    }
    return rows;
}

#if QUOBBLE_TEST_LIBPNG
// libpng writes the file: an encoder independent of the decoder under test.
std::string encode_png(int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp out, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(out))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::string rows = rgba_rows(width, height, pixels);
    const std::size_t stride = 1 + 4 * static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        // libpng takes bare pixels and adds its own filter byte, so the one that leads each row is
        // skipped. At width 320 the stride is 1281 and row 2 starts at byte 2563.
        png_write_row(png, reinterpret_cast<png_const_bytep>(rows.data() + y * stride + 1));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
#else
// Where there is no libpng (the Windows cross build), zlib compresses the
// rows and the chunks are put together here: still an encoder apart from the
// program's own inflate.
void put_u32(std::string& out, std::uint32_t value) {
    // PNG stores numbers with the high byte first: 320 becomes 00 00 01 40.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The length before this counts the data alone, while the checksum covers type and data
    // together. IEND therefore has length 0 but still a checksum over its four letters.
    const std::string typed = type + data;
    out += typed;
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

std::string encode_png(int width, int height, const std::vector<std::uint32_t>& pixels) {
    const std::string rows = rgba_rows(width, height, pixels);
    // The compressed size is not known yet, so the buffer gets zlib's upper bound for this input.
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION);
    // compress2 has replaced packed_size with the real length; without this cut the unused zero
    // bytes would end up in the IDAT chunk.
    packed.resize(packed_size);
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the literal holds zero bytes, where a plain C string
    // would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", "");
    return out;
}
#endif

}  // namespace

void write_png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    write_file(path, encode_png(width, height, pixels));
}

void write_solid_png(const std::filesystem::path& path, int width, int height, std::uint32_t argb) {
    write_png(path, width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

void write_wav(const std::filesystem::path& path, int rate, const std::vector<std::int16_t>& samples) {
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v);
        s += static_cast<char>(v >> 8);
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own eight leading bytes: the other 36 header bytes plus the
    // samples. For 2205 samples that is 36 + 4410 = 4446.
    u32(wav, 36 + bytes);
    wav += "WAVEfmt ";
    u32(wav, 16);
    u16(wav, 1);
    u16(wav, 1);
    u32(wav, static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two-byte samples, so 22050 Hz gives 44100.
    u32(wav, static_cast<std::uint32_t>(rate) * 2);
    u16(wav, 2);
    u16(wav, 16);
    wav += "data";
    u32(wav, bytes);
    for (std::int16_t s : samples) u16(wav, static_cast<std::uint16_t>(s));
    write_file(path, wav);
}

void write_test_font(const std::filesystem::path& path) {
    std::vector<std::uint32_t> pixels(128 * 128, 0xFF000000u);
    // Glyphs lie in 16 columns of 8x8 cells. Glyph 65 is in cell row 4, column 1, so its white
    // pixel is at x 8, y 32, index 4104. Everything else stays opaque black, which is not ink.
    for (int g = 33; g < 127; ++g) pixels[static_cast<std::size_t>(8 * (g / 16)) * 128 + 8 * (g % 16)] = 0xFFFFFFFFu;
    write_png(path, 128, 128, pixels);
}

std::string numbered(const char* prefix, int n, const char* suffix) {
    std::string name = prefix;
    name += std::to_string(n);
    name += suffix;
    return name;
}

}  // namespace quobble::test
