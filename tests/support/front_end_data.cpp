/*
 * Writes the font, then an intro folder and a title folder, each with a game.txt, its sounds and
 * its pictures. Each game.txt is first built up as a string, to which write_sounds adds a section
 * while it writes the matching WAV files, so the listed names and the files on disk agree.
 */
#include "support/front_end_data.h"

#include <string>

namespace quobble::test {

namespace {

// Opens a new section at the end of game_txt, so keys meant for an earlier section must be added
// before the call. Each sound is 2205 equal samples, a tenth of a second, at level 1000 * n; n
// above 32 would not fit a sample.
void write_sounds(const std::filesystem::path& folder, std::string& game_txt, std::initializer_list<int> numbers) {
    game_txt += "[sounds]\n";
    for (int n : numbers) {
        const std::string file = numbered("s", n, ".wav");
        write_wav(folder / file, 22050, std::vector<std::int16_t>(2205, static_cast<std::int16_t>(1000 * n)));
        game_txt += std::to_string(n) + " = " + file + "\n";
    }
}

}  // namespace

void write_front_end_data(const TempFolder& folder) {
    const auto& root = folder.path();
    write_test_font(root / "font.png");

    std::string intro = "[text]\n";
    for (const char* key : {"credits1a", "credits1b", "credits2a", "credits2b", "credits3", "credits4a",
                            "credits4b", "credits5a", "credits5b", "credits6a", "credits6b", "credits7"}) {
        intro += std::string(key) + " = Line " + key + "\n";
    }
    intro += "press_space = Press space!\n[colors]\ntext = #FFFF00\ntext_bg = #000080\n";
    write_sounds(root / "intro", intro, {1, 2, 3, 4, 5, 6, 7, 8});
    write_file(root / "intro/game.txt", intro);
    write_solid_png(root / "intro/stage.png", 320, 200, 0xFF203040u);

    std::string title = "[settings]\nmouth = 155, 50\n";
    write_sounds(root / "title", title, {1, 2, 3, 4, 5, 6, 7, 8, 9, 13});
    write_file(root / "title/game.txt", title);
    write_solid_png(root / "title/menu.png", 320, 200, 0xFF406080u);
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "title/sprites/0" + std::to_string(k) + ".png";
        // Each sprite gets its own opaque grey, so they can be told apart: k = 3 gives 0xFF303030.
        write_solid_png(root / name, 12, 8, 0xFF000000u | static_cast<std::uint32_t>(0x101010 * k));
    }
}

}  // namespace quobble::test
