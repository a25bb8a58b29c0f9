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

// Window events and ticks in the order they arrive: L/l the left button down
// and up, R/r the right one, E/e Escape, F focus lost, T a tick. Each case
// lists the buttons every tick reads.
struct ArrivalCase {
    const char* what;
    // Spaces only group the events for the reader; playing them does nothing.
    const char* arrivals;
    // One button mask for each T, in order. Escape shows up as kRightButton.
    std::vector<std::uint32_t> ticks;
};

// Plays one string into a fresh HostInput, so no press carries over between cases. The 320x200 box
// maps one to one, and every press uses the same point because only the buttons matter here.
std::vector<std::uint32_t> play_arrivals(const char* arrivals) {
    const Letterbox box = compute_letterbox(320, 200);
    HostInput input;
    std::vector<std::uint32_t> ticks;
    for (const char* c = arrivals; *c; ++c) {
        switch (*c) {
            case 'L': press_button(input, box, 10, 10, kLeftButton, true); break;
            case 'l': press_button(input, box, 10, 10, kLeftButton, false); break;
            case 'R': press_button(input, box, 10, 10, kRightButton, true); break;
            case 'r': press_button(input, box, 10, 10, kRightButton, false); break;
            case 'E': press_escape(input, true); break;
            case 'e': press_escape(input, false); break;
            case 'F': release_all(input); break;
            // Taking the input also moves the state on: a click that is over is reported once and
            // gone at the next tick.
            case 'T': ticks.push_back(take_tick_input(input).buttons); break;
            default: break;
        }
    }
    return ticks;
}

TEST(HostInput, EveryPressAndEveryReleaseReachesATick) {
    // A tick shows one state per button, so quick changes are spread over ticks. With "L T lL TT"
    // the second tick reads the release as 0 and the third reads the new press. With "LlLl" both
    // clicks fall before the same tick and merge. Escape and the right button share one mask but
    // are held separately, so "ER T e T" still reads kRightButton until r arrives. Losing focus
    // releases everything, yet a press not yet seen by a tick is still delivered once.
    const ArrivalCase cases[] = {
        {"nothing pressed", "TT", {0, 0}},
        {"a click between two ticks", "T Ll TT", {0, kLeftButton, 0}},
        {"a click before several due ticks", "Ll TTT", {kLeftButton, 0, 0}},
        {"a press held across ticks", "L TTT l T", {kLeftButton, kLeftButton, kLeftButton, 0}},
        {"released and pressed again between two ticks", "L T lL TT l T", {kLeftButton, 0, kLeftButton, 0}},
        {"released, clicked again, between two ticks", "L T lLl TTT", {kLeftButton, 0, kLeftButton, 0}},
        {"two clicks between two ticks count once", "LlLl TT", {kLeftButton, 0}},
        {"overlapping presses", "LRl T r TT", {kLeftButton | kRightButton, 0, 0}},
        {"the right button clicked while the left is held", "L T Rr TT l T",
         {kLeftButton, kLeftButton | kRightButton, kLeftButton, 0}},
        {"an Escape tap", "Ee TT", {kRightButton, 0}},
        {"Escape held with a quick left click", "E T Ll TT e T",
         {kRightButton, kLeftButton | kRightButton, kRightButton, 0}},
        {"Escape's key repeats while held", "E T E T E e T T", {kRightButton, kRightButton, 0, 0}},
        {"Escape and the right button each released", "ER T e T r T", {kRightButton, kRightButton, 0}},
        {"the right button released and Escape tapped", "R T rEe TT", {kRightButton, 0, kRightButton}},
        {"focus lost while held", "LE T F TT", {kLeftButton | kRightButton, 0, 0}},
        {"focus lost after a quick press still shows it", "L F TT", {kLeftButton, 0}},
    };
    for (const ArrivalCase& c : cases) {
        // EXPECT rather than ASSERT, so one failing sequence does not hide the others.
        EXPECT_EQ(play_arrivals(c.arrivals), c.ticks) << c.what << ": " << c.arrivals;
    }
}

