// Reading the generated data folder in tests: pictures decoded by libpng (a
// decoder independent of the game's own), game.txt values, and running the
// project's command-line tools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quobble::test {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Empty image (width 0) when the file is missing or libpng refuses it.
Image read_png_with_libpng(const std::filesystem::path& path);

// ---- comparing pixels ----
// "sprites/NN.png", frame image k of a folder.
std::string frame_name(int frame);
// An opaque pixel of a game.txt colour, "#rrggbb" or "rrggbb".
Rgba colour_of(const std::string& hex);
// The sum of the differences of red, green and blue.
int distance(const Rgba& a, const Rgba& b);
int brightness(const Rgba& p);
// Pixels of `picture` in the inclusive rectangle that are not `colour`.
int pixels_not(const Image& picture, Rgba colour, int x1, int y1, int x2, int y2);

// How a mouth frame laid over a picture at (x, y) fits the face there: the
// pixels of its border that differ from the picture under them (0 for no
// visible box), the pixels it changes clearly (its own shape), and the
// pixels it leaves see-through.
struct MouthFit {
    int edge_mismatch = 0;
    int changed = 0;
    int clear = 0;
};
MouthFit mouth_fit(const Image& picture, const Image& mouth, int x, int y);

// The first value of `key` in `[section]` of a game.txt, or "" (a plain
// reader for tests: trims, lowercases names, no UTF-8 conversion).
std::string game_txt_value(const std::filesystem::path& game_txt, const std::string& section, const std::string& key);

struct CommandResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error together
};
CommandResult run_command(const std::string& command);

// Folders of assets/folders that have a game.txt: what the generator turns into data folders.
std::vector<std::string> source_folders();

}  // namespace quobble::test
