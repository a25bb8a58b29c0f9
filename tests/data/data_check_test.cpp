// The data check run as its users run it: on the generated data folder, which
// must pass, and on copies of it broken on purpose, where it must name the fault.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "generated_files.h"
#include "support/fixture_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

const fs::path kData = QUOBBLE_DATA_DIR;

// An empty list adds no --folder option at all, which is how a test asks for the tool's own choice
// of folders. The data path is quoted against spaces; the folder names are not, so they must be
// plain words.
CommandResult run_check(const fs::path& data, const std::vector<std::string>& folders) {
    std::string command = QUOBBLE_DATACHECK_PATH;
    for (const std::string& folder : folders) command += " --folder " + folder;
    return run_command(command + " '" + data.string() + "'");
}

// Matches at the start of the output or just after a newline, so the same words in the middle of a
// line do not count.
bool has_line_starting(const std::string& output, const std::string& start) {
    return output.starts_with(start) || output.find("\n" + start) != std::string::npos;
}

// The tool ran to its end (it was not cut short by a crash or a sanitizer):
// its last line counts the problems.
bool ends_with_the_count(const std::string& output) {
    // The search starts two characters before the end to step over the newline that closes the
    // output. In "a\n3 problems\n", 13 characters long, it starts at 11 and finds the newline at
    // 1, so the last line begins at 2. Output shorter than two characters is searched from 0.
    const std::size_t last = output.rfind('\n', output.size() >= 2 ? output.size() - 2 : 0);
    const std::string line = output.substr(last == std::string::npos ? 0 : last + 1);
    // The text is looked for first, so an empty line never gets as far as its first character. The
    // cast is needed because isdigit is undefined for negative char values.
    return line.find(" problem") != std::string::npos && std::isdigit(static_cast<unsigned char>(line[0]));
}

// The parameter is the name of one data folder, so each folder passes or fails as a test of its
// own.
class GeneratedFolder : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedFolder, HasNothingMissingOrWrong) {
    const CommandResult result = run_check(kData, {GetParam()});
    // Looks only for lines that begin with this folder's name and leaves the exit code alone, so a
    // problem reported under another name, such as font.png, does not fail every folder's test.
    EXPECT_FALSE(has_line_starting(result.output, GetParam() + ":")) << result.output;
}

// The folder name itself is used as the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryFolderWithSources, GeneratedFolder, ::testing::ValuesIn(source_folders()),
                         [](const auto& test) { return test.param; });

TEST(GeneratedData, FontAndPointerPassAndTheFrontEndIsComplete) {
    const CommandResult result = run_check(kData, {"intro", "title"});
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_NE(result.output.find("nothing missing, nothing wrong"), std::string::npos) << result.output;
    // Each folder's decoded size against the memory budget.
    EXPECT_TRUE(has_line_starting(result.output, "decoded intro: ")) << result.output;
    // Only the fixed end of the line is compared, because the measured size changes with the
    // pictures.
    EXPECT_NE(result.output.find(" MiB of the 256 MiB a folder may use"), std::string::npos) << result.output;
}

// With an empty data folder everything is missing, so the report shows which folders the tool
// looks at by itself, and that it goes on after the first one that fails.
TEST(DataCheck, ReportsEveryFolderTheGameLoadsWhenNoneIsNamed) {
    TempFolder empty;
    const CommandResult result = run_check(empty.path(), {});
    EXPECT_EQ(result.exit_code, 1);
    for (const char* folder : {"intro", "title", "gotroll", "bangman", "choochoo", "chase"}) {
        EXPECT_TRUE(has_line_starting(result.output, std::string(folder) + ": game.txt is missing")) << folder;
    }
    EXPECT_TRUE(has_line_starting(result.output, "font.png: missing")) << result.output;
}

TEST(DataCheck, RefusesUnknownOptions) {
    // Exit code 2 stands for a command line the tool does not accept, apart from 1, which the
    // tests here expect when problems are found in the data.
    EXPECT_EQ(run_command(std::string(QUOBBLE_DATACHECK_PATH) + " --everything").exit_code, 2);
}

// ---- broken copies of the front end's folders --------------------------------------

void append(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
}

// Drops every line that begins with the text, in whatever section it stands. "3 =" removes "3 =
// x.wav" but keeps "13 = x.wav". Each kept line is written back with a newline, even if the last
// one had none.
void remove_line(const fs::path& file, const std::string& start) {
    std::ifstream in(file, std::ios::binary);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (!line.starts_with(start)) kept += line + "\n";
    }
    // The whole file has been read into kept by now; it is closed before write_file replaces it
    // under the same name.
    in.close();
    write_file(file, kept);
}

