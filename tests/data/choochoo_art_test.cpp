// What matters in the choochoo folder, read back with libpng: every figure
// and pair of shoes shows inside a window of the train at its place, the
// score panel and the message strip are the colours the game prints on, the
// mouth frames sit on Mummy's face, the sight's middle is where the mouse
// points, and each frame of a figure shows something new.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "games/choochoo/choochoo_events.h"
#include "games/choochoo/choochoo_layout.h"
#include "generated_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

namespace cc = choochoo;

const fs::path kFolder = fs::path(QUOBBLE_DATA_DIR) / cc::kFolder;

// The window openings of train.png (x1, y1, x2, y2, corners included).
struct Box {
    int x1, y1, x2, y2;
};
constexpr Box kWindows[] = {{56, 24, 112, 89}, {117, 24, 170, 89}, {176, 24, 227, 89}, {232, 24, 292, 89}};

int opaque_pixels(const Image& image) {
    int opaque = 0;
    for (const Rgba& p : image.pixels) opaque += p.a == 255 ? 1 : 0;
    return opaque;
}

class ChoochooArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        train_ = read_png_with_libpng(kFolder / cc::kTrainPicture);
        for (int frame = 1; frame <= cc::kLastFrame; ++frame) {
            frames_[frame] = read_png_with_libpng(kFolder / frame_name(frame));
        }
    }
    static Rgba colour(const ColourSetting& key) {
        return colour_of(game_txt_value(kFolder / "game.txt", "colors", key.key));
    }

    static Image train_;
    static std::array<Image, cc::kLastFrame + 1> frames_;
};
Image ChoochooArt::train_;
std::array<Image, cc::kLastFrame + 1> ChoochooArt::frames_;

// ---- the windows ---------------------------------------------------------------------------

// The figures and shoes appear at their default places, which game.txt
// repeats; all of each frame lies inside one window, so nothing pops up
// out of the wall.
TEST_F(ChoochooArt, EveryEventShowsInsideAWindow) {
    for (int event = 1; event <= cc::kEventCount; ++event) {
        const SettingPoint& place = cc::kEventPlaces[event];
        EXPECT_EQ(game_txt_value(kFolder / "game.txt", "settings", place.key),
                  std::to_string(place.x) + ", " + std::to_string(place.y));
        for (int frame = cc::kEvents[event].first_frame; frame < cc::kEvents[event].end_frame; ++frame) {
            const Image& image = frames_[frame];
            ASSERT_GT(image.width, 0) << "frame " << frame;
            const Box box{place.x, place.y, place.x + image.width - 1, place.y + image.height - 1};
            bool inside = false;
            for (const Box& window : kWindows) {
                inside = inside || (box.x1 >= window.x1 && box.y1 >= window.y1 && box.x2 <= window.x2 &&
                                    box.y2 <= window.y2);
            }
            EXPECT_TRUE(inside) << "event " << event << ", frame " << frame;
        }
    }
}

// Each window opening shows the fields, not the carriage wall round it.
TEST_F(ChoochooArt, WindowsLookOutOfTheTrain) {
    ASSERT_EQ(train_.width, 320);
    const Rgba wall = train_.at(30, 70);
    for (const Box& window : kWindows) {
        int wall_coloured = 0;
        for (int y = window.y1 + 2; y <= window.y2 - 2; ++y) {
            for (int x = window.x1 + 2; x <= window.x2 - 2; ++x) wall_coloured += train_.at(x, y) == wall ? 1 : 0;
        }
        EXPECT_EQ(wall_coloured, 0) << window.x1;
    }
}

// ---- the figures -------------------------------------------------------------------------

// Every frame shows a figure, and each frame differs from the one before it
// (appearing, firing, going), so the child sees the moment a man fires.
TEST_F(ChoochooArt, EachFigureFrameShowsSomethingNew) {
    for (int event = 1; event <= cc::kFriend; ++event) {
        const cc::EventRow& row = cc::kEvents[event];
        for (int frame = row.first_frame; frame < row.end_frame; ++frame) {
            EXPECT_GE(opaque_pixels(frames_[frame]), 300) << "frame " << frame;
            if (frame == row.first_frame) continue;
            const Image& before = frames_[frame - 1];
            const Image& now = frames_[frame];
            ASSERT_EQ(before.pixels.size(), now.pixels.size()) << "frame " << frame;
            int changed = 0;
            for (std::size_t i = 0; i < now.pixels.size(); ++i) changed += now.pixels[i] == before.pixels[i] ? 0 : 1;
            EXPECT_GE(changed, 20) << "frame " << frame;
        }
    }
}

