// What both desktop programs make of their window's input: positions mapped
// through the letterbox, buttons and Escape into the tick's snapshot, typed
// characters filtered into the key queue.
#include <gtest/gtest.h>

#include <vector>

#include "engine/host_input.h"
#include "runtime/input.h"
#include "support/engine_fixture.h"

namespace quobble::test {
namespace {

TEST(HostInput, EscapeReadsAsTheRightButtonUntilReleasedOrFocusIsLost) {
    HostInput input;
    EXPECT_EQ(tick_input(input).buttons, 0u);
    EXPECT_EQ(tick_input(input).mouse_x, 160);
    EXPECT_EQ(tick_input(input).mouse_y, 100);
    input.escape_held = true;
    EXPECT_EQ(tick_input(input).buttons, kRightButton);
    input.buttons = kLeftButton;
    EXPECT_EQ(tick_input(input).buttons, kLeftButton | kRightButton);
    release_all(input);
    EXPECT_EQ(tick_input(input).buttons, 0u);
    EXPECT_FALSE(input.escape_held);
}

// A 1000x700 client letterboxes to 20,50-980,650 at three times the frame.
TEST(HostInput, ButtonsMapTheirPositionAndSayWhetherOneIsStillHeld) {
    const Letterbox box = compute_letterbox(1000, 700);
    HostInput input;
    EXPECT_TRUE(press_button(input, box, 979, 649, kLeftButton, true));
    EXPECT_EQ(input.mouse_x, 319);
    EXPECT_EQ(input.mouse_y, 199);
    EXPECT_TRUE(press_button(input, box, 10, 10, kRightButton, true));
    EXPECT_EQ(input.mouse_x, -3) << "outside the picture while captured: not clamped here";
    EXPECT_EQ(input.mouse_y, -13);
    EXPECT_TRUE(press_button(input, box, 10, 10, kLeftButton, false)) << "the right one is still down";
    EXPECT_FALSE(press_button(input, box, 2000, -50, kRightButton, false)) << "a release outside still counts";
    EXPECT_EQ(input.buttons, 0u);
}

TEST(HostInput, OnlyEnterAndPrintableAsciiReachTheKeyQueue) {
    auto engine = make_engine();
    for (const std::uint32_t typed : {97u, 65u, 33u, 13u, 9u, 8u, 27u, 127u, 233u, 32u, 126u}) {
        type_character(engine->rt, typed);
    }
    std::vector<std::uint32_t> queued;
    for (std::uint8_t key = read_key(engine->rt); key != 0; key = read_key(engine->rt)) queued.push_back(key);
    EXPECT_EQ(queued, (std::vector<std::uint32_t>{97, 65, 33, 13, 32, 126}));
}

TEST(HostInput, TheCursorHidesOverThePictureOnly) {
    const Letterbox box = compute_letterbox(1000, 700);
    EXPECT_TRUE(over_picture(box, 20, 50));
    EXPECT_TRUE(over_picture(box, 979, 649));
    EXPECT_FALSE(over_picture(box, 980, 300)) << "right and bottom are excluded";
    EXPECT_FALSE(over_picture(box, 500, 650));
    EXPECT_FALSE(over_picture(box, 19, 300)) << "the black margin";
}

}  // namespace
}  // namespace quobble::test
