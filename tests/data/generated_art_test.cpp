// What matters in the generated pictures, read back with libpng: the menu's
// buttons are where their clicks are and can be seen, Mummy's mouth frames
// sit on her face without a seam, the stage's sign carries the credits, frame
// images have no soft edges, and the font and pointer follow the game's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "generated_files.h"
#include "support/fixture_files.h"

namespace fs = std::filesystem;

namespace quobble::test {
namespace {

const fs::path kData = QUOBBLE_DATA_DIR;

std::vector<int> ints_of(const std::string& text) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            std::size_t used = 0;
            numbers.push_back(std::stoi(text.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return numbers;
}

// ---- the menu ------------------------------------------------------------------------

struct Button {
    const char* key;
    int x1, y1, x2, y2;
};

void PrintTo(const Button& button, std::ostream* out) { *out << button.key; }

Button button_from_game_txt(const char* key) {
    const std::vector<int> r = ints_of(game_txt_value(kData / "title/game.txt", "buttons", key));
    return r.size() >= 4 ? Button{key, r[0], r[1], r[2], r[3]} : Button{key, -1, -1, -1, -1};
}

class MenuButton : public ::testing::TestWithParam<Button> {
protected:
    static void SetUpTestSuite() { menu_ = read_png_with_libpng(kData / "title/menu.png"); }
    static Image menu_;
};
Image MenuButton::menu_;

// The four games keep the game's own button rectangles; the exit is moved from
// its default place under Mummy's feet to the top right corner, for a parent.
TEST_P(MenuButton, ClickRectangleIsTheOneThePictureIsDrawnFor) {
    const Button b = GetParam();
    const Button given = button_from_game_txt(b.key);
    EXPECT_EQ(std::vector<int>({given.x1, given.y1, given.x2, given.y2}), std::vector<int>({b.x1, b.y1, b.x2, b.y2}));
}

// The dark outline runs along the inside of the rectangle (corners are
// rounded, so they are left out), and just outside it the picture is not
// outline: what looks like the button is exactly what answers the click.
TEST_P(MenuButton, OutlineFollowsTheClickRectangle) {
    ASSERT_EQ(menu_.width, 320);
    const Button b = GetParam();
    const int corner = (b.y2 - b.y1) / 2;
    int edge = 0, dark_edge = 0, dark_outside = 0;
    for (int x = b.x1 + corner; x <= b.x2 - corner; ++x) {
        for (const auto& [inside, outside] : {std::pair{b.y1, b.y1 - 1}, std::pair{b.y2, b.y2 + 1}}) {
            ++edge;
            dark_edge += brightness(menu_.at(x, inside)) < 240 ? 1 : 0;
            dark_outside += brightness(menu_.at(x, outside)) < 200 ? 1 : 0;
        }
    }
    EXPECT_GE(dark_edge * 10, edge * 9) << b.key << ": the outline should fill the rectangle's top and bottom rows";
    EXPECT_LE(dark_outside * 10, edge * 2) << b.key << ": the outline should not spill outside the rectangle";
}

TEST_P(MenuButton, StandsOutFromItsSurroundings) {
    const Button b = GetParam();
    // Fill colour just inside the left and right ends, against the picture just outside them.
    const int mid = (b.y1 + b.y2) / 2;
    for (const auto& [inside, outside] : {std::pair{b.x1 + 3, b.x1 - 2}, std::pair{b.x2 - 3, b.x2 + 2}}) {
        EXPECT_GE(distance(menu_.at(inside, mid + 2), menu_.at(outside, mid)), 120)
            << b.key << " at x " << inside << " against x " << outside;
    }
}

// The name is drawn in light strokes with a dark outline across the middle of the button.
TEST_P(MenuButton, CarriesItsNameInLightLetters) {
    const Button b = GetParam();
    int light = 0, columns_with_light = 0;
    for (int x = b.x1; x <= b.x2; ++x) {
        bool any = false;
        for (int y = b.y1; y <= b.y2; ++y) {
            if (brightness(menu_.at(x, y)) >= 700) {
                ++light;
                any = true;
            }
        }
        columns_with_light += any ? 1 : 0;
    }
    EXPECT_GE(light, 25) << b.key;
    EXPECT_GE(columns_with_light, 12) << b.key;
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuButton,
                         ::testing::Values(Button{"gotroll", 14, 140, 110, 156}, Button{"bangman", 220, 139, 310, 156},
                                           Button{"choochoo", 44, 160, 286, 174}, Button{"chase", 72, 177, 258, 190},
                                           Button{"exit", 268, 3, 315, 17}),
                         [](const auto& test) { return std::string(test.param.key); });

// ---- Mummy's mouth on the menu ---------------------------------------------------------

class MouthFrames : public ::testing::Test {
protected:
    void SetUp() override {
        menu = read_png_with_libpng(kData / "title/menu.png");
        const std::vector<int> place = ints_of(game_txt_value(kData / "title/game.txt", "settings", "mouth"));
        ASSERT_EQ(place.size(), 2u);
        x = place[0];
        y = place[1];
        for (int k = 1; k <= 5; ++k) {
            frames.push_back(read_png_with_libpng(kData / "title/sprites" / numbered("0", k, ".png")));
            ASSERT_GT(frames.back().width, 0) << "frame " << k;
        }
    }
    bool on_ring(const Image& f, int fx, int fy) const {
        return fx == 0 || fy == 0 || fx == f.width - 1 || fy == f.height - 1;
    }
    Image menu;
    std::vector<Image> frames;
    int x = 0, y = 0;
};

TEST_F(MouthFrames, AreOpaqueAndShareOneSize) {
    for (const Image& f : frames) {
        EXPECT_EQ(f.width, frames[0].width);
        EXPECT_EQ(f.height, frames[0].height);
        EXPECT_TRUE(std::all_of(f.pixels.begin(), f.pixels.end(), [](const Rgba& p) { return p.a == 255; }));
    }
}

// Each frame's edge is the face's own skin colour, pixel for pixel, so the
// sprite covers the closed mouth with no visible box.
TEST_F(MouthFrames, EdgesMatchTheFaceUnderThem) {
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const Image& f = frames[k];
        int mismatched = 0;
        for (int fy = 0; fy < f.height; ++fy) {
            for (int fx = 0; fx < f.width; ++fx) {
                if (on_ring(f, fx, fy) && !(f.at(fx, fy) == menu.at(x + fx, y + fy))) ++mismatched;
            }
        }
        EXPECT_EQ(mismatched, 0) << "frame " << k + 1;
    }
    // ... and the face goes on around the box: the ring just outside it is that same skin too.
    const Rgba skin = frames[0].at(0, 0);
    for (int fx = -1; fx <= frames[0].width; ++fx) {
        EXPECT_EQ(distance(menu.at(x + fx, y - 1), skin), 0) << fx;
        EXPECT_EQ(distance(menu.at(x + fx, y + frames[0].height), skin), 0) << fx;
    }
}

// The picture shows a closed mouth inside the box; every frame shows another shape.
TEST_F(MouthFrames, TalkAndAreDifferentFromTheClosedMouth) {
    const Image& first = frames[0];
    const Rgba skin = first.at(0, 0);
    int closed_mouth = 0;
    for (int fy = 0; fy < first.height; ++fy) {
        for (int fx = 0; fx < first.width; ++fx) closed_mouth += distance(menu.at(x + fx, y + fy), skin) > 60 ? 1 : 0;
    }
    EXPECT_GE(closed_mouth, 8);
    std::set<std::vector<int>> shapes;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        int opened = 0;
        std::vector<int> shape;
        for (int fy = 0; fy < first.height; ++fy) {
            for (int fx = 0; fx < first.width; ++fx) {
                const Rgba p = frames[k].at(fx, fy);
                shape.push_back(p.r << 16 | p.g << 8 | p.b);
                opened += distance(p, menu.at(x + fx, y + fy)) > 60 ? 1 : 0;
            }
        }
        EXPECT_GE(opened, 15) << "frame " << k + 1;
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), frames.size());
    // Frame 5 is the wide-open "choo": the most dark mouth of all.
    auto dark = [&](const Image& f) {
        return std::count_if(f.pixels.begin(), f.pixels.end(), [](const Rgba& p) { return brightness(p) < 250; });
    };
    for (std::size_t k = 0; k + 1 < frames.size(); ++k) EXPECT_GT(dark(frames[4]), dark(frames[k])) << k + 1;
}

