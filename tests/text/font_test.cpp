// The font and pointer load of start-up: the ink rule, the glyph layout of
// font.png, pointer.png or the built-in arrow, and the fatal cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/fatal_text.h"
#include "files/temp_folder.h"
#include "engine/engine.h"
#include "engine/font_loading.h"
#include "runtime/font.h"
#include "support/engine_fixture.h"

namespace quobble {
namespace {

// The cases sit on both sides of two limits. The three colour bytes must add up to at least 384,
// and alpha must be at least 0x80. 0xFFFF8001 just passes with 255 + 128 + 1 = 384, while
// 0xFFFF8000 misses by one. Bright pixels with low alpha show that colour alone is not enough.
TEST(Font, InkRule) {
    struct Case {
        std::uint32_t pixel;
        bool ink;
    };
    for (const Case c : {
             Case{0xFF808080, true},   // sum 384 exactly
             Case{0xFF7F8080, false},  // sum 383
             Case{0x7FFFFFFF, false},  // white, not opaque enough
             Case{0x80FFFFFF, true},
             Case{0xFFFFFFFF, true},
             Case{0xFF000000, false},
             Case{0xFFFF8001, true},   // 255 + 128 + 1
             Case{0xFFFF8000, false},
             Case{0x00FFFFFF, false},
         }) {
        EXPECT_EQ(is_ink(c.pixel), c.ink) << std::hex << c.pixel;
    }
}

// A font picture of any size whose glyph g, row r has the bits (g * 7 + r * 29)
// mod 256, drawn in white on a transparent background; pixels outside the
// top-left 128x128 are all ink, so using them would show.
std::uint8_t glyph_bits(int g, int r) { return static_cast<std::uint8_t>(g * 7 + r * 29); }

// Cells run left to right, 16 to a row, and the highest bit of a row byte is its leftmost pixel.
// Pixel (13, 17) belongs to glyph 2 * 16 + 1 = 33, row 1, whose bits are 260 mod 256 = 4; column 5
// reads bit 2, so it is ink.
std::vector<std::uint32_t> font_picture(std::int32_t width, std::int32_t height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFFFFFFFF);
    for (int y = 0; y < std::min(height, 128); ++y) {
        for (int x = 0; x < std::min(width, 128); ++x) {
            const int g = (y / 8) * 16 + x / 8;
            const bool ink = (glyph_bits(g, y % 8) >> (7 - x % 8)) & 1;
            // Clear pixels are white with zero alpha, so a loader that ignored alpha would take
            // them for ink and fail the comparison.
            pixels[static_cast<std::size_t>(y) * width + x] = ink ? 0xFFF0F0F0 : 0x00FFFFFF;
        }
    }
    return pixels;
}

// A failed ASSERT leaves only this helper, so the calling test carries on with its next statement.
void expect_glyphs(const Font& font) {
    for (int g = 0; g < 256; ++g) {
        for (int r = 0; r < 8; ++r) ASSERT_EQ(font.glyphs[g][r], glyph_bits(g, r)) << "glyph " << g << " row " << r;
    }
}

// The larger pictures check that rows are found by the real width: at 200 wide, stepping by 128
// would read the wrong pixels from the second row on. The tall one checks that rows below 128 are
// ignored.
TEST(Font, GlyphsComeFromTheTopLeft128Pixels) {
    for (const auto& [w, h] : {std::pair{128, 128}, std::pair{200, 130}, std::pair{128, 256}}) {
        const auto pixels = font_picture(w, h);
        Font font;
        ASSERT_TRUE(build_font(font, pixels.data(), w, h));
        expect_glyphs(font);
    }
}

TEST(Font, SmallerPicturesLeaveTheFontAlone) {
    for (const auto& [w, h] : {std::pair{127, 128}, std::pair{128, 127}, std::pair{0, 0}}) {
        // At least one pixel is made even for the 0x0 case, so the refusal there comes from the
        // size passed in and not from a null pointer. The null case is tested on its own below.
        const auto pixels = font_picture(std::max(w, 1), std::max(h, 1));
        Font font;
        // A marker value: if a refused picture had been partly read into the font, this byte would
        // probably differ.
        font.glyphs[65][0] = 0x5A;
        EXPECT_FALSE(build_font(font, pixels.data(), w, h));
        EXPECT_EQ(font.glyphs[65][0], 0x5A);
    }
    Font font;
    EXPECT_FALSE(build_font(font, nullptr, 128, 128));
}

// Checks single pixels at the edges and corners of the shape, then counts the colours over the
// whole picture.
TEST(Pointer, BuiltInArrow) {
    Pointer pointer;
    use_builtin_pointer(pointer);
    ASSERT_EQ(pointer.width, 12);
    ASSERT_EQ(pointer.height, 17);
    ASSERT_EQ(pointer.pixels.size(), 12u * 17u);
    const auto at = [&](int x, int y) { return pointer.pixels[static_cast<std::size_t>(y) * 12 + x]; };
    EXPECT_EQ(at(0, 0), 0xFF552200u);  // the hot spot is outline
    EXPECT_EQ(at(1, 0), 0u);
    EXPECT_EQ(at(1, 2), 0xFFEEAA00u);
    EXPECT_EQ(at(9, 9), 0xFF552200u);
    EXPECT_EQ(at(10, 10), 0xFF552200u);
    EXPECT_EQ(at(11, 10), 0u);
    EXPECT_EQ(at(3, 12), 0u);
    EXPECT_EQ(at(6, 16), 0xFF552200u);
    EXPECT_EQ(at(7, 16), 0xFF552200u);
    EXPECT_EQ(at(0, 16), 0u);
    // Counting each kind checks every row at once: 43 outline, 54 fill, the rest clear.
    int outline = 0, fill = 0, clear = 0;
    for (const std::uint32_t p : pointer.pixels) {
        // A comparison counts as 0 or 1, so each sum is a number of pixels. If the three add up to
        // 204, no other colour occurs; with 43 and 54 fixed, 107 must be clear.
        outline += p == 0xFF552200u;
        fill += p == 0xFFEEAA00u;
        clear += p == 0u;
    }
    EXPECT_EQ(outline + fill + clear, 12 * 17);
    EXPECT_EQ(outline, 43);
    EXPECT_EQ(fill, 54);
}

// Each test first writes its files into the folder and then calls load, which reads them through
// the engine. The results are read from the engine afterwards.
class FontLoad : public ::testing::Test {
protected:
    // Runs the start-up load on a game fiber, as a fatal error must be raised
    // from one in tests; returns the fatal message or "".
    std::string load(std::uint32_t seed = 0x1234) {
        // The EXPECT is evaluated only if the load returns. After a fatal error the fiber stays
        // parked inside the load, run_in_fiber comes back, and the message is what the test has to
        // judge.
        test::run_in_fiber(*engine_, [seed](Engine& e) { EXPECT_TRUE(load_font_and_pointer(e, seed)); });
        return engine_->fatal.raised ? std::string(engine_->fatal.message) : std::string();
    }
    // Composes the expected message with the program's own function, so tests compare the whole
    // text without repeating it. MissingFontIsFatal also spells one message out, which would
    // reveal a fault common to both sides.
    std::string fatal_text(const char* message) {
        char text[kFatalMessageSize];
        compose_fatal_text(text, sizeof text, "", "font.png", message);
        return text;
    }

