// The input snapshot, the key ring, click zones and the random generator.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/input.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "runtime_fixture.h"

namespace quobble::test {
namespace {

using InputTest = RuntimeTest;

TEST_F(InputTest, TheSnapshotStartsAtTheCentre) {
    // The middle of the 320x200 frame, before any mouse state has been set.
    EXPECT_EQ(rt.input.snapshot.mouse_x, 160);
    EXPECT_EQ(rt.input.snapshot.mouse_y, 100);
    EXPECT_EQ(mouse_buttons(rt), 0);
}

struct MouseCase {
    std::int32_t x, y;
    std::uint32_t buttons;
    // What the snapshot holds after clamping, and the buttons after masking.
    std::int32_t stored_x, stored_y, reported_buttons;
};

class MouseStates : public RuntimeTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseStates, PositionIsClampedAndButtonsMasked) {
    const MouseCase c = GetParam();
    set_mouse_state(rt, c.x, c.y, c.buttons);
    EXPECT_EQ(rt.input.snapshot.mouse_x, c.stored_x);
    EXPECT_EQ(rt.input.snapshot.mouse_y, c.stored_y);
    EXPECT_EQ(mouse_buttons(rt), c.reported_buttons);
    // Both offsets are added to the clamped position: a mouse at (-3, -13) reads as 128 and 50,
    // not 125 and 37.
    EXPECT_EQ(mouse_x_128(rt), c.stored_x + 128);
    EXPECT_EQ(mouse_y_50(rt), c.stored_y + 50);
}

// x is held to 0..319 and y to 0..199, even at the integer limits. Only the two low button bits
// survive: 0xFF becomes 3 and 4 becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, MouseStates,
                         ::testing::Values(MouseCase{-3, -13, 0, 0, 0, 0}, MouseCase{319, 199, 1, 319, 199, 1},
                                           MouseCase{320, 200, 2, 319, 199, 2}, MouseCase{5, 7, 3, 5, 7, 3},
                                           MouseCase{INT32_MIN, INT32_MAX, 0xFFu, 0, 199, 3},
                                           MouseCase{100, 50, 4, 100, 50, 0}));

TEST_F(InputTest, TheRingHoldsThirtyOneKeysInTypingOrder) {
    std::string typed;
    // One key more than the ring takes, with no read in between. The newest key is lost, and those
    // already queued stay intact.
    for (int i = 0; i < 32; ++i) {
        typed += static_cast<char>('A' + i);
        push_key(rt, static_cast<std::uint32_t>('A' + i));
    }
    std::string read;
    for (std::uint8_t key = read_key(rt); key != 0; key = read_key(rt)) read += static_cast<char>(key);
    EXPECT_EQ(read, typed.substr(0, 31));  // the 32nd was dropped
    EXPECT_EQ(read_key(rt), 0);
}

TEST_F(InputTest, TheRingWrapsAroundAndStoresTheLowByte) {
    // Many rounds through the 32 slots, with the ring never quite empty.
    std::vector<std::uint8_t> expected;
    std::vector<std::uint8_t> got;
    // 200 pushes against 180 reads leave a backlog of 20, below the limit of 31, so no key may be
    // lost while the positions wrap several times.
    for (std::uint32_t i = 0; i < 200; ++i) {
        // The low byte runs from 32 to 126 and is never 0, which would look like an empty queue to
        // the reading loop.
        push_key(rt, 0x100u + 32 + i % 95);  // the high bits are not part of the key
        expected.push_back(static_cast<std::uint8_t>(32 + i % 95));
        if (i % 10 != 0) got.push_back(read_key(rt));  // the queue grows to 20
    }
    for (std::uint8_t key = read_key(rt); key != 0; key = read_key(rt)) got.push_back(key);
    EXPECT_EQ(got, expected);
}

TEST_F(InputTest, FlushDiscardsEverythingQueued) {
    for (std::uint32_t key : {97u, 65u, 33u, 13u}) push_key(rt, key);
    // One read first, so the flush happens with the reading position away from its start and three
    // keys waiting.
    EXPECT_EQ(read_key(rt), 97);
    flush_keys(rt);
    EXPECT_EQ(read_key(rt), 0);
    // The ring must work on after a flush, and the three discarded keys must not come back behind
    // the new one.
    push_key(rt, 'z');
    EXPECT_EQ(read_key(rt), 'z');
    EXPECT_EQ(read_key(rt), 0);
}

TEST_F(InputTest, LowestNumberedZoneWins) {
    // Zone 2 is set before zone 1, so the number decides and not the order of setting. (60, 60)
    // lies in both.
    set_zone(rt, 2, 50, 50, 150, 150);
    set_zone(rt, 1, 0, 0, 100, 100);
    set_mouse_state(rt, 60, 60, 0);
    EXPECT_EQ(zone_at_mouse(rt), 1);
    set_mouse_state(rt, 120, 120, 0);
    EXPECT_EQ(zone_at_mouse(rt), 2);
    set_mouse_state(rt, 200, 20, 0);
    EXPECT_EQ(zone_at_mouse(rt), 0);
    // Removing the winner uncovers the zone beneath it at the same point.
    remove_zone(rt, 1);
    set_mouse_state(rt, 60, 60, 0);
    EXPECT_EQ(zone_at_mouse(rt), 2);
}

