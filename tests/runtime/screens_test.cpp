// Screens, pictures, boxes, frame stamps and the fade.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/screens.h"
#include "runtime_fixture.h"

namespace quobble::test {
namespace {

using ScreensTest = RuntimeTest;

// Checks that Screen s holds `inside` exactly on the inclusive rectangle and
// `outside` everywhere else.
void expect_rectangle(const Runtime& rt, std::int32_t s, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, std::uint32_t inside, std::uint32_t outside) {
    // Mismatches are counted and checked once, so a wrong fill gives one failure message instead
    // of one for each of the 64000 pixels.
    int wrong = 0;
    for (std::int32_t y = 0; y < kScreenHeight; ++y) {
        for (std::int32_t x = 0; x < kScreenWidth; ++x) {
            // Both edges are inclusive, so corners 0, 0, -1, -1 contain no pixel. Callers pass
            // those to check that the whole Screen holds `outside`.
            const bool in = x >= left && x <= right && y >= top && y <= bottom;
            if (rt.screens.pixels[s][y * kScreenWidth + x] != (in ? inside : outside)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "rectangle " << left << "," << top << " - " << right << "," << bottom;
}

TEST_F(ScreensTest, ClearScreenWipesSelectsAndHomesTheCursor) {
    fill_screen(0, 0x123456);
    // Screen 1 is painted but not cleared, so a wipe that ran past the end of Screen 0 would show
    // up in it.
    fill_screen(1, 0x654321);
    rt.text.column = 7;
    rt.text.row = 9;
    clear_screen(rt, 0);
    expect_rectangle(rt, 0, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(pixel(1, 5, 5), 0x654321u);
    EXPECT_EQ(rt.screens.current, 0);
    EXPECT_EQ(rt.text.column, 0);
    EXPECT_EQ(rt.text.row, 0);
}

TEST_F(ScreensTest, OutOfRangeScreenNumbersChangeNothing) {
    fill_screen(1, 0x111111);
    rt.screens.current = 2;
    rt.text.column = 3;
    // 3 is the first number past the last Screen, -1 the first below Screen 0. The bad number is
    // used as the source and then as the target of copy_box, since either one alone must stop the
    // copy.
    for (std::int32_t s : {3, -1, 1000}) {
        clear_screen(rt, s);
        select_screen(rt, s);
        copy_box(rt, s, Box{0, 0, 10, 10}, 1, Point{0, 0});
        copy_box(rt, 1, Box{0, 0, 10, 10}, s, Point{0, 0});
    }
    EXPECT_EQ(rt.screens.current, 2);
    EXPECT_EQ(rt.text.column, 3);
    EXPECT_EQ(pixel(1, 0, 0), 0x111111u);
}

TEST_F(ScreensTest, SelectScreenKeepsTheCursorAndPixels) {
    fill_screen(2, 0x222222);
    rt.text.column = 5;
    rt.text.row = 6;
    select_screen(rt, 2);
    EXPECT_EQ(rt.screens.current, 2);
    EXPECT_EQ(rt.text.column, 5);
    EXPECT_EQ(rt.text.row, 6);
    EXPECT_EQ(pixel(2, 0, 0), 0x222222u);
}

struct PictureCase {
    std::int32_t width;
    std::int32_t height;
};

// TEST_P needs a fixture that also has the parameter interface; deriving from both gives the test
// `rt` and its helpers together with GetParam.
class ShowPictureSizes : public RuntimeTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ShowPictureSizes, CopiesTheTopLeftCornerAndBlacksTheRest) {
    const PictureCase size = GetParam();
    // Each pixel encodes its own position, and an alpha that must be dropped
    // (zero alpha included: a picture is copied whole).
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < size.height; ++y) {
        for (std::int32_t x = 0; x < size.width; ++x) {
            // x sits in bits 12 and up, y in the low 12 bits, and neither reaches the other or the
            // alpha byte at sizes up to 500 by 300. Pixel (3, 2) gets alpha 3 * 7 + 2 = 23, so it
            // is stored as 0x17003002 and must appear on the Screen as 0x003002.
            pixels.push_back(static_cast<std::uint32_t>((x * 7 + y) & 0xFF) << 24 |
                             static_cast<std::uint32_t>(x) << 12 | static_cast<std::uint32_t>(y));
        }
    }
    load_picture(4, make_image(size.width, size.height, pixels));
    // The Screen starts out non-black, so black outside the picture proves that those pixels were
    // written and not merely left alone.
    fill_screen(2, 0xABCDEF);
    show_picture(rt, 4, 2);
    int wrong = 0;
    for (std::int32_t y = 0; y < kScreenHeight; ++y) {
        for (std::int32_t x = 0; x < kScreenWidth; ++x) {
            const bool covered = x < size.width && y < size.height;
            const std::uint32_t expected = covered ? (static_cast<std::uint32_t>(x) << 12 | static_cast<std::uint32_t>(y)) : 0u;
            if (pixel(2, x, y) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rt.screens.current, 2);
}

// The sizes are larger than the Screen both ways, smaller both ways, an exact fit, one column that
// is too tall and one row that is too wide. The last two make sure width and height are clipped
// independently.
INSTANTIATE_TEST_SUITE_P(Sizes, ShowPictureSizes,
                         ::testing::Values(PictureCase{400, 300}, PictureCase{100, 50}, PictureCase{320, 200},
                                           PictureCase{1, 250}, PictureCase{500, 1}));

TEST_F(ScreensTest, ShowPictureIgnoresEmptySlotsAndBadNumbers) {
    // Slot 0 holds a real picture, so the call with Screen 3 below can be refused only because of
    // its Screen number.
    load_picture(0, make_image(10, 10, kOpaque | 0x00FF00));
    fill_screen(1, 0x333333);
    fade_out(rt, 2);
    tick_update(rt);
    tick_update(rt);
    // After two ticks at two per step the fade is active at step 1. A picture shown on Screen 1
    // would end that fade, so comparing with this copy shows that a refused call stops before
    // touching it.
    const Fade before = rt.screens.fade;
    // Screen 0 is selected because a successful call would select its target, Screen 1, and the
    // change would be seen.
    rt.screens.current = 0;
    show_picture(rt, 3, 1);   // slot 3 was never loaded
    show_picture(rt, 16, 1);  // no such slot
    show_picture(rt, -1, 1);
    show_picture(rt, 0, 3);   // no such Screen
    EXPECT_EQ(pixel(1, 0, 0), 0x333333u);
    EXPECT_EQ(rt.screens.current, 0);
    EXPECT_EQ(rt.screens.fade.step, before.step);
    EXPECT_EQ(rt.screens.fade.active, before.active);
    EXPECT_EQ(rt.screens.fade.countdown, before.countdown);
}

TEST_F(ScreensTest, OnlyTheShownScreenRestoresBrightness) {
    load_picture(0, make_image(10, 10, kOpaque | 0x00FF00));
    // Screen 1 is the one whose brightness the fade governs, whichever Screen is current. Showing
    // a picture on 0 or 2, or clearing them, selects them but must leave the fade running.
    for (std::int32_t s : {0, 2}) {
        fade_out(rt, 1);
        // One tick takes the step above zero; without it a kept fade and a restored one would both
        // read step 0.
        tick_update(rt);
        show_picture(rt, 0, s);
        clear_screen(rt, s);
        EXPECT_TRUE(rt.screens.fade.active) << "Screen " << s;
        EXPECT_GT(rt.screens.fade.step, 0) << "Screen " << s;
    }
    show_picture(rt, 0, 1);
    EXPECT_FALSE(rt.screens.fade.active);
    EXPECT_EQ(rt.screens.fade.step, 0);
    EXPECT_EQ(pixel(1, 9, 9), 0x00FF00u);
}

TEST_F(ScreensTest, ClearCurrentScreenLeavesTheFadeAlone) {
    // Screen 1 is the case that matters: clear_screen on it ends the fade, while
    // clear_current_screen wipes the same pixels and homes the cursor but leaves the fade at step
    // 1.
    select_screen(rt, 1);
    fill_screen(1, 0x444444);
    fade_out(rt, 1);
    tick_update(rt);
    rt.text.column = 12;
    clear_current_screen(rt);
    expect_rectangle(rt, 1, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(rt.text.column, 0);
    EXPECT_TRUE(rt.screens.fade.active);
    EXPECT_EQ(rt.screens.fade.step, 1);
}

struct BoxCase {
    std::int32_t x1, y1, x2, y2;           // arguments
    std::int32_t left, top, right, bottom;  // filled rectangle, inclusive; empty when left > right
};

class FillBoxCases : public RuntimeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FillBoxCases, FillsBothCornersInEitherOrderClipped) {
    const BoxCase box = GetParam();
    select_screen(rt, 0);
    set_fill_color(rt, 0xFF00AA55);  // the top byte is not part of the colour
    fill_box(rt, Box{box.x1, box.y1, box.x2, box.y2});
    expect_rectangle(rt, 0, box.left, box.top, box.right, box.bottom, 0x00AA55, 0);
}

// Corners are sorted first and clipped second: {-50, 100, 20, -3} becomes x -50 to 20 and y -3 to
// 100, then 0 to 20 and 0 to 100. Boxes wholly off the Screen expect the empty rectangle 1, 1, 0,
// 0. The last box spans the whole integer range, where a width taken in 32 bits would overflow.
INSTANTIATE_TEST_SUITE_P(Boxes, FillBoxCases,
                         ::testing::Values(BoxCase{300, 190, 400, 250, 300, 190, 319, 199},
                                           BoxCase{10, 10, 5, 5, 5, 5, 10, 10},
                                           BoxCase{7, 8, 7, 8, 7, 8, 7, 8},
                                           BoxCase{-50, 100, 20, -3, 0, 0, 20, 100},
                                           BoxCase{-10, -10, -1, -1, 1, 1, 0, 0},
                                           BoxCase{320, 0, 400, 199, 1, 1, 0, 0},
                                           BoxCase{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 319, 199}));

// The copy as the runtime promises it, written the slow way: every pixel of
// the source rectangle in reading order, each bounds-checked on its own.
void reference_copy(std::vector<std::vector<std::uint32_t>>& screens, int from, int x1, int y1, int x2, int y2, int to,
                    int x, int y) {
    // The right and bottom edges are exclusive here, unlike those of fill_box, so x1 equal to x2
    // copies nothing.
    for (int sy = y1; sy < y2; ++sy) {
        for (int sx = x1; sx < x2; ++sx) {
            const int tx = x + (sx - x1);
            const int ty = y + (sy - y1);
            const bool source_on = sx >= 0 && sx < 320 && sy >= 0 && sy < 200;
            const bool target_on = tx >= 0 && tx < 320 && ty >= 0 && ty < 200;
            // When `from` and `to` are the same Screen, a later read can see an earlier write.
            // That is the promised behaviour, so the loop must not work from a snapshot of the
            // source.
            if (source_on && target_on) screens[to][ty * 320 + tx] = screens[from][sy * 320 + sx];
        }
    }
}

TEST_F(ScreensTest, CopyBoxExampleCopiesTheRightPartOfTheScreen) {
    // Each pixel holds its own index, at most 63999, so a pixel taken from the wrong place is
    // noticed and none can be mistaken for the 0xEEEEEE background.
    for (std::int32_t i = 0; i < kScreenPixels; ++i) rt.screens.pixels[2][i] = static_cast<std::uint32_t>(i);
    fill_screen(1, 0xEEEEEE);
    rt.screens.current = 0;
    // The right edge 330 is cut at the Screen's last column, 319, and the exclusive bottom edge
    // 102 makes row 101 the last one copied. Screen 0 is current and takes no part, which shows
    // that copying does not select its target.
    copy_box(rt, 2, Box{208, 0, 330, 102}, 1, Point{208, 0});
    int wrong = 0;
    for (std::int32_t y = 0; y < kScreenHeight; ++y) {
        for (std::int32_t x = 0; x < kScreenWidth; ++x) {
            const bool copied = x >= 208 && y <= 101;
            const std::uint32_t expected = copied ? static_cast<std::uint32_t>(y * 320 + x) : 0xEEEEEEu;
            if (pixel(1, x, y) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(rt.screens.current, 0);
}

TEST_F(ScreensTest, CopyBoxWithReversedCornersCopiesNothing) {
    fill_screen(0, 0x555555);
    // The cases are reversed in x, reversed in y, and of zero width. copy_box does not sort its
    // corners as fill_box does, so all three are empty.
    for (const auto& c : std::vector<std::vector<int>>{{10, 10, 5, 20}, {10, 10, 20, 5}, {10, 10, 10, 20}}) {
        copy_box(rt, 0, Box{c[0], c[1], c[2], c[3]}, 1, Point{0, 0});
    }
    expect_rectangle(rt, 1, 0, 0, -1, -1, 0, 0);
}

TEST_F(ScreensTest, OverlappingCopyOnOneScreenSmearsInReadingOrder) {
    for (std::int32_t x = 0; x < 12; ++x) rt.screens.pixels[1][x] = static_cast<std::uint32_t>(100 + x);
    // Columns 0 to 9 are read and columns 1 to 10 written, so column 11 keeps its 111. A copy that
    // protected overlapping data, as memmove does, would leave 100 to 109 in columns 1 to 10 and
    // fail here.
    copy_box(rt, 1, Box{0, 0, 10, 1}, 1, Point{1, 0});
    // Each pixel is read just after its left neighbour was overwritten with
    // the first one, so the first pixel runs along the whole span.
    for (std::int32_t x = 0; x <= 10; ++x) EXPECT_EQ(pixel(1, x, 0), 100u) << x;
    EXPECT_EQ(pixel(1, 11, 0), 111u);
}

TEST_F(ScreensTest, CopyBoxMatchesTheSlowReferenceOnRandomBoxes) {
    std::mt19937 random(20240611);
    // For x the range passes both side edges. Halved for y it gives -30 to 190, and target rows
    // can still run off the bottom, as with a box 40 rows high placed at 180.
    std::uniform_int_distribution<int> coordinate(-60, 380);
    std::uniform_int_distribution<int> screen(0, 2);
    std::vector<std::vector<std::uint32_t>> expected(3, std::vector<std::uint32_t>(kScreenPixels));
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < kScreenPixels; ++i) {
            rt.screens.pixels[s][i] = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
            expected[s][i] = rt.screens.pixels[s][i];
        }
    }
    // The Screens are not refilled between trials, so each copy works on the result of those
    // before it. The first mismatch ends the test, because later trials would only repeat the same
    // difference.
    for (int trial = 0; trial < 300; ++trial) {
        const int from = screen(random), to = screen(random);
        // The values are drawn into variables so that both copies get the same ones, and in a
        // fixed order, which C++ does not promise for calls made inside a function's argument
        // list.
        const int x1 = coordinate(random), y1 = coordinate(random) / 2;
        const int x2 = coordinate(random), y2 = coordinate(random) / 2;
        const int x = coordinate(random), y = coordinate(random) / 2;
        copy_box(rt, from, Box{x1, y1, x2, y2}, to, Point{x, y});
        reference_copy(expected, from, x1, y1, x2, y2, to, x, y);
        // All three Screens are compared, not just the target, so a stray write to another Screen
        // is caught too.
        for (int s = 0; s < 3; ++s) {
            ASSERT_TRUE(std::equal(expected[s].begin(), expected[s].end(), rt.screens.pixels[s]))
                << "trial " << trial << " copy_box(" << from << ", " << x1 << ", " << y1 << ", " << x2 << ", " << y2
                << ", " << to << ", " << x << ", " << y << ")";
        }
    }
}

TEST_F(ScreensTest, CopyBoxNearTheIntegerLimitsStaysInBounds) {
    fill_screen(0, 0x666666);
    // The box's corner INT32_MIN maps to target 0, so source pixel 0 would land at 2147483648, far
    // off the Screen and beyond 32 bits. The next two calls push the target past the right and
    // left ends in the same way: INT32_MIN + 319 is still negative.
    copy_box(rt, 0, Box{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1, Point{0, 0});
    copy_box(rt, 0, Box{0, 0, 320, 200}, 1, Point{INT32_MAX, INT32_MAX});
    copy_box(rt, 0, Box{0, 0, 320, 200}, 1, Point{INT32_MIN, INT32_MIN});
    // In none of these does a source pixel on the Screen land on the Screen.
    expect_rectangle(rt, 1, 0, 0, -1, -1, 0, 0);
    // Source and target are shifted alike, so each pixel lands on its own position. After
    // clipping, the copy covers exactly the whole Screen, which shows that large boxes are not
    // simply refused.
    copy_box(rt, 0, Box{-5, -5, 330, 210}, 1, Point{-5, -5});
    expect_rectangle(rt, 1, 0, 0, 319, 199, 0x666666, 0);
}

TEST_F(ScreensTest, DrawFrameWritesOnlyOpaquePixelsClippedToTheScreen) {
    // A 4x2 image: alpha 127 is skipped, 128 written opaque.
    const std::int32_t k = add_frame(make_image(4, 2, {0x7F111111, 0x80222222, 0xFF333333, 0x00444444,
                                                       0x80555555, 0x7F666666, 0x01777777, 0xFF888888}));
    select_screen(rt, 0);
    fill_screen(0, 0xABCDEF);
    draw_frame(rt, 10, 20, k);
    EXPECT_EQ(pixel(0, 10, 20), 0xABCDEFu);
    EXPECT_EQ(pixel(0, 11, 20), 0x222222u);
    EXPECT_EQ(pixel(0, 12, 20), 0x333333u);
    EXPECT_EQ(pixel(0, 13, 20), 0xABCDEFu);
    EXPECT_EQ(pixel(0, 10, 21), 0x555555u);
    EXPECT_EQ(pixel(0, 11, 21), 0xABCDEFu);
    EXPECT_EQ(pixel(0, 12, 21), 0xABCDEFu);
    EXPECT_EQ(pixel(0, 13, 21), 0x888888u);
    EXPECT_EQ(pixel(1, 11, 20), 0u);  // only the current Screen is drawn on

    // Over the bottom-right corner only the top-left pixel lands.
    draw_frame(rt, 318, 199, k);
    // Image columns 0 and 1 of the top row fall on x 318 and 319, and the rest lies past the
    // edges. Column 0 has alpha 127 and leaves the background; column 1 has alpha 128 and is
    // written without its alpha byte.
    EXPECT_EQ(pixel(0, 318, 199), 0xABCDEFu);  // alpha 127
    EXPECT_EQ(pixel(0, 319, 199), 0x222222u);
    // Over the top-left corner only the bottom-right pixel lands.
    draw_frame(rt, -3, -1, k);
    // Image column 3, row 1 falls at -3 + 3 = 0 and -1 + 1 = 0.
    EXPECT_EQ(pixel(0, 0, 0), 0x888888u);
}

TEST_F(ScreensTest, DrawFrameIgnoresMissingAndTransparentFrames) {
    const std::int32_t clear = add_frame(make_image(20, 20, 0x7FFFFFFF));
    add_frame(Image{});  // a frame image of height 0
    const std::int32_t solid = add_frame(make_image(20, 20, 0xFFFFFFFF));
    // Frame numbers start at 1, so `solid` is 3 and the count becomes 2. Its opaque pixels are
    // still in the table, so a draw that looked only at the table and not at the count would paint
    // the Screen.
    rt.screens.frame_count = solid - 1;  // frame `solid` exists in the table but is not loaded
    select_screen(rt, 1);
    for (std::int32_t k : {clear, 2, solid, 0, -1, 65, INT32_MAX}) draw_frame(rt, 0, 0, k);
    expect_rectangle(rt, 1, 0, 0, -1, -1, 0, 0);
    // No check follows; the call is there to run the position arithmetic at both integer limits.
    draw_frame(rt, INT32_MAX, INT32_MIN, clear);
}

TEST_F(ScreensTest, FadeReachesBlackAfterFifteenStepsOfTicks) {
    for (std::int32_t n : {1, 0, -4, 3}) {
        // Clearing Screen 1 ends the previous round's fade, so each argument starts from step 0.
        clear_screen(rt, 1);
        fade_out(rt, n);
        // Arguments below 1 behave like 1. With 3, the step becomes 1 at tick 3 and 14 at tick 42,
        // then reaches 15 at tick 45, where the fade also stops being active. The five extra ticks
        // show that the step stays at 15.
        const std::int32_t per_step = std::max(n, 1);
        for (std::int32_t tick = 1; tick <= 15 * per_step + 5; ++tick) {
            tick_update(rt);
            const std::int32_t expected = std::min(tick / per_step, 15);
            ASSERT_EQ(rt.screens.fade.step, expected) << "fade_out(" << n << "), tick " << tick;
            ASSERT_EQ(rt.screens.fade.active, tick < 15 * per_step) << "fade_out(" << n << "), tick " << tick;
        }
    }
}

TEST_F(ScreensTest, ClearingTheShownScreenStopsTheFadeButOthersDoNot) {
    fade_out(rt, 1);
    for (int i = 0; i < 5; ++i) tick_update(rt);
    clear_screen(rt, 0);
    tick_update(rt);
    // Five ticks before the clear and one after it: the fade went on counting as if Screen 0 had
    // not been touched.
    EXPECT_EQ(rt.screens.fade.step, 6);
    clear_screen(rt, 1);
    EXPECT_EQ(rt.screens.fade.step, 0);
    EXPECT_FALSE(rt.screens.fade.active);
    // Twenty ticks are more than the fifteen steps of a full fade, so one that was only paused or
    // restarted would show here.
    for (int i = 0; i < 20; ++i) tick_update(rt);
    EXPECT_EQ(rt.screens.fade.step, 0);
}

TEST_F(ScreensTest, FadeOutReportsItsArgument) {
    RecordingSink sink;
    // With no sink set the call must still work, and its argument is not delivered later: the list
    // below starts with 3.
    fade_out(rt, -2);  // no sink yet
    rt.events = &sink;
    fade_out(rt, 3);
    fade_out(rt, 0);
    // The sink gets the raw argument, so 0 arrives as 0 although the fade itself runs at one tick
    // per step.
    EXPECT_EQ(sink.fades, (std::vector<std::int32_t>{3, 0}));
}

TEST_F(ScreensTest, ResetScreensKeepsOnlyTheTickCounter) {
    fill_screen(0, 1);
    fill_screen(1, 2);
    fill_screen(2, 3);
    load_picture(5, make_image(2, 2, kOpaque));
    add_frame(make_image(2, 2, kOpaque));
    rt.screens.current = 2;
    set_fill_color(rt, 0x123456);
    fade_out(rt, 1);
    tick_update(rt);
    // Set after the tick so that the expected value does not depend on how far tick_update moved
    // the counter.
    rt.screens.tick_counter = 777;
    reset_screens(rt.screens);
    for (int s = 0; s < 3; ++s) expect_rectangle(rt, s, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(rt.screens.current, 1);
    EXPECT_FALSE(rt.screens.pictures[5].loaded);
    EXPECT_EQ(rt.screens.frame_count, 0);
    // add_frame put its image at number 1. Resetting the count alone would hide it but leave the
    // table pointing at pixels the runtime does not own, so the entry itself must be emptied too.
    EXPECT_EQ(rt.screens.frames[1].pixels, nullptr);
    EXPECT_EQ(rt.screens.fill_color, 0u);
    EXPECT_FALSE(rt.screens.fade.active);
    EXPECT_EQ(rt.screens.fade.step, 0);
    EXPECT_EQ(rt.screens.tick_counter, 777);
}

}  // namespace
}  // namespace quobble::test
