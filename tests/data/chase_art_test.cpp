// What matters in the chase folder, read back with libpng: the bush hides
// every troll, each troll is drawn and looks like no other, the garden, the
// chalkboard and the ribbon are the colours the game paints and prints there,
// the mouth frames sit on Mummy's face at her mouth place, and the trolls'
// names are the ones the drawings carry and fit the question about them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "generated_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

const fs::path kChase = fs::path(QUOBBLE_DATA_DIR) / "chase";
const fs::path kTrollNames = fs::path(QUOBBLE_SOURCE_DIR) / "assets/art/trolls/names.txt";

constexpr int kTrolls = 13;      // frames 1..13; chase hides 1..12
constexpr int kFirstMouth = 14;  // frames 14..17
constexpr int kBush = 18;
constexpr int kMouthX = 57, kMouthY = 45;

class ChaseArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        board_ = read_png_with_libpng(kChase / "board.png");
        for (int frame = 1; frame <= kBush; ++frame) frames_[frame] = read_png_with_libpng(kChase / frame_name(frame));
    }
    static Rgba colour(const char* key) { return colour_of(game_txt_value(kChase / "game.txt", "colors", key)); }
    static std::string text(const std::string& key) { return game_txt_value(kChase / "game.txt", "text", key); }

    static Image board_;
    static std::array<Image, kBush + 1> frames_;
};
Image ChaseArt::board_;
std::array<Image, kBush + 1> ChaseArt::frames_;

// ---- the trolls and the bush -------------------------------------------------------------

// The bush is drawn one pixel up and left of a troll's place; wherever a troll
// has a pixel, the bush has one over it, so no troll shows through.
TEST_F(ChaseArt, BushHidesEveryPixelOfEveryTroll) {
    const Image& bush = frames_[kBush];
    ASSERT_GT(bush.width, 0);
    for (int troll = 1; troll <= kTrolls; ++troll) {
        const Image& t = frames_[troll];
        ASSERT_GT(t.width, 0) << "troll " << troll;
        int showing = 0;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                if (t.at(x, y).a == 0) continue;
                const bool covered = x + 1 < bush.width && y + 1 < bush.height && bush.at(x + 1, y + 1).a == 255;
                showing += covered ? 0 : 1;
            }
        }
        EXPECT_EQ(showing, 0) << "troll " << troll;
    }
}

// A troll is drawn at its place's top-left and answers clicks on
// (x, y)..(x + 30, y + 32); a drawing whose part failed to load would be empty.
TEST_F(ChaseArt, EachTrollFillsItsPlace) {
    for (int troll = 1; troll <= kTrolls; ++troll) {
        const Image& t = frames_[troll];
        EXPECT_LE(t.width, 31) << "troll " << troll;
        EXPECT_LE(t.height, 33) << "troll " << troll;
        const auto opaque = std::count_if(t.pixels.begin(), t.pixels.end(), [](const Rgba& p) { return p.a == 255; });
        EXPECT_GE(opaque, 400) << "troll " << troll;
    }
}

TEST_F(ChaseArt, NoTwoTrollsLookAlike) {
    for (int a = 1; a <= kTrolls; ++a) {
        for (int b = a + 1; b <= kTrolls; ++b) {
            const Image& first = frames_[a];
            const Image& second = frames_[b];
            ASSERT_EQ(first.pixels.size(), second.pixels.size()) << a << " and " << b;
            int different = 0;
            for (std::size_t i = 0; i < first.pixels.size(); ++i) different += first.pixels[i] == second.pixels[i] ? 0 : 1;
            EXPECT_GE(different, 100) << "trolls " << a << " and " << b;
        }
    }
}

// ---- where the game paints and prints on the board ---------------------------------------

// Every turn paints the garden in the board colour: the picture already has
// it there, so the first turn changes nothing, and the frame round it stands out.
TEST_F(ChaseArt, GardenIsTheBoardColourInsideItsFrame) {
    ASSERT_EQ(board_.width, 320);
    ASSERT_EQ(board_.height, 200);
    const Rgba board = colour("board");
    EXPECT_EQ(pixels_not(board_, board, 148, 18, 300, 150), 0);
    for (int x = 147; x <= 301; ++x) {
        EXPECT_GT(distance(board_.at(x, 17), board), 60) << x;
        EXPECT_GT(distance(board_.at(x, 151), board), 60) << x;
    }
    for (int y = 17; y <= 151; ++y) {
        EXPECT_GT(distance(board_.at(147, y), board), 60) << y;
        EXPECT_GT(distance(board_.at(301, y), board), 60) << y;
    }
}

// The score lines print from column 2 on rows 15, 17 and 19 on score_bg, and
// the message line on row 23, blanked over columns 1..38, on message_bg:
// the picture is those colours there, so no box shows round the letters.
TEST_F(ChaseArt, ChalkboardAndRibbonAreTheTextBackgrounds) {
    ASSERT_EQ(board_.width, 320);
    const int longest_score = 11;  // "Sweetie: 10"
    EXPECT_EQ(pixels_not(board_, colour("score_bg"), 16, 120, 16 + 8 * longest_score - 1, 159), 0);
    EXPECT_EQ(pixels_not(board_, colour("message_bg"), 8, 184, 311, 191), 0);
}

TEST_F(ChaseArt, TextColoursReadWellOnTheirBackgrounds) {
    EXPECT_GE(std::abs(brightness(colour("score_text")) - brightness(colour("score_bg"))), 300);
    EXPECT_GE(std::abs(brightness(colour("message_text")) - brightness(colour("message_bg"))), 300);
}

// ---- Mummy's mouth -------------------------------------------------------------------------

// Each talking mouth covers her closed mouth with no visible box: its edge is
// the face under it, pixel for pixel, and inside it shows another shape.
TEST_F(ChaseArt, MouthFramesSitOnMummysFace) {
    ASSERT_EQ(board_.width, 320);
    for (int frame = kFirstMouth; frame < kFirstMouth + 4; ++frame) {
        const Image& mouth = frames_[frame];
        ASSERT_EQ(mouth.width, 18) << "frame " << frame;
        ASSERT_EQ(mouth.height, 11) << "frame " << frame;
        const MouthFit fit = mouth_fit(board_, mouth, kMouthX, kMouthY);
        EXPECT_EQ(fit.clear, 0) << "frame " << frame;
        EXPECT_EQ(fit.edge_mismatch, 0) << "frame " << frame;
        EXPECT_GE(fit.changed, 15) << "frame " << frame;
    }
}

// ---- names ---------------------------------------------------------------------------------

TEST_F(ChaseArt, TrollNamesAreTheDrawingsNamesAndFitTheQuestion) {
    const std::string question = text("can_you_find");
    const auto placeholder = question.find("{troll}");
    ASSERT_NE(placeholder, std::string::npos);
    for (int troll = 1; troll <= kTrolls; ++troll) {
        const std::string key = "troll" + std::to_string(troll);
        const std::string name = text(key);
        EXPECT_FALSE(name.empty()) << key;
        EXPECT_EQ(name, game_txt_value(kTrollNames, "", key)) << key;
        std::string asked = question;
        asked.replace(placeholder, 7, name);
        EXPECT_LE(asked.size(), 36u) << asked;
    }
}

}  // namespace
}  // namespace quobble::test