// ---- frame images everywhere: no soft edges --------------------------------------------

TEST(FrameImages, AreFullyOpaqueOrFullyClear) {
    int checked = 0;
    for (const std::string& folder : source_folders()) {
        const fs::path sprites = kData / folder / "sprites";
        if (!fs::exists(sprites)) continue;
        for (const auto& entry : fs::directory_iterator(sprites)) {
            const Image frame = read_png_with_libpng(entry.path());
            ASSERT_GT(frame.width, 0) << entry.path();
            EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(),
                                    [](const Rgba& p) { return p.a == 0 || p.a == 255; }))
                << entry.path();
            ++checked;
        }
    }
    EXPECT_GE(checked, 5);
}

// ---- the intro's stage ---------------------------------------------------------------------

std::size_t latin1_length(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The credits print at rows 5 and 6 (y 40..55) from column 5, or 8 for the
// invitation, on text_bg. Everywhere they or their erasing can reach, the
// stage shows that same colour, so no box appears around the letters.
TEST(Stage, SignUnderTheCreditsIsTheTextBackground) {
    const Image stage = read_png_with_libpng(kData / "intro/stage.png");
    ASSERT_EQ(stage.width, 320);
    ASSERT_EQ(stage.height, 200);
    const fs::path game = kData / "intro/game.txt";
    const Rgba text_bg = colour_of(game_txt_value(game, "colors", "text_bg"));
    std::size_t end_column = 5 + 17;  // an erased line is at least 17 cells wide
    for (const char* key : {"credits1a", "credits1b", "credits2a", "credits3", "credits4a", "credits4b", "credits5a",
                            "credits5b", "credits6a", "credits6b", "credits7"}) {
        end_column = std::max(end_column, 5 + latin1_length(game_txt_value(game, "text", key)));
    }
    end_column = std::max(end_column, 6 + latin1_length(game_txt_value(game, "text", "credits2b")));
    end_column = std::max(end_column, 8 + latin1_length(game_txt_value(game, "text", "press_space")));
    int off = 0;
    for (int y = 40; y <= 55; ++y) {
        for (int x = 40; x < static_cast<int>(end_column) * 8; ++x) off += stage.at(x, y) == text_bg ? 0 : 1;
    }
    EXPECT_EQ(off, 0) << "credits reach column " << end_column;
}

// The credits are read on the sign as a block: every line's first letter is in
// one column, and the margin from the sign's edge to the letters is as wide on
// the left as the narrowest one on the right.
TEST(Stage, CreditsStartInOneColumnWithEvenMarginsOnTheSign) {
    const Image stage = read_png_with_libpng(kData / "intro/stage.png");
    const fs::path game = kData / "intro/game.txt";
    const Rgba text_bg = colour_of(game_txt_value(game, "colors", "text_bg"));
    int sign_left = 160, sign_right = 160;
    while (sign_left > 0 && stage.at(sign_left - 1, 47) == text_bg) --sign_left;
    while (sign_right < 319 && stage.at(sign_right + 1, 47) == text_bg) ++sign_right;
    struct Credit {
        const char* key;
        std::size_t column;
    };
    const Credit credits[] = {{"credits1a", 5}, {"credits1b", 5}, {"credits2a", 5}, {"credits2b", 6},
                              {"credits3", 5},  {"credits4a", 5}, {"credits4b", 5}, {"credits5a", 5},
                              {"credits5b", 5}, {"credits6a", 5}, {"credits6b", 5}, {"credits7", 5}};
    std::set<std::size_t> first_columns;
    int narrowest_right = 320;
    for (const Credit& credit : credits) {
        const std::string text = game_txt_value(game, "text", credit.key);
        first_columns.insert(credit.column + text.find_first_not_of(' '));
        const int end = static_cast<int>(credit.column + latin1_length(text)) * 8;
        narrowest_right = std::min(narrowest_right, sign_right + 1 - end);
    }
    ASSERT_EQ(first_columns.size(), 1u) << "credit lines start in different columns";
    const int left = static_cast<int>(*first_columns.begin()) * 8 - sign_left;
    EXPECT_GE(left, 6) << "letters crowd the sign's left edge";
    EXPECT_GE(narrowest_right, left - 2) << "the right margin is narrower than the left";
    EXPECT_LE(narrowest_right, left + 16) << "the lines end far from the sign's right edge";
}

TEST(Stage, TextColourReadsWellOnItsBackground) {
    const fs::path game = kData / "intro/game.txt";
    const Rgba text = colour_of(game_txt_value(game, "colors", "text"));
    const Rgba text_bg = colour_of(game_txt_value(game, "colors", "text_bg"));
    EXPECT_GE(brightness(text) - brightness(text_bg), 400);
}

// ---- font and pointer ------------------------------------------------------------------------

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        font = read_png_with_libpng(kData / "font.png");
        ASSERT_EQ(font.width, 128);
        ASSERT_EQ(font.height, 128);
    }
    // The glyph's 8 rows as bytes, bit 7 leftmost, by the game's ink rule.
    std::vector<int> glyph(int g) const {
        std::vector<int> rows;
        for (int y = 0; y < 8; ++y) {
            int row = 0;
            for (int x = 0; x < 8; ++x) {
                const Rgba p = font.at((g % 16) * 8 + x, (g / 16) * 8 + y);
                if (p.a >= 128 && brightness(p) >= 384) row |= 0x80 >> x;
            }
            rows.push_back(row);
        }
        return rows;
    }
    Image font;
};