TEST_F(InputTest, BoundsAreInclusiveAndNotReordered) {
    set_zone(rt, 63, 10, 10, 10, 10);
    set_zone(rt, 7, 30, 0, 20, 199);  // x1 > x2: can never contain the mouse
    struct Probe {
        std::int32_t x, y, zone;
    };
    // The first five probe the one-pixel zone and its four neighbours. The last three lie between
    // and on the swapped bounds 30 and 20, and must find nothing.
    for (const Probe p : {Probe{10, 10, 63}, Probe{11, 10, 0}, Probe{10, 9, 0}, Probe{9, 10, 0}, Probe{10, 11, 0},
                          Probe{25, 5, 0}, Probe{20, 5, 0}, Probe{30, 5, 0}}) {
        set_mouse_state(rt, p.x, p.y, 0);
        EXPECT_EQ(zone_at_mouse(rt), p.zone) << p.x << "," << p.y;
    }
}

TEST_F(InputTest, OutOfRangeZoneNumbersAreIgnored) {
    // Valid numbers are 1..63. These zones would cover the whole screen, so one that was accepted
    // would be found at (5, 5).
    for (std::int32_t n : {0, 64, -1, INT32_MAX}) set_zone(rt, n, 0, 0, 319, 199);
    set_mouse_state(rt, 5, 5, 0);
    EXPECT_EQ(zone_at_mouse(rt), 0);
    EXPECT_FALSE(zone_is_set(rt, 0));
    set_zone(rt, 3, 0, 0, 319, 199);
    // Removing numbers just outside the range must leave zone 3 in place.
    remove_zone(rt, 0);
    remove_zone(rt, 64);
    EXPECT_EQ(zone_at_mouse(rt), 3);
    clear_zones(rt);
    EXPECT_EQ(zone_at_mouse(rt), 0);
}

TEST(Random, XorshiftFromOneGivesTheKnownSequence) {
    // The published xorshift32 (13, 17, 5) sequence from state 1.
    Random random;
    // Set directly to bypass the seeding. From 1, the shift by 13 gives 0x2001, the shift by 17
    // adds nothing, and the shift by 5 gives 0x42021.
    random.state = 1;
    const std::vector<std::uint32_t> expected{0x42021u, 0x4080601u, 0x9DCCA8C5u, 0x1255994Fu, 0x8EF917D1u};
    for (std::uint32_t value : expected) EXPECT_EQ(step_random(random), value);
    EXPECT_EQ(random.state, 0x8EF917D1u);
}

TEST(Random, SeedingNeverLeavesZero) {
    Random random;
    // Zero maps to itself under xorshift, so a zero state would yield zeros for ever. Seed 0 must
    // therefore become something else.
    seed_random(random, 0);
    EXPECT_EQ(random.state, 1u);
    seed_random(random, 0x12345678);
    EXPECT_EQ(random.state, 0x12345679u);
    for (int i = 0; i < 100000; ++i) ASSERT_NE(step_random(random), 0u);
}

TEST_F(InputTest, RandomUptoStepsAlwaysAndStaysInRange) {
    rt.random.state = 0x2468ACE1u;
    // A copy stepped alongside predicts the state that random_upto should leave.
    Random shadow = rt.random;
    // Without a usable range the answer is 0, but one step is still used up, so the later sequence
    // does not depend on n.
    for (std::int32_t n : {0, -5, INT32_MIN}) {
        EXPECT_EQ(random_upto(rt, n), 0);
        step_random(shadow);
        EXPECT_EQ(rt.random.state, shadow.state) << "n = " << n;
    }
    // The upper bound is included, so n = 1 gives 0 or 1. The start state is fixed, which makes
    // these counts repeatable.
    int seen[2] = {0, 0};
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = random_upto(rt, 1);
        ASSERT_TRUE(value == 0 || value == 1);
        ++seen[value];
    }
    EXPECT_GT(seen[0], 400);
    EXPECT_GT(seen[1], 400);
    for (std::int32_t n : {6, 12, 1000, INT32_MAX}) {
        shadow = rt.random;
        const std::uint32_t next = step_random(shadow);
        const std::int32_t value = random_upto(rt, n);
        // The sum is unsigned because INT32_MAX + 1 would overflow as a signed value. As
        // 2147483648 it leaves remainders up to INT32_MAX, which still fit the result.
        EXPECT_EQ(static_cast<std::uint32_t>(value), next % (static_cast<std::uint32_t>(n) + 1u)) << n;
        EXPECT_GE(value, 0);
        EXPECT_LE(value, n);
    }
}

}  // namespace
}  // namespace quobble::test
