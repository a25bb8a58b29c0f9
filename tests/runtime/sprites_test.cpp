// Sprites, animation channels and the collision test.
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/sprites.h"
#include "runtime_fixture.h"

namespace quobble::test {
namespace {

// The frame a sprite shows is read straight from its record after every update, so these tests
// compare whole sequences tick by tick instead of looking at drawn pixels.
class ChannelTest : public RuntimeTest {
protected:
    // The frame sprite n shows after each of `ticks` updates.
    std::vector<std::int32_t> frames_over(std::int32_t n, int ticks) {
        std::vector<std::int32_t> frames;
        // The update comes before the reading, so the first element is what the first tick after
        // the call put there. The channels live in rt and keep their place between calls, so a
        // second call carries on where the first one stopped.
        for (int i = 0; i < ticks; ++i) {
            tick_update(rt);
            frames.push_back(rt.sprites.sprites[n].frame);
        }
        return frames;
    }
};

// A pair is a frame and the number of ticks it stays. Two entries of 5 ticks make a cycle of 10,
// so 22 ticks give two full cycles and the first two ticks of a third.
TEST_F(ChannelTest, EachEntryStaysForItsDelayStartingAtTheFirstTick) {
    show_sprite(rt, 1, 50, 60, 9);
    const FramePair pairs[] = {{3, 5}, {4, 5}};
    start_animation(rt, 1, 1, pairs, 2);
    EXPECT_EQ(rt.sprites.sprites[1].frame, 9);  // nothing changes before the next tick
    EXPECT_EQ(frames_over(1, 22),
              (std::vector<std::int32_t>{3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 3, 3}));
}

// Channel 0 is started again for each delay without being stopped. After seven ticks it has just
// shown its first entry, so the next pass also needs the restart to go back to the beginning.
TEST_F(ChannelTest, DelaysBelowTwoLastOneTick) {
    for (std::int32_t delay : {0, 1, -7}) {
        const FramePair pairs[] = {{1, delay}, {2, delay}, {3, delay}};
        start_animation(rt, 0, 4, pairs, 3);
        EXPECT_EQ(frames_over(4, 7), (std::vector<std::int32_t>{1, 2, 3, 1, 2, 3, 1})) << "delay " << delay;
    }
}

// The cycle takes 2 + 1 + 3 = 6 ticks, the delay of 0 counting as one. Thirteen ticks cover two
// cycles and show the wrap into a third.
TEST_F(ChannelTest, MixedDelays) {
    const FramePair pairs[] = {{7, 2}, {8, 0}, {9, 3}};
    start_animation(rt, 2, 0, pairs, 3);
    EXPECT_EQ(frames_over(0, 13), (std::vector<std::int32_t>{7, 7, 8, 9, 9, 9, 7, 7, 8, 9, 9, 9, 7}));
}

// With one tick per entry, index 15 holds the sixteenth entry. The next tick wraps to frame 1
// instead of going on to 17, so entries 17 to 20 were dropped when the channel started.
TEST_F(ChannelTest, OnlySixteenEntriesAreKept) {
    std::vector<FramePair> pairs;
    for (std::int32_t i = 1; i <= 20; ++i) pairs.push_back({i, 1});
    start_animation(rt, 3, 2, pairs.data(), 20);
    const std::vector<std::int32_t> frames = frames_over(2, 18);
    EXPECT_EQ(frames[15], 16);
    EXPECT_EQ(frames[16], 1);
    EXPECT_EQ(frames[17], 2);
}

// An empty channel still counts as running, yet its updates must not write to the sprite: the 11
// set by show_sprite stays. A negative count is treated like zero.
TEST_F(ChannelTest, AnEmptyChannelLeavesTheFrameAlone) {
    const FramePair pairs[] = {{5, 1}};
    for (std::int32_t count : {0, -3}) {
        show_sprite(rt, 6, 0, 0, 11);
        start_animation(rt, 5, 6, pairs, count);
        EXPECT_TRUE(channel_running(rt.sprites, 5));
        EXPECT_EQ(frames_over(6, 3), (std::vector<std::int32_t>{11, 11, 11}));
    }
    start_animation(rt, 5, 6, nullptr, 4);  // no pairs at all behaves as empty
    EXPECT_EQ(frames_over(6, 2), (std::vector<std::int32_t>{11, 11}));
}

// The two entries alternate, so after 1 and 2 the third tick writes 1 over the script's 7.
// Stopping does not bring the 7 back: the sprite keeps the last frame the channel wrote until the
// script shows another.
TEST_F(ChannelTest, StoppingKeepsTheFrameAndHandsItBackToTheScript) {
    const FramePair pairs[] = {{1, 1}, {2, 1}};
    show_sprite(rt, 3, 10, 10, 1);
    start_animation(rt, 0, 3, pairs, 2);
    frames_over(3, 2);  // showing 2
    show_sprite(rt, 3, 10, 10, 7);
    EXPECT_EQ(frames_over(3, 1), std::vector<std::int32_t>{1}) << "a running channel overrides the script";
    stop_animation(rt, 0);
    EXPECT_EQ(frames_over(3, 2), (std::vector<std::int32_t>{1, 1}));
    show_sprite(rt, 3, 10, 10, 7);
    EXPECT_EQ(frames_over(3, 2), (std::vector<std::int32_t>{7, 7}));
}

// Two ticks leave the channel on its second entry. Had it kept its place, the next three frames
// would be 3, 1, 2.
TEST_F(ChannelTest, RestartingBeginsAgainAtTheFirstEntry) {
    const FramePair pairs[] = {{1, 1}, {2, 1}, {3, 1}};
    start_animation(rt, 0, 0, pairs, 3);
    frames_over(0, 2);
    start_animation(rt, 0, 0, pairs, 3);
    EXPECT_EQ(frames_over(0, 3), (std::vector<std::int32_t>{1, 2, 3}));
}

// The higher channel is started first, so the result shows that the channel number decides and not
// the order of starting. The sprite's frame is written while it is hidden, and that must not make
// it visible.
TEST_F(ChannelTest, HigherChannelWinsAndHiddenSpritesKeepAnimating) {
    const FramePair low[] = {{1, 1}};
    const FramePair high[] = {{2, 1}};
    show_sprite(rt, 8, 0, 0, 0);
    hide_sprite(rt, 8);
    start_animation(rt, 6, 8, high, 1);
    start_animation(rt, 1, 8, low, 1);
    EXPECT_EQ(frames_over(8, 2), (std::vector<std::int32_t>{2, 2}));
    EXPECT_FALSE(rt.sprites.sprites[8].shown);
}

TEST_F(ChannelTest, OutOfRangeChannelsAndSpritesAreIgnored) {
    const FramePair pairs[] = {{5, 1}};
    for (std::int32_t c : {8, -1, 1000}) {
        start_animation(rt, c, 0, pairs, 1);
        stop_animation(rt, c);
    }
    // Neither starting nor stopping a channel outside 0 to 7 may leave a trace in the record of
    // running channels.
    EXPECT_EQ(rt.sprites.running, 0u);
    // A channel may name any sprite; one above 15 is never written.
    start_animation(rt, 7, 16, pairs, 1);
    // Taken as a signed number this is -1, so a check against the upper limit alone would let it
    // through.
    start_animation(rt, 6, 0xFFFFFFFFu, pairs, 1);
    frames_over(0, 3);
    // No sprite was shown, so each frame is still 0 and a 5 anywhere would mean a write that went
    // to the wrong place.
    for (const Sprite& sprite : rt.sprites.sprites) EXPECT_EQ(sprite.frame, 0);
}

// Sprite 15 is the last valid number; 16 and -1 are ignored. Positions off the screen are stored
// as given, and hiding clears only the shown flag, leaving position and frame in place.
TEST_F(RuntimeTest, ShowAndHideSprites) {
    show_sprite(rt, 15, -20, 300, 4);
    show_sprite(rt, 16, 1, 1, 1);
    show_sprite(rt, -1, 1, 1, 1);
    EXPECT_TRUE(rt.sprites.sprites[15].shown);
    hide_sprite(rt, 15);
    hide_sprite(rt, 16);
    const Sprite& sprite = rt.sprites.sprites[15];
    EXPECT_FALSE(sprite.shown);
    EXPECT_EQ(sprite.x, -20);
    EXPECT_EQ(sprite.y, 300);
    EXPECT_EQ(sprite.frame, 4);
    show_sprite(rt, 0, 0, 0, 1);
    show_sprite(rt, 9, 5, 6, 2);
    hide_all_sprites(rt);
    for (const Sprite& s : rt.sprites.sprites) EXPECT_FALSE(s.shown);
    EXPECT_EQ(rt.sprites.sprites[9].x, 5);
}

// Resetting goes further than hiding and stopping: the frame returns to 0 and the channel loses
// its entries, where hide_sprite and stop_animation leave the frame as it was.
TEST_F(RuntimeTest, ResetSpritesHidesAndStopsEverything) {
    const FramePair pairs[] = {{2, 3}};
    show_sprite(rt, 4, 1, 2, 3);
    start_animation(rt, 4, 4, pairs, 1);
    reset_sprites(rt.sprites);
    EXPECT_FALSE(rt.sprites.sprites[4].shown);
    EXPECT_EQ(rt.sprites.sprites[4].frame, 0);
    EXPECT_FALSE(channel_running(rt.sprites, 4));
    EXPECT_EQ(rt.sprites.channels[4].count, 0);
}

class CollisionTest : public RuntimeTest {
protected:
    void SetUp() override {
        solid = add_frame(make_image(10, 10, kOpaque | 0xFFFFFF));
        // Opaque on its left half only.
        std::vector<std::uint32_t> half(100, 0x7FFFFFFF);
        // The two values differ in their top byte, 127 against 128, which puts them on either side
        // of the limit for an opaque pixel. Columns 0 to 4 are opaque, 5 to 9 transparent.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 5; ++x) half[y * 10 + x] = 0x80FFFFFF;
        }
        left_half = add_frame(make_image(10, 10, half));
    }
    std::int32_t solid = 0;
    std::int32_t left_half = 0;
};

// The first sprite covers 100 to 109 both ways, so a second one at 109 shares just the pixel (109,
// 109), and one at column 110 shares none. A hit is reported as -1, not 1, and the answer must be
// the same from either side.
TEST_F(CollisionTest, OpaqueOverlapCollides) {
    show_sprite(rt, 0, 100, 100, solid);
    show_sprite(rt, 5, 109, 109, solid);  // one shared corner pixel
    EXPECT_EQ(sprite_hits_any(rt, 0), -1);
    EXPECT_EQ(sprite_hits_any(rt, 5), -1);
    show_sprite(rt, 5, 110, 100, solid);  // touching edges share no pixel
    EXPECT_EQ(sprite_hits_any(rt, 0), 0);
}

// The rectangles overlap in columns 55 to 59, so a test of bounding boxes alone would wrongly
// report a hit here.
TEST_F(CollisionTest, OverlapOnlyWhereOneIsTransparentDoesNotCollide) {
    show_sprite(rt, 1, 50, 50, left_half);
    show_sprite(rt, 2, 55, 52, solid);  // covers only the transparent right half
    EXPECT_EQ(sprite_hits_any(rt, 1), 0);
    EXPECT_EQ(sprite_hits_any(rt, 2), 0);
    show_sprite(rt, 2, 54, 52, solid);  // now column 54 is opaque in both
    EXPECT_EQ(sprite_hits_any(rt, 1), -1);
}

// The two share a 5 by 5 area from (-495, 905), far outside the picture, so the test must not clip
// sprites to the screen first.
TEST_F(CollisionTest, OffScreenSpritesStillCollide) {
    show_sprite(rt, 3, -500, 900, solid);
    show_sprite(rt, 4, -495, 905, solid);
    EXPECT_EQ(sprite_hits_any(rt, 3), -1);
}

// Both sprites sit at the same spot, so only the hidden flag or the missing frame keeps them from
// colliding. It must hold whether the sprite asked about or the other one is affected.
TEST_F(CollisionTest, HiddenOrFramelessSpritesNeverCollide) {
    show_sprite(rt, 0, 0, 0, solid);
    show_sprite(rt, 1, 0, 0, solid);
    hide_sprite(rt, 1);
    EXPECT_EQ(sprite_hits_any(rt, 0), 0);
    EXPECT_EQ(sprite_hits_any(rt, 1), 0);
    for (std::int32_t frame : {0, -1, 3, INT32_MIN}) {
        show_sprite(rt, 1, 0, 0, frame);
        EXPECT_EQ(sprite_hits_any(rt, 0), 0) << frame;
        EXPECT_EQ(sprite_hits_any(rt, 1), 0) << frame;
    }
    EXPECT_EQ(sprite_hits_any(rt, 16), 0);
    EXPECT_EQ(sprite_hits_any(rt, -1), 0);
}

// Adding a width to INT32_MAX does not fit in 32 bits. Sprites 0 and 1 overlap only from INT32_MAX
// onwards, so a wrapped edge would miss the hit, or make sprite 0 seem to reach sprite 2 at the
// other end of the range.
TEST_F(CollisionTest, ExtremePositionsDoNotOverflow) {
    show_sprite(rt, 0, INT32_MAX, INT32_MAX, solid);
    show_sprite(rt, 1, INT32_MAX - 3, INT32_MAX - 3, solid);
    show_sprite(rt, 2, INT32_MIN, INT32_MIN, solid);
    EXPECT_EQ(sprite_hits_any(rt, 0), -1);
    EXPECT_EQ(sprite_hits_any(rt, 2), 0);
}

// Brute force: the set of opaque Screen positions of each sprite.
std::set<std::pair<std::int64_t, std::int64_t>> opaque_cells(const Runtime& rt, int n) {
    std::set<std::pair<std::int64_t, std::int64_t>> cells;
    const Sprite& sprite = rt.sprites.sprites[n];
    // Frame numbers start at 1 and run up to and including frame_count; a sprite with any other
    // frame has no cells and so can't collide.
    if (!sprite.shown || sprite.frame < 1 || sprite.frame > rt.screens.frame_count) return cells;
    const Image& image = rt.screens.frames[sprite.frame];
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[y * image.width + x] >> 24 >= 128) cells.insert({sprite.x + x, sprite.y + y});
        }
    }
    return cells;
}