TEST_F(Font, PixelsAreWhiteInkOrClearPaper) {
    for (const Rgba& p : font.pixels) {
        EXPECT_TRUE((p == Rgba{255, 255, 255, 255}) || p.a == 0);
    }
}

TEST_F(Font, EveryPrintableCharacterHasItsOwnFace) {
    std::set<std::vector<int>> seen;
    for (int g = 33; g < 256; ++g) {
        if (g >= 127 && g <= 160) continue;
        if (g == 173) continue;  // the soft hyphen shows as a hyphen
        EXPECT_TRUE(seen.insert(glyph(g)).second) << "glyph " << g << " repeats another";
    }
    EXPECT_EQ(glyph(173), glyph('-'));
    EXPECT_EQ(glyph(' '), std::vector<int>(8, 0));
    EXPECT_EQ(glyph(160), std::vector<int>(8, 0));
}

// The rightmost column stays empty so letters printed side by side never touch,
// but for the left halves of the two answer pictures (128 and 130), whose
// mouse cord runs on into their right halves.
TEST_F(Font, LeavesAGapAfterEveryGlyph) {
    for (int g = 0; g < 256; ++g) {
        const bool left_half_of_a_picture = g == 128 || g == 130;
        int last_column = 0;
        for (const int row : glyph(g)) last_column |= row & 1;
        EXPECT_EQ(last_column != 0, left_half_of_a_picture) << "glyph " << g;
    }
}

