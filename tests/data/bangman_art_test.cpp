// What matters in the bangman folder, read back with libpng: the blown-up
// board matches the board everywhere the game does not copy from it, the
// used tiles look used, the banner and the ribbon are the colours the game
// prints on, the tile file is the board's own tiles, and the word list holds
// only words. Broken copies show that the data check names each fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/bangman/bangman_layout.h"
#include "games/bangman/letter_tiles.h"
#include "games/bangman/word_list.h"
#include "generated_files.h"
#include "support/fixture_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

namespace bm = quobble::bangman;

const fs::path kData = QUOBBLE_DATA_DIR;
// Uses kData, so it has to stay below it: objects in one source file are initialised in the order
// they are written.
const fs::path kBangman = kData / bm::kFolder;

// Opens in binary mode so the bytes, line endings included, arrive as they are on disk. A file
// that cannot be opened gives an empty string rather than an error, so callers check for that or
// for what they expected to find.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// x2 and y2 are the first column and row past the tile: a tile with x1 = 10 and x2 = 12 holds
// columns 10 and 11. The loops over tiles below use the same half-open bounds.
bool in_tile(const bm::TileBounds& tile, int x, int y) { return x >= tile.x1 && x < tile.x2 && y >= tile.y1 && y < tile.y2; }

bool copied_after_the_bang(int x, int y) {
    for (const Box& area : bm::kBlownUpAreas) {
        if (x >= area.x1 && x < area.x2 && y >= area.y1 && y < area.y2) return true;
    }
    return false;
}

// Both pictures are decoded once for the whole suite and shared as statics. The tests only read
// them, so they can run in any order.
class BangmanArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        board_ = read_png_with_libpng(kBangman / bm::kBoardFile);
        blown_up_ = read_png_with_libpng(kBangman / bm::kBlownUpFile);
    }
    // Uses only the key of the setting and takes the value from game.txt, so the tests compare the
    // pictures with the colours the shipped file really names.
    static Rgba colour(const ColourSetting& c) { return colour_of(game_txt_value(kBangman / "game.txt", "colors", c.key)); }
    static Image board_;
    static Image blown_up_;
};
Image BangmanArt::board_;
Image BangmanArt::blown_up_;

TEST_F(BangmanArt, BoardsDifferOnlyWhereTheGameCopies) {
    ASSERT_EQ(board_.width, 320);
    ASSERT_EQ(blown_up_.width, 320);
    int outside = 0, inside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool copied = copied_after_the_bang(x, y);
            // The letters' tiles are entries 1 to kLetters; entry 0 is not looked at. A pixel
            // counts as copied if it lies in a blown-up area or in at least one of these tiles.
            for (int t = 1; t <= bm::kLetters; ++t) copied = copied || in_tile(bm::kDefaultTiles[t], x, y);
            const bool differs = !(board_.at(x, y) == blown_up_.at(x, y));
            (copied ? inside : outside) += differs ? 1 : 0;
        }
    }
    // A differing pixel that the game never copies would keep the old picture right beside the new
    // one, so not even one is allowed.
    EXPECT_EQ(outside, 0) << "pixels that would leave a seam";
    // Guards against the opposite fault: two identical pictures would pass the check above.
    EXPECT_GT(inside, 2000) << "the blown-up figure and the used tiles must look different";
}

// The spread between the strongest and weakest channel: a grey of 90, 90, 90 gives 0, while 200,
// 50, 20 gives 180.
int saturation(const Rgba& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); }