    // Must be declared before the engine, whose initialiser asks it for the data path.
    test::TempFolder folder_;
    std::unique_ptr<Engine> engine_ = test::make_engine(folder_.data_path());
};

TEST_F(FontLoad, FontAndPointerPicture) {
    ASSERT_TRUE(folder_.write_png("font.png", 128, 128, font_picture(128, 128)));
    // Six pixels for a 2x3 picture, with alpha of 0, 0x7F, 0x80 and 0xFF. They must arrive
    // unchanged, which shows that the pointer keeps its colours and is not reduced to ink like the
    // font.
    const std::vector<std::uint32_t> arrow = {0xFF010203, 0x00000000, 0x80FFFFFF, 0xFF102030, 0x7F000000, 0xFFABCDEF};
    ASSERT_TRUE(folder_.write_png("pointer.png", 2, 3, arrow));
    EXPECT_EQ(load(0x1234), "");
    expect_glyphs(engine_->rt.font);
    EXPECT_EQ(engine_->rt.pointer.width, 2);
    EXPECT_EQ(engine_->rt.pointer.height, 3);
    EXPECT_EQ(engine_->rt.pointer.pixels, arrow);
    EXPECT_EQ(engine_->rt.random.state, 0x1235u) << "seeded with bit 0 set";
}

TEST_F(FontLoad, WithoutPointerPictureTheArrowIsUsed) {
    ASSERT_TRUE(folder_.write_png("font.png", 130, 140, font_picture(130, 140)));
    EXPECT_EQ(load(0xABCD0000), "");
    expect_glyphs(engine_->rt.font);
    EXPECT_EQ(engine_->rt.pointer.width, 12);
    EXPECT_EQ(engine_->rt.pointer.height, 17);
    // An even seed shows the forced low bit: 0xABCD0000 becomes 0xABCD0001.
    EXPECT_EQ(engine_->rt.random.state, 0xABCD0001u);
}

// A pointer picture that can't be decoded is no error: the load still succeeds, and the width of
// 12 is that of the built-in arrow. The same damage to the font is fatal, as tested below.
TEST_F(FontLoad, UnreadablePointerPictureGivesTheArrow) {
    ASSERT_TRUE(folder_.write_png("font.png", 128, 128, font_picture(128, 128)));
    folder_.write("pointer.png", "not a picture");
    EXPECT_EQ(load(), "");
    EXPECT_EQ(engine_->rt.pointer.width, 12);
}

// Nothing is written to the folder, so the font is the first thing found missing.
TEST_F(FontLoad, MissingFontIsFatal) {
    EXPECT_EQ(load(), fatal_text(kMissingFileMessage));
    EXPECT_EQ(std::string(engine_->fatal.message), "Can't find this file:\n\ndata/font.png\n\nUnzip the whole Quobble folder first; "
                                      "the data folder must stay next to Quobble.exe.");
}

TEST_F(FontLoad, FontThatIsNoPictureIsFatal) {
    folder_.write("font.png", "BM not a PNG");
    EXPECT_EQ(load(), fatal_text(kBadPictureMessage));
}

// One side at a time is a pixel short while the other is ample, so both width and height must be
// checked. These are readable pictures and so give the size message, not the one for a bad
// picture.
TEST_F(FontLoad, SmallFontIsFatal) {
    for (const auto& [w, h] : {std::pair{127, 200}, std::pair{200, 127}}) {
        // The previous round leaves a fatal error raised on its engine; a new one makes sure the
        // message comes from this round's picture.
        engine_ = test::make_engine(folder_.data_path());
        ASSERT_TRUE(folder_.write_png("font.png", w, h, font_picture(w, h)));
        EXPECT_EQ(load(), fatal_text(kFontSizeMessage)) << w << "x" << h;
    }
}

}  // namespace
}  // namespace quobble