// A 1000x700 client letterboxes to 20,50-980,650 at three times the frame.
TEST(HostInput, AClickThatIsOverReadsWhereItWasPressed) {
    const Letterbox box = compute_letterbox(1000, 700);
    HostInput input;
    // (320 - 20) / 3 = 100 and (350 - 50) / 3 = 100.
    press_button(input, box, 320, 350, kLeftButton, true);  // (100, 100)
    move_mouse(input, box, 620, 50);                        // (200, 0)
    press_button(input, box, 620, 50, kLeftButton, false);
    // The mouse is already at (200, 0), but the click must land where the button went down, or a
    // fast movement would hit the wrong thing.
    const TickInput click = take_tick_input(input);
    EXPECT_EQ(click.buttons, kLeftButton);
    EXPECT_EQ(click.mouse_x, 100);
    EXPECT_EQ(click.mouse_y, 100);
    const TickInput after = take_tick_input(input);
    EXPECT_EQ(after.buttons, 0u);
    EXPECT_EQ(after.mouse_x, 200) << "the next tick follows the mouse again";
    EXPECT_EQ(after.mouse_y, 0);

    press_button(input, box, 320, 350, kLeftButton, true);
    move_mouse(input, box, 620, 350);
    // With the button still down, the current position counts instead of the one at the press.
    const TickInput held = take_tick_input(input);
    EXPECT_EQ(held.buttons, kLeftButton);
    EXPECT_EQ(held.mouse_x, 200) << "a press still held is dragged along";
}

// A 1000x700 client letterboxes to 20,50-980,650 at three times the frame.
TEST(HostInput, ButtonsMapTheirPositionAndSayWhetherOneIsStillHeld) {
    const Letterbox box = compute_letterbox(1000, 700);
    HostInput input;
    // The result is true while at least one button is down. (979 - 20) / 3 truncates to 319, the
    // last frame column.
    EXPECT_TRUE(press_button(input, box, 979, 649, kLeftButton, true));
    EXPECT_EQ(input.mouse_x, 319);
    EXPECT_EQ(input.mouse_y, 199);
    EXPECT_TRUE(press_button(input, box, 10, 10, kRightButton, true));
    EXPECT_EQ(input.mouse_x, -3) << "outside the picture while captured: not clamped here";
    EXPECT_EQ(input.mouse_y, -13);
    EXPECT_TRUE(press_button(input, box, 10, 10, kLeftButton, false)) << "the right one is still down";
    EXPECT_FALSE(press_button(input, box, 2000, -50, kRightButton, false)) << "a release outside still counts";
    // The left and right releases together must leave no bit behind, although the last one came
    // from outside the client area.
    EXPECT_EQ(input.held, 0u);
}

TEST(HostInput, OnlyEnterAndPrintableAsciiReachTheKeyQueue) {
    auto engine = make_engine();
    // 32 and 126 are the two ends of the printable range and pass, as does 13. Tab, backspace,
    // Escape, 127 and 233 are dropped.
    for (const std::uint32_t typed : {97u, 65u, 33u, 13u, 9u, 8u, 27u, 127u, 233u, 32u, 126u}) {
        type_character(engine->rt, typed);
    }
    std::vector<std::uint32_t> queued;
    // read_key answers 0 for an empty queue, which ends the loop. The comparison below also checks
    // that the typing order is kept.
    for (std::uint8_t key = read_key(engine->rt); key != 0; key = read_key(engine->rt)) queued.push_back(key);
    EXPECT_EQ(queued, (std::vector<std::uint32_t>{97, 65, 33, 13, 32, 126}));
}

TEST(HostInput, TheCursorHidesOverThePictureOnly) {
    const Letterbox box = compute_letterbox(1000, 700);
    // The first and last pixels inside the box 20,50-980,650; the probes after them lie just
    // beyond the right, bottom and left edges.
    EXPECT_TRUE(over_picture(box, 20, 50));
    EXPECT_TRUE(over_picture(box, 979, 649));
    EXPECT_FALSE(over_picture(box, 980, 300)) << "right and bottom are excluded";
    EXPECT_FALSE(over_picture(box, 500, 650));
    EXPECT_FALSE(over_picture(box, 19, 300)) << "the black margin";
}

}  // namespace
}  // namespace quobble::test
