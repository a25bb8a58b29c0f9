/*
 * Helpers that turn generated data into plain values a test can compare. Pictures are decoded into
 * RGBA pixels, which the colour and pixel counters then measure, and settings are looked up in
 * game.txt as strings that can be passed on, for example to the hex colour parser. Other helpers
 * run a shell command and list the asset folders. No state is kept between calls, and a failed
 * picture read or settings lookup comes back as a default or empty result, so callers must check
 * for it.
 */
#include "generated_files.h"

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quobble::test {

Image read_png_with_libpng(const std::filesystem::path& path) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGBA;
    std::vector<Rgba> pixels(static_cast<std::size_t>(png.width) * png.height);
    // A row stride of 0 means tightly packed rows, which matches the width times height buffer.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return image;
    }
    // Filled in only after the whole read worked, so a failure returns the untouched default
    // Image.
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels = std::move(pixels);
    return image;
}

std::string frame_name(int frame) {
    const std::string digits = std::to_string(frame);
    return "sprites/" + std::string(digits.size() < 2 ? "0" : "") + digits + ".png";
}

Rgba colour_of(const std::string& hex) {
    // "#1A2B3C" parses to 0x1A2B3C, and the shifts and byte casts below give 1A, 2B and 3C. Text
    // with no hex digits gives opaque black.
    const unsigned long value = std::strtoul(hex.c_str() + (!hex.empty() && hex[0] == '#' ? 1 : 0), nullptr, 16);
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), 255};
}

// Alpha is ignored; the result runs from 0 to 765.
int distance(const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

int brightness(const Rgba& p) { return p.r + p.g + p.b; }

// Both corners are included: x1 = 0 and x2 = 7 test eight columns.
int pixels_not(const Image& picture, Rgba colour, int x1, int y1, int x2, int y2) {
    int wrong = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) wrong += picture.at(x, y) == colour ? 0 : 1;
    }
    return wrong;
}

MouthFit mouth_fit(const Image& picture, const Image& mouth, int x0, int y0) {
    MouthFit fit;
    for (int y = 0; y < mouth.height; ++y) {
        for (int x = 0; x < mouth.width; ++x) {
            const Rgba under = picture.at(x0 + x, y0 + y);
            // Counts partly transparent pixels too, not just fully clear ones.
            fit.clear += mouth.at(x, y).a == 255 ? 0 : 1;
            const bool edge = x == 0 || y == 0 || x == mouth.width - 1 || y == mouth.height - 1;
            if (edge) fit.edge_mismatch += mouth.at(x, y) == under ? 0 : 1;
            fit.changed += distance(mouth.at(x, y), under) > 60 ? 1 : 0;
        }
    }
    return fit;
}

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Blank text must leave here, because substr from npos would throw.
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Section and key must be passed in lowercase, since only the file's side is lowered. The first
// match wins, and a missing file or key gives the same "" as an empty value.
std::string game_txt_value(const std::filesystem::path& game_txt, const std::string& section, const std::string& key) {
    std::ifstream file(game_txt);
    std::string line, current;
    while (std::getline(file, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // For "[Text]" the bracket is at 5, so four characters are taken.
            current = lowercase(line.substr(1, line.find(']') - 1));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos || current != section) continue;
        if (lowercase(trimmed(line.substr(0, equals))) != key) continue;
        // One pair of enclosing double quotes keeps blanks at the value's ends.
        const std::string value = trimmed(line.substr(equals + 1));
        // The size check stops a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
    // Output is drained before this wait, so the command can't block on a full pipe.
    const int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> source_folders() {
    std::vector<std::string> folders;
    const std::filesystem::path root = std::filesystem::path(QUOBBLE_SOURCE_DIR) / "assets" / "folders";
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (std::filesystem::exists(entry.path() / "game.txt")) folders.push_back(entry.path().filename().string());
    }
    // Directory iteration order is unspecified; sorting makes it repeatable.
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace quobble::test
