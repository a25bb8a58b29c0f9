// Composition of the displayed frame.
#include "runtime/compose.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime_fixture.h"

namespace quobble::test {
namespace {

// These tests set up a scene directly in the runtime, compose it into a 320x200 frame and read
// single colours back. The cases pin down the layer order: screen 1 at the bottom, sprites over it
// by rising number, then the fade over both, and the pointer last and unfaded. The final test runs
// random scenes against a slow composer written from the same rules, so it covers combinations
// that the small cases leave out.
class ComposeTest : public RuntimeTest {
protected:
    // The filler has a non-zero top byte, which no expected colour has, so a pixel the composer
    // fails to write cannot pass.
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kFramePixels, 0xDEADBEEF);

    void compose() { compose_frame(rt, frame.data()); }
    // Rows are 320 pixels apart. Nothing is checked, so x must be 0..319 and y 0..199.
    std::uint32_t at(int x, int y) const { return frame[static_cast<std::size_t>(y * 320 + x)]; }

    // The pixel count is not compared with width x height, which lets a test pass a short table.
    // The position comes from set_mouse_state, not from here.
    void set_pointer(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels) {
        rt.pointer.width = width;
        rt.pointer.height = height;
        rt.pointer.pixels = std::move(pixels);
        rt.pointer.shown = true;
    }
};

TEST_F(ComposeTest, ShowsScreenOneWhicheverScreenIsCurrent) {
    fill_screen(0, 0x111111);
    fill_screen(1, 0x222222);
    fill_screen(2, 0x333333);
    // Three different colours and a current screen other than 1 make a composer that follows the
    // current screen fail.
    rt.screens.current = 0;
    compose();
    for (std::uint32_t p : frame) ASSERT_EQ(p, 0x222222u);
}

TEST_F(ComposeTest, SpritesAreClippedPixelByPixel) {
    // Each pixel of the 20x20 image names its own column and row, counted from 1.
    std::vector<std::uint32_t> pixels;
    // Counting from 1 keeps every image pixel apart from the background 0: column 11 of row 1 is
    // 0x0B01.
    for (std::uint32_t y = 1; y <= 20; ++y) {
        for (std::uint32_t x = 1; x <= 20; ++x) pixels.push_back(kOpaque | x << 8 | y);
    }
    const std::int32_t k = add_frame(make_image(20, 20, pixels));
    // At x = -10 the sprite spans -10..9, so image columns 11..20 remain. At y = 195 the second
    // spans 195..214, so image rows 1..5 remain.
    show_sprite(rt, 0, -10, 50, k);
    show_sprite(rt, 1, 100, 195, k);
    compose();
    // Only columns 10.. of the first, only rows 0..4 of the second.
    EXPECT_EQ(at(0, 50), 11u << 8 | 1u);
    EXPECT_EQ(at(9, 69), 20u << 8 | 20u);
    EXPECT_EQ(at(10, 50), 0u);
    EXPECT_EQ(at(100, 195), 1u << 8 | 1u);
    EXPECT_EQ(at(119, 199), 20u << 8 | 5u);
    EXPECT_EQ(at(100, 194), 0u);
    // The count catches stray pixels that the probes miss, such as a clipped row running on into
    // its neighbour: 200 + 100 = 300.
    int drawn = 0;
    for (std::uint32_t p : frame) drawn += p != 0;
    EXPECT_EQ(drawn, 10 * 20 + 20 * 5);
}

TEST_F(ComposeTest, SpritesWithoutAFrameImageAreNotDrawn) {
    const std::int32_t k = add_frame(make_image(8, 8, kOpaque | 0xFFFFFF));
    add_frame(Image{});  // loaded with height 0
    for (std::int32_t frame_number : {0, -1, k + 1, k + 2, 65}) {
        show_sprite(rt, 3, 0, 0, frame_number);
        compose();
        EXPECT_EQ(at(0, 0), 0u) << "frame " << frame_number;
    }
    // Frame k would paint (0, 0) white, so only the hiding can keep it black.
    show_sprite(rt, 3, 0, 0, k);
    hide_sprite(rt, 3);
    compose();
    EXPECT_EQ(at(0, 0), 0u);
}

TEST_F(ComposeTest, HigherSpritesCoverLowerOnesAndTransparencyIsBinary) {
    // The three alphas are 255, 128 and 127: fully opaque, the lowest that is drawn and the
    // highest that is skipped.
    const std::int32_t red = add_frame(make_image(4, 4, 0xFFFF0000));
    const std::int32_t green = add_frame(make_image(4, 4, 0x8000FF00));
    const std::int32_t ghost = add_frame(make_image(4, 4, 0x7F0000FF));
    // Sprite 9 is shown before sprite 2, so the result must come from the sprite number and not
    // from the order of the calls.
    show_sprite(rt, 9, 10, 10, red);
    show_sprite(rt, 2, 12, 10, green);
    show_sprite(rt, 15, 10, 10, ghost);
    compose();
    EXPECT_EQ(at(11, 11), 0xFF0000u);  // sprite 9 over sprite 2
    // Column 13 lies in both red (10..13) and green (12..15). The ghost has the highest number
    // there, yet leaves red untouched.
    EXPECT_EQ(at(13, 11), 0xFF0000u);
    EXPECT_EQ(at(15, 11), 0x00FF00u);
    EXPECT_EQ(at(16, 11), 0u);
}

TEST_F(ComposeTest, FadeDarkensEveryComponentWithAFloor) {
    const std::uint32_t colours[] = {0xFFFFFF, 0x101010, 0x112233, 0x000000, 0x11FF12};
    for (int i = 0; i < 5; ++i) rt.screens.pixels[1][i] = colours[i];
    // One step takes 17 (0x11) off each component: 0xFF becomes 0xEE, and 0x10 stops at 0 instead
    // of borrowing from its neighbour.
    rt.screens.fade.step = 1;
    compose();
    EXPECT_EQ(at(0, 0), 0xEEEEEEu);
    EXPECT_EQ(at(1, 0), 0x000000u);
    EXPECT_EQ(at(2, 0), 0x001122u);
    EXPECT_EQ(at(3, 0), 0x000000u);
    EXPECT_EQ(at(4, 0), 0x00EE01u);
    rt.screens.fade.step = 8;  // 136 off each component
    compose();
    // 255 - 136 = 119 = 0x77. The fade starts from the screen's own pixels each time; fading the
    // previous frame again would give 0x66.
    EXPECT_EQ(at(0, 0), 0x777777u);
    EXPECT_EQ(at(4, 0), 0x007700u);
}

TEST_F(ComposeTest, FullFadeIsBlackExceptThePointer) {
    fill_screen(1, 0xFFFFFF);
    const std::int32_t k = add_frame(make_image(30, 30, 0xFFFFFFFF));
    show_sprite(rt, 0, 0, 0, k);
    set_pointer(2, 1, {0xFFEEAA00, 0xFF552200});
    set_mouse_state(rt, 5, 6, 0);
    // 15 x 17 = 255, so even a white component reaches 0.
    rt.screens.fade.step = 15;
    compose();
    int lit = 0;
    for (std::uint32_t p : frame) lit += p != 0;
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(at(5, 6), 0xEEAA00u);
    EXPECT_EQ(at(6, 6), 0x552200u);
}

TEST_F(ComposeTest, PointerFollowsTheAlphaRuleAndIsClipped) {
    fill_screen(1, 0x0000FF);
    // At x = 318 the third column falls on 320 and is cut off, so entries 2 and 5 must not appear,
    // nor wrap into the next row.
    set_pointer(3, 2, {0x7FFFFFFF, 0x80FFFFFF, 0xFF123456, 0x00000000, 0xC0ABCDEF, 0x7F000000});
    set_mouse_state(rt, 318, 198, 0);
    compose();
    EXPECT_EQ(at(318, 198), 0x0000FFu);  // alpha 127
    EXPECT_EQ(at(319, 198), 0xFFFFFFu);  // alpha 128, written opaque
    EXPECT_EQ(at(318, 199), 0x0000FFu);
    EXPECT_EQ(at(319, 199), 0xABCDEFu);

    rt.pointer.shown = false;
    // The same buffer is composed again, so the background must overwrite the pointer pixels left
    // from the last frame.
    compose();
    EXPECT_EQ(at(319, 198), 0x0000FFu);
    rt.pointer.shown = true;
    rt.pointer.height = 0;
    compose();
    EXPECT_EQ(at(319, 198), 0x0000FFu);
    // A pixel table shorter than the stated size is not read at all.
    set_pointer(3, 3, {0xFFFFFFFF});
    compose();
    EXPECT_EQ(at(319, 198), 0x0000FFu);
}

// The composer as the display rules state it, the slow way: every layer
// pixel by pixel with its own bounds checks.
std::vector<std::uint32_t> reference_compose(const Runtime& rt) {
    std::vector<std::uint32_t> out(rt.screens.pixels[1], rt.screens.pixels[1] + kScreenPixels);
    // Wide coordinates keep x0 + i from overflowing for far-off sprites. A drawn pixel loses its
    // alpha byte.
    auto draw = [&](const std::uint32_t* pixels, int width, int height, long long x0, long long y0) {
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                const long long x = x0 + i, y = y0 + j;
                if (x < 0 || x > 319 || y < 0 || y > 199) continue;
                const std::uint32_t p = pixels[j * width + i];
                if ((p >> 24) >= 128) out[static_cast<std::size_t>(y * 320 + x)] = p & 0xFFFFFF;
            }
        }
    };
    for (const Sprite& sprite : rt.sprites.sprites) {
        if (!sprite.shown || sprite.frame < 1 || sprite.frame > rt.screens.frame_count) continue;
        const Image& image = rt.screens.frames[sprite.frame];
        if (image.height > 0) draw(image.pixels, image.width, image.height, sprite.x, sprite.y);
    }
    // Signed arithmetic lets a component fall below 0, where it can be seen and raised to 0.
    const int amount = 17 * rt.screens.fade.step;
    for (std::uint32_t& p : out) {
        int r = static_cast<int>(p >> 16 & 0xFF) - amount, g = static_cast<int>(p >> 8 & 0xFF) - amount,
            b = static_cast<int>(p & 0xFF) - amount;
        p = static_cast<std::uint32_t>((r < 0 ? 0 : r) << 16 | (g < 0 ? 0 : g) << 8 | (b < 0 ? 0 : b));
    }
    // Drawn after the fade loop, so the pointer keeps its colours. The table's size is not checked
    // here: callers must supply width x height pixels.
    if (rt.pointer.shown && rt.pointer.height > 0) {
        draw(rt.pointer.pixels.data(), rt.pointer.width, rt.pointer.height, rt.input.snapshot.mouse_x,
             rt.input.snapshot.mouse_y);
    }
    return out;
}

