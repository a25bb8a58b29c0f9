// Window scale, window position, letterbox and mouse mapping.
#include "runtime/display.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace quobble {
namespace {

// These tests check the display arithmetic on plain numbers, with no window or runtime: the scale
// for a work area, the centred window position, the 16:10 picture rectangle inside a client area,
// and the way from client to frame coordinates. The rectangle from compute_letterbox is what
// map_mouse takes, so the later tests pass one into the other. Divisions truncate toward zero
// throughout, and many expected values depend on it.
TEST(DisplayScale, WorkAreaThresholds) {
    struct Case {
        std::int32_t width, height, scale;
    };
    // The pairs sit on both sides of each threshold. Width and height must both reach it:
    // 1359x2000 stays at 3 and 720x499 at 1. Empty and negative areas still give 1.
    for (const Case c : {Case{1366, 728, 3}, Case{1360, 900, 4}, Case{719, 900, 1}, Case{1039, 699, 2},
                         Case{1040, 700, 3}, Case{1359, 2000, 3}, Case{720, 500, 2}, Case{720, 499, 1},
                         Case{1920, 1040, 4}, Case{0, 0, 1}, Case{-5, 3000, 1}}) {
        EXPECT_EQ(display_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST(CentreWindow, TruncatesTowardZero) {
    struct Case {
        std::int32_t left, top, width, height, outer_width, outer_height, x, y;
    };
    // The offset is half the spare space, added to the area's origin: 40 + (728 - 639) / 2 = 40 +
    // 44 = 84.
    for (const Case c : {Case{0, 0, 1920, 1040, 1296, 839, 312, 100}, Case{0, 40, 1366, 728, 977, 639, 194, 84},
                         Case{-1280, 0, 1280, 1024, 1296, 839, -1288, 92},
                         // Larger than the work area: -3 / 2 is -1, not -2.
                         Case{100, 100, 100, 100, 103, 105, 99, 98}}) {
        const WindowPosition position =
            centre_window(c.left, c.top, c.width, c.height, c.outer_width, c.outer_height);
        EXPECT_EQ(position.x, c.x) << c.outer_width << " in " << c.width;
        EXPECT_EQ(position.y, c.y) << c.outer_height << " in " << c.height;
    }
}

struct LetterboxCase {
    std::int32_t client_width, client_height;
    // Right and bottom are exclusive, so right - left is the width.
    Letterbox expected;
};

class LetterboxCases : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxCases, Rectangle) {
    const LetterboxCase c = GetParam();
    const Letterbox box = compute_letterbox(c.client_width, c.client_height);
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.bottom, c.expected.bottom);
}

// The tighter side sets the size. For 300x400 the height is 300 * 200 / 320 = 187 and the top (400
// - 187) / 2 = 106. A side that truncates to 0 is raised to 1, as for 1x1.
INSTANTIATE_TEST_SUITE_P(
    Examples, LetterboxCases,
    ::testing::Values(LetterboxCase{960, 600, {0, 0, 960, 600}},
                      LetterboxCase{1000, 700, {20, 50, 980, 650}},   // 1000x625 snapped to 3x
                      LetterboxCase{1250, 800, {0, 9, 1250, 790}},    // 3x would fill only 77 %
                      LetterboxCase{640, 400, {0, 0, 640, 400}},
                      LetterboxCase{1920, 1080, {160, 40, 1760, 1040}},  // 1728x1080 snapped to 5x
                      LetterboxCase{1, 1, {0, 0, 1, 1}},
                      LetterboxCase{0, 0, {0, 0, 1, 1}},
                      LetterboxCase{300, 400, {0, 106, 300, 293}},     // narrower than the frame
                      LetterboxCase{319, 199, {0, 0, 318, 199}},
                      LetterboxCase{2000, 3, {998, 0, 1002, 3}},       // a thin strip: 4x3
                      LetterboxCase{3, 2000, {0, 999, 3, 1000}}));     // 3x1

TEST(Letterbox, AlwaysInsideCentredAndSixteenByTen) {
    for (std::int32_t cw = 1; cw <= 2600; cw += 7) {
        for (std::int32_t ch = 1; ch <= 1700; ch += 5) {
            const Letterbox box = compute_letterbox(cw, ch);
            const std::int32_t w = box.right - box.left, h = box.bottom - box.top;
            ASSERT_GE(w, 1);
            ASSERT_GE(h, 1);
            ASSERT_LE(box.right, cw) << cw << "x" << ch;
            ASSERT_LE(box.bottom, ch) << cw << "x" << ch;
            // An odd spare pixel goes to the right or the bottom: 41 spare columns split into 20
            // and 21.
            ASSERT_EQ(box.left, (cw - w) / 2);
            ASSERT_EQ(box.top, (ch - h) / 2);
            // One side is derived from the other by truncation (or both are
            // an exact multiple), so the ratio is 16:10 within one pixel.
            if (w > 1 && h > 1) {
                // Either direction may be the derived one. 318x199 fits only the second: 199 * 320
                // / 200 = 318, while 318 * 200 / 320 = 198. Sides of 1 are left out because
                // raising them to 1 breaks the ratio.
                ASSERT_TRUE(h == w * 200 / 320 || w == h * 320 / 200) << cw << "x" << ch << " -> " << w << "x" << h;
            }
            // It touches the client on at least one side unless it was snapped.
            const bool snapped = w % 320 == 0 && h == w / 320 * 200;
            if (!snapped) {
                ASSERT_TRUE(w == cw || h == ch) << cw << "x" << ch;
            }
        }
    }
}

TEST(MapMouse, Examples) {
    std::int32_t x = 0, y = 0;
    const Letterbox exact{0, 0, 960, 600};
    // 959 * 320 / 960 is 319.67, cut to 319, so the last client pixel stays inside the frame.
    ASSERT_TRUE(map_mouse(exact, 959, 599, &x, &y));
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
    ASSERT_TRUE(map_mouse(exact, 0, 0, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Outside the picture the mapping goes on, truncating toward zero.
    const Letterbox margins{20, 50, 980, 650};
    // (10 - 20) * 320 / 960 = -3.33 and (10 - 50) * 200 / 600 = -13.33. Rounding down would give
    // -4 and -14.
    ASSERT_TRUE(map_mouse(margins, 10, 10, &x, &y));
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, -13);
    ASSERT_TRUE(map_mouse(margins, 999, 699, &x, &y));
    EXPECT_EQ(x, 326);
    EXPECT_EQ(y, 216);
}

TEST(MapMouse, EveryClientPixelOfAThreefoldBoxMapsToItsFramePixel) {
    const Letterbox box = compute_letterbox(1000, 700);
    for (std::int32_t fy = 0; fy < 200; ++fy) {
        for (std::int32_t fx = 0; fx < 320; ++fx) {
            // The box is 960x600 at (20, 50). r walks the diagonal of each 3x3 block, trying every
            // column and row offset once.
            for (std::int32_t r = 0; r < 3; ++r) {
                std::int32_t x = -1, y = -1;
                ASSERT_TRUE(map_mouse(box, box.left + 3 * fx + r, box.top + 3 * fy + r, &x, &y));
                ASSERT_EQ(x, fx);
                ASSERT_EQ(y, fy);
            }
        }
    }
}

TEST(MapMouse, AnEmptyBoxLeavesThePositionAlone) {
    std::int32_t x = 160, y = 100;
    // No width and no height, no width alone, and a height of -1. Each must be refused before it
    // becomes a divisor, with the outputs left as they were.
    for (const Letterbox box : {Letterbox{0, 0, 0, 0}, Letterbox{10, 10, 10, 50}, Letterbox{10, 10, 50, 9}}) {
        EXPECT_FALSE(map_mouse(box, 5, 5, &x, &y));
        EXPECT_EQ(x, 160);
        EXPECT_EQ(y, 100);
    }
}

// The window's pixels drawn by the host itself, for client areas of exact,
// stretched, narrow and wide letterboxes.
class StretchFrame : public ::testing::TestWithParam<LetterboxCase> {
protected:
    static std::vector<std::uint32_t> random_frame(unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::uint32_t> frame(320 * 200);
        for (std::uint32_t& pixel : frame) pixel = random() & 0xFFFFFFu;
        return frame;
    }
    std::int32_t width() const { return GetParam().client_width; }
    std::int32_t height() const { return GetParam().client_height; }
    Letterbox box() const { return compute_letterbox(width(), height()); }
    // A client area two pixels wider per row than it shows, as surfaces may be.
    std::vector<std::uint32_t> buffer = std::vector<std::uint32_t>(std::size_t(width() + 2) * height(), 0xABCDEFu);
    ClientPixels client() { return ClientPixels{buffer.data(), width(), height(), width() + 2}; }
    std::uint32_t at(std::int32_t x, std::int32_t y) const { return buffer[std::size_t(y) * (width() + 2) + x]; }
};

// Every pixel in the letterbox shows the frame pixel a click there lands on;
// the margins are black.
TEST_P(StretchFrame, WholeFrameShowsWhatTheMouseMapsTo) {
    const std::vector<std::uint32_t> frame = random_frame(1);
    fill_margins(box(), client());
    const Letterbox drawn = stretch_frame_box(frame.data(), box(), Box{0, 0, 320, 200}, client());
    EXPECT_TRUE(drawn.left == box().left && drawn.top == box().top && drawn.right == box().right &&
                drawn.bottom == box().bottom);
    for (std::int32_t y = 0; y < height(); ++y) {
        for (std::int32_t x = 0; x < width(); ++x) {
            const bool inside = x >= box().left && x < box().right && y >= box().top && y < box().bottom;
            std::int32_t fx = -1, fy = -1;
            ASSERT_TRUE(map_mouse(box(), x, y, &fx, &fy));
            ASSERT_EQ(at(x, y), inside ? frame[std::size_t(fy) * 320 + fx] : 0u) << x << "," << y;
        }
    }
}

// A box of a new frame stretched over the old one's picture gives what the
// whole new frame's stretch gives inside the client rectangle it returns,
// which holds exactly the client pixels that fall on the box, and leaves
// every other pixel as it was.
TEST_P(StretchFrame, ABoxChangesExactlyItsOwnPixels) {
    const std::vector<std::uint32_t> before = random_frame(2);
    const std::vector<std::uint32_t> after = random_frame(3);
    std::mt19937 random(4);
    for (int round = 0; round < 12; ++round) {
        std::int32_t x1 = std::int32_t(random() % 320), x2 = std::int32_t(random() % 321);
        std::int32_t y1 = std::int32_t(random() % 200), y2 = std::int32_t(random() % 201);
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        fill_margins(box(), client());
        stretch_frame_box(before.data(), box(), Box{0, 0, 320, 200}, client());
        const Letterbox drawn = stretch_frame_box(after.data(), box(), Box{x1, y1, x2, y2}, client());
        for (std::int32_t y = 0; y < height(); ++y) {
            for (std::int32_t x = 0; x < width(); ++x) {
                std::int32_t fx = -1, fy = -1;
                map_mouse(box(), x, y, &fx, &fy);
                const bool in_picture = x >= box().left && x < box().right && y >= box().top && y < box().bottom;
                const bool on_box = in_picture && fx >= x1 && fx < x2 && fy >= y1 && fy < y2;
                const bool in_drawn = x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
                ASSERT_EQ(in_drawn, on_box) << x << "," << y << " box " << x1 << "," << y1 << "-" << x2 << "," << y2;
                const std::uint32_t expected =
                    !in_picture ? 0u : (on_box ? after : before)[std::size_t(fy) * 320 + fx];
                ASSERT_EQ(at(x, y), expected) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ClientAreas, StretchFrame,
                         ::testing::Values(LetterboxCase{960, 600, {}}, LetterboxCase{1000, 700, {}},
                                           LetterboxCase{1366, 728, {}}, LetterboxCase{341, 260, {}},
                                           LetterboxCase{1200, 333, {}}, LetterboxCase{331, 207, {}}));

}  // namespace
}  // namespace quobble
