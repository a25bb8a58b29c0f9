// The display-changed flag against the composer itself: after any run of
// script operations and ticks that leaves the flag clear, composing gives
// exactly the frame composed last time. A missing mark in any operation
// shows as a stale frame here.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/compose.h"
#include "runtime/input.h"
#include "runtime/runtime.h"
#include "runtime_fixture.h"

namespace quobble::test {
namespace {

class DisplayChangeTest : public RuntimeTest {
protected:
    void SetUp() override {
        rt.pointer.width = 3;
        rt.pointer.height = 3;
        rt.pointer.pixels.assign(9, kOpaque | 0xFFFFFF);
        rt.pointer.shown = true;
        for (std::uint32_t colour : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) {
            std::vector<std::uint32_t> pixels(16 * 12, kOpaque | colour);
            pixels[5] = 0;  // one see-through pixel
            add_frame(make_image(16, 12, pixels));
        }
        load_picture(2, make_image(320, 200, kOpaque | 0x123456));
    }

    // One script operation or tick chosen by `random`.
    void random_step(std::mt19937& random) {
        const auto pick = [&](int n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
        static const FramePair kAnimation[] = {{1, 2}, {2, 1}, {3, 3}, {2, 0}};
        switch (pick(17)) {
            case 0: set_mouse_state(rt, pick(340) - 10, pick(220) - 10, 0); break;
            case 1: set_mouse_state(rt, rt.input.snapshot.mouse_x, rt.input.snapshot.mouse_y, 1); break;
            case 2: select_screen(rt, pick(3)); break;
            case 3: set_fill_color(rt, random()); break;
            case 4: fill_box(rt, Box{pick(320), pick(200), pick(320), pick(200)}); break;
            case 5: copy_box(rt, pick(3), Box{pick(320), pick(200), pick(320), pick(200)}, pick(3), Point{pick(320), pick(200)}); break;
            case 6: draw_frame(rt, pick(320), pick(200), 1 + pick(3)); break;
            case 7: show_sprite(rt, pick(8), pick(320) - 8, pick(200) - 6, 1 + pick(3)); break;
            case 8: hide_sprite(rt, pick(8)); break;
            case 9: start_animation(rt, pick(4), static_cast<std::uint32_t>(pick(8)), kAnimation, 4); break;
            case 10: stop_animation(rt, pick(4)); break;
            case 11: set_cursor(rt, pick(40), pick(25)); print_text(rt, "Hi"); break;
            case 12: pick(2) ? show_pointer(rt) : hide_pointer(rt); break;
            case 13: if (pick(20) == 0) fade_out(rt, 1 + pick(3)); break;
            case 14: if (pick(10) == 0) show_picture(rt, 2, pick(3)); break;
            case 15: if (pick(20) == 0) clear_screen(rt, pick(3)); break;
            default: for (int ticks = pick(4); ticks >= 0; --ticks) tick_update(rt); break;
        }
    }
};

TEST_F(DisplayChangeTest, AClearFlagMeansTheComposedFrameIsUnchanged) {
    std::vector<std::uint32_t> shown(kFramePixels);
    std::vector<std::uint32_t> now(kFramePixels);
    ASSERT_TRUE(take_display_change(rt)) << "a new runtime has never been shown";
    compose_frame(rt, shown.data());
    int unchanged_checks = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        for (int step = 0; step < 300; ++step) {
            random_step(random);
            // Several operations may come between two frames, as several
            // happen within one tick.
            if (random() % 3 != 0) continue;
            compose_frame(rt, now.data());
            if (!take_display_change(rt)) {
                ASSERT_EQ(now, shown) << "seed " << seed << ", step " << step << ": the frame changed unmarked";
                ++unchanged_checks;
            }
            shown = now;
        }
        if (seed % 10 == 0) reset_runtime(rt);
    }
    EXPECT_GT(unchanged_checks, 100) << "the sequences should include many unchanged frames";
}

TEST_F(DisplayChangeTest, StillScreensAndIdleTicksLeaveTheFlagClear) {
    show_sprite(rt, 1, 10, 10, 1);
    take_display_change(rt);
    for (int tick = 0; tick < 50; ++tick) {
        set_mouse_state(rt, 40, 30, tick % 2);  // buttons change, the position does not
        tick_update(rt);
    }
    set_mouse_state(rt, 40, 30, 0);
    take_display_change(rt);
    for (int tick = 0; tick < 50; ++tick) {
        set_mouse_state(rt, 40, 30, 0);
        tick_update(rt);
    }
    EXPECT_FALSE(take_display_change(rt));
    select_screen(rt, 0);
    set_fill_color(rt, 0x00FF00);
    set_cursor(rt, 3, 4);
    EXPECT_FALSE(take_display_change(rt)) << "setting state that is not drawn yet changes nothing shown";
    // Placing a sprite where it is shown already, as a sight that follows a
    // resting mouse every tick, or hiding hidden ones, changes nothing.
    show_sprite(rt, 1, 10, 10, 1);
    hide_sprite(rt, 2);
    EXPECT_FALSE(take_display_change(rt));
    hide_sprite(rt, 1);
    EXPECT_TRUE(take_display_change(rt));
    hide_all_sprites(rt);
    EXPECT_FALSE(take_display_change(rt));
    show_sprite(rt, 1, 10, 10, 1);
    EXPECT_TRUE(take_display_change(rt));
    // An animation that keeps showing the same frame is no change either.
    static const FramePair kSameFrame[] = {{1, 1}, {1, 1}};
    start_animation(rt, 0, 1, kSameFrame, 2);
    for (int tick = 0; tick < 10; ++tick) tick_update(rt);
    EXPECT_FALSE(take_display_change(rt));
    // Nor is an animation of a hidden sprite, as a mouth left talking after
    // its line.
    static const FramePair kTalking[] = {{1, 1}, {2, 1}, {3, 1}};
    start_animation(rt, 1, 2, kTalking, 3);
    for (int tick = 0; tick < 10; ++tick) tick_update(rt);
    EXPECT_FALSE(take_display_change(rt));
    // A fade moving on is.
    fade_out(rt, 1);
    tick_update(rt);
    EXPECT_TRUE(take_display_change(rt));
}

}  // namespace
}  // namespace quobble::test
