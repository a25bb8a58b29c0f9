// What matters in the gotroll folder, read back with libpng: every place the
// game erases is the table colour (so an erased card leaves no seam), the
// score boards and the ribbon are the colours printed on them, the cards are
// the shared trolls of chase on a card, the count marks show one dot per card
// and nothing else, and the names are the shared names.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "games/gotroll/gotroll_layout.h"
#include "generated_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

using namespace quobble::gotroll;

const fs::path kGotroll = fs::path(QUOBBLE_DATA_DIR) / "gotroll";
const fs::path kChase = fs::path(QUOBBLE_DATA_DIR) / "chase";
const fs::path kTrollNames = fs::path(QUOBBLE_SOURCE_DIR) / "assets/art/trolls/names.txt";

class GotrollArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table_ = read_png_with_libpng(kGotroll / kTableFile);
        for (int frame = 1; frame <= kFrames; ++frame) frames_[frame] = read_png_with_libpng(kGotroll / frame_name(frame));
    }
    static Rgba colour(const char* key) { return colour_of(game_txt_value(kGotroll / "game.txt", "colors", key)); }

    static Image table_;
    static std::array<Image, kFrames + 1> frames_;
};
Image GotrollArt::table_;
std::array<Image, kFrames + 1> GotrollArt::frames_;

TEST_F(GotrollArt, EveryErasedPlaceIsTheTableColour) {
    ASSERT_EQ(table_.width, 320);
    const Rgba table = colour("table");
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        const Point at = kSlots[slot];
        EXPECT_EQ(pixels_not(table_, table, at.x, at.y, at.x + kCardWidth - 1, at.y + kCardHeight - 1), 0)
            << "slot " << slot;
    }
    for (const Point at : {kAskedCard, kDrawnCard}) {
        EXPECT_EQ(pixels_not(table_, table, at.x, at.y, at.x + kCardBoxSize - 1, at.y + kCardBoxSize - 1), 0)
            << at.x << "," << at.y;
    }
}

TEST_F(GotrollArt, ScoreBoardsAndRibbonAreTheColoursPrintedOnThem) {
    const Rgba board = colour("score_bg");
    for (const int row : kScoreRows) {
        EXPECT_EQ(pixels_not(table_, board, kMummyScoreColumn * 8, row * 8, (kMummyScoreColumn + 9) * 8 - 1, row * 8 + 7), 0)
            << "Mummy's board, row " << row;
        EXPECT_EQ(pixels_not(table_, board, kChildScoreColumn * 8, row * 8, (kChildScoreColumn + 9) * 8 - 1, row * 8 + 7), 0)
            << "the child's board, row " << row;
    }
    EXPECT_EQ(pixels_not(table_, colour("message_bg"), 8, kMessageRow * 8, 8 * (kMessageBlank + 1) - 1, 199), 0);
}

// The ribbon is a whole band on the bottom edge: outlined above the row (the
// front cards reach the row above it) and with rounded ends inside the picture.
TEST_F(GotrollArt, RibbonIsAWholeBandOnTheBottomEdge) {
    const Rgba ribbon = colour("message_bg");
    const int top = kMessageRow * 8;
    EXPECT_EQ(pixels_not(table_, Rgba{0x3b, 0x1d, 0x0e, 255}, 8, top - 1, 311, top - 1), 0) << "the outline above";
    for (const int x : {0, 319}) {
        EXPECT_NE(table_.at(x, 199), ribbon) << "the end at x " << x;
        EXPECT_NE(table_.at(x, top), ribbon) << "the end at x " << x;
    }
}

TEST_F(GotrollArt, CardsAreTheSharedTrollsOnACard) {
    for (int troll = 1; troll <= kTrolls; ++troll) {
        const Image& card = frames_[troll];
        ASSERT_EQ(card.width, kCardWidth) << "card " << troll;
        ASSERT_EQ(card.height, kCardHeight) << "card " << troll;
        const Image chase = read_png_with_libpng(kChase / frame_name(troll));
        ASSERT_GT(chase.width, 0) << "chase's troll " << troll;
        int same = 0, troll_pixels = 0, clear = 0;
        for (int y = 0; y < card.height; ++y) {
            for (int x = 0; x < card.width; ++x) {
                clear += card.at(x, y).a == 0 ? 1 : 0;
                if (x >= chase.width || y >= chase.height || chase.at(x, y).a == 0) continue;
                troll_pixels += 1;
                same += card.at(x, y) == chase.at(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(same, troll_pixels) << "card " << troll << " shows chase's troll " << troll;
        EXPECT_LT(clear, 20) << "card " << troll << " is a whole card (only its round corners are clear)";
    }
}

// Count mark n: n dots in a row across the card's foot, clear everywhere else,
// so the troll's face stays in sight.
TEST_F(GotrollArt, CountMarksShowOneDotPerCardAtTheFootOnly) {
    for (int cards = 1; cards <= kBookSize; ++cards) {
        const Image& mark = frames_[kCountMarkBase + cards];
        ASSERT_EQ(mark.width, kCardWidth);
        ASSERT_EQ(mark.height, kCardHeight);
        int runs = 0;
        bool inside = false;
        const int middle = 28;
        for (int x = 0; x < mark.width; ++x) {
            const bool ink = mark.at(x, middle).a != 0 && mark.at(x, middle).r > 0xC0;  // the dots' bright fill
            runs += ink && !inside ? 1 : 0;
            inside = ink;
        }
        EXPECT_EQ(runs, cards) << "mark " << cards;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < mark.width; ++x) ASSERT_EQ(mark.at(x, y).a, 0) << "mark " << cards << " at " << x << "," << y;
        }
    }
}

TEST_F(GotrollArt, MouthFramesShareOneSizeAndSitOnMummysFace) {
    const Image& first = frames_[kFirstMouthFrame];
    for (int frame = kFirstMouthFrame; frame < kFirstMouthFrame + 4; ++frame) {
        EXPECT_EQ(frames_[frame].width, first.width);
        EXPECT_EQ(frames_[frame].height, first.height);
    }
    // Round the mouth box the picture is her skin, so the frames meet it without a seam.
    const Rgba skin = first.at(0, 0);
    EXPECT_EQ(table_.at(kMouth.x, kMouth.y), skin);
    EXPECT_EQ(table_.at(kMouth.x + first.width - 1, kMouth.y + first.height - 1), skin);
}

TEST_F(GotrollArt, PileAndCardBackFitTheirPlaces) {
    const Image& pile = frames_[kPileFrame];
    EXPECT_LE(kPile.x + pile.width, 320);
    EXPECT_LE(kPile.y + pile.height, kMessageRow * 8);
    const Image& back = frames_[kCardBackFrame];
    EXPECT_EQ(back.width, kCardWidth);
    EXPECT_EQ(back.height, kCardHeight);
}

TEST(GotrollText, TrollNamesAreTheSharedOnes) {
    std::ifstream in(kTrollNames);
    std::string line;
    int named = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t equals = line.find(" = ");
        ASSERT_NE(equals, std::string::npos) << line;
        const std::string key = line.substr(0, equals);
        EXPECT_EQ(game_txt_value(kGotroll / "game.txt", "text", key), line.substr(equals + 3)) << key;
        named += 1;
    }
    EXPECT_EQ(named, kTrolls);
}

}  // namespace
}  // namespace quobble::test