// Takes its own copy, so sorting leaves the caller's list alone. With an even count it returns the
// upper of the two middle values: 1, 3, 5, 9 gives 5. An empty list gives 0.
int median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Most of a tile changes when it is used, and what changes turns greyer.
TEST_F(BangmanArt, EveryUsedTileLooksGreyer) {
    for (int t = 1; t <= bm::kLetters; ++t) {
        const bm::TileBounds& tile = bm::kDefaultTiles[t];
        std::vector<int> fresh_saturation, used_saturation;
        for (int y = tile.y1; y < tile.y2; ++y) {
            for (int x = tile.x1; x < tile.x2; ++x) {
                const Rgba& fresh = board_.at(x, y);
                const Rgba& used = blown_up_.at(x, y);
                // Pixels that hardly change stay out of both lists; counted in, they would pull
                // the two medians together and hide the change. The lists grow in step, so they
                // have the same length.
                if (distance(fresh, used) <= 60) continue;
                fresh_saturation.push_back(saturation(fresh));
                used_saturation.push_back(saturation(used));
            }
        }
        EXPECT_GT(fresh_saturation.size(), 120u) << "tile " << char('a' + t - 1);
        // Doubling the used median asks for less than half the fresh one: with a fresh median of
        // 100, the used one may be 49 at most. The strict comparison also fails when both are 0.
        EXPECT_LT(median(used_saturation) * 2, median(fresh_saturation)) << "tile " << char('a' + t - 1);
    }
}

TEST_F(BangmanArt, WordBannerAndRibbonAreTheTextBackgrounds) {
    const Rgba word_bg = colour(bm::kWordBg);
    const Rgba message_bg = colour(bm::kMessageBg);
    int word_wrong = 0, message_wrong = 0;
    // The word's cells as far as the snow troll, which stands in front of the banner's end.
    for (int y = bm::kWordCell.y * 8; y < bm::kWordCell.y * 8 + 8; ++y) {
        // Cells are 8 pixels wide, so the check ends at x 207, the last pixel of column 25.
        for (int x = bm::kWordCell.x * 8; x < 26 * 8; ++x) word_wrong += board_.at(x, y) == word_bg ? 0 : 1;
    }
    // Runs from the top of the message row to the bottom edge of the picture; the columns start at
    // x 8, leaving out column 0.
    for (int y = bm::kMessageRow * 8; y < 200; ++y) {
        for (int x = 8; x < 8 + 8 * bm::kMessageBlankWidth; ++x) message_wrong += board_.at(x, y) == message_bg ? 0 : 1;
    }
    EXPECT_EQ(word_wrong, 0) << "the word's cells";
    EXPECT_EQ(message_wrong, 0) << "the message line";
    EXPECT_GT(distance(colour(bm::kWordText), word_bg), 300);
    EXPECT_GT(distance(colour(bm::kMessageText), message_bg), 300);
}

// The ribbon is a whole band on the bottom edge: five pixels of it above the
// row, an outline above those, and rounded ends inside the picture.
TEST_F(BangmanArt, RibbonIsAWholeBandOnTheBottomEdge) {
    const Rgba ribbon = colour(bm::kMessageBg);
    const int top = bm::kMessageRow * 8;
    EXPECT_EQ(pixels_not(board_, ribbon, 8, top - 5, 311, top - 1), 0) << "the ribbon above the row";
    // The corners are inclusive, so x 8 to 311 is 304 pixels: every pixel of this row must differ
    // from the ribbon colour.
    EXPECT_EQ(pixels_not(board_, ribbon, 8, top - 7, 311, top - 7), 304) << "its outline";
    for (const int x : {0, 319}) EXPECT_NE(board_.at(x, 199), ribbon) << "the end at x " << x;
}

TEST(BangmanFiles, TileFileIsTheBoardsOwnTiles) {
    std::string text = read_text(kBangman / bm::kTileFile);
    // A missing file reads as empty text, so the test stops here with the plain cause instead of
    // going on to compare bounds.
    ASSERT_FALSE(text.empty());
    bm::LetterTiles tiles{};
    bm::read_letter_tiles(tiles, text.data());
    for (int t = 1; t <= bm::kLetters; ++t) {
        const bm::TileBounds& got = tiles.tiles[t];
        const bm::TileBounds& want = bm::kDefaultTiles[t];
        EXPECT_TRUE(got.x1 == want.x1 && got.y1 == want.y1 && got.x2 == want.x2 && got.y2 == want.y2)
            << "letter " << char('a' + t - 1);
    }
}

