// Whether a tick brought a frame for the host to present.
#include "runtime/shown_frame.h"

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/screens.h"
#include "runtime/sprites.h"
#include "runtime_fixture.h"

namespace quobble::test {
namespace {

class ShownFrameTest : public RuntimeTest {
protected:
    ShownFrame shown;
};

// One tick's drawing after another, with whether it brings a new frame. The
// screen starts black, which is also what an unpresented frame holds: the
// first frame counts as new all the same, or a window would show nothing.
TEST_F(ShownFrameTest, NewOnlyWhenMarkedAndDifferent) {
    const std::int32_t ball = add_frame(make_image(4, 4, kOpaque | 0x00FF00u));
    struct Step {
        const char* what;
        std::function<void(Runtime&)> tick;
        bool expected_new;
    };
    const Step steps[] = {
        {"the first frame, all black", [](Runtime&) {}, true},
        {"nothing marked", [](Runtime&) {}, false},
        {"marked, drawn the same", [](Runtime& r) { clear_screen(r, 1); }, false},
        {"a box on the shown screen",
         [](Runtime& r) {
             set_fill_color(r, 0x336699);
             select_screen(r, 1);
             fill_box(r, Box{10, 10, 20, 20});
         },
         true},
        {"a box on a work screen", [](Runtime& r) { select_screen(r, 0); fill_box(r, Box{0, 0, 319, 199}); }, false},
        {"a sprite shown", [&](Runtime& r) { show_sprite(r, 3, 50, 60, ball); }, true},
        {"moved away and back within the tick",
         [&](Runtime& r) {
             show_sprite(r, 3, 90, 60, ball);
             show_sprite(r, 3, 50, 60, ball);
         },
         false},
        {"the sprite hidden", [](Runtime& r) { hide_sprite(r, 3); }, true},
    };
    for (const Step& step : steps) {
        step.tick(rt);
        const bool fresh = take_new_frame(rt, shown);
        EXPECT_EQ(fresh, step.expected_new) << step.what;
        // Whatever the answer, what is on screen is the runtime's picture.
        std::vector<std::uint32_t> expected(kFramePixels);
        compose_frame(rt, expected.data());
        EXPECT_EQ(shown.pixels, expected) << step.what;
    }
    EXPECT_EQ(shown.pixels[15 * 320 + 15], 0x336699u);
}

// A change the runtime was not told of is not composed: the mark, not the
// pixels, decides whether any work is done at all.
TEST_F(ShownFrameTest, UnmarkedDrawingIsNotComposed) {
    ASSERT_TRUE(take_new_frame(rt, shown));
    fill_screen(1, 0x123456);  // straight into the pixels, no mark
    EXPECT_FALSE(take_new_frame(rt, shown));
    EXPECT_EQ(shown.pixels[0], 0u);
    mark_display_changed(rt);
    EXPECT_TRUE(take_new_frame(rt, shown));
    EXPECT_EQ(shown.pixels[0], 0x123456u);
}

// A new frame says where it differs from the one before: each band of rows
// spans the columns of its changed pixels, the first frame spans all.
TEST_F(ShownFrameTest, ChangeSpansTheChangedColumnsOfEachBand) {
    ASSERT_TRUE(take_new_frame(rt, shown));
    for (int band = 0; band < kChangeBands; ++band) {
        const Box whole = changed_box(shown.change, band);
        EXPECT_TRUE(whole.x1 == 0 && whole.x2 == 320 && whole.y1 == band * kChangeBandRows &&
                    whole.y2 == whole.y1 + kChangeBandRows);
    }
    // Two boxes, one across the edge between the first two bands, one alone
    // in the last band's last column; fill_box takes its far corner in.
    set_fill_color(rt, 0x336699);
    select_screen(rt, 1);
    fill_box(rt, Box{30, 5, 40, 9});
    fill_box(rt, Box{100, 7, 101, 7});
    fill_box(rt, Box{319, 199, 319, 199});
    ASSERT_TRUE(take_new_frame(rt, shown));
    for (int band = 0; band < kChangeBands; ++band) {
        const Box changed = changed_box(shown.change, band);
        const bool empty = changed.x2 <= changed.x1;
        if (band == 0) {
            EXPECT_TRUE(changed.x1 == 30 && changed.x2 == 102) << changed.x1 << "-" << changed.x2;
        } else if (band == 1) {
            EXPECT_TRUE(changed.x1 == 30 && changed.x2 == 41) << changed.x1 << "-" << changed.x2;
        } else if (band == kChangeBands - 1) {
            EXPECT_TRUE(changed.x1 == 319 && changed.x2 == 320) << changed.x1 << "-" << changed.x2;
        } else {
            EXPECT_TRUE(empty) << "band " << band;
        }
    }
}

}  // namespace
}  // namespace quobble::test
