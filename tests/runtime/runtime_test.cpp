// The game-load reset and the per-tick update of the whole runtime.
#include "runtime/runtime.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace quobble::test {
namespace {

using WholeRuntimeTest = RuntimeTest;

// Each part is first moved off its reset value, so a field that reset_runtime missed would fail a
// check below.
TEST_F(WholeRuntimeTest, GameLoadResetKeepsInputTicksAndRandom) {
    // Everything a script can leave behind.
    fill_screen(0, 0x010101);
    fill_screen(1, 0x020202);
    fill_screen(2, 0x030303);
    rt.screens.current = 2;
    load_picture(1, make_image(2, 2, kOpaque));
    add_frame(make_image(2, 2, kOpaque));
    set_fill_color(rt, 0xABCDEF);
    fade_out(rt, 1);
    // With one tick per step, this single tick brings the fade to step 1, so the later check for
    // step 0 has something to detect.
    tick_update(rt);
    const FramePair pairs[] = {{1, 2}};
    show_sprite(rt, 3, 4, 5, 1);
    start_animation(rt, 2, 3, pairs, 1);
    // The zone covers the whole Screen, so the mouse, placed at (44, 55) below, is inside it. A
    // zone_at_mouse of 0 after the reset then means the zone is gone, not that the mouse missed
    // it.
    set_zone(rt, 5, 0, 0, 319, 199);
    rt.text = TextState{17, 9, 0x123456, 0x654321};
    rt.pointer.width = 2;
    rt.pointer.height = 1;
    rt.pointer.pixels = {kOpaque, kOpaque};
    rt.pointer.shown = false;
    // And what a game load must keep.
    set_mouse_state(rt, 44, 55, 1);
    push_key(rt, 'q');
    // Set after the tick_update above, which would otherwise have moved the counter on from 1234.
    rt.screens.tick_counter = 1234;
    rt.random.state = 0xCAFEF00Du;

    reset_runtime(rt);

    for (int s = 0; s < kScreenCount; ++s) {
        for (std::uint32_t p : rt.screens.pixels[s]) ASSERT_EQ(p, 0u) << "Screen " << s;
    }
    EXPECT_EQ(rt.screens.current, 1);
    EXPECT_FALSE(rt.screens.pictures[1].loaded);
    EXPECT_EQ(rt.screens.frame_count, 0);
    EXPECT_EQ(rt.screens.fill_color, 0u);
    EXPECT_FALSE(rt.screens.fade.active);
    EXPECT_EQ(rt.screens.fade.step, 0);
    EXPECT_FALSE(rt.sprites.sprites[3].shown);
    EXPECT_FALSE(channel_running(rt.sprites, 2));
    EXPECT_EQ(zone_at_mouse(rt), 0);
    EXPECT_EQ(rt.text.column, 0);
    EXPECT_EQ(rt.text.row, 0);
    EXPECT_EQ(rt.text.color, 0xEEEEEEu);
    EXPECT_EQ(rt.text.background, 0u);
    EXPECT_TRUE(rt.pointer.shown);
    EXPECT_EQ(rt.pointer.width, 2);  // the image itself lasts the whole run
    EXPECT_EQ(rt.pointer.pixels.size(), 2u);

    EXPECT_EQ(rt.input.snapshot.mouse_x, 44);
    EXPECT_EQ(rt.input.snapshot.mouse_y, 55);
    EXPECT_EQ(mouse_buttons(rt), 1);
    EXPECT_EQ(read_key(rt), 'q');
    EXPECT_EQ(rt.screens.tick_counter, 1234);
    EXPECT_EQ(rt.random.state, 0xCAFEF00Du);
}

TEST_F(WholeRuntimeTest, TickUpdateAdvancesCounterFadeAndChannelsTogether) {
    const FramePair pairs[] = {{1, 1}, {2, 1}};
    start_animation(rt, 0, 0, pairs, 2);
    fade_out(rt, 2);
    rt.screens.tick_counter = 0;
    // At two ticks per step the fade reads 0, 1, 1, 2 over the four ticks. Each pair lasts one
    // tick and the list starts over at its end, so the frames run 1, 2, 1, 2, with frame 1 already
    // in place after the first tick.
    for (int tick = 1; tick <= 4; ++tick) {
        tick_update(rt);
        EXPECT_EQ(rt.screens.tick_counter, tick);
        EXPECT_EQ(rt.screens.fade.step, tick / 2);
        EXPECT_EQ(rt.sprites.sprites[0].frame, 2 - tick % 2);
    }
}

// Adding one to the largest signed value is undefined in C++, so the count must get from
// 2147483647 to -2147483648 without a plain signed overflow.
TEST_F(WholeRuntimeTest, TickCounterWrapsLikeA32BitCount) {
    rt.screens.tick_counter = std::numeric_limits<std::int32_t>::max();
    tick_update(rt);
    EXPECT_EQ(rt.screens.tick_counter, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace quobble::test