TEST(BangmanFiles, WordListHoldsAFewHundredShortWords) {
    const std::string text = read_text(kBangman / bm::kWordFile);
    std::istringstream lines(text);
    std::string line;
    int words = 0, short_words = 0;
    while (std::getline(lines, line)) {
        // Read back below only when the line turned out to be a word.
        char word[bm::kWordSize];
        const bm::WordLine kind = bm::read_word_line(line.data(), static_cast<std::int32_t>(line.size()), word);
        // An EXPECT, so one run lists every bad line of the file instead of stopping at the first.
        EXPECT_NE(kind, bm::WordLine::not_a_word) << line;
        if (kind != bm::WordLine::word) continue;
        // The line must equal the word exactly as read_word_line stored it, so a line that the
        // reader has to alter fails even though it is accepted.
        EXPECT_EQ(line, word) << "written in capitals as the game shows it";
        ++words;
        short_words += line.size() >= 3 && line.size() <= 8 ? 1 : 0;
    }
    EXPECT_GE(words, 200);
    EXPECT_LE(words, bm::kMaxWords);
    // Nine words in ten must have 3 to 8 letters, worked out in whole numbers: 200 words need at
    // least 180 short ones.
    EXPECT_GE(short_words * 10, words * 9);
}

// ---- broken copies ------------------------------------------------------------------

void append(const fs::path& file, const std::string& text) {
    // Adds to the end and keeps what is there, so the broken line comes after the good ones.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
}

// One fault: the text to add to one file of the bangman folder, and how the report line about it
// must begin.
struct Breakage {
    const char* name;
    std::string file;
    std::string appended;
    std::string expected;  // a line of the report starts with this
};

// googletest finds this by its name and argument type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const Breakage& breakage, std::ostream* out) { *out << breakage.name; }

class BrokenBangman : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenBangman, IsReported) {
    TempFolder copy;
    for (const char* item : {"font.png", "pointer.png", "bangman"}) {
        // The recursive option brings the subfolders along as well; the fault is then put into the
        // copy, so the real data folder stays as it was.
        fs::copy(kData / item, copy.path() / item, fs::copy_options::recursive);
    }
    append(copy.path() / "bangman" / GetParam().file, GetParam().appended);
    // The quotes keep a temporary path with spaces in it together as one argument.
    const std::string command = std::string(QUOBBLE_DATACHECK_PATH) + " --folder bangman '" + copy.path().string() + "'";
    const CommandResult result = run_command(command);
    EXPECT_EQ(result.exit_code, 1) << result.output;
    // The newline put before the output lets the very first line match too, while text in the
    // middle of a line does not.
    EXPECT_NE(("\n" + result.output).find("\n" + GetParam().expected), std::string::npos)
        << "expected a line starting with: " << GetParam().expected << "\ngot:\n" << result.output;
}

// Each value misses its limit narrowly or plainly: 39 letters where the line holds 38, or a tile
// reaching 330, 210 on a 320x200 screen. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenBangman,
    ::testing::Values(
        Breakage{"WordWithAHyphen", "words.txt", "ICE-CREAM\n", "bangman: words.txt line "},
        Breakage{"TileWithThreeNumbers", "letters.txt", "k = 1, 2, 3\n",
                 "bangman: letters.txt: \"k = 1, 2, 3\" is passed over"},
        Breakage{"TileOffTheScreen", "letters.txt", "z = 300, 190, 330, 210\n",
                 "bangman: letters.txt: \"z = 300, 190, 330, 210\" is not a tile"},
        Breakage{"StickOutsideTheBlownUpArea", "game.txt", "[settings]\ndynamite3 = 100, 60\n",
                 "bangman: frame image 10 (dynamite"},
        Breakage{"LineTooLongForTheRibbon", "game.txt", "[text]\nchoose = " + std::string(39, 'x') + "\n",
                 "bangman: text \"choose\" is 39 characters long; its line holds 38"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quobble::test