// Turns pixels read by read_png_with_libpng into the form write_png takes, so a test can read a
// picture, spoil it and write it back.
std::vector<std::uint32_t> to_argb(const Image& image) {
    std::vector<std::uint32_t> argb;
    for (const Rgba& p : image.pixels) {
        // Packs alpha into the top byte, then red, green and blue: 255, 16, 32, 48 for a, r, g, b
        // becomes 0xFF102030. Widening to 32 unsigned bits first keeps the shift by 24 out of the
        // sign bit of an int.
        argb.push_back(std::uint32_t{p.a} << 24 | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
    }
    return argb;
}

// One fault: apply gets the root of a copied data folder and breaks something in it, and the
// report must then have a line beginning with expected.
struct Breakage {
    const char* name;
    std::function<void(const fs::path& data)> apply;
    std::string expected;  // a line of the report starts with this
};

std::string sound_file(const char* folder, const char* number) {
    return game_txt_value(kData / folder / "game.txt", "sounds", number);
}

// Built once, on the first call, and handed out by reference. Building it reads game.txt through
// kData, since some expected lines contain file names from there.
const std::vector<Breakage>& breakages() {
    // A case looks for one line only, so a fault that must give two lines appears twice: removing
    // sprites/02.png has to be reported both as a short run and as a 03.png that is never loaded.
    // The length cases go one past the limit, 33 characters for 32 and 41 for 40. Where a case
    // appends a section, the expected line speaks of the appended value, so the check must take
    // that one.
    static const std::vector<Breakage> cases = {
        {"MissingPicture", [](const fs::path& d) { fs::remove(d / "title/menu.png"); },
         "title: menu.png is missing"},
        {"UndecodablePicture", [](const fs::path& d) { write_file(d / "intro/stage.png", "\x89PNG not really"); },
         "intro: stage.png does not decode (not a PNG file)"},
        {"TruncatedPicture", [](const fs::path& d) { fs::resize_file(d / "intro/stage.png", 2000); },
         "intro: stage.png does not decode (a chunk runs past the end of the file)"},
        {"PictureOfTheWrongSize", [](const fs::path& d) { write_solid_png(d / "intro/stage.png", 320, 100, 0xFF000000); },
         "intro: stage.png is 320x100, not 320x200"},
        {"MissingTextKey", [](const fs::path& d) { remove_line(d / "intro/game.txt", "credits3"); },
         "intro: text \"credits3\" is missing"},
        {"TextLongerThanItsLine",
         [](const fs::path& d) { append(d / "intro/game.txt", "[text]\npress_space = " + std::string(33, 'x') + "\n"); },
         "intro: text \"press_space\" is 33 characters long; its line holds 32"},
        {"TextLongerThanARow",
         [](const fs::path& d) { append(d / "title/game.txt", "[text]\nextra = " + std::string(41, 'y') + "\n"); },
         "title: text \"extra\" is 41 characters long; a row holds 40"},
        // U+0080 and U+0083 are glyphs 128 and 131: halves of the answer pictures.
        {"AnswerPictureInAnotherText",
         [](const fs::path& d) { append(d / "title/game.txt", "[text]\nextra = \xC2\x80\xC2\x81 Click!\n"); },
         "title: text \"extra\" shows the answer picture 128, which only \"yes_no\" may show"},
        {"AnswerPictureAsARawByte",
         [](const fs::path& d) { append(d / "intro/game.txt", "[text]\nhint = Press \x83\n"); },
         "intro: text \"hint\" shows the answer picture 131"},
        {"GapInTheFrameRun", [](const fs::path& d) { fs::remove(d / "title/sprites/02.png"); },
         "title: the script draws frame images 1 to 5 but only 1 load"},
        {"FrameAfterAGap", [](const fs::path& d) { fs::remove(d / "title/sprites/02.png"); },
         "title: sprites/03.png is never loaded"},
        {"UndecodableFrame", [](const fs::path& d) { write_file(d / "title/sprites/04.png", "broken"); },
         "title: sprites/04.png does not decode"},
        {"FrameOfAnotherSize", [](const fs::path& d) { write_solid_png(d / "title/sprites/03.png", 30, 20, 0xFFFF0000); },
         "title: frame image 03 (Mummy's mouth, 30x20) differs in size from frame image 01"},
        {"FramesOffTheScreen", [](const fs::path& d) { append(d / "title/game.txt", "[settings]\nmouth = 310, 195\n"); },
         "title: frame image 01 (Mummy's mouth, 18x11) runs off the screen at 310, 195"},
        {"BrokenSound",
         [](const fs::path& d) { write_file(d / "title" / sound_file("title", "6"), "RIFF....WAVEjunk"); },
         "title: sound 6: " + sound_file("title", "6") + " is not a WAV the game can play (no data chunk)"},
        {"SoundWithoutFile", [](const fs::path& d) { remove_line(d / "intro/game.txt", "3 ="); },
         "intro: sound 3 is played but has no file that loads"},
        {"BadSoundNumber", [](const fs::path& d) { append(d / "intro/game.txt", "[sounds]\n65 = x.wav\n"); },
         "intro: [sounds] key \"65\" is not a sound number 1..64"},
        {"MissingMusic",
         [](const fs::path& d) { fs::remove(d / "intro" / game_txt_value(kData / "intro/game.txt", "settings", "music")); },
         "intro: the music " + game_txt_value(kData / "intro/game.txt", "settings", "music") + " is missing"},
        {"MusicThatIsNoModule",
         [](const fs::path& d) {
             // Overwrites the very file that the music setting names. The file still exists, so
             // this reaches the loading check and not the one for missing music; its 12 bytes are
             // too few for a module header.
             write_file(d / "intro" / game_txt_value(kData / "intro/game.txt", "settings", "music"), "not a module");
         },
         "intro: the music " + game_txt_value(kData / "intro/game.txt", "settings", "music") +
             " is not a module the player loads (shorter than a module header)"},
        {"BadColour", [](const fs::path& d) { append(d / "intro/game.txt", "[colors]\ntext = 0x12345\n"); },
         "intro: [colors] text = \"0x12345\" is not a colour"},
        {"OverlappingButtons", [](const fs::path& d) { append(d / "title/game.txt", "[buttons]\nexit = 10, 130, 120, 150\n"); },
         "title: buttons gotroll and exit overlap"},
        {"ExitUnderMummy", [](const fs::path& d) { append(d / "title/game.txt", "[buttons]\nexit = 146, 120, 179, 129\n"); },
         "title: button exit must sit in a corner of the screen"},
        {"ExitAlongTheTopButNotInACorner",
         [](const fs::path& d) { append(d / "title/game.txt", "[buttons]\nexit = 140, 2, 180, 14\n"); },
         "title: button exit must sit in a corner of the screen"},
        {"ButtonOffTheScreen", [](const fs::path& d) { append(d / "title/game.txt", "[buttons]\nchase = 72, 177, 258, 200\n"); },
         "title: button chase is not a rectangle on the screen"},
        {"ButtonWithThreeNumbers", [](const fs::path& d) { append(d / "title/game.txt", "[buttons]\nbangman = 1, 2, 3\n"); },
         "title: [buttons] bangman needs four numbers"},
        {"SmallFont", [](const fs::path& d) { write_solid_png(d / "font.png", 64, 64, 0xFFFFFFFF); },
         "font.png: is 64x64, smaller than 128x128"},
        {"BlankGlyph",
         [](const fs::path& d) {
             // Glyphs are 8x8 cells, 16 to a row of the 128-pixel sheet. Glyph 65 is row 4, column
             // 1 (4 * 16 + 1), which gives y 32 to 39 and x 8 to 15.
             Image font = read_png_with_libpng(d / "font.png");
             for (int y = 32; y < 40; ++y) {
                 for (int x = 8; x < 16; ++x) font.pixels[static_cast<std::size_t>(y) * font.width + x] = {};
             }
             // Written back at its own size, so the blanked glyph is the only difference and the
             // size check has nothing to report.
             write_png(d / "font.png", font.width, font.height, to_argb(font));
         },
         "font.png: glyph 65 is blank"},
        {"BlankAnswerPicture",
         [](const fs::path& d) {
             Image font = read_png_with_libpng(d / "font.png");
             for (int y = 64; y < 72; ++y) {  // glyph 130: column 2 of row 8
                 // Clears this one cell and leaves its neighbours, so the report has to name the
                 // half that is blank.
                 for (int x = 16; x < 24; ++x) font.pixels[static_cast<std::size_t>(y) * font.width + x] = {};
             }
             write_png(d / "font.png", font.width, font.height, to_argb(font));
         },
         "font.png: glyph 130, half of an answer picture, is blank"},
        {"PointerWithAClearTip",
         [](const fs::path& d) {
             Image pointer = read_png_with_libpng(d / "pointer.png");
             // Pixels are stored row by row from the top, so index 0 is the top-left one.
             pointer.pixels[0] = {};
             write_png(d / "pointer.png", pointer.width, pointer.height, to_argb(pointer));
         },
         "pointer.png: its top-left pixel"},
    };
    return cases;
}

// A std::function has no readable form, so failure messages show the case's name instead.
void PrintTo(const Breakage& breakage, std::ostream* out) { *out << breakage.name; }

class BrokenCopy : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenCopy, IsReported) {
    TempFolder copy;
    // Copies just what the check below is asked about; a folder named there but not copied would
    // add problems of its own to the report.
    for (const char* item : {"font.png", "pointer.png", "intro", "title"}) {
        fs::copy(kData / item, copy.path() / item, fs::copy_options::recursive);
    }
    // Breaks only the copy. The cases share no state, since each test starts from a fresh one.
    GetParam().apply(copy.path());
    const CommandResult result = run_check(copy.path(), {"intro", "title"});
    // The three checks belong together: the exit code says problems were found, the closing count
    // that the tool reached its end, and the line that it found this fault and not just some
    // other.
    EXPECT_EQ(result.exit_code, 1) << result.output;
    EXPECT_TRUE(ends_with_the_count(result.output)) << result.output;
    EXPECT_TRUE(has_line_starting(result.output, GetParam().expected))
        << "expected a line starting with: " << GetParam().expected << "\ngot:\n" << result.output;
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenCopy, ::testing::ValuesIn(breakages()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quobble::test
