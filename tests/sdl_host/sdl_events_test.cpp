// The SDL program's own event handling, fed synthetic SDL events as a window
// would deliver them between two ticks, on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/host_input.h"
#include "host/host.h"

namespace quobble::test {
namespace {

// Events pushed into SDL's queue reach the input state through pump_events, and take_tick_input
// then hands them out one tick at a time. The tests check how the events of one pass are spread
// over the ticks that follow.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during SDL_Init, so the variable has to be set before it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(host::create_window(host_)) << SDL_GetError();
        host::pump_events(host_);  // whatever creating the window queued
        take_tick_input(host_.input);
    }
    // This also runs when SetUp stopped at a failed assertion, hence the null checks. The texture
    // goes before its renderer, because destroying a renderer frees its textures as well.
    void TearDown() override {
        if (host_.texture) SDL_DestroyTexture(host_.texture);
        if (host_.renderer) SDL_DestroyRenderer(host_.renderer);
        if (host_.window) SDL_DestroyWindow(host_.window);
        SDL_Quit();
    }

    // The client position of a frame pixel, in the middle of its square.
    SDL_Point client_at(int x, int y) const {
        // The middle of the square keeps rounding from landing on a neighbour. At a scale of 2,
        // frame column 100 becomes left + 200 + 1.
        const Letterbox& box = host_.letterbox;
        const int scale_x = (box.right - box.left) / 320;
        const int scale_y = (box.bottom - box.top) / 200;
        return SDL_Point{box.left + x * scale_x + scale_x / 2, box.top + y * scale_y + scale_y / 2};
    }

    void push_button(Uint8 button, bool down, SDL_Point at) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(host_.window);
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        // A failed assertion in this helper leaves only the helper; the test itself goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void push_motion(SDL_Point at) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(host_.window);
        event.motion.x = at.x;
        event.motion.y = at.y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Both the key symbol and the scancode are filled in, and the repeat field stays zero, as for
    // a fresh press.
    void push_escape(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(host_.window);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    host::Host host_;
};

// All three events arrive in one pass, after which the button is already up, so looking only at
// the final state would miss the click. The first tick must report the press at its own position,
// and the pointer's later position follows on the next tick.
TEST_F(SdlEvents, AnInstantClickBetweenTwoTicksIsReadOnceWhereItWasPressed) {
    push_button(SDL_BUTTON_LEFT, true, client_at(100, 60));
    push_motion(client_at(300, 190));
    push_button(SDL_BUTTON_LEFT, false, client_at(300, 190));
    host::pump_events(host_);

    const TickInput click = take_tick_input(host_.input);
    EXPECT_EQ(click.buttons, kLeftButton);
    EXPECT_EQ(click.mouse_x, 100);
    EXPECT_EQ(click.mouse_y, 60);
    const TickInput next = take_tick_input(host_.input);
    EXPECT_EQ(next.buttons, 0u);
    EXPECT_EQ(next.mouse_x, 300);
}

TEST_F(SdlEvents, APressHeldAcrossTicksThenReleasedAndPressedAgainShowsTheGap) {
    push_button(SDL_BUTTON_RIGHT, true, client_at(10, 10));
    host::pump_events(host_);
    EXPECT_EQ(take_tick_input(host_.input).buttons, kRightButton);
    // No new event came in between, so a held button must keep reading as down.
    EXPECT_EQ(take_tick_input(host_.input).buttons, kRightButton) << "several due ticks after one pass";

    // Before and after this pair the button is down. The release has to take up a tick of its own,
    // or the script would see one unbroken hold.
    push_button(SDL_BUTTON_RIGHT, false, client_at(10, 10));
    push_button(SDL_BUTTON_RIGHT, true, client_at(10, 10));
    host::pump_events(host_);
    EXPECT_EQ(take_tick_input(host_.input).buttons, 0u) << "the release is not lost";
    EXPECT_EQ(take_tick_input(host_.input).buttons, kRightButton);

    // Three changes in a single pass are spread over three ticks: button up, Escape down, Escape
    // up.
    push_button(SDL_BUTTON_RIGHT, false, client_at(10, 10));
    push_escape(true);
    push_escape(false);
    host::pump_events(host_);
    EXPECT_EQ(take_tick_input(host_.input).buttons, 0u);
    EXPECT_EQ(take_tick_input(host_.input).buttons, kRightButton) << "a quick Escape reads as the right button";
    EXPECT_EQ(take_tick_input(host_.input).buttons, 0u);
}

}  // namespace
}  // namespace quobble::test
