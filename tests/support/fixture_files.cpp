#include "support/fixture_files.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace quobble::test {

TempFolder::TempFolder() {
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("quobble-test-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            row[4 * x + 0] = static_cast<png_byte>(p >> 16);
            row[4 * x + 1] = static_cast<png_byte>(p >> 8);
            row[4 * x + 2] = static_cast<png_byte>(p);
            row[4 * x + 3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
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
    u32(wav, 36 + bytes);
    wav += "WAVEfmt ";
    u32(wav, 16);
    u16(wav, 1);
    u16(wav, 1);
    u32(wav, static_cast<std::uint32_t>(rate));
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
    for (int g = 33; g < 127; ++g) pixels[static_cast<std::size_t>(8 * (g / 16)) * 128 + 8 * (g % 16)] = 0xFFFFFFFFu;
    write_png(path, 128, 128, pixels);
}

}  // namespace quobble::test