TEST_F(ComposeTest, MatchesTheSlowReferenceOnRandomScenes) {
    // The fixed seed gives a build the same scenes on each run, so a reported scene number can be
    // replayed.
    std::mt19937 random(1234);
    auto random_pixel = [&] { return static_cast<std::uint32_t>(random()); };
    for (int f = 0; f < 10; ++f) {
        const int width = 1 + static_cast<int>(random() % 70), height = 1 + static_cast<int>(random() % 70);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
        for (auto& p : pixels) p = random_pixel();
        add_frame(make_image(width, height, pixels));
    }
    std::vector<std::uint32_t> pointer(12 * 17);
    for (auto& p : pointer) p = random_pixel();
    set_pointer(12, 17, pointer);
    for (int scene = 0; scene < 40; ++scene) {
        for (auto& p : rt.screens.pixels[1]) p = random_pixel() & 0xFFFFFF;
        for (int n = 0; n < kSpriteCount; ++n) {
            // x runs from -80 to 379 and y from -80 to 259. With images of at most 70 pixels,
            // sprites can lie wholly outside on each side. Frame numbers 0 and 11 name no loaded
            // image.
            show_sprite(rt, n, static_cast<int>(random() % 460) - 80, static_cast<int>(random() % 340) - 80,
                        static_cast<int>(random() % 12));
            if (random() % 4 == 0) hide_sprite(rt, n);
        }
        rt.screens.fade.step = static_cast<std::int32_t>(random() % 16);
        rt.pointer.shown = random() % 4 != 0;
        set_mouse_state(rt, static_cast<int>(random() % 320), static_cast<int>(random() % 200), 0);
        compose();
        ASSERT_EQ(frame, reference_compose(rt)) << "scene " << scene;
    }
}

}  // namespace
}  // namespace quobble::test