// The fixed seed makes the same scenes on every run, so the scene and sprite numbers in a failure
// message can be found again.
TEST_F(RuntimeTest, CollisionMatchesBruteForceOnRandomScenes) {
    std::mt19937 random(77);
    for (int f = 0; f < 6; ++f) {
        const int width = 1 + static_cast<int>(random() % 12), height = 1 + static_cast<int>(random() % 12);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
        // About a quarter of the pixels get alpha 128 to 255, the rest 0 to 127, which gives
        // ragged shapes whose rectangles often overlap without a hit.
        for (auto& p : pixels) p = (random() % 4 == 0) ? 0x80000000u | (random() & 0x7F000000u) : random() & 0x7FFFFFFFu;
        add_frame(make_image(width, height, pixels));
    }
    int hits = 0;
    for (int scene = 0; scene < 200; ++scene) {
        for (int n = 0; n < kSpriteCount; ++n) {
            // Positions from -20 to 39 crowd the sixteen sprites together. Of the frames 0 to 7,
            // only 1 to 6 exist, so frameless sprites are part of the scenes too.
            show_sprite(rt, n, static_cast<int>(random() % 60) - 20, static_cast<int>(random() % 60) - 20,
                        static_cast<int>(random() % 8));
            if (random() % 5 == 0) hide_sprite(rt, n);
        }
        for (int n = 0; n < kSpriteCount; ++n) {
            const auto mine = opaque_cells(rt, n);
            bool expected = false;
            for (int m = 0; m < kSpriteCount && !expected; ++m) {
                // A sprite shares every cell with itself, so without this any visible one would
                // count as hit.
                if (m == n) continue;
                for (const auto& cell : opaque_cells(rt, m)) {
                    if (mine.count(cell)) {
                        expected = true;
                        break;
                    }
                }
            }
            hits += expected;
            ASSERT_EQ(sprite_hits_any(rt, n), expected ? -1 : 0) << "scene " << scene << " sprite " << n;
        }
    }
    // There are 200 * 16 = 3200 answers, and at least 101 of each kind are required; otherwise a
    // function that always gave the same answer could nearly pass.
    EXPECT_GT(hits, 100);  // the scenes exercise both answers
    EXPECT_LT(hits, 200 * 16 - 100);
}

}  // namespace
}  // namespace quobble::test
