// Small data folders for tests, written with libpng and plain file output
// into a fresh temporary folder that is removed again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quobble::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// Creates the parent folders as needed.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// prefix, the number, suffix: a numbered file name ("s12.wav"). Appended piece
// by piece, as `"s" + std::to_string(n)` sets off GCC 12's false -Wrestrict at -O3.
std::string numbered(const char* prefix, int n, const char* suffix = "");
// An 8-bit RGBA PNG of width x height pixels 0xAARRGGBB, written by libpng.
void write_png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint32_t>& pixels);
void write_solid_png(const std::filesystem::path& path, int width, int height, std::uint32_t argb);
// A 16-bit mono integer PCM WAV.
void write_wav(const std::filesystem::path& path, int rate, const std::vector<std::int16_t>& samples);

// A font picture whose glyph g has ink in its top-left pixel only when g is
// printable, enough for the program to start.
void write_test_font(const std::filesystem::path& path);

}  // namespace quobble::test