// The friend who must not be shot looks plainly unlike every man.
TEST_F(ChoochooArt, TheFriendLooksUnlikeTheMen) {
    const Image& friend_ = frames_[cc::kEvents[cc::kFriend].first_frame];
    for (int man = 1; man <= 3; ++man) {
        const Image& first = frames_[cc::kEvents[man].special_frame];
        ASSERT_EQ(first.pixels.size(), friend_.pixels.size());
        int different = 0;
        for (std::size_t i = 0; i < first.pixels.size(); ++i) {
            different += distance(first.pixels[i], friend_.pixels[i]) > 90 ? 1 : 0;
        }
        EXPECT_GE(different, 250) << "man " << man;
    }
}

// ---- the sight ---------------------------------------------------------------------------

// The sight is drawn 7 pixels left of and 4 above the mouse: its middle
// pixel is there, and firing keeps its size so it does not jump.
TEST_F(ChoochooArt, SightsMiddleIsWhereTheMousePoints) {
    for (int frame : {cc::kSightFrame, cc::kSightFiringFrame}) {
        const Image& sight = frames_[frame];
        ASSERT_EQ(sight.width, 15) << frame;
        ASSERT_EQ(sight.height, 9) << frame;
        EXPECT_EQ(sight.at(-cc::kSightOffsetX, -cc::kSightOffsetY).a, 255) << frame;
    }
}

// ---- where the game prints ---------------------------------------------------------------

// The score prints on rows 18 and 20 from column 9 on, the message on row 24
// over columns 1..38: the picture is those colours there, so no box shows.
TEST_F(ChoochooArt, PanelAndStripAreTheTextBackgrounds) {
    ASSERT_EQ(train_.width, 320);
    EXPECT_EQ(pixels_not(train_, colour(cc::kScoreBg), 72, cc::kScoreRow * 8, 319, cc::kCountsRow * 8 + 7), 0);
    EXPECT_EQ(pixels_not(train_, colour(cc::kMessageBg), 8, cc::kMessageRow * 8, 311, cc::kMessageRow * 8 + 7),
              0);
}

// The strip is a whole band on the bottom edge: five pixels of it above the
// row, an outline above those, and rounded ends inside the picture.
TEST_F(ChoochooArt, StripIsAWholeBandOnTheBottomEdge) {
    const Rgba strip = colour(cc::kMessageBg);
    const int top = cc::kMessageRow * 8;
    EXPECT_EQ(pixels_not(train_, strip, 8, top - 5, 311, top - 1), 0) << "the strip above the row";
    EXPECT_EQ(pixels_not(train_, strip, 8, top - 7, 311, top - 7), 304) << "its outline";
    for (const int x : {0, 319}) EXPECT_NE(train_.at(x, 199), strip) << "the end at x " << x;
}

TEST_F(ChoochooArt, TextColoursReadWellOnTheirBackgrounds) {
    EXPECT_GE(std::abs(brightness(colour(cc::kScoreText)) - brightness(colour(cc::kScoreBg))), 300);
    EXPECT_GE(std::abs(brightness(colour(cc::kMessageText)) - brightness(colour(cc::kMessageBg))), 300);
}

// ---- Mummy's mouth -------------------------------------------------------------------------

// The talking mouths and the one held open for "shoes" cover her closed
// mouth with no visible box: their edge is the face under them.
TEST_F(ChoochooArt, MouthFramesSitOnMummysFace) {
    ASSERT_EQ(train_.width, 320);
    for (int frame = cc::kFirstTalkingMouth; frame <= cc::kShoesMouth; ++frame) {
        const Image& mouth = frames_[frame];
        ASSERT_EQ(mouth.width, 18) << "frame " << frame;
        ASSERT_EQ(mouth.height, 11) << "frame " << frame;
        const MouthFit fit = mouth_fit(train_, mouth, cc::kMouthPlace.x, cc::kMouthPlace.y);
        EXPECT_EQ(fit.clear, 0) << "frame " << frame;
        EXPECT_EQ(fit.edge_mismatch, 0) << "frame " << frame;
        EXPECT_GE(fit.changed, 15) << "frame " << frame;
    }
}

}  // namespace
}  // namespace quobble::test