// Bold: the upright strokes of letters and digits are two pixels wide, so
// every such glyph has a row holding two ink pixels side by side.
TEST_F(Font, LettersAndDigitsAreBold) {
    for (int g = 0; g < 256; ++g) {
        if (!std::isalnum(g)) continue;
        const std::vector<int> rows = glyph(g);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](int row) { return (row & (row >> 1)) != 0; }))
            << static_cast<char>(g);
    }
}

// Letters with accents keep their base letter: é is e with a mark above it.
TEST_F(Font, AccentedLettersKeepTheirBase) {
    const std::vector<std::pair<int, int>> pairs = {{0xE9, 'e'}, {0xE0, 'a'}, {0xF1, 'n'}, {0xFC, 'u'}, {0xF6, 'o'},
                                                    {0xE7, 'c'}};
    for (const auto& [accented, base] : pairs) {
        const std::vector<int> a = glyph(accented), b = glyph(base);
        for (int y = 2; y < 7; ++y) EXPECT_EQ(a[y] & b[y], b[y]) << accented << " row " << y;
        EXPECT_NE(a, b);
    }
}

TEST(Pointer, IsBigWithItsTipAtTheTopLeft) {
    const Image pointer = read_png_with_libpng(kData / "pointer.png");
    ASSERT_GT(pointer.width, 0);
    EXPECT_GE(pointer.width, 14);
    EXPECT_GE(pointer.height, 20);
    EXPECT_LE(pointer.width, 40);
    EXPECT_LE(pointer.height, 40);
    EXPECT_EQ(pointer.at(0, 0).a, 255);
    EXPECT_TRUE(std::all_of(pointer.pixels.begin(), pointer.pixels.end(),
                            [](const Rgba& p) { return p.a == 0 || p.a == 255; }));
}

}  // namespace
}  // namespace quobble::test
